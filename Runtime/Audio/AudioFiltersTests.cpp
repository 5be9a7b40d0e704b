// The six built-in filter components over the audio manager on the kit's offline output: each one's kit unit and
// the parameters it pushes, the clamps of the consistency check, the reverb filter's presets (only 0..26 read the
// table), the low-pass curve's default key and the conversion of older data to the source's range, and a
// low-passed tone heard through its source at the level the filter's response gives.
#include "Runtime/Audio/AudioFilters.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/TestSupport/OfflineAudioSceneTest.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Platform/AudioKit/TestSupport/ToneFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace AudioKit;
using Vexil::GameObject;

namespace {

// Fixture for tests that read fields, unit parameters and sound back from real filters. Its
// helpers build on one another: Object makes a game object, Add puts a filter on it and wakes it,
// and Parameter and UnitName then ask the filter's own kit unit what it holds.
class AudioFiltersTest : public AudioTest::OfflineAudioSceneTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first; the clip file is written on top of it.
        OfflineAudioSceneTest::SetUp();
        // A second of an 8 kHz sine at half of full scale.
        WriteClipFile(AudioKitTest::MakeWAVFile(AudioKitTest::SineSamples(8000.0f, 0.5f, 48000, 48000), 1, 48000),
                      "audiofilters");
    }
    GameObject& Object(const char* name) { return MakeGameObject(name); }
    AudioSource& Source(GameObject& gameObject) { return AudioTest::AddSource(gameObject, Clip(), true); }
    template <class Filter>
    Filter& Add(GameObject& gameObject)
    {
        // The component joins its game object before it awakes, so AwakeFromLoad can already reach
        // the object and whatever else sits on it.
        auto* filter = Make<Filter>();
        gameObject.AddComponentInternal(filter);
        filter->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *filter;
    }
    float PullRMS(unsigned frames) { return AudioTest::PullRMS(*m_Audio, frames); }
    static float Parameter(AudioFilter& filter, int index)
    {
        // The -1 stays in place when there is no unit or the read fails, so the caller gets a
        // defined number and the test goes on to its next check instead of reading through null.
        float value = -1.0f;
        EXPECT_NE(filter.GetDSP(), nullptr);
        if (filter.GetDSP() != nullptr) {
            EXPECT_EQ(filter.GetDSP()->getParameter(index, &value), AUDIOKIT_OK);
        }
        return value;
    }
    static std::string UnitName(AudioFilter& filter)
    {
        // Zeroed, so a filter without a unit yields an empty name and fails the comparison rather
        // than the process.
        char name[32] = {};
        if (filter.GetDSP() != nullptr)
            filter.GetDSP()->getInfo(name, nullptr, nullptr);
        return name;
    }
};

// Sets fields outside their ranges, clamps and pushes them, then compares both the field and the
// unit's parameter, since a clamp that never reached the unit would show in the second alone.
TEST_F(AudioFiltersTest, EachFilterMakesItsUnitAndPushesItsClampedFields)
{
    GameObject& holder = Object("Filters");
    auto& lowpass = Add<AudioLowPassFilter>(holder);
    auto& highpass = Add<AudioHighPassFilter>(holder);
    auto& echo = Add<AudioEchoFilter>(holder);
    auto& distortion = Add<AudioDistortionFilter>(holder);
    auto& chorus = Add<AudioChorusFilter>(holder);
    auto& reverb = Add<AudioReverbFilter>(holder);
    EXPECT_EQ(UnitName(lowpass), "AudioKit Lowpass");
    EXPECT_EQ(UnitName(highpass), "AudioKit Highpass");
    EXPECT_EQ(UnitName(echo), "AudioKit Echo");
    EXPECT_EQ(UnitName(distortion), "AudioKit Distortion");
    EXPECT_EQ(UnitName(chorus), "AudioKit Chorus");
    EXPECT_EQ(UnitName(reverb), "SFX Reverb");
    EXPECT_EQ(AudioReverbFilter::GetClassIDStatic(), 164);
    EXPECT_EQ(AudioLowPassFilter::GetClassIDStatic(), 169);

    // Out-of-range fields, clamped by the consistency check and pushed by the next enable.
    echo.m_Delay = 3;
    echo.m_DecayRatio = 2.0f;
    chorus.m_Delay = 0.05f;
    chorus.m_Rate = 25.0f;
    chorus.m_Depth = -1.0f;
    highpass.m_HighpassResonanceQ = 0.5f;
    distortion.m_DistortionLevel = 3.0f;
    lowpass.SetCutoffFrequency(30000.0f);
    reverb.m_RoomRolloff = 10.0f;
    reverb.m_DecayTime = 0.0f;
    // CheckConsistency changes the fields, and switching the filter off and on carries them to the
    // unit. Echo, for instance, goes from delay 3 and decay 2.0 to 10 and 1.0.
    for (AudioFilter* filter :
         std::initializer_list<AudioFilter*>{&lowpass, &highpass, &echo, &distortion, &chorus, &reverb}) {
        filter->CheckConsistency();
        filter->SetEnabled(false);
        filter->SetEnabled(true);
    }
    EXPECT_EQ(echo.m_Delay, 10u);
    EXPECT_FLOAT_EQ(Parameter(echo, 0), 10.0f);
    EXPECT_FLOAT_EQ(Parameter(echo, 1), 1.0f);
    EXPECT_FLOAT_EQ(Parameter(echo, 3), 1.0f);
    EXPECT_FLOAT_EQ(Parameter(echo, 2), 0.0f) << "the maximum channels keep the unit's default";
    // The upper bound is tested on the field alone: 9000 becomes 5000 with no push.
    echo.m_Delay = 9000;
    echo.CheckConsistency();
    EXPECT_EQ(echo.m_Delay, 5000u);
    EXPECT_FLOAT_EQ(chorus.m_Delay, 0.1f);
    EXPECT_FLOAT_EQ(chorus.m_Rate, 20.0f);
    EXPECT_FLOAT_EQ(Parameter(chorus, 4), 0.1f);
    EXPECT_FLOAT_EQ(Parameter(chorus, 5), 20.0f);
    EXPECT_FLOAT_EQ(Parameter(chorus, 6), 0.0f);
    // A field that was in range passes through unchanged.
    EXPECT_FLOAT_EQ(Parameter(chorus, 0), 0.5f);
    EXPECT_FLOAT_EQ(Parameter(highpass, 1), 1.0f);
    EXPECT_FLOAT_EQ(Parameter(highpass, 0), 5000.0f);
    EXPECT_FLOAT_EQ(Parameter(distortion, 0), 1.0f);
    EXPECT_FLOAT_EQ(Parameter(lowpass, 0), 22000.0f);
    EXPECT_FLOAT_EQ(reverb.m_RoomRolloff, 10.0f);
    // Index 3 is the decay time, 0 raised to 0.1. Room rolloff has no index among the reverb
    // parameters, so those after the room levels don't follow the field order of the class.
    EXPECT_FLOAT_EQ(Parameter(reverb, 3), 0.1f);

    // Disabled, the unit is bypassed; without a kit the push does nothing.
    distortion.SetEnabled(false);
    bool bypassed = false;
    distortion.GetDSP()->getBypass(&bypassed);
    EXPECT_TRUE(bypassed);
    // With the unit released and the kit closed, UpdateParameters has nothing to write to; it must
    // neither fail nor make a new unit.
    distortion.ReleaseDSP();
    distortion.m_DistortionLevel = 0.2f;
    m_Audio->CloseAudioKit();
    distortion.UpdateParameters();
    EXPECT_EQ(distortion.GetDSP(), nullptr);
}

// Runs one in-range preset and four indices outside 0..26, among them 27, the field's default, and
// a far negative one that would read well before the table if the lower bound were not tested.
TEST_F(AudioFiltersTest, OnlyPresetsZeroToTwentySixOverwriteTheReverbFiltersValues)
{
    GameObject& holder = Object("Reverb");
    auto& reverb = Add<AudioReverbFilter>(holder);
    struct Case {
        int preset;
        bool fromTable;
    };
    const Case cases[] = {{1, true}, {27, false}, {-1, false}, {28, false}, {-100000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        // Puts the defaults back, so the values preset 1 wrote in the first pass can't leak into
        // the cases that must keep the user's own.
        reverb.Reset();
        // Dry level and reflections delay are not among the values a preset carries, so they must
        // survive in all the cases; room and decay time are, and show whether the table was read.
        reverb.m_DryLevel = -300.0f;
        reverb.m_ReflectionsDelay = 0.05f;
        reverb.m_Room = -50.0f;
        reverb.m_DecayTime = 3.0f;
        reverb.m_ReverbPreset = c.preset;
        reverb.UpdateParameters();
        EXPECT_FLOAT_EQ(reverb.m_DryLevel, -300.0f);
        EXPECT_FLOAT_EQ(reverb.m_ReflectionsDelay, 0.05f);
        EXPECT_FLOAT_EQ(Parameter(reverb, 0), -300.0f);
        EXPECT_FLOAT_EQ(Parameter(reverb, 6), 0.05f);
        if (c.fromTable) {
            // The preset replaces -50 with -1000 in the field itself, not just in what is sent to
            // the unit.
            EXPECT_FLOAT_EQ(reverb.m_Room, -1000.0f);
            EXPECT_FLOAT_EQ(reverb.m_RoomHF, -100.0f);
            EXPECT_FLOAT_EQ(reverb.m_DecayTime, 1.49f);
            EXPECT_FLOAT_EQ(reverb.m_DecayHFRatio, 0.83f);
            EXPECT_FLOAT_EQ(reverb.m_ReflectionsLevel, -2602.0f);
            EXPECT_FLOAT_EQ(reverb.m_ReverbLevel, 200.0f);
            EXPECT_FLOAT_EQ(reverb.m_ReverbDelay, 0.011f);
            EXPECT_FLOAT_EQ(reverb.m_Diffusion, 100.0f);
            EXPECT_FLOAT_EQ(reverb.m_Density, 100.0f);
        } else {
            EXPECT_FLOAT_EQ(reverb.m_Room, -50.0f);
            EXPECT_FLOAT_EQ(reverb.m_DecayTime, 3.0f);
            // Never set by the test, so it must still be the default that Reset gave.
            EXPECT_FLOAT_EQ(reverb.m_ReflectionsLevel, -10000.0f);
        }
        // Every field goes out as it now stands.
        const float sent[14] = {reverb.m_DryLevel,         reverb.m_Room,         reverb.m_RoomHF,
                                reverb.m_DecayTime,        reverb.m_DecayHFRatio, reverb.m_ReflectionsLevel,
                                reverb.m_ReflectionsDelay, reverb.m_ReverbLevel,  reverb.m_ReverbDelay,
                                reverb.m_Diffusion,        reverb.m_Density,      reverb.m_HFReference,
                                reverb.m_RoomLF,           reverb.m_LFReference};
        // The array's order is the unit's parameter order, so a field pushed to the wrong index
        // fails here.
        for (int i = 0; i < 14; ++i)
            EXPECT_FLOAT_EQ(Parameter(reverb, i), sent[i]) << "parameter " << i;
    }
}

// Covers three curve rules in turn: the default key, the rescaling of version 2 data, and the
// cutoff a curve gives at a distance.
TEST_F(AudioFiltersTest, TheLowPassCurveGetsItsDefaultKeyAndOlderDataMovesToTheSourcesRange)
{
    GameObject& holder = Object("Lowpass");
    auto& lowpass = Add<AudioLowPassFilter>(holder);
    lowpass.Reset();
    ASSERT_EQ(lowpass.GetCustomCurve().GetKeyCount(), 1);
    // 1 - 5000 / 22000 is about 0.773.
    EXPECT_FLOAT_EQ(lowpass.GetCustomCurve().GetKey(0).value, 1.0f - 5000.0f / 22000.0f);
    // An empty range clears the keys. The default key is made for an empty curve, so without this
    // the new cutoff would leave the old key standing.
    lowpass.GetCustomCurve().Assign(nullptr, nullptr);
    lowpass.SetCutoffFrequency(11000.0f);
    lowpass.CheckConsistency();
    ASSERT_EQ(lowpass.GetCustomCurve().GetKeyCount(), 1);
    // 1 - 11000 / 22000 = 0.5.
    EXPECT_FLOAT_EQ(lowpass.GetCustomCurve().GetKey(0).value, 0.5f);

    // Written with a curve over world distance beside a source of range 500, read back as version 2 (the read
    // names the same game object).
    GameObject& speaker = Object("Speaker");
    AudioSource& source = Source(speaker);
    source.SetMaxDistance(500.0f);
    auto& original = Add<AudioLowPassFilter>(speaker);
    AnimationCurve::Keyframe keys[2] = {AnimationCurve::Keyframe(0.0f, 0.0f), AnimationCurve::Keyframe(250.0f, 1.0f)};
    // The slope of a straight line from 0 to 1 over 250 units: 1 / 250 = 0.004.
    keys[1].inSlope = 0.004f;
    original.GetCustomCurve().Assign(keys, keys + 2);
    const std::vector<UInt8> bytes = SerializationTest::WriteToBytes(original, "AudioLowPassFilter");
    TypeTree tree;
    SerializationTest::GenerateTypeTree(original, "AudioLowPassFilter", tree);
    struct Case {
        SInt16 version;
        float keyTime;
    };
    for (const Case c : {Case{2, 0.5f}, Case{3, 250.0f}}) {
        SCOPED_TRACE(c.version);
        auto* copy = Make<AudioLowPassFilter>();
        TypeTree stored = tree;
        // Both passes read the same bytes; the version on the root of the copied type tree is all
        // that tells old data from new.
        stored.GetNode(stored.Root()).m_Version = c.version;
        SerializationTest::ReadChecked(*copy, "AudioLowPassFilter", bytes, stored);
        ASSERT_EQ(copy->GetGameObjectPtr(), &speaker);
        // Reading just marks the curve. The conversion waits for AwakeFromLoad, when the source
        // and its maximum distance can be looked up.
        EXPECT_EQ(copy->NeedsCurveConversion(), c.version == 2);
        copy->AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_EQ(copy->GetCustomCurve().GetKeyCount(), 2);
        EXPECT_FLOAT_EQ(copy->GetCustomCurve().GetKey(1).time, c.keyTime);
        if (c.version == 2) {
            // Time shrinks by 500, 250 becoming 0.5, so the slope must grow by 500 to 2.0;
            // otherwise the curve would change its shape between the keys.
            EXPECT_FLOAT_EQ(copy->GetCustomCurve().GetKey(1).inSlope, 0.004f * 500.0f);
        }
        DeleteObject(copy);
    }
    // A curve of two keys drives the cutoff: 22000 - 21990 * value.
    lowpass.GetCustomCurve().Assign(keys, keys + 2);
    // 1000 lies past the last key at 250 and is clamped to it: value 1 gives 22000 - 21990 = 10.
    // At 0 the value is 0 and the cutoff 22000.
    lowpass.ApplyDistance(1000.0f);
    EXPECT_FLOAT_EQ(lowpass.GetCutoffFrequency(), 10.0f);
    lowpass.ApplyDistance(0.0f);
    EXPECT_FLOAT_EQ(lowpass.GetCutoffFrequency(), 22000.0f);
}

TEST_F(AudioFiltersTest, ALowPassedToneIsHeardAtTheFiltersResponse)
{
    GameObject& speaker = Object("Speaker");
    AudioSource& source = Source(speaker);
    source.Play();
    m_Audio->Update();
    const float plain = PullRMS(8192);
    // Guards the ratios below: a near-silent reference would make them meaningless.
    ASSERT_GT(plain, 0.2f);
    auto& lowpass = Add<AudioLowPassFilter>(speaker);
    lowpass.SetCutoffFrequency(800.0f);
    // The setter stores the cutoff; the off and on pushes it to the unit.
    lowpass.SetEnabled(false);
    lowpass.SetEnabled(true);
    // Playback began before the filter existed, so it is restarted with the filter in place.
    source.Stop(true);
    source.Play();
    m_Audio->Update();
    // A second-order low-pass a decade above its cutoff: about -40 dB.
    const float filtered = PullRMS(8192);
    // -40 dB is a ratio of 0.01. The lower bound also catches a source that has simply gone
    // silent.
    EXPECT_LT(filtered / plain, 0.015f);
    EXPECT_GT(filtered / plain, 0.002f);
    lowpass.SetEnabled(false);
    EXPECT_NEAR(PullRMS(8192) / plain, 1.0f, 0.05f) << "bypassed while disabled";
}

}  // namespace
