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

namespace VexilEngine::UI {

struct ILayoutElement;

// Sets sizes and positions: of its children (ILayoutGroup) or of its own rectangle (ILayoutSelfController).
struct ILayoutController : Transil::Object {
    TRANSIL_CLASS(ILayoutController);
    void SetLayoutHorizontal() { Transil::CallInterface<void>(this, StaticClass(), "SetLayoutHorizontal"); }
    void SetLayoutVertical() { Transil::CallInterface<void>(this, StaticClass(), "SetLayoutVertical"); }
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
    bool get_ignoreLayout() { return Transil::CallInterface<bool>(this, StaticClass(), "get_ignoreLayout"); }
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
    // The tests' clean slate.
    static void ResetForTests();

private:
    template <class Interface>
    static bool HasEnabled(RectTransform* rect);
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
    // 0 for no rectangle; source is the element whose value won, or null.
    static float GetLayoutProperty(RectTransform* rect, Property property, float defaultValue,
                                   ILayoutElement** source = nullptr);
};

}  // namespace VexilEngine::UI
