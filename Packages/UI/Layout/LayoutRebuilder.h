#pragma once
// The auto layout's core: the controller interfaces (ILayoutController, ILayoutGroup, ILayoutSelfController,
// ILayoutIgnorer; ILayoutElement is the graphics' own), the rebuilder that a change queues for the topmost rectangle
// of its layout chain, and the size queries that pick among a rectangle's layout elements by priority.
//
// A rebuild gathers sizes bottom-up and applies them top-down, horizontal before vertical: calculate horizontal
// inputs, set horizontal layouts, calculate vertical inputs, set vertical layouts.
#include "Packages/UI/Core/CanvasUpdateRegistry.h"
#include "Packages/UI/Core/ObjectPool.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

#include <cstdint>
#include <utility>

namespace VexilEngine::UI {

struct ILayoutElement;

// Interface calls of the layout's hot loops: the interface's declaration is found by name once per call site, then
// each call resolves the object's implementation through its class's table.
// The last class met at a call site and its implementation.
struct DeclaredCallSite {
    const Transil::Method* declared = nullptr;
    const Transil::Class* lastClass = nullptr;
    const Transil::Method* lastTarget = nullptr;
};
template <class R, class... A>
R CallDeclared(Transil::Object* self, Transil::Class* (*interfaceClass)() noexcept, DeclaredCallSite& site,
               const char* name, A... arguments)
{
    const Transil::Method* target = site.lastTarget;
    if (self->m_Class != site.lastClass || target == nullptr) {
        target = site.declared != nullptr ? self->m_Class->ResolveVirtual(site.declared) : nullptr;
        if (target == nullptr || target->m_Direct == nullptr)
            return Transil::CallInterface<R, A...>(self, interfaceClass(), name, arguments...);
        site.lastClass = self->m_Class;
        site.lastTarget = target;
    }
    return reinterpret_cast<R (*)(Transil::Object*, A...)>(target->m_Direct)(self, arguments...);
}
#define VEXIL_LAYOUT_CALL(R, self, Interface, name, ...)                                               \
    [&]() -> R {                                                                                       \
        static ::VexilEngine::UI::DeclaredCallSite s_Site{Interface::StaticClass()->FindMethod(name)}; \
        return ::VexilEngine::UI::CallDeclared<R>(self, &Interface::StaticClass, s_Site,               \
                                                  name __VA_OPT__(, ) __VA_ARGS__);                    \
    }()

// Sets sizes and positions: of its children (ILayoutGroup) or of its own rectangle (ILayoutSelfController).
struct ILayoutController : Transil::Object {
    TRANSIL_CLASS(ILayoutController);
    void SetLayoutHorizontal() { VEXIL_LAYOUT_CALL(void, this, ILayoutController, "SetLayoutHorizontal"); }
    void SetLayoutVertical() { VEXIL_LAYOUT_CALL(void, this, ILayoutController, "SetLayoutVertical"); }
};

// A controller that lays out its children; a parent with one chains the marking upwards.
struct ILayoutGroup : Transil::Object {
    TRANSIL_CLASS(ILayoutGroup);
};

// A controller that sizes its own rectangle; it runs before the groups on the same rectangle.
struct ILayoutSelfController : Transil::Object {
    TRANSIL_CLASS(ILayoutSelfController);
};

// A rectangle whose parent groups skip it while ignoreLayout is true.
struct ILayoutIgnorer : Transil::Object {
    TRANSIL_CLASS(ILayoutIgnorer);
    bool get_ignoreLayout() { return VEXIL_LAYOUT_CALL(bool, this, ILayoutIgnorer, "get_ignoreLayout"); }
};

// The queued rebuild of one layout root. Two rebuilders of the same root are equal, so the registry's queue folds
// them; rebuilders come from a pool and return to it once their layout has run.
struct LayoutRebuilder : Transil::Object {
    TRANSIL_CLASS(LayoutRebuilder);
    TRANSIL_DECLARE_FIELD(RectTransform*, m_ToRebuild, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_CachedHasFromTrasnform, .Flags(Transil::kFieldPrivate));

    static void StaticInit();
    void Initialize(RectTransform* controller);
    Transform* get_transform();
    bool IsDestroyed();
    // Only in the Layout stage: the four passes over the root.
    void Rebuild(CanvasUpdate executing);
    int32_t GetHashCodeImpl() { return m_CachedHasFromTrasnform; }
    bool EqualsImpl(Transil::Object* other);
    Transil::String* ToStringImpl();

    // Queues the layout root above rect: the outermost rectangle reached through parents that have an enabled
    // layout group, when that is rect itself only if rect has an enabled controller.
    static void MarkLayoutForRebuild(RectTransform* rect);
    static void MarkLayoutRootForRebuild(RectTransform* controller);
    // Drops every behaviour that is disabled or not active and enabled; other components stay.
    static void StripDisabledBehavioursFromList(ComponentList* components);
    static bool ValidLayoutGroup(RectTransform* parent);
    static bool ValidController(RectTransform* layoutRoot);
    static void ReapplyDrivenProperties(RectTransform* driven) { MarkLayoutForRebuild(driven); }
    // A rectangle's components for the layout's walks. While a rebuild runs, each rectangle's list is taken once and
    // shared by its passes and size queries (components added or removed by a controller in the middle of a rebuild
    // count from the next one); otherwise a pooled list is filled. Give it back with ReturnComponents.
    static ComponentList* BorrowComponents(RectTransform* rect);
    static void ReturnComponents(ComponentList* components);
    // A rectangle's children the same way: taken once per rebuild while one runs; null while none runs.
    static Transil::List<Transform*>* CachedChildrenOf(RectTransform* rect);
    // What an object is to the layout, by its class (looked up once per class): the bits below.
    enum Kind : uint32_t {
        kElement = 1,
        kController = 2,
        kSelfController = 4,
        kGroup = 8,
        kIgnorer = 16,
        kBehaviour = 32,
        kRectTransform = 64,
    };
    static uint32_t KindsOf(Transil::Object* object)
    {
        if (object == nullptr)
            return 0;
        const auto& recent = s_RecentKinds[(reinterpret_cast<uintptr_t>(object->m_Class) >> 5) & 63];
        return recent.first == object->m_Class ? recent.second : KindsOfClass(object);
    }
    static uint32_t KindsOfClass(Transil::Object* object);
    // A direct-mapped cache of the classes' kinds (class records live as long as the program).
    static inline std::pair<const Transil::Class*, uint32_t> s_RecentKinds[64] = {};
    // Not a behaviour, or one that is enabled and active and enabled.
    static bool IsEnabledForLayout(Component* component)
    {
        return (KindsOf(component) & kBehaviour) == 0 ||
               reinterpret_cast<Behaviour*>(component)->get_isActiveAndEnabled();
    }
    static RectTransform* AsRect(Transform* transform)
    {
        return (KindsOf(transform) & kRectTransform) != 0 ? reinterpret_cast<RectTransform*>(transform) : nullptr;
    }
    // The tests' clean slate.
    static void ResetForTests();

private:
    template <class Interface>
    static bool HasEnabled(RectTransform* rect);

public:
    // The children of a rectangle of the running rebuild (a rebuild must be running).
    static Transil::List<Transform*>* ChildrenOf(RectTransform* rect);
};

// Size queries with priorities: the highest priority that sets a value (not negative) wins, among equal
// priorities the largest value; behaviours that are disabled count for nothing.
struct LayoutUtility : Transil::Object {
    TRANSIL_CLASS(LayoutUtility);
    enum class Property : int32_t {
        MinWidth,
        PreferredWidth,
        FlexibleWidth,
        MinHeight,
        PreferredHeight,
        FlexibleHeight
    };

    static float GetMinSize(RectTransform* rect, int32_t axis)
    {
        return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect);
    }
    static float GetPreferredSize(RectTransform* rect, int32_t axis)
    {
        return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
    }
    static float GetFlexibleSize(RectTransform* rect, int32_t axis)
    {
        return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
    }
    static float GetMinWidth(RectTransform* rect) { return GetLayoutProperty(rect, Property::MinWidth, 0.0f); }
    // Never below the minimum.
    static float GetPreferredWidth(RectTransform* rect);
    static float GetFlexibleWidth(RectTransform* rect)
    {
        return GetLayoutProperty(rect, Property::FlexibleWidth, 0.0f);
    }
    static float GetMinHeight(RectTransform* rect) { return GetLayoutProperty(rect, Property::MinHeight, 0.0f); }
    static float GetPreferredHeight(RectTransform* rect);
    static float GetFlexibleHeight(RectTransform* rect)
    {
        return GetLayoutProperty(rect, Property::FlexibleHeight, 0.0f);
    }
    // The three sizes of one axis in one walk of the components, each by the rules of GetLayoutProperty (the
    // preferred size never below the minimum).
    static void GetSizes(RectTransform* rect, int32_t axis, float& min, float& preferred, float& flexible);
    // 0 for no rectangle; source is the element whose value won, or null.
    static float GetLayoutProperty(RectTransform* rect, Property property, float defaultValue,
                                   ILayoutElement** source = nullptr);
};

}  // namespace VexilEngine::UI
