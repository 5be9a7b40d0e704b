/*
 * Drives the sound manager, its handles and its channels against a real AudioKit system with
 * offline output, so time passes only when a test mixes frames or calls an update. The fixture
 * builds a new system, manager and clip file for each of its tests; the last test needs none of
 * them. A blocking load is finished when GetHandle returns, while a non-blocking one stays pending
 * until manager->Update(), and many of the tests check what happens on either side of that call.
 * Handles and channels are checked for becoming null once the object behind them is gone, and
 * refusals are checked through captured log text.
 */
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundGuards.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace AudioKit;

namespace {

// Builds a mono 16-bit PCM WAV in memory: a 44-byte header, then two bytes for each frame. The put
// helpers write the low byte first, which gives the little-endian order WAV needs on a host of
// either byte order. With 4800 frames the result is 9644 bytes long.
std::vector<uint8_t> MakeLayerWAV(int frames, int rate)
{
    std::vector<uint8_t> out;
    auto put16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(uint16_t(v));
        put16(uint16_t(v >> 16));
    };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows its own field: 36 more header bytes and the samples, so
    // 9636 for 4800 frames.
    put32(36 + uint32_t(frames) * 2);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1);
    put16(1);
    put32(uint32_t(rate));
    // Bytes per second: the rate times the two bytes of a mono frame, 96000 at 48000 Hz. It has to
    // agree with the block size of 2 and the 16 bits written next.
    put32(uint32_t(rate) * 2);
    put16(2);
    put16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(uint32_t(frames) * 2);
    // The samples form a ramp. Frame 4681 holds 32767, the largest 16-bit sample; from frame 4682
    // on the stored value reads back as negative, so the wave jumps once near its end.
    for (int i = 0; i < frames; ++i)
        put16(uint16_t(i * 7));
    return out;
}

// A kit on the offline output, a sound manager over it, and a WAV file on disk (in a stretch of a bigger file,
// as clips are stored).
StreamedResource Missing()
{
    // The path names no existing file, so the load fails on opening it, and the expected error
    // message repeats this exact path.
    StreamedResource resource;
    resource.m_Source = LabeledString("/nonexistent/clip");
    resource.m_Size = 10;
    return resource;
}

// The members are rebuilt for every test, since gtest creates a new fixture object each time. The
// resource describes the clip by path, offset and size, and equal descriptions are what lets two
// requests share one instance.
struct SoundLayer : ::testing::Test {
    System* system = nullptr;
    SoundManager* manager = nullptr;
    std::string path;
    StreamedResource resource;

    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once and gtest then skips the test body, so no test runs
        // on a half-built fixture.
        ASSERT_EQ(System_Create(&system), AUDIOKIT_OK);
        system->setOutput(AUDIOKIT_OUTPUTTYPE_OFFLINE);
        ASSERT_EQ(system->init(4, 0, nullptr), AUDIOKIT_OK);
        manager = new SoundManager(system);
        SetSoundManagerPointer(manager);
        // mkstemp overwrites the X characters in place, so the name must be a writable array and
        // not a pointer to a literal. It also creates the file, and the descriptor is closed
        // because the stream below opens it again by name.
        char name[] = "/tmp/soundlayerXXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        path = name;
        const std::vector<uint8_t> wav = MakeLayerWAV(4800, 48000);
        std::ofstream file(path, std::ios::binary);
        // These eight bytes must match m_Offset below. A loader that ignored the offset would find
        // this text where the RIFF mark belongs. The stream is flushed and closed when SetUp
        // returns, before a test loads the clip.
        file.write("prefix--", 8);
        file.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
        resource.m_Source = LabeledString(path.c_str(), path.size());
        resource.m_Offset = 8;
        resource.m_Size = wav.size();
    }
    void TearDown() override
    {
        // The manager was built on the system, so it is deleted while the system still exists. The
        // global pointer is cleared only afterwards, which means it is still set while the
        // destructor runs.
        delete manager;
        SetSoundManagerPointer(nullptr);
        system->release();
        std::remove(path.c_str());
    }
    // Advances playback by the given number of frames. The buffer holds two floats per frame, and
    // the mixed audio is thrown away because only the passing of time matters here.
    void Mix(unsigned frames)
    {
        std::vector<float> out(size_t(frames) * 2);
        system->mixOffline(out.data(), frames);
    }
    // With these flags alone GetHandle finishes the load before it returns. Tests that need a
    // pending sound add AUDIOKIT_NONBLOCKING.
    static constexpr MODE kBlocking = AUDIOKIT_SOFTWARE | AUDIOKIT_3D | AUDIOKIT_LOOP_OFF | AUDIOKIT_CREATESAMPLE;
};

TEST_F(SoundLayer, BanksLoadSharedOrNewAndTheirLengthIsKnown)
{
    SoundHandle a = manager->GetHandle(resource, -1, kBlocking, SoundHandle::Shareable, nullptr, 0, false);
    ASSERT_FALSE(a.IsNull()) << "the bank type is refused and retried with the type open";
    EXPECT_EQ(SoundHandleAPI::GetLoadState(a.Get()), SoundHandle::Loaded);
    // 4800 frames at 48000 Hz last a tenth of a second, which is 100 ms.
    EXPECT_FLOAT_EQ(SoundHandleAPI::GetLengthMS(a.Get()), 100.0f);
    SoundHandle b = manager->GetHandle(resource, -1, kBlocking, SoundHandle::Shareable, nullptr, 0, false);
    EXPECT_EQ(a.Get(), b.Get()) << "shareable and equal: the same instance";
    // Only the last argument differs from the two requests above: true asks for a new instance
    // even though an equal shareable one exists.
    SoundHandle c = manager->GetHandle(resource, -1, kBlocking, SoundHandle::Shareable, nullptr, 0, true);
    EXPECT_NE(a.Get(), c.Get());

    LogCapture log;
    SoundHandle missing = manager->GetHandle(Missing(), -1, kBlocking, 0, nullptr, 0, false);
    const std::string text = log.Stop();
    EXPECT_TRUE(missing.IsNull());
    EXPECT_NE(
        text.find("Error: Cannot create AudioKit::Sound instance for resource /nonexistent/clip, (File not found.)"),
        std::string::npos)
        << text;

    // The last handle going disposes the instance; the next update destroys it and every copy reads null.
    SoundHandle::Instance* instance = c.Get();
    SoundHandle copy = c;
    c.Release();
    EXPECT_FALSE(instance->IsDisposed());
    copy.Release();
    EXPECT_TRUE(instance->IsDisposed());
    // The raw pointer could still be read above because disposal only queues the instance. After
    // this update it must not be used again.
    manager->Update();
    EXPECT_TRUE(manager->DisposedList().IsListEmpty());
}

TEST_F(SoundLayer, ChannelsBufferTheirSettingsUntilTheirKitChannelArrives)
{
    SoundHandle sound = manager->GetHandle(resource, -1, kBlocking | AUDIOKIT_NONBLOCKING, 0, nullptr, 0, false);
    ASSERT_FALSE(sound.IsNull());
    EXPECT_EQ(sound->GetLoadState(), SoundHandle::LoadingContainer);
    SoundChannel channel = sound.CreateChannel(true);
    ASSERT_TRUE(channel.IsValid());
    EXPECT_EQ(channel->GetAudioKitChannel(), nullptr);
    EXPECT_TRUE(channel->IsPending());
    ChannelGroup* group = nullptr;
    system->createChannelGroup("sources", &group);
    const AUDIOKIT_VECTOR position{3, 0, 4};
    const AUDIOKIT_VECTOR velocity{1, 0, 0};
    // Passing null for the position leaves that setting untouched, so only the velocity is
    // buffered. The check of the kPosition bit further down depends on this, and the position is
    // given on its own afterwards.
    channel->set3DAttributes(nullptr, &velocity);
    EXPECT_EQ(channel->set3DPanLevel(1.5f), AUDIOKIT_OK);
    EXPECT_EQ(channel->setChannelGroup(group), AUDIOKIT_OK);
    EXPECT_EQ(channel->setDelay(AUDIOKIT_DELAYTYPE_DSPCLOCK_START, 0, 4096), AUDIOKIT_OK);
    // The starting values differ from the expected ones, so a getDelay that wrote nothing would
    // fail both checks.
    uint32_t hi = 1, lo = 0;
    channel->getDelay(AUDIOKIT_DELAYTYPE_DSPCLOCK_START, &hi, &lo);
    EXPECT_EQ(hi, 0u);
    EXPECT_EQ(lo, 4096u);
    EXPECT_EQ(channel->Parameters().pending & SoundParameterBuffer::kPosition, 0u);
    channel->set3DAttributes(&position, nullptr);
    channel->SetPitch(2.0f);

    manager->Update();  // the bank opens (no sub-sounds: it is the sound) and the channel starts, paused
    EXPECT_EQ(sound->GetLoadState(), SoundHandle::Loaded);
    ASSERT_NE(channel->GetAudioKitChannel(), nullptr);
    EXPECT_FALSE(channel->IsPending());
    Channel* kit = channel->GetAudioKitChannel();
    ChannelGroup* got = nullptr;
    kit->getChannelGroup(&got);
    EXPECT_EQ(got, group);
    unsigned khi = 0, klo = 0;
    kit->getDelay(AUDIOKIT_DELAYTYPE_DSPCLOCK_START, &khi, &klo);
    EXPECT_EQ(klo, 4096u);
    float frequency = 0;
    kit->getFrequency(&frequency);
    // The clip's rate of 48000 Hz times the buffered pitch of 2 gives 96000.
    EXPECT_FLOAT_EQ(frequency, 96000.0f) << "pitch times the kit channel's base frequency";
    bool paused = false;
    kit->getPaused(&paused);
    EXPECT_TRUE(paused);
    EXPECT_EQ(channel->Parameters().pending, 0u);
    // The buffered pan level went through as stored (the kit clamps it); attached, it is clamped on the way.
    EXPECT_EQ(channel->set3DPanLevel(1.5f), AUDIOKIT_OK);
    EXPECT_FLOAT_EQ(channel->Parameters().panLevel, 1.5f);

    // Played out, the end callback destroys the channel object and every SoundChannel to it reads null.
    channel->SetPaused(false);
    channel->UpdatePauseState();
    // The mix must outlast both the start delay of 4096 and the clip. 8192 frames leave 4096 after
    // the delay, and at an equal output rate the 4800-frame clip needs only about 2400 at pitch 2.
    Mix(8192);
    system->update();
    EXPECT_TRUE(channel.IsNull());
}

TEST_F(SoundLayer, ChannelsPastTheVirtualVoicesAreRefusedWithAWarning)
{
    // The kit was started with 4 virtual voices: a fifth channel of a loaded sound has none to play on, and
    // while a pending one waits, the update pass keeps it waiting and says so again.
    SoundHandle sound = manager->GetHandle(resource, -1, kBlocking, 0, nullptr, 0, false);
    ASSERT_FALSE(sound.IsNull());
    ASSERT_EQ(sound->GetLoadState(), SoundHandle::Loaded);
    std::vector<SoundChannel> playing;
    for (int i = 0; i < 4; ++i) {
        playing.push_back(sound.CreateChannel(true));
        ASSERT_TRUE(playing.back().IsValid());
    }
    LogCapture log;
    // A loaded sound needs its voice at once, so the result is an invalid channel and not a
    // pending one.
    SoundChannel refused = sound.CreateChannel(true);
    EXPECT_FALSE(refused.IsValid());
    EXPECT_NE(log.Stop().find("Ran out of virtual channels. Sound will not be played."), std::string::npos);

    // The non-blocking load lets a channel be created although every voice is taken, because it
    // asks for a voice only when the update pass tries to start it.
    SoundHandle later = manager->GetHandle(resource, -1, kBlocking | AUDIOKIT_NONBLOCKING, 0, nullptr, 0, true);
    ASSERT_FALSE(later.IsNull());
    SoundChannel waiting = later.CreateChannel(true);
    ASSERT_TRUE(waiting.IsValid());
    // This capture starts after the channel was created, so the warning found in it can come only
    // from the update.
    LogCapture again;
    manager->Update();
    EXPECT_NE(again.Stop().find("Ran out of virtual channels. Sound will not be played."), std::string::npos);
    EXPECT_TRUE(waiting->IsPending());
    playing.front()->Stop();
    system->update();
    manager->Update();  // a voice is free: the waiting channel starts on it
    EXPECT_FALSE(waiting->IsPending());
    // The first channel was stopped above and its handle may already read null, so each handle is
    // checked before it is used.
    for (SoundChannel& channel : playing)
        if (channel.IsValid())
            channel->Stop();
    waiting->Stop();
}

// The kit's call journal records what reaches the kit channel: settings made while the sound was loading arrive
// in one fixed order (the group before the delays, the 3D settings last), whatever order they were made in.
std::vector<std::string> s_Calls;

TEST_F(SoundLayer, BufferedSettingsReachTheKitChannelInTheirFixedOrder)
{
    SoundHandle sound = manager->GetHandle(resource, -1, kBlocking | AUDIOKIT_NONBLOCKING, 0, nullptr, 0, false);
    ASSERT_FALSE(sound.IsNull());
    SoundChannel channel = sound.CreateChannel(true);
    ASSERT_TRUE(channel.IsValid() && channel->IsPending());
    ChannelGroup* group = nullptr;
    system->createChannelGroup("sources", &group);
    const AUDIOKIT_VECTOR at{1, 2, 3}, up{0, 1, 0};
    AUDIOKIT_REVERB_CHANNELPROPERTIES reverb{};
    // Made last-first.
    channel->set3DSpread(90.0f);
    channel->set3DPanLevel(1.0f);
    channel->set3DMinMaxDistance(1.0f, 50.0f);
    channel->set3DDopplerLevel(0.5f);
    channel->set3DConeSettings(90.0f, 180.0f, 0.5f);
    channel->set3DConeOrientation(&up);
    channel->set3DAttributes(&at, &up);
    channel->setPan(-0.5f);
    // The trace holds call names without their arguments. The test therefore proves that three
    // delays arrive at this place in the sequence, but not which of the three comes first.
    channel->setDelay(AUDIOKIT_DELAYTYPE_DSPCLOCK_PAUSE, 0, 900000);
    channel->setDelay(AUDIOKIT_DELAYTYPE_DSPCLOCK_END, 0, 800000);
    channel->setDelay(AUDIOKIT_DELAYTYPE_DSPCLOCK_START, 0, 100);
    channel->setReverbProperties(&reverb);
    channel->setPriority(10);
    channel->setChannelGroup(group);
    channel->SetPositionPCM(12);
    channel->SetLoop(true);
    channel->setMute(true);

    // The list is a namespace-scope variable, so the tracing lambda needs no capture, and it has
    // to be emptied here before recording begins.
    s_Calls.clear();
    Debug_SetCallTrace([](const char* call) { s_Calls.push_back(call); });
    manager->Update();
    Debug_SetCallTrace(nullptr);
    ASSERT_FALSE(channel->IsPending());
    const std::vector<std::string> order = {"setMute",
                                            "setMode",
                                            "setPosition",
                                            "setChannelGroup",
                                            "setPriority",
                                            "setReverbProperties",
                                            "setDelay",
                                            "setDelay",
                                            "setDelay",
                                            "setPan",
                                            "set3DAttributes",
                                            "set3DConeOrientation",
                                            "set3DConeSettings",
                                            "set3DDopplerLevel",
                                            "set3DMinMaxDistance",
                                            "set3DPanLevel",
                                            "set3DSpread"};
    // Keeps the traced calls whose names are in the expected list, in order of arrival and with
    // repeats. Other kit calls are ignored, while a setting applied twice or left out makes the
    // comparison fail.
    std::vector<std::string> applied;
    for (const std::string& call : s_Calls)
        if (std::find(order.begin(), order.end(), call) != order.end())
            applied.push_back(call);
    EXPECT_EQ(applied, order);
    channel->Stop();
}

TEST_F(SoundLayer, StoppedPendingChannelsNeverStartAndNoChannelOutlivesItsStop)
{
    SoundHandle sound = manager->GetHandle(resource, -1, kBlocking | AUDIOKIT_NONBLOCKING, 0, nullptr, 0, false);
    SoundChannel a = sound.CreateChannel(false);
    SoundChannel b = sound.CreateChannel(false);
    a->Stop();
    b->Stop();
    EXPECT_TRUE(a.IsValid()) << "a pending stop only marks the channel";
    manager->Update();
    EXPECT_TRUE(a.IsNull());
    EXPECT_TRUE(b.IsNull());
    EXPECT_TRUE(manager->Channels().IsListEmpty()) << "nothing outlives its stop";
    EXPECT_TRUE(sound.IsNull() || sound->IsDisposed()) << "every pending channel stopped: the sound goes";
    // Starts at -1 so that a query which wrote nothing could not pass for zero playing channels.
    int playing = -1;
    system->getChannelsPlaying(&playing);
    EXPECT_EQ(playing, 0);

    // A loaded sound's channel, stopped, ends through the kit's end callback at once.
    SoundHandle loaded = manager->GetHandle(resource, -1, kBlocking, 0, nullptr, 0, false);
    SoundChannel c = loaded.CreateChannel(false);
    ASSERT_TRUE(c.IsValid());
    c->Stop();
    EXPECT_TRUE(c.IsNull());
    EXPECT_TRUE(manager->Channels().IsListEmpty());
}

TEST_F(SoundLayer, SingleChannelSoundsCloneAndTheHandleFollowsTheClone)
{
    SoundHandle sound = manager->GetHandle(resource, -1, kBlocking, SoundHandle::SingleChannel, nullptr, 0, false);
    // All three handles begin on one instance. The first channel occupies it, so the request
    // through the second handle makes a clone and moves that handle, and no other, onto it.
    SoundHandle first = sound;
    SoundChannel one = first.CreateChannel(true);
    SoundHandle second = sound;
    SoundChannel two = second.CreateChannel(true);
    ASSERT_TRUE(one.IsValid());
    ASSERT_TRUE(two.IsValid());
    EXPECT_NE(first.Get(), second.Get()) << "the requester now holds the clone";
    // The clones form a ring. With two members, each one's next clone is the other.
    EXPECT_EQ(first->NextClone(), second.Get());
    EXPECT_EQ(second->NextClone(), first.Get());
    // Unloading one member takes the whole ring with it: both channels stop and all three handles
    // read null before the next update.
    manager->DynamicUnload(first.Get());
    EXPECT_TRUE(one.IsNull());
    EXPECT_TRUE(two.IsNull());
    EXPECT_TRUE(first.IsNull() && second.IsNull() && sound.IsNull());
    manager->Update();
    EXPECT_TRUE(manager->DisposedList().IsListEmpty());
}

TEST_F(SoundLayer, DisposedSoundsRefuseChannelsAndOffThreadCallsAreRefused)
{
    SoundHandle sound = manager->GetHandle(resource, -1, kBlocking, 0, nullptr, 0, false);
    SoundHandle::Instance* instance = sound.Get();
    // A second handle on the same instance, to pass as the requester. The instance is disposed
    // directly while handles still refer to it, and with no update in between it can still be
    // called.
    SoundHandle keep(instance);
    manager->DisposeSound(instance);
    LogCapture log;
    SoundChannel none = instance->CreateChannel(keep, false);
    EXPECT_TRUE(none.IsNull());
    EXPECT_NE(log.Stop().find("Error: Trying to play disposed sound!"), std::string::npos);

    bool refused = false;
    std::string text;
    // The capture is made on the worker thread, where the refused call logs. Results are copied
    // out and checked after the join, which makes the thread's writes visible here.
    std::thread([&] {
        LogCapture offThread;
        refused = manager->createSound("x", 0, nullptr, keep, 0, nullptr, 0) == AUDIOKIT_ERR_INVALID_HANDLE;
        text = offThread.Stop();
    }).join();
    EXPECT_TRUE(refused) << "an off-thread call answers the invalid-handle code and does nothing";
    EXPECT_NE(text.find("may only be called from main thread!"), std::string::npos) << text;
}

TEST_F(SoundLayer, AListWalkPastFifteenSecondsEndsTheProcessWithStatusOne)
{
    // In this style gtest runs the test binary again for the child process, so the child goes
    // through SetUp itself and shares no running threads with the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the child: a clock that moves ten seconds a reading, so the second step of the sound's channel walk is
    // past the limit.
    EXPECT_EXIT(
        {
            SoundHandle sound = manager->GetHandle(resource, -1, kBlocking, 0, nullptr, 0, false);
            SoundChannel a = sound.CreateChannel(false);
            SoundChannel b = sound.CreateChannel(false);
            SoundLoopGuard::SetClockForTests([] {
                // Being static, the value survives between calls and the readings go 10, 20, 30.
                // Counted from a first reading of 10, the first step is 10 seconds in and the
                // second 20, which is past fifteen. Two channels are needed for the walk to have a
                // second step.
                static double now = 0.0;
                return now += 10.0;
            });
            manager->DisposeSound(sound.Get());
            manager->FlushDisposedSounds();
            manager->Update();
        },
        ::testing::ExitedWithCode(1), "Stuck in loop at Runtime/Audio/sound/SoundManager.cpp line [0-9]+");
}

TEST(SoundUserData, TagsAreTheCRC32OfTheTypeNames)
{
    EXPECT_EQ(SoundUserDataTagOf("123456789"), 0xCBF43926u);  // the standard check value
    EXPECT_NE(SoundInstanceUserDataTag(), SoundChannelUserDataTag());
    // The record uses its own address as its object, since the lookup compares only the tag and
    // hands the pointer back unread. The checks cover a matching tag, a wrong tag and a null
    // record.
    SoundUserDataGeneric record{SoundChannelUserDataTag(), &record, kSoundChannelTypeName};
    EXPECT_EQ(SoundUserDataObject(&record, SoundChannelUserDataTag()), &record);
    EXPECT_EQ(SoundUserDataObject(&record, SoundInstanceUserDataTag()), nullptr);
    EXPECT_EQ(SoundUserDataObject(nullptr, SoundChannelUserDataTag()), nullptr);
}

}  // namespace
