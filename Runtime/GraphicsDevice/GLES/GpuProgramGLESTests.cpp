// GLSL programs on the OpenGL ES 3.0 device: building from "!!GLES3" sources, what the linked program reports
// becoming the parameter set, uploads from the prepared values, and the cache of program binaries.
#include "Runtime/GraphicsDevice/GLES/GpuProgramGLES.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/GLESTestPrograms.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Shaders/ShaderValues.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace GpuProgramGLESTestsFile {

namespace {

using Pixel = std::array<uint8_t, 4>;

// Text seen for the first time gets the next free index; the two-block test below counts on this
// to place one name exactly 0x10000 after another.
FastPropertyName Name(const char* text) { return FastPropertyName::FromString(text); }

// The vertex stage comes from the shared macro, and the fragment stage writes _Color unchanged, so
// a pixel read back is the sheet's colour times 255. One cache test searches this text for
// "fragColor = _Color", so rewording that statement breaks that test too.
const char kQuadSource[] = VEXIL_GLES3_MVP_VERTEX_STAGE
    "#ifdef FRAGMENT\n"
    "uniform lowp vec4 _Color;\n"
    "out lowp vec4 fragColor;\n"
    "void main() { fragColor = _Color; }\n"
    "#endif\n";

// Keeps what Create makes alive until TearDown and gives the tests the steps of a draw: values
// prepared from a sheet, the program applied, the per-draw matrices, then a quad. Params,
// Channels, Find, Apply and SetMVP work on the output of the latest Create, so the order of
// creations matters within a test.
class GpuProgramGLESTest : public GLESProgramTest {
protected:
    void SetUp() override
    {
        GLESProgramTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be asked for here before going on.
        if (HasFatalFailure())
            return;
        Tessary::CreateGlobalProperties();
    }
    void TearDown() override
    {
        // Programs and the vertex buffer are released before the base TearDown, because deleting
        // GL objects needs a current context.
        m_Programs.clear();
        m_Outputs.clear();
        if (m_VertexBuffer != 0)
            glDeleteBuffers(1, &m_VertexBuffer);
        Tessary::DestroyGlobalProperties();
        GLESProgramTest::TearDown();
    }

    // The fixture owns the program, so the returned pointer must not be deleted and holds until
    // TearDown. It is null when the device gives no program or one of another class. A program
    // that failed to build still comes back, which is why tests check IsSupported separately.
    GlslGpuProgramGLES* Create(const char* source)
    {
        // Each output has its own heap allocation, so references from Params() and Channels()
        // survive the vector growing at a later Create.
        m_Outputs.push_back(std::make_unique<CreateGpuProgramOutput>());
        // The tests that look for shader messages in the console expect this exact name in them.
        m_Outputs.back()->name = "Test/Shader";
        GpuProgram* program = Device().CreateGpuProgram(source, *m_Outputs.back());
        m_Programs.emplace_back(program);
        return dynamic_cast<GlslGpuProgramGLES*>(program);
    }
    // Needs at least one Create before it. After a second Create, the first program's set can no
    // longer be reached through this.
    GpuProgramParameterSet& Params() { return *m_Outputs.back()->GetParameterSet(); }
    ShaderChannelAssignment& Channels() { return *m_Outputs.back()->GetChannelAssignment(); }

    // Null when the set has no value parameter of that name, which tests use to show that a
    // uniform was dropped. The pointer refers into the latest output's set.
    const GpuProgramParameterSet::ValueParameter* Find(const char* name)
    {
        return Params().FindValueParam(Name(name).index);
    }

    std::vector<UInt8> Prepare(GpuProgramParameterSet& set)
    {
        // The set itself says how many bytes its values take; PrepareValues writes through a bare
        // pointer, so a smaller buffer would be overrun.
        std::vector<UInt8> buffer(size_t(set.GetValuesSize()));
        // Values are looked up in the test's own sheet and in the global one, which is why SetUp
        // creates the global properties first.
        set.PrepareValues(&m_Sheet, &Tessary::GetGlobalProperties()->sheet, buffer.data(), buffer.data());
        return buffer;
    }

    // The program applied with the values prepared from the sheet, as the draw path applies it.
    void Apply(GlslGpuProgramGLES& program)
    {
        // The values are laid out for the latest set, so the program passed in must be the one
        // Create returned last; another program's uniform locations need not match. The sheet is
        // read here, so vectors set on it after Apply do not reach the draw.
        const std::vector<UInt8> values = Prepare(Params());
        ApplyGpuProgramGLES(program, Params(), values.data());
    }

    // What the draw path does after applying: the per-draw matrices, here an MVP that scales.
    void SetMVP(float scale)
    {
        Matrix4x4f matrices[kBuiltinInstanceMatrixCount];
        // The whole array is handed to the upload, so matrices other than the MVP are given
        // defined contents, all zeros.
        for (Matrix4x4f& m : matrices)
            std::memset(m.m_Data, 0, sizeof(m.m_Data));
        Matrix4x4f& mvp = matrices[kShaderInstanceMatMVP];
        // Elements 0, 5 and 10 scale x, y and z, while 15 stays 1 so that w is kept. With scale
        // 0.5 the corner (-1, -1, 0, 1) becomes (-0.5, -0.5, 0, 1); scaling w as well would cancel
        // the effect in the perspective division.
        mvp[0] = mvp[5] = mvp[10] = scale;
        mvp[15] = 1.0f;
        UploadInstanceMatricesGLES(Params(), matrices);
    }

    // A full-viewport quad through attribute 0 (scaled by the MVP).
    void DrawQuad()
    {
        // Four corners of four floats each, in strip order: bottom left, bottom right, top left,
        // top right. Two triangles then cover the whole of clip space when the MVP's scale is 1.
        static const float quad[] = {-1, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 1};
        // Made at the first draw of a test and kept for later ones, as the corners never change.
        if (m_VertexBuffer == 0) {
            glGenBuffers(1, &m_VertexBuffer);
            glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
            glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
        }
        // Bound again for each draw, since glVertexAttribPointer takes whichever buffer is bound
        // at that moment and other code may have bound another since.
        glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
        glEnableVertexAttribArray(0);
        // Location 0 is where programs bind _glesVertex. The stride of 16 bytes is one corner of
        // four floats, and the null pointer is offset 0 in the bound buffer.
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
        // With depth test and blending off, each covered pixel takes the shader's output as it is,
        // whatever earlier state or target contents were.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);  // the device culls back faces; the quad winds either way here
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    Tessary::PropertySheet m_Sheet;
    // Filled in step with m_Programs: entry i holds the parameter set and channels of program i.
    std::vector<std::unique_ptr<CreateGpuProgramOutput>> m_Outputs;
    std::vector<std::unique_ptr<GpuProgram>> m_Programs;
    // Stays 0 until the first DrawQuad, and TearDown then has nothing to delete.
    GLuint m_VertexBuffer = 0;
};

// Runs the whole path from source text to pixels. The target is cleared to blue first, so a draw
// that does nothing cannot pass for the orange quad.
TEST_F(GpuProgramGLESTest, AQuadWithTheBuiltinMVPDrawsItsColour)
{
    GlslGpuProgramGLES* program = Create(kQuadSource);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->IsSupported());
    ASSERT_NE(program->GetGLProgram(), 0u);
    EXPECT_EQ(Channels().GetSourceForTarget(0), kShaderChannelVertex);

    m_Sheet.SetVector(Name("_Color"), Vector4f(1.0f, 0.2f, 0.0f, 1.0f));
    ClearTo(0, 0, 1);
    Apply(*program);
    SetMVP(0.5f);
    DrawQuad();
    // The green of 0.2 reads back as 0.2 * 255 = 51. At scale 0.5 the quad spans -0.5 to 0.5 in
    // clip space, which is kSize / 4 to kSize * 3 / 4 in pixels, so the next two checks sit two
    // pixels inside and two pixels outside its corner.
    EXPECT_EQ(ReadPixel(kSize / 2, kSize / 2), (Pixel{255, 51, 0, 255}));
    EXPECT_EQ(ReadPixel(kSize / 4 + 2, kSize / 4 + 2), (Pixel{255, 51, 0, 255}));
    EXPECT_EQ(ReadPixel(kSize / 4 - 2, kSize / 4 - 2), (Pixel{0, 0, 255, 255}));  // outside the scaled quad
}

// _Color and the texture are multiplied by 0.0001 so that the linker keeps both as active, while
// the texture adds at most 0.0255 of one 8-bit step and the result still shows the block's members
// alone.
TEST_F(GpuProgramGLESTest, ConstantBufferMembersAndTexturesFollowTheGlobals)
{
    // A global vector before the block, two block members, then a sampler: a reader that skipped the block's
    // records would take the texture record for the tint and the wrong offset for the texture.
    GlslGpuProgramGLES* program = Create(VEXIL_GLES3_MVP_VERTEX_STAGE
                                         "#ifdef FRAGMENT\n"
                                         "uniform Block { lowp vec4 _Tint; highp vec4 _Scale; };\n"
                                         "uniform lowp vec4 _Color;\n"
                                         "uniform sampler2D _MainTex;\n"
                                         "out lowp vec4 fragColor;\n"
                                         "void main() { fragColor = _Color * 0.0001 + _Tint * _Scale.x\n"
                                         "    + texture(_MainTex, vec2(0.5)) * 0.0001; }\n"
                                         "#endif\n");
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->IsSupported());
    ASSERT_EQ(Params().GetConstantBuffers().size(), 1u);
    // Block members are listed under their buffer, so _Tint and _Scale are counted here.
    EXPECT_EQ(Params().GetConstantBuffers()[0].values.size(), 2u);
    ASSERT_EQ(Params().GetTextureParams().size(), 1u);

    m_Sheet.SetVector(Name("_Color"), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    m_Sheet.SetVector(Name("_Tint"), Vector4f(0.0f, 0.4f, 1.0f, 1.0f));
    m_Sheet.SetVector(Name("_Scale"), Vector4f(1.0f, 0.0f, 0.0f, 0.0f));
    ClearTo(1, 0, 0);
    Apply(*program);
    SetMVP(1.0f);
    DrawQuad();
    // _Tint * _Scale.x is (0, 0.4, 1, 1) * 1, and 0.4 * 255 = 102. A wrong offset for either
    // member would change the colour, and the red clear shows up if nothing was drawn.
    EXPECT_EQ(ReadPixel(kSize / 2, kSize / 2), (Pixel{0, 102, 255, 255}));
}

TEST_F(GpuProgramGLESTest, PerDrawMatricesOfTwoBlocksReachTheirOwnBlock)
{
    // Two blocks of one size whose name IDs agree in their low 16 bits: a block key made of the name's low bits
    // and the size takes one for the other, and both matrices land in the first block.
    const SInt32 first = Name("PerDrawA").index;
    // With PerDrawA at index n, the 65535 fillers take n + 1 to n + 65535, and PerDrawB gets n +
    // 65536, which has the same low 16 bits. This must happen before Create, which would otherwise
    // give the block names their indices itself.
    for (int i = 1; i < 0x10000; ++i)
        Name(("Filler" + std::to_string(i)).c_str());
    // Stops the test if a name was already registered or another slipped in between, as the two
    // indices would then not collide and the rest would prove nothing.
    ASSERT_EQ(Name("PerDrawB").index, first + 0x10000);
    GlslGpuProgramGLES* program = Create(
        "!!GLES3"
        "#version 300 es\n"
        "#ifdef VERTEX\n"
        "in highp vec4 _glesVertex;\n"
        "uniform PerDrawA { highp mat4 glstate_matrix_mvp; };\n"
        "uniform PerDrawB { highp mat4 _Object2World; };\n"
        "void main() { gl_Position = glstate_matrix_mvp * (_Object2World * _glesVertex); }\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "out lowp vec4 fragColor;\n"
        "void main() { fragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n"
        "#endif\n");
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->IsSupported()) << Console();
    ASSERT_EQ(Params().GetConstantBuffers().size(), 2u);
    // The buffer field tells which block a built-in matrix is written to; equal values would mean
    // both go to the same one.
    EXPECT_NE(Params().GetBuiltinMatrixParam(kShaderInstanceMatMVP).buffer,
              Params().GetBuiltinMatrixParam(kShaderInstanceMatM).buffer);

    // The object-to-world matrix moves the quad right by one, the MVP halves it: it covers the right half of the
    // target's width and the middle half of its height.
    Matrix4x4f matrices[kBuiltinInstanceMatrixCount];
    for (Matrix4x4f& m : matrices)
        std::memset(m.m_Data, 0, sizeof(m.m_Data));
    Matrix4x4f& mvp = matrices[kShaderInstanceMatMVP];
    mvp[0] = mvp[5] = mvp[10] = 0.5f;
    mvp[15] = 1.0f;
    Matrix4x4f& world = matrices[kShaderInstanceMatM];
    world[0] = world[5] = world[10] = world[15] = 1.0f;
    // Element 12 is the x translation of a column-major matrix. The quad's x range -1 to 1 becomes
    // 0 to 2, and the MVP's 0.5 then makes it 0 to 1, while y ends at -0.5 to 0.5.
    world[12] = 1.0f;
    ClearTo(0, 0, 0);
    Apply(*program);
    UploadInstanceMatricesGLES(Params(), matrices);
    DrawQuad();
    // If the scale arrived without the translation, the quad would span the middle half of the
    // width: the second pixel would then be black and the third green, so those two checks catch a
    // lost world matrix.
    EXPECT_EQ(ReadPixel(kSize / 2 + 4, kSize / 2), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(ReadPixel(kSize * 3 / 4 + 4, kSize / 2), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(ReadPixel(kSize / 2 - 4, kSize / 2), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(kSize * 3 / 4, kSize / 4 - 4), (Pixel{0, 0, 0, 255}));
}

TEST_F(GpuProgramGLESTest, AttributesBindByTheirNames)
{
    // The slot indexes the channel assignment and the location is GL's own number; they are not
    // the same thing. Position, colour and normal have equal values, but _glesMultiTexCoord1 is
    // slot 5 at location 4 and _glesMultiTexCoord4 is slot 8 at location 7.
    struct Case {
        const char* vertexDeclarations;
        int slot;
        ShaderChannel channel;
        const char* attribute;
        GLint location;
    };
    const Case cases[] = {
        {"", 0, kShaderChannelVertex, "_glesVertex", 0},
        {"in mediump vec3 _glesNormal;\n", 2, kShaderChannelNormal, "_glesNormal", 2},
        {"in lowp vec4 _glesColor;\n", 1, kShaderChannelColor, "_glesColor", 1},
        {"in mediump vec4 _glesMultiTexCoord1;\n", 5, kShaderChannelTexCoord1, "_glesMultiTexCoord1", 4},
        // Bound at its location, but no channel feeds it.
        {"in mediump vec4 _glesMultiTexCoord4;\n", 8, kShaderChannelNone, "_glesMultiTexCoord4", 7},
        // "TANGENT" twice: the first free slot from 6 (2 and 3 taken), one location below it.
        {"in mediump vec4 _glesMultiTexCoord2;\nin mediump vec4 _glesMultiTexCoord3;\n"
         "#define TANGENT _glesTANGENT\nin mediump vec4 TANGENT;\n",
         8, kShaderChannelTangent, "_glesTANGENT", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        // The attribute is used in the position sum because the linker drops unused inputs, and
        // glGetAttribLocation would then give -1. Reading .x works for the vec3 normal as well as
        // the vec4 inputs.
        std::string use = std::string(c.attribute);
        const std::string source = std::string("!!GLES3#version 300 es\n#ifdef VERTEX\n") + c.vertexDeclarations +
                                   "in highp vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex + vec4(" + use +
                                   ".x); }\n#endif\n#ifdef FRAGMENT\nout lowp vec4 c;\n"
                                   "void main() { c = vec4(1.0); }\n#endif\n";
        GlslGpuProgramGLES* program = Create(source.c_str());
        ASSERT_NE(program, nullptr);
        ASSERT_TRUE(program->IsSupported()) << Console();
        // Channels() is the assignment of the program created in this turn of the loop, so the
        // check has to come before the next Create.
        EXPECT_EQ(Channels().GetSourceForTarget(c.slot), c.channel);
        EXPECT_EQ(glGetAttribLocation(program->GetGLProgram(), c.attribute), c.location);
    }

    // "TANGENT" only once: no tangent.
    GlslGpuProgramGLES* once = Create(
        "!!GLES3#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\n"
        "// TANGENT\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nout lowp vec4 c;\nvoid main() { c = vec4(1.0); }\n#endif\n");
    ASSERT_NE(once, nullptr);
    // All 12 slots are looked at, because the tangent takes whichever slot is free and has no
    // fixed place.
    for (int slot = 0; slot < 12; ++slot)
        EXPECT_NE(Channels().GetSourceForTarget(slot), kShaderChannelTangent);
}

TEST_F(GpuProgramGLESTest, UniformsBecomeParametersUnderEngineNames)
{
    // Each uniform takes part in the position, since GL does not report inactive ones. Using
    // many[149] matters in particular: a driver may report an array only up to the highest element
    // used, and the array must be seen as longer than 99.
    GlslGpuProgramGLES* program = Create(
        "!!GLES3#version 300 es\n"
        "#ifdef VERTEX\n"
        "in highp vec4 _glesVertex;\n"
        "struct LightSource { vec4 diffuse; };\n"
        "uniform LightSource _glesLightSource[2];\n"
        "struct LightModel { vec4 ambient; };\n"
        "uniform LightModel _glesLightModel;\n"
        "uniform highp vec4 lights[3];\n"
        "uniform highp vec4 many[150];\n"
        "uniform highp mat3 _Rotation;\n"
        "uniform int _Count;\n"
        "void main() { gl_Position = _glesVertex + lights[0] + lights[1] + lights[2] + many[149]\n"
        "  + _glesLightSource[1].diffuse + _glesLightModel.ambient + vec4(_Rotation[0], float(_Count)); }\n"
        "#endif\n"
        "#ifdef FRAGMENT\nout lowp vec4 c;\nvoid main() { c = vec4(1.0); }\n#endif\n");
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->IsSupported()) << Console();
    const GLuint gl = program->GetGLProgram();

    // An array becomes one parameter per element with the index appended to the name: lights[2] is
    // found as "lights2".
    for (int i = 0; i < 3; ++i) {
        const std::string name = "lights" + std::to_string(i);
        const std::string element = "lights[" + std::to_string(i) + "]";
        const auto* param = Find(name.c_str());
        ASSERT_NE(param, nullptr) << name;
        // For a value outside a block, the parameter's index is its GL uniform location.
        EXPECT_EQ(param->index, glGetUniformLocation(gl, element.c_str()));
    }
    EXPECT_NE(Console().find("GLSL: array sizes larger than 99 not supported"), std::string::npos);
    // Of the 150 elements the first 99 are kept, so index 98 is the last one present and index 99
    // the first one missing.
    EXPECT_NE(Find("many98"), nullptr);
    EXPECT_EQ(Find("many99"), nullptr);

    // The element index moves from the middle of the GLSL name to the end of the engine's:
    // _glesLightSource[1].diffuse gives vexil_LightColor1.
    const auto* light = Find("vexil_LightColor1");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->index, glGetUniformLocation(gl, "_glesLightSource[1].diffuse"));
    EXPECT_NE(Find("glstate_lightmodel_ambient"), nullptr);

    const auto* rotation = Find("_Rotation");
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->isMatrix, 1);
    EXPECT_EQ(rotation->rowCount, 3);
    const auto* count = Find("_Count");
    ASSERT_NE(count, nullptr);
    // Type 1 is the integer type that UniformCacheGLES::SetVector takes, so the value gets
    // converted before its upload.
    EXPECT_EQ(count->type, 1);
}

TEST_F(GpuProgramGLESTest, VectorUploadsAreCachedBitForBitAndIntegersTruncate)
{
    GlslGpuProgramGLES* program = Create(
        "!!GLES3#version 300 es\n"
        "#ifdef VERTEX\nin highp vec4 _glesVertex;\nuniform highp vec4 _V;\n"
        "uniform int _I;\n"
        "void main() { gl_Position = _glesVertex * _V * float(_I); }\n#endif\n"
        "#ifdef FRAGMENT\nout lowp vec4 c;\nvoid main() { c = vec4(1.0); }\n"
        "#endif\n");
    ASSERT_NE(program, nullptr);
    const auto* v = Find("_V");
    const auto* integer = Find("_I");
    ASSERT_NE(v, nullptr);
    ASSERT_NE(integer, nullptr);
    // glUniform calls act on the current program, and SetVector is given only a location, so the
    // program must be made current first.
    UseProgramGLES(program->GetGLProgram());
    UniformCacheGLES& cache = program->GetUniformCache();

    GLCallCounter counter;
    const float negativeZero[4] = {-0.0f, 1, 2, 3};
    const float positiveZero[4] = {0.0f, 1, 2, 3};
    cache.SetVector(v->index, 0, 4, negativeZero);
    cache.SetVector(v->index, 0, 4, negativeZero);
    // The first call uploads and the second, with the same bits, is dropped.
    EXPECT_EQ(counter.Count("glUniform4fv"), 1u);
    // -0.0f is 0x80000000 and 0.0f is 0x00000000. A comparison of floats would call them equal and
    // leave the old sign in GL.
    cache.SetVector(v->index, 0, 4, positiveZero);  // equal as numbers, not as bits
    EXPECT_EQ(counter.Count("glUniform4fv"), 2u);

    struct Case {
        float value;
        GLint expected;
    };
    // Conversion cuts towards zero. Rounding would give 3, -3 and 1, and rounding down would give
    // -3 for the second value, so these three cases tell the methods apart.
    for (const Case c : {Case{2.7f, 2}, Case{-2.7f, -2}, Case{0.99f, 0}}) {
        cache.SetVector(integer->index, 1, 1, &c.value);
        // 99 is none of the expected results, so a query that writes nothing fails the check.
        GLint read = 99;
        glGetUniformiv(program->GetGLProgram(), integer->index, &read);
        EXPECT_EQ(read, c.expected) << c.value;
    }
}

TEST_F(GpuProgramGLESTest, MoreSamplersThanUnitsIsUnsupported)
{
    std::string fragment = "#ifdef FRAGMENT\nout lowp vec4 c;\n";
    std::string sum = "vec4(0.0)";
    // Nine samplers, all added into the output so that each stays active and counts towards the
    // limit.
    for (int i = 0; i < 9; ++i) {
        fragment += "uniform sampler2D _T" + std::to_string(i) + ";\n";
        sum += " + texture(_T" + std::to_string(i) + ", vec2(0.0))";
    }
    fragment += "void main() { c = " + sum + "; }\n#endif\n";
    const std::string source =
        "!!GLES3#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\n"
        "void main() { gl_Position = _glesVertex; }\n#endif\n" +
        fragment;

    // The caps are shared state, so the lowered limit is put back straight after Create and before
    // the ASSERT, which could leave the test early.
    GraphicsCaps& caps = GetGraphicsCaps();
    const SInt32 units = caps.maxShaderTextureUnits;
    caps.maxShaderTextureUnits = 8;
    GlslGpuProgramGLES* program = Create(source.c_str());
    caps.maxShaderTextureUnits = units;
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->IsSupported());
    // The textures are all registered even though the program is refused for having too many.
    EXPECT_EQ(Params().GetTextureParams().size(), 9u);
    EXPECT_NE(Console().find("Warning: Shader 'Test/Shader' exceeds the number of texture image units, marking as "
                             "unsupported."),
              std::string::npos);

    // A limit equal to the number of samplers is enough: 9 textures with 9 units is supported.
    caps.maxShaderTextureUnits = 9;
    GlslGpuProgramGLES* fits = Create(source.c_str());
    caps.maxShaderTextureUnits = units;
    ASSERT_NE(fits, nullptr);
    EXPECT_TRUE(fits->IsSupported());
}

TEST_F(GpuProgramGLESTest, AFailedCompileLeavesAnUnsupportedProgramAndOneNote)
{
    ExpectGLErrors compileError(1);
    // The vertex stage fails on an undeclared identifier while the fragment stage is valid, so the
    // console names the vertex program.
    GlslGpuProgramGLES* program = Create(
        "!!GLES3#version 300 es\n#ifdef VERTEX\nvoid main() { nonsense; }\n"
        "#endif\n#ifdef FRAGMENT\nout lowp vec4 c;\nvoid main() { c = vec4(1.0); }\n"
        "#endif\n");
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->IsSupported());
    EXPECT_NE(Console().find("-------- failed compiling vertex program:"), std::string::npos);
    const std::string note = "Note: Creation of internal variant of shader 'Test/Shader' failed.";
    const size_t at = Console().find(note);
    ASSERT_NE(at, std::string::npos);
    // Searching again from one character past the first match shows that the note was printed
    // once.
    EXPECT_EQ(Console().find(note, at + 1), std::string::npos);
}

// ---- The binary cache ----

std::vector<std::string> CacheFiles()
{
    std::vector<std::string> files;
    const std::string folder = GetCachesDirectoryPath() + "/VexilShaderCache/";
    // A missing folder counts as no files, which is the state before anything has been cached.
    // Names starting with a dot, "." and ".." among them, are left out, and the order is whatever
    // readdir gives, so callers index the list only after checking that it has one entry.
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                files.push_back(folder + entry->d_name);
        closedir(dir);
    }
    return files;
}

void WriteFile(const std::string& path, const std::vector<UInt8>& bytes)
{
    // Mode "wb" empties an existing file first, so an empty list of bytes leaves a file of length
    // 0.
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Without Mesa's shader cache (as the tests run) the driver offers no program binaries: these tests give it a
// cache in a folder of their own, which takes effect when the test makes the process's first context (as
// under CTest); otherwise they skip when no binaries are offered.
class ProgramBinaryCacheTest : public GpuProgramGLESTest {
protected:
    void SetUp() override
    {
        // The driver settings have to be in place before the base SetUp makes the context. Once a
        // context exists in the process they would come too late, so they are not touched.
        if (!ContextMadeBefore()) {
            m_DriverCache = std::make_unique<TemporaryFolder>();
            m_CacheDisable = std::make_unique<ScopedEnvironment>("MESA_SHADER_CACHE_DISABLE", "false");
            m_CacheDir = std::make_unique<ScopedEnvironment>("MESA_SHADER_CACHE_DIR", m_DriverCache->GetPath().c_str());
        }
        GpuProgramGLESTest::SetUp();
        // The fatal failure is checked first, so that a broken setup is reported as a failure and
        // not hidden as a skip.
        if (!HasFatalFailure() && !GetGraphicsCaps().gles.hasProgramBinaryCache)
            GTEST_SKIP() << "the driver offers no program binaries in this process";
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the folder goes last, after the variable that
        // names it has been restored. The resets do nothing when SetUp left the pointers null.
        GpuProgramGLESTest::TearDown();
        m_CacheDir.reset();
        m_CacheDisable.reset();
        m_DriverCache.reset();
    }
    std::unique_ptr<TemporaryFolder> m_DriverCache;
    std::unique_ptr<ScopedEnvironment> m_CacheDisable;
    std::unique_ptr<ScopedEnvironment> m_CacheDir;
};

TEST_F(ProgramBinaryCacheTest, ASecondCreationLinksFromTheBinaryCache)
{
    // Makes sure the caches folder lies inside this test's own root; files left by other runs
    // would upset the counts below.
    ASSERT_NE(GetCachesDirectoryPath().find(m_Root->GetPath()), std::string::npos);
    GlslGpuProgramGLES* first = Create(kQuadSource);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->LoadedFromBinaryCache());
    const std::vector<std::string> files = CacheFiles();
    ASSERT_EQ(files.size(), 1u);
    const size_t keyStart = files[0].rfind('/') + 1;
    EXPECT_EQ(files[0].size() - keyStart, 32u);

    GlslGpuProgramGLES* second;
    {
        GLCallCounter counter;
        second = Create(kQuadSource);
        // Counting the GL calls shows that the second creation skipped compiling altogether and
        // did not merely end with the same result.
        EXPECT_EQ(counter.Count("glCompileShader"), 0u);
        EXPECT_EQ(counter.Count("glProgramBinary"), 1u);
    }
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->LoadedFromBinaryCache());
    EXPECT_TRUE(second->IsSupported());
    // The channel assignment has to be filled on the binary path too, or the draw would have no
    // vertex source.
    EXPECT_EQ(Channels().GetSourceForTarget(0), kShaderChannelVertex);

    // The cached program draws like a compiled one.
    m_Sheet.SetVector(Name("_Color"), Vector4f(0.0f, 1.0f, 0.0f, 1.0f));
    ClearTo(0, 0, 0);
    Apply(*second);
    SetMVP(1.0f);
    DrawQuad();
    EXPECT_EQ(ReadPixel(3, 3), (Pixel{0, 255, 0, 255}));

    // Another source gets a file of its own.
    std::string other = kQuadSource;
    // 18 is the length of the text searched for. The key covers both stage texts, so a change in
    // the fragment stage alone is enough for a new file.
    other.replace(other.find("fragColor = _Color"), 18, "fragColor = _Color.bgra");
    ASSERT_NE(Create(other.c_str()), nullptr);
    EXPECT_EQ(CacheFiles().size(), 2u);
}

TEST_F(ProgramBinaryCacheTest, ShortOrBrokenCacheFilesFallBackToCompiling)
{
    GlslGpuProgramGLES* first = Create(kQuadSource);
    ASSERT_NE(first, nullptr);
    const std::vector<std::string> files = CacheFiles();
    ASSERT_EQ(files.size(), 1u);

    const std::vector<std::vector<UInt8>> contents = {
        {}, {0x01}, {0x01, 0x02, 0x03}, {0, 0, 0, 0}, {0x78, 0x56, 0x34, 0x12, 1, 2, 3, 4, 5, 6, 7, 8}};
    // Each turn overwrites the binary that the previous turn's compile put back. The path stays
    // the same because the source, and so the key, does.
    for (const std::vector<UInt8>& bytes : contents) {
        SCOPED_TRACE(bytes.size());
        WriteFile(files[0], bytes);
        GlslGpuProgramGLES* program;
        {
            // Files of up to 4 bytes must be turned down without a GL error; the 12-byte one is
            // expected to get as far as GL and raise one. The scope ends right after Create, so
            // the checks below are not covered by it.
            ExpectGLErrors tolerated(bytes.size() > 4 ? 1 : 0);  // an unknown binary format
            program = Create(kQuadSource);
        }
        ASSERT_NE(program, nullptr);
        EXPECT_FALSE(program->LoadedFromBinaryCache());
        EXPECT_TRUE(program->IsSupported());
    }
}

// A cache file is outside input: something that is no regular file, or larger than any binary, is refused
// without being read (a named pipe would block for good, a huge file cost its size in memory), said once, and
// replaced by the freshly compiled binary.
TEST_F(ProgramBinaryCacheTest, ACacheFileThatIsNoBinaryIsRefusedUnreadAndReplaced)
{
    ASSERT_NE(Create(kQuadSource), nullptr);
    const std::vector<std::string> files = CacheFiles();
    ASSERT_EQ(files.size(), 1u);
    const std::string path = files[0];
    // The size of a sound binary, compared later with that of the file written in place of each
    // bad one.
    struct stat good;
    ASSERT_EQ(stat(path.c_str(), &good), 0);

    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        const char* says;
    };
    const Case kCases[] = {
        {"a named pipe", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
         "is not a regular file"},
        // Sparse: a gigabyte in size, no space on the disk.
        {"a file of a gigabyte",
         [](const std::string& at) {
             FILE* file = std::fopen(at.c_str(), "wb");
             ASSERT_NE(file, nullptr);
             // off_t(1) << 30 is 1,073,741,824 bytes; the cast comes before the shift so that it
             // is done in the file offset type.
             ASSERT_EQ(ftruncate(fileno(file), off_t(1) << 30), 0);
             std::fclose(file);
         },
         "is larger than a program binary can be"},
        {"a folder", [](const std::string& at) { ASSERT_EQ(mkdir(at.c_str(), 0700), 0); }, "is not a regular file"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Expects a file that can be removed at the start of each turn, which is why every case,
        // the folder included, must end with a proper binary at this path.
        ASSERT_EQ(std::remove(path.c_str()), 0);
        c.make(path);
        // The console is compared as a whole further down, so earlier output has to go. The exact
        // match also shows that the warning appears once and nothing else is printed.
        ClearConsole();
        GlslGpuProgramGLES* program = Create(kQuadSource);
        ASSERT_NE(program, nullptr);
        EXPECT_FALSE(program->LoadedFromBinaryCache());
        EXPECT_TRUE(program->IsSupported());
        const std::string line = "Warning: the shader binary cache file '" + path + "' " + c.says +
                                 "; the program is compiled and the file replaced.\n";
        EXPECT_EQ(Console(), line);
        struct stat now;
        ASSERT_EQ(stat(path.c_str(), &now), 0);
        if (std::string(c.what) == "a folder") {
            // A folder is not renamed over: it stays, and the next creation says so again.
            EXPECT_TRUE(S_ISDIR(now.st_mode));
            // rmdir succeeds only on an empty folder, so this also shows that nothing was written
            // inside it. The Create after it then puts a regular file there, and the checks shared
            // by all cases hold again.
            ASSERT_EQ(rmdir(path.c_str()), 0);
            ASSERT_NE(Create(kQuadSource), nullptr);
            ASSERT_EQ(stat(path.c_str(), &now), 0);
        }
        EXPECT_TRUE(S_ISREG(now.st_mode));
        EXPECT_EQ(now.st_size, good.st_size);
        // And the binary written in its place is the one the next creation links from.
        EXPECT_TRUE(Create(kQuadSource)->LoadedFromBinaryCache());
    }
    EXPECT_EQ(CacheFiles().size(), 1u) << "no temporary file is left beside the binary";
}

// Without an application root there is no caches folder: nothing is cached, and no path is made up for it.
TEST_F(GpuProgramGLESTest, WithoutARootNoBinaryCachePathIsMade)
{
    const char* variables[] = {"VEXIL_ROOT", "XDG_DATA_HOME", "HOME"};
    std::vector<std::unique_ptr<ScopedEnvironment>> unset;
    // A null value unsets the variable. The vector keeps the guards alive to the end of the test,
    // so no root can be taken from the environment in the meantime.
    for (const char* variable : variables)
        unset.push_back(std::make_unique<ScopedEnvironment>(variable, nullptr));
    SetApplicationRootPath(nullptr);
    EXPECT_EQ(ProgramBinaryCachePath("vertex", "fragment"), "");
    // The fixture's root is set again, both for the check that follows and so that TearDown finds
    // the path it started with.
    SetApplicationRootPath(m_Root->GetPath().c_str());
    // rfind with position 0 can match only at the start, so a result of 0 means that the path
    // begins with this folder.
    EXPECT_EQ(
        ProgramBinaryCachePath("vertex", "fragment").rfind(m_Root->GetPath() + "/Library/Caches/VexilShaderCache/", 0),
        0u);
}

}  // namespace

}  // namespace GpuProgramGLESTestsFile
