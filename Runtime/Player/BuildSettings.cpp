/*
 * Reads and writes the record of the running build and derives the level file names and the packed
 * version number from it. Transfer moves the stored fields in a fixed byte layout, and
 * AwakeFromLoad has to run after it before GetLevelFileName or versionNumber reflect what was
 * loaded. The scene-name queries read levels directly and build their text on each call. The
 * derived fields are not stored, so they go stale if levels or m_Version change without another
 * AwakeFromLoad.
 */
#include "Runtime/Player/BuildSettings.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/StoredArrayTransfer.h"
#include "Runtime/Player/Internal/ReservedBytes.h"

#include <cstdio>
#include <type_traits>

namespace {

constexpr const char* kDefaultVersion = "1.6.0";
constexpr const char* kMainDataFileName = "mainData";

// A stored "map": an "Array" of "pair" entries straight under the map node, in stored order. The array
// walks refuse a stored count the remaining bytes cannot hold before anything grows.
template <class Entry>
struct SerializedMap {
    // A reference, so a read fills the caller's vector directly; the wrapper must not outlive it.
    std::vector<Entry>& entries;

    static const char* GetTypeString() { return CommonString(kCommonStringMap); }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Hashes and class IDs hold no reference.
        TransferStoredArray(transfer, entries, [](TransferFunction&, Entry&) {});
    }
};

// The wrapper gives the field the type name "map"; a vector transferred directly is described as
// "vector", as levels is.
template <class TransferFunction, class Entry>
void TransferMap(TransferFunction& transfer, std::vector<Entry>& entries, const char* name)
{
    SerializedMap<Entry> map{entries};
    if constexpr (kIsTypeTreeKind<TransferFunction>) {
        // Entered by hand so the node carries the container's offset, not the wrapper's.
        transfer.EnterField(name, SerializedMap<Entry>::GetTypeString(), &entries, 0);
        map.Transfer(transfer);
        transfer.LeaveField();
    } else {
        transfer.Transfer(map, name);
    }
}

}  // namespace

const char* RuntimeClassHashEntry::GetTypeString() { return CommonString(kCommonStringPair); }
const char* ScriptHashEntry::GetTypeString() { return CommonString(kCommonStringPair); }

// versionNumber is computed from the same default as m_Version, so the two agree even before a
// load. levelFileNames stays empty until AwakeFromLoad.
BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      isDebugBuild(true),
      usesOnMouseEvents(true),
      hasClusterRendering(false),
      m_Version(kDefaultVersion),
      versionNumber(SInt32(VersionStringToNumber(kDefaultVersion)))
{
}

BuildSettings::~BuildSettings() = default;

void BuildSettings::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Copying gives the list its length and drops the names of an earlier awake; every copied path
    // is then overwritten.
    levelFileNames = levels;
    if (levelFileNames.empty()) {
        // A build always has a level 0: the start-up data itself.
        levelFileNames.emplace_back(kMainDataFileName);
        // The empty path keeps both lists equally long, so index 0 is valid in each.
        levels.emplace_back();
    } else {
        levelFileNames[0] = kMainDataFileName;
        for (size_t i = 1; i < levelFileNames.size(); ++i) {
            char name[32];
            // The file number trails the index by one because level 0 lives in the main data:
            // index 3 gives "level2".
            snprintf(name, sizeof(name), "level%d", int(i - 1));
            levelFileNames[i] = name;
        }
    }
    versionNumber = SInt32(VersionStringToNumber(m_Version.c_str()));
}

LabeledString BuildSettings::GetLevelFileName(int index) const
{
    // The bound is that of the derived list, so before the first awake every index answers empty.
    if (index < 0 || size_t(index) >= levelFileNames.size())
        return LabeledString();
    return levelFileNames[size_t(index)];
}

LabeledString BuildSettings::GetLevelName(int index) const
{
    if (index < 0 || size_t(index) >= levels.size())
        return LabeledString();
    // The folder part goes before the extension does. Otherwise the dot in
    // "Assets/Old.Maps/Harbour" could be taken for the start of an extension.
    const std::string path(levels[size_t(index)].c_str(), levels[size_t(index)].size());
    const std::string name = StripExtension(LastPathComponent(path));
    return LabeledString(name.c_str(), name.size());
}

int BuildSettings::GetLevelIndex(const char* name) const
{
    if (name == nullptr)
        return -1;
    // An empty name matches a level with an empty path, so after AwakeFromLoad on an empty build
    // "" gives 0.
    for (size_t i = 0; i < levels.size(); ++i) {
        if (CompareStringsIgnoreCase(GetLevelName(int(i)).c_str(), name) == 0)
            return int(i);
    }
    return -1;
}

template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(kVersion);

    transfer.Transfer(levels, "levels");
    transfer.Transfer(preloadedPlugins, "preloadedPlugins");

    // The reserved bytes hold places in the stored layout. Leaving some out would move the flags
    // behind them and misread existing data.
    TransferReservedBytes(transfer, 12);
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    TransferReservedBytes(transfer, 1);
    transfer.Transfer(hasClusterRendering, "hasClusterRendering");
    transfer.AlignTo4();

    transfer.Transfer(m_Version, "m_Version");
    transfer.AlignTo4();
    transfer.Transfer(m_AuthToken, "m_AuthToken");
    transfer.AlignTo4();

    TransferMap(transfer, runtimeClassHashes, "runtimeClassHashes");
    TransferMap(transfer, scriptHashes, "scriptHashes");
}

VEXIL_IMPLEMENT_OBJECT_CLASS(BuildSettings, 141, false)

BuildSettings& GetBuildSettings() { return GetLoadedManagerInSlot<BuildSettings>(ManagerContext::kBuildSettings); }

BuildSettings* GetBuildSettingsPtr() { return GetManagerInSlot<BuildSettings>(ManagerContext::kBuildSettings); }

void RegisterBuildSettingsClassLifecycle()
{
    SetClassLifecycleCallbacks(BuildSettings::GetClassIDStatic(), &BuildSettings::RegisterClass, nullptr, nullptr,
                               nullptr);
}
