// The kit's built-in effect units on the offline output: their names and parameter tables with clamps, the
// filters' responses read as levels of sines, the echo's delay to the frame, distortion's bound, the chorus and
// reverb tails, bypass, and the 3D reverbs fading from their minimum to their maximum distance.
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/TestSupport/ToneFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace AudioKit;

namespace {

// The sources are made at this same rate, so one source frame is one output frame and milliseconds
// convert directly: 10 ms is 480 frames.
constexpr int kEffectsRate = 48000;

// Time moves in these tests only as far as they ask through Mix, so a frame number in the result
// is exact and does not depend on a device or on timing.
struct EffectsKit : ::testing::Test {
    System* system = nullptr;
    ChannelGroup* master = nullptr;
    void SetUp() override
    {
        ASSERT_EQ(System_Create(&system), AUDIOKIT_OK);
        ASSERT_EQ(system->setOutput(AUDIOKIT_OUTPUTTYPE_OFFLINE), AUDIOKIT_OK);
        ASSERT_EQ(system->setSoftwareFormat(kEffectsRate, AUDIOKIT_SOUND_FORMAT_PCM16, 0, 8, 1), AUDIOKIT_OK);
        ASSERT_EQ(system->init(8, 0, nullptr), AUDIOKIT_OK);
        ASSERT_EQ(system->getMasterChannelGroup(&master), AUDIOKIT_OK);
    }
    void TearDown() override { system->release(); }

    // Plays the mono samples once on the master group.
    Channel* Play(const std::vector<int16_t>& samples)
    {
        // The bytes die when Play returns while the channel plays on, so the sound must not depend
        // on them after createSound.
        const std::vector<uint8_t> file = AudioKitTest::MakeWAVFile(samples, 1, kEffectsRate);
        AUDIOKIT_CREATESOUNDEXINFO info{};
        info.cbsize = sizeof info;
        info.length = unsigned(file.size());
        Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(file.data()), AUDIOKIT_OPENMEMORY, &info, &sound),
                  AUDIOKIT_OK);
        Channel* channel = nullptr;
        EXPECT_EQ(system->playSound(AUDIOKIT_CHANNEL_FREE, sound, false, &channel), AUDIOKIT_OK);
        return channel;
    }
    // Pulls the next frames from where the last pull stopped. The result is interleaved stereo:
    // frame i has its left sample at 2 * i.
    std::vector<float> Mix(unsigned frames)
    {
        std::vector<float> out(size_t(frames) * 2);
        EXPECT_EQ(system->mixOffline(out.data(), frames), AUDIOKIT_OK);
        return out;
    }
    // Returns the unit unattached; a test puts it into the mix with addDSP. On failure the
    // expectation is recorded and the result is null.
    DSP* Unit(int type)
    {
        DSP* dsp = nullptr;
        EXPECT_EQ(system->createDSPByType(type, &dsp), AUDIOKIT_OK);
        return dsp;
    }
};

// The RMS of the left channel over frames [from, to).
float LeftRMS(const std::vector<float>& out, size_t from, size_t to)
{
    // Summed in double so that thousands of small squares do not lose precision.
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(out[2 * i]) * double(out[2 * i]);
    return float(std::sqrt(sum / double(to - from)));
}

// The level of a sine through a unit, against the same sine without it.
float SineGain(EffectsKit& kit, DSP* unit, float frequency)
{
    // The sine is exactly as long as each mix. Measuring only its second half leaves 4096 frames
    // for a filter to settle.
    const std::vector<int16_t> sine = AudioKitTest::SineSamples(frequency, 0.5f, 8192, kEffectsRate);
    Channel* channel = kit.Play(sine);
    kit.master->addDSP(unit, nullptr);
    const std::vector<float> with = kit.Mix(8192);
    // The first voice and the unit must both be gone before the reference run, or they would be
    // measured in it as well.
    channel->stop();
    // Detaches the unit without releasing it, so the same one can be passed in again with other
    // settings.
    unit->remove();
    kit.Play(sine);
    const std::vector<float> without = kit.Mix(8192);
    return LeftRMS(with, 4096, 8192) / LeftRMS(without, 4096, 8192);
}

TEST_F(EffectsKit, BuiltInUnitsNameThemselvesAndClampTheirParameters)
{
    struct Case {
        int type;
        const char* name;
        int parameters;
        // The index of the one parameter that the row checks. The values after it are a setting
        // below the range, the minimum it must become, a setting above the range, the maximum, and
        // the default.
        int probe;
        float tooLow, low, tooHigh, high, defaultValue;
    };
    const Case cases[] = {
        {AUDIOKIT_DSP_TYPE_LOWPASS, "AudioKit Lowpass", 2, 0, 1.0f, 10.0f, 30000.0f, 22000.0f, 5000.0f},
        {AUDIOKIT_DSP_TYPE_HIGHPASS, "AudioKit Highpass", 2, 1, 0.0f, 1.0f, 11.0f, 10.0f, 1.0f},
        {AUDIOKIT_DSP_TYPE_ECHO, "AudioKit Echo", 5, 0, 3.0f, 10.0f, 9000.0f, 5000.0f, 500.0f},
        {AUDIOKIT_DSP_TYPE_DISTORTION, "AudioKit Distortion", 1, 0, -1.0f, 0.0f, 2.0f, 1.0f, 0.5f},
        {AUDIOKIT_DSP_TYPE_CHORUS, "AudioKit Chorus", 8, 4, 0.05f, 0.1f, 200.0f, 100.0f, 40.0f},
        {AUDIOKIT_DSP_TYPE_SFXREVERB, "SFX Reverb", 14, 3, 0.0f, 0.1f, 30.0f, 20.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DSP* dsp = Unit(c.type);
        ASSERT_NE(dsp, nullptr);
        char name[32] = {};
        dsp->getInfo(name, nullptr, nullptr);
        EXPECT_STREQ(name, c.name);
        int count = 0;
        dsp->getNumParameters(&count);
        EXPECT_EQ(count, c.parameters);
        float value = 0.0f;
        // Read before anything is set, so this is the default from the table.
        ASSERT_EQ(dsp->getParameter(c.probe, &value), AUDIOKIT_OK);
        EXPECT_FLOAT_EQ(value, c.defaultValue);
        AUDIOKIT_DSP_PARAMETERDESC desc{};
        ASSERT_EQ(dsp->getParameterInfo(c.probe, &desc), AUDIOKIT_OK);
        EXPECT_FLOAT_EQ(desc.min, c.low);
        EXPECT_FLOAT_EQ(desc.max, c.high);
        dsp->setParameter(c.probe, c.tooLow);
        dsp->getParameter(c.probe, &value);
        EXPECT_FLOAT_EQ(value, c.low);
        dsp->setParameter(c.probe, c.tooHigh);
        dsp->getParameter(c.probe, &value);
        EXPECT_FLOAT_EQ(value, c.high);
        // Indices start at 0, so the count itself is the first index that must be refused.
        EXPECT_EQ(dsp->setParameter(c.parameters, 1.0f), AUDIOKIT_ERR_INVALID_PARAM) << "past the table";
        EXPECT_EQ(dsp->getParameterInfo(c.parameters, &desc), AUDIOKIT_ERR_INVALID_PARAM);
        dsp->release();
    }
    DSP* none = nullptr;
    // Types without a built-in unit are refused, and the pointer stays null.
    EXPECT_EQ(system->createDSPByType(2, &none), AUDIOKIT_ERR_UNSUPPORTED);
    EXPECT_EQ(system->createDSPByType(18, &none), AUDIOKIT_ERR_UNSUPPORTED);
    EXPECT_EQ(none, nullptr);
}

TEST_F(EffectsKit, FiltersPassTheirBandAndCutTheOther)
{
    DSP* lowpass = Unit(AUDIOKIT_DSP_TYPE_LOWPASS);
    lowpass->setParameter(0, 1000.0f);
    // A second-order slope: a decade above the cutoff is about 40 dB down; far below it passes whole.
    EXPECT_NEAR(SineGain(*this, lowpass, 100.0f), 1.0f, 0.02f);
    // Brackets the slope from both sides: a first-order filter would leave about 0.1, while this
    // one gives about 0.007 at 48000 Hz, a little under the ideal 0.01.
    EXPECT_LT(SineGain(*this, lowpass, 10000.0f), 0.015f);
    EXPECT_GT(SineGain(*this, lowpass, 10000.0f), 0.005f);
    // The resonance lifts the cutoff: Q 5 at the cutoff gives about 5 times the level.
    lowpass->setParameter(1, 5.0f);
    // The cutoff is still 1000 Hz from above, so the sine sits right on the peak.
    EXPECT_NEAR(SineGain(*this, lowpass, 1000.0f), 5.0f, 0.3f);

    DSP* highpass = Unit(AUDIOKIT_DSP_TYPE_HIGHPASS);
    highpass->setParameter(0, 1000.0f);
    EXPECT_NEAR(SineGain(*this, highpass, 10000.0f), 1.0f, 0.02f);
    EXPECT_LT(SineGain(*this, highpass, 100.0f), 0.015f);

    // Bypassed, a unit leaves the signal whole.
    highpass->setBypass(true);
    // The same sine was cut to about a hundredth just above, so a level of 1 can only come from
    // the bypass.
    EXPECT_NEAR(SineGain(*this, highpass, 100.0f), 1.0f, 1e-4f);
}

TEST_F(EffectsKit, EchoRepeatsAfterItsDelayDecayingAndDistortionStaysBounded)
{
    DSP* echo = Unit(AUDIOKIT_DSP_TYPE_ECHO);
    echo->setParameter(0, 10.0f);  // 480 frames
    echo->setParameter(1, 0.5f);
    echo->setParameter(3, 0.0f);  // wet only
    std::vector<int16_t> click(2000, 0);
    // 16384 / 32768 is a click of 0.5 on the first frame, followed by silence.
    click[0] = 16384;
    master->addDSP(echo, nullptr);
    Play(click);
    const std::vector<float> out = Mix(2048);
    EXPECT_EQ(out[0], 0.0f) << "no dry signal";
    // The first echo leaves the line at full level; the second has been through the decay once, so
    // 0.5 * 0.5 is left at frame 960.
    EXPECT_FLOAT_EQ(out[2 * 480], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 960], 0.25f);
    // Between two echoes the line holds exact zeros, so no tolerance is needed.
    EXPECT_EQ(out[2 * 700], 0.0f);
    echo->remove();

    DSP* distortion = Unit(AUDIOKIT_DSP_TYPE_DISTORTION);
    distortion->setParameter(0, 0.9f);
    // At level 0.9, k is 18 and the peak of 0.5 becomes 19 * 0.5 / 10 = 0.95, so the sine comes
    // out clearly louder.
    const float gain = SineGain(*this, distortion, 440.0f);
    EXPECT_GT(gain, 1.5f) << "a half-scale sine driven up";
    Channel* channel = Play(AudioKitTest::SineSamples(440.0f, 1.0f, 4096, kEffectsRate));
    master->addDSP(distortion, nullptr);
    // Drives the full-scale sine to four times full scale, so the bound has to come from the
    // limiter in front of the curve.
    channel->setVolume(4.0f);
    for (float sample : Mix(4096))
        EXPECT_LE(std::fabs(sample), 1.0f);
}

TEST_F(EffectsKit, ChorusAndReverbLeaveATailAndTheThreeDReverbFadesWithDistance)
{
    DSP* chorus = Unit(AUDIOKIT_DSP_TYPE_CHORUS);
    chorus->setParameter(0, 0.0f);  // only the taps: silent for the first delay, then the signal
    // 8192 / 32768 is a constant 0.25. Over a constant the sweep of the taps has no effect, so the
    // expected sum is simple.
    std::vector<int16_t> dc(4800, 8192);
    master->addDSP(chorus, nullptr);
    Play(dc);
    std::vector<float> out = Mix(6000);
    // The default delay of 40 ms is 1920 frames and a depth of 0.03 moves it by about 58, so no
    // tap can reach the signal by frame 100. By frame 3000 all three have.
    EXPECT_EQ(out[2 * 100], 0.0f);
    EXPECT_NEAR(out[2 * 3000], 0.25f * 1.5f, 0.01f) << "three taps of 0.5 over a constant";
    chorus->remove();

    DSP* reverb = Unit(AUDIOKIT_DSP_TYPE_SFXREVERB);
    reverb->setParameter(1, 0.0f);  // room 0 mB: the wet path open
    master->addDSP(reverb, nullptr);
    Play(AudioKitTest::SineSamples(440.0f, 0.5f, 4800, kEffectsRate));
    out = Mix(14400);
    // The window starts 1200 frames after the tone has ended, so the dry signal adds nothing to
    // it.
    EXPECT_GT(LeftRMS(out, 6000, 9600), 0.01f) << "a tail after the tone ended at 4800";
    // The delay lines still hold the first tail, but the room level multiplies both the early and
    // the late path, so nothing of it is heard.
    reverb->setParameter(1, -10000.0f);
    Play(AudioKitTest::SineSamples(440.0f, 0.5f, 4800, kEffectsRate));
    out = Mix(14400);
    EXPECT_LT(LeftRMS(out, 6000, 9600), 1e-6f) << "room at -10000 mB closes the wet path";
    // Taken out so that the measurements below hear only the 3D reverb.
    reverb->remove();

    // A 3D reverb around (10, 0, 0), whole within 2, gone at 6.
    Reverb* zone = nullptr;
    ASSERT_EQ(system->createReverb(&zone), AUDIOKIT_OK);
    AUDIOKIT_REVERB_PROPERTIES properties{};
    properties.Room = 0;
    properties.DecayTime = 0.2f;  // the tail gone before the next measurement
    properties.DecayHFRatio = 0.5f;
    properties.Reflections = -10000;
    properties.Reverb = 0;
    properties.ReverbDelay = 0.01f;
    properties.Diffusion = 100.0f;
    properties.Density = 100.0f;
    properties.HFReference = 5000.0f;
    properties.LFReference = 250.0f;
    zone->setProperties(&properties);
    const AUDIOKIT_VECTOR at{10.0f, 0.0f, 0.0f};
    // A maximum distance below the minimum is refused.
    EXPECT_EQ(zone->set3DAttributes(&at, 2.0f, 1.0f), AUDIOKIT_ERR_INVALID_PARAM);
    ASSERT_EQ(zone->set3DAttributes(&at, 2.0f, 6.0f), AUDIOKIT_OK);
    zone->setActive(true);
    const AUDIOKIT_VECTOR forward{0, 0, 1}, up{0, 1, 0};
    // Moves the listener rather than the zone, plays a fresh tone and measures the same window
    // after its end as above.
    auto tail = [&](float listenerX) {
        const AUDIOKIT_VECTOR listener{listenerX, 0.0f, 0.0f};
        system->set3DListenerAttributes(0, &listener, nullptr, &forward, &up);
        Play(AudioKitTest::SineSamples(440.0f, 0.5f, 4800, kEffectsRate));
        const std::vector<float> mixed = Mix(14400);
        return LeftRMS(mixed, 6000, 9600);
    };
    // One away from the centre, within the minimum distance, so this is the full level that the
    // next value is compared with.
    const float inside = tail(9.0f);
    const float halfway = tail(6.0f);  // 4 away: halfway from 2 to 6
    const float outside = tail(0.0f);
    EXPECT_GT(inside, 0.01f);
    // The level falls linearly between the two distances: (6 - 4) / (6 - 2) = 0.5.
    EXPECT_NEAR(halfway / inside, 0.5f, 0.1f);
    // Ten away, past the maximum, the reverb must add exactly nothing and not merely little.
    EXPECT_EQ(outside, 0.0f);
    zone->setActive(false);
    // Back at the place that gave a clear tail, so the silence comes from switching the zone off.
    EXPECT_EQ(tail(9.0f), 0.0f) << "inactive";
    EXPECT_EQ(zone->release(), AUDIOKIT_OK);
}

}  // namespace
