/*
 * Exercises a fake of the Metal API through its own objects and checks what it accepts, refuses,
 * logs and stores. The fixture prepares a device, a framework bundle and a queue for each test;
 * the tests fill in descriptors, hand them to the device, a command buffer or a layer, and look at
 * what comes back. A refusal shows as a null reference, for libraries and pipelines with an Error
 * beside it. Accepted work is judged by the text of the call log or by the bytes in texture
 * memory, which are read without committing the command buffer.
 */
#include "Platform/Metal/Metal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace MTL;

class MetalFakeTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The call log is shared by the whole process, so it is emptied before the first object of
        // the test is made.
        ResetCallLog();
        m_Device = Device::CreateSystemDefaultDevice();
        m_Bundle = Bundle::MetalFramework();
        m_Queue = m_Device->newCommandQueue();
    }

    // Goes through the bundle's descriptor class as a client would. The result is null when the
    // device refuses the descriptor, so callers assert it before use.
    Ref<Texture> MakeTexture(PixelFormat format, uint64_t w, uint64_t h, uint64_t samples = 1, uint64_t levels = 1)
    {
        Ref<TextureDescriptor> desc = New<TextureDescriptor>(m_Bundle->classNamed("MTLTextureDescriptor"));
        desc->pixelFormat = format;
        desc->width = w;
        desc->height = h;
        desc->sampleCount = samples;
        desc->mipmapLevelCount = levels;
        // The type has to follow the sample count: the device refuses a plain 2D texture with 4
        // samples as well as a multisample texture with 1.
        desc->textureType = samples > 1 ? TextureType2DMultisample : TextureType2D;
        return m_Device->newTextureWithDescriptor(desc.get());
    }

    Ref<RenderPassColorAttachmentDescriptor> ColorAttachment(Texture* texture, LoadAction load, StoreAction store)
    {
        auto a =
            New<RenderPassColorAttachmentDescriptor>(m_Bundle->classNamed("MTLRenderPassColorAttachmentDescriptor"));
        // The caller keeps its own reference and passes a bare pointer, so the attachment takes
        // one more. Null is allowed here; the refused passes below use it to build an attachment
        // without a texture.
        a->texture = Ref<Texture>::Retained(texture);
        a->loadAction = load;
        a->storeAction = store;
        return a;
    }

    Ref<Device> m_Device;
    Ref<Bundle> m_Bundle;
    Ref<CommandQueue> m_Queue;
};

TEST_F(MetalFakeTest, BundleAnswersTheFourteenDescriptorClassesByName)
{
    const char* const kNames[] = {"MTLDepthStencilDescriptor",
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
                                  "MTLTextureDescriptor"};
    for (const char* name : kNames) {
        const Class* cls = m_Bundle->classNamed(name);
        // Stops the test on a missing class, because the next line calls through the pointer.
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_STREQ(cls->alloc_init()->className(), name);
    }
    EXPECT_EQ(m_Bundle->classNamed("MTLNothing"), nullptr);
    // A class of another kind makes no instance of the requested one.
    EXPECT_FALSE(New<TextureDescriptor>(m_Bundle->classNamed("MTLSamplerDescriptor")));
    m_Bundle->removeClass("MTLSamplerDescriptor");
    EXPECT_EQ(m_Bundle->classNamed("MTLSamplerDescriptor"), nullptr);
}

TEST_F(MetalFakeTest, ClearLoadActionFillsTheAttachmentAndResolveCopiesIntoTheResolveTexture)
{
    // The order of creation matters to the log text expected below: the resolve target is the
    // second texture and appears as Texture#2, the depth texture is the third and appears as
    // Texture#3. The first one is shown by its label instead.
    Ref<Texture> msaa = MakeTexture(PixelFormatBGRA8Unorm, 4, 2, 4);
    Ref<Texture> resolved = MakeTexture(PixelFormatBGRA8Unorm, 4, 2);
    Ref<Texture> depth = MakeTexture(PixelFormatDepth32Float, 4, 2, 4);
    ASSERT_TRUE(msaa && resolved && depth);
    msaa->setLabel("msaa");
    auto pass = New<RenderPassDescriptor>(m_Bundle->classNamed("MTLRenderPassDescriptor"));
    pass->colorAttachments[0] = ColorAttachment(msaa.get(), LoadActionClear, StoreActionMultisampleResolve);
    pass->colorAttachments[0]->resolveTexture = resolved;
    // Each channel has a value that can be told from its neighbour in the resolved bytes: red
    // full, green half, blue none.
    pass->colorAttachments[0]->clearColor = {1.0, 0.5, 0.0, 1.0};
    pass->depthAttachment =
        New<RenderPassDepthAttachmentDescriptor>(m_Bundle->classNamed("MTLRenderPassDepthAttachmentDescriptor"));
    // No store action is set for depth, and the log is expected to report the descriptor's default
    // as dontcare.
    pass->depthAttachment->texture = depth;
    pass->depthAttachment->loadAction = LoadActionClear;
    pass->depthAttachment->clearDepth = 0.25;

    Ref<CommandBuffer> buffer = m_Queue->commandBuffer();
    Ref<RenderCommandEncoder> encoder = buffer->renderCommandEncoderWithDescriptor(pass.get());
    ASSERT_TRUE(encoder);
    encoder->drawPrimitives(PrimitiveTypeTriangle, 0, 3);
    // The buffer is never committed here, so both the clear and the resolve must have reached
    // texture memory by the time encoding ends.
    encoder->endEncoding();

    const std::vector<std::string> log = CallLog();
    // Only the last three entries are compared, which leaves the calls that made the device, queue
    // and textures out of the expectation.
    const std::vector<std::string> tail(log.end() - 3, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "CommandBuffer#1 renderCommandEncoderWithDescriptor color0=msaa load=clear "
                        "store=resolve->Texture#2 clear=(1,0.5,0,1) depth=Texture#3 load=clear store=dontcare "
                        "clear=0.25 -> RenderCommandEncoder#1",
                        "RenderCommandEncoder#1 drawPrimitives triangle start=0 count=3",
                        "RenderCommandEncoder#1 endEncoding"}));
    std::vector<uint8_t> pixels(4 * 2 * 4);
    // A row of the resolved texture is 4 pixels of 4 bytes, hence 16 bytes per row and 32 bytes
    // for both rows.
    resolved->getBytes(pixels.data(), 16, Region{{0, 0, 0}, {4, 2, 1}}, 0);
    for (size_t p = 0; p < 8; ++p) {
        // BGRA stores blue first, so the clear colour (1, 0.5, 0, 1) reads back as 0, 128, 255,
        // 255; green is 0.5 * 255 = 127.5, rounded up.
        EXPECT_EQ(pixels[p * 4 + 0], 0);  // blue
        EXPECT_EQ(pixels[p * 4 + 1], 128);
        EXPECT_EQ(pixels[p * 4 + 2], 255);
        EXPECT_EQ(pixels[p * 4 + 3], 255);
    }
    float d;
    // The storage is a plain byte vector, so the float is copied out instead of being read through
    // a cast pointer. 0.25 has an exact float value, which allows the comparison for equality.
    std::memcpy(&d, depth->storage(0, 0).data() + 4 * 4 * 3, 4);  // a sample of the last pixel
    EXPECT_EQ(d, 0.25f);
}

TEST_F(MetalFakeTest, PassesMetalRefusesGiveNoEncoder)
{
    Ref<Texture> small = MakeTexture(PixelFormatRGBA8Unorm, 2, 2);
    Ref<Texture> large = MakeTexture(PixelFormatRGBA8Unorm, 4, 4);
    struct Case {
        const char* name;
        // A plain function pointer, to which only lambdas without captures convert. That is why
        // the textures and the fixture arrive as parameters.
        void (*build)(RenderPassDescriptor& pass, Texture* small, Texture* large, MetalFakeTest& test);
    };
    const Case kCases[] = {
        {"no attachment", [](RenderPassDescriptor&, Texture*, Texture*, MetalFakeTest&) {}},
        {"attachment without texture",
         [](RenderPassDescriptor& pass, Texture*, Texture*, MetalFakeTest& t) {
             pass.colorAttachments[0] = t.ColorAttachment(nullptr, LoadActionLoad, StoreActionStore);
         }},
        {"sizes differ",
         [](RenderPassDescriptor& pass, Texture* s, Texture* l, MetalFakeTest& t) {
             // Both attachments are valid alone; only the pair of 2 x 2 and 4 x 4 is at fault.
             pass.colorAttachments[0] = t.ColorAttachment(s, LoadActionLoad, StoreActionStore);
             pass.colorAttachments[1] = t.ColorAttachment(l, LoadActionLoad, StoreActionStore);
         }},
        {"level missing",
         [](RenderPassDescriptor& pass, Texture* s, Texture*, MetalFakeTest& t) {
             pass.colorAttachments[0] = t.ColorAttachment(s, LoadActionLoad, StoreActionStore);
             // The texture was made with a single level, so 0 is the only level it has.
             pass.colorAttachments[0]->level = 1;
         }},
        {"resolve of a single-sample texture",
         [](RenderPassDescriptor& pass, Texture* s, Texture*, MetalFakeTest& t) {
             pass.colorAttachments[0] = t.ColorAttachment(s, LoadActionLoad, StoreActionMultisampleResolve);
         }},
    };
    for (const Case& c : kCases) {
        Ref<RenderPassDescriptor> pass = Ref<RenderPassDescriptor>::Adopt(new RenderPassDescriptor);
        c.build(*pass, small.get(), large.get(), *this);
        // Every case gets a new buffer, so nothing left by an earlier attempt can be the reason
        // for a refusal.
        Ref<CommandBuffer> buffer = m_Queue->commandBuffer();
        EXPECT_FALSE(buffer->renderCommandEncoderWithDescriptor(pass.get())) << c.name;
    }
    // A second encoder while one is open, and encoding into a committed buffer, are refused too.
    Ref<CommandBuffer> buffer = m_Queue->commandBuffer();
    // This encoder stays open over the next line on purpose: the second request must fail because
    // of it. It is ended before the commit, so that the last request can fail only because the
    // buffer is committed.
    Ref<BlitCommandEncoder> blit = buffer->blitCommandEncoder();
    EXPECT_FALSE(buffer->blitCommandEncoder());
    blit->endEncoding();
    buffer->commit();
    EXPECT_FALSE(buffer->blitCommandEncoder());
    buffer->waitUntilCompleted();
}

TEST_F(MetalFakeTest, TexturesKeepWhatReplaceRegionWroteAndBlitsCopyIt)
{
    // Three levels are the full chain of a 4 x 4 texture: 4, 2 and 1 pixels wide.
    Ref<Texture> source = MakeTexture(PixelFormatRGBA8Unorm, 4, 4, 1, 3);
    Ref<Texture> target = MakeTexture(PixelFormatRGBA8Unorm, 4, 4);
    ASSERT_TRUE(source && target);
    EXPECT_EQ(source->levelBytes(2), 4u);  // 1 x 1
    // Holds 2 x 2 pixels of 4 bytes, numbered 1 to 16. No byte is zero or repeated, so a swapped
    // row or a shifted pixel shows in the comparison.
    std::vector<uint8_t> row(2 * 2 * 4);
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = uint8_t(i + 1);
    // Writes columns 1 and 2 of rows 2 and 3, away from the corner, so that mixing up x and y or
    // dropping the origin is noticed. The 8 is the length of a source row, 2 pixels of 4 bytes.
    source->replaceRegion(Region{{1, 2, 0}, {2, 2, 1}}, 0, row.data(), 8);

    Ref<CommandBuffer> buffer = m_Queue->commandBuffer();
    Ref<BlitCommandEncoder> blit = buffer->blitCommandEncoder();
    // Moves the block from (1, 2) in the source to (0, 0) in the target, so source and destination
    // origins have to be applied separately.
    blit->copyFromTexture(source.get(), 0, 0, Origin{1, 2, 0}, Size{2, 2, 1}, target.get(), 0, 0, Origin{0, 0, 0});
    blit->endEncoding();
    std::vector<uint8_t> back(row.size());
    target->getBytes(back.data(), 8, Region{{0, 0, 0}, {2, 2, 1}}, 0);
    EXPECT_EQ(back, row);

    // Writes and reads outside the texture are refused and leave the memory alone.
    const std::vector<uint8_t> before = target->storage(0, 0);
    // Starts inside but ends at 3 + 2 = 5, past the 4 pixels of the texture. The write is refused
    // as a whole, not clipped to the one pixel that would fit.
    target->replaceRegion(Region{{3, 3, 0}, {2, 2, 1}}, 0, row.data(), 8);
    // The region itself is fine, but the target has no level 1.
    target->replaceRegion(Region{{0, 0, 0}, {1, 1, 1}}, 1, row.data(), 8);
    EXPECT_EQ(target->storage(0, 0), before);
    // A filler the read must leave in place. Columns 2 to 5 are asked for, and even the two that
    // exist may not be delivered.
    std::vector<uint8_t> untouched(16, 0xee);
    target->getBytes(untouched.data(), 16, Region{{2, 0, 0}, {4, 1, 1}}, 0);
    EXPECT_EQ(untouched, std::vector<uint8_t>(16, 0xee));
}

TEST_F(MetalFakeTest, TextureDescriptorsMetalRefusesGiveNoTexture)
{
    struct Case {
        const char* name;
        TextureType type;
        PixelFormat format;
        // The numbers of a case follow this order: width, height, levels, samples.
        uint64_t w, h, levels, samples;
        bool made;
    };
    // The level limit comes from the longer side: 8 x 4 shrinks through 8, 4, 2 and 1, so 4 levels
    // are accepted and 5 are not. The compressed cube reaches levels smaller than its 4 x 4 block,
    // which must still be accepted.
    const Case kCases[] = {
        {"2D", TextureType2D, PixelFormatRGBA8Unorm, 8, 4, 4, 1, true},
        {"zero width", TextureType2D, PixelFormatRGBA8Unorm, 0, 4, 1, 1, false},
        {"invalid format", TextureType2D, PixelFormatInvalid, 4, 4, 1, 1, false},
        {"too many levels", TextureType2D, PixelFormatRGBA8Unorm, 8, 4, 5, 1, false},
        {"multisample with one sample", TextureType2DMultisample, PixelFormatRGBA8Unorm, 4, 4, 1, 1, false},
        {"2D with samples", TextureType2D, PixelFormatRGBA8Unorm, 4, 4, 1, 4, false},
        {"cube not square", TextureTypeCube, PixelFormatRGBA8Unorm, 8, 4, 1, 1, false},
        {"cube", TextureTypeCube, PixelFormatETC2_RGB8, 8, 8, 4, 1, true},
    };
    for (const Case& c : kCases) {
        Ref<TextureDescriptor> desc = Ref<TextureDescriptor>::Adopt(new TextureDescriptor);
        desc->textureType = c.type;
        desc->pixelFormat = c.format;
        desc->width = c.w;
        desc->height = c.h;
        desc->mipmapLevelCount = c.levels;
        desc->sampleCount = c.samples;
        EXPECT_EQ(bool(m_Device->newTextureWithDescriptor(desc.get())), c.made) << c.name;
    }
}

TEST_F(MetalFakeTest, CompileFindsOnlyEntryPointsNamedInTheSourceAndFailsAsInjected)
{
    Ref<Error> error;
    Ref<Library> library = m_Device->newLibraryWithSource(
        "vertex float4 vmain(uint v [[vertex_id]]) { return 0; }\n"
        "fragment half4 fmain() { return 1; }\n",
        nullptr, &error);
    ASSERT_TRUE(library);
    EXPECT_FALSE(error);
    Ref<Function> vmain = library->newFunctionWithName("vmain");
    Ref<Function> fmain = library->newFunctionWithName("fmain");
    ASSERT_TRUE(vmain && fmain);
    EXPECT_EQ(vmain->functionType(), FunctionTypeVertex);
    EXPECT_EQ(fmain->functionType(), FunctionTypeFragment);
    // The source contains these letters inside vmain and fmain, so a bare text search would
    // wrongly find them.
    EXPECT_FALSE(library->newFunctionWithName("main"));  // a part of a name is not the name
    EXPECT_FALSE(library->newFunctionWithName("other"));

    // Injected results are used up one per compile, in the order they were added. The last
    // argument tells whether a library is still made: false gives only the error, true gives the
    // library together with an error that carries the warnings.
    m_Device->injectCompileError("Compilation failed", "program_source:3: error: unknown type", false);
    m_Device->injectCompileError("Compilation succeeded with warnings", "unused variable", true);
    EXPECT_FALSE(m_Device->newLibraryWithSource("vertex void a() {}", nullptr, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(), "Compilation failed");
    EXPECT_EQ(error->localizedFailureReason(), "program_source:3: error: unknown type");
    // Cleared so that the next check sees an error set by the following compile and not the one
    // left from the failure.
    error = nullptr;
    EXPECT_TRUE(m_Device->newLibraryWithSource("vertex void a() {}", nullptr, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedFailureReason(), "unused variable");
    // The failed compile counts as well: one plain, one failed, one with warnings.
    EXPECT_EQ(m_Device->compileCount(), 3);
}

TEST_F(MetalFakeTest, PipelineDescriptorsMetalRefusesFailWithAnError)
{
    Ref<Library> library = m_Device->newLibraryWithSource(
        "vertex float4 vmain() { return 0; }\nfragment half4 fmain() { return 1; }\n", nullptr, nullptr);
    Ref<Function> vmain = library->newFunctionWithName("vmain");
    Ref<Function> fmain = library->newFunctionWithName("fmain");
    struct Case {
        const char* name;
        // Changes one thing in a descriptor that is otherwise complete, so the outcome of a case
        // can be traced to that change.
        void (*edit)(RenderPipelineDescriptor& d);
        bool made;
    };
    const Case kCases[] = {
        {"complete", [](RenderPipelineDescriptor&) {}, true},
        {"no vertex function", [](RenderPipelineDescriptor& d) { d.vertexFunction = nullptr; }, false},
        {"stages swapped", [](RenderPipelineDescriptor& d) { std::swap(d.vertexFunction, d.fragmentFunction); }, false},
        {"depth format of colour",
         [](RenderPipelineDescriptor& d) { d.depthAttachmentPixelFormat = PixelFormatRGBA8Unorm; }, false},
        {"sample count 3", [](RenderPipelineDescriptor& d) { d.sampleCount = 3; }, false},
        {"attribute without layout", [](RenderPipelineDescriptor& d) { d.vertexDescriptor->layouts[1] = nullptr; },
         false},
        {"constant layout needs no stride",
         [](RenderPipelineDescriptor& d) {
             // With a constant step function the data does not advance from vertex to vertex, so a
             // stride of 0 is valid here.
             d.vertexDescriptor->layouts[1]->stride = 0;
             d.vertexDescriptor->layouts[1]->stepFunction = VertexStepFunctionConstant;
         },
         true},
    };
    for (const Case& c : kCases) {
        // Built anew for each case. An edit that clears or swaps the functions touches only this
        // descriptor's references; vmain and fmain stay valid for the cases after it.
        Ref<RenderPipelineDescriptor> d = Ref<RenderPipelineDescriptor>::Adopt(new RenderPipelineDescriptor);
        d->vertexFunction = vmain;
        d->fragmentFunction = fmain;
        d->depthAttachmentPixelFormat = PixelFormatDepth32Float;
        d->vertexDescriptor = Ref<VertexDescriptor>::Adopt(new VertexDescriptor);
        d->vertexDescriptor->attributes[0] = Ref<VertexAttributeDescriptor>::Adopt(new VertexAttributeDescriptor);
        d->vertexDescriptor->attributes[0]->format = VertexFormatFloat3;
        // Attribute 0 reads from buffer 1, so layout 1 is the one it depends on; the case that
        // removes that layout leaves the attribute without a stride.
        d->vertexDescriptor->attributes[0]->bufferIndex = 1;
        d->vertexDescriptor->layouts[1] = Ref<VertexBufferLayoutDescriptor>::Adopt(new VertexBufferLayoutDescriptor);
        // One Float3 is 3 * 4 = 12 bytes, so the vertices are tightly packed.
        d->vertexDescriptor->layouts[1]->stride = 12;
        // Runs last, after everything it may remove or change has been set.
        c.edit(*d);
        Ref<Error> error;
        EXPECT_EQ(bool(m_Device->newRenderPipelineStateWithDescriptor(d.get(), &error)), c.made) << c.name;
        // The error must be present exactly when no pipeline is made, so a success that leaves an
        // error behind fails too.
        EXPECT_EQ(bool(error), !c.made) << c.name;
        if (error) {
            EXPECT_FALSE(error->localizedFailureReason().empty());
        }
    }
}

TEST_F(MetalFakeTest, LayerHandsOutDrawablesOfItsSizeAndFormat)
{
    MTL::Ref<MetalLayer> layer = Ref<MetalLayer>::Adopt(new MetalLayer);
    layer->setDrawableSize(8, 4);
    // The size is already set, which leaves the missing device as the reason for the null result.
    EXPECT_FALSE(layer->nextDrawable()) << "no device yet";
    layer->setDevice(m_Device.get());
    layer->setPixelFormat(PixelFormatBGRA8Unorm_sRGB);
    Ref<Drawable> drawable = layer->nextDrawable();
    ASSERT_TRUE(drawable && drawable->texture());
    EXPECT_EQ(drawable->texture()->pixelFormat(), PixelFormatBGRA8Unorm_sRGB);
    EXPECT_EQ(drawable->texture()->width(), 8u);
    // Sets up a different failure from having no drawable: the object arrives, but its texture is
    // null, so a client has to check both.
    layer->handOutDrawablesWithoutTexture(true);
    Ref<Drawable> bare = layer->nextDrawable();
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->texture(), nullptr);
    // The switch for drawables without texture is still on; withholding wins over it and yields no
    // drawable at all.
    layer->withholdDrawables(true);
    EXPECT_FALSE(layer->nextDrawable());
}

}  // namespace
