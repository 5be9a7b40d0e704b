#pragma once
// The record of one quest: its texts, its dungeon, what it changes while included in a run, what it pays, its
// completion, two objective counters and one handler slot per kind of run event (an empty slot ignores that
// kind). Complete is for ever: nothing clears it. SetComplete marks it only while a run is live and not over;
// ForceSetComplete, for the profile merge, marks it anywhere.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"

#include "Platform/Transil/Delegate.h"

namespace Game {

struct ArtifactFoundData;
struct ChestOpenData;
struct CurrencyGainedData;
struct DoruzaroreData;
struct DungeonCompleteData;
struct ItemUsedData;
struct MobKilledData;
struct MobStatusChangeData;
struct ShieldChangeData;
struct TileMatchData;
struct TrapTerminatedData;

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
    CONTENT_FIELD(Transil::Action<MobKilledData*>*, OnMobKill);
    CONTENT_FIELD(Transil::Action<DungeonCompleteData*>*, OnDungeonComplete);
    CONTENT_FIELD(Transil::Action<ItemUsedData*>*, OnItemUsed);
    CONTENT_FIELD(Transil::Action<CurrencyGainedData*>*, OnCurrencyGained);
    CONTENT_FIELD(Transil::Action<ArtifactFoundData*>*, OnArtifactFound);
    CONTENT_FIELD(Transil::Action<TileMatchData*>*, OnTileMatched);
    CONTENT_FIELD(Transil::Action<ShieldChangeData*>*, OnShieldChange);
    CONTENT_FIELD(Transil::Action<ChestOpenData*>*, OnChestOpen);
    CONTENT_FIELD(Transil::Action<TrapTerminatedData*>*, OnTrapTerminated);
    CONTENT_FIELD(Transil::Action<MobStatusChangeData*>*, OnMobStatusChange);
    CONTENT_FIELD(Transil::Action<DoruzaroreData*>*, OnDoruzarore);

    bool IsQuestComplete() { return IsComplete; }
    // p is not used.
    void SetComplete(bool p);
    void ForceSetComplete(bool p) { IsComplete = true; }
    // Gold, Power, Thought, Dust in that order, each only when not 0.
    CurrencyRewards* GetAdditionalRewards();
};

}  // namespace Game

// The handler slots' types, published by the event records' own file (Profile/QuestEvents.cpp).
TRANSIL_PUBLISHED_TYPE(Transil::Action<Game::MobKilledData*>*);
TRANSIL_PUBLISHED_TYPE(Transil::Action<Game::DungeonCompleteData*>*);
TRANSIL_PUBLISHED_TYPE(Transil::Action<Game::ItemUsedData*>*);
TRANSIL_PUBLISHED_TYPE(Transil::Action<Game::CurrencyGainedData*>*);
TRANSIL_PUBLISHED_TYPE(Transil::Action<Game::ArtifactFoundData*>*);
TRANSIL_PUBLISHED_TYPE(Transil::Action<Game::TileMatchData*>*);
TRANSIL_PUBLISHED_TYPE(Transil::Action<Game::ShieldChangeData*>*);
TRANSIL_PUBLISHED_TYPE(Transil::Action<Game::ChestOpenData*>*);
TRANSIL_PUBLISHED_TYPE(Transil::Action<Game::TrapTerminatedData*>*);
TRANSIL_PUBLISHED_TYPE(Transil::Action<Game::MobStatusChangeData*>*);
TRANSIL_PUBLISHED_TYPE(Transil::Action<Game::DoruzaroreData*>*);
