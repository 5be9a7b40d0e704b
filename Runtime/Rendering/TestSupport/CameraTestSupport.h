#pragma once
// A fixture for camera tests: the scene-graph classes, Behaviour, Camera and a probe component that answers
// the camera messages registered, a stand-in for the render loop and an after-culling callback that record each
// render and cull by the camera's game object name, and a 1024 x 768 window.
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/TestSupport/BehaviourTestSupport.h"
#include "Runtime/Rendering/Camera.h"

#include <functional>
#include <string>
#include <vector>

namespace CameraTest {

constexpr int kCameraProbeClassID = 297;

// Runs the handler set for each camera message its game object receives.
class CameraProbe : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(CameraProbe, Vexil::Component)
public:
    CameraProbe(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    static void InitializeClass();

    std::function<void(CameraProbe&)> onPreCull;
    std::function<void(CameraProbe&)> onPreRender;
    std::function<void(CameraProbe&)> onPostRender;
};

// "cull NAME" and "render NAME" from the culling callback and the stand-in render loop, "precull NAME", "prerender NAME" and "postrender NAME"
// from the probes.
extern std::vector<std::string> g_Trace;

class CameraFixture : public BehaviourTest::BehaviourFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Further classes a test needs, registered before the registry is built.
    virtual void RegisterClasses() {}

    // A camera (with a probe) on a new game object at the given depth, activated when asked.
    Camera& MakeCamera(const char* name, float depth = 0.0f, bool active = true);
    static CameraProbe& ProbeOf(Camera& camera);
    // Both walks, as the player's render step runs them.
    static void RenderFrame();
    static std::vector<std::string> TakeTrace();

private:
    // The device capabilities as the test found them (a device an earlier test of the process made may have
    // set them), put back at its end: tests set the ones they rely on.
    GraphicsCaps m_SavedCaps;
};

}  // namespace CameraTest
