#pragma once
// The modules that follow a particle through its life, each over an index range of its system's storage:
// colour and size over lifetime and by speed (on the render copies only: the stored particle never changes),
// rotation over lifetime and by speed, velocity over lifetime, force over lifetime, the wind zones' external
// forces, the velocity limit and the texture sheet. Included by ParticleSystemModules.h after the module base.
// They run inside their system's job (or render pass) and keep no per-update state beyond the force's
// per-update random generator.
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Particles/ParticleSystemModules.h"

#include <utility>

enum : uint32_t {
    kParticleSaltSizeOverLifetime = 0x8D2C8431u,
    kParticleSaltSizeBySpeed = 0xF3857F6Fu,
    kParticleSaltVelocityOverLifetime = 0xE0FBD834u,
    kParticleSaltSheetFrame = 0x13740583u,
    kParticleSaltSheetRow = 0xAF502044u,
};

// (min, max) over normalized time 0..1 of the integral and of the double integral of both sides of the curve;
// both ranges include 0.
std::pair<float, float> GetIntegralRange(const MinMaxCurve& curve);
std::pair<float, float> GetDoubleIntegralRange(const MinMaxCurve& curve);

// A speed range mapped to a curve time: t = clamp(speed x scale + offset, 0, 1).
struct SpeedRangeMapping {
    float scale, offset;
    explicit SpeedRangeMapping(const Vector2f& range)
        : scale(1.0f / (range.y - range.x)), offset(-range.x * (1.0f / (range.y - range.x)))
    {
    }
};

// Tints the drawn colour by the particle's normalized age.
class ColorModule : public ParticleSystemModule {
public:
    ColorModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ColorModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(gradient, "gradient");
    }
    void Update(const ParticleArrays& particles, ColorRGBA32* colors, size_t first, size_t end) const;

    MinMaxGradient gradient;
};

// Tints the drawn colour by the particle's speed mapped through a range.
class ColorBySpeedModule : public ParticleSystemModule {
public:
    ColorBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(range, "range", 0x200000);
        CheckConsistency();
    }
    void CheckConsistency();  // range.x at most range.y - 0.001
    void Update(const ParticleArrays& particles, ColorRGBA32* colors, size_t first, size_t end) const;

    MinMaxGradient gradient;
    Vector2f range{0.0f, 1.0f};
};

// Scales the drawn size by a curve over the normalized age; never below 0.
class SizeModule : public ParticleSystemModule {
public:
    SizeModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SizeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
    }
    void Update(const ParticleArrays& particles, float* sizes, size_t first, size_t end);

    MinMaxCurve curve;
};

// Scales the drawn size by a curve over the speed mapped through a range.
class SizeBySpeedModule : public ParticleSystemModule {
public:
    SizeBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range", 0x200000);
        CheckConsistency();
    }
    void CheckConsistency();  // range.x at most range.y - 0.001
    void Update(const ParticleArrays& particles, float* sizes, size_t first, size_t end);

    MinMaxCurve curve;
    Vector2f range{0.0f, 1.0f};
};

// Adds an angular velocity (radians per second) that follows a curve over the normalized age.
class RotationModule : public ParticleSystemModule {
public:
    RotationModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "RotationModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
    }
    void Update(ParticleArrays& particles, size_t first, size_t end);
    // Closed form: adds the angle turned since birth to every particle's rotation.
    void IntegrateRotation(ParticleArrays& particles) const;

    MinMaxCurve curve;
};

// Adds an angular velocity that follows a curve over the speed mapped through a range.
class RotationBySpeedModule : public ParticleSystemModule {
public:
    RotationBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range", 0x200000);
        CheckConsistency();
    }
    void CheckConsistency();  // range.y at least range.x + 0.001
    void Update(ParticleArrays& particles, size_t first, size_t end);

    MinMaxCurve curve;
    Vector2f range{0.0f, 1.0f};
};

// Adds a per-axis velocity over the normalized age to the animated velocity, in local or world space.
class VelocityModule : public ParticleSystemModule {
public:
    VelocityModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "VelocityModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.AlignTo4();
    }
    void Update(const ParticleSystemSettings& settings, const ParticlePlaybackState& state, ParticleArrays& particles,
                size_t first, size_t end);
    // Closed form: the displacement since birth and this moment's animated velocity.
    void IntegrateMotion(const ParticleSystemSettings& settings, const ParticlePlaybackState& state,
                         ParticleArrays& particles);
    // How far the curves can move a particle within the time span.
    void GetBoundsGrowth(const ParticlePlaybackState& state, float span, Vector3f& low, Vector3f& high) const;

    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
};

// Accelerates particles by a per-axis force over the normalized age, in local or world space.
class ForceModule : public ParticleSystemModule {
public:
    ForceModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ForceModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.AlignTo4();
    }
    void Update(const ParticleSystemSettings& settings, const ParticlePlaybackState& state, ParticleArrays& particles,
                size_t first, size_t end, float dt);
    void IntegrateMotion(const ParticleSystemSettings& settings, const ParticlePlaybackState& state,
                         ParticleArrays& particles);
    void GetBoundsGrowth(const ParticlePlaybackState& state, float span, Vector3f& low, Vector3f& high) const;

    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    GlobalRandom forceRandom{0u, 1u, 0x6C078966u, 0x714ACB3Fu};  // the per-update draws; never reseeded
};

// Lets the scene's wind zones push particles: directional zones along their forward axis, spherical ones
// toward their centre with a falloff.
class ExternalForcesModule : public ParticleSystemModule {
public:
    ExternalForcesModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(multiplier, "multiplier");
    }
    // Main thread, before the jobs: one sample per zone of the global list, at the game time given.
    static void SampleWindZones(ParticlePlaybackState& state, double gameTime);
    // Main thread, in the finish step.
    static void ReleaseWindZones(ParticlePlaybackState& state);
    void Update(const ParticleSystemSettings& settings, const ParticlePlaybackState& state, ParticleArrays& particles,
                size_t first, size_t end, float dt) const;

    float multiplier = 1.0f;
};

// Limits the total velocity by its length or per axis, damping the excess by a fraction per update.
class ClampVelocityModule : public ParticleSystemModule {
public:
    ClampVelocityModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.AlignTo4();
        transfer.Transfer(dampen, "dampen");
        CheckConsistency();
    }
    // dampen within 0..1, no negative limit scalars.
    void CheckConsistency();
    void Update(const ParticleSystemSettings& settings, const ParticlePlaybackState& state, ParticleArrays& particles,
                size_t first, size_t end);

    MinMaxCurve x, y, z, magnitude;
    bool inWorldSpace = false;
    bool separateAxis = false;
    float dampen = 1.0f;
};

// Steps particles through the tiles of a texture sheet: writes each one's position in the tile sequence.
class UVModule : public ParticleSystemModule {
public:
    enum : int32_t { kWholeGrid = 0, kOneRow = 1 };

    UVModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "UVModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        transfer.Transfer(animationType, "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        transfer.AlignTo4();
        CheckConsistency();
    }
    void CheckConsistency();
    void Update(const ParticleArrays& particles, float* frames, size_t first, size_t end);
    std::pair<int32_t, int32_t> GetNumTiles() const { return {tilesX, tilesY}; }

    MinMaxCurve frameOverTime;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t animationType = kWholeGrid;
    int32_t rowIndex = 0;
    float cycles = 1.0f;
    bool randomRow = true;
};
