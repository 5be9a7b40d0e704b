// The audio kinds, the stab and the audio update, on fake sources and clips through the package-internal table
// of calls.
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Packages/Tween/ComponentTweens/Internal/TweenComponents.h"
#include "Packages/Tween/ComponentTweens/TestSupport/TweenTestSupport.h"

#include "Runtime/ScriptingAPI/AudioAPI.h"

#include "Platform/Transil/Heap.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace HashTweenAudioTestsFile {

using namespace Packages;
using namespace VexilEngine;
using TweenTest::TweenEngineTest;

namespace {

// Tests the audio tweens without real audio components. The fixture swaps the audio entries of the
// component call table for lambdas over static maps. A test gives an object a source or leaves it
// bare, starts a tween, steps frames of 0.05 s and compares the stored volume, pitch, clip and
// play count with what the tween should have written. The maps outlive a test, so setup empties
// them before it installs the lambdas, and teardown restores the table.
struct FakeSource {
    float volume = 1.0f, pitch = 1.0f;
    AudioClip* clip = nullptr;
    int oneShots = 0;
};
// The fake sources (unbound script objects, held by GC handles) by object, their state, and the clips' lengths.
std::map<GameObject*, AudioSource*> s_SourceOf;
// An entry here is what makes a source live. The value reads and writes use operator[], which
// would add a default source for an unknown pointer, while the liveness check uses count and adds
// nothing.
std::map<AudioSource*, FakeSource> s_Sources;
std::map<AudioClip*, float> s_Lengths;
// Emptied in TearDown rather than SetUp, because each handle has to be freed before it is
// forgotten.
std::vector<uint32_t> s_Handles;
int s_Added = 0;

// The handle keeps the object from being collected while the test knows it only by a raw pointer
// in the static maps.
template <class T>
T* Held()
{
    T* object = Transil::New<T>();
    s_Handles.push_back(Transil::GCHandleNew(object));
    return object;
}

class HashTweenAudio : public TweenEngineTest {
protected:
    void SetUp() override
    {
        TweenEngineTest::SetUp();
        s_SourceOf.clear();
        s_Sources.clear();
        s_Lengths.clear();
        s_Added = 0;
        // Entries not named here, such as those for lights and rigid bodies, stay with the script
        // classes.
        SetTweenComponentCalls({
            .findAudioSource = [](GameObject* target) -> AudioSource* {
                // Asking count first keeps a failed lookup from leaving a null entry in the map.
                return s_SourceOf.count(target) != 0 ? s_SourceOf[target] : nullptr;
            },
            .addAudioSource = [](GameObject* target) -> AudioSource* {
                // Counts only the sources the tween code adds; SourceOn leaves the counter alone.
                ++s_Added;
                AudioSource* source = Held<AudioSource>();
                s_SourceOf[target] = source;
                s_Sources[source] = FakeSource{};
                return source;
            },
            .audioSourceLive = [](AudioSource* source) { return s_Sources.count(source) != 0; },
            .volume = [](AudioSource* source) { return s_Sources[source].volume; },
            .setVolume = [](AudioSource* source, float volume) { s_Sources[source].volume = volume; },
            .pitch = [](AudioSource* source) { return s_Sources[source].pitch; },
            .setPitch = [](AudioSource* source, float pitch) { s_Sources[source].pitch = pitch; },
            .clip = [](AudioSource* source) { return s_Sources[source].clip; },
            .setClip = [](AudioSource* source, AudioClip* clip) { s_Sources[source].clip = clip; },
            .playOneShot =
                [](AudioSource* source, AudioClip* clip) {
                    // Holds only if the stab has set the clip on the source before it plays it.
                    EXPECT_EQ(clip, s_Sources[source].clip);
                    ++s_Sources[source].oneShots;
                },
            .clipLength = [](AudioClip* clip) { return clip != nullptr ? s_Lengths[clip] : 0.0f; },
        });
    }
    void TearDown() override
    {
        // The handles are freed last, so the fake objects are still held while the base fixture
        // tears down.
        ResetTweenComponentCalls();
        TweenEngineTest::TearDown();
        for (uint32_t handle : s_Handles)
            Transil::GCHandleFree(handle);
        s_Handles.clear();
    }
    AudioSource* SourceOn(GameObject* target, float volume, float pitch)
    {
        AudioSource* source = Held<AudioSource>();
        s_SourceOf[target] = source;
        // Volume and pitch are filled by position, so they must stay the first two fields of
        // FakeSource; the clip stays null and the play count 0.
        s_Sources[source] = FakeSource{volume, pitch};
        return source;
    }
};

}  // namespace

TEST_F(HashTweenAudio, AudioToStepsVolumeAndPitchToTheirGoals)
{
    GameObject* speaker = MakeObject("Speaker");
    AudioSource* source = SourceOn(speaker, 1.0f, 1.0f);
    HashTween::AudioTo(speaker, 0.0f, 2.0f, 0.2f);
    // 0.1 s of the 0.2 s, so both values must lie strictly between start and goal.
    Frames(2, 0.05);
    EXPECT_LT(s_Sources[source].volume, 1.0f);
    EXPECT_GT(s_Sources[source].volume, 0.0f);
    EXPECT_GT(s_Sources[source].pitch, 1.0f);
    // Well past the end: the values must equal the goals exactly, with no rounding left over, and
    // the finished tween must no longer be counted.
    Frames(10, 0.05);
    EXPECT_EQ(s_Sources[source].volume, 0.0f);
    EXPECT_EQ(s_Sources[source].pitch, 2.0f);
    EXPECT_EQ(HashTween::Count(speaker), 0);
}

TEST_F(HashTweenAudio, AudioFromStartsAtTheGivenValuesAndReturnsAndTheUpdateDampsTowardTheGoal)
{
    GameObject* speaker = MakeObject("Speaker");
    AudioSource* source = SourceOn(speaker, 0.5f, 1.0f);
    // The source's own 0.5 and 1.0 become the goals, and the arguments become the start.
    HashTween::AudioFrom(speaker, 0.0f, 3.0f, 0.2f);
    EXPECT_EQ(s_Sources[source].volume, 0.0f);  // at once
    EXPECT_EQ(s_Sources[source].pitch, 3.0f);
    Frames(10, 0.05);
    EXPECT_EQ(s_Sources[source].volume, 0.5f);
    EXPECT_EQ(s_Sources[source].pitch, 1.0f);

    // No frame is stepped after this call, so the call itself must move the volume, and only part
    // of the way from 0.5 to 0.
    HashTween::AudioUpdate(speaker, 0.0f, 1.0f, 1.0f);
    EXPECT_LT(s_Sources[source].volume, 0.5f);
    EXPECT_GT(s_Sources[source].volume, 0.0f);
}

TEST_F(HashTweenAudio, AnAudioTweenWithoutASourceLogsAndEnds)
{
    GameObject* mute = MakeObject("Mute");
    LogCapture capture;
    HashTween::AudioTo(mute, 0.0f, 2.0f, 0.2f);
    Frames(3, 0.05);
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "HashTween Error: AudioTo requires an AudioSource."), 1);
    EXPECT_EQ(HashTween::Count(mute), 0);
    // Also shows that no value was read or written, since either would have added an entry.
    EXPECT_TRUE(s_Sources.empty());
}

TEST_F(HashTweenAudio, AStabAddsASourcePlaysTheClipOnceAndLastsItsLengthOverThePitch)
{
    GameObject* drum = MakeObject("Drum");
    AudioClip* clip = Held<AudioClip>();
    s_Lengths[clip] = 1.0f;
    HashTween::Stab(drum, HashTween::HashOf(Transil::String::New("audioclip"), clip, Transil::String::New("pitch"),
                                            Transil::BoxValue(2.0f)));
    Frames(2, 0.05);
    // An assertion that stops the test, because without an added source the lookup below would
    // yield null.
    ASSERT_EQ(s_Added, 1);
    AudioSource* source = s_SourceOf[drum];
    EXPECT_EQ(s_Sources[source].clip, clip);
    EXPECT_EQ(s_Sources[source].oneShots, 1);
    Frames(6, 0.05);  // 0.4 s of the 0.5 s
    EXPECT_EQ(HashTween::Count(drum), 1);
    // Twelve frames make 0.6 s, past the 1.0 / 2.0 = 0.5 s the stab lasts.
    Frames(4, 0.05);
    EXPECT_EQ(HashTween::Count(drum), 0);
    EXPECT_EQ(s_Sources[source].oneShots, 1);
}

TEST_F(HashTweenAudio, AStabAtAPitchOfZeroLastsTheClipsLength)
{
    GameObject* drum = MakeObject("Drum");
    SourceOn(drum, 1.0f, 1.0f);
    AudioClip* clip = Held<AudioClip>();
    // Dividing this by the pitch of 0 would give no finite end, so the stab has to last 0.3 s: it
    // still runs after 0.2 s and is gone after 0.4 s.
    s_Lengths[clip] = 0.3f;
    LogCapture capture;
    HashTween::Stab(drum, HashTween::HashOf(Transil::String::New("audioclip"), clip, Transil::String::New("pitch"),
                                            Transil::BoxValue(0.0f)));
    Frames(4, 0.05);
    EXPECT_EQ(HashTween::Count(drum), 1);
    Frames(4, 0.05);
    EXPECT_EQ(HashTween::Count(drum), 0);
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(),
                                           "HashTween: a stab at a pitch of zero or below lasts the clip's length."),
              1);
    EXPECT_EQ(s_Added, 0);  // the object's own source
}

}  // namespace HashTweenAudioTestsFile
