#pragma once
// The order of one frame's script passes, written once: the frame-start delayed calls; per fixed step the
// FixedUpdate pass and the fixed-step delayed calls; the Update pass and the frame's delayed calls (coroutines);
// the LateUpdate pass and the frame's delayed calls again; then, in a frame that ends, the end-of-frame delayed
// calls. The player's frame (Runtime/Player/PlayerLoop.cpp) runs it with its modules between the passes, and the
// behaviours' lifecycle fixture below the player (Runtime/Transil/TestSupport/LifecycleTestSupport.h) runs it with
// its markers there.
//
// `Frame` supplies the steps between the passes and the timing around them:
//     void BeforeFixedSteps();          after the frame-start delayed calls
//     bool NextFixedStep();             whether another fixed step is due (the clock steps to it)
//     bool BeginFixedStep();            before its FixedUpdate pass; false: the step runs no pass
//     void EndFixedBehaviours();        after its FixedUpdate pass, before its delayed calls
//     void EndFixedStep();              after its delayed calls
//     void BeforeUpdate();              after the fixed steps
//     void BeforeLateUpdate();          after the Update pass's delayed calls
//     bool BeforeEndOfFrame();          after the LateUpdate pass's delayed calls; false: no end-of-frame calls
//     void AfterEndOfFrame();           after the end-of-frame delayed calls
//     X TimeDelayedCalls(), TimeFixedBehaviours(), TimeBehaviours();   held for the length of those passes
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"

template <class Frame>
void RunScriptFramePasses(Frame& frame)
{
    auto delayedCalls = [&frame](int mask) {
        if (DelayedCallManager* manager = GetDelayedCallManager()) {
            [[maybe_unused]] auto timing = frame.TimeDelayedCalls();
            manager->Update(mask);
        }
    };
    delayedCalls(kDelayedCallPassFrameStart);
    frame.BeforeFixedSteps();
    while (frame.NextFixedStep()) {
        if (!frame.BeginFixedStep())
            continue;
        if (BehaviourManagersExist()) {
            [[maybe_unused]] auto timing = frame.TimeFixedBehaviours();
            GetFixedBehaviourManager().Update();
        }
        frame.EndFixedBehaviours();
        delayedCalls(kDelayedCallPassFixedStep);
        frame.EndFixedStep();
    }
    frame.BeforeUpdate();
    if (BehaviourManagersExist()) {
        [[maybe_unused]] auto timing = frame.TimeBehaviours();
        GetBehaviourManager().Update();
    }
    delayedCalls(kDelayedCallPassDynamicFrame);
    frame.BeforeLateUpdate();
    if (BehaviourManagersExist()) {
        [[maybe_unused]] auto timing = frame.TimeBehaviours();
        GetLateBehaviourManager().Update();
    }
    delayedCalls(kDelayedCallPassDynamicFrame);
    if (frame.BeforeEndOfFrame()) {
        delayedCalls(kDelayedCallPassEndOfFrame);
        frame.AfterEndOfFrame();
    }
}
