#include "Runtime/Rendering/TestSupport/CameraTestSupport.h"

#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/RenderingRegistration.h"

namespace CameraTest {

std::vector<std::string> g_Trace;

namespace {

const char* NameOf(Vexil::Component& component)
{
    return component.IsAttached() ? component.GetGameObject().GetName() : "?";
}

// One instance per message: the member pointer selects both the label and the handler. The trace
// entry is written first, so whatever the handler records follows it, and an unset handler is
// skipped because calling an empty std::function throws.
template <std::function<void(CameraProbe&)> CameraProbe::*kHandler>
void Dispatch(Object* receiver, int, MessageData&)
{
    CameraProbe& probe = *static_cast<CameraProbe*>(receiver);
    const char* what = kHandler == &CameraProbe::onPreCull     ? "precull "
                       : kHandler == &CameraProbe::onPreRender ? "prerender "
                                                               : "postrender ";
    g_Trace.push_back(std::string(what) + NameOf(probe));
    if (probe.*kHandler)
        (probe.*kHandler)(probe);
}

// The scene cull of the current camera.
void RecordCull(CullingParameters&, CullingOutput&)
{
    Camera* camera = GetCameraManager().GetCurrentCamera();
    g_Trace.push_back(std::string("cull ") + (camera != nullptr ? NameOf(*camera) : "?"));
}

}  // namespace

void CameraProbe::InitializeClass()
{
    RegisterMessageHandler(kCameraProbeClassID, kOnPreCull, &Dispatch<&CameraProbe::onPreCull>, 0);
    RegisterMessageHandler(kCameraProbeClassID, kOnPreRender, &Dispatch<&CameraProbe::onPreRender>, 0);
    RegisterMessageHandler(kCameraProbeClassID, kOnPostRender, &Dispatch<&CameraProbe::onPostRender>, 0);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(CameraProbe, kCameraProbeClassID, false)
VEXIL_INSTANTIATE_TRANSFERS(CameraProbe)

void CameraFixture::SetUp()
{
    ObjectTest::ObjectSystemTest::SetUp();
    m_SavedCaps = GetGraphicsCaps();
    g_Trace.clear();
    RegisterSceneGraphClassLifecycles();
    RegisterBehaviourClassLifecycle();
    RegisterRenderingClassLifecycles();
    SetClassLifecycleCallbacks(kCameraProbeClassID, &CameraProbe::RegisterClass, &CameraProbe::InitializeClass, nullptr,
                               nullptr);
    // Extra classes have to be registered before InitializeClassRegistry below. The probe's
    // handlers are added later, by the class initialize callbacks, and so are in place when the
    // message table is built.
    RegisterClasses();
    InitializeClassRegistry();
    InitializeMessageHandlers();
    RunClassInitializeCallbacks();
    RunClassPostInitializeCallbacks();
    BuildMessageHandlerTable();
    SetCameraRenderLoopForTests(
        [](Camera& camera, CameraCullResults&) { g_Trace.push_back(std::string("render ") + NameOf(camera)); });
    GetGlobalCallbacks().afterCulling.Register(&RecordCull);
    GetCameraManager().SetWindowRect(Rectf(0, 0, 1024, 768));
}

void CameraFixture::TearDown()
{
    GetGlobalCallbacks().afterCulling.Unregister(&RecordCull);
    SetCameraRenderLoopForTests(nullptr);
    GetGraphicsCaps() = m_SavedCaps;
    BehaviourFixture::TearDown();
}

Camera& CameraFixture::MakeCamera(const char* name, float depth, bool active)
{
    // The depth is set and both components are attached before Activate, so a camera made active
    // here already has its probe.
    Vexil::GameObject& gameObject = MakeGameObject(name, false);
    Camera* camera = static_cast<Camera*>(
        CreateObjectFromClassID(Camera::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    camera->SetDepth(depth);
    gameObject.AddComponentInternal(camera);
    gameObject.AddComponentInternal(static_cast<CameraProbe*>(
        CreateObjectFromClassID(kCameraProbeClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    if (active)
        gameObject.Activate();
    return *camera;
}

// Dereferences the lookup result, so the camera must carry a probe, as those from MakeCamera do.
CameraProbe& CameraFixture::ProbeOf(Camera& camera)
{
    return *static_cast<CameraProbe*>(camera.GetGameObject().FindComponentByClassID(kCameraProbeClassID));
}

void CameraFixture::RenderFrame()
{
    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();
}

std::vector<std::string> CameraFixture::TakeTrace()
{
    // The swap leaves g_Trace empty, so the next call returns only what was recorded since this
    // one.
    std::vector<std::string> trace;
    trace.swap(g_Trace);
    return trace;
}

}  // namespace CameraTest
