// The end card: the recruits' line by their count and the iron level, the lines fading in 2 s apart, and the
// rewind button answering from the start.
#include "Game/Framework/Repository.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Boat/VeryEnder.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

#include <string>

using Game::VeryEnder;
using GameDataTest::S;
using VexilEngine::GameObject;

namespace {

// Each test recruits monsters or changes the profile first and makes its card afterwards, because
// a card's line is judged after its own first frame.
class EndCardTest : public ProfileTest::ProfileEngineTest {
protected:
    SdfText::SdfTextMesh* Line(const char* name)
    {
        GameObject* object = MakeObject(name);
        object->AddComponent<VexilEngine::MeshRenderer>();
        return object->AddComponent<SdfText::SdfTextMesh>();
    }
    VeryEnder* Card()
    {
        GameObject* holder = MakeObject("VeryEnder");
        // The holder sleeps while the fields are set, so the card's start-up steps do not meet
        // unset lines or an unset button; waking it and running one frame then starts the card.
        holder->SetActive(false);
        auto* card = holder->AddComponent<VeryEnder>();
        card->CongratsLine = Line("Congrats");
        card->TitleLine = Line("Title");
        card->EndingLine = Line("Ending");
        card->TovikLine = Line("Tovik");
        card->RewindButton = MakeObject("Button")->AddComponent<Game::SimpleButton>();
        card->RewindButton->ButtonText = Line("Rewind");
        holder->SetActive(true);
        Frame();
        return card;
    }
    void Recruit(int count)
    {
        auto* mobs = m_Repository->GetAllMobs();
        // Marks the first monsters of the repository's list, so calls overlap instead of adding
        // up: Recruit(12) and then Recruit(39) leave 39 marked, as the first 12 names are merely
        // set to true again. The count must not exceed the list's size.
        for (int i = 0; i < count; ++i)
            m_Player->data->recruitedMobs->set_Item(mobs->get_Item(i)->MobName, true);
    }
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Repository = LoadedRepository();
        m_Player = Game::ThePlayer::Get();
        m_Player->data->recruitedMobs->Clear();
    }
    Game::Repository* m_Repository = nullptr;
    Game::ThePlayer* m_Player = nullptr;
};

TEST_F(EndCardTest, TheRecruitsLineCountsTheRecruitedMonsters)
{
    Recruit(12);
    // The dictionary now holds 13 names, yet the line must still say 12.
    m_Player->data->recruitedMobs->set_Item(S("Nobody of the lists"), true);  // not a monster of the content
    EXPECT_EQ(Card()->EndingLine->get_text()->ToUtf8(), "You recruited 12 Monsters");
    Recruit(39);
    EXPECT_EQ(Card()->EndingLine->get_text()->ToUtf8(), "You recruited every monster");
    // The 39 recruits stay marked, so this shows that iron level 4 takes precedence over the line
    // for a full roster.
    m_Player->data->RedeemedIronLevels->set_Item(4, true);
    EXPECT_EQ(Card()->EndingLine->get_text()->ToUtf8(), "You have reached your destination");
}

TEST_F(EndCardTest, TheLinesFadeInTwoSecondsApart)
{
    VeryEnder* card = Card();
    EXPECT_EQ(card->CongratsLine->get_color().a, 0.0f);
    Frames(25, 0.05);  // 1.3 s
    EXPECT_EQ(card->CongratsLine->get_color().a, 1.0f);
    EXPECT_EQ(card->TitleLine->get_color().a, 0.0f);
    Frames(110, 0.05);  // 6.8 s: the last line comes in from 7 s
    EXPECT_EQ(card->TovikLine->get_color().a, 0.0f);
    // The steps add up: 25 + 110 + 14 = 149 frames of 0.05 s are 7.45 s, on top of the frame run
    // in Card.
    Frames(14, 0.05);  // 7.5 s, a frame of each wait's resumption later
    EXPECT_EQ(card->TovikLine->get_color().a, 1.0f);
    EXPECT_EQ(card->RewindButton->ButtonText->get_color().a, 0.0f);
    // Another 2 s, the gap between two lines, brings in the button's text.
    Frames(40, 0.05);
    EXPECT_EQ(card->RewindButton->ButtonText->get_color().a, 1.0f);
}

}  // namespace
