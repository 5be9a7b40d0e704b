/*
 * Turns the numbers of an upgrade record into the text the shop shows. The public calls in the
 * base class go through CallVirtual to the slot registered for the object's class, and the four
 * kinds of gear each supply their own slots. Upgrade lines are built from the record's own fields
 * by way of a rating from 1 to 6, while gear names, gear info lines and recompiles are passed to
 * ProfileArea, which answers for what the player has now.
 */
#include "Game/Framework/UpgradeTemplates.h"

#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/ScreenLayout.h"

#include <string>

namespace Game {

TRANSIL_DEFINE_CLASS(TileTemplate, "", "TileTemplate", "Game", Transil::Object) {}

// The C++ methods are not virtual; dispatch depends on these entries, which tie each slot function
// to its script name. GetTapRequired is registered without Virtual, as it is the same for all
// kinds.
TRANSIL_DEFINE_CLASS(TileUpgradeBase, "", "TileUpgradeBase", "Game", Transil::Object)
{
    TRANSIL_METHOD_AS(GetUpgradeLinesSlot, "GetUpgradeLines").Virtual();
    TRANSIL_METHOD_AS(GetInfoPanelLinesSlot, "GetInfoPanelLines").Virtual();
    TRANSIL_METHOD_AS(GetFinalNameSlot, "GetFinalName").Virtual();
    TRANSIL_METHOD_AS(ForcePlayerCompileSlot, "ForcePlayerCompile").Virtual();
    TRANSIL_METHOD(GetTapRequired);
}

// Each derived class has to list all four slots again. One left out would keep the base entry, and
// calling it would raise the base exception.
#define UPGRADE_TEMPLATE_RECORD(T)                                                 \
    TRANSIL_DEFINE_CLASS(T, "", #T, "Game", TileUpgradeBase)                       \
    {                                                                              \
        TRANSIL_METHOD_AS(GetUpgradeLinesSlot, "GetUpgradeLines").Virtual();       \
        TRANSIL_METHOD_AS(GetInfoPanelLinesSlot, "GetInfoPanelLines").Virtual();   \
        TRANSIL_METHOD_AS(GetFinalNameSlot, "GetFinalName").Virtual();             \
        TRANSIL_METHOD_AS(ForcePlayerCompileSlot, "ForcePlayerCompile").Virtual(); \
    }
UPGRADE_TEMPLATE_RECORD(WeaponTemplate)
UPGRADE_TEMPLATE_RECORD(StaffTemplate)
UPGRADE_TEMPLATE_RECORD(ShieldTemplate)
UPGRADE_TEMPLATE_RECORD(SpellTemplate)
#undef UPGRADE_TEMPLATE_RECORD

namespace {

// The number tells which base slot was reached: 1 upgrade lines, 2 info lines, 3 final name, 4
// recompile. Being noreturn, it lets the base slots with a result go without a return statement.
[[noreturn]] void UpgradeBaseCalled(int which)
{
    const std::string message = "oh dear. this definitley shouldnt happen" + std::to_string(which) + ".";
    Transil::Raise<Transil::Exception>(message.c_str());
}

// A rating from the thresholds of ratings 2 to 6 (inclusive lower ends of integer ranges).
int32_t UpgradeStepRating(int32_t boost, const int32_t (&from)[5])
{
    // Counts the thresholds reached. With the weapon's {2, 5, 6, 9, 10}, a boost of 7 passes 2, 5
    // and 6 and rates 4; anything below 2, negatives included, rates 1, and 10 or more rates 6.
    int32_t rating = 1;
    for (int32_t threshold : from)
        if (boost >= threshold)
            ++rating;
    return rating;
}

Transil::String* UpgradeText(const std::string& text) { return Transil::String::New(text); }

}  // namespace

Transil::String* UpgradeRatingLine(const char* label, int32_t rating)
{
    // The rating must not be negative, since the cast would turn it into a huge length. A rating
    // of 3 puts "+++" after the colour tag that ends the label, so the signs are coloured and the
    // words are not.
    return UpgradeText(std::string(label) + std::string(static_cast<size_t>(rating), '+'));
}

UpgradeLines* TileUpgradeBase::GetUpgradeLinesSlot() { UpgradeBaseCalled(1); }
UpgradeLines* TileUpgradeBase::GetInfoPanelLinesSlot() { UpgradeBaseCalled(2); }
Transil::String* TileUpgradeBase::GetFinalNameSlot() { UpgradeBaseCalled(3); }
void TileUpgradeBase::ForcePlayerCompileSlot() { UpgradeBaseCalled(4); }

int32_t TileUpgradeBase::GetTapRequired()
{
    // The limit itself is not reduced: 130 stays 130, while 131 becomes 101 in portrait. The
    // orientation is asked on each call and the field is left alone, so the answer can change when
    // the screen turns.
    if (TapRequired > 130 && ScreenLayout::Portrait())
        return TapRequired - 30;
    return TapRequired;
}

void TileUpgradeBase::AddEffectLine(UpgradeLines* lines)
{
    // "Blurgh" in the data marks an upgrade without an effect text. A null text is skipped too,
    // but an empty one is added as an empty line.
    if (EffectText != nullptr && !Transil::String::Equals(EffectText, Transil::String::New("Blurgh")))
        lines->Add(EffectText);
}

// ---- weapon ----

int32_t WeaponTemplate::EvaulateDamageBoost(int32_t boost) { return UpgradeStepRating(boost, {2, 5, 6, 9, 10}); }

int32_t WeaponTemplate::EvaulateCritBoost(float boost)
{
    // Unlike the damage steps, these bounds are exclusive: exactly 0.9f rates 5, and 0.5f rates 4.
    if (boost > 0.9f)
        return 6;
    if (boost > 0.6f)
        return 5;
    if (boost > 0.4f)
        return 4;
    if (boost > 0.3f)
        return 3;
    if (boost > 0.2f)
        return 2;
    return 1;
}

UpgradeLines* WeaponTemplate::GetUpgradeLinesSlot()
{
    auto* lines = UpgradeLines::New();
    // Zero means the upgrade does not touch this value, so it gets no line. A negative boost does
    // get one, with a single plus.
    if (MinBoost != 0)
        lines->Add(UpgradeRatingLine("Minimum Damage<#00FF00>", EvaulateDamageBoost(MinBoost)));
    if (MaxBoost != 0)
        lines->Add(UpgradeRatingLine("Maximum Damage<#00FF00>", EvaulateDamageBoost(MaxBoost)));
    if (CritBoost != 0.0f)
        lines->Add(UpgradeRatingLine("Critical Chance<#00FF00>", EvaulateCritBoost(CritBoost)));
    AddEffectLine(lines);
    return lines;
}

// Describes the sword owned now; none of this record's fields are used.
UpgradeLines* WeaponTemplate::GetInfoPanelLinesSlot() { return ProfileArea().gearLines(AreaGear::Sword); }

Transil::String* WeaponTemplate::GetFinalNameSlot() { return ProfileArea().gearName(AreaGear::Sword); }
void WeaponTemplate::ForcePlayerCompileSlot() { ProfileArea().compileGear(AreaGear::Sword); }

// ---- staff ----

int32_t StaffTemplate::EvaluateDamageBoost(int32_t boost) { return UpgradeStepRating(boost, {2, 5, 7, 8, 10}); }

int32_t StaffTemplate::EvaulateCritBoost(float boost)
{
    // The width of each comparison matters at the bounds. 0.4f is slightly more than 0.4 in
    // double, so a boost of 0.4f rates 3 here, where a float comparison would give 2; 0.3f
    // likewise rates 2 and not 1. 0.9f and 0.7f lie just below their doubles and stay under the
    // bound. 0.5 is exact in both widths.
    const double wide = boost;
    if (wide > 0.9)
        return 6;
    if (wide > 0.7)
        return 5;
    if (boost > 0.5f)
        return 4;
    if (wide > 0.4)
        return 3;
    if (wide > 0.3)
        return 2;
    return 1;
}

UpgradeLines* StaffTemplate::GetUpgradeLinesSlot()
{
    auto* lines = UpgradeLines::New();
    // Same layout as the weapon's lines but on the staff's own scale: a boost of 8 rates 5 here
    // and 4 on a weapon.
    if (MinBoost != 0)
        lines->Add(UpgradeRatingLine("Minimum Damage<#00FF00>", EvaluateDamageBoost(MinBoost)));
    if (MaxBoost != 0)
        lines->Add(UpgradeRatingLine("Maximum Damage<#00FF00>", EvaluateDamageBoost(MaxBoost)));
    if (CritBoost != 0.0f)
        lines->Add(UpgradeRatingLine("Critical Chance<#00FF00>", EvaulateCritBoost(CritBoost)));
    AddEffectLine(lines);
    return lines;
}

UpgradeLines* StaffTemplate::GetInfoPanelLinesSlot() { return ProfileArea().gearLines(AreaGear::Staff); }

Transil::String* StaffTemplate::GetFinalNameSlot() { return ProfileArea().gearName(AreaGear::Staff); }
void StaffTemplate::ForcePlayerCompileSlot() { ProfileArea().compileGear(AreaGear::Staff); }

// ---- shield ----

int32_t ShieldTemplate::EvaulateMaxShieldBoost(int32_t boost) { return UpgradeStepRating(boost, {4, 6, 8, 10, 12}); }
// Goes up by one per point, so from 1 to 6 the rating equals the boost.
int32_t ShieldTemplate::EvaluateShieldPerBoost(int32_t boost) { return UpgradeStepRating(boost, {2, 3, 4, 5, 6}); }
int32_t ShieldTemplate::EvaulateDamageReductionBoost(int32_t boost)
{
    return UpgradeStepRating(boost, {3, 4, 5, 7, 8});
}
// The last step is wide: 8 to 11 all rate 5, and 12 is needed for 6.
int32_t ShieldTemplate::EvaulateEnemySpeedDeboost(int32_t boost) { return UpgradeStepRating(boost, {3, 4, 7, 8, 12}); }

UpgradeLines* ShieldTemplate::GetUpgradeLinesSlot()
{
    // A shield with all four values at zero and no effect text gives an empty list, not null.
    auto* lines = UpgradeLines::New();
    if (MaxShieldBoost != 0)
        lines->Add(UpgradeRatingLine("Max Shield Power<#00FF00>", EvaulateMaxShieldBoost(MaxShieldBoost)));
    if (PerBoost != 0)
        lines->Add(UpgradeRatingLine("Shield Boost Per Match<#00FF00>", EvaluateShieldPerBoost(PerBoost)));
    if (DamageReduction != 0)
        lines->Add(
            UpgradeRatingLine("Permanant Damage Resist<#00FF00>", EvaulateDamageReductionBoost(DamageReduction)));
    if (EnemySpeedReduce != 0)
        lines->Add(UpgradeRatingLine("Enemy Speed Reduce<#00FF00>", EvaulateEnemySpeedDeboost(EnemySpeedReduce)));
    AddEffectLine(lines);
    return lines;
}

UpgradeLines* ShieldTemplate::GetInfoPanelLinesSlot() { return ProfileArea().gearLines(AreaGear::Shield); }

Transil::String* ShieldTemplate::GetFinalNameSlot() { return ProfileArea().gearName(AreaGear::Shield); }
void ShieldTemplate::ForcePlayerCompileSlot() { ProfileArea().compileGear(AreaGear::Shield); }

// ---- spell ----

UpgradeLines* SpellTemplate::GetUpgradeLinesSlot()
{
    auto* lines = UpgradeLines::New();
    // The first line is added even when it is missing, as an empty string, so the list has at
    // least one entry and the second description never moves up. EffectText is not shown for
    // spells.
    lines->Add(FirstDescriptionLine != nullptr ? FirstDescriptionLine : Transil::String::Empty());
    if (!Transil::String::IsNullOrEmpty(SecondDescriptionLine))
        lines->Add(SecondDescriptionLine);
    return lines;
}

UpgradeLines* SpellTemplate::GetInfoPanelLinesSlot()
{
    auto* lines = UpgradeLines::New();
    // Spells have nothing to show for the owned item, but the panel still gets a list with one
    // empty line.
    lines->Add(Transil::String::Empty());
    return lines;
}

// Asking for the name runs the same compileSpell call as ForcePlayerCompile, which merely drops
// the returned text.
Transil::String* SpellTemplate::GetFinalNameSlot() { return ProfileArea().compileSpell(BaseType); }
void SpellTemplate::ForcePlayerCompileSlot() { ProfileArea().compileSpell(BaseType); }

}  // namespace Game
