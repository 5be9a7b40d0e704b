/*
 * Moves a window's interface between the four orientations. RotateDevice asks the key window's
 * root controller for permission, announces the change, resizes through ResizeFor and then reports
 * the end. SetRootViewController instead picks an orientation the new root allows and resizes
 * without announcing anything. Both write the result to the window and to the controller before
 * they resize.
 */
#include "Platform/iOS/ViewController.h"

#include "Platform/iOS/Device.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/View.h"

#include <cmath>

namespace iOS {

namespace {

bool IsLandscape(int64_t orientation) { return orientation == 3 || orientation == 4; }

bool Allows(unsigned mask, int64_t orientation)
{
    // The range test comes first, so a value outside 1 to 4 never reaches the shift. With mask 6,
    // orientation 2 gives 6 & 4 and passes, while orientation 3 gives 6 & 8 = 0 and is refused.
    return orientation >= 1 && orientation <= 4 && (mask & (1u << orientation)) != 0;
}

// Quarter turns of each orientation from portrait, counter-clockwise as the transforms count.
double AngleOf(int64_t orientation)
{
    switch (orientation) {
    case 2:
        return M_PI;
    case 3:
        return M_PI / 2;
    case 4:
        return -M_PI / 2;
    default:
        return 0;
    }
}

// The screen, the window and the root view take the size of the new orientation.
void ResizeFor(Window& window, int64_t from, int64_t to)
{
    // Only a change between portrait and landscape swaps the sides: 568 x 320 becomes 320 x 568 at
    // the same origin, while 1 to 2 or 3 to 4 keeps the size.
    if (IsLandscape(from) != IsLandscape(to)) {
        Screen* screen = window.GetScreen();
        if (screen != nullptr)
            screen->SwapAxes();
        Rect frame = window.Frame();
        window.SetFrame(MakeRect(frame.origin.x, frame.origin.y, frame.size.height, frame.size.width));
    }
    // This follows the window's resize because the view copies the window's new bounds.
    ViewController* root = window.RootViewController();
    if (root != nullptr && root->GetView() != nullptr)
        root->GetView()->SetFrame(window.Bounds());
}

}  // namespace

void TransitionCoordinator::AnimateAlongsideTransition(std::function<void()> animation,
                                                       std::function<void()> completion)
{
    if (animation)
        m_Animations.push_back(std::move(animation));
    if (completion)
        m_Completions.push_back(std::move(completion));
}

void TransitionCoordinator::Complete()
{
    // The lists move to locals first, so a block that registers another one while running does not
    // change the vector being walked. The new block waits for another Complete.
    std::vector<std::function<void()>> animations = std::move(m_Animations);
    std::vector<std::function<void()>> completions = std::move(m_Completions);
    m_Animations.clear();
    m_Completions.clear();
    for (auto& animation : animations)
        animation();
    for (auto& completion : completions)
        completion();
}

ViewController::~ViewController()
{
    for (Window* window : Window::Windows())
        if (window->m_RootController == this)
            window->m_RootController = nullptr;
}

void ViewController::SetView(View* view)
{
    m_View = view;
    if (view == nullptr)
        return;
    for (Window* window : Window::Windows()) {
        if (window->m_RootController != this)
            continue;
        view->SetFrame(window->Bounds());
        if (view->Superview() != window)
            window->AddSubview(view);
    }
}

int64_t Window::InterfaceOrientation() const
{
    // Zero means that no orientation has been stored yet, so it is derived from the shape on each
    // call. Equal sides count as portrait.
    if (m_InterfaceOrientation != 0)
        return m_InterfaceOrientation;
    Rect bounds = m_Screen != nullptr ? m_Screen->Bounds() : Bounds();
    return bounds.size.width > bounds.size.height ? 3 : 1;
}

void Window::SetRootViewController(ViewController* controller)
{
    m_RootController = controller;
    if (controller == nullptr)
        return;
    // Read before the new value is stored, since ResizeFor needs the old orientation to tell
    // whether the sides swap.
    const int64_t current = InterfaceOrientation();
    int64_t orientation = current;
    const unsigned mask = controller->SupportedInterfaceOrientations();
    if (!Allows(mask, current)) {
        // With mask 16 and a current orientation of 3, candidates 1 and 3 fail and 4 is taken. A
        // mask that allows none of the four leaves the current orientation in place.
        for (int64_t candidate : {1, 3, 4, 2}) {
            if (Allows(mask, candidate)) {
                orientation = candidate;
                break;
            }
        }
    }
    m_InterfaceOrientation = orientation;
    controller->m_Orientation = orientation;
    ResizeFor(*this, current, orientation);
    if (View* view = controller->GetView()) {
        view->SetFrame(Bounds());
        if (view->Superview() != this)
            AddSubview(view);
    }
}

bool RotateDevice(int64_t deviceOrientation)
{
    // Recorded before any refusal, so AttemptRotationToDeviceOrientation can apply it later under
    // another root.
    Device::Current().SetOrientation(deviceOrientation);
    Window* window = Window::KeyWindow();
    if (window == nullptr)
        return false;
    ViewController* root = window->RootViewController();
    if (root == nullptr || !root->ShouldAutorotate())
        return false;
    const int64_t from = window->InterfaceOrientation();
    const int64_t to = deviceOrientation;
    if (to == from || !Allows(root->SupportedInterfaceOrientations(), to))
        return false;

    // Runs before the orientation fields change, so the controller's InterfaceOrientation still
    // answers the old value here.
    root->WillRotateToInterfaceOrientation(to, 0.3);
    Size size = window->Bounds().size;
    if (IsLandscape(from) != IsLandscape(to))
        size = Size{size.height, size.width};
    // From 3 to 1 the angle is 0 - 90 = -90 degrees. The coordinator is a local, so its address is
    // valid only until this function returns.
    TransitionCoordinator coordinator(AffineTransformMakeRotation(AngleOf(to) - AngleOf(from)));
    root->ViewWillTransitionToSize(size, &coordinator);
    window->m_InterfaceOrientation = to;
    root->m_Orientation = to;
    ResizeFor(*window, from, to);
    window->LayoutIfNeeded();
    // The blocks run after the resize and layout, so they see the final sizes.
    coordinator.Complete();
    root->DidRotateFromInterfaceOrientation(from);
    return true;
}

void ViewController::AttemptRotationToDeviceOrientation()
{
    const int64_t device = Device::Current().Orientation();
    if (device >= 1 && device <= 4)
        RotateDevice(device);
}

}  // namespace iOS
