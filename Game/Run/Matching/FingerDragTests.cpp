// Drags through the input manager with real fingers: the touch table feeds the gestures' detectors, whose ray
// hits the tiles' colliders under an orthographic main camera, frame by frame on the virtual clock. A finger on a
// tile starts the slider, its moves slide the row, its lift settles it; input blocked starts nothing; a tap on a
// bomb tile sets the bomb off, and taps on specials are ignored while a line slides.
#include "Game/Framework/GameEnums.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/SpecialTiles.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Matching/HexlyScroller.h"
#include "Game/Run/TestSupport/BoardTestSupport.h"

#include "Packages/Gestures/Core/FingerEventDetectors.h"

#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Game;
using BoardTest::BoardEngineTest;
using VexilEngine::GameObject;
using VexilEngine::Vector3;

class FingerDragTest : public BoardEngineTest {
protected:
    // The run scene with a main camera showing 10 x 10 world units on the 1000-pixel test screen, the gestures'
    // finger detectors on the input manager, colliders on the tile prefabs and a slider prefab.
    void MakeTouchScene()
    {
        MakeScene();
        GameObject* cameraObject = MakeObject("Main Camera");
        cameraObject->get_transform()->set_position(Vector3{0, 0, -500});
        auto* camera = cameraObject->AddComponent<VexilEngine::Camera>();
        camera->set_orthographic(true);
        camera->set_orthographicSize(5.0f);
        cameraObject->set_tag(Transil::String::New("MainCamera"));
        MakeGestures();
        GameObject* input = m_InputManager->get_gameObject();
        input->AddComponent<Packages::ScreenRaycaster>();
        input->AddComponent<Packages::FingerDownDetector>();
        input->AddComponent<Packages::FingerUpDetector>();
        input->AddComponent<Packages::FingerMotionDetector>();
        // The test engine has 2D physics only: the ray meets box colliders of the plane (the raycaster tries them
        // first under an orthographic camera).
        m_RunPrefabs->TilePrefab->get_gameObject()->AddComponent<VexilEngine::BoxCollider2D>()->set_size({0.8f, 0.8f});
        for (GameObject* special : *m_Prefabs->specialTilePrefabValues)
            special->AddComponent<VexilEngine::BoxCollider2D>()->set_size({0.8f, 0.8f});
        GameObject* slider = MakeObject("SliderPrefab");
        slider->get_transform()->set_parent(m_PrefabHolder->get_transform());
        m_RunPrefabs->HexlyScroller = slider->AddComponent<HexlyScroller>();
        FramesAt60(1);
    }
    // The test screen's point of a world point on the board's plane.
    static float ScreenX(float worldX) { return 500.0f + 100.0f * worldX; }
    static float ScreenY(float worldY) { return 500.0f + 100.0f * worldY; }
    // A finger down on the tile, moved by (dx, dy) world units at even steps over the frames, then lifted.
    void FingerDrag(Tile* tile, float dx, float dy, int frames)
    {
        const Vector3 at = tile->get_transform()->get_position();
        Down(0, ScreenX(at.x), ScreenY(at.y));
        FramesAt60(1);
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            Move(0, ScreenX(at.x + dx * t), ScreenY(at.y + dy * t));
            FramesAt60(1);
        }
        Up(0);
        FramesAt60(1);
    }
};

// The bottom row's sword at x 1, one cell left of two swords above x 0.
const std::vector<std::string> kFingerOneLeftBoard = {"SFKXCPTS", "FKXCPTSF", "KXCPTSFK",
                                                      "SCPTSFKX", "SPTSFKXC", "PSTFKXCP"};

TEST_F(FingerDragTest, AFingerSlidesARowIntoAMatchThatIsHeardAndActed)
{
    MakeTouchScene();
    LayOut(kFingerOneLeftBoard);
    FramesAt60(1);
    Tile* sword = At(1, 0);
    const Vector3 at = sword->get_transform()->get_position();
    Down(0, ScreenX(at.x), ScreenY(at.y));
    FramesAt60(1);
    ASSERT_NE(m_InputManager->LiveHexlyScroller, nullptr);
    EXPECT_EQ(Transil::Cast<HexlyScroller>(m_InputManager->LiveHexlyScroller)->mainObject, sword);
    Up(0);
    FramesAt60(1);
    ASSERT_TRUE(Settle());
    FingerDrag(sword, -m_Grid->TileSize, 0.0f, 20);
    EXPECT_EQ(m_InputManager->LiveHexlyScroller, nullptr);
    ASSERT_TRUE(Settle());
    ASSERT_NE(m_Run->heardActions, nullptr);
    EXPECT_EQ(m_Run->heardActions->get_Item(0)->tileType, TileType::Sword);
    EXPECT_EQ(m_Run->heardActions->get_Item(0)->length, 3);
    std::string why;
    EXPECT_TRUE(BoardIsLegal(&why)) << why;
}

TEST_F(FingerDragTest, BlockedInputStartsNoSlider)
{
    MakeTouchScene();
    LayOut(kFingerOneLeftBoard);
    FramesAt60(1);
    m_InputManager->ForceNoInput = true;
    const std::vector<std::string> before = Letters();
    FingerDrag(At(1, 0), -m_Grid->TileSize, 0.0f, 20);
    EXPECT_EQ(VexilEngine::Object::FindObjectOfType<HexlyScroller>(), nullptr);
    EXPECT_EQ(Letters(), before);
    EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 0);
}

TEST_F(FingerDragTest, ATapSetsABombOffButNotWhileALineSlides)
{
    MakeTouchScene();
    LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "PTSFKXCP"});
    Tile* bombTile = m_Generator->GenerateSpecialOfType(SpecialType::Bomb_Sword);
    GameObject* effect = MakeObject("BombEffect");
    effect->get_transform()->set_parent(m_PrefabHolder->get_transform());
    bombTile->GetComponent<TileBomb>()->BombSpell = effect->AddComponent<Loot>();
    VexilEngine::Object::DestroyImmediate(At(4, 2)->get_gameObject());
    bombTile->SetCell(4, 2);
    (*m_Grid->TileArray)(4, 2) = bombTile;
    bombTile->get_transform()->set_position(m_Grid->GetPhysicalPositionForLogical(4, 2));
    FramesAt60(1);
    const Vector3 bombAt = bombTile->get_transform()->get_position();
    // A line slides (a second finger holds it): the tap on the bomb is ignored.
    const Vector3 held = At(1, 4)->get_transform()->get_position();
    Down(1, ScreenX(held.x), ScreenY(held.y));
    FramesAt60(1);
    ASSERT_NE(m_InputManager->LiveHexlyScroller, nullptr);
    Down(0, ScreenX(bombAt.x), ScreenY(bombAt.y));
    FramesAt60(1);
    EXPECT_EQ(VexilEngine::Object::FindObjectOfType<Loot>(), nullptr);
    Up(0);
    Up(1);
    FramesAt60(1);
    ASSERT_TRUE(Settle());
    // Free again: the tap sets it off.
    Down(0, ScreenX(bombAt.x), ScreenY(bombAt.y));
    FramesAt60(1);
    EXPECT_NE(VexilEngine::Object::FindObjectOfType<Loot>(), nullptr);
    Up(0);
    FramesAt60(3 * 60);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_Grid->GetAllBlocksOfType(TileType::Special)->Count(), 0);
}

}  // namespace

namespace {

TEST_F(FingerDragTest, ATapOnASpellTileCastsItAndItsCellRefills)
{
    MakeTouchScene();
    LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "PTSFKXCP"});
    Tile* spellTile = m_Generator->GenerateSpecialOfType(SpecialType::Spell_Fireball);
    GameObject* cast = MakeObject("Fireball");
    cast->get_transform()->set_parent(m_PrefabHolder->get_transform());
    auto* spell = cast->AddComponent<Spell>();
    spell->SpellName = Transil::String::New("Fireball");
    auto* onTile = spellTile->GetComponent<SpellTile>();
    onTile->SpellToInvoke = spell;
    onTile->VariationType = Transil::String::New("Big");
    VexilEngine::Object::DestroyImmediate(At(3, 3)->get_gameObject());
    spellTile->SetCell(3, 3);
    (*m_Grid->TileArray)(3, 3) = spellTile;
    spellTile->get_transform()->set_position(m_Grid->GetPhysicalPositionForLogical(3, 3));
    FramesAt60(1);
    const Vector3 at = spellTile->get_transform()->get_position();
    Down(0, ScreenX(at.x), ScreenY(at.y));
    FramesAt60(1);
    Up(0);
    EXPECT_EQ(m_InputManager->LiveHexlyScroller, nullptr);
    ASSERT_NE(m_Quests->heardItems, nullptr);
    EXPECT_EQ(Transil::String::ToUtf8(m_Quests->heardItems->get_Item(0)->ItemName), "Fireball/Big");
    EXPECT_EQ(Transil::String::ToUtf8(spell->SpellVariation), "Big");
    // The cell is refilled at once; the spell tile plays its death and is gone.
    EXPECT_NE(At(3, 3), spellTile);
    ASSERT_TRUE(Settle());
    FramesAt60(60);
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(spellTile));
    std::string why;
    EXPECT_TRUE(BoardIsLegal(&why)) << why;
}

}  // namespace
