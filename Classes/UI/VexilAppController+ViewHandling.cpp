// The application controller's view handling: the user interface built at launch, the game shown at the first
// activation, and the orientation the engine asks for applied before every frame.
#include "Classes/VexilAppController.h"

#include "Classes/UI/Internal/OrientationSupport.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/VexilView.h"
#include "Classes/UI/VexilViewControllerBase.h"
#include "Platform/iOS/AssertionHandler.h"
#include "Platform/iOS/Bundle.h"
#include "Platform/iOS/Device.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/Transaction.h"
#include "Platform/iOS/View.h"
#include "Runtime/Platform/iOS/EntryPoints.h"
#include "Runtime/Platform/iOS/PlatformOrientationHooks.h"
#include "Runtime/Platform/iOS/SurfaceBridges.h"

VexilView* VexilAppController::CreateVexilView() { return VexilView::InitFromMainScreen(); }

iOS::ViewController* VexilAppController::CreateAutorotatingVexilViewController()
{
    // Handed over as a plain pointer; the caller puts it into a slot that owns it.
    return new VexilDefaultViewController();
}

iOS::ViewController* VexilAppController::CreateVexilViewControllerForOrientation(int64_t orientation)
{
    switch (orientation) {
    case 1:
        return new VexilPortraitOnlyViewController();
    case 2:
        return new VexilPortraitUpsideDownOnlyViewController();
    case 3:
        return new VexilLandscapeRightOnlyViewController();
    case 4:
        return new VexilLandscapeLeftOnlyViewController();
    default:
        // The handler may return, as a recording one does, so a null result still has to be given
        // afterwards.
        iOS::RaiseAssertion("bad UIInterfaceOrientation provided");
        return nullptr;
    }
}

// Each fixed orientation gets its controller on first use and keeps it. The same orientation
// therefore answers the same pointer every time. Slot 0 belongs to the autorotating controller,
// which is why 0 is reported as an error here.
iOS::ViewController* VexilAppController::CreateRootViewControllerForOrientation(int64_t orientation)
{
    if (orientation == 0)
        iOS::RaiseAssertion("Bad UIInterfaceOrientation provided");
    // Other values never come from this shell: the conversions answer 0 to 4.
    if (orientation < 0 || orientation > 4)
        return nullptr;
    // A reference to the member's slot, so the reset below stores the new controller for later
    // calls.
    std::unique_ptr<iOS::ViewController>& slot = m_ViewControllerForOrientation[orientation];
    if (slot == nullptr)
        slot.reset(CreateVexilViewControllerForOrientation(orientation));
    return slot.get();
}

iOS::ViewController* VexilAppController::CreateRootViewController()
{
    iOS::ViewController* controller;
    if (IsAutorotating()) {
        std::unique_ptr<iOS::ViewController>& slot = m_ViewControllerForOrientation[0];
        if (slot == nullptr)
            slot.reset(CreateAutorotatingVexilViewController());
        controller = slot.get();
    } else {
        // Only without autorotation is the engine's request used to choose the controller; a
        // request above 4 or below 0 is turned into portrait on the way.
        controller = CreateRootViewControllerForOrientation(
            InterfaceOrientationFromScreenOrientation(GetRequestedOrientation()));
    }
    // Zero means that no orientation is known yet, so normally this happens once, at the first
    // controller. Later changes go through OrientInterface.
    if (m_CurOrientation == 0 && controller != nullptr)
        HandleStartupOrientation(controller->InterfaceOrientation());
    return controller;
}

void VexilAppController::HandleStartupOrientation(int64_t orientation)
{
    if (m_CurOrientation != 0)
        iOS::RaiseAssertion("handleStartupOrientation should be called only before orientation is known");
    m_CurOrientation = orientation;
    if (m_VexilView != nullptr) {
        // The view gets a complete pair of calls with 0 as the previous orientation, as if it had
        // rotated into its first one.
        m_VexilView->WillRotateToOrientation(orientation, 0);
        m_VexilView->DidRotate();
    }
}

// Uses m_RootController and not the argument, so CreateUI assigns that member before calling. The
// view must exist as well, which CreateUI has checked.
void VexilAppController::WillStartWithViewController(iOS::ViewController* controller)
{
    iOS::Screen* screen = iOS::Screen::Main();
    m_VexilView->SetContentScaleFactor(screen != nullptr ? static_cast<float>(screen->NativeScale()) : 1.0f);
    m_VexilView->SetAutoresizingMask(18);
    m_RootView = m_VexilView.get();
    if (m_RootController != nullptr) {
        m_RootController->SetView(m_RootView);
        m_RootController->SetWantsFullScreenLayout(true);
    }
}

void VexilAppController::WillTransitionToViewController(iOS::ViewController* to, iOS::ViewController* from)
{
    // The old controller lets go of the view before the new one takes it, so the two never hold it
    // together. When both are the same controller, it ends up with the view again.
    if (from != nullptr)
        from->SetView(nullptr);
    if (to != nullptr)
        to->SetView(m_RootView);
}

void VexilAppController::TransitionToViewController(iOS::ViewController* controller)
{
    // Has to come before the assignment below, while m_RootController still names the controller
    // being left.
    WillTransitionToViewController(controller, m_RootController);
    m_RootController = controller;
    if (m_Window != nullptr)
        m_Window->SetRootViewController(controller);
    if (m_RootView != nullptr)
        m_RootView->LayoutSubviews();
}

void VexilAppController::InterfaceWillChangeOrientationTo(int64_t orientation)
{
    // Kept aside because the member is overwritten before the view is told, and the view needs
    // both values.
    const int64_t old = m_CurOrientation;
    m_CurOrientation = orientation;
    if (m_VexilView != nullptr)
        m_VexilView->WillRotateToOrientation(orientation, old);
}

void VexilAppController::InterfaceDidChangeOrientationFrom(int64_t orientation)
{
    if (m_VexilView != nullptr)
        m_VexilView->DidRotate();
}

void VexilAppController::CreateUI()
{
    if (m_VexilView == nullptr)
        iOS::RaiseAssertion("_vexilView should be inited at this point");
    if (m_Window == nullptr)
        iOS::RaiseAssertion("_window should be inited at this point");
    // An assertion handler may return, so the checks are repeated here to stop before the pointers
    // are used.
    if (m_VexilView == nullptr || m_Window == nullptr)
        return;
    m_RootController = CreateRootViewController();
    WillStartWithViewController(m_RootController);
    if (m_RootView == nullptr)
        iOS::RaiseAssertion("_rootView  should be inited at this point");
    if (m_RootController == nullptr)
        iOS::RaiseAssertion("_rootController should be inited at this point");

    m_Window->MakeKeyAndVisible();
    // Stays off for as long as the splash is up; ShowGameUI switches animations on again as its
    // last step.
    iOS::View::SetAnimationsEnabled(false);
    // The splash's controller becomes the window's root for now. The one created above is held in
    // m_RootController and installed by ShowGameUI.
    ShowSplashScreen(m_Window.get());
    const iOS::InfoValue* style = iOS::Bundle::Main().ObjectForInfoDictionaryKey("Vexil_LoadingActivityIndicatorStyle");
    // With no setting in the Info dictionary the style is -1, which shows no indicator.
    ShowActivityIndicator(SplashScreen::Instance(), style != nullptr ? style->IntValue() : -1);
}

void VexilAppController::ShowGameUI()
{
    // Before the splash, because the indicator keeps a plain pointer to the splash as its parent.
    HideActivityIndicator();
    HideSplashScreen();
    if (m_VexilView != nullptr)
        m_VexilView->RecreateGLESSurface();
    if (m_Window != nullptr && m_RootView != nullptr) {
        m_Window->AddSubview(m_RootView);
        // Hiding the splash leaves the window without a root controller, so the game's own is set
        // here.
        m_Window->SetRootViewController(m_RootController);
        // The root view was added last, so it is in front.
    }
    appReady = true;
    // The first frame fills the buffers; presenting it would show a frame the splash screen still covered.
    suppressPresent = true;
    // A paused player skips this frame, but the flag below is cleared either way, so that the
    // repaint can present.
    if (!VexilIsPlayerPaused())
        RenderOneFrame();
    suppressPresent = false;
    Repaint();
    iOS::View::SetAnimationsEnabled(true);
}

// Cheap when nothing has changed: both branches return early if the right controller is already in
// place.
void VexilAppController::CheckOrientationRequest()
{
    if (IsAutorotating()) {
        // Slot 0 holds the autorotating controller, so when it is already the root there is
        // nothing to switch.
        if (m_RootController != nullptr && m_RootController == m_ViewControllerForOrientation[0].get())
            return;
        TransitionToViewController(CreateRootViewController());
        ::AttemptRotationToDeviceOrientation();
        return;
    }
    OrientVexil(GetRequestedOrientation());
}

void VexilAppController::OrientInterface(int64_t orientation)
{
    // The same orientation is not enough to stop here. If the autorotating controller stands at 1
    // and the engine now asks for a fixed 1, the portrait-only controller still has to replace it,
    // or the interface would go on turning.
    if (orientation == m_CurOrientation && m_RootController != m_ViewControllerForOrientation[0].get())
        return;
    if (appReady)
        VexilFinishRendering();
    KeyboardDelegate::StartReorientation();
    iOS::Transaction::Begin();
    // Read before the next call, which overwrites m_CurOrientation with the new value.
    const int64_t old = m_CurOrientation;
    InterfaceWillChangeOrientationTo(orientation);
    // Placed between the two notifications, so the view hears of the change before the controllers
    // are swapped and of its end once the layout has run.
    TransitionToViewController(CreateRootViewControllerForOrientation(orientation));
    InterfaceDidChangeOrientationFrom(old);
    if (iOS::Application* app = iOS::Application::Shared())
        app->SetStatusBarOrientation(orientation);
    iOS::Transaction::Commit();
    // Closes what StartReorientation opened; the only early return is above that call, so the two
    // stay paired.
    KeyboardDelegate::FinishReorientation();
}

void VexilAppController::OrientVexil(int32_t screenOrientation)
{
    OrientInterface(InterfaceOrientationFromScreenOrientation(screenOrientation));
}

namespace {
// The player's clean-up ends what the launch began.
void EndOrientationNotifications()
{
    iOS::Device& device = iOS::Device::Current();
    // Ending is attempted only while notifications are running, so a clean-up without a matching
    // begin does nothing.
    if (device.IsGeneratingDeviceOrientationNotifications())
        device.EndGeneratingDeviceOrientationNotifications();
}
}  // namespace

void InstallViewHandlingHooks()
{
    SetPlatformOrientationHooks({.attemptRotationToDeviceOrientation = AttemptRotationToDeviceOrientation,
                                 .endOrientationNotifications = &EndOrientationNotifications});
}
