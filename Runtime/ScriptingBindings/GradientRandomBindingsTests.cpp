// Gradients behind their handles, spherical-harmonics blocks, the random generator and bundle-creation requests,
// reached through their internal calls as the script classes' call sites reach them.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"

#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/GlobalRandom.h"
#include "Runtime/Foundation/Gradient.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"
#include "Runtime/Persistence/AssetBundleCreateOperation.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace VexilEngine {
namespace {

class GradientRandomBindingsTest : public BindingsTest {
protected:
    void SetUp() override { BindingsTest::SetUp(); }
};

Color Evaluate(Gradient* gradient, float time) { return VEXIL_INTERNAL_CALL(Gradient_Evaluate)(gradient, time); }

void ExpectColor(Color actual, Color expected, float tolerance)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

Transil::Array<GradientColorKey>* ColorKeys(std::vector<GradientColorKey> keys)
{
    auto* array = Transil::Array<GradientColorKey>::New(int32_t(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i)
        array->Data()[i] = keys[i];
    return array;
}

Transil::Array<GradientAlphaKey>* AlphaKeys(std::vector<GradientAlphaKey> keys)
{
    auto* array = Transil::Array<GradientAlphaKey>::New(int32_t(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i)
        array->Data()[i] = keys[i];
    return array;
}

Gradient* NewGradient()
{
    auto* gradient = static_cast<Gradient*>(Transil::NewObject(Gradient::StaticClass()));
    VEXIL_INTERNAL_CALL(Gradient_Init)(gradient);
    return gradient;
}

constexpr float kByte = 1.0f / 255.0f;

}  // namespace

TEST_F(GradientRandomBindingsTest, NewGradientsAreOpaqueWhiteAndKeysInterpolateInByteSteps)
{
    Gradient* gradient = NewGradient();
    ASSERT_NE(gradient->m_Ptr, nullptr);
    for (float time : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f})
        ExpectColor(Evaluate(gradient, time), Color{1, 1, 1, 1}, 0.0f);
    auto* colors =
        static_cast<Transil::Array<GradientColorKey>*>(VEXIL_INTERNAL_CALL(Gradient_get_colorKeys)(gradient));
    ASSERT_EQ(colors->Length(), 2);
    EXPECT_EQ(colors->Data()[1].time, 1.0f);

    // Black to white in colour, opaque to clear in alpha, with an extra colour key the segment search must pass.
    VEXIL_INTERNAL_CALL(Gradient_SetKeys)
    (gradient, ColorKeys({{Color{0, 0, 0, 1}, 0.0f}, {Color{1, 0.5f, 0, 1}, 0.5f}, {Color{1, 1, 1, 1}, 1.0f}}),
     AlphaKeys({{1.0f, 0.25f}, {0.0f, 0.75f}}));
    struct Case {
        float time;
        Color expected;
    };
    const Case kCases[] = {
        {0.0f, {0, 0, 0, 1}},          // before the first alpha key: its alpha
        {0.25f, {0.5f, 0.25f, 0, 1}},  // halfway through the first colour segment
        {0.5f, {1, 0.5f, 0, 0.5f}},    // on the middle colour key, halfway through alpha
        {0.75f, {1, 0.75f, 0.5f, 0}},  // second colour segment, halfway
        {1.0f, {1, 1, 1, 0}},          // after the last alpha key: its alpha
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.time);
        ExpectColor(Evaluate(gradient, c.time), c.expected, 1.5f * kByte);
    }
    colors = static_cast<Transil::Array<GradientColorKey>*>(VEXIL_INTERNAL_CALL(Gradient_get_colorKeys)(gradient));
    auto* alphas =
        static_cast<Transil::Array<GradientAlphaKey>*>(VEXIL_INTERNAL_CALL(Gradient_get_alphaKeys)(gradient));
    ASSERT_EQ(colors->Length(), 3);
    ASSERT_EQ(alphas->Length(), 2);
    EXPECT_NEAR(colors->Data()[1].color.g, 0.5f, kByte);
    EXPECT_EQ(colors->Data()[1].color.a, 1.0f);  // key colours read back opaque
    EXPECT_NEAR(colors->Data()[1].time, 0.5f, 1e-4f);
    EXPECT_NEAR(alphas->Data()[0].time, 0.25f, 1e-4f);
    EXPECT_EQ(alphas->Data()[1].alpha, 0.0f);

    // A gradient whose record holds fewer than two colour keys evaluates to white in r, g and b.
    static_cast<::Gradient*>(gradient->m_Ptr)->m_NumColorKeys = 1;
    Color single = Evaluate(gradient, 0.25f);
    EXPECT_EQ(single.r, 1.0f);
    EXPECT_EQ(single.g, 1.0f);
    EXPECT_EQ(single.b, 1.0f);

    VEXIL_INTERNAL_CALL(Gradient_Cleanup)(gradient);
    EXPECT_EQ(gradient->m_Ptr, nullptr);
}

TEST_F(GradientRandomBindingsTest, RefusedKeySetsAreLoggedAndChangeNothing)
{
    Gradient* gradient = NewGradient();
    std::vector<GradientColorKey> nine(9, GradientColorKey{Color{0, 0, 0, 1}, 0.5f});
    std::vector<GradientAlphaKey> nineAlphas(9, GradientAlphaKey{0.0f, 0.5f});
    struct Case {
        const char* name;
        Transil::ArrayBase* colors;
        Transil::ArrayBase* alphas;
        std::vector<std::string> messages;
    };
    const Case kCases[] = {
        {"nine colour keys", ColorKeys(nine), AlphaKeys({{0, 0}, {0, 1}}), {"Max number of color keys is 8 (given 9)"}},
        {"nine alpha keys",
         ColorKeys({{Color{0, 0, 0, 1}, 0}}),
         AlphaKeys(nineAlphas),
         {"Max number of alpha keys is 8 (given 9)"}},
        {"no colour keys", nullptr, AlphaKeys({{0, 0}}), {"SetKeys: Invalid input ColorKey array"}},
        {"neither",
         nullptr,
         nullptr,
         {"SetKeys: Invalid input ColorKey array", "SetKeys: Invalid input AlphaKey array"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        EXPECT_EQ(RaisedText([&] { VEXIL_INTERNAL_CALL(Gradient_SetKeys)(gradient, c.colors, c.alphas); }), "");
        EXPECT_EQ(console.Size(), c.messages.size()) << console.Text();
        for (const std::string& message : c.messages)
            EXPECT_EQ(console.Count(message), 1) << console.Text();
        ExpectColor(Evaluate(gradient, 0.5f), Color{1, 1, 1, 1}, 0.0f);
    }
}

TEST_F(GradientRandomBindingsTest, GradientsWithoutARecordRaiseGetRefAndReleaseQuietly)
{
    auto* empty = static_cast<Gradient*>(Transil::NewObject(Gradient::StaticClass()));
    Gradient* receivers[] = {nullptr, empty};
    for (Gradient* receiver : receivers) {
        SCOPED_TRACE(receiver == nullptr ? "null receiver" : "no record");
        const std::function<void()> kCalls[] = {
            [&] { Evaluate(receiver, 0.5f); },
            [&] {
                VEXIL_INTERNAL_CALL(Gradient_get_colorKeys)
                (receiver);
            },
            [&] {
                VEXIL_INTERNAL_CALL(Gradient_get_alphaKeys)
                (receiver);
            },
            [&] {
                VEXIL_INTERNAL_CALL(Gradient_SetKeys)
                (receiver, ColorKeys({}), AlphaKeys({}));
            },
        };
        for (const auto& call : kCalls)
            EXPECT_EQ(RaisedText(call), "System.NullReferenceException: GetRef");
        EXPECT_EQ(RaisedText([&] { VEXIL_INTERNAL_CALL(Gradient_Cleanup)(receiver); }), "");
    }
    // A gradient is freed on the main thread only (the runtime's finalizers run there): from another thread the
    // free is refused before it touches the record, which stays for the main thread's free. Its evaluation runs on
    // any attached thread (the particle passes of the pool's workers evaluate gradients).
    Gradient* gradient = NewGradient();
    void* record = gradient->m_Ptr;
    std::string freed = "(not run)", read = "(not run)";
    std::thread other([&] {
        Transil::ThreadScope attached;
        freed = RaisedText([&] { VEXIL_INTERNAL_CALL(Gradient_Cleanup)(gradient); });
        read = RaisedText([&] { Evaluate(gradient, 0.5f); });
    });
    other.join();
    EXPECT_NE(freed.find("Gradient::Cleanup can only be called from the main thread"), std::string::npos) << freed;
    EXPECT_EQ(read, "") << read;
    EXPECT_EQ(gradient->m_Ptr, record);
    EXPECT_EQ(RaisedText([&] { VEXIL_INTERNAL_CALL(Gradient_Cleanup)(gradient); }), "");
    EXPECT_EQ(gradient->m_Ptr, nullptr);
}

// A curve's value comes from its native curve, clamped outside its keys; a curve without one raises.
TEST_F(GradientRandomBindingsTest, CurvesEvaluateTheirNativeCurve)
{
    auto* curve = Transil::New<AnimationCurve>();
    auto& native = *static_cast<::AnimationCurve*>(curve->m_Ptr);
    EXPECT_EQ(curve->Evaluate(0.5f), 0.0f);  // no keys
    for (float time : {0.0f, 2.0f}) {
        ::Keyframe key(time, time + 1.0f);
        key.inSlope = key.outSlope = 1.0f;  // a straight line from (0, 1) to (2, 3)
        native.AddKey(key);
    }
    EXPECT_FLOAT_EQ(curve->Evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(curve->Evaluate(-5.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve->Evaluate(9.0f), 3.0f);
    curve->Finalize();
    EXPECT_EQ(RaisedText([&] { curve->Evaluate(0.0f); }), "System.NullReferenceException: GetRef");
}

// A loaded behaviour's field initialisers run on the loading thread: curves and gradients are made there, with
// keys, and freed on the main thread.
TEST_F(GradientRandomBindingsTest, CurvesAndGradientsAreMadeOnAnyThread)
{
    AnimationCurve* curve = nullptr;
    Gradient* gradient = nullptr;
    std::string raised = "(not run)";
    std::thread loader([&] {
        Transil::ThreadScope attached;
        raised = RaisedText([&] {
            curve = Transil::New<AnimationCurve>();
            gradient = NewGradient();
        });
    });
    loader.join();
    EXPECT_EQ(raised, "");
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(gradient, nullptr);
    EXPECT_NE(curve->m_Ptr, nullptr);
    EXPECT_NE(gradient->m_Ptr, nullptr);
    EXPECT_EQ(curve->Evaluate(0.5f), 0.0f);
    curve->Finalize();
    EXPECT_EQ(RaisedText([&] { VEXIL_INTERNAL_CALL(Gradient_Cleanup)(gradient); }), "");
    EXPECT_EQ(curve->m_Ptr, nullptr);
    EXPECT_EQ(gradient->m_Ptr, nullptr);
}

TEST_F(GradientRandomBindingsTest, SphericalHarmonicsClearAndAddLight)
{
    Rendering::SphericalHarmonicsL2 sh;
    float* coefficients = &sh.shr0;
    for (int i = 0; i < 27; ++i)
        coefficients[i] = float(i + 1);
    VEXIL_INTERNAL_CALL(Rendering_SphericalHarmonicsL2_INTERNAL_CALL_ClearInternal)(&sh);
    Color ambient{0.5f, 0.25f, 0.125f, 1.0f};
    VEXIL_INTERNAL_CALL(Rendering_SphericalHarmonicsL2_INTERNAL_CALL_AddAmbientLightInternal)(&ambient, &sh);
    for (int i = 0; i < 27; ++i) {
        SCOPED_TRACE(i);
        float expected = i == 0 ? 0.5f : i == 9 ? 0.25f : i == 18 ? 0.125f : 0.0f;
        EXPECT_EQ(coefficients[i], expected);
    }

    // A light from straight above: red only, in the constant and the y-linear terms and nowhere in the x or z ones.
    VEXIL_INTERNAL_CALL(Rendering_SphericalHarmonicsL2_INTERNAL_CALL_ClearInternal)(&sh);
    Vector3 up{0, 1, 0};
    Color red{1, 0, 0, 1};
    VEXIL_INTERNAL_CALL(Rendering_SphericalHarmonicsL2_INTERNAL_CALL_AddDirectionalLightInternal)(&up, &red, &sh);
    EXPECT_GT(sh.shr0, 0.0f);
    EXPECT_NE(sh.shr1, 0.0f);
    EXPECT_EQ(sh.shr2, 0.0f);
    EXPECT_EQ(sh.shr3, 0.0f);
    for (int i = 9; i < 27; ++i)
        EXPECT_EQ(coefficients[i], 0.0f) << i;
}

TEST_F(GradientRandomBindingsTest, RandomDrawsFromTheSharedGeneratorOnTheMainThreadOnly)
{
    GlobalRandom& random = *GetGlobalRandom();
    auto state = [&] { return std::vector<uint32_t>{random.x, random.y, random.z, random.w}; };
    random.Seed(1234);

    // Equal bounds draw nothing; a range of one value still draws.
    std::vector<uint32_t> before = state();
    EXPECT_EQ(VEXIL_INTERNAL_CALL(Random_RandomRangeInt)(5, 5), 5);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(VEXIL_INTERNAL_CALL(Random_RandomRangeInt)(0, 1), 0);
    EXPECT_NE(state(), before);
    for (int i = 0; i < 200; ++i) {
        int32_t up = VEXIL_INTERNAL_CALL(Random_RandomRangeInt)(-3, 4);
        int32_t down = VEXIL_INTERNAL_CALL(Random_RandomRangeInt)(4, -3);
        ASSERT_TRUE(up >= -3 && up < 4) << up;
        ASSERT_TRUE(down > -3 && down <= 4) << down;
        float value = VEXIL_INTERNAL_CALL(Random_get_value)();
        ASSERT_TRUE(value >= 0.0f && value <= 1.0f) << value;
    }

    // Both ends of the float range: a draw whose low 23 bits are all clear gives the maximum, all set the minimum.
    random.x = random.y = random.z = 0;
    random.w = 0;  // the next w is 0
    EXPECT_EQ(VEXIL_INTERNAL_CALL(Random_Range)(2.0f, 6.0f), 6.0f);
    random.x = random.y = random.z = 0;
    random.w = 0x7FFFF0u;  // the next w is 0x7FFFFF
    EXPECT_NEAR(VEXIL_INTERNAL_CALL(Random_Range)(2.0f, 6.0f), 2.0f, 1e-5f);

    std::string raised;
    std::thread other([&] {
        Transil::ThreadScope attached;
        raised = RaisedText([&] { VEXIL_INTERNAL_CALL(Random_get_value)(); });
    });
    other.join();
    EXPECT_NE(raised.find("VexilEngine.VexilException"), std::string::npos) << raised;
    EXPECT_NE(raised.find("Random::get_value can only be called from the main thread"), std::string::npos) << raised;
}

TEST_F(GradientRandomBindingsTest, BundleCreationRequestsReadTheirOperation)
{
    auto* request = Transil::New<AssetBundleCreateRequest>();
    EXPECT_EQ(RaisedText([&] { request->get_assetBundle(); }), "System.NullReferenceException: GetRef");
    EXPECT_EQ(RaisedText([&] { request->DisableCompatibilityChecks(); }), "System.NullReferenceException: GetRef");

    auto* operation = new AssetBundleCreateOperation();
    request->m_Ptr = operation;
    EXPECT_EQ(request->get_assetBundle(), nullptr);  // no bundle yet
    EXPECT_TRUE(operation->GetCheckCompatibility());
    request->DisableCompatibilityChecks();
    EXPECT_FALSE(operation->GetCheckCompatibility());

    // The object is found by the instance ID the operation holds, and handed back as its wrapper; an ID that
    // names nothing gives null. (No bundle can be loaded here, so another engine object stands in.)
    Vexil::GameObject& holder = MakeObject("Bundle");
    operation->SetAssetBundleInstanceID(holder.GetInstanceID());
    EXPECT_EQ(static_cast<Transil::Object*>(request->get_assetBundle()), GetOrCreateScriptingObject(&holder));
    operation->SetAssetBundleInstanceID(holder.GetInstanceID() + 1000);
    EXPECT_EQ(request->get_assetBundle(), nullptr);

    request->InternalDestroy();
    EXPECT_EQ(request->m_Ptr, nullptr);
}

}  // namespace VexilEngine
