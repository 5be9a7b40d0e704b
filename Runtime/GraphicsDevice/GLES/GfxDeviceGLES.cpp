#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"

#include "Platform/iOS/GLESContext.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"

#include "Runtime/Platform/iOS/DevicePlatformHooksGLES.h"

#include "Runtime/GraphicsDevice/GLES/GpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/TexturesGLES.h"
#include "Runtime/GraphicsDevice/GLES/TransformFeedbackSkinningGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLCallCacheGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"

#include <cstring>
#include <iterator>
#include <limits>

namespace {

bool SameRect(const SInt32 a[4], const SInt32 b[4]) { return std::memcmp(a, b, sizeof(SInt32) * 4) == 0; }

template <class Device>
Device* CreateGLESDevice(int apiLevel, const char* message)
{
    InitDeviceContextGLES(apiLevel);
    // Without a current context every GL call below would go nowhere; no device is better than a dead one.
    VEXIL_FAIL_IF_V(iOS::GLESContext::Current() == nullptr, nullptr,
                    "Could not create the OpenGL ES device: no OpenGL ES context is current");
    InitGLESCaps(apiLevel == 3 ? kGfxRendererOpenGLES30 : kGfxRendererOpenGLES20, GetGraphicsCaps());
    Device* device = new Device();
    ConsolePrintf("%s", message);
    return device;
}

}  // namespace

// ---- The screen blit: one textured quad with a built-in program ----

struct GfxDeviceGLES::BlitProgram {
    GLuint program = 0;
    GLuint vertexBuffer = 0;
    GLint flipLocation = -1;
    GLint textureLocation = -1;
    bool failed = false;

    ~BlitProgram()
    {
        if (program != 0)
            g_GL.glDeleteProgram(program);
        if (vertexBuffer != 0)
            g_GL.glDeleteBuffers(1, &vertexBuffer);
    }
};

namespace {

const char kBlitVertexShader[] =
    "#version 100\n"
    "attribute vec2 _glesVertex;\n"
    "uniform float _BlitFlip;\n"
    "varying mediump vec2 v_uv;\n"
    "void main() {\n"
    "  v_uv = vec2(_glesVertex.x * 0.5 + 0.5, _BlitFlip * _glesVertex.y * 0.5 + 0.5);\n"
    "  gl_Position = vec4(_glesVertex, 0.0, 1.0);\n"
    "}\n";
const char kBlitFragmentShader[] =
    "#version 100\n"
    "precision mediump float;\n"
    "uniform sampler2D _MainTex;\n"
    "varying mediump vec2 v_uv;\n"
    "void main() { gl_FragColor = texture2D(_MainTex, v_uv); }\n";

GLuint CompileShader(GLenum kind, const char* text)
{
    GLuint shader = g_GL.glCreateShader(kind);
    g_GL.glShaderSource(shader, 1, &text, nullptr);
    g_GL.glCompileShader(shader);
    GLint ok = 0;
    g_GL.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        g_GL.glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        VEXIL_ERROR(FormatString("Blit shader did not compile: %s", log).c_str());
        g_GL.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// ---- Construction ----

void GfxDeviceGLES::InitBackBufferRecord(RenderSurfaceBase& record, bool color)
{
    record = RenderSurfaceBase();
    record.samples = 1;
    record.flags = kSurfaceCreateNeverUsed;
    record.colorSurface = color ? 1 : 0;
    record.backBuffer = 1;
}

GfxDeviceGLES::GfxDeviceGLES(SInt32 renderer)
{
    m_Renderer = renderer;
    InitBackBufferRecord(m_BackBufferColorRecord, true);
    InitBackBufferRecord(m_BackBufferDepthRecord, false);
    SetBackBufferColorSurface(&m_BackBufferColorRecord);
    SetBackBufferDepthSurface(&m_BackBufferDepthRecord);
    InitRenderTargetSetup(m_BackBufferSetup, &m_BackBufferColorRecord, &m_BackBufferDepthRecord);
    m_FramebufferCache[m_BackBufferSetup] = CachedFramebuffer{0, false};
    MakeSetupPending(m_BackBufferSetup);
    CreateDefaultStates();
    m_World.SetIdentity();
    m_View.SetIdentity();
    m_Projection.SetIdentity();
    InvalidateState();
}

GfxDeviceGLES::~GfxDeviceGLES()
{
    ReleaseBaseGPUObjects();
    ReleaseDynamicVBO();
    m_Blit.reset();
    ClearTFSkinningCache();
    ConstantBuffersGLES::Clear();
    ClearFFPCaches();
    BufferPoolGLES::ReleaseAll(false);
    // The framebuffers the device built go with it; registered ones stay their owner's.
    for (auto& entry : m_FramebufferCache)
        if (entry.second.owned && entry.second.name != 0)
            g_GL.glDeleteFramebuffers(1, &entry.second.name);
    m_FramebufferCache.clear();
    for (const FrameFence& entry : m_FrameFences)
        if (entry.sync != nullptr)
            g_GLSync.glDeleteSync(static_cast<GLsync>(entry.sync));
    m_FrameFences.clear();
    DestroyDeviceHookGLES();
}

GfxDeviceGLES20* CreateGfxDeviceGLES20()
{
    return CreateGLESDevice<GfxDeviceGLES20>(2, "Creating OpenGLES2.0 graphics device\n");
}

GfxDeviceGLES30* CreateGfxDeviceGLES30()
{
    return CreateGLESDevice<GfxDeviceGLES30>(3, "Creating OpenGL ES 3.0 graphics device\n");
}

GfxDeviceGLES* GetGfxDeviceGLES()
{
    if (GetUncheckedGfxDevice() == nullptr)
        return nullptr;
    // Behind a threaded front the installed device is the front, which shares the renderer but is no OpenGL
    // ES device: the one that owns the GL objects is the real device.
    GfxDevice* device = &GetRealGfxDevice();
    const SInt32 renderer = device->GetRenderer();
    if (renderer != kGfxRendererOpenGLES20 && renderer != kGfxRendererOpenGLES30)
        return nullptr;
    return dynamic_cast<GfxDeviceGLES*>(device);  // a front whose real device has gone is none
}

// ---- State ----

void GfxDeviceGLES::InvalidateState()
{
    ClearDeferredDepthStencil();  // what comes next (a plug-in's drawing) may test against it
    GfxDevice::InvalidateState();
    ResetGLCallCache();
    ResetProgramBindingGLES();
    ConstantBuffersGLES::InvalidateBindings();
    // GL may hold anything now (a plug-in drew, the context came back): send the defaults the states start from.
    SendDefaultStates();
    for (int i = 0; i < 4; ++i)
        m_AppliedViewport[i] = m_AppliedScissor[i] = -1;
    m_GLFramebuffer = ~0u;
    m_DrawBuffersOf.clear();
    m_AppliedSamplers.clear();  // textures' sampler values may have been set around the device
    // Unknown: NaN matches no colour or depth a clear sends, -1 no stencil value.
    const float unknown = std::numeric_limits<float>::quiet_NaN();
    for (float& channel : m_GLClearColor)
        channel = unknown;
    m_GLClearDepth = unknown;
    m_GLClearStencil = -1;
    m_VertexInput = VertexInput();
    // Nothing of the draw state is known any more: matrices go out again, units bind again, the pass is gone.
    m_MatrixDirty = kMatrixDirtyAll;
    ++m_MatrixGeneration;
    ResetTextureUnits();
    m_Program = nullptr;
    m_ProgramParams = nullptr;
    m_ProgramValues.clear();
    m_MatrixParams = nullptr;
    m_MatrixProgram = nullptr;
    m_FFP = FFPStateGLES();
    BuiltinShaderParamValues& values = GetBuiltinParamValues();
    values.SetVectorParam(155, Vector4f(1, 1, 1, 1));
    for (SInt32 i = 0; i < 4; ++i) {
        values.SetVectorParam(156 + i, Vector4f(0, 0, 0, 0));
        values.SetVectorParam(160 + i, Vector4f(1, 1, 0, 0));
    }
    for (SInt32 i = 164; i <= 168; ++i)
        values.SetVectorParam(i, Vector4f(1, 1, 1, 1));
    for (SInt32 i = 169; i <= 171; ++i)
        values.SetVectorParam(i, Vector4f(0, 0, 0, 0));
}

void GfxDeviceGLES::CreateConstantBuffer(SInt32 nameID, SInt32 size) { ConstantBuffersGLES::Create(nameID, size); }

// ---- Debug labels ----

void GfxDeviceGLES::SetTextureName(TextureID texture, const char* name)
{
    if (!GetGraphicsCaps().gles.hasDebugLabels || g_GLExtensions.glLabelObjectEXT == nullptr || name == nullptr)
        return;
    const GLuint glName = GLuint(GetRegisteredNativeTexture(texture));
    if (glName != 0)
        g_GLExtensions.glLabelObjectEXT(GL_TEXTURE, glName, 0, name);
}

void GfxDeviceGLES::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    if (!GetGraphicsCaps().gles.hasDebugLabels || g_GLExtensions.glLabelObjectEXT == nullptr || name == nullptr ||
        surface == nullptr || surface->IsPlaceholder())
        return;
    if (surface->textureID != 0) {
        SetTextureName(surface->textureID, name);
    } else if (surface->renderbuffer != 0) {
        g_GLExtensions.glLabelObjectEXT(GL_RENDERBUFFER, surface->renderbuffer, 0, name);
    }
}

void GfxDeviceGLES::BeforePluginRender() { ApplyTargets(); }

void GfxDeviceGLES::GetViewport(SInt32 rect[4]) const { std::memcpy(rect, m_Viewport, sizeof(m_Viewport)); }

void GfxDeviceGLES::GetScissorRect(SInt32 rect[4]) const { std::memcpy(rect, m_Scissor, sizeof(m_Scissor)); }

void GfxDeviceGLES::SetScissorRect(SInt32 x, SInt32 y, SInt32 width, SInt32 height)
{
    m_ScissorEnabled = true;
    const SInt32 rect[4] = {x, y, width, height};
    std::memcpy(m_Scissor, rect, sizeof(rect));
    std::memcpy(m_PendingScissor, rect, sizeof(rect));
    if (m_TargetsApplied && !SameRect(m_AppliedScissor, m_PendingScissor)) {
        g_GL.glScissor(x, y, width, height);
        std::memcpy(m_AppliedScissor, rect, sizeof(rect));
    }
}

void GfxDeviceGLES::DisableScissor() { m_ScissorEnabled = false; }

void GfxDeviceGLES::ApplyScissorTest()
{
    if (m_GLScissorTest == m_ScissorEnabled)
        return;
    if (m_ScissorEnabled)
        g_GL.glEnable(GL_SCISSOR_TEST);
    else
        g_GL.glDisable(GL_SCISSOR_TEST);
    m_GLScissorTest = m_ScissorEnabled;
}

void GfxDeviceGLES::DiscardContents(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    surface->loadAction = GetGraphicsCaps().hasTiledGPU ? 2 : 0;
    if (!GetGraphicsCaps().gles.hasDiscardFramebuffer)
        return;
    if (m_PendingSetup.colorCount > 0 && m_BoundSetup.colorCount > 0 && m_BoundSetup.color[0] == surface)
        m_BoundSetup.colorStoreAction[0] = 1;
    if (m_BoundSetup.depth == surface)
        m_BoundSetup.depthStoreAction = 1;
}

RenderSurfaceBase* GfxDeviceGLES::GetActiveRenderColorSurface(SInt32 index)
{
    return index >= 0 && index < m_PendingSetup.colorCount ? m_PendingSetup.color[index] : nullptr;
}

DynamicVBO* GfxDeviceGLES::CreateDynamicVBO() { return new GenericDynamicVBO(*this, 1, 0, 0); }

void GfxDeviceGLES::SetViewport(SInt32 x, SInt32 y, SInt32 width, SInt32 height)
{
    const SInt32 rect[4] = {x, y, width, height};
    std::memcpy(m_Viewport, rect, sizeof(rect));
    std::memcpy(m_PendingViewport, rect, sizeof(rect));
    if (m_TargetsApplied && !SameRect(m_AppliedViewport, m_PendingViewport)) {
        g_GL.glViewport(x, y, width, height);
        std::memcpy(m_AppliedViewport, rect, sizeof(rect));
    }
}

UInt32 GfxDeviceGLES::BindTextureID(SInt32 textureID, SInt32 dimension)
{
    GLuint name = GLuint(GetGfxRegisteredNativeTexture(textureID));
    if (name == 0) {
        g_GL.glGenTextures(1, &name);
        RegisterGfxNativeTexture(textureID, name);
        ForgetTextureParams(name);  // a new texture under a name used before holds GL's defaults
    }
    const GLenum target = TextureTargetGLES(dimension);
    if (target == 0)
        return name;
    g_GL.glActiveTexture(GL_TEXTURE0);
    g_GL.glBindTexture(target, name);
    // The unit record follows what GL now holds: a stale one skips the next bind of the texture it names.
    m_ActiveUnit = 0;
    m_Units[0].name = name;
    m_Units[0].dimension = dimension;
    return name;
}

void GfxDeviceGLES::SetTextureParams(TextureID textureID, TextureDimension dimension, TextureFilterMode filterMode,
                                     TextureWrapMode wrap, SInt32 anisotropy, bool hasMipMaps, TextureColorSpace)
{
    const GLenum target = TextureTargetGLES(dimension);
    if (target == 0) {
        BindTextureID(textureID, dimension);
        return;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    AppliedSampler want;
    if (caps.hasAnisoFilter)
        want.anisotropy = anisotropy < caps.maxAnisotropy ? anisotropy : caps.maxAnisotropy;
    want.wrap = wrap == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    SInt32 filter = filterMode;
    if (filter == 2 && !hasMipMaps)
        filter = 1;  // trilinear without mip maps is bilinear
    want.magnify = filter == 0 ? GL_NEAREST : GL_LINEAR;
    static const GLint kMipFilters[] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
    want.minify = hasMipMaps && filter >= 0 && filter <= 2 ? kMipFilters[filter] : want.magnify;
    const GLuint known = GLuint(GetGfxRegisteredNativeTexture(textureID));
    const auto found = known != 0 ? m_AppliedSamplers.find(known) : m_AppliedSamplers.end();
    const AppliedSampler held = found != m_AppliedSamplers.end() ? found->second : AppliedSampler();
    if (held.anisotropy == want.anisotropy && held.wrap == want.wrap && held.magnify == want.magnify &&
        held.minify == want.minify)
        return;  // GL holds every value already
    const GLuint name = BindTextureID(textureID, dimension);
    if (want.anisotropy >= 0 && held.anisotropy != want.anisotropy)
        g_GL.glTexParameteri(target, 0x84FE /* GL_TEXTURE_MAX_ANISOTROPY_EXT */, want.anisotropy);
    if (held.wrap != want.wrap) {
        g_GL.glTexParameteri(target, GL_TEXTURE_WRAP_S, want.wrap);
        g_GL.glTexParameteri(target, GL_TEXTURE_WRAP_T, want.wrap);
    }
    if (held.magnify != want.magnify)
        g_GL.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, want.magnify);
    if (held.minify != want.minify)
        g_GL.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, want.minify);
    m_AppliedSamplers[name] = want;
}

// ---- Clearing ----

void GfxDeviceGLES::Clear(UInt32 flags, const float color[4], float depth, SInt32 stencil)
{
    // A clear of the whole target makes loading its old contents pointless.
    const RenderSurfaceBase* color0 = m_PendingSetup.colorCount > 0 ? m_PendingSetup.color[0] : nullptr;
    if (GetGraphicsCaps().gles.tiledClearQuirk && color0 != nullptr && m_PendingViewport[0] == 0 &&
        m_PendingViewport[1] == 0 && m_PendingViewport[2] == color0->width && m_PendingViewport[3] == color0->height) {
        m_PendingSetup.color[0]->loadAction = 0;
        if (m_PendingSetup.depth != nullptr)
            m_PendingSetup.depth->loadAction = 0;
    }
    BindPendingTargets();
    if (m_LoadClear != 0 && ClearsWholeTarget()) {
        // The load actions' clear and this one become one: what this clear leaves out the load actions clear
        // to their values (opaque black, depth 1, stencil 0).
        static const float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        const UInt32 load = m_LoadClear & ~flags;
        m_LoadClear = 0;
        ClearBound(flags | load, (flags & kGfxClearColor) != 0 ? color : kBlack,
                   (flags & kGfxClearDepth) != 0 ? depth : 1.0f, (flags & kGfxClearStencil) != 0 ? stencil : 0);
        return;
    }
    ClearLoadActions();
    ClearBound(flags, color, depth, stencil);
}

// Whether a clear now reaches every pixel of the bound target: the scissor test is off, or its rectangle
// covers the target.
bool GfxDeviceGLES::ClearsWholeTarget() const
{
    const RenderSurfaceBase* sized =
        m_BoundSetup.colorCount > 0 && m_BoundSetup.color[0] != nullptr ? m_BoundSetup.color[0] : m_BoundSetup.depth;
    if (sized == nullptr)
        return false;
    if (!m_ScissorEnabled)
        return true;
    const SInt32* rect = m_AppliedScissor;
    return rect[0] <= 0 && rect[1] <= 0 && rect[0] + rect[2] >= sized->width && rect[1] + rect[3] >= sized->height;
}

void GfxDeviceGLES::ClearBound(UInt32 flags, const float color[4], float depth, SInt32 stencil)
{
    const RenderSurfaceBase* color0 = m_BoundSetup.colorCount > 0 ? m_BoundSetup.color[0] : nullptr;
    const RenderSurfaceBase* depthTarget = m_BoundSetup.depth;
    GLbitfield mask = 0;
    if ((flags & kGfxClearColor) != 0 && color0 != nullptr && !color0->IsPlaceholder()) {
        // The blend state writing every channel stays current after the clear.
        GfxBlendStateDesc desc =
            m_CurrentBlendState != nullptr ? m_CurrentBlendState->sourceState : GfxBlendStateDesc();
        desc.renderTargetWriteMask = 15;
        SetBlendState(CreateBlendState(desc), m_AlphaRef);
        if (std::memcmp(m_GLClearColor, color, sizeof(m_GLClearColor)) != 0) {
            g_GL.glClearColor(color[0], color[1], color[2], color[3]);
            std::memcpy(m_GLClearColor, color, sizeof(m_GLClearColor));
        }
        mask |= GL_COLOR_BUFFER_BIT;
    }
    const bool depthStorage = depthTarget != nullptr && !depthTarget->IsPlaceholder();
    // Depth and stencil of the whole target wait for their first use; a clear of a part comes after the kept one.
    const bool deferDepthStencil = ClearsWholeTarget();
    if (!deferDepthStencil && (flags & (kGfxClearDepth | kGfxClearStencil)) != 0)
        ClearDeferredDepthStencil();
    if ((flags & kGfxClearDepth) != 0 && depthStorage) {
        // The depth state with writes on stays current after the clear.
        GfxDepthStateDesc desc = m_CurrentDepthState->sourceState;
        desc.depthWrite = 1;
        SetDepthState(CreateDepthState(desc));
        if (!(m_GLClearDepth == depth)) {
            g_GL.glClearDepthf(depth);
            m_GLClearDepth = depth;
        }
        if (deferDepthStencil) {
            m_DeferredDepthClear |= kGfxClearDepth;
            m_DeferredDepth = depth;
        } else {
            mask |= GL_DEPTH_BUFFER_BIT;
        }
    }
    if ((flags & kGfxClearStencil) != 0 && depthStorage) {
        // The stencil state writing every bit stays current after the clear.
        GfxStencilStateDesc desc = m_CurrentStencilState->sourceState;
        desc.writeMask = 255;
        SetStencilState(CreateStencilState(desc), m_StencilRef);
        if (m_GLClearStencil != stencil) {
            g_GL.glClearStencil(stencil);
            m_GLClearStencil = stencil;
        }
        if (deferDepthStencil) {
            m_DeferredDepthClear |= kGfxClearStencil;
            m_DeferredStencil = stencil;
        } else {
            mask |= GL_STENCIL_BUFFER_BIT;
        }
    }
    if (mask != 0) {
        ApplyScissorTest();
        g_GL.glClear(mask);
    }
    if ((flags & kGfxClearDepth) != 0 && depthStorage)
        m_DepthAtFar = depth >= 1.0f && deferDepthStencil;
}

void GfxDeviceGLES::ClearDeferredDepthStencil()
{
    if (m_DeferredDepthClear == 0)
        return;
    const UInt32 flags = m_DeferredDepthClear;
    m_DeferredDepthClear = 0;
    if (m_GLFramebuffer != m_BoundFramebuffer) {
        g_GL.glBindFramebuffer(GL_FRAMEBUFFER, m_BoundFramebuffer);
        m_GLFramebuffer = m_BoundFramebuffer;
    }
    // The whole target with every depth and stencil bit written, as when the clear was asked for; the caller's
    // states come back afterwards.
    GLbitfield mask = 0;
    const bool depthWrites = m_CurrentDepthState->sourceState.depthWrite != 0;
    const UInt8 stencilWrites = m_CurrentStencilState->sourceState.writeMask;
    if ((flags & kGfxClearDepth) != 0) {
        if (!(m_GLClearDepth == m_DeferredDepth)) {
            g_GL.glClearDepthf(m_DeferredDepth);
            m_GLClearDepth = m_DeferredDepth;
        }
        if (!depthWrites)
            g_GL.glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & kGfxClearStencil) != 0) {
        if (m_GLClearStencil != m_DeferredStencil) {
            g_GL.glClearStencil(m_DeferredStencil);
            m_GLClearStencil = m_DeferredStencil;
        }
        if (stencilWrites != 255)
            g_GL.glStencilMask(255);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (m_GLScissorTest)
        g_GL.glDisable(GL_SCISSOR_TEST);
    g_GL.glClear(mask);
    if (m_GLScissorTest)
        g_GL.glEnable(GL_SCISSOR_TEST);
    if ((flags & kGfxClearDepth) != 0 && !depthWrites)
        g_GL.glDepthMask(GL_FALSE);
    if ((flags & kGfxClearStencil) != 0 && stencilWrites != 255)
        g_GL.glStencilMask(stencilWrites);
}

// ---- Frames ----

void GfxDeviceGLES::BeginFrame()
{
    m_InsideFrame = true;
    // Contents of the last frame are not needed: the back buffer starts each frame cleared.
    m_BackBufferColorRecord.loadAction = 2;
    m_BackBufferDepthRecord.loadAction = 2;
    m_BackBufferSetup.colorLoadAction[0] = 2;
    m_BackBufferSetup.depthLoadAction = 2;
    MakeSetupPending(m_BackBufferSetup);
    // Bound now rather than at the first draw; the clear waits for the first use, which may be the camera's
    // own clear of the whole screen.
    BindPendingTargets();
}

void GfxDeviceGLES::EndFrame()
{
    // A frame that drew nothing still shows its cleared target.
    ClearLoadActions();
    if (m_BoundSetup.depth == &m_BackBufferDepthRecord)
        DiscardBoundDepth();
    BufferPoolGLES::AdvanceFrame();
    m_InsideFrame = false;
}

void GfxDeviceGLES::DiscardBoundDepth() { DiscardBound(0, true); }

// Tells GL the contents of the bound framebuffer's attachments are not needed (colour bit i, depth and stencil).
void GfxDeviceGLES::DiscardBound(UInt32 colorMask, bool depth)
{
    if (!GetGraphicsCaps().gles.hasDiscardFramebuffer || g_GL.glInvalidateFramebuffer == nullptr)
        return;
    GLenum attachments[kMaxSupportedRenderTargets + 2];
    GLsizei count = 0;
    const bool backBuffer = m_BoundFramebuffer == 0;
    for (int i = 0; i < m_BoundSetup.colorCount && i < kMaxSupportedRenderTargets; ++i) {
        const RenderSurfaceBase* color = m_BoundSetup.color[i];
        if ((colorMask & (1u << i)) != 0 && color != nullptr && !color->IsPlaceholder())
            attachments[count++] = backBuffer ? GLenum(GL_COLOR) : GLenum(GL_COLOR_ATTACHMENT0 + i);
    }
    if (depth && m_BoundSetup.depth != nullptr && !m_BoundSetup.depth->IsPlaceholder()) {
        m_DeferredDepthClear = 0;
        attachments[count++] = backBuffer ? GLenum(GL_DEPTH) : GLenum(GL_DEPTH_ATTACHMENT);
        attachments[count++] = backBuffer ? GLenum(GL_STENCIL) : GLenum(GL_STENCIL_ATTACHMENT);
    }
    if (count == 0)
        return;
    // GL may hold another framebuffer since an invalidation.
    if (m_GLFramebuffer != m_BoundFramebuffer) {
        g_GL.glBindFramebuffer(GL_FRAMEBUFFER, m_BoundFramebuffer);
        m_GLFramebuffer = m_BoundFramebuffer;
    }
    g_GL.glInvalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
    if (depth)
        m_DepthAtFar = false;
}

void GfxDeviceGLES::PresentFrame()
{
    ClearDeferredDepthStencil();
    // A scissor the frame's last pass turned off is still only the flag: GL's test follows now, or the shell's
    // resolve and screenshot (GL scissors a blit as it does a draw) would keep only the last light's rectangle.
    ApplyScissorTest();
    m_DepthAtFar = false;  // the shell's resolve and present bind framebuffers of their own
    PresentFrameGLES();
    // The frame, the shell's resolve and present included, goes to the GPU now. A present that swaps does
    // this itself, but one that only counts (an offscreen or virtual screen) does not, and the frames would
    // queue in the driver without end, each keeping the buffers it drew from.
    g_GL.glFlush();
    // Nor does such a present wait for the GPU: while the GPU is slower than the loop, the flushed frames would
    // still pile up in its queue. The loop may run one frame ahead of the GPU, no more.
    if (const size_t frames = GetGfxFramesInFlightLimit(); frames > 0)
        m_FramePacer.EndFrame(*this, frames);
}

UInt32 GfxDeviceGLES::InsertFrameFence()
{
    if (++m_LastFrameFence == 0)
        ++m_LastFrameFence;
    void* sync = nullptr;
    if (g_GLSync.glFenceSync != nullptr && g_GLSync.glClientWaitSync != nullptr && g_GLSync.glDeleteSync != nullptr)
        sync = g_GLSync.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    m_FrameFences.push_back(FrameFence{m_LastFrameFence, sync});
    return m_LastFrameFence;
}

void GfxDeviceGLES::WaitOnFrameFence(UInt32 fence)
{
    auto found = m_FrameFences.begin();
    while (found != m_FrameFences.end() && found->fence != fence)
        ++found;
    if (found == m_FrameFences.end())
        return;  // passed already, or not this device's
    if (found->sync != nullptr) {
        // The first wait flushes what precedes the fence; a wait that times out waits again. Only a failed wait
        // (a sync GL no longer knows, which it reports) stops waiting.
        GLbitfield flags = GL_SYNC_FLUSH_COMMANDS_BIT;
        constexpr GLuint64 kWaitNanoseconds = 100000000;
        while (g_GLSync.glClientWaitSync(static_cast<GLsync>(found->sync), flags, kWaitNanoseconds) ==
               GL_TIMEOUT_EXPIRED)
            flags = 0;
    } else {
        g_GL.glFinish();
    }
    // The GPU passes fences in order: the older ones are passed too.
    const auto end = std::next(found);
    for (auto entry = m_FrameFences.begin(); entry != end; ++entry)
        if (entry->sync != nullptr)
            g_GLSync.glDeleteSync(static_cast<GLsync>(entry->sync));
    m_FrameFences.erase(m_FrameFences.begin(), end);
}

bool GfxDeviceGLES::IsValidState() { return IsDeviceStateValidGLES(); }

bool GfxDeviceGLES::HandleInvalidState()
{
    bool reloadNeeded = false;
    if (!QueryDeviceReloadGLES(&reloadNeeded))
        return false;
    if (reloadNeeded)
        ReleaseResourcesForLostContext();
    InvalidateState();
    return true;
}

// The context's objects are gone: every name is forgotten without deleting it, the owners above fill their
// objects again, and GL state is sent whole.
void GfxDeviceGLES::ReleaseResourcesForLostContext()
{
    m_DeferredDepthClear = 0;  // gone with the context's buffers
    ForEachVertexBuffer([](VertexBuffer* buffer) { static_cast<VertexBufferGLES*>(buffer)->storage.ForgetBuffer(); });
    ForEachIndexBuffer([](IndexBuffer* buffer) { static_cast<IndexBufferGLES*>(buffer)->storage.ForgetBuffer(); });
    BufferPoolGLES::ReleaseAll(true);
    ClearTFSkinningCache(true);
    ReleaseDynamicVBO();
    ConstantBuffersGLES::Forget();
    if (m_Blit != nullptr)
        m_Blit->program = m_Blit->vertexBuffer = 0;
    m_Blit.reset();
    ReleaseGfxResources(7);
    ClearFFPCaches(true);
    m_FramebufferCache.clear();
    m_FramebufferCache[m_BackBufferSetup] = CachedFramebuffer{0, false};
    m_FrameFences.clear();  // the syncs went with the context
    m_FramePacer.Reset();
    MakeSetupPending(m_BackBufferSetup);
    InvalidateState();
}

void GfxDeviceGLES::FinishRendering() { g_GL.glFinish(); }
void GfxDeviceGLES::AcquireContext() { AcquireContextGLES(); }
void GfxDeviceGLES::ReleaseContext() { ReleaseContextGLES(); }

bool GfxDeviceGLES::CaptureScreenshot(SInt32 x, SInt32 y, SInt32 width, SInt32 height, UInt8* rgba32)
{
    if (rgba32 == nullptr || width <= 0 || height <= 0)
        return false;
    // The pending target is what the caller means: bind it first, or the pixels come from the last one bound.
    ApplyTargets();
    while (g_GL.glGetError() != GL_NO_ERROR) {}
    if (g_GL.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return false;
    g_GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    g_GL.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    return g_GL.glGetError() == GL_NO_ERROR;
}

// ---- Blit ----

void GfxDeviceGLES::BlitTexture(SInt32 textureID, bool flipVertically)
{
    if (m_Blit == nullptr) {
        m_Blit = std::make_unique<BlitProgram>();
        const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kBlitVertexShader);
        const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kBlitFragmentShader);
        if (vertex != 0 && fragment != 0) {
            m_Blit->program = g_GL.glCreateProgram();
            g_GL.glAttachShader(m_Blit->program, vertex);
            g_GL.glAttachShader(m_Blit->program, fragment);
            g_GL.glBindAttribLocation(m_Blit->program, 0, "_glesVertex");
            g_GL.glLinkProgram(m_Blit->program);
            GLint linked = 0;
            g_GL.glGetProgramiv(m_Blit->program, GL_LINK_STATUS, &linked);
            if (!linked) {
                VEXIL_ERROR("Blit program did not link");
                g_GL.glDeleteProgram(m_Blit->program);
                m_Blit->program = 0;
            }
        }
        if (vertex != 0)
            g_GL.glDeleteShader(vertex);
        if (fragment != 0)
            g_GL.glDeleteShader(fragment);
        if (m_Blit->program == 0) {
            m_Blit->failed = true;
        } else {
            m_Blit->flipLocation = g_GL.glGetUniformLocation(m_Blit->program, "_BlitFlip");
            m_Blit->textureLocation = g_GL.glGetUniformLocation(m_Blit->program, "_MainTex");
            static const GLfloat kQuad[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
            g_GL.glGenBuffers(1, &m_Blit->vertexBuffer);
            g_GL.glBindBuffer(GL_ARRAY_BUFFER, m_Blit->vertexBuffer);
            g_GL.glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
        }
    }
    if (m_Blit->failed)
        return;
    ApplyTargets();
    const GLuint source = BindTextureID(textureID, 2);
    // A render texture without mip maps must not ask for them, or it samples black.
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    ForgetTextureParams(source);
    // Every pixel of the target: no blending, depth test or culling (the next state set puts its own back).
    SetBlendState(CreateBlendState(GfxBlendStateDesc()), m_AlphaRef);
    SetDepthState(m_DefaultDepthState);
    GfxRasterStateDesc noCull;
    noCull.cullMode = kCullOff;
    ApplyRasterState(CreateRasterState(noCull));
    UseProgramGLES(m_Blit->program);
    const GLfloat flip = flipVertically ? -1.0f : 1.0f;
    g_GL.glUniform1fv(m_Blit->flipLocation, 1, &flip);
    g_GL.glUniform1i(m_Blit->textureLocation, 0);
    g_GL.glBindBuffer(GL_ARRAY_BUFFER, m_Blit->vertexBuffer);
    g_GL.glEnableVertexAttribArray(0);
    g_GL.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    if (m_CurrentStencilState->sourceState.stencilEnable)
        ClearDeferredDepthStencil();
    g_GL.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    g_GL.glDisableVertexAttribArray(0);
    ++m_Stats.drawCalls;
    m_Stats.drawPrimitives += 2;
    m_Stats.drawVertices += 4;
}
