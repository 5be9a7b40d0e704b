#pragma once
// The bank (Hattan's): an offer of a share of the player's gold (rarely up to 2 dust) for a term in metres at an
// expected return under one of seven outlooks; invest or decline. A decline brings another offer until the
// banker, by a chance that doubles with each offer, has nothing more this visit. Investing pays at once (when the
// balance still covers the offer; otherwise a new offer is rolled) and saves the running investment, which the
// runs count down. Matured, the next opening rolls the outlook's result and counts up the payout.
// HattanPersistenceToken keeps the counter's offer while the hub scene stays loaded.
#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/GameEnums.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct EventArgs;
struct InvestmentOffer;
struct OutlookLevel;
struct SimpleButton;

enum class InvestmentResult : int32_t {
    HugeSuccess = 0,
    BetterThanExpected = 1,
    ExactlyAsPlanned = 2,
    NotSoWell = 3,
    TotalDisaster = 4,
};

}  // namespace Game

TRANSIL_DECLARE_ENUM(Game::InvestmentResult);

namespace Game {

// The outlook's result roll: up to four draws of 1-100; the first below RolldownChance ends it with the number
// of draws before it (0 HugeSuccess .. 3 NotSoWell); four failures are TotalDisaster. The second chance of the
// run's lucky token is not held in the hub, which has no run-modifier service.
InvestmentResult RollOutlookResult(OutlookLevel* outlook);

struct HattanPersistenceToken : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(HattanPersistenceToken);
    TRANSIL_DECLARE_FIELD(InvestmentOffer*, CurrentOffer, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, AllOffersExpired, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, OffersMade, .Flags(Transil::kFieldPublic));
    void Start() {}
    void Update() {}
};

struct HattanGui : ClosableGui {
    TRANSIL_CLASS(HattanGui);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, OfferBlurb, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, TimeRemainingMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, InvestmentSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, InvestmentValue, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, InvestmentHeader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, TermValue, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, TermHeader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ReturnValue, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ReturnHeader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, OutlookValue, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, OutlookHeader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, InvestButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, DeclineButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, CloseButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimpleButton*, OKButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, ResultParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, ResultInvestmentSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ResultInvestmentValue, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ResultInvestmentHeader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, ResultEstimateSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ResultEstimateValue, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ResultEstimateHeader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, ResultActualSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ResultActualValue, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ResultActualHeader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, ResultTotalSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ResultTotalValue, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ResultTotalHeader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(InvestmentOffer*, CurrentOffer, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, offersMade, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::List<OutlookLevel*>*, OutlookTemplates,
                          .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));

    // The gold and dust caps of an offer, and the smallest gold offer.
    static constexpr int32_t kMaxGold = 1500;
    static constexpr int32_t kMaxDust = 2;
    static constexpr int32_t kMinGold = 100;

    // Whether the offer roll writes its diagnostic lines to the console (on; the roll's benchmark turns them off
    // to time the roll alone).
    static bool s_LogRolls;

    void Ctor();
    void Start();
    void Update() {}
    void CreateTemplates();
    // Null when the player's balance gives nothing worth offering.
    InvestmentOffer* DoNewOffer();
    void FreshOffer(bool fade);
    void ShowOffer(InvestmentOffer* offer, int32_t made);
    void SetOfferAlpha(float alpha);
    void SetTimeRemainingMesh(InvestmentOffer* offer);
    void SyncToTickdown();
    void SyncToNoneAvailable();
    void UpdateToken(InvestmentOffer* offer);
    void decline_OnTap(Transil::Object* sender, EventArgs* e);
    void closeButton_OnTap(Transil::Object* sender, EventArgs* e);
    void invest_OnTap(Transil::Object* sender, EventArgs* e);
    void okButton_OnTap(Transil::Object* sender, EventArgs* e);
    Transil::Enumerator FadeOriginalsBack();
    Transil::Enumerator SwitchToWaiting();
    Transil::Enumerator DoInvestmentComplete();
    void CloseSlot() { closeButton_OnTap(nullptr, nullptr); }

    // Reveals the text on the mesh a character at a time (blanks and 9-character colour tags whole), 0.04 s of
    // real time each, 0.006 s while finger 0 is down, 0.6 s after a "."; an "@" is not shown and pauses 1.5 s.
    static Transil::Enumerator Say(SdfText::SdfTextMesh* theMesh, Transil::String* textToReveal);
    // The currency's gradient, the amount and " Gold" or " Dust" (nothing for the others).
    static void SetToCurrency(SdfText::SdfTextMesh* mesh, Transil::String* text, CurrencyType type);
    // The outlook's colour as shown: magenta as orange, blue as the engine's yellow.
    static VexilEngine::Color ShownColor(OutlookLevel* outlook);
    // "<#RRGGBB>" of the colour, each channel rounded from 0-255.
    static Transil::String* ColorTag(VexilEngine::Color color);
    // The offer roll's arithmetic: the term (a multiple of 10, 160-540) of a draw of 160-539, the return's factor
    // at a term (0.6 at 160 m to 1.8 at 540 m), the rolled return of a drawn one, the share (0.1-0.8) of a draw
    // of 10-80.
    static int32_t TermOfDraw(int32_t draw);
    static float YieldFactor(int32_t term);
    static int32_t YieldOf(int32_t yieldDraw, int32_t term);
    static float ShareOfDraw(int32_t draw);
    // The realised yield of the result on amount at the rolled return in percent.
    static int32_t RealisedYield(InvestmentResult result, int32_t amount, int32_t rolledYield);
    // The completion's sentence of the result.
    static const char* ResultWords(InvestmentResult result);

private:
    HattanPersistenceToken* FindToken();
    void ButtonsOff(bool collidersToo);
};

}  // namespace Game
