/*
 * Runs the offering screen, where the player gives up shares of gold, power and thought for a
 * modifier and a quality boost on the next dungeon. Start shows either the offer or, when the
 * dungeon screen already holds a result, that answer again. Each tap raises a share, and
 * SyncOffers turns the shares into the totals that are shown, paid and scored. Committing pays at
 * once and starts FadeAll, which fades the controls, rolls the result, reveals it in steps and
 * stores it on the dungeon screen. Input stays locked from the payment until that coroutine ends.
 */
#include "Game/Hub/Screens/DaviesGui.h"

#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/Curves.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/Shakes.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/Profile/Screens/DungeonSelect.h"
#include "Game/Profile/Screens/OfferingResult.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/VectorMath.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <initializer_list>

using Transil::String;
using VexilEngine::Color;
using VexilEngine::Object;
using VexilEngine::Random;

namespace Game {

TRANSIL_DEFINE_CLASS(DaviesGui, "", "DaviesGui", "Game", ClosableGui)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(LoadToOffer);
    TRANSIL_METHOD(LoadToAlreadyOffered);
    TRANSIL_METHOD(OfferGold_OnTap);
    TRANSIL_METHOD(OfferPower_OnTap);
    TRANSIL_METHOD(OfferThought_OnTap);
    TRANSIL_METHOD(SyncOffers);
    TRANSIL_METHOD(MakeOfferingButton_OnTap);
    TRANSIL_METHOD(DoFadeAt);
    TRANSIL_METHOD(CalcualteResult);
    TRANSIL_METHOD(closeButton_OnTap);
    TRANSIL_METHOD(DoTest);
    // Registered under the name Close and as virtual, so that a Close called through the base type
    // can reach this screen's own slot.
    TRANSIL_METHOD_AS(CloseSlot, "Close").Virtual();
}

namespace {

constexpr const char* kPrioryNewLine = "\n";

// Draws m up to n, both included.
int32_t PrioryDraw(int32_t m, int32_t n) { return Random::Range(m, n + 1); }

void PrioryText(SdfText::SdfTextMesh* mesh, String* text)
{
    if (Alive(mesh))
        ExtensionMethods::SetText(mesh, text);
}

// Switches the whole game object, so whatever hangs below the part appears and vanishes with it.
void PrioryShow(VexilEngine::Component* part, bool shown)
{
    if (Alive(part))
        part->get_gameObject()->SetActive(shown);
}

// Stops a part from being hit while it stays in the scene. Both kinds of collider are looked for,
// because a button may carry either one.
void PrioryCollider(VexilEngine::Component* part, bool enabled)
{
    if (!Alive(part))
        return;
    if (auto* collider = part->GetComponent<VexilEngine::Collider>(); Alive(collider))
        collider->set_enabled(enabled);
    if (auto* collider = part->GetComponent<VexilEngine::Collider2D>(); Alive(collider))
        collider->set_enabled(enabled);
}

// Gives null for a dead or missing button, so callers need just one Alive test on the result
// before they use it.
FingerTappable* PrioryTappable(SimpleButton* button) { return Alive(button) ? button->tappable : nullptr; }

void PrioryPlay(const char* clip, float volume, float pitch)
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayWithPitch(String::New(clip), volume, pitch);
}

Transil::List<String*>* PrioryPool(std::initializer_list<const char*> names)
{
    auto* pool = Transil::New<Transil::List<String*>>();
    for (const char* name : names)
        pool->Add(String::New(name));
    return pool;
}

// One line of the answer table. The quality boost is the sum of the three shares times a factor
// drawn between low and high, cut to a whole number, plus base.
struct PrioryTier {
    const char* verdict;
    float low, high;
    int32_t base;
};

// Indexed by tier, 0 being the best. The factor falls and the base rises towards tier 3, so the
// tiers cross over: 10 shares at 0.75 give 7 + 20 = 27 in tier 0 and at 0.5 give 5 + 26 = 31 in
// tier 3, while 60 shares give 45 + 20 = 65 against 30 + 26 = 56.
constexpr PrioryTier kPrioryTiers[4] = {
    {"The Gods are thrilled with your offering", 0.7f, 0.8f, 20},
    {"The Gods are pleased with your offering", 0.6f, 0.7f, 22},
    {"The Gods are displeased with your offering", 0.4f, 0.6f, 24},
    {"The Gods are angered with your offering", 0.4f, 0.6f, 26},
};

// No modifier gets the same yellow as a neutral one, which matches the "No Change" text it is
// shown with.
Color PrioryModifierColour(DungeonModifierTemplate* modifier)
{
    if (modifier == nullptr)
        return Color::get_yellow();
    return modifier->Positivity >= 1   ? Color::get_green()
           : modifier->Positivity == 0 ? Color::get_yellow()
                                       : Color::get_red();
}

}  // namespace

// A share is one of 20 segments, so each tap offers another 5% of what the player owns. The tier
// arrays get their four slots here but stay empty until FillPools runs.
void DaviesGui::Ctor()
{
    segments = 20;
    GoldTiers = Transil::Array<Transil::List<String*>*>::New(4);
    PowerTiers = Transil::Array<Transil::List<String*>*>::New(4);
    ThoughtTiers = Transil::Array<Transil::List<String*>*>::New(4);
}

void DaviesGui::Start()
{
    // Held for as long as the screen is open; closeButton_OnTap releases it.
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->DisablePan = true;
    // Must be found before the test below, which reads the offering from it. With no dungeon
    // screen the player can still make an offering, but the result is only shown and stored
    // nowhere.
    theDSG = Object::FindObjectOfType<DungeonSelectGui>();
    if (FingerTappable* close = PrioryTappable(CloseButton); Alive(close))
        close->add_OnTap(Transil::NewDelegate<EventHandler, &DaviesGui::closeButton_OnTap>(this));
    if (Alive(theDSG) && theDSG->Offering != nullptr)
        LoadToAlreadyOffered();
    else
        LoadToOffer();
}

// The offer handlers are added here alone, so on a screen that opens with an earlier answer the
// faded buttons do nothing and no second offering can be made.
void DaviesGui::LoadToOffer()
{
    if (FingerTappable* t = PrioryTappable(OfferGoldButton); Alive(t))
        t->add_OnTap(Transil::NewDelegate<EventHandler, &DaviesGui::OfferGold_OnTap>(this));
    if (FingerTappable* t = PrioryTappable(OfferPowerButton); Alive(t))
        t->add_OnTap(Transil::NewDelegate<EventHandler, &DaviesGui::OfferPower_OnTap>(this));
    if (FingerTappable* t = PrioryTappable(OfferThoughtButton); Alive(t))
        t->add_OnTap(Transil::NewDelegate<EventHandler, &DaviesGui::OfferThought_OnTap>(this));
    if (Alive(MakeOfferingButton) && Alive(MakeOfferingButton->tappable)) {
        MakeOfferingButton->tappable->add_OnTap(
            Transil::NewDelegate<EventHandler, &DaviesGui::MakeOfferingButton_OnTap>(this));
        // Hidden until the first share is raised: SyncOffers shows it, so a commit always has
        // totals worked out from the shares.
        PrioryShow(MakeOfferingButton->tappable, false);
    }
    PrioryShow(ResultText, false);
    PrioryShow(ModifierText, false);
    PrioryShow(QualityText, false);
    PrioryShow(QualityIcon, false);
}

// Shared by a fresh result and a reopened one, so both look the same. The result needs a
// ResultText; its Modifier may be null.
void DaviesGui::ShowAnswer(OfferingResult* result)
{
    PrioryShow(ResultText, true);
    PrioryText(ResultText, String::New(result->ResultText->ToUtf8() + kPrioryNewLine + kPrioryNewLine + "Next Run:"));
    PrioryShow(ModifierText, true);
    PrioryText(ModifierText, result->Modifier != nullptr ? result->Modifier->ModifierName : String::New("No Change"));
    if (Alive(ModifierText))
        ModifierText->set_color(PrioryModifierColour(result->Modifier));
}

// Relies on Start having checked that theDSG is alive and holds an offering. Nothing is applied
// here: the boost and the modifier reached the dungeon when the offering was made, and this only
// shows them again.
void DaviesGui::LoadToAlreadyOffered()
{
    DoFadeAt(0.0f);
    OfferingResult* result = theDSG->Offering;
    ShowAnswer(result);
    const bool good = result->Modifier != nullptr && result->Modifier->Positivity == 1;
    PrioryPlay(good ? "ChoirAah" : "MagicFail", 1.0f, 1.0f);
    PrioryShow(QualityIcon, true);
    PrioryShow(QualityText, true);
    PrioryText(QualityText, String::Format("+{0}% Quality", result->QualityBoost));
}

void DaviesGui::RaiseShare(int32_t* share, SimpleButton* button, const char* sound)
{
    // The pitch uses the share before this tap and climbs with it: 1.0 at 0 shares, 1.2 at 10 and
    // 1.4 at 20.
    PrioryPlay(sound, 1.0f, 1.0f + 0.4f * static_cast<float>(*share) / static_cast<float>(segments));
    if (Shaker* shaker = Shaker::Get(); Alive(shaker) && Alive(PrioryTappable(button)))
        shaker->RequestObjectShake(button->tappable->get_gameObject(), shaker->XY * 0.2f, 0.1f,
                                   JuicePriority::Important, false);
    *share += 1;
    // Has to follow the increment, as it brings the share back into range and renews the totals.
    // At 20 shares a further tap makes 21, which is clamped to 20, so the tap is heard but offers
    // no more.
    SyncOffers();
}

void DaviesGui::OfferGold_OnTap(Transil::Object*, EventArgs*)
{
    RaiseShare(&GoldOffers, OfferGoldButton, "QualityAscender");
}

void DaviesGui::OfferPower_OnTap(Transil::Object*, EventArgs*)
{
    RaiseShare(&PowerOffers, OfferPowerButton, "ClothTear");
}

void DaviesGui::OfferThought_OnTap(Transil::Object*, EventArgs*)
{
    RaiseShare(&ThoughtOffers, OfferThoughtButton, "VeryShortGlassBreak");
}

void DaviesGui::SyncOffers()
{
    if (Alive(MakeOfferingButton))
        PrioryShow(MakeOfferingButton->tappable, true);
    // Clamped before the totals are worked out, so no total can exceed what the player owns.
    GoldOffers = VexilEngine::Mathf::ClampInt(GoldOffers, 0, segments);
    PowerOffers = VexilEngine::Mathf::ClampInt(PowerOffers, 0, segments);
    ThoughtOffers = VexilEngine::Mathf::ClampInt(ThoughtOffers, 0, segments);
    ThePlayer* player = ThePlayer::Get();
    if (!Alive(player))
        return;
    const float parts = static_cast<float>(segments);
    // The fraction is cut off: 250 gold at 3 of 20 shares is 250 * 0.15 = 37.5, so 37 are offered.
    // A small purse can thus give a total of 0 with a share above 0, and the share still counts in
    // the score.
    totalGoldOffer = static_cast<int32_t>(static_cast<float>(player->data->CurrentGold) * (GoldOffers / parts));
    totalPowerOffer = static_cast<int32_t>(static_cast<float>(player->data->CurrentPower) * (PowerOffers / parts));
    totalThoughtOffer =
        static_cast<int32_t>(static_cast<float>(player->data->CurrentThought) * (ThoughtOffers / parts));
    if (Alive(MakeOfferingButton))
        MakeOfferingButton->ShowCurrency(totalGoldOffer, totalPowerOffer, totalThoughtOffer, 0);
}

void DaviesGui::MakeOfferingButton_OnTap(Transil::Object*, EventArgs*)
{
    // Paid before the result is rolled, with the totals of the last SyncOffers, which are the
    // amounts the button shows.
    if (ThePlayer* player = ThePlayer::Get(); Alive(player))
        player->RemoveCurrency(totalGoldOffer, totalPowerOffer, totalThoughtOffer, 0);
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->ForceNoInput = true;
    // The fade only makes the buttons transparent, so they could still be hit once input returns.
    // Nothing here turns the colliders on again: a screen takes one offering.
    PrioryCollider(PrioryTappable(OfferGoldButton), false);
    PrioryCollider(PrioryTappable(OfferPowerButton), false);
    PrioryCollider(PrioryTappable(OfferThoughtButton), false);
    if (Alive(MakeOfferingButton))
        PrioryCollider(MakeOfferingButton->tappable, false);
    StartCoroutine(FadeAll());
}

// Changes the alpha alone and keeps the colours, so it serves both the frame-by-frame fade and the
// instant hiding of an answered screen.
void DaviesGui::DoFadeAt(float alpha)
{
    for (SimpleButton* button : {OfferGoldButton, OfferPowerButton, OfferThoughtButton})
        if (Alive(button))
            button->FadeElementsTo(alpha);
    if (Alive(MakeOfferingButton))
        MakeOfferingButton->FadeElementsTo(alpha);
    if (Alive(HeaderBack))
        HeaderBack->set_color(ExtensionMethods::WithA(HeaderBack->get_color(), alpha));
    if (Alive(HeaderText))
        HeaderText->set_color(ExtensionMethods::WithA(HeaderText->get_color(), alpha));
}

// Plays the offering in stages: half a second of fading, 2 to 3.5 seconds of rumble, the verdict,
// 1.5 seconds later the modifier and half a second after that the quality. The dungeon changes
// only after the last wait.
Transil::Enumerator DaviesGui::FadeAll()
{
    float elapsed = 0.0f;
    while (elapsed < 0.5f) {
        DoFadeAt(Curves::easeOutSine(1.0f, 0.0f, elapsed / 0.5f));
        elapsed += VexilEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    // The loop ends with the first frame at or past 0.5 seconds and so may never draw alpha 0
    // itself; this call hides the rest.
    DoFadeAt(0.0f);
    // One length drives the clip and both shakes, so they belong together: 3.2 picks the
    // three-second sound, 2.4 the two-second one.
    const float rumble = Random::Range(2.0f, 3.5f);
    PrioryPlay(rumble >= 3.0f ? "ThreeSecondOffering" : "TwoSecondOffering", 1.0f, 1.0f);
    if (Shaker* shaker = Shaker::Get(); Alive(shaker)) {
        shaker->RequestCameraShake(shaker->XY * 0.5f, rumble, JuicePriority::CriticallyImportant, false);
        shaker->RequestObjectShake(get_gameObject(), shaker->XY * 0.5f, rumble, JuicePriority::CriticallyImportant,
                                   false);
    }
    // The extra 0.4 seconds leave a short calm between the end of the shaking and the verdict.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(rumble + 0.4f);
    OfferingResult* result = CalcualteResult();
    PrioryPlay("OfferingDecided", 1.0f, 1.0f);
    // The verdict appears alone first. ShowAnswer later sets the same text again and adds the
    // modifier.
    PrioryShow(ResultText, true);
    PrioryText(ResultText, String::New(result->ResultText->ToUtf8() + kPrioryNewLine + kPrioryNewLine + "Next Run:"));
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.5f);
    const bool good = result->Modifier != nullptr && result->Modifier->Positivity == 1;
    PrioryPlay(good ? "ChoirAah" : "MagicFail", 1.0f, 1.0f);
    ShowAnswer(result);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.5f);
    PrioryPlay("Register", 0.6f, 1.0f);
    PrioryShow(QualityIcon, true);
    PrioryShow(QualityText, true);
    PrioryText(QualityText, String::Format("+{0}% Quality", result->QualityBoost));
    if (Alive(theDSG)) {
        // From here on Start finds the offering and opens with the answer instead of a new offer.
        theDSG->Offering = result;
        if (Dungeon* dungeon = theDSG->theDungeon; Alive(dungeon)) {
            // A dungeon without modifiers may have no list at all, so one is made before anything
            // is added or handed to the header.
            if (dungeon->CurrentModifiers == nullptr)
                dungeon->CurrentModifiers = Transil::New<ModifierList>();
            if (result->Modifier != nullptr)
                dungeon->CurrentModifiers->Add(result->Modifier);
            if (Alive(theDSG->dungeonHeader))
                theDSG->dungeonHeader->DoModifiers(dungeon->CurrentModifiers, true);
            // Just one of the two branches runs, so the boost is not counted twice: through the
            // dungeon screen when it has a header, straight onto the dungeon otherwise.
            if (Alive(theDSG->dungeonHeader))
                theDSG->SilentBoostQuality(result->QualityBoost);
            else
                dungeon->CurrentQuality += result->QualityBoost;
        }
    }
    // Ends the lock set by MakeOfferingButton_OnTap. It stands outside the checks above, so input
    // comes back even when the dungeon screen is gone.
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->ForceNoInput = false;
}

// Slot 0 holds the names for the best tier, slot 3 those for the worst. The lists are replaced and
// not extended, so repeated results do not pile up names. Each name has to equal a template's
// ModifierName, since both the lookup and the check for duplicates go by it; the same name may
// stand in several pools.
void DaviesGui::FillPools()
{
    GoldTiers->Set(0, PrioryPool({"Rich Chests", "Easy Chests"}));
    GoldTiers->Set(1, PrioryPool({"Rich Chests", "More Items"}));
    GoldTiers->Set(2, PrioryPool({"Fast Traps", "Long", "Powerful Traps"}));
    GoldTiers->Set(3, PrioryPool({"Hard Chests", "More Traps", "Vulnerability"}));
    PowerTiers->Set(0, PrioryPool({"Weak Monsters", "Fragile Monsters"}));
    PowerTiers->Set(1, PrioryPool({"Wanderers", "Gym"}));
    PowerTiers->Set(2, PrioryPool({"Wanderers", "Bruisers"}));
    PowerTiers->Set(3, PrioryPool({"Power Monsters", "Tough Monsters"}));
    ThoughtTiers->Set(0, PrioryPool({"More Items", "Power Magic"}));
    ThoughtTiers->Set(1, PrioryPool({"More Items", "Misty"}));
    ThoughtTiers->Set(2, PrioryPool({"Wanderers", "Dark", "Antimagic"}));
    ThoughtTiers->Set(3, PrioryPool({"No Items", "Life Enchanted", "Power Enchanted"}));
}

// Counts the amount and the sacrifice alike: 1000 gold, or 500 power or thought, is worth 50
// points, and so are 20 full shares of any of them. Offering 200 gold as 4 shares gives 10 + 10 =
// 20. The sum has no upper limit.
float DaviesGui::Score()
{
    return static_cast<float>(totalGoldOffer) / 1000.0f * 50.0f + static_cast<float>(GoldOffers) * 2.5f +
           static_cast<float>(totalPowerOffer) / 500.0f * 50.0f + static_cast<float>(PowerOffers) * 2.5f +
           static_cast<float>(totalThoughtOffer) / 500.0f * 50.0f + static_cast<float>(ThoughtOffers) * 2.5f;
}

// Makes up to six independent draws, and the first success decides. At a score of 150 about half
// of the draws succeed, so tier 0 comes up in roughly 1/2 of the cases, tier 1 in 3/8, tier 2 in
// 7/64 and tier 3 in 1/64. A score of 0 can never succeed, as no draw lies below it, and a score
// above 300 always gives tier 0.
int32_t DaviesGui::DrawTier(float score)
{
    // The draws at which a success gives tier 0, 1 (second or third) and 2 (fourth to sixth).
    constexpr int32_t kTierOfDraw[6] = {0, 1, 1, 2, 2, 2};
    for (int32_t tier : kTierOfDraw)
        if (static_cast<float>(PrioryDraw(0, 300)) < score)
            return tier;
    return 3;
}

// Answers false when there is no dungeon or no list, so every modifier then counts as free. It
// compares names, because the pools hold names and not templates.
bool DaviesGui::OnNextDungeon(String* modifierName)
{
    if (!Alive(theDSG) || !Alive(theDSG->theDungeon) || theDSG->theDungeon->CurrentModifiers == nullptr)
        return false;
    for (DungeonModifierTemplate* modifier : *theDSG->theDungeon->CurrentModifiers)
        if (modifier != nullptr && String::Equals(modifier->ModifierName, modifierName))
            return true;
    return false;
}

OfferingResult* DaviesGui::CalcualteResult()
{
    // Needed before any pool is read: the constructor leaves the slots empty.
    FillPools();
    // The run's lucky token (a second tier draw for tiers 2 and 3) is not held in the hub, which has no
    // run-modifier service.
    const int32_t tier = DrawTier(Score());
    auto* result = Transil::New<OfferingResult>();
    struct Pool {
        int32_t share;
        PrioryPools tiers;
        const char* name;
    };
    const Pool pools[3] = {
        {GoldOffers, GoldTiers, "Gold"}, {PowerOffers, PowerTiers, "Power"}, {ThoughtOffers, ThoughtTiers, "Thought"}};
    // Whether a pool that can be drawn still holds a modifier the next dungeon lacks: without one, the redraw
    // below could never end, and the answer is the boost alone.
    auto anyLeft = [&] {
        for (const Pool& pool : pools)
            if (pool.share > 0)
                for (String* name : *pool.tiers->Get(tier))
                    if (!OnNextDungeon(name))
                        return true;
        return false;
    };
    String* chosen = nullptr;
    if (anyLeft()) {
        for (;;) {
            const int32_t p = PrioryDraw(1, 100);
            const Pool* pool = nullptr;
            for (const Pool& candidate : pools)
                if (p <= 2 * candidate.share) {
                    pool = &candidate;
                    break;
                }
            if (pool == nullptr)
                continue;
            // Written again on each try, so in the end it names the pool the accepted modifier
            // came from; it stays unset when nothing was left to draw.
            result->pool = String::New(pool->name);
            Transil::List<String*>* names = pool->tiers->Get(tier);
            // PrioryDraw includes its upper end, hence the count less one: a list of two names is
            // drawn at 0 or 1.
            String* name = names->get_Item(PrioryDraw(0, names->get_Count() - 1));
            if (!OnNextDungeon(name)) {
                chosen = name;
                break;
            }
        }
    } else {
        VexilEngine::Debug::Log(String::Format("Every modifier of tier {0} is on the dungeon already", tier));
    }
    // Modifier stays null when nothing was chosen or there is no repository. The player then reads
    // "No Change" but still gets the quality boost worked out below.
    if (chosen != nullptr)
        if (Repository* repository = Repository::Get(); repository != nullptr)
            result->Modifier = repository->GetDungeonModifierByName(chosen);
    result->tier = tier;
    result->ResultText = String::New(kPrioryTiers[tier].verdict);
    const float f = Random::Range(kPrioryTiers[tier].low, kPrioryTiers[tier].high);
    const int32_t n = GoldOffers + PowerOffers + ThoughtOffers;
    // Only the product is cut to a whole number: 6 gold and 4 power shares make n = 10, and in
    // tier 1 a factor of 0.65 gives 6 + 22 = 28.
    result->QualityBoost = static_cast<int32_t>(f * static_cast<float>(n)) + kPrioryTiers[tier].base;
    return result;
}

void DaviesGui::closeButton_OnTap(Transil::Object*, EventArgs*)
{
    // Without an input manager the view is not zoomed back, but the screen is destroyed all the
    // same. Neither argument is used, so the method can be called without a sender.
    if (MainInputManager* input = MainInputManager::Get(); Alive(input)) {
        ZoomBack();
        input->DisablePan = false;
    }
    Object::Destroy(get_gameObject());
}

// Logs a hundred results for random offers without paying or changing the dungeon. Totals are
// drawn apart from the shares, gold up to 380 and the others up to 190, so they need not fit any
// purse. It overwrites the shares and totals of this screen, and modifiers already on the next
// dungeon are still passed over.
void DaviesGui::DoTest()
{
    for (int i = 0; i < 100; ++i) {
        GoldOffers = PrioryDraw(1, 19);
        PowerOffers = PrioryDraw(1, 19);
        ThoughtOffers = PrioryDraw(1, 19);
        totalGoldOffer = 20 * PrioryDraw(0, 19);
        totalPowerOffer = 10 * PrioryDraw(0, 19);
        totalThoughtOffer = 10 * PrioryDraw(0, 19);
        OfferingResult* result = CalcualteResult();
        VexilEngine::Debug::Log(
            String::Concat(String::Format("Going In With Gold {0}({1}) Power {2}({3}) Thought {4}({5})", totalGoldOffer,
                                          GoldOffers, totalPowerOffer, PowerOffers, totalThoughtOffer, ThoughtOffers),
                           String::Format("\n{0} Mod:{1} Qual:{2}, Tier{3}, Pool{4}", result->ResultText,
                                          result->Modifier != nullptr ? result->Modifier->ModifierName : nullptr,
                                          result->QualityBoost, result->tier, result->pool)));
    }
}

}  // namespace Game
