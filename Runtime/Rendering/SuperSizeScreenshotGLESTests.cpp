// A super-sized screenshot of a real camera on the OpenGL ES device: each tile samples the scene at its own
// sub-pixel offset, so edges between screen pixels land on the right pixels of the larger image.
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Player/PlayerImageWriterHooks.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Rendering/TestSupport/CameraSceneGLESTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using CameraSceneTest::Pixel;

// A flat _Color through the camera's matrices.
const char kFlat[] = R"(Shader "Test/FlatThroughMatrices" { Properties { _Color ("Colour", Color) = (1,1,1,1) }
SubShader { Pass { ZTest Always ZWrite Off Cull Off Program "vp" { SubProgram "gles " { Bind "vertex" Vertex
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex; uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color; out lowp vec4 fragColor;
void main() { fragColor = _Color; }
#endif
" } } } } })";

std::vector<UInt8> s_Image;
int s_ImageWidth = 0, s_ImageHeight = 0;

bool KeepImage(const char*, const UInt8* rgba32, int width, int height)
{
    s_Image.assign(rgba32, rgba32 + size_t(width) * size_t(height) * 4);
    s_ImageWidth = width;
    s_ImageHeight = height;
    return true;
}

class SuperSizeScreenshotGLESTest : public CameraSceneTest::GLESTest {
protected:
    void SetUp() override
    {
        GLESTest::SetUp();
        if (HasFatalFailure())
            return;
        ResetSeamTable<PlayerImageWriterHooks>();  // this file keeps the image in place of an encoder
        SetPlayerImageWriterHooks({.writeImagePNG = &KeepImage});
        s_Image.clear();
        s_ImageWidth = s_ImageHeight = 0;
    }
    void TearDown() override
    {
        WaitForScreenshotWriter();
        ResetSeamTable<PlayerImageWriterHooks>();
        GLESTest::TearDown();
    }
    static Pixel ImageAt(int x, int y)
    {
        Pixel pixel{};
        std::memcpy(pixel.data(), s_Image.data() + (size_t(y) * size_t(s_ImageWidth) + size_t(x)) * 4, 4);
        return pixel;
    }
};

// An orthographic camera two units high over the 256 x 256 screen (128 pixels a unit) and a green rectangle
// from the lower left corner to screen pixel (100.25, 50.25). At size factor 2 the tiles sample each pixel at
// its left (bottom) edge and at its centre: image pixel 200 is green, 201 is not; rows 100 and 101 alike.
TEST_F(SuperSizeScreenshotGLESTest, SizeFactorTwoSamplesEachPixelAtTheTileOffsets)
{
    Camera& camera = MakeCamera(0, kClearSolidColor, ColorRGBAf(0, 0, 0, 1));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1);
    CameraSceneTest::s_OverlayCamera = &camera;
    Shader* flat = MaterialTest::MakeShader(kFlat);
    const float right = -1.0f + 100.25f / 128.0f, top = -1.0f + 50.25f / 128.0f;
    m_Quads.push_back(std::make_unique<CameraSceneTest::QuadRenderer>(
        MakeQuad(-1, -1, right, top, 5), MakeColour(flat, ColorRGBAf(0, 1, 0, 1)), MakeRendererSortKey(0, 0), 5));

    GetCameraManager().RenderOffscreenCameras();
    GetCameraManager().RenderCameras();
    ExpectPixel(ReadPixel(100, 20), Pixel{0, 0, 0, 255}, 0);  // the screen itself: pixel 100 is past the edge
    ExpectPixel(ReadPixel(99, 20), Pixel{0, 255, 0, 255}, 0);

    RequestScreenshot("super.png", 2);
    CaptureScreenshot();
    WaitForScreenshotWriter();
    EXPECT_FALSE(IsScreenshotPending());
    ASSERT_EQ(s_ImageWidth, 2 * kSize);
    ASSERT_EQ(s_ImageHeight, 2 * kSize);
    const Pixel green{0, 255, 0, 255}, black{0, 0, 0, 255};
    const struct {
        int x, y;
        Pixel expected;
    } cases[] = {
        {199, 40, green}, {200, 40, green}, {201, 40, black},  {202, 40, black},  {40, 99, green}, {40, 100, green},
        {40, 101, black}, {40, 102, black}, {200, 100, green}, {201, 101, black}, {0, 0, green},   {511, 511, black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        ExpectPixel(ImageAt(c.x, c.y), c.expected, 0);
    }
    // The camera is as it was.
    EXPECT_TRUE(camera.IsProjectionImplicit());
    EXPECT_EQ(camera.GetNormalizedViewportRect().width, 1.0f);
}

}  // namespace
