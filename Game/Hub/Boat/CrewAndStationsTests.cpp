// The boat's graph, walk and stations: routes of fewest links with their ties and failures, the walk per axis,
// a route changed while walking, the blink, and the stations' screens opened one at a time.
#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/BoatShopkeeper.h"
#include "Game/Hub/Boat/NavPoint.h"
#include "Game/Hub/Boat/TrialActioner.h"
#include "Game/Hub/Boat/TrialCharacter.h"
#include "Game/Hub/HubPrefabs.h"
#include "Game/Hub/Screens/Beastiary.h"
#include "Game/Hub/Screens/HattanGui.h"
#include "Game/Hub/Screens/TileUpgradeShop.h"
#include "Game/Hub/StationScreens.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Locator.h"

#include "Packages/SpriteToolkit/ToolkitCamera.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using Game::AnimationToPoint;
using Game::NavPoint;
using Game::Pathfinder;
using Game::TrialCharacter;
using GameDataTest::S;
using VexilEngine::GameObject;
using VexilEngine::Vector3;

namespace {

class CrewTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        ResetCrewStatics();
        SpriteToolkit::sk2dCamera::ResetStatics();
        m_Rig = MakeObject("CameraParent");
        GameObject* cameraObject = MakeObject("Main Camera");
        cameraObject->get_transform()->set_parent(m_Rig->get_transform());
        cameraObject->get_transform()->set_localPosition({0, 0, -500});
        cameraObject->AddComponent<VexilEngine::Camera>();
        cameraObject->set_tag(S("MainCamera"));
        m_Camera = cameraObject;
        auto* toolkitCamera = cameraObject->AddComponent<SpriteToolkit::sk2dCamera>();
        toolkitCamera->version = SpriteToolkit::sk2dCamera::CURRENT_VERSION;
        toolkitCamera->cameraSettings = Transil::New<SpriteToolkit::sk2dCameraSettings>();
        toolkitCamera->UpdateCameraMatrix();
        MakeObject("Ark")->AddComponent<Game::Ark>();
        m_Input = MakeObject("Input")->AddComponent<Game::MainInputManager>();
        m_Input->inOverworld = true;
        m_Input->CameraParent = m_Rig;
        m_Input->minPanBounds = {-1000, -1000, 0};
        m_Input->maxPanBounds = {1000, 1000, 0};
        m_Player = MakePlayer();
        m_Actioner = MakeObject("Actioner")->AddComponent<Game::TrialActioner>();
        Frame();  // the scene's first frame: the frames after it are as long as asked
    }
    void TearDown() override
    {
        ResetCrewStatics();
        SpriteToolkit::sk2dCamera::ResetStatics();
        ProfileEngineTest::TearDown();
    }
    static void ResetCrewStatics()
    {
        Game::MainInputManager::instance = nullptr;
        Game::Ark::instance = nullptr;
        TrialCharacter::instance = nullptr;
        Game::PrefabManager::instance = nullptr;
        Game::TrialActioner::LiveGui = nullptr;
        Game::Locator::SetPortraitForTests(false);
    }
    NavPoint* Point(const char* tag, float x, float y)
    {
        GameObject* object = MakeObject(tag);
        object->get_transform()->set_position({x, y, 0});
        auto* point = object->AddComponent<NavPoint>();
        point->Tag = S(tag);
        point->connectedPoints = Transil::Array<NavPoint*>::New(0);
        point->animations = Transil::Array<AnimationToPoint>::New(0);
        return point;
    }
    // A one-way link, appended to the point's links.
    static void Link(NavPoint* from, NavPoint* to, AnimationToPoint animation = AnimationToPoint::Walk)
    {
        const int32_t n = from->connectedPoints->Length();
        auto* points = Transil::Array<NavPoint*>::New(n + 1);
        auto* animations = Transil::Array<AnimationToPoint>::New(n + 1);
        for (int32_t i = 0; i < n; ++i) {
            (*points)[i] = (*from->connectedPoints)[i];
            (*animations)[i] = (*from->animations)[i];
        }
        (*points)[n] = to;
        (*animations)[n] = animation;
        from->connectedPoints = points;
        from->animations = animations;
    }
    static void Both(NavPoint* a, NavPoint* b)
    {
        Link(a, b);
        Link(b, a);
    }
    static std::vector<std::string> Route(Transil::List<NavPoint*>* route)
    {
        std::vector<std::string> tags;
        for (NavPoint* point : *route)
            tags.push_back(point->Tag->ToUtf8());
        return tags;
    }
    static std::string Failure(NavPoint* from, NavPoint* to)
    {
        try {
            Pathfinder::FindPath(from, to);
        } catch (const Transil::ScriptException& e) {
            return e.Get()->get_Message()->ToUtf8();
        }
        return "found";
    }
    TrialCharacter* Crew(NavPoint* at, float speed = 1.0f)
    {
        GameObject* object = MakeObject("Trial");
        object->get_transform()->set_position(at->get_transform()->get_position());
        auto* crew = object->AddComponent<TrialCharacter>();
        crew->inBed = false;
        crew->moveSpeed = speed;
        crew->currentNavPoint = at;
        crew->currentTarget = at;
        return crew;
    }
    // A prefab registry and the hub's record beside it, whose screens are prefabs under an inactive holder.
    Game::HubPrefabs* Registry()
    {
        GameObject* holder = MakeObject("Prefabs");
        holder->SetActive(false);
        auto prefab = [&](const char* name) {
            GameObject* object = MakeObject(name);
            object->get_transform()->set_parent(holder->get_transform());
            return object;
        };
        GameObject* records = MakeObject("Registry");
        records->AddComponent<Game::PrefabManager>();
        auto* registry = records->AddComponent<Game::HubPrefabs>();
        registry->TileUpgradeShop = prefab("Shop")->AddComponent<Game::TileUpgradeShop>();
        registry->HattanGui = prefab("Bank")->AddComponent<Game::HattanGui>();
        registry->BeastiaryGui = prefab("Bestiary")->AddComponent<Game::BeastiaryGui>();
        return registry;
    }
    Vector3 At(TrialCharacter* crew) { return crew->get_transform()->get_position(); }

    GameObject* m_Rig = nullptr;
    GameObject* m_Camera = nullptr;
    Game::MainInputManager* m_Input = nullptr;
    Game::ThePlayer* m_Player = nullptr;
    Game::TrialActioner* m_Actioner = nullptr;
};

TEST_F(CrewTest, RoutesTakeTheFewestLinksAndTheFirstOfEqualOnes)
{
    NavPoint* a = Point("A", 0, 0);
    NavPoint* b = Point("B", 1, 1);
    NavPoint* c = Point("C", 1, -1);
    NavPoint* d = Point("D", 2, 0);
    NavPoint* far = Point("Far", 0, 0.5f);
    // Two routes of two links to D with equal estimates: the one entered first (through B) wins.
    Both(a, b);
    Both(a, c);
    Link(b, d);
    Link(c, d);
    EXPECT_EQ(Route(Pathfinder::FindPath(a, d)), (std::vector<std::string>{"B", "D"}));
    // A shortcut of one link beats a route nearer the target; the route includes neither start nor more.
    Link(a, far);
    Link(far, d);
    EXPECT_EQ(Route(Pathfinder::FindPath(a, far)), std::vector<std::string>{"Far"});
    Link(a, d);
    EXPECT_EQ(Route(Pathfinder::FindPath(a, d)), std::vector<std::string>{"D"});
    EXPECT_TRUE(Route(Pathfinder::FindPath(a, a)).empty());
    EXPECT_EQ(Route(Pathfinder::FindPath(d, d)), std::vector<std::string>{});

    // D has no way back; a lone point has no way anywhere.
    EXPECT_EQ(Failure(d, a), "What you talking about fool");
    // A two-way pair never empties its open list: the search gives up.
    NavPoint* x = Point("X", 5, 5);
    NavPoint* y = Point("Y", 6, 5);
    NavPoint* island = Point("Island", 9, 9);
    Both(x, y);
    EXPECT_EQ(Failure(x, island), "whut");

    EXPECT_EQ(a->GetAnimationTo(b), AnimationToPoint::Walk);
    EXPECT_EQ(GameTest::ParamOfRaise([&] { d->GetAnimationTo(a); }), "target");
}

TEST_F(CrewTest, TheWalkMovesEachAxisAtFullSpeedAndTheStationOpensOnArrival)
{
    Registry();
    NavPoint* start = Point("Start", 0, 0);
    NavPoint* smithy = Point("Smithy", 1, 0.5f);
    Link(start, smithy, AnimationToPoint::Climb);
    TrialCharacter* crew = Crew(start);
    ConsoleCapture log;
    crew->MoveToNode(smithy);
    EXPECT_EQ(Route(crew->NodeRoute), std::vector<std::string>{"Smithy"});
    EXPECT_NE(log.Text().find("Route: Start > Smithy"), std::string::npos) << log.Text();
    Frames(10, 0.05);
    EXPECT_NEAR(At(crew).x, 0.5f, 1e-4f);
    EXPECT_NEAR(At(crew).y, 0.5f, 1e-4f);
    EXPECT_EQ(VexilEngine::Object::FindObjectOfType<Game::TileUpgradeShop>(), nullptr);
    Frames(11, 0.05);
    EXPECT_NEAR(At(crew).x, 1.0f, 1e-4f);
    EXPECT_EQ(crew->currentNavPoint, smithy);
    EXPECT_TRUE(crew->NodeRoute->get_Count() == 0);
    // Arrived: the smithy's shop (kind Sword) on the camera, input blocked for three frames.
    auto* shop = Transil::Cast<Game::TileUpgradeShop>(m_Actioner->LiveGui);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->ShopType, Game::TileType::Sword);
    EXPECT_EQ(shop->get_transform()->get_parent(), m_Camera->get_transform());
    const Vector3 local = shop->get_transform()->get_localPosition();
    EXPECT_EQ((std::vector<float>{local.x, local.y, local.z}), (std::vector<float>{0, 0, 480}));
}

TEST_F(CrewTest, OneStationScreenAtATimeAndOnlyForTheStationTags)
{
    Registry();
    struct Case {
        const char* tag;
        bool opens;
    };
    const Case cases[] = {{"Start", false}, {"", false}, {"Bestiary", false}, {"Beastiary", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        m_Actioner->LiveGui = nullptr;
        NavPoint* point = Point(c.tag, 3, 4);
        m_Actioner->Action(point);
        EXPECT_TRUE(m_Input->ForceNoInput);
        EXPECT_EQ(VexilEngine::Object::op_Implicit(m_Actioner->LiveGui), c.opens);
        Frames(3);
        EXPECT_FALSE(m_Input->ForceNoInput);
        Frames(2);
        // The camera came 0.15 above the point, at the landscape zoom.
        EXPECT_NEAR(m_Rig->get_transform()->get_position().y, 4.15f, 1e-3f);
        EXPECT_TRUE(m_Input->DisablePan);
    }
    // A second station while a screen is open: the camera moves, nothing else opens.
    Game::ClosableGui* open = m_Actioner->LiveGui;
    m_Actioner->Action(Point("Bank", -2, 1));
    Frames(5);
    EXPECT_EQ(m_Actioner->LiveGui, open);
    EXPECT_EQ(VexilEngine::Object::FindObjectOfType<Game::HattanGui>(), nullptr);
    EXPECT_NEAR(m_Rig->get_transform()->get_position().x, -2.0f, 1e-3f);
    // Closed (destroyed): the next station opens.
    open->Close();
    Frames(3);
    EXPECT_FALSE(m_Input->DisablePan);
    m_Actioner->Action(Point("Bank", -2, 1));
    EXPECT_NE(VexilEngine::Object::FindObjectOfType<Game::HattanGui>(), nullptr);
}

TEST_F(CrewTest, AClosedStationSendsTheCameraBackToTheBoatsView)
{
    Registry();
    Game::Ark* ark = Game::Ark::Get();
    ASSERT_NE(ark, nullptr);
    ark->IdealCameraPosition = {0.25f, 1.2f, -500};
    ark->IdealCameraPosLandscapeMod = {0.5f, -0.4f, 0};
    ark->HomeCameraScale = 1.3f;
    ark->LandscapeHomeCameraScale = 1.1f;
    struct Case {
        bool portrait;
        const char* station;
        Vector3 view;
        float zoom;
    };
    // Stations low on the hull and far along it: the camera stood on each, below and beside the boat's view.
    const Case cases[] = {{false, "Bank", {0.75f, 0.8f, -500}, 1.1f},
                          {false, "Beastiary", {0.75f, 0.8f, -500}, 1.1f},
                          {true, "Bank", {0.25f, 1.2f, -500}, 1.3f},
                          {true, "Beastiary", {0.25f, 1.2f, -500}, 1.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.station) + (c.portrait ? " portrait" : " landscape"));
        Game::Locator::SetPortraitForTests(c.portrait);
        m_Actioner->Action(Point(c.station, -3, -0.6f));
        Frames(8, 0.05);
        Game::ClosableGui* screen = m_Actioner->LiveGui;
        ASSERT_TRUE(VexilEngine::Object::op_Implicit(screen));
        ASSERT_NEAR(m_Rig->get_transform()->get_position().y, -0.45f, 1e-3f);
        screen->Close();
        Frames(5, 0.05);
        const Vector3 at = m_Rig->get_transform()->get_position();
        EXPECT_NEAR(at.x, c.view.x, 1e-5f);
        EXPECT_NEAR(at.y, c.view.y, 1e-5f);
        EXPECT_NEAR(at.z, c.view.z, 1e-5f);
        EXPECT_EQ(m_Input->ZoomFactor, c.zoom);
        EXPECT_FALSE(m_Input->DisablePan);
        m_Actioner->LiveGui = nullptr;
    }
}

TEST_F(CrewTest, ATapOnTheStandingPointActsAtOnceAndTheBlinkDustTeleports)
{
    Registry();
    NavPoint* start = Point("Start", 0, 0);
    NavPoint* mid = Point("Mid", 1, 0);
    NavPoint* bank = Point("Bank", 2, 3);
    Both(start, mid);
    Both(mid, bank);
    TrialCharacter* crew = Crew(start);
    crew->MoveToNode(start);
    EXPECT_EQ(crew->NodeRoute->get_Count(), 0);
    EXPECT_TRUE(m_Input->ForceNoInput);  // the station's action ran
    Frames(3);

    m_Player->data->ownedArtifacts->set_Item(S(TrialCharacter::kBlinkDust), true);
    crew->MoveToNode(bank);
    EXPECT_EQ(crew->NodeRoute->get_Count(), 0);  // no walk
    Frames(2, 0.11);
    EXPECT_NE(At(crew).x, 2.0f);
    Frames(3, 0.11);
    EXPECT_EQ(crew->currentNavPoint, bank);
    EXPECT_FLOAT_EQ(At(crew).x, 2.0f);
    EXPECT_FLOAT_EQ(At(crew).y, 3.0f);
    EXPECT_NE(VexilEngine::Object::FindObjectOfType<Game::HattanGui>(), nullptr);
}

TEST_F(CrewTest, ANewTapWhileWalkingReroutesFromThePointBeingWalkedTo)
{
    NavPoint* a = Point("A", 0, 0);
    NavPoint* b = Point("B", 1, 0);
    NavPoint* c = Point("C", 2, 0);
    NavPoint* d = Point("D", -1, 0);
    Both(a, b);
    Both(b, c);
    Both(a, d);
    TrialCharacter* crew = Crew(a);
    crew->MoveToNode(c);
    Frames(4, 0.05);  // on the way to B
    EXPECT_EQ(crew->currentTarget, b);
    // From A the way to D leaves B out: the route starts at B.
    crew->MoveToNode(d);
    EXPECT_EQ(crew->currentNavPoint, b);
    EXPECT_EQ(Route(crew->NodeRoute), (std::vector<std::string>{"A", "D"}));
    // Still heading for B, whose new route to C leaves B out: counted as reached again.
    crew->MoveToNode(c);
    EXPECT_EQ(Route(crew->NodeRoute), std::vector<std::string>{"C"});
}

// The crew member starts in bed: lying, a sleep letter at once and one a second; the first wake-up jumps it onto
// the landing point in 0.5 s, a second ask while jumping does nothing.
TEST_F(CrewTest, TheCrewSleepsUntilWokenAndJumpsOutOfBedOnce)
{
    Game::HubPrefabs* registry = Registry();
    GameObject* holder = MakeObject("Letters");
    holder->SetActive(false);
    GameObject* letter = MakeObject("Zee");
    letter->get_transform()->set_parent(holder->get_transform());
    letter->AddComponent<Game::Zee>();
    registry->Zeefab = letter;
    NavPoint* land = Point("Land", 3.0f, 1.0f);
    Game::Ark::Get()->LandNavPoint = land;
    GameObject* object = MakeObject("Trial");
    auto* crew = object->AddComponent<TrialCharacter>();
    GameObject* look = MakeObject("Sprite");
    look->get_transform()->set_parent(object->get_transform());
    crew->charSprite = AddIconSprite(look);
    EXPECT_TRUE(crew->inBed);
    crew->InitToSleeping();
    EXPECT_LT(look->get_transform()->get_up().y, 0.1f);  // lying on his side
    auto letters = [] { return Transil::ArrayBase::LengthOf(VexilEngine::Object::FindObjectsOfType<Game::Zee>()); };
    Frame();
    EXPECT_EQ(letters(), 1);
    Frames(21, 0.05);
    EXPECT_EQ(letters(), 2);

    ConsoleCapture log;
    crew->WakeUp();
    crew->WakeUp();  // still jumping, docked below dungeon 3: ignored
    EXPECT_EQ(log.Count("Being asked to jump again..."), 1);
    EXPECT_TRUE(crew->inBed);
    // The jump's 0.5 s, and the frames its tweens take to start: each starts in the frame after it is made, the
    // second once its delay's wait has ended in a frame.
    Frames(13, 0.05);
    EXPECT_TRUE(log.Contains("Jump Complete!"));
    EXPECT_FALSE(crew->inBed);
    EXPECT_EQ(crew->currentNavPoint, land);
    const Vector3 at = object->get_transform()->get_localPosition();
    EXPECT_NEAR(at.x, 3.0f, 1e-4);
    EXPECT_NEAR(at.y, 1.0f, 1e-4);
    // Out of bed he stands: his up within 10 degrees of the world's.
    EXPECT_GT(look->get_transform()->get_up().y, std::cos(10.0f * 3.14159265f / 180.0f));
    Frames(60, 0.05);  // no letters once awake, the last ones gone
    EXPECT_EQ(letters(), 0);
    EXPECT_GT(look->get_transform()->get_up().y, std::cos(10.0f * 3.14159265f / 180.0f));
}

// A keeper wanders his own stretch of deck and never past it, though a stride (0.3 to 0.9) may be longer than the
// stretch (0.6 for each of the boat's keepers): a minute and a half of wandering for keepers on the deck's
// stretches, at either end and in the middle, each position inside its bounds.
TEST_F(CrewTest, AKeeperWandersWithinHisStretchOfDeck)
{
    const float stretches[][2] = {{-3.45f, -2.85f}, {-1.05f, -0.45f}, {1.35f, 1.95f}, {4.95f, 5.55f}, {-0.3f, 0.3f}};
    std::vector<Game::BoatShopkeeper*> keepers;
    int n = 0;
    for (const auto& stretch : stretches) {
        for (float from : {stretch[0], 0.5f * (stretch[0] + stretch[1]), stretch[1]}) {
            GameObject* object = MakeObject(("Keeper" + std::to_string(n++)).c_str());
            object->get_transform()->set_localPosition({from, 0.5f, 0});
            auto* keeper = object->AddComponent<Game::BoatShopkeeper>();
            keeper->minX = stretch[0];
            keeper->maxX = stretch[1];
            keepers.push_back(keeper);
        }
    }
    float moved = 0.0f;
    for (int frame = 0; frame < 1800; ++frame) {
        Frame(0.05);
        for (Game::BoatShopkeeper* keeper : keepers) {
            const Vector3 at = keeper->get_transform()->get_localPosition();
            if (at.x < keeper->minX - 1e-4f || at.x > keeper->maxX + 1e-4f) {
                ADD_FAILURE() << keeper->get_gameObject()->get_name()->ToUtf8() << " at x " << at.x << " left "
                              << keeper->minX << " to " << keeper->maxX << " at frame " << frame;
                return;
            }
            moved = std::max(moved, std::abs(at.x - 0.5f * (keeper->minX + keeper->maxX)));
        }
    }
    EXPECT_GT(moved, 0.25f);  // they walked
}

TEST_F(CrewTest, FromDungeonThreeWithoutTheRobberEveryAskJumpsAgain)
{
    Game::Ark::Get()->LandNavPoint = Point("Land", 3.0f, 1.0f);
    m_Player->SetCurrentlyDockedAt(3);
    auto* crew = MakeObject("Trial")->AddComponent<TrialCharacter>();
    ConsoleCapture log;
    crew->WakeUp();
    crew->WakeUp();
    EXPECT_EQ(log.Count("Being asked to jump again..."), 2);
}

// A sleep letter fades in over 1 s, holds to 1.5 s, fades out to its end at 2 s, and rises 0.15 a second.
TEST_F(CrewTest, ASleepLetterFadesInHoldsFadesOutAndRises)
{
    GameObject* object = MakeObject("Zee");
    auto* zee = object->AddComponent<Game::Zee>();
    Frame();  // started; its first update
    const float y0 = object->get_transform()->get_localPosition().y;
    Frames(9, 0.05);
    EXPECT_NEAR(zee->Alpha(), 0.5f, 0.06f);
    Frames(10, 0.05);
    EXPECT_NEAR(zee->Alpha(), 1.0f, 0.06f);
    Frames(8, 0.05);
    EXPECT_NEAR(zee->Alpha(), 1.0f, 0.06f);  // 1.35 s: held
    Frames(5, 0.05);
    EXPECT_NEAR(zee->Alpha(), 0.4f, 0.06f);  // 1.6 s
    EXPECT_GT(object->get_transform()->get_localPosition().y, y0 + 0.2f);
    Frames(10, 0.05);
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(zee));
}

}  // namespace
