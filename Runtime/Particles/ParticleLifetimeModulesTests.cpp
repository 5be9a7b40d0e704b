// The modules that follow a particle through its life, over small hand-made storages: colour (the stored colour
// untouched), size (never negative), rotation and its closed form, velocity over lifetime and its space, force,
// its space and its paths by the axes' states, wind zones and their pulse, the damped velocity limit by speed and
// per axis, the texture sheet's frames, and the limits each module applies after a read.
#include "Runtime/Particles/ParticleSystemModules.h"

#include "Runtime/Rendering/WindZones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// n particles at the origin, at rest, each with its own seed, living 3 s of which `age` have passed.
ParticleArrays ModuleTestParticles(size_t n, float age = 0.0f)
{
    ParticleArrays particles;
    particles.Resize(n);
    for (size_t i = 0; i < n; ++i) {
        particles.position[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.velocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.rotation[i] = 0.0f;
        particles.size[i] = 1.0f;
        particles.color[i] = ColorRGBA32(200, 100, 50, 255);
        // The seeds 1000, 8919, 16838 and so on are all different, so a module that blends by the
        // particle's own random value gives different particles different results, and gives the
        // same particle the same result again.
        particles.randomSeed[i] = uint32_t(1000 + 7919 * i);
        particles.startLifetime[i] = 3.0f;
        // lifetime counts down what is left, so the normalized age is 1 - lifetime /
        // startLifetime: an age of 1.5 leaves 1.5 of 3 s, which is half a life.
        particles.lifetime[i] = 3.0f - age;
    }
    return particles;
}

// The transform of a system turned 90 degrees about z (x to y, y to -x), and its inverse.
void ModuleTestTurnAboutZ(ParticlePlaybackState& state)
{
    // The identity supplies the z axis and a zero translation; the four entries below then
    // overwrite the x and y part. Elements 0 and 1 are the image of x, elements 4 and 5 the image
    // of y, so a local (1, 2, 3) becomes (-2, 1, 3) in world space.
    state.localToWorld.SetIdentity();
    state.localToWorld[0] = 0.0f;
    state.localToWorld[1] = 1.0f;
    state.localToWorld[4] = -1.0f;
    state.localToWorld[5] = 0.0f;
    // The inverse is taken after the last matrix entry is written, because conversions from world
    // to local read it; a later change to localToWorld would need it computed again.
    Matrix4x4f::InvertAffine(state.localToWorld, state.worldToLocal);
}

void ExpectVectorNear(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(actual[axis], expected[axis], 1e-5f) << what << " axis " << axis;
}

// The line from `from` at 0 to `to` at 1.
AnimationCurve ModuleTestLine(float from, float to)
{
    AnimationCurve line;
    Keyframe a, b;
    a.time = 0.0f;
    a.value = from;
    b.time = 1.0f;
    b.value = to;
    // With the keys one unit apart, tangents equal to the rise make the cubic between them a
    // straight line. From 4 to 8 the slope is 4, and a third of the way the value is 4 + 4 / 3 =
    // 5.333; zero slopes would bend it into an S.
    a.inSlope = a.outSlope = b.inSlope = b.outSlope = to - from;
    line.AddKey(a);
    line.AddKey(b);
    return line;
}

// A linear curve from `from` at 0 to `to` at 1, both forms built.
void ModuleTestLinear(MinMaxCurve& curve, float from, float to)
{
    // Only the upper curve is filled in; minCurve keeps what it held, so a test that needs two
    // sides has to set it and the state itself. The scalar of 1 leaves the curve's values
    // unscaled.
    curve.maxCurve = ModuleTestLine(from, to);
    curve.scalar = 1.0f;
    curve.minMaxState = kMinMaxCurve;
    curve.isOptimized = curve.BuildCurves();
}

}  // namespace

TEST(ParticleColorModules, ModulateTheDrawnCopyOnly)
{
    ParticleArrays particles = ModuleTestParticles(2, 1.5f);
    ColorModule module;
    ColorRGBA32 colors[2];
    // Both keys hold the same grey, so the tint doesn't depend on the age. 200, 100 and 50 times
    // 128 / 255 are about 100.4, 50.2 and 25.1, stored as 100, 50 and 25.
    const GradientColorKey keys[2] = {{ColorRGBAf(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f), 0.0f},
                                      {ColorRGBAf(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f), 1.0f}};
    const GradientAlphaKey alphas[2] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    struct Case {
        const char* name;
        int16_t state;
        ColorRGBA32 expected;
    };
    // The state picks which part of the gradient is read. The first case sets no colour, so it
    // rests on the gradient's default being opaque white; the keys set below are ignored in that
    // state.
    const Case cases[] = {
        {"opaque white colour", kMinMaxSingleColor, ColorRGBA32(200, 100, 50, 255)},
        {"grey 128 gradient", kMinMaxSingleGradient, ColorRGBA32(100, 50, 25, 255)},
    };
    module.gradient.maxGradient.SetKeys(keys, 2, alphas, 2);
    for (const Case& c : cases) {
        module.gradient.minMaxState = c.state;
        // Every pass starts from a new copy of the stored colour. If the module wrote its tint
        // back to the particle, the second pass would start from 100 and give 50, so the
        // repetition shows a compounding tint that one update would hide.
        for (int update = 0; update < 3; ++update) {
            colors[0] = particles.color[0];
            colors[1] = particles.color[1];
            module.Update(particles, colors, 0, 2);
            EXPECT_EQ(colors[0], c.expected) << c.name;
        }
        EXPECT_EQ(particles.color[0], ColorRGBA32(200, 100, 50, 255)) << c.name << ": the stored colour stays";
    }

    // By speed: below the range the gradient's start, above it its end.
    ColorBySpeedModule bySpeed;
    const GradientColorKey ramp[2] = {{ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 0.0f},
                                      {ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 1.0f}};
    bySpeed.gradient.maxGradient.SetKeys(ramp, 2, alphas, 2);
    bySpeed.gradient.minMaxState = kMinMaxSingleGradient;
    // The mapping for 2 to 4 has scale 0.5 and offset -1. Speed 1 maps to -0.5 and clamps to 0,
    // which is black; speed 9 maps to 3.5 and clamps to 1, which is white and leaves the colour as
    // it was.
    bySpeed.range = Vector2f(2.0f, 4.0f);
    particles.velocity[0] = Vector3f(1.0f, 0.0f, 0.0f);
    particles.velocity[1] = Vector3f(0.0f, 9.0f, 0.0f);
    colors[0] = colors[1] = ColorRGBA32(200, 100, 50, 255);
    bySpeed.Update(particles, colors, 0, 2);
    EXPECT_EQ(colors[0], ColorRGBA32(0, 0, 0, 255));
    EXPECT_EQ(colors[1], ColorRGBA32(200, 100, 50, 255));

    // Equal ends would make the mapping divide by zero. Here the lower end gives way: x drops to 5
    // - 0.001 and y stays.
    bySpeed.range = Vector2f(5.0f, 5.0f);
    bySpeed.CheckConsistency();
    EXPECT_FLOAT_EQ(bySpeed.range.x, 4.999f);
}

TEST(ParticleColorModules, TwoColoursKeepOneBlendForLife)
{
    // The first reading is at 0.1 of 3 s, about 3% of the life, and the second at 2.8 of 3 s,
    // about 93%. The seed is the same in both, so equal colours mean the blend between black and
    // white comes from the particle and not from its age.
    ParticleArrays particles = ModuleTestParticles(1, 0.1f);
    ColorModule module;
    module.gradient.minMaxState = kMinMaxTwoColors;
    module.gradient.minColor = ColorRGBA32(0, 0, 0, 255);
    module.gradient.maxColor = ColorRGBA32(255, 255, 255, 255);
    ColorRGBA32 early = particles.color[0];
    module.Update(particles, &early, 0, 1);
    particles.lifetime[0] = 0.2f;
    ColorRGBA32 late = particles.color[0];
    module.Update(particles, &late, 0, 1);
    EXPECT_EQ(early, late);
}

TEST(ParticleSizeModules, ScaleTheDrawnSizeAndNeverBelowZero)
{
    ParticleArrays particles = ModuleTestParticles(1, 1.5f);
    SizeModule module;
    float size = 2.0f;
    module.curve.scalar = 3.0f;
    module.Update(particles, &size, 0, 1);
    EXPECT_FLOAT_EQ(size, 6.0f);
    // The line is 1 - 2t. With 0.3 s left t is 0.9 and the factor -0.8, which would turn the size
    // of 2 into -1.6; the module stops at 0.
    ModuleTestLinear(module.curve, 1.0f, -1.0f);  // half way: 0; past half way: negative
    particles.lifetime[0] = 0.3f;
    size = 2.0f;
    module.Update(particles, &size, 0, 1);
    EXPECT_EQ(size, 0.0f);
    EXPECT_EQ(particles.size[0], 1.0f) << "the stored size stays";

    SizeBySpeedModule bySpeed;
    ModuleTestLinear(bySpeed.curve, 0.0f, 1.0f);
    // Speed 5 is half way through the range, so the factor is 0.5 and the size goes from 2 to 1.
    bySpeed.range = Vector2f(0.0f, 10.0f);
    particles.velocity[0] = Vector3f(0.0f, 5.0f, 0.0f);
    size = 2.0f;
    bySpeed.Update(particles, &size, 0, 1);
    EXPECT_NEAR(size, 1.0f, 1e-5f);
    bySpeed.range = Vector2f(2.0f, 2.0f);
    bySpeed.CheckConsistency();
    EXPECT_FLOAT_EQ(bySpeed.range.x, 1.999f);
}

TEST(ParticleRotationModules, AddAngularVelocityAndIntegrateInClosedForm)
{
    ParticleArrays particles = ModuleTestParticles(1, 1.5f);
    RotationModule module;
    module.curve.scalar = 2.0f;
    module.curve.isOptimized = module.curve.BuildCurves();
    // Angular velocity isn't enabled yet at this point, so the module has to leave the particles
    // alone and must not switch the flag on itself.
    module.Update(particles, 0, 1);
    EXPECT_FALSE(particles.usesAngularVelocity) << "nothing without angular velocity";

    particles.EnableAngularVelocity();
    module.Update(particles, 0, 1);
    EXPECT_FLOAT_EQ(particles.angularVelocity[0], 2.0f);
    // The closed form works from the curve and the age, not from the stored angular velocity. The
    // rotation is still 0 here because Update changes the angular velocity alone, so the result is
    // the integral by itself.
    module.IntegrateRotation(particles);
    EXPECT_NEAR(particles.rotation[0], 3.0f, 1e-5f) << "3 s x 2 rad/s x half a life";

    RotationBySpeedModule bySpeed;
    // Unlike the colour and size modules, this one keeps the lower end and raises the upper one:
    // (1, 1) becomes (1, 1.001).
    bySpeed.range = Vector2f(1.0f, 1.0f);
    bySpeed.CheckConsistency();
    EXPECT_FLOAT_EQ(bySpeed.range.y, 1.001f);
    ModuleTestLinear(bySpeed.curve, 5.0f, 7.0f);
    particles.velocity[0] = Vector3f(0.5f, 0.0f, 0.0f);  // below the range: the curve at 0
    // Update adds to what is there. Without this reset the 2 rad/s from the module above would
    // remain and the sum would be 7.
    particles.angularVelocity[0] = 0.0f;
    bySpeed.Update(particles, 0, 1);
    EXPECT_NEAR(particles.angularVelocity[0], 5.0f, 1e-5f);
}

TEST(ParticleVelocityModules, AddTheCurveVectorInItsSpace)
{
    ParticleSystemSettings settings;
    ParticlePlaybackState state;
    ModuleTestTurnAboutZ(state);
    VelocityModule module;
    ParticleArrays particles = ModuleTestParticles(1, 1.0f);
    // The vector is converted only when the module's space and the simulation space differ. The
    // turn takes (x, y) to (-y, x) and its inverse takes (x, y) to (y, -x), so a mixed-up matrix
    // shows as swapped signs in the last two cases.
    struct Case {
        const char* name;
        bool simulatesLocally;
        bool inWorldSpace;
        Vector3f expected;
    };
    const Case cases[] = {
        {"local values, local simulation: unchanged", true, false, Vector3f(1.0f, 2.0f, 3.0f)},
        {"world values, world simulation: unchanged", false, true, Vector3f(1.0f, 2.0f, 3.0f)},
        {"local values, world simulation: turned", false, false, Vector3f(-2.0f, 1.0f, 3.0f)},
        {"world values, local simulation: turned back", true, true, Vector3f(2.0f, -1.0f, 3.0f)},
    };
    module.x.scalar = 1.0f;
    module.y.scalar = 2.0f;
    module.z.scalar = 3.0f;
    for (const Case& c : cases) {
        settings.moveWithTransform = c.simulatesLocally;
        module.inWorldSpace = c.inWorldSpace;
        // The module adds to the animated velocity, so the previous case's vector has to be
        // cleared first.
        particles.animatedVelocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
        module.Update(settings, state, particles, 0, 1);
        ExpectVectorNear(particles.animatedVelocity[0], c.expected, c.name);
    }
}

TEST(ParticleForceModules, PushInWorldSpaceAndRedrawPerUpdate)
{
    ParticleSystemSettings settings;
    // The particles live in world space while the force is given in local space, the default of
    // inWorldSpace. (0, -9.8, 0) turns into (9.8, 0, 0), and half a second of it gives 4.9.
    settings.moveWithTransform = false;
    ParticlePlaybackState state;
    ModuleTestTurnAboutZ(state);
    ForceModule module;
    module.x.scalar = 0.0f;
    module.y.scalar = -9.8f;
    module.z.scalar = 0.0f;
    ParticleArrays particles = ModuleTestParticles(1, 1.0f);
    module.Update(settings, state, particles, 0, 1, 0.5f);
    ExpectVectorNear(particles.velocity[0], Vector3f(4.9f, 0.0f, 0.0f), "a local downward force pushes along +x");

    // Random between two scalars: a new draw every update, or one blend for life.
    module.x.minMaxState = kMinMaxTwoScalars;
    module.x.scalar = 1.0f;
    module.y.scalar = 0.0f;
    // Starting from empty curves leaves exactly one key on each side, so the two bounds are the
    // constants 0 and 10 whatever the age.
    module.x.maxCurve = AnimationCurve();
    module.x.minCurve = AnimationCurve();
    Keyframe low, high;
    low.time = high.time = 0.0f;
    low.inSlope = low.outSlope = high.inSlope = high.outSlope = 0.0f;
    low.value = 0.0f;
    high.value = 10.0f;
    module.x.minCurve.AddKey(low);
    module.x.maxCurve.AddKey(high);
    module.x.isOptimized = module.x.BuildCurves();
    // Local values in a local simulation need no turn, so the drawn x force can be read straight
    // from the x velocity.
    settings.moveWithTransform = true;
    float seen[2];
    // With the flag on, the blend comes from the module's own generator, which moves on with every
    // update. With it off, the blend follows from the particle's seed, which doesn't change, so
    // the two results can be compared for exact equality.
    for (bool perFrame : {true, false}) {
        module.randomizePerFrame = perFrame;
        for (float& value : seen) {
            // Forces accumulate in the velocity. Starting from rest with a step of 1 s makes the
            // resulting velocity equal to the force drawn in this update.
            particles.velocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
            module.Update(settings, state, particles, 0, 1, 1.0f);
            value = particles.velocity[0].x;
        }
        if (perFrame)
            EXPECT_NE(seen[0], seen[1]) << "drawn anew";
        else
            EXPECT_EQ(seen[0], seen[1]) << "the particle's own blend";
    }
}

// Axes all in two-segment form: only when every axis is two-sided does each lerp its two sides by the particle's
// random value. With x two-sided but y and z one curve each (states 2, 1, 1), x takes its upper side alone, the same
// for every particle; with all three two-sided, x differs from particle to particle within its two sides.
TEST(ParticleForceModules, WithOneAxisOneSidedEveryAxisTakesItsUpperSide)
{
    ParticleSystemSettings settings;
    settings.moveWithTransform = true;
    ParticlePlaybackState state;
    ForceModule module;
    // Upper sides: x from 4 to 8, y from 1 to 4, z -2; at age 1 of 3 each is read at a third.
    ModuleTestLinear(module.x, 4.0f, 8.0f);
    ModuleTestLinear(module.y, 1.0f, 4.0f);
    ModuleTestLinear(module.z, -2.0f, -2.0f);
    // One second of a 3 s life. The upper sides read there are x = 4 + 4 / 3 = 5.333, y = 1 + 3 /
    // 3 = 2 and z = -2.
    const float a = 1.0f / 3.0f;
    struct Case {
        const char* name;
        bool allTwoSided;
    };
    // The one-sided case runs first because the axes are shared by both cases: the second pass
    // gives y and z the lower side that the first one must not have.
    for (const Case& c : {Case{"states 2, 1, 1", false}, Case{"states 2, 2, 2", true}}) {
        SCOPED_TRACE(c.name);
        for (MinMaxCurve* axis : {&module.x, &module.y, &module.z}) {
            if (axis != &module.x && !c.allTwoSided) {
                axis->minMaxState = kMinMaxCurve;
                axis->isOptimized = axis->BuildCurves();
                // The choice under test lies in the path for curves in built form, so an axis that
                // failed to build would make the checks below meaningless; the test stops there.
                ASSERT_TRUE(axis->isOptimized);
                continue;
            }
            // The lower side: half the upper one.
            axis->minCurve =
                ModuleTestLine(0.5f * axis->maxCurve.GetKey(0).value, 0.5f * axis->maxCurve.GetKey(1).value);
            axis->minMaxState = kMinMaxTwoCurves;
            axis->isOptimized = axis->BuildCurves();
            ASSERT_TRUE(axis->isOptimized);
        }
        ParticleArrays particles = ModuleTestParticles(8, 1.0f);
        module.Update(settings, state, particles, 0, 8, 0.5f);
        float lowest = 1e9f, highest = -1e9f;
        for (size_t i = 0; i < 8; ++i) {
            // The particles start at rest, so dividing the velocity by the 0.5 s step gives back
            // the force.
            const Vector3f f = particles.velocity[i] / 0.5f;
            lowest = std::min(lowest, f.x);
            highest = std::max(highest, f.x);
            if (!c.allTwoSided) {
                ExpectVectorNear(f, Vector3f(4.0f + 4.0f * a, 1.0f + 3.0f * a, -2.0f), "the upper sides");
                continue;
            }
            // Half the upper side is the lower bound: x must lie between 2.667 and 5.333, and y
            // between 1 and 2, with a small margin for rounding.
            EXPECT_GE(f.x, 2.0f + 2.0f * a - 1e-4f);
            EXPECT_LE(f.x, 4.0f + 4.0f * a + 1e-4f);
            EXPECT_GE(f.y, 0.5f + 1.5f * a - 1e-4f);
            EXPECT_LE(f.y, 1.0f + 3.0f * a + 1e-4f);
        }
        if (c.allTwoSided) {
            // Staying within the bounds isn't enough, since eight particles all at the upper side
            // would pass too. The spread of x, at most 2.667, shows that the blends differ.
            EXPECT_GT(highest - lowest, 0.2f) << "each particle its own blend";
        }
    }
}

// A zone's strength pulses with the game time by its pulse magnitude: at magnitude 0 it is the zone's strength at
// any time, at 0.5 it follows the three cosines.
TEST(ParticleExternalForces, APulseOfMagnitudeZeroKeepsTheStrength)
{
    // The list has to exist before a zone is activated, and the zone is deactivated before the
    // list is destroyed at the end.
    CreateWindZoneList();
    WindZone zone;
    zone.mode = kWindZoneDirectional;
    zone.strength = 2.0f;
    zone.pulseFrequency = 1.5f;
    zone.SetActive(true);
    ParticlePlaybackState state;
    for (const double time : {0.0, 0.3, 1.7, 12.25}) {
        SCOPED_TRACE(time);
        zone.pulseMagnitude = 0.0f;
        // Sampling again into the same state replaces the earlier samples instead of adding to
        // them, so the count stays 1 through the loop and one release at the end is enough.
        ExternalForcesModule::SampleWindZones(state, time);
        ASSERT_EQ(state.windZoneCount, 1);
        EXPECT_EQ(state.windZones[0].strength, 2.0f);
        zone.pulseMagnitude = 0.5f;
        ExternalForcesModule::SampleWindZones(state, time);
        ASSERT_EQ(state.windZoneCount, 1);
        const float theta = float(time) * 3.1415927f * 1.5f;
        // At time 0 all three cosines are 1 and the pulse is 0.999, so a strength of 2 at
        // magnitude 0.5 becomes 2 x 1.4995 = 2.999.
        const float pulse = (std::cos(theta) + std::cos(0.375f * theta) + std::cos(0.05f * theta)) * 0.333f;
        EXPECT_NEAR(state.windZones[0].strength, 2.0f * (0.5f * pulse + 1.0f), 1e-5f);
    }
    ExternalForcesModule::ReleaseWindZones(state);
    zone.SetActive(false);
    DestroyWindZoneList();
}

TEST(ParticleExternalForces, DirectionalAndSphericalZones)
{
    CreateWindZoneList();
    WindZone directional, spherical;
    directional.mode = kWindZoneDirectional;
    directional.strength = 2.0f;
    directional.forward = Vector3f(1.0f, 0.0f, 0.0f);
    directional.SetActive(true);
    ParticleSystemSettings settings;
    settings.moveWithTransform = false;
    ParticlePlaybackState state;
    ExternalForcesModule module;
    module.multiplier = 0.5f;
    ExternalForcesModule::SampleWindZones(state, 0.0);
    ASSERT_EQ(state.windZoneCount, 1);
    ParticleArrays particles = ModuleTestParticles(1);
    // The strength 2 times the multiplier 0.5 over 1 s gives a speed of 1 along +x.
    module.Update(settings, state, particles, 0, 1, 1.0f);
    ExpectVectorNear(particles.velocity[0], Vector3f(1.0f, 0.0f, 0.0f), "strength x multiplier along forward");
    // Taken out of the list so that the next sample holds the sphere alone; otherwise both zones
    // would push and the count would be 2.
    directional.SetActive(false);

    // A sphere of radius 4 at (0, 2, 0) pulls with 1 - (d / r)^2; its centre and its rim do not.
    spherical.mode = kWindZoneSpherical;
    spherical.radius = 4.0f;
    spherical.strength = 1.0f;
    spherical.position = Vector3f(0.0f, 2.0f, 0.0f);
    spherical.SetActive(true);
    ExternalForcesModule::SampleWindZones(state, 0.0);
    ASSERT_EQ(state.windZoneCount, 1);
    // Particle 0 is 2 from the centre: 1 - (2 / 4)^2 = 0.75, toward +y. Particle 1 sits on the
    // centre, where there is no direction to normalize and the result must still be zero, not NaN.
    // Particle 2 is at distance 4, where the falloff reaches 0.
    particles = ModuleTestParticles(3);
    particles.position[1] = Vector3f(0.0f, 2.0f, 0.0f);
    particles.position[2] = Vector3f(0.0f, 6.0f, 0.0f);
    state.boundsMin = Vector3f(-1.0f, -1.0f, -1.0f);
    // The bounds are set by hand because the module compares spherical zones with them before it
    // looks at particles; they have to enclose all three positions.
    state.boundsMax = Vector3f(1.0f, 6.0f, 1.0f);
    module.multiplier = 1.0f;
    module.Update(settings, state, particles, 0, 3, 1.0f);
    ExpectVectorNear(particles.velocity[0], Vector3f(0.0f, 0.75f, 0.0f), "d 2 of 4");
    ExpectVectorNear(particles.velocity[1], Vector3f(0.0f, 0.0f, 0.0f), "at the centre");
    ExpectVectorNear(particles.velocity[2], Vector3f(0.0f, 0.0f, 0.0f), "at the rim");

    // The same sphere far from the system's bounds touches nothing.
    state.boundsMin = Vector3f(100.0f, 100.0f, 100.0f);
    state.boundsMax = Vector3f(101.0f, 101.0f, 101.0f);
    // The particle itself is still at the origin, where the sphere gave it 0.75. A velocity that
    // stays 0 therefore shows that the zone was skipped by the bounds alone.
    particles.velocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
    module.Update(settings, state, particles, 0, 1, 1.0f);
    ExpectVectorNear(particles.velocity[0], Vector3f(0.0f, 0.0f, 0.0f), "bounds missed");
    ExternalForcesModule::ReleaseWindZones(state);
    EXPECT_EQ(state.windZones, nullptr);
    spherical.SetActive(false);
    DestroyWindZoneList();
}

TEST(ParticleVelocityLimit, DampsTheExcessBySpeedAndPerAxis)
{
    ParticleSystemSettings settings;
    ParticlePlaybackState state;
    ClampVelocityModule module;
    module.magnitude.scalar = 4.0f;
    module.dampen = 0.5f;
    ParticleArrays particles = ModuleTestParticles(1);
    particles.velocity[0] = Vector3f(0.0f, 8.0f, 0.0f);
    particles.animatedVelocity[0] = Vector3f(0.0f, 2.0f, 0.0f);
    // The total starts at 8 + 2 = 10, which is 6 over the limit of 4. Each update removes half the
    // excess: 10 to 7, to 5.5, to 4.75. The fraction applies per update, with no time step
    // involved.
    for (float expected : {7.0f, 5.5f, 4.75f}) {
        module.Update(settings, state, particles, 0, 1);
        EXPECT_NEAR(particles.velocity[0].y + particles.animatedVelocity[0].y, expected, 1e-5f);
    }
    module.dampen = 1.0f;
    module.Update(settings, state, particles, 0, 1);
    // The animated part is still 2 because the limit corrects the stored velocity only, so that
    // one must have come down to 2.
    EXPECT_NEAR(particles.velocity[0].y + 2.0f, 4.0f, 1e-5f) << "dampen 1 cuts at once";

    // The two parts cancel out. Scaling by limit / length would divide by zero here, so the module
    // has to leave a total of zero as it is.
    particles.velocity[0] = Vector3f(-3.0f, 0.0f, 0.0f);
    particles.animatedVelocity[0] = Vector3f(3.0f, 0.0f, 0.0f);
    module.Update(settings, state, particles, 0, 1);
    ExpectVectorNear(particles.velocity[0], Vector3f(-3.0f, 0.0f, 0.0f), "a total of zero stays zero");

    module.separateAxis = true;
    module.x.scalar = module.y.scalar = module.z.scalar = 1.0f;
    // The length is about 3.64, below the magnitude limit of 4, so a cut can come only from the
    // axis limits. Each component is limited by its absolute value and keeps its sign: -2 becomes
    // -1, and 0.5 is left alone.
    particles.velocity[0] = Vector3f(3.0f, -2.0f, 0.5f);
    particles.animatedVelocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
    module.Update(settings, state, particles, 0, 1);
    ExpectVectorNear(particles.velocity[0], Vector3f(1.0f, -1.0f, 0.5f), "per axis");

    // World-space limits on a local system turned about z: the world x limit holds the local y component.
    ModuleTestTurnAboutZ(state);
    module.inWorldSpace = true;
    module.x.scalar = 1.0f;
    module.y.scalar = module.z.scalar = 100.0f;
    particles.velocity[0] = Vector3f(3.0f, 3.0f, 0.0f);  // world (-3, 3, 0)
    // In world space (-3, 3, 0) is cut to (-1, 3, 0), and turning that back gives (3, 1, 0). The
    // settings were left at their defaults, so the result rests on moveWithTransform being on by
    // default.
    module.Update(settings, state, particles, 0, 1);
    ExpectVectorNear(particles.velocity[0], Vector3f(3.0f, 1.0f, 0.0f), "world x is local -y");

    // A dampen above 1 would overshoot the limit: at 2, a speed of 10 with limit 4 would become 10
    // - 2 x 6 = -2.
    module.dampen = 2.0f;
    module.magnitude.scalar = -1.0f;
    module.CheckConsistency();
    EXPECT_EQ(module.dampen, 1.0f);
    EXPECT_EQ(module.magnitude.scalar, 0.0f);
}

TEST(ParticleTextureSheet, FramesOverTheSheetOrOneRow)
{
    ParticleArrays particles = ModuleTestParticles(16);
    // Normalized ages run from 0 to 15/16 in equal steps, so particle 8 is at exactly half its
    // life and no particle has reached its end.
    for (size_t i = 0; i < 16; ++i)
        particles.lifetime[i] = 3.0f - 3.0f * float(i) / 16.0f;
    UVModule module;
    ModuleTestLinear(module.frameOverTime, 0.0f, 1.0f);
    module.tilesX = module.tilesY = 4;
    // Row 2 of 4 covers tiles 8 to 11 of 16, which is 0.5 up to but not including 0.75 of the
    // sequence. The oldest particle gets (2 + 0.9375) / 4 = 0.734.
    module.animationType = UVModule::kOneRow;
    module.rowIndex = 2;
    // Random rows are on by default and would override rowIndex.
    module.randomRow = false;
    float frames[16];
    module.Update(particles, frames, 0, 16);
    for (float frame : frames) {
        EXPECT_GE(frame, 0.5f);
        EXPECT_LT(frame, 0.75f);
    }
    module.animationType = UVModule::kWholeGrid;
    // Half a life times 3 cycles is 1.5; the whole run is dropped and 0.5 of the sheet remains.
    module.cycles = 3.0f;
    module.Update(particles, frames, 0, 16);
    EXPECT_NEAR(frames[8], 0.5f, 1e-5f) << "three runs: half a life is half way through the second";

    module.frameOverTime.minMaxState = kMinMaxScalar;
    // The position wraps, so 1 times one cycle gives 0, the first tile, rather than a position
    // past the last one.
    module.frameOverTime.scalar = 1.0f;
    module.cycles = 1.0f;
    module.Update(particles, frames, 0, 16);
    EXPECT_EQ(frames[5], 0.0f) << "a constant 1 is the start of the next cycle";

    struct Case {
        int32_t tilesX, tilesY, rowIndex;
        float cycles, scalar;
        int32_t expectTilesX, expectTilesY, expectRow;
        float expectCycles, expectScalar;
    };
    // Tile counts are at least 1, the row lies within 0 to tilesY - 1, cycles are whole and at
    // least 1, and the scalar lies within 0 to 1. In the second case row 9 of 4 becomes 3 and 2.7
    // cycles become 2. Comparisons with NaN are false, so the last case checks that the lower
    // limit of cycles catches it too.
    const Case cases[] = {
        {0, -3, 0, 1.0f, 0.5f, 1, 1, 0, 1.0f, 0.5f},
        {4, 4, 9, 2.7f, 3.0f, 4, 4, 3, 2.0f, 1.0f},
        {2, 2, -1, 0.5f, -1.0f, 2, 2, 0, 1.0f, 0.0f},
        {2, 2, 0, NAN, 0.5f, 2, 2, 0, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        // A new module for every case keeps one case's corrected values out of the next.
        UVModule read;
        read.tilesX = c.tilesX;
        read.tilesY = c.tilesY;
        read.rowIndex = c.rowIndex;
        read.cycles = c.cycles;
        read.frameOverTime.scalar = c.scalar;
        read.CheckConsistency();
        EXPECT_EQ(read.tilesX, c.expectTilesX);
        EXPECT_EQ(read.tilesY, c.expectTilesY);
        EXPECT_EQ(read.rowIndex, c.expectRow);
        // NaN equals nothing, itself included, so a NaN left in cycles would fail this check.
        EXPECT_EQ(read.cycles, c.expectCycles);
        EXPECT_EQ(read.frameOverTime.scalar, c.expectScalar);
    }
}
