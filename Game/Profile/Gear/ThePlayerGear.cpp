// The gear of ThePlayer compiled from the owned upgrades.
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/UpgradeTemplates.h"
#include "Game/Profile/ThePlayer.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

namespace Game {

namespace {

using TokenList = Transil::List<Transil::String*>;

// Two decimals, halves to even, in double precision.
float GearRoundCrit(float crit)
{
    // nearbyint follows the current rounding mode, so the mode is set for this one call and the
    // caller's mode is put back afterwards.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // A half goes to the even neighbour: 0.125 becomes 12.5, then 12, and gives 0.12, while 0.375
    // becomes 37.5, then 38, and gives 0.38.
    const double rounded = std::nearbyint(static_cast<double>(crit) * 100.0) / 100.0;
    std::fesetround(previous);
    return static_cast<float>(rounded);
}

// Adds a token unless it is null, empty or the placeholder "Blurgh". Repeated tokens are kept, so
// two upgrades with the same token add it twice.
void GearAddToken(TokenList* tokens, Transil::String* token)
{
    if (token == nullptr || token->Length() == 0 || token->ToUtf8() == "Blurgh")
        return;
    tokens->Add(token);
}

// The weapon or staff upgrades the player owns, applied in content order.
template <class Templates>
void GearApplyWeapons(ThePlayer* player, Templates* templates, int32_t& minimum, int32_t& maximum, float& crit,
                      TokenList* tokens, int32_t& visualLevel)
{
    // The reference parameters are the player's own fields, already set to base values by the
    // caller, so with no templates those values simply stand.
    if (templates == nullptr)
        return;
    for (auto* upgrade : *templates) {
        if (upgrade == nullptr || !player->HasUpgrade(upgrade->FriendlyName))
            continue;
        minimum += upgrade->MinBoost;
        maximum += upgrade->MaxBoost;
        crit += upgrade->CritBoost;
        GearAddToken(tokens, upgrade->SetsToken);
        // Index counts only for a major upgrade, and max keeps the level from falling whatever the
        // order of the upgrades.
        if (upgrade->IsMajor)
            visualLevel = std::max(visualLevel, upgrade->Index);
    }
}

}  // namespace

// Sets the base values, adds the owned boosts in place, then fixes the range, the name and the
// crit. The reset must come first, or each call would add the boosts again. SwordVisualLevel is
// left out of the reset on purpose of the max in the helper, so it carries over between calls.
void ThePlayer::CompileSword()
{
    ++m_Compiles;
    // A new list rather than a cleared one, so a list taken from an earlier compile keeps its
    // contents.
    SwordTokens = Transil::New<TokenList>();
    SwordMinDamage = 4;
    SwordMaxDamage = 6;
    SwordCritChance = 0.3f;
    Repository* repository = Repository::Get();
    // Without a repository, templates or player data the boosts are skipped, and the sword still
    // gets its base values and a name.
    if (repository != nullptr && repository->WeaponUpgradeTemplates != nullptr && data != nullptr)
        GearApplyWeapons(this, repository->GetAllWeaponUpgrades(), SwordMinDamage, SwordMaxDamage, SwordCritChance,
                         SwordTokens, SwordVisualLevel);
    // Done after all boosts are in, since a later upgrade may still widen a range that an earlier
    // one inverted.
    SwordMaxDamage = std::max(SwordMaxDamage, SwordMinDamage);
    SwordName = CompileItemNameFor(TileType::Sword, Transil::String::New("Sword"));
    // Rounded once, on the total. Three boosts of 0.004 give 0.312 and so 0.31, while rounding
    // after each would stay at 0.3.
    SwordCritChance = GearRoundCrit(SwordCritChance);
}

// Follows the same steps and order as CompileSword with the staff's templates and fields. The base
// range differs: 4 to 7 instead of 4 to 6.
void ThePlayer::CompileStaff()
{
    ++m_Compiles;
    StaffTokens = Transil::New<TokenList>();
    StaffMinDamage = 4;
    StaffMaxDamage = 7;
    StaffCritChance = 0.3f;
    Repository* repository = Repository::Get();
    if (repository != nullptr && repository->StaffUpgradeTemplates != nullptr && data != nullptr)
        GearApplyWeapons(this, repository->GetAllStaffUpgrades(), StaffMinDamage, StaffMaxDamage, StaffCritChance,
                         StaffTokens, StaffVisualLevel);
    StaffMaxDamage = std::max(StaffMaxDamage, StaffMinDamage);
    StaffName = CompileItemNameFor(TileType::Staff, Transil::String::New("Staff"));
    StaffCritChance = GearRoundCrit(StaffCritChance);
}

// Sums the owned shield boosts onto the base values in its own loop, as shield upgrades carry
// other fields than weapons. There is no range to fix and no crit to round; the percentages are
// added, not compounded, so 10 and 10 give 20.
void ThePlayer::CompileShield()
{
    ++m_Compiles;
    ShieldTokens = Transil::New<TokenList>();
    ShieldMaxAmount = 11;
    ShieldsPerMatch = 5;
    EnemyAttackReducePercent = 0;
    DamageReducePercent = 0;
    Repository* repository = Repository::Get();
    if (repository != nullptr && repository->ShieldUpgradeTemplates != nullptr && data != nullptr) {
        for (ShieldTemplate* upgrade : *repository->GetAllShieldUpgrades()) {
            if (upgrade == nullptr || !HasUpgrade(upgrade->FriendlyName))
                continue;
            ShieldMaxAmount += upgrade->MaxShieldBoost;
            ShieldsPerMatch += upgrade->PerBoost;
            EnemyAttackReducePercent += upgrade->EnemySpeedReduce;
            DamageReducePercent += upgrade->DamageReduction;
            if (upgrade->IsMajor)
                ShieldVisualLevel = std::max(ShieldVisualLevel, upgrade->Index);
            GearAddToken(ShieldTokens, upgrade->SetsToken);
        }
    }
    ShieldName = CompileItemNameFor(TileType::Shield, Transil::String::New("Shield"));
}

namespace {

// Null is not the placeholder, so callers that need a fallback for a missing word test for null
// separately.
bool GearIsBlurgh(Transil::String* word) { return word != nullptr && word->ToUtf8() == "Blurgh"; }

std::string GearWord(Transil::String* word) { return word == nullptr ? std::string() : word->ToUtf8(); }

// "of A", "of A and B", "of A, B and C"; empty without words.
std::string GearSuffixText(const std::vector<std::string>& words)
{
    if (words.empty())
        return {};
    std::string text = "of ";
    // The separator depends on how many words follow. With three words, the first is followed by a
    // comma, the second by "and", the last by nothing; a single word gets no separator.
    for (size_t i = 0; i < words.size(); ++i) {
        text += words[i];
        if (i + 2 < words.size())
            text += ", ";
        else if (i + 2 == words.size())
            text += " and ";
    }
    return text;
}

}  // namespace

// Builds prefixes, base and suffixes from the owned upgrades in content order. It reads the
// player's data and stores nothing, so it can be called apart from the Compile methods, which
// assign its result to their name fields.
Transil::String* ThePlayer::CompileItemNameFor(TileType kind, Transil::String* baseName)
{
    Repository* repository = Repository::Get();
    std::vector<TileUpgradeBase*> owned;
    // Generic because each kind has its own template type; the upgrades are gathered as base
    // pointers so the naming below is shared.
    auto collect = [&](auto* templates) {
        if (templates == nullptr)
            return;
        for (TileUpgradeBase* upgrade : *templates)
            if (upgrade != nullptr && HasUpgrade(upgrade->FriendlyName))
                owned.push_back(upgrade);
    };
    if (repository != nullptr && data != nullptr) {
        if (kind == TileType::Sword && repository->WeaponUpgradeTemplates != nullptr)
            collect(repository->GetAllWeaponUpgrades());
        else if (kind == TileType::Staff && repository->StaffUpgradeTemplates != nullptr)
            collect(repository->GetAllStaffUpgrades());
        else if (kind == TileType::Shield && repository->ShieldUpgradeTemplates != nullptr)
            collect(repository->GetAllShieldUpgrades());
    }
    // Other kinds have no compiled name and get the caller's own string back, without the trailing
    // space added below.
    if (kind != TileType::Sword && kind != TileType::Staff && kind != TileType::Shield)
        return baseName;

    std::string prefix;
    std::vector<std::string> suffixes;
    for (TileUpgradeBase* upgrade : owned) {
        // Major upgrades shape the base further down, so here they are skipped along with
        // placeholder words.
        if (upgrade->IsMajor || GearIsBlurgh(upgrade->EffectName))
            continue;
        if (GearWord(upgrade->EffectPosition) == "Prefix")
            prefix += GearWord(upgrade->EffectName) + " ";
        else
            suffixes.push_back(GearWord(upgrade->EffectName));
    }
    std::string base;
    if (kind == TileType::Shield) {
        Transil::String* material = nullptr;
        Transil::String* shape = nullptr;
        // The last owned material and shape win, even when that word is the placeholder, which
        // then brings back the default.
        for (TileUpgradeBase* upgrade : owned) {
            if (!upgrade->IsMajor)
                continue;
            if (upgrade->Group == 7)
                material = upgrade->EffectName;
            else if (upgrade->Group == 8)
                shape = upgrade->EffectName;
        }
        base = (material == nullptr || GearIsBlurgh(material) ? std::string("Pine") : GearWord(material)) + " " +
               (shape == nullptr || GearIsBlurgh(shape) ? std::string("Shield") : GearWord(shape));
    } else {
        base = GearWord(baseName);
        // Here a placeholder is passed over instead, so the last major with a real word names the
        // weapon, and baseName stays if there is none.
        for (TileUpgradeBase* upgrade : owned)
            if (upgrade->IsMajor && !GearIsBlurgh(upgrade->EffectName))
                base = GearWord(upgrade->EffectName);
    }
    // The space after the base is added even without suffixes, so a plain sword is named "Sword ".
    return Transil::String::New(prefix + base + " " + GearSuffixText(suffixes));
}

// Picks the name by testing ownership of the key plus 3, 2, then 1. It does not look at the spell
// templates, so it works without a repository.
Transil::String* ThePlayer::CompileSpell(Transil::String* baseType)
{
    struct SpellNames {
        const char* base;
        const char* key;
        const char* names[4];  // the third upgrade's, the second's, the first's, none owned
    };
    // The names run from the highest upgrade down because they are indexed by 3 - step: step 3
    // takes entry 0, step 1 takes entry 2, and entry 3 is for none owned.
    static constexpr SpellNames kSpells[] = {
        {"Fireball", "DavoFire", {"Inferno", "Fireblast", "Pyroball", "Fireball"}},
        {"Freeze", "DavoFreeze", {"Frozen Fractal", "Arctic Vortex", "Blizzard", "Flash Freeze"}},
        {"Shock", "DavoShock", {"Shockspy", "Shockwave", "Electroshock", "Shock"}},
        {"Shell", "DavoShell", {"Elemental Revenger", "Inflamer", "Reflector", "Shell"}},
    };
    const std::string type = GearWord(baseType);
    for (const SpellNames& spell : kSpells) {
        if (type != spell.base)
            continue;
        for (int step = 3; step >= 1; --step)
            if (HasUpgrade(Transil::String::New(std::string(spell.key) + std::to_string(step))))
                return Transil::String::New(spell.names[3 - step]);
        return Transil::String::New(spell.names[3]);
    }
    // Reached when no row matches exactly, including a null type, which GearWord turns into an
    // empty string.
    return Transil::String::New("");
}

// Collects the tokens of the owned spell upgrades in content order. Unlike the gear lists it does
// not go through GearAddToken, so placeholder and empty tokens stay in, and it builds a new list
// on each call.
Transil::List<Transil::String*>* ThePlayer::GetSpellTokens()
{
    auto* tokens = Transil::New<TokenList>();
    Repository* repository = Repository::Get();
    // Callers get an empty list, not null, when there is nothing to read from.
    if (repository == nullptr || repository->SpellUpgradeTemplates == nullptr || data == nullptr)
        return tokens;
    for (SpellTemplate* upgrade : *repository->GetAllSpellUpgrades())
        if (upgrade != nullptr && HasUpgrade(upgrade->FriendlyName))
            tokens->Add(upgrade->SetsToken);
    return tokens;
}

Transil::String* ThePlayer::GetVisualLevelFor(TileType type)
{
    int32_t level = 0;
    switch (type) {
    case TileType::Sword:
        level = SwordVisualLevel;
        break;
    case TileType::Staff:
        level = StaffVisualLevel;
        break;
    case TileType::Shield:
        level = ShieldVisualLevel;
        break;
    // Known types without a visual level are listed one by one, so that the default branch is left
    // for values outside them.
    case TileType::None:
    case TileType::Key:
    case TileType::Crate:
    case TileType::Power:
    case TileType::Thought:
    case TileType::Special:
    case TileType::Wild:
        return Transil::String::New("");
    default:
        Transil::ThrowArgumentOutOfRange("TileType");
    }
    // Level 0 means no major upgrade has raised it, and is given as an empty string; 3 gives "3".
    return Transil::String::New(level == 0 ? std::string() : std::to_string(level));
}

}  // namespace Game
