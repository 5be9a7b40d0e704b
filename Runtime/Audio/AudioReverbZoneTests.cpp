// Reverb zones over the audio manager on the kit's offline output: the preset values a zone starts with and
// copies on load, the user record (for 27 and for every index outside the table, negative ones included), the
// consistency clamps, and the life cycle: a reverb made and activated on enable, heard at the listener,
// deactivated on disable, released by the kit's close and made again by the rebuild.
#include "Runtime/Audio/AudioReverbZone.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/TestSupport/OfflineAudioSceneTest.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Platform/AudioKit/TestSupport/ToneFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace AudioKit;
using Vexil::GameObject;

namespace {

// Gives the tests a clip to play: one second of a 440 Hz sine, mono at 48000 Hz.
class AudioReverbZoneTest : public AudioTest::OfflineAudioSceneTest {
protected:
    void SetUp() override
    {
        OfflineAudioSceneTest::SetUp();
        WriteClipFile(AudioKitTest::MakeWAVFile(AudioKitTest::SineSamples(440.0f, 0.5f, 48000, 48000), 1, 48000),
                      "reverbzone");
    }
    AudioReverbZone& Zone(GameObject& gameObject)
    {
        auto* zone = Make<AudioReverbZone>();
        gameObject.AddComponentInternal(zone);
        // Called by hand to stand in for a load; it applies the preset and updates the reverb if
        // there is one.
        zone->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *zone;
    }
    AudioSource& LoopingSource(GameObject& gameObject) { return AudioTest::AddSource(gameObject, Clip(), true); }
    void ListenAt(float x)
    {
        m_Audio->UpdateListener({x, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    }
    float PullRMS(unsigned frames) { return AudioTest::PullRMS(*m_Audio, frames); }
    static bool Active(AudioReverbZone& zone)
    {
        bool active = false;
        // A missing reverb fails the test here, yet the method goes on and returns false. An
        // expectation of "inactive" therefore cannot pass merely because the reverb is gone.
        EXPECT_NE(zone.GetReverb(), nullptr);
        if (zone.GetReverb() != nullptr) {
            zone.GetReverb()->getActive(&active);
        }
        return active;
    }
};

TEST_F(AudioReverbZoneTest, ZonesStartGenericCopyTheirPresetAndClamp)
{
    GameObject& holder = MakeGameObject("Zone");
    AudioReverbZone& zone = Zone(holder);
    EXPECT_EQ(zone.m_MinDistance, 10.0f);
    EXPECT_EQ(zone.m_MaxDistance, 15.0f);
    EXPECT_EQ(zone.m_ReverbPreset, 1);
    // From here on the values are those of preset 1, copied from the table rather than set by the
    // field initialisers.
    EXPECT_EQ(zone.m_Room, -1000);
    EXPECT_EQ(zone.m_RoomHF, -100);
    EXPECT_FLOAT_EQ(zone.m_DecayTime, 1.49f);
    EXPECT_FLOAT_EQ(zone.m_DecayHFRatio, 0.83f);
    EXPECT_EQ(zone.m_Reflections, -2602);
    EXPECT_FLOAT_EQ(zone.m_ReflectionsDelay, 0.007f);
    EXPECT_EQ(zone.m_Reverb, 200);
    EXPECT_FLOAT_EQ(zone.m_ReverbDelay, 0.011f);
    EXPECT_EQ(zone.m_HFReference, 5000.0f);
    EXPECT_EQ(zone.m_LFReference, 250.0f);
    EXPECT_EQ(zone.m_Diffusion, 100.0f);
    EXPECT_EQ(zone.m_Density, 100.0f);
    EXPECT_EQ(zone.m_RoomRolloffFactor, 0.0f);

    // Loading preset 5 overwrites what was stored.
    zone.m_ReverbPreset = 5;
    // These differ from preset 5's values, so the copy shows: m_Room goes from -3 to -1000 and the
    // rolloff factor from 4 to 0.
    zone.m_Room = -3;
    zone.m_DecayTime = 9.0f;
    zone.m_RoomRolloffFactor = 4.0f;
    zone.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(zone.m_Room, -1000);
    EXPECT_EQ(zone.m_RoomHF, -6000);
    EXPECT_FLOAT_EQ(zone.m_DecayTime, 0.5f);
    EXPECT_EQ(zone.m_Reverb, -1104);
    EXPECT_EQ(zone.m_RoomRolloffFactor, 0.0f);

    // The user record for 27 and for every index outside the table: the zone's own values.
    zone.m_Room = -250;
    zone.m_DecayTime = 3.5f;
    // The zone's own preset is still 5, so the argument alone decides which record comes back. The
    // large negative index shows that the range check holds far from the table too.
    for (int preset : {27, -1, 28, -2147483647}) {
        SCOPED_TRACE(preset);
        const AUDIOKIT_REVERB_PROPERTIES p = zone.GetReverbProperties(preset);
        EXPECT_EQ(p.Environment, -1);
        EXPECT_EQ(p.Flags, 0x33fu);
        EXPECT_EQ(p.Room, -250);
        EXPECT_FLOAT_EQ(p.DecayTime, 3.5f);
        EXPECT_FLOAT_EQ(p.ModulationTime, 0.25f);
        EXPECT_FLOAT_EQ(p.DecayLFRatio, 1.0f);
    }
    zone.m_ReverbPreset = -1;
    zone.ApplyPreset();
    EXPECT_EQ(zone.m_Room, -250) << "a negative preset copies the zone onto itself";
    // The last index of the table: an Environment of 25 proves that the table was read, as the
    // user record would give -1.
    EXPECT_EQ(zone.GetReverbProperties(26).Environment, 25);
    EXPECT_EQ(zone.GetReverbProperties(0).Flags, 0x33fu);

    // Each value is put outside its range, some above and some below: 30 falls to 20 and 500 rises
    // to 1000. The maximum distance of 5 is valid alone but lies under the minimum, so it rises to
    // 10.
    zone.m_DecayTime = 30.0f;
    zone.m_ReflectionsDelay = 0.5f;
    zone.m_HFReference = 500.0f;
    zone.m_MinDistance = 10.0f;
    zone.m_MaxDistance = 5.0f;
    zone.m_Room = 5;
    zone.CheckConsistency();
    EXPECT_EQ(zone.m_DecayTime, 20.0f);
    EXPECT_FLOAT_EQ(zone.m_ReflectionsDelay, 0.3f);
    EXPECT_EQ(zone.m_HFReference, 1000.0f);
    EXPECT_EQ(zone.m_MaxDistance, 10.0f);
    EXPECT_EQ(zone.m_Room, 0);
    zone.m_MinDistance = -4.0f;
    zone.CheckConsistency();
    EXPECT_EQ(zone.m_MinDistance, 0.0f);
}

TEST_F(AudioReverbZoneTest, AnEnabledZoneIsHeardAtTheListenerAndSurvivesTheKitsRebuild)
{
    GameObject& speaker = MakeGameObject("Speaker");
    AudioSource& source = LoopingSource(speaker);
    source.Play();
    m_Audio->Update();
    ListenAt(0.0f);
    // At 48000 Hz, 9600 frames hold 88 whole cycles of the 440 Hz tone, so the level does not
    // depend on where in a cycle the pull starts.
    const float dry = PullRMS(9600);
    // Makes sure the tone is playing; on silence the later comparison with the dry level would
    // prove nothing.
    ASSERT_GT(dry, 0.1f);

    GameObject& room = MakeGameObject("Room");
    AudioReverbZone& zone = Zone(room);
    ASSERT_NE(zone.GetReverb(), nullptr);
    EXPECT_TRUE(Active(zone));
    AUDIOKIT_REVERB_PROPERTIES sent{};
    // Read back from the kit, this shows that enabling the zone sent the preset's values and did
    // not just create the reverb.
    zone.GetReverb()->getProperties(&sent);
    EXPECT_EQ(sent.Room, -1000);
    EXPECT_FLOAT_EQ(sent.DecayTime, 1.49f);
    // Discarded, to give the reverb time to build up before the measured pull.
    PullRMS(9600);
    const float wet = PullRMS(9600);
    // The difference counts in either direction, since reflections can strengthen or weaken a
    // steady tone.
    EXPECT_GT(std::fabs(wet - dry), 0.002f) << "the reverb adds to the mix inside the zone";

    TransformOf(room).SetPosition(Vector3f(100.0f, 0.0f, 0.0f));
    // The manager's pass carries the new position to the kit. At 100 the zone is far past its
    // maximum distance of 15 from the listener at 0.
    m_Audio->Update();
    // Discarded, so that the reverb's tail does not count in the comparison with the dry level.
    PullRMS(48000);
    EXPECT_NEAR(PullRMS(9600), dry, 1e-4f) << "nothing past the maximum distance";

    zone.SetEnabled(false);
    // Active also expects a reverb to exist, so this checks that disabling deactivates it without
    // releasing it.
    EXPECT_FALSE(Active(zone));
    zone.SetEnabled(true);
    EXPECT_TRUE(Active(zone));

    m_Audio->CloseAudioKit();
    EXPECT_EQ(zone.GetReverb(), nullptr);
    // The zone stayed enabled through the close, and the test makes no call on it: the rebuild
    // alone must create and activate its reverb.
    m_Audio->ReloadAudioKit();
    ASSERT_NE(zone.GetReverb(), nullptr);
    EXPECT_TRUE(Active(zone));
}

}  // namespace
