#include "Game/Framework/ContentTemplates.h"
#include "Game/Run/Foes/RoomOverlays.h"
#include "Game/Run/Foes/TestSupport/FoesTestSupport.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include <gtest/gtest.h>

namespace RoomOverlaysTestsFile {

namespace {

using namespace Game;
using FoesTest::FoesEngineTest;

class RoomOverlaysTest : public FoesEngineTest {
protected:
    void AddModifier(const char* name)
    {
        auto* modifier = Transil::New<DungeonModifierTemplate>();
        modifier->ModifierName = Transil::String::New(name);
        m_Dungeon->CurrentModifiers->Add(modifier);
    }
};

// No modifier: the overlay stays off, unadjusted. "Dark" rolled later switches it on, rolled away it stays on;
// the landscape enlargement happens once however many "Dark" there are.
TEST_F(RoomOverlaysTest, DarknessFollowsTheModifiers)
{
    VexilEngine::GameObject* overlay = MakeObject("Dark");
    auto* renderer = overlay->AddComponent<VexilEngine::MeshRenderer>();
    DarkChecker* checker = overlay->AddComponent<DarkChecker>();
    FramesAt60(1);
    EXPECT_FALSE(renderer->get_enabled());
    EXPECT_FALSE(checker->doneMod);
    AddModifier("Dark");
    AddModifier("Dark");
    checker->Check();
    EXPECT_TRUE(renderer->get_enabled());
    EXPECT_TRUE(checker->doneMod);
    const VexilEngine::Vector3 place = overlay->get_transform()->get_position();
    EXPECT_NEAR(place.x, -0.99f, 1e-5f);
    EXPECT_NEAR(place.y, 0.2f, 1e-5f);
    m_Dungeon->CurrentModifiers->Clear();
    checker->Check();
    EXPECT_TRUE(renderer->get_enabled());
}

}  // namespace

}  // namespace RoomOverlaysTestsFile
