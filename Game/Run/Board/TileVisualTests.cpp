// The board's visual helpers: a flash's frame-counted whiteout, the background flasher's pulses and fade, the
// break effects' coordinate table and the cut-out bounds of a sprite.
#include "Game/Run/TestSupport/BoardTestSupport.h"

#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Board/TileVisuals.h"

#include <gtest/gtest.h>

namespace {

using namespace Game;
using BoardTest::BoardEngineTest;

using TileVisualTest = BoardEngineTest;

// The flash is stepped one frame at a time, with suspendPreglow as the sign that it has turned
// white. Neither delay is left at its default, so the expected frames depend only on the numbers
// set here.
TEST_F(TileVisualTest, AFrameFlashTurnsWhiteAfterItsDelaysAndCallsBackAfterItsHold)
{
    MakeScene();
    auto* flash = MakeObject("Flash")->AddComponent<TileFlash>();
    flash->baseFrameDelay = 1;
    flash->TimeToRemainFullFlash = 2;
    int whiteAt = -1;
    int calledAt = -1;
    int frame = 0;
    // The lambda captures frame by reference, so calledAt gets the loop's value at the moment the
    // callback runs: 4 + 2 = 6.
    flash->DoFrameFlash(3, Transil::NewDelegateFromLambda<Transil::Action<>>([&] { calledAt = frame; }));
    EXPECT_TRUE(flash->doingFrameFlash);
    for (frame = 1; frame <= 10; ++frame) {
        FramesAt60(1);
        if (whiteAt < 0 && flash->suspendPreglow)
            whiteAt = frame;
    }
    // Both delays (1 + 3 frames), then the hold of 2 frames.
    EXPECT_EQ(whiteAt, 4);
    EXPECT_EQ(calledAt, whiteAt + 2);
    // While white, glow is ignored; after the pool takes it back, glow works again.
    flash->Preglow(0.5f);
    // Still the constructor's 0.1: a glow that got through would have left 0.5 * 0.1 = 0.05, the
    // value expected once the flash is returned.
    EXPECT_FLOAT_EQ(flash->preglowModRange, 0.1f);
    flash->ReturnToPool();
    EXPECT_FALSE(flash->suspendPreglow);
    EXPECT_FALSE(flash->doingFrameFlash);
    flash->Preglow(0.5f);
    EXPECT_FLOAT_EQ(flash->preglowModRange, 0.05f);
}

// No sprite is set, so only currentColor is checked; Apply skips a missing sprite. The first frame
// lets Start launch the fade before the pulses come.
TEST_F(TileVisualTest, TheBackgroundPilesUpPulsesAndFadesAtItsRate)
{
    MakeScene();
    auto* back = MakeObject("Back")->AddComponent<TileBackFlasher>();
    FramesAt60(1);
    for (int i = 0; i < 10; ++i)
        back->Pulse(VexilEngine::Color{1, 1, 1, 1});
    // Ten pulses of 0.06 within one frame, with no fade between them.
    EXPECT_NEAR(back->currentColor.a, 0.6f, 1e-5f);
    // 12 frames are 0.2 s, and at a decrement of 1 per second 0.6 falls to 0.4. The tolerance of
    // 0.02 leaves room for one frame more or less (0.0167).
    FramesAt60(12);
    EXPECT_NEAR(back->currentColor.a, 0.4f, 0.02f);
    for (int i = 0; i < 30; ++i)
        back->Pulse(VexilEngine::Color{1, 1, 1, 1});
    // 0.4 + 30 * 0.06 would be 2.2; the alpha stops at 1. The 90 frames after it are 1.5 s, longer
    // than the full second it needs to reach 0.
    EXPECT_FLOAT_EQ(back->currentColor.a, 1.0f);
    FramesAt60(90);
    EXPECT_FLOAT_EQ(back->currentColor.a, 0.0f);
}

TEST_F(TileVisualTest, TheCoordinateTableHasOneEqualEntryPerBreakKind)
{
    MakeScene();
    VexilEngine::GameObject* holder = MakeObject("Info");
    // Inactive before the component is added, so Awake does not build the tables from lists that
    // are not filled yet.
    holder->SetActive(false);
    auto* info = holder->AddComponent<TileInfo>();
    info->vtKeys = Transil::List<Transil::String*>::New();
    info->vtValues = Transil::List<Transil::String*>::New();
    info->vtKeys->Add(Transil::String::New("Tile_Sword"));
    info->vtValues->Add(Transil::String::New("a"));
    // The same name twice: the later pair overwrites the earlier, so the name leads to "b".
    info->vtKeys->Add(Transil::String::New("Tile_Sword"));
    info->vtValues->Add(Transil::String::New("b"));
    info->lookupKeys = Transil::List<Transil::String*>::New();
    info->lookupValues = Transil::List<SubmeshList*>::New();
    info->lookupKeys->Add(Transil::String::New("b"));
    info->lookupValues->Add(Transil::New<SubmeshList>());
    info->breakyKeys = Transil::List<int32_t>::New();
    // The values 7, 9 and 11 do not become keys; the table is keyed by their positions 0, 1 and 2.
    for (int32_t key : {7, 9, 11})
        info->breakyKeys->Add(key);
    info->CreateLookup();
    EXPECT_EQ(Transil::String::ToUtf8(info->vt->get_Item(Transil::String::New("Tile_Sword"))), "b");
    ASSERT_EQ(info->TileUVLookup->Count(), 3);
    for (int32_t j = 0; j < 3; ++j) {
        ASSERT_TRUE(info->TileUVLookup->ContainsKey(j)) << j;
        EXPECT_EQ(info->TileUVLookup->get_Item(j)->get_Item(Transil::String::New("b")),
                  info->lookupValues->get_Item(0));
    }
}

// Arguments are left, top, right, bottom, with top above bottom: width (0.5 - 0.25) * 1024 and
// height (0.75 - 0.5) * 1024 are both 256.
TEST_F(TileVisualTest, SpriteBoundsConvertWithTheAtlasWidth)
{
    MakeScene();
    auto* bounds = Transil::New<SpriteBounds>(0.25f, 0.75f, 0.5f, 0.5f);
    EXPECT_EQ(bounds->GetX(1024), 256);
    EXPECT_EQ(bounds->GetY(1024), 256);
    EXPECT_EQ(bounds->GetLeft(1024), 256);
    EXPECT_EQ(bounds->GetBottom(1024), 512);
    EXPECT_EQ(bounds->GetTop(1024), 768);
    EXPECT_EQ(bounds->GetRight(1024), 512);
}

TEST_F(TileVisualTest, ADoomCountsItsSecondsDownWholeThenDestroysItsTile)
{
    MakeScene();
    LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "PTSFKXCP"});
    FramesAt60(1);
    VexilEngine::GameObject* prefab = MakeObject("Doom");
    auto* marker = prefab->AddComponent<DoomIndicator>();
    VexilEngine::GameObject* text = MakeObject("Text");
    text->get_transform()->set_parent(prefab->get_transform());
    marker->DoomText = text->AddComponent<SdfText::SdfTextMesh>();
    // The marker serves as the prefab here, though it lives in the scene. It never gets GoWith, so
    // it does not count, and the search below tells it from the tile's own marker by myTile.
    m_RunPrefabs->DoomIndicator = marker;
    EXPECT_FLOAT_EQ(marker->TimeToDoom, 10.0f);

    // The tile's own doom: ten seconds, parented just before the tile.
    Tile* slow = At(4, 4);
    slow->Doom();
    DoomIndicator* tens = nullptr;
    for (DoomIndicator* each : *VexilEngine::Object::FindObjectsOfType<DoomIndicator>())
        if (each->myTile == slow)
            tens = each;
    ASSERT_NE(tens, nullptr);
    EXPECT_EQ(tens->get_transform()->get_parent(), slow->get_transform());
    EXPECT_FLOAT_EQ(tens->get_transform()->get_localPosition().z, -1.0f);
    EXPECT_EQ(Transil::String::ToUtf8(tens->DoomText->get_text()), "10");

    // 2.5 seconds show as 3, then 2 and 1 a second apart; the tile goes after the third second.
    Tile* doomed = At(2, 2);
    auto* doom = VexilEngine::Object::Instantiate<DoomIndicator>(marker);
    doom->GoWith(doomed, 2.5f);
    const auto shown = [&] { return Transil::String::ToUtf8(doom->DoomText->get_text()); };
    // Samples fall in the middle of a second (0.5, 1.5 and 2.5 s), away from the moments the text
    // changes.
    FramesAt60(30);
    EXPECT_EQ(shown(), "3");
    FramesAt60(60);
    EXPECT_EQ(shown(), "2");
    FramesAt60(60);
    EXPECT_EQ(shown(), "1");
    // 150 frames are 2.5 s, the whole time asked for, yet the tile stands: the countdown waits in
    // full seconds.
    EXPECT_EQ(At(2, 2), doomed);
    EXPECT_FALSE(doomed->DoNotAcquire);
    // 190 frames in all, about 3.17 s: past the third second and past the 0.1 s the marker
    // outlives it.
    FramesAt60(40);
    EXPECT_NE(At(2, 2), doomed);
    EXPECT_TRUE(!Alive(doomed) || doomed->DoNotAcquire);
    EXPECT_FALSE(Alive(doom));
    // The ten-second doom still counts: its tile stands.
    EXPECT_EQ(At(4, 4), slow);
    // Three full seconds have gone from its ten.
    EXPECT_EQ(Transil::String::ToUtf8(tens->DoomText->get_text()), "7");
}

}  // namespace
