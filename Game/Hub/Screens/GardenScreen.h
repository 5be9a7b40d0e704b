#pragma once
// The garden (Agneti's): every opening imports the earlier game's results and merges them into the profile's
// best (a failed import leaves the stored best as it was and puts the importer's report behind the debug
// tapper). Then the first iron level achieved and not yet redeemed, in the order 1 to 4, is offered with its own
// line; redeeming it stores and writes it, fades the hub to black, re-skins the boat through every iron switcher,
// fades back and closes the screen.
#include "Game/Framework/ClosableGui.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

#include <string>

namespace Game {

struct EventArgs;
struct FingerTappable;
struct SimpleButton;

struct AgnetiGui : ClosableGui {
    TRANSIL_CLASS(AgnetiGui);
    TRANSIL_DECLARE_FIELD(SimpleButton*, CloseButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, RedeemButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, Words, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, GardenDebugTapper, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, DebugText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, levelToRedeem, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, BlackFader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, bugTaps, .Flags(Transil::kFieldPublic));

    void Ctor() { levelToRedeem = -1; }
    void Start();
    void Update() {}
    void CheckImportedData();
    void CheckIronRedeems();
    // Stores and writes the offered level, then fades with the buttons off; nothing while no level is offered
    // or once it is redeemed.
    void redeemButton_OnTap(Transil::Object* sender, EventArgs* e);
    // From the ninth tap on, the import's report replaces the gardener's words and the redeem button.
    void GardenDebugTapper_OnTap(Transil::Object* sender, EventArgs* e);
    void closeButton_OnTap(Transil::Object* sender, EventArgs* e);
    void CloseSlot() { closeButton_OnTap(nullptr, nullptr); }
    Transil::Enumerator FadeIt();

    // The gardener's line offering the level (1 to 4); level 4's shows the combined best ace level.
    static std::string OfferLine(int32_t level, int32_t combinedBestAce);
};

}  // namespace Game
