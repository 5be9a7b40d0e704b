#pragma once
// The Meadow scene's script (assembly "SceneTests"): in Start it gives the fountain three lifetime gradients and
// emits the ring's particles on a circle; every 20 frames it emits a burst into its emitter with the scripted
// emission; and at frames 30, 60 and 90 it logs, on lines beginning "[meadow] ", a checksum of every
// system's particle records (positions, sizes, colours, rotations, lifetimes), so that runs at any number of
// workers must log the same.
#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace Meadow {
struct MeadowParticlesC;
}

namespace SceneTests {

struct MeadowDriver : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MeadowDriver);
    TRANSIL_DECLARE_FIELD(Meadow::MeadowParticlesC*, m_Emitter);
    TRANSIL_DECLARE_FIELD(Meadow::MeadowParticlesC*, m_Fountain);
    TRANSIL_DECLARE_FIELD(Meadow::MeadowParticlesC*, m_Ring);

    void Start();
    void Update();
};

}  // namespace SceneTests
