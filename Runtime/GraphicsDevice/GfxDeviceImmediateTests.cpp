/*
 * Drives the device's immediate-mode calls (begin, set attributes, emit vertices, end) on a
 * recording device, then inspects the draws it captured: vertex layout, channel assignment, ranges
 * and indices. Vertices gather in chunks of 768; a full chunk is flushed as its own draw and the
 * end call flushes the rest, so a long batch shows up as more than one draw. The chunking tests
 * number their vertices through the x position, which lets a recorded vertex be traced back to the
 * one submitted.
 */
#include "Runtime/GraphicsDevice/GfxDevice.h"

#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Bytes per vertex: 22 floats, in the order position (3), normal (3), colour (4) and four texture
// coordinates of 3 each, so 22 * 4 = 88.
const size_t kVertexSize = 88;

// Position x of vertex i of a recorded draw's stream.
float VertexX(const RecordedDraw& draw, UInt32 i)
{
    float x;
    // firstVertex counts vertices, so it is added before scaling to bytes. The position leads the
    // vertex, hence no further offset for x; memcpy reads the float from raw bytes whatever their
    // alignment.
    std::memcpy(&x, &draw.vertices[(draw.ranges[0].firstVertex + i) * kVertexSize], sizeof(x));
    return x;
}

// Submits one whole batch in which x is the submission index, so vertex 766 can be recognised by x
// == 766 after chunking.
void Submit(GfxDevice& device, GfxPrimitiveType topology, UInt32 count)
{
    device.ImmediateBegin(topology, nullptr);
    for (UInt32 i = 0; i < count; ++i)
        device.ImmediateVertex(float(i), 0, 0);
    device.ImmediateEnd();
}

TEST(ImmediateGeometry, VerticesCarryTheCurrentAttributes)
{
    RecordingGfxDevice device;
    device.ImmediateBegin(kPrimitiveTriangles, nullptr);
    device.ImmediateVertex(1, 2, 3);  // white, everything else zero
    device.ImmediateColor(0.25f, 0.5f, 0.75f, 1);
    device.ImmediateNormal(0, 0, -1);
    // This fills all four units; the next call replaces unit 2 alone, so floats 16 to 18 of the
    // second vertex become 5 while units 0, 1 and 3 keep 7, 8, 9.
    device.ImmediateTexCoordAll(7, 8, 9);
    device.ImmediateTexCoord(2, 5, 5, 5);
    device.ImmediateTexCoord(4, 6, 6, 6);  // no unit 4: nothing
    device.ImmediateVertex(4, 5, 6);
    device.ImmediateVertex(7, 8, 9);  // the attributes persist
    device.ImmediateEnd();

    ASSERT_EQ(device.draws.size(), 1u);
    const RecordedDraw& draw = device.draws[0];
    EXPECT_EQ(draw.indexBuffer, nullptr);
    ASSERT_EQ(draw.streams.size(), 1u);
    EXPECT_EQ(draw.streams[0].stride, kVertexSize);
    EXPECT_EQ(draw.ranges[0].topology, kPrimitiveTriangles);
    EXPECT_EQ(draw.ranges[0].vertexCount, 3u);
    float first[22], second[22], third[22];
    std::memcpy(first, &draw.vertices[0], sizeof(first));
    std::memcpy(second, &draw.vertices[kVertexSize], sizeof(second));
    std::memcpy(third, &draw.vertices[2 * kVertexSize], sizeof(third));
    const float expectedFirst[22] = {1, 2, 3, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const float expectedSecond[22] = {4, 5, 6, 0, 0, -1, 0.25f, 0.5f, 0.75f, 1, 7, 8, 9, 7, 8, 9, 5, 5, 5, 7, 8, 9};
    EXPECT_EQ(std::memcmp(first, expectedFirst, sizeof(first)), 0);
    EXPECT_EQ(std::memcmp(second, expectedSecond, sizeof(second)), 0);
    // The third vertex differs from the second in position only, so the comparison skips 3 floats
    // and covers the other 19.
    EXPECT_EQ(std::memcmp(third + 3, expectedSecond + 3, sizeof(float) * 19), 0);

    // The default assignment: vertex 0, colour 1, normal 2, texture coordinates 4-7.
    EXPECT_EQ(draw.channels.GetSourceForTarget(0), kShaderChannelVertex);
    EXPECT_EQ(draw.channels.GetSourceForTarget(1), kShaderChannelColor);
    EXPECT_EQ(draw.channels.GetSourceForTarget(2), kShaderChannelNormal);
    EXPECT_EQ(draw.channels.GetSourceForTarget(7), kShaderChannelTexCoord3);
    EXPECT_NE(draw.declaration, nullptr);
}

TEST(ImmediateGeometry, AnEndWithoutBeginAndVerticesOutsideABatchDoNothing)
{
    RecordingGfxDevice device;
    device.ImmediateEnd();
    device.ImmediateVertex(1, 1, 1);
    device.ImmediateBegin(kPrimitiveTriangles, nullptr);
    device.ImmediateEnd();  // no primitives
    EXPECT_TRUE(device.draws.empty());
}

struct ChunkCase {
    GfxPrimitiveType topology;
    UInt32 vertices;
    std::vector<UInt32> drawn;       // vertices per draw
    std::vector<float> secondFirst;  // x of the first vertices of the second draw
};

TEST(ImmediateGeometry, FullChunksFlushAndStripsCarryOn)
{
    // For the strip of 770, the first draw takes x 0 to 767; the second starts with the carried
    // 766 and 767, then adds 768 and 769, which makes 4. Separate lines and triangles carry
    // nothing over, since 768 divides by both 2 and 3 and no primitive straddles the boundary.
    const ChunkCase kCases[] = {
        {kPrimitiveTriangleStrip, 767, {767}, {}},
        {kPrimitiveTriangleStrip, 768, {768}, {}},  // the new chunk holds only the carried vertices
        {kPrimitiveTriangleStrip, 770, {768, 4}, {766, 767, 768, 769}},
        // Line strips carry their last vertex over: no segment is lost between the chunks.
        {kPrimitiveLineStrip, 1000, {768, 233}, {767, 768}},
        {kPrimitiveLines, 1000, {768, 232}, {768, 769}},
        {kPrimitiveTriangles, 768 + 3, {768, 3}, {768}},
    };
    for (const ChunkCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "topology " << c.topology << ", " << c.vertices << " vertices");
        RecordingGfxDevice device;
        Submit(device, c.topology, c.vertices);
        // Must be an ASSERT: the loops below index draws by the expected count.
        ASSERT_EQ(device.draws.size(), c.drawn.size());
        for (size_t d = 0; d < c.drawn.size(); ++d)
            EXPECT_EQ(device.draws[d].ranges[0].vertexCount, c.drawn[d]) << d;
        for (size_t i = 0; i < c.secondFirst.size(); ++i)
            EXPECT_EQ(VertexX(device.draws[1], UInt32(i)), c.secondFirst[i]) << i;
    }
}

TEST(ImmediateGeometry, QuadsDrawThroughTheQuadIndexBuffer)
{
    RecordingGfxDevice device;
    Submit(device, kPrimitiveQuads, 8);
    ASSERT_EQ(device.draws.size(), 1u);
    const RecordedDraw& draw = device.draws[0];
    ASSERT_NE(draw.indexBuffer, nullptr);
    EXPECT_EQ(draw.ranges[0].topology, kPrimitiveTriangles);
    // Each quad of 4 vertices becomes two triangles; the second quad's indices are the first's
    // plus 4.
    EXPECT_EQ(draw.indices, (std::vector<UInt16>{1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4}));
    // The buffer is sized for a full chunk, not for this draw: 768 / 4 = 192 quads, times 6 is
    // 1152 indices of 2 bytes.
    EXPECT_EQ(draw.indexBuffer->GetBufferSize(), 1152u * 2);
}

TEST(ImmediateGeometry, AChunkThatCannotBeMappedDrawsNothing)
{
    RecordingGfxDevice device;
    device.failMapBuffers = true;
    Submit(device, kPrimitiveTriangles, 6);
    EXPECT_TRUE(device.draws.empty());
    // The vertices lost above are not kept for later: once mapping works again, the new batch
    // gives exactly one draw.
    device.failMapBuffers = false;
    Submit(device, kPrimitiveTriangles, 3);
    EXPECT_EQ(device.draws.size(), 1u);
}

TEST(ImmediateGeometry, TheDynamicVBOCanCarryTheChunks)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.immediateUsesDynamicVBO = true;
    {
        // The capability is shared by the whole process, so it is switched back at the end; the
        // inner scope destroys the device while the flag is still set.
        RecordingGfxDevice device;
        Submit(device, kPrimitiveQuads, 8);
        ASSERT_EQ(device.draws.size(), 1u);
        // The same triangles as through the quad index buffer, only started at another corner: 0,
        // 1, 2 is 1, 2, 0 rotated, so the winding agrees.
        EXPECT_EQ(device.draws[0].indices, (std::vector<UInt16>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    }
    caps.immediateUsesDynamicVBO = false;
}

TEST(ImmediateGeometry, Shapes)
{
    RecordingGfxDevice device;
    device.DrawImmediateShape(0, 1, 2, 3, 0.5f);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].ranges[0].indexCount, 36u);  // six quads
    float minimum = 1e9f, maximum = -1e9f;
    // Six quads of 4 corners. With the centre at x = 1 and size 0.5 the box spans 0.5 to 1.5, so
    // the size is half an edge.
    for (UInt32 i = 0; i < 24; ++i) {
        minimum = std::min(minimum, VertexX(device.draws[0], i));
        maximum = std::max(maximum, VertexX(device.draws[0], i));
    }
    EXPECT_EQ(minimum, 0.5f);
    EXPECT_EQ(maximum, 1.5f);

    device.DrawImmediateShape(1, 0, 0, 0, 1.0f);
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(device.draws[1].ranges[0].vertexCount, 60u);  // 20 triangles
    float position[3];
    std::memcpy(position, &device.draws[1].vertices[0], sizeof(position));
    // The shape is centred on the origin, so the length of a position is its distance from the
    // centre.
    EXPECT_NEAR(std::sqrt(position[0] * position[0] + position[1] * position[1] + position[2] * position[2]), 1.258408f,
                1e-5f);

    LogCapture capture;
    device.DrawImmediateShape(2, 0, 0, 0, 1);
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "Unknown ImmediateShape"), 1);
    // The unknown shape is logged once and adds no draw to the two above.
    EXPECT_EQ(device.draws.size(), 2u);
}

}  // namespace
