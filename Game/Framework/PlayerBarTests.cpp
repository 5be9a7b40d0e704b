// The bar's count to the profile (its first step, its exact end, a change absorbed mid-count), the flash that
// never compounds, the fade, and the price block's visibility rules and row layout.
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

using namespace Game;
using SdfText::SdfTextMesh;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::GameObject;
using VexilEngine::Vector3;

namespace {

// Each test gets a fresh player and no bar. The static instances of both classes are cleared on
// the way in and on the way out, because they outlive a test's objects.
class PlayerBarTest : public GameTest::GameEngineTest {
protected:
    void SetUp() override
    {
        GameEngineTest::SetUp();
        // A fatal assertion in the base SetUp ends just that function, so it is checked here
        // before anything is built on a half-made engine.
        if (HasFatalFailure())
            return;
        ThePlayer::instance = nullptr;
        PlayerBar::instance = nullptr;
        m_Player = MakeObject("Player")->AddComponent<ThePlayer>();
    }
    void TearDown() override
    {
        ThePlayer::instance = nullptr;
        PlayerBar::instance = nullptr;
        GameEngineTest::TearDown();
    }
    SdfTextMesh* MakeText(const char* name) { return MakeObject(name)->AddComponent<SdfTextMesh>(); }
    // The object stays inactive until its four texts are assigned, so no start-up method can run
    // on a half-wired bar. The caller runs a Frame() for Start. The icon fields are left unset.
    PlayerBar* MakeBar()
    {
        GameObject* object = MakeObject("Bar");
        object->SetActive(false);
        auto* bar = object->AddComponent<PlayerBar>();
        bar->GoldText = MakeText("Gold");
        bar->DustText = MakeText("Dust");
        bar->PowerText = MakeText("Power");
        bar->ThoughtText = MakeText("Thought");
        object->SetActive(true);
        return bar;
    }
    static std::string Text(SdfTextMesh* text) { return String::ToUtf8(text->get_text()); }
    // Exact, without tolerance: the tests expect colours that were assigned or put back unchanged.
    static bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
    ThePlayer* m_Player = nullptr;
};

}  // namespace

TEST_F(PlayerBarTest, TheBarCountsInOneSecondAndEndsOnAChangeMadeMidCount)
{
    // The first pass counts from 100 to 200 undisturbed; the second moves the target to 300 on the
    // way. The player is shared by both passes, so its gold is set back to 100 at the top.
    for (bool change : {false, true}) {
        SCOPED_TRACE(change);
        m_Player->data->CurrentGold = 100;
        PlayerBar* bar = MakeBar();
        Frame();  // Start
        EXPECT_EQ(PlayerBar::Get(), bar);
        // Start takes over the profile's amount at once instead of counting up to it from zero.
        EXPECT_EQ(bar->CurrentGoldAmount, 100);
        m_Player->data->CurrentGold = 200;
        Frame();  // the count starts: its first step shows the start value
        EXPECT_TRUE(bar->steppingGold);
        EXPECT_EQ(Text(bar->GoldText), "100");
        int frames = 0;
        // The cap of 100 frames turns a count that does not end into a failure of the frame bound
        // below rather than a hang.
        while (bar->steppingGold && frames < 100) {
            if (change && frames == 10)
                m_Player->data->CurrentGold = 300;
            // The shown amount may pause between two frames but must not fall, not even when the
            // target jumps.
            const int32_t before = bar->CurrentGoldAmount;
            Frame();
            ++frames;
            EXPECT_GE(bar->CurrentGoldAmount, before);
        }
        // The same bounds hold for the changed pass: had the change at frame 10 begun a new
        // second, the count would take about 30 frames.
        EXPECT_GE(frames, 19);  // a second at 20 frames a second
        EXPECT_LE(frames, 22);
        EXPECT_EQ(bar->CurrentGoldAmount, change ? 300 : 200);
        EXPECT_EQ(Text(bar->GoldText), change ? "300" : "200");
        // With the shown amount equal to the profile's, further frames must not start another
        // count.
        Frames(3);
        EXPECT_FALSE(bar->steppingGold);
        // The finished bar is forgotten and destroyed, and a frame is run, before the next pass
        // makes its own, so that Get() cannot answer with the old one.
        PlayerBar::instance = nullptr;
        VexilEngine::Object::Destroy(bar->get_gameObject());
        Frame();
    }
}

// A screen narrower than the bar's layout (the test screen is square: a camera of orthographic size 320 shows 640
// world units across) cuts its camera's view at both sides; the bar, laid out from the view's left edge on the
// widest screen, moves right by what is cut off, and only by the camera that draws its layer.
TEST_F(PlayerBarTest, TheBarMovesInToTheLeftEdgeOfItsCamerasView)
{
    // The view reaches 320 to each side of the camera, so its left edge is cameraX - 320: 568
    // gives 248, 320 gives 0, and 200 gives -120, which must not pull the bar left. A mask of -1
    // has every layer's bit set; 1 << 5 has that of layer 5 alone.
    struct Case {
        float cameraX;
        int32_t cullingMask;
        float barX;
    } cases[] = {
        {568.0f, -1, 248.0f},    // the view runs from 248 to 888: the bar moves in to its left edge
        {320.0f, -1, 0.0f},      // the view starts at the bar: it stays
        {200.0f, -1, 0.0f},      // the view starts left of the bar: it stays
        {568.0f, 1 << 5, 0.0f},  // a camera that does not draw the bar's layer (0) moves nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraX);
        GameObject* cameraObject = MakeObject("Camera");
        cameraObject->get_transform()->set_position(Vector3{c.cameraX, 320.0f, -500.0f});
        auto* camera = cameraObject->AddComponent<VexilEngine::Camera>();
        camera->set_orthographic(true);
        camera->set_orthographicSize(320.0f);
        camera->set_cullingMask(c.cullingMask);
        // The camera is fully set up before the bar's first frame, because the position is checked
        // right after that frame.
        PlayerBar* bar = MakeBar();
        bar->get_transform()->set_position(Vector3{0.0f, 560.0f, 0.0f});
        Frame();  // Start
        EXPECT_FLOAT_EQ(bar->get_transform()->get_position().x, c.barX);
        // The height is compared too: the correction is sideways.
        EXPECT_FLOAT_EQ(bar->get_transform()->get_position().y, 560.0f);
        PlayerBar::instance = nullptr;
        VexilEngine::Object::Destroy(bar->get_gameObject());
        // The camera goes as well, or the next case would run with two cameras.
        VexilEngine::Object::Destroy(cameraObject);
        Frame();
    }
}

// A second flash begins while the first is still showing. If it took the half-white colour of that
// moment as its base, the text would end up paler than it began; the expected end is the gradient
// from before both.
TEST_F(PlayerBarTest, FlashesRestoreTheGradientCapturedAtStartAndRefuseOtherCurrencies)
{
    PlayerBar* bar = MakeBar();
    SdfText::VertexGradient start = bar->DustText->get_colorGradient();
    // An unusual colour in one corner lets the test tell a true restore from a reset to some
    // default. It has to be set before the first frame, when Start reads it.
    start.topLeft = Color{0.2f, 0.3f, 0.4f, 1.0f};
    bar->DustText->set_colorGradient(start);
    Frame();  // Start captures
    bar->FlashCurrency(CurrencyType::Dust);
    Frame();
    EXPECT_FALSE(SameColor(bar->DustText->get_colorGradient().topLeft, start.topLeft));  // flashed white-ward
    bar->FlashCurrency(CurrencyType::Dust);
    // Twenty frames of 0.05 make one second, time enough for both flashes to finish.
    Frames(20, 0.05);
    EXPECT_TRUE(SameColor(bar->DustText->get_colorGradient().topLeft, start.topLeft));
    // The finished flashes must also have removed their components, so they do not pile up on the
    // text.
    EXPECT_EQ(bar->DustText->get_gameObject()->GetComponents<QuickTextFlash>()->Length(), 0);
    // The cast makes a value FlashCurrency has to refuse, and the raise must name the offending
    // parameter.
    EXPECT_EQ(GameTest::ParamOfRaise([bar] { bar->FlashCurrency(CurrencyType(7)); }), "currencyType");
}

// Replacing differs from scaling: the corner that starts at 0.2 must come out at 0.5, where a
// multiplication would give 0.1.
TEST_F(PlayerBarTest, GradientWithAReplacesEveryCornersAlpha)
{
    SdfText::VertexGradient g{};
    g.topLeft = Color{1, 0, 0, 1};
    g.bottomRight = Color{0, 1, 0, 0.2f};
    SdfText::VertexGradient out = PlayerBar::GradientWithA(g, 0.5f);
    EXPECT_TRUE(SameColor(out.topLeft, Color{1, 0, 0, 0.5f}));
    EXPECT_TRUE(SameColor(out.bottomRight, Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(out.topRight.a, 0.5f);
    EXPECT_EQ(out.bottomLeft.a, 0.5f);
}

namespace {

// Derives from the bar's fixture for its text and colour helpers.
class CurrencyDisplayTest : public PlayerBarTest {
protected:
    // A display whose four entries are each a holder with an icon and a number.
    CurrencyDisplay* MakeDisplay()
    {
        auto* display = MakeObject("Display")->AddComponent<CurrencyDisplay>();
        // The text and icon pointers are taken by reference, so the lambda fills the display's own
        // fields. Icon and number share a holder, which lets the layout move the pair as one.
        auto entry = [this, display](const char* name, SdfTextMesh*& text, SpriteToolkit::sk2dSprite*& icon) {
            GameObject* holder = MakeObject(name);
            holder->get_transform()->set_parent(display->get_transform());
            GameObject* iconObject = MakeObject("Icon");
            iconObject->get_transform()->set_parent(holder->get_transform());
            icon = iconObject->AddComponent<SpriteToolkit::sk2dSprite>();
            GameObject* textObject = MakeObject("Number");
            textObject->get_transform()->set_parent(holder->get_transform());
            text = textObject->AddComponent<SdfTextMesh>();
        };
        entry("Gold", display->goldCostTextMesh, display->goldCostSprite);
        entry("Thought", display->thoughtCostMesh, display->thoughtCostSprite);
        entry("Power", display->powerCostMesh, display->powerCostSprite);
        entry("Dust", display->dustCostMesh, display->dustCostSprite);
        display->horizontalOrientation = true;
        return display;
    }
    // Reads the holder's position, not the icon's, and in local space, so it is relative to the
    // display.
    static float HolderX(SpriteToolkit::sk2dSprite* icon)
    {
        return icon->get_transform()->get_parent()->get_localPosition().x;
    }
    // Looks at the object's own active flag; a hidden parent does not count.
    static bool Shown(VexilEngine::Component* c) { return c->get_gameObject()->get_activeSelf(); }
};

}  // namespace

TEST_F(CurrencyDisplayTest, ARowPlacesTheVisibleEntriesAndShiftsThemToTheCentre)
{
    CurrencyDisplay* display = MakeDisplay();
    // The positions expected below are worked out from this default padding, so it is checked
    // first.
    EXPECT_EQ(display->horizontalPadding, (Vector3{1.1f, 0, 0}));
    display->SetValues(5, 0, 0, 7);
    EXPECT_TRUE(Shown(display->goldCostSprite));
    EXPECT_FALSE(Shown(display->thoughtCostSprite));
    EXPECT_FALSE(Shown(display->powerCostMesh));
    EXPECT_EQ(Text(display->dustCostMesh), "7");
    // Gold and dust lie one padding apart, at 0 and 1.1, and both move left by 0.785714, which
    // puts dust at 0.314286. The hidden thought and power between them take up no room.
    EXPECT_NEAR(HolderX(display->goldCostSprite), -0.785714f, 1e-5f);
    EXPECT_NEAR(HolderX(display->dustCostSprite), 1.1f - 0.785714f, 1e-5f);

    display->HideAll();
    // The list names its element type because sprites and texts have no common pointer type to
    // deduce.
    for (VexilEngine::Component* c : std::initializer_list<VexilEngine::Component*>{
             display->goldCostSprite, display->goldCostTextMesh, display->dustCostSprite, display->powerCostSprite})
        EXPECT_FALSE(Shown(c));
}

TEST_F(CurrencyDisplayTest, ZeroesFollowTheirIconWhenSpritedAndNumbersHideInIconMode)
{
    CurrencyDisplay* display = MakeDisplay();
    // This call sets the stage: with showZeroWhenSprited on, the next one decides about each zero
    // by whether that entry's icon is already visible. Gold therefore shows "0", while thought
    // stays hidden.
    display->SetValues(3, 0, 0, 0);  // gold shown, the rest hidden
    display->showZeroWhenSprited = true;
    display->SetValues(0, 0, 0, 0);
    EXPECT_TRUE(Shown(display->goldCostSprite));
    EXPECT_EQ(Text(display->goldCostTextMesh), "0");
    EXPECT_FALSE(Shown(display->thoughtCostSprite));
    display->noNumberMode = true;
    // Gold and thought both have amounts here, so their numbers are hidden by the mode and not for
    // being zero.
    display->SetValues(1, 2, 0, 0);
    EXPECT_TRUE(Shown(display->thoughtCostSprite));
    EXPECT_FALSE(Shown(display->thoughtCostMesh));
    EXPECT_FALSE(Shown(display->goldCostTextMesh));
}

TEST_F(CurrencyDisplayTest, TheButtonShowsItsPriceInItsOwnOrderOrAGreyMessage)
{
    auto* button = MakeObject("Button")->AddComponent<CurrencyButton>();
    button->CurrencyDisplay = MakeDisplay();
    button->ButtonText = MakeText("Label");
    // Four different amounts expose a mix-up: the button takes power before thought, the display
    // thought before power, so passing the arguments straight through would swap 20 and 30.
    button->ShowCurrency(10, 20, 30, 40);
    EXPECT_EQ(Text(button->CurrencyDisplay->goldCostTextMesh), "10");
    EXPECT_EQ(Text(button->CurrencyDisplay->powerCostMesh), "20");
    EXPECT_EQ(Text(button->CurrencyDisplay->thoughtCostMesh), "30");
    EXPECT_EQ(Text(button->CurrencyDisplay->dustCostMesh), "40");
    // With a price on show the label sits at a raised local height.
    EXPECT_NEAR(button->ButtonText->get_transform()->get_localPosition().y, 0.14f, 1e-6f);
    button->ShowNoCurrency(String::New("Sold out"));
    EXPECT_EQ(Text(button->ButtonText), "Sold out");
    EXPECT_TRUE(SameColor(button->ButtonText->get_color(), Color{0.5f, 0.5f, 0.5f, 1}));
    // The gold icon was visible for the price of 10, so the message must actively hide the price
    // block.
    EXPECT_FALSE(Shown(button->CurrencyDisplay->goldCostSprite));
}
