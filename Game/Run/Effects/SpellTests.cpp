// The spells cast from the board: the food's bites, the shell's shields, and the aimed spells that find nothing
// ahead of the party.
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Effects/AttackSpells.h"
#include "Game/Run/Effects/SupportSpells.h"
#include "Game/Run/Effects/TestSupport/EffectsTestSupport.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

namespace SpellTestsFile {

using namespace Game;
using SceneObject = VexilEngine::Object;
using VexilEngine::GameObject;

namespace {

class SpellTest : public EffectsTest::EffectsEngineTest {
protected:
    void SetUp() override
    {
        EffectsEngineTest::SetUp();
        Frame();
        // The party stands still: only the spells move it.
        m_Run->dead = true;
        m_Run->Progress = 0.3f;
    }

    template <class T>
    T* Cast(const char* variation = "")
    {
        T* spell = MakeObject("Spell")->AddComponent<T>();
        spell->SpellVariation = Transil::String::New(variation);
        return spell;
    }
};

TEST_F(SpellTest, EachFoodPushesThePartyByItsBites)
{
    const struct {
        const char* variation;
        float gain;
        float lastBite;  // seconds after the cast, 0.2 s between bites
    } foods[] = {{"", 0.11f, 0.6f}, {"Tomato", 0.11f, 0.6f}, {"Fish", 0.15f, 0.8f}, {"Chicken", 0.19f, 1.0f}};
    for (const auto& food : foods) {
        SCOPED_TRACE(food.variation);
        m_Run->Progress = 0.3f;
        Spell_Food* spell = Cast<Spell_Food>(food.variation);
        // Shortly before the last bite's moment the last bite is still owed.
        Frames(static_cast<int>((food.lastBite - 0.1f) / 0.02f), 0.02);
        EXPECT_LT(m_Run->Progress, 0.3f + food.gain - 0.02f);
        // A wait ends in the first frame at or past its moment: at 50 frames a second a 0.2 s wait may take an
        // eleventh frame, so the last bite is checked a little later than 0.1 s past its nominal moment.
        Frames(12, 0.02);
        EXPECT_NEAR(m_Run->Progress, 0.3f + food.gain, 0.005);
        Frames(45, 0.02);
        EXPECT_FALSE(SceneObject::op_Implicit(spell));  // gone 0.5 s after the meal
    }
}

TEST_F(SpellTest, TheShellFillsTheShieldsAFifthOfASecondAfterTheCastWhateverWasLostMeanwhile)
{
    Filter* filter = Filter::Get();
    ASSERT_NE(filter, nullptr);
    const int32_t full = filter->MaxShields();
    ASSERT_GT(full, 0);
    m_Run->currentShield = full;
    Cast<Spell_Shell>();
    Frame();
    const float shellBefore = m_Run->ShellTime;
    m_Run->currentShield = 0;  // lost in the 0.2 s
    Frames(20, 0.02);
    EXPECT_EQ(m_Run->currentShield, full);
    EXPECT_GE(shellBefore, 10.0f);
}

TEST_F(SpellTest, AnAimedSpellWithNothingAheadRemovesItself)
{
    MakeObject("Party")->AddComponent<EngagementWatcher>();
    Spell_Arrow* arrow = Cast<Spell_Arrow>();
    Spell_Shock* shock = Cast<Spell_Shock>();
    Frame();
    Frame();
    EXPECT_FALSE(SceneObject::op_Implicit(arrow));
    EXPECT_FALSE(SceneObject::op_Implicit(shock));
    EXPECT_EQ(Spell_Arrow::BaseDamage(false, false), 14);
    EXPECT_EQ(Spell_Arrow::BaseDamage(true, false), 45);
    EXPECT_EQ(Spell_Arrow::BaseDamage(true, true), 86);  // fast fire wins over the bow
}

}  // namespace

}  // namespace SpellTestsFile
