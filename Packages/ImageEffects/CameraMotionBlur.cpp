/*
 * Blurs the rendered frame by comparing the camera of this frame with the one remembered from an
 * earlier frame. OnRenderImage sizes its temporaries, recomputes the view-projection, uploads the
 * matrices, then either packs the camera's turn and move into one vector or fills a velocity
 * buffer, and ends with a blit to the destination. The remembered matrix and pose are shared
 * state: CalculateViewProjection writes the current matrix and Remember makes it the previous one.
 * Remember must follow the uploads, or the frame would be compared with itself. While wasActive is
 * false, the next active frame remembers first and so shows no motion.
 */
#include "Packages/ImageEffects/CameraMotionBlur.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;
using Transil::String;

namespace {

// The shader properties these effects set, looked up once: a frame passes the IDs.
struct CameraMotionBlurIds {
    int32_t blurDirectionPacked = PropertyId("_BlurDirectionPacked");
    int32_t displayVelocityScale = PropertyId("_DisplayVelocityScale");
    int32_t invViewProj = PropertyId("_InvViewProj");
    int32_t jitter = PropertyId("_Jitter");
    int32_t maxRadiusOrKInPaper = PropertyId("_MaxRadiusOrKInPaper");
    int32_t maxVelocity = PropertyId("_MaxVelocity");
    int32_t minVelocity = PropertyId("_MinVelocity");
    int32_t neighbourMaxTex = PropertyId("_NeighbourMaxTex");
    int32_t noiseTex = PropertyId("_NoiseTex");
    int32_t prevViewProj = PropertyId("_PrevViewProj");
    int32_t softZDistance = PropertyId("_SoftZDistance");
    int32_t tileTexDebug = PropertyId("_TileTexDebug");
    int32_t toPrevViewProjCombined = PropertyId("_ToPrevViewProjCombined");
    int32_t velTex = PropertyId("_VelTex");
    int32_t velocityScale = PropertyId("_VelocityScale");
};

const CameraMotionBlurIds& IdsCameraMotionBlur() { return IdsOnce<CameraMotionBlurIds>(); }

}  // namespace

namespace {

// A float setting as a tile size: truncated, saturating at the ends of int32 (NaN: the lower bound 2).
int32_t MotionBlurTileSize(float value)
{
    // Written as a negated comparison so that NaN, for which every ordered comparison is false,
    // also returns 2. The result is a divisor in OnRenderImage and must never be zero.
    if (!(value >= 2.0f))
        return 2;
    // 2147483520 is the largest float below 2^31. Anything above it would make the cast undefined,
    // so the top saturates; below it the cast truncates, as 7.9 to 7.
    if (value >= 2147483520.0f)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

}  // namespace

void CameraMotionBlur::Ctor()
{
    PostEffectsBase::Ctor();
    filterType = MotionBlurFilter::Reconstruction;
    preview = false;
    previewScale = Vector3{1.0f, 1.0f, 1.0f};
    movementScale = 0.0f;
    rotationScale = 1.0f;
    maxVelocity = 8.0f;
    minVelocity = 0.1f;
    velocityScale = 0.375f;
    softZDistance = 0.005f;
    velocityDownsample = 1;
    excludeLayers = 0;
    jitter = 0.05f;
    showVelocity = false;
    showVelocityScale = 1.0f;
    // Zero matrices hold no usable camera and cannot be inverted. CalculateViewProjection and
    // Remember replace them before OnRenderImage uploads anything.
    currentViewProjMat = Matrix4x4::get_zero();
    prevViewProjMat = Matrix4x4::get_zero();
    prevFrameCount = 0;
    wasActive = false;
    // The three axes are those of an unrotated transform, so the remembered pose is valid even
    // before the first Remember.
    prevFrameForward = Vector3{0.0f, 0.0f, 1.0f};
    prevFrameRight = Vector3{1.0f, 0.0f, 0.0f};
    prevFrameUp = Vector3{0.0f, 1.0f, 0.0f};
    prevFramePos = Vector3{0.0f, 0.0f, 0.0f};
}

// Computes projection times view, so a world point is taken into camera space first and then
// projected. It touches only the current matrix; the history changes when Remember copies it.
void CameraMotionBlur::CalculateViewProjection()
{
    Ref<Camera> camera = GetComponent<Camera>();
    currentViewProjMat = Matrix4x4::op_Multiply(GL::GetGPUProjectionMatrix(camera->get_projectionMatrix(), true),
                                                camera->get_worldToCameraMatrix());
}

void CameraMotionBlur::StartSlot()
{
    // The matrix has to be computed before Remember copies it, otherwise the history would start
    // from the constructor's zeros.
    CheckResources();
    wasActive = get_gameObject()->get_activeInHierarchy();
    CalculateViewProjection();
    Remember();
    // Left false so that the first active render remembers the camera again, in case it moved
    // between Start and that frame.
    wasActive = false;
}

void CameraMotionBlur::OnEnableSlot()
{
    Ref<Camera> camera = GetComponent<Camera>();
    // The depth bit is OR-ed into the existing mode, so depth texture modes requested by other
    // effects on the same camera survive.
    camera->set_depthTextureMode(static_cast<DepthTextureMode>(static_cast<int32_t>(camera->get_depthTextureMode()) |
                                                               static_cast<int32_t>(DepthTextureMode::Depth)));
}

// Destroys the objects this component holds and clears the pointers, so that a later use does not
// find a destroyed object. GetTmpCam builds its holder again when it is next needed.
void CameraMotionBlur::OnDisable()
{
    if (Present(motionBlurMaterial))
        Object::DestroyImmediate(motionBlurMaterial);
    motionBlurMaterial = nullptr;
    if (Present(dx11MotionBlurMaterial))
        Object::DestroyImmediate(dx11MotionBlurMaterial);
    dx11MotionBlurMaterial = nullptr;
    if (Present(tmpCam))
        Object::DestroyImmediate(tmpCam);
    tmpCam = nullptr;
    // The next rendered frame after re-activation remembers the camera as it is then: no motion across the gap.
    wasActive = false;
}

bool CameraMotionBlur::CheckResourcesSlot()
{
    CheckSupport(true, true);
    motionBlurMaterial = CheckShaderAndCreateMaterial(shader, motionBlurMaterial);
    // The DX11 material is requested only when that filter is selected and supported. It may
    // therefore be absent while the filter is DX11, which OnRenderImage handles as a fallback.
    if (supportDX11 && filterType == MotionBlurFilter::ReconstructionDX11)
        dx11MotionBlurMaterial = CheckShaderAndCreateMaterial(dx11MotionBlurShader, dx11MotionBlurMaterial);
    return EndResourceCheck();
}

void CameraMotionBlur::Remember()
{
    prevViewProjMat = currentViewProjMat;
    Ref<Transform> transform = get_transform();
    prevFrameForward = transform->get_forward();
    prevFrameRight = transform->get_right();
    prevFrameUp = transform->get_up();
    prevFramePos = transform->get_position();
}

// Returns a disabled camera that mirrors this one, on a separate object. The pose and settings are
// copied again on every call, so the result follows the main camera from frame to frame.
Camera* CameraMotionBlur::GetTmpCam()
{
    Ref<Camera> camera = GetComponent<Camera>();
    if (!Present(tmpCam)) {
        String* name =
            String::Concat(String::Concat(String::New("_"), camera->get_name()), String::New("_MotionBlurTmpCam"));
        // An existing object of that name is adopted before a new one is made, so losing the
        // pointer does not pile up holders. A camera named Main gives "_Main_MotionBlurTmpCam".
        GameObject* found = GameObject::Find(name);
        if (!Present(found)) {
            found = Transil::New<GameObject>(name);
            found->AddComponent<Camera>();
        }
        tmpCam = found;
    }
    Ref<GameObject> holder = tmpCam;
    holder->set_hideFlags(kDontSave);
    Ref<Transform> from = camera->get_transform();
    Ref<Transform> to = holder->get_transform();
    to->set_position(from->get_position());
    to->set_rotation(from->get_rotation());
    to->set_localScale(from->get_localScale());
    Ref<Camera> cam = holder->GetComponent<Camera>();
    cam->CopyFrom(camera);
    // These settings come after CopyFrom because the copy would overwrite them. The camera stays
    // disabled since OnRenderImage draws through it explicitly with RenderWithShader.
    cam->set_enabled(false);
    cam->set_depthTextureMode(DepthTextureMode::None);
    cam->set_clearFlags(static_cast<CameraClearFlags>(4));
    return cam;
}

void CameraMotionBlur::StartFrame()
{
    // Moves the remembered position three quarters of the way to the present one, which damps the
    // movement blur. From (0, 0, 2) to (0, 0, 6) it becomes (0, 0, 5), leaving a distance of 1
    // instead of 4.
    prevFramePos = Vector3::Slerp(prevFramePos, get_transform()->get_position(), 0.75f);
}

int32_t CameraMotionBlur::divRoundUp(int32_t x, int32_t d)
{
    // In 64 bits: a tile size near the top of int32 must not wrap the sum round.
    return static_cast<int32_t>((static_cast<int64_t>(x) + d - 1) / d);
}

void CameraMotionBlur::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    if (filterType == MotionBlurFilter::CameraMotion)
        StartFrame();
    // A velocity needs two channels, so the two-channel half format is preferred and the
    // four-channel one is the fallback. The velocity buffer and both maxima share the choice.
    const int32_t format = SystemInfo::SupportsRenderTextureFormat(kFormatRGHalf) ? kFormatRGHalf : kFormatARGBHalf;
    Ref<RenderTexture> src = source;
    // The divider as a scene may give it, at least 1.
    const int32_t downsample = std::max(1, static_cast<int32_t>(velocityDownsample));
    FrameTemporaries temporaries;
    RenderTexture* velBuffer =
        temporaries.Get(divRoundUp(src->get_width(), downsample), divRoundUp(src->get_height(), downsample), 0, format);
    Ref<RenderTexture> vel = velBuffer;
    // NaN takes the lower bound.
    maxVelocity = maxVelocity >= 2.0f ? static_cast<float>(maxVelocity) : 2.0f;
    // True when the DX11 filter is selected but its material is missing. The frame then takes the
    // plain Reconstruction path, including its radius limit and its final pass 4.
    const bool fallbackFromDX11 =
        filterType == MotionBlurFilter::ReconstructionDX11 && !Present(dx11MotionBlurMaterial);
    // The limit is stored in the field itself: a setting of 25 becomes 10 here and stays 10 after
    // switching to another filter. CameraMotion, LocalBlur and a working DX11 filter keep larger
    // values.
    if (filterType == MotionBlurFilter::Reconstruction || filterType == MotionBlurFilter::ReconstructionDisc ||
        fallbackFromDX11)
        maxVelocity = std::min(static_cast<float>(maxVelocity), static_cast<float>(MAX_RADIUS));
    const int32_t tile = MotionBlurTileSize(maxVelocity);
    const int32_t tileWidth = divRoundUp(vel->get_width(), tile);
    const int32_t tileHeight = divRoundUp(vel->get_height(), tile);
    // The radius given to the shaders is the whole-number ratio of buffer to tile grid, which can
    // be below the requested tile. A width of 1000 with tile 7 gives 143 tiles, and 1000 / 143 is
    // 6.
    const float v = static_cast<float>(vel->get_width() / tileWidth);
    RenderTexture* tileMax = temporaries.Get(tileWidth, tileHeight, 0, format);
    RenderTexture* neighbourMax = temporaries.Get(tileWidth, tileHeight, 0, format);
    vel->set_filterMode(0);
    Ref<RenderTexture>(tileMax)->set_filterMode(0);
    Ref<RenderTexture>(neighbourMax)->set_filterMode(0);
    if (Present(noiseTexture))
        noiseTexture->set_filterMode(0);
    src->set_wrapMode(1);
    vel->set_wrapMode(1);
    Ref<RenderTexture>(neighbourMax)->set_wrapMode(1);
    Ref<RenderTexture>(tileMax)->set_wrapMode(1);

    CalculateViewProjection();
    const bool active = get_gameObject()->get_activeInHierarchy();
    // On the first active frame the previous matrix is made equal to the current one before the
    // upload, so the combined matrix below is the identity up to rounding and no motion appears.
    if (active && !wasActive)
        Remember();
    wasActive = active;

    Ref<Camera> camera = GetComponent<Camera>();
    const Matrix4x4 invViewProj = Matrix4x4::Inverse(currentViewProjMat);
    Ref<Material> mat = motionBlurMaterial;
    mat->SetMatrix(IdsCameraMotionBlur().invViewProj, invViewProj);
    mat->SetMatrix(IdsCameraMotionBlur().prevViewProj, prevViewProjMat);
    // Reading from the right, this takes a point from the current clip space back to the world and
    // then into the previous clip space. The shader can thus find a pixel's old place with one
    // matrix.
    mat->SetMatrix(IdsCameraMotionBlur().toPrevViewProjCombined, Matrix4x4::op_Multiply(prevViewProjMat, invViewProj));
    mat->SetFloat(IdsCameraMotionBlur().maxVelocity, v);
    mat->SetFloat(IdsCameraMotionBlur().maxRadiusOrKInPaper, v);
    mat->SetFloat(IdsCameraMotionBlur().minVelocity, minVelocity);
    mat->SetFloat(IdsCameraMotionBlur().velocityScale, velocityScale);
    mat->SetFloat(IdsCameraMotionBlur().jitter, jitter);
    mat->SetTexture(IdsCameraMotionBlur().noiseTex, noiseTexture);
    mat->SetTexture(IdsCameraMotionBlur().velTex, velBuffer);
    mat->SetTexture(IdsCameraMotionBlur().neighbourMaxTex, neighbourMax);
    mat->SetTexture(IdsCameraMotionBlur().tileTexDebug, tileMax);

    // Preview fakes a previous camera by inserting a shift of about a third of previewScale
    // between the current view and projection, so the blur can be judged with the camera at rest.
    // The matrices uploaded above are replaced.
    if (preview) {
        Matrix4x4 offset = Matrix4x4::get_identity();
        const Vector3 scale = previewScale;
        offset.SetTRS(scale * 0.3333f, Quaternion::get_identity(), Vector3{1.0f, 1.0f, 1.0f});
        prevViewProjMat = Matrix4x4::op_Multiply(
            Matrix4x4::op_Multiply(GL::GetGPUProjectionMatrix(camera->get_projectionMatrix(), true), offset),
            camera->get_worldToCameraMatrix());
        mat->SetMatrix(IdsCameraMotionBlur().prevViewProj, prevViewProjMat);
        mat->SetMatrix(IdsCameraMotionBlur().toPrevViewProjCombined,
                       Matrix4x4::op_Multiply(prevViewProjMat, invViewProj));
    }

    if (filterType == MotionBlurFilter::CameraMotion) {
        Vector4 blurVector{0.0f, 0.0f, 0.0f, 0.0f};
        Ref<Transform> transform = get_transform();
        const float w = static_cast<float>(src->get_width());
        const float fov = camera->get_fieldOfView();
        const Vector3 up = transform->get_up();
        const Vector3 forward = transform->get_forward();
        const Vector3 right = transform->get_right();
        // 1 when the camera is level and 0 when it looks straight up or down. It splits the same
        // turn between y and z below.
        const float lookUpDown = Vector3::Dot(up, Vector3{0.0f, 1.0f, 0.0f});
        const Vector3 distance = Vector3(prevFramePos) - transform->get_position();
        const float distMag = Vector3(distance).get_magnitude();
        // The turn as a share of the field of view, scaled to three quarters of the width. With 3
        // degrees, a field of view of 60 and width 1920 it is 0.05 * 1440 = 72; a level camera
        // with rotationScale 1 puts all 72 into y.
        const float turn = Vector3::Angle(forward, prevFrameForward) / fov * (w * 0.75f);
        blurVector.x = rotationScale * (Vector3::Angle(up, prevFrameUp) / fov * (w * 0.75f));
        blurVector.y = (lookUpDown * rotationScale) * turn;
        blurVector.z = ((1.0f - lookUpDown) * rotationScale) * turn;
        // The distance points from the present position back to the remembered one, so moving
        // forward gives a negative w. Movement adds to the x and y set by rotation, while w comes
        // from movement alone. The default movementScale of 0 skips the block.
        if (distMag > Mathf::Epsilon && movementScale > Mathf::Epsilon) {
            blurVector.w = movementScale * Vector3::Dot(forward, distance) * (w * 0.5f);
            blurVector.x += movementScale * Vector3::Dot(up, distance) * (w * 0.5f);
            blurVector.y += movementScale * Vector3::Dot(right, distance) * (w * 0.5f);
        }
        // Replaces the measured vector entirely: a previewScale of (1, 1, 1) at a field of view of
        // 60 gives (30, 30, 0, 30).
        if (preview) {
            const Vector3 scale = previewScale;
            blurVector = Vector4{scale.y, scale.x, 0.0f, scale.z} * (0.5f * fov);
        }
        mat->SetColor(IdsCameraMotionBlur().blurDirectionPacked, AsColor(blurVector));
    } else {
        // Pass 0 fills the velocity buffer from the matrices set above. The excluded layers are
        // drawn afterwards, over its result; in the other order this blit would cover them.
        Graphics::Blit(source, velBuffer, mat, 0);
        Camera* cam = excludeLayers != 0 ? GetTmpCam() : nullptr;
        if (Present(cam) && excludeLayers != 0 && Present(replacementClear) && replacementClear->get_isSupported()) {
            Ref<Camera> clearing = cam;
            clearing->set_targetTexture(velBuffer);
            clearing->set_cullingMask(excludeLayers);
            clearing->RenderWithShader(replacementClear, String::New(""));
        }
    }

    // The history advances at most once per frame number, and only after the blur vector and
    // matrices have been taken from it. In preview it is left alone, so the faked matrix is not
    // replaced here.
    if (!preview && Time::get_frameCount() != prevFrameCount) {
        prevFrameCount = Time::get_frameCount();
        Remember();
    }
    src->set_filterMode(1);

    if (showVelocity) {
        mat->SetFloat(IdsCameraMotionBlur().displayVelocityScale, showVelocityScale);
        Graphics::Blit(velBuffer, destination, mat, 1);
    } else if (filterType == MotionBlurFilter::ReconstructionDX11 && !fallbackFromDX11) {
        // This material needs no matrices, because the velocity buffer was already filled through
        // the other one. The three blits depend on each other: tile maxima, neighbour maxima, then
        // the final image.
        Ref<Material> dx11 = dx11MotionBlurMaterial;
        dx11->SetFloat(IdsCameraMotionBlur().minVelocity, minVelocity);
        dx11->SetFloat(IdsCameraMotionBlur().velocityScale, velocityScale);
        dx11->SetFloat(IdsCameraMotionBlur().jitter, jitter);
        dx11->SetTexture(IdsCameraMotionBlur().noiseTex, noiseTexture);
        dx11->SetTexture(IdsCameraMotionBlur().velTex, velBuffer);
        dx11->SetTexture(IdsCameraMotionBlur().neighbourMaxTex, neighbourMax);
        dx11->SetFloat(IdsCameraMotionBlur().softZDistance, std::max(0.00025f, static_cast<float>(softZDistance)));
        dx11->SetFloat(IdsCameraMotionBlur().maxRadiusOrKInPaper, v);
        Graphics::Blit(velBuffer, tileMax, dx11, 0);
        Graphics::Blit(tileMax, neighbourMax, dx11, 1);
        Graphics::Blit(source, destination, dx11, 2);
    } else if (filterType == MotionBlurFilter::Reconstruction || fallbackFromDX11 ||
               filterType == MotionBlurFilter::ReconstructionDisc) {
        // The floor keeps the distance above zero: a setting of 0 becomes 0.00025, while the
        // default 0.005 passes unchanged.
        mat->SetFloat(IdsCameraMotionBlur().softZDistance, std::max(0.00025f, static_cast<float>(softZDistance)));
        Graphics::Blit(velBuffer, tileMax, mat, 2);
        Graphics::Blit(tileMax, neighbourMax, mat, 3);
        Graphics::Blit(source, destination, mat, filterType == MotionBlurFilter::ReconstructionDisc ? 7 : 4);
    } else if (filterType == MotionBlurFilter::CameraMotion) {
        Graphics::Blit(source, destination, mat, 6);
    } else {
        // Reached by LocalBlur, and by a stored filter value outside the enumeration.
        Graphics::Blit(source, destination, mat, 5);
    }
    // Released only here, since the final blits may still read the buffers through the material's
    // textures.
    temporaries.Release(velBuffer);
    temporaries.Release(tileMax);
    temporaries.Release(neighbourMax);
}

TRANSIL_DEFINE_CLASS(CameraMotionBlur, "CameraFx", "CameraMotionBlur", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    // The methods use GetComponent<Camera>() without testing the result and rely on this
    // requirement.
    b.Attribute<RequireComponent>(Camera::StaticClass());
    b.Attribute<AddComponentMenu>("Image Effects/Camera/Camera Motion Blur");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(CalculateViewProjection);
    // The Slot methods are registered as virtuals under the names without the suffix, which is how
    // they stand in for the base class's entries.
    TRANSIL_METHOD_AS(StartSlot, "Start").Virtual();
    TRANSIL_METHOD_AS(OnEnableSlot, "OnEnable").Virtual();
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnRenderImage);
    TRANSIL_METHOD(Remember);
    TRANSIL_METHOD(GetTmpCam);
    TRANSIL_METHOD(StartFrame);
    TRANSIL_METHOD(divRoundUp);
}

}  // namespace CameraFx

// The names and numbers repeat the enumeration in the header and must change together with it.
TRANSIL_DEFINE_ENUM(CameraFx::MotionBlurFilter, "CameraFx", "MotionBlurFilter", "Packages")
{
    b.Value("CameraMotion", 0);
    b.Value("LocalBlur", 1);
    b.Value("Reconstruction", 2);
    b.Value("ReconstructionDX11", 3);
    b.Value("ReconstructionDisc", 4);
}
