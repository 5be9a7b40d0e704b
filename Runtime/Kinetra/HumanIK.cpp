#include "Runtime/Kinetra/HumanIK.h"

#include "Runtime/Foundation/Simd.h"
#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Kinetra/HumanPoseOps.h"
#include "Runtime/Kinetra/HumanSkeleton.h"
#include "Runtime/Kinetra/KinetraMath.h"
#include "Runtime/Kinetra/MuscleLanes.h"
#include "Runtime/Kinetra/MuscleSpace.h"
#include "Runtime/Kinetra/Twist.h"

#include <cmath>
#include <cstring>

namespace kinetra {

namespace {

const int kIKGoalLimbs[4][3] = {
    {kBoneLeftUpperLeg, kBoneLeftLowerLeg, kBoneLeftFoot},
    {kBoneRightUpperLeg, kBoneRightLowerLeg, kBoneRightFoot},
    {kBoneLeftUpperArm, kBoneLeftLowerArm, kBoneLeftHand},
    {kBoneRightUpperArm, kBoneRightLowerArm, kBoneRightHand},
};

float Clamp01(float v) { return std::fmin(std::fmax(v, 0.0f), 1.0f); }

// The shortest arc from a to b, or the identity between opposite or zero vectors (an unturned bone).
float4 IKShortestArc(const float4& a, const float4& b)
{
    const float4 c = math::Cross(a, b);
    const float product = math::Dot3(a, a) * math::Dot3(b, b);
    const float4 q{c.x, c.y, c.z, math::Dot3(a, b) + (product > 0 ? std::sqrt(product) : 0.0f)};
    return math::Normalize(q);
}

float4 AxesRotation(const Skeleton& skeleton, const SkeletonPose& global, SInt32 node)
{
    const SInt32 axes = skeleton.m_Node[size_t(node)].m_AxesId;
    const float4 post = axes >= 0 && UInt32(axes) < skeleton.m_AxesArray.m_Count
                            ? skeleton.m_AxesArray[size_t(axes)].m_PostQ
                            : float4{0, 0, 0, 1};
    return math::Normalize(math::QuatMul(global.m_X[size_t(node)].q, post));
}

const Axes* IKNodeAxes(const Skeleton& skeleton, SInt32 node)
{
    const SInt32 axes = skeleton.m_Node[size_t(node)].m_AxesId;
    return axes >= 0 && UInt32(axes) < skeleton.m_AxesArray.m_Count ? &skeleton.m_AxesArray[size_t(axes)] : nullptr;
}

// v rotated by a quaternion that need not be of unit length.
float4 RotateBy(const float4& q, const float4& v)
{
    const float4 c = math::Scale(math::Cross(q, v), 2);
    return math::Add(math::Add(v, math::Scale(c, q.w)), math::Cross(q, c));
}

// Which globals of a pose still are their parent's global composed with their local, so that bringing a chain up
// to date again recomputes only the nodes a solver step changed since: the same values, each computed once. A
// node is current when its local and global were not written since it was composed and its parent's global kept
// the value it was composed from (a recomposition giving the same bits keeps its children current). A node is
// known once its global holds a value: on a pose whose globals are not computed yet, a chain brought up to date
// goes on above its stop node to the nearest known one, so only the nodes the solver reads are ever composed.
class GlobalChainTracker {
public:
    static constexpr UInt32 kMaxNodes = 256;

    // kStale: the globals are valid, every node is recomposed when a chain through it is refreshed; kUnknown: no
    // global is computed yet.
    enum State { kStale, kUnknown };

    GlobalChainTracker(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, State state)
        : m_Skeleton(skeleton),
          m_Local(local),
          m_Global(global),
          m_Count(skeleton.m_NodeCount),
          m_Tracked(skeleton.m_NodeCount <= kMaxNodes && local.m_X.m_Count >= skeleton.m_NodeCount &&
                    global.m_X.m_Count >= skeleton.m_NodeCount)
    {
        if (!m_Tracked)
            return;
        // The arrays' addresses and the parents once: every refresh walks them.
        m_In = local.m_X.data();
        m_Out = global.m_X.data();
        const Node* nodes = skeleton.m_Node.Get();
        for (UInt32 i = 0; i < m_Count; ++i) {
            const SInt32 parent = nodes[i].m_ParentId;
            m_Parent[i] = parent >= 0 && UInt32(parent) < i ? parent : -1;
            m_Current[i] = false;
            m_Known[i] = state != kUnknown;
            m_Version[i] = 0;
            m_ComposedAt[i] = 0;
        }
    }

    // False for a skeleton too large to track: its chains are recomputed whole, from valid globals only.
    bool Tracked() const { return m_Tracked; }

    // The globals from b (or the root when b is not above a) down to a, as SkeletonPoseComputeGlobalChain gives.
    void Refresh(SInt32 a, SInt32 b)
    {
        if (!m_Tracked) {
            SkeletonPoseComputeGlobalChain(m_Skeleton, m_Local, m_Global, a, b);
            return;
        }
        if (a < 0 || UInt32(a) >= m_Count)
            return;
        SInt32 path[kMaxNodes];
        int depth = 0;
        bool stop = false;
        for (SInt32 node = a;;) {
            path[depth++] = node;
            const SInt32 parent = m_Parent[node];
            stop = stop || node == b;
            if (parent < 0 || (stop && m_Known[parent]))
                break;
            node = parent;
        }
        while (depth > 0) {
            const SInt32 node = path[--depth];
            const SInt32 parent = m_Parent[node];
            if (m_Current[node] && (parent < 0 || m_ComposedAt[node] == m_Version[parent]))
                continue;
            const xform& in = m_In[node];
            Composed(node, parent < 0 ? in : ComposeXform(m_Out[parent], in));
        }
    }

    // Refresh(end[k], stops[k]) for four limbs apart (each end directly below its middle, each middle below its
    // upper node, every upper node with a parent), the limbs' three levels composed side by side: the same globals,
    // a current node's recomposition giving the bits it holds. A stop is the limb's upper node or one above it.
    void RefreshLimbs(const SInt32 upper[4], const SInt32 middle[4], const SInt32 end[4], const SInt32 stops[4])
    {
#if VEXIL_SIMD_SSE2
        SInt32 above[4];
        bool sideBySide = m_Tracked;
        for (int k = 0; k < 4 && sideBySide; ++k) {
            above[k] = upper[k] >= 0 && UInt32(upper[k]) < m_Count ? m_Parent[upper[k]] : -1;
            sideBySide = above[k] >= 0;
        }
        if (sideBySide) {
            for (int k = 0; k < 4; ++k) {
                if (stops[k] == upper[k])
                    Ensure(above[k]);
                else
                    Refresh(above[k], stops[k]);
            }
            const SInt32* const levels[3] = {upper, middle, end};
            const SInt32* parents = above;
            for (const SInt32* level : levels) {
                const muscle4::Xform4 x =
                    muscle4::Compose(muscle4::Gathered(m_Global, parents), muscle4::Gathered(m_Local, level));
                xform lanes[4];
                muscle4::Store(x, lanes);
                for (int k = 0; k < 4; ++k)
                    Composed(level[k], lanes[k]);
                parents = level;
            }
            return;
        }
#endif
        for (int k = 0; k < 4; ++k)
            Refresh(end[k], stops[k]);
    }

    // Node a's global and those above it, when not known yet (known nodes are left as they are).
    void Ensure(SInt32 a)
    {
        if (m_Tracked && a >= 0 && UInt32(a) < m_Count && !m_Known[a])
            Refresh(a, a);
    }

    // Node a and the nodes above it up to b had their local or global written by other code.
    void Changed(SInt32 a, SInt32 b)
    {
        if (!m_Tracked)
            return;
        for (SInt32 node = a; node >= 0 && UInt32(node) < m_Count; node = Parent(node)) {
            m_Current[node] = false;
            ++m_Version[node];
            if (node == b)
                break;
        }
    }

    // The three nodes of a limb a limb solver wrote: on a chained limb the solver's own chains stay between its end
    // and its upper node, on any other everything up to the root may have been written.
    void LimbChanged(SInt32 upper, SInt32 middle, SInt32 end)
    {
        if (!m_Tracked)
            return;
        const bool chained = IsAbove(middle, end) && IsAbove(upper, middle);
        Changed(end, chained ? upper : -1);
        Changed(middle, chained ? middle : -1);
        Changed(upper, chained ? upper : -1);
    }

private:
    // Node's global recomposed as x: written (and its version moved on) when its bits change.
    void Composed(SInt32 node, const xform& x)
    {
        const SInt32 parent = m_Parent[node];
        xform& out = m_Out[node];
        if (!m_Known[node] || !SameBits(x, out)) {
            out = x;
            ++m_Version[node];
        }
        m_Known[node] = true;
        m_Current[node] = true;
        m_ComposedAt[node] = parent < 0 ? 0 : m_Version[parent];
    }

    static bool SameBits(const xform& a, const xform& b)
    {
        static_assert(sizeof(xform) == 12 * sizeof(UInt32));
#if VEXIL_SIMD_SSE2
        // The three lanes' words compared as integers: -0 and +0 differ, a NaN equals its own bits.
        const auto words = [](const float4& v) { return _mm_castps_si128(_mm_load_ps(&v.x)); };
        const __m128i same = _mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi32(words(a.t), words(b.t)), _mm_cmpeq_epi32(words(a.q), words(b.q))),
            _mm_cmpeq_epi32(words(a.s), words(b.s)));
        return _mm_movemask_epi8(same) == 0xFFFF;
#else
        UInt32 x[12], y[12];
        std::memcpy(x, &a, sizeof x);
        std::memcpy(y, &b, sizeof y);
        UInt32 difference = 0;
        for (int i = 0; i < 12; ++i)
            difference |= x[i] ^ y[i];
        return difference == 0;
#endif
    }

    bool IsAbove(SInt32 above, SInt32 node) const
    {
        for (SInt32 n = node; n >= 0 && UInt32(n) < m_Count; n = Parent(n)) {
            if (n == above)
                return true;
        }
        return false;
    }

    SInt32 Parent(SInt32 node) const { return m_Parent[node]; }

    const Skeleton& m_Skeleton;
    const SkeletonPose& m_Local;
    SkeletonPose& m_Global;
    UInt32 m_Count;
    bool m_Tracked;
    const xform* m_In = nullptr;
    xform* m_Out = nullptr;
    SInt32 m_Parent[kMaxNodes];
    bool m_Current[kMaxNodes];
    bool m_Known[kMaxNodes];
    UInt32 m_Version[kMaxNodes];
    UInt32 m_ComposedAt[kMaxNodes];
};

struct IKBody {
    const Human& human;
    const Skeleton& skeleton;
    SkeletonPose& local;
    SkeletonPose& global;
    GlobalChainTracker& chains;

    SInt32 Node(int bone) const { return HumanBoneNode(human, bone); }
    void Refresh(SInt32 from, SInt32 to) { chains.Refresh(from, to); }
    void Turn(SInt32 node, const float4& rotation)
    {
        xform& g = global.m_X[size_t(node)];
        g.q = math::Normalize(math::QuatMul(rotation, g.q));
        SkeletonPoseComputeLocalRotationChain(skeleton, global, local, node, node);
        chains.Changed(node, node);
    }
    float4 EyeCentre() const
    {
        const SInt32 head = Node(kBoneHead);
        const SInt32 left = Node(kBoneLeftEye), right = Node(kBoneRightEye);
        const xform& h = global.m_X[size_t(head)];
        const SkeletonPose* defaults = human.m_SkeletonPose.Get();
        if (left < 0 || right < 0 || defaults == nullptr || UInt32(left) >= defaults->m_X.m_Count ||
            UInt32(right) >= defaults->m_X.m_Count)
            return h.t;
        const float4 middle =
            math::Scale(math::Add(defaults->m_X[size_t(left)].t, defaults->m_X[size_t(right)].t), 0.5f);
        return math::Add(h.t, math::Rotate(h.q, math::Mul(h.s, middle)));
    }
};

}  // namespace

float4 LookAtRotation(const xform& bone, const float4& origin, const float4& axesRotation, const float4& axis,
                      const float4& target, const float4& weight)
{
    const float d = math::Length3(math::Sub(target, origin));
    const float4 look = math::Sub(origin, math::Rotate(axesRotation, math::Scale(axis, d)));
    const float4 q = IKShortestArc(math::Sub(look, bone.t), math::Sub(target, bone.t));
    const float w = weight.x;
    return math::Normalize({w * q.x, w * q.y, w * q.z, q.w});
}

namespace {

// The end rotation of SetGoalEndRotation; its twist moved into the middle bone when scratch is given.
void SetGoalEndRotationOnly(const Human& human, const float4* rotation, int goal, SkeletonPose& local,
                            const SkeletonPose& global, SkeletonPose* scratch)
{
    if (rotation == nullptr || goal < 0 || goal > 3 || human.m_Skeleton.IsNull())
        return;
    const SInt32 end = HumanBoneNode(human, kIKGoalLimbs[goal][2]);
    if (end < 0)
        return;
    const SInt32 parent = human.m_Skeleton->m_Node[size_t(end)].m_ParentId;
    const float4 parentQ = parent >= 0 && parent < end ? global.m_X[size_t(parent)].q : float4{0, 0, 0, 1};
    local.m_X[size_t(end)].q = math::Normalize(math::QuatMul(math::Conjugate(parentQ), *rotation));
    if (scratch != nullptr)
        TransferLimbEndTwist(human, local, *scratch, kIKGoalLimbs[goal][1], kIKGoalLimbs[goal][2], 0.05f);
}

}  // namespace

void SetGoalEndRotation(const Human& human, const float4* rotation, int goal, SkeletonPose& local, SkeletonPose& global,
                        SkeletonPose& scratch)
{
    SetGoalEndRotationOnly(human, rotation, goal, local, global, &scratch);
}

namespace {

// The four goal limbs' upper, middle and end nodes into nodes (three per limb); true when every one is there, each
// end directly below its middle and each middle below its upper node, the twelve nodes different and no limb below
// another's nodes: the limbs are then solved independently of each other.
bool LimbsApart(const IKBody& body, SInt32 nodes[12])
{
    const Skeleton& skeleton = body.skeleton;
    for (int g = 0; g < 4; ++g) {
        const SInt32 u = body.Node(kIKGoalLimbs[g][0]), m = body.Node(kIKGoalLimbs[g][1]);
        const SInt32 e = body.Node(kIKGoalLimbs[g][2]);
        if (u < 0 || m < 0 || e < 0 || skeleton.m_Node[size_t(e)].m_ParentId != m ||
            skeleton.m_Node[size_t(m)].m_ParentId != u)
            return false;
        nodes[3 * g] = u;
        nodes[3 * g + 1] = m;
        nodes[3 * g + 2] = e;
    }
    // The limb nodes marked (a larger skeleton's are compared pair by pair).
    constexpr UInt32 kMarked = 256;
    const bool marks = skeleton.m_NodeCount <= kMarked;
    bool limb[kMarked];
    if (marks)
        std::memset(limb, 0, skeleton.m_NodeCount);
    const auto isLimb = [&](SInt32 node, int count) {
        if (marks)
            return limb[node];
        for (int i = 0; i < count; ++i) {
            if (nodes[i] == node)
                return true;
        }
        return false;
    };
    for (int i = 0; i < 12; ++i) {
        if (isLimb(nodes[i], i))
            return false;
        if (marks)
            limb[nodes[i]] = true;
    }
    for (int g = 0; g < 4; ++g) {
        SInt32 child = nodes[3 * g];
        for (SInt32 node = skeleton.m_Node[size_t(child)].m_ParentId; node >= 0 && node < child;
             child = node, node = skeleton.m_Node[size_t(node)].m_ParentId) {
            if (isLimb(node, 12))
                return false;
        }
    }
    return true;
}

// What the steps of one full-body solve share: the body and its goals, the hips (where a limb's chain is refreshed
// from) and the scratch pose the end rotations' twist transfer writes.
struct FullBodyIKPass {
    IKBody body;
    const HumanPose& pose;
    SkeletonPose& scratch;
    SInt32 hips;
    // The goal limbs' upper, middle and end nodes (three per limb), filled when the limbs are apart.
    SInt32 limbNodes[12];
    bool limbsApart = false;
};

// The look-at target drawn toward the head's own direction where it lies outside the angle the clamp weight (x)
// leaves: the higher the weight, the narrower the angle.
float4 LimitedLookAtTarget(const FullBodyIKPass& p, float w0, const float4& target)
{
    const IKBody& body = p.body;
    const float4 eye = body.EyeCentre();
    const float4 toTarget = math::Sub(target, eye);
    const float4 u = math::Rotate(AxesRotation(body.skeleton, body.global, body.Node(kBoneHead)),
                                  {0, -math::Length3(toTarget), 0, 0});
    float4 q = math::Normalize(IKShortestArc(u, toTarget));
    if (q.w < 0)
        q = math::Scale(q, -1);
    const float half = (1 - w0) * 180 * 0.0174532924f * 0.5f;
    const float c = math::FastCos(half);
    if (!(c > q.w && c != 0))
        return target;
    const float b = (c - q.w) / c;
    const float4 limited{q.x * (1 - b), q.y * (1 - b), q.z * (1 - b), c + (1 - c) * b};
    float4 reached = math::Add(eye, RotateBy(limited, u));
    reached.w = 0;
    return reached;
}

// The look-at chain, from the spine up: the spine and chest (weight y), the neck and head (z, the head in three
// turns, as each turn moves the eyes it aims from), then the eyes (w). Each bone's globals are refreshed after the
// turns below it before it is aimed.
void SolveLookAt(FullBodyIKPass& p)
{
    IKBody& body = p.body;
    const Skeleton& skeleton = body.skeleton;
    SkeletonPose& global = body.global;
    GlobalChainTracker& chains = body.chains;
    const SInt32 spine = body.Node(kBoneSpine), chest = body.Node(kBoneChest);
    const SInt32 neck = body.Node(kBoneNeck), head = body.Node(kBoneHead);
    // The chain needs the spine and the head.
    if (spine < 0 || head < 0)
        return;
    const HumanPose& pose = p.pose;
    const float w0 = Clamp01(pose.m_LookAtWeight.x), w1 = Clamp01(pose.m_LookAtWeight.y);
    const float w2 = Clamp01(pose.m_LookAtWeight.z), w3 = Clamp01(pose.m_LookAtWeight.w);
    const float4 up{0, 1, 0, 0};
    chains.Ensure(head);
    chains.Ensure(spine);
    const float4 target = w0 > 0 ? LimitedLookAtTarget(p, w0, pose.m_LookAtPosition) : pose.m_LookAtPosition;
    if (w1 > 0) {
        const float ws = chest >= 0 ? 0.5f * w1 : w1;
        body.Turn(spine, LookAtRotation(global.m_X[size_t(spine)], global.m_X[size_t(head)].t,
                                        AxesRotation(skeleton, global, head), up, target, {ws, 0, 0, 0}));
        if (chest >= 0) {
            body.Refresh(head, spine);
            chains.Ensure(chest);
            body.Turn(chest, LookAtRotation(global.m_X[size_t(chest)], global.m_X[size_t(head)].t,
                                            AxesRotation(skeleton, global, head), up, target, {w1, 0, 0, 0}));
        }
    }
    if (w2 > 0) {
        body.Refresh(head, spine);
        chains.Ensure(neck);
        if (neck >= 0)
            body.Turn(neck, LookAtRotation(global.m_X[size_t(neck)], body.EyeCentre(),
                                           AxesRotation(skeleton, global, head), up, target, {0.5f * w2, 0, 0, 0}));
        for (int iteration = 0; iteration < 3; ++iteration) {
            const float4 eye = body.EyeCentre();
            body.Turn(head, LookAtRotation(global.m_X[size_t(head)], eye, AxesRotation(skeleton, global, head), up,
                                           target, {w2, 0, 0, 0}));
            body.Refresh(head, head);
        }
    }
    if (w3 > 0) {
        for (int bone : {kBoneLeftEye, kBoneRightEye}) {
            const SInt32 eye = body.Node(bone);
            if (eye < 0)
                continue;
            body.Refresh(eye, spine);
            body.Turn(eye, LookAtRotation(global.m_X[size_t(eye)], global.m_X[size_t(eye)].t,
                                          AxesRotation(skeleton, global, eye), {-1, 0, 0, 0}, target, {w3, 0, 0, 0}));
        }
    }
}

// The four limbs' hints side by side after their solves; goal after goal where the side-by-side form declines.
void ApplyLimbHintsSideBySide(FullBodyIKPass& p, const SInt32 upper[4], const SInt32 middle[4], const SInt32 end[4])
{
    IKBody& body = p.body;
    GlobalChainTracker& chains = body.chains;
    // Every limb refreshed for the hints side by side (one without a hint only sooner than later).
    chains.RefreshLimbs(upper, middle, end, upper);
    const float4* hints[4];
    float hintWeights[4];
    for (int g = 0; g < 4; ++g) {
        const HumanGoal& goal = p.pose.m_GoalArray[size_t(g)];
        hints[g] = &goal.m_HintT;
        hintWeights[g] = goal.m_HintWeightT > 0 ? Clamp01(goal.m_HintWeightT) : 0.0f;
    }
    bool hinted[4];
    if (LimbApplyHints(body.skeleton, upper, middle, end, hints, body.local, body.global, hintWeights, 0.05f, hinted)) {
        for (int g = 0; g < 4; ++g) {
            if (hinted[g])
                chains.LimbChanged(upper[g], middle[g], end[g]);
        }
        return;
    }
    for (int g = 0; g < 4; ++g) {
        if (hintWeights[g] > 0 && LimbApplyHint(body.skeleton, upper[g], middle[g], end[g], hints[g], body.local,
                                                body.global, hintWeights[g], 0.05f))
            chains.LimbChanged(upper[g], middle[g], end[g]);
    }
}

// The position goals with all four set on four limbs apart: the two-bone solves run side by side, each limb's
// stretch first, then the four solves, then each limb's hint; no limb reads another's nodes, so the same values
// as goal after goal.
void SolvePositionGoalsSideBySide(FullBodyIKPass& p)
{
    IKBody& body = p.body;
    const Skeleton& skeleton = body.skeleton;
    SkeletonPose& local = body.local;
    SkeletonPose& global = body.global;
    GlobalChainTracker& chains = body.chains;
    SInt32 upper[4], middle[4], end[4];
    const float4* targets[4];
    float weights[4];
    for (int g = 0; g < 4; ++g) {
        upper[g] = p.limbNodes[3 * g];
        middle[g] = p.limbNodes[3 * g + 1];
        end[g] = p.limbNodes[3 * g + 2];
    }
    // The four chains from the hips down refreshed side by side, then each limb stretched: a stretch writes its
    // own limb's middle and end only, which no other limb reads. The solve below reads the upper nodes' globals
    // and the locals, not the stretched limbs' globals, and the fallback refreshes each limb before its solve.
    const SInt32 hips = p.hips;
    const SInt32 hipStops[4] = {hips >= 0 ? hips : upper[0], hips >= 0 ? hips : upper[1], hips >= 0 ? hips : upper[2],
                                hips >= 0 ? hips : upper[3]};
    chains.RefreshLimbs(upper, middle, end, hipStops);
    for (int g = 0; g < 4; ++g) {
        const HumanGoal& goal = p.pose.m_GoalArray[size_t(g)];
        const SInt32 u = upper[g], m = middle[g], e = end[g];
        targets[g] = &goal.m_X.t;
        weights[g] = Clamp01(goal.m_WeightT);
        const float wT = weights[g];
        const float4 stretchTarget =
            math::Add(global.m_X[size_t(e)].t, math::Scale(math::Sub(goal.m_X.t, global.m_X[size_t(e)].t), wT));
        const float4 stretch{wT * (g < 2 ? body.human.m_LegStretch : body.human.m_ArmStretch), 0, 0, 0};
        if (LimbStretch(skeleton, u, m, e, &stretchTarget, &stretch, local, global))
            chains.LimbChanged(u, m, e);
    }
    if (LimbSolveTwoBones(skeleton, upper, middle, end, targets, local, global, weights)) {
        for (int g = 0; g < 4; ++g)
            chains.LimbChanged(upper[g], middle[g], end[g]);
        ApplyLimbHintsSideBySide(p, upper, middle, end);
        return;
    }
    // Nothing was solved: goal after goal from the solve on (the stretches are done).
    for (int g = 0; g < 4; ++g) {
        const HumanGoal& goal = p.pose.m_GoalArray[size_t(g)];
        body.Refresh(end[g], upper[g]);
        LimbSolveTwoBone(skeleton, upper[g], middle[g], end[g], &goal.m_X.t, local, global, {weights[g], 0, 0, 0});
        chains.LimbChanged(upper[g], middle[g], end[g]);
        if (goal.m_HintWeightT > 0) {
            body.Refresh(end[g], upper[g]);
            if (LimbApplyHint(skeleton, upper[g], middle[g], end[g], &goal.m_HintT, local, global,
                              Clamp01(goal.m_HintWeightT), 0.05f))
                chains.LimbChanged(upper[g], middle[g], end[g]);
        }
    }
}

// The position goals goal after goal: each limb's stretch, its two-bone solve and its hint, the chain refreshed
// before each, as the limb before may have moved it.
void SolvePositionGoalsInTurn(FullBodyIKPass& p)
{
    IKBody& body = p.body;
    const Skeleton& skeleton = body.skeleton;
    SkeletonPose& local = body.local;
    SkeletonPose& global = body.global;
    GlobalChainTracker& chains = body.chains;
    for (int g = 0; g < 4; ++g) {
        const HumanGoal& goal = p.pose.m_GoalArray[size_t(g)];
        const SInt32 u = body.Node(kIKGoalLimbs[g][0]), m = body.Node(kIKGoalLimbs[g][1]);
        const SInt32 e = body.Node(kIKGoalLimbs[g][2]);
        if (u < 0 || m < 0 || e < 0)
            continue;
        if (goal.m_WeightT > 0) {
            const float wT = Clamp01(goal.m_WeightT);
            body.Refresh(e, p.hips >= 0 ? p.hips : u);
            chains.Ensure(m);
            chains.Ensure(u);
            const float4 stretchTarget =
                math::Add(global.m_X[size_t(e)].t, math::Scale(math::Sub(goal.m_X.t, global.m_X[size_t(e)].t), wT));
            const float4 stretch{wT * (g < 2 ? body.human.m_LegStretch : body.human.m_ArmStretch), 0, 0, 0};
            // A limb that reaches keeps its length: its chain stays current.
            if (LimbStretch(skeleton, u, m, e, &stretchTarget, &stretch, local, global))
                chains.LimbChanged(u, m, e);
            body.Refresh(e, u);
            LimbSolveTwoBone(skeleton, u, m, e, &goal.m_X.t, local, global, {wT, 0, 0, 0});
            chains.LimbChanged(u, m, e);
        }
        if (goal.m_HintWeightT > 0) {
            body.Refresh(e, u);
            chains.Ensure(m);
            chains.Ensure(u);
            if (LimbApplyHint(skeleton, u, m, e, &goal.m_HintT, local, global, Clamp01(goal.m_HintWeightT), 0.05f))
                chains.LimbChanged(u, m, e);
        }
    }
}

// The rotation goals. With all four set on four separate limbs, each chained directly, every end rotation is set
// first and the four twist transfers run side by side: no limb reads another's nodes, so the same values.
void SolveRotationGoals(FullBodyIKPass& p)
{
    IKBody& body = p.body;
    const Human& human = body.human;
    const Skeleton& skeleton = body.skeleton;
    SkeletonPose& local = body.local;
    SkeletonPose& global = body.global;
    GlobalChainTracker& chains = body.chains;
    const SInt32 hips = p.hips;
    bool sideBySide = p.limbsApart;
    for (int g = 0; g < 4; ++g)
        sideBySide = sideBySide && p.pose.m_GoalArray[size_t(g)].m_WeightR > 0;
    const bool refreshedApart = sideBySide && hips >= 0;
    if (refreshedApart) {
        const SInt32* nodes = p.limbNodes;
        const SInt32 upper[4] = {nodes[0], nodes[3], nodes[6], nodes[9]};
        const SInt32 middle[4] = {nodes[1], nodes[4], nodes[7], nodes[10]};
        const SInt32 end[4] = {nodes[2], nodes[5], nodes[8], nodes[11]};
        const SInt32 stops[4] = {hips, hips, hips, hips};
        chains.RefreshLimbs(upper, middle, end, stops);
    }
    for (int g = 0; g < 4; ++g) {
        const HumanGoal& goal = p.pose.m_GoalArray[size_t(g)];
        const SInt32 e = body.Node(kIKGoalLimbs[g][2]);
        if (!(goal.m_WeightR > 0) || e < 0)
            continue;
        const float wR = Clamp01(goal.m_WeightR);
        if (!refreshedApart)
            body.Refresh(e, hips >= 0 ? hips : e);
        const float4 current = AxesRotation(skeleton, global, e);
        const float4 wanted = math::Dot4(goal.m_X.q, current) < 0 ? math::Scale(goal.m_X.q, -1) : goal.m_X.q;
        const float4 blended = math::Normalize(math::Add(current, math::Scale(math::Sub(wanted, current), wR)));
        const Axes* axes = IKNodeAxes(skeleton, e);
        const float4 post = axes != nullptr ? axes->m_PostQ : float4{0, 0, 0, 1};
        const float4 r = math::Normalize(math::QuatMul(blended, math::Conjugate(post)));
        if (sideBySide) {
            SetGoalEndRotationOnly(human, &r, g, local, global, nullptr);
            continue;
        }
        SetGoalEndRotationOnly(human, &r, g, local, global, &p.scratch);
        chains.LimbChanged(body.Node(kIKGoalLimbs[g][0]), body.Node(kIKGoalLimbs[g][1]), e);
    }
    if (!sideBySide)
        return;
    const int middle[4] = {kIKGoalLimbs[0][1], kIKGoalLimbs[1][1], kIKGoalLimbs[2][1], kIKGoalLimbs[3][1]};
    const int end[4] = {kIKGoalLimbs[0][2], kIKGoalLimbs[1][2], kIKGoalLimbs[2][2], kIKGoalLimbs[3][2]};
    TransferLimbEndTwists(human, local, p.scratch, middle, end, 0.05f);
    // The end rotation and the twist transfer write the middle and end bones' locals only.
    for (int g = 0; g < 4; ++g)
        chains.Changed(body.Node(kIKGoalLimbs[g][2]), body.Node(kIKGoalLimbs[g][1]));
}

// The steps in their order, each on the pose the one before left: the look-at turns the spine, which carries the
// limbs' upper nodes; the position goals then place the ends, and the rotation goals turn the ends where they
// were placed.
void SolveFullBodyIKTracked(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                            SkeletonPose& scratch, GlobalChainTracker& chains)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    if (skeleton == nullptr || local.m_X.m_Count < skeleton->m_NodeCount ||
        global.m_X.m_Count < skeleton->m_NodeCount || scratch.m_X.m_Count < skeleton->m_NodeCount)
        return;
    FullBodyIKPass p{{human, *skeleton, local, global, chains}, pose, scratch, HumanBoneNode(human, kBoneHips), {}};
    SolveLookAt(p);
    p.limbsApart = LimbsApart(p.body, p.limbNodes);
    bool positionsSideBySide = p.limbsApart;
    for (int g = 0; g < 4; ++g)
        positionsSideBySide = positionsSideBySide && pose.m_GoalArray[size_t(g)].m_WeightT > 0;
    if (positionsSideBySide)
        SolvePositionGoalsSideBySide(p);
    else
        SolvePositionGoalsInTurn(p);
    SolveRotationGoals(p);
}

}  // namespace

void SolveFullBodyIK(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                     SkeletonPose& scratch)
{
    if (human.m_Skeleton.IsNull())
        return;
    GlobalChainTracker chains(*human.m_Skeleton, local, global, GlobalChainTracker::kStale);
    SolveFullBodyIKTracked(human, pose, local, global, scratch, chains);
}

void ActivateFootGoal(int side, const AvatarConstant& avatar, const xform& avatarX, HumanPose& pose)
{
    if (avatar.m_Human.IsNull())
        return;
    const Human& human = *avatar.m_Human;
    HumanGoal& goal = pose.m_GoalArray[side == 1 ? 0 : 1];
    goal.m_WeightT = 1;
    goal.m_WeightR = 1;
    const float sigma = side == 1 ? -1.0f : 1.0f;
    float4 offset = math::Rotate(goal.m_X.q, {0, 0, sigma * human.m_Scale * human.m_FeetSpacing, 0});
    offset.y = 0;
    goal.m_X.t = math::Add(goal.m_X.t, math::Mul(avatarX.s, offset));
}

void PrepareHumanPose(const AvatarConstant& avatar, const HumanPose& first, HumanPose& second, const xform& avatarX,
                      UInt32 layerCount, bool ikOnFeet, SkeletonPose& local, SkeletonPose& global)
{
    if (!IsHumanAvatar(avatar))
        return;
    HumanPose all;
    if (layerCount >= 2)
        HumanPoseCopy(all, second);
    HumanPoseToSkeletonPose(*avatar.m_Human, first, layerCount >= 2 ? &all : nullptr, avatarX, second, local, global);
    for (HumanGoal& goal : second.m_GoalArray.items) {
        goal.m_WeightT = 0;
        goal.m_WeightR = 0;
        goal.m_HintWeightT = 0;
    }
    second.m_LookAtWeight = {};
    if (ikOnFeet) {
        ActivateFootGoal(1, avatar, avatarX, second);
        ActivateFootGoal(0, avatar, avatarX, second);
    }
}

void EvaluateHumanIK(const AvatarConstant& avatar, HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                     SkeletonPose& scratch, xform& leftFootX, xform& rightFootX, bool firstIK)
{
    if (!IsHumanAvatar(avatar))
        return;
    const Human& human = *avatar.m_Human;
    const Skeleton& skeleton = *human.m_Skeleton;
    if (local.m_X.m_Count < skeleton.m_NodeCount || global.m_X.m_Count < skeleton.m_NodeCount)
        return;
    bool solve = pose.m_LookAtWeight.x > 0 || pose.m_LookAtWeight.y > 0 || pose.m_LookAtWeight.z > 0 ||
                 pose.m_LookAtWeight.w > 0;
    for (const HumanGoal& goal : pose.m_GoalArray.items)
        solve = solve || goal.m_WeightT > 0 || goal.m_WeightR > 0 || goal.m_HintWeightT > 0;
    local.m_X[0] = pose.m_RootX;
    // The solver and the hints bring up to date only the chains they read; a skeleton too large to track has its
    // global pose computed whole first.
    GlobalChainTracker chains(skeleton, local, global, GlobalChainTracker::kUnknown);
    if (solve && !chains.Tracked())
        SkeletonPoseComputeGlobal(skeleton, local, global);
    if (solve)
        SolveFullBodyIKTracked(human, pose, local, global, scratch, chains);
    leftFootX = pose.m_GoalArray[0].m_X;
    rightFootX = pose.m_GoalArray[1].m_X;
    if (firstIK) {
        // Only the four middle bones' globals are read: their chains up to the root, not the whole pose.
        static const int kMiddleBones[4] = {kBoneLeftLowerLeg, kBoneRightLowerLeg, kBoneLeftLowerArm,
                                            kBoneRightLowerArm};
        for (int g = 0; g < 4; ++g) {
            const SInt32 middle = HumanBoneNode(human, kMiddleBones[g]);
            if (middle >= 0)
                chains.Refresh(middle, 0);
            pose.m_GoalArray[size_t(g)].m_HintT = GoalMiddleBonePosition(human, global, g);
        }
    }
    for (HumanGoal& goal : pose.m_GoalArray.items) {
        goal.m_WeightT = 0;
        goal.m_WeightR = 0;
        goal.m_HintWeightT = 0;
    }
    pose.m_LookAtWeight = {};
}

void HumanSkeletonPoseToAvatarPose(const AvatarConstant& avatar, const SkeletonPose& local, SkeletonPose& global,
                                   SkeletonPose& scratch, const xform& avatarX, SkeletonPose& avatarPose)
{
    if (!IsHumanAvatar(avatar) || avatar.m_AvatarSkeleton.IsNull() || avatar.m_AvatarSkeletonPose.IsNull())
        return;
    const Human& human = *avatar.m_Human;
    const Skeleton& humanSkeleton = *human.m_Skeleton;
    const Skeleton& avatarSkeleton = *avatar.m_AvatarSkeleton;
    const BlobArray<SInt32>& map = avatar.m_HumanSkeletonIndexArray;
    if (map.m_Count == 0 || local.m_X.m_Count < humanSkeleton.m_NodeCount ||
        global.m_X.m_Count < humanSkeleton.m_NodeCount || avatarPose.m_X.m_Count < avatarSkeleton.m_NodeCount ||
        avatarSkeleton.m_NodeCount == 0)
        return;
    const SInt32 h = map[0];
    if (h < 0 || UInt32(h) >= avatarSkeleton.m_NodeCount)
        return;
    SkeletonPoseCopy(local, global);
    DistributeTwists(human, global, scratch);
    SkeletonPoseCopy(*avatar.m_AvatarSkeletonPose, avatarPose);
    avatarPose.m_X[0] = avatarX;
    SkeletonPoseComputeGlobalChain(avatarSkeleton, avatarPose, avatarPose, h, 0);
    const bool hasNode1 = humanSkeleton.m_NodeCount > 1;
    if (hasNode1)
        SkeletonPoseComputeGlobalChain(humanSkeleton, global, global, 1, 1);
    global.m_X[0] = avatarPose.m_X[size_t(h)];
    SkeletonPoseComputeLocalChain(avatarSkeleton, avatarPose, avatarPose, h, 0);
    if (hasNode1)
        SkeletonPoseComputeLocalChain(humanSkeleton, global, global, 1, 1);
    global.m_X[0] = avatarPose.m_X[size_t(h)];
    const UInt32 count = map.m_Count < humanSkeleton.m_NodeCount ? map.m_Count : humanSkeleton.m_NodeCount;
    const SInt32* targets = map.data();
    const xform* from = global.m_X.data();
    xform* to = avatarPose.m_X.data();
    const UInt32 avatarCount = avatarSkeleton.m_NodeCount;
    for (UInt32 i = 0; i < count; ++i) {
        const SInt32 target = targets[i];
        if (target >= 0 && UInt32(target) < avatarCount)
            to[target] = from[i];
    }
}

void SkeletonPoseFromValues(const Skeleton& skeleton, const SkeletonPose& fallback, const ValueArray& values,
                            const SInt32* binding, SkeletonPose& output, const BlobArray<SInt32>* reverse, UInt32 first)
{
    const UInt32 count = skeleton.m_NodeCount;
    if (binding == nullptr || output.m_X.m_Count < count || fallback.m_X.m_Count < count)
        return;
    const auto pick = [](const BlobArray<float4>& array, SInt32 index, const float4& otherwise) {
        return index >= 0 && UInt32(index) < array.m_Count ? array[size_t(index)] : otherwise;
    };
    for (UInt32 i = first; i < count; ++i) {
        if (reverse != nullptr && i < reverse->m_Count && (*reverse)[i] != -1)
            continue;
        const SInt32* b = binding + 3 * size_t(i);
        output.m_X[i].t = pick(values.m_PositionValues, b[0], fallback.m_X[i].t);
        output.m_X[i].q = pick(values.m_QuaternionValues, b[1], fallback.m_X[i].q);
        output.m_X[i].s = pick(values.m_ScaleValues, b[2], fallback.m_X[i].s);
    }
}

void SkeletonPoseToValues(const Skeleton& skeleton, const SkeletonPose& pose, const SInt32* binding, ValueArray& values)
{
    if (binding == nullptr)
        return;
    const UInt32 count = skeleton.m_NodeCount < pose.m_X.m_Count ? skeleton.m_NodeCount : pose.m_X.m_Count;
    const auto put = [](BlobArray<float4>& array, SInt32 index, const float4& value) {
        if (index >= 0 && UInt32(index) < array.m_Count)
            array[size_t(index)] = value;
    };
    for (UInt32 i = 0; i < count; ++i) {
        const SInt32* b = binding + 3 * size_t(i);
        put(values.m_PositionValues, b[0], pose.m_X[i].t);
        put(values.m_QuaternionValues, b[1], pose.m_X[i].q);
        put(values.m_ScaleValues, b[2], pose.m_X[i].s);
    }
}

}  // namespace kinetra
