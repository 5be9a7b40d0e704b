#include "Runtime/GraphicsDevice/GLES/Internal/RenderTargetsGLES.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"

#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"

#include <algorithm>
#include <cstring>
#include <string>

bool GfxDeviceGLES::SetupLess::operator()(const RenderTargetSetup& a, const RenderTargetSetup& b) const
{
    if (a.colorCount != b.colorCount)
        return a.colorCount < b.colorCount;
    for (int i = 0; i < a.colorCount && i < kMaxSupportedRenderTargets; ++i)
        if (a.color[i] != b.color[i])
            return a.color[i] < b.color[i];
    if (a.depth != b.depth)
        return a.depth < b.depth;
    if (a.mipLevel != b.mipLevel)
        return a.mipLevel < b.mipLevel;
    return a.cubeFace < b.cubeFace;
}

void GfxDeviceGLES::SetRenderTargets(const RenderTargetSetup& setup)
{
    // The set-up up to and including the reserved word decides whether anything changes.
    if (std::memcmp(&setup, &m_PendingSetup, offsetof(RenderTargetSetup, flags)) == 0)
        return;
    ++m_Stats.renderTargetChanges;
    MakeSetupPending(setup);
}

void GfxDeviceGLES::MakeSetupPending(const RenderTargetSetup& setup)
{
    // A target left before anything used it still gets the clear its load actions asked for.
    ClearLoadActions();
    // What the bound set-up was told not to keep is discarded before it is left.
    UInt32 discardColors = 0;
    for (int i = 0; i < m_BoundSetup.colorCount && i < kMaxSupportedRenderTargets; ++i)
        if (m_BoundSetup.colorStoreAction[i] != 0)
            discardColors |= 1u << i;
    if (discardColors != 0 || m_BoundSetup.depthStoreAction != 0)
        DiscardBound(discardColors, m_BoundSetup.depthStoreAction != 0);
    for (UInt8& action : m_BoundSetup.colorStoreAction)
        action = 0;
    m_BoundSetup.depthStoreAction = 0;
    m_PendingSetup = setup;
    m_TargetsApplied = false;
    const RenderSurfaceBase* color0 = setup.colorCount > 0 ? setup.color[0] : nullptr;
    const RenderSurfaceBase* sized = color0 != nullptr ? color0 : setup.depth;
    const SInt32 width = sized != nullptr ? sized->width : 0;
    const SInt32 height = sized != nullptr ? sized->height : 0;
    const SInt32 rect[4] = {0, 0, width, height};
    std::memcpy(m_PendingViewport, rect, sizeof(rect));
    std::memcpy(m_PendingScissor, rect, sizeof(rect));
    m_PendingFramebuffer = FramebufferForSetup(setup);
}

void GfxDeviceGLES::ApplyTargets()
{
    BindPendingTargets();
    // The colour the load action would clear is all written over by this draw: the clear would only cost (in
    // a software rasterizer, binning it into every tile of the target).
    if ((m_LoadClear & kGfxClearColor) != 0 && m_DrawCoversViewport && DrawOverwritesTarget())
        m_LoadClear &= ~UInt32(kGfxClearColor);
    ClearLoadActions();
    ApplyScissorTest();
}

bool GfxDeviceGLES::DrawOverwritesTarget() const
{
    // One colour surface, the viewport all of it and no scissor test inside it.
    const RenderSurfaceBase* color = m_BoundSetup.colorCount == 1 ? m_BoundSetup.color[0] : nullptr;
    if (color == nullptr || m_PendingViewport[0] != 0 || m_PendingViewport[1] != 0 ||
        m_PendingViewport[2] != color->width || m_PendingViewport[3] != color->height)
        return false;
    if (m_ScissorEnabled && (m_Scissor[0] > 0 || m_Scissor[1] > 0 || m_Scissor[0] + m_Scissor[2] < color->width ||
                             m_Scissor[1] + m_Scissor[3] < color->height))
        return false;
    // Every channel written with the fragment's own value: no blending that reads the target, no alpha test or
    // coverage from alpha.
    const GfxBlendStateDesc& blend = m_CurrentBlendState->sourceState;
    if (blend.renderTargetWriteMask != 15 || blend.srcBlend != kBlendOne || blend.dstBlend != kBlendZero ||
        blend.srcBlendAlpha != kBlendOne || blend.dstBlendAlpha != kBlendZero || blend.blendOp != kBlendOpAdd ||
        blend.blendOpAlpha != kBlendOpAdd || blend.alphaTest != kGfxCompareDisabled || blend.alphaToMask != 0)
        return false;
    // Every fragment passes: no culling, depth or stencil test that could reject one, a program that never
    // discards.
    const UInt8 depthFunc = m_CurrentDepthState->sourceState.depthFunc;
    if (m_CurrentRasterState->sourceState.cullMode != kCullOff ||
        (depthFunc != kGfxCompareDisabled && depthFunc != kGfxCompareAlways) ||
        m_CurrentStencilState->sourceState.stencilEnable)
        return false;
    return m_Program != nullptr && !m_Program->MayDiscard();
}

void GfxDeviceGLES::ClearLoadActions()
{
    if (m_LoadClear == 0)
        return;
    static const float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const UInt32 flags = m_LoadClear;
    m_LoadClear = 0;
    // GL may hold another framebuffer since the bind (a resolve or grab went through one of its own).
    if (m_GLFramebuffer != m_BoundFramebuffer) {
        g_GL.glBindFramebuffer(GL_FRAMEBUFFER, m_BoundFramebuffer);
        m_GLFramebuffer = m_BoundFramebuffer;
    }
    // The whole target, whatever scissor the caller has set; and the states the clear needs (every channel,
    // depth and stencil bit written) go back to the caller's afterwards, since this may run inside a draw's
    // preparation.
    ApplyScissorTest();
    const bool scissor = m_GLScissorTest;
    if (scissor)
        g_GL.glDisable(GL_SCISSOR_TEST);
    const DeviceBlendState* blend = m_CurrentBlendState;
    const DeviceDepthState* depth = m_CurrentDepthState;
    const DeviceStencilState* stencil = m_CurrentStencilState;
    const float alphaRef = m_AlphaRef;
    const SInt32 stencilRef = m_StencilRef;
    ClearBound(flags, kBlack, 1.0f, 0);
    SetBlendState(blend, alphaRef);
    SetDepthState(depth);
    SetStencilState(stencil, stencilRef);
    if (scissor)
        g_GL.glEnable(GL_SCISSOR_TEST);
}

void GfxDeviceGLES::BindPendingTargets()
{
    if (m_TargetsApplied)
        return;
    ClearDeferredDepthStencil();  // the target left, or its depth bound elsewhere, holds the clear
    RenderSurfaceBase* previous = m_BoundSetup.colorCount > 0 ? m_BoundSetup.color[0] : nullptr;
    m_BoundSetup = m_PendingSetup;
    m_BoundFramebuffer = m_PendingFramebuffer;
    m_DepthAtFar = false;
    // Bound whatever the shadow says: the shell binds framebuffers of its own between frames (the resolve of
    // an anti-aliased back buffer, the present) without telling the device, and a frame that trusted the
    // shadow would draw into the one the shell left bound. Applying happens once per target change, so this is
    // no per-draw cost.
    g_GL.glBindFramebuffer(GL_FRAMEBUFFER, m_BoundFramebuffer);
    m_GLFramebuffer = m_BoundFramebuffer;
    if (GetGraphicsCaps().gles.majorVersion >= 3 && m_BoundFramebuffer != 0 && g_GL.glDrawBuffers != nullptr) {
        GLenum buffers[kMaxSupportedRenderTargets];
        const int count =
            m_BoundSetup.colorCount < kMaxSupportedRenderTargets ? m_BoundSetup.colorCount : kMaxSupportedRenderTargets;
        UInt32 key = UInt32(count) << 16;
        for (int i = 0; i < count; ++i) {
            const bool on = m_BoundSetup.color[i] != nullptr && !m_BoundSetup.color[i]->IsPlaceholder();
            buffers[i] = on ? GLenum(GL_COLOR_ATTACHMENT0 + i) : GLenum(GL_NONE);
            key |= on ? 1u << i : 0u;
        }
        // The draw buffers are the framebuffer's own state: sent once for each framebuffer and set.
        const auto known = m_DrawBuffersOf.find(m_BoundFramebuffer);
        if (count > 0 && (known == m_DrawBuffersOf.end() || known->second != key)) {
            g_GL.glDrawBuffers(count, buffers);
            m_DrawBuffersOf[m_BoundFramebuffer] = key;
        }
    }
    if (std::memcmp(m_AppliedViewport, m_PendingViewport, sizeof(m_PendingViewport)) != 0) {
        g_GL.glViewport(m_PendingViewport[0], m_PendingViewport[1], m_PendingViewport[2], m_PendingViewport[3]);
        std::memcpy(m_AppliedViewport, m_PendingViewport, sizeof(m_PendingViewport));
    }
    if (std::memcmp(m_AppliedScissor, m_PendingScissor, sizeof(m_PendingScissor)) != 0) {
        g_GL.glScissor(m_PendingScissor[0], m_PendingScissor[1], m_PendingScissor[2], m_PendingScissor[3]);
        std::memcpy(m_AppliedScissor, m_PendingScissor, sizeof(m_PendingScissor));
    }
    // Load action set: the old contents are not wanted. A tiled GPU is told so by clearing, which is also
    // what makes every frame start from opaque black. The clear waits for the target's first use.
    const bool clearColor = m_BoundSetup.colorLoadAction[0] != 0;
    const bool clearDepth = m_BoundSetup.depthLoadAction != 0;
    if (clearColor || clearDepth) {
        m_LoadClear = (clearColor ? kGfxClearColor : 0u) | (clearDepth ? kGfxClearDepth | kGfxClearStencil : 0u);
        m_BoundSetup.colorLoadAction[0] = 0;
        m_BoundSetup.depthLoadAction = 0;
        m_PendingSetup.colorLoadAction[0] = 0;
        m_PendingSetup.depthLoadAction = 0;
        if (m_BoundSetup.colorCount > 0 && m_BoundSetup.color[0] != nullptr)
            m_BoundSetup.color[0]->loadAction = 0;
        if (m_BoundSetup.depth != nullptr)
            m_BoundSetup.depth->loadAction = 0;
    }
    // A texture that asked for its mip maps gets them once rendering into it is over.
    const UInt32 autoMips = kSurfaceCreateAutoGenMips | kSurfaceCreateMipmap;
    if (previous != nullptr && previous != m_BoundSetup.color[0] && (previous->flags & autoMips) == autoMips &&
        previous->textureID != 0) {
        SetTexture(kShaderFragment, 0, 0, previous->textureID, TextureDimension(previous->dimension), 0.0f);
        g_GL.glGenerateMipmap(previous->dimension == 4 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
    }
    m_TargetsApplied = true;
}

UInt32 GfxDeviceGLES::FramebufferForSetup(const RenderTargetSetup& setup)
{
    auto found = m_FramebufferCache.find(setup);
    if (found != m_FramebufferCache.end())
        return found->second.name;
    const UInt32 name = BuildFramebuffer(setup);
    m_FramebufferCache[setup] = CachedFramebuffer{name, true};
    return name;
}

UInt32 GfxDeviceGLES::BuildFramebuffer(const RenderTargetSetup& setup)
{
    GLuint framebuffer = 0;
    g_GL.glGenFramebuffers(1, &framebuffer);
    GLint previous = 0;
    g_GL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    g_GL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    for (int i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i) {
        const RenderSurfaceBase* surface = setup.color[i];
        if (surface == nullptr || surface->IsPlaceholder())
            continue;
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + i;
        const GLuint texture = GLuint(GetGfxRegisteredNativeTexture(surface->textureID));
        if (surface->textureID != 0 && texture != 0 && surface->glFormat != 0) {
            GLenum target = GL_TEXTURE_2D;
            if (surface->dimension == 4) {
                const SInt32 face = setup.cubeFace < 0 ? 0 : (setup.cubeFace > 5 ? 5 : setup.cubeFace);
                target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
            }
            // A multisampled texture is rendered at its sample count and resolved into the texture by GL.
            if (surface->samples > 1 && GetGraphicsCaps().gles.hasMultisampledRenderToTexture &&
                g_GLExtensions.glFramebufferTexture2DMultisample != nullptr)
                g_GLExtensions.glFramebufferTexture2DMultisample(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture,
                                                                 setup.mipLevel, surface->samples);
            else
                g_GL.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, target, texture, setup.mipLevel);
        } else {
            g_GL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, surface->renderbuffer);
        }
    }
    if (const RenderSurfaceBase* depth = setup.depth; depth != nullptr && !depth->IsPlaceholder()) {
        const bool depthStencil = depth->glFormat == GL_DEPTH_STENCIL || depth->glFormat == GL_DEPTH24_STENCIL8 ||
                                  depth->glFormat == GL_DEPTH32F_STENCIL8;
        const GLuint texture = GLuint(GetGfxRegisteredNativeTexture(depth->textureID));
        if (depth->textureID != 0 && texture != 0) {
            g_GL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            g_GL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                                        depthStencil ? texture : 0, 0);
        } else {
            g_GL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
            g_GL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                           depthStencil ? depth->renderbuffer : 0);
        }
    }
    LabelFramebuffer(setup, framebuffer);
    // An incomplete framebuffer is kept: drawing into it follows GL's rules, read-back refuses it.
    g_GL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return framebuffer;
}

namespace {
// The debug label of a surface's storage, "" without one.
std::string SurfaceLabel(const RenderSurfaceBase* surface)
{
    if (surface == nullptr || surface->IsPlaceholder())
        return std::string();
    char label[129] = {};
    GLsizei length = 0;
    const GLuint texture = GLuint(GetGfxRegisteredNativeTexture(surface->textureID));
    if (surface->textureID != 0 && texture != 0)
        g_GLExtensions.glGetObjectLabelEXT(GL_TEXTURE, texture, 128, &length, label);
    else if (surface->renderbuffer != 0)
        g_GLExtensions.glGetObjectLabelEXT(GL_RENDERBUFFER, surface->renderbuffer, 128, &length, label);
    return std::string(label, size_t(std::clamp<GLsizei>(length, 0, 128)));
}
}  // namespace

// The framebuffer takes the label its attachments share, or its depth target's when only that has one.
void GfxDeviceGLES::LabelFramebuffer(const RenderTargetSetup& setup, UInt32 framebuffer)
{
    if (!GetGraphicsCaps().gles.hasDebugLabels || g_GLExtensions.glGetObjectLabelEXT == nullptr ||
        g_GLExtensions.glLabelObjectEXT == nullptr)
        return;
    std::string colorLabel;
    bool colorsAgree = true, anyColor = false;
    for (int i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i) {
        if (setup.color[i] == nullptr || setup.color[i]->IsPlaceholder())
            continue;
        const std::string label = SurfaceLabel(setup.color[i]);
        if (!anyColor)
            colorLabel = label;
        else if (label != colorLabel)
            colorsAgree = false;
        anyColor = true;
    }
    const std::string depthLabel = SurfaceLabel(setup.depth);
    std::string label;
    if (anyColor && colorsAgree && !colorLabel.empty() && (depthLabel.empty() || depthLabel == colorLabel))
        label = colorLabel;
    else if ((!anyColor || colorLabel.empty()) && !depthLabel.empty())
        label = depthLabel;
    if (!label.empty())
        g_GLExtensions.glLabelObjectEXT(GL_FRAMEBUFFER, framebuffer, 0, label.c_str());
}

void GfxDeviceGLES::RegisterFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, UInt32 framebuffer)
{
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, color, depth);
    CachedFramebuffer& entry = m_FramebufferCache[setup];
    const CachedFramebuffer old = entry;
    entry = CachedFramebuffer{framebuffer, false};
    if (old.owned && old.name != 0 && old.name != framebuffer) {
        // The device built one for this pair before the shell registered its own (the back buffer may be
        // drawn through it): everything that used it now uses the shell's.
        g_GL.glDeleteFramebuffers(1, &old.name);
        m_DrawBuffersOf.erase(old.name);
        m_GLFramebuffer = ~0u;
        for (auto& other : m_FramebufferCache)
            if (other.second.name == old.name)
                other.second.name = framebuffer;
        if (m_PendingFramebuffer == old.name) {
            m_PendingFramebuffer = framebuffer;
            m_TargetsApplied = false;
        }
    }
    if (!SetupLess()(setup, m_PendingSetup) && !SetupLess()(m_PendingSetup, setup)) {
        m_PendingFramebuffer = framebuffer;
        m_TargetsApplied = false;
    }
}

void GfxDeviceGLES::SetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // The records keep standing for the back buffer (and are never freed), whatever the shell's surfaces say.
    if (color != nullptr)
        m_BackBufferColorRecord = *color;
    else
        InitBackBufferRecord(m_BackBufferColorRecord, true);
    if (depth != nullptr)
        m_BackBufferDepthRecord = *depth;
    else
        InitBackBufferRecord(m_BackBufferDepthRecord, false);
    m_BackBufferColorRecord.backBuffer = 1;
    m_BackBufferDepthRecord.backBuffer = 1;

    RenderTargetSetup shellSetup;
    InitRenderTargetSetup(shellSetup, color, depth);
    m_FramebufferCache[m_BackBufferSetup] = CachedFramebuffer{FramebufferForSetup(shellSetup), false};
    MakeSetupPending(m_BackBufferSetup);
}

void GfxDeviceGLES::ForgetSurface(const RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    auto uses = [surface](const RenderTargetSetup& setup) {
        if (setup.depth == surface)
            return true;
        for (int i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
            if (setup.color[i] == surface)
                return true;
        return false;
    };
    // Contents about to go need no clear; their framebuffer may be deleted below.
    if (uses(m_BoundSetup)) {
        m_LoadClear = 0;
        m_DeferredDepthClear = 0;
    }
    GLint previous = 0;
    g_GL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    for (auto entry = m_FramebufferCache.begin(); entry != m_FramebufferCache.end();) {
        if (!uses(entry->first)) {
            ++entry;
            continue;
        }
        const GLuint name = entry->second.name;
        const bool owned = entry->second.owned;
        entry = m_FramebufferCache.erase(entry);
        if (!owned || name == 0)
            continue;
        if (GLint(name) == previous)
            previous = 0;
        g_GL.glDeleteFramebuffers(1, &name);
        m_DrawBuffersOf.erase(name);
        m_GLFramebuffer = ~0u;
        // The back buffer may have been drawn through the framebuffer built for the shell's pair.
        for (auto& other : m_FramebufferCache)
            if (other.second.name == name)
                other.second.name = 0;
        if (m_PendingFramebuffer == name)
            m_PendingFramebuffer = 0;
    }
    g_GL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (uses(m_PendingSetup)) {
        VEXIL_ERROR("RenderTexture warning: Destroying active render texture. Switching to main context.");
        MakeSetupPending(m_BackBufferSetup);
        if (uses(m_BoundSetup))
            ApplyTargets();
    } else if (uses(m_BoundSetup)) {
        m_TargetsApplied = false;
        ApplyTargets();
    }
}

void CacheFramebufferForSurfacesGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, unsigned framebuffer)
{
    if (GfxDeviceGLES* device = GetGfxDeviceGLES())
        device->RegisterFramebuffer(color, depth, framebuffer);
}

void SetBackBufferSurfacesGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (GfxDeviceGLES* device = GetGfxDeviceGLES())
        device->SetBackBufferSurfaces(color, depth);
}

void SetRenderTargetsGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GfxDeviceGLES* device = GetGfxDeviceGLES();
    if (device == nullptr)
        return;
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, color, depth);
    // The platform's set-up always takes effect: its framebuffer may have been rebuilt under the same pair.
    device->MakeSetupPending(setup);
}
