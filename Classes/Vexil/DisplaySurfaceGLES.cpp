/*
 * Builds, frees and presents the OpenGL ES objects behind one display's surface record. Setup runs
 * from system buffers to target buffers to depth buffer, because later steps read formats and
 * framebuffers that earlier ones stored in the record; BindEngineSurfacesGLES then wraps the
 * result in engine handles. A frame goes through PrepareFrameGLES, the engine's drawing,
 * PreparePresentGLES and PresentGLES. A name of 0 in the record means that the object does not
 * exist, and the choice of framebuffer rests on that. GL work is done under a scope that makes the
 * surface's context current and afterwards restores the previous one.
 */
#include "Classes/Vexil/DisplaySurfaceGLES.h"

#include "Classes/Vexil/DisplayManager.h"
#include "Classes/Vexil/CVTextureCache.h"
#include "Platform/iOS/CoreVideo.h"
#include "Platform/iOS/GLESContext.h"
#include "Platform/iOS/View.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/EntryPoints.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Platform/iOS/SurfaceBridges.h"
#include "Runtime/Player/Screenshot.h"

#include <GLES3/gl3.h>
#include <cstring>

// The three support flags are filled in by InitRenderingGLES and are false until then, so a
// surface set up earlier would get no multisampling and no stencil.
bool supportsDiscard = false;
bool supportsMSAA = false;
bool supportsPackedDepthStencil = false;
// While set, presenting skips the copy of a scaled target to the drawable, and resolves
// multisampling only for a pending screenshot.
bool framesUnseen = false;
// Counts only together with framesUnseen, and only on ES 3: PrepareFrameGLES then has GL drop
// primitives before rasterisation.
bool unseenFramesDiscarded = false;

// Every GL call of the shell is followed by an error check that reports and goes on.
#define GLES_CHK(call)                      \
    do {                                    \
        call;                               \
        CheckGLESError(__FILE__, __LINE__); \
    } while (0)

namespace {
// Reports only; the callers themselves return or skip the step that cannot be done.
void RaiseSurfaceAssertion(const char* text, int line) { LogMessage(text, 0, __FILE__, line, kLogModeAssert); }

// The multisampled calls and the invalidation are the ES 3 ones: Mesa gives ES 3.2, and the ES 2 extensions
// (APPLE multisample, EXT discard) it would stand for are not offered, so on ES 2 the flags that lead here
// stay false.
void RenderbufferStorage(GLsizei samples, GLenum format, GLsizei width, GLsizei height)
{
    // Allocates for the renderbuffer bound at the moment, so the caller binds first. Counts of 0
    // and 1 both give plain storage.
    if (samples > 1)
        GLES_CHK(glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height));
    else
        GLES_CHK(glRenderbufferStorage(GL_RENDERBUFFER, format, width, height));
}

// Acts on whatever framebuffer is bound to the given target and leaves the listed attachments
// undefined, so the binding must be right before the call.
void Invalidate(GLenum target, GLsizei count, const GLenum* attachments)
{
    GLES_CHK(glInvalidateFramebuffer(target, count, attachments));
}

// SetUpTargetBuffersGLES makes the multisampled framebuffer only when this holds, so elsewhere a
// nonzero msaaFB tells the same about the buffers as built.
bool MultisamplingOn(const VexilDisplaySurfaceGLES* surface) { return supportsMSAA && surface->msaaSamples > 1; }

// The context's own API wins, since the GL objects live there; the recorded one serves a surface
// that has no context.
SInt32 ContextAPI(const VexilDisplaySurfaceGLES* surface)
{
    return surface->context != nullptr ? surface->context->API() : surface->api;
}

// Setting the name to 0 lets the release functions run repeatedly, and keeps a deleted name, which
// GL may hand out again, from being deleted twice.
void DeleteFramebuffer(uint32_t& name)
{
    if (name == 0)
        return;
    GLES_CHK(glDeleteFramebuffers(1, &name));
    name = 0;
}

void DeleteRenderbuffer(uint32_t& name)
{
    if (name == 0)
        return;
    GLES_CHK(glDeleteRenderbuffers(1, &name));
    name = 0;
}
}  // namespace

// With a context given, the new one takes its API and joins its sharegroup so that textures and
// renderbuffers are visible in both; the api argument then goes unused.
std::shared_ptr<iOS::GLESContext> CreateSharedEAGLContext(iOS::GLESContext* context, int api)
{
    if (context != nullptr)
        return iOS::GLESContext::Create(context->API(), context->Sharegroup());
    return iOS::GLESContext::Create(api);
}

void SetCurrentEAGLContext(iOS::GLESContext* context) { iOS::GLESContext::SetCurrent(context); }

// The second initialiser reads m_Previous, so that member must stay declared before m_Changed.
// When the wanted context is already current nothing is switched, which makes nested scopes, such
// as a setup function calling its release function, cheap.
EAGLCurrentContextScope::EAGLCurrentContextScope(iOS::GLESContext* context)
    : m_Previous(iOS::GLESContext::Current()), m_Changed(context != m_Previous)
{
    if (m_Changed)
        iOS::GLESContext::SetCurrent(context);
}

// Goes back to the context seen at construction, which may be null, even if another was made
// current in between. Scopes must therefore end in reverse order, as block scoping gives.
EAGLCurrentContextScope::~EAGLCurrentContextScope()
{
    if (m_Changed)
        iOS::GLESContext::SetCurrent(m_Previous);
}

// The storage goes to the renderbuffer bound in the context, so the caller binds it, with the
// context current, before calling.
bool AttachDrawableStorageGLES(iOS::GLESContext* context, iOS::Layer* layer)
{
    return context != nullptr && context->RenderbufferStorageFromDrawable(layer);
}

// A null layer takes the drawable away from the bound renderbuffer.
bool DetachDrawableStorageGLES(iOS::GLESContext* context)
{
    return context != nullptr && context->RenderbufferStorageFromDrawable(nullptr);
}

void CheckGLESError(const char* file, int line)
{
    // Reading the error also clears it. An error raised by an unwrapped call stays pending and is
    // reported at the next wrapped one, so the printed line can be later than the culprit.
    GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    // Prints the file name without its directories: a path of a/b/X.cpp becomes X.cpp, and a name
    // without a slash is printed whole.
    const char* slash = std::strrchr(file, '/');
    ConsolePrintf("OpenGLES error 0x%04X in %s:%i\n", unsigned(error), slash != nullptr ? slash + 1 : file, line);
}

void InitRenderingGLES()
{
    SInt32 api = GetPlatformRenderingHooks().getSelectedRenderingAPI();
    // For any other API the support flags keep the values they had.
    if (api != apiOpenGLES2 && api != apiOpenGLES3) {
        RaiseSurfaceAssertion("api == apiOpenGLES2 || api == apiOpenGLES3", __LINE__);
        return;
    }
    if (api == apiOpenGLES2) {
        supportsDiscard = VexilHasGLExtension("GL_EXT_discard_framebuffer");
        supportsMSAA = VexilHasGLExtension("GL_APPLE_framebuffer_multisample");
        supportsPackedDepthStencil = VexilHasGLExtension("GL_OES_packed_depth_stencil");
    } else {
        // Framebuffer invalidation, multisampled renderbuffers and packed depth-stencil are core
        // in ES 3, so no extension is looked up.
        supportsDiscard = supportsMSAA = supportsPackedDepthStencil = true;
    }
}

void SetUpSystemBuffersGLES(VexilDisplaySurfaceGLES* surface)
{
    EAGLCurrentContextScope scope(surface->context.get());
    // Releasing first keeps a rebuild from leaking the earlier names. It can also delete the depth
    // buffer, which then has to be set up again.
    ReleaseSystemBuffersGLES(surface);
    // The drawable is opaque RGBA8 without retained backing: the stand-in's only kind.
    if (surface->layer != nullptr)
        surface->layer->SetOpaque(true);
    // The multisampled storage and the engine's colour handles read this format later, which is
    // one reason why the system buffers come first.
    surface->colorFormat = GL_RGBA8;

    GLES_CHK(glGenRenderbuffers(1, &surface->systemColorRB));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
    // The layer supplies size and memory of the renderbuffer bound just above, so no storage call
    // of its own follows.
    AttachDrawableStorageGLES(surface->context.get(), surface->layer);

    GLES_CHK(glGenFramebuffers(1, &surface->systemFB));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->systemColorRB));
}

void ReleaseSystemBuffersGLES(VexilDisplaySurfaceGLES* surface)
{
    EAGLCurrentContextScope scope(surface->context.get());
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    if (surface->systemColorRB != 0) {
        // The drawable is detached while the renderbuffer still exists and is bound; after the
        // deletion there would be nothing to detach it from.
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
        DetachDrawableStorageGLES(surface->context.get());
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
        DeleteRenderbuffer(surface->systemColorRB);
    }
    // Without a target or multisampled buffer the depth buffer hangs on the system framebuffer.
    if (surface->targetFB == 0 && surface->msaaFB == 0)
        DeleteRenderbuffer(surface->depthRB);
    DeleteFramebuffer(surface->systemFB);
}

void SetUpTargetBuffersGLES(VexilDisplaySurfaceGLES* surface)
{
    EAGLCurrentContextScope scope(surface->context.get());
    ReleaseTargetBuffersGLES(surface);

    // With a system size of 64 by 48, a target of 32 by 24 gets its own texture and framebuffer. A
    // target of 64 by 48 without the texture cache gets none, and the engine draws straight into
    // the system framebuffer or the multisampled one.
    bool scaled = surface->targetW != surface->systemW || surface->targetH != surface->systemH;
    if (scaled || surface->useCVTextureCache) {
        if (surface->useCVTextureCache)
            surface->cvTextureCache = CreateCVTextureCache();
        // The target lives in a pixel buffer when a cache is there; a failed cache falls back to a plain texture.
        if (surface->cvTextureCache != nullptr)
            surface->cvTextureCacheTexture = CreateCVTargetTexture(surface->cvTextureCache, surface->targetW,
                                                                   surface->targetH, &surface->cvPixelBuffer);
        // A texture from the cache arrives with its storage, so only its name is fetched here and
        // the allocation further down is skipped for it.
        if (surface->cvTextureCacheTexture != nullptr)
            surface->targetColorRT = GetGLTextureFromCVTextureCache(surface->cvTextureCacheTexture);
        else
            GLES_CHK(glGenTextures(1, &surface->targetColorRT));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, surface->targetColorRT));
        // Linear filtering smooths the scaling to the drawable. The minifying filter must be set
        // in any case: GL's default expects mipmaps, and this texture has only level 0. Clamping
        // keeps opposite edges from bleeding into each other.
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        if (surface->cvTextureCacheTexture == nullptr)
            GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(surface->targetW), GLsizei(surface->targetH), 0,
                                  GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
        GLES_CHK(glGenFramebuffers(1, &surface->targetFB));
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFB));
        GLES_CHK(
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->targetColorRT, 0));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
        TextureBindingChangedGLES();  // the active unit holds no texture now, whatever the device bound there
    }

    // The multisampled buffer has the target's size, because the resolve in PreparePresentGLES
    // copies it one to one. It is made with or without a separate target.
    if (MultisamplingOn(surface)) {
        GLES_CHK(glGenRenderbuffers(1, &surface->msaaColorRB));
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->msaaColorRB));
        GLES_CHK(glGenFramebuffers(1, &surface->msaaFB));
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->msaaFB));
        RenderbufferStorage(surface->msaaSamples, surface->colorFormat, GLsizei(surface->targetW),
                            GLsizei(surface->targetH));
        GLES_CHK(
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->msaaColorRB));
    }
}

void ReleaseTargetBuffersGLES(VexilDisplaySurfaceGLES* surface)
{
    EAGLCurrentContextScope scope(surface->context.get());
    // Noted before the name is zeroed, for the binding notice at the end.
    const bool hadTarget = surface->targetColorRT != 0;
    // A target from the video texture cache is the cache's to free.
    if (surface->targetColorRT != 0 && surface->cvTextureCacheTexture == nullptr)
        GLES_CHK(glDeleteTextures(1, &surface->targetColorRT));
    surface->targetColorRT = 0;
    // The texture goes before the pixel buffer and the cache it was made from.
    for (void** field : {&surface->cvTextureCacheTexture, &surface->cvPixelBuffer, &surface->cvTextureCache}) {
        iOS::CFRelease(*field);
        *field = nullptr;
    }
    DeleteFramebuffer(surface->targetFB);
    DeleteRenderbuffer(surface->msaaColorRB);
    DeleteFramebuffer(surface->msaaFB);
    // A deleted target texture is unbound wherever the device had it bound, and its name comes back.
    if (hadTarget)
        TextureBindingChangedGLES();
}

void SetUpDepthBufferGLES(VexilDisplaySurfaceGLES* surface)
{
    EAGLCurrentContextScope scope(surface->context.get());
    // Comes before the check for disabled depth, so switching depth off on a rebuild frees the old
    // buffer and leaves the name 0; BindEngineSurfacesGLES then gives the engine a placeholder.
    ReleaseDepthBufferGLES(surface);
    if (surface->disableDepthAndStencil)
        return;

    surface->depthFormat = supportsPackedDepthStencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    GLES_CHK(glGenRenderbuffers(1, &surface->depthRB));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->depthRB));
    // Size and sample count must match the colour buffer on the same framebuffer, or GL treats the
    // framebuffer as incomplete. Hence the target's size, not the system's.
    RenderbufferStorage(MultisamplingOn(surface) ? surface->msaaSamples : 1, surface->depthFormat,
                        GLsizei(surface->targetW), GLsizei(surface->targetH));

    // The depth buffer belongs where the engine draws: the multisampled framebuffer if there is
    // one, else the target's, else the system's. BindEngineSurfacesGLES picks in the same order,
    // and the two must agree.
    uint32_t framebuffer = surface->msaaFB != 0     ? surface->msaaFB
                           : surface->targetFB != 0 ? surface->targetFB
                                                    : surface->systemFB;
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface->depthRB));
    // With the packed format one renderbuffer serves both attachments; without it the surface has
    // no stencil.
    if (supportsPackedDepthStencil)
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface->depthRB));
}

void ReleaseDepthBufferGLES(VexilDisplaySurfaceGLES* surface)
{
    EAGLCurrentContextScope scope(surface->context.get());
    DeleteRenderbuffer(surface->depthRB);
}

void BindEngineSurfacesGLES(VexilDisplaySurfaceGLES* surface)
{
    // Starts from the system framebuffer and is overridden below. The multisampled buffer wins
    // over a target because the target is only filled from it at present. Texture and renderbuffer
    // names exclude each other: the unused one is 0.
    uint32_t framebuffer = surface->systemFB, colorTexture = 0, colorRenderbuffer = surface->systemColorRB;
    if (surface->msaaFB != 0) {
        framebuffer = surface->msaaFB;
        colorRenderbuffer = surface->msaaColorRB;
    } else if (surface->targetFB != 0) {
        framebuffer = surface->targetFB;
        colorTexture = surface->targetColorRT;
        colorRenderbuffer = 0;
    }
    const RenderSurfaceDesc target = {SInt32(surface->targetW), SInt32(surface->targetH), surface->msaaSamples, 1};
    // The present handle is passed in and the answer stored back, so that a rebuild can keep the
    // handle the engine already holds.
    surface->renderColorBuffer = SurfaceFromGLBuffer(surface->renderColorBuffer, true, colorTexture, colorRenderbuffer,
                                                     surface->colorFormat, target);
    if (surface->depthRB != 0)
        surface->renderDepthBuffer =
            SurfaceFromGLBuffer(surface->renderDepthBuffer, false, 0, surface->depthRB, surface->depthFormat, target);
    else
        surface->renderDepthBuffer = PlaceholderSurface(ContextAPI(surface), surface->renderDepthBuffer, false, target);
    BindSurfacesToFramebufferGLES(surface->renderColorBuffer, surface->renderDepthBuffer, framebuffer);

    // When the engine draws somewhere other than the drawable, the drawable needs its own pair for
    // the final copy. Its depth is a placeholder, since the real depth buffer hangs on the
    // framebuffer the engine draws into.
    if (surface->msaaFB != 0 || surface->targetFB != 0) {
        const RenderSurfaceDesc system = {SInt32(surface->systemW), SInt32(surface->systemH), 1, 1};
        surface->systemColorBuffer = SurfaceFromGLBuffer(surface->systemColorBuffer, true, 0, surface->systemColorRB,
                                                         surface->colorFormat, system);
        surface->systemDepthBuffer = PlaceholderSurface(ContextAPI(surface), surface->systemDepthBuffer, false, system);
        BindSurfacesToFramebufferGLES(surface->systemColorBuffer, surface->systemDepthBuffer, surface->systemFB);
    } else {
        // The pair of an earlier target is the device's to free, or it would outlive every use.
        DestroyRenderSurface(ContextAPI(surface), surface->systemColorBuffer);
        DestroyRenderSurface(ContextAPI(surface), surface->systemDepthBuffer);
        surface->systemColorBuffer = nullptr;
        surface->systemDepthBuffer = nullptr;
    }
}

void ReleaseEngineSurfacesGLES(VexilDisplaySurfaceGLES* surface)
{
    // Read once, as the handles of one surface belong to the same API. Each handle is nulled after
    // its destruction, so a later binding starts from null and PreparePresentGLES reports a
    // missing pair instead of using a freed one.
    SInt32 api = ContextAPI(surface);
    for (RenderSurfaceBase** handle : {&surface->renderColorBuffer, &surface->systemColorBuffer,
                                       &surface->renderDepthBuffer, &surface->systemDepthBuffer}) {
        DestroyRenderSurface(api, *handle);
        *handle = nullptr;
    }
}

void PreparePresentGLES(VexilDisplaySurfaceGLES* surface)
{
    {
        EAGLCurrentContextScope scope(surface->context.get());
        // Where finished single-sampled pixels end up: the target's framebuffer if there is one,
        // else the drawable's. Without multisampling the engine has already drawn there.
        uint32_t resolved = surface->targetFB != 0 ? surface->targetFB : surface->systemFB;
        const bool screenshot = surface->allowScreenshot && IsScreenshotPending();
        // Unseen frames are read by the screenshot only, which is taken before a target is drawn over the drawable.
        if (MultisamplingOn(surface) && (!framesUnseen || screenshot)) {
            GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->msaaFB));
            GLES_CHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved));
            const GLenum depthStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
            // Only colour is resolved, so depth and stencil are dropped before the copy and need
            // not be written back to memory.
            Invalidate(GL_READ_FRAMEBUFFER, 2, depthStencil);
            GLint w = GLint(surface->targetW), h = GLint(surface->targetH);
            // The whole frame, whatever scissor the engine's last pass left on (GL scissors a blit as it does
            // a draw); the engine's state is put back for its next frame.
            const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
            if (scissored)
                GLES_CHK(glDisable(GL_SCISSOR_TEST));
            // ES 3 resolves multisampled pixels only between equal rectangles, so this copy cannot
            // scale; fitting the target to the drawable is a separate draw below.
            GLES_CHK(glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST));
            if (scissored)
                GLES_CHK(glEnable(GL_SCISSOR_TEST));
        }
        // Taken after the resolve, when the framebuffer holds the whole frame, and at the target's
        // size rather than the drawable's. Binding to GL_FRAMEBUFFER sets the read binding too.
        if (screenshot) {
            GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, resolved));
            CaptureScreenshot();
        }
    }

    if (surface->targetColorRT != 0 && !framesUnseen) {
        // The main display's context is used even when the surface belongs to another display,
        // because the steps below go through the engine's device.
        EAGLCurrentContextScope scope(GetMainDisplayContextGLES());
        // The pair is missing when BindEngineSurfacesGLES has not run since the target was made.
        // The copy is then skipped, while the discards below still run.
        if (surface->systemColorBuffer == nullptr || surface->systemDepthBuffer == nullptr) {
            RaiseSurfaceAssertion("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0", __LINE__);
        } else {
            // The system pair stays the back buffer after this; PrepareFrameGLES puts the render
            // pair back for the next frame.
            SetBackBufferSurfaces(surface->systemColorBuffer, surface->systemDepthBuffer);
            SetRenderTargetForPresent(surface->systemColorBuffer, surface->systemDepthBuffer);
            BlitToSystemBuffersGLES(surface->targetColorRT, surface->targetW, surface->targetH, surface->systemW,
                                    surface->systemH);
        }
    }

    // Has to come last: the resolve, the screenshot and the scaled copy all read contents that are
    // given up here.
    if (supportsDiscard) {
        EAGLCurrentContextScope scope(surface->context.get());
        const GLenum all[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (surface->msaaFB != 0) {
            // Bound again: the blit over the drawable may have left the system framebuffer bound for reading,
            // and discarding its colour would discard the frame.
            GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->msaaFB));
            Invalidate(GL_READ_FRAMEBUFFER, 3, all);
        }
        if (surface->targetFB != 0) {
            GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFB));
            Invalidate(GL_FRAMEBUFFER, 3, all);
        }
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
        // Starting at the second entry leaves colour out, since the drawable's colour is the
        // picture PresentGLES is about to show.
        Invalidate(GL_FRAMEBUFFER, 2, all + 1);
    }
}

void PresentGLES(VexilDisplaySurfaceGLES* surface)
{
    // A surface whose system buffers have not been made yet, or were released, has nothing to
    // show.
    if (surface->context == nullptr || surface->systemColorRB == 0)
        return;
    EAGLCurrentContextScope scope(surface->context.get());
    // The context presents the renderbuffer that is bound, and the steps before may have left
    // another one there.
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
    surface->context->PresentRenderbuffer();
}

void PrepareFrameGLES(VexilDisplaySurfaceGLES* surface)
{
    SetBackBufferSurfaces(surface->renderColorBuffer, surface->renderDepthBuffer);
    // The screenshot of a frame is asked for before the frame starts (the frame limit, after the present before).
    if (framesUnseen && unseenFramesDiscarded && surface->context != nullptr && ContextAPI(surface) == apiOpenGLES3) {
        // Rasteriser discard is context state that lasts until changed, so it is set on each such
        // frame. A pending screenshot needs real pixels and turns it off for its frame; the next
        // frame without one turns it on again.
        EAGLCurrentContextScope scope(surface->context.get());
        if (surface->allowScreenshot && IsScreenshotPending())
            GLES_CHK(glDisable(GL_RASTERIZER_DISCARD));
        else
            GLES_CHK(glEnable(GL_RASTERIZER_DISCARD));
    }
}
