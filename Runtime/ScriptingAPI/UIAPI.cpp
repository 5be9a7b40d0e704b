/*
 * Registers the canvas classes with the script runtime and supplies the method bodies that do more
 * than forward to the engine. Members listed in UIInternalCallKeys.h come in through the
 * bound-member macros, and the rest are recorded by name. Vertex uploads pass a count limit before
 * they reach the engine. Screen points become a ray, then a hit on the rectangle's plane, then a
 * local point. The layout flips handle the children first and then rewrite the rectangle itself.
 */
#include "Runtime/ScriptingAPI/UIAPI.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include <cmath>
#include <string>

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(WillRenderCanvases, "VexilEngine", "Canvas/WillRenderCanvases", "VexilEngine",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

TRANSIL_DEFINE_CLASS(Canvas, "VexilEngine", "Canvas", "VexilEngine", Behaviour)
{
    // The static delegate field and its add and remove methods together form the script-side
    // event; the field is private to scripts, which subscribe through the two methods.
    b.Field<&Canvas::willRenderCanvases>("willRenderCanvases", Transil::kFieldPrivate);
    VEXIL_RECORD_BOUND_MEMBERS(Canvas);
    TRANSIL_METHOD(add_willRenderCanvases);
    TRANSIL_METHOD(remove_willRenderCanvases);
    TRANSIL_METHOD(SendWillRenderCanvases);
    TRANSIL_METHOD(ForceUpdateCanvases);
}
VEXIL_DEFINE_BOUND_MEMBERS(Canvas)

Transil::Event<WillRenderCanvases> Canvas::willRenderCanvases;

void Canvas::add_willRenderCanvases(WillRenderCanvases* value) { willRenderCanvases.Add(value); }
void Canvas::remove_willRenderCanvases(WillRenderCanvases* value) { willRenderCanvases.Remove(value); }
// ForceUpdateCanvases comes through here too, so listeners can run more than once in a frame and
// must tolerate it.
void Canvas::SendWillRenderCanvases() { willRenderCanvases.Raise(); }

TRANSIL_DEFINE_CLASS(CanvasGroup, "VexilEngine", "CanvasGroup", "VexilEngine", Behaviour)
{
    VEXIL_RECORD_BOUND_MEMBERS(CanvasGroup);
    TRANSIL_METHOD(IsRaycastLocationValid);
}
VEXIL_DEFINE_BOUND_MEMBERS(CanvasGroup)

TRANSIL_DEFINE_CLASS(CanvasRenderer, "VexilEngine", "CanvasRenderer", "VexilEngine", Component)
{
    VEXIL_RECORD_BOUND_MEMBERS(CanvasRenderer);
    TRANSIL_OVERLOAD(SetVertices, void(CanvasRenderer::*)(Transil::List<UIVertex>*));
    TRANSIL_OVERLOAD(SetVertices, void(CanvasRenderer::*)(Transil::Array<UIVertex>*, int32_t));
}
VEXIL_DEFINE_BOUND_MEMBERS(CanvasRenderer)

namespace {

void WarnTooManyCanvasVertices(CanvasRenderer* renderer)
{
    const std::string text = "Number of vertices set exceeds " + std::to_string(CanvasRenderer::kMaxVertices) +
                             ", rendering of this element will be skipped";
    Debug::LogWarning(Transil::String::New(text.c_str()), renderer);
}

}  // namespace

void CanvasRenderer::SetVertices(Transil::List<UIVertex>* vertices)
{
    // Exactly 65535 passes; 65536 is the first count refused. A null list skips the check and goes
    // on to the engine call.
    if (vertices != nullptr && vertices->Count() > kMaxVertices) {
        WarnTooManyCanvasVertices(this);
        vertices->Clear();
    }
    // Also reached after the clear, so the engine receives an empty list instead of no call at
    // all.
    VEXIL_INTERNAL_CALL(CanvasRenderer_SetVerticesInternal)(this, vertices);
}

void CanvasRenderer::SetVertices(Transil::Array<UIVertex>* vertices, int32_t size)
{
    if (size > kMaxVertices) {
        WarnTooManyCanvasVertices(this);
        // Only the local count changes: unlike the list overload, this one leaves the caller's
        // array as it was.
        size = 0;
    }
    VEXIL_INTERNAL_CALL(CanvasRenderer_SetVerticesInternalArray)(this, vertices, size);
}

TRANSIL_DEFINE_CLASS(RectTransformUtility, "VexilEngine", "RectTransformUtility", "VexilEngine", Transil::Object)
{
    VEXIL_RECORD_BOUND_MEMBERS(RectTransformUtility);
    TRANSIL_METHOD(ScreenPointToRay);
    TRANSIL_METHOD(ScreenPointToWorldPointInRectangle);
    TRANSIL_METHOD(ScreenPointToLocalPointInRectangle);
    TRANSIL_METHOD(FlipLayoutOnAxis);
    TRANSIL_METHOD(FlipLayoutAxes);
    TRANSIL_METHOD(GetTransposed);
}
VEXIL_DEFINE_BOUND_MEMBERS(RectTransformUtility)

Ray RectTransformUtility::ScreenPointToRay(Camera* camera, Vector2 screenPoint)
{
    if (VexilEngine::Object::op_Implicit(camera))
        return camera->ScreenPointToRay(Vector3{screenPoint.x, screenPoint.y, 0.0f});
    Ray ray;
    // Without a camera, screen units serve as world units: (200, 150) starts at (200, 150, -100)
    // and meets a rectangle lying at z = 0 after 100 units, at (200, 150, 0).
    ray.Ctor(Vector3{screenPoint.x, screenPoint.y, -100.0f}, Vector3{0.0f, 0.0f, 1.0f});
    return ray;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* camera,
                                                              Vector3& worldPoint)
{
    worldPoint = Vector3{0.0f, 0.0f, 0.0f};
    Ray ray = ScreenPointToRay(camera, screenPoint);
    const Vector3 normal = rect->get_rotation() * Vector3{0.0f, 0.0f, -1.0f};
    Plane plane;
    plane.Ctor(normal, rect->get_position());
    float enter = 0.0f;
    // A ray along the plane, or one whose hit lies behind its origin, finds nothing.
    const float along = Vector3::Dot(ray.get_direction(), plane.get_normal());
    if (std::fabs(along) < 1e-6f || !plane.Raycast(ray, enter) || !(enter > 0.0f))
        return false;
    // The plane has no edges: a point outside the rectangle's bounds still succeeds here.
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* camera,
                                                              Vector2& localPoint)
{
    localPoint = Vector2{0.0f, 0.0f};
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world))
        return false;
    const Vector3 local = rect->InverseTransformPoint(world);
    // The hit lies on the rectangle's own plane, where local z is zero apart from rounding, so
    // dropping z loses nothing.
    localPoint = Vector2{local.x, local.y};
    return true;
}

namespace {

RectTransform* LiveRectChild(RectTransform* rect, int32_t index)
{
    Transform* child = rect->GetChild(index);
    // A child that is not a RectTransform yields null, and the flips then skip it with its whole
    // subtree.
    RectTransform* asRect = Transil::As<RectTransform>(child);
    return VexilEngine::Object::op_Implicit(asRect) ? asRect : nullptr;
}

// Returns a reference so callers can assign through it, which is why they copy each vector into a
// local first. Any axis other than 0 means y.
float& AxisOf(Vector2& v, int32_t axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void RectTransformUtility::FlipLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive)
{
    if (!VexilEngine::Object::op_Implicit(rect))
        return;
    if (recursive) {
        // Children always flip with keepPositioning false, whatever was chosen for the root: they
        // must mirror inside a parent that itself stays put.
        for (int32_t i = 0; i < rect->get_childCount(); ++i)
            if (RectTransform* child = LiveRectChild(rect, i))
                FlipLayoutOnAxis(child, axis, false, true);
    }
    Vector2 pivot = rect->get_pivot();
    AxisOf(pivot, axis) = 1.0f - AxisOf(pivot, axis);
    rect->set_pivot(pivot);
    if (keepPositioning)
        return;
    Vector2 position = rect->get_anchoredPosition();
    AxisOf(position, axis) = -AxisOf(position, axis);
    rect->set_anchoredPosition(position);
    Vector2 anchorMin = rect->get_anchorMin(), anchorMax = rect->get_anchorMax();
    // Both old values are saved first because each new anchor comes from the opposite one. Anchors
    // 0.1 and 0.4 become 0.6 and 0.9, so min stays below max.
    const float oldMin = AxisOf(anchorMin, axis), oldMax = AxisOf(anchorMax, axis);
    AxisOf(anchorMin, axis) = 1.0f - oldMax;
    AxisOf(anchorMax, axis) = 1.0f - oldMin;
    rect->set_anchorMin(anchorMin);
    rect->set_anchorMax(anchorMax);
}

void RectTransformUtility::FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive)
{
    if (!VexilEngine::Object::op_Implicit(rect))
        return;
    if (recursive) {
        for (int32_t i = 0; i < rect->get_childCount(); ++i)
            if (RectTransform* child = LiveRectChild(rect, i))
                FlipLayoutAxes(child, false, true);
    }
    rect->set_pivot(GetTransposed(rect->get_pivot()));
    // Size swaps even when positioning is kept: (200, 50) becomes (50, 200).
    rect->set_sizeDelta(GetTransposed(rect->get_sizeDelta()));
    if (keepPositioning)
        return;
    rect->set_anchoredPosition(GetTransposed(rect->get_anchoredPosition()));
    rect->set_anchorMin(GetTransposed(rect->get_anchorMin()));
    rect->set_anchorMax(GetTransposed(rect->get_anchorMax()));
}

}  // namespace VexilEngine

// The numbers must match the C++ enum in UIAPI.h, since get_renderMode crosses from the engine as
// a plain int32.
TRANSIL_DEFINE_ENUM(VexilEngine::RenderMode, "VexilEngine", "RenderMode", "VexilEngine")
{
    b.Value("ScreenSpaceOverlay", 0);
    b.Value("ScreenSpaceCamera", 1);
    b.Value("WorldSpace", 2);
}
