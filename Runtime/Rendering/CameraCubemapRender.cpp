// Rendering a camera into the six faces of a cubemap (reflection probes, script captures). Each face is drawn
// into one square temporary through a 90-degree view along the face's axis, then copied into the face: read
// back into a readable Cubemap's pixels, or blitted into a cube render texture's face. The camera's own
// projection, path, aspect, view and target are borrowed for the run and given back after it.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Blit.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/RendererScene.h"
#include "Runtime/TextureObjects/Cubemap.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"

namespace {

// Rows 0 to 2 of each face's view rotation; row 2 is the face's viewing direction negated (the view looks
// down -z). Faces in the cube order +x, -x, +y, -y, +z, -z.
constexpr float kFaceRows[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

Matrix4x4f FaceViewMatrix(int face, const Vector3f& position)
{
    Matrix4x4f rotation;
    rotation.SetIdentity();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rotation.Get(row, column) = kFaceRows[face][row][column];
    Matrix4x4f translation;
    translation.SetTranslate(-position);
    rotation *= translation;
    return rotation;
}

// What the device state held before the run, given back after it.
struct SavedDeviceState {
    SInt32 viewport[4] = {};
    RenderTexture* target = nullptr;
    SInt32 camera = 0;
    bool sRGB = false;
    Matrix4x4f view, world, projection;
};

}  // namespace

bool Camera::RenderToCubemap(Texture* texture, int faceMask, void* customCullCallback, void* userData)
{
    Cubemap* cubemap = dynamic_cast<Cubemap*>(texture);
    RenderTexture* cubeTexture = dynamic_cast<RenderTexture*>(texture);
    if (cubemap != nullptr) {
        VEXIL_FAIL_IF_V(!cubemap->IsReadable(), false,
                        "Unable to render to cubemap, make sure it's marked as'Readable'");
        const TextureFormat format = cubemap->GetTextureFormat();
        VEXIL_FAIL_IF_OBJECT_V(format != kTexFormatRGB24 && format != kTexFormatARGB32, GetInstanceID(), false,
                               "Unsupported cubemap format - needs to be ARGB32 or RGB24");
    } else if (cubeTexture != nullptr) {
        VEXIL_FAIL_IF_OBJECT_V(cubeTexture->GetDimension() != kTexDimCUBE, GetInstanceID(), false,
                               "Render texture must be a cubemap");
    } else {
        VEXIL_ERROR_OBJECT("A valid Cubemap texture or render texture must be provided", GetInstanceID());
        return false;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    GfxDevice* device = GetUncheckedGfxDevice();
    if (!caps.hasRenderToTexture || !caps.hasRenderToCubeMap || device == nullptr)
        return false;

    bool beganFrame = false;
    if (!device->IsInsideFrame()) {
        device->BeginFrame();
        beganFrame = true;
        if (!device->IsValidState()) {
            device->EndFrame();
            return false;
        }
    }
    if (IsRendererSceneCreated())
        Renderer::UpdatePendingRenderers();

    const int32_t size = cubemap != nullptr ? cubemap->GetDataWidth() : cubeTexture->GetWidth();
    const RenderTextureFormat format =
        cubemap != nullptr ? device->GetDefaultRTFormat() : cubeTexture->GetColorFormat();
    RenderTexture* temporary =
        GetTemporaryRenderTexturePool().Get(size, size, kDepthFormat24, format, 0, RenderTexture::kReadWriteDefault, 1);
    if (temporary == nullptr) {
        VEXIL_ERROR_OBJECT("Error while rendering to cubemap - failed to get temporary render texture",
                           GetInstanceID());
        if (beganFrame)
            device->EndFrame();
        return false;
    }
    temporary->Create();

    CameraManager& manager = GetCameraManager();
    SavedDeviceState saved;
    device->GetViewport(saved.viewport);
    saved.target = RenderTexture::GetActive();
    saved.camera = manager.GetCurrentCamera() != nullptr ? manager.GetCurrentCamera()->GetInstanceID() : 0;
    saved.sRGB = device->GetSRGBWrite();
    saved.view = device->GetViewMatrix();
    saved.world = device->GetWorldMatrix();
    saved.projection = device->GetProjectionMatrix();

    manager.SetCurrentCamera(this);
    RenderTexture* savedTargetTexture = GetTargetTexture();
    const SInt32 savedPath = m_RenderingPath;
    const float savedFieldOfView = m_FieldOfView;
    const float savedAspect = m_Aspect;
    const bool savedImplicitAspect = m_ImplicitAspect;
    SetTargetTexture(temporary);
    // The deferred paths need their G-buffer at the camera's size and shape: the faces are drawn forward.
    if (m_RenderingPath == kRenderPathPrePass || m_RenderingPath == kRenderPathDeferred)
        m_RenderingPath = kRenderPathForward;
    m_FieldOfView = 90.0f;
    m_Aspect = 1.0f;
    m_ImplicitAspect = false;
    SetProjectionDirty();
    // The face views are mirrored against the cube's sampling convention: front faces turn.
    device->SetUserBackfaceMode(true);

    const Vector3f position = GetPosition();
    Vexil::Material* copy = GetBlitCopyMaterial();
    for (int face = 0; face < 6; ++face) {
        if ((faceMask & (1 << face)) == 0)
            continue;
        RenderTexture::SetActive(temporary);
        SetWorldToCameraMatrix(FaceViewMatrix(face, position));
        CameraCullResults results;
        CullRequest request;
        request.flags =
            kCullFlagForceEvenIfDisabled | kCullFlagLightsAndShadows | (m_OcclusionCulling ? kCullFlagOcclusion : 0u);
        request.customCullCallback = customCullCallback;
        request.customCullUserData = userData;
        CustomCull(request, results);
        Render(results, kRenderFlagStandalone | kRenderFlagSetRenderTarget);
        if (cubemap != nullptr) {
            RenderTexture::SetActive(temporary);
            cubemap->ReadPixels(face, 0, 0, size, size, 0, 0, device->GetInvertProjectionMatrix(), false);
        } else if (copy != nullptr) {
            RenderTexture::SetActive(cubeTexture, 0, face);
            device->SetSRGBWrite(cubeTexture->GetSRGBReadWrite());
            BlitWithMaterial(temporary, cubeTexture, *copy, 0, false, face);
        }
    }

    ResetWorldToCameraMatrix();
    m_RenderingPath = savedPath;
    m_FieldOfView = savedFieldOfView;
    m_Aspect = savedAspect;
    m_ImplicitAspect = savedImplicitAspect;
    SetProjectionDirty();
    SetTargetTexture(savedTargetTexture);

    Camera* savedCamera = PPtr<Camera>::FromInstanceID(saved.camera);
    manager.SetCurrentCamera(savedCamera);
    if (savedCamera != nullptr)
        savedCamera->SetupRender(0);
    RenderTexture::SetActive(saved.target);
    device->SetSRGBWrite(saved.sRGB);
    device->SetViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    device->SetProjectionMatrix(saved.projection);
    device->SetViewMatrix(saved.view);
    device->SetWorldMatrix(saved.world);
    UpdateDeviceFrustumPlanes(*device);
    device->SetUserBackfaceMode(false);
    GetTemporaryRenderTexturePool().Release(temporary);

    if (cubemap != nullptr) {
        cubemap->SetColorSpaceNoApply(kTexColorSpaceLinear);
        cubemap->UpdateImageDataDontTouchMipmap();
    }
    if (beganFrame)
        device->EndFrame();
    return true;
}
