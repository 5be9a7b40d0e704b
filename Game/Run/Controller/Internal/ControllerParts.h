#pragma once
// The party's controller's and effects' shared small calls: the run's modifier filter (null in a scene without
// one) and a particle system's emission switched on or off (nothing when it is gone).
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Run/Controller/Filter.h"

#include "Runtime/ScriptingAPI/ParticleAPI.h"

namespace Game {

inline Filter* Rules()
{
    Filter* filter = Filter::Get();
    return Alive(filter) ? filter : nullptr;
}

inline void Emit(VexilEngine::ParticleSystem* particles, bool on)
{
    if (Alive(particles))
        particles->set_enableEmission(on);
}

}  // namespace Game
