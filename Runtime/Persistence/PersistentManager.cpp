/*
 * Turns paths into file indices, opens serialized files on demand and translates between
 * references inside files and instance IDs. A path gets an index once; that index then selects its
 * reader, its resource images and its two file-ID maps, held in parallel arrays. Queries go from
 * instance ID through the remapper to a file and path ID, then through GetStreamEntry, which opens
 * the file if needed. Closing a file drops reader, images and maps but leaves the index and the
 * remapper's entries, so it can be opened again later. The hooks at the end let the object model
 * and the transfers reach the single manager.
 */
#include "Runtime/Persistence/PersistentManager.h"

#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Foundation/FileAccessor.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ManagerLoadingHooks.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Persistence/Internal/PersistentManagerInternal.h"
#include "Runtime/Serialization/ResourceImage.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/Serialization/TypeConverter.h"

#include <algorithm>

namespace {
constexpr SInt32 kCacheBlockSize = 7168;
constexpr SInt32 kPersistentInstanceIDFloor = 10000;

// Set by CreatePersistentManager and cleared by DestroyPersistentManager. The hooks below test it
// for null and then answer with a neutral result.
PersistentManager* s_Instance = nullptr;

bool IsBuiltinResourcesPath(const std::string& path)
{
    return CompareStringsIgnoreCase(path.c_str(), "library/vexil default resources") == 0 ||
           CompareStringsIgnoreCase(path.c_str(), "library/vexil editor resources") == 0;
}

// The loop takes each slot by reference so that the group itself is nulled, and closing the same
// entry twice can't free an image twice.
void FreeResourceImages(ResourceImageGroup& images)
{
    for (ResourceImage*& image : images.resourceImages) {
        VexilDelete(image, kMemSerialization);
        image = nullptr;
    }
}

// Orders the path remapping table. Insertion and lookup both search with this comparison, and the
// equality tests beside them ignore case too; a case-sensitive comparison in one place would make
// the binary search miss entries.
struct RemapLess {
    bool operator()(const std::pair<std::string, std::string>& entry, const std::string& path) const
    {
        return CompareStringsIgnoreCase(entry.first.c_str(), path.c_str()) < 0;
    }
};
}  // namespace

// ---- File-ID maps ----

bool FileIDPairMap::Find(SInt32 key, SInt32& value) const
{
    const auto found = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), key,
                                        [](const std::pair<SInt32, SInt32>& pair, SInt32 k) { return pair.first < k; });
    if (found == m_Pairs.end() || found->first != key)
        return false;
    value = found->second;
    return true;
}

// Keeps keys unique and sorted, which Find depends on. With pairs (1,7) and (4,9), setting 2
// inserts before (4,9), while setting 4 overwrites the 9.
void FileIDPairMap::Set(SInt32 key, SInt32 value)
{
    const auto found = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), key,
                                        [](const std::pair<SInt32, SInt32>& pair, SInt32 k) { return pair.first < k; });
    if (found != m_Pairs.end() && found->first == key)
        found->second = value;
    else
        m_Pairs.insert(found, {key, value});
}

// ---- Life ----

PersistentManager::PersistentManager() : m_Internal(new Internal), m_LoadingFileIndex(-1), m_WritingFileIndex(-1)
{
    m_Internal->remapper = VexilNew<InstanceIDRemapper>(kMemSerialization);
    RegisterBasicTypeConverters();
}

PersistentManager::~PersistentManager()
{
    {
        AutoLock lock(m_MainMutex);
        // Stream entries hold raw pointers, so readers, images and destroyed lists must be given
        // up here by hand. Passing true frees even the destroyed lists that still have entries.
        for (size_t index = 0; index < m_Internal->streams.size(); ++index)
            CloseStreamEntry(SInt32(index), true);
        VexilDelete(m_Internal->remapper, kMemSerialization);
        m_Internal->remapper = nullptr;
        ClearTypeConverters();
    }
    // Objects still pending are not deleted: whoever produced them without integrating owns the outcome.
    m_Internal.reset();
}

PersistentManager* PersistentManager::Instance() { return s_Instance; }

void PersistentManager::Lock() { m_MainMutex.Lock(); }
void PersistentManager::Unlock() { m_MainMutex.Unlock(); }

// The four arrays are indexed by the same file index and must grow together. PathToFileIndex calls
// this once per new path, which also keeps them as long as the path table.
void PersistentManager::AddStreamSlot()
{
    m_Internal->streams.emplace_back();
    m_Internal->globalToLocal.emplace_back();
    m_Internal->localToGlobal.emplace_back();
    m_Internal->images.emplace_back();
}

// Needs only the integration mutex, which guards the pending table, so it does not wait for a
// thread that holds just the main mutex.
size_t PersistentManager::GetPendingCount()
{
    AutoLock lock(m_IntegrationMutex);
    return m_Internal->pending.Size();
}

// ---- Path table ----

PathNamePersistentManager::PathNamePersistentManager() = default;
PathNamePersistentManager::~PathNamePersistentManager() = default;

// Looks the path up in lower case but stores the spelling seen first, which FileIndexToPath
// returns from then on. Indices are handed out in order and not reused: with three known paths, a
// new one gets index 3. Without create, an unknown path gives -1 and changes nothing. No lock is
// taken here; the callers in PersistentManager that start from a path hold the main mutex.
SInt32 PathNamePersistentManager::PathToFileIndex(const std::string& path, bool create)
{
    const LabeledString lowered = ToLower(path);
    std::string key(lowered.data(), lowered.size());
    const auto found = m_Lookup.find(key);
    if (found != m_Lookup.end())
        return found->second;
    if (!create)
        return -1;
    const SInt32 index = SInt32(m_Paths.size());
    m_Lookup.emplace(std::move(key), index);
    m_Paths.push_back(path);
    AddStreamSlot();
    return index;
}

SInt32 PathNamePersistentManager::FileIdentifierToFileIndex(const FileIdentifier& identifier, bool create)
{
    return PathToFileIndex(std::string(identifier.pathName.data(), identifier.pathName.size()), create);
}

std::string PathNamePersistentManager::FileIndexToPath(SInt32 index) const
{
    // An empty string stands for an index that was not handed out; GetStreamEntry relies on it to
    // stop before touching the disk.
    if (index < 0 || size_t(index) >= m_Paths.size())
        return std::string();
    return m_Paths[index];
}

FileIdentifier PathNamePersistentManager::FileIndexToFileIdentifier(SInt32 index) const
{
    FileIdentifier identifier;
    const std::string path = FileIndexToPath(index);
    identifier.pathName.assign(path.data(), path.size());
    return identifier;
}

// ---- Files ----

void PersistentManager::MapPath(const std::string& path, const std::string& target)
{
    AutoLock lock(m_MainMutex);
    auto& table = m_Internal->pathRemap;
    const auto found = std::lower_bound(table.begin(), table.end(), path, RemapLess());
    const bool present = found != table.end() && CompareStringsIgnoreCase(found->first.c_str(), path.c_str()) == 0;
    if (target.empty()) {
        if (present)
            table.erase(found);
    } else if (!present) {
        table.insert(found, {path, target});
    }
}

// A mapped target is returned exactly as it was given; only a path without a mapping is made
// absolute. Takes no lock, though it reads the table that MapPath changes under the main mutex.
std::string PersistentManager::RemapPath(const std::string& path) const
{
    const auto& table = m_Internal->pathRemap;
    const auto found = std::lower_bound(table.begin(), table.end(), path, RemapLess());
    if (found != table.end() && CompareStringsIgnoreCase(found->first.c_str(), path.c_str()) == 0)
        return found->second;
    return ToAbsolutePath(path.c_str());
}

// Returns the entry of an index and opens its file when it is closed. Failure is shown by a null
// reader, not by an error value, so callers must test it. A failed attempt is not remembered: the
// next call looks for the file again.
StreamEntry& PersistentManager::GetStreamEntry(SInt32 index)
{
    AutoLock lock(m_MainMutex);
    if (index < 0 || size_t(index) >= m_Internal->streams.size()) {
        // One spare entry answers all bad indices. It is reset on each use so that nothing written
        // to it by an earlier caller shows up again.
        m_Internal->noEntry = StreamEntry();
        return m_Internal->noEntry;
    }
    StreamEntry& entry = m_Internal->streams[index];
    if (entry.reader != nullptr)
        return entry;
    const std::string path = FileIndexToPath(index);
    if (path.empty())
        return entry;
    const std::string physical = RemapPath(path);
    if (!IsFile(physical.c_str()))
        return entry;
    // Tests the registered path and not the physical one, so a built-in resource file keeps its
    // flag even when MapPath sends it elsewhere.
    const UInt32 openFlags = IsBuiltinResourcesPath(path) ? UInt32(kSerializedFileBuiltinResources) : 0u;

    // The reader frees itself through Release (at reference count 0); it only borrows the images, which the
    // manager frees when it closes the entry.
    SerializedObjectFile* reader = new SerializedObjectFile();
    ResourceImageGroup& images = m_Internal->images[index];
    // The position in this list is the slot in the image group, so the order matters. For a file
    // "level0" the candidates are the same path with each extension appended; those that don't
    // exist leave their slot alone.
    static const char* const kImageExtensions[3] = {"resG", "res", "resS"};
    for (int i = 0; i < 3; ++i) {
        const std::string candidate = AppendExtension(physical, kImageExtensions[i]);
        if (IsFile(candidate.c_str()))
            images.resourceImages[i] = VexilNew<ResourceImage>(kMemSerialization, candidate.c_str(), i == 2);
    }
    if (!reader->InitializeRead(physical.c_str(), images, kCacheBlockSize, openFlags, 0, -1)) {
        // The reader knows why; whoever wanted the file only learns that its objects are missing.
        VEXIL_ERROR(FormatString("The serialized file '%s' can not be read: %s", path.c_str(),
                                 reader->GetRefusalReason().c_str())
                        .c_str());
        // The reader goes before the images because it borrows them. Both are given up, so the
        // entry looks closed and a later attempt starts afresh.
        reader->Release();
        FreeResourceImages(images);
        return entry;
    }
    entry.reader = reader;
    // The maps can only be built once the entry holds the reader, since BuildFileIDMaps takes the
    // externals from there.
    BuildFileIDMaps(index);
    return entry;
}

// File IDs inside a file are local: 0 is the file itself and k is its k-th external, counted from
// one. If file 2 lists externals that have the global indices 7 and 4, then local 0, 1, 2 map to
// 2, 7, 4, and the other map holds the reverse. Externals not seen before are registered here by
// path, but their files are not opened.
void PersistentManager::BuildFileIDMaps(SInt32 index)
{
    SerializedObjectFile* reader = m_Internal->streams[index].reader;
    // Registering an external grows the per-index arrays: index them afresh after each.
    const size_t externalCount = reader->GetExternals().size();
    for (size_t k = 1; k <= externalCount; ++k) {
        const SInt32 global = FileIdentifierToFileIndex(reader->GetExternals()[k - 1], true);
        if (global < 0)
            continue;
        m_Internal->globalToLocal[index].Set(global, SInt32(k));
        m_Internal->localToGlobal[index].Set(SInt32(k), global);
    }
    // A file that lists itself among its externals still refers to itself with local ID 0.
    m_Internal->globalToLocal[index].Set(index, 0);
    // Set after the loop so that it replaces a self-entry made there. The local ID k of such an
    // entry still leads back to this index when reading.
    m_Internal->localToGlobal[index].Set(0, index);
}

void PersistentManager::EmptyFileIDMaps(SInt32 index)
{
    m_Internal->globalToLocal[index].Clear();
    m_Internal->localToGlobal[index].Clear();
}

// A non-empty destroyed list outlives the reader unless forgetDestroyed is set, so those objects
// stay hidden when the file is opened again. The file-ID maps are not touched; callers that go on
// using the manager empty them next.
void PersistentManager::CloseStreamEntry(SInt32 index, bool forgetDestroyed)
{
    StreamEntry& entry = m_Internal->streams[index];
    if (entry.destroyed != nullptr && (forgetDestroyed || entry.destroyed->empty())) {
        VexilDelete(entry.destroyed, kMemSerialization);
        entry.destroyed = nullptr;
    }
    if (entry.reader != nullptr) {
        // Releasing the reader must come before freeing the images further down, because it still
        // refers to them.
        entry.reader->Release();
        entry.reader = nullptr;
    }
    FreeResourceImages(m_Internal->images[index]);
}

// Opens a physical file, or a byte range of it, under a path chosen by the caller. Unlike
// GetStreamEntry it skips the path remapping and passes no resource images. The path is registered
// before the file is checked, so it keeps its index even when this returns false.
bool PersistentManager::LoadExternalStream(const std::string& path, const std::string& physicalPath, UInt32 openFlags,
                                           UInt32 byteStart, SInt64 length)
{
    AutoLock lock(m_MainMutex);
    const SInt32 index = PathToFileIndex(path, true);
    if (index < 0)
        return false;
    StreamEntry& entry = m_Internal->streams[index];
    VEXIL_FAIL_IF_V(entry.reader != nullptr, false, "Tryng to load a stream which is already loaded.");
    if (!IsFile(physicalPath.c_str()))
        return false;
    SerializedObjectFile* reader = new SerializedObjectFile();
    // An end of -1 is also what GetStreamEntry passes when it opens a file without a range.
    // Otherwise start and length are added in 64 bits: start 4096 with length 1000 ends at 5096.
    const SInt64 endOffset = length < 0 ? -1 : SInt64(byteStart) + length;
    if (!reader->InitializeRead(physicalPath.c_str(), ResourceImageGroup(), kCacheBlockSize, openFlags, byteStart,
                                endOffset)) {
        reader->Release();
        return false;
    }
    // The mark makes UnloadUnusedFiles pass over this stream. GetStreamEntry could not bring it
    // back from the registered path alone, as the physical path and range are not kept in the
    // entry.
    reader->SetExternalStream(true);
    entry.reader = reader;
    BuildFileIDMaps(index);
    AutoLock externalLock(m_ExternalSetMutex);
    m_Internal->externalStreams.insert(path);
    return true;
}

bool PersistentManager::IsStreamLoaded(const std::string& path)
{
    AutoLock lock(m_MainMutex);
    const SInt32 index = PathToFileIndex(path, false);
    return index >= 0 && m_Internal->streams[index].reader != nullptr;
}

// Answers only for streams opened through LoadExternalStream, compared by exact spelling. It takes
// just the external-set mutex, so it need not wait while another thread holds the main mutex.
bool PersistentManager::IsFileOpen(const std::string& path)
{
    AutoLock lock(m_ExternalSetMutex);
    return m_Internal->externalStreams.count(path) != 0;
}

void PersistentManager::UnloadStream(const std::string& path, bool forgetDestroyed)
{
    AutoLock lock(m_MainMutex);
    // Looked up without create, so asking to unload an unknown path does not register it.
    const SInt32 index = PathToFileIndex(path, false);
    if (index < 0 || m_Internal->streams[index].reader == nullptr)
        return;
    CloseStreamEntry(index, forgetDestroyed);
    // The externals are registered again on the next opening, so stale local IDs must not stay
    // behind. Until then, references from this file to other files resolve to 0.
    EmptyFileIDMaps(index);
    AutoLock externalLock(m_ExternalSetMutex);
    m_Internal->externalStreams.erase(path);
}

void PersistentManager::UnloadUnusedFiles()
{
    AutoLock lock(m_MainMutex);
    int unloaded = 0;
    int kept = 0;
    // Closed entries count neither as unloaded nor as kept, so the two numbers printed add up to
    // the files that were open on entry.
    for (size_t index = 0; index < m_Internal->streams.size(); ++index) {
        StreamEntry& entry = m_Internal->streams[index];
        if (entry.reader == nullptr)
            continue;
        // A file holding destroyed objects stays open, or those objects would load again from it.
        if (entry.reader->IsExternalStream() || (entry.destroyed != nullptr && !entry.destroyed->empty())) {
            ++kept;
            continue;
        }
        CloseStreamEntry(SInt32(index), true);
        EmptyFileIDMaps(SInt32(index));
        ++unloaded;
    }
    ConsolePrintf("Unloading %d Unused Serialized files (Serialized files now loaded: %d)\n", unloaded, kept);
}

// ---- References ----

void PersistentManager::FileAndPathIDToInstanceID(const LocalSerializedObjectIdentifier& reference, SInt32& instanceID)
{
    FileAndPathIDToInstanceIDForFile(m_LoadingFileIndex, reference, instanceID);
}

// Resolves a reference as seen from the given file. Path ID 0 is the null reference and gives 0.
// File ID 0 means the same file and needs no map; another ID must be in that file's map, or the
// result stays 0. It takes no lock itself, though the maps and the remapper are otherwise used
// under the main mutex.
void PersistentManager::FileAndPathIDToInstanceIDForFile(SInt32 fileIndex,
                                                         const LocalSerializedObjectIdentifier& reference,
                                                         SInt32& instanceID)
{
    instanceID = 0;
    if (reference.m_PathID == 0)
        return;
    SInt32 file = fileIndex;
    if (reference.m_FileID != 0) {
        if (fileIndex < 0 || size_t(fileIndex) >= m_Internal->localToGlobal.size() ||
            !m_Internal->localToGlobal[fileIndex].Find(reference.m_FileID, file))
            return;
    }
    instanceID = m_Internal->remapper->IDForFileObject(file, reference.m_PathID);
}

// The reverse direction, for writing: the result is expressed in the local file IDs of the file
// being written. Both fields are zeroed first, so an early return leaves a null reference.
void PersistentManager::InstanceIDToFileAndPathID(SInt32 instanceID, LocalSerializedObjectIdentifier& reference)
{
    reference.m_FileID = 0;
    reference.m_PathID = 0;
    FileObjectID object;
    if (instanceID == 0 || !m_Internal->remapper->InstanceIDToFileObject(instanceID, object))
        return;
    const SInt32 writing = m_WritingFileIndex;
    SerializedObjectFile* writer =
        writing >= 0 && size_t(writing) < m_Internal->streams.size() ? m_Internal->streams[writing].reader : nullptr;
    if (writer == nullptr) {
        // Nothing here writes serialized files, so there is no file whose externals could name the target.
        if (!m_Internal->reportedNoWritingFile) {
            m_Internal->reportedNoWritingFile = true;
            VEXIL_ERROR("A file reference can't be written: no serialized file is being written.");
        }
        return;
    }
    SInt32 local;
    // A target file that the writer doesn't list yet becomes a new external. Its local ID is the
    // list's length after adding: with two externals present, the new one gets 3. Both maps are
    // updated so that the next reference to that file finds the same ID.
    if (!m_Internal->globalToLocal[writing].Find(object.fileIndex, local)) {
        writer->AddExternal(FileIndexToFileIdentifier(object.fileIndex));
        local = SInt32(writer->GetExternals().size());
        m_Internal->globalToLocal[writing].Set(object.fileIndex, local);
        m_Internal->localToGlobal[writing].Set(local, object.fileIndex);
    }
    reference.m_FileID = local;
    reference.m_PathID = object.pathID;
}

// Gives an instance ID for an object by name alone. The path is registered if it is new, but the
// file is neither opened nor checked for the object.
SInt32 PersistentManager::ResolveFileObjectID(const std::string& path, SInt64 pathID)
{
    AutoLock lock(m_MainMutex);
    const SInt32 index = PathToFileIndex(path, true);
    return m_Internal->remapper->IDForFileObject(index, pathID);
}

bool PersistentManager::InstanceIDToFileObject(SInt32 instanceID, FileObjectID& result)
{
    AutoLock lock(m_MainMutex);
    return m_Internal->remapper->InstanceIDToFileObject(instanceID, result);
}

void PersistentManager::RaiseInstanceIDFloors()
{
    AutoLock lock(m_MainMutex);
    m_Internal->remapper->RaiseCounterTo(kPersistentInstanceIDFloor);
    AdvanceRuntimeInstanceIDCounter();
}

// ---- Queries ----

SerializedObjectFile* PersistentManager::GetStreamContainingObject(SInt32 fileIndex, SInt64 pathID)
{
    if (fileIndex == -1)
        return nullptr;
    AutoLock lock(m_MainMutex);
    StreamEntry& entry = GetStreamEntry(fileIndex);
    if (entry.reader == nullptr || !entry.reader->HasObject(pathID))
        return nullptr;
    if (entry.destroyed != nullptr &&
        std::find(entry.destroyed->begin(), entry.destroyed->end(), pathID) != entry.destroyed->end())
        return nullptr;
    return entry.reader;
}

// Takes no lock for the remapper lookup, so callers hold the main mutex, as the two queries below
// do.
SerializedObjectFile* PersistentManager::GetStreamOfInstanceID(SInt32 instanceID, FileObjectID& file)
{
    if (!m_Internal->remapper->InstanceIDToFileObject(instanceID, file))
        return nullptr;
    return GetStreamContainingObject(file.fileIndex, file.pathID);
}

SInt32 PersistentManager::GetSerializedClassID(SInt32 instanceID)
{
    AutoLock lock(m_MainMutex);
    FileObjectID object;
    SerializedObjectFile* reader = GetStreamOfInstanceID(instanceID, object);
    return reader != nullptr ? reader->GetClassID(object.pathID) : -1;
}

// An object whose class has no record, or only an abstract one, can't be created, so its presence
// in the file is not enough.
bool PersistentManager::CanLoadObject(SInt32 instanceID)
{
    AutoLock lock(m_MainMutex);
    FileObjectID object;
    SerializedObjectFile* reader = GetStreamOfInstanceID(instanceID, object);
    if (reader == nullptr)
        return false;
    const ClassRecord* record = GetClassRecord(reader->GetClassID(object.pathID));
    return record != nullptr && !record->isAbstract;
}

// Appends to both lists and does not clear them. One class ID is added per path ID, so entries
// added here match by position if both lists had equal length before. Destroyed objects are left
// out, and a file that can't be opened adds nothing.
void PersistentManager::LoadFileObjectIDs(const std::string& path, std::vector<SInt64>& pathIDs,
                                          std::vector<SInt32>& classIDs)
{
    AutoLock lock(m_MainMutex);
    const SInt32 index = PathToFileIndex(path, true);
    if (index < 0)
        return;
    StreamEntry& entry = GetStreamEntry(index);
    if (entry.reader == nullptr)
        return;
    std::vector<SInt64> all;
    entry.reader->GetAllObjectIDs(all);
    for (SInt64 pathID : all) {
        if (entry.destroyed != nullptr &&
            std::find(entry.destroyed->begin(), entry.destroyed->end(), pathID) != entry.destroyed->end())
            continue;
        pathIDs.push_back(pathID);
        classIDs.push_back(entry.reader->GetClassID(pathID));
    }
}

void PersistentManager::ListLoadableFileIDs(const std::string& path, std::vector<SInt64>& pathIDs)
{
    std::vector<SInt32> classIDs;
    LoadFileObjectIDs(path, pathIDs, classIDs);
}

// Cuts the link between an instance ID and its place in a file. A loaded object that isn't
// persistent has no such link and is left alone; an ID without a loaded object is still removed
// from the remapper.
void PersistentManager::DetachObject(SInt32 instanceID, int mode)
{
    InstanceIDMap* map = GetInstanceIDMap();
    Object* object = map != nullptr ? map->FindObject(instanceID) : nullptr;
    if (object != nullptr && !object->IsPersistent())
        return;
    AutoLock lock(m_MainMutex);
    // Must come before Remove: RecordDestroyedObject asks the remapper for the object's file and
    // path ID, which are gone afterwards.
    if (mode == kDetachMarkDestroyed)
        RecordDestroyedObject(instanceID);
    m_Internal->remapper->Remove(instanceID);
    if (object != nullptr)
        object->SetIsPersistent(false);
}

void PersistentManager::RecordDestroyedObject(SInt32 instanceID)
{
    AutoLock lock(m_MainMutex);
    FileObjectID object;
    m_Internal->remapper->InstanceIDToFileObject(instanceID, object);
    if (object.fileIndex == -1)
        return;
    // The list lives in the stream entry, and a closed file is opened first to record into it.
    // From then on UnloadUnusedFiles keeps that file open.
    StreamEntry& entry = GetStreamEntry(object.fileIndex);
    if (entry.reader == nullptr)
        return;
    if (entry.destroyed == nullptr)
        entry.destroyed = VexilNew<std::vector<SInt64>>(kMemSerialization);
    entry.destroyed->push_back(object.pathID);
}

// ---- The one manager and its hooks ----

namespace {
// The reference is resolved against the file currently being loaded, so the result depends on the
// manager's loading-file index at the time of the call.
SInt32 HookFileAndPathIDToInstanceID(SInt32 fileID, SInt64 pathID)
{
    SInt32 instanceID = 0;
    if (s_Instance != nullptr)
        s_Instance->FileAndPathIDToInstanceID({fileID, pathID}, instanceID);
    return instanceID;
}

void HookInstanceIDToFileAndPathID(SInt32 instanceID, SInt32& fileID, SInt64& pathID)
{
    LocalSerializedObjectIdentifier reference = {0, 0};
    if (s_Instance != nullptr)
        s_Instance->InstanceIDToFileAndPathID(instanceID, reference);
    fileID = reference.m_FileID;
    pathID = reference.m_PathID;
}

void HookDetachObject(SInt32 instanceID, int mode)
{
    if (s_Instance != nullptr)
        s_Instance->DetachObject(instanceID, mode);
}

Object* HookLoadObjectByInstanceID(SInt32 instanceID)
{
    return s_Instance != nullptr ? s_Instance->LoadObjectByInstanceID(instanceID) : nullptr;
}

Object* HookLoadObjectThreaded(SInt32 instanceID)
{
    return s_Instance != nullptr ? s_Instance->LoadObjectThreaded(instanceID) : nullptr;
}

Object* HookFindPendingObject(SInt32 instanceID)
{
    return s_Instance != nullptr ? s_Instance->FindPendingObject(instanceID) : nullptr;
}

bool HookCanLoadObject(SInt32 instanceID) { return s_Instance != nullptr && s_Instance->CanLoadObject(instanceID); }

void HookLock()
{
    if (s_Instance != nullptr)
        s_Instance->Lock();
}

void HookUnlock()
{
    if (s_Instance != nullptr)
        s_Instance->Unlock();
}

// False means only that there is no manager. A file that is missing or unreadable still gives
// true, with nothing added to the lists.
bool HookLoadFileObjectIDs(const char* path, std::vector<SInt64>& localIDs, std::vector<SInt32>& classIDs)
{
    if (s_Instance == nullptr)
        return false;
    s_Instance->LoadFileObjectIDs(path != nullptr ? path : "", localIDs, classIDs);
    return true;
}

SInt32 HookResolveFileObjectID(const char* path, SInt64 localID)
{
    return s_Instance != nullptr ? s_Instance->ResolveFileObjectID(path != nullptr ? path : "", localID) : 0;
}

void HookRaiseInstanceIDFloors()
{
    if (s_Instance != nullptr)
        s_Instance->RaiseInstanceIDFloors();
}

// A resource image's file, whole, in one 16-byte-aligned block (an empty file still gets one).
bool HookReadWholeFile(const char* path, MemoryLabel label, void*& data, UInt64& size)
{
    if (path == nullptr)
        return false;
    FileAccessor file;
    if (!file.Open(path, kFileModeRead))
        return false;
    const uint64_t length = file.Size();
    // A zero-length file asks for one byte, so a null block can only mean that memory ran out.
    void* block = MallocWithLabel(length > 0 ? size_t(length) : 1, 16, label, kAllocateOptionReturnNullIfOutOfMemory,
                                  __FILE__, __LINE__);
    if (block == nullptr)
        return false;
    uint64_t read = 0;
    // A short read counts as a failure too, so a caller does not get a block that is only partly
    // filled.
    if (length > 0 && (!file.Read(length, block, &read) || read != length)) {
        FreeWithLabel(block, label);
        return false;
    }
    data = block;
    size = length;
    return true;
}
}  // namespace

// Calling it again returns the existing manager and leaves the hooks as they are. The instance is
// set before the hooks are installed, so a hook finds it from its first call.
PersistentManager* CreatePersistentManager()
{
    if (s_Instance != nullptr)
        return s_Instance;
    s_Instance = VexilNew<PathNamePersistentManager>(kMemManager);

    SetSerializationHooks({.fileAndPathIDToInstanceID = &HookFileAndPathIDToInstanceID,
                           .instanceIDToFileAndPathID = &HookInstanceIDToFileAndPathID,
                           .readWholeFile = &HookReadWholeFile});
    SetPersistentManagerHooks({.detachObject = &HookDetachObject,
                               .loadObjectByInstanceID = &HookLoadObjectByInstanceID,
                               .loadObjectThreaded = &HookLoadObjectThreaded,
                               .findPendingObject = &HookFindPendingObject,
                               .canLoadObject = &HookCanLoadObject});
    SetManagerLoadingHooks({.lock = &HookLock,
                            .unlock = &HookUnlock,
                            .loadFileObjectIDs = &HookLoadFileObjectIDs,
                            .resolveFileObjectID = &HookResolveFileObjectID,
                            .reserveManagerInstanceIDs = &HookRaiseInstanceIDFloors});
    return s_Instance;
}

void DestroyPersistentManager()
{
    if (s_Instance != nullptr) {
        // The hooks are reset before the manager is deleted, so the object model and the transfers
        // can't call into it during its destruction.
        ResetSerializationHooks();
        ResetPersistentManagerHooks();
        ResetManagerLoadingHooks();
        PersistentManager* manager = s_Instance;
        VexilDelete(manager, kMemManager);
        s_Instance = nullptr;
    }
    // Runs even when there was no manager, and after the manager's readers have been released.
    DestroyAsyncReadManager();
}

// Dereferences without a test, so it may be called only between creation and destruction. Code
// that can run outside that span should use the pointer form and check for null.
PersistentManager& GetPersistentManager() { return *s_Instance; }
PersistentManager* GetPersistentManagerPtr() { return s_Instance; }
