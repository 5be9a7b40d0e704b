/*
 * Drives the OpenGL ES device through its public calls and checks the outcome on three sides:
 * pixels read back, state queried from GL, and the number of GL calls a step issued. The fixtures
 * build on one another: buffer pool and buffer writes on one branch, and on the other a coloured
 * quad that the program, render state, texture and render target tests reuse. Tests share
 * process-wide state, such as the buffer pool, the capability flags, the GL function table and the
 * hook tables, so whatever a test or fixture changes there is put back before the next one runs.
 * Much of the device's work is deferred to the next draw or clear, so where a call counter is
 * created and when a pixel is read are part of what a test states.
 */
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GLES/BuffersGLES.h"
#include "Runtime/GraphicsDevice/GLES/FixedFunctionGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLCallCacheGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"
#include "Runtime/GraphicsDevice/GLES/Internal/RenderTargetsGLES.h"
#include "Runtime/GraphicsDevice/GLES/TextureDecoderHooks.h"
#include "Runtime/Shaders/TextureCombiner.h"
#include "Runtime/Textures/PixelImageView.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/GfxShaderHooks.h"
#include "Runtime/GraphicsDevice/GfxTextureHooks.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/GLESTestPrograms.h"
#include "Runtime/GraphicsDevice/TestSupport/GLTestSupport.h"
#include "Runtime/Platform/iOS/GLESContextCheckHooks.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/SurfaceBridges.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Pixel = std::array<uint8_t, 4>;

// Reads what GL itself holds, not a copy kept by the device. It goes straight to the function
// table and does not look at hasMapBufferRange, so it also works in tests that switch that
// capability off. A failed map records a failure and returns zeros, because a function with a
// return value cannot use the ASSERT macros.
std::vector<UInt8> ReadBuffer(const DataBufferGLES& buffer, SInt32 size)
{
    std::vector<UInt8> bytes(size_t(size), 0);
    buffer.Bind();
    const void* mapped = g_GL.glMapBufferRange(buffer.GetTarget(), 0, size, GL_MAP_READ_BIT);
    EXPECT_NE(mapped, nullptr);
    if (mapped != nullptr)
        std::memcpy(bytes.data(), mapped, bytes.size());
    g_GL.glUnmapBuffer(buffer.GetTarget());
    return bytes;
}

// The pool is static and outlives a single test, so it is emptied on both sides of each one.
// Counts such as GetFreeCount can then be compared with absolute numbers.
class BufferPoolGLESTest : public GraphicsDeviceTest {
protected:
    void SetUp() override
    {
        GraphicsDeviceTest::SetUp();
        // After the base SetUp, since releasing buffers needs the device and its context to be
        // there.
        BufferPoolGLES::ReleaseAll(false);
    }
    void TearDown() override
    {
        // Before the base TearDown, for the same reason: the pooled GL buffers are given back
        // while the device still exists.
        BufferPoolGLES::ReleaseAll(false);
        GraphicsDeviceTest::TearDown();
    }
    // Moves forward one frame at a time, so that the pool does its work for each frame on the way.
    // A frame already reached makes this do nothing. Tests derive their targets from GetFrame,
    // because the counter need not start at zero.
    static void AdvanceTo(SInt32 frame)
    {
        while (BufferPoolGLES::GetFrame() < frame)
            BufferPoolGLES::AdvanceFrame();
    }
    // Draws nothing, but marks the buffer as the draws do.
    static void DrawWith(const VertexBuffer* buffer)
    {
        // The cast relies on the device under test creating VertexBufferGLES objects. The storage
        // must already have a buffer, so an update has to come first.
        static_cast<const VertexBufferGLES*>(buffer)->storage.GetBuffer()->MarkDrawn();
    }
    // The GL name tells whether the storage still uses the same GL buffer: it changes when an
    // update switches to another one, while the VertexBuffer pointer stays the same.
    static UInt32 NameOf(const VertexBuffer* buffer)
    {
        return static_cast<const VertexBufferGLES*>(buffer)->storage.GetBuffer()->GetName();
    }
};

// With 1000 bytes requested, a free buffer fits from 1000 up to but not including 2000 bytes: 1500
// and 1000 are taken, 2000 is too wasteful and 999 too small.
TEST_F(BufferPoolGLESTest, AFreeBufferIsReusedOnlyUnderTwiceTheRequestedSize)
{
    struct Case {
        SInt32 freeSize;
        SInt32 requested;
        bool reused;
    };
    for (const Case& c :
         {Case{1500, 1000, true}, Case{2000, 1000, false}, Case{1000, 1000, true}, Case{999, 1000, false}}) {
        // Acquire hands the buffer to the caller, who either releases it to the pool or deletes
        // it. This one was not drawn, so Release makes it free at once instead of leaving it
        // pending.
        DataBufferGLES* freed = BufferPoolGLES::Acquire(c.freeSize, kBufferDynamicVertices);
        BufferPoolGLES::Release(freed);
        ASSERT_EQ(BufferPoolGLES::GetFreeCount(), 1u);
        // Another kind never takes it.
        DataBufferGLES* other = BufferPoolGLES::Acquire(c.requested, kBufferDynamicIndices);
        // Comparing addresses is sound here because the freed buffer is still alive in the pool,
        // so a new object cannot have been allocated at its address.
        EXPECT_NE(other, freed);
        // Deleted, not released: a release would put a second buffer on the free list and disturb
        // the check that follows.
        delete other;
        DataBufferGLES* taken = BufferPoolGLES::Acquire(c.requested, kBufferDynamicVertices);
        EXPECT_EQ(taken == freed, c.reused) << c.freeSize << " for " << c.requested;
        delete taken;
        // In the cases without reuse the freed buffer is still in the pool. Emptying it lets the
        // next case start from a free count of zero and see exactly one after its release.
        BufferPoolGLES::ReleaseAll(false);
    }
}

// A buffer that a draw of this frame may be reading must not be overwritten, so the update moves
// the storage to another GL buffer and parks the old one as pending. The name, the pending count
// and later reuse together follow the old buffer through its whole round.
TEST_F(BufferPoolGLESTest, AnUpdateAfterADrawSwitchesBuffersAndTheOldOneReturnsTwoFramesLater)
{
    VertexBuffer* buffer = Device().CreateVertexBuffer();
    const std::vector<UInt8> first(256, 1), second(256, 2), third(256, 3);
    Device().UpdateVertexBuffer(buffer, 1, 1, first.size(), first.data(), 0);
    const UInt32 drawnName = NameOf(buffer);
    DrawWith(buffer);
    Device().UpdateVertexBuffer(buffer, 1, 1, second.size(), second.data(), 0);
    const UInt32 secondName = NameOf(buffer);
    EXPECT_NE(secondName, drawnName);
    EXPECT_EQ(BufferPoolGLES::GetPendingCount(), 1u);
    // Not drawn since: updated in place.
    Device().UpdateVertexBuffer(buffer, 1, 1, third.size(), third.data(), 0);
    EXPECT_EQ(NameOf(buffer), secondName);
    // An in-place update must still have replaced the contents: GL has to hold the threes, not the
    // twos of the update before.
    EXPECT_EQ(ReadBuffer(*static_cast<VertexBufferGLES*>(buffer)->storage.GetBuffer(), 256), third);

    // The drawing and both updates happened in this one frame, so the frame number read here is
    // the one the old buffer was marked with.
    const SInt32 drawnIn = BufferPoolGLES::GetFrame();
    AdvanceTo(drawnIn + 1);
    EXPECT_EQ(BufferPoolGLES::GetPendingCount(), 1u);  // the previous frame's draws may still read it
    AdvanceTo(drawnIn + 2);
    EXPECT_EQ(BufferPoolGLES::GetPendingCount(), 0u);
    VertexBuffer* another = Device().CreateVertexBuffer();
    Device().UpdateVertexBuffer(another, 1, 1, first.size(), first.data(), 0);
    // The returned buffer has the right kind and exactly the 256 bytes asked for, so the pool
    // prefers it to a new one and its GL name turns up in the second vertex buffer.
    EXPECT_EQ(NameOf(another), drawnName);
    Device().DeleteVertexBuffer(another);
    Device().DeleteVertexBuffer(buffer);
}

// Follows one large and one small buffer from their release to the trim that deletes them. The
// trim looks at the free list on frames divisible by ten, so the test lines itself up with such a
// frame first.
TEST_F(BufferPoolGLESTest, IdleFreeBuffersAreTrimmedEveryTenFramesLargeOnesSooner)
{
    // From frame 23 this gives 30, and from frame 20 also 30. The result lies at least one frame
    // ahead, so start - 1 can still be reached by only moving forward, even from frame 29.
    const SInt32 start = (BufferPoolGLES::GetFrame() / 10 + 1) * 10;  // a multiple of ten ahead
    // Being drawn one frame before a multiple of ten, the buffers are still pending at the trim of
    // frame start, so that trim finds nothing to delete and the first one that matters is at start
    // + 10.
    AdvanceTo(start - 1);
    DataBufferGLES* large = BufferPoolGLES::Acquire(600000, kBufferDynamicVertices);
    DataBufferGLES* small = BufferPoolGLES::Acquire(600, kBufferDynamicIndices);
    // Marks both with frame start - 1, from which the idle time is counted. Release comes
    // afterwards, so both take the pending path first.
    large->MarkDrawn();
    small->MarkDrawn();
    BufferPoolGLES::Release(large);
    BufferPoolGLES::Release(small);
    // Last drawn at start - 1: at start + 10 the large one has been idle 11 frames (11 + 50 >= 59).
    AdvanceTo(start + 9);
    // Both have gone from pending to free by now, and no frame divisible by ten has passed since
    // they did.
    EXPECT_EQ(BufferPoolGLES::GetFreeCount(), 2u);
    AdvanceTo(start + 10);
    EXPECT_EQ(BufferPoolGLES::GetFreeCount(), 1u);
    // The small one: 51 idle frames at start + 50 are not enough, 61 at start + 60 are.
    AdvanceTo(start + 50);
    // The trims at start + 20, 30 and 40 have also run and left the small buffer alone.
    EXPECT_EQ(BufferPoolGLES::GetFreeCount(), 1u);
    AdvanceTo(start + 60);
    EXPECT_EQ(BufferPoolGLES::GetFreeCount(), 0u);
}

// An unknown kind must not leave the object without a GL target: both the binding and the usage
// are reported, and upload and read back then go through whatever target the buffer fell back to.
TEST_F(BufferPoolGLESTest, AnInvalidBindingIsReportedAndStillGivesAUsableBuffer)
{
    ConsoleCapture console;
    // The capture is created before this line because the constructor itself logs the errors.
    DataBufferGLES buffer(64, 7);
    EXPECT_TRUE(console.Contains("ERROR: Invalid DataBufferGLES binding: 7"));
    EXPECT_TRUE(console.Contains("ERROR: Invalid DataBufferGLES usage: 7"));
    const std::vector<UInt8> bytes(64, 9);
    buffer.Upload(0, 64, bytes.data());
    EXPECT_EQ(ReadBuffer(buffer, 64), bytes);
}

// ---- Writes ----

class BufferWriteGLESTest : public BufferPoolGLESTest {
protected:
    // Puts back the two globals that tests of this fixture change. They are process-wide, so a
    // capability left off or a replaced entry would reach later tests.
    void TearDown() override
    {
        GetGraphicsCaps().gles.hasMapBufferRange = m_SavedMapRange;
        g_GL.glMapBufferRange = m_SavedMap;
        BufferPoolGLESTest::TearDown();
    }
    // Turns off the capability the device asks about, not the GL function. Writes then go through
    // a shadow copy, while ReadBuffer can still map to check the result.
    void WithoutMapping() { GetGraphicsCaps().gles.hasMapBufferRange = false; }
    // Compares what reached GL, so a write that stayed in the shadow copy would be noticed. The
    // length is the buffer's own size, which an overrun must not change.
    static std::vector<UInt8> Contents(VertexBuffer* buffer)
    {
        const DataBufferGLES* data = static_cast<VertexBufferGLES*>(buffer)->storage.GetBuffer();
        return ReadBuffer(*data, SInt32(buffer->GetBufferSize()));
    }
    // One complete write: begin, fill all that was asked for, end with the number of bytes filled.
    // The fill deliberately ignores the buffer's end, so the device must return memory for the
    // full request even when part of it lies outside.
    static void Write(VertexBuffer* buffer, size_t offset, size_t size, UInt8 value)
    {
        void* out = GetGfxDevice().BeginVertexBufferWrite(buffer, offset, size);
        // An ASSERT in a helper leaves just the helper, so the test that called it goes on after
        // this failure.
        ASSERT_NE(out, nullptr);
        // Size 0 means from the offset to the end, so the real count has to be worked out for the
        // fill and for the end call: offset 0 in a 320-byte buffer gives 320.
        const size_t n = size != 0 ? size : buffer->GetBufferSize() - offset;
        std::memset(out, value, n);
        GetGfxDevice().EndVertexBufferWrite(buffer, n);
    }

    // Both are saved while the fixture is constructed, which is before a test body can change
    // them.
    bool m_SavedMapRange = GetGraphicsCaps().gles.hasMapBufferRange;
    decltype(g_GL.glMapBufferRange) m_SavedMap = g_GL.glMapBufferRange;
};

// The same writes must give the same bytes whether the device maps the buffer or collects the
// bytes in a shadow copy and uploads them.
TEST_F(BufferWriteGLESTest, WritesCoverTheirRangeAndKeepTheRestWithAndWithoutMapping)
{
    for (bool mapping : {true, false}) {
        SCOPED_TRACE(mapping ? "mapped" : "shadowed");
        GetGraphicsCaps().gles.hasMapBufferRange = mapping;
        VertexBuffer* buffer = Device().CreateVertexBuffer();
        const std::vector<UInt8> zeros(320, 0);
        Device().UpdateVertexBuffer(buffer, 1, 1, zeros.size(), zeros.data(), 0);

        // Size 0 is the whole buffer.
        Write(buffer, 0, 0, 5);
        EXPECT_EQ(Contents(buffer), std::vector<UInt8>(320, 5));
        // A write ending at the buffer's end, on a buffer a draw may be reading: the bytes before it stay.
        static_cast<VertexBufferGLES*>(buffer)->storage.GetBuffer()->MarkDrawn();
        Write(buffer, 256, 64, 7);
        // Bytes 0 to 255 keep the 5 and bytes 256 to 319 take the 7. If the write moved to a fresh
        // buffer because of the draw, the first 256 bytes had to be carried over.
        std::vector<UInt8> expected(320, 5);
        std::fill(expected.begin() + 256, expected.end(), 7);
        EXPECT_EQ(Contents(buffer), expected);
        Device().DeleteVertexBuffer(buffer);
    }
}

// The rule for overruns: the part inside the buffer is written, the part outside is dropped, the
// message appears once and the buffer does not grow. The caller still gets memory for everything
// it asked for.
TEST_F(BufferWriteGLESTest, AWritePastTheEndKeepsItsBytesInsideDropsTheRestAndSaysSo)
{
    struct Case {
        const char* name;
        size_t offset, size;
        bool drawn;  // a draw may still read the buffer
    };
    // In a 320-byte buffer, 256 + 128 = 384 keeps 64 bytes and drops 64, while 0 + 400 keeps 320
    // and drops 80. An offset of exactly 320 keeps none but still answers with memory, unlike an
    // offset beyond the end.
    const Case kCases[] = {
        {"overrun at the end", 256, 128, false},
        {"overrun of a buffer a draw reads", 256, 128, true},
        {"overrun from the start", 0, 400, false},
        {"nothing inside", 320, 16, true},
    };
    for (bool mapping : {true, false}) {
        GetGraphicsCaps().gles.hasMapBufferRange = mapping;
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (mapping ? ", mapped" : ", shadowed"));
            VertexBuffer* buffer = Device().CreateVertexBuffer();
            const std::vector<UInt8> fives(320, 5);
            Device().UpdateVertexBuffer(buffer, 1, 1, fives.size(), fives.data(), 0);
            if (c.drawn)
                static_cast<VertexBufferGLES*>(buffer)->storage.GetBuffer()->MarkDrawn();
            // A new capture for each case, made after the setup, so the count of one belongs to
            // this write alone.
            ConsoleCapture console;
            Write(buffer, c.offset, c.size, 7);  // the caller fills all it asked for
            EXPECT_EQ(console.Count("runs past the end of the 320-byte buffer"), 1);
            std::vector<UInt8> expected = fives;
            // The clamp keeps the iterator within the vector. For offset 320 begin and end of the
            // fill coincide and the expectation stays all fives.
            std::fill(expected.begin() + SInt32(std::min<size_t>(c.offset, 320)), expected.end(), 7);
            EXPECT_EQ(static_cast<VertexBufferGLES*>(buffer)->storage.GetBuffer()->GetSize(), 320);
            EXPECT_EQ(Contents(buffer), expected);
            Device().DeleteVertexBuffer(buffer);
        }
    }
    // An offset past the end has no byte to write.
    VertexBuffer* buffer = Device().CreateVertexBuffer();
    // 64 bytes without initial data, which is enough here because the contents are not looked at.
    Device().UpdateVertexBuffer(buffer, 1, 1, 64, nullptr, 0);
    // 65 is past the end of 64 bytes, so there is no address to give and the answer is null.
    EXPECT_EQ(Device().BeginVertexBufferWrite(buffer, 65, 4), nullptr);
    // Callers pair begin and end even when begin gave null, so the end call has to cope with a
    // write that never started.
    Device().EndVertexBufferWrite(buffer, 4);
    Device().DeleteVertexBuffer(buffer);
}

// Without mapping the bytes pass through a shadow copy. Uploading just the written range, and not
// the whole buffer, is what keeps such a write cheap, and this kind of buffer must not hold on to
// the copy afterwards.
TEST_F(BufferWriteGLESTest, WithoutMappingOnlyTheWrittenBytesUploadAndAStaticBufferDropsItsCopy)
{
    WithoutMapping();
    VertexBuffer* buffer = Device().CreateVertexBuffer();
    // Allocated without data, so the first 256 bytes have no defined value. That is why the
    // comparison at the end looks at the last 64 bytes only.
    Device().UpdateVertexBuffer(buffer, 0, 1, 320, nullptr, 0);
    // Created after the allocation, so the glBufferData that makes the storage is not counted and
    // the zero below speaks of the write alone.
    GLCallCounter counter;
    Write(buffer, 256, 64, 7);
    EXPECT_EQ(counter.Count("glBufferSubData"), 1u);
    EXPECT_EQ(counter.Count("glBufferData"), 0u);
    // A size of zero shows that the shadow copy was released once its bytes had been uploaded.
    EXPECT_EQ(static_cast<VertexBufferGLES*>(buffer)->storage.GetShadowSize(), 0u);
    const std::vector<UInt8> contents = Contents(buffer);
    EXPECT_EQ(std::vector<UInt8>(contents.begin() + 256, contents.end()), std::vector<UInt8>(64, 7));
    Device().DeleteVertexBuffer(buffer);
}

// When mapping fails at run time although the capability is there, the device must remember that
// nothing is mapped: unmapping or flushing an unmapped buffer is a GL error.
TEST_F(BufferWriteGLESTest, AFailedMapAnswersNullAndTheEndOfTheWriteDoesNothing)
{
    VertexBuffer* buffer = Device().CreateVertexBuffer();
    Device().UpdateVertexBuffer(buffer, 1, 1, 64, nullptr, 0);
    // A lambda without captures converts to the plain function pointer the table holds. TearDown
    // puts the real entry back.
    g_GL.glMapBufferRange = [](GLenum, GLintptr, GLsizeiptr, GLbitfield) -> void* { return nullptr; };
    GLCallCounter counter;
    EXPECT_EQ(Device().BeginVertexBufferWrite(buffer, 0, 64), nullptr);
    Device().EndVertexBufferWrite(buffer, 64);
    EXPECT_EQ(counter.Count("glUnmapBuffer"), 0u);
    EXPECT_EQ(counter.Count("glFlushMappedBufferRange"), 0u);
    Device().DeleteVertexBuffer(buffer);
}

// ---- Drawing ----

struct ColoredVertex {
    // Three floats take 12 bytes and the colour 4, so a vertex is 16 bytes. The offset 12 in the
    // fixture's layout and the stride sizeof(ColoredVertex) in Draw both depend on this order.
    float position[3];
    UInt8 color[4];
};

// Base of all the drawing tests: one quad, its layout and a draw call. Without a program bound the
// quad goes through the fixed-function emulation, so the vertex colour shows directly in the
// pixels.
class DrawGLESTest : public GLESRenderTest {
protected:
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Going on would use a
        // device that may not have been created.
        if (HasFatalFailure())
            return;
        // With the depth test and depth writes off, later quads simply cover earlier ones. Tests
        // of depth set their own state.
        GfxDepthStateDesc noDepth;
        noDepth.depthFunc = kGfxCompareDisabled;
        noDepth.depthWrite = 0;
        Device().SetDepthState(Device().CreateDepthState(noDepth));
        m_Layout[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        // The colour starts after the three position floats: 3 * 4 = 12.
        m_Layout[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatColor, 4};
        m_Channels.Bind(kShaderChannelVertex, 0);
        m_Channels.Bind(kShaderChannelColor, 1);
        // Obtained from the device for this layout and not deleted by the fixture.
        m_Declaration = Device().GetVertexDeclaration(m_Layout);
    }
    void TearDown() override
    {
        // Both pointers are still null if a test never made the quad, so the delete calls receive
        // null in that case.
        Device().DeleteVertexBuffer(m_Vertices);
        Device().DeleteIndexBuffer(m_Indices);
        // The emulation programs are cached beyond a single test. Emptying the cache lets the next
        // test expect exactly one program after its first draw.
        ClearFFPCaches();
        GLESRenderTest::TearDown();
    }

    // A quad over the whole target in one colour, as two indexed triangles.
    void MakeQuad(const UInt8 color[4])
    {
        // Lower left, lower right, upper left, upper right in clip space. With identity matrices
        // these corners are the edges of the viewport, and in this order the first four vertices
        // also work as a triangle strip.
        const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        ColoredVertex vertices[4];
        for (int i = 0; i < 4; ++i)
            vertices[i] = {{corners[i][0], corners[i][1], 0}, {color[0], color[1], color[2], color[3]}};
        const UInt16 indices[6] = {0, 2, 1, 2, 3, 1};  // clockwise: the front faces
        // The buffers are made on first use and refilled afterwards, so a test may call this again
        // for another colour. Setting m_Vertices to null makes the next call create both buffers
        // anew and overwrite m_Indices, so the old index buffer has to be kept elsewhere.
        if (m_Vertices == nullptr) {
            m_Vertices = Device().CreateVertexBuffer();
            m_Indices = Device().CreateIndexBuffer();
        }
        Device().UpdateVertexBuffer(m_Vertices, 0, 1, sizeof(vertices), vertices, 0);
        Device().UpdateIndexBuffer(m_Indices, 0, 1, sizeof(indices), indices, 0);
    }
    // Issues one range from the fixture's buffers with whatever states, matrices and programs the
    // test has set. The vertex count stays 4 for every topology, so the indices must stay between
    // 0 and 3.
    void Draw(SInt32 topology = kPrimitiveTriangles, UInt32 indexCount = 6)
    {
        const VertexStreamSource stream{m_Vertices, sizeof(ColoredVertex)};
        DrawBuffersRange range;
        range.topology = topology;
        range.indexCount = indexCount;
        range.vertexCount = 4;
        Device().DrawBuffers(m_Indices, &stream, 1, &range, 1, m_Declaration, m_Channels);
    }

    ChannelInfoArray m_Layout{};
    ShaderChannelAssignment m_Channels;
    VertexDeclaration* m_Declaration = nullptr;
    VertexBuffer* m_Vertices = nullptr;
    IndexBuffer* m_Indices = nullptr;
};

// No program is set, so the device must generate one that stands in for the fixed-function
// pipeline. Two opposite corners and the centre show that the quad covers the whole target.
TEST_F(DrawGLESTest, AQuadWithoutAProgramDrawsItsVertexColourThroughTheEmulation)
{
    const UInt8 color[4] = {200, 40, 90, 255};
    MakeQuad(color);
    Draw();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{128, 128}, std::pair{255, 255}})
        EXPECT_EQ(ReadPixel(x, y), (Pixel{200, 40, 90, 255})) << x << ", " << y;
    // One combination of states needs one generated program. A second one would mean that the
    // cache key changed without reason.
    EXPECT_EQ(GetFFPCacheSizes().programs, 1u);
}

// The statistics are worked out from the topology and the index count, and a draw that is refused
// must count neither as a call nor as primitives.
TEST_F(DrawGLESTest, StatisticsCountPrimitivesByTopologyAndANullDeclarationDrawsNothing)
{
    const UInt8 color[4] = {0, 0, 0, 255};
    MakeQuad(color);
    // Two quads over the same corners, each listed around its edge. Eight indices are needed
    // because the quad and line cases read more than the six that MakeQuad supplies.
    const UInt16 quads[8] = {0, 1, 3, 2, 0, 1, 3, 2};
    Device().UpdateIndexBuffer(m_Indices, 0, 1, sizeof(quads), quads, 0);
    struct Case {
        SInt32 topology;
        UInt32 indexCount;
        SInt32 primitives;
    };
    // Quads count two triangles each (GL draws their indices as triangles).
    for (const Case& c : {Case{kPrimitiveTriangles, 6, 2}, Case{kPrimitiveTriangleStrip, 4, 2}, Case{2, 8, 4},
                          Case{3, 8, 4}, Case{4, 4, 3}, Case{5, 4, 4}}) {
        // A reference, so the fields show the new values after the draw. The numbers before it are
        // copied in the next line and the checks use the difference, since earlier draws of the
        // frame are in the totals.
        const GfxDeviceStats& stats = Device().GetFrameStats();
        const SInt32 calls = stats.drawCalls, primitives = stats.drawPrimitives;
        // The counts follow from the indices: 6 / 3 = 2 triangles, 4 - 2 = 2 in a strip, 8 / 4 = 2
        // quads giving 4 triangles, then 8 / 2 = 4, 4 - 1 = 3 and finally one for each of 4
        // indices.
        Draw(c.topology, c.indexCount);
        EXPECT_EQ(stats.drawCalls - calls, 1) << c.topology;
        EXPECT_EQ(stats.drawPrimitives - primitives, c.primitives) << c.topology;
    }
    const SInt32 callsBefore = Device().GetFrameStats().drawCalls;
    {
        const VertexStreamSource stream{m_Vertices, sizeof(ColoredVertex)};
        DrawBuffersRange range;
        range.topology = 2;
        range.indexCount = 8;
        GLCallCounter counter;
        // Without a declaration the attributes cannot be set up, so the draw must end before its
        // first GL call.
        Device().DrawBuffers(m_Indices, &stream, 1, &range, 1, nullptr, m_Channels);
        EXPECT_EQ(counter.Total(), 0u);
    }
    EXPECT_EQ(Device().GetFrameStats().drawCalls, callsBefore);
}

// The device keeps a record of what GL holds and skips calls that would set the same value again.
// The second of two equal frames may therefore contain nothing but the work itself: bind, clear,
// draws and invalidate.
TEST_F(DrawGLESTest, AnIdenticalFrameRepeatsNothingGLHolds)
{
    const UInt8 color[4] = {10, 250, 30, 255};
    MakeQuad(color);
    Matrix4x4f world;
    world.SetIdentity();
    const float clear[4] = {0, 0, 0, 1};
    Pixel drawn{};
    // Sets the same matrix before each of the three draws on purpose: giving the device an equal
    // value must not cause an upload.
    const auto frame = [&] {
        Device().BeginFrame();
        Device().Clear(kGfxClearColor, clear, 1.0f, 0);
        for (int i = 0; i < 3; ++i) {
            Device().SetWorldMatrix(world);
            Draw();
        }
        // Called directly and not through the device's function table, so it does not appear in
        // the counter's total. It has to come before EndFrame, while the frame's contents are
        // still there.
        glReadPixels(7, 7, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
        Device().EndFrame();
    };
    // The fixture starts a test inside an open frame. It is closed here so that the lambda can
    // open its own, and a frame is opened again at the end for TearDown.
    Device().EndFrame();
    frame();  // warm-up
    GLCallCounter counter;
    frame();
    // The frame's one bind of its back buffer is frame work: the shell may have bound another since.
    const uint64_t expected = counter.Count("glBindFramebuffer") + counter.Count("glClear") +
                              counter.Count("glDrawElements") + counter.Count("glInvalidateFramebuffer");
    EXPECT_EQ(counter.Count("glBindFramebuffer"), 1u);
    EXPECT_EQ(counter.Count("glDrawElements"), 3u);
    EXPECT_EQ(counter.Count("glClear"), 1u);  // the frame's own, taking in the don't-care load's depth and stencil
    // The total catches what the single counts cannot: one extra state or uniform call of whatever
    // name makes it exceed the sum.
    EXPECT_EQ(counter.Total(), expected) << counter.Summary();
    EXPECT_EQ(drawn, (Pixel{10, 250, 30, 255}));
    Device().BeginFrame();
}

// Attribute pointers in GL refer to the vertex buffer that was bound when they were set. With
// equal layouts it is tempting to skip setting them, and the draw would then read the previous
// buffer and show its colour.
TEST_F(DrawGLESTest, ADrawFromAnotherBufferOfTheSameLayoutSetsItsAttributesAgain)
{
    const UInt8 red[4] = {255, 0, 0, 255}, blue[4] = {0, 0, 255, 255};
    MakeQuad(red);
    VertexBuffer* const first = m_Vertices;
    IndexBuffer* const firstIndices = m_Indices;
    // Makes the next MakeQuad create new buffers instead of refilling the red ones.
    m_Vertices = nullptr;
    MakeQuad(blue);  // a second vertex buffer (and index buffer) of the same layout
    VertexBuffer* const second = m_Vertices;
    IndexBuffer* const secondIndices = m_Indices;
    // Both index buffers hold the same indices. Drawing with the first one throughout leaves the
    // vertex buffer as the only thing that changes between draws.
    m_Indices = firstIndices;
    struct Case {
        VertexBuffer* buffer;
        Pixel expected;
    };
    // Each draw after one from the other buffer, and one repeated: the attributes must follow the buffer drawn.
    for (const Case& c : {Case{first, Pixel{255, 0, 0, 255}}, Case{second, Pixel{0, 0, 255, 255}},
                          Case{second, Pixel{0, 0, 255, 255}}, Case{first, Pixel{255, 0, 0, 255}}}) {
        m_Vertices = c.buffer;
        Draw();
        EXPECT_EQ(ReadPixel(128, 128), c.expected);
    }
    // Gives the first pair back to the fixture, which deletes it in TearDown. The second pair
    // belongs to the test and is deleted here.
    m_Vertices = first;
    Device().DeleteVertexBuffer(second);
    Device().DeleteIndexBuffer(secondIndices);
}

// A matrix upload should depend on whether the value changed since this program last received it,
// not on whether a setter was called.
TEST_F(DrawGLESTest, MatricesGoOutOnlyWhenTheyChangedForTheProgram)
{
    // As uniforms or into a uniform block, whichever the emulation program uses.
    const auto matrixUploads = [](const GLCallCounter& counter) {
        return counter.Count("glUniformMatrix4fv") + counter.Count("glUniformMatrix3fv") +
               counter.Count("glBufferSubData");
    };
    const UInt8 color[4] = {255, 255, 255, 255};
    MakeQuad(color);
    // The first draw uploads the matrices for the program, so it comes before the counter.
    Draw();
    GLCallCounter counter;
    Draw();
    EXPECT_EQ(matrixUploads(counter), 0u);
    Matrix4x4f projection;
    projection.SetIdentity();
    // Halves x, so the quad reaches from -0.5 to 0.5, which is pixel 64 up to 191 of 256.
    projection[0] = 0.5f;  // the quad covers the middle half
    Device().SetProjectionMatrix(projection);
    Draw();
    const uint64_t afterChange = matrixUploads(counter);
    EXPECT_GT(afterChange, 0u);
    Draw();  // the projection bit stays set, but nothing changed for this program since
    EXPECT_EQ(matrixUploads(counter), afterChange);
    Device().SetProjectionMatrix(projection);  // the same value again
    Draw();
    EXPECT_EQ(matrixUploads(counter), afterChange);
    const float clear[4] = {0, 0, 0, 1};
    // The draws before the projection changed had painted the whole target white. Without this
    // clear pixel 20 would still show them.
    Device().Clear(kGfxClearColor, clear, 1.0f, 0);
    Draw();
    // Pixel 20 lies left of 64 and stays black, so the halved projection really was in use and its
    // upload was not just counted.
    EXPECT_EQ(ReadPixel(20, 128), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(128, 128), (Pixel{255, 255, 255, 255}));
}

// A pass with its own program: two colours in prepared values, the built-in MVP from the device's matrices.
class ProgramDrawGLESTest : public DrawGLESTest {
protected:
    // The global properties come before the program is created and go last in TearDown, after the
    // program and the constant buffers.
    void SetUp() override
    {
        DrawGLESTest::SetUp();
        if (HasFatalFailure())
            return;
        Tessary::CreateGlobalProperties();
        m_Program.reset(Device().CreateGpuProgram(kTwoColorProgramSource, m_Output));
        // The cast proves that the source became a GLSL program object. A null result also fails
        // here, before the parameters are used.
        ASSERT_NE(dynamic_cast<GlslGpuProgramGLES*>(m_Program.get()), nullptr);
        // Borrowed from m_Output, which therefore has to live as long as the tests use m_Params.
        m_Params = m_Output.GetParameterSet();
        ASSERT_NE(m_Params, nullptr);
    }
    void TearDown() override
    {
        // The program goes first, while the device and the global properties are still there.
        m_Program.reset();
        ConstantBuffersGLES::Clear();
        Tessary::DestroyGlobalProperties();
        DrawGLESTest::TearDown();
    }
    // The prepared values: one 16-byte vector a parameter, in the set's order.
    void Bind(const Vector4f& a, const Vector4f& b)
    {
        // Starts from zeros, so a parameter that is not filled below reads as zero instead of
        // leftover memory.
        std::vector<UInt8> values(size_t(m_Params->GetValuesSize()), 0);
        for (const GpuProgramParameterSet::ValueParameter& param : m_Params->GetValueParams()) {
            // The parameter's index comes from its address within the array, which works because
            // the loop takes a reference and not a copy. Index 1 starts at byte 16.
            const size_t at = size_t(&param - m_Params->GetValueParams().data()) * 16;
            // The property named _ColorA gets the first vector and whichever other parameter the
            // set has gets the second, so the order in the set does not matter.
            const Vector4f& value = param.nameIndex == FastPropertyName::FromString("_ColorA").index ? a : b;
            if (at + 16 <= values.size())
                std::memcpy(values.data() + at, &value, 16);
        }
        // Only the vertex slot is filled. A GLSL program object holds both stages, and the
        // fragment stage counts as active all the same.
        GpuProgram* programs[kShaderTypeCount] = {};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        const UInt8* buffers[kShaderTypeCount] = {};
        programs[kShaderVertex] = m_Program.get();
        params[kShaderVertex] = m_Params;
        buffers[kShaderVertex] = values.data();
        // The values are a local vector and gone by the time a later Draw runs, so nothing may
        // keep the pointer beyond this call.
        Device().SetShadersThreadable(programs, params, buffers);
    }

    CreateGpuProgramOutput m_Output;
    std::unique_ptr<GpuProgram> m_Program;
    const GpuProgramParameterSet* m_Params = nullptr;
};

// Checks the three sources of a program's inputs in turn: the prepared values, the built-in matrix
// and a property block laid over them.
TEST_F(ProgramDrawGLESTest, AProgramPassDrawsWithItsValuesAndTheBuiltInMatrix)
{
    // Bind can tell just two parameters apart, so a third one would silently receive the second
    // colour.
    ASSERT_EQ(m_Params->GetValueParams().size(), 2u);
    const UInt8 white[4] = {255, 255, 255, 255};
    MakeQuad(white);
    Matrix4x4f world;
    world.SetIdentity();
    // Both x and y are halved, which leaves a frame of background 64 pixels wide around the quad.
    world[0] = world[5] = 0.5f;  // the middle half
    Device().SetWorldMatrix(world);
    Bind(Vector4f(0.2f, 0, 0, 0.5f), Vector4f(0, 0.6f, 0, 0.5f));
    EXPECT_TRUE(Device().IsShaderActive(kShaderVertex));
    EXPECT_TRUE(Device().IsShaderActive(kShaderFragment));
    // No tessellation stage on OpenGL ES: the meshes draw quads as their triangle copies.
    EXPECT_FALSE(Device().IsShaderActive(kShaderHull));
    EXPECT_FALSE(Device().IsShaderActive(kShaderDomain));
    Draw();
    // The program shows the sum of the two colours: 0.2 * 255 = 51 red, 0.6 * 255 = 153 green, and
    // 0.5 + 0.5 makes the alpha full.
    EXPECT_EQ(ReadPixel(128, 128), (Pixel{51, 153, 0, 255}));
    EXPECT_EQ(ReadPixel(10, 10), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(GetFFPCacheSizes().programs, 0u);  // no emulation for a pass with a program

    // Values that changed reach GL; the unchanged matrix does not go out again.
    GLCallCounter counter;
    // Only the second colour differs from the first Bind, so one vector upload has to be enough.
    Bind(Vector4f(0.2f, 0, 0, 0.5f), Vector4f(0, 0, 0.8f, 0.5f));
    Draw();
    EXPECT_EQ(counter.Count("glUniform4fv"), 1u);
    EXPECT_EQ(counter.Count("glUniformMatrix4fv"), 0u);
    EXPECT_EQ(ReadPixel(128, 128), (Pixel{51, 0, 204, 255}));

    // A property block overrides a value of the bound program.
    MaterialPropertyBlock block;
    // Replaces the red 0.2 by green 0.4, which is 102. The blue 0.8, which is 204, still comes
    // from the values bound before, so a block touches just the names it holds.
    block.AddVector(FastPropertyName::FromString("_ColorA"), Vector4f(0, 0.4f, 0, 0.5f));
    Device().SetMaterialProperties(block);
    Draw();
    EXPECT_EQ(ReadPixel(128, 128), (Pixel{0, 102, 204, 255}));
}

// The same rule as for the emulation, here with the calls a material pass makes: creating an equal
// blend state, setting it and binding equal values again must end without a GL call.
TEST_F(ProgramDrawGLESTest, AnIdenticalFrameOfProgramPassesRepeatsNothingGLHolds)
{
    const UInt8 white[4] = {255, 255, 255, 255};
    MakeQuad(white);
    const float clear[4] = {0, 0, 0, 1};
    const auto frame = [&] {
        Device().BeginFrame();
        Device().Clear(kGfxClearColor, clear, 1.0f, 0);
        for (int i = 0; i < 3; ++i) {
            // Created from an equal description in each pass. The device has to recognise it, or
            // each pass would count as a change of state.
            Device().SetBlendState(Device().CreateBlendState(GfxBlendStateDesc()), 0.0f);
            Bind(Vector4f(0.25f, 0, 0, 0.5f), Vector4f(0, 0.5f, 0, 0.5f));
            Draw();
        }
        Device().EndFrame();
    };
    Device().EndFrame();
    frame();
    GLCallCounter counter;
    frame();
    EXPECT_EQ(counter.Count("glDrawElements"), 3u);
    EXPECT_EQ(counter.Count("glBindFramebuffer"), 1u);  // the frame's one bind of its back buffer
    EXPECT_EQ(counter.Total(), counter.Count("glBindFramebuffer") + counter.Count("glClear") +
                                   counter.Count("glDrawElements") + counter.Count("glInvalidateFramebuffer"))
        << counter.Summary();
    Device().BeginFrame();
}

// A target whose old contents are not wanted is cleared to opaque black at its first draw, unless the caller
// says the draw covers the viewport and the device sees it writes every pixel: then only the draw writes it.
TEST_F(ProgramDrawGLESTest, ALoadClearIsLeftOutOnlyForADrawSaidToCoverTheTargetThatWritesEveryPixel)
{
    // White vertices, while the expected pixels come from the program's two colours alone.
    const UInt8 white[4] = {255, 255, 255, 255};
    MakeQuad(white);
    GfxRasterStateDesc noCull;
    noCull.cullMode = kCullOff;
    GfxBlendStateDesc additive;
    // With the source factor at its default, the old pixel is added to the new one, so what the
    // target held before becomes visible.
    additive.dstBlend = kBlendOne;
    GfxBlendStateDesc noAlpha;
    // 14 is binary 1110: the lowest bit, alpha, is off, so the draw alone would leave stale alpha
    // in the target.
    noAlpha.renderTargetWriteMask = 14;  // red, green and blue
    struct Case {
        const char* name;
        bool hint;
        GfxBlendStateDesc blend;
        GfxCullMode cull;
        SInt32 viewportWidth;
        bool cleared;
    };
    // One value fits all cases. Adding to opaque black changes no colour, the alpha stays clamped
    // at 255, and where alpha is not written the clear has already made it 255.
    const Pixel drawn{51, 153, 0, 255};
    const Case cases[] = {
        {"covered and written", true, GfxBlendStateDesc(), kCullOff, kSize, false},
        {"no hint", false, GfxBlendStateDesc(), kCullOff, kSize, true},
        // Over stale white an additive draw would show white: the clear to black must stay.
        {"blending reads the target", true, additive, kCullOff, kSize, true},
        {"alpha not written", true, noAlpha, kCullOff, kSize, true},
        {"culling on", true, GfxBlendStateDesc(), kCullBack, kSize, true},
        {"part of the target", true, GfxBlendStateDesc(), kCullOff, kSize / 2, true},
    };
    const TextureID texture = AllocateGfxTextureID();
    RenderSurfaceBase* color =
        Device().CreateColorRenderSurface(texture, kSize, kSize, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stale white contents, then a don't-care load.
        RenderTargetSetup setup;
        InitRenderTargetSetup(setup, color, nullptr);
        Device().SetRenderTargets(setup);
        Device().SetViewport(0, 0, kSize, kSize);
        const float stale[4] = {1, 1, 1, 1};
        Device().Clear(kGfxClearColor, stale, 1.0f, 0);
        // The surface has to be left and set again, because a load action applies when a surface
        // becomes the target.
        RenderTargetSetup back;
        InitRenderTargetSetup(back, Device().GetBackBufferColorSurface(), Device().GetBackBufferDepthSurface());
        Device().SetRenderTargets(back);
        // Set while the surface is not the target. It stays on the surface for later cases, whose
        // white clear overwrites the whole target anyway.
        color->loadAction = 2;
        InitRenderTargetSetup(setup, color, nullptr);
        Device().SetRenderTargets(setup);
        // In the last case the viewport is half the target. The hint promises coverage of the
        // viewport only, so the device has to compare the viewport with the target itself.
        Device().SetViewport(0, 0, c.viewportWidth, kSize);

        GfxRasterStateDesc raster;
        raster.cullMode = c.cull;
        Device().SetRasterState(Device().CreateRasterState(raster));
        Device().SetBlendState(Device().CreateBlendState(c.blend), 0.0f);
        Bind(Vector4f(0.2f, 0, 0, 0.5f), Vector4f(0, 0.6f, 0, 0.5f));
        // Placed after the target switch. The load clear is still outstanding at this point and is
        // issued, or left out, inside Draw.
        GLCallCounter counter;
        if (c.hint)
            HintNextDrawCoversViewport();
        Draw();
        EXPECT_EQ(counter.Count("glClear"), c.cleared ? 1u : 0u);
        // Pixel 10 lies inside even the half-width viewport, so this check holds for every case.
        EXPECT_EQ(ReadPixel(10, 10), drawn);
        if (c.viewportWidth < kSize) {
            // At 246 nothing was drawn. Stale white here would mean that the clear had been left
            // out for a draw that covered just half of the target.
            EXPECT_EQ(ReadPixel(kSize - 10, 10), (Pixel{0, 0, 0, 255})) << "outside the viewport";
        }
        // The hint was for that draw alone: the next target's load clear is made.
        Device().SetRenderTargets(back);
        Device().SetViewport(0, 0, kSize, kSize);
    }
    // Leaves states that neither cull nor blend, and the surface is destroyed after the back
    // buffer has become the target again.
    Device().SetRasterState(Device().CreateRasterState(noCull));
    Device().SetBlendState(Device().CreateBlendState(GfxBlendStateDesc()), 0.0f);
    Device().DestroyRenderSurface(color);
    Device().DeleteTexture(texture);
}

// ---- Render states ----

class StatesGLESTest : public DrawGLESTest {
protected:
    // The quad shrunk into cell (column, row) of a grid of cells x cells.
    void PlaceInCell(int column, int row, int cells)
    {
        // The quad spans 2 in clip space and a cell spans 2 / cells, so the scale 0.5 / cells
        // gives half a cell. With 32 cells on 256 pixels a cell is 8 pixels and the quad covers
        // pixels 2 to 5 of it, which leaves a gap to its neighbours.
        Matrix4x4f world;
        world.SetIdentity();
        world[0] = world[5] = 0.5f / float(cells);
        // The centre of the cell: column 0 of 32 gives -1 + 1 / 32, which is pixel 4, and column
        // 31 gives 1 - 1 / 32.
        world[12] = -1.0f + (2.0f * float(column) + 1.0f) / float(cells);
        world[13] = -1.0f + (2.0f * float(row) + 1.0f) / float(cells);
        Device().SetWorldMatrix(world);
    }
    // One read for the whole target instead of one for each cell. Rows start at the bottom, as in
    // GL, so pixel (x, y) begins at (y * kSize + x) * 4.
    static std::vector<UInt8> ReadAll()
    {
        std::vector<UInt8> pixels(size_t(kSize) * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    // Asks GL and not the device's record, so a state that was recorded but never sent is noticed.
    static GLint Integer(GLenum what)
    {
        GLint value = 0;
        glGetIntegerv(what, &value);
        return value;
    }
    const DeviceDepthState* DepthStateOf(UInt8 func, bool write)
    {
        GfxDepthStateDesc desc;
        desc.depthFunc = func;
        desc.depthWrite = write ? 1 : 0;
        return Device().CreateDepthState(desc);
    }
    // The whole-target quad in the colour, at the depth.
    void DrawQuadAtDepth(float depth, const UInt8 color[4])
    {
        // The vertices lie at z 0, and the depth comes from the world matrix, which stays set
        // after the draw.
        MakeQuad(color);
        Matrix4x4f world;
        world.SetIdentity();
        world[14] = depth;
        Device().SetWorldMatrix(world);
        Draw();
    }
};

// The blend a GL implementation computes, on colours of 0-1.
float CPUFactor(int factor, const float src[4], const float dst[4], int channel)
{
    // Colour factors return the factor for the given channel. For channel 3 they return an alpha
    // value, which is how GL applies them to the alpha equation, and the test uses the same
    // factors for both.
    switch (factor) {
    case kBlendZero:
        return 0;
    case kBlendOne:
        return 1;
    case kBlendDstColor:
        return dst[channel];
    case kBlendSrcColor:
        return src[channel];
    case kBlendOneMinusDstColor:
        return 1 - dst[channel];
    case kBlendSrcAlpha:
        return src[3];
    case kBlendOneMinusSrcColor:
        return 1 - src[channel];
    case kBlendDstAlpha:
        return dst[3];
    case kBlendOneMinusDstAlpha:
        return 1 - dst[3];
    case kBlendSrcAlphaSaturate:
        // The factor is limited to the room left in the destination's alpha, and for the alpha
        // channel itself GL defines it as 1.
        return channel == 3 ? 1 : std::min(src[3], 1 - dst[3]);
    default:  // kBlendOneMinusSrcAlpha
        return 1 - src[3];
    }
}

// With source alpha and one minus source alpha, source red 200, alpha 128 and destination red 51
// give 200 * 0.502 + 51 * 0.498, about 126. The clamps repeat what GL does when it stores into an
// 8-bit target.
float CPUBlend(int op, int srcFactor, int dstFactor, const float src[4], const float dst[4], int channel)
{
    const float s = src[channel] * CPUFactor(srcFactor, src, dst, channel);
    const float d = dst[channel] * CPUFactor(dstFactor, src, dst, channel);
    switch (op) {
    case kBlendOpSub:
        return std::clamp(s - d, 0.0f, 1.0f);
    case kBlendOpRevSub:
        return std::clamp(d - s, 0.0f, 1.0f);
    case kBlendOpMin:
        // Minimum and maximum compare the plain colours. GL ignores both factors here, so s and d
        // are not used.
        return std::min(src[channel], dst[channel]);
    case kBlendOpMax:
        return std::max(src[channel], dst[channel]);
    default:
        return std::clamp(s + d, 0.0f, 1.0f);
    }
}

// Draws all pairs of one operation into a grid, each in its own cell, then reads the target once
// and computes the same blend on the CPU. The loops rely on the factors being numbered 0 to 10
// without gaps.
TEST_F(StatesGLESTest, EveryBlendFactorPairUnderEveryOperationMatchesACPUBlend)
{
    const UInt8 source[4] = {200, 100, 50, 128};
    MakeQuad(source);
    const float clear[4] = {51 / 255.0f, 153 / 255.0f, 204 / 255.0f, 102 / 255.0f};
    const float src[4] = {200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 128 / 255.0f};
    constexpr int kCells = 32;  // 11 x 11 x 5 = 605 cells of 8 x 8 pixels
    for (int op = kBlendOpAdd; op <= kBlendOpMax; ++op) {
        SCOPED_TRACE("operation " + std::to_string(op));
        // Every operation starts again from the destination colour. The cells do not overlap, so
        // each one blends once over this clear.
        Device().Clear(kGfxClearColor, clear, 1.0f, 0);
        int cell = 0;
        for (int sf = 0; sf < 11; ++sf) {
            for (int df = 0; df < 11; ++df, ++cell) {
                GfxBlendStateDesc desc;
                desc.srcBlend = desc.srcBlendAlpha = UInt8(sf);
                desc.dstBlend = desc.dstBlendAlpha = UInt8(df);
                desc.blendOp = desc.blendOpAlpha = UInt8(op);
                // With one and zero as factors the device turns blending off, so a subtraction or
                // minimum does not take place. Addition gives the same result either way and stays
                // in. The cell number advances in the loop header, so a skipped pair still takes
                // its cell.
                if (sf == kBlendOne && df == kBlendZero && op >= kBlendOpSub)
                    continue;  // blending off: the operation never applies
                Device().SetBlendState(Device().CreateBlendState(desc), 0.0f);
                PlaceInCell(cell % kCells, cell / kCells, kCells);
                Draw();
            }
        }
        const std::vector<UInt8> pixels = ReadAll();
        cell = 0;
        for (int sf = 0; sf < 11; ++sf) {
            for (int df = 0; df < 11; ++df, ++cell) {
                if (sf == kBlendOne && df == kBlendZero && op >= kBlendOpSub)
                    continue;
                // The fifth pixel of the cell in both directions, inside the quad that covers
                // pixels 2 to 5. Cell 33 is column 1 of row 1 and is read at (12, 12).
                const int x = (cell % kCells) * 8 + 4, y = (cell / kCells) * 8 + 4;
                const UInt8* pixel = &pixels[(size_t(y) * kSize + x) * 4];
                for (int c = 0; c < 4; ++c) {
                    const float expected = CPUBlend(op, sf, df, src, clear, c) * 255.0f;
                    // One step of tolerance for how the GPU rounds when it stores 8 bits.
                    EXPECT_NEAR(float(pixel[c]), expected, 1.0f) << "factors " << sf << ", " << df << " channel " << c;
                }
            }
        }
    }
}

// Queries GL after each call, so it shows both what a state turns into and that these setters
// reach GL without a draw.
TEST_F(StatesGLESTest, DepthStencilAndCullingReachGLAsTheStatesSay)
{
    GfxDeviceGLES& device = Device();
    // Writes without a test.
    GfxDepthStateDesc writeOnly;
    writeOnly.depthWrite = 1;
    writeOnly.depthFunc = kGfxCompareDisabled;
    device.SetDepthState(device.CreateDepthState(writeOnly));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);

    // Front and back get different functions and operations, and the two masks different bits, so
    // a mixed-up face or mask shows as a wrong value.
    GfxStencilStateDesc stencil;
    stencil.stencilEnable = 1;
    stencil.readMask = 0x0F;
    stencil.writeMask = 0xF0;
    stencil.stencilFuncFront = kGfxCompareEqual;
    stencil.stencilPassOpFront = kStencilOpIncrWrap;
    stencil.stencilFuncBack = kGfxCompareNotEqual;
    stencil.stencilFailOpBack = kStencilOpInvert;
    device.SetStencilState(device.CreateStencilState(stencil), 3);
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(Integer(GL_STENCIL_FUNC), GL_EQUAL);
    EXPECT_EQ(Integer(GL_STENCIL_REF), 3);
    EXPECT_EQ(Integer(GL_STENCIL_VALUE_MASK), 0x0F);
    EXPECT_EQ(Integer(GL_STENCIL_WRITEMASK), 0xF0);
    EXPECT_EQ(Integer(GL_STENCIL_PASS_DEPTH_PASS), GL_INCR_WRAP);
    EXPECT_EQ(Integer(GL_STENCIL_BACK_FUNC), GL_NOTEQUAL);
    EXPECT_EQ(Integer(GL_STENCIL_BACK_FAIL), GL_INVERT);
    {
        GLCallCounter counter;
        // Creating and setting equal states again must be recognised as no change.
        device.SetStencilState(device.CreateStencilState(stencil), 3);
        device.SetDepthState(device.CreateDepthState(writeOnly));
        EXPECT_EQ(counter.Total(), 0u);
    }

    // A forced cull mode and the device's depth bias go on top of the state set.
    GfxRasterStateDesc raster;
    raster.cullMode = kCullOff;
    raster.depthBias = 2;
    raster.slopeScaledDepthBias = 3;
    // The device's bias is set before the raster state and is added to it: slope 3 + 1 = 4 is the
    // factor and 2 + 1 = 3 the units.
    device.SetDepthBias(1, 1);
    // The state asks for no culling, yet GL must cull back faces while the mode is forced.
    device.SetForceCullMode(kCullBack);
    device.SetRasterState(device.CreateRasterState(raster));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(Integer(GL_CULL_FACE_MODE), GL_BACK);
    GLfloat factor = 0, units = 0;
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
    EXPECT_EQ(factor, 4.0f);
    EXPECT_EQ(units, 3.0f);
    // Ends the forcing and brings back the state's own mode at once, without the raster state
    // being set again.
    device.SetForceCullMode(kCullUnknown);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    device.SetDepthBias(0, 0);
    // Null stands for the state set last. It is the step that makes the changed bias take effect:
    // the factor returns to the state's own 3.
    device.SetRasterState(nullptr);  // the state set last, now without the device's bias
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
    EXPECT_EQ(factor, 3.0f);
    device.SetRasterState(device.CreateRasterState(GfxRasterStateDesc()));
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));

    // Front faces: clockwise unless exactly one of the two flags is set.
    struct Case {
        bool userBackface, oddNegative;
        GLint front;
    };
    // Each flag turns the winding once, so two of them cancel out: none or both give clockwise and
    // a single one counter-clockwise.
    for (const Case& c :
         {Case{false, false, GL_CW}, Case{true, false, GL_CCW}, Case{true, true, GL_CW}, Case{false, true, GL_CCW}}) {
        device.SetUserBackfaceMode(c.userBackface);
        device.SetOddNegativeScale(c.oddNegative);
        EXPECT_EQ(Integer(GL_FRONT_FACE), c.front) << c.userBackface << c.oddNegative;
    }
}

// Shows the effect in pixels, where the test before it reads the state: first the depth functions
// on two overlapping quads, then a stencil mask.
TEST_F(StatesGLESTest, DepthAndStencilDecideWhichQuadsArePainted)
{
    const float black[4] = {0, 0, 0, 1};
    Matrix4x4f world;
    // Places a quad by depth and by size, since the depth half needs one and the stencil half the
    // other.
    const auto quadAt = [&](float depth, float scale, const UInt8 color[4]) {
        MakeQuad(color);
        world.SetIdentity();
        world[0] = world[5] = scale;
        world[14] = depth;
        Device().SetWorldMatrix(world);
        Draw();
    };
    const UInt8 red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255};
    struct Case {
        UInt8 func;
        bool secondPainted;  // a farther quad drawn over a nearer one
    };
    for (const Case& c : {Case{kGfxCompareLess, false}, Case{kGfxCompareGreater, true}, Case{kGfxCompareAlways, true},
                          Case{kGfxCompareDisabled, true}, Case{kGfxCompareNever, false}}) {
        Device().Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
        GfxDepthStateDesc write;
        // The first quad must land and leave its depth whatever the clear value, so that the
        // second one is compared with the quad and not with the clear.
        write.depthFunc = kGfxCompareAlways;
        Device().SetDepthState(Device().CreateDepthState(write));
        quadAt(0.0f, 1.0f, red);
        GfxDepthStateDesc test;
        test.depthFunc = c.func;
        test.depthWrite = 0;
        Device().SetDepthState(Device().CreateDepthState(test));
        // The green quad lies behind the red one, so less fails and greater passes. Always and a
        // disabled test paint it, and never leaves the red.
        quadAt(0.5f, 1.0f, green);
        EXPECT_EQ(ReadPixel(128, 128), c.secondPainted ? (Pixel{0, 255, 0, 255}) : (Pixel{255, 0, 0, 255}))
            << "function " << int(c.func);
    }

    // Stencil: a small quad marks 1, then only the marked pixels take the second colour.
    GfxDepthStateDesc noDepth;
    noDepth.depthFunc = kGfxCompareDisabled;
    noDepth.depthWrite = 0;
    Device().SetDepthState(Device().CreateDepthState(noDepth));
    Device().Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, black, 1.0f, 0);
    GfxStencilStateDesc mark;
    mark.stencilEnable = 1;
    // Replace writes the reference value, 1 here, wherever the small quad is drawn.
    mark.stencilPassOpFront = mark.stencilPassOpBack = kStencilOpReplace;
    Device().SetStencilState(Device().CreateStencilState(mark), 1);
    // A quarter of the size covers pixels 96 to 159, so the centre is marked and pixel 10 is not.
    quadAt(0.0f, 0.25f, red);
    GfxStencilStateDesc equal;
    equal.stencilEnable = 1;
    equal.stencilFuncFront = equal.stencilFuncBack = kGfxCompareEqual;
    Device().SetStencilState(Device().CreateStencilState(equal), 1);
    // Drawn over the whole target, but just the pixels whose stencil equals 1 accept it.
    quadAt(0.0f, 1.0f, green);
    EXPECT_EQ(ReadPixel(128, 128), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(ReadPixel(10, 10), (Pixel{0, 0, 0, 255}));
    // Switches the stencil test off again with a default state.
    Device().SetStencilState(Device().CreateStencilState(GfxStencilStateDesc()), 0);
}

// A depth holding only a whole clear to the far plane passes every less-or-equal test: the test stays off for
// draws that do not write, and comes back once a draw has written or the clear did not reach the far plane
// everywhere.
TEST_F(StatesGLESTest, ADepthClearedToFarIsTestedOnlyOnceADrawHasWrittenIt)
{
    const float black[4] = {0, 0, 0, 1};
    const UInt8 red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255};
    struct Case {
        const char* name;
        float clearDepth;
        bool scissored;  // the clear reaches a corner only
        UInt8 func;
        bool tested;
    };
    // The test may be skipped only if its result is known for each pixel. Less fails for a quad
    // exactly at the far plane, a clear to 0.75 can hide something, and a clear of a corner says
    // nothing about the rest.
    const Case kCases[] = {
        {"less-or-equal over far", 1.0f, false, kGfxCompareLessEqual, false},
        {"always over far", 1.0f, false, kGfxCompareAlways, false},
        {"less over far fails at the far plane", 1.0f, false, kGfxCompareLess, true},
        {"a nearer clear", 0.75f, false, kGfxCompareLessEqual, true},
        {"a clear of a corner", 1.0f, true, kGfxCompareLessEqual, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Drops the state of the previous case first, so the clear is made with no depth test set.
        Device().SetDepthState(DepthStateOf(kGfxCompareDisabled, false));
        if (c.scissored)
            Device().SetScissorRect(0, 0, 16, 16);
        Device().Clear(kGfxClearColor | kGfxClearDepth, black, c.clearDepth, 0);
        // The scissor was for the clear. The draw has to reach the whole target, or the centre
        // pixel would not be painted.
        Device().DisableScissor();
        Device().SetDepthState(DepthStateOf(c.func, false));
        DrawQuadAtDepth(0.0f, green);
        EXPECT_EQ(bool(glIsEnabled(GL_DEPTH_TEST)), c.tested);
        // The function reaches GL even when the test itself is left off, so only the switch has to
        // change when testing resumes.
        EXPECT_EQ(Integer(GL_DEPTH_FUNC), GLint(c.func == kGfxCompareLess     ? GL_LESS
                                                : c.func == kGfxCompareAlways ? GL_ALWAYS
                                                                              : GL_LEQUAL));
        // The quad is nearer than each of the clear values, so it is painted with or without the
        // test: the shortcut must not alter the picture.
        EXPECT_EQ(ReadPixel(128, 128), (Pixel{0, 255, 0, 255}));
    }

    // After a draw that writes, the farther quad is hidden again, and the next clear to far skips once more.
    Device().Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
    Device().SetDepthState(DepthStateOf(kGfxCompareLessEqual, true));
    DrawQuadAtDepth(0.0f, red);
    // GL writes depth only while the depth test is enabled, so a draw that writes needs the test
    // on even over a depth that is all far.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    Device().SetDepthState(DepthStateOf(kGfxCompareLessEqual, false));
    DrawQuadAtDepth(0.5f, green);
    // This draw does not write, but the one before it did. The depth is no longer known to be far
    // everywhere, so the test has to stay on.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(ReadPixel(128, 128), (Pixel{255, 0, 0, 255}));
    Device().Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
    Device().SetDepthState(DepthStateOf(kGfxCompareLessEqual, false));
    DrawQuadAtDepth(0.5f, green);
    // The new whole clear restores the knowledge that the depth is far, and the quad that was
    // hidden a moment ago is painted.
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(ReadPixel(128, 128), (Pixel{0, 255, 0, 255}));
    // Switching to no test and back leaves GL's switch as the states say.
    Device().SetDepthState(DepthStateOf(kGfxCompareDisabled, false));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    Device().SetDepthState(DepthStateOf(kGfxCompareLessEqual, true));
    // Read without a draw in between: a state that writes depth turns the test on as soon as it is
    // set.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    Device().SetDepthState(DepthStateOf(kGfxCompareDisabled, false));
}

// A clear of depth and stencil over the whole target is kept back until something depends on it. A
// frame that never tests depth saves the clear, and one that does must not notice the delay.
TEST_F(StatesGLESTest, AWholeDepthClearWaitsForTheFirstDrawThatTestsDepth)
{
    const float black[4] = {0, 0, 0, 1};
    const UInt8 red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255};
    Device().Clear(kGfxClearColor, black, 1.0f, 0);
    {
        // Drawing without a depth test, the frame never clears depth and stencil; the first draw testing depth
        // finds them cleared all the same.
        GLCallCounter counter;
        Device().Clear(kGfxClearDepth | kGfxClearStencil, black, 0.25f, 0);
        Device().SetDepthState(DepthStateOf(kGfxCompareDisabled, false));
        DrawQuadAtDepth(0.0f, green);
        // The draw neither tested nor wrote depth, so the clear is still waiting.
        EXPECT_EQ(counter.Count("glClear"), 0u);
        Device().SetDepthState(DepthStateOf(kGfxCompareLess, false));
        DrawQuadAtDepth(0.0f, red);
        // Switching to a testing state makes the clear necessary, and it is issued once, before
        // the draw. The quad's depth is greater than 0.25, so it fails against the cleared value
        // and the green stays.
        EXPECT_EQ(counter.Count("glClear"), 1u);
        EXPECT_EQ(ReadPixel(128, 128), (Pixel{0, 255, 0, 255})) << "behind the cleared depth";
    }
    // A clear of a part comes after the whole one kept back: only the corner it cleared to far lets the quad in.
    Device().SetDepthState(DepthStateOf(kGfxCompareDisabled, false));
    Device().Clear(kGfxClearColor | kGfxClearDepth, black, 0.25f, 0);
    Device().SetScissorRect(0, 0, 16, 16);
    // The scissored clear must not overtake the waiting one. In the wrong order the whole clear to
    // 0.25 would wipe out the corner's 1.0 and the quad would be hidden there too.
    Device().Clear(kGfxClearDepth, black, 1.0f, 0);
    Device().DisableScissor();
    Device().SetDepthState(DepthStateOf(kGfxCompareLess, false));
    DrawQuadAtDepth(0.0f, red);
    // Pixel 8 lies inside the 16-pixel corner whose depth is 1, and the centre still has 0.25.
    EXPECT_EQ(ReadPixel(8, 8), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(128, 128), (Pixel{0, 0, 0, 255}));
    Device().SetDepthState(DepthStateOf(kGfxCompareDisabled, false));
}

// An odd number of negative scales mirrors geometry and reverses its winding. The flag makes the
// device expect that, so this quad, which is not mirrored, turns into a back face and disappears.
TEST_F(StatesGLESTest, CullingDropsTheQuadOnceAnOddNegativeScaleTurnsItsWinding)
{
    const UInt8 white[4] = {255, 255, 255, 255};
    MakeQuad(white);
    Device().SetRasterState(Device().CreateRasterState(GfxRasterStateDesc()));  // cull back faces
    const float black[4] = {0, 0, 0, 1};
    Device().Clear(kGfxClearColor, black, 1.0f, 0);
    Draw();
    EXPECT_EQ(ReadPixel(128, 128), (Pixel{255, 255, 255, 255}));
    // Without a new clear the white of the first draw would still be there and a culled quad could
    // not be told from a drawn one.
    Device().Clear(kGfxClearColor, black, 1.0f, 0);
    Device().SetOddNegativeScale(true);
    Draw();
    EXPECT_EQ(ReadPixel(128, 128), (Pixel{0, 0, 0, 255}));
    // Puts the winding back to clockwise fronts.
    Device().SetOddNegativeScale(false);
}

// A discard in the shader has a cost, so an alpha test with a very small reference is left out.
// Both cases use one state object and differ in the reference given when it is set.
TEST_F(StatesGLESTest, ATrivialAlphaTestIsDroppedAndARealOneDiscards)
{
    const UInt8 transparent[4] = {255, 0, 0, 0};
    MakeQuad(transparent);
    GfxBlendStateDesc greater;
    greater.alphaTest = kGfxCompareGreater;
    const DeviceBlendState* state = Device().CreateBlendState(greater);
    // An equal description returns the same object, which lets states be compared by pointer.
    EXPECT_EQ(Device().CreateBlendState(greater), state);
    const float black[4] = {0, 0, 0, 1};
    struct Case {
        float reference;
        Pixel expected;
    };
    // Alpha 0 is not greater than 0.005, so a real test would discard the quad. That it is painted
    // shows the test was dropped. At 0.5 the test is real and the black clear remains.
    for (const Case& c : {Case{0.005f, Pixel{255, 0, 0, 0}}, Case{0.5f, Pixel{0, 0, 0, 255}}}) {
        Device().Clear(kGfxClearColor, black, 1.0f, 0);
        Device().SetBlendState(state, c.reference);
        Draw();
        EXPECT_EQ(ReadPixel(128, 128), c.expected) << c.reference;
    }
    GLCallCounter counter;
    // The same state with the same reference as in the last case leaves nothing to send.
    Device().SetBlendState(state, 0.5f);
    EXPECT_EQ(counter.Total(), 0u);
}

// ---- Textures ----

// Draws through one combiner stage that shows its texture (every texel of the textures here is alike, so the
// texture coordinates do not matter).
class TexturesGLESTest : public DrawGLESTest {
protected:
    // Reserves a texture ID without storage, so each test uploads its own image under m_Texture.
    // The quad is white so that the texture's colour arrives unchanged.
    void SetUp() override
    {
        DrawGLESTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Texture = AllocateGfxTextureID();
        // Created without a property sheet, so the texture has to be handed over as a binding,
        // which DrawTextured does.
        m_Combiners = Device().CreateTextureCombiners(1, &m_Stage, nullptr, false, false);
        ASSERT_NE(m_Combiners, nullptr);
        const UInt8 white[4] = {255, 255, 255, 255};
        MakeQuad(white);
    }
    void TearDown() override
    {
        // The decoder hooks are global. They are reset here for all tests of the fixture,
        // including one that stopped early at a failed ASSERT.
        ResetSeamTable<TextureDecoderHooks>();
        Device().DeleteTextureCombiners(m_Combiners);
        Device().DeleteTexture(m_Texture);
        DrawGLESTest::TearDown();
    }
    // Sets sampling without mips, binds the texture through the combiner stage, draws and returns
    // the centre pixel. The sampling parameters are given on each call because the tests delete
    // and upload textures under the same ID.
    Pixel DrawTextured(TextureID texture)
    {
        Device().SetTextureParams(texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, kTexColorSpaceLinear);
        const GfxTextureBinding binding{texture, 0.0f, kTexDim2D, 0};
        const Vector4f scale(1, 1, 0, 0), color(1, 1, 1, 1);
        Device().SetTextureCombinersThreadable(m_Combiners, &binding, &scale, &color);
        Draw();
        return ReadPixel(128, 128);
    }
    // Reads how many levels the storage was given, as the index of the last one.
    GLint MaxLevel(TextureID texture)
    {
        glBindTexture(GL_TEXTURE_2D, GLuint(GetGfxRegisteredNativeTexture(texture)));
        GLint level = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &level);
        // The bind above went past the device, so its record of the bound texture no longer holds.
        // Invalidating makes it bind again instead of trusting the record.
        Device().InvalidateState();
        return level;
    }

    TextureID m_Texture = 0;
    Tessary::TextureStage m_Stage;  // the texture's colour and alpha
    TextureCombinersHandle m_Combiners = nullptr;
};

// A 4x4 image of one texel repeated, in the format's bytes.
std::vector<UInt8> Solid(const std::vector<UInt8>& texel, int texels = 16)
{
    std::vector<UInt8> bytes;
    for (int i = 0; i < texels; ++i)
        bytes.insert(bytes.end(), texel.begin(), texel.end());
    return bytes;
}

// Uploads one plain image for each format, draws it and compares a pixel. A wrong GL format, a
// swapped channel or a missing conversion shows as a wrong colour, and channels a format lacks
// read as 0, with alpha as 1.
TEST_F(TexturesGLESTest, EveryFormatTheGPUSamplesUploadsAndSamplesBack)
{
    struct Case {
        TextureFormat format;
        std::vector<UInt8> texel;  // one pixel, or for a block format one 4x4 block
        Pixel expected;
    };
    const std::vector<UInt8> redDXT1 = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};  // both end colours pure red
    // Takes the first part by value and appends to the copy, so the shared blocks can be used in
    // several cases. Formats with separate alpha put the alpha block before the colour block.
    const auto join = [](std::vector<UInt8> a, const std::vector<UInt8>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Copies the floats' bytes as they lie in memory, which is the form an upload expects.
    const auto floats = [](std::initializer_list<float> values) {
        std::vector<UInt8> bytes(values.size() * 4);
        std::memcpy(bytes.data(), values.begin(), bytes.size());
        return bytes;
    };
    // ETC: base colour (15, 0, 0) of 4 bits in both halves, table 0, every pixel +2.
    const std::vector<UInt8> etcRed = {0xFF, 0x00, 0x00, 0x00, 0, 0, 0, 0};
    // 11-bit EAC: base 128 (signed: 64), multiplier 1, table 0, every pixel -3.
    const std::vector<UInt8> eac = {128, 0x10, 0, 0, 0, 0, 0, 0}, signedEAC = {64, 0x10, 0, 0, 0, 0, 0, 0};
    // A constant-colour ASTC block of one RGBA16 colour (here red with green at about a half).
    const std::vector<UInt8> astc = {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00, 0xFF, 0xFF};
    const Case cases[] = {
        {kTexFormatRGBA32, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {kTexFormatARGB32, {40, 10, 20, 30}, {10, 20, 30, 40}},  // converted to RGBA32 first
        {kTexFormatBGRA32, {30, 20, 10, 40}, {10, 20, 30, 40}},  // converted when the GPU has no BGRA
        {kTexFormatRGB24, {200, 100, 50}, {200, 100, 50, 255}},
        {kTexFormatAlpha8, {77}, {0, 0, 0, 77}},
        {kTexFormatRGB565, {0x1F, 0xF8}, {255, 0, 255, 255}},  // 0xF81F little-endian: red and blue full
        {kTexFormatRGBA4444, {0x9F, 0x36}, {0x33, 0x66, 0x99, 0xFF}},
        {kTexFormatARGB4444, {0x69, 0xF3}, {0x33, 0x66, 0x99, 0xFF}},
        // Halves 0.5, 1.0 and 0.25; floats as they are.
        {kTexFormatRHalf, {0x00, 0x38}, {128, 0, 0, 255}},
        {kTexFormatRGHalf, {0x00, 0x38, 0x00, 0x3C}, {128, 255, 0, 255}},
        {kTexFormatRGBAHalf, {0x00, 0x38, 0x00, 0x3C, 0x00, 0x34, 0x00, 0x3C}, {128, 255, 64, 255}},
        {kTexFormatRFloat, floats({0.5f}), {128, 0, 0, 255}},
        {kTexFormatRGFloat, floats({0.25f, 0.75f}), {64, 191, 0, 255}},
        {kTexFormatRGBAFloat, floats({1.0f, 0.5f, 0.25f, 0.75f}), {255, 128, 64, 191}},
        {kTexFormatDXT1, redDXT1, {255, 0, 0, 255}},
        {kTexFormatDXT3, join(std::vector<UInt8>(8, 0x88), redDXT1), {255, 0, 0, 136}},  // 4-bit alpha 8
        {kTexFormatDXT5, join({128, 128, 0, 0, 0, 0, 0, 0}, redDXT1), {255, 0, 0, 128}},
        {kTexFormatETC_RGB4, etcRed, {255, 2, 2, 255}},
        {kTexFormatETC2_RGB, etcRed, {255, 2, 2, 255}},
        // Punch-through: the differential mode with the opaque bit, base (31, 0, 0) of 5 bits.
        {kTexFormatETC2_RGBA1, {0xF8, 0x00, 0x00, 0x02, 0, 0, 0, 0}, {255, 2, 2, 255}},
        {kTexFormatETC2_RGBA8, join({131, 0x10, 0, 0, 0, 0, 0, 0}, etcRed), {255, 2, 2, 128}},
        {kTexFormatEAC_R, eac, {125, 0, 0, 255}},                // 1004 / 2047
        {kTexFormatEAC_RG, join(eac, eac), {125, 125, 0, 255}},  // the same for green
        {kTexFormatEAC_R_SIGNED, signedEAC, {122, 0, 0, 255}},   // 488 / 1023
        {kTexFormatEAC_RG_SIGNED, join(signedEAC, signedEAC), {122, 122, 0, 255}},
        {kTexFormatASTC_RGBA_4x4, astc, {255, 128, 0, 255}},
        {kTexFormatASTC_RGB_12x12, astc, {255, 128, 0, 255}},  // one block covers the 4x4 image
    };
    const GraphicsCaps& caps = GetGraphicsCaps();
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(int(c.format)));
        // ASTC is an extension the driver may lack; every other compressed format here is one llvmpipe samples.
        const bool astcFormat = c.format >= kTexFormatASTC_RGB_4x4 && c.format <= kTexFormatASTC_RGBA_12x12;
        if (IsCompressedTextureFormat(c.format) && !caps.textureFormatSupport[c.format]) {
            // Skipping is allowed for ASTC alone. If another format were reported as unsupported,
            // the test would fail here instead of passing over it.
            EXPECT_TRUE(astcFormat) << "the GPU samples this format; the caps should say so";
            continue;
        }
        const bool block = IsCompressedTextureFormat(c.format);
        // A block format's entry already describes the whole 4x4 image, while a plain format's
        // single pixel is repeated 16 times.
        const std::vector<UInt8> bytes = block ? c.texel : Solid(c.texel);
        Device().UploadTexture2D(m_Texture, kTexDim2D, bytes.data(), SInt32(bytes.size()), 4, 4, c.format, 1, 0,
                                 kTexUsageNone, kTexColorSpaceLinear);
        const Pixel pixel = DrawTextured(m_Texture);
        // A difference of one is allowed since values such as 0.5 * 255 = 127.5 may round either
        // way.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(pixel[i], c.expected[i], 1) << "channel " << i;
        // Deleting after each case makes the next format start with new storage under the same ID,
        // so nothing of the previous format is reused.
        Device().DeleteTexture(m_Texture);
    }
}

TEST_F(TexturesGLESTest, FormatsTheGPUCannotSampleGoThroughTheDecoderAndAFailedDecodeUploadsNothing)
{
    // Static because the hook is a plain function pointer: its lambda cannot capture a local
    // variable but can use a static one.
    static int s_Decoded = 0;
    // This decoder ignores its input and writes one fixed colour as four bytes a texel. Seeing
    // that colour on screen proves that the decoder's output was uploaded and not the compressed
    // data.
    SetTextureDecoderHooks({.decompressTextureLevel = [](TextureFormat, SInt32, SInt32, const UInt8*, UInt8* out,
                                                         SInt32 width, SInt32 height) {
        ++s_Decoded;
        for (SInt32 i = 0; i < width * height; ++i) {
            const UInt8 texel[4] = {0, 128, 255, 255};
            std::memcpy(out + i * 4, texel, 4);
        }
        return true;
    }});
    // If the GPU could sample this format, the upload would bypass the decoder and the checks
    // below would mean nothing.
    ASSERT_FALSE(GetGraphicsCaps().textureFormatSupport[kTexFormatPVRTC_RGB4]);
    // PVRTC 4 bpp: 32 bytes for 4x4 (kept at 8x8 blocks), ATC: 8 bytes a 4x4 block.
    for (const auto& [format, warning] :
         {std::pair{kTexFormatPVRTC_RGB4, "PVRTC"}, std::pair{kTexFormatATC_RGB4, "ATC"}}) {
        SCOPED_TRACE(warning);
        s_Decoded = 0;
        // The image size function knows the minimum sizes of these formats, so the data is as long
        // as the device expects.
        std::vector<UInt8> bytes(size_t(CalculateImageSize(4, 4, format)), 0);
        ConsoleCapture console;
        Device().UploadTexture2D(m_Texture, kTexDim2D, bytes.data(), SInt32(bytes.size()), 4, 4, format, 1, 0,
                                 kTexUsageNone, kTexColorSpaceLinear);
        EXPECT_EQ(console.Count(std::string("WARNING: ") + warning + " texture format is not supported"), 1);
        // One level was given, so one call is expected.
        EXPECT_EQ(s_Decoded, 1);
        EXPECT_EQ(DrawTextured(m_Texture), (Pixel{0, 128, 255, 255}));
        Device().DeleteTexture(m_Texture);
    }

    // The counterpart: without a decoder there are no usable texels, and sending the compressed
    // bytes under a plain format would show garbage. The device reports it and leaves GL alone.
    ResetSeamTable<TextureDecoderHooks>();  // nothing decodes
    std::vector<UInt8> bytes(size_t(CalculateImageSize(4, 4, kTexFormatPVRTC_RGB4)), 0);
    ConsoleCapture console;
    GLCallCounter counter;
    Device().UploadTexture2D(m_Texture, kTexDim2D, bytes.data(), SInt32(bytes.size()), 4, 4, kTexFormatPVRTC_RGB4, 1, 0,
                             kTexUsageNone, kTexColorSpaceLinear);
    EXPECT_TRUE(console.Contains("could not be decoded"));
    EXPECT_EQ(counter.Count("glTexImage2D") + counter.Count("glTexSubImage2D"), 0u);
}

// Here the texture and the tint are found by property name, the way a material supplies them,
// instead of being passed as a binding.
TEST_F(TexturesGLESTest, CombinerStagesTakeTheirTextureAndConstantColourFromTheProperties)
{
    const std::vector<UInt8> texel = {200, 200, 200, 255};
    const std::vector<UInt8> bytes = Solid(texel);
    Device().UploadTexture2D(m_Texture, kTexDim2D, bytes.data(), SInt32(bytes.size()), 4, 4, kTexFormatRGBA32, 1, 0,
                             kTexUsageNone, kTexColorSpaceLinear);
    Device().SetTextureParams(m_Texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, kTexColorSpaceLinear);
    Tessary::PropertySheet props;
    props.SetRawTexture(FastPropertyName::FromString("_StageTex"), m_Texture, 4, 4, 0.25f, 0.25f, 1, 1);
    props.SetVector(FastPropertyName::FromString("_StageTint"), Vector4f(0.5f, 1, 0.25f, 1));
    // The texture times the constant colour.
    Tessary::TextureStage stage;
    stage.texture = FastPropertyName::FromString("_StageTex").index;
    stage.colorCombiner = Tessary::TextureCombiner::Encode(Tessary::TextureCombiner::kOpModulate,
                                                           Tessary::TextureCombiner::kSourceTexture,
                                                           Tessary::TextureCombiner::kSourceConstant, 0, 1);
    stage.constantColor.nameIndex = FastPropertyName::FromString("_StageTint").index;
    // Leaves the constant's own values at zero. If the property named above were not looked up,
    // the texture would be multiplied by zero and the quad would come out black.
    for (int c = 0; c < 4; ++c)
        stage.constantColor.val[c] = Tessary::FloatVal{0.0f, -1};
    TextureCombinersHandle combiners = Device().CreateTextureCombiners(1, &stage, &props, false, false);
    ASSERT_NE(combiners, nullptr);
    // The variant that takes the property sheet and resolves the names itself.
    Device().SetTextureCombiners(combiners, &props);
    Draw();
    const Pixel pixel = ReadPixel(128, 128);
    // The product of texture and tint: 200 * 0.5 = 100, 200 * 1 = 200 and 200 * 0.25 = 50.
    EXPECT_NEAR(pixel[0], 100, 1);
    EXPECT_NEAR(pixel[1], 200, 1);
    EXPECT_NEAR(pixel[2], 50, 1);
    Device().DeleteTextureCombiners(combiners);
    // Comes before the sheet goes out of scope and before TearDown deletes the texture it refers
    // to.
    props.DetachTextures();
}

// The shell binds textures on the active unit with its own GL calls (render surfaces, video frames) and says so
// through the platform layer; the device then binds its own texture there again instead of taking GL's binding
// for the one its record names.
TEST_F(TexturesGLESTest, ATextureTheShellBoundBehindTheDeviceIsReplacedAtTheNextDraw)
{
    // Two clearly different colours: green in the result would mean that the draw sampled the
    // shell's texture.
    const std::vector<UInt8> orange = Solid({200, 100, 50, 255}), green = Solid({0, 255, 0, 255});
    Device().UploadTexture2D(m_Texture, kTexDim2D, orange.data(), SInt32(orange.size()), 4, 4, kTexFormatRGBA32, 1, 0,
                             kTexUsageNone, kTexColorSpaceLinear);
    const TextureID shellTexture = AllocateGfxTextureID();
    Device().UploadTexture2D(shellTexture, kTexDim2D, green.data(), SInt32(green.size()), 4, 4, kTexFormatRGBA32, 1, 0,
                             kTexUsageNone, kTexColorSpaceLinear);
    Device().SetTextureParams(shellTexture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false,
                              kTexColorSpaceLinear);
    const GfxTextureBinding binding{m_Texture, 0.0f, kTexDim2D, 0};
    const Vector4f scale(1, 1, 0, 0), color(1, 1, 1, 1);
    // Covers a foreign texture left bound and also none at all. The explicit UInt32 gives both
    // pairs the same type, which the braced list needs.
    for (const auto& [name, glName] :
         {std::pair{"another texture", UInt32(GetGfxRegisteredNativeTexture(shellTexture))},
          std::pair{"no texture", UInt32(0)}}) {
        SCOPED_TRACE(name);
        // First a normal draw, after which the device's record names m_Texture as bound.
        EXPECT_EQ(DrawTextured(m_Texture), (Pixel{200, 100, 50, 255}));
        glBindTexture(GL_TEXTURE_2D, GLuint(glName));  // the shell, on the unit the device left active
        // The notice that makes the record invalid. Without it the device would see the same
        // texture requested again and skip the bind.
        TextureBindingChangedGLES();
        // Not through DrawTextured, which also sets the sampling parameters first. Here just the
        // combiners and the draw are left to restore the binding.
        Device().SetTextureCombinersThreadable(m_Combiners, &binding, &scale, &color);
        Draw();
        EXPECT_EQ(ReadPixel(128, 128), (Pixel{200, 100, 50, 255}));
    }
    Device().DeleteTexture(shellTexture);
}

// Three ways a mip chain can disagree with its texture: more levels than block storage can hold,
// more than the size has, and less data than the levels need.
TEST_F(TexturesGLESTest, ChainsAreCheckedAgainstTheirDataAndStorageKeepsLevelsTheFormatCanHold)
{
    // 256 x 256 DXT1 with 9 levels: storage stops at the 4 x 4 level, the seventh.
    std::vector<UInt8> chain(size_t(CalculateImageMipMapSize(256, 256, kTexFormatDXT1)), 0);
    Device().UploadTexture2D(m_Texture, kTexDim2D, chain.data(), SInt32(chain.size()), 256, 256, kTexFormatDXT1, 9, 0,
                             kTexUsageNone, kTexColorSpaceLinear);
    // Halving 256 reaches 4 after six steps, so the last level has index 6.
    EXPECT_EQ(MaxLevel(m_Texture), 6);
    Device().DeleteTexture(m_Texture);

    // More levels than the size has: cut (GL would reject the storage and leave the texture black).
    const std::vector<UInt8> texel = {90, 90, 90, 255};
    // 16 + 4 + 1 texels are the complete chain of a 4x4 image: three levels, although the upload
    // asks for 12.
    const std::vector<UInt8> small = Solid(texel, 16 + 4 + 1);
    Device().UploadTexture2D(m_Texture, kTexDim2D, small.data(), SInt32(small.size()), 4, 4, kTexFormatRGBA32, 12, 0,
                             kTexUsageNone, kTexColorSpaceLinear);
    EXPECT_EQ(DrawTextured(m_Texture), (Pixel{90, 90, 90, 255}));
    Device().DeleteTexture(m_Texture);

    // Data that ends inside the chain: the levels it holds upload, the rest is never read.
    const std::vector<UInt8> shortChain = Solid(texel, 16 + 2);
    ConsoleCapture console;
    Device().UploadTexture2D(m_Texture, kTexDim2D, shortChain.data(), SInt32(shortChain.size()), 4, 4, kTexFormatRGBA32,
                             3, 0, kTexUsageNone, kTexColorSpaceLinear);
    EXPECT_TRUE(console.Contains("Texture data ends before mip level 1"));
}

// Storage made with a fixed size and format cannot be defined again in GL. An equal upload may
// reuse it, but a new size or format needs a new texture object, while the ID used by callers
// stays the same.
TEST_F(TexturesGLESTest, AReuploadAtAnotherSizeOrFormatReplacesFixedStorage)
{
    struct Upload {
        SInt32 size;
        TextureFormat format;
        std::vector<UInt8> texel;
        Pixel expected;
    };
    for (const Upload& upload : {Upload{4, kTexFormatRGBA32, {10, 20, 30, 255}, {10, 20, 30, 255}},
                                 Upload{4, kTexFormatRGBA32, {40, 50, 60, 255}, {40, 50, 60, 255}},  // same storage
                                 Upload{8, kTexFormatRGBA32, {70, 80, 90, 255}, {70, 80, 90, 255}},
                                 Upload{8, kTexFormatRGB24, {1, 2, 3}, {1, 2, 3, 255}}}) {
        // The texel count follows the size: 8 x 8 in RGB24 is 64 * 3 = 192 bytes.
        const std::vector<UInt8> bytes = Solid(upload.texel, upload.size * upload.size);
        Device().UploadTexture2D(m_Texture, kTexDim2D, bytes.data(), SInt32(bytes.size()), upload.size, upload.size,
                                 upload.format, 1, 0, kTexUsageNone, kTexColorSpaceLinear);
        EXPECT_EQ(DrawTextured(m_Texture), upload.expected) << upload.size << " " << int(upload.format);
    }
}

// The caller's image limits what is written: pixels outside the rectangle keep their old values
// and nothing goes past the image's end.
TEST_F(TexturesGLESTest, ReadBackIsClippedToTheImageAndConvertsToItsFormat)
{
    const float color[4] = {1, 0, 0, 1};
    Device().Clear(kGfxClearColor, color, 1.0f, 0);
    // A filler that the red clear cannot produce in these channels, so an untouched pixel can be
    // told from a written one.
    std::vector<UInt8> rgba(4 * 4 * 4, 0xCD);
    PixelImageView image(4, 4, 16, kTexFormatRGBA32, rgba.data());
    // A 4x4 rectangle placed at (2, 2): only its lower-left 2x2 fits.
    EXPECT_TRUE(Device().ReadbackImage(image, 0, 0, 4, 4, 2, 2));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const UInt8* p = &rgba[size_t(y * 4 + x) * 4];
            const bool written = x >= 2 && y >= 2;
            EXPECT_EQ(p[0], written ? 255 : 0xCD) << x << ", " << y;
            EXPECT_EQ(p[1], written ? 0 : 0xCD) << x << ", " << y;
        }
    }
    std::vector<float> floats(4 * 4, -1.0f);
    // 2 x 2 pixels of four floats make 16 floats, and a row takes 2 * 16 = 32 bytes.
    PixelImageView floatImage(2, 2, 2 * 16, kTexFormatRGBAFloat, floats.data());
    EXPECT_TRUE(Device().ReadbackImage(floatImage, 0, 0, 2, 2, 0, 0));
    EXPECT_FLOAT_EQ(floats[0], 1.0f);
    EXPECT_FLOAT_EQ(floats[1], 0.0f);
    std::vector<UInt8> unsupported(16);
    PixelImageView r16(2, 2, 4, kTexFormatR16, unsupported.data());
    // A format the conversion does not handle is refused with false, so the caller learns that the
    // image was not filled.
    EXPECT_FALSE(Device().ReadbackImage(r16, 0, 0, 2, 2, 0, 0));
}

// ---- Render targets ----

class RenderTargetsGLESTest : public TexturesGLESTest {
protected:
    // A colour texture (with depth when asked) as the pending target.
    struct Target {
        RenderSurfaceBase* color = nullptr;
        RenderSurfaceBase* depth = nullptr;
        TextureID texture = 0;
    };
    // A multisampled surface gets texture ID 0, and with it a renderbuffer instead of a texture.
    // Such a target cannot be sampled and has to be resolved first.
    Target MakeTarget(SInt32 size, SInt32 samples, bool withDepth)
    {
        Target target;
        target.texture = samples > 1 ? 0 : AllocateGfxTextureID();
        target.color =
            Device().CreateColorRenderSurface(target.texture, size, size, samples, 1, kTexDim2D, kRTFormatARGB32, 0);
        if (withDepth)
            target.depth = Device().CreateDepthRenderSurface(0, size, size, samples, kTexDim2D, kDepthFormat24, 0);
        return target;
    }
    // Sets the viewport along with the target. The framebuffer itself is bound later, by the next
    // draw, clear or read.
    void SetTarget(const Target& target)
    {
        RenderTargetSetup setup;
        InitRenderTargetSetup(setup, target.color, target.depth);
        Device().SetRenderTargets(setup);
        Device().SetViewport(0, 0, target.color->width, target.color->height);
    }
    void SetBackBuffer()
    {
        RenderTargetSetup setup;
        InitRenderTargetSetup(setup, Device().GetBackBufferColorSurface(), Device().GetBackBufferDepthSurface());
        Device().SetRenderTargets(setup);
        Device().SetViewport(0, 0, kSize, kSize);
    }
    // Destroys the surfaces and nothing else. The test that counts GL objects relies on this also
    // giving back the colour texture. The depth pointer is null for targets made without depth.
    void Destroy(Target& target)
    {
        Device().DestroyRenderSurface(target.color);
        Device().DestroyRenderSurface(target.depth);
    }
    // Counts by trying each name below the limit, since GL has no call that lists objects. It
    // depends on the driver handing out small names, and a name counts only once its object really
    // exists.
    static GLint Objects(GLboolean (*isObject)(GLuint), GLuint upTo = 4096)
    {
        GLint count = 0;
        for (GLuint name = 1; name < upTo; ++name)
            count += isObject(name) ? 1 : 0;
        return count;
    }
};

// The target is left before its texture is sampled: reading a texture while drawing into it has no
// defined result in GL.
TEST_F(RenderTargetsGLESTest, DrawIntoATextureThenSampleIt)
{
    Target target = MakeTarget(64, 1, true);
    SetTarget(target);
    const float green[4] = {0, 1, 0, 1};
    Device().Clear(kGfxClearColor | kGfxClearDepth, green, 1.0f, 0);
    SetBackBuffer();
    EXPECT_EQ(DrawTextured(target.texture), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(Device().GetDefaultRTFormat(), kRTFormatARGB32);
    Destroy(target);
}

TEST_F(RenderTargetsGLESTest, AMultisampledTargetResolvesAndGrabsIntoATexture)
{
    // With fewer samples available, the surface could not have the four that are expected below.
    ASSERT_GE(GetGraphicsCaps().gles.maxSamples, 4);
    Target msaa = MakeTarget(32, 4, false);
    EXPECT_EQ(msaa.color->samples, 4);
    EXPECT_NE(msaa.color->renderbuffer, 0u);
    Target resolved = MakeTarget(32, 1, false);
    SetTarget(msaa);
    const float blue[4] = {0, 0, 1, 1};
    Device().Clear(kGfxClearColor, blue, 1.0f, 0);
    // Runs while the multisampled surface is still the current target, so the device must manage
    // the framebuffer bindings of the blit itself.
    Device().ResolveColorSurface(msaa.color, resolved.color);
    // Grabbing from the multisampled target goes through a single-sample copy.
    Target grabbed = MakeTarget(32, 1, false);
    Device().GrabIntoRenderTexture(grabbed.color, nullptr, 0, 0, 32, 32);
    SetBackBuffer();
    EXPECT_EQ(DrawTextured(resolved.texture), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(DrawTextured(grabbed.texture), (Pixel{0, 0, 255, 255}));
    {
        ConsoleCapture console;
        // This target was made without depth, so the source passed here is null. It takes the path
        // that reports a source other than a colour surface.
        Device().ResolveColorSurface(msaa.depth, resolved.color);
        EXPECT_TRUE(console.Contains("RenderTexture: Resolving non-color surfaces."));
    }
    Destroy(msaa);
    Destroy(resolved);
    Destroy(grabbed);
}

// A resolve or copy is of the whole surface: a scissor still set (a light pass's rectangle) cuts a draw, never
// the blit that copies the target.
TEST_F(RenderTargetsGLESTest, AResolveAndACopyOfATargetAreNotCutByTheScissor)
{
    ASSERT_GE(GetGraphicsCaps().gles.maxSamples, 4);
    Target msaa = MakeTarget(32, 4, false);
    Target resolved = MakeTarget(32, 1, false);
    SetTarget(msaa);
    const float blue[4] = {0, 0, 1, 1}, green[4] = {0, 1, 0, 1};
    Device().Clear(kGfxClearColor, blue, 1.0f, 0);
    // Stays set through the resolve and the first read back. GL applies the scissor to the
    // destination of a framebuffer blit, so the device has to switch it off for the copy.
    Device().SetScissorRect(0, 0, 4, 4);
    // Leaves a green corner of 4x4 pixels on blue. A copy cut by the scissor would deliver the
    // green corner but not the blue beyond it.
    Device().Clear(kGfxClearColor, green, 1.0f, 0);  // the scissor's test reaches GL here
    Device().ResolveColorSurface(msaa.color, resolved.color);
    std::vector<UInt8> read(size_t(32) * 32 * 4, 0);
    PixelImageView image(32, 32, 32 * 4, kTexFormatRGBA32, read.data());
    ASSERT_TRUE(Device().ReadbackImage(image, 0, 0, 32, 32, 0, 0));  // through a single-sample copy
    Device().DisableScissor();
    // Looks up a pixel of the copy read back, counted from the lower left with 32 pixels to a row.
    const auto at = [&read](int x, int y) {
        const UInt8* p = &read[(size_t(y) * 32 + size_t(x)) * 4];
        return Pixel{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(1, 1), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(at(31, 31), (Pixel{0, 0, 255, 255})) << "the copy read back was cut by the scissor";
    SetTarget(resolved);
    std::vector<UInt8> shown(size_t(32) * 32 * 4, 0);
    ASSERT_TRUE(Device().CaptureScreenshot(0, 0, 32, 32, shown.data()));
    EXPECT_EQ((Pixel{shown[0], shown[1], shown[2], shown[3]}), (Pixel{0, 255, 0, 255}));
    // The pixel at (31, 31) starts at byte (31 * 32 + 31) * 4 = 4092 of 4096. It lies farthest
    // from the scissored corner.
    const size_t last = (size_t(31) * 32 + 31) * 4;
    EXPECT_EQ((Pixel{shown[last], shown[last + 1], shown[last + 2], shown[last + 3]}), (Pixel{0, 0, 255, 255}))
        << "the resolve was cut by the scissor";
    SetBackBuffer();
    Destroy(msaa);
    Destroy(resolved);
}

// Where the multisampled texture attachment went (a stand-in for the extension llvmpipe lacks: it attaches the
// texture as a single-sample one).
struct MultisampleAttach {
    int calls = 0;
    GLuint texture = 0;
    GLint level = -1;
    GLsizei samples = 0;
};
// Global because the replaced GL entry is a plain function pointer and cannot capture anything.
MultisampleAttach g_MultisampleAttach;

// With the extension, a texture can be rendered with several samples directly and is resolved by
// the driver. The test replaces the entry point and records what the device passes to it.
TEST_F(RenderTargetsGLESTest, AMultisampledTextureAttachesThroughTheRenderToTextureEntryWhenTheGPUHasIt)
{
    GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    // The capability and the entry are shared by all tests and are put back at the end. The body
    // uses just EXPECT checks, so a failed one does not skip that.
    const bool savedCap = gles.hasMultisampledRenderToTexture;
    const auto savedEntry = g_GLExtensions.glFramebufferTexture2DMultisample;
    gles.hasMultisampledRenderToTexture = true;
    g_MultisampleAttach = {};
    g_GLExtensions.glFramebufferTexture2DMultisample = [](GLenum target, GLenum attachment, GLenum textarget,
                                                          GLuint texture, GLint level, GLsizei samples) {
        g_MultisampleAttach = {g_MultisampleAttach.calls + 1, texture, level, samples};
        // A real attachment is still needed, otherwise the framebuffer would be incomplete and the
        // clear would not reach the texture.
        glFramebufferTexture2D(target, attachment, textarget, texture, level);
    };

    // Built by hand because MakeTarget gives a multisampled surface no texture, and a multisampled
    // texture is the point here.
    Target target;
    target.texture = AllocateGfxTextureID();
    target.color = Device().CreateColorRenderSurface(target.texture, 16, 16, 4, 1, kTexDim2D, kRTFormatARGB32, 0);
    SetTarget(target);
    const float green[4] = {0, 1, 0, 1};
    Device().Clear(kGfxClearColor, green, 1.0f, 0);
    // The framebuffer is built once, when the clear first needs it.
    EXPECT_EQ(g_MultisampleAttach.calls, 1);
    EXPECT_EQ(g_MultisampleAttach.texture, GLuint(GetGfxRegisteredNativeTexture(target.texture)));
    EXPECT_EQ(g_MultisampleAttach.level, 0);
    EXPECT_EQ(g_MultisampleAttach.samples, 4);
    SetBackBuffer();
    EXPECT_EQ(DrawTextured(target.texture), (Pixel{0, 255, 0, 255}));
    Destroy(target);

    // A single-sample texture keeps the plain attachment.
    Target single = MakeTarget(16, 1, false);
    SetTarget(single);
    Device().Clear(kGfxClearColor, green, 1.0f, 0);
    // Still the one call from before: a single sample must not go through the extension.
    EXPECT_EQ(g_MultisampleAttach.calls, 1);
    SetBackBuffer();
    Destroy(single);
    gles.hasMultisampledRenderToTexture = savedCap;
    g_GLExtensions.glFramebufferTexture2DMultisample = savedEntry;
}

TEST_F(RenderTargetsGLESTest, ADontCareLoadClearsToOpaqueBlackAndDestroyingTheActiveTargetSaysSoOnce)
{
    Target target = MakeTarget(16, 1, true);
    SetTarget(target);
    const float white[4] = {1, 1, 1, 1};
    Device().Clear(kGfxClearColor, white, 1.0f, 0);
    SetBackBuffer();
    target.color->loadAction = 2;  // the old contents are not wanted
    SetTarget(target);
    // Nothing was drawn since the switch. The black shows that the clear for the unwanted contents
    // is made even when a read is the first use.
    EXPECT_EQ(ReadPixel(3, 3), (Pixel{0, 0, 0, 255}));

    ConsoleCapture console;
    Device().DestroyRenderSurface(target.color);
    EXPECT_EQ(console.Count("Destroying active render texture"), 1);
    // Destroying the target in use leaves the device without one, so it falls back to the back
    // buffer and later draws have somewhere to go.
    EXPECT_EQ(Device().GetActiveRenderColorSurface(0), Device().GetBackBufferColorSurface());
    Device().DestroyRenderSurface(target.depth);
    // The back buffer is already active by now, so the matching depth surface is no longer in use
    // and adds no second message.
    EXPECT_EQ(console.Count("Destroying active render texture"), 1);
}

// Values beyond 8-bit precision must survive the way from a float target into a float image, while
// an 8-bit image gets rounded values.
TEST_F(RenderTargetsGLESTest, FloatTargetsReadBackUnclampedIntoFloatImagesAndConvertedIntoTheOthers)
{
    for (RenderTextureFormat format : {kRTFormatARGBFloat, kRTFormatARGBHalf}) {
        SCOPED_TRACE("target format " + std::to_string(int(format)));
        ASSERT_TRUE(GetGraphicsCaps().renderTextureFormatSupport[format]);
        Target target;
        target.texture = AllocateGfxTextureID();
        target.color = Device().CreateColorRenderSurface(target.texture, 4, 4, 1, 1, kTexDim2D, format, 0);
        SetTarget(target);
        const float color[4] = {0.3f, 0.5f, 0.75f, 1.0f};  // 0.3 has no 8-bit value
        Device().Clear(kGfxClearColor, color, 1.0f, 0);
        // A 32-bit target returns the same float, so no difference is allowed. A 16-bit half
        // cannot hold 0.3 exactly and is off by less than a thousandth.
        const float tolerance = format == kRTFormatARGBHalf ? 1e-3f : 0.0f;

        std::vector<float> floats(4 * 4 * 4, -1.0f);
        PixelImageView floatImage(4, 4, 4 * 16, kTexFormatRGBAFloat, floats.data());
        EXPECT_TRUE(Device().ReadbackImage(floatImage, 0, 0, 4, 4, 0, 0));
        // Pixel 15 is the last of the 16, so the whole image was filled and not just its first
        // row.
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(floats[size_t(15 * 4 + c)], color[c], tolerance) << "channel " << c;

        // Into part of a larger image, and into formats GL does not read from such a buffer: converted.
        std::vector<float> placed(4 * 4 * 4, -1.0f);
        PixelImageView placedImage(4, 4, 4 * 16, kTexFormatRGBAFloat, placed.data());
        EXPECT_TRUE(Device().ReadbackImage(placedImage, 0, 0, 2, 2, 1, 1));
        // Placed at (1, 1) in rows of four, the first pixel written is 1 * 4 + 1 = 5. Pixel 0 lies
        // outside and keeps its -1.
        EXPECT_NEAR(placed[size_t(5 * 4)], 0.3f, tolerance);
        EXPECT_EQ(placed[0], -1.0f);
        std::vector<UInt8> rgba(4 * 4 * 4, 0);
        PixelImageView rgbaImage(4, 4, 16, kTexFormatRGBA32, rgba.data());
        EXPECT_TRUE(Device().ReadbackImage(rgbaImage, 0, 0, 4, 4, 0, 0));
        // 0.3 * 255 = 76.5, 0.5 * 255 = 127.5 and 0.75 * 255 = 191.25, compared with a tolerance
        // of one for the rounding.
        const Pixel expected{77, 128, 191, 255};
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(rgba[size_t(c)], expected[size_t(c)], 1) << "channel " << c;
        SetBackBuffer();
        Destroy(target);
    }
}

// Looks for leaks: each frame creates and frees a target and a vertex buffer, so after a start-up
// phase the number of GL objects of each kind must not grow.
TEST_F(RenderTargetsGLESTest, GLObjectCountsStayFlatOverFramesOfBuffersAndTargetsMadeAndFreed)
{
    const auto frame = [&] {
        Device().BeginFrame();
        Target target = MakeTarget(16, 1, true);
        SetTarget(target);
        const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
        Device().Clear(kGfxClearColor | kGfxClearDepth, grey, 1.0f, 0);
        VertexBuffer* vertices = Device().CreateVertexBuffer();
        const std::vector<UInt8> bytes(4 * sizeof(ColoredVertex), 0);
        Device().UpdateVertexBuffer(vertices, 1, 1, bytes.size(), bytes.data(), 0);
        // Lends the temporary buffer to Draw, which uses m_Vertices, and swaps it back afterwards
        // so that the temporary one is deleted and the fixture's own buffer is kept.
        std::swap(vertices, m_Vertices);
        Draw();
        std::swap(vertices, m_Vertices);
        Device().DeleteVertexBuffer(vertices);
        SetBackBuffer();
        Destroy(target);
        Device().EndFrame();
    };
    Device().EndFrame();
    // The pools and caches need some frames to settle: drawn buffers wait two frames before they
    // are free, and idle ones stay for a while. The counts are taken after that.
    for (int i = 0; i < 100; ++i)
        frame();
    const GLint buffers = Objects(glIsBuffer), framebuffers = Objects(glIsFramebuffer), textures = Objects(glIsTexture),
                renderbuffers = Objects(glIsRenderbuffer);
    // Long enough for even one object lost in a frame to show as 2000 more.
    for (int i = 0; i < 2000; ++i)
        frame();
    EXPECT_EQ(Objects(glIsBuffer), buffers);
    EXPECT_EQ(Objects(glIsFramebuffer), framebuffers);
    EXPECT_EQ(Objects(glIsTexture), textures);
    EXPECT_EQ(Objects(glIsRenderbuffer), renderbuffers);
    Device().BeginFrame();
}

TEST_F(RenderTargetsGLESTest, ScissorAndAViewportDeferredToTheNextDraw)
{
    const UInt8 white[4] = {255, 255, 255, 255};
    MakeQuad(white);
    const float black[4] = {0, 0, 0, 1};
    Device().Clear(kGfxClearColor, black, 1.0f, 0);
    // Limits drawing to the left half, x from 0 to 127.
    Device().SetScissorRect(0, 0, 128, 256);
    EXPECT_TRUE(Device().IsScissorEnabled());
    Draw();
    // Switched off, GL's test follows before the next draw, clear or blit: a scissor set again first leaves it on.
    Device().DisableScissor();
    EXPECT_FALSE(Device().IsScissorEnabled());
    // GL still has the test on because switching it off is put off until it matters. A pair of off
    // and on between two draws then costs no GL call.
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    // Brings GL up to date in the way a draw would, without drawing.
    Device().ApplyTargets();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(ReadPixel(64, 128), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(ReadPixel(192, 128), (Pixel{0, 0, 0, 255}));

    // Set for the back buffer. Nothing is drawn before the target changes, so this size never
    // comes into use.
    Device().SetViewport(0, 0, 64, 64);
    Target target = MakeTarget(32, 1, false);
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, target.color, nullptr);
    Device().SetRenderTargets(setup);
    SInt32 viewport[4];
    Device().GetViewport(viewport);
    EXPECT_EQ(viewport[2], 64);  // what was last set, until the next draw binds the target
    // The draw binds the new target, and the viewport becomes the whole of it, 32 x 32, because
    // the test set none after the switch.
    Draw();
    GLint applied[4] = {};
    glGetIntegerv(GL_VIEWPORT, applied);
    EXPECT_EQ(applied[2], 32);
    EXPECT_EQ(applied[3], 32);
    SetBackBuffer();
    Destroy(target);
}

// Both jobs belong to the moment a target is left: its mips can be made only once drawing has
// ended, and an unwanted depth is invalidated while its framebuffer is still bound.
TEST_F(RenderTargetsGLESTest, LeavingAnAutoMipTargetMakesItsMipsAndADiscardedDepthIsInvalidatedOnTheSwitch)
{
    Target target;
    target.texture = AllocateGfxTextureID();
    target.color = Device().CreateColorRenderSurface(target.texture, 16, 16, 1, 1, kTexDim2D, kRTFormatARGB32,
                                                     kSurfaceCreateMipmap | kSurfaceCreateAutoGenMips);
    target.depth = Device().CreateDepthRenderSurface(0, 16, 16, 1, kTexDim2D, kDepthFormat24, 0);
    SetTarget(target);
    const float yellow[4] = {1, 1, 0, 1};
    Device().Clear(kGfxClearColor | kGfxClearDepth, yellow, 1.0f, 0);
    // Announces that the depth will not be read again. The GL call for it comes with the switch,
    // inside the counted block.
    Device().DiscardContents(target.depth);
    {
        GLCallCounter counter;
        SetBackBuffer();
        Device().Clear(kGfxClearColor, yellow, 1.0f, 0);  // binds the back buffer
        EXPECT_EQ(counter.Count("glInvalidateFramebuffer"), 1u);
        EXPECT_EQ(counter.Count("glGenerateMipmap"), 1u);
    }
    // The smallest level has the target's colour.
    Device().SetTextureParams(target.texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, true,
                              kTexColorSpaceLinear);
    // The lowest level is read through a framebuffer made here, because a draw of this size would
    // not sample it. Sizes 16, 8, 4, 2 and 1 make level 4 the 1x1 one.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           GLuint(GetGfxRegisteredNativeTexture(target.texture)), 4);
    EXPECT_EQ(PixelAt(0, 0), (Pixel{255, 255, 0, 255}));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    // The framebuffer and binding calls above went past the device, so its record has to be
    // dropped before it is used again.
    Device().InvalidateState();
    Destroy(target);
}

// The label helps to recognise a framebuffer in a GPU debugger. Just the colour surface is named
// here, and the framebuffer takes over that name.
TEST_F(RenderTargetsGLESTest, AFramebufferTakesTheLabelItsAttachmentsShare)
{
    ASSERT_TRUE(GetGraphicsCaps().gles.hasDebugLabels);
    Target target = MakeTarget(8, 1, true);
    // Before the target is first bound, because the framebuffer is built and labelled at that
    // point.
    Device().SetRenderSurfaceName(target.color, "Shadow pass");
    SetTarget(target);
    const float black[4] = {0, 0, 0, 1};
    Device().Clear(kGfxClearColor, black, 1.0f, 0);  // binds the built framebuffer
    GLint bound = 0;
    // The device does not give out the framebuffer's name, so it is taken from GL's current
    // binding.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    char label[64] = {};
    GLsizei length = 0;
    g_GLExtensions.glGetObjectLabelEXT(GL_FRAMEBUFFER, GLuint(bound), sizeof(label), &length, label);
    EXPECT_EQ(std::string(label, size_t(length)), "Shadow pass");
    SetBackBuffer();
    Destroy(target);
}

// The hooks append a digit each, so the string records both which of them ran and in what order.
std::string g_Released;

// The context is in fact intact here: this checks the release itself, its order and that the same
// objects can be filled again afterwards.
TEST_F(RenderTargetsGLESTest, ALostContextReleasesEverythingInOrderAndDrawingComesBack)
{
    const UInt8 white[4] = {255, 255, 255, 255};
    MakeQuad(white);
    Draw();
    ASSERT_EQ(GetFFPCacheSizes().programs, 1u);
    // Cleared because another test appends to the same string.
    g_Released.clear();
    SetGfxTextureHooks(
        {.releaseAllTextureGPUData = [] { g_Released += "4"; }, .releaseAllRenderTextures = [] { g_Released += "1"; }});
    SetGfxShaderHooks({.releaseAllShaderGPUData = [] { g_Released += "2"; }});
    Device().ReleaseResourcesForLostContext();
    // Reset before anything else is drawn or torn down, so that these recording hooks are not
    // called again.
    ResetSeamTable<GfxTextureHooks>();
    ResetSeamTable<GfxShaderHooks>();
    // The order is texture data first, then shaders, then render textures.
    EXPECT_EQ(g_Released, "421");
    EXPECT_EQ(GetFFPCacheSizes().programs, 0u);
    // The VertexBuffer object survives and just its GL buffer is gone. MakeQuad can therefore keep
    // the pointer and simply upload again.
    EXPECT_EQ(static_cast<VertexBufferGLES*>(m_Vertices)->storage.GetBuffer(), nullptr);
    // The shell registers its framebuffer again, the owners fill their objects again, and drawing works.
    CacheFramebufferForSurfacesGLES(m_Color, m_Depth, m_Framebuffer->framebuffer);
    SetBackBufferSurfacesGLES(m_Color, m_Depth);
    SetBackBuffer();
    const UInt8 red[4] = {255, 0, 0, 255};
    MakeQuad(red);
    Draw();
    EXPECT_EQ(ReadPixel(128, 128), (Pixel{255, 0, 0, 255}));
}

// What the platform's context check answers, and what the owners of GPU objects were asked to release.
struct ContextCheck {
    // Test bodies set these two and the hook reads them, which decides what the device learns
    // about its context.
    bool usable = true;
    bool lost = false;  // reported once
};
// Global, like the texture ID after it, because the hooks are plain function pointers and cannot
// reach the fixture's members.
ContextCheck g_Check;
TextureID g_OwnedTexture = 0;

// Follows a real loss from start to end: an unusable context, a usable one, a lost one, the
// release of all GPU objects, and drawing in the new context.
TEST_F(RenderTargetsGLESTest, AReportedLossReleasesEverythingAndTheRebuiltFrameDraws)
{
    const std::vector<UInt8> red = Solid({255, 0, 0, 255});
    Device().UploadTexture2D(m_Texture, kTexDim2D, red.data(), SInt32(red.size()), 4, 4, kTexFormatRGBA32, 1, 0,
                             kTexUsageNone, kTexColorSpaceLinear);
    ASSERT_EQ(DrawTextured(m_Texture), (Pixel{255, 0, 0, 255}));
    ASSERT_EQ(GetFFPCacheSizes().programs, 1u);

    // Resets what an earlier test may have left in the three globals before the hooks are
    // installed.
    g_Check = {};
    g_Released.clear();
    g_OwnedTexture = m_Texture;
    SetGLESContextCheckHooks({.checkContext = [](bool* lost) {
        *lost = g_Check.lost;
        // Cleared as it is reported, so one loss leads to one release and the next check finds a
        // working context.
        g_Check.lost = false;
        return g_Check.usable;
    }});
    // The texture's owner gives its GPU data back through the device, as a loaded texture does.
    SetGfxTextureHooks({.releaseAllTextureGPUData =
                            [] {
                                g_Released += "4";
                                // Calls back into the device during the release, so the device
                                // must still accept deletions at that moment.
                                GetGfxDevice().DeleteTexture(g_OwnedTexture);
                            },
                        .releaseAllRenderTextures = [] { g_Released += "1"; }});
    SetGfxShaderHooks({.releaseAllShaderGPUData = [] { g_Released += "2"; }});

    // A context that cannot be used stops the device before anything is released.
    g_Check.usable = false;
    // False tells the caller not to go on with the frame. Releasing here would throw away objects
    // that may still be valid once the context can be used again.
    EXPECT_FALSE(Device().HandleInvalidState());
    EXPECT_EQ(g_Released, "");
    g_Check.usable = true;
    EXPECT_TRUE(Device().HandleInvalidState());
    EXPECT_EQ(g_Released, "") << "a usable context that was not lost keeps everything";

    // The frame is closed before its context disappears, and a new one is opened after the
    // rebuild.
    Device().EndFrame();
    LoseContext();
    g_Check.lost = true;
    // A lost context that is usable again answers true: the device has released the old objects
    // and can go on.
    EXPECT_TRUE(Device().HandleInvalidState());
    EXPECT_EQ(g_Released, "421");
    EXPECT_EQ(GetFFPCacheSizes().programs, 0u);
    EXPECT_EQ(static_cast<VertexBufferGLES*>(m_Vertices)->storage.GetBuffer(), nullptr);
    // The three hook tables are reset before the rebuild, so TearDown no longer reaches this
    // test's lambdas.
    ResetSeamTable<GfxTextureHooks>();
    ResetSeamTable<GfxShaderHooks>();
    ResetSeamTable<GLESContextCheckHooks>();

    // The shell registers its new framebuffer, the owners fill their objects again, and a frame draws in the new
    // context (any name left over from the old one would be a GL error here).
    RegisterShellFramebuffer();
    Device().BeginFrame();
    // Another colour than before the loss, so the result cannot come from the old texture.
    const std::vector<UInt8> green = Solid({0, 255, 0, 255});
    Device().UploadTexture2D(m_Texture, kTexDim2D, green.data(), SInt32(green.size()), 4, 4, kTexFormatRGBA32, 1, 0,
                             kTexUsageNone, kTexColorSpaceLinear);
    const UInt8 white[4] = {255, 255, 255, 255};
    MakeQuad(white);
    EXPECT_EQ(DrawTextured(m_Texture), (Pixel{0, 255, 0, 255}));
    // The emulation program was dropped with the old context, and the draw has generated it again.
    EXPECT_EQ(GetFFPCacheSizes().programs, 1u);
    // A render target made, cleared and sampled in the new context shows that framebuffers, too,
    // are built anew and not taken from the old record.
    Target target = MakeTarget(16, 1, false);
    SetTarget(target);
    const float blue[4] = {0, 0, 1, 1};
    Device().Clear(kGfxClearColor, blue, 1.0f, 0);
    SetBackBuffer();
    EXPECT_EQ(DrawTextured(target.texture), (Pixel{0, 0, 255, 255}));
    Destroy(target);
}

// ---- The two API levels ----

class GLES2DeviceTest : public GraphicsDeviceTest {
protected:
    // Passes API level 2 to the base fixture, which creates the device for it.
    GLES2DeviceTest() : GraphicsDeviceTest(2) {}
};

TEST_F(GLES2DeviceTest, TheLevelsDifferInTheirTableAndRendererOnly)
{
    EXPECT_EQ(Device().GetRenderer(), kGfxRendererOpenGLES20);
    // A dynamic_cast that returns the same address proves the actual class of the device and not
    // just the renderer value it reports.
    EXPECT_EQ(dynamic_cast<GfxDeviceGLES20*>(&Device()), &Device());
    // No vertex arrays on 2.0: no entry, and so no wrapper either.
    EXPECT_EQ(g_GL.glBindVertexArray, nullptr);
    // The call cache wraps entries that exist. A wrapper around a missing one would look like
    // support for vertex arrays and then call null.
    EXPECT_EQ(GetGLCallCacheUnderlying().glBindVertexArray, nullptr);
}

// Uses the base fixture directly, whose default level creates the OpenGL ES 3 device. It is the
// counterpart of the test above: both the table and the cache beneath it have the entry.
TEST_F(GraphicsDeviceTest, TheOpenGLES3DeviceHasVertexArraysAndItsRenderer)
{
    EXPECT_EQ(Device().GetRenderer(), kGfxRendererOpenGLES30);
    EXPECT_EQ(dynamic_cast<GfxDeviceGLES30*>(&Device()), &Device());
    EXPECT_NE(g_GL.glBindVertexArray, nullptr);
    EXPECT_NE(GetGLCallCacheUnderlying().glBindVertexArray, nullptr);
}

}  // namespace
