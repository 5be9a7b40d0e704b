// The calculation pass of one system (ThreadedCalculations): mask, colour, the source stage, size, forces,
// movement, rotation, ageing, death and rebirth of every particle into the system's arrays and engine records.
// The rebirth and inactivation of one slot are in MeadowRebirth.cpp.
#include "Packages/Meadow/Core/Meadow.h"
#include "Packages/Meadow/Core/MeadowCurves.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Monitor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <type_traits>

using VexilEngine::Color;
using VexilEngine::Color32;
using VexilEngine::Matrix4x4;
using VexilEngine::Quaternion;
using VexilEngine::Vector3;

namespace Meadow {

namespace {

std::atomic<MeadowParticlesC*> s_FaultyPass{nullptr};
std::atomic<int32_t> s_PassDelay{0};
std::atomic<int32_t> s_MostOverlapping{0};

// As the engine's conversion: below 0 gives 0, above 1 gives 255, else c * 255 truncated (NaN gives 0).
[[gnu::always_inline]] inline uint8_t ToByte(float c)
{
    return c > 1.0f ? uint8_t(255) : (c > 0.0f ? uint8_t(c * 255.0f) : uint8_t(0));
}
[[gnu::always_inline]] inline Color32 ToBytes(Color c)
{
    return Color32{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}
Color ToFloats(Color32 c) { return Color32::op_ImplicitToColor(c); }
float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

// Matrix4x4.MultiplyPoint3x4, the same sums in the same order, inline.
[[gnu::always_inline]] inline Vector3 TransformPoint(const Matrix4x4& m, Vector3 v)
{
    return Vector3{m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13,
                   m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23};
}

// Whether every number is finite: 0 x a finite number is +-0, 0 x an infinite one or NaN is NaN, and a NaN
// spreads through every sum, so the sum of the products (a tree of independent additions) is 0 exactly when all
// are finite.
[[gnu::always_inline]] inline float Zeroed(float value) { return value * 0.0f; }
// recordHoldsPosition: the record's position was just copied from `position` (one check serves both).
[[gnu::always_inline]] inline bool AllFinite(const VexilEngine::ParticleSystem::Particle& r, Vector3 position,
                                             Vector3 velocity, bool recordHoldsPosition)
{
    float record = ((Zeroed(r.m_Velocity.x) + Zeroed(r.m_Velocity.y)) + (Zeroed(r.m_Velocity.z) + Zeroed(r.m_Size))) +
                   (Zeroed(r.m_Rotation) + Zeroed(r.m_Lifetime));
    if (!recordHoldsPosition)
        record += (Zeroed(r.m_Position.x) + Zeroed(r.m_Position.y)) + Zeroed(r.m_Position.z);
    const float arrays = ((Zeroed(position.x) + Zeroed(position.y)) + (Zeroed(position.z) + Zeroed(velocity.x))) +
                         (Zeroed(velocity.y) + Zeroed(velocity.z));
    return record + arrays == 0.0f;
}

// The arrays of one pass, checked once: every one holds n elements.
struct PassArrays {
    VexilEngine::ParticleSystem::Particle* record;
    float *initialSize, *size, *rotation, *life, *lifetimeSubtraction, *birth, *birthDelay, *death, *initialRotation,
        *rotationSpeed, *maskAlpha;
    bool *emission, *rebirth, *noForce, *isNonBirthed, *isFirstLoop, *simulate, *isMasked;
    bool *changedByPropertyColor, *changedByPropertyColorLerp, *changedByPropertyColorKeepAlpha, *changedByPropertySize,
        *changedByPropertyTarget, *changedByPropertyDeath;
    Vector3 *velocity, *position, *targetPosition, *targetDirection, *previousTargetPosition, *previousParticlePosition,
        *collisionParticlePosition, *localSpaceMovementCompensation, *scatterPosition, *initialLocalVelocity;
    Color32 *color, *scriptedColor, *initialColor;
    int32_t* lifetimeColorId;
};

template <class T>
Transil::Array<T>* Sized(Transil::Array<T>*& array, int32_t n, T fill)
{
    if (array == nullptr || array->Length() != n) {
        array = Transil::Array<T>::New(n);
        for (int32_t i = 0; i < n; ++i)
            (*array)[i] = fill;
    }
    return array;
}

// Every array the pass reads, of n elements; false when one is missing or of another length.
bool GatherArrays(MeadowParticlesC* ps, int32_t n, PassArrays& arrays)
{
    MeadowCache* c = ps->meadowCache;
    if (!(Fits(ps->particleCache, n) && Fits(c->initialSize, n) && Fits(c->size, n) && Fits(c->rotation, n) &&
          Fits(c->life, n) && Fits(c->lifetimeSubtraction, n) && Fits(c->birth, n) && Fits(c->birthDelay, n) &&
          Fits(c->death, n) && Fits(c->initialRotation, n) && Fits(c->rotationSpeed, n) && Fits(c->emission, n) &&
          Fits(c->rebirth, n) && Fits(c->velocity, n) && Fits(c->position, n) && Fits(c->targetPosition, n) &&
          Fits(c->targetDirection, n) && Fits(c->previousTargetPosition, n) && Fits(c->previousParticlePosition, n) &&
          Fits(c->collisionParticlePosition, n) && Fits(c->localSpaceMovementCompensation, n) &&
          Fits(c->scatterPosition, n) && Fits(c->color, n) && Fits(c->scriptedColor, n) && Fits(c->initialColor, n) &&
          Fits(c->lifetimeColorId, n) && Fits(c->changedByProperty, n) && Fits(c->changedByPropertyColor, n) &&
          Fits(c->changedByPropertyColorLerp, n) && Fits(c->changedByPropertyColorKeepAlpha, n) &&
          Fits(c->changedByPropertySize, n) && Fits(c->changedByPropertyTarget, n) &&
          Fits(c->changedByPropertyDeath, n) && Fits(c->propertyTarget, n) && Fits(c->propertyId, n) &&
          Fits(c->propertyColorId, n) && Fits(c->initialVelocity, n) && Fits(c->initialLocalVelocity, n)))
        return false;
    arrays.record = ps->particleCache->Data();
    arrays.initialSize = c->initialSize->Data();
    arrays.size = c->size->Data();
    arrays.rotation = c->rotation->Data();
    arrays.life = c->life->Data();
    arrays.lifetimeSubtraction = c->lifetimeSubtraction->Data();
    arrays.birth = c->birth->Data();
    arrays.birthDelay = c->birthDelay->Data();
    arrays.death = c->death->Data();
    arrays.initialRotation = c->initialRotation->Data();
    arrays.rotationSpeed = c->rotationSpeed->Data();
    arrays.emission = c->emission->Data();
    arrays.rebirth = c->rebirth->Data();
    arrays.velocity = c->velocity->Data();
    arrays.position = c->position->Data();
    arrays.targetPosition = c->targetPosition->Data();
    arrays.targetDirection = c->targetDirection->Data();
    arrays.previousTargetPosition = c->previousTargetPosition->Data();
    arrays.previousParticlePosition = c->previousParticlePosition->Data();
    arrays.collisionParticlePosition = c->collisionParticlePosition->Data();
    arrays.localSpaceMovementCompensation = c->localSpaceMovementCompensation->Data();
    arrays.scatterPosition = c->scatterPosition->Data();
    arrays.initialLocalVelocity = c->initialLocalVelocity->Data();
    arrays.color = c->color->Data();
    arrays.scriptedColor = c->scriptedColor->Data();
    arrays.initialColor = c->initialColor->Data();
    arrays.lifetimeColorId = c->lifetimeColorId->Data();
    arrays.changedByPropertyColor = c->changedByPropertyColor->Data();
    arrays.changedByPropertyColorLerp = c->changedByPropertyColorLerp->Data();
    arrays.changedByPropertyColorKeepAlpha = c->changedByPropertyColorKeepAlpha->Data();
    arrays.changedByPropertySize = c->changedByPropertySize->Data();
    arrays.changedByPropertyTarget = c->changedByPropertyTarget->Data();
    arrays.changedByPropertyDeath = c->changedByPropertyDeath->Data();
    // The pass's own arrays are brought to length when they differ.
    arrays.maskAlpha = nullptr;
    if (!Fits(c->maskAlpha, n)) {
        c->maskAlpha = Transil::Array<float>::New(n);
        c->isMasked = Transil::Array<bool>::New(n);
    }
    Sized(c->isMasked, n, false);
    Sized(c->manipulatorId, n, int32_t(0));
    Sized(c->excludeFromManipulatorId, n, int32_t(0));
    arrays.noForce = Sized(c->noForce, n, false)->Data();
    arrays.isNonBirthed = Sized(c->isNonBirthed, n, false)->Data();
    arrays.isFirstLoop = Sized(c->isFirstLoop, n, false)->Data();
    arrays.simulate = Sized(c->simulate, n, true)->Data();
    arrays.maskAlpha = c->maskAlpha->Data();
    arrays.isMasked = c->isMasked->Data();
    return true;
}

Color GradientAt(VexilEngine::Gradient* gradient, float time)
{
    return gradient != nullptr ? gradient->Evaluate(time) : Color::get_white();
}

// The scripting API's channel of a byte: b / 255.
struct ByteChannels {
    float value[256];
};
constexpr ByteChannels MakeByteChannels()
{
    ByteChannels channels{};
    for (int32_t b = 0; b < 256; ++b)
        channels.value[b] = float(b) / 255.0f;
    return channels;
}
constexpr ByteChannels kByteChannels = MakeByteChannels();
// Every channel of a byte converts back to that byte, so a colour of whole bytes at full alpha is its bytes.
constexpr bool ChannelsConvertBack()
{
    for (int32_t b = 0; b < 256; ++b) {
        const float c = kByteChannels.value[b];
        if ((c > 1.0f ? 255 : (c > 0.0f ? int32_t(uint8_t(c * 255.0f)) : 0)) != b)
            return false;
    }
    return true;
}
static_assert(ChannelsConvertBack(), "a byte's channel converts back to the byte (ToByte)");

std::atomic<bool> s_ColorTables{true};
constexpr int32_t kColorTableTimes = 65536;
constexpr int32_t kColorTableLeast = 1024;  // a smaller system reads its gradient itself

template <class Key>
bool SameKeys(Transil::Array<Key>* a, Transil::Array<Key>* b)
{
    return a != nullptr && b != nullptr && a->Length() == b->Length() &&
           std::memcmp(a->Data(), b->Data(), size_t(a->Length()) * sizeof(Key)) == 0;
}

// The pass's reads of the lifetime gradient. The gradient answers the same colour for every time that rounds to
// the same 1/65535 of its length, in whole bytes per channel; a large system keeps each colour its passes read
// (MeadowColorTable), so every later read of that time is a look-up. The table is kept for one gradient and its
// keys, which only the main thread can read: the preparation checks them every frame (RefreshColorTable), and a
// pass uses the table only for the gradient it was checked against. A colour that is not whole bytes turns the
// table off for good.
class LifetimeGradient {
public:
    LifetimeGradient(MeadowParticlesC* ps, int32_t n) : m_Gradient(ps->lifetimeColor)
    {
        MeadowColorTable* table = ps->lifetimeColorTable;
        if (m_Gradient == nullptr || n < kColorTableLeast || table == nullptr || table->gradient != m_Gradient ||
            !table->usable || !s_ColorTables.load(std::memory_order_relaxed))
            return;
        m_Table = table;
        m_Colors = table->colors->Data();
        m_Known = table->known->Data();
    }

    // The gradient's colour at the time, as its packed bytes (r in the low byte), when the table holds it.
    [[gnu::always_inline]] bool Known(float time, uint32_t& bytes) const
    {
        // The gradient's own rounding of its time (times outside [0, 1] and NaN are read from it).
        if (m_Colors == nullptr || !(time >= 0.0f && time <= 1.0f))
            return false;
        const uint32_t i = uint32_t(time * 65535.0f + 0.5f);
        if ((m_Known[i >> 5] & (1u << (i & 31))) == 0)
            return false;
        bytes = m_Colors[i];
        return true;
    }

    [[gnu::always_inline]] Color At(float time)
    {
        uint32_t c;
        if (Known(time, c))
            return Color{kByteChannels.value[c & 0xFF], kByteChannels.value[(c >> 8) & 0xFF],
                         kByteChannels.value[(c >> 16) & 0xFF], kByteChannels.value[c >> 24]};
        return Read(time);
    }

private:
    [[gnu::noinline]] Color Read(float time)
    {
        const Color c = GradientAt(m_Gradient, time);
        if (m_Colors == nullptr || !(time >= 0.0f && time <= 1.0f))
            return c;
        uint32_t packed = 0;
        const float channels[4] = {c.r, c.g, c.b, c.a};
        for (int32_t k = 0; k < 4; ++k) {
            const float v = channels[k];
            const uint32_t b = v >= 0.0f && v <= 1.0f ? uint32_t(v * 255.0f + 0.5f) : 0u;
            if (!(v >= 0.0f && v <= 1.0f) || std::memcmp(&kByteChannels.value[b], &v, sizeof v) != 0) {
                m_Table->usable = false;
                m_Colors = nullptr;
                return c;
            }
            packed |= b << (8 * k);
        }
        const uint32_t i = uint32_t(time * 65535.0f + 0.5f);
        m_Colors[i] = packed;
        m_Known[i >> 5] |= 1u << (i & 31);
        return c;
    }

    VexilEngine::Gradient* m_Gradient;
    MeadowColorTable* m_Table = nullptr;
    uint32_t* m_Colors = nullptr;
    uint32_t* m_Known = nullptr;
};

// The point of a source for particle p: its position P, its normal n and the source's point count L.
struct SourcePoint {
    Vector3 P, n;
    Quaternion q;
    int32_t L;
};

// The source stage of one particle: its target position, direction and the source's movement.
// The settings the source stage reads for every particle, taken once for the pass (read through the system, they
// would be loaded again after every store into the particle arrays).
struct SourceSettings {
    explicit SourceSettings(MeadowParticlesC* ps)
        : source(ps->source),
          overflowMode(ps->overflowMode),
          overflowOffset(ps->overflowOffset),
          stPos(ps->stPos),
          stDir(ps->stDir),
          stRot(ps->stRot),
          skinnedWorldObjectReady(ps->skinnedWorldObjectReady),
          onlySourcePositioning(ps->onlySourcePositioning),
          onlyLifetimePositioning(ps->onlyLifetimePositioning),
          applyInitialLocalVelocity(ps->applyInitialLocalVelocity),
          overflow(ps->overflow),
          localSpaceCompensation(ps->localSpace && ps->applyLocalSpaceMovementCompensation)
    {
    }
    SOURCEC source;
    OVERFLOWMODEC overflowMode;
    Vector3 overflowOffset, stPos, stDir;
    Quaternion stRot;
    bool skinnedWorldObjectReady, onlySourcePositioning, onlyLifetimePositioning, applyInitialLocalVelocity, overflow,
        localSpaceCompensation;
};

// `source` is the settings' own (a constant where the pass is made for one source).
[[gnu::always_inline]] inline void SourceStage(MeadowParticlesC* ps, const SourceSettings& settings, SOURCEC source,
                                               PassArrays& arrays, int32_t p, Matrix4x4& m, float lifeFraction,
                                               float timeScale)
{
    if (source == SOURCEC::Script)
        return;
    if (source == SOURCEC::SkinnedWorldObject && !settings.skinnedWorldObjectReady)
        return;
    if (!(arrays.rebirth[p] || settings.onlySourcePositioning || settings.onlyLifetimePositioning))
        return;
    SourcePoint sp{Vector3{}, Vector3{0, 0, 1}, Quaternion::get_identity(), 0};
    int32_t down = 1;
    switch (source) {
    case SOURCEC::State:
        if (ParticleStateC* state = ps->stateOfPass) {
            sp.P = state->GetPosition(p);
            sp.n = state->GetNormal(p);
            sp.L = state->positionLength;
        }
        break;
    case SOURCEC::WorldObject:
    case SOURCEC::SkinnedWorldObject: {
        WorldObjectBaseC* object =
            source == SOURCEC::WorldObject ? static_cast<WorldObjectBaseC*>(ps->worldObject) : ps->skinnedWorldObject;
        Vectors vertices = object != nullptr ? object->vertexPositions : nullptr;
        Vectors normals = object != nullptr ? object->normals : nullptr;
        const int32_t V = vertices != nullptr ? vertices->Length() : 0;
        if (V == 0)
            return;
        const int32_t nc = normals != nullptr ? normals->Length() : 0;
        int32_t i = p % V;
        if (source == SOURCEC::SkinnedWorldObject) {
            down = ps->skinnedWorldObject->downResolution;
            i = int32_t((int64_t(p) * down % V + V) % V);
            sp.L = down > 0 ? V / down : 0;
            sp.n = i < nc ? (*normals)[i] : Vector3{};
        } else {
            sp.L = V;
            sp.n = nc > 0 ? (*normals)[p % nc] : Vector3{};
        }
        sp.P = (*vertices)[i];
        break;
    }
    case SOURCEC::Paint:
        if (PaintObjectC* paint = ps->paint) {
            sp.P = paint->GetPosition(p);
            sp.q = paint->GetRotation(p);
            sp.n = paint->GetNormal(p);
            sp.L = paint->positionLength;
        }
        break;
    case SOURCEC::Projection:
        if (ParticleProjectionC* projection = ps->projection) {
            sp.P = projection->GetPosition(p);
            sp.n = projection->GetNormal(p);
            sp.L = projection->positionLength;
        }
        break;
    default:
        break;
    }
    auto direction = [&](Vector3 v) {
        switch (source) {
        case SOURCEC::Transform:
            return settings.stRot * v;
        case SOURCEC::Paint:
            return sp.q * Vector3::Scale(sp.n, v);
        case SOURCEC::Projection:
            return Vector3::Scale(sp.n, v);
        default:
            return settings.stRot * Vector3::Scale(v, sp.n);
        }
    };
    arrays.previousTargetPosition[p] = arrays.targetPosition[p];
    if (settings.applyInitialLocalVelocity && !settings.onlyLifetimePositioning)
        arrays.targetDirection[p] = direction(arrays.initialLocalVelocity[p]);
    if (settings.onlyLifetimePositioning) {
        Vector3 l = CurveAt(ps->lifetimePositioning, lifeFraction * timeScale, ps->lifetimePositioningScale);
        arrays.targetDirection[p] = direction(l);
        if (ps->applyLifetimePositioningPositionScale)
            arrays.targetDirection[p] = arrays.targetDirection[p] *
                                        CurveAt(ps->lifetimePositioningPositionScale,
                                                source == SOURCEC::Transform ? lifeFraction * timeScale : lifeFraction);
    }
    const Vector3 o = settings.overflowOffset;
    const Vector3 s = arrays.scatterPosition[p];
    const bool overflow = settings.overflow;
    const OVERFLOWMODEC mode = settings.overflowMode;
    const float k = sp.L > 0 ? float(p / sp.L) : 0.0f;
    Vector3 point;
    switch (source) {
    case SOURCEC::Transform:
        if (!overflow)
            point = settings.stPos + s;
        else if (mode == OVERFLOWMODEC::World)
            point = settings.stPos + o * float(p) + s;
        else
            point = TransformPoint(m, o * float(p)) + s;
        break;
    case SOURCEC::State:
    case SOURCEC::WorldObject:
        if (!overflow)
            point = TransformPoint(m, sp.P) + s;
        else if (mode == OVERFLOWMODEC::World)
            point = TransformPoint(m, sp.P) + o * k + s;
        else if (mode == OVERFLOWMODEC::SourcePoint)
            point = TransformPoint(m, sp.P + Vector3::Scale(o, sp.n) * k) + s;
        else
            point = TransformPoint(m, sp.P + o * k) + s;
        break;
    case SOURCEC::SkinnedWorldObject:
    case SOURCEC::Projection:
        if (!overflow)
            point = sp.P + s;
        else if (mode == OVERFLOWMODEC::World)
            point = sp.P + o * k + s;
        else if (mode == OVERFLOWMODEC::SourcePoint)
            point = sp.P + Vector3::Scale(source == SOURCEC::Projection ? settings.stDir : o, sp.n) * k + s;
        else
            point = sp.P + settings.stDir * k + s;
        break;
    case SOURCEC::Paint:
        if (!overflow)
            point = sp.P + s;
        else if (mode == OVERFLOWMODEC::World)
            point = sp.P + o * k + s;
        else if (mode == OVERFLOWMODEC::SourcePoint)
            point = sp.P + sp.q * (Vector3::Scale(sp.n, o) * k) + s;
        else
            point = sp.P + (sp.q * o) * k + s;
        break;
    default:
        return;
    }
    arrays.targetPosition[p] = point;
    if (source != SOURCEC::Projection && settings.localSpaceCompensation)
        arrays.localSpaceMovementCompensation[p] = arrays.targetPosition[p] - arrays.previousTargetPosition[p];
}

// The colour of a particle from its source.
[[gnu::always_inline]] inline Color SourceColor(MeadowParticlesC* ps, int32_t p)
{
    switch (ps->source) {
    case SOURCEC::State:
        if (ps->stateReadyForTextureColor && ps->stateOfPass != nullptr)
            return ToFloats(ps->stateOfPass->GetColor(p));
        return Color::get_white();
    case SOURCEC::Paint:
        return ps->paint != nullptr ? ToFloats(ps->paint->GetColor(p)) : Color::get_white();
    case SOURCEC::Projection:
        return ps->projection != nullptr ? ToFloats(ps->projection->GetColor(p)) : Color::get_white();
    default:
        return Color::get_white();
    }
}

// A local manipulator the pass applies inline: a sphere that only pushes velocities, its settings taken once for
// the pass. The tests and sums are those of CalculateManipulatorOn (one distance serves the containment and the
// distance argument: Distance is symmetric to the bit).
struct SphereForce {
    Vector3 position, up;
    float size, strength, smoothing, distanceEffect;
    float outsideSquared;  // a squared distance above it lies outside the sphere
    MANIPULATORTYPEC type;
    int32_t id;
    bool inverseBounds;
};
constexpr int32_t kInlineManipulators = 8;

// Whether every local manipulator of the system only pushes velocities inside a sphere (no tracking, filters,
// protection list or properties; the system in world space): then the pass applies them inline, in list order.
// One that does nothing at all (not affecting the layer, disabled, without its transform, of strength 0) is left
// out.
// `listed`: the entries of the list to read; `affected`: the global manipulators' layer tests as the system's
// preparation saw them (null for a local list, whose manipulators carry their own).
bool SphereForcesOf(ManipulatorList list, int32_t listed, Bools affected, bool localSpace, SphereForce* forces,
                    int32_t& count)
{
    count = 0;
    if (list == nullptr || localSpace)
        return false;
    for (int32_t i = 0; i < listed; ++i) {
        ManipulatorObjectC* m = list->get_Item(i);
        if (m == nullptr || m->transform == nullptr || !(affected != nullptr ? (*affected)[i] : m->willAffect) ||
            !m->enabled || !m->transform->available || m->strength == 0.0f)
            continue;
        if (m->shape != MANIPULATORSHAPEC::Sphere || m->trackParticles || m->applyLifetimeFilter ||
            m->applyParticleFilter || m->type == MANIPULATORTYPEC::Property || m->type == MANIPULATORTYPEC::Combined ||
            (m->nonAffectedParticles != nullptr && m->nonAffectedParticles->get_Count() > 0) ||
            count == kInlineManipulators)
            return false;
        // Without a positive size only a particle at the centre can be inside (a size of 0), and the exact test
        // decides it.
        const float size = m->size;
        const float outsideSquared = size > 0.0f ? size * size * 1.0001f : 0.0f;
        forces[count++] =
            SphereForce{m->transform->position,    m->transform->up, size,    m->strength,      m->strengthSmoothing,
                        m->strengthDistanceEffect, outsideSquared,   m->type, m->manipulatorId, m->inverseBounds};
    }
    return true;
}

bool InlineManipulators(MeadowParticlesC* ps, SphereForce* forces, int32_t& count)
{
    ManipulatorList list = ps->manipulators;
    return SphereForcesOf(list, list != nullptr ? list->get_Count() : 0, nullptr, ps->localSpace, forces, count);
}

[[gnu::always_inline]] inline void ApplySphereForce(const SphereForce& f, Vector3 P, Vector3& velocity, float t,
                                                    int32_t excludedFrom)
{
    const Vector3 d3 = P - f.position;
    const float squared = d3.x * d3.x + d3.y * d3.y + d3.z * d3.z;
    // Far outside a sphere no root is needed: a rounded root at most `size` comes from a square below
    // size² (1 + 2^-22), well under the bound (infinite where size² overflows, and then it never rejects).
    if (!f.inverseBounds && squared > f.outsideSquared)
        return;
    const float distance = std::sqrt(squared);
    const bool inside = f.inverseBounds ? distance >= f.size : distance <= f.size;
    if (!inside || excludedFrom == f.id)
        return;
    const float d = f.distanceEffect > 0.0f ? distance / f.distanceEffect : 10.0f;
    BlendManipulatorForce(f.type, f.strength, f.smoothing, f.up, velocity, P, f.position, d, t);
}

// Counts the passes of one system at once (the tests' check that no two overlap).
struct PassCount {
    explicit PassCount(MeadowParticlesC* system) : m_System(system)
    {
        const int32_t now = __atomic_add_fetch(&system->passesRunning, 1, __ATOMIC_ACQ_REL);
        int32_t most = s_MostOverlapping.load();
        while (now > most && !s_MostOverlapping.compare_exchange_weak(most, now)) {}
    }
    ~PassCount() { __atomic_sub_fetch(&m_System->passesRunning, 1, __ATOMIC_ACQ_REL); }
    MeadowParticlesC* m_System;
};

// The rarely used settings of a system: when every one is off, the particle loop is made without their tests and
// code.
struct RareSettings {
    bool onlySourcePositioning, onlyLifetimePositioning, applyVelocityBending, applyLifetimeVelocity, renderModeStretch,
        rotateTowardsDirection, syncPositionsOnMainThread, applyTimeScale, randomLifetime, hasEvent, hasTimerEvent,
        turbulenceInside;
    bool Any() const
    {
        return onlySourcePositioning || onlyLifetimePositioning || applyVelocityBending || applyLifetimeVelocity ||
               renderModeStretch || rotateTowardsDirection || syncPositionsOnMainThread || applyTimeScale ||
               randomLifetime || hasEvent || hasTimerEvent || turbulenceInside;
    }
};

// The particle loop of one calculation pass, made twice: once for the settings of most systems (kRare false: the
// rarely used features all off, so their tests and code drop out) and once for any settings; kTransform: made for
// a Transform source. Its state is the system's settings the loop reads for every particle, taken once (never
// reloaded through the system), the arrays, and the particle being calculated. Each particle goes through the
// steps in this order: Start (the pass ends on a count change or a refresh; a particle not simulated is only
// parked), Lifetime (its own lifetime and the fraction of it lived), Mask, Colour, Source (its target position
// from the source), Movement (size, the local manipulators, positioning or forces and movement; or parked or
// hidden), Rotation (and hiding), Ageing (death, rebirth or the life lived) and HandOver (the record's position, a
// non-finite particle parked). Every step is inlined into the loop: as calls they would reload the settings after
// each store into an array.
template <bool kRare, bool kTransform>
struct ParticleLoop {
    enum class Step { Calculate, Skip, EndPass };

    // The arrays, the lifetime colours and the source's settings are the caller's own copies (one object each,
    // so that what a call may reach of them is not the whole state).
    [[gnu::always_inline]] ParticleLoop(MeadowParticlesC* system, PassArrays& passArrays, LifetimeGradient& colors,
                                        const SourceSettings& sourceSettings, float globalTime, int32_t particleCount,
                                        Matrix4x4& matrix, const RareSettings& rare, bool inlineManipulators,
                                        const SphereForce* sphereForces, int32_t sphereForceCount,
                                        const int32_t* excludeFromManipulatorId)
        : ps(system),
          arrays(passArrays),
          sourceMatrix(matrix),
          k_globalTime(globalTime),
          k_lifetime(ps->lifetime),
          k_particleCount(particleCount),
          parking(MeadowC::initialTargetPosition),
          gradientCount(ps->lifetimeColors != nullptr ? ps->lifetimeColors->get_Count() : 0),
          k_freezeX(ps->axisConstraints != nullptr && ps->axisConstraints->x),
          k_freezeY(ps->axisConstraints != nullptr && ps->axisConstraints->y),
          k_freezeZ(ps->axisConstraints != nullptr && ps->axisConstraints->z),
          k_compensationLifetimeStrength(ps->applyMovementCompensationLifetimeStrength),
          k_t(ps->t),
          k_maxVelocity(ps->maxVelocity),
          k_damping(ps->damping),
          k_gravity(ps->gravity),
          k_velocityScale(ps->velocityScale),
          k_particleMaskTime(ps->particleMaskTime),
          k_localDeltaTime(ps->localDeltaTime),
          k_particleMask(ps->particleMask),
          k_scale(ps->scale),
          k_colorSource(ps->colorSource),
          k_source(kTransform ? SOURCEC::Transform : ps->source),
          k_emit(ps->emit),
          k_sourceSettings(sourceSettings),
          k_inlineManipulators(inlineManipulators),
          k_sphereForceCount(sphereForceCount),
          k_sphereForces(sphereForces),
          k_excludeFromManipulatorId(excludeFromManipulatorId),
          k_loop(ps->loop),
          k_applyLifetimeSize(ps->applyLifetimeSize),
          k_applyLocalSpaceMovementCompensation(ps->applyLocalSpaceMovementCompensation),
          k_colors(colors),
          k_sourceUsesLifetimeAlpha(ps->sourceUsesLifetimeAlpha),
          k_lifetimeColorOnly(k_colorSource == COLORSOURCEC::LifetimeColor ||
                              (k_colorSource == COLORSOURCEC::LifetimeColors
                                   ? gradientCount == 0
                                   : !k_sourceUsesLifetimeAlpha && k_source != SOURCEC::Script &&
                                         k_source != SOURCEC::State && k_source != SOURCEC::Paint &&
                                         k_source != SOURCEC::Projection)),
          maxSpeedSquared(k_maxVelocity * k_maxVelocity),
          k_manipulators(ps->manipulators),
          k_turbulenceScale(ps->velocityScale != 0.0f ? ps->turbulenceScale / ps->velocityScale : ps->turbulenceScale),
          rare_onlySourcePositioning(rare.onlySourcePositioning),
          k_onlySourcePositioning(kRare && rare.onlySourcePositioning),
          k_onlyLifetimePositioning(kRare && rare.onlyLifetimePositioning),
          k_applyVelocityBending(kRare && rare.applyVelocityBending),
          k_applyLifetimeVelocity(kRare && rare.applyLifetimeVelocity),
          k_renderModeStretch(kRare && rare.renderModeStretch),
          k_rotateTowardsDirection(kRare && rare.rotateTowardsDirection),
          k_syncPositionsOnMainThread(kRare && rare.syncPositionsOnMainThread),
          k_applyTimeScale(kRare && rare.applyTimeScale),
          k_randomLifetime(kRare && rare.randomLifetime),
          k_hasEvent(kRare && rare.hasEvent),
          k_hasTimerEvent(kRare && rare.hasTimerEvent),
          k_turbulenceInside(kRare && rare.turbulenceInside)
    {
    }

    // The particles in order: false when the pass ended early. noActive is cleared by every calculated particle.
    [[gnu::always_inline]] bool Run(bool& noActive)
    {
        for (int32_t p = 0; p < k_particleCount; ++p) {
            const Step step = Start(p);
            if (step == Step::EndPass)
                return false;
            if (step == Step::Skip)
                continue;
            Lifetime(p);
            Mask(p);
            Colour(p);
            Source(p);
            Movement(p);
            Rotation(p);
            Ageing(p);
            HandOver(p);
            noActive = false;
        }
        return true;
    }

    [[gnu::always_inline]] Step Start(int32_t p)
    {
        // A count change or a refresh (seen every 32 particles) ends the pass without touching the new arrays.
        if ((p & 31) == 0 && (Load(ps->particleCount) != k_particleCount || Load(ps->isYieldRefreshing))) {
            ps->cameFromNonEmissionFrame = false;
            Store(ps->threadHadNoActiveParticles, false);
            return Step::EndPass;
        }
        current = &arrays.record[p];
        if (!arrays.simulate[p]) {
            if (arrays.rebirth[p] && k_loop)
                ps->InactivateParticle(p);
            return Step::Skip;
        }
        return Step::Calculate;
    }

    [[gnu::always_inline]] void Lifetime(int32_t p)
    {
        // A particle whose own lifetime is not above 0 has none left: it is expired.
        ownLifetime = k_lifetime - arrays.lifetimeSubtraction[p];
        expired = !(ownLifetime > 0.0f);
        lifeFraction = expired ? 1.0f : Clamp01(arrays.life[p] / ownLifetime);
        timeScale = k_applyTimeScale ? CurveAt(ps->lifetimePositioningTimeScale, lifeFraction) : 1.0f;
    }

    [[gnu::always_inline]] void Mask(int32_t p)
    {
        VexilEngine::ParticleSystem::Particle& record = *current;
        masked = false;
        if (p >= k_particleMask) {
            if (arrays.maskAlpha[p] < 1.0f && k_particleMaskTime > 0.0f) {
                arrays.maskAlpha[p] += k_localDeltaTime * (1.0f / k_particleMaskTime);
            } else {
                // Stored only when they change: most particles are unmasked, and every store into a float
                // array makes the compiler load the others again.
                if (arrays.maskAlpha[p] != 1.0f)
                    arrays.maskAlpha[p] = 1.0f;
                if (arrays.isMasked[p])
                    arrays.isMasked[p] = false;
            }
        } else if (arrays.maskAlpha[p] > 0.0f && k_particleMaskTime > 0.0f) {
            arrays.maskAlpha[p] += k_localDeltaTime * (-1.0f / k_particleMaskTime);
        } else {
            arrays.isMasked[p] = true;
            arrays.maskAlpha[p] = 0.0f;
            record.m_Size = 0.0f;
            masked = true;
        }
    }

    [[gnu::always_inline]] void Colour(int32_t p)
    {
        VexilEngine::ParticleSystem::Particle& record = *current;
        const float alpha = arrays.maskAlpha[p];
        uint32_t bytes;
        if (k_lifetimeColorOnly && alpha == 1.0f && !arrays.changedByPropertyColor[p] &&
            !arrays.changedByPropertyColorLerp[p] && k_colors.Known(lifeFraction, bytes)) {
            // The gradient's own bytes: at full alpha they are the record's.
            colour = Color32{uint8_t(bytes), uint8_t(bytes >> 8), uint8_t(bytes >> 16), uint8_t(bytes >> 24)};
        } else {
            Color working;
            if (!arrays.changedByPropertyColor[p] && !arrays.changedByPropertyColorLerp[p]) {
                switch (k_colorSource) {
                case COLORSOURCEC::LifetimeColors:
                    if (gradientCount == 0) {
                        working = k_colors.At(lifeFraction);
                    } else {
                        MeadowGradientC* entry = ps->lifetimeColors->get_Item(
                            ((arrays.lifetimeColorId[p] % gradientCount) + gradientCount) % gradientCount);
                        working = GradientAt(entry != nullptr ? entry->gradient : nullptr, lifeFraction);
                    }
                    break;
                case COLORSOURCEC::LifetimeColor:
                    working = k_colors.At(lifeFraction);
                    break;
                default:
                    switch (k_source) {
                    case SOURCEC::Script:
                        working = ToFloats(arrays.scriptedColor[p]);
                        break;
                    case SOURCEC::State:
                        working = ps->stateReadyForTextureColor ? SourceColor(ps, p) : k_colors.At(lifeFraction);
                        break;
                    case SOURCEC::Paint:
                    case SOURCEC::Projection:
                        working = SourceColor(ps, p);
                        break;
                    default:
                        working = k_colors.At(lifeFraction);
                        break;
                    }
                    if (k_sourceUsesLifetimeAlpha)
                        working.a = std::clamp(k_colors.At(lifeFraction).a, 0.0f, working.a);
                    break;
                }
            } else {
                working = ToFloats(record.m_Color);
                if (arrays.changedByPropertyColorKeepAlpha[p] || arrays.changedByPropertyColorLerp[p])
                    working.a = std::clamp(k_colors.At(lifeFraction).a, 0.0f, working.a);
            }
            working = Color{working.r * alpha, working.g * alpha, working.b * alpha, working.a * alpha};
            colour = ToBytes(working);
        }
        record.m_Color = colour;
        arrays.color[p] = colour;
    }

    [[gnu::always_inline]] void Source(int32_t p)
    {
        if (k_emit)
            SourceStage(ps, k_sourceSettings, k_source, arrays, p, sourceMatrix, lifeFraction, timeScale);
        if (arrays.life[p] == 0.0f) {
            if (!k_onlyLifetimePositioning)
                arrays.position[p] = arrays.targetPosition[p];
            arrays.initialColor[p] = colour;
        }
    }

    [[gnu::always_inline]] void Movement(int32_t p)
    {
        VexilEngine::ParticleSystem::Particle& record = *current;
        hidden = false;
        reachRotation = false;
        parked = false;
        if (!arrays.rebirth[p]) {
            ps->InactivateParticle(p);
            parked = true;
        } else if (expired || arrays.birth[p] + arrays.life[p] > k_globalTime + ownLifetime ||
                   (arrays.isNonBirthed[p] && !k_onlyLifetimePositioning && !k_onlySourcePositioning)) {
            hidden = true;
        } else {
            if (!arrays.changedByPropertySize[p])
                arrays.size[p] = arrays.initialSize[p] * k_scale *
                                 (k_applyLifetimeSize ? CurveAt(ps->lifetimeSize, lifeFraction) : 1.0f);
            // The local manipulators, in list order (the count is read again after every entry).
            if (k_inlineManipulators) {
                if (!rare_onlySourcePositioning && !arrays.noForce[p]) {
                    const Vector3 P = arrays.position[p];
                    Vector3 v = arrays.velocity[p];
                    for (int32_t i = 0; i < k_sphereForceCount; ++i)
                        ApplySphereForce(k_sphereForces[i], P, v, k_t, k_excludeFromManipulatorId[p]);
                    arrays.velocity[p] = v;
                }
            } else if (k_manipulators != nullptr) {
                for (int32_t i = 0; i < k_manipulators->get_Count(); ++i) {
                    ManipulatorObjectC* m = k_manipulators->get_Item(i);
                    if (m == nullptr || m->transform == nullptr)
                        continue;
                    const Vector3 mPos = ps->localSpace ? m->transform->localPosition : m->transform->position;
                    MeadowParticlesC::CalculateManipulator(ps, m, p, k_t, arrays.life[p], arrays.position[p], mPos,
                                                           m->DistanceArgument(arrays.position[p], mPos),
                                                           ps->localSpace);
                }
            }
            record.m_Size = masked ? 0.0f : arrays.size[p];
            if (k_onlySourcePositioning || k_onlyLifetimePositioning) {
                if (k_onlyLifetimePositioning && !k_onlySourcePositioning) {
                    if (!arrays.changedByPropertyTarget[p]) {
                        if (ps->lifetimePositioningUsesSourceDirection && k_source != SOURCEC::Script) {
                            arrays.position[p] = arrays.targetPosition[p] + arrays.targetDirection[p];
                        } else {
                            Vector3 l = CurveAt(ps->lifetimePositioning, lifeFraction * timeScale,
                                                ps->lifetimePositioningScale);
                            if (ps->applyLifetimePositioningPositionScale)
                                l = l * CurveAt(ps->lifetimePositioningPositionScale, lifeFraction * timeScale);
                            arrays.position[p] = arrays.targetPosition[p] + l;
                        }
                    }
                } else if (k_source != SOURCEC::Script) {
                    arrays.position[p] = arrays.targetPosition[p];
                }
                arrays.previousTargetPosition[p] = arrays.targetPosition[p];
            } else if (arrays.noForce[p] || arrays.life[p] == 0.0f) {
                record.m_Velocity = Vector3::get_zero();
            } else {
                // The velocity and position in registers, stored once (the arrays' other writes would make
                // the compiler reload them after each step).
                Vector3 v = arrays.velocity[p];
                if (k_applyVelocityBending) {
                    const Vector3 bend = Vector3::Scale(v, ps->velocityBending);
                    const Vector3 d = ps->velocityBendingType == VELOCITYBENDINGTYPEC::SourcePosition
                                          ? (arrays.targetPosition[p] - arrays.position[p]).get_normalized()
                                          : (arrays.previousParticlePosition[p] - arrays.position[p]).get_normalized();
                    v = v + Vector3::Reflect(bend, d) * k_t;
                }
                arrays.previousTargetPosition[p] = arrays.targetPosition[p];
                v = v - k_gravity * k_t;
                if (k_applyLifetimeVelocity)
                    v = v + CurveAt(ps->lifetimeVelocity, lifeFraction, ps->lifetimeVelocityScale) * k_t;
                if (k_turbulenceInside) {
                    arrays.velocity[p] = v;
                    MeadowParticlesC::Turbulence(ps, ps->turbulenceSimplex, p, k_t, ps->turbulenceType,
                                                 ps->turbulenceTimeScale, k_turbulenceScale, ps->turbulenceStrength,
                                                 ps->turbulenceApplyLifetimeStrength, ps->turbulenceLifetimeStrength);
                    v = arrays.velocity[p];
                }
                if (!IsZero(v)) {
                    if (v.get_sqrMagnitude() > maxSpeedSquared)
                        v = Vector3::NormalizeValue(v) * k_maxVelocity;  // ClampMagnitude, inline
                    if (k_damping > 0.0f)
                        v = Vector3::Lerp(v, Vector3::get_zero(), k_t * k_damping);
                    if (k_freezeX)
                        v.x = 0.0f;
                    if (k_freezeY)
                        v.y = 0.0f;
                    if (k_freezeZ)
                        v.z = 0.0f;
                    const Vector3 previous = arrays.previousParticlePosition[p];
                    arrays.collisionParticlePosition[p] = previous;
                    Vector3 position = arrays.position[p] + v * k_velocityScale * k_t;
                    if (k_applyLocalSpaceMovementCompensation) {
                        Vector3 compensation = arrays.localSpaceMovementCompensation[p];
                        if (k_compensationLifetimeStrength)
                            compensation =
                                compensation * CurveAt(ps->movementCompensationLifetimeStrength, lifeFraction);
                        position = position + compensation;
                    }
                    arrays.position[p] = position;
                    if (k_renderModeStretch) {
                        Vector3 stretched =
                            Vector3::Slerp(record.m_Velocity, position - previous, k_t * ps->stretchSpeed);
                        if (ps->applyLifetimeStretching && k_lifetime > 0.0f)
                            stretched = stretched * CurveAt(ps->stretchLifetime, arrays.life[p] / k_lifetime);
                        record.m_Velocity = stretched;
                    }
                }
                arrays.velocity[p] = v;
            }
            reachRotation = true;
        }
    }

    [[gnu::always_inline]] void Rotation(int32_t p)
    {
        VexilEngine::ParticleSystem::Particle& record = *current;
        if (reachRotation) {
            if (k_rotateTowardsDirection) {
                if (arrays.life[p] != 0.0f)
                    arrays.rotation[p] = arrays.initialRotation[p] +
                                         MeadowParticlesC::SignedAngle(
                                             Vector3::get_up(), arrays.position[p] - arrays.previousParticlePosition[p],
                                             ps->rotationNormal);
            } else {
                arrays.rotation[p] += k_t * arrays.rotationSpeed[p];
            }
            if (arrays.life[p] > 0.0f)
                record.set_rotation(arrays.rotation[p]);
            arrays.previousParticlePosition[p] = arrays.position[p];
            if (k_hasTimerEvent)
                ps->SendEvent(EVENTTYPEC::Time, p);
        }
        if (hidden) {
            arrays.position[p] = parking;
            record.m_Size = 0.0f;
        }
    }

    [[gnu::always_inline]] void Ageing(int32_t p)
    {
        VexilEngine::ParticleSystem::Particle& record = *current;
        // Lifetime, death and rebirth (a parked slot only hands its record over).
        const float r = expired ? 3.0f : (k_globalTime - arrays.birth[p]) / ownLifetime;
        if (!parked && (expired || arrays.life[p] >= k_lifetime)) {
            if (!k_loop && k_globalTime > ps->simulationStarted + k_lifetime - 0.01f) {
                ps->loopExceeded = true;
                if (p == ps->loopExceededOnParticle && r > 2.0f) {
                    if (ps->disableOnDone)
                        Store(ps->queueEmissionHalt, true);
                    Store(ps->threadHadNoActiveParticles, true);
                    Store(ps->hasActiveParticles, false);
                }
                if (ps->loopExceededOnParticle == -1)
                    ps->loopExceededOnParticle = p;
            }
            if (k_hasEvent && !arrays.isNonBirthed[p])
                MeadowParticlesC::SendDeathEvents(ps, p);
            if (k_globalTime < arrays.birth[p] + arrays.birthDelay[p] || ps->loopExceeded ||
                k_source == SOURCEC::Script || !k_emit) {
                ps->InactivateParticle(p);
            } else if (!arrays.changedByPropertyDeath[p] || k_globalTime > arrays.death[p]) {
                MeadowParticlesC::Rebirth(ps, p, ps->internalRandom01);
            } else {
                arrays.position[p] = parking;
                record.m_Size = 0.0f;
            }
        } else if (!parked) {
            arrays.life[p] = r * ownLifetime;
            record.m_Lifetime = std::clamp(k_lifetime - arrays.life[p], 0.1f, std::max(ownLifetime, 0.1f));
            if (k_randomLifetime && arrays.life[p] > ownLifetime) {
                if (k_hasEvent && !arrays.isNonBirthed[p])
                    MeadowParticlesC::SendDeathEvents(ps, p);
                arrays.position[p] = parking;
                record.m_Size = 0.0f;
            }
        }
    }

    [[gnu::always_inline]] void HandOver(int32_t p)
    {
        VexilEngine::ParticleSystem::Particle& record = *current;
        const Vector3 position = arrays.position[p];
        if (!k_syncPositionsOnMainThread)
            record.m_Position = position;
        // Settings at the edge of the float range can overflow on the way: such a particle is parked, never handed
        // to the engine as a non-finite number.
        if (!AllFinite(record, position, arrays.velocity[p], !k_syncPositionsOnMainThread)) {
            arrays.position[p] = parking;
            arrays.velocity[p] = Vector3::get_zero();
            record.m_Position = parking;
            record.m_Velocity = Vector3::get_zero();
            record.m_Size = 0.0f;
            record.m_Rotation = 0.0f;
            record.m_Lifetime = 0.1f;
        }
    }

    MeadowParticlesC* const ps;
    PassArrays& arrays;
    Matrix4x4& sourceMatrix;
    const float k_globalTime, k_lifetime;
    const int32_t k_particleCount;
    const Vector3 parking;
    const int32_t gradientCount;
    // The axis constraints, read once (through the object every store into a bool array would reload them).
    const bool k_freezeX, k_freezeY, k_freezeZ;
    const bool k_compensationLifetimeStrength;
    const float k_t;
    const float k_maxVelocity;
    const float k_damping;
    const Vector3 k_gravity;
    const float k_velocityScale;
    const float k_particleMaskTime;
    const float k_localDeltaTime;
    const int32_t k_particleMask;
    const float k_scale;
    const COLORSOURCEC k_colorSource;
    const SOURCEC k_source;
    const bool k_emit;
    const SourceSettings& k_sourceSettings;
    const bool k_inlineManipulators;
    const int32_t k_sphereForceCount;
    const SphereForce* const k_sphereForces;
    const int32_t* const k_excludeFromManipulatorId;
    const bool k_loop;
    const bool k_applyLifetimeSize;
    const bool k_applyLocalSpaceMovementCompensation;
    LifetimeGradient& k_colors;
    const bool k_sourceUsesLifetimeAlpha;
    // Whether every colour the pass reads (property changes aside) is the lifetime gradient's, untouched.
    const bool k_lifetimeColorOnly;
    const float maxSpeedSquared;
    ManipulatorList const k_manipulators;
    const float k_turbulenceScale;
    const bool rare_onlySourcePositioning;
    const bool k_onlySourcePositioning;
    const bool k_onlyLifetimePositioning;
    const bool k_applyVelocityBending;
    const bool k_applyLifetimeVelocity;
    const bool k_renderModeStretch;
    const bool k_rotateTowardsDirection;
    const bool k_syncPositionsOnMainThread;
    const bool k_applyTimeScale;
    const bool k_randomLifetime;
    const bool k_hasEvent;
    const bool k_hasTimerEvent;
    const bool k_turbulenceInside;

    // The particle being calculated.
    VexilEngine::ParticleSystem::Particle* current = nullptr;
    float ownLifetime = 0.0f;
    bool expired = false;
    float lifeFraction = 0.0f, timeScale = 1.0f;
    bool masked = false;
    Color32 colour{};
    bool hidden = false, reachRotation = false, parked = false;
};

}  // namespace

void MeadowParticlesC::RefreshColorTable()
{
    VexilEngine::Gradient* gradient = lifetimeColor;
    if (gradient == nullptr || Load(particleCount) < kColorTableLeast || !s_ColorTables.load(std::memory_order_relaxed))
        return;
    Transil::Lock lock(this);  // a pass reading the table holds it
    MeadowColorTable* table = lifetimeColorTable;
    if (table == nullptr) {
        table = Transil::New<MeadowColorTable>();
        table->colors = Transil::Array<uint32_t>::New(kColorTableTimes);
        table->known = Transil::Array<uint32_t>::New(kColorTableTimes / 32);
        lifetimeColorTable = table;
    }
    auto* colorKeys = gradient->get_colorKeys();
    auto* alphaKeys = gradient->get_alphaKeys();
    if (table->gradient == gradient && SameKeys(table->colorKeys, colorKeys) && SameKeys(table->alphaKeys, alphaKeys))
        return;
    table->gradient = gradient;
    table->colorKeys = colorKeys;
    table->alphaKeys = alphaKeys;
    std::memset(table->known->Data(), 0, sizeof(uint32_t) * size_t(table->known->Length()));
    table->usable = true;
}

TRANSIL_DEFINE_CLASS(MeadowColorTable, "Meadow", "MeadowColorTable", "Packages", Transil::Object)
{
    b.Native<&MeadowColorTable::gradient>();
    b.Native<&MeadowColorTable::colorKeys>();
    b.Native<&MeadowColorTable::alphaKeys>();
    b.Native<&MeadowColorTable::colors>();
    b.Native<&MeadowColorTable::known>();
    b.Native<&MeadowColorTable::usable>();
}

bool MeadowParticlesC::GlobalSpheresOfSystem(MeadowParticlesC* ps, ManipulatorList list, int32_t listed, Bools affected,
                                             float t)
{
    SphereForce forces[kInlineManipulators];
    int32_t count = 0;
    MeadowCache* c = ps->meadowCache;
    const int32_t n = Load(ps->particleCount);
    if (!SphereForcesOf(list, listed, affected, ps->localSpace, forces, count) || !Fits(c->velocity, n) ||
        !Fits(c->position, n) || !Fits(c->noForce, n) || !Fits(c->excludeFromManipulatorId, n))
        return false;
    if (count == 0 || ps->onlySourcePositioning)
        return true;  // nothing pushes
    const Vector3* position = c->position->Data();
    Vector3* velocity = c->velocity->Data();
    const bool* noForce = c->noForce->Data();
    const int32_t* excludedFrom = c->excludeFromManipulatorId->Data();
    for (int32_t p = 0; p < n; ++p) {
        if (noForce[p])
            continue;
        Vector3 v = velocity[p];
        for (int32_t i = 0; i < count; ++i)
            ApplySphereForce(forces[i], position[p], v, t, excludedFrom[p]);
        velocity[p] = v;
    }
    return true;
}

void SetCalculationFaultForTests(MeadowParticlesC* system) { s_FaultyPass.store(system); }
void SetColorTablesForTests(bool enabled) { s_ColorTables.store(enabled); }
Color LifetimeColorForTests(MeadowParticlesC* system, float time)
{
    system->RefreshColorTable();
    LifetimeGradient gradient(system, kColorTableLeast);
    gradient.At(time);  // kept in the table, when it has one
    return gradient.At(time);
}
void SetCalculationDelayForTests(int32_t microseconds) { s_PassDelay.store(microseconds); }
int32_t MostOverlappingPassesForTests() { return s_MostOverlapping.load(); }
void ResetOverlappingPassesForTests() { s_MostOverlapping.store(0); }

void MeadowParticlesC::ThreadedCalculations(MeadowParticlesC* ps)
{
    // Whatever ends the pass (an early end, a raise), the system is free again afterwards.
    struct Release {
        MeadowParticlesC* system;
        ~Release() { Store(system->isDoneThread, true); }
    } release{ps};
    Transil::Lock lock(ps);  // serialises the system's generator and arrays with the main thread's setters
    PassCount count(ps);
    MeadowParticlesC* faulty = ps;
    if (s_FaultyPass.compare_exchange_strong(faulty, nullptr))
        Transil::ThrowInvalidOperation("a pass made to fail by the tests");
    if (const int32_t delay = s_PassDelay.load(); delay > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(delay));

    const float globalTime = Load(MeadowC::globalTime);
    ps->lastTimeUpdated = globalTime;
    const int32_t counted = Load(ps->particleCount);
    MeadowCache* cache = ps->meadowCache;
    if (counted <= 0 || cache == nullptr || !Fits(cache->color, counted) || !Fits(cache->targetPosition, counted) ||
        !Fits(cache->targetDirection, counted) || Load(ps->isYieldRefreshing) || !MeadowC::IsReady()) {
        Store(ps->threadHadNoActiveParticles, false);
        return;
    }
    MeadowC* manager = Load(MeadowC::reference);
    if (!manager->calculate || !Load(ps->calculate) || Load(ps->inTransition) || !Load(ps->hasActiveParticles)) {
        if (ps->source != SOURCEC::Script)
            Store(ps->cameFromNonCalculatedFrame, true);
        return;
    }
    Matrix4x4 sourceMatrix = Matrix4x4::TRS(ps->stPos, ps->stRot, ps->stSca);
    const int32_t cached = ps->particleCache != nullptr ? ps->particleCache->Length() : 0;
    if (!Fits(cache->lifetimeSubtraction, cached))
        SetLifetimeSubtraction(ps);
    // The skinned vertices inside the calculation, when the manager skins there.
    if (ps->source == SOURCEC::SkinnedWorldObject && ps->skinnedWorldObjectReady && ps->skinnedWorldObject != nullptr &&
        (manager->skinnedMeshThreadMethod == ThreadMethodComponent::InsideParticleCalculation))
        ps->skinnedWorldObject->Update();
    PassArrays arrays;
    if (cached != counted || !GatherArrays(ps, cached, arrays)) {
        Store(ps->threadHadNoActiveParticles, false);
        return;
    }
    bool noActive = true;
    MeadowC* const k_manager = Load(MeadowC::reference);
    const ThreadMethodComponent k_turbulenceMethod =
        k_manager != nullptr ? k_manager->turbulenceThreadMethod : ThreadMethodComponent::InsideParticleCalculation;
    const RareSettings rare{
        ps->onlySourcePositioning,
        ps->onlyLifetimePositioning,
        ps->applyVelocityBending,
        ps->applyLifetimeVelocity,
        ps->renderModeStretch,
        ps->rotateTowardsDirection,
        ps->syncPositionsOnMainThread,
        ps->applyLifetimePositioningTimeScale,
        ps->lifetimeValueMethod == VALUEMETHOD::RandomBetweenTwoValues,
        ps->hasEvent,
        ps->hasTimerEvent,
        ps->HasTurbulence() && k_turbulenceMethod == ThreadMethodComponent::InsideParticleCalculation};
    if (ps->HasTurbulence() && ps->turbulenceSimplex == nullptr)
        ps->turbulenceSimplex = Transil::New<SimplexNoise>();
    SphereForce sphereForces[kInlineManipulators];
    int32_t sphereForceCount = 0;
    const bool inlineManipulators = InlineManipulators(ps, sphereForces, sphereForceCount);
    const int32_t* const excludeFromManipulatorId = ps->meadowCache->excludeFromManipulatorId->Data();
    const LifetimeGradient lifetimeGradient(ps, cached);
    // The particle loop, made for the settings at hand (ParticleLoop).
    const auto particles = [&](auto loopType) {
        // The loop's own copies of what it reads for every particle (never reloaded through the capture).
        PassArrays loopArrays = arrays;
        LifetimeGradient colors = lifetimeGradient;
        const SourceSettings sourceSettings(ps);
        typename decltype(loopType)::type loop(ps, loopArrays, colors, sourceSettings, globalTime, cached, sourceMatrix,
                                               rare, inlineManipulators, sphereForces, sphereForceCount,
                                               excludeFromManipulatorId);
        return loop.Run(noActive);
    };
    const bool done = rare.Any()                         ? particles(std::type_identity<ParticleLoop<true, false>>{})
                      : ps->source == SOURCEC::Transform ? particles(std::type_identity<ParticleLoop<false, true>>{})
                                                         : particles(std::type_identity<ParticleLoop<false, false>>{});
    if (!done)
        return;
    Store(ps->threadHadNoActiveParticles, noActive);
    ps->cameFromNonEmissionFrame = false;
    // The system's own turbulence job follows its pass on the same worker (what a pool of 0 workers does when
    // the pass queues it), so that it always comes before the jobs queued after the pass.
    if (ps->HasTurbulence() && k_turbulenceMethod == ThreadMethodComponent::OnePerSystem)
        TurbulenceOfSystem(ps);
}

// The particle loop turns particles towards their direction with it, so it stays beside the loop.
float MeadowParticlesC::SignedAngle(Vector3 a, Vector3 b, Vector3 n)
{
    const float angle = Vector3::Angle(a, b);
    const float side = Vector3::Dot(n.get_normalized(), Vector3::Cross(a, b));
    return side < 0.0f ? -angle : angle;
}

}  // namespace Meadow
