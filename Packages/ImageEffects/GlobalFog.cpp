/*
 * Draws fog over the camera's image with one full-screen quad. OnRenderImage checks the material,
 * copies the camera's current lens settings into the CAMERA_ fields, and has FarCornerRays turn
 * them into four world-space rays. These go to the material with the camera position and fog
 * settings, and CustomGraphicsBlit then draws with the pass that fogMode selects. The row order in
 * FarCornerRays and the vertex z values in CustomGraphicsBlit form one contract: change one and
 * the other must follow.
 */
#include "Packages/ImageEffects/GlobalFog.h"

#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

#include <cmath>

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;
using Transil::String;

namespace {

// The shader properties these effects set, looked up once: a frame passes the IDs.
struct GlobalFogIds {
    int32_t cameraWS = PropertyId("_CameraWS");
    int32_t fogColor = PropertyId("_FogColor");
    int32_t frustumCornersWS = PropertyId("_FrustumCornersWS");
    int32_t globalDensity = PropertyId("_GlobalDensity");
    int32_t mainTex = PropertyId("_MainTex");
    int32_t startDistance = PropertyId("_StartDistance");
    int32_t y = PropertyId("_Y");
};

const GlobalFogIds& IdsGlobalFog() { return IdsOnce<GlobalFogIds>(); }

}  // namespace

// The four CAMERA_ values are placeholders: OnRenderImage overwrites them from the camera before
// it uses them. The other values are the settings a new component starts with.
void GlobalFog::Ctor()
{
    PostEffectsBase::Ctor();
    fogMode = FogMode::AbsoluteYAndDistance;
    CAMERA_NEAR = 0.5f;
    CAMERA_FAR = 50.0f;
    CAMERA_FOV = 60.0f;
    CAMERA_ASPECT_RATIO = 1.333333f;
    startDistance = 200.0f;
    globalDensity = 1.0f;
    heightScale = 100.0f;
    height = 0.0f;
    globalFogColor = Color{0.5f, 0.5f, 0.5f, 1.0f};
}

bool GlobalFog::CheckResourcesSlot()
{
    CheckSupport(true);
    // The current material is passed in and the result stored back, so the field holds whatever
    // the check returned.
    fogMaterial = CheckShaderAndCreateMaterial(fogShader, fogMaterial);
    return EndResourceCheck();
}

void GlobalFog::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    // On false the frame ends here, before fogMaterial is used.
    if (!ResourcesOrCopy(source, destination))
        return;
    Ref<Camera> camera = GetComponent<Camera>();
    CAMERA_NEAR = camera->get_nearClipPlane();
    CAMERA_FAR = camera->get_farClipPlane();
    CAMERA_FOV = camera->get_fieldOfView();
    CAMERA_ASPECT_RATIO = camera->get_aspect();

    const Matrix4x4 corners = FarCornerRays(camera, CAMERA_NEAR, CAMERA_FAR, CAMERA_FOV, CAMERA_ASPECT_RATIO);
    // FarCornerRays gives its four rows the same length, so row 0 is enough to find the distance
    // from the camera to a far corner.
    const Vector4 row0 = Matrix4x4(corners).GetRow(0);
    const float scale = std::sqrt(row0.x * row0.x + row0.y * row0.y + row0.z * row0.z);
    Ref<Transform> transform = camera->get_transform();

    Ref<Material> mat = fogMaterial;
    mat->SetMatrix(IdsGlobalFog().frustumCornersWS, corners);
    const Vector3 position = transform->get_position();
    mat->SetColor(IdsGlobalFog().cameraWS, AsColor(Vector4{position.x, position.y, position.z, 0.0f}));
    // With startDistance 200 and a corner distance of 69.4, x is 0.005 and y is -130.6.
    mat->SetColor(IdsGlobalFog().startDistance,
                  AsColor(Vector4{1.0f / startDistance, scale - startDistance, 0.0f, 0.0f}));
    // The division is done once here: a heightScale of 100 is sent as 0.01.
    mat->SetColor(IdsGlobalFog().y, AsColor(Vector4{height, 1.0f / heightScale, 0.0f, 0.0f}));
    mat->SetFloat(IdsGlobalFog().globalDensity, globalDensity * 0.01f);
    mat->SetColor(IdsGlobalFog().fogColor, globalFogColor);
    CustomGraphicsBlit(source, destination, mat, static_cast<int32_t>(fogMode));
}

// Builds the near-plane corners from the camera's axes and stretches them to the far plane. With
// near 0.5, far 50, field of view 60 and aspect 1.333, t is 0.577, the top-left near corner lies
// 0.694 away, and the far one 0.694 * 50 / 0.5 = 69.4. The near distance divides, so it must not
// be 0.
Matrix4x4 GlobalFog::FarCornerRays(Camera* camera, float n, float f, float fov, float aspect)
{
    Ref<Transform> transform = Ref<Camera>(camera)->get_transform();
    const Vector3 right = transform->get_right();
    const Vector3 up = transform->get_up();
    const Vector3 forward = transform->get_forward();
    // Half the vertical angle, converted from degrees to radians.
    const float t = std::tan(fov * 0.5f * 0.017453292f);
    const Vector3 toRight = right * (n * t * aspect);
    const Vector3 toTop = up * (n * t);
    Vector3 topLeft = forward * n - toRight + toTop;
    const float scale = topLeft.get_magnitude() * f / n;
    topLeft = topLeft.get_normalized() * scale;
    const Vector3 topRight = (forward * n + toRight + toTop).get_normalized() * scale;
    const Vector3 bottomRight = (forward * n + toRight - toTop).get_normalized() * scale;
    const Vector3 bottomLeft = (forward * n - toRight - toTop).get_normalized() * scale;
    Matrix4x4 corners = Matrix4x4::get_identity();
    corners.SetRow(0, Vector4{topLeft.x, topLeft.y, topLeft.z, 0.0f});
    corners.SetRow(1, Vector4{topRight.x, topRight.y, topRight.z, 0.0f});
    corners.SetRow(2, Vector4{bottomRight.x, bottomRight.y, bottomRight.z, 0.0f});
    corners.SetRow(3, Vector4{bottomLeft.x, bottomLeft.y, bottomLeft.z, 0.0f});
    return corners;
}

void GlobalFog::CustomGraphicsBlit(RenderTexture* source, RenderTexture* dest, Material* fxMaterial, int32_t passNr)
{
    Ref<Material> mat = fxMaterial;
    RenderTexture::set_active(dest);
    mat->SetTexture(IdsGlobalFog().mainTex, source);
    GL::PushMatrix();
    GL::LoadOrtho();
    mat->SetPass(passNr);
    // Vertices run bottom-left, bottom-right, top-right, top-left, with z 3, 2, 1, 0: the rows
    // FarCornerRays filled for those corners.
    GL::Begin(GL::kQuads);
    GL::MultiTexCoord2(0, 0.0f, 0.0f);
    GL::Vertex3(0.0f, 0.0f, 3.0f);
    GL::MultiTexCoord2(0, 1.0f, 0.0f);
    GL::Vertex3(1.0f, 0.0f, 2.0f);
    GL::MultiTexCoord2(0, 1.0f, 1.0f);
    GL::Vertex3(1.0f, 1.0f, 1.0f);
    GL::MultiTexCoord2(0, 0.0f, 1.0f);
    GL::Vertex3(0.0f, 1.0f, 0.0f);
    GL::End();
    GL::PopMatrix();
}

TRANSIL_DEFINE_CLASS(GlobalFog, "CameraFx", "GlobalFog", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<RequireComponent>(Camera::StaticClass());
    b.Attribute<AddComponentMenu>("Image Effects/Rendering/Global Fog");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnRenderImage);
    TRANSIL_METHOD(CustomGraphicsBlit);
}

}  // namespace CameraFx

// The numbers repeat those of the enum in the header and must change together with them, since
// OnRenderImage passes the value on as the pass.
TRANSIL_DEFINE_ENUM(CameraFx::FogMode, "CameraFx", "FogMode", "Packages")
{
    b.Value("AbsoluteYAndDistance", 0);
    b.Value("AbsoluteY", 1);
    b.Value("Distance", 2);
    b.Value("RelativeYAndDistance", 3);
}
