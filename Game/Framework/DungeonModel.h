#pragma once
// One playable dungeon: its template, the charts that pick its monsters, chest levels, chest currencies and
// loot, the run's quality and difficulty, the included quests and modifiers in force, and a snapshot of those
// values that a restart goes back to. Made in the hub from a template, carried into the run scene, found there
// through GetCurrentDungeon.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/RollChart.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace Game {

struct Quest;

using ModifierList = Transil::List<DungeonModifierTemplate*>;

struct Dungeon : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Dungeon);
    CONTENT_FIELD(DungeonTemplate*, Template);
    CONTENT_FIELD(RollChart<MobTemplate*>*, MobRollchart);
    CONTENT_FIELD(RollChart<int32_t>*, ChestLevelRollchart);
    CONTENT_FIELD(RollChart<LootTemplate*>*, LootRollchart);
    CONTENT_FIELD(RollChart<CurrencyType>*, ChestCurrencyRollchart);
    CONTENT_FIELD(MobTemplate*, BossMob);
    CONTENT_FIELD(GauntletDungeonSpecification*, spec);
    CONTENT_FIELD(int32_t, PowerAndThoughtAmount);
    CONTENT_FIELD(int32_t, CurrentDifficulty);
    CONTENT_FIELD(int32_t, CurrentQuality);
    CONTENT_FIELD(bool, DoneUltraMythic);
    CONTENT_FIELD(Transil::List<Quest*>*, CurrentlyIncludedQuests);
    CONTENT_FIELD(ModifierList*, CurrentModifiers);
    CONTENT_FIELD(ModifierList*, backupMods);
    CONTENT_FIELD(int32_t, backupQuality);
    CONTENT_FIELD(int32_t, backupDifficulty);

    // The cached dungeon of the loaded scenes, refound when it was destroyed; null when there is none.
    static Dungeon* GetCurrentDungeon();
    // Forgets the cached dungeon (a test's fresh engine).
    static void ClearCache();
    // Everything is looked up before the object is made: a missing monster, modifier or loot level, or one
    // monster named twice among Mob1 to Mob3, raises and makes nothing.
    static Dungeon* CreateFromTemplate(DungeonTemplate* dungeonTemplate);
    // mob1 40, mob2 30, mob3 30; the boss is not in the chart.
    static RollChart<MobTemplate*>* GenerateMobRollchart(MobTemplate* mob1, MobTemplate* mob2, MobTemplate* mob3,
                                                         MobTemplate* bossMob);
    static float GetLevelRollModiferForLevelDifference(int32_t diff);
    static float GetRarityModifierFor(LootRarity lootRarity);
    // The loot chart's weight: level modifier x 10000 x rarity modifier in single precision, halves to even.
    static int32_t LootWeightFor(int32_t levelDifference, LootRarity rarity);
    int32_t GetCurrencyAmountFor(CurrencyType currencyType, int32_t chestLevel);
    // Both validate first: an unknown modifier raises before anything changes. RemoveQuest matches modifiers by
    // name (the current ones may be the snapshot's copies) and ignores a quest that is not included.
    void AddQuest(Quest* q);
    void RemoveQuest(Quest* q);
    void Snapshot();
    // The snapshot's values; the modifiers as a new list of the snapshot's copies, so a second restart still
    // finds the snapshot as it was taken.
    void RestoreFromSnapshot();
    int32_t GetMassagedDifficulty();
    Transil::String* RollTrack();
    void OnDestroy();

private:
    // The modifier of that name, or null for none; an unknown name raises KeyNotFoundException.
    static DungeonModifierTemplate* ModifierNamed(Transil::String* name);
    bool IsStartModifier(Transil::String* name);
};

}  // namespace Game
