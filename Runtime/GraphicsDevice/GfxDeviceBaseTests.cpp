/*
 * Checks the behaviour the base device builds on top of a backend's primitive operations, using a
 * recording device that logs calls and keeps buffer contents in memory. The buffer tests drive
 * custom index draws, default vertex streams and buffer lifetime, then read back the recorded
 * draws, call counts and bytes. The parameter tests call a setter and read the result from the
 * device's builtin shader values, which are also reachable through a global pointer while the
 * device lives. The tests build their own devices, so state such as a grown index buffer does not
 * carry over between them. The last test swaps the platform hooks and has to restore them.
 */
#include "Runtime/GraphicsDevice/GfxDevice.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Default-built and shared by the custom indexed draws, whose checks look at index data and
// ranges, not at vertex channels.
const ShaderChannelAssignment kChannels;

TEST(GfxDeviceBase, CustomIndicesGrowTheBufferToPowersOfTwo)
{
    struct Case {
        UInt32 indexCount;
        size_t bufferBytes;
    };
    // Indices take 2 bytes: 3 of them need 6 and get 8, while 512 need exactly 1024 and must not
    // be pushed to the next power.
    const Case kCases[] = {{1, 2}, {2, 4}, {3, 8}, {512, 1024}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.indexCount);
        // A new device for each case, since a buffer grown by an earlier case would be reused and
        // hide the size under test.
        RecordingGfxDevice device;
        std::vector<UInt16> indices(c.indexCount);
        // Spaced values make a shifted or truncated copy visible; the largest, 511 * 3 = 1533,
        // still fits 16 bits.
        for (UInt32 i = 0; i < c.indexCount; ++i)
            indices[i] = UInt16(i * 3);
        // The arguments 4 and 10 must come back as the range's firstVertex and vertexCount, with
        // baseVertex left at 0.
        device.DrawCustomIndexed(indices.data(), c.indexCount, 99, nullptr, 0, 4, 10, nullptr, kChannels);
        ASSERT_EQ(device.draws.size(), 1u);
        const RecordedDraw& draw = device.draws[0];
        ASSERT_NE(draw.indexBuffer, nullptr);
        EXPECT_EQ(draw.indexBuffer->GetBufferSize(), c.bufferBytes);
        EXPECT_EQ(draw.indexBuffer->GetUsage(), 1);  // dynamic
        ASSERT_EQ(draw.ranges.size(), 1u);
        const DrawBuffersRange& range = draw.ranges[0];
        EXPECT_EQ(range.topology, kPrimitiveTriangles);
        EXPECT_EQ(range.firstIndexByte, 0u);
        EXPECT_EQ(range.indexCount, c.indexCount);
        EXPECT_EQ(range.baseVertex, 0u);
        EXPECT_EQ(range.firstVertex, 4u);
        EXPECT_EQ(range.vertexCount, 10u);
        EXPECT_EQ(draw.indices, indices);
    }
}

TEST(GfxDeviceBase, CustomIndicesReuseALargeEnoughBuffer)
{
    RecordingGfxDevice device;
    const UInt16 indices[6] = {0, 1, 2, 2, 1, 3};
    // Six indices need 12 bytes and get a 16-byte buffer. The second draw needs 6, so it neither
    // creates nor resizes a buffer, yet still draws.
    device.DrawCustomIndexed(indices, 6, 0, nullptr, 0, 0, 4, nullptr, kChannels);
    device.DrawCustomIndexed(indices, 3, 0, nullptr, 0, 0, 4, nullptr, kChannels);
    EXPECT_EQ(device.Count("CreateIndexBuffer"), 1u);
    EXPECT_EQ(device.Count("UpdateIndexBuffer"), 1u);
    EXPECT_EQ(device.draws.size(), 2u);
}

TEST(GfxDeviceBase, CustomIndicesThatCannotBeStoredDrawNothing)
{
    const UInt16 indices[3] = {0, 1, 2};
    struct Case {
        // Pointer to the device flag that makes one kind of operation fail, so one loop can cover
        // the three failures.
        bool RecordingGfxDevice::*failure;
        const char* message;  // logged once; null: nothing is logged
    };
    // The size 8 in the message is the grown size: 3 indices take 6 bytes, rounded up to a power
    // of two.
    const Case kCases[] = {
        {&RecordingGfxDevice::failCreateBuffers, nullptr},
        {&RecordingGfxDevice::failUpdateBuffers, "Could not create custom index buffer of size 8"},
        {&RecordingGfxDevice::failMapBuffers, "Failed to lock custom index buffer"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.message != nullptr ? c.message : "creation fails");
        RecordingGfxDevice device;
        // Member access binds tighter than the pointer-to-member operator, so c.failure is read
        // first and then applied to the device.
        device.*c.failure = true;
        LogCapture capture;
        device.DrawCustomIndexed(indices, 3, 0, nullptr, 0, 0, 3, nullptr, kChannels);
        const std::string log = capture.Stop();
        if (c.message == nullptr)
            EXPECT_EQ(log, "");
        else
            EXPECT_EQ(LogCapture::CountOccurrences(log, c.message), 1);
        EXPECT_TRUE(device.draws.empty());
    }
}

TEST(GfxDeviceBase, DefaultStreamsHoldTheirPatternsForEnoughVertices)
{
    RecordingGfxDevice device;
    VertexStreamSource stream = device.GetDefaultVertexBuffer(0, 0);
    ASSERT_NE(stream.buffer, nullptr);
    EXPECT_EQ(stream.stride, 8u);
    EXPECT_EQ(stream.buffer->GetBufferSize(), 8u);
    EXPECT_EQ(stream.buffer->GetUsage(), 0);  // static
    // One vertex of group 0: four zero bytes followed by four 0xFF bytes, which gives the stride
    // of 8.
    const std::vector<UInt8> group0 = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(static_cast<RecordingVertexBuffer*>(stream.buffer)->data, group0);

    // Five vertices round up to eight, and 8 * 8 bytes make 64. The pattern must repeat at each
    // vertex, not just at the start.
    stream = device.GetDefaultVertexBuffer(0, 5);  // refilled for 8 vertices
    EXPECT_EQ(stream.buffer->GetBufferSize(), 64u);
    const std::vector<UInt8>& data = static_cast<RecordingVertexBuffer*>(stream.buffer)->data;
    for (size_t v = 0; v < 8; ++v)
        EXPECT_TRUE(std::equal(group0.begin(), group0.end(), data.begin() + v * 8)) << v;
    device.ClearRecord();
    device.GetDefaultVertexBuffer(0, 8);  // fits: not refilled
    EXPECT_EQ(device.Count("UpdateVertexBuffer"), 0u);

    // Group 1 has a buffer and a pattern of its own. Group 2 has none, which is reported by a null
    // buffer.
    const VertexStreamSource other = device.GetDefaultVertexBuffer(1, 1);
    EXPECT_NE(other.buffer, stream.buffer);
    EXPECT_EQ(static_cast<RecordingVertexBuffer*>(other.buffer)->data,
              (std::vector<UInt8>{0xFF, 0, 0, 0, 0, 0, 0xFF, 0}));
    EXPECT_EQ(device.GetDefaultVertexBuffer(2, 1).buffer, nullptr);
}

TEST(GfxDeviceBase, BuffersAreListedWhileTheyLive)
{
    RecordingGfxDevice device;
    VertexBuffer* a = device.CreateVertexBuffer();
    VertexBuffer* b = device.CreateVertexBuffer();
    IndexBuffer* c = device.CreateIndexBuffer();
    // Counts afresh on each call by walking both lists, so a deleted buffer that stayed listed
    // would show up in the next pair.
    auto count = [&device] {
        int vertexBuffers = 0, indexBuffers = 0;
        device.ForEachVertexBuffer([&](VertexBuffer*) { ++vertexBuffers; });
        device.ForEachIndexBuffer([&](IndexBuffer*) { ++indexBuffers; });
        return std::make_pair(vertexBuffers, indexBuffers);
    };
    EXPECT_EQ(count(), std::make_pair(2, 1));
    device.DeleteVertexBuffer(a);
    EXPECT_EQ(count(), std::make_pair(1, 1));
    device.DeleteVertexBuffer(b);
    device.DeleteIndexBuffer(c);
    EXPECT_EQ(count(), std::make_pair(0, 0));
}

TEST(GfxDeviceBase, TheDeviceFreesWhatTheBaseMadeThroughItsOwnOperations)
{
    // The counter is static and thus shared by the devices of the whole process, so the test
    // compares against its starting value instead of zero.
    const SInt32 before = RecordingGfxDevice::s_LiveBuffers;
    {
        RecordingGfxDevice device;
        const UInt16 indices[3] = {0, 1, 2};
        device.DrawCustomIndexed(indices, 3, 0, nullptr, 0, 0, 3, nullptr, kChannels);
        device.GetDefaultVertexBuffer(0, 4);
        device.GetDefaultVertexBuffer(1, 4);
        device.ImmediateBegin(kPrimitiveQuads, nullptr);
        for (int i = 0; i < 4; ++i)
            device.ImmediateVertex(0, 0, 0);
        device.ImmediateEnd();
        void* vertices = nullptr;
        // Stride 12, three vertices and no indices, hence the null index pointer. The chunk is
        // released before the device goes away.
        ASSERT_TRUE(device.GetDynamicVBO().GetChunk(12, 3, 0, kPrimitiveTriangles, &vertices, nullptr));
        device.GetDynamicVBO().ReleaseChunk(3, 0);
        EXPECT_EQ(RecordingGfxDevice::s_LiveBuffers - before, 7);  // custom, 2 default, 2 immediate, 2 dynamic
    }
    // The device was destroyed at the end of the scope, and the seven buffers must have gone with
    // it.
    EXPECT_EQ(RecordingGfxDevice::s_LiveBuffers, before);
}

TEST(GfxDeviceBase, LODFadeIsQuantisedInSixteenths)
{
    struct Case {
        float fade;
        float quantised;
    };
    // The second value is the fade rounded down to a sixteenth and capped at 15/16: 0.99 * 16 =
    // 15.84 gives 15/16 = 0.9375, 0.1 * 16 = 1.6 gives 1/16 = 0.0625, and 1.0 would give 16 but
    // stays at 15. These fractions are exact in binary, so exact comparison works.
    const Case kCases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {0.99f, 0.9375f}, {1.0f, 0.9375f}, {0.1f, 0.0625f}};
    RecordingGfxDevice device;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fade);
        device.SetLODFade(c.fade);
        EXPECT_EQ(device.GetBuiltinParamValues().GetVectorParam(kShaderVecLODFade),
                  Vector4f(c.fade, c.quantised, 0.0f, 0.0f));
    }
}

TEST(GfxDeviceBase, InvertingTheProjectionFlipsItOnce)
{
    RecordingGfxDevice device;
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.5f, 0.3f, 100.0f);
    values.SetMatrixParam(kShaderMatProj, projection);
    device.SetInvertProjectionMatrix(true);
    // Repeating the same state must change nothing; a second negation would bring back the
    // unflipped matrix while the params still said -1.
    device.SetInvertProjectionMatrix(true);
    EXPECT_EQ(values.GetVectorParam(kShaderVecProjectionParams).x, -1.0f);
    const Matrix4x4f& flipped = values.GetMatrixParam(kShaderMatProj);
    // Inverting negates the matrix's y row, so elements of row 1 change sign while the x scale
    // stays.
    EXPECT_EQ(flipped.Get(1, 1), -projection.Get(1, 1));
    EXPECT_EQ(flipped.Get(1, 3), -projection.Get(1, 3));
    EXPECT_EQ(flipped.Get(0, 0), projection.Get(0, 0));
    device.SetInvertProjectionMatrix(false);
    EXPECT_EQ(values.GetVectorParam(kShaderVecProjectionParams).x, 1.0f);
    // Negating twice restores the floats exactly, so a tolerance of zero is enough.
    EXPECT_TRUE(CompareApproximately(values.GetMatrixParam(kShaderMatProj), projection, 0.0f));
}

TEST(GfxDeviceBase, DeviceProjectionMapsDepthToZeroToOne)
{
    RecordingGfxDevice device;
    Matrix4x4f ortho;
    // Near 0 and far 1 with the eye looking down negative z, so eye z 0 is the near plane and -1
    // the far plane.
    ortho.SetOrtho(-1, 1, -1, 1, 0, 1);
    Matrix4x4f adapted = ortho;
    device.CalculateDeviceProjectionMatrix(adapted, 0, false);
    // Takes the point (0, 0, eyeZ, 1) through the z and w rows and divides, giving the depth after
    // projection.
    auto depthOf = [](const Matrix4x4f& m, float eyeZ) {
        const float z = m.Get(2, 2) * eyeZ + m.Get(2, 3);
        const float w = m.Get(3, 2) * eyeZ + m.Get(3, 3);
        return z / w;
    };
    EXPECT_FLOAT_EQ(depthOf(ortho, 0.0f), -1.0f);
    EXPECT_FLOAT_EQ(depthOf(adapted, 0.0f), 0.0f);   // the near plane
    EXPECT_FLOAT_EQ(depthOf(adapted, -0.5f), 0.5f);  // clip depth 0 becomes 0.5
    EXPECT_FLOAT_EQ(depthOf(adapted, -1.0f), 1.0f);  // the far plane stays 1

    Matrix4x4f flipped = ortho;
    device.CalculateDeviceProjectionMatrix(flipped, 0, true);
    EXPECT_EQ(flipped.Get(1, 1), -ortho.Get(1, 1));
    Matrix4x4f native = ortho;
    // With 1 as the second argument the matrix must stay untouched, even though a flip is
    // requested.
    device.CalculateDeviceProjectionMatrix(native, 1, true);
    EXPECT_TRUE(CompareApproximately(native, ortho, 0.0f));
}

TEST(GfxDeviceBase, ScaleOffsetFillsTheLightmapValues)
{
    RecordingGfxDevice device;
    device.SetScaleOffsetVector(Vector4f(2, 3, 0.25f, 0.5f));
    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightmapST), Vector4f(2, 3, 0.25f, 0.5f));
    const Matrix4x4f& m = values.GetMatrixParam(kShaderMatLightmapMatrix);
    // Scale comes before offset: 1 * 2 + 0.25 = 2.25 and 1 * 3 + 0.5 = 3.5.
    const Vector3f uv = m.MultiplyPoint3(Vector3f(1, 1, 0));
    EXPECT_FLOAT_EQ(uv.x, 2.25f);
    EXPECT_FLOAT_EQ(uv.y, 3.5f);
    EXPECT_EQ(m.Get(2, 2), 1.0f);
    EXPECT_EQ(m.Get(3, 3), 1.0f);
}

// Zeroes the light first, so fields not set here are 0. For a directional light the position
// argument carries the direction. Range 10 and quadAtten 0.25 reappear in the attenuation vector
// as w = 10 * 10 = 100 and z = 0.25.
GfxVertexLight MakeLight(SInt32 type, Vector3f position, float spotAngle)
{
    GfxVertexLight light = {};
    light.position[0] = position.x;
    light.position[1] = position.y;
    light.position[2] = position.z;
    light.spotDirection[2] = 1.0f;
    light.color[0] = 0.5f;
    light.color[3] = 1.0f;
    light.range = 10.0f;
    light.quadAtten = 0.25f;
    light.spotAngle = spotAngle;
    light.type = type;
    return light;
}

TEST(GfxDeviceBase, LightsAreStoredInViewSpace)
{
    RecordingGfxDevice device;
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -5));  // a camera at z = 5
    values.SetMatrixParam(kShaderMatView, view);

    // The direction (0, 0, 1) is stored negated with w = 0, so the view's translation has no
    // effect. Without a cone, the attenuation's x and y hold -1 and 1.
    device.SetLight(0, MakeLight(kLightDirectional, Vector3f(0, 0, 1), 0.0f));
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0), Vector4f(0.5f, 0, 0, 1));
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightPosition0), Vector4f(0, 0, -1, 0));  // direction, translation not
    EXPECT_EQ(values.GetVectorParam(kShaderVecSpotDirection0), Vector4f(0, 0, 1, 0));
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightAtten0), Vector4f(-1, 1, 0.25f, 100));

    // A positioned light gets w = 1 and is moved by the view: z = 3 - 5 = -2. The parameters of
    // the lights are consecutive, so light 3 is found at the first constant plus 3.
    device.SetLight(3, MakeLight(2, Vector3f(1, 2, 3), 0.0f));
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightPosition0 + 3), Vector4f(1, 2, -2, 1));

    device.SetLight(7, MakeLight(0, Vector3f(0, 0, 0), 60.0f));
    // The cone's direction is stored negated too: the input (0, 0, 1) becomes (0, 0, -1), as this
    // view has no rotation.
    EXPECT_EQ(values.GetVectorParam(kShaderVecSpotDirection0 + 7), Vector4f(0, 0, -1, 0));
    const Vector4f atten = values.GetVectorParam(kShaderVecLightAtten0 + 7);
    // The full cone angle in radians. For 60 degrees, x is cos 30 = 0.866 and y is 1 / (cos 15 -
    // cos 30), about 10.
    const float a = 60.0f / 360.0f * 2.0f * 3.1415927f;
    EXPECT_FLOAT_EQ(atten.x, std::cos(a / 2));
    EXPECT_FLOAT_EQ(atten.y, 1.0f / (std::cos(a / 4) - std::cos(a / 2)));
    EXPECT_EQ(atten.z, 0.25f);
    EXPECT_EQ(atten.w, 100.0f);

    // A cone so narrow that both cosines are 1: no division by zero.
    device.SetLight(1, MakeLight(0, Vector3f(0, 0, 0), 1e-6f));
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightAtten0 + 1).y, 1.0f);
    device.SetLight(8, MakeLight(0, Vector3f(0, 0, 0), 0.0f));  // out of range: nothing
}

TEST(GfxDeviceBase, TheDevicePublishesItsBuiltinValues)
{
    // Holds only if no earlier test left a device alive, because the pointer is global.
    EXPECT_EQ(GetBuiltinShaderParamValues(), nullptr);
    {
        RecordingGfxDevice device;
        EXPECT_EQ(GetBuiltinShaderParamValues(), &device.GetBuiltinParamValues());
    }
    EXPECT_EQ(GetBuiltinShaderParamValues(), nullptr);
}

TEST(GfxDeviceCreation, UnknownRenderingAPIsCreateNothing)
{
    for (SInt32 api : {0, 1, 4, 7}) {
        SCOPED_TRACE(api);
        // Static so that the lambda can read it without a capture, which keeps it convertible to a
        // plain function pointer. It is assigned separately because a static's initializer runs
        // just once, not on each pass.
        static SInt32 s_API;
        s_API = api;
        SetPlatformRenderingHooks({.getSelectedRenderingAPI = [] { return s_API; }});
        EXPECT_FALSE(CreateGfxDevice());
        EXPECT_FALSE(IsGfxDevice());
        // The hooks are global, so they are put back before the next value and before other tests
        // run.
        ResetSeamTable<PlatformRenderingHooks>();
    }
}

}  // namespace
