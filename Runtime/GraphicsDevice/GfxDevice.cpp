#include "Runtime/GraphicsDevice/GfxDevice.h"

#include "Runtime/Foundation/ProcessorTicks.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"

#include <atomic>
#include <unordered_map>

namespace {

GfxDevice* s_Device = nullptr;
std::atomic<SInt32> s_TextureIDCounter{0};

std::unordered_map<SInt32, uintptr_t>& NativeTextures()
{
    static std::unordered_map<SInt32, uintptr_t> s_Textures;
    return s_Textures;
}

}  // namespace

void InitRenderTargetSetup(RenderTargetSetup& setup, RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    setup = RenderTargetSetup();
    setup.color[0] = color;
    setup.depth = depth;
    setup.colorCount = color != nullptr ? 1 : 0;
    setup.mipLevel = 0;
    setup.cubeFace = -1;
    if (color != nullptr) {
        setup.colorLoadAction[0] = color->loadAction;
        setup.colorStoreAction[0] = color->storeAction;
        color->loadAction = color->storeAction = 0;
    }
    if (depth != nullptr) {
        setup.depthLoadAction = depth->loadAction;
        setup.depthStoreAction = depth->storeAction;
        depth->loadAction = depth->storeAction = 0;
    }
}

GfxDevice::GfxDevice() = default;
GfxDevice::~GfxDevice() = default;

void GfxDevice::ResetFrameStats()
{
    m_Stats.drawCalls = 0;
    m_Stats.renderTargetChanges = 0;
}

void GfxDevice::BeginFrameStats()
{
    m_Stats.insideFrame = true;
    m_Stats.frameStartTicks = GetProcessorTicks();
}

void GfxDevice::EndFrameStats()
{
    m_Stats.insideFrame = false;
    m_Stats.frameTicks += GetProcessorTicks() - m_Stats.frameStartTicks;
}

SInt32 GfxDevice::AllocateTextureID() { return s_TextureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1; }

void GfxDevice::RegisterNativeTexture(SInt32 textureID, uintptr_t handle) { NativeTextures()[textureID] = handle; }

void GfxDevice::UnregisterNativeTexture(SInt32 textureID) { NativeTextures().erase(textureID); }

uintptr_t GfxDevice::GetRegisteredNativeTexture(SInt32 textureID)
{
    auto found = NativeTextures().find(textureID);
    return found != NativeTextures().end() ? found->second : 0;
}

bool IsGfxDevice() { return s_Device != nullptr; }
GfxDevice& GetGfxDevice() { return *s_Device; }
GfxDevice* GetUncheckedGfxDevice() { return s_Device; }
void SetGfxDevice(GfxDevice* device) { s_Device = device; }

GfxDevice* CreateRealGfxDevice(SInt32 type)
{
    switch (type) {
    case kGfxRendererOpenGLES20:
        return CreateGfxDeviceGLES20();
    case kGfxRendererOpenGLES30:
        return CreateGfxDeviceGLES30();
    default:
        return nullptr;  // Metal: no Metal on this machine, so the shell never selects it
    }
}

bool CreateGfxDevice()
{
    SInt32 type = kGfxRendererNone;
    switch (VexilGetRenderingAPI()) {
    case 2:
        type = kGfxRendererOpenGLES20;
        break;
    case 3:
        type = kGfxRendererOpenGLES30;
        break;
    case 4:
        type = kGfxRendererMetal;
        break;
    default:
        break;
    }
    // Every device of this system is created directly: no threaded front.
    SetGfxDevice(CreateRealGfxDevice(type));
    return IsGfxDevice();
}

bool InitializeGfxDevice()
{
    if (IsGfxDevice())
        return true;
    return CreateGfxDevice();
}

void DestroyGfxDevice()
{
    GfxDevice* device = s_Device;
    if (device == nullptr)
        return;
    delete device;  // its destructor still sees itself installed, then it is gone
    s_Device = nullptr;
}
