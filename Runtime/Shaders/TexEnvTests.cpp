/*
 * Checks texture environments, the default environment of each dimension and the packed combiner
 * word. The environment tests bind fake textures and then read both sides: the values the
 * environment reports, and the texture's user list, where a registration index must stay right
 * when another user leaves. The fixture's scope provides the built-in values that some tests write
 * to and read back. Default textures and the colour-space hook are set through free functions
 * outside the fixture, so the tests that set them also put them back to 0 or null.
 */
#include "Runtime/Shaders/TexEnv.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TestSupport/ShaderTestSupport.h"
#include "Runtime/Shaders/TextureCombiner.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace TexEnvTestsFile {

namespace {

using Tessary::TexEnv;
using Tessary::TextureCombiner;

FastPropertyName Name(const char* text) { return FastPropertyName::FromString(text); }

int LinearColorSpace() { return kLinearColorSpace; }

class TexEnvTest : public testing::Test {
protected:
    // A deque does not move its elements when it grows at the end, so the returned reference, and
    // the pointer an environment keeps from it, stay valid after further calls. The 32 x 16 size
    // is what the texel-size expectations are computed from.
    FakeTexture& MakeTexture(int32_t id, int32_t dimension) { return m_Textures.emplace_back(id, dimension, 32, 16); }

    // Members are destroyed in reverse order, so the textures go before this scope. A test that
    // binds one of them to a built-in environment therefore unbinds it before it ends.
    ShaderPropertyTestScope m_Scope;
    std::deque<FakeTexture> m_Textures;  // outlive the environments
};

TEST_F(TexEnvTest, NearIdentityTilingAndOffsetAreStoredExactly)
{
    TexEnv env;
    // Both values lie within 5e-7 of 1 and snap to exactly 1. A difference of 1e-5, tried next, is
    // a real scale and must survive.
    env.SetScale(1.0000005f, 0.9999996f);
    EXPECT_EQ(env.GetScaleX(), 1.0f);
    EXPECT_EQ(env.GetScaleY(), 1.0f);
    env.SetScale(1.00001f, 1.0f);
    EXPECT_EQ(env.GetScaleX(), 1.00001f);
    env.SetOffset(-1e-7f, 0.0f);
    EXPECT_EQ(env.GetOffsetX(), 0.0f);
    env.SetOffset(0.5f, 1e-7f);
    EXPECT_EQ(env.GetOffsetY(), 1e-7f);  // only both near zero snap
    // Entries run scale x, scale y, offset x, offset y, so 1 and 3 are the two y values.
    env.SetMatrixEntry(1, 3.0f);
    env.SetMatrixEntry(3, -2.0f);
    EXPECT_EQ(env.GetScaleY(), 3.0f);
    EXPECT_EQ(env.GetOffsetY(), -2.0f);
}

TEST_F(TexEnvTest, ADeclaredDimensionReportsOtherTexturesButKeepsThem)
{
    FakeTexture& cube = MakeTexture(40, Tessary::kTexEnvDimCube);
    cube.desc.uvScaleX = 0.5f;
    cube.desc.mipBias = 1.5f;
    TexEnv flat;
    flat.Init(nullptr, Tessary::kTexEnvDim2D);
    LogCapture capture;
    // The mismatch is only reported: the ID, dimension, UV scale and mip bias are still taken from
    // the cube map, and the environment joins its user list.
    flat.SetTexture(40, Tessary::kTexEnvDimCube, cube.AsTexture(), nullptr);
    EXPECT_EQ(LogCapture::CountOccurrences(
                  capture.Stop(), "Error assigning cubemap texture to 2D texture property: Dimensions must match"),
              1);
    EXPECT_EQ(flat.GetTexture(), 40);
    EXPECT_EQ(flat.GetTextureDimension(), Tessary::kTexEnvDimCube);
    EXPECT_EQ(flat.GetTextureScaleX(), 0.5f);
    EXPECT_EQ(flat.GetMipBias(), 1.5f);
    EXPECT_EQ(cube.users.size(), 1u);

    // An environment that accepts any dimension takes the same cube map silently and becomes its
    // second user, at index 1.
    TexEnv any;
    any.Init(nullptr, Tessary::kTexEnvDimAny);
    LogCapture quiet;
    any.SetTexture(40, Tessary::kTexEnvDimCube, cube.AsTexture(), nullptr);
    EXPECT_EQ(quiet.Stop().find("Dimensions"), std::string::npos);

    // Rebinding without an object leaves the texture's list; the texture's own values reset.
    flat.SetTexture(41, Tessary::kTexEnvDim2D, nullptr, nullptr);
    EXPECT_EQ(cube.users.size(), 1u);
    // Removing index 0 moved the last user into the gap, so the index stored in the moved
    // environment had to change from 1 to 0 with it. A stale 1 would make its own removal hit the
    // wrong entry.
    EXPECT_EQ(cube.users[0], &any);
    EXPECT_EQ(any.GetRegistrationIndex(), 0);
    EXPECT_EQ(flat.GetTextureScaleX(), 1.0f);
    EXPECT_EQ(flat.GetMipBias(), 0.0f);
}

TEST_F(TexEnvTest, AnUnboundEnvironmentBindsItsDefaultTexture)
{
    // The two places a default name can resolve to are filled first: a built-in texture with ID 61
    // and a property of the global sheet with ID 62.
    m_Scope.Builtins().GetTexEnvParam(Name("bump").BuiltinIndex())->BindTexture(61, 2, nullptr, nullptr);
    Tessary::GetGlobalProperties()->sheet.SetRawTexture(Name("_SharedRamp"), 62, 4, 1, 0.25f, 1, 1, 1);

    struct Case {
        const char* defaultName;  // null: none
        TextureID bound;
    };
    // One name per source, then a name neither source knows and no name at all, which both end at
    // texture 0.
    const Case kCases[] = {{"bump", 61}, {"_SharedRamp", 62}, {"_NotInTheGlobalSheet", 0}, {nullptr, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.defaultName != nullptr ? c.defaultName : "none");
        TexEnv env;
        env.Init(c.defaultName, Tessary::kTexEnvDim2D);
        env.SetTexture(0, Tessary::kTexEnvDim2D, nullptr, nullptr);
        // The default is not stored as the environment's texture. It shows only in GetBindTexture,
        // so GetTexture still tells that nothing was assigned.
        EXPECT_EQ(env.GetTexture(), 0);
        EXPECT_EQ(env.GetBindTexture(), c.bound);
        // An explicit ID wins.
        env.SetTexture(9, Tessary::kTexEnvDim2D, nullptr, nullptr);
        EXPECT_EQ(env.GetBindTexture(), 9);
    }
}

TEST_F(TexEnvTest, BindingsFallBackToTheDefaultTextureOfTheDimension)
{
    // These defaults are shared by all environments, so the end of the test sets them back to 0
    // for the tests that follow.
    Tessary::SetDefaultTextureForDimension(Tessary::kTexEnvDim2D, 70);
    Tessary::SetDefaultTextureForDimension(Tessary::kTexEnvDimCube, 71);

    TexEnv any;  // the built-in values' defaults: texture dimension 0, any accepted
    Tessary::TextureBinding binding;
    any.PrepareBinding(binding);
    EXPECT_EQ(binding.textureID, 0);  // no default texture for "any"
    // The flags carry the dimension to bind. With nothing bound and any dimension accepted, 2D is
    // reported.
    EXPECT_EQ(binding.flags, Tessary::kTexEnvDim2D);

    TexEnv cube;
    cube.Init(nullptr, Tessary::kTexEnvDimCube);
    cube.PrepareBinding(binding);
    EXPECT_EQ(binding.textureID, 71);
    EXPECT_EQ(binding.flags, Tessary::kTexEnvDimCube);

    TexEnv flat;
    flat.Init(nullptr, Tessary::kTexEnvDim2D);
    // The texture side has no dimension here, so the declared 2D picks the fallback, ID 70.
    flat.SetTexture(0, Tessary::kTexEnvDimNone, nullptr, nullptr);
    flat.PrepareBinding(binding);
    EXPECT_EQ(binding.textureID, 70);
    EXPECT_EQ(binding.flags, Tessary::kTexEnvDim2D);

    FakeTexture& volume = MakeTexture(72, Tessary::kTexEnvDim3D);
    volume.desc.mipBias = -1.0f;
    // With a texture bound, its own ID, mip bias and dimension go into the binding, and the
    // declared "any" plays no part.
    TexEnv bound;
    bound.Init(nullptr, Tessary::kTexEnvDimAny);
    bound.SetTexture(72, Tessary::kTexEnvDim3D, volume.AsTexture(), nullptr);
    bound.PrepareBinding(binding);
    EXPECT_EQ(binding.textureID, 72);
    EXPECT_EQ(binding.mipBias, -1.0f);
    EXPECT_EQ(binding.flags, Tessary::kTexEnvDim3D);

    Tessary::SetDefaultTextureForDimension(Tessary::kTexEnvDim2D, 0);
    Tessary::SetDefaultTextureForDimension(Tessary::kTexEnvDimCube, 0);
}

TEST_F(TexEnvTest, TextureChangesReachTheTargetAndCopiesRegisterToo)
{
    FakeTexture& texture = MakeTexture(50, Tessary::kTexEnvDim2D);
    Vector4f scaleOffset(0, 0, 0, 0);
    TexEnv env;
    env.Init(nullptr, Tessary::kTexEnvDim2D);
    env.SetScale(2.0f, 4.0f);
    env.SetOffset(0.5f, 0.25f);
    // The last argument is the target: the environment keeps the pointer and writes the combined
    // scale and offset there when they change, so the vector has to live as long as it is set.
    env.SetTexture(50, Tessary::kTexEnvDim2D, texture.AsTexture(), &scaleOffset);
    env.SetTextureScale(0.5f, 0.5f);
    // Scales multiply and the offset passes through: (2, 4) times the texture's (0.5, 0.5) gives
    // (1, 2), followed by (0.5, 0.25).
    EXPECT_EQ(scaleOffset, Vector4f(1.0f, 2.0f, 0.5f, 0.25f));
    env.SetTextureFloat(2.0f);
    EXPECT_EQ(env.GetMipBias(), 2.0f);

    TexEnv copy;
    // A copy takes the values and registers itself with the texture as a second user, but gets
    // neither the target nor the owner sheet, so changing it does not write into the vector of the
    // source.
    copy.CopyFrom(env);
    EXPECT_EQ(copy.GetScaleOffsetTarget(), nullptr);
    EXPECT_EQ(copy.GetOwnerSheet(), nullptr);
    EXPECT_EQ(copy.GetScaleY(), 4.0f);
    EXPECT_EQ(copy.GetTextureScaleX(), 0.5f);
    EXPECT_EQ(copy.GetMipBias(), 2.0f);
    EXPECT_EQ(copy.GetRegisteredTexture(), texture.AsTexture());
    ASSERT_EQ(texture.users.size(), 2u);
    EXPECT_EQ(copy.GetRegistrationIndex(), 1);

    // A device ID alone: off the texture's list, its own scale, no target.
    env.SetTextureID(80, 0.25f, 0.75f);
    EXPECT_EQ(env.GetBindTexture(), 80);
    EXPECT_EQ(env.GetTextureScaleY(), 0.75f);
    EXPECT_EQ(env.GetMipBias(), 0.0f);
    EXPECT_EQ(env.GetScaleOffsetTarget(), nullptr);
    // An assertion rather than an expectation, because the next line reads element 0. The copy
    // moved there from index 1 when the source left.
    ASSERT_EQ(texture.users.size(), 1u);
    EXPECT_EQ(texture.users[0], &copy);
    EXPECT_EQ(copy.GetRegistrationIndex(), 0);
}

TEST_F(TexEnvTest, BuiltinTexturesWriteTheirTexelSizeAndDecodeValues)
{
    // The decode values depend on the active colour space, so the hook must be in place before the
    // texture is set.
    SetActiveColorSpaceHook(&LinearColorSpace);
    FakeTexture& lightmap = MakeTexture(90, Tessary::kTexEnvDim2D);
    lightmap.desc.usageMode = 4;
    lightmap.desc.colorSpace = 1;
    TexEnv& env = *m_Scope.Builtins().GetTexEnvParam(Name("lightmap").BuiltinIndex());
    Vector4f texelSize, decode;
    int32_t texelSlot = -1, decodeSlot = -1;
    ASSERT_TRUE(FindBuiltinVector("lightmap_TexelSize", texelSlot));
    ASSERT_TRUE(FindBuiltinVector("lightmap_HDR", decodeSlot));
    // Each result goes to two places, the vector passed by pointer and the built-in slot passed by
    // index, and both are compared below.
    env.SetTextureWithParams(lightmap.AsTexture(), &texelSize, texelSlot, &decode, decodeSlot);
    SetActiveColorSpaceHook(nullptr);

    EXPECT_EQ(env.GetTexture(), 90);
    EXPECT_EQ(texelSize, Vector4f(1.0f / 32, 1.0f / 16, 32, 16));
    EXPECT_EQ(m_Scope.Builtins().GetVectorParam(texelSlot), texelSize);
    EXPECT_EQ(decode, Vector4f(5, 1, 1, 7));  // usage 4, the texture's colour space (linear player), intensity 1
    EXPECT_EQ(m_Scope.Builtins().GetVectorParam(decodeSlot), decode);

    // A null texture unbinds. Null pointers with slot -1 ask for no outputs.
    env.SetTextureWithParams(nullptr, nullptr, -1, nullptr, -1);
    EXPECT_EQ(env.GetTexture(), 0);
    EXPECT_TRUE(lightmap.users.empty());
}

TEST(TexEnvDefaults, OneEnvironmentPerDimension)
{
    for (int32_t d = 0; d < Tessary::kTexEnvDimCount; ++d) {
        const TexEnv& env = *Tessary::GetDefaultTexEnv(d);
        EXPECT_EQ(env.GetTextureDimension(), d);
        EXPECT_EQ(env.GetPropertyDimension(), d);
        EXPECT_EQ(env.GetTexture(), 0);
        EXPECT_EQ(env.GetDefaultTextureName(), -1);
    }
    // A dimension outside the table is answered with the entry for 0 instead of null.
    EXPECT_EQ(Tessary::GetDefaultTexEnv(9), Tessary::GetDefaultTexEnv(0));
    EXPECT_STREQ(Tessary::GetTextureDimensionName(Tessary::kTexEnvDimCube), "cubemap");
    EXPECT_STREQ(Tessary::GetTextureDimensionName(0), "NONE");
    EXPECT_STREQ(Tessary::GetTextureDimensionName(5), "any");
}

TEST(TextureCombiner, ExpressionsEncodeAndDecode)
{
    const uint32_t tex = TextureCombiner::kSourceTexture;
    const uint32_t prev = TextureCombiner::kSourcePrevious;
    const uint32_t constant = TextureCombiner::kSourceConstant;
    const uint32_t primary = TextureCombiner::kSourcePrimary;
    const uint32_t alpha = TextureCombiner::kArgumentAlpha;
    const uint32_t oneMinus = TextureCombiner::kArgumentOneMinus;
    struct Case {
        const char* expression;
        uint32_t word;
        int32_t operation;
        int32_t sources[3];
        int32_t modifiers[3];
        int32_t scale;
        // The word above is written out by hand, so Encode and Decode are each checked against a
        // fixed value. A matching mistake in both could not cancel out.
        uint32_t encoded;  // what Encode gives for the expression
    };
    // For ONE - TEXTURE + PREVIOUS ALPHA QUAD, argument 0 is 1 | 8 = 9 in bits 16-23, the
    // operation 2 is in bits 8-15, argument 1 is 0 | 4 = 4 in the low byte and the scale 4 is on
    // top: 0x04090204. Decoding splits 9 into source 1 and modifier 2.
    const Case kCases[] = {
        {"TEXTURE",
         0x01010000u,
         TextureCombiner::kOpReplace,
         {1, 0, 0},
         {0, 0, 0},
         1,
         TextureCombiner::Encode(TextureCombiner::kOpReplace, tex, 0, 0, 1)},
        {"TEXTURE ALPHA",
         0x01050004u,
         TextureCombiner::kOpReplace,
         {1, 0, 0},
         {1, 1, 0},
         1,
         TextureCombiner::AlphaCombiner(TextureCombiner::Encode(TextureCombiner::kOpReplace, tex, 0, 0, 1))},
        {"TEXTURE * PRIMARY DOUBLE",
         0x02010103u,
         TextureCombiner::kOpModulate,
         {1, 3, 0},
         {0, 0, 0},
         2,
         TextureCombiner::Encode(TextureCombiner::kOpModulate, tex, primary, 0, 2)},
        {"ONE - TEXTURE + PREVIOUS ALPHA QUAD",
         0x04090204u,
         TextureCombiner::kOpAdd,
         {1, 0, 0},
         {2, 1, 0},
         4,
         TextureCombiner::Encode(TextureCombiner::kOpAdd, tex | oneMinus, prev | alpha, 0, 4)},
        {"PRIMARY - CONSTANT",
         0x01030402u,
         TextureCombiner::kOpSubtract,
         {3, 2, 0},
         {0, 0, 0},
         1,
         TextureCombiner::Encode(TextureCombiner::kOpSubtract, primary, constant, 0, 1)},
        {"TEXTURE LERP(CONSTANT) PREVIOUS",
         0x01018200u,
         TextureCombiner::kOpLerp,
         {1, 0, 2},
         {0, 0, 1},
         1,
         TextureCombiner::Encode(TextureCombiner::kOpLerp, tex, prev, constant, 1)},
        {"TEXTURE LERP(ONE - PRIMARY) PREVIOUS",
         0x01018B00u,
         TextureCombiner::kOpLerp,
         {1, 0, 3},
         {0, 0, 3},
         1,
         TextureCombiner::Encode(TextureCombiner::kOpLerp, tex, prev, primary | oneMinus, 1)},
        {"TEXTURE * CONSTANT + PREVIOUS",
         0x0101A200u,
         TextureCombiner::kOpMultiplyAdd,
         {1, 0, 2},
         {0, 0, 1},
         1,
         TextureCombiner::Encode(TextureCombiner::kOpMultiplyAdd, tex, prev, constant, 1)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(c.encoded, c.word);
        const TextureCombiner::Decoded d = TextureCombiner::Decode(c.word);
        EXPECT_EQ(d.operation, c.operation);
        EXPECT_EQ(d.scale, c.scale);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.sources[i], c.sources[i]) << "argument " << i;
            EXPECT_EQ(d.modifiers[i], c.modifiers[i]) << "argument " << i;
        }
    }
    // A stage nobody filled in names no texture, yet its words already replace with the texture.
    // In the alpha word 0x01050004, the 5 in bits 16-23 is source 1 with the alpha modifier.
    const Tessary::TextureStage stage;
    EXPECT_EQ(stage.texture, -1);
    EXPECT_EQ(TextureCombiner::Decode(stage.colorCombiner).sources[0], TextureCombiner::kSourceTexture);
    EXPECT_EQ(TextureCombiner::Decode(stage.alphaCombiner).modifiers[0], TextureCombiner::kModifierAlpha);
    EXPECT_EQ(stage.constantColor.nameIndex, -1);
    EXPECT_EQ(stage.constantColor.val[3].nameIndex, -1);
}

}  // namespace

}  // namespace TexEnvTestsFile
