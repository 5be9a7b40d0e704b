#pragma once
// The video player: plays a movie file or URL into a view (VideoPlayerView, whose layer shows the player) or
// into a texture the engine can draw. In texture mode an asset reader decodes the first video track in step with
// the player's clock and each decoded frame becomes a texture through a CMVideoSampling record; the player keeps
// the sound (silent here). A delegate hears when the player is ready and when the movie ended. Main thread only;
// the asset's keys load on the asset's thread and hand over to the main queue.
#include "Classes/Vexil/CVTextureCache.h"
#include "Platform/iOS/AVFoundation.h"
#include "Platform/iOS/View.h"

#include <cstdint>
#include <memory>

// What the player tells its delegate.
class VideoPlayerDelegate {
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void OnPlayerReady() = 0;
    virtual void OnPlayerDidFinishPlayingVideo() = 0;
};

// A view whose layer shows a player.
class VideoPlayerView : public iOS::View {
public:
    using iOS::View::View;
    ~VideoPlayerView() override;
    const std::shared_ptr<iOS::AVPlayer>& Player() const { return m_Player; }
    void SetPlayer(std::shared_ptr<iOS::AVPlayer> player) { m_Player = std::move(player); }

private:
    std::shared_ptr<iOS::AVPlayer> m_Player;  // the layer's
};

class VideoPlayer : public iOS::KeyValueObserver {
public:
    VideoPlayer();
    ~VideoPlayer() override;  // unloads
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    const std::shared_ptr<VideoPlayerDelegate>& Delegate() const { return m_Delegate; }
    void SetDelegate(std::shared_ptr<VideoPlayerDelegate> delegate) { m_Delegate = std::move(delegate); }

    // Texture mode needs a local file.
    static bool CanPlayToTexture(const iOS::URL& url);
    // Starts loading; false when no asset can be made for the URL.
    bool LoadVideo(const iOS::URL& url);
    bool PlayToView(VideoPlayerView* view);
    bool PlayToTexture();
    bool IsPlaying() const;
    void Pause();
    void Resume();
    void Rewind();
    void SeekTo(float seconds);  // whole seconds
    void SeekToTimestamp(iOS::CMTime time);
    // The texture of the frame the player's clock has reached (the renderer pulls it once a frame); 0 without
    // one. The main display's context is current.
    intptr_t CurFrameTexture();
    bool SetAudioVolume(float volume);
    bool ReadyToPlay() const { return m_PlayerReady; }
    iOS::Size VideoSize() const { return m_VideoSize; }
    iOS::CMTime Duration() const { return m_Duration; }
    float DurationSeconds() const;
    void UnloadPlayer();

    // Prints "[%s]Error: %s\n" with the category and the description, then the failure reason on its own line.
    static void ReportError(const iOS::NSError& error, const char* category);
    static void ReportErrorWithString(const char* message, const char* category);

    // Tests: the player and the reader of the current movie.
    const std::shared_ptr<iOS::AVPlayer>& GetPlayer() const { return m_Player; }
    const std::shared_ptr<iOS::AVAssetReader>& GetReader() const { return m_Reader; }

private:
    void ObserveValueForKeyPath(const std::string& keyPath, void* object, const iOS::KeyValueChange& change,
                                void* context) override;
    bool Play(VideoPlayerView* view);
    void PrepareAsset(const std::shared_ptr<iOS::AVURLAsset>& asset, const std::vector<std::string>& keys);
    void PrepareReader();
    void BecomeReady();
    void CleanupCVTextureCache();
    void CleanupAssetReader();
    void CleanupPlayer();
    void StopObservingItem();
    void PlayerItemDidReachEnd();
    void AudioRouteChanged();

    std::shared_ptr<VideoPlayerDelegate> m_Delegate;
    std::shared_ptr<iOS::AVPlayerItem> m_PlayerItem;
    std::shared_ptr<iOS::AVPlayer> m_Player;
    std::shared_ptr<iOS::AVAssetReader> m_Reader;
    std::shared_ptr<iOS::AVAssetReaderTrackOutput> m_VideoOut;
    iOS::CMSampleBuffer* m_CmSampleBuffer = nullptr;  // retained
    CMVideoSampling m_VideoSampling = {};
    iOS::CMTime m_Duration;
    iOS::CMTime m_CurTime;
    iOS::CMTime m_CurFrameTimestamp;
    iOS::CMTime m_LastFrameTimestamp;
    iOS::Size m_VideoSize;
    bool m_PlayerReady = false;
    bool m_AssetReady = false;
    bool m_ItemReady = false;
    std::shared_ptr<iOS::AVURLAsset> m_PendingAsset;  // loading its keys; the completion holds it weakly
    std::shared_ptr<VideoPlayer*> m_Alive;            // key loading hands over to the main queue only while it lives
};

// Tests: whether an audio route change is waiting for the next texture pull.
bool VideoPlayerAudioRouteChanged();
