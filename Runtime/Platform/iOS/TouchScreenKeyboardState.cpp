/*
 * Backs the script class TouchScreenKeyboard with native calls that drive the shell's keyboard
 * through the platform hooks. RegisterTouchScreenKeyboardInternalCalls binds each function to its
 * script name. Construction allocates a state object and stores it in the script object's m_Ptr,
 * and the instance calls look it up there first. The state holds the opening settings, so that the
 * keyboard can be shown again, and the last text read. Text and status are asked of the shell on
 * every call. Destroying the object clears m_Ptr, after which its calls answer empty or false and
 * reach no hook.
 */
#include "Runtime/Platform/iOS/Internal/TouchScreenKeyboardState.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"
#include "Runtime/Platform/iOS/PlatformKeyboardHooks.h"
#include "Runtime/ScriptingAPI/TouchScreenKeyboard.h"

namespace {

using VexilEngine::TouchScreenKeyboard;
using Arguments = VexilEngine::TouchScreenKeyboard_InternalConstructorHelperArguments;

constexpr MemoryLabel kKeyboardLabel = kMemScriptingNativeRuntime;

// Null for a null object and for one whose m_Ptr is unset, so callers need a single test for both.
TouchScreenKeyboardState* StateOf(TouchScreenKeyboard* self)
{
    return self != nullptr ? static_cast<TouchScreenKeyboardState*>(self->m_Ptr) : nullptr;
}

std::string Utf8(Transil::String* text) { return text != nullptr ? ScriptingStringToUtf8(text) : std::string(); }

// The handle is released before the state that stores it, as nothing else would know it
// afterwards. Clearing m_Ptr makes a second call find no state; `self` itself must not be null.
void FreeState(TouchScreenKeyboard* self)
{
    TouchScreenKeyboardState* state = StateOf(self);
    if (state != nullptr && state->lastTextHandle != 0)
        ScriptingGCHandleFree(state->lastTextHandle);
    VexilDelete(state, kKeyboardLabel);
    self->m_Ptr = nullptr;
}

void InternalConstructorHelper(TouchScreenKeyboard* self, Arguments* arguments, Transil::String* text,
                               Transil::String* placeholder)
{
    if (self == nullptr || arguments == nullptr)
        return;
    // A second construction replaces the state rather than leaking the first.
    FreeState(self);
    TouchScreenKeyboardState* state = VexilNew<TouchScreenKeyboardState>(kKeyboardLabel);
    if (state == nullptr)
        return;
    // The settings are copied because SetActive needs them again long after the arguments are
    // gone. The initial text is not kept: from here on the shell holds the text.
    state->keyboardType = SInt32(arguments->keyboardType);
    state->placeholder = Utf8(placeholder);
    state->autocorrection = arguments->autocorrection != 0;
    state->multiline = arguments->multiline != 0;
    state->secure = arguments->secure != 0;
    state->alert = arguments->alert != 0;
    self->m_Ptr = state;
    const std::string initialText = Utf8(text);
    GetPlatformKeyboardHooks().keyboardShow(state->keyboardType, state->autocorrection, state->multiline, state->secure,
                                            state->alert, initialText.c_str(), state->placeholder.c_str());
}

void Destroy(TouchScreenKeyboard* self)
{
    if (self != nullptr)
        FreeState(self);
}

Transil::String* GetText(TouchScreenKeyboard* self)
{
    if (StateOf(self) == nullptr)
        return ScriptingStringNew("");
    TouchScreenKeyboardState* state = StateOf(self);
    const char* text = GetPlatformKeyboardHooks().keyboardGetText();
    if (text == nullptr)
        text = "";
    // The comparison is on the shell's raw bytes, before conversion. The handle test matters for a
    // first read of "": lastText is already equal to it, but no string has been made yet.
    if (state->lastTextHandle != 0 && state->lastText == text) {
        // A handle without a target falls through, and the string is made anew.
        if (ScriptingObjectPtr kept = ScriptingGCHandleGetTarget(state->lastTextHandle))
            return static_cast<Transil::String*>(kept);
    }
    Transil::String* string = ScriptingStringNew(VexilStringFromNSString(text).c_str());
    // The old handle goes only after the new string exists; each state holds at most one.
    if (state->lastTextHandle != 0)
        ScriptingGCHandleFree(state->lastTextHandle);
    state->lastTextHandle = string != nullptr ? ScriptingGCHandleNew(string) : 0;
    state->lastText = text;
    return string;
}

void SetText(TouchScreenKeyboard* self, Transil::String* text)
{
    if (StateOf(self) == nullptr)
        return;
    // The cached text is left alone: the next GetText compares it with what the shell then
    // reports.
    GetPlatformKeyboardHooks().keyboardSetText(Utf8(text).c_str());
}

// Applies to the shell's keyboard as a whole, so it takes no object and works without any state.
void SetHideInput(bool hidden) { GetPlatformKeyboardHooks().keyboardSetInputHidden(hidden); }

bool GetActive(TouchScreenKeyboard* self)
{
    return StateOf(self) != nullptr && GetPlatformKeyboardHooks().keyboardIsActive();
}

void SetActive(TouchScreenKeyboard* self, bool active)
{
    const TouchScreenKeyboardState* state = StateOf(self);
    if (state == nullptr)
        return;
    // Null instead of a text marks a reopening; the constructor passes a string even when it is
    // empty.
    if (active)
        GetPlatformKeyboardHooks().keyboardShow(state->keyboardType, state->autocorrection, state->multiline,
                                                state->secure, state->alert, nullptr, state->placeholder.c_str());
    else
        GetPlatformKeyboardHooks().keyboardHide();
}

bool GetDone(TouchScreenKeyboard* self)
{
    return StateOf(self) != nullptr && GetPlatformKeyboardHooks().keyboardIsDone();
}

bool GetWasCanceled(TouchScreenKeyboard* self)
{
    return StateOf(self) != nullptr && GetPlatformKeyboardHooks().keyboardWasCanceled();
}

// The cast drops the signature, so the compiler can not check a function against its script
// declaration: parameters and return type must be kept matching by hand.
template <class F>
void Register(const char* name, F* function)
{
    RegisterInternalCall(name, reinterpret_cast<const void*>(function));
}

}  // namespace

TouchScreenKeyboardState* GetTouchScreenKeyboardState(void* scriptKeyboard)
{
    return StateOf(static_cast<TouchScreenKeyboard*>(scriptKeyboard));
}

void RegisterTouchScreenKeyboardInternalCalls()
{
    Register("VexilEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper",
             InternalConstructorHelper);
    Register("VexilEngine.TouchScreenKeyboard::Destroy", Destroy);
    Register("VexilEngine.TouchScreenKeyboard::get_text", GetText);
    Register("VexilEngine.TouchScreenKeyboard::set_text", SetText);
    Register("VexilEngine.TouchScreenKeyboard::set_hideInput", SetHideInput);
    Register("VexilEngine.TouchScreenKeyboard::get_active", GetActive);
    Register("VexilEngine.TouchScreenKeyboard::set_active", SetActive);
    Register("VexilEngine.TouchScreenKeyboard::get_done", GetDone);
    Register("VexilEngine.TouchScreenKeyboard::get_wasCanceled", GetWasCanceled);
}
