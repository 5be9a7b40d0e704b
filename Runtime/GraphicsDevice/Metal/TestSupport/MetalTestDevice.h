/*
 * Gives tests a working Metal device without an app shell around it. The rendering hooks read one
 * shared Shell object, so InstallShell has to fill it before the device is created and it must
 * outlive that device. MetalDeviceTest keeps this order: SetUp installs the shell, creates the
 * device, wraps the textures in surfaces and starts a frame, and TearDown finishes pending work
 * before it takes these apart. Tests act through Device() and check the recorded Metal calls with
 * EncoderLog and CountLines.
 */
#pragma once
// The Metal device on the Metal stand-in, for tests: the shell's Metal hooks answer a stand-in device, bundle and
// command queue; the device is created through the creation path and installed; the back buffer is a
// 256 x 128 BGRA8 drawable texture with a depth and a stencil texture, started as frame 1. The call log is
// emptied after set-up so that each test sees its own calls.
#include "Platform/Metal/Metal.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GraphicsDevice/Metal/Internal/DeviceMetal.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MetalTest {

// Owns the objects that the hooks hand out as raw pointers, and counts the start-frame calls a
// test may want to check.
struct Shell {
    MTL::Ref<MTL::Device> device;
    MTL::Ref<MTL::Bundle> bundle;
    MTL::Ref<MTL::CommandQueue> queue;
    int startFrameCalls = 0;
};
inline Shell& TheShell()
{
    // A local static of an inline function is one object for the whole program, so all test
    // sources and the hooks share it.
    static Shell shell;
    return shell;
}

// With withDevice false the device and queue hooks answer null while the bundle is still there.
inline void InstallShell(bool withDevice)
{
    Shell& shell = TheShell();
    shell.device = withDevice ? MTL::Device::CreateSystemDefaultDevice() : nullptr;
    shell.bundle = MTL::Bundle::MetalFramework();
    shell.queue = withDevice ? shell.device->newCommandQueue() : nullptr;
    shell.startFrameCalls = 0;
    // The lambdas capture nothing and look the shell up when called, so they always answer its
    // current contents.
    SetPlatformRenderingHooks({
        .initMainDisplayRendering =
            [](SInt32* w, SInt32* h) {
                *w = 256;
                *h = 128;
            },
        .getMetalDevice = [] { return TheShell().device.get(); },
        .getMetalBundle = [] { return TheShell().bundle.get(); },
        .getMetalCommandQueue = [] { return TheShell().queue.get(); },
        .displayManagerStartFrameRendering = [] { ++TheShell().startFrameCalls; },
    });
}

// Needs a shell installed with a device, because the texture is created on it.
inline MTL::Ref<MTL::Texture> MakeTexture(MTL::PixelFormat format, UInt64 w, UInt64 h, UInt64 samples = 1)
{
    MTL::Ref<MTL::TextureDescriptor> desc =
        MTL::TextureDescriptor::texture2DDescriptorWithPixelFormat(format, w, h, false);
    desc->sampleCount = samples;
    // Metal requires the multisample type when there is more than one sample.
    if (samples > 1)
        desc->textureType = MTL::TextureType2DMultisample;
    return TheShell().device->newTextureWithDescriptor(desc.get());
}

class MetalDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops fixed-function programs left from an earlier device, so that a test does not start
        // with them.
        DestroyFixedFunctionProgramsMetal();
        InstallShell(true);
        m_Device = static_cast<GfxDeviceMetal*>(CreateGfxDeviceMetal());
        // Ends SetUp here on failure, since all later steps use the device.
        ASSERT_NE(m_Device, nullptr);
        SetGfxDevice(m_Device);
        m_Drawable = MakeTexture(MTL::PixelFormatBGRA8Unorm, 256, 128);
        m_Drawable->setLabel("drawable");
        m_DepthTexture = MakeTexture(MTL::PixelFormatDepth32Float, 256, 128);
        m_DepthTexture->setLabel("depth");
        m_StencilTexture = MakeTexture(MTL::PixelFormatStencil8, 256, 128);
        m_StencilTexture->setLabel("stencil");
        // Width, height, sample count and the back-buffer mark, in the order MetalInitSurface
        // reads them. DestroyRenderSurface ignores back buffers, so TearDown frees these itself.
        const SInt32 size[4] = {256, 128, 1, 1};
        m_Color = MetalInitSurface(nullptr, true, 0, 80, 0, size);
        MetalSetSurfaceTextures(m_Color, m_Drawable.get(), nullptr);
        m_Depth = MetalInitSurface(nullptr, false, 0, 252, 0, size);
        MetalSetSurfaceTextures(m_Depth, m_DepthTexture.get(), m_StencilTexture.get());
        MetalStartFrameRendering(m_Color, m_Depth, 1);
        MTL::ResetCallLog();
    }
    void TearDown() override
    {
        // Taking the command buffer also takes over its reference, hence the explicit release
        // after its work has completed.
        if (MTL::CommandBuffer* buffer = MetalTakeCommandBuffer()) {
            buffer->commit();
            buffer->waitUntilCompleted();
            buffer->release();
        }
        TheShell().queue->waitIdle();
        // The global pointer is cleared before the device is deleted, so it never points to a dead
        // object.
        SetGfxDevice(nullptr);
        delete m_Device;
        MetalFreeSurface(m_Color);
        MetalFreeSurface(m_Depth);
        DestroyFixedFunctionProgramsMetal();
        ResetPlatformLayerHooks();
        // Comes last, as it releases the Metal device and queue.
        TheShell() = Shell();
    }

    // The call log lines of the render command encoders, blits and command buffers only (no object creation).
    static std::vector<std::string> EncoderLog()
    {
        std::vector<std::string> lines;
        // rfind with position 0 matches only at the start of a line, so a line that merely
        // mentions an encoder is left out.
        for (const std::string& line : MTL::CallLog())
            if (line.rfind("RenderCommandEncoder", 0) == 0 || line.rfind("BlitCommandEncoder", 0) == 0 ||
                line.rfind("CommandBuffer", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // Counts lines and not occurrences: a line that contains the text twice adds one.
    static int CountLines(const std::string& what)
    {
        int count = 0;
        for (const std::string& line : MTL::CallLog())
            if (line.find(what) != std::string::npos)
                ++count;
        return count;
    }

    GfxDeviceMetal& Device() { return *m_Device; }

    // Owned by the fixture and deleted in TearDown.
    GfxDeviceMetal* m_Device = nullptr;
    MTL::Ref<MTL::Texture> m_Drawable, m_DepthTexture, m_StencilTexture;
    RenderSurfaceBase* m_Color = nullptr;
    RenderSurfaceBase* m_Depth = nullptr;
};

}  // namespace MetalTest
