// Fixed-function emulation: the generated GLSL of representative keys, the caches, and what the programs draw.
#include "Runtime/GraphicsDevice/GLES/FixedFunctionGLES.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/TextureCombiner.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using Tessary::TextureCombiner;
using Pixel = std::array<uint8_t, 4>;

// After the operation come three sources and a scale. As the expected texts show, source 1 is the
// texture, 3 the primary colour, 0 the previous stage's result and 2 the stage's constant colour.
const UInt32 kModulate = TextureCombiner::Encode(TextureCombiner::kOpModulate, 1, 3, 0, 1);  // texture * primary
const UInt32 kReplaceTexture = TextureCombiner::Encode(TextureCombiner::kOpReplace, 1, 0, 0, 1);
const UInt32 kLerp = TextureCombiner::Encode(TextureCombiner::kOpLerp, 1, 0, 2, 1);  // texture lerp(constant) prev
const UInt32 kAddDouble = TextureCombiner::Encode(TextureCombiner::kOpAdd, 1, 0, 0, 2);

// What a test does not set keeps the struct's default: no lighting, a vertex colour, no alpha
// test. At most four units fit the state's arrays.
FFPStateGLES Unlit(int units = 0)
{
    FFPStateGLES state;
    state.textureUnitCount = units;
    for (int i = 0; i < units; ++i) {
        state.textureDimensions[i] = 2;
        state.colorCombiners[i] = kModulate;
        state.alphaCombiners[i] = kModulate;
    }
    return state;
}

// Types are stored in argument order, so Lit({0, 2}) has a spot as light 0 and a point as light 1.
// An empty list gives lighting without lights; more than eight types would overrun lightTypes.
FFPStateGLES Lit(std::initializer_list<SInt32> types)
{
    FFPStateGLES state;
    state.lighting = true;
    for (SInt32 type : types)
        state.lightTypes[state.lightCount++] = type;
    return state;
}

TEST(FixedFunctionKeyTest, KeysCondenseTheState)
{
    FFPStateGLES lit = Lit({1, 2});
    lit.specular = true;
    lit.colorMaterial = 2;
    lit.hasVertexColor = false;
    const FFPKeyGLES key = MakeFFPKey(lit, 1);
    // Light 0 sits in the lowest four bits and light 1 in the next four: types 1 and 2 give 0x21,
    // and the six unused slots keep their ones.
    EXPECT_EQ(key.lightTypes, 0xFFFFFF21u);
    EXPECT_EQ(key.lightCount, 2);
    // kAllDirectional is absent because light 1 is a point light.
    EXPECT_EQ(key.flags, FFPKeyGLES::kLighting | FFPKeyGLES::kSpecular | FFPKeyGLES::kColorMaterialAmbientDiffuse |
                             FFPKeyGLES::kConstantColor);
    EXPECT_EQ(key.textureUnitCount, 0);
    // No unit is active, so the slot keeps the fill of ones.
    EXPECT_EQ(key.colorCombiners[0], 0xFFFFFFFFu);
    EXPECT_EQ(key.fogMode, 1);

    // Three directional lights set the flag for a key whose vertex shader can do without the eye
    // position.
    EXPECT_EQ(MakeFFPKey(Lit({1, 1, 1}), 0).flags, FFPKeyGLES::kLighting | FFPKeyGLES::kAllDirectional);
    FFPStateGLES unlit = Unlit(2);
    unlit.textureDimensions[1] = 4;
    unlit.lightCount = 3;  // ignored without lighting
    // Fog mode -1 is stored as 0, the value for no fog.
    const FFPKeyGLES unlitKey = MakeFFPKey(unlit, -1);
    EXPECT_EQ(unlitKey.lightTypes, 0xFFFFFFFFu);
    EXPECT_EQ(unlitKey.lightCount, 0);
    // Unit 1 holds the cube map, so bit 1 is set: 1 << 1 = 2.
    EXPECT_EQ(unlitKey.cubeUnits, 2);
    EXPECT_EQ(unlitKey.fogMode, 0);

    // Trivial alpha tests are no alpha test; so is any test the GL does itself.
    for (SInt32 func : {0, 8, 255}) {
        unlit.alphaFunc = func;
        EXPECT_EQ(MakeFFPKey(unlit, 0).alphaFunc, 0) << func;
    }
    // The same function gives 5 or 0 depending on hasAlphaTestQCOM, so a state whose test the GL
    // performs shares its key with a state that has no test.
    unlit.alphaFunc = 5;
    EXPECT_EQ(MakeFFPKey(unlit, 0).alphaFunc, 5);
    unlit.hasAlphaTestQCOM = true;
    EXPECT_EQ(MakeFFPKey(unlit, 0).alphaFunc, 0);
}

// Fragment shaders of keys without fog, by what differs: combiners, cube units, alpha test, version.
TEST(FixedFunctionTextTest, FragmentShadersAreReproducedExactly)
{
    struct Case {
        const char* what;
        FFPStateGLES state;
        SInt32 fog;
        SInt32 version;
        const char* text;
    };
    FFPStateGLES none = Unlit(0);
    FFPStateGLES modulate = Unlit(1);
    FFPStateGLES split = Unlit(1);
    // Colour and alpha combiners differ, so the stage prints one statement for color.rgb and one
    // for color.a. Where they agree, as in the modulate case, a single statement writes the whole
    // vec4.
    split.colorCombiners[0] = kAddDouble;
    split.alphaCombiners[0] = TextureCombiner::AlphaCombiner(kReplaceTexture);
    FFPStateGLES lerp = Unlit(2);
    // Unit 1 follows a flat unit 0, so one shader holds both sampler types. The second stage's
    // prev has to be color and not v_color, because a stage came before it.
    lerp.colorCombiners[1] = lerp.alphaCombiners[1] = kLerp;
    lerp.textureDimensions[1] = 4;
    FFPStateGLES never = Unlit(0);
    never.alphaFunc = 1;
    FFPStateGLES greater = Unlit(0);
    // Greater passes above the reference, so the expected text discards on the opposite
    // comparison, <=.
    greater.alphaFunc = 5;
    FFPStateGLES cube = Unlit(1);
    cube.textureDimensions[0] = 4;
    const Case cases[] = {
        {"no units, ES2", none, 0, 200,
         "varying lowp vec4 v_color;\n\nvoid main()\n{\n    lowp vec4 color = v_color;\n"
         "    gl_FragColor = color;\n}\n"},
        {"modulate, ES3", modulate, 0, 300,
         "#version 300 es\nin lowp vec4 v_color;\nin mediump vec2 v_texCoord0;\nuniform sampler2D u_sampler0;\n"
         "uniform lowp vec4 _glesTextureEnvColor0;\nout lowp vec4 _glesFragColor;\n\nvoid main()\n{\n"
         "    lowp vec4 color = v_color;\n    {\n        /* Combiner 0 */\n"
         "        lowp vec4 texture = texture(u_sampler0, v_texCoord0);\n        lowp vec4 prev = v_color;\n"
         "        color = (texture).rgba * (v_color).rgba;\n    }\n    _glesFragColor = color;\n}\n"},
        {"separate alpha, scale 2, ES2", split, 0, 200,
         "varying lowp vec4 v_color;\nvarying mediump vec2 v_texCoord0;\nuniform sampler2D u_sampler0;\n"
         "uniform lowp vec4 _glesTextureEnvColor0;\n\nvoid main()\n{\n    lowp vec4 color = v_color;\n"
         "    {\n        /* Combiner 0 */\n        lowp vec4 texture = texture2D(u_sampler0, v_texCoord0);\n"
         "        lowp vec4 prev = v_color;\n        color.rgb = ((texture).rgb + (prev).rgb) * float(2.0);\n"
         "        color.a = (texture).a;\n    }\n    gl_FragColor = color;\n}\n"},
        {"lerp on a cube unit, ES2", lerp, 0, 200,
         "varying lowp vec4 v_color;\nvarying mediump vec2 v_texCoord0;\nuniform sampler2D u_sampler0;\n"
         "uniform lowp vec4 _glesTextureEnvColor0;\nvarying highp vec3 v_texCoord1;\n"
         "uniform samplerCube u_sampler1;\nuniform lowp vec4 _glesTextureEnvColor1;\n\nvoid main()\n{\n"
         "    lowp vec4 color = v_color;\n    {\n        /* Combiner 0 */\n"
         "        lowp vec4 texture = texture2D(u_sampler0, v_texCoord0);\n        lowp vec4 prev = v_color;\n"
         "        color = (texture).rgba * (v_color).rgba;\n    }\n    {\n        /* Combiner 1 */\n"
         "        lowp vec4 texture = textureCube(u_sampler1, v_texCoord1);\n        lowp vec4 prev = color;\n"
         "        color = mix((prev).rgba, (texture).rgba, (_glesTextureEnvColor1).a);\n    }\n"
         "    gl_FragColor = color;\n}\n"},
        {"alpha test never", never, 0, 200,
         "varying lowp vec4 v_color;\nuniform lowp float _glesAlphaTestReference;\n\nvoid main()\n{\n"
         "    lowp vec4 color = v_color;\n    gl_FragColor = color;\n        discard;\n}\n"},
        {"alpha test greater with fog, ES3", greater, 1, 300,
         "#version 300 es\nin lowp vec4 v_color;\nuniform lowp float _glesAlphaTestReference;\n"
         "in lowp vec4 _glesFogColorPreMul;\nin lowp vec4 _glesFogVar;\nout lowp vec4 _glesFragColor;\n\n"
         "void main()\n{\n    lowp vec4 color = v_color;\n"
         "    _glesFragColor = color * _glesFogVar + _glesFogColorPreMul;\n"
         "    if (color.a <=_glesAlphaTestReference)\n        discard;\n}\n"},
        {"cube unit, ES3 lookup", cube, 0, 300,
         "#version 300 es\nin lowp vec4 v_color;\nin highp vec3 v_texCoord0;\nuniform samplerCube u_sampler0;\n"
         "uniform lowp vec4 _glesTextureEnvColor0;\nout lowp vec4 _glesFragColor;\n\nvoid main()\n{\n"
         "    lowp vec4 color = v_color;\n    {\n        /* Combiner 0 */\n"
         "        lowp vec4 texture = texture(u_sampler0, v_texCoord0);\n        lowp vec4 prev = v_color;\n"
         "        color = (texture).rgba * (v_color).rgba;\n    }\n    _glesFragColor = color;\n}\n"},
    };
    // Whole strings are compared, so even a changed space or line break in the generator fails a
    // case; c.what names that case in the message.
    for (const Case& c : cases)
        EXPECT_EQ(GenerateFFPFragmentShader(MakeFFPKey(c.state, c.fog), c.version), c.text) << c.what;
}

// The vertex generator reads useUniformBuffers from the global caps. The fixture saves it and
// turns it off, so the expected texts can spell the matrices as plain uniforms whatever the device
// supports.
class FixedFunctionVertexTextTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_Saved = GetGraphicsCaps().gles.useUniformBuffers;
        GetGraphicsCaps().gles.useUniformBuffers = false;
    }
    // Puts the device's value back even after a test has changed it, as the first one does, so
    // that later tests see the real caps.
    void TearDown() override { GetGraphicsCaps().gles.useUniformBuffers = m_Saved; }
    bool m_Saved = false;
};

TEST_F(FixedFunctionVertexTextTest, AnUnlitTexturedFoggedKeyIsReproducedExactly)
{
    // The normal is declared although this unlit key does not read it. Fog mode 3 is the squared
    // form, so _patchFog is multiplied by itself before exp2.
    const std::string expected =
        "    uniform highp mat4 glstate_matrix_mvp;\n"
        "attribute highp vec4 _glesVertex;\nattribute mediump vec3 _glesNormal;\nattribute lowp vec4 _glesColor;\n"
        "varying lowp vec4 v_color;\n"
        "uniform highp vec4 _glesFogParams;\nuniform lowp vec4 _glesFogColor;\n"
        "varying lowp vec4 _glesFogColorPreMul;\nvarying lowp vec4 _glesFogVar;\n"
        "attribute mediump vec4 _glesMultiTexCoord0;\nuniform highp vec4 _glesTextureST0;\n"
        "varying mediump vec2 v_texCoord0;\n"
        "\nvoid main()\n{\n    gl_Position = glstate_matrix_mvp * _glesVertex;\n    gl_PointSize = 1.0;\n"
        "    vec4 vertexColor = _glesColor;\n"
        "    v_texCoord0 = _glesMultiTexCoord0.xy * _glesTextureST0.xy + _glesTextureST0.zw;\n"
        "    float _patchFog = _glesFogParams.x * gl_Position.z;\n    _patchFog = _patchFog * _patchFog;\n"
        "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n"
        "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n"
        "    v_color = vertexColor;\n}\n";
    EXPECT_EQ(GenerateFFPVertexShader(MakeFFPKey(Unlit(1), 3), 200), expected);

    // Uniform blocks hold the matrices; ES3 declarations; exponential fog; constant colour.
    FFPStateGLES constant = Unlit(0);
    constant.hasVertexColor = false;
    // Has to be set before the text is generated, as the generator reads it on each call.
    GetGraphicsCaps().gles.useUniformBuffers = true;
    const std::string es3 = GenerateFFPVertexShader(MakeFFPKey(constant, 2), 300);
    // The first 100 characters end in the middle of _glesVertex. Five spaces precede the block
    // member: four of indentation and one that stands where the uniform keyword would be.
    EXPECT_EQ(es3.substr(0, 100),
              "#version 300 es\nuniform _ffTransform {\n     highp mat4 glstate_matrix_mvp;\n};\n"
              "in highp vec4 _glesVer");
    // The uniform is directly followed by v_color, so the match also shows that no _glesColor
    // attribute is declared between them.
    EXPECT_NE(es3.find("uniform lowp vec4 _glesFFColor;\nout lowp vec4 v_color;\n"), std::string::npos);
    EXPECT_NE(es3.find("    vec4 vertexColor = _glesFFColor;\n    float _patchFog = _glesFogParams.y * "
                       "gl_Position.z;\n    _glesFogVar"),
              std::string::npos);
}

TEST_F(FixedFunctionVertexTextTest, LightTypesSpecularAndColourMaterialPickTheirFragments)
{
    // Directional lights only: no eye position, but all eight light uniform sets.
    const std::string directional = GenerateFFPVertexShader(MakeFFPKey(Lit({1, 1, 1}), 0), 200);
    EXPECT_EQ(directional.find("glstate_matrix_modelview0"), std::string::npos);
    EXPECT_EQ(directional.find("eyePosition  ="), std::string::npos);
    // Index 7 is the eighth light's set and the normal matrix follows it, so the list ends there
    // although this key has three lights.
    EXPECT_NE(directional.find("uniform vec4 vexil_LightAtten7;\nuniform mat3 _glesNormalMatrix;\n"),
              std::string::npos);
    // light2 is the third and last light. The alpha comes right after it, from the material's
    // diffuse, because no colour material is set.
    EXPECT_NE(directional.find("    color += computeDirLight(light2, eyeNormal, vertexColor);\n"
                               "    float alpha = _glesFrontMaterial.diffuse.a;\n"
                               "    v_color = vec4(color, alpha);\n}\n"),
              std::string::npos);
    EXPECT_EQ(directional.find("if (NdotL > 0.0)"), std::string::npos);

    // Spot and point lights read the eye position.
    FFPStateGLES mixed = Lit({0, 2});
    mixed.specular = true;
    // Colour material 1 moves the emission term to the vertex colour and leaves ambient with the
    // material, which the last check on this text relies on.
    mixed.colorMaterial = 1;
    const std::string text = GenerateFFPVertexShader(MakeFFPKey(mixed, 0), 200);
    EXPECT_NE(
        text.find("    uniform highp mat4 glstate_matrix_mvp;\n    uniform highp mat4 glstate_matrix_modelview0;\n"
                  "attribute"),
        std::string::npos);
    EXPECT_NE(text.find("    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n"), std::string::npos);
    EXPECT_NE(text.find("    light0.atten = vexil_LightAtten0;\n"
                        "    color += computeSpotLight(light0, eyePosition, eyeNormal, vertexColor);\n"),
              std::string::npos);
    EXPECT_NE(text.find("    color += computePointLight(light1, eyePosition, eyeNormal, vertexColor);\n"),
              std::string::npos);
    EXPECT_NE(text.find("    if (NdotL > 0.0)\n    {\n        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
                        "\t\tfloat HdotN"),
              std::string::npos);
    EXPECT_NE(text.find("    vec3 color        = vertexColor.rgb + _glesFrontMaterial.ambient.rgb * "
                        "_glesLightModel.ambient.rgb;\n"),
              std::string::npos);

    // Colour material for ambient and diffuse; lighting without lights has no light functions.
    FFPStateGLES ambient = Lit({});
    ambient.colorMaterial = 2;
    const std::string noLights = GenerateFFPVertexShader(MakeFFPKey(ambient, 0), 200);
    EXPECT_EQ(noLights.find("computeLighting"), std::string::npos);
    // Alpha follows the diffuse source, which colour material 2 moves to the vertex colour
    // together with ambient.
    EXPECT_NE(noLights.find("    vec3 color        = _glesFrontMaterial.emission.rgb + vertexColor.rgb * "
                            "_glesLightModel.ambient.rgb;\n    float alpha = vertexColor.a;\n"),
              std::string::npos);
}

// ---- On the device ----

class FixedFunctionGLESTest : public GLESProgramTest {
protected:
    void TearDown() override
    {
        // Runs before the base TearDown, since deleting programs and shaders needs a working GL.
        // It also leaves the caches empty for the next test, which the checks of GetFFPCacheSizes
        // depend on.
        ClearFFPCaches();
        if (m_Buffer != 0)
            glDeleteBuffers(1, &m_Buffer);
        if (m_Texture != 0)
            glDeleteTextures(1, &m_Texture);
        GLESProgramTest::TearDown();
    }

    // The name has to be a built-in one, as the value is stored under its built-in index.
    // ApplyFFProgram uploads the stored values, so set them before calling Draw.
    void SetVector(const char* name, const Vector4f& value)
    {
        Device().GetBuiltinParamValues().SetVectorParam(FastPropertyName::FromString(name).BuiltinIndex(), value);
    }

    // A full-screen quad with a vertex colour and texture coordinates, through the key's program.
    void Draw(const FFPKeyGLES& key, const float color[4])
    {
        FFProgramGLES* program = GetFFProgramGLES(key);
        // A fatal assertion returns from this helper only; the calling test goes on to its pixel
        // checks.
        ASSERT_NE(program, nullptr) << Console();
        SetVector("_glesTextureST0", Vector4f(1, 1, 0, 0));
        ApplyFFProgram(*program, Device().GetBuiltinParamValues());
        // Identity matrices turn the vertex positions directly into clip-space positions. They are
        // uploaded after ApplyFFProgram, which makes the program current.
        Matrix4x4f matrices[kBuiltinInstanceMatrixCount];
        for (Matrix4x4f& m : matrices) {
            std::memset(m.m_Data, 0, sizeof(m.m_Data));
            m[0] = m[5] = m[10] = m[15] = 1.0f;
        }
        UploadInstanceMatricesGLES(program->params, matrices);

        // Ten floats a vertex: four for position, four for colour and two for texture coordinates.
        // That makes a stride of 40 bytes, with the colour at byte 16 and the coordinates at byte
        // 32.
        float vertices[4 * 10];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (int v = 0; v < 4; ++v) {
            float* out = vertices + v * 10;
            out[0] = corners[v][0];
            out[1] = corners[v][1];
            out[2] = 0.0f;
            out[3] = 1.0f;
            std::memcpy(out + 4, color, 16);
            out[8] = 0.5f;
            out[9] = 0.5f;
        }
        if (m_Buffer == 0)
            glGenBuffers(1, &m_Buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STREAM_DRAW);
        // These locations have to match the ones FFProgramGLES binds by name before linking. The
        // normal gets no array, as none of the keys drawn here is lit.
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 40, nullptr);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<void*>(16));
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<void*>(32));
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);  // the device culls back faces; the quad winds either way here
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(1);
        glDisableVertexAttribArray(3);
    }

    void BindTexel(const UInt8 rgba[4])
    {
        if (m_Texture == 0)
            glGenTextures(1, &m_Texture);
        // Unit 0 is where the program's constructor points u_sampler0. Nearest filtering returns
        // the texel's bytes unblended.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }

    GLuint m_Buffer = 0;
    GLuint m_Texture = 0;
};

TEST_F(FixedFunctionGLESTest, CombinersFogAndAlphaTestDraw)
{
    // texture * primary
    const UInt8 texel[4] = {255, 102, 0, 255};
    BindTexel(texel);
    ClearTo(0, 0, 0);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float half[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    Draw(MakeFFPKey(Unlit(1), 0), half);
    // Texel times vertex colour, channel by channel: 255 * 1, 102 * 0, 0 * 1 and 255 * 1.
    EXPECT_EQ(ReadPixel(10, 10), (Pixel{255, 0, 0, 255}));
    Draw(MakeFFPKey(Unlit(1), 0), white);
    EXPECT_EQ(ReadPixel(10, 10), (Pixel{255, 102, 0, 255}));

    // Linear fog: a quarter of the colour, three quarters of the fog colour.
    SetVector("_glesFogParams", Vector4f(0, 0, 0, 0.25f));
    SetVector("_glesFogColor", Vector4f(0, 0, 1, 1));
    // Clip-space z is 0 across the quad, so the fog factor is 0 * z + 0.25. Red becomes 0.25 * 1 +
    // 0.75 * 0, about 64 of 255, and blue 0.25 * 1 + 0.75 * 1, the full 255.
    Draw(MakeFFPKey(Unlit(0), 1), white);
    const Pixel fogged = ReadPixel(10, 10);
    EXPECT_NEAR(fogged[0], 64, 1);
    EXPECT_NEAR(fogged[1], 64, 1);
    EXPECT_EQ(fogged[2], 255);

    // Alpha test "greater" against 0.5: alpha 0.4 is discarded, 0.6 drawn.
    FFPStateGLES tested = Unlit(0);
    tested.alphaFunc = 5;
    SetVector("_glesAlphaTestReference", Vector4f(0.5f, 0, 0, 0));
    // The blue clear colour is what remains where the fragment is discarded.
    ClearTo(0, 0, 1);
    const float faint[4] = {1.0f, 0.0f, 0.0f, 0.4f};
    Draw(MakeFFPKey(tested, 0), faint);
    EXPECT_EQ(ReadPixel(10, 10), (Pixel{0, 0, 255, 255}));
    const float strong[4] = {0.0f, 1.0f, 0.0f, 0.6f};
    Draw(MakeFFPKey(tested, 0), strong);
    // Blending is off, so the alpha is stored as drawn: 0.6 * 255 = 153.
    EXPECT_EQ(ReadPixel(10, 10), (Pixel{0, 255, 0, 153}));
}

TEST_F(FixedFunctionGLESTest, KeysShareStagesAndAreBuiltOnce)
{
    FFPStateGLES state = Unlit(1);
    // Builds both stages and the program before the counter exists, so the counter sees the second
    // request alone.
    ASSERT_NE(GetFFProgramGLES(MakeFFPKey(state, 0)), nullptr) << Console();
    {
        GLCallCounter counter;
        ASSERT_NE(GetFFProgramGLES(MakeFFPKey(state, 0)), nullptr);
        EXPECT_EQ(counter.Count("glCreateShader"), 0u);
        EXPECT_EQ(counter.Count("glCreateProgram"), 0u);
    }
    // Differing only in the alpha test: the vertex shader is shared.
    state.alphaFunc = 2;
    ASSERT_NE(GetFFProgramGLES(MakeFFPKey(state, 0)), nullptr);
    // Counting starts from empty caches: one shared vertex shader, a fragment shader for each of
    // the two alpha functions and a program for each key.
    const FFPCacheSizes sizes = GetFFPCacheSizes();
    EXPECT_EQ(sizes.vertexShaders, 1u);
    EXPECT_EQ(sizes.fragmentShaders, 2u);
    EXPECT_EQ(sizes.programs, 2u);
}

TEST_F(FixedFunctionGLESTest, AFailedKeyIsNotRetried)
{
    // Taken by reference, so the write below changes the caps that GetFFProgramGLES reads.
    GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    const SInt32 version = gles.glslVersion;
    gles.glslVersion = 999;  // "#version 999 es" does not compile
    const FFPKeyGLES key = MakeFFPKey(Unlit(1), 0);
    {
        // The fragment stage is compiled even though the vertex stage has already failed, hence
        // two errors.
        ExpectGLErrors compileErrors(2);  // both stages
        EXPECT_EQ(GetFFProgramGLES(key), nullptr);
    }
    EXPECT_NE(Console().find("-------- GLSL error:"), std::string::npos);
    {
        // A cached null counts as a hit, so the second request makes no GL call at all.
        GLCallCounter counter;
        EXPECT_EQ(GetFFProgramGLES(key), nullptr);
        EXPECT_EQ(counter.Total(), 0u);
    }
    // EXPECT failures above do not end the test, so the version is put back even when one of them
    // fails.
    gles.glslVersion = version;
    // The failed key keeps its entry, a null program, and the size includes it.
    EXPECT_EQ(GetFFPCacheSizes().programs, 1u);
}

}  // namespace
