#pragma once
// The sprite toolkit's fixture: the engine brought up with the script runtime, the engine's internal calls, the
// player's managers and the built-in tags, meshes, renderers and both physics, a script manager that opened
// "VexilEngine.dll" and "Packages.dll", and the player's own frames on a virtual clock (TestSupport/TestFrameLoop.h).
// Collections are built in memory the way the data builder stores them: quads of a 64 x 64 texel atlas, one unit
// per texel.
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "TestSupport/EngineTestScope.h"
#include "TestSupport/TestFrameLoop.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

class TimeManager;
class TransilManager;
class DelayedCallManager;
class Object;

namespace SpriteTest {

// A quad definition of w x h texels whose lower-left corner is at (x, y) of the atlas page, its origin at
// its lower-left corner (local units = texels).
SpriteToolkit::sk2dSpriteDefinition* QuadDefinition(const char* name, int x, int y, int w, int h);

// A collection over the definitions, one plain material shared by all.
SpriteToolkit::sk2dSpriteCollectionData* MakeCollection(
    VexilEngine::GameObject* holder, std::initializer_list<SpriteToolkit::sk2dSpriteDefinition*> sprites);

template <class T>
Transil::Array<T>* ArrayOf(std::initializer_list<T> values)
{
    auto* array = Transil::Array<T>::New(int32_t(values.size()));
    int32_t i = 0;
    for (const T& value : values)
        array->Data()[i++] = value;
    return array;
}

class SpriteEngineTest : public ::testing::Test {
public:
    static double s_Now;

protected:
    void SetUp() override;
    void TearDown() override;

    void Frame(double dt = 0.05);
    // A live game object made through the scripting API; with a mesh filter and renderer when asked.
    VexilEngine::GameObject* MakeObject(const char* name, bool drawable = false);

    EngineTestScope m_Engine;
    TimeManager* m_Time = nullptr;
    TransilManager* m_Scripts = nullptr;
    DelayedCallManager* m_Delayed = nullptr;
    std::vector<::Object*> m_Made;
    TestFrameLoop m_Loop{s_Now};
};

}  // namespace SpriteTest
