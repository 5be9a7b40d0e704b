// The effect plug-in adapter on the kit's offline output: definitions become units with their parameter
// descriptors, the definition's callbacks answer the kit's calls (a failing one as unsupported, a missing one as
// success), a side-chain target's buffer is kept for a consecutive block and cleared after it or before a block
// after a gap, plug-ins release their instances, the registry follows the native plug-in list, and mixer
// effects of plug-ins come from it by name with their group's muted flag.
#include "Runtime/Audio/AudioEffectPlugin.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Player/NativePluginRegistry.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace AudioKit;

namespace {

// Record of what the definition's callbacks saw. They are plain function pointers and cannot
// capture, so it has to be reached through a global.
struct EffectTrace {
    int created = 0, released = 0, resets = 0, processed = 0;
    int lastIndex = -1;
    float lastValue = 0.0f;
    // Starts at -1, a value no test writes to a buffer, so it shows that no buffer has been read
    // yet.
    float sideChainSeen = -1.0f;
    uint32_t lastLength = 0;
    // What the two parameter callbacks return; create, release and process answer 0 regardless.
    int32_t answer = 0;
};
EffectTrace s_EffectTrace;

AudioEffectParameterDefinition s_EffectParameters[2] = {
    {"Gain", "dB", "How loud", -80.0f, 10.0f, 0.0f, {}},
    {"Mix", "%", nullptr, 0.0f, 1.0f, 0.5f, {}},
};

// Builds a definition whose callbacks record into s_EffectTrace. At most 2 parameters may be asked
// for, the size of the table above. The reset and position callbacks stay null, which lets a test
// check that a missing callback counts as success.
AudioEffectDefinition TracingDefinition(const char* name, uint32_t parameters, uint64_t flags)
{
    AudioEffectDefinition d{};
    d.structSize = sizeof d;
    d.parameterSize = sizeof(AudioEffectParameterDefinition);
    d.parameterCount = parameters;
    d.parameters = parameters > 0 ? s_EffectParameters : nullptr;
    d.flags = flags;
    std::snprintf(d.name, sizeof d.name, "%s", name);
    // The comma expression counts the call and then answers 0, so creation succeeds.
    d.create = [](AudioEffectState*) { return ++s_EffectTrace.created, 0; };
    d.release = [](AudioEffectState*) { return ++s_EffectTrace.released, 0; };
    d.process = [](AudioEffectState* state, float* in, float* out, uint32_t length, int32_t channels, int32_t) {
        ++s_EffectTrace.processed;
        s_EffectTrace.lastLength = length;
        if (state->sideChainBuffer != nullptr)
            s_EffectTrace.sideChainSeen = state->sideChainBuffer[0];
        std::memcpy(out, in, size_t(length) * size_t(channels) * sizeof(float));
        return 0;
    };
    d.setFloatParameter = [](AudioEffectState*, int32_t index, float value) {
        s_EffectTrace.lastIndex = index;
        s_EffectTrace.lastValue = value;
        return s_EffectTrace.answer;
    };
    // Derived from the index, so the value read back proves which index arrived: parameter 1 gives
    // 1.5.
    d.getFloatParameter = [](AudioEffectState*, int32_t index, float* value, char*) {
        *value = float(index) + 0.5f;
        return s_EffectTrace.answer;
    };
    return d;
}

// Each test gets its own kit system with offline output, so blocks are mixed only when the test
// asks for them.
struct EffectPluginKit : ::testing::Test {
    System* system = nullptr;
    ChannelGroup* master = nullptr;
    void SetUp() override
    {
        // The trace is global and would otherwise carry the counts of the previous test.
        s_EffectTrace = {};
        ASSERT_EQ(System_Create(&system), AUDIOKIT_OK);
        ASSERT_EQ(system->setOutput(AUDIOKIT_OUTPUTTYPE_OFFLINE), AUDIOKIT_OK);
        ASSERT_EQ(system->init(8, 0, nullptr), AUDIOKIT_OK);
        system->getMasterChannelGroup(&master);
    }
    void TearDown() override
    {
        // Null when a test has already released the system itself to observe the last release
        // callbacks.
        if (system != nullptr)
            system->release();
    }
};

TEST_F(EffectPluginKit, DefinitionsBecomeUnitsWhoseCallbacksAnswerTheKit)
{
    // No instance list: this plug-in can be destroyed while its unit lives on.
    AudioEffectPlugin* bare = CreateAudioEffectPlugin(TracingDefinition("Bare", 0, 0), false);
    ASSERT_NE(bare, nullptr);
    DSP* plain = CreateAudioEffectInstance(*bare, *system, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(s_EffectTrace.created, 1);
    int count = -1;
    plain->getNumParameters(&count);
    EXPECT_EQ(count, 0);
    DestroyAudioEffectPlugin(bare);  // the unit keeps its description
    EXPECT_EQ(plain->reset(), AUDIOKIT_OK) << "no reset callback counts as success";
    ASSERT_NE(GetAudioEffectState(plain), nullptr);
    EXPECT_EQ(GetAudioEffectState(plain)->structSize, 64u);

    AudioEffectPlugin* plugin = CreateAudioEffectPlugin(TracingDefinition("Gainer", 2, 0), true);
    ASSERT_NE(plugin, nullptr);
    int data = 0;
    DSP* unit = CreateAudioEffectInstance(*plugin, *system, &data, nullptr);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(GetAudioEffectState(unit)->effectData, &data);
    unit->getNumParameters(&count);
    EXPECT_EQ(count, 2);
    AUDIOKIT_DSP_PARAMETERDESC descriptor{};
    ASSERT_EQ(unit->getParameterInfo(0, &descriptor), AUDIOKIT_OK);
    EXPECT_STREQ(descriptor.name, "Gain");
    EXPECT_STREQ(descriptor.label, "dB");
    EXPECT_EQ(descriptor.min, -80.0f);
    EXPECT_EQ(descriptor.defaultval, 0.0f);
    // With 2 parameters the valid indices are 0 and 1, so 2 is the first one refused.
    EXPECT_EQ(unit->getParameterInfo(2, &descriptor), AUDIOKIT_ERR_INVALID_PARAM);
    EXPECT_EQ(unit->setParameter(1, 0.25f), AUDIOKIT_OK);
    EXPECT_EQ(s_EffectTrace.lastIndex, 1);
    EXPECT_EQ(s_EffectTrace.lastValue, 0.25f);
    float value = 0.0f;
    EXPECT_EQ(unit->getParameter(1, &value), AUDIOKIT_OK);
    EXPECT_EQ(value, 1.5f);
    // Any answer other than 0 must reach the kit's caller as unsupported, for setting and getting
    // alike.
    s_EffectTrace.answer = 1;
    EXPECT_EQ(unit->setParameter(0, 3.0f), AUDIOKIT_ERR_UNSUPPORTED);
    EXPECT_EQ(unit->getParameter(0, &value), AUDIOKIT_ERR_UNSUPPORTED);
    s_EffectTrace.answer = 0;

    // The unit runs in the mix with the definition's process.
    ASSERT_EQ(master->addDSP(unit, nullptr), AUDIOKIT_OK);
    std::vector<float> out(512 * 2);
    ASSERT_EQ(system->mixOffline(out.data(), 512), AUDIOKIT_OK);
    // A lower bound only, because the kit may split the 512 frames into several blocks.
    EXPECT_GE(s_EffectTrace.processed, 1);

    // Destroying the plug-in releases its instances (not the bare unit, which has no list).
    DSP* second = CreateAudioEffectInstance(*plugin, *system, nullptr, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CountAudioEffectInstances(*plugin), 2);
    DestroyAudioEffectPlugin(plugin);
    // The two listed units; the bare one is still alive and not counted.
    EXPECT_EQ(s_EffectTrace.released, 2);
    EXPECT_EQ(GetAudioEffectState(plain)->description != nullptr, true);
    // Closing the kit releases what is left.
    system->release();
    system = nullptr;
    // The bare unit is the third: its release callback runs when the system goes, long after its
    // plug-in was destroyed.
    EXPECT_EQ(s_EffectTrace.released, 3);
}

TEST_F(EffectPluginKit, ASideChainTargetKeepsItsBufferForTheNextBlockOnly)
{
    AudioEffectPlugin* plugin =
        CreateAudioEffectPlugin(TracingDefinition("Target", 0, kAudioEffectSideChainTarget), false);
    ASSERT_NE(plugin, nullptr);
    // The adapter keeps this raw pointer, so the vector must not be resized while blocks are
    // mixed. It has twice the room that 512 stereo frames need.
    std::vector<float> sideChain(1024 * 2, 0.0f);
    DSP* unit = CreateAudioEffectInstance(*plugin, *system, nullptr, sideChain.data());
    ASSERT_NE(unit, nullptr);
    DestroyAudioEffectPlugin(plugin);
    AudioEffectState* state = GetAudioEffectState(unit);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->flags & kAudioEffectSideChain);
    ASSERT_EQ(master->addDSP(unit, nullptr), AUDIOKIT_OK);
    AudioDSPClock& clock = GetAudioDSPClock();
    // The clock is shared by the whole process, so its tick is put back at the end.
    const uint64_t savedTick = clock.dspTick.load();
    std::vector<float> out(512 * 2);
    // Advances the clock by hand, since this system has no MasterDSP unit to do it, then fills the
    // buffer as senders would and mixes one block.
    auto block = [&](uint64_t advance, float fill) {
        clock.dspTick.fetch_add(advance);
        std::fill(sideChain.begin(), sideChain.end(), fill);
        EXPECT_EQ(system->mixOffline(out.data(), 512), AUDIOKIT_OK);
    };
    // Sets the state's previous tick. From a start of T, the three blocks run at T, T + 512 and T
    // + 1536, so the differences checked are 512 and 1024.
    block(0, 0.0f);
    // The gap test compares ticks with the block length, so the steps below only hold if the kit
    // mixes all 512 frames as one block.
    ASSERT_EQ(s_EffectTrace.lastLength, 512u);
    block(512, 1.0f);  // consecutive: the senders' sums are read, then cleared
    EXPECT_EQ(s_EffectTrace.sideChainSeen, 1.0f);
    EXPECT_EQ(sideChain[0], 0.0f);
    block(1024, 1.0f);  // a gap: stale, cleared first
    EXPECT_EQ(s_EffectTrace.sideChainSeen, 0.0f);
    clock.dspTick.store(savedTick);
}

// The offer is kept in globals because the record's callback is a lambda without captures. The
// test changes the count and the pointers to make plug-ins appear and vanish.
int32_t s_OfferedCount = 0;
AudioEffectDefinition s_Offered[3];
AudioEffectDefinition* s_OfferedPointers[3] = {&s_Offered[0], &s_Offered[1], &s_Offered[2]};

TEST_F(EffectPluginKit, TheRegistryFollowsTheNativePluginList)
{
    // Starts from an empty native list and an empty registry, whatever earlier tests registered.
    DestroyNativePluginRegistry();
    CreateNativePluginRegistry();
    ClearAudioEffectPlugins();
    int count = -1;
    EXPECT_EQ(GetAudioEffectPlugins(&count), nullptr) << "no native plug-ins: no entries";
    EXPECT_EQ(count, 0);

    s_Offered[0] = TracingDefinition("A", 0, 0);
    s_Offered[1] = TracingDefinition("B", 0, 0);
    s_Offered[2] = TracingDefinition("C", 0, 0);
    s_OfferedCount = 3;
    NativePluginRecord record{};
    record.getAudioEffectDefinitions = [](void** definitions) {
        *definitions = s_OfferedPointers;
        return s_OfferedCount;
    };
    ASSERT_TRUE(RegisterNativePlugin(record));
    AudioEffectPlugin** plugins = GetAudioEffectPlugins(&count);
    ASSERT_EQ(count, 3);
    AudioEffectPlugin* first = plugins[0];
    // All three names are offered again, so each entry is marked and none is rebuilt.
    plugins = GetAudioEffectPlugins(&count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(plugins[0], first) << "the same entries";
    // "A" disappears: destroyed, and the last entry takes its place.
    s_OfferedPointers[0] = &s_Offered[2];
    s_OfferedCount = 2;
    plugins = GetAudioEffectPlugins(&count);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(GetAudioEffectPluginDefinition(*plugins[0]).name, "C");
    EXPECT_STREQ(GetAudioEffectPluginDefinition(*plugins[1]).name, "B");

    // A mixer effect of type 1000 + k is the plug-in named by entry k, made from the registry; a muted group's
    // plug-in effects see the muted flag. A name the registry lacks logs and makes no unit.
    AudioMixerConstant c;
    c.groups = {{-1, 0, 1}, {0, 0, 1}};
    c.groupGUIDs = {AudioMixerGUID{{1, 0, 0, 0}}, AudioMixerGUID{{2, 0, 0, 0}}};
    AudioMixerEffectConstant known, missing;
    // Entry 1 of the name buffer is B, which the registry still has; entry 2 is Nowhere.
    known.type = kMixerEffectPluginBase + 1;
    known.groupConstantIndex = 1;
    missing.type = kMixerEffectPluginBase + 2;
    missing.groupConstantIndex = 0;
    c.effects = {known, missing};
    c.effectGUIDs = {AudioMixerGUID{{3, 0, 0, 0}}, AudioMixerGUID{{4, 0, 0, 0}}};
    const char names[] = "A\0B\0Nowhere";
    // The size includes the closing terminator, so the last name is terminated like the others: 2
    // + 2 + 8 = 12 bytes.
    c.pluginEffectNameBuffer.assign(names, names + sizeof names);
    AudioMixerSnapshotConstant snapshot;
    snapshot.values = {0.0f, 1.0f};
    c.snapshots = {snapshot};
    c.snapshotGUIDs = {AudioMixerGUID{}};
    // Has to exist before the mixer memory is created, since that is when the message is logged.
    ConsoleCapture console;
    AudioMixerRuntime::Memory* memory = AudioMixerRuntime::CreateMemory(c, system, 0, false);
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(
        console.Contains("Audio effect Nowhere could not be found. Check that the project contains the "
                         "correct native audio plugin libraries and that the importer settings are set up "
                         "correctly."))
        << console.Text();
    // One effect without a unit does not fail the whole mixer: the memory exists and the other
    // effect has its unit.
    EXPECT_EQ(memory->effects[1].unit, nullptr);
    AudioEffectState* state = GetAudioEffectState(memory->effects[0].unit);
    ASSERT_NE(state, nullptr);
    // Group 1 holds the known effect. The clock refresh rewrites only the two lowest flag bits, so
    // a muted flag survives from block to block.
    AudioMixerRuntime::SetGroupMuted(c, *memory, 1, true);
    EXPECT_TRUE(state->flags & kAudioEffectMuted);
    AudioMixerRuntime::SetGroupMuted(c, *memory, 1, false);
    EXPECT_FALSE(state->flags & kAudioEffectMuted);
    // Must come before the registry is cleared: B's unit is in its plug-in's instance list, and
    // clearing would release it while the mixer still points to it.
    AudioMixerRuntime::DestroyMemory(memory, c, system);

    // Restores the pointer table and leaves both registries empty for the tests that follow.
    s_OfferedPointers[0] = &s_Offered[0];
    ClearAudioEffectPlugins();
    DestroyNativePluginRegistry();
    CreateNativePluginRegistry();
}

}  // namespace
