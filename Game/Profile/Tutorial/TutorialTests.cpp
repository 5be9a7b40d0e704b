// The tutorial: the speakers' reveal (letters in real time, spaces and colour tags free, a touch's jump never
// ending inside a tag, the reading wait a held finger shortens only after a lift), their landscape places, the
// lesson base's start (the switch, the lone-lesson rule, the exchanged speakers), and the hub's lessons: 7 on the
// boat, 14 on the voyage, 1 and 10 over the dungeon select, each recorded when it should be; and the run's lessons
// against the run's pieces they drive (the controller's pause and restriction, the board's tiles, the end screen's
// return button, the traps).
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/FancyCounter.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Hub/Boat/TrialActioner.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/Screens/DungeonSelect.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/Tutorial/HubLessons.h"
#include "Game/Profile/Tutorial/TutorialLesson.h"
#include "Game/Profile/Tutorial/TutorialSayer.h"
#include "Game/Profile/TutorialSeams.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Effects/TrapFlyer.h"
#include "Game/Run/Effects/TwentyEndLevel.h"
#include "Game/Run/Lane/DungeonUpdater.h"
#include "Game/Run/Locator.h"
#include "Game/Run/RunLessons.h"

#include "Runtime/Objects/TagManager.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Physics/TestSupport/PhysicsTestModule.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Game;
using GameDataTest::S;
using Transil::String;
using VexilEngine::GameObject;
using SceneObject = VexilEngine::Object;
using VexilEngine::Vector3;

namespace {

// Runs a coroutine to its end and notes when it ended.
Transil::Enumerator RunAndMark(VexilEngine::TransilBehaviour* owner, Transil::IEnumerator* routine, bool* done)
{
    co_yield owner->StartCoroutine(routine);
    *done = true;
}

// A lesson of the run's kind: the standard opening, one line, the standard closing, noting when its closing's
// middle step ran.
struct ProbeLesson : TutorialLesson {
    TRANSIL_CLASS(ProbeLesson);
    TRANSIL_DECLARE_FIELD(bool, occluderOffAtMiddle);
    TRANSIL_DECLARE_FIELD(int32_t, pausedAtMiddle);

    void Start()
    {
        if (BeginLesson("CameraParent", false))
            StartCoroutine(String::New("DoTutorial"));
    }
    void Middle()
    {
        occluderOffAtMiddle = !TheBase->occluder->get_enabled();
        pausedAtMiddle = InteractionController::Get()->ActionPause ? 1 : 0;
    }
    Transil::Enumerator DoTutorial()
    {
        StandardOpening();
        co_yield Say(Zombie(), "Probe");
        co_yield StartCoroutine(StandardClosing(Transil::NewDelegate<Transil::Action<>, &ProbeLesson::Middle>(this)));
        Object::Destroy(get_gameObject());
    }
};
TRANSIL_DEFINE_CLASS(ProbeLesson, "", "TutorialProbeLesson", "TestScripts", TutorialLesson)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Middle);
    TRANSIL_METHOD(DoTutorial);
}

std::string Text(SdfText::SdfTextMesh* mesh)
{
    return mesh->get_text() == nullptr ? std::string() : mesh->get_text()->ToUtf8();
}

class TutorialTest : public ProfileTest::ProfileEngineTest {
protected:
    // The occluder and the screens' buttons carry 3D colliders, as in the content; the sparkles are particles.
    void AddModules(EngineTestScope::Modules& modules) const override
    {
        ProfileEngineTest::AddModules(modules);
        modules.push_back(Module::Physics);
        modules.push_back(ProfileTest::kParticlesModule);
    }
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        TutorialBase::IgnoreTutorials = false;
        Locator::SetPortraitForTests(true);
        MakeGestures();
        m_Tags->RegisterTag(TagManager::kFirstUserTag, "GuiCamera");
        m_Tags->RegisterTag(TagManager::kFirstUserTag + 1, "CameraParent");
        LoadedRepository();
        m_Player = ThePlayer::Get();
        m_Input = MakeObject("Input")->AddComponent<MainInputManager>();
        MainInputManager::instance = m_Input;
        m_Registry = MakeObject("Prefabs")->AddComponent<PrefabManager>();
        m_ProfileRegistry = m_Registry->get_gameObject()->AddComponent<ProfilePrefabs>();
        m_ProfileRegistry->TutorialPrefabs = Transil::List<TutorialBase*>::New();
        for (int32_t i = 0; i < TutorialBase::kLessonCount; ++i)
            m_ProfileRegistry->TutorialPrefabs->Add(nullptr);
        PrefabManager::instance = m_Registry;
        m_Holder = MakeObject("PrefabHolder");
        m_Holder->SetActive(false);
        m_Runner = MakeObject("Runner")->AddComponent<GameTest::Runner>();
    }
    void TearDown() override
    {
        TutorialBase::IgnoreTutorials = false;
        InteractionController::instance = nullptr;
        PrefabManager::instance = nullptr;
        MainInputManager::instance = nullptr;
        TrialActioner::LiveGui = nullptr;
        VexilEngine::Time::set_timeScale(1.0f);
        Locator::ResetForTests();
        Dungeon::ClearCache();
        ProfileEngineTest::TearDown();
    }

    GameObject* Child(GameObject* parent, const char* name)
    {
        GameObject* object = MakeObject(name);
        object->get_transform()->set_parent(parent->get_transform());
        return object;
    }
    // A speaker with its face, its text, hidden 10 below its live place (the origin).
    TutorialSayer* MakeSayer(GameObject* parent, const char* name, const char* face)
    {
        auto* sayer = Child(parent, name)->AddComponent<TutorialSayer>();
        sayer->characterSprite = AddIconSprite(Child(sayer->get_gameObject(), "Face"));
        sayer->characterSprite->SetSpriteByName(S(face));
        sayer->theMesh = Child(sayer->get_gameObject(), "Text")->AddComponent<SdfText::SdfTextMesh>();
        sayer->DormantPosition = {0, -10, 0};
        sayer->LivePosition = {0, 0, 0};
        return sayer;
    }
    // Lesson n's prefab as the content makes it (the object wired as ZombieSayer wears the skeleton's face, since
    // Init exchanges the two), registered under its number.
    template <class Lesson>
    Lesson* MakeLesson(int32_t number)
    {
        GameObject* root = Child(m_Holder, "Lesson");
        auto* base = root->AddComponent<TutorialBase>();
        base->ZombieSayer = MakeSayer(root, "Skeleton", "RoomMob_Skeleton");
        base->SkeletonSayer = MakeSayer(root, "Zombie", "RoomMob_Zombie");
        GameObject* occluder = Child(root, "Occluder");
        base->occluder = occluder->AddComponent<VexilEngine::BoxCollider>();
        base->occluder->set_enabled(false);
        base->FaderSprite = AddIconSprite(Child(root, "Dimmer"));
        auto* lesson = root->AddComponent<Lesson>();
        m_ProfileRegistry->TutorialPrefabs->set_Item(number - 1, base);
        return lesson;
    }
    static TutorialBase* LiveLesson()
    {
        Transil::Array<TutorialBase*>* all = SceneObject::FindObjectsOfType<TutorialBase>();
        return all->Length() > 0 ? all->Get(0) : nullptr;
    }
    int LessonsAlive() { return SceneObject::FindObjectsOfType<TutorialBase>()->Length(); }
    // The lesson as the profile stores it: absent, false or true.
    std::string Stored(int32_t lesson)
    {
        bool value = false;
        if (!m_Player->data->tutorialsViewed->TryGetValue(lesson, value))
            return "absent";
        return value ? "true" : "false";
    }
    // Frames of dt until the condition holds (at most limit seconds); the seconds it took.
    double Until(const std::function<bool()>& condition, double limit = 30.0, double dt = 0.01)
    {
        double t = 0;
        while (!condition() && t < limit) {
            Frame(dt);
            t += dt;
        }
        return t;
    }
    // The run's controller as the lessons see it, its own updates off: only its pause is read.
    InteractionController* StillController()
    {
        auto* run = MakeObject("Run")->AddComponent<InteractionController>();
        run->set_enabled(false);
        InteractionController::instance = run;
        return run;
    }
    // The speaker made alone (not in a lesson), booted.
    TutorialSayer* LoneSayer(const char* face)
    {
        TutorialSayer* sayer = MakeSayer(MakeObject("Holder"), "Sayer", face);
        Frame(0.01);
        return sayer;
    }

    ThePlayer* m_Player = nullptr;
    MainInputManager* m_Input = nullptr;
    PrefabManager* m_Registry = nullptr;
    ProfilePrefabs* m_ProfileRegistry = nullptr;
    GameObject* m_Holder = nullptr;
    GameTest::Runner* m_Runner = nullptr;
};

TEST_F(TutorialTest, AnOpenBraceIsALastLessThanAfterTheLastGreaterThan)
{
    struct Case {
        const char* text;
        bool open;
    };
    const Case kCases[] = {
        {"", false},         {"plain", false},     {"a<#44BB", true}, {"a<#44BBFF>b", false}, {"<#FFFFFF><#12", true},
        {"a > b < c", true}, {"a < b > c", false}, {">", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TutorialSayer::HaveOpenedButNotClosedBrace(S(c.text)), c.open);
    }
}

// Untouched, each letter stays at least 0.025 s of real time (three frames of 0.01 s); a space comes with the
// letter before it and a colour tag with the letter before it too; the read line then stays 1.4 to 2.0 s.
TEST_F(TutorialTest, TheRevealShowsLettersInRealTimeWithSpacesAndTagsFree)
{
    TutorialSayer* sayer = LoneSayer("RoomMob_Skeleton");
    VexilEngine::Time::set_timeScale(0.1f);
    const std::string line = "Go <#FF4444>red<#FFFFFF>!";
    bool done = false;
    m_Runner->StartCoroutine(RunAndMark(m_Runner, sayer->Say(S(line.c_str())), &done));
    EXPECT_TRUE(sayer->CurrentlyVisible);
    std::vector<std::pair<std::string, int>> shown;  // each text shown and its frames
    int framesAfterWhole = 0;
    while (!done && shown.size() < 400) {
        Frame(0.01);
        const std::string now = Text(sayer->theMesh);
        if (shown.empty() || shown.back().first != now)
            shown.push_back({now, 1});
        else
            ++shown.back().second;
        if (now == line)
            ++framesAfterWhole;
    }
    ASSERT_TRUE(done);
    const std::vector<std::string> expected = {
        "", "G", "Go <#FF4444>", "Go <#FF4444>r", "Go <#FF4444>re", "Go <#FF4444>red<#FFFFFF>", line};
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(shown[i].first, expected[i]);
        if (i > 0 && i + 1 < expected.size()) {
            EXPECT_EQ(shown[i].second, 3);
        }
    }
    // The entry: 0.8 s of real time whatever the time scale.
    EXPECT_GE(shown[0].second, 80);
    EXPECT_LE(shown[0].second, 82);
    // 25 characters: Lerp(1.4, 2.0, 25 / 30) = 1.9 s.
    EXPECT_NEAR(framesAfterWhole * 0.01, 1.9 + 0.03, 0.021);
    EXPECT_FLOAT_EQ(TutorialSayer::ReadingSeconds(0), 1.4f);
    EXPECT_FLOAT_EQ(TutorialSayer::ReadingSeconds(45), 2.0f);
    EXPECT_TRUE(sayer->CurrentlyVisible);
    EXPECT_EQ(sayer->get_transform()->get_localPosition().y, 0.0f);
}

// A new touch jumps 6 to 8 letters; a jump that would end inside a tag is stretched over it and the shown text never
// ends inside one; a line ending in an unclosed tag is shown to its end.
TEST_F(TutorialTest, ATouchJumpsAheadButNeverStopsInsideATag)
{
    struct Case {
        const char* line;
        const char* logged;
    };
    const Case kCases[] = {{"abcd<#44BBFF>Sword Tiles<#FFFFFF> are blue", "massaged it now to  "},
                           {"abcdef<#44BB", "too many chars, bugging out"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        TutorialSayer* sayer = LoneSayer("RoomMob_Zombie");
        bool done = false;
        m_Runner->StartCoroutine(RunAndMark(m_Runner, sayer->Say(S(c.line)), &done));
        ConsoleCapture console;
        Until([&] { return Text(sayer->theMesh) == "a"; });
        std::vector<std::string> shown;  // each text shown
        // Taps, one frame down and one up, until the line is whole.
        for (int i = 0; i < 400 && Text(sayer->theMesh) != c.line; ++i) {
            if (i % 2 == 0)
                Down(0, 500, 500);
            else
                Up(0);
            Frame(0.01);
            if (shown.empty() || shown.back() != Text(sayer->theMesh))
                shown.push_back(Text(sayer->theMesh));
        }
        if (FingersDown() > 0)
            Up(0);
        ASSERT_EQ(Text(sayer->theMesh), c.line);
        shown.pop_back();  // the whole line, which may end in an unclosed tag
        for (const std::string& text : shown) {
            EXPECT_FALSE(TutorialSayer::HaveOpenedButNotClosedBrace(S(text.c_str()))) << text;
        }
        // Several letters at a time: untouched, the first line would show 30 texts.
        EXPECT_LT(shown.size(), 10u);
        EXPECT_TRUE(console.Contains("We have an issue with "));
        EXPECT_TRUE(console.Contains(c.logged));
        Until([&] { return done; });
        EXPECT_TRUE(done);
    }
}

// The reading wait: a finger held since before the line was whole does not shorten it; a press after the line is
// whole counts 0.3 s a frame.
TEST_F(TutorialTest, AHeldFingerShortensTheReadingOnlyAfterALift)
{
    enum class Touch { None, HeldThrough, PressedAfter };
    auto readingSeconds = [&](Touch touch) {
        TutorialSayer* sayer = LoneSayer("RoomMob_Skeleton");
        bool done = false;
        m_Runner->StartCoroutine(RunAndMark(m_Runner, sayer->Say(S("Hi")), &done));
        if (touch == Touch::HeldThrough) {
            Until([&] { return Text(sayer->theMesh) == "H"; });
            Down(0, 500, 500);  // a new touch jumps to the end of the line
        }
        Until([&] { return Text(sayer->theMesh) == "Hi"; });
        if (touch == Touch::PressedAfter) {
            Frames(5, 0.01);  // the last letter's wait is over: the reading has begun, the finger up
            Down(0, 500, 500);
        }
        const double seconds = Until([&] { return done; });
        if (FingersDown() > 0)
            Up(0);
        Frame(0.01);
        return seconds;
    };
    const double untouched = readingSeconds(Touch::None);
    // Lerp(1.4, 2.0, 2 / 30) = 1.44 s after the last letter's wait of 0.03 s.
    EXPECT_NEAR(untouched, 1.47, 0.015);
    // The touch jumped to the line's end, and the finger held on counts for nothing.
    EXPECT_NEAR(readingSeconds(Touch::HeldThrough), 1.44, 0.015);
    EXPECT_LT(readingSeconds(Touch::PressedAfter), 0.1);
}

TEST_F(TutorialTest, ASayOnASpeakerStillOnScreenWarnsAndSlidesOutFirst)
{
    TutorialSayer* sayer = LoneSayer("RoomMob_Skeleton");
    bool first = false;
    m_Runner->StartCoroutine(RunAndMark(m_Runner, sayer->Say(S("One")), &first));
    Until([&] { return first; });
    ASSERT_TRUE(sayer->CurrentlyVisible);
    ConsoleCapture console;
    bool second = false;
    m_Runner->StartCoroutine(RunAndMark(m_Runner, sayer->Say(S("Two")), &second));
    EXPECT_TRUE(console.Contains("Somebody forgot to tween out the tutorial sayer"));
    Frames(20, 0.01);
    EXPECT_LT(sayer->get_transform()->get_localPosition().y, -5.0f);  // on its way out
    Until([&] { return second; });
    EXPECT_EQ(Text(sayer->theMesh), "Two");
    EXPECT_EQ(sayer->get_transform()->get_localPosition().y, 0.0f);
    EXPECT_TRUE(sayer->CurrentlyVisible);
    bool out = false;
    m_Runner->StartCoroutine(RunAndMark(m_Runner, sayer->TweenOutSayer(), &out));
    Until([&] { return out; });
    EXPECT_FALSE(sayer->CurrentlyVisible);
    EXPECT_EQ(sayer->get_transform()->get_localPosition().y, -10.0f);
}

// Upright the speakers keep their wired places; in landscape the zombie's move by (-1.6, -0.8) and the other's by
// (1.6, 0.8), the speaker then hidden.
TEST_F(TutorialTest, LandscapeMovesTheSpeakersApart)
{
    struct Case {
        bool portrait;
        const char* face;
        Vector3 offset;
    };
    const Case kCases[] = {{true, "RoomMob_Zombie", {0, 0, 0}},
                           {false, "RoomMob_Zombie", {-1.6f, -0.8f, 0}},
                           {false, "RoomMob_Skeleton", {1.6f, 0.8f, 0}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.face) + (c.portrait ? " upright" : " landscape"));
        Locator::SetPortraitForTests(c.portrait);
        ConsoleCapture console;
        TutorialSayer* sayer = LoneSayer(c.face);
        EXPECT_TRUE(sayer->booted);
        EXPECT_EQ(sayer->LivePosition.x, c.offset.x);
        EXPECT_EQ(sayer->DormantPosition.y, -10.0f + c.offset.y);
        if (!c.portrait) {
            EXPECT_EQ(sayer->get_transform()->get_localPosition().y, -10.0f + c.offset.y);
            EXPECT_TRUE(console.Contains(std::string("am i zombie?") + (c.offset.x < 0 ? "True" : "False")));
        }
        EXPECT_EQ(sayer->theMesh->get_transform()->get_localPosition().z, -1.0f);
    }
}

// With the switch on, a spawned lesson removes itself in its Start and records nothing; lesson 14 also refuses to
// start beside another lesson, and plays at its next trigger.
TEST_F(TutorialTest, ASpawnedLessonRemovesItselfWhenSwitchedOffOrNotAlone)
{
    MakeLesson<Tutorial07CantCross>(7);
    MakeLesson<Tutorial14RowRow>(14);
    TutorialBase::IgnoreTutorials = true;
    for (int32_t lesson : {7, 14}) {
        SCOPED_TRACE(lesson);
        EXPECT_NE(TutorialBase::Spawn(lesson), nullptr);
        Frame(0.01);
        EXPECT_EQ(LessonsAlive(), 0);
        EXPECT_EQ(TutorialBase::SpawnUnlessDone(lesson), nullptr);  // every lesson counts as done
    }
    Frames(300, 0.01);
    EXPECT_EQ(m_Player->data->tutorialsViewed->get_Count(), 0);

    TutorialBase::IgnoreTutorials = false;
    TutorialBase::Spawn(7);
    TutorialBase::SpawnUnlessDone(14);
    Frame(0.01);
    EXPECT_EQ(LessonsAlive(), 1);
    Frames(300, 0.01);
    EXPECT_EQ(Stored(14), "absent");
    // A lesson prefab without a speaker goes at its start, with an error; an empty registry entry spawns nothing,
    // with a warning.
    Until([&] { return LessonsAlive() == 0; });
    ASSERT_EQ(LessonsAlive(), 0);
    ConsoleCapture console;
    MakeLesson<Tutorial07CantCross>(7)->GetComponent<TutorialBase>()->ZombieSayer = nullptr;
    TutorialBase::Spawn(7);
    Frame(0.01);
    EXPECT_EQ(LessonsAlive(), 0);
    EXPECT_TRUE(console.Contains("without its TutorialBase or its two speakers"));
    EXPECT_EQ(TutorialBase::Spawn(3), nullptr);
    EXPECT_EQ(TutorialBase::Spawn(15), nullptr);
    EXPECT_TRUE(console.Contains("No prefab for tutorial lesson 3"));
}

// The standard opening pauses the run's controller behind the occluder and the dimmer; the closing takes
// both speakers out, the dimmer away, the occluder off, then runs the lesson's middle step, resumes the run and
// waits a second before the lesson's own end.
TEST_F(TutorialTest, TheStandardOpeningAndClosingPauseAndResumeTheRun)
{
    InteractionController* run = StillController();
    MakeLesson<ProbeLesson>(2);
    TutorialBase* lesson = TutorialBase::Spawn(2);
    Frame(0.01);
    EXPECT_TRUE(run->ActionPause);
    EXPECT_TRUE(lesson->occluder->get_enabled());
    auto* probe = lesson->GetComponent<ProbeLesson>();
    double closedAt = -1;
    const double ended = Until([&] {
        if (closedAt < 0 && !run->ActionPause)
            closedAt = 0;
        else if (closedAt >= 0)
            closedAt += 0.01;
        return LessonsAlive() == 0;
    });
    EXPECT_LT(ended, 30.0);
    EXPECT_TRUE(probe->occluderOffAtMiddle);
    EXPECT_EQ(probe->pausedAtMiddle, 1);
    EXPECT_FALSE(run->ActionPause);
    EXPECT_NEAR(closedAt, 1.0, 0.03);
}

// Lesson 7 on the boat: it takes the camera's pan, exchanges its speakers (the zombie speaks first), blocks touches
// with its occluder, and at its end gives input back, records itself and goes.
TEST_F(TutorialTest, LessonSevenSpeaksThenHandsInputBackAndRecordsItself)
{
    MakeLesson<Tutorial07CantCross>(7);
    GameObject* rig = MakeObject("CameraParent");
    rig->set_tag(S("CameraParent"));
    m_Player->SetTutorialDone(7, true);  // the journey-begin cue replays it all the same
    m_Player->data->tutorialsViewed->Remove(7);
    m_Input->ForceNoInput = true;
    TutorialBase* lesson = TutorialBase::Spawn(7);
    ASSERT_NE(lesson, nullptr);
    Frame(0.01);  // its Start
    EXPECT_EQ(lesson->get_transform()->get_parent(), rig->get_transform());
    EXPECT_EQ(lesson->get_transform()->get_localPosition().z, 100.0f);
    EXPECT_EQ(Transil::String::ToUtf8(lesson->SkeletonSayer->get_gameObject()->get_name()), "Skeleton");
    EXPECT_EQ(Transil::String::ToUtf8(lesson->SkeletonSayer->characterSprite->get_CurrentSprite()->name),
              "RoomMob_Skeleton");
    EXPECT_TRUE(m_Input->DisablePan);
    EXPECT_TRUE(lesson->occluder->get_enabled());
    Until([&] { return Text(lesson->ZombieSayer->theMesh) == "We can't cross the ocean in this thing"; });
    Until([&] { return Text(lesson->SkeletonSayer->theMesh) == "We must build a bigger boat"; });
    Frames(20, 0.05);
    EXPECT_NEAR(lesson->FaderSprite->get_color().a, 0.7f, 1e-4);
    EXPECT_EQ(Stored(7), "absent");
    EXPECT_TRUE(m_Input->ForceNoInput);
    Until([&] { return LessonsAlive() == 0; });
    EXPECT_EQ(LessonsAlive(), 0);
    EXPECT_FALSE(m_Input->ForceNoInput);
    EXPECT_FALSE(m_Input->DisablePan);
    EXPECT_EQ(Stored(7), "true");
}

// Lesson 14 on the voyage: recorded one second in, so a voyage cut short after that does not replay it.
TEST_F(TutorialTest, LessonFourteenRecordsOneSecondIn)
{
    MakeLesson<Tutorial14RowRow>(14);
    ConsoleCapture console;
    TutorialBase* lesson = TutorialBase::SpawnUnlessDone(14);
    ASSERT_NE(lesson, nullptr);
    Frame(0.01);
    EXPECT_TRUE(console.Contains("Loading Tutorial"));
    EXPECT_TRUE(lesson->occluder->get_enabled());
    Frames(18, 0.05);
    EXPECT_EQ(Stored(14), "absent");
    Frames(4, 0.05);
    EXPECT_EQ(Stored(14), "true");
    EXPECT_TRUE(m_Player->HasDoneTutorial(14));
    EXPECT_EQ(TutorialBase::SpawnUnlessDone(14), nullptr);
    Until([&] { return Text(lesson->SkeletonSayer->theMesh) == "The current is too strong here. We need more crew"; });
    Until([&] { return LessonsAlive() == 0; });
    EXPECT_EQ(LessonsAlive(), 0);
}

class TutorialSelectTest : public TutorialTest {
protected:
    void SetUp() override
    {
        TutorialTest::SetUp();
        if (HasFatalFailure())
            return;
        m_ProfileRegistry->SingleQuestPanel = MakeQuestPanel("PanelPrefab");
        m_ProfileRegistry->SingleQuestPanel->get_transform()->set_position({0, -900, 0});
        m_Gui = MakeObject("GuiCamera");
        m_Gui->set_tag(S("GuiCamera"));
    }
    // The screen opened at the helm (the station's dispatch makes it the live screen first).
    DungeonSelectGui* OpenScreen()
    {
        DungeonSelectGui* screen = MakeDungeonSelect(1, false);
        TrialActioner::LiveGui = screen;
        screen->GoLive();
        Frame(0.01);  // the lesson's Start
        return screen;
    }
    static VexilEngine::ParticleSystem* Sparkles(GameObject* parent, const char* name)
    {
        GameObject* object = Transil::New<GameObject>(S(name));
        object->get_transform()->set_parent(parent->get_transform());
        object->SetActive(false);
        return object->AddComponent<VexilEngine::ParticleSystem>();
    }
    static bool ColliderOn(VexilEngine::Component* part)
    {
        return part->GetComponent<VexilEngine::Collider>()->get_enabled();
    }
    static void AddCollider(VexilEngine::Component* part)
    {
        part->get_gameObject()->AddComponent<VexilEngine::BoxCollider>();
    }
    // A tap area as the content's buttons have it: a box up and right of the button's corner.
    static void AddTapArea(VexilEngine::Component* button, VexilEngine::Vector3 middle)
    {
        button->get_gameObject()->AddComponent<VexilEngine::BoxCollider>()->set_center(middle);
    }
    // The sparkles stand before the middle of the button's tap area, not on its corner.
    static void ExpectSparklesOnTheMiddle(VexilEngine::ParticleSystem* sparkles, VexilEngine::Component* button,
                                          VexilEngine::Vector3 middle)
    {
        const VexilEngine::Vector3 at = sparkles->get_transform()->get_position();
        const VexilEngine::Vector3 corner = button->get_transform()->get_position();
        EXPECT_FLOAT_EQ(at.x, corner.x + middle.x);
        EXPECT_FLOAT_EQ(at.y, corner.y + middle.y);
        EXPECT_FLOAT_EQ(at.z, corner.z - 1);
    }

    GameObject* m_Gui = nullptr;
};

// Lesson 1: the screen puts one quest on display with its add-quest button hidden; the lesson holds the time scale
// at 1, leaves its sparkles on the start button, makes the quests untappable, and records itself.
TEST_F(TutorialSelectTest, LessonOneShowsOneQuestAndLeavesSparklesOnTheStartButton)
{
    auto* prefab = MakeLesson<Tutorial01EnterDungeon>(1);
    prefab->ButtonHintParticles = Sparkles(prefab->get_gameObject(), "Sparkles");
    DungeonSelectGui* screen = OpenScreen();
    const VexilEngine::Vector3 startMiddle{0.8f, 0.28f, 0.0f};
    AddTapArea(screen->StartRunButton, startMiddle);
    EXPECT_TRUE(m_Input->DisablePan);
    EXPECT_FALSE(screen->AddQuestButton->get_gameObject()->get_activeSelf());
    ASSERT_EQ(screen->currentQuestPanels->get_Count(), 1);
    AddCollider(screen->currentQuestPanels->get_Item(0));
    EXPECT_EQ(LessonsAlive(), 1);
    TutorialBase* lesson = LiveLesson();
    EXPECT_EQ(lesson->get_transform()->get_parent(), m_Gui->get_transform());
    VexilEngine::Time::set_timeScale(0.3f);
    Frame(0.01);
    EXPECT_EQ(VexilEngine::Time::get_timeScale(), 1.0f);
    EXPECT_TRUE(lesson->occluder->get_enabled());
    Until([&] { return Text(lesson->SkeletonSayer->theMesh) == "Let's go on a run to find some crew"; });
    EXPECT_EQ(Stored(1), "absent");
    Until([&] { return LessonsAlive() == 0; });
    EXPECT_EQ(Stored(1), "true");
    EXPECT_FALSE(ColliderOn(screen->currentQuestPanels->get_Item(0)));
    auto* sparkles = screen->StartRunButton->GetComponentInChildren<VexilEngine::ParticleSystem>();
    ASSERT_NE(sparkles, nullptr);
    EXPECT_TRUE(sparkles->get_gameObject()->get_activeSelf());
    ExpectSparklesOnTheMiddle(sparkles, screen->StartRunButton, startMiddle);
}

// Lesson 10: sparkles on the add-quest button while fewer than two quests show (a start tap then punches that
// button and records nothing), on the start button with its collider back once two do; the start tap then records.
TEST_F(TutorialSelectTest, LessonTenLeadsToTwoQuestsAndRecordsAtTheStart)
{
    m_Player->SetTutorialDone(1, true);
    m_Player->SetTutorialDoneNoFlush(2);
    auto* prefab = MakeLesson<Tutorial10SecondEnter>(10);
    prefab->ButtonHintParticles = Sparkles(prefab->get_gameObject(), "Sparkles");
    DungeonSelectGui* screen = OpenScreen();
    const VexilEngine::Vector3 startMiddle{0.8f, 0.28f, 0.0f}, addMiddle{0.32f, 0.32f, 0.0f};
    AddTapArea(screen->StartRunButton, startMiddle);
    AddTapArea(screen->AddQuestButton, addMiddle);
    screen->StartRunButton->GetComponent<VexilEngine::Collider>()->set_enabled(false);
    ASSERT_EQ(LessonsAlive(), 1);
    auto* lesson = LiveLesson()->GetComponent<Tutorial10SecondEnter>();
    EXPECT_FALSE(lesson->TheBase->occluder->get_enabled());
    EXPECT_TRUE(screen->DisableQuestRemove);
    screen->AddQuestButton_OnTap(nullptr, nullptr);
    Frame(0.01);
    VexilEngine::ParticleSystem* sparkles = lesson->ButtonHintParticles;
    EXPECT_TRUE(sparkles->get_gameObject()->get_activeSelf());
    ExpectSparklesOnTheMiddle(sparkles, screen->AddQuestButton, addMiddle);
    EXPECT_FALSE(ColliderOn(screen->StartRunButton));
    lesson->startRunButton_OnTap(nullptr, nullptr);
    EXPECT_EQ(Stored(10), "absent");
    Frames(3, 0.05);
    EXPECT_NE(screen->AddQuestButton->get_transform()->get_rotation().z, 0.0f);  // punched

    screen->AddQuestButton_OnTap(nullptr, nullptr);
    Frame(0.01);
    EXPECT_EQ(sparkles->get_transform()->get_parent(), screen->StartRunButton->get_transform());
    ExpectSparklesOnTheMiddle(sparkles, screen->StartRunButton, startMiddle);
    EXPECT_TRUE(ColliderOn(screen->StartRunButton));
    screen->StartRunButton->FireOnTap();
    EXPECT_EQ(Stored(10), "true");
}

// Lesson 10 ends unrecorded when its screen closes (the screen is only parked away): its handler leaves the start
// button, and the next opening plays one lesson again, not two.
TEST_F(TutorialSelectTest, LessonTenEndsWhenItsScreenClosesAndReplaysOnce)
{
    m_Player->SetTutorialDone(1, true);
    m_Player->SetTutorialDoneNoFlush(2);
    MakeLesson<Tutorial10SecondEnter>(10);
    DungeonSelectGui* screen = OpenScreen();
    screen->AddQuestButton_OnTap(nullptr, nullptr);
    screen->AddQuestButton_OnTap(nullptr, nullptr);
    Frame(0.01);
    ASSERT_EQ(LessonsAlive(), 1);
    screen->CloseSlot();
    Frame(0.01);
    EXPECT_EQ(LessonsAlive(), 0);
    EXPECT_FALSE(screen->DisableQuestRemove);
    screen->StartRunButton->FireOnTap();  // two quests on display, but no lesson hears it
    EXPECT_EQ(Stored(10), "absent");
    TrialActioner::LiveGui = screen;
    screen->GoLive();
    Frame(0.01);
    EXPECT_EQ(LessonsAlive(), 1);
    EXPECT_EQ(Stored(10), "absent");
}

// The run's lessons over the pieces of a run they drive, each made bare with its own updates off: the controller,
// the board's tiles (named as the generator names them, each with its collider), the end screen, a trap.
class TutorialRunTest : public TutorialTest {
protected:
    void SetUp() override
    {
        TutorialTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Rig = MakeObject("CameraParent");
        m_Rig->set_tag(S("CameraParent"));
        m_Run = StillController();
    }
    template <class Part>
    Part* Still(const char* name)
    {
        auto* part = MakeObject(name)->AddComponent<Part>();
        part->set_enabled(false);
        return part;
    }
    std::vector<Tile*> MakeTiles(int count)
    {
        std::vector<Tile*> tiles;
        for (int i = 0; i < count; ++i) {
            const std::string name = "Tile_" + std::to_string(i);
            Tile* tile = Still<Tile>(name.c_str());
            tile->get_gameObject()->AddComponent<VexilEngine::BoxCollider>();
            tile->SetCell(i % 6, i / 6);
            tiles.push_back(tile);
        }
        return tiles;
    }
    static bool ColliderOn(Tile* tile) { return tile->GetComponent<VexilEngine::Collider>()->get_enabled(); }
    // Lesson 2's prefab with its masks, finger and hint.
    Tutorial02Encounters* MakeLessonTwo()
    {
        auto* lesson = MakeLesson<Tutorial02Encounters>(2);
        GameObject* root = lesson->get_gameObject();
        lesson->HorizontalAdviceMask = Child(root, "HorizontalMask");
        lesson->VerticalAdviceMask = Child(root, "VerticalMask");
        lesson->HorizontalAdviceMask->SetActive(false);
        lesson->VerticalAdviceMask->SetActive(false);
        lesson->FingerNotifierSprite = AddIconSprite(Child(root, "Finger"));
        lesson->HintSprite = AddIconSprite(Child(root, "Hint"));
        return lesson;
    }
    // Every saved file's bytes, to tell whether the profile was written.
    static std::vector<uint8_t> SavedBytes()
    {
        std::vector<uint8_t> all;
        for (const std::string& file : FilesIn("save")) {
            const std::vector<uint8_t> bytes = FileBytes("save/" + file);
            all.insert(all.end(), bytes.begin(), bytes.end());
        }
        return all;
    }
    // The text the speaker shows now.
    static std::string Shown(TutorialSayer* speaker) { return Text(speaker->theMesh); }

    GameObject* m_Rig = nullptr;
    InteractionController* m_Run = nullptr;
};

// Lesson 2 in either layout: only the target tile answers, the run pauses, touches come back; the finger laps every
// 2.2 s while the player waits; once the target tile moves (its collider off) the lesson resumes the run, gives every
// tile its collider back, spawns lesson 3 and records itself in memory only.
TEST_F(TutorialRunTest, LessonTwoLetsOnlyItsTileAnswerAndEndsWhenThatTileMoves)
{
    struct Case {
        bool portrait;
        const char* target;
    };
    const Case kCases[] = {{true, "Tile_12"}, {false, "Tile_9"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.target);
        Locator::SetPortraitForTests(c.portrait);
        m_Player->data->tutorialsViewed->Clear();
        m_Run->ActionPause = false;
        Tutorial02Encounters* prefab = MakeLessonTwo();
        MakeLesson<Tutorial03GoodHit>(3);
        std::vector<Tile*> tiles = MakeTiles(20);
        m_Input->ForceNoInput = true;
        const std::vector<uint8_t> saved = SavedBytes();
        ASSERT_NE(TutorialBase::SpawnUnlessDone(2), nullptr);
        Frame(0.01);
        auto* lesson = LiveLesson()->GetComponent<Tutorial02Encounters>();
        ASSERT_NE(lesson, nullptr);
        EXPECT_TRUE(m_Run->ActionPause);
        EXPECT_FALSE(m_Input->ForceNoInput);
        ASSERT_EQ(Transil::String::ToUtf8(lesson->TileTwelve->get_gameObject()->get_name()), c.target);
        for (Tile* tile : tiles)
            EXPECT_EQ(ColliderOn(tile), tile == lesson->TileTwelve) << tile->get_gameObject()->get_name()->ToUtf8();
        Until([&] { return Shown(lesson->TheBase->ZombieSayer) == "A Monster!"; });
        Until([&] { return lesson->HorizontalAdviceMask->get_activeSelf(); });
        EXPECT_TRUE(lesson->VerticalAdviceMask->get_activeSelf());
        // The laps: the finger back at its start every 2.2 s.
        const float startX = c.portrait ? -1.5f : -0.21f;
        auto atStart = [&] { return lesson->FingerNotifierSprite->get_transform()->get_localPosition().x == startX; };
        Until(atStart, 10.0);
        double lap = Until([&] { return !atStart(); }, 10.0);
        lap += Until(atStart, 10.0);
        EXPECT_NEAR(lap, Tutorial02Encounters::kLapSeconds, 0.03);
        EXPECT_NEAR(lesson->HorizontalAdviceMask->get_transform()->get_localScale().x, c.portrait ? 5.1f : 4.57f, 1e-3);
        EXPECT_FALSE(lesson->TheBase->occluder->get_enabled());
        EXPECT_TRUE(m_Run->ActionPause);
        EXPECT_EQ(Stored(2), "absent");
        // The player slides the target's line: its collider goes off as it travels to its new cell, or, slid by
        // whole tiles, it is in its new cell at once with its collider on.
        if (c.portrait)
            lesson->TileTwelve->SetColliderEnabled(false);
        else
            lesson->TileTwelve->SetCell(5, 5);
        Until([&] { return !m_Run->ActionPause; });
        EXPECT_EQ(Stored(2), "absent");
        Until([&] { return SceneObject::op_Implicit(lesson) == false; });
        for (Tile* tile : tiles)
            EXPECT_TRUE(ColliderOn(tile));
        EXPECT_EQ(Stored(2), "true");
        ASSERT_EQ(LessonsAlive(), 1);
        EXPECT_NE(LiveLesson()->GetComponent<Tutorial03GoodHit>(), nullptr);
        Until([&] { return LessonsAlive() == 0; });
        EXPECT_EQ(Stored(3), "true");
        // In memory only: nothing was written.
        EXPECT_EQ(SavedBytes(), saved);
        for (Tile* tile : tiles)
            SceneObject::DestroyImmediate(tile->get_gameObject());
        SceneObject::DestroyImmediate(prefab->get_gameObject());
    }
}

// Lessons 4 and 5 at the first two chests: 4 is written at its end; 5 is recorded in memory as it starts and, at its
// end, makes the run losable.
TEST_F(TutorialRunTest, LessonFiveRecordsAtItsStartAndMakesTheRunLosableAtItsEnd)
{
    MakeLesson<Tutorial04Treasure>(4);
    MakeLesson<Tutorial05HowLong>(5);
    m_Run->TutorialExceptions = TutorialState::FullRestriction;
    m_Run->Progress = 0.6f;
    ConsoleCapture console;
    ASSERT_NE(TutorialBase::SpawnUnlessDone(4), nullptr);
    Frame(0.01);
    EXPECT_TRUE(console.Contains("Loading Tutorial"));
    EXPECT_TRUE(m_Run->ActionPause);
    const std::vector<uint8_t> before = SavedBytes();
    Until([&] { return LessonsAlive() == 0; });
    EXPECT_EQ(Stored(4), "true");
    EXPECT_NE(SavedBytes(), before);
    EXPECT_FALSE(m_Run->ActionPause);
    EXPECT_EQ(m_Run->TutorialExceptions, TutorialState::FullRestriction);

    const std::vector<uint8_t> written = SavedBytes();
    ASSERT_NE(TutorialBase::SpawnUnlessDone(5), nullptr);
    Frame(0.01);
    EXPECT_EQ(Stored(5), "true");
    auto* lesson = LiveLesson();
    Until([&] { return Shown(lesson->ZombieSayer) == "I get it. Our job is to last as long as possible"; });
    EXPECT_EQ(m_Run->TutorialExceptions, TutorialState::FullRestriction);
    Until([&] { return LessonsAlive() == 0; });
    EXPECT_EQ(m_Run->TutorialExceptions, TutorialState::AllowDeath);
    EXPECT_FLOAT_EQ(m_Run->Progress, 0.6f);
    EXPECT_EQ(SavedBytes(), written);
}

// Lesson 6 over the end screen: written as it starts, it holds the return button (the screen's TutorialTweaks) until
// its closing has taken the occluder away; a lesson 6 that goes before its closing releases the button all the same.
TEST_F(TutorialRunTest, LessonSixHoldsTheReturnButtonUntilItsClosing)
{
    MakeLesson<Tutorial06FirstLoss>(6);
    auto* end = Still<TwentyEndLevel>("EndScreen");
    end->TutorialTweaks = true;
    TutorialBase* lesson = TutorialBase::SpawnUnlessDone(6);
    ASSERT_NE(lesson, nullptr);
    Frame(0.01);
    EXPECT_EQ(Stored(6), "true");
    Until([&] {
        return Shown(lesson->SkeletonSayer) ==
               "Every time we finish a run, We'll go home and come back faster and stronger";
    });
    EXPECT_TRUE(end->TutorialTweaks);
    Until([&] { return !end->TutorialTweaks; });
    EXPECT_FALSE(end->TutorialTweaks);
    EXPECT_FALSE(lesson->occluder->get_enabled());
    EXPECT_EQ(LessonsAlive(), 1);  // its last second still to come
    Until([&] { return LessonsAlive() == 0; });

    // A broken prefab (no speaker) removes itself at its start: the button is released, not held for ever.
    m_Player->data->tutorialsViewed->Remove(6);
    end->TutorialTweaks = true;
    m_ProfileRegistry->TutorialPrefabs->get_Item(5)->ZombieSayer = nullptr;
    ConsoleCapture console;
    TutorialBase::SpawnUnlessDone(6);
    Frame(0.01);
    EXPECT_EQ(LessonsAlive(), 0);
    EXPECT_FALSE(end->TutorialTweaks);
}

// Lesson 8's last line names the player's gesture by layout; the lesson moves the party up the lane first and shows
// its hints while it speaks.
TEST_F(TutorialRunTest, LessonEightAsksToTapOrToClickByLayout)
{
    struct Case {
        bool portrait;
        const char* line;
    };
    const Case kCases[] = {{true, "They all do different things. Try tapping this one when you see a Monster"},
                           {false, "They all do different things. Try clicking this one when you see a Monster"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        Locator::SetPortraitForTests(c.portrait);
        auto* prefab = MakeLesson<Tutorial08CrateOpen>(8);
        prefab->HintOne = AddIconSprite(Child(prefab->get_gameObject(), "HintOne"));
        prefab->HintTwo = AddIconSprite(Child(prefab->get_gameObject(), "HintTwo"));
        m_Run->Progress = 0.05f;  // 0.15 further up
        TutorialBase* lesson = TutorialBase::Spawn(8);
        Frame(0.01);
        EXPECT_NEAR(m_Run->Progress, 0.2f, 1e-3);
        Until([&] { return Shown(lesson->SkeletonSayer) == c.line; });
        EXPECT_EQ(Shown(lesson->SkeletonSayer), c.line);
        EXPECT_NEAR(lesson->GetComponent<Tutorial08CrateOpen>()->HintOne->get_color().a, 1.0f, 1e-4);
        Until([&] { return LessonsAlive() == 0; });
        EXPECT_FALSE(m_Run->ActionPause);
        EXPECT_EQ(Stored(8), "absent");  // its spawner records it
    }
}

// Lesson 13 beside another lesson removes itself unrecorded; alone, it is written one second in and its trap stays
// immune until the fourth line has been read.
TEST_F(TutorialRunTest, LessonThirteenPlaysAloneAndFreesItsTrapAtItsFourthLine)
{
    MakeLesson<Tutorial03GoodHit>(3);
    auto* prefab = MakeLesson<Tutorial13Traps>(13);
    prefab->HintOne = AddIconSprite(Child(prefab->get_gameObject(), "HintOne"));
    TutorialBase::Spawn(3);
    Frame(0.01);
    TutorialBase::SpawnUnlessDone(13);
    Frame(0.01);
    EXPECT_EQ(LessonsAlive(), 1);
    Until([&] { return LessonsAlive() == 0; });
    EXPECT_EQ(Stored(13), "absent");

    auto* trap = Still<TrapFlyer>("Trap");
    trap->immune = true;
    TutorialBase* lesson = TutorialBase::SpawnUnlessDone(13);
    ASSERT_NE(lesson, nullptr);
    Frame(0.01);
    EXPECT_TRUE(lesson->occluder->get_enabled());
    EXPECT_FALSE(m_Run->ActionPause);  // the trap flies in first
    Frames(98, 0.01);
    EXPECT_EQ(Stored(13), "absent");
    Frames(3, 0.01);
    EXPECT_EQ(Stored(13), "true");
    EXPECT_TRUE(m_Run->ActionPause);
    const char* kFourth = "It looks like we can match the same tile on the board to disarm it";
    Until([&] { return Shown(lesson->ZombieSayer) == kFourth; });
    EXPECT_TRUE(trap->immune);
    Until([&] { return !trap->immune; });
    Until([&] { return LessonsAlive() == 0; });
    EXPECT_FALSE(trap->immune);
    EXPECT_FALSE(m_Run->ActionPause);
}

// Lesson 9 at the first segment boundary: the next segment begins only as the lesson ends, the segment panel rolling
// segment 2 once the run has been resumed and the lesson written.
TEST_F(TutorialRunTest, LessonNineRollsTheSecondSegmentAtItsEnd)
{
    Dungeon::CreateFromTemplate(Repository::Get()->GetDungeonByIndex(1));
    GameObject* panel = MakeObject("SegmentPanel");
    auto* updater = panel->AddComponent<DungeonUpdater>();
    auto text = [&](const char* name) { return Child(panel, name)->AddComponent<SdfText::SdfTextMesh>(); };
    updater->HeaderText = text("Header");
    for (FancyCounter** counter : {&updater->DifficultyCounter, &updater->QualityCounter}) {
        SdfText::SdfTextMesh* mesh = text("Counter");
        *counter = mesh->get_gameObject()->AddComponent<FancyCounter>();
        (*counter)->mesh = mesh;
    }
    updater->ModifierMeshes = ModifierMeshArray::New(4);
    for (int32_t i = 0; i < 4; ++i)
        (*updater->ModifierMeshes)[i] = text("Modifier");
    MakeLesson<Tutorial09NextSegement>(9);
    TutorialBase* lesson = TutorialBase::SpawnUnlessDone(9);
    ASSERT_NE(lesson, nullptr);
    Frame(0.01);
    EXPECT_TRUE(m_Run->ActionPause);
    Until([&] { return Shown(lesson->ZombieSayer) == "I like the sound of that. Lets do this!"; });
    EXPECT_EQ(Text(updater->HeaderText), "");
    EXPECT_EQ(Stored(9), "absent");
    Until([&] { return LessonsAlive() == 0; });
    EXPECT_FALSE(m_Run->ActionPause);
    EXPECT_EQ(Stored(9), "true");
    const std::string header = Text(updater->HeaderText);
    ASSERT_GE(header.size(), 3u);
    EXPECT_EQ(header.substr(header.size() - 3), " II");
}

}  // namespace
