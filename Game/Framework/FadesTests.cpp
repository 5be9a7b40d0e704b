// Fades on the frame loop (the zero-time shortcut, the own object's sprite, a delayed text fade), the flashing
// text's alternation and callback, and the full-screen flash's hold and end.
#include "Game/Framework/Fades.h"

#include "Game/TestSupport/GameEngineTest.h"

#include "Packages/SpriteToolkit/ShapedSprites.h"

#include "Runtime/ScriptingAPI/InputClasses.h"

#include <gtest/gtest.h>

using namespace Game;
using Packages::HashTween;
using VexilEngine::Color;
using VexilEngine::GameObject;

namespace {

// Global so that the captureless callback lambda can reach it; the test resets it before use.
int g_FadesCallbacks = 0;

class FadesTest : public GameTest::GameEngineTest {
protected:
    // Compares the summed red, green and blue differences and ignores alpha. The tolerance leaves
    // room for rounding in the trip through HSB.
    static bool Near(Color a, Color b)
    {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.05f;
    }
};

}  // namespace

TEST_F(FadesTest, AZeroTimeFadeSetsTheEndAlphaAtOnceAndAnEmptyFieldTakesTheOwnSprite)
{
    GameObject* object = MakeObject("Sprite");
    auto* sprite = object->AddComponent<SpriteToolkit::sk2dSprite>();
    sprite->set_color(Color{0.2f, 0.4f, 0.6f, 1.0f});
    auto* fade = object->AddComponent<FadeSprite>();
    EXPECT_EQ(fade->fadeFrom, 1.0f);
    EXPECT_EQ(fade->easeType, Packages::EaseType::easeOutSine);
    // The duration stays at zero, which selects the shortcut without a tween.
    fade->fadeTo = 0.3f;
    Frame();
    EXPECT_EQ(fade->spriteToFade, sprite);
    EXPECT_EQ(sprite->get_color().a, 0.3f);
    EXPECT_EQ(sprite->get_color().g, 0.4f);
    EXPECT_EQ(HashTween::Count(object), 0);

    GameObject* tiled = MakeObject("Tiled");
    auto* tiledSprite = tiled->AddComponent<SpriteToolkit::sk2dTiledSprite>();
    auto* tiledFade = tiled->AddComponent<FadeTiledSprite>();
    // Ten frames of 0.05 s give 0.5 s, well past the 0.2 s fade, so the alpha must have landed
    // exactly on its end value.
    tiledFade->SetParams(1.0f, 0.0f, 0.2f);
    Frames(10, 0.05);
    EXPECT_EQ(tiledFade->spriteToFade, tiledSprite);
    EXPECT_EQ(tiledSprite->get_color().a, 0.0f);
}

TEST_F(FadesTest, ADelayedTextFadeLeavesTheAlphaThenFadesAlongTheSine)
{
    GameObject* object = MakeObject("Text");
    auto* text = object->AddComponent<SdfText::SdfTextMesh>();
    text->set_color(Color{1, 0, 0, 0.9f});
    object->AddComponent<FadeText>()->SetParams(1.0f, 0.0f, 0.4f, 0.5f);
    // Still short of the 0.5 s delay. The starting alpha of 0.9 differs from the fade's own start
    // of 1, so the check shows that fadeFrom is not applied early.
    Frames(9, 0.05);  // 0.45 s
    EXPECT_EQ(text->get_color().a, 0.9f);
    // 21 frames make 1.05 s, past the end at 0.5 + 0.4 = 0.9 s.
    Frames(12, 0.05);
    EXPECT_EQ(text->get_color().a, 0.0f);
    EXPECT_EQ(text->get_color().r, 1.0f);
}

TEST_F(FadesTest, FlashingTextAlternatesPairsEveryIntervalAndCallsBackAtTheEnd)
{
    GameObject* object = MakeObject("Text");
    auto* text = object->AddComponent<SdfText::SdfTextMesh>();
    auto* flash = object->AddComponent<FlashingText>();
    flash->startBaseColor = flash->endBaseColor = Color::get_red();
    flash->startSecondColor = flash->endSecondColor = Color::get_blue();
    flash->flashDuration = 0.25f;
    flash->flashInterval = 0.06f;
    g_FadesCallbacks = 0;
    flash->callback = Transil::NewDelegateFromLambda<Transil::Action<>>([] { ++g_FadesCallbacks; });
    Frame(0.0);  // Start: the colours' copies and the tween
    // Calls FlashUpdate directly to choose exact times, which works only because the frame above
    // has already run Start and filled the HSB copies.
    for (float v = 0.0f; v < 0.25f; v += 0.01f) {
        SCOPED_TRACE(v);
        flash->FlashUpdate(v);
        // 0.12 is one full cycle of two 0.06 s intervals.
        const bool base = std::fmod(v, 0.12f) < 0.06f;
        EXPECT_TRUE(Near(text->get_color(), base ? Color::get_red() : Color::get_blue()));
    }
    // 0.2 s is short of the 0.25 s flash, so no callback yet; the next ten frames reach 0.4 s, and
    // the count must be exactly one.
    Frames(10, 0.02);
    EXPECT_EQ(g_FadesCallbacks, 0);
    Frames(10, 0.02);
    EXPECT_EQ(g_FadesCallbacks, 1);
    EXPECT_NE(object->GetComponent<FlashingText>(), nullptr);  // stays
}

TEST_F(FadesTest, AFullScreenFlashHoldsItsPeakThroughItsBonusAndIsGoneAfterTheFadeOut)
{
    GameObject* object = MakeObject("Flash");
    auto* flash = object->AddComponent<FullScreenFlash>();
    flash->flashSprite = object->AddComponent<SpriteToolkit::sk2dSprite>();
    flash->bonusDuration = 1.0f;
    // The alpha of 0.2 is a decoy: the peak checked below must come from alphaTarget, which
    // defaults to 1.
    flash->ColorTarget = Color{0, 1, 0, 0.2f};
    flash->Flash();
    EXPECT_EQ(object->get_transform()->get_position(), (VexilEngine::Vector3{0, 0, -480}));
    // The rise ends at 0.1 s and the fall begins at 1.0 + 0.1 = 1.1 s, so this samples the middle
    // of the hold.
    Frames(12, 0.05);  // 0.6 s
    EXPECT_EQ(flash->flashSprite->get_color().a, 1.0f);
    EXPECT_EQ(flash->flashSprite->get_color().g, 1.0f);
    Frames(10, 0.05);  // 1.1 s
    EXPECT_TRUE(VexilEngine::Object::op_Implicit(object));
    // The fall takes 0.4 s and ends at about 1.5 s, after which Die has destroyed the object.
    Frames(12, 0.05);  // 1.7 s
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(object));
}
