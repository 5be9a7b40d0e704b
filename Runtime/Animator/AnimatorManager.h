#pragma once
// The animator manager: the enabled animators in two lists (the normal list of update modes 0 and 2, the
// physics list of mode 1), each animator remembering its index, and the four frame slots that run the two passes
// over them. The first pass binds what needs binding, prepares the inputs, evaluates the state machines and
// layers on the job scheduler's workers (the main thread helps), then fires the clip events and sends the
// behaviour messages with immediate destruction forbidden; the second writes the values back (the transforms on
// the workers, the other properties on the main thread). Main thread.
#include "Runtime/Foundation/DynamicArray.h"

class Animator;

class AnimatorManager {
public:
    AnimatorManager();
    void Add(Animator& animator);
    void Remove(Animator& animator);
    const dynamic_array<Animator*>& GetNormalList() const { return m_Normal; }
    const dynamic_array<Animator*>& GetPhysicsList() const { return m_Physics; }

private:
    dynamic_array<Animator*> m_Normal;
    dynamic_array<Animator*> m_Physics;
};

// Made by the Animator class's start-up (with the frame slots 2 to 5), freed by its clean-up (the slots
// emptied).
void CreateAnimatorManager();
void DestroyAnimatorManager();
AnimatorManager* GetAnimatorManager();

// The passes over count animators, in order; an animator's effective delta is unscaledDelta in update mode 2, else
// delta.
void UpdateAnimators(Animator* const* animators, size_t count, bool firstPass, bool secondPass, float delta,
                     float unscaledDelta);
// The frame slots' bodies.
void AnimatorPhysicsPass1();
void AnimatorPhysicsPass2();
void AnimatorUpdatePass1();
void AnimatorUpdatePass2();
// A hidden animator that becomes visible is evaluated at once, in the frame.
void EvaluateAnimatorOnBecomingVisible(Animator& animator);
