#include "Runtime/GraphicsDevice/GLES/FixedFunctionGLES.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/TextureCombiner.h"

#include <cstring>
#include <map>
#include <memory>

namespace {

// The three orders: fields compared as unsigned numbers, the active units' combiner pairs last.
template <class Fields>
bool LessBy(const FFPKeyGLES& a, const FFPKeyGLES& b, Fields fields)
{
    UInt32 fa[8], fb[8];
    const int n = fields(a, fa);
    fields(b, fb);
    for (int i = 0; i < n; ++i)
        if (fa[i] != fb[i])
            return fa[i] < fb[i];
    for (int unit = 0; unit < a.textureUnitCount && unit < 4; ++unit) {
        if (a.colorCombiners[unit] != b.colorCombiners[unit])
            return a.colorCombiners[unit] < b.colorCombiners[unit];
        if (a.alphaCombiners[unit] != b.alphaCombiners[unit])
            return a.alphaCombiners[unit] < b.alphaCombiners[unit];
    }
    return false;
}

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

bool IsCube(const FFPKeyGLES& key, int unit) { return (key.cubeUnits & (1u << unit)) != 0; }
bool NeedsEyePosition(const FFPKeyGLES& key)
{
    return (key.flags & FFPKeyGLES::kLighting) != 0 && key.lightCount > 0 &&
           (key.flags & FFPKeyGLES::kAllDirectional) == 0;
}

enum Channel { kRGBA, kRGB, kAlpha };

std::string Argument(int unit, int source, int modifier, Channel channel)
{
    std::string text = "(";
    if (modifier == 2 || modifier == 3)
        text += "vec4(1.0) - ";
    switch (source) {
    case 0:
        text += "prev";
        break;
    case 1:
        text += "texture";
        break;
    case 2:
        text += "_glesTextureEnvColor" + std::to_string(unit);
        break;
    case 3:
        text += "v_color";
        break;
    default:
        ConsolePrintf("Error: Unsupported combiner source %d\n", source);
        text += "vec4(1.0)";
        break;
    }
    text += ")";
    const bool alpha = modifier == 1 || modifier == 3;
    if (channel == kRGBA)
        text += alpha ? ".aaaa" : ".rgba";
    else if (channel == kRGB)
        text += alpha ? ".aaa" : ".rgb";
    else
        text += ".a";
    return text;
}

std::string CombinerStatement(int unit, UInt32 word, Channel channel)
{
    const Tessary::TextureCombiner::Decoded decoded = Tessary::TextureCombiner::Decode(word);
    const auto arg = [&](int i) { return Argument(unit, decoded.sources[i], decoded.modifiers[i], channel); };
    std::string text = "        color";
    text += channel == kRGBA ? "" : channel == kRGB ? ".rgb" : ".a";
    text += " = ";
    switch (decoded.operation) {
    case 0:
        text += arg(0);
        break;
    case 1:
        text += arg(0) + " * " + arg(1);
        break;
    case 2:
        text += "(" + arg(0) + " + " + arg(1) + ")";
        break;
    case 4:
        text += "(" + arg(0) + " - " + arg(1) + ")";
        break;
    case 5: {
        // The blend factor is the third argument's alpha.
        const std::string factor = Argument(unit, decoded.sources[2], decoded.modifiers[2], kAlpha);
        text += "mix(" + arg(1) + ", " + arg(0) + ", " + factor + ")";
        break;
    }
    case 8:
        text += "(" + arg(0) + " * " + arg(2) + " + " + arg(1) + ")";
        break;
    default:
        ConsolePrintf("Error: Unknown combiner operation %d\n", decoded.operation);
        text += channel == kRGBA ? "vec4(1.0)" : channel == kRGB ? "vec3(1.0)" : "float(1.0)";
        break;
    }
    if (decoded.scale != 1)
        text += " * float(" + std::to_string(decoded.scale) + ".0)";
    text += ";\n";
    return text;
}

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
    std::memset(&key, 0xFF, sizeof(key));
    key.cubeUnits = 0;
    key.flags = state.lighting ? FFPKeyGLES::kLighting : 0;
    if (state.lighting) {
        key.lightCount = UInt8(state.lightCount);
        bool allDirectional = true;
        for (SInt32 i = 0; i < state.lightCount && i < 8; ++i) {
            key.lightTypes &= ~(0xFu << (4 * i));
            key.lightTypes |= UInt32(state.lightTypes[i] & 0xF) << (4 * i);
            allDirectional = allDirectional && state.lightTypes[i] == 1;
        }
        if (allDirectional)
            key.flags |= FFPKeyGLES::kAllDirectional;
        if (state.specular)
            key.flags |= FFPKeyGLES::kSpecular;
        if (state.colorMaterial == 1)
            key.flags |= FFPKeyGLES::kColorMaterialEmission;
        else if (state.colorMaterial == 2)
            key.flags |= FFPKeyGLES::kColorMaterialAmbientDiffuse;
        else if (state.colorMaterial != 0)
            VEXIL_ERROR("Unsupported color material mode");
    } else {
        key.lightCount = 0;
        key.flags = 0;
    }
    if (!state.hasVertexColor)
        key.flags |= FFPKeyGLES::kConstantColor;
    const SInt32 units = state.textureUnitCount < 4 ? state.textureUnitCount : 4;
    key.textureUnitCount = UInt8(units);
    for (SInt32 i = 0; i < units; ++i) {
        if (state.textureDimensions[i] == 4)
            key.cubeUnits |= UInt8(1u << i);
        key.colorCombiners[i] = state.colorCombiners[i];
        key.alphaCombiners[i] = state.alphaCombiners[i];
    }
    key.fogMode = UInt8(fogMode < 0 ? 0 : fogMode);
    const SInt32 func = state.alphaFunc;
    key.alphaFunc = (state.hasAlphaTestQCOM || func == 0 || func == 8 || func == 255) ? 0 : UInt8(func);
    return key;
}

std::string GenerateFFPVertexShader(const FFPKeyGLES& key, SInt32 glslVersion)
{
    const bool es3 = glslVersion > 299;
    const char* A = es3 ? "in " : "attribute ";
    const char* V = es3 ? "out " : "varying ";
    const bool lighting = (key.flags & FFPKeyGLES::kLighting) != 0;
    const bool lights = lighting && key.lightCount > 0;
    const bool constantColor = (key.flags & FFPKeyGLES::kConstantColor) != 0;
    const bool eye = NeedsEyePosition(key);
    const std::string D =
        (key.flags & FFPKeyGLES::kColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.diffuse";
    const std::string A2 =
        (key.flags & FFPKeyGLES::kColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.ambient";
    const std::string M =
        (key.flags & FFPKeyGLES::kColorMaterialEmission) ? "vertexColor" : "_glesFrontMaterial.emission";
    const int units = key.textureUnitCount;

    std::string s;
    if (es3)
        s += "#version " + std::to_string(glslVersion) + " es\n";
    const bool blocks = GetGraphicsCaps().gles.useUniformBuffers;
    const char* member = blocks ? " " : "uniform ";
    if (blocks)
        s += std::string("uniform ") + FFTransformName().GetName() + " {\n";
    s += std::string("    ") + member + "highp mat4 " + "glstate_matrix_mvp" + ";\n";
    if (eye)
        s += std::string("    ") + member + "highp mat4 " + "glstate_matrix_modelview0" + ";\n";
    if (blocks)
        s += "};\n";

    s += std::string(A) + "highp vec4 _glesVertex;\n";
    s += std::string(A) + "mediump vec3 _glesNormal;\n";
    if (constantColor)
        s += "uniform lowp vec4 _glesFFColor;\n";
    else
        s += std::string(A) + "lowp vec4 _glesColor;\n";
    s += std::string(V) + "lowp vec4 v_color;\n";
    if (key.fogMode > 0) {
        s += "uniform highp vec4 _glesFogParams;\n";
        s += "uniform lowp vec4 _glesFogColor;\n";
        s += std::string(V) + "lowp vec4 _glesFogColorPreMul;\n";
        s += std::string(V) + "lowp vec4 _glesFogVar;\n";
    }
    for (int i = 0; i < units; ++i) {
        const std::string n = std::to_string(i);
        s += std::string(A) + "mediump vec4 _glesMultiTexCoord" + n + ";\n";
        s += "uniform highp vec4 _glesTextureST" + n + ";\n";
        s += std::string(V) + (IsCube(key, i) ? "highp vec3 v_texCoord" : "mediump vec2 v_texCoord") + n + ";\n";
    }
    if (lighting) {
        s += "struct LightModelParameters {\n    vec4 ambient;\n};\n";
        s += "struct MaterialParameters {\n    vec4 emission;\n    vec4 ambient;\n    vec4 diffuse;\n"
             "    vec4 specular;\n    float shininess;\n};\n";
        s += "uniform LightModelParameters _glesLightModel;\n";
        s += "uniform MaterialParameters _glesFrontMaterial;\n";
        if (lights) {
            s += "struct LightSourceParameters {\n    vec4 diffuse;\n    vec4 position;\n    vec3 spotDirection;\n"
                 "    vec4 atten;\n};\n";
            s += std::string("uniform vec4 ") + "glstate_lightmodel_ambient" + ";\n";
            for (int i = 0; i < 8; ++i) {
                const std::string n = std::to_string(i);
                s += "uniform vec4 _glesLightColor" + n + ";\n";
                s += "uniform vec4 vexil_LightPosition" + n + ";\n";
                s += "uniform vec4 vexil_SpotDirection" + n + ";\n";
                s += "uniform vec4 vexil_LightAtten" + n + ";\n";
            }
            s += "uniform mat3 _glesNormalMatrix;\n";
            s += "\nvec3 direction(vec4 from, vec4 to)\n{\n    return (to.xyz * from.w - from.xyz * to.w);\n}\n";
            s += "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 "
                 "vertexColor)\n{\n    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n";
            s += "    vec3 color = NdotL * " + D + ".rgb * light.diffuse.rgb;\n";
            if (key.flags & FFPKeyGLES::kSpecular)
                s += "    if (NdotL > 0.0)\n    {\n        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
                     "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
                     "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
                     "light.diffuse.rgb;\n    }\n";
            s += "    return color;\n}\n";
            s += "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n{\n"
                 "    vec3 dirToLight = light.position.xyz;\n"
                 "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n}\n";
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
    s += constantColor ? "    vec4 vertexColor = _glesFFColor;\n" : "    vec4 vertexColor = _glesColor;\n";
    if (eye)
        s += std::string("    highp vec4 eyePosition  = ") + "glstate_matrix_modelview0" + " * _glesVertex;\n";
    for (int i = 0; i < units; ++i) {
        const std::string n = std::to_string(i);
        if (IsCube(key, i))
            s += "    v_texCoord" + n + " = _glesMultiTexCoord" + n + ".xyz;\n";
        else
            s += "    v_texCoord" + n + " = _glesMultiTexCoord" + n + ".xy * _glesTextureST" + n +
                 ".xy + _glesTextureST" + n + ".zw;\n";
    }
    const char* E = "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n";
    const char* P = "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    if (key.fogMode == 3) {
        s += "    float _patchFog = _glesFogParams.x * gl_Position.z;\n    _patchFog = _patchFog * _patchFog;\n";
        s += std::string(E) + P;
    } else if (key.fogMode == 2) {
        s += "    float _patchFog = _glesFogParams.y * gl_Position.z;\n";
        s += std::string(E) + P;
    } else if (key.fogMode == 1) {
        s += "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); "
             "_glesFogVar.a = 1.0;\n";
        s += P;
    }
    if (lighting) {
        s += "    vec3 color        = " + M + ".rgb + " + A2 + ".rgb * _glesLightModel.ambient.rgb;\n";
        if (lights) {
            s += "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            for (int i = 0; i < key.lightCount && i < 8; ++i) {
                const std::string n = std::to_string(i);
                s += "    LightSourceParameters light" + n + ";\n";
                s += "    light" + n + ".diffuse = _glesLightColor" + n + ";\n";
                s += "    light" + n + ".position = vexil_LightPosition" + n + ";\n";
                s += "    light" + n + ".spotDirection = vexil_SpotDirection" + n + ".xyz;\n";
                s += "    light" + n + ".atten = vexil_LightAtten" + n + ";\n";
                const UInt32 type = (key.lightTypes >> (4 * i)) & 0xFu;
                if (type == 0)
                    s += "    color += computeSpotLight(light" + n + ", eyePosition, eyeNormal, vertexColor);\n";
                else if (type == 1)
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
    const bool es3 = glslVersion > 299;
    const char* I = es3 ? "in " : "varying ";
    const char* O = es3 ? "_glesFragColor" : "gl_FragColor";
    const bool alphaTest = key.alphaFunc != 0 && key.alphaFunc != 8;
    std::string s;
    if (es3)
        s += "#version " + std::to_string(glslVersion) + " es\n";
    s += std::string(I) + "lowp vec4 v_color;\n";
    if (alphaTest)
        s += "uniform lowp float _glesAlphaTestReference;\n";
    if (key.fogMode > 0) {
        s += std::string(I) + "lowp vec4 _glesFogColorPreMul;\n";
        s += std::string(I) + "lowp vec4 _glesFogVar;\n";
    }
    for (int i = 0; i < key.textureUnitCount; ++i) {
        const std::string n = std::to_string(i);
        if (IsCube(key, i)) {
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
    for (int i = 0; i < key.textureUnitCount; ++i) {
        const std::string n = std::to_string(i);
        const char* lookup = es3 ? "texture" : IsCube(key, i) ? "textureCube" : "texture2D";
        s += "    {\n        /* Combiner " + n + " */\n";
        s += std::string("        lowp vec4 texture = ") + lookup + "(u_sampler" + n + ", v_texCoord" + n + ");\n";
        s += std::string("        lowp vec4 prev = ") + (i == 0 ? "v_color" : "color") + ";\n";
        if (key.colorCombiners[i] == key.alphaCombiners[i]) {
            s += CombinerStatement(i, key.colorCombiners[i], kRGBA);
        } else {
            s += CombinerStatement(i, key.colorCombiners[i], kRGB);
            s += CombinerStatement(i, key.alphaCombiners[i], kAlpha);
        }
        s += "    }\n";
    }
    if (key.fogMode > 0)
        s += std::string("    ") + O + " = color * _glesFogVar + _glesFogColorPreMul;\n";
    else
        s += std::string("    ") + O + " = color;\n";
    if (alphaTest) {
        if (key.alphaFunc == 1) {
            s += "        discard;\n";
        } else {
            static const char* const kFailing[] = {"", "", ">=", "!=", ">", "<=", "==", "<"};
            const char* compare = key.alphaFunc < 8 ? kFailing[key.alphaFunc] : "<";
            s += std::string("    if (color.a ") + compare + "_glesAlphaTestReference)\n";
            s += "        discard;\n";
        }
    }
    s += "}\n";
    return s;
}

FFProgramGLES::FFProgramGLES(UInt32 vertex, UInt32 fragment) : vertexShader(vertex), fragmentShader(fragment)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    program = g_GL.glCreateProgram();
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
    if (program != 0) {
        UseProgramGLES(0);
        g_GL.glDeleteProgram(program);
    }
    uniforms.Destroy();
}

FFProgramGLES* GetFFProgramGLES(const FFPKeyGLES& key)
{
    FFPCaches& caches = Caches();
    const auto found = caches.programs.find(key);
    if (found != caches.programs.end())
        return found->second.get();

    const SInt32 version = GetGraphicsCaps().gles.glslVersion;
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
    UseProgramGLES(program.program);
    if (GetGraphicsCaps().gles.hasUniformBuffers)
        ConstantBuffersGLES::ResetBindingSlots();
    UploadUniforms(program.uniforms, program.params, builtins, nullptr);
}

void ClearFFPCaches(bool contextLost)
{
    FFPCaches& caches = Caches();
    if (contextLost) {
        for (auto& [key, program] : caches.programs)
            if (program != nullptr)
                program->program = 0;
    }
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
    const FFPCaches& caches = Caches();
    return {caches.vertexShaders.size(), caches.fragmentShaders.size(), caches.programs.size()};
}
