#include "Runtime/Persistence/LoadedBundleRegistry.h"

#include "Runtime/Persistence/AssetBundle.h"

#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Serialization/InstanceIDRemapper.h"
#include "Runtime/Persistence/PersistentManager.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <utility>

// Loaded bundles by name (sorted, byte-wise C-string order) and the bundle that supplies each scene path.
class LoadedBundleRegistry {
public:
    // The bundle loaded under exactly that name; null when none.
    AssetBundle* FindBundle(const char* name) const
    {
        const auto found =
            std::lower_bound(m_Bundles.begin(), m_Bundles.end(), name,
                             [](const Entry& entry, const char* key) { return strcmp(entry.first, key) < 0; });
        return found != m_Bundles.end() && strcmp(found->first, name) == 0 ? found->second : nullptr;
    }

    // The name is the bundle's own (it lives as long as the bundle); a second bundle of a name replaces the first.
    void AddBundle(const char* name, AssetBundle* bundle)
    {
        const auto at =
            std::lower_bound(m_Bundles.begin(), m_Bundles.end(), name,
                             [](const Entry& entry, const char* key) { return strcmp(entry.first, key) < 0; });
        if (at != m_Bundles.end() && strcmp(at->first, name) == 0)
            *at = Entry(name, bundle);
        else
            m_Bundles.insert(at, Entry(name, bundle));
    }
    void RemoveBundle(AssetBundle* bundle)
    {
        m_Bundles.erase(std::remove_if(m_Bundles.begin(), m_Bundles.end(),
                                       [bundle](const Entry& entry) { return entry.second == bundle; }),
                        m_Bundles.end());
    }

    // The path of a loaded bundle's scene whose name (the path without folder and extension) or whole path is
    // the given one, ASCII case folded; empty when no bundle has it.
    std::string FindScenePath(const std::string& name) const
    {
        for (const auto& scene : m_ScenePaths) {
            const std::string path(scene.first.c_str());
            if (CompareStringsIgnoreCase(path.c_str(), name.c_str()) == 0 ||
                CompareStringsIgnoreCase(StripExtension(LastPathComponent(path)).c_str(), name.c_str()) == 0)
                return path;
        }
        return std::string();
    }

private:
    typedef std::pair<const char*, AssetBundle*> Entry;
    std::vector<Entry> m_Bundles;
    typedef std::basic_string<char, std::char_traits<char>, LabeledStringAllocator<kMemFile>> ScenePath;
    std::map<ScenePath, AssetBundle*> m_ScenePaths;
};

namespace {

constexpr int kBundleTransilScriptClassID = 115;

LoadedBundleRegistry* s_LoadedBundleRegistry = nullptr;

void InitializeBundleRegistryHook(void*) { InitializeLoadedBundleRegistry(); }
void CleanupBundleRegistryHook(void*) { CleanupLoadedBundleRegistry(); }
const bool s_BundleRegistryHookRegistered =
    RegisterInitCleanupHook(nullptr, InitializeBundleRegistryHook, CleanupBundleRegistryHook, 1);

struct PreloadRecord {
    SInt32 instanceID;
    SInt32 fileIndex;
    SInt64 localID;
    SInt32 scriptFlag;  // -1 for scripts, so they sort first
};

// Every ID of the list joins the set once. An ID that a named, loaded bundle lists in its container brings the
// preload ranges of those entries along, walked with that bundle's own dependencies; IDs already in the set end
// the walk, so dependency cycles in the data stop.
void CollectWithDependencies(const LoadedBundleRegistry& registry, const std::vector<ConstantString>& dependencies,
                             const SInt32* instanceIDs, size_t count, std::set<SInt32>& collected)
{
    for (size_t i = 0; i < count; ++i) {
        const SInt32 id = instanceIDs[i];
        if (!collected.insert(id).second)
            continue;
        std::vector<SInt32> more;
        AssetBundle* supplier = nullptr;
        for (const ConstantString& name : dependencies) {
            AssetBundle* bundle = name.c_str() != nullptr ? registry.FindBundle(name.c_str()) : nullptr;
            if (bundle == nullptr)
                continue;
            const dynamic_array<SInt32>& table = bundle->GetPreloadTable();
            for (const auto& entry : bundle->GetContainer()) {
                if (entry.second.asset.GetInstanceID() != id)
                    continue;
                supplier = bundle;
                const SInt64 begin = entry.second.preloadIndex, size = entry.second.preloadSize;
                // A range outside the bundle's table (damaged data) adds nothing.
                if (size > 0 && begin >= 0 && begin + size <= SInt64(table.size()))
                    more.insert(more.end(), table.data() + begin, table.data() + begin + size);
            }
            if (supplier != nullptr)
                break;
        }
        if (supplier != nullptr)
            CollectWithDependencies(registry, supplier->GetDependencies(), more.data(), more.size(), collected);
    }
}

}  // namespace

void InitializeLoadedBundleRegistry()
{
    if (s_LoadedBundleRegistry == nullptr)
        s_LoadedBundleRegistry = VexilNew<LoadedBundleRegistry>(kMemManager);
}

void CleanupLoadedBundleRegistry()
{
    VexilDelete(s_LoadedBundleRegistry, kMemManager);
    s_LoadedBundleRegistry = nullptr;
}

LoadedBundleRegistry& GetLoadedBundleRegistry() { return *s_LoadedBundleRegistry; }

void SortPreloadInstanceIDs(LoadedBundleRegistry& registry, const std::vector<ConstantString>& dependencies,
                            dynamic_array<SInt32>& instanceIDs, bool scriptsOnly, const PreloadOrderQueries& queries)
{
    if (instanceIDs.empty())
        return;
    (void)s_BundleRegistryHookRegistered;

    std::vector<SInt32> candidates;
    if (dependencies.empty()) {
        candidates.assign(instanceIDs.begin(), instanceIDs.end());
    } else {
        std::set<SInt32> collected;
        CollectWithDependencies(registry, dependencies, instanceIDs.data(), instanceIDs.size(), collected);
        candidates.assign(collected.begin(), collected.end());
    }

    std::vector<PreloadRecord> records;
    records.reserve(candidates.size());
    for (SInt32 instanceID : candidates) {
        const bool isScript = queries.serializedClassID(instanceID) == kBundleTransilScriptClassID;
        if (scriptsOnly && !isScript)
            continue;
        PreloadRecord record = {instanceID, 0, 0, isScript ? -1 : 0};
        FileObjectID place;
        if (queries.fileObject(instanceID, place)) {
            record.fileIndex = place.fileIndex;
            record.localID = place.pathID;
        }
        records.push_back(record);
    }
    std::sort(records.begin(), records.end(), [](const PreloadRecord& a, const PreloadRecord& b) {
        if (a.scriptFlag != b.scriptFlag)
            return a.scriptFlag < b.scriptFlag;
        if (a.fileIndex != b.fileIndex)
            return a.fileIndex < b.fileIndex;
        return a.localID < b.localID;
    });

    instanceIDs.clear();
    instanceIDs.reserve(records.size());
    for (const PreloadRecord& record : records)
        instanceIDs.push_back(record.instanceID);
}

namespace {

SInt32 StoredClassID(SInt32 instanceID)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr ? manager->GetSerializedClassID(instanceID) : -1;
}

bool StoredPlace(SInt32 instanceID, FileObjectID& result)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr && manager->InstanceIDToFileObject(instanceID, result);
}

}  // namespace

void SortPreloadInstanceIDs(LoadedBundleRegistry& registry, const std::vector<ConstantString>& dependencies,
                            dynamic_array<SInt32>& instanceIDs, bool scriptsOnly)
{
    const PreloadOrderQueries queries = {StoredClassID, StoredPlace};
    SortPreloadInstanceIDs(registry, dependencies, instanceIDs, scriptsOnly, queries);
}

void RegisterLoadedBundle(AssetBundle& bundle)
{
    const char* name = bundle.GetAssetBundleName();
    if (name == nullptr || name[0] == '\0')
        return;
    InitializeLoadedBundleRegistry();
    s_LoadedBundleRegistry->AddBundle(name, &bundle);
}

void UnregisterLoadedBundle(AssetBundle& bundle)
{
    if (s_LoadedBundleRegistry != nullptr)
        s_LoadedBundleRegistry->RemoveBundle(&bundle);
}

AssetBundle* FindLoadedBundle(const char* name)
{
    return s_LoadedBundleRegistry != nullptr && name != nullptr ? s_LoadedBundleRegistry->FindBundle(name) : nullptr;
}

std::string FindLoadedBundleScenePath(const std::string& name)
{
    return s_LoadedBundleRegistry != nullptr ? s_LoadedBundleRegistry->FindScenePath(name) : std::string();
}
