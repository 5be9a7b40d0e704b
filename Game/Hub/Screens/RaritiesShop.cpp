/*
 * Runs a shop screen that offers up to two unowned artifacts and sells the selected one. Start
 * hooks up the taps and ends in LoadArtifacts, which fills the two places. A tap on a place sets
 * CurrentlySelectedArtifact and the state of the buy button; purchase_OnTap charges for that
 * selection, saves, clears it and calls LoadArtifacts again. The selection is the state the tap
 * handlers share, and the height it adds to a place has to be taken back when the selection
 * changes or ends.
 */
#include "Game/Hub/Screens/RaritiesShop.h"

#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/Shakes.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/Hub/Boat/BoatMob.h"
#include "Game/Hub/Screens/Internal/StallParts.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <vector>

using Transil::String;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(ArtifactButton, "", "ArtifactButton", "Game", SimpleButton) {}

TRANSIL_DEFINE_CLASS(VadadozoGui, "", "VadadozoGui", "Game", ClosableGui)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(LoadArtifacts);
    TRANSIL_METHOD(artifactTappable_OnTap);
    TRANSIL_METHOD(firstArtifact_OnTap);
    TRANSIL_METHOD(secondArtifact_OnTap);
    TRANSIL_METHOD(purchase_OnTap);
    TRANSIL_METHOD(closeButton_OnTap);
    // The class record knows this method as "Close", while the C++ name is CloseSlot; code that
    // looks the method up by name depends on the quoted one.
    TRANSIL_METHOD_AS(CloseSlot, "Close").Virtual();
}

namespace {

const VexilEngine::Color kRaritiesWhite{1.0f, 1.0f, 1.0f, 1.0f};
const VexilEngine::Color kRaritiesGrey{0.5f, 0.5f, 0.5f, 1.0f};

void RaritiesMove(VexilEngine::Component* part, float dy)
{
    if (Alive(part))
        part->get_transform()->Translate(0.0f, dy, 0.0f);
}

void RaritiesBuyText(CurrencyButton* button, VexilEngine::Color color)
{
    if (Alive(button) && Alive(button->ButtonText))
        button->ButtonText->set_color(color);
}

// Fills one place with the artifact, or empties it (not tappable, its picture hidden).
void RaritiesFill(ArtifactButton* place, ArtifactTemplate* artifact)
{
    if (!Alive(place))
        return;
    place->containedArtifact = artifact;
    StallParts::SetCollider(place->tappable, artifact != nullptr);
    if (artifact != nullptr) {
        // An artifact without a SpriteName leaves the picture as it was, though the place still
        // holds the artifact and takes taps.
        if (Alive(place->ButtonSprite) && Alive(place->ButtonSprite->collection) && artifact->SpriteName != nullptr)
            place->ButtonSprite->SetSpriteByName(artifact->SpriteName);
    } else if (Alive(place->ButtonSprite)) {
        if (auto* renderer = place->ButtonSprite->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
            renderer->set_enabled(false);
    }
}

void RaritiesPlay(const char* clip, float volume)
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayWithPitch(String::New(clip), volume, 1.0f);
}

}  // namespace

void VadadozoGui::Start()
{
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->DisablePan = true;
    if (FingerTappable* close = StallParts::TapOf(CloseButton); Alive(close))
        close->add_OnTap(Transil::NewDelegate<EventHandler, &VadadozoGui::closeButton_OnTap>(this));
    StallParts::SetText(ArtifactName, "");
    StallParts::SetText(MainBlurb, "Welcome to Vadadozo's. I only sell the most quintessential of artifacts");
    // The handlers are added here and not in LoadArtifacts, because LoadArtifacts runs again after
    // a purchase and would then add them a second time.
    if (FingerTappable* first = StallParts::TapOf(FirstArtifact); Alive(first))
        first->add_OnTap(Transil::NewDelegate<EventHandler, &VadadozoGui::firstArtifact_OnTap>(this));
    if (FingerTappable* second = StallParts::TapOf(SecondArtifact); Alive(second))
        second->add_OnTap(Transil::NewDelegate<EventHandler, &VadadozoGui::secondArtifact_OnTap>(this));
    if (Alive(PurchaseButton)) {
        PurchaseButton->ShowNoCurrency(String::New("Buy"));
        if (Alive(PurchaseButton->tappable))
            PurchaseButton->tappable->add_OnTap(Transil::NewDelegate<EventHandler, &VadadozoGui::purchase_OnTap>(this));
    }
    // Comes after the welcome text, which the farewell set in LoadArtifacts has to replace when
    // nothing is left to sell.
    LoadArtifacts();
}

// Walks the list in order, keeps the first two artifacts not owned, and writes both places. Start
// and purchase_OnTap both use it, so a bought artifact drops out and the next one moves up.
void VadadozoGui::LoadArtifacts()
{
    ThePlayer* player = ThePlayer::Get();
    Repository* repository = Repository::Get();
    currentlyOwned = Alive(player) ? player->GetOwnedArtifacts() : nullptr;
    std::vector<ArtifactTemplate*> shown;
    if (repository != nullptr && repository->VadadozoArtifacts != nullptr)
        for (ArtifactTemplate* artifact : *repository->GetAllArtifacts()) {
            if (shown.size() == 2)
                break;
            if (artifact == nullptr || artifact->FriendlyName == nullptr)
                continue;
            // The presence of the key decides, not the bool stored under it. Without a player the
            // dictionary is null and every artifact with a name counts as unowned.
            if (currentlyOwned == nullptr || !currentlyOwned->ContainsKey(artifact->FriendlyName))
                shown.push_back(artifact);
        }
    // Both places are written even when fewer than two artifacts remain, so a place that held a
    // sold one is emptied and not left on show.
    RaritiesFill(FirstArtifact, shown.size() > 0 ? shown[0] : nullptr);
    RaritiesFill(SecondArtifact, shown.size() > 1 ? shown[1] : nullptr);
    if (shown.empty()) {
        RaritiesMove(MainBlurb, 0.5f);
        StallParts::SetText(MainBlurb, "I have nothing more to give\n\nGood Luck.");
    }
}

void VadadozoGui::artifactTappable_OnTap(ArtifactButton* place)
{
    if (!Alive(place))
        return;
    // Lowers the old selection before raising the new one. Tapping the same place twice gives -0.4
    // and then +0.4, so it stays at its raised height.
    if (Alive(CurrentlySelectedArtifact))
        RaritiesMove(CurrentlySelectedArtifact->tappable, -0.4f);
    CurrentlySelectedArtifact = place;
    RaritiesMove(place->tappable, 0.4f);
    ArtifactTemplate* artifact = place->containedArtifact;
    if (artifact == nullptr)
        return;
    if (Alive(PurchaseButton))
        PurchaseButton->ShowCurrency(artifact->GoldCost, artifact->PowerCost, artifact->ThoughtCost,
                                     artifact->DustCost);
    StallParts::SetText(ArtifactName, artifact->VisibleName);
    StallParts::SetText(MainBlurb, artifact->VisibleDescription);
    ThePlayer* player = ThePlayer::Get();
    // Prices go in the order gold, power, thought, dust, as in ShowCurrency above. Without a
    // player the result is false and the button is greyed.
    const bool affordable = Alive(player) && player->CanAfford(artifact->GoldCost, artifact->PowerCost,
                                                               artifact->ThoughtCost, artifact->DustCost);
    // Colour and collider follow the same flag, so a grey text goes with a button that takes no
    // taps.
    RaritiesBuyText(PurchaseButton, affordable ? kRaritiesWhite : kRaritiesGrey);
    if (Alive(PurchaseButton))
        StallParts::SetCollider(PurchaseButton->tappable, affordable);
}

// Charges and saves first, then plays the effects. The picture, flash prefab, jukebox and shaker
// are checked before use, so a missing one costs only its effect and not the purchase.
void VadadozoGui::purchase_OnTap(Transil::Object*, EventArgs*)
{
    ThePlayer* player = ThePlayer::Get();
    if (!Alive(CurrentlySelectedArtifact) || CurrentlySelectedArtifact->containedArtifact == nullptr || !Alive(player))
        return;
    ArtifactTemplate* artifact = CurrentlySelectedArtifact->containedArtifact;
    // The collider is off for an unaffordable artifact; a tap that reaches here anyway buys nothing.
    if (!player->CanAfford(artifact->GoldCost, artifact->PowerCost, artifact->ThoughtCost, artifact->DustCost) ||
        player->HasBoughtArtifact(artifact->FriendlyName))
        return;
    // The payment and the ownership in one write.
    PlayerData* data = player->data;
    data->CurrentGold -= artifact->GoldCost;
    data->CurrentPower -= artifact->PowerCost;
    data->CurrentThought -= artifact->ThoughtCost;
    data->CurrentDust -= artifact->DustCost;
    data->ownedArtifacts->set_Item(artifact->FriendlyName, true);
    // Has to follow the four subtractions and the ownership entry: flushing between them would
    // save a half-finished purchase.
    player->Flush();

    ArtifactButton* place = CurrentlySelectedArtifact;
    if (Alive(place->ButtonSprite)) {
        const Vector3 at = place->ButtonSprite->get_transform()->get_position();
        // The copy is taken before LoadArtifacts below gives the place its next picture, so it
        // still shows the bought artifact. It sits 1.0 lower in z, takes no taps, and hangs under
        // the shop's own transform.
        auto* copy = Transil::Cast<VexilEngine::GameObject>(Object::Instantiate(place->ButtonSprite->get_gameObject()));
        if (Alive(copy)) {
            copy->get_transform()->set_position(Vector3{at.x, at.y, at.z - 1.0f});
            StallParts::SetCollider(copy->get_transform(), false);
            copy->get_transform()->set_parent(get_transform());
            copy->AddComponent<Bouncedown>();
            auto* fade = copy->AddComponent<FadeSprite>();
            fade->SetParams(1.0f, 0.0f, 0.6f);
        }
    }
    // Undoes the raise made on selection. The selection is cleared below, so the next tap will not
    // lower this place; left at 0.4, it would rise to 0.8 when chosen again.
    RaritiesMove(place->tappable, -0.4f);
    PrefabManager* prefabs = PrefabManager::Get();
    FullScreenFlash* flash = nullptr;
    if (Alive(prefabs) && Alive(prefabs->BigFlash)) {
        // The two values are set on the new instance before Flash() is called further down; the
        // prefab itself stays unchanged.
        flash = Object::Instantiate<FullScreenFlash>(prefabs->BigFlash);
        flash->alphaTarget = 0.8f;
        flash->endTime = 0.2f;
    }
    RaritiesPlay("Register", 0.4f);
    RaritiesPlay("ChoirAah", 1.0f);
    if (Alive(flash))
        flash->Flash();
    if (Alive(PurchaseButton))
        PurchaseButton->ShowNoCurrency(String::New("Buy"));
    RaritiesBuyText(PurchaseButton, kRaritiesGrey);
    // From here a further tap on the buy button stops at the first check in this method, so one
    // selection is not charged twice.
    CurrentlySelectedArtifact = nullptr;
    StallParts::SetText(ArtifactName, "");
    StallParts::SetText(MainBlurb, "Thank you! Come again");
    if (Shaker* shaker = Shaker::Get(); Alive(shaker)) {
        shaker->RequestCameraShake(Vector3{0.3f, 0.3f, 0.0f}, 0.3f, JuicePriority::Important, false);
        shaker->RequestObjectShake(get_gameObject(), Vector3{0.3f, 0.3f, 0.0f}, 0.3f, JuicePriority::Important, false);
    }
    // Runs after the thanks are written, so that selling the last artifact ends with the farewell
    // text in their place.
    LoadArtifacts();
}

// Ignores both arguments, which is why CloseSlot can call it with nulls.
void VadadozoGui::closeButton_OnTap(Transil::Object*, EventArgs*) { StallParts::Close(this); }

}  // namespace Game
