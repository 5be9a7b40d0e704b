/*
 * Checks dynamic batching, the batch writers, the frame statistics and GenericDynamicVBO by the
 * indices, vertices and counters that come out of them. Tests of whole batches go through
 * BeginDynamicBatching, some batching calls and EndDynamicBatching, then read the draw that
 * RecordingGfxDevice has kept. Tests of the writers work on plain arrays and need no device. The
 * batch being built is one process-wide state that BeginDynamicBatching clears, so a test has to
 * end one device's batch before it begins another's. The bulk calls are checked against the same
 * work done one object at a time.
 */
#include "Runtime/GraphicsDevice/GfxDevice.h"

#include "Runtime/GraphicsDevice/BatchWriters.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Foundation/Quaternion.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A mesh of float3 positions and a byte colour: 16 bytes a vertex.
struct MeshVertex {
    float x, y, z;
    UInt32 color;
};

// The result points into the vector and holds no vertices of its own, so the vector has to outlive
// the batching call that reads it. The colour's offset of 12 is the size of the three floats
// before it.
BatchMeshVertexData MeshData(const std::vector<MeshVertex>& vertices)
{
    BatchMeshVertexData data;
    data.vertices = reinterpret_cast<const UInt8*>(vertices.data());
    data.stride = sizeof(MeshVertex);
    data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatColor, 4};
    return data;
}

// The corners are in strip order: 0, 1, 2 and then 1, 2, 3 cover the square without a gap.
std::vector<MeshVertex> Square(UInt32 color)
{
    return {{0, 0, 0, color}, {1, 0, 0, color}, {0, 1, 0, color}, {1, 1, 0, color}};
}

// The batch's layout is packed from this mask: 12 bytes of position and 4 of colour make 16, the
// size of MeshVertex. That is why the tests can pass sizeof(MeshVertex) as the stride and copy the
// written bytes straight back into MeshVertex.
const UInt32 kMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);

// Two strips can share one draw only if nothing visible is drawn between them. The second mesh
// therefore repeats the last index written, 3, and its own first one, 4, before its four indices;
// each triangle that spans the join then has two equal corners and covers no area.
TEST(DynamicBatching, StripsAreJoinedByDegenerateTriangles)
{
    RecordingGfxDevice device;
    const std::vector<MeshVertex> first = Square(0x11), second = Square(0x22);
    const UInt16 strip[4] = {0, 1, 2, 3};
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(10, 0, 0));
    Matrix4x4f identity;
    identity.SetIdentity();
    // Eight vertices are exactly two squares. The room for indices has to include the two joining
    // ones, so 4 + 4 would be too small; 10 of the 16 are used.
    device.BeginDynamicBatching(ShaderChannelAssignment(), kMask, sizeof(MeshVertex), nullptr, 8, 16,
                                kPrimitiveTriangleStrip);
    device.DynamicBatchMesh(identity, MeshData(first), 0, 4, strip, 4, 0);
    device.DynamicBatchMesh(moved, MeshData(second), 0, 4, strip, 4, 0);
    device.EndDynamicBatching(0);

    ASSERT_EQ(device.draws.size(), 1u);
    const RecordedDraw& draw = device.draws[0];
    EXPECT_EQ(draw.ranges[0].topology, kPrimitiveTriangleStrip);
    EXPECT_EQ(draw.indices, (std::vector<UInt16>{0, 1, 2, 3, 3, 4, 4, 5, 6, 7}));  // 4 + 2 + 4
    EXPECT_EQ(draw.ranges[0].vertexCount, 8u);
    MeshVertex written[8];
    std::memcpy(written, draw.vertices.data(), sizeof(written));
    EXPECT_EQ(written[1].x, 1.0f);
    // Vertex 5 is the second square's corner 1, so its x is 1 + 10.
    EXPECT_EQ(written[5].x, 11.0f);  // transformed
    EXPECT_EQ(written[5].color, 0x22u);
    // The vertices are already transformed when they are written, so a world matrix left over from
    // earlier would move them a second time. Fourth from the end means that three recorded calls
    // follow it.
    EXPECT_EQ(device.calls[device.calls.size() - 4], "SetWorldMatrix");  // identity before the draw

    const GfxBatchStats& stats = device.GetFrameStats().dynamicBatching;
    EXPECT_EQ(stats.batches, 1);
    EXPECT_EQ(stats.objects, 2);
    // A strip of n indices counts n - 2 primitives, so the degenerate triangles of the join are
    // included: 10 - 2 = 8, where the two squares alone have 4.
    EXPECT_EQ(stats.primitives, 8);  // 10 strip indices
    EXPECT_EQ(stats.vertices, 8);
}

// Each quad a, b, c, d becomes a, b, c and a, c, d, and its indices move by the batch's vertex
// count less the mesh's first vertex. For the first mesh that is 0 - 2, so 2, 3, 4, 5 become 0 to
// 3; for the second it is 4 - 2, which gives 4 to 7.
TEST(DynamicBatching, QuadsBecomeTrianglesRebasedPerMesh)
{
    RecordingGfxDevice device;
    const std::vector<MeshVertex> square = Square(0);
    const UInt16 quad[4] = {2, 3, 4, 5};  // indices of a mesh whose first batched vertex is 2
    Matrix4x4f identity;
    identity.SetIdentity();
    // The index limit is given in quad indices; BeginDynamicBatching turns 8 into 8 / 4 * 6 = 12
    // triangle indices, just what the two quads take.
    device.BeginDynamicBatching(ShaderChannelAssignment(), kMask, sizeof(MeshVertex), nullptr, 8, 8, kPrimitiveQuads);
    // Two filler vertices put the square at vertex 2, so a rebase that ignored the first vertex
    // would show up in the indices.
    std::vector<MeshVertex> padded = {{}, {}};
    padded.insert(padded.end(), square.begin(), square.end());
    device.DynamicBatchMesh(identity, MeshData(padded), 2, 4, quad, 4, 0);
    device.DynamicBatchMesh(identity, MeshData(padded), 2, 4, quad, 4, 0);
    // The transform type has no effect on the vertices already written; it goes to the device
    // along with the identity matrix.
    device.EndDynamicBatching(kTransformOddNegativeScale);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].indices, (std::vector<UInt16>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_TRUE(device.oddNegativeScale);
    // Counted as triangles, 12 / 3, and not as the two quads that were passed in.
    EXPECT_EQ(device.GetFrameStats().dynamicBatching.primitives, 4);
}

TEST(DynamicBatching, SpritesAreWrittenWithTheirColour)
{
    RecordingGfxDevice device;
    // Five floats a vertex: the position and then the texture coordinate.
    const float spriteVertices[3][5] = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}};
    const UInt16 indices[3] = {0, 1, 2};
    BatchSpriteData sprite;
    sprite.vertices = reinterpret_cast<const UInt8*>(spriteVertices);
    sprite.vertexCount = 3;
    sprite.indices = indices;
    sprite.indexCount = 3;
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 2));
    // 12 bytes of position, 4 of colour and 8 of texture coordinate. kMask has neither the normal
    // nor the tangent bit, so DynamicBatchSprite writes this same layout; the stride given at the
    // beginning has to agree with the bytes written for each vertex.
    const UInt32 stride = GetSpriteBatchStride(false, false);
    EXPECT_EQ(stride, 24u);
    device.BeginDynamicBatching(ShaderChannelAssignment(), kMask, stride, nullptr, 6, 6, kPrimitiveTriangles);
    device.DynamicBatchSprite(scale, sprite, 0xFF00FF00u);
    device.DynamicBatchSprite(scale, sprite, 0xFF00FF00u);
    device.EndDynamicBatching(0);
    ASSERT_EQ(device.draws.size(), 1u);
    const RecordedDraw& draw = device.draws[0];
    EXPECT_EQ(draw.indices, (std::vector<UInt16>{0, 1, 2, 3, 4, 5}));
    float position[3];
    UInt32 color;
    float uv[2];
    // Vertex 4 is the second sprite's vertex 1, so this also proves that the write position moved
    // on by a whole sprite. Its x is 1 scaled by 2, while its u stays 1.
    std::memcpy(position, &draw.vertices[4 * stride], 12);
    std::memcpy(&color, &draw.vertices[4 * stride + 12], 4);
    std::memcpy(uv, &draw.vertices[4 * stride + 16], 8);
    EXPECT_EQ(position[0], 2.0f);
    EXPECT_EQ(color, 0xFF00FF00u);
    EXPECT_EQ(uv[0], 1.0f);
    EXPECT_EQ(device.GetFrameStats().dynamicBatching.objects, 2);
}

// A run of one mesh range under many matrices in one call writes what one call per instance writes: the same
// indices (strips joined, odd strips padded, quads split), the same vertices (normals renormalised on request,
// the colour block copied) and the same statistics, also after a mesh added the usual way.
TEST(DynamicBatching, MeshInstancesWriteWhatOneCallEachWrites)
{
    struct Vertex {
        float position[3];
        float normal[3];
        UInt32 color;
    };
    std::vector<Vertex> vertices;
    // Position, normal and colour differ from vertex to vertex, so a copy that is off by one
    // vertex can't pass. Apart from the first one the normals are longer than 1, which gives the
    // renormalising case something to do.
    for (int i = 0; i < 6; ++i)
        vertices.push_back(Vertex{{float(i), float(i * i), 1.0f}, {0.0f, 1.0f, float(i)}, 0x01020304u * UInt32(i)});
    BatchMeshVertexData mesh;
    mesh.vertices = reinterpret_cast<const UInt8*>(vertices.data());
    mesh.stride = sizeof(Vertex);
    mesh.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    mesh.channels[kShaderChannelNormal] = ChannelInfo{0, 12, kChannelFormatFloat, 3};
    mesh.channels[kShaderChannelColor] = ChannelInfo{0, 24, kChannelFormatColor, 4};
    const UInt32 mask = kMask | (1u << kShaderChannelNormal);
    const UInt32 stride = GetBatchMeshStride(mesh, mask);
    // Each instance's matrix inside a larger record, as batch entries hold them.
    struct Instance {
        Matrix4x4f matrix;
        void* renderer;
    };
    std::vector<Instance> instances(5);
    // Translation and scale differ for each instance, so a matrix used twice or skipped changes
    // the vertices.
    for (size_t i = 0; i < instances.size(); ++i) {
        instances[i].matrix.SetTRS(Vector3f(float(i), 2.0f, -float(i)), Quaternionf::identity(),
                                   Vector3f(1.0f + float(i), 1.0f, 0.5f));
        instances[i].renderer = nullptr;
    }
    // The lists start at 1 to match the range passed below, vertices 1 to 5; vertex 0 belongs to
    // no instance.
    const UInt16 triangles[6] = {1, 2, 3, 1, 3, 4}, strip[5] = {1, 2, 3, 4, 5}, quad[4] = {1, 2, 3, 4};
    struct Case {
        const char* name;
        GfxPrimitiveType topology;
        const UInt16* indices;
        UInt32 indexCount;
        UInt32 flags;
    };
    const Case cases[] = {
        {"triangles", kPrimitiveTriangles, triangles, 6, 0},
        {"renormalised normals", kPrimitiveTriangles, triangles, 6, kBatchNormalizeNormals},
        {"odd strip", kPrimitiveTriangleStrip, strip, 5, 0},
        {"quads", kPrimitiveQuads, quad, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One batch at a time: the batch state is the process's.
        // The run first (its range starts past the batch's first vertex, so its indices move down), then one
        // after a mesh added the usual way.
        RecordingGfxDevice one;
        // Each pass adds 5 instances and 1 single mesh of 5 vertices, so two passes fill the 60
        // vertices exactly. The odd strip needs the most indices as written: 5 + 1 of padding for
        // the first object and 2 joining ones more for each of the other 11, which is 6 + 11 * 8 =
        // 94 of the 120.
        one.BeginDynamicBatching(ShaderChannelAssignment(), mask, stride, nullptr, 60, 120, c.topology);
        for (int twice = 0; twice < 2; ++twice) {
            for (const Instance& instance : instances)
                one.DynamicBatchMesh(instance.matrix, mesh, 1, 5, c.indices, c.indexCount, c.flags);
            one.DynamicBatchMesh(instances[0].matrix, mesh, 1, 5, c.indices, c.indexCount, c.flags);
        }
        one.EndDynamicBatching(0);
        RecordingGfxDevice run;
        run.BeginDynamicBatching(ShaderChannelAssignment(), mask, stride, nullptr, 60, 120, c.topology);
        // The second pass starts the run in a batch that already holds 6 objects and 30 vertices,
        // so its first copy has to be joined to the strip before it and rebased by 30.
        for (int twice = 0; twice < 2; ++twice) {
            // The matrix stride is the size of the whole record; with sizeof(Matrix4x4f) the
            // second instance would be read starting from the first one's renderer pointer. The
            // quads case goes through one DynamicBatchMesh call per instance, as the bulk path has
            // no splitting of quads.
            run.DynamicBatchMeshInstances(&instances[0].matrix, sizeof(Instance), instances.size(), mesh, 1, 5,
                                          c.indices, c.indexCount, c.flags);
            run.DynamicBatchMesh(instances[0].matrix, mesh, 1, 5, c.indices, c.indexCount, c.flags);
        }
        run.EndDynamicBatching(0);
        ASSERT_EQ(one.draws.size(), 1u);
        ASSERT_EQ(run.draws.size(), 1u);
        EXPECT_EQ(run.draws[0].indices, one.draws[0].indices);
        ASSERT_EQ(run.draws[0].ranges[0].vertexCount, 60u);
        ASSERT_EQ(one.draws[0].ranges[0].vertexCount, 60u);
        // Only the bytes of the 60 vertices are compared, as the recorded data may be longer than
        // that.
        const size_t bytes = size_t(60) * stride;
        ASSERT_GE(run.draws[0].vertices.size(), bytes);
        EXPECT_EQ(std::memcmp(run.draws[0].vertices.data(), one.draws[0].vertices.data(), bytes), 0);
        const GfxBatchStats& a = one.GetFrameStats().dynamicBatching;
        const GfxBatchStats& b = run.GetFrameStats().dynamicBatching;
        EXPECT_EQ(b.objects, a.objects);
        EXPECT_EQ(b.primitives, a.primitives);
        EXPECT_EQ(b.vertices, a.vertices);
    }
}

// When the chunk is refused the batch still counts as open, but nothing has been granted to write
// to. The batching calls then return early, and the end call neither draws nor adds to the
// statistics, so callers need no check of their own.
TEST(DynamicBatching, AFailedChunkRequestBatchesNothing)
{
    RecordingGfxDevice device;
    device.failMapBuffers = true;
    const std::vector<MeshVertex> square = Square(0);
    const UInt16 strip[4] = {0, 1, 2, 3};
    Matrix4x4f identity;
    identity.SetIdentity();
    device.BeginDynamicBatching(ShaderChannelAssignment(), kMask, sizeof(MeshVertex), nullptr, 4, 4,
                                kPrimitiveTriangleStrip);
    device.DynamicBatchMesh(identity, MeshData(square), 0, 4, strip, 4, 0);
    // The null pointer is never read: the call returns before it reaches the hook that writes
    // billboards.
    device.DynamicBatchBillboards(nullptr, 3);
    device.EndDynamicBatching(0);
    EXPECT_TRUE(device.draws.empty());
    EXPECT_EQ(device.GetFrameStats().dynamicBatching.batches, 0);
}

// An even length for each strip keeps the winding of the next one: after the two joining indices
// its first triangle again starts at an even position. The strip 5, 6, 7 is rebased to 0, 1, 2 and
// padded with another 2.
TEST(BatchWriters, OddStripsRepeatTheirLastIndex)
{
    UInt16 out[16] = {};
    const UInt16 three[3] = {5, 6, 7};
    EXPECT_EQ(CopyIndicesRebased(out, three, 3, 5, 0, true, true), 4u);  // 0 1 2 2
    // The writer is given no last index, so it takes the one to repeat from the element just
    // before the destination. Base 3 turns 5, 6, 7 into 3, 4, 5; with the joining 2, 3 in front
    // and the padding 5 behind, that makes six.
    EXPECT_EQ(CopyIndicesRebased(out + 4, three, 3, 5, 3, true, false), 6u);
    EXPECT_EQ(std::vector<UInt16>(out, out + 10), (std::vector<UInt16>{0, 1, 2, 2, 2, 3, 3, 4, 5, 5}));
    // Without the strip flag there is neither padding nor joining, even though this isn't the
    // first object.
    EXPECT_EQ(CopyIndicesRebased(out, three, 3, 5, 1, false, false), 3u);
    EXPECT_EQ(std::vector<UInt16>(out, out + 3), (std::vector<UInt16>{1, 2, 3}));
}

// A run of copies of one index list writes what one rebased copy each writes: every list length up to the
// vectored blocks' eight and one past, runs shorter than a block, whole blocks and blocks with a rest, indices
// wrapping past 65535, strips from and after the batch's first object; nothing after the last copy.
TEST(BatchWriters, IndexInstancesWriteWhatOneCopyEachWrites)
{
    // The smallest index is 3, the first vertex of three of the starts, so those move down to
    // exactly 0 before the base is added. The values are out of order, so an index written to the
    // wrong place is noticed.
    const UInt16 source[9] = {7, 3, 9, 4, 8, 5, 6, 3, 10};
    struct Start {
        const char* name;
        UInt32 firstVertex;
        UInt32 vertexBase;
        bool strip;
        bool firstObject;
    };
    // In the second start the source's 7 becomes 65537, which is kept as 1 in 16 bits; the bulk
    // writer has to wrap just as the single one does.
    const Start starts[] = {
        {"moved down", 3, 0, false, true},
        {"moved up past 65535", 0, 65530, false, false},
        {"strips from the first object", 3, 0, true, true},
        {"strips after another object", 3, 20, true, false},
    };
    const UInt32 vertexCount = 5;
    for (const Start& start : starts)
        for (UInt32 count = 1; count <= 9; ++count)
            for (size_t instances : {1, 3, 4, 8, 9, 17}) {
                SCOPED_TRACE(testing::Message()
                             << start.name << ", " << count << " indices, " << instances << " copies");
                // The first element stands for the index the previous object ended on.
                std::vector<UInt16> run(1 + (count + 3) * instances + 8, 0xCDCD), apart(run.size(), 0xCDCD);
                run[0] = apart[0] = 42;
                const UInt32 written =
                    CopyIndexInstancesRebased(run.data() + 1, source, count, start.firstVertex, start.vertexBase,
                                              vertexCount, instances, start.strip, start.firstObject);
                UInt32 expected = 0;
                // Each copy's base is vertexCount higher than the last one's, and only copy 0 can
                // be the batch's first object. With 3 indices in the last start, copy 0 writes 42,
                // 24, 24, 20, 26, 26.
                for (size_t i = 0; i < instances; ++i)
                    expected += CopyIndicesRebased(apart.data() + 1 + expected, source, count, start.firstVertex,
                                                   start.vertexBase + UInt32(i) * vertexCount, start.strip,
                                                   start.firstObject && i == 0);
                EXPECT_EQ(written, expected);
                // Comparing the whole buffers also covers the leading 42 and the untouched tail.
                EXPECT_EQ(run, apart);
            }
}

// Normals go through the matrix itself, not its inverse transpose: under a scale of 3 along x the
// normal 1, 0, 0 comes out as 3, 0, 0, where the inverse would give a third.
// kBatchNormalizeNormals brings the length back to 1.
TEST(BatchWriters, MeshNormalsFollowTheRotationAndAreRenormalisedOnRequest)
{
    struct Vertex {
        float position[3];
        float normal[3];
    };
    const Vertex source[1] = {{{1, 0, 0}, {1, 0, 0}}};
    BatchMeshVertexData mesh;
    mesh.vertices = reinterpret_cast<const UInt8*>(source);
    mesh.stride = sizeof(Vertex);
    mesh.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    mesh.channels[kShaderChannelNormal] = ChannelInfo{0, 12, kChannelFormatFloat, 3};
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(3, 1, 1));
    Vertex out[1];
    EXPECT_EQ(TransformMeshIntoBatch(reinterpret_cast<UInt8*>(out), matrix, mesh, 0, 1, 0), sizeof(Vertex));
    EXPECT_EQ(out[0].position[0], 3.0f);
    EXPECT_EQ(out[0].normal[0], 3.0f);
    TransformMeshIntoBatch(reinterpret_cast<UInt8*>(out), matrix, mesh, 0, 1, kBatchNormalizeNormals);
    EXPECT_EQ(out[0].normal[0], 1.0f);
}

// A sprite has no normals or tangents of its own, so all its vertices can take them from the
// matrix axes. The 13 floats are position 3, normal 3, colour 1, texture coordinate 2 and tangent
// 4, which is 52 bytes.
TEST(BatchWriters, SpriteNormalsAndTangentsComeFromTheMatrix)
{
    const float vertex[5] = {1, 2, 3, 0.5f, 0.25f};
    BatchSpriteData sprite;
    sprite.vertices = reinterpret_cast<const UInt8*>(vertex);
    sprite.vertexCount = 1;
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(2, 3, 4));
    float out[13];
    EXPECT_EQ(WriteSpriteBatch(reinterpret_cast<UInt8*>(out), matrix, sprite, 0, true, true), 52u);
    EXPECT_EQ(out[0], 2.0f);
    EXPECT_EQ(out[5], -4.0f);  // minus the z axis, not normalised
    EXPECT_EQ(out[9], 2.0f);   // the x axis
    EXPECT_EQ(out[12], -1.0f);
    // Tangents are written only together with normals: asked for alone they leave the plain layout
    // of 24 bytes.
    EXPECT_EQ(WriteSpriteBatch(reinterpret_cast<UInt8*>(out), matrix, sprite, 0, false, true), 24u);
}

TEST(DeviceStatistics, GroupsSavesAndScreenParameters)
{
    RecordingGfxDevice device;
    device.AddBatchingStats(10, 30, 2);
    device.AddStaticBatchingStats(4, 8, 3);
    device.IncrementStatCounter();
    // The reference is kept through the whole test, so saving, resetting and restoring have to
    // change this one object in place.
    const GfxDeviceStats& stats = device.GetFrameStats();
    EXPECT_EQ(stats.batching.batches, 1);
    EXPECT_EQ(stats.batching.objects, 2);
    EXPECT_EQ(stats.batching.primitives, 10);
    EXPECT_EQ(stats.batching.vertices, 30);
    // The objects given to AddStaticBatchingStats are counted in the dynamicBatching group.
    EXPECT_EQ(stats.dynamicBatching.objects, 3);
    EXPECT_EQ(stats.statCounter, 1);

    device.SaveStats();
    device.ResetFrameStats();
    EXPECT_EQ(stats.batching.batches, 0);
    EXPECT_EQ(stats.statCounter, 0);
    device.RestoreStats();
    EXPECT_EQ(stats.batching.vertices, 30);

    device.BeginFrameStats();
    EXPECT_TRUE(stats.insideFrame);
    device.EndFrameStats();
    EXPECT_FALSE(stats.insideFrame);

    GfxDeviceStats screen;
    EXPECT_EQ(screen.GetScreenBytes(), 49152);
    screen.SetScreenParams(100, 50, 4, 2, 4, 4);
    // The 2 is added once, while the two other byte counts are multiplied by the 4 samples: 34
    // bytes a pixel, 170,000 in all.
    EXPECT_EQ(screen.GetScreenBytes(), 100 * 50 * (2 + 4 * (4 + 4)));
    screen.SetScreenParams(10, 10, -1, -1, -1, -1);  // the byte counts and samples stay
    EXPECT_EQ(screen.GetScreenBytes(), 10 * 10 * (2 + 4 * (4 + 4)));
}

// The caller asks for no indices and gets none to write; the quad indices are made when the chunk
// is drawn. Here 16 vertices are 4 quads and so 24 indices, starting 0, 1, 2, 0, 2, 3.
TEST(GenericDynamicVBO, QuadsWithoutNativeSupportDrawAsTriangles)
{
    RecordingGfxDevice device;
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    ASSERT_TRUE(vbo.GetChunk(12, 16, 0, kPrimitiveQuads, &vertices, nullptr));
    vbo.ReleaseChunk(16, 0);
    vbo.DrawChunk(ShaderChannelAssignment(), nullptr);
    ASSERT_EQ(device.draws.size(), 1u);
    std::vector<UInt16> expected;
    for (UInt16 k = 0; k < 16; k += 4)
        for (UInt16 i : {k, UInt16(k + 1), UInt16(k + 2), k, UInt16(k + 2), UInt16(k + 3)})
            expected.push_back(i);
    EXPECT_EQ(device.draws[0].indices, expected);
    EXPECT_EQ(device.draws[0].ranges[0].topology, kPrimitiveTriangles);
}

// The triangles' indices are made after the vertices are written: sizing for them keeps the vertex buffer.
TEST(GenericDynamicVBO, QuadsInExactModeKeepTheirVertices)
{
    RecordingGfxDevice device;
    GenericDynamicVBO vbo(device, 1, 0, 0);
    void* vertices = nullptr;
    ASSERT_TRUE(vbo.GetChunk(24, 8, 0, kPrimitiveQuads, &vertices, nullptr));
    vbo.ReleaseChunk(8, 0);
    // 8 vertices of 24 bytes, with no spare room; the two quads are then drawn with 12 indices.
    EXPECT_EQ(vbo.GetVertexBuffer()->GetBufferSize(), 192u);
    vbo.DrawChunk(ShaderChannelAssignment(), nullptr);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].indices.size(), 12u);
}

// In this mode the vertex buffer follows the size of each request, down as well as up: 10 * 16 =
// 160 bytes, then 4 * 16 = 64. A request for no vertices is refused before the device is asked for
// a write.
TEST(GenericDynamicVBO, ExactModeResizesAndZeroVerticesFail)
{
    RecordingGfxDevice device;
    GenericDynamicVBO vbo(device, 1, 0, 0);
    void* vertices = nullptr;
    ASSERT_TRUE(vbo.GetChunk(16, 10, 0, kPrimitiveTriangles, &vertices, nullptr));
    vbo.ReleaseChunk(10, 0);
    EXPECT_EQ(vbo.GetVertexBuffer()->GetBufferSize(), 160u);
    ASSERT_TRUE(vbo.GetChunk(16, 4, 0, kPrimitiveTriangles, &vertices, nullptr));
    vbo.ReleaseChunk(20, 0);                                 // more than the chunk had room for: clamped
    EXPECT_EQ(vbo.GetVertexBuffer()->GetBufferSize(), 64u);  // shrunk
    vbo.DrawChunk(ShaderChannelAssignment(), nullptr);
    EXPECT_EQ(device.draws.back().ranges[0].vertexCount, 4u);
    // Without clearing the record, the writes of the two earlier chunks would be counted below.
    device.ClearRecord();
    EXPECT_FALSE(vbo.GetChunk(16, 0, 0, kPrimitiveTriangles, &vertices, nullptr));
    EXPECT_EQ(device.Count("BeginVertexBufferWrite"), 0u);
}

// A draw names its first vertex in whole strides, so a chunk can only start at a multiple of its
// own stride. The first chunk is never drawn, yet its 36 bytes stay taken once it is released.
TEST(GenericDynamicVBO, RingModeAppendsOnStrideBoundariesAndWraps)
{
    RecordingGfxDevice device;
    GenericDynamicVBO vbo(device, 2, 256, 64);
    void* vertices = nullptr;
    ASSERT_TRUE(vbo.GetChunk(12, 3, 0, kPrimitiveTriangles, &vertices, nullptr));
    vbo.ReleaseChunk(3, 0);
    ASSERT_TRUE(vbo.GetChunk(20, 2, 0, kPrimitiveTriangles, &vertices, nullptr));
    vbo.ReleaseChunk(2, 0);
    vbo.DrawChunk(ShaderChannelAssignment(), nullptr);
    EXPECT_EQ(device.draws.back().ranges[0].firstVertex, 2u);                       // byte 40 = 36 rounded up to 20s
    ASSERT_TRUE(vbo.GetChunk(20, 10, 0, kPrimitiveTriangles, &vertices, nullptr));  // 80 + 200 > 256: wraps
    vbo.ReleaseChunk(10, 0);
    vbo.DrawChunk(ShaderChannelAssignment(), nullptr);
    EXPECT_EQ(device.draws.back().ranges[0].firstVertex, 0u);
    EXPECT_EQ(vbo.GetVertexBuffer()->GetBufferSize(), 256u);
}

}  // namespace
