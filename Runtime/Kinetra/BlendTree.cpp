/*
 * Turns the parameter values into a flat list of weighted clips and one duration for a blend tree.
 * EvaluateBlendTree first asks KeptOutputHolds whether the previous result still stands; otherwise
 * it walks the node array once from the root, and each inner node's weight is split among its
 * children by the function for its blend type. The workspace carries the node weights, the child
 * weights of the node at hand and the record of parameters read, so one workspace serves one
 * evaluation at a time. Create the output and workspace before evaluating; both come from an
 * allocator and must go back to the same one.
 */
#include "Runtime/Kinetra/BlendTree.h"

#include "Runtime/Kinetra/ClipMuscleConstant.h"

#include <cmath>
#include <cstring>

namespace kinetra {

namespace {

// A float parameter's value; false when the constant has no such parameter or it is not a float held in the
// values. A value that is not finite reads 0, so no weight is computed from it.
bool ReadFloatParameter(const BlendTreeInput& input, UInt32 id, float& value, BlendTreeWorkspace& workspace)
{
    // Set before the checks because DirectWeights ignores the result and relies on a failed read
    // leaving 0 here.
    value = 0;
    if (input.m_Parameters == nullptr || input.m_Values == nullptr || id == kNoIndex)
        return false;
    const SInt32 index = FindValueIndex(input.m_Parameters, id);
    if (index < 0)
        return false;
    const ValueConstant& parameter = input.m_Parameters->m_ValueArray[size_t(index)];
    if (parameter.m_Type != kFloatType || parameter.m_Index >= input.m_Values->m_FloatValues.size())
        return false;
    const float stored = input.m_Values->m_FloatValues[parameter.m_Index];
    // The count stops one past the room available. With kKeptReads at 4, a fifth read moves it
    // from 4 to 5 without storing anything, and 5 tells the evaluation that the record is
    // incomplete.
    if (workspace.m_LastReadCount < BlendTreeWorkspace::kKeptReads) {
        workspace.m_LastReadIndex[workspace.m_LastReadCount] = parameter.m_Index;
        // The raw bits are kept, before a non-finite value is replaced, so that a later comparison
        // is against what the array really holds.
        std::memcpy(&workspace.m_LastReadBits[workspace.m_LastReadCount], &stored, sizeof(stored));
    }
    if (workspace.m_LastReadCount <= BlendTreeWorkspace::kKeptReads)
        ++workspace.m_LastReadCount;
    value = std::isfinite(stored) ? stored : 0.0f;
    return true;
}

bool IsZero(const BlendVector2& v) { return v.x == 0 && v.y == 0; }
float Length(const BlendVector2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

float ClipLength(const AnimationSet* set, size_t record)
{
    // Gives 0 for a record past the set's clips, so a tree with more leaves than the set has
    // records still evaluates; those leaves add nothing to the duration.
    if (set == nullptr || set->m_ClipConstant == nullptr || record >= set->m_ClipCount)
        return 0;
    const ClipMuscleConstant* clip = set->m_ClipConstant[record].m_Clip;
    return clip != nullptr ? clip->m_StopTime - clip->m_StartTime : 0.0f;
}

void SanitizeWeights(float* weights, UInt32 count)
{
    for (UInt32 i = 0; i < count; ++i) {
        if (!std::isfinite(weights[i]))
            weights[i] = 0;
    }
}

void DirectWeights(const BlendDirectDataConstant& data, const BlendTreeInput& input, float* weights, UInt32 count,
                   BlendTreeWorkspace& workspace)
{
    float sum = 0;
    for (UInt32 k = 0; k < count; ++k) {
        const UInt32 id = k < data.m_ChildBlendEventIDArray.size() ? data.m_ChildBlendEventIDArray[k] : kNoIndex;
        float f = 0;
        ReadFloatParameter(input, id, f, workspace);  // a missing parameter counts as 0
        // Negative parameters weigh nothing.
        weights[k] = f >= 0 ? f : 0.0f;
        sum += f;
    }
    // Only a sum above 1 is scaled down. Parameters 1 and 3 become 0.25 and 0.75, while 0.2 and
    // 0.3 stay as they are and leave the total at 0.5.
    if (data.m_NormalizedBlendValues && sum > 1.0f) {
        for (UInt32 k = 0; k < count; ++k)
            weights[k] /= sum;
    }
}

// Child weights of one inner node; false when its blend parameter is missing (its children then weigh 0).
bool ComputeChildWeights(const BlendTreeNodeConstant& node, const BlendTreeInput& input, BlendTreeWorkspace& workspace,
                         UInt32 count)
{
    float* const weights = workspace.m_ChildWeights;
    BlendVector2* const scratch = workspace.m_Scratch;
    // Cleared before any return, because the caller pushes these weights down without looking at
    // the result; stale weights of the previous node would otherwise reach this node's children.
    for (UInt32 k = 0; k < count; ++k)
        weights[k] = 0;
    if (node.m_BlendType == kBlendDirect) {
        if (const BlendDirectDataConstant* data = node.m_BlendDirectData.Get())
            DirectWeights(*data, input, weights, count, workspace);
        return true;
    }
    // Relies on kBlendDirect being the highest type value handled. An unknown type stops here,
    // before a parameter is read and recorded.
    if (node.m_BlendType > kBlendDirect)
        return false;
    float x = 0, y = 0;
    if (!ReadFloatParameter(input, node.m_BlendEventID, x, workspace))
        return false;
    // A 1D node skips the second parameter, so a missing one does not silence its children and no
    // extra read uses up the record.
    if (node.m_BlendType != kBlend1d && !ReadFloatParameter(input, node.m_BlendEventYID, y, workspace))
        return false;
    switch (node.m_BlendType) {
    case kBlend1d:
        if (const Blend1dDataConstant* data = node.m_Blend1dData.Get())
            Blend1dWeights(*data, x, weights, count);
        break;
    case kBlend2dSimpleDirectional:
        if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
            Blend2dSimpleDirectionalWeights(*data, x, y, weights, count);
        break;
    case kBlend2dFreeformDirectional:
        if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
            Blend2dFreeformDirectionalWeights(*data, x, y, weights, scratch, count);
        break;
    case kBlend2dFreeformCartesian:
        if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
            Blend2dFreeformCartesianWeights(*data, x, y, weights, scratch, count);
        break;
    default:
        break;
    }
    SanitizeWeights(weights, count);
    return true;
}

}  // namespace

// If the slots cannot be allocated the output is still returned, with capacity 0; evaluation then
// stores no leaf. Only a null result means that there is no output at all.
BlendTreeOutput* CreateBlendTreeOutput(UInt32 capacity, memory::Allocator& allocator)
{
    BlendTreeOutput* output = allocator.Construct<BlendTreeOutput>();
    if (output == nullptr)
        return nullptr;
    output->m_Leaves = allocator.ConstructArray<BlendTreeLeaf>(capacity);
    output->m_Capacity = output->m_Leaves != nullptr ? capacity : 0;
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    // The slots go first, since their address is held in the output itself.
    allocator.Deallocate(output->m_Leaves);
    allocator.Deallocate(output);
}

BlendTreeWorkspace* CreateBlendTreeWorkspace(UInt32 nodeCount, memory::Allocator& allocator)
{
    BlendTreeWorkspace* workspace = allocator.Construct<BlendTreeWorkspace>();
    if (workspace == nullptr)
        return nullptr;
    workspace->m_NodeWeights = allocator.ConstructArray<float>(nodeCount);
    workspace->m_ChildWeights = allocator.ConstructArray<float>(nodeCount);
    workspace->m_Scratch = allocator.ConstructArray<BlendVector2>(nodeCount);
    // The three arrays count as usable only together. If one is missing the count is 0, so
    // evaluation visits no node, touches none of them and reports a duration of 1.
    workspace->m_NodeCount =
        workspace->m_NodeWeights != nullptr && workspace->m_ChildWeights != nullptr && workspace->m_Scratch != nullptr
            ? nodeCount
            : 0;
    return workspace;
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    allocator.Deallocate(workspace->m_NodeWeights);
    allocator.Deallocate(workspace->m_ChildWeights);
    allocator.Deallocate(workspace->m_Scratch);
    allocator.Deallocate(workspace);
}

namespace {

// The output holds what evaluating the tree with these inputs gives: the last evaluation with the workspace
// filled it from the same tree, inputs and parameter bits (the constants are loaded once and not changed).
bool KeptOutputHolds(const BlendTreeConstant& tree, const BlendTreeInput& input, const BlendTreeOutput& output,
                     const BlendTreeWorkspace& workspace, const AnimationSet* set, UInt32 leafIndexOffset)
{
    // A null m_LastTree can never equal the address of a tree, so a workspace with nothing kept
    // fails at the first test. The read count is checked here too, because the loop below uses it
    // to index arrays of kKeptReads entries.
    if (workspace.m_LastTree != &tree || workspace.m_LastOutput != &output || workspace.m_LastSet != set ||
        workspace.m_LastLeafIndexOffset != leafIndexOffset || workspace.m_LastParameters != input.m_Parameters ||
        workspace.m_LastValues != input.m_Values || workspace.m_LastReadCount > BlendTreeWorkspace::kKeptReads)
        return false;
    for (UInt32 r = 0; r < workspace.m_LastReadCount; ++r) {
        const UInt32 index = workspace.m_LastReadIndex[r];
        // The index was valid when it was recorded, but the array is looked up again and may have
        // become shorter.
        if (input.m_Values == nullptr || index >= input.m_Values->m_FloatValues.size())
            return false;
        UInt32 bits;
        // Comparing bits rather than floats lets an unchanged NaN match itself. A change from 0 to
        // -0 counts as different and merely costs a new evaluation.
        std::memcpy(&bits, &input.m_Values->m_FloatValues[index], sizeof(bits));
        if (bits != workspace.m_LastReadBits[r])
            return false;
    }
    return true;
}

}  // namespace

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const AnimationSet* set, UInt32 leafIndexOffset)
{
    if (KeptOutputHolds(tree, input, output, workspace, set, leafIndexOffset))
        return;
    // Drops the old record before the output is touched; it becomes valid again only at the end,
    // if all reads fitted.
    workspace.m_LastTree = nullptr;
    workspace.m_LastReadCount = 0;
    // Only the clip ID is reset. Weight and the other fields of an unused slot may date from an
    // earlier evaluation, so the ID must be tested before they are used.
    for (UInt32 i = 0; i < output.m_Capacity; ++i)
        output.m_Leaves[i].m_ClipID = kNoIndex;
    output.m_Duration = 0;
    // Nodes past the workspace (a tree larger than the one it was sized for) are not visited.
    const UInt32 nodeCount =
        tree.m_NodeArray.m_Count < workspace.m_NodeCount ? tree.m_NodeArray.m_Count : workspace.m_NodeCount;
    for (UInt32 n = 0; n < nodeCount; ++n)
        workspace.m_NodeWeights[n] = 0;
    // Node 0 is the root and carries the full weight; all other weights derive from it.
    if (nodeCount != 0)
        workspace.m_NodeWeights[0] = 1;

    // Two separate counts: leafOrdinal advances for every clip node, even one without weight,
    // while appended counts the slots filled. With offset 10 and three clip nodes weighing 0, 0.4
    // and 0.6, slots 0 and 1 are filled and use clip records 11 and 12.
    UInt32 leafOrdinal = 0;
    UInt32 appended = 0;
    float weightSum = 0;
    float duration = 0;
    for (UInt32 n = 0; n < nodeCount; ++n) {
        const BlendTreeNodeConstant* node = tree.m_NodeArray[n].Get();
        if (node == nullptr)
            continue;
        const float weight = workspace.m_NodeWeights[n];
        if (node->m_ClipID != kNoIndex) {
            // Appends stop at the capacity (weights of unsorted 1D thresholds can reach more leaves than it).
            if (weight > 0 && appended < output.m_Capacity) {
                // Widened before the addition so that a large offset does not wrap in 32 bits.
                const float length = ClipLength(set, size_t(leafIndexOffset) + leafOrdinal);
                BlendTreeLeaf& leaf = output.m_Leaves[appended++];
                leaf.m_Weight = weight;
                leaf.m_ClipID = node->m_ClipID;
                // The node's duration acts as a stretch factor: 2 gives a time scale of 0.5. Zero
                // falls back to 1 instead of dividing by zero.
                leaf.m_TimeScale = node->m_Duration != 0 ? 1.0f / node->m_Duration : 1.0f;
                leaf.m_Mirror = node->m_Mirror;
                leaf.m_CycleOffset = node->m_CycleOffset;
                // A negative node duration still adds positive time. A clip of length 1.5 with
                // node duration 2 and weight 0.5 contributes 1.5.
                const float contribution = std::fabs(length * node->m_Duration) * weight;
                duration += std::isfinite(contribution) ? contribution : 0.0f;
                weightSum += weight;
            }
            ++leafOrdinal;
            continue;
        }
        // The child weight and scratch arrays have m_NodeCount entries, so a longer child list is
        // cut to that size.
        const UInt32 children =
            node->m_ChildIndices.m_Count < workspace.m_NodeCount ? node->m_ChildIndices.m_Count : workspace.m_NodeCount;
        if (children == 0)
            continue;
        ComputeChildWeights(*node, input, workspace, children);
        for (UInt32 k = 0; k < children; ++k) {
            const UInt32 child = node->m_ChildIndices[k];
            // A child must come after its parent. That way its weight is settled before the walk
            // reaches it, and a link back to an earlier node cannot form a loop. The weight is
            // assigned, not added, so a node linked twice keeps the value written last.
            if (child > n && child < nodeCount)
                workspace.m_NodeWeights[child] = workspace.m_ChildWeights[k] * weight;
        }
    }
    // A total below 1 is averaged out: a single leaf of length 2, node duration 1 and weight 0.5
    // contributes 1, and dividing by 0.5 restores 2. Totals above 1, which direct blending can
    // give, are left undivided.
    if (weightSum == 0)
        duration = 1;
    else if (weightSum < 1)
        duration /= weightSum;
    output.m_Duration = duration;
    // The inputs are remembered by address only, which is what KeptOutputHolds compares. If too
    // many parameters were read, m_LastTree stays null and the next call evaluates afresh.
    if (workspace.m_LastReadCount <= BlendTreeWorkspace::kKeptReads) {
        workspace.m_LastTree = &tree;
        workspace.m_LastOutput = &output;
        workspace.m_LastSet = set;
        workspace.m_LastLeafIndexOffset = leafIndexOffset;
        workspace.m_LastParameters = input.m_Parameters;
        workspace.m_LastValues = input.m_Values;
    }
}

void Blend1dWeights(const Blend1dDataConstant& data, float x, float* weights, UInt32 count)
{
    const BlobArray<float>& t = data.m_ChildThresholdArray;
    const UInt32 n = count < t.m_Count ? count : t.m_Count;
    for (UInt32 i = 0; i < count; ++i)
        weights[i] = 0;  // children without a threshold weigh nothing
    if (n == 0)
        return;
    // Clamping gives the end children full weight outside the range. It also disposes of a NaN x,
    // since fmax returns the other operand, here the first threshold.
    x = std::fmax(x, t[0]);
    x = std::fmin(x, t[n - 1]);
    float sum = 0;
    for (UInt32 i = 0; i < n; ++i) {
        const float v = t[i];
        float w;
        // Each child's weight falls linearly from 1 at its own threshold to 0 at the neighbour on
        // the side where x lies. With thresholds 0, 1 and 3 and x at 1.5, the weights are 0, (1.5
        // - 3) / (1 - 3) = 0.75 and (1.5 - 1) / (3 - 1) = 0.25.
        if (x >= v) {
            if (i + 1 == n) {
                w = 1;
            } else {
                const float b = t[i + 1];
                w = x > b ? 0.0f : (v != b ? (x - b) / (v - b) : 0.0f);  // equal thresholds: the next one weighs
            }
        } else if (i == 0) {
            // Despite the clamp, x can lie below the first threshold, for example when the last
            // threshold is smaller than the first.
            w = 1;
        } else {
            const float b = t[i - 1];
            w = x < b ? 0.0f : (v != b ? (x - b) / (v - b) : 0.0f);
        }
        weights[i] = std::isfinite(w) ? w : 0.0f;
        sum += weights[i];
    }
    // Sorted thresholds sum to 1 already; unsorted ones may weigh more than two children, and are brought to 1.
    if (sum > 0 && std::fabs(sum - 1.0f) > 1e-5f) {
        for (UInt32 i = 0; i < n; ++i)
            weights[i] /= sum;
    }
}

void Blend2dSimpleDirectionalWeights(const Blend2dDataConstant& data, float x, float y, float* weights, UInt32 count)
{
    const UInt32 n = count < data.m_ChildPositionArray.m_Count ? count : data.m_ChildPositionArray.m_Count;
    for (UInt32 i = 0; i < count; ++i)
        weights[i] = 0;
    if (n == 0)
        return;
    // A lone child takes everything, wherever it is placed.
    if (n == 1) {
        weights[0] = 1;
        return;
    }
    const BlendVector2* p = data.m_ChildPositionArray.data();
    // The origin has no direction to compare, so it is settled here: a child placed there takes
    // all, otherwise the children share evenly.
    if (x == 0 && y == 0) {
        for (UInt32 i = 0; i < n; ++i) {
            if (IsZero(p[i])) {
                weights[i] = 1;
                return;
            }
        }
        for (UInt32 i = 0; i < n; ++i)
            weights[i] = 1.0f / float(n);
        return;
    }
    // Finds the nearest child direction on each side of the point. The sign of the cross product c
    // picks the side, and the largest projection d picks the closest angle. For the point (1, 1)
    // and children at (1, 0), (0, 1) and (-1, 0), the first wins the positive side and the second
    // beats the third on the negative side. A child exactly in line with the point has c at 0 and
    // counts as negative.
    SInt32 centre = -1, positive = -1, negative = -1;
    float positiveDot = -100000.0f, negativeDot = -100000.0f;
    for (UInt32 i = 0; i < n; ++i) {
        if (IsZero(p[i])) {
            if (centre >= 0)
                return;  // two centre children: all weights 0
            centre = SInt32(i);
            continue;
        }
        const float length = Length(p[i]);
        const float ux = p[i].x / length, uy = p[i].y / length;
        const float d = ux * x + uy * y;
        const float c = ux * y - uy * x;
        if (c > 0) {
            if (d > positiveDot) {
                positiveDot = d;
                positive = SInt32(i);
            }
        } else if (d > negativeDot) {
            negativeDot = d;
            negative = SInt32(i);
        }
    }
    float g = 1;
    if (positive >= 0 && negative >= 0) {
        const BlendVector2& a = p[positive];
        const BlendVector2& b = p[negative];
        // Solves point = s * a + t * b by Cramer's rule. With a at (1, 0), b at (0, 1) and the
        // point (0.25, 0.5), s is 0.25, t is 0.5 and 0.25 remains for the centre. The determinant
        // is tested only after the divisions, before s and t are used.
        const float det = a.x * b.y - a.y * b.x;
        float s = (b.y * x - b.x * y) / det;
        float t = (a.x * y - a.y * x) / det;
        // Opposite winners span no plane: the centre takes everything, as when a side has no winner.
        if (det != 0 && std::isfinite(s) && std::isfinite(t)) {
            g = 1 - s - t;
            // The point lies beyond the line joining the two winners, so they are scaled to share
            // the whole weight: s and t of 2 each become 0.5 each.
            if (g < 0) {
                const float st = s + t;
                s /= st;
                t /= st;
                g = 0;
            } else if (g > 1) {
                // Here s + t is negative, so the point faces away from the pair and neither winner
                // gets weight.
                g = 1;
                s = t = 0;
            }
            weights[positive] = s;
            weights[negative] = t;
        }
    }
    // The remainder goes to the centre child, or is spread over all children if there is none. It
    // is added because the winners already hold weight: 0.25 and 0.5 with a remainder of 0.25 over
    // two children become 0.375 and 0.625.
    if (centre >= 0) {
        weights[centre] = g;
    } else {
        for (UInt32 i = 0; i < n; ++i)
            weights[i] += g / float(n);
    }
}

namespace {

// The pair arrays' entry for (i, j) of n children, or -1 when the data is shorter than n x n.
SInt64 PairIndex(const Blend2dDataConstant& data, UInt32 n, UInt32 i, UInt32 j)
{
    // The neighbour selects the row and the child the column: for n = 3, i = 1 and j = 2 the entry
    // is 7. The product is formed in 64 bits so that it cannot wrap.
    const UInt64 k = UInt64(n) * j + i;
    return k < data.m_ChildPairVectorArray.m_Count && k < data.m_ChildPairAvgMagInvArray.m_Count ? SInt64(k) : -1;
}

const MotionNeighborList* Neighbours(const Blend2dDataConstant& data, UInt32 i)
{
    // Null means that no neighbour limits the child, which then keeps its starting weight.
    return i < data.m_ChildNeighborListArray.m_Count ? &data.m_ChildNeighborListArray[i] : nullptr;
}

void NormaliseOrSpread(float* weights, UInt32 n)
{
    // Must come before the sum, since a single NaN would spoil the total and with it every weight.
    SanitizeWeights(weights, n);
    float sum = 0;
    for (UInt32 i = 0; i < n; ++i)
        sum += weights[i];
    for (UInt32 i = 0; i < n; ++i)
        weights[i] = sum > 0 ? weights[i] / sum : 1.0f / float(n);
}

}  // namespace

void Blend2dFreeformDirectionalWeights(const Blend2dDataConstant& data, float x, float y, float* weights,
                                       BlendVector2* scratch, UInt32 count)
{
    const UInt32 n = count < data.m_ChildPositionArray.m_Count ? count : data.m_ChildPositionArray.m_Count;
    for (UInt32 i = 0; i < count; ++i)
        weights[i] = 0;
    if (n == 0)
        return;
    const BlendVector2* p = data.m_ChildPositionArray.data();
    const BlendVector2 point{x, y};
    const float r = Length(point);
    for (UInt32 i = 0; i < n; ++i) {
        // A child without a stored magnitude is measured as if it were 0.
        const float magnitude = i < data.m_ChildMagnitudeArray.m_Count ? data.m_ChildMagnitudeArray[i] : 0.0f;
        float angle = 0;
        if (!IsZero(point) && !IsZero(p[i])) {
            const float cosine = (p[i].x * x + p[i].y * y) / (Length(p[i]) * r);
            // Rounding can push the cosine slightly past 1, where acos returns NaN, hence the
            // clamp.
            angle = std::acos(std::fmin(std::fmax(cosine, -1.0f), 1.0f));
            // The cross product gives the angle its sign: from a child at (1, 0) to the point (0,
            // -1) it is -1, so the angle is minus a quarter turn.
            if (p[i].x * y - p[i].y * x < 0)
                angle = -angle;
        }
        // x holds the signed angle from child to point and y how much farther out the point is
        // than the child; the loops below use both for the child and, in one case, for its
        // neighbour.
        scratch[i] = {angle, r - magnitude};
    }
    constexpr float kInversePi = 0.31830987f;
    // Each child starts from a limit set by its angle alone, and its neighbours can only lower it.
    // An angle of 2.5 is cut to 2 and starts at about 0.36.
    for (UInt32 i = 0; i < n; ++i) {
        // The angle is cut to whole radians before it weighs (kept as the stored data expects it).
        float s = 1.0f - std::fabs(std::trunc(scratch[i].x)) * kInversePi;
        if (const MotionNeighborList* list = Neighbours(data, i)) {
            for (UInt32 neighbour : list->m_NeighborArray) {
                const SInt64 k = PairIndex(data, n, i, neighbour);
                // The range check on the neighbour is separate because an index past n may still
                // land inside a pair array longer than n x n.
                if (neighbour >= n || k < 0)
                    continue;
                const BlendVector2& v = data.m_ChildPairVectorArray[size_t(k)];
                const float m = data.m_ChildPairAvgMagInvArray[size_t(k)];
                const float a = scratch[i].x, d = scratch[i].y;
                // The angular part needs substitutes where a direction is undefined. A centre
                // child takes the neighbour's angle to the point as the pair's angle, and a centre
                // neighbour takes the child's own. If the pair spans no angle or the point is at
                // the origin, the pair's angle also stands in for the point's.
                float px = v.x, py = v.y, pa = a;
                if (IsZero(p[i]))
                    px = scratch[neighbour].x;
                else if (IsZero(p[neighbour]))
                    px = a;
                else if (v.x == 0 || IsZero(point))
                    pa = v.x;
                const float denominator = px * px + py * py;
                if (denominator == 0)
                    continue;  // a degenerate pair bounds nothing
                const float h = 1.0f - (px * pa + py * m * d) / denominator;
                // Written as a negation so that a NaN also ends at 0. Further neighbours could
                // only lower the weight, so the loop stops.
                if (!(h > 0)) {
                    s = 0;
                    break;
                }
                s = std::fmin(s, h);
            }
        }
        weights[i] = s;
    }
    NormaliseOrSpread(weights, n);
}

void Blend2dFreeformCartesianWeights(const Blend2dDataConstant& data, float x, float y, float* weights,
                                     BlendVector2* scratch, UInt32 count)
{
    const UInt32 n = count < data.m_ChildPositionArray.m_Count ? count : data.m_ChildPositionArray.m_Count;
    for (UInt32 i = 0; i < count; ++i)
        weights[i] = 0;
    if (n == 0)
        return;
    const BlendVector2* p = data.m_ChildPositionArray.data();
    // Offsets from each child to the point, computed once and reused for all of its neighbours.
    for (UInt32 i = 0; i < n; ++i)
        scratch[i] = {x - p[i].x, y - p[i].y};
    for (UInt32 i = 0; i < n; ++i) {
        float s = 1;
        if (const MotionNeighborList* list = Neighbours(data, i)) {
            for (UInt32 neighbour : list->m_NeighborArray) {
                const SInt64 k = PairIndex(data, n, i, neighbour);
                if (neighbour == i || neighbour >= n || k < 0)
                    continue;
                // The limit falls as the point moves along the pair vector. With a vector of (2,
                // 0), a stored factor of 0.25 and an offset of (0.5, 0), h is 1 - 0.25 * 1 = 0.75;
                // the smallest h over the neighbours becomes the weight.
                const BlendVector2& v = data.m_ChildPairVectorArray[size_t(k)];
                const float h =
                    1.0f - data.m_ChildPairAvgMagInvArray[size_t(k)] * (scratch[i].x * v.x + scratch[i].y * v.y);
                if (!(h >= 0)) {
                    s = 0;
                    break;
                }
                s = std::fmin(s, h);
            }
        }
        weights[i] = s;
    }
    // A zero sum (a point no child reaches) spreads evenly rather than dividing by zero.
    NormaliseOrSpread(weights, n);
}

// Takes the maximum, not the sum, because a workspace is refilled for each tree evaluated. Null
// links are skipped, and a machine without trees gives 0.
UInt32 GetLargestBlendTreeNodeCount(const StateMachineConstant& machine)
{
    UInt32 largest = 0;
    for (const OffsetPtr<StateConstant>& state : machine.m_StateConstantArray) {
        if (state.IsNull())
            continue;
        for (const OffsetPtr<BlendTreeConstant>& tree : state->m_BlendTreeConstantArray) {
            if (!tree.IsNull() && tree->m_NodeArray.m_Count > largest)
                largest = tree->m_NodeArray.m_Count;
        }
    }
    return largest;
}

}  // namespace kinetra
