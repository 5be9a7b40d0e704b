#pragma once
// The snapshot run of the fuzz target (MeadowSnapshotFuzzer.cpp), shared with its test: the input bytes become a
// snapshot (its stored count, time, load options and stored particles, each array absent, of the count or of
// another length, its elements raw) and a state (points, normals and colours with lengths of their own) of a live
// system; the snapshot is loaded with a transition, stepped frame by frame, and ten frames of the calculation
// follow (the caller sets 0 workers and a ready manager). False when a record handed to the engine holds a
// non-finite number.
#include "Packages/Meadow/Fuzz/MeadowFieldsRun.h"

namespace Meadow::Fuzz {

inline bool RecordsFinite(MeadowParticlesC* s)
{
    if (s->particleCache == nullptr)
        return true;
    for (const auto& record : *s->particleCache) {
        if (!Finite(record.m_Position) || !Finite(record.m_Velocity) || !std::isfinite(record.m_Size) ||
            !std::isfinite(record.m_Lifetime) || !std::isfinite(record.m_Rotation))
            return false;
    }
    return true;
}

inline bool RunSnapshot(const uint8_t* data, size_t size)
{
    using VexilEngine::Vector3;
    Bytes in{data, size};
    MeadowParticlesC* s = Transil::New<MeadowParticlesC>();
    s->thisInstance = s;
    s->particleCount = int32_t(in.Next<uint16_t>() % 256);
    s->lifetime = 2.0f;
    s->t = 1.0f / 60.0f;
    s->localDeltaTime = s->t;
    s->internalRandom01 = Transil::Random::New(7);
    MeadowParticlesC::SetParticleCount(s, s->particleCount);
    MeadowParticlesC::SetLifetime(s, s->sorting, s->lifetime);

    // The state the system is born on.
    auto* state = Transil::New<ParticleStateC>();
    state->positionLength = in.Next<int32_t>() % 1024;
    state->colorLength = in.Next<int32_t>() % 1024;
    state->stateScale = in.Next<float>();
    state->stateOffset = in.Vector();
    state->position = StoredArray<Vector3>(in, state->positionLength);
    state->normals = StoredArray<Vector3>(in, state->positionLength);
    state->color = StoredArray<VexilEngine::Color32>(in, state->colorLength);
    state->initialized = true;
    s->source = SOURCEC::State;
    s->states->Add(state);
    s->stateOfPass = state;
    s->stateReadyForTextureColor = in.Flag();

    // The snapshot.
    auto* hidden = Transil::New<MeadowParticlesC>();
    hidden->isSnapshot = true;
    hidden->particleCount = in.Next<int32_t>() % 512;
    hidden->lifetime = in.Next<float>();
    hidden->timeOfSnapshot = in.Next<float>();
    StoredCache(in, hidden);
    hidden->snapshotData = hidden->meadowCache;
    auto* save = Transil::New<MeadowSave>();
    save->settings = hidden;
    save->time = in.Next<float>();
    save->loadMode = in.Next<uint8_t>() % 3;
    save->transitionMultiplier = in.Next<float>();
    save->transitionType = static_cast<INDIVIDUALTRANSITIONTYPEC>(in.Next<uint8_t>() % 4);
    save->loadTransform = false;
    s->snapshots->Add(save);
    s->loadTransition = true;
    s->loadTransitionTime = 0.1f;
    Store(s->transitionAvailable, true);

    auto frame = [&]() {
        Store(MeadowC::globalTime, Load(MeadowC::globalTime) + s->t);
        return RecordsFinite(s);
    };
    // The transition, then the load (without the transition: the load's own step that would start it needs a
    // scene), each stepped once a frame.
    Transil::Iterator* transition = s->LoadTransition(0);
    for (int i = 0; i < 20 && transition->MoveNext(); ++i) {
        if (!frame())
            return false;
    }
    transition->Dispose();
    s->loadTransition = false;
    Store(s->inTransition, false);
    Store(s->abortTransition, false);
    Transil::Iterator* load = s->LoadRoutine(0);
    for (int i = 0; i < 20 && load->MoveNext(); ++i) {
        if (!frame())
            return false;
    }
    load->Dispose();
    for (int i = 0; i < 10; ++i) {
        if (Claim(s->isDoneThread))
            MeadowParticlesC::ThreadedCalculations(s);
        if (!frame())
            return false;
    }
    return true;
}

}  // namespace Meadow::Fuzz
