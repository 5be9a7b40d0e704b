#pragma once
// The rarities shop (Vadadozo's): the first two artifacts of the content's list the player does not own, in list
// order. A tap selects one (raised 0.4) and shows its name, description and four prices; the buy button takes
// taps only while the player can afford all four. A purchase pays and marks the artifact owned in one write of
// the profile (never a paid artifact left unowned by a write stopped between the two), celebrates, and refills
// the two places from the list; with nothing left the keeper says so.
#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/SimpleButton.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/HashCollections.h"

namespace Game {

struct ArtifactTemplate;
struct CurrencyButton;
struct EventArgs;

// One of the shop's two places: a button and the artifact it shows.
struct ArtifactButton : SimpleButton {
    TRANSIL_CLASS(ArtifactButton);
    TRANSIL_DECLARE_FIELD(ArtifactTemplate*, containedArtifact, .Flags(Transil::kFieldPublic));
};

using RaritiesOwned = Transil::Dictionary<Transil::String*, bool>*;

struct VadadozoGui : ClosableGui {
    TRANSIL_CLASS(VadadozoGui);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ArtifactName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, MainBlurb, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(CurrencyButton*, PurchaseButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, CloseButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ArtifactButton*, FirstArtifact, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ArtifactButton*, SecondArtifact, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ArtifactButton*, CurrentlySelectedArtifact, .Flags(Transil::kFieldPublic));
    // The owned artifacts when the places were last filled.
    TRANSIL_DECLARE_FIELD(RaritiesOwned, currentlyOwned);

    void Start();
    void Update() {}
    void LoadArtifacts();
    void artifactTappable_OnTap(ArtifactButton* place);
    void firstArtifact_OnTap(Transil::Object* sender, EventArgs* e) { artifactTappable_OnTap(FirstArtifact); }
    void secondArtifact_OnTap(Transil::Object* sender, EventArgs* e) { artifactTappable_OnTap(SecondArtifact); }
    // Nothing without a selected place holding an artifact, nor for one the player cannot afford or owns.
    void purchase_OnTap(Transil::Object* sender, EventArgs* e);
    void closeButton_OnTap(Transil::Object* sender, EventArgs* e);
    void CloseSlot() { closeButton_OnTap(nullptr, nullptr); }
};

}  // namespace Game
