/*
 * Connects evaluated animation values to live scene objects. Build functions hash the transform
 * hierarchy below a root into path hashes, match them with skeleton nodes and binding paths, and
 * produce records holding target pointers plus default values. Write functions then copy value
 * arrays or poses into those targets, relying on the value order fixed at build time. A destroy
 * callback is registered on the bound targets with the record as user data, so a record has to go
 * through its matching Destroy function. Transform changes are written deferred and sent
 * afterwards, either by a full notification or by a restricted walk that handles only quiet
 * subtrees.
 */
#include "Runtime/Animation/AnimatorBindings.h"

#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/RotationKernels.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// Passed to AwakeFromLoad by both generic writers when a run of writes to one object ends.
constexpr int kAfterAnimationWriteAwakeMode = 16;
// Absolute difference per component. A rotation stored as q and a constant stored as -q therefore
// count as different, which only means the binding is kept and written.
constexpr float kConstantTolerance = 1e-5f;
// Stored in bindFlags once at least one skeleton node has found its transform; a binding without
// any match keeps its constructed flags.
constexpr int kBoundNodeFlags = 3;

// This and the next two helpers pass null along: no avatar gives no skeleton, no ids and a count
// of 0, so callers can run the same code with or without an avatar.
const kinetra::Skeleton* SkeletonOf(const kinetra::AvatarConstant* avatar)
{
    return avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
}

const UInt32* SkeletonIDs(const kinetra::Skeleton* skeleton)
{
    return skeleton != nullptr ? skeleton->m_ID.Get() : nullptr;
}
UInt32 SkeletonCount(const kinetra::Skeleton* skeleton) { return skeleton != nullptr ? skeleton->m_NodeCount : 0; }

// A linear scan where the first match wins. Null ids and an unknown id both give -1, so a result
// of 0 or more is a valid index below count.
SInt32 FindID(const UInt32* ids, UInt32 count, UInt32 id)
{
    for (UInt32 i = 0; ids != nullptr && i < count; ++i) {
        if (ids[i] == id)
            return SInt32(i);
    }
    return -1;
}

void Walk(Transform& transform, UInt32 state, bool isRoot, const UInt32* ids, UInt32 idCount,
          std::vector<TransformWalkEntry>& entries)
{
    // The root keeps hash 0 and its own name is never part of a path, so a binding whose path is 0
    // resolves to the root. For a child A with a child B the hashes cover "A" and "A/B".
    UInt32 hash = 0;
    if (!isRoot) {
        const char* name = transform.GetName();
        // The unfinished state is stored back before the hash is finished, because the children
        // continue from it. As state is passed by value, siblings all start from their parent's
        // state and not from each other's.
        hash = Crc32End(state = Crc32Update(state, name, std::strlen(name)));
    }
    // Entries are added parent first, in child order. The lookups built on this list keep the
    // first entry for a key, so this order decides which of two transforms with equal paths is
    // bound.
    entries.push_back({hash, &transform, FindID(ids, idCount, hash)});
    for (int i = 0; i < transform.GetChildrenCount(); ++i) {
        // Below a child of the root the segments are joined by "/".
        const UInt32 childState = isRoot ? Crc32Begin() : Crc32Update(state, "/", 1);
        Walk(transform.GetChild(i), childState, false, ids, idCount, entries);
    }
}

template <class T>
T* AllocateArray(size_t count, kinetra::memory::Allocator& allocator)
{
    // Null stands for both an empty array and a failed allocation, so callers that loop over the
    // result test the pointer as well as the count.
    return count != 0 ? allocator.ConstructArray<T>(count) : nullptr;
}

// The destroy callback of every bound target, with the owning record as user data.
void OnAvatarTargetEvent(void* userData, Object* sender, int eventType)
{
    if (eventType != kWillDestroyObject)
        return;
    auto* binding = static_cast<AvatarTransformBinding*>(userData);
    // Only the slot is set to null. Positions in this array are skeleton node indices, so entries
    // must not be moved or removed; the pose writers skip null slots.
    for (UInt32 i = 0; i < binding->skeletonNodeCount; ++i) {
        if (binding->skeletonTransforms[i] == sender)
            binding->skeletonTransforms[i] = nullptr;
    }
    for (UInt64 i = 0; i < binding->exposedCount; ++i) {
        if (binding->exposedTransforms[i].transform == sender)
            binding->exposedTransforms[i].transform = nullptr;
    }
}

void ClearTargets(BoundBinding* bindings, UInt64 count, const Object* sender)
{
    // The scan runs to the end because one object is often the target of several bindings, such as
    // the position and rotation of the same transform.
    for (UInt64 i = 0; i < count; ++i) {
        if (bindings[i].targetObject == sender)
            bindings[i] = BoundBinding();
    }
}

void OnConstantTargetEvent(void* userData, Object* sender, int eventType)
{
    if (eventType != kWillDestroyObject)
        return;
    auto* constant = static_cast<AnimatorGenericBindingConstant*>(userData);
    // The same object can appear in more than one of the three lists, and a single callback is
    // registered per object, so one event has to clear them all.
    ClearTargets(constant->transformBindings, constant->transformBindingCount, sender);
    ClearTargets(constant->floatBindings, constant->floatBindingCount, sender);
    ClearTargets(constant->pptrBindings, constant->pptrBindingCount, sender);
}

// An object bound several times gets one registration per callback and owner. Unwatch relies on
// this: its first call for the object removes the registration and later calls find nothing to do.
void Watch(Object* target, ObjectEventCallback callback, void* owner)
{
    if (target != nullptr && !target->HasEventCallback(callback, owner))
        target->AddEventCallback(callback, owner);
}

void Unwatch(Object* target, ObjectEventCallback callback, void* owner)
{
    if (target != nullptr && target->HasEventCallback(callback, owner))
        target->RemoveEventCallback(callback, owner);
}

// Reads the scene's current local value. Position and scale fill three components and set the
// fourth to 0; a channel that is neither position nor rotation is read as scale.
void LocalValue(const Transform& transform, UInt32 channel, float out[4])
{
    if (channel == kTransformChannelRotation) {
        const Quaternionf& q = transform.GetLocalRotation();
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
        return;
    }
    const Vector3f& v = channel == kTransformChannelPosition ? transform.GetLocalPosition() : transform.GetLocalScale();
    out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = 0;
}

// The counterpart of LocalValue for a pose. The fourth component is passed through as stored, even
// for position and scale; StoreChannelDefault replaces it with 0 for those two.
void PoseValue(const kinetra::xform& x, UInt32 channel, float out[4])
{
    const kinetra::float4& v = channel == kTransformChannelPosition   ? x.t
                               : channel == kTransformChannelRotation ? x.q
                                                                      : x.s;
    out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = v.w;
}

// The kept count: every binding up to the last constant one whose scene value differs from its constant.
template <class CurrentValue>
UInt64 CountTransformsToWrite(const AnimationSetBindings& set, CurrentValue current)
{
    // Animated bindings come first and are kept whatever they hold; only a tail of constant ones
    // can be dropped. With 10 animated and 5 constant bindings where only binding 12 differs from
    // the scene, the result is 13: bindings 10 and 11 are kept although they match, 13 and 14 are
    // dropped.
    UInt64 kept = set.animatedTransformCount;
    UInt64 cursor = 0;
    for (UInt64 i = set.animatedTransformCount; i < set.transformBindingCount; ++i) {
        const UInt32 channel = set.transformBindings[i].channel;
        const int count = ValueTypeComponentCount(channel);
        float value[4] = {};
        if (cursor + UInt64(count) > set.constantValueCount)
            return set.transformBindingCount;  // a short constant list: write them all
        // When no current value can be read there is nothing to compare, so the binding does not
        // extend the kept range by itself.
        if (current(i, channel, value)) {
            for (int c = 0; c < count; ++c) {
                if (std::fabs(value[c] - set.constantValues[cursor + UInt64(c)]) > kConstantTolerance)
                    kept = i + 1;
            }
        }
        // The constants are packed one binding after another, so the cursor moves on even when the
        // binding had no scene value. Otherwise the following bindings would be compared with the
        // wrong numbers.
        cursor += UInt64(count);
    }
    return kept;
}

// Turns binding order into value order. Positions, rotations and scales live in separate arrays,
// so each channel counts by itself: the bindings position, rotation, position get the indices 0, 0
// and 1. For returns a reference so that callers can read and advance the count in one step.
struct ChannelCounts {
    SInt32 position = 0, rotation = 0, scale = 0;
    SInt32& For(UInt32 channel)
    {
        return channel == kTransformChannelPosition   ? position
               : channel == kTransformChannelRotation ? rotation
                                                      : scale;
    }
};

// Uses what the scene shows at bind time as the default. Binding i owns value i, so an unbound
// entry is passed over without shifting the others and keeps the value the array was created with.
// It can run only after the float and object bindings have been resolved.
void CaptureDefaults(AnimatorGenericBindingConstant& constant, kinetra::ValueArray& values)
{
    for (UInt64 i = 0; i < constant.floatBindingCount && i < values.m_FloatValues.size(); ++i) {
        if (constant.floatBindings[i].kind != kBoundBindingNone)
            values.m_FloatValues[i] = GetBoundFloatValue(constant.floatBindings[i]);
    }
    for (UInt64 i = 0; i < constant.pptrBindingCount && i < values.m_IntValues.size(); ++i) {
        if (constant.pptrBindings[i].kind != kBoundBindingNone)
            values.m_IntValues[i] = GetBoundPPtrValue(constant.pptrBindings[i]);
    }
}

void StoreChannelDefault(kinetra::ValueArray& values, UInt32 channel, SInt32 index, const float value[4])
{
    kinetra::BlobArray<kinetra::float4>& array = channel == kTransformChannelPosition   ? values.m_PositionValues
                                                 : channel == kTransformChannelRotation ? values.m_QuaternionValues
                                                                                        : values.m_ScaleValues;
    // A binding may have no place in the value array, for example when the set has fewer values
    // than bindings; its default is then dropped.
    if (index < 0 || size_t(index) >= array.size())
        return;
    array[size_t(index)] =
        kinetra::float4{value[0], value[1], value[2], channel == kTransformChannelRotation ? value[3] : 0};
}

// The controller's own defaults for the values that feed its parameters.
void CompleteBindingDefaults(const AnimationSetBindings& set, const kinetra::ControllerConstant* controller,
                             kinetra::ValueArray& values)
{
    const kinetra::AnimationSet* animationSet = set.animationSet;
    if (controller == nullptr || animationSet == nullptr || animationSet->m_ValueToBoundValue == nullptr)
        return;
    const kinetra::ValueArrayConstant* parameters = controller->m_Values.Get();
    const kinetra::ValueArray* defaults = controller->m_DefaultValues.Get();
    if (parameters == nullptr || defaults == nullptr)
        return;
    // The table leads from parameter p to a bound float. If entry 2 holds 5 and parameter 2 is a
    // float with m_Index 1, bound float 5 takes the controller's float default 1. A negative entry
    // means the parameter has no bound float.
    for (UInt32 p = 0; p < animationSet->m_ValueCount && p < parameters->m_ValueArray.size(); ++p) {
        const SInt32 floatIndex = animationSet->m_ValueToBoundValue[p];
        const kinetra::ValueConstant& parameter = parameters->m_ValueArray[p];
        // All three indices come from data, so each is checked against its own array. Parameters
        // of other types are skipped because their m_Index does not refer to the float defaults.
        if (floatIndex < 0 || size_t(floatIndex) >= values.m_FloatValues.size() ||
            parameter.m_Type != kinetra::kFloatType || parameter.m_Index >= defaults->m_FloatValues.size())
            continue;
        values.m_FloatValues[size_t(floatIndex)] = defaults->m_FloatValues[parameter.m_Index];
    }
}

// The default values the bindings own (the evaluation reads them as constant).
kinetra::ValueArray* BindingDefaultValues(AnimatorBindingDefaults* defaults)
{
    // The cast is valid because BuildDefaults creates this array itself and DestroyDefaults frees
    // it; nothing here changes an array owned by the animation set. The result can be null even
    // when defaults is not, namely when the set has no bound values.
    return defaults != nullptr ? const_cast<kinetra::ValueArray*>(defaults->evaluation.m_DefaultValues) : nullptr;
}

// Builds the record that the evaluation reads. It owns the copied value description, the default
// values and the two index arrays; avatar, controller and animation set are only pointed to and
// must outlive it.
AnimatorBindingDefaults* BuildDefaults(const AnimationSetBindings& set, UInt64 trimmed,
                                       const kinetra::AvatarConstant* avatar,
                                       const kinetra::ControllerConstant* controller,
                                       kinetra::memory::Allocator& allocator)
{
    auto* defaults = allocator.Construct<AnimatorBindingDefaults>();
    if (defaults == nullptr)
        return nullptr;
    const kinetra::ValueArrayConstant* setConstant =
        set.animationSet != nullptr ? set.animationSet->m_BoundValues : nullptr;
    kinetra::EvaluationBindings& evaluation = defaults->evaluation;
    evaluation.m_Avatar = avatar;
    evaluation.m_Controller = controller;
    evaluation.m_AnimationSet = set.animationSet;
    if (setConstant != nullptr) {
        // Trimmed transform bindings take their values with them: 20 values with 3 trimmed leaves
        // the first 17. The stripped build passes 0 and keeps them all, since it still needs the
        // transform values to produce the pose.
        const size_t count = setConstant->m_ValueArray.size() - size_t(trimmed);
        kinetra::ValueArrayConstant* bound = kinetra::CopyValueArrayConstant(*setConstant, count, allocator);
        evaluation.m_BoundValues = bound;
        evaluation.m_DefaultValues = kinetra::CreateValueArray(bound, allocator);
    }
    const kinetra::Skeleton* skeleton = SkeletonOf(avatar);
    defaults->skeletonValueIndex = AllocateArray<SkeletonValueIndex>(SkeletonCount(skeleton), allocator);
    // The evaluation sees a flat array of SInt32 in which node 4 owns elements 12 to 14. The cast
    // below depends on the struct having exactly three indices and no padding.
    static_assert(sizeof(SkeletonValueIndex) == 3 * sizeof(SInt32), "a node's three value indices in a row");
    evaluation.m_SkeletonValueIndex = reinterpret_cast<const SInt32*>(defaults->skeletonValueIndex);
    const UInt32 layers = controller != nullptr ? controller->m_LayerArray.m_Count : 0;
    defaults->layerRootFlags = AllocateArray<UInt8>(layers, allocator);
    // Without a valid root motion bone the id stays 0, which is also the path hash that the walk
    // gives to the root transform.
    UInt32 rootID = 0;
    if (avatar != nullptr && skeleton != nullptr && avatar->m_RootMotionBoneIndex >= 0 &&
        UInt32(avatar->m_RootMotionBoneIndex) < skeleton->m_NodeCount)
        rootID = skeleton->m_ID[size_t(avatar->m_RootMotionBoneIndex)];
    for (UInt32 layer = 0; defaults->layerRootFlags != nullptr && layer < layers; ++layer) {
        const kinetra::LayerConstant* constant = controller->m_LayerArray[layer].Get();
        const kinetra::SkeletonMask* mask = constant != nullptr ? constant->m_SkeletonMask.Get() : nullptr;
        // A layer without a mask, or with an empty one, affects everything and so includes the
        // root.
        bool on = mask == nullptr || mask->m_Data.empty();
        // Testing !on first also protects the mask pointer: when mask is null, on is already true
        // and the loop condition never reaches mask->m_Data. Otherwise one entry for the root with
        // a positive weight is enough.
        for (UInt32 e = 0; !on && e < mask->m_Data.size(); ++e)
            on = mask->m_Data[e].m_PathHash == rootID && mask->m_Data[e].m_Weight > 0;
        defaults->layerRootFlags[layer] = on ? 1 : 0;
    }
    return defaults;
}

// Frees only what BuildDefaults allocated. The value array goes before the description it was
// created from, and the record itself goes last because the other pointers are read from it.
void DestroyDefaults(AnimatorBindingDefaults* defaults, kinetra::memory::Allocator& allocator)
{
    if (defaults == nullptr)
        return;
    kinetra::DestroyValueArray(BindingDefaultValues(defaults), allocator);
    kinetra::DestroyValueArrayConstant(const_cast<kinetra::ValueArrayConstant*>(defaults->evaluation.m_BoundValues),
                                       allocator);
    allocator.Deallocate(defaults->skeletonValueIndex);
    allocator.Deallocate(defaults->layerRootFlags);
    allocator.Deallocate(defaults);
}

// Shared by the normal and the stripped build. The steps depend on each other: the walk gives the
// lookups, these decide how many transform bindings are kept, that number sizes the defaults, and
// the defaults are filled once all targets are bound. When stripped is true, bones are taken from
// the avatar's default pose and no transform bindings are created.
AnimatorGenericBindingConstant* BuildConstant(const AnimationSetBindings& set, Transform& root,
                                              const kinetra::AvatarConstant* avatar,
                                              const kinetra::ControllerConstant* controller,
                                              bool trimConstantTransforms, bool stripped,
                                              kinetra::memory::Allocator& allocator)
{
    auto* constant = allocator.Construct<AnimatorGenericBindingConstant>();
    if (constant == nullptr)
        return nullptr;
    const kinetra::Skeleton* skeleton = SkeletonOf(avatar);
    const UInt32* ids = SkeletonIDs(skeleton);
    const UInt32 idCount = SkeletonCount(skeleton);
    std::vector<TransformWalkEntry> walk;
    CollectTransformPathHashes(root, ids, idCount, walk);
    std::unordered_map<UInt32, size_t> byPath;
    std::unordered_map<SInt32, size_t> byNode;
    // emplace does not overwrite, so with duplicate paths the transform met first in the walk
    // wins. Transforms outside the skeleton all share the key -1 in byNode.
    for (size_t i = 0; i < walk.size(); ++i) {
        byPath.emplace(walk[i].pathHash, i);
        byNode.emplace(walk[i].nodeIndex, i);
    }
    // Returns a pointer into walk, which must therefore not grow from here on. Null means that the
    // path has no transform in this hierarchy.
    const auto entryOf = [&](UInt32 path) -> const TransformWalkEntry* {
        if (stripped) {
            // A path that is no skeleton node stays unbound (it would otherwise meet any transform off the skeleton).
            const SInt32 node = FindID(ids, idCount, path);
            auto found = node >= 0 ? byNode.find(node) : byNode.end();
            return found != byNode.end() ? &walk[found->second] : nullptr;
        }
        auto found = byPath.find(path);
        return found != byPath.end() ? &walk[found->second] : nullptr;
    };

    // Transform bindings, trimmed of the constant ones that already show their values.
    const kinetra::SkeletonPose* defaultPose = avatar != nullptr ? avatar->m_DefaultPose.Get() : nullptr;
    UInt64 kept = set.transformBindingCount;
    if (trimConstantTransforms) {
        // In the stripped build the constants are compared with the default pose, as that is what
        // a bone without a transform shows. The count then serves only to set
        // transformsAtConstants.
        kept = CountTransformsToWrite(set, [&](UInt64 i, UInt32 channel, float value[4]) {
            if (stripped) {
                const SInt32 node = FindID(ids, idCount, set.transformBindings[i].path);
                if (node < 0 || defaultPose == nullptr || size_t(node) >= defaultPose->m_X.size())
                    return false;
                PoseValue(defaultPose->m_X[size_t(node)], channel, value);
                return true;
            }
            const TransformWalkEntry* entry = entryOf(set.transformBindings[i].path);
            if (entry == nullptr)
                return false;
            LocalValue(*entry->transform, channel, value);
            return true;
        });
    }
    // True when no constant binding pushed the count past the animated ones. With 10 animated
    // bindings, a count of 10 means the scene already shows all the constants and 13 means it does
    // not.
    constant->transformsAtConstants = trimConstantTransforms && kept == set.animatedTransformCount;
    if (!stripped) {
        constant->transformBindingCount = kept;
        constant->transformBindings = AllocateArray<BoundBinding>(kept, allocator);
        ChannelCounts counts;
        for (UInt64 i = 0; constant->transformBindings != nullptr && i < kept; ++i) {
            const TransformBinding& binding = set.transformBindings[i];
            BoundBinding& bound = constant->transformBindings[i];
            // For transform bindings kind holds the channel, unlike the float and object bindings,
            // where it is compared with the kBoundBinding values. WriteTransforms reads it back as
            // a channel.
            bound.kind = SInt32(binding.channel);
            const TransformWalkEntry* entry = entryOf(binding.path);
            SInt32& channelIndex = counts.For(binding.channel);
            if (entry != nullptr) {
                Transform* transform = entry->transform;
                bound.targetObject = transform;
                if (IsDerivedFromClassID(transform->GetClassID(), kRectTransformClassID))
                    constant->hasRectTransform = true;
                // Collects flags over all bound transforms; a scale binding contributes 8 on top
                // of the 3 that the other channels set.
                constant->transformChannels |= binding.channel == kTransformChannelScale ? 11 : 3;
                // Root values are written separately from the others, so their positions are
                // remembered. HasRootTransformValues can then answer without going through the
                // bindings.
                if (transform == &root) {
                    SInt32& rootIndex = binding.channel == kTransformChannelPosition   ? constant->rootPositionIndex
                                        : binding.channel == kTransformChannelRotation ? constant->rootRotationIndex
                                                                                       : constant->rootScaleIndex;
                    rootIndex = channelIndex;
                }
            }
            // Advances even when the path was not found, because the value array holds a value for
            // that binding all the same. Skipping it would give later bindings of the channel
            // their neighbour's value.
            ++channelIndex;
        }
    }

    // Floats and object references through the binding cache.
    GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache();
    // The count covers unresolved bindings too. Their entries stay as constructed, which keeps
    // binding i next to value i for the writers and for CaptureDefaults.
    constant->floatBindingCount = set.floatBindingCount;
    constant->floatBindings = AllocateArray<BoundBinding>(set.floatBindingCount, allocator);
    for (UInt64 i = 0; cache != nullptr && constant->floatBindings != nullptr && i < set.floatBindingCount; ++i) {
        if (const TransformWalkEntry* entry = entryOf(set.floatBindings[i].path))
            BindGenericFloat(*cache, set.floatBindings[i], *entry->transform, constant->floatBindings[i]);
    }
    constant->pptrBindingCount = set.pptrBindingCount;
    constant->pptrBindings = AllocateArray<BoundBinding>(set.pptrBindingCount, allocator);
    for (UInt64 i = 0; cache != nullptr && constant->pptrBindings != nullptr && i < set.pptrBindingCount; ++i) {
        if (const TransformWalkEntry* entry = entryOf(set.pptrBindings[i].path))
            BindGenericPPtr(*cache, set.pptrBindings[i], *entry->transform, constant->pptrBindings[i]);
    }

    // Defaults, the skeleton's value indices, and the callbacks that drop destroyed targets.
    constant->defaults = BuildDefaults(set, set.transformBindingCount - (stripped ? set.transformBindingCount : kept),
                                       avatar, controller, allocator);
    AnimatorBindingDefaults* defaults = constant->defaults;
    // Counts the channels a second time, since the defaults could be created only after the kept
    // count was known. Both passes go through the same bindings in the same order and so reach the
    // same indices.
    ChannelCounts counts;
    for (UInt64 i = 0; i < constant->transformBindingCount; ++i) {
        const TransformBinding& binding = set.transformBindings[i];
        // The increment has to stay ahead of the continue below, so that bindings without an entry
        // still use up their index.
        const SInt32 channelIndex = counts.For(binding.channel)++;
        const TransformWalkEntry* entry = entryOf(binding.path);
        if (defaults == nullptr || entry == nullptr)
            continue;
        // Links the skeleton node to its value, so that the evaluation can find a bone's channels
        // without searching. A transform outside the skeleton has node index -1 and gets only a
        // default value.
        if (defaults->skeletonValueIndex != nullptr && entry->nodeIndex >= 0) {
            SkeletonValueIndex& node = defaults->skeletonValueIndex[entry->nodeIndex];
            (binding.channel == kTransformChannelPosition   ? node.position
             : binding.channel == kTransformChannelRotation ? node.rotation
                                                            : node.scale) = channelIndex;
        }
        if (kinetra::ValueArray* values = BindingDefaultValues(defaults)) {
            float value[4];
            LocalValue(*entry->transform, binding.channel, value);
            StoreChannelDefault(*values, binding.channel, channelIndex, value);
        }
    }
    if (stripped && BindingDefaultValues(defaults) != nullptr && defaultPose != nullptr) {
        ChannelCounts poseCounts;
        // Runs over the whole set and not over the kept count, because the stripped build trims no
        // values. Indices follow the set's order here as well.
        for (UInt64 i = 0; i < set.transformBindingCount; ++i) {
            const TransformBinding& binding = set.transformBindings[i];
            const SInt32 channelIndex = poseCounts.For(binding.channel)++;
            const SInt32 node = FindID(ids, idCount, binding.path);
            if (node < 0 || size_t(node) >= defaultPose->m_X.size())
                continue;
            // Without transforms the skeleton pose is written from the values through these indices.
            if (defaults->skeletonValueIndex != nullptr &&
                UInt32(node) < SkeletonCount(avatar->m_AvatarSkeleton.Get())) {
                SkeletonValueIndex& entry = defaults->skeletonValueIndex[node];
                (binding.channel == kTransformChannelPosition   ? entry.position
                 : binding.channel == kTransformChannelRotation ? entry.rotation
                                                                : entry.scale) = channelIndex;
            }
            float value[4];
            PoseValue(defaultPose->m_X[size_t(node)], binding.channel, value);
            StoreChannelDefault(*BindingDefaultValues(defaults), binding.channel, channelIndex, value);
        }
    }
    // Registration waits until all targets are known. An object found in several lists is
    // registered only once, and null targets are ignored.
    for (UInt64 i = 0; i < constant->transformBindingCount; ++i)
        Watch(constant->transformBindings[i].targetObject, &OnConstantTargetEvent, constant);
    for (UInt64 i = 0; i < constant->floatBindingCount; ++i)
        Watch(constant->floatBindings[i].targetObject, &OnConstantTargetEvent, constant);
    for (UInt64 i = 0; i < constant->pptrBindingCount; ++i)
        Watch(constant->pptrBindings[i].targetObject, &OnConstantTargetEvent, constant);
    // The order matters: the scene values are captured first, then the controller's parameter
    // defaults replace those floats that feed a parameter.
    if (kinetra::ValueArray* values = BindingDefaultValues(defaults)) {
        CaptureDefaults(*constant, *values);
        CompleteBindingDefaults(set, controller, *values);
    }
    return constant;
}

// Drops the fourth component, which carries nothing for positions and scales.
Vector3f ToVector(const kinetra::float4& v) { return Vector3f(v.x, v.y, v.z); }

// False for a rotation too short to normalise (it is not written).
inline bool ToRotation(const kinetra::float4& v, Quaternionf& out) { return NormalizeRotation(&v.x, out); }

// Uses the deferred setters throughout, so sending the changes is a separate step.
// WriteRootTransformValues takes that step itself; WriteTransformBindings leaves it to its caller.
inline void WriteChannel(Transform& transform, UInt32 channel, const kinetra::float4& value)
{
    switch (channel) {
    case kTransformChannelPosition:
        transform.SetLocalPositionDeferred(ToVector(value));
        break;
    case kTransformChannelRotation: {
        Quaternionf rotation;
        // A rejected rotation leaves the transform with the one it had.
        if (ToRotation(value, rotation))
            transform.SetLocalRotationDeferred(rotation);
        break;
    }
    case kTransformChannelScale:
        transform.SetLocalScaleDeferred(ToVector(value));
        break;
    default:
        break;
    }
}

// Every binding of the channels asked for whose target passes the filter, with its running channel index.
template <class Filter>
void WriteTransforms(const AnimatorGenericBindingConstant& constant, const kinetra::ValueArray& values, Filter filter)
{
    // The arrays resolved once: index 0 is no channel.
    const kinetra::float4* arrays[4] = {nullptr, values.m_PositionValues.data(), values.m_QuaternionValues.data(),
                                        values.m_ScaleValues.data()};
    // The channel is used directly as the subscript, so the channel constants have to match these
    // slots: position 1, rotation 2, scale 3.
    const UInt32 sizes[4] = {0, values.m_PositionValues.m_Count, values.m_QuaternionValues.m_Count,
                             values.m_ScaleValues.m_Count};
    UInt32 counts[4] = {};
    const BoundBinding* bindings = constant.transformBindings;
    const UInt64 count = constant.transformBindingCount;
    // The transforms lie all over the heap: each is fetched four bindings before it is written.
    constexpr UInt64 kAhead = 4;
    // Covers the first four bindings, which the look-ahead in the main loop never reaches because
    // it starts at binding 4.
    for (UInt64 i = 0; i < kAhead && i < count; ++i) {
        if (bindings[i].targetObject != nullptr)
            static_cast<const Transform*>(bindings[i].targetObject)->PrefetchForDeferredSet();
    }
    for (UInt64 i = 0; i < count; ++i) {
        const BoundBinding& bound = bindings[i];
        if (i + kAhead < count && bindings[i + kAhead].targetObject != nullptr)
            static_cast<const Transform*>(bindings[i + kAhead].targetObject)->PrefetchForDeferredSet();
        // The conversion to unsigned turns a negative kind into a very large number, so the range
        // check rejects it together with other values that are no channel.
        const UInt32 channel = UInt32(bound.kind);
        if (channel < kTransformChannelPosition || channel > kTransformChannelScale)
            continue;
        // The index is taken before the target and the filter are tested. If the first position
        // binding is the root and the filter refuses it, the next position binding must still read
        // value 1 and not value 0.
        const UInt32 index = counts[channel]++;
        auto* transform = static_cast<Transform*>(bound.targetObject);
        if (transform == nullptr || index >= sizes[channel] || !filter(*transform, channel))
            continue;
        WriteChannel(*transform, channel, arrays[channel][index]);
    }
}

}  // namespace

// Appends to entries without clearing it; the root is the first entry added. With null ids the
// node indices are all -1, but the path hashes are still usable.
void CollectTransformPathHashes(Transform& root, const UInt32* ids, UInt32 idCount,
                                std::vector<TransformWalkEntry>& entries)
{
    Walk(root, Crc32Begin(), true, ids, idCount, entries);
}

// Binds only the nodes a humanoid pose needs: the listed human bones and the chain from the first
// bone up to the skeleton root. Nodes outside that selection, or without a transform in the
// hierarchy, keep a null slot.
AvatarTransformBinding* BuildAvatarTransformBinding(Transform& root, const kinetra::AvatarConstant* avatar,
                                                    kinetra::memory::Allocator& allocator)
{
    auto* binding = allocator.Construct<AvatarTransformBinding>();
    if (binding == nullptr)
        return nullptr;
    const kinetra::Skeleton* skeleton = SkeletonOf(avatar);
    const UInt32 count = SkeletonCount(skeleton);
    std::vector<TransformWalkEntry> walk;
    CollectTransformPathHashes(root, SkeletonIDs(skeleton), count, walk);
    binding->rootInstanceID = root.GetGameObjectPtr() != nullptr ? root.GetGameObjectPtr()->GetInstanceID() : 0;
    // Without a skeleton the result is an empty binding and not null, so null tells the caller
    // that the allocation failed.
    if (count == 0)
        return binding;
    binding->skeletonNodeCount = count;
    binding->skeletonTransforms = AllocateArray<Transform*>(count, allocator);
    std::vector<bool> marked(count, false);
    const kinetra::BlobArray<SInt32>& bones = avatar->m_HumanSkeletonIndexArray;
    const kinetra::Node* nodes = skeleton->m_Node.Get();
    if (!bones.empty() && bones[0] >= 0 && UInt32(bones[0]) < count) {
        // The first bone and every ancestor of it; a parent link is followed at most once per node.
        SInt32 node = bones[0];
        // The step limit also ends the loop if the parent links form a ring. Normally it ends at a
        // node whose parent id is negative.
        for (UInt32 steps = 0; node >= 0 && UInt32(node) < count && steps <= count; ++steps) {
            marked[size_t(node)] = true;
            node = nodes != nullptr ? nodes[node].m_ParentId : -1;
        }
    }
    // The remaining bones mark only themselves; their ancestors are not added unless they are
    // listed too.
    for (SInt32 bone : bones) {
        if (bone >= 0 && UInt32(bone) < count)
            marked[size_t(bone)] = true;
    }
    // A slot that is already filled is left alone, so the first transform in walk order wins when
    // several share a path.
    for (const TransformWalkEntry& entry : walk) {
        if (entry.nodeIndex < 0 || !marked[size_t(entry.nodeIndex)] ||
            binding->skeletonTransforms[entry.nodeIndex] != nullptr)
            continue;
        binding->skeletonTransforms[entry.nodeIndex] = entry.transform;
        binding->bindFlags = kBoundNodeFlags;
    }
    for (UInt32 i = 0; i < count; ++i)
        Watch(binding->skeletonTransforms[i], &OnAvatarTargetEvent, binding);
    return binding;
}

// For a hierarchy whose bones have no transforms of their own. Only direct children of the root
// are considered, and each one kept is tied to the skeleton node that it follows.
AvatarTransformBinding* BuildStrippedAvatarTransformBinding(Transform& root, const kinetra::AvatarConstant& avatar,
                                                            kinetra::memory::Allocator& allocator)
{
    auto* binding = allocator.Construct<AvatarTransformBinding>();
    if (binding == nullptr)
        return nullptr;
    const kinetra::Skeleton* skeleton = SkeletonOf(&avatar);
    const UInt32* ids = SkeletonIDs(skeleton);
    const UInt32 count = SkeletonCount(skeleton);
    std::vector<TransformWalkEntry> walk;
    CollectTransformPathHashes(root, ids, count, walk);
    std::vector<ExposedTransform> exposed;
    for (const TransformWalkEntry& entry : walk) {
        if (entry.transform->GetParent() != &root)
            continue;
        // Both indices start as the transform's own node. A skinned mesh with a known root bone
        // replaces only poseIndex: a child at node 7 whose mesh has its root bone at node 2
        // follows node 2 but still records 7.
        ExposedTransform record{entry.transform, entry.nodeIndex, entry.nodeIndex};
        Vexil::GameObject* gameObject = entry.transform->GetGameObjectPtr();
        auto* skinned = gameObject != nullptr ? static_cast<SkinnedMeshRenderer*>(gameObject->FindComponentDerivedFrom(
                                                    SkinnedMeshRenderer::GetClassIDStatic()))
                                              : nullptr;
        Mesh* mesh = skinned != nullptr ? skinned->GetMesh() : nullptr;
        // A hash of 0 is treated as no root bone, and a bone that the skeleton does not contain
        // leaves poseIndex as it was.
        if (mesh != nullptr && mesh->GetRootBoneNameHash() != 0) {
            const SInt32 node = FindID(ids, count, mesh->GetRootBoneNameHash());
            if (node >= 0)
                record.poseIndex = node;
        }
        // Drops children that are neither skeleton nodes nor renderers with a usable root bone, as
        // there is no pose entry to place them by.
        if (record.poseIndex != -1)
            exposed.push_back(record);
    }
    binding->exposedCount = exposed.size();
    binding->exposedTransforms = AllocateArray<ExposedTransform>(exposed.size(), allocator);
    for (size_t i = 0; binding->exposedTransforms != nullptr && i < exposed.size(); ++i) {
        binding->exposedTransforms[i] = exposed[i];
        Watch(exposed[i].transform, &OnAvatarTargetEvent, binding);
    }
    // The count is set back when there is no array, since the destroy callback and the writers
    // loop on the count alone.
    if (binding->exposedTransforms == nullptr)
        binding->exposedCount = 0;
    return binding;
}

// The callbacks hold this record as user data, so they are removed before it is freed; a target
// destroyed later would otherwise call into freed memory. Slots already cleared by the callback
// are null and are skipped.
void DestroyAvatarTransformBinding(AvatarTransformBinding* binding, kinetra::memory::Allocator& allocator)
{
    if (binding == nullptr)
        return;
    for (UInt32 i = 0; i < binding->skeletonNodeCount; ++i)
        Unwatch(binding->skeletonTransforms[i], &OnAvatarTargetEvent, binding);
    for (UInt64 i = 0; i < binding->exposedCount; ++i)
        Unwatch(binding->exposedTransforms[i].transform, &OnAvatarTargetEvent, binding);
    allocator.Deallocate(binding->skeletonTransforms);
    allocator.Deallocate(binding->exposedTransforms);
    allocator.Deallocate(binding);
}

// The transforms are found by path hash, and an avatar is optional. The caller owns the result and
// releases it with DestroyAnimatorGenericBindingConstant.
AnimatorGenericBindingConstant* BuildAnimatorGenericBindingConstant(const AnimationSetBindings& set, Transform& root,
                                                                    const kinetra::AvatarConstant* avatar,
                                                                    const kinetra::ControllerConstant* controller,
                                                                    bool trimConstantTransforms,
                                                                    kinetra::memory::Allocator& allocator)
{
    return BuildConstant(set, root, avatar, controller, trimConstantTransforms, false, allocator);
}

// Takes the avatar by reference because paths are resolved through its skeleton. Float and object
// bindings still reach live objects, but only where the path is a skeleton node that has a
// transform.
AnimatorGenericBindingConstant* BuildStrippedAnimatorGenericBindingConstant(
    const AnimationSetBindings& set, Transform& root, const kinetra::AvatarConstant& avatar,
    const kinetra::ControllerConstant* controller, bool trimConstantTransforms, kinetra::memory::Allocator& allocator)
{
    return BuildConstant(set, root, &avatar, controller, trimConstantTransforms, true, allocator);
}

// Unregisters through the binding arrays first and frees them afterwards, as the arrays are the
// only record of which objects are being watched.
void DestroyAnimatorGenericBindingConstant(AnimatorGenericBindingConstant* constant,
                                           kinetra::memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    for (UInt64 i = 0; i < constant->transformBindingCount; ++i)
        Unwatch(constant->transformBindings[i].targetObject, &OnConstantTargetEvent, constant);
    for (UInt64 i = 0; i < constant->floatBindingCount; ++i)
        Unwatch(constant->floatBindings[i].targetObject, &OnConstantTargetEvent, constant);
    for (UInt64 i = 0; i < constant->pptrBindingCount; ++i)
        Unwatch(constant->pptrBindings[i].targetObject, &OnConstantTargetEvent, constant);
    DestroyDefaults(constant->defaults, allocator);
    allocator.Deallocate(constant->transformBindings);
    allocator.Deallocate(constant->floatBindings);
    allocator.Deallocate(constant->pptrBindings);
    allocator.Deallocate(constant);
}

void WriteGenericFloatValues(const AnimatorGenericBindingConstant& constant, const kinetra::ValueArray& values)
{
    // The object whose notification is still due. AwakeFromLoad runs once per unbroken run of
    // changed values: for targets A, A, B it runs for A when B is first changed and for B after
    // the loop. The order A, B, A notifies A twice, so bindings grouped by object are cheaper.
    Object* pending = nullptr;
    const UInt64 count = std::min<UInt64>(constant.floatBindingCount, values.m_FloatValues.size());
    const float* floats = values.m_FloatValues.data();
    for (UInt64 i = 0; i < count; ++i) {
        const BoundBinding& bound = constant.floatBindings[i];
        // The targets lie all over the heap: the next ones are fetched while this one is compared.
        if (i + 4 < count)
            __builtin_prefetch(reinterpret_cast<const void*>(uintptr_t(constant.floatBindings[i + 4].target)));
        // For this kind target is the address of the float itself, so it must not be read once the
        // object is gone; the destroy callback resets the binding for that reason.
        if (bound.kind == kBoundBindingFloat) {
            // The common case, without the call.
            float& stored = *reinterpret_cast<float*>(uintptr_t(bound.target));
            // An exact comparison: an unchanged value is neither stored nor notified. NaN is
            // unequal to itself, so it is written again each time.
            if (stored == floats[i])
                continue;
            stored = floats[i];
        } else if (bound.kind == kBoundBindingNone || !SetBoundFloatValue(bound, floats[i])) {
            continue;
        }
        // A layout value of a rect transform (a class without subclasses) moves it: the next notification says so.
        if (bound.targetObject->GetClassID() == kRectTransformClassID)
            static_cast<Transform*>(bound.targetObject)->AddPendingChanges(kPositionChanged);
        // Reached only after a real change, so an object whose values all stayed the same is never
        // woken.
        if (bound.targetObject != pending) {
            if (pending != nullptr)
                pending->AwakeFromLoad(kAfterAnimationWriteAwakeMode);
            pending = bound.targetObject;
        }
    }
    // The last run has no following target to trigger its notification. Pending is null if nothing
    // changed.
    if (pending != nullptr)
        pending->AwakeFromLoad(kAfterAnimationWriteAwakeMode);
}

// Works as the float writer does, including one notification per run, but the values are integers
// standing for object references and each one goes through SetBoundPPtrValue.
void WriteGenericPPtrValues(const AnimatorGenericBindingConstant& constant, const kinetra::ValueArray& values)
{
    Object* pending = nullptr;
    const UInt64 count = std::min<UInt64>(constant.pptrBindingCount, values.m_IntValues.size());
    const SInt32* ints = values.m_IntValues.data();
    for (UInt64 i = 0; i < count; ++i) {
        const BoundBinding& bound = constant.pptrBindings[i];
        // A false result is treated as no change, so it neither notifies nor ends the current run.
        if (bound.kind == kBoundBindingNone || !SetBoundPPtrValue(bound, ints[i]))
            continue;
        if (bound.targetObject != pending) {
            if (pending != nullptr)
                pending->AwakeFromLoad(kAfterAnimationWriteAwakeMode);
            pending = bound.targetObject;
        }
    }
    if (pending != nullptr)
        pending->AwakeFromLoad(kAfterAnimationWriteAwakeMode);
}

// Tells whether WriteRootTransformValues would have anything to write, and has to stay in step
// with its filter. With root motion only scale counts, so a root that has just a rotation binding
// gives false; without root motion it gives true.
bool HasRootTransformValues(const AnimatorGenericBindingConstant& constant, bool applyRootMotion)
{
    if (applyRootMotion || (constant.rootPositionIndex == -1 && constant.rootRotationIndex == -1))
        return constant.rootScaleIndex != -1;
    return true;
}

// Writes only bindings that target the root. When root motion is applied, it controls the position
// and rotation, so the animated ones are held back and scale alone goes through.
void WriteRootTransformValues(const AnimatorGenericBindingConstant& constant, const kinetra::ValueArray& values,
                              Transform& root, bool applyRootMotion)
{
    WriteTransforms(constant, values, [&](Transform& transform, UInt32 channel) {
        return &transform == &root && (channel == kTransformChannelScale || !applyRootMotion);
    });
    // Sends the changes at once, even if the filter let nothing through.
    NotifyTransformChanges(root);
}

// The complement of the root writer: whatever targets the root is refused on all channels, and
// nothing is sent here.
void WriteTransformBindings(const AnimatorGenericBindingConstant& constant, const kinetra::ValueArray& values,
                            Transform& root)
{
    WriteTransforms(constant, values, [&](Transform& transform, UInt32) { return &transform != &root; });
}

void WriteSkeletonLocalPose(const AvatarTransformBinding& binding, const kinetra::SkeletonPose& pose)
{
    // Node 0 is left out, so the pose never moves the transform bound to it. The loop stops at the
    // shorter of binding and pose.
    for (UInt32 node = 1; node < binding.skeletonNodeCount && node < pose.m_X.size(); ++node) {
        Transform* transform = binding.skeletonTransforms[node];
        if (transform == nullptr)
            continue;
        const kinetra::xform& x = pose.m_X[node];
        // Only position and rotation are written; the scale in the pose is ignored. The rotation
        // is skipped on its own if it cannot be normalised, while the position still applies.
        transform->SetLocalPositionDeferred(ToVector(x.t));
        Quaternionf rotation;
        if (ToRotation(x.q, rotation))
            transform->SetLocalRotationDeferred(rotation);
    }
}

// Expects a pose in global space, because it uses the setters without "Local"; a local pose would
// put the objects in the wrong place. These setters are not the deferred ones used for bones.
void WriteExposedTransforms(const AvatarTransformBinding& binding, const kinetra::SkeletonPose& globalPose)
{
    for (UInt64 i = 0; i < binding.exposedCount; ++i) {
        const ExposedTransform& exposed = binding.exposedTransforms[i];
        if (exposed.transform == nullptr || exposed.poseIndex < 0 || size_t(exposed.poseIndex) >= globalPose.m_X.size())
            continue;
        const kinetra::xform& x = globalPose.m_X[size_t(exposed.poseIndex)];
        Quaternionf rotation;
        // The position is still applied when the rotation is unusable, so the object keeps
        // following its node with its old rotation.
        if (ToRotation(x.q, rotation))
            exposed.transform->SetPositionAndRotation(ToVector(x.t), rotation);
        else
            exposed.transform->SetPosition(ToVector(x.t));
    }
}

void NotifyTransformChanges(Transform& root) { root.SendPendingTransformChanges(); }

namespace {

// No transform of the subtree receives change messages or has a hierarchy change pending, and every child link
// is one both ends agree on: sending its changes touches nothing outside it.
bool IsQuietTransformSubtree(const Transform& transform)
{
    constexpr UInt8 kHierarchyChanges = kParentChanged | kSiblingOrderChanged;
    // Other pending changes, such as a moved position, do not make a transform unquiet; only a
    // changed parent or sibling order does.
    if (transform.GetSendChanged() || (transform.GetPendingChanges() & kHierarchyChanges) != 0)
        return false;
    // Recurses through the whole subtree and stops at the first failure. A null child or one
    // naming another parent also fails, as sending along that link could reach outside the
    // subtree.
    for (const Transform* child : transform.GetChildren()) {
        if (child == nullptr || child->GetParent() != &transform || !IsQuietTransformSubtree(*child))
            return false;
    }
    return true;
}

// The walk stops at a transform below the root that receives messages (another animator's root, a collider):
// what lies below it is left to the main thread.
bool SendQuietTransformChangesBelow(Transform& transform, bool isRoot)
{
    constexpr UInt8 kHierarchyChanges = kParentChanged | kSiblingOrderChanged;
    const bool listens = transform.GetSendChanged();
    // The root may be a listener itself as long as it has nothing pending; if it has, the check
    // below refuses it.
    if (!isRoot && listens)
        return false;
    const Transform::TransformComList& children = transform.GetChildren();
    const size_t count = children.size();
    // A pending change here is sent for the whole subtree at once, so all of it has to be quiet
    // first. The checks come before the send, so on false this transform and those below it are
    // untouched. After a send there is no need to walk further down.
    if (const UInt8 pending = transform.GetPendingChanges(); pending != 0) {
        if (listens || (pending & kHierarchyChanges) != 0)
            return false;
        for (size_t i = 0; i < count; ++i) {
            const Transform* child = children[i];
            if (child == nullptr || child->GetParent() != &transform || !IsQuietTransformSubtree(*child))
                return false;
        }
        transform.SendTransformChanged(0);
        return true;
    }
    // With nothing pending here, the children are handled one by one. A child that cannot be sent
    // makes the result false, but its siblings are still processed.
    bool sent = true;
    for (size_t i = 0; i < count; ++i) {
        Transform* child = children[i];
        // A broken link ends the walk at once. Earlier siblings may already have been sent, so
        // false does not mean that nothing happened.
        if (child == nullptr || child->GetParent() != &transform)
            return false;
        if (child->GetChildrenCount() == 0 && !child->GetSendChanged()) {
            // The usual bone, a quiet leaf: what the call below would do, in place.
            if (const UInt8 pending = child->GetPendingChanges(); (pending & kHierarchyChanges) != 0)
                sent = false;
            else if (pending != 0)
                child->SendQuietLeafChanges();
            continue;
        }
        // The call stands to the left of && on purpose: the other way round, one failed child
        // would keep all later siblings from being visited.
        sent = SendQuietTransformChangesBelow(*child, false) && sent;
    }
    return sent;
}

}  // namespace

// True means the walk was completed and no pending change was left behind. False means some
// changes may have been sent while others still wait, so a full notification is still needed.
bool SendQuietTransformChanges(Transform& root) { return SendQuietTransformChangesBelow(root, true); }
