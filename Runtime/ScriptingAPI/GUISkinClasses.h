#pragma once
// The GUI skin: a script asset bundling a style per built-in control kind, named custom styles, a font and the
// text-editing settings. One skin is current at a time (GUI.skin); named lookups go through a style table that
// ignores letter case, built on demand and rebuilt by every setter.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GUIStyleClasses.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/HashCollections.h"

namespace VexilEngine {

// The skin's text cursor and selection settings; data only.
struct GUISettings : Transil::Object {
    TRANSIL_CLASS(GUISettings);
    TRANSIL_DECLARE_FIELD(bool, m_DoubleClickSelectsWord,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, m_TripleClickSelectsLine,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Color, m_CursorColor,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(float, m_CursorFlashSpeed,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Color, m_SelectionColor,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    void Ctor();
};

// Called whenever a skin becomes current.
struct SkinChangedDelegate : Transil::Delegate<void()> {
    TRANSIL_CLASS(SkinChangedDelegate);
};

#define VEXIL_GUISKIN_FIELD(name) \
    TRANSIL_DECLARE_FIELD(GUIStyle*, name, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>())

struct GUISkin : ScriptableObject {
    TRANSIL_CLASS(GUISkin);
    TRANSIL_DECLARE_FIELD(Font*, m_Font, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    VEXIL_GUISKIN_FIELD(m_box);
    VEXIL_GUISKIN_FIELD(m_button);
    VEXIL_GUISKIN_FIELD(m_toggle);
    VEXIL_GUISKIN_FIELD(m_label);
    VEXIL_GUISKIN_FIELD(m_textField);
    VEXIL_GUISKIN_FIELD(m_textArea);
    VEXIL_GUISKIN_FIELD(m_window);
    VEXIL_GUISKIN_FIELD(m_horizontalSlider);
    VEXIL_GUISKIN_FIELD(m_horizontalSliderThumb);
    VEXIL_GUISKIN_FIELD(m_verticalSlider);
    VEXIL_GUISKIN_FIELD(m_verticalSliderThumb);
    VEXIL_GUISKIN_FIELD(m_horizontalScrollbar);
    VEXIL_GUISKIN_FIELD(m_horizontalScrollbarThumb);
    VEXIL_GUISKIN_FIELD(m_horizontalScrollbarLeftButton);
    VEXIL_GUISKIN_FIELD(m_horizontalScrollbarRightButton);
    VEXIL_GUISKIN_FIELD(m_verticalScrollbar);
    VEXIL_GUISKIN_FIELD(m_verticalScrollbarThumb);
    VEXIL_GUISKIN_FIELD(m_verticalScrollbarUpButton);
    VEXIL_GUISKIN_FIELD(m_verticalScrollbarDownButton);
    VEXIL_GUISKIN_FIELD(m_ScrollView);
    TRANSIL_DECLARE_FIELD(Transil::Array<GUIStyle*>*, m_CustomStyles,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(GUISettings*, m_Settings,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    using StyleTable = Transil::Dictionary<Transil::String*, GUIStyle*>;
    TRANSIL_DECLARE_FIELD(StyleTable*, styles, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    static GUIStyle* ms_Error;
    static SkinChangedDelegate* m_SkinChanged;
    static GUISkin* current;

    // The settings and a custom style array of one empty slot.
    void Ctor();
    void OnEnable() { Apply(); }
    // Logs "custom styles is null" without a custom style array, then rebuilds the style table.
    void Apply();
    void BuildStyleCache();

#define VEXIL_GUISKIN_PROPERTY(property, field)  \
    GUIStyle* get_##property() { return field; } \
    void set_##property(GUIStyle* value)         \
    {                                            \
        field = value;                           \
        Apply();                                 \
    }
    VEXIL_GUISKIN_PROPERTY(box, m_box)
    VEXIL_GUISKIN_PROPERTY(button, m_button)
    VEXIL_GUISKIN_PROPERTY(toggle, m_toggle)
    VEXIL_GUISKIN_PROPERTY(label, m_label)
    VEXIL_GUISKIN_PROPERTY(textField, m_textField)
    VEXIL_GUISKIN_PROPERTY(textArea, m_textArea)
    VEXIL_GUISKIN_PROPERTY(window, m_window)
    VEXIL_GUISKIN_PROPERTY(horizontalSlider, m_horizontalSlider)
    VEXIL_GUISKIN_PROPERTY(horizontalSliderThumb, m_horizontalSliderThumb)
    VEXIL_GUISKIN_PROPERTY(verticalSlider, m_verticalSlider)
    VEXIL_GUISKIN_PROPERTY(verticalSliderThumb, m_verticalSliderThumb)
    VEXIL_GUISKIN_PROPERTY(horizontalScrollbar, m_horizontalScrollbar)
    VEXIL_GUISKIN_PROPERTY(horizontalScrollbarThumb, m_horizontalScrollbarThumb)
    VEXIL_GUISKIN_PROPERTY(horizontalScrollbarLeftButton, m_horizontalScrollbarLeftButton)
    VEXIL_GUISKIN_PROPERTY(horizontalScrollbarRightButton, m_horizontalScrollbarRightButton)
    VEXIL_GUISKIN_PROPERTY(verticalScrollbar, m_verticalScrollbar)
    VEXIL_GUISKIN_PROPERTY(verticalScrollbarThumb, m_verticalScrollbarThumb)
    VEXIL_GUISKIN_PROPERTY(verticalScrollbarUpButton, m_verticalScrollbarUpButton)
    VEXIL_GUISKIN_PROPERTY(verticalScrollbarDownButton, m_verticalScrollbarDownButton)
    VEXIL_GUISKIN_PROPERTY(scrollView, m_ScrollView)
#undef VEXIL_GUISKIN_PROPERTY
    Transil::Array<GUIStyle*>* get_customStyles() { return m_CustomStyles; }
    void set_customStyles(Transil::Array<GUIStyle*>* value)
    {
        m_CustomStyles = value;
        Apply();
    }
    Font* get_font() { return m_Font; }
    // Also the default GUI font at once when this skin is the current one.
    void set_font(Font* value);
    GUISettings* get_settings() { return m_Settings; }
    // A default style with stretchHeight and red normal text, made on first use.
    static GUIStyle* get_error();

    // This skin current: its font (null: the built-in one) the default GUI font, then the change handlers.
    void MakeCurrent();
    // The style of that name, letter case ignored; null when there is none, or (logged) on a destroyed skin.
    GUIStyle* FindStyle(Transil::String* styleName);
    // FindStyle, or with a warning naming the style, the skin and the current event type, the error style.
    GUIStyle* GetStyle(Transil::String* styleName);
    // Over the style table's styles (built-in and registered custom ones).
    Transil::Object* GetEnumerator();
};

#undef VEXIL_GUISKIN_FIELD

}  // namespace VexilEngine
