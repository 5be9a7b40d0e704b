/*
 * Both effects check their resources, load their settings into a material and finish with a single
 * blit. The fisheye scales its strengths by the frame's aspect ratio. The edge detection uses its
 * mode twice, to choose the depth texture flag requested from the camera and to choose the shader
 * pass. The flag is requested on enable and again when the resource check sees that the mode
 * differs from the remembered one.
 */
#include "Packages/ImageEffects/FisheyeAndEdges.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;
using Transil::String;

namespace {

// The shader properties these effects set, looked up once: a frame passes the IDs.
struct FisheyeAndEdgesIds {
    int32_t bgColor = PropertyId("_BgColor");
    int32_t bgFade = PropertyId("_BgFade");
    int32_t exponent = PropertyId("_Exponent");
    int32_t intensity = PropertyId("intensity");
    int32_t sampleDistance = PropertyId("_SampleDistance");
    int32_t sensitivity = PropertyId("_Sensitivity");
    int32_t threshold = PropertyId("_Threshold");
};

const FisheyeAndEdgesIds& IdsFisheyeAndEdges() { return IdsOnce<FisheyeAndEdgesIds>(); }

}  // namespace

void Fisheye::Ctor()
{
    PostEffectsBase::Ctor();
    strengthX = 0.05f;
    strengthY = 0.05f;
}

bool Fisheye::CheckResourcesSlot()
{
    CheckSupport(false);
    // Stored back into the field because the draw reads the material from there.
    fisheyeMaterial = CheckShaderAndCreateMaterial(fishEyeShader, fisheyeMaterial);
    return EndResourceCheck();
}

void Fisheye::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    Ref<RenderTexture> src = source;
    // The casts keep the fraction: 1920x1080 gives about 1.78, where integer division would give
    // 1.
    const float ar = static_cast<float>(src->get_width()) / static_cast<float>(src->get_height());
    const float k = 0.15625f;
    // The x and y strengths are repeated in z and w. With both at 0.05 on a 1920x1080 frame, x is
    // about 0.0139 and y about 0.0078.
    Ref<Material>(fisheyeMaterial)
        ->SetColor(IdsFisheyeAndEdges().intensity,
                   AsColor(Vector4{strengthX * ar * k, strengthY * k, strengthX * ar * k, strengthY * k}));
    Graphics::Blit(source, destination, fisheyeMaterial);
}

void EdgeDetectEffectNormals::Ctor()
{
    PostEffectsBase::Ctor();
    mode = EdgeDetectMode::SobelDepthThin;
    sensitivityDepth = 1.0f;
    sensitivityNormals = 1.0f;
    lumThreshhold = 0.2f;
    edgeExp = 1.0f;
    sampleDist = 1.0f;
    edgesOnly = 0.0f;
    edgesOnlyBgColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    // Starts equal to the default mode; StartSlot then copies in the mode actually set on the
    // component.
    oldMode = EdgeDetectMode::SobelDepthThin;
}

void EdgeDetectEffectNormals::SetCameraFlag()
{
    int32_t flag = 0;
    if (mode == EdgeDetectMode::SobelDepth || mode == EdgeDetectMode::SobelDepthThin)
        flag = static_cast<int32_t>(DepthTextureMode::Depth);
    else if (mode == EdgeDetectMode::TriangleDepthNormals || mode == EdgeDetectMode::RobertsCrossDepthNormals)
        flag = static_cast<int32_t>(DepthTextureMode::DepthNormals);
    // TriangleLuminance matches neither branch, so the camera is left untouched.
    if (flag == 0)
        return;
    // The current flags are read and ORed, so requests made by other effects on the same camera
    // survive. Going from SobelDepth to RobertsCrossDepthNormals leaves Depth set beside
    // DepthNormals.
    Ref<Camera> camera = GetComponent<Camera>();
    camera->set_depthTextureMode(
        static_cast<DepthTextureMode>(static_cast<int32_t>(camera->get_depthTextureMode()) | flag));
}

bool EdgeDetectEffectNormals::CheckResourcesSlot()
{
    // The argument is true for every mode, TriangleLuminance included, though that mode requests
    // no camera texture.
    CheckSupport(true);
    edgeDetectMaterial = CheckShaderAndCreateMaterial(edgeDetectShader, edgeDetectMaterial);
    // OnEnableSlot has already requested the flag for the mode at that time, so this catches a
    // mode changed while the effect runs.
    if (mode != oldMode)
        SetCameraFlag();
    // Remembered after the comparison, so one change leads to one request and later frames skip
    // it.
    oldMode = mode;
    return EndResourceCheck();
}

void EdgeDetectEffectNormals::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    Ref<Material> mat = edgeDetectMaterial;
    // The normals sensitivity fills both y and w, the depth sensitivity fills x, and z is fixed at
    // 1.
    mat->SetColor(IdsFisheyeAndEdges().sensitivity,
                  AsColor(Vector4{sensitivityDepth, sensitivityNormals, 1.0f, sensitivityNormals}));
    mat->SetFloat(IdsFisheyeAndEdges().bgFade, edgesOnly);
    mat->SetFloat(IdsFisheyeAndEdges().sampleDistance, sampleDist);
    const Color bg = edgesOnlyBgColor;
    mat->SetColor(IdsFisheyeAndEdges().bgColor, AsColor(Vector4{bg.r, bg.g, bg.b, bg.a}));
    mat->SetFloat(IdsFisheyeAndEdges().exponent, edgeExp);
    // The exponent and threshold are set whatever the mode, so a mode change needs no other setup
    // before the blit.
    mat->SetFloat(IdsFisheyeAndEdges().threshold, lumThreshhold);
    // The enum value is passed as the pass index, so SobelDepthThin draws pass 3; reordering the
    // enum or the shader's passes alone would pair modes with the wrong pass.
    Graphics::Blit(source, destination, mat, static_cast<int32_t>(mode));
}

TRANSIL_DEFINE_CLASS(Fisheye, "CameraFx", "Fisheye", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<RequireComponent>(Camera::StaticClass());
    b.Attribute<AddComponentMenu>("Image Effects/Displacement/Fisheye");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnRenderImage);
}

TRANSIL_DEFINE_CLASS(EdgeDetectEffectNormals, "CameraFx", "EdgeDetectEffectNormals", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<RequireComponent>(Camera::StaticClass());
    b.Attribute<AddComponentMenu>("Image Effects/Edge Detection/Edge Detection");
    TRANSIL_CONSTRUCTOR(Ctor);
    // Registered as virtual under the name OnEnable, which is how the flag request in OnEnableSlot
    // gets run.
    TRANSIL_METHOD_AS(OnEnableSlot, "OnEnable").Virtual();
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD_AS(StartSlot, "Start").Virtual();
    TRANSIL_METHOD(SetCameraFlag);
    TRANSIL_METHOD(OnRenderImage).Attribute<ImageEffectOpaque>();
}

}  // namespace CameraFx

TRANSIL_DEFINE_ENUM(CameraFx::EdgeDetectMode, "CameraFx", "EdgeDetectMode", "Packages")
{
    // These numbers repeat the C++ enum by hand and have to stay equal to it, because a stored
    // mode is used directly as a pass index.
    b.Value("TriangleDepthNormals", 0);
    b.Value("RobertsCrossDepthNormals", 1);
    b.Value("SobelDepth", 2);
    b.Value("SobelDepthThin", 3);
    b.Value("TriangleLuminance", 4);
}
