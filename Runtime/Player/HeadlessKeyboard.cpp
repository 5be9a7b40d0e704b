/*
 * Supplies do-nothing native functions for the script keyboard and binds them to its internal call
 * names. The functions keep no state of their own; the only thing they ever write is the script
 * object's m_Ptr, which Destroy clears. RegisterHeadlessKeyboardInternalCalls has to run before
 * scripts make these calls.
 */
#include "Runtime/Player/HeadlessKeyboard.h"

#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/ScriptingAPI/TouchScreenKeyboard.h"

namespace {

using VexilEngine::TouchScreenKeyboard;
using Arguments = VexilEngine::TouchScreenKeyboard_InternalConstructorHelperArguments;

void InternalConstructorHelper(TouchScreenKeyboard*, Arguments*, Transil::String*, Transil::String*) {}

void Destroy(TouchScreenKeyboard* self)
{
    // Nothing native was opened, so there is nothing to free; a null object is accepted.
    if (self != nullptr)
        self->m_Ptr = nullptr;
}

Transil::String* GetText(TouchScreenKeyboard*) { return ScriptingStringNew(""); }
void SetText(TouchScreenKeyboard*, Transil::String*) {}
void SetHideInput(bool) {}
bool NeverSo(TouchScreenKeyboard*) { return false; }  // active, done, cancelled
void SetActive(TouchScreenKeyboard*, bool) {}

template <class F>
void Register(const char* name, F* function)
{
    // The cast drops the function's type, so each signature above must be kept matching its script
    // call by hand.
    RegisterInternalCall(name, reinterpret_cast<const void*>(function));
}

}  // namespace

void RegisterHeadlessKeyboardInternalCalls()
{
    Register("VexilEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper",
             InternalConstructorHelper);
    Register("VexilEngine.TouchScreenKeyboard::Destroy", Destroy);
    Register("VexilEngine.TouchScreenKeyboard::get_text", GetText);
    Register("VexilEngine.TouchScreenKeyboard::set_text", SetText);
    Register("VexilEngine.TouchScreenKeyboard::set_hideInput", SetHideInput);
    Register("VexilEngine.TouchScreenKeyboard::get_active", NeverSo);
    Register("VexilEngine.TouchScreenKeyboard::set_active", SetActive);
    Register("VexilEngine.TouchScreenKeyboard::get_done", NeverSo);
    Register("VexilEngine.TouchScreenKeyboard::get_wasCanceled", NeverSo);
}
