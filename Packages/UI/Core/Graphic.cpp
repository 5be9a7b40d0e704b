/*
 * Turns UI elements into vertices and materials for a canvas renderer, and redoes that work only
 * after a change. A change sets a dirty flag and queues the graphic in CanvasUpdateRegistry; at
 * the PreRender stage the graphic rebuilds what is flagged. Enabling caches the canvas above and
 * files the graphic under it in GraphicRegistry; disabling or reparenting takes it out through the
 * same cached pointer, so that must happen before the cache is refreshed. MaskableGraphic adds a
 * stencil material that depends on the masks among its parents and is worked out on demand.
 * Temporary lists come from shared pools and must be released on every way out.
 */
#include "Packages/UI/Core/Graphic.h"

#include "Packages/UI/Graphics/Mask.h"

#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include <cmath>
#include <cstring>

VEXIL_UI_DEFINE_POOL_RECORD(VexilEngine::UI::VertexList, "ObjectPool`1[List`1[UIVertex]]")

namespace VexilEngine::UI {

using EventSystems::IsLive;
using EventSystems::SameObject;

TRANSIL_DEFINE_INTERFACE(IMaterialModifier, "VexilEngine.UI", "IMaterialModifier", "Packages")
{
    b.Declaration("GetModifiedMaterial", {Transil::TypeOf<Material*>()}, Transil::TypeOf<Material*>(),
                  Transil::kMethodPublic);
}
TRANSIL_DEFINE_INTERFACE(IVertexModifier, "VexilEngine.UI", "IVertexModifier", "Packages")
{
    b.Declaration("ModifyVertices", {Transil::TypeOf<VertexList*>()}, Transil::TypeOf<void>(), Transil::kMethodPublic);
}
TRANSIL_DEFINE_INTERFACE(IGraphicEnabledDisabled, "VexilEngine.UI", "IGraphicEnabledDisabled", "Packages")
{
    b.Declaration("OnSiblingGraphicEnabledDisabled", {}, Transil::TypeOf<void>(), Transil::kMethodPublic);
}
TRANSIL_DEFINE_INTERFACE(IMask, "VexilEngine.UI", "IMask", "Packages")
{
    b.Declaration("MaskEnabled", {}, Transil::TypeOf<bool>(), Transil::kMethodPublic);
}
TRANSIL_DEFINE_INTERFACE(IMaskable, "VexilEngine.UI", "IMaskable", "Packages")
{
    b.Declaration("ParentMaskStateChanged", {}, Transil::TypeOf<void>(), Transil::kMethodPublic);
}
TRANSIL_DEFINE_INTERFACE(ICanvasRaycastFilter, "VexilEngine.UI", "ICanvasRaycastFilter", "Packages")
{
    b.Declaration("IsRaycastLocationValid", {Transil::TypeOf<Vector2>(), Transil::TypeOf<Camera*>()},
                  Transil::TypeOf<bool>(), Transil::kMethodPublic);
}
TRANSIL_DEFINE_INTERFACE(ILayoutElement, "VexilEngine.UI", "ILayoutElement", "Packages")
{
    b.Declaration("CalculateLayoutInputHorizontal", {}, Transil::TypeOf<void>(), Transil::kMethodPublic);
    b.Declaration("CalculateLayoutInputVertical", {}, Transil::TypeOf<void>(), Transil::kMethodPublic);
    b.Declaration("get_minWidth", {}, Transil::TypeOf<float>(), Transil::kMethodPublic);
    b.Declaration("get_preferredWidth", {}, Transil::TypeOf<float>(), Transil::kMethodPublic);
    b.Declaration("get_flexibleWidth", {}, Transil::TypeOf<float>(), Transil::kMethodPublic);
    b.Declaration("get_minHeight", {}, Transil::TypeOf<float>(), Transil::kMethodPublic);
    b.Declaration("get_preferredHeight", {}, Transil::TypeOf<float>(), Transil::kMethodPublic);
    b.Declaration("get_flexibleHeight", {}, Transil::TypeOf<float>(), Transil::kMethodPublic);
    b.Declaration("get_layoutPriority", {}, Transil::TypeOf<int32_t>(), Transil::kMethodPublic);
}

// Shared by all graphics and filled on first use; ResetForTests drops them so that the next use
// fetches them again.
Material* Graphic::s_DefaultUI = nullptr;
Texture2D* Graphic::s_WhiteTexture = nullptr;
VertexListPool* Graphic::s_VboPool = nullptr;

TRANSIL_DEFINE_RECORD(Graphic, "VexilEngine.UI", "Graphic", "Packages",
                      &Transil::ParentClassOf<EventSystems::UIBehaviour>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    b.Interface<ICanvasElement>();
    // Geometry and material are both sent to the CanvasRenderer on the same object, hence the
    // requirement.
    b.Attribute<RequireComponent>(CanvasRenderer::StaticClass());
    b.Attribute<DisallowMultipleComponent>();
    b.Attribute<ExecuteInEditMode>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_color);
    TRANSIL_METHOD(set_color);
    TRANSIL_METHOD(get_rectTransform);
    TRANSIL_METHOD(get_canvasRenderer);
    TRANSIL_METHOD(get_canvas);
    TRANSIL_METHOD(get_depth);
    TRANSIL_METHOD(get_defaultGraphicMaterial);
    TRANSIL_METHOD(get_transform);
    // Each Impl function is registered under its plain name. Calls to the plain name reach the
    // override of a derived record, such as get_material in MaskableGraphic, while a direct call
    // to Graphic's Impl runs the base version.
    TRANSIL_METHOD_AS(SetAllDirtyImpl, "SetAllDirty").Virtual();
    TRANSIL_METHOD_AS(SetLayoutDirtyImpl, "SetLayoutDirty").Virtual();
    TRANSIL_METHOD_AS(SetVerticesDirtyImpl, "SetVerticesDirty").Virtual();
    TRANSIL_METHOD_AS(SetMaterialDirtyImpl, "SetMaterialDirty").Virtual();
    TRANSIL_METHOD_AS(get_defaultMaterialImpl, "get_defaultMaterial").Virtual();
    TRANSIL_METHOD_AS(get_materialImpl, "get_material").Virtual();
    TRANSIL_METHOD_AS(set_materialImpl, "set_material").Virtual();
    TRANSIL_METHOD_AS(get_materialForRenderingImpl, "get_materialForRendering").Virtual();
    TRANSIL_METHOD_AS(get_mainTextureImpl, "get_mainTexture").Virtual();
    TRANSIL_METHOD_AS(RebuildImpl, "Rebuild").Virtual();
    TRANSIL_METHOD_AS(UpdateGeometryImpl, "UpdateGeometry").Virtual();
    TRANSIL_METHOD_AS(UpdateMaterialImpl, "UpdateMaterial").Virtual();
    TRANSIL_METHOD_AS(OnFillVBOImpl, "OnFillVBO").Virtual();
    TRANSIL_METHOD_AS(SetNativeSizeImpl, "SetNativeSize").Virtual();
    TRANSIL_METHOD_AS(RaycastImpl, "Raycast").Virtual();
    TRANSIL_METHOD(GetPixelAdjustedRect);
    TRANSIL_METHOD(PixelAdjustPoint);
    TRANSIL_METHOD(CrossFadeAlpha);
    TRANSIL_METHOD(RegisterDirtyLayoutCallback);
    TRANSIL_METHOD(UnregisterDirtyLayoutCallback);
    TRANSIL_METHOD(RegisterDirtyVerticesCallback);
    TRANSIL_METHOD(UnregisterDirtyVerticesCallback);
    TRANSIL_METHOD(RegisterDirtyMaterialCallback);
    TRANSIL_METHOD(UnregisterDirtyMaterialCallback);
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
    TRANSIL_METHOD_AS(OnRectTransformDimensionsChangeImpl, "OnRectTransformDimensionsChange");
    TRANSIL_METHOD_AS(OnBeforeTransformParentChangedImpl, "OnBeforeTransformParentChanged");
    TRANSIL_METHOD_AS(OnTransformParentChangedImpl, "OnTransformParentChanged");
    TRANSIL_METHOD_AS(OnDidApplyAnimationPropertiesImpl, "OnDidApplyAnimationProperties");
}

void Graphic::Ctor()
{
    m_Color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    if (m_ColorTweenRunner == nullptr)
        m_ColorTweenRunner = Transil::New<CoroutineTween::TweenRunner<CoroutineTween::ColorTween>>();
    // The runner plays its coroutines on this graphic, and StartTween refuses to run without a
    // host.
    m_ColorTweenRunner->Init(this);
}

// A template for one vertex: callers overwrite position, colour and uv0 and keep the normal and
// tangent set here.
UIVertex Graphic::SimpleVert()
{
    UIVertex v{};
    v.normal = Vector3{0.0f, 0.0f, -1.0f};
    v.color = Color32{255, 255, 255, 255};
    v.tangent = Vector4{1.0f, 0.0f, 0.0f, -1.0f};
    return v;
}

// Grows the backing array to exactly `capacity` and leaves the count alone. A list holding 4
// vertices that is asked for 300 gets a new array with those 4 copied to the front and still
// counts 4. A list that is already large enough is untouched.
void EnsureVertexCapacity(VertexList* list, int32_t capacity)
{
    if (list->Capacity() >= capacity)
        return;
    auto* items = Transil::Array<UIVertex>::New(capacity);
    if (list->m_Size > 0)
        std::memcpy(static_cast<void*>(items->Data()), list->m_Items->Data(), sizeof(UIVertex) * size_t(list->m_Size));
    list->m_Items = items;
}

VertexListPool* Graphic::VboPool()
{
    // The first action runs when a list is taken and reserves room for 300 vertices; the second
    // runs when it is returned and empties it, so the next graphic does not start with old
    // vertices.
    if (s_VboPool == nullptr)
        s_VboPool = VertexListPool::New(
            Transil::NewDelegateFromLambda<VertexListPool::ElementAction>(
                [](VertexList* list) { EnsureVertexCapacity(list, 300); }),
            Transil::NewDelegateFromLambda<VertexListPool::ElementAction>([](VertexList* list) { list->Clear(); }));
    return s_VboPool;
}

void Graphic::ResetForTests()
{
    s_DefaultUI = nullptr;
    s_WhiteTexture = nullptr;
    s_VboPool = nullptr;
}

void Graphic::set_color(Color value)
{
    // The colour is written into the vertices by OnFillVBO, so a change needs new geometry but no
    // new material. Setting the same colour again queues nothing.
    if (SetPropertyUtility::SetColor(m_Color, value))
        SetVerticesDirty();
}

RectTransform* Graphic::get_rectTransform()
{
    if (m_RectTransform == nullptr)
        m_RectTransform = GetComponent<RectTransform>();
    return m_RectTransform;
}

CanvasRenderer* Graphic::get_canvasRenderer()
{
    // The cached renderer is tested for being live, not just for null, so one that has been
    // destroyed is looked up again.
    if (!IsLive(m_CanvasRender))
        m_CanvasRender = GetComponent<CanvasRenderer>();
    return m_CanvasRender;
}

Canvas* Graphic::get_canvas()
{
    if (m_Canvas == nullptr)
        CacheCanvas();
    return m_Canvas;
}

int32_t Graphic::get_depth()
{
    CanvasRenderer* renderer = get_canvasRenderer();
    // -1 stands for having no renderer, so callers need no check of their own.
    return IsLive(renderer) ? renderer->get_absoluteDepth() : -1;
}

Material* Graphic::get_defaultGraphicMaterial()
{
    if (!IsLive(s_DefaultUI))
        s_DefaultUI = Canvas::GetDefaultCanvasMaterial();
    return s_DefaultUI;
}

void Graphic::CacheCanvas()
{
    CanvasList* list = CanvasListPool::Get();
    get_gameObject()->GetComponentsInParent<Canvas>(false, list);
    // The first canvas in the list is taken; an empty list leaves m_Canvas as it was.
    if (list->Count() > 0)
        m_Canvas = list->get_Item(0);
    CanvasListPool::Release(list);
}

void Graphic::SetAllDirtyImpl()
{
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirtyImpl()
{
    // Nothing is lost by returning here: OnEnable marks everything dirty when the graphic becomes
    // active. The vertex and material versions rely on the same.
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    if (m_OnDirtyLayoutCallback != nullptr)
        m_OnDirtyLayoutCallback->Invoke();
}

void Graphic::SetVerticesDirtyImpl()
{
    if (!IsActive())
        return;
    // The flag tells RebuildImpl which half of the work is due, since geometry and material share
    // one registration. Several changes before an update therefore cost one rebuild.
    m_VertsDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(reinterpret_cast<ICanvasElement*>(this));
    if (m_OnDirtyVertsCallback != nullptr)
        m_OnDirtyVertsCallback->Invoke();
}

void Graphic::SetMaterialDirtyImpl()
{
    if (!IsActive())
        return;
    m_MaterialDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(reinterpret_cast<ICanvasElement*>(this));
    if (m_OnDirtyMaterialCallback != nullptr)
        m_OnDirtyMaterialCallback->Invoke();
}

Material* Graphic::get_materialImpl() { return IsLive(m_Material) ? m_Material : get_defaultMaterial(); }

void Graphic::set_materialImpl(Material* value)
{
    if (SameObject(m_Material, value))
        return;
    // Null is allowed: get_material then falls back to the default material.
    m_Material = value;
    SetMaterialDirty();
}

Material* Graphic::get_materialForRenderingImpl()
{
    Material* current = get_material();
    ComponentList* components = ComponentListPool::Get();
    GetComponents<Component>(components);
    // Modifiers are chained in component order, each receiving the result of the one before. With
    // modifiers A and B the renderer gets B(A(material)), so their order on the object matters.
    for (int32_t i = 0; i < components->Count(); ++i)
        if (auto* modifier = Transil::As<IMaterialModifier>(components->get_Item(i)))
            current = modifier->GetModifiedMaterial(current);
    ComponentListPool::Release(components);
    return current;
}

void Graphic::RebuildImpl(CanvasUpdate update)
{
    // The registry also calls the graphic at other stages, but its work belongs to PreRender
    // alone.
    if (update != CanvasUpdate::PreRender)
        return;
    // The two halves are independent: a colour change rebuilds the vertices without touching the
    // material, and a new material leaves the vertices alone.
    if (m_VertsDirty) {
        UpdateGeometry();
        m_VertsDirty = false;
    }
    if (m_MaterialDirty) {
        UpdateMaterial();
        m_MaterialDirty = false;
    }
}

void Graphic::UpdateGeometryImpl()
{
    // The pooled list arrives empty. If the rectangle is missing or has a negative size it stays
    // empty, but modifiers still run and SetVertices is still called, so the renderer does not
    // keep the previous shape. A size of zero does pass the test.
    VertexList* vbo = VboPool()->Get();
    RectTransform* rect = get_rectTransform();
    if (IsLive(rect)) {
        const Rect r = rect->get_rect();
        // Not a number compares false: an undefined size draws nothing.
        if (r.m_Width >= 0.0f && r.m_Height >= 0.0f)
            OnFillVBO(vbo);
    }
    // Modifiers change the same list in place, one after the other in component order.
    ComponentList* components = ComponentListPool::Get();
    GetComponents<Component>(components);
    for (int32_t i = 0; i < components->Count(); ++i)
        if (auto* modifier = Transil::As<IVertexModifier>(components->get_Item(i)))
            modifier->ModifyVertices(vbo);
    ComponentListPool::Release(components);
    // The vertices must be handed over before the release, because releasing clears the list.
    get_canvasRenderer()->SetVertices(vbo);
    VboPool()->Release(vbo);
}

void Graphic::UpdateMaterialImpl()
{
    if (!IsActive())
        return;
    get_canvasRenderer()->SetMaterial(get_materialForRendering(), get_mainTexture());
}

void Graphic::OnFillVBOImpl(VertexList* vbo)
{
    Rect r = GetPixelAdjustedRect();
    const float x0 = r.m_XMin, y0 = r.m_YMin, x1 = r.m_XMin + r.m_Width, y1 = r.m_YMin + r.m_Height;
    UIVertex v = SimpleVert();
    v.color = Color32::op_ImplicitFromColor(m_Color);
    // One quad, starting at the minimum corner and going up, across and down. A rectangle at (-50,
    // -25) of size 100 by 50 gives (-50, -25), (-50, 25), (50, 25) and (50, -25), with uv running
    // from (0, 0) to (1, 1) at the opposite corner.
    const float corners[4][4] = {{x0, y0, 0, 0}, {x0, y1, 0, 1}, {x1, y1, 1, 1}, {x1, y0, 1, 0}};
    for (const auto& c : corners) {
        v.position = Vector3{c[0], c[1], 0.0f};
        v.uv0 = Vector2{c[2], c[3]};
        vbo->Add(v);
    }
}

// Walks from this object up to the root and asks the filters on each level; a single refusal
// rejects the point. With no filter on the way the point is accepted.
bool Graphic::RaycastImpl(Vector2 sp, Camera* eventCamera)
{
    Transform* t = get_transform();
    ComponentList* components = ComponentListPool::Get();
    // Stays set for the rest of the walk. If a group on this object ignores its parents, it is
    // still asked itself, but a group two levels up is skipped.
    bool ignoreParentGroups = false;
    while (IsLive(t)) {
        t->GetComponents<Component>(components);
        for (int32_t i = 0; i < components->Count(); ++i) {
            Component* component = components->get_Item(i);
            // Groups above one that ignores its parents' have no say; the other raycast filters up the chain all do.
            if (auto* group = Transil::As<CanvasGroup>(component)) {
                if (ignoreParentGroups)
                    continue;
                ignoreParentGroups = group->get_ignoreParentGroups();
                if (!group->IsRaycastLocationValid(sp, eventCamera)) {
                    ComponentListPool::Release(components);
                    return false;
                }
                // Keeps a group from being asked a second time as an ordinary filter below.
                continue;
            }
            if (auto* filter = Transil::As<ICanvasRaycastFilter>(component)) {
                if (!filter->IsRaycastLocationValid(sp, eventCamera)) {
                    ComponentListPool::Release(components);
                    return false;
                }
            }
        }
        t = t->get_parent();
    }
    ComponentListPool::Release(components);
    return true;
}

Rect Graphic::GetPixelAdjustedRect()
{
    Canvas* c = get_canvas();
    // Rounding to pixels applies only under a live canvas that asks for it; otherwise the plain
    // rectangle is used, also when there is no canvas.
    if (IsLive(c) && c->get_pixelPerfect())
        return RectTransformUtility::PixelAdjustRect(get_rectTransform(), c);
    return get_rectTransform()->get_rect();
}

Vector2 Graphic::PixelAdjustPoint(Vector2 point)
{
    Canvas* c = get_canvas();
    if (IsLive(c) && c->get_pixelPerfect())
        return RectTransformUtility::PixelAdjustPoint(point, get_transform(), c);
    return point;
}

// Fades the colour held by the renderer, not m_Color, so a fade neither dirties the vertices nor
// changes what get_color returns. It starts from the renderer's current colour, so a fade begun
// during another continues from where that one stands.
void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB)
{
    CanvasRenderer* renderer = get_canvasRenderer();
    if (!IsLive(renderer) || (!useRGB && !useAlpha))
        return;
    const Color current = renderer->GetColor();
    // All four channels are compared whatever the mode; if they are equal there is nothing to
    // fade.
    if (current.r == targetColor.r && current.g == targetColor.g && current.b == targetColor.b &&
        current.a == targetColor.a)
        return;
    CoroutineTween::ColorTween tween{};
    tween.m_StartColor = current;
    tween.m_TargetColor = targetColor;
    tween.m_Duration = duration;
    tween.m_IgnoreTimeScale = ignoreTimeScale;
    // The case with neither flag has returned above, so without useRGB the mode can only be Alpha.
    tween.m_TweenMode = useRGB && useAlpha
                            ? CoroutineTween::ColorTweenMode::All
                            : (useRGB ? CoroutineTween::ColorTweenMode::RGB : CoroutineTween::ColorTweenMode::Alpha);
    // The listener must be added before StartTween, because a tween without one is not a valid
    // target and would end at once.
    tween.AddOnChangedCallback(Transil::NewDelegateFromLambda<Events::VexilAction<Color>>(
        [renderer](Color color) { renderer->SetColor(color); }));
    m_ColorTweenRunner->StartTween(tween);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    // The black is only a filler: in Alpha mode red, green and blue are kept from the start
    // colour. Fading (1, 0.5, 0, 1) to alpha 0 passes through (1, 0.5, 0, 0.5).
    CrossFadeColor(Color{0.0f, 0.0f, 0.0f, alpha}, duration, ignoreTimeScale, true, false);
}

void Graphic::RegisterDirtyLayoutCallback(Events::VexilAction<>* action)
{
    // Combine returns the joined delegate and does not extend the old one, so the result has to be
    // stored. The same holds for Remove and for the other two callbacks.
    m_OnDirtyLayoutCallback = Transil::Combine(m_OnDirtyLayoutCallback, action);
}
void Graphic::UnregisterDirtyLayoutCallback(Events::VexilAction<>* action)
{
    m_OnDirtyLayoutCallback = Transil::Remove(m_OnDirtyLayoutCallback, action);
}
void Graphic::RegisterDirtyVerticesCallback(Events::VexilAction<>* action)
{
    m_OnDirtyVertsCallback = Transil::Combine(m_OnDirtyVertsCallback, action);
}
void Graphic::UnregisterDirtyVerticesCallback(Events::VexilAction<>* action)
{
    m_OnDirtyVertsCallback = Transil::Remove(m_OnDirtyVertsCallback, action);
}
void Graphic::RegisterDirtyMaterialCallback(Events::VexilAction<>* action)
{
    m_OnDirtyMaterialCallback = Transil::Combine(m_OnDirtyMaterialCallback, action);
}
void Graphic::UnregisterDirtyMaterialCallback(Events::VexilAction<>* action)
{
    m_OnDirtyMaterialCallback = Transil::Remove(m_OnDirtyMaterialCallback, action);
}

// Tells the components on this same object that the graphic was switched on or off. It runs last
// in both handlers, when the registration has already been updated.
void Graphic::NotifySiblingsEnabledDisabled()
{
    ComponentList* components = ComponentListPool::Get();
    GetComponents<Component>(components);
    for (int32_t i = 0; i < components->Count(); ++i)
        if (auto* listener = Transil::As<IGraphicEnabledDisabled>(components->get_Item(i)))
            listener->OnSiblingGraphicEnabledDisabled();
    ComponentListPool::Release(components);
}

void Graphic::OnEnableImpl()
{
    // The cache is refreshed first because the registration below files the graphic under that
    // canvas.
    CacheCanvas();
    GraphicRegistry::RegisterGraphicForCanvas(get_canvas(), this);
    if (s_WhiteTexture == nullptr)
        s_WhiteTexture = Texture2D::get_whiteTexture();
    SetAllDirty();
    NotifySiblingsEnabledDisabled();
}

void Graphic::OnDisableImpl()
{
    // Uses the cached canvas, the one the graphic was registered under.
    GraphicRegistry::UnregisterGraphicForCanvas(get_canvas(), this);
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(reinterpret_cast<ICanvasElement*>(this));
    if (CanvasRenderer* renderer = get_canvasRenderer(); IsLive(renderer))
        renderer->Clear();
    // Called directly because SetLayoutDirty does nothing for an inactive graphic, and the layout
    // still has to close the gap.
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    NotifySiblingsEnabledDisabled();
}

void Graphic::OnRectTransformDimensionsChangeImpl()
{
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    // A size the layout pass itself set must not queue the layout again, or the pass would feed itself.
    if (CanvasUpdateRegistry::IsRebuildingLayout()) {
        // The corners come from the rectangle, so a new size needs new vertices in either case.
        SetVerticesDirty();
    } else {
        SetVerticesDirty();
        SetLayoutDirty();
    }
}

void Graphic::OnBeforeTransformParentChangedImpl()
{
    // Runs while m_Canvas still names the old canvas. After the move the cache is refreshed, and
    // the entry under the old canvas could no longer be found through it.
    GraphicRegistry::UnregisterGraphicForCanvas(get_canvas(), this);
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

void Graphic::OnTransformParentChangedImpl()
{
    // An inactive graphic is not registered here; OnEnable caches the canvas and registers it
    // later.
    if (!IsActive())
        return;
    CacheCanvas();
    GraphicRegistry::RegisterGraphicForCanvas(get_canvas(), this);
    SetAllDirty();
}

// ---- GraphicRegistry ----

GraphicRegistry* GraphicRegistry::s_Instance = nullptr;
// One shared answer for canvases without graphics. It is handed out by pointer, so callers must
// not add to it.
Collections::IndexedSet* GraphicRegistry::s_EmptyList = nullptr;

TRANSIL_DEFINE_CLASS(GraphicRegistry, "VexilEngine.UI", "GraphicRegistry", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_instance);
    TRANSIL_METHOD(RegisterGraphicForCanvas);
    TRANSIL_METHOD(UnregisterGraphicForCanvas);
    TRANSIL_METHOD(GetGraphicsForCanvas);
}

void GraphicRegistry::Ctor() { m_Graphics = Transil::New<GraphicSetMap>(); }

GraphicRegistry* GraphicRegistry::get_instance()
{
    if (s_Instance == nullptr)
        s_Instance = Transil::New<GraphicRegistry>();
    return s_Instance;
}

void GraphicRegistry::RegisterGraphicForCanvas(Canvas* c, Graphic* graphic)
{
    if (!IsLive(c))
        return;
    GraphicSetMap* map = get_instance()->m_Graphics;
    Collections::IndexedSet* graphics = nullptr;
    // The set for a canvas is created with its first graphic. Adding a graphic that is already in
    // the set changes nothing, so enabling after a reparent does not file it twice.
    if (!map->TryGetValue(c, graphics)) {
        graphics = Transil::New<Collections::IndexedSet>();
        map->set_Item(c, graphics);
    }
    graphics->Add(graphic);
}

void GraphicRegistry::UnregisterGraphicForCanvas(Canvas* c, Graphic* graphic)
{
    if (!IsLive(c))
        return;
    Collections::IndexedSet* graphics = nullptr;
    // Only the entry is removed; an emptied set stays in the map for the next graphic. Removal
    // moves the last graphic into the free slot, so the order in a set is not the order of
    // registration.
    if (get_instance()->m_Graphics->TryGetValue(c, graphics))
        graphics->Remove(graphic);
}

// Returns the live set and not a copy, so it changes as graphics come and go. The result is never
// null: a null or unknown canvas gets the shared empty set.
Collections::IndexedSet* GraphicRegistry::GetGraphicsForCanvas(Canvas* canvas)
{
    Collections::IndexedSet* graphics = nullptr;
    if (canvas != nullptr && get_instance()->m_Graphics->TryGetValue(canvas, graphics))
        return graphics;
    if (s_EmptyList == nullptr)
        s_EmptyList = Transil::New<Collections::IndexedSet>();
    return s_EmptyList;
}

// ---- MaskableGraphic ----

TRANSIL_DEFINE_RECORD(MaskableGraphic, "VexilEngine.UI", "MaskableGraphic", "Packages",
                      &Transil::ParentClassOf<Graphic>, Reference, Transil::kClassPublic | Transil::kClassAbstract)
{
    b.Interface<IMaskable>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_maskable);
    TRANSIL_METHOD(set_maskable);
    TRANSIL_METHOD_AS(ParentMaskStateChangedImpl, "ParentMaskStateChanged").Virtual();
    TRANSIL_METHOD_AS(get_materialImpl, "get_material");
    TRANSIL_METHOD_AS(SetMaterialDirtyImpl, "SetMaterialDirty");
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
    TRANSIL_METHOD_AS(OnTransformParentChangedImpl, "OnTransformParentChanged");
}

void MaskableGraphic::Ctor()
{
    m_Maskable = true;
    // Starts stale, so the first request for the material looks for masks above.
    m_ShouldRecalculate = true;
    Graphic::Ctor();
}

void MaskableGraphic::set_maskable(bool value)
{
    if (value == m_Maskable)
        return;
    m_Maskable = value;
    // m_Maskable feeds m_IncludeForMasking, so the cached state is stale, and the material built
    // from it has to be replaced too.
    m_ShouldRecalculate = true;
    SetMaterialDirty();
}

void MaskableGraphic::ParentMaskStateChangedImpl()
{
    m_ShouldRecalculate = true;
    SetMaterialDirty();
}

// Counts the parents with an enabled mask, starting above `transform`, so a mask on the graphic's
// own object does not count. Three such parents give 3, ten give 8, and a missing transform gives
// 0.
int32_t MaskableGraphic::GetStencilForGraphic(Transform* transform, Graphic* graphic)
{
    int32_t depth = 0;
    if (!IsLive(transform))
        return 0;
    ComponentList* components = ComponentListPool::Get();
    for (Transform* t = transform->get_parent(); IsLive(t); t = t->get_parent()) {
        t->GetComponents<Component>(components);
        for (int32_t i = 0; i < components->Count(); ++i) {
            auto* mask = Transil::As<IMask>(components->get_Item(i));
            // One level per masking parent, capped at the stencil buffer's 8 bits.
            if (mask != nullptr && mask->MaskEnabled()) {
                depth = depth + 1 > 8 ? 8 : depth + 1;
                // Leaves only the loop over this parent's components: two masks on one object
                // count as one level.
                break;
            }
        }
    }
    ComponentListPool::Release(components);
    return depth;
}

void MaskableGraphic::UpdateInternalState()
{
    if (!m_ShouldRecalculate)
        return;
    m_StencilValue = GetStencilForGraphic(get_transform(), this);
    // Any mask component on a parent counts here, enabled or not, while m_StencilValue counts
    // enabled ones only. Below a single disabled mask this flag is true and the stencil value is
    // 0.
    m_IncludeForMasking = false;
    if (m_Maskable) {
        ComponentList* components = ComponentListPool::Get();
        for (Transform* t = get_transform()->get_parent(); IsLive(t) && !m_IncludeForMasking; t = t->get_parent()) {
            t->GetComponents<Component>(components);
            for (int32_t i = 0; i < components->Count(); ++i)
                if (Transil::As<IMask>(components->get_Item(i)) != nullptr) {
                    m_IncludeForMasking = true;
                    break;
                }
        }
        ComponentListPool::Release(components);
    }
    // The parents are not walked again until a change of masks, of parent or of the maskable
    // setting, or a new enable, marks the state stale.
    m_ShouldRecalculate = false;
}

Material* MaskableGraphic::get_materialImpl()
{
    // Must come first, because both the decision and the stencil value below are read from the
    // state it refreshes.
    UpdateInternalState();
    if (m_IncludeForMasking) {
        // Built once and kept until ClearMaskMaterial. A depth of 3 gives (1 << 3) - 1 = 7, and
        // the cap of 8 gives 255, which still fits the 8 bits.
        if (m_MaskMaterial == nullptr)
            // Drawn only where every mask above it has written its bit: the stencil must equal all the lower bits.
            m_MaskMaterial = StencilMaterial::Add(Graphic::get_materialImpl(), (1 << m_StencilValue) - 1);
        if (m_MaskMaterial != nullptr)
            return m_MaskMaterial;
    }
    // Reached when no mask applies, and also when no stencil material was obtained: the graphic is
    // then drawn with its plain material.
    return Graphic::get_materialImpl();
}

// Counterpart of StencilMaterial::Add in get_materialImpl. Clearing the field makes the next
// request build a material from the current base material and depth.
void MaskableGraphic::ClearMaskMaterial()
{
    StencilMaterial::Remove(m_MaskMaterial);
    m_MaskMaterial = nullptr;
}

void MaskableGraphic::SetMaterialDirtyImpl()
{
    Graphic::SetMaterialDirtyImpl();
    // The stencil material was made from the old base material, so keeping it would hide a newly
    // set one.
    ClearMaskMaterial();
}

void MaskableGraphic::OnEnableImpl()
{
    Graphic::OnEnableImpl();
    // The parents' masks may have changed while the graphic was disabled. The rebuild queued by
    // the base call comes later, so it already sees the refreshed state.
    m_ShouldRecalculate = true;
}

void MaskableGraphic::OnDisableImpl()
{
    Graphic::OnDisableImpl();
    // A disabled graphic does not hold on to a stencil material; one is requested again after it
    // is enabled.
    ClearMaskMaterial();
}

void MaskableGraphic::OnTransformParentChangedImpl()
{
    Graphic::OnTransformParentChangedImpl();
    // Set even when the base version returned early for an inactive graphic, because the masks
    // above differ under a new parent either way.
    m_ShouldRecalculate = true;
}

}  // namespace VexilEngine::UI
