#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

TEST(BuiltinShaderParams, TellingRowsOfTheTables)
{
    EXPECT_STREQ(GetBuiltinVectorName(0), "vexil_LightColor0");
    EXPECT_STREQ(GetBuiltinVectorName(36), "_ProjectionParams");
    EXPECT_STREQ(GetBuiltinVectorName(58), "vexil_LODFade");
    EXPECT_STREQ(GetBuiltinVectorName(59), "vexil_LightmapST");
    EXPECT_STREQ(GetBuiltinVectorName(68), "_Time");
    EXPECT_STREQ(GetBuiltinVectorName(106), "white_TexelSize");
    EXPECT_STREQ(GetBuiltinVectorName(127), "white_HDR");
    EXPECT_STREQ(GetBuiltinVectorName(155), "_glesFFColor");
    EXPECT_STREQ(GetBuiltinVectorName(179), "_glesLightColor7");
    EXPECT_STREQ(GetBuiltinVectorName(180), "");
    EXPECT_STREQ(GetBuiltinMatrixName(0), "vexil_MatrixV");
    EXPECT_STREQ(GetBuiltinMatrixName(5), "_World2Shadow");
    EXPECT_STREQ(GetBuiltinMatrixName(9), "vexil_LightmapMatrix");
    EXPECT_STREQ(GetBuiltinMatrixName(16), "vexil_CameraInvProjection");
    EXPECT_STREQ(GetBuiltinTextureName(0), "white");
    EXPECT_STREQ(GetBuiltinTextureName(7), "bump");
    EXPECT_STREQ(GetBuiltinTextureName(8), "blackCube");
    EXPECT_STREQ(GetBuiltinTextureName(23), "_PlanarReflectionTex2");
    EXPECT_STREQ(GetBuiltinInstanceMatrixName(6), "_glesNormalMatrix");
}

// Every canonical name is found at its own index, and no name appears twice in a group.
TEST(BuiltinShaderParams, EveryCanonicalNameFindsItsIndex)
{
    struct Group {
        const char* (*name)(int32_t);
        bool (*find)(const char*, int32_t&);
        int32_t count;
    };
    const Group kGroups[] = {
        {GetBuiltinInstanceMatrixName, FindBuiltinInstanceMatrix, kBuiltinInstanceMatrixCount},
        {GetBuiltinVectorName, FindBuiltinVector, kBuiltinVectorCount},
        {GetBuiltinMatrixName, FindBuiltinMatrix, kBuiltinMatrixCount},
        {GetBuiltinTextureName, FindBuiltinTexture, kBuiltinTextureCount},
    };
    for (const Group& group : kGroups) {
        std::set<std::string> seen;
        for (int32_t i = 0; i < group.count; ++i) {
            SCOPED_TRACE(group.name(i));
            int32_t index = -1;
            EXPECT_TRUE(group.find(group.name(i), index));
            EXPECT_EQ(index, i);
            EXPECT_TRUE(seen.insert(group.name(i)).second);
        }
    }
}

TEST(BuiltinShaderParams, LookupsAreExactAndStayInTheirGroup)
{
    int32_t index = 99;
    EXPECT_FALSE(FindBuiltinVector("VERTEX", index));
    EXPECT_FALSE(FindBuiltinVector("_time", index));
    EXPECT_FALSE(FindBuiltinVector("white", index));
    EXPECT_FALSE(FindBuiltinTexture("white_TexelSize", index));
    EXPECT_FALSE(FindBuiltinVector(nullptr, index));
    EXPECT_EQ(index, 99);
    EXPECT_TRUE(FindBuiltinVector("glstate_light0_attenuation", index));
    EXPECT_EQ(index, 24);
    EXPECT_TRUE(FindBuiltinMatrix("vexil_World2Shadow2", index));
    EXPECT_EQ(index, 7);
}

TEST(BuiltinShaderParams, RegisterInstanceMatrixFillsOnlyItsRecord)
{
    BuiltinInstanceMatrixParam table[kBuiltinInstanceMatrixCount];
    EXPECT_TRUE(RegisterBuiltinInstanceMatrix(table, "_World2Object", 12, 4, 4, 0));
    EXPECT_FALSE(RegisterBuiltinInstanceMatrix(table, "vexil_MatrixV", 3, 4, 4, 0));
    for (int32_t i = 0; i < kBuiltinInstanceMatrixCount; ++i) {
        SCOPED_TRACE(i);
        const BuiltinInstanceMatrixParam& record = table[i];
        if (i == kShaderInstanceMatInvM) {
            EXPECT_EQ(record.index, 12);
            EXPECT_EQ(record.rows, 4);
            EXPECT_EQ(record.columns, 4);
        } else {
            EXPECT_EQ(record.index, -1);
            EXPECT_EQ(record.rows, 0);
        }
    }
}

TEST(BuiltinShaderParams, ValueBlockDefaults)
{
    BuiltinShaderParamValues values;
    for (int32_t i = 0; i < kBuiltinVectorCount; ++i) {
        const bool lightPosition = i >= kShaderVecLightPosition0 && i < kShaderVecLightPosition0 + 8;
        EXPECT_EQ(values.GetVectorParam(i), Vector4f(lightPosition ? 1.0f : 0.0f, 0, 0, 0)) << i;
    }
    for (int32_t i = 0; i < kBuiltinMatrixCount; ++i)
        for (int32_t e = 0; e < 16; ++e)
            EXPECT_EQ(values.GetMatrixParam(i)[e], 0.0f);
    for (int32_t i = 0; i < kBuiltinTextureCount; ++i) {
        const Tessary::TexEnv& env = *values.GetTexEnvParam(i);
        EXPECT_EQ(env.GetTextureDimension(), 0) << i;
        EXPECT_EQ(env.GetPropertyDimension(), 5) << i;
        EXPECT_EQ(env.GetTexture(), 0) << i;
        EXPECT_EQ(env.GetDefaultTextureName(), -1) << i;
        EXPECT_EQ(env.GetScaleX(), 1.0f) << i;
        EXPECT_EQ(env.GetTextureScaleY(), 1.0f) << i;
    }
}

TEST(ShaderChannels, NamesAreMatchedAfterUpperCasing)
{
    struct Case {
        const char* name;
        ShaderChannel channel;
    };
    const Case kCases[] = {
        {"VERTEX", kShaderChannelVertex},
        {"normal", kShaderChannelNormal},
        {"Color", kShaderChannelColor},
        {"TEXCOORD", kShaderChannelTexCoord0},
        {"texcoord2", kShaderChannelTexCoord2},
        {"TEXCOORD3", kShaderChannelTexCoord3},
        {"tangent", kShaderChannelTangent},
        {"TEXCOORD0", kShaderChannelNone},
        {"TEXCOORD4", kShaderChannelNone},
        {"", kShaderChannelNone},
        {"VERTEXVERTEXVERTEX", kShaderChannelNone},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShaderChannelFromName(c.name), c.channel);
    }
    EXPECT_EQ(ShaderChannelFromName(nullptr), kShaderChannelNone);
}

TEST(ShaderChannels, AssignmentBindsAndUnbinds)
{
    ShaderChannelAssignment channels;
    EXPECT_EQ(channels.targetMap, 0u);
    EXPECT_EQ(channels.sourceMap, 0u);
    EXPECT_EQ(channels.GetSourceForTarget(0), kShaderChannelNone);

    channels.Bind(kShaderChannelVertex, 0);
    channels.Bind(kShaderChannelTexCoord1, 5);
    channels.Bind(kShaderChannelNormal, -1);  // used, feeds nothing
    EXPECT_EQ(channels.targetMap, (1u << 0) | (1u << 5));
    EXPECT_EQ(channels.sourceMap,
              (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord1) | (1u << kShaderChannelNormal));
    EXPECT_EQ(channels.GetSourceForTarget(5), kShaderChannelTexCoord1);

    channels.Unbind(5);
    EXPECT_EQ(channels.targetMap, 1u);
    EXPECT_EQ(channels.channels[5], 0xFF);
    EXPECT_NE(channels.sourceMap & (1u << kShaderChannelTexCoord1), 0u);  // still marked as used
}

}  // namespace
