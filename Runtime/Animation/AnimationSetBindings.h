#pragma once
// The controller binding set: the union of the bindings of a controller's clips as one value layout shared by
// all of them. Float and object-reference bindings, then transform bindings with the varying ones first and the
// constant ones (the same value in every clip that has them) after, their values stored once; the animation set
// of the runtime with, per clip, where each value of the layout lies among its curves, the layers' value masks,
// the controller parameters fed by float bindings and the "GravityWeight" value.
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Objects/AnimationBinding.h"
#include "Runtime/Objects/PPtr.h"

#include <vector>

class AnimationClip;

struct TransformBinding {
    UInt32 path;
    UInt32 channel;  // 1 position, 2 rotation, 3 scale
};

struct AnimationSetBindings {
    UInt64 floatBindingCount = 0;
    GenericBinding* floatBindings = nullptr;
    UInt64 pptrBindingCount = 0;
    GenericBinding* pptrBindings = nullptr;
    UInt64 animatedTransformCount = 0;
    UInt64 transformBindingCount = 0;
    TransformBinding* transformBindings = nullptr;
    UInt64 constantValueCount = 0;
    float* constantValues = nullptr;
    kinetra::AnimationSet* animationSet = nullptr;
};

// The clips may be missing; a clip without a muscle clip keeps an empty slot and adds no binding.
AnimationSetBindings* CreateAnimationSetBindings(const kinetra::ControllerConstant& controller,
                                                 const std::vector<PPtr<AnimationClip>>& clips,
                                                 kinetra::memory::Allocator& allocator);
// Null does nothing.
void DestroyAnimationSetBindings(AnimationSetBindings* set, kinetra::memory::Allocator& allocator);
