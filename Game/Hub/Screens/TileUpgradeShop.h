#pragma once
// The tile upgrade shop of the smithy (sword tiles, 100), the staffmaker (200), the shieldmaker (400) and the
// arcanery (spells, 800). Browsing: at most three offers, the first unowned upgrade of each slot's group (the
// arcanery: the first three unowned spells, two in the outer slots, one in the middle), dropped in one after the
// other; a tap selects one, lists its lines and prices the buy button (red on grey, untappable, when
// unaffordable). Buying: the price is paid and the upgrade recorded as owned in one save at the buy tap; the
// tile is tapped until a draining bar fills (one tap in six strong); the grant compiles the item and swells its
// changed lines; "Back" reloads the offers. The screen cannot be closed from the buy tap until "Back" shows.
// The places out of view where the glow and the tiles are parked are in the screen's own space (its prefab is
// scaled to a hundred pixels a unit), so they stay out of view in the hub's world of pixels.
#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/GameEnums.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/UI/UIFeedback.h"

#include "Runtime/ScriptingAPI/ParticleAPI.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct CurrencyButton;
struct CurrentInfoPanel;
struct EventArgs;
struct InfoPanel;
struct SimpleButton;
struct SpellTemplate;
struct TileTapper;
struct TileUpgradeBase;

struct TileUpgradeShop : ClosableGui {
    TRANSIL_CLASS(TileUpgradeShop);
    TRANSIL_DECLARE_FIELD(TileType, ShopType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileTapper*, FirstTapper, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileTapper*, SecondTapper, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileTapper*, ThirdTapper, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(InfoPanel*, infoPanel, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(CurrentInfoPanel*, CurrentItemInfo, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(CurrencyButton*, UpgradeButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, GlowBackSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dUIProgressBar*, ProgressBar, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, CloseButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileTapper*, SelectedTapper, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, UpgradePosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, HeaderText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, amountTapped, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, tapParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, TapperUpAmount, .Flags(Transil::kFieldPublic));

    void Ctor() { TapperUpAmount = 2.1f; }
    void SetType(TileType type) { ShopType = type; }
    void Start();
    void InitIntros();
    void LoadAndGo();
    void LoadTappers();
    Transil::Enumerator MoveInTappers();
    // "Tile_Sword", "Tile_Staff" or "Tile_Shield" followed by the best owned major upgrade's index (the offer's
    // own when it is major and above them all); the base alone for index 0 or no major; empty for other kinds.
    Transil::String* GetSpriteNameFor(TileUpgradeBase* upgrade);
    static Transil::String* GetSpriteForSpell(SpellTemplate* spell);
    void ShowGoodLuck();
    void tileTapper_OnTap(Transil::Object* sender, EventArgs* e);
    // The amount less a tenth, truncated, while "VadadozoGlassEye" is owned (dust is never discounted).
    static int32_t Discount(int32_t amount);
    void closeButton_OnTap(Transil::Object* sender, EventArgs* e);
    // Closes only while the close button can be tapped: never during a purchase.
    void CloseSlot();

    // The purchase (the tapping sequence).
    void upgradeButton_OnTap(Transil::Object* sender, EventArgs* e);
    Transil::Enumerator SwitchToTapping(TileTapper* activeTapper, TileTapper* firstInactiveTapper,
                                        TileTapper* secondInactiveTapper);
    void UpgradeModeTap_OnTap(Transil::Object* sender, EventArgs* e);
    // The particles of a tap's burst: 25 for a strong tap, else 3; four tenths of them with the particle setting
    // 0, seven with 1, truncated.
    static int32_t TapBurstSize(bool strong, int32_t particleCount);
    // The drain: 2.5 x DepleteRate points a second, none at exactly 0 or 100 points.
    void Update();
    Transil::Enumerator DoBarFinishedFilling();
    void returnFromUpgrade_OnTap(Transil::Object* sender, EventArgs* e);
    Transil::Enumerator ReturnThingsToNormalAfterUpgrade();
    void ResetPositions();
    VexilEngine::Color GetBarFrontColor(TileUpgradeBase* upgrade);
    VexilEngine::Color GetBarBackColor(TileUpgradeBase* upgrade);

    // The three tappers in slot order.
    TileTapper* TapperAt(int32_t slot);

private:
    // The selected offer's four prices as shown, checked and paid: gold, power and thought discounted.
    void PriceOf(TileUpgradeBase* upgrade, int32_t& gold, int32_t& power, int32_t& thought, int32_t& dust);
    void FadeOutForTapping(float alpha, TileTapper* first, TileTapper* second);
    void FadeInBar(float alpha);
};

}  // namespace Game
