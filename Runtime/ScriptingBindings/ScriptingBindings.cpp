#include "Runtime/ScriptingBindings/ScriptingBindings.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"
#include "Runtime/ScriptingAPI/DisplayClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/InternalCall.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace VexilEngine::Bindings {

// One function per entry of the list, named after it, with the signature its call sites use: a missing or
// mismatched definition fails at link time.
#define VEXIL_DECLARE_BINDING(Id, Signature, Key, ...) std::type_identity_t<Signature> Id;
#define VEXIL_DECLARE_BOUND_BINDING(C, Kind, Member, Parameters, Id, Signature, Key, ...) \
    VEXIL_DECLARE_BINDING(Id, Signature, Key)
VEXIL_ENGINE_INTERNAL_CALLS(VEXIL_DECLARE_BOUND_BINDING, VEXIL_DECLARE_BINDING)
#undef VEXIL_DECLARE_BOUND_BINDING
#undef VEXIL_DECLARE_BINDING

// AnimationBindings.cpp: the animation library's hooks into the script objects.
void InstallAnimationScriptServices();

namespace {

void Register(const char* key, const void* function)
{
    std::string name = key;
    name.resize(name.find('('));
    RegisterInternalCall(name.c_str(), function);
}

// Every key of the list, as the call sites ask for it: one error naming those the table does not answer; true
// when there is none.
bool CheckEveryKeyResolves()
{
    std::string missing;
    for (const char* key : InternalCalls::kAllKeys) {
        if (Transil::ResolveInternalCall(key) == nullptr)
            missing += missing.empty() ? key : std::string(", ") + key;
    }
    if (!missing.empty())
        VEXIL_ERROR(("Internal calls without a binding: " + missing).c_str());
    return missing.empty();
}

}  // namespace

}  // namespace VexilEngine::Bindings

void RegisterScriptingBindings()
{
    using namespace VexilEngine;
    using namespace VexilEngine::Bindings;
    // The table keeps its entries across runtime starts: while nothing has registered since this list last did (and
    // every key then resolved), registering again would change nothing and check the same.
    static uint64_t s_CompleteAtVersion = 0;
    if (s_CompleteAtVersion != 0 && Transil::InternalCallTableVersion() == s_CompleteAtVersion) {
        InstallAnimationScriptServices();
        return;
    }
#define VEXIL_REGISTER_BINDING(Id, Signature, Key, ...)                                                   \
    if constexpr (IsValueTypeMathKey(InternalCalls::Id::kKey) || IsSelfGatedKey(InternalCalls::Id::kKey)) \
        Register(InternalCalls::Id::kKey, reinterpret_cast<const void*>(&Id));                            \
    else                                                                                                  \
        Register(InternalCalls::Id::kKey,                                                                 \
                 reinterpret_cast<const void*>(                                                           \
                     &MainThreadGate<InternalCalls::Id::SignatureType>::Call<&Id, InternalCalls::Id::kKey>));
#define VEXIL_REGISTER_BOUND_BINDING(C, Kind, Member, Parameters, Id, Signature, Key, ...) \
    VEXIL_REGISTER_BINDING(Id, Signature, Key)
    VEXIL_ENGINE_INTERNAL_CALLS(VEXIL_REGISTER_BOUND_BINDING, VEXIL_REGISTER_BINDING)
#undef VEXIL_REGISTER_BOUND_BINDING
#undef VEXIL_REGISTER_BINDING
    s_CompleteAtVersion = CheckEveryKeyResolves() ? Transil::InternalCallTableVersion() : 0;
    InstallAnimationScriptServices();
}
