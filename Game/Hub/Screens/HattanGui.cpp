/*
 * Runs an investment counter: it rolls offers from the player's balance, takes the stake, shows
 * the distance left and pays out once that distance is zero. HattanGui keeps CurrentOffer and
 * offersMade, and UpdateToken copies both to a HattanPersistenceToken on a separate object, so a
 * reopened screen can show the same offer. An accepted offer moves into the player's data as
 * CurrentInvestment, which Start checks before it looks at the token. Coroutines handle the fades,
 * the typed-out text and the result reveal. The offer buttons' colliders stay off while an
 * investment runs or is being settled, until okButton_OnTap turns them on again.
 */
#include "Game/Hub/Screens/HattanGui.h"

#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/Curves.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/Gestures/Core/TouchGestures.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/VectorMath.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <cmath>
#include <string>

using Transil::String;
using VexilEngine::Color;
using VexilEngine::Mathf;
using VexilEngine::Object;

// The numbers run from best to worst, and RollOutlookResult casts its draw index straight to this
// enum, so reordering them would change the odds of each result.
TRANSIL_DEFINE_ENUM(Game::InvestmentResult, "", "InvestmentResult", "Game")
{
    b.Value("HugeSuccess", 0);
    b.Value("BetterThanExpected", 1);
    b.Value("ExactlyAsPlanned", 2);
    b.Value("NotSoWell", 3);
    b.Value("TotalDisaster", 4);
}

namespace Game {

TRANSIL_DEFINE_CLASS(HattanPersistenceToken, "", "HattanPersistenceToken", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(HattanGui, "", "HattanGui", "Game", ClosableGui)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(CreateTemplates);
    TRANSIL_METHOD(DoNewOffer);
    TRANSIL_METHOD(FreshOffer);
    TRANSIL_METHOD(ShowOffer);
    TRANSIL_METHOD(SetOfferAlpha);
    TRANSIL_METHOD(SyncToTickdown);
    TRANSIL_METHOD(SyncToNoneAvailable);
    TRANSIL_METHOD(decline_OnTap);
    TRANSIL_METHOD(closeButton_OnTap);
    TRANSIL_METHOD(invest_OnTap);
    TRANSIL_METHOD(okButton_OnTap);
    TRANSIL_METHOD_AS(CloseSlot, "Close").Virtual();
}

namespace {

// The platform's line break.
constexpr const char* kBankNewLine = "\n";

// The Bank helpers skip parts that are not alive, so a screen laid out without one of its optional
// parts still runs.
void BankSetText(SdfText::SdfTextMesh* mesh, String* text)
{
    if (Alive(mesh))
        ExtensionMethods::SetText(mesh, text);
}

void BankSetAlpha(SdfText::SdfTextMesh* mesh, float alpha)
{
    if (Alive(mesh))
        mesh->set_color(ExtensionMethods::WithA(mesh->get_color(), alpha));
}

void BankSetAlpha(SpriteToolkit::sk2dSprite* sprite, float alpha)
{
    if (Alive(sprite))
        sprite->set_color(ExtensionMethods::WithA(sprite->get_color(), alpha));
}

void BankShow(VexilEngine::Component* part, bool shown)
{
    if (Alive(part))
        part->get_gameObject()->SetActive(shown);
}

void BankFade(SimpleButton* button, float alpha)
{
    if (Alive(button))
        button->FadeElementsTo(alpha);
}

// The tappable may carry a 3D collider, a 2D one or both; each one found is switched, so the
// button goes dead to taps whichever kind it uses.
void BankCollider(SimpleButton* button, bool enabled)
{
    if (!Alive(button) || !Alive(button->tappable))
        return;
    if (auto* collider = button->tappable->GetComponent<VexilEngine::Collider>(); Alive(collider))
        collider->set_enabled(enabled);
    if (auto* collider = button->tappable->GetComponent<VexilEngine::Collider2D>(); Alive(collider))
        collider->set_enabled(enabled);
}

void BankOnTap(SimpleButton* button, EventHandler* handler)
{
    if (Alive(button) && Alive(button->tappable))
        button->tappable->add_OnTap(handler);
}

void BankPlay(const char* clip)
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->Play(String::New(clip), 1.0f);
}

SdfText::VertexGradient BankOneColour(Color color)
{
    SdfText::VertexGradient gradient;
    gradient.Ctor(color);
    return gradient;
}

// Draws m up to n, both included.
int32_t BankDraw(int32_t m, int32_t n) { return VexilEngine::Random::Range(m, n + 1); }

// The high yield is an exclusive bound: DoNewOffer draws from low to high - 1. A larger rolldown
// means better results, because it is the chance of stopping early in RollOutlookResult.
OutlookLevel* BankOutlook(const char* name, Color color, int32_t low, int32_t high, int32_t rolldown)
{
    auto* outlook = Transil::New<OutlookLevel>();
    outlook->LevelName = String::New(name);
    outlook->DisplayColor = color;
    outlook->LowYield = low;
    outlook->HighYield = high;
    outlook->RolldownChance = rolldown;
    return outlook;
}

// The shown text of the reveal: the first count characters with every "@" removed.
String* BankRevealed(const std::u16string& text, size_t count)
{
    // Say passes a count that has already jumped over a whole colour tag, so the prefix built here
    // does not end inside one. The count runs over the raw text, "@" included, and can therefore
    // exceed the shown length.
    std::u16string shown;
    for (size_t i = 0; i < count && i < text.size(); ++i)
        if (text[i] != u'@')
            shown += text[i];
    return String::NewUtf16(shown.data(), static_cast<int32_t>(shown.size()));
}

}  // namespace

// Walks down from the best result, stopping at the first draw that falls under the chance; four
// misses mean TotalDisaster. The comparison is strict, so a chance of 60 stops on 1 to 59, which
// is 59%. "Stable" thus gives HugeSuccess 59% of the time and a disaster about 3% (0.41 to the
// fourth power), while "Dangerous" at 15 ends in disaster about 55% of the time (0.86 to the
// fourth power).
InvestmentResult RollOutlookResult(OutlookLevel* outlook)
{
    for (int32_t draw = 0; draw < 4; ++draw)
        if (BankDraw(1, 100) < outlook->RolldownChance)
            return static_cast<InvestmentResult>(draw);
    return InvestmentResult::TotalDisaster;
}

// Static, so one switch governs the offer logging of every instance. The decline roll is logged
// regardless of it.
bool HattanGui::s_LogRolls = true;

// Rounds a draw to the nearest ten: 164 becomes 160 and 539 becomes 540. Draws of 160 to 539
// therefore give terms of 160 to 540, the span that YieldFactor and the term colour divide by 380.
int32_t HattanGui::TermOfDraw(int32_t draw)
{
    return Mathf::RoundToInt(10.0f * static_cast<float>(Mathf::RoundToInt(static_cast<float>(draw) / 10.0f)));
}

// A longer term pays more: 160 gives 0.6, 350 gives 1.2 and 540 gives 1.8.
float HattanGui::YieldFactor(int32_t term) { return Mathf::Lerp(0.6f, 1.8f, static_cast<float>(term - 160) / 380.0f); }

// The result is a percentage of the stake. A draw of 30 at term 350 is 30 * 1.2 = 36%.
int32_t HattanGui::YieldOf(int32_t yieldDraw, int32_t term)
{
    return Mathf::RoundToInt(static_cast<float>(yieldDraw) * YieldFactor(term));
}

// Rounds to whole tenths of the balance: a draw of 47 becomes 5 tens, a share of 0.5. Draws of 10
// to 80 give 0.1 to 0.8, so an offer does not ask for the whole balance.
float HattanGui::ShareOfDraw(int32_t draw)
{
    return 10.0f * static_cast<float>(Mathf::RoundToInt(static_cast<float>(draw) / 10.0f)) / 100.0f;
}

void HattanGui::Ctor()
{
    // One marks the first offer: ShowOffer picks its opening words by this count and decline_OnTap
    // takes its odds from it.
    offersMade = 1;
    OutlookTemplates = Transil::New<Transil::List<OutlookLevel*>>();
}

// DoNewOffer picks among these with equal weight. Only the last three can reach the 101% needed
// for a dust offer: "Risky" tops out at 59 * 1.8 = 106%, whereas "Optimistic" stops at 39 * 1.8 =
// 70%.
void HattanGui::CreateTemplates()
{
    const Color green{0, 1, 0, 1}, blue{0, 0, 1, 1}, magenta{1, 0, 1, 1}, red{1, 0, 0, 1};
    OutlookTemplates->Add(BankOutlook("Optimistic", green, 20, 40, 45));
    OutlookTemplates->Add(BankOutlook("Great", green, 15, 30, 35));
    OutlookTemplates->Add(BankOutlook("Good", blue, 15, 30, 30));
    OutlookTemplates->Add(BankOutlook("Stable", blue, 10, 20, 60));
    OutlookTemplates->Add(BankOutlook("Risky", magenta, 40, 60, 25));
    OutlookTemplates->Add(BankOutlook("Volatile", magenta, 50, 80, 20));
    OutlookTemplates->Add(BankOutlook("Dangerous", red, 80, 110, 15));
}

HattanPersistenceToken* HattanGui::FindToken() { return Object::FindObjectOfType<HattanPersistenceToken>(); }

void HattanGui::Start()
{
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->DisablePan = true;
    // Must come before any FreshOffer: with no templates DoNewOffer returns null, and the token
    // would then be marked as having no offers left.
    CreateTemplates();
    BankOnTap(DeclineButton, Transil::NewDelegate<EventHandler, &HattanGui::decline_OnTap>(this));
    BankOnTap(CloseButton, Transil::NewDelegate<EventHandler, &HattanGui::closeButton_OnTap>(this));
    BankOnTap(InvestButton, Transil::NewDelegate<EventHandler, &HattanGui::invest_OnTap>(this));
    BankOnTap(OKButton, Transil::NewDelegate<EventHandler, &HattanGui::okButton_OnTap>(this));
    // The token has to exist before the first offer is made, since UpdateToken silently does
    // nothing without one.
    HattanPersistenceToken* token = FindToken();
    if (!Alive(token))
        token =
            Transil::New<VexilEngine::GameObject>(String::New("HattanToken"))->AddComponent<HattanPersistenceToken>();
    ThePlayer* player = ThePlayer::Get();
    // A held investment goes first, because the token may still carry the offer it was made from.
    // Showing that offer again would present an investment already running as a new one.
    if (Alive(player) && player->data->CurrentInvestment != nullptr) {
        CurrentOffer = player->data->CurrentInvestment;
        if (CurrentOffer->MetersRemaining != 0)
            SyncToTickdown();
        else
            StartCoroutine(DoInvestmentComplete());
        return;
    }
    // Tested before the null offer: an expired token also has no current offer, and the other
    // order would hand out a fresh one at the next opening.
    if (token->AllOffersExpired) {
        SyncToNoneAvailable();
    } else if (token->CurrentOffer == nullptr) {
        FreshOffer(false);
    } else {
        // The count comes back with the offer, so closing and reopening the screen does not reset
        // the odds of decline_OnTap.
        offersMade = token->OffersMade;
        CurrentOffer = token->CurrentOffer;
        ShowOffer(CurrentOffer, offersMade);
    }
}

// Rolls a complete offer without touching the screen or the token. Returns null when there is no
// player, no template, or when dust is not selected and the gold share is below kMinGold;
// FreshOffer treats null as nothing available.
InvestmentOffer* HattanGui::DoNewOffer()
{
    ThePlayer* player = ThePlayer::Get();
    if (!Alive(player) || OutlookTemplates->get_Count() == 0)
        return nullptr;
    // BankDraw includes both ends, hence the count minus one here and the HighYield - 1 below.
    OutlookLevel* outlook = OutlookTemplates->get_Item(BankDraw(0, OutlookTemplates->get_Count() - 1));
    const int32_t term = TermOfDraw(BankDraw(160, 539));
    const int32_t rolledYield = YieldOf(BankDraw(outlook->LowYield, outlook->HighYield - 1), term);
    // One share serves both currencies, so the gold and dust amounts are candidates from the same
    // roll.
    const float share = ShareOfDraw(BankDraw(10, 80));
    const int32_t gold =
        Mathf::MinInt(Mathf::RoundToInt(static_cast<float>(player->data->CurrentGold) * share), kMaxGold);
    const int32_t dust =
        Mathf::MinInt(Mathf::RoundToInt(share * static_cast<float>(player->data->CurrentDust)), kMaxDust);
    // The whole dust that would be gained if all goes as planned, rounded down: 50 dust at 144%
    // gives 72. It is only a test for a gain of at least one; the amount offered is the stake
    // itself.
    const int32_t successfulDust =
        Mathf::FloorToInt(static_cast<float>(dust) * static_cast<float>(rolledYield) / 100.0f);
    if (s_LogRolls)
        VexilEngine::Debug::Log(String::Format("Successful dust would be {0}", successfulDust));
    CurrencyType currency;
    int32_t amount;
    // Dust needs a yield above 100% and then a 32-in-100 draw. The conditions short-circuit, so
    // that draw is made only for a high enough yield, and a miss falls through to gold.
    if (rolledYield >= 101 && BankDraw(1, 100) <= 32 && successfulDust > 0) {
        if (s_LogRolls)
            VexilEngine::Debug::Log(String::New("selected dust"));
        currency = CurrencyType::Dust;
        amount = dust;
    } else if (gold >= kMinGold) {
        currency = CurrencyType::Gold;
        amount = gold;
    } else {
        return nullptr;
    }
    if (s_LogRolls) {
        VexilEngine::Debug::Log(String::Format("  G:{0}  D:{1}  O:{2}", gold, dust, amount));
        VexilEngine::Debug::Log(
            String::New(currency == CurrencyType::Gold ? "creating offer of typeGold" : "creating offer of typeDust"));
    }
    auto* offer = Transil::New<InvestmentOffer>();
    offer->Outlook = outlook;
    offer->MetersRemaining = term;
    offer->RolledYield = rolledYield;
    offer->m_CurrencyType = currency;
    offer->AmountInvested = amount;
    return offer;
}

// UpdateToken stores offersMade along with the offer, so callers must change the count before
// calling. ShowOffer sets texts and colours but no alpha; fade is needed when the offer parts were
// hidden beforehand, as after a finished investment.
void HattanGui::FreshOffer(bool fade)
{
    CurrentOffer = DoNewOffer();
    if (CurrentOffer == nullptr) {
        SyncToNoneAvailable();
        return;
    }
    UpdateToken(CurrentOffer);
    ShowOffer(CurrentOffer, offersMade);
    if (fade)
        StartCoroutine(FadeOriginalsBack());
}

// Swaps the template's magenta for orange and its blue for yellow; green and red pass through. The
// templates keep their own colours, so every display of an outlook has to go through here to
// match.
Color HattanGui::ShownColor(OutlookLevel* outlook)
{
    const Color color = outlook->DisplayColor;
    if (Color::op_Equality(color, Color::get_magenta()))
        return Color{1.0f, 0.5f, 0.0f, 1.0f};
    if (Color::op_Equality(color, Color{0, 0, 1, 1}))
        return Color::get_yellow();
    return color;
}

// Produces exactly nine characters, such as <#00FF00> for green, and Say relies on that width to
// skip a tag. Channels must lie in 0 to 1, or a pair of hex digits could grow longer.
String* HattanGui::ColorTag(Color color)
{
    return String::Format("<#{0:X2}{1:X2}{2:X2}>", Mathf::RoundToInt(color.r * 255.0f),
                          Mathf::RoundToInt(color.g * 255.0f), Mathf::RoundToInt(color.b * 255.0f));
}

void HattanGui::ShowOffer(InvestmentOffer* offer, int32_t made)
{
    BankShow(TimeRemainingMesh, false);
    static const char* const kAgain[6] = {"How about this?",
                                          "What about this?",
                                          "...maybe this?",
                                          "Perhaps this is more suited to you:",
                                          "What if i made this offer?",
                                          "Would you consider this?"};
    // A count of 1 is the first offer and 0 is the one after a finished investment; later offers
    // get a random line.
    const char* words = made == 1   ? "I'm willing to make you the following offer:"
                        : made == 0 ? "Care to go again?"
                                    : kAgain[BankDraw(0, 5)];
    BankSetText(OfferBlurb, String::New(words));
    const bool gold = offer->m_CurrencyType == CurrencyType::Gold;
    if (Alive(InvestmentValue)) {
        InvestmentValue->set_colorGradient(
            Helpers::GetGradientForCurrency(gold ? CurrencyType::Gold : CurrencyType::Dust));
        BankSetText(InvestmentValue, String::Format(gold ? "{0} Gold" : "{0} Dust", offer->AmountInvested));
    }
    if (Alive(InvestmentSprite))
        InvestmentSprite->SetSpriteByName(String::New(gold ? "GoldIcon" : "DustIcon"));
    // Short terms are green and long ones red: 160 gives 0, 350 gives 0.5 and 540 gives 1.
    const float termT = Mathf::Lerp(0.0f, 1.0f, static_cast<float>(offer->MetersRemaining - 160) / 380.0f);
    const Color termColor =
        HSBColor::Lerp(HSBColor::FromColor(Color::get_green()), HSBColor::FromColor(Color::get_red()), termT).ToColor();
    if (Alive(TermValue)) {
        TermValue->set_colorGradient(BankOneColour(termColor));
        BankSetText(TermValue, String::Format("{0} Meters", offer->MetersRemaining));
    }
    // Here red is the low end and the scale is capped at 130%: a 65% yield sits halfway, and 144%
    // is as green as 130%.
    const float returnT = Mathf::Min(static_cast<float>(offer->RolledYield) / 130.0f, 1.0f);
    const Color returnColor =
        HSBColor::Lerp(HSBColor::FromColor(Color::get_red()), HSBColor::FromColor(Color::get_green()), returnT)
            .ToColor();
    if (Alive(ReturnValue)) {
        ReturnValue->set_colorGradient(BankOneColour(returnColor));
        BankSetText(ReturnValue, String::Format("{0}%", offer->RolledYield));
    }
    if (Alive(OutlookValue)) {
        OutlookValue->set_colorGradient(BankOneColour(ShownColor(offer->Outlook)));
        BankSetText(OutlookValue, offer->Outlook->LevelName);
    }
}

void HattanGui::SetOfferAlpha(float alpha)
{
    BankSetAlpha(OfferBlurb, alpha);
    BankSetAlpha(InvestmentSprite, alpha);
    for (SdfText::SdfTextMesh* mesh : {InvestmentHeader, InvestmentValue, TermHeader, TermValue, ReturnHeader,
                                       ReturnValue, OutlookHeader, OutlookValue})
        BankSetAlpha(mesh, alpha);
}

void HattanGui::SetTimeRemainingMesh(InvestmentOffer* offer)
{
    const std::string twoBreaks = std::string(kBankNewLine) + kBankNewLine;
    BankSetText(TimeRemainingMesh,
                String::New("You are in good hands." + twoBreaks + "Your investment will mature in <#33FF33>" +
                            std::to_string(offer->MetersRemaining) + " Meters"));
}

// Hides the offer by alpha alone and leaves the objects active, so SetOfferAlpha and the button
// fades can bring it back. SwitchToWaiting passes false because it has already disabled the
// colliders.
void HattanGui::ButtonsOff(bool collidersToo)
{
    BankFade(DeclineButton, 0.0f);
    BankFade(InvestButton, 0.0f);
    SetOfferAlpha(0.0f);
    if (collidersToo) {
        BankCollider(DeclineButton, false);
        BankCollider(InvestButton, false);
    }
}

void HattanGui::SyncToTickdown()
{
    ButtonsOff(true);
    BankShow(TimeRemainingMesh, true);
    SetTimeRemainingMesh(CurrentOffer);
    BankSetAlpha(TimeRemainingMesh, 1.0f);
}

void HattanGui::SyncToNoneAvailable()
{
    ButtonsOff(true);
    BankShow(TimeRemainingMesh, true);
    const std::string twoBreaks = std::string(kBankNewLine) + kBankNewLine;
    BankSetText(TimeRemainingMesh,
                String::New("I'm afraid I don't have anything else available." + twoBreaks + "Please come back later"));
    BankSetAlpha(TimeRemainingMesh, 1.0f);
    // Passing null also sets AllOffersExpired, which makes later openings come straight here for
    // as long as the token lives.
    UpdateToken(nullptr);
}

// Copies the offer and the current count to the token. A null offer raises AllOffersExpired; a
// later real offer does not lower it again.
void HattanGui::UpdateToken(InvestmentOffer* offer)
{
    HattanPersistenceToken* token = FindToken();
    if (!Alive(token))
        return;
    token->CurrentOffer = offer;
    token->OffersMade = offersMade;
    if (offer == nullptr)
        token->AllOffersExpired = true;
}

void HattanGui::decline_OnTap(Transil::Object*, EventArgs*)
{
    // The risk of losing all offers doubles with each one declined. The strict comparison makes it
    // 2^n - 1 percent: 1% at the first offer, 3% at the second, 31% at the fifth, and certain at
    // the seventh, where 128 exceeds any draw. After a finished investment the count is 0, the
    // chance is 1 and no draw is below it.
    const float chance = std::pow(2.0f, static_cast<float>(offersMade));
    VexilEngine::Debug::Log(String::Format("Decline Roll for {0} is {1}", offersMade, chance));
    if (static_cast<float>(BankDraw(1, 100)) < chance) {
        SyncToNoneAvailable();
        return;
    }
    offersMade += 1;
    FreshOffer(false);
}

void HattanGui::closeButton_OnTap(Transil::Object*, EventArgs*)
{
    if (MainInputManager* input = MainInputManager::Get(); Alive(input)) {
        ZoomBack();
        // Undoes the pan lock taken in Start; without it the view would stay locked after the
        // screen is gone.
        input->DisablePan = false;
    }
    Object::Destroy(get_gameObject());
}

void HattanGui::invest_OnTap(Transil::Object*, EventArgs*)
{
    ThePlayer* player = ThePlayer::Get();
    // A second tap that reaches the handler before the buttons go dead invests nothing more.
    if (CurrentOffer == nullptr || !Alive(player) || player->data->CurrentInvestment != nullptr)
        return;
    // The offer may have waited on the counter while other screens spent the same currency: an offer the
    // balance no longer covers is withdrawn for a new one.
    const bool gold = CurrentOffer->m_CurrencyType == CurrencyType::Gold;
    const int32_t amount = CurrentOffer->AmountInvested;
    // The amount goes into the first or the last slot according to currency. With 500 gold offered
    // and 300 left, the check fails and FreshOffer replaces the offer, leaving offersMade alone so
    // the withdrawal does not raise the decline odds.
    if (!player->CanAfford(gold ? amount : 0, 0, 0, gold ? 0 : amount)) {
        VexilEngine::Debug::Log(String::New("The offer is no longer covered; making a new one"));
        FreshOffer(false);
        return;
    }
    // Recorded before the coroutine starts, so the guard above already turns away a repeated tap
    // during the fade.
    player->SetCurrentInvestment(CurrentOffer);
    StartCoroutine(SwitchToWaiting());
}

Transil::Enumerator HattanGui::SwitchToWaiting()
{
    // The stake is taken before the first yield, ahead of any fading, and DoInvestmentComplete
    // later returns it as part of the total.
    if (ThePlayer* player = ThePlayer::Get(); Alive(player))
        player->RemoveCurrency(CurrentOffer->m_CurrencyType, CurrentOffer->AmountInvested);
    BankCollider(DeclineButton, false);
    BankCollider(InvestButton, false);
    float elapsed = 0.0f;
    while (elapsed < 0.2f) {
        const float v = Curves::easeOutSine(1.0f, 0.0f, elapsed / 0.2f);
        BankFade(DeclineButton, v);
        BankFade(InvestButton, v);
        SetOfferAlpha(v);
        elapsed += VexilEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    // The loop ends once 0.2 s have passed, so its last step may stop short of zero; this forces
    // the final alpha.
    ButtonsOff(false);
    BankShow(TimeRemainingMesh, true);
    SetTimeRemainingMesh(CurrentOffer);
    BankSetAlpha(TimeRemainingMesh, 0.0f);
    elapsed = 0.0f;
    while (elapsed < 0.2f) {
        BankSetAlpha(TimeRemainingMesh, Curves::easeOutSine(0.0f, 1.0f, elapsed / 0.2f));
        elapsed += VexilEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    BankSetAlpha(TimeRemainingMesh, 1.0f);
}

Transil::Enumerator HattanGui::FadeOriginalsBack()
{
    float elapsed = 0.0f;
    while (elapsed < 0.2f) {
        const float v = Curves::easeOutSine(0.0f, 1.0f, elapsed / 0.2f);
        BankFade(DeclineButton, v);
        BankFade(InvestButton, v);
        SetOfferAlpha(v);
        elapsed += VexilEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    // Sets full alpha outright, since the last pass of the loop may have stopped just below it.
    BankFade(DeclineButton, 1.0f);
    BankFade(InvestButton, 1.0f);
    SetOfferAlpha(1.0f);
}

// Each "@" is a mark for Say, which drops it from the shown text and pauses there for suspense
// before the verdict. TotalDisaster leaves the switch to reach the last line.
const char* HattanGui::ResultWords(InvestmentResult result)
{
    switch (result) {
    case InvestmentResult::HugeSuccess:
        return "The investment@ was a huge success!";
    case InvestmentResult::BetterThanExpected:
        return "The investment@ went better than expected";
    case InvestmentResult::ExactlyAsPlanned:
        return "The investment@ went exactly as planned";
    case InvestmentResult::NotSoWell:
        return "The investment@ didn't go so well";
    case InvestmentResult::TotalDisaster:
        break;
    }
    return "The investment@ was a total failure. Please forgive me";
}

// Returns the gain on top of the stake, not the payout. For 200 at 50% the expected gain is 100: a
// huge success gives 180, better than expected 130, as planned 100, not so well 50, and a disaster
// -200, the whole stake.
int32_t HattanGui::RealisedYield(InvestmentResult result, int32_t amount, int32_t rolledYield)
{
    const float expected = static_cast<float>(amount) * (static_cast<float>(rolledYield) / 100.0f);
    switch (result) {
    case InvestmentResult::HugeSuccess:
        return Mathf::RoundToInt(expected * 1.8f);
    case InvestmentResult::BetterThanExpected:
        return Mathf::RoundToInt(expected * 1.3f);
    case InvestmentResult::ExactlyAsPlanned:
        return Mathf::RoundToInt(expected);
    case InvestmentResult::NotSoWell:
        // std::lround takes halves away from zero, so an expected gain of 101 becomes 51 here.
        return static_cast<int32_t>(std::lround(static_cast<double>(expected) * 0.5));
    case InvestmentResult::TotalDisaster:
        break;
    }
    return -amount;
}

// Gold and dust get their name appended; another currency would get only its gradient and the bare
// number.
void HattanGui::SetToCurrency(SdfText::SdfTextMesh* mesh, String* text, CurrencyType type)
{
    if (!Alive(mesh))
        return;
    mesh->set_colorGradient(Helpers::GetGradientForCurrency(type));
    if (type == CurrencyType::Gold)
        text = String::Concat(text, String::New(" Gold"));
    else if (type == CurrencyType::Dust)
        text = String::Concat(text, String::New(" Dust"));
    ExtensionMethods::SetText(mesh, text);
}

Transil::Enumerator HattanGui::DoInvestmentComplete()
{
    // Closing stays blocked until okButton_OnTap, so the reveal cannot be cut off between the
    // payout and the clearing of the investment.
    BankCollider(CloseButton, false);
    if (Alive(ResultParent))
        ResultParent->SetActive(true);
    // Borrowed for its side effects: it hides the offer and kills its buttons. It also shows the
    // remaining distance, so that mesh is hidden again, and the blurb's alpha is restored because
    // it was zeroed with the rest.
    SyncToTickdown();
    BankShow(TimeRemainingMesh, false);
    BankShow(OfferBlurb, true);
    BankSetAlpha(OfferBlurb, 1.0f);
    BankSetText(OfferBlurb, String::New(""));
    OutlookLevel* outlook = CurrentOffer->Outlook;
    String* opening =
        String::Concat(String::Concat(String::New("Your "), ColorTag(ShownColor(outlook))),
                       String::Concat(outlook->LevelName, String::New("<#FFFFFF> investment is complete....")));
    co_yield StartCoroutine(Say(OfferBlurb, opening));
    const CurrencyType currency = CurrentOffer->m_CurrencyType;
    InvestmentResult result = RollOutlookResult(outlook);
    // Dust is capped at the second-best result, a factor of 1.3 instead of 1.8.
    if (currency == CurrencyType::Dust && result == InvestmentResult::HugeSuccess)
        result = InvestmentResult::BetterThanExpected;
    const int32_t amount = CurrentOffer->AmountInvested;
    const int32_t realised = RealisedYield(result, amount, CurrentOffer->RolledYield);
    co_yield StartCoroutine(Say(OfferBlurb, String::New(ResultWords(result))));
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);

    // Captures by reference are sound across the yields, because the locals live in the
    // coroutine's frame for as long as the lambda does.
    auto row = [&](SdfText::SdfTextMesh* header, SpriteToolkit::sk2dSprite* icon, SdfText::SdfTextMesh* value,
                   int32_t shown) {
        BankShow(header, true);
        if (Alive(icon)) {
            BankShow(icon, true);
            icon->SetSpriteByName(Helpers::GetIconForCurrency(currency));
        }
        BankShow(value, true);
        SetToCurrency(value, String::Format("{0}", shown), currency);
    };
    row(ResultInvestmentHeader, ResultInvestmentSprite, ResultInvestmentValue, amount);
    BankPlay("SecondCoinDrop");
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    // The estimate is the same formula with the planned result, so it can be compared directly
    // with the actual row.
    row(ResultEstimateHeader, ResultEstimateSprite, ResultEstimateValue,
        RealisedYield(InvestmentResult::ExactlyAsPlanned, amount, CurrentOffer->RolledYield));
    BankPlay("SecondCoinDrop");
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    row(ResultActualHeader, ResultActualSprite, ResultActualValue, realised);
    // Has to follow row, which sets the currency's gradient on this mesh; here red or green for
    // loss or gain replaces it.
    if (Alive(ResultActualValue))
        ResultActualValue->set_colorGradient(BankOneColour(realised < 0 ? Color::get_red() : Color::get_green()));
    BankPlay("SecondCoinDrop");
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    // The stake was removed when investing, so it is added back here: 200 with a gain of 100 pays
    // 300, and a disaster gives -200 + 200 = 0, which pays nothing.
    const int32_t total = realised + amount;
    row(ResultTotalHeader, ResultTotalSprite, ResultTotalValue, total);
    ThePlayer* player = ThePlayer::Get();
    if (total < 1) {
        BankPlay("MagicFail");
    } else {
        BankPlay("QuestComplete");
        if (Alive(ResultTotalValue))
            Helpers::SwellText(ResultTotalValue, false, false, false);
        if (Alive(player))
            player->AddCurrency(currency, total, true);
    }
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.5f);
    BankShow(OKButton, true);
    if (Alive(player)) {
        // Clearing comes after the payout and before the flush. While the investment is still set,
        // Start would replay this reveal and pay again, and invest_OnTap would refuse every offer.
        player->SetCurrentInvestment(nullptr);
        player->FlushToDisk();
    }
}

void HattanGui::okButton_OnTap(Transil::Object*, EventArgs*)
{
    if (Alive(ResultParent))
        ResultParent->SetActive(false);
    BankShow(OKButton, false);
    // Colliders go on before FreshOffer, because if no offer can be made SyncToNoneAvailable must
    // have the last word and switch the offer buttons off again.
    BankCollider(InvestButton, true);
    BankCollider(DeclineButton, true);
    BankCollider(CloseButton, true);
    // Zero selects the "Care to go again?" line and makes the first decline free of risk.
    offersMade = 0;
    FreshOffer(true);
}

// Types the text out one character at a time, setting the mesh to a longer prefix on each pass.
// The loop includes count == size, so the last pass shows the whole text and then waits once more.
// A null text counts as empty and clears the mesh.
Transil::Enumerator HattanGui::Say(SdfText::SdfTextMesh* theMesh, String* textToReveal)
{
    const std::u16string text = textToReveal == nullptr ? std::u16string() : std::u16string(textToReveal->View());
    size_t count = 0;
    while (count <= text.size()) {
        String* shown = BankRevealed(text, count);
        BankSetText(theMesh, shown);
        if (count < text.size()) {
            const char16_t next = text[count];
            // Spaces cost no time: they are added together with the character after them.
            if (next == u' ') {
                count += 1;
                continue;
            }
            if (next == u'@') {
                count += 1;
                co_yield Transil::New<VexilEngine::WaitForSeconds>(1.5f);
                continue;
            }
            if (next == u'<') {
                // Jumps a whole tag of the form <#RRGGBB>, which is nine characters, so half a tag
                // is not shown as text. Tags of another width would break this.
                count += 9;
                continue;
            }
        }
        const std::u16string_view now = shown->View();
        // A shown text that ends in a period, with no space, "@" or "<" next, holds for 0.6 s, so
        // the "...." closing the opening line takes about 2.4 s.
        const bool sentenceEnd = now.size() > 1 && now.back() == u'.';
        const float from = VexilEngine::Time::get_realtimeSinceStartup();
        for (;;) {
            co_yield nullptr;
            float wait = 0.04f;
            if (sentenceEnd) {
                wait = 0.6f;
            } else if (Packages::Finger* finger = Packages::TouchGestures::GetFinger(0);
                       finger != nullptr && finger->get_IsDown()) {
                // Holding a finger down cuts the wait to 0.006 s, but each character still takes
                // at least one frame because of the yield. The finger is read anew every frame, so
                // pressing mid-wait works at once; sentence ends are not shortened.
                wait = 0.04f * 0.15f;
            }
            if (VexilEngine::Time::get_realtimeSinceStartup() - from >= wait)
                break;
        }
        count += 1;
    }
}

}  // namespace Game
