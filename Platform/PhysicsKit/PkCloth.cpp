// Cloth: the fabric cooked from a surface, the cloth's particles and constraints, and its position-based step
// (see the cloth section of PhysicsKit.h for what is modelled and what is kept only).
#include "Platform/PhysicsKit/Internal/PkClothInternal.h"
#include "Platform/PhysicsKit/Internal/PkSceneInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <queue>
#include <unordered_map>
#include <vector>

namespace physicskit {

namespace {

constexpr uint32_t kNoTether = ~0u;
constexpr uint32_t kMaxClothSpheres = 32;
constexpr uint32_t kStepsBeforeSleep = 10;
constexpr int kMaxSubSteps = 64;

float ReadFloat(const PkBoundedData& data, uint32_t index, uint32_t defaultStride, uint32_t offset)
{
    const uint32_t stride = data.stride != 0 ? data.stride : defaultStride;
    float value;
    memcpy(&value, static_cast<const uint8_t*>(data.data) + size_t(index) * stride + offset, sizeof(float));
    return value;
}

uint32_t ReadIndex(const PkBoundedData& data, bool sixteenBit, uint32_t element, uint32_t corner, uint32_t corners)
{
    const uint32_t size = sixteenBit ? 2u : 4u;
    const uint32_t stride = data.stride != 0 ? data.stride : size * corners;
    const uint8_t* at = static_cast<const uint8_t*>(data.data) + size_t(element) * stride + corner * size;
    if (sixteenBit) {
        uint16_t index;
        memcpy(&index, at, 2);
        return index;
    }
    uint32_t index;
    memcpy(&index, at, 4);
    return index;
}

bool ValidStride(const PkBoundedData& data, uint32_t least)
{
    return data.count == 0 || (data.data != nullptr && (data.stride == 0 || data.stride >= least));
}

// The stiffness of one of n sub-steps that gives the stiffness asked for over all of them.
float SubStepStiffness(float stiffness, int subSteps)
{
    stiffness = std::clamp(stiffness, 0.0f, 1.0f);
    if (stiffness >= 1.0f)
        return 1.0f;
    return 1.0f - std::pow(1.0f - stiffness, 1.0f / float(subSteps));
}

// Pushes p out of a sphere of radius r at centre, its slide since prev slowed by the friction.
void PushOut(btVector3& p, const btVector3& prev, const btVector3& centre, float r, float friction)
{
    const btVector3 d = p - centre;
    const float length = d.length();
    if (!(length < r) || length < 1e-9f)
        return;
    const btVector3 n = d / length;
    btVector3 moved = centre + n * r;
    const btVector3 slide = moved - prev;
    moved -= (slide - n * slide.dot(n)) * friction;
    p = moved;
}

void SolveDistances(btAlignedObjectArray<PkClothParticle>& particles,
                    const btAlignedObjectArray<PkClothDistance>& constraints, float stiffness)
{
    for (int c = 0; c < constraints.size(); ++c) {
        const PkClothDistance& distance = constraints[c];
        PkClothParticle& a = particles[int(distance.a)];
        PkClothParticle& b = particles[int(distance.b)];
        const float sum = a.invWeight + b.invWeight;
        if (sum <= 0.0f)
            continue;
        const btVector3 pa = ToBt(a.pos), pb = ToBt(b.pos);
        const btVector3 d = pb - pa;
        const float length = d.length();
        if (length < 1e-9f)
            continue;
        const btVector3 correction = d * ((length - distance.rest) / length * stiffness);
        a.pos = FromBt(pa + correction * (a.invWeight / sum));
        b.pos = FromBt(pb - correction * (b.invWeight / sum));
    }
}

// The frame moved from pose to target: each free particle keeps its place and motion in the world (inertia scale
// 1) or follows the frame (0), both its current and its previous position carried alike.
void CarryParticles(PkClothData& cloth)
{
    const PkTransform carry = PkTransformMultiply(PkTransformInverse(cloth.target), cloth.pose);
    const btVector3 linear = ToBt(cloth.linearInertia);
    const float angular =
        std::clamp((cloth.angularInertia.x + cloth.angularInertia.y + cloth.angularInertia.z) / 3.0f, 0.0f, 1.0f);
    const btQuaternion turn = btQuaternion::getIdentity().slerp(ToBt(carry.q), angular);
    const btVector3 shift = ToBt(carry.p) * linear;
    for (int i = 0; i < cloth.current.size(); ++i) {
        PkClothParticle& particle = cloth.current[i];
        if (particle.invWeight <= 0.0f)
            continue;
        particle.pos = FromBt(quatRotate(turn, ToBt(particle.pos)) + shift);
        PkClothParticle& previous = cloth.previous[i];
        previous.pos = FromBt(quatRotate(turn, ToBt(previous.pos)) + shift);
    }
    cloth.pose = cloth.target;
    cloth.hasTarget = false;
}

void StepCloth(PkClothData& cloth, const PkVec3& gravity, float dt)
{
    if (cloth.locked || cloth.sleeping || cloth.current.size() == 0 || !(dt > 0.0f))
        return;
    if (cloth.hasTarget)
        CarryParticles(cloth);
    const PkClothFabricData& fabric = *cloth.fabric->m_Data;
    const int subSteps =
        std::clamp(int(std::ceil(dt * std::max(cloth.solverFrequency, 1.0f) - 1e-4f)), 1, kMaxSubSteps);
    const float h = dt / float(subSteps);
    const btQuaternion toLocal = ToBt(cloth.pose.q).inverse();
    btVector3 acceleration = quatRotate(toLocal, ToBt(cloth.externalAcceleration));
    if ((cloth.actorFlags & eDISABLE_GRAVITY) == 0)
        acceleration += quatRotate(toLocal, ToBt(gravity));
    btVector3 keep;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = std::clamp((&cloth.damping.x)[axis], 0.0f, 1.0f);
        keep[axis] = std::pow(1.0f - d, h * 60.0f);
    }
    float stiffness[4] = {0, 0, 0, 0};
    for (int type = 1; type <= 3; ++type)
        stiffness[type] = SubStepStiffness(cloth.stretch[type].stiffness, subSteps);
    const float tetherStiffness = SubStepStiffness(cloth.tether.stiffness, subSteps);
    const bool motion = cloth.motion.size() == cloth.current.size();
    const bool separation = cloth.separation.size() == cloth.current.size();
    const float friction = std::clamp(cloth.friction, 0.0f, 1.0f);
    float fastest = 0.0f;
    for (int step = 0; step < subSteps; ++step) {
        for (int i = 0; i < cloth.current.size(); ++i) {
            PkClothParticle& p = cloth.current[i];
            PkClothParticle& q = cloth.previous[i];
            if (p.invWeight <= 0.0f) {
                q.pos = p.pos;
                continue;
            }
            const btVector3 position = ToBt(p.pos);
            const btVector3 velocity = (position - ToBt(q.pos)) * keep;
            q.pos = p.pos;
            p.pos = FromBt(position + velocity + acceleration * (h * h));
        }
        for (int type = 1; type <= 3; ++type)
            if (stiffness[type] > 0.0f)
                SolveDistances(cloth.current, fabric.phases[type], stiffness[type]);
        if (tetherStiffness > 0.0f && fabric.tetherCount > 0) {
            const float limit = std::max(cloth.tether.stretchLimit, 0.0f);
            for (int i = 0; i < cloth.current.size(); ++i) {
                const uint32_t anchor = fabric.tetherAnchors[i];
                PkClothParticle& p = cloth.current[i];
                if (anchor == kNoTether || p.invWeight <= 0.0f)
                    continue;
                const btVector3 d = ToBt(p.pos) - ToBt(cloth.current[int(anchor)].pos);
                const float length = d.length(), allowed = fabric.tetherLengths[i] * limit;
                if (length > allowed && length > 1e-9f)
                    p.pos = FromBt(ToBt(p.pos) - d * ((length - allowed) / length * tetherStiffness));
            }
        }
        for (int i = 0; i < cloth.current.size(); ++i) {
            PkClothParticle& particle = cloth.current[i];
            btVector3 p = ToBt(particle.pos);
            const btVector3 prev = ToBt(cloth.previous[i].pos);
            if (motion) {
                const btVector3 centre = ToBt(cloth.motion[i].pos);
                const float r = cloth.motion[i].radius;
                const btVector3 d = p - centre;
                const float length = d.length();
                if (r <= 0.0f)
                    p = centre;
                else if (length > r)
                    p = centre + d * (r / length);
            }
            if (particle.invWeight > 0.0f) {
                if (separation) {
                    const btVector3 centre = ToBt(cloth.separation[i].pos);
                    const float r = cloth.separation[i].radius;
                    const btVector3 d = p - centre;
                    const float length = d.length();
                    if (length < r && length > 1e-9f)
                        p = centre + d * (r / length);
                }
                for (int s = 0; s < cloth.spheres.size(); ++s)
                    PushOut(p, prev, ToBt(cloth.spheres[s].pos), cloth.spheres[s].radius, friction);
                for (int c = 0; c < cloth.capsules.size(); ++c) {
                    const PkClothCollisionSphere& a = cloth.spheres[int(cloth.capsules[c].first)];
                    const PkClothCollisionSphere& b = cloth.spheres[int(cloth.capsules[c].second)];
                    const btVector3 pa = ToBt(a.pos), axis = ToBt(b.pos) - pa;
                    const float length2 = axis.length2();
                    const float t = length2 > 1e-12f ? std::clamp((p - pa).dot(axis) / length2, 0.0f, 1.0f) : 0.0f;
                    PushOut(p, prev, pa + axis * t, a.radius + t * (b.radius - a.radius), friction);
                }
            }
            particle.pos = FromBt(p);
            if (step == subSteps - 1 && particle.invWeight > 0.0f)
                fastest = std::max(fastest, (p - prev).length() / h);
        }
    }
    if (fastest < cloth.sleepVelocity) {
        if (++cloth.slowSteps >= kStepsBeforeSleep)
            cloth.sleeping = true;
    } else {
        cloth.slowSteps = 0;
    }
}

}  // namespace

// ---- Fabric ----

bool PkClothMeshDesc::isValid() const
{
    const bool sixteenBit = (flags & e16_BIT_INDICES) != 0;
    const uint32_t index = sixteenBit ? 2u : 4u;
    return points.count > 0 && points.data != nullptr && ValidStride(points, 12) && ValidStride(invMasses, 4) &&
           (invMasses.data == nullptr || invMasses.count == 0 || invMasses.count >= points.count) &&
           ValidStride(triangles, 3 * index) && ValidStride(quads, 4 * index) && (triangles.count + quads.count) > 0 &&
           (!sixteenBit || points.count <= 65536u);
}

PkClothFabric* PkClothFabricCreate(PkPhysics&, const PkClothMeshDesc& desc, const PkVec3& gravityDirection,
                                   bool useGeodesicTether)
{
    if (!desc.isValid()) {
        PK_REPORT(eINVALID_PARAMETER, "PkClothFabricCreate: desc.isValid() failed");
        return nullptr;
    }
    const uint32_t n = desc.points.count;
    const bool sixteenBit = (desc.flags & e16_BIT_INDICES) != 0;
    std::vector<btVector3> points(n);
    std::vector<float> inverseMass(n, 1.0f);
    for (uint32_t i = 0; i < n; ++i) {
        points[i] = btVector3(ReadFloat(desc.points, i, 16, 0), ReadFloat(desc.points, i, 16, 4),
                              ReadFloat(desc.points, i, 16, 8));
        if (desc.invMasses.data != nullptr)
            inverseMass[i] = ReadFloat(desc.invMasses, i, 4, 0);
        if (!std::isfinite(points[i].x()) || !std::isfinite(points[i].y()) || !std::isfinite(points[i].z()) ||
            !std::isfinite(inverseMass[i])) {
            PK_REPORT(eINVALID_PARAMETER, "PkClothFabricCreate: a particle is not finite");
            return nullptr;
        }
    }
    std::vector<uint32_t> triangles;
    for (uint32_t t = 0; t < desc.triangles.count; ++t)
        for (uint32_t corner = 0; corner < 3; ++corner)
            triangles.push_back(ReadIndex(desc.triangles, sixteenBit, t, corner, 3));
    for (uint32_t q = 0; q < desc.quads.count; ++q) {
        uint32_t c[4];
        for (uint32_t corner = 0; corner < 4; ++corner)
            c[corner] = ReadIndex(desc.quads, sixteenBit, q, corner, 4);
        triangles.insert(triangles.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
    }
    for (uint32_t index : triangles) {
        if (index >= n) {
            PK_REPORT(eINVALID_PARAMETER, "PkClothFabricCreate: a triangle names a missing particle");
            return nullptr;
        }
    }
    auto* data = PkNew<PkClothFabricData>();
    auto* fabric = PkNew<PkClothFabric>();
    fabric->m_Data = data;
    data->owner = fabric;
    data->particles = n;

    btVector3 down = ToBt(gravityDirection);
    down = down.length2() > 1e-12f ? down.normalized() : btVector3(0, 0, 0);
    struct EdgeRecord {
        uint32_t opposite;
        bool bent;
    };
    std::unordered_map<uint64_t, EdgeRecord> edges;
    std::vector<std::vector<std::pair<uint32_t, float>>> neighbours(n);
    auto add = [&](int type, uint32_t a, uint32_t b) {
        if (a == b || (inverseMass[a] <= 0.0f && inverseMass[b] <= 0.0f))
            return;
        data->phases[type].push_back(PkClothDistance{a, b, (points[b] - points[a]).length()});
    };
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const uint32_t a = triangles[t + e], b = triangles[t + (e + 1) % 3], o = triangles[t + (e + 2) % 3];
            if (a == b)
                continue;
            const uint64_t key = (uint64_t(std::min(a, b)) << 32) | std::max(a, b);
            auto found = edges.find(key);
            if (found == edges.end()) {
                edges.emplace(key, EdgeRecord{o, false});
                const btVector3 d = points[b] - points[a];
                const float length = d.length();
                const bool vertical = length > 1e-9f && std::fabs(d.dot(down)) / length > 0.70710678f;
                add(vertical ? 1 : 2, a, b);
                neighbours[a].push_back({b, length});
                neighbours[b].push_back({a, length});
            } else if (!found->second.bent && found->second.opposite != o) {
                found->second.bent = true;
                add(3, found->second.opposite, o);
            }
        }
    }

    // Tethers: each free particle to its nearest fixed one.
    data->tetherAnchors.resize(int(n), kNoTether);
    data->tetherLengths.resize(int(n), 0.0f);
    std::vector<uint32_t> fixed;
    for (uint32_t i = 0; i < n; ++i)
        if (inverseMass[i] <= 0.0f)
            fixed.push_back(i);
    if (!fixed.empty()) {
        std::vector<float> reach(n, PK_MAX_F32);
        if (useGeodesicTether) {
            using Entry = std::pair<float, uint32_t>;
            std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
            for (uint32_t f : fixed) {
                reach[f] = 0.0f;
                data->tetherAnchors[int(f)] = f;
                open.push({0.0f, f});
            }
            while (!open.empty()) {
                const auto [distance, at] = open.top();
                open.pop();
                if (distance > reach[at])
                    continue;
                for (const auto& [next, length] : neighbours[at]) {
                    if (distance + length < reach[next]) {
                        reach[next] = distance + length;
                        data->tetherAnchors[int(next)] = data->tetherAnchors[int(at)];
                        open.push({reach[next], next});
                    }
                }
            }
        }
        for (uint32_t i = 0; i < n; ++i) {
            if (inverseMass[i] <= 0.0f) {
                data->tetherAnchors[int(i)] = kNoTether;
                continue;
            }
            if (data->tetherAnchors[int(i)] == kNoTether) {  // straight, or not reached along the edges
                for (uint32_t f : fixed) {
                    const float d = (points[i] - points[f]).length();
                    if (d < reach[i]) {
                        reach[i] = d;
                        data->tetherAnchors[int(i)] = f;
                    }
                }
            }
            data->tetherLengths[int(i)] = reach[i];
            ++data->tetherCount;
        }
    }
    return fabric;
}

void PkClothFabric::release()
{
    PkDelete(m_Data);
    PkDelete(this);
}

uint32_t PkClothFabric::getNbParticles() const { return m_Data->particles; }

uint32_t PkClothFabric::getNbPhases() const
{
    uint32_t phases = 0;
    for (int type = 1; type <= 4; ++type)
        phases += m_Data->phases[type].size() > 0;
    return phases;
}

PkClothFabricPhaseType PkClothFabric::getPhaseType(uint32_t phase) const
{
    for (int type = 1; type <= 4; ++type)
        if (m_Data->phases[type].size() > 0 && phase-- == 0)
            return PkClothFabricPhaseType(type);
    return PkClothFabricPhaseType::eINVALID;
}

uint32_t PkClothFabric::getNbConstraints(PkClothFabricPhaseType type) const
{
    const int index = int(type);
    return index >= 1 && index <= 4 ? uint32_t(m_Data->phases[index].size()) : 0;
}

uint32_t PkClothFabric::getNbTethers() const { return m_Data->tetherCount; }

bool PkClothFabric::getTether(uint32_t particle, uint32_t& anchor, float& length) const
{
    if (particle >= m_Data->particles || m_Data->tetherAnchors[int(particle)] == kNoTether)
        return false;
    anchor = m_Data->tetherAnchors[int(particle)];
    length = m_Data->tetherLengths[int(particle)];
    return true;
}

// ---- Cloth ----

PkCloth* PkPhysics::createCloth(const PkTransform& globalPose, PkClothFabric& fabric, const PkClothParticle* particles,
                                uint32_t flags)
{
    if (particles == nullptr || !IsFinite(globalPose)) {
        PK_REPORT(eINVALID_PARAMETER, "PkPhysics::createCloth: the particles or the pose are not valid");
        return nullptr;
    }
    const uint32_t n = fabric.getNbParticles();
    for (uint32_t i = 0; i < n; ++i) {
        if (!IsFinite(particles[i].pos) || !std::isfinite(particles[i].invWeight) || particles[i].invWeight < 0.0f) {
            PK_REPORT(eINVALID_PARAMETER, "PkPhysics::createCloth: a particle is not valid");
            return nullptr;
        }
    }
    auto* data = PkNew<PkClothData>();
    auto* cloth = PkNew<PkCloth>();
    cloth->m_Data = data;
    data->owner = cloth;
    data->fabric = &fabric;
    data->pose = data->target = globalPose;
    data->clothFlags = flags;
    data->current.resize(int(n));
    data->previous.resize(int(n));
    for (uint32_t i = 0; i < n; ++i)
        data->current[int(i)] = data->previous[int(i)] = particles[i];
    data->lock.cloth = cloth;
    return cloth;
}

void PkCloth::release()
{
    if (m_Data->scene != nullptr)
        m_Data->scene->owner->removeActor(*this);
    PkDelete(m_Data);
    PkDelete(this);
}

PkClothFabric* PkCloth::getFabric() const { return m_Data->fabric; }
PkScene* PkCloth::getScene() const { return m_Data->scene != nullptr ? m_Data->scene->owner : nullptr; }
uint32_t PkCloth::getNbParticles() const { return uint32_t(m_Data->current.size()); }

PkClothParticleData* PkCloth::lockParticleData()
{
    PkClothData& data = *m_Data;
    if (data.locked)
        return nullptr;
    data.locked = true;
    data.lock.particles = data.current.size() > 0 ? &data.current[0] : nullptr;
    data.lock.previousParticles = data.previous.size() > 0 ? &data.previous[0] : nullptr;
    return &data.lock;
}

void PkClothParticleData::unlock()
{
    if (cloth != nullptr)
        D(*cloth).locked = false;
}

void PkCloth::setParticles(const PkClothParticle* current, const PkClothParticle* previous)
{
    PkClothData& data = *m_Data;
    for (int i = 0; i < data.current.size(); ++i) {
        if (current != nullptr)
            data.current[i] = current[i];
        if (previous != nullptr)
            data.previous[i] = previous[i];
        else if (current != nullptr)
            data.previous[i] = current[i];
    }
}

void PkCloth::setGlobalPose(const PkTransform& pose)
{
    if (!IsFinite(pose))
        return;
    m_Data->pose = m_Data->target = pose;
    m_Data->hasTarget = false;
}

PkTransform PkCloth::getGlobalPose() const { return m_Data->pose; }

void PkCloth::setTargetPose(const PkTransform& pose)
{
    PkClothData& data = *m_Data;
    if (!IsFinite(pose))
        return;
    const PkTransform& from = data.pose;
    const bool moved = std::fabs(from.p.x - pose.p.x) + std::fabs(from.p.y - pose.p.y) +
                           std::fabs(from.p.z - pose.p.z) + std::fabs(from.q.x - pose.q.x) +
                           std::fabs(from.q.y - pose.q.y) + std::fabs(from.q.z - pose.q.z) +
                           std::fabs(from.q.w - pose.q.w) >
                       1e-6f;
    data.target = pose;
    data.hasTarget = true;
    if (moved)
        wakeUp();
}

void PkCloth::clearInterpolation()
{
    if (m_Data->hasTarget)
        m_Data->pose = m_Data->target;
    m_Data->hasTarget = false;
}

void PkCloth::setExternalAcceleration(const PkVec3& acceleration)
{
    if (IsFinite(acceleration))
        m_Data->externalAcceleration = acceleration;
}
PkVec3 PkCloth::getExternalAcceleration() const { return m_Data->externalAcceleration; }
void PkCloth::setLinearInertiaScale(const PkVec3& scale)
{
    if (IsFinite(scale))
        m_Data->linearInertia = scale;
}
void PkCloth::setAngularInertiaScale(const PkVec3& scale)
{
    if (IsFinite(scale))
        m_Data->angularInertia = scale;
}
void PkCloth::setDampingCoefficient(const PkVec3& damping)
{
    if (IsFinite(damping))
        m_Data->damping = damping;
}
PkVec3 PkCloth::getDampingCoefficient() const { return m_Data->damping; }
void PkCloth::setFrictionCoefficient(float friction)
{
    if (std::isfinite(friction))
        m_Data->friction = friction;
}
float PkCloth::getFrictionCoefficient() const { return m_Data->friction; }
void PkCloth::setCollisionMassScale(float scale) { m_Data->collisionMassScale = scale; }
float PkCloth::getCollisionMassScale() const { return m_Data->collisionMassScale; }
void PkCloth::setSolverFrequency(float frequency)
{
    m_Data->solverFrequency = std::isfinite(frequency) && frequency >= 1.0f ? frequency : 1.0f;
}
float PkCloth::getSolverFrequency() const { return m_Data->solverFrequency; }
void PkCloth::setSleepLinearVelocity(float velocity) { m_Data->sleepVelocity = velocity; }
float PkCloth::getSleepLinearVelocity() const { return m_Data->sleepVelocity; }

void PkCloth::setStretchConfig(PkClothFabricPhaseType type, const PkClothStretchConfig& config)
{
    const int index = int(type);
    if (index >= 1 && index <= 4)
        m_Data->stretch[index] = config;
}

PkClothStretchConfig PkCloth::getStretchConfig(PkClothFabricPhaseType type) const
{
    const int index = int(type);
    return index >= 1 && index <= 4 ? m_Data->stretch[index] : PkClothStretchConfig();
}

void PkCloth::setTetherConfig(const PkClothTetherConfig& config) { m_Data->tether = config; }
PkClothTetherConfig PkCloth::getTetherConfig() const { return m_Data->tether; }

void PkCloth::setClothFlag(PkClothFlag flag, bool value)
{
    m_Data->clothFlags = value ? (m_Data->clothFlags | flag) : (m_Data->clothFlags & ~uint32_t(flag));
}
uint32_t PkCloth::getClothFlags() const { return m_Data->clothFlags; }

void PkCloth::setActorFlag(PkActorFlag flag, bool value)
{
    m_Data->actorFlags = value ? uint8_t(m_Data->actorFlags | flag) : uint8_t(m_Data->actorFlags & ~flag);
}
uint8_t PkCloth::getActorFlags() const { return m_Data->actorFlags; }

void PkCloth::setMotionConstraints(const PkClothParticleMotionConstraint* constraints)
{
    PkClothData& data = *m_Data;
    if (constraints == nullptr) {
        data.motion.clear();
        return;
    }
    data.motion.resize(data.current.size());
    for (int i = 0; i < data.current.size(); ++i)
        data.motion[i] = constraints[i];
}

uint32_t PkCloth::getNbMotionConstraints() const { return uint32_t(m_Data->motion.size()); }

bool PkCloth::getMotionConstraints(PkClothParticleMotionConstraint* out) const
{
    if (out == nullptr || m_Data->motion.size() == 0)
        return false;
    for (int i = 0; i < m_Data->motion.size(); ++i)
        out[i] = m_Data->motion[i];
    return true;
}

void PkCloth::setSeparationConstraints(const PkClothParticleSeparationConstraint* constraints)
{
    PkClothData& data = *m_Data;
    if (constraints == nullptr) {
        data.separation.clear();
        return;
    }
    data.separation.resize(data.current.size());
    for (int i = 0; i < data.current.size(); ++i)
        data.separation[i] = constraints[i];
}

uint32_t PkCloth::getNbSeparationConstraints() const { return uint32_t(m_Data->separation.size()); }

void PkCloth::setCollisionSpheres(const PkClothCollisionSphere* spheres, uint32_t count)
{
    PkClothData& data = *m_Data;
    if (count > kMaxClothSpheres) {
        PK_REPORT(eINVALID_PARAMETER, "PkCloth::setCollisionSpheres: at most 32 spheres");
        count = kMaxClothSpheres;
    }
    if (spheres == nullptr)
        count = 0;
    if (uint32_t(data.spheres.size()) != count)
        data.capsules.clear();
    data.spheres.resize(int(count));
    for (uint32_t i = 0; i < count; ++i)
        data.spheres[int(i)] = spheres[i];
}

uint32_t PkCloth::getNbCollisionSpheres() const { return uint32_t(m_Data->spheres.size()); }

void PkCloth::addCollisionCapsule(uint32_t first, uint32_t second)
{
    if (first >= uint32_t(m_Data->spheres.size()) || second >= uint32_t(m_Data->spheres.size())) {
        PK_REPORT(eINVALID_PARAMETER, "PkCloth::addCollisionCapsule: a sphere index is out of range");
        return;
    }
    m_Data->capsules.push_back(PkClothCapsule{first, second});
}

uint32_t PkCloth::getNbCollisionCapsules() const { return uint32_t(m_Data->capsules.size()); }

void PkCloth::setVirtualParticles(uint32_t count, const uint32_t* indices, uint32_t weightCount, const PkVec3* weights)
{
    PkClothData& data = *m_Data;
    data.virtualIndices.clear();
    data.virtualWeights.clear();
    if (indices == nullptr || weights == nullptr)
        return;
    for (uint32_t i = 0; i < count * 4; ++i)
        data.virtualIndices.push_back(indices[i]);
    for (uint32_t i = 0; i < weightCount; ++i)
        data.virtualWeights.push_back(weights[i]);
}

uint32_t PkCloth::getNbVirtualParticles() const { return uint32_t(m_Data->virtualIndices.size() / 4); }

void PkCloth::wakeUp()
{
    m_Data->sleeping = false;
    m_Data->slowSteps = 0;
}

void PkCloth::putToSleep() { m_Data->sleeping = true; }
bool PkCloth::isSleeping() const { return m_Data->sleeping; }

PkBounds3 PkCloth::getWorldBounds(float inflation) const
{
    const PkClothData& data = *m_Data;
    PkBounds3 bounds;
    if (data.current.size() == 0) {
        bounds.minimum = bounds.maximum = data.pose.p;
        return bounds;
    }
    const btTransform pose = ToBt(data.pose);
    btVector3 minimum(PK_MAX_F32, PK_MAX_F32, PK_MAX_F32), maximum = -minimum;
    for (int i = 0; i < data.current.size(); ++i) {
        const btVector3 p = pose * ToBt(data.current[i].pos);
        minimum.setMin(p);
        maximum.setMax(p);
    }
    const btVector3 centre = (minimum + maximum) * 0.5f, extents = (maximum - minimum) * 0.5f * inflation;
    bounds.minimum = FromBt(centre - extents);
    bounds.maximum = FromBt(centre + extents);
    return bounds;
}

// ---- The scene's cloths ----

void PkScene::addActor(PkCloth& cloth)
{
    PkClothData& data = D(cloth);
    if (data.scene != nullptr) {
        PK_REPORT(eINVALID_OPERATION, "PkScene::addActor: the cloth is already in a scene");
        return;
    }
    data.scene = m_Data;
    m_Data->cloths.push_back(&data);
}

void PkScene::removeActor(PkCloth& cloth)
{
    PkClothData& data = D(cloth);
    if (data.scene != m_Data)
        return;
    if (m_Data->running)
        fetchResults(true);
    m_Data->cloths.remove(&data);
    data.scene = nullptr;
}

uint32_t PkScene::getCloths(PkCloth** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    uint32_t written = 0;
    for (uint32_t i = startIndex; i < uint32_t(m_Data->cloths.size()) && written < bufferSize; ++i)
        buffer[written++] = m_Data->cloths[int(i)]->owner;
    return written;
}

void StepSceneCloths(PkSceneData& scene, const PkVec3& gravity, float dt)
{
    for (int i = 0; i < scene.cloths.size(); ++i)
        StepCloth(*scene.cloths[i], gravity, dt);
}

void DetachSceneCloths(PkSceneData& scene)
{
    for (int i = 0; i < scene.cloths.size(); ++i)
        scene.cloths[i]->scene = nullptr;
    scene.cloths.clear();
}

}  // namespace physicskit
