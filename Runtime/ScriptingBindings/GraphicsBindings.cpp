// Graphics and GL: immediate geometry and meshes on the current graphics device, with the pass a material's
// SetPass recorded; the device's three matrix stacks; clears of the current target; and meshes handed to every
// camera for one frame.
#include "Runtime/ScriptingBindings/Internal/ImmediatePass.h"
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/MatrixStack.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Rendering/Blit.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/SkyboxHooks.h"
#include "Runtime/Rendering/DrawUtil.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/ScriptingAPI/ComputeBufferAPI.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/DisplayClasses.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingBindings/Internal/ValueConversions.h"
#include "Runtime/ShaderAssets/ComputeBuffer.h"
#include "Runtime/ShaderAssets/GraphicsHelper.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/TextureObjects/RenderTexture.h"

#include <cstring>

namespace VexilEngine::Bindings {

// Stops the build when either matrix type gains or loses bytes. Equal size says nothing about the
// order of the elements, so a new layout on one side has to be checked by hand against ToEngine
// and ToScript, which every matrix here passes through.
static_assert(sizeof(Matrix4x4) == sizeof(Matrix4x4f), "matrices cross as the engine's, column by column");

namespace {

// The channels of the pass Material.SetPass set up last, or null when none was or its shader is gone.
const ShaderChannelAssignment* GetImmediatePassChannels()
{
    const ImmediatePass& pass = CurrentImmediatePass();
    // Instance ID 0 means that no pass has been recorded. Any other ID is resolved again on every
    // call, because the recorded channels are a bare pointer: once the shader's ID no longer leads
    // to an object, the pointer is not handed out.
    if (pass.shaderInstanceID == 0 ||
        static_cast<::Shader*>(PPtr<::Shader>::FromInstanceID(pass.shaderInstanceID)) == nullptr)
        return nullptr;
    return pass.channels;
}

}  // namespace

// ---- GL ----

void GL_Begin(int32_t mode)
{
    // Has no value until a case sets it. The default branch raises instead of returning, so the
    // call after the switch is reached only with one of the four topologies assigned. A new mode
    // needs its own case here.
    GfxPrimitiveType topology;
    switch (mode) {
    case GL::kLines:
        topology = kPrimitiveLines;
        break;
    case GL::kTriangles:
        topology = kPrimitiveTriangles;
        break;
    case GL::kTriangleStrip:
        topology = kPrimitiveTriangleStrip;
        break;
    case GL::kQuads:
        topology = kPrimitiveQuads;
        break;
    default:
        RaiseVexilException("Invalid mode for GL.Begin");
    }
    // The channels may be null, and here they are passed on as they are.
    // Graphics_INTERNAL_CALL_Internal_DrawMeshNow2 differs: it refuses to draw without them
    // because it dereferences the pointer.
    GetGfxDevice().ImmediateBegin(topology, GetImmediatePassChannels());
}

void GL_End() { GetGfxDevice().ImmediateEnd(); }
void GL_Vertex3(float x, float y, float z) { GetGfxDevice().ImmediateVertex(x, y, z); }
// Goes to the device's call for all texture units, while GL_MultiTexCoord2 sets the one unit it is
// given. Both take two coordinates from the script and fill the third with 0.
void GL_TexCoord2(float x, float y) { GetGfxDevice().ImmediateTexCoordAll(x, y, 0.0f); }
void GL_MultiTexCoord2(int32_t unit, float x, float y) { GetGfxDevice().ImmediateTexCoord(unit, x, y, 0.0f); }
void GL_LoadOrtho() { LoadUnitOrthoProjection(0, GetGfxDevice(), -1.0f, 100.0f); }
void GL_INTERNAL_CALL_LoadProjectionMatrix(Matrix4x4* matrix) { GetGfxDevice().SetProjectionMatrix(ToEngine(*matrix)); }
void GL_LoadIdentity()
{
    // SetIdentity fills the local matrix and its result goes straight to the device. Only the view
    // matrix is replaced, so a projection loaded earlier by GL_LoadOrtho or
    // GL_INTERNAL_CALL_LoadProjectionMatrix stays in force.
    Matrix4x4f identity;
    GetGfxDevice().SetViewMatrix(identity.SetIdentity());
}
// Saves the device's matrix state through the helper whose counterpart GL_PopMatrix calls. Code
// that changes the projection or view for a few draws has to pair the two calls to get the earlier
// matrices back.
void GL_PushMatrix() { PushDeviceMatrixState(GetGfxDevice()); }
void GL_PopMatrix() { PopDeviceMatrixState(GetGfxDevice()); }

// The OpenGL ES device keeps render textures the screen's way up: nothing to flip for them.
Matrix4x4 GL_INTERNAL_CALL_GetGPUProjectionMatrix(Matrix4x4* projection, int32_t /*renderIntoTexture*/)
{
    // A local copy, because the device adapts the matrix in place. The script's own projection is
    // left as it was and the adapted one is returned by value.
    Matrix4x4f adapted = ToEngine(*projection);
    GetGfxDevice().CalculateDeviceProjectionMatrix(adapted, 0, false);
    return ToScript(adapted);
}

void GL_INTERNAL_CALL_Internal_Clear(int32_t clearDepth, int32_t clearColor, Color* color, float depth)
{
    // Any non-zero flag counts as true. The colour is read through its pointer even when
    // clearColor is 0, so the caller has to pass a valid one for a depth-only clear as well.
    GraphicsHelper::Clear(clearDepth != 0, clearColor != 0, ColorRGBAf(color->r, color->g, color->b, color->a), depth);
}

// The camera's projection and view, the depth cleared when asked, then the camera's sky (none without one).
void GL_ClearWithSkybox(int32_t clearDepth, Camera* camera)
{
    ::Camera* native = camera != nullptr ? &GetNative<::Camera>(camera) : nullptr;
    // The matrices go in before the sky is drawn, since the sky is seen through this camera. They
    // are not put back at the end: a caller that needs its earlier matrices has to save them
    // first. Without a camera the device keeps the matrices it has.
    if (native != nullptr) {
        GfxDevice& device = GetGfxDevice();
        device.SetProjectionMatrix(native->GetProjectionMatrix());
        device.SetViewMatrix(native->GetWorldToCameraMatrix());
    }
    // Independent of the camera, so a null camera with clearDepth set still clears the depth. The
    // colour argument is only a filler, because the colour flag is false.
    if (clearDepth != 0)
        GraphicsHelper::Clear(true, false, ColorRGBAf(0, 0, 0, 0), 1.0f);
    if (native == nullptr)
        return;
    // Both the choice of the material and the drawing go through hooks. A null material means that
    // there is no sky for this camera, and the call ends with the matrices set and the depth
    // cleared if that was asked.
    const SkyboxHooks& hooks = GetSkyboxHooks();
    if (Vexil::Material* material = hooks.skyboxMaterial(*native))
        hooks.drawSkyboxForCamera(*material, *native);
}

// ---- Graphics ----

void Graphics_INTERNAL_CALL_Internal_DrawMeshNow2(VexilEngine::Mesh* mesh, Matrix4x4* matrix, int32_t materialIndex)
{
    ::Mesh& native = GetNative<::Mesh>(mesh);
    // One null covers two cases: SetPass was not called, or the shader of the recorded pass is
    // gone. The check below leaves the function in both, which the dereference of the channels in
    // the draw call depends on.
    const ShaderChannelAssignment* channels = GetImmediatePassChannels();
    VEXIL_FAIL_IF(channels == nullptr, "DrawMesh requires material.SetPass before!");
    // In the view of the camera being rendered, when one is (an image effect's draw); -1 draws every sub-mesh.
    DrawMeshWithMatrix(*channels, native, ToEngine(*matrix), materialIndex);
}

// Does not draw at once and does not need a recorded pass, unlike
// Graphics_INTERNAL_CALL_Internal_DrawMeshNow2. It makes an intermediate renderer that carries the
// matrix, mesh, material, layer and sub-mesh, and the cameras draw that later in the frame.
void Graphics_INTERNAL_CALL_Internal_DrawMeshMatrix(VexilEngine::Mesh* mesh, Matrix4x4* matrix,
                                                    VexilEngine::Material* material, int32_t layer,
                                                    int32_t submeshIndex)
{
    ::Mesh& native = GetNative<::Mesh>(mesh);
    // A null or destroyed material draws nothing.
    ::Object* materialObject = GetNativeOrNull(material);
    // The renderer refers to its material by instance ID and not by pointer. ID 0 stands for no
    // material, so a null wrapper and a destroyed material end up the same way.
    const SInt32 materialID = materialObject != nullptr ? materialObject->GetInstanceID() : 0;
    // Shadow casting is fixed to on for every mesh sent through here. No argument of this binding
    // changes it.
    CreateMeshIntermediateRenderer(ToEngine(*matrix), &native, PPtr<::Material>::FromInstanceID(materialID), layer,
                                   kShadowCastingOn, true, submeshIndex, nullptr);
}

// The topology number is cast directly, so scripts have to pass the values of GfxPrimitiveType
// itself. GL_Begin is different: it translates the GL constants case by case. A null buffer
// wrapper is passed on as a null record.
void Graphics_DrawProceduralIndirect(int32_t topology, VexilEngine::ComputeBuffer* bufferWithArgs, int32_t argsOffset)
{
    ::DrawProceduralIndirect(GfxPrimitiveType(topology),
                             bufferWithArgs != nullptr ? static_cast<::ComputeBuffer*>(bufferWithArgs->m_Ptr) : nullptr,
                             UInt32(argsOffset));
}

void Graphics_Internal_SetNullRT() { ::RenderTexture::SetActive(nullptr, 0, -1, 0); }

// Colour and depth both from render textures, or both from the screen.
void Graphics_Internal_SetRTSimple(RenderBuffer* color, RenderBuffer* depth, int32_t mipLevel, int32_t face)
{
    // Whether a half comes from a texture is decided by looking its instance ID up, not by its
    // buffer pointer. An ID that leads to no render texture counts as the screen, so a destroyed
    // texture is judged like the screen too.
    const bool colorFromTexture =
        static_cast<::RenderTexture*>(PPtr<::RenderTexture>::FromInstanceID(color->m_RenderTextureInstanceID)) !=
        nullptr;
    const bool depthFromTexture =
        static_cast<::RenderTexture*>(PPtr<::RenderTexture>::FromInstanceID(depth->m_RenderTextureInstanceID)) !=
        nullptr;
    // For example, a colour buffer whose ID finds a texture paired with a depth buffer of ID 0
    // stops here, before the device's targets are touched. The mirrored check below names the
    // colour buffer instead, so the message tells the script which half to change.
    VEXIL_FAIL_IF(colorFromTexture && !depthFromTexture,
                  "SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set "
                  "depth buffer from the screen.");
    VEXIL_FAIL_IF(!colorFromTexture && depthFromTexture,
                  "SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set "
                  "color buffer from the screen.");
    ::RenderTexture::SetRenderTargetBuffers(
        ::RenderTexture::Buffer{color->m_RenderTextureInstanceID, static_cast<RenderSurfaceBase*>(color->m_BufferPtr)},
        ::RenderTexture::Buffer{depth->m_RenderTextureInstanceID, static_cast<RenderSurfaceBase*>(depth->m_BufferPtr)},
        mipLevel, face);
}

namespace {

// A live material behind the wrapper, or null (null, destroyed, or another kind of object).
Vexil::Material* MaterialOf(VexilEngine::Object* material)
{
    ::Object* object = GetNativeOrNull(material);
    // GetNativeOrNull gives an object of no particular class. Going back through its instance ID
    // lets the typed PPtr turn another kind of object into null, where a plain cast would accept
    // it as a material.
    return object != nullptr
               ? static_cast<Vexil::Material*>(PPtr<Vexil::Material>::FromInstanceID(object->GetInstanceID()))
               : nullptr;
}

}  // namespace

void Graphics_Blit(VexilEngine::Texture* source, VexilEngine::RenderTexture* dest)
{
    // Null or destroyed textures arrive at BlitTexture as null pointers. No check is made here, so
    // what a missing source or target means is decided there.
    BlitTexture(static_cast<::Texture*>(GetNativeOrNull(source)), static_cast<::RenderTexture*>(GetNativeOrNull(dest)));
}

void Graphics_Internal_BlitMaterial(VexilEngine::Texture* source, VexilEngine::RenderTexture* dest,
                                    VexilEngine::Material* mat, int32_t pass, int32_t setRT)
{
    // Only the material is required. It is resolved first and dereferenced in the blit call, while
    // source and target may be null and are passed on that way.
    Vexil::Material* material = MaterialOf(mat);
    VEXIL_FAIL_IF(material == nullptr, "Graphics.Blit: material is null");
    BlitWithMaterial(static_cast<::Texture*>(GetNativeOrNull(source)),
                     static_cast<::RenderTexture*>(GetNativeOrNull(dest)), *material, pass, setRT != 0, -1);
}

void Graphics_Internal_BlitMultiTap(VexilEngine::Texture* source, VexilEngine::RenderTexture* dest,
                                    VexilEngine::Material* mat, Transil::ArrayBase* offsets)
{
    Vexil::Material* material = MaterialOf(mat);
    VEXIL_FAIL_IF(material == nullptr, "Graphics.BlitMultiTap: material is null");
    // Has to come before the length and data of the array are read. As with the material, a
    // missing array is reported with a message of its own and nothing is drawn.
    VEXIL_FAIL_IF(offsets == nullptr, "Graphics.BlitMultiTap: offsets is null");
    // The array arrives as its untyped base, and the cast does not check the element type. Callers
    // have to hand over an array of Vector2.
    auto* values = static_cast<Transil::Array<Vector2>*>(offsets);
    // The count is in offsets and not in floats, while the data is read as a run of floats. Four
    // offsets give a length of 4 and a pointer to eight floats, x then y for each.
    BlitMultiTap(static_cast<::Texture*>(GetNativeOrNull(source)), static_cast<::RenderTexture*>(GetNativeOrNull(dest)),
                 *material, values->Length(), reinterpret_cast<const float*>(values->Data()), -1);
}

void Graphics_Internal_SetRandomWriteTargetBuffer(int32_t index, VexilEngine::ComputeBuffer* uav)
{
    // A null wrapper and a wrapper whose native record is gone raise the same exception. It is
    // raised before the device is reached, so the random write target at this index stays as it
    // was.
    auto* record = uav != nullptr ? static_cast<::ComputeBuffer*>(uav->m_Ptr) : nullptr;
    if (record == nullptr)
        RaiseNullReferenceException("GetRef");
    GetGfxDevice().SetRandomWriteTargetBuffer(index, record->GetBufferID());
}

void Graphics_ClearRandomWriteTargets() { GetGfxDevice().ClearRandomWriteTargets(); }

// ---- Screen, QualitySettings ----

// A program without a screen manager (the headless player) answers from its screen hooks: the size the player
// was given, no known dots per inch, a windowed screen of unknown orientation, no resolutions; a requested
// resolution is dropped.
Transil::ArrayBase* Screen_get_resolutions()
{
    ScreenManager* screen = GetScreenManagerPtr();
    // Without a screen manager the list is empty, and the script receives an array of length 0 and
    // not null. Script code can loop over the result without a test.
    const std::vector<::Resolution> resolutions =
        screen != nullptr ? screen->GetResolutions() : std::vector<::Resolution>();
    auto* result = Transil::Array<Resolution>::New(int32_t(resolutions.size()));
    // The engine and script structures are separate types, so each field is copied by name. The
    // array was made with exactly as many elements as the list has.
    for (size_t i = 0; i < resolutions.size(); ++i)
        result->Data()[i] = Resolution{resolutions[i].width, resolutions[i].height, resolutions[i].refreshRate};
    return result;
}

Resolution Screen_get_currentResolution()
{
    ScreenManager* screen = GetScreenManagerPtr();
    // Width and height come from the player's hooks. The refresh rate is reported as 0, as the
    // hooks used here give only the size.
    if (screen == nullptr)
        return Resolution{GetPlayerScreenHooks().screenWidth(), GetPlayerScreenHooks().screenHeight(), 0};
    const ::Resolution current = screen->GetCurrentResolution();
    return Resolution{current.width, current.height, current.refreshRate};
}

void Screen_SetResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t preferredRefreshRate)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->RequestResolution(width, height, fullscreen != 0, preferredRefreshRate);
}

int32_t Screen_get_width()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetWidth() : GetPlayerScreenHooks().screenWidth();
}
int32_t Screen_get_height()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetHeight() : GetPlayerScreenHooks().screenHeight();
}
float Screen_get_dpi()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetDPI() : 0.0f;
}
int32_t Screen_get_fullScreen()
{
    // The pointer is tested first, so without a screen manager the answer is 0. With one, the
    // truth value becomes 1 or 0 for the script.
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr && screen->IsFullScreen();
}
int32_t Screen_get_orientation()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetScreenOrientation() : kScreenOrientationUnknown;
}

int32_t QualitySettings_get_activeColorSpace()
{
    // The player settings may be absent, and 0 is then reported as the colour space. The script
    // gets a plain number either way and no exception.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetColorSpace() : 0;
}

// ---- Gizmos: nothing is drawn in the player ----

void Gizmos_INTERNAL_CALL_DrawLine(Vector3*, Vector3*) {}
void Gizmos_INTERNAL_CALL_DrawWireSphere(Vector3*, float) {}
void Gizmos_INTERNAL_CALL_DrawSphere(Vector3*, float) {}
void Gizmos_INTERNAL_CALL_DrawWireCube(Vector3*, Vector3*) {}
void Gizmos_INTERNAL_CALL_DrawCube(Vector3*, Vector3*) {}
// Reads white whatever a script stored, because Gizmos_INTERNAL_set_color drops its argument.
// Script code that saves, changes and restores the gizmo colour still runs, but it can't read its
// own value back.
void Gizmos_INTERNAL_get_color(Color* value) { *value = Color{1, 1, 1, 1}; }
void Gizmos_INTERNAL_set_color(Color*) {}
void Gizmos_INTERNAL_set_matrix(Matrix4x4*) {}

}  // namespace VexilEngine::Bindings
