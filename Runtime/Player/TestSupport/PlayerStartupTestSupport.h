#pragma once
// A bundle folder per test ("<temp>/Vexil.app" with its "Data"), "mainData" and level files written with
// the serialized-file writer, and the engine started on them the way the shell does: pre-initialisation
// once per process, the script runtime, then the two start-up stages. Whatever runs is shut down at
// tear-down, so the next test starts the engine again in the same process.
#include "TestSupport/LogCapture.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <gtest/gtest.h>

class Object;
class PlayerSettings;

#include <string>
#include <vector>

namespace PlayerStartupTest {

// What a fixture file holds besides the managers. Game objects have a Transform each; parent -1 is a root.
struct SceneNode {
    std::string name;
    int parent = -1;
};

struct MainDataContents {
    bool managers = true;                // the preloaded six, the tag and script managers
    std::vector<SceneNode> scene;        // the first level's objects
    std::vector<std::string> levels;     // the build settings' level list (scene paths), "mainData" first
    std::vector<std::string> externals;  // files the file lists as referred to ("sharedassets0.assets", ...)
};

class PlayerEngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes <Data>/<name> from the contents (managers only in "mainData").
    void WriteDataFile(const std::string& name, const MainDataContents& contents);
    void WriteMainData(const MainDataContents& contents) { WriteDataFile("mainData", contents); }
    void WriteRawDataFile(const std::string& name, const std::vector<UInt8>& bytes);
    // A "mainData" of the managers alone, with player settings of the test's choosing (WriteMainData writes
    // the settings' defaults).
    void WriteMainDataWithSettings(void (*customize)(PlayerSettings& settings));
    std::vector<UInt8> ReadDataFile(const std::string& name);

    // The script runtime, then both stages (or the first alone); false at the first stage that fails.
    bool StartEngine(bool graphics);
    // PlayerCleanup (forced) when the engine runs.
    void StopEngine();

    // The live game object of that name, or null.
    static Object* FindGameObject(const char* name);

    // The classes beside the player's own that the fixture files are written with and start-up finds,
    // registered at set-up, for each file written and again by StartEngine after a file was written (writing
    // drops every class's callbacks). By default field-less stand-ins of the graphics and quality settings,
    // which the player's tests do not link; a fixture that links the real classes registers those here instead,
    // since a stand-in registered first would keep their class IDs.
    virtual void RegisterEngineClasses();

    std::string m_Root;
    std::string m_Bundle;
    std::string m_Data;
    bool m_Running = false;
    bool m_EngineClassesRegistered = false;  // their callbacks are in the registry's table

private:
    // The player's classes and, unless still registered, the engine classes; then the registry is built.
    void RegisterClassesForWriting();
};

}  // namespace PlayerStartupTest
