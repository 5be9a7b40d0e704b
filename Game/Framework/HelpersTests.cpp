// The timers on the engine's frame loop (frames, real time while paused), the lookup tables and their refusals,
// the difficulty colour along the hue circle, even spacing and the small extensions.
#include "Game/Framework/Curves.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Helpers.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Hub/Boat/BoatMob.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

using Game::CurrencyType;
using Game::ExtensionMethods;
using Game::Helpers;
using Game::LootRarity;
using Game::TileType;
using GameTest::ParamOfRaise;
using VexilEngine::Color;
using VexilEngine::Vector3;

namespace {

// Shared by the callbacks of the timer tests, whose lambdas capture nothing. It keeps its value
// from test to test within the process, so a test that counts goes through MakeRunner first, which
// zeroes it.
int g_HelpersCalls = 0;

// Compares exactly, with no tolerance. That suits colours returned straight from a table; a colour
// worked out through hue or a tween is checked channel by channel with EXPECT_NEAR instead.
bool HelpersSameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class HelpersTest : public GameTest::GameEngineTest {
protected:
    // Gives a fresh component to start coroutines on and restarts the count, so call it before the
    // first timer and not between two timers of one test.
    GameTest::Runner* MakeRunner()
    {
        g_HelpersCalls = 0;
        return MakeObject("Runner")->AddComponent<GameTest::Runner>();
    }
    // Each call of the delegate adds exactly one, so the total is the number of times the timers
    // called back.
    static Transil::Action<>* Count()
    {
        return Transil::NewDelegateFromLambda<Transil::Action<>>([] { ++g_HelpersCalls; });
    }
};

std::string HelpersText(Transil::String* s) { return Transil::String::ToUtf8(s); }

}  // namespace

TEST_F(HelpersTest, FrameTimersCallAtOnceForZeroAndAfterTheLastWaitedFrame)
{
    GameTest::Runner* runner = MakeRunner();
    runner->StartCoroutine(Helpers::CallThisMethodInFrames(Count(), 0));
    EXPECT_EQ(g_HelpersCalls, 1);  // inside StartCoroutine
    // With a delay of 2 the count stays at 1 through the start and the first frame, and moves to 2
    // on the second.
    runner->StartCoroutine(Helpers::CallThisMethodInFrames(Count(), 2));
    EXPECT_EQ(g_HelpersCalls, 1);
    Frame();
    EXPECT_EQ(g_HelpersCalls, 1);
    Frame();
    EXPECT_EQ(g_HelpersCalls, 2);
    // Three idle frames show that a finished timer does not call back again.
    Frames(3);
    EXPECT_EQ(g_HelpersCalls, 2);
}

TEST_F(HelpersTest, RealTimeWaitsCountWhileThePauseHoldsScaledWaitsDoNot)
{
    GameTest::Runner* runner = MakeRunner();
    // Scaled time stands still from here, while each stepped frame still adds to real time.
    VexilEngine::Time::set_timeScale(0.0f);
    runner->StartCoroutine(Helpers::CallThisMethodInSeconds(Count(), 0.2f));
    // Adds 10 where Count adds 1, so the total tells which wait ended: 10 is the real-time one
    // alone, 1 would be the scaled one alone, 11 is both.
    auto* real = Transil::NewDelegateFromLambda<Transil::Action<>>([] { g_HelpersCalls += 10; });
    struct Waiter {
        static Transil::Enumerator Run(GameTest::Runner* runner, Transil::Action<>* done, float seconds)
        {
            // Yielding the started coroutine holds this one until the inner wait has ended, so
            // done runs only after the full wait.
            co_yield runner->StartCoroutine(Helpers::WaitForRealSeconds(seconds));
            done->Invoke();
        }
    };
    runner->StartCoroutine(Waiter::Run(runner, real, 0.3f));
    // Five frames make 0.25 s, past the 0.2 s of the scaled timer but short of the 0.3 s real
    // wait. A count of 0 therefore shows both that the pause holds the first and that the second
    // is not early.
    Frames(5, 0.05);  // 0.25 s
    EXPECT_EQ(g_HelpersCalls, 0);
    Frames(3, 0.05);
    EXPECT_EQ(g_HelpersCalls, 10);  // the real-time wait ended, the scaled one still waits
    // The scaled timer starts to count only now; the eight frames that follow give it 0.4 s, more
    // than the 0.2 s it needs, and 10 becomes 11.
    VexilEngine::Time::set_timeScale(1.0f);
    Frames(8, 0.05);
    EXPECT_EQ(g_HelpersCalls, 11);
}

TEST_F(HelpersTest, AZeroRealTimeWaitStillTakesOneFrame)
{
    GameTest::Runner* runner = MakeRunner();
    struct Waiter {
        static Transil::Enumerator Run(GameTest::Runner* runner)
        {
            co_yield runner->StartCoroutine(Helpers::WaitForRealSeconds(0.0f));
            ++g_HelpersCalls;
        }
    };
    runner->StartCoroutine(Waiter::Run(runner));
    // Even with nothing to wait for, the waiter has not gone on inside StartCoroutine, unlike the
    // frame timer with a delay of 0.
    EXPECT_EQ(g_HelpersCalls, 0);
    Frame();
    EXPECT_EQ(g_HelpersCalls, 1);
}

TEST_F(HelpersTest, LookupsAnswerTheirTablesAndRefuseOtherValuesByParameterName)
{
    EXPECT_EQ(HelpersText(Helpers::GetSpriteForTileType(TileType::Key)), "Tile_Key");
    EXPECT_EQ(HelpersText(Helpers::GetSpriteForTileType(TileType::Wild)), "");
    EXPECT_EQ(HelpersText(Helpers::GetSpriteFor(CurrencyType::Thought)), "ThoughtIcon");
    EXPECT_EQ(HelpersText(Helpers::GetIconForCurrency(CurrencyType::Dust)), "DustIcon");
    // Both bottom corners of a gradient share one colour, as do both top corners, so one corner
    // stands for its pair.
    EXPECT_TRUE(
        HelpersSameColor(Helpers::GetGradientForRarity(LootRarity::Epic).bottomRight, Color{0.83f, 0.5f, 0, 1}));
    EXPECT_TRUE(HelpersSameColor(Helpers::GetGradientForCurrency(CurrencyType::Gold).topLeft, Color::get_yellow()));
    EXPECT_TRUE(HelpersSameColor(Helpers::GetTileFrontColor(TileType::Shield), Color{0, 0.72f, 0.57f, 1}));
    EXPECT_TRUE(HelpersSameColor(Helpers::GetTileBackColor(TileType::Power), Color::get_white()));
    EXPECT_TRUE(HelpersSameColor(Helpers::GetColorForElement(Game::Element::Electric), Color::get_yellow()));

    // The casts make values outside the tables. ParamOfRaise yields the parameter name carried by
    // the exception, so renaming a lookup's parameter also means changing the name it raises and
    // the string here.
    EXPECT_EQ(ParamOfRaise([] { Helpers::GetSpriteForTileType(TileType(150)); }), "ofType");
    EXPECT_EQ(ParamOfRaise([] { Helpers::GetSpriteFor(CurrencyType(4)); }), "currencyType");
    EXPECT_EQ(ParamOfRaise([] { Helpers::GetGradientForCurrency(CurrencyType(-1)); }), "currencyType");
    EXPECT_EQ(ParamOfRaise([] { Helpers::GetGradientForRarity(LootRarity(0)); }), "rarity");
    EXPECT_EQ(ParamOfRaise([] { Helpers::GetTileFrontColor(TileType(1)); }), "tileType");
    EXPECT_EQ(ParamOfRaise([] { Helpers::GetTileBackColor(TileType(1)); }), "tileType");
    EXPECT_EQ(ParamOfRaise([] { Helpers::GetColorForElement(Game::Element(5)); }), "e");
}

TEST_F(HelpersTest, DifficultyRunsFromGreenThroughYellowToRed)
{
    EXPECT_TRUE(HelpersSameColor(Helpers::GetColorForDifficulty(-5), Color::get_green()));
    EXPECT_TRUE(HelpersSameColor(Helpers::GetColorForDifficulty(80), Color::get_green()));
    // 160 lies halfway between 80 and 240, so the hue is halfway from green at 120 degrees to red
    // at 0, which is 60 degrees, or 60/360 on the 0 to 1 scale of HSBColor.
    Color mid = Helpers::GetColorForDifficulty(160);
    EXPECT_NEAR(Game::HSBColor::FromColor(mid).h, 60.0f / 360.0f, 1e-5f);
    // Red and green both at 1 prove the path follows the hue circle: a straight blend of the two
    // end colours would give 0.5 for each.
    EXPECT_NEAR(mid.r, 1.0f, 1e-5f);
    EXPECT_NEAR(mid.g, 1.0f, 1e-5f);
    EXPECT_TRUE(HelpersSameColor(Helpers::GetColorForDifficulty(240), Color::get_red()));
    EXPECT_TRUE(HelpersSameColor(Helpers::GetColorForDifficulty(1000), Color::get_red()));
}

TEST_F(HelpersTest, EvenSpacingCentresItsStepsAndJitterShiftsEveryLaterValue)
{
    // Copies the list into a std::vector, so that a whole result can be compared at once.
    auto values = [](Transil::List<float>* list) {
        std::vector<float> out;
        for (int32_t i = 0; i < list->get_Count(); ++i)
            out.push_back(list->get_Item(i));
        return out;
    };
    // The step is (10 - 0) / 5 = 2 and each value sits in the middle of its step, so the first is
    // 0 + 1 and the last 10 - 1.
    EXPECT_EQ(values(Helpers::EvenSpacing(0, 10, 5, 0)), (std::vector<float>{1, 3, 5, 7, 9}));
    // Zero or a negative number of steps gives an empty list, not an error.
    EXPECT_TRUE(values(Helpers::EvenSpacing(0, 10, 0, 0)).empty());
    EXPECT_TRUE(values(Helpers::EvenSpacing(0, 10, -3, 1)).empty());
    std::vector<float> jittered = values(Helpers::EvenSpacing(0, 10, 5, 0.5f));
    ASSERT_EQ(jittered.size(), 5u);
    EXPECT_EQ(jittered[0], 1.0f);  // never jittered
    for (size_t i = 1; i < jittered.size(); ++i) {
        // Earlier draws move both neighbours alike, so a gap differs from the step of 2 by a
        // single draw, at most 0.5 either way. The 1e-5 allows for float rounding.
        EXPECT_GE(jittered[i] - jittered[i - 1], 2.0f - 0.5f - 1e-5f);
        EXPECT_LE(jittered[i] - jittered[i - 1], 2.0f + 0.5f + 1e-5f);
    }
}

TEST_F(HelpersTest, ExtensionsReplaceOneComponentAndPrintVectors)
{
    EXPECT_EQ(ExtensionMethods::OnLayer({1, 2, 3}, -10), (Vector3{1, 2, -10}));
    EXPECT_EQ(ExtensionMethods::FurtherForwardBy({1, 2, 3}, 5), (Vector3{1, 2, -2}));
    EXPECT_TRUE(HelpersSameColor(ExtensionMethods::WithA(Color::get_red(), 0.25f), Color{1, 0, 0, 0.25f}));
    VexilEngine::GameObject* parent = MakeObject("Parent");
    VexilEngine::GameObject* child = MakeObject("Child");
    child->get_transform()->set_parent(parent->get_transform());
    // The offset in x alone tells local from world setters: local x 2 becomes world 12, while y
    // and z read the same in both spaces.
    parent->get_transform()->set_position({10, 0, 0});
    ExtensionMethods::SetLocalX(child->get_transform(), 2);
    ExtensionMethods::SetY(child->get_transform(), 4);
    ExtensionMethods::SetZ(child->get_transform(), -1);
    EXPECT_EQ(child->get_transform()->get_position(), (Vector3{12, 4, -1}));
    EXPECT_EQ(child->get_transform()->get_localPosition(), (Vector3{2, 4, -1}));
    // Whole numbers print without a decimal part, and the decimal mark is a point.
    EXPECT_EQ(HelpersText(ExtensionMethods::ToBetterString({1.5f, -2, 0})), "X:1.5 ; Y:-2 ; Z:0");
}

TEST_F(HelpersTest, AFlashWithReturnEndsOnTheTextsOwnColour)
{
    VexilEngine::GameObject* object = MakeObject("Amount");
    auto* text = object->AddComponent<SdfText::SdfTextMesh>();
    // Three different channels, none of them 0 or 1, so a return to white, to a flash colour or to
    // swapped channels would fail the checks at the end.
    text->set_color(Color{0.25f, 0.5f, 0.75f, 1});
    Helpers::SwellText(text, true, true, true);
    auto* flashes = object->GetComponents<Game::FlashingText>();
    // The flash with return adds two components to the text's object: the first flash, then the
    // one that leads back to the starting colour.
    ASSERT_EQ(flashes->Length(), 2);
    EXPECT_TRUE(HelpersSameColor(flashes->Get(0)->startBottomBaseColor, Color{0.7f, 1, 0, 1}));  // yellow-green
    EXPECT_NE(object->GetComponent<Game::Bouncedown>(), nullptr);
    EXPECT_EQ(object->GetComponent<Game::Bouncedown>()->distanceUp, -0.15f);
    // 1.5 s of frames, enough for both flashes and the swell to finish, so what follows reads the
    // resting colour and scale.
    Frames(30, 0.05);
    const Color end = text->get_color();
    EXPECT_NEAR(end.r, 0.25f, 1e-3f);
    EXPECT_NEAR(end.g, 0.5f, 1e-3f);
    EXPECT_NEAR(end.b, 0.75f, 1e-3f);
    EXPECT_NEAR(object->get_transform()->get_localScale().y, 1.0f, 1e-4f);
}
