// The shop's purchase: the buy tap, the switch to tapping (the payment and the ownership saved together), the
// taps and the drain, the grant and the way back to browsing.
#include "Game/Framework/Curves.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/Shakes.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/Framework/UpgradeTemplates.h"
#include "Game/Hub/Screens/Internal/ShopParts.h"
#include "Game/Hub/Screens/TileUpgradeShop.h"
#include "Game/Hub/Screens/UpgradePanels.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <string>

using Transil::String;
using VexilEngine::Color;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

namespace {

// Carries a purchase from the buy tap to the next set of offers, as coroutines linked by tap
// handlers. The buy tap checks the price and starts the switch, which pays, fades the shop out and
// arms the chosen tile; taps then raise amountTapped while Update lowers it, and a full bar starts
// the grant, whose "Back" button starts the return. SelectedTapper and its upgrade are shared by
// all phases and must stay put until the offers are reloaded. Handlers are swapped and colliders
// switched as the phases change, so the order of these steps decides which taps count.
Color TappingRgb(int r, int g, int b) { return Color{float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1.0f}; }

void TappingPlay(const char* clip, float volume, float pitch)
{
    // Without a living jukebox the sound is skipped, and the purchase goes on.
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayWithPitch(String::New(clip), volume, pitch);
}

void TappingButtonAlpha(CurrencyButton* button, float alpha)
{
    if (Alive(button))
        button->FadeElementsTo(alpha);
}

// The eased alpha of the shop's fade pattern at t of d seconds.
float TappingEase(float from, float to, float t, float d) { return Curves::easeOutSine(from, to, t / d); }

}  // namespace

void TileUpgradeShop::upgradeButton_OnTap(Transil::Object*, EventArgs*)
{
    TileUpgradeBase* upgrade = Alive(SelectedTapper) ? SelectedTapper->ContainedUpgrade : nullptr;
    ThePlayer* player = ThePlayer::Get();
    if (upgrade == nullptr || !Alive(player))
        return;
    int32_t gold = 0, power = 0, thought = 0, dust = 0;
    // The prices are worked out afresh at the tap, not read back from the button, and all four
    // must be affordable together.
    PriceOf(upgrade, gold, power, thought, dust);
    // Owned from the payment on: a second buy tap of the same offer never pays twice.
    if (player->HasUpgrade(upgrade->FriendlyName) || !player->CanAfford(gold, power, thought, dust))
        return;
    TileTapper* tappers[3] = {FirstTapper, SecondTapper, ThirdTapper};
    // None of the three tiles may select an offer any more. The delegate made here is a new
    // object, but removal matches by target and method, so it takes off the handler added earlier.
    for (TileTapper* tapper : tappers) {
        if (!Alive(tapper))
            continue;
        if (Alive(tapper->tappable))
            tapper->tappable->remove_OnTap(
                Transil::NewDelegate<EventHandler, &TileUpgradeShop::tileTapper_OnTap>(this));
        ShopCollider(tapper, false);
    }
    // The close and buy colliders go off before the coroutine starts, so neither button can be
    // tapped once the money is gone.
    if (Alive(CloseButton))
        ShopCollider(CloseButton->tappable, false);
    if (Alive(UpgradeButton))
        ShopCollider(UpgradeButton->tappable, false);
    // The selected tile goes first and the other two follow, because only those two fade out: with
    // the third selected, the first and second fade. The last branch is reached only with the
    // first tile selected.
    if (SelectedTapper == SecondTapper)
        StartCoroutine(SwitchToTapping(SecondTapper, FirstTapper, ThirdTapper));
    else if (SelectedTapper == ThirdTapper)
        StartCoroutine(SwitchToTapping(ThirdTapper, FirstTapper, SecondTapper));
    else
        StartCoroutine(SwitchToTapping(FirstTapper, SecondTapper, ThirdTapper));
}

void TileUpgradeShop::FadeOutForTapping(float alpha, TileTapper* first, TileTapper* second)
{
    // Works with one plain alpha, so the caller owns the timing and must finish with exactly 0.
    if (infoPanel != nullptr)
        infoPanel->FadeElementsTo(alpha);
    if (Alive(CloseButton))
        CloseButton->FadeElementsTo(alpha);
    TappingButtonAlpha(UpgradeButton, alpha);
    // The glow only turns transparent here; it stays active until the bar has filled.
    ShopAlpha(GlowBackSprite, alpha);
    if (Alive(first))
        first->FadeElementsTo(alpha);
    if (Alive(second))
        second->FadeElementsTo(alpha);
}

void TileUpgradeShop::FadeInBar(float alpha)
{
    if (CurrentItemInfo != nullptr)
        CurrentItemInfo->FadeElementsTo(alpha);
    // Fades the two sprites of the bar only. Whether the bar object is active is up to the caller,
    // which must switch it on first for the fade to be seen.
    if (Alive(ProgressBar)) {
        ShopAlpha(ProgressBar->BackgroundSprite, alpha);
        ShopAlpha(ProgressBar->clippedSpriteBar, alpha);
    }
}

Transil::Enumerator TileUpgradeShop::SwitchToTapping(TileTapper* activeTapper, TileTapper* firstInactiveTapper,
                                                     TileTapper* secondInactiveTapper)
{
    using Packages::HashTween;
    // The buy tap switched this tile's collider off along with the others. It works again from
    // here, but taps have no effect until the handler is added at the end of the switch.
    ShopCollider(activeTapper, true);
    TileUpgradeBase* upgrade = SelectedTapper->ContainedUpgrade;
    // The item as it is before the purchase: a spell's name follows the owned upgrades, so it is read before
    // the ownership is written.
    String* presentName = upgrade->GetFinalName();
    UpgradeLines* presentLines = upgrade->GetInfoPanelLines();
    int32_t gold = 0, power = 0, thought = 0, dust = 0;
    // No yield lies between the check in the buy tap and this point, so the prices are the same
    // ones that were found affordable.
    PriceOf(upgrade, gold, power, thought, dust);
    // Paid and owned in one save: a game that ends while the bar fills keeps the upgrade it paid for.
    if (ThePlayer* player = ThePlayer::Get(); Alive(player))
        player->BuyTileUpgrade(upgrade, gold, power, thought, dust);

    // Within the loop t stays below the duration, so the eased value does not reach its end. With
    // frames of 0.125 s it is drawn at 0, 0.125 and 0.25 and the loop ends at 0.375; the call
    // after the loop sets the exact final alpha.
    float t = 0.0f;
    while (t < 0.3f) {
        FadeOutForTapping(TappingEase(1.0f, 0.0f, t, 0.3f), firstInactiveTapper, secondInactiveTapper);
        t += VexilEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    FadeOutForTapping(0.0f, firstInactiveTapper, secondInactiveTapper);

    // The panel is filled only after the old one has faded, with the name and lines read before
    // the payment.
    if (CurrentItemInfo != nullptr)
        CurrentItemInfo->LoadItem(presentName, presentLines);
    if (Alive(activeTapper)) {
        GameObject* tile = activeTapper->get_gameObject();
        // The target is in the parent's space, like the local position that each tap sets again
        // later. The move takes as long as the fade of the bar, 0.3 s, so the tile arrives about
        // when taps begin to count.
        HashTween::MoveTo(
            tile, HashTween::HashOf(String::New("position"), Transil::BoxValue(UpgradePosition), String::New("isLocal"),
                                    Transil::BoxValue(true), String::New("time"), Transil::BoxValue(0.3f),
                                    String::New("easetype"), Transil::BoxValue(Packages::EaseType::easeOutSine)));
        // This easing overshoots the scale of 1.5 a little before it settles.
        HashTween::ScaleTo(tile,
                           HashTween::HashOf(String::New("scale"), Transil::BoxValue(Vector3{1.5f, 1.5f, 1.5f}),
                                             String::New("time"), Transil::BoxValue(0.3f), String::New("easetype"),
                                             Transil::BoxValue(Packages::EaseType::easeOutBack)));
    }
    // Value and colours are set before the bar is switched on, so it does not show what an earlier
    // purchase left. The colours may be opaque, but the first step of the fade sets alpha 0 before
    // the next yield, so no full bar flashes up.
    if (Alive(ProgressBar)) {
        ProgressBar->set_Value(0.0f);
        if (Alive(ProgressBar->clippedSpriteBar))
            ProgressBar->clippedSpriteBar->set_color(GetBarFrontColor(upgrade));
        if (Alive(ProgressBar->BackgroundSprite))
            ProgressBar->BackgroundSprite->set_color(GetBarBackColor(upgrade));
        ProgressBar->get_gameObject()->SetActive(true);
    }

    t = 0.0f;
    while (t < 0.3f) {
        FadeInBar(TappingEase(0.0f, 1.0f, t, 0.3f));
        t += VexilEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    FadeInBar(1.0f);

    // The handler comes last, when the bar is fully visible, so no tap counts before its effect
    // can be seen. The usual click is off because each counted tap plays its own sound; the return
    // to browsing turns it on again.
    if (Alive(activeTapper) && Alive(activeTapper->tappable)) {
        activeTapper->tappable->PlayClick = false;
        activeTapper->tappable->add_OnTap(
            Transil::NewDelegate<EventHandler, &TileUpgradeShop::UpgradeModeTap_OnTap>(this));
    }
}

void TileUpgradeShop::UpgradeModeTap_OnTap(Transil::Object*, EventArgs*)
{
    TileUpgradeBase* upgrade = Alive(SelectedTapper) ? SelectedTapper->ContainedUpgrade : nullptr;
    if (upgrade == nullptr)
        return;
    const int32_t required = upgrade->GetTapRequired();
    // The integer range leaves out its upper bound, so this draws 1 to 6 and one tap in six is
    // strong.
    const bool strong = VexilEngine::Random::Range(1, 7) == 6;
    int32_t gain = 0;
    int32_t burst = 0;
    float speed = 0.0f;
    Shaker* shaker = Shaker::Get();
    if (strong) {
        // Gives 12 to 17 points, again without the upper bound.
        gain = VexilEngine::Random::Range(12, 18);
        if (Alive(shaker)) {
            const Vector3 amount{0.3f, 0.3f, 0.3f};
            shaker->RequestObjectShake(get_gameObject(), amount, 0.2f, JuicePriority::Important, false);
            shaker->RequestCameraShake(amount, 0.2f, JuicePriority::Important, false);
        }
        burst = 25;
        speed = 8.0f;
    } else {
        // Gives 3 to 5 points. Weak and strong gains do not overlap, which is why the sounds below
        // can tell them apart by comparing with 10.
        gain = VexilEngine::Random::Range(3, 6);
        burst = 3;
        speed = 3.2f;
    }
    // The burst chosen above stands only when there are no settings; otherwise it is worked out
    // again, scaled by the particle setting.
    if (GameSettings* settings = SaveGameManager::GetGameSettings(); settings != nullptr)
        burst = TapBurstSize(strong, settings->ParticleCount);
    // The tile is put back before it is shaken, so the offsets of quick taps in a row do not add
    // up and carry it away.
    SelectedTapper->get_transform()->set_localPosition(UpgradePosition);
    if (Alive(shaker))
        shaker->RequestObjectShake(SelectedTapper->get_gameObject(), Vector3{0.15f, 0.15f, 0.15f}, 0.2f,
                                   JuicePriority::Important, false);
    // The surplus of the last tap is lost: at 48 of 50 a gain of 5 gives 50. The full bar is thus
    // always exactly the required amount.
    amountTapped = std::clamp(amountTapped + float(gain), 0.0f, float(required));
    // A requirement of 0 counts as full and avoids a division by zero.
    const float filled = required > 0 ? std::clamp(amountTapped / float(required), 0.0f, 1.0f) : 1.0f;
    if (Alive(ProgressBar))
        ProgressBar->set_Value(filled);
    if (Alive(tapParticles) && Alive(ProgressBar) && Alive(ProgressBar->clippedSpriteBar)) {
        // The bar has its new value by now, so the right edge of the filling's bounds is where
        // this tap has just brought it. Without a renderer the sprite's own position is used.
        VexilEngine::Transform* filling = ProgressBar->clippedSpriteBar->get_transform();
        Vector3 at = filling->get_position();
        if (auto* renderer = ProgressBar->clippedSpriteBar->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
            at.x = renderer->get_bounds().get_max().x;
        // Each tap emits from a fresh copy, so colour and speed are set on that copy and the
        // template stays as it is.
        auto* particles = Object::Instantiate<VexilEngine::ParticleSystem>(tapParticles);
        particles->get_transform()->set_position(ExtensionMethods::FurtherForwardBy(at, 1.0f));
        particles->set_startColor(GetBarFrontColor(upgrade));
        particles->set_startSpeed(speed);
        particles->Emit(burst);
    }
    const float pitch = VexilEngine::Random::Range(0.9f, 1.1f);
    const bool spell = ShopType == TileType::Special;
    // The tap that fills the bar plays the heavy sound whatever it gained, then starts the grant
    // and leaves, so the sounds below are not added on top.
    if (amountTapped >= float(required)) {
        if (spell)
            TappingPlay("ItemUse", 0.8f, pitch);
        else
            TappingPlay("HeavyTileImpact", 1.0f, pitch);
        // The coroutine takes this handler off before its first yield, so another tap cannot start
        // the grant a second time.
        StartCoroutine(DoBarFinishedFilling());
        return;
    }
    if (spell)
        TappingPlay(gain < 10 ? "ItemUse2" : "ItemUse", gain < 10 ? 0.3f : 0.6f, pitch);
    else
        TappingPlay(gain < 10 ? "LightTileImpact" : "HeavyTileImpact", 1.0f, pitch);
}

int32_t TileUpgradeShop::TapBurstSize(bool strong, int32_t particleCount)
{
    const int32_t burst = strong ? 25 : 3;
    // Truncation keeps at least one particle: at 0 a strong tap gives 10 and a weak one 1 (from
    // 1.2); at 1 they give 17 (from 17.5) and 2 (from 2.1). Any other setting gives the full
    // burst.
    if (particleCount == 0)
        return int32_t(float(burst) * 0.4f);
    if (particleCount == 1)
        return int32_t(float(burst) * 0.7f);
    return burst;
}

void TileUpgradeShop::Update()
{
    // An empty bar has nothing to drain, which also keeps Update idle while browsing and before
    // the first tap.
    if (amountTapped == 0.0f || amountTapped == 100.0f || !Alive(SelectedTapper))
        return;
    TileUpgradeBase* upgrade = SelectedTapper->ContainedUpgrade;
    if (upgrade == nullptr)
        return;
    const float required = float(upgrade->GetTapRequired());
    // With a DepleteRate of 4 the bar loses 10 points a second, or 0.2 in a frame of 0.02 s. The
    // clamp stops it at exactly 0, where the test above then ends the drain.
    amountTapped = std::clamp(amountTapped + VexilEngine::Time::get_deltaTime() * float(upgrade->DepleteRate) * -2.5f,
                              0.0f, required);
    // The amount is turned into a share of the requirement, as in the tap, and a requirement of 0
    // is left out because of the division.
    if (Alive(ProgressBar) && required > 0.0f)
        ProgressBar->set_Value(std::clamp(amountTapped / required, 0.0f, 1.0f));
}

Transil::Enumerator TileUpgradeShop::DoBarFinishedFilling()
{
    using Packages::HashTween;
    // Tile and upgrade are kept in locals because the sequence runs over many frames and must
    // finish with the ones it began with.
    TileTapper* tapper = SelectedTapper;
    TileUpgradeBase* upgrade = tapper->ContainedUpgrade;
    if (Alive(tapper->tappable)) {
        tapper->tappable->remove_OnTap(
            Transil::NewDelegate<EventHandler, &TileUpgradeShop::UpgradeModeTap_OnTap>(this));
        ShopCollider(tapper->tappable, false);
    }
    if (PrefabManager* prefabs = PrefabManager::Get(); Alive(prefabs) && Alive(prefabs->BigFlash)) {
        auto* flash = Transil::Cast<FullScreenFlash>(Object::Instantiate(
            prefabs->BigFlash, Vector3{0.0f, 0.0f, -480.0f}, VexilEngine::Quaternion::get_identity()));
        if (Alive(flash))
            flash->Flash();
    }
    TappingPlay("ChoirAah", 1.0f, 1.0f);
    GameObject* tile = tapper->get_gameObject();
    // A tween still running on the tile would overwrite the position set next, so all of them are
    // stopped first.
    HashTween::Stop(tile);
    tile->get_transform()->set_localPosition(UpgradePosition);
    // The move is relative, so it needs the exact starting place set just before; the tile rises
    // by 0.8 from there.
    HashTween::MoveBy(
        tile, HashTween::HashOf(String::New("y"), Transil::BoxValue(0.8f), String::New("time"), Transil::BoxValue(0.6f),
                                String::New("easetype"), Transil::BoxValue(Packages::EaseType::easeInOutSine)));
    // Leaves the full bar in view for a moment before it disappears.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.1f);
    if (Alive(ProgressBar))
        ProgressBar->get_gameObject()->SetActive(false);
    ShopShow(GlowBackSprite, false);
    // The rise takes 0.6 s from the start of the sequence, so it is over before the lines begin to
    // swell.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    // The upgrade was recorded with its payment; the grant compiles the item (in the swell).
    if (CurrentItemInfo != nullptr) {
        // Yielding on the started coroutine waits for its end, so "Back" cannot appear before the
        // item has been granted.
        if (ShopType == TileType::Special)
            co_yield StartCoroutine(CurrentItemInfo->SpecialSwellUpgrades(upgrade, get_gameObject()));
        else
            co_yield StartCoroutine(CurrentItemInfo->SwellUpgrades(upgrade));
    } else {
        // Without a panel there is no swell to compile the item, so it is done directly.
        upgrade->ForcePlayerCompile();
    }
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.25f);
    if (Alive(CloseButton)) {
        if (Alive(CloseButton->ButtonText))
            ExtensionMethods::SetText(CloseButton->ButtonText, String::New("Back"));
        // The same button now leads back to the offers. The closing handler has to go, or one tap
        // would both close the screen and start the return.
        if (Alive(CloseButton->tappable)) {
            CloseButton->tappable->remove_OnTap(
                Transil::NewDelegate<EventHandler, &TileUpgradeShop::closeButton_OnTap>(this));
            CloseButton->tappable->add_OnTap(
                Transil::NewDelegate<EventHandler, &TileUpgradeShop::returnFromUpgrade_OnTap>(this));
        }
        // The button has been at alpha 0 since the switch to tapping, so it fades in from there
        // under its new label.
        float t = 0.0f;
        while (t < 0.2f) {
            CloseButton->FadeElementsTo(TappingEase(0.0f, 1.0f, t, 0.2f));
            t += VexilEngine::Time::get_deltaTime();
            co_yield nullptr;
        }
        CloseButton->FadeElementsTo(1.0f);
        // Tappable only once it is fully visible, which is also the moment the screen can be
        // closed again.
        ShopCollider(CloseButton->tappable, true);
    }
}

void TileUpgradeShop::returnFromUpgrade_OnTap(Transil::Object*, EventArgs*)
{
    // The coroutine swaps the button's handlers before its first yield, so a second tap does not
    // start the return twice.
    StartCoroutine(ReturnThingsToNormalAfterUpgrade());
}

Transil::Enumerator TileUpgradeShop::ReturnThingsToNormalAfterUpgrade()
{
    // At 0 the drain stops, and the next purchase begins with an empty bar.
    amountTapped = 0.0f;
    // The alpha is restored and the elements are hidden, so the next item loaded into the panel
    // can be seen without another fade.
    if (CurrentItemInfo != nullptr) {
        CurrentItemInfo->FadeElementsTo(1.0f);
        CurrentItemInfo->HideAll();
    }
    // The buy button gets its collider and alpha back but stays inactive, so it is ready when the
    // next offer is selected.
    if (Alive(UpgradeButton)) {
        ShopCollider(UpgradeButton->tappable, true);
        UpgradeButton->FadeElementsTo(1.0f);
        UpgradeButton->get_gameObject()->SetActive(false);
    }
    if (Alive(CloseButton)) {
        if (Alive(CloseButton->ButtonText))
            ExtensionMethods::SetText(CloseButton->ButtonText, String::New("Close"));
        // The exchange made for "Back" is undone, and the button closes the screen again.
        if (Alive(CloseButton->tappable)) {
            CloseButton->tappable->remove_OnTap(
                Transil::NewDelegate<EventHandler, &TileUpgradeShop::returnFromUpgrade_OnTap>(this));
            CloseButton->tappable->add_OnTap(
                Transil::NewDelegate<EventHandler, &TileUpgradeShop::closeButton_OnTap>(this));
        }
    }
    // The alpha goes back to 1 just before the bar is switched off, so nothing of it appears on
    // the screen.
    if (Alive(ProgressBar)) {
        ShopAlpha(ProgressBar->BackgroundSprite, 1.0f);
        ShopAlpha(ProgressBar->clippedSpriteBar, 1.0f);
        ProgressBar->get_gameObject()->SetActive(false);
    }
    // The glow was made transparent by the switch and hidden by the grant, so both are undone. It
    // is moved out of view in the same step and does not light up behind the finished tile.
    if (Alive(GlowBackSprite)) {
        ShopAlpha(GlowBackSprite, 1.0f);
        ShopShow(GlowBackSprite, true);
        GlowBackSprite->get_transform()->set_position(get_transform()->TransformPoint(Vector3{0.0f, 1000.0f, 0.0f}));
    }
    // The click was turned off on the bought tile only; setting it on all three saves finding out
    // which one that was.
    for (int32_t slot = 0; slot < 3; ++slot)
        if (TileTapper* tapper = TapperAt(slot); Alive(tapper) && Alive(tapper->tappable))
            tapper->tappable->PlayClick = true;
    // The text is set first and then made transparent, so the greeting fades in from nothing
    // instead of flashing up for a frame.
    if (infoPanel != nullptr) {
        infoPanel->ShowWelcomeText(String::New("Anything Else?"));
        infoPanel->FadeElementsTo(0.0f);
    }
    TileTapper* selected = SelectedTapper;
    float t = 0.0f;
    while (t < 0.3f) {
        // One value drives both fades: the panel takes f and the finished tile the rest, so at f =
        // 0.25 the tile stands at 0.75.
        const float f = TappingEase(0.0f, 1.0f, t, 0.3f);
        if (infoPanel != nullptr)
            infoPanel->FadeElementsTo(f);
        if (Alive(selected))
            selected->FadeElementsTo(std::abs(f - 1.0f));
        t += VexilEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    if (infoPanel != nullptr)
        infoPanel->FadeElementsTo(1.0f);
    if (Alive(selected))
        selected->FadeElementsTo(0.0f);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.3f);
    // The tiles are moved away while the bought one is still transparent and only then made opaque
    // again; the other way round it would flash up in the middle of the screen.
    ResetPositions();
    for (int32_t slot = 0; slot < 3; ++slot) {
        TileTapper* tapper = TapperAt(slot);
        if (!Alive(tapper))
            continue;
        tapper->FadeElementsTo(1.0f);
        ShopCollider(tapper, true);
    }
    // The grant switched this collider off through the tappable, so it is switched on again the
    // same way, besides the call on the tile above.
    if (Alive(selected))
        ShopCollider(selected->tappable, true);
    if (CurrentItemInfo != nullptr && Alive(CurrentItemInfo->SecondProperty))
        CurrentItemInfo->SecondProperty->set_fontSize(4.0f);
    // Comes last, when tiles, buttons and panels are back in their browsing state. The bought
    // upgrade is owned by now, so its group offers the next one: after BAlpha1 comes BAlpha2.
    LoadAndGo();
}

void TileUpgradeShop::ResetPositions()
{
    for (int32_t slot = 0; slot < 3; ++slot) {
        TileTapper* tapper = TapperAt(slot);
        if (!Alive(tapper))
            continue;
        // The point is converted from the screen's space to the world, so the tiles land far
        // outside the view wherever the screen stands. The scale undoes the growth to 1.5 from the
        // tapping.
        tapper->get_transform()->set_position(get_transform()->TransformPoint(Vector3{1000.0f, 1000.0f, 1000.0f}));
        tapper->get_transform()->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    }
}

Color TileUpgradeShop::GetBarFrontColor(TileUpgradeBase* upgrade)
{
    // The cast gives null for an upgrade that is not a spell. Such an upgrade, a spell without a
    // base type and a type not listed here all end at the shop kind's own colour below.
    if (auto* spell = Transil::As<SpellTemplate>(upgrade); spell != nullptr && spell->BaseType != nullptr) {
        const std::string type = spell->BaseType->ToUtf8();
        if (type == "Fireball")
            return TappingRgb(255, 164, 11);
        if (type == "Freeze")
            return TappingRgb(89, 201, 255);
        if (type == "Shock")
            return TappingRgb(209, 252, 255);
        if (type == "Shell")
            return TappingRgb(211, 116, 255);
    }
    return Helpers::GetTileFrontColor(ShopType);
}

Color TileUpgradeShop::GetBarBackColor(TileUpgradeBase* upgrade)
{
    // Chooses by the same type names as the front colour, so a new spell type needs an entry in
    // both. The values are darker shades of the front: a quarter for Fireball (255 to 64), about
    // half for the others (Freeze: 201 to 100).
    if (auto* spell = Transil::As<SpellTemplate>(upgrade); spell != nullptr && spell->BaseType != nullptr) {
        const std::string type = spell->BaseType->ToUtf8();
        if (type == "Fireball")
            return TappingRgb(64, 41, 3);
        if (type == "Freeze")
            return TappingRgb(45, 100, 127);
        if (type == "Shock")
            return TappingRgb(105, 126, 127);
        if (type == "Shell")
            return TappingRgb(106, 58, 127);
    }
    return Helpers::GetTileBackColor(ShopType);
}

}  // namespace Game
