// Wind zones: the pulsing force at a box, the plain sum by mode, and the list's lifetime.
#include "Runtime/Rendering/WindZones.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Gives each test a fresh global list. A test may destroy the list itself, because the second
// destroy in TearDown then finds none and returns.
class WindZones : public ::testing::Test {
protected:
    void SetUp() override { CreateWindZoneList(); }
    void TearDown() override { DestroyWindZoneList(); }
};

// Leaves both pulse fields at 0 and the forward axis at its default of +z; tests that need others
// set them afterwards.
void SetUpZone(WindZone& zone, int32_t mode, const Vector3f& position, float radius, float strength)
{
    zone.mode = mode;
    zone.position = position;
    zone.radius = radius;
    zone.strength = strength;
    zone.turbulence = 0.5f;
}

// Built from a centre and extents, so it is two units wide.
const AABB kUnitBox(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));

}  // namespace

TEST_F(WindZones, ZoneForceFallsOffInsideASphereAndStopsAtItsRadius)
{
    // Pulse magnitude 0: the force is the strength along the direction, turbulence as set, times the fall-off.
    struct Case {
        const char* name;
        Vector3f zonePosition;
        Vector4f expected;
    };
    // The box's sample point is (0, 0.5, 0); the box spans -1..1.
    const Case cases[] = {
        {"inside the box: full strength", Vector3f(0.0f, -1.0f, 0.0f), Vector4f(0.0f, 2.0f, 0.0f, 0.5f)},
        {"2.5 from the box: 1 - 2.5^2 / 5^2", Vector3f(0.0f, -3.5f, 0.0f), Vector4f(0.0f, 1.5f, 0.0f, 0.375f)},
        {"exactly the radius away", Vector3f(0.0f, -6.0f, 0.0f), Vector4f(0.0f, 0.0f, 0.0f, 0.0f)},
        {"beyond it", Vector3f(7.0f, 0.0f, 0.0f), Vector4f(0.0f, 0.0f, 0.0f, 0.0f)},
    };
    // Second row traced: the box's lower face is at y = -1, 2.5 above the zone, so the fall-off is
    // 1 - 6.25 / 25 = 0.75. That gives a force of 2 * 0.75 = 1.5 and a turbulence of 0.5 * 0.75 =
    // 0.375.
    for (const Case& c : cases) {
        WindZone zone;
        SetUpZone(zone, kWindZoneSpherical, c.zonePosition, 5.0f, 2.0f);
        // The time of 12 has no influence while the pulse magnitude is 0.
        const Vector4f force = ComputeZoneWindForce(zone, kUnitBox, 12.0f);
        EXPECT_FLOAT_EQ(force.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(force.y, c.expected.y) << c.name;
        EXPECT_FLOAT_EQ(force.z, c.expected.z) << c.name;
        EXPECT_FLOAT_EQ(force.w, c.expected.w) << c.name;
    }
}

TEST_F(WindZones, DirectionalZonePulsesAlongItsForwardAxis)
{
    WindZone zone;
    // The distant position and the zero radius must not matter, since a directional zone reaches
    // every box.
    SetUpZone(zone, kWindZoneDirectional, Vector3f(50.0f, 0.0f, 0.0f), 0.0f, 2.0f);
    zone.forward = Vector3f(0.0f, 0.0f, 4.0f);  // normalized before use
    const AABB box(Vector3f(10.0f, 0.0f, 20.0f), Vector3f(1.0f, 1.0f, 1.0f));
    const Vector4f still = ComputeZoneWindForce(zone, box, 3.0f);
    EXPECT_EQ(still.x, 0.0f);
    // A forward axis used at its length of 4 would give 8 here instead of 2.
    EXPECT_FLOAT_EQ(still.z, 2.0f);
    EXPECT_FLOAT_EQ(still.w, 0.5f);

    zone.pulseMagnitude = 0.5f;
    zone.pulseFrequency = 0.25f;
    const float time = 3.0f;
    // The box's z and x contribute 2 and 1, and the time adds 0.75 pi.
    const float phase = 20.0f * 0.1f + 10.0f * 0.1f + time * 3.1415927f * 0.25f;
    const float pulse = 0.5f * ((std::cos(phase) + std::cos(phase * 0.375f) + std::cos(phase * 0.05f)) * 0.333f) + 1.0f;
    const Vector4f pulsing = ComputeZoneWindForce(zone, box, time);
    EXPECT_FLOAT_EQ(pulsing.z, 2.0f * pulse);
    EXPECT_FLOAT_EQ(pulsing.w, 0.5f * pulse);
    // One more second moves the phase by a quarter of pi, so the force has to change.
    EXPECT_NE(pulsing.z, ComputeZoneWindForce(zone, box, time + 1.0f).z);
}

TEST_F(WindZones, SumsOverTheListAndSamplesByMode)
{
    // An empty list and a null one both give zero wind.
    EXPECT_EQ(ComputeWindForce(GetWindZoneList(), kUnitBox), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(ComputeWindForce(nullptr, kUnitBox), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(SampleZoneWind(kUnitBox, kWindZoneDirectional), Vector3f(0.0f, 0.0f, 0.0f));

    WindZone east;
    SetUpZone(east, kWindZoneDirectional, Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 1.0f);
    east.forward = Vector3f(1.0f, 0.0f, 0.0f);
    WindZone north;
    // Keeps the default forward axis, so it blows along +z.
    SetUpZone(north, kWindZoneDirectional, Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 3.0f);
    WindZone below;
    SetUpZone(below, kWindZoneSpherical, Vector3f(0.0f, -3.5f, 0.0f), 5.0f, 2.0f);
    // The nearest face of the box is 99 units away, far outside the radius of 5, so this zone adds
    // nothing to any sum.
    WindZone far;
    SetUpZone(far, kWindZoneSpherical, Vector3f(100.0f, 0.0f, 0.0f), 5.0f, 2.0f);
    for (WindZone* zone : {&east, &north, &below, &far})
        zone->SetActive(true);
    east.SetActive(true);  // already in: stays once

    // The plain sum: no fall-off inside a sphere, and only the zones of the mode.
    EXPECT_EQ(SampleZoneWind(kUnitBox, kWindZoneDirectional), Vector3f(1.0f, 0.0f, 3.0f));
    EXPECT_EQ(SampleZoneWind(kUnitBox, kWindZoneSpherical), Vector3f(0.0f, 2.0f, 0.0f));
    // Here the fall-off and turbulence count: "below" gives 2 * 0.75 = 1.5 upwards and 0.375 of
    // turbulence, and the two directional zones add 0.5 of turbulence each.
    const Vector4f total = ComputeWindForce(GetWindZoneList(), kUnitBox);
    EXPECT_FLOAT_EQ(total.x, 1.0f);
    EXPECT_FLOAT_EQ(total.y, 1.5f);
    EXPECT_FLOAT_EQ(total.z, 3.0f);
    EXPECT_FLOAT_EQ(total.w, 0.5f + 0.5f + 0.375f);

    north.SetActive(false);
    // Only "east" is left among the directional zones, which shows that unlinking one keeps the
    // others reachable.
    EXPECT_EQ(SampleZoneWind(kUnitBox, kWindZoneDirectional), Vector3f(1.0f, 0.0f, 0.0f));

    // Destroying the list unlinks the zones still in it; they can outlive it and be destroyed later.
    DestroyWindZoneList();
    // The zones are locals that are still alive here, so their nodes can be checked after the list
    // has gone.
    EXPECT_FALSE(east.node.IsInList());
    EXPECT_FALSE(below.node.IsInList());
    EXPECT_EQ(GetWindZoneList(), nullptr);
    EXPECT_EQ(SampleZoneWind(kUnitBox, kWindZoneDirectional), Vector3f(0.0f, 0.0f, 0.0f));
    east.SetActive(true);  // no list: nothing to join
    EXPECT_FALSE(east.node.IsInList());
}
