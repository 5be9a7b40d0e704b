#pragma once
// An animator's bindings to its hierarchy, built once when it binds and written after each evaluation: the
// avatar transform binding (skeleton nodes to transforms, or the exposed transforms of a stripped hierarchy) and
// the generic binding constant (per value of the controller binding set a BoundBinding, transform bindings that
// never move trimmed away, the root's value indices and the defaults captured from the scene). The write-back
// moves transforms, floats and object references with change detection; a destroyed target is dropped from every
// binding that held it. Main thread.
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/GenericBindingCache.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/ControllerMemory.h"
#include "Runtime/Kinetra/ValueArray.h"

class Transform;

struct TransformWalkEntry {
    UInt32 pathHash;
    Transform* transform;
    SInt32 nodeIndex;
};

// Pre-order from the root (hash 0), children in order; each entry's node index looked up in ids (-1: absent).
void CollectTransformPathHashes(Transform& root, const UInt32* ids, UInt32 idCount,
                                std::vector<TransformWalkEntry>& entries);

struct ExposedTransform {
    Transform* transform;
    SInt32 avatarIndex;
    SInt32 poseIndex;
};

struct AvatarTransformBinding {
    UInt32 skeletonNodeCount = 0;
    Transform** skeletonTransforms = nullptr;
    SInt32 bindFlags = 0;
    SInt32 rootInstanceID = 0;
    UInt64 exposedCount = 0;
    ExposedTransform* exposedTransforms = nullptr;
};

struct SkeletonValueIndex {
    SInt32 position = -1;
    SInt32 rotation = -1;
    SInt32 scale = -1;
};

// The evaluation reads the bound layout through `evaluation`: its bound values are the binding set's layout less
// the trimmed transforms (owned here, as are the default values captured from the scene), with the avatar, the
// controller and the animation set the bindings were made for.
struct AnimatorBindingDefaults {
    kinetra::EvaluationBindings evaluation;
    SkeletonValueIndex* skeletonValueIndex = nullptr;  // one per avatar skeleton node; null without a skeleton
    UInt8* layerRootFlags = nullptr;                   // one per controller layer
};

struct AnimatorGenericBindingConstant {
    UInt64 transformBindingCount = 0;
    BoundBinding* transformBindings = nullptr;
    UInt64 floatBindingCount = 0;
    BoundBinding* floatBindings = nullptr;
    UInt64 pptrBindingCount = 0;
    BoundBinding* pptrBindings = nullptr;
    SInt32 transformChannels = 0;
    bool hasRectTransform = false;
    AnimatorBindingDefaults* defaults = nullptr;
    bool transformsAtConstants = false;
    SInt32 rootPositionIndex = -1;
    SInt32 rootRotationIndex = -1;
    SInt32 rootScaleIndex = -1;
};

// Full mode: the transform hierarchy is kept (avatar may be null). Stripped mode: only the root and its exposed
// children exist.
AvatarTransformBinding* BuildAvatarTransformBinding(Transform& root, const kinetra::AvatarConstant* avatar,
                                                    kinetra::memory::Allocator& allocator);
AvatarTransformBinding* BuildStrippedAvatarTransformBinding(Transform& root, const kinetra::AvatarConstant& avatar,
                                                            kinetra::memory::Allocator& allocator);
void DestroyAvatarTransformBinding(AvatarTransformBinding* binding, kinetra::memory::Allocator& allocator);

AnimatorGenericBindingConstant* BuildAnimatorGenericBindingConstant(const AnimationSetBindings& set, Transform& root,
                                                                    const kinetra::AvatarConstant* avatar,
                                                                    const kinetra::ControllerConstant* controller,
                                                                    bool trimConstantTransforms,
                                                                    kinetra::memory::Allocator& allocator);
AnimatorGenericBindingConstant* BuildStrippedAnimatorGenericBindingConstant(
    const AnimationSetBindings& set, Transform& root, const kinetra::AvatarConstant& avatar,
    const kinetra::ControllerConstant* controller, bool trimConstantTransforms, kinetra::memory::Allocator& allocator);
void DestroyAnimatorGenericBindingConstant(AnimatorGenericBindingConstant* constant,
                                           kinetra::memory::Allocator& allocator);

void WriteGenericFloatValues(const AnimatorGenericBindingConstant& constant, const kinetra::ValueArray& values);
void WriteGenericPPtrValues(const AnimatorGenericBindingConstant& constant, const kinetra::ValueArray& values);
bool HasRootTransformValues(const AnimatorGenericBindingConstant& constant, bool applyRootMotion);
void WriteRootTransformValues(const AnimatorGenericBindingConstant& constant, const kinetra::ValueArray& values,
                              Transform& root, bool applyRootMotion);
// Every transform binding but the root's.
void WriteTransformBindings(const AnimatorGenericBindingConstant& constant, const kinetra::ValueArray& values,
                            Transform& root);
void WriteSkeletonLocalPose(const AvatarTransformBinding& binding, const kinetra::SkeletonPose& pose);
void WriteExposedTransforms(const AvatarTransformBinding& binding, const kinetra::SkeletonPose& globalPose);
void NotifyTransformChanges(Transform& root);
// The part of NotifyTransformChanges that may run on a worker: the pending changes of every subtree under root
// in which no transform receives change messages and none moved in the hierarchy are sent (which only marks
// them changed). False when some pending change is left for NotifyTransformChanges on the main thread.
bool SendQuietTransformChanges(Transform& root);
