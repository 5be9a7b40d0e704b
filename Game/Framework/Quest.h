#pragma once
// The record of one quest: its texts, its dungeon, what it changes while included in a run, what it pays, its
// completion, two objective counters and one handler slot per kind of run event (an empty slot ignores that
// kind). Complete is for ever: nothing clears it. SetComplete marks it only while a run is live and not over;
// ForceSetComplete, for the profile merge, marks it anywhere.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"

#include "Platform/Transil/Delegate.h"

namespace Game {

// A quest's handler of one kind of run event, handed the event's record (one record class per kind, the raiser's).
using QuestEventHandler = Transil::Action<Transil::Object*>;

// A handler whose body takes the record of its slot's kind, E (InvalidCastException for a record of another class).
template <class E, class F>
QuestEventHandler* QuestEventHandlerFor(F body)
{
    return Transil::NewDelegateFromLambda<QuestEventHandler>(
        [body](Transil::Object* record) { body(Transil::Cast<E>(record)); });
}

using CurrencyRewards = Transil::Dictionary<CurrencyType, int32_t>;

struct Quest : Transil::Object {
    TRANSIL_CLASS(Quest);
    CONTENT_FIELD(Transil::String*, Title);
    CONTENT_FIELD(QuestType, questType);
    CONTENT_FIELD(Transil::String*, UnlockInformation);
    CONTENT_FIELD(Transil::String*, CompletionDescription);
    CONTENT_FIELD(int32_t, DungeonIndex);
    CONTENT_FIELD(int32_t, QuestIndex);
    CONTENT_FIELD(bool, IsComplete);
    CONTENT_FIELD(Transil::String*, IncludedModifier1);
    CONTENT_FIELD(Transil::String*, IncludedModifier2);
    CONTENT_FIELD(int32_t, QualityMod);
    CONTENT_FIELD(int32_t, DifficultyMod);
    CONTENT_FIELD(int32_t, Register1);
    CONTENT_FIELD(int32_t, Register2);
    CONTENT_FIELD(Transil::String*, RewardText);
    CONTENT_FIELD(Transil::String*, RewardSprite);
    CONTENT_FIELD(bool, Required);
    CONTENT_FIELD(int32_t, AdditionalGold);
    CONTENT_FIELD(int32_t, AdditionalPower);
    CONTENT_FIELD(int32_t, AdditionalThought);
    CONTENT_FIELD(int32_t, AdditionalDust);
    CONTENT_FIELD(bool, BossForce);
    CONTENT_FIELD(bool, EarlyBoss);
    CONTENT_FIELD(bool, UltraMythicForce);
    CONTENT_FIELD(QuestEventHandler*, OnMobKill);
    CONTENT_FIELD(QuestEventHandler*, OnDungeonComplete);
    CONTENT_FIELD(QuestEventHandler*, OnItemUsed);
    CONTENT_FIELD(QuestEventHandler*, OnCurrencyGained);
    CONTENT_FIELD(QuestEventHandler*, OnArtifactFound);
    CONTENT_FIELD(QuestEventHandler*, OnTileMatched);
    CONTENT_FIELD(QuestEventHandler*, OnShieldChange);
    CONTENT_FIELD(QuestEventHandler*, OnChestOpen);
    CONTENT_FIELD(QuestEventHandler*, OnTrapTerminated);
    CONTENT_FIELD(QuestEventHandler*, OnMobStatusChange);
    CONTENT_FIELD(QuestEventHandler*, OnDoruzarore);

    bool IsQuestComplete() { return IsComplete; }
    // p is not used.
    void SetComplete(bool p);
    void ForceSetComplete(bool p) { IsComplete = true; }
    // Gold, Power, Thought, Dust in that order, each only when not 0.
    CurrencyRewards* GetAdditionalRewards();
};

}  // namespace Game
