#include "Runtime/ScriptingAPI/GUISkinClasses.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/Internal/GUIEventTypeNames.h"

#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"

#include <string>

namespace VexilEngine {

using Transil::String;

TRANSIL_DEFINE_CLASS(GUISettings, "VexilEngine", "GUISettings", "VexilEngine", Transil::Object)
{
    b.Flags(Transil::kClassSerializable);
    TRANSIL_FIELD(m_DoubleClickSelectsWord);
    TRANSIL_FIELD(m_TripleClickSelectsLine);
    TRANSIL_FIELD(m_CursorColor);
    TRANSIL_FIELD(m_CursorFlashSpeed);
    TRANSIL_FIELD(m_SelectionColor);
    TRANSIL_CONSTRUCTOR(Ctor);
}

void GUISettings::Ctor()
{
    m_DoubleClickSelectsWord = true;
    m_TripleClickSelectsLine = true;
    m_CursorColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    m_CursorFlashSpeed = -1.0f;
    m_SelectionColor = Color{0.5f, 0.5f, 1.0f, 1.0f};
}

TRANSIL_DEFINE_CLASS(SkinChangedDelegate, "VexilEngine", "GUISkin/SkinChangedDelegate", "VexilEngine",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

GUIStyle* GUISkin::ms_Error;
SkinChangedDelegate* GUISkin::m_SkinChanged;
GUISkin* GUISkin::current;

TRANSIL_DEFINE_CLASS(GUISkin, "VexilEngine", "GUISkin", "VexilEngine", ScriptableObject)
{
    constexpr uint32_t kStatic = Transil::kFieldStatic;
    TRANSIL_FIELD(m_Font);
    TRANSIL_FIELD(m_box);
    TRANSIL_FIELD(m_button);
    TRANSIL_FIELD(m_toggle);
    TRANSIL_FIELD(m_label);
    TRANSIL_FIELD(m_textField);
    TRANSIL_FIELD(m_textArea);
    TRANSIL_FIELD(m_window);
    TRANSIL_FIELD(m_horizontalSlider);
    TRANSIL_FIELD(m_horizontalSliderThumb);
    TRANSIL_FIELD(m_verticalSlider);
    TRANSIL_FIELD(m_verticalSliderThumb);
    TRANSIL_FIELD(m_horizontalScrollbar);
    TRANSIL_FIELD(m_horizontalScrollbarThumb);
    TRANSIL_FIELD(m_horizontalScrollbarLeftButton);
    TRANSIL_FIELD(m_horizontalScrollbarRightButton);
    TRANSIL_FIELD(m_verticalScrollbar);
    TRANSIL_FIELD(m_verticalScrollbarThumb);
    TRANSIL_FIELD(m_verticalScrollbarUpButton);
    TRANSIL_FIELD(m_verticalScrollbarDownButton);
    TRANSIL_FIELD(m_ScrollView);
    TRANSIL_FIELD(m_CustomStyles);
    TRANSIL_FIELD(m_Settings);
    TRANSIL_FIELD(styles);
    TRANSIL_STATIC_FIELD(ms_Error).Flags(Transil::kFieldPrivate | kStatic);
    TRANSIL_STATIC_FIELD(m_SkinChanged).Flags(kStatic);
    TRANSIL_STATIC_FIELD(current).Flags(kStatic);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(OnEnable).Flags(Transil::kMethodPrivate);
    TRANSIL_METHOD(Apply);
    TRANSIL_METHOD(BuildStyleCache).Flags(Transil::kMethodPrivate);
#define VEXIL_GUISKIN_METHODS(property) \
    TRANSIL_METHOD(get_##property);     \
    TRANSIL_METHOD(set_##property);
    VEXIL_GUISKIN_METHODS(box)
    VEXIL_GUISKIN_METHODS(button)
    VEXIL_GUISKIN_METHODS(toggle)
    VEXIL_GUISKIN_METHODS(label)
    VEXIL_GUISKIN_METHODS(textField)
    VEXIL_GUISKIN_METHODS(textArea)
    VEXIL_GUISKIN_METHODS(window)
    VEXIL_GUISKIN_METHODS(horizontalSlider)
    VEXIL_GUISKIN_METHODS(horizontalSliderThumb)
    VEXIL_GUISKIN_METHODS(verticalSlider)
    VEXIL_GUISKIN_METHODS(verticalSliderThumb)
    VEXIL_GUISKIN_METHODS(horizontalScrollbar)
    VEXIL_GUISKIN_METHODS(horizontalScrollbarThumb)
    VEXIL_GUISKIN_METHODS(horizontalScrollbarLeftButton)
    VEXIL_GUISKIN_METHODS(horizontalScrollbarRightButton)
    VEXIL_GUISKIN_METHODS(verticalScrollbar)
    VEXIL_GUISKIN_METHODS(verticalScrollbarThumb)
    VEXIL_GUISKIN_METHODS(verticalScrollbarUpButton)
    VEXIL_GUISKIN_METHODS(verticalScrollbarDownButton)
    VEXIL_GUISKIN_METHODS(scrollView)
    VEXIL_GUISKIN_METHODS(customStyles)
    VEXIL_GUISKIN_METHODS(font)
#undef VEXIL_GUISKIN_METHODS
    TRANSIL_METHOD(get_settings);
    TRANSIL_METHOD(get_error);
    TRANSIL_METHOD(MakeCurrent);
    TRANSIL_METHOD(FindStyle);
    TRANSIL_METHOD(GetStyle);
    TRANSIL_METHOD(GetEnumerator);
}

void GUISkin::Ctor()
{
    ScriptableObject::Ctor();
    m_Settings = Transil::New<GUISettings>();
    m_CustomStyles = Transil::Array<GUIStyle*>::New(1);
}

void GUISkin::Apply()
{
    if (m_CustomStyles == nullptr)
        Debug::Log(String::New("custom styles is null"));
    BuildStyleCache();
}

void GUISkin::BuildStyleCache()
{
    // The built-in styles, in the order the table takes them, each under its name there.
    static constexpr struct {
        GUIStyle* GUISkin::*member;
        const char* name;
    } kBuiltinStyles[] = {
        {&GUISkin::m_box, "box"},
        {&GUISkin::m_button, "button"},
        {&GUISkin::m_toggle, "toggle"},
        {&GUISkin::m_label, "label"},
        {&GUISkin::m_window, "window"},
        {&GUISkin::m_textField, "textfield"},
        {&GUISkin::m_textArea, "textarea"},
        {&GUISkin::m_horizontalSlider, "horizontalslider"},
        {&GUISkin::m_horizontalSliderThumb, "horizontalsliderthumb"},
        {&GUISkin::m_verticalSlider, "verticalslider"},
        {&GUISkin::m_verticalSliderThumb, "verticalsliderthumb"},
        {&GUISkin::m_horizontalScrollbar, "horizontalscrollbar"},
        {&GUISkin::m_horizontalScrollbarThumb, "horizontalscrollbarthumb"},
        {&GUISkin::m_horizontalScrollbarLeftButton, "horizontalscrollbarleftbutton"},
        {&GUISkin::m_horizontalScrollbarRightButton, "horizontalscrollbarrightbutton"},
        {&GUISkin::m_verticalScrollbar, "verticalscrollbar"},
        {&GUISkin::m_verticalScrollbarThumb, "verticalscrollbarthumb"},
        {&GUISkin::m_verticalScrollbarUpButton, "verticalscrollbarupbutton"},
        {&GUISkin::m_verticalScrollbarDownButton, "verticalscrollbardownbutton"},
        {&GUISkin::m_ScrollView, "scrollview"},
    };
    for (const auto& builtin : kBuiltinStyles)
        if (this->*builtin.member == nullptr)
            this->*builtin.member = Transil::New<GUIStyle>();
    styles = StyleTable::New(Transil::StringComparer::get_OrdinalIgnoreCase());
    for (const auto& builtin : kBuiltinStyles) {
        String* name = String::New(builtin.name);
        styles->set_Item(name, this->*builtin.member);
        (this->*builtin.member)->set_name(name);
    }
    if (m_CustomStyles != nullptr) {
        for (int32_t i = 0; i < m_CustomStyles->Length(); ++i) {
            GUIStyle* style = (*m_CustomStyles)[i];
            if (style != nullptr)
                styles->set_Item(style->get_name(), style);
        }
    }
    GUIStyle* error = get_error();
    error->set_stretchHeight(true);
    error->get_normal()->set_textColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
}

void GUISkin::set_font(Font* value)
{
    m_Font = value;
    if (current == this)
        GUIStyle::SetDefaultFont(m_Font);
    Apply();
}

GUIStyle* GUISkin::get_error()
{
    if (ms_Error == nullptr)
        ms_Error = Transil::New<GUIStyle>();
    return ms_Error;
}

void GUISkin::MakeCurrent()
{
    current = this;
    GUIStyle::SetDefaultFont(m_Font);
    if (m_SkinChanged != nullptr)
        m_SkinChanged->Invoke();
}

GUIStyle* GUISkin::FindStyle(String* styleName)
{
    if (!VexilEngine::Object::op_Implicit(this)) {
        Debug::LogError(String::New("GUISkin is NULL"));
        return nullptr;
    }
    if (styles == nullptr)
        BuildStyleCache();
    GUIStyle* style = nullptr;
    if (styleName != nullptr && styles->TryGetValue(styleName, style))
        return style;
    return nullptr;
}

GUIStyle* GUISkin::GetStyle(String* styleName)
{
    if (GUIStyle* style = FindStyle(styleName))
        return style;
    Event* event = Event::get_current();
    const char* type = event != nullptr ? EventTypeName(event->get_type()) : "";
    const std::string text = "Unable to find style '" + (styleName != nullptr ? String::ToUtf8(styleName) : "") +
                             "' in skin '" + String::ToUtf8(get_name()) + "' " + type;
    Debug::LogWarning(String::New(text.c_str()));
    return get_error();
}

Transil::Object* GUISkin::GetEnumerator()
{
    if (styles == nullptr)
        BuildStyleCache();
    return styles->get_Values()->GetEnumerator();
}

}  // namespace VexilEngine
