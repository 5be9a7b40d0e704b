/*
 * Walks one character through a graph of points and hands the end of each walk to the actioner.
 * MoveToNode fills NodeRoute, Update consumes it from the front frame by frame, and
 * DoTargetArrival runs once the list is empty; a blink skips the list and sets the points itself.
 * currentNavPoint is the last point reached and currentTarget the one walked to, so the two differ
 * while a leg is under way. Update does nothing while inBed is set, so LandJump or a blink has to
 * clear it before a route is walked.
 */
#include "Game/Hub/Boat/TrialCharacter.h"

#include "Game/Framework/Curves.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/BoatShopkeeper.h"
#include "Game/Hub/Boat/NavPoint.h"
#include "Game/Hub/Boat/TrialActioner.h"
#include "Game/Hub/HubPrefabs.h"
#include "Game/Profile/Screens/DungeonSelect.h"
#include "Game/Profile/Screens/SecretCollect.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <string>

using Transil::String;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(TrialCharacter, "", "TrialCharacter", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(InitToSleeping);
    TRANSIL_METHOD(DoZees);
    TRANSIL_METHOD(WakeUp);
    TRANSIL_METHOD(JumpOutOfBed);
    TRANSIL_METHOD(JumpComplete);
    TRANSIL_METHOD(LandJump);
    TRANSIL_METHOD(MoveToNode);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(DoTargetArrival);
    TRANSIL_METHOD(SetAnimation);
    TRANSIL_METHOD(DoBlinkToNode);
    TRANSIL_METHOD(DoMiniJump);
    TRANSIL_METHOD(DoJump);
    TRANSIL_METHOD(Flip);
}

TRANSIL_DEFINE_CLASS(Zee, "", "Zee", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

TrialCharacter* TrialCharacter::instance = nullptr;

TrialCharacter* TrialCharacter::Get()
{
    // The cached pointer goes through the engine's own object check, so a character destroyed with
    // its scene is looked up again. The result is null when the scene holds none.
    if (!Object::op_Implicit(instance))
        instance = Object::FindObjectOfType<TrialCharacter>();
    return instance;
}

namespace {

// Where the crew member heads for the point: the keeper's moving point when the point has one.
NavPoint* CrewSeekPoint(NavPoint* point) { return Alive(point->AlternateSeeker) ? point->AlternateSeeker : point; }

// One axis's step towards the goal, never past it.
float CrewStep(float from, float to, float step, bool up)
{
    // The size is capped by the distance left: from 1.0 to 1.3 with a step of 0.5 gives 0.3, and
    // from 1.3 to 1.0 gives max(-0.5, -0.3) = -0.3. Ending on the goal itself is what lets Update
    // use so tight an arrival test.
    const float remaining = to - from;
    return up ? std::min(step, remaining) : std::max(-step, remaining);
}

void CrewPlay(const char* clip, float volume, float pitch)
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayWithPitch(String::New(clip), volume, pitch);
}

}  // namespace

void TrialCharacter::Ctor() { inBed = true; }

void TrialCharacter::Awake()
{
    // A list set beforehand is kept. MoveToNode reads the count without a null test and relies on
    // this.
    if (NodeRoute == nullptr)
        NodeRoute = Transil::New<Transil::List<NavPoint*>>();
    actioner = Object::FindObjectOfType<TrialActioner>();
}

const char* TrialCharacter::ClipFor(AnimationToPoint animation)
{
    switch (animation) {
    case AnimationToPoint::Walk:
        return "BigCharRun";
    case AnimationToPoint::Climb:
        return "BigCharClimb";
    case AnimationToPoint::Idle:
        return "BigCharStandby";
    case AnimationToPoint::Jump:
        return "BigCharJump";
    }
    Transil::ThrowArgumentOutOfRange("anim");
}

void TrialCharacter::SetAnimation(AnimationToPoint animation, bool facingLeft)
{
    // Looked up first, so a value without a clip throws before the rotation is touched.
    const char* clip = ClipFor(animation);
    get_transform()->set_rotation(facingLeft ? VexilEngine::Quaternion::Euler(0.0f, 180.0f, 0.0f)
                                             : VexilEngine::Quaternion::get_identity());
    if (Alive(charAnimation))
        charAnimation->PlayByName(String::New(clip));
}

void TrialCharacter::MoveToNode(NavPoint* target)
{
    // The blink replaces the whole walk: no tap sound, no sparks and no route, and DoBlinkToNode
    // releases the keeper itself.
    ThePlayer* player = ThePlayer::Get();
    if (Alive(player) && player->HasBoughtArtifact(String::New(kBlinkDust))) {
        StartCoroutine(DoBlinkToNode(target));
        return;
    }
    CrewPlay("GoodTap", 0.7f, 1.0f);
    const Vector3 focus = CrewSeekPoint(target)->get_transform()->get_position();
    if (PrefabManager* prefabs = PrefabManager::Get(); Alive(prefabs) && Alive(prefabs->GoodTapParticles))
        Object::Instantiate(prefabs->GoodTapParticles, Vector3{focus.x, focus.y + 0.1f, -15.0f},
                            VexilEngine::Quaternion::get_identity());
    // Update removes each point it reaches, so entries here mean a walk is still in progress. On a
    // leg from A to B, a tap whose path from A runs through B keeps A as the start; one whose path
    // misses B is routed from B.
    if (NodeRoute->get_Count() > 0) {
        // Heading for a point the new route leaves out: count it as reached.
        if (!Pathfinder::FindPath(currentNavPoint, target)->Contains(currentTarget))
            currentNavPoint = currentTarget;
    }
    // Asked for again because the start may just have moved. The old list is replaced whole, so
    // points left over from the earlier walk go with it.
    NodeRoute = Pathfinder::FindPath(currentNavPoint, target);
    if (NodeRoute->get_Count() > 0) {
        std::string route = "Route: " + (Alive(currentNavPoint) ? currentNavPoint->get_name()->ToUtf8() : "?");
        for (NavPoint* point : *NodeRoute)
            route += " > " + (Alive(point) ? point->get_name()->ToUtf8() : std::string("?"));
        VexilEngine::Debug::Log(String::New(route));
        // The character is leaving, so the keeper paused on arrival is released. Clearing the
        // reference below keeps a second tap during the walk from resuming it again.
        if (Alive(suspendedMob))
            suspendedMob->Resume();
        suspendedMob = nullptr;
        return;
    }
    // With an empty route the character stays put: the keeper remains paused and no arrival is
    // run, only the action.
    if (Alive(actioner))
        actioner->Action(currentNavPoint);
}

void TrialCharacter::Update()
{
    // MoveToNode does not look at inBed, so a route set during the sleep waits here and is walked
    // once the flag clears.
    if (inBed || NodeRoute == nullptr || NodeRoute->get_Count() == 0)
        return;
    NavPoint* next = NodeRoute->get_Item(0);
    // Runs once a leg, when the head of the list changes. A new tap that keeps the same next point
    // therefore leaves the clip and the facing as they are.
    if (next != currentTarget) {
        // Set before the animation is looked up, so a link that throws is logged once for the leg
        // and not on each frame.
        currentTarget = next;
        const bool left =
            currentNavPoint->get_transform()->get_position().x > currentTarget->get_transform()->get_position().x;
        try {
            SetAnimation(currentNavPoint->GetAnimationTo(currentTarget), left);
        } catch (const Transil::ScriptException& e) {
            // An unlinked leg is still walked, with the animation that was playing.
            VexilEngine::Debug::LogError(String::New(Transil::DescribeException(e.Get())));
        }
    }
    VexilEngine::Transform* self = get_transform();
    const Vector3 at = self->get_position();
    // Read afresh each frame, since the point may be moving while it is walked to.
    const Vector3 seek = CrewSeekPoint(currentTarget)->get_transform()->get_position();
    const float step = moveSpeed * VexilEngine::Time::get_deltaTime();
    // Only yMod.y enters the step, while the goal below adds the whole vector. For a still point
    // yMod.x has to be 0, or the arrival test does not pass.
    const float goalY = seek.y + yMod.y;
    const float dx = CrewStep(at.x, seek.x, step, seek.x > at.x);
    const float dy = CrewStep(at.y, goalY, step, at.y < goalY);
    self->set_position(Vector3{at.x + dx, at.y + dy, at.z});
    const Vector3 now = self->get_position();
    const Vector3 goal = CrewSeekPoint(currentTarget)->get_transform()->get_position() + yMod;
    // Depth is left out because the walk keeps the character's own z, which may differ from the
    // point's.
    if (std::hypot(now.x - goal.x, now.y - goal.y) < 0.00001f) {
        currentNavPoint = currentTarget;
        NodeRoute->Remove(currentTarget);
        // The list is already empty when the arrival runs, so the next Update returns at its top
        // and the arrival happens once a walk.
        if (NodeRoute->get_Count() == 0)
            DoTargetArrival();
    }
}

void TrialCharacter::DoTargetArrival()
{
    if (Alive(currentTarget) && Alive(currentTarget->AlternateSeeker)) {
        // Kept as the record of whom to release on leaving. A seeker without this component gives
        // null, and then nobody is paused.
        suspendedMob = currentTarget->AlternateSeeker->GetComponent<BoatShopkeeper>();
        if (Alive(suspendedMob))
            suspendedMob->Suspend();
    }
    SetAnimation(AnimationToPoint::Idle, false);
    if (Alive(actioner))
        actioner->Action(currentTarget);
}

Transil::Enumerator TrialCharacter::DoBlinkToNode(NavPoint* target)
{
    co_yield nullptr;
    // A blink to the point already stood on has no effects and no move; it only repeats the
    // arrival, so the station opens again.
    if (target == currentNavPoint) {
        DoTargetArrival();
        co_return;
    }
    if (Alive(suspendedMob))
        suspendedMob->Resume();
    suspendedMob = nullptr;
    // Taken once, before the waits, so the second puff and the landing share one spot even if the
    // point moves meanwhile.
    const Vector3 destination = CrewSeekPoint(target)->get_transform()->get_position();
    PrefabManager* prefabs = PrefabManager::Get();
    const bool effects = Alive(prefabs) && Alive(prefabs->BlinkEffect);
    if (effects)
        Object::Instantiate(prefabs->BlinkEffect,
                            ExtensionMethods::FurtherForwardBy(get_transform()->get_position(), 1.0f),
                            VexilEngine::Quaternion::get_identity());
    // One draw sets both sounds: 0.9 for leaving is followed by 1.1 for arriving.
    const float pitch = VexilEngine::Random::Range(0.8f, 1.0f);
    CrewPlay("poof_organic_05", 1.0f, pitch);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.1f);
    // Tested again because the prefab may have gone during the wait; effects comes first, so a
    // null prefabs is not followed.
    if (effects && Alive(prefabs->BlinkEffect))
        Object::Instantiate(prefabs->BlinkEffect, ExtensionMethods::FurtherForwardBy(destination, 4.0f),
                            VexilEngine::Quaternion::get_identity());
    CrewPlay("poof_organic_03", 1.0f, pitch + 0.2f);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.1f);
    // The jump out of bed tweens this same object, and a tween still running would carry it away
    // from the destination.
    Packages::HashTween::Stop(get_gameObject());
    co_yield nullptr;
    // A blink can leave the bed without a jump, so the flag is cleared here as well; this also
    // ends the loop of sleep letters.
    inBed = false;
    // Both points move together, so the arrival acts on the target and the next tap starts from
    // it.
    currentTarget = target;
    currentNavPoint = target;
    get_transform()->set_position(destination);
    get_transform()->set_rotation(VexilEngine::Quaternion::get_identity());
    // Has to follow set_position, which brings the destination's own depth along.
    ExtensionMethods::SetLocalZ(get_transform(), -0.6f);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.1f);
    DoTargetArrival();
}

void TrialCharacter::Flip()
{
    if (Alive(charSprite))
        charSprite->set_FlipX(!charSprite->get_FlipX());
}

Transil::Enumerator TrialCharacter::DoJump()
{
    if (!Alive(charSprite))
        co_return;
    VexilEngine::Transform* sprite = charSprite->get_transform();
    const Vector3 start = sprite->get_localPosition();
    const float top = start.y + 0.24f;
    const float ownZ = get_transform()->get_localPosition().z;
    for (float elapsed = 0.0f; elapsed < 0.2f;) {
        elapsed += VexilEngine::Time::get_deltaTime();
        // Each half of the hop is stretched to a full curve: 0.05 s gives p = 0.25, midway through
        // the rise, and 0.15 s gives 0.75, midway through the fall. The caps hold the last frame,
        // where p may pass 1, at the starting height.
        const float p = elapsed / 0.2f;
        const float y = p < 0.5f ? Curves::easeOutCirc(start.y, top, std::min(1.0f, 2.0f * p))
                                 : Curves::easeInCirc(top, start.y, std::min(1.0f, 2.0f * (p - 0.5f)));
        sprite->set_localPosition(Vector3{start.x, y, ownZ});
        sprite->set_localScale(Vector3{2.0f, 2.0f, 1.0f});
        co_yield nullptr;
    }
    sprite->set_localPosition(Vector3{start.x, start.y, ownZ});
}

void TrialCharacter::InitToSleeping()
{
    if (!inBed)
        return;
    StartCoroutine(DoZees());
    CrewPlay("BigCharSleep", 1.0f, 1.0f);
    if (Alive(charSprite)) {
        // LandJump undoes both the mirroring and the turn, so a change to the lying pose needs its
        // counterpart there.
        charSprite->set_FlipX(true);
        charSprite->get_transform()->set_rotation(VexilEngine::Quaternion::Euler(0.0f, 0.0f, 270.0f));
    }
}

Transil::Enumerator TrialCharacter::DoZees()
{
    // The flag is tested once a second, so the loop may outlast the sleep by up to that long, but
    // no letter appears after it.
    while (inBed) {
        HubPrefabs* prefabs = HubPrefabs::Get();
        if (Alive(prefabs) && Alive(prefabs->Zeefab)) {
            const Vector3 at = get_transform()->get_position() + Vector3{VexilEngine::Random::Range(-0.2f, 0.2f),
                                                                         VexilEngine::Random::Range(0.1f, 0.2f), 0.0f};
            auto* letter = static_cast<VexilEngine::GameObject*>(
                Object::Instantiate(prefabs->Zeefab, at, VexilEngine::Quaternion::get_identity()));
            // Set straight after the letter is created, so that Zee's Start reads its local
            // position under this parent and sways about it.
            if (Alive(ArkParent))
                letter->get_transform()->set_parent(ArkParent->get_transform());
        }
        co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    }
}

void TrialCharacter::WakeUp()
{
    JumpOutOfBed(Transil::NewDelegate<Transil::Action<>, &TrialCharacter::LandJump>(this));
}

int32_t TrialCharacter::ShownDungeonIndex()
{
    // An open dungeon select wins over the docked dungeon. Without select or player the answer is
    // 0, which JumpOutOfBed counts among the early dungeons.
    if (auto* select = Object::FindObjectOfType<DungeonSelectGui>();
        Alive(select) && Alive(select->theDungeon) && select->theDungeon->Template != nullptr)
        return select->theDungeon->Template->DungeonIndex;
    ThePlayer* player = ThePlayer::Get();
    return Alive(player) ? player->data->CurrentlyDockedAt : 0;
}

void TrialCharacter::JumpOutOfBed(Transil::Action<>* landing)
{
    const int32_t shown = ShownDungeonIndex();
    ThePlayer* player = ThePlayer::Get();
    const bool robber = Alive(player) && player->HasCapturedMob(String::New("Robber"));
    // None of the methods here clears Jumping, so a repeated ask is judged by the other two
    // values. At dungeon 2 it returns; at dungeon 5 it jumps again without the Robber and returns
    // with him.
    if (Jumping && (shown < 3 || robber))
        return;
    VexilEngine::Debug::Log(String::New("Being asked to jump again..."));
    Jumping = true;
    SetAnimation(AnimationToPoint::Jump, false);
    VexilEngine::Camera* camera = VexilEngine::Camera::get_main();
    VexilEngine::Renderer* renderer = Alive(charSprite) ? charSprite->GetComponent<VexilEngine::Renderer>() : nullptr;
    // Only the sound depends on this: it stays out when the sprite is not visible, the camera is
    // at height 10 or above, or time stands still. The jump goes on regardless.
    if (Alive(renderer) && renderer->get_isVisible() && Alive(camera) &&
        camera->get_transform()->get_position().y < 10.0f && VexilEngine::Time::get_timeScale() != 0.0f)
        CrewPlay("Jump", 1.0f, 1.0f);
    if (!Alive(tracker))
        tracker = Object::FindObjectOfType<JumpTracker>();
    if (Alive(tracker))
        tracker->NotifyJump();
    SetAnimation(AnimationToPoint::Jump, false);
    using Packages::HashTween;
    // The turn lasts 0.5 s, as long as the two moves below together, so it ends with the landing.
    HashTween::RotateBy(get_gameObject(),
                        HashTween::HashOf(String::New("z"), Transil::BoxValue(1.0f), String::New("time"),
                                          Transil::BoxValue(0.5f), String::New("name"), String::New("Rotate"),
                                          String::New("EaseType"), Transil::BoxValue(Packages::EaseType::easeOutSine)));
    if (Ark* boat = Ark::Get(); Alive(boat) && Alive(boat->LandNavPoint)) {
        // Set before the landing, so a tap during the jump is already routed from the landing
        // point.
        currentNavPoint = boat->LandNavPoint;
        currentTarget = boat->LandNavPoint;
        // The point's local position is used as the character's own local one, so both need the
        // same parent space. Without a boat the earlier target stays in force.
        FinalJumpTarget = boat->LandNavPoint->get_transform()->get_localPosition();
    }
    const Vector3 up = get_transform()->get_localPosition() + Vector3{-0.325f, 0.36f, 0.0f};
    HashTween::MoveTo(get_gameObject(),
                      HashTween::HashOf(String::New("position"), Transil::BoxValue(up), String::New("isLocal"),
                                        Transil::BoxValue(true), String::New("time"), Transil::BoxValue(0.25f),
                                        String::New("EaseType"), Transil::BoxValue(Packages::EaseType::easeOutSine)));
    // The delay of 0.25 s waits out the first move. This one stops 0.26 above the target, and
    // LandJump sets the exact spot. JumpComplete is named by a string, so renaming the method
    // means changing it here; landing travels along as its parameter.
    HashTween::MoveTo(
        get_gameObject(),
        HashTween::HashOf(String::New("position"), Transil::BoxValue(FinalJumpTarget + Vector3{0.0f, 0.26f, 0.0f}),
                          String::New("time"), Transil::BoxValue(0.25f), String::New("delay"), Transil::BoxValue(0.25f),
                          String::New("oncomplete"), String::New("JumpComplete"), String::New("isLocal"),
                          Transil::BoxValue(true), String::New("oncompletetarget"), get_gameObject(),
                          String::New("oncompleteparams"), landing, String::New("EaseType"),
                          Transil::BoxValue(Packages::EaseType::easeInSine)));
}

void TrialCharacter::JumpComplete(Transil::Object* landing)
{
    VexilEngine::Debug::Log(String::New("Jump Complete!"));
    // The callback comes back as a plain object; when the cast gives null, nothing is run.
    if (auto* action = Transil::Cast<Transil::Action<>>(landing))
        action->Invoke();
}

void TrialCharacter::LandJump()
{
    // Out of bed he stands again: the sprite leaves the side it lay on (no clip of his turns it back).
    if (Alive(charSprite)) {
        charSprite->set_FlipX(false);
        charSprite->get_transform()->set_localRotation(VexilEngine::Quaternion::get_identity());
    }
    SetAnimation(AnimationToPoint::Idle, false);
    get_transform()->set_localPosition(FinalJumpTarget);
    // Has to follow SetAnimation, which sets the rotation to identity.
    get_transform()->set_rotation(VexilEngine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    // From here on Update walks routes and DoZees stops at its next test.
    inBed = false;
}

void Zee::Start()
{
    // Gives each letter its own stretch of noise, so letters that overlap do not sway in step.
    perlinSeed = VexilEngine::Random::Range(0.0f, 50.0f);
    StartPosition = get_transform()->get_localPosition();
    if (!Alive(zeeText))
        zeeText = GetComponent<SdfText::SdfTextMesh>();
    currentAlpha = 0.0f;
    if (Alive(zeeText))
        zeeText->set_color(VexilEngine::Color{1.0f, 1.0f, 1.0f, 0.0f});
}

void Zee::Update()
{
    const float dt = VexilEngine::Time::get_deltaTime();
    aliveTime += dt;
    const float t = aliveTime;
    // Between 1 and 1.5 s neither branch runs and the last value, close to 1, stays. With a life
    // of 2 the alpha is 0.5 at 0.5 s, 0.25 at 1.75 s and 0 at 2 s. lifeTime has to be above 1,
    // since the fade divides by lifeTime - 1.
    if (t <= 1.0f)
        currentAlpha = std::min(t, 1.0f);
    if (t >= 1.5f)
        currentAlpha = std::max(0.0f, 1.0f - (t - 1.0f) / (lifeTime - 1.0f));
    if (Alive(zeeText))
        zeeText->set_color(VexilEngine::Color{1.0f, 1.0f, 1.0f, currentAlpha});
    if (t > lifeTime)
        Object::Destroy(get_gameObject());
    // The noise runs from about 0 to 1, so the sway is up to 0.2 to one side of the start. x is
    // rebuilt from StartPosition each frame, while y adds to the current height.
    xMod = VexilEngine::Mathf::PerlinNoise(perlinSeed + t, perlinSeed + t);
    const Vector3 local = get_transform()->get_localPosition();
    get_transform()->set_localPosition(Vector3{StartPosition.x + xMod * 0.2f, local.y + dt * 0.15f, local.z});
}

}  // namespace Game
