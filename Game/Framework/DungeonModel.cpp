/*
 * Builds a dungeon from its template and keeps the numbers and modifiers that change while it is
 * prepared and played. CreateFromTemplate resolves the template's names through the Repository,
 * turns weights into roll charts and fills a new Dungeon component. AddQuest and RemoveQuest then
 * move difficulty, quality and the modifier list together, and Snapshot and RestoreFromSnapshot
 * save those three values and bring them back. One static pointer caches the dungeon for
 * GetCurrentDungeon, and OnDestroy clears it. The charts are only built here; the amounts, the
 * massaged difficulty and the track are worked out on request.
 */
#include "Game/Framework/DungeonModel.h"

#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/RollChart.h"
#include "Game/Framework/ScreenLayout.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include <cmath>
#include <string>

namespace Game {

TRANSIL_DEFINE_CLASS(Dungeon, "", "Dungeon", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(GetCurrentDungeon);
    TRANSIL_METHOD(CreateFromTemplate);
    TRANSIL_METHOD(GenerateMobRollchart);
    TRANSIL_METHOD(GetLevelRollModiferForLevelDifference);
    TRANSIL_METHOD(GetRarityModifierFor);
    TRANSIL_METHOD(LootWeightFor);
    TRANSIL_METHOD(GetCurrencyAmountFor);
    TRANSIL_METHOD(AddQuest);
    TRANSIL_METHOD(RemoveQuest);
    TRANSIL_METHOD(Snapshot);
    TRANSIL_METHOD(RestoreFromSnapshot);
    TRANSIL_METHOD(GetMassagedDifficulty);
    TRANSIL_METHOD(RollTrack);
    TRANSIL_METHOD(OnDestroy);
}

namespace {

using Transil::String;

// Shared by the whole program and filled only by GetCurrentDungeon. It may outlive the object it
// points to, so it must not be used without the check made there.
Dungeon* s_DungeonInstance = nullptr;

// Raises instead of returning null, so callers can use the result directly.
Repository* DungeonRepository()
{
    Repository* repository = Repository::Get();
    if (repository == nullptr)
        Transil::ThrowInvalidOperation("There is no Repository in the loaded scenes");
    return repository;
}

// Round to nearest, halves to even, in single precision.
int32_t DungeonRound(float value) { return static_cast<int32_t>(std::nearbyint(value)); }

}  // namespace

Dungeon* Dungeon::GetCurrentDungeon()
{
    // A destroyed engine object still has a non-null pointer, so op_Implicit has to be asked as
    // well. CreateFromTemplate does not touch the cache: as long as an earlier dungeon is alive
    // and cached, that one is returned, not the newer one.
    if (s_DungeonInstance == nullptr || !VexilEngine::Object::op_Implicit(s_DungeonInstance))
        s_DungeonInstance = VexilEngine::Object::FindObjectOfType<Dungeon>();
    return s_DungeonInstance;
}

void Dungeon::ClearCache() { s_DungeonInstance = nullptr; }

void Dungeon::OnDestroy()
{
    // Another dungeon may be the cached one by now, and the end of this one must not make it
    // forgotten.
    if (s_DungeonInstance == this)
        s_DungeonInstance = nullptr;
}

DungeonModifierTemplate* Dungeon::ModifierNamed(String* name)
{
    if (String::IsNullOrEmpty(name))
        return nullptr;
    return DungeonRepository()->GetDungeonModifierByName(name);
}

Dungeon* Dungeon::CreateFromTemplate(DungeonTemplate* dungeonTemplate)
{
    DungeonTemplate* source = Transil::CheckNull(dungeonTemplate);
    Repository* repository = DungeonRepository();
    MobTemplate* mob1 = repository->GetMobByName(source->Mob1);
    MobTemplate* mob2 = repository->GetMobByName(source->Mob2);
    MobTemplate* mob3 = repository->GetMobByName(source->Mob3);
    MobTemplate* boss = repository->GetMobByName(source->BossMob);
    auto* modifiers = ModifierList::New();
    // Empty names are left out, so the list holds zero to two entries. They are the Repository's
    // own templates, not copies; copies are made by Snapshot.
    for (String* name : {source->StartMod1, source->StartMod2})
        if (DungeonModifierTemplate* modifier = ModifierNamed(name))
            modifiers->Add(modifier);
    // The monsters are dictionary keys in there, so a monster named twice raises here, while no
    // object exists yet.
    RollChart<MobTemplate*>* mobChart = GenerateMobRollchart(mob1, mob2, mob3, boss);

    auto* levels = Transil::Dictionary<int32_t, int32_t>::New();
    // Chest levels with their weights. They add up to 100, so each is also a percentage, and the
    // chart's running keys become 70, 95, 99 and 100.
    levels->Add(1, 70);
    levels->Add(2, 25);
    levels->Add(3, 4);
    levels->Add(4, 1);
    auto* currencies = Transil::Dictionary<CurrencyType, int32_t>::New();
    currencies->Add(CurrencyType::Gold, source->ChestGoldChance);
    currencies->Add(CurrencyType::Dust, source->ChestDustChance);
    currencies->Add(CurrencyType::Power, source->ChestPowerChance);
    currencies->Add(CurrencyType::Thought, source->ChestThoughtChance);
    auto* lootWeights = Transil::Dictionary<LootTemplate*, int32_t>::New();
    for (LootTemplate* loot : *repository->GetLootForLevelPlusNexts(source->DungeonIndex)) {
        // Loot of the dungeon's own level has a difference of 0 and weighs most. In dungeon 1 a
        // common piece of level 2 gets 0.11 x 10000 x 0.4 = 440, against 3400 for one of level 1.
        lootWeights->Add(loot, LootWeightFor(loot->LootLevel - source->DungeonIndex, loot->Rarity));
    }

    // The registry's dungeon prefab; a scene without one (the framework's tests) gets a bare dungeon object.
    PrefabManager* prefabs = PrefabManager::Get();
    Dungeon* dungeon = prefabs != nullptr && VexilEngine::Object::op_Implicit(prefabs->DungeonPrefab)
                           ? VexilEngine::Object::Instantiate<Dungeon>(prefabs->DungeonPrefab)
                           : Transil::New<VexilEngine::GameObject>(String::New("Dungeon"))->AddComponent<Dungeon>();
    dungeon->Template = source;
    dungeon->CurrentModifiers = modifiers;
    dungeon->CurrentDifficulty = source->StartDifficulty;
    dungeon->CurrentQuality = source->StartQuality;
    dungeon->CurrentlyIncludedQuests = Transil::List<Quest*>::New();
    // At least 1, so dungeons 1 and 2 both get floor(40 / 12) = 3. Without the limit dungeon 1
    // would get 0. With 9 steps, 9^1.2 is about 13.97 and the amount is 46.
    const float steps = static_cast<float>(source->DungeonIndex - 1 > 1 ? source->DungeonIndex - 1 : 1);
    dungeon->PowerAndThoughtAmount = static_cast<int32_t>(std::floor(std::pow(steps, 1.2f) * 40.0f / 12.0f));
    dungeon->MobRollchart = mobChart;
    dungeon->BossMob = boss;
    dungeon->ChestLevelRollchart = GenerateRollChart(levels);
    dungeon->ChestCurrencyRollchart = GenerateRollChart(currencies);
    dungeon->LootRollchart = GenerateRollChart(lootWeights);
    dungeon->spec = repository->GetDungeonSpecByName(source->DungeonName);
    return dungeon;
}

RollChart<MobTemplate*>* Dungeon::GenerateMobRollchart(MobTemplate* mob1, MobTemplate* mob2, MobTemplate* mob3,
                                                       MobTemplate* bossMob)
{
    auto* weights = Transil::Dictionary<MobTemplate*, int32_t>::New();
    weights->Add(mob1, 40);
    weights->Add(mob2, 30);
    weights->Add(mob3, 30);
    return GenerateRollChart(weights);
}

float Dungeon::GetLevelRollModiferForLevelDifference(int32_t diff)
{
    // The difference is loot level minus dungeon index. Whatever is not 0, 1 or 2, negative
    // differences included, falls to the tiny default.
    switch (diff) {
    case 0:
        return 0.85f;
    case 1:
        return 0.11f;
    case 2:
        return 0.04f;
    default:
        return 0.001f;
    }
}

float Dungeon::GetRarityModifierFor(LootRarity lootRarity)
{
    // Relative weights, not probabilities: they do not add up to 1, and the chart only needs their
    // proportions. A value outside the enumeration raises.
    switch (lootRarity) {
    case LootRarity::Common:
        return 0.4f;
    case LootRarity::Uncommon:
        return 0.2f;
    case LootRarity::Rare:
        return 0.1f;
    case LootRarity::Epic:
        return 0.12f;
    case LootRarity::Relic:
        return 0.06f;
    default:
        Transil::ThrowArgumentOutOfRange("lootRarity");
    }
}

int32_t Dungeon::LootWeightFor(int32_t levelDifference, LootRarity rarity)
{
    // The smallest product, 0.001 x 10000 x 0.06 = 0.6, still rounds to 1, so no loot given to the
    // chart ends up with a weight of 0.
    return DungeonRound(GetLevelRollModiferForLevelDifference(levelDifference) * 10000.0f *
                        GetRarityModifierFor(rarity));
}

int32_t Dungeon::GetCurrencyAmountFor(CurrencyType currencyType, int32_t chestLevel)
{
    DungeonTemplate* source = Transil::CheckNull(Template);
    int32_t base = 0;
    switch (currencyType) {
    case CurrencyType::Dust:
        // Dust is paid as the template says, with neither a roll nor any effect of the chest
        // level.
        return source->ChestDustAmount;
    case CurrencyType::Gold:
        base = source->ChestGoldAmount;
        break;
    case CurrencyType::Power:
        base = source->ChestPowerAmount;
        break;
    case CurrencyType::Thought:
        base = source->ChestThoughtAmount;
        break;
    default:
        Transil::ThrowArgumentOutOfRange("currencyType");
    }
    const bool gold = currencyType == CurrencyType::Gold;
    // The factors for level 1 and for each level without a case below.
    float low = 0.7f;
    float high = 1.3f;
    switch (chestLevel) {
    case 2:
        low = 0.9f, high = 1.4f;
        break;
    case 3:
        low = 1.1f, high = 1.5f;
        break;
    case 4:
        // Only the upper factor depends on the currency, here and for 99: gold varies less upwards
        // than power and thought.
        low = 1.4f, high = gold ? 1.8f : 2.0f;
        break;
    case 99:
        low = 0.5f, high = gold ? 0.75f : 0.9f;
        break;
    default:
        break;
    }
    const float amount = static_cast<float>(base);
    // With a base of 10, gold at level 2 rolls between 9 and 14. Rounding comes after the roll, so
    // the two end values turn up less often than those between them.
    return DungeonRound(VexilEngine::Random::Range(amount * low, amount * high));
}

bool Dungeon::IsStartModifier(String* name)
{
    return Template != nullptr &&
           (String::Equals(name, Template->StartMod1) || String::Equals(name, Template->StartMod2));
}

void Dungeon::AddQuest(Quest* q)
{
    Quest* quest = Transil::CheckNull(q);
    // Both names are looked up before the first change, because an unknown one raises and would
    // otherwise leave the quest half added.
    DungeonModifierTemplate* first = ModifierNamed(quest->IncludedModifier1);
    DungeonModifierTemplate* second = ModifierNamed(quest->IncludedModifier2);
    Transil::List<Quest*>* included = Transil::CheckNull(CurrentlyIncludedQuests);
    ModifierList* modifiers = Transil::CheckNull(CurrentModifiers);
    // Duplicates are not refused: a quest added twice counts twice and has to be removed twice.
    included->Add(quest);
    if (first != nullptr)
        modifiers->Add(first);
    if (second != nullptr)
        modifiers->Add(second);
    CurrentDifficulty += quest->DifficultyMod;
    CurrentQuality += quest->QualityMod;
}

void Dungeon::RemoveQuest(Quest* q)
{
    Quest* quest = Transil::CheckNull(q);
    ModifierList* modifiers = Transil::CheckNull(CurrentModifiers);
    // Without this check a second removal would take difficulty and quality off again.
    if (!Transil::CheckNull(CurrentlyIncludedQuests)->Contains(quest)) {
        VexilEngine::Debug::LogWarning(String::New("Dungeon: the quest " + std::to_string(quest->QuestIndex) +
                                                   " is not included; nothing removed"));
        return;
    }
    for (String* name : {quest->IncludedModifier1, quest->IncludedModifier2}) {
        // A modifier the dungeon started with stays, even if the quest had added a second one of
        // the same name.
        if (String::IsNullOrEmpty(name) || IsStartModifier(name))
            continue;
        for (int32_t i = 0; i < modifiers->Count(); ++i) {
            DungeonModifierTemplate* modifier = modifiers->get_Item(i);
            if (modifier != nullptr && String::Equals(modifier->ModifierName, name)) {
                // One entry per name goes, so one that another quest brought along survives. The
                // break also matters because RemoveAt moves the later entries down.
                modifiers->RemoveAt(i);
                break;
            }
        }
    }
    CurrentDifficulty -= quest->DifficultyMod;
    CurrentQuality -= quest->QualityMod;
    CurrentlyIncludedQuests->Remove(quest);
}

void Dungeon::Snapshot()
{
    backupQuality = CurrentQuality;
    backupDifficulty = CurrentDifficulty;
    backupMods = ModifierList::New();
    // Copies, so that changes made to the modifiers during a run do not reach the snapshot. Null
    // entries keep their place.
    for (DungeonModifierTemplate* modifier : *Transil::CheckNull(CurrentModifiers))
        backupMods->Add(modifier != nullptr ? modifier->Clone() : nullptr);
}

void Dungeon::RestoreFromSnapshot()
{
    CurrentQuality = backupQuality;
    CurrentDifficulty = backupDifficulty;
    // Adding to the new list leaves backupMods alone, but the entries are shared with it, so
    // changing a modifier itself would change the snapshot too. The included quests are not part
    // of the snapshot and stay as they are.
    auto* modifiers = ModifierList::New();
    if (backupMods != nullptr)
        for (DungeonModifierTemplate* modifier : *backupMods)
            modifiers->Add(modifier);
    CurrentModifiers = modifiers;
}

int32_t Dungeon::GetMassagedDifficulty()
{
    const int32_t index = Transil::CheckNull(Template)->DungeonIndex;
    int32_t dungeonTerm = 0;
    // The dungeon's share is 0 up to index 3, then -10, and -15 for 6 and 8. Dungeon 6 in
    // landscape gets -15 - 15 = -30 before the area's extra.
    if (index >= 4)
        dungeonTerm = index == 6 || index == 8 ? -15 : -10;
    const int32_t orientationTerm = ScreenLayout::Portrait() ? -30 : -15;
    const int32_t massage = orientationTerm + dungeonTerm + RunArea().extraDifficulty();
    VexilEngine::Debug::Log(String::New("ace mod is -30"));
    VexilEngine::Debug::Log(
        String::New("Base of " + std::to_string(CurrentDifficulty) + " massage of " + std::to_string(massage)));
    // CurrentDifficulty itself is not changed, so repeated calls do not add up. The result has no
    // lower limit.
    return CurrentDifficulty + massage;
}

String* Dungeon::RollTrack()
{
    if (Transil::CheckNull(Template)->DungeonIndex == 5)
        return String::New("SewerRun");
    // The upper bound of the integer Range is excluded: the roll is 2 or 3, and each track has an
    // even chance.
    return String::New(VexilEngine::Random::Range(2, 4) == 2 ? "QarrRun" : "FleaHackedLoop");
}

}  // namespace Game
