#pragma once
// Views, their layers and windows. A view has a frame in its superview, bounds, a content scale and subviews;
// it receives the touches that start on it. Views do not own each other: whoever made a view destroys it, and a
// destroyed view leaves its superview and its subviews' superview pointers.
#include "Platform/iOS/AffineTransform.h"
#include "Platform/iOS/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace iOS {

class Screen;
class Touch;
class TouchEvent;
class View;
class ViewController;
class Window;
using TouchSet = std::vector<std::shared_ptr<Touch>>;

enum class LayerKind {
    Plain,
    GLES,  // its drawable can back a renderbuffer (GLESContext::RenderbufferStorageFromDrawable)
};

class Layer {
public:
    Layer(View& view, LayerKind kind) : m_View(view), m_Kind(kind) {}
    View& GetView() const { return m_View; }
    LayerKind Kind() const { return m_Kind; }
    Rect Bounds() const;
    // The drawable: the view's bounds times its content scale, in whole pixels.
    int DrawableWidth() const;
    int DrawableHeight() const;
    void SetOpaque(bool opaque) { m_Opaque = opaque; }
    bool IsOpaque() const { return m_Opaque; }

private:
    View& m_View;
    LayerKind m_Kind;
    bool m_Opaque = false;
};

class View {
public:
    explicit View(const Rect& frame = Rect(), LayerKind layerKind = LayerKind::Plain);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    Rect Frame() const { return m_Frame; }
    void SetFrame(const Rect& frame);  // bounds take the new size; a change of size asks for a layout
    Rect Bounds() const { return m_Bounds; }
    void SetBounds(const Rect& bounds);
    double ContentScaleFactor() const { return m_ContentScale; }
    void SetContentScaleFactor(double scale);

    bool IsHidden() const { return m_Hidden; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    bool IsMultipleTouchEnabled() const { return m_MultipleTouch; }
    void SetMultipleTouchEnabled(bool enabled) { m_MultipleTouch = enabled; }
    bool IsExclusiveTouch() const { return m_ExclusiveTouch; }
    void SetExclusiveTouch(bool exclusive) { m_ExclusiveTouch = exclusive; }
    bool IsUserInteractionEnabled() const { return m_UserInteraction; }
    void SetUserInteractionEnabled(bool enabled) { m_UserInteraction = enabled; }

    // Kept for whoever reads them; nothing here draws, so neither moves the view.
    AffineTransform Transform() const { return m_Transform; }
    void SetTransform(const AffineTransform& transform) { m_Transform = transform; }
    unsigned AutoresizingMask() const { return m_AutoresizingMask; }  // 18: flexible width and height
    void SetAutoresizingMask(unsigned mask) { m_AutoresizingMask = mask; }
    bool AutoresizesSubviews() const { return m_AutoresizesSubviews; }
    void SetAutoresizesSubviews(bool resizes) { m_AutoresizesSubviews = resizes; }
    // The process-wide switch of view animations (on at start).
    static void SetAnimationsEnabled(bool enabled);
    static bool AreAnimationsEnabled();

    void AddSubview(View* view);  // moves it from its old superview; a view can't contain itself or an ancestor
    void RemoveFromSuperview();
    const std::vector<View*>& Subviews() const { return m_Subviews; }
    View* Superview() const { return m_Superview; }
    virtual Window* GetWindow();  // the window at the root of the hierarchy, or null

    Layer& GetLayer() { return m_Layer; }

    // Converts between this view's coordinates and its window's (points).
    Point ConvertToWindow(Point point) const;
    Point ConvertFromWindow(Point point) const;
    bool PointInside(Point point) const;  // point in this view's coordinates
    // The deepest visible, interaction-enabled view under the point (in this view's coordinates), or null.
    View* HitTest(Point point);

    void SetNeedsLayout() { m_NeedsLayout = true; }
    bool NeedsLayout() const { return m_NeedsLayout; }
    // Lays out this view when asked to, then its subviews.
    void LayoutIfNeeded();
    virtual void LayoutSubviews() {}

    virtual void TouchesBegan(const TouchSet& touches, const TouchEvent& event) {}
    virtual void TouchesMoved(const TouchSet& touches, const TouchEvent& event) {}
    virtual void TouchesEnded(const TouchSet& touches, const TouchEvent& event) {}
    virtual void TouchesCancelled(const TouchSet& touches, const TouchEvent& event) {}

private:
    Rect m_Frame;
    Rect m_Bounds;
    double m_ContentScale = 1;
    View* m_Superview = nullptr;
    std::vector<View*> m_Subviews;
    Layer m_Layer;
    AffineTransform m_Transform;
    unsigned m_AutoresizingMask = 0;
    bool m_AutoresizesSubviews = true;
    bool m_Hidden = false;
    bool m_MultipleTouch = false;
    bool m_ExclusiveTouch = false;
    bool m_UserInteraction = true;
    bool m_NeedsLayout = true;
};

// A window: the root view on one screen. The key window receives the touches and keys of its screen.
class Window : public View {
public:
    explicit Window(const Rect& frame = Rect());
    ~Window() override;

    Window* GetWindow() override { return this; }
    Screen* GetScreen() const { return m_Screen; }
    void SetScreen(Screen* screen) { m_Screen = screen; }  // null: off every screen
    void MakeKeyAndVisible();
    bool IsKeyWindow() const;

    static Window* KeyWindow();
    static const std::vector<Window*>& Windows();
    static void LayoutAll();  // the run loop's layout step: every window lays out what asked for it

    // The root view controller and the interface orientation it gives the window (ViewController.h).
    void SetRootViewController(ViewController* controller);
    ViewController* RootViewController() const { return m_RootController; }
    int64_t InterfaceOrientation() const;

private:
    friend class ViewController;
    friend bool RotateDevice(int64_t deviceOrientation);
    Screen* m_Screen;
    ViewController* m_RootController = nullptr;
    int64_t m_InterfaceOrientation = 0;  // 0: not yet known (see InterfaceOrientation)
};

}  // namespace iOS
