// The UI canvas for scripts: canvases, canvas groups and canvas renderers on the canvas library, and the
// rectangle utility's screen-point test and pixel snapping.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasGroup.h"
#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/Canvas/CanvasRendering.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/ScriptingAPI/UIAPI.h"
#include "Runtime/ScriptingBindings/Internal/ValueConversions.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Textures/Texture.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Collections.h"

#include <cmath>
#include <limits>

namespace VexilEngine::Bindings {

// Forwards script calls to the native canvas objects and does the geometry for the rectangle
// utility itself. Receivers are resolved through the three Self helpers, while optional arguments
// go through NativeArgument and may be null. Vertices are handed to the renderer in place, without
// conversion, which is why the two vertex types must have equal sizes and the same field order.
// The point test builds world corners and checks them in 2D or against a camera ray. The pixel
// adjustments build a PixelSnap per call and return their input unchanged when it is inactive.
static_assert(sizeof(VexilEngine::UIVertex) == sizeof(::UIVertex), "the script and engine UI vertices match");

namespace {

UI::Canvas& CanvasSelf(Canvas* self) { return GetNative<UI::Canvas>(self); }
UI::CanvasGroup& GroupSelf(CanvasGroup* self) { return GetNative<UI::CanvasGroup>(self); }
UI::CanvasRenderer& RendererSelf(CanvasRenderer* self) { return GetNative<UI::CanvasRenderer>(self); }

// For arguments that may be missing: null stays null and nothing is raised. The cast is unchecked,
// so T must be the native type behind the wrapper.
template <class T>
T* NativeArgument(Object* wrapper)
{
    return static_cast<T*>(GetNativeOrNull(wrapper));
}

}  // namespace

// ---- Canvas ----

int32_t Canvas_get_renderMode(Canvas* self) { return CanvasSelf(self).GetRenderMode(); }
int32_t Canvas_get_isRootCanvas(Canvas* self) { return CanvasSelf(self).IsRoot() ? 1 : 0; }
Camera* Canvas_get_worldCamera(Canvas* self) { return WrapperOf<Camera>(CanvasSelf(self).GetWorldCamera()); }
float Canvas_get_scaleFactor(Canvas* self) { return CanvasSelf(self).GetScaleFactor(); }
void Canvas_set_scaleFactor(Canvas* self, float value) { CanvasSelf(self).SetScaleFactor(value); }
float Canvas_get_referencePixelsPerUnit(Canvas* self) { return CanvasSelf(self).GetReferencePixelsPerUnit(); }
void Canvas_set_referencePixelsPerUnit(Canvas* self, float value) { CanvasSelf(self).SetReferencePixelsPerUnit(value); }
int32_t Canvas_get_pixelPerfect(Canvas* self) { return CanvasSelf(self).GetPixelPerfect() ? 1 : 0; }
int32_t Canvas_get_renderOrder(Canvas* self) { return CanvasSelf(self).GetRenderOrder(); }
int32_t Canvas_get_sortingOrder(Canvas* self) { return CanvasSelf(self).GetSortingOrder(); }
int32_t Canvas_get_sortingLayerID(Canvas* self) { return CanvasSelf(self).GetSortingLayerID(); }
Material* Canvas_GetDefaultCanvasMaterial() { return WrapperOf<Material>(UI::GetDefaultUIMaterial()); }
Material* Canvas_GetDefaultCanvasTextMaterial() { return WrapperOf<Material>(UI::GetDefaultUITextMaterial()); }

// ---- CanvasGroup ----

int32_t CanvasGroup_get_interactable(CanvasGroup* self) { return GroupSelf(self).GetInteractable() ? 1 : 0; }
int32_t CanvasGroup_get_blocksRaycasts(CanvasGroup* self) { return GroupSelf(self).GetBlocksRaycasts() ? 1 : 0; }
int32_t CanvasGroup_get_ignoreParentGroups(CanvasGroup* self)
{
    return GroupSelf(self).GetIgnoreParentGroups() ? 1 : 0;
}

// ---- CanvasRenderer ----

void CanvasRenderer_INTERNAL_CALL_SetColor(CanvasRenderer* self, Color* color)
{
    RendererSelf(self).SetColor(ToEngine(*color));
}

Color CanvasRenderer_GetColor(CanvasRenderer* self)
{
    const ColorRGBAf& c = RendererSelf(self).GetColor();
    return Color{c.r, c.g, c.b, c.a};
}

void CanvasRenderer_set_isMask(CanvasRenderer* self, int32_t value) { RendererSelf(self).SetIsMask(value != 0); }

void CanvasRenderer_SetMaterial(CanvasRenderer* self, Material* material, Texture* texture)
{
    UI::CanvasRenderer& renderer = RendererSelf(self);
    ::Object* m = GetNativeOrNull(material);
    ::Object* t = GetNativeOrNull(texture);
    // Material and texture are passed by instance ID, with 0 standing for none, so either may be
    // left out on its own.
    renderer.SetMaterial(m != nullptr ? m->GetInstanceID() : 0, t != nullptr ? t->GetInstanceID() : 0);
}

void CanvasRenderer_SetVerticesInternal(CanvasRenderer* self, Transil::Object* list)
{
    UI::CanvasRenderer& renderer = RendererSelf(self);
    // The parameter is a plain object and this cast checks nothing; the caller must pass a list of
    // UI vertices.
    auto* vertices = static_cast<Transil::List<VexilEngine::UIVertex>*>(list);
    // A null list, a list without a backing array and an empty list all clear the renderer's
    // vertices.
    if (vertices == nullptr || vertices->m_Items == nullptr || vertices->m_Size <= 0) {
        renderer.SetVertices(nullptr, 0);
        return;
    }
    // The list's count never exceeds its backing array.
    const int32_t count = std::min(vertices->m_Size, vertices->m_Items->Length());
    renderer.SetVertices(reinterpret_cast<const ::UIVertex*>(vertices->m_Items->Data()), count);
}

void CanvasRenderer_SetVerticesInternalArray(CanvasRenderer* self, Transil::ArrayBase* array, int32_t size)
{
    UI::CanvasRenderer& renderer = RendererSelf(self);
    // The smaller of the two wins: size 100 on an array of 8 gives 8. A negative size stays
    // negative and is caught below, before the array's data is touched.
    const int32_t count = std::min(size, Transil::ArrayBase::LengthOf(array));
    if (count <= 0) {
        renderer.SetVertices(nullptr, 0);
        return;
    }
    renderer.SetVertices(static_cast<const ::UIVertex*>(array->Data()), count);
}

void CanvasRenderer_Clear(CanvasRenderer* self) { RendererSelf(self).Clear(); }
int32_t CanvasRenderer_get_absoluteDepth(CanvasRenderer* self) { return RendererSelf(self).GetAbsoluteDepth(); }

// ---- RectTransformUtility ----

namespace {

// The four corners of the rectangle, in world space: (x, y), (x, y + h), (x + w, y + h), (x + w, y).
void WorldCornersOf(UI::RectTransform& rect, Vector3f corners[4])
{
    const UI::Rectf r = rect.GetRect();
    // The corners run around the perimeter. The edge loop in PointInQuad2D and the two triangles
    // of the camera test both depend on that order.
    const Vector3f local[4] = {Vector3f(r.x, r.y, 0.0f), Vector3f(r.x, r.y + r.height, 0.0f),
                               Vector3f(r.x + r.width, r.y + r.height, 0.0f), Vector3f(r.x + r.width, r.y, 0.0f)};
    for (int i = 0; i < 4; ++i)
        corners[i] = rect.TransformPoint(local[i]);
}

// Projects the point on the line through a and b, clamps to the segment and measures from there.
// For a (0, 0), b (10, 0) and p (13, 4), t is 1.3, clamped to 1, and the distance is 5.
float DistanceToSegment2D(const Vector2f& p, const Vector3f& a3, const Vector3f& b3)
{
    const Vector2f a(a3.x, a3.y), b(b3.x, b3.y);
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    // When both ends coincide, t is 0 and the distance to that single point is returned, without a
    // division by zero.
    float t = lengthSquared > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0f;
    t = std::min(std::max(t, 0.0f), 1.0f);
    const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// Counts the edges crossed by a ray from the point towards greater x; an odd number means inside.
// The corners' z is ignored.
bool PointInQuad2D(const Vector2f& p, const Vector3f corners[4])
{
    bool inside = false;
    float nearest = std::numeric_limits<float>::infinity();
    // j trails i by one and starts at 3, so the closing edge from the last corner to the first is
    // included.
    for (int i = 0, j = 3; i < 4; j = i++) {
        const Vector3f& a = corners[i];
        const Vector3f& b = corners[j];
        // The first comparison is false for a horizontal edge, which keeps the division from
        // meeting a zero height.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
        nearest = std::min(nearest, DistanceToSegment2D(p, a, b));
    }
    // The crossing test alone leaves out some borders: for a rectangle from x -5 to 5, the point
    // (5, 0) crosses nothing, but its distance 0 to the right edge makes it count.
    return inside || nearest == 0.0f;
}

// Multiplies with the translation in elements 12 to 14, then divides by w. A w close to zero
// yields the origin instead of huge or infinite values.
Vector3f PerspectivePoint(const Matrix4x4f& m, const Vector3f& v)
{
    const float x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
    const float y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
    const float z = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14];
    const float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
    if (std::fabs(w) <= 1e-7f)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(x / w, y / w, z / w);
}

// The snapping of points of an element's space to the canvas's pixels; inactive when nothing applies.
struct PixelSnap {
    // Set only at the end of the constructor. The matrices and the residue are meaningful only
    // when this is true, so callers check it before Snap.
    bool active = false;
    float scale = 1.0f;
    UI::Rectf canvasRect{0, 0, 0, 0};
    Matrix4x4f toCanvas;
    Matrix4x4f fromCanvas;
    Vector3f residue{0, 0, 0};

    PixelSnap(::Transform* element, UI::Canvas* canvas)
    {
        if (element == nullptr || canvas == nullptr || !canvas->IsAttached())
            return;
        ::Transform* canvasTransform = canvas->GetGameObject().GetTransformPtr();
        // The class check is what makes the cast to RectTransform below valid.
        if (canvasTransform == nullptr || canvasTransform->GetClassID() != kRectTransformClassID)
            return;
        scale = canvas->GetScaleFactor();
        // A zero scale must stop here, since the residue and Snap both divide by it.
        if (canvas->GetRenderMode() == UI::kRenderWorldSpace || scale == 0.0f)
            return;
        UI::RectTransform& canvasRectTransform = static_cast<UI::RectTransform&>(*canvasTransform);
        canvasRect = canvasRectTransform.GetRect();
        const Matrix4x4f worldToCanvas = canvasRectTransform.GetWorldToLocalMatrix();
        const Matrix4x4f elementToWorld = element->GetLocalToWorldMatrix();
        toCanvas = worldToCanvas;
        // The order matters: a point goes from the element's space to the world first, then into
        // the canvas's space.
        toCanvas *= elementToWorld;
        Matrix4x4f::Invert(toCanvas, fromCanvas);
        float rx = 0.0f, ry = 0.0f;
        // Sums what rounding each ancestor's position to whole pixels would add, leaving out the
        // element itself and the canvas. At scale 2, a local x of 10.3 is 20.6 pixels, rounds to
        // 21 and adds 0.4 pixels, or 0.2 units. With 0.4999 an exact half rounds down.
        for (::Transform* a = element->GetParent(); a != nullptr && a != canvasTransform; a = a->GetParent()) {
            const Vector3f& p = a->GetLocalPosition();
            rx += std::floor(p.x * scale + 0.4999f) - p.x * scale;
            ry += std::floor(p.y * scale + 0.4999f) - p.y * scale;
        }
        residue = Vector3f(rx / scale, ry / scale, 0.0f);
        active = true;
    }

    // Moves the point by the ancestors' residue, takes it into canvas space, rounds x and y to
    // pixels, and brings it back to the element's space. Depth is not rounded.
    Vector3f Snap(const Vector3f& q) const
    {
        const Vector3f c = PerspectivePoint(toCanvas, Vector3f(q.x + residue.x, q.y + residue.y, q.z + residue.z));
        const float kx = canvasRect.x, ky = canvasRect.y;
        // With scale 2, canvasRect.x -50 and c.x 0.3, the floor of 51.1 is 51, so the result is 1
        // pixel, or 0.5 units.
        const Vector3f snapped((kx + std::floor(scale * c.x - kx + 0.5f)) / scale,
                               (ky + std::floor(scale * c.y - ky + 0.5f)) / scale, c.z);
        return PerspectivePoint(fromCanvas, snapped);
    }
};

}  // namespace

int32_t RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint(RectTransform* rect, Vector2* point,
                                                                        Camera* camera)
{
    auto* native = NativeArgument<UI::RectTransform>(rect);
    // A missing rectangle counts as containing every point.
    if (native == nullptr)
        return 1;
    Vector3f corners[4];
    WorldCornersOf(*native, corners);
    ::Camera* nativeCamera = NativeArgument<::Camera>(camera);
    // Without a camera the screen point is compared directly with the world x and y of the
    // corners.
    if (nativeCamera == nullptr)
        return PointInQuad2D(Vector2f(point->x, point->y), corners) ? 1 : 0;
    const ::Camera::Ray cameraRay = nativeCamera->ScreenPointToRay(point->x, point->y);
    const ::Ray ray{cameraRay.origin, cameraRay.direction};
    float t = 0.0f;
    // The two triangles share the diagonal from corner 0 to corner 2 and together cover the
    // rectangle. Only the hit matters; its distance t is not used.
    const bool hit = IntersectRayTriangle(ray, corners[0], corners[1], corners[2], t) ||
                     IntersectRayTriangle(ray, corners[0], corners[2], corners[3], t);
    return hit ? 1 : 0;
}

void RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint(Vector2* point, Transform* elementTransform, Canvas* canvas,
                                                         Vector2* output)
{
    const PixelSnap snap(NativeArgument<::Transform>(elementTransform), NativeArgument<UI::Canvas>(canvas));
    if (!snap.active) {
        *output = *point;
        return;
    }
    const Vector3f snapped = snap.Snap(Vector3f(point->x, point->y, 0.0f));
    *output = Vector2{snapped.x, snapped.y};
}

Rect RectTransformUtility_PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas)
{
    auto* native = NativeArgument<UI::RectTransform>(rectTransform);
    if (native == nullptr)
        return Rect{0.0f, 0.0f, 0.0f, 0.0f};
    const UI::Rectf r = native->GetRect();
    const PixelSnap snap(native, NativeArgument<UI::Canvas>(canvas));
    if (!snap.active)
        return Rect{r.x, r.y, r.width, r.height};
    // Each edge is snapped through its midpoint: left, bottom, right, then top. Only the
    // coordinate across the edge is used from each.
    const Vector3f p0 = snap.Snap(Vector3f(r.x, r.y + r.height * 0.5f, 0.0f));
    const Vector3f p1 = snap.Snap(Vector3f(r.x + r.width * 0.5f, r.y, 0.0f));
    const Vector3f p2 = snap.Snap(Vector3f(r.x + r.width, r.y + r.height * 0.5f, 0.0f));
    const Vector3f p3 = snap.Snap(Vector3f(r.x + r.width * 0.5f, r.y + r.height, 0.0f));
    // The size comes from the snapped edges, so it can change: at scale 2, edges at 0.3 and 10.7
    // snap to 0.5 and 10.5, and the width goes from 10.4 to 10.
    return Rect{p0.x, p1.y, p2.x - p0.x, p3.y - p1.y};
}

}  // namespace VexilEngine::Bindings
