// GPU skinning through transform feedback against a plain CPU reference, and the choice of bone storage.
#include "Runtime/GraphicsDevice/GLES/TransformFeedbackSkinningGLES.h"

#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/GraphicsDevice/GLES/GpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Textures/TextureFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// An odd count that is no multiple of four, so a batch that assumed padded or grouped vertices
// would show at the tail.
constexpr int kVertices = 37;

// A rotation about z by angle, a scale and a translation, column-major.
Matrix4x4f Bone(float angle, float scale, float tx, float ty, float tz)
{
    // Elements are laid out by column: index 4 is row 0 of column 1, and 12 to 14 hold the
    // translation. The scale is uniform, so the same 3x3 part turns normals correctly once they
    // are normalised, and no inverse transpose is needed.
    Matrix4x4f m;
    std::memset(m.m_Data, 0, sizeof(m.m_Data));
    m[0] = std::cos(angle) * scale;
    m[1] = std::sin(angle) * scale;
    m[4] = -std::sin(angle) * scale;
    m[5] = std::cos(angle) * scale;
    m[10] = scale;
    m[12] = tx;
    m[13] = ty;
    m[14] = tz;
    m[15] = 1.0f;
    return m;
}

// Holds the three GL buffers a skinning run needs: 0 the source vertices, 1 the skin stream, 2 the
// destination that the transform feedback fills.
class TFSkinningTest : public GLESRenderTest {
protected:
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // checked here before any GL call is made.
        if (HasFatalFailure())
            return;
        ResetProgramBindingGLES();
        glGenBuffers(3, m_Buffers);
    }
    void TearDown() override
    {
        // The cache goes first, while the context that owns its programs still exists. Emptying it
        // also lets the next test count cached shaders from zero.
        ClearTFSkinningCache();
        glDeleteBuffers(3, m_Buffers);
        GLESRenderTest::TearDown();
    }

    // Skins kVertices positions and normals with the given bones per vertex and compares with the CPU.
    void SkinAndCompare(int bonesPerVertex, int boneCount, float tolerance = 1e-5f)
    {
        std::vector<Matrix4x4f> bones;
        // Each bone gets its own angle, scale and offset, so a wrong index changes the result.
        // Bone 10, for example, turns by 1 radian, scales by 1.1 and moves by (10, -5, 0.25).
        for (int b = 0; b < boneCount; ++b)
            bones.push_back(Bone(0.1f * float(b), 1.0f + 0.01f * float(b), float(b), -0.5f * float(b), 0.25f));
        TransformFeedbackSkinPoseBuffer pose;
        UpdateSkinPoseBuffer(pose, bones.data(), boneCount);

        std::vector<float> source;  // position, normal
        std::vector<UInt8> skin;
        std::vector<float> expected;
        for (int v = 0; v < kVertices; ++v) {
            // The normal has unit length (0.36 + 0.64 = 1) and leans away from the z axis, so the
            // rotation about z shows in it.
            const float p[3] = {0.1f * float(v), 1.0f - 0.05f * float(v), 0.3f};
            const float n[3] = {0.0f, 0.6f, 0.8f};
            source.insert(source.end(), {p[0], p[1], p[2], n[0], n[1], n[2]});
            float weights[4] = {1, 0, 0, 0};
            // The modulo keeps the indices inside the palette and makes them wrap: with 13 bones,
            // vertex 12 uses bones 12, 0, 1 and 2.
            UInt32 indices[4] = {UInt32(v % boneCount), UInt32((v + 1) % boneCount), UInt32((v + 2) % boneCount),
                                 UInt32((v + 3) % boneCount)};
            // The weights of each case add up to 1 and differ from one another, so swapped weights
            // or a dropped influence move the vertex.
            if (bonesPerVertex == 2) {
                weights[0] = 0.7f;
                weights[1] = 0.3f;
            } else if (bonesPerVertex == 4) {
                weights[0] = 0.4f;
                weights[1] = 0.3f;
                weights[2] = 0.2f;
                weights[3] = 0.1f;
            }
            const auto append = [&](const void* data, size_t bytes) {
                const UInt8* at = static_cast<const UInt8*>(data);
                skin.insert(skin.end(), at, at + bytes);
            };
            // With one bone the stream holds just a 4-byte index and no weight. Two bones take 8
            // bytes of weights and 8 of indices, 16 in all; four bones take 32.
            if (bonesPerVertex == 1) {
                append(indices, 4);
            } else {
                append(weights, size_t(bonesPerVertex) * 4);
                append(indices, size_t(bonesPerVertex) * 4);
            }
            // The CPU reference: the weighted sum of the bone transforms.
            float outP[3] = {}, outN[3] = {};
            for (int i = 0; i < bonesPerVertex; ++i) {
                const Matrix4x4f& m = bones[indices[i]];
                // The palette is read by column here, so row r uses elements r, r + 4, r + 8 and r
                // + 12. The normal leaves out the last one, because a translation must not move a
                // direction.
                for (int r = 0; r < 3; ++r) {
                    outP[r] += weights[i] * (m[r] * p[0] + m[r + 4] * p[1] + m[r + 8] * p[2] + m[r + 12]);
                    outN[r] += weights[i] * (m[r] * n[0] + m[r + 4] * n[1] + m[r + 8] * n[2]);
                }
            }
            // Bone scales and blending change the length of the summed normal, so the reference is
            // normalised after the sum, not bone by bone.
            const float length = std::sqrt(outN[0] * outN[0] + outN[1] * outN[1] + outN[2] * outN[2]);
            expected.insert(expected.end(),
                            {outP[0], outP[1], outP[2], outN[0] / length, outN[1] / length, outN[2] / length});
        }
        glBindBuffer(GL_ARRAY_BUFFER, m_Buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(source.size() * 4), source.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, m_Buffers[1]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(skin.size()), skin.data(), GL_STATIC_DRAW);

        // The stride of 24 is six floats, a position and a normal, matching mask bits 1 and 2.
        // Flushing at once matters: a job left in the queue would leave nothing to read in the
        // destination below.
        SkinOnGPU(m_Buffers[2], m_Buffers[0], 24, pose, m_Buffers[1], kVertices, bonesPerVertex, 1u | 2u, true);

        glBindBuffer(GL_ARRAY_BUFFER, m_Buffers[2]);
        // OpenGL ES 3.0 has no glGetBufferSubData, so the result is read through a mapping of 37 *
        // 24 = 888 bytes.
        const float* skinned =
            static_cast<const float*>(glMapBufferRange(GL_ARRAY_BUFFER, 0, kVertices * 24, GL_MAP_READ_BIT));
        ASSERT_NE(skinned, nullptr);
        // The tolerance is absolute for values up to 1 and relative above that: at 1e-5, an
        // expected 12 may be off by 1.2e-4.
        for (int i = 0; i < kVertices * 6; ++i)
            EXPECT_NEAR(skinned[i], expected[size_t(i)], tolerance * std::max(1.0f, std::fabs(expected[size_t(i)])))
                << "float " << i << ", " << bonesPerVertex << " bones";
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }

    GLuint m_Buffers[3] = {};
};

TEST_F(TFSkinningTest, GPUSkinningEqualsTheCPUForOneTwoAndFourBones)
{
    // Bone count, storage and channel mask stay the same through the loop, so the shaders differ
    // only in bones per vertex, and three runs leave three cache entries.
    for (int bones : {1, 2, 4})
        SkinAndCompare(bones, 13);  // 16 bones in the shader
    EXPECT_EQ(GetTFSkinningCacheSize(), 3u);
}

TEST_F(TFSkinningTest, EachBoneStorageSkinsAlike)
{
    GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    // The caps are shared by the whole process, so they are copied before the test narrows them
    // and put back at the end.
    const GraphicsCapsGLES saved = gles;
    gles.maxVertexUniformComponents = 16;  // no uniform arrays
    // 20 bones round up to 24, and 24 bones of three rows with four floats each need 288
    // components, far more than the 16 allowed above.
    SkinAndCompare(2, 20);                 // a uniform block
    gles.useUniformBuffers = false;
    // A texture: the vertex stage's sampler has the default low precision, which the driver takes at half
    // precision for the fetched rows (relative error near 2e-4).
    SkinAndCompare(4, 20, 1e-3f);
    gles = saved;
}

TEST_F(TFSkinningTest, TheStorageChangesAbove80BonesAndTexturesRotate)
{
    GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    const GraphicsCapsGLES saved = gles;
    gles.maxVertexUniformComponents = 1024;
    // The matrices are never used to skin here, so 100 copies of the identity will do; only the
    // rounding and the chosen storage are checked.
    std::vector<Matrix4x4f> bones(100, Bone(0, 1, 0, 0, 0));
    TransformFeedbackSkinPoseBuffer pose;
    // 13 rounds up to 16, 80 is already a multiple of 8, and 81 becomes 88. At twelve floats a
    // bone, 80 bones fill 960 of the 1024 components, while 88 would need 1056.
    UpdateSkinPoseBuffer(pose, bones.data(), 13);
    EXPECT_EQ(pose.GetBoneCount(), 16);
    UpdateSkinPoseBuffer(pose, bones.data(), 80);
    ASSERT_NE(pose.method, nullptr);
    EXPECT_EQ(pose.method->kind, 0);
    UpdateSkinPoseBuffer(pose, bones.data(), 81);
    EXPECT_EQ(pose.GetBoneCount(), 88);
    EXPECT_EQ(pose.method->kind, 1);

    gles.useUniformBuffers = false;
    TransformFeedbackSkinPoseBuffer textured;
    UpdateSkinPoseBuffer(textured, bones.data(), 81);
    ASSERT_EQ(textured.method->kind, 2);
    std::vector<SInt32> used;
    // Four steps for three textures, so that the return to the first one is seen too. AfterDraw
    // does the advancing, which is why the index is read before it.
    for (int draw = 0; draw < 4; ++draw) {
        used.push_back(textured.method->CurrentIndex());
        textured.method->AfterDraw();
    }
    EXPECT_EQ(used, (std::vector<SInt32>{0, 1, 2, 0}));
    gles = saved;
}

// A pass that reads a uniform block at binding point 0 and a texture on unit 0, the two places the skinning
// binds its bones.
const char kBlockAndTextureSource[] =
    "!!GLES3"
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 _glesVertex;\n"
    "void main() { gl_Position = _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform Block { lowp vec4 _Tint; };\n"
    "uniform sampler2D _MainTex;\n"
    "out lowp vec4 fragColor;\n"
    "void main() { fragColor = _Tint * texture(_MainTex, vec2(0.5)); }\n"
    "#endif\n";

// Draws a tinted, textured pass through the device before and after skinning, with the bones going
// through the same binding places that the pass uses.
class TFSkinningBetweenDrawsTest : public TFSkinningTest {
protected:
    void SetUp() override
    {
        TFSkinningTest::SetUp();
        if (HasFatalFailure())
            return;
        Tessary::CreateGlobalProperties();
        m_Program.reset(Device().CreateGpuProgram(kBlockAndTextureSource, m_Output));
        ASSERT_NE(dynamic_cast<GlslGpuProgramGLES*>(m_Program.get()), nullptr);
        ASSERT_TRUE(m_Program->IsSupported());
        ASSERT_EQ(m_Output.GetParameterSet()->GetConstantBuffers().size(), 1u);
        // The test proves something only if the block sits at point 0, where the skinning puts its
        // own block, so the slot is asserted and not assumed.
        ASSERT_EQ(m_Output.GetParameterSet()->GetConstantBuffers()[0].bindIndex, 0);
        m_Texture = AllocateGfxTextureID();
        // 4 by 4 texels of four bytes, all 255: sampling gives 1 in every channel, and the pixel
        // equals the tint.
        const std::vector<UInt8> white(4 * 4 * 4, 255);
        Device().UploadTexture2D(m_Texture, kTexDim2D, white.data(), SInt32(white.size()), 4, 4, kTexFormatRGBA32, 1, 0,
                                 kTexUsageNone, kTexColorSpaceLinear);
        Device().SetTextureParams(m_Texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false,
                                  kTexColorSpaceLinear);
        m_Sheet.SetVector(FastPropertyName::FromString("_Tint"), Vector4f(0.0f, 0.4f, 1.0f, 1.0f));
        m_Sheet.SetRawTexture(FastPropertyName::FromString("_MainTex"), m_Texture, 4, 4, 0.25f, 0.25f, 1, 1);
        GfxDepthStateDesc noDepth;
        // DrawPass draws at the same depth several times in one test, so depth testing is switched
        // off to keep a later quad from being rejected.
        noDepth.depthFunc = kGfxCompareDisabled;
        noDepth.depthWrite = 0;
        Device().SetDepthState(Device().CreateDepthState(noDepth));
    }
    void TearDown() override
    {
        // The sheet lets go of the texture before it is deleted, and the base TearDown comes last
        // because the steps before it still need the device.
        m_Sheet.DetachTextures();
        // TearDown runs even when an assertion stopped SetUp early, in which case no id was
        // allocated.
        if (m_Texture != 0)
            Device().DeleteTexture(m_Texture);
        m_Program.reset();
        ConstantBuffersGLES::Clear();
        Tessary::DestroyGlobalProperties();
        TFSkinningTest::TearDown();
    }
    // The pass over the whole target, as a frame's draw sets it: the pixel in the middle.
    std::array<uint8_t, 4> DrawPass()
    {
        GpuProgramParameterSet& set = *m_Output.GetParameterSet();
        std::vector<UInt8> values(size_t(set.GetValuesSize()));
        set.PrepareValues(&m_Sheet, &Tessary::GetGlobalProperties()->sheet, values.data(), values.data());
        GpuProgram* programs[kShaderTypeCount] = {};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        const UInt8* buffers[kShaderTypeCount] = {};
        // The one program holds both stages and goes in the vertex slot; the other slots stay
        // null.
        programs[kShaderVertex] = m_Program.get();
        params[kShaderVertex] = &set;
        buffers[kShaderVertex] = values.data();
        Device().SetShadersThreadable(programs, params, buffers);
        const float corners[4][3] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
        DrawTestQuad(*m_Output.GetChannelAssignment(), corners);
        return ReadPixel(kSize / 2, kSize / 2);
    }

    CreateGpuProgramOutput m_Output;
    std::unique_ptr<GpuProgram> m_Program;
    Tessary::PropertySheet m_Sheet;
    TextureID m_Texture = 0;
};

// The draw after the skinning finds its block and texture where the device last put them; bound behind the
// device's records, the skinning left point 0 empty and unit 0 without a texture, and the draw came out black.
TEST_F(TFSkinningBetweenDrawsTest, ADrawAfterSkinningReadsItsOwnBlockAndTexture)
{
    GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    const GraphicsCapsGLES saved = gles;
    gles.maxVertexUniformComponents = 16;  // no uniform arrays
    // The tint (0, 0.4, 1, 1) in bytes: 0.4 * 255 = 102.
    const std::array<uint8_t, 4> tinted = {0, 102, 255, 255};
    for (const auto& [name, uniformBuffers] :
         {std::pair{"bones in a uniform block", true}, std::pair{"bones in a texture", false}}) {
        SCOPED_TRACE(name);
        gles.useUniformBuffers = uniformBuffers;
        // This first draw makes the device record its block and texture bindings. Without it, the
        // draw after the skinning would bind them afresh and could not show a stale record.
        EXPECT_EQ(DrawPass(), tinted);
        SkinAndCompare(2, 20, 1e-3f);
        EXPECT_EQ(DrawPass(), tinted);
        // Skinned again between two draws of a frame: the same.
        SkinAndCompare(2, 20, 1e-3f);
        EXPECT_EQ(DrawPass(), tinted);
    }
    gles = saved;
}

// Needs no GL context, since the generator only builds text. The comparison is exact, so a change
// in spacing fails as well.
TEST(TFSkinningTextTest, ANormalAndTangentFreeShaderCapturesOnlyPositions)
{
    // 16 bones in a uniform array, one bone per vertex, positions only: no weight input is
    // declared, and the array has 16 * 3 vectors. GET_MATRIX places the stored rows as columns,
    // which is why the shader multiplies with the vector on the left.
    const std::string text = GenerateTFSkinningShader(16, 0, 1, 1u);
    EXPECT_EQ(text,
              "#version 300 es\n\nconst int max_bone_count = 16;\n"
              "const highp float max_bone_count_inv = 1.0 / float(max_bone_count); \n"
              "const highp float half_texel = 0.5 * max_bone_count_inv; \n"
              "layout(location=0) in vec3 in_vertex;\nlayout(location=4) in int in_boneIndices;\n"
              "out vec3 out_pos;\n\nuniform vec4 bones[max_bone_count*3];\n"
              "#define GET_MATRIX(idx) mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], "
              "bones[int(idx)*3 + 2], vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n"
              "\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n"
              "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n}\n");
}

}  // namespace
