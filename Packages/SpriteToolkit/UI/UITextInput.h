#pragma once
// The one-line text field of the toolkit's UI (sk2dUITextInput): tapping its selection button focuses it
// (selected look, cursor, the device's on-screen keyboard) and it takes the typed characters; a press anywhere
// else, or the keyboard closing, takes the focus away. The text is drawn with a bitmap-font text mesh, kept
// within a maximum length, trimmed from the front to the field's width and masked for passwords; an empty
// unfocused field shows its placeholder.
#include "Packages/SpriteToolkit/Text/TextMesh.h"
#include "Packages/SpriteToolkit/UI/UILayout.h"
#include "Packages/SpriteToolkit/UI/UIItem.h"

#include "Runtime/ScriptingAPI/TouchScreenKeyboard.h"

#include "Platform/Transil/Coroutine.h"

namespace SpriteToolkit {

struct sk2dUITextInput;
using TextInputEvent = Transil::Event<Transil::Action<sk2dUITextInput*>>;

struct sk2dUITextInput : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dUITextInput);
    TRANSIL_DECLARE_FIELD(sk2dUIItem*, selectionBtn);
    TRANSIL_DECLARE_FIELD(sk2dTextMesh*, inputLabel);
    TRANSIL_DECLARE_FIELD(sk2dTextMesh*, emptyDisplayLabel);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, unSelectedStateGO);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, selectedStateGO);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, cursor);
    TRANSIL_DECLARE_FIELD(float, fieldLength);
    TRANSIL_DECLARE_FIELD(int32_t, maxCharacterLength);
    TRANSIL_DECLARE_FIELD(Transil::String*, emptyDisplayText);
    TRANSIL_DECLARE_FIELD(bool, isPasswordField);
    TRANSIL_DECLARE_FIELD(Transil::String*, passwordChar);
    TRANSIL_DECLARE_FIELD(sk2dUILayout*, layoutItem,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, isSelected, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, wasStartedCalled, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, wasOnAnyPressEventAttached,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(VexilEngine::TouchScreenKeyboard*, keyboard,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, listenForKeyboardText, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, isDisplayTextShown, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(TextInputEvent, OnTextChange);
    TRANSIL_DECLARE_FIELD(Transil::String*, SendMessageOnTextChangeMethodName);
    TRANSIL_DECLARE_FIELD(Transil::String*, text,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());

    void Ctor();
    Transil::String* get_Text() { return text; }
    void set_Text(Transil::String* value);
    bool get_IsFocus() { return isSelected; }
    void SetFocus() { SetFocusTo(true); }
    void SetFocusTo(bool focus);
    VexilEngine::GameObject* get_SendMessageTarget();
    void set_SendMessageTarget(VexilEngine::GameObject* value);
    sk2dUILayout* get_LayoutItem() { return layoutItem; }
    void set_LayoutItem(sk2dUILayout* value);
    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    void InputSelected();
    void InputDeselected();
    void AnyPress();
    void ListenForKeyboardTextUpdate();
    void LayoutReshaped(Vector3 dMin, Vector3 dMax);
    Transil::Enumerator TouchScreenKeyboardLoop();
    void FormatTextForDisplay(Transil::String* modifiedText);
    void SetCursorPosition();
    void SetState();
    void ShowDisplayText();
    void HideDisplayText();
    float LabelExtentX();
};

}  // namespace SpriteToolkit
