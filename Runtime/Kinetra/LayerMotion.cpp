/*
 * Turns leaf, layer and frame motion into one root-motion step for the avatar. A leaf is handled
 * in two steps around its sampling, both writing the pool slot at context.poolCount;
 * BlendLayerMotion then makes one result from the pool, and MixLayerMotionAndPose puts it into the
 * output, where layer 0 replaces and higher layers mix. BeginLayerMotion has to come before the
 * first layer and FinishLayerMotion after the last, because velocities may travel through the
 * blend as per-frame displacements that only FinishLayerMotion turns back. ApplyRootMotion and
 * ComputeDeltaPosition read that finished output. AvatarMemory carries the avatar's transform and
 * the foot pivot from frame to frame.
 */
#include "Runtime/Kinetra/LayerMotion.h"

#include "Runtime/Kinetra/HumanMotion.h"
#include "Runtime/Kinetra/HumanPoseOps.h"
#include "Runtime/Kinetra/KinetraMath.h"

#include <algorithm>
#include <cmath>

namespace kinetra {

namespace {

// Bit numbers within a HumanPoseMask. Bits from 32 up lie in word1, so 53 is bit 21 of word1.
constexpr int kRootBit = 0;
constexpr int kLeftFootBit = 53;
constexpr int kRightFootBit = 54;
constexpr int kLeftHandBit = 57;
constexpr int kRightHandBit = 58;

// The rotation weighted by w added to a sum, turned to the sum's side first.
void AddRotation(float4& sum, const float4& q, float w)
{
    // q and -q are the same rotation, so without the sign turn two nearly equal rotations of
    // opposite sign would cancel in the sum.
    sum = math::Add(sum, math::Scale(math::SignAligned(sum, q), w));
}

// The identity fills up whatever weight is missing to 1, then the sum is normalized. With a weight
// sum of 0.6 the w lane gains 0.4; with 1 or more nothing is added. An empty sum therefore ends as
// the identity instead of a zero quaternion.
float4 FinishRotation(const float4& sum, float weightSum)
{
    const float fill = std::clamp(1.0f - weightSum, 0.0f, 1.0f);
    return math::Normalize(math::Add(sum, {0, 0, 0, fill}));
}

// Accumulates translation and rotation only; the scale is left out because FinishXform sets it to
// 1.
void AddXform(xform& sum, const xform& x, float w)
{
    sum.t = math::Add(sum.t, math::Scale(x.t, w));
    AddRotation(sum.q, x.q, w);
}

// The translation stays an undivided weighted sum, so missing weight counts as a zero offset: one
// leaf at x = 4 with weight 0.5 gives x = 2.
void FinishXform(xform& x, float weightSum)
{
    x.q = FinishRotation(x.q, weightSum);
    x.s = {1, 1, 1, 1};
}

// Moves the destination towards the source by w, with a normalized linear blend for the rotation.
// Unlike the AddXform and FinishXform pair, it blends the scale too.
void LerpXform(xform& destination, const xform& source, float w)
{
    destination.t = math::Add(destination.t, math::Scale(math::Sub(source.t, destination.t), w));
    // The source is turned to the destination's side so that the blend takes the shorter way
    // round.
    const float4 q = math::SignAligned(destination.q, source.q);
    destination.q = math::Normalize(math::Add(destination.q, math::Scale(math::Sub(q, destination.q), w)));
    destination.s = math::Add(destination.s, math::Scale(math::Sub(source.s, destination.s), w));
}

float4 Lerp(const float4& a, const float4& b, float w) { return math::Add(a, math::Scale(math::Sub(b, a), w)); }

// x applied to a point: x.t + x.q (x.s p).
float4 ApplyXform(const xform& x, const float4& p) { return math::Add(x.t, math::Rotate(x.q, math::Mul(x.s, p))); }

// A point in the frame of x (the inverse of ApplyXform); a zero scale lane reads as 1.
float4 IntoFrame(const xform& x, const float4& p)
{
    // The conjugate is the inverse only for a unit quaternion, so x.q must be normalized.
    const float4 local = math::Rotate(math::Conjugate(x.q), math::Sub(p, x.t));
    const auto divide = [](float v, float s) { return s != 0 ? v / s : v; };
    return {divide(local.x, x.s.x), divide(local.y, x.s.y), divide(local.z, x.s.z), 0};
}

bool HumanHasSkeleton(const AvatarConstant* avatar) { return avatar != nullptr && IsHumanAvatar(*avatar); }

// Returns 1 for anything but a human with its data present, so callers may multiply by it without
// asking which kind of avatar they have.
float HumanScale(const AvatarConstant* avatar)
{
    return HumanHasSkeleton(avatar) && !avatar->m_Human.IsNull() ? avatar->m_Human->m_Scale : 1.0f;
}

// The generic root-motion flag of the motion operations: motion evaluated without a human.
bool GenericRoot(const EvaluationBindings& bindings)
{
    // Excludes humans, so the root and human flags handed to the copy, blend and lerp functions
    // from here are never both true.
    return IsMotionEvaluated(bindings) && !IsHumanoidEvaluation(bindings);
}

// Null when there is no controller or the layer index lies outside its layers; ContextBodyMask
// then falls back to the full mask.
const LayerConstant* ContextLayer(const LayerContext& context)
{
    const ControllerConstant* controller = context.bindings->m_Controller;
    return controller != nullptr && context.layerIndex < controller->m_LayerArray.m_Count
               ? controller->m_LayerArray[context.layerIndex].Get()
               : nullptr;
}

HumanPoseMask ContextBodyMask(const LayerContext& context)
{
    const LayerConstant* layer = ContextLayer(context);
    return layer != nullptr ? layer->m_BodyMask : FullHumanPoseMask();
}

// The slot of the leaf now being added, or null when the pool has no motions or is full. The steps
// before and after sampling both look it up through poolCount, so the count must not move between
// them.
MotionOutput* PoolMotion(const LayerContext& context)
{
    const LeafOutputs* pool = context.workspace->m_LeafOutputs;
    return pool != nullptr && pool->m_Motions != nullptr && context.poolCount < pool->m_Count
               ? pool->m_Motions[context.poolCount]
               : nullptr;
}

HumanPose* PoolPose(const LayerContext& context)
{
    const LeafOutputs* pool = context.workspace->m_LeafOutputs;
    return pool != nullptr && pool->m_Poses != nullptr && context.poolCount < pool->m_Count
               ? pool->m_Poses[context.poolCount]
               : nullptr;
}

// An index that is negative or past the mask's end reads as not set, so an unbound curve index
// needs no check of its own.
bool MaskHas(const ValueArrayMask& mask, SInt32 floatIndex)
{
    return floatIndex >= 0 && size_t(floatIndex) < mask.m_FloatValues.size() && mask.m_FloatValues[size_t(floatIndex)];
}

// The root-motion bone's chain: the root-motion skeleton, its node of the bone (the one mapped to the avatar's
// bone, else the last) and each node's avatar node.
struct RootMotionChain {
    const Skeleton* skeleton = nullptr;
    const AvatarConstant* avatar = nullptr;
    // Three entries per avatar node, in the order position, rotation, scale; null when nothing is
    // bound.
    const SInt32* valueIndex = nullptr;
    // A node number of the root-motion skeleton, not of the avatar skeleton.
    SInt32 bone = -1;

    // Maps a root-motion skeleton node to its avatar node. A node past the map's end, a negative
    // entry or one outside the avatar skeleton gives -1, which the callers treat as unbound.
    SInt32 AvatarNode(SInt32 node) const
    {
        const BlobArray<SInt32>& map = avatar->m_RootMotionSkeletonIndexArray;
        const Skeleton* avatarSkeleton = avatar->m_AvatarSkeleton.Get();
        const SInt32 a = size_t(node) < map.size() ? map[size_t(node)] : -1;
        return avatarSkeleton != nullptr && a >= 0 && UInt32(a) < avatarSkeleton->m_NodeCount ? a : -1;
    }
    // A parent that is not below its node reads as -1, so a walk towards the root goes strictly
    // down in index and must end.
    SInt32 Parent(SInt32 node) const
    {
        const SInt32 parent = skeleton->m_Node[size_t(node)].m_ParentId;
        return parent < node ? parent : -1;  // a validated skeleton's parents come first
    }
};

bool FindRootMotionChain(const EvaluationBindings& bindings, RootMotionChain& chain)
{
    const AvatarConstant* avatar = bindings.m_Avatar;
    const Skeleton* skeleton = avatar != nullptr ? avatar->m_RootMotionSkeleton.Get() : nullptr;
    if (skeleton == nullptr || skeleton->m_NodeCount == 0)
        return false;
    chain.skeleton = skeleton;
    chain.avatar = avatar;
    chain.valueIndex = bindings.m_SkeletonValueIndex;
    // The last node stands unless the loop finds the one mapped to the avatar's root-motion bone.
    chain.bone = SInt32(skeleton->m_NodeCount) - 1;
    for (UInt32 n = 0; n < skeleton->m_NodeCount; ++n) {
        // The bone index is also tested for being non-negative, because an unmapped node gives -1
        // and would otherwise match an avatar whose bone index is -1.
        if (chain.AvatarNode(SInt32(n)) == avatar->m_RootMotionBoneIndex && avatar->m_RootMotionBoneIndex >= 0) {
            chain.bone = SInt32(n);
            break;
        }
    }
    return true;
}

// The bound entry of one part of a node (null: not bound).
float4* BoundRootMotionPart(const RootMotionChain& chain, BlobArray<float4>& values, SInt32 avatarNode, int part)
{
    if (chain.valueIndex == nullptr || avatarNode < 0)
        return nullptr;
    // Avatar node 4's rotation (part 1) is entry 4 * 3 + 1 = 13. The entry is an index into the
    // value array of that part, negative when the part has no value.
    const SInt32 index = chain.valueIndex[size_t(avatarNode) * 3 + size_t(part)];
    return index >= 0 && size_t(index) < values.size() ? &values[size_t(index)] : nullptr;
}

// Fills the local pose from the bone up to the chain's root; nodes outside this chain keep what
// the scratch pose held. Bound values replace the default transform part by part, so a node with
// only a bound rotation keeps its default position and scale.
void ReadRootMotionChain(const RootMotionChain& chain, ValueArray& values, SkeletonPose& local)
{
    const SkeletonPose* avatarPose = chain.avatar->m_AvatarSkeletonPose.Get();
    for (SInt32 node = chain.bone; node >= 0; node = chain.Parent(node)) {
        const SInt32 a = chain.AvatarNode(node);
        xform x;
        // Nodes below the chain's root default to the avatar's skeleton pose, while the root
        // itself, or an unmapped node, defaults to the identity.
        if (chain.Parent(node) >= 0 && a >= 0 && avatarPose != nullptr && size_t(a) < avatarPose->m_X.size())
            x = avatarPose->m_X[size_t(a)];
        if (const float4* t = BoundRootMotionPart(chain, values.m_PositionValues, a, 0))
            x.t = *t;
        if (const float4* q = BoundRootMotionPart(chain, values.m_QuaternionValues, a, 1))
            x.q = *q;
        if (const float4* scale = BoundRootMotionPart(chain, values.m_ScaleValues, a, 2))
            x.s = *scale;
        local.m_X[size_t(node)] = x;
    }
}

// Writes back the parts that are bound; an unbound part has no slot, so its new value is dropped.
void WriteRootMotionChain(const RootMotionChain& chain, const SkeletonPose& local, ValueArray& values)
{
    for (SInt32 node = chain.bone; node >= 0; node = chain.Parent(node)) {
        const SInt32 a = chain.AvatarNode(node);
        const xform& x = local.m_X[size_t(node)];
        if (float4* t = BoundRootMotionPart(chain, values.m_PositionValues, a, 0))
            *t = x.t;
        if (float4* q = BoundRootMotionPart(chain, values.m_QuaternionValues, a, 1))
            *q = x.q;
        if (float4* scale = BoundRootMotionPart(chain, values.m_ScaleValues, a, 2))
            *scale = x.s;
    }
}

// Takes the motion out of the bone's values. The bone's global pose is kept, the motion becomes
// the chain's root, and the bone is expressed again below it; then the root goes back to the
// identity. Example without rotation: root at x = 2 and bone at local (3, 1, 0) give a global (5,
// 1, 0); with a motion of (5, 0, 0) the bone becomes (0, 1, 0) and the root (0, 0, 0).
void RootMotionBoneToMotion(const RootMotionChain& chain, const xform& motion, ValueArray& values, SkeletonPose& local,
                            SkeletonPose& global)
{
    ReadRootMotionChain(chain, values, local);
    SkeletonPoseComputeGlobalChain(*chain.skeleton, local, global, chain.bone, -1);
    // Copied by value before the root is replaced, since the next global computation overwrites
    // the same scratch pose.
    const xform boneGlobal = global.m_X[size_t(chain.bone)];
    SInt32 root = chain.bone;
    while (chain.Parent(root) >= 0)
        root = chain.Parent(root);
    local.m_X[size_t(root)] = motion;
    const SInt32 parent = chain.Parent(chain.bone);
    // Nodes between root and bone keep their local transforms, so the bone alone takes up the
    // difference. A bone that is the root itself skips this and ends as the identity.
    if (parent >= 0) {
        SkeletonPoseComputeGlobalChain(*chain.skeleton, local, global, parent, -1);
        local.m_X[size_t(chain.bone)] = InverseComposeXform(global.m_X[size_t(parent)], boneGlobal);
    }
    // The motion stood in the root only for the computation; left there, it would be written into
    // the values as well as being reported as root motion.
    local.m_X[size_t(root)] = xform();
    WriteRootMotionChain(chain, local, values);
}

}  // namespace

bool IsHumanoidEvaluation(const EvaluationBindings& bindings) { return HumanHasSkeleton(bindings.m_Avatar); }

// The animation set alone can turn motion on, so a true result does not promise an avatar; callers
// still have to test m_Avatar for null.
bool IsMotionEvaluated(const EvaluationBindings& bindings)
{
    const AvatarConstant* avatar = bindings.m_Avatar;
    return HumanHasSkeleton(avatar) || (avatar != nullptr && avatar->m_RootMotionBoneIndex != -1) ||
           (bindings.m_AnimationSet != nullptr && bindings.m_AnimationSet->m_HasRootMotion);
}

// Resets everything to the defaults except m_PrevMotionX, which survives the clear.
void ClearMotionOutput(MotionOutput& motion)
{
    const xform previous = motion.m_PrevMotionX;
    motion = MotionOutput();
    motion.m_PrevMotionX = previous;
}

// Copies only the parts chosen by the flags and the mask; the others keep the destination's
// values. m_DeltaTime and m_PrevMotionX are never copied here. The pivot weight has no mask bit
// and follows the human flag alone.
void CopyMotionOutput(const MotionOutput& source, MotionOutput& destination, bool root, bool human,
                      const HumanPoseMask& mask)
{
    // Generic root motion takes the velocities whatever the body mask says; for a human the root
    // bit decides.
    if (root || HumanPoseMaskBit(mask, kRootBit)) {
        destination.m_Velocity = source.m_Velocity;
        destination.m_AngularVelocity = source.m_AngularVelocity;
        destination.m_GravityWeight = source.m_GravityWeight;
    }
    if (root) {
        destination.m_MotionX = source.m_MotionX;
        destination.m_MotionStartX = source.m_MotionStartX;
        destination.m_MotionStopX = source.m_MotionStopX;
    }
    if (human) {
        if (HumanPoseMaskBit(mask, kRootBit)) {
            destination.m_PrevRootX = source.m_PrevRootX;
            destination.m_TargetX = source.m_TargetX;
        }
        if (HumanPoseMaskBit(mask, kLeftFootBit))
            destination.m_PrevLeftFootX = source.m_PrevLeftFootX;
        if (HumanPoseMaskBit(mask, kRightFootBit))
            destination.m_PrevRightFootX = source.m_PrevRightFootX;
        destination.m_PivotXZWeight = source.m_PivotXZWeight;
    }
}

// Weighted blend of the leaves' motions. Velocities and translations are plain weighted sums,
// while gravity and pivot weights are divided by the weight sum. Two leaves of weight 0.25 with
// velocity 2 and gravity weight 1 give velocity 1 but gravity weight 1.
void BlendMotionOutputs(const MotionOutput* const* sources, const float* weights, UInt32 count,
                        MotionOutput& destination, bool root, bool human, const HumanPoseMask& mask)
{
    const bool velocities = root || HumanPoseMaskBit(mask, kRootBit);
    const bool rootBit = HumanPoseMaskBit(mask, kRootBit);
    const bool left = HumanPoseMaskBit(mask, kLeftFootBit);
    const bool right = HumanPoseMaskBit(mask, kRightFootBit);
    // The accumulators start with a zero quaternion, not the identity, which would count as an
    // extra rotation of weight 1.
    const xform zero{{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}};
    float4 velocity{}, angular{};
    float gravity = 0, pivot = 0, sum = 0;
    xform motionX = zero, startX = zero, stopX = zero, prevRootX = zero, targetX = zero, leftX = zero, rightX = zero;
    for (UInt32 i = 0; i < count; ++i) {
        const MotionOutput* source = sources[i];
        const float w = weights[i];
        // A missing source is left out of the weight sum too, so it does not pull the gravity and
        // pivot averages down.
        if (source == nullptr)
            continue;
        sum += w;
        if (velocities) {
            velocity = math::Add(velocity, math::Scale(source->m_Velocity, w));
            angular = math::Add(angular, math::Scale(source->m_AngularVelocity, w));
            gravity += source->m_GravityWeight * w;
        }
        if (root) {
            AddXform(motionX, source->m_MotionX, w);
            AddXform(startX, source->m_MotionStartX, w);
            AddXform(stopX, source->m_MotionStopX, w);
        }
        if (human) {
            if (rootBit) {
                AddXform(prevRootX, source->m_PrevRootX, w);
                AddXform(targetX, source->m_TargetX, w);
            }
            if (left)
                AddXform(leftX, source->m_PrevLeftFootX, w);
            if (right)
                AddXform(rightX, source->m_PrevRightFootX, w);
            pivot += source->m_PivotXZWeight * w;
        }
    }
    // With no weight at all the division is skipped and both averages stay 0.
    if (sum > 0) {
        gravity /= sum;
        pivot /= sum;
    }
    if (velocities) {
        destination.m_Velocity = velocity;
        destination.m_AngularVelocity = angular;
        destination.m_GravityWeight = gravity;
    }
    if (root) {
        FinishXform(motionX, sum);
        FinishXform(startX, sum);
        FinishXform(stopX, sum);
        destination.m_MotionX = motionX;
        destination.m_MotionStartX = startX;
        destination.m_MotionStopX = stopX;
    }
    if (human) {
        if (rootBit) {
            FinishXform(prevRootX, sum);
            FinishXform(targetX, sum);
            destination.m_PrevRootX = prevRootX;
            destination.m_TargetX = targetX;
        }
        if (left) {
            FinishXform(leftX, sum);
            destination.m_PrevLeftFootX = leftX;
        }
        if (right) {
            FinishXform(rightX, sum);
            destination.m_PrevRightFootX = rightX;
        }
        destination.m_PivotXZWeight = pivot;
    }
}

// Mixes a higher layer's motion over the destination, limited to the same parts as
// CopyMotionOutput.
void LerpMotionOutput(const MotionOutput& source, MotionOutput& destination, float weight, bool root, bool human,
                      const HumanPoseMask& mask)
{
    // From weight 1 on the source is copied exactly, which avoids rounding and keeps a larger
    // weight from overshooting.
    if (weight >= 1) {
        CopyMotionOutput(source, destination, root, human, mask);
        return;
    }
    if (root || HumanPoseMaskBit(mask, kRootBit)) {
        destination.m_Velocity = Lerp(destination.m_Velocity, source.m_Velocity, weight);
        destination.m_AngularVelocity = Lerp(destination.m_AngularVelocity, source.m_AngularVelocity, weight);
        destination.m_GravityWeight += (source.m_GravityWeight - destination.m_GravityWeight) * weight;
    }
    if (root) {
        LerpXform(destination.m_MotionX, source.m_MotionX, weight);
        LerpXform(destination.m_MotionStartX, source.m_MotionStartX, weight);
        LerpXform(destination.m_MotionStopX, source.m_MotionStopX, weight);
    }
    if (human) {
        if (HumanPoseMaskBit(mask, kRootBit)) {
            LerpXform(destination.m_PrevRootX, source.m_PrevRootX, weight);
            LerpXform(destination.m_TargetX, source.m_TargetX, weight);
        }
        if (HumanPoseMaskBit(mask, kLeftFootBit))
            LerpXform(destination.m_PrevLeftFootX, source.m_PrevLeftFootX, weight);
        if (HumanPoseMaskBit(mask, kRightFootBit))
            LerpXform(destination.m_PrevRightFootX, source.m_PrevRightFootX, weight);
        destination.m_PivotXZWeight += (source.m_PivotXZWeight - destination.m_PivotXZWeight) * weight;
    }
}

// Must run before EvaluateLeafMotionAfterSampling for the same leaf, which goes on from this slot:
// generic extraction and velocity scaling read what is written here. A human's own motion needs
// the sampled values and follows there.
void EvaluateLeafMotionBeforeSampling(LayerContext& context, const ClipMuscleConstant& constant, ClipMemory& memory,
                                      const LeafTimeInput& time)
{
    MotionOutput* motion = PoolMotion(context);
    if (motion == nullptr || !IsMotionEvaluated(*context.bindings))
        return;
    if (IsHumanoidEvaluation(*context.bindings))
        SamplePreviousMotion(constant, time, *motion, memory);
    else
        EvaluateGenericLeafMotion(constant, time, *motion, memory);
}

// Completes the leaf's motion once its curves are sampled: human pose or bone extraction first,
// then the gravity weight, then the velocity units. The additive cases clear the motion, so the
// gravity weight has to be set after them.
void EvaluateLeafMotionAfterSampling(LayerContext& context, const ClipMuscleConstant& constant, ClipMemory& memory,
                                     const LeafTimeInput& time, const float* values, UInt32 count, ValueArray& slot,
                                     const ValueArrayMask& leafMask, bool startStop)
{
    const EvaluationBindings& bindings = *context.bindings;
    MotionOutput* motion = PoolMotion(context);
    if (motion == nullptr || !IsMotionEvaluated(bindings))
        return;
    const AvatarConstant* avatar = bindings.m_Avatar;
    const bool human = IsHumanoidEvaluation(bindings);
    const bool rootBone = avatar != nullptr && avatar->m_RootMotionBoneIndex != -1;
    if (human) {
        HumanPose* pose = PoolPose(context);
        if (pose != nullptr) {
            // A copy takes the target settings, leaving the caller's time input untouched. Without
            // an avatar input the target is kind 0 at normalized time 1.
            LeafTimeInput target = time;
            const AvatarInput* input = context.input;
            target.m_TargetKind = input != nullptr ? std::clamp<SInt32>(input->m_TargetIndex, 0, 5) : 0;
            target.m_TargetTime = input != nullptr ? input->m_TargetNormalizedTime : 1.0f;
            EvaluateLeafMotion(constant, target, values, count, *motion, *pose, memory);
            if (context.additive && context.humanReference != nullptr) {
                HumanPose& reference = *context.humanReference;
                // An additive leaf is the difference from the clip's start pose, so the reference
                // must be mirrored whenever the clip is, or the two sides would be subtracted from
                // each other.
                DeltaStartToHumanPose(constant, reference);
                if (constant.m_Mirror)
                    HumanPoseMirror(reference);
                const xform& m = motion->m_MotionX;
                xform& r = pose->m_RootX;
                xform placed;
                // Puts the pose's root under the leaf's motion (motion times root) before the
                // subtraction, so the movement stays in the pose difference although the motion
                // output is cleared below.
                placed.t = math::Add(m.t, math::Rotate(m.q, math::Mul(m.s, r.t)));
                placed.t.w = 0;
                placed.q = math::Normalize(math::QuatMul(m.q, r.q));
                placed.s = math::Mul(m.s, r.s);
                r = placed;
                HumanPoseSub(*pose, *pose, reference);
                // The goals of an additive pose are set to the identity instead of keeping the
                // subtraction's result.
                for (size_t g = 0; g < 4; ++g)
                    pose->m_GoalArray[g].m_X = xform();
                ClearMotionOutput(*motion);
            }
        }
    } else if (rootBone && context.additive) {
        // An additive leaf adds no root motion, and its bone values stay as sampled.
        ClearMotionOutput(*motion);
    } else if (rootBone && context.avatar != nullptr) {
        ControllerWorkspace& workspace = *context.workspace;
        // The start and stop values lose their own root motion as well, so they stay in the same
        // frame as the leaf's values.
        ExtractGenericRootMotion(bindings, *motion, slot, startStop ? workspace.m_StartValues : nullptr,
                                 startStop ? workspace.m_StopValues : nullptr, *context.avatar);
    }
    // A sampled gravity curve comes first. Without one, a human or a root-motion bone takes 1 or 0
    // from the clip's vertical loop-blend setting, and motion from the animation set alone takes
    // 1.
    const SInt32 gravityIndex = bindings.m_AnimationSet != nullptr ? bindings.m_AnimationSet->m_GravityWeightIndex : -1;
    if (gravityIndex != -1 && MaskHas(leafMask, gravityIndex) && size_t(gravityIndex) < slot.m_FloatValues.size())
        motion->m_GravityWeight = slot.m_FloatValues[size_t(gravityIndex)];
    else if (human || rootBone)
        motion->m_GravityWeight = constant.m_LoopBlendPositionY ? 1.0f : 0.0f;
    else
        motion->m_GravityWeight = 1.0f;
    // Unless velocities are blended directly, they are blended as displacements over the leaf's
    // own time step. A leaf velocity of 2 over 0.04 gives 0.08; with a frame time of 0.02
    // FinishLayerMotion makes that 4. A null input counts as displacement blending.
    if (context.input == nullptr || !context.input->m_LinearVelocityBlending) {
        motion->m_Velocity = math::Scale(motion->m_Velocity, motion->m_DeltaTime);
        motion->m_AngularVelocity = math::Scale(motion->m_AngularVelocity, motion->m_DeltaTime);
    }
}

// The stored motion is copied whole and not scaled by time again, because it was kept from a blend
// whose leaves had already gone through that step.
void AddBlendingStateMotionAsLeaf(LayerContext& context, const BlendingState& stored)
{
    if (MotionOutput* motion = PoolMotion(context)) {
        if (const MotionOutput* source = stored.m_MotionBlending.Get())
            *motion = *source;
    }
    if (HumanPose* pose = PoolPose(context)) {
        if (const HumanPose* source = stored.m_HumanPoseBlending.Get())
            HumanPoseCopy(*pose, *source);
    }
}

// Keeps the current blend as the mixture an interrupted transition starts from;
// AddBlendingStateMotionAsLeaf later reads such a state. The motion is limited by the body mask,
// the pose is copied in full. Either part is skipped when one of its two ends is null.
void CaptureInterruptedMotion(LayerContext& context, const BlendingState& current, BlendingState& interrupted)
{
    const EvaluationBindings& bindings = *context.bindings;
    if (current.m_MotionBlending.Get() != nullptr && interrupted.m_MotionBlending.Get() != nullptr)
        CopyMotionOutput(*current.m_MotionBlending, *interrupted.m_MotionBlending, GenericRoot(bindings),
                         IsHumanoidEvaluation(bindings), ContextBodyMask(context));
    if (current.m_HumanPoseBlending.Get() != nullptr && interrupted.m_HumanPoseBlending.Get() != nullptr)
        HumanPoseCopy(*interrupted.m_HumanPoseBlending, *current.m_HumanPoseBlending);
}

// Blends the first count pool entries into the layer's result and keeps a copy in the blending
// state. The pool must exist; with count 0 both the result and the kept copy stay as they were.
void BlendLayerMotion(LayerContext& context, UInt32 count, BlendingState& blending)
{
    const EvaluationBindings& bindings = *context.bindings;
    ControllerWorkspace& workspace = *context.workspace;
    const LeafOutputs& pool = *workspace.m_LeafOutputs;
    // A single leaf within 1e-6 of full weight is copied, sparing the blend and its rounding. A
    // single leaf of weight 0.5 still goes through the blend, which fills in the missing weight.
    const bool single = count == 1 && std::fabs(pool.m_Weights[0] - 1.0f) <= 1e-6f;
    const bool root = GenericRoot(bindings);
    const bool human = IsHumanoidEvaluation(bindings);
    const HumanPoseMask mask = ContextBodyMask(context);
    MotionOutput* result = workspace.m_LayerResult.m_MotionBlending.Get();
    if (result != nullptr && pool.m_Motions != nullptr && count != 0) {
        if (single)
            CopyMotionOutput(*pool.m_Motions[0], *result, root, human, mask);
        else
            BlendMotionOutputs(pool.m_Motions, pool.m_Weights, count, *result, root, human, mask);
        if (MotionOutput* kept = blending.m_MotionBlending.Get())
            *kept = *result;
    }
    HumanPose* pose = workspace.m_LayerResult.m_HumanPoseBlending.Get();
    if (pose != nullptr && pool.m_Poses != nullptr && count != 0) {
        if (single)
            HumanPoseCopy(*pose, *pool.m_Poses[0]);
        else
            HumanPoseBlend(*pose, pool.m_Poses, pool.m_Weights, count);
        if (HumanPose* kept = blending.m_HumanPoseBlending.Get())
            HumanPoseCopy(*kept, *pose);
    }
}

// Layers must come in index order from 0, because layer 0 overwrites the outputs that higher
// layers mix onto. Layer 0 ignores its weight. Additive layers change the human pose but never the
// root motion.
void MixLayerMotionAndPose(const EvaluationBindings& bindings, const LayerConstant& layer, UInt32 layerIndex,
                           UInt32 count, float weight, const ControllerWorkspace& workspace, AvatarOutput& output)
{
    const bool additive = layer.m_LayerBlendingMode == 1;
    const bool human = IsHumanoidEvaluation(bindings);
    // Only layer 0 without leaves resets the outputs; what a higher layer contributes is gated by
    // its weight.
    const bool mixes = layerIndex > 0 || count > 0;
    if (MotionOutput* motion = output.m_MotionOutput) {
        const MotionOutput* result = workspace.m_LayerResult.m_MotionBlending.Get();
        if (!mixes)
            ClearMotionOutput(*motion);
        else if (result != nullptr && layerIndex == 0)
            *motion = *result;
        else if (result != nullptr && !additive && weight > 0)
            LerpMotionOutput(*result, *motion, weight, GenericRoot(bindings), human, layer.m_BodyMask);
    }
    if (!human || output.m_HumanPoseOutput == nullptr || output.m_HumanPoseBaseOutput == nullptr)
        return;
    HumanPose& base = *output.m_HumanPoseBaseOutput;
    HumanPose& all = *output.m_HumanPoseOutput;
    const HumanPose* result = workspace.m_LayerResult.m_HumanPoseBlending.Get();
    if (!mixes) {
        HumanPoseResetValues(base);
        HumanPoseResetValues(all);
        return;
    }
    if (result == nullptr)
        return;
    if (layerIndex == 0) {
        // Both poses start from layer 0's masked result and part ways at the higher layers.
        HumanPoseCopyMasked(base, *result, layer.m_BodyMask);
        HumanPoseCopyMasked(all, *result, layer.m_BodyMask);
        return;
    }
    // Written as a negated test so that a NaN weight is turned away as well.
    if (!(weight > 0))
        return;
    HumanPoseMask mask = layer.m_BodyMask;
    const Human& humanConstant = *bindings.m_Avatar->m_Human;
    // Bit 57 clears bit 25 of word1. The mask is a local copy, so the layer's constant data stays
    // unchanged.
    const auto clear = [&mask](int bit) { (bit < 32 ? mask.word0 : mask.word1) &= ~(1u << (bit % 32)); };
    if (!humanConstant.m_HasLeftHand)
        clear(kLeftHandBit);
    if (!humanConstant.m_HasRightHand)
        clear(kRightHandBit);
    const auto mix = [&](HumanPose& pose) {
        if (additive)
            HumanPoseAddMasked(pose, *result, mask, weight);
        else
            HumanPoseLerpMasked(pose, *result, mask, weight);
    };
    mix(all);
    // The base pose follows only layers that control the root; a layer masked to the upper body,
    // say, changes the full pose and leaves the base alone.
    if (HumanPoseMaskBit(mask, kRootBit))
        mix(base);
}

void BeginLayerMotion(const EvaluationBindings& bindings, AvatarOutput& output)
{
    if (output.m_MotionOutput != nullptr && IsMotionEvaluated(bindings))
        ClearMotionOutput(*output.m_MotionOutput);
}

// Makes per-second velocities again, corrects a human's step so the pivot between the feet holds
// still, and writes the avatar's next transform to the workspace. The avatar transform in memory
// is only read here; ApplyRootMotion is what advances it.
void FinishLayerMotion(const EvaluationBindings& bindings, const AvatarInput& input, AvatarOutput& output,
                       AvatarMemory& memory, AvatarWorkspace& workspace)
{
    MotionOutput* motion = output.m_MotionOutput;
    if (motion == nullptr || !IsMotionEvaluated(bindings))
        return;
    // Set first because the foot speeds below and ComputeDeltaPosition later read the frame time
    // from the motion.
    motion->m_DeltaTime = input.m_DeltaTime;
    if (!input.m_LinearVelocityBlending) {
        const float inverse = input.m_DeltaTime != 0 ? 1.0f / input.m_DeltaTime : 0.0f;
        motion->m_Velocity = math::Scale(motion->m_Velocity, inverse);
        motion->m_AngularVelocity = math::Scale(motion->m_AngularVelocity, inverse);
        // Assigned outright, since multiplying an infinite or NaN velocity by 0 would not give 0.
        if (input.m_DeltaTime == 0) {
            motion->m_Velocity = {};
            motion->m_AngularVelocity = {};
        }
    }
    const bool human = IsHumanoidEvaluation(bindings) && output.m_HumanPoseOutput != nullptr;
    xform delta = GetMotionDeltaX(*motion);
    if (human) {
        const HumanPose& pose = *output.m_HumanPoseOutput;
        const float4 left = pose.m_GoalArray[0].m_X.t;
        const float4 right = pose.m_GoalArray[1].m_X.t;
        const float dt = motion->m_DeltaTime;
        // Speed of a foot against the ground: its present position, carried by this frame's step,
        // is measured in the foot's previous frame. A planted foot gives 0. The reference capture
        // of delta means the speeds are taken before the pivot correction changes it.
        const auto speed = [&](const float4& foot, const xform& previous) {
            if (dt == 0)
                return 0.0f;
            return math::Length3(IntoFrame(previous, ApplyXform(delta, foot))) / dt;
        };
        const float r = speed(right, motion->m_PrevRightFootX);
        const float l = speed(left, motion->m_PrevLeftFootX);
        // The first evaluation has no stored pivot to compare with, so it only records one.
        if (!memory.m_FirstEval) {
            // Uses last frame's pivot weight, which is why m_PivotWeight and m_Pivot may be
            // overwritten only after this block.
            const float4 previousPivot =
                Lerp(motion->m_PrevLeftFootX.t, motion->m_PrevRightFootX.t, memory.m_PivotWeight);
            float4 c = math::Sub(memory.m_Pivot, previousPivot);
            const float factor = input.m_FeetPivotActive * motion->m_PivotXZWeight;
            // Only the horizontal drift is corrected, scaled by the input's pivot setting and the
            // blended pivot weight; with either at 0 the step is unchanged.
            c = {c.x * factor, 0, c.z * factor, 0};
            delta.t = math::Add(delta.t, math::Rotate(delta.q, math::Mul(delta.s, c)));
            delta.t.w = 0;
            // The correction goes back into the velocity, so ComputeDeltaPosition, which works
            // from the velocity, includes it.
            SetMotionVelocityFromDelta(*motion, delta.t);
        }
        // The pivot leans to the slower foot. With left speed 3 and right speed 1, a = 0.75 and p
        // = 0.25; at full pivot weight the result is 0.75, three quarters of the way to the right
        // foot. With both feet still, a is 0 / 0, but the next line then picks p = 0 and the pivot
        // lies midway.
        const float a = std::max(l / (l + r), 0.0f);
        const float p = !(l + r > 0) ? 0.0f : (a > 1 ? 0.5f : a - 0.5f);
        memory.m_PivotWeight = p * motion->m_PivotXZWeight + 0.5f;
        memory.m_Pivot = math::Add(left, math::Scale(math::Sub(right, left), memory.m_PivotWeight));
    }
    // Composes the avatar's transform with the step. The human scale applies to the translation
    // alone and is 1 for other avatars.
    const float k = HumanScale(bindings.m_Avatar);
    const xform& avatarX = memory.m_AvatarX;
    xform root;
    root.t = math::Add(avatarX.t, math::Rotate(avatarX.q, math::Mul(math::Scale(delta.t, k), avatarX.s)));
    root.t.w = 0;
    root.q = math::Normalize(math::QuatMul(avatarX.q, delta.q));
    root.s = math::Mul(avatarX.s, delta.s);
    workspace.m_AvatarX = root;
}

// Advances the stored avatar transform by the finished motion. Every call adds the step again, so
// it belongs once after each FinishLayerMotion.
void ApplyRootMotion(const AvatarConstant* avatar, const AvatarInput& input, const AvatarOutput& output,
                     AvatarMemory& memory, AvatarWorkspace& workspace)
{
    (void)input;
    (void)workspace;
    if (output.m_MotionOutput == nullptr)
        return;
    xform delta = GetMotionDeltaX(*output.m_MotionOutput);
    if (HumanHasSkeleton(avatar))
        delta.t = math::Scale(delta.t, HumanScale(avatar));
    xform& x = memory.m_AvatarX;
    // Uses the old rotation and scale, so the position must be updated before the two lines that
    // change them.
    x.t = math::Add(x.t, math::Rotate(x.q, math::Mul(delta.t, x.s)));
    x.t.w = 0;
    x.q = math::Normalize(math::QuatMul(x.q, delta.q));
    x.s = math::Mul(x.s, delta.s);
    x.s.w = 1;
}

// The world-space movement of this frame without moving the avatar; zero when there is no motion.
// It reads the rotation and scale in memory, so the result can differ once ApplyRootMotion has
// run.
float4 ComputeDeltaPosition(const AvatarConstant* avatar, const AnimationSet* set, const AvatarOutput& output,
                            const AvatarMemory& memory)
{
    const MotionOutput* motion = output.m_MotionOutput;
    const bool human = HumanHasSkeleton(avatar);
    // Together with the human test this is the condition of IsMotionEvaluated, taken from separate
    // arguments because no bindings are at hand.
    const bool generic =
        (avatar != nullptr && avatar->m_RootMotionBoneIndex != -1) || (set != nullptr && set->m_HasRootMotion);
    if (motion == nullptr || !(human || generic))
        return {};
    // The avatar's scale is along its own axes, so it is applied before the rotation into the
    // world.
    float4 delta = math::Mul(math::Scale(motion->m_Velocity, motion->m_DeltaTime), memory.m_AvatarX.s);
    if (human)
        delta = math::Scale(delta, HumanScale(avatar));
    delta = math::Rotate(math::Normalize(memory.m_AvatarX.q), delta);
    delta.w = 0;
    return delta;
}

// Removes the root motion from the leaf's values and, when given, from the start and stop values,
// each with the motion transform of its own time. Nothing is changed when the chain or a scratch
// pose is missing.
void ExtractGenericRootMotion(const EvaluationBindings& bindings, const MotionOutput& motion, ValueArray& values,
                              ValueArray* start, ValueArray* stop, AvatarWorkspace& workspace)
{
    RootMotionChain chain;
    SkeletonPose* local = workspace.m_RootMotionSkeletonPoseWsA;
    SkeletonPose* global = workspace.m_RootMotionSkeletonPoseWsB;
    // Both scratch poses are indexed by skeleton node, so they need at least as many entries as
    // the skeleton has nodes. They can be shared by the three calls because each call reads its
    // chain anew.
    if (!FindRootMotionChain(bindings, chain) || local == nullptr || global == nullptr ||
        local->m_X.size() < chain.skeleton->m_NodeCount || global->m_X.size() < chain.skeleton->m_NodeCount)
        return;
    if (start != nullptr)
        RootMotionBoneToMotion(chain, motion.m_MotionStartX, *start, *local, *global);
    if (stop != nullptr)
        RootMotionBoneToMotion(chain, motion.m_MotionStopX, *stop, *local, *global);
    RootMotionBoneToMotion(chain, motion.m_MotionX, values, *local, *global);
}

}  // namespace kinetra
