// Super-sized screenshot tiles: what the screen cameras and the textures look like during the capture and after.
#include "Runtime/Rendering/SuperSizeCapture.h"

#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Rendering/TestSupport/CameraTestSupport.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureFormat.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The tolerance is absolute and far below the smallest tile shift checked here, 0.25 / 512 =
// 0.00049, so a missing or reversed shift still fails.
void ExpectMatrix(const Matrix4x4f& actual, const Matrix4x4f& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m_Data[i], expected.m_Data[i], 1e-6f) << "element " << i;
}

void ExpectRect(const Rectf& actual, const Rectf& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
}

class SuperSizeCaptureTest : public CameraTest::CameraFixture {
protected:
    // CameraFixture::SetUp calls this before it builds the class registry, so that MakeTexture can
    // create a Texture2D by its class ID.
    void RegisterClasses() override { RegisterTextureObjectClassLifecycles(); }
    void TearDown() override
    {
        // The limits are static in Texture and outlive the test, so they are put back here even
        // when an expectation failed between Begin and End.
        Texture::SetAnisoLimits(m_MinAniso, m_MaxAniso);
        for (Texture2D* texture : m_Textures)
            DeleteObject(texture);
        m_Textures.clear();
        CameraFixture::TearDown();
    }
    void SetUp() override
    {
        CameraFixture::SetUp();
        Texture::GetAnisoLimits(m_MinAniso, m_MaxAniso);
    }
    Texture2D& MakeTexture(bool mipMaps, int32_t filter, float bias)
    {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectFromClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
        texture->InitTexture(4, 4, kTexFormatRGBA32, mipMaps ? uint32_t(Texture2D::kMipmapFlag) : 0u);
        texture->SetFilterMode(filter);
        texture->SetMipMapBias(bias);
        m_Textures.push_back(texture);
        return *texture;
    }

    int32_t m_MinAniso = 1, m_MaxAniso = 1;
    std::vector<Texture2D*> m_Textures;
};

TEST_F(SuperSizeCaptureTest, TilesPutTheCamerasOnTheScreenWithShiftedProjectionsAndEndRestoresAll)
{
    Camera& perspective = MakeCamera("perspective");
    perspective.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    // Read after the viewport is set, so its aspect is that of half the screen, 512 / 768, against
    // 1024 / 768 for the whole.
    const Matrix4x4f perspectiveBefore = perspective.GetProjectionMatrix();
    Camera& ortho = MakeCamera("ortho", 1.0f);
    ortho.SetOrthographic(true);
    ortho.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 0.5f));
    Camera& custom = MakeCamera("custom", 2.0f);
    Matrix4x4f own = custom.GetProjectionMatrix();
    own.Get(0, 0) = 3.0f;
    custom.SetProjectionMatrix(own);

    // Only the first texture is both trilinear and mip-mapped; each of the others fails one of the
    // two conditions, so its bias must stay.
    Texture2D& trilinear = MakeTexture(true, kTexFilterTrilinear, 0.25f);
    Texture2D& bilinear = MakeTexture(true, kTexFilterBilinear, 0.5f);
    Texture2D& single = MakeTexture(false, kTexFilterTrilinear, 0.75f);
    // Values other than 16, so that both the change at Begin and the return at End show.
    Texture::SetAnisoLimits(1, 4);

    BeginSuperSizeCapture(4);
    EXPECT_FLOAT_EQ(trilinear.GetMipBias(), 0.25f - 3.0f);  // 1 + log2(4)
    EXPECT_FLOAT_EQ(bilinear.GetMipBias(), 0.5f);
    EXPECT_FLOAT_EQ(single.GetMipBias(), 0.75f);
    int32_t minAniso = 0, maxAniso = 0;
    Texture::GetAnisoLimits(minAniso, maxAniso);
    EXPECT_EQ(minAniso, 16);
    EXPECT_EQ(maxAniso, 16);

    // Tile (2, 2) of 4 has no offset: the projections of the full screen (a script's own one as it was).
    PrepareSuperSizeTile(4, 2, 2);
    for (Camera* camera : {&perspective, &ortho, &custom})
        ExpectRect(camera->GetNormalizedViewportRect(), Rectf(0, 0, 1, 1));
    // The offset is (2 - 4 / 2) / 4 = 0 on both axes, so these matrices serve as the unshifted
    // base for the next tile.
    const Matrix4x4f perspectiveFull = perspective.GetProjectionMatrix();
    const Matrix4x4f orthoFull = ortho.GetProjectionMatrix();
    ExpectMatrix(custom.GetProjectionMatrix(), own);
    EXPECT_NE(perspectiveFull.Get(0, 0), perspectiveBefore.Get(0, 0));  // the aspect of the whole screen

    // Tile (3, 0): a quarter pixel right of the centre, half a pixel below, on the 1024 x 768 screen.
    PrepareSuperSizeTile(4, 3, 0);
    // Clip space spans 2 over the screen, so a pixel is 2 / 1024 = 1 / 512 wide and 1 / 384 high;
    // column 3 gives (3 - 2) / 4 = 0.25 pixel, row 0 gives (0 - 2) / 4 = -0.5.
    const float dx = 0.25f / 512.0f, dy = -0.5f / 384.0f;
    Matrix4x4f expected = perspectiveFull;
    // In perspective w is -z, so adding dx to the z column moves the image by -dx after the
    // divide, at every depth.
    expected.Get(0, 2) += dx;
    expected.Get(1, 2) += dy;
    ExpectMatrix(perspective.GetProjectionMatrix(), expected);
    expected = orthoFull;
    // An orthographic w is 1, so the same move by -dx is taken from the translation column
    // instead.
    expected.Get(0, 3) -= dx;
    expected.Get(1, 3) -= dy;
    ExpectMatrix(ortho.GetProjectionMatrix(), expected);
    expected = own;
    expected.Get(0, 2) += dx;
    expected.Get(1, 2) += dy;
    ExpectMatrix(custom.GetProjectionMatrix(), expected);

    EndSuperSizeCapture();
    ExpectRect(perspective.GetNormalizedViewportRect(), Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    ExpectRect(ortho.GetNormalizedViewportRect(), Rectf(0.0f, 0.0f, 0.5f, 0.5f));
    ExpectRect(custom.GetNormalizedViewportRect(), Rectf(0, 0, 1, 1));
    // The matrix must be computed from the camera's settings again; an equal matrix left set by
    // hand would no longer follow later viewport changes.
    EXPECT_TRUE(perspective.IsProjectionImplicit());
    EXPECT_TRUE(ortho.IsProjectionImplicit());
    ExpectMatrix(perspective.GetProjectionMatrix(), perspectiveBefore);
    EXPECT_FALSE(custom.IsProjectionImplicit());
    ExpectMatrix(custom.GetProjectionMatrix(), own);
    EXPECT_FLOAT_EQ(trilinear.GetMipBias(), 0.25f);
    EXPECT_FLOAT_EQ(bilinear.GetMipBias(), 0.5f);
    EXPECT_FLOAT_EQ(single.GetMipBias(), 0.75f);
    Texture::GetAnisoLimits(minAniso, maxAniso);
    EXPECT_EQ(minAniso, 1);
    EXPECT_EQ(maxAniso, 4);
}

// A camera destroyed during the capture is skipped; tiles and the end without a begin change nothing.
TEST_F(SuperSizeCaptureTest, ACameraGoneDuringTheCaptureIsSkipped)
{
    Camera& kept = MakeCamera("kept");
    kept.SetNormalizedViewportRect(Rectf(0.25f, 0.25f, 0.5f, 0.5f));
    // This tile's offset is (0 - 1) / 2 = -0.5 pixel, so applying it without a Begin would show in
    // the viewport and the explicit projection.
    PrepareSuperSizeTile(2, 0, 0);
    EndSuperSizeCapture();
    ExpectRect(kept.GetNormalizedViewportRect(), Rectf(0.25f, 0.25f, 0.5f, 0.5f));
    EXPECT_TRUE(kept.IsProjectionImplicit());

    Camera& gone = MakeCamera("gone", 1.0f);
    BeginSuperSizeCapture(2);
    DestroyComponent(gone);
    PrepareSuperSizeTile(2, 1, 1);
    // Tile (1, 1) of 2 has a zero offset, yet its projection is set explicitly, which shows that
    // the remaining camera was still handled.
    EXPECT_FALSE(kept.IsProjectionImplicit());
    EndSuperSizeCapture();
    ExpectRect(kept.GetNormalizedViewportRect(), Rectf(0.25f, 0.25f, 0.5f, 0.5f));
    EXPECT_TRUE(kept.IsProjectionImplicit());
}

}  // namespace
