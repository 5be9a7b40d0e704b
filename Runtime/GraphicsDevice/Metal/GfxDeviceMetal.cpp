// The Metal device's creation, capabilities, frames, render targets and render passes, and the shell's entry
// points.
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxRenderingHooks.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Metal/Internal/DeviceMetal.h"
#include "Runtime/Platform/iOS/DevicePlatformHooksGLES.h"
#include "Runtime/Platform/iOS/PlatformCameraHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"

#include <algorithm>

namespace {

// In the order the device looks them up.
const char* const kDescriptorClasses[14] = {
    "MTLDepthStencilDescriptor",
    "MTLStencilDescriptor",
    "MTLRenderPipelineDescriptor",
    "MTLRenderPipelineColorAttachmentDescriptor",
    "MTLRenderPassDescriptor",
    "MTLRenderPassAttachmentDescriptor",
    "MTLRenderPassColorAttachmentDescriptor",
    "MTLRenderPassDepthAttachmentDescriptor",
    "MTLRenderPassStencilAttachmentDescriptor",
    "MTLSamplerDescriptor",
    "MTLVertexDescriptor",
    "MTLVertexAttributeDescriptor",
    "MTLVertexBufferLayoutDescriptor",
    "MTLTextureDescriptor",
};

// Every value here is a constant except the renderer name; the device is not asked about its
// features. Format entries that the two loops do not name keep whatever the caps object held
// before.
void FillMetalCaps(GraphicsCaps& caps, const std::string& deviceName)
{
    ConsolePrintf("Initializing Metal device caps\n");
    caps.renderer = deviceName;
    caps.vendor = "Apple";
    caps.version = caps.fullVersion = caps.driverVersion = "Metal";
    caps.reservedId = 0;
    caps.shaderLevel = 30;
    caps.alwaysBoundChannels = 0;
    caps.videoMemoryMB = 128;
    caps.maxLights = 8;
    caps.maxAnisotropy = caps.maxShaderTextureUnits = caps.maxTextureCoordSets = caps.maxTextureUnits = 16;
    caps.maxTextureSize = caps.maxCubeMapSize = caps.maxRenderTextureSize = 4096;
    caps.maxRenderTargets = 4;
    caps.npotTextures = caps.npotRenderTextures = 2;
    caps.hasAnisoFilter = caps.hasMipLevelBias = caps.hasMipMaxLevel = caps.hasBlendSquare = true;
    caps.hasSeparateAlphaBlend = caps.hasBlendSubtract = caps.hasBlendMinMax = caps.hasRenderTextureMipMaps = true;
    caps.hasSRGBReadWrite = caps.hasRenderToTexture = caps.hasRenderToCubeMap = caps.hasDepthTexture = true;
    caps.hasNativeShadowMap = caps.hasHalfFloatVertices = true;
    caps.hasGPUSkinning = caps.hasShadowCollectorPass = caps.lightPassFlag = caps.disableSoftShadows = false;
    // The surfaces of this device have stencil textures and multisampled colour textures.
    caps.hasStencil = caps.hasRenderTargetStencil = caps.hasDepthStencilTexture = true;
    caps.hasStencilWithDepthTexture = caps.hasMultiSample = true;
    caps.hasDepthBufferAsTexture = caps.hasHalfRenderTextureFiltering = caps.hasDepthRenderTextureFiltering = true;
    caps.immediateUsesDynamicVBO = true;
    for (SInt32 f : {14, 30, 31, 32, 33, 41, 42, 43, 44, 45, 46, 47, 15, 16, 17, 18, 19, 20})
        caps.textureFormatSupport[f] = true;
    // Written after the loop, so false stands whatever the list above contains. The two
    // render-texture formats below are handled in the same way.
    caps.textureFormatSupport[kTexFormatR16] = false;
    for (SInt32 f : {0, 1, 2, 3, 4, 5, 6, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        caps.renderTextureFormatSupport[f] = true;
    caps.renderTextureFormatSupport[kRTFormatARGB64] = caps.renderTextureFormatSupport[kRTFormatBGRA32] = false;
    caps.gles = GraphicsCapsGLES();
}

}  // namespace

// ---- Creation ----

GfxDevice* CreateGfxDeviceMetal()
{
    // The display is set up, its size logged and the camera window set before the device is asked
    // for, so these happen even when the result is null.
    const PlatformRenderingHooks& shell = GetPlatformRenderingHooks();
    SInt32 width = 0, height = 0;
    shell.initMainDisplayRendering(&width, &height);
    ConsolePrintf("Init: screen size %ix%i\n", width, height);
    const float window[4] = {0, 0, float(width), float(height)};
    GetPlatformCameraHooks().setCameraWindowRect(window);
    MTL::Device* device = shell.getMetalDevice();
    if (device == nullptr)
        return nullptr;
    // The caps are shared with whichever device ends up in use, so they are overwritten only once
    // a Metal device is known to exist.
    FillMetalCaps(GetGraphicsCaps(), device->name());
    return new GfxDeviceMetal(device, shell.getMetalBundle());
}

GfxDeviceMetal* GetGfxDeviceMetal()
{
    // The renderer check is what makes the downcast valid; the constructor sets the value that it
    // compares.
    GfxDevice* device = GetUncheckedGfxDevice();
    return device != nullptr && device->GetRenderer() == kGfxRendererMetal ? static_cast<GfxDeviceMetal*>(device)
                                                                           : nullptr;
}

void GfxDeviceMetal::ResetBackBufferRecord(RenderSurfaceMetal& record, bool color)
{
    record.texture = nullptr;
    record.secondTexture = nullptr;
    // Assigning the base part resets the plain fields but does not reach the two texture
    // references, which are cleared separately above. The sample count and the colour flag must
    // follow this line, or the reset would overwrite them.
    static_cast<RenderSurfaceBase&>(record) = RenderSurfaceBase();
    record.samples = 1;
    record.colorSurface = color ? 1 : 0;
}

// The device takes its own reference to the Metal device. The member is not cleared in the
// destructor's body, so it outlives the objects released there.
GfxDeviceMetal::GfxDeviceMetal(MTL::Device* device, MTL::Bundle* bundle)
    : m_Device(MTL::Ref<MTL::Device>::Retained(device))
{
    // The index in m_Classes is the index in kDescriptorClasses, and other code uses it as a bare
    // number: BeginRenderPass takes 4 for the pass and 6, 7 and 8 for its colour, depth and
    // stencil attachments. Reordering the table breaks those uses.
    for (int i = 0; i < 14; ++i) {
        m_Classes[i] = bundle != nullptr ? bundle->classNamed(kDescriptorClasses[i]) : nullptr;
        // A missing class is logged and construction goes on, so code that makes a descriptor has
        // to test the result, as BeginRenderPass does.
        if (m_Classes[i] == nullptr)
            VEXIL_ERROR(FormatString("Metal: the framework has no class %s", kDescriptorClasses[i]).c_str());
    }
    ResetBackBufferRecord(m_BackColor, true);
    ResetBackBufferRecord(m_BackDepth, false);
    SetBackBufferColorSurface(&m_BackColor);
    SetBackBufferDepthSurface(&m_BackDepth);
    m_Ring.Init(m_Device.get());
    // The ring is opened at frame 0 here because StartFrameRendering passes it a frame number only
    // later.
    m_Ring.StartFrame(0);
    m_World.SetIdentity();
    m_Projection.SetIdentity();
    m_DeviceProjection.SetIdentity();
    m_WorldView.SetIdentity();
    InvalidateState();
    ResetFrameStats();
    m_Renderer = kGfxRendererMetal;
    m_CapabilityBytes[0] = m_CapabilityBytes[1] = 0;
    m_CapabilityValue = 2;
    m_StoredModeValue = -1;
    m_DepthBias = m_SlopeDepthBias = 0;
    m_ForcedCullMode = kCullUnknown;
    m_UserBackfaceMode = false;
    m_OddNegativeScale = m_Wireframe = false;
    // One float4 of ones, kept in a buffer for vertex attributes that the bound streams do not
    // supply.
    const float ones[4] = {1, 1, 1, 1};
    m_DefaultAttribute = m_Device->newBufferWithBytes(ones, sizeof(ones), 0);
}

GfxDeviceMetal::~GfxDeviceMetal()
{
    // The base class's objects and the dynamic vertex buffer go first, while the ring, the caches
    // and the texture table still exist.
    ReleaseBaseGPUObjects();
    ReleaseDynamicVBO();
    m_Encoder = nullptr;
    m_Pipelines.clear();
    m_DepthStencils.clear();
    m_Samplers.clear();
    m_Declarations.Clear();
    m_Ring.Release();
    m_DefaultAttribute = nullptr;
    // The registry would otherwise answer textures that go with the device.
    for (const auto& entry : m_Textures)
        UnregisterGfxNativeTexture(entry.first);
    m_Textures.clear();
}

// ---- State invalidation ----

void GfxDeviceMetal::InvalidateState()
{
    GfxDevice::InvalidateState();
    // Marks everything as unsent, so the next draw sends its full state again. This is needed
    // whenever a new encoder follows, because a Metal render encoder inherits nothing from the one
    // before it.
    m_RasterDirty = m_DepthStencilDirty = true;
    m_TexturesDirty = true;
    for (int s = 0; s < 4; ++s) {
        m_StreamBuffers[s] = nullptr;
        // No real offset is -1, so the comparison with the next stream cannot match by chance and
        // the buffer is bound again.
        m_StreamOffsets[s] = -1;
    }
    m_LastPipeline = nullptr;
    m_StencilRef = -1;
    for (FixedFunctionState::Unit& unit : m_FF.units)
        unit = FixedFunctionState::Unit();
    m_FF.unitCount = 0;
}

// ---- Frames ----

void GfxDeviceMetal::EnsureCommandBuffer()
{
    // Does nothing while a buffer is held; after TakeCommandBuffer the next call makes a new one.
    // If the shell returns no queue, the one retained earlier is used, and without any queue the
    // buffer stays null and BeginRenderPass drops the pass.
    if (m_CommandBuffer)
        return;
    if (MTL::CommandQueue* queue = GetPlatformRenderingHooks().getMetalCommandQueue())
        m_Queue = MTL::Ref<MTL::CommandQueue>::Retained(queue);
    if (m_Queue)
        m_CommandBuffer = m_Queue->commandBuffer();
}

void GfxDeviceMetal::StartFrameRendering(RenderSurfaceBase* color, RenderSurfaceBase* depth, SInt32 frameNumber)
{
    EnsureCommandBuffer();
    SetBackBufferSurfaces(color, depth);
    // 2 means that the old contents are not needed. It is set after SetBackBufferSurfaces, whose
    // copy of the base part would overwrite it.
    m_BackColor.loadAction = 2;
    m_BackDepth.loadAction = 2;
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, &m_BackColor, &m_BackDepth);
    setup.cubeFace = 0;
    SetRenderTargets(setup);
    // The builder moved the one-shot bytes into the set-up; this device reads them from the surfaces when the
    // pass begins, so they go back there: the first pass of a frame does not load the drawable.
    m_BackColor.loadAction = setup.colorLoadAction[0];
    m_BackDepth.loadAction = setup.depthLoadAction;
    m_FrameNumber = frameNumber;
    m_Ring.StartFrame(frameNumber);
}

// Copies the shell's surfaces into the device's own two records, so the addresses held in m_Setup
// stay the same from frame to frame while the textures behind them change. A null surface leaves
// its record as it was, and a record passed to itself is skipped.
void GfxDeviceMetal::SetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    auto copy = [](RenderSurfaceMetal& record, RenderSurfaceBase* from) {
        if (from == nullptr || from == &record)
            return;
        auto* source = static_cast<RenderSurfaceMetal*>(from);
        // This assignment covers the base part alone, so the two textures are copied by hand. Both
        // surfaces must really be RenderSurfaceMetal objects.
        static_cast<RenderSurfaceBase&>(record) = static_cast<RenderSurfaceBase&>(*source);
        record.texture = source->texture;
        record.secondTexture = source->secondTexture;
    };
    copy(m_BackColor, color);
    copy(m_BackDepth, depth);
}

// Has no equality test, unlike SetRenderTargets: the open pass is ended even when the same pair is
// given again, and the next Clear or draw begins a new one.
void GfxDeviceMetal::SetActiveColorDepth(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    Setup setup = {};
    setup.color[0] = static_cast<RenderSurfaceMetal*>(color);
    setup.depth = static_cast<RenderSurfaceMetal*>(depth);
    setup.count = 1;
    MakeSetupCurrent(setup);
}

// Hands the device's reference to the caller and leaves the member null. The render pass has to be
// ended before this: Metal refuses to commit a buffer with an open encoder, and EndRenderPass
// still needs the buffer for mip generation.
MTL::CommandBuffer* GfxDeviceMetal::TakeCommandBuffer() { return m_CommandBuffer.detach(); }

void GfxDeviceMetal::BeginFrame()
{
    // Several BeginFrame calls can carry the same frame number; the displays are started on the
    // first of them.
    if (m_FrameNumber != m_LastStartedFrame) {
        GetPlatformRenderingHooks().displayManagerStartFrameRendering();
        m_LastStartedFrame = m_FrameNumber;
    }
    m_InsideFrame = true;
    EnsureCommandBuffer();
}

void GfxDeviceMetal::EndFrame() { m_InsideFrame = false; }

void GfxDeviceMetal::PresentFrame()
{
    // The encoder is closed before the shell's callback runs, so the command buffer is ready to be
    // committed. The state is invalidated afterwards because the next frame draws into a new
    // encoder.
    EndRenderPass();
    PresentFrameGLES();  // the platform layer's statistics record and the shell's present callback
    InvalidateState();
}

DynamicVBO* GfxDeviceMetal::CreateDynamicVBO() { return new GenericDynamicVBO(*this, 2, 4 << 20, 64 << 10); }

// ---- Render targets ----

void GfxDeviceMetal::SetRenderTargets(const RenderTargetSetup& request)
{
    // Starts from zeros so that the slots past the count are null; otherwise leftovers there would
    // make two equal requests differ in the byte comparison below.
    Setup setup = {};
    const SInt32 count = std::clamp(request.colorCount, 0, SInt32(kMaxSupportedRenderTargets));
    for (SInt32 i = 0; i < count; ++i)
        setup.color[i] = static_cast<RenderSurfaceMetal*>(request.color[i]);
    setup.depth = static_cast<RenderSurfaceMetal*>(request.depth);
    setup.count = count;
    setup.mip = request.mipLevel;
    setup.face = std::clamp(request.cubeFace, 0, 5);
    // An equal request keeps the open pass and its encoder. The comparison sees the surfaces'
    // addresses, not their fields, so a changed load action does not count as a new set-up.
    if (std::memcmp(&setup, &m_Setup, sizeof(Setup)) == 0)
        return;
    ++m_Stats.renderTargetChanges;
    InvalidateState();
    MakeSetupCurrent(setup);
}

void GfxDeviceMetal::MakeSetupCurrent(const Setup& setup)
{
    // The old pass must end before m_Setup is replaced. EndRenderPass generates mips for the
    // target in m_Setup and then clears its first colour and depth, so in the other order it would
    // do both to the new set-up.
    EndRenderPass();
    m_Setup = setup;
    // 0 means no pass has begun on this set-up, 1 that one is open and 2 that it has ended. In
    // state 0 a Clear can still become the pass's load action.
    m_PassState = 0;
    const RenderSurfaceMetal* first = m_Setup.color[0];
    // The rectangles cover the chosen mip level: a 256x128 surface at mip 2 gives 64x32.
    const SInt32 w = first != nullptr ? first->width >> m_Setup.mip : 0;
    const SInt32 h = first != nullptr ? first->height >> m_Setup.mip : 0;
    const SInt32 rect[4] = {0, 0, w, h};
    std::copy(rect, rect + 4, m_Viewport);
    std::copy(rect, rect + 4, m_Scissor);
}

RenderSurfaceBase* GfxDeviceMetal::GetActiveRenderColorSurface(SInt32 index)
{
    return index >= 0 && index < kMaxSupportedRenderTargets ? m_Setup.color[index] : nullptr;
}

// The mark is read when a pass begins on the surface, so a pass that is already open is not
// affected. A clear of the same surface takes precedence over it.
void GfxDeviceMetal::DiscardContents(RenderSurfaceBase* surface)
{
    if (surface != nullptr)
        surface->loadAction = 2;
}

// These give the size of the full surface, not of the bound mip level, and 0 once EndRenderPass
// has forgotten the first colour surface.
SInt32 GfxDeviceMetal::GetCurrentTargetWidth() const { return m_Setup.color[0] ? m_Setup.color[0]->width : 0; }
SInt32 GfxDeviceMetal::GetCurrentTargetHeight() const { return m_Setup.color[0] ? m_Setup.color[0]->height : 0; }

// ---- Render passes ----

void GfxDeviceMetal::EncodeMipGeneration()
{
    RenderSurfaceMetal* first = m_Setup.color[0];
    // Both bits of 0x82 have to be set: flags of 0x80 alone leave 0x80 after the mask, and no mips
    // are generated. Only the first colour target is considered.
    if (first == nullptr || !first->texture || (first->flags & 0x82) != 0x82 || !m_CommandBuffer)
        return;
    if (MTL::Ref<MTL::BlitCommandEncoder> blit = m_CommandBuffer->blitCommandEncoder()) {
        blit->generateMipmapsForTexture(first->texture.get());
        blit->endEncoding();
    }
}

void GfxDeviceMetal::EndRenderPass()
{
    // Without an open pass nothing happens, so a repeated call leaves m_Setup alone.
    if (m_PassState != 1)
        return;
    if (m_Encoder)
        m_Encoder->endEncoding();
    m_Encoder = nullptr;
    // Comes after endEncoding, since a command buffer takes one open encoder at a time, and before
    // the first colour surface is forgotten, since it reads that surface.
    EncodeMipGeneration();
    m_PassState = 2;
    // Forgetting the surfaces makes the next SetRenderTargets with the same pair differ from
    // m_Setup. Otherwise it would be filtered out and the state would stay at 2, so the next Clear
    // would draw a quad instead of starting a pass.
    m_Setup.color[0] = nullptr;
    m_Setup.depth = nullptr;
}

void GfxDeviceMetal::BeginRenderPass(UInt32 clearFlags, const float color[4], float depth, SInt32 stencil)
{
    auto pass = MTL::New<MTL::RenderPassDescriptor>(m_Classes[4]);
    if (!pass || !m_CommandBuffer) {
        m_PassState = 1;  // the commands of this pass are dropped: there is nothing to encode into
        return;
    }
    // A requested clear wins over a discard, and a discard wins over loading. The bits are 1 for
    // colour, 2 for depth and 4 for stencil: with flags of 3 and a discarded depth surface, depth
    // is cleared and stencil is not loaded.
    auto loadAction = [&](const RenderSurfaceMetal* surface, UInt32 bit) {
        if ((clearFlags & bit) != 0)
            return MTL::LoadActionClear;
        return surface->loadAction == 2 ? MTL::LoadActionDontCare : MTL::LoadActionLoad;
    };
    for (SInt32 i = 0; i < m_Setup.count; ++i) {
        RenderSurfaceMetal* surface = m_Setup.color[i];
        if (surface == nullptr || !surface->texture)
            continue;
        auto a = MTL::New<MTL::RenderPassColorAttachmentDescriptor>(m_Classes[6]);
        if (!a)
            continue;
        a->texture = surface->texture;
        a->slice = UInt64(m_Setup.face);
        a->level = UInt64(m_Setup.mip);
        a->clearColor = {color[0], color[1], color[2], color[3]};
        a->loadAction = loadAction(surface, 1u);
        // A multisampled target is resolved into its second texture whatever its store action
        // says, and the samples themselves are not kept.
        if (surface->samples > 1) {
            a->storeAction = MTL::StoreActionMultisampleResolve;
            a->resolveTexture = surface->secondTexture;
        } else {
            a->storeAction = surface->storeAction == 1 ? MTL::StoreActionDontCare : MTL::StoreActionStore;
        }
        pass->colorAttachments[i] = a;
    }
    if (RenderSurfaceMetal* d = m_Setup.depth) {
        // Multisampled depth and stencil are not stored, even when the surface does not ask for
        // that.
        const MTL::StoreAction store =
            d->storeAction == 1 || d->samples > 1 ? MTL::StoreActionDontCare : MTL::StoreActionStore;
        if (d->texture) {
            auto a = MTL::New<MTL::RenderPassDepthAttachmentDescriptor>(m_Classes[7]);
            if (a) {
                a->texture = d->texture;
                a->slice = UInt64(m_Setup.face);
                a->clearDepth = depth;
                a->loadAction = loadAction(d, 2u);
                a->storeAction = store;
                pass->depthAttachment = a;
            }
        }
        // On a depth surface the second texture holds the stencil, while on a colour surface it is
        // the resolve target.
        if (d->secondTexture) {
            auto a = MTL::New<MTL::RenderPassStencilAttachmentDescriptor>(m_Classes[8]);
            if (a) {
                a->texture = d->secondTexture;
                a->slice = UInt64(m_Setup.face);
                a->clearStencil = UInt32(stencil);
                a->loadAction = loadAction(d, 4u);
                a->storeAction = store;
                pass->stencilAttachment = a;
            }
        }
    }
    m_Encoder = m_CommandBuffer->renderCommandEncoderWithDescriptor(pass.get());
    // Set even when no encoder came back. EnsureRenderPass then does not try again for the same
    // pass, and the calls guarded by m_Encoder do nothing.
    m_PassState = 1;
    if (!m_Encoder)
        return;
    // A new encoder knows nothing of rectangles set before it existed, so the stored ones are sent
    // here.
    m_Encoder->setViewport(
        {double(m_Viewport[0]), double(m_Viewport[1]), double(m_Viewport[2]), double(m_Viewport[3]), 0.0, 1.0});
    m_Encoder->setScissorRect({UInt64(m_Scissor[0]), UInt64(m_Scissor[1]), UInt64(m_Scissor[2]), UInt64(m_Scissor[3])});
}

void GfxDeviceMetal::EnsureRenderPass()
{
    if (m_PassState == 1)
        return;
    // With no clear flags the attachments are loaded or ignored, so these clear values have no
    // effect.
    const float black[4] = {0, 0, 0, 0};
    BeginRenderPass(0, black, 1.0f, 0);
}

void GfxDeviceMetal::Clear(UInt32 flags, const float color[4], float depth, SInt32 stencil)
{
    // The first clear on a new set-up costs no drawing, because it becomes the load action of the
    // pass it opens. Once a pass has begun, that is no longer possible and the clear is drawn as a
    // quad.
    if (m_PassState == 0) {
        BeginRenderPass(flags, color, depth, stencil);
        return;
    }
    GetGfxRenderingHooks().clearViewportWithQuad(flags, color, depth, stencil);
}

// ---- Viewport and scissor ----

void GfxDeviceMetal::SetViewport(SInt32 x, SInt32 y, SInt32 width, SInt32 height)
{
    // The rectangle is remembered in any state and sent at once only to an open encoder; otherwise
    // BeginRenderPass sends it.
    const SInt32 rect[4] = {x, y, width, height};
    std::copy(rect, rect + 4, m_Viewport);
    if (m_PassState == 1 && m_Encoder)
        m_Encoder->setViewport({double(x), double(y), double(width), double(height), 0.0, 1.0});
}

void GfxDeviceMetal::GetViewport(SInt32 rect[4]) const { std::copy(m_Viewport, m_Viewport + 4, rect); }

void GfxDeviceMetal::SetScissorRect(SInt32 x, SInt32 y, SInt32 width, SInt32 height)
{
    const SInt32 rect[4] = {x, y, width, height};
    std::copy(rect, rect + 4, m_Scissor);
    if (m_PassState == 1 && m_Encoder)
        m_Encoder->setScissorRect({UInt64(x), UInt64(y), UInt64(width), UInt64(height)});
}

void GfxDeviceMetal::DisableScissor()
{
    // Metal has no switch for the scissor test, so turning it off means a rectangle as large as
    // the first colour surface.
    const RenderSurfaceMetal* first = m_Setup.color[0];
    SetScissorRect(0, 0, first != nullptr ? first->width : 0, first != nullptr ? first->height : 0);
}

void GfxDeviceMetal::GetScissorRect(SInt32 rect[4]) const { std::copy(m_Scissor, m_Scissor + 4, rect); }

// ---- The shell's entry points ----

void MetalStartFrameRendering(RenderSurfaceBase* color, RenderSurfaceBase* depth, SInt32 frameNumber)
{
    if (GfxDeviceMetal* device = GetGfxDeviceMetal())
        device->StartFrameRendering(color, depth, frameNumber);
}

void MetalSetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (GfxDeviceMetal* device = GetGfxDeviceMetal())
        device->SetBackBufferSurfaces(color, depth);
}

void MetalSetActiveColorDepth(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (GfxDeviceMetal* device = GetGfxDeviceMetal())
        device->SetActiveColorDepth(color, depth);
}

MTL::CommandBuffer* MetalTakeCommandBuffer()
{
    GfxDeviceMetal* device = GetGfxDeviceMetal();
    return device != nullptr ? device->TakeCommandBuffer() : nullptr;
}

MTL::CommandBuffer* MetalCurrentCommandBuffer()
{
    GfxDeviceMetal* device = GetGfxDeviceMetal();
    return device != nullptr ? device->CurrentCommandBuffer() : nullptr;
}

void MetalSetCompletedFrame(SInt32 frameNumber)
{
    if (GfxDeviceMetal* device = GetGfxDeviceMetal())
        device->SetCompletedFrame(frameNumber);
}

SInt32 MetalCompletedFrame()
{
    GfxDeviceMetal* device = GetGfxDeviceMetal();
    return device != nullptr ? device->GetRing().GetCompletedFrame() : 0;
}

void MetalEndRenderPass()
{
    if (GfxDeviceMetal* device = GetGfxDeviceMetal())
        device->EndRenderPass();
}
