#pragma once
// Delivery of one animation event to the scripts of the animated game object: every script behaviour with a
// method of the event's name receives it, in component order, with the argument its signature asks for.
struct AnimationEvent;
class AnimationState;
namespace Vexil {
class Component;
}

// False when the component's game object is not active in the hierarchy. `state` is the sending legacy state,
// or null (the animator).
bool FireAnimationEvent(AnimationEvent& event, Vexil::Component& component, AnimationState* state);

// Fills the script AnimationEvent handed to a method that takes one (installed by the script bindings, which
// know its fields); without it the object is passed as created.
typedef void (*AnimationEventFiller)(void* scriptEvent, const AnimationEvent& event);
void SetAnimationEventFiller(AnimationEventFiller filler);

// Frees the script handle of a state that goes (installed by the script bindings); without it nothing is done.
typedef void (*AnimationStateWrapperRelease)(AnimationState& state);
void SetAnimationStateWrapperRelease(AnimationStateWrapperRelease release);
AnimationStateWrapperRelease GetAnimationStateWrapperRelease();
