// TransilBehaviour's coroutine calls: starting from an iterator or by method name, stopping by name, iterator,
// handle or all at once, over the behaviour's own coroutine operations; and the per-frame passes it uses.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"
#include "Runtime/Transil/Coroutine.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilScript.h"

#include "Platform/Transil/String.h"

#include <string>

namespace VexilEngine::Bindings {

namespace {

constexpr char kStartRefusal[] = "Coroutines can only be started from a TransilBehaviour";
constexpr char kStopRefusal[] = "Coroutines can only be stopped on a TransilBehaviour";

bool IsScriptBehaviour(::Object& object)
{
    return IsDerivedFromClassID(object.GetClassID(), ::TransilBehaviour::GetClassIDStatic());
}

// The engine behaviour of the receiver; ArgumentException with the refusal when its object is of another class.
::TransilBehaviour& ScriptBehaviour(TransilBehaviour* self, const char* refusal)
{
    ::Object* native = GetNativeObject(self);
    if (!IsScriptBehaviour(*native))
        RaiseArgumentException("%s", refusal);
    return *static_cast<::TransilBehaviour*>(native);
}

}  // namespace

Coroutine* TransilBehaviour_StartCoroutine_Auto(TransilBehaviour* self, Transil::Object* routine)
{
    ScriptingCheckNotNull(routine);
    return static_cast<Coroutine*>(ScriptBehaviour(self, kStartRefusal).StartCoroutineAuto(routine));
}

Coroutine* TransilBehaviour_StartCoroutine(TransilBehaviour* self, Transil::String* methodName, Transil::Object* value)
{
    ScriptingCheckNotNull(methodName);
    ::TransilBehaviour& behaviour = ScriptBehaviour(self, kStartRefusal);
    const std::string name = ToUtf8(methodName);
    return static_cast<Coroutine*>(WrapCoroutineForScripts(behaviour.StartCoroutineByName(name.c_str(), value)));
}

// No class test: a receiver of another class has no coroutines, so nothing stops.
void TransilBehaviour_StopCoroutine(TransilBehaviour* self, Transil::String* methodName)
{
    ::Object* native = GetNativeObject(self);
    if (!IsScriptBehaviour(*native))
        return;
    const std::string name = ToUtf8(methodName);
    static_cast<::TransilBehaviour*>(native)->StopCoroutineByName(name.c_str());
}

void TransilBehaviour_StopCoroutineViaEnumerator_Auto(TransilBehaviour* self, Transil::Object* routine)
{
    ScriptingCheckNotNull(routine);
    ScriptBehaviour(self, kStopRefusal).StopCoroutineViaEnumerator(routine);
}

// A handle of another behaviour's running coroutine stops nothing here: only the owner can cancel its
// continuations, so stopping it from elsewhere would leave them pending.
void TransilBehaviour_StopCoroutine_Auto(TransilBehaviour* self, Coroutine* routine)
{
    ScriptingCheckNotNull(routine);
    auto* record = static_cast<NativeCoroutine*>(ScriptingCheckNotNull(routine->m_Ptr));
    ::TransilBehaviour& behaviour = ScriptBehaviour(self, kStopRefusal);
    if (record->m_Behaviour != nullptr && record->m_Behaviour != &behaviour)
        return;
    behaviour.StopCoroutine(record);
}

void TransilBehaviour_StopAllCoroutines(TransilBehaviour* self)
{
    ::Object* native = GetNativeObject(self);
    if (IsScriptBehaviour(*native))
        static_cast<::TransilBehaviour*>(native)->StopAllCoroutines();
}

static_assert(int(FramePass::Update) == kScriptUpdate && int(FramePass::LateUpdate) == kScriptLateUpdate &&
              int(FramePass::FixedUpdate) == kScriptFixedUpdate);

// The pass's value is the engine table's index of its method; another value marks nothing.
void TransilBehaviour_SetFramePassUsed(TransilBehaviour* self, int32_t pass, int32_t used)
{
    ::Object* native = GetNativeObject(self);
    if (IsScriptBehaviour(*native))
        static_cast<::TransilBehaviour*>(native)->SetUpdateMethodUsed(pass, used != 0);
}

}  // namespace VexilEngine::Bindings
