#pragma once
// The priory (Davies'): three buttons raise the shares of gold, power and thought offered, in twentieths of the
// balance (the sound's pitch climbing from 1 to 1.4); the offering pays them, rumbles and draws the gods' answer:
// a tier by the offering's score, a modifier from that tier's pools (never one the next dungeon already has) and
// a quality boost, all given to the dungeon the helm's dungeon select holds, which keeps the answer for the next
// run. While it holds one, the priory only shows it. When the drawn tier has nothing left to give, the answer is
// the boost alone.
#include "Game/Framework/ClosableGui.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct CurrencyButton;
struct EventArgs;
struct OfferingResult;
struct SimpleButton;

struct DungeonSelectGui;

using PrioryPools = Transil::Array<Transil::List<Transil::String*>*>*;

struct DaviesGui : ClosableGui {
    TRANSIL_CLASS(DaviesGui);
    TRANSIL_DECLARE_FIELD(SimpleButton*, OfferGoldButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, OfferPowerButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, OfferThoughtButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, CloseButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, HeaderBack, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, HeaderText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ResultText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ModifierText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, QualityText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, QualityIcon, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(DungeonSelectGui*, theDSG, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(CurrencyButton*, MakeOfferingButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PrioryPools, GoldTiers, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(PrioryPools, PowerTiers, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(PrioryPools, ThoughtTiers, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, GoldOffers, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, ThoughtOffers, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, PowerOffers, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, segments, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, totalGoldOffer, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, totalPowerOffer, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, totalThoughtOffer, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));

    void Ctor();
    void Start();
    void Update() {}
    void LoadToOffer();
    void LoadToAlreadyOffered();
    void OfferGold_OnTap(Transil::Object* sender, EventArgs* e);
    void OfferPower_OnTap(Transil::Object* sender, EventArgs* e);
    void OfferThought_OnTap(Transil::Object* sender, EventArgs* e);
    void SyncOffers();
    void MakeOfferingButton_OnTap(Transil::Object* sender, EventArgs* e);
    Transil::Enumerator FadeAll();
    void DoFadeAt(float alpha);
    OfferingResult* CalcualteResult();
    void closeButton_OnTap(Transil::Object* sender, EventArgs* e);
    void CloseSlot() { closeButton_OnTap(nullptr, nullptr); }
    // A development aid nothing calls: a hundred random offerings and their answers, logged.
    void DoTest();

    // The offering's score: the totals against 1000 gold, 500 power and 500 thought, each worth 50, and 2.5 a
    // share tapped.
    float Score();
    // The tier of a score: 0 when the first of six draws of 0-300 falls below it, 1 at the second or third, 2 at
    // the fourth to sixth, else 3.
    static int32_t DrawTier(float score);

private:
    void RaiseShare(int32_t* share, SimpleButton* button, const char* sound);
    void ShowAnswer(OfferingResult* result);
    void FillPools();
    bool OnNextDungeon(Transil::String* modifierName);
};

}  // namespace Game
