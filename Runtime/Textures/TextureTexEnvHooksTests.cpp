/*
 * Checks the registered hooks with a small fake texture, first by calling the table directly and
 * then through environments that bind the texture and leave its user list again. The table in
 * force beforehand is saved at the start and put back at the end, so that later tests find the
 * hooks they expect.
 */
#include "Runtime/Textures/TextureTexEnvHooks.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/TexEnvTextureHooks.h"
#include "Runtime/Textures/Texture.h"

#include <gtest/gtest.h>

namespace {

// 96 by 32 texels of data in a 128 by 64 texture give the UV scales 96/128 = 0.75 and 32/64 = 0.5.
// Width and height differ throughout, so a swapped pair would show.
class PaddedTexture : public Texture {
public:
    PaddedTexture() : Texture(kMemTexture, kCreateObjectDefault)
    {
        SetTextureID(31);
        SetTexelSize(128.0f, 64.0f);
        SetUVScale(0.75f, 0.5f);
        m_TextureSettings.m_MipBias = 0.25f;
    }
    TextureDimension GetDimension() const override { return kTexDimCUBE; }
    int32_t GetDataWidth() const override { return 96; }
    int32_t GetDataHeight() const override { return 32; }
    bool ExtractImage(PixelImageView&, int) const override { return false; }
    int32_t CountMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
};

TEST(TextureTexEnvHooks, EnvironmentsReadTexturesAndKeepTheirIndexInTheUserList)
{
    const TexEnvTextureHooks previous = GetTexEnvTextureHooks();
    RegisterTextureTexEnvHooks();
    {
        // Locals are destroyed in reverse order: the environments go before the texture that lists
        // them, and all of them go while the hooks are still installed.
        PaddedTexture texture;
        TexEnvTextureDesc desc;
        GetTexEnvTextureHooks().describeTexture(&texture, desc);
        EXPECT_EQ(desc.textureID, 31);
        EXPECT_EQ(desc.dimension, Tessary::kTexEnvDimCube);
        EXPECT_EQ(desc.uvScaleX, 0.75f);
        EXPECT_EQ(desc.texelSize[0], 1.0f / 128.0f);
        EXPECT_EQ(desc.texelSize[3], 64.0f);
        EXPECT_EQ(desc.dataWidth, 96);

        Tessary::TexEnv first, second, third;
        for (Tessary::TexEnv* env : {&first, &second, &third})
            env->SetTexture(31, Tessary::kTexEnvDimCube, &texture, nullptr);
        EXPECT_EQ(third.GetTextureScaleY(), 0.5f);
        EXPECT_EQ(third.GetMipBias(), 0.25f);
        ASSERT_EQ(texture.GetTexEnvUserCount(), 3);
        // The first leaves: the last moves into its index and learns it.
        first.Unregister();
        ASSERT_EQ(texture.GetTexEnvUserCount(), 2);
        EXPECT_EQ(texture.GetTexEnvUser(0), &third);
        EXPECT_EQ(third.GetRegistrationIndex(), 0);
        third.Unregister();
        // The list was third, second; removing index 0 moves second from 1 to 0.
        EXPECT_EQ(texture.GetTexEnvUser(0), &second);
        EXPECT_EQ(second.GetRegistrationIndex(), 0);
    }
    // Encoded textures: the decode values of their usage, by colour space.
    const Vector4f rgbm = GetTexEnvTextureHooks().decodeValuesForEncoding(2, 1, 1.0f);
    // 5 to the power 2.2 is about 34.4932, the linear counterpart of the gamma multiplier 5
    // checked below.
    EXPECT_NEAR(rgbm.x, 34.493244f, 1e-4f);
    EXPECT_EQ(rgbm.y, 2.2f);
    const Vector4f gamma = GetTexEnvTextureHooks().decodeValuesForEncoding(2, 0, 1.0f);
    EXPECT_EQ(gamma.x, 5.0f);
    ResetSeamTable<TexEnvTextureHooks>();
    SetTexEnvTextureHooks(previous);
}

}  // namespace
