#pragma once
// The tavern (Mudder's): potions that change the next runs. A tap on a potion shows its name and three effect
// lines (good ones in GoodColor, bad ones in BadColor) and the drink button; drinking stores the potion's start
// duration as its runs left (free of charge; the profile is written by the next operation that writes), removing
// an active potion stores 0. Each potion's marker shows its runs left while it has any. The run reads the six
// potion names of the prefab: "Braving Brew", "Potion of Sacrifice", "Keymaster's Imbir", "Duelist's Draught",
// "Magician's Moxie", "Davo's Bounty".
#include "Game/Framework/ClosableGui.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

namespace Game {

struct EventArgs;
struct FingerTappable;
struct SimpleButton;

// One potion on offer, filled on the prefab.
struct PotionTapper : Transil::Object {
    TRANSIL_CLASS(PotionTapper);
    TRANSIL_DECLARE_FIELD(Transil::String*, PotionName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, tappable, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, PotionSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, TurnedOnSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, TurnedOnText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, FirstLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, SecondLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, ThirdLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, FirstIsPositive, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, SecondIsPositive, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, ThirdIsPositive, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, StartDuration, .Flags(Transil::kFieldPublic));
};

using PotionTappers = Transil::List<PotionTapper*>*;
using PotionHomePositions = Transil::List<VexilEngine::Vector3>*;

struct MudderGui : ClosableGui {
    TRANSIL_CLASS(MudderGui);
    TRANSIL_DECLARE_FIELD(PotionTappers, Tappers, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, GlowbackSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PotionHomePositions, TapperHomePositions, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, CloseButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, DrinkButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ShopBlurb, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, PotionNameLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, FirstPotionLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, SecondPotionLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ThirdPotionLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, GoodColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, BadColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PotionTapper*, CurrentTapper, .Flags(Transil::kFieldPublic));

    void Start();
    void Update() {}
    void ReadHomePositions();
    void SyncPotionDurations();
    // The sender is the tapped potion's tap object, named by its place in Tappers; another name is ignored.
    void potionTapper_OnTap(Transil::Object* sender, EventArgs* e);
    void drinkButton_OnTap(Transil::Object* sender, EventArgs* e);
    void closeButton_OnTap(Transil::Object* sender, EventArgs* e);
    void CloseSlot() { closeButton_OnTap(nullptr, nullptr); }
    // The screen's local x and y back to 0 after the drink's shake.
    void RecentreAfterShake();
};

}  // namespace Game
