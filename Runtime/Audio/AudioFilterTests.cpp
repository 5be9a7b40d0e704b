// Filters over the audio manager on the kit's offline output, with real clip samples and script behaviours: a
// script filter's OnAudioFilterRead shapes the mix of its source or, on the listener's game object, of every
// source; a new script filter is bypassed until its behaviour's state is applied; a disabled or throwing one
// leaves the block as it came in (the throw logged with the behaviour's instance ID); a source without clip plays
// its script filter and stops when the behaviour goes; the kit's rebuild keeps every filter working. The built-in
// filter base is shown through a small subclass: its unit follows the enabled state, parameters arrive before the
// bypass is lifted, and the "no unit" type never makes one. One test runs the callback on the kit's own mixer
// thread.
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModuleRegistration.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/TestSupport/OfflineAudio.h"
#include "Runtime/Audio/TestSupport/OfflineAudioSceneTest.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/AudioModule.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Platform/AudioKit/TestSupport/ToneFiles.h"
#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>

using namespace AudioKit;

namespace AudioFilterScripts {

std::atomic<int> g_Calls{0};
std::atomic<int> g_Channels{0};
std::atomic<int> g_Length{0};
std::atomic<void*> g_LastArray{nullptr};

void Count(Transil::Array<float>* data, int32_t channels)
{
    g_Calls.fetch_add(1);
    g_Channels.store(channels);
    g_Length.store(data->Length());
    g_LastArray.store(data);
}

// Halves every sample.
struct Halver : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Halver);
    void OnAudioFilterRead(Transil::Array<float>* data, int32_t channels)
    {
        Count(data, channels);
        float* samples = data->Data();
        for (int32_t i = 0; i < data->Length(); ++i)
            samples[i] *= 0.5f;
    }
};
TRANSIL_DEFINE_CLASS(Halver, "Game", "AudioFilterHalver", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnAudioFilterRead);
}

// Scribbles over the block, then throws.
struct Thrower : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Thrower);
    void OnAudioFilterRead(Transil::Array<float>* data, int32_t channels)
    {
        Count(data, channels);
        for (int32_t i = 0; i < data->Length(); ++i)
            data->Data()[i] = 99.0f;
        Transil::Raise<Transil::InvalidOperationException>("filter refused");
    }
};
TRANSIL_DEFINE_CLASS(Thrower, "Game", "AudioFilterThrower", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnAudioFilterRead);
}

// Makes a constant signal of its own (a source without clip plays it).
struct Generator : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Generator);
    void OnAudioFilterRead(Transil::Array<float>* data, int32_t channels)
    {
        Count(data, channels);
        for (int32_t i = 0; i < data->Length(); ++i)
            data->Data()[i] = 0.125f;
    }
};
TRANSIL_DEFINE_CLASS(Generator, "Game", "AudioFilterGenerator", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnAudioFilterRead);
}

}  // namespace AudioFilterScripts

// A built-in filter of the kit's pass-through type that records every parameter push with the unit's bypass
// state at that moment.
class TestBuiltInFilter : public AudioFilter {
    VEXIL_DECLARE_OBJECT_CLASS(TestBuiltInFilter, AudioFilter)
public:
    struct Push {
        float level;
        bool bypassed;
    };
    TestBuiltInFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode)
    {
        m_DSPType = AUDIOKIT_DSP_TYPE_MIXER;
    }
    void SetDSPType(int type) { m_DSPType = type; }
    void UpdateParameters() override
    {
        DSP* dsp = GetDSP();
        if (dsp == nullptr)
            return;
        bool bypassed = false;
        dsp->getBypass(&bypassed);
        pushes.push_back({level, bypassed});
        dsp->setParameter(0, level);
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    float level = 0.5f;
    std::vector<Push> pushes;
};
VEXIL_IMPLEMENT_OBJECT_CLASS(TestBuiltInFilter, 296, false)

namespace {

using AudioFilterScripts::g_Calls;
using Vexil::GameObject;

class AudioFilterTest : public LifecycleTest::ScriptBehaviourTest {
protected:
    void RegisterClasses() override
    {
        RegisterAudioClassLifecycles();
        SetClassLifecycleCallbacks(TestBuiltInFilter::GetClassIDStatic(), &TestBuiltInFilter::RegisterClass, nullptr,
                                   nullptr, nullptr);
    }
    void SetUp() override
    {
        ScriptBehaviourTest::SetUp();
        GetManagerContext().InitializeClassIDs();
        InstallAudioModule();
        m_Audio = AudioTest::MakeOfflineAudioManager();
        ASSERT_NE(m_Audio->GetAudioKitSystem(), nullptr);
        // A second of a constant 48 kHz mono signal at a quarter of full scale.
        m_Path = AudioTest::WriteTemporaryFile(
            AudioKitTest::MakeWAVFile(std::vector<int16_t>(48000, int16_t(8192)), 1, 48000), "audiofilter");
        ASSERT_FALSE(m_Path.empty());
        g_Calls = 0;
        AudioFilterScripts::g_LastArray = nullptr;
    }
    void TearDown() override
    {
        for (AudioClip* clip : m_Clips)
            DeleteObject(clip);
        AudioTest::DeleteOfflineAudioManager(m_Audio);
        ScriptBehaviourTest::TearDown();
        UninstallAudioModule();
        std::remove(m_Path.c_str());
    }
    AudioClip* Clip()
    {
        m_Clips.push_back(AudioTest::MakeFileClip(m_Path, 44 + 96000));
        return m_Clips.back();
    }
    // A looping source of the clip (none: a source that plays its script filter).
    AudioSource& Source(GameObject& gameObject, AudioClip* clip)
    {
        return AudioTest::AddSource(gameObject, clip, true);
    }
    template <class ScriptClass>
    TransilBehaviour& Script(GameObject& gameObject)
    {
        TransilBehaviour* behaviour = AddScript(gameObject, Transil::ClassOf<ScriptClass>());
        EXPECT_NE(behaviour, nullptr);
        return *behaviour;
    }
    template <class Component>
    Component& Add(GameObject& gameObject)
    {
        auto* component = Make<Component>();
        gameObject.AddComponentInternal(component);
        return *component;
    }
    // One block of the mix; its first frame's left channel (the signals are constant).
    float PullLevel()
    {
        std::vector<float> out(1024 * 2);
        EXPECT_EQ(m_Audio->GetAudioKitSystem()->mixOffline(out.data(), 1024), AUDIOKIT_OK);
        return out[2 * 512];
    }
    float StartAndPull(AudioSource& source)
    {
        source.Play();
        m_Audio->Update();
        return PullLevel();
    }
    static bool Bypassed(DSP* dsp)
    {
        bool bypassed = false;
        EXPECT_EQ(dsp->getBypass(&bypassed), AUDIOKIT_OK);
        return bypassed;
    }
    static AudioCustomFilter* FilterOf(TransilBehaviour& behaviour) { return behaviour.m_AudioCustomFilter; }

    AudioManager* m_Audio = nullptr;
    std::vector<AudioClip*> m_Clips;
    std::string m_Path;
};

TEST_F(AudioFilterTest, AScriptFilterShapesItsSourceAndPassesTheInputWhileDisabled)
{
    GameObject& speaker = MakeObject("Speaker");
    AudioSource& source = Source(speaker, Clip());
    TransilBehaviour& halver = Script<AudioFilterScripts::Halver>(speaker);
    ASSERT_NE(FilterOf(halver), nullptr);

    halver.SetEnabled(false);
    const float input = StartAndPull(source);
    EXPECT_GT(input, 0.2f);
    EXPECT_EQ(g_Calls.load(), 0);

    halver.SetEnabled(true);
    EXPECT_FLOAT_EQ(PullLevel(), input * 0.5f);
    EXPECT_EQ(g_Calls.load(), 1);
    // The block as the script sees it: stereo frames in the pooled array.
    EXPECT_EQ(AudioFilterScripts::g_Channels.load(), 2);
    EXPECT_EQ(AudioFilterScripts::g_Length.load(), 1024 * 2);
    EXPECT_EQ(AudioFilterScripts::g_LastArray.load(), static_cast<void*>(m_Audio->GetScriptBuffers().dspBuffer));

    halver.SetEnabled(false);
    EXPECT_FLOAT_EQ(PullLevel(), input);
    EXPECT_EQ(g_Calls.load(), 1);
}

TEST_F(AudioFilterTest, ANewScriptFilterIsBypassedUntilItsBehavioursStateIsApplied)
{
    // On an inactive game object the behaviour makes no filter of its own.
    GameObject& holder = MakeObject("Holder", false);
    TransilBehaviour& halver = Script<AudioFilterScripts::Halver>(holder);
    ASSERT_EQ(FilterOf(halver), nullptr);
    GameObject& speaker = MakeObject("Speaker");
    const float input = StartAndPull(Source(speaker, Clip()));

    AudioModule* audio = GetAudioModuleInterface();
    ASSERT_NE(audio, nullptr);
    AudioCustomFilter* filter = audio->CreateAudioCustomFilter(halver);
    ASSERT_NE(filter, nullptr);
    DSP* dsp = filter->GetDSP();
    ASSERT_NE(dsp, nullptr);
    EXPECT_EQ(ToAudioKitDSP(audio->GetOrCreateDSP(*filter)), dsp);
    EXPECT_TRUE(Bypassed(dsp));
    ASSERT_EQ(m_Audio->GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, 0), AUDIOKIT_OK);
    EXPECT_FLOAT_EQ(PullLevel(), input);
    EXPECT_EQ(g_Calls.load(), 0);

    EXPECT_EQ(audio->SetBypass(*ToAudioFilterDSP(dsp), false), AUDIOKIT_OK);
    EXPECT_FLOAT_EQ(PullLevel(), input * 0.5f);
    EXPECT_EQ(g_Calls.load(), 1);
    audio->DestroyAudioCustomFilter(filter);
    EXPECT_FLOAT_EQ(PullLevel(), input);
}

TEST_F(AudioFilterTest, AThrowingScriptFilterLogsEveryBlockAndPassesTheInput)
{
    GameObject& speaker = MakeObject("Speaker");
    AudioSource& source = Source(speaker, Clip());
    TransilBehaviour& thrower = Script<AudioFilterScripts::Thrower>(speaker);
    thrower.SetEnabled(false);
    const float input = StartAndPull(source);
    thrower.SetEnabled(true);

    ConsoleCapture log;
    for (int block = 0; block < 3; ++block)
        EXPECT_FLOAT_EQ(PullLevel(), input) << block;
    EXPECT_EQ(g_Calls.load(), 3);
    EXPECT_EQ(log.Count("InvalidOperationException: filter refused"), 3) << log.Text();
    EXPECT_EQ(log.Count("AudioFilterThrower:OnAudioFilterRead"), 3);
}

TEST_F(AudioFilterTest, TheReadCallbackFillsAGarbageOutputWithTheInputWhenTheScriptDoesNotAnswer)
{
    // A kit that hands the unit an output block of garbage still gets the input back from a disabled or
    // throwing script.
    GameObject& holder = MakeObject("Holder");
    TransilBehaviour& thrower = Script<AudioFilterScripts::Thrower>(holder);
    TransilBehaviour& halver = Script<AudioFilterScripts::Halver>(holder);
    halver.SetEnabled(false);
    const struct {
        TransilBehaviour* behaviour;
        const char* what;
    } cases[] = {{&thrower, "throwing"}, {&halver, "disabled"}};
    ConsoleCapture log;
    for (const auto& c : cases) {
        AudioCustomFilter* filter = FilterOf(*c.behaviour);
        ASSERT_NE(filter, nullptr) << c.what;
        AUDIOKIT_DSP_STATE state{filter->GetDSP(), filter};
        std::vector<float> in(256 * 2), out(in.size(), std::nanf(""));
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = float(i) / float(in.size());
        EXPECT_EQ(AudioCustomFilter::ReadCallback(&state, in.data(), out.data(), 256, 2, 2), AUDIOKIT_OK);
        EXPECT_EQ(out, in) << c.what;
        EXPECT_FALSE(filter->IsInCallback());
    }
    EXPECT_EQ(log.Count("filter refused"), 1);
}

TEST_F(AudioFilterTest, ASourceWithoutClipPlaysItsScriptFilterAndStopsWhenTheBehaviourGoes)
{
    GameObject& empty = MakeObject("Empty");
    AudioSource& silent = Source(empty, nullptr);
    {
        ConsoleCapture log;
        silent.Play();
        EXPECT_TRUE(
            log.Contains("Only custom filters can be played. Please add a custom filter or an audioclip to "
                         "the audiosource (Empty)."));
    }
    EXPECT_FALSE(silent.IsPlaying());

    GameObject& synth = MakeObject("Synth");
    AudioSource& source = Source(synth, nullptr);
    TransilBehaviour& generator = Script<AudioFilterScripts::Generator>(synth);
    EXPECT_FLOAT_EQ(StartAndPull(source), 0.125f);
    EXPECT_TRUE(source.IsPlaying());
    ASSERT_NE(source.GetPlayingDSP(), nullptr);
    EXPECT_EQ(FilterOf(generator)->GetPlayingSource(), &source);

    DestroyObjectImmediate(&generator);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetPlayingDSP(), nullptr);
    EXPECT_FLOAT_EQ(PullLevel(), 0.0f);

    // Without a free voice the filter is refused and stays nobody's.
    m_Audio->m_VirtualVoiceCount = 1;
    m_Audio->AwakeFromLoad(kDefaultAwakeFromLoad);
    GameObject& speaker = MakeObject("Speaker");
    StartAndPull(Source(speaker, Clip()));
    GameObject& crowded = MakeObject("Crowded");
    AudioSource& refused = Source(crowded, nullptr);
    TransilBehaviour& waiting = Script<AudioFilterScripts::Generator>(crowded);
    ConsoleCapture log;
    refused.Play();
    EXPECT_TRUE(log.Contains("Ran out of virtual channels. Sound will not be played."));
    EXPECT_FALSE(refused.IsPlaying());
    EXPECT_EQ(refused.GetPlayingDSP(), nullptr);
    EXPECT_EQ(FilterOf(waiting)->GetPlayingSource(), nullptr);
}

TEST_F(AudioFilterTest, TheListenersChainTakesItsGameObjectsFiltersButNotOnesPlayingThroughASource)
{
    GameObject& speaker = MakeObject("Speaker");
    const float input = StartAndPull(Source(speaker, Clip()));

    // Enabling the listener puts the script filter of its game object on the path of every source.
    GameObject& ear = MakeObject("Ear");
    TransilBehaviour& halver = Script<AudioFilterScripts::Halver>(ear);
    AudioListener& listener = Add<AudioListener>(ear);
    EXPECT_EQ(FilterOf(halver)->GetListener(), &listener);
    EXPECT_FLOAT_EQ(PullLevel(), input * 0.5f);
    // A built-in filter added at run time joins at once (connected: another group cannot take it).
    TestBuiltInFilter& added = Add<TestBuiltInFilter>(ear);
    ASSERT_NE(added.GetDSP(), nullptr);
    EXPECT_EQ(m_Audio->GetChannelGroup_NoFX_IgnoreVolume()->addDSP(added.GetDSP(), 0), 13);
    EXPECT_FLOAT_EQ(PullLevel(), input * 0.5f);

    // A script filter already played by a source stays with it.
    GameObject& both = MakeObject("Both");
    AudioSource& synth = Source(both, nullptr);
    TransilBehaviour& generator = Script<AudioFilterScripts::Generator>(both);
    synth.Play();
    ASSERT_EQ(FilterOf(generator)->GetPlayingSource(), &synth);
    ConsoleCapture log;
    Add<AudioListener>(both);
    EXPECT_TRUE(log.Contains("already plays through its AudioSource"));
    EXPECT_EQ(FilterOf(generator)->GetListener(), nullptr);

    // And a source refuses to play a script filter that a listener took first.
    GameObject& heard = MakeObject("Heard");
    TransilBehaviour& taken = Script<AudioFilterScripts::Generator>(heard);
    AudioListener& third = Add<AudioListener>(heard);
    ASSERT_EQ(FilterOf(taken)->GetListener(), &third);
    AudioSource& late = Source(heard, nullptr);
    late.Play();
    EXPECT_TRUE(log.Contains("GameObject has both an AudioSource and an AudioListener attached."));
    EXPECT_FALSE(late.IsPlaying());
}

TEST_F(AudioFilterTest, AScriptFilterReleasedWithItsSourceComesBackInItsFormerState)
{
    // A disabled source releases its game object's filter units; playing again makes them anew, still working.
    GameObject& speaker = MakeObject("Speaker");
    AudioSource& source = Source(speaker, Clip());
    TransilBehaviour& halver = Script<AudioFilterScripts::Halver>(speaker);
    halver.SetEnabled(false);
    const float input = StartAndPull(source);
    halver.SetEnabled(true);
    EXPECT_FLOAT_EQ(PullLevel(), input * 0.5f);
    source.SetEnabled(false);
    EXPECT_EQ(FilterOf(halver)->GetDSP(), nullptr);
    source.SetEnabled(true);
    EXPECT_FLOAT_EQ(StartAndPull(source), input * 0.5f);

    // A unit released while a source plays it as its voice stops that source first.
    GameObject& synth = MakeObject("Synth");
    AudioSource& player = Source(synth, nullptr);
    AudioSource& other = Source(synth, nullptr);
    TransilBehaviour& generator = Script<AudioFilterScripts::Generator>(synth);
    EXPECT_FLOAT_EQ(StartAndPull(player), input * 0.5f + 0.125f);
    ASSERT_TRUE(player.IsPlaying());
    other.SetEnabled(false);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.GetPlayingDSP(), nullptr);
    EXPECT_EQ(FilterOf(generator)->GetPlayingSource(), nullptr);
    EXPECT_FLOAT_EQ(PullLevel(), input * 0.5f);

    // A destroyed listener no longer holds the script filter it took.
    GameObject& heard = MakeObject("Heard");
    TransilBehaviour& taken = Script<AudioFilterScripts::Generator>(heard);
    AudioListener& listener = Add<AudioListener>(heard);
    ASSERT_EQ(FilterOf(taken)->GetListener(), &listener);
    DestroyObjectImmediate(&listener);
    EXPECT_EQ(FilterOf(taken)->GetListener(), nullptr);
    AudioSource& late = Source(heard, nullptr);
    late.Play();
    EXPECT_TRUE(late.IsPlaying());
}

TEST_F(AudioFilterTest, AKitRebuildGivesEveryFilterAFreshUnitInItsFormerBypassState)
{
    GameObject& speaker = MakeObject("Speaker");
    AudioSource& source = Source(speaker, Clip());
    TransilBehaviour& halver = Script<AudioFilterScripts::Halver>(speaker);
    halver.SetEnabled(false);
    const float input = StartAndPull(source);
    halver.SetEnabled(true);
    // Filters where neither a source nor a listener reaches them: an enabled and a disabled script filter.
    GameObject& loose = MakeObject("Loose");
    TransilBehaviour& enabled = Script<AudioFilterScripts::Halver>(loose);
    TransilBehaviour& disabled = Script<AudioFilterScripts::Thrower>(loose);
    disabled.SetEnabled(false);
    TestBuiltInFilter& builtIn = Add<TestBuiltInFilter>(loose);
    ASSERT_NE(builtIn.GetOrCreateDSP(), nullptr);

    m_Audio->ReloadAudioKit();
    EXPECT_EQ(builtIn.GetDSP(), nullptr);
    ASSERT_NE(FilterOf(enabled)->GetDSP(), nullptr);
    EXPECT_FALSE(Bypassed(FilterOf(enabled)->GetDSP()));
    ASSERT_NE(FilterOf(disabled)->GetDSP(), nullptr);
    EXPECT_TRUE(Bypassed(FilterOf(disabled)->GetDSP()));
    // The source's own filter is made again when it plays.
    EXPECT_FLOAT_EQ(StartAndPull(source), input * 0.5f);
    ASSERT_NE(builtIn.GetOrCreateDSP(), nullptr);
    EXPECT_FALSE(Bypassed(builtIn.GetDSP()));
}

TEST_F(AudioFilterTest, ABuiltInFilterKeepsItsUnitBypassedWhileDisabledAndPushesParametersBeforeLiftingIt)
{
    GameObject& speaker = MakeObject("Speaker");
    AudioSource& source = Source(speaker, Clip());
    TestBuiltInFilter& filter = Add<TestBuiltInFilter>(speaker);
    EXPECT_EQ(AudioFilter::AsAudioFilter(&filter), &filter);
    EXPECT_EQ(AudioFilter::AsAudioFilter(&source), nullptr);
    DSP* dsp = filter.GetDSP();
    ASSERT_NE(dsp, nullptr);
    EXPECT_FALSE(Bypassed(dsp));
    // The pass-through unit sits in the source's chain and changes nothing.
    const float input = StartAndPull(source);
    EXPECT_GT(input, 0.2f);

    filter.SetEnabled(false);
    EXPECT_EQ(filter.GetDSP(), dsp);
    EXPECT_TRUE(Bypassed(dsp));
    filter.level = 0.8f;
    filter.pushes.clear();
    filter.SetEnabled(true);
    ASSERT_EQ(filter.pushes.size(), 1u);
    EXPECT_FLOAT_EQ(filter.pushes[0].level, 0.8f);
    EXPECT_TRUE(filter.pushes[0].bypassed);
    EXPECT_FALSE(Bypassed(dsp));
    float value = 0.0f;
    EXPECT_EQ(dsp->getParameter(0, &value), AUDIOKIT_OK);
    EXPECT_FLOAT_EQ(value, 0.8f);
    EXPECT_FLOAT_EQ(PullLevel(), input);

    // Loading pushes the stored values into an existing unit.
    filter.level = 0.3f;
    filter.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(dsp->getParameter(0, &value), AUDIOKIT_OK);
    EXPECT_FLOAT_EQ(value, 0.3f);

    // A filter made while disabled gets a bypassed unit from whoever asks first.
    GameObject& other = MakeObject("Other", false);
    TestBuiltInFilter& off = Add<TestBuiltInFilter>(other);
    off.SetEnabled(false);
    other.Activate();
    ASSERT_NE(off.GetOrCreateDSP(), nullptr);
    EXPECT_TRUE(Bypassed(off.GetDSP()));
}

TEST_F(AudioFilterTest, AFilterOfTheNoUnitTypeNeverMakesOne)
{
    GameObject& speaker = MakeObject("Speaker", false);
    TestBuiltInFilter& filter = Add<TestBuiltInFilter>(speaker);
    filter.SetDSPType(AudioFilter::kNoDSP);
    AudioListener& listener = Add<AudioListener>(speaker);
    AudioSource& source = Source(speaker, Clip());
    speaker.Activate();
    listener.ApplyFilters();
    source.Play();
    std::vector<DSP*> dsps;
    EXPECT_FALSE(source.GetFilterDSPs(dsps, true));
    EXPECT_EQ(filter.GetOrCreateDSP(), nullptr);
    EXPECT_TRUE(filter.pushes.empty());
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioFilterTest, TheScriptFilterRunsOnTheKitsMixerThread)
{
    // The kit's no-sound output mixes on a thread of its own at the output's pace.
    AudioTest::DeleteOfflineAudioManager(m_Audio);
    AudioManager::SetRequestedOutput(AUDIOKIT_OUTPUTTYPE_NOSOUND);
    m_Audio = static_cast<AudioManager*>(
        CreateObjectFromClassID(AudioManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    GetManagerContext().SetManager(ManagerContext::kAudioManager, m_Audio);
    m_Audio->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(m_Audio->GetAudioKitSystem(), nullptr);

    GameObject& speaker = MakeObject("Speaker");
    AudioSource& source = Source(speaker, Clip());
    TransilBehaviour& halver = Script<AudioFilterScripts::Halver>(speaker);
    source.Play();
    auto waitForCalls = [&](int count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (g_Calls.load() < count && std::chrono::steady_clock::now() < deadline) {
            m_Audio->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return g_Calls.load() >= count;
    };
    EXPECT_TRUE(waitForCalls(3));
    for (int i = 0; i < 20; ++i) {
        halver.SetEnabled(i % 2 == 0);
        m_Audio->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    halver.SetEnabled(true);
    const int before = g_Calls.load();
    EXPECT_TRUE(waitForCalls(before + 2));
    DestroyObjectImmediate(&halver);
    const int after = g_Calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(g_Calls.load(), after);
    EXPECT_TRUE(source.IsPlaying());
}

}  // namespace
