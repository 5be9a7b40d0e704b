/*
 * Merges the curve bindings of a controller's clips into one value layout and records for each
 * clip which curve feeds which value. CreateAnimationSetBindings passes one SetBindingsBuild
 * through the steps: the clips are read into an ordered map of distinct bindings, the map is
 * numbered, and the clips are walked again to fill their index tables. The bound values, layer
 * masks and parameter mapping then repeat that numbering for the runtime, so a change of order in
 * one step has to be made in the others. DestroyAnimationSetBindings needs the allocator that
 * built the set.
 */
#include "Runtime/Animation/AnimationSetBindings.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/GenericBindingCache.h"
#include "Runtime/Animation/Internal/AnimationShared.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"

#include <algorithm>
#include <cstring>
#include <map>

using animation_internal::kTransformClassID;

static_assert(sizeof(PPtr<Object>) == 4, "the int table holds 4-byte instance IDs (its stride)");

namespace {

constexpr UInt32 kNotStoredType = 10;
constexpr UInt8 kParameterCustomType = 8;

// A state moves one way: from not seen to constant, and from either to varying. One varying clip
// therefore settles the node, whatever the order of the clips.
enum NodeState : SInt32 { kNotSeen = 0, kConstant = 2, kVarying = 3 };

struct BindingNode {
    GenericBinding binding;
    UInt32 valueType = kNotStoredType;
    SInt32 valueIndex = -1;
    SInt32 valueCount = 1;
    SInt32 state = kNotSeen;
    float constant[4] = {};
};

bool IsTransform(const GenericBinding& binding) { return binding.classID == kTransformClassID; }

// Transforms first (class 4 sorts as -1), by channel and path; the rest by reference flag, custom type, path,
// script and attribute.
struct BindingOrder {
    // The map merges two bindings when neither sorts before the other. For transforms only channel
    // and path are compared, so two clips that move the same path's position share a node even if
    // their other fields differ.
    bool operator()(const GenericBinding& a, const GenericBinding& b) const
    {
        const SInt32 classA = IsTransform(a) ? -1 : SInt32(a.classID);
        const SInt32 classB = IsTransform(b) ? -1 : SInt32(b.classID);
        if (classA != classB)
            return classA < classB;
        if (IsTransform(a)) {
            if (a.attribute != b.attribute)
                return a.attribute < b.attribute;
            return a.path < b.path;
        }
        if (a.isPPtrCurve != b.isPPtrCurve)
            return a.isPPtrCurve < b.isPPtrCurve;
        if (a.customType != b.customType)
            return a.customType < b.customType;
        if (a.path != b.path)
            return a.path < b.path;
        if (a.script != b.script)
            return a.script < b.script;
        return a.attribute < b.attribute;
    }
};

typedef std::map<GenericBinding, BindingNode, BindingOrder> BindingMap;

int CurveCount(const GenericBinding& binding)
{
    return IsTransform(binding) ? ValueTypeComponentCount(binding.attribute) : 1;
}

// Stays null for a clip without muscle data, which tells IndexClipCurves to skip it. Both pointers
// borrow the clip's own data.
struct ClipSource {
    const kinetra::ClipMuscleConstant* muscle = nullptr;
    const AnimationClipBindingConstant* bindings = nullptr;
};

// The constant curves come last in a clip's numbering. With 6 streamed, 2 dense and 7 constant
// curves, nonConstant is 8, the total is 15, and curves 8 to 14 are the constants.
UInt32 ClipCurveTotal(const kinetra::Clip& clip, UInt32& nonConstant)
{
    nonConstant = clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount;
    return nonConstant + clip.m_ConstantClip.data.m_Count;
}

// Null means an empty list or a failed allocation. T must be trivially copyable, as its bytes are
// copied.
template <class T>
T* CopyOut(const std::vector<T>& items, kinetra::memory::Allocator& allocator)
{
    if (items.empty())
        return nullptr;
    T* copy = static_cast<T*>(allocator.Allocate(sizeof(T) * items.size(), alignof(T)));
    if (copy != nullptr)
        std::memcpy(static_cast<void*>(copy), items.data(), sizeof(T) * items.size());
    return copy;
}

// Entries start at -1, the mark for a value the clip has no curve for. A type without values gets
// no table.
SInt16* IndexTable(UInt32 count, kinetra::memory::Allocator& allocator)
{
    if (count == 0)
        return nullptr;
    SInt16* table = allocator.ConstructArray<SInt16>(count);
    for (UInt32 i = 0; table != nullptr && i < count; ++i)
        table[i] = -1;
    return table;
}

// A missing mask, an empty one or ID 0 lets the value through. Otherwise the mask is an allow
// list: an ID that is not in it is blocked just like one whose weight is 0.
bool MaskLetsThrough(const kinetra::SkeletonMask* mask, UInt32 id)
{
    if (mask == nullptr || mask->m_Data.empty() || id == 0)
        return true;
    for (const kinetra::SkeletonMaskElement& element : mask->m_Data) {
        if (element.m_PathHash == id && element.m_Weight > 0)
            return true;
    }
    return false;
}

// What the steps of one set's build share: the inputs, the set being filled, every binding of the clips once (its
// node), and the value layout the nodes are given.
struct SetBindingsBuild {
    const kinetra::ControllerConstant& controller;
    const std::vector<PPtr<AnimationClip>>& clips;
    kinetra::memory::Allocator& allocator;
    AnimationSetBindings& set;
    kinetra::AnimationSet& animationSet;
    std::vector<ClipSource> sources;
    BindingMap nodes;
    // The count of values of each type, which the per-clip index tables are sized by.
    SInt32 positions = 0, rotations = 0, scales = 0, references = 0, floats = 0;
    // Filled in step with the counters above, so an element's position in its list equals its
    // node's valueIndex.
    std::vector<GenericBinding> floatBindings, pptrBindings;
    // Mixes the three channels, so a position in this list is not a valueIndex; BuildBoundValues
    // counts per channel to get that back.
    std::vector<TransformBinding> transformBindings;
    // The components lie back to back without offsets. To find one, walk the transform bindings
    // from the first constant one and add up the component counts.
    std::vector<float> constantValues;
    UInt64 animatedTransforms = 0;
    kinetra::ValueArrayConstant* bound = nullptr;
};

// One clip's bindings into the nodes: a transform channel stays constant while every clip holds the same constant
// curve values for it; any other binding, or a curve that varies, makes its node vary.
void ReadClipBindings(SetBindingsBuild& b, size_t c)
{
    AnimationClip* clip = b.clips[c];
    const kinetra::ClipMuscleConstant* muscle = clip != nullptr ? clip->GetMuscleClip() : nullptr;
    const kinetra::Clip* data = muscle != nullptr ? muscle->m_Clip.Get() : nullptr;
    if (data == nullptr)
        return;
    b.sources[c] = {muscle, &clip->m_ClipBindingConstant};
    kinetra::AnimationSetClip& slot = b.animationSet.m_ClipConstant[c];
    slot.m_Clip = muscle;
    slot.m_ClipIndex = SInt32(c);
    const std::vector<PPtr<Object>>& references = clip->m_ClipBindingConstant.pptrCurveMapping;
    // Points into the clip's own vector, so the clip has to outlive the set and its mapping must
    // not be resized meanwhile. The size is in bytes: 3 references give 12.
    slot.m_IntValueTable = references.empty() ? nullptr : references.data();
    slot.m_IntValueTableSize = UInt32(std::min<size_t>(references.size() * sizeof(PPtr<Object>), UINT32_MAX));
    for (int i = 0; i < 7; ++i) {
        if (muscle->m_IndexArray.items[i] != -1)
            b.animationSet.m_HasRootMotion = true;
    }
    UInt32 nonConstant = 0;
    const UInt32 total = ClipCurveTotal(*data, nonConstant);
    UInt32 curve = 0;
    for (const StoredGenericBinding& binding : clip->m_ClipBindingConstant.genericBindings) {
        // The first sight of a binding creates its node, and the code below moves it out of
        // kNotSeen, so the two passes in LayOutBindingValues reach every node.
        BindingNode& node = b.nodes[binding];
        node.binding = binding;
        const int count = CurveCount(binding);
        // A transform is constant only if all its components lie in the constant part. With
        // nonConstant 8 and a total of 15, a three-curve binding at curve 8 reads constants 0 to
        // 2. One at curve 13 would need curve 15, which is past the end, so it counts as varying
        // and nothing is read for it.
        if (!IsTransform(binding) || curve < nonConstant || curve + UInt32(count) > total) {
            node.state = kVarying;
        } else {
            const float* values = data->m_ConstantClip.data.data() + (curve - nonConstant);
            if (node.state == kNotSeen) {
                node.state = kConstant;
                std::memcpy(node.constant, values, sizeof(float) * size_t(count));
            } else if (node.state == kConstant &&
                       std::memcmp(node.constant, values, sizeof(float) * size_t(count)) != 0) {
                // The comparison is bitwise, so 0.0 against -0.0 is a difference and makes the
                // node vary.
                node.state = kVarying;
            }
        }
        // Advances for bindings of every kind, since one that gets no value still takes up its
        // place among the clip's curves.
        curve += UInt32(count);
    }
}

// The node's value type and index among those of its type, appended to its type's bindings.
void LayOutBindingNode(SetBindingsBuild& b, BindingNode& node)
{
    const GenericBinding& binding = node.binding;
    if (IsTransform(binding)) {
        node.valueCount = ValueTypeComponentCount(binding.attribute);
        switch (binding.attribute) {
        case kTransformChannelPosition:
            node.valueType = kinetra::kPositionType, node.valueIndex = b.positions++;
            break;
        case kTransformChannelRotation:
            node.valueType = kinetra::kQuaternionType, node.valueIndex = b.rotations++;
            break;
        case kTransformChannelScale:
            node.valueType = kinetra::kScaleType, node.valueIndex = b.scales++;
            break;
        default:
            // An unknown channel returns before the push below. That keeps the channels in
            // transformBindings within 1 to 3, which BuildBoundValues uses as an array index.
            node.valueType = kNotStoredType, node.valueIndex = -1, node.valueCount = 1;
            return;
        }
        b.transformBindings.push_back({binding.path, binding.attribute});
        // A constant appends its components, while a varying transform extends the animated
        // prefix. Taking the list's size for that prefix works only because LayOutBindingValues
        // passes the varying nodes first.
        if (node.state == kConstant)
            b.constantValues.insert(b.constantValues.end(), node.constant, node.constant + node.valueCount);
        else
            b.animatedTransforms = b.transformBindings.size();
    } else if (binding.isPPtrCurve != 0) {
        node.valueType = kinetra::kIntType, node.valueIndex = b.references++;
        b.pptrBindings.push_back(binding);
    } else if (binding.classID == kAnimatorClassID && binding.customType == kParameterCustomType) {
        // These bindings reach no binding list, so MapParameterValues sees only the Animator
        // bindings with another custom type.
        node.valueType = kNotStoredType, node.valueIndex = -1;
    } else {
        node.valueType = kinetra::kFloatType, node.valueIndex = b.floats++;
        b.floatBindings.push_back(binding);
    }
}

// Varying nodes first, then constant ones, each in map order; value types and indices in that order, so that the
// animated transforms are a prefix of the transform bindings and the constant values follow them in order.
void LayOutBindingValues(SetBindingsBuild& b)
{
    // Suppose A's position and B's rotation vary while A's rotation is constant. The transform
    // bindings become A position, B rotation, A rotation, with an animated count of 2. B's
    // rotation then has index 0 and A's has index 1, although A sorts first in the map.
    for (auto& entry : b.nodes) {
        if (entry.second.state == kVarying)
            LayOutBindingNode(b, entry.second);
    }
    for (auto& entry : b.nodes) {
        if (entry.second.state == kConstant)
            LayOutBindingNode(b, entry.second);
    }
    AnimationSetBindings& set = b.set;
    set.floatBindingCount = b.floatBindings.size();
    set.floatBindings = CopyOut(b.floatBindings, b.allocator);
    set.pptrBindingCount = b.pptrBindings.size();
    set.pptrBindings = CopyOut(b.pptrBindings, b.allocator);
    set.animatedTransformCount = b.animatedTransforms;
    set.transformBindingCount = b.transformBindings.size();
    set.transformBindings = CopyOut(b.transformBindings, b.allocator);
    set.constantValueCount = b.constantValues.size();
    set.constantValues = CopyOut(b.constantValues, b.allocator);
}

SInt16* ClipIndexTableOf(kinetra::AnimationSetClip& slot, UInt32 valueType)
{
    switch (valueType) {
    case kinetra::kPositionType:
        return slot.m_PositionIndices;
    case kinetra::kQuaternionType:
        return slot.m_RotationIndices;
    case kinetra::kScaleType:
        return slot.m_ScaleIndices;
    case kinetra::kFloatType:
        return slot.m_FloatIndices;
    case kinetra::kIntType:
        return slot.m_IntIndices;
    default:
        return nullptr;
    }
}

// Per clip: where each value of the layout lies among the clip's curves, and how many of its curves are bound.
void IndexClipCurves(SetBindingsBuild& b, size_t c)
{
    const ClipSource& source = b.sources[c];
    if (source.muscle == nullptr)
        return;
    kinetra::AnimationSetClip& slot = b.animationSet.m_ClipConstant[c];
    // The tables are sized by the counts of the whole set, not of this clip, because a valueIndex
    // runs over the set.
    slot.m_PositionIndices = IndexTable(UInt32(b.positions), b.allocator);
    slot.m_RotationIndices = IndexTable(UInt32(b.rotations), b.allocator);
    slot.m_ScaleIndices = IndexTable(UInt32(b.scales), b.allocator);
    slot.m_FloatIndices = IndexTable(UInt32(b.floats), b.allocator);
    slot.m_IntIndices = IndexTable(UInt32(b.references), b.allocator);
    UInt32 curve = 0;
    UInt32 pastVarying = 0;
    for (const StoredGenericBinding& binding : source.bindings->genericBindings) {
        // ReadClipBindings has walked the same list, so the node exists and no new one is added
        // here. If a clip lists a binding twice, the later curve replaces the earlier one in the
        // table.
        const BindingNode& node = b.nodes[binding];
        SInt16* table = ClipIndexTableOf(slot, node.valueType);
        // An index past the table's 16 bits is left unbound.
        if (table != nullptr && node.valueIndex >= 0 && curve <= UInt32(INT16_MAX))
            table[node.valueIndex] = SInt16(curve);
        curve += UInt32(node.valueCount);
        // The state belongs to the set, so a curve that is constant in this clip still counts if
        // another clip makes it vary. With varying nodes on curves 0 to 2 and 7 and a constant
        // node on 3 to 6, the result is 8, which covers the constants in between too.
        if (node.state == kVarying)
            pastVarying = curve;
    }
    // The slots' curves count only where the clip has them: a stored index past its curves sizes nothing.
    UInt32 nonConstant = 0;
    const UInt32 curveTotal = ClipCurveTotal(*source.muscle->m_Clip.Get(), nonConstant);
    UInt32 pastSlots = 0;
    // Turns an index into a count: in a clip with 12 curves, index 9 gives 10, while -1 and 12 are
    // passed over.
    for (SInt32 index : source.muscle->m_IndexArray.items) {
        if (index >= 0 && UInt32(index) < curveTotal)
            pastSlots = std::max(pastSlots, UInt32(index) + 1);
    }
    slot.m_BoundCurveCount = std::max(pastVarying, pastSlots);
}

// The value layout of the set: floats, references, then the transform channels, each numbered within its type.
void BuildBoundValues(SetBindingsBuild& b)
{
    const size_t valueCount = b.floatBindings.size() + b.pptrBindings.size() + b.transformBindings.size();
    kinetra::ValueArrayConstant* bound = b.allocator.Construct<kinetra::ValueArrayConstant>();
    if (bound != nullptr && bound->m_ValueArray.Resize(valueCount, b.allocator)) {
        size_t v = 0;
        for (size_t i = 0; i < b.floatBindings.size(); ++i)
            bound->m_ValueArray[v++] = {b.floatBindings[i].attribute, 0, kinetra::kFloatType, UInt32(i)};
        for (size_t i = 0; i < b.pptrBindings.size(); ++i)
            bound->m_ValueArray[v++] = {b.pptrBindings[i].attribute, 0, kinetra::kIntType, UInt32(i)};
        // Repeats the numbering of LayOutBindingNode: A position, B rotation, A rotation get the
        // indices 0, 0 and 1.
        UInt32 channelIndex[4] = {};
        for (const TransformBinding& binding : b.transformBindings) {
            const UInt32 type = binding.channel == kTransformChannelPosition   ? kinetra::kPositionType
                                : binding.channel == kTransformChannelRotation ? kinetra::kQuaternionType
                                                                               : kinetra::kScaleType;
            bound->m_ValueArray[v++] = {binding.path, 0, type, channelIndex[binding.channel]++};
        }
    }
    b.animationSet.m_BoundValues = bound;
    // Null after a failed allocation, and BuildLayerMasks then makes no masks.
    b.bound = bound;
}

// Each layer's mask over the bound values: floats always pass; the other values as the layer's skeleton mask lets
// their path through.
void BuildLayerMasks(SetBindingsBuild& b)
{
    kinetra::AnimationSet& animationSet = b.animationSet;
    const kinetra::ValueArrayConstant* bound = b.bound;
    for (UInt32 layer = 0; bound != nullptr && layer < animationSet.m_LayerCount; ++layer) {
        kinetra::ValueArrayMask* mask = kinetra::CreateValueArrayMask(bound, b.allocator);
        animationSet.m_LayerMasks[layer] = mask;
        if (mask == nullptr)
            continue;
        const kinetra::LayerConstant* constant = b.controller.m_LayerArray[layer].Get();
        const kinetra::SkeletonMask* skeletonMask = constant != nullptr ? constant->m_SkeletonMask.Get() : nullptr;
        for (const kinetra::ValueConstant& value : bound->m_ValueArray) {
            const bool on = value.m_Type == kinetra::kFloatType || MaskLetsThrough(skeletonMask, value.m_ID);
            switch (value.m_Type) {
            case kinetra::kFloatType:
                mask->m_FloatValues[value.m_Index] = on;
                break;
            case kinetra::kIntType:
                mask->m_IntValues[value.m_Index] = on;
                break;
            case kinetra::kPositionType:
                mask->m_PositionValues[value.m_Index] = on;
                break;
            case kinetra::kQuaternionType:
                mask->m_QuaternionValues[value.m_Index] = on;
                break;
            case kinetra::kScaleType:
                mask->m_ScaleValues[value.m_Index] = on;
                break;
            default:
                break;
            }
        }
    }
}

// The controller's parameters that clips animate, to their float values; and the gravity weight's value.
void MapParameterValues(SetBindingsBuild& b)
{
    kinetra::AnimationSet& animationSet = b.animationSet;
    for (size_t i = 0; i < b.floatBindings.size(); ++i) {
        // Only float bindings on the Animator can feed a parameter. If two of them find the same
        // parameter, the later one stays.
        if (b.floatBindings[i].classID != kAnimatorClassID)
            continue;
        const SInt32 parameter = kinetra::FindValueIndex(b.controller.m_Values.Get(), b.floatBindings[i].attribute);
        if (parameter >= 0 && UInt32(parameter) < animationSet.m_ValueCount)
            animationSet.m_ValueToBoundValue[parameter] = SInt32(i);
    }
    // Searches the set's bound values, unlike the lookup above, which searches the controller's
    // values. It therefore has to run after BuildBoundValues.
    animationSet.m_GravityWeightIndex =
        kinetra::FindValueIndex(b.bound, kinetra::GetValueNameID(kinetra::kGravityWeightRow));
}

}  // namespace

// Returns null only if the set itself cannot be allocated. If the runtime's animation set cannot
// be made, the caller gets a set with zero counts and a null animationSet, which
// DestroyAnimationSetBindings accepts.
AnimationSetBindings* CreateAnimationSetBindings(const kinetra::ControllerConstant& controller,
                                                 const std::vector<PPtr<AnimationClip>>& clips,
                                                 kinetra::memory::Allocator& allocator)
{
    auto* set = allocator.Construct<AnimationSetBindings>();
    if (set == nullptr)
        return nullptr;
    kinetra::AnimationSet* animationSet = kinetra::CreateAnimationSet(controller, clips.size(), allocator);
    set->animationSet = animationSet;
    if (animationSet == nullptr)
        return set;
    animationSet->m_IntTableStride = 4;
    SetBindingsBuild b{controller, clips, allocator, *set, *animationSet};
    // The steps in their order: the constant detection needs every clip before any node is laid out, and the
    // clips' index tables and the bound values read the finished layout.
    b.sources.resize(clips.size());
    for (size_t c = 0; c < clips.size(); ++c)
        ReadClipBindings(b, c);
    LayOutBindingValues(b);
    for (size_t c = 0; c < clips.size(); ++c)
        IndexClipCurves(b, c);
    BuildBoundValues(b);
    BuildLayerMasks(b);
    MapParameterValues(b);
    return set;
}

void DestroyAnimationSetBindings(AnimationSetBindings* set, kinetra::memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    allocator.Deallocate(set->floatBindings);
    allocator.Deallocate(set->pptrBindings);
    allocator.Deallocate(set->transformBindings);
    allocator.Deallocate(set->constantValues);
    if (kinetra::AnimationSet* animationSet = set->animationSet) {
        for (UInt32 layer = 0; animationSet->m_LayerMasks != nullptr && layer < animationSet->m_LayerCount; ++layer)
            kinetra::DestroyValueArrayMask(animationSet->m_LayerMasks[layer], allocator);
        // The bound values were built here, so they are released here, after the masks created
        // from them. Clearing the pointer leaves DestroyAnimationSet no stale one.
        kinetra::DestroyValueArrayConstant(animationSet->m_BoundValues, allocator);
        animationSet->m_BoundValues = nullptr;
        kinetra::DestroyAnimationSet(animationSet, allocator);
    }
    allocator.Deallocate(set);
}
