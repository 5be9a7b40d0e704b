/*
 * Turns fixed-function state into a linked GL program. MakeFFPKey packs the state into a key, two
 * generators print GLSL from one shared description of that key, and FFProgramGLES links the
 * compiled pair. GetFFProgramGLES runs these steps on a cache miss and stores the outcome,
 * failures included, in three maps whose orderings decide which keys share an entry. A caller
 * fetches the program, checks it for null and passes it to ApplyFFProgram before drawing. The text
 * also depends on graphics caps outside the key, so changed caps reach a cached key only after
 * ClearFFPCaches.
 */
#include "Runtime/GraphicsDevice/GLES/FixedFunctionGLES.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Internal/FixedFunctionProgram.h"
#include "Runtime/Shaders/FastPropertyName.h"

#include <cstring>
#include <map>
#include <memory>

namespace {

// The three orders: fields compared as unsigned numbers, the active units' combiner pairs last.
template <class Fields>
bool LessBy(const FFPKeyGLES& a, const FFPKeyGLES& b, Fields fields)
{
    // Eight slots limit what an ordering may write; ProgramOrder, the largest, writes seven. The
    // count a lambda returns has to match its array, or the loop reads unset slots or skips a
    // field.
    UInt32 fa[8], fb[8];
    const int n = fields(a, fa);
    fields(b, fb);
    for (int i = 0; i < n; ++i)
        if (fa[i] != fb[i])
            return fa[i] < fb[i];
    // All three orderings list textureUnitCount, so both keys have the same count here and a's can
    // bound the loop. Combiners past it are ignored: with one unit, a difference in
    // colorCombiners[1] leaves the keys equal.
    for (int unit = 0; unit < a.textureUnitCount && unit < 4; ++unit) {
        if (a.colorCombiners[unit] != b.colorCombiners[unit])
            return a.colorCombiners[unit] < b.colorCombiners[unit];
        if (a.alphaCombiners[unit] != b.alphaCombiners[unit])
            return a.alphaCombiners[unit] < b.alphaCombiners[unit];
    }
    return false;
}

// Covers the whole key except the combiners of inactive units. A new key field that changes either
// shader has to be added here, or two different keys would return one program.
struct ProgramOrder {
    bool operator()(const FFPKeyGLES& a, const FFPKeyGLES& b) const
    {
        return LessBy(a, b, [](const FFPKeyGLES& k, UInt32* f) {
            const UInt32 v[] = {k.lightTypes, k.cubeUnits, k.textureUnitCount, k.lightCount, k.fogMode,
                                k.alphaFunc,  k.flags};
            std::memcpy(f, v, sizeof(v));
            return 7;
        });
    }
};
// Leaves out alphaFunc, which the vertex generator does not read, so keys that differ just in
// their alpha test share a vertex shader. Whatever that generator does read has to be compared.
struct VertexOrder {
    bool operator()(const FFPKeyGLES& a, const FFPKeyGLES& b) const
    {
        return LessBy(a, b, [](const FFPKeyGLES& k, UInt32* f) {
            const UInt32 v[] = {k.lightTypes, k.cubeUnits, k.textureUnitCount, k.lightCount, k.fogMode, k.flags};
            std::memcpy(f, v, sizeof(v));
            return 6;
        });
    }
};
// Leaves out lights and flags, because lighting reaches the fragment stage as the interpolated
// v_color. A lit and an unlit key can therefore share a fragment shader.
struct FragmentOrder {
    bool operator()(const FFPKeyGLES& a, const FFPKeyGLES& b) const
    {
        return LessBy(a, b, [](const FFPKeyGLES& k, UInt32* f) {
            const UInt32 v[] = {k.cubeUnits, k.textureUnitCount, k.fogMode, k.alphaFunc};
            std::memcpy(f, v, sizeof(v));
            return 4;
        });
    }
};

// A shader name of 0 or a null program records a failed build, so it is not repeated. The maps own
// the shaders, since several programs may link the same one.
struct FFPCaches {
    std::map<FFPKeyGLES, GLuint, VertexOrder> vertexShaders;
    std::map<FFPKeyGLES, GLuint, FragmentOrder> fragmentShaders;
    std::map<FFPKeyGLES, std::unique_ptr<FFProgramGLES>, ProgramOrder> programs;
};
FFPCaches& Caches()
{
    static FFPCaches caches;
    return caches;
}

const FastPropertyName& FFTransformName()
{
    static const FastPropertyName name = FastPropertyName::FromString("_ffTransform");
    return name;
}

// The key's program; GLSL declares the normal attribute whether the draw binds normals or not.
FixedFunctionProgram DescribeFFPKey(const FFPKeyGLES& key)
{
    // The normals bit goes into a copy of the flags and not into the key, so the cache orderings
    // never see it. Both generators use this description, which keeps the varyings of the two
    // stages in step.
    return DescribeFixedFunctionProgram({key.colorCombiners, key.alphaCombiners, key.lightTypes, key.textureUnitCount,
                                         key.lightCount, key.cubeUnits, key.fogMode, key.alphaFunc,
                                         UInt8(key.flags | kFixedFunctionHasNormals)});
}

const FFCombineSpelling kGLSLSpelling = {
    .oneMinus = "vec4(1.0) - ",
    .primary = "v_color",
    .constantPrefix = "_glesTextureEnvColor",
    .ones = {"vec4(1.0)", "vec3(1.0)", "float(1.0)"},
    .swizzlesUnknownModifiers = true,
};

// The name is resolved where the text is pasted: vertexColor is a local of the generated main()
// and also a parameter of the generated light functions, which is why those take it as an
// argument.
std::string MaterialColor(FFColorSource source, const char* member)
{
    return source == FFColorSource::kVertexColor ? std::string("vertexColor")
                                                 : std::string("_glesFrontMaterial.") + member;
}

// Returns 0 on failure, after deleting the shader object so that it does not leak; the caller
// caches that 0.
GLuint CompileStage(GLenum kind, SInt32 code, const std::string& text)
{
    GLuint shader = g_GL.glCreateShader(kind);
    if (!CompileShaderGLES(shader, code, text)) {
        g_GL.glDeleteShader(shader);
        shader = 0;
    }
    return shader;
}

}  // namespace

FFPKeyGLES MakeFFPKey(const FFPStateGLES& state, SInt32 fogMode)
{
    FFPKeyGLES key;
    // Ones remain wherever the state fills nothing in, such as unused light slots and combiners.
    // The fields reset below need zero, either as a base for or-ed bits or as their unlit value.
    std::memset(&key, 0xFF, sizeof(key));
    key.cubeUnits = 0;
    key.flags = 0;
    key.lightCount = 0;
    // Without lighting the state's light fields are ignored, so unlit draws with different
    // leftover lights get the same key.
    if (state.lighting) {
        key.lightCount = UInt8(state.lightCount);
        key.flags = FixedFunctionLightingKey(state.specular, state.colorMaterial, state.lightTypes, state.lightCount,
                                             key.lightTypes);
    }
    // Has to follow the lighting branch, which assigns key.flags and would wipe the bit. The
    // vertex shader then reads a uniform colour instead of the attribute.
    if (!state.hasVertexColor)
        key.flags |= FFPKeyGLES::kConstantColor;
    // Units past the fourth are dropped, which also keeps the loop inside the four-element arrays.
    const SInt32 units = state.textureUnitCount < 4 ? state.textureUnitCount : 4;
    key.textureUnitCount = UInt8(units);
    for (SInt32 i = 0; i < units; ++i) {
        if (state.textureDimensions[i] == 4)
            key.cubeUnits |= UInt8(1u << i);
        key.colorCombiners[i] = state.colorCombiners[i];
        key.alphaCombiners[i] = state.alphaCombiners[i];
    }
    key.fogMode = UInt8(fogMode < 0 ? 0 : fogMode);
    // The GL tests the alpha itself where it can.
    key.alphaFunc = state.hasAlphaTestQCOM ? 0 : FixedFunctionAlphaKey(state.alphaFunc);
    return key;
}

std::string GenerateFFPVertexShader(const FFPKeyGLES& key, SInt32 glslVersion)
{
    const FixedFunctionProgram program = DescribeFFPKey(key);
    // Versions from 300 up use in, out and a #version line. Lower ones print no version line,
    // which GLSL ES takes as version 100.
    const bool es3 = glslVersion > 299;
    const char* A = es3 ? "in " : "attribute ";
    const char* V = es3 ? "out " : "varying ";
    const std::string D = MaterialColor(program.diffuse, "diffuse");
    const std::string A2 = MaterialColor(program.ambient, "ambient");
    const std::string M = MaterialColor(program.emission, "emission");

    std::string s;
    if (es3)
        s += "#version " + std::to_string(glslVersion) + " es\n";
    const bool blocks = GetGraphicsCaps().gles.useUniformBuffers;
    const char* member = blocks ? " " : "uniform ";
    if (blocks)
        s += std::string("uniform ") + FFTransformName().GetName() + " {\n";
    s += std::string("    ") + member + "highp mat4 " + "glstate_matrix_mvp" + ";\n";
    if (program.eyePosition)
        s += std::string("    ") + member + "highp mat4 " + "glstate_matrix_modelview0" + ";\n";
    if (blocks)
        s += "};\n";

    // Every attribute is declared, read or not: the locations are bound by name.
    s += std::string(A) + "highp vec4 _glesVertex;\n";
    s += std::string(A) + "mediump vec3 _glesNormal;\n";
    if (program.constantColor)
        s += "uniform lowp vec4 _glesFFColor;\n";
    else
        s += std::string(A) + "lowp vec4 _glesColor;\n";
    s += std::string(V) + "lowp vec4 v_color;\n";
    // The fragment generator declares the same two varyings under the same HasFog test; the stages
    // have to agree or the program does not link.
    if (HasFog(program)) {
        s += "uniform highp vec4 _glesFogParams;\n";
        s += "uniform lowp vec4 _glesFogColor;\n";
        s += std::string(V) + "lowp vec4 _glesFogColorPreMul;\n";
        s += std::string(V) + "lowp vec4 _glesFogVar;\n";
    }
    for (int i = 0; i < program.stageCount; ++i) {
        const std::string n = std::to_string(i);
        s += std::string(A) + "mediump vec4 _glesMultiTexCoord" + n + ";\n";
        s += "uniform highp vec4 _glesTextureST" + n + ";\n";
        s +=
            std::string(V) + (program.stages[i].cube ? "highp vec3 v_texCoord" : "mediump vec2 v_texCoord") + n + ";\n";
    }
    if (program.lighting) {
        s += "struct LightModelParameters {\n    vec4 ambient;\n};\n";
        s += "struct MaterialParameters {\n    vec4 emission;\n    vec4 ambient;\n    vec4 diffuse;\n"
             "    vec4 specular;\n    float shininess;\n};\n";
        s += "uniform LightModelParameters _glesLightModel;\n";
        s += "uniform MaterialParameters _glesFrontMaterial;\n";
        // Lighting without any light still adds emission and ambient in main(), and needs none of
        // these declarations.
        if (program.lightTerms) {
            s += "struct LightSourceParameters {\n    vec4 diffuse;\n    vec4 position;\n    vec3 spotDirection;\n"
                 "    vec4 atten;\n};\n";
            s += std::string("uniform vec4 ") + "glstate_lightmodel_ambient" + ";\n";
            for (int i = 0; i < kFixedFunctionMaxLights; ++i) {
                const std::string n = std::to_string(i);
                s += "uniform vec4 _glesLightColor" + n + ";\n";
                s += "uniform vec4 vexil_LightPosition" + n + ";\n";
                s += "uniform vec4 vexil_SpotDirection" + n + ";\n";
                s += "uniform vec4 vexil_LightAtten" + n + ";\n";
            }
            s += "uniform mat3 _glesNormalMatrix;\n";
            // Cross-multiplying by w serves positions and directions alike. With both w equal to 1
            // the result is to - from; with to.w = 0 the starting point drops out, so (1,2,3,1) to
            // (0,1,0,0) gives (0,1,0).
            s += "\nvec3 direction(vec4 from, vec4 to)\n{\n    return (to.xyz * from.w - from.xyz * to.w);\n}\n";
            s += "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 "
                 "vertexColor)\n{\n    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n";
            s += "    vec3 color = NdotL * " + D + ".rgb * light.diffuse.rgb;\n";
            // The half vector assumes a fixed eye-space view direction of (0, 0, 1), so specular
            // needs no eye position. The NdotL test keeps highlights off surfaces facing away from
            // the light.
            if (program.specular)
                s += "    if (NdotL > 0.0)\n    {\n        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
                     "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
                     "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
                     "light.diffuse.rgb;\n    }\n";
            s += "    return color;\n}\n";
            s += "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n{\n"
                 "    vec3 dirToLight = light.position.xyz;\n"
                 "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n}\n";
            // Shared by point and spot lights. distSqr is taken before dirToLight is scaled to
            // unit length, as attenuation needs the real distance: at distance 2 with atten.z =
            // 0.5, att is 1 / (1 + 0.5 * 4) = 1/3.
            const char* pointBody =
                "    vec3 dirToLight = direction(eyePosition, light.position);\n"
                "    float distSqr = dot(dirToLight, dirToLight);\n"
                "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                "    dirToLight *= inversesqrt(distSqr);\n";
            s += "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 "
                 "vertexColor)\n{\n";
            s += pointBody;
            s += "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n}\n";
            s += "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 "
                 "vertexColor)\n{\n";
            s += pointBody;
            // A linear ramp over the cosine rho. With atten.x = 0.5 and atten.y = 4, a rho up to
            // 0.5 gives no light, 0.625 half, and 0.75 or more full strength.
            s += "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
                 "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
                 "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
                 "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, "
                 "1.0);\n}\n";
        }
    }

    s += "\nvoid main()\n{\n";
    s += std::string("    gl_Position = ") + "glstate_matrix_mvp" + " * _glesVertex;\n";
    s += "    gl_PointSize = 1.0;\n";
    s += program.constantColor ? "    vec4 vertexColor = _glesFFColor;\n" : "    vec4 vertexColor = _glesColor;\n";
    if (program.eyePosition)
        s += std::string("    highp vec4 eyePosition  = ") + "glstate_matrix_modelview0" + " * _glesVertex;\n";
    for (int i = 0; i < program.stageCount; ++i) {
        const std::string n = std::to_string(i);
        if (program.stages[i].cube)
            s += "    v_texCoord" + n + " = _glesMultiTexCoord" + n + ".xyz;\n";
        else
            s += "    v_texCoord" + n + " = _glesMultiTexCoord" + n + ".xy * _glesTextureST" + n +
                 ".xy + _glesTextureST" + n + ".zw;\n";
    }
    // E needs _patchFog declared before it, and P reads the factor E sets, so the order is fixed.
    // Alpha is forced to 1 to keep fog away from it: P's alpha becomes fog alpha * (1 - 1) = 0,
    // and the fragment stage computes a * 1 + 0.
    const char* E = "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n";
    const char* P = "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    // Fog distance is clip-space z. With _glesFogParams.x = 0.5 and z = 2 the product and its
    // square are 1, and exp2(-1) keeps half of the surface colour.
    if (program.fog == FFFog::kExponentialSquared) {
        s += "    float _patchFog = _glesFogParams.x * gl_Position.z;\n    _patchFog = _patchFog * _patchFog;\n";
        s += std::string(E) + P;
    } else if (program.fog == FFFog::kExponential) {
        s += "    float _patchFog = _glesFogParams.y * gl_Position.z;\n";
        s += std::string(E) + P;
    } else if (program.fog == FFFog::kLinear) {
        s += "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); "
             "_glesFogVar.a = 1.0;\n";
        s += P;
    }
    if (program.lighting) {
        s += "    vec3 color        = " + M + ".rgb + " + A2 + ".rgb * _glesLightModel.ambient.rgb;\n";
        if (program.lightTerms) {
            s += "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            // Light types are known when the text is printed, so the loop is unrolled and each
            // light calls its own function without a branch on type in the shader.
            for (int i = 0; i < program.lightCount; ++i) {
                const std::string n = std::to_string(i);
                s += "    LightSourceParameters light" + n + ";\n";
                s += "    light" + n + ".diffuse = _glesLightColor" + n + ";\n";
                s += "    light" + n + ".position = vexil_LightPosition" + n + ";\n";
                s += "    light" + n + ".spotDirection = vexil_SpotDirection" + n + ".xyz;\n";
                s += "    light" + n + ".atten = vexil_LightAtten" + n + ";\n";
                if (program.lights[i] == FFLight::kSpot)
                    s += "    color += computeSpotLight(light" + n + ", eyePosition, eyeNormal, vertexColor);\n";
                else if (program.lights[i] == FFLight::kDirectional)
                    s += "    color += computeDirLight(light" + n + ", eyeNormal, vertexColor);\n";
                else
                    s += "    color += computePointLight(light" + n + ", eyePosition, eyeNormal, vertexColor);\n";
            }
        }
        s += "    float alpha = " + D + ".a;\n";
        s += "    v_color = vec4(color, alpha);\n";
    } else {
        s += "    v_color = vertexColor;\n";
    }
    s += "}\n";
    return s;
}

std::string GenerateFFPFragmentShader(const FFPKeyGLES& key, SInt32 glslVersion)
{
    const FixedFunctionProgram program = DescribeFFPKey(key);
    const bool es3 = glslVersion > 299;
    const char* I = es3 ? "in " : "varying ";
    const char* O = es3 ? "_glesFragColor" : "gl_FragColor";
    // A function past "always" discards where the alpha is below the reference.
    const bool alphaTest = program.alphaTest != FFAlphaTest::kNone;
    std::string s;
    if (es3)
        s += "#version " + std::to_string(glslVersion) + " es\n";
    s += std::string(I) + "lowp vec4 v_color;\n";
    if (alphaTest)
        s += "uniform lowp float _glesAlphaTestReference;\n";
    if (HasFog(program)) {
        s += std::string(I) + "lowp vec4 _glesFogColorPreMul;\n";
        s += std::string(I) + "lowp vec4 _glesFogVar;\n";
    }
    for (int i = 0; i < program.stageCount; ++i) {
        const std::string n = std::to_string(i);
        if (program.stages[i].cube) {
            s += std::string(I) + "highp vec3 v_texCoord" + n + ";\n";
            s += "uniform samplerCube u_sampler" + n + ";\n";
        } else {
            s += std::string(I) + "mediump vec2 v_texCoord" + n + ";\n";
            s += "uniform sampler2D u_sampler" + n + ";\n";
        }
        s += "uniform lowp vec4 _glesTextureEnvColor" + n + ";\n";
    }
    if (es3)
        s += "out lowp vec4 _glesFragColor;\n";
    s += "\nvoid main()\n{\n    lowp vec4 color = v_color;\n";
    for (int i = 0; i < program.stageCount; ++i) {
        const FFStage& stage = program.stages[i];
        const std::string n = std::to_string(i);
        const char* lookup = es3 ? "texture" : stage.cube ? "textureCube" : "texture2D";
        // The braces are required: texture and prev are declared again for each stage, and in ES3
        // the local named texture hides the built-in texture() until its block ends.
        s += "    {\n        /* Combiner " + n + " */\n";
        s += std::string("        lowp vec4 texture = ") + lookup + "(u_sampler" + n + ", v_texCoord" + n + ");\n";
        // prev is copied before the combiner writes color. A stage with separate alpha prints two
        // statements, and the second can still read the earlier result after the first has
        // replaced color.rgb.
        s += std::string("        lowp vec4 prev = ") + (i == 0 ? "v_color" : "color") + ";\n";
        s += PrintFixedFunctionCombine(stage.combines[0], i, kGLSLSpelling);
        if (stage.separateAlpha)
            s += PrintFixedFunctionCombine(stage.combines[1], i, kGLSLSpelling);
        s += "    }\n";
    }
    if (HasFog(program))
        s += std::string("    ") + O + " = color * _glesFogVar + _glesFogColorPreMul;\n";
    else
        s += std::string("    ") + O + " = color;\n";
    if (program.alphaTest == FFAlphaTest::kNever) {
        s += "        discard;\n";
    } else if (alphaTest) {
        // discardWhen is the opposite of the test that passes, so a greater test prints <=.
        // color.a is the combiners' alpha, which fog leaves unchanged.
        s += std::string("    if (color.a ") + FixedFunctionCompareOperator(program.discardWhen) +
             "_glesAlphaTestReference)\n";
        s += "        discard;\n";
    }
    s += "}\n";
    return s;
}

// Ends either linked, with program non-zero and the uniforms collected, or failed, with program 0
// and that work skipped. Nothing is thrown, so GetFFProgramGLES checks program afterwards.
FFProgramGLES::FFProgramGLES(UInt32 vertex, UInt32 fragment) : vertexShader(vertex), fragmentShader(fragment)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    program = g_GL.glCreateProgram();
    // A binding takes effect at the next link, so this has to come before glLinkProgram. GL
    // rejects locations beyond the device's limit, hence the range test.
    for (const GLESAttribute& row : kGLESAttributes)
        if (row.location >= 0 && row.location < caps.gles.maxAttributes)
            g_GL.glBindAttribLocation(program, GLuint(row.location), row.name);
    g_GL.glAttachShader(program, vertexShader);
    g_GL.glAttachShader(program, fragmentShader);
    g_GL.glLinkProgram(program);
    GLint linked = 0;
    g_GL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        PrintShaderInfoLogGLES(program, 0, nullptr);
        g_GL.glDeleteProgram(program);
        program = 0;
        return;
    }
    UseProgramGLES(program);
    FillParamsFromActiveUniforms(program, params, nullptr, false);
    // glUniform1i writes to the program in use, made current above. Sampler N stays tied to
    // texture unit N; a location of -1 means the program has no such active sampler.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "u_sampler" + std::to_string(i);
        const GLint location = g_GL.glGetUniformLocation(program, name.c_str());
        if (location != -1)
            g_GL.glUniform1i(location, i);
    }
    params.MakeReady();
    uniforms.Create(params);
    if (caps.gles.hasDebugLabels && g_GLExtensions.glLabelObjectEXT != nullptr)
        g_GLExtensions.glLabelObjectEXT(GL_PROGRAM_OBJECT_EXT, program, 0, "FFP emulation");
}

FFProgramGLES::~FFProgramGLES()
{
    // program is 0 after a failed link or when ClearFFPCaches dropped the names of a lost context.
    // Otherwise it is unbound first, because GL puts off deleting a program that is current.
    if (program != 0) {
        UseProgramGLES(0);
        g_GL.glDeleteProgram(program);
    }
    uniforms.Destroy();
}

// The cache keeps ownership, and the pointer is valid until ClearFFPCaches; later insertions do
// not move the program behind its unique_ptr.
FFProgramGLES* GetFFProgramGLES(const FFPKeyGLES& key)
{
    FFPCaches& caches = Caches();
    const auto found = caches.programs.find(key);
    if (found != caches.programs.end())
        return found->second.get();

    const SInt32 version = GetGraphicsCaps().gles.glslVersion;
    // Each stage is looked up under its own ordering, so a new program may need two compiles, one
    // or none. The fragment stage is built even when the vertex stage failed, and both results are
    // cached.
    auto vertex = caches.vertexShaders.find(key);
    if (vertex == caches.vertexShaders.end())
        vertex =
            caches.vertexShaders.emplace(key, CompileStage(GL_VERTEX_SHADER, 1, GenerateFFPVertexShader(key, version)))
                .first;
    auto fragment = caches.fragmentShaders.find(key);
    if (fragment == caches.fragmentShaders.end())
        fragment = caches.fragmentShaders
                       .emplace(key, CompileStage(GL_FRAGMENT_SHADER, 2, GenerateFFPFragmentShader(key, version)))
                       .first;
    std::unique_ptr<FFProgramGLES> program;
    if (vertex->second != 0 && fragment->second != 0) {
        program = std::make_unique<FFProgramGLES>(vertex->second, fragment->second);
        if (program->program == 0)
            program.reset();
    }
    FFProgramGLES* result = program.get();
    caches.programs.emplace(key, std::move(program));
    return result;
}

void ApplyFFProgram(FFProgramGLES& program, const BuiltinShaderParamValues& builtins)
{
    // The program has to be linked, and current before UploadUniforms runs.
    UseProgramGLES(program.program);
    if (GetGraphicsCaps().gles.hasUniformBuffers)
        ConstantBuffersGLES::ResetBindingSlots();
    UploadUniforms(program.uniforms, program.params, builtins, nullptr);
}

void ClearFFPCaches(bool contextLost)
{
    FFPCaches& caches = Caches();
    // With the names zeroed, ~FFProgramGLES skips its GL calls but still destroys its uniform
    // cache.
    if (contextLost) {
        for (auto& [key, program] : caches.programs)
            if (program != nullptr)
                program->program = 0;
    }
    // Programs go before shaders, as GL keeps a deleted shader alive while it is attached to a
    // program. Pointers from GetFFProgramGLES dangle from here on.
    caches.programs.clear();
    for (const auto& [key, shader] : caches.vertexShaders)
        if (shader != 0 && !contextLost)
            g_GL.glDeleteShader(shader);
    for (const auto& [key, shader] : caches.fragmentShaders)
        if (shader != 0 && !contextLost)
            g_GL.glDeleteShader(shader);
    caches.vertexShaders.clear();
    caches.fragmentShaders.clear();
}

FFPCacheSizes GetFFPCacheSizes()
{
    // Failed builds are counted too, since their entries stay in the maps.
    const FFPCaches& caches = Caches();
    return {caches.vertexShaders.size(), caches.fragmentShaders.size(), caches.programs.size()};
}
