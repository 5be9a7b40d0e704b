#pragma once
// The persistent manager owns every serialized file the engine reads and the translation between the
// references stored in those files and the instance IDs the object model knows loaded objects by. Each path
// is registered once under a file index; a file's reader opens the first time something of it is needed and
// can be closed again while its loaded objects stay valid.
//
// Objects load in two halves: produce and read (any thread, under the main mutex), then integrate (main
// thread: into the instance-ID map and AwakeFromLoad). Between the halves they wait in the pending table.
//
// Locks, always taken in this order: main mutex, integration mutex, the object mutex; the external-set mutex
// is innermost. All are recursive.
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Serialization/InstanceIDRemapper.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class LoadedObjectQueue;
class InstanceIDQueue;
class Object;

// Filled by the load operations; the manager advances it once per listed object.
struct LoadProgress {
    float* progressOutput = nullptr;  // may be null
    float scale = 0.9f;
    float total = 0.0f;
    float done = 0.0f;
    void (*objectLoaded)(Object* object, void* userData) = nullptr;  // may be null
    void* userData = nullptr;

    // done = min(done + 1, total); the output gets 1 when total is 0, else done * scale / total.
    void Step();
};

struct StreamEntry {
    SerializedObjectFile* reader = nullptr;    // null while the file is closed
    std::vector<SInt64>* destroyed = nullptr;  // path IDs destroyed explicitly; null when none
};

struct PendingObject {
    SInt32 instanceID;
    Object* object;
    bool readRequested;  // false: a placeholder, produced by a reference and not read yet
    bool readComplete;   // data read and AwakeFromLoadThreaded run
};

class PersistentManager {
public:
    virtual ~PersistentManager();

    virtual SInt32 FileIdentifierToFileIndex(const FileIdentifier& identifier, bool create) = 0;
    virtual SInt32 PathToFileIndex(const std::string& path, bool create) = 0;
    virtual std::string FileIndexToPath(SInt32 index) const = 0;
    virtual FileIdentifier FileIndexToFileIdentifier(SInt32 index) const = 0;

    static PersistentManager* Instance();

    void Lock();
    void Unlock();
    Mutex& GetIntegrationMutex() { return m_IntegrationMutex; }

    // Files and paths.
    void MapPath(const std::string& path, const std::string& target);
    std::string RemapPath(const std::string& path) const;
    StreamEntry& GetStreamEntry(SInt32 index);
    bool LoadExternalStream(const std::string& path, const std::string& physicalPath, UInt32 openFlags,
                            UInt32 byteStart, SInt64 length);
    bool IsStreamLoaded(const std::string& path);
    bool IsFileOpen(const std::string& path);
    void UnloadStream(const std::string& path, bool forgetDestroyed);
    void UnloadUnusedFiles();

    // References and queries.
    void FileAndPathIDToInstanceID(const LocalSerializedObjectIdentifier& reference, SInt32& instanceID);
    void FileAndPathIDToInstanceIDForFile(SInt32 fileIndex, const LocalSerializedObjectIdentifier& reference,
                                          SInt32& instanceID);
    void InstanceIDToFileAndPathID(SInt32 instanceID, LocalSerializedObjectIdentifier& reference);
    SInt32 ResolveFileObjectID(const std::string& path, SInt64 pathID);
    bool InstanceIDToFileObject(SInt32 instanceID, FileObjectID& result);
    SerializedObjectFile* GetStreamContainingObject(SInt32 fileIndex, SInt64 pathID);
    SInt32 GetSerializedClassID(SInt32 instanceID);
    bool CanLoadObject(SInt32 instanceID);
    void LoadFileObjectIDs(const std::string& path, std::vector<SInt64>& pathIDs, std::vector<SInt32>& classIDs);
    void ListLoadableFileIDs(const std::string& path, std::vector<SInt64>& pathIDs);
    void DetachObject(SInt32 instanceID, int mode);
    void RecordDestroyedObject(SInt32 instanceID);
    // Start-up, after the global managers loaded: persistent IDs continue from 10000, run-time ones from -10000.
    void RaiseInstanceIDFloors();

    // Loading and integration.
    Object* LoadObjectByInstanceID(SInt32 instanceID);
    Object* LoadObjectThreaded(SInt32 instanceID);
    Object* FindPendingObject(SInt32 instanceID);
    Object* PeekPendingObject(SInt32 instanceID);
    Object* ReadObject(SInt32 instanceID);
    // A script behaviour read on its own (asked for by reference, its file not loaded whole) can come before its
    // script asset, which then was neither read nor awake when the behaviour was produced: its fields are its
    // script class's, and without the class the behaviour would read as missing its script. The script is read
    // first here: the script read now, else null (not a behaviour, or its script is already awake).
    Object* ReadScriptOfBehaviour(SerializedObjectFile& reader, SInt32 fileIndex, SInt64 pathID);
    // The object of the file's path ID found or produced, a behaviour's script asset read before it (and bound
    // to it if it was produced earlier, as a placeholder, while the script was unread); null when it can not be.
    Object* ProduceBehaviourAfterItsScript(SerializedObjectFile& reader, SInt32 fileIndex, SInt64 pathID,
                                           SInt32 instanceID);
    // The entry lives in the pending table: valid only while the caller holds the integration mutex and the
    // table does not change (a later insertion may move it).
    PendingObject* FindOrProduceObject(SerializedObjectFile& reader, SInt32 fileIndex, SInt64 pathID, SInt32 instanceID,
                                       bool requestRead);
    Object* ProduceObject(SerializedObjectFile& reader, SInt32 fileIndex, SInt64 pathID, SInt32 instanceID);
    void MarkObjectRead(SInt32 instanceID);
    void LoadUnreadPendingObjects();
    void IntegratePendingObjects();
    void IntegrateAllPendingObjects();
    void MovePendingToQueue(LoadedObjectQueue& queue);
    // Entered with the integration mutex held; releases it before AwakeFromLoad.
    Object* IntegrateObject(SInt32 instanceID);
    void SkipLoadedIDs(SInt32* instanceIDs, size_t count);
    void LoadObjectsThreaded(const SInt32* instanceIDs, size_t count, LoadProgress* progress);
    // count -1 loads every loadable object of the file (pathIDs and instanceIDs may then be null).
    void LoadFileCompletelyThreaded(const std::string& path, const SInt64* pathIDs, SInt32* instanceIDs, SInt32 count,
                                    bool directIDs, LoadProgress* progress);
    void QueuePendingForIntegration(InstanceIDQueue& queue);
    void TakePendingObjects(const SInt32* instanceIDs, size_t count, LoadedObjectQueue& queue);
    bool RereadObject(Object& object);

    SInt32 GetLoadingFileIndex() const { return m_LoadingFileIndex; }
    size_t GetPendingCount();

protected:
    PersistentManager();
    void AddStreamSlot();

private:
    // The stream holding the object an instance ID stands for, its place in `file`; null when the ID stands for
    // no file object or no open stream holds that object.
    SerializedObjectFile* GetStreamOfInstanceID(SInt32 instanceID, FileObjectID& file);
    // Gives up the entry's reader; the destroyed list goes too when forgetDestroyed (or when it is empty).
    void CloseStreamEntry(SInt32 index, bool forgetDestroyed);
    // Fills both file-ID maps of an index from its open reader's externals.
    void BuildFileIDMaps(SInt32 index);
    void EmptyFileIDMaps(SInt32 index);
    // Reads one produced object under the main mutex; with resetIndexFirst the loading-file index is -1
    // again before AwakeFromLoadThreaded runs.
    void ReadProducedObject(SerializedObjectFile& reader, SInt32 fileIndex, SInt64 pathID, SInt32 instanceID,
                            Object& object, bool persistent, bool resetIndexFirst);
    // FindOrProduceObject and the entry's object, both under the integration mutex (entry pointers do not
    // survive the next insertion).
    Object* FindOrProduceObjectLocked(SerializedObjectFile& reader, SInt32 fileIndex, SInt64 pathID, SInt32 instanceID,
                                      bool requestRead);

    struct Internal;
    std::unique_ptr<Internal> m_Internal;  // stream table, file-ID maps, path remapping, pending table
    Mutex m_MainMutex;
    Mutex m_IntegrationMutex;
    Mutex m_ExternalSetMutex;
    SInt32 m_LoadingFileIndex;
    SInt32 m_WritingFileIndex;
};

// Files identified by path alone: paths that differ only in ASCII letter case share one index.
class PathNamePersistentManager : public PersistentManager {
public:
    PathNamePersistentManager();
    ~PathNamePersistentManager() override;

    SInt32 FileIdentifierToFileIndex(const FileIdentifier& identifier, bool create) override;
    SInt32 PathToFileIndex(const std::string& path, bool create) override;
    std::string FileIndexToPath(SInt32 index) const override;
    FileIdentifier FileIndexToFileIdentifier(SInt32 index) const override;

private:
    std::vector<std::string> m_Paths;
    std::map<std::string, SInt32> m_Lookup;  // lower-cased path -> index
};

// The one manager: created by engine start-up before the first file is read, destroyed at shutdown.
// Creation also fills the object model's and the transfers' persistence hooks; destruction resets them.
PersistentManager* CreatePersistentManager();
void DestroyPersistentManager();
PersistentManager& GetPersistentManager();
PersistentManager* GetPersistentManagerPtr();
