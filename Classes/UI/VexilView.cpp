/*
 * Turns view events into engine calls: layout and rotation become a pixel size, a content
 * orientation and, when needed, a new main display surface, while touches are wrapped and
 * forwarded. A size change seen during layout sets a flag; the surface is rebuilt later, when the
 * rotation ends or when a caller asks whether a rebuild is needed, and the rebuild clears the
 * flag. The layer kind is shared static state read by the view constructor, so InitializeForAPI
 * has to run before a view is made. Touch wrappers live in a static map from a finger's start
 * until its end or cancellation has been delivered.
 */
#include "Classes/UI/VexilView.h"

#include "Classes/UI/Internal/OrientationSupport.h"
#include "Classes/VexilAppController.h"
#include "Classes/Vexil/DisplayManager.h"
#include "Classes/Vexil/DisplaySurfaceGLES.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/Touch.h"
#include "Runtime/Platform/iOS/EntryPointForwards.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"
#include "Runtime/Platform/iOS/EntryPoints.h"
#include "Runtime/Platform/iOS/PlatformMainViewHooks.h"
#include "Runtime/Platform/iOS/SurfaceBridges.h"

#include <map>
#include <memory>
#include <vector>

namespace {

iOS::LayerKind s_LayerKind = iOS::LayerKind::Plain;

// The engine keeps touch objects by identity from a finger's start to its end, so each platform touch gets one
// wrapper for its whole life.
class ShellTouch : public PlatformTouch {
public:
    explicit ShellTouch(std::shared_ptr<iOS::Touch> touch) : m_Touch(std::move(touch)) {}
    // TouchView and iOS::View are unrelated bases that meet in classes such as VexilView, so this
    // has to be a dynamic_cast across the hierarchy. A touch on a view that is not a TouchView
    // answers null.
    TouchView* GetView() const override { return dynamic_cast<TouchView*>(m_Touch->GetView()); }
    // The cast carries the number over unchanged, so the two phase enums have to keep the same
    // order.
    TouchPhase GetPhase() const override { return static_cast<TouchPhase>(m_Touch->Phase()); }
    double GetTimestamp() const override { return m_Touch->Timestamp(); }
    SInt32 GetTapCount() const override { return m_Touch->TapCount(); }
    TouchPoint GetLocationInView(const TouchView& view) const override
    {
        // The reverse cross-cast of GetView: the engine hands back a TouchView, and the platform
        // needs its iOS::View side to compute coordinates.
        const iOS::Point point = m_Touch->LocationInView(dynamic_cast<const iOS::View*>(&view));
        return TouchPoint{point.x, point.y};
    }
    TouchPoint GetPreviousLocationInView(const TouchView& view) const override
    {
        const iOS::Point point = m_Touch->PreviousLocationInView(dynamic_cast<const iOS::View*>(&view));
        return TouchPoint{point.x, point.y};
    }

private:
    std::shared_ptr<iOS::Touch> m_Touch;
};

// Keyed by the platform touch's address. The wrapper holds a shared_ptr to that touch, so the
// address can't be reused by another touch while its entry exists.
std::map<const iOS::Touch*, std::shared_ptr<ShellTouch>> s_Wrappers;

PlatformTouchRef Wrap(const std::shared_ptr<iOS::Touch>& touch)
{
    // For a touch not seen before, operator[] inserts an empty pointer, and the reference lets the
    // next lines fill that same entry. Later calls find it filled and return the same wrapper.
    std::shared_ptr<ShellTouch>& wrapper = s_Wrappers[touch.get()];
    if (wrapper == nullptr)
        wrapper = std::make_shared<ShellTouch>(touch);
    return wrapper;
}

std::vector<PlatformTouchRef> WrapAll(const iOS::TouchSet& touches)
{
    std::vector<PlatformTouchRef> wrapped;
    wrapped.reserve(touches.size());
    for (const auto& touch : touches)
        wrapped.push_back(Wrap(touch));
    return wrapped;
}

// A finished touch never comes back: its wrapper lives on only where the engine holds it.
void ForgetFinished(const iOS::TouchSet& touches)
{
    // Touches in other phases keep their entry, so their next event still yields the identical
    // wrapper.
    for (const auto& touch : touches)
        if (touch->Phase() == iOS::TouchPhase::Ended || touch->Phase() == iOS::TouchPhase::Cancelled)
            s_Wrappers.erase(touch.get());
}

DisplayConnection* MainDisplay()
{
    VexilAppController* controller = GetAppController();
    return controller != nullptr ? controller->MainDisplay() : nullptr;
}

}  // namespace

// Affects just the views built afterwards, since the constructor passes the kind on once and an
// existing view keeps its layer.
void VexilRenderingView::InitializeForAPI(int32_t api)
{
    // Metal has no layer here; it is never selected.
    s_LayerKind = api == apiOpenGLES2 || api == apiOpenGLES3 ? iOS::LayerKind::GLES : iOS::LayerKind::Plain;
}

iOS::LayerKind VexilRenderingView::LayerClass() { return s_LayerKind; }

VexilRenderingView::VexilRenderingView(const iOS::Rect& frame) : iOS::View(frame, s_LayerKind) {}

// The view comes from a plain new and is returned as a raw pointer. Without a main screen it gets
// an empty frame and scale 1.
VexilView* VexilView::InitFromMainScreen()
{
    iOS::Screen* screen = iOS::Screen::Main();
    const iOS::Rect frame = screen != nullptr ? screen->Bounds() : iOS::Rect();
    // The scale passes through float, so a fractional native scale is rounded to float precision
    // before it is widened to double again.
    const double scale = screen != nullptr ? static_cast<float>(screen->NativeScale()) : 1.0;
    return new VexilView(frame, scale);
}

VexilView::VexilView(const iOS::Rect& frame, double scale) : VexilRenderingView(frame) { InitImpl(frame, scale); }

VexilView::~VexilView() = default;

void VexilView::InitImpl(const iOS::Rect& frame, double scale)
{
    SetMultipleTouchEnabled(true);
    SetExclusiveTouch(true);
    // The scale must be set before the size is reported, because OnUpdateSurfaceSize multiplies by
    // ContentScaleFactor().
    SetContentScaleFactor(scale);
    // This also records the size in m_SurfaceSize, so a first layout at the same size does not ask
    // for a rebuild.
    OnUpdateSurfaceSize(frame.size);
}

void VexilView::OnUpdateSurfaceSize(iOS::Size size)
{
    m_SurfaceSize = size;
    const double w = ContentScaleFactor() * size.width;
    const double h = ContentScaleFactor() * size.height;
    m_CurOrientation =
        UpdateSurfaceSizeAndOrientation(static_cast<UInt32>(w), static_cast<UInt32>(h), ContentOrientation());
}

void VexilView::LayoutSubviews()
{
    const iOS::Size size = Bounds().size;
    // Compare before OnUpdateSurfaceSize, which overwrites m_SurfaceSize; afterwards the sizes
    // would always match. The flag is set here and never cleared, so a second layout at the new
    // size does not lose the request.
    if (size.width != m_SurfaceSize.width || size.height != m_SurfaceSize.height)
        m_RecreateView = true;
    OnUpdateSurfaceSize(size);
    iOS::View::LayoutSubviews();
}

void VexilView::WillRotateToOrientation(int64_t toOrientation, int64_t fromOrientation)
{
    // With no previous orientation there is no angle to turn by, so the target is taken directly.
    if (fromOrientation == 0) {
        m_CurOrientation = ScreenOrientationFromInterfaceOrientation(static_cast<uint64_t>(toOrientation));
        return;
    }
    // The content turns by the interface's angle, so a content orientation the engine corrected for the
    // view's aspect stays consistent.
    const iOS::AffineTransform transform =
        TransformBetweenOrientations(ScreenOrientationFromInterfaceOrientation(static_cast<uint64_t>(fromOrientation)),
                                     ScreenOrientationFromInterfaceOrientation(static_cast<uint64_t>(toOrientation)));
    m_CurOrientation = OrientationAfterTransform(m_CurOrientation, &transform);
}

// Relies on a layout at the new size having run first, since that is what sets the flag. A turn
// that leaves the size unchanged returns early and keeps the surface.
void VexilView::DidRotate()
{
    if (!m_RecreateView)
        return;
    RecreateGLESSurface();
    // The rebuild draws its own frame with presenting suppressed; this second one is drawn with
    // suppression lifted.
    if (appReady && !VexilIsPlayerPaused())
        RenderOneFrame();
}

void VexilView::RecreateGLESSurfaceIfNeeded()
{
    int w = 0, h = 0;
    GetRequestedRenderingSize(&w, &h);
    const int32_t samples = VexilGetAntiAliasingSamples(0);
    const bool linear = VexilIsLinearColorSpace();
    DisplayConnection* display = MainDisplay();
    VexilDisplaySurfaceBase* surface = display != nullptr ? display->Surface() : nullptr;
    // Keeps the surface when nothing it was built from has changed. The sample count is compared
    // only where MSAA is supported; elsewhere a difference in it does not cause a rebuild. The
    // surface stores its switches as numbers, hence the tests against 0 before comparing with
    // bools.
    if (surface != nullptr && !m_RecreateView && surface->targetW == static_cast<uint32_t>(w) &&
        surface->targetH == static_cast<uint32_t>(h) &&
        (surface->disableDepthAndStencil != 0) == VexilDepthAndStencilDisabled() &&
        (!supportsMSAA || surface->msaaSamples == samples) && (surface->srgb != 0) == linear)
        return;
    RecreateGLESSurface();
}

void VexilView::RecreateGLESSurface()
{
    DisplayConnection* display = MainDisplay();
    if (renderingReady && display != nullptr) {
        RenderingSurfaceParams params{};
        params.msaaSampleCount = VexilGetAntiAliasingSamples(0);
        int w = 0, h = 0;
        GetRequestedRenderingSize(&w, &h);
        params.renderW = w;
        params.renderH = h;
        params.srgb = VexilIsLinearColorSpace() ? 1 : 0;
        params.disableDepthAndStencil = VexilDepthAndStencilDisabled() ? 1 : 0;
        params.useCVTextureCache = 0;
        // The controller needs no null check here: a non-null display can only have come from it
        // through MainDisplay().
        RenderPluginDelegate* delegate = GetAppController()->RenderDelegate();
        // The delegate receives a pointer to the parameters, so what it changes here is what the
        // surface is built with.
        if (delegate != nullptr)
            delegate->OnBeforeMainDisplaySurfaceRecreate(&params);
        display->RecreateSurface(params);
        // The surface is fetched after the rebuild so that the engine is given the new colour and
        // depth buffers, not those of the surface just replaced.
        if (VexilDisplaySurfaceBase* surface = display->Surface())
            SetMainBackBufferAndScreenSize(surface->renderColorBuffer, surface->renderDepthBuffer);
        if (delegate != nullptr)
            delegate->OnAfterMainDisplaySurfaceRecreate();
        // The new buffers are refilled without being presented.
        if (appReady) {
            suppressPresent = true;
            if (!VexilIsPlayerPaused())
                RenderOneFrame();
            suppressPresent = false;
        }
    }
    m_RecreateView = false;
}

void VexilView::TouchesBegan(const iOS::TouchSet& touches, const iOS::TouchEvent& event)
{
    VexilTouchesBegan(WrapAll(touches), WrapAll(event.AllTouches()));
}

void VexilView::TouchesEnded(const iOS::TouchSet& touches, const iOS::TouchEvent& event)
{
    // Both lists go through the same map, so a touch present in both is the same object in each.
    // The wrappers are dropped after the call, since dropping them earlier would show the engine a
    // new object for a finger it already tracks.
    VexilTouchesEnded(WrapAll(touches), WrapAll(event.AllTouches()));
    ForgetFinished(touches);
}

void VexilView::TouchesCancelled(const iOS::TouchSet& touches, const iOS::TouchEvent& event)
{
    VexilTouchesCancelled(WrapAll(touches), WrapAll(event.AllTouches()));
    ForgetFinished(touches);
}

void VexilView::TouchesMoved(const iOS::TouchSet& touches, const iOS::TouchEvent& event)
{
    VexilTouchesMoved(WrapAll(touches), WrapAll(event.AllTouches()));
}

Vector2f TouchBoundsSize(const iOS::View& view)
{
    const iOS::Size size = view.Bounds().size;
    return Vector2f(static_cast<float>(size.width), static_cast<float>(size.height));
}

Vector2f VexilView::GetBoundsSize() const { return TouchBoundsSize(*this); }

void InstallVexilViewHooks()
{
    // The view is looked up at each call instead of being captured, so the hook can be installed
    // before the view exists and follows a later replacement.
    SetPlatformMainViewHooks({.getMainView = []() -> TouchView* { return GetVexilView(); }});
}
