#pragma once
// The GUI style's script classes over the engine's native style record (Runtime/Transil/ScriptFieldGUIStyle.h):
// GUIStyle owns its record; GUIStyleState and RectOffset either own one of their own or wrap a part of a style's
// record, and then keep that style in `m_SourceStyle` so the style (and the part) lives as long as they do. The
// measuring calls reach the engine's style metrics through internal calls.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/ImmediateGUIClasses.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/String.h"

class GUIStyle;

namespace VexilEngine {

struct GUIStyle;
struct Texture2D;

enum class ImagePosition : int32_t { ImageLeft = 0, ImageAbove = 1, ImageOnly = 2, TextOnly = 3 };

// Four integer insets.
struct RectOffset : Transil::Object {
    TRANSIL_CLASS(RectOffset);
    void* m_Ptr;
    GUIStyle* m_SourceStyle;  // the style whose record holds the offset; null when the offset is its own

    // A zero offset of its own.
    void Ctor();
    void CtorValues(int32_t left, int32_t right, int32_t top, int32_t bottom);
    // Frees the offset only when it is its own.
    void Finalize();
    static RectOffset* Wrap(GUIStyle* sourceStyle, void* source);

    int32_t get_left();
    void set_left(int32_t value);
    int32_t get_right();
    void set_right(int32_t value);
    int32_t get_top();
    void set_top(int32_t value);
    int32_t get_bottom();
    void set_bottom(int32_t value);
    int32_t get_horizontal();
    int32_t get_vertical();
    // (x + left, y + top, width - left - right, height - top - bottom).
    Rect Remove(Rect rect);
    Transil::String* ToString();
};

// One of a style's eight states: a background and a text colour.
struct GUIStyleState : Transil::Object {
    TRANSIL_CLASS(GUIStyleState);
    void* m_Ptr;
    GUIStyle* m_SourceStyle;
    Texture2D* m_Background;

    void Ctor();
    void Finalize();
    static GUIStyleState* Wrap(GUIStyle* sourceStyle, void* source);
    // The background texture (null for none); the setter stores the texture's instance ID in the state.
    Texture2D* get_background();
    static Texture2D* GetBackgroundInternal(void* state);
    void set_background(Texture2D* value);
    Color get_textColor();
    void set_textColor(Color value);
};

struct GUIStyle : Transil::Object {
    TRANSIL_CLASS(GUIStyle);
    void* m_Ptr;
    GUIStyleState* m_Normal;
    GUIStyleState* m_Hover;
    GUIStyleState* m_Active;
    GUIStyleState* m_Focused;
    GUIStyleState* m_OnNormal;
    GUIStyleState* m_OnHover;
    GUIStyleState* m_OnActive;
    GUIStyleState* m_OnFocused;
    RectOffset* m_Border;
    RectOffset* m_Padding;
    RectOffset* m_Margin;
    RectOffset* m_Overflow;
    Font* m_FontInternal;
    static bool showKeyboardFocus;
    static GUIStyle* s_None;

    static void StaticInit();
    void Ctor();
    void CtorCopy(GUIStyle* other);
    void Finalize();
    // Called by the serializer after a style was read.
    void InternalOnAfterDeserialize() {}

    static GUIStyle* get_none();
    Transil::String* get_name();
    void set_name(Transil::String* value);
    GUIStyleState* get_normal();
    RectOffset* get_margin();
    RectOffset* get_padding();
    ImagePosition get_imagePosition();
    bool get_wordWrap();
    float get_fixedWidth();
    float get_fixedHeight();
    bool get_stretchWidth();
    void set_stretchWidth(bool value);
    bool get_stretchHeight();
    void set_stretchHeight(bool value);
    // Rounded to the nearest whole number, halves away from zero.
    float get_lineHeight();
    bool get_isHeightDependantOnWidth();
    // Draws the style for the control: hover, active and focus from the hot and keyboard controls.
    void Draw(Rect position, GUIContent* content, int32_t controlID, bool on);
    Vector2 CalcSize(GUIContent* content);
    float CalcHeight(GUIContent* content, float width);
    void CalcMinMaxWidth(GUIContent* content, float& minWidth, float& maxWidth);
    Vector2 GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex);
    // Null selects the built-in "Arial.ttf".
    static void SetDefaultFont(Font* font);
    Transil::String* ToString();

    // The native record; a style without one raises NullReferenceException "GetRef".
    ::GUIStyle& Native();
};

}  // namespace VexilEngine

TRANSIL_DECLARE_ENUM(VexilEngine::ImagePosition);
