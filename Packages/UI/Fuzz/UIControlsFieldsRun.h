#pragma once
// The controls and layout share of the UI fuzz target (UIFieldsFuzzer.cpp), shared with its test: the input bytes
// become the stored fields of a layout group (horizontal, vertical or grid) over three children with layout
// elements, a content size fitter, an aspect ratio fitter, a canvas scaler, a scrollbar, a slider and a scroll view
// with navigation (enumerations as 32-bit integers, numbers as their raw bits, flags as bytes). The layout is rebuilt,
// the scaler, the scroll view's late update and the controls' setters run. False when a rectangle comes out with a
// size or position that is not a finite number.
#include "Packages/UI/Controls/ScrollRect.h"
#include "Packages/UI/Controls/Scrollbar.h"
#include "Packages/UI/Controls/Slider.h"
#include "Packages/UI/Fuzz/UIFieldsRun.h"
#include "Packages/UI/Layout/CanvasScaler.h"
#include "Packages/UI/Layout/Fitters.h"
#include "Packages/UI/Layout/LayoutElement.h"
#include "Packages/UI/Layout/LayoutGroup.h"

#include <cmath>
#include <vector>

namespace VexilEngine::UI::Fuzz {

inline bool FiniteRect(RectTransform* rect)
{
    Rect r = rect->get_rect();
    const Vector3 p = rect->get_localPosition();
    return std::isfinite(r.m_XMin) && std::isfinite(r.m_YMin) && std::isfinite(r.m_Width) &&
           std::isfinite(r.m_Height) && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A rectangle's own size or pivot from the bytes: the rectangles are the scene, not the damaged component data, so
// they stay finite numbers of a sane range.
inline Vector2 RectPair(FieldBytes& in, float limit)
{
    Vector2 v = in.Pair();
    for (float* c : {&v.x, &v.y})
        *c = std::isfinite(*c) ? std::fmax(-limit, std::fmin(limit, *c)) : 0.0f;
    return v;
}

inline Navigation FuzzNavigation(FieldBytes& in)
{
    Navigation nav{};
    nav.m_Mode = Navigation::Mode(in.Next<int32_t>());
    return nav;
}

// The canvas's root; the fields are read from `in` onwards; every object made is destroyed before returning.
inline bool RunControlFields(Transform* canvasRoot, FieldBytes& in)
{
    std::vector<RectTransform*> rects;
    auto track = [&rects](GameObject* go) {
        rects.push_back(Transil::Cast<RectTransform>(go->get_transform()));
        return go;
    };

    // The layout: a group of the chosen kind, its children with layout elements, the fitters.
    GameObject* root = track(MakeFuzzRect("Layout", canvasRoot, RectPair(in, 1.0e5f), Vector2{0.5f, 0.5f}));
    const uint8_t kind = in.Next<uint8_t>() % 3;
    LayoutGroup* group = nullptr;
    if (kind == 2) {
        auto* grid = root->AddComponent<GridLayoutGroup>();
        grid->m_StartCorner = GridLayoutGroup::Corner(in.Next<int32_t>());
        grid->m_StartAxis = GridLayoutGroup::Axis(in.Next<int32_t>());
        grid->m_CellSize = in.Pair();
        grid->m_Spacing = in.Pair();
        grid->m_Constraint = GridLayoutGroup::Constraint(in.Next<int32_t>());
        grid->m_ConstraintCount = in.Next<int32_t>();
        group = grid;
    } else {
        HorizontalOrVerticalLayoutGroup* stack = nullptr;
        if (kind == 0)
            stack = root->AddComponent<HorizontalLayoutGroup>();
        else
            stack = root->AddComponent<VerticalLayoutGroup>();
        stack->m_Spacing = in.Next<float>();
        stack->m_ChildForceExpandWidth = in.Flag();
        stack->m_ChildForceExpandHeight = in.Flag();
        group = stack;
    }
    group->m_ChildAlignment = TextAnchor(in.Next<int32_t>());
    group->m_Padding->set_left(in.Next<int16_t>());
    group->m_Padding->set_right(in.Next<int16_t>());
    group->m_Padding->set_top(in.Next<int16_t>());
    group->m_Padding->set_bottom(in.Next<int16_t>());
    auto* rootFitter = root->AddComponent<ContentSizeFitter>();
    rootFitter->m_HorizontalFit = ContentSizeFitter::FitMode(in.Next<int32_t>());
    rootFitter->m_VerticalFit = ContentSizeFitter::FitMode(in.Next<int32_t>());
    for (int32_t i = 0; i < 3; ++i) {
        GameObject* child =
            track(MakeFuzzRect("Child", root->get_transform(), RectPair(in, 1.0e5f), Vector2{0.5f, 0.5f}));
        auto* element = child->AddComponent<LayoutElement>();
        element->m_IgnoreLayout = in.Flag();
        element->m_MinWidth = in.Next<float>();
        element->m_MinHeight = in.Next<float>();
        element->m_PreferredWidth = in.Next<float>();
        element->m_PreferredHeight = in.Next<float>();
        element->m_FlexibleWidth = in.Next<float>();
        element->m_FlexibleHeight = in.Next<float>();
    }
    GameObject* aspect =
        track(MakeFuzzRect("Aspect", root->get_transform(), RectPair(in, 1.0e5f), Vector2{0.5f, 0.5f}));
    auto* aspectFitter = aspect->AddComponent<AspectRatioFitter>();
    aspectFitter->m_AspectRatio = in.Next<float>();
    aspectFitter->set_aspectMode(AspectRatioFitter::AspectMode(in.Next<int32_t>()));
    LayoutRebuilder::MarkLayoutForRebuild(Transil::Cast<RectTransform>(root->get_transform()));
    Canvas::ForceUpdateCanvases();

    // The scaler on a canvas of its own.
    GameObject* scaled = MakeFuzzRect("Scaled", nullptr, Vector2{100.0f, 100.0f}, Vector2{0.5f, 0.5f});
    rects.push_back(Transil::Cast<RectTransform>(scaled->get_transform()));
    auto* canvas = scaled->AddComponent<Canvas>();
    auto* scaler = scaled->AddComponent<CanvasScaler>();
    scaler->m_UiScaleMode = CanvasScaler::ScaleMode(in.Next<int32_t>());
    scaler->m_ReferencePixelsPerUnit = in.Next<float>();
    scaler->m_ScaleFactor = in.Next<float>();
    scaler->m_ReferenceResolution = in.Pair();
    scaler->m_ScreenMatchMode = CanvasScaler::ScreenMatchMode(in.Next<int32_t>());
    scaler->m_MatchWidthOrHeight = in.Next<float>();
    scaler->m_PhysicalUnit = CanvasScaler::Unit(in.Next<int32_t>());
    scaler->m_FallbackScreenDPI = in.Next<float>();
    scaler->m_DefaultSpriteDPI = in.Next<float>();
    scaler->m_DynamicPixelsPerUnit = in.Next<float>();
    scaler->Handle();
    (void)canvas;

    // The controls: a scrollbar and a slider with their handles, a scroll view over a content driven by both.
    GameObject* controls = track(MakeFuzzRect("Controls", canvasRoot, Vector2{200.0f, 200.0f}, Vector2{0.5f, 0.5f}));
    GameObject* barObject =
        track(MakeFuzzRect("Bar", controls->get_transform(), RectPair(in, 1.0e5f), Vector2{0.5f, 0.5f}));
    GameObject* handle = track(MakeFuzzRect("Handle", barObject->get_transform(), Vector2{}, Vector2{0.5f, 0.5f}));
    auto* bar = barObject->AddComponent<Scrollbar>();
    bar->m_Navigation = FuzzNavigation(in);
    bar->m_Direction = Scrollbar::Direction(in.Next<int32_t>());
    bar->m_Value = in.Next<float>();
    bar->m_Size = in.Next<float>();
    bar->m_NumberOfSteps = in.Next<int32_t>();
    bar->set_handleRect(Transil::Cast<RectTransform>(handle->get_transform()));
    bar->set_value(in.Next<float>());
    bar->set_size(in.Next<float>());

    GameObject* sliderObject =
        track(MakeFuzzRect("Slider", controls->get_transform(), RectPair(in, 1.0e5f), Vector2{0.5f, 0.5f}));
    GameObject* fill = track(MakeFuzzRect("Fill", sliderObject->get_transform(), Vector2{}, Vector2{0.5f, 0.5f}));
    GameObject* knob = track(MakeFuzzRect("Knob", sliderObject->get_transform(), Vector2{}, Vector2{0.5f, 0.5f}));
    auto* slider = sliderObject->AddComponent<Slider>();
    slider->m_Navigation = FuzzNavigation(in);
    slider->m_Direction = Slider::Direction(in.Next<int32_t>());
    slider->m_MinValue = in.Next<float>();
    slider->m_MaxValue = in.Next<float>();
    slider->m_WholeNumbers = in.Flag();
    slider->m_Value = in.Next<float>();
    slider->set_fillRect(Transil::Cast<RectTransform>(fill->get_transform()));
    slider->set_handleRect(Transil::Cast<RectTransform>(knob->get_transform()));
    slider->set_value(in.Next<float>());

    GameObject* view =
        track(MakeFuzzRect("View", controls->get_transform(), RectPair(in, 1.0e5f), Vector2{0.5f, 0.5f}));
    GameObject* content =
        track(MakeFuzzRect("Content", view->get_transform(), RectPair(in, 1.0e5f), RectPair(in, 1.0f)));
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->m_Content = Transil::Cast<RectTransform>(content->get_transform());
    scroll->m_Horizontal = in.Flag();
    scroll->m_Vertical = in.Flag();
    scroll->m_MovementType = ScrollRect::MovementType(in.Next<int32_t>());
    scroll->m_Elasticity = in.Next<float>();
    scroll->m_Inertia = in.Flag();
    scroll->m_DecelerationRate = in.Next<float>();
    scroll->m_ScrollSensitivity = in.Next<float>();
    scroll->set_verticalScrollbar(bar);
    scroll->set_velocity(in.Pair());
    Canvas::ForceUpdateCanvases();
    scroll->LateUpdate();
    scroll->set_normalizedPosition(in.Pair());
    scroll->LateUpdate();

    bool ok = true;
    for (RectTransform* rect : rects)
        if (!FiniteRect(rect))
            ok = false;
    VexilEngine::Object::DestroyImmediate(root);
    VexilEngine::Object::DestroyImmediate(scaled);
    VexilEngine::Object::DestroyImmediate(controls);
    return ok;
}

inline bool RunControlFields(Transform* canvasRoot, const uint8_t* data, size_t size)
{
    FieldBytes in{data, size};
    return RunControlFields(canvasRoot, in);
}

}  // namespace VexilEngine::UI::Fuzz
