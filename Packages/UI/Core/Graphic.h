#pragma once
// Graphic: the base of every drawable UI element. It holds the colour and material, fills the vertex list its
// CanvasRenderer draws, marks itself dirty at the canvas update registry (one rebuild a frame however often it
// changes), enrols per canvas in GraphicRegistry for the graphic raycaster, answers the hit test of a ray cast and
// fades its renderer's colour. MaskableGraphic adds the stencil side of masking; the interfaces other components
// on the graphic's game object implement to change its material or vertices are here too.
#include "Packages/UI/Core/CanvasUpdateRegistry.h"
#include "Packages/UI/Core/ColorTween.h"
#include "Packages/UI/Core/ObjectPool.h"
#include "Packages/UI/EventSystems/UIBehaviour.h"
#include "Packages/UI/Layout/LayoutRebuilder.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/Events.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/TextAPI.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/UIAPI.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

#include <cstdint>

namespace VexilEngine::UI {

using VertexList = Transil::List<UIVertex>;
using VertexListPool = ObjectPool<VertexList>;

}  // namespace VexilEngine::UI

VEXIL_UI_DECLARE_POOL_RECORD(VexilEngine::UI::VertexList);

namespace VexilEngine::UI {

// Room for at least that many vertices, the ones held kept.
void EnsureVertexCapacity(VertexList* list, int32_t capacity);

struct Graphic;

// Each call goes to the implementing class's own member.
struct IMaterialModifier : Transil::Object {
    TRANSIL_CLASS(IMaterialModifier);
    Material* GetModifiedMaterial(Material* baseMaterial)
    {
        return Transil::CallInterface<Material*, Material*>(this, StaticClass(), "GetModifiedMaterial", baseMaterial);
    }
};

struct IVertexModifier : Transil::Object {
    TRANSIL_CLASS(IVertexModifier);
    void ModifyVertices(VertexList* verts)
    {
        Transil::CallInterface<void, VertexList*>(this, StaticClass(), "ModifyVertices", verts);
    }
};

struct IGraphicEnabledDisabled : Transil::Object {
    TRANSIL_CLASS(IGraphicEnabledDisabled);
    void OnSiblingGraphicEnabledDisabled()
    {
        Transil::CallInterface<void>(this, StaticClass(), "OnSiblingGraphicEnabledDisabled");
    }
};

struct IMask : Transil::Object {
    TRANSIL_CLASS(IMask);
    bool MaskEnabled() { return Transil::CallInterface<bool>(this, StaticClass(), "MaskEnabled"); }
};

struct IMaskable : Transil::Object {
    TRANSIL_CLASS(IMaskable);
    void ParentMaskStateChanged() { Transil::CallInterface<void>(this, StaticClass(), "ParentMaskStateChanged"); }
};

// A component that accepts or refuses a ray cast at a screen point (the canvas group's rule is its own).
struct ICanvasRaycastFilter : Transil::Object {
    TRANSIL_CLASS(ICanvasRaycastFilter);
    bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera)
    {
        return Transil::CallInterface<bool, Vector2, Camera*>(this, StaticClass(), "IsRaycastLocationValid", sp,
                                                              eventCamera);
    }
};

// What the auto layout reads of an element.
struct ILayoutElement : Transil::Object {
    TRANSIL_CLASS(ILayoutElement);
    void CalculateLayoutInputHorizontal()
    {
        Transil::CallInterface<void>(this, StaticClass(), "CalculateLayoutInputHorizontal");
    }
    void CalculateLayoutInputVertical()
    {
        Transil::CallInterface<void>(this, StaticClass(), "CalculateLayoutInputVertical");
    }
    float get_minWidth() { return Transil::CallInterface<float>(this, StaticClass(), "get_minWidth"); }
    float get_preferredWidth() { return Transil::CallInterface<float>(this, StaticClass(), "get_preferredWidth"); }
    float get_flexibleWidth() { return Transil::CallInterface<float>(this, StaticClass(), "get_flexibleWidth"); }
    float get_minHeight() { return Transil::CallInterface<float>(this, StaticClass(), "get_minHeight"); }
    float get_preferredHeight() { return Transil::CallInterface<float>(this, StaticClass(), "get_preferredHeight"); }
    float get_flexibleHeight() { return Transil::CallInterface<float>(this, StaticClass(), "get_flexibleHeight"); }
    int32_t get_layoutPriority() { return Transil::CallInterface<int32_t>(this, StaticClass(), "get_layoutPriority"); }
};

struct Graphic : EventSystems::UIBehaviour {
    TRANSIL_CLASS(Graphic);
    TRANSIL_DECLARE_FIELD(Material*, m_Material,
                          .Flags(Transil::kFieldFamily)
                              .Attribute<VexilEngine::SerializeField>()
                              .Attribute<VexilEngine::FormerlySerializedAsAttribute>("m_Mat"));
    TRANSIL_DECLARE_FIELD(Color, m_Color, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(RectTransform*, m_RectTransform,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(CanvasRenderer*, m_CanvasRender,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Canvas*, m_Canvas, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, m_VertsDirty, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, m_MaterialDirty, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Events::VexilAction<>*, m_OnDirtyLayoutCallback,
                          .Flags(Transil::kFieldFamily | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Events::VexilAction<>*, m_OnDirtyVertsCallback,
                          .Flags(Transil::kFieldFamily | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Events::VexilAction<>*, m_OnDirtyMaterialCallback,
                          .Flags(Transil::kFieldFamily | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(CoroutineTween::TweenRunner<CoroutineTween::ColorTween>*, m_ColorTweenRunner,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    static Material* s_DefaultUI;
    static Texture2D* s_WhiteTexture;
    static VertexListPool* s_VboPool;

    void Ctor();

    // The vertex every quad starts from: normal (0, 0, -1), white, tangent (1, 0, 0, -1).
    static UIVertex SimpleVert();

    Color get_color() { return m_Color; }
    void set_color(Color value);
    RectTransform* get_rectTransform();
    CanvasRenderer* get_canvasRenderer();
    Canvas* get_canvas();
    int32_t get_depth();
    static Material* get_defaultGraphicMaterial();
    Transform* get_transform() { return Component::get_transform(); }

    // The virtual members; each call reaches the most derived class's record of the name.
    void SetAllDirty() { Transil::CallVirtual<&Graphic::SetAllDirtyImpl>(this); }
    void SetLayoutDirty() { Transil::CallVirtual<&Graphic::SetLayoutDirtyImpl>(this); }
    void SetVerticesDirty() { Transil::CallVirtual<&Graphic::SetVerticesDirtyImpl>(this); }
    void SetMaterialDirty() { Transil::CallVirtual<&Graphic::SetMaterialDirtyImpl>(this); }
    Material* get_defaultMaterial() { return Transil::CallVirtual<&Graphic::get_defaultMaterialImpl>(this); }
    Material* get_material() { return Transil::CallVirtual<&Graphic::get_materialImpl>(this); }
    void set_material(Material* value) { Transil::CallVirtual<&Graphic::set_materialImpl>(this, value); }
    Material* get_materialForRendering() { return Transil::CallVirtual<&Graphic::get_materialForRenderingImpl>(this); }
    Texture* get_mainTexture() { return Transil::CallVirtual<&Graphic::get_mainTextureImpl>(this); }
    void Rebuild(CanvasUpdate update) { Transil::CallVirtual<&Graphic::RebuildImpl>(this, update); }
    void UpdateGeometry() { Transil::CallVirtual<&Graphic::UpdateGeometryImpl>(this); }
    void UpdateMaterial() { Transil::CallVirtual<&Graphic::UpdateMaterialImpl>(this); }
    void OnFillVBO(VertexList* vbo) { Transil::CallVirtual<&Graphic::OnFillVBOImpl>(this, vbo); }
    void SetNativeSize() { Transil::CallVirtual<&Graphic::SetNativeSizeImpl>(this); }
    bool Raycast(Vector2 sp, Camera* eventCamera)
    {
        return Transil::CallVirtual<&Graphic::RaycastImpl>(this, sp, eventCamera);
    }

    void SetAllDirtyImpl();
    void SetLayoutDirtyImpl();
    void SetVerticesDirtyImpl();
    void SetMaterialDirtyImpl();
    Material* get_defaultMaterialImpl() { return get_defaultGraphicMaterial(); }
    Material* get_materialImpl();
    void set_materialImpl(Material* value);
    Material* get_materialForRenderingImpl();
    Texture* get_mainTextureImpl() { return s_WhiteTexture; }
    void RebuildImpl(CanvasUpdate update);
    void UpdateGeometryImpl();
    void UpdateMaterialImpl();
    void OnFillVBOImpl(VertexList* vbo);
    void SetNativeSizeImpl() {}
    bool RaycastImpl(Vector2 sp, Camera* eventCamera);

    Rect GetPixelAdjustedRect();
    Vector2 PixelAdjustPoint(Vector2 point);
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha)
    {
        CrossFadeColor(targetColor, duration, ignoreTimeScale, useAlpha, true);
    }
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    void RegisterDirtyLayoutCallback(Events::VexilAction<>* action);
    void UnregisterDirtyLayoutCallback(Events::VexilAction<>* action);
    void RegisterDirtyVerticesCallback(Events::VexilAction<>* action);
    void UnregisterDirtyVerticesCallback(Events::VexilAction<>* action);
    void RegisterDirtyMaterialCallback(Events::VexilAction<>* action);
    void UnregisterDirtyMaterialCallback(Events::VexilAction<>* action);

    void OnEnableImpl();
    void OnDisableImpl();
    void OnRectTransformDimensionsChangeImpl();
    void OnBeforeTransformParentChangedImpl();
    void OnTransformParentChangedImpl();
    void OnDidApplyAnimationPropertiesImpl() { SetAllDirty(); }

    static VertexListPool* VboPool();
    // The tests' clean slate for the statics.
    static void ResetForTests();

protected:
    void CacheCanvas();
    void NotifySiblingsEnabledDisabled();
};

// Canvas to its enabled graphics.
using GraphicSetMap = Transil::Dictionary<Canvas*, Collections::IndexedSet*>;

struct GraphicRegistry : Transil::Object {
    TRANSIL_CLASS(GraphicRegistry);
    TRANSIL_DECLARE_FIELD(GraphicSetMap*, m_Graphics, .Flags(Transil::kFieldPrivate));

    static GraphicRegistry* s_Instance;
    static Collections::IndexedSet* s_EmptyList;

    void Ctor();
    static GraphicRegistry* get_instance();
    static void RegisterGraphicForCanvas(Canvas* c, Graphic* graphic);
    static void UnregisterGraphicForCanvas(Canvas* c, Graphic* graphic);
    // The canvas's set, or one shared empty set for a canvas without one; read it, never change it.
    static Collections::IndexedSet* GetGraphicsForCanvas(Canvas* canvas);
    static void ResetForTests()
    {
        s_Instance = nullptr;
        s_EmptyList = nullptr;
    }
};

// The masking side of a graphic: under enabled masks it draws with a stencil copy of its material.
struct MaskableGraphic : Graphic {
    TRANSIL_CLASS(MaskableGraphic);
    TRANSIL_DECLARE_FIELD(bool, m_Maskable, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Material*, m_MaskMaterial, .Flags(Transil::kFieldFamily | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, m_IncludeForMasking, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, m_StencilValue, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, m_ShouldRecalculate, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    bool get_maskable() { return m_Maskable; }
    void set_maskable(bool value);
    void ParentMaskStateChanged() { Transil::CallVirtual<&MaskableGraphic::ParentMaskStateChangedImpl>(this); }
    void ParentMaskStateChangedImpl();

    Material* get_materialImpl();
    void SetMaterialDirtyImpl();
    void OnEnableImpl();
    void OnDisableImpl();
    void OnTransformParentChangedImpl();
    // The number of enabled masks above the transform (its own game object not searched), at most 8.
    static int32_t GetStencilForGraphic(Transform* transform, Graphic* graphic);

protected:
    void ClearMaskMaterial();
    void UpdateInternalState();
};

}  // namespace VexilEngine::UI
