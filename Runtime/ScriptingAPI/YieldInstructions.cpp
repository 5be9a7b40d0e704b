/*
 * Registers the classes that coroutines yield and ties the native pointers some of them carry to
 * their finalizers. The plain waits add at most a number of seconds. Coroutine and AsyncOperation
 * hold a pointer in m_Ptr, which their finalizers give up through one shared helper that logs a
 * failed release. The resource and bundle requests build on AsyncOperation and store what to load,
 * not what was loaded, so their getters call the loader with the stored path and type when read.
 */
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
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
    // The clearing of m_Ptr stands after the catch, so it runs when the release succeeds and also
    // when it throws a script exception.
    try {
        (handle->*Release)();
    } catch (const Transil::ScriptException& exception) {
        Transil::Exception* raised = exception.Get();
        // A script exception may carry no message, and "%s" needs a string, so null is logged as
        // an empty text. The converted string is a temporary that lives until the LogError call
        // has returned, which keeps its c_str() valid.
        Transil::LogError("%s failed in the finalizer: %s", what,
                          raised->m_Message != nullptr ? Transil::String::ToUtf8(raised->m_Message).c_str() : "");
    }
    handle->m_Ptr = nullptr;
}

}  // namespace

TRANSIL_DEFINE_CLASS(Coroutine, "VexilEngine", "Coroutine", "VexilEngine", YieldInstruction)
{
    TRANSIL_FIELD(m_Ptr).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    VEXIL_RECORD_BOUND_MEMBERS(Coroutine);
    b.Finalizer<&Coroutine::Finalize>();
}

VEXIL_DEFINE_BOUND_MEMBERS(Coroutine)

void Coroutine::Finalize() { ReleaseProtected<Coroutine, &Coroutine::ReleaseCoroutine>(this, "ReleaseCoroutine"); }

TRANSIL_DEFINE_CLASS(AsyncOperation, "VexilEngine", "AsyncOperation", "VexilEngine", YieldInstruction)
{
    TRANSIL_FIELD(m_Ptr).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    VEXIL_RECORD_BOUND_MEMBERS(AsyncOperation);
    b.Finalizer<&AsyncOperation::Finalize>();
}

VEXIL_DEFINE_BOUND_MEMBERS(AsyncOperation)

void AsyncOperation::Finalize()
{
    // The release is a template argument, checked at compile time against the handle's type; the
    // text serves just the log line.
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

VEXIL_DEFINE_BOUND_CLASS(AssetBundleCreateRequest, "VexilEngine", "AssetBundleCreateRequest", "VexilEngine",
                         AsyncOperation)

}  // namespace VexilEngine
