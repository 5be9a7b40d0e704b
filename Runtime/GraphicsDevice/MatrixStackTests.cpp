/*
 * Checks the matrix stacks and Polygon2D through their public calls, with a recording device,
 * captured logs and a replaceable sprite hook in place of the real surroundings. Matrices are told
 * apart by their x translation, read back at element 12. The device test goes through the
 * process-wide stacks and so must leave them balanced, while the sprite test installs a global
 * hook that it resets before its last check.
 */
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/MatrixStack.h"
#include "Runtime/GraphicsDevice/Polygon2D.h"

#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace {

Matrix4x4f Translation(float x)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, 0, 0));
    return m;
}

TEST(MatrixStack, FifteenPushesFitAndTheSixteenthIsRefused)
{
    MatrixStack stack;
    EXPECT_EQ(stack.GetDepth(), 1);
    EXPECT_TRUE(stack.GetMatrix().IsIdentity(0.0f));
    // Depth starts at 1, so push i writes slot i and fifteen pushes take the depth to 16.
    for (int i = 0; i < 15; ++i)
        stack.Push(Translation(float(i)));
    EXPECT_EQ(stack.GetDepth(), 16);
    LogCapture capture;
    stack.Push(Translation(99));
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "Matrix stack full depth reached"), 1);
    EXPECT_EQ(stack.GetDepth(), 16);
    stack.Pop();
    EXPECT_EQ(stack.GetMatrix()[12], 14.0f);  // the last accepted push
}

TEST(MatrixStack, PopsReturnThePushedMatricesInReverse)
{
    MatrixStack stack;
    LogCapture capture;
    stack.Pop();
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "Matrix stack empty"), 1);
    EXPECT_EQ(stack.GetDepth(), 1);
    // A replaces the identity in slot 0 and B goes to slot 1, so depth 3 falls to 2 and shows B,
    // then to 1 and shows A.
    stack.Push(Translation(1));  // A
    stack.Push(Translation(2));  // B
    stack.Pop();
    EXPECT_EQ(stack.GetMatrix()[12], 2.0f);
    stack.Pop();
    EXPECT_EQ(stack.GetMatrix()[12], 1.0f);
}

TEST(MatrixStack, DeviceStateIsSavedAndRestored)
{
    RecordingGfxDevice device;
    device.SetViewMatrix(Translation(1));
    device.SetWorldMatrix(Translation(2));
    device.SetProjectionMatrix(Translation(3));
    PushDeviceMatrixState(device);
    // Each matrix gets a value unlike its saved one, so the checks pass only if the pop really
    // writes all three back to the device.
    device.SetViewMatrix(Translation(10));
    device.SetWorldMatrix(Translation(20));
    device.SetProjectionMatrix(Translation(30));
    PopDeviceMatrixState(device);
    EXPECT_EQ(device.GetViewMatrix()[12], 1.0f);
    EXPECT_EQ(device.GetWorldMatrix()[12], 2.0f);
    EXPECT_EQ(device.GetProjectionMatrix()[12], 3.0f);
    EXPECT_EQ(GetWorldMatrixStack().GetDepth(), 1);
}

std::vector<Vector2f> Points(const dynamic_array<Vector2f>& path) { return {path.begin(), path.end()}; }

TEST(Polygon2D, PathsArePointsPathsAndCounts)
{
    Polygon2D polygon;
    ASSERT_EQ(polygon.GetPathCount(), 1u);
    EXPECT_EQ(Points(polygon.GetPath(0)), (std::vector<Vector2f>{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}));
    EXPECT_EQ(polygon.GetPath(0).get_memory_label(), kMemPhysics2D);

    const Vector2f triangle[3] = {{0, 0}, {1, 0}, {0, 1}};
    // Starting from three paths shows that SetPoints leaves a single path rather than filling the
    // first of several.
    polygon.SetPathCount(3);
    polygon.SetPoints(triangle, 3);
    ASSERT_EQ(polygon.GetPathCount(), 1u);
    EXPECT_EQ(polygon.GetTotalPointCount(), 3u);

    LogCapture capture;
    // With one path, 1 is just past the end and -1 below the start; a stored two-point path would
    // change the total of 3.
    polygon.SetPath(1, triangle, 2);
    polygon.SetPath(-1, triangle, 2);
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "Failed setting path. Index is out of bounds."), 2);
    EXPECT_EQ(polygon.GetTotalPointCount(), 3u);
    polygon.SetPath(0, polygon.GetPath(0).data(), polygon.GetPath(0).size());  // from itself
    EXPECT_EQ(polygon.GetTotalPointCount(), 3u);

    polygon.SetPathCount(0);
    polygon.SetPath(0, triangle, 2);  // index 0 on an empty polygon makes the first path
    ASSERT_EQ(polygon.GetPathCount(), 1u);
    EXPECT_EQ(polygon.GetPath(0).size(), 2u);
    polygon.SetPathCount(2);
    EXPECT_EQ(polygon.GetPath(1).size(), 0u);
}

const Sprite& AnySprite() { return *reinterpret_cast<const Sprite*>(&AnySprite); }

TEST(Polygon2D, SpriteOutlinesAreShiftedByTheOffset)
{
    // The hook checks the arguments forwarded to it and appends one fixed path, so the outline
    // expected below depends only on the offset.
    SetGfxTextureHooks({.generateSpriteOutline = [](const Sprite&, int32_t detail, int32_t merge, Polygon2DPaths& paths,
                                                    int32_t first, float tolerance) {
        EXPECT_EQ(detail, 200);
        EXPECT_EQ(merge, 1);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(tolerance, 0.25f);
        dynamic_array<Vector2f> path(kMemPhysics2D);
        path.push_back(Vector2f(1, 2));
        path.push_back(Vector2f(3, 4));
        paths.push_back(path);
    }});
    Polygon2D polygon;
    polygon.GenerateFromSprite(AnySprite(), Vector2f(0.5f, 0), 200, 1, 0.25f);
    ASSERT_EQ(polygon.GetPathCount(), 1u);  // the square is gone
    // Offset (0.5, 0) moves x only: 1 becomes 1.5 and 3 becomes 3.5.
    EXPECT_EQ(Points(polygon.GetPath(0)), (std::vector<Vector2f>{{1.5f, 2}, {3.5f, 4}}));
    ResetSeamTable<GfxTextureHooks>();
    polygon.GenerateFromSprite(AnySprite(), Vector2f(0, 0), 200, 1, 0.25f);
    EXPECT_EQ(polygon.GetPathCount(), 0u);  // no sprite code: no outline
}

TEST(Polygon2D, PathsRoundTripThroughTheReadKinds)
{
    using namespace SerializationTest;
    Polygon2D source;
    const Vector2f points[3] = {{0.5f, -2}, {7, 8}, {-1, 0}};
    // Growing to two keeps the default four-point square as path 0, which is why path 0 reads back
    // with 4 points.
    source.SetPathCount(2);
    source.SetPath(1, points, 3);
    const std::vector<UInt8> bytes = WriteToBytes(source, "Polygon2D");
    TypeTree tree;
    GenerateTypeTree(source, "Polygon2D", tree);
    for (ReadKind kind : kReadKinds) {
        SCOPED_TRACE(ReadKindName(kind));
        // Swapping works in place, so each kind starts from a fresh copy of the bytes.
        std::vector<UInt8> stored = bytes;
        if (IsSwappedKind(kind))
            SwapBytesByTypeTree(tree, stored);
        Polygon2D read;
        EXPECT_EQ(ReadWithKind(kind, read, "Polygon2D", stored, tree), "");
        ASSERT_EQ(read.GetPathCount(), 2u);
        EXPECT_EQ(Points(read.GetPath(1)), Points(source.GetPath(1)));
        EXPECT_EQ(read.GetPath(0).size(), 4u);
    }
}

}  // namespace
