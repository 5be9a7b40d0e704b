// The script runtime README's script behaviour, run as the README writes it (its blocks are compiled into this
// program from the README at configure time): made on a game object, found by name, updated each frame with
// its internal call, its coroutine started from Start running one step a frame.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"

#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include "Platform/Transil/Class.h"
#include "Platform/Transil/CoreClasses.h"

#include <gtest/gtest.h>

#include <cstring>

// What the README's blocks define.
namespace Game {
struct Lantern;
VexilEngine::GameObject* MakeLamp();
Lantern* FindLantern();
void RegisterGameInternalCalls();
}  // namespace Game

namespace {

// As the README says: the game's native functions are registered before the runtime starts.
const bool s_GameCallsRegistered = (Game::RegisterGameInternalCalls(), true);

template <class T>
T FieldOf(Transil::Object* object, const char* name)
{
    Transil::Field* field = object->m_Class->FindField(name);
    EXPECT_NE(field, nullptr) << name;
    T value{};
    if (field != nullptr)
        std::memcpy(&value, reinterpret_cast<char*>(object) + field->m_Offset, sizeof(T));
    return value;
}

class ReadmeExamples : public BindingsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_GameCallsRegistered);
        BindingsTest::SetUp();
    }
};

}  // namespace

TEST_F(ReadmeExamples, TheLanternIsFoundByNameUpdatesAndFlashesFromItsStartCoroutine)
{
    LifecycleTest::TestPlayerLoop loop;
    VexilEngine::GameObject* lamp = Game::MakeLamp();
    ASSERT_NE(lamp, nullptr);
    auto* lantern = reinterpret_cast<VexilEngine::TransilBehaviour*>(Game::FindLantern());
    ASSERT_NE(lantern, nullptr);
    EXPECT_STREQ(lantern->m_Class->Name(), "Lantern");
    EXPECT_EQ(FieldOf<int32_t>(lantern, "m_Frames"), 0);  // nothing runs before the next frame

    loop.Frame();  // Start (whose coroutine takes its first step at once), then Update
    EXPECT_EQ(FieldOf<int32_t>(lantern, "m_Flashes"), 1);
    EXPECT_EQ(FieldOf<int32_t>(lantern, "m_Frames"), 1);
    EXPECT_NE(FieldOf<Transil::Object*>(lantern, "m_Flashing"), nullptr);
    for (int frame = 2; frame <= 4; ++frame)
        loop.Frame();
    EXPECT_EQ(FieldOf<int32_t>(lantern, "m_Flashes"), 3);
    EXPECT_EQ(FieldOf<Transil::Object*>(lantern, "m_Flashing"), nullptr);  // the coroutine ran to its end
    EXPECT_EQ(FieldOf<int32_t>(lantern, "m_Frames"), 4);
    // Each Update moved it by the speed times the beacon's reach through the internal call: 1.5 * 2 * 0.5.
    EXPECT_FLOAT_EQ(lamp->get_transform()->get_position().x, 4 * 1.5f);
    EXPECT_EQ(Game::FindLantern(), reinterpret_cast<Game::Lantern*>(lantern));
}
