/*
 * Checks playback, voices, groups, 3D placement, device changes, sound creation and the decoders
 * by comparing results with values worked out by hand. Most tests use a fixture with the offline
 * output: they build sounds in memory, start channels, pull an exact number of frames and look at
 * single samples, where a 16-bit value divided by 32768 is the expected level. Mixing and
 * callbacks are separate steps, so tests call update() when they expect a finished voice or a
 * device change to be reported. The last two tests work without the fixture, one on the decoders
 * directly and one on an output that mixes on its own thread.
 */
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/Internal/AudioKitInternal.h"
#include "Platform/AudioKit/TestSupport/ToneFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

using namespace AudioKit;
using AudioKitTest::MakeOggFile;
using AudioKitTest::MakeWAVFile;

namespace {

// Output and most sources share this rate, so at normal pitch output frame i is source frame i,
// with no interpolation to allow for.
constexpr int kRate = 48000;

// A sawtooth from 0 to 19900 in steps of 100 that repeats every 200 frames. Neighbouring frames
// differ, so a slip of one frame shows up, but a slip of exactly 200 would not.
std::vector<int16_t> Ramp(int frames)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[size_t(i)] = int16_t((i % 200) * 100);
    return samples;
}

// An initialised system on the offline output.
struct OfflineKit : ::testing::Test {
    System* system = nullptr;
    void SetUp() override
    {
        ASSERT_EQ(System_Create(&system), AUDIOKIT_OK);
        // Output and format are chosen before init, as in the other set-ups here.
        ASSERT_EQ(system->setOutput(AUDIOKIT_OUTPUTTYPE_OFFLINE), AUDIOKIT_OK);
        ASSERT_EQ(system->setSoftwareFormat(kRate, AUDIOKIT_SOUND_FORMAT_PCM16, 0, 8, 1), AUDIOKIT_OK);
        // Eight channels in all; the test that runs out of channels counts on this number.
        ASSERT_EQ(system->init(8, 0, nullptr), AUDIOKIT_OK);
    }
    void TearDown() override { system->release(); }

    // Callers often pass a temporary file image that is gone after the statement, so the sound
    // must not depend on the bytes later. The mode is added to the flag that says the name
    // argument is really a memory block.
    Sound* SoundFrom(const std::vector<uint8_t>& bytes, MODE mode = AUDIOKIT_LOOP_OFF)
    {
        AUDIOKIT_CREATESOUNDEXINFO info{};
        info.cbsize = sizeof info;
        info.length = unsigned(bytes.size());
        Sound* sound = nullptr;
        EXPECT_EQ(
            system->createSound(reinterpret_cast<const char*>(bytes.data()), AUDIOKIT_OPENMEMORY | mode, &info, &sound),
            AUDIOKIT_OK);
        return sound;
    }
    // Each call continues where the last one ended, so a test can follow a voice over several
    // pulls. Samples are interleaved stereo, left at 2 * i and right at 2 * i + 1.
    std::vector<float> Mix(unsigned frames)
    {
        std::vector<float> out(size_t(frames) * 2);
        EXPECT_EQ(system->mixOffline(out.data(), frames), AUDIOKIT_OK);
        return out;
    }
};

TEST_F(OfflineKit, AClipPlaysSampleExactWithVolumePanPitchAndDelay)
{
    const std::vector<int16_t> ramp = Ramp(4000);
    Sound* sound = SoundFrom(MakeWAVFile(ramp, 1, kRate));
    ASSERT_NE(sound, nullptr);
    struct Case {
        const char* name;
        float volume, pan, pitch;
        // Counted from the clock at the time the row starts; 0 leaves the delay unset.
        unsigned startTick;
    };
    const Case cases[] = {
        {"plain", 1.0f, 0.0f, 1.0f, 0},
        {"half volume, full left", 0.5f, -1.0f, 1.0f, 0},
        {"full right", 1.0f, 1.0f, 1.0f, 0},
        {"pitch two", 1.0f, 0.0f, 2.0f, 0},
        {"delayed to tick 700 of the next pull", 1.0f, 0.0f, 1.0f, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Channel* channel = nullptr;
        // Started paused so that volume, pan, frequency and delay are all in place before the
        // first frame is mixed.
        ASSERT_EQ(system->playSound(AUDIOKIT_CHANNEL_FREE, sound, true, &channel), AUDIOKIT_OK);
        unsigned hi = 0, lo = 0;
        system->getDSPClock(&hi, &lo);
        // The clock comes as two 32-bit halves and has to be joined before adding, so that a carry
        // from the low half reaches the high one.
        const uint64_t now = (uint64_t(hi) << 32) | lo;
        channel->setVolume(c.volume);
        channel->setPan(c.pan);
        // The frequency is absolute, in source frames per second: pitch two asks for 96000.
        channel->setFrequency(float(kRate) * c.pitch);
        if (c.startTick != 0)
            channel->setDelay(AUDIOKIT_DELAYTYPE_DSPCLOCK_START, unsigned((now + c.startTick) >> 32),
                              unsigned((now + c.startTick) & 0xFFFFFFFFu));
        channel->setPaused(false);
        const std::vector<float> out = Mix(1500);
        for (unsigned i = 0; i < 1500; ++i) {
            float expected = 0.0f;
            if (i >= c.startTick) {
                // At pitch two, output frame 1499 reads source frame 2998, still inside the 4000
                // frames of the ramp. With the delay, frame 700 is the first to read source frame
                // 0.
                const size_t source = size_t(double(i - c.startTick) * c.pitch);
                expected = float(ramp[source]) / 32768.0f * c.volume;
            }
            // Panning only turns down the far side: a pan of -1 gives left min(1, 2) = 1 and right
            // min(1, 0) = 0, and the centre leaves both sides at full level.
            const float left = expected * std::min(1.0f, 1.0f - c.pan), right = expected * std::min(1.0f, 1.0f + c.pan);
            ASSERT_FLOAT_EQ(out[i * 2], left) << "frame " << i;
            ASSERT_FLOAT_EQ(out[i * 2 + 1], right) << "frame " << i;
        }
        // The clip is longer than the pull, so the voice would otherwise still sound in the next
        // row.
        channel->stop();
    }
}

TEST_F(OfflineKit, EndCallbacksRunOnceFromUpdateOrInsideStopAndTheChannelIsGoneAfter)
{
    // The callbacks are plain function pointers and cannot capture, so what they record goes into
    // statics.
    static int ends = 0;
    static Channel* ended = nullptr;
    // Statics keep their value when the test is repeated in one process, so the count is reset
    // here.
    ends = 0;
    Sound* sound = SoundFrom(MakeWAVFile(Ramp(100), 1, kRate));
    Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(AUDIOKIT_CHANNEL_FREE, sound, false, &channel), AUDIOKIT_OK);
    channel->setCallback([](Channel* c, CHANNEL_CALLBACKTYPE type, void*, void*) -> RESULT {
        EXPECT_EQ(type, AUDIOKIT_CHANNEL_CALLBACKTYPE_END);
        ++ends;
        ended = c;
        return AUDIOKIT_OK;
    });
    // 256 frames run well past the end of the 100-frame clip, so the voice has finished by now,
    // but only inside the mixer.
    Mix(256);
    EXPECT_EQ(ends, 0) << "callbacks wait for the main thread's update";
    system->update();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ended, channel);
    // Preset to true, so the check below proves that the failing call still writes false.
    bool playing = true;
    EXPECT_EQ(channel->isPlaying(&playing), AUDIOKIT_ERR_INVALID_HANDLE);
    EXPECT_FALSE(playing);
    // A second update must not report the same end again.
    system->update();
    EXPECT_EQ(ends, 1);

    ASSERT_EQ(system->playSound(AUDIOKIT_CHANNEL_FREE, sound, false, &channel), AUDIOKIT_OK);
    // This new voice is stopped before any frame is mixed, so the callback can only come from stop
    // itself.
    channel->setCallback([](Channel*, CHANNEL_CALLBACKTYPE, void*, void*) -> RESULT {
        ++ends;
        return AUDIOKIT_OK;
    });
    EXPECT_EQ(channel->stop(), AUDIOKIT_OK);
    EXPECT_EQ(ends, 2) << "stop runs the callback before it returns";
    EXPECT_EQ(channel->setVolume(1.0f), AUDIOKIT_ERR_INVALID_HANDLE);
    // An end already reported by stop must not be queued for update as well.
    system->update();
    EXPECT_EQ(ends, 2);
}

TEST_F(OfflineKit, ANegativeFrequencyPlaysBackwardsAndWrapsOnlyWhenLooping)
{
    // 300 frames are one and a half periods, so the last frame holds 9900 and differs from the 0
    // in frame 0. A wrap can be told from silence.
    const std::vector<int16_t> ramp = Ramp(300);
    for (const bool loops : {true, false}) {
        SCOPED_TRACE(loops ? "looping" : "once");
        Sound* sound = SoundFrom(MakeWAVFile(ramp, 1, kRate), loops ? AUDIOKIT_LOOP_NORMAL : AUDIOKIT_LOOP_OFF);
        Channel* channel = nullptr;
        ASSERT_EQ(system->playSound(AUDIOKIT_CHANNEL_FREE, sound, true, &channel), AUDIOKIT_OK);
        // Set while paused, so frame 10 is the first one heard.
        channel->setPosition(10, AUDIOKIT_TIMEUNIT_PCM);
        // The sign gives the direction and the size gives the speed: one source frame back per
        // output frame.
        channel->setFrequency(-float(kRate));
        channel->setPaused(false);
        const std::vector<float> out = Mix(40);
        for (int i = 0; i <= 10; ++i)
            ASSERT_FLOAT_EQ(out[size_t(i) * 2], float(ramp[size_t(10 - i)]) / 32768.0f) << "frame " << i;
        // Past the first frame: a loop goes on from the last one, a single play has ended.
        if (loops)
            EXPECT_FLOAT_EQ(out[11 * 2], float(ramp[299]) / 32768.0f);
        else
            EXPECT_EQ(out[11 * 2], 0.0f);
        // The single play leaves the channel list here; without update its end would not have been
        // taken in yet.
        system->update();
        bool playing = false;
        // The result code is ignored on purpose, because the handle of the ended voice may no
        // longer be valid; only the value written counts.
        channel->isPlaying(&playing);
        EXPECT_EQ(playing, loops);
        channel->stop();
        sound->release();
    }
}

TEST_F(OfflineKit, LoopsPausesAndRunsOutOfChannels)
{
    Sound* sound = SoundFrom(MakeWAVFile(Ramp(300), 1, kRate), AUDIOKIT_LOOP_NORMAL);
    Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(AUDIOKIT_CHANNEL_FREE, sound, false, &channel), AUDIOKIT_OK);
    std::vector<float> out = Mix(1000);
    // Frame 650 is source frame 650 - 2 * 300 = 50 in the third pass.
    EXPECT_FLOAT_EQ(out[2 * 650], out[2 * 50]) << "the loop wraps";
    channel->setPaused(true);
    unsigned before = 0;
    channel->getPosition(&before, AUDIOKIT_TIMEUNIT_PCM);
    out = Mix(500);
    for (float v : out)
        ASSERT_EQ(v, 0.0f);
    unsigned after = 0;
    channel->getPosition(&after, AUDIOKIT_TIMEUNIT_PCM);
    // The position is read before and after a pull of 500 frames, which would have moved a running
    // voice.
    EXPECT_EQ(after, before) << "a paused voice does not advance";
    // The voice stands at source frame 1000 - 3 * 300 = 100, so with looping off it has 200 frames
    // left and ends within the next pull.
    channel->setMode(AUDIOKIT_LOOP_OFF);
    channel->setPaused(false);
    Mix(1000);
    system->update();
    bool playing = true;
    channel->isPlaying(&playing);
    EXPECT_FALSE(playing);

    std::vector<Channel*> all;
    // As many voices as init allowed. They are paused, which shows that a silent voice still
    // occupies its channel.
    for (int i = 0; i < 8; ++i) {
        Channel* c = nullptr;
        ASSERT_EQ(system->playSound(AUDIOKIT_CHANNEL_FREE, sound, true, &c), AUDIOKIT_OK);
        all.push_back(c);
    }
    Channel* extra = nullptr;
    EXPECT_EQ(system->playSound(AUDIOKIT_CHANNEL_FREE, sound, true, &extra), AUDIOKIT_ERR_CHANNEL_ALLOC);
    // One stopped voice is enough to free a channel, with no update in between.
    all.front()->stop();
    EXPECT_EQ(system->playSound(AUDIOKIT_CHANNEL_FREE, sound, true, &extra), AUDIOKIT_OK);
}

TEST_F(OfflineKit, GroupsCascadeVolumeAndUnitsSeeTheirInputInTheirOutput)
{
    ChannelGroup* master = nullptr;
    ASSERT_EQ(system->getMasterChannelGroup(&master), AUDIOKIT_OK);
    ChannelGroup *outer = nullptr, *inner = nullptr;
    system->createChannelGroup("outer", &outer);
    system->createChannelGroup("inner", &inner);
    ASSERT_EQ(master->addGroup(outer), AUDIOKIT_OK);
    ASSERT_EQ(outer->addGroup(inner), AUDIOKIT_OK);
    // outer already contains inner, so this would close a ring and the mixer's walk through the
    // tree would not end.
    EXPECT_EQ(inner->addGroup(outer), AUDIOKIT_ERR_INVALID_PARAM) << "no cycles";
    ChannelGroup* parent = nullptr;
    inner->getParentGroup(&parent);
    EXPECT_EQ(parent, outer);
    // The levels multiply down the tree, so a voice on inner is heard at 0.5 * 0.5 = 0.25.
    outer->setVolume(0.5f);
    inner->setVolume(0.5f);

    // A unit that leaves its output as it arrived passes the mix; one that doubles it shows it ran.
    AUDIOKIT_DSP_DESCRIPTION pass{};
    std::strcpy(pass.name, "Pass");
    // The output buffer must arrive already filled with the input. This callback writes nothing,
    // so a unit that does nothing still passes the sound on.
    pass.read = [](AUDIOKIT_DSP_STATE*, float* in, float* out, unsigned length, int, int channels) -> RESULT {
        for (unsigned i = 0; i < length * unsigned(channels); ++i)
            EXPECT_EQ(out[i], in[i]);
        return AUDIOKIT_OK;
    };
    // Copies the whole description and replaces only the read callback.
    AUDIOKIT_DSP_DESCRIPTION twice = pass;
    twice.read = [](AUDIOKIT_DSP_STATE*, float*, float* out, unsigned length, int, int channels) -> RESULT {
        for (unsigned i = 0; i < length * unsigned(channels); ++i)
            out[i] *= 2.0f;
        return AUDIOKIT_OK;
    };
    DSP *a = nullptr, *b = nullptr;
    system->createDSP(&pass, &a);
    system->createDSP(&twice, &b);
    ASSERT_EQ(inner->addDSP(a, nullptr), AUDIOKIT_OK);
    ASSERT_EQ(inner->addDSP(b, nullptr), AUDIOKIT_OK);

    const std::vector<int16_t> ramp = Ramp(1000);
    Sound* sound = SoundFrom(MakeWAVFile(ramp, 1, kRate));
    Channel* channel = nullptr;
    system->playSound(AUDIOKIT_CHANNEL_FREE, sound, false, &channel);
    // The voice is moved to inner before anything has been mixed, so all of it passes through both
    // units.
    channel->setChannelGroup(inner);
    std::vector<float> out = Mix(512);
    // Source value 10000, doubled by the unit, then a quarter from the two groups: about 0.153.
    EXPECT_FLOAT_EQ(out[2 * 300], float(ramp[300]) / 32768.0f * 2.0f * 0.25f);
    b->setBypass(true);
    out = Mix(256);
    // The first pull used 512 frames, so frame 10 of this one is source frame 522. The doubling is
    // gone, but the group volumes remain.
    EXPECT_FLOAT_EQ(out[2 * 10], float(ramp[522]) / 32768.0f * 0.25f);
    outer->setPaused(true);
    out = Mix(128);
    // Index 20 is the left sample of frame 10, where the ramp would not be zero if the voice were
    // playing.
    EXPECT_EQ(out[20], 0.0f);
    outer->setPaused(false);
    char name[32];
    inner->getName(name, sizeof name);
    EXPECT_STREQ(name, "inner");

    // The tree as it stands: the voice is inner's own, not outer's; a voice that ends or moves leaves the count.
    int count = -1;
    ChannelGroup* found = nullptr;
    Channel* listed = nullptr;
    EXPECT_EQ(outer->getNumGroups(&count), AUDIOKIT_OK);
    // Only direct children are counted.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(outer->getGroup(0, &found), AUDIOKIT_OK);
    EXPECT_EQ(found, inner);
    EXPECT_EQ(outer->getGroup(1, &found), AUDIOKIT_ERR_INVALID_PARAM);
    // A failed lookup clears the pointer, which still held inner from the call before.
    EXPECT_EQ(found, nullptr);
    outer->getNumChannels(&count);
    // Voices in groups further down are not included, although they are mixed into this group.
    EXPECT_EQ(count, 0);
    inner->getNumChannels(&count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(inner->getChannel(0, &listed), AUDIOKIT_OK);
    EXPECT_EQ(listed, channel);
    EXPECT_EQ(inner->getChannel(1, &listed), AUDIOKIT_ERR_INVALID_PARAM);

    // An inactive head keeps the group and the groups below it out of the mix; the voice keeps its place.
    DSP* head = nullptr;
    // The head is the group's own unit; switching it off silences the group without pausing it.
    ASSERT_EQ(outer->getDSPHead(&head), AUDIOKIT_OK);
    System* owner = nullptr;
    EXPECT_EQ(head->getSystemObject(&owner), AUDIOKIT_OK);
    EXPECT_EQ(owner, system);
    head->setActive(false);
    out = Mix(128);
    EXPECT_EQ(out[20], 0.0f);
    head->setActive(true);
    b->setBypass(false);
    out = Mix(16);
    // 512 + 256 = 768 frames were played before the pause. The two silent pulls of 128 frames did
    // not move the voice, so frame 10 is source frame 778.
    EXPECT_FLOAT_EQ(out[2 * 10], float(ramp[768 + 10]) / 32768.0f * 2.0f * 0.25f) << "paused and inactive, it held";

    // Moving a voice takes it out of the old group's count and adds it to the new one.
    channel->setChannelGroup(outer);
    inner->getNumChannels(&count);
    EXPECT_EQ(count, 0);
    outer->getNumChannels(&count);
    EXPECT_EQ(count, 1);
    channel->stop();
    outer->getNumChannels(&count);
    EXPECT_EQ(count, 0);
}

// Nested groups mix into per-depth buffers; a deeper group must not move the buffer its parent is summing into.
TEST_F(OfflineKit, NestedGroupsSumTheirVoicesAtEveryDepth)
{
    // Parents must come before their children in the list, because the index is looked up among
    // the groups already created.
    struct Node {
        const char* name;
        int parent;      // index into the case's nodes, -1 for the master group
        float volume;    // the group's own volume
        int16_t sample;  // a constant voice on the group, 0 for none
    };
    struct Case {
        const char* name;
        std::vector<Node> nodes;
        float mix;  // each voice's level times the volumes from its group up to the master, summed
    };
    // The sample values are powers of two, so the levels and their products are exact in float.
    // The first case adds 0.125 from A and 0.03125 from D; the second adds up to 0.09375.
    const Case cases[] = {
        {"master: A, B > C > D; voices on A and D",
         {{"A", -1, 0.5f, 8192}, {"B", -1, 0.5f, 0}, {"C", 1, 1.0f, 0}, {"D", 2, 0.5f, 4096}},
         0.25f * 0.5f + 0.125f * 0.5f * 1.0f * 0.5f},
        {"master: A, B > [C1, C2 > [D1, D2 > E > F]]; voices on A, C1, D1 and F",
         {{"A", -1, 1.0f, 1024},
          {"B", -1, 0.5f, 0},
          {"C1", 1, 0.5f, 2048},
          {"C2", 1, 1.0f, 0},
          {"D1", 3, 0.25f, 4096},
          {"D2", 3, 1.0f, 0},
          {"E", 5, 0.5f, 0},
          {"F", 6, 0.5f, 8192}},
         0.03125f + 0.0625f * 0.5f * 0.5f + 0.125f * 0.25f * 1.0f * 0.5f + 0.25f * 0.5f * 0.5f * 1.0f * 1.0f * 0.5f},
    };
    ChannelGroup* master = nullptr;
    ASSERT_EQ(system->getMasterChannelGroup(&master), AUDIOKIT_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ChannelGroup*> groups;
        std::vector<Channel*> channels;
        std::vector<Sound*> sounds;
        for (const Node& node : c.nodes) {
            ChannelGroup* group = nullptr;
            ASSERT_EQ(system->createChannelGroup(node.name, &group), AUDIOKIT_OK);
            // A negative parent means the group hangs directly under the master.
            ASSERT_EQ((node.parent < 0 ? master : groups[size_t(node.parent)])->addGroup(group), AUDIOKIT_OK);
            group->setVolume(node.volume);
            groups.push_back(group);
        }
        for (size_t i = 0; i < c.nodes.size(); ++i) {
            // A group without a voice of its own still has to carry the sum of its children, which
            // is the case this test is after.
            if (c.nodes[i].sample == 0)
                continue;
            Sound* sound = SoundFrom(MakeWAVFile(std::vector<int16_t>(4096, c.nodes[i].sample), 1, kRate));
            Channel* channel = nullptr;
            // All voices start paused and none is mixed before the whole tree is filled, so every
            // frame of the pull contains all of them.
            ASSERT_EQ(system->playSound(AUDIOKIT_CHANNEL_FREE, sound, true, &channel), AUDIOKIT_OK);
            channel->setChannelGroup(groups[i]);
            channel->setPaused(false);
            sounds.push_back(sound);
            channels.push_back(channel);
        }
        const std::vector<float> out = Mix(1024);
        // The voices are constant, so every sample of both sides must match. A parent's sum lost
        // in a moved buffer would show as a missing term.
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_FLOAT_EQ(out[i], c.mix) << "sample " << i;
        for (Channel* channel : channels)
            channel->stop();
        for (Sound* sound : sounds)
            sound->release();
        // Released in reverse, children before their parents, so the next case starts with an
        // empty tree.
        for (auto group = groups.rbegin(); group != groups.rend(); ++group)
            (*group)->release();
    }
}

// The device watcher's news reaches the system callback once, from the next update, on the updating thread; the
// callback's driver switch fails only when the device would not open, and a voice plays on through the switch.
TEST_F(OfflineKit, ADeviceListChangeRunsTheSystemCallbackOnceFromTheNextUpdate)
{
    struct Seen {
        int calls = 0;
        // Not a real callback type, so a callback that never ran cannot pass for the expected one.
        SYSTEM_CALLBACKTYPE type = SYSTEM_CALLBACKTYPE(-1);
        RESULT switched = AUDIOKIT_OK;
    };
    static Seen seen;
    // Cleared for repeated runs, like the other statics used by callbacks.
    seen = Seen();
    ASSERT_EQ(system->setCallback([](System* from, SYSTEM_CALLBACKTYPE type, void*, void*) -> RESULT {
        ++seen.calls;
        seen.type = type;
        // Switching the driver from inside the callback is part of the test: the system must
        // accept the call while it is still in update.
        seen.switched = from->setDriver(0);
        return seen.switched;
    }),
              AUDIOKIT_OK);
    // A constant 0.25 that is far longer than the three short pulls below, so any gap made by the
    // switch would show.
    Sound* sound = SoundFrom(MakeWAVFile(std::vector<int16_t>(4096, 8192), 1, kRate));
    Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(AUDIOKIT_CHANNEL_FREE, sound, false, &channel), AUDIOKIT_OK);
    system->update();
    EXPECT_EQ(seen.calls, 0) << "no change, no call";

    struct Case {
        const char* name;
        bool switchFails;
        RESULT switched;
    };
    const Case cases[] = {{"the new default opens", false, AUDIOKIT_OK},
                          {"the new default does not open", true, AUDIOKIT_ERR_OUTPUT_INIT},
                          {"a later change opens again", false, AUDIOKIT_OK}};
    // The expected running total; the rows share one callback and its counter is not reset between
    // them.
    int calls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only records the change. The second argument decides whether the setDriver call made by
        // the callback will fail.
        ASSERT_EQ(Debug_SimulateDeviceListChange(system, c.switchFails), AUDIOKIT_OK);
        EXPECT_EQ(seen.calls, calls) << "not before the update";
        system->update();
        EXPECT_EQ(seen.calls, ++calls);
        EXPECT_EQ(seen.type, AUDIOKIT_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED);
        EXPECT_EQ(seen.switched, c.switched);
        system->update();
        EXPECT_EQ(seen.calls, calls) << "one change, one call";
        // Also holds in the row where the switch fails: the voice survives a device that does not
        // open.
        EXPECT_FLOAT_EQ(Mix(16)[0], 0.25f) << "the voice plays on";
    }
    // Driver indices start at 0, so with one driver 1 is already out of range.
    EXPECT_EQ(system->setDriver(1), AUDIOKIT_ERR_INVALID_PARAM) << "one driver, the default";
    EXPECT_EQ(Debug_SimulateDeviceListChange(nullptr, false), AUDIOKIT_ERR_INVALID_PARAM);
    channel->stop();
}

TEST_F(OfflineKit, ThreeDVoicesAttenuateAndPanAroundTheListener)
{
    // A constant 0.5, so each result is this value times the distance gain and the share of the
    // side.
    std::vector<int16_t> flat(4800, 16384);
    Sound* sound = SoundFrom(MakeWAVFile(flat, 1, kRate), AUDIOKIT_3D);
    const AUDIOKIT_VECTOR origin{0, 0, 0}, forward{0, 0, 1}, up{0, 1, 0};
    // The listener looks along +z with +y up, which puts +x on the right.
    system->set3DListenerAttributes(0, &origin, nullptr, &forward, &up);
    struct Case {
        AUDIOKIT_VECTOR position;
        float left, right;
    };
    // Past the minimum distance of 1 the gain is 1 divided by the distance: at 4 it is 0.25, which
    // gives 0.5 * 0.25 = 0.125, all of it on the right.
    const Case cases[] = {
        {{0, 0, 2}, 0.25f, 0.25f},   // in front at twice the minimum distance: half the gain
        {{0, 0, 0.5f}, 0.5f, 0.5f},  // inside the minimum distance: whole
        {{4, 0, 0}, 0.0f, 0.125f},   // to the right
        {{-1, 0, 0}, 0.5f, 0.0f},    // to the left
    };
    for (const Case& c : cases) {
        Channel* channel = nullptr;
        system->playSound(AUDIOKIT_CHANNEL_FREE, sound, true, &channel);
        // Set before the voice is let go, like the position, so the first block already uses both.
        channel->set3DMinMaxDistance(1.0f, 500.0f);
        channel->set3DAttributes(&c.position, nullptr);
        channel->setPaused(false);
        const std::vector<float> out = Mix(64);
        // Indices 40 and 41 are the two sides of frame 20.
        EXPECT_NEAR(out[40], c.left, 1e-5f) << c.position.x << "," << c.position.z;
        EXPECT_NEAR(out[41], c.right, 1e-5f) << c.position.x << "," << c.position.z;
        channel->stop();
    }
    // A step instead of a curve: whole below 3, silent from there on. The built-in falloff would
    // leave something at distance 5, so an exact zero shows that the callback replaced it.
    system->set3DRolloffCallback([](Channel*, float distance) { return distance < 3.0f ? 1.0f : 0.0f; });
    Channel* channel = nullptr;
    system->playSound(AUDIOKIT_CHANNEL_FREE, sound, true, &channel);
    const AUDIOKIT_VECTOR far{0, 0, 5};
    channel->set3DAttributes(&far, nullptr);
    channel->setPaused(false);
    EXPECT_EQ(Mix(64)[40], 0.0f) << "the rolloff callback decides the gain";
}

TEST_F(OfflineKit, UserStreamsArePulledAsTheyPlayAndUserSamplesAtCreation)
{
    // The read callback cannot capture, so its counter and next sample value are statics.
    static int calls = 0;
    static int16_t next = 0;
    calls = 0;
    next = 0;
    AUDIOKIT_CREATESOUNDEXINFO info{};
    info.cbsize = 216;
    // The length is in bytes. The largest value keeps the stream from running out during the test.
    info.length = 0xFFFFFFFFu;
    info.numchannels = 1;
    info.defaultfrequency = kRate;
    info.format = AUDIOKIT_SOUND_FORMAT_PCM16;
    info.pcmreadcallback = [](Sound*, void* data, unsigned length) -> RESULT {
        // Each call continues the count, so sample i has the value i. A dropped, repeated or
        // reordered block would break the comparison further down.
        ++calls;
        auto* samples = static_cast<int16_t*>(data);
        // The callback gets a size in bytes and fills it with 16-bit mono samples, two bytes each.
        for (unsigned i = 0; i < length / 2; ++i)
            samples[i] = next++;
        return AUDIOKIT_OK;
    };
    Sound* stream = nullptr;
    ASSERT_EQ(system->createSound(nullptr, AUDIOKIT_OPENUSER | AUDIOKIT_CREATESTREAM, &info, &stream), AUDIOKIT_OK);
    // Creating the stream must not pull any data yet.
    EXPECT_EQ(calls, 0);
    Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(AUDIOKIT_CHANNEL_FREE, stream, false, &channel), AUDIOKIT_OK);
    Channel* second = nullptr;
    // The first channel already uses the stream, so a second play is refused.
    EXPECT_EQ(system->playSound(AUDIOKIT_CHANNEL_FREE, stream, false, &second), AUDIOKIT_ERR_NOTREADY)
        << "a stream has one read position";
    std::vector<float> out = Mix(3000);
    // A step of 97 samples the whole pull without checking each frame.
    for (unsigned i = 0; i < 3000; i += 97)
        ASSERT_FLOAT_EQ(out[i * 2], float(int16_t(i)) / 32768.0f) << i;
    EXPECT_GT(calls, 0);

    // 200 frames of two bytes. The same description is used again with only the length changed.
    info.length = 200 * 2;
    calls = 0;
    next = 100;
    Sound* sample = nullptr;
    ASSERT_EQ(system->createSound(nullptr, AUDIOKIT_OPENUSER | AUDIOKIT_CREATESAMPLE, &info, &sample), AUDIOKIT_OK);
    // Unlike the stream, a sample is filled at creation, here by a single call for the whole
    // length.
    EXPECT_EQ(calls, 1);
    unsigned length = 0;
    sample->getLength(&length, AUDIOKIT_TIMEUNIT_PCM);
    EXPECT_EQ(length, 200u);
    sample->getLength(&length, AUDIOKIT_TIMEUNIT_MS);
    // 200 frames at 48000 Hz last about 4.17 ms, reported as whole milliseconds.
    EXPECT_EQ(length, 4u);
}

TEST_F(OfflineKit, SoundsOpenFromFilesThroughTheFileCallbacksAndOggDecodes)
{
    // The file callbacks cannot capture, so the bytes they serve are kept in a static.
    static std::vector<uint8_t> file;
    file = MakeOggFile(440.0f, kRate / 2, kRate);
    ASSERT_GT(file.size(), 100u);
    // The four callbacks are open, close, read and seek, in that order. The handle is a
    // heap-allocated read position, created by open and deleted by close.
    system->setFileSystem(
        [](const char* name, int, unsigned* size, void** handle, void**) {
            // The casts give every return of a lambda the same type, which the deduced return type
            // requires.
            if (std::strcmp(name, "tone.ogg") != 0)
                return RESULT(AUDIOKIT_ERR_FILE_NOTFOUND);
            *size = unsigned(file.size());
            *handle = new size_t(0);
            return RESULT(AUDIOKIT_OK);
        },
        [](void* handle, void*) {
            delete static_cast<size_t*>(handle);
            return RESULT(AUDIOKIT_OK);
        },
        [](void* handle, void* buffer, unsigned size, unsigned* read, void*) {
            size_t& position = *static_cast<size_t*>(handle);
            // A read near the end gives only the bytes that are left.
            const size_t now = std::min<size_t>(size, file.size() - position);
            std::memcpy(buffer, file.data() + position, now);
            position += now;
            *read = unsigned(now);
            // A short read reports the end of the file but still delivers its data; the caller has
            // to use the count.
            return RESULT(now < size ? AUDIOKIT_ERR_FILE_EOF : AUDIOKIT_OK);
        },
        [](void* handle, unsigned position, void*) {
            *static_cast<size_t*>(handle) = position;
            return RESULT(AUDIOKIT_OK);
        },
        -1);
    Sound* sound = nullptr;
    // The error from the open callback must reach the caller unchanged.
    EXPECT_EQ(system->createSound("missing.ogg", AUDIOKIT_DEFAULT, nullptr, &sound), AUDIOKIT_ERR_FILE_NOTFOUND);
    ASSERT_EQ(system->createSound("tone.ogg", AUDIOKIT_DEFAULT, nullptr, &sound), AUDIOKIT_OK);
    SOUND_TYPE type{};
    int channels = 0;
    sound->getFormat(&type, nullptr, &channels, nullptr);
    EXPECT_EQ(type, AUDIOKIT_SOUND_TYPE_OGGVORBIS);
    EXPECT_EQ(channels, 1);
    unsigned length = 0;
    sound->getLength(&length, AUDIOKIT_TIMEUNIT_PCM);
    // Half a second at 48000 Hz is 24000 frames, exactly what was encoded, with no padding from
    // the codec.
    EXPECT_EQ(length, unsigned(kRate / 2));
    float frequency = 0;
    sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    EXPECT_EQ(frequency, float(kRate));

    // A sound bank is not a format of this kit; the caller retries with the type left open.
    AUDIOKIT_CREATESOUNDEXINFO info{};
    info.cbsize = 216;
    info.suggestedsoundtype = AUDIOKIT_SOUND_TYPE_FSB;
    // The same file opened above, so the refusal comes from the suggested type alone.
    EXPECT_EQ(system->createSound("tone.ogg", AUDIOKIT_DEFAULT, &info, &sound), AUDIOKIT_ERR_FORMAT);
}

TEST(AudioKitDecoders, DamagedFilesAreRefusedWithoutReadingPastTheirEnd)
{
    // 64 samples in two channels are 32 frames. The rate differs from that of the other tests, so
    // it must come from the header.
    const std::vector<uint8_t> good = MakeWAVFile(Ramp(64), 2, 22050);
    Internal::PCMData pcm;
    ASSERT_EQ(Internal::DecodeWAV(good.data(), good.size(), pcm), AUDIOKIT_OK);
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.frequency, 22050);
    EXPECT_EQ(pcm.Frames(), 32u);

    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        RESULT expected;
    };
    // The offsets follow the usual 44-byte header: format chunk size at 16, tag at 20, channel
    // count at 22, sample size at 34, data chunk name at 36 and its size at 40.
    const Case cases[] = {
        {"cut inside the header", [](std::vector<uint8_t>& b) { b.resize(30); }, AUDIOKIT_ERR_FORMAT},
        {"format chunk larger than the file",
         [](std::vector<uint8_t>& b) {
             b[16] = 0xFF;
             b[17] = 0xFF;
         },
         AUDIOKIT_ERR_FORMAT},
        {"data size past the end reads what is there",
         [](std::vector<uint8_t>& b) {
             // Sets the data size to 0x7FFFFFFF. This one is accepted and only the bytes present
             // are decoded, while the other damages are refused.
             b[40] = 0xFF;
             b[41] = 0xFF;
             b[42] = 0xFF;
             b[43] = 0x7F;
         },
         AUDIOKIT_OK},
        {"zero channels", [](std::vector<uint8_t>& b) { b[22] = 0; }, AUDIOKIT_ERR_FORMAT},
        {"compressed format tag", [](std::vector<uint8_t>& b) { b[20] = 2; }, AUDIOKIT_ERR_FORMAT},
        {"12-bit samples", [](std::vector<uint8_t>& b) { b[34] = 12; }, AUDIOKIT_ERR_FORMAT},
        {"not a wave", [](std::vector<uint8_t>& b) { b[8] = 'X'; }, AUDIOKIT_ERR_FORMAT},
        {"no data chunk", [](std::vector<uint8_t>& b) { b[36] = 'x'; }, AUDIOKIT_ERR_FORMAT},
    };
    for (const Case& c : cases) {
        // Each row starts from a fresh copy, so the damages do not add up.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        // The decoder sees exactly the damaged bytes in a block of their own size (ASan catches an overread).
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
        // A vector that was shortened keeps its old capacity, and reading past its end would go
        // unnoticed there.
        std::memcpy(exact.get(), bytes.data(), bytes.size());
        Internal::PCMData out;
        EXPECT_EQ(Internal::DecodeWAV(exact.get(), bytes.size(), out), c.expected) << c.name;
        // None of these inputs is an Ogg file, so this decoder must refuse every one of them.
        EXPECT_EQ(Internal::DecodeOggVorbis(exact.get(), bytes.size(), out), AUDIOKIT_ERR_FORMAT) << c.name;
    }
    const std::vector<uint8_t> ogg = MakeOggFile(220.0f, 4000, 22050);
    // One cut inside the first header, one in the middle and one just before the end.
    for (size_t cut : {size_t(10), ogg.size() / 3, ogg.size() - 5}) {
        Internal::PCMData out;
        const RESULT result = Internal::DecodeOggVorbis(ogg.data(), cut, out);
        // A cut file may give its leading part or be refused. What matters is that decoding ends
        // and does not report more frames than were encoded.
        EXPECT_TRUE(result == AUDIOKIT_OK || result == AUDIOKIT_ERR_FORMAT) << cut;
        EXPECT_LE(out.Frames(), 4000u);
    }
}

TEST(AudioKitSystem, ErrorTextsSettingsAndTheNoSoundOutputClock)
{
    EXPECT_STREQ(ErrorString(0), "No errors.");
    // Numbers on both sides of the table get a fixed text, so callers can print any result code.
    EXPECT_STREQ(ErrorString(96), "Unknown error.");
    EXPECT_STREQ(ErrorString(-1), "Unknown error.");
    // Every entry needs a text; a gap in the table would show up here as an empty string.
    for (int i = 0; i < kErrorStringCount; ++i)
        EXPECT_GT(std::strlen(ErrorString(i)), 0u) << i;
    EXPECT_EQ(Debug_SetLevel(0), AUDIOKIT_ERR_UNSUPPORTED);

    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), AUDIOKIT_OK);
    EXPECT_EQ(system->setSpeakerMode(AUDIOKIT_SPEAKERMODE_5POINT1), AUDIOKIT_ERR_INVALID_PARAM);
    EXPECT_EQ(system->setSpeakerMode(AUDIOKIT_SPEAKERMODE_STEREO), AUDIOKIT_OK);
    // A rate of 1 is refused, and the system can still be initialised afterwards.
    EXPECT_EQ(system->setSoftwareFormat(1, AUDIOKIT_SOUND_FORMAT_PCM16, 0, 8, 1), AUDIOKIT_ERR_INVALID_PARAM);
    ASSERT_EQ(system->setOutput(AUDIOKIT_OUTPUTTYPE_NOSOUND), AUDIOKIT_OK);
    int drivers = 0;
    system->getNumDrivers(&drivers);
    EXPECT_EQ(drivers, 1);
    ASSERT_EQ(system->init(256, 0, nullptr), AUDIOKIT_OK);
    EXPECT_EQ(system->init(256, 0, nullptr), AUDIOKIT_ERR_ALREADY_INITIALIZED);
    // This output pulls the mix itself, so frames cannot be requested by hand.
    EXPECT_EQ(system->mixOffline(nullptr, 0), AUDIOKIT_ERR_UNSUPPORTED);
    // The no-sound output mixes on its own thread while this one changes voices.
    std::vector<uint8_t> wav = MakeWAVFile(Ramp(48000), 1, kRate);
    AUDIOKIT_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof info;
    info.length = unsigned(wav.size());
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(wav.data()), AUDIOKIT_OPENMEMORY, &info, &sound),
              AUDIOKIT_OK);
    // Only the low halves of the clock are compared; the run is far too short for them to wrap.
    unsigned hi = 0, first = 0, later = 0;
    system->getDSPClock(&hi, &first);
    // 200 plays fit into the 256 channels even if no voice had ended yet, so the assertion does
    // not depend on timing.
    for (int i = 0; i < 200; ++i) {
        Channel* channel = nullptr;
        ASSERT_EQ(system->playSound(AUDIOKIT_CHANNEL_FREE, sound, false, &channel), AUDIOKIT_OK) << i;
        channel->setVolume(0.5f);
        // At twice the source rate, the 1000 frames left after the jump to 47000 last about 10 ms.
        channel->setFrequency(96000.0f);
        if (i % 2 == 0)
            channel->setPosition(47000, AUDIOKIT_TIMEUNIT_PCM);  // plays out within a block or two
        else
            channel->stop();
        system->update();
        // A short pause gives the mixing thread a chance to run between the changes.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Leaves time for several more blocks, so the clock is sure to have moved before it is read
    // again.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    system->getDSPClock(&hi, &later);
    EXPECT_GT(later, first) << "the clock runs with no one listening";
    // Called while the output is still running and some voices may be active, so release has to
    // end the mixing thread itself.
    system->release();
}

}  // namespace
