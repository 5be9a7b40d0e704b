/*
 * Plays a local movie from ticks on the main run loop. Play opens the decoder and starts a chain
 * of ticks; each tick shows the frames due by the playback clock and schedules the next, until
 * Pause, Stop or Finish breaks the chain. They do so by raising m_Generation, which makes a tick
 * already posted do nothing. The view controller part puts the player's view into the presenter's
 * window and remembers who presents what in a shared map.
 */
#include "Platform/iOS/MediaPlayer.h"

#include "Platform/iOS/Internal/MovieDecoder.h"
#include "Platform/iOS/Log.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/RunLoop.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace iOS {

const char* const MPMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
const char* const MPMoviePlayerDidExitFullscreenNotification = "MPMoviePlayerDidExitFullscreenNotification";

namespace {

// The map owns neither side. An entry goes when the presenter dismisses the movie or when the
// movie's controller is destroyed.
std::map<const ViewController*, MPMoviePlayerViewController*>& Presented()
{
    static std::map<const ViewController*, MPMoviePlayerViewController*> presented;
    return presented;
}

}  // namespace

// Touches go on to the controller that shows the player; the pointer is cleared when that
// controller is destroyed.
void MoviePlayerView::TouchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    if (m_Controller != nullptr)
        m_Controller->TouchesBegan(touches, event);
}

// ---- The player ----

MPMoviePlayerController::MPMoviePlayerController(const URL& url)
    : m_URL(url), m_Alive(std::make_shared<MPMoviePlayerController*>(this))
{
    // The platform's player zooms on a pinch and shows its controls on a tap.
    m_BackgroundView.gestureRecognizers = {
        std::make_shared<GestureRecognizer>(GestureRecognizer{"UIPinchGestureRecognizer"}),
        std::make_shared<GestureRecognizer>(GestureRecognizer{"UITapGestureRecognizer"})};
}

MPMoviePlayerController::~MPMoviePlayerController()
{
    CFRelease(m_Frame);
    CFRelease(m_NextFrame);
}

// The position is a base plus the run loop time since Play: paused at 4 s and resumed, it reads
// 5.5 s after another 1.5 s. It is capped at the duration, unless that is 0, which stands for
// unknown.
double MPMoviePlayerController::CurrentPlaybackTime() const
{
    double seconds = m_BaseSeconds;
    if (m_State == MPMoviePlaybackStatePlaying)
        seconds += RunLoop::Main().Now() - m_BaseClock;
    return m_Duration > 0 ? std::min(seconds, m_Duration) : seconds;
}

void MPMoviePlayerController::Play()
{
    if (m_State == MPMoviePlaybackStatePlaying)
        return;
    // A pause keeps the decoder, so Play goes on from where it was; after Stop the file is opened
    // again from its start.
    if (m_Decoder == nullptr) {
        if (!m_URL.IsFileURL()) {
            Finish(MPMovieFinishReasonPlaybackError,
                   "only local movie files play here, not \"" + m_URL.AbsoluteString() + "\"");
            return;
        }
        std::string why;
        m_Decoder = MovieDecoder::OpenFile(m_URL.FileSystemPath(), why);
        if (m_Decoder == nullptr) {
            Finish(MPMovieFinishReasonPlaybackError,
                   "the movie \"" + m_URL.FileSystemPath() + "\" cannot be played: " + why);
            return;
        }
        // A duration of 1500 at timescale 600 is 2.5 s. The check avoids dividing by zero.
        m_Duration = m_Decoder->DurationTimescale() > 0
                         ? double(m_Decoder->DurationValue()) / double(m_Decoder->DurationTimescale())
                         : 0;
        m_Ended = false;
        m_HasNextFrame = false;
    }
    m_State = MPMoviePlaybackStatePlaying;
    m_BaseClock = RunLoop::Main().Now();
    // A tick posted before a pause now carries an old number, so a quick Pause and Play cannot
    // leave two chains running.
    ++m_Generation;
    Tick();
}

void MPMoviePlayerController::Pause()
{
    if (m_State != MPMoviePlaybackStatePlaying)
        return;
    // Must come before the state changes, as CurrentPlaybackTime adds the running time only while
    // playing.
    m_BaseSeconds = CurrentPlaybackTime();
    m_State = MPMoviePlaybackStatePaused;
    ++m_Generation;
}

void MPMoviePlayerController::Stop()
{
    m_State = MPMoviePlaybackStateStopped;
    m_BaseSeconds = 0;
    m_Decoder.reset();
    m_HasNextFrame = false;
    m_Ended = false;
    ++m_Generation;
}

void MPMoviePlayerController::ScheduleTick()
{
    // The closure holds a weak reference, so a tick that fires after the player is destroyed finds
    // nothing to call.
    std::weak_ptr<MPMoviePlayerController*> alive = m_Alive;
    uint64_t generation = m_Generation;
    RunLoop::Main().PostDelayed(
        [alive, generation] {
            std::shared_ptr<MPMoviePlayerController*> player = alive.lock();
            if (player && (*player)->m_Generation == generation)
                (*player)->Tick();
        },
        RunLoop::Main().Config().refreshInterval);
}

void MPMoviePlayerController::Tick()
{
    if (m_State != MPMoviePlaybackStatePlaying)
        return;
    const double now = CurrentPlaybackTime();
    // Catches up with the clock: with frames at 0.00, 0.04 and 0.08 s and a tick at 0.09, all
    // three pass through and the last stays in m_Frame, while the one at 0.12 waits in
    // m_NextFrame. A late tick thus skips pictures instead of slowing the movie.
    for (;;) {
        if (!m_HasNextFrame && !m_Ended) {
            DecodedFrame frame;
            std::string why;
            switch (m_Decoder->NextFrame(frame, why)) {
            case MovieDecoder::Result::Frame:
                CFRelease(m_NextFrame);
                m_NextFrame = frame.Take();
                m_NextFrameSeconds = double(frame.ptsValue) / double(frame.ptsTimescale);
                m_HasNextFrame = true;
                break;
            case MovieDecoder::Result::End:
                m_Ended = true;
                break;
            case MovieDecoder::Result::Error:
                Finish(MPMovieFinishReasonPlaybackError,
                       "the movie \"" + m_URL.FileSystemPath() + "\" cannot be decoded: " + why);
                return;
            }
        }
        if (!m_HasNextFrame || m_NextFrameSeconds > now)
            break;
        CFRelease(m_Frame);
        m_Frame = m_NextFrame;
        // The reference has moved to m_Frame; left here, it would be released a second time when
        // the next frame arrives.
        m_NextFrame = nullptr;
        ++m_FramesShown;
        m_HasNextFrame = false;
    }
    // The last frame stays up until the full duration has passed. The clock is capped at
    // m_Duration, so the comparison has to accept equality.
    if (m_Ended && !m_HasNextFrame && now >= m_Duration) {
        Finish(MPMovieFinishReasonPlaybackEnded, std::string());
        return;
    }
    ScheduleTick();
}

void MPMoviePlayerController::Finish(MPMovieFinishReason reason, const std::string& why)
{
    m_State = MPMoviePlaybackStateStopped;
    // A movie that played through reports its full length as the position, a failed one 0.
    m_BaseSeconds = reason == MPMovieFinishReasonPlaybackEnded ? m_Duration : 0;
    ++m_Generation;
    if (reason == MPMovieFinishReasonPlaybackError) {
        m_Error = NSError{"MPMoviePlayerErrorDomain", 1, "The movie could not be played", why};
        LogError("MPMoviePlayerController: %s", why.c_str());
    }
    // Posted in a later pass: the caller of Play is never re-entered.
    std::weak_ptr<MPMoviePlayerController*> alive = m_Alive;
    RunLoop::Main().Post([alive, reason] {
        std::shared_ptr<MPMoviePlayerController*> player = alive.lock();
        if (!player)
            return;
        // The error is looked up on the player once it is known to be alive, not captured with the
        // closure.
        MPMoviePlaybackFinish finish{reason,
                                     reason == MPMovieFinishReasonPlaybackError ? &(*player)->m_Error : nullptr};
        NotificationCenter::Default().Post(MPMoviePlayerPlaybackDidFinishNotification, *player, &finish);
    });
}

// ---- The view controller ----

MPMoviePlayerViewController::MPMoviePlayerViewController(const URL& url)
{
    // An invalid URL leaves the controller without player or view, and presenting it then does
    // nothing.
    if (!url.IsValid())
        return;
    m_Player = std::make_unique<MPMoviePlayerController>(url);
    m_Player->BackgroundView().m_Controller = this;
    SetView(&m_Player->BackgroundView());
}

MPMoviePlayerViewController::~MPMoviePlayerViewController()
{
    std::erase_if(Presented(), [this](const auto& entry) { return entry.second == this; });
    if (m_Player != nullptr) {
        m_Player->BackgroundView().m_Controller = nullptr;
        m_Player->BackgroundView().RemoveFromSuperview();
    }
    // The view lives inside the player, which is destroyed before the base class, so the base must
    // not keep a pointer to it.
    SetView(nullptr);
}

void PresentMoviePlayerViewControllerAnimated(ViewController& presenter, MPMoviePlayerViewController* controller)
{
    if (controller == nullptr || controller->MoviePlayer() == nullptr)
        return;
    Window* window = presenter.GetView() != nullptr ? presenter.GetView()->GetWindow() : nullptr;
    if (window == nullptr) {
        LogError("PresentMoviePlayerViewControllerAnimated: the presenting controller's view is in no window");
        return;
    }
    if (Presented().count(&presenter) != 0) {
        LogWarning("PresentMoviePlayerViewControllerAnimated: the controller already presents a movie");
        return;
    }
    // Recorded before the callbacks, so that presenting again from within ViewWillAppear is
    // refused.
    Presented()[&presenter] = controller;
    View* view = controller->GetView();
    view->SetFrame(window->Bounds());
    controller->ViewWillAppear(true);
    window->AddSubview(view);
    controller->ViewDidAppear(true);
    // Play comes last, with the view already in the window. Even if the movie cannot be opened,
    // the finish notification comes in a later pass, after this function has returned.
    controller->MoviePlayer()->Play();
}

void DismissMoviePlayerViewControllerAnimated(ViewController& presenter)
{
    auto found = Presented().find(&presenter);
    if (found == Presented().end())
        return;
    MPMoviePlayerViewController* controller = found->second;
    // Erased before the callbacks, so a nested dismissal from one of them finds nothing and
    // returns.
    Presented().erase(found);
    controller->ViewWillDisappear(true);
    if (controller->GetView() != nullptr)
        controller->GetView()->RemoveFromSuperview();
    controller->ViewDidDisappear(true);
}

MPMoviePlayerViewController* PresentedMoviePlayerViewController(const ViewController& presenter)
{
    auto found = Presented().find(&presenter);
    return found == Presented().end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<GestureRecognizer>> GestureRecognizersOfTouch(const Touch& touch)
{
    // The cast gives null for a null view as well as for another kind of view, so both yield an
    // empty list.
    if (auto* view = dynamic_cast<MoviePlayerView*>(touch.GetView()))
        return view->gestureRecognizers;
    return {};
}

}  // namespace iOS
