/*
 * Shows the monster teams one at a time and lets the player recruit captured monsters. The screen
 * sorts the teams once at its start, keeps an index into that list and hands the chosen team to
 * the info panel, which fills its rows and singles out at most one monster that can be recruited.
 * That one monster drives the rest: it shakes, prices the button and is what a tap recruits. An
 * endless coroutine on the panel flickers whichever text is the current target, so changing team
 * only has to change the target. A successful recruit passes the scene to an effect and destroys
 * the screen.
 */
#include "Game/Hub/Boat/NewRecruitEffect.h"
#include "Game/Hub/Screens/Beastiary.h"

#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/Hub/Screens/Internal/ShopParts.h"
#include "Game/Hub/Screens/UpgradePanels.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Guid.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using Transil::String;
using VexilEngine::Color;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(BeastiaryInfoPair, "", "BeastiaryInfoPair", "Game", Transil::Object)
{
    b.Flags(Transil::kClassSerializable);
    TRANSIL_METHOD(FadeElementsTo);
}

TRANSIL_DEFINE_CLASS(BeastiaryGui, "", "BeastiaryGui", "Game", ClosableGui)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(SetShopBlurb);
    TRANSIL_METHOD(SyncTeam);
    TRANSIL_METHOD(nextTeam_OnTap);
    TRANSIL_METHOD(previousTeam_OnTap);
    TRANSIL_METHOD(close_OnTap);
    // Registered under the name Close and as virtual, so a close made through the base screen's
    // slot arrives here.
    TRANSIL_METHOD_AS(CloseSlot, "Close").Virtual();
}

TRANSIL_DEFINE_CLASS(BeastiaryTeamInfo, "", "BeastiaryTeamInfo", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(LoadToTeam);
    TRANSIL_METHOD(ExciteMob);
    TRANSIL_METHOD(recruit_OnTap);
    TRANSIL_METHOD(GibberishGenerator);
}

namespace {

// A null string clears the text, and a missing mesh is ignored, so callers can pass optional
// template values and unwired fields straight in.
void BeastiarySet(SdfText::SdfTextMesh* text, String* value)
{
    if (Alive(text))
        ExtensionMethods::SetText(text, value == nullptr ? String::Empty() : value);
}

void BeastiarySet(SdfText::SdfTextMesh* text, const char* value) { BeastiarySet(text, String::New(value)); }

void BeastiarySpriteColour(SpriteToolkit::sk2dSprite* sprite, Color colour)
{
    if (Alive(sprite))
        sprite->set_color(colour);
}

void BeastiaryLocalZ(SpriteToolkit::sk2dSprite* sprite, float z)
{
    if (Alive(sprite))
        ExtensionMethods::SetLocalZ(sprite->get_transform(), z);
}

// Without a player each team scores 0, the same score StepTeams skips as not yet met.
int32_t BeastiaryScore(ThePlayer* player, MobTeamTemplate* team)
{
    return Alive(player) ? player->GetMobTeamCompletionScore(team) : 0;
}

// Opaque black turns a picture into a silhouette: the shape shows but the monster stays unknown.
// Its full alpha also brings back a sprite that FadeElementsTo has hidden.
const Color kBeastiaryBlack{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

// Only the two texts follow alpha. The sprite is made transparent whatever the value, so a caller
// that wants the picture must colour it after this call.
void BeastiaryInfoPair::FadeElementsTo(float alpha)
{
    ShopAlpha(Header, alpha);
    ShopAlpha(Description, alpha);
    BeastiarySpriteColour(Mobsprite, Color{1.0f, 1.0f, 1.0f, 0.0f});
}

// Gives the teams by falling score. Scores are taken once, before sorting, and the stable sort
// keeps the repository's order among equals: scores of 2, 0, -999 and 2 give the two 2s in their
// old order, then 0, then -999. Null teams are dropped, and without a repository the list is empty
// but not null.
BeastiaryTeams BeastiaryGui::SortedTeams()
{
    auto* teams = Transil::New<Transil::List<MobTeamTemplate*>>();
    Repository* repository = Repository::Get();
    if (repository == nullptr)
        return teams;
    ThePlayer* player = ThePlayer::Get();
    std::vector<std::pair<int32_t, MobTeamTemplate*>> scored;
    for (MobTeamTemplate* team : *repository->GetAllMobTeams())
        if (team != nullptr)
            scored.emplace_back(BeastiaryScore(player, team), team);
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : scored)
        teams->Add(entry.second);
    return teams;
}

void BeastiaryGui::Start()
{
    // Panning stays off while the screen is open; close_OnTap turns it on again.
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->DisablePan = true;
    // The list has to exist before the next two calls, which both read it.
    AllTeams = SortedTeams();
    SetShopBlurb();
    SyncTeam();
    auto subscribe = [](SimpleButton* button, EventHandler* handler) {
        if (Alive(button) && Alive(button->tappable))
            button->tappable->add_OnTap(handler);
    };
    subscribe(NextTeamButton, Transil::NewDelegate<EventHandler, &BeastiaryGui::nextTeam_OnTap>(this));
    subscribe(PreviousTeamButton, Transil::NewDelegate<EventHandler, &BeastiaryGui::previousTeam_OnTap>(this));
    subscribe(CloseButton, Transil::NewDelegate<EventHandler, &BeastiaryGui::close_OnTap>(this));
}

void BeastiaryGui::SetShopBlurb()
{
    ThePlayer* player = ThePlayer::Get();
    int32_t waiting = 0;
    bool allDone = true;
    if (AllTeams != nullptr && Alive(player))
        for (MobTeamTemplate* team : *AllTeams) {
            waiting += player->GetAmountOfMobsAvailableForRecruitInTeam(team);
            // A score of -999 marks a team with nothing left to recruit, so one team with another
            // score is enough to clear allDone.
            allDone = allDone && player->GetMobTeamCompletionScore(team) == -999;
        }
    std::string blurb = waiting != 0 ? "Welcome! You have " + std::to_string(waiting) + " Monsters awaiting recruitment"
                                     : std::string("There are no Monsters available. Capture some!");
    // Checked last, so it overrides both of the texts chosen above.
    if (allDone)
        blurb = "Incredible! You have recruited every monster";
    BeastiarySet(ShopBlurb, String::New(blurb));
}

void BeastiaryGui::SyncTeam()
{
    // The range check also covers an empty list, where even index 0 is out of bounds.
    if (AllTeams == nullptr || CurrentTeamIndex < 0 || CurrentTeamIndex >= AllTeams->get_Count())
        return;
    if (Alive(InfoPanel))
        InfoPanel->LoadToTeam(AllTeams->get_Item(CurrentTeamIndex));
}

// Moves to the nearest team in the given direction whose score is not 0. Finished teams score -999
// and are therefore still visited. If no team qualifies, the index ends where it started and the
// same team is loaded again.
void BeastiaryGui::StepTeams(int32_t step)
{
    const int32_t count = AllTeams == nullptr ? 0 : AllTeams->get_Count();
    if (count == 0)
        return;
    ThePlayer* player = ThePlayer::Get();
    // One pass: after count steps the index is back where it began, met or not.
    for (int32_t i = 0; i < count; ++i) {
        // The remainder of a negative number is negative in C++, hence the second addition. With 5
        // teams, index 0 and step -1 it goes -1, then 4; forward from 4 it goes 5, then 0.
        CurrentTeamIndex = ((CurrentTeamIndex + step) % count + count) % count;
        if (BeastiaryScore(player, AllTeams->get_Item(CurrentTeamIndex)) != 0)
            break;
    }
    SyncTeam();
}

void BeastiaryGui::nextTeam_OnTap(Transil::Object*, EventArgs*) { StepTeams(1); }

void BeastiaryGui::previousTeam_OnTap(Transil::Object*, EventArgs*) { StepTeams(-1); }

void BeastiaryGui::close_OnTap(Transil::Object*, EventArgs*)
{
    if (MainInputManager* input = MainInputManager::Get(); Alive(input)) {
        ZoomBack();
        input->DisablePan = false;
    }
    Object::Destroy(get_gameObject());
}

// An empty name means that no shake is running; LoadToTeam stops a tween only when it finds a name
// here.
void BeastiaryTeamInfo::Ctor() { ExciteTweenName = String::Empty(); }

void BeastiaryTeamInfo::Start()
{
    if (Alive(RecruitButton) && Alive(RecruitButton->tappable))
        RecruitButton->tappable->add_OnTap(Transil::NewDelegate<EventHandler, &BeastiaryTeamInfo::recruit_OnTap>(this));
    // Started once for the panel's life. It idles until ExciteMob gives it a target.
    StartCoroutine(GibberishGenerator());
}

// Rebuilds the panel for one team. The order matters: old state is cleared, the monsters are
// sorted into the three dictionaries, the bonus rows are filled, and only then are the pictures
// coloured, because filling a row hides its sprite. ExciteMob runs from the picture pass and needs
// the hidden row found before it.
void BeastiaryTeamInfo::LoadToTeam(MobTeamTemplate* team)
{
    CurrentTeamTemplate = team;
    // The button starts without a price. If a recruitable monster turns up below, ExciteMob
    // replaces this with its costs.
    if (Alive(RecruitButton))
        RecruitButton->ShowNoCurrency(String::New("Recruit"));
    // Anything left from the previous team would keep acting: the coroutine would write into a
    // reused row, and the button would recruit a monster that is no longer on show.
    GibberishTarget = nullptr;
    ExcitedTargetPair = nullptr;
    ExcitedMobSprite = nullptr;
    ExcitedMob = nullptr;
    // The sprites are reused for the next team, so a shake still running would carry over to
    // another monster.
    if (!String::IsNullOrEmpty(ExciteTweenName)) {
        Packages::HashTween::StopByName(ExciteTweenName);
        ExciteTweenName = String::Empty();
    }
    mobsInTeam = Transil::New<Transil::Dictionary<String*, MobTemplate*>>();
    mobsCaughtButNotRecruited = Transil::New<Transil::Dictionary<String*, MobTemplate*>>();
    mobsRecruited = Transil::New<Transil::Dictionary<String*, MobTemplate*>>();
    ThePlayer* player = ThePlayer::Get();
    Repository* repository = Repository::Get();
    if (repository != nullptr && Alive(player))
        for (String* name : *team->GetMobNames()) {
            MobTemplate* mob = repository->GetMobByName(name);
            // A name the repository does not know is left out altogether and so does not count
            // towards completing the set.
            if (mob == nullptr)
                continue;
            mobsInTeam->set_Item(name, mob);
            // Capture alone decides this, so a monster that is also recruited can be in both
            // dictionaries. The picture pass therefore asks for recruited first.
            if (player->HasCapturedMob(name))
                mobsCaughtButNotRecruited->set_Item(name, mob);
            if (player->HasRecruitedMob(name))
                mobsRecruited->set_Item(name, mob);
        }
    bool met = false;
    const int32_t recruited = mobsRecruited->get_Count();
    const int32_t rows = TextPairs == nullptr ? 0 : TextPairs->Length();
    // The bonuses reveal in slot order by the number of recruits, whichever monsters they are.
    for (int32_t i = 0; i < rows && i < 4; ++i) {
        BeastiaryInfoPair* pair = TextPairs->Get(i);
        if (pair == nullptr)
            continue;
        String* bonus = team->GetBonusAt(i);
        // With two recruits, rows 0 and 1 show their bonuses and rows 2 and 3 show question marks
        // if they have one.
        if (i < recruited) {
            pair->FadeElementsTo(1.0f);
            BeastiarySet(pair->Description, bonus);
            met = true;
        } else if (String::IsNullOrEmpty(bonus)) {
            pair->FadeElementsTo(0.0f);
            BeastiarySet(pair->Description, "---");
        } else {
            pair->FadeElementsTo(1.0f);
            BeastiarySpriteColour(pair->Mobsprite, kBeastiaryBlack);
            BeastiarySet(pair->Description, "??????????");
            // Only the first hidden row is kept, as it holds the bonus that the next recruit will
            // reveal.
            if (ExcitedTargetPair == nullptr)
                ExcitedTargetPair = pair;
        }
    }
    int32_t j = 0;
    for (auto entry : *mobsInTeam) {
        BeastiaryInfoPair* pair = j < rows ? TextPairs->Get(j) : nullptr;
        // Advanced before the checks below, so a row without a picture still uses up its monster
        // and the later ones keep their places.
        ++j;
        if (pair == nullptr || !Alive(pair->Mobsprite))
            continue;
        MobTemplate* mob = entry.get_Value();
        SpriteToolkit::sk2dSprite* picture = pair->Mobsprite;
        if (picture->get_Collection() != nullptr && !String::IsNullOrEmpty(mob->SpriteName))
            picture->SetSpriteByName(mob->SpriteName);
        if (mobsRecruited->ContainsKey(entry.get_Key())) {
            BeastiarySpriteColour(picture, Color::get_white());
            BeastiaryLocalZ(picture, -0.3f);
        } else if (mobsCaughtButNotRecruited->ContainsKey(entry.get_Key())) {
            met = true;
            // Only the first waiting monster is singled out. Others stay silhouettes until it has
            // been recruited, since the button can offer just one.
            if (ExcitedMob == nullptr) {
                ExcitedMob = mob;
                ExcitedMobSprite = picture;
                BeastiaryLocalZ(picture, -0.6f);
                ExciteMob();
            } else {
                BeastiaryLocalZ(picture, 0.0f);
                BeastiarySpriteColour(picture, kBeastiaryBlack);
            }
        } else {
            BeastiaryLocalZ(picture, 0.0f);
            BeastiarySpriteColour(picture, kBeastiaryBlack);
        }
    }
    if (SetPair != nullptr && Alive(SetPair->Description)) {
        // Counts are enough, because both dictionaries are filled from the same list of names.
        const bool complete = mobsInTeam->get_Count() == mobsRecruited->get_Count();
        SetPair->Description->set_color(complete ? Color{0.0f, 1.0f, 0.0f, 1.0f} : Color::get_white());
        BeastiarySet(SetPair->Description, complete ? team->SetBonus : String::New("????????????"));
    }
    // The name stays hidden until at least one monster of the team has been captured or recruited.
    BeastiarySet(TeamName, met ? team->TeamName : String::New("???????"));
}

// Makes the chosen monster stand out and puts its price on the button. LoadToTeam must have set
// the monster, its sprite and the target row first.
void BeastiaryTeamInfo::ExciteMob()
{
    // Without a hidden bonus row left (the rest are empty) nothing flickers; the monster is still singled out.
    GibberishTarget = ExcitedTargetPair == nullptr ? nullptr : ExcitedTargetPair->Description;
    // Dark grey sits between the black of unknown monsters and the white of recruited ones.
    BeastiarySpriteColour(ExcitedMobSprite, Color{0.2f, 0.2f, 0.2f, 1.0f});
    // A fresh name for each shake lets LoadToTeam stop exactly this one. The tween loops, so it
    // runs until it is stopped.
    ExciteTweenName = Transil::Guid::NewGuid().ToStringImpl();
    if (Alive(ExcitedMobSprite)) {
        using Packages::HashTween;
        HashTween::ShakePosition(
            ExcitedMobSprite->get_gameObject(),
            HashTween::HashOf(String::New("amount"), Transil::BoxValue(Vector3{0.05f, 0.05f, 0.05f}),
                              String::New("time"), Transil::BoxValue(1.0f), String::New("isLocal"),
                              Transil::BoxValue(true), String::New("name"), ExciteTweenName, String::New("loopType"),
                              Transil::BoxValue(Packages::LoopType::loop)));
    }
    ThePlayer* player = ThePlayer::Get();
    if (!Alive(RecruitButton) || ExcitedMob == nullptr)
        return;
    const int32_t power = ExcitedMob->RecruitPowerCost;
    const int32_t thought = ExcitedMob->RecruitThoughtCost;
    const int32_t dust = ExcitedMob->RecruitDustCost;
    const bool affordable = Alive(player) && player->CanAfford(0, power, thought, dust);
    // Red only warns. The button can still be tapped, and recruit_OnTap refuses the purchase
    // itself.
    if (Alive(RecruitButton->ButtonText))
        RecruitButton->ButtonText->set_color(affordable ? Color::get_white() : Color{1.0f, 0.0f, 0.0f, 1.0f});
    RecruitButton->ShowCurrency(0, power, thought, dust);
}

// Pays for and recruits the singled-out monster, then leaves the screen. The dictionaries still
// hold the counts from the last LoadToTeam, which is why completion is tested with one added: in a
// team of four with three recruited before, 4 equals 3 + 1.
void BeastiaryTeamInfo::recruit_OnTap(Transil::Object*, EventArgs*)
{
    ThePlayer* player = ThePlayer::Get();
    if (ExcitedMob == nullptr || !Alive(player))
        return;
    MobTemplate* mob = ExcitedMob;
    const int32_t power = mob->RecruitPowerCost;
    const int32_t thought = mob->RecruitThoughtCost;
    const int32_t dust = mob->RecruitDustCost;
    // Checked again at the tap, as the colour on the button reflects the balance at the time the
    // team was loaded.
    if (!player->CanAfford(0, power, thought, dust))
        return;
    // The payment and the recruit in one save: a game that ends between them loses neither.
    player->RecruitMob(mob->MobName, power, thought, dust);
    GibberishTarget = nullptr;
    if (TextPairs != nullptr)
        for (int32_t i = 0; i < TextPairs->Length(); ++i)
            if (BeastiaryInfoPair* pair = TextPairs->Get(i); pair != nullptr && Alive(pair->Mobsprite))
                Packages::HashTween::Stop(pair->Mobsprite->get_gameObject());
    // Only the recruit that completes the team announces the set bonus.
    String* setBonus =
        mobsInTeam->get_Count() == mobsRecruited->get_Count() + 1 ? CurrentTeamTemplate->SetBonus : String::Empty();
    if (Alive(theEffect)) {
        // Destroying an object destroys its children too, so the effect is detached first to
        // survive the screen's removal below.
        theEffect->get_transform()->set_parent(nullptr);
        // Without a camera to ask, the effect is given the origin as its return point.
        Vector3 returnPoint = Vector3::get_zero();
        if (MainInputManager* input = MainInputManager::Get(); Alive(input) && Alive(input->CameraParent))
            returnPoint = input->CameraParent->get_transform()->get_position();
        theEffect->GoWith(mob, CurrentTeamTemplate->GetBonusFor(mob->MobName), setBonus, returnPoint,
                          CurrentTeamTemplate->GetTokenFor(mob->MobName), CurrentTeamTemplate->SetToken);
    }
    if (Alive(MainGui))
        Object::Destroy(MainGui->get_gameObject());
}

Transil::Enumerator BeastiaryTeamInfo::GibberishGenerator()
{
    while (true) {
        if (Alive(GibberishTarget)) {
            String* present = GibberishTarget->get_text();
            String* next = nullptr;
            // Redraws until the text differs from the one on show, so each pass makes a visible
            // change. The upper bound is exclusive, giving lengths of 1 to 6; at most one of them
            // can match, so the loop comes to an end.
            do {
                const int32_t length = VexilEngine::Random::Range(1, 7);
                // Drawn one by one from a string of two question marks: every character is one.
                next = String::New(std::string(size_t(length), '?'));
            } while (present != nullptr && String::Equals(next, present));
            if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
                jukebox->PlayWithPitch(String::New("ModifierChange"), 0.2f, VexilEngine::Random::Range(0.9f, 1.1f));
            ExtensionMethods::SetText(GibberishTarget, next);
        }
        // Outside the check for a target, so the endless loop also gives way when there is nothing
        // to flicker.
        co_yield Transil::New<VexilEngine::WaitForSeconds>(0.1f);
    }
}

}  // namespace Game
