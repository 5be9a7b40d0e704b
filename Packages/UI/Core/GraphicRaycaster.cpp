/*
 * Finds which graphics of one canvas lie under a pointer and appends them, front first, to the
 * caller's result list. A raycast first settles the canvas, the event camera and a viewport check,
 * then optionally asks physics how far away the nearest blocker is. The static helper then gathers
 * candidates from GraphicRegistry and sorts them by depth, and the instance method drops those
 * that face away, lie behind the camera or are blocked. The scratch lists are kept between calls
 * and cleared before each use, so their contents last only until the next raycast.
 */
#include "Packages/UI/Core/GraphicRaycaster.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include <cfloat>
#include <climits>

TRANSIL_DEFINE_ENUM(VexilEngine::UI::GraphicRaycaster::BlockingObjects, "VexilEngine.UI",
                    "GraphicRaycaster/BlockingObjects", "Packages")
{
    // All equals TwoD and ThreeD combined, yet RaycastImpl compares whole values and tests no
    // bits, so a new member needs its own comparison there.
    b.Value("None", 0);
    b.Value("TwoD", 1);
    b.Value("ThreeD", 2);
    b.Value("All", 3);
}

namespace VexilEngine::UI {

using EventSystems::IsLive;

GraphicList* GraphicRaycaster::s_SortedGraphics = nullptr;

TRANSIL_DEFINE_CLASS(GraphicRaycaster, "VexilEngine.UI", "GraphicRaycaster", "Packages", EventSystems::BaseRaycaster)
{
    // get_canvas looks on this same game object, so the component requires a Canvas beside it.
    b.Attribute<RequireComponent>(Canvas::StaticClass());
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_ignoreReversedGraphics);
    TRANSIL_METHOD(set_ignoreReversedGraphics);
    TRANSIL_METHOD(get_blockingObjects);
    TRANSIL_METHOD(set_blockingObjects);
    TRANSIL_METHOD(get_canvas);
    // Virtual calls find a member by its recorded name, so the Impl is recorded without its
    // suffix.
    TRANSIL_METHOD_AS(RaycastImpl, "Raycast");
    TRANSIL_METHOD_AS(get_eventCameraImpl, "get_eventCamera");
    TRANSIL_METHOD_AS(get_sortOrderPriorityImpl, "get_sortOrderPriority");
    TRANSIL_METHOD_AS(get_renderOrderPriorityImpl, "get_renderOrderPriority");
}

void GraphicRaycaster::Ctor()
{
    m_IgnoreReversedGraphics = true;
    m_BlockingObjects = BlockingObjects::None;
    m_BlockingMask.m_Mask = kNoEventMaskSet;
    m_RaycastResults = GraphicList::New();
}

Canvas* GraphicRaycaster::get_canvas()
{
    // The cached canvas is looked up again once it is no longer live; the result can still be
    // null, so callers test it.
    if (!IsLive(m_Canvas))
        m_Canvas = GetComponent<Canvas>();
    return m_Canvas;
}

Camera* GraphicRaycaster::get_eventCameraImpl()
{
    Canvas* c = get_canvas();
    if (!IsLive(c))
        return nullptr;
    const RenderMode mode = c->get_renderMode();
    if (mode == RenderMode::ScreenSpaceOverlay)
        return nullptr;
    Camera* world = c->get_worldCamera();
    // A camera-space canvas with no camera is handled like an overlay, without an event camera; a
    // world-space one falls through to the main camera.
    if (mode == RenderMode::ScreenSpaceCamera && !IsLive(world))
        return nullptr;
    return IsLive(world) ? world : Camera::get_main();
}

int32_t GraphicRaycaster::get_sortOrderPriorityImpl()
{
    Canvas* c = get_canvas();
    if (IsLive(c) && c->get_renderMode() == RenderMode::ScreenSpaceOverlay)
        return c->get_sortingOrder();
    // The lowest int means no canvas outside overlay mode can outrank an overlay one on this
    // value.
    return INT32_MIN;
}

int32_t GraphicRaycaster::get_renderOrderPriorityImpl()
{
    Canvas* c = get_canvas();
    if (IsLive(c) && c->get_renderMode() == RenderMode::ScreenSpaceOverlay)
        return c->get_renderOrder();
    return INT32_MIN;
}

void GraphicRaycaster::RaycastImpl(EventSystems::PointerEventData* eventData,
                                   EventSystems::RaycastResultList* resultAppendList)
{
    Canvas* c = get_canvas();
    if (!IsLive(c))
        return;
    Camera* camera = get_eventCamera();
    const bool hasCamera = IsLive(camera);
    const Vector2 position = eventData->position;
    Vector2 viewport;
    if (!hasCamera) {
        // Without a camera, pixels are scaled by the screen size: x = 960 on a 1920-wide screen
        // gives 0.5. Both edges, 0 and 1, count as inside.
        viewport = Vector2{position.x / float(Screen::get_width()), position.y / float(Screen::get_height())};
    } else {
        const Vector3 v = camera->ScreenToViewportPoint(Vector3{position.x, position.y, 0.0f});
        viewport = Vector2{v.x, v.y};
    }
    if (viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f)
        return;

    // Until physics reports a hit, this limit lets every graphic through.
    float hitDistance = FLT_MAX;
    Ray ray{};
    if (hasCamera)
        ray = camera->ScreenPointToRay(Vector3{position.x, position.y, 0.0f});
    const bool overlay = c->get_renderMode() == RenderMode::ScreenSpaceOverlay;
    // Blocking needs the camera's clip planes: without an event camera there is nothing in front to block.
    if (!overlay && m_BlockingObjects != BlockingObjects::None && hasCamera) {
        const float dist = camera->get_farClipPlane() - camera->get_nearClipPlane();
        if (m_BlockingObjects == BlockingObjects::ThreeD || m_BlockingObjects == BlockingObjects::All) {
            RaycastHit hit{};
            if (Physics::Raycast(ray, hit, dist, m_BlockingMask.m_Mask))
                hitDistance = hit.m_Distance;
        }
        if (m_BlockingObjects == BlockingObjects::TwoD || m_BlockingObjects == BlockingObjects::All) {
            const Vector3 origin = ray.m_Origin;
            const Vector3 direction = ray.m_Direction;
            RaycastHit2D hit = Physics2D::Raycast(Vector2{origin.x, origin.y}, Vector2{direction.x, direction.y}, dist,
                                                  m_BlockingMask.m_Mask);
            // The 2D hit gives a fraction of the cast length, so it is scaled back: clip planes at
            // 1 and 101 make dist 100, and a fraction of 0.25 becomes 25.
            if (hit.m_Collider != nullptr)
                hitDistance = hit.m_Fraction * dist;
        }
    }

    // The helper appends, so hits from the previous call must go first.
    m_RaycastResults->Clear();
    Raycast(c, camera, position, m_RaycastResults);
    const Vector3 cameraForward = hasCamera ? camera->get_transform()->get_forward() : Vector3{0.0f, 0.0f, 1.0f};
    for (int32_t index = 0; index < m_RaycastResults->Count(); ++index) {
        Graphic* graphic = m_RaycastResults->get_Item(index);
        GameObject* go = graphic->get_gameObject();
        Transform* goTransform = go->get_transform();
        // A dot product of zero is skipped too, so an edge-on graphic counts as reversed. Without
        // a camera the view direction is taken as +z.
        if (m_IgnoreReversedGraphics && Vector3::Dot(cameraForward, goTransform->get_forward()) <= 0.0f)
            continue;
        float distance = 0.0f;
        if (hasCamera && !overlay) {
            const Vector3 forward = goTransform->get_forward();
            // Distance along the ray to the graphic's plane: origin z 0, direction +z and an
            // unrotated graphic at z 10 give 10 / 1 = 10. A negative value lies behind the ray's
            // origin.
            distance = Vector3::Dot(forward, goTransform->get_position() - ray.m_Origin) /
                       Vector3::Dot(forward, ray.m_Direction);
            if (distance < 0.0f)
                continue;
        }
        // A tie goes to the blocker: with a hit at 8, graphics at 8 or 10 are dropped and one at
        // 7.9 stays.
        if (distance >= hitDistance)
            continue;
        EventSystems::RaycastResult result{};
        result.m_GameObject = go;
        result.module = this;
        result.distance = distance;
        // Taken before the add, so it equals the result's position in the list, counting entries
        // that were already there.
        result.index = float(resultAppendList->Count());
        result.depth = graphic->get_depth();
        result.sortingLayer = c->get_sortingLayerID();
        result.sortingOrder = c->get_sortingOrder();
        resultAppendList->Add(result);
    }
}

void GraphicRaycaster::Raycast(Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition, GraphicList* results)
{
    Collections::IndexedSet* foundGraphics = GraphicRegistry::GetGraphicsForCanvas(canvas);
    if (s_SortedGraphics == nullptr)
        s_SortedGraphics = GraphicList::New();
    // This list is static and shared by all raycasters, so a graphic's Raycast override must not
    // start another graphic raycast while the loop below is filling it.
    s_SortedGraphics->Clear();
    for (int32_t i = 0; i < foundGraphics->Count(); ++i) {
        auto* graphic = foundGraphics->At<Graphic>(i);
        // Graphics with depth -1 are left out before the rectangle and virtual hit tests run.
        if (graphic->get_depth() == -1)
            continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(graphic->get_rectTransform(), pointerPosition,
                                                                eventCamera))
            continue;
        if (graphic->Raycast(pointerPosition, eventCamera))
            s_SortedGraphics->Add(graphic);
    }
    // Descending order: depths 2, 7, 4 come out as 7, 4, 2.
    SortSmallList(s_SortedGraphics, [](Graphic* a, Graphic* b) { return b->get_depth() - a->get_depth(); });
    for (int32_t i = 0; i < s_SortedGraphics->Count(); ++i)
        results->Add(s_SortedGraphics->get_Item(i));
}

}  // namespace VexilEngine::UI
