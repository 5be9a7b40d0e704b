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

struct ClipSource {
    const kinetra::ClipMuscleConstant* muscle = nullptr;
    const AnimationClipBindingConstant* bindings = nullptr;
};

UInt32 ClipCurveTotal(const kinetra::Clip& clip, UInt32& nonConstant)
{
    nonConstant = clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount;
    return nonConstant + clip.m_ConstantClip.data.m_Count;
}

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

SInt16* IndexTable(UInt32 count, kinetra::memory::Allocator& allocator)
{
    if (count == 0)
        return nullptr;
    SInt16* table = allocator.ConstructArray<SInt16>(count);
    for (UInt32 i = 0; table != nullptr && i < count; ++i)
        table[i] = -1;
    return table;
}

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

}  // namespace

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

    // The clips that take part, and the constant detection over all of them.
    std::vector<ClipSource> sources(clips.size());
    BindingMap nodes;
    for (size_t c = 0; c < clips.size(); ++c) {
        AnimationClip* clip = clips[c];
        const kinetra::ClipMuscleConstant* muscle = clip != nullptr ? clip->GetMuscleClip() : nullptr;
        const kinetra::Clip* data = muscle != nullptr ? muscle->m_Clip.Get() : nullptr;
        if (data == nullptr)
            continue;
        sources[c] = {muscle, &clip->m_ClipBindingConstant};
        kinetra::AnimationSetClip& slot = animationSet->m_ClipConstant[c];
        slot.m_Clip = muscle;
        slot.m_ClipIndex = SInt32(c);
        const std::vector<PPtr<Object>>& references = clip->m_ClipBindingConstant.pptrCurveMapping;
        slot.m_IntValueTable = references.empty() ? nullptr : references.data();
        slot.m_IntValueTableSize = UInt32(std::min<size_t>(references.size() * sizeof(PPtr<Object>), UINT32_MAX));
        for (int i = 0; i < 7; ++i) {
            if (muscle->m_IndexArray.items[i] != -1)
                animationSet->m_HasRootMotion = true;
        }
        UInt32 nonConstant = 0;
        const UInt32 total = ClipCurveTotal(*data, nonConstant);
        UInt32 curve = 0;
        for (const StoredGenericBinding& binding : clip->m_ClipBindingConstant.genericBindings) {
            BindingNode& node = nodes[binding];
            node.binding = binding;
            const int count = CurveCount(binding);
            if (!IsTransform(binding) || curve < nonConstant || curve + UInt32(count) > total) {
                node.state = kVarying;
            } else {
                const float* values = data->m_ConstantClip.data.data() + (curve - nonConstant);
                if (node.state == kNotSeen) {
                    node.state = kConstant;
                    std::memcpy(node.constant, values, sizeof(float) * size_t(count));
                } else if (node.state == kConstant &&
                           std::memcmp(node.constant, values, sizeof(float) * size_t(count)) != 0) {
                    node.state = kVarying;
                }
            }
            curve += UInt32(count);
        }
    }

    // Varying nodes first, then constant ones, each in map order; value types and indices in that order.
    std::vector<BindingNode*> collected;
    for (auto& entry : nodes) {
        if (entry.second.state == kVarying)
            collected.push_back(&entry.second);
    }
    for (auto& entry : nodes) {
        if (entry.second.state == kConstant)
            collected.push_back(&entry.second);
    }
    SInt32 positions = 0, rotations = 0, scales = 0, references = 0, floats = 0;
    std::vector<GenericBinding> floatBindings, pptrBindings;
    std::vector<TransformBinding> transformBindings;
    std::vector<float> constantValues;
    UInt64 animatedTransforms = 0;
    for (BindingNode* node : collected) {
        const GenericBinding& binding = node->binding;
        if (IsTransform(binding)) {
            node->valueCount = ValueTypeComponentCount(binding.attribute);
            switch (binding.attribute) {
            case kTransformChannelPosition:
                node->valueType = kinetra::kPositionType, node->valueIndex = positions++;
                break;
            case kTransformChannelRotation:
                node->valueType = kinetra::kQuaternionType, node->valueIndex = rotations++;
                break;
            case kTransformChannelScale:
                node->valueType = kinetra::kScaleType, node->valueIndex = scales++;
                break;
            default:
                node->valueType = kNotStoredType, node->valueIndex = -1, node->valueCount = 1;
                continue;
            }
            transformBindings.push_back({binding.path, binding.attribute});
            if (node->state == kConstant)
                constantValues.insert(constantValues.end(), node->constant, node->constant + node->valueCount);
            else
                animatedTransforms = transformBindings.size();
        } else if (binding.isPPtrCurve != 0) {
            node->valueType = kinetra::kIntType, node->valueIndex = references++;
            pptrBindings.push_back(binding);
        } else if (binding.classID == kAnimatorClassID && binding.customType == kParameterCustomType) {
            node->valueType = kNotStoredType, node->valueIndex = -1;
        } else {
            node->valueType = kinetra::kFloatType, node->valueIndex = floats++;
            floatBindings.push_back(binding);
        }
    }
    set->floatBindingCount = floatBindings.size();
    set->floatBindings = CopyOut(floatBindings, allocator);
    set->pptrBindingCount = pptrBindings.size();
    set->pptrBindings = CopyOut(pptrBindings, allocator);
    set->animatedTransformCount = animatedTransforms;
    set->transformBindingCount = transformBindings.size();
    set->transformBindings = CopyOut(transformBindings, allocator);
    set->constantValueCount = constantValues.size();
    set->constantValues = CopyOut(constantValues, allocator);

    // Per clip: where each value of the layout lies among the clip's curves.
    for (size_t c = 0; c < clips.size(); ++c) {
        if (sources[c].muscle == nullptr)
            continue;
        kinetra::AnimationSetClip& slot = animationSet->m_ClipConstant[c];
        slot.m_PositionIndices = IndexTable(UInt32(positions), allocator);
        slot.m_RotationIndices = IndexTable(UInt32(rotations), allocator);
        slot.m_ScaleIndices = IndexTable(UInt32(scales), allocator);
        slot.m_FloatIndices = IndexTable(UInt32(floats), allocator);
        slot.m_IntIndices = IndexTable(UInt32(references), allocator);
        UInt32 curve = 0;
        UInt32 pastVarying = 0;
        for (const StoredGenericBinding& binding : sources[c].bindings->genericBindings) {
            const BindingNode& node = nodes[binding];
            SInt16* table = nullptr;
            switch (node.valueType) {
            case kinetra::kPositionType:
                table = slot.m_PositionIndices;
                break;
            case kinetra::kQuaternionType:
                table = slot.m_RotationIndices;
                break;
            case kinetra::kScaleType:
                table = slot.m_ScaleIndices;
                break;
            case kinetra::kFloatType:
                table = slot.m_FloatIndices;
                break;
            case kinetra::kIntType:
                table = slot.m_IntIndices;
                break;
            default:
                break;
            }
            if (table != nullptr && node.valueIndex >= 0 && curve <= UInt32(INT16_MAX))
                table[node.valueIndex] = SInt16(curve);
            curve += UInt32(node.valueCount);
            if (node.state == kVarying)
                pastVarying = curve;
        }
        // The slots' curves count only where the clip has them: a stored index past its curves sizes nothing.
        UInt32 nonConstant = 0;
        const UInt32 curveTotal = ClipCurveTotal(*sources[c].muscle->m_Clip.Get(), nonConstant);
        UInt32 pastSlots = 0;
        for (SInt32 index : sources[c].muscle->m_IndexArray.items) {
            if (index >= 0 && UInt32(index) < curveTotal)
                pastSlots = std::max(pastSlots, UInt32(index) + 1);
        }
        slot.m_BoundCurveCount = std::max(pastVarying, pastSlots);
    }

    // The value layout of the set, its layers' masks, the parameters and the gravity weight.
    const size_t valueCount = floatBindings.size() + pptrBindings.size() + transformBindings.size();
    kinetra::ValueArrayConstant* bound = allocator.Construct<kinetra::ValueArrayConstant>();
    if (bound != nullptr && bound->m_ValueArray.Resize(valueCount, allocator)) {
        size_t v = 0;
        for (size_t i = 0; i < floatBindings.size(); ++i)
            bound->m_ValueArray[v++] = {floatBindings[i].attribute, 0, kinetra::kFloatType, UInt32(i)};
        for (size_t i = 0; i < pptrBindings.size(); ++i)
            bound->m_ValueArray[v++] = {pptrBindings[i].attribute, 0, kinetra::kIntType, UInt32(i)};
        UInt32 channelIndex[4] = {};
        for (const TransformBinding& binding : transformBindings) {
            const UInt32 type = binding.channel == kTransformChannelPosition   ? kinetra::kPositionType
                                : binding.channel == kTransformChannelRotation ? kinetra::kQuaternionType
                                                                               : kinetra::kScaleType;
            bound->m_ValueArray[v++] = {binding.path, 0, type, channelIndex[binding.channel]++};
        }
    }
    animationSet->m_BoundValues = bound;
    for (UInt32 layer = 0; bound != nullptr && layer < animationSet->m_LayerCount; ++layer) {
        kinetra::ValueArrayMask* mask = kinetra::CreateValueArrayMask(bound, allocator);
        animationSet->m_LayerMasks[layer] = mask;
        if (mask == nullptr)
            continue;
        const kinetra::LayerConstant* constant = controller.m_LayerArray[layer].Get();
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
    for (size_t i = 0; i < floatBindings.size(); ++i) {
        if (floatBindings[i].classID != kAnimatorClassID)
            continue;
        const SInt32 parameter = kinetra::FindValueIndex(controller.m_Values.Get(), floatBindings[i].attribute);
        if (parameter >= 0 && UInt32(parameter) < animationSet->m_ValueCount)
            animationSet->m_ValueToBoundValue[parameter] = SInt32(i);
    }
    animationSet->m_GravityWeightIndex =
        kinetra::FindValueIndex(bound, kinetra::GetValueNameID(kinetra::kGravityWeightRow));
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
        kinetra::DestroyValueArrayConstant(animationSet->m_BoundValues, allocator);
        animationSet->m_BoundValues = nullptr;
        kinetra::DestroyAnimationSet(animationSet, allocator);
    }
    allocator.Deallocate(set);
}
