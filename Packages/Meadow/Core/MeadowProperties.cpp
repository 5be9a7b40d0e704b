// Property manipulators: the property record, its targets, and the change of one property on one particle.
#include "Packages/Meadow/Core/MeadowManipulators.h"
#include "Packages/Meadow/Core/MeadowParticles.h"

#include "Platform/Transil/Monitor.h"

#include <algorithm>
#include <cmath>

using VexilEngine::Color;
using VexilEngine::Color32;
using VexilEngine::Mathf;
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
    meshTargetIsProcedural = false;
    useLocalRotation = false;
    onlyColorInRange = true;
    keepColorAlphas = true;
    onlyPositionInRange = true;
    onlySizeInRange = false;
    zeroVelocityStrength = 1.0f;
    strength = 1.0f;
    unfolded = true;
    targetSorting = previousTargetSorting = TARGETSORTINGC::Scrambled;
}

void ManipulatorPropertyC::Update()
{
    if (type != MANIPULATORPROPERTYTYPEC::Target || targets == nullptr)
        return;
    for (int32_t i = 0; i < targets->get_Count(); ++i) {
        if (MeadowTransformC* target = targets->get_Item(i))
            target->Update();
    }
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
    targetPointer = count > 0 ? ((targetPointer + 1) % count + count) % count : 0;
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
    const float s = prop->strength;
    const float S = m->strength;
    const float k = m->strengthSmoothing;
    const float f = Sane(s * t * S / d / k);
    const float lifetime = ps->lifetime;
    const float u = lifetime > 0.0f ? (*c->life)[p] / lifetime : 0.0f;
    Vector3& v = (*c->velocity)[p];
    VexilEngine::ParticleSystem::Particle& record = (*ps->particleCache)[p];
    const bool none = prop->transition == MANIPULATORPROPERTYTRANSITIONC::None;
    const int32_t targetCount = prop->targets != nullptr ? prop->targets->get_Count() : 0;
    const auto goalOf = [&](MeadowTransformC* target) { return localSpace ? target->localPosition : target->position; };

    if (!contains) {
        // A coloured particle fades back to the system's lifetime colour once outside.
        if ((*c->propertyColorId)[p] == m->manipulatorId &&
            (prop->type == MANIPULATORPROPERTYTYPEC::Color || prop->type == MANIPULATORPROPERTYTYPEC::LifetimeColor) &&
            (*c->changedByPropertyColorLerp)[p] && !none && prop->onlyColorInRange) {
            const Color back = Color::Lerp(Color32::op_ImplicitToColor(record.m_Color),
                                           PropertyGradientAt(ps->lifetimeColor, u), Sane(s * t * S));
            record.m_Color = Color32::op_ImplicitFromColor(back);
        }
        if (ps->onlySourcePositioning || prop->onlyPositionInRange || none)
            return;
        // A particle given a target keeps travelling to it.
        if (prop->type == MANIPULATORPROPERTYTYPEC::Target && targetCount > 0) {
            const int32_t index = (((*c->propertyTarget)[p] % targetCount) + targetCount) % targetCount;
            MeadowTransformC* target = prop->targets->get_Item(index);
            if (target != nullptr && (*c->changedByPropertyTarget)[p] && target->available && m->transform != nullptr &&
                (*c->propertyId)[p] == m->transform->instanceID) {
                const float g = Sane(s * S * t / k);
                (*c->position)[p] = prop->transition == MANIPULATORPROPERTYTRANSITIONC::Lerp
                                        ? Vector3::Lerp(P, goalOf(target), g)
                                        : Vector3::MoveTowards(P, goalOf(target), g);
                ZeroVelocityStep(v, prop->zeroVelocityStrength, t);
            }
        }
        return;
    }

    switch (prop->type) {
    case MANIPULATORPROPERTYTYPEC::Color: {
        Color target = prop->color;
        if (prop->keepColorAlphas)
            target.a = std::clamp(PropertyGradientAt(ps->lifetimeColor, u).a, 0.0f, prop->color.a);
        if (none) {
            record.m_Color = Color32::op_ImplicitFromColor(target);
        } else {
            record.m_Color =
                Color32::op_ImplicitFromColor(Color::Lerp(Color32::op_ImplicitToColor(record.m_Color), target, f));
            (*c->changedByPropertyColorLerp)[p] = true;
        }
        if (!prop->onlyColorInRange)
            (*c->changedByPropertyColor)[p] = true;
        if (prop->keepColorAlphas)
            (*c->changedByPropertyColorKeepAlpha)[p] = true;
        (*c->propertyColorId)[p] = m->manipulatorId;
        break;
    }
    case MANIPULATORPROPERTYTYPEC::Velocity: {
        const Vector3 w = prop->useLocalRotation ? prop->localVelocity : prop->velocity;
        v = none ? w : Vector3::Lerp(v, w, f);
        break;
    }
    case MANIPULATORPROPERTYTYPEC::AdditiveVelocity: {
        const Vector3 w = prop->useLocalRotation ? prop->localVelocity : prop->velocity;
        v = none ? v + w * (s * t * S) : v + Vector3::Lerp(v, w, f);
        break;
    }
    case MANIPULATORPROPERTYTYPEC::Size: {
        float& size = (*c->size)[p];
        if (none)
            size = prop->size;
        else if (prop->transition == MANIPULATORPROPERTYTRANSITIONC::Lerp)
            size = Mathf::Lerp(size, prop->size, f);
        else
            size = Mathf::MoveTowards(size, prop->size, f);
        if (!prop->onlySizeInRange)
            (*c->changedByPropertySize)[p] = true;
        break;
    }
    case MANIPULATORPROPERTYTYPEC::Target: {
        if (targetCount == 0)
            break;
        MeadowTransformC* pointed =
            prop->targets->get_Item(((prop->targetPointer % targetCount) + targetCount) % targetCount);
        if (pointed == nullptr || !pointed->available)
            break;
        if ((*c->propertyId)[p] != m->manipulatorId) {
            (*c->propertyTarget)[p] = prop->NextTarget();
            (*c->propertyId)[p] = m->manipulatorId;
        }
        const int32_t index = (((*c->propertyTarget)[p] % targetCount) + targetCount) % targetCount;
        MeadowTransformC* target = prop->targets->get_Item(index);
        if (target == nullptr || !target->available)
            break;
        const Vector3 goal = goalOf(target);
        if (none) {
            (*c->position)[p] = goal;
        } else {
            (*c->position)[p] = prop->transition == MANIPULATORPROPERTYTRANSITIONC::Lerp
                                    ? Vector3::Lerp(P, goal, f)
                                    : Vector3::MoveTowards(P, goal, f);
            ZeroVelocityStep(v, prop->zeroVelocityStrength, t);
        }
        (*c->changedByPropertyTarget)[p] = true;
        break;
    }
    case MANIPULATORPROPERTYTYPEC::Death:
        if (none)
            (*c->life)[p] = lifetime;
        else
            (*c->birth)[p] -= f;
        (*c->changedByPropertyDeath)[p] = true;
        break;
    case MANIPULATORPROPERTYTYPEC::Attractor:
    case MANIPULATORPROPERTYTYPEC::Gravitational:
    case MANIPULATORPROPERTYTYPEC::Repellent:
    case MANIPULATORPROPERTYTYPEC::Vortex: {
        // A particle at the centre has no direction: the divisions by d would give NaN.
        if (ps->onlySourcePositioning || !(d > 0.0f) || !std::isfinite(d))
            break;
        const float sS = s * S;
        const Vector3 towards = M - P;
        Vector3 target;
        float factor;
        if (prop->type == MANIPULATORPROPERTYTYPEC::Attractor) {
            target = towards * (sS / d);
            factor = (sS / d) * t / k;
        } else if (prop->type == MANIPULATORPROPERTYTYPEC::Gravitational) {
            target = towards * sS / d;
            factor = t / k;
        } else if (prop->type == MANIPULATORPROPERTYTYPEC::Repellent) {
            target = (P - M) * (sS / d);
            factor = (sS / d) * t / k;
        } else {
            const Vector3 up = m->transform != nullptr ? m->transform->up : Vector3::get_up();
            target = towards * sS / d - Vector3::Cross(up, towards) * sS / d;
            factor = S * s * t / d / k;
        }
        v = Vector3::Lerp(v, target, Sane(factor));
        break;
    }
    case MANIPULATORPROPERTYTYPEC::LifetimeColor: {
        // Without its gradient the property has no colour to give.
        if (prop->lifetimeColor == nullptr)
            break;
        const Color target = prop->lifetimeColor->Evaluate(u);
        if (none) {
            record.m_Color = Color32::op_ImplicitFromColor(target);
        } else {
            record.m_Color =
                Color32::op_ImplicitFromColor(Color::Lerp(Color32::op_ImplicitToColor(record.m_Color), target, f));
            (*c->changedByPropertyColorLerp)[p] = true;
        }
        if (prop->onlyColorInRange)
            (*c->propertyColorId)[p] = m->manipulatorId;
        else
            (*c->changedByPropertyColor)[p] = true;
        break;
    }
    default:
        // Mesh and skinned-mesh targets and turbulence come with their sources and noise.
        break;
    }
    (*c->changedByProperty)[p] = true;
}

}  // namespace Meadow
