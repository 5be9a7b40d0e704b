/*
 * Plays a video into a view, or into textures the caller pulls frame by frame. LoadVideo loads
 * asset keys in the background and hands over to the main queue, where PrepareAsset creates the
 * item and player; observers then report the current item and the item's status, and once both are
 * in, the delegate hears that the player is ready. For textures the player serves as the clock
 * while a separate asset reader decodes the frames, and CurFrameTexture advances the reader to the
 * player's time. UnloadPlayer returns everything to the state before loading.
 */
#include "Classes/Vexil/VideoPlayer.h"

#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/RunLoop.h"
#include "Runtime/Foundation/LogAssert.h"

namespace {

// Observation contexts.
void* const kStatusContext = reinterpret_cast<void*>(1);
// The contexts are compared and never dereferenced; they only have to differ.
void* const kCurrentItemContext = reinterpret_cast<void*>(2);
// The initial option reports the present value on registration. The player already has its item
// when it is first observed, so without it that item would go unnoticed.
constexpr unsigned kNewAndInitial = iOS::NSKeyValueObservingOptionNew | iOS::NSKeyValueObservingOptionInitial;

// An audio route change (headphones unplugged, for instance) stops the platform's player; the next texture
// pull starts it again. Process-wide, as the notification is. It is cleared by the pull that acts on it: kept
// set, it would undo every later pause the caller asks for.
bool s_AudioRouteChanged = false;

}  // namespace

bool VideoPlayerAudioRouteChanged() { return s_AudioRouteChanged; }

VideoPlayerView::~VideoPlayerView() { m_Player = nullptr; }

// m_Alive wraps this object's address. Queued callbacks hold it weakly and so can tell whether the
// player still exists.
VideoPlayer::VideoPlayer()
    : m_Duration(iOS::kCMTimeZero),
      m_CurTime(iOS::kCMTimeZero),
      m_CurFrameTimestamp(iOS::kCMTimeZero),
      m_LastFrameTimestamp(iOS::kCMTimeZero),
      m_Alive(std::make_shared<VideoPlayer*>(this))
{
}

VideoPlayer::~VideoPlayer()
{
    // First of all, so that a handover still waiting on the main queue finds the weak pointer
    // expired and does nothing.
    m_Alive.reset();
    UnloadPlayer();
}

bool VideoPlayer::CanPlayToTexture(const iOS::URL& url) { return url.IsFileURL(); }

// True means only that loading has begun. Success is told later through OnPlayerReady; a failure
// during preparation goes to the console.
bool VideoPlayer::LoadVideo(const iOS::URL& url)
{
    std::shared_ptr<iOS::AVURLAsset> asset = iOS::AVURLAsset::URLAssetWithURL(url, nullptr);
    if (asset == nullptr)
        return false;
    const std::vector<std::string> keys = {"tracks", "playable"};
    std::weak_ptr<VideoPlayer*> alive = m_Alive;
    // The completion runs on the asset's loading thread; it only hands over to the main queue. It keeps the
    // asset weakly: a strong reference would let the asset end on its own thread.
    std::weak_ptr<iOS::AVURLAsset> weakAsset = asset;
    asset->LoadValuesAsynchronouslyForKeys(keys, [alive, weakAsset, keys] {
        iOS::RunLoop::Main().Post([alive, weakAsset, keys] {
            // Looked up when the main queue gets here, since the player or the asset may have gone
            // in the meantime.
            std::shared_ptr<VideoPlayer*> player = alive.lock();
            std::shared_ptr<iOS::AVURLAsset> strong = weakAsset.lock();
            if (player && strong)
                (*player)->PrepareAsset(strong, keys);
        });
    });
    // Keeps the asset alive while its keys load, as the completion holds it only weakly. Another
    // LoadVideo call replaces it, and the earlier handover lapses if nothing else holds that
    // asset.
    m_PendingAsset = asset;
    return true;
}

void VideoPlayer::PrepareAsset(const std::shared_ptr<iOS::AVURLAsset>& asset, const std::vector<std::string>& keys)
{
    // A handover for an older asset must not drop a newer one that is still loading.
    if (m_PendingAsset == asset)
        m_PendingAsset = nullptr;
    for (const std::string& key : keys) {
        iOS::NSError error;
        if (asset->StatusOfValueForKey(key, &error) == iOS::AVKeyValueStatusFailed) {
            ReportError(error, "prepareAsset");
            return;
        }
    }
    if (!asset->Playable()) {
        ReportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }

    // The previous item has to lose its observers while m_PlayerItem still points to it.
    StopObservingItem();
    m_PlayerItem = iOS::AVPlayerItem::PlayerItemWithAsset(asset);
    m_PlayerItem->AddObserver(this, "status", kNewAndInitial, kStatusContext);
    // Passing the item as the sender limits this to its own end, not that of other videos in the
    // process.
    iOS::NotificationCenter::Default().AddObserver(
        this, iOS::AVPlayerItemDidPlayToEndTimeNotification,
        [this](const iOS::Notification&) { PlayerItemDidReachEnd(); }, m_PlayerItem.get());

    // The player and its observers are made once and reused for later videos until CleanupPlayer.
    if (m_Player == nullptr) {
        m_Player = iOS::AVPlayer::PlayerWithPlayerItem(m_PlayerItem);
        m_Player->AddObserver(this, "currentItem", kNewAndInitial, kCurrentItemContext);
        m_Player->SetAllowsExternalPlayback(false);
        iOS::AVAudioSession::SharedInstance().SetActive(true);
        iOS::NotificationCenter::Default().AddObserver(this, iOS::AVAudioSessionRouteChangeNotification,
                                                       [this](const iOS::Notification&) { AudioRouteChanged(); });
    }
    // A newly made player already holds the item and only goes to the start; a reused one gets the
    // item swapped in.
    if (m_Player->CurrentItem() != m_PlayerItem)
        m_Player->ReplaceCurrentItemWithPlayerItem(m_PlayerItem);
    else
        m_Player->SeekToTime(iOS::kCMTimeZero);
}

void VideoPlayer::ObserveValueForKeyPath(const std::string&, void* object, const iOS::KeyValueChange& change,
                                         void* context)
{
    // The current item and the ready status may arrive in either order. Each branch sets its own
    // flag, and the one that finds the other set announces readiness.
    if (context == kCurrentItemContext) {
        if (change.newObject != nullptr) {
            m_ItemReady = true;
            if (m_AssetReady)
                BecomeReady();
        }
    } else if (context == kStatusContext) {
        // Goes back through the observable base before the downcast, so that any offset between
        // base and item is applied.
        auto* item = static_cast<iOS::AVPlayerItem*>(static_cast<iOS::KeyValueObservable*>(object));
        if (change.newValue == iOS::AVPlayerItemStatusReadyToPlay) {
            std::vector<iOS::AVAssetTrack> video = item->Asset()->TracksWithMediaType(iOS::AVMediaTypeVideo);
            // Without a video track the size stays as it was.
            if (!video.empty())
                m_VideoSize = video[0].naturalSize;
            m_Duration = item->Duration();
            m_AssetReady = true;
            if (m_ItemReady)
                BecomeReady();
        } else if (change.newValue == iOS::AVPlayerItemStatusFailed && item->Error() != nullptr) {
            ReportError(*item->Error(), "prepareAsset");
        }
    }
}

void VideoPlayer::BecomeReady()
{
    m_PlayerReady = true;
    if (m_Delegate)
        m_Delegate->OnPlayerReady();
}

bool VideoPlayer::PlayToView(VideoPlayerView* view) { return Play(view); }
bool VideoPlayer::PlayToTexture() { return Play(nullptr); }

// A null view selects texture output, so PlayToView(nullptr) acts like PlayToTexture.
bool VideoPlayer::Play(VideoPlayerView* view)
{
    if (!m_PlayerReady)
        return false;
    if (view != nullptr)
        view->SetPlayer(m_Player);
    else
        PrepareReader();
    // The reader made for texture output starts at time zero, so the frame timestamps must do so
    // too.
    m_LastFrameTimestamp = m_CurFrameTimestamp = iOS::kCMTimeZero;
    m_Player->Play();
    return true;
}

// The player exists once m_PlayerReady is set, so the flag has to be tested before the rate is
// read.
bool VideoPlayer::IsPlaying() const { return m_PlayerReady && m_Player->Rate() != 0; }

void VideoPlayer::Pause()
{
    if (m_PlayerReady && m_Player->Rate() != 0)
        m_Player->Pause();
}

void VideoPlayer::Resume()
{
    if (m_PlayerReady && m_Player->Rate() == 0)
        m_Player->Play();
}

void VideoPlayer::Rewind() { SeekToTimestamp(iOS::kCMTimeZero); }

// A timescale of 1 counts whole seconds, so a fraction of a second is not kept.
void VideoPlayer::SeekTo(float seconds) { SeekToTimestamp(iOS::CMTimeMakeWithSeconds(seconds, 1)); }

void VideoPlayer::SeekToTimestamp(iOS::CMTime time)
{
    if (m_Player != nullptr)
        m_Player->SeekToTime(time);
    // The reader is not moved here. After a forward seek, the next texture pull reads on past the
    // samples up to the new time.
    m_LastFrameTimestamp = m_CurFrameTimestamp = time;
}

void VideoPlayer::PrepareReader()
{
    if (!m_PlayerReady)
        return;
    // An asset reader runs through its range once, so each start of texture playback needs a new
    // one.
    CleanupAssetReader();

    const std::shared_ptr<iOS::AVURLAsset>& asset = m_PlayerItem->Asset();
    if (!asset->GetURL().IsFileURL()) {
        ReportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return;
    }
    iOS::NSError error;
    m_Reader = iOS::AVAssetReader::AssetReaderWithAsset(asset, &error);
    if (m_Reader == nullptr)
        ReportError(error, "prepareReader");

    if (m_Reader != nullptr)
        m_Reader->SetTimeRange(iOS::kCMTimeZero, m_Duration);
    std::vector<iOS::AVAssetTrack> video = asset->TracksWithMediaType(iOS::AVMediaTypeVideo);
    if (!video.empty()) {
        m_VideoOut =
            iOS::AVAssetReaderTrackOutput::AssetReaderTrackOutputWithTrack(video[0], iOS::kCVPixelFormatType_32BGRA);
        // Sample data may then be shared with the decoder instead of copied, so it must be treated
        // as read-only.
        m_VideoOut->SetAlwaysCopiesSampleData(false);
    }

    // A reader that could not be created also ends here, so its own error is followed by this
    // general message.
    if (m_Reader == nullptr || m_VideoOut == nullptr || !m_Reader->CanAddOutput(*m_VideoOut)) {
        ReportErrorWithString("canAddOutput returned false", "prepareReader");
        return;
    }
    m_Reader->AddOutput(m_VideoOut);
    if (m_Reader->StartReading()) {
        // The held sample and the old textures are released before the sampling state is set up
        // anew.
        CleanupCVTextureCache();
        VideoSamplingInit(&m_VideoSampling);
    } else if (m_Reader->Error() != nullptr) {
        ReportError(*m_Reader->Error(), "prepareReader");
    }
}

intptr_t VideoPlayer::CurFrameTexture()
{
    if (m_Reader == nullptr)
        return 0;
    // Fetched first, as it is the answer whenever no newer frame is due.
    intptr_t current = VideoSamplingCurrentTexture(&m_VideoSampling);
    iOS::CMTime time = m_Player != nullptr ? m_Player->CurrentTime() : iOS::kCMTimeZero;

    if (s_AudioRouteChanged) {
        s_AudioRouteChanged = false;
        if (m_Player != nullptr && m_Player->Rate() == 0)
            m_Player->SetRate(1);
    }

    // Repeated pulls at the same player time, and pulls after the reader has stopped, return the
    // last texture without decoding.
    if (iOS::CMTimeCompare(time, m_CurTime) == 0 || m_Reader->Status() != iOS::AVAssetReaderStatusReading)
        return current;

    m_CurTime = time;
    // Reads until a sample lies after the player's time. With samples at 0, 0.04, 0.08 and 0.12 s
    // and the player at 0.10 s, the first three are dropped and the one at 0.12 is kept. A pull at
    // 0.11 s then skips the loop, because 0.12 is still ahead.
    while (m_Reader->Status() == iOS::AVAssetReaderStatusReading &&
           iOS::CMTimeCompare(m_CurFrameTimestamp, m_CurTime) <= 0) {
        // One sample is held at a time, so the last one goes before the next is copied.
        iOS::CFRelease(m_CmSampleBuffer);
        m_CmSampleBuffer = m_VideoOut->CopyNextSampleBuffer();
        // The reader has no more samples, so sample and textures are released and the caller gets
        // 0.
        if (m_CmSampleBuffer == nullptr) {
            CleanupCVTextureCache();
            return 0;
        }
        m_CurFrameTimestamp = iOS::CMSampleBufferGetPresentationTimeStamp(m_CmSampleBuffer);
    }

    // The held frame has been handed out already, so its texture still stands.
    if (iOS::CMTimeCompare(m_LastFrameTimestamp, m_CurFrameTimestamp) >= 0)
        return current;

    m_LastFrameTimestamp = m_CurFrameTimestamp;
    int width = 0, height = 0;
    intptr_t texture = VideoSamplingTakeFrame(&m_VideoSampling, m_CmSampleBuffer, &width, &height);
    // The size of the decoded frame replaces the track's natural size.
    m_VideoSize = iOS::Size{double(width), double(height)};
    return texture;
}

bool VideoPlayer::SetAudioVolume(float volume)
{
    if (!m_PlayerReady)
        return false;
    iOS::AVAudioMix mix;
    // Each audio track gets the volume from time zero, so it covers the whole video. Without audio
    // tracks the mix is empty and the call still succeeds.
    for (const iOS::AVAssetTrack& track : m_PlayerItem->Asset()->TracksWithMediaType(iOS::AVMediaTypeAudio))
        mix.inputParameters.push_back(iOS::AVAudioMixInputParameters{track.trackID, volume, iOS::kCMTimeZero});
    m_PlayerItem->SetAudioMix(mix);
    return true;
}

float VideoPlayer::DurationSeconds() const
{
    // An invalid duration counts as zero.
    return iOS::CMTIME_IS_VALID(m_Duration) ? float(iOS::CMTimeGetSeconds(m_Duration)) : 0.0f;
}

void VideoPlayer::UnloadPlayer()
{
    CleanupCVTextureCache();
    CleanupAssetReader();
    CleanupPlayer();
    // Dropping the pending asset lets a load in progress lapse, unless something else keeps that
    // asset alive.
    m_PendingAsset = nullptr;
    m_VideoSize = iOS::Size{0, 0};
    m_Duration = m_CurTime = m_CurFrameTimestamp = m_LastFrameTimestamp = iOS::kCMTimeZero;
    // With the flags cleared, playing, pausing and volume calls do nothing until another video is
    // ready.
    m_PlayerReady = m_AssetReady = m_ItemReady = false;
}

void VideoPlayer::CleanupCVTextureCache()
{
    iOS::CFRelease(m_CmSampleBuffer);
    // Nulled because this cleanup runs from several places, and a second run must not release the
    // sample again.
    m_CmSampleBuffer = nullptr;
    VideoSamplingRelease(&m_VideoSampling);
}

void VideoPlayer::CleanupAssetReader()
{
    // Decoding is cancelled before the reader and its output are let go.
    if (m_Reader != nullptr)
        m_Reader->CancelReading();
    m_Reader = nullptr;
    m_VideoOut = nullptr;
}

// Undoes the two registrations PrepareAsset made for the item, but keeps the item itself.
void VideoPlayer::StopObservingItem()
{
    if (m_PlayerItem == nullptr)
        return;
    m_PlayerItem->RemoveObserver(this, "status");
    iOS::NotificationCenter::Default().RemoveObserver(this, iOS::AVPlayerItemDidPlayToEndTimeNotification,
                                                      m_PlayerItem.get());
}

void VideoPlayer::CleanupPlayer()
{
    if (m_Player != nullptr) {
        iOS::NotificationCenter::Default().RemoveObserver(this, iOS::AVAudioSessionRouteChangeNotification);
        if (m_Player->CurrentItem() != nullptr)
            m_Player->CurrentItem()->RemoveObserver(this, "status");
        m_Player->RemoveObserver(this, "currentItem");
        m_Player->Pause();
        m_Player = nullptr;
    }
    if (m_PlayerItem != nullptr) {
        StopObservingItem();
        m_PlayerItem = nullptr;
    }
}

void VideoPlayer::ReportError(const iOS::NSError& error, const char* category)
{
    ConsolePrintf("[%s]Error: %s\n", category, error.localizedDescription.c_str());
    if (!error.localizedFailureReason.empty())
        ConsolePrintf("%s\n", error.localizedFailureReason.c_str());
}

void VideoPlayer::ReportErrorWithString(const char* message, const char* category)
{
    ConsolePrintf("[%s]Error: %s\n", category, message);
}

void VideoPlayer::PlayerItemDidReachEnd()
{
    // The player is neither rewound nor unloaded at the end; that is left to the delegate.
    if (m_Delegate)
        m_Delegate->OnPlayerDidFinishPlayingVideo();
}

// Only notes the change. The restart is made in CurFrameTexture once a reader exists, so playback
// into a view is not restarted by it.
void VideoPlayer::AudioRouteChanged() { s_AudioRouteChanged = true; }
