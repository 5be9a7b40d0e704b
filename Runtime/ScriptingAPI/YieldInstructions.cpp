#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Log.h"
#include "Platform/Transil/String.h"

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(YieldInstruction, "VexilEngine", "YieldInstruction", "VexilEngine", Transil::Object) {}

TRANSIL_DEFINE_CLASS(WaitForSeconds, "VexilEngine", "WaitForSeconds", "VexilEngine", YieldInstruction)
{
    TRANSIL_FIELD(m_Seconds).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    TRANSIL_CONSTRUCTOR(Ctor);
}

TRANSIL_DEFINE_CLASS(WaitForFixedUpdate, "VexilEngine", "WaitForFixedUpdate", "VexilEngine", YieldInstruction) {}
TRANSIL_DEFINE_CLASS(WaitForEndOfFrame, "VexilEngine", "WaitForEndOfFrame", "VexilEngine", YieldInstruction) {}

namespace {

// A finalizer's release: whatever it raises is logged with the class, and the native pointer is cleared so that
// nothing is released twice.
template <class Handle, void (Handle::*Release)()>
void ReleaseProtected(Handle* handle, const char* what)
{
    try {
        (handle->*Release)();
    } catch (const Transil::ScriptException& exception) {
        Transil::Exception* raised = exception.Get();
        Transil::LogError("%s failed in the finalizer: %s", what,
                          raised->m_Message != nullptr ? Transil::String::ToUtf8(raised->m_Message).c_str() : "");
    }
    handle->m_Ptr = nullptr;
}

}  // namespace

TRANSIL_DEFINE_CLASS(Coroutine, "VexilEngine", "Coroutine", "VexilEngine", YieldInstruction)
{
    TRANSIL_FIELD(m_Ptr).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Method<&Coroutine::ReleaseCoroutine>("ReleaseCoroutine", Transil::kMethodPrivate);
    b.Finalizer<&Coroutine::Finalize>();
}

void Coroutine::ReleaseCoroutine() { VEXIL_INTERNAL_CALL(Coroutine_ReleaseCoroutine)(this); }
void Coroutine::Finalize() { ReleaseProtected<Coroutine, &Coroutine::ReleaseCoroutine>(this, "ReleaseCoroutine"); }

TRANSIL_DEFINE_CLASS(AsyncOperation, "VexilEngine", "AsyncOperation", "VexilEngine", YieldInstruction)
{
    TRANSIL_FIELD(m_Ptr).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Method<&AsyncOperation::InternalDestroy>("InternalDestroy", Transil::kMethodPrivate);
    TRANSIL_METHOD(get_progress);
    TRANSIL_METHOD(set_allowSceneActivation);
    b.Finalizer<&AsyncOperation::Finalize>();
}

void AsyncOperation::InternalDestroy() { VEXIL_INTERNAL_CALL(AsyncOperation_InternalDestroy)(this); }
float AsyncOperation::get_progress() { return VEXIL_INTERNAL_CALL(AsyncOperation_get_progress)(this); }
void AsyncOperation::set_allowSceneActivation(bool allow)
{
    VEXIL_INTERNAL_CALL(AsyncOperation_set_allowSceneActivation)(this, allow ? 1 : 0);
}
void AsyncOperation::Finalize()
{
    ReleaseProtected<AsyncOperation, &AsyncOperation::InternalDestroy>(this, "InternalDestroy");
}

TRANSIL_DEFINE_CLASS(ResourceRequest, "VexilEngine", "ResourceRequest", "VexilEngine", AsyncOperation)
{
    TRANSIL_METHOD(get_asset);
}

Object* ResourceRequest::get_asset() { return Resources::LoadOfType(m_Path, m_Type); }

TRANSIL_DEFINE_CLASS(AssetBundleRequest, "VexilEngine", "AssetBundleRequest", "VexilEngine", AsyncOperation)
{
    TRANSIL_METHOD(get_asset);
    TRANSIL_METHOD(get_allAssets);
}

Object* AssetBundleRequest::get_asset() { return Transil::CheckNull(m_AssetBundle)->LoadAsset(m_Path, m_Type); }
Transil::ArrayBase* AssetBundleRequest::get_allAssets()
{
    return Transil::CheckNull(m_AssetBundle)->LoadAssetWithSubAssets_Internal(m_Path, m_Type);
}

TRANSIL_DEFINE_CLASS(AssetBundleCreateRequest, "VexilEngine", "AssetBundleCreateRequest", "VexilEngine", AsyncOperation)
{
    TRANSIL_METHOD(get_assetBundle);
    TRANSIL_METHOD(DisableCompatibilityChecks);
}

AssetBundle* AssetBundleCreateRequest::get_assetBundle()
{
    return VEXIL_INTERNAL_CALL(AssetBundleCreateRequest_get_assetBundle)(this);
}
void AssetBundleCreateRequest::DisableCompatibilityChecks()
{
    VEXIL_INTERNAL_CALL(AssetBundleCreateRequest_DisableCompatibilityChecks)(this);
}

}  // namespace VexilEngine
