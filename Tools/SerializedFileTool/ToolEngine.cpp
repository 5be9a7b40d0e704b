#include "Tools/SerializedFileTool/ToolEngine.h"

#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/MemorySystem.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Tools/DataBuilder/DataBuilder.h"

#include <vector>

namespace {

// The objects the classes' start-up made from code (the built-in textures the render settings make): the tool
// reads and writes files, and owns nothing else that is not in one.
void DeleteToolEngineObjectsMadeByCode()
{
    InstanceIDMap* map = GetInstanceIDMap();
    std::vector<SInt32> made;
    if (map != nullptr) {
        map->ForEachEntry(
            [](SInt32 instanceID, Object* object, void* userData) {
                if (object != nullptr && !object->IsPersistent())
                    static_cast<std::vector<SInt32>*>(userData)->push_back(instanceID);
            },
            &made);
    }
    LockObjectMutex();
    for (SInt32 instanceID : made)
        if (Object* object = map->FindObject(instanceID))
            DeleteObjectUnlocked(object);
    UnlockObjectMutex();
    ForgetBuiltinTextures();
}

}  // namespace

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
    DeleteToolEngineObjectsMadeByCode();
    RunClassCleanupCallbacks();
    RunRegisteredCleanupFunctions();
    DestroyFileSystemRegistry();
    MemorySystem::Get().ReleaseThreadTempAllocator();
}
