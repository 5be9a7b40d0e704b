#pragma once
// Fixtures of the mesh tests: the object system with the Mesh class, and a scene graph whose mesh renderers draw
// to a recording device.
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/ProcessorCount.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"
#include "Runtime/Renderers/RenderersRegistration.h"

#include <vector>

namespace MeshTesting {

inline Mesh* MakeEmptyMesh()
{
    return static_cast<Mesh*>(
        CreateObjectFromClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

// Gives blend shape data that holds nothing yet one channel: one frame at full weight 100 that moves the delta's
// vertex, with normals and tangents as asked.
inline void AddOneDeltaChannel(BlendShapeData& shapes, const BlendShapeVertex& delta, bool normals, bool tangents)
{
    shapes.vertices.push_back(delta);
    shapes.shapes.push_back({0, 1, normals, tangents});
    shapes.fullWeights.push_back(100);
    MeshBlendShapeChannel channel;
    channel.frameCount = 1;
    shapes.channels.push_back(channel);
}

// A fresh object system with the Mesh class registered.
class MeshObjectTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        RegisterMeshClassLifecycles();
        InitializeClassRegistry();
    }
};

// The fixture's tests with a job scheduler of four workers, made after the fixture's set-up and gone before its
// tear-down.
template <class Fixture>
class WithFourJobWorkers : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        SetProcessorCountOverride(4);
        CreateJobScheduler();
    }
    void TearDown() override
    {
        DestroyJobScheduler();
        SetProcessorCountOverride(0);
        Fixture::TearDown();
    }
};

// A scene graph with the renderer and mesh classes, drawing to m_Device; the graphics caps a test changes are
// put back, and the meshes in m_Meshes deleted (the scene's clean-up deletes the game objects only).
class MeshSceneTest : public SceneTest::SceneGraphTest {
protected:
    void SetUp() override
    {
        RegisterRendererClassLifecycles();
        RegisterMeshClassLifecycles();
        RegisterMeshRendererClassLifecycles();
        SceneGraphTest::SetUp();
        m_SavedCaps = GetGraphicsCaps();
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        for (Mesh* mesh : m_Meshes)
            DeleteObject(mesh);
        m_Meshes.clear();
        SceneGraphTest::TearDown();
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
    }
    RecordingGfxDevice m_Device;
    GraphicsCaps m_SavedCaps;
    std::vector<Mesh*> m_Meshes;
};

}  // namespace MeshTesting
