// The audio members as scripts call them, over the audio manager on the kit's offline output: the source's
// settings, its clip and playing (the deprecated delay included), the refused pitches, one-shots of live and
// destroyed clips, the listener's master volume, and a mixer's exposed floats set by name.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/TestSupport/OfflineAudio.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingAPI/AudioAPI.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include "Platform/AudioKit/TestSupport/ToneFiles.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

using namespace AudioKit;

namespace {

// Runs the audio members through their script wrappers and checks the effect on the native objects
// behind them. Each test gets a fresh offline audio manager, a temporary WAV file and one awake
// source on a game object, with both the native source and its wrapper at hand. Tests call the
// wrapper, advance the manager with Update where playback or devices are involved, then read the
// native side or the captured log. Some destroy the native object on purpose to see whether the
// surviving wrapper raises or stays quiet.
class AudioBindings : public ModuleBindingsTest<&RegisterAudioClassLifecycles> {
protected:
    void SetUp() override
    {
        ModuleBindingsTest::SetUp();
        m_Audio = AudioTest::MakeOfflineAudioManager();
        // A fatal check: without a running audio system the rest of the setup would have nothing
        // to work on.
        ASSERT_NE(m_Audio->GetAudioKitSystem(), nullptr);

        // A second of 48 kHz mono 16-bit samples.
        m_Path = AudioTest::WriteTemporaryFile(
            AudioKitTest::MakeWAVFile(AudioKitTest::SineSamples(440.0f, 0.5f, 48000, 48000), 1, 48000),
            "audiobindings");
        ASSERT_FALSE(m_Path.empty());

        Vexil::GameObject& speaker = MakeObject("Speaker");
        m_Source = Make<::AudioSource>();
        m_Source->Reset();
        // Turned off before AwakeFromLoad below, so that waking the source does not start
        // playback.
        m_Source->SetPlayOnAwake(false);
        speaker.AddComponentInternal(m_Source);
        m_Source->AwakeFromLoad(kDefaultAwakeFromLoad);
        m_Script = static_cast<VexilEngine::AudioSource*>(GetOrCreateScriptingObject(m_Source));
        ASSERT_NE(m_Script, nullptr);
    }
    void TearDown() override
    {
        // The manager goes first (its close stops every source); the sources then find none.
        for (::AudioClip* clip : m_Clips)
            DeleteObject(clip);
        AudioTest::DeleteOfflineAudioManager(m_Audio);
        ScriptBehaviourTest::TearDown();
        // Removed last, once the clips and the manager that may still read the file are gone.
        std::remove(m_Path.c_str());
    }
    ::AudioClip* NativeClip()
    {
        auto* clip = Make<::AudioClip>();
        clip->m_Channels = 1;
        clip->m_Frequency = 48000;
        clip->m_Length = 1.0f;
        clip->m_Resource.m_Source = LabeledString(m_Path.c_str(), m_Path.size());
        // 48000 samples of two bytes make 96000 bytes of sound; the rest is the WAV header in
        // front of them.
        clip->m_Resource.m_Size = 44 + 96000;
        // Comes after the fields are filled in, since waking the clip works from them.
        clip->AwakeFromLoad(kDefaultAwakeFromLoad);
        // TearDown deletes whatever is listed here, so a test that destroys a clip itself must
        // take it off the list first.
        m_Clips.push_back(clip);
        return clip;
    }
    VexilEngine::AudioClip* ScriptClip(::AudioClip* clip)
    {
        // The same clip gives the same wrapper on each call, which lets tests compare wrappers by
        // pointer.
        return static_cast<VexilEngine::AudioClip*>(GetOrCreateScriptingObject(clip));
    }
    uint64_t StartDelay() const
    {
        // The kit returns the 64-bit clock value as two 32-bit halves. The high half is widened
        // before the shift, since shifting a 32-bit value by 32 is undefined: hi 1 and lo 5 give
        // 4294967301. The source must have a main channel when this is called.
        unsigned hi = 0, lo = 0;
        m_Source->GetMainChannel().Get()->GetAudioKitChannel()->getDelay(AUDIOKIT_DELAYTYPE_DSPCLOCK_START, &hi, &lo);
        return (uint64_t(hi) << 32) | lo;
    }
    // Made in SetUp and released in TearDown through DeleteOfflineAudioManager.
    AudioManager* m_Audio = nullptr;
    ::AudioSource* m_Source = nullptr;
    // The wrapper of m_Source; it can still be called after a test destroys the native source.
    VexilEngine::AudioSource* m_Script = nullptr;
    std::vector<::AudioClip*> m_Clips;
    std::string m_Path;
};

// The scripts hear of every change of the output: a rebuilt configuration, a followed device and a device that
// would not open (rebuilt in that update) each once, in that frame; a handler that rebuilds again every time is
// stopped after two nested calls.
TEST_F(AudioBindings, AudioConfigurationChangesReachTheScriptsOnceEach)
{
    // The handler captures nothing, so its record and its switch are statics. They keep their
    // values between runs in one process and are therefore reset first.
    static std::vector<bool> s_Heard;
    static bool s_Rebuilds = false;
    s_Heard.clear();
    s_Rebuilds = false;
    // The argument is true when the device changed and false when only the configuration did.
    auto* handler = Transil::NewDelegateFromLambda<VexilEngine::AudioConfigurationChangeHandler>([](bool device) {
        s_Heard.push_back(device);
        if (s_Rebuilds)
            GetAudioManager().ReloadAudioKit();
    });
    VexilEngine::AudioSettings::OnAudioConfigurationChanged.Add(handler);

    m_Audio->Update();
    EXPECT_TRUE(s_Heard.empty()) << "nothing changed";
    // Writing the field alone changes nothing; AwakeFromLoad applies it and rebuilds the output.
    m_Audio->m_VirtualVoiceCount = 100;
    m_Audio->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(s_Heard, std::vector<bool>{false}) << "a changed configuration";
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the new device does not open" : "the new device opens");
        s_Heard.clear();
        // Only marks the device list as changed; the manager notices in its next Update, which is
        // where the handler is called.
        ASSERT_EQ(Debug_SimulateDeviceListChange(m_Audio->GetAudioKitSystem(), fails), AUDIOKIT_OK);
        LogCapture log;
        m_Audio->Update();
        // The text is not examined: what gets logged while the device is reopened is not under
        // test.
        log.Stop();
        EXPECT_EQ(s_Heard, std::vector<bool>{true});
        // A second Update without a new change must not report the first one again.
        m_Audio->Update();
        EXPECT_EQ(s_Heard.size(), 1u) << "once";
    }

    s_Heard.clear();
    s_Rebuilds = true;
    LogCapture log;
    // This reload calls the handler, whose own reload calls it a second time; the reload made
    // there is cut off with the error. That leaves two entries heard and one message.
    m_Audio->ReloadAudioKit();
    const std::string text = log.Stop();
    EXPECT_EQ(s_Heard.size(), 2u);
    EXPECT_EQ(LogCapture::CountOccurrences(text,
                                           "It appears that OnAudioConfigurationChanged is being called "
                                           "recursively and therefore the calls have been aborted after two "
                                           "recursions."),
              1)
        << text;
    // The event is static and outlives the fixture, so a handler left in it would be called during
    // later tests.
    VexilEngine::AudioSettings::OnAudioConfigurationChanged.Remove(handler);
    s_Heard.clear();
    m_Audio->ReloadAudioKit();
    EXPECT_TRUE(s_Heard.empty()) << "no handler left";
}

TEST_F(AudioBindings, SettingsAndTheClipGoThroughToTheSource)
{
    // A source without a clip gives a null wrapper, not an exception.
    EXPECT_EQ(m_Script->get_clip(), nullptr);
    m_Script->set_volume(0.25f);
    m_Script->set_pitch(1.5f);
    EXPECT_FLOAT_EQ(m_Source->GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(m_Script->get_volume(), 0.25f);
    EXPECT_FLOAT_EQ(m_Script->get_pitch(), 1.5f);
    m_Script->set_playOnAwake(true);
    EXPECT_TRUE(m_Source->GetPlayOnAwake());

    ::AudioClip* clip = NativeClip();
    m_Script->set_clip(ScriptClip(clip));
    EXPECT_EQ(m_Source->GetAudioClip(), clip);
    // Holds only because the getter returns the wrapper the clip already has instead of making
    // another.
    EXPECT_EQ(m_Script->get_clip(), ScriptClip(clip));
    EXPECT_FLOAT_EQ(ScriptClip(clip)->get_length(), 1.0f);
    m_Script->set_clip(nullptr);
    EXPECT_EQ(m_Source->GetAudioClip(), nullptr);
}

TEST_F(AudioBindings, NonFinitePitchesAreRefusedEvenOnADeadSource)
{
    // A known good value, so that the checks below can tell a refused pitch from one that was
    // applied.
    m_Script->set_pitch(2.0f);
    const std::pair<float, const char*> refused[] = {
        {std::numeric_limits<float>::infinity(), "Attempt to set pitch to infinite value from script ignored!"},
        {-std::numeric_limits<float>::infinity(), "Attempt to set pitch to infinite value from script ignored!"},
        {std::numeric_limits<float>::quiet_NaN(), "Attempt to set pitch to NaN value from script ignored!"},
    };
    for (const auto& [pitch, message] : refused) {
        ConsoleCapture log;
        m_Script->set_pitch(pitch);
        EXPECT_TRUE(log.Contains(message)) << message;
        EXPECT_FLOAT_EQ(m_Source->GetPitch(), 2.0f);
    }
    VexilEngine::AudioSource* script = m_Script;
    DestroyObjectImmediate(m_Source);
    // Cleared because the native source is destroyed; from here on only the wrapper is used.
    m_Source = nullptr;
    ConsoleCapture log;
    // Empty text means nothing was raised. NaN is refused before the receiver is looked up, while
    // the finite 1.0 on the next line gets as far as the dead source and raises.
    EXPECT_EQ(RaisedText([&] { script->set_pitch(std::numeric_limits<float>::quiet_NaN()); }), "");
    EXPECT_EQ(RaisedText([&] { script->set_pitch(1.0f); }), "System.NullReferenceException: ");
}

TEST_F(AudioBindings, PlayTakesItsDeprecatedDelayInSamplesAt44100)
{
    m_Script->set_clip(ScriptClip(NativeClip()));
    {
        // The inner scope ends this capture before the delayed call, which is expected to log.
        ConsoleCapture log;
        m_Script->Play();
        EXPECT_EQ(log.Size(), 0u) << log.Text();
    }
    m_Audio->Update();
    EXPECT_TRUE(m_Script->get_isPlaying());
    EXPECT_FALSE(m_Source->HasScheduledStart());

    ConsoleCapture log;
    // Read just before Play with no Update in between, so the expected start can be compared
    // exactly.
    const uint64_t now = m_Audio->GetDSPClock();
    m_Script->Play(44100);
    EXPECT_TRUE(
        log.Contains("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed "
                     "instead!"));
    m_Audio->Update();
    int rate = 0;
    m_Audio->GetAudioKitSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_Source->HasScheduledStart());
    // A delay of 44100 samples is one second, which is one output rate's worth of clock ticks: at
    // an output of 48000 Hz the start is now + 48000, not now + 44100.
    EXPECT_EQ(StartDelay(), now + uint64_t(rate));

    m_Script->Stop();
    EXPECT_FALSE(m_Script->get_isPlaying());
}

TEST_F(AudioBindings, OneShotsOfDestroyedClipsPlayNothingAndADeadSourceRaises)
{
    ::AudioClip* clip = NativeClip();
    VexilEngine::AudioClip* script = ScriptClip(clip);
    m_Script->PlayOneShot(script);
    EXPECT_EQ(m_Source->GetOneShotCount(), 1u);
    // A null clip is skipped, so the count stays at the one shot already playing.
    m_Script->PlayOneShot(nullptr, 0.5f);
    EXPECT_EQ(m_Source->GetOneShotCount(), 1u);

    // Ends the first one-shot, so that the count of zero below shows the destroyed clip added
    // none.
    m_Script->Stop();
    // The clip is destroyed on the next line; left in the list, it would be deleted again in
    // TearDown.
    m_Clips.clear();
    DestroyObjectImmediate(clip);
    EXPECT_EQ(RaisedText([&] { m_Script->PlayOneShot(script, 1.0f); }), "");
    EXPECT_EQ(m_Source->GetOneShotCount(), 0u);

    VexilEngine::AudioSource* dead = m_Script;
    DestroyObjectImmediate(m_Source);
    m_Source = nullptr;
    // The null clip is harmless by itself; the exception comes from the source, which is resolved
    // before the clip is looked at.
    EXPECT_EQ(RaisedText([&] { dead->PlayOneShot(nullptr, 1.0f); }), "System.NullReferenceException: ");
}

TEST_F(AudioBindings, TheListenerVolumeFollowsTheManager)
{
    EXPECT_FLOAT_EQ(VexilEngine::AudioListener::get_volume(), 1.0f);
    // The field is written directly, and AwakeFromLoad then makes it the manager's current volume.
    m_Audio->m_Volume = 0.4f;
    m_Audio->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_FLOAT_EQ(VexilEngine::AudioListener::get_volume(), 0.4f);
}

TEST_F(AudioBindings, SetFloatOverridesAnExposedMixerParameterByName)
{
    AudioMixerConstant constant;
    constant.groups = {AudioMixerGroupConstant{-1, 0, 1}};
    constant.groupGUIDs = {AudioMixerGUID{{1, 2, 3, 4}}};
    AudioMixerSnapshotConstant snapshot;
    snapshot.nameHash = AudioMixerNameHash("Snapshot");
    // Starting values by index; the exposed parameter below points at index 0, which starts at
    // 0.0.
    snapshot.values = {0.0f, 1.0f};
    constant.snapshots = {snapshot};
    constant.snapshotGUIDs = {AudioMixerGUID{}};
    // Names are stored as hashes, and each pairs with the entry at the same position in
    // exposedParameterIndices: "MusicVolume" leads to value 0.
    constant.exposedParameterNames = {AudioMixerNameHash("MusicVolume")};
    constant.exposedParameterIndices = {0};
    auto* mixer = Make<::AudioMixer>();
    mixer->SetConstant(constant);
    auto* script = static_cast<VexilEngine::Audio::AudioMixer*>(GetOrCreateScriptingObject(mixer));
    ASSERT_NE(script, nullptr);

    EXPECT_TRUE(script->SetFloat(Transil::String::New("MusicVolume"), -80.0f));
    // The override is read after an Update, which works out the current values; -80 there has
    // replaced the snapshot's 0.0.
    mixer->Update(0.0f);
    EXPECT_EQ(mixer->GetRuntime()->currentValues[0], -80.0f);
    ConsoleCapture log;
    // An unknown name returns false and logs an error that quotes it, without raising.
    EXPECT_FALSE(script->SetFloat(Transil::String::New("SoundVolume"), 0.0f));
    EXPECT_TRUE(log.Contains("Exposed name does not exist: SoundVolume")) << log.Text();
    // The fixture tracks only clips, so the test deletes its own mixer.
    DeleteObject(mixer);
}

}  // namespace
