#pragma once
// A concrete test renderer with settable local bounds, a listener component that records the visibility and
// cull messages its game object receives, and a fixture with the scene-graph classes, Renderer and both test
// classes registered and the renderer scene created.
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/RendererScene.h"

#include <functional>
#include <string>
#include <vector>

namespace RendererTest {

constexpr int kTestRendererClassID = 294;
constexpr int kVisibilityListenerClassID = 295;

class TestRenderer : public Renderer {
    VEXIL_DECLARE_OBJECT_CLASS(TestRenderer, Renderer)
public:
    TestRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererMesh, label, mode) {}
    void Render(int, const ShaderChannelAssignment&) override {}
    void UpdateLocalAABB() override { m_TransformInfo.localAABB = m_LocalBounds; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    AABB m_LocalBounds = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
};

// Records "visible <name>", "invisible <name>" and "willrender <name>"; runs the action after recording.
class VisibilityListener : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(VisibilityListener, Vexil::Component)
public:
    VisibilityListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    // Its share of the game object's message mask: bit 4 ("OnWillRenderObject") when asked.
    UInt32 GetMessageMask() override { return m_WantsWillRender ? (1u << 4) : 0u; }

    bool m_WantsWillRender = false;
    std::function<void(const std::string& message)> m_Action;
};

extern std::vector<std::string> g_Messages;

class RendererSceneTest : public SceneTest::SceneGraphTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object at the position with a listener and a registered test renderer (pending list
    // flushed).
    TestRenderer& MakeRenderer(const char* name, const Vector3f& position = Vector3f(0, 0, 0), UInt32 layer = 0);
    static RendererScene& Scene() { return GetRendererScene(); }
    static VisibilityListener& ListenerOf(Renderer& renderer);
};

}  // namespace RendererTest
