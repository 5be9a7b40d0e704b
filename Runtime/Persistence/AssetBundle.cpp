/*
 * Stores an asset bundle's index, finds assets in it by path, and opens bundles from a web stream
 * or a cache folder. Both ways in collect name and path pairs, let OpenBundleFiles hand the
 * serialized files to the persistent manager, then give the resulting object its stream or lock
 * and register it by name. A load turns a path into a range of container entries and preloads the
 * objects listed for an entry around loading its asset. The destructor undoes the registration and
 * lets go of the stream and the lock.
 */
#include "Runtime/Persistence/AssetBundle.h"

#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Persistence/DownloadCache.h"
#include "Runtime/Persistence/Internal/StoredPathMap.h"
#include "Runtime/Persistence/LoadedBundleRegistry.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/WebStream.h"

#include <algorithm>

namespace {

constexpr int kAssetBundleClassID = 142;
// The layout Transfer writes now. Stored versions 1 and 2 are converted there during a checked
// read.
constexpr SInt32 kAssetBundleVersion = 3;

// A std::string must not be built from a null pointer, so an unset text becomes an empty one.
std::string ConstantText(const ConstantString& text) { return text.c_str() != nullptr ? text.c_str() : ""; }

}  // namespace

template <class TransferFunction>
void AssetInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(preloadIndex, "preloadIndex");
    transfer.Transfer(preloadSize, "preloadSize");
    transfer.Transfer(asset, "asset");
}

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_PreloadTable(kMemDynamicArray)
{
    SetHideFlags(kHideAndDontSave);
}

AssetBundle::~AssetBundle()
{
    // The registry forgets the bundle first, so a lookup by name cannot return one whose stream
    // and lock are already gone.
    UnregisterLoadedBundle(*this);
    if (m_WebStream != nullptr)
        m_WebStream->Release();
    delete m_CacheEntry;
}

void AssetBundle::SetWebStream(WebStream* stream)
{
    // Retaining before releasing matters when the same stream is set again: the other order could
    // drop its last reference.
    if (stream != nullptr)
        stream->Retain();
    if (m_WebStream != nullptr)
        m_WebStream->Release();
    m_WebStream = stream;
}

void AssetBundle::SetCacheEntry(CacheEntryLock* lock)
{
    // Setting the lock already held must not delete it, as the pointer stored below would then
    // dangle.
    if (lock != m_CacheEntry)
        delete m_CacheEntry;
    m_CacheEntry = lock;
}

template <class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(kAssetBundleVersion);
    bool storedVersion1 = false;
    // The stored version is asked for in checked reads alone. The other transfer kinds go straight
    // to the current layout.
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        storedVersion1 = transfer.StoredVersionIs(1);
        // Version 2 has no compatibility number: it reads as 0.
        m_RuntimeCompatibility = 0;
    }

    if (storedVersion1) {
        // Version 1: paths map straight to assets and there is no preload table.
        if constexpr (kIsCheckedReadKind<TransferFunction>) {
            StoredPathMap<PPtr<Object>> old;
            transfer.Transfer(old, "m_Container");
            PPtr<Object> mainAsset;
            transfer.Transfer(mainAsset, "m_MainAsset");
            // What the bundle held before the read is dropped, so old and new entries do not mix.
            m_Container.clear();
            for (StoredPathPair<PPtr<Object>>& entry : old.entries) {
                AssetInfo info;
                info.asset = entry.second;
                // The end hint is quick when the stored entries are in key order. Out of order,
                // they still land in the right place.
                m_Container.emplace_hint(m_Container.end(), std::move(entry.first), info);
            }
            m_MainAsset = AssetInfo();
            m_MainAsset.asset = mainAsset;
            // The entries built above have a preload size of 0, so an empty table is consistent
            // with them.
            m_PreloadTable.clear();
        }
        return;
    }

    {
        // The table is stored as object references but kept in memory as bare instance IDs, so it
        // passes through a temporary. Writing and remapping fill it from the member first, while a
        // plain read starts from an empty one.
        std::vector<PPtr<Object>> table;
        if constexpr (!TransferFunction::kIsReading || kIsCheckedReadKind<TransferFunction>)
            for (SInt32 id : m_PreloadTable)
                table.push_back(PPtr<Object>::FromInstanceID(id));
        transfer.Transfer(table, "m_PreloadTable");
        // Remapping changes the references in place, so its results must be copied back just like
        // those of a read.
        if constexpr (TransferFunction::kIsReading || kIsRemapKind<TransferFunction>) {
            m_PreloadTable.clear();
            m_PreloadTable.reserve(table.size());
            for (const PPtr<Object>& entry : table)
                m_PreloadTable.push_back(entry.GetInstanceID());
        }
    }
    TransferPathMap(transfer, m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    // From here on the fields are a number, names and a flag, which hold no object references to
    // remap.
    if constexpr (kIsRemapKind<TransferFunction>)
        return;  // no other references
    transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
    {
        std::string name = ConstantText(m_AssetBundleName);
        transfer.Transfer(name, "m_AssetBundleName");
        if constexpr (TransferFunction::kIsReading)
            m_AssetBundleName.Assign(name.c_str(), GetMemoryLabel());
    }
    {
        std::vector<std::string> names;
        for (const ConstantString& name : m_Dependencies)
            names.push_back(ConstantText(name));
        transfer.Transfer(names, "m_Dependencies");
        if constexpr (TransferFunction::kIsReading) {
            // Without the clear, a read into a used bundle would append to its old dependencies.
            m_Dependencies.clear();
            for (const std::string& name : names)
                m_Dependencies.emplace_back(name.c_str(), GetMemoryLabel());
        }
    }
    transfer.Transfer(m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
    transfer.AlignTo4();
}

// A query without a slash walks the container in key order and swaps itself for the full key of
// its first match. "Hero" becomes "hero", matches "assets/characters/hero.png" once that is
// stripped of its extension, and the lookup then uses the whole path. With no match the query
// itself is looked up, which normally gives an empty range.
AssetBundle::Range AssetBundle::GetPathRange(const std::string& path) const
{
    std::string key = ToLower(path).c_str();
    ConvertBackslashesToSlashes(key);
    if (key.find('/') == std::string::npos) {
        const bool hasExtension = !PathExtension(key).empty();
        for (const auto& entry : m_Container) {
            const std::string candidate = hasExtension ? entry.first : StripExtension(entry.first);
            if (LastPathComponent(candidate) == key) {
                key = entry.first;
                break;
            }
        }
    }
    // Looking up the full key returns all assets stored under it, not just the entry that matched.
    return m_Container.equal_range(key);
}

void AssetBundle::PreloadAssetRange(const AssetInfo& info, bool scriptsOnly)
{
    // The range comes from downloaded data: one outside the table loads nothing rather than reading past it.
    const SInt64 begin = info.preloadIndex, size = info.preloadSize;
    // An empty range is normal, for instance in entries converted from version 1, and is passed
    // over without a log message.
    if (size <= 0)
        return;
    // The sum is taken in 64 bits: index 1 with size 2147483647 gives 2147483648, which 32 bits
    // would wrap to a negative number that passes the check.
    VEXIL_FAIL_IF_OBJECT(begin < 0 || begin + size > SInt64(m_PreloadTable.size()), GetInstanceID(),
                         FormatString("Asset bundle preload range %lld+%lld is outside its table of %zu objects",
                                      (long long)begin, (long long)size, m_PreloadTable.size())
                             .c_str());
    // Sorting works on a copy, which may be reordered and may gain the IDs of dependency bundles,
    // while the bundle's table stays as stored.
    dynamic_array<SInt32> ids(kMemTempAlloc);
    ids.assign(m_PreloadTable.data() + begin, m_PreloadTable.data() + begin + size);
    InitializeLoadedBundleRegistry();
    SortPreloadInstanceIDs(GetLoadedBundleRegistry(), m_Dependencies, ids, scriptsOnly);
    // The returned pointers are not needed: dereferencing is what loads the objects.
    for (SInt32 id : ids)
        PPtrToObject(id);
}

// Scripts are preloaded before the asset itself, and the full range follows once the asset has
// passed the filter, so a rejected asset does not cost its whole range.
void AssetBundle::LoadAssetsInRange(Range range, const TypeFilter& filter, std::vector<Object*>& output, bool firstOnly)
{
    for (auto it = range.first; it != range.second; ++it) {
        const AssetInfo info = it->second;
        PreloadAssetRange(info, true);
        Object* asset = PPtrToObject(info.asset.GetInstanceID());
        // An empty filter accepts any asset.
        if (asset == nullptr || (filter && !filter(*asset)))
            continue;
        PreloadAssetRange(info, false);
        // Preloading may have loaded objects that destroy others: the asset is looked up again.
        asset = PPtrToObject(info.asset.GetInstanceID());
        if (asset == nullptr)
            continue;
        output.push_back(asset);
        if (firstOnly)
            return;
    }
}

Object* AssetBundle::LoadAsset(const std::string& path, const TypeFilter& filter)
{
    std::vector<Object*> output;
    LoadAssetsInRange(GetPathRange(path), filter, output, true);
    return output.empty() ? nullptr : output.front();
}

void AssetBundle::LoadAssetWithSubAssets(const std::string& path, const TypeFilter& filter,
                                         std::vector<Object*>& output)
{
    // The empty path has to be caught here, since GetPathRange would look for an entry with an
    // empty name.
    const Range range = path.empty() ? Range(m_Container.begin(), m_Container.end()) : GetPathRange(path);
    LoadAssetsInRange(range, filter, output, false);
}

namespace {

// The bundle object of the first serialized file among the names; the files are opened under their names.
AssetBundle* OpenBundleFiles(const std::vector<std::pair<std::string, std::string>>& files)
{
    PersistentManager* manager = PersistentManager::Instance();
    VEXIL_FAIL_IF_V(manager == nullptr, nullptr, "Asset bundles need the persistent manager");
    std::string first;
    for (const auto& [name, path] : files) {
        // Resource files such as "CAB-sample.resS" are not opened as serialized files.
        if (!IsSerializedFileName(name))
            continue;
        // A name the manager already has open is used as it is and not opened a second time.
        VEXIL_FAIL_IF_V(!manager->IsStreamLoaded(name) && !manager->LoadExternalStream(name, path, 256, 0, -1), nullptr,
                        FormatString("The asset bundle file \"%s\" could not be opened", name.c_str()).c_str());
        if (first.empty())
            first = name;
    }
    VEXIL_FAIL_IF_V(first.empty(), nullptr, "The archive holds no serialized file, so no asset bundle");
    const SInt32 id = manager->ResolveFileObjectID(first, kAssetBundlePathID);
    // Asking for the class by ID is what makes the static_cast valid.
    auto* bundle = static_cast<AssetBundle*>(PPtrToObjectOfClass(id, AssetBundle::GetClassIDStatic()));
    if (bundle == nullptr)
        VEXIL_ERROR(FormatString("\"%s\" holds no asset bundle", first.c_str()).c_str());
    return bundle;
}

}  // namespace

AssetBundle* CreateAssetBundleFromStream(WebStream& stream)
{
    VEXIL_FAIL_IF_V(stream.IsFailed(), nullptr, stream.GetError().c_str());
    FileStream* files = stream.GetFileStream();
    VEXIL_FAIL_IF_V(files == nullptr || !stream.IsFinished(), nullptr, "The asset bundle's download is not complete");
    std::vector<std::pair<std::string, std::string>> paths;
    {
        // The mutex covers just the copying of names and paths. Opening the files happens after it
        // is released.
        AutoLock lock(files->GetFilesMutex());
        for (const WebFileEntry& entry : files->GetFiles())
            paths.push_back({entry.name, entry.cachePath});
    }
    AssetBundle* bundle = OpenBundleFiles(paths);
    if (bundle != nullptr) {
        // The bundle takes its own reference, so the caller may release the stream afterwards.
        bundle->SetWebStream(&stream);
        RegisterLoadedBundle(*bundle);
    }
    return bundle;
}

AssetBundle* LoadAssetBundleFromCacheEntry(const std::string& folder)
{
    // The lock is taken before the names are read and belongs to this function until
    // SetCacheEntry. The failure path therefore has to delete it.
    auto* lock = new CacheEntryLock(folder);
    std::vector<std::pair<std::string, std::string>> paths;
    for (const std::string& name : lock->GetFileNames()) {
        // Names come from the entry's "__info" on disk: the same rules as an archive's directory.
        if (IsSafeArchiveEntryName(name))
            paths.push_back({name, JoinPath(folder, name)});
    }
    AssetBundle* bundle = lock->IsHeld() ? OpenBundleFiles(paths) : nullptr;
    if (bundle == nullptr) {
        if (!lock->IsHeld())
            VEXIL_ERROR(
                FormatString("The cached asset bundle \"%s\" is held by another loader", folder.c_str()).c_str());
        delete lock;
        return nullptr;
    }
    bundle->SetCacheEntry(lock);
    RegisterLoadedBundle(*bundle);
    return bundle;
}

// A search with rfind from position 0 tests for a prefix. "CAB-1a2b" gives "CAB-1a2b/",
// "BuildPlayer-level1.sharedAssets" gives "BuildPlayer-level1/", and "level1.assets" gives an
// empty string.
std::string GetBundleDirectoryName(const std::string& name)
{
    if (name.rfind("CustomAssetBundle", 0) == 0 || name.rfind("CAB", 0) == 0)
        return name + "/";
    if (name.rfind("BuildPlayer", 0) == 0)
        return StripExtension(LastPathComponent(name)) + "/";
    return std::string();
}

std::string GetArchivePath(const std::string& name) { return "archive:/" + GetBundleDirectoryName(name); }

// The comparison is case-sensitive, and "CAB-1a2b" counts because it has no extension.
bool IsSerializedFileName(const std::string& name)
{
    const std::string extension = PathExtension(name);
    return extension.empty() || extension == "assets" || extension == "sharedAssets";
}

VEXIL_IMPLEMENT_OBJECT_CLASS(AssetBundle, kAssetBundleClassID, false)
VEXIL_INSTANTIATE_TRANSFERS(AssetBundle)
