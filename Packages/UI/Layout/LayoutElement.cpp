/*
 * Registers a UI component that supplies hand-set layout sizes, and asks for a rebuild when
 * something that affects them changes. The size setters go through SetFloat and the ignore flag
 * has its own setter; both end in SetDirty, as do enabling and disabling. SetDirty is the one
 * place that reaches LayoutRebuilder, and it passes nothing on while the component is inactive.
 */
#include "Packages/UI/Layout/LayoutElement.h"

namespace VexilEngine::UI {

TRANSIL_DEFINE_CLASS(LayoutElement, "VexilEngine.UI", "LayoutElement", "Packages", EventSystems::UIBehaviour)
{
    b.Interface<ILayoutElement>();
    b.Interface<ILayoutIgnorer>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
    TRANSIL_METHOD_AS(OnBeforeTransformParentChangedImpl, "OnBeforeTransformParentChanged");
    TRANSIL_METHOD_AS(OnTransformParentChangedImpl, "OnTransformParentChanged");
    TRANSIL_METHOD_AS(OnDidApplyAnimationPropertiesImpl, "OnDidApplyAnimationProperties");
    TRANSIL_METHOD(get_ignoreLayout).Virtual();
    TRANSIL_METHOD(set_ignoreLayout).Virtual();
    TRANSIL_METHOD(CalculateLayoutInputHorizontal).Virtual();
    TRANSIL_METHOD(CalculateLayoutInputVertical).Virtual();
    TRANSIL_METHOD(get_minWidth).Virtual();
    TRANSIL_METHOD(set_minWidth).Virtual();
    TRANSIL_METHOD(get_minHeight).Virtual();
    TRANSIL_METHOD(set_minHeight).Virtual();
    TRANSIL_METHOD(get_preferredWidth).Virtual();
    TRANSIL_METHOD(set_preferredWidth).Virtual();
    TRANSIL_METHOD(get_preferredHeight).Virtual();
    TRANSIL_METHOD(set_preferredHeight).Virtual();
    TRANSIL_METHOD(get_flexibleWidth).Virtual();
    TRANSIL_METHOD(set_flexibleWidth).Virtual();
    TRANSIL_METHOD(get_flexibleHeight).Virtual();
    TRANSIL_METHOD(set_flexibleHeight).Virtual();
    TRANSIL_METHOD(get_layoutPriority).Virtual();
    TRANSIL_METHOD(SetDirty);
}

void LayoutElement::Ctor()
{
    // All six sizes start at -1 because 0 is a real size and would count as one set by hand.
    m_MinWidth = -1.0f;
    m_MinHeight = -1.0f;
    m_PreferredWidth = -1.0f;
    m_PreferredHeight = -1.0f;
    m_FlexibleWidth = -1.0f;
    m_FlexibleHeight = -1.0f;
}

void LayoutElement::set_ignoreLayout(bool value)
{
    if (SetPropertyUtility::SetStruct(m_IgnoreLayout, value))
        SetDirty();
}

void LayoutElement::SetFloat(float& field, float value)
{
    // SetStruct writes the field through the reference; a rebuild is asked for only when it
    // returns true.
    if (SetPropertyUtility::SetStruct(field, value))
        SetDirty();
}

void LayoutElement::OnEnableImpl()
{
    UIBehaviour::OnEnableImpl();
    SetDirty();
}

void LayoutElement::OnDisableImpl()
{
    // Marked before the base class handles the disable, because SetDirty does nothing once
    // IsActive is false.
    SetDirty();
    UIBehaviour::OnDisableImpl();
}

void LayoutElement::SetDirty()
{
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(Transil::As<RectTransform>(get_transform()));
}

}  // namespace VexilEngine::UI
