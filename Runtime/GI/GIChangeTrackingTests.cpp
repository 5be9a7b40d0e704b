/*
 * Drives a scene manager with a counting client, frame by frame, and checks when light and
 * environment changes reach that client. The fixture registers the client before each test and
 * removes it afterwards; the tests edit lights or render settings, call Update and read the
 * counters. The counters keep the values of the last call that arrived, so a frame that delivers
 * nothing shows only as an unchanged call count. The mask test and the environment hash are also
 * called directly, without the manager.
 */
#include "Runtime/GI/GIChangeTracking.h"

#include "Runtime/GI/GISceneManager.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"
#include "Runtime/Objects/Transform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int32_t ReadTrackingGIMode() { return 1; }

// Counts what the light tracking hands it, keeping the base's bookkeeping.
class TrackingClient : public GISceneManagerClient {
public:
    // Both kinds of tracking are requested, since this one client serves the light tests and the
    // environment test.
    uint32_t GetUpdateFlags() const override { return kGIUpdateLightTracking | kGIUpdateEnvironmentTracking; }
    void ApplyLightChanges(const GILightChanges& changes) override
    {
        ++m_Calls;
        m_Added = changes.toAdd.size();
        m_Removed = changes.toRemove.size();
        // Emptied first, so the list describes the latest call only, as the two counts above do.
        m_RemovedIDs.clear();
        for (const GILightEntry& entry : changes.toRemove)
            m_RemovedIDs.push_back(entry.lightInstanceID);
        // The base keeps the set that GetLightSet returns and that the tests compare with the
        // counts.
        GISceneManagerClient::ApplyLightChanges(changes);
    }
    void SetEnvironmentHash(const GIEnvironmentHash& hash) override
    {
        ++m_EnvironmentCalls;
        GISceneManagerClient::SetEnvironmentHash(hash);
    }

    int m_Calls = 0;
    size_t m_Added = 0;
    size_t m_Removed = 0;
    std::vector<int32_t> m_RemovedIDs;
    int m_EnvironmentCalls = 0;
};

class GIChangeTrackingTest : public LightingTest::LightingFixture {
protected:
    void SetUp() override
    {
        LightingFixture::SetUp();
        m_Manager.AddClient(&m_Client);
    }
    void TearDown() override
    {
        // m_Client is declared after m_Manager and so is destroyed before it; the registered
        // pointer has to be gone by then.
        m_Manager.RemoveClient(&m_Client);
        LightingFixture::TearDown();
    }

    // A realtime light (the default, 4, is outside the base mask 3).
    Light& MakeRealtimeLight(LightType type, const Vector3f& position = Vector3f(0, 0, 0))
    {
        Light& light = MakeLight(type, position);
        light.SetLightmapping(1);
        return light;
    }

    GISceneManager m_Manager{&ReadTrackingGIMode};
    TrackingClient m_Client;
};

TEST_F(GIChangeTrackingTest, MovingADirectionalLightChangesNothingAndRotatingItSwapsItInOneFrame)
{
    Light& sun = MakeRealtimeLight(kLightTypeDirectional);
    Light& point = MakeRealtimeLight(kLightTypePoint, Vector3f(1, 2, 3));
    m_Manager.Update();
    EXPECT_EQ(m_Client.m_Calls, 1);
    EXPECT_EQ(m_Client.m_Added, 2u);
    EXPECT_EQ(m_Client.GetLightSet().size(), 2u);

    const uint64_t walks = GetSortedGuidSetWalkCount();
    sun.GetGameObject().GetTransformPtr()->SetPosition(Vector3f(50, -20, 7));
    m_Manager.Update();
    EXPECT_EQ(m_Client.m_Calls, 1);
    // An unchanged frame compares content hashes only.
    EXPECT_EQ(GetSortedGuidSetWalkCount(), walks);

    // The hash is the light's identity, so a changed light appears as one removal and one
    // addition, and the set stays at two entries.
    sun.GetGameObject().GetTransformPtr()->SetRotation(Quaternionf(0.0f, 0.7071068f, 0.0f, 0.7071068f));
    m_Manager.Update();
    EXPECT_EQ(m_Client.m_Calls, 2);
    EXPECT_EQ(m_Client.m_Added, 1u);
    EXPECT_EQ(m_Client.m_Removed, 1u);
    EXPECT_EQ(m_Client.m_RemovedIDs, (std::vector<int32_t>{sun.GetInstanceID()}));
    EXPECT_EQ(m_Client.GetLightSet().size(), 2u);

    // A point light's position is part of its hash.
    point.GetGameObject().GetTransformPtr()->SetPosition(Vector3f(1, 2, 4));
    m_Manager.Update();
    EXPECT_EQ(m_Client.m_Calls, 3);

    // A disabled light is reported removed; the reset forgets everything, so all is added again.
    point.SetEnabled(false);
    m_Manager.Update();
    EXPECT_EQ(m_Client.m_Removed, 1u);
    EXPECT_EQ(m_Client.GetLightSet().size(), 1u);
    m_Client.GISceneManagerClient::Reset();
    EXPECT_TRUE(m_Client.GetLightSet().empty());
    m_Manager.Update();
    // One, not two: the point light is still disabled, so only the directional light comes back.
    EXPECT_EQ(m_Client.m_Added, 1u);
}

TEST_F(GIChangeTrackingTest, IdenticalLightsGiveOneEntryAndTheMaskLeavesLightsOut)
{
    // The instance ID is not part of the hash, so two lights with equal settings at the same place
    // fall together into one entry.
    MakeRealtimeLight(kLightTypePoint, Vector3f(4, 0, 0));
    MakeRealtimeLight(kLightTypePoint, Vector3f(4, 0, 0));
    MakeLight(kLightTypeSpot);  // lightmapping 4
    m_Manager.Update();
    EXPECT_EQ(m_Client.GetLightSet().size(), 1u);

    struct Case {
        int32_t type;
        int32_t lightmapping;
        int32_t mask;
        bool kept;
    };
    // Worked cases: a point light with value 4 has a bit outside mask 3 and is dropped, while
    // value 0 has no bits and passes. A spot light with 3 against mask 1 shares a bit, but bit 2
    // is left over, so it is dropped. An area light counts as 2 whatever its own value: mask 2
    // keeps it, mask 1 does not.
    const Case cases[] = {
        {kLightTypePoint, 4, 3, false}, {kLightTypePoint, 1, 3, true}, {kLightTypePoint, 0, 3, true},
        {kLightTypeArea, 0, 3, true},   {kLightTypeArea, 4, 2, true},  {kLightTypeArea, 0, 1, false},
        {kLightTypeSpot, 3, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GILightMatchesMask(c.type, c.lightmapping, c.mask), c.kept)
            << c.type << " " << c.lightmapping << " " << c.mask;
}

TEST_F(GIChangeTrackingTest, TheEnvironmentHashFollowsTheAmbientAndIsZeroWithoutAmbientLight)
{
    RenderSettings& settings = *m_Settings;
    settings.SetAmbientMode(kAmbientFlat);
    settings.SetAmbientColors(ColorRGBAf(0.2f, 0.3f, 0.4f, 1), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1));
    settings.SetAmbientIntensity(1.0f);
    const GIEnvironmentHash lit = ComputeGIEnvironmentHash(&settings);
    EXPECT_FALSE(lit == GIEnvironmentHash{});
    m_Manager.Update();
    EXPECT_EQ(m_Client.m_EnvironmentCalls, 1);
    EXPECT_EQ(m_Client.GetStoredEnvironmentHash(), lit);
    m_Manager.Update();
    // The second update finds the hash it already stored and makes no call.
    EXPECT_EQ(m_Client.m_EnvironmentCalls, 1);

    // Intensity 0 gives (0, 0) whatever the colours; so does a black sky in flat mode: v goes back to 0.
    settings.SetAmbientIntensity(0.0f);
    EXPECT_EQ(ComputeGIEnvironmentHash(&settings), GIEnvironmentHash{});
    m_Manager.Update();
    EXPECT_EQ(m_Client.m_EnvironmentCalls, 2);
    EXPECT_EQ(m_Client.GetStoredEnvironmentHash(), GIEnvironmentHash{});
    settings.SetAmbientIntensity(1.0f);
    // Flat mode reads only the first colour, so the two white ones do not count here.
    settings.SetAmbientColors(ColorRGBAf(0, 0, 0, 1), ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(ComputeGIEnvironmentHash(&settings), GIEnvironmentHash{});

    // Three colours: each colour counts, scaled by the intensity.
    settings.SetAmbientMode(kAmbientTrilight);
    // The same three colours give a non-zero hash now, because this mode reads the white ones too.
    const GIEnvironmentHash trilight = ComputeGIEnvironmentHash(&settings);
    EXPECT_FALSE(trilight == GIEnvironmentHash{});
    settings.SetAmbientColors(ColorRGBAf(0, 0, 0, 1), ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 0.5f, 1, 1));
    EXPECT_FALSE(ComputeGIEnvironmentHash(&settings) == trilight);
    settings.SetAmbientIntensity(2.0f);
    EXPECT_FALSE(ComputeGIEnvironmentHash(&settings) == trilight);
    EXPECT_EQ(ComputeGIEnvironmentHash(nullptr), GIEnvironmentHash{});
}

}  // namespace
