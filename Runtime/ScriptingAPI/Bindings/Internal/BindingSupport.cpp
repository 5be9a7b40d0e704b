/*
 * Shared helpers for the bindings: a thread check that raises a script exception, the link between
 * a native object and its script wrapper, and text conversion both ways.
 */
#include "Runtime/ScriptingAPI/Bindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ScriptingBackendApi.h"

#include "Platform/Transil/String.h"

#include <cstring>

namespace VexilEngine::Bindings {

void RequireMainThread(const char* key)
{
    if (CurrentThreadIsMainThread())
        return;
    // "VexilEngine.Transform::INTERNAL_get_position(...)" names itself as "Transform::INTERNAL_get_position".
    std::string name = key;
    // Cutting at the parenthesis first leaves only class and member; the 12-character prefix is
    // then removed only if the key starts with it.
    if (size_t parenthesis = name.find('('); parenthesis != std::string::npos)
        name.resize(parenthesis);
    constexpr char kPrefix[] = "VexilEngine.";
    if (name.compare(0, sizeof(kPrefix) - 1, kPrefix) == 0)
        name.erase(0, sizeof(kPrefix) - 1);
    RaiseVexilException("%s can only be called from the main thread.", name.c_str());
}

void ConnectScriptingWrapper(::Object& object, Object* wrapper)
{
    LockObjectMutex();
    // Tested under the mutex so that only the first wrapper is connected. Later calls leave the
    // existing link and their own wrapper untouched.
    if (object.GetCachedScriptingObject() == nullptr) {
        ScriptingObjectSetCachedPtr(wrapper, &object);
        ScriptingObjectSetInstanceID(wrapper, object.GetInstanceID());
        object.SetCachedScriptingObject(wrapper);
    }
    UnlockObjectMutex();
}

std::string ToUtf8(Transil::String* text) { return ScriptingStringToUtf8(text); }
// Null becomes an empty script string.
Transil::String* ToScriptString(const char* text) { return ScriptingStringNew(text != nullptr ? text : ""); }

}  // namespace VexilEngine::Bindings
