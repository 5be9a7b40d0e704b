/*
 * Animates the monsters that live on the boat, stages the arrival of a new recruit and bobs the
 * boat itself. Nearly everything is timed by coroutines that wait or advance frame by frame. An
 * arrival enters through GoWith, which looks up the ark and the input manager and starts
 * DoBubbleEffect; that schedules the payment, moves the camera, hands the sprite to the ark as a
 * wanderer and destroys its own object. Wandering mobs share a stop flag between the walking
 * coroutine and the methods that halt or resume it.
 */
#include "Game/Hub/Boat/BoatMob.h"
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Hub/Boat/NewRecruitEffect.h"
#include "Game/Framework/Curves.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Shakes.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

using Transil::String;
using VexilEngine::Object;
using VexilEngine::Random;
using VexilEngine::Time;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(BoatMob, "", "BoatMob", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(LoadTo);
    TRANSIL_METHOD(Wander);
    TRANSIL_METHOD(DoWander);
    TRANSIL_METHOD(StopWander);
    TRANSIL_METHOD(StopAndFaceForward);
    TRANSIL_METHOD(ContinueWander);
    TRANSIL_METHOD(DoMiniJump);
    TRANSIL_METHOD(DoJump);
    TRANSIL_METHOD(Say);
    TRANSIL_METHOD(DestroyText);
}

TRANSIL_DEFINE_CLASS(NewRecruitEffect, "", "NewRecruitEffect", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(GoWith);
    TRANSIL_METHOD(DoBubbleEffect);
    TRANSIL_METHOD(SetToCurrency);
    TRANSIL_METHOD(ActuallyAddIt);
    TRANSIL_METHOD(DoThud);
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(BoatMovement, "", "BoatMovement", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Update);
}

namespace {

// Stays silent when there is no live jukebox, so callers need no check of their own.
void MobPlay(const char* clip, float volume, float pitch)
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayWithPitch(String::New(clip), volume, pitch);
}

void MobLog(const std::string& line) { VexilEngine::Debug::Log(String::New(line)); }

// Reads a null string as empty text, so the token comparisons and the full-set test below need no
// null check.
std::string MobText(String* text) { return text == nullptr ? std::string() : text->ToUtf8(); }

}  // namespace

// The time scale is global: a mob that starts while the game is slowed or paused brings it back to
// normal speed.
void BoatMob::Start() { Time::set_timeScale(1.0f); }

void BoatMob::LoadTo(MobTemplate* mob)
{
    if (Alive(mySprite))
        mySprite->SetSpriteByName(mob->SpriteName);
}

// The limits are in the mob's local x. They are kept in fields rather than passed to the
// coroutine, so a walk restarted by ContinueWander stays in the same range.
void BoatMob::Wander(float minnX, float maxxX)
{
    minX = minnX;
    maxX = maxxX;
    wanderCoroutine = StartCoroutine(DoWander());
}

// Repeats a wait of one to five seconds, a choice of target, a squash, a jump and a settling
// wobble. The stop flag is looked at only around the wait, so a jump already under way is finished
// and the mob comes to rest on its landing spot at normal scale.
Transil::Enumerator BoatMob::DoWander()
{
    // Clears the request left by an earlier stop; otherwise a restarted walk would end at its
    // first check.
    stopWanderFlag = false;
    float direction = -1.0f;
    auto toggle = [this] {
        if (Alive(mySprite))
            mySprite->set_FlipX(!mySprite->get_FlipX());
    };
    if (Random::Range(1, 100) % 2 == 0) {
        direction = 1.0f;
        toggle();
    }
    VexilEngine::Transform* self = get_transform();
    auto scaleTo = [this, &direction](float x, float y) {
        if (Alive(mySprite))
            mySprite->get_transform()->set_localScale(Vector3{-x * direction, y, 1.0f});
    };
    for (;;) {
        if (stopWanderFlag)
            co_return;
        co_yield Transil::New<VexilEngine::WaitForSeconds>(Random::Range(1.0f, 5.0f));
        if (stopWanderFlag)
            co_return;
        const float jump = Random::Range(0.36f, 0.58f);
        const float startX = self->get_localPosition().x;
        float targetX = startX + jump * direction;
        // A jump that would leave the range is turned round. With limits -1 and 1, a mob at 0.8
        // heading right with a jump of 0.4 would reach 1.2, so it turns and aims for 0.4.
        if (targetX < minX || targetX > maxX) {
            direction = -direction;
            toggle();
            targetX = self->get_localPosition().x + jump * direction;
        } else if (Random::Range(0, 100) % 3 == 0) {
            // About one jump in three turns back although the way ahead is free, but only if the
            // spot behind lies strictly inside the limits.
            const float potentialX = self->get_localPosition().x - jump * direction;
            if (minX < potentialX && potentialX < maxX) {
                direction = -direction;
                toggle();
                targetX = self->get_localPosition().x + jump * direction;
            }
        }
        const float startY = self->get_localPosition().y;
        const float timeToJump = Random::Range(0.4f, 0.5f);
        const float targetY = startY + Random::Range(0.16f, 0.3f);
        // Squash.
        for (float e = 0.0f;; e += Time::get_deltaTime()) {
            const float p = std::min(1.0f, e / 0.1f);
            scaleTo(Curves::easeOutCirc(1.0f, 1.15f, p), Curves::easeOutCirc(1.0f, 0.85f, p));
            // Tested after the scale is applied, so the last pass, with p capped at 1, sets the
            // full squash before the flight begins.
            if (e >= 0.1f)
                break;
            co_yield nullptr;
        }
        // Flight.
        for (float e = 0.0f; e < timeToJump;) {
            // Time advances before the position is worked out, so p can pass 1 on the last frame;
            // the clamps on x and m keep the mob from overshooting.
            e += Time::get_deltaTime();
            const float p = e / timeToJump;
            const float x = startX + (targetX - startX) * std::clamp(p, 0.0f, 1.0f);
            float y;
            if (p < 0.5f) {
                const float m = std::min(1.0f, 2.0f * p);
                scaleTo(Curves::easeOutCirc(1.15f, 0.95f, m), Curves::easeOutCirc(0.85f, 1.05f, m));
                y = Curves::easeOutCirc(startY, targetY, m);
            } else {
                // Maps the second half of the flight to 0..1 for the fall: at 0.3 s of a 0.4 s
                // jump p is 0.75 and m is 0.5.
                const float m = std::min(1.0f, 2.0f * (p - 0.5f));
                scaleTo(Curves::easeOutCirc(0.95f, 1.0f, m), Curves::easeOutCirc(1.05f, 1.0f, m));
                y = Curves::easeInCirc(targetY, startY, m);
            }
            self->set_localPosition(Vector3{x, y, self->get_localPosition().z});
            co_yield nullptr;
        }
        // Lands on exact values. The next jump takes its start from this position, so small errors
        // would otherwise add up over many jumps.
        self->set_localPosition(Vector3{targetX, startY, self->get_localPosition().z});
        // Cool-down and reset.
        for (int phase = 0; phase < 2; ++phase) {
            // Phase 0 squashes slightly to 1.075 by 0.925 and phase 1 returns to 1, the scale from
            // which the next jump's squash starts.
            for (float e = 0.0f;; e += Time::get_deltaTime()) {
                const float p = std::min(1.0f, e / 0.1f);
                if (phase == 0)
                    scaleTo(Curves::easeOutCirc(1.0f, 1.075f, p), Curves::easeOutCirc(1.0f, 0.925f, p));
                else
                    scaleTo(Curves::easeOutCirc(1.075f, 1.0f, p), Curves::easeOutCirc(0.925f, 1.0f, p));
                if (e >= 0.1f)
                    break;
                co_yield nullptr;
            }
        }
    }
}

// Only raises the flag; the coroutine is not stopped here but ends itself when it next looks.
void BoatMob::StopAndFaceForward()
{
    if (Alive(mySprite))
        mySprite->set_FlipX(false);
    stopWanderFlag = true;
}

// Restarts the walk after a random delay, which spreads out mobs resumed together. Until the delay
// has passed, wanderCoroutine still holds the old handle.
void BoatMob::ContinueWander()
{
    BoatMob* self = this;
    auto* restart = Transil::NewDelegateFromLambda<Transil::Action<>>(
        [self] { self->wanderCoroutine = self->StartCoroutine(self->DoWander()); });
    StartCoroutine(Helpers::CallThisMethodInSeconds(restart, Random::Range(0.4f, 2.0f)));
}

void BoatMob::DoMiniJump() { StartCoroutine(DoJump()); }

// One hop of 0.24 units in 0.2 s, eased out on the way up and in on the way down. At 0.05 s p is
// 0.25, halfway through the rise.
Transil::Enumerator BoatMob::DoJump()
{
    if (!Alive(mySprite))
        co_return;
    VexilEngine::Transform* sprite = mySprite->get_transform();
    const Vector3 start = sprite->get_localPosition();
    const float top = start.y + 0.24f;
    for (float elapsed = 0.0f; elapsed < 0.2f;) {
        elapsed += Time::get_deltaTime();
        const float p = elapsed / 0.2f;
        const float y = p < 0.5f ? Curves::easeOutCirc(start.y, top, std::min(1.0f, 2.0f * p))
                                 : Curves::easeInCirc(top, start.y, std::min(1.0f, 2.0f * (p - 0.5f)));
        sprite->set_localPosition(Vector3{start.x, y, start.z});
        sprite->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
        co_yield nullptr;
    }
    // Restores the exact starting position, whatever the last frame's easing gave.
    sprite->set_localPosition(start);
}

// The text is placed once, 1.4 units above where the mob stands now, and does not follow it
// afterwards. Without the prefab registry or its subtitle prefab nothing is said.
void BoatMob::Say(String* p, float sayTime, VexilEngine::Color withColor, float xOffset)
{
    PrefabManager* prefabs = PrefabManager::Get();
    if (!Alive(prefabs) || !Alive(prefabs->MobSubtitles))
        return;
    SdfText::SdfTextMesh* text = Object::Instantiate<SdfText::SdfTextMesh>(prefabs->MobSubtitles);
    text->set_color(withColor);
    ExtensionMethods::SetText(text, p);
    text->get_transform()->set_position(get_transform()->get_position() + Vector3{xOffset, 1.4f, 0.0f});
    StartCoroutine(DestroyText(text->get_gameObject(), sayTime));
}

Transil::Enumerator BoatMob::DestroyText(VexilEngine::GameObject* text, float sayTime)
{
    co_yield Transil::New<VexilEngine::WaitForSeconds>(sayTime);
    // The text may have been destroyed by something else during the wait.
    if (Alive(text))
        Object::Destroy(text);
}

// Both lookups come before the coroutine starts, because DoBubbleEffect uses them in its first
// step. Either may be missing; the steps that need it are then skipped.
void NewRecruitEffect::GoWith(MobTemplate* ExcitedMob, String* bonusText, String* setText, Vector3 returnPoint,
                              String* bonusToken, String* setToken)
{
    TheArk = Ark::Get();
    InputManager = MainInputManager::Get();
    StartCoroutine(DoBubbleEffect(ExcitedMob, bonusText, setText, returnPoint, bonusToken, setToken));
}

// Reads the first word as a whole number: "25 Gold for the boat" gives 25. Text without a space is
// taken whole. On failure it returns false and leaves amount as it was.
bool NewRecruitEffect::ReadBonusAmount(String* bonusText, int32_t& amount)
{
    const std::string text = MobText(bonusText);
    const std::string word = text.substr(0, text.find(' '));
    // A sign counts only when something follows it. A lone "+" is therefore tested as a digit and
    // refused, and an empty word is refused just below.
    size_t i = (word.size() > 1 && (word[0] == '-' || word[0] == '+')) ? 1 : 0;
    if (i >= word.size())
        return false;
    long long value = 0;
    for (; i < word.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(word[i])))
            return false;
        value = value * 10 + (word[i] - '0');
        // Checked after every digit, so the long long itself can never overflow however long the
        // word is. The same limit holds for negative numbers, which makes -2147483647 the lowest
        // one accepted.
        if (value > INT32_MAX)
            return false;
    }
    amount = static_cast<int32_t>(word[0] == '-' ? -value : value);
    return true;
}

// The text gets its plus sign and gradient before the amount is read, so an unreadable bonus is
// still shown and only the payment is dropped.
void NewRecruitEffect::SetToCurrency(SdfText::SdfTextMesh* theText, String* bonusText, CurrencyType currencyType)
{
    if (Alive(theText)) {
        theText->set_enableVertexGradient(true);
        theText->set_colorGradient(Helpers::GetGradientForCurrency(currencyType));
        ExtensionMethods::SetText(theText, String::Concat(String::New("+"), bonusText));
    }
    int32_t amount = 0;
    if (!ReadBonusAmount(bonusText, amount)) {
        VexilEngine::Debug::LogWarning(String::New("The recruit's bonus \"" + MobText(bonusText) +
                                                   "\" does not start with a whole number; nothing is paid"));
        return;
    }
    // The main bonus is paid at 3.5 s and the set bonus half a second later; which one this is
    // follows from the text object passed in.
    StartCoroutine(ActuallyAddIt(theText == mainText ? 3.5f : 4.0f, currencyType, amount));
}

// Runs on the effect's own object, which DoBubbleEffect destroys after about 6.4 s. Both payment
// delays must stay shorter than that, or the coroutine would end before paying.
Transil::Enumerator NewRecruitEffect::ActuallyAddIt(float timeToAdd, CurrencyType currencyType, int32_t amountToAdd)
{
    co_yield Transil::New<VexilEngine::WaitForSeconds>(timeToAdd);
    ThePlayer* player = ThePlayer::Get();
    if (!Alive(player))
        co_return;
    player->AddCurrency(currencyType, amountToAdd, true);
    // Paid well after the recruit itself was saved: kept at once, so that quitting now loses nothing.
    player->Flush();
}

Transil::Enumerator NewRecruitEffect::DoBubbleEffect(MobTemplate* ExcitedMob, String* bonusText, String* setText,
                                                     Vector3 returnPoint, String* bonusToken, String* setToken)
{
    MobPlay("MonsterRecruit", 0.6f, 1.0f);
    // Input stays blocked until about 6.1 s, when the fanfares are over; a new early exit in
    // between would have to release it.
    if (Alive(InputManager))
        InputManager->ForceNoInput = true;
    if (Alive(MobSprite))
        MobSprite->SetSpriteByName(ExcitedMob->SpriteName);
    if (Alive(mainText))
        ExtensionMethods::SetText(mainText, bonusText);
    if (Alive(fullSetText)) {
        const VexilEngine::Color green{0.0f, 1.0f, 0.0f, 1.0f};
        fullSetText->set_enableVertexGradient(true);
        fullSetText->set_colorGradient(SdfText::VertexGradient{green, green, green, green});
        ExtensionMethods::SetText(fullSetText, setText);
    }
    MobLog("token is" + MobText(bonusToken));
    // With any other token the text is shown as it is and no currency is paid.
    if (MobText(bonusToken) == "SpecialGold")
        SetToCurrency(mainText, bonusText, CurrencyType::Gold);
    else if (MobText(bonusToken) == "SpecialDust")
        SetToCurrency(mainText, bonusText, CurrencyType::Dust);
    MobLog("set is" + MobText(setToken));
    const bool fullSet = !MobText(setText).empty();
    if (fullSet) {
        if (MobText(setToken) == "SpecialGold")
            SetToCurrency(fullSetText, setText, CurrencyType::Gold);
        else if (MobText(setToken) == "SpecialDust")
            SetToCurrency(fullSetText, setText, CurrencyType::Dust);
    }
    // Null when there is no ark, and handled as no free place: the effect then plays where it is,
    // without the camera move, and no wanderer is added.
    BoatSpawnPosition* spawn = Alive(TheArk) ? TheArk->GetFreeSpawnPoint() : nullptr;
    if (spawn != nullptr) {
        // The parent is set first, so that the local position on the next line is measured from
        // the ark.
        get_transform()->set_parent(TheArk->get_transform());
        get_transform()->set_localPosition(spawn->get_transform()->get_localPosition());
        const Vector3 at = spawn->get_transform()->get_position();
        if (Alive(InputManager))
            StartCoroutine(InputManager->DoCameraSeekYouAreResponsibleForReenablingPan(
                0.4f, Vector3{at.x, at.y + 0.5f, -500.0f}, 1.75f, false));
    }
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.3f);
    if (auto* animation = GetComponent<VexilEngine::Animation>(); Alive(animation))
        animation->Play();
    co_yield Transil::New<VexilEngine::WaitForSeconds>(2.5f);
    MobPlay("QuestComplete", 1.0f, 1.0f);
    // Both branches last 3.3 s, as 0.5 + 2.8 is 3.3: a full set adds a second, higher fanfare
    // without making the effect longer.
    if (fullSet) {
        co_yield Transil::New<VexilEngine::WaitForSeconds>(0.5f);
        MobPlay("QuestComplete", 1.0f, 1.2f);
        co_yield Transil::New<VexilEngine::WaitForSeconds>(2.8f);
    } else {
        co_yield Transil::New<VexilEngine::WaitForSeconds>(3.3f);
    }
    if (Alive(InputManager))
        InputManager->ForceNoInput = false;
    // The sprite is handed over while this object still exists; it is destroyed 0.3 s later.
    if (spawn != nullptr && Alive(MobSprite))
        TheArk->AddNewWanderer(spawn, MobSprite);
    MobLog("returning to " + MobText(returnPoint.ToStringImpl()));
    if (Alive(InputManager)) {
        StartCoroutine(InputManager->DoCameraSeekYouAreResponsibleForReenablingPan(0.3f, returnPoint, 1.75f, false));
        // The camera move leaves re-enabling the pan to its caller, as its name says. This one
        // line serves both moves of the effect.
        InputManager->DisablePan = false;
    }
    // Matches the 0.3 s of the camera's way back. That coroutine was started on this object, so
    // destroying it sooner would cut the move short.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.3f);
    Object::Destroy(get_gameObject());
}

void NewRecruitEffect::DoThud()
{
    if (Shaker* shaker = Shaker::Get(); Alive(shaker))
        shaker->RequestObjectShake(get_gameObject(), Vector3{0.0f, -0.15f, 0.0f}, 0.5f, JuicePriority::Important, true);
}

// Sets the local height afresh each frame from smooth noise scaled by mag, so a y set elsewhere is
// lost while x and z are kept. With ignoreTimeScale the boat goes on bobbing while the game is
// paused.
void BoatMovement::Update()
{
    const float t = ignoreTimeScale ? Time::get_realtimeSinceStartup() : Time::get_timeSinceLevelLoad();
    VexilEngine::Transform* self = get_transform();
    Vector3 local = self->get_localPosition();
    local.y = mag * VexilEngine::Mathf::PerlinNoise(0.0f, t + 1000.0f);
    self->set_localPosition(local);
    // Stepped by hand with unscaled time, so it keeps moving at time scale zero whatever
    // ignoreTimeScale says.
    if (Alive(CheekyWakey))
        CheekyWakey->Simulate(Time::get_unscaledDeltaTime(), true, false);
}

}  // namespace Game
