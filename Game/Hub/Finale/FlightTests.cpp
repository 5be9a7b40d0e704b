// The flight and its credit balloons: the rank and clear time of the roll, the progress marker's share by the
// iron levels, the attacks on a balloon by a complete, an incomplete and an unrecruited team (pop, escape,
// release after 4 s), a blow's white copies of the balloon's pictures at their own size, a team the content lacks,
// and a whole flight of thirteen credits to the end card.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/VeryEnder.h"
#include "Game/Hub/Finale/CreditBaloon.h"
#include "Game/Hub/Finale/FlightRunner.h"
#include "Game/Hub/Screens/TestSupport/ScreenTestParts.h"
#include "Game/Run/Locator.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <cmath>
#include <limits>
#include <string>

namespace FlightTestsFile {

using Game::CreditBaloon;
using Game::FlightRunner;
using Game::TeamAttacker;
using GameDataTest::S;
using VexilEngine::GameObject;
using Engine = VexilEngine::Object;

namespace {

class FlightTest : public ScreenTest::ScreenEngineTest {
protected:
    // A sprite on the fixture's atlas, which pictures are set on by name.
    SpriteToolkit::sk2dSprite* AtlasSprite(const char* name, GameObject* parent)
    {
        GameObject* object = MakeSpriteObject(name);
        object->get_transform()->set_parent(parent->get_transform());
        return object->GetComponent<SpriteToolkit::sk2dSprite>();
    }
    void Recruit(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            m_Player->data->recruitedMobs->set_Item(S(name), true);
    }
    // Every monster of the thirteen teams: the 39 the end card counts.
    void RecruitEveryTeam()
    {
        m_Player->data->recruitedMobs->Clear();
        for (Game::MobTeamTemplate* team : *m_Repository->GetAllMobTeams())
            for (Transil::String* name : *team->GetMobNames())
                m_Player->data->recruitedMobs->set_Item(name, true);
    }
    // The balloon as its prefab holds it, inactive under an inactive holder.
    CreditBaloon* BalloonPrefab()
    {
        GameObject* holder = MakeObject("Prefabs");
        holder->SetActive(false);
        GameObject* object = Part("Baloon", holder);
        auto* balloon = object->AddComponent<CreditBaloon>();
        balloon->HeaderText = Text("Header", object);
        balloon->FirstLine = Text("First", object);
        balloon->SecondLine = Text("Second", object);
        balloon->ThirdLine = Text("Third", object);
        balloon->SingleLine = Text("Single", object);
        balloon->MainSprite = Sprite("Main", object);
        balloon->PayloadSprite = AtlasSprite("Payload", object);
        return balloon;
    }
    CreditBaloon* Launch()
    {
        auto* balloon = Engine::Instantiate<CreditBaloon>(BalloonPrefab());
        balloon->get_gameObject()->SetActive(true);
        balloon->Go(S("Header"), S(""), S("Second"), S(""), S("AirshipPayload_Empty"));
        return balloon;
    }
    TeamAttacker* Attacker()
    {
        GameObject* object = MakeObject("Attacker");
        auto* attacker = object->AddComponent<TeamAttacker>();
        attacker->MobSprites = Transil::Array<SpriteToolkit::sk2dSprite*>::New(4);
        for (int i = 0; i < 4; ++i)
            (*attacker->MobSprites)[i] = AtlasSprite("Mob", object);
        attacker->TauntText = Text("Taunt", object);
        attacker->TextBack = Sprite("TauntBack", object);
        return attacker;
    }
    // A flight that does not run its own sequence: the balloons and the attacker report to it.
    FlightRunner* IdleFlight()
    {
        GameObject* object = MakeObject("Flight");
        auto* flight = object->AddComponent<FlightRunner>();
        flight->set_enabled(false);
        return flight;
    }
    int ActiveSlots(TeamAttacker* attacker)
    {
        int active = 0;
        for (int i = 0; i < 4; ++i)
            active += (*attacker->MobSprites)[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
        return active;
    }
};

TEST_F(FlightTest, TheRankAndTheClearTimeComeFromWholeSeconds)
{
    struct Case {
        float seconds;
        const char* rank;
        const char* time;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case kCases[] = {
        {3600.0f, "????", "01:00:00"},   {3600.9f, "????", "01:00:00"},    {3601.0f, "??????", "01:00:01"},
        {7200.0f, "??????", "02:00:00"}, {7201.0f, "Hero", "02:00:01"},    {3723.0f, "??????", "01:02:03"},
        {36001.0f, "Scout", "10:00:01"}, {72001.0f, "Rookie", "20:00:01"}, {90061.0f, "Rookie", "1.01:01:01"},
        {0.0f, "????", "00:00:00"},      {-5.0f, "????", "00:00:00"},      {nan, "????", "00:00:00"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(FlightRunner::GetRank(c.seconds)->ToUtf8(), c.rank);
        EXPECT_EQ(FlightRunner::ClearTimeText(c.seconds)->ToUtf8(), c.time);
    }
}

TEST_F(FlightTest, TheMarkerReachesTheEndOnlyWithIronLevelFour)
{
    struct Case {
        std::vector<int> iron;
        float boatProgress;
        float share;  // of the way, with the time and every balloon counted
    };
    const Case kCases[] = {{{}, 0.0f, 0.7f}, {{3}, 0.4f, 0.82f}, {{4}, 1.0f, 1.0f}, {{3, 4}, 1.4f, 1.0f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.boatProgress);
        m_Player->data->RedeemedIronLevels->Clear();
        for (int level : c.iron)
            m_Player->data->RedeemedIronLevels->set_Item(level, true);
        auto* flight = MakeObject("Flight")->AddComponent<FlightRunner>();
        flight->HeaderSprite = Sprite("Marker");
        Frame();
        EXPECT_FLOAT_EQ(flight->BoatProgress, c.boatProgress);
        flight->FlightProgress = 1.0f;
        flight->BoffProgress = 13 * 0.07692308f;
        flight->SetForProgress();
        EXPECT_NEAR(flight->HeaderSprite->get_transform()->get_localPosition().y, 2.275f + (-2.3f - 2.275f) * c.share,
                    1e-4f);
        Engine::DestroyImmediate(flight->get_gameObject());
    }
}

TEST_F(FlightTest, ABalloonShowsItsCreditCrossesTheScreenAndPopsOnce)
{
    FlightRunner* flight = IdleFlight();
    Frame();
    struct Case {
        bool portrait;
        float fromX, toX, y;
    };
    const Case kCases[] = {{false, 20.0f, -20.0f, 1001.8f}, {true, 10.0f, -10.0f, 1003.0f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.portrait);
        Game::Locator::SetPortraitForTests(c.portrait);
        auto* single = Engine::Instantiate<CreditBaloon>(BalloonPrefab());
        single->get_gameObject()->SetActive(true);
        single->GoSingleLine(S("A\nB\nGame"), S("AirshipPayload_Tovik"));
        EXPECT_FALSE(single->HeaderText->get_gameObject()->get_activeSelf());
        EXPECT_FALSE(single->ThirdLine->get_gameObject()->get_activeSelf());
        EXPECT_EQ(Of(single->SingleLine), "A\nB\nGame");
        EXPECT_EQ(single->StartPos.x, c.fromX);
        EXPECT_EQ(single->endPos.x, c.toX);
        EXPECT_EQ(single->StartPos.y, c.y);
        EXPECT_GE(single->PerlinSeed, 100.0f);
        EXPECT_LE(single->PerlinSeed, 1000.0f);
        CreditBaloon* lined = Launch();
        EXPECT_FALSE(lined->SingleLine->get_gameObject()->get_activeSelf());
        EXPECT_EQ(Of(lined->HeaderText), "Header");
        EXPECT_EQ(Of(lined->SecondLine), "Second");
        Frames(100);  // halfway along the straight path, give or take the bob
        EXPECT_NEAR(lined->get_transform()->get_position().x, (c.fromX + c.toX) / 2.0f, 0.3f + 0.02f * c.fromX);
        // A second killing blow on a popping balloon counts nothing more.
        flight->BoffProgress = 0.0f;
        lined->Hit(true);
        lined->Hit(true);
        EXPECT_FLOAT_EQ(flight->BoffProgress, 0.07692308f);
        Engine::DestroyImmediate(single->get_gameObject());
    }
}

TEST_F(FlightTest, ABlowLaysAWhiteCopyOfEachSpriteAtItsOwnSizeForAMoment)
{
    IdleFlight();
    // The registry's overlay as its prefab holds it: a sprite at the toolkit's scale of 1.
    auto* prefabs = MakeObject("Prefabs")->AddComponent<Game::PrefabManager>();
    GameObject* held = MakeObject("Held");
    held->SetActive(false);
    prefabs->OverworldNoColliderSimpleSprite = AtlasSprite("Overlay", held);
    Game::PrefabManager::instance = prefabs;
    Frame();
    CreditBaloon* balloon = Launch();
    balloon->MainSprite = AtlasSprite("Main", balloon->get_gameObject());
    // The balloon's pictures drawn at a hundredth or so of their texels, as the prefab lays them out.
    balloon->MainSprite->set_scale({0.008f, 0.008f, 1.0f});
    balloon->PayloadSprite->set_scale({0.01f, -0.01f, 1.0f});
    balloon->Hit(false);
    for (SpriteToolkit::sk2dSprite* covered : {balloon->MainSprite, balloon->PayloadSprite}) {
        VexilEngine::Transform* at = covered->get_transform();
        ASSERT_EQ(at->get_childCount(), 1);
        auto* flash = at->GetChild(0)->GetComponent<SpriteToolkit::sk2dSprite>();
        ASSERT_TRUE(Engine::op_Implicit(flash));
        EXPECT_EQ(flash->get_scale().x, covered->get_scale().x);
        EXPECT_EQ(flash->get_scale().y, covered->get_scale().y);
        EXPECT_EQ(flash->get_spriteId(), covered->get_spriteId());
        EXPECT_EQ(at->GetChild(0)->get_localPosition().z, -0.1f);
        EXPECT_EQ(at->GetChild(0)->get_localScale().x, 1.0f);
    }
    Frames(2);  // a frame, then a hundredth of a second
    EXPECT_EQ(balloon->MainSprite->get_transform()->get_childCount(), 0);
    EXPECT_EQ(balloon->PayloadSprite->get_transform()->get_childCount(), 0);
    EXPECT_NEAR(balloon->hitPosition, 0.1f, 1e-6f);
}

TEST_F(FlightTest, ACompleteTeamPopsItsBalloonWithItsLastMonster)
{
    FlightRunner* flight = IdleFlight();
    Recruit({"Imp", "Bat", "Scarab"});  // Little Dudes, all three
    TeamAttacker* attacker = Attacker();
    Frame();
    CreditBaloon* balloon = Launch();
    attacker->GoAgainst(m_Repository->GetMobTeamByName(S("Little Dudes")), S("Little Dudes... Attack!"), balloon);
    Frame();
    EXPECT_EQ(ActiveSlots(attacker), 3);
    EXPECT_EQ(Of(attacker->TauntText), "Little Dudes... Attack!");
    // Three cells over [-2.57, 2.57].
    EXPECT_NEAR((*attacker->MobSprites)[0]->get_transform()->get_localPosition().x, -1.7133f, 1e-3f);
    EXPECT_NEAR((*attacker->MobSprites)[2]->get_transform()->get_localPosition().x, 1.7133f, 1e-3f);
    // The fades 0.1 s apart, 0.5 s, the taunt's 0.3 s, 2 s and its 0.2 s fade: the monsters fly from 3.3 s, one
    // each 0.2 s, each for 0.2 s. The first two only bump the balloon; the third pops it.
    int frames = 1;
    while (!balloon->AssumeDirectControl && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_GE(frames * 0.05, 3.85);
    EXPECT_LE(frames * 0.05, 4.5);
    EXPECT_NEAR(balloon->hitPosition, 0.2f, 1e-5f);
    EXPECT_TRUE(flight->readyForNext);
    EXPECT_FLOAT_EQ(flight->BoffProgress, 0.07692308f);
    Frame();
    EXPECT_NEAR(balloon->hitPosition, 0.3f, 1e-5f);  // the killing blow flashes and bumps it too
    Frames(30);
    EXPECT_TRUE(Engine::op_Implicit(balloon));  // the pop plays
    Frames(12);
    EXPECT_FALSE(Engine::op_Implicit(balloon));  // gone 2 s after the pop
    EXPECT_FLOAT_EQ(flight->BoffProgress, 0.07692308f);
}

TEST_F(FlightTest, AnIncompleteTeamOnlyBumpsItsBalloonWhichEscapesAtTheEndOfItsPath)
{
    FlightRunner* flight = IdleFlight();
    Recruit({"Witch"});  // of Team Mana's two
    TeamAttacker* attacker = Attacker();
    Frame();
    CreditBaloon* balloon = Launch();
    attacker->GoAgainst(m_Repository->GetMobTeamByName(S("Team Mana")), S("Let's bring the magic, Team Mana"), balloon);
    Frame();
    EXPECT_EQ(ActiveSlots(attacker), 1);
    EXPECT_NEAR((*attacker->MobSprites)[0]->get_transform()->get_localPosition().x, -1.285f, 1e-4f);
    Frames(100);  // 5 s: the witch has struck
    EXPECT_TRUE(Engine::op_Implicit(balloon));
    EXPECT_FALSE(balloon->AssumeDirectControl);
    EXPECT_NEAR(balloon->hitPosition, 0.1f, 1e-5f);
    // It drifts 0.1 higher for the rest of its path, from 20 to -20 across the landscape screen.
    EXPECT_GT(balloon->get_transform()->get_position().y, 1001.8f + 0.1f - 1e-4f);
    EXPECT_FALSE(flight->readyForNext);
    Frames(105);  // past its 10 s
    EXPECT_FALSE(Engine::op_Implicit(balloon));
    EXPECT_TRUE(flight->readyForNext);
    EXPECT_EQ(flight->BoffProgress, 0.0f);
}

TEST_F(FlightTest, ATeamWithNoRecruitShowsNobodyAndReleasesTheNextCreditAfterFourSeconds)
{
    FlightRunner* flight = IdleFlight();
    TeamAttacker* attacker = Attacker();
    Frame();
    struct Case {
        const char* team;
        bool logged;
    };
    const Case kCases[] = {{"The Titans", false}, {nullptr, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.team == nullptr ? "none" : c.team);
        flight->readyForNext = false;
        CreditBaloon* balloon = Launch();
        ConsoleCapture log;
        attacker->GoAgainst(c.team == nullptr ? nullptr : m_Repository->GetMobTeamByName(S(c.team)), S("Taunt"),
                            balloon);
        Frame();
        EXPECT_EQ(ActiveSlots(attacker), 0);
        EXPECT_EQ(log.Text().find("No monster team of the content") != std::string::npos, c.logged) << log.Text();
        Frames(78);
        EXPECT_FALSE(flight->readyForNext);
        Frames(3);  // 4 s
        EXPECT_TRUE(flight->readyForNext);
        EXPECT_TRUE(Engine::op_Implicit(balloon));  // still drifting: its escape reports again later
        flight->readyForNext = false;
        Frames(125);
        EXPECT_FALSE(Engine::op_Implicit(balloon));
        EXPECT_TRUE(flight->readyForNext);
    }
}

TEST_F(FlightTest, AWholeFlightRollsThirteenCreditsAndEndsOnTheEndCard)
{
    RecruitEveryTeam();
    m_Player->data->SceneTimes->set_Item(1, 3599.0f);  // a clear time of 3600 s
    m_Player->data->TotalTilesSmashed = 4321;
    GameObject* holder = MakeObject("Flight");
    holder->SetActive(false);
    auto* flight = holder->AddComponent<FlightRunner>();
    flight->BaloonPrefab = BalloonPrefab();
    flight->TheAttacker = Attacker();
    flight->TheAttacker->get_transform()->set_parent(holder->get_transform());
    flight->BarBack = Sprite("BarBack", holder);
    flight->HeaderSprite = Sprite("Marker", holder);
    flight->warningback = Sprite("WarningBack", holder);
    flight->WarningText = Text("Warning", holder);
    GameObject* card = Part("VeryEnder", holder);
    card->SetActive(false);
    auto* ender = card->AddComponent<Game::VeryEnder>();
    ender->CongratsLine = Text("Congrats", card);
    ender->TitleLine = Text("Title", card);
    ender->EndingLine = Text("Ending", card);
    ender->TovikLine = Text("Tovik", card);
    ender->RewindButton = Button("Rewind", card);
    flight->VeryEnder = ender;
    ConsoleCapture log;
    holder->SetActive(true);
    Frames(20);  // 1 s: the boat taken under the flight, mirrored and shrunk
    auto* ark = Engine::FindObjectOfType<Game::Ark>();
    EXPECT_EQ(ark->get_transform()->get_parent(), holder->get_transform());
    EXPECT_FLOAT_EQ(ark->get_transform()->get_localScale().x, -0.25f);
    EXPECT_TRUE(m_InputManager->ForceNoInput);
    EXPECT_FLOAT_EQ(m_Rig->get_transform()->get_position().y, 1000.0f);
    // 9.3 s of rise and alarm, 1 s, thirteen credits of about 5.5 to 6.1 s each, 2 s and the 7 s fly-away.
    int frames = 20;
    while (!ender->get_gameObject()->get_activeSelf() && frames < 3000) {
        Frame();
        ++frames;
    }
    EXPECT_GT(frames * 0.05, 94.0);
    EXPECT_LT(frames * 0.05, 110.0);
    EXPECT_EQ(Of(ender->EndingLine), "You recruited every monster");
    EXPECT_NEAR(flight->BoffProgress, 1.0f, 1e-5f);
    // Without iron levels the marker stops at 0.7 of the way.
    EXPECT_NEAR(flight->HeaderSprite->get_transform()->get_localPosition().y, 2.275f - 4.575f * 0.7f, 1e-4f);
    const std::string text = log.Text();
    std::vector<std::string> expected = {"Credit balloon 1, A Maren Oakhollow Game",
                                         "Credit balloon 3, Time To Flight: 01:00:00",
                                         "Credit balloon 6, Tiles Smashed: 4321", "Credit balloon 11, Your Rank: ????",
                                         "Credit balloon 13, Special Thanks"};
    size_t from = 0;
    for (const std::string& line : expected) {
        const size_t at = text.find(line, from);
        ASSERT_NE(at, std::string::npos) << line << "\n" << text;
        from = at;
    }
    EXPECT_EQ(text.find("KeyNotFoundException"), std::string::npos) << text;
    EXPECT_EQ(ScreenTest::ScreenEngineTest::TakeWrites(), 0);  // the flight writes nothing
}

}  // namespace

}  // namespace FlightTestsFile
