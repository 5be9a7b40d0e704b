/*
 * Loads, plays and reads local movie files behind AVFoundation's interface, on top of MovieDecoder
 * and the main run loop. An asset opens its file on a loader thread and publishes the result under
 * a mutex; a player item turns that into its status on the run loop and tells its observers. The
 * player decodes nothing: it works out its position from the run loop's clock and a rate, and
 * posts a notification when that reaches the item's duration. Frames come from a reader, which
 * opens a decoder of its own and hands it to a decoding thread when reading starts.
 */
#include "Platform/iOS/AVFoundation.h"

#include "Platform/iOS/Internal/MovieDecoder.h"
#include "Platform/iOS/Internal/ThreadedMovieDecoder.h"
#include "Platform/iOS/Log.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/RunLoop.h"

#include <algorithm>
#include <cstring>

namespace iOS {

const char* const AVMediaTypeVideo = "vide";
const char* const AVMediaTypeAudio = "soun";
const char* const AVPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";
const char* const AVAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";

namespace {

constexpr const char* kErrorDomain = "AVFoundationErrorDomain";
constexpr int64_t kErrorUnknown = -11800;
constexpr int64_t kErrorFileFormatNotRecognized = -11828;
// Player times are kept at this scale: the run loop's refresh intervals are whole numbers of it.
constexpr int32_t kPlayerTimescale = 90000;

NSError MakeError(int64_t code, const std::string& description, const std::string& reason)
{
    return NSError{kErrorDomain, code, description, reason};
}

}  // namespace

// ---- Key-value observation ----

void KeyValueObservable::AddObserver(KeyValueObserver* observer, const std::string& keyPath, unsigned options,
                                     void* context)
{
    // Each registration gets its own id, so the same observer may register twice for a key path
    // and is then told twice. The observer is held as a plain pointer and has to be removed before
    // it goes away. Registering comes before the initial call, so an observer can remove itself
    // from within that call.
    m_Observers.push_back(Registration{m_NextId++, observer, keyPath, context});
    if ((options & NSKeyValueObservingOptionInitial) != 0)
        observer->ObserveValueForKeyPath(keyPath, this, CurrentValue(keyPath), context);
}

void KeyValueObservable::RemoveObserver(KeyValueObserver* observer, const std::string& keyPath)
{
    // Drops every registration of the pair, whatever its context.
    std::erase_if(m_Observers, [&](const Registration& r) { return r.observer == observer && r.keyPath == keyPath; });
}

void KeyValueObservable::DidChange(const std::string& keyPath)
{
    // Observers may add or remove registrations while they are being told, which would invalidate
    // iteration over m_Observers itself. One added during the round is not in the copy and waits
    // for the next change.
    const std::vector<Registration> registrations = m_Observers;
    for (const Registration& registration : registrations) {
        if (registration.keyPath != keyPath)
            continue;
        // An earlier observer in this round may have removed this one, whose pointer may then be
        // dangling. The id is compared rather than the observer, so that one removed and added
        // again counts as new and is not called through its old registration.
        bool stillRegistered = std::any_of(m_Observers.begin(), m_Observers.end(),
                                           [&](const Registration& r) { return r.id == registration.id; });
        if (stillRegistered)
            registration.observer->ObserveValueForKeyPath(keyPath, this, CurrentValue(keyPath), registration.context);
    }
}

// ---- Assets ----

std::shared_ptr<AVURLAsset> AVURLAsset::URLAssetWithURL(const URL& url, const void*)
{
    // Only the URL's form is checked here; whether the file exists and can be read shows when the
    // asset loads.
    if (!url.IsValid())
        return nullptr;
    std::shared_ptr<AVURLAsset> asset(new AVURLAsset());
    asset->m_URL = url;
    return asset;
}

AVURLAsset::~AVURLAsset()
{
    // The loader thread works on a plain this pointer, so the asset has to outlive it, and
    // destroying a thread object that is still joinable would terminate the program.
    if (!m_Loader.joinable())
        return;
    // The completion may hold the last reference and so end the asset on its own thread.
    if (m_Loader.get_id() == std::this_thread::get_id())
        m_Loader.detach();
    else
        m_Loader.join();
}

// The keys are ignored: one load settles tracks, playability and duration together. The completion
// runs on the loader thread, after a failure as well as after a success.
void AVURLAsset::LoadValuesAsynchronouslyForKeys(const std::vector<std::string>&, std::function<void()> completion)
{
    // Assigning to a joinable thread terminates the program, so an earlier load is waited for
    // first, which blocks the caller until its completion has returned.
    if (m_Loader.joinable())
        m_Loader.join();
    // The thread is made under the lock its loading takes first: so the thread object is written before the
    // thread can read it (it does when the completion held the last reference).
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A settled asset keeps its status. The new thread's Load then returns at once and just the
    // completion runs.
    if (m_Status != AVKeyValueStatusLoaded && m_Status != AVKeyValueStatusFailed)
        m_Status = AVKeyValueStatusLoading;
    m_Loader = std::thread([this, completion = std::move(completion)] {
        Load();
        if (completion)
            completion();
    });
}

void AVURLAsset::Load()
{
    {
        // The lock is held for this check and again for the final store, not while the file is
        // opened, so other threads can ask for the status meanwhile and see it loading.
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Status == AVKeyValueStatusLoaded || m_Status == AVKeyValueStatusFailed)
            return;
    }
    NSError error;
    std::vector<AVAssetTrack> tracks;
    bool playable = false;
    CMTime duration = kCMTimeInvalid;
    bool loaded = false;
    if (!m_URL.IsFileURL()) {
        error = MakeError(kErrorUnknown, "The operation could not be completed",
                          "Only local movie files play here; \"" + m_URL.AbsoluteString() + "\" is not one.");
    } else {
        std::string why;
        std::unique_ptr<MovieDecoder> decoder = MovieDecoder::OpenFile(m_URL.FileSystemPath(), why);
        if (decoder == nullptr) {
            error = MakeError(kErrorFileFormatNotRecognized, "Cannot Open",
                              "The movie \"" + m_URL.FileSystemPath() + "\" cannot be read: " + why + ".");
        } else {
            loaded = true;
            for (const MovieTrack& track : decoder->Tracks())
                tracks.push_back(AVAssetTrack{track.video ? AVMediaTypeVideo : AVMediaTypeAudio, track.trackID,
                                              Size{double(track.width), double(track.height)}});
            // Sound alone is playable, but a movie whose video cannot be decoded is not, even if
            // it has sound. Such a movie still counts as loaded; AVPlayerItem::ResolveStatus is
            // what turns it into a failure.
            playable = !tracks.empty() && (!decoder->HasVideo() || decoder->CanDecodeVideo());
            // A movie without a known duration loads all the same and keeps the invalid time,
            // which callers have to test for.
            if (decoder->DurationValue() > 0)
                duration = CMTimeMake(decoder->DurationValue(), decoder->DurationTimescale());
        }
    }
    // Everything is stored under one lock, so a reader that sees the loaded status also sees the
    // tracks and duration that belong to it.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Status = loaded ? AVKeyValueStatusLoaded : AVKeyValueStatusFailed;
    m_Error = error;
    m_Tracks = std::move(tracks);
    m_Playable = playable;
    m_Duration = duration;
}

AVKeyValueStatus AVURLAsset::StatusOfValueForKey(const std::string& key, NSError* error) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The three loadable keys share the one status. Any other key fails without changing the
    // asset.
    if (key != "tracks" && key != "playable" && key != "duration") {
        if (error != nullptr)
            *error = MakeError(kErrorUnknown, "The operation could not be completed",
                               "The key \"" + key + "\" is not loadable.");
        return AVKeyValueStatusFailed;
    }
    // The caller's error is written only on failure and otherwise keeps what it held.
    if (m_Status == AVKeyValueStatusFailed && error != nullptr)
        *error = m_Error;
    return m_Status;
}

bool AVURLAsset::Playable() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Playable;
}

std::vector<AVAssetTrack> AVURLAsset::TracksWithMediaType(const char* mediaType) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<AVAssetTrack> found;
    for (const AVAssetTrack& track : m_Tracks)
        if (track.mediaType == mediaType)
            found.push_back(track);
    return found;
}

CMTime AVURLAsset::Duration() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Duration;
}

// ---- Player items ----

std::shared_ptr<AVPlayerItem> AVPlayerItem::PlayerItemWithAsset(const std::shared_ptr<AVURLAsset>& asset)
{
    if (asset == nullptr)
        return nullptr;
    std::shared_ptr<AVPlayerItem> item(new AVPlayerItem());
    item->m_Asset = asset;
    item->m_Self = item;
    return item;
}

CMTime AVPlayerItem::Duration() const
{
    // Invalid until the item is ready, even if the asset has already loaded. The player takes that
    // as a duration not yet known.
    return m_Status == AVPlayerItemStatusReadyToPlay ? m_Asset->Duration() : kCMTimeInvalid;
}

// The key path is ignored, since "status" is the one change an item announces.
KeyValueChange AVPlayerItem::CurrentValue(const std::string&) const { return KeyValueChange{m_Status, nullptr}; }

void AVPlayerItem::ResolveStatus()
{
    // The status is settled once. An item given to a player again before its first task has run
    // gets a second task, which ends here without telling the observers twice.
    if (m_Status != AVPlayerItemStatusUnknown)
        return;
    NSError error;
    AVKeyValueStatus loaded = m_Asset->StatusOfValueForKey("playable", &error);
    // A load already under way is covered too: the call below first joins that thread, then starts
    // one that finds the asset settled.
    if (loaded == AVKeyValueStatusUnknown || loaded == AVKeyValueStatusLoading) {
        // Not loaded yet: the item loads the asset itself, as the platform's does.
        m_Asset->LoadValuesAsynchronouslyForKeys({"playable"}, nullptr);
        loaded = m_Asset->StatusOfValueForKey("playable", &error);
        // Waits on the calling thread, the run loop's when a player posted the task, until the
        // file has been opened. It ends because Load leaves the status either loaded or failed.
        while (loaded == AVKeyValueStatusLoading) {
            std::this_thread::yield();
            loaded = m_Asset->StatusOfValueForKey("playable", &error);
        }
    }
    if (loaded == AVKeyValueStatusLoaded && m_Asset->Playable()) {
        m_Status = AVPlayerItemStatusReadyToPlay;
    } else {
        m_Status = AVPlayerItemStatusFailed;
        // A failed load passes on the asset's own error. An asset that loaded but cannot be played
        // has none, so one is made here.
        m_Error = loaded == AVKeyValueStatusFailed ? error
                                                   : MakeError(kErrorUnknown, "The operation could not be completed",
                                                               "The movie has no track this player can play.");
    }
    // Told last, so that observers find the final status and error.
    DidChange("status");
}

// ---- Player ----

std::shared_ptr<AVPlayer> AVPlayer::PlayerWithPlayerItem(const std::shared_ptr<AVPlayerItem>& item)
{
    std::shared_ptr<AVPlayer> player(new AVPlayer());
    // A token that ends with the player: delayed end checks hold it weakly and so notice that the
    // player is gone, without keeping it alive.
    player->m_Alive = std::make_shared<AVPlayer*>(player.get());
    player->ReplaceCurrentItemWithPlayerItem(item);
    return player;
}

AVPlayer::~AVPlayer() = default;

KeyValueChange AVPlayer::CurrentValue(const std::string&) const { return KeyValueChange{0, m_Item.get()}; }

void AVPlayer::ReplaceCurrentItemWithPlayerItem(const std::shared_ptr<AVPlayerItem>& item)
{
    m_Rate = 0;
    m_BaseSeconds = 0;
    m_BaseClock = RunLoop::Main().Now();
    // Makes any end check still pending for the previous item stale.
    ++m_Generation;
    m_Item = item;
    if (item != nullptr && item->Status() == AVPlayerItemStatusUnknown) {
        // Held weakly, so an item that is replaced and dropped before the task runs is not kept
        // for it. Posting instead of resolving here gives the caller time to add observers before
        // the status changes.
        std::weak_ptr<AVPlayerItem> weak = item;
        RunLoop::Main().Post([weak] {
            if (std::shared_ptr<AVPlayerItem> strong = weak.lock())
                strong->ResolveStatus();
        });
    }
    DidChange("currentItem");
}

double AVPlayer::Seconds() const
{
    // The position is not stored but derived from the last base point. From 2 s at rate 2, three
    // seconds later it is 2 + 3 x 2 = 8 s, or 6 s if the movie is only that long. Whatever changes
    // the rate or position must therefore set a new base.
    double seconds = m_BaseSeconds + (RunLoop::Main().Now() - m_BaseClock) * m_Rate;
    if (m_Item != nullptr && CMTIME_IS_VALID(m_Item->Duration()))
        seconds = std::min(seconds, CMTimeGetSeconds(m_Item->Duration()));
    return std::max(seconds, 0.0);
}

CMTime AVPlayer::CurrentTime() const
{
    if (m_Item == nullptr)
        return kCMTimeZero;
    return CMTimeMakeWithSeconds(Seconds(), kPlayerTimescale);
}

void AVPlayer::SetRate(float rate)
{
    // The position has to be taken while the old clock base and rate still stand; with the new
    // rate, the time already played would be scaled again. Pausing after 4 s at rate 1 leaves a
    // base of 4 s and a rate of 0, which holds still.
    m_BaseSeconds = Seconds();
    m_BaseClock = RunLoop::Main().Now();
    // Backward play is not offered: a negative rate pauses.
    m_Rate = std::max(rate, 0.0f);
    ++m_Generation;
    ScheduleEnd();
}

void AVPlayer::SeekToTime(CMTime time)
{
    // Just the lower bound is applied here; Seconds() limits a time past the end to the duration.
    // The rate is kept, so a playing movie plays on from the new place.
    m_BaseSeconds = std::max(CMTimeGetSeconds(time), 0.0);
    m_BaseClock = RunLoop::Main().Now();
    ++m_Generation;
    ScheduleEnd();
}

// Delays a check until the movie should be over: a 10 s movie at 4 s and rate 2 is looked at again
// in 3 s. Each call adds a task and none is withdrawn, so callers that change rate or position
// raise m_Generation first to retire the older ones.
void AVPlayer::ScheduleEnd()
{
    if (m_Rate <= 0 || m_Item == nullptr)
        return;
    // Until the item knows its duration, look again a little later.
    double delay = 0.25;
    if (CMTIME_IS_VALID(m_Item->Duration()))
        delay = std::max(0.0, (CMTimeGetSeconds(m_Item->Duration()) - Seconds()) / m_Rate);
    std::weak_ptr<AVPlayer*> alive = m_Alive;
    uint64_t generation = m_Generation;
    RunLoop::Main().PostDelayed(
        [alive, generation] {
            std::shared_ptr<AVPlayer*> strong = alive.lock();
            // The generation is unchanged only if rate, position and item are as they were when
            // this was scheduled, so m_Item is still the non-null item tested above.
            if (!strong || (*strong)->m_Generation != generation)
                return;
            AVPlayer& player = **strong;
            CMTime duration = player.m_Item->Duration();
            // The timer may fire a little early, and the duration may still be unknown; both cases
            // schedule another check under the same generation.
            if (!CMTIME_IS_VALID(duration) || player.Seconds() < CMTimeGetSeconds(duration)) {
                player.ScheduleEnd();
                return;
            }
            // The player is brought to rest at the exact end before anyone is told, so an observer
            // that seeks back and sets the rate to loop the movie does not have that undone here.
            player.m_BaseSeconds = CMTimeGetSeconds(duration);
            player.m_BaseClock = RunLoop::Main().Now();
            player.m_Rate = 0;
            ++player.m_Generation;
            // Keeps the item alive through the notification, during which an observer may replace
            // it in the player.
            std::shared_ptr<AVPlayerItem> item = player.m_Item;
            NotificationCenter::Default().Post(AVPlayerItemDidPlayToEndTimeNotification, item.get());
        },
        delay);
}

// ---- Reading ----

std::shared_ptr<AVAssetReaderTrackOutput> AVAssetReaderTrackOutput::AssetReaderTrackOutputWithTrack(
    const AVAssetTrack& track, uint32_t pixelFormat)
{
    std::shared_ptr<AVAssetReaderTrackOutput> output(new AVAssetReaderTrackOutput());
    output->m_Track = track;
    output->m_PixelFormat = pixelFormat;
    return output;
}

CMSampleBuffer* AVAssetReaderTrackOutput::CopyNextSampleBuffer()
{
    // Null covers an output that was not added to a reader, one whose reader has been destroyed,
    // and a reader with nothing more to give; the reader's status tells the last from a failure.
    return m_Reader == nullptr ? nullptr : m_Reader->NextSample();
}

AVAssetReader::AVAssetReader() = default;

AVAssetReader::~AVAssetReader()
{
    // The output refers back with a plain pointer and may outlive the reader, so the link is cut
    // here.
    if (m_Output != nullptr)
        m_Output->m_Reader = nullptr;
    m_Decoding.reset();
}

std::shared_ptr<AVAssetReader> AVAssetReader::AssetReaderWithAsset(const std::shared_ptr<AVURLAsset>& asset,
                                                                   NSError* error)
{
    // Every refusal goes through here, so the error is filled in whenever the caller passed one,
    // and null is returned.
    auto refuse = [&](const std::string& reason) {
        if (error != nullptr)
            *error = MakeError(kErrorUnknown, "The operation could not be completed", reason);
        return nullptr;
    };
    if (asset == nullptr)
        return refuse("No asset to read.");
    if (!asset->GetURL().IsFileURL())
        return refuse("Only local movie files can be read.");
    std::string why;
    // The reader opens the file itself and does not use what the asset loaded, so the asset need
    // not have been loaded.
    std::unique_ptr<MovieDecoder> decoder =
        MovieDecoder::OpenFile(asset->GetURL().FileSystemPath(), why, ThreadedMovieDecoder::DecoderOptions());
    if (decoder == nullptr)
        return refuse("The movie \"" + asset->GetURL().FileSystemPath() + "\" cannot be read: " + why + ".");
    std::shared_ptr<AVAssetReader> reader(new AVAssetReader());
    reader->m_Asset = asset;
    reader->m_Decoder = std::move(decoder);
    return reader;
}

void AVAssetReader::SetTimeRange(CMTime start, CMTime duration)
{
    // The range is fixed once reading has started or ended; later calls change nothing.
    if (m_Status != AVAssetReaderStatusUnknown)
        return;
    // An invalid start means the beginning. An invalid duration is kept as it is and means up to
    // the end of the movie.
    m_Start = CMTIME_IS_VALID(start) ? start : kCMTimeZero;
    m_Duration = duration;
}

bool AVAssetReader::CanAddOutput(const AVAssetReaderTrackOutput& output) const
{
    // The status is tested before the decoder is used below, because StartReading moves m_Decoder
    // away. A reader takes one output, and an output belongs to one reader.
    if (m_Status != AVAssetReaderStatusUnknown || m_Output != nullptr || output.m_Reader != nullptr ||
        output.m_PixelFormat != kCVPixelFormatType_32BGRA || output.m_Track.mediaType != AVMediaTypeVideo)
        return false;
    // The first video track is the one decoded.
    for (const MovieTrack& track : m_Decoder->Tracks())
        if (track.video)
            return track.trackID == output.m_Track.trackID && m_Decoder->CanDecodeVideo();
    return false;
}

void AVAssetReader::AddOutput(const std::shared_ptr<AVAssetReaderTrackOutput>& output)
{
    // A refused output leaves the reader unchanged, so if no other is added, StartReading fails
    // for want of one.
    if (output == nullptr || !CanAddOutput(*output)) {
        LogError("AVAssetReader: an output was added that cannot be added");
        return;
    }
    m_Output = output;
    output->m_Reader = this;
}

bool AVAssetReader::StartReading()
{
    // A repeated call starts nothing and answers whether reading is still going on.
    if (m_Status != AVAssetReaderStatusUnknown)
        return m_Status == AVAssetReaderStatusReading;
    if (m_Output == nullptr) {
        Fail("The reader has no output.");
        return false;
    }
    m_Status = AVAssetReaderStatusReading;
    // From here on the decoder belongs to the decoding thread's object and m_Decoder is null.
    m_Decoding = std::make_unique<ThreadedMovieDecoder>(std::move(m_Decoder));
    return true;
}

void AVAssetReader::CancelReading()
{
    // A reader that has completed or failed keeps that status.
    if (m_Status == AVAssetReaderStatusUnknown || m_Status == AVAssetReaderStatusReading)
        Finish(AVAssetReaderStatusCancelled);
}

void AVAssetReader::Finish(AVAssetReaderStatus status)
{
    // With any status but reading, NextSample returns before it touches m_Decoding, which is null
    // after a cancel. It is also null when a reader ends before it has started.
    m_Status = status;
    // At the end the decoding thread is done or nearly (freeing its decoder, or a frame past the time range):
    // the caller does not wait for it; the reader's end does.
    if (status == AVAssetReaderStatusCancelled)
        m_Decoding.reset();
    else if (m_Decoding != nullptr)
        m_Decoding->Stop();
}

void AVAssetReader::Fail(const std::string& reason)
{
    Finish(AVAssetReaderStatusFailed);
    m_Error = MakeError(kErrorUnknown, "The operation could not be completed", reason);
    LogError("AVAssetReader: %s", reason.c_str());
}

CMSampleBuffer* AVAssetReader::NextSample()
{
    if (m_Status != AVAssetReaderStatusReading)
        return nullptr;
    DecodedFrame frame;
    std::string why;
    // Reading begins at the start of the movie, so frames ahead of the time range are decoded and
    // dropped here until the first one inside it.
    for (;;) {
        MovieDecoder::Result result = m_Decoding->NextFrame(frame, why);
        if (result == MovieDecoder::Result::End) {
            Finish(AVAssetReaderStatusCompleted);
            return nullptr;
        }
        if (result == MovieDecoder::Result::Error) {
            Fail("The movie \"" + m_Asset->GetURL().FileSystemPath() + "\" cannot be decoded: " + why + ".");
            return nullptr;
        }
        CMTime time = CMTimeMake(frame.ptsValue, frame.ptsTimescale);
        if (CMTimeCompare(time, m_Start) < 0)
            continue;
        // The end is exclusive: with a start of 2 s and a duration of 3 s, a frame at 5 s is no
        // longer delivered, and it completes the reading even if more frames follow.
        if (CMTIME_IS_VALID(m_Duration) &&
            CMTimeGetSeconds(time) >= CMTimeGetSeconds(m_Start) + CMTimeGetSeconds(m_Duration)) {
            Finish(AVAssetReaderStatusCompleted);
            return nullptr;
        }
        // Take hands over a reference to the image, which the release below gives back once the
        // sample has been made. The sample itself belongs to the caller.
        CVPixelBuffer* image = frame.Take();
        CMSampleBuffer* sample = nullptr;
        CMSampleBufferCreateForImageBuffer(image, time, &sample);
        CFRelease(image);
        return sample;
    }
}

// ---- Audio session ----

AVAudioSession& AVAudioSession::SharedInstance()
{
    // Created on the first call and shared by all callers afterwards.
    static AVAudioSession session;
    return session;
}

bool AVAudioSession::SetActive(bool active)
{
    // The request is just recorded, and succeeds whatever the value.
    m_Active = active;
    return true;
}

}  // namespace iOS
