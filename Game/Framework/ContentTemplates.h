#pragma once
// The records the content lists are read into, one class per kind of content, each a set of public fields whose
// names are the lists' JSON keys (absent keys keep 0, false or no string). They are made only by the JSON reader
// (and by DungeonModifierTemplate::Clone) and shared by reference after loading. The monster team's member
// lookups and the modifier's deep copy are the only behaviour. The tile and upgrade templates are in
// UpgradeTemplates.h, the roll charts in RollChart.h.
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/RollChart.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/String.h"

// A public field: a key of the content lists.
#define CONTENT_FIELD(Type, name) TRANSIL_DECLARE_FIELD(Type, name, .Flags(Transil::kFieldPublic))

namespace Game {

struct MobTemplate : Transil::Object {
    TRANSIL_CLASS(MobTemplate);
    CONTENT_FIELD(int32_t, MobLevel);
    CONTENT_FIELD(Transil::String*, MobName);
    CONTENT_FIELD(int32_t, MobHealth);
    CONTENT_FIELD(Transil::String*, MobType);
    CONTENT_FIELD(Transil::String*, Special);
    CONTENT_FIELD(float, AttackInterval);
    CONTENT_FIELD(float, AttackDamage);
    CONTENT_FIELD(Transil::String*, SpriteName);
    CONTENT_FIELD(Transil::String*, DeadSpriteName);
    CONTENT_FIELD(bool, IsBoss);
    CONTENT_FIELD(float, PhysicalResist);
    CONTENT_FIELD(float, MagicResist);
    CONTENT_FIELD(float, FireResist);
    CONTENT_FIELD(float, ElectricResist);
    CONTENT_FIELD(float, FreezeResist);
    CONTENT_FIELD(int32_t, RecruitPowerCost);
    CONTENT_FIELD(int32_t, RecruitThoughtCost);
    CONTENT_FIELD(int32_t, RecruitDustCost);
};

struct LootTemplate : Transil::Object {
    TRANSIL_CLASS(LootTemplate);
    CONTENT_FIELD(Transil::String*, LootName);
    CONTENT_FIELD(int32_t, LootLevel);
    CONTENT_FIELD(LootRarity, Rarity);
    CONTENT_FIELD(int32_t, GoldValue);
    CONTENT_FIELD(int32_t, DustValue);
    CONTENT_FIELD(int32_t, PowerValue);
    CONTENT_FIELD(int32_t, ThoughtValue);
};

using SpecialsChart = RollChart<SpecialType>;

struct DungeonTemplate : Transil::Object {
    TRANSIL_CLASS(DungeonTemplate);
    CONTENT_FIELD(Transil::String*, DungeonName);
    CONTENT_FIELD(int32_t, DungeonIndex);
    CONTENT_FIELD(Transil::String*, Mob1);
    CONTENT_FIELD(Transil::String*, Mob2);
    CONTENT_FIELD(Transil::String*, Mob3);
    CONTENT_FIELD(Transil::String*, BossMob);
    CONTENT_FIELD(int32_t, ChestGoldAmount);
    CONTENT_FIELD(int32_t, ChestDustAmount);
    CONTENT_FIELD(int32_t, ChestThoughtAmount);
    CONTENT_FIELD(int32_t, ChestPowerAmount);
    CONTENT_FIELD(int32_t, ChestGoldChance);
    CONTENT_FIELD(int32_t, ChestDustChance);
    CONTENT_FIELD(int32_t, ChestThoughtChance);
    CONTENT_FIELD(int32_t, ChestPowerChance);
    CONTENT_FIELD(int32_t, StartQuality);
    CONTENT_FIELD(int32_t, StartDifficulty);
    CONTENT_FIELD(Transil::String*, StartMod1);
    CONTENT_FIELD(Transil::String*, StartMod2);
    CONTENT_FIELD(float, RiverR);
    CONTENT_FIELD(float, RiverG);
    CONTENT_FIELD(float, RiverB);
    CONTENT_FIELD(float, SkyR);
    CONTENT_FIELD(float, SkyG);
    CONTENT_FIELD(float, SkyB);
    CONTENT_FIELD(float, FarParallax);
    CONTENT_FIELD(Transil::String*, TileBackName);
    CONTENT_FIELD(bool, IsUnlocked);
    // Not a key of the lists: the repository's final pass sets it for the ten dungeons it knows.
    TRANSIL_DECLARE_FIELD(SpecialsChart*, specialsRollChart,
                          .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
};

struct ArtifactTemplate : Transil::Object {
    TRANSIL_CLASS(ArtifactTemplate);
    CONTENT_FIELD(Transil::String*, FriendlyName);
    CONTENT_FIELD(Transil::String*, VisibleName);
    CONTENT_FIELD(Transil::String*, VisibleDescription);
    CONTENT_FIELD(int32_t, GoldCost);
    CONTENT_FIELD(int32_t, DustCost);
    CONTENT_FIELD(int32_t, PowerCost);
    CONTENT_FIELD(int32_t, ThoughtCost);
    CONTENT_FIELD(int32_t, Index);
    CONTENT_FIELD(Transil::String*, SpriteName);
};

struct LibraryTemplate : Transil::Object {
    TRANSIL_CLASS(LibraryTemplate);
    CONTENT_FIELD(int32_t, IndexNumber);
    CONTENT_FIELD(Transil::String*, EntryType);
    CONTENT_FIELD(Transil::String*, Headline);
    CONTENT_FIELD(Transil::String*, FirstLine);
    CONTENT_FIELD(Transil::String*, SecondLine);
    CONTENT_FIELD(Transil::String*, ThirdLine);
    CONTENT_FIELD(Transil::String*, SpriteName);
};

struct DungeonModifierTemplate : Transil::Object {
    TRANSIL_CLASS(DungeonModifierTemplate);
    CONTENT_FIELD(Transil::String*, ModifierName);
    CONTENT_FIELD(int32_t, ModifierGroup);
    CONTENT_FIELD(int32_t, ModifierUnlockPhase);
    CONTENT_FIELD(int32_t, Positivity);
    CONTENT_FIELD(int32_t, QualityMod);
    CONTENT_FIELD(int32_t, DifficultyMod);

    // A deep copy through the JSON writer and reader: equal values, another identity.
    DungeonModifierTemplate* Clone();
};

// Up to four members (positions 0 First to 3 Fourth); a member without a monster name is an empty position.
struct MobTeamTemplate : Transil::Object {
    TRANSIL_CLASS(MobTeamTemplate);
    CONTENT_FIELD(Transil::String*, TeamName);
    CONTENT_FIELD(Transil::String*, FirstMob);
    CONTENT_FIELD(Transil::String*, FirstBonus);
    CONTENT_FIELD(Transil::String*, FirstToken);
    CONTENT_FIELD(Transil::String*, SecondMob);
    CONTENT_FIELD(Transil::String*, SecondBonus);
    CONTENT_FIELD(Transil::String*, SecondToken);
    CONTENT_FIELD(Transil::String*, ThirdMob);
    CONTENT_FIELD(Transil::String*, ThirdBonus);
    CONTENT_FIELD(Transil::String*, ThirdToken);
    CONTENT_FIELD(Transil::String*, FourthMob);
    CONTENT_FIELD(Transil::String*, FourthBonus);
    CONTENT_FIELD(Transil::String*, FourthToken);
    CONTENT_FIELD(Transil::String*, SetBonus);
    CONTENT_FIELD(Transil::String*, SetToken);

    // Any other position raises "No mob with index " (bonus, token) and the index.
    Transil::String* GetMobAt(int32_t i);
    Transil::String* GetBonusAt(int32_t i);
    Transil::String* GetTokenAt(int32_t i);
    // The non-empty monster names in position order.
    Transil::List<Transil::String*>* GetMobNames();
    // The first position holding the name; "No mob called " and the name when none does.
    Transil::String* GetBonusFor(Transil::String* p);
    Transil::String* GetTokenFor(Transil::String* p);

private:
    int32_t PositionOf(Transil::String* p);
};

struct DoodadDefinition : Transil::Object {
    TRANSIL_CLASS(DoodadDefinition);
    CONTENT_FIELD(Transil::String*, spriteName);
    CONTENT_FIELD(float, minY);
    CONTENT_FIELD(float, maxY);
};

// A dungeon's layout data, placed in the scene and listed in the repository's DungeonSpecs.
struct GauntletDungeonSpecification : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GauntletDungeonSpecification);
    CONTENT_FIELD(Transil::String*, ForDungeon);
    CONTENT_FIELD(Transil::List<DoodadDefinition*>*, dungeonDoodads);
    CONTENT_FIELD(Transil::String*, backgroundName);
    CONTENT_FIELD(Transil::List<Transil::String*>*, doors);
    void Start() {}
    void Update() {}
};

}  // namespace Game
