/*
 * Checks the built-in textures through their public getters, their names and their raw bytes. Each
 * test chooses the device's abilities through Initialize, which then creates and binds the whole
 * set, and compares the result with values worked out by hand. The set lives in statics outside
 * the fixture, so SetUp and TearDown both call ForgetBuiltinTextures to keep one test's textures
 * out of the next.
 */
#include "Runtime/TextureObjects/BuiltinTextures.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/TextureObjects/Cubemap.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"
#include "Runtime/TextureObjects/Texture3D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class BuiltinTexturesTest : public Texture2DTest {
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so its set-up is in place whenever
        // textures are made or deleted.
        Texture2DTest::SetUp();
        ForgetBuiltinTextures();
    }
    void TearDown() override
    {
        // The slots are dropped before the objects are deleted, so none is left naming a dead
        // texture.
        ForgetBuiltinTextures();
        DeleteObjectsLeft();
        Texture2DTest::TearDown();
    }
    void Initialize(bool r16, bool volumes)
    {
        // Both abilities have to be set before the call below, which reads them to choose the
        // table format and to decide on the 3D textures. A second call in one test has no effect
        // unless ForgetBuiltinTextures comes between.
        Caps().textureFormatSupport[kTexFormatR16] = r16;
        Caps().has3DTextures = volumes;
        InitializeBuiltinTextures();
    }
    template <class T>
    static T* Find(const char* name)
    {
        // The search by type also returns derived classes, as the count of all textures in a later
        // test shows, so the class ID is compared exactly before the cast. The first object with
        // the name wins; null means there is none.
        std::vector<Object*> objects;
        FindObjectsOfType(T::GetClassIDStatic(), &objects, false);
        for (Object* object : objects)
            if (object->GetClassID() == T::GetClassIDStatic() && std::strcmp(object->GetName(), name) == 0)
                return static_cast<T*>(object);
        return nullptr;
    }
    // Image 0, level 0. The tests index it as row * width + column, times the bytes per pixel.
    static const uint8_t* Bytes(Texture2D* texture) { return texture->GetTexData()->GetImageData(0, 0); }
    static uint16_t Value16(Texture2D* texture, int32_t x)
    {
        // x counts texels, not bytes, and runs on over the rows: row 32, column 255 of a 256-wide
        // table is texel 8447, at byte 16894.
        uint16_t value;
        std::memcpy(&value, Bytes(texture) + x * 2, 2);
        return value;
    }
};

TEST_F(BuiltinTexturesTest, TexturesHoldTheirShapesAndFlatColours)
{
    Initialize(true, true);
    struct Case {
        const char* name;
        SInt32 width, height;
        TextureFormat format;
        bool mipmaps;
        // The colour space is 0 for linear and 1 for sRGB; tables and packed vectors are linear,
        // plain colours sRGB.
        SInt32 colorSpace, wrap;
        uint8_t pixel[4];  // every pixel of the flat ones; only the sizes for the others
        bool flat;
    };
    // These are all twelve 2D textures. With R16 available both lookup tables use it, and red is
    // the only one with mipmaps.
    const Case cases[] = {
        {"VexilNormalMap", 4, 4, kTexFormatRGBA32, false, 0, kTexWrapRepeat, {127, 127, 255, 127}, true},
        {"VexilWhite", 4, 4, kTexFormatRGBA32, false, 1, kTexWrapRepeat, {255, 255, 255, 255}, true},
        {"VexilBlack", 4, 4, kTexFormatRGBA32, false, 1, kTexWrapRepeat, {0, 0, 0, 0}, true},
        {"VexilRed", 4, 4, kTexFormatRGBA32, true, 1, kTexWrapRepeat, {255, 0, 0, 0}, true},
        {"VexilGrey", 4, 4, kTexFormatRGBA32, false, 1, kTexWrapRepeat, {127, 127, 127, 127}, true},
        {"VexilDefault2D", 16, 16, kTexFormatRGBA32, false, 1, kTexWrapRepeat, {128, 128, 128, 128}, true},
        {"VexilRandomRotation", 16, 16, kTexFormatRGBA32, false, 0, kTexWrapRepeat, {}, false},
        {"VexilGrayscaleRamp", 256, 2, kTexFormatRGBA32, false, 0, kTexWrapClamp, {}, false},
        {"VexilHalo", 64, 64, kTexFormatAlpha8, false, 0, kTexWrapClamp, {}, false},
        {"VexilAttenuation", 1024, 1, kTexFormatR16, false, 0, kTexWrapClamp, {}, false},
        {"VexilNHxRoughness", 256, 64, kTexFormatR16, false, 0, kTexWrapClamp, {}, false},
        {"VexilDitherMask2D", 4, 64, kTexFormatAlpha8, false, 0, kTexWrapRepeat, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D* texture = Find<Texture2D>(c.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetClassID(), Texture2D::GetClassIDStatic());
        EXPECT_EQ(texture->GetDataWidth(), c.width);
        EXPECT_EQ(texture->GetDataHeight(), c.height);
        EXPECT_EQ(texture->GetTextureFormat(), c.format);
        EXPECT_EQ(texture->HasMipMap(), c.mipmaps);
        EXPECT_EQ(texture->GetColorSpace(), c.colorSpace);
        EXPECT_EQ(texture->GetSettings().m_WrapMode, c.wrap);
        EXPECT_EQ(texture->GetSettings().m_Aniso, 0);
        EXPECT_EQ(texture->GetHideFlags(), UInt32(Object::kHideAndDontSave));
        EXPECT_TRUE(texture->IsUploaded());
        if (c.flat) {
            // Four bytes per pixel holds because each texture marked flat is RGBA32.
            for (SInt32 i = 0; i < c.width * c.height; ++i)
                ASSERT_EQ(std::memcmp(Bytes(texture) + i * 4, c.pixel, 4), 0) << "pixel " << i;
        }
    }
    EXPECT_EQ(Find<Texture2D>("VexilDitherMask2D")->GetSettings().m_FilterMode, kTexFilterNearest);
    EXPECT_EQ(GetWhiteTexture(), Find<Texture2D>("VexilWhite"));
    // Exact comparison of floats is fine here, since just 0 and 255 are read back and they become
    // exactly 0 and 1.
    const auto expectColour = [](const ColorRGBAf& c, float r, float g, float b, float a) {
        EXPECT_EQ(c.r, r);
        EXPECT_EQ(c.g, g);
        EXPECT_EQ(c.b, b);
        EXPECT_EQ(c.a, a);
    };
    expectColour(GetWhiteTexture()->GetPixel(0, 1, 2), 1, 1, 1, 1);
    expectColour(GetBlackTexture()->GetPixel(0, 3, 3), 0, 0, 0, 0);
    // Red has alpha 0, so the last component is 0 and not 1.
    expectColour(Find<Texture2D>("VexilRed")->GetPixel(0, 0, 0), 1, 0, 0, 0);
    EXPECT_EQ(GetBlackTextureID(), GetBlackTexture()->GetTextureID());
    EXPECT_NE(GetBlackTextureID(), 0);

    // Cube maps: six 1x1 faces, clamped.
    struct CubeCase {
        const char* name;
        uint8_t value;
    };
    // Each cube has the same value in all four channels, so one number describes a texel.
    for (const CubeCase& c : {CubeCase{"VexilBlackCube", 0}, CubeCase{"VexilDefaultCube", 128}}) {
        SCOPED_TRACE(c.name);
        Cubemap* cube = Find<Cubemap>(c.name);
        ASSERT_NE(cube, nullptr);
        EXPECT_EQ(cube->GetImageCount(), 6);
        EXPECT_EQ(cube->GetDataWidth(), 1);
        EXPECT_EQ(cube->GetSettings().m_WrapMode, kTexWrapClamp);
        for (SInt32 face = 0; face < 6; ++face)
            for (SInt32 i = 0; i < 4; ++i)
                EXPECT_EQ(cube->GetTexData()->GetImageData(face, 0)[i], c.value) << face;
    }
    EXPECT_EQ(GetBlackCubeTexture(), Find<Cubemap>("VexilBlackCube"));
    EXPECT_EQ(GetBlackCubeTextureID(), GetBlackCubeTexture()->GetTextureID());

    // The default of each dimension, any = 2D.
    EXPECT_EQ(GetDefaultTextureID(kTexDim2D), Find<Texture2D>("VexilDefault2D")->GetTextureID());
    EXPECT_EQ(GetDefaultTextureID(kTexDimAny), GetDefaultTextureID(kTexDim2D));
    EXPECT_EQ(GetDefaultTextureID(kTexDimCUBE), Find<Cubemap>("VexilDefaultCube")->GetTextureID());
    Texture3D* default3D = Find<Texture3D>("VexilDefault3D");
    ASSERT_NE(default3D, nullptr);
    EXPECT_EQ(GetDefaultTextureID(kTexDim3D), default3D->GetTextureID());
    // The volume is a single RGBA32 voxel, so four bytes are its whole content.
    EXPECT_EQ(std::vector<uint8_t>(default3D->GetData(), default3D->GetData() + 4),
              (std::vector<uint8_t>{128, 128, 128, 128}));
    // No texture is made for the dimensions 0 and 1, so their entries stay 0.
    EXPECT_EQ(GetDefaultTextureID(0), 0);
    EXPECT_EQ(GetDefaultTextureID(1), 0);
    // Shows that the default was also handed on to the shader side, not just kept in the table.
    EXPECT_EQ(Tessary::GetDefaultTextureForDimension(kTexDimCUBE), GetDefaultTextureID(kTexDimCUBE));
}

TEST_F(BuiltinTexturesTest, FormulaTexturesHoldTheirValues)
{
    Initialize(true, true);
    Texture2D* halo = GetHaloTexture();
    ASSERT_NE(halo, nullptr);
    // Texel (32, 32) is the centre, with distance 0 and full brightness.
    EXPECT_EQ(Bytes(halo)[32 * 64 + 32], 255);
    // The corner lies at squared distance 2, outside the disc.
    EXPECT_EQ(Bytes(halo)[0], 0);
    EXPECT_EQ(Bytes(halo)[32 * 64 + 63], 16);  // trunc((1 - (31/32)^2) x 255 + 0.5)

    Texture2D* ramp = Find<Texture2D>("VexilGrayscaleRamp");
    // Column 200 holds 200, which is C8 in hexadecimal, in all four channels, and both rows are
    // alike.
    for (SInt32 row = 0; row < 2; ++row)
        EXPECT_EQ(std::memcmp(Bytes(ramp) + (row * 256 + 200) * 4, "\xC8\xC8\xC8\xC8", 4), 0) << row;
    EXPECT_EQ(ramp->GetPixelBilinear(0, 1.5f, 0.5f).r, 1.0f);  // clamped, not wrapped to the dark end

    // Attenuation as 16 bits: 1 at 0, 1 / (1 + 12.5) halfway, almost faded out at the end.
    Texture2D* attenuation = GetAttenuationTexture();
    EXPECT_EQ(Value16(attenuation, 0), 65535);
    // d = 0.5 lies before the fade, so this is 65535 / 13.5 = 4854.4, rounded.
    EXPECT_EQ(Value16(attenuation, 512), 4854);
    // At d = 1023/1024 the curve gives 0.0385 and the fade 0.0027; their product times 65535 is
    // 6.8, which rounds to 7.
    EXPECT_EQ(Value16(attenuation, 1023), 7);

    // The specular lookup at full N.H and half roughness, computed apart in double precision.
    EXPECT_NEAR(Value16(Find<Texture2D>("VexilNHxRoughness"), 32 * 256 + 255), 6622, 2);

    // The first random rotation comes from the seed-0 generator's first step: every run the same.
    EXPECT_EQ(std::memcmp(Bytes(Find<Texture2D>("VexilRandomRotation")), "\x11\xC0\x3F\x11", 4), 0);

    // Dither patterns: 0 to 7 and 9 to 16 lit pixels; 2D and 3D masks hold the same bytes.
    Texture2D* dither2D = Find<Texture2D>("VexilDitherMask2D");
    // 8 is missing: pattern 7 lights 7 pixels, and pattern 8, its complement, lights 16 - 7 = 9.
    const SInt32 expectedLit[16] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16};
    for (SInt32 k = 0; k < 16; ++k) {
        SInt32 lit = 0;
        for (SInt32 j = 0; j < 16; ++j) {
            const uint8_t value = Bytes(dither2D)[k * 16 + j];
            EXPECT_TRUE(value == 0 || value == 255);
            // The comparison adds 1 for a lit pixel and 0 for a dark one.
            lit += value == 255;
        }
        EXPECT_EQ(lit, expectedLit[k]) << "pattern " << k;
    }
    // Pattern 15 - k is pattern k's complement.
    for (SInt32 k = 0; k < 8; ++k)
        for (SInt32 j = 0; j < 16; ++j)
            EXPECT_EQ(Bytes(dither2D)[k * 16 + j] ^ Bytes(dither2D)[(15 - k) * 16 + j], 255) << k << " " << j;
    Texture3D* dither3D = Find<Texture3D>("VexilDitherMask3D");
    ASSERT_NE(dither3D, nullptr);
    EXPECT_EQ(dither3D->GetDepth(), 16);
    // The volume stores its slices one after the other, so a plain comparison of all 16 x 16 bytes
    // works.
    EXPECT_EQ(std::memcmp(dither3D->GetData(), Bytes(dither2D), 256), 0);
}

TEST_F(BuiltinTexturesTest, EightBitDeviceWithoutVolumes)
{
    // With neither R16 nor 3D textures, the tables fall back to 8 bits and the two volumes are not
    // made.
    Initialize(false, false);
    Texture2D* attenuation = GetAttenuationTexture();
    EXPECT_EQ(attenuation->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(Bytes(attenuation)[0], 255);
    // The same point as 4854 in 16 bits: 255 / 13.5 = 18.9, rounded.
    EXPECT_EQ(Bytes(attenuation)[512], 19);
    // The last texel's 0.0001 is too small for 8 bits and rounds to 0.
    EXPECT_EQ(Bytes(attenuation)[1023], 0);
    EXPECT_EQ(Find<Texture2D>("VexilNHxRoughness")->GetTextureFormat(), kTexFormatAlpha8);
    // The value is 0.101, as in the 16-bit test, and 0.101 x 255 = 25.8.
    EXPECT_NEAR(Bytes(Find<Texture2D>("VexilNHxRoughness"))[32 * 256 + 255], 26, 1);

    EXPECT_EQ(Find<Texture3D>("VexilDefault3D"), nullptr);
    EXPECT_EQ(Find<Texture3D>("VexilDitherMask3D"), nullptr);
    EXPECT_EQ(GetDefaultTextureID(kTexDim3D), 0);
    BuiltinShaderParamValues* values = GetBuiltinShaderParamValues();
    ASSERT_NE(values, nullptr);
    // 15 is the environment of the 3D dither mask. Its slot is empty, so binding cleared it
    // instead of leaving an older texture there.
    EXPECT_EQ(values->GetTexEnvParam(15)->GetTexture(), 0);
    int32_t slot = -1;
    ASSERT_TRUE(FindBuiltinVector("_DitherMaskLOD_TexelSize", slot));
    // Clearing passes -1 for both vectors, so the texel size is never written and stays zero.
    EXPECT_EQ(values->GetVectorParam(slot), Vector4f(0, 0, 0, 0));
}

TEST_F(BuiltinTexturesTest, BindsTwentyEnvironmentsWithTheirVectors)
{
    Initialize(true, true);
    BuiltinShaderParamValues* values = GetBuiltinShaderParamValues();
    ASSERT_NE(values, nullptr);
    struct Case {
        // The environment's number, which is also its place in the binding table of
        // BindBuiltinTextures.
        int32_t environment;
        const char* texture;
        const char* texelSize;
    };
    // A selection that includes the shared cases: 3 and 4 use one grey texture but separate
    // vectors, and 14 writes the vector that belongs to the directionality environment.
    const Case cases[] = {
        {0, "VexilWhite", "white_TexelSize"},
        {3, "VexilGrey", "gray_TexelSize"},
        {4, "VexilGrey", "grey_TexelSize"},
        {6, "VexilGrayscaleRamp", "greyscaleRamp_TexelSize"},
        {7, "VexilNormalMap", "bump_TexelSize"},
        {8, "VexilBlackCube", "blackCube_TexelSize"},
        {14, "VexilBlack", "vexil_DynamicLightmapDirectionality_TexelSize"},
        {15, "VexilDitherMask3D", "_DitherMaskLOD_TexelSize"},
        {16, "VexilDitherMask2D", "_DitherMaskLOD2D_TexelSize"},
        {17, "VexilRandomRotation", "vexil_RandomRotation16_TexelSize"},
        {18, "VexilNHxRoughness", "vexil_NHxRoughness_TexelSize"},
        {19, "VexilBlackCube", "vexil_SpecCube_TexelSize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture);
        // Find accepts only the exact class, so the three kinds are tried in turn; the names are
        // unique across them.
        Texture* texture = Find<Texture2D>(c.texture);
        if (texture == nullptr)
            texture = Find<Texture3D>(c.texture);
        if (texture == nullptr)
            texture = Find<Cubemap>(c.texture);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(values->GetTexEnvParam(c.environment)->GetTexture(), texture->GetTextureID());
        int32_t slot = -1;
        ASSERT_TRUE(FindBuiltinVector(c.texelSize, slot));
        // The expected vector is (1 / width, 1 / height, width, height); for the ramp, 256 x 2,
        // that is (1/256, 0.5, 256, 2).
        const float width = float(texture->GetDataWidth()), height = float(texture->GetDataHeight());
        EXPECT_EQ(values->GetVectorParam(slot), Vector4f(1.0f / width, 1.0f / height, width, height));
    }
    // The four environments past the twentieth are left to others.
    for (int32_t environment = 20; environment < kBuiltinTextureCount; ++environment)
        EXPECT_EQ(values->GetTexEnvParam(environment)->GetTexture(), 0) << environment;

    // Later calls change nothing.
    const TextureID white = GetWhiteTexture()->GetTextureID();
    // The flag is already set, so this returns before creating anything; the ID and the count
    // below would show a second set.
    InitializeBuiltinTextures();
    EXPECT_EQ(GetWhiteTexture()->GetTextureID(), white);
    std::vector<Object*> objects;
    FindObjectsOfType(Texture::GetClassIDStatic(), &objects, false);
    // Twelve 2D textures, two cubes and two volumes.
    EXPECT_EQ(objects.size(), 16u);
}

TEST_F(BuiltinTexturesTest, AfterEngineCleanUpTheNextStartMakesThemAfresh)
{
    // Runs without volumes, as the test needs only the white and the random rotation texture.
    Initialize(true, false);
    // A copy of the bytes, because the texture they come from is deleted before the comparison.
    std::vector<uint8_t> rotations(Bytes(Find<Texture2D>("VexilRandomRotation")),
                                   Bytes(Find<Texture2D>("VexilRandomRotation")) + 16 * 16 * 4);
    // Clean-up deletes every object; without forgetting, a second start would hand out dead textures.
    DeleteObjectsLeft();
    // The slot still holds the old ID, but with the object deleted it resolves to null and not to
    // a dangling pointer.
    EXPECT_EQ(GetWhiteTexture(), nullptr);
    // Needed for the second start: with the flag still set, InitializeBuiltinTextures would return
    // without making anything.
    ForgetBuiltinTextures();
    Initialize(true, false);
    ASSERT_NE(GetWhiteTexture(), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(Bytes(Find<Texture2D>("VexilRandomRotation")),
                                   Bytes(Find<Texture2D>("VexilRandomRotation")) + 16 * 16 * 4),
              rotations);  // the generator starts from its seed again
}

}  // namespace
