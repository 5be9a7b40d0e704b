/*
 * Passes interface rotations and appearance changes on to the application controller and to
 * notification listeners. The platform's rotation calls land in final methods that look up a
 * function in the class's method table and run it; the base functions installed there switch view
 * animations, inform the controller and then call the platform's own implementation. Status bar
 * answers come from the Info dictionary, read once and kept until reset.
 */
#include "Classes/UI/VexilViewControllerBase.h"

#include "Classes/UI/Internal/OrientationSupport.h"
#include "Classes/VexilAppController.h"
#include "Platform/iOS/AssertionHandler.h"
#include "Platform/iOS/Bundle.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/View.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"
#include "Runtime/Platform/iOS/SurfaceBridges.h"

#include <optional>
#include <string>

namespace {

// One table shared by the controllers that don't override RotationMethods().
RotationMethodTable s_BaseRotationMethods;

struct StatusBarSettings {
    bool hidden;
    int style;
};
// Empty means not read yet; the first question about the status bar fills it.
std::optional<StatusBarSettings> s_StatusBar;

const StatusBarSettings& GetStatusBarSettings()
{
    if (!s_StatusBar) {
        const iOS::Bundle& bundle = iOS::Bundle::Main();
        const iOS::InfoValue* hidden = bundle.ObjectForInfoDictionaryKey("UIStatusBarHidden");
        const iOS::InfoValue* style = bundle.ObjectForInfoDictionaryKey("UIStatusBarStyle");
        // Either black style counts as light and gives style 1. A missing entry, a value that is
        // not a string or any other name gives 0.
        const bool light =
            style != nullptr && style->kind == iOS::InfoValue::Kind::String &&
            (style->string == "UIStatusBarStyleBlackOpaque" || style->string == "UIStatusBarStyleBlackTranslucent");
        // Without a hidden entry the status bar is hidden.
        s_StatusBar = StatusBarSettings{hidden != nullptr ? hidden->BoolValue() : true, light ? 1 : 0};
    }
    return *s_StatusBar;
}

void WillRotateToInterfaceOrientation(iOS::ViewController& self, int64_t to, double duration)
{
    // Animations follow the autorotation setting during the turn and are switched back on in
    // DidRotateFromInterfaceOrientation.
    iOS::View::SetAnimationsEnabled(VexilUseOSAutorotation());
    if (VexilAppController* controller = GetAppController())
        controller->InterfaceWillChangeOrientationTo(to);
    PostViewControllerNotification("kVexilInterfaceWillChangeOrientation");
    // The qualified call skips virtual dispatch. A plain call would reach
    // VexilViewControllerBase's override, which finds this function in the table and would recurse
    // without end.
    self.iOS::ViewController::WillRotateToInterfaceOrientation(to, duration);
}

void DidRotateFromInterfaceOrientation(iOS::ViewController& self, int64_t from)
{
    // Layout runs first so that the view has taken its new size by the time the controller and the
    // listeners hear that the turn is over.
    if (iOS::View* view = self.GetView())
        view->LayoutSubviews();
    if (VexilAppController* controller = GetAppController())
        controller->InterfaceDidChangeOrientationFrom(from);
    PostViewControllerNotification("kVexilInterfaceDidChangeOrientation");
    iOS::View::SetAnimationsEnabled(true);
    self.iOS::ViewController::DidRotateFromInterfaceOrientation(from);
}

// Posts neither orientation notification.
void ViewWillTransitionToSize(iOS::ViewController& self, iOS::Size size, iOS::TransitionCoordinator* coordinator)
{
    // Read before the transition starts; the completion below reports it as the orientation that
    // was left.
    const int32_t current = ScreenOrientationFromInterfaceOrientation(self.InterfaceOrientation());
    const iOS::AffineTransform transform =
        coordinator != nullptr ? coordinator->TargetTransform() : iOS::AffineTransform{0, 0, 0, 0, 0, 0};
    // The platform gives a transform here, not a target orientation, so the target is worked out
    // by applying that transform to the current one.
    const int32_t target = OrientationAfterTransform(current, &transform);
    iOS::View::SetAnimationsEnabled(VexilUseOSAutorotation());
    if (VexilAppController* controller = GetAppController())
        controller->InterfaceWillChangeOrientationTo(InterfaceOrientationFromScreenOrientation(target));
    if (coordinator != nullptr) {
        iOS::ViewController* held = &self;
        // Nothing is animated alongside; the second function does the work that follows the turn,
        // in the same order as DidRotateFromInterfaceOrientation. It captures the old orientation
        // by value, because the interface may already report the new one when it runs. The
        // controller is held by raw pointer and has to outlive the transition.
        coordinator->AnimateAlongsideTransition(
            [] {},
            [held, current] {
                if (iOS::View* view = held->GetView())
                    view->LayoutSubviews();
                if (VexilAppController* controller = GetAppController())
                    controller->InterfaceDidChangeOrientationFrom(InterfaceOrientationFromScreenOrientation(current));
                iOS::View::SetAnimationsEnabled(true);
            });
    }
    self.iOS::ViewController::ViewWillTransitionToSize(size, coordinator);
}

}  // namespace

VexilViewControllerBase::VexilViewControllerBase() { InstallBaseRotationMethods(s_BaseRotationMethods); }

RotationMethodTable& VexilViewControllerBase::RotationMethods() { return s_BaseRotationMethods; }

bool VexilViewControllerBase::PrefersStatusBarHidden() { return GetStatusBarSettings().hidden; }

int VexilViewControllerBase::PreferredStatusBarStyle() { return GetStatusBarSettings().style; }

void VexilViewControllerBase::ViewWillAppear(bool animated)
{
    // The platform's own handling comes first in all four appearance methods, so listeners are
    // told after it has run.
    iOS::ViewController::ViewWillAppear(animated);
    PostViewControllerNotification("kVexilViewWillAppear");
}

void VexilViewControllerBase::ViewDidAppear(bool animated)
{
    iOS::ViewController::ViewDidAppear(animated);
    PostViewControllerNotification("kVexilViewDidAppear");
}

void VexilViewControllerBase::ViewWillDisappear(bool animated)
{
    iOS::ViewController::ViewWillDisappear(animated);
    PostViewControllerNotification("kVexilViewWillDisappear");
}

void VexilViewControllerBase::ViewDidDisappear(bool animated)
{
    iOS::ViewController::ViewDidDisappear(animated);
    PostViewControllerNotification("kVexilViewDidDisappear");
}

void VexilViewControllerBase::WillRotateToInterfaceOrientation(int64_t toOrientation, double duration)
{
    // The virtual RotationMethods() picks the table, so a subclass changes its behaviour by
    // answering another table, not by overriding this final method. If no method is found nothing
    // runs, not even the platform's implementation.
    if (WillRotateMethod method = RotationMethods().FindWillRotate())
        method(*this, toOrientation, duration);
}

void VexilViewControllerBase::DidRotateFromInterfaceOrientation(int64_t fromOrientation)
{
    if (DidRotateMethod method = RotationMethods().FindDidRotate())
        method(*this, fromOrientation);
}

void VexilViewControllerBase::ViewWillTransitionToSize(iOS::Size size, iOS::TransitionCoordinator* coordinator)
{
    if (WillTransitionMethod method = RotationMethods().FindWillTransition())
        method(*this, size, coordinator);
}

unsigned VexilDefaultViewController::SupportedInterfaceOrientations()
{
    if (!IsAutorotating())
        iOS::RaiseAssertion("VexilDefaultViewController should be used only if vexil is set to autorotate");
    // Bit n stands for orientation n, the same layout the single-orientation controllers return as
    // constants. With 1 and 3 enabled the mask is 2 | 8 = 10; with all four it is 30, and with
    // none it is 0.
    unsigned mask = 0;
    for (int32_t orientation = 1; orientation <= 4; ++orientation)
        if (IsOrientationEnabled(orientation))
            mask |= 1u << orientation;
    return mask;
}

void PostViewControllerNotification(const char* name)
{
    // The object is the root view controller at the time of posting, which need not be the
    // controller that triggered the notification.
    iOS::NotificationCenter::Default().Post(name, GetRootViewController());
}

void InstallBaseRotationMethods(RotationMethodTable& table)
{
    // The three functions are private to this translation unit, so this is how another controller
    // class gets them into its own table.
    InstallRotationMethods(table, WillRotateToInterfaceOrientation, DidRotateFromInterfaceOrientation,
                           ViewWillTransitionToSize);
}

void AttemptRotationToDeviceOrientation() { iOS::ViewController::AttemptRotationToDeviceOrientation(); }

void ResetStatusBarSettings() { s_StatusBar.reset(); }
