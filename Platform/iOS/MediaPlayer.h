#pragma once
// MediaPlayer's full-screen movie player: a controller that plays a movie file (decoded with FFmpeg; the sound
// track stays silent), with a control style, a scaling mode and a background view, posting the platform's
// notifications; and the view controller that presents it over the game. Nothing draws here: the player's view
// keeps the frame it shows now (CurrentFrame), in step with the main run loop's clock.
//
// Failures are the platform's: a movie that cannot be opened or decoded is logged and ends with
// "MPMoviePlayerPlaybackDidFinishNotification" (reason MPMovieFinishReasonPlaybackError), in a later pass of the
// main run loop. Main thread only.
#include "Platform/iOS/AVFoundation.h"
#include "Platform/iOS/Color.h"
#include "Platform/iOS/Touch.h"
#include "Platform/iOS/View.h"
#include "Platform/iOS/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace iOS {

class MovieDecoder;
class MPMoviePlayerViewController;

extern const char* const MPMoviePlayerPlaybackDidFinishNotification;
extern const char* const MPMoviePlayerDidExitFullscreenNotification;

enum MPMovieFinishReason : int {
    MPMovieFinishReasonPlaybackEnded = 0,
    MPMovieFinishReasonPlaybackError = 1,
    MPMovieFinishReasonUserExited = 2,
};
// The userInfo of the did-finish notification.
struct MPMoviePlaybackFinish {
    MPMovieFinishReason reason = MPMovieFinishReasonPlaybackEnded;
    const NSError* error = nullptr;  // with MPMovieFinishReasonPlaybackError
};

enum MPMovieControlStyle : int64_t {
    MPMovieControlStyleNone = 0,
    MPMovieControlStyleEmbedded = 1,
    MPMovieControlStyleFullscreen = 2,
};
enum MPMovieScalingMode : int64_t {
    MPMovieScalingModeNone = 0,
    MPMovieScalingModeAspectFit = 1,
    MPMovieScalingModeAspectFill = 2,
    MPMovieScalingModeFill = 3,
};
enum MPMoviePlaybackState : int {
    MPMoviePlaybackStateStopped = 0,
    MPMoviePlaybackStatePlaying = 1,
    MPMoviePlaybackStatePaused = 2,
};

// A gesture recognizer attached to a view, known by its class name ("UIPinchGestureRecognizer", ...).
struct GestureRecognizer {
    std::string className;
    bool enabled = true;
};

// The movie player's view: its background colour and recognizers; touches go on to its controller.
class MoviePlayerView : public View {
public:
    explicit MoviePlayerView(const Rect& frame = Rect()) : View(frame) {}
    Color backgroundColor;
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers;
    void TouchesBegan(const TouchSet& touches, const TouchEvent& event) override;

private:
    friend class MPMoviePlayerViewController;
    MPMoviePlayerViewController* m_Controller = nullptr;
};

class MPMoviePlayerController {
public:
    explicit MPMoviePlayerController(const URL& url);
    ~MPMoviePlayerController();
    MPMoviePlayerController(const MPMoviePlayerController&) = delete;
    MPMoviePlayerController& operator=(const MPMoviePlayerController&) = delete;

    const URL& ContentURL() const { return m_URL; }
    MoviePlayerView& BackgroundView() { return m_BackgroundView; }
    MPMovieControlStyle ControlStyle() const { return m_ControlStyle; }
    void SetControlStyle(MPMovieControlStyle style) { m_ControlStyle = style; }
    MPMovieScalingMode ScalingMode() const { return m_ScalingMode; }
    void SetScalingMode(MPMovieScalingMode mode) { m_ScalingMode = mode; }

    // Opens the movie when it is not open, then plays from the current time.
    void Play();
    void Pause();
    // Back to the start, the movie closed.
    void Stop();
    MPMoviePlaybackState PlaybackState() const { return m_State; }
    double CurrentPlaybackTime() const;
    // The BGRA frame shown now (not retained); null before the first frame.
    CVPixelBuffer* CurrentFrame() const { return m_Frame; }
    // The frame the player's view would show if drawn: how many frames were shown so far.
    int FramesShown() const { return m_FramesShown; }

private:
    void Tick();
    void ScheduleTick();
    void Finish(MPMovieFinishReason reason, const std::string& why);

    URL m_URL;
    MoviePlayerView m_BackgroundView;
    MPMovieControlStyle m_ControlStyle = MPMovieControlStyleFullscreen;
    MPMovieScalingMode m_ScalingMode = MPMovieScalingModeAspectFit;
    MPMoviePlaybackState m_State = MPMoviePlaybackStateStopped;
    std::unique_ptr<MovieDecoder> m_Decoder;
    CVPixelBuffer* m_Frame = nullptr;  // retained
    int m_FramesShown = 0;
    double m_Duration = 0;
    double m_BaseSeconds = 0;  // movie time at m_BaseClock
    double m_BaseClock = 0;
    double m_NextFrameSeconds = 0;         // time stamp of the frame decoded ahead, shown when the clock reaches it
    CVPixelBuffer* m_NextFrame = nullptr;  // retained; decoded ahead
    bool m_HasNextFrame = false;
    bool m_Ended = false;  // the decoder has no more frames
    NSError m_Error;
    std::shared_ptr<MPMoviePlayerController*> m_Alive;  // scheduled ticks and posts hold it weakly
    uint64_t m_Generation = 0;
};

// A view controller whose view is the movie player's; presenting it plays the movie.
class MPMoviePlayerViewController : public ViewController {
public:
    // An empty URL gives no movie player.
    explicit MPMoviePlayerViewController(const URL& url);
    ~MPMoviePlayerViewController() override;
    MPMoviePlayerController* MoviePlayer() const { return m_Player.get(); }
    // The touches its view receives.
    virtual void TouchesBegan(const TouchSet& touches, const TouchEvent& event) {}

private:
    std::unique_ptr<MPMoviePlayerController> m_Player;
};

// The controller's view covers the presenter's window and the movie plays; dismissing removes it. Each calls the
// presented controller's appearance methods (at once: nothing animates here).
void PresentMoviePlayerViewControllerAnimated(ViewController& presenter, MPMoviePlayerViewController* controller);
void DismissMoviePlayerViewControllerAnimated(ViewController& presenter);
// The movie controller the presenter shows, or null.
MPMoviePlayerViewController* PresentedMoviePlayerViewController(const ViewController& presenter);
// The recognizers attached to a touch: those of the view it began on.
std::vector<std::shared_ptr<GestureRecognizer>> GestureRecognizersOfTouch(const Touch& touch);

}  // namespace iOS
