// The notification's two looks (loot name or currency amount), the flicker of rare loot only, the scale rounded to
// hundredths away from zero, the alpha along its curve, and the two-second rise that leaves the object in place.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/ItemNotification.h"
#include "Game/TestSupport/GameEngineTest.h"

#include "Packages/SpriteToolkit/SpriteCollectionData.h"

#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

using namespace Game;
using SdfText::SdfTextMesh;
using SdfText::VertexGradient;
using Transil::String;
using VexilEngine::AnimationCurve;
using VexilEngine::Color;
using VexilEngine::GameObject;

namespace {

// Builds a whole notification by hand, with its meshes, icon and curves, since GoWith and
// TextEffectsUpdate use them all without creating any.
class ItemNotificationTest : public GameTest::GameEngineTest {
protected:
    // A curve through (time, value) pairs.
    static AnimationCurve* Curve(std::initializer_list<std::pair<float, float>> keys)
    {
        auto* curve = Transil::New<AnimationCurve>();
        auto* array = Transil::Array<VexilEngine::Keyframe>::New(int32_t(keys.size()));
        int32_t i = 0;
        for (auto [time, value] : keys) {
            VexilEngine::Keyframe key{};
            key.m_Time = time;
            key.m_Value = value;
            array->Set(i++, key);
        }
        curve->SetKeys(array);
        return curve;
    }
    ItemNotification* MakeNotification()
    {
        GameObject* object = MakeObject("Notification");
        auto* notice = object->AddComponent<ItemNotification>();
        // Each part gets its own child object, because GoWith switches the objects of the unused
        // look off while the notification itself must stay active.
        auto child = [this, object](const char* name) {
            GameObject* c = MakeObject(name);
            c->get_transform()->set_parent(object->get_transform());
            return c;
        };
        notice->itemMesh = child("Item")->AddComponent<SdfTextMesh>();
        notice->currencyMesh = child("Amount")->AddComponent<SdfTextMesh>();
        GameObject* iconObject = child("Icon");
        // An atlas without the icons: the icon's sprite is asked for by name and not found.
        auto* atlas = iconObject->AddComponent<SpriteToolkit::sk2dSpriteCollectionData>();
        atlas->version = SpriteToolkit::sk2dSpriteCollectionData::CURRENT_VERSION;
        atlas->spriteDefinitions = Transil::Array<SpriteToolkit::sk2dSpriteDefinition*>::New(0);
        atlas->spriteCollectionName = String::New("TestAtlas");
        notice->currencyIcon = iconObject->AddComponent<SpriteToolkit::sk2dSprite>();
        // Both the collection and its instance point at the same atlas, so the icon has one to
        // search when GoWith asks for a sprite name.
        notice->currencyIcon->collection = notice->currencyIcon->collectionInst = atlas;
        // Over the run the scale goes from 0 to 1, the height from 0 to 2 and the alpha from 1 to
        // 0. Tests that need a value between the keys ask the curve itself, so they do not depend
        // on how it bends.
        notice->TextScaleCurve = Curve({{0, 0}, {1, 1}});
        notice->YCurve = Curve({{0, 0}, {1, 2}});
        notice->AlphaCurve = Curve({{0, 1}, {1, 0}});
        // A start away from the origin shows that the rise is added to the resting height and does
        // not replace it.
        object->get_transform()->set_localPosition({1, 2, 3});
        return notice;
    }
    static bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
};

}  // namespace

TEST_F(ItemNotificationTest, ACurrencyShowsItsAmountInItsGradientAndNeverFlickers)
{
    ItemNotification* notice = MakeNotification();
    notice->GoWith(CurrencyType::Power, 25);
    EXPECT_FALSE(notice->itemMesh->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(notice->currencyIcon->get_gameObject()->get_activeSelf());
    EXPECT_EQ(String::ToUtf8(notice->currencyMesh->get_text()), "25");
    // Still the tiny scale GoWith sets, since no frame has been stepped.
    EXPECT_EQ(notice->get_transform()->get_localScale().x, 0.001f);
    EXPECT_FALSE(notice->ShouldFlash());
    // 0.01 and 0.03 fall in the two halves of a flicker, so a label that flickered would show the
    // bright gradient at 0.03.
    for (float f : {0.01f, 0.03f, 0.5f}) {
        notice->TextEffectsUpdate(f);
        EXPECT_TRUE(Same(notice->currencyMesh->get_colorGradient().topLeft, Helpers::PowerGradient.topLeft));
        EXPECT_EQ(notice->currencyMesh->get_color().a, notice->AlphaCurve->Evaluate(f));
    }
    // The resting height of 2 plus the curve at 0.5, the last progress passed in the loop.
    EXPECT_EQ(notice->get_transform()->get_localPosition().y, 2.0f + notice->YCurve->Evaluate(0.5f));
}

TEST_F(ItemNotificationTest, RareLootAndAboveFlickerTenTimesASecondCommonLootDoesNot)
{
    // Uncommon and Rare stand on either side of the limit in ShouldFlash; Common and Relic are
    // cases further out.
    const std::pair<LootRarity, bool> cases[] = {{LootRarity::Common, false},
                                                 {LootRarity::Uncommon, false},
                                                 {LootRarity::Rare, true},
                                                 {LootRarity::Relic, true}};
    for (auto [rarity, flickers] : cases) {
        // A failure inside the loop then names the rarity it happened with.
        SCOPED_TRACE(int(rarity));
        // A new notification for each rarity, so no template, gradient or hidden object carries
        // over from the previous case.
        ItemNotification* notice = MakeNotification();
        auto* boot = Transil::New<Game::LootTemplate>();
        boot->LootName = String::New("Old Boot");
        boot->Rarity = rarity;
        notice->GoWith(boot);
        EXPECT_EQ(notice->thisTemplate, boot);
        EXPECT_FALSE(notice->currencyMesh->get_gameObject()->get_activeSelf());
        EXPECT_EQ(String::ToUtf8(notice->itemMesh->get_text()), "Old Boot");
        EXPECT_EQ(notice->ShouldFlash(), flickers);
        const VertexGradient base = Helpers::GetGradientForRarity(rarity);
        notice->TextEffectsUpdate(0.03f);  // the flash half of a flicker
        const Color top = notice->itemMesh->get_colorGradient().topLeft;
        // The bright look is the rarity colour plus 0.8 in red, green and blue and 1 in alpha.
        // Loot that does not flicker keeps the plain gradient at the same moment.
        if (flickers)
            EXPECT_TRUE(Same(top, Color::op_Addition(base.topLeft, Color{0.8f, 0.8f, 0.8f, 1})));
        else
            EXPECT_TRUE(Same(top, base.topLeft));
        notice->TextEffectsUpdate(0.01f);  // the base half
        // Needs a tolerance because flickering loot has its base colours converted to hue form and
        // back, which can round.
        EXPECT_NEAR(notice->itemMesh->get_colorGradient().topLeft.g, base.topLeft.g, 1e-4f);
    }
}

TEST_F(ItemNotificationTest, TheScaleRoundsToHundredthsAwayFromZero)
{
    ItemNotification* notice = MakeNotification();
    notice->GoWith(CurrencyType::Gold, 1);
    // 0.987 becomes 98.7 and rounds to 99. 0.125 is exact in binary and becomes 12.5, a true half,
    // which goes up to 13; rounding halves to even would give 12. 0.5 is already a whole number of
    // hundredths.
    const std::pair<float, float> cases[] = {{0.987f, 0.99f}, {0.125f, 0.13f}, {0.5f, 0.5f}};
    for (auto [value, scale] : cases) {
        // A single key holds the curve at one value, so the progress of 0.4 passed below has no
        // influence on the scale.
        notice->TextScaleCurve = Curve({{0, value}});
        notice->TextEffectsUpdate(0.4f);
        EXPECT_FLOAT_EQ(notice->get_transform()->get_localScale().x, scale) << value;
    }
}

TEST_F(ItemNotificationTest, TheRiseTakesTwoSecondsAndLeavesTheObject)
{
    ItemNotification* notice = MakeNotification();
    notice->GoWith(CurrencyType::Dust, 3);
    // 1.5 s of the 2 s rise, so the label is partly faded: the alpha is well below its start of 1
    // but not yet 0.
    Frames(30, 0.05);
    EXPECT_LT(notice->currencyMesh->get_color().a, 0.6f);
    EXPECT_GT(notice->currencyMesh->get_color().a, 0.0f);
    // One more second makes 2.5 s, past the end of the tween, so alpha and scale rest on the last
    // keys of their curves, 0 and 1.
    Frames(20, 0.05);
    EXPECT_EQ(notice->currencyMesh->get_color().a, 0.0f);
    EXPECT_NEAR(notice->get_transform()->get_localScale().x, 1.0f, 1e-6f);
    // This conversion is false for a destroyed object, so true shows that the end of the rise does
    // not remove the notification.
    EXPECT_TRUE(VexilEngine::Object::op_Implicit(notice));
}
