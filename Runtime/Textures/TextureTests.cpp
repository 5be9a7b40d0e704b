#include "Runtime/Textures/Texture.h"

#include <gtest/gtest.h>

namespace {

struct TestTexture : Texture {
    TextureDimension GetDimension() const override { return kTexDim2D; }
    int32_t GetDataWidth() const override { return 4; }
    int32_t GetDataHeight() const override { return 2; }
    void Resize(float w, float h) { SetTexelSize(w, h); }
};

Tessary::TexEnv* Env(uintptr_t n) { return reinterpret_cast<Tessary::TexEnv*>(n * 16); }

TEST(Texture, EnvironmentListStaysDenseWhenOneIsRemoved)
{
    TestTexture texture;
    EXPECT_EQ(texture.AddTexEnvUser(Env(1)), 0);
    EXPECT_EQ(texture.AddTexEnvUser(Env(2)), 1);
    EXPECT_EQ(texture.AddTexEnvUser(Env(3)), 2);

    EXPECT_EQ(texture.RemoveTexEnvUser(0), Env(3));  // the last one moved into index 0
    EXPECT_EQ(texture.GetTexEnvUserCount(), 2);
    EXPECT_EQ(texture.GetTexEnvUser(0), Env(3));
    EXPECT_EQ(texture.GetTexEnvUser(1), Env(2));

    EXPECT_EQ(texture.RemoveTexEnvUser(1), nullptr);  // the last one: nothing moves
    EXPECT_EQ(texture.RemoveTexEnvUser(5), nullptr);
    EXPECT_EQ(texture.GetTexEnvUserCount(), 1);
}

TEST(Texture, TexelSize)
{
    TestTexture texture;
    texture.Resize(4.0f, 2.0f);
    EXPECT_FLOAT_EQ(texture.GetTexelSize()[0], 0.25f);
    EXPECT_FLOAT_EQ(texture.GetTexelSize()[1], 0.5f);
    EXPECT_FLOAT_EQ(texture.GetTexelSize()[3], 2.0f);
}

}  // namespace
