/*
 * Walks a keeper along its local x axis in an endless coroutine, DoWander, that alternates a
 * stride with an idle wait, and hops its sprite in another, DoJump. The walking direction and the
 * sprite's flip are shared state that turn together. stopWanderFlag asks the walk to end, but it
 * is polled between waits and during a stride, so a request made in a wait lands when that wait is
 * over. Suspend relies on the flag alone, while Resume and StopAndFaceForward stop coroutines
 * outright.
 */
#include "Game/Hub/Boat/BoatShopkeeper.h"

#include "Game/Framework/Curves.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/ScriptShortcuts.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/VectorMath.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <algorithm>

using Transil::String;
using VexilEngine::Object;
using VexilEngine::Random;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(BoatShopkeeper, "", "BoatShopkeeper", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(Wander);
    TRANSIL_METHOD(DoWander);
    TRANSIL_METHOD(StopWander);
    TRANSIL_METHOD(Suspend);
    TRANSIL_METHOD(Resume);
    TRANSIL_METHOD(StopAndFaceForward);
    TRANSIL_METHOD(ContinueWander);
    TRANSIL_METHOD(DoMiniJump);
    TRANSIL_METHOD(DoJump);
}

void BoatShopkeeper::Ctor()
{
    wanderDirection = -1.0f;
    MinWalkDistance = 0.3f;
    MaxWalkDistance = 0.9f;
    MinIdleTime = 3.0f;
    MaxIdleTime = 5.0f;
}

// A keeper with no animator or clip name still walks, just without animation.
void BoatShopkeeper::PlayClip(String* clip)
{
    if (Object::op_Implicit(anim) && clip != nullptr)
        anim->PlayByName(clip);
}

void BoatShopkeeper::ToggleFacing()
{
    if (Object::op_Implicit(mySprite))
        mySprite->set_FlipX(!mySprite->get_FlipX());
}

void BoatShopkeeper::Start()
{
    // If StopAndFaceForward ran before Start, doingSpecial keeps him standing until
    // ContinueWander.
    if (!doingSpecial)
        Wander();
}

void BoatShopkeeper::Wander()
{
    if (Random::Range(1, 100) % 2 == 0) {
        wanderDirection = 1.0f;
        ToggleFacing();
    }
    wanderRoutine = StartCoroutine(DoWander(0.0f));
}

Transil::Enumerator BoatShopkeeper::DoWander(float initialDelay)
{
    // Drops a request left over from an earlier walk, which would end this one at its first check.
    // It is cleared before the delay, so a Suspend during Resume's 2 s still counts.
    stopWanderFlag = false;
    if (initialDelay != 0.0f)
        co_yield Transil::New<VexilEngine::WaitForSeconds>(initialDelay);
    VexilEngine::Transform* self = get_transform();
    for (;;) {
        if (stopWanderFlag) {
            VexilEngine::Debug::Log(String::Concat(get_gameObject()->get_name(), String::New(" got the stop wander")));
            stopWanderFlag = false;
            co_return;
        }
        const float distance = Random::Range(MinWalkDistance, MaxWalkDistance);
        const float startX = self->get_localPosition().x;
        float targetX = startX + distance * wanderDirection;
        // The turned target may overshoot the other bound, which the clamp below catches. In a
        // stretch of -3.45 to -2.85, from -3.0 heading -1 with a stride of 0.9: -3.9 is out, the
        // turn gives -2.1, and the clamp leaves -2.85.
        if (targetX < minX || targetX > maxX) {
            wanderDirection = -wanderDirection;
            targetX = self->get_localPosition().x + distance * wanderDirection;
            ToggleFacing();
        } else if (Random::Range(0, 100) % 3 == 0) {
            // A turn by choice needs room for the whole stride the other way, so it is never cut
            // short.
            const float potentialX = self->get_localPosition().x - distance * wanderDirection;
            if (minX < potentialX && potentialX < maxX) {
                wanderDirection = -wanderDirection;
                targetX = self->get_localPosition().x + distance * wanderDirection;
                ToggleFacing();
            }
        }
        // A walk ends at the keeper's bounds: a stride longer than the room left (the strides reach 0.9, a keeper's
        // stretch of deck may be 0.6) would take him past them, off the deck's end.
        targetX = std::clamp(targetX, std::min(minX, maxX), std::max(minX, maxX));
        // Taken after the clamp, so a shortened stride keeps the same speed: 0.15 units take 0.3
        // s.
        const float timeToMove = 2.0f * std::abs(targetX - startX);
        PlayClip(MovingAnimName);
        float timeMoving = 0.0f;
        const Vector3 startPos = self->get_localPosition();
        const Vector3 targetPos{targetX, startPos.y, startPos.z};
        bool stopped = false;
        while (timeMoving <= timeToMove) {
            if (stopWanderFlag) {
                stopped = true;
                break;
            }
            // A stride clamped to nothing still enters the loop once, as 0 <= 0; the test avoids
            // dividing zero by zero.
            self->set_localPosition(
                Vector3::Lerp(startPos, targetPos, timeToMove > 0.0f ? timeMoving / timeToMove : 1.0f));
            timeMoving += VexilEngine::Time::get_deltaTime();
            co_yield nullptr;
        }
        // Back to the top, where the flag is cleared and the coroutine ends. The second test
        // catches a request made during the stride's last yield.
        if (stopped || stopWanderFlag)
            continue;
        PlayClip(IdleAnimName);
        co_yield Transil::New<VexilEngine::WaitForSeconds>(Random::Range(MinIdleTime, MaxIdleTime));
    }
}

void BoatShopkeeper::StopWander()
{
    VexilEngine::Debug::Log(String::New("Wander stop requested"));
    stopWanderFlag = true;
}

void BoatShopkeeper::Suspend()
{
    VexilEngine::Debug::Log(String::Concat(String::New("suspending"), get_gameObject()->get_name()));
    stopWanderFlag = true;
    PlayClip(IdleAnimName);
}

void BoatShopkeeper::Resume()
{
    // Also ends an old walk still in its idle wait, which would otherwise go on beside the new
    // one.
    StopAllCoroutines();
    wanderRoutine = StartCoroutine(DoWander(2.0f));
}

void BoatShopkeeper::StopAndFaceForward()
{
    if (Object::op_Implicit(mySprite))
        mySprite->set_FlipX(true);
    if (Object::op_Implicit(anim)) {
        // Starting the clip and stopping it on frame 1 holds a still pose.
        PlayClip(MovingAnimName);
        anim->SetFrame(1);
        anim->Stop();
    }
    doingSpecial = true;
    Packages::HashTween::StopByName(get_gameObject(), String::New("WanderTween"));
    stopWanderFlag = true;
    if (wanderRoutine != nullptr)
        StopCoroutine(wanderRoutine);
}

void BoatShopkeeper::ContinueWander()
{
    doingSpecial = false;
    // Matches the flip set by StopAndFaceForward, so later turns keep direction and facing paired.
    wanderDirection = -1.0f;
    BoatShopkeeper* self = this;
    auto* restart = Transil::NewDelegateFromLambda<Transil::Action<>>(
        [self] { self->wanderRoutine = self->StartCoroutine(self->DoWander(0.0f)); });
    StartCoroutine(Helpers::CallThisMethodInSeconds(restart, Random::Range(0.4f, 2.0f)));
}

void BoatShopkeeper::DoMiniJump() { StartCoroutine(DoJump()); }

Transil::Enumerator BoatShopkeeper::DoJump()
{
    if (!Object::op_Implicit(mySprite))
        co_return;
    VexilEngine::Transform* sprite = mySprite->get_transform();
    const Vector3 start = sprite->get_localPosition();
    const float top = start.y + 0.24f;
    for (float elapsed = 0.0f; elapsed < 0.2f;) {
        elapsed += VexilEngine::Time::get_deltaTime();
        const float p = elapsed / 0.2f;
        // Rises in the first half, drops in the second: 0.05 s is halfway through the rise's
        // curve, 0.15 s halfway through the drop's. The caps keep a long last frame from running
        // past the curve's end.
        const float y = p < 0.5f ? Curves::easeOutCirc(start.y, top, std::min(1.0f, 2.0f * p))
                                 : Curves::easeInCirc(top, start.y, std::min(1.0f, 2.0f * (p - 0.5f)));
        sprite->set_localPosition(Vector3{start.x, y, start.z});
        sprite->set_localScale(Vector3{-2.0f, 2.0f, 1.0f});
        co_yield nullptr;
    }
    sprite->set_localPosition(start);
}

}  // namespace Game
