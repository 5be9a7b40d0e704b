#pragma once
// Full-screen movie playback over the game, from a file in the bundle or a URL, on the platform's movie player
// view controller; the player is paused while the movie plays and resumes when the movie's view has gone.
// The engine reaches it through its movie interface ("play" and "finish"), registered at process start.
// Main thread only.
#include "Platform/iOS/MediaPlayer.h"

#include <cstdint>
#include <memory>

// Transparent, over the main window while a movie that a touch cancels plays.
class CancelMovieView : public iOS::View {
public:
    using iOS::View::View;
    void TouchesEnded(const iOS::TouchSet& touches, const iOS::TouchEvent& event) override;
};

// The movie's view controller: it rotates and shows the status bar as the game's root view controller does, and
// the movie can't be pinch-zoomed.
class VexilVideoViewController : public iOS::MPMoviePlayerViewController {
public:
    explicit VexilVideoViewController(const iOS::URL& url);

    bool ShouldAutorotate() override;
    unsigned SupportedInterfaceOrientations() override;
    bool PrefersStatusBarHidden() override;
    int PreferredStatusBarStyle() override;
    void WillRotateToInterfaceOrientation(int64_t toOrientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int64_t fromOrientation) override;
    void ViewWillTransitionToSize(iOS::Size size, iOS::TransitionCoordinator* coordinator) override;
    void TouchesBegan(const iOS::TouchSet& touches, const iOS::TouchEvent& event) override;
    void ViewDidDisappear(bool animated) override;
};

// One playback.
class MPVideoContext : public std::enable_shared_from_this<MPVideoContext> {
public:
    MPVideoContext() = default;
    ~MPVideoContext();  // finishes
    MPVideoContext(const MPVideoContext&) = delete;
    MPVideoContext& operator=(const MPVideoContext&) = delete;

    // Pauses the player and starts the movie in the next pass of the main run loop.
    void InitAndPlay(const iOS::URL& url, const iOS::Color& color, iOS::MPMovieControlStyle control,
                     iOS::MPMovieScalingMode scaling, bool cancelOnTouch);
    void ActuallyStartTheMovie(const iOS::URL& url);
    void MoviePlayBackDidFinish();
    void AudioRouteChanged();
    void Finish();

    iOS::MPMoviePlayerController* MoviePlayer() const { return m_MoviePlayer; }
    VexilVideoViewController* MovieController() const { return m_MovieController.get(); }
    CancelMovieView* OverlayView() const { return m_OverlayView.get(); }

private:
    iOS::MPMoviePlayerController* m_MoviePlayer = nullptr;  // the controller's
    std::unique_ptr<VexilVideoViewController> m_MovieController;
    std::unique_ptr<CancelMovieView> m_OverlayView;
    iOS::MPMovieControlStyle m_ControlMode = iOS::MPMovieControlStyleFullscreen;
    iOS::MPMovieScalingMode m_ScalingMode = iOS::MPMovieScalingModeNone;
    iOS::Color m_BgColor;
    bool m_CancelOnTouch = false;
};

// The movie interface's operations. The path is a URL when it contains "://", else a file of the bundle:
// one beginning with "/" from the bundle's top, any other in its "Data/Raw/" folder.
void PlayFullScreenMovie(const char* pathOrURL, float red, float green, float blue, float alpha, int32_t controlMode,
                         int32_t scalingMode);
void FinishFullScreenMovie();
// The playback now, or null.
MPVideoContext* CurrentMoviePlayback();
// Registers the two operations with the engine; called by ShellEarlyInit.
void RegisterMovieInterfaceAtLoad();
