/*
 * Runs the Metal device against a framework that logs its calls as text, and checks that log, the
 * textures' memory and the constant ring's bytes. The tests that draw bind their programs with
 * TestPass and draw with Triangle, then compare or count the logged lines. Binding comes before
 * drawing, because it puts the constant values into the ring block that the draw commits.
 * MetalFrameTest extends the common fixture with a counter for clears drawn as quads. The creation
 * test uses no fixture, so it installs the shell and resets it by itself.
 */
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GfxRenderingHooks.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Internal/GpuProgramCreation.h"
#include "Runtime/GraphicsDevice/Metal/TestSupport/MetalTestDevice.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "TestSupport/LogCapture.h"

#include <cstring>

namespace {

using namespace MetalTest;

// The entry names in these sources must match the names TestPass passes along with them; a name
// that the source lacks gives a null program, as the programs test checks.
const char kVertexSource[] = "vertex float4 vmain(float4 pos [[attribute(0)]]) { return pos; }\n";
const char kFragmentSource[] = "fragment half4 fmain() { return half4(1); }\n";

// A pass's programs with one constant buffer each: the vertex one reads only the model-view-projection matrix.
struct TestPass {
    // Owned by this object and deleted in its destructor, so a TestPass must not be copied.
    GpuProgramMetal* vertex = nullptr;
    GpuProgramMetal* fragment = nullptr;
    GpuProgramParameterSet vertexParams, fragmentParams;

    TestPass()
    {
        vertex = CreateGpuProgramMetalFromSource(kShaderVertex, kVertexSource, "vmain");
        fragment = CreateGpuProgramMetalFromSource(kShaderFragment, kFragmentSource, "fmain");
        // The 80 bytes are the tint at 0, which takes 16, and the 4x4 matrix at 16, which takes
        // 64. Tests that read the ring rely on this layout.
        const SInt32 vb = vertexParams.AddConstantBuffer("VGlobals", 80, 0);
        vertexParams.AddMatrixParam(16, 0, "glstate_matrix_mvp", 4, 4, vb);
        vertexParams.AddVectorParam(0, 0, 4, "_Tint", vb);
        vertexParams.MakeReady();
        // One float4 makes 16 bytes. In the ring it follows the vertex stage's 80 bytes, which is
        // why the tests look for the colour at offset 80.
        const SInt32 fb = fragmentParams.AddConstantBuffer("FGlobals", 16, 0);
        fragmentParams.AddVectorParam(0, 0, 4, "_Color", fb);
        fragmentParams.MakeReady();
    }
    ~TestPass()
    {
        delete vertex;
        delete fragment;
    }
    void Bind(GfxDeviceMetal& device, const float tint[4], const float color[4])
    {
        // The three arrays are indexed by shader type, and slot 0 has no program here.
        GpuProgram* programs[kShaderTypeCount] = {nullptr, vertex, fragment};
        const GpuProgramParameters* params[kShaderTypeCount] = {nullptr, &vertexParams, &fragmentParams};
        // Four floats are enough for the vertex stage although its buffer also holds a matrix: the
        // device writes the matrix itself at the draw, so it is not among the prepared values.
        const UInt8* values[kShaderTypeCount] = {nullptr, reinterpret_cast<const UInt8*>(tint),
                                                 reinterpret_cast<const UInt8*>(color)};
        device.SetShadersThreadable(programs, params, values);
    }
};

// The destructor does not release the vertex buffer, so each test that makes a Triangle deletes
// the buffer through the device at its end.
struct Triangle {
    VertexBuffer* buffer = nullptr;
    VertexDeclaration* declaration = nullptr;
    ShaderChannelAssignment channels;

    explicit Triangle(GfxDeviceMetal& device)
    {
        // Three vertices of three floats, so 12 bytes each, which is the stride that Draw passes.
        const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        buffer = device.CreateVertexBuffer();
        device.UpdateVertexBuffer(buffer, 0, 1, sizeof(positions), positions, 0);
        device.SetVertexBufferName(buffer, "triangle");
        // The layout describes the position alone. Any other channel a test binds therefore has no
        // vertex data, which the pipeline key test makes use of.
        ChannelInfoArray layout = {};
        layout[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        declaration = device.GetVertexDeclaration(layout);
        channels.Bind(kShaderChannelVertex, 12);
    }
    // The ranges parameter may be 1 or 2, since the array below has two entries. Both get the same
    // base vertex, so a second range gives no reason to bind the stream again.
    void Draw(GfxDeviceMetal& device, SInt32 ranges = 1, UInt32 baseVertex = 0)
    {
        VertexStreamSource stream{buffer, 12};
        DrawBuffersRange range[2];
        for (DrawBuffersRange& r : range) {
            r.vertexCount = 3;
            r.baseVertex = baseVertex;
        }
        device.DrawBuffers(nullptr, &stream, 1, range, ranges, declaration, channels);
    }
};

TEST(MetalDeviceCreationTest, WithTheShellsDeviceCapsAreFilledAndWithoutItOpenGLESStays)
{
    // The shell has to be installed before the device is created, because creation asks it for the
    // screen size and for the Metal device.
    InstallShell(true);
    LogCapture capture;
    GfxDevice* device = CreateRealGfxDevice(kGfxRendererMetal);
    const std::string printed = capture.Stop();
    ASSERT_NE(device, nullptr);
    EXPECT_NE(printed.find("Init: screen size 256x128\n"), std::string::npos);
    EXPECT_NE(printed.find("Initializing Metal device caps\n"), std::string::npos);
    EXPECT_EQ(device->GetRenderer(), kGfxRendererMetal);
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ(caps.renderer, TheShell().device->name());
    EXPECT_EQ(caps.vendor, "Apple");
    EXPECT_EQ(caps.version, "Metal");
    EXPECT_EQ(caps.shaderLevel, 30);
    EXPECT_EQ(caps.maxTextureSize, 4096);
    EXPECT_EQ(caps.maxRenderTargets, 4);
    EXPECT_TRUE(caps.textureFormatSupport[kTexFormatPVRTC_RGBA4]);
    // FillMetalCaps clears this format after its loop of supported ones, and ARGB64 among the
    // render-texture formats likewise.
    EXPECT_FALSE(caps.textureFormatSupport[kTexFormatR16]);
    EXPECT_TRUE(caps.renderTextureFormatSupport[kRTFormatRInt]);
    EXPECT_FALSE(caps.renderTextureFormatSupport[kRTFormatARGB64]);
    EXPECT_FALSE(caps.hasGPUSkinning);
    EXPECT_EQ(caps.gles.glslVersion, 0);
    // The first device goes before the shell is replaced by one without Metal.
    delete device;

    // The run-time case: the shell has no Metal device.
    InstallShell(false);
    LogCapture without;
    EXPECT_EQ(CreateRealGfxDevice(kGfxRendererMetal), nullptr);
    const std::string second = without.Stop();
    // The screen line is printed before the device is asked for and the caps line after, so a
    // failed creation leaves the first without the second.
    EXPECT_NE(second.find("Init: screen size 256x128\n"), std::string::npos);
    EXPECT_EQ(second.find("Initializing Metal device caps"), std::string::npos);
    // There is no fixture to clean up, so the hooks and the shell are put back by hand for the
    // tests that follow.
    ResetPlatformLayerHooks();
    TheShell() = Shell();
}

class MetalFrameTest : public MetalDeviceTest {
protected:
    void SetUp() override
    {
        MetalDeviceTest::SetUp();
        m_Quads = 0;
        // The hook is a plain function pointer, so the lambda cannot capture anything; this is why
        // the counter is a static member and has to be set to zero for each test.
        SetGfxRenderingHooks({.clearViewportWithQuad = [](uint32_t, const float*, float, int32_t) { ++m_Quads; }});
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the quad hook goes first, then the base fixture.
        ResetSeamTable<GfxRenderingHooks>();
        MetalDeviceTest::TearDown();
    }
    static int m_Quads;
};
int MetalFrameTest::m_Quads = 0;

// Compares the complete encoder log of a frame with two clears and two draws, so an added, missing
// or reordered call fails the test.
TEST_F(MetalFrameTest, AWholeFrameEncodesClearsStatesConstantsAndDrawsOnce)
{
    TestPass pass;
    Triangle triangle(Device());
    const DeviceRasterState* raster = Device().CreateRasterState(GfxRasterStateDesc());
    Device().SetRasterState(raster);
    Device().SetDepthState(Device().CreateDepthState(GfxDepthStateDesc()));
    Device().SetBlendState(Device().CreateBlendState(GfxBlendStateDesc()), 0.0f);
    // Drops the calls made while the programs, buffer and states were created, so the log starts
    // with the frame.
    MTL::ResetCallLog();

    Device().BeginFrame();
    const float clearColor[4] = {0, 0, 1, 1};
    // No pass is open yet, so this clear becomes the load action. Stencil is not among the flags,
    // and the frame's start marked the back buffer as not to be loaded, hence load=dontcare for
    // stencil in the log.
    Device().Clear(kGfxClearColor | kGfxClearDepth, clearColor, 1.0f, 0);
    Device().Clear(kGfxClearColor, clearColor, 1.0f, 0);  // the pass is open: a quad
    const float tint[4] = {1, 2, 3, 4}, color[4] = {5, 6, 7, 8};
    pass.Bind(Device(), tint, color);
    triangle.Draw(Device());
    triangle.Draw(Device());
    Device().EndFrame();
    Device().PresentFrame();

    EXPECT_EQ(m_Quads, 1);
    // A block takes 80 + 16 = 96 bytes and the next one starts at 128, so the second draw's
    // fragment constants are at 128 + 80 = 208. The second draw sends its constants and nothing
    // else, because its states match the first one's. No stencil state was set, so the reference
    // is still the -1 from InvalidateState, logged unsigned as 4294967295.
    const std::vector<std::string> expected = {
        "CommandBuffer#1 renderCommandEncoderWithDescriptor color0=drawable load=clear store=store clear=(0,0,1,1) "
        "depth=depth load=clear store=store clear=1 stencil=stencil load=dontcare store=store -> "
        "RenderCommandEncoder#1",
        "RenderCommandEncoder#1 setViewport 0 0 256 128 0 1",
        "RenderCommandEncoder#1 setScissorRect 0 0 256 128",
        // The draw's constants are bound before its states.
        "RenderCommandEncoder#1 setVertexBuffer ConstBuffer_1 offset=0 index=0",
        "RenderCommandEncoder#1 setFragmentBuffer ConstBuffer_1 offset=80 index=0",
        "RenderCommandEncoder#1 setRenderPipelineState RenderPipelineState#1",
        "RenderCommandEncoder#1 setDepthStencilState DepthState_#0",
        "RenderCommandEncoder#1 setStencilReferenceValue 4294967295",
        "RenderCommandEncoder#1 setCullMode back",
        "RenderCommandEncoder#1 setFrontFacingWinding cw",
        "RenderCommandEncoder#1 setDepthBias 0 0 0",
        "RenderCommandEncoder#1 setTriangleFillMode fill",
        "RenderCommandEncoder#1 setVertexBuffer triangle offset=0 index=1",
        "RenderCommandEncoder#1 drawPrimitives triangle start=0 count=3",
        "RenderCommandEncoder#1 setVertexBuffer ConstBuffer_1 offset=128 index=0",
        "RenderCommandEncoder#1 setFragmentBuffer ConstBuffer_1 offset=208 index=0",
        "RenderCommandEncoder#1 drawPrimitives triangle start=0 count=3",
        "RenderCommandEncoder#1 endEncoding",
    };
    EXPECT_EQ(EncoderLog(), expected);
    // Both draws share one pipeline and one depth-stencil state, which shows that they are cached
    // by their keys and not made per draw.
    EXPECT_EQ(Device().GetPipelineCount(), 1u);
    EXPECT_EQ(Device().GetDepthStencilCount(), 1u);
    EXPECT_EQ(Device().GetFrameStats().drawCalls, 2);

    // The second draw's block starts from the first one's values, then took the same values anew.
    const UInt8* ring = static_cast<const UInt8*>(Device().GetRing().CurrentBuffer()->contents());
    // Programs were bound once for two draws, so the values at 128 can only have come from the
    // block at 0.
    for (SInt32 block : {0, 128}) {
        EXPECT_EQ(std::memcmp(ring + block, tint, 16), 0) << block;
        EXPECT_EQ(std::memcmp(ring + block + 80, color, 16), 0) << block;
    }
    // The clears went into the textures' memory: blue is (255, 0, 0, 255) in BGRA.
    const std::vector<uint8_t>& pixels = m_Drawable->storage(0, 0);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[2], 0);
    Device().DeleteVertexBuffer(triangle.buffer);
}

TEST_F(MetalFrameTest, TargetChangesAreFilteredAndDiscardedContentsAreNotLoaded)
{
    MTL::Ref<MTL::Texture> scratch;
    RenderSurfaceBase* target = Device().CreateColorRenderSurface(0, 256, 128, 1, 1, kTexDim2D, kRTFormatDefault, 0);
    RenderSurfaceBase* depth = Device().CreateDepthRenderSurface(0, 256, 128, 1, kTexDim2D, kDepthFormat16, 0);
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, target, depth);
    // The viewport and scissor take the size of the mip level: 256 >> 2 is 64 and 128 >> 2 is 32.
    setup.mipLevel = 2;
    Device().SetRenderTargets(setup);
    SInt32 viewport[4], scissor[4];
    Device().GetViewport(viewport);
    Device().GetScissorRect(scissor);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 32);
    EXPECT_EQ(scissor[2], 64);
    EXPECT_EQ(scissor[3], 32);
    Device().SetScissorRect(1, 2, 3, 4);
    // Giving a rectangle does not by itself switch the scissor flag on.
    EXPECT_FALSE(Device().IsScissorEnabled());

    setup.mipLevel = 0;
    Device().SetRenderTargets(setup);
    // Taken after the change back to mip 0, which counts as a change, so a later difference can
    // only come from the repeated request.
    const SInt32 changes = Device().GetFrameStats().renderTargetChanges;
    // The discards follow InitRenderTargetSetup, which moves such marks off the surfaces; the pass
    // reads them from the surfaces when it begins. Colour is also cleared below and the clear
    // wins, while depth shows load=dontcare.
    Device().DiscardContents(target);
    Device().DiscardContents(depth);
    const float black[4] = {0, 0, 0, 0};
    Device().Clear(kGfxClearColor, black, 1.0f, 0);  // colour cleared, depth neither loaded nor kept
    ASSERT_EQ(Device().GetPassState(), 1);
    Device().SetRenderTargets(setup);  // the same set-up again: the pass stays open, nothing is counted
    EXPECT_EQ(Device().GetPassState(), 1);
    EXPECT_EQ(Device().GetFrameStats().renderTargetChanges, changes);
    const std::vector<std::string> log = EncoderLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("color0=Texture#1 load=clear store=store clear=(0,0,0,0) depth=Texture#2 load=dontcare "
                          "store=store -> RenderCommandEncoder#1"),
              std::string::npos)
        << log[0];
    // The set-up holds plain pointers to the surfaces, so the pass is ended, and with it the first
    // colour and depth are forgotten, before they are destroyed.
    Device().EndRenderPass();
    Device().DestroyRenderSurface(target);
    Device().DestroyRenderSurface(depth);
    // Destroying a surface also sets the caller's pointer to null.
    EXPECT_EQ(target, nullptr);
}

TEST_F(MetalFrameTest, MultisampledColourStoresWithAResolveIntoItsResolveTexture)
{
    RenderSurfaceBase* target = Device().CreateColorRenderSurface(7, 32, 32, 4, 1, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceBase* depth = Device().CreateDepthRenderSurface(0, 32, 32, 4, kTexDim2D, kDepthFormat24, 0);
    auto* msaa = static_cast<RenderSurfaceMetal*>(target);
    // With 4 samples a colour surface has two textures: the multisampled one that is drawn to and
    // a single-sample one that receives the resolve.
    ASSERT_TRUE(msaa->texture && msaa->secondTexture);
    EXPECT_EQ(msaa->texture->textureType(), MTL::TextureType2DMultisample);
    EXPECT_EQ(msaa->secondTexture->sampleCount(), 1u);
    msaa->storeAction = 1;  // asked not to store: the resolve happens all the same
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, target, depth);
    // Set a second time because the builder moves the one-shot bytes into the set-up, while
    // BeginRenderPass reads the store action from the surface.
    msaa->storeAction = 1;
    Device().SetRenderTargets(setup);
    const float red[4] = {1, 0, 0, 1};
    Device().Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, red, 1.0f, 3);
    Device().EndRenderPass();
    const std::vector<std::string> log = EncoderLog();
    ASSERT_FALSE(log.empty());
    // The textures are numbered in the order they were made: 1 and 2 are the colour surface's
    // pair, 3 is depth and 4 is stencil. Depth and stencil are not stored because their surface
    // has 4 samples.
    EXPECT_NE(log[0].find("color0=Texture#1 load=clear store=resolve->Texture#2"), std::string::npos) << log[0];
    EXPECT_NE(
        log[0].find(
            "depth=Texture#3 load=clear store=dontcare clear=1 stencil=Texture#4 load=clear store=dontcare clear=3"),
        std::string::npos)
        << log[0];
    // The resolved pixels are in the resolve texture, which sampling the surface's ID now reads.
    RenderSurfaceBase* resolved = Device().CreateColorRenderSurface(8, 32, 32, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
    Device().ResolveColorSurface(target, resolved);
    // The same pointer, not equal pixels: the resolve hands the finished texture over to ID 8
    // instead of copying it.
    EXPECT_EQ(Device().GetTexture(8), msaa->secondTexture.get());
    EXPECT_EQ(Device().GetTexture(8)->storage(0, 0)[2], 255);  // red in BGRA
    Device().DestroyRenderSurface(resolved);
    Device().DestroyRenderSurface(target);
    Device().DestroyRenderSurface(depth);
}

TEST_F(MetalFrameTest, PipelineKeysFollowBlendingPlaceholdersAndMissingAttributes)
{
    TestPass pass;
    Triangle triangle(Device());
    const float zero[4] = {};
    GfxBlendStateDesc masked;
    masked.renderTargetWriteMask = 7;  // neutral factors, but the mask needs blending on
    Device().SetBlendState(Device().CreateBlendState(masked), 0.0f);
    pass.Bind(Device(), zero, zero);
    // A second program attribute without vertex data reads the default attribute buffer.
    triangle.channels.Bind(kShaderChannelNormal, 13);
    triangle.Draw(Device(), 2);
    const std::vector<std::string> log = MTL::CallLog();
    // Starts false and is set by a pipeline line, so the test also fails when no pipeline was
    // created at all.
    bool blended = false;
    for (const std::string& line : log)
        if (line.find("newRenderPipelineStateWithDescriptor") != std::string::npos) {
            blended = line.find("color0=80+blend") != std::string::npos;
            // The position reads from buffer 1 and the attribute without data from buffer 5. Index
            // 0 is taken by the constants, as the whole-frame log shows.
            EXPECT_NE(line.find("attributes 0:30@0/1 1:31@0/5"), std::string::npos) << line;
        }
    EXPECT_TRUE(blended);
    // Two ranges are drawn. The default buffer is bound again for the second one, while the
    // stream, whose offset has not changed, is not.
    EXPECT_EQ(CountLines("setVertexBuffer Buffer#"), 2) << "the default attribute buffer is bound for every range";
    EXPECT_EQ(CountLines("setVertexBuffer triangle"), 1) << "equal base vertices bind the stream once";
    Device().DeleteVertexBuffer(triangle.buffer);
}

TEST_F(MetalFrameTest, CullingWindingAndQuadsFollowTheirRules)
{
    TestPass pass;
    Triangle triangle(Device());
    const float zero[4] = {};
    GfxRasterStateDesc off;
    off.cullMode = kCullOff;
    Device().SetRasterState(Device().CreateRasterState(off));
    // The projection is inverted while culling is off, and the winding sent is still clockwise,
    // the same as in the whole-frame test without inversion.
    Device().SetInvertProjectionMatrix(true);
    pass.Bind(Device(), zero, zero);
    VertexStreamSource stream{triangle.buffer, 12};
    DrawBuffersRange quads;
    quads.topology = kPrimitiveQuads;
    // Eight vertices make two quads, which the statistics count as four triangles.
    quads.vertexCount = 8;
    Device().DrawBuffers(nullptr, &stream, 1, &quads, 1, triangle.declaration, triangle.channels);
    EXPECT_EQ(CountLines("setFrontFacingWinding cw"), 1);
    EXPECT_EQ(CountLines("drawPrimitives triangle start=0 count=8"), 1);
    EXPECT_EQ(Device().GetFrameStats().drawPrimitives, 4);
    Device().SetInvertProjectionMatrix(false);
    Device().DeleteVertexBuffer(triangle.buffer);
}

TEST_F(MetalFrameTest, ThePresentEndsThePassAndTheShellTakesTheCommandBuffer)
{
    Device().BeginFrame();
    Device().BeginFrame();  // the same frame number: the displays start once
    EXPECT_EQ(TheShell().startFrameCalls, 1);
    const float black[4] = {};
    Device().Clear(kGfxClearColor, black, 1, 0);
    Device().PresentFrame();
    // State 2, not 0: the set-up had a pass that has ended, and a new set-up is needed before a
    // clear can open another one as its load action.
    EXPECT_EQ(Device().GetPassState(), 2);
    EXPECT_EQ(Device().GetActiveRenderColorSurface(0), nullptr) << "the present forgets the first colour surface";
    // The reference now belongs to the test, which commits the buffer and releases it below, and
    // the device is left without one until the next frame starts.
    MTL::CommandBuffer* buffer = MetalTakeCommandBuffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(MetalCurrentCommandBuffer(), nullptr);
    buffer->commit();
    buffer->waitUntilCompleted();
    buffer->release();
    // Starting frame 2 makes a new command buffer in place of the one that was taken.
    MetalStartFrameRendering(m_Color, m_Depth, 2);
    EXPECT_NE(MetalCurrentCommandBuffer(), nullptr);
}

// ---- Buffers and the ring ----

TEST_F(MetalDeviceTest, BufferUpdatesNeverRewriteStorageAFrameMayStillRead)
{
    VertexBuffer* buffer = Device().CreateVertexBuffer();
    auto* metal = static_cast<VertexBufferMetal*>(buffer);
    // The first three bytes are set and the rest are zero; the check of byte 2 further down looks
    // for the 3.
    const UInt8 bytes[256] = {1, 2, 3};
    Device().UpdateVertexBuffer(buffer, 2, 0, 256, bytes, 0);
    MTL::Buffer* first = metal->storage.get();
    // In mode 2, a null data pointer with an unchanged size keeps the storage, whereas the same
    // call in mode 0 at the end of this test replaces it.
    Device().UpdateVertexBuffer(buffer, 2, 0, 256, nullptr, 0);  // sized only: kept for the writes
    EXPECT_EQ(metal->storage.get(), first);
    Device().UpdateVertexBuffer(buffer, 2, 0, 256, bytes, 0);  // new data: new storage, the old stays intact
    EXPECT_NE(metal->storage.get(), first);
    EXPECT_EQ(static_cast<UInt8*>(metal->storage->contents())[2], 3);
    // 128 + 16 = 144 is within the 256 bytes, so the pointer leads straight into the storage.
    UInt8* at = static_cast<UInt8*>(Device().BeginVertexBufferWrite(buffer, 128, 16));
    EXPECT_EQ(at, static_cast<UInt8*>(metal->storage->contents()) + 128);
    // 250 + 16 = 266 is more than 256, and a write that fits only in part gets no pointer at all.
    EXPECT_EQ(Device().BeginVertexBufferWrite(buffer, 250, 16), nullptr) << "beyond the storage";
    // In 32 bits this offset and size add up to 0x10, which would look like a valid end, so the
    // range check must not depend on a sum that can wrap.
    EXPECT_EQ(Device().BeginVertexBufferWrite(buffer, size_t(0xFFFFFFF0u), 0x20), nullptr);
    Device().UpdateVertexBuffer(buffer, 0, 0, 256, nullptr, 0);
    MTL::Buffer* staticStorage = metal->storage.get();
    Device().UpdateVertexBuffer(buffer, 0, 0, 256, nullptr, 0);
    EXPECT_NE(metal->storage.get(), staticStorage) << "a static buffer always gets new storage";
    Device().DeleteVertexBuffer(buffer);
}

TEST_F(MetalDeviceTest, RingAllocatesBehindALaggingCompletedFrameAndCarriesBlocksAcrossTheEnd)
{
    MetalConstantBufferRing& ring = Device().GetRing();
    // Frames 1..4 fill the four slots; with frame 2 not completed, frame 6 meets slot 1 (frame 2's) busy.
    for (SInt32 frame = 2; frame <= 5; ++frame)
        ring.StartFrame(frame);
    ring.SetCompletedFrame(4);
    // Kept for the comparison at frame 8: frame 5 went round to slot 0, so its buffer must not be
    // the one that frame 8 gets.
    MTL::Buffer* slotOfFrame5 = ring.CurrentBuffer();
    ring.StartFrame(6);  // slot 1: last used by frame 2, completed: reused
    // The label keeps the number of the frame the buffer was made for, so the 2 shows that frame 6
    // reuses frame 2's buffer.
    EXPECT_EQ(ring.CurrentBuffer()->label(), "ConstBuffer_2");
    ring.SetCompletedFrame(3);  // lagging: frame 4's slot may still be read
    ring.StartFrame(7);         // slot 2, frame 3: completed, reused
    ring.StartFrame(8);         // slot 3, frame 4: in flight
    // Frame 8 falls on the slot of frame 4, and 4 is later than the completed frame 3. The GPU may
    // still read that buffer, so the slot gets a new one, labelled with frame 8.
    EXPECT_EQ(ring.CurrentBuffer()->label(), "ConstBuffer_8");
    EXPECT_NE(ring.CurrentBuffer(), slotOfFrame5);

    // A block that would cross the end moves to the next buffer's start with its values.
    ring.BeginBlock();
    // A little less than half a buffer, so that a second copy of the block still fits behind the
    // first but a third does not. The order is fixed: begin the block, reserve each stage's bytes,
    // align, and then write through StageData.
    ring.Reserve(kShaderVertex, MetalConstantBufferRing::kBufferSize / 2 - 64);
    ASSERT_TRUE(ring.AlignBlock());
    // A pattern that a fresh buffer would not hold by itself; finding it at byte 15 of the next
    // buffer proves that the values moved with the block.
    std::memset(ring.StageData(kShaderVertex), 0x5a, 16);
    ring.CommitBlock();  // the copy at the next start still fits
    MTL::Buffer* before = ring.CurrentBuffer();
    ring.CommitBlock();  // now it would cross: carried into the next buffer
    EXPECT_NE(ring.CurrentBuffer(), before);
    EXPECT_EQ(ring.GetUsed(), 0);
    EXPECT_EQ(static_cast<UInt8*>(ring.CurrentBuffer()->contents())[15], 0x5a);

    // A block larger than a whole buffer is refused instead of overrunning it.
    ring.BeginBlock();
    ring.Reserve(kShaderVertex, MetalConstantBufferRing::kBufferSize + 16);
    LogCapture capture;
    // After a refusal StageData returns null, so a caller has to check the result of AlignBlock or
    // the pointer before it writes.
    EXPECT_FALSE(ring.AlignBlock());
    EXPECT_NE(capture.Stop().find("do not fit"), std::string::npos);
    EXPECT_EQ(ring.StageData(kShaderVertex), nullptr);
}

// ---- Programs ----

TEST_F(MetalDeviceTest, ProgramsFromSourcesTakeTheirStageAndAShortSourceFails)
{
    CreateGpuProgramOutput output;
    // The first line of the text selects the stage, and the rest is compiled with xlatMtlMain as
    // the entry point.
    GpuProgram* fragment = CreateMetalGpuProgram("metal_fs\nfragment half4 xlatMtlMain() { return 1; }\n", output);
    ASSERT_NE(fragment, nullptr);
    EXPECT_TRUE(fragment->IsSupported());
    EXPECT_EQ(static_cast<GpuProgramMetal*>(fragment)->GetStage(), kShaderFragment);
    EXPECT_EQ(static_cast<GpuProgramMetal*>(fragment)->GetFunction()->name(), "xlatMtlMain");
    delete fragment;

    LogCapture capture;
    // A stage word with no line end and no source after it. A program object still comes back, but
    // it is unsupported, and the compile count stays at the 1 of the program above.
    GpuProgram* shortSource = CreateMetalGpuProgram("metal_vs", output);
    ASSERT_NE(shortSource, nullptr);
    EXPECT_FALSE(shortSource->IsSupported());
    EXPECT_EQ(TheShell().device->compileCount(), 1) << "nothing past the end of the text is compiled";
    delete shortSource;

    // Makes the next compilation fail, to check that the error text is printed together with the
    // source that caused it.
    TheShell().device->injectCompileError("Compilation failed", "line 1: error");
    GpuProgram* failed = CreateMetalGpuProgram("metal_vs\nvertex float4 xlatMtlMain() {}\n", output);
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(failed->IsSupported());
    const std::string printed = capture.Stop();
    EXPECT_NE(printed.find("Compilation failed\nline 1: error\n\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("vertex float4 xlatMtlMain() {}"), std::string::npos) << "the source follows";
    delete failed;
    // Creation from a source reports failure with null, unlike CreateMetalGpuProgram above, which
    // returns an unsupported program.
    EXPECT_EQ(CreateGpuProgramMetalFromSource(kShaderVertex, "vertex float4 other() {}", "vmain"), nullptr);
}

TEST_F(MetalDeviceTest, ValuesAreConvertedToTheirTypesAndCheckedAgainstTheConstantBuffer)
{
    TestPass pass;
    GpuProgramParameterSet typed;
    const SInt32 cb = typed.AddConstantBuffer("Typed", 32, 0);
    typed.AddVectorParam(0, 3, 1, "_Half", cb);   // half
    typed.AddVectorParam(4, 2, 1, "_Bool", cb);   // boolean
    typed.AddVectorParam(8, 1, 2, "_Int", cb);    // integer
    typed.AddVectorParam(30, 0, 4, "_Over", cb);  // 16 bytes at 30: beyond the 32-byte buffer
    typed.MakeReady();
    // The prepared values come in the set's order, 16 bytes each.
    float prepared[16] = {};
    SInt32 at = 0;
    // Walks the set in its own order, which need not be the order the values were added in, and
    // uses the index to pick the matching data. Four values of four floats fill the 16 floats of
    // the array exactly.
    for (const auto& p : typed.GetConstantBuffers()[0].values) {
        const float half[4] = {1.0f, 0, 0, 0}, flag[4] = {0.5f, 0, 0, 0}, ints[4] = {2.9f, -3.9f, 0, 0},
                    over[4] = {9, 9, 9, 9};
        std::memcpy(prepared + at, p.index == 0 ? half : p.index == 4 ? flag : p.index == 8 ? ints : over, 16);
        at += 4;
    }
    GpuProgram* programs[kShaderTypeCount] = {nullptr, pass.vertex, pass.fragment};
    const GpuProgramParameters* params[kShaderTypeCount] = {nullptr, &typed, &pass.fragmentParams};
    const float color[4] = {};
    const UInt8* values[kShaderTypeCount] = {nullptr, reinterpret_cast<const UInt8*>(prepared),
                                             reinterpret_cast<const UInt8*>(color)};
    LogCapture capture;
    Device().SetShadersThreadable(programs, params, values);
    EXPECT_NE(capture.Stop().find("outside its 32-byte constant buffer"), std::string::npos);
    const UInt8* block = Device().GetRing().StageData(kShaderVertex);
    UInt16 half;
    std::memcpy(&half, block, 2);
    // 0x3c00 is 1.0 as a half: sign 0, exponent 15, which is the bias, and an empty fraction.
    EXPECT_EQ(half, 0x3c00);  // 1.0
    EXPECT_EQ(block[4], 1) << "0.5 is true";
    SInt32 ints[2];
    std::memcpy(ints, block + 8, 8);
    // Conversion to integer cuts towards zero: 2.9 becomes 2 and -3.9 becomes -3, not -4.
    EXPECT_EQ(ints[0], 2);
    EXPECT_EQ(ints[1], -3);
    EXPECT_EQ(block[30], 0) << "the value outside the buffer was not written";
}

TEST_F(MetalDeviceTest, TheMVPOnlyProgramGetsSixtyFourBytesAndViewResetsTheWorld)
{
    TestPass pass;
    const float zero[4] = {};
    pass.Bind(Device(), zero, zero);
    Matrix4x4f world;
    world.SetIdentity();
    // A translation by 5 along x, set so that it can be seen to vanish when the view is set.
    world.Get(0, 3) = 5;
    Device().SetWorldMatrix(world);
    Matrix4x4f view;
    view.SetIdentity();
    view.Get(1, 3) = 2;
    Device().SetViewMatrix(view);
    EXPECT_EQ(Device().GetWorldMatrix().Get(0, 3), 0.0f) << "a new view resets the world";
    UInt8* block = Device().GetRing().StageData(kShaderVertex);
    // Fills all 80 bytes with a pattern, so a matrix that the device failed to write would show
    // up. It has to happen before BeforeDrawCall, which writes the matrix and commits the block.
    std::memset(block, 0xee, 80);
    std::memcpy(block, zero, 16);  // the tint stays what it was
    Device().BeforeDrawCall();
    const UInt8* written = static_cast<const UInt8*>(Device().GetRing().CurrentBuffer()->contents());
    float mvp[16];
    // The matrix starts at byte 16, behind the tint, in the layout that TestPass declares.
    std::memcpy(mvp, written + 16, 64);
    // The matrix is stored column by column, so row 1 of column 3 is element 3 * 4 + 1 = 13. The
    // value 2 is the view's y translation; the world's 5 is gone because setting the view reset
    // it.
    EXPECT_EQ(mvp[13], 2.0f) << "the view's translation";
    EXPECT_EQ(mvp[0], 1.0f);
}

TEST_F(MetalDeviceTest, MaterialPropertiesOverwriteTheBoundProgramsValues)
{
    TestPass pass;
    const float tint[4] = {1, 1, 1, 1}, color[4] = {2, 2, 2, 2};
    pass.Bind(Device(), tint, color);
    MaterialPropertyBlock block;
    // Each property is looked up by name in the bound programs: _Color exists in the fragment
    // stage and _Tint in the vertex stage, while _Unknown matches neither and changes nothing.
    block.AddVector(FastPropertyName::FromString("_Color"), Vector4f(7, 8, 9, 10));
    block.AddFloat(FastPropertyName::FromString("_Tint"), 3);
    block.AddVector(FastPropertyName::FromString("_Unknown"), Vector4f(5, 5, 5, 5));
    Device().SetMaterialProperties(block);
    float values[4];
    // Read from the open block, before any draw commits it; material properties therefore have to
    // be set after the programs are bound.
    std::memcpy(values, Device().GetRing().StageData(kShaderFragment), 16);
    EXPECT_EQ(values[0], 7.0f);
    EXPECT_EQ(values[3], 10.0f);
    std::memcpy(values, Device().GetRing().StageData(kShaderVertex), 16);
    EXPECT_EQ(values[0], 3.0f) << "a float fills the first component";
    EXPECT_EQ(values[1], 0.0f) << "and zeros the others";
}

TEST_F(MetalDeviceTest, StencilFacesAreMadeOnlyForTheirCompareFunctions)
{
    TestPass pass;
    Triangle triangle(Device());
    const float zero[4] = {};
    GfxStencilStateDesc stencil;
    stencil.stencilEnable = 1;
    stencil.stencilFuncFront = kGfxCompareEqual;
    // A disabled compare function means that no descriptor is made for that face, which gives
    // back=no in the log, while the front face has one for its equal test.
    stencil.stencilFuncBack = kGfxCompareDisabled;
    stencil.stencilPassOpFront = kStencilOpReplace;
    Device().SetStencilState(Device().CreateStencilState(stencil), 3);
    // With the depth compare disabled and no writing, the depth part comes out as compare=7
    // write=0, so the depth-stencil state here serves the stencil alone.
    Device().SetDepthState(Device().CreateDepthState(GfxDepthStateDesc{0, kGfxCompareDisabled}));
    pass.Bind(Device(), zero, zero);
    triangle.Draw(Device());
    EXPECT_EQ(CountLines("newDepthStencilStateWithDescriptor compare=7 write=0 front=yes back=no -> DepthState_#0"), 1);
    EXPECT_EQ(CountLines("setStencilReferenceValue 3"), 1);
    Device().SetStencilState(Device().CreateStencilState(stencil), 3);  // the same: nothing is sent again
    triangle.Draw(Device());
    // Counted over both draws: the second stencil state has the same description and reference as
    // the first, so nothing more is sent to the encoder.
    EXPECT_EQ(CountLines("setDepthStencilState"), 1);
    Device().DeleteVertexBuffer(triangle.buffer);
}

}  // namespace
