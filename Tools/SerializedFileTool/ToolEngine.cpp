#include "Tools/SerializedFileTool/ToolEngine.h"

#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/MemorySystem.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Tools/DataBuilder/DataBuilder.h"

bool StartToolEngine()
{
    SetMainThreadID(CurrentThreadID());
    MemorySystem::Get().InitializeThreadTempAllocator(0);
    CreateFileSystemRegistry();
    RunRegisteredInitFunctions();
    // Every engine class the player registers, as the data builder registers them: a file without type trees
    // is read by these layouts.
    RegisterDataBuilderClassLifecycles();
    InitializeClassRegistry();
    InitializeMessageHandlers();
    RunClassInitializeCallbacks();
    RunClassPostInitializeCallbacks();
    BuildMessageHandlerTable();
    return AsyncReadManager::Create();
}

void StopToolEngine()
{
    AsyncReadManager::Destroy();
    RunClassCleanupCallbacks();
    RunRegisteredCleanupFunctions();
    DestroyFileSystemRegistry();
    MemorySystem::Get().ReleaseThreadTempAllocator();
}
