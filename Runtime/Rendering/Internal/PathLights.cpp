/*
 * Draws the lights of a deferred or pre-pass camera one at a time into a light target, as volumes
 * or screen rectangles tested against the camera's depth and stencil. RenderPathLights walks the
 * culled lights. For each it has the shadow map bound, publishes the light's shader values, may
 * mark the volume in the stencil, then draws one or two passes. The stage carries what the lights
 * share: light buffer, receiver bounds and the shadow maps still to be released.
 * GatherPathShadowReceivers has to fill the receiver fields first, because the shadow maps are
 * requested with them.
 */
#include "Runtime/Rendering/Internal/PathLights.h"

#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/DeferredLightingHooks.h"
#include "Runtime/Rendering/DrawUtil.h"
#include "Runtime/Rendering/LightmapSettingsHooks.h"
#include "Runtime/Rendering/Internal/DeferredPathSteps.h"
#include "Runtime/Rendering/PrePassRenderLoop.h"
#include "Runtime/Renderers/ActiveLights.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Renderers/ObjectLights.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ShaderState.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <cmath>
#include <string>

namespace {

constexpr int kMeshClassID = 43;
constexpr int kLightTypeSpotValue = 0;
constexpr int kLightTypeDirectionalValue = 1;
constexpr int kLightTypePointValue = 2;
// White is the empty value of the low-range buffer, while the HDR buffer empties to black.
// ApplyLightPass picks the material's pass by the same hdr flag, so clear and pass have to change
// together.
const float kPathLightClearWhite[4] = {1, 1, 1, 1};

// Holds instance IDs rather than pointers, so a mesh that has gone away resolves to null and is
// looked up by name again.
LightVolumeMeshes s_LightVolumes;
// The meshes are looked up again in each run of the engine.
void ResetLightVolumesHook(void*) { ResetLightVolumeMeshes(); }
const bool s_LightVolumesHookRegistered =
    RegisterInitCleanupHook(nullptr, ResetLightVolumesHook, ResetLightVolumesHook, 0);

struct PathLightPropertyIDs {
    FastPropertyName lightPos, lightDir, lightColor, lightTexture0, lightBuffer, lightAsQuad, shadowMapTexture,
        stencilNonBackground, lightTextureB0;
    bool ready = false;
};
PathLightPropertyIDs s_PathLightIDs;

void InternPathLightIDs()
{
    // The names are interned once and the flag makes repeated calls cheap. Whatever uses these IDs
    // must have come through here first.
    if (s_PathLightIDs.ready)
        return;
    s_PathLightIDs.lightPos = FastPropertyName::FromString("_LightPos");
    s_PathLightIDs.lightDir = FastPropertyName::FromString("_LightDir");
    s_PathLightIDs.lightColor = FastPropertyName::FromString("_LightColor");
    s_PathLightIDs.lightTexture0 = FastPropertyName::FromString("_LightTexture0");
    s_PathLightIDs.lightBuffer = FastPropertyName::FromString("_LightBuffer");
    s_PathLightIDs.lightAsQuad = FastPropertyName::FromString("_LightAsQuad");
    s_PathLightIDs.shadowMapTexture = FastPropertyName::FromString("_ShadowMapTexture");
    s_PathLightIDs.stencilNonBackground = FastPropertyName::FromString("_StencilNonBackground");
    s_PathLightIDs.lightTextureB0 = FastPropertyName::FromString("_LightTextureB0");
    s_PathLightIDs.ready = true;
}

// The right factor applies first to a column vector, so in the chains below the last matrix named
// is the first to act on a point.
Matrix4x4f PathLightProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out = a;
    out *= b;
    return out;
}

Mesh* ResolveLightVolume(SInt32& id, const char* name)
{
    // The cached ID is tried first. On a miss it is overwritten with the registry's answer, or 0
    // without a registry, so a failed lookup is tried again at the next call.
    if (Mesh* mesh = PPtr<Mesh>::FromInstanceID(id))
        return mesh;
    DefaultResourceRegistry* registry = DefaultResourceRegistry::InstanceIfCreated();
    id = registry != nullptr ? registry->GetInstanceID(kMeshClassID, name) : 0;
    return PPtr<Mesh>::FromInstanceID(id);
}

Mesh* LightVolumeMesh(LightGeometry geometry)
{
    switch (geometry) {
    case kLightGeometryIcosahedron:
        return ResolveLightVolume(s_LightVolumes.icosahedron, "icosahedron.fbx");
    case kLightGeometryIcosphere:
        return ResolveLightVolume(s_LightVolumes.icosphere, "icosphere.fbx");
    case kLightGeometryPyramid:
        return ResolveLightVolume(s_LightVolumes.pyramid, "pyramid.fbx");
    default:
        return nullptr;
    }
}

Vector3f LightPosition(const ActiveLight& light)
{
    // The translation sits in column 3 of the light's matrix.
    return Vector3f(light.lightToWorld.Get(0, 3), light.lightToWorld.Get(1, 3), light.lightToWorld.Get(2, 3));
}

bool IsLocalLight(const ActiveLight& light)
{
    return light.type == kLightTypeSpotValue || light.type == kLightTypePointValue;
}

// The screen rectangle at the near plane: corners in viewport space as vertices under a unit orthographic
// projection, their camera-space points (z forward) as normals.
void DrawLightQuad(Camera& camera, const ActiveLight& light, const ShaderChannelAssignment& pass)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    Matrix4x4f ortho;
    ortho.SetOrtho(0, 1, 0, 1, 0, camera.GetFar());
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
    // The corners go around the rectangle: x 0.25, y 0.5, width 0.5 and height 0.25 give (0.25,
    // 0.5), (0.25, 0.75), (0.75, 0.75) and (0.75, 0.5). The depth z, slightly past the near plane,
    // goes only into the normals; the vertices themselves lie at 0.
    const Rectf& r = light.screenRect;
    const float z = 1.001f * camera.GetNear();
    const float xs[4] = {r.x, r.x, r.x + r.width, r.x + r.width};
    const float ys[4] = {r.y, r.y + r.height, r.y + r.height, r.y};
    device.ImmediateBegin(kPrimitiveQuads, &pass);
    for (int i = 0; i < 4; ++i) {
        float cx, cy;
        camera.ViewportToCameraPoint(xs[i], ys[i], z, cx, cy);
        device.ImmediateNormal(cx, cy, z);
        device.ImmediateVertex(xs[i], ys[i], 0.0f);
    }
    device.ImmediateEnd();
    // All three matrices were replaced for the rectangle, and later volumes and lights draw with
    // the camera's own.
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

// The pre-pass's light buffer, made with the first light: the camera target's size and depth, cleared to no light.
RenderTexture* MakeLightBuffer(const PathLightsStage& stage)
{
    const RenderTextureFormat format = stage.hdr ? GetGfxDevice().GetDefaultHDRRTFormat() : kRTFormatARGB32;
    RenderTexture* buffer =
        GetPathTemporary("Light Buffer", *stage.cameraTarget, 0, format, RenderTexture::kReadWriteLinear);
    if (buffer == nullptr)
        return nullptr;
    RenderSurfaceBase* color = buffer->GetColorSurface();
    // The buffer is paired with the camera target's depth surface, since the light passes test the
    // scene's depth and stencil. Its old colour need not be loaded because the clear follows, and
    // that clear touches colour alone so the scene's depth and stencil stay.
    RenderTexture::SetRenderTargets(1, &color, stage.cameraTarget->GetDepthSurface(), buffer, 0, -1,
                                    RenderTexture::kDontCareColorLoad);
    GetGfxDevice().Clear(kClearColorMask, stage.hdr ? kClearBlack : kPathLightClearWhite, 1.0f, 0);
    return buffer;
}

const ShaderChannelAssignment* ApplyLightPass(PathLightsStage& stage)
{
    // On the deferred path the pass comes from the deferred step; otherwise the material's pass 0
    // serves the low-range buffer and pass 1 the HDR one. Null means there is nothing to draw
    // with.
    if (stage.deferred != nullptr)
        return BeginDeferredLightPass(*stage.deferred);
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (globals == nullptr)
        return nullptr;
    return stage.material->SetPass(stage.hdr ? 1 : 0, *globals);
}

// Marks the pixels inside the light's volume in stencil bit 4 (each face crossed in front of the scene inverts
// it), on the objects the light reaches.
// False when nothing could mark it (the light passes then test no volume bit).
bool MarkLightVolume(Camera& camera, const ActiveLight& light, uint32_t exclusionBits)
{
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    Vexil::Material* marker = GetDefaultMaterial();
    if (globals == nullptr || marker == nullptr)
        return false;
    const ShaderChannelAssignment* pass = marker->SetPass(0, *globals);
    if (pass == nullptr)
        return false;
    // The states are set after SetPass so that they stand over those of the marker's pass. Colour
    // and depth writes are off and both faces are drawn, which leaves the stencil as the only
    // thing changed.
    GfxDevice& device = GetGfxDevice();
    GfxBlendStateDesc blend;
    blend.renderTargetWriteMask = 0;
    device.SetBlendState(device.CreateBlendState(blend), 0.0f);
    GfxRasterStateDesc raster;
    raster.cullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(raster));
    GfxDepthStateDesc depth;
    depth.depthWrite = 0;
    depth.depthFunc = kGfxCompareLessEqual;
    device.SetDepthState(device.CreateDepthState(depth));
    GfxStencilStateDesc stencil;
    stencil.stencilEnable = 1;
    stencil.readMask = 255;
    stencil.writeMask = 16;
    // Without exclusion bits every pixel passes. With bits 8 the reference is 192 + 8 = 200, and a
    // pixel holding exactly 200 is left unmarked. The light pass tests the exclusion bits again by
    // itself.
    stencil.stencilFuncFront = stencil.stencilFuncBack = exclusionBits != 0 ? kGfxCompareNotEqual : kGfxCompareAlways;
    // A face inverts bit 4 where it fails the depth test, that is, where it lies behind the scene.
    // A surface inside the volume has only the back face behind it and ends at 1. One in front of
    // the volume has both faces behind it and is inverted back to 0, and one beyond the volume has
    // none. The write mask of 16 protects the other bits.
    stencil.stencilZFailOpFront = stencil.stencilZFailOpBack = kStencilOpInvert;
    device.SetStencilState(device.CreateStencilState(stencil), SInt32(192u | exclusionBits));
    DrawLightGeometry(camera, light, false, *pass);
    // RenderPathLight sets its own stencil, raster and depth states before drawing but no blend
    // state, so the one without colour writes is replaced here.
    GfxBlendStateDesc restored;
    device.SetBlendState(device.CreateBlendState(restored), 0.0f);
    return true;
}

void RenderPathLight(CameraRenderLoop& loop, PathLightsStage& stage, const ActiveLight& light,
                     const LightLayerStencilMap& layers)
{
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (globals == nullptr)
        return;
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    const int mixClass = light.lightMixClass;
    // The buffer is made by the first light that gets this far, so a camera without drawn lights
    // never allocates one. If it cannot be made, the light is skipped and the next one tries
    // again.
    if (stage.deferred == nullptr && stage.lightBuffer == nullptr) {
        stage.lightBuffer = MakeLightBuffer(stage);
        if (stage.lightBuffer == nullptr)
            return;
    }
    const DeferredLightingHooks& hooks = GetDeferredLightingHooks();
    hooks.prepareLightPass(light);
    // The light's shadow map (rendered into a target of its own, so the light's target is bound again). A new
    // directional map is kept for the leftovers only where the device collects it in screen space.
    bool releaseShadowMap = false;
    const bool cacheShadowMap = stage.leftoversReceive &&
                                (light.type != kLightTypeDirectionalValue || GetGraphicsCaps().hasShadowCollectorPass);
    RenderTexture* shadowMap = hooks.bindLightShadowMap(camera, *loop.GetCullResults(), light, stage.receivers,
                                                        cacheShadowMap, releaseShadowMap);
    if (shadowMap != nullptr) {
        // Before the volume is marked in the camera target's stencil.
        stage.material->SetTexture(s_PathLightIDs.shadowMapTexture, shadowMap);
        // Colour is loaded this time, without the don't-care flag, because the target already
        // holds the light of those drawn before.
        RenderTexture* target = stage.deferred != nullptr ? stage.deferred->lightTarget : stage.lightBuffer;
        if (target != nullptr) {
            RenderSurfaceBase* color = target->GetColorSurface();
            RenderTexture::SetRenderTargets(1, &color, stage.cameraTarget->GetDepthSurface(), target, 0, -1, 0);
        }
    }
    device.GetBuiltinParamValues().SetMatrixParam(kShaderMatLightMatrix0, GetPathLightMatrix(light));
    SetLightCookieTexture(*stage.material, light);

    // A volume cut by both the near and the far plane has neither its front nor its back faces
    // whole, so it is drawn as a rectangle. So is every light that is neither spot nor point.
    const bool asQuad = (light.intersectsNear && light.intersectsFar) || !IsLocalLight(light);
    const Vector3f position = LightPosition(light);
    // A range of 10 gives 0.01; a range of 0 gives 0 instead of a division by zero.
    const float inverseRangeSquared = light.range > 0.0f ? 1.0f / (light.range * light.range) : 0.0f;
    // These values go into the global sheet before ApplyLightPass, which hands the globals to
    // SetPass; set later, they would miss this light's draw.
    globals->sheet.SetFloat(s_PathLightIDs.lightAsQuad, asQuad ? 1.0f : 0.0f);
    globals->sheet.SetVector(s_PathLightIDs.lightPos,
                             Vector4f(position.x, position.y, position.z, inverseRangeSquared));
    globals->sheet.SetVector(
        s_PathLightIDs.lightDir,
        Vector4f(light.lightToWorld.Get(0, 2), light.lightToWorld.Get(1, 2), light.lightToWorld.Get(2, 2), 0.0f));
    globals->sheet.SetVector(s_PathLightIDs.lightColor,
                             Vector4f(light.color.r, light.color.g, light.color.b, light.color.a));
    stage.material->SetTexture(s_PathLightIDs.lightTextureB0, GetAttenuationTexture());

    // The stencil reference of each pass: a light also baked into lightmaps lights only the unlightmapped objects
    // (bit 6), and with dual lightmaps in a second pass the lightmapped ones within the shadow distance (bits 6
    // and 5 clear); a baked-only light draws both of its passes over every object.
    const bool dualLightmaps = GetLightmapSettingsHooks().lightmapsMode() == 1;
    // With no exclusion bits, class 0 compares 128 under mask 128. Class 1 compares 192 under mask
    // 192 in its first pass, needing bit 6 set, and 128 under mask 224 in its second, needing bits
    // 6 and 5 clear. Class 2 has references 192 and 128, but its mask of 128 reduces both to the
    // same test.
    const int offsets[2] = {mixClass == 0 ? 0 : 64, 0};
    const int passCount = mixClass == 2 || (mixClass == 1 && dualLightmaps) ? 2 : 1;
    const uint32_t exclusion = GetLightStencilExclusionBits(light, layers);
    // MarkLightVolume comes last in the chain so that it draws only when the other conditions
    // hold. The light pass wipes the mark as it draws, so a mark serves a single pass; only class
    // 0, which has one, asks for it.
    const bool marked = !light.intersectsNear && !light.intersectsFar && mixClass == 0 && IsLocalLight(light) &&
                        !asQuad && MarkLightVolume(camera, light, exclusion);
    // With the near plane inside the volume the front faces are clipped away. The back faces are
    // drawn instead, with the depth test turned to "greater", which lights the surfaces in front
    // of them.
    const bool nearOnly = light.intersectsNear && !light.intersectsFar && IsLocalLight(light);
    const Vector4f fade = hooks.lightmapFade(camera);
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < passCount; ++i) {
        // The first pass of a light baked in too, and every pass of a realtime one, fades its shadows; a later
        // pass over the lightmapped objects fades their lightmaps instead.
        const bool fadesShadows = mixClass == 0 || i == 0;
        values.SetVectorParam(kShaderVecLightmapFade,
                              Vector4f(fade.x, fade.y, fadesShadows ? 0.0f : fade.z, fadesShadows ? 0.0f : fade.w));
        // The first component is the light left in full shadow: a strength of 0.75 gives 0.25.
        values.SetVectorParam(
            kShaderVecLightShadowData,
            Vector4f(1.0f - light.shadowStrength, fade.y, fadesShadows ? fade.z : 0.0f, fadesShadows ? fade.w : 0.0f));
        // The cookie sharp at every distance: its mipmaps would blur the cone's rim.
        if (const Tessary::PropertySheet* sheet = stage.material->GetPropertySheet()) {
            const auto cookie = sheet->GetTexEnvsMap().find(s_PathLightIDs.lightTexture0.index);
            if (cookie != sheet->GetTexEnvsMap().end() && cookie->second.texEnv != nullptr)
                cookie->second.texEnv->SetTextureFloat(-8.0f);
        }
        const ShaderChannelAssignment* pass = ApplyLightPass(stage);
        if (pass == nullptr)
            continue;
        GfxStencilStateDesc stencil;
        stencil.stencilEnable = 1;
        // Exclusion bits are in the mask but not in the reference, so they must be clear in the
        // pixel: bit 8 gives mask 136 against reference 128, and an object of that layer stays
        // unlit.
        uint32_t readMask = 128u | exclusion;
        if (mixClass == 1)
            readMask |= 64u | (i != 0 ? 32u : 0u);
        SInt32 reference = 128 + offsets[i];
        stencil.writeMask = 255;
        stencil.stencilFuncFront = stencil.stencilFuncBack = kGfxCompareEqual;
        // The test becomes 144 under a mask with bit 4 added, so only marked pixels are lit. Pass,
        // stencil fail and depth fail all write zero through mask 16, which removes the mark under
        // the volume before the next light makes its own.
        if (marked) {
            stencil.writeMask = 16;
            readMask |= 16u;
            stencil.stencilPassOpFront = stencil.stencilFailOpFront = stencil.stencilZFailOpFront = kStencilOpZero;
            stencil.stencilPassOpBack = stencil.stencilFailOpBack = stencil.stencilZFailOpBack = kStencilOpZero;
            reference += 16;
        }
        stencil.readMask = UInt8(readMask);
        device.SetStencilState(device.CreateStencilState(stencil), reference);
        GfxRasterStateDesc raster;
        raster.cullMode = nearOnly ? kCullFront : kCullBack;
        device.SetRasterState(device.CreateRasterState(raster));
        GfxDepthStateDesc depth;
        depth.depthWrite = 0;
        depth.depthFunc = nearOnly ? kGfxCompareGreater : kGfxCompareLessEqual;
        device.SetDepthState(device.CreateDepthState(depth));
        DrawLightGeometry(camera, light, asQuad, *pass);
    }
    // A map left out of the cache goes back to the pool once every light is drawn: handed to the next light's map
    // at once, the texture a light's passes read was drawn over before they showed (seen on the deferred path).
    if (shadowMap != nullptr && releaseShadowMap)
        stage.uncachedShadowMaps.push_back(shadowMap);
    // Called for every light that reaches this point, with or without a shadow map. The null map
    // and false flag differ from the release in RenderPathLights, which passes the map and true.
    hooks.finishLightShadowMap(nullptr, false);
    ++stage.lightsDrawn;
}

}  // namespace

uint32_t CollectExcludedLightLayers() { return GetDeferredLightingHooks().excludedLightLayers(); }

LightLayerStencilMap BuildLightLayerStencilMap(uint32_t excludedLayers)
{
    LightLayerStencilMap map;
    map.layerMask = excludedLayers;
    // Bits are dealt from 3 down to 0 to the lowest excluded layers. Layers 5 and 9 get bits 3 and
    // 2. A fifth excluded layer is still counted in layerCount but keeps index -1.
    int nextBit = 3;
    for (int layer = 0; layer < 32; ++layer) {
        map.bitIndex[layer] = -1;
        if ((excludedLayers & (1u << layer)) == 0)
            continue;
        ++map.layerCount;
        if (nextBit >= 0)
            map.bitIndex[layer] = nextBit--;
    }
    return map;
}

uint32_t GetLightLayerStencilBit(const LightLayerStencilMap& map, int layer)
{
    // Zero stands for no bit: a layer out of range, one not excluded, or one that came after the
    // four bits were dealt.
    if (layer < 0 || layer >= 32 || map.bitIndex[layer] < 0)
        return 0;
    return 1u << map.bitIndex[layer];
}

uint32_t GetLightStencilExclusionBits(const ActiveLight& light, const LightLayerStencilMap& map)
{
    // A light that reaches every layer excludes nothing. Otherwise each layer missing from its
    // mask adds its bit: with layer 5 on bit 3, a light that skips layer 5 gets 8. Layers without
    // a bit add nothing.
    if (light.cullingMask == ~0u)
        return 0;
    uint32_t bits = 0;
    for (int layer = 0; layer < 32; ++layer)
        if ((light.cullingMask & (1u << layer)) == 0 && map.bitIndex[layer] >= 0)
            bits |= 1u << map.bitIndex[layer];
    return bits;
}

LightVolumeMeshes& GetLightVolumeMeshes() { return s_LightVolumes; }

bool LoadLightVolumeMeshes()
{
    bool all = true;
    // The lookup stands left of the && so that every mesh is resolved even after one was missing.
    for (LightGeometry geometry : {kLightGeometryIcosahedron, kLightGeometryIcosphere, kLightGeometryPyramid})
        all = LightVolumeMesh(geometry) != nullptr && all;
    return all;
}

// Only the stored IDs are forgotten; the meshes themselves are not touched.
void ResetLightVolumeMeshes() { s_LightVolumes = LightVolumeMeshes(); }

LightGeometry ChooseLightGeometry(const ActiveLight& light, bool asQuad)
{
    // The choice follows the light's height on screen as a share of the viewport: 0.3 takes the
    // icosphere, while exactly 0.25 still takes the icosahedron.
    if (!asQuad && light.type == kLightTypePointValue)
        return light.screenRect.height > 0.25f ? kLightGeometryIcosphere : kLightGeometryIcosahedron;
    if (!asQuad && light.type == kLightTypeSpotValue)
        return kLightGeometryPyramid;
    return kLightGeometryQuad;
}

void DrawLightGeometry(Camera& camera, const ActiveLight& light, bool asQuad, const ShaderChannelAssignment& pass)
{
    const LightGeometry geometry = ChooseLightGeometry(light, asQuad);
    if (geometry == kLightGeometryQuad) {
        DrawLightQuad(camera, light, pass);
        return;
    }
    Mesh* mesh = LightVolumeMesh(geometry);
    if (mesh == nullptr) {
        // Indexed by the geometry value, so the names must keep the order of the enumerators, with
        // the quad already handled above.
        static const char* const kNames[] = {"icosahedron.fbx", "icosphere.fbx", "pyramid.fbx"};
        LogMessageOnce((std::string("The light volume mesh \"") + kNames[geometry] +
                        "\" is missing from the default resources; lights of its shape are not drawn")
                           .c_str(),
                       kLogModeError, 0);
        return;
    }
    Matrix4x4f matrix;
    if (geometry == kLightGeometryPyramid) {
        // The cone's half width at its far end is range / c: range 10 with cotangent 2 scales the
        // mesh by 5, 5 and 10 before the light's own rotation and position apply. A cotangent of 0
        // is taken as 1 to avoid the division.
        const float c = light.spotCotangent != 0.0f ? light.spotCotangent : 1.0f;
        Matrix4x4f scale;
        scale.SetScale(Vector3f(light.range / c, light.range / c, light.range));
        matrix = PathLightProduct(light.lightToWorld, scale);
    } else {
        // A sphere needs no rotation, so the range is written straight onto the diagonal of the
        // translation matrix.
        matrix.SetTranslate(LightPosition(light));
        matrix.Get(0, 0) = matrix.Get(1, 1) = matrix.Get(2, 2) = light.range;
    }
    DrawMeshWithMatrix(pass, *mesh, matrix, -1);
}

// Maps world positions to the coordinates in which the light's textures are read. Point lights,
// and types not handled here, use plain light space; directional and spot lights are shifted by
// 0.5 so that the axis falls on the texture's centre.
Matrix4x4f GetPathLightMatrix(const ActiveLight& light)
{
    if (light.type == kLightTypePointValue)
        return light.worldToLight;
    Matrix4x4f translate;
    translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
    if (light.type == kLightTypeDirectionalValue) {
        // A stored size of 0 is allowed; the floor keeps the matrix finite.
        const float inverseSize = 1.0f / std::fmax(light.cookieSize, 1e-4f);
        // With a cookie size of 10, a light-space x of -5 lands on 0 and 5 on 1. The zero in z
        // drops the depth along the light.
        Matrix4x4f scale;
        scale.SetScale(Vector3f(inverseSize, inverseSize, 0.0f));
        return PathLightProduct(PathLightProduct(translate, scale), light.worldToLight);
    }
    if (light.type == kLightTypeSpotValue) {
        // With n at 0 the depth terms reduce to -1 and 0, and w becomes -z. After the divide x is
        // 0.5 * c * x / z + 0.5: for c = 2, a point at x = 2, z = 4 lies on the cone's edge and
        // gives 1. The negative scale in flip cancels the sign of w.
        const float c = light.spotCotangent, n = 0.0f, f = light.range;
        Matrix4x4f projection;
        for (int i = 0; i < 16; ++i)
            projection[i] = 0.0f;
        projection.Get(0, 0) = projection.Get(1, 1) = c;
        projection.Get(2, 2) = (n + f) / (n - f);
        projection.Get(3, 2) = -1.0f;
        projection.Get(2, 3) = 2.0f * n * f / (n - f);
        Matrix4x4f flip;
        flip.SetScale(Vector3f(-0.5f, -0.5f, 1.0f));
        return PathLightProduct(PathLightProduct(PathLightProduct(translate, projection), flip), light.worldToLight);
    }
    return light.worldToLight;
}

void SetLightCookieTexture(Vexil::Material& material, const ActiveLight& light)
{
    // Interned here as well, since this function can be called from outside RenderPathLights.
    InternPathLightIDs();
    Texture* cookie = light.cookie;
    // Only a spot light falls back to a default cookie. When there is still none, the material
    // keeps whatever texture it had.
    if (cookie == nullptr && light.type == kLightTypeSpotValue)
        cookie = GetDeferredLightingHooks().defaultSpotCookie();
    if (cookie != nullptr)
        material.SetTexture(s_PathLightIDs.lightTexture0, cookie);
}

void PublishPathAmbient(bool linear)
{
    ColorRGBAf ambient = GetDeferredLightingHooks().ambientSkyColor();
    // Only the colour channels are converted; alpha passes through as it is.
    if (linear) {
        ambient.r = GammaToLinearSpace(ambient.r);
        ambient.g = GammaToLinearSpace(ambient.g);
        ambient.b = GammaToLinearSpace(ambient.b);
    }
    GetGfxDevice().GetBuiltinParamValues().SetVectorParam(kShaderVecAmbient,
                                                          Vector4f(ambient.r, ambient.g, ambient.b, ambient.a));
}

void PublishLightmapFade(const Camera& camera, bool whole)
{
    Vector4f fade = GetDeferredLightingHooks().lightmapFade(camera);
    // Unless the caller wants the whole fade or dual lightmaps are on (mode 1), the last two
    // components are replaced by 1 and only the first two come from the camera.
    if (!whole && GetLightmapSettingsHooks().lightmapsMode() != 1)
        fade.z = fade.w = 1.0f;
    GetGfxDevice().GetBuiltinParamValues().SetVectorParam(kShaderVecLightmapFade, fade);
}

// Both paths share one set of IDs, so either call readies it for both and the second does nothing.
void InitPrePassPropertyIDs() { InternPathLightIDs(); }
void InitDeferredPropertyIDs() { InternPathLightIDs(); }

void GatherPathShadowReceivers(const dynamic_array<RenderObjectRecord>& records,
                               const dynamic_array<RenderObjectRecord>& leftovers, const ShadowCullingData* cull,
                               PathLightsStage& stage)
{
    ForwardLightData within;
    // The far plane is moved by the shadow distance and objects rejected by it are left out of the
    // bounds. Without culling data, distance rules out no receiver.
    if (cull != nullptr)
        within.plane = {cull->farPlaneNormal, cull->farPlaneDistance + cull->shadowDistance};
    MinMaxAABB bounds;
    for (const dynamic_array<RenderObjectRecord>* list : {&records, &leftovers}) {
        for (const RenderObjectRecord& record : *list) {
            const AABB& box = record.visibleEntry->transformInfo.worldAABB;
            if (!record.visibleEntry->renderer->GetReceiveShadows() ||
                (cull != nullptr && !DoesLightAffectBounds(within, box)))
                continue;
            bounds.Encapsulate(box.GetMin());
            bounds.Encapsulate(box.GetMax());
            // The flag is only ever raised here, never lowered, and the list's address tells
            // leftovers from ordinary records.
            stage.leftoversReceive = stage.leftoversReceive || list == &leftovers;
        }
    }
    // The margin gives flat receivers some thickness: ground at y = 0 spans -0.01 to 0.01. With no
    // receivers the box stays empty and is not grown.
    const Vector3f grow(0.01f, 0.01f, 0.01f);
    stage.receivers = bounds.IsEmpty() ? MinMaxAABB() : MinMaxAABB(bounds.m_Min - grow, bounds.m_Max + grow);
}

void RenderPathLights(CameraRenderLoop& loop, PathLightsStage& stage)
{
    InternPathLightIDs();
    const CameraCullResults* results = loop.GetCullResults();
    if (results == nullptr || stage.material == nullptr || stage.cameraTarget == nullptr)
        return;
    const ActiveLights& active = results->scene.activeLights;
    if (active.lights.empty())
        return;
    LoadLightVolumeMeshes();
    const LightLayerStencilMap layers = BuildLightLayerStencilMap(CollectExcludedLightLayers());
    // When there is a main light it is entry 0. The loop skips it, and it is drawn after the
    // others without the on-screen test.
    const size_t first = active.hasMainLight ? 1 : 0;
    for (size_t i = first; i < active.lights.size(); ++i)
        if (active.lights[i].onScreen)
            RenderPathLight(loop, stage, active.lights[i], layers);
    if (active.hasMainLight)
        RenderPathLight(loop, stage, active.lights[0], layers);
    for (RenderTexture* map : stage.uncachedShadowMaps)
        GetDeferredLightingHooks().finishLightShadowMap(map, true);
    // Emptied after the release so that a later call with the same stage does not hand the maps
    // back twice.
    stage.uncachedShadowMaps.clear();
}
