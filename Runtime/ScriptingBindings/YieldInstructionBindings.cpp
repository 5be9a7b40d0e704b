// Coroutine handles and asynchronous operations: giving up the native record a script object holds, and the
// operation's progress and scene activation, and what a bundle-creation request holds.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Objects/PPtr.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"
#include "Runtime/Persistence/AssetBundleCreateOperation.h"
#include "Runtime/Persistence/AsyncOperation.h"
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

// A request whose record is not a bundle-creation operation holds no bundle, and nothing to check.
AssetBundleCreateOperation* BundleCreation(AssetBundleCreateRequest* self)
{
    return dynamic_cast<AssetBundleCreateOperation*>(&Operation(self));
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

// The bundle is found by its instance ID, loaded when it is not yet.
AssetBundle* AssetBundleCreateRequest_get_assetBundle(AssetBundleCreateRequest* self)
{
    AssetBundleCreateOperation* operation = BundleCreation(self);
    SInt32 instanceID = operation != nullptr ? operation->GetAssetBundleInstanceID() : 0;
    if (instanceID == 0)
        return nullptr;
    return WrapperOf<AssetBundle>(PPtr<::Object>::FromInstanceID(instanceID));
}

void AssetBundleCreateRequest_DisableCompatibilityChecks(AssetBundleCreateRequest* self)
{
    if (AssetBundleCreateOperation* operation = BundleCreation(self))
        operation->SetCheckCompatibility(false);
}

}  // namespace VexilEngine::Bindings
