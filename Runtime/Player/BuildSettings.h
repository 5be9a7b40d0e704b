#pragma once
// BuildSettings: the build that is running: its scenes in build order, the build's version text and values
// recorded when the build was made. A global manager in manager-context slot 10, loaded once from "mainData";
// AwakeFromLoad derives each level's data file name and the packed version number, fixed from then on (main
// thread, no lock).
#include "Runtime/Foundation/Hash128.h"
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialization/SerializedHash128.h"

#include <string>
#include <vector>

// One entry of runtimeClassHashes: "first" the class ID ("int"), "second" its hash.
struct RuntimeClassHashEntry {
    SInt32 first = 0;
    SerializedHash128 second;

    static const char* GetTypeString();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// One entry of scriptHashes: two hashes.
struct ScriptHashEntry {
    SerializedHash128 first;
    SerializedHash128 second;

    static const char* GetTypeString();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

class BuildSettings : public GlobalGameManager {
    VEXIL_DECLARE_OBJECT_CLASS(BuildSettings, GlobalGameManager)
public:
    static constexpr int kVersion = 2;

    BuildSettings(MemoryLabel label, ObjectCreationMode mode);
    ~BuildSettings() override;

    // Any mode: fills levelFileNames ("mainData" for level 0, "level%d" with i - 1 for level i; an empty
    // build gets level 0 with an empty path) and versionNumber.
    void AwakeFromLoad(int awakeMode) override;

    // Empty for an index outside the list.
    LabeledString GetLevelFileName(int index) const;
    // The scene name: the last path component of the level's path without its extension; empty for an
    // index outside the list.
    LabeledString GetLevelName(int index) const;
    // The first level whose scene name equals name under ASCII case folding; -1 when none does.
    int GetLevelIndex(const char* name) const;
    int GetLevelIndex(const std::string& name) const { return GetLevelIndex(name.c_str()); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Serialized.
    std::vector<LabeledString> levels;  // project path of every scene; the position is the level index
    std::vector<LabeledString> preloadedPlugins;
    bool isDebugBuild;
    bool usesOnMouseEvents;  // scripts of the build handle mouse events
    bool hasClusterRendering;
    LabeledString m_Version;
    LabeledString m_AuthToken;
    std::vector<RuntimeClassHashEntry> runtimeClassHashes;  // stored "map", kept in stored order
    std::vector<ScriptHashEntry> scriptHashes;              // stored "map", kept in stored order

    // Derived by AwakeFromLoad.
    std::vector<LabeledString> levelFileNames;
    SInt32 versionNumber;  // m_Version packed so that numeric order follows version order
};

// The build settings in slot 10; the caller knows they are loaded.
BuildSettings& GetBuildSettings();
// Null while slot 10 is empty.
BuildSettings* GetBuildSettingsPtr();

// Class 141's lifecycle callbacks: the register step only (GlobalGameManager first).
void RegisterBuildSettingsClassLifecycle();
