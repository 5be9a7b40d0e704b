#pragma once
// The text part of the UI fuzz target's run (UIFieldsFuzzer.cpp), shared with its test: the input bytes become the
// stored fields of a Text (its font settings, its string of up to 4096 UTF-16 units) and of an InputField with its
// label (content, input, keyboard and line types, validation, the limit, the asterisk, the blink rate, its text and
// caret), the stored forms load (OnAfterDeserialize), the text fills its vertices and reports its sizes, and the
// field is focused on the in-place key path, fed key events of the input's codes and characters, and drawn. False
// when a text's own vertex list exceeds the canvas's 65535-vertex limit.
#include "Packages/UI/Fuzz/UIFieldsRun.h"
#include "Packages/UI/InputField/InputField.h"
#include "Packages/UI/Text/Text.h"

#include "Runtime/Platform/iOS/GUIEventRecord.h"
#include "Runtime/ScriptingAPI/ImmediateGUIClasses.h"

#include <string>

namespace VexilEngine::UI::Fuzz {

inline Transil::String* FuzzString(FieldBytes& in, uint32_t maxUnits)
{
    const uint32_t length = in.Next<uint16_t>() % (maxUnits + 1);
    std::u16string units(length, u' ');
    for (uint32_t i = 0; i < length; ++i)
        units[i] = in.Next<char16_t>();
    return Transil::String::NewUtf16(units.data(), int32_t(units.size()));
}

inline void LoadFontData(FieldBytes& in, FontData* data, Font* font)
{
    data->m_Font = in.Flag() ? font : nullptr;
    data->m_FontSize = in.Next<int32_t>();
    data->m_FontStyle = FontStyle(in.Next<int32_t>());
    data->m_BestFit = in.Flag();
    data->m_MinSize = in.Next<int32_t>();
    data->m_MaxSize = in.Next<int32_t>();
    data->m_Alignment = TextAnchor(in.Next<int32_t>());
    data->m_RichText = in.Flag();
    data->m_HorizontalOverflow = HorizontalWrapMode(in.Next<int32_t>());
    data->m_VerticalOverflow = VerticalWrapMode(in.Next<int32_t>());
    data->m_LineSpacing = in.Next<float>();
    data->OnAfterDeserialize();
}

// The canvas's root and a font (null: the texts have none); the fields are read from `in` onwards.
inline bool RunTextFields(Transform* canvasRoot, Font* font, FieldBytes& in)
{
    constexpr int32_t kLimit = CanvasRenderer::kMaxVertices;
    bool ok = true;

    GameObject* textObject = MakeFuzzRect("Text", canvasRoot, in.Pair(), in.Pair());
    auto* text = textObject->AddComponent<Text>();
    LoadFontData(in, text->m_FontData, font);
    text->m_Text = FuzzString(in, 4096);
    text->SetAllDirty();
    VertexList* own = VertexList::New();
    text->OnFillVBO(own);
    if (own->Count() > kLimit)
        ok = false;
    text->UpdateGeometry();
    text->get_preferredWidth();
    text->get_preferredHeight();

    const int32_t keyboard = TouchScreenKeyboard::s_SupportedForTests;
    TouchScreenKeyboard::SetSupportedForTests(0);
    GameObject* fieldObject = MakeFuzzRect("Field", canvasRoot, in.Pair(), in.Pair());
    fieldObject->SetActive(false);
    auto* field = fieldObject->AddComponent<InputField>();
    GameObject* labelObject = MakeFuzzRect("Label", fieldObject->get_transform(), in.Pair(), in.Pair());
    auto* label = labelObject->AddComponent<Text>();
    LoadFontData(in, label->m_FontData, font);
    field->m_TextComponent = label;
    field->m_ContentType = InputField::ContentType(in.Next<int32_t>());
    field->m_InputType = InputField::InputType(in.Next<int32_t>());
    field->m_AsteriskChar = in.Next<char16_t>();
    field->m_KeyboardType = TouchScreenKeyboardType(in.Next<int32_t>());
    field->m_LineType = InputField::LineType(in.Next<int32_t>());
    field->m_HideMobileInput = in.Flag();
    field->m_CharacterValidation = InputField::CharacterValidation(in.Next<int32_t>());
    field->m_CharacterLimit = in.Next<int32_t>();
    field->m_CaretBlinkRate = in.Next<float>();
    field->m_Text = FuzzString(in, 512);
    fieldObject->SetActive(true);
    field->ActivateInputField();
    field->LateUpdate();
    field->m_CaretPosition = in.Next<int32_t>();
    field->m_CaretSelectPosition = in.Next<int32_t>();
    auto* e = Transil::New<Event>();
    const uint32_t keys = in.Next<uint8_t>() % 32u;
    for (uint32_t i = 0; i < keys; ++i) {
        auto& record = *static_cast<GUIEventRecord*>(e->m_Ptr);
        record.m_Type = kGUIEventKeyDown;
        record.m_KeyCode = in.Next<uint16_t>();
        record.m_Character = in.Next<uint16_t>();
        record.m_Modifiers = in.Next<uint8_t>();
        if (field->ProcessEvent(e) == InputField::EditState::Finish)
            break;
    }
    field->UpdateLabel();
    field->UpdateGeometry();
    VertexList* labelVerts = VertexList::New();
    label->OnFillVBO(labelVerts);
    if (labelVerts->Count() > kLimit)
        ok = false;
    TouchScreenKeyboard::SetSupportedForTests(keyboard);

    VexilEngine::Object::DestroyImmediate(textObject);
    VexilEngine::Object::DestroyImmediate(fieldObject);
    return ok;
}

inline bool RunTextFields(Transform* canvasRoot, Font* font, const uint8_t* data, size_t size)
{
    FieldBytes in{data, size};
    return RunTextFields(canvasRoot, font, in);
}

}  // namespace VexilEngine::UI::Fuzz
