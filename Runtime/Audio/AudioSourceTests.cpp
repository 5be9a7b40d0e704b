// Audio sources and listeners on game objects, over the audio manager on the kit's offline output: playing,
// restarting, one-shots and stops; pitch refusals; the loaded-data clamps and curve defaults; scheduled starts that
// pauses push later; the rolloff the kit asks for; the distance values handed to a channel; and the update step
// chosen by whether a rigid body carries the object.
#include "Runtime/Audio/AudioSource.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Audio/TestSupport/OfflineAudioSceneTest.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Platform/AudioKit/TestSupport/ToneFiles.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <thread>

using namespace AudioKit;
using Vexil::GameObject;

namespace {

// A mono clip file of a small saw tooth.
std::vector<uint8_t> MakeSourceWAV(int frames, int rate)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    // Sample i is 1000 + i % 100: the wave climbs from 1000 to 1099 and drops back every 100
    // frames, so frame 250 holds 1050. No sample is zero and all fit 16 bits.
    for (int i = 0; i < frames; ++i)
        samples[size_t(i)] = int16_t(1000 + i % 100);
    return AudioKitTest::MakeWAVFile(samples, 1, rate);
}

// Fixture over an offline output: sound is mixed only when a test calls Pull, so the clock stands
// still between pulls and tick counts can be compared exactly. The manager does its part only when
// a test calls its Update or FixedUpdate.
class AudioSourceTest : public AudioTest::OfflineAudioSceneTest {
protected:
    void SetUp() override
    {
        OfflineAudioSceneTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function. Without this check
        // the lines below would go on with a manager that may not be set up.
        if (HasFatalFailure())
            return;
        ASSERT_NE(m_Audio->GetSoundManager(), nullptr);
        m_Audio->GetAudioKitSystem()->getSoftwareFormat(&m_Rate, nullptr, nullptr, nullptr, nullptr, nullptr);
        // 48000 frames at 48000 Hz make a clip of exactly one second; the test that plays a clip
        // to its end depends on this length.
        WriteClipFile(MakeSourceWAV(48000, 48000), "audiosource");
    }
    AudioSource& Source(GameObject& gameObject, AudioClip* clip)
    {
        return AudioTest::AddSource(gameObject, clip, false);
    }
    AudioListener& Listener(GameObject& gameObject)
    {
        auto* listener = Make<AudioListener>();
        // The component joins its object before it awakes. Tests that add several listeners depend
        // on the order of these calls, since the newest enabled listener becomes the manager's
        // current one.
        gameObject.AddComponentInternal(listener);
        listener->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *listener;
    }
    void Pull(unsigned frames)
    {
        // The output is stereo, two floats per frame, while mixOffline counts frames: Pull(1024)
        // needs 2048 floats. A failed assertion here leaves only this helper; the calling test
        // continues.
        std::vector<float> out(size_t(frames) * 2);
        ASSERT_EQ(m_Audio->GetAudioKitSystem()->mixOffline(out.data(), frames), AUDIOKIT_OK);
    }
    // The main voice's start tick on the DSP clock. The source must have a main voice, because the
    // channel pointer is used without a check.
    static uint64_t StartDelay(const AudioSource& source)
    {
        unsigned hi = 0, lo = 0;
        source.GetMainChannel().Get()->GetAudioKitChannel()->getDelay(AUDIOKIT_DELAYTYPE_DSPCLOCK_START, &hi, &lo);
        // The kit returns the tick as two 32-bit halves. The high one is widened before the shift,
        // since shifting a 32-bit value by 32 is undefined; hi 1 and lo 5 give 4294967301.
        return (uint64_t(hi) << 32) | lo;
    }
    // Output rate in ticks per second, read from the kit in SetUp; tests use it to turn seconds
    // into expected start ticks.
    int m_Rate = 0;
};

TEST_F(AudioSourceTest, PlayRestartsTheMainVoiceWhileOneShotsPlayOnUntilStoppedWithThem)
{
    GameObject& gameObject = MakeGameObject("Speaker");
    AudioSource& source = Source(gameObject, Clip());
    source.Play();
    m_Audio->Update();
    ASSERT_TRUE(source.IsPlaying());
    const SoundChannelInstance* first = source.GetMainChannel().Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetOwningSource(), &source);

    AudioClip* shot = Clip();
    // Each one-shot gets a channel of its own, even for the same clip, so two calls count as two.
    source.PlayOneShot(shot, 0.5f);
    source.PlayOneShot(shot, 0.5f);
    EXPECT_EQ(source.GetOneShotCount(), 2u);

    // A playing source restarts on a new voice; the one-shots keep theirs.
    source.Play();
    // Only the presence of a voice is checked. The pointer in first belongs to the voice before
    // the restart and must not be followed from here on.
    EXPECT_NE(source.GetMainChannel().Get(), nullptr);
    EXPECT_EQ(source.GetOneShotCount(), 2u);

    source.Stop(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetOneShotCount(), 2u);
    // The main voice is gone, but the source stays in the manager's list while one-shots still
    // sound; it leaves only when they are stopped too.
    EXPECT_TRUE(source.SourceNode().IsInList());

    source.Stop(true);
    EXPECT_EQ(source.GetOneShotCount(), 0u);
    EXPECT_FALSE(source.SourceNode().IsInList());
    // One more update and one mixed block after the stop exercise the manager and the kit with the
    // voices already gone.
    m_Audio->Update();
    Pull(1024);
}

TEST_F(AudioSourceTest, APausedSourceResumesAndADisabledOnePlaysNothing)
{
    GameObject& gameObject = MakeGameObject("Speaker");
    AudioSource& source = Source(gameObject, Clip());
    source.Play();
    const SoundChannelInstance* voice = source.GetMainChannel().Get();
    source.Pause();
    EXPECT_TRUE(voice->GetPaused());
    source.Play();
    // Play on a paused voice continues that same voice, whereas Play on a running one starts it
    // anew.
    EXPECT_EQ(source.GetMainChannel().Get(), voice);
    EXPECT_FALSE(voice->GetPaused());

    // Disabling drops the main voice and releases the groups, so voice must not be read after this
    // line.
    source.SetEnabled(false);
    EXPECT_EQ(source.GetMainChannel().Get(), nullptr);
    EXPECT_EQ(source.GetDryGroup(), nullptr);
    ConsoleCapture log;
    source.Play();
    EXPECT_TRUE(log.Contains("Can not play a disabled audio source"));
    EXPECT_EQ(source.GetMainChannel().Get(), nullptr);
}

TEST_F(AudioSourceTest, AKitCallThatFailsIsReportedWithItsPlaceAndGoesOn)
{
    GameObject& gameObject = MakeGameObject("Speaker");
    AudioSource& source = Source(gameObject, Clip());
    // The maximum is lowered before Play so that the voice starts with the range 1 to 5; the later
    // minimum of 10 then lies past it.
    source.SetMaxDistance(5.0f);
    source.Play();
    ConsoleCapture log;
    source.SetMinDistance(10.0f);  // stored, but the voice refuses a minimum past its maximum
    EXPECT_TRUE(log.Contains("Runtime/Audio/AudioSource("));
    // The two searches skip the line number between them and the result text after the last
    // parenthesis. The middle is the call's own source text, so renaming a variable in that call
    // changes the message and fails this test.
    EXPECT_TRUE(log.Contains(") : Error executing channel.set3DMinMaxDistance(m_MinDistance, m_MaxDistance) ("));
    EXPECT_FLOAT_EQ(source.GetMinDistance(), 10.0f);
    EXPECT_NE(source.GetMainChannel().Get(), nullptr) << "the voice plays on";
}

TEST_F(AudioSourceTest, EndedVoicesLeaveTheSourceAndAnEndedSourceLeavesTheManager)
{
    GameObject& gameObject = MakeGameObject("Speaker");
    AudioClip* clip = Clip();
    AudioSource& source = Source(gameObject, clip);
    source.PlayOneShot(clip, 1.0f);
    source.Play();
    m_Audio->Update();
    // The clip lasts a second: pull past its end and let the kit report the ends.
    for (int i = 0; i < 60; ++i) {
        // 60 pulls of 1024 frames are 61440 frames, 1.28 seconds at 48000 Hz, which outlasts the
        // one-second clip. Each pull is followed by an update so that the manager can handle the
        // ends the mix has reached.
        Pull(1024);
        m_Audio->Update();
    }
    EXPECT_EQ(source.GetMainChannel().Get(), nullptr);
    EXPECT_EQ(source.GetOneShotCount(), 0u);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SetPitchRefusesWhatTheVoiceCannotPlay)
{
    GameObject& gameObject = MakeGameObject("Speaker");
    AudioClip* clip = Clip();
    AudioSource& source = Source(gameObject, clip);
    // A valid value other than the default 1 comes first, so a refused call can be seen to leave
    // the old pitch in place.
    source.SetPitch(1.5f);
    const struct {
        float pitch;
        const char* message;
    } refused[] = {
        {std::numeric_limits<float>::infinity(), "Attempt to set pitch to infinite value"},
        {std::numeric_limits<float>::quiet_NaN(), "Attempt to set pitch to NaN value"},
    };
    for (const auto& c : refused) {
        // A new capture for each case keeps the message of an earlier one from satisfying the
        // search.
        ConsoleCapture log;
        source.SetPitch(c.pitch);
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_FLOAT_EQ(source.GetPitch(), 1.5f);
    }
    // Backwards only where the clip is decoded whole.
    clip->m_CompressionFormat = 1;
    clip->m_LoadType = 2;
    ConsoleCapture log;
    source.SetPitch(-1.0f);
    EXPECT_TRUE(log.Contains("Attempt to set pitch to a negative value"));
    EXPECT_FLOAT_EQ(source.GetPitch(), 1.5f);
    // Only the load type changes here, with the compression format kept, and the same -1 that was
    // refused is now stored.
    clip->m_LoadType = 0;
    source.SetPitch(-1.0f);
    EXPECT_FLOAT_EQ(source.GetPitch(), -1.0f);
}

TEST_F(AudioSourceTest, ConsistencyClampsTheFieldsAndFillsTheCurves)
{
    // This source is never added to a game object, so nothing else deletes it and the test must do
    // so at its end.
    auto* source = Make<AudioSource>();
    // As constructed the pan level is 1; a reset source gets 0 from the consistency check.
    ASSERT_EQ(source->GetPanLevelCurve().GetKeyCount(), 1);
    EXPECT_FLOAT_EQ(source->GetPanLevelCurve().GetKey(0).value, 1.0f);
    source->Reset();
    EXPECT_FLOAT_EQ(source->GetPanLevelCurve().GetKey(0).value, 0.0f);
    AnimationCurve& rolloff = source->GetRolloffCurve();
    ASSERT_EQ(rolloff.GetKeyCount(), 2);
    EXPECT_FLOAT_EQ(rolloff.GetKey(0).value, 1.0f);
    EXPECT_FLOAT_EQ(rolloff.GetKey(1).time, 1.0f);
    EXPECT_FLOAT_EQ(rolloff.GetKey(1).value, 0.0f);
    ASSERT_EQ(source->GetReverbZoneMixCurve().GetKeyCount(), 1);
    EXPECT_FLOAT_EQ(source->GetReverbZoneMixCurve().GetKey(0).value, 1.0f);

    const AnimationCurve::Keyframe loud(0.0f, 7.0f);
    // The value 7 lies above the curve's limit, so the check must pull the key down to 1.1.
    source->GetReverbZoneMixCurve().Assign(&loud, &loud + 1);
    source->SetVolume(0.5f);
    source->SetMinDistance(20.0f);
    source->SetMaxDistance(10.0f);  // below the minimum: held at it
    source->CheckConsistency();
    EXPECT_FLOAT_EQ(source->GetReverbZoneMixCurve().GetKey(0).value, 1.1f);
    // The comparison is strict: a maximum merely equal to the minimum would fail.
    EXPECT_GT(source->GetMaxDistance(), source->GetMinDistance());
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.5f);
    DeleteObject(source);
}

TEST_F(AudioSourceTest, ScheduledStartsLandOnTheDSPClockAndPausesPushThemLater)
{
    GameObject& gameObject = MakeGameObject("Speaker");
    AudioSource& source = Source(gameObject, Clip());
    // Moves the clock off its start, so that a delay counted from now differs from one counted
    // from zero.
    Pull(4096);
    const uint64_t now = m_Audio->GetDSPClock();
    source.Play(-0.5);
    m_Audio->Update();
    ASSERT_TRUE(source.HasScheduledStart());
    // A negative time counts from the present: at 48000 Hz, -0.5 gives now + 24000. Nothing is
    // pulled between reading now and this check, so the clock cannot have moved.
    EXPECT_EQ(StartDelay(source), now + uint64_t(0.5 * m_Rate));
    EXPECT_TRUE(source.SourceNode().IsInList());

    m_Audio->SetPause(true);
    // Two blocks of 2048 frames pass during the pause, and ending it moves the pending start by
    // the same 4096 ticks.
    Pull(2048);
    Pull(2048);
    m_Audio->SetPause(false);
    EXPECT_EQ(StartDelay(source), now + uint64_t(0.5 * m_Rate) + 4096);

    // An absolute time counts the audio clock without its pauses.
    AudioSource& later = Source(MakeGameObject("Later"), Clip());
    later.Play(2.0);
    m_Audio->Update();
    // Paused ticks are added because the DSP clock runs on during a pause: at 48000 Hz with 4096
    // paused ticks, time 2.0 falls on tick 100096.
    EXPECT_EQ(StartDelay(later), uint64_t(2.0 * m_Rate) + m_Audio->GetAccumulatedPausedTicks());
}

TEST_F(AudioSourceTest, TheRolloffCallbackAnswersEachModeForItsSource)
{
    GameObject& gameObject = MakeGameObject("Speaker");
    AudioSource& source = Source(gameObject, Clip());
    source.Play();
    m_Audio->Update();
    Channel* channel = source.GetMainChannel().Get()->GetAudioKitChannel();
    ASSERT_NE(channel, nullptr);
    // The logarithmic gains fit min / (min + scale * (distance - min)), held at 1 inside the
    // minimum: scale 2 at distance 2 gives 1 / (1 + 2) = 1/3. The linear ones fit (max - distance)
    // / (max - min): (11 - 6) / 10 = 0.5, held between 0 and 1. The custom row samples the curve
    // at 5 / 10.
    const struct {
        AudioSource::RolloffMode mode;
        float minDistance, maxDistance, rolloffScale, distance, gain;
    } cases[] = {
        {AudioSource::kRolloffLogarithmic, 1, 500, 1, 0.5f, 1.0f},
        {AudioSource::kRolloffLogarithmic, 1, 500, 1, 2, 0.5f},
        {AudioSource::kRolloffLogarithmic, 1, 500, 1, 10, 0.1f},
        {AudioSource::kRolloffLogarithmic, 1, 500, 2, 2, 1.0f / 3.0f},
        {AudioSource::kRolloffLinear, 1, 11, 1, 6, 0.5f},
        {AudioSource::kRolloffLinear, 1, 11, 1, 11, 0.0f},
        {AudioSource::kRolloffLinear, 1, 11, 1, 20, 0.0f},
        {AudioSource::kRolloffLinear, 1, 11, 1, 0.5f, 1.0f},
        {AudioSource::kRolloffCustom, 1, 10, 1, 5, 0.5f},
    };
    for (const auto& c : cases) {
        source.SetRolloffMode(c.mode);
        source.SetMinDistance(c.minDistance);
        source.SetMaxDistance(c.maxDistance);
        m_Audio->m_RolloffScale = c.rolloffScale;
        // No update runs between the setters and this call, so the callback has to answer from the
        // source's values as they stand.
        EXPECT_NEAR(AudioSource::RolloffCallback(channel, c.distance), c.gain, 1e-5f)
            << int(c.mode) << " at " << c.distance;
    }
    // A voice without source (or no voice record at all) is left at full gain.
    EXPECT_FLOAT_EQ(AudioSource::RolloffCallback(nullptr, 100.0f), 1.0f);
}

TEST_F(AudioSourceTest, DistanceCurvesSetPanLevelReverbMixAndSpread)
{
    GameObject& ear = MakeGameObject("Ear");
    Listener(ear);
    GameObject& gameObject = MakeGameObject("Speaker");
    AudioSource& source = Source(gameObject, Clip());
    source.SetMaxDistance(100.0f);
    const AnimationCurve::Keyframe spread[] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    source.GetSpreadCurve().Assign(spread, spread + 2);
    source.Play();
    // Room is in hundredths of a decibel: a mix of 0.5 gives 2000 * log10(0.5) = -602, and 0 gives
    // the floor of -10000. Mixes between 1 and 1.1 add up to 10 dB on top, hence 1000.
    const struct {
        float mix;
        int32_t room;
    } mixes[] = {{1.0f, 0}, {0.5f, -602}, {1.1f, 1000}, {0.0f, -10000}};
    TransformOf(gameObject).SetPosition(Vector3f(50.0f, 0.0f, 0.0f));
    for (const auto& c : mixes) {
        // A curve with one key has the same value at every distance, so the position does not
        // influence the mix under test.
        const AnimationCurve::Keyframe key(0.0f, c.mix);
        source.GetReverbZoneMixCurve().Assign(&key, &key + 1);
        m_Audio->Update();
        AUDIOKIT_REVERB_CHANNELPROPERTIES reverb{};
        source.GetMainChannel().Get()->getReverbProperties(&reverb);
        EXPECT_EQ(reverb.Room, c.room) << c.mix;
    }
    // The speaker is 50 away with a maximum of 100, so the spread curve is read at 0.5 and yields
    // 0.5; times 360 degrees that is 180.
    EXPECT_NEAR(source.GetMainChannel().Get()->Parameters().spread, 180.0f, 0.01f);
    source.SetBypassReverbZones(true);
    m_Audio->Update();
    AUDIOKIT_REVERB_CHANNELPROPERTIES reverb{};
    source.GetMainChannel().Get()->getReverbProperties(&reverb);
    EXPECT_EQ(reverb.Room, -10000);
}

TEST_F(AudioSourceTest, ARigidBodyMovesUpdatesIntoTheFixedStep)
{
    GameObject& carried = MakeGameObject("Carried");
    // The body sits on the parent only, so the child's components must find it by looking up
    // through their ancestors.
    carried.AddComponentInternal(Make<SceneTest::BodyComponent>());
    GameObject& child = MakeGameObject("Child", &carried);
    AudioListener& ear = Listener(child);
    AudioSource& source = Source(child, Clip());
    GameObject& free = MakeGameObject("Free");
    AudioListener& other = Listener(free);
    source.Play();
    // Both steps run, so each component gets its first update and settles its mode, whichever step
    // it belongs to.
    m_Audio->Update();
    m_Audio->FixedUpdate();
    EXPECT_EQ(ear.GetVelocityUpdateMode(), 1);
    EXPECT_EQ(other.GetVelocityUpdateMode(), 2);
    // The last listener added is the one the sources measure from.
    EXPECT_EQ(m_Audio->GetAudioListener(), &other);
    // Disabling unregisters the newest listener, and the manager falls back to the one added
    // before it.
    other.SetEnabled(false);
    EXPECT_EQ(m_Audio->GetAudioListener(), &ear);
}

}  // namespace

namespace {

// Run under the thread sanitizer: a pulling thread mixes blocks (the master DSP advancing the DSP clock) while the
// main thread schedules, pauses and reads the clock.
TEST_F(AudioSourceTest, OfflinePullsRaceMainThreadSchedulingWithoutADataRace)
{
    GameObject& gameObject = MakeGameObject("Speaker");
    AudioSource& source = Source(gameObject, Clip());
    // Written by the main thread and read by the puller; a plain bool would itself be a data race.
    std::atomic<bool> done{false};
    std::thread puller([&] {
        // The buffer lives inside the thread's function, so the two threads share only the audio
        // system and the flag.
        std::vector<float> out(256 * 2);
        while (!done.load())
            m_Audio->GetAudioKitSystem()->mixOffline(out.data(), 256);
    });
    uint64_t last = 0;
    for (int i = 0; i < 200; ++i) {
        // Even rounds schedule a start 0.01 seconds ahead, odd ones start at once. With a pause
        // every third round, six rounds cover all four combinations.
        source.Play(i % 2 == 0 ? -0.01 : 0.0);
        m_Audio->Update();
        m_Audio->SetPause(i % 3 == 0);
        const uint64_t now = m_Audio->GetDSPClock();
        // The clock may stand still between rounds but must not run backwards, whether paused or
        // not. The checks in this loop do not return early: leaving the test with the thread still
        // joinable would terminate the program.
        EXPECT_GE(now, last);
        last = now;
        // The comparison holds for any unsigned value; what counts is the load itself, a
        // main-thread read of the tick that the mixing thread advances.
        EXPECT_GE(GetAudioDSPClock().dspTick.load(std::memory_order_relaxed), 0u);
    }
    done = true;
    // The puller must have finished before the test ends, since it reaches the manager and the
    // flag by reference.
    puller.join();
    m_Audio->SetPause(false);
    source.Stop(true);
}

}  // namespace
