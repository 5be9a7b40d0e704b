/*
 * Backs the thread check, the wrapper binding and the conversions that bindings share. The gate
 * calls AnswerMainThread when this thread has no answer for the current main thread, and
 * RaiseNotOnMainThread when the answer is no. That answer is kept per thread and needs no lock,
 * whereas wrapper links are changed under the object mutex.
 */
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ScriptingBackendApi.h"

#include "Platform/Transil/String.h"

#include <cmath>
#include <cstring>

namespace VexilEngine::Bindings {

thread_local MainThreadAnswer t_MainThreadAnswer;

bool AnswerMainThread(ThreadID main)
{
    MainThreadAnswer& answer = t_MainThreadAnswer;
    answer.main = main;
    answer.isMain = pthread_equal(CurrentThreadID(), main) != 0;
    answer.known = true;
    return answer.isMain;
}

void RaiseNotOnMainThread(const char* key)
{
    // "VexilEngine.Transform::INTERNAL_get_position(...)" names itself as "Transform::INTERNAL_get_position".
    std::string name = key;
    if (size_t parenthesis = name.find('('); parenthesis != std::string::npos)
        name.resize(parenthesis);
    constexpr char kPrefix[] = "VexilEngine.";
    // sizeof counts the terminating zero, so 12 characters are compared and erased.
    if (name.compare(0, sizeof(kPrefix) - 1, kPrefix) == 0)
        name.erase(0, sizeof(kPrefix) - 1);
    RaiseVexilException("%s can only be called from the main thread.", name.c_str());
}

void ConnectScriptingWrapper(::Object& object, Object* wrapper)
{
    LockObjectMutex();
    // Tested inside the lock: of two wrappers racing for one object, the second stays unbound.
    if (object.GetCachedScriptingObject() == nullptr) {
        ScriptingObjectSetCachedPtr(wrapper, &object);
        ScriptingObjectSetInstanceID(wrapper, object.GetInstanceID());
        object.SetCachedScriptingObject(wrapper);
    }
    UnlockObjectMutex();
}

Quaternionf RotationFromForward(const Vector3f& to)
{
    float w = 1.0f + to.z;  // 1 + dot((0, 0, 1), to)
    // For (0, 0, -1) x, y and w are all 0, and the division below would be by zero. By contrast
    // (1, 0, 0) gives y = w = 1 and about (0, 0.707, 0, 0.707), a quarter turn about y.
    if (w < 1e-6f)
        return Quaternionf(0.0f, 1.0f, 0.0f, 0.0f);
    // cross((0, 0, 1), to) = (-to.y, to.x, 0)
    float x = -to.y, y = to.x;
    float length = std::sqrt(x * x + y * y + w * w);
    return Quaternionf(x / length, y / length, 0.0f, w / length);
}

std::string ToUtf8(Transil::String* text) { return ScriptingStringToUtf8(text); }
Transil::String* ToScriptString(const char* text) { return ScriptingStringNew(text != nullptr ? text : ""); }

}  // namespace VexilEngine::Bindings
