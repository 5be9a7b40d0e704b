/*
 * Gives the input field tests a keyboard they can script, a ready scene and short helpers for
 * keys. The TouchScreenKeyboard calls are registered with functions that read and write the one
 * global g_Keyboard, so a test acts as the user by changing it and sees what the field wrote back.
 * Keys take another way: Key and Type push records into the GUI event queue, and ApplyKeys lets
 * the field drain it. SetUp resets the shared state before it builds the canvas, font and event
 * system, and TearDown clears it again.
 */
#include "Packages/UI/InputField/TestSupport/InputFieldTestSupport.h"

#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/ImmediateGUI/InputEventQueue.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Platform/iOS/GUIEventRecord.h"
#include "Runtime/ScriptingAPI/TouchScreenKeyboard.h"

namespace InputFieldTest {
using VexilEngine::TouchScreenKeyboard;
using VexilEngine::UI::InputField;
using Arguments = VexilEngine::TouchScreenKeyboard_InternalConstructorHelperArguments;

// One state stands behind all keyboard objects, so opening a second keyboard overwrites what the
// first one left.
FakeKeyboard g_Keyboard;

namespace {
// Stores the address of g_Keyboard as the object's native pointer, which is how the other calls
// recognise an open keyboard. Clearing done and canceled keeps an earlier edit's ending from
// closing this one.
void FakeOpen(TouchScreenKeyboard* self, Arguments* arguments, Transil::String* text, Transil::String*)
{
    self->m_Ptr = &g_Keyboard;
    g_Keyboard.shown = g_Keyboard.active = true;
    g_Keyboard.done = g_Keyboard.canceled = false;
    g_Keyboard.secure = arguments->secure != 0;
    g_Keyboard.multiline = arguments->multiline != 0;
    g_Keyboard.type = int32_t(arguments->keyboardType);
    ++g_Keyboard.opens;
    g_Keyboard.text = text != nullptr ? std::u16string(text->View()) : std::u16string();
}
// Only detaches the object. The state itself stays, so a test can still read it after the field
// has let its keyboard go.
void FakeDestroy(TouchScreenKeyboard* self)
{
    if (self != nullptr)
        self->m_Ptr = nullptr;
}
// False for null and for an object that was destroyed or never opened. The getters then answer
// with empty or false, and the text and active setters do nothing.
bool Mine(TouchScreenKeyboard* self) { return self != nullptr && self->m_Ptr == &g_Keyboard; }
Transil::String* FakeGetText(TouchScreenKeyboard* self)
{
    if (!Mine(self))
        return Transil::String::Empty();
    return Transil::String::NewUtf16(g_Keyboard.text.data(), int32_t(g_Keyboard.text.size()));
}
void FakeSetText(TouchScreenKeyboard* self, Transil::String* value)
{
    if (Mine(self))
        g_Keyboard.text = value != nullptr ? std::u16string(value->View()) : std::u16string();
}
void FakeSetHideInput(bool hidden) { g_Keyboard.hideInput = hidden; }
bool FakeActive(TouchScreenKeyboard* self) { return Mine(self) && g_Keyboard.active; }
// Putting the keyboard away leaves done and canceled as they are, so the field can still read how
// the edit ended.
void FakeSetActive(TouchScreenKeyboard* self, bool value)
{
    if (Mine(self))
        g_Keyboard.active = g_Keyboard.shown = value;
}
bool FakeDone(TouchScreenKeyboard* self) { return Mine(self) && g_Keyboard.done; }
bool FakeCanceled(TouchScreenKeyboard* self) { return Mine(self) && g_Keyboard.canceled; }

template <class F>
void RegisterFake(const char* name, F* function)
{
    RegisterInternalCall(name, reinterpret_cast<const void*>(function));
}

// A field's events, logged as "change <text>" and "end <text>".
std::vector<std::string>* s_FieldLog = nullptr;
}  // namespace

// Null gives "<null>", so a failed comparison can tell it from an empty text.
std::string Utf8(Transil::String* text) { return text != nullptr ? Transil::String::ToUtf8(text) : "<null>"; }

void InputFieldTestBase::AddModules(EngineTestScope::Modules& modules) const
{
    UITextTest::AddModules(modules);
    // After the headless player's keyboard calls and before the runtime starts: the tests' keyboard answers.
    RegisterFake("VexilEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper", FakeOpen);
    RegisterFake("VexilEngine.TouchScreenKeyboard::Destroy", FakeDestroy);
    RegisterFake("VexilEngine.TouchScreenKeyboard::get_text", FakeGetText);
    RegisterFake("VexilEngine.TouchScreenKeyboard::set_text", FakeSetText);
    RegisterFake("VexilEngine.TouchScreenKeyboard::set_hideInput", FakeSetHideInput);
    RegisterFake("VexilEngine.TouchScreenKeyboard::get_active", FakeActive);
    RegisterFake("VexilEngine.TouchScreenKeyboard::set_active", FakeSetActive);
    RegisterFake("VexilEngine.TouchScreenKeyboard::get_done", FakeDone);
    RegisterFake("VexilEngine.TouchScreenKeyboard::get_wasCanceled", FakeCanceled);
}

void InputFieldTestBase::SetUp()
{
    // The keyboard, the field's static state and the support override outlive a test, so they are
    // reset before the scene is built.
    g_Keyboard = FakeKeyboard{};
    InputField::ResetForTests();
    TouchScreenKeyboard::SetSupportedForTests(-1);
    UITextTest::SetUp();
    if (HasFatalFailure())
        return;
    // The queue is created once and kept for later tests. Clearing it drops events that an earlier
    // test left behind.
    if (GetInputEventQueue() == nullptr)
        CreateInputEventQueue();
    GetInputEventQueue()->Clear();
    m_Canvas = MakeCanvas("Canvas");
    m_Font = MakeDynamicFont();
    VexilEngine::GameObject* holder = nullptr;
    m_System = MakeEventSystem(&holder);
    // The touch module alone: the standalone module would take over whenever the mouse moves, and a change of
    // module clears the selection.
    holder->GetComponent<VexilEngine::EventSystems::StandaloneInputModule>()->set_enabled(false);
    Frame();  // the event system takes its module
    // Connected last, so nothing raised while the scene is set up reaches the log.
    s_FieldLog = &m_Log;
}

void InputFieldTestBase::TearDown()
{
    // Disconnected first, because m_Log belongs to this fixture while the listeners may still be
    // called as the scene is torn down.
    s_FieldLog = nullptr;
    if (GetInputEventQueue() != nullptr)
        GetInputEventQueue()->Clear();
    UITextTest::TearDown();
    InputField::ResetForTests();
    TouchScreenKeyboard::SetSupportedForTests(-1);
}

void InputFieldTestBase::SetSupported(bool supported) { TouchScreenKeyboard::SetSupportedForTests(supported ? 1 : 0); }

InputField* InputFieldTestBase::MakeField(float w, float h, bool placeholder)
{
    VexilEngine::GameObject* go = MakeRect("Field", m_Canvas->get_gameObject(), 100, 100, w, h);
    // Kept inactive while it is put together, so the field is first enabled with its label,
    // settings and listeners in place.
    go->SetActive(false);
    auto* field = go->AddComponent<InputField>();
    VexilEngine::UI::Text* label = MakeText(go, 0, 0, w, h, m_Font, "");
    label->get_gameObject()->set_name(Transil::String::New("Label"));
    label->set_supportRichText(false);
    field->set_textComponent(label);
    // With the keyboard's own input line hidden the field draws its caret, which CaretVertices
    // needs.
    field->set_shouldHideMobileInput(true);
    if (placeholder) {
        VexilEngine::UI::Text* hint = MakeText(go, 0, 0, w, h, m_Font, "Enter text");
        hint->get_gameObject()->set_name(Transil::String::New("Placeholder"));
        field->set_placeholder(hint);
    }
    // The listeners capture nothing and write through s_FieldLog, so they hold no fixture. Entries
    // from several fields land in the same log without telling which field raised them.
    field->get_onValueChange()->AddListener(
        Transil::NewDelegateFromLambda<VexilEngine::Events::VexilAction<Transil::String*>>([](Transil::String* text) {
            if (s_FieldLog != nullptr)
                s_FieldLog->push_back("change " + Utf8(text));
        }));
    field->get_onEndEdit()->AddListener(
        Transil::NewDelegateFromLambda<VexilEngine::Events::VexilAction<Transil::String*>>([](Transil::String* text) {
            if (s_FieldLog != nullptr)
                s_FieldLog->push_back("end " + Utf8(text));
        }));
    go->SetActive(true);
    return field;
}

// Only queues the event. Nothing changes in a field until ApplyKeys runs.
void InputFieldTestBase::Key(int32_t keyCode, char16_t character, int32_t modifiers)
{
    GUIEventRecord record;
    record.m_Type = kGUIEventKeyDown;
    record.m_KeyCode = UInt16(keyCode);
    record.m_Character = character;
    record.m_Modifiers = modifiers;
    GetInputEventQueue()->Push(record);
}

void InputFieldTestBase::Type(const char* text)
{
    // Key code 0 matches no case in the field's key switch, so the character itself is inserted.
    // Each byte becomes one event, so the text has to be ASCII.
    for (const char* c = text; *c != '\0'; ++c)
        Key(0, char16_t(*c));
}

void InputFieldTestBase::Focus(InputField* field)
{
    field->ActivateInputField();
    // Activation is completed in LateUpdate, so the field can be used as focused as soon as this
    // returns.
    field->LateUpdate();
}

// Calls the field directly instead of going through the event system, so the keys reach the given
// field whichever object is selected.
void InputFieldTestBase::ApplyKeys(InputField* field) { field->OnUpdateSelected(m_System->get_baseEventDataCache()); }

// Replaces the keyboard's whole text rather than adding to it, as the field reads the full text.
// The field notices at its next LateUpdate.
void InputFieldTestBase::KeyboardTypes(const char* text)
{
    const Transil::String* t = Transil::String::New(text);
    g_Keyboard.text = std::u16string(t->View());
}

std::string InputFieldTestBase::Text(InputField* field) { return Utf8(field->get_text()); }
std::string InputFieldTestBase::Label(InputField* field) { return Utf8(field->get_textComponent()->get_text()); }

// Returns an empty list while the field has no caret renderer. Otherwise it copies the vertices,
// so the result stays valid when a later rebuild replaces the mesh. A caret or a one-line
// selection gives 4.
std::vector<VexilEngine::UIVertex> InputFieldTestBase::CaretVertices(InputField* field)
{
    std::vector<VexilEngine::UIVertex> verts;
    VexilEngine::CanvasRenderer* renderer = field->CaretRenderer();
    if (renderer == nullptr)
        return verts;
    auto* native = reinterpret_cast<::UI::CanvasRenderer*>(renderer->GetCachedPtr());
    // The native vertices are read as UIVertex without conversion, so both types must have the
    // same memory layout.
    const auto* data = reinterpret_cast<const VexilEngine::UIVertex*>(native->GetVertices());
    for (int32_t i = 0; i < native->GetVertexCount(); ++i)
        verts.push_back(data[i]);
    return verts;
}

}  // namespace InputFieldTest
