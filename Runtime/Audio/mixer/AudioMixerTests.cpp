// Mixer assets over the audio manager on the kit's offline output: a new mixer's suspend threshold, SetFloat and
// ClearFloat with their warnings, snapshots by name, damaged constants answered with "Mixer is not initialized"
// and no graph, output routing into another mixer's group, with cycles and missing groups sent to the device, and
// a source playing into a mixer group (silenced by its fader, moved when the mixer is rebuilt).
#include "Runtime/Audio/mixer/AudioMixer.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/TestSupport/OfflineAudio.h"
#include "Runtime/Audio/TestSupport/OfflineAudioSceneTest.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Platform/AudioKit/TestSupport/ToneFiles.h"
#include "TestSupport/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

using namespace AudioKit;

namespace {

// Only the first word varies, so two numbers give two different GUIDs, and the fixed 7s keep each
// one, even for 0, apart from an all-zero GUID.
AudioMixerGUID MixerAssetGUID(uint32_t n) { return AudioMixerGUID{{n, 7, 7, 7}}; }

// Master and one "Sfx" group; values 0 master dB, 1 sfx dB, 2 pitch; "SoundVolume" drives the sfx volume.
AudioMixerConstant TwoGroupMixerConstant(uint32_t guidBase)
{
    AudioMixerConstant c;
    // Each entry is parent index, volume index, pitch index. Master has parent -1, the second
    // group hangs under entry 0, and both read their pitch from value 2.
    c.groups = {{-1, 0, 2}, {0, 1, 2}};
    // The base number names Master and base + 1 the second group, so a mixer made with base 20
    // answers to 20 and 21. Mixers used in one test need bases at least 2 apart to keep their
    // groups distinct.
    c.groupGUIDs = {MixerAssetGUID(guidBase), MixerAssetGUID(guidBase + 1)};
    AudioMixerSnapshotConstant snapshot;
    snapshot.nameHash = AudioMixerNameHash("Snapshot");
    snapshot.values = {0.0f, 0.0f, 1.0f};
    // Copying the first snapshot and changing one value leaves the sfx volume as the only
    // difference, so a current value 1 of -20 shows that "Muffled" is in force and 0 that
    // "Snapshot" is.
    AudioMixerSnapshotConstant other = snapshot;
    other.nameHash = AudioMixerNameHash("Muffled");
    other.values[1] = -20.0f;
    c.snapshots = {snapshot, other};
    c.snapshotGUIDs = {MixerAssetGUID(90), MixerAssetGUID(91)};
    c.exposedParameterNames = {AudioMixerNameHash("SoundVolume")};
    // The entry pairs by position with the name above and is an index into the snapshot values:
    // setting "SoundVolume" shows up in currentValues[1].
    c.exposedParameterIndices = {1};
    return c;
}

// Fixture that makes mixers and groups by hand and owns them through one list. Whatever a test
// deletes itself must be kept out of that list or taken off it, or TearDown deletes it twice.
class AudioMixerTest : public AudioTest::OfflineAudioSceneTest {
protected:
    void TearDown() override
    {
        // The list runs front to back, so mixers go before the groups, clips and snapshots that
        // were appended, and all of them go before the base class takes down its own part.
        for (Object* object : m_Objects)
            DeleteObject(object);
        OfflineAudioSceneTest::TearDown();
    }
    // Gives the mixer its constant before waking it. No runtime is built here; that waits for
    // EnsureRuntime or the first call that needs the graph.
    AudioMixer& Mixer(const char* name, uint32_t guidBase)
    {
        auto* mixer = Make<AudioMixer>();
        mixer->SetName(name);
        mixer->SetConstant(TwoGroupMixerConstant(guidBase));
        mixer->AwakeFromLoad(kDefaultAwakeFromLoad);
        // Mixers go in at the front while everything else is appended. Group objects therefore
        // outlive the mixers in TearDown, and the last element stays the most recently appended
        // object.
        m_Objects.insert(m_Objects.begin(), mixer);
        return *mixer;
    }
    // Does not check that the mixer's constant holds the GUID, which lets tests build groups that
    // resolve to nothing. AwakeFromLoad is not called either, so the GUID stays as given.
    AudioMixerGroup& Group(AudioMixer& mixer, uint32_t guid)
    {
        auto* group = Make<AudioMixerGroup>();
        group->m_AudioMixer = &mixer;
        group->m_GroupID = MixerAssetGUID(guid);
        m_Objects.push_back(group);
        return *group;
    }
    // Group 0 is Master, the root of the constant, so its parent shows where the whole mixer's
    // output goes. Without a runtime the result is null, which fails a comparison with a real
    // group.
    static ChannelGroup* MasterParent(AudioMixer& mixer)
    {
        ChannelGroup* parent = nullptr;
        if (mixer.GetRuntime() != nullptr)
            mixer.GetRuntime()->groups[0]->getParentGroup(&parent);
        return parent;
    }
    std::vector<Object*> m_Objects;
};

TEST_F(AudioMixerTest, ANewMixerSuspendsBelowMinus80AndSetsExposedFloatsByName)
{
    AudioMixer& mixer = Mixer("Game", 1);
    EXPECT_EQ(mixer.m_SuspendThreshold, -80.0f);
    EXPECT_TRUE(mixer.m_EnableSuspend);
    // -80 dB as power is 10^(-80/10) = 1e-8. Dividing by that first makes the 0.01 tolerance
    // relative; compared directly, 0 would pass as well.
    EXPECT_NEAR(mixer.GetSuspendThresholdPower() / 1e-8f, 1.0f, 0.01f);
    mixer.m_EnableSuspend = false;
    EXPECT_EQ(mixer.GetSuspendThresholdPower(), 0.0f);

    EXPECT_EQ(mixer.GetRuntime(), nullptr) << "built on first need";
    ConsoleCapture log;
    // The call fails on the name, yet it builds the runtime on the way, which the checks below
    // rely on.
    EXPECT_FALSE(mixer.SetFloat("DuckSoundVolume", 1.0f));
    EXPECT_TRUE(log.Contains("Exposed name does not exist: DuckSoundVolume")) << log.Text();
    ASSERT_NE(mixer.GetRuntime(), nullptr);
    EXPECT_EQ(MasterParent(mixer), m_Audio->GetChannelGroup_FX_UseVolume()) << "to the device";

    EXPECT_TRUE(mixer.SetFloat("SoundVolume", -80.0f));
    m_Audio->Update();
    EXPECT_EQ(mixer.GetRuntime()->currentValues[1], -80.0f);
    // As an amplitude -80 dB would be 0.0001, but the fader's target is exactly 0: the bottom of
    // the range counts as silence.
    EXPECT_EQ(mixer.GetRuntime()->vuFaders[1].targetGain.load(), 0.0f);
    EXPECT_TRUE(mixer.ClearFloat("SoundVolume"));
    // With the override cleared the value returns to the snapshot's 0 dB, a gain of 1. An update
    // of zero seconds is enough to apply it.
    mixer.Update(0.0f);
    EXPECT_EQ(mixer.GetRuntime()->vuFaders[1].targetGain.load(), 1.0f);
    EXPECT_FALSE(mixer.ClearFloat("Nope"));

    log.Clear();
    EXPECT_FALSE(mixer.TransitionToSnapshot("Loud", 1.0f));
    EXPECT_TRUE(log.Contains("Snapshot name does not exist: Loud")) << log.Text();
    // A transition time of 0 still needs the next Update to take effect, which then lands on the
    // end value, -20, in one step.
    EXPECT_TRUE(mixer.TransitionToSnapshot("Muffled", 0.0f));
    mixer.Update(0.1f);
    EXPECT_EQ(mixer.GetRuntime()->currentValues[1], -20.0f);

    // The kit's close releases the runtime; the next need builds it again.
    m_Audio->CloseAudioKit();
    EXPECT_EQ(mixer.GetRuntime(), nullptr);
}

// A start snapshot that no longer exists gives way to the first of the list, and one the constant does not hold
// starts the first snapshot with an error; groups and snapshots copied at run time name nothing of the constant.
TEST_F(AudioMixerTest, StartSnapshotsThatDoNotResolveAndCopiesMadeAtRunTime)
{
    AudioMixer& mixer = Mixer("Game", 1);
    auto* muffled = Make<AudioMixerSnapshot>();
    muffled->SetName("Muffled");
    m_Objects.push_back(muffled);
    auto* gone = Make<AudioMixerSnapshot>();
    gone->SetName("Snapshot");
    // The list holds only "Muffled", entry 1 of the constant. The expected index 1 thus tells the
    // list's first snapshot apart from the constant's first, which is 0.
    mixer.m_Snapshots = {muffled};
    mixer.m_StartSnapshot = gone;
    // Deleted here and not listed in m_Objects. The mixer's reference to it stays set but no
    // longer resolves.
    DeleteObject(gone);
    EXPECT_EQ(mixer.GetStartSnapshotIndex(), 1) << "the list's first, not the constant's";
    ASSERT_TRUE(mixer.EnsureRuntime());
    EXPECT_EQ(mixer.GetRuntime()->currentValues[1], -20.0f) << "started in Muffled";
    // GetStartSnapshotIndex only works around the lost reference; CheckConsistency writes the
    // replacement into m_StartSnapshot.
    mixer.CheckConsistency();
    EXPECT_EQ(static_cast<AudioMixerSnapshot*>(mixer.m_StartSnapshot), muffled);

    // Snapshots are matched to the constant by their name, so renaming the object is enough to
    // lose the match and fall back to index 0.
    muffled->SetName("Loud");
    ConsoleCapture log;
    EXPECT_EQ(mixer.GetStartSnapshotIndex(), 0);
    EXPECT_TRUE(log.Contains("Snapshot name does not exist: Loud")) << log.Text();
    mixer.m_Snapshots.clear();
    mixer.m_StartSnapshot = PPtr<AudioMixerSnapshot>();
    mixer.CheckConsistency();
    EXPECT_EQ(mixer.GetStartSnapshotIndex(), 0) << "no snapshot at all: the constant's first";

    AudioMixerGroup& group = Group(mixer, 2);
    group.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(group.m_GroupID, MixerAssetGUID(2)) << "a loaded group keeps its GUID";
    EXPECT_NE(mixer.GetGroupChannelGroup(group.m_GroupID), nullptr);
    // Waking as an instantiated copy assigns a fresh GUID, so the copy no longer maps to the
    // channel group of the group it came from. Waking from disk above has to leave the GUID alone,
    // since it is the link to the constant.
    group.AwakeFromLoad(kInstantiateAwakeFromLoad);
    EXPECT_NE(group.m_GroupID, MixerAssetGUID(2));
    EXPECT_NE(group.m_GroupID, AudioMixerGUID{});
    EXPECT_EQ(mixer.GetGroupChannelGroup(group.m_GroupID), nullptr);
    // 91 is the GUID the constant gives "Muffled", so the snapshot starts out naming a real entry
    // before it is woken as a copy.
    muffled->m_SnapshotID = MixerAssetGUID(91);
    muffled->AwakeFromLoad(kInstantiateAwakeFromLoad);
    EXPECT_NE(muffled->m_SnapshotID, MixerAssetGUID(91));
}

TEST_F(AudioMixerTest, ADamagedConstantAnswersMixerIsNotInitialized)
{
    AudioMixer& mixer = Mixer("Damaged", 1);
    AudioMixerConstant damaged = TwoGroupMixerConstant(1);
    // With two groups the valid parents are -1, 0 and 1, so 5 points outside the list and the
    // graph cannot be built.
    damaged.groups[1].parentConstantIndex = 5;
    mixer.SetConstant(damaged);
    ConsoleCapture log;
    EXPECT_FALSE(mixer.SetFloat("SoundVolume", 0.0f));
    EXPECT_FALSE(mixer.ClearFloat("SoundVolume"));
    EXPECT_FALSE(mixer.TransitionToSnapshot("Muffled", 0.0f));
    EXPECT_EQ(mixer.GetGroupChannelGroup(MixerAssetGUID(2)), nullptr);
    mixer.Update(0.1f);
    // One message for each of the five calls above: SetFloat, ClearFloat, TransitionToSnapshot,
    // GetGroupChannelGroup and Update. A failed build is reported again on every call, and each
    // call returns its failure value.
    EXPECT_EQ(log.Count("Mixer is not initialized"), 5) << log.Text();
    EXPECT_EQ(mixer.GetRuntime(), nullptr);
}

TEST_F(AudioMixerTest, OutputsIntoAnotherMixerAndCyclesOrMissingGroupsGoToTheDevice)
{
    AudioMixer& a = Mixer("A", 10);
    AudioMixer& b = Mixer("B", 20);
    // Mixer B has base 20, so 21 is its second group and A's Master is expected under groups[1] of
    // B.
    a.m_OutputGroup = &Group(b, 21);
    ASSERT_TRUE(a.EnsureRuntime());
    ASSERT_NE(b.GetRuntime(), nullptr) << "the receiving mixer is built by the routing";
    EXPECT_EQ(MasterParent(a), b.GetRuntime()->groups[1]);
    EXPECT_EQ(MasterParent(b), m_Audio->GetChannelGroup_FX_UseVolume());

    // A -> B -> A: both stop at the mixer already visited and go to the device.
    b.m_OutputGroup = &Group(a, 11);
    ConsoleCapture log;
    // Both runtimes already exist, so the changed output is applied by asking each mixer to work
    // out its routing again.
    a.UpdateOutputRouting();
    b.UpdateOutputRouting();
    EXPECT_TRUE(log.Contains("Invalid AudioMixerGroup output for mixer: A, routing directly to device output."))
        << log.Text();
    EXPECT_TRUE(log.Contains("Invalid AudioMixerGroup output for mixer: B, routing directly to device output."));
    EXPECT_EQ(MasterParent(a), m_Audio->GetChannelGroup_FX_UseVolume());
    EXPECT_EQ(MasterParent(b), m_Audio->GetChannelGroup_FX_UseVolume());
    // Silent, both are suspended; waking along the loop wakes each once and ends.
    EXPECT_TRUE(a.IsSuspended());
    EXPECT_TRUE(b.IsSuspended());
    // Called on A alone; B wakes because it is A's output. The loop is still present in the two
    // output references even though both mixers play to the device.
    a.WakeOutputChain();
    EXPECT_FALSE(a.IsSuspended());
    EXPECT_FALSE(b.IsSuspended());

    // A group that is gone, and one whose GUID the target mixer does not have.
    b.m_OutputGroup = PPtr<AudioMixerGroup>();
    // B holds only 20 and 21. The group object and its mixer are valid here, so the lookup of GUID
    // 99 is what fails.
    AudioMixerGroup& stale = Group(b, 99);
    a.m_OutputGroup = &stale;
    log.Clear();
    a.UpdateOutputRouting();
    EXPECT_EQ(log.Count("Invalid AudioMixerGroup output for mixer: A"), 1) << log.Text();
    AudioMixerGroup& gone = Group(b, 21);
    a.m_OutputGroup = &gone;
    // Group appended this object last, so pop_back takes exactly this one off the list before it
    // is deleted by hand. Creating another object in between would remove the wrong entry.
    m_Objects.pop_back();
    DeleteObject(&gone);
    // Clearing before each rerouting makes the count of 1 cover that single call.
    log.Clear();
    a.UpdateOutputRouting();
    EXPECT_EQ(log.Count("Invalid AudioMixerGroup output for mixer: A"), 1) << log.Text();
    EXPECT_EQ(MasterParent(a), m_Audio->GetChannelGroup_FX_UseVolume());
}

TEST_F(AudioMixerTest, DestroyingTheReceivingMixerReleasesTheSendersAndTheyGoToTheDevice)
{
    AudioMixer& a = Mixer("A", 10);
    // Made without the Mixer helper so that it is not in m_Objects: this test deletes it itself,
    // halfway through.
    auto* b = Make<AudioMixer>();
    b->SetName("B");
    b->SetConstant(TwoGroupMixerConstant(20));
    b->AwakeFromLoad(kDefaultAwakeFromLoad);
    a.m_OutputGroup = &Group(*b, 21);
    ASSERT_TRUE(a.EnsureRuntime());
    ASSERT_EQ(MasterParent(a), b->GetRuntime()->groups[1]);
    // Rebuilding the receiver alone takes the sender down with it; the sender comes back into the new groups.
    b->ReleaseRuntime();
    EXPECT_EQ(a.GetRuntime(), nullptr);
    // Only A is asked for, but B's runtime was released too, so the routing has to build B again
    // before A can be placed under its group.
    ASSERT_TRUE(a.EnsureRuntime());
    EXPECT_EQ(MasterParent(a), b->GetRuntime()->groups[1]);
    // A -> B -> A released from either end ends.
    b->m_OutputGroup = &Group(a, 11);
    // B now outputs into A, so releasing A releases B as a sender, and B in turn has A as its
    // sender. The release has to end although each mixer leads back to the other.
    a.ReleaseRuntime();
    EXPECT_EQ(b->GetRuntime(), nullptr);
    // Opens the loop again, leaving plain A -> B for the deletion below.
    b->m_OutputGroup = PPtr<AudioMixerGroup>();

    ASSERT_TRUE(a.EnsureRuntime());
    DeleteObject(b);
    EXPECT_EQ(a.GetRuntime(), nullptr) << "released with its destination";
    ConsoleCapture log;
    ASSERT_TRUE(a.EnsureRuntime());
    EXPECT_TRUE(log.Contains("Invalid AudioMixerGroup output for mixer: A, routing directly to device output."))
        << log.Text();
    EXPECT_EQ(MasterParent(a), m_Audio->GetChannelGroup_FX_UseVolume());
}

TEST_F(AudioMixerTest, ASourcePlaysIntoItsMixerGroupAndFollowsTheGroupsVolume)
{
    // 4800 mono samples at 48000 Hz last 0.1 s, the length given to the clip. Each sample is 0.25
    // * 32768 = 8192, a constant quarter of full scale, so the peak does not depend on where in
    // the clip it is measured.
    const std::vector<int16_t> samples(4800, int16_t(0.25f * 32768.0f));
    const std::vector<uint8_t> wav = AudioKitTest::MakeWAVFile(samples, 1, 48000);
    const std::string path = AudioTest::WriteTemporaryFile(wav, "mixersource");
    ASSERT_FALSE(path.empty());
    AudioClip* clip = AudioTest::MakeFileClip(path, wav.size(), 0.1f);
    m_Objects.push_back(clip);
    Vexil::GameObject& speaker = MakeGameObject("Speaker");
    AudioSource* source = &AudioTest::AddSource(speaker, clip, true);

    AudioMixer& mixer = Mixer("Game", 1);
    AudioMixerGroup& sfx = Group(mixer, 2);
    source->SetOutputAudioMixerGroup(&sfx);
    ASSERT_TRUE(mixer.EnsureRuntime());
    EXPECT_TRUE(mixer.IsSuspended()) << "silent since its build";
    source->Play();
    EXPECT_FALSE(mixer.IsSuspended()) << "woken before the sound starts, not a frame later";
    m_Audio->Update();
    ASSERT_NE(mixer.GetRuntime(), nullptr) << "built when the source routed into it";
    ChannelGroup* parent = nullptr;
    // The source's wet group is what gets attached to the mixer, so its parent tells where the
    // source plays.
    source->GetWetGroup()->getParentGroup(&parent);
    EXPECT_EQ(parent, mixer.GetRuntime()->groups[1]);
    // Renders three blocks of 2048 stereo frames into the same buffer and returns the peak of the
    // last. The first two are overwritten, which gives a gain change time to take effect before it
    // is measured.
    auto level = [&] {
        std::vector<float> out(2048 * 2);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m_Audio->GetAudioKitSystem()->mixOffline(out.data(), 2048), AUDIOKIT_OK);
        float peak = 0.0f;
        for (float v : out)
            peak = std::max(peak, std::fabs(v));
        return peak;
    };
    const float full = level();
    EXPECT_GT(full, 0.1f);
    EXPECT_TRUE(mixer.SetFloat("SoundVolume", -80.0f));
    // SetFloat is followed by a manager update before rendering, so that the new value reaches the
    // fader.
    m_Audio->Update();
    EXPECT_LT(level(), 1e-4f) << "the group's fader silences the source";
    EXPECT_TRUE(mixer.ClearFloat("SoundVolume"));
    m_Audio->Update();
    // Compared with the level measured at the start, not with 0.25, so the check holds whatever
    // gain the rest of the path applies.
    EXPECT_NEAR(level(), full, 0.01f);

    // Rebuilding the mixer moves the playing source under the new groups.
    mixer.ReleaseRuntime();
    ASSERT_TRUE(mixer.EnsureRuntime());
    // The parent is read again and compared with the new runtime's group, because the earlier
    // pointer belonged to the released graph.
    source->GetWetGroup()->getParentGroup(&parent);
    EXPECT_EQ(parent, mixer.GetRuntime()->groups[1]);

    // A group its mixer lacks, or one without mixer, plays to the manager's group.
    AudioMixerGroup& stray = Group(mixer, 55);
    source->SetOutputAudioMixerGroup(&stray);
    source->GetWetGroup()->getParentGroup(&parent);
    EXPECT_EQ(parent, m_Audio->GetChannelGroup_FX_UseVolume());
    AudioMixerGroup& orphan = Group(mixer, 2);
    // GUID 2 does exist in the mixer, so the missing mixer reference alone sends the source to the
    // manager's group.
    orphan.m_AudioMixer = nullptr;
    source->SetOutputAudioMixerGroup(&orphan);
    source->GetWetGroup()->getParentGroup(&parent);
    EXPECT_EQ(parent, m_Audio->GetChannelGroup_FX_UseVolume());
    source->Stop(true);
    std::remove(path.c_str());
}

// Compares the constants field by field, including the arrays nested in effects and snapshots. A
// field added to the stored constant has to be added here too, or the read test will not notice
// when it is lost.
bool SameMixerConstant(const AudioMixerConstant& a, const AudioMixerConstant& b)
{
    auto sameGroups = [](const AudioMixerGroupConstant& x, const AudioMixerGroupConstant& y) {
        return x.parentConstantIndex == y.parentConstantIndex && x.volumeIndex == y.volumeIndex &&
               x.pitchIndex == y.pitchIndex && x.mute == y.mute && x.solo == y.solo &&
               x.bypassEffects == y.bypassEffects;
    };
    auto sameEffects = [](const AudioMixerEffectConstant& x, const AudioMixerEffectConstant& y) {
        return x.type == y.type && x.groupConstantIndex == y.groupConstantIndex &&
               x.sendTargetEffectIndex == y.sendTargetEffectIndex && x.wetMixLevelIndex == y.wetMixLevelIndex &&
               x.prevEffectIndex == y.prevEffectIndex && x.bypass == y.bypass &&
               x.parameterIndices == y.parameterIndices;
    };
    auto sameSnapshots = [](const AudioMixerSnapshotConstant& x, const AudioMixerSnapshotConstant& y) {
        return x.nameHash == y.nameHash && x.values == y.values && x.transitionTypes == y.transitionTypes &&
               x.transitionIndices == y.transitionIndices && x.defaultTransitionType == y.defaultTransitionType;
    };
    // std::equal is given both ends of both ranges, so lists of different length compare unequal
    // and neither is read past its end.
    return std::equal(a.groups.begin(), a.groups.end(), b.groups.begin(), b.groups.end(), sameGroups) &&
           a.groupGUIDs == b.groupGUIDs &&
           std::equal(a.effects.begin(), a.effects.end(), b.effects.begin(), b.effects.end(), sameEffects) &&
           a.effectGUIDs == b.effectGUIDs && a.numSideChainBuffers == b.numSideChainBuffers &&
           std::equal(a.snapshots.begin(), a.snapshots.end(), b.snapshots.begin(), b.snapshots.end(), sameSnapshots) &&
           a.snapshotGUIDs == b.snapshotGUIDs && a.groupNameBuffer == b.groupNameBuffer &&
           a.snapshotNameBuffer == b.snapshotNameBuffer && a.pluginEffectNameBuffer == b.pluginEffectNameBuffer &&
           a.exposedParameterNames == b.exposedParameterNames && a.exposedParameterIndices == b.exposedParameterIndices;
}

TEST_F(AudioMixerTest, TheStoredConstantReadsBackInEveryReadKind)
{
    // The character buffers end on 4-byte boundaries: five name bytes are followed by three zero bytes.
    AudioMixerConstant names;
    const char master[] = "Maste";
    // Leaves out the terminating zero, so the zeros after the name in the output can only be
    // padding.
    names.groupNameBuffer.assign(master, master + 5);
    const std::vector<UInt8> small = SerializationTest::WriteToBytes(names, "AudioMixerConstant");
    ASSERT_EQ(small.size(), 56u);
    const UInt8 expected[] = {5, 0, 0, 0, 'M', 'a', 's', 't', 'e', 0, 0, 0};
    // Seven 4-byte fields, empty array counts and the side chain number, fill the first 28 bytes.
    // The name takes 4 for its count, 5 characters and 3 of padding, 12 in all; four more empty
    // arrays add 16, giving 28 + 12 + 16 = 56.
    EXPECT_TRUE(std::equal(expected, expected + 12, small.begin() + 28));

    AudioMixerConstant c = TwoGroupMixerConstant(1);
    c.groups[1].mute = true;
    // TwoGroupMixerConstant has no effects, so one is added with its flag set and two different
    // parameter indices; a dropped flag or a changed order would show in the comparison.
    AudioMixerEffectConstant lowpass;
    lowpass.type = AUDIOKIT_DSP_TYPE_LOWPASS;
    lowpass.groupConstantIndex = 1;
    lowpass.bypass = true;
    lowpass.parameterIndices = {2, 1};
    c.effects = {lowpass};
    c.effectGUIDs = {MixerAssetGUID(40)};
    c.snapshots[1].transitionTypes = {4};
    c.snapshots[1].transitionIndices = {1};
    const char groupNames[] = "Master\0Sfx";
    // sizeof counts the zero between the names and the one at the end: 6 + 1 + 3 + 1 = 11 bytes.
    // That is again not a multiple of 4, so the fields after it are read correctly only if the
    // padding is skipped.
    c.groupNameBuffer.assign(groupNames, groupNames + sizeof groupNames);
    AudioMixer& original = Mixer("Stored", 1);
    original.SetConstant(c);
    original.m_SuspendThreshold = -60.0f;
    const std::vector<UInt8> bytes = SerializationTest::WriteToBytes(original, "AudioMixer");
    TypeTree tree;
    SerializationTest::GenerateTypeTree(original, "AudioMixer", tree);
    c.snapshots[0].defaultTransitionType = 3;  // not stored: every read gives 0
    for (SerializationTest::ReadKind kind : SerializationTest::kReadKinds) {
        SCOPED_TRACE(SerializationTest::ReadKindName(kind));
        std::vector<UInt8> input = bytes;
        // For these kinds the bytes are turned to the other byte order, using the type tree to
        // find each field's width. The work is done on a copy, so every kind starts from the same
        // written bytes.
        if (SerializationTest::IsSwappedKind(kind))
            SerializationTest::SwapBytesByTypeTree(tree, input);
        auto* copy = Make<AudioMixer>();
        m_Objects.push_back(copy);
        const std::string log = SerializationTest::ReadWithKind(kind, *copy, "AudioMixer", input, tree);
        EXPECT_EQ(log, "");
        ASSERT_NE(copy->GetConstant(), nullptr);
        c.snapshots[0].defaultTransitionType = 0;
        EXPECT_TRUE(SameMixerConstant(*copy->GetConstant(), c));
        EXPECT_EQ(copy->m_SuspendThreshold, -60.0f);
        copy->SetName("Copy");
        copy->AwakeFromLoad(kDefaultAwakeFromLoad);
        // Goes beyond equal fields: SetFloat succeeds only if the graph can be built from what was
        // read and the exposed name is found.
        EXPECT_TRUE(copy->SetFloat("SoundVolume", -10.0f)) << "the read constant builds a runtime";
    }

    // A mixer without a constant writes an empty one, with the error.
    auto* empty = Make<AudioMixer>();
    empty->SetName("Empty");
    m_Objects.push_back(empty);
    ConsoleCapture console;
    const std::vector<UInt8> emptyBytes = SerializationTest::WriteToBytes(*empty, "AudioMixer");
    EXPECT_TRUE(console.Contains("Unable to generate valid runtime data for serialization of AudioMixer: Empty."))
        << console.Text();
    auto* back = Make<AudioMixer>();
    m_Objects.push_back(back);
    // The error does not cut the stream short: reading it back yields a constant that is present
    // but has no groups, not a null one.
    SerializationTest::ReadFromBytes<BinaryReadTransfer>(*back, "AudioMixer", emptyBytes);
    ASSERT_NE(back->GetConstant(), nullptr);
    EXPECT_TRUE(back->GetConstant()->groups.empty());
}

}  // namespace
