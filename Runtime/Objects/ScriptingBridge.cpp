/*
 * Starts and stops the script runtime and passes the object model's requests on to it.
 * Initialisation hands over the engine's memory functions and log hook, runs the stored
 * registration function, starts the runtime and only then raises a running flag. The
 * ScriptingBridge calls test that flag before anything else, so without a running runtime they
 * give 0 or false, or do nothing. Shutdown lowers the flag again after the runtime has stopped.
 */
#include "Runtime/Objects/ScriptingBridge.h"

#include "Runtime/Foundation/CommandLine.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ScriptingBackendApi.h"

#include "Platform/Transil/Log.h"
#include "Platform/Transil/RuntimeApi.h"

#include <atomic>

namespace {

constexpr size_t kRuntimeAlignment = 16;

// Null means that no bindings are registered. The release store pairs with the acquire load in
// ScriptingRuntimeInitialize.
std::atomic<InternalCallRegistrationFunction> s_RegistrationList{nullptr};
// Between a successful ScriptingRuntimeInitialize and ScriptingRuntimeShutdown: the object model's calls
// reach the runtime only then.
std::atomic<bool> s_RuntimeRunning{false};

bool RuntimeRunning() { return s_RuntimeRunning.load(std::memory_order_relaxed); }

void* RuntimeAllocate(size_t size) { return MallocWithLabel(size, kRuntimeAlignment, kMemScriptingNativeRuntime); }
void RuntimeFree(void* pointer) { FreeWithLabel(pointer, kMemScriptingNativeRuntime); }
void* RuntimeAllocateZeroed(size_t count, size_t size)
{
    return CallocWithLabel(count, size, kRuntimeAlignment, kMemScriptingNativeRuntime);
}
void* RuntimeReallocate(void* pointer, size_t size)
{
    return ReallocWithLabel(pointer, size, kRuntimeAlignment, kMemScriptingNativeRuntime);
}

// The runtime's own reports go to the engine's log like every other message.
void RuntimeLog(Transil::LogLevel level, const char* message)
{
    switch (level) {
    case Transil::LogLevel::Error:
        VEXIL_ERROR(message);
        break;
    case Transil::LogLevel::Warning:
        VEXIL_WARNING(message);
        break;
    case Transil::LogLevel::Info:
        VEXIL_LOG(message);
        break;
    }
}

}  // namespace

bool SetScriptingDirectories(const char* path1, const char* path2)
{
    RuntimeApi::SetDirectoryPath1(path1);
    RuntimeApi::SetDirectoryPath2(path2);
    return true;
}

void SetInternalCallRegistrationList(InternalCallRegistrationFunction registrationList)
{
    s_RegistrationList.store(registrationList, std::memory_order_release);
}

bool ScriptingRuntimeInitialize()
{
    // Static, so the address handed to the runtime stays valid after this function returns.
    static const RuntimeApi::MemoryFunctions kMemoryFunctions = {RuntimeAllocate, RuntimeFree, RuntimeAllocateZeroed,
                                                                 RuntimeReallocate};
    RuntimeApi::SetMemoryFunctions(&kMemoryFunctions);
    Transil::SetLogHook(RuntimeLog);
    // Runs only here, so a list installed after the start has no effect until the next
    // initialisation.
    if (InternalCallRegistrationFunction registrationList = s_RegistrationList.load(std::memory_order_acquire))
        registrationList();
    // A failed start returns before the running flag is raised.
    VEXIL_FAIL_IF_V(RuntimeApi::Initialize("Transil Root Domain") == nullptr, false,
                    "The script runtime could not be started");
    RuntimeApi::SetRuntimeOption(0);
    RuntimeApi::SetCommandLine(GetCommandLineArgumentCount(), GetCommandLineArguments());
    s_RuntimeRunning.store(true, std::memory_order_relaxed);
    return true;
}

void ScriptingRuntimeShutdown()
{
    // The preprocessor builds its traces by running script code, so it goes while the runtime is
    // still there.
    SetLogPreprocessor(nullptr);
    RuntimeApi::Shutdown();
    // Objects destroyed from here on no longer reach the runtime.
    s_RuntimeRunning.store(false, std::memory_order_relaxed);
    // Cleared last, so that reports made during the shutdown still reach the engine's log.
    Transil::SetLogHook(nullptr);
}

void RegisterInternalCall(const char* name, const void* function)
{
    VEXIL_FAIL_IF(name == nullptr || function == nullptr, "RegisterInternalCall needs a name and a function");
    RuntimeApi::AddInternalCall(name, function);
}

// ---- What the object model asks of the runtime ----

ScriptingGCHandle ScriptingBridgeGCHandleNew(ScriptingObjectPtr object)
{
    return RuntimeRunning() ? ScriptingGCHandleNew(object) : 0;
}

void ScriptingBridgeGCHandleFree(ScriptingGCHandle handle)
{
    if (RuntimeRunning())
        ScriptingGCHandleFree(handle);
}

void ScriptingBridgeSetCachedPtr(ScriptingObjectPtr object, Object* cachedPtr)
{
    if (RuntimeRunning())
        ScriptingObjectSetCachedPtr(object, cachedPtr);
}

void ScriptingBridgeSetInstanceID(ScriptingObjectPtr object, SInt32 instanceID)
{
    if (RuntimeRunning())
        ScriptingObjectSetInstanceID(object, instanceID);
}

bool ScriptingBridgeScriptInstanceData(Object* behaviour, const void*& data, SInt32& size)
{
    // Reset first, so a false result leaves null and 0 instead of the caller's old values.
    data = nullptr;
    size = 0;
    ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetCachedScriptingObject() : nullptr;
    if (!RuntimeRunning() || instance == nullptr)
        return false;
    // Points at the object's start, so the size counts the 16-byte header: a wrapper with just an
    // ID and a native pointer gives 32. No handle is taken here, so the caller gets a borrowed
    // pointer.
    data = instance;
    size = ScriptingClassGetInstanceSize(ScriptingObjectGetClass(instance));
    return true;
}
