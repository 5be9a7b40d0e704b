// The mixer runtime on the kit's offline output with constants written in code: the dB conversion and the
// transition curves, the graph a constant builds (groups under the mute group, faders, dry paths), levels through
// faders, snapshots and exposed overrides, a send ducking another group, corrupt constants refused before any
// graph exists, side-chain buffers handed out only while they last, and overrides written during offline pulls
// on another thread (the tsan preset's case).
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

#include "Runtime/Audio/AudioEffectPlugin.h"

#include "Platform/AudioKit/TestSupport/ToneFiles.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace AudioKit;
namespace MR = AudioMixerRuntime;

namespace {

constexpr int kMixerRate = 48000;

AudioMixerGUID MixerTestGUID(uint32_t n) { return AudioMixerGUID{{n, 0, 0, 0}}; }

// Master (0), music (1) and effects (2); values: 0 master dB, 1 music dB, 2 effects dB, 3 pitch 1, 4 duck wet.
// Exposed: "SoundVolume" -> 2, "MusicVolume" -> 1. Snapshots "Normal" (0 dB) and "Quiet" (music -6 dB).
AudioMixerConstant ThreeGroupConstant(bool duck)
{
    AudioMixerConstant c;
    c.groups = {{-1, 0, 3}, {0, 1, 3}, {0, 2, 3}};
    c.groupGUIDs = {MixerTestGUID(1), MixerTestGUID(2), MixerTestGUID(3)};
    const char names[] = "Master\0Music\0Effects";
    c.groupNameBuffer.assign(names, names + sizeof names);
    AudioMixerSnapshotConstant normal;
    normal.nameHash = AudioMixerNameHash("Normal");
    normal.values = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    AudioMixerSnapshotConstant quiet = normal;
    quiet.nameHash = AudioMixerNameHash("Quiet");
    quiet.values[1] = -6.0206f;
    c.snapshots = {normal, quiet};
    c.snapshotGUIDs = {MixerTestGUID(10), MixerTestGUID(11)};
    c.exposedParameterNames = {AudioMixerNameHash("SoundVolume"), AudioMixerNameHash("MusicVolume")};
    c.exposedParameterIndices = {2, 1};
    if (duck) {
        // A duck on music (effect 0) fed by a send on effects (effect 1).
        AudioMixerEffectConstant duckUnit;
        duckUnit.type = kMixerEffectDuckVolume;
        duckUnit.groupConstantIndex = 1;
        AudioMixerEffectConstant send;
        send.type = kMixerEffectSend;
        send.groupConstantIndex = 2;
        send.sendTargetEffectIndex = 0;
        send.wetMixLevelIndex = 4;
        c.effects = {duckUnit, send};
        c.effectGUIDs = {MixerTestGUID(20), MixerTestGUID(21)};
        c.numSideChainBuffers = 1;
    }
    return c;
}

struct MixerRuntimeKit : ::testing::Test {
    System* system = nullptr;
    ChannelGroup* master = nullptr;
    void SetUp() override
    {
        ASSERT_EQ(System_Create(&system), AUDIOKIT_OK);
        ASSERT_EQ(system->setOutput(AUDIOKIT_OUTPUTTYPE_OFFLINE), AUDIOKIT_OK);
        ASSERT_EQ(system->setSoftwareFormat(kMixerRate, AUDIOKIT_SOUND_FORMAT_PCM16, 0, 8, 1), AUDIOKIT_OK);
        ASSERT_EQ(system->init(16, 0, nullptr), AUDIOKIT_OK);
        system->getMasterChannelGroup(&master);
        // The audio clock advances with every block, as under the audio manager: side-chain targets need it.
        DSP* clock = CreateMasterDSP(*system);
        ASSERT_NE(clock, nullptr);
        master->addDSP(clock, nullptr);
    }
    void TearDown() override { system->release(); }
    // A looping constant of the level into the group.
    Channel* Constant(float level, ChannelGroup* group)
    {
        const std::vector<int16_t> samples(4800, int16_t(level * 32768.0f));
        const std::vector<uint8_t> file = AudioKitTest::MakeWAVFile(samples, 1, kMixerRate);
        AUDIOKIT_CREATESOUNDEXINFO info{};
        info.cbsize = sizeof info;
        info.length = unsigned(file.size());
        Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(file.data()),
                                      AUDIOKIT_OPENMEMORY | AUDIOKIT_LOOP_NORMAL, &info, &sound),
                  AUDIOKIT_OK);
        Channel* channel = nullptr;
        EXPECT_EQ(system->playSound(AUDIOKIT_CHANNEL_FREE, sound, false, &channel), AUDIOKIT_OK);
        channel->setChannelGroup(group);
        return channel;
    }
    // The last frame's left sample of a pull of `frames`.
    float Pull(unsigned frames = 1024)
    {
        std::vector<float> out(size_t(frames) * 2);
        EXPECT_EQ(system->mixOffline(out.data(), frames), AUDIOKIT_OK);
        return out[2 * (frames - 1)];
    }
};

TEST(AudioMixerRuntimeMath, DecibelsAndTransitionCurves)
{
    EXPECT_EQ(MR::DecibelToGain(-80.0f), 0.0f);
    EXPECT_EQ(MR::DecibelToGain(-200.0f), 0.0f);
    EXPECT_EQ(MR::DecibelToGain(0.0f), 1.0f);
    EXPECT_NEAR(MR::DecibelToGain(-6.0206f), 0.5f, 0.003f);
    EXPECT_NEAR(MR::DecibelToGain(20.0f), 10.0f, 0.05f);
    // Values from stored data or scripts: no undefined conversion, no infinity, NaN silent.
    EXPECT_EQ(MR::DecibelToGain(NAN), 0.0f);
    EXPECT_TRUE(std::isfinite(MR::DecibelToGain(1e30f)));
    EXPECT_TRUE(std::isfinite(MR::FastExp2(INFINITY)));
    EXPECT_EQ(MR::FastExp2(NAN), MR::FastExp2(-127.0f));
    EXPECT_NEAR(MR::FastExp2(-80.0f * 0.1f * 3.3229959f) / 1e-8f, 1.0f, 0.01f) << "the -80 dB suspend power";

    // A transition of 2 s at 0.5 per frame: progress 0.25, 0.5, 0.75, 1.
    AudioMixerConstant c = ThreeGroupConstant(false);
    c.snapshots[1].values = {10.0f, 10.0f, 10.0f, 10.0f, 10.0f};
    c.snapshots[1].transitionTypes = {4, 5, 1};
    c.snapshots[1].transitionIndices = {1, 2, 3};
    MR::Memory memory;
    memory.sourceValues = {0, 0, 0, 0, 0};
    memory.currentValues = memory.sourceValues;
    memory.appliedValues = memory.sourceValues;
    memory.changed.assign(5, 0);
    memory.vuFaders = std::make_unique<MR::FaderState[]>(3);
    memory.embeddedFaders = std::make_unique<MR::FaderState[]>(3);
    MR::TransitionToSnapshot(memory, 1, 2.0f);
    const float progress[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        MR::Update(c, memory, 0.5f);
        const float p = progress[frame];
        EXPECT_FLOAT_EQ(memory.progress, p);
        EXPECT_FLOAT_EQ(memory.currentValues[0], 10.0f * p) << "linear";
        EXPECT_EQ(memory.currentValues[1], 10.0f) << "curve 4 jumps on the first frame";
        EXPECT_EQ(memory.currentValues[2], frame == 3 ? 10.0f : 0.0f) << "curve 5 on the last";
        EXPECT_FLOAT_EQ(memory.currentValues[3], 10.0f * (3 * p * p - 2 * p * p * p));
        // A value on a curve of its own counts as changed by that curve, not by the default one.
        EXPECT_EQ(memory.changed[1], frame == 0 ? 1 : 0);
        EXPECT_EQ(memory.changed[2], frame == 3 ? 1 : 0);
        EXPECT_EQ(memory.changed[0], 1);
    }
    EXPECT_FLOAT_EQ(MR::TransitionValue(2, 0.0f, 4.0f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(MR::TransitionValue(3, 0.0f, 4.0f, 0.25f), 2.0f);
    EXPECT_EQ(MR::TransitionValue(9, 1.0f, 4.0f, 0.5f), 0.0f);
    EXPECT_EQ(MR::TransitionValue(9, 4.0f, 4.0f, 0.5f), 4.0f) << "equal ends need no curve";
}

// The update's pass over every value, four at a time where the build packs them and one by one for the rest,
// gives each value what TransitionValue gives it and flags it changed by the same != on the applied value:
// equal ends (signed zeros among them), NaN and infinities at either end or applied, at a lane's every place
// and in the tail.
TEST(AudioMixerRuntimeMath, EveryValueOfTheUpdatePassMovesAndComparesAsOneValueDoes)
{
    const float inf = INFINITY, nan = NAN;
    struct Case {
        float source, target, applied;
    };
    const Case kCases[] = {{0.0f, 10.0f, 0.0f},    {0.0f, 10.0f, 5.0f}, {-0.0f, 0.0f, 0.0f}, {0.0f, -0.0f, -0.0f},
                           {3.0f, 3.0f, 3.0f},     {3.0f, 3.0f, 2.0f},  {nan, 1.0f, 0.0f},   {1.0f, nan, nan},
                           {nan, nan, nan},        {inf, 1.0f, inf},    {1.0f, -inf, -inf},  {inf, inf, 0.0f},
                           {-80.0f, 20.0f, -30.0f}};
    const size_t count = sizeof kCases / sizeof kCases[0];  // three packed steps and a tail of one
    AudioMixerConstant c = ThreeGroupConstant(false);
    c.snapshots[1].values.clear();
    MR::Memory memory;
    for (const Case& value : kCases) {
        c.snapshots[1].values.push_back(value.target);
        memory.sourceValues.push_back(value.source);
        memory.appliedValues.push_back(value.applied);
    }
    memory.currentValues.assign(count, 0.0f);
    memory.changed.assign(count, 2);
    memory.vuFaders = std::make_unique<MR::FaderState[]>(3);
    memory.embeddedFaders = std::make_unique<MR::FaderState[]>(3);
    memory.targetSnapshot = 1;
    memory.progress = 0.0f;
    memory.duration = 2.0f;
    MR::Update(c, memory, 0.5f);  // a quarter of the way on the default, linear curve
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const Case& value = kCases[i];
        const float expected = MR::TransitionValue(0, value.source, value.target, 0.25f);
        const float got = memory.currentValues[i];
        EXPECT_TRUE(std::memcmp(&got, &expected, sizeof got) == 0 || (std::isnan(got) && std::isnan(expected)))
            << got << " against " << expected;
        EXPECT_EQ(memory.changed[i], expected != value.applied ? 1 : 0);
    }
}

TEST_F(MixerRuntimeKit, AGroupWithoutEffectsBuildsItsGroupAndAVUFaderUnderTheMuteGroup)
{
    AudioMixerConstant c = ThreeGroupConstant(false);
    c.groups.resize(1);
    c.groupGUIDs.resize(1);
    MR::Memory* memory = MR::CreateMemory(c, system, 0, false);
    ASSERT_NE(memory, nullptr);
    ASSERT_EQ(memory->groups.size(), 1u);
    ChannelGroup* parent = nullptr;
    memory->groups[0]->getParentGroup(&parent);
    EXPECT_EQ(parent, memory->muteGroup);
    char name[32] = {};
    memory->groups[0]->getName(name, sizeof name);
    EXPECT_STREQ(name, "Master");
    ASSERT_NE(memory->vuFaderUnits[0], nullptr);
    memory->vuFaderUnits[0]->getInfo(name, nullptr, nullptr);
    EXPECT_STREQ(name, "VUFader");
    EXPECT_EQ(MR::GetGroupChannelGroup(c, *memory, MixerTestGUID(1)), memory->groups[0]);
    EXPECT_EQ(MR::GetGroupChannelGroup(c, *memory, MixerTestGUID(7)), nullptr);
    MR::SetGroupMuted(c, *memory, 0, true);
    EXPECT_EQ(MR::GetGroupChannelGroup(c, *memory, MixerTestGUID(1)), memory->muteGroup);
    MR::DestroyMemory(memory, c, system);
}

TEST_F(MixerRuntimeKit, FadersSnapshotsAndOverridesSetTheGroupsLevels)
{
    const AudioMixerConstant c = ThreeGroupConstant(false);
    MR::Memory* memory = MR::CreateMemory(c, system, 0, false);
    ASSERT_NE(memory, nullptr);
    MR::ConnectOutput(c, *memory, master);
    Constant(0.25f, memory->groups[1]);
    Constant(0.125f, memory->groups[2]);
    EXPECT_NEAR(Pull(), 0.375f, 1e-4f);

    // The override silences effects from the next block on; the snapshot halves music along its curve.
    const int sound = MR::FindExposedParameterIndex(c, "SoundVolume");
    ASSERT_EQ(sound, 0);
    EXPECT_EQ(MR::FindExposedParameterIndex(c, "DuckSoundVolume"), -1);
    MR::SetExposedValue(*memory, sound, -80.0f);
    MR::Update(c, *memory, 0.02f);
    Pull();  // the fader ramps within this block
    EXPECT_NEAR(Pull(), 0.25f, 1e-4f);
    const int quiet = MR::FindSnapshotIndex(c, "Quiet");
    ASSERT_EQ(quiet, 1);
    MR::TransitionToSnapshot(*memory, quiet, 1.0f);
    MR::Update(c, *memory, 0.5f);
    Pull();
    EXPECT_NEAR(Pull(), 0.25f * MR::DecibelToGain(-3.0103f), 2e-3f) << "halfway in dB";
    MR::Update(c, *memory, 0.5f);
    Pull();
    EXPECT_NEAR(Pull(), 0.125f, 1e-3f);
    // Cleared, the snapshot drives the value again; negative infinity acts as cleared.
    MR::ClearExposedValue(*memory, sound);
    MR::Update(c, *memory, 0.0f);
    Pull();
    EXPECT_NEAR(Pull(), 0.25f, 1e-3f);
    MR::SetExposedValue(*memory, sound, -INFINITY);
    MR::Update(c, *memory, 0.0f);
    Pull();
    EXPECT_NEAR(Pull(), 0.25f, 1e-3f);
    MR::DestroyMemory(memory, c, system);
}

TEST_F(MixerRuntimeKit, AGroupsPitchFollowsItsSnapshotValueDownTheTree)
{
    // Master (0) and one group (1) whose pitch is value 2: 1 in "Normal", 2 in "Fast"; the master's pitch 3 is 1.
    AudioMixerConstant c;
    c.groups = {{-1, 0, 3}, {0, 1, 2}};
    c.groupGUIDs = {MixerTestGUID(1), MixerTestGUID(2)};
    AudioMixerSnapshotConstant normal;
    normal.nameHash = AudioMixerNameHash("Normal");
    normal.values = {0.0f, 0.0f, 1.0f, 1.0f};
    AudioMixerSnapshotConstant fast = normal;
    fast.nameHash = AudioMixerNameHash("Fast");
    fast.values[2] = 2.0f;
    c.snapshots = {normal, fast};
    c.snapshotGUIDs = {MixerTestGUID(10), MixerTestGUID(11)};
    MR::Memory* memory = MR::CreateMemory(c, system, 0, false);
    ASSERT_NE(memory, nullptr);
    MR::ConnectOutput(c, *memory, master);
    // 100 Hz: 20 sign changes in 4800 frames at pitch 1.
    const std::vector<uint8_t> file =
        AudioKitTest::MakeWAVFile(AudioKitTest::SineSamples(100.0f, 0.5f, 4800, kMixerRate), 1, kMixerRate);
    AUDIOKIT_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof info;
    info.length = unsigned(file.size());
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(file.data()),
                                  AUDIOKIT_OPENMEMORY | AUDIOKIT_LOOP_NORMAL, &info, &sound),
              AUDIOKIT_OK);
    Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(AUDIOKIT_CHANNEL_FREE, sound, false, &channel), AUDIOKIT_OK);
    channel->setChannelGroup(memory->groups[1]);
    auto signChanges = [&] {
        std::vector<float> out(4800 * 2);
        EXPECT_EQ(system->mixOffline(out.data(), 4800), AUDIOKIT_OK);
        int changes = 0;
        for (size_t i = 1; i < 4800; ++i)
            changes += (out[2 * i] >= 0.0f) != (out[2 * (i - 1)] >= 0.0f);
        return changes;
    };
    MR::Update(c, *memory, 0.0f);
    EXPECT_NEAR(signChanges(), 20, 1);
    MR::TransitionToSnapshot(*memory, 1, 0.0f);
    MR::Update(c, *memory, 0.0f);
    float pitch = 0.0f;
    memory->groups[1]->getPitch(&pitch);
    EXPECT_EQ(pitch, 2.0f);
    EXPECT_NEAR(signChanges(), 40, 1);
    // The master's pitch multiplies in.
    memory->groups[0]->setPitch(0.5f);
    EXPECT_NEAR(signChanges(), 20, 1);
    EXPECT_EQ(memory->groups[0]->setPitch(NAN), AUDIOKIT_ERR_INVALID_PARAM);
    memory->groups[0]->setPitch(50.0f);
    memory->groups[0]->getPitch(&pitch);
    EXPECT_EQ(pitch, 10.0f) << "clamped";
    MR::DestroyMemory(memory, c, system);
    sound->release();
}

TEST_F(MixerRuntimeKit, ASendDucksTheOtherGroupAndAWetLevelMakesADryPath)
{
    AudioMixerConstant c = ThreeGroupConstant(true);
    // A low-pass on master (effect 2) at -6 dB wet: half through the filter, half around it.
    AudioMixerEffectConstant lowpass;
    lowpass.type = AUDIOKIT_DSP_TYPE_LOWPASS;
    lowpass.groupConstantIndex = 0;
    lowpass.wetMixLevelIndex = 5;
    lowpass.parameterIndices = {6};
    c.effects.push_back(lowpass);
    c.effectGUIDs.push_back(MixerTestGUID(22));
    for (AudioMixerSnapshotConstant& snapshot : c.snapshots) {
        snapshot.values.push_back(-6.0206f);
        snapshot.values.push_back(22000.0f);
    }
    MR::Memory* memory = MR::CreateMemory(c, system, 0, false);
    ASSERT_NE(memory, nullptr);
    ASSERT_NE(memory->effects[0].unit, nullptr);
    ASSERT_NE(memory->effects[1].unit, nullptr);
    EXPECT_EQ(memory->effects[1].sideChain, memory->effects[0].sideChain);
    float wet = 0.0f, dry = 0.0f;
    memory->effects[2].unit->getWetDryMix(&wet, &dry);
    EXPECT_NEAR(wet, 0.5f, 0.003f);
    EXPECT_NEAR(dry, 0.5f, 0.003f);
    float cutoff = 0.0f;
    memory->effects[2].unit->getParameter(0, &cutoff);
    EXPECT_EQ(cutoff, 22000.0f);
    MR::ConnectOutput(c, *memory, master);

    // Music alone plays whole; with loud effects sending into the duck, music goes down.
    Constant(0.25f, memory->groups[1]);
    const float alone = [&] {
        for (int i = 0; i < 4; ++i)
            Pull();
        return Pull();
    }();
    EXPECT_NEAR(alone, 0.25f, 0.01f);
    Channel* effects = Constant(0.5f, memory->groups[2]);
    for (int i = 0; i < 20; ++i)
        Pull();
    effects->setVolume(0.0f);
    // Muting the effects voice leaves only the ducked music on the output.
    const float ducked = Pull();
    EXPECT_LT(ducked, alone * 0.8f) << "music ducked while effects play";

    // A send at -80 dB: bypassed, and the duck recovers.
    MR::SetExposedValue(*memory, 0, 0.0f);
    c.snapshots[0].values[4] = -80.0f;
    MR::Update(c, *memory, 0.0f);
    bool bypassed = false;
    memory->effects[1].unit->getBypass(&bypassed);
    EXPECT_TRUE(bypassed);
    MR::DestroyMemory(memory, c, system);
}

TEST(MixerRuntimeDuck, TheDucksTimesFollowTheOutputRate)
{
    // The same 2048 frames of a loud send: at 16 kHz the 0.1 s attack is a third as many samples as at 48 kHz, so
    // the envelope climbs further.
    auto envelopeAfter = [](int rate) {
        System* system = nullptr;
        EXPECT_EQ(System_Create(&system), AUDIOKIT_OK);
        system->setOutput(AUDIOKIT_OUTPUTTYPE_OFFLINE);
        system->setSoftwareFormat(rate, AUDIOKIT_SOUND_FORMAT_PCM16, 0, 8, 1);
        system->init(16, 0, nullptr);
        ChannelGroup* master = nullptr;
        system->getMasterChannelGroup(&master);
        master->addDSP(CreateMasterDSP(*system), nullptr);
        const AudioMixerConstant c = ThreeGroupConstant(true);
        MR::Memory* memory = MR::CreateMemory(c, system, 0, false);
        EXPECT_NE(memory, nullptr);
        float envelope = 0.0f;
        if (memory != nullptr) {
            EXPECT_EQ(memory->effects[0].sampleRate, rate);
            MR::ConnectOutput(c, *memory, master);
            const std::vector<int16_t> samples(4800, int16_t(0.5f * 32768.0f));
            const std::vector<uint8_t> file = AudioKitTest::MakeWAVFile(samples, 1, rate);
            AUDIOKIT_CREATESOUNDEXINFO info{};
            info.cbsize = sizeof info;
            info.length = unsigned(file.size());
            Sound* sound = nullptr;
            system->createSound(reinterpret_cast<const char*>(file.data()), AUDIOKIT_OPENMEMORY | AUDIOKIT_LOOP_NORMAL,
                                &info, &sound);
            Channel* channel = nullptr;
            system->playSound(AUDIOKIT_CHANNEL_FREE, sound, false, &channel);
            channel->setChannelGroup(memory->groups[2]);
            MR::Update(c, *memory, 0.0f);
            std::vector<float> out(2048 * 2);
            system->mixOffline(out.data(), 2048);
            envelope = memory->effects[0].duck.envelope;
            MR::DestroyMemory(memory, c, system);
        }
        system->release();
        return envelope;
    };
    const float fast = envelopeAfter(16000), slow = envelopeAfter(48000);
    EXPECT_GT(slow, 0.0f);
    EXPECT_GT(fast, slow * 1.5f);
}

TEST_F(MixerRuntimeKit, CorruptConstantsBuildNoGraph)
{
    struct Case {
        const char* what;
        std::function<void(AudioMixerConstant&)> damage;
    };
    const Case cases[] = {
        {"no groups", [](AudioMixerConstant& c) { c.groups.clear(); }},
        {"master with a parent", [](AudioMixerConstant& c) { c.groups[0].parentConstantIndex = 1; }},
        {"parent past the groups", [](AudioMixerConstant& c) { c.groups[2].parentConstantIndex = 7; }},
        {"negative parent", [](AudioMixerConstant& c) { c.groups[2].parentConstantIndex = -3; }},
        {"parents in a cycle",
         [](AudioMixerConstant& c) {
             c.groups[1].parentConstantIndex = 2;
             c.groups[2].parentConstantIndex = 1;
         }},
        {"volume index past the values", [](AudioMixerConstant& c) { c.groups[1].volumeIndex = 99; }},
        {"more group GUIDs than groups", [](AudioMixerConstant& c) { c.groupGUIDs.push_back(MixerTestGUID(9)); }},
        {"no snapshot",
         [](AudioMixerConstant& c) {
             c.snapshots.clear();
             c.snapshotGUIDs.clear();
         }},
        {"snapshots of different sizes", [](AudioMixerConstant& c) { c.snapshots[1].values.pop_back(); }},
        {"transition index past the values",
         [](AudioMixerConstant& c) {
             c.snapshots[1].transitionTypes = {1};
             c.snapshots[1].transitionIndices = {5};
         }},
        {"effect group past the groups", [](AudioMixerConstant& c) { c.effects[0].groupConstantIndex = 3; }},
        {"effect of type 0", [](AudioMixerConstant& c) { c.effects[0].type = 0; }},
        {"send target past the effects", [](AudioMixerConstant& c) { c.effects[1].sendTargetEffectIndex = 2; }},
        {"wet index past the values", [](AudioMixerConstant& c) { c.effects[1].wetMixLevelIndex = 5; }},
        {"parameter index past the values",
         [](AudioMixerConstant& c) {
             c.effects[0].parameterIndices = {0, 8};
         }},
        {"previous effect past the effects", [](AudioMixerConstant& c) { c.effects[1].prevEffectIndex = 4; }},
        {"exposed index past the values", [](AudioMixerConstant& c) { c.exposedParameterIndices[1] = 5; }},
        {"exposed names and indices of different counts",
         [](AudioMixerConstant& c) { c.exposedParameterNames.push_back(1); }},
        {"side-chain buffers past the effects", [](AudioMixerConstant& c) { c.numSideChainBuffers = 0x40000000u; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        AudioMixerConstant c = ThreeGroupConstant(true);
        ASSERT_TRUE(ValidateAudioMixerConstant(c, nullptr));
        k.damage(c);
        std::string why;
        EXPECT_FALSE(ValidateAudioMixerConstant(c, &why));
        EXPECT_FALSE(why.empty());
        ConsoleCapture log;
        EXPECT_EQ(MR::CreateMemory(c, system, 0, false), nullptr);
        EXPECT_TRUE(log.Contains("Mixer constant data is damaged")) << log.Text();
    }
}

TEST_F(MixerRuntimeKit, SideChainBuffersAreHandedOutOnlyWhileTheyLast)
{
    // Three receives and a duck for one buffer: the first target gets it; the rest get no buffer and no unit.
    AudioMixerConstant c = ThreeGroupConstant(false);
    for (int i = 0; i < 4; ++i) {
        AudioMixerEffectConstant target;
        target.type = i == 3 ? kMixerEffectDuckVolume : kMixerEffectReceive;
        target.groupConstantIndex = 1;
        c.effects.push_back(target);
        c.effectGUIDs.push_back(MixerTestGUID(30 + uint32_t(i)));
    }
    AudioMixerEffectConstant send;
    send.type = kMixerEffectSend;
    send.groupConstantIndex = 2;
    send.sendTargetEffectIndex = 3;  // the duck, which got no buffer: no unit, no message
    c.effects.push_back(send);
    c.effectGUIDs.push_back(MixerTestGUID(40));
    c.numSideChainBuffers = 1;
    ConsoleCapture log;
    MR::Memory* memory = MR::CreateMemory(c, system, 0, false);
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(log.Contains("more side-chain targets than side-chain buffers")) << log.Text();
    EXPECT_NE(memory->effects[0].sideChain, nullptr);
    EXPECT_NE(memory->effects[0].unit, nullptr);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(memory->effects[i].sideChain, nullptr) << i;
        EXPECT_EQ(memory->effects[i].unit, nullptr) << i;
    }
    MR::ConnectOutput(c, *memory, master);
    Constant(0.25f, memory->groups[2]);
    Constant(0.25f, memory->groups[1]);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Pull(), 0.5f, 1e-4f);
    MR::DestroyMemory(memory, c, system);
}

TEST_F(MixerRuntimeKit, OverridesWrittenDuringOfflinePullsOnAnotherThread)
{
    const AudioMixerConstant c = ThreeGroupConstant(true);
    MR::Memory* memory = MR::CreateMemory(c, system, 0, false);
    ASSERT_NE(memory, nullptr);
    MR::ConnectOutput(c, *memory, master);
    Constant(0.25f, memory->groups[1]);
    Constant(0.25f, memory->groups[2]);
    std::atomic<bool> done{false};
    std::thread puller([&] {
        std::vector<float> out(256 * 2);
        while (!done.load())
            system->mixOffline(out.data(), 256);
    });
    for (int i = 0; i < 200; ++i) {
        MR::SetExposedValue(*memory, 0, (i % 2) != 0 ? -80.0f : 0.0f);
        MR::Update(c, *memory, 0.01f);
    }
    done = true;
    puller.join();
    MR::DestroyMemory(memory, c, system);
}

TEST_F(MixerRuntimeKit, StoredConstantsReadCheckAndBuild)
{
    // The fuzz target's seeds: a two-group mixer, and three groups with a duck fed by a send, a low-pass and an
    // SFX reverb.
    struct Case {
        const char* file;
        size_t groups, effects;
    };
    for (const Case c : {Case{"two-groups.bin", 2, 0}, Case{"duck-lowpass-reverb.bin", 3, 4}}) {
        SCOPED_TRACE(c.file);
        std::FILE* file = std::fopen((std::string(VEXIL_AUDIO_FUZZ_SEEDS) + "/" + c.file).c_str(), "rb");
        ASSERT_NE(file, nullptr);
        std::vector<UInt8> bytes(4096);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
        AudioMixerConstant constant;
        EXPECT_EQ(SerializationTest::ReadFromBytes<BinaryReadTransfer>(constant, "AudioMixerConstant", bytes),
                  SInt64(bytes.size()));
        std::string why;
        ASSERT_TRUE(ValidateAudioMixerConstant(constant, &why)) << why;
        EXPECT_EQ(constant.groups.size(), c.groups);
        EXPECT_EQ(constant.effects.size(), c.effects);
        MR::Memory* memory = MR::CreateMemory(constant, system, 0, false);
        ASSERT_NE(memory, nullptr);
        for (size_t e = 0; e < c.effects; ++e)
            EXPECT_NE(memory->effects[e].unit, nullptr) << "effect " << e;
        MR::ConnectOutput(constant, *memory, master);
        MR::TransitionToSnapshot(*memory, 1, 0.5f);
        MR::Update(constant, *memory, 0.5f);
        Pull();
        MR::DestroyMemory(memory, constant, system);
    }
}

}  // namespace

namespace {

// A silent mixer suspends at its build and stops mixing; a voice playing into any of its groups wakes it at the
// next update, and then it keeps running for a second of samples after the voice ends before it suspends again.
// Without suspend it never does.
TEST_F(MixerRuntimeKit, ASilentMixerSuspendsAndAVoiceWakesItForAtLeastASecond)
{
    const AudioMixerConstant c = ThreeGroupConstant(false);
    MR::Memory* memory = MR::CreateMemory(c, system, 0, true);
    ASSERT_NE(memory, nullptr);
    MR::ConnectOutput(c, *memory, master);
    EXPECT_TRUE(MR::IsSuspended(*memory)) << "nothing plays at the build";

    Channel* voice = Constant(0.25f, memory->groups[2]);  // into a sub-group of the watched first group
    EXPECT_EQ(Pull(), 0.0f) << "a suspended mixer is not mixed";
    MR::Update(c, *memory, 0.02f, 1e-8f);
    EXPECT_FALSE(MR::IsSuspended(*memory));
    EXPECT_NEAR(Pull(), 0.25f, 1e-4f);
    MR::Update(c, *memory, 0.02f, 1e-8f);  // a running mixer woken again restarts its countdown
    EXPECT_EQ(memory->vuFaders[0].countdown.load(), int32_t(kMixerRate));

    voice->stop();
    // The countdown runs in the first group's fader: 1024 frames a pull, so it is still running after 46 pulls.
    for (int i = 0; i < 46; ++i) {
        Pull();
        MR::Update(c, *memory, 0.02f, 1e-8f);
        ASSERT_FALSE(MR::IsSuspended(*memory)) << "pull " << i;
    }
    for (int i = 0; i < 2; ++i) {
        Pull();
        MR::Update(c, *memory, 0.02f, 1e-8f);
    }
    EXPECT_TRUE(MR::IsSuspended(*memory));
    EXPECT_EQ(memory->vuFaders[0].countdown.load(), -1);
    MR::SetSuspended(*memory, false);  // as a source does before it plays
    EXPECT_FALSE(MR::IsSuspended(*memory));
    MR::DestroyMemory(memory, c, system);

    MR::Memory* unwatched = MR::CreateMemory(c, system, 0, false);
    ASSERT_NE(unwatched, nullptr);
    for (int i = 0; i < 3; ++i)
        MR::Update(c, *unwatched, 0.02f, 1e-8f);
    EXPECT_FALSE(MR::IsSuspended(*unwatched));
    MR::DestroyMemory(unwatched, c, system);
}

}  // namespace
