#pragma once
// The UI canvas for scripts: Canvas with its static "will render" event (raised by the engine before every
// canvas pass of a frame), CanvasGroup, CanvasRenderer (the geometry the script-layer UI hands to the canvas)
// and RectTransformUtility (screen points, pixel snapping, layout flips). Batching and drawing are the canvas
// library's.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/TextAPI.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Delegate.h"

#include <cstdint>

namespace VexilEngine {

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// Canvas.WillRenderCanvases.
struct WillRenderCanvases : Transil::Delegate<void()> {
    TRANSIL_CLASS(WillRenderCanvases);
};

struct Canvas : Behaviour {
    TRANSIL_CLASS(Canvas);
    static Transil::Event<WillRenderCanvases> willRenderCanvases;

    static void add_willRenderCanvases(WillRenderCanvases* value);
    static void remove_willRenderCanvases(WillRenderCanvases* value);
    // Raises willRenderCanvases when anything listens; the engine calls it before the canvases are drawn.
    static void SendWillRenderCanvases();
    static void ForceUpdateCanvases() { SendWillRenderCanvases(); }

    RenderMode get_renderMode();
    bool get_isRootCanvas();
    Camera* get_worldCamera();
    float get_scaleFactor();
    void set_scaleFactor(float value);
    float get_referencePixelsPerUnit();
    void set_referencePixelsPerUnit(float value);
    bool get_pixelPerfect();
    int32_t get_renderOrder();
    int32_t get_sortingOrder();
    int32_t get_sortingLayerID();
    static Material* GetDefaultCanvasMaterial();
    static Material* GetDefaultCanvasTextMaterial();
};

struct CanvasGroup : Behaviour {
    TRANSIL_CLASS(CanvasGroup);
    bool get_interactable();
    bool get_blocksRaycasts();
    bool get_ignoreParentGroups();
    // The arguments are not looked at.
    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) { return get_blocksRaycasts(); }
};

struct CanvasRenderer : Component {
    TRANSIL_CLASS(CanvasRenderer);
    static constexpr int32_t kMaxVertices = 65535;

    void SetColor(Color color);
    Color GetColor();
    void set_isMask(bool value);
    void SetMaterial(Material* material, Texture* texture);
    // More than 65535 vertices: a warning with the renderer, the caller's list emptied, nothing drawn.
    void SetVertices(Transil::List<UIVertex>* vertices);
    // A size above 65535: the same warning and no vertices.
    void SetVertices(Transil::Array<UIVertex>* vertices, int32_t size);
    void Clear();
    int32_t get_absoluteDepth();
};

struct RectTransformUtility : Transil::Object {
    TRANSIL_CLASS(RectTransformUtility);
    static bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* camera);
    static Vector2 PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas);
    static Rect PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas);
    // With a live camera its ray through the point; else from (x, y, -100) along +z.
    static Ray ScreenPointToRay(Camera* camera, Vector2 screenPoint);
    static bool ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* camera,
                                                   Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* camera,
                                                   Vector2& localPoint);
    static void FlipLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive);
    static void FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive);
    static Vector2 GetTransposed(Vector2 input) { return Vector2{input.y, input.x}; }
};

}  // namespace VexilEngine

TRANSIL_DECLARE_ENUM(VexilEngine::RenderMode);
