// The voyage's map: the routes sailed drawn and this one's beads lit one by one, the docks' times, and a touch
// during the beads remembered until the last one lights.
#include "Game/Framework/Repository.h"
#include "Game/Framework/SmallComponents.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Hub/Voyage/TheMap.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

#include <algorithm>
#include <string>

using Game::TheMap;
using GameDataTest::S;
using VexilEngine::GameObject;

namespace {

class VoyageMapTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Repository = LoadedRepository();
        m_Player = Game::ThePlayer::Get();
    }
    GameObject* Drawn(const char* name)
    {
        GameObject* object = MakeObject(name);
        object->AddComponent<VexilEngine::MeshRenderer>();
        return object;
    }
    TheMap* Map()
    {
        auto* map = MakeObject("Map")->AddComponent<TheMap>();
        map->DungeonBeads = Transil::Array<Game::BeadList*>::New(3);
        for (int i = 0; i < 3; ++i) {
            auto* route = Transil::New<Game::BeadList>();
            route->Beads = Transil::Array<SpriteToolkit::sk2dSprite*>::New(3);
            for (int k = 0; k < 3; ++k)
                (*route->Beads)[k] = Drawn("Bead")->AddComponent<SpriteToolkit::sk2dSprite>();
            (*map->DungeonBeads)[i] = route;
        }
        map->DungeonTimes = Transil::Array<SdfText::SdfTextMesh*>::New(3);
        for (int j = 0; j < 3; ++j)
            (*map->DungeonTimes)[j] = Drawn("Time")->AddComponent<SdfText::SdfTextMesh>();
        return map;
    }
    static bool Shown(VexilEngine::Component* part)
    {
        return part->GetComponent<VexilEngine::Renderer>()->get_enabled();
    }

    Game::Repository* m_Repository = nullptr;
    Game::ThePlayer* m_Player = nullptr;
};

TEST_F(VoyageMapTest, DockTimesReadHoursAndMinutesWithoutTheDays)
{
    EXPECT_EQ(TheMap::DockTimeText(3725)->ToUtf8(), "01:02");
    EXPECT_EQ(TheMap::DockTimeText(90000)->ToUtf8(), "01:00");
    EXPECT_EQ(TheMap::DockTimeText(0)->ToUtf8(), "00:00");

    // The voyage into dungeon 3: route 0 drawn, this route (1) and later ones hidden; labels 0 and 1 shown,
    // each the sum of the docks up to its own, in whole seconds.
    m_Player->data->SceneTimes->set_Item(1, 3000.4f);
    m_Player->data->SceneTimes->set_Item(2, 724.6f);
    m_Player->data->SceneTimes->set_Item(3, 5000.0f);
    TheMap* map = Map();
    map->TransitionToDungeon(m_Repository->GetDungeonByIndex(3));
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Shown((*(*map->DungeonBeads)[i]->Beads)[k]), i < 1) << i << k;
    EXPECT_TRUE(Shown((*map->DungeonTimes)[0]));
    EXPECT_TRUE(Shown((*map->DungeonTimes)[1]));
    EXPECT_FALSE(Shown((*map->DungeonTimes)[2]));
    EXPECT_EQ((*map->DungeonTimes)[0]->get_text()->ToUtf8(), "00:50");
    EXPECT_EQ((*map->DungeonTimes)[1]->get_text()->ToUtf8(), "01:02");
}

TEST_F(VoyageMapTest, TheSidePanelsLabelsAreOutlinedAndTheDockTimesKeepTheirLooks)
{
    TheMap* map = Map();
    auto label = [&] { return Drawn("Label")->AddComponent<SdfText::SdfTextMesh>(); };
    auto pair = [&](bool count) {
        auto* made = Transil::New<Game::InfoPair>();
        made->text = label();
        made->ExtraText = count ? label() : nullptr;
        return made;
    };
    map->RecruitedPair = pair(true);
    map->MastsPair = pair(false);
    map->SailsPair = pair(false);
    map->WindPair = nullptr;  // a map without one of its panels
    map->TransitionToDungeon(m_Repository->GetDungeonByIndex(2));
    for (SdfText::SdfTextMesh* text :
         {map->RecruitedPair->text, map->RecruitedPair->ExtraText, map->MastsPair->text, map->SailsPair->text}) {
        EXPECT_GT(text->get_outlineWidth(), 0.2f);
        const VexilEngine::Color32 outline = text->get_outlineColor();
        EXPECT_LT(std::max({outline.r, outline.g, outline.b}), 64) << "a dark edge around the white letters";
        EXPECT_EQ(outline.a, 255);
    }
    EXPECT_EQ((*map->DungeonTimes)[0]->get_outlineWidth(), 0.0f);
}

TEST_F(VoyageMapTest, ATouchDuringTheBeadsCountsOnceTheLastOneLights)
{
    MakeGestures();
    TheMap* map = Map();
    map->TransitionToDungeon(m_Repository->GetDungeonByIndex(2));
    auto* waiter = MakeObject("Voyage")->AddComponent<GameTest::Runner>();
    VexilEngine::Coroutine* waiting = waiter->StartCoroutine(map->WaitForCompleteInput());
    ASSERT_NE(waiting, nullptr);
    Frame();
    Down(0, 500, 500);
    Frame();
    Up(0);
    Frames(20, 0.05);  // 1.05 s: the beads are still to come
    EXPECT_TRUE(map->Tapped);
    EXPECT_FALSE(map->AnimComplete);
    // The fade (0.2 s), 2 s, then a bead every 0.75 s: the third from 4.45 s.
    Frames(50, 0.05);  // 3.6 s
    EXPECT_FALSE(map->AnimComplete);
    Frames(30, 0.05);  // 5.1 s: each wait resumes on the frame after it ends
    EXPECT_TRUE(Shown((*(*map->DungeonBeads)[0]->Beads)[2]));
    EXPECT_TRUE(map->AnimComplete);
}

}  // namespace
