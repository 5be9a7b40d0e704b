/*
 * Keeps six layout sizes and an ignore flag in serialized fields and hands them out through plain
 * getters. Nothing is measured here, so the two calculation methods are empty and the getters do
 * not depend on them having run. The setters and the event hooks lead to SetDirty, which requests
 * a rebuild while the component is active.
 */
#pragma once
// LayoutElement: sizes set by hand for its rectangle, at priority 1 over the graphics' own (−1 sets nothing), and
// the switch that takes the rectangle out of its parent's layout group.
#include "Packages/UI/Core/Graphic.h"
#include "Packages/UI/EventSystems/UIBehaviour.h"
#include "Packages/UI/Layout/LayoutRebuilder.h"

#include "Runtime/ScriptingAPI/ScriptAttributes.h"

namespace VexilEngine::UI {

struct LayoutElement : EventSystems::UIBehaviour {
    TRANSIL_CLASS(LayoutElement);
    TRANSIL_DECLARE_FIELD(bool, m_IgnoreLayout, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(float, m_MinWidth, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(float, m_MinHeight, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(float, m_PreferredWidth, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(float, m_PreferredHeight, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(float, m_FlexibleWidth, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(float, m_FlexibleHeight, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());

    void Ctor();
    // LayoutGroup reads this while it collects its children; true keeps the rectangle out of both
    // the group's totals and its placement.
    bool get_ignoreLayout() { return m_IgnoreLayout; }
    void set_ignoreLayout(bool value);
    void CalculateLayoutInputHorizontal() {}
    void CalculateLayoutInputVertical() {}
    float get_minWidth() { return m_MinWidth; }
    void set_minWidth(float value) { SetFloat(m_MinWidth, value); }
    float get_minHeight() { return m_MinHeight; }
    void set_minHeight(float value) { SetFloat(m_MinHeight, value); }
    float get_preferredWidth() { return m_PreferredWidth; }
    void set_preferredWidth(float value) { SetFloat(m_PreferredWidth, value); }
    float get_preferredHeight() { return m_PreferredHeight; }
    void set_preferredHeight(float value) { SetFloat(m_PreferredHeight, value); }
    float get_flexibleWidth() { return m_FlexibleWidth; }
    void set_flexibleWidth(float value) { SetFloat(m_FlexibleWidth, value); }
    float get_flexibleHeight() { return m_FlexibleHeight; }
    void set_flexibleHeight(float value) { SetFloat(m_FlexibleHeight, value); }
    // One above the 0 that LayoutGroup reports.
    int32_t get_layoutPriority() { return 1; }

    void OnEnableImpl();
    void OnDisableImpl();
    // This hook runs after the parent has changed and the next one before it, so a mark is made
    // under the new parent as well as the old.
    void OnTransformParentChangedImpl() { SetDirty(); }
    void OnBeforeTransformParentChangedImpl() { SetDirty(); }
    // Animation can write the fields without going through the setters, so the change is marked
    // here.
    void OnDidApplyAnimationPropertiesImpl() { SetDirty(); }
    void SetDirty();

private:
    // Takes the field by reference so that the six size setters share one path for storing and
    // marking.
    void SetFloat(float& field, float value);
};

}  // namespace VexilEngine::UI
