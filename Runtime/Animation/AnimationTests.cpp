// The legacy Animation component in a running object model: the wrap function, fades and cross-fades, layer
// blending on the fast and the general path, the last-frame hold of a stopping state, queued copies, binding of
// transform channels, active flags and serialized fields below a hierarchy, the manager's lists with culling, the
// stored form with its older version, and the network records.
#include "Runtime/Animation/Animation.h"

#include "Runtime/Animation/TestSupport/AnimationTestModule.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Renderers/RendererMaterialHooks.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Renderers/TestSupport/RenderersTestModule.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "TestSupport/EngineTestScope.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace SerializationTest;

// Adds a float curve of the keys given, bound to a class's attribute at the path, to the clip.
void AddFloatCurve(AnimationClip& clip, const char* path, SInt32 classID, const char* attribute,
                   std::initializer_list<::Keyframe> keys)
{
    FloatCurve curve;
    curve.path = path;
    curve.classID = classID;
    curve.attribute = attribute;
    curve.curve.Assign(keys.begin(), keys.end());
    // The curve is copied into the clip, so the local one may go. The tests that use this helper
    // call AwakeFromLoad on the clip after the last curve is added and before the component
    // samples it.
    clip.m_FloatCurves.push_back(curve);
}

// Runs the engine modules for one test and cleans up what the test made. The helpers record new
// root objects and clips in m_Made, TearDown destroys them while the modules still run, and the
// engine stops last.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Engine.Start({Module::Objects, Module::Renderers, Module::Meshes, Module::MeshRenderers, Module::Animation});
    }
    void TearDown() override
    {
        // Goes backwards, so what was made last is destroyed first; in most tests that takes the
        // clips before the object whose component plays them. The lookup by instance ID skips
        // anything the test has already destroyed.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it) {
            if (Object* object = GetInstanceIDMap()->FindObject(*it))
                DestroyObjectImmediate(object);
        }
        m_Engine.Stop();
    }
    Vexil::GameObject& MakeObject(const char* name, Vexil::GameObject* parent = nullptr)
    {
        Vexil::GameObject& object = CreateGameObjectWithComponents(name, "Transform", nullptr);
        // A child is not recorded in m_Made, because destroying its root takes the whole hierarchy
        // with it. Recording is therefore tied to having no parent.
        if (parent != nullptr)
            object.GetTransformPtr()->SetParent(parent->GetTransformPtr());
        else
            m_Made.push_back(object.GetInstanceID());
        return object;
    }
    Animation& AddAnimation(Vexil::GameObject& object)
    {
        return *static_cast<Animation*>(AddComponent(object, Animation::GetClassIDStatic(), nullptr, nullptr));
    }
    // A legacy clip with a constant position curve (x = value) at path over [0, length].
    AnimationClip& MakeClip(const char* name, float value, const char* path = "", float length = 1.0f, int wrapMode = 0)
    {
        auto* clip = static_cast<AnimationClip*>(
            CreateObjectFromClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
        m_Made.push_back(clip->GetInstanceID());
        clip->SetName(name);
        clip->m_Legacy = true;
        clip->m_WrapMode = wrapMode;
        Vector3Curve curve;
        curve.path = path;
        // Two keys of the same value keep x constant, so a test can read the blend from the
        // position without caring about the sampling time. The second key puts the clip's end at
        // length.
        const KeyframeTpl<Vector3f> keys[] = {{0.0f, Vector3f(value, 0, 0)}, {length, Vector3f(value, 0, 0)}};
        curve.curve.Assign(keys, keys + 2);
        clip->m_PositionCurves.push_back(curve);
        // Runs once the curves are in place. Code that changes the curves afterwards, as
        // MakeRampClip and several tests do, has to call it again before the clip is used.
        clip->AwakeFromLoad(0);
        return *clip;
    }
    // A clip whose position x runs linearly from 0 to `length` over [0, length].
    AnimationClip& MakeRampClip(const char* name, float length, int wrapMode)
    {
        AnimationClip& clip = MakeClip(name, 0, "", length, wrapMode);
        KeyframeTpl<Vector3f> keys[] = {{0.0f, Vector3f(0, 0, 0)}, {length, Vector3f(length, 0, 0)}};
        // A slope of 1 on both sides of both keys makes the curve the straight line x = t, so the
        // object's x reads directly as the clip time: a ramp of length 10 sampled at 2.5 gives
        // 2.5. Default slopes would not give that line.
        keys[0].inSlope = keys[0].outSlope = keys[1].inSlope = keys[1].outSlope = Vector3f(1, 0, 0);
        clip.m_PositionCurves[0].curve.Assign(keys, keys + 2);
        clip.AwakeFromLoad(0);
        return clip;
    }
    static float X(Vexil::GameObject& object) { return object.GetTransformPtr()->GetLocalPosition().x; }

    EngineTestScope m_Engine;
    // Holds IDs instead of pointers, so an entry whose object is already gone is found missing in
    // TearDown and not followed.
    std::vector<SInt32> m_Made;
};

TEST_F(AnimationTest, TheWrapFunctionMapsTimesByMode)
{
    AnimationClip& clip = MakeClip("two", 0, "", 2.0f);
    struct Case {
        unsigned mode;
        float time, expected;
    };
    // The clip covers 0 to 2. Ping-pong therefore repeats every 4: 3 lies on the way back at 1, 4
    // is back at 0, and 5 is 1 again. Loop sends the end itself to the start (2 gives 0), while
    // Once keeps 2 at 2. Clamp lifts -1 to 0, and Default returns 7 unchanged although it lies
    // past the end.
    const Case cases[] = {
        {kWrapModePingPong, 3, 1}, {kWrapModePingPong, 4, 0}, {kWrapModePingPong, 5, 1}, {kWrapModeLoop, 2, 0},
        {kWrapModeLoop, 5, 1},     {kWrapModeOnce, 2, 2},     {kWrapModeClamp, -1, 0},   {kWrapModeDefault, 7, 7},
    };
    for (const Case& c : cases) {
        AnimationState state;
        state.Init("s", &clip, c.mode, false, 0);
        EXPECT_FLOAT_EQ(state.WrapTime(c.time), c.expected) << "mode " << c.mode << " at " << c.time;
    }
    AnimationState looping;
    looping.Init("l", &clip, kWrapModeLoop, false, 0);
    looping.SetEnabled(true);
    // With a time reference of 0 and a speed of 1, the unwrapped time becomes 7.5. Three whole
    // lengths of 2 come off, which leaves 1.5.
    looping.Update(7.5);
    EXPECT_FLOAT_EQ(looping.GetWrappedTime(), 1.5f) << "the modulo of the unwrapped time";
}

TEST_F(AnimationTest, WeightsOfOneLayerNormaliseAndHigherLayersTakeTheirShareFirst)
{
    Vexil::GameObject& object = MakeObject("mover");
    Animation& animation = AddAnimation(object);
    animation.m_Animations = {&MakeClip("a", 0), &MakeClip("b", 4)};
    // Nothing is played here, so the states are built explicitly before they are fetched by name.
    animation.BuildAnimationStates();
    AnimationState* a = animation.GetState("a");
    AnimationState* b = animation.GetState("b");
    a->SetEnabled(true);
    a->SetWeight(0.2f);
    b->SetEnabled(true);
    b->SetWeight(0.6f);
    animation.SampleAnimation();
    // The weights sum to 0.8, so they normalise to 0.2 / 0.8 = 0.25 and 0.6 / 0.8 = 0.75.
    EXPECT_FLOAT_EQ(X(object), 3.0f) << "0.25 x 0 + 0.75 x 4";

    b->SetLayer(1);
    // SetLayer just stores the number, so the component learns of the new order through this bit.
    // SetChangeMask replaces the whole mask: a rebuild bit still pending in the state would be
    // lost here.
    b->SetChangeMask(AnimationState::kResortStates);
    animation.UpdateAnimation(0);
    // Layer 1 uses 0.6 and leaves 0.4. Layer 0 gets 0.2 of that, 0.08, and is not scaled up to
    // fill the rest. The sum 0.68 is then normalised: 2.4 / 0.68 is about 3.53.
    EXPECT_NEAR(X(object), 4 * 0.6f / (0.6f + 0.4f * 0.2f), 1e-5f)
        << "layer 1 takes 0.6 first, layer 0 a fifth of the rest";
}

TEST_F(AnimationTest, CrossFadesFadeOrSwitchAtOnceAndTheFasterFadeToATargetIsKept)
{
    Vexil::GameObject& object = MakeObject("mover");
    Animation& animation = AddAnimation(object);
    // Both clips loop, so passing their end at 1 s does not stop a state. That leaves the fades as
    // the cause of the state changes checked below.
    animation.m_Animations = {&MakeClip("a", 0, "", 1, kWrapModeLoop), &MakeClip("b", 4, "", 1, kWrapModeLoop)};
    animation.CrossFadeByName("a", 0, 0);
    AnimationState* a = animation.GetState("a");
    AnimationState* b = animation.GetState("b");
    EXPECT_EQ(a->GetWeight(), 1.0f);
    animation.CrossFade(b, 0.0005f, 0, true);
    EXPECT_EQ(b->GetWeight(), 1.0f) << "a fade of 0.0005 s is immediate";
    EXPECT_FALSE(a->IsEnabled());

    animation.CrossFade(a, 1.0f, 0, true);
    EXPECT_TRUE(a->IsFading());
    // Half of the one-second fade has passed: a has risen from 0 to 0.5 and b has dropped from 1
    // to 0.5, so x is 0.5 x 0 + 0.5 x 4 = 2.
    animation.UpdateAnimation(0.5);
    EXPECT_NEAR(a->GetWeight(), 0.5f, 1e-5f);
    EXPECT_NEAR(X(object), 2.0f, 1e-4f);
    a->Fade(1.0f, 0.1f, false);
    const float fast = a->GetFadeSpeed();
    // The target is the same as that of the running fade, but the fade would be slower, so the
    // request is ignored and the speed set by the 0.1 s fade stays.
    a->Fade(1.0f, 10.0f, false);
    EXPECT_EQ(a->GetFadeSpeed(), fast);
    // The faster fade would carry a past 1 in this step, so its weight ends exactly on the target.
    // b still fades at its old rate and reaches exactly 0, which does not yet stop it; the next
    // update takes it past 0 and does.
    animation.UpdateAnimation(1.0);
    EXPECT_EQ(a->GetWeight(), 1.0f);
    EXPECT_TRUE(b->IsEnabled()) << "exactly at its target: a fade ends only past it";
    animation.UpdateAnimation(1.1);
    EXPECT_FALSE(b->IsEnabled()) << "b stopped when its fade passed 0";
}

TEST_F(AnimationTest, OppositeRotationsBlendWithoutCancelling)
{
    Vexil::GameObject& object = MakeObject("turner");
    Animation& animation = AddAnimation(object);
    AnimationClip* clips[2];
    const char* names[2] = {"q", "minus q"};
    for (int i = 0; i < 2; ++i) {
        clips[i] = &MakeClip(names[i], 0);
        // Drops the position curve MakeClip added, so the clips animate rotation alone and the
        // channel mask at the end can be compared with a single value.
        clips[i]->m_PositionCurves.clear();
        QuaternionCurve curve;
        const float s = i == 0 ? 1.0f : -1.0f;
        // q and -q describe the same rotation, but their plain weighted sum at 0.5 each is zero
        // and cannot be normalised. The blend has to bring both to the same sign first. The
        // components 0.6 and 0.8 already form a unit quaternion.
        const KeyframeTpl<Quaternionf> keys[] = {{0.0f, Quaternionf(0, 0.6f * s, 0, 0.8f * s)}};
        curve.curve.Assign(keys, keys + 1);
        clips[i]->m_RotationCurves.push_back(curve);
        clips[i]->AwakeFromLoad(0);
    }
    animation.m_Animations = {clips[0], clips[1]};
    animation.BuildAnimationStates();
    for (AnimationState* state : animation.GetStates()) {
        state->SetEnabled(true);
        state->SetWeight(0.5f);
    }
    animation.SampleAnimation();
    const Quaternionf q = object.GetTransformPtr()->GetLocalRotation();
    // Either sign of the result is the same rotation, so the magnitudes are compared.
    EXPECT_NEAR(std::fabs(q.y), 0.6f, 1e-5f);
    EXPECT_NEAR(std::fabs(q.w), 0.8f, 1e-5f);
    EXPECT_EQ(animation.GetChannelMask(), 2);
}

TEST_F(AnimationTest, MoreThanThirtyTwoActiveStatesTakeTheGeneralBlend)
{
    Vexil::GameObject& object = MakeObject("crowd");
    Animation& animation = AddAnimation(object);
    // Twenty clips hold x at 2 and twenty at 6, which gives (40 + 120) / 40 = 4. A blend that
    // stopped after the first 32 would give (40 + 72) / 32 = 3.5, so the mean shows that the
    // states past the 32nd count too.
    for (int i = 0; i < 40; ++i)
        animation.m_Animations.push_back(&MakeClip(("c" + std::to_string(i)).c_str(), float(i < 20 ? 2 : 6)));
    animation.BuildAnimationStates();
    for (AnimationState* state : animation.GetStates()) {
        state->SetEnabled(true);
        state->SetWeight(1.0f);
    }
    animation.SampleAnimation();
    EXPECT_NEAR(X(object), 4.0f, 1e-4f) << "forty equal weights: the mean";
}

TEST_F(AnimationTest, AOnceStateIsSampledAtItsEndOnceThenStopsAtTimeZero)
{
    Vexil::GameObject& object = MakeObject("once");
    Animation& animation = AddAnimation(object);
    AnimationClip& ramp = MakeRampClip("ramp", 1.0f, kWrapModeOnce);
    animation.m_Animations = {&ramp};
    // The default clip must also be in m_Animations, because PlayDefaultAnimation looks for it
    // among the component's own states.
    animation.m_Animation = &ramp;
    EXPECT_TRUE(animation.PlayDefaultAnimation(0));
    animation.UpdateAnimation(0.5);
    EXPECT_NEAR(X(object), 0.5f, 1e-5f);
    // This step jumps over the end at 1.0. The state is stopped and its time reset within the same
    // update that still has to show the final pose.
    animation.UpdateAnimation(1.25);
    AnimationState* state = animation.GetState("ramp");
    EXPECT_FALSE(state->IsEnabled());
    EXPECT_EQ(state->GetTime(), 0.0);
    // The state's time is already 0 again, so x = 1 proves that the sample used the end of the
    // clip and not the reset time. Without that last sample x would have stayed at 0.5.
    EXPECT_NEAR(X(object), 1.0f, 1e-5f) << "the pose of the stopping time";
}

TEST_F(AnimationTest, QueuedCopiesWaitForTheirLayerAndStopLeavesThemDisabled)
{
    Vexil::GameObject& object = MakeObject("queue");
    Animation& animation = AddAnimation(object);
    AnimationClip& first = MakeClip("first", 1, "", 1.0f, kWrapModeOnce);
    AnimationClip& second = MakeClip("second", 2, "", 1.0f, kWrapModeOnce);
    animation.m_Animations = {&first, &second};
    animation.Play("first", 0);
    // Queued play does not start the listed state but a copy with a name of its own, which brings
    // the count from two to three. The copy stays disabled until the states before it in the layer
    // are done.
    animation.Play("second", kPlayQueued);
    EXPECT_EQ(animation.GetStateCount(), 3);
    AnimationState* copy = animation.GetState("second - Queued Clone");
    ASSERT_NE(copy, nullptr);
    animation.UpdateAnimation(0.5);
    EXPECT_FALSE(copy->IsEnabled());
    animation.UpdateAnimation(1.1);
    EXPECT_TRUE(copy->IsEnabled()) << "the first state's remaining time dropped below 0";
    // With the copy at weight 1 and the held frame of the first state at weight w, x is (2 + w) /
    // (1 + w). The tolerance of 1e-3 therefore allows a w of about 0.001.
    EXPECT_NEAR(X(object), 2.0f, 1e-3f) << "with the stopping state's last frame held at a tiny weight";
    // The copy started at 1.1 and lasts 1 s, so it is over by 2.5. The component removes a copy
    // that has run out, while the two states built from m_Animations stay.
    animation.UpdateAnimation(2.5);
    EXPECT_EQ(animation.GetStateCount(), 2) << "the copy is deleted once it stopped";

    animation.Play("first", 0);
    AnimationState* looping = animation.GetState("first");
    // Changes the wrap mode of this state alone; the clip keeps Once. A looping state has no end
    // to run down to, so the copy queued next waits even at time 10, many clip lengths later.
    looping->SetWrapMode(kWrapModeLoop);
    animation.Play("second", kPlayQueued);
    animation.UpdateAnimation(10);
    AnimationState* waiting = animation.GetState("second - Queued Clone");
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->IsEnabled()) << "a looping state keeps it waiting";
    // Stop empties the queue, so nothing is left to start the waiting copy. The copy itself
    // remains as a disabled state, which keeps the count at three.
    animation.Stop();
    EXPECT_EQ(animation.GetStateCount(), 3);
    EXPECT_TRUE(animation.GetQueue().empty());
}

TEST_F(AnimationTest, TheStatesLeaveTheirClipsInTheMainThreadPartOfTheDelete)
{
    Vexil::GameObject& object = MakeObject("deleted");
    Animation& animation = AddAnimation(object);
    AnimationClip& clip = MakeClip("walk", 1);
    animation.m_Animations = {&clip};
    animation.Play("walk", 0);
    // The queued copy is another state on the same clip, so the delete has to unlink a listed
    // state and a clone.
    animation.Play("walk", kPlayQueued);
    ASSERT_FALSE(clip.GetStateList().IsListEmpty());
    // Takes the component off its object before it is deleted by hand. TearDown still destroys the
    // object and would otherwise reach a freed component through it.
    for (int i = 0; i < object.GetComponentCount(); ++i) {
        if (&object.GetComponentAtIndex(i) == &animation)
            object.RemoveComponentAtIndex(i);
    }
    // A batched delete: the main-thread part here, the destructor later on the deleting thread, by which time
    // the main thread may be cleaning the clip up and walking its list.
    DeleteObjectMainThreadPart(&animation);
    // Checked between the two parts: after the background part an empty list could also be the
    // work of the destructor. Past the next call the reference to the component is dangling.
    EXPECT_TRUE(clip.GetStateList().IsListEmpty());
    DeleteObjectBackgroundPart(&animation);
}

TEST_F(AnimationTest, PlayAndDefaultClipReportWhatIsMissingAndNonLegacyClipsGetNoState)
{
    Vexil::GameObject& object = MakeObject("reports");
    Animation& animation = AddAnimation(object);
    AnimationClip& legacy = MakeClip("legacy", 1);
    AnimationClip& generic = MakeClip("generic", 1);
    // MakeClip marks its clips as legacy, so the mark is cleared by hand for the one clip that has
    // to be refused.
    generic.m_Legacy = false;
    AnimationClip& stray = MakeClip("stray", 1);
    animation.m_Animations = {&legacy, &generic};
    // Capturing starts before the first call that needs states, since building them is what
    // reports the clip that is not legacy.
    LogCapture log;
    // No explicit build is needed, because asking for the count brings the states up to date. The
    // refused clip is left out of the count, and the legacy one still gets its state.
    EXPECT_EQ(animation.GetStateCount(), 1);
    animation.m_Animation = &stray;
    // The stray clip exists but is not in m_Animations, so it has no state to play and the call
    // returns false.
    EXPECT_FALSE(animation.PlayDefaultAnimation(0));
    // An unknown name is reported in the log and the result is still true, unlike the missing
    // default clip above. A caller cannot tell from the result that nothing was played.
    EXPECT_TRUE(animation.Play("absent", 0));
    const std::string text = log.Stop();
    EXPECT_NE(text.find("The AnimationClip 'generic' used by the Animation component 'reports' must be marked as "
                        "Legacy."),
              std::string::npos);
    EXPECT_NE(text.find("Default clip could not be found in attached animations list."), std::string::npos);
    EXPECT_NE(text.find("The animation state absent could not be played because it couldn't be found!"),
              std::string::npos);
}

TEST_F(AnimationTest, CurvesBindPositionsRotationsActiveFlagsAndFloatFieldsBelowTheRoot)
{
    Vexil::GameObject& root = MakeObject("root");
    Vexil::GameObject& arm = MakeObject("arm", &root);
    Vexil::GameObject& hand = MakeObject("hand", &arm);
    Animation& animation = AddAnimation(root);
    AnimationClip& clip = MakeClip("pose", 3, "arm/hand");
    // The value is small but not 0, so this covers the threshold of the active flag: a plain
    // comparison with 0 would switch the arm on.
    AddFloatCurve(clip, "arm", 1, "m_IsActive", {{0.0f, 0.0005f}});
    AddFloatCurve(clip, "arm", 4, "m_LocalScale.y", {{0.0f, 0.5f}});
    // No object matches this path. The curve keeps its place among the bound curves with the
    // unbound kind, and the other three still bind and apply.
    AddFloatCurve(clip, "arm/nobody", 4, "m_LocalPosition", {{0.0f, 0.5f}});
    clip.AwakeFromLoad(0);
    animation.m_Animations = {&clip};
    animation.Play("pose", 0);
    animation.UpdateAnimation(0.1);
    EXPECT_FLOAT_EQ(X(hand), 3.0f);
    EXPECT_FALSE(arm.IsActive()) << "0.0005 is off";
    EXPECT_FLOAT_EQ(arm.GetTransformPtr()->GetLocalScale().y, 0.5f) << "a channel's component binds as a float field";
    // Both arm and hand are animated, but hand lies below arm and is covered by it. The root
    // carries the component and has no curve of its own, so it is not listed.
    ASSERT_EQ(animation.GetAnimatedTransformRoots().size(), 1u);
    EXPECT_EQ(animation.GetAnimatedTransformRoots()[0], arm.GetTransformPtr()) << "the topmost animated transform";
    int unbound = 0;
    for (const AnimationBoundCurve& bound : animation.GetBoundCurves())
        unbound += bound.Kind() == kBoundCurveUnbound;
    EXPECT_EQ(unbound, 1);
}

TEST_F(AnimationTest, CurveKeysHashAwayFromTheMapsReservedValuesAndMaterialAttributesParse)
{
    // Hashes below 2 are reserved by the map, so a key that would land there is moved up; a key
    // stored with a reserved hash would be mistaken for one of the map's marks.
    EXPECT_EQ(HashCurveKey("", "\x04"), 2u);
    EXPECT_GE(HashCurveKey("", ""), 2u);
    CurveKeyMap map;
    InitializeCurveKeyMap(map);
    CurveKey a;
    a.path = "p";
    a.attribute = "m_Value";
    a.classID = 114;
    // The hash covers the path and the attribute but not the class. The copy with another class ID
    // below therefore keeps a valid hash and collides with this key, and the comparison of the
    // keys has to tell them apart.
    a.hash = HashCurveKey(a.path, a.attribute);
    CurveKey b = a;
    b.classID = 115;
    // The result is the key's index: 0 for the first key, 1 for the next new one, and the old
    // index 0 when the same key is added again. Equal curves of different clips can thus share one
    // bound curve.
    EXPECT_EQ(AddCurveKey(map, a), 0);
    EXPECT_EQ(AddCurveKey(map, b), 1) << "same hash, other class: another key";
    EXPECT_EQ(AddCurveKey(map, a), 0);

    Vexil::GameObject& object = MakeObject("painted");
    Object& renderer = *AddComponent(object, MeshRenderer::GetClassIDStatic(), nullptr, nullptr);
    // One attribute text and what it should bind to: kind is the low four bits of the type,
    // component its top four bits, and index the material slot returned as the target.
    struct Case {
        const char* attribute;
        bool binds;
        UInt32 kind, component;
        UInt64 index;
    };
    // Texture channels count sx, sy, ox as 0, 1, 2, and w counts as 3 just as alpha does. A
    // leading [2] selects slot 2, and a text without it means slot 0. An index with no property
    // after it does not bind. No material was assigned to this renderer, so binding slot 2 shows
    // that the index is not checked at this point.
    const Case cases[] = {
        {"_Glossiness", true, 11, 0, 0},    {"_Color.r", true, 12, 0, 0},
        {"_Color.red", false, 0, 0, 0},     {"_Color.g", true, 12, 1, 0},
        {"_Color.alpha", true, 12, 3, 0},   {"_MainTex_ST.sx", true, 13, 0, 0},
        {"_MainTex_ST.sy", true, 13, 1, 0}, {"_MainTex_ST.ox", true, 13, 2, 0},
        {"[2]._Tint.w", true, 12, 3, 2},    {"[1]", false, 0, 0, 0},
        {"_Color.q", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        UInt64 target = 0;
        UInt32 type = 0;
        const bool bound = BindCurveToTarget(21, renderer, c.attribute, target, type);
        EXPECT_EQ(bound, c.binds) << c.attribute;
        // A row that should not bind has no meaningful kind, component or index, so these are
        // compared only when the binding was expected and happened.
        if (!bound || !c.binds)
            continue;
        // For [2]._Tint.w the type has 12 in its low four bits and 3 in its top four. The bits
        // between are left out of the comparison.
        EXPECT_EQ(type & 0xF, c.kind) << c.attribute;
        EXPECT_EQ(type >> 28, c.component) << c.attribute;
        EXPECT_EQ(target, c.index) << c.attribute;
    }
}

FastPropertyName Name(const char* text) { return FastPropertyName::FromString(text); }

// With the materials' classes too.
class AnimationMaterialTest : public AnimationTest {
protected:
    void SetUp() override
    {
        m_Engine.Start({Module::Objects, Module::ShaderAssets, Module::Renderers, Module::Meshes, Module::MeshRenderers,
                        Module::Animation});
    }
    void TearDown() override
    {
        // The hook table is shared by the whole process, so the lambda set by the test is removed
        // before the common teardown and does not reach the next test.
        ResetSeamTable<RendererMaterialHooks>();
        AnimationTest::TearDown();
    }
};

TEST_F(AnimationMaterialTest, MaterialCurvesWriteFloatsColourChannelsAndTextureScaleOffsetOfTheRenderersOwnMaterial)
{
    // The renderer's own instance is the material itself here (the rendering library makes a copy).
    SetRendererMaterialHooks({.instantiateMaterial = [](Renderer&, SInt32 material) { return material; }});
    Vexil::GameObject& root = MakeObject("painter");
    Vexil::GameObject& body = MakeObject("body", &root);
    auto* renderer = static_cast<Renderer*>(AddComponent(body, MeshRenderer::GetClassIDStatic(), nullptr, nullptr));
    Vexil::Material* first = Vexil::Material::Create(kInstantiateAwakeFromLoad, kMemBaseObject);
    Vexil::Material* second = Vexil::Material::Create(kInstantiateAwakeFromLoad, kMemBaseObject);
    m_Made.push_back(first->GetInstanceID());
    m_Made.push_back(second->GetInstanceID());
    // No shader here: the values land in the materials' saved properties of those names.
    for (Vexil::Material* material : {first, second}) {
        VexilPropertySheet& saved = material->GetSavedProperties();
        // The properties start at 0 and the curves write other values, so a nonzero value read
        // back came from a curve. The entries also have to exist for the at() lookups below.
        saved.m_Floats[Name("_Glossiness")] = 0.0f;
        saved.m_Colors[Name("_Color")] = ColorRGBAf(0, 0, 0, 0);
        saved.m_Colors[Name("_Tint")] = ColorRGBAf(0, 0, 0, 0);
        saved.m_TexEnvs[Name("_MainTex")] = VexilTexEnv();
    }
    renderer->SetMaterialCount(2);
    renderer->SetMaterial(PPtr<Material>::FromInstanceID(first->GetInstanceID()), 0);
    renderer->SetMaterial(PPtr<Material>::FromInstanceID(second->GetInstanceID()), 1);

    AnimationClip& clip = MakeClip("paint", 0, "body");
    struct Channel {
        const char* attribute;
        float value;
    };
    // The values are exact in binary, so they can be compared with EXPECT_EQ after sampling at
    // full weight. [1] addresses the second material and [7] lies past both. The texture channels
    // use the plain property name here, without the _ST of the parsing test.
    const Channel channels[] = {{"_Glossiness", 0.75f}, {"_Color.g", 0.5f},      {"_Color.a", 0.25f},
                                {"_MainTex.sy", 3.0f},  {"_MainTex.ox", 0.125f}, {"[1]._Tint.b", 0.625f},
                                {"[7]._Tint.r", 9.0f}};
    for (const Channel& channel : channels)
        AddFloatCurve(clip, "body", 21, channel.attribute, {{0.0f, channel.value}, {1.0f, channel.value}});
    clip.AwakeFromLoad(0);
    Animation& animation = AddAnimation(root);
    animation.m_Animations = {&clip};
    ASSERT_TRUE(animation.Play("paint", 0));
    // Samples at the current time without advancing it; the channel curves are constant, so the
    // time does not matter.
    animation.SampleAnimation();
    const VexilPropertySheet& one = first->GetSavedProperties();
    const VexilPropertySheet& two = second->GetSavedProperties();
    EXPECT_EQ(one.m_Floats.at(Name("_Glossiness")), 0.75f);
    EXPECT_EQ(one.m_Colors.at(Name("_Color")).g, 0.5f);
    EXPECT_EQ(one.m_Colors.at(Name("_Color")).a, 0.25f);
    EXPECT_EQ(one.m_Colors.at(Name("_Color")).r, 0.0f) << "other channels stay";
    EXPECT_EQ(one.m_TexEnvs.at(Name("_MainTex")).m_Scale.y, 3.0f);
    EXPECT_EQ(one.m_TexEnvs.at(Name("_MainTex")).m_Offset.x, 0.125f);
    EXPECT_EQ(two.m_Colors.at(Name("_Tint")).b, 0.625f) << "an index picks the material";
    EXPECT_EQ(one.m_Colors.at(Name("_Tint")).b, 0.0f);
    EXPECT_EQ(renderer->GetMaterialCount(), 2) << "an index past the materials writes nothing";
}

// The stored layout of version 2, with m_AnimateOnlyIfVisible in place of the culling type.
struct Version2Animation {
    PPtr<Object> m_GameObject;
    UInt8 m_Enabled = 1;
    PPtr<Object> m_Animation;
    std::vector<PPtr<Object>> m_Animations;
    SInt32 m_WrapMode = 2;
    bool m_PlayAutomatically = false;
    bool m_AnimatePhysics = true;
    bool m_AnimateOnlyIfVisible = true;
    static const char* GetTypeString() { return "Animation"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version travels in the type tree, which lets the reader see the older layout and
        // convert it.
        transfer.DeclareVersion(2);
        transfer.Transfer(m_GameObject, "m_GameObject");
        transfer.Transfer(m_Enabled, "m_Enabled");
        // One byte was written for m_Enabled, so three bytes of padding follow. Without them every
        // later field would be read from the wrong offset.
        transfer.AlignTo4();
        transfer.Transfer(m_Animation, "m_Animation");
        transfer.Transfer(m_Animations, "m_Animations");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
        transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically");
        // The reader matches the stored names and not the member names, so the strings here and on
        // the next bool are the ones that count. A true m_AnimateIfVisible arrives as culling type
        // 1.
        transfer.Transfer(m_AnimatePhysics, "m_PlayFixedFrameRate");
        transfer.Transfer(m_AnimateOnlyIfVisible, "m_AnimateIfVisible");
        transfer.AlignTo4();
    }
};

TEST_F(AnimationTest, StoredFormsReadTheCullingTypeOfEveryVersion)
{
    Version2Animation old;
    const std::vector<UInt8> bytes = WriteToBytes(old, "Animation");
    TypeTree tree;
    GenerateTypeTree(old, "Animation", tree);
    auto* animation = static_cast<Animation*>(
        CreateObjectFromClassID(Animation::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
    // The bytes are read with the tree of the old struct, so fields are matched by name and
    // converted. The read further down has no tree and relies on the bytes having the current
    // layout.
    ReadChecked(*animation, "Animation", bytes, tree);
    EXPECT_EQ(animation->m_CullingType, 1);
    EXPECT_TRUE(animation->m_AnimatePhysics) << "the old name of m_AnimatePhysics";
    EXPECT_EQ(animation->m_WrapMode, 2);

    animation->m_CullingType = 3;
    std::vector<UInt8> current = WriteToBytes(*animation, "Animation");
    // Cleared between writing and reading, so the 1 that follows must come from the stored 3.
    animation->m_CullingType = 0;
    ReadFromBytes<BinaryReadTransfer>(*animation, "Animation", current);
    EXPECT_EQ(animation->m_CullingType, 1) << "2 and 3 read as 1";
    // This component was created without a game object and is not in m_Made, so the test deletes
    // it itself.
    DeleteObject(animation);
}

TEST_F(AnimationTest, CulledComponentsJoinTheFrameListWhenARendererBecomesVisible)
{
    Vexil::GameObject& root = MakeObject("culled");
    Vexil::GameObject& body = MakeObject("body", &root);
    auto* renderer = static_cast<Renderer*>(AddComponent(body, MeshRenderer::GetClassIDStatic(), nullptr, nullptr));
    Animation& animation = AddAnimation(root);
    // Set before Play, since starting the state is what makes the component gather its renderers
    // and choose whether to join the list.
    animation.m_CullingType = 1;
    animation.m_Animations = {&MakeRampClip("ramp", 10.0f, kWrapModeClamp)};
    animation.Play("ramp", 0);
    ASSERT_EQ(animation.GetRenderers().size(), 1u);
    EXPECT_FALSE(animation.IsInManagerList());
    renderer->BecameVisible();
    EXPECT_TRUE(animation.IsInManagerList());
    renderer->BecameInvisible();
    EXPECT_FALSE(animation.IsInManagerList());

    Vexil::GameObject& bare = MakeObject("bare");
    Animation& unseen = AddAnimation(bare);
    unseen.m_CullingType = 1;
    unseen.m_Animations = {&MakeClip("still", 1)};
    unseen.Play("still", 0);
    EXPECT_FALSE(unseen.IsInManagerList()) << "no renderer: never visible";

    Vexil::GameObject& plain = MakeObject("plain");
    Animation& always = AddAnimation(plain);
    EXPECT_FALSE(always.IsInManagerList()) << "no states yet";
    always.m_Animations = {&MakeClip("idle", 1)};
    // Having states is enough to join the list; nothing has to be playing.
    always.BuildAnimationStates();
    EXPECT_TRUE(always.IsInManagerList());
    always.SetEnabled(false);
    EXPECT_FALSE(always.IsInManagerList());
}

TEST_F(AnimationTest, TheNetworkProviderWritesAndReadsTwelveByteRecords)
{
    Vexil::GameObject& object = MakeObject("networked");
    Animation& animation = AddAnimation(object);
    animation.m_Animations = {&MakeClip("a", 1, "", 2.0f, kWrapModeLoop), &MakeClip("b", 2)};
    IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider();
    ASSERT_NE(provider, nullptr);
    ASSERT_EQ(provider->GetStateCount(animation), 2);
    animation.Play("a", 0);
    // Two records of 12 bytes, filled with a value that is neither 0 nor 1, so an enabled byte the
    // provider did not write would fail the checks.
    std::vector<UInt8> records(24, 0xEE);
    provider->WriteStates(animation, records.data(), 2);
    // The enabled flag is at byte 0 of a record, the weight at bytes 4 to 7 and the time at bytes
    // 8 to 11. The second state's record begins at byte 12, and b is not playing.
    EXPECT_EQ(records[0], 1);
    EXPECT_EQ(records[12], 0);
    float weight;
    std::memcpy(&weight, &records[4], 4);
    EXPECT_EQ(weight, 1.0f);
    const float late = 5.0f;
    // Overwrites the time of the first record. The clip is 2 s long and loops, so 5 arrives as 5 -
    // 2 x 2 = 1.
    std::memcpy(&records[8], &late, 4);
    provider->ReadStates(animation, records.data(), 1);
    EXPECT_FLOAT_EQ(animation.GetState("a")->GetWrappedTime(), 1.0f) << "the time wraps by the state's mode";
}

// VirtualClock takes no argument that could carry the time, so it lives at file scope and each
// SetUp sets it again.
double s_VirtualNow = 0.0;
double VirtualClock() { return s_VirtualNow; }

// With the player's time manager on a virtual clock, the frame callback runs in each fixed step and in the frame.
class AnimationTimeTest : public AnimationTest {
protected:
    void SetUp() override
    {
        m_Engine.Start({Module::Objects, Module::Player, Module::Renderers, Module::Meshes, Module::MeshRenderers,
                        Module::Animation});
        // The clock is set and hooked up before the time manager is created, so the manager sees
        // no other time source from its first reading on.
        s_VirtualNow = 10.0;
        SetPlayerClockHooks({.getTimeSinceStartup = VirtualClock});
        m_Time = static_cast<TimeManager*>(
            CreateObjectFromClassID(TimeManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Time->AwakeFromLoad(4);
        GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
    }
    void TearDown() override
    {
        // The context gives up its pointer before the manager is deleted; otherwise it would refer
        // to freed memory during the rest of the teardown.
        GetManagerContext().SetManager(ManagerContext::kTimeManager, nullptr);
        DeleteObject(m_Time);
        ResetPlayerHooks();
        AnimationTest::TearDown();
    }
    TimeManager* m_Time = nullptr;
};

TEST_F(AnimationTimeTest, APhysicsListComponentUpdatesOncePerFixedStepAndAFrameOneOncePerFrame)
{
    Vexil::GameObject& fixedObject = MakeObject("fixed");
    Animation& fixed = AddAnimation(fixedObject);
    // Set before Play, so the component joins the physics list. The other component keeps the
    // default and joins the frame list.
    fixed.m_AnimatePhysics = true;
    fixed.m_Animations = {&MakeRampClip("rampFixed", 100.0f, kWrapModeLoop)};
    fixed.Play("rampFixed", 0);
    Vexil::GameObject& frameObject = MakeObject("frame");
    Animation& frame = AddAnimation(frameObject);
    frame.m_Animations = {&MakeRampClip("rampFrame", 100.0f, kWrapModeLoop)};
    frame.Play("rampFrame", 0);
    ASSERT_TRUE(fixed.IsInManagerList());
    ASSERT_TRUE(frame.IsInManagerList());

    // One callback serves both lists. Called inside the fixed-step loop it updates the physics
    // list, and called after the loop the frame list.
    const PlayerFrameCallback update = GetPlayerFrameCallbacks().slots[kFrameCallbackLegacyAnimation];
    ASSERT_NE(update, nullptr);
    int totalSteps = 0;
    for (int f = 0; f < 6; ++f) {
        s_VirtualNow += f == 3 ? 0.1 : 0.02;  // a hitch: five steps in one frame
        m_Time->Update();
        int steps = 0;
        // The loop has to run until StepFixedTime returns false; that ends the fixed steps and
        // makes the next callback count as the frame's own.
        while (m_Time->StepFixedTime()) {
            const float frameBefore = X(frameObject);
            update();
            ++steps;
            // The ramp has x = t and is far longer than the test, so x is the state's time and can
            // be compared with the clock directly.
            EXPECT_NEAR(X(fixedObject), m_Time->GetFixedTime(), 1e-4) << "frame " << f << " step " << steps;
            EXPECT_EQ(X(frameObject), frameBefore) << "the frame list waits for the frame";
        }
        totalSteps += steps;
        const float fixedBefore = X(fixedObject);
        update();
        EXPECT_EQ(X(fixedObject), fixedBefore) << "the physics list is not updated in the frame";
        EXPECT_NEAR(X(frameObject), m_Time->GetDynamicTime(), 1e-4) << "frame " << f;
    }
    // The six frames add up to 5 x 0.02 + 0.1 = 0.2 s, about ten steps of 0.02. The bound of 9
    // leaves room for rounding at a step boundary.
    EXPECT_GE(totalSteps, 9);
    // Ten steps, for example, end at 0.02 x 9 = 0.18.
    EXPECT_NEAR(X(fixedObject), 0.02 * (totalSteps - 1), 1e-4)
        << "one advance of the fixed delta per step after the first, which stays at time 0";
}

}  // namespace
