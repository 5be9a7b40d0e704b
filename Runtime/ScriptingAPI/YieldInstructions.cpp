#include "Runtime/ScriptingAPI/YieldInstructions.h"

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(YieldInstruction, "VexilEngine", "YieldInstruction", "VexilEngine", Transil::Object) {}

TRANSIL_DEFINE_CLASS(WaitForSeconds, "VexilEngine", "WaitForSeconds", "VexilEngine", YieldInstruction)
{
    TRANSIL_FIELD(m_Seconds).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    TRANSIL_CONSTRUCTOR(Ctor);
}

TRANSIL_DEFINE_CLASS(WaitForFixedUpdate, "VexilEngine", "WaitForFixedUpdate", "VexilEngine", YieldInstruction) {}
TRANSIL_DEFINE_CLASS(WaitForEndOfFrame, "VexilEngine", "WaitForEndOfFrame", "VexilEngine", YieldInstruction) {}

TRANSIL_DEFINE_CLASS(Coroutine, "VexilEngine", "Coroutine", "VexilEngine", YieldInstruction)
{
    TRANSIL_FIELD(m_Ptr).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
}

TRANSIL_DEFINE_CLASS(AsyncOperation, "VexilEngine", "AsyncOperation", "VexilEngine", YieldInstruction)
{
    TRANSIL_FIELD(m_Ptr).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
}

TRANSIL_DEFINE_CLASS(ResourceRequest, "VexilEngine", "ResourceRequest", "VexilEngine", AsyncOperation) {}
TRANSIL_DEFINE_CLASS(AssetBundleRequest, "VexilEngine", "AssetBundleRequest", "VexilEngine", AsyncOperation) {}
TRANSIL_DEFINE_CLASS(AssetBundleCreateRequest, "VexilEngine", "AssetBundleCreateRequest", "VexilEngine", AsyncOperation)
{
}

TRANSIL_DEFINE_CLASS(WWW, "VexilEngine", "WWW", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(m_Ptr).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
}

}  // namespace VexilEngine
