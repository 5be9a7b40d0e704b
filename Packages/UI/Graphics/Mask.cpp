/*
 * Hands out counted stencil copies of materials and turns a graphic into a mask for the graphics
 * below it. When a mask is enabled or disabled, or a graphic beside it changes state, it sets the
 * mask flag on its own renderer, marks its graphic's material dirty and tells the maskable
 * components below. A dirty graphic then asks for its material again, and the mask answers with a
 * private copy. The stencil copies live in one static list, so a successful Add has to be matched
 * by one Remove.
 */
#include "Packages/UI/Graphics/Mask.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/String.h"

#include <string>

namespace VexilEngine::UI {

using EventSystems::IsLive;

namespace {
constexpr int32_t kHideAndDontSave = 61;

// A null name becomes empty text; the object itself must not be null.
std::string NameText(VexilEngine::Object* object)
{
    Transil::String* name = object->get_name();
    return name != nullptr ? name->ToUtf8() : std::string();
}

// The caller owns the copy: both users here keep it in a field and later pass it to
// Misc::DestroyImmediate.
Material* CopyMaterial(Material* source)
{
    auto* copy = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
    copy->CtorMaterial(source);
    return copy;
}
}  // namespace

TRANSIL_DEFINE_CLASS(MatEntry, "VexilEngine.UI", "StencilMaterial/MatEntry", "Packages", Transil::Object) {}

// Null until List() is first called, so go through List() rather than reading this directly.
MatEntryList* StencilMaterial::m_List = nullptr;

TRANSIL_DEFINE_CLASS(StencilMaterial, "VexilEngine.UI", "StencilMaterial", "Packages", Transil::Object)
{
    TRANSIL_METHOD(Add);
    TRANSIL_METHOD(Remove);
}

MatEntryList* StencilMaterial::List()
{
    if (m_List == nullptr)
        m_List = MatEntryList::New();
    return m_List;
}

// The key is the pair of base material and id. If two graphics ask for the same base with id 1,
// the first gets a new copy with count 1, the second the same pointer with count 2. Null means no
// copy was made, and the caller has nothing to give back.
Material* StencilMaterial::Add(Material* baseMat, int32_t stencilID)
{
    if (stencilID <= 0 || !IsLive(baseMat))
        return nullptr;
    if (!baseMat->HasProperty(Transil::String::New("_Stencil"))) {
        const std::string text = "Material " + NameText(baseMat) + " doesn't have stencil properties";
        Debug::LogWarning(Transil::String::New(text.c_str()), baseMat);
        return nullptr;
    }
    MatEntryList* list = List();
    for (int32_t i = 0; i < list->Count(); ++i) {
        MatEntry* entry = list->get_Item(i);
        if (EventSystems::SameObject(entry->baseMat, baseMat) && entry->stencilID == stencilID) {
            ++entry->count;
            return entry->customMat;
        }
    }
    auto* entry = Transil::New<MatEntry>();
    // The first count belongs to the caller this copy is made for.
    entry->count = 1;
    entry->baseMat = baseMat;
    entry->customMat = CopyMaterial(baseMat);
    const std::string name = "Stencil " + std::to_string(stencilID) + " (" + NameText(baseMat) + ")";
    entry->customMat->set_name(Transil::String::New(name.c_str()));
    entry->customMat->set_hideFlags(kHideAndDontSave);
    entry->stencilID = stencilID;
    // This property is optional, unlike "_Stencil": without it the copy still gets its id, but no
    // comparison is set.
    if (baseMat->HasProperty(Transil::String::New("_StencilComp")))
        entry->customMat->SetInt(Transil::String::New("_StencilComp"), 3);
    entry->customMat->SetInt(Transil::String::New("_Stencil"), stencilID);
    list->Add(entry);
    return entry->customMat;
}

// Null is ignored, so the result of a refused Add may be passed in; a material not in the list
// changes nothing. With two holders the first call takes the count from 2 to 1 and keeps the copy,
// the second reaches 0 and drops it.
void StencilMaterial::Remove(Material* customMat)
{
    if (customMat == nullptr)
        return;
    MatEntryList* list = List();
    for (int32_t i = 0; i < list->Count(); ++i) {
        MatEntry* entry = list->get_Item(i);
        if (entry->customMat != customMat)
            continue;
        if (--entry->count == 0) {
            Misc::DestroyImmediate(entry->customMat);
            entry->baseMat = nullptr;
            // Shifts the later entries down, which is fine only because the loop ends right after.
            list->RemoveAt(i);
        }
        return;
    }
}

TRANSIL_DEFINE_CLASS(Misc, "VexilEngine.UI", "Misc", "Packages", Transil::Object)
{
    TRANSIL_METHOD(Destroy);
    TRANSIL_METHOD(DestroyImmediate);
}

// The player is always playing: a game object leaves its parent first, then the engine's deferred destroy.
void Misc::Destroy(VexilEngine::Object* obj)
{
    if (!IsLive(obj))
        return;
    // Other objects, such as components and materials, have no parent to leave and go straight to
    // the destroy.
    if (auto* go = Transil::As<GameObject>(obj))
        go->get_transform()->set_parent(nullptr);
    VexilEngine::Object::Destroy(obj);
}

// Outside the editor the immediate destroy is the deferred one.
void Misc::DestroyImmediate(VexilEngine::Object* obj)
{
    if (!IsLive(obj))
        return;
    VexilEngine::Object::Destroy(obj);
}

TRANSIL_DEFINE_CLASS(Mask, "VexilEngine.UI", "Mask", "Packages", EventSystems::UIBehaviour)
{
    b.Interface<IGraphicEnabledDisabled>();
    b.Interface<IMask>();
    b.Interface<ICanvasRaycastFilter>();
    b.Interface<IMaterialModifier>();
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<DisallowMultipleComponent>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_graphic);
    TRANSIL_METHOD(get_rectTransform);
    TRANSIL_METHOD(get_showMaskGraphic);
    TRANSIL_METHOD(set_showMaskGraphic);
    // The methods marked Virtual are those the header calls through CallVirtual, under the name
    // without the suffix.
    TRANSIL_METHOD_AS(OnSiblingGraphicEnabledDisabledImpl, "OnSiblingGraphicEnabledDisabled").Virtual();
    TRANSIL_METHOD_AS(MaskEnabledImpl, "MaskEnabled").Virtual();
    TRANSIL_METHOD_AS(IsRaycastLocationValidImpl, "IsRaycastLocationValid").Virtual();
    TRANSIL_METHOD_AS(GetModifiedMaterialImpl, "GetModifiedMaterial").Virtual();
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
}

// Looks again whenever the cached graphic is no longer live. The result may still be null when the
// object has no graphic, so callers test it with IsLive.
Graphic* Mask::get_graphic()
{
    if (!IsLive(m_Graphic))
        m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

RectTransform* Mask::get_rectTransform()
{
    if (m_RectTransform == nullptr)
        m_RectTransform = GetComponent<RectTransform>();
    return m_RectTransform;
}

void Mask::set_showMaskGraphic(bool value)
{
    if (m_ShowMaskGraphic == value)
        return;
    m_ShowMaskGraphic = value;
    // The new value reaches the screen only through GetModifiedMaterialImpl, which runs when the
    // dirty graphic fetches its material again.
    if (Graphic* g = get_graphic(); IsLive(g))
        g->SetMaterialDirty();
}

bool Mask::MaskEnabledImpl() { return IsActive() && IsLive(get_graphic()); }

// Tests the rectangle, not the graphic's shape: a point over a transparent corner still counts as
// inside.
bool Mask::IsRaycastLocationValidImpl(Vector2 sp, Camera* eventCamera)
{
    return RectTransformUtility::RectangleContainsScreenPoint(get_rectTransform(), sp, eventCamera);
}

Material* Mask::GetModifiedMaterialImpl(Material* baseMaterial)
{
    // Runs before the early return too, so an inactive mask keeps no copy and an active one holds
    // at most one. The returned copy stays the mask's own and lasts until the next call or the
    // disable.
    ClearCachedMaterial();
    if (!IsActive() || !IsLive(baseMaterial))
        return baseMaterial;
    m_RenderMaterial = CopyMaterial(baseMaterial);
    const std::string name = "Mask  (" + NameText(baseMaterial) + ")";
    m_RenderMaterial->set_name(Transil::String::New(name.c_str()));
    m_RenderMaterial->set_hideFlags(kHideAndDontSave);
    if (m_RenderMaterial->HasProperty(Transil::String::New("_ColorMask"))) {
        // With 0 no colour is written, so the graphic is hidden yet still drawn as a mask.
        m_RenderMaterial->SetInt(Transil::String::New("_ColorMask"), m_ShowMaskGraphic ? 15 : 0);
    } else {
        const std::string text =
            "Material " + Transil::ObjectToString(baseMaterial)->ToUtf8() + " doesn't have color mask";
        Debug::LogWarning(Transil::String::New(text.c_str()), baseMaterial);
    }
    return m_RenderMaterial;
}

void Mask::OnEnableImpl()
{
    EventSystems::UIBehaviour::OnEnableImpl();
    NotifyMaskStateChanged();
}

void Mask::OnDisableImpl()
{
    EventSystems::UIBehaviour::OnDisableImpl();
    // Comes before the notification, which makes the graphic ask again; being inactive, the mask
    // then returns the base material unchanged.
    ClearCachedMaterial();
    NotifyMaskStateChanged();
}

void Mask::ClearCachedMaterial()
{
    if (m_RenderMaterial != nullptr)
        Misc::DestroyImmediate(m_RenderMaterial);
    // The destroy is deferred, so the pointer is dropped here to keep the old copy from being used
    // again.
    m_RenderMaterial = nullptr;
}

void Mask::NotifyMaskStateChanged()
{
    if (Graphic* g = get_graphic(); IsLive(g)) {
        g->get_canvasRenderer()->set_isMask(IsActive());
        g->SetMaterialDirty();
    }
    // The list is borrowed from a pool: an early return added below would have to release it as
    // well.
    ComponentList* components = ComponentListPool::Get();
    get_gameObject()->GetComponentsInChildren<Component>(false, components);
    GameObject* own = get_gameObject();
    for (int32_t i = 0; i < components->Count(); ++i) {
        Component* component = components->get_Item(i);
        // The search includes this object itself, whose graphic was already handled above.
        if (!IsLive(component) || EventSystems::SameObject(component->get_gameObject(), own))
            continue;
        if (auto* maskable = Transil::As<IMaskable>(component))
            maskable->ParentMaskStateChanged();
    }
    ComponentListPool::Release(components);
}

}  // namespace VexilEngine::UI
