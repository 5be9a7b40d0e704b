#pragma once
// The Game Center tests' fixture: a fresh script runtime whose GameCenterPlatform is a recorder of every call
// it gets (in order, with the thread it came on), textures made by the fixture and described by their size,
// the simulated social service installed on system version 8.2, and frames that drain the result queue.
#include "Runtime/Objects/ScriptingTypes.h"
#include "Runtime/Player/TestSupport/ScriptRuntimeTestSupport.h"

#include <string>
#include <vector>

namespace GameCenterTest {

// "<Method> <arguments>", in call order: ints as numbers, texts quoted ("null" for none), textures as
// "texture <width>x<height>[ png <bytes>]", arrays and records as their fields in braces.
extern std::vector<std::string> g_Calls;
// Calls that came on a thread other than the main one.
extern int g_OffMainThreadCalls;
// Textures the fixture made.
extern int g_TexturesMade;
// A description of a texture the fixture made, as g_Calls shows it.
std::string DescribeTexture(ScriptingObjectPtr texture);

class GameCenterFixture : public PlayerScriptTest::ScriptRuntimeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void SetSystemVersion(const char* version);
    // One frame: waits for the service, then drains once.
    static void Frame();
    // Frames until the service is idle and the queue empty.
    static void Settle();
    // The calls recorded since the last Take, which empties the record.
    static std::vector<std::string> Take();
    // A new leaderboard owner object whose calls are recorded as "<owner> <Method> ...".
    static ScriptingObjectPtr MakeOwner();
    // A script string array.
    static ScriptingArrayPtr Strings(const std::vector<const char*>& texts);
};

}  // namespace GameCenterTest
