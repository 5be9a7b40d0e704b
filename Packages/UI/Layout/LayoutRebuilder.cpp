#include "Packages/UI/Layout/LayoutRebuilder.h"

#include "Packages/UI/Core/Graphic.h"
#include "Packages/UI/EventSystems/ExecuteEvents.h"

#include "Platform/Transil/String.h"

#include <limits>

namespace VexilEngine::UI {

using EventSystems::IsLive;

TRANSIL_DEFINE_INTERFACE(ILayoutController, "VexilEngine.UI", "ILayoutController", "Packages")
{
    b.Declaration("SetLayoutHorizontal", {}, Transil::TypeOf<void>(), Transil::kMethodPublic);
    b.Declaration("SetLayoutVertical", {}, Transil::TypeOf<void>(), Transil::kMethodPublic);
}

TRANSIL_DEFINE_INTERFACE(ILayoutGroup, "VexilEngine.UI", "ILayoutGroup", "Packages") {}

TRANSIL_DEFINE_INTERFACE(ILayoutSelfController, "VexilEngine.UI", "ILayoutSelfController", "Packages") {}

TRANSIL_DEFINE_INTERFACE(ILayoutIgnorer, "VexilEngine.UI", "ILayoutIgnorer", "Packages")
{
    b.Declaration("get_ignoreLayout", {}, Transil::TypeOf<bool>(), Transil::kMethodPublic);
}

namespace {
using RebuilderPool = ObjectPool<LayoutRebuilder>;
using RebuilderList = Transil::List<LayoutRebuilder*>;

RebuilderPool* s_RebuilderPool = nullptr;
// Rebuilders whose layout ran this update; they stay in the registry's queue until it is cleared, so they go back
// to the pool only once no layout update is running.
RebuilderList* s_FinishedRebuilders = nullptr;
ReapplyDrivenProperties* s_ReapplyHandler = nullptr;

RebuilderPool* Rebuilders()
{
    if (s_RebuilderPool == nullptr) {
        s_RebuilderPool = RebuilderPool::New(nullptr, nullptr);
        s_FinishedRebuilders = RebuilderList::New();
    }
    return s_RebuilderPool;
}

bool IsDisabledBehaviour(Component* component)
{
    auto* behaviour = Transil::As<Behaviour>(component);
    return behaviour != nullptr && (!behaviour->get_enabled() || !behaviour->get_isActiveAndEnabled());
}

// Children first: a rectangle without layout elements ends the descent.
void CalculateLayoutInputs(RectTransform* rect, bool horizontal)
{
    if (!IsLive(rect))
        return;
    ComponentList* components = ComponentListPool::Get();
    rect->GetComponents<Component>(components);
    for (int32_t i = components->Count() - 1; i >= 0; --i)
        if (Transil::As<ILayoutElement>(components->get_Item(i)) == nullptr ||
            IsDisabledBehaviour(components->get_Item(i)))
            components->RemoveAt(i);
    if (components->Count() > 0) {
        const int32_t childCount = rect->get_childCount();
        for (int32_t i = 0; i < childCount; ++i)
            CalculateLayoutInputs(Transil::As<RectTransform>(rect->GetChild(i)), horizontal);
        for (int32_t i = 0; i < components->Count(); ++i) {
            auto* element = Transil::As<ILayoutElement>(components->get_Item(i));
            if (horizontal)
                element->CalculateLayoutInputHorizontal();
            else
                element->CalculateLayoutInputVertical();
        }
    }
    ComponentListPool::Release(components);
}

// Parents first; self-controllers before the other controllers of one rectangle.
void SetLayouts(RectTransform* rect, bool horizontal)
{
    if (!IsLive(rect))
        return;
    ComponentList* components = ComponentListPool::Get();
    rect->GetComponents<Component>(components);
    for (int32_t i = components->Count() - 1; i >= 0; --i)
        if (Transil::As<ILayoutController>(components->get_Item(i)) == nullptr ||
            IsDisabledBehaviour(components->get_Item(i)))
            components->RemoveAt(i);
    if (components->Count() > 0) {
        for (int32_t pass = 0; pass < 2; ++pass) {
            for (int32_t i = 0; i < components->Count(); ++i) {
                Component* component = components->get_Item(i);
                const bool self = Transil::As<ILayoutSelfController>(component) != nullptr;
                if (self != (pass == 0))
                    continue;
                auto* controller = Transil::As<ILayoutController>(component);
                if (horizontal)
                    controller->SetLayoutHorizontal();
                else
                    controller->SetLayoutVertical();
            }
        }
        const int32_t childCount = rect->get_childCount();
        for (int32_t i = 0; i < childCount; ++i)
            SetLayouts(Transil::As<RectTransform>(rect->GetChild(i)), horizontal);
    }
    ComponentListPool::Release(components);
}
}  // namespace

TRANSIL_DEFINE_CLASS(LayoutRebuilder, "VexilEngine.UI", "LayoutRebuilder", "Packages", Transil::Object)
{
    b.Interface<ICanvasElement>();
    b.StaticConstructor(&LayoutRebuilder::StaticInit);
    TRANSIL_METHOD(Rebuild);
    TRANSIL_METHOD(get_transform);
    TRANSIL_METHOD(IsDestroyed);
    TRANSIL_METHOD_AS(GetHashCodeImpl, "GetHashCode");
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD(MarkLayoutForRebuild);
    TRANSIL_METHOD(MarkLayoutRootForRebuild);
    TRANSIL_METHOD(StripDisabledBehavioursFromList);
    TRANSIL_METHOD(ValidLayoutGroup);
    TRANSIL_METHOD(ValidController);
    TRANSIL_METHOD(ReapplyDrivenProperties);
}

void LayoutRebuilder::StaticInit()
{
    if (s_ReapplyHandler != nullptr)
        return;
    s_ReapplyHandler = Transil::NewDelegateFromLambda<VexilEngine::ReapplyDrivenProperties>(
        [](RectTransform* driven) { LayoutRebuilder::MarkLayoutForRebuild(driven); });
    RectTransform::add_reapplyDrivenProperties(s_ReapplyHandler);
}

void LayoutRebuilder::ResetForTests()
{
    if (s_ReapplyHandler != nullptr)
        RectTransform::reapplyDrivenProperties = nullptr;
    s_ReapplyHandler = nullptr;
    s_RebuilderPool = nullptr;
    s_FinishedRebuilders = nullptr;
}

void LayoutRebuilder::Initialize(RectTransform* controller)
{
    m_ToRebuild = controller;
    m_CachedHasFromTrasnform = IsLive(controller) ? Transil::ObjectGetHashCode(controller) : 0;
}

Transform* LayoutRebuilder::get_transform() { return m_ToRebuild; }

bool LayoutRebuilder::IsDestroyed() { return !IsLive(m_ToRebuild); }

bool LayoutRebuilder::EqualsImpl(Transil::Object* other)
{
    auto* rebuilder = Transil::As<LayoutRebuilder>(other);
    return rebuilder != nullptr && rebuilder->m_ToRebuild == m_ToRebuild;
}

Transil::String* LayoutRebuilder::ToStringImpl()
{
    return Transil::String::Concat(
        Transil::String::New("(Layout Rebuilder for) "),
        m_ToRebuild != nullptr ? Transil::ObjectToString(m_ToRebuild) : Transil::String::New(""));
}

void LayoutRebuilder::Rebuild(CanvasUpdate executing)
{
    if (executing == CanvasUpdate::Layout && IsLive(m_ToRebuild)) {
        CalculateLayoutInputs(m_ToRebuild, true);
        SetLayouts(m_ToRebuild, true);
        CalculateLayoutInputs(m_ToRebuild, false);
        SetLayouts(m_ToRebuild, false);
    } else if (executing == CanvasUpdate::PostLayout) {
        Rebuilders();
        s_FinishedRebuilders->Add(this);
    }
}

void LayoutRebuilder::StripDisabledBehavioursFromList(ComponentList* components)
{
    for (int32_t i = components->Count() - 1; i >= 0; --i)
        if (IsDisabledBehaviour(components->get_Item(i)))
            components->RemoveAt(i);
}

template <class Interface>
bool LayoutRebuilder::HasEnabled(RectTransform* rect)
{
    if (!IsLive(rect))
        return false;
    ComponentList* components = ComponentListPool::Get();
    rect->GetComponents<Component>(components);
    bool found = false;
    for (int32_t i = 0; i < components->Count() && !found; ++i) {
        Component* component = components->get_Item(i);
        found = Transil::As<Interface>(component) != nullptr && !IsDisabledBehaviour(component);
    }
    ComponentListPool::Release(components);
    return found;
}

bool LayoutRebuilder::ValidLayoutGroup(RectTransform* parent) { return HasEnabled<ILayoutGroup>(parent); }

bool LayoutRebuilder::ValidController(RectTransform* layoutRoot) { return HasEnabled<ILayoutController>(layoutRoot); }

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect)
{
    if (!IsLive(rect))
        return;
    StaticInit();
    RectTransform* layoutRoot = rect;
    while (true) {
        Transform* parentTransform = layoutRoot->get_parent();
        auto* parent = IsLive(parentTransform) ? Transil::As<RectTransform>(parentTransform) : nullptr;
        if (!ValidLayoutGroup(parent))
            break;
        layoutRoot = parent;
    }
    if (layoutRoot == rect && !ValidController(layoutRoot))
        return;
    MarkLayoutRootForRebuild(layoutRoot);
}

void LayoutRebuilder::MarkLayoutRootForRebuild(RectTransform* controller)
{
    if (!IsLive(controller))
        return;
    RebuilderPool* pool = Rebuilders();
    if (!CanvasUpdateRegistry::IsRebuildingLayout()) {
        for (int32_t i = 0; i < s_FinishedRebuilders->Count(); ++i)
            pool->Release(s_FinishedRebuilders->get_Item(i));
        s_FinishedRebuilders->Clear();
    }
    LayoutRebuilder* rebuilder = pool->Get();
    rebuilder->Initialize(controller);
    CanvasUpdateRegistry* registry = CanvasUpdateRegistry::get_instance();
    if (registry->m_LayoutRebuildQueue->Contains(rebuilder)) {
        pool->Release(rebuilder);
        return;
    }
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(reinterpret_cast<ICanvasElement*>(rebuilder));
}

float LayoutUtility::GetPreferredWidth(RectTransform* rect)
{
    const float minimum = GetLayoutProperty(rect, Property::MinWidth, 0.0f);
    const float preferred = GetLayoutProperty(rect, Property::PreferredWidth, 0.0f);
    return preferred > minimum ? preferred : minimum;
}

float LayoutUtility::GetPreferredHeight(RectTransform* rect)
{
    const float minimum = GetLayoutProperty(rect, Property::MinHeight, 0.0f);
    const float preferred = GetLayoutProperty(rect, Property::PreferredHeight, 0.0f);
    return preferred > minimum ? preferred : minimum;
}

float LayoutUtility::GetLayoutProperty(RectTransform* rect, Property property, float defaultValue,
                                       ILayoutElement** source)
{
    if (source != nullptr)
        *source = nullptr;
    if (!IsLive(rect))
        return 0.0f;
    float best = defaultValue;
    int32_t bestPriority = std::numeric_limits<int32_t>::min();
    ComponentList* components = ComponentListPool::Get();
    rect->GetComponents<Component>(components);
    for (int32_t i = 0; i < components->Count(); ++i) {
        Component* component = components->get_Item(i);
        auto* element = Transil::As<ILayoutElement>(component);
        if (element == nullptr || IsDisabledBehaviour(component))
            continue;
        const int32_t priority = element->get_layoutPriority();
        if (priority < bestPriority)
            continue;
        float value = 0.0f;
        switch (property) {
        case Property::MinWidth:
            value = element->get_minWidth();
            break;
        case Property::PreferredWidth:
            value = element->get_preferredWidth();
            break;
        case Property::FlexibleWidth:
            value = element->get_flexibleWidth();
            break;
        case Property::MinHeight:
            value = element->get_minHeight();
            break;
        case Property::PreferredHeight:
            value = element->get_preferredHeight();
            break;
        case Property::FlexibleHeight:
            value = element->get_flexibleHeight();
            break;
        }
        // Negative: not set. Not a number compares false and is skipped likewise.
        if (!(value >= 0.0f))
            continue;
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
            if (source != nullptr)
                *source = element;
        } else if (value > best) {
            best = value;
            if (source != nullptr)
                *source = element;
        }
    }
    ComponentListPool::Release(components);
    return best;
}

TRANSIL_DEFINE_CLASS(LayoutUtility, "VexilEngine.UI", "LayoutUtility", "Packages", Transil::Object)
{
    TRANSIL_METHOD(GetMinSize);
    TRANSIL_METHOD(GetPreferredSize);
    TRANSIL_METHOD(GetFlexibleSize);
    TRANSIL_METHOD(GetMinWidth);
    TRANSIL_METHOD(GetPreferredWidth);
    TRANSIL_METHOD(GetFlexibleWidth);
    TRANSIL_METHOD(GetMinHeight);
    TRANSIL_METHOD(GetPreferredHeight);
    TRANSIL_METHOD(GetFlexibleHeight);
}

}  // namespace VexilEngine::UI

VEXIL_UI_DEFINE_POOL_RECORD(VexilEngine::UI::LayoutRebuilder, "ObjectPool`1[LayoutRebuilder]")
