#pragma once
// AVFoundation's movie playback: URL assets whose keys load on a thread of their own, player items, the player
// with its clock, the asset reader that decodes a video track into BGRA sample buffers ahead of its caller,
// audio mixes and the audio session. Movies are decoded with FFmpeg (local files only: there is no network
// playback here); the sound track is listed but stays silent. Key-value observation is a small observer
// interface.
//
// Threads: LoadValuesAsynchronouslyForKeys runs its completion on the asset's loading thread, and a reading
// asset reader decodes on a decoding thread of its own; everything else (the reader's calls too) belongs to the
// main thread. The player's clock is the main run loop's (virtual in headless tests): a playing player's time
// advances with RunLoop::Now() and, at the item's end, it stops and posts
// "AVPlayerItemDidPlayToEndTimeNotification" from the item.
#include "Platform/iOS/CoreVideo.h"
#include "Platform/iOS/Geometry.h"
#include "Platform/iOS/URL.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace iOS {

class MovieDecoder;
class ThreadedMovieDecoder;

struct NSError {
    std::string domain;
    int64_t code = 0;
    std::string localizedDescription;
    std::string localizedFailureReason;  // may be empty
};

extern const char* const AVMediaTypeVideo;  // "vide"
extern const char* const AVMediaTypeAudio;  // "soun"
extern const char* const AVPlayerItemDidPlayToEndTimeNotification;
extern const char* const AVAudioSessionRouteChangeNotification;

// ---- Key-value observation ----

constexpr unsigned NSKeyValueObservingOptionNew = 1;
constexpr unsigned NSKeyValueObservingOptionInitial = 4;

struct KeyValueChange {
    int64_t newValue = 0;             // a status
    const void* newObject = nullptr;  // an object value; null is the platform's NSNull
};

class KeyValueObserver {
public:
    virtual ~KeyValueObserver() = default;
    virtual void ObserveValueForKeyPath(const std::string& keyPath, void* object, const KeyValueChange& change,
                                        void* context) = 0;
};

// What an object does for its observed keys. Observers added inside a notification hear the next one; removed
// ones hear nothing more.
class KeyValueObservable {
public:
    void AddObserver(KeyValueObserver* observer, const std::string& keyPath, unsigned options, void* context);
    void RemoveObserver(KeyValueObserver* observer, const std::string& keyPath);
    size_t ObserverCount() const { return m_Observers.size(); }

protected:
    virtual ~KeyValueObservable() = default;
    virtual KeyValueChange CurrentValue(const std::string& keyPath) const = 0;
    void DidChange(const std::string& keyPath);

private:
    struct Registration {
        uint64_t id;
        KeyValueObserver* observer;
        std::string keyPath;
        void* context;
    };
    std::vector<Registration> m_Observers;
    uint64_t m_NextId = 1;
};

// ---- Assets ----

struct AVAssetTrack {
    std::string mediaType;  // AVMediaTypeVideo or AVMediaTypeAudio
    int32_t trackID = 0;
    Size naturalSize;  // video only
};

enum AVKeyValueStatus : int {
    AVKeyValueStatusUnknown = 0,
    AVKeyValueStatusLoading = 1,
    AVKeyValueStatusLoaded = 2,
    AVKeyValueStatusFailed = 3,
    AVKeyValueStatusCancelled = 4,
};

class AVURLAsset {
public:
    // Null for an invalid URL.
    static std::shared_ptr<AVURLAsset> URLAssetWithURL(const URL& url, const void* options);
    ~AVURLAsset();  // waits for its loading thread
    AVURLAsset(const AVURLAsset&) = delete;
    AVURLAsset& operator=(const AVURLAsset&) = delete;

    const URL& GetURL() const { return m_URL; }
    // Opens the movie on a new thread, then calls the completion there. A second call while loading waits for
    // the first to finish first.
    void LoadValuesAsynchronouslyForKeys(const std::vector<std::string>& keys, std::function<void()> completion);
    // "tracks", "playable" and "duration" load; any other key fails. Any thread.
    AVKeyValueStatus StatusOfValueForKey(const std::string& key, NSError* error) const;
    // The loaded values (empty, false, invalid before loading).
    bool Playable() const;
    std::vector<AVAssetTrack> TracksWithMediaType(const char* mediaType) const;
    CMTime Duration() const;

private:
    AVURLAsset() = default;
    void Load();

    URL m_URL;
    mutable std::mutex m_Mutex;  // guards the loaded values, written by the loading thread
    AVKeyValueStatus m_Status = AVKeyValueStatusUnknown;
    NSError m_Error;
    std::vector<AVAssetTrack> m_Tracks;
    bool m_Playable = false;
    CMTime m_Duration = kCMTimeInvalid;
    std::thread m_Loader;
};

// ---- Playback ----

struct AVAudioMixInputParameters {
    int32_t trackID = 0;
    float volume = 1;
    CMTime time = kCMTimeZero;
};
struct AVAudioMix {
    std::vector<AVAudioMixInputParameters> inputParameters;
};

enum AVPlayerItemStatus : int64_t {
    AVPlayerItemStatusUnknown = 0,
    AVPlayerItemStatusReadyToPlay = 1,
    AVPlayerItemStatusFailed = 2,
};

class AVPlayer;

// Observable key: "status". It becomes ready (or failed) in the main run loop pass after the item becomes a
// player's current item.
class AVPlayerItem : public KeyValueObservable {
public:
    static std::shared_ptr<AVPlayerItem> PlayerItemWithAsset(const std::shared_ptr<AVURLAsset>& asset);
    AVPlayerItemStatus Status() const { return m_Status; }
    const NSError* Error() const { return m_Status == AVPlayerItemStatusFailed ? &m_Error : nullptr; }
    CMTime Duration() const;  // invalid until ready
    const std::shared_ptr<AVURLAsset>& Asset() const { return m_Asset; }
    void SetAudioMix(const AVAudioMix& mix) { m_AudioMix = mix; }
    const AVAudioMix& AudioMix() const { return m_AudioMix; }

private:
    friend class AVPlayer;
    AVPlayerItem() = default;
    KeyValueChange CurrentValue(const std::string& keyPath) const override;
    void ResolveStatus();

    std::shared_ptr<AVURLAsset> m_Asset;
    std::weak_ptr<AVPlayerItem> m_Self;
    AVPlayerItemStatus m_Status = AVPlayerItemStatusUnknown;
    NSError m_Error;
    AVAudioMix m_AudioMix;
};

// Observable key: "currentItem".
class AVPlayer : public KeyValueObservable {
public:
    static std::shared_ptr<AVPlayer> PlayerWithPlayerItem(const std::shared_ptr<AVPlayerItem>& item);
    ~AVPlayer() override;

    const std::shared_ptr<AVPlayerItem>& CurrentItem() const { return m_Item; }
    // The new item starts at zero time, paused.
    void ReplaceCurrentItemWithPlayerItem(const std::shared_ptr<AVPlayerItem>& item);
    float Rate() const { return m_Rate; }
    void SetRate(float rate);
    void Play() { SetRate(1); }
    void Pause() { SetRate(0); }
    // The item's time, clamped to its duration once that is known.
    CMTime CurrentTime() const;
    void SeekToTime(CMTime time);
    void SetAllowsExternalPlayback(bool allows) { m_AllowsExternalPlayback = allows; }
    bool AllowsExternalPlayback() const { return m_AllowsExternalPlayback; }

private:
    AVPlayer() = default;
    KeyValueChange CurrentValue(const std::string& keyPath) const override;
    double Seconds() const;
    void ScheduleEnd();

    std::shared_ptr<AVPlayerItem> m_Item;
    std::shared_ptr<AVPlayer*> m_Alive;  // its scheduled end checks hold it weakly
    float m_Rate = 0;
    double m_BaseSeconds = 0;   // item time at m_BaseClock
    double m_BaseClock = 0;     // run-loop time of the last rate change or seek
    uint64_t m_Generation = 0;  // a rate change or seek makes earlier end checks stale
    bool m_AllowsExternalPlayback = true;
};

// ---- Reading ----

enum AVAssetReaderStatus : int {
    AVAssetReaderStatusUnknown = 0,
    AVAssetReaderStatusReading = 1,
    AVAssetReaderStatusCompleted = 2,
    AVAssetReaderStatusFailed = 3,
    AVAssetReaderStatusCancelled = 4,
};

class AVAssetReader;

// Decoded samples of one video track as BGRA pixel buffers (the output settings' pixel format). From the start
// of reading, the reader's decoding thread decodes a few samples ahead of the caller, FFmpeg's threads under it
// on every core, and CopyNextSampleBuffer takes the next ready one, waiting only when none is.
class AVAssetReaderTrackOutput {
public:
    // pixelFormat: the output settings' kCVPixelBufferPixelFormatTypeKey; only 'BGRA' is offered.
    static std::shared_ptr<AVAssetReaderTrackOutput> AssetReaderTrackOutputWithTrack(const AVAssetTrack& track,
                                                                                     uint32_t pixelFormat);
    void SetAlwaysCopiesSampleData(bool copies) { m_AlwaysCopiesSampleData = copies; }
    bool AlwaysCopiesSampleData() const { return m_AlwaysCopiesSampleData; }
    // The next sample, retained (the caller releases it); null when the reader has ended, failed or is not
    // reading. The reader's status changes only here (or by a cancel): samples decoded before a damaged one
    // all come first, and the failure with them.
    CMSampleBuffer* CopyNextSampleBuffer();

private:
    friend class AVAssetReader;
    AVAssetReaderTrackOutput() = default;
    AVAssetTrack m_Track;
    uint32_t m_PixelFormat = 0;
    bool m_AlwaysCopiesSampleData = true;
    AVAssetReader* m_Reader = nullptr;  // set when added; the reader outlives its use
};

class AVAssetReader {
public:
    // Null, with the error, when the asset's movie cannot be opened (a file URL is needed).
    static std::shared_ptr<AVAssetReader> AssetReaderWithAsset(const std::shared_ptr<AVURLAsset>& asset,
                                                               NSError* error);
    ~AVAssetReader();  // stops the decoding thread, as a cancel does
    void SetTimeRange(CMTime start, CMTime duration);
    // A video track of the asset whose pixel format is offered, before reading starts, one output only.
    bool CanAddOutput(const AVAssetReaderTrackOutput& output) const;
    void AddOutput(const std::shared_ptr<AVAssetReaderTrackOutput>& output);
    // Starts the decoding thread. It ends by itself once the movie, its time range or its decoding has ended.
    bool StartReading();
    // Stops the decoding thread and waits for its end; the samples it had ready are dropped.
    void CancelReading();
    AVAssetReaderStatus Status() const { return m_Status; }
    const NSError* Error() const { return m_Status == AVAssetReaderStatusFailed ? &m_Error : nullptr; }

private:
    friend class AVAssetReaderTrackOutput;
    AVAssetReader();
    CMSampleBuffer* NextSample();
    void Fail(const std::string& reason);
    // Any status after reading: the decoding thread is told to stop (and waited for when cancelled).
    void Finish(AVAssetReaderStatus status);

    std::shared_ptr<AVURLAsset> m_Asset;
    std::unique_ptr<MovieDecoder> m_Decoder;           // until reading starts
    std::unique_ptr<ThreadedMovieDecoder> m_Decoding;  // while reading
    std::shared_ptr<AVAssetReaderTrackOutput> m_Output;
    CMTime m_Start = kCMTimeZero;
    CMTime m_Duration = kCMTimeInvalid;  // invalid: to the end
    AVAssetReaderStatus m_Status = AVAssetReaderStatusUnknown;
    NSError m_Error;
};

// ---- Audio session ----

class AVAudioSession {
public:
    static AVAudioSession& SharedInstance();
    bool SetActive(bool active);
    bool IsActive() const { return m_Active; }

private:
    bool m_Active = false;
};

}  // namespace iOS
