// The audio manager on the kit's offline output: the channel-group hierarchy and the master DSP's clock, the
// configuration clamps and the active configuration against the driver, the speaker-mode fallback, pause tracking on
// the DSP clock, and the stored fields through a write and read.
#include "Runtime/Audio/AudioManager.h"

#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Audio/TestSupport/OfflineAudio.h"
#include "Platform/AudioKit/TestSupport/ToneFiles.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace AudioKit;

namespace {

// Gives each test a fresh manager on the offline output. A test sets the serialized fields it
// cares about, calls AwakeFromLoad to start or rebuild the engine with them, and then reads the
// getters or the kit itself. Time on the DSP clock passes by pulling frames by hand, which is what
// lets the tests expect exact tick counts.
class AudioManagerTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        AudioTest::RegisterAudioClasses();
        m_Audio = AudioTest::MakeOfflineAudioManager(false);
    }
    void TearDown() override
    {
        // The manager is deleted while the object system is still up. The context is blanked after
        // that, so the next test can't find a pointer to the deleted manager in it.
        AudioTest::DeleteOfflineAudioManager(m_Audio);
        GetManagerContext() = ManagerContext();
        ObjectSystemTest::TearDown();
    }
    // Mixes the given number of frames and throws the samples away; the advance of the clock is
    // what counts. The buffer holds two floats per frame, so 2048 frames need 4096. The engine
    // must have been started first, and a failed assertion here leaves only this helper, not the
    // calling test.
    void Pull(unsigned frames)
    {
        std::vector<float> out(size_t(frames) * 2);
        ASSERT_EQ(m_Audio->GetAudioKitSystem()->mixOffline(out.data(), frames), AUDIOKIT_OK);
    }
    static std::string GroupName(ChannelGroup* group)
    {
        // Zeroed first, so a getName that writes nothing yields an empty name instead of stray
        // bytes.
        char name[64] = {};
        group->getName(name, sizeof name);
        return name;
    }
    // Owned by the fixture from SetUp to TearDown; another manager that a test creates is the
    // test's own to delete.
    AudioManager* m_Audio = nullptr;
};

TEST_F(AudioManagerTest, StartsTheKitWithItsGroupsAndCountsBlocksOnTheDSPClock)
{
    EXPECT_EQ(GetAudioManagerPtr(), m_Audio);
    EXPECT_EQ(ClassNameToID("AudioManager"), 11);
    m_Audio->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(m_Audio->GetAudioKitSystem(), nullptr);
    ASSERT_NE(m_Audio->GetSoundManager(), nullptr);
    EXPECT_EQ(GetSoundManagerPointer(), m_Audio->GetSoundManager());

    struct Expected {
        ChannelGroup* group;
        const char* name;
        ChannelGroup* parent;
    };
    // The group pointers are copied into the table, so it has to be built after AwakeFromLoad has
    // made the groups.
    const Expected expected[] = {
        {m_Audio->GetChannelGroup_FX_IgnoreVolume(), "FX_IgnoreVol", m_Audio->GetChannelGroup_AudioKitMaster()},
        {m_Audio->GetChannelGroup_FX_UseVolume(), "FX_UseVol", m_Audio->GetChannelGroup_FX_IgnoreVolume()},
        {m_Audio->GetChannelGroup_NoFX_IgnoreVolume(), "NoFX_IgnoreVol", m_Audio->GetChannelGroup_AudioKitMaster()},
        {m_Audio->GetChannelGroup_NoFX_UseVolume(), "NoFX_UseVol", m_Audio->GetChannelGroup_NoFX_IgnoreVolume()},
    };
    for (const Expected& e : expected) {
        ASSERT_NE(e.group, nullptr) << e.name;
        EXPECT_EQ(GroupName(e.group), e.name);
        ChannelGroup* parent = nullptr;
        e.group->getParentGroup(&parent);
        EXPECT_EQ(parent, e.parent) << e.name;
    }
    // Starts at 0 so that a getVolume that wrote nothing would fail the comparison with 1.
    float volume = 0;
    m_Audio->GetChannelGroup_FX_UseVolume()->getVolume(&volume);
    EXPECT_EQ(volume, 1.0f);

    // The clock is process-wide and may already hold ticks from earlier tests, so only the
    // difference is compared.
    const uint64_t before = GetAudioDSPClock().dspTick.load();
    Pull(2048);
    EXPECT_EQ(GetAudioDSPClock().dspTick.load() - before, 2048u) << "the master DSP counts every block";
    // Mixing advances only the tick count; the rate and the flags are refreshed by Update, which
    // therefore has to run before they are read, and again after the player pause below.
    m_Audio->Update();
    EXPECT_EQ(GetAudioDSPClock().sampleRate.load(), 48000u);
    // The mask keeps bits 0 and 1: running without a player pause reads 1, and running with one
    // reads 1 + 2 = 3.
    EXPECT_EQ(GetAudioDSPClock().flags.load() & 3u, 1u);
    m_Audio->SetPausedByPlayer(true);
    m_Audio->Update();
    EXPECT_EQ(GetAudioDSPClock().flags.load() & 3u, 3u);
}

TEST_F(AudioManagerTest, TheConfigurationIsClampedAndFollowsTheDriver)
{
    struct Case {
        const char* name;
        void (*set)(AudioManager&);
        bool (*check)(const AudioManager&);
    };
    // Most cases lie outside a limit and must land on it, as 5000 does on 4095. NaN is the odd
    // one: every ordered comparison with it is false, so a clamp built from plain comparisons
    // could let it through.
    const Case cases[] = {
        {"virtual voices 0 becomes 1", [](AudioManager& a) { a.m_VirtualVoiceCount = 0; },
         [](const AudioManager& a) { return a.m_VirtualVoiceCount == 1; }},
        {"virtual voices 5000 becomes 4095", [](AudioManager& a) { a.m_VirtualVoiceCount = 5000; },
         [](const AudioManager& a) { return a.m_VirtualVoiceCount == 4095; }},
        {"real voices 300 becomes 255", [](AudioManager& a) { a.m_RealVoiceCount = 300; },
         [](const AudioManager& a) { return a.m_RealVoiceCount == 255; }},
        {"speaker mode 9 becomes 7", [](AudioManager& a) { a.m_DefaultSpeakerMode = 9; },
         [](const AudioManager& a) { return a.m_DefaultSpeakerMode == 7; }},
        {"speaker mode 0 becomes 1", [](AudioManager& a) { a.m_DefaultSpeakerMode = 0; },
         [](const AudioManager& a) { return a.m_DefaultSpeakerMode == 1; }},
        {"volume 1.5 becomes 1", [](AudioManager& a) { a.m_Volume = 1.5f; },
         [](const AudioManager& a) { return a.m_Volume == 1.0f; }},
        {"a NaN volume becomes 0", [](AudioManager& a) { a.m_Volume = std::numeric_limits<float>::quiet_NaN(); },
         [](const AudioManager& a) { return a.m_Volume == 0.0f; }},
        {"sample rate 200000 becomes 96000", [](AudioManager& a) { a.m_SampleRate = 200000; },
         [](const AudioManager& a) { return a.m_SampleRate == 96000; }},
    };
    // The cases share one manager, and each check reads only the field its case has set. What they
    // leave behind, such as 255 real voices and a volume of 0, stays in place for the engine
    // starts below.
    for (const Case& c : cases) {
        c.set(*m_Audio);
        m_Audio->CheckConsistency();
        EXPECT_TRUE(c.check(*m_Audio)) << c.name;
    }

    // 5.1 on a stereo driver starts in stereo without a warning; mode 7 is kept, refused, and falls back.
    m_Audio->m_DefaultSpeakerMode = 5;
    m_Audio->m_VirtualVoiceCount = 64;
    m_Audio->m_SampleRate = 0;  // the driver's rate
    {
        // The inner scope ends this capture before the next one begins.
        LogCapture log;
        m_Audio->AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(log.Stop().find("Falling back to stereo"), std::string::npos);
    }
    EXPECT_EQ(m_Audio->GetActiveConfiguration().speakerMode, AUDIOKIT_SPEAKERMODE_STEREO);
    SoundManager* first = m_Audio->GetSoundManager();

    m_Audio->m_DefaultSpeakerMode = 7;
    LogCapture log;
    m_Audio->AwakeFromLoad(kDefaultAwakeFromLoad);
    const std::string text = log.Stop();
    EXPECT_NE(text.find("AudioKit could not set speaker mode to the one specified in the project settings. Falling "
                        "back to stereo."),
              std::string::npos)
        << text;
    EXPECT_EQ(m_Audio->GetActiveConfiguration().speakerMode, AUDIOKIT_SPEAKERMODE_STEREO);
    EXPECT_NE(m_Audio->GetAudioKitSystem(), nullptr) << "the changed configuration rebuilt the engine";
    (void)first;

    // A rate the kit rejects as an invalid parameter ends on the driver's.
    m_Audio->m_DefaultSpeakerMode = 2;
    m_Audio->m_SampleRate = 4000;
    m_Audio->AwakeFromLoad(kDefaultAwakeFromLoad);
    int rate = 0;
    // The rate is read from the kit itself, so this checks what the engine runs at and not what
    // was configured.
    m_Audio->GetAudioKitSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(rate, 48000);
}

// A device-list change moves the output to the new default device; when that device does not open, the warning
// says so and the engine is rebuilt in that frame's update, its callback installed again.
TEST_F(AudioManagerTest, AChangedOutputDeviceIsFollowedOrTheEngineRebuilt)
{
    m_Audio->AwakeFromLoad(kDefaultAwakeFromLoad);
    System* system = m_Audio->GetAudioKitSystem();
    ASSERT_NE(system, nullptr);
    const std::string warning = std::string(
                                    "Default audio device was changed, but the audio system failed to "
                                    "initialize it (") +
                                ErrorString(AUDIOKIT_ERR_OUTPUT_INIT) + "). Attempting to reset sound system.";
    // One second of mono sound. No block is pulled in this test, so a voice is not played to its
    // end, and a count that falls to 0 points to a rebuild.
    const std::vector<int16_t> tone(48000, 8192);
    const std::vector<uint8_t> wav = AudioKitTest::MakeWAVFile(tone, 1, 48000);
    AUDIOKIT_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof info;
    info.length = unsigned(wav.size());
    // Plays through the system pointer fetched at the start, which stays usable after a rebuild
    // only because the system object remains the same; the loop asserts that.
    auto play = [&] {
        Sound* sound = nullptr;
        ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(wav.data()), AUDIOKIT_OPENMEMORY, &info, &sound),
                  AUDIOKIT_OK);
        Channel* channel = nullptr;
        ASSERT_EQ(system->playSound(AUDIOKIT_CHANNEL_FREE, sound, false, &channel), AUDIOKIT_OK);
    };
    auto playing = [&] {
        // With -1 as the start, a call that writes nothing matches neither 0 nor 1.
        int count = -1;
        system->getChannelsPlaying(&count);
        return count;
    };
    play();
    ASSERT_EQ(playing(), 1);

    struct Case {
        const char* name;
        bool switchFails;
    };
    // The order matters: the first case must leave the voice playing, the second ends it, and the
    // third shows that a rebuilt engine still reacts to a device change.
    for (const Case& c : {Case{"the new default opens", false}, Case{"it does not open", true},
                          Case{"after the rebuild, it does not open again", true}}) {
        SCOPED_TRACE(c.name);
        // After a failed switch the voice is gone, so a new one brings the count back to 1 before
        // the next change.
        if (playing() == 0)
            play();
        ASSERT_EQ(Debug_SimulateDeviceListChange(system, c.switchFails), AUDIOKIT_OK);
        // The capture begins after the change is simulated, so the warning counted is one logged
        // during Update.
        LogCapture log;
        m_Audio->Update();
        const std::string text = log.Stop();
        EXPECT_EQ(LogCapture::CountOccurrences(text, warning), c.switchFails ? 1 : 0) << text;
        EXPECT_EQ(playing(), c.switchFails ? 0 : 1) << "a rebuild ends the kit's voices";
        ASSERT_EQ(m_Audio->GetAudioKitSystem(), system);
        ASSERT_NE(m_Audio->GetChannelGroup_FX_IgnoreVolume(), nullptr);
        EXPECT_EQ(GroupName(m_Audio->GetChannelGroup_FX_IgnoreVolume()), "FX_IgnoreVol");
        // A second update must log nothing, which shows that the reset request does not outlast
        // the update that served it.
        LogCapture quiet;
        m_Audio->Update();
        EXPECT_EQ(quiet.Stop(), "") << "one change, one rebuild";
    }
}

TEST_F(AudioManagerTest, PausesAddTheirTicksOnceEachAndOnlyWhileRequested)
{
    m_Audio->AwakeFromLoad(kDefaultAwakeFromLoad);
    // This is the listener's pause, the one that IsAudioPaused(true) leaves out; hence the
    // differing answers below.
    m_Audio->SetPause(true);
    Pull(48000);
    m_Audio->SetPause(true);  // the same request again: the start stays where it was
    Pull(48000);
    EXPECT_TRUE(m_Audio->IsAudioPaused(false));
    EXPECT_FALSE(m_Audio->IsAudioPaused(true));
    m_Audio->SetPause(false);
    // If the repeated request had moved the start, only the second 48000 ticks would have been
    // added.
    EXPECT_EQ(m_Audio->GetAccumulatedPausedTicks(), 96000u) << "2 s at 48000 Hz";
    // These 4800 ticks pass with no pause requested and must not appear in the total.
    Pull(4800);
    // The player's pause spans 4800 ticks and the listener's 9600, overlapping for the first 4800.
    // At least one is held throughout, so the pause lasts 9600 ticks; summing the two separately
    // would give 14400.
    m_Audio->SetPausedByPlayer(true);
    m_Audio->SetPause(true);
    Pull(4800);
    m_Audio->SetPausedByPlayer(false);
    Pull(4800);
    m_Audio->SetPause(false);
    EXPECT_EQ(m_Audio->GetAccumulatedPausedTicks(), 96000u + 9600u) << "overlapping requests make one pause";
}

TEST_F(AudioManagerTest, DisabledAudioPlaysOnTheNoSoundOutput)
{
    // The requested output is static and so shared by all managers. With autodetect requested, the
    // no-sound output found below is not simply the one that was asked for.
    AudioManager::SetRequestedOutput(AUDIOKIT_OUTPUTTYPE_AUTODETECT);
    m_Audio->m_DisableAudio = true;
    m_Audio->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(m_Audio->GetAudioKitSystem(), nullptr);
    OUTPUTTYPE output{};
    m_Audio->GetAudioKitSystem()->getOutput(&output);
    EXPECT_EQ(output, AUDIOKIT_OUTPUTTYPE_NOSOUND);
    EXPECT_NE(m_Audio->GetSoundManager(), nullptr);
}

TEST_F(AudioManagerTest, TheStoredFieldsRoundTrip)
{
    // The values differ from one another within each type, and from defaults such as 1 for the
    // volume and 512 for the virtual voices, so a skipped or swapped field shows up in the copy.
    m_Audio->m_Volume = 0.25f;
    m_Audio->m_RolloffScale = 2.0f;
    m_Audio->m_DopplerFactor = 3.0f;
    m_Audio->m_DefaultSpeakerMode = 1;
    m_Audio->m_SampleRate = 22050;
    m_Audio->m_DSPBufferSize = 512;
    m_Audio->m_VirtualVoiceCount = 100;
    m_Audio->m_RealVoiceCount = 10;
    m_Audio->m_DisableAudio = true;
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(*m_Audio);
    // Eight four-byte values make 32 bytes, the bool makes 33, and alignment to four pads that to
    // 36.
    EXPECT_EQ(bytes.size(), 36u) << "three floats, five ints, the bool, aligned";
    auto* copy = static_cast<AudioManager*>(
        CreateObjectFromClassID(AudioManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    // The read must also consume the padding after the bool, or it would end at 33.
    EXPECT_EQ(ObjectTest::ReadObject(*copy, bytes, false), 36);
    EXPECT_EQ(copy->m_Volume, 0.25f);
    EXPECT_EQ(copy->m_RolloffScale, 2.0f);
    EXPECT_EQ(copy->m_DopplerFactor, 3.0f);
    EXPECT_EQ(copy->m_DefaultSpeakerMode, 1);
    EXPECT_EQ(copy->m_SampleRate, 22050);
    EXPECT_EQ(copy->m_DSPBufferSize, 512);
    EXPECT_EQ(copy->m_VirtualVoiceCount, 100);
    EXPECT_EQ(copy->m_RealVoiceCount, 10);
    EXPECT_TRUE(copy->m_DisableAudio);
    DeleteObject(copy);
}

}  // namespace
