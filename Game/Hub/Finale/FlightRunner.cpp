/*
 * Runs the closing credits as a chain of coroutines. Start launches FlightRun, which takes the
 * flight, the boat and the camera up to height 1000 and then starts PlaceArk and PirateWarning
 * side by side; PirateWarning in turn starts CreditBoffs and ProgressUpdate. CreditBoffs launches
 * a balloon, sends a team against it and waits in NextSpinner until a call of GoNext sets
 * readyForNext. FlightProgress, BoatProgress and BoffProgress are shared fields that
 * SetForProgress blends into the marker's height. PlaceArk and ProgressUpdate have no end of their
 * own, so they run on through the fly-away.
 */
#include "Game/Hub/Finale/FlightRunner.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/VeryEnder.h"
#include "Game/Hub/Finale/CreditBaloon.h"
#include "Game/Hub/Finale/Internal/FinaleParts.h"
#include "Game/Hub/Screens/Internal/ShopParts.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Locator.h"

#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/NumberFormat.h"
#include "Platform/Transil/String.h"
#include "Platform/Transil/TimeSpan.h"

#include <cmath>

using Transil::String;
using VexilEngine::GameObject;
using VexilEngine::Mathf;
using VexilEngine::Object;
using VexilEngine::Time;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(FlightRunner, "", "FlightRunner", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(GoNext);
    TRANSIL_METHOD(SetForProgress);
    TRANSIL_METHOD(GetRank);
    TRANSIL_METHOD(FlightRun);
    TRANSIL_METHOD(PlaceArk);
    TRANSIL_METHOD(PirateWarning);
    TRANSIL_METHOD(ProgressUpdate);
    TRANSIL_METHOD(CreditBoffs);
    TRANSIL_METHOD(NextSpinner);
}

using Line = FlightRunner::CreditLine;

// Stands in for the lines of a credit whose header is null. The balloon gets it with its line
// breaks, the log with spaces.
const char* const FlightRunner::kSingleCredit = "A\nMaren Oakhollow\nGame";

// Our own credited names and pictures: placeholders of this build.
const FlightRunner::Credit FlightRunner::kCredits[kCreditCount] = {
    {nullptr, nullptr, Line::Text, "", "AirshipPayload_Tovik", "Undead Buddies",
     "Feel the Wrath of the Undead Buddies!"},
    {"Design, Art, Code", "Maren Oakhollow", Line::Text, "", "AirshipPayload_Tovik", "Little Dudes",
     "Little Dudes... Attack!"},
    {"Time To Flight", nullptr, Line::ClearTime, "", "AirshipPayload_Hourglass", "Team Mana",
     "Let's bring the magic, Team Mana"},
    {"Music", "Ivo Brasken", Line::Text, "Lena Marrow", "AirshipPayload_QarrDavid", "Unstoppable",
     "We are Unstoppable"},
    {"Music", "Oskar Fenwick", Line::Text, "Tilde Rowan", "AirshipPayload_Lute", "All That Glitters",
     "Go! All That Glitters!"},
    {"Tiles Smashed", nullptr, Line::TilesSmashed, "", "AirshipPayload_Hammer", "The Fixers",
     "The Fixers will fix this!"},
    {"Testing", "Pim Akerly", Line::Text, "Sol Varga", "AirshipPayload_Lens", "Rank And File",
     "Rank and File - Charge!"},
    {"Testing", "Edda Nuun", Line::Text, "Rafe Colby", "AirshipPayload_Lantern", "The Openers",
     "Don't mess with The Openers"},
    {"Testing", "Juno Pike", Line::Text, "", "AirshipPayload_Empty", "Fantasy Union",
     "Now its our turn. Let's go Fantasy Union!"},
    {"Testing", "Bram Hollis", Line::Text, "", "AirshipPayload_Empty", "Pitchers", "Nice Try. Go Pitchers!"},
    {"Your Rank", nullptr, Line::Rank, "", "AirshipPayload_Crown", "Immovable", "We Are Immovable"},
    {"Special Thanks", "Greta Sund", Line::Text, "", "AirshipPayload_Heart", "Team Ancient",
     "Team Ancient will not let you pass"},
    {"Special Thanks", "Ada and Tomas Wray", Line::Text, "", "AirshipPayload_Gift", "The Titans",
     "Pick on someone your own size. The Titans, Go!"},
};

namespace {

// Whole seconds of a clear time; a time of no meaning (below 0, not a number) counts as none.
int64_t WholeSeconds(float seconds)
{
    // The finite check comes first because converting a NaN or an infinity to an integer is
    // undefined. 3600.9 s gives 3600.
    return std::isfinite(seconds) && seconds > 0.0f ? int64_t(std::floor(double(seconds))) : 0;
}

// The content's monster team of that name; none (logged by the attacker) when the lists lack it.
MobTeamTemplate* TeamOf(Repository* repository, const char* name)
{
    if (repository == nullptr)
        return nullptr;
    try {
        return repository->GetMobTeamByName(String::New(name));
    } catch (const Transil::ScriptException&) {
        // A failed lookup becomes null, which GoAgainst accepts, so one unknown name does not end
        // the roll.
        return nullptr;
    }
}

}  // namespace

void FlightRunner::Ctor()
{
    // Local heights of the marker: it travels downwards as progress grows.
    YStart = 2.275f;
    YTarget = -2.3f;
}

void FlightRunner::Start() { StartCoroutine(FlightRun()); }

void FlightRunner::SetForProgress()
{
    // Lerp clamps each progress to 0 to 1, so no part exceeds its weight and the weights add up to
    // 1. With the time over, all balloons popped and only iron level 3 redeemed, the share is 0.35
    // + 0.3 * 0.4 + 0.35 = 0.82, and the marker stands at 2.275 - 4.575 * 0.82, about -1.48.
    const float share = Mathf::Lerp(0.0f, 0.35f, FlightProgress) + Mathf::Lerp(0.0f, 0.3f, BoatProgress) +
                        Mathf::Lerp(0.0f, 0.35f, BoffProgress);
    if (Alive(HeaderSprite))
        ExtensionMethods::SetLocalY(HeaderSprite->get_transform(), Mathf::Lerp(YStart, YTarget, share));
}

String* FlightRunner::GetRank(float clearSeconds)
{
    struct Rank {
        double hoursAbove;
        const char* title;
    };
    // Must stay in falling order, since the first limit exceeded wins. 36001 s is just over 10 h:
    // it fails 20, 16, 14 and 12, passes 8 and gives "Scout".
    static constexpr Rank kRanks[] = {
        {20, "Rookie"},        {16, "Wayfarer"}, {14, "Vagabond"},  {12, "Dungeon Crawler"},
        {8, "Scout"},          {6, "Questor"},   {5, "Adventurer"}, {4, "Explorer"},
        {3, "Dungeon Master"}, {2, "Hero"},      {1, "??????"}};
    // Divided as doubles so that a single second over a limit counts: 3601 s passes the limit of 1
    // h, while exactly 3600 s does not.
    const double hours = double(WholeSeconds(clearSeconds)) / 3600.0;
    for (const Rank& rank : kRanks)
        if (hours > rank.hoursAbove)
            return String::New(rank.title);
    // An hour or less ends here, and so does a missing player, whose time is taken as 0.
    return String::New("????");
}

String* FlightRunner::ClearTimeText(float clearSeconds)
{
    // Whole seconds keep a fraction out of the text: 3723.5 s reads "01:02:03".
    return Transil::TimeSpan::FromSeconds(double(WholeSeconds(clearSeconds))).ToStringImpl();
}

String* FlightRunner::SecondLineOf(const Credit& credit)
{
    ThePlayer* player = ThePlayer::Get();
    switch (credit.secondFrom) {
    case Line::ClearTime:
        return ClearTimeText(Alive(player) ? player->GetClearTime() : 0.0f);
    case Line::TilesSmashed:
        return Transil::NumberToString(Alive(player) ? player->data->TotalTilesSmashed : 0);
    case Line::Rank:
        return GetRank(Alive(player) ? player->GetClearTime() : 0.0f);
    case Line::Text:
        break;
    }
    return String::New(credit.second == nullptr ? "" : credit.second);
}

Transil::Enumerator FlightRunner::FlightRun()
{
    if (ThePlayer* player = ThePlayer::Get(); Alive(player)) {
        // Level 3 sets 0.4 and level 4 adds 1.0 to what is there. Both together give 1.4, which
        // SetForProgress counts as 1.
        if (player->HasRedeemedIronLevel(3))
            BoatProgress = 0.4f;
        if (player->HasRedeemedIronLevel(4))
            BoatProgress += 1.0f;
    }
    MainInputManager* input = MainInputManager::Get();
    if (!Locator::Portrait() && Alive(input)) {
        input->DisableYBoundChecking = true;
        StartCoroutine(
            input->DoCameraSeekYouAreResponsibleForReenablingPan(0.1f, Vector3{0.0f, 0.0f, 0.0f}, 1.15f, true));
    }
    // Both stay invisible until PirateWarning fades them in.
    ShopAlpha(BarBack, 0.0f);
    ShopAlpha(HeaderSprite, 0.0f);
    get_transform()->set_position(Vector3{0.0f, 1000.0f, 0.0f});
    if (Alive(input))
        input->ForceNoInput = true;
    if (GameObject* wind = GameObject::Find(String::New("MainWind")); Alive(wind)) {
        // Detached from its parent, so that later moves of that parent do not carry the wind
        // along.
        wind->get_transform()->set_parent(nullptr);
        wind->get_transform()->set_position(Vector3{6.0f, 1000.0f, 10.0f});
    }
    co_yield Seconds(0.8f);

    // Looked up in the scene, replacing any boat set before. Without one, PlaceArk only counts
    // time and the credits still roll.
    TheArk = Object::FindObjectOfType<Ark>();
    if (Alive(TheArk)) {
        // The negative x mirrors the boat; the size is a quarter on each axis.
        TheArk->get_transform()->set_localScale(Vector3{-0.25f, 0.25f, 0.25f});
        TheArk->get_transform()->set_parent(get_transform());
        if (Alive(TheArk->WakeParticles))
            Object::Destroy(TheArk->WakeParticles);
    }
    if (GameObject* rig = GameObject::Find(String::New("CameraParent")); Alive(rig))
        rig->get_transform()->set_position(Vector3{0.0f, 1000.0f, -500.0f});
    // Needed before PlaceArk starts, because that coroutine derives its path from this point at
    // once.
    ArkHomePosition = Vector3{0.0f, 1000.0f, 0.0f} + Vector3{-0.5f, -3.0f, 0.0f};
    StartCoroutine(PlaceArk());
    StartCoroutine(PirateWarning());
}

Transil::Enumerator FlightRunner::PlaceArk()
{
    // Changes the shared field itself, from (-0.5, 997, 0) to (-2.5, 998, 0), so PlaceArk must be
    // started only once per flight.
    if (!Locator::Portrait())
        ArkHomePosition = ArkHomePosition + Vector3{-2.0f, 1.0f, 0.0f};
    const Vector3 rise = ArkHomePosition + Vector3{-15.0f, -24.0f, 0.0f};
    for (;;) {
        if (Alive(TheArk)) {
            // The rise takes 2 s of TimeEnding, then the clamp holds the boat at home. So far from
            // the origin, the Slerp between these two close directions is almost a straight line.
            const Vector3 base = Vector3::Slerp(rise, ArkHomePosition, Mathf::Clamp01(TimeEnding * 0.5f));
            const float r = Time::get_realtimeSinceStartup();
            const float sway = std::sin(Time::get_timeSinceLevelLoad());
            // The noise sets the size of the swing and the sine its direction, so the boat strays
            // about 0.2 sideways and 0.5 up or down at most.
            const Vector3 wobble{Mathf::PerlinNoise(r * 0.5f, 0.0f) * 0.2f * sway,
                                 Mathf::PerlinNoise(0.0f, r * 0.5f) * 0.5f * sway, 0.0f};
            VexilEngine::Transform* ark = TheArk->get_transform();
            // Zero means that no fly-away place is set. Otherwise the place is local to the
            // flight, so the boat follows the flight's own transform, whereas the home position is
            // in world space.
            if (ArkFlyAwayPosition.x != 0.0f || ArkFlyAwayPosition.y != 0.0f || ArkFlyAwayPosition.z != 0.0f)
                ark->set_localPosition(ArkFlyAwayPosition + wobble);
            else
                ark->set_position(base + wobble);
            ark->set_rotation(VexilEngine::Quaternion::Euler(0.0f, 0.0f, 3.0f * std::sin(r)));
        }
        TimeEnding += Time::get_deltaTime();
        co_yield nullptr;
    }
}

Transil::Enumerator FlightRunner::PirateWarning()
{
    // The boat needs 2 s of this to rise, which leaves about 2.5 s of calm before the alarm.
    co_yield Seconds(4.5f);
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox)) {
        jukebox->Play(String::New("PirateAlarm"), 0.5f);
        jukebox->PlayMusic(String::New("QarrRun"));
    }
    // Places the marker before it fades in, so the share of the iron levels is already counted.
    // With level 3 alone it appears at 2.275 - 4.575 * 0.12, about 1.73.
    SetForProgress();
    FadeSpriteOver(BarBack, 0.0f, 0.4f, 0.3f);
    FadeSpriteOver(HeaderSprite, 0.0f, 1.0f, 0.3f);
    ShopShow(WarningText, true);
    // Made transparent in the same step as it is shown, so the text does not flash at full
    // strength before its fade.
    if (Alive(WarningText))
        WarningText->set_color(ExtensionMethods::WithA(WarningText->get_color(), 0.0f));
    FadeTextOver(WarningText, 0.0f, 1.0f, 0.1f);
    ShopShow(warningback, true);
    for (float t = 0.0f; t < 4.0f; t += Time::get_deltaTime()) {
        // Maps the sine to an alpha of 0 to 1, with one pulse about every 0.79 s, or five in the 4
        // s.
        ShopAlpha(warningback, (std::sin(8.0f * t) + 1.0f) / 2.0f);
        if (Alive(WarningText)) {
            // Ranges from 0.75 to 1.25 and starts at 1. Its slightly faster beat drifts against
            // that of the backdrop.
            const float scale = 0.75f + 0.5f * (std::sin(9.0f * t) + 1.0f) / 2.0f;
            WarningText->get_transform()->set_localScale(Vector3{scale, scale, scale});
        }
        co_yield nullptr;
    }
    FadeTextOver(WarningText, 1.0f, 0.0f, 0.3f);
    FadeSpriteOver(warningback, 1.0f, 0.0f, 0.3f);
    StartCoroutine(CreditBoffs());
    StartCoroutine(ProgressUpdate());
}

Transil::Enumerator FlightRunner::ProgressUpdate()
{
    for (;;) {
        TimeUpdating += Time::get_deltaTime();
        // Counts from the end of the alarm, not from the take-off: 45 s later it is 0.5, worth
        // 0.175 of the marker's way. Lerp holds it at 1 after 90 s.
        FlightProgress = Mathf::Lerp(0.0f, 1.0f, TimeUpdating / 90.0f);
        // Repeated each frame, which also brings a changed BoffProgress to the marker without a
        // call from the balloon.
        SetForProgress();
        co_yield nullptr;
    }
}

Transil::Enumerator FlightRunner::NextSpinner()
{
    // Clears a release left over from before, so the wait ends only on a GoNext made while it
    // runs. The flag does not tell who called.
    readyForNext = false;
    while (!readyForNext)
        co_yield nullptr;
    readyForNext = false;
    co_yield Seconds(0.1f);
}

Transil::Enumerator FlightRunner::CreditBoffs()
{
    co_yield Seconds(1.0f);
    Repository* repository = Repository::Get();
    for (int32_t i = 0; i < kCreditCount; ++i) {
        const Credit& credit = kCredits[i];
        CreditBaloon* balloon = Alive(BaloonPrefab) ? Object::Instantiate<CreditBaloon>(BaloonPrefab) : nullptr;
        if (balloon == nullptr)
            VexilEngine::Debug::LogError(String::New("The flight has no credit balloon to launch"));
        else if (credit.header == nullptr)
            balloon->GoSingleLine(String::New(kSingleCredit), String::New(credit.payload));
        else
            balloon->Go(String::New(credit.header), String::Empty(), SecondLineOf(credit), String::New(credit.third),
                        String::New(credit.payload));
        // Line breaks become spaces so that each credit takes one log line, such as "Credit
        // balloon 3, Time To Flight: 01:00:00".
        String* shown =
            credit.header == nullptr
                ? String::New(kSingleCredit)->Replace(String::New("\n"), String::New(" "))
                : String::Concat(String::New(credit.header), String::Concat(String::New(": "), SecondLineOf(credit)));
        VexilEngine::Debug::Log(
            String::Concat(String::Concat(String::New("Credit balloon "), Transil::NumberToString(i + 1)),
                           String::Concat(String::New(", "), shown)));
        // Lets the balloon come into view first. After 1.8 of its 10 s on a straight path from 20
        // to -20 it is at x = 12.8.
        co_yield Seconds(1.8f);
        MobTeamTemplate* team = TeamOf(repository, credit.team);
        if (Alive(TheAttacker))
            TheAttacker->GoAgainst(team, String::New(credit.taunt), balloon);
        else
            GoNext();
        co_yield StartCoroutine(NextSpinner());
    }
    // The last pop releases the roll at once, so this gives that balloon its 2 s to vanish.
    co_yield Seconds(2.0f);
    if (auto* flyAway = GetComponent<VexilEngine::Animation>(); Alive(flyAway)) {
        // The clip must be swapped before Play, which starts the component's current clip. If the
        // landscape clip is missing, the one already set plays.
        if (!Locator::Portrait())
            if (VexilEngine::AnimationClip* clip = flyAway->GetClip(String::New("LandscapeFlyAway")); Alive(clip))
                flyAway->set_clip(clip);
        flyAway->Play();
    }
    // A fixed wait, not tied to the clip's length: the end card comes after 7 s even when there is
    // no animation.
    co_yield Seconds(7.0f);
    if (Alive(VeryEnder))
        VeryEnder->get_gameObject()->SetActive(true);
    else
        VexilEngine::Debug::LogError(String::New("The flight has no end card to show"));
}

}  // namespace Game
