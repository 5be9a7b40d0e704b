// The social layer's choice on this platform (the Steam variant, started, never ready) and its report path, and the
// small components: orientation smashing, the colour pin, the pair fade and the absent editor's sorting layers.
#include "Game/Framework/Socialite.h"

#include "Game/Framework/SmallComponents.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Locator.h"

#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace Game;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::GameObject;

namespace {

constexpr const char* kSocialReady = "Server ready for socialite, reporting achievements";

class SocialiteTest : public GameTest::GameEngineTest {
protected:
    void TearDown() override
    {
        Socialite::instance = nullptr;
        ThePlayer::instance = nullptr;
        Locator::SetPortraitForTests(false);
        GameEngineTest::TearDown();
    }
};

}  // namespace

TEST_F(SocialiteTest, OnThisPlatformTheSteamVariantStartsAndNeverReportsReady)
{
    MakeObject("Player")->AddComponent<ThePlayer>()->data->AchievementsDone->set_Item(String::New("FirstBlood"), true);
    GameObject* steamObject = MakeObject("Steam");
    steamObject->SetActive(false);
    auto* steam = steamObject->AddComponent<SteamSocialiteImpl>();
    auto* social = MakeObject("Social")->AddComponent<Socialite>();
    social->SteamImpl = steam;
    LogCapture log;
    Frames(3);
    EXPECT_EQ(Socialite::Get(), social);
    EXPECT_EQ(social->impl, steam);
    EXPECT_TRUE(steamObject->get_activeSelf());
    EXPECT_FALSE(steam->IsReady());
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), kSocialReady), 0);
    // A service that does report ready reaches the handler, which walks the achievements and sends nothing.
    LogCapture ready;
    steam->FireReadyToReport();
    EXPECT_EQ(LogCapture::CountOccurrences(ready.Stop(), kSocialReady), 1);
}

TEST_F(SocialiteTest, WithoutASteamImplementationNothingStarts)
{
    auto* social = MakeObject("Social")->AddComponent<Socialite>();
    Frames(2);
    EXPECT_EQ(social->impl, nullptr);
    auto* record = Transil::New<Achievement_t>(String::New("A1"), String::New("Name"), String::New("Desc"));
    EXPECT_FALSE(record->m_bAchieved);
    EXPECT_EQ(String::ToUtf8(record->m_strDescription), "Desc");
}

TEST_F(SocialiteTest, ObjectsOfTheOtherOrientationGoAtOnce)
{
    auto make = [this](bool portrait) {
        GameObject* object = MakeObject("Element");
        object->SetActive(false);
        object->AddComponent<OrientationSmasher>()->ElementOrientationIsPortrait = portrait;
        object->SetActive(true);
        return object;
    };
    for (const bool portrait : {false, true}) {
        SCOPED_TRACE(portrait);
        Locator::SetPortraitForTests(portrait);
        EXPECT_FALSE(VexilEngine::Object::op_Implicit(make(!portrait)));
        EXPECT_TRUE(VexilEngine::Object::op_Implicit(make(portrait)));
    }
}

TEST_F(SocialiteTest, APairFadesOnlyWhatItHoldsAndTheForcerPinsTheColour)
{
    auto* sprite = MakeObject("Icon")->AddComponent<SpriteToolkit::sk2dSprite>();
    sprite->set_color(Color{0.2f, 0.4f, 0.6f, 1});
    auto* pair = Transil::New<InfoPair>();
    pair->sprite = sprite;
    pair->FadeElementsTo(0.5f);
    const Color c = sprite->get_color();
    EXPECT_EQ(c.a, 0.5f);
    EXPECT_EQ(c.g, 0.4f);

    auto* forcer = sprite->get_gameObject()->AddComponent<sk2dColorUpdateForcer>();
    forcer->target = sprite;
    forcer->color = Color{1, 0, 1, 1};
    Frame();
    EXPECT_EQ(sprite->get_color().g, 0.0f);
    EXPECT_EQ(sprite->get_color().b, 1.0f);
}

TEST_F(SocialiteTest, OnADeviceTheSortingLayersAreNotAvailable)
{
    EXPECT_EQ(SortingLayerHelper::sortingLayerNames(), nullptr);
    EXPECT_EQ(SortingLayerHelper::GetSortingLayerIDForIndex(3), 0);
    EXPECT_EQ(SortingLayerHelper::GetSortingLayerIDForName(String::New("Default")), 0);
    EXPECT_EQ(SortingLayerHelper::GetSortingLayerNameFromID(0), nullptr);
    EXPECT_EQ(InjectFromWorld<Socialite>(nullptr), nullptr);
}
