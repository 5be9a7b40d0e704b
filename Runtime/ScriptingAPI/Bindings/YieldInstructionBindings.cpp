// Coroutine handles and asynchronous operations: giving up the native record a script object holds, and the
// operation's progress and scene activation.
#include "Runtime/ScriptingAPI/Bindings/Internal/BindingSupport.h"

#include "Runtime/ScriptingAPI/YieldInstructions.h"
#include "Runtime/Serialization/Persistence/AsyncOperation.h"
#include "Runtime/Transil/Coroutine.h"

namespace VexilEngine::Bindings {

namespace {

::AsyncOperation& Operation(AsyncOperation* self)
{
    if (self == nullptr)
        RaiseNullExceptionObject(self);
    if (self->m_Ptr == nullptr)
        RaiseNullReferenceException("GetRef");
    return *static_cast<::AsyncOperation*>(self->m_Ptr);
}

}  // namespace

// The pointer is taken out of the handle before the release, so a second release finds nothing.
void Coroutine_ReleaseCoroutine(Coroutine* self)
{
    if (self == nullptr)
        RaiseNullExceptionObject(self);
    auto* record = static_cast<NativeCoroutine*>(self->m_Ptr);
    self->m_Ptr = nullptr;
    NativeCoroutine::ReleaseFromScripts(record);
}

void AsyncOperation_InternalDestroy(AsyncOperation* self)
{
    if (self == nullptr)
        RaiseNullExceptionObject(self);
    auto* operation = static_cast<::AsyncOperation*>(self->m_Ptr);
    self->m_Ptr = nullptr;
    if (operation != nullptr)
        operation->Release();
}

float AsyncOperation_get_progress(AsyncOperation* self) { return Operation(self).GetProgress(); }

void AsyncOperation_set_allowSceneActivation(AsyncOperation* self, int32_t allow)
{
    Operation(self).SetAllowSceneActivation(allow != 0);
}

}  // namespace VexilEngine::Bindings
