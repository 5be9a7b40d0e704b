/*
 * Plays one movie at a time over the game and keeps the player paused meanwhile.
 * PlayFullScreenMovie ends the current playback, turns its arguments into a URL and platform
 * modes, and makes a new MPVideoContext, whose presentation is posted to the main run loop. The
 * end of the movie, leaving full screen, a cancelling touch, the engine's request and the
 * destructor all lead to MPVideoContext::Finish, which takes everything down in a fixed order. The
 * player resumes through the movie controller's ViewDidDisappear, not in Finish itself.
 */
#include "Classes/Vexil/FullScreenMovie.h"

#include "Classes/UI/Internal/OrientationSupport.h"
#include "Classes/UI/VexilViewControllerBase.h"
#include "Classes/VexilAppController.h"
#include "Platform/iOS/Bundle.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/RunLoop.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/EntryPoints.h"
#include "Runtime/Platform/iOS/VexilMovieInterface.h"

#include <cstring>
#include <string>

namespace {

// The reference that keeps the playback alive: the posted start holds only a weak one, and the
// observers a bare pointer.
std::shared_ptr<MPVideoContext> s_CurrentPlayback;
// Shared by the movie controllers and filled again by the constructor of each one that has a movie
// player.
RotationMethodTable s_VideoRotationMethods;

// Engine index -> platform value.
constexpr iOS::MPMovieControlStyle kControlStyles[] = {iOS::MPMovieControlStyleFullscreen,
                                                       iOS::MPMovieControlStyleEmbedded, iOS::MPMovieControlStyleNone,
                                                       iOS::MPMovieControlStyleNone};
constexpr iOS::MPMovieScalingMode kScalingModes[] = {iOS::MPMovieScalingModeNone, iOS::MPMovieScalingModeAspectFit,
                                                     iOS::MPMovieScalingModeAspectFill, iOS::MPMovieScalingModeFill};
// Control modes 2 and 3 both map to no controls; only 2 also gets the touch-to-cancel view.
constexpr int32_t kCancelOnTouchControlMode = 2;

// An index from outside the tables would read past them: it is taken as the first entry.
int32_t TableIndex(int32_t index, const char* what)
{
    if (index >= 0 && index < 4)
        return index;
    VEXIL_WARNING(FormatString("Full-screen movie: %s %d is not 0 to 3; 0 is used", what, int(index)).c_str());
    return 0;
}

// Objects that may be on the call stack when a playback finishes (the cancel view inside its touch, the movie's
// controller inside its notification) are freed in the next pass of the main run loop.
template <class T>
void ReleaseLater(std::unique_ptr<T> object)
{
    if (object == nullptr)
        return;
    // A lambda that captures a shared pointer can be copied, which one capturing a unique_ptr
    // can't. When this function returns, the posted closure holds the last reference, so the
    // object goes with the closure.
    std::shared_ptr<T> held(std::move(object));
    iOS::RunLoop::Main().Post([held] {});
}

}  // namespace

// ---- CancelMovieView ----

void CancelMovieView::TouchesEnded(const iOS::TouchSet&, const iOS::TouchEvent&)
{
    // Finish hands this view to ReleaseLater, so the object outlives the touch call it is in. With
    // no current playback the view is just taken down.
    RemoveFromSuperview();
    if (MPVideoContext* playback = CurrentMoviePlayback())
        playback->Finish();
}

// ---- VexilVideoViewController ----

VexilVideoViewController::VexilVideoViewController(const iOS::URL& url) : iOS::MPMoviePlayerViewController(url)
{
    if (MoviePlayer() != nullptr) {
        s_VideoRotationMethods.parent = nullptr;
        InstallBaseRotationMethods(s_VideoRotationMethods);
    }
}

// The four answers are the game's root view controller's, so the movie turns and shows the status bar as the
// game does; without a root controller, the platform's defaults.
bool VexilVideoViewController::ShouldAutorotate()
{
    // The qualified call in the fallback names the base class's version, so it can't come back to
    // this override.
    iOS::ViewController* root = GetRootViewController();
    return root != nullptr ? root->ShouldAutorotate() : iOS::ViewController::ShouldAutorotate();
}

unsigned VexilVideoViewController::SupportedInterfaceOrientations()
{
    iOS::ViewController* root = GetRootViewController();
    return root != nullptr ? root->SupportedInterfaceOrientations()
                           : iOS::ViewController::SupportedInterfaceOrientations();
}

bool VexilVideoViewController::PrefersStatusBarHidden()
{
    iOS::ViewController* root = GetRootViewController();
    return root != nullptr ? root->PrefersStatusBarHidden() : iOS::ViewController::PrefersStatusBarHidden();
}

int VexilVideoViewController::PreferredStatusBarStyle()
{
    iOS::ViewController* root = GetRootViewController();
    return root != nullptr ? root->PreferredStatusBarStyle() : iOS::ViewController::PreferredStatusBarStyle();
}

void VexilVideoViewController::WillRotateToInterfaceOrientation(int64_t toOrientation, double duration)
{
    // The three rotation callbacks go only to the method found in the table; when none is found,
    // nothing is called, the base class's version included.
    if (WillRotateMethod method = s_VideoRotationMethods.FindWillRotate())
        method(*this, toOrientation, duration);
}

void VexilVideoViewController::DidRotateFromInterfaceOrientation(int64_t fromOrientation)
{
    if (DidRotateMethod method = s_VideoRotationMethods.FindDidRotate())
        method(*this, fromOrientation);
}

void VexilVideoViewController::ViewWillTransitionToSize(iOS::Size size, iOS::TransitionCoordinator* coordinator)
{
    if (WillTransitionMethod method = s_VideoRotationMethods.FindWillTransition())
        method(*this, size, coordinator);
}

void VexilVideoViewController::TouchesBegan(const iOS::TouchSet& touches, const iOS::TouchEvent&)
{
    // Disabling leaves the pinch recognizer attached to its view but inactive. Recognizers of
    // other classes, a tap for instance, keep working.
    for (const std::shared_ptr<iOS::Touch>& touch : touches)
        for (const std::shared_ptr<iOS::GestureRecognizer>& recognizer : iOS::GestureRecognizersOfTouch(*touch))
            if (recognizer->enabled && recognizer->className == "UIPinchGestureRecognizer")
                recognizer->enabled = false;
}

void VexilVideoViewController::ViewDidDisappear(bool animated)
{
    iOS::MPMoviePlayerViewController::ViewDidDisappear(animated);
    // Resuming here covers each way the view can go, whether the viewer closes it or Finish
    // dismisses it.
    VexilSetPaused(false);
}

// ---- MPVideoContext ----

MPVideoContext::~MPVideoContext() { Finish(); }

void MPVideoContext::InitAndPlay(const iOS::URL& url, const iOS::Color& color, iOS::MPMovieControlStyle control,
                                 iOS::MPMovieScalingMode scaling, bool cancelOnTouch)
{
    // The pause takes effect at once, though the movie is presented a pass later.
    VexilSetPaused(true);
    m_MoviePlayer = nullptr;
    m_MovieController = nullptr;
    m_OverlayView = nullptr;
    m_ControlMode = control;
    m_ScalingMode = scaling;
    m_BgColor = color;
    m_CancelOnTouch = cancelOnTouch;
    // The call returns before anything is presented.
    std::weak_ptr<MPVideoContext> weak = weak_from_this();
    // If the playback is finished and released before the pass comes, the lock fails and no movie
    // appears. The URL is captured by value because the caller's has gone by then.
    iOS::RunLoop::Main().PostDelayed(
        [weak, url] {
            if (std::shared_ptr<MPVideoContext> self = weak.lock())
                self->ActuallyStartTheMovie(url);
        },
        0);
}

void MPVideoContext::ActuallyStartTheMovie(const iOS::URL& url)
{
    m_MovieController = std::make_unique<VexilVideoViewController>(url);
    // Borrowed from the controller, so it must be cleared before the controller is let go, as
    // Finish does.
    m_MoviePlayer = m_MovieController->MoviePlayer();
    if (m_MoviePlayer == nullptr)
        return;
    m_MoviePlayer->BackgroundView().backgroundColor = m_BgColor;
    m_MoviePlayer->SetControlStyle(m_ControlMode);
    m_MoviePlayer->SetScalingMode(m_ScalingMode);

    // The callbacks capture a bare this, so the observers must be gone before the object is. The
    // destructor sees to that by calling Finish.
    iOS::NotificationCenter& center = iOS::NotificationCenter::Default();
    auto finished = [this](const iOS::Notification&) { MoviePlayBackDidFinish(); };
    // The two ending notifications are tied to this player, so another player's end doesn't finish
    // this playback. The route change below is observed from any sender.
    center.AddObserver(this, iOS::MPMoviePlayerPlaybackDidFinishNotification, finished, m_MoviePlayer);
    center.AddObserver(this, iOS::MPMoviePlayerDidExitFullscreenNotification, finished, m_MoviePlayer);
    center.AddObserver(this, iOS::AVAudioSessionRouteChangeNotification,
                       [this](const iOS::Notification&) { AudioRouteChanged(); });

    if (iOS::ViewController* root = GetRootViewController())
        iOS::PresentMoviePlayerViewControllerAnimated(*root, m_MovieController.get());

    // Added after the movie is presented. The view covers the window's whole frame, so a touch
    // anywhere on it can cancel.
    if (m_CancelOnTouch) {
        iOS::Window* window = GetMainWindow();
        m_OverlayView = std::make_unique<CancelMovieView>(window != nullptr ? window->Frame() : iOS::Rect());
        if (window != nullptr)
            window->AddSubview(m_OverlayView.get());
    }
}

void MPVideoContext::AudioRouteChanged()
{
    // iOS pauses a movie when its audio route is lost, as when headphones are unplugged; this
    // starts it again.
    if (m_MoviePlayer != nullptr)
        m_MoviePlayer->Play();
}

void MPVideoContext::MoviePlayBackDidFinish() { Finish(); }

// May be called more than once: each step leaves its member null, so a second call, such as the
// destructor's after an explicit finish, finds nothing to do. It also works before the movie has
// started, when there is no player, controller or overlay yet.
void MPVideoContext::Finish()
{
    // Ends this playback only; it may be the last reference to itself (then it goes when this call returns).
    std::shared_ptr<MPVideoContext> self = s_CurrentPlayback.get() == this ? s_CurrentPlayback : nullptr;
    // The observers go first, so that nothing posted by the dismissal or by Stop below can enter
    // Finish again.
    if (m_MoviePlayer != nullptr) {
        iOS::NotificationCenter& center = iOS::NotificationCenter::Default();
        center.RemoveObserver(this, iOS::MPMoviePlayerPlaybackDidFinishNotification, m_MoviePlayer);
        center.RemoveObserver(this, iOS::MPMoviePlayerDidExitFullscreenNotification, m_MoviePlayer);
        center.RemoveObserver(this, iOS::AVAudioSessionRouteChangeNotification);
    }
    if (m_OverlayView != nullptr)
        m_OverlayView->RemoveFromSuperview();
    ReleaseLater(std::move(m_OverlayView));
    if (m_MovieController != nullptr) {
        // Dismissing makes the movie's view disappear, and that resumes the player.
        if (iOS::ViewController* root = GetRootViewController())
            iOS::DismissMoviePlayerViewControllerAnimated(*root);
    }
    if (m_MoviePlayer != nullptr) {
        m_MoviePlayer->Pause();
        m_MoviePlayer->Stop();
        m_MoviePlayer = nullptr;
    }
    // Comes after the player has been stopped and its pointer cleared, since the controller owns
    // the player. The controller itself may be running the notification that led here, hence the
    // delayed release.
    ReleaseLater(std::move(m_MovieController));
    // The check keeps an older playback's late destruction from dropping a newer current one.
    if (s_CurrentPlayback.get() == this)
        s_CurrentPlayback = nullptr;
}

// ---- The movie interface ----

void PlayFullScreenMovie(const char* pathOrURL, float red, float green, float blue, float alpha, int32_t controlMode,
                         int32_t scalingMode)
{
    // The search for "://" and the look at the first character below both need a real string.
    VEXIL_FAIL_IF(pathOrURL == nullptr, "Full-screen movie: no path or URL to play");
    iOS::URL url;
    if (std::strstr(pathOrURL, "://") != nullptr) {
        url = iOS::URL::WithString(pathOrURL);
    } else {
        // With "intro.mov" the file is the bundle path plus "/Data/Raw/intro.mov"; with
        // "/Data/Raw/intro.mov" it is the same file, as nothing is put in front.
        std::string relative = pathOrURL[0] == '/' ? std::string(pathOrURL) : "/Data/Raw/" + std::string(pathOrURL);
        url = iOS::URL::FileURLWithPath(iOS::Bundle::Main().BundlePath() + relative);
    }

    // Must come before the new InitAndPlay: dismissing the old movie resumes the player, and the
    // new playback then pauses it again. In the other order the second movie would play over a
    // running game.
    if (s_CurrentPlayback != nullptr)
        s_CurrentPlayback->Finish();

    // Corrected before use, so the cancel test below sees the corrected mode: 7 becomes 0, which
    // means full-screen controls and no cancel view.
    controlMode = TableIndex(controlMode, "control mode");
    scalingMode = TableIndex(scalingMode, "scaling mode");
    s_CurrentPlayback = std::make_shared<MPVideoContext>();
    s_CurrentPlayback->InitAndPlay(url, iOS::Color{red, green, blue, alpha}, kControlStyles[controlMode],
                                   kScalingModes[scalingMode], controlMode == kCancelOnTouchControlMode);
}

void FinishFullScreenMovie()
{
    if (s_CurrentPlayback != nullptr)
        s_CurrentPlayback->Finish();
}

MPVideoContext* CurrentMoviePlayback() { return s_CurrentPlayback.get(); }

void RegisterMovieInterfaceAtLoad() { VexilRegisterMovieInterface({&PlayFullScreenMovie, &FinishFullScreenMovie}); }
