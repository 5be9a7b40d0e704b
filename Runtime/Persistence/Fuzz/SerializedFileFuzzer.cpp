// libFuzzer entry: each input is opened as a serialized file, from memory or through the block cache of a
// real temporary file; when the reader accepts it, every object is looked up (its creation information, its
// class), every object whose class is registered is created and read from it, then everything is deleted
// again. The reader must refuse or read any input without a crash, a hang or an allocation beyond the input.
// The input's last byte picks the way in:
//   bit 0     the built-in resources' open flags
//   bit 1     the loading thread's load mode
//   bits 2-3  0 memory; 1, 2, 3 a temporary file read in blocks of 7,168 (the persistent manager's), 256 or 60
//             bytes, so that inputs meet block boundaries at every size
#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/TestSupport/FuzzProcess.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/Persistence/TestSupport/LoadRepairs.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/Serialization/TypeConverter.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Animator/AnimatorRegistration.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include <unistd.h>

namespace {
constexpr size_t kMaximumObjectsRead = 4096;
constexpr SInt32 kFileBlockSizes[3] = {FileCacherRead::kPersistentManagerBlockSize, 256, 60};

// One file per fuzzing process, rewritten for each input that is read through a file.
std::string s_InputPath;

std::unordered_map<SInt64, SInt32> s_InstanceIDs;  // path ID -> instance ID of the object made for it

SInt32 FileAndPathIDToInstanceID(SInt32 fileID, SInt64 pathID)
{
    if (fileID != 0)
        return 0;
    auto found = s_InstanceIDs.find(pathID);
    return found != s_InstanceIDs.end() ? found->second : 0;
}

void InitializeOnce()
{
    if (!StartFuzzProcessOnce())
        return;
    RunRegisteredInitFunctions();
    RegisterObjectModelClassLifecycles();
    RegisterRuntimeClassLifecycles();
    RegisterAnimationClassLifecycles();
    RegisterAnimatorClassLifecycles();
    InitializeClassRegistry();
    InitializeMessageHandlers();
    RunClassInitializeCallbacks();
    RunClassPostInitializeCallbacks();
    BuildMessageHandlerTable();
    RegisterBasicTypeConverters();
    AsyncReadManager::Create();
    s_InputPath = "/tmp/vexil-serialized-file-fuzz-" + std::to_string(getpid()) + ".assets";
    SetSerializationHooks({.fileAndPathIDToInstanceID = &FileAndPathIDToInstanceID});
}

bool IsReadable(int classID)
{
    const ClassRecord* record = GetClassRecord(classID);
    // Global managers are singletons of the running engine: not made per input.
    return record != nullptr && record->factory != nullptr && !record->isAbstract &&
           !IsDerivedFromClassID(classID, GameManager::GetClassIDStatic());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InitializeOnce();
    const std::vector<UInt8> bytes(data, data + size);
    // The last byte picks the open flags and the load mode, so both paths are explored.
    const UInt8 choice = size > 0 ? data[size - 1] : 0;
    const UInt32 openFlags = (choice & 1) ? UInt32(kSerializedFileBuiltinResources) : 0u;
    const int loadMode = (choice & 2) ? kSerializedLoadOnLoadingThread : kSerializedLoadOnMainThread;

    const int source = (choice >> 2) & 3;

    SerializedObjectFile* file = new SerializedObjectFile();
    bool accepted;
    if (source == 0) {
        accepted = file->InitializeRead(std::unique_ptr<CacheReaderBase>(new MemoryCacheReader(bytes)),
                                        ResourceImageGroup(), openFlags, 0, -1);
    } else {
        FILE* out = std::fopen(s_InputPath.c_str(), "wb");
        if (out == nullptr)
            __builtin_trap();  // the fuzzer's own set-up failed: no input is to blame
        if (size > 0 && std::fwrite(data, 1, size, out) != size)
            __builtin_trap();
        std::fclose(out);
        accepted = file->InitializeRead(s_InputPath.c_str(), ResourceImageGroup(), kFileBlockSizes[source - 1],
                                        openFlags, 0, -1);
    }
    if (!accepted) {
        // Every refusal says why: the opener's message depends on it.
        if (file->GetRefusalReason().empty())
            __builtin_trap();
        file->Release();
        return 0;
    }
    // The lookups the persistent manager makes before it creates anything.
    std::vector<SInt64> pathIDs;
    file->GetAllObjectIDs(pathIDs);
    for (const SerializedObjectEntry& entry : file->GetObjects()) {
        SInt32 classID = 0;
        LocalSerializedObjectIdentifier scriptReference;
        MemoryLabel label = kMemBaseObject;
        if (!file->GetObjectCreationInfo(entry.pathID, classID, scriptReference, label) ||
            classID != file->GetClassID(entry.pathID))
            __builtin_trap();
    }
    (void)file->GetHighestPathID();
    std::vector<std::pair<SInt64, Object*>> made;
    SInt32 nextInstanceID = 2;
    for (const SerializedObjectEntry& entry : file->GetObjects()) {
        if (made.size() >= kMaximumObjectsRead || !IsReadable(entry.classID) || s_InstanceIDs.count(entry.pathID) != 0)
            continue;
        Object* object = CreateObjectFromClassID(entry.classID, nextInstanceID, kMemBaseObject, kCreateObjectDefault);
        if (object == nullptr)
            continue;
        s_InstanceIDs[entry.pathID] = nextInstanceID;
        nextInstanceID += 2;
        made.emplace_back(entry.pathID, object);
    }
    for (const auto& item : made) {
        bool throughTree = false;
        file->LoadObjectData(item.first, loadMode, true, *item.second, &throughTree);
    }
    // The objects repair what does not agree between them (a child list and its children's parents, components
    // and their game objects). Never awoken: deleted directly once every read and check is done, so no read meets
    // a freed object.
    std::vector<Object*> objects;
    for (const auto& item : made)
        objects.push_back(item.second);
    const std::vector<Object*> repairs = CheckConsistencyOfReadObjects(objects);
    for (Object* object : objects)
        DeleteObject(object);
    for (Object* object : repairs)
        DeleteObject(object);
    s_InstanceIDs.clear();
    file->Release();
    return 0;
}
