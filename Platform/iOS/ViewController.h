#pragma once
// View controllers: a controller manages one view, says which interface orientations it allows and hears
// the interface rotate. The root controller of a window decides the window's interface orientation.
//
// Rotation, as the platform does it when the device turns (RotateDevice) or when asked to re-evaluate
// (AttemptRotationToDeviceOrientation): when the root controller autorotates and allows the device's
// orientation, it hears WillRotateToInterfaceOrientation, then ViewWillTransitionToSize with a coordinator;
// the screen, the window and the root view take the new size (width and height swap between portrait and
// landscape); the coordinator's blocks run; then DidRotateFromInterfaceOrientation. Each of the three does
// nothing unless a subclass overrides it, so a subclass chooses the style of the system it behaves as.
#include "Platform/iOS/AffineTransform.h"
#include "Platform/iOS/Geometry.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace iOS {

class View;
class Window;

// Interface orientations: 1 portrait, 2 portrait upside down, 3 landscape right, 4 landscape left. A mask has
// bit 1 << orientation for each allowed one (2, 4, 8, 16; 30 all four).
constexpr unsigned kInterfaceOrientationMaskAll = 30;

class TransitionCoordinator {
public:
    explicit TransitionCoordinator(const AffineTransform& targetTransform) : m_Target(targetTransform) {}
    // The rotation from the present interface orientation to the new one.
    AffineTransform TargetTransform() const { return m_Target; }
    // The animation runs with the change, the completion after it (both when the coordinator completes).
    void AnimateAlongsideTransition(std::function<void()> animation, std::function<void()> completion);
    void Complete();

private:
    AffineTransform m_Target;
    std::vector<std::function<void()>> m_Animations;
    std::vector<std::function<void()>> m_Completions;
};

class ViewController {
public:
    ViewController() = default;
    virtual ~ViewController();  // stops being any window's root controller
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // Not owned. Setting a view while this is a window's root controller gives it the window's bounds.
    View* GetView() const { return m_View; }
    void SetView(View* view);
    // The orientation of the window this is root of; the last one it had otherwise (1 at first).
    int64_t InterfaceOrientation() const { return m_Orientation; }
    void SetWantsFullScreenLayout(bool wants) { m_WantsFullScreenLayout = wants; }
    bool WantsFullScreenLayout() const { return m_WantsFullScreenLayout; }

    virtual unsigned SupportedInterfaceOrientations() { return kInterfaceOrientationMaskAll; }
    virtual bool ShouldAutorotate() { return true; }
    virtual bool PrefersStatusBarHidden() { return false; }
    virtual int PreferredStatusBarStyle() { return 0; }

    virtual void WillRotateToInterfaceOrientation(int64_t toOrientation, double duration) {}
    virtual void DidRotateFromInterfaceOrientation(int64_t fromOrientation) {}
    // Coordinator may be null only when called from outside the rotation path.
    virtual void ViewWillTransitionToSize(Size size, TransitionCoordinator* coordinator) {}

    virtual void ViewWillAppear(bool animated) {}
    virtual void ViewDidAppear(bool animated) {}
    virtual void ViewWillDisappear(bool animated) {}
    virtual void ViewDidDisappear(bool animated) {}

    // The key window's root controller turns to the device's orientation when it may (see above).
    static void AttemptRotationToDeviceOrientation();

private:
    friend class Window;
    friend bool RotateDevice(int64_t deviceOrientation);
    View* m_View = nullptr;
    int64_t m_Orientation = 1;
    bool m_WantsFullScreenLayout = false;
};

// Window::SetRootViewController: a new root keeps the window's interface orientation when it allows it,
// else takes the first it allows of portrait, landscape right, landscape left, upside down (the window and
// the screen resized to match, no rotation methods called); its view gets the window's bounds and becomes the
// window's subview. The window's first interface orientation is landscape right when its screen is wider than
// high, else portrait.

// Tests: the device turns to the orientation (1 to 4), then the key window's root rotates as the platform
// would. Answers whether the interface rotated.
bool RotateDevice(int64_t deviceOrientation);

}  // namespace iOS
