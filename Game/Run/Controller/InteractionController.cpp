/*
 * Moves the party along the lane by a single number, Progress, which grows while the party runs,
 * shrinks while it is held up and ends the run at zero. Start stops the rooms and slides the party
 * in, and Update does nothing until FinishStartJuice lets it go. A touched collidable switches the
 * state to Engaged. Matches from the board are then queued, and ProcessQueues hands them one at a
 * time to the ForwardAnimation coroutine, which lunges, applies the effect and either returns to
 * Engaged or leads to ContinueRunning. CurrentCharacterState, EngagedCollidable and
 * SuspendProgressChanges are shared by these steps, so the order in which they change matters.
 */
#include "Game/Run/Controller/InteractionController.h"

#include "Game/Framework/Curves.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Profile/Quests/QuestObserver.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/Internal/ControllerParts.h"
#include "Game/Run/Controller/RunEventLog.h"
#include "Game/Run/Controller/RunHud.h"
#include "Game/Run/Effects/TwentyEndLevel.h"
#include "Game/Run/Foes/Chest.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Lane/CorridorCollidable.h"
#include "Game/Run/Lane/CorridorFlash.h"
#include "Game/Run/Lane/CorridorShield.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/Locator.h"
#include "Game/Run/RunPrefabs.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include <algorithm>
#include <cmath>
#include <string>

// The numbers repeat those of the C++ enum, here and in the two registrations below; a value added
// or renumbered there has to be changed here as well.
TRANSIL_DEFINE_ENUM(Game::CharacterState, "", "CharacterState", "Game")
{
    b.Value("Running", 0).Value("Engaged", 1).Value("Acting", 2);
}

TRANSIL_DEFINE_ENUM(Game::TutorialState, "", "TutorialState", "Game")
{
    b.Value("None", 0).Value("AllowDeath", 1).Value("FullRestriction", 2);
}

TRANSIL_DEFINE_ENUM(Game::AttackSource, "", "AttackSource", "Game")
{
    b.Value("SwordTile", 0).Value("StaffTile", 1).Value("Fireball", 2).Value("ArrowSpell", 3);
    b.Value("ShellReflect", 4).Value("Doruzarore", 5);
}

namespace Game {

TRANSIL_DEFINE_CLASS(MatchAttack, "", "MatchAttack", "Game", Transil::Object) { TRANSIL_CONSTRUCTOR(Ctor); }

TRANSIL_DEFINE_CLASS(Attack, "", "Attack", "Game", Transil::Object) { TRANSIL_CONSTRUCTOR(Ctor); }

// FinishStartJuice has to stay registered under exactly this name, because DoStartJuice gives it
// to the tween as a string and no compiler check ties the two together.
TRANSIL_DEFINE_CLASS(InteractionController, "", "InteractionController", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(NotifyAction);
    TRANSIL_METHOD(GetSafeEngagedName);
    TRANSIL_METHOD(FinishStartJuice);
    TRANSIL_METHOD(ForwardAnimation);
    TRANSIL_METHOD(ContinueRunning);
    TRANSIL_METHOD(DoFreezeWobble);
    TRANSIL_METHOD(DoPotionDrinks);
    TRANSIL_METHOD(GoPotion);
    TRANSIL_METHOD(Boost);
    TRANSIL_METHOD(BoostToMin);
    TRANSIL_METHOD(NotifyEnemyHasHitPlayer);
}

TRANSIL_DEFINE_CLASS(EngagementWatcher, "", "EngagementWatcher", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnTriggerEnter);
}

InteractionController* InteractionController::instance = nullptr;

namespace {

using Transil::String;
using VexilEngine::Object;
using VexilEngine::Vector3;

// A curve that is not set reads as 0 at every point, so a lunge without its curve leaves the
// sprite at local x 0.
float Evaluate(VexilEngine::AnimationCurve* curve, float t) { return curve != nullptr ? curve->Evaluate(t) : 0.0f; }

// Turns a destroyed controller into a plain null, so callers need only compare the result with
// nullptr.
RoomController* Rooms()
{
    RoomController* rooms = RoomController::Get();
    return Alive(rooms) ? rooms : nullptr;
}

// Without a filter no token counts as held, so each token bonus falls back to its ordinary value.
bool HasToken(const char* name)
{
    Filter* filter = Rules();
    return filter != nullptr && filter->HasToken(Key(name));
}

void PlayOn(SpriteToolkit::sk2dSpriteAnimator* animator, const char* clip)
{
    if (Alive(animator))
        animator->PlayByName(Key(clip));
}

// The character sprite's transform, or null in a scene without a party.
VexilEngine::Transform* SpriteTransform(SpriteToolkit::sk2dSpriteAnimator* animator)
{
    // Callers keep the null and pass it on; SetLocalX ignores it, so the attack logic still runs
    // without a sprite to move.
    if (!Alive(animator))
        return nullptr;
    SpriteToolkit::sk2dBaseSprite* sprite = animator->get_Sprite();
    return Alive(sprite) ? sprite->get_transform() : animator->get_transform();
}

void SetLocalX(VexilEngine::Transform* transform, float x)
{
    if (transform == nullptr)
        return;
    Vector3 local = transform->get_localPosition();
    local.x = x;
    transform->set_localPosition(local);
}

// Frame time that ignores the time scale (the lunge is not slowed by friction); nothing while the game stands.
float UnscaledFrameTime()
{
    // A frame of 0.008 at time scale 0.5 gives 0.016. The test for a positive scale also prevents
    // a division by zero; at scale 0 the lunge makes no headway and simply waits.
    const float scale = VexilEngine::Time::get_timeScale();
    return scale > 0.0f ? VexilEngine::Time::get_deltaTime() / scale : 0.0f;
}

}  // namespace

void MatchAttack::Ctor(TileType type, int32_t tiles, int32_t multiplierSteps)
{
    tileType = type;
    length = tiles;
    multipliers = multiplierSteps;
}

// Sets only the source. Whoever builds the blow fills in the rest before handing it over, as
// ForwardAnimation does with length and TileMultiplier.
void Attack::Ctor(AttackSource source) { AttackType = source; }

InteractionController* InteractionController::Get()
{
    // The search is repeated whenever the cached controller is no longer alive, so a new scene's
    // controller replaces an old one. The result can still be null, and callers have to test it.
    if (!Alive(instance))
        instance = Object::FindObjectOfType<InteractionController>();
    return instance;
}

void InteractionController::Ctor()
{
    ProgressMultiplier = 0.018f;
    DecrementMultiplier = 0.012f;
    // Set here as well as in Start, so that an Update before the start has finished returns early.
    doingStartJuice = true;
    // QueuedCount and ProcessQueues use the queue without a null check and depend on its being
    // created here. heardActions, in contrast, is created by the first match.
    queuedActions = Transil::New<MatchAttackQueue>();
    ActiveTraps = TrapFlyerList::New();
}

int32_t InteractionController::QueuedCount() { return queuedActions->get_Count(); }

// ---- the start ----

void InteractionController::Start()
{
    Filter* filter = Rules();
    const int32_t most = filter != nullptr ? filter->MaxShields() : 0;
    currentShield = 0;
    // The prewarm gives 40 percent of the maximum, rounded down: with a maximum of 12, 4.8 becomes
    // 4 shields.
    if (HasToken("ShieldPrewarm"))
        currentShield = int32_t(float(most) * 0.4f);
    if (Alive(TheShield))
        TheShield->SetTo(currentShield, most);
    // Has to be set before DoStartJuice, which works out from Progress where the party slides to.
    Progress = 0.5f;
    doingStartJuice = true;
    RoomController* rooms = Rooms();
    if (rooms != nullptr)
        rooms->StopMoving();
    if (!Locator::Portrait() && Alive(footstepPaticles))
        footstepPaticles->get_transform()->Translate(0.0f, 0.0f, 11.0f);
    ThePlayer* player = ThePlayer::Get();
    // FullRestriction stops Update from ending the run at zero progress, and input is blocked as
    // well until something else releases it.
    if (Alive(player) && player->data != nullptr && !player->HasDoneTutorial(2)) {
        TutorialExceptions = TutorialState::FullRestriction;
        if (MainInputManager* input = MainInputManager::Get(); Alive(input))
            input->ForceNoInput = true;
    }
    // The next segment stays out of reach until the segment quest is done or is one of this run's.
    Repository* repo = Repository::Get();
    Dungeon* dungeon = Dungeon::GetCurrentDungeon();
    // A segment quest that is missing from the repository counts as not done. Being in the
    // dungeon's current list is enough by itself, even if the quest is still incomplete.
    if (rooms != nullptr && Alive(repo) && repo->AllQuests != nullptr) {
        const int32_t segmentQuest = repo->WoodwardUnlockQuestID;
        bool included = false;
        if (Alive(dungeon) && dungeon->CurrentlyIncludedQuests != nullptr)
            for (Quest* quest : *dungeon->CurrentlyIncludedQuests)
                included = included || (quest != nullptr && quest->QuestIndex == segmentQuest);
        Quest* quest = nullptr;
        const bool done = repo->AllQuests->TryGetValue(segmentQuest, quest) && quest != nullptr && quest->IsComplete;
        if (!included && !done)
            rooms->SetNextSegmentAt(9999.0f);
    }
    // Comes last because a scene without a party finishes its start inside this call, resuming the
    // rooms; a StopMoving after it would leave them standing.
    DoStartJuice();
}

void InteractionController::DoStartJuice()
{
    if (!Alive(CharacterParent)) {
        // A scene without a party (the board on its own) starts at once.
        FinishStartJuice();
        return;
    }
    // The party is placed 3.5 units left of its target, waits 1 second and slides in over 0.6, so
    // FinishStartJuice comes about 1.6 seconds later. Update must stay held for that time, since
    // DoProgressMoves would write the party's position every frame and fight the tween.
    const Vector3 target = GetPositionForProgress(Progress);
    CharacterParent->set_position(Vector3{target.x - 3.5f, target.y, target.z});
    Packages::HashTween::MoveTo(
        CharacterParent->get_gameObject(),
        Packages::HashTween::HashOf(Key("position"), Transil::BoxValue(target), Key("delay"), Transil::BoxValue(1.0f),
                                    Key("time"), Transil::BoxValue(0.6f), Key("easetype"), Key("linear"),
                                    Key("oncomplete"), Key("FinishStartJuice"), Key("oncompletetarget"),
                                    get_gameObject()));
}

// Ends the hold on Update and lets the lane move. The potions are a coroutine started afterwards,
// so the run does not wait for them.
void InteractionController::FinishStartJuice()
{
    doingStartJuice = false;
    if (RoomController* rooms = Rooms(); rooms != nullptr)
        rooms->ResumeMoving();
    StartCoroutine(DoPotionDrinks());
}

// ---- each frame ----

void InteractionController::Update()
{
    // Comes before the early return, so the debug value is restored every frame, even while the
    // run is paused.
    if (TheGrid::GridDebug)
        Progress = 0.6f;
    // A paused, dead or starting run also leaves its queue, its timers and TotalTimeRunning
    // untouched.
    if (dead || doingStartJuice || ActionPause)
        return;
    ProcessQueues();
    TotalTimeRunning += VexilEngine::Time::get_deltaTime();
    DoProgressMoves();
    UpdateCharTimers();
    RoomController* rooms = Rooms();
    const float d = rooms != nullptr ? rooms->totalDistanceRan : 0.0f;
    const float c = d < 50.0f ? 0.65f : (d < 100.0f ? 0.85f : 1.0f);
    // The loss rate grows with distance in three bands. At 60 it is 0.85 * 0.6 * 0.011 + 0.012 =
    // 0.01761, at 100 it is 0.023, and at 200 the sum of 0.034 is capped at 0.03. DoProgressMoves
    // has already run by now, so the new rate takes effect at the next move.
    DecrementMultiplier = std::min(0.03f, c * (d / 100.0f * 0.011f) + 0.012f);
    // Only a live monster counts as a hit here; running out of progress in front of a chest or an
    // artifact reports nothing. It is done before EndTheRun, while EngagedCollidable still tells
    // what the party faced.
    if (Progress <= 0.0f && Alive(Transil::As<Mob>(EngagedCollidable)))
        if (InfoTracker* horn = InfoTracker::Get(); Alive(horn))
            horn->NotifyPlayerWasHit(1.0f);
    // EndTheRun sets dead, which makes the next Update return early, so the run is settled once.
    if (Progress <= 0.0f && TutorialExceptions != TutorialState::FullRestriction)
        EndTheRun();
}

void InteractionController::DoProgressMoves()
{
    if (!SuspendProgressChanges) {
        // Ice turns the gain into a loss even while running. ForcePositiveIncrements keeps the
        // gain for an engaged party, but does not override ice.
        float rate = frozen ? -DecrementMultiplier : ProgressMultiplier;
        if (!ForcePositiveIncrements && CurrentCharacterState != CharacterState::Running)
            rate = -DecrementMultiplier;
        // At 0.018 a second the party needs about 22 seconds to run from 0.5 to 0.9. The clamp
        // also trims boosts: 0.85 plus 0.1 ends at 0.9. While changes are suspended the clamp is
        // skipped, and a boost is trimmed only after they resume.
        Progress = std::clamp(Progress + rate * VexilEngine::Time::get_deltaTime(), 0.0f, 0.9f);
    }
    if (!SuspendAllProgressMoves && Alive(CharacterParent)) {
        const Vector3 p = GetPositionForProgress(Progress);
        if (CurrentCharacterState != CharacterState::Running || frozen) {
            // The party holds its place; the lane moves instead, to stand off by the party's offset from its
            // progress position. Shifting it by the whole offset each frame ran the lane away (an engaged monster
            // went with it, past the lane's end, and its room destroyed it mid-fight).
            const Vector3 offset = p - CharacterParent->get_position();
            // Only the difference from the last frame is applied: if the offset was -0.10 and is
            // now -0.12, the lane moves by -0.02.
            const Vector3 step = offset - m_LaneShift;
            m_LaneShift = offset;
            if (RoomController* rooms = Rooms(); rooms != nullptr)
                rooms->NudgeBy(step.x, step.y, step.z);
        } else {
            CharacterParent->set_position(p);
            // The party stands at its progress position again, so the next hold has to measure
            // from zero. The lane is not moved back.
            m_LaneShift = Vector3{};
        }
    }
    // The floor applies even while changes are suspended. It is set before Update tests for zero,
    // so draining progress alone cannot end a protected run.
    if (DoruzaroreProtect)
        Progress = std::max(Progress, 0.1f);
}

// ExCurve turns progress into the fraction of the way from the fail position to the rank-up
// position. Only x depends on progress; y is the fail position's and z is a fixed layer.
Vector3 InteractionController::GetPositionForProgress(float progress)
{
    const Vector3 fail = Locator::LevelFailPosition();
    const Vector3 rankUp = Locator::RankUpPosition();
    return Vector3{Curves::linear(fail.x, rankUp.x, Evaluate(ExCurve, progress)), fail.y,
                   Layers::ActiveRoomObjects - 0.05f};
}

// ---- engagement and matches ----

void EngagementWatcher::OnTriggerEnter(VexilEngine::Collider* other)
{
    if (!Alive(other))
        return;
    auto* collidable = other->get_gameObject()->GetComponent<CorridorCollidable>();
    // Something already engaged or dealt with is ignored, so touching it again cannot stop the
    // lane a second time.
    if (!Alive(collidable) || collidable->IsEngaged || collidable->Handled)
        return;
    if (InteractionController* run = Object::FindObjectOfType<InteractionController>(); Alive(run))
        run->PotentiallyEngage(collidable);
}

// Stops the lane and opens the Engaged state, the only one in which ProcessQueues starts an
// attack. ContinueRunning is the counterpart that clears the collidable and sets the lane going
// again.
void InteractionController::PotentiallyEngage(CorridorCollidable* collidable)
{
    EngagedCollidable = collidable;
    if (Alive(collidable))
        collidable->SetEngaged();
    if (RoomController* rooms = Rooms(); rooms != nullptr)
        rooms->StopMoving();
    PlayOn(characterAnimation, "BigCharStandby");
    Emit(footstepPaticles, false);
    CurrentCharacterState = CharacterState::Engaged;
}

void InteractionController::NotifyAction(TileType type, int32_t length, int32_t multipliers)
{
    if (heardActions == nullptr)
        heardActions = Transil::List<MatchAttack*>::New();
    // The history gets its own object, added before any of the returns below, so it also holds
    // matches that lead to no attack.
    heardActions->Add(Transil::New<MatchAttack>(type, length, multipliers));
    RunEventLog::Event("NotifyAction({0}, {1}, {2})", type, length, multipliers);
    // Done before the freeze check, so a match made under ice still disarms traps.
    DisarmTrapsOfType(type);
    if (frozen) {
        VexilEngine::Debug::Log(String::Format("Freezetime is {0}", FreezeTime));
        // Under ice a match only wears the ice down, giving neither shields nor an attack. The
        // reduction is the length less 2: a match of 3 passes 1, a match of 5 passes 3.
        StartCoroutine(DoFreezeWobble(length - 2));
        return;
    }
    // Stands before the state check because shields are earned while running too.
    if (type == TileType::Shield)
        AddMatchShields(length, multipliers);
    const bool attackable = Alive(Transil::As<Mob>(EngagedCollidable)) ||
                            Alive(Transil::As<Chest>(EngagedCollidable)) ||
                            Alive(Transil::As<CorridorArtifact>(EngagedCollidable));
    // Acting passes this test, so matches made during an attack animation wait in the queue for
    // their turn.
    if (CurrentCharacterState == CharacterState::Running || !attackable)
        return;
    queuedActions->Enqueue(Transil::New<MatchAttack>(type, length, multipliers));
    // Only a draw of exactly 100 adds the second attack. It is always a plain three-tile match
    // with one multiplier step, however long the original was. The staff case below works the same
    // way.
    if (HasToken("SwordDoubles") && type == TileType::Sword && VexilEngine::Random::Range(1, 101) == 100) {
        queuedActions->Enqueue(Transil::New<MatchAttack>(TileType::Sword, 3, 1));
        ShowSmallText("Double!");
    }
    if (HasToken("StaffDoubles") && type == TileType::Staff && VexilEngine::Random::Range(1, 101) == 100) {
        queuedActions->Enqueue(Transil::New<MatchAttack>(TileType::Staff, 3, 1));
        ShowSmallText("Double!");
    }
}

// Takes at most one attack a frame, and only while Engaged. In Acting the queue is left as it is;
// in Running it is emptied, so matches left over from one opponent do not strike the next.
void InteractionController::ProcessQueues()
{
    if (queuedActions->get_Count() == 0)
        return;
    if (CurrentCharacterState == CharacterState::Running) {
        queuedActions->Clear();
        return;
    }
    if (CurrentCharacterState != CharacterState::Engaged)
        return;
    MatchAttack* attack = queuedActions->Dequeue();
    if (!Alive(EngagedCollidable))
        VexilEngine::Debug::LogError(Key("I'm engaged but dont have a collidable"));
    // The pose doubles as the test of fit: it stays null unless the tile suits the target.
    // Monsters take sword and staff, chests take keys, and an artifact decides for itself.
    const char* pose = nullptr;
    if (Alive(Transil::As<Mob>(EngagedCollidable))) {
        if (attack->tileType == TileType::Sword)
            pose = "SwordAttackPose";
        else if (attack->tileType == TileType::Staff)
            pose = "StaffAttackPose";
    } else if (Alive(Transil::As<Chest>(EngagedCollidable))) {
        if (attack->tileType == TileType::Key)
            pose = "KeyOpenPose";
    } else if (auto* artifact = Transil::As<CorridorArtifact>(EngagedCollidable); Alive(artifact)) {
        if (artifact->WillAccept(attack->tileType))
            pose = "KeyOpenPose";
    }
    if (pose == nullptr)
        return;  // an attack that does not fit what stands in front is dropped
    // Set before the coroutine starts, so that the next Update does not take another attack while
    // this one plays.
    CurrentCharacterState = CharacterState::Acting;
    if (Alive(characterAnimation)) {
        // The animator is stopped first, as a running clip would replace the pose with its next
        // frame.
        characterAnimation->Stop();
        if (auto* sprite = Transil::As<SpriteToolkit::sk2dSprite>(characterAnimation->get_Sprite()); Alive(sprite))
            sprite->SetSpriteByName(Key(pose));
    }
    StartCoroutine(ForwardAnimation(attack));
}

// Plays one attack in three phases: the lunge, the blow, then either the advance after a success
// or the return to the spot. The effect falls after the lunge, so the target may have gone by then
// and is checked again.
Transil::Enumerator InteractionController::ForwardAnimation(MatchAttack* attack)
{
    const float poseTime = HasToken("SwordSpeed") ? 0.3f : 0.6f;
    constexpr float kLungeTime = 0.06f;
    constexpr float kReturnTime = 0.2f;
    // What stands in front decides the effect, at the lunge's start.
    const bool atMob = Alive(Transil::As<Mob>(EngagedCollidable));
    const bool atChest = !atMob && Alive(Transil::As<Chest>(EngagedCollidable));
    VexilEngine::Transform* sprite = SpriteTransform(characterAnimation);

    for (float t = 0.0f; t < kLungeTime;) {
        SetLocalX(sprite, Evaluate(AttackCurve, t / kLungeTime));
        // Under ice the time stands still, so the sprite hangs at its point in the lunge until the
        // party thaws.
        if (!frozen)
            t += UnscaledFrameTime();
        co_yield nullptr;
    }
    // The loop seldom lands exactly on the end. With frames of 0.016 the last point drawn is 0.048
    // / 0.06 = 0.8 of the curve, so the end point is set explicitly.
    SetLocalX(sprite, Evaluate(AttackCurve, 1.0f));

    bool dealtWith = false;
    if (atMob) {
        auto* mob = Transil::As<Mob>(EngagedCollidable);
        if (Alive(mob)) {
            // Anything but a sword may be taken for a staff here, as ProcessQueues lets only those
            // two tiles through to a monster.
            auto* blow = Transil::New<Attack>(attack->tileType == TileType::Sword ? AttackSource::SwordTile
                                                                                  : AttackSource::StaffTile);
            blow->length = attack->length;
            blow->TileMultiplier = attack->multipliers;
            dealtWith = mob->Hit(blow);
        }
    } else if (atChest) {
        if (auto* chest = Transil::As<Chest>(EngagedCollidable); Alive(chest))
            dealtWith = chest->Unlock(attack->length + attack->multipliers - 3);
    } else if (auto* artifact = Transil::As<CorridorArtifact>(EngagedCollidable); Alive(artifact)) {
        dealtWith = artifact->NotifyTiles(attack);
    }

    if (dealtWith) {
        Log("Thats been deal with, doing boosts...");
        // Held until the party runs on, so that progress neither drains nor grows during the pose
        // and the advance.
        SuspendProgressChanges = true;
        CorridorFlash();
        Filter* filter = Rules();
        const float step = filter != nullptr ? filter->ComponentProgress() : 0.075f;
        const Vector3 ideal = GetPositionForProgress(Progress + step);
        const float spriteX = sprite != nullptr ? sprite->get_position().x : ideal.x;
        // Chooses how sprite and party come together again. If the new progress position lies at
        // or beyond the lunged sprite, the party is brought up to the sprite; otherwise the sprite
        // slides back first. Without a sprite the two values are equal and this branch is taken.
        if (ideal.x >= spriteX) {
            Progress += step;
            // The sprite's lead moves into the party's place.
            const float ahead = sprite != nullptr ? sprite->get_localPosition().x : 0.0f;
            // Clearing the sprite's local x and moving the parent by the same amount keeps the
            // figure where it is on screen: a lead of 0.4 becomes 0 on the sprite and 0.4 on the
            // parent.
            SetLocalX(sprite, 0.0f);
            if (Alive(CharacterParent))
                CharacterParent->Translate(ahead, 0.0f, 0.0f);
            co_yield Transil::New<VexilEngine::WaitForSeconds>(poseTime);
            PlayOn(characterAnimation, "BigCharStandby");
            if (frozen && Alive(characterAnimation))
                characterAnimation->Stop();
            // For a chest progress stays suspended on purpose here; NotifyChestAndLootComplete
            // starts ContinueRunning, which lifts it.
            if (atChest) {
                Log("Engaged with a chest, so I'll just chill until it calls back");
            } else {
                Log("Engaged with a mob, requesting a continue");
                StartCoroutine(ContinueRunning(0.7f));
                SuspendProgressChanges = false;
            }
        } else {
            co_yield Transil::New<VexilEngine::WaitForSeconds>(poseTime);
            // The distance serves as the duration too, so the sprite slides back at one unit a
            // second: 0.5 units take 0.5 seconds, and the wait below lasts 0.601 to let the tween
            // finish.
            const float distance = sprite != nullptr ? sprite->get_position().x - ideal.x : 0.0f;
            if (sprite != nullptr) {
                Vector3 local = sprite->get_localPosition();
                local.x -= distance;
                Packages::HashTween::MoveTo(
                    sprite->get_gameObject(),
                    Packages::HashTween::HashOf(Key("position"), Transil::BoxValue(local), Key("islocal"),
                                                Transil::BoxValue(true), Key("time"),
                                                Transil::BoxValue(std::fabs(distance))));
            }
            co_yield Transil::New<VexilEngine::WaitForSeconds>(std::fabs(distance) + 0.101f);
            PlayOn(characterAnimation, "BigCharStandby");
            if (frozen && Alive(characterAnimation))
                characterAnimation->Stop();
            // The step is added only after the slide, when the sprite has reached the position
            // that belongs to it.
            Progress += step;
            const float ahead = sprite != nullptr ? sprite->get_localPosition().x : 0.0f;
            SetLocalX(sprite, 0.0f);
            if (Alive(CharacterParent))
                CharacterParent->Translate(ahead, 0.0f, 0.0f);
            if (!atChest) {
                StartCoroutine(ContinueRunning(0.7f));
                SuspendProgressChanges = false;
            }
        }
        co_return;
    }

    if (CurrentCharacterState == CharacterState::Running)
        co_return;
    // The blow did not finish the target: hold the pose, then ease back along ReturnCurve. This
    // part uses scaled time, unlike the lunge.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(poseTime);
    for (float r = 0.0f; r < kReturnTime;) {
        SetLocalX(sprite, Evaluate(ReturnCurve, r / kReturnTime));
        r += VexilEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    PlayOn(characterAnimation, "BigCharStandby");
    // Back in Engaged, the next queued attack can start. If the target was finished meanwhile, the
    // state stays as it is, because setting Engaged would hold up a party that is due to run on.
    if (Alive(EngagedCollidable) && !EngagedCollidable->Handled)
        CurrentCharacterState = CharacterState::Engaged;
    else
        Log("Everybody was finished when i'd finished animating. im just going to leave it                    alone");
}

// The state changes only after the delay, so the party still counts as held until then and matches
// made meanwhile start no run of their own.
Transil::Enumerator InteractionController::ContinueRunning(float delay)
{
    Log("contiuing ot run");
    co_yield Transil::New<VexilEngine::WaitForSeconds>(delay);
    SuspendProgressChanges = false;
    // State and collidable are reset even under ice; only the footsteps, the lane and the run clip
    // are left for the thaw.
    CurrentCharacterState = CharacterState::Running;
    EngagedCollidable = nullptr;
    if (frozen)
        co_return;  // thawing resumes the run
    Emit(footstepPaticles, true);
    if (RoomController* rooms = Rooms(); rooms != nullptr)
        rooms->ResumeMoving();
    PlayOn(characterAnimation, "BigCharRun");
}

// ---- boosts and completions ----

void InteractionController::Boost(float amount)
{
    // DoProgressMoves follows at once, so the limits and the new position do not wait for the next
    // Update. It also applies one frame's gain or loss of its own.
    Progress += amount;
    DoProgressMoves();
}

void InteractionController::FlashAndBoost(float amount)
{
    CorridorFlash();
    Progress += amount;
    DoProgressMoves();
}

void InteractionController::BoostToMin(float amount)
{
    // With a positive amount the minimum matters only if Progress is below zero: from -0.05 a
    // boost of 0.2 gives 0.2 rather than 0.15, while from 0.1 it gives 0.3.
    Progress = std::max(Progress + amount, amount);
    DoProgressMoves();
}

void InteractionController::NotifyComponentComplete(CorridorCollidable* collidable)
{
    Log("got component complete");
    CorridorFlash();
    Progress += HasToken("SwordMomentum") ? 0.105f : 0.1f;
    DoProgressMoves();
    // The bonus above is paid for any component, but only the one in front of the party may set it
    // running; the null test keeps a null argument from matching an empty EngagedCollidable.
    if (collidable != nullptr && collidable == EngagedCollidable)
        StartCoroutine(ContinueRunning(1.3f));
}

// Adds no progress, since NotifyChestComplete pays the chest's share; this call only sends the
// party on once the loot is done too.
void InteractionController::NotifyChestAndLootComplete(CorridorCollidable* collidable)
{
    Log("got chest and loot");
    if (collidable != nullptr && collidable == EngagedCollidable)
        StartCoroutine(ContinueRunning(0.8f));
}

void InteractionController::NotifyChestComplete()
{
    Log("got chest complete");
    // Stays set through the loot phase, so the party loses no progress while it waits. The added
    // 0.1 therefore passes DoProgressMoves without being clamped for now.
    SuspendProgressChanges = true;
    CorridorFlash();
    Progress += 0.1f;
    DoProgressMoves();
}

Transil::String* InteractionController::GetSafeEngagedName()
{
    // A collidable that has been destroyed counts as nothing engaged, so the casts below work on a
    // live object.
    if (!Alive(EngagedCollidable))
        return Key("None");
    if (Alive(Transil::As<Chest>(EngagedCollidable)))
        return Key("Chest");
    if (auto* mob = Transil::As<Mob>(EngagedCollidable); Alive(mob)) {
        String* name = mob->m_Template != nullptr ? mob->m_Template->MobName : Key("");
        Log("Used an item when engaged with " + String::ToUtf8(name));
        return name;
    }
    if (Alive(Transil::As<CorridorArtifact>(EngagedCollidable)))
        return Key("Artifact");
    return Key("");
}

// ---- flashes and small texts ----

void InteractionController::FlashCorridor(VexilEngine::Color color, float targetAlpha, float timeIn, float timeOut,
                                          float hold)
{
    RunPrefabs* prefabs = RunPrefabs::Get();
    if (!Alive(prefabs) || !Alive(prefabs->CorridorFlashPrefab))
        return;
    const Vector3 middle = Locator::MiddleOfCorridor();
    auto* flash = Transil::Cast<Game::CorridorFlash>(
        Object::Instantiate(prefabs->CorridorFlashPrefab, Vector3{middle.x, middle.y, Layers::SpellEffects},
                            VexilEngine::Quaternion::get_identity()));
    // The timings are filled in before Go, which starts the flash with them.
    flash->targetAlpha = targetAlpha;
    flash->alphaTimeIn = timeIn;
    flash->alphaTimeOut = timeOut;
    flash->timeAlphaHold = hold;
    flash->Go(false, color);
}

// Green at half strength, with 0.01 in, 0.01 held and 0.03 out, 0.05 in all.
void InteractionController::CorridorFlash() { FlashCorridor({0.0f, 1.0f, 0.0f, 1.0f}, 0.5f, 0.01f, 0.03f, 0.01f); }

void InteractionController::ShowSmallText(const char* text)
{
    PrefabManager* prefabs = PrefabManager::Get();
    // Without a party there is no place to show the text, so it is dropped silently.
    if (!Alive(prefabs) || !Alive(prefabs->GenericSmallNotifier) || !Alive(CharacterParent))
        return;
    const Vector3 at = CharacterParent->get_position();
    auto* notice = Transil::Cast<SdfText::SdfTextMesh>(
        Object::Instantiate(prefabs->GenericSmallNotifier, Vector3{at.x, at.y, Layers::CorridorNotifications},
                            VexilEngine::Quaternion::get_identity()));
    notice->set_text(Key(text));
}

// ---- the end ----

void InteractionController::EndTheRun()
{
    RoomController* rooms = Rooms();
    Dungeon* dungeon = Dungeon::GetCurrentDungeon();
    auto* record = Transil::New<DungeonCompleteData>();
    record->TimeRunning = TotalTimeRunning;
    // The record keeps whole units, so 123.9 is stored as 123, while the end screen below gets the
    // exact distance. Without a room controller both are 0.
    record->DistanceTravelled = rooms != nullptr ? int32_t(rooms->totalDistanceRan) : 0;
    record->FinalSegment = rooms != nullptr ? rooms->currentSegment : 0;
    record->FinalQuality = Alive(dungeon) ? dungeon->CurrentQuality : 0;
    record->FinalDifficulty = Alive(dungeon) ? dungeon->CurrentDifficulty : 0;
    // The two losing fields are filled only if something live still stands in front of the party.
    if (Alive(EngagedCollidable)) {
        record->losingCollidable = EngagedCollidable;
        record->timeEngagedWithLosingCollidable = EngagedCollidable->TimeEngaged;
    }
    // The quest bus, the profile's totals, the kept specials, the potions and the save after them; sets dead.
    TwentyEndLevel::SettleRun(this, record);
    // Update stops from here on, which keeps the run from being settled twice.
    dead = true;
    FlashCorridor({1.0f, 1.0f, 1.0f, 1.0f}, 1.0f, 0.05f, 0.03f, 2.01f);
    TwentyEndLevel::ShowEndScreen(rooms != nullptr ? rooms->totalDistanceRan : 0.0f);
    ActionPause = true;
    // Boosts call DoProgressMoves directly, past Update's pause check, so progress is suspended
    // separately to stop its gain and loss there.
    SuspendProgressChanges = true;
}

}  // namespace Game
