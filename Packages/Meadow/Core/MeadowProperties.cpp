// Property manipulators: the property record, its targets, and the change of one property on one particle.
#include "Packages/Meadow/Core/Meadow.h"
#include "Packages/Meadow/Core/MeadowManipulators.h"
#include "Packages/Meadow/Core/MeadowParticles.h"
#include "Packages/Meadow/Core/MeadowSources.h"
#include "Packages/Meadow/Core/MeadowTurbulence.h"
#include "Packages/Meadow/Core/MeadowValues.h"

#include "Platform/Transil/Monitor.h"

#include <algorithm>
#include <cmath>

using VexilEngine::Color;
using VexilEngine::Color32;
using VexilEngine::Mathf;
using VexilEngine::Matrix4x4;
using VexilEngine::Quaternion;
using VexilEngine::Vector3;

namespace Meadow {

void ManipulatorPropertyC::Ctor()
{
    type = MANIPULATORPROPERTYTYPEC::None;
    transition = MANIPULATORPROPERTYTRANSITIONC::None;
    velocity = localVelocity = Vector3::get_zero();
    color = Color::get_white();
    lifetimeColor = nullptr;
    size = 1.0f;
    targets = Transil::New<Transil::List<MeadowTransformC*>>();
    targetPointer = 0;
    meshTarget = Transil::New<WorldObject>();
    skinnedMeshTarget = Transil::New<SkinnedWorldObject>();
    meshTargetIsProcedural = false;
    meshTargetMatrix = Matrix4x4{};
    useLocalRotation = false;
    onlyColorInRange = true;
    keepColorAlphas = true;
    onlyPositionInRange = true;
    onlySizeInRange = false;
    zeroVelocityStrength = 1.0f;
    strength = 1.0f;
    unfolded = true;
    targetSorting = previousTargetSorting = TARGETSORTINGC::Scrambled;
    targetSortingList = nullptr;
    turbulenceType = TURBULENCETYPE::Simplex;
    turbulenceTimeScale = turbulenceScale = 1.0f;
    turbulenceApplyLifetimeStrength = false;
    turbulenceLifetimeStrength = nullptr;
    turbulenceSimplex = nullptr;
}

namespace {

// The vertex order is rebuilt when it is missing, when the target's vertex count changed or the sorting did.
bool NeedsSorting(ManipulatorPropertyC* prop, Transil::Array<Vector3>* vertices)
{
    return prop->targetSortingList == nullptr || vertices == nullptr ||
           prop->targetSortingList->Length() != vertices->Length() ||
           prop->previousTargetSorting != prop->targetSorting;
}

// Whether a record that could not initialize for want of a mesh can now: a skinned record whose renderer has
// since been given its mesh. A mesh target's record is built again for another object only.
bool MeshArrived(WorldObject*) { return false; }
bool MeshArrived(SkinnedWorldObject* record) { return record->MeshArrived(); }

// The record of a mesh target's game object, built again by `make` for an object other than the one it was built
// for, and for its own object once the mesh it lacked has arrived (not every frame while it lacks one: the build
// logged why once). Null while the record has no live game object.
template <class Record, class Make>
Record* TargetRecord(Record*& record, Make make)
{
    if (record == nullptr)
        record = Transil::New<Record>();
    VexilEngine::GameObject* object = record->gameObject;
    if (!IsLive(object))
        return nullptr;
    if (object->GetInstanceID() != record->cachedId || MeshArrived(record))
        record = make(object->get_transform());
    return record;
}

}  // namespace

void ManipulatorPropertyC::Update()
{
    switch (type) {
    case MANIPULATORPROPERTYTYPEC::Target:
        for (int32_t i = 0; targets != nullptr && i < targets->get_Count(); ++i) {
            if (MeadowTransformC* target = targets->get_Item(i))
                target->Update();
        }
        break;
    case MANIPULATORPROPERTYTYPEC::MeshTarget: {
        if (TargetRecord(meshTarget, [](VexilEngine::Transform* at) { return MeadowParticlesC::NewWorldObject(at); }) ==
            nullptr)
            break;
        if (IsLive(meshTarget->mesh) && IsLive(meshTarget->transform)) {
            VexilEngine::Transform* at = meshTarget->transform;
            meshTargetMatrix.SetTRS(at->get_position(), at->get_rotation(), at->get_localScale());
            if (meshTargetIsProcedural)
                UpdateMeshTarget();
        }
        if (meshTarget->initialized && NeedsSorting(this, meshTarget->vertexPositions))
            TargetSorting();
        break;
    }
    case MANIPULATORPROPERTYTYPEC::SkinnedMeshTarget: {
        SkinnedWorldObject* target = TargetRecord(
            skinnedMeshTarget, [](VexilEngine::Transform* at) { return MeadowParticlesC::NewSkinnedWorldObject(at); });
        if (target == nullptr || !target->initialized)
            break;
        // A procedural mesh's vertices are read again before they are skinned.
        if (meshTargetIsProcedural)
            skinnedMeshTarget->MeshUpdate();
        skinnedMeshTarget->BoneUpdate();
        // The skinning runs here, on the main thread before the frame's passes are queued, so every pass of a
        // frame reads the vertices of that frame's bones whatever the number of workers.
        UpdateSkinnedMeshTarget();
        if (NeedsSorting(this, skinnedMeshTarget->vertexPositions))
            TargetSorting();
        break;
    }
    case MANIPULATORPROPERTYTYPEC::Turbulence:
        if (turbulenceSimplex == nullptr)
            turbulenceSimplex = Transil::New<SimplexNoise>();
        break;
    default:
        break;
    }
}

Transil::Array<Vector3>* ManipulatorPropertyC::TargetVertices()
{
    if (type == MANIPULATORPROPERTYTYPEC::MeshTarget)
        return meshTarget != nullptr && meshTarget->initialized ? meshTarget->vertexPositions : nullptr;
    if (type == MANIPULATORPROPERTYTYPEC::SkinnedMeshTarget)
        return skinnedMeshTarget != nullptr && skinnedMeshTarget->initialized ? skinnedMeshTarget->vertexPositions
                                                                              : nullptr;
    return nullptr;
}

void ManipulatorPropertyC::TargetSorting()
{
    if ((type == MANIPULATORPROPERTYTYPEC::MeshTarget && (meshTarget == nullptr || !meshTarget->initialized)) ||
        (type == MANIPULATORPROPERTYTYPEC::SkinnedMeshTarget &&
         (skinnedMeshTarget == nullptr || !skinnedMeshTarget->initialized)))
        return;
    targetPointer = 0;
    WorldObjectBaseC* target = type == MANIPULATORPROPERTYTYPEC::MeshTarget
                                   ? static_cast<WorldObjectBaseC*>(meshTarget)
                                   : static_cast<WorldObjectBaseC*>(skinnedMeshTarget);
    const int32_t n = target != nullptr && target->vertexPositions != nullptr ? target->vertexPositions->Length() : 0;
    auto* list = Transil::Array<int32_t>::New(n);
    for (int32_t i = 0; i < n; ++i)
        (*list)[i] = targetSorting == TARGETSORTINGC::Reversed ? n - 1 - i : i;
    if (targetSorting == TARGETSORTINGC::Scrambled)
        MeadowC::ShuffleArray(list);
    targetSortingList = list;
    previousTargetSorting = targetSorting;
}

void ManipulatorPropertyC::SetMeshTarget(VexilEngine::GameObject* gameObject)
{
    if (meshTarget == nullptr)
        meshTarget = Transil::New<WorldObject>();
    meshTarget->gameObject = gameObject;
}

void ManipulatorPropertyC::SetSkinnedMeshTarget(VexilEngine::GameObject* gameObject)
{
    if (skinnedMeshTarget == nullptr)
        skinnedMeshTarget = Transil::New<SkinnedWorldObject>();
    skinnedMeshTarget->gameObject = gameObject;
}

void ManipulatorPropertyC::UpdateMeshTarget()
{
    if (meshTarget != nullptr)
        meshTarget->Update();
}

void ManipulatorPropertyC::UpdateSkinnedMeshTarget()
{
    if (skinnedMeshTarget != nullptr)
        skinnedMeshTarget->Update();
}

bool ManipulatorPropertyC::UpdateTarget(int32_t index)
{
    const int32_t count = targets != nullptr ? targets->get_Count() : 0;
    if (count == 0)
        return false;
    MeadowTransformC* target = targets->get_Item(((index % count) + count) % count);
    return target != nullptr && target->Update();
}

void ManipulatorPropertyC::SetLocalTargetsPosition(VexilEngine::Transform* otherTransform)
{
    if (targets == nullptr)
        return;
    for (int32_t i = 0; i < targets->get_Count(); ++i) {
        if (MeadowTransformC* target = targets->get_Item(i))
            target->SetLocalPosition(otherTransform);
    }
}

void ManipulatorPropertyC::SetLocalVelocity(Quaternion rotation, Vector3 newVelocity)
{
    localVelocity = rotation * newVelocity;
}

int32_t ManipulatorPropertyC::NextTarget()
{
    Transil::Lock lock(this);
    const int32_t count = targets != nullptr ? targets->get_Count() : 0;
    const int32_t handed = targetPointer;
    // In 64 bits: a stored pointer may be the largest int.
    targetPointer = count > 0 ? int32_t(((int64_t(targetPointer) + 1) % count + count) % count) : 0;
    return handed;
}

int32_t ManipulatorPropertyC::NextVertexTarget(int32_t vertexCount)
{
    Transil::Lock lock(this);
    Transil::Array<int32_t>* list = targetSortingList;
    if (list == nullptr || list->Length() == 0 || vertexCount <= 0)
        return -1;
    const int32_t length = list->Length();
    const int32_t handed = (*list)[((targetPointer % length) + length) % length];
    targetPointer = int32_t(((int64_t(targetPointer) + 1) % vertexCount + vertexCount) % vertexCount);
    return handed;
}

ManipulatorPropertyC* ManipulatorPropertyC::Clone()
{
    auto* copy = Transil::New<ManipulatorPropertyC>();
    copy->type = type;
    copy->transition = transition;
    copy->velocity = velocity;
    copy->color = color;
    copy->lifetimeColor = lifetimeColor;
    copy->size = size;
    copy->useLocalRotation = useLocalRotation;
    copy->onlyColorInRange = onlyColorInRange;
    copy->keepColorAlphas = keepColorAlphas;
    copy->onlyPositionInRange = onlyPositionInRange;
    copy->zeroVelocityStrength = zeroVelocityStrength;
    copy->strength = strength;
    copy->targetPointer = targetPointer;
    if (targets != nullptr) {
        for (int32_t i = 0; i < targets->get_Count(); ++i) {
            MeadowTransformC* target = targets->get_Item(i);
            copy->targets->Add(target != nullptr ? target->Clone() : Transil::New<MeadowTransformC>());
        }
    }
    if (meshTarget != nullptr)
        copy->meshTarget = meshTarget->Clone();
    if (skinnedMeshTarget != nullptr)
        copy->skinnedMeshTarget = skinnedMeshTarget->Clone();
    copy->turbulenceType = turbulenceType;
    copy->turbulenceApplyLifetimeStrength = turbulenceApplyLifetimeStrength;
    copy->turbulenceScale = turbulenceScale;
    copy->turbulenceTimeScale = turbulenceTimeScale;
    copy->turbulenceLifetimeStrength = CopyCurve(turbulenceLifetimeStrength);
    return copy;
}

namespace {

Color PropertyGradientAt(VexilEngine::Gradient* gradient, float time)
{
    return gradient != nullptr ? gradient->Evaluate(time) : Color::get_white();
}

// A blend factor that is not a number (0 / 0 of a zero smoothing, strength or time) counts as 0.
float Sane(float factor) { return factor != factor ? 0.0f : factor; }

void ZeroVelocityStep(Vector3& v, float strength, float t)
{
    if (strength > 0.0f)
        v = Vector3::Lerp(v, Vector3::get_zero(), strength * t);
}

// A particle moved from `from` towards its goal by the property's transition (Lerp, or Linear at most `factor`),
// its velocity then lowered by the zero-velocity step.
void TravelTowards(ManipulatorPropertyC* prop, Vector3& position, Vector3& v, Vector3 from, Vector3 goal, float factor,
                   float t)
{
    // A step that is not a number, or minus infinity (a stored strength's), moves nothing.
    if (std::isnan(factor) || factor == -INFINITY)
        factor = 0.0f;
    position = prop->transition == MANIPULATORPROPERTYTRANSITIONC::Lerp ? Vector3::Lerp(from, goal, factor)
                                                                        : Vector3::MoveTowards(from, goal, factor);
    ZeroVelocityStep(v, prop->zeroVelocityStrength, t);
}

// The goal of a particle given vertex `vertex` of the property's mesh target (the index wraps by the vertex
// count): the vertex through the target's matrix, or a skinned vertex as it is (skinned in world space). False
// while the target is not initialized or has no vertices.
bool VertexGoal(ManipulatorPropertyC* prop, int32_t vertex, Vector3& goal)
{
    Transil::Array<Vector3>* vertices = prop->TargetVertices();
    const int32_t count = vertices != nullptr ? vertices->Length() : 0;
    if (count == 0)
        return false;
    const Vector3 at = (*vertices)[((vertex % count) + count) % count];
    goal = prop->type == MANIPULATORPROPERTYTYPEC::MeshTarget ? prop->meshTargetMatrix.MultiplyPoint3x4(at) : at;
    // A damaged vertex or matrix gives no goal.
    return std::isfinite(goal.x) && std::isfinite(goal.y) && std::isfinite(goal.z);
}

// One property change on one particle: the particle, the arrays of its system's cache (the caller has checked them
// at the particle count) and the factors of this step. The record itself stays as it is; the particle's values it
// refers to are what the change writes.
struct PropertyStep {
    PropertyStep(MeadowParticlesC* system, ManipulatorObjectC* manipulator, ManipulatorPropertyC* property,
                 int32_t particle, float deltaTime, Vector3 particlePosition, Vector3 manipulatorPosition,
                 float distance, bool local)
        : ps(system),
          m(manipulator),
          prop(property),
          c(system->meadowCache),
          p(particle),
          t(deltaTime),
          P(particlePosition),
          M(manipulatorPosition),
          d(distance),
          localSpace(local),
          s(property->strength),
          S(manipulator->strength),
          k(manipulator->strengthSmoothing),
          f(Sane(s * t * S / d / k)),
          u(system->lifetime > 0.0f ? (*c->life)[p] / system->lifetime : 0.0f),
          v((*c->velocity)[p]),
          record((*system->particleCache)[p]),
          none(property->transition == MANIPULATORPROPERTYTRANSITIONC::None),
          targetCount(property->targets != nullptr ? property->targets->get_Count() : 0)
    {
    }
    MeadowParticlesC* ps;
    ManipulatorObjectC* m;
    ManipulatorPropertyC* prop;
    MeadowCache* c;
    int32_t p;
    float t;
    Vector3 P;  // the particle's position
    Vector3 M;  // the manipulator's position
    float d;    // the distance argument
    bool localSpace;
    float s;  // the property's strength
    float S;  // the manipulator's strength
    float k;  // the manipulator's strength smoothing
    float f;  // the blend factor of a transition
    float u;  // the particle's age over the system's lifetime
    Vector3& v;
    VexilEngine::ParticleSystem::Particle& record;
    bool none;  // the property has no transition: it sets at once
    int32_t targetCount;
};

Vector3 GoalOf(const PropertyStep& step, MeadowTransformC* target)
{
    return step.localSpace ? target->localPosition : target->position;
}

MeadowTransformC* TargetAt(const PropertyStep& step, int32_t index)
{
    return step.prop->targets->get_Item(((index % step.targetCount) + step.targetCount) % step.targetCount);
}

// The particle moved from where it is towards `goal` by `factor`.
void Travel(const PropertyStep& step, Vector3 goal, float factor)
{
    TravelTowards(step.prop, (*step.c->position)[step.p], step.v, step.P, goal, factor, step.t);
}

// The particle outside the volume: a coloured particle fades back to the system's lifetime colour, and a particle
// given a target or a vertex keeps travelling to it.
void LeaveOutside(const PropertyStep& step)
{
    MeadowParticlesC* ps = step.ps;
    ManipulatorObjectC* m = step.m;
    ManipulatorPropertyC* prop = step.prop;
    MeadowCache* c = step.c;
    const int32_t p = step.p;
    if ((*c->propertyColorId)[p] == m->manipulatorId &&
        (prop->type == MANIPULATORPROPERTYTYPEC::Color || prop->type == MANIPULATORPROPERTYTYPEC::LifetimeColor) &&
        (*c->changedByPropertyColorLerp)[p] && !step.none && prop->onlyColorInRange) {
        const Color back = Color::Lerp(Color32::op_ImplicitToColor(step.record.m_Color),
                                       PropertyGradientAt(ps->lifetimeColor, step.u), Sane(step.s * step.t * step.S));
        step.record.m_Color = Color32::op_ImplicitFromColor(back);
    }
    if (ps->onlySourcePositioning || prop->onlyPositionInRange || step.none)
        return;
    if (prop->type == MANIPULATORPROPERTYTYPEC::Target && step.targetCount > 0) {
        MeadowTransformC* target = TargetAt(step, (*c->propertyTarget)[p]);
        if (target != nullptr && (*c->changedByPropertyTarget)[p] && target->available && m->transform != nullptr &&
            (*c->propertyId)[p] == m->transform->instanceID)
            Travel(step, GoalOf(step, target), Sane(step.s * step.S * step.t / step.k));
    }
    if ((prop->type == MANIPULATORPROPERTYTYPEC::MeshTarget ||
         prop->type == MANIPULATORPROPERTYTYPEC::SkinnedMeshTarget) &&
        (*c->propertyId)[p] == m->manipulatorId) {
        Vector3 goal;
        if (VertexGoal(prop, (*c->propertyTarget)[p], goal))
            Travel(step, goal, step.f);
    }
}

// The particle's colour set to `target`, or blended towards it under a transition.
void GiveColor(const PropertyStep& step, Color target)
{
    if (step.none) {
        step.record.m_Color = Color32::op_ImplicitFromColor(target);
    } else {
        step.record.m_Color = Color32::op_ImplicitFromColor(
            Color::Lerp(Color32::op_ImplicitToColor(step.record.m_Color), target, step.f));
        (*step.c->changedByPropertyColorLerp)[step.p] = true;
    }
}

void ChangeColor(const PropertyStep& step)
{
    ManipulatorPropertyC* prop = step.prop;
    Color target = prop->color;
    if (prop->keepColorAlphas)
        target.a = std::clamp(PropertyGradientAt(step.ps->lifetimeColor, step.u).a, 0.0f, prop->color.a);
    GiveColor(step, target);
    if (!prop->onlyColorInRange)
        (*step.c->changedByPropertyColor)[step.p] = true;
    if (prop->keepColorAlphas)
        (*step.c->changedByPropertyColorKeepAlpha)[step.p] = true;
    (*step.c->propertyColorId)[step.p] = step.m->manipulatorId;
}

void ChangeLifetimeColor(const PropertyStep& step)
{
    // Without its gradient the property has no colour to give.
    if (step.prop->lifetimeColor == nullptr)
        return;
    GiveColor(step, step.prop->lifetimeColor->Evaluate(step.u));
    if (step.prop->onlyColorInRange)
        (*step.c->propertyColorId)[step.p] = step.m->manipulatorId;
    else
        (*step.c->changedByPropertyColor)[step.p] = true;
}

Vector3 PropertyVelocity(const ManipulatorPropertyC* prop)
{
    return prop->useLocalRotation ? prop->localVelocity : prop->velocity;
}

void ChangeSize(const PropertyStep& step)
{
    ManipulatorPropertyC* prop = step.prop;
    float& size = (*step.c->size)[step.p];
    if (step.none)
        size = prop->size;
    else if (prop->transition == MANIPULATORPROPERTYTRANSITIONC::Lerp)
        size = Mathf::Lerp(size, prop->size, step.f);
    else
        size = Mathf::MoveTowards(size, prop->size, step.f);
    if (!prop->onlySizeInRange)
        (*step.c->changedByPropertySize)[step.p] = true;
}

// The particle placed at `goal`, or travelling to it under a transition (`stops`: placed, it also stops).
void Reach(const PropertyStep& step, Vector3 goal, bool stops)
{
    if (step.none) {
        (*step.c->position)[step.p] = goal;
        if (stops)
            step.v = Vector3::get_zero();
    } else {
        Travel(step, goal, step.f);
    }
    (*step.c->changedByPropertyTarget)[step.p] = true;
}

// A particle new to the manipulator is handed the next target while the one pointed at is available.
void ChangeTarget(const PropertyStep& step)
{
    MeadowCache* c = step.c;
    const int32_t p = step.p;
    if (step.targetCount == 0)
        return;
    MeadowTransformC* pointed = TargetAt(step, step.prop->targetPointer);
    if (pointed == nullptr || !pointed->available)
        return;
    if ((*c->propertyId)[p] != step.m->manipulatorId) {
        (*c->propertyTarget)[p] = step.prop->NextTarget();
        (*c->propertyId)[p] = step.m->manipulatorId;
    }
    MeadowTransformC* target = TargetAt(step, (*c->propertyTarget)[p]);
    if (target == nullptr || !target->available)
        return;
    Reach(step, GoalOf(step, target), false);
}

// A particle new to the manipulator is handed the next vertex of the mesh or skinned-mesh target.
void ChangeVertexTarget(const PropertyStep& step)
{
    MeadowCache* c = step.c;
    const int32_t p = step.p;
    Transil::Array<Vector3>* vertices = step.prop->TargetVertices();
    if (step.ps->onlySourcePositioning || vertices == nullptr || vertices->Length() == 0)
        return;
    if ((*c->propertyId)[p] != step.m->manipulatorId) {
        // No vertex order yet (the property's Update builds it): the particle waits for one.
        const int32_t handed = step.prop->NextVertexTarget(vertices->Length());
        if (handed < 0)
            return;
        (*c->propertyTarget)[p] = handed;
        (*c->propertyId)[p] = step.m->manipulatorId;
    }
    Vector3 goal;
    if (VertexGoal(step.prop, (*c->propertyTarget)[p], goal))
        Reach(step, goal, true);
}

// The four forces of the property's own strength: the velocity blended towards the force's.
void ApplyPropertyForce(const PropertyStep& step)
{
    const float s = step.s, S = step.S, t = step.t, d = step.d, k = step.k;
    const Vector3 P = step.P, M = step.M;
    // A particle at the centre has no direction: the divisions by d would give NaN.
    if (step.ps->onlySourcePositioning || !(d > 0.0f) || !std::isfinite(d))
        return;
    const float sS = s * S;
    const Vector3 towards = M - P;
    Vector3 target;
    float factor;
    if (step.prop->type == MANIPULATORPROPERTYTYPEC::Attractor) {
        target = towards * (sS / d);
        factor = (sS / d) * t / k;
    } else if (step.prop->type == MANIPULATORPROPERTYTYPEC::Gravitational) {
        target = towards * sS / d;
        factor = t / k;
    } else if (step.prop->type == MANIPULATORPROPERTYTYPEC::Repellent) {
        target = (P - M) * (sS / d);
        factor = (sS / d) * t / k;
    } else {
        const Vector3 up = step.m->transform != nullptr ? step.m->transform->up : Vector3::get_up();
        target = towards * sS / d - Vector3::Cross(up, towards) * sS / d;
        factor = S * s * t / d / k;
    }
    step.v = Vector3::Lerp(step.v, target, Sane(factor));
}

void ApplyPropertyTurbulence(const PropertyStep& step)
{
    ManipulatorPropertyC* prop = step.prop;
    if (step.ps->onlySourcePositioning || prop->turbulenceType == TURBULENCETYPE::None)
        return;
    // At the centre, or with no smoothing, the strength or the step is not a number: nothing is added.
    const float stepTime = step.t / step.k;
    const float strength = step.s * step.S / step.d;
    if (!std::isfinite(stepTime) || !std::isfinite(strength))
        return;
    const Vector3 before = step.v;
    MeadowParticlesC::Turbulence(step.ps, prop->turbulenceSimplex, step.p, stepTime, prop->turbulenceType,
                                 prop->turbulenceTimeScale, prop->turbulenceScale, strength,
                                 prop->turbulenceApplyLifetimeStrength, prop->turbulenceLifetimeStrength);
    // A strength too large for a float leaves the velocity as it was.
    if (!std::isfinite(step.v.x) || !std::isfinite(step.v.y) || !std::isfinite(step.v.z))
        step.v = before;
}

}  // namespace

void MeadowParticlesC::PropertyManipulator(MeadowParticlesC* ps, ManipulatorObjectC* m, ManipulatorPropertyC* prop,
                                           int32_t p, float t, Vector3 P, Vector3 M, float d, bool localSpace,
                                           bool contains)
{
    MeadowCache* c = ps->meadowCache;
    const int32_t n = ps->particleCount;
    if (m == nullptr || prop == nullptr || c == nullptr || p < 0 || p >= n || ps->particleCache == nullptr ||
        ps->particleCache->Length() != n)
        return;
    // Every array the change may touch, at the particle count (a refresh under way leaves the particle alone).
    if (!Fits(c->velocity, n) || !Fits(c->position, n) || !Fits(c->size, n) || !Fits(c->life, n) ||
        !Fits(c->birth, n) || !Fits(c->propertyTarget, n) || !Fits(c->propertyId, n) || !Fits(c->propertyColorId, n) ||
        !Fits(c->changedByProperty, n) || !Fits(c->changedByPropertyColor, n) ||
        !Fits(c->changedByPropertyColorLerp, n) || !Fits(c->changedByPropertyColorKeepAlpha, n) ||
        !Fits(c->changedByPropertySize, n) || !Fits(c->changedByPropertyTarget, n) ||
        !Fits(c->changedByPropertyDeath, n))
        return;
    const PropertyStep step(ps, m, prop, p, t, P, M, d, localSpace);
    if (!contains) {
        LeaveOutside(step);
        return;
    }
    Vector3& v = step.v;
    // A flat dispatch on purpose: one case per property type, the longer changes in the named functions above.
    switch (prop->type) {
    case MANIPULATORPROPERTYTYPEC::Color:
        ChangeColor(step);
        break;
    case MANIPULATORPROPERTYTYPEC::LifetimeColor:
        ChangeLifetimeColor(step);
        break;
    case MANIPULATORPROPERTYTYPEC::Velocity:
        v = step.none ? PropertyVelocity(prop) : Vector3::Lerp(v, PropertyVelocity(prop), step.f);
        break;
    case MANIPULATORPROPERTYTYPEC::AdditiveVelocity:
        v = step.none ? v + PropertyVelocity(prop) * (step.s * t * step.S)
                      : v + Vector3::Lerp(v, PropertyVelocity(prop), step.f);
        break;
    case MANIPULATORPROPERTYTYPEC::Size:
        ChangeSize(step);
        break;
    case MANIPULATORPROPERTYTYPEC::Target:
        ChangeTarget(step);
        break;
    case MANIPULATORPROPERTYTYPEC::MeshTarget:
    case MANIPULATORPROPERTYTYPEC::SkinnedMeshTarget:
        ChangeVertexTarget(step);
        break;
    case MANIPULATORPROPERTYTYPEC::Death:
        if (step.none)
            (*c->life)[p] = ps->lifetime;
        else
            (*c->birth)[p] -= step.f;
        (*c->changedByPropertyDeath)[p] = true;
        break;
    case MANIPULATORPROPERTYTYPEC::Attractor:
    case MANIPULATORPROPERTYTYPEC::Gravitational:
    case MANIPULATORPROPERTYTYPEC::Repellent:
    case MANIPULATORPROPERTYTYPEC::Vortex:
        ApplyPropertyForce(step);
        break;
    case MANIPULATORPROPERTYTYPEC::Turbulence:
        ApplyPropertyTurbulence(step);
        break;
    default:
        break;
    }
    (*c->changedByProperty)[p] = true;
}

}  // namespace Meadow
