/*
 * Keeps the tree of views, converts points between their coordinates, finds the view under a point
 * and runs layout. Parent and child hold plain pointers to each other, so adding, removing and
 * destroying a view must update both ends. Changes of size only mark a view; the work is done when
 * LayoutAll walks the windows.
 */
#include "Platform/iOS/View.h"

#include "Platform/iOS/GLESContext.h"
#include "Platform/iOS/Internal/TouchTracker.h"
#include "Platform/iOS/Log.h"
#include "Platform/iOS/Screen.h"

#include <algorithm>
#include <cmath>

namespace iOS {

namespace {
std::vector<Window*> g_Windows;
Window* g_KeyWindow = nullptr;
bool g_AnimationsEnabled = true;
}  // namespace

void View::SetAnimationsEnabled(bool enabled) { g_AnimationsEnabled = enabled; }
bool View::AreAnimationsEnabled() { return g_AnimationsEnabled; }

Rect Layer::Bounds() const { return m_View.Bounds(); }

// Rounds to the nearest pixel, halves away from zero: 333.5 points at scale 3 give 1000.5, so
// 1001.
int Layer::DrawableWidth() const { return int(std::lround(m_View.Bounds().size.width * m_View.ContentScaleFactor())); }

int Layer::DrawableHeight() const
{
    return int(std::lround(m_View.Bounds().size.height * m_View.ContentScaleFactor()));
}

View::View(const Rect& frame, LayerKind layerKind)
    : m_Frame(frame), m_Bounds(MakeRect(0, 0, frame.size.width, frame.size.height)), m_Layer(*this, layerKind)
{
}

View::~View()
{
    TouchTracker::ForgetView(this);
    ForgetDrawablesOfLayer(&m_Layer);
    RemoveFromSuperview();
    // The children live on as roots of their own trees; a superview pointer left set would dangle.
    for (View* child : m_Subviews)
        child->m_Superview = nullptr;
}

void View::SetFrame(const Rect& frame)
{
    if (!(frame.size == m_Frame.size))
        m_NeedsLayout = true;
    m_Frame = frame;
    m_Bounds.size = frame.size;
}

void View::SetBounds(const Rect& bounds)
{
    if (!(bounds.size == m_Bounds.size))
        m_NeedsLayout = true;
    m_Bounds = bounds;
    m_Frame.size = bounds.size;
}

void View::SetContentScaleFactor(double scale)
{
    // Zero, negative and NaN scales all fail this test and leave the old scale.
    if (scale > 0)
        m_ContentScale = scale;
}

void View::AddSubview(View* view)
{
    if (view == nullptr || view == this)
        return;
    // A cycle would make the walks up and down the tree endless.
    for (View* ancestor = this; ancestor != nullptr; ancestor = ancestor->m_Superview) {
        if (ancestor == view) {
            LogError("A view can't be added inside itself");
            return;
        }
    }
    // Adding a view to its present superview again moves it to the end, which is on top.
    view->RemoveFromSuperview();
    view->m_Superview = this;
    m_Subviews.push_back(view);
}

void View::RemoveFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    std::erase(m_Superview->m_Subviews, this);
    m_Superview = nullptr;
}

Window* View::GetWindow() { return m_Superview ? m_Superview->GetWindow() : nullptr; }

Point View::ConvertToWindow(Point point) const
{
    // Stops at the root, whose own frame is not added. With frame origin (10, 20) and bounds
    // origin (0, 5), (1, 30) becomes (11, 45).
    for (const View* view = this; view != nullptr && view->m_Superview != nullptr; view = view->m_Superview) {
        point.x += view->m_Frame.origin.x - view->m_Bounds.origin.x;
        point.y += view->m_Frame.origin.y - view->m_Bounds.origin.y;
    }
    return point;
}

Point View::ConvertFromWindow(Point point) const
{
    // The conversion is a pure shift, so converting (0, 0) yields the whole offset to subtract.
    Point origin = ConvertToWindow(Point{0, 0});
    return Point{point.x - origin.x, point.y - origin.y};
}

bool View::PointInside(Point point) const
{
    // The right and bottom edges are outside, so views side by side don't both claim their shared
    // edge.
    return point.x >= m_Bounds.origin.x && point.y >= m_Bounds.origin.y &&
           point.x < m_Bounds.origin.x + m_Bounds.size.width && point.y < m_Bounds.origin.y + m_Bounds.size.height;
}

// A subview is reached only through its parent, so parts outside the parent's bounds get no hits.
View* View::HitTest(Point point)
{
    if (m_Hidden || !m_UserInteraction || !PointInside(point))
        return nullptr;
    // Later subviews are drawn on top, so they are asked first.
    for (auto it = m_Subviews.rbegin(); it != m_Subviews.rend(); ++it) {
        View* child = *it;
        Point inChild{point.x - child->m_Frame.origin.x + child->m_Bounds.origin.x,
                      point.y - child->m_Frame.origin.y + child->m_Bounds.origin.y};
        if (View* hit = child->HitTest(inChild))
            return hit;
    }
    return this;
}

void View::LayoutIfNeeded()
{
    if (m_NeedsLayout) {
        // Cleared first, so a request made during LayoutSubviews survives for the next pass.
        m_NeedsLayout = false;
        LayoutSubviews();
    }
    // A layout may add or remove subviews: walk a copy.
    std::vector<View*> children = m_Subviews;
    for (View* child : children)
        if (std::find(m_Subviews.begin(), m_Subviews.end(), child) != m_Subviews.end())
            child->LayoutIfNeeded();
}

Window::Window(const Rect& frame) : View(frame), m_Screen(Screen::Main()) { g_Windows.push_back(this); }

Window::~Window()
{
    m_RootController = nullptr;
    std::erase(g_Windows, this);
    if (g_KeyWindow == this)
        g_KeyWindow = nullptr;
}

void Window::MakeKeyAndVisible()
{
    SetHidden(false);
    g_KeyWindow = this;
}

bool Window::IsKeyWindow() const { return g_KeyWindow == this; }

Window* Window::KeyWindow() { return g_KeyWindow; }

const std::vector<Window*>& Window::Windows() { return g_Windows; }

void Window::LayoutAll()
{
    // A layout may create or destroy windows, so each copied pointer is looked up in the live list
    // before it is used.
    std::vector<Window*> windows = g_Windows;
    for (Window* window : windows)
        if (std::find(g_Windows.begin(), g_Windows.end(), window) != g_Windows.end())
            window->LayoutIfNeeded();
}

}  // namespace iOS
