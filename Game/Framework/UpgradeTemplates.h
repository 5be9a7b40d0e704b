#pragma once
// The party's gear upgrades as read from the weapon, staff, shield and spell lists, and the tile record. Each
// upgrade answers the shop: its coloured rating lines, the info-panel lines of the item as owned now, the item's
// final name and a recompile after a purchase. The bare base throws "oh dear. this definitley shouldnt happenN."
// from each of the four.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"

namespace Game {

struct TileTemplate : Transil::Object {
    TRANSIL_CLASS(TileTemplate);
    TRANSIL_DECLARE_FIELD_AS(Game::TileType, m_TileType, "TileType", .Flags(Transil::kFieldPublic));
    CONTENT_FIELD(Transil::String*, SpriteName);
};

using UpgradeLines = Transil::List<Transil::String*>;

struct TileUpgradeBase : Transil::Object {
    TRANSIL_CLASS(TileUpgradeBase);
    CONTENT_FIELD(int32_t, Group);
    CONTENT_FIELD(int32_t, Index);
    CONTENT_FIELD(bool, IsMajor);
    CONTENT_FIELD(int32_t, GoldCost);
    CONTENT_FIELD(int32_t, DustCost);
    CONTENT_FIELD(int32_t, PowerCost);
    CONTENT_FIELD(int32_t, ThoughtCost);
    CONTENT_FIELD(Transil::String*, EffectName);
    CONTENT_FIELD(Transil::String*, EffectText);
    CONTENT_FIELD(Transil::String*, EffectPosition);
    CONTENT_FIELD(Transil::String*, SetsToken);
    CONTENT_FIELD(int32_t, TapRequired);
    CONTENT_FIELD(int32_t, DepleteRate);
    CONTENT_FIELD(int32_t, xCost);
    CONTENT_FIELD(Transil::String*, FriendlyName);

    UpgradeLines* GetUpgradeLines() { return Transil::CallVirtual<&TileUpgradeBase::GetUpgradeLinesSlot>(this); }
    UpgradeLines* GetInfoPanelLines() { return Transil::CallVirtual<&TileUpgradeBase::GetInfoPanelLinesSlot>(this); }
    Transil::String* GetFinalName() { return Transil::CallVirtual<&TileUpgradeBase::GetFinalNameSlot>(this); }
    void ForcePlayerCompile() { Transil::CallVirtual<&TileUpgradeBase::ForcePlayerCompileSlot>(this); }
    // TapRequired, 30 less in portrait when above 130.
    int32_t GetTapRequired();

    UpgradeLines* GetUpgradeLinesSlot();
    UpgradeLines* GetInfoPanelLinesSlot();
    Transil::String* GetFinalNameSlot();
    void ForcePlayerCompileSlot();

protected:
    // EffectText as the last line unless it is "Blurgh".
    void AddEffectLine(UpgradeLines* lines);
};

// The label and a run of one to six plus signs, green in the distance-field text.
Transil::String* UpgradeRatingLine(const char* label, int32_t rating);

struct WeaponTemplate : TileUpgradeBase {
    TRANSIL_CLASS(WeaponTemplate);
    CONTENT_FIELD(int32_t, MinBoost);
    CONTENT_FIELD(int32_t, MaxBoost);
    CONTENT_FIELD(float, CritBoost);

    static int32_t EvaulateDamageBoost(int32_t boost);
    static int32_t EvaulateCritBoost(float boost);
    UpgradeLines* GetUpgradeLinesSlot();
    UpgradeLines* GetInfoPanelLinesSlot();
    Transil::String* GetFinalNameSlot();
    void ForcePlayerCompileSlot();
};

struct StaffTemplate : TileUpgradeBase {
    TRANSIL_CLASS(StaffTemplate);
    CONTENT_FIELD(int32_t, MinBoost);
    CONTENT_FIELD(int32_t, MaxBoost);
    CONTENT_FIELD(float, CritBoost);

    static int32_t EvaluateDamageBoost(int32_t boost);
    // Against 0.9, 0.7, 0.4 and 0.3 in double precision, against 0.5 in single.
    static int32_t EvaulateCritBoost(float boost);
    UpgradeLines* GetUpgradeLinesSlot();
    UpgradeLines* GetInfoPanelLinesSlot();
    Transil::String* GetFinalNameSlot();
    void ForcePlayerCompileSlot();
};

struct ShieldTemplate : TileUpgradeBase {
    TRANSIL_CLASS(ShieldTemplate);
    CONTENT_FIELD(int32_t, MaxShieldBoost);
    CONTENT_FIELD(int32_t, PerBoost);
    CONTENT_FIELD(int32_t, DamageReduction);
    CONTENT_FIELD(int32_t, EnemySpeedReduce);

    static int32_t EvaulateMaxShieldBoost(int32_t boost);
    static int32_t EvaluateShieldPerBoost(int32_t boost);
    static int32_t EvaulateDamageReductionBoost(int32_t boost);
    static int32_t EvaulateEnemySpeedDeboost(int32_t boost);
    UpgradeLines* GetUpgradeLinesSlot();
    UpgradeLines* GetInfoPanelLinesSlot();
    Transil::String* GetFinalNameSlot();
    void ForcePlayerCompileSlot();
};

struct SpellTemplate : TileUpgradeBase {
    TRANSIL_CLASS(SpellTemplate);
    CONTENT_FIELD(Transil::String*, BaseType);
    CONTENT_FIELD(Transil::String*, FirstDescriptionLine);
    CONTENT_FIELD(Transil::String*, SecondDescriptionLine);

    UpgradeLines* GetUpgradeLinesSlot();
    UpgradeLines* GetInfoPanelLinesSlot();
    Transil::String* GetFinalNameSlot();
    void ForcePlayerCompileSlot();
};

}  // namespace Game
