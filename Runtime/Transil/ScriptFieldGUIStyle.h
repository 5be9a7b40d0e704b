#pragma once
// The native GUIStyle value with its RectOffset and GUIStyleState parts, as script GUIStyle and RectOffset
// objects hold them and as script fields of those classes are serialized: one field walk, instantiated for
// each of the six transfer kinds in the .cpp.
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Serialization/SerializationTypes.h"

class CheckedReadTransfer;

// Four int32 insets, stored as "RectOffset": "m_Left", "m_Right", "m_Top", "m_Bottom" (16 bytes).
struct RectOffset {
    SInt32 left = 0;
    SInt32 right = 0;
    SInt32 top = 0;
    SInt32 bottom = 0;

    static const char* GetTypeString() { return "RectOffset"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool operator==(const RectOffset& o) const
    {
        return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
    }
};

// One of a style's eight states, stored as "GUIStyleState": "m_Background" ("PPtr<Texture2D>", 12 bytes)
// then "m_TextColor" ("ColorRGBA", four floats): 28 bytes.
struct GUIStyleState {
    SInt32 background = 0;  // instance ID of the Texture2D, 0 for none
    ColorRGBAf textColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);

    static const char* GetTypeString() { return "GUIStyleState"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The style. Serialized as "GUIStyle", 26 fields in member order; with an empty name and default values
// the binary form is 348 bytes: 4 (name) + 8 x 28 (states) + 4 x 16 (offsets) + 12 (font) + 3 x 4 + 2 + 2
// (padding) + 2 x 4 + 8 + 2 x 4 + 2 + 2 (padding).
class GUIStyle {
public:
    // Empty name, states without background in black, zero offsets, no font, rich text and stretch width on.
    GUIStyle();

    static const char* GetTypeString() { return "GUIStyle"; }
    // Alignment to 4 follows the name, "m_RichText" and "m_StretchHeight".
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    LabeledString m_Name;
    GUIStyleState m_Normal;
    GUIStyleState m_Hover;
    GUIStyleState m_Active;
    GUIStyleState m_Focused;
    GUIStyleState m_OnNormal;
    GUIStyleState m_OnHover;
    GUIStyleState m_OnActive;
    GUIStyleState m_OnFocused;
    RectOffset m_Border;
    RectOffset m_Margin;
    RectOffset m_Padding;
    RectOffset m_Overflow;
    SInt32 m_Font;  // instance ID of the Font, 0 for none
    SInt32 m_FontSize;
    SInt32 m_FontStyle;
    SInt32 m_Alignment;
    bool m_WordWrap;
    bool m_RichText;
    SInt32 m_TextClipping;
    SInt32 m_ImagePosition;
    Vector2f m_ContentOffset;
    Vector2f m_ClipOffset = Vector2f(0.0f, 0.0f);  // drawing only, not serialized
    float m_FixedWidth;
    float m_FixedHeight;
    bool m_StretchWidth;
    bool m_StretchHeight;
};

// The checked read of a named "RectOffset" child of the current stored node (any stored type name accepted),
// its four ints looked up by name; an absent child leaves the offset as it is.
void TransferNamedRectOffset(CheckedReadTransfer& transfer, RectOffset& offset, const char* name);
