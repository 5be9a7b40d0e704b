// The gear of ThePlayer compiled from the owned upgrades.
#include "Game/Framework/Repository.h"
#include "Game/Profile/ThePlayer.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <string>

namespace Game {

namespace {

using TokenList = Transil::List<Transil::String*>;

// Two decimals, halves to even, in double precision.
float GearRoundCrit(float crit)
{
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(static_cast<double>(crit) * 100.0) / 100.0;
    std::fesetround(previous);
    return static_cast<float>(rounded);
}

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
    if (templates == nullptr)
        return;
    for (auto* upgrade : *templates) {
        if (upgrade == nullptr || !player->HasUpgrade(upgrade->FriendlyName))
            continue;
        minimum += upgrade->MinBoost;
        maximum += upgrade->MaxBoost;
        crit += upgrade->CritBoost;
        GearAddToken(tokens, upgrade->SetsToken);
        if (upgrade->IsMajor)
            visualLevel = std::max(visualLevel, upgrade->Index);
    }
}

}  // namespace

void ThePlayer::CompileSword()
{
    ++m_Compiles;
    SwordTokens = Transil::New<TokenList>();
    SwordMinDamage = 4;
    SwordMaxDamage = 6;
    SwordCritChance = 0.3f;
    Repository* repository = Repository::Get();
    if (repository != nullptr && repository->WeaponUpgradeTemplates != nullptr && data != nullptr)
        GearApplyWeapons(this, repository->GetAllWeaponUpgrades(), SwordMinDamage, SwordMaxDamage, SwordCritChance,
                         SwordTokens, SwordVisualLevel);
    SwordMaxDamage = std::max(SwordMaxDamage, SwordMinDamage);
    SwordName = CompileItemNameFor(TileType::Sword, Transil::String::New("Sword"));
    SwordCritChance = GearRoundCrit(SwordCritChance);
}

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

Transil::String* ThePlayer::CompileItemNameFor(TileType kind, Transil::String* baseName) { return baseName; }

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
    return Transil::String::New(level == 0 ? std::string() : std::to_string(level));
}

}  // namespace Game
