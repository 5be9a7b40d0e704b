// Blending of a component's states into its bound curves: layer weights (higher layers take their share
// first), the fast path over at most 32 active states with per-curve state masks, and the general path.
#include "Runtime/Animation/Animation.h"
#include "Runtime/Objects/Transform.h"

#include <cmath>
#include <vector>

namespace {

// Shared cut-off: it decides whether a state takes part, whether a total of shares is large enough
// to divide by and, on the general path, whether a single share counts.
constexpr float kMinimumWeight = 0.0001f;

bool IsBlended(const AnimationState& state)
{
    return state.GetClip() != nullptr && state.IsEnabled() && state.GetWeight() > kMinimumWeight;
}

// W[j] for the states of the list: grouped by runs of one layer, each group scaled by what the groups before it
// left, then normalised; 0 for states not included and when the total is 0.0001 or less.
template <class Included>
void ComputeLayerWeights(AnimationState* const* states, size_t count, Included included, std::vector<float>& weights,
                         std::vector<int>& groups, std::vector<float>& groupSums)
{
    // The caller passes the same three vectors for many curves, so everything left from the
    // previous call must be reset here.
    weights.assign(count, 0.0f);
    groups.assign(count, 0);
    groupSums.assign(count + 1, 0.0f);
    int g = 0;
    for (size_t j = 0; j < count; ++j) {
        if (!included(j))
            continue;
        if (j > 0 && states[j]->GetLayer() != states[j - 1]->GetLayer())
            ++g;
        groupSums[size_t(g)] += states[j]->GetWeight();
        groups[j] = g;
        weights[j] = states[j]->GetWeight();
    }
    float remaining = 1.0f;
    std::vector<float> scale(size_t(g) + 1, 0.0f);
    for (int k = 0; k <= g; ++k) {
        // A group whose weights sum to less than 1 keeps them and passes the rest on; a larger sum
        // is scaled down to fit. With 0.3 in the first group and 1 in the second, the scales are 1
        // and 0.7, giving shares 0.3 and 0.7. Two states of weight 1 in the first group get 0.5
        // each and leave 0 for later groups. The floor of 1 also prevents a division by zero for
        // an empty group.
        scale[size_t(k)] = remaining / std::max(groupSums[size_t(k)], 1.0f);
        remaining = std::max(remaining - remaining * groupSums[size_t(k)], 0.0f);
    }
    float total = 0.0f;
    for (size_t j = 0; j < count; ++j) {
        weights[j] = included(j) ? scale[size_t(groups[j])] * weights[j] : 0.0f;
        total += weights[j];
    }
    // Normalising means a lone state of weight 0.25 still drives its curve fully, with no mixing
    // in of the property's current value.
    for (float& w : weights)
        w = total > kMinimumWeight ? w / total : 0.0f;
}

// Notifies the owner of a run of float and bool field curves once, when the next owner differs.
struct OwnerNotifier {
    Object* pending = nullptr;
    void Touch(Object* owner)
    {
        // Only neighbouring curves of one owner are merged; an owner that returns after another is
        // notified again. The last owner stays pending until the caller flushes.
        if (owner != pending)
            Flush();
        pending = owner;
    }
    void Flush()
    {
        if (pending != nullptr)
            pending->AwakeFromLoad(kDefaultAwakeFromLoad);
        pending = nullptr;
    }
};

// Adds up the contributing states' curves of one kind (a curve type whose values add and scale) at their wrapped
// times, each by its weight; false when no state contributes.
template <class CurveType, class Value, class Contributes>
bool SumWeightedCurves(size_t index, AnimationState* const* states, size_t count, const std::vector<float>& weights,
                       Contributes contributes, Value& sum)
{
    bool any = false;
    for (size_t j = 0; j < count; ++j) {
        if (!contributes(j))
            continue;
        // The cast is unchecked: entry index of the state's curve array must have the type that
        // the bound curve's kind implies.
        auto* curve = static_cast<CurveType*>(states[j]->GetCurves()[index]);
        sum += curve->curve.EvaluateClamp(states[j]->GetWrappedTime()) * weights[j];
        any = true;
    }
    return any;
}

// Writes one blended value straight into the bound target. When no state contributes, the target
// keeps its present value.
void WriteCurve(const AnimationBoundCurve& bound, size_t index, AnimationState* const* states, size_t count,
                const std::vector<float>& weights, bool skipSmall, OwnerNotifier& notifier)
{
    const UInt32 kind = bound.Kind();
    if (kind == kBoundCurveUnbound)
        return;
    auto contributes = [&](size_t j) {
        return states[j]->GetCurves() != nullptr && states[j]->GetCurves()[index] != nullptr && weights[j] > 0.0f &&
               (!skipSmall || weights[j] > kMinimumWeight);
    };
    if (kind == kBoundCurvePosition || kind == kBoundCurveScale) {
        Vector3f sum(0, 0, 0);
        if (!SumWeightedCurves<Vector3Curve>(index, states, count, weights, contributes, sum))
            return;
        *reinterpret_cast<Vector3f*>(uintptr_t(bound.target)) = sum;
        if (kind == kBoundCurveScale)
            static_cast<Transform*>(bound.targetObject)->UpdateTransformType();
        return;
    }
    if (kind == kBoundCurveRotation) {
        bool any = false;
        Quaternionf sum(0, 0, 0, 0);
        for (size_t j = 0; j < count; ++j) {
            if (!contributes(j))
                continue;
            auto* curve = static_cast<QuaternionCurve*>(states[j]->GetCurves()[index]);
            const Quaternionf q = curve->curve.EvaluateClamp(states[j]->GetWrappedTime());
            // q and -q are the same rotation, so a sample pointing away from the running sum is
            // subtracted. Otherwise q and -q at 0.5 each would cancel to zero instead of giving q.
            // The first sample meets a zero sum, so its dot product is 0 and it is added.
            sum = Dot(sum, q) < 0 ? sum - q * weights[j] : sum + q * weights[j];
            any = true;
        }
        if (!any)
            return;
        // A weighted sum of quaternions is generally not of unit length; one too short to divide
        // by becomes the identity.
        const float length = Magnitude(sum);
        *reinterpret_cast<Quaternionf*>(uintptr_t(bound.target)) =
            length < 0.00001f ? Quaternionf::identity() : sum * (1.0f / length);
        return;
    }
    float sum = 0.0f;
    if (!SumWeightedCurves<FloatCurve>(index, states, count, weights, contributes, sum))
        return;
    SetBoundCurveFloatValue(bound, sum);
    if (kind == kBoundCurveFloat || kind == kBoundCurveBool)
        notifier.Touch(bound.targetObject);
}

}  // namespace

void BlendAnimationStates(Animation& animation)
{
    dynamic_array<AnimationBoundCurve>& bound = animation.m_BoundCurves;
    std::vector<float> weights;
    std::vector<int> groups;
    std::vector<float> groupSums;
    OwnerNotifier notifier;

    AnimationState* active[Animation::kMaxActiveStates];
    size_t activeCount = 0;
    bool general = false;
    const Animation::States& states = animation.m_States;
    for (size_t i = 0; i < states.size(); ++i) {
        if (!IsBlended(*states[i]))
            continue;
        if (activeCount == Animation::kMaxActiveStates) {
            general = true;
            break;
        }
        active[activeCount++] = states[i];
    }
    // More than 32 blended states do not fit the mask, so shares are worked out afresh for each
    // curve over the full state list. The saved active list and the masks stay untouched.
    if (general) {
        for (size_t k = 0; k < bound.size(); ++k) {
            auto included = [&](size_t j) {
                return IsBlended(*states[j]) && states[j]->GetCurves() != nullptr &&
                       states[j]->GetCurves()[k] != nullptr;
            };
            ComputeLayerWeights(states.data(), states.size(), included, weights, groups, groupSums);
            WriteCurve(bound[k], k, states.data(), states.size(), weights, true, notifier);
        }
        notifier.Flush();
        return;
    }

    // Masks are kept while the same states are active in the same order; changed weights or times
    // do not matter. Code that replaces bound curves or a state's curve array must therefore also
    // invalidate the saved list.
    bool same = int(activeCount) == animation.m_ActiveStateCount;
    for (size_t j = 0; same && j < activeCount; ++j)
        same = animation.m_ActiveStates[j] == active[j];
    if (!same) {
        animation.m_ActiveStateCount = int(activeCount);
        for (size_t j = 0; j < activeCount; ++j)
            animation.m_ActiveStates[j] = active[j];
        for (size_t k = 0; k < bound.size(); ++k) {
            UInt32 mask = 0;
            for (size_t j = 0; j < activeCount; ++j) {
                // Bit j stands for active[j]: if only states 0 and 2 have this curve, the mask is
                // 5. States without the curve take no share of it, so later layers can fill in.
                if (active[j]->GetCurves() != nullptr && active[j]->GetCurves()[k] != nullptr)
                    mask |= 1u << j;
            }
            bound[k].stateMask = mask;
        }
    }
    if (animation.m_ActiveStateCount <= 0)
        return;
    UInt32 previousMask = 0;
    bool computed = false;
    for (size_t k = 0; k < bound.size(); ++k) {
        const UInt32 mask = bound[k].stateMask;
        // Shares depend only on the mask within one call, so a run of curves with equal masks
        // reuses them.
        if (!computed || mask != previousMask) {
            auto included = [&](size_t j) { return (mask & (1u << j)) != 0; };
            ComputeLayerWeights(active, activeCount, included, weights, groups, groupSums);
            previousMask = mask;
            computed = true;
        }
        if (mask != 0)
            WriteCurve(bound[k], k, active, activeCount, weights, false, notifier);
    }
    notifier.Flush();
}
