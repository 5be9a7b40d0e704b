/*
 * Lists the engine calls behind the four UI canvas script classes as macros that produce nothing
 * until they are expanded with two further macros, B and X. A B entry carries the class, whether
 * the member is an instance method or static, its C++ name and parameters, the call's key, its
 * native signature and the script signature text. An X entry carries the key, native signature,
 * text and the name of the method that makes the call by hand. UIAPI.cpp passes such a key to
 * VEXIL_INTERNAL_CALL, so renaming one here breaks its call site.
 */
#pragma once
// The internal calls of the UI canvas script classes (Canvas, CanvasGroup, CanvasRenderer and
// RectTransformUtility), four class lists of the engine's one list (InternalCallKeys.h), in its form. Booleans
// cross as int32; colours and points by pointer.

#include <cstdint>

namespace Transil {
// Script arrays and lists cross as these base types, so no collection header is needed: UIVertex[]
// goes as ArrayBase*, List<UIVertex> as Object*.
struct ArrayBase;
struct Object;
}  // namespace Transil

namespace VexilEngine {
struct Camera;
struct Canvas;
struct CanvasGroup;
struct CanvasRenderer;
// Color, like Rect, is returned by value in a signature below. A function type may name an
// incomplete type, but code that makes the call needs the full definition.
struct Color;
struct Material;
struct Rect;
struct RectTransform;
struct RectTransformUtility;
struct Texture;
struct Transform;
struct Vector2;
// Repeats the underlying type given in UIAPI.h; the two declarations must agree or a unit that
// includes both will not compile.
enum class RenderMode : int32_t;
}  // namespace VexilEngine

// clang-format off
#define VEXIL_CALLS_Canvas(B, X) \
    B(Canvas, Method, get_renderMode, (), Canvas_get_renderMode, int32_t(Canvas*), \
      "VexilEngine.Canvas::get_renderMode()") \
    B(Canvas, Method, get_isRootCanvas, (), Canvas_get_isRootCanvas, int32_t(Canvas*), \
      "VexilEngine.Canvas::get_isRootCanvas()") \
    B(Canvas, Method, get_worldCamera, (), Canvas_get_worldCamera, Camera*(Canvas*), \
      "VexilEngine.Canvas::get_worldCamera()") \
    B(Canvas, Method, get_scaleFactor, (), Canvas_get_scaleFactor, float(Canvas*), \
      "VexilEngine.Canvas::get_scaleFactor()") \
    B(Canvas, Method, set_scaleFactor, (float), Canvas_set_scaleFactor, void(Canvas*, float), \
      "VexilEngine.Canvas::set_scaleFactor(System.Single)") \
    B(Canvas, Method, get_referencePixelsPerUnit, (), Canvas_get_referencePixelsPerUnit, float(Canvas*), \
      "VexilEngine.Canvas::get_referencePixelsPerUnit()") \
    B(Canvas, Method, set_referencePixelsPerUnit, (float), Canvas_set_referencePixelsPerUnit, void(Canvas*, float), \
      "VexilEngine.Canvas::set_referencePixelsPerUnit(System.Single)") \
    B(Canvas, Method, get_pixelPerfect, (), Canvas_get_pixelPerfect, int32_t(Canvas*), \
      "VexilEngine.Canvas::get_pixelPerfect()") \
    B(Canvas, Method, get_renderOrder, (), Canvas_get_renderOrder, int32_t(Canvas*), \
      "VexilEngine.Canvas::get_renderOrder()") \
    B(Canvas, Method, get_sortingOrder, (), Canvas_get_sortingOrder, int32_t(Canvas*), \
      "VexilEngine.Canvas::get_sortingOrder()") \
    B(Canvas, Method, get_sortingLayerID, (), Canvas_get_sortingLayerID, int32_t(Canvas*), \
      "VexilEngine.Canvas::get_sortingLayerID()") \
    B(Canvas, Static, GetDefaultCanvasMaterial, (), Canvas_GetDefaultCanvasMaterial, Material*(), \
      "VexilEngine.Canvas::GetDefaultCanvasMaterial()") \
    B(Canvas, Static, GetDefaultCanvasTextMaterial, (), Canvas_GetDefaultCanvasTextMaterial, Material*(), \
      "VexilEngine.Canvas::GetDefaultCanvasTextMaterial()")

// IsRaycastLocationValid has no entry, as it is written in C++ on top of get_blocksRaycasts. Each
// line but the last ends in a backslash, and a // comment inside would swallow the rest of the
// list, since lines are joined before comments are removed.
#define VEXIL_CALLS_CanvasGroup(B, X) \
    B(CanvasGroup, Method, get_interactable, (), CanvasGroup_get_interactable, int32_t(CanvasGroup*), \
      "VexilEngine.CanvasGroup::get_interactable()") \
    B(CanvasGroup, Method, get_blocksRaycasts, (), CanvasGroup_get_blocksRaycasts, int32_t(CanvasGroup*), \
      "VexilEngine.CanvasGroup::get_blocksRaycasts()") \
    B(CanvasGroup, Method, get_ignoreParentGroups, (), CanvasGroup_get_ignoreParentGroups, int32_t(CanvasGroup*), \
      "VexilEngine.CanvasGroup::get_ignoreParentGroups()")

// SetVertices has X entries because both overloads check the vertex count before calling, so
// neither is a plain forward. SetColor takes its colour by value in C++ but hands the engine a
// pointer, while GetColor gets its result by value.
#define VEXIL_CALLS_CanvasRenderer(B, X) \
    B(CanvasRenderer, Method, SetColor, (Color), CanvasRenderer_INTERNAL_CALL_SetColor, \
      void(CanvasRenderer*, Color*), \
      "VexilEngine.CanvasRenderer::INTERNAL_CALL_SetColor(VexilEngine.CanvasRenderer,VexilEngine.Color&)") \
    B(CanvasRenderer, Method, GetColor, (), CanvasRenderer_GetColor, Color(CanvasRenderer*), \
      "VexilEngine.CanvasRenderer::GetColor()") \
    B(CanvasRenderer, Method, set_isMask, (bool), CanvasRenderer_set_isMask, void(CanvasRenderer*, int32_t), \
      "VexilEngine.CanvasRenderer::set_isMask(System.Boolean)") \
    B(CanvasRenderer, Method, SetMaterial, (Material*, Texture*), CanvasRenderer_SetMaterial, \
      void(CanvasRenderer*, Material*, Texture*), \
      "VexilEngine.CanvasRenderer::SetMaterial(VexilEngine.Material,VexilEngine.Texture)") \
    X(CanvasRenderer_SetVerticesInternal, void(CanvasRenderer*, Transil::Object*), \
      "VexilEngine.CanvasRenderer::SetVerticesInternal(System.Collections.Generic.List`1<VexilEngine.UIVertex>)", \
      "SetVertices") \
    X(CanvasRenderer_SetVerticesInternalArray, void(CanvasRenderer*, Transil::ArrayBase*, int32_t), \
      "VexilEngine.CanvasRenderer::SetVerticesInternalArray(VexilEngine.UIVertex[],System.Int32)", "SetVertices") \
    B(CanvasRenderer, Method, Clear, (), CanvasRenderer_Clear, void(CanvasRenderer*), \
      "VexilEngine.CanvasRenderer::Clear()") \
    B(CanvasRenderer, Method, get_absoluteDepth, (), CanvasRenderer_get_absoluteDepth, int32_t(CanvasRenderer*), \
      "VexilEngine.CanvasRenderer::get_absoluteDepth()")

// These entries are static, so no object pointer of the class leads the native arguments.
// PixelAdjustPoint returns its result through the trailing Vector2*, while PixelAdjustRect returns
// a Rect directly. The longer texts are split into adjacent literals that are joined as they
// stand, so a space at a seam would change the signature.
#define VEXIL_CALLS_RectTransformUtility(B, X) \
    B(RectTransformUtility, Static, RectangleContainsScreenPoint, (RectTransform*, Vector2, Camera*), \
      RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint, \
      int32_t(RectTransform*, Vector2*, Camera*), \
      "VexilEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(VexilEngine.RectTransform," \
      "VexilEngine.Vector2&,VexilEngine.Camera)") \
    B(RectTransformUtility, Static, PixelAdjustPoint, (Vector2, Transform*, Canvas*), \
      RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint, void(Vector2*, Transform*, Canvas*, Vector2*), \
      "VexilEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(VexilEngine.Vector2&," \
      "VexilEngine.Transform,VexilEngine.Canvas,VexilEngine.Vector2&)") \
    B(RectTransformUtility, Static, PixelAdjustRect, (RectTransform*, Canvas*), \
      RectTransformUtility_PixelAdjustRect, Rect(RectTransform*, Canvas*), \
      "VexilEngine.RectTransformUtility::PixelAdjustRect(VexilEngine.RectTransform,VexilEngine.Canvas)")
// clang-format on
