// Layers and their leaves: override and additive mixing under the layers' weights, write-defaults kept or faded,
// an interrupted transition's stored mixture, the loop blend, the clip windows recorded for events, the mapping
// of sampled curves onto the bound values (curve numbers and int-table entries range-checked), and an evaluation
// that allocates nothing once bound.
#include "Runtime/Foundation/AllocatorCounts.h"
#include "Runtime/Kinetra/ClipBuilder.h"
#include "Runtime/Kinetra/LayerEvaluation.h"
#include "TestSupport/KinetraEvaluationFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace KinetraTest;

namespace {

// Three bound floats with defaults 10, 20, 30.
struct BoundFloats {
    // The arena holds both arrays below, so pointers handed to a Bind call stay good only as long
    // as this object. In LayerFixture it is declared before the evaluation fixture and therefore
    // destroyed after it.
    memory::ChainedAllocator blobs{4096};
    ValueArrayConstant* constant = nullptr;
    ValueArray* defaults = nullptr;
    BoundFloats()
    {
        // The constant comes first because the defaults array is laid out from it.
        constant = CreateValueArrayConstant(kFloatType, 3, blobs);
        defaults = CreateValueArray(constant, blobs);
        for (size_t i = 0; i < 3; ++i)
            defaults->m_FloatValues[i] = 10.0f * float(i + 1);
    }
};

// Both keys get the slope of the chord as their tangents, which makes the cubic between them a
// straight line: Line(1, 2) sampled at 0.3 gives 1.3. The length is a divisor and must not be 0.
AnimationCurve Line(float from, float to, float length = 1)
{
    AnimationCurve curve;
    const float slope = (to - from) / length;
    AnimationCurve::Keyframe first(0, from), last(length, to);
    first.inSlope = first.outSlope = last.inSlope = last.outSlope = slope;
    curve.AddKey(first);
    curve.AddKey(last);
    return curve;
}

// The slope works out as 0, so the value holds over the whole second between the two keys.
AnimationCurve Constant(float value) { return Line(value, value); }

// A built clip driving some of the bound floats: curves[k] drives bound float floats[k].
struct TestClip {
    BuiltClip built;
    // Indexed by bound float and holding the number of the curve that drives it; -1 marks a float
    // that no curve drives.
    std::vector<SInt16> floatCurves = std::vector<SInt16>(3, -1);
};

// The built constant lives in the given allocator, so that must outlast each fixture the clip is
// used with. The first of each pair is an index into the three bound floats and must be below 3.
std::unique_ptr<TestClip> MakeClip(memory::Allocator& allocator,
                                   const std::vector<std::pair<size_t, AnimationCurve>>& curves, bool loop = false,
                                   float stop = 1)
{
    auto clip = std::make_unique<TestClip>();
    ClipDescription description;
    for (const auto& [bound, curve] : curves)
        description.curves.push_back({curve, UInt32(bound), 0});
    description.stopTime = stop;
    description.loopTime = loop;
    std::string error;
    clip->built = BuildClipMuscleConstant(description, allocator, &error);
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed build is
    // reported here and the function carries on.
    EXPECT_EQ(error, "");
    // The built clip may number its curves differently from the description, so the mapping goes
    // through curveOrder. With curves for floats 0 and 1 and an order of {1, 0}, float 1 gets
    // curve 0, float 0 gets curve 1 and float 2 stays at -1.
    for (size_t number = 0; number < clip->built.curveOrder.size(); ++number)
        clip->floatCurves[curves[clip->built.curveOrder[number]].first] = SInt16(number);
    return clip;
}

struct LayerFixture : ::testing::Test {
    BoundFloats bound;
    EvaluationFixture f;
    std::vector<std::unique_ptr<TestClip>> testClips;

    // The tests call this after Build and before Bind. The fixture is given a plain pointer to the
    // clip's constant, and testClips keeps the owner; the pointer and the curve map are taken
    // before the move empties the argument.
    void UseClip(size_t table, std::unique_ptr<TestClip> clip)
    {
        f.clipOverrides[table] = clip->built.constant;
        f.floatCurves[table] = clip->floatCurves;
        testClips.push_back(std::move(clip));
    }
    void Bind() { f.Bind(bound.constant, bound.defaults); }
    // The state machines go first, so the layers are mixed from the states, times and blend
    // factors of this same step. The other order would show every result one step late.
    void Step(float deltaTime)
    {
        f.StepStateMachines(deltaTime);
        EvaluateLayers(f.bindings, *f.state.input, *f.state.output, *f.state.memory, *f.state.workspace,
                       *f.state.clipMemory);
    }
    float Out(size_t i) { return f.state.output->m_DynamicValuesOutput->m_FloatValues[i]; }
};

// The state is always called S, so its full path is the layer's name followed by ".S". Mode 0 is
// used for override layers and mode 1 for additive ones.
LayerDescription OneState(const char* name, SInt32 clip, float weight = 1, SInt32 mode = 0)
{
    LayerDescription layer;
    layer.name = name;
    layer.defaultWeight = weight;
    layer.blendingMode = mode;
    layer.states = {{"S", "", 1, true, {clip}, {}}};
    return layer;
}

TEST_F(LayerFixture, OverrideLayersMixByWeightAndUnwrittenValuesTakeTheDefaults)
{
    ControllerDescription description;
    description.layers = {OneState("Base", 0), OneState("Upper", 1, 0.25f)};
    ASSERT_TRUE(f.Build(description, 2));
    UseClip(0, MakeClip(f.blobs, {{0, Constant(1)}, {1, Constant(2)}}));
    UseClip(1, MakeClip(f.blobs, {{0, Constant(5)}}));
    Bind();
    // The result is the same on each frame: the weighted mix starts afresh and does not build up
    // on the last output.
    for (int frame = 0; frame < 3; ++frame) {
        Step(0.1f);
        // 0.75 of the base value 1 plus 0.25 of the upper value 5 gives 2.
        EXPECT_FLOAT_EQ(Out(0), 0.75f * 1 + 0.25f * 5);
        // The upper clip has no curve for this float, so its layer takes no part. Mixing in the
        // default 20 at a weight of 0.25 would give 6.5 instead of 2.
        EXPECT_FLOAT_EQ(Out(1), 2);
        EXPECT_FLOAT_EQ(Out(2), 30);
    }
    // The clip windows of both leaves are recorded.
    EXPECT_EQ(f.Workspace().m_EvaluatedClipCount, 2);
    EXPECT_EQ(f.Workspace().m_EvaluatedClips[1].m_LayerIndex, 1);
    // The recorded weight is that of the clip within its layer; the layer's own 0.25 is not
    // multiplied in.
    EXPECT_FLOAT_EQ(f.Workspace().m_EvaluatedClips[1].m_Weight, 1);
    EXPECT_EQ(f.Workspace().m_EvaluatedClips[0].m_StateFullPathID, NameID("Base.S"));
    // No root motion anywhere for a generic avatar whose clips have none.
    EXPECT_EQ(f.state.output->m_MotionOutput, nullptr);
    EXPECT_TRUE(f.Memory().m_BlendingStateArray[0].m_MotionBlending.IsNull());
}

TEST_F(LayerFixture, AnAdditiveClipEqualToItsStartAddsNothing)
{
    ControllerDescription description;
    description.layers = {OneState("Base", 0), OneState("Add", 1, 1, 1)};
    ASSERT_TRUE(f.Build(description, 2));
    UseClip(0, MakeClip(f.blobs, {{0, Constant(4)}}));
    UseClip(1, MakeClip(f.blobs, {{0, Constant(7)}, {1, Constant(3)}}));
    Bind();
    Step(0.1f);
    // The additive layer contributes the clip's difference from its start, 7 - 7 = 0, and not the
    // value 7.
    EXPECT_FLOAT_EQ(Out(0), 4);
    // The base clip does not drive this float, so the additive difference 3 - 3 = 0 lands on the
    // default 20.
    EXPECT_FLOAT_EQ(Out(1), 20);
}

// Base: A plays clip 0 (f0 = 1) and moves to B (no motion) on "Go".
ControllerDescription ToEmptyState()
{
    ControllerDescription description;
    description.parameters = {{"Go", kBoolType}};
    LayerDescription layer = OneState("Base", 0);
    // The empty motion means this state has no clip, so what it outputs depends on its
    // write-defaults flag alone.
    layer.states.push_back({"B", "", 1, true, {}, {}});
    TransitionDescription go;
    go.destination = "B";
    go.duration = 0.5f;
    go.conditions = {{kConditionIf, "Go"}};
    layer.states[0].transitions.push_back(go);
    description.layers = {layer};
    return description;
}

TEST_F(LayerFixture, WriteDefaultsOffKeepsTheLastValuesAndOnFadesToTheDefaults)
{
    for (bool writeDefaults : {false, true}) {
        SCOPED_TRACE(writeDefaults);
        EvaluationFixture& g = f;
        // The fixture is used for both passes, so the binding to the controller of the first pass
        // is dropped before Build replaces it.
        g.Unbind();
        ASSERT_TRUE(g.Build(ToEmptyState(), 1));
        UseClip(0, MakeClip(g.blobs, {{0, Constant(1)}}));
        // Only the destination's flag differs between the passes, and it is set before Bind.
        g.State(0, 1).m_WriteDefaultValues = writeDefaults;
        Bind();
        Step(0.1f);
        EXPECT_FLOAT_EQ(Out(0), 1);
        // The condition needs to hold for one step only. Once started, the transition runs on by
        // itself, so the parameter can be cleared at once.
        g.SetBool("Go", true);
        Step(0.1f);
        g.SetBool("Go", false);
        Step(0.25f);  // halfway through the transition
        // The transition starts at 0 in the step that sees the condition, so 0.25 of its 0.5
        // duration has passed.
        EXPECT_FLOAT_EQ(g.Output().m_BlendFactor, 0.5f);
        // Layer 0 always weighs 1: an empty destination that writes defaults leaves the source at full weight
        // until the end; one that does not blends the source with the layer's last result.
        EXPECT_FLOAT_EQ(Out(0), 1.0f);
        // With these two steps 0.75 has passed since the start, beyond the duration of 0.5, so the
        // second one evaluates the destination alone.
        Step(0.25f);
        Step(0.25f);
        EXPECT_EQ(g.CurrentState(), 1u);
        // With nothing playing, a state that writes defaults gives 10, and one that does not
        // leaves the 1 last written by the source.
        EXPECT_FLOAT_EQ(Out(0), writeDefaults ? 10.0f : 1.0f);
        EXPECT_FLOAT_EQ(Out(1), 20);
    }
}

TEST_F(LayerFixture, AnInterruptedTransitionFadesOutItsStoredMixture)
{
    ControllerDescription description;
    description.parameters = {{"b", kBoolType}, {"c", kBoolType}};
    LayerDescription layer = OneState("Base", 0);
    layer.states.push_back({"B", "", 1, true, {1}, {}});
    layer.states.push_back({"C", "", 1, true, {2}, {}});
    for (const char* target : {"C", "B"}) {  // C ahead of B: it may interrupt A -> B
        TransitionDescription transition;
        transition.destination = target;
        transition.duration = 1;
        // Adding 32 turns an ASCII capital into its small letter, so target C is started by
        // parameter "c" and target B by "b".
        transition.conditions = {{kConditionIf, std::string(1, char(target[0] + 32))}};
        layer.states[0].transitions.push_back(transition);
    }
    description.layers = {layer};
    ASSERT_TRUE(f.Build(description, 3));
    UseClip(0, MakeClip(f.blobs, {{0, Constant(1)}}));
    UseClip(1, MakeClip(f.blobs, {{0, Constant(2)}}));
    UseClip(2, MakeClip(f.blobs, {{0, Constant(3)}}));
    // Index 1 is the transition to B, the second one pushed. The setting lets transitions of the
    // source state interrupt it; without it, C would have to wait.
    f.State(0, 0).m_TransitionConstantArray[1]->m_InterruptionSource = 1;
    Bind();
    Step(0.1f);
    f.SetBool("b", true);
    Step(0.1f);
    f.SetBool("b", false);
    Step(0.4f);  // A to B at 0.4
    const float stored = Out(0);
    // 0.6 * 1 + 0.4 * 2 = 1.4, the value the interruption has to carry on from.
    EXPECT_FLOAT_EQ(stored, 0.6f * 1 + 0.4f * 2);
    f.SetBool("c", true);
    Step(0.1f);  // C interrupts: the stored mixture takes everything at first
    f.SetBool("c", false);
    EXPECT_TRUE(f.Machine().m_InInterruptedTransition);
    // The new transition is at blend 0, so C adds nothing yet and the output does not jump. Had
    // the old transition moved on to 0.5, this would read 1.5.
    EXPECT_FLOAT_EQ(Out(0), stored);
    Step(0.3f);
    EXPECT_FLOAT_EQ(f.Output().m_BlendFactor, 0.3f);
    // The stored 1.4 is now the fading source: 0.7 * 1.4 + 0.3 * 3 = 1.88.
    EXPECT_NEAR(Out(0), 0.7f * stored + 0.3f * 3, 1e-5f);
}

// A layer whose states all write defaults keeps its result only while a transition runs: an interruption in the
// evaluation right after its transition started finds the mixture of that evaluation, not an older one.
TEST_F(LayerFixture, AnInterruptionRightAfterItsTransitionStartedFindsThatEvaluationsMixture)
{
    ControllerDescription description;
    description.parameters = {{"b", kBoolType}, {"c", kBoolType}};
    LayerDescription layer = OneState("Base", 0);
    layer.states.push_back({"B", "", 1, true, {1}, {}});
    layer.states.push_back({"C", "", 1, true, {2}, {}});
    for (const char* target : {"C", "B"}) {
        TransitionDescription transition;
        transition.destination = target;
        transition.duration = 1;
        transition.conditions = {{kConditionIf, std::string(1, char(target[0] + 32))}};
        layer.states[0].transitions.push_back(transition);
    }
    description.layers = {layer};
    ASSERT_TRUE(f.Build(description, 3));
    // A rising source tells the evaluations apart: 1.1, 1.2 and 1.3 after the first three steps.
    // Constant values would hide a stale mixture.
    UseClip(0, MakeClip(f.blobs, {{0, Line(1, 2)}}));
    UseClip(1, MakeClip(f.blobs, {{0, Constant(5)}}));
    UseClip(2, MakeClip(f.blobs, {{0, Constant(3)}}));
    f.State(0, 0).m_TransitionConstantArray[1]->m_InterruptionSource = 1;
    Bind();
    Step(0.1f);
    Step(0.1f);  // no transition: nothing is kept
    f.SetBool("b", true);
    Step(0.1f);  // A to B starts
    f.SetBool("b", false);
    const float stored = Out(0);
    // After three steps of 0.1 the line stands at 1.3, and B at blend 0 adds nothing of its 5.
    EXPECT_NEAR(stored, 1.3f, 1e-5f);
    f.SetBool("c", true);
    Step(0.1f);  // C interrupts at once
    f.SetBool("c", false);
    EXPECT_TRUE(f.Machine().m_InInterruptedTransition);
    // Still 1.3, neither the 1.2 of the step before the transition nor the 1.4 the line has
    // reached by now.
    EXPECT_FLOAT_EQ(Out(0), stored);
}

TEST_F(LayerFixture, LoopBlendMeetsTheStartAndEntryWindowsReachBackForEvents)
{
    ControllerDescription description;
    description.layers = {OneState("Base", 0)};
    ASSERT_TRUE(f.Build(description, 1));
    std::unique_ptr<TestClip> clip = MakeClip(f.blobs, {{0, Line(0, 1)}}, true);
    // The raw pointer is taken while the clip is still owned here; the object itself does not move
    // when ownership passes to the fixture.
    ClipMuscleConstant* constant = clip->built.constant;
    constant->m_LoopBlend = true;
    UseClip(0, std::move(clip));
    Bind();
    Step(0.25f);
    // The curve rises by 1 over the loop, and the share u of that rise is subtracted: at u = 0.25
    // the sample 0.25 is lowered to 0. A straight line therefore becomes flat.
    EXPECT_NEAR(Out(0), 0.25f - 0.25f, 1e-5f);
    Step(0.25f);  // u = 0.5: lowered by half the rise
    EXPECT_NEAR(Out(0), 0.5f - 0.5f, 1e-5f);

    // A non-looping clip that ends at 0, entered: the window (-0.02, 0].
    EvaluationFixture g;
    ASSERT_TRUE(g.Build(description, 1, {0.0f}));
    // The bound arrays are members of the test fixture and so outlive this local one.
    g.Bind(bound.constant, bound.defaults);
    g.StepStateMachines(0.1f);
    EvaluateLayers(g.bindings, *g.state.input, *g.state.output, *g.state.memory, *g.state.workspace,
                   *g.state.clipMemory);
    ASSERT_EQ(g.Workspace().m_EvaluatedClipCount, 1);
    // A window from 0 to 0 that leaves out its start would be empty. Reaching back by 0.02 on
    // entry puts an event at time 0 inside it.
    EXPECT_FLOAT_EQ(g.Workspace().m_EvaluatedClips[0].m_PreviousTime, -0.02f);
    EXPECT_FLOAT_EQ(g.Workspace().m_EvaluatedClips[0].m_Time, 0);
    EXPECT_TRUE(g.Workspace().m_EvaluatedClips[0].m_FirstEvaluation);
}

TEST_F(LayerFixture, AnExitingLoopingClipEndsItsWindowWhereTheTransitionEnded)
{
    ControllerDescription description = ToEmptyState();
    // Both states now play clip 0, so two windows on one clip are recorded in the completing step.
    description.layers[0].states[1].motion.clip = 0;
    description.layers[0].states[0].transitions[0].duration = 0.25f;
    ASSERT_TRUE(f.Build(description, 1));
    UseClip(0, MakeClip(f.blobs, {{0, Line(0, 1)}}, true));
    Bind();
    Step(0.1f);
    f.SetBool("Go", true);
    Step(0.1f);  // starts at 0.2
    f.SetBool("Go", false);
    Step(0.1f);
    Step(0.1f);
    Step(0.1f);  // completes: A exits at 0.5
    ASSERT_EQ(f.Output().m_CurrentState.m_MessageMask, 26u);
    // This has to be fatal, because the entries are indexed directly below.
    ASSERT_EQ(f.Workspace().m_EvaluatedClipCount, 2);
    const EvaluatedClipInfo& exiting = f.Workspace().m_EvaluatedClips[0];
    // The leaf that has faded out is still recorded, with weight 0, so the last piece of its
    // window is not lost to events.
    EXPECT_EQ(exiting.m_Weight, 0.0f);
    // The step itself reaches 0.5, but the window is cut at 0.45, where the source stopped taking
    // part.
    EXPECT_NEAR(exiting.m_Time, 0.45f, 1e-5f);  // the transition's start 0.2 plus its 0.25
    EXPECT_NEAR(exiting.m_PreviousTime, 0.4f, 1e-5f);
    EXPECT_EQ(f.Workspace().m_EvaluatedClips[1].m_Weight, 1.0f);
}

TEST(LayerLeaves, CurveNumbersAndIntTableEntriesAreRangeChecked)
{
    memory::ChainedAllocator blobs(4096);
    ValueArrayConstant* constant = blobs.Construct<ValueArrayConstant>();
    // The array is filled by hand because it mixes types. The last number of each entry is the
    // slot within its own type's values, so it starts again at 0 for ints, quaternions and
    // positions.
    constant->Resize(7, blobs);
    constant->m_ValueArray[0] = {1, 0, kFloatType, 0};
    constant->m_ValueArray[1] = {2, 0, kFloatType, 1};
    constant->m_ValueArray[2] = {3, 0, kIntType, 0};
    constant->m_ValueArray[3] = {4, 0, kIntType, 1};
    constant->m_ValueArray[4] = {5, 0, kIntType, 2};
    constant->m_ValueArray[5] = {6, 0, kQuaternionType, 0};
    constant->m_ValueArray[6] = {7, 0, kPositionType, 0};
    ValueArray* source = CreateValueArray(constant, blobs);
    source->m_FloatValues[1] = 9;
    ValueArray* target = CreateValueArray(constant, blobs);
    ValueArrayMask* mask = CreateValueArrayMask(constant, blobs);

    const SInt32 table[2] = {100, 200};
    SInt16 floats[2] = {0, -1};
    // The three ints read samples 1.0, 2.0 and -1.0, which are then used as entry numbers in the
    // table.
    SInt16 ints[3] = {1, 2, 3};
    // A rotation takes four curves in a row, here 2 to 5, and only 0 to 4 are sampled.
    SInt16 rotations[1] = {2};
    // A position takes three, 3 to 5, so x and y have samples and z has none.
    SInt16 positions[1] = {3};
    AnimationSetClip record;
    record.m_FloatIndices = floats;
    record.m_IntIndices = ints;
    record.m_RotationIndices = rotations;
    record.m_PositionIndices = positions;
    record.m_IntValueTable = table;
    // The size is in bytes: 8 here, which at the stride of 4 passed below makes two entries.
    record.m_IntValueTableSize = sizeof(table);
    const float sampled[5] = {0.5f, 1.0f, 2.0f, -1.0f, 0.0f};  // the rotation's four curves run past them
    ClipValuesToValueArray(*source, sampled, 5, record, 4, *target, *mask, true);
    EXPECT_EQ(target->m_FloatValues[0], 0.5f);
    EXPECT_EQ(target->m_FloatValues[1], 9);  // unbound: the source's, flagged as the caller says
    EXPECT_TRUE(mask->m_FloatValues[1]);
    EXPECT_EQ(target->m_IntValues[0], 200);  // entry 1
    EXPECT_EQ(target->m_IntValues[1], 0);    // entry 2: past the table
    EXPECT_EQ(target->m_IntValues[2], 0);    // a negative value
    // A rotation that is only partly covered becomes the identity as a whole, and the samples it
    // does have are not used.
    EXPECT_EQ(target->m_QuaternionValues[0].w, 1.0f);
    EXPECT_EQ(target->m_PositionValues[0].x, -1.0f);
    EXPECT_EQ(target->m_PositionValues[0].z, 0.0f);  // past the sampled curves: 0

    // NaN and huge values, curve numbers past the values, no stride and no table: 0, never a read outside.
    const float odd[3] = {NAN, 1e30f, 1.0f};
    // The record points at these arrays, so changing them is enough for the next call. The target
    // is reused as well, so the 0.5 and 200 left by the first call must be overwritten.
    floats[0] = 200;
    ints[0] = 0;
    // 1e30 does not fit an int, and converting it is undefined in C++, so the range has to be
    // checked on the float first.
    ints[1] = 1;
    ints[2] = 300;
    ClipValuesToValueArray(*source, odd, 3, record, 4, *target, *mask, false);
    EXPECT_EQ(target->m_FloatValues[0], 0);
    EXPECT_FALSE(mask->m_FloatValues[1]);
    EXPECT_EQ(target->m_IntValues[0], 0);
    EXPECT_EQ(target->m_IntValues[1], 0);
    EXPECT_EQ(target->m_IntValues[2], 0);
    // Curve 2 samples 1.0, a valid entry number that gave 200 with a stride of 4, so the 0 below
    // comes from the stride of -1 alone.
    ints[0] = 2;
    ClipValuesToValueArray(*source, odd, 3, record, -1, *target, *mask, false);
    EXPECT_EQ(target->m_IntValues[0], 0);
}

TEST(LayerLeaves, BlendsOfZeroWeightsStayFinite)
{
    memory::ChainedAllocator blobs(4096);
    ValueArrayConstant* constant = CreateValueArrayConstant(kQuaternionType, 2, blobs);
    ValueArray* a = CreateValueArray(constant, blobs);
    ValueArray* out = CreateValueArray(constant, blobs);
    ValueArrayMask* mask = CreateValueArrayMask(constant, blobs);
    SetValueArrayMask(*mask, true);
    // A zero quaternion has no direction, and dividing by its length would give NaN.
    a->m_QuaternionValues[1] = {0, 0, 0, 0};  // a zero clip rotation
    const ValueArray* inputs[2] = {a, a};
    const float zero[2] = {0, 0};
    const float one[2] = {1, 0};
    // The pass with weights {1, 0} runs last, so the check after the loop reads its result.
    for (const float* weights : {zero, one}) {
        ValueArrayBlend(nullptr, *out, inputs, weights, 2, *mask);
        for (const float4& q : out->m_QuaternionValues) {
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.w));
        }
    }
    // Even at full weight the zero rotation comes out as the identity.
    EXPECT_EQ(out->m_QuaternionValues[1].w, 1.0f);
}

TEST(ControllerMemory, PoseBlocksFollowTheAvatar)
{
    memory::ChainedAllocator blobs(4096);
    // The skeletons stay in the arena, while workspaces and outputs come from this heap and must
    // be destroyed with the same one.
    memory::KinetraAllocator heap(kMemAnimation);
    // A generic avatar with a root-motion bone: the two root-motion poses and a motion output; its output pose
    // only without a transform hierarchy; no human blocks.
    AvatarConstant avatar;
    avatar.m_AvatarSkeleton = CreateSkeleton(3, 0, blobs);
    avatar.m_RootMotionSkeleton = CreateSkeleton(2, 0, blobs);
    avatar.m_RootMotionBoneIndex = 1;
    EvaluationBindings bindings;
    bindings.m_Avatar = &avatar;
    AvatarWorkspace* workspace = CreateAvatarWorkspace(&avatar, heap);
    ASSERT_NE(workspace->m_RootMotionSkeletonPoseWsA, nullptr);
    // The pose is sized by the root-motion skeleton's 2 nodes, not by the avatar's 3.
    EXPECT_EQ(workspace->m_RootMotionSkeletonPoseWsB->m_X.size(), 2u);
    EXPECT_EQ(workspace->m_BodySkeletonPoseWs, nullptr);
    EXPECT_EQ(workspace->m_HumanPoseWs, nullptr);
    DestroyAvatarWorkspace(workspace, heap);
    for (bool hierarchy : {true, false}) {
        AvatarOutput* output = CreateAvatarOutput(bindings, hierarchy, heap);
        // With a hierarchy there is no skeleton pose block, so code using the output has to expect
        // null there.
        EXPECT_EQ(output->m_SkeletonPoseOutput != nullptr, !hierarchy);
        EXPECT_EQ(output->m_HumanPoseOutput, nullptr);
        EXPECT_NE(output->m_MotionOutput, nullptr);
        DestroyAvatarOutput(output, heap);
    }
    // No avatar: nothing but the records.
    workspace = CreateAvatarWorkspace(nullptr, heap);
    EXPECT_EQ(workspace->m_RootMotionSkeletonPoseWsA, nullptr);
    DestroyAvatarWorkspace(workspace, heap);
}

TEST_F(LayerFixture, ACompactedMemoryEvaluatesAsTheOriginal)
{
    // Without a controller memory: the avatar memory's own fields and a null link.
    memory::KinetraAllocator heap(kMemAnimation);
    AvatarMemory bare;
    bare.m_PivotWeight = 0.25f;
    bare.m_FirstEval = false;
    bare.m_AvatarX.t = {1, 2, 3, 0};
    size_t size = 0;
    AvatarMemory* copy = CopyAvatarMemory(bare, heap, size);
    ASSERT_NE(copy, nullptr);
    // With no controller memory to append, the copy is the record alone.
    EXPECT_EQ(size, sizeof(AvatarMemory));
    EXPECT_TRUE(copy->m_ControllerMemory.IsNull());
    EXPECT_EQ(copy->m_PivotWeight, 0.25f);
    EXPECT_FALSE(copy->m_FirstEval);
    EXPECT_EQ(copy->m_AvatarX.t.y, 2);
    // A compacted copy is a single block and is released by one call, unlike the separately built
    // memory further down.
    FreeBlock(copy, heap);

    // Two animators of one controller, the second compacted mid-transition: equal outputs from then on.
    ControllerDescription description;
    description.parameters = {{"Go", kTriggerType}};
    LayerDescription layer = OneState("Base", 0);
    layer.states.push_back({"B", "", 1, true, {1}, {}});
    TransitionDescription go;
    go.destination = "B";
    go.duration = 1;
    go.conditions = {{kConditionIf, "Go"}};
    layer.states[0].transitions.push_back(go);
    description.layers = {layer, OneState("Upper", 1, 0.5f)};
    ASSERT_TRUE(f.Build(description, 2));
    EvaluationFixture twin;
    ASSERT_TRUE(twin.Build(description, 2));
    UseClip(0, MakeClip(f.blobs, {{0, Line(0, 1)}, {1, Constant(2)}}, true));
    UseClip(1, MakeClip(f.blobs, {{0, Line(3, 1)}}, true));
    // The twin shares the clips by pointer. They live in the arena of the fixture member, which
    // outlives this local twin.
    twin.clipOverrides = f.clipOverrides;
    twin.floatCurves = f.floatCurves;
    Bind();
    twin.Bind(bound.constant, bound.defaults);
    const auto step = [&](EvaluationFixture& which, float deltaTime) {
        which.StepStateMachines(deltaTime);
        EvaluateLayers(which.bindings, *which.state.input, *which.state.output, *which.state.memory,
                       *which.state.workspace, *which.state.clipMemory);
    };
    // Both get the same steps, so they stand at the same point, one step of 0.1 into the
    // transition.
    for (EvaluationFixture* which : {&f, &twin}) {
        step(*which, 0.1f);
        which->SetBool("Go", true);
        step(*which, 0.1f);
        step(*which, 0.1f);
    }
    AvatarMemory* compacted = CopyAvatarMemory(*twin.state.memory, twin.heap, size);
    ASSERT_NE(compacted, nullptr);
    EXPECT_GT(size, sizeof(AvatarMemory) + sizeof(ControllerMemory));
    // The controller memory goes first because it is reached through the avatar memory freed next.
    // Both can go because the copy does not depend on them.
    DestroyControllerMemory(twin.state.memory->m_ControllerMemory.Get(), twin.heap);
    FreeBlock(twin.state.memory, twin.heap);
    twin.state.memory = compacted;
    twin.state.compactedSize = size;
    // This reads the state machine through the copy, so its inner links must already lead to the
    // copied data.
    EXPECT_TRUE(twin.Machine().m_InTransition);
    // Two seconds cover the rest of the transition and several loops of the clips. The comparison
    // is exact, since equal state and equal steps must give the same bits.
    for (int frame = 0; frame < 20; ++frame) {
        step(f, 0.1f);
        step(twin, 0.1f);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Out(i), twin.state.output->m_DynamicValuesOutput->m_FloatValues[i]) << frame << " " << i;
    }
}

TEST_F(LayerFixture, EvaluationAllocatesNothingOnceBound)
{
    ControllerDescription description;
    description.parameters = {{"Speed", kFloatType}, {"Wave", kTriggerType}};
    LayerDescription base;
    base.name = "Base";
    MotionDescription tree;
    tree.parameter = "Speed";
    tree.children = {{0}, {1}, {2}};
    // A Speed of 0.6 lies between the last two thresholds, so the tree has to mix clips 1 and 2.
    tree.thresholds = {0, 0.5f, 1};
    base.states = {{"Idle", "", 1, true, {0}, {}}, {"Move", "", 1, true, tree, {}}, {"Wave", "", 1, true, {1}, {}}};
    TransitionDescription move;
    move.destination = "Move";
    move.conditions = {{kConditionGreater, "Speed", 0.1f}};
    base.states[0].transitions.push_back(move);
    TransitionDescription back;
    back.destination = "Idle";
    // This transition has no condition and depends on the exit time alone.
    back.hasExitTime = true;
    back.exitTime = 1;
    base.states[2].transitions.push_back(back);
    TransitionDescription wave;
    wave.destination = "Wave";
    wave.conditions = {{kConditionIf, "Wave"}};
    // A transition from any state can start wherever the machine stands, so the run also covers
    // changes out of the blend tree.
    base.anyStateTransitions.push_back(wave);
    description.layers = {base, OneState("Upper", 1, 0.5f)};
    ASSERT_TRUE(f.Build(description, 3));
    UseClip(0, MakeClip(f.blobs, {{0, Line(0, 1)}, {1, Constant(2)}}, true));
    UseClip(1, MakeClip(f.blobs, {{0, Line(1, 0)}}, true));
    UseClip(2, MakeClip(f.blobs, {{2, Line(5, 6)}}, false));
    Bind();
    // The count is taken after Bind, which may allocate, but before the first Step, so the first
    // evaluation has to do without the heap too.
    const uint64_t before = GetThreadHeapBlocksMade();
    for (int frame = 0; frame < 600; ++frame) {
        if (frame == 20)
            f.SetFloat("Speed", 0.6f);
        // Wave is set at frame 0 and every 50 frames after that, 12 times in the 600 frames, or
        // ten seconds, of the run.
        if (frame % 50 == 0)
            f.SetBool("Wave", true);
        Step(1.0f / 60);
        for (size_t i = 0; i < 3; ++i)
            ASSERT_TRUE(std::isfinite(Out(i))) << frame;
    }
    // An allocation in any one of the frames would raise the count, even if its block had been
    // freed again since.
    EXPECT_EQ(GetThreadHeapBlocksMade(), before);
}

}  // namespace
