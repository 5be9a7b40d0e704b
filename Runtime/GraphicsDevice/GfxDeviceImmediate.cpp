// Immediate-mode geometry of the base device.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Internal/ImmediateModeGeometry.h"

#include <cstring>

namespace {

// Each entry gives stream, offset, format and dimension, and the offsets have to match
// ImmediateVertex, which is copied as raw bytes: position at 0, normal at 12, four colour floats
// at 24, then four texture coordinates of 12 bytes each from 40. The last one ends at 88; the
// final slot has dimension 0 and describes no data.
const ChannelInfo kImmediateChannels[kMaxVertexChannels] = {
    {0, 0, kChannelFormatFloat, 3},  {0, 12, kChannelFormatFloat, 3},
    {0, 24, kChannelFormatFloat, 4}, {0, 40, kChannelFormatFloat, 3},
    {0, 52, kChannelFormatFloat, 3}, {0, 64, kChannelFormatFloat, 3},
    {0, 76, kChannelFormatFloat, 3}, {0, 0, 0, 0},
};

// At 88 bytes a vertex this is 768 vertices. That number divides by 2, 3 and 4, so a full chunk of
// lines, triangles or quads ends on a whole primitive and nothing has to be carried over; another
// limit would have to keep this.
const UInt32 kChunkBytes = ImmediateModeGeometry::kMaxVertices * sizeof(ImmediateVertex);  // 67,584

}  // namespace

ImmediateModeGeometry::ImmediateModeGeometry(GfxDevice& owner, bool dynamic, bool inPlace)
    : device(owner),
      layout(kImmediateChannels, kMaxVertexChannels),
      useDynamicVBO(dynamic),
      writeInPlace(!dynamic && inPlace)
{
    defaultChannels.Bind(kShaderChannelVertex, 0);
    defaultChannels.Bind(kShaderChannelColor, 1);
    defaultChannels.Bind(kShaderChannelNormal, 2);
    // Texture units 0 to 3 go to 4 to 7; nothing is bound to 3 here.
    for (int unit = 0; unit < 4; ++unit)
        defaultChannels.Bind(ShaderChannel(kShaderChannelTexCoord0 + unit), 4 + unit);
    channels = defaultChannels;
    ResetCurrent();
}

// Call it with no chunk open, as DrawChunk uses the vertex buffer without testing it. The pointers
// are cleared, so a second call does nothing, and the buffers are made again when they are next
// needed.
void ImmediateModeGeometry::Release()
{
    if (vertexBuffer != nullptr)
        device.DeleteVertexBuffer(vertexBuffer);
    if (quadIndexBuffer != nullptr)
        device.DeleteIndexBuffer(quadIndexBuffer);
    vertexBuffer = nullptr;
    quadIndexBuffer = nullptr;
}

void ImmediateModeGeometry::ResetCurrent()
{
    std::memset(&current, 0, sizeof(current));
    for (float& c : current.color)
        c = 1.0f;
}

// Gets room for kMaxVertices vertices from the dynamic VBO, from staging memory or from the mapped
// vertex buffer. On failure write stays null, which is the mark for "no chunk open" that the
// vertex and end calls test.
bool ImmediateModeGeometry::OpenChunk()
{
    void* memory = nullptr;
    if (useDynamicVBO) {
        if (!device.GetDynamicVBO().GetChunk(sizeof(ImmediateVertex), kMaxVertices, 0, topology, &memory, nullptr))
            memory = nullptr;
    } else if (vertexBuffer != nullptr && writeInPlace) {
        staging.resize(kChunkBytes);
        memory = staging.data();
    } else if (vertexBuffer != nullptr) {
        memory = device.BeginVertexBufferWrite(vertexBuffer, 0, kChunkBytes);
    }
    write = static_cast<UInt8*>(memory);
    count = 0;
    return write != nullptr;
}

// Closes the chunk that OpenChunk opened and draws what it holds. The closing comes first and
// happens even when the vertices make no whole primitive, so that no chunk or write is left open.
void ImmediateModeGeometry::DrawChunk()
{
    const SInt32 primitives = GetPrimitiveCount(SInt32(count), topology);
    VertexDeclaration* declaration = layout.GetVertexDeclaration(device, channels.sourceMap);
    if (useDynamicVBO) {
        DynamicVBO& vbo = device.GetDynamicVBO();
        vbo.ReleaseChunk(count, 0);
        if (primitives > 0)
            vbo.DrawChunk(channels, declaration);
        return;
    }
    const size_t bytes = size_t(count) * sizeof(ImmediateVertex);
    if (writeInPlace && bytes != 0) {
        // A write of the vertices alone, short of the whole buffer: the device keeps it on the buffer it holds.
        if (void* memory = device.BeginVertexBufferWrite(vertexBuffer, 0, bytes)) {
            std::memcpy(memory, staging.data(), bytes);
            device.EndVertexBufferWrite(vertexBuffer, bytes);
        }
    } else if (!writeInPlace) {
        // OpenChunk has begun this write already, so it is ended even with 0 bytes.
        device.EndVertexBufferWrite(vertexBuffer, bytes);
    }
    if (primitives <= 0)
        return;
    const VertexStreamSource stream{vertexBuffer, sizeof(ImmediateVertex)};
    DrawBuffersRange range;
    range.vertexCount = count;
    if (topology == kPrimitiveQuads && !GetGraphicsCaps().hasNativeQuad) {
        // The index pattern is the same for each quad, so one buffer built for a full chunk serves
        // smaller counts too. If it can't be created nothing is drawn, and the next chunk tries
        // again.
        if (quadIndexBuffer == nullptr) {
            quadIndexBuffer = device.CreateIndexBuffer();
            if (quadIndexBuffer == nullptr)
                return;
            UInt16 indices[kQuadIndexCount];
            for (UInt32 quad = 0; quad < kMaxVertices / 4; ++quad) {
                const UInt16 first = UInt16(quad * 4);
                // Quad 1 has first = 4 and gives 5, 6, 4 and 6, 7, 4.
                const UInt16 six[6] = {UInt16(first + 1), UInt16(first + 2), first,
                                       UInt16(first + 2), UInt16(first + 3), first};
                std::memcpy(&indices[quad * 6], six, sizeof(six));
            }
            device.UpdateIndexBuffer(quadIndexBuffer, 0, 1, sizeof(indices), indices, 0);
        }
        range.topology = kPrimitiveTriangles;
        // Left-over vertices are dropped: 10 vertices give 2 quads and 12 indices.
        range.indexCount = count / 4 * 6;
        device.DrawBuffers(quadIndexBuffer, &stream, 1, &range, 1, declaration, channels);
        return;
    }
    range.topology = topology;
    device.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, channels);
}

// ---- The device slots ----

void GfxDevice::ImmediateBegin(GfxPrimitiveType topology, const ShaderChannelAssignment* channels)
{
    // The capabilities are read only here, so changing them later has no effect on geometry that
    // already exists.
    if (m_Immediate == nullptr)
        m_Immediate = new ImmediateModeGeometry(*this, GetGraphicsCaps().immediateUsesDynamicVBO,
                                                GetGraphicsCaps().immediateWritesInPlace);
    ImmediateModeGeometry& immediate = *m_Immediate;
    // A begin inside an open pair is ignored altogether; the topology and channels of the first
    // one stay.
    if (immediate.write != nullptr)
        return;
    // The buffer is given its full size once, without data, and is reused for later chunks.
    if (!immediate.useDynamicVBO && immediate.vertexBuffer == nullptr) {
        immediate.vertexBuffer = CreateVertexBuffer();
        if (immediate.vertexBuffer != nullptr)
            UpdateVertexBuffer(immediate.vertexBuffer, 1, 1, kChunkBytes, nullptr, 0);
    }
    immediate.channels = channels != nullptr ? *channels : immediate.defaultChannels;
    immediate.topology = topology;
    // The topology has to be set before this, since the dynamic VBO is asked for a chunk of that
    // kind. A failure needs no handling: write is null and the vertices that follow are ignored.
    immediate.OpenChunk();
    // Attributes start afresh at each begin, zero and white, so a normal, colour or texture
    // coordinate has to be set after it.
    immediate.ResetCurrent();
}

void GfxDevice::ImmediateVertex(float x, float y, float z)
{
    if (m_Immediate == nullptr || m_Immediate->write == nullptr)
        return;
    ImmediateModeGeometry& immediate = *m_Immediate;
    immediate.current.vertex[0] = x;
    immediate.current.vertex[1] = y;
    immediate.current.vertex[2] = z;
    // The whole current record is copied, so attributes apply to the vertices that come after
    // them. The scope operator is needed because this method's name hides the struct's.
    std::memcpy(immediate.write, &immediate.current, sizeof(::ImmediateVertex));
    immediate.write += sizeof(::ImmediateVertex);
    ++immediate.count;
    // Keeps the last vertex but one of the chunk, which current will have overwritten when the
    // chunk is full.
    if (immediate.count == ImmediateModeGeometry::kMaxVertices - 1 && immediate.topology == kPrimitiveTriangleStrip)
        immediate.saved = immediate.current;
    if (immediate.count < ImmediateModeGeometry::kMaxVertices)
        return;
    immediate.DrawChunk();
    if (!immediate.OpenChunk())
        return;
    // Strips go on from where the full chunk ended: a triangle strip needs its last two vertices, a line strip
    // its last one, or the segment between the chunks would be lost.
    if (immediate.topology == kPrimitiveTriangleStrip) {
        // The two vertices go in their old order, and the full chunk's count is even, so the next
        // triangle keeps its winding. If no vertex follows, these two alone make no triangle and
        // the end call draws nothing twice.
        std::memcpy(immediate.write, &immediate.saved, sizeof(::ImmediateVertex));
        std::memcpy(immediate.write + sizeof(::ImmediateVertex), &immediate.current, sizeof(::ImmediateVertex));
        immediate.write += 2 * sizeof(::ImmediateVertex);
        immediate.count = 2;
    } else if (immediate.topology == kPrimitiveLineStrip) {
        std::memcpy(immediate.write, &immediate.current, sizeof(::ImmediateVertex));
        immediate.write += sizeof(::ImmediateVertex);
        immediate.count = 1;
    }
}

void GfxDevice::ImmediateNormal(float x, float y, float z)
{
    if (m_Immediate == nullptr)
        return;
    float* normal = m_Immediate->current.normal;
    normal[0] = x;
    normal[1] = y;
    normal[2] = z;
}

void GfxDevice::ImmediateColor(float r, float g, float b, float a)
{
    if (m_Immediate == nullptr)
        return;
    float* color = m_Immediate->current.color;
    color[0] = r;
    color[1] = g;
    color[2] = b;
    color[3] = a;
}

void GfxDevice::ImmediateTexCoordAll(float x, float y, float z)
{
    for (SInt32 unit = 0; unit < 4; ++unit)
        ImmediateTexCoord(unit, x, y, z);
}

void GfxDevice::ImmediateTexCoord(SInt32 unit, float x, float y, float z)
{
    if (m_Immediate == nullptr || unit < 0 || unit > 3)
        return;
    float* texCoord = m_Immediate->current.texCoords[unit];
    texCoord[0] = x;
    texCoord[1] = y;
    texCoord[2] = z;
}

void GfxDevice::ImmediateEnd()
{
    if (m_Immediate == nullptr || m_Immediate->write == nullptr)
        return;
    // After a list that just filled a chunk the count is 0, and this only closes the empty chunk.
    m_Immediate->DrawChunk();
    m_Immediate->write = nullptr;
    m_Immediate->count = 0;
}

// Call it outside a begin and end pair: its own begin would be ignored, its vertices would join
// the open geometry, and its end would close that. The 24 or 60 vertices fit in one chunk.
void GfxDevice::DrawImmediateShape(SInt32 shape, float x, float y, float z, float size)
{
    const Vector3f c(x, y, z);
    if (shape == 0) {
        // Six faces of the cube of half-size size around c, four corners each.
        static const float kFaces[6][4][3] = {
            {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
            {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
            {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
        };
        ImmediateBegin(kPrimitiveQuads, nullptr);
        ImmediateNormal(0, 0, 0);
        for (const auto& face : kFaces)
            for (const auto& corner : face)
                ImmediateVertex(c.x + corner[0] * size, c.y + corner[1] * size, c.z + corner[2] * size);
        ImmediateEnd();
        return;
    }
    if (shape == 1) {
        // A regular icosahedron whose faces touch the sphere of radius size.
        const float t = 0.8506508f, u = 0.5257311f;  // a unit icosahedron's vertex coordinates
        const Vector3f v[12] = {{-u, t, 0},  {u, t, 0},  {-u, -t, 0}, {u, -t, 0}, {0, -u, t},  {0, u, t},
                                {0, -u, -t}, {0, u, -t}, {t, 0, -u},  {t, 0, u},  {-t, 0, -u}, {-t, 0, u}};
        static const UInt8 kTriangles[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                                {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                                {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                                {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
        // A unit icosahedron's faces lie about 0.7947 from its centre, and the factor is the
        // inverse of that: for size 2 the corners are about 2.517 out and the faces touch the
        // sphere of radius 2.
        const float radius = size * 1.258408f;
        ImmediateBegin(kPrimitiveTriangles, nullptr);
        ImmediateNormal(0, 0, 0);
        for (const auto& triangle : kTriangles)
            for (UInt8 corner : triangle) {
                const Vector3f p = c + v[corner] * radius;
                ImmediateVertex(p.x, p.y, p.z);
            }
        ImmediateEnd();
        return;
    }
    VEXIL_ERROR("Unknown ImmediateShape");
}
