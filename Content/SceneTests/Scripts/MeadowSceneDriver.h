#pragma once
// The shaped Meadow scene's script (assembly "SceneTests"): in Start it gives the systems what stored fields cannot
// hold (the stream's two manipulators, the cube's world object, the painted points, the image state, the
// fountain's collision plane and events), and instantiates the circle-shot preset; it saves the snapshot system in
// frame 10 and loads it back with a 1 s ease-out transition in frame 30; at frames 30, 60 and 90 it logs, on lines
// beginning "[meadow] ", a checksum of every system's records and the fountain's births counted by its birth event.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

namespace Meadow {
struct MeadowParticlesC;
}

namespace SceneTests {

struct MeadowSceneDriver : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MeadowSceneDriver);
    TRANSIL_DECLARE_FIELD(Meadow::MeadowParticlesC*, m_Stream);
    TRANSIL_DECLARE_FIELD(Meadow::MeadowParticlesC*, m_Cube);
    TRANSIL_DECLARE_FIELD(Meadow::MeadowParticlesC*, m_Painted);
    TRANSIL_DECLARE_FIELD(Meadow::MeadowParticlesC*, m_Image);
    TRANSIL_DECLARE_FIELD(Meadow::MeadowParticlesC*, m_Fountain);
    TRANSIL_DECLARE_FIELD(Meadow::MeadowParticlesC*, m_Sparks);
    TRANSIL_DECLARE_FIELD(Meadow::MeadowParticlesC*, m_Snapshot);
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, m_Bands);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, m_CubeObject);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_Canvas);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_Floor);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_Attractor);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_Tint);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_ImageAnchor);

    void Start();
    void Update();
};

}  // namespace SceneTests
