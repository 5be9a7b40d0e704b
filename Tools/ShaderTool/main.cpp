// ShaderTool [--renderer gles2|gles3] FILE.shader [OTHER.shader ...]: builds the first shader source on the
// headless OpenGL ES device (the other files are built first and stand for the shaders its fallbacks,
// dependencies and use-passes name) and prints what it became: properties and defaults, subshaders with tags,
// LOD, queue and render-path slots, passes with their state values, texture stages and program variants, then
// every error and warning. Exit status 0 when the shader builds, 1 when it does not, 2 for a bad command line.
#include "Platform/iOS/GLESContext.h"
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GraphicsDeviceModule.h"
#include "Runtime/Platform/iOS/PlatformDisplayHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/Program.h"
#include "Runtime/Tessary/ShaderErrors.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Tessary/TessaryShaderHooks.h"
#include "Runtime/Shaders/TextureCombiner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Tessary;

// This and the context pointer are globals because the hook lambdas in StartDevice capture nothing
// and read them when called.
int s_API = 3;
iOS::GLESContext* s_Context = nullptr;
// The pointers are borrowed from the others list in main, which has to outlive the lookups.
std::map<std::string, ParsedShader*> s_Shaders;  // the other files' shaders by declared name (null: no build)

// Answers lookups by shader name while a source is built. A file that parsed but did not build is
// still found, with a null shader; a name that no file declared gets the default reference.
ShaderReference FindShader(const char* name, std::vector<int32_t>&, bool)
{
    const auto found = s_Shaders.find(name);
    if (found == s_Shaders.end())
        return ShaderReference();
    return ShaderReference{true, found->second};
}

// Returns the exit status so that a caller can end with it directly. A null problem, as for
// --help, prints the usage alone and still means status 2.
int Usage(const char* problem)
{
    if (problem != nullptr)
        std::fprintf(stderr, "ShaderTool: %s\n", problem);
    std::fprintf(stderr, "usage: ShaderTool [--renderer gles2|gles3] FILE.shader [OTHER.shader ...]\n");
    return 2;
}

// Fails when the file can't be opened, and then text is left alone. An empty file is a success
// with empty text.
bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

std::string Number(float value)
{
    char text[32];
    // %g drops trailing zeros and keeps six significant digits, so 0.25 prints as 0.25 and 2.0 as
    // 2.
    std::snprintf(text, sizeof(text), "%g", double(value));
    return text;
}

// Brackets mark a property reference, as in shader source; an ID without a name prints as [?].
std::string PropertyName(int32_t id)
{
    const char* name = FastPropertyName{id}.GetName();
    return std::string("[") + (name != nullptr ? name : "?") + "]";
}

std::string Value(const FloatVal& value)
{
    // A nameIndex of -1 means that the literal in val counts: Cull [_Cull] prints [_Cull], while a
    // Blend factor written in the source prints as its number, such as 5.
    return value.nameIndex == -1 ? Number(value.val) : PropertyName(value.nameIndex);
}

std::string Vector(const VectorVal& value)
{
    if (value.nameIndex != -1)
        return PropertyName(value.nameIndex);
    return "(" + Value(value.val[0]) + ", " + Value(value.val[1]) + ", " + Value(value.val[2]) + ", " +
           Value(value.val[3]) + ")";
}

std::string Tags(const ShaderTagMap& tags)
{
    std::string text = "{";
    for (const auto& tag : tags) {
        // More than one character means that a tag already follows the brace, so a comma is due.
        // An empty map gives {}.
        if (text.size() > 1)
            text += ", ";
        text += std::string(ShaderTagIDToName(tag.first)) + "=" + ShaderTagIDToName(tag.second);
    }
    return text + "}";
}

// Turns a packed combiner word back into text close to the shader source: texture * primary Double
// decodes to modulate with scale 2 and prints the same way again.
std::string Combiner(uint32_t word)
{
    // Indexed by the decoded source number, so the order must match the decoder's numbering; a
    // number outside the table prints as ?.
    static const char* const kSources[] = {"previous", "texture", "constant", "primary"};
    const TextureCombiner::Decoded decoded = TextureCombiner::Decode(word);
    auto argument = [&](int i) {
        // Both modifiers can be set together: 1-texture.a is one minus the texture's alpha.
        std::string text = decoded.modifiers[i] & TextureCombiner::kModifierOneMinus ? "1-" : "";
        const int32_t source = decoded.sources[i];
        text += source >= 0 && source < 4 ? kSources[source] : "?";
        if (decoded.modifiers[i] & TextureCombiner::kModifierAlpha)
            text += ".a";
        return text;
    };
    std::string text;
    switch (decoded.operation) {
    case TextureCombiner::kOpReplace:
        text = argument(0);
        break;
    case TextureCombiner::kOpModulate:
        text = argument(0) + " * " + argument(1);
        break;
    case TextureCombiner::kOpAdd:
        text = argument(0) + " + " + argument(1);
        break;
    case TextureCombiner::kOpSubtract:
        text = argument(0) + " - " + argument(1);
        break;
    // Argument 2 is the blend factor and is printed between the other two, as ShaderLab writes it.
    // Multiply-add is laid out alike: its second factor is argument 2 and its addend argument 1.
    case TextureCombiner::kOpLerp:
        text = argument(0) + " lerp(" + argument(2) + ") " + argument(1);
        break;
    case TextureCombiner::kOpMultiplyAdd:
        text = argument(0) + " * " + argument(2) + " + " + argument(1);
        break;
    default:
        text = "invalid operation " + std::to_string(decoded.operation);
        break;
    }
    // Scale 1 prints nothing, and a value other than 1 and 2 prints as Quad.
    if (decoded.scale != 1)
        text += decoded.scale == 2 ? " Double" : " Quad";
    return text;
}

// Works from the parser's result and not from the built shader, so properties can be shown for a
// source that did not build.
void PrintProperties(const ParserShader& parsed)
{
    static const char* const kTypes[] = {"Color", "Vector", "Float", "Range", "Texture"};
    static const char* const kDimensions[] = {"None", "1D", "2D", "3D", "Cube", "Any"};
    std::printf("Properties: %zu\n", parsed.properties.size());
    for (const ParserProperty& property : parsed.properties) {
        const float* v = property.defaultValue;
        std::printf("  %s \"%s\" %s", property.name.c_str(), property.description.c_str(),
                    property.type >= 0 && property.type < 5 ? kTypes[property.type] : "?");
        switch (property.type) {
        case ParserProperty::kFloat:
            std::printf(" = %s", Number(v[0]).c_str());
            break;
        // A range keeps its default in v[0] and its limits in v[1] and v[2]: limits 0 and 1 with
        // default 0.5 print as (0, 1) = 0.5.
        case ParserProperty::kRange:
            std::printf("(%s, %s) = %s", Number(v[1]).c_str(), Number(v[2]).c_str(), Number(v[0]).c_str());
            break;
        case ParserProperty::kTexture:
            std::printf(" %s = \"%s\"",
                        property.textureDimension >= 0 && property.textureDimension < 6
                            ? kDimensions[property.textureDimension]
                            : "?",
                        property.textureDefault.c_str());
            break;
        default:
            std::printf(" = (%s, %s, %s, %s)", Number(v[0]).c_str(), Number(v[1]).c_str(), Number(v[2]).c_str(),
                        Number(v[3]).c_str());
            break;
        }
        if (property.flags != 0)
            std::printf(" flags 0x%x", property.flags);
        for (const std::string& attribute : property.attributes)
            std::printf(" [%s]", attribute.c_str());
        std::printf("\n");
    }
    // Off is written when the source refuses a fallback, while none means that no fallback was
    // named.
    if (parsed.noFallback)
        std::printf("Fallback: Off\n");
    else
        std::printf("Fallback: %s\n",
                    parsed.fallbackName.empty() ? "none" : ("\"" + parsed.fallbackName + "\"").c_str());
    for (const auto& dependency : parsed.dependencies)
        std::printf("Dependency \"%s\" = \"%s\"\n", dependency.first.c_str(), dependency.second.c_str());
    if (!parsed.customEditorName.empty())
        std::printf("CustomEditor \"%s\"\n", parsed.customEditorName.c_str());
}

// Prints each value as a number or as a bracketed property. The numbers are enum values, so Blend
// SrcAlpha OneMinusSrcAlpha shows as 5 10. The strings behind the c_str() calls are temporaries
// that live until their printf ends.
void PrintState(const ShaderState& state)
{
    std::printf("      ZTest %s ZWrite %s Cull %s Offset %s, %s\n", Value(state.depthTest).c_str(),
                Value(state.depthWrite).c_str(), Value(state.cullMode).c_str(), Value(state.offsetFactor).c_str(),
                Value(state.offsetUnits).c_str());
    std::printf("      Blend %s %s, %s %s BlendOp %s, %s ColorMask %s AlphaTest %s %s AlphaToMask %s\n",
                Value(state.sourceBlend).c_str(), Value(state.destinationBlend).c_str(),
                Value(state.sourceBlendAlpha).c_str(), Value(state.destinationBlendAlpha).c_str(),
                Value(state.blendOperation).c_str(), Value(state.blendOperationAlpha).c_str(),
                Value(state.colorMask).c_str(), Value(state.alphaTestFunction).c_str(),
                Value(state.alphaTestReference).c_str(), Value(state.alphaToMask).c_str());
    // One order, comparison, pass, fail, depth fail, serves the common, front and back sets alike.
    auto group = [](const FloatVal ops[4]) {
        return "comp " + Value(ops[0]) + " pass " + Value(ops[1]) + " fail " + Value(ops[2]) + " zfail " +
               Value(ops[3]);
    };
    std::printf("      Stencil ref %s read %s write %s; %s; front %s; back %s\n", Value(state.stencilReference).c_str(),
                Value(state.stencilReadMask).c_str(), Value(state.stencilWriteMask).c_str(),
                group(state.stencilOps).c_str(), group(state.stencilOpsFront).c_str(),
                group(state.stencilOpsBack).c_str());
    std::printf("      Lighting %s SeparateSpecular %s ColorMaterial %d Color %s\n", state.lighting ? "On" : "Off",
                state.separateSpecular ? "On" : "Off", state.colorMaterial, Vector(state.color).c_str());
    std::printf("      Material diffuse %s ambient %s specular %s emission %s shininess %s\n",
                Vector(state.materialDiffuse).c_str(), Vector(state.materialAmbient).c_str(),
                Vector(state.materialSpecular).c_str(), Vector(state.materialEmission).c_str(),
                Value(state.shininess).c_str());
    std::printf("      Fog mode %d range %s, %s density %s color %s\n", state.fogMode, Value(state.fogStart).c_str(),
                Value(state.fogEnd).c_str(), Value(state.fogDensity).c_str(), Vector(state.fogColor).c_str());
}

void PrintPass(size_t index, Pass& pass)
{
    static const char* const kKinds[] = {"normal", "never supported", "grab"};
    std::printf("    Pass %zu \"%s\": %s, light mode %s, tags %s\n", index, pass.name.c_str(),
                pass.kind >= 0 && pass.kind < 3 ? kKinds[pass.kind] : "?", LightModeName(pass.lightMode),
                Tags(pass.tags).c_str());
    // A grab pass ends here, with just its texture name. Where none was given it prints
    // _GrabTexture, without brackets.
    if (pass.kind == Pass::kGrab) {
        std::printf("      grab texture %s\n",
                    pass.grabTextureName == -1 ? "_GrabTexture" : PropertyName(pass.grabTextureName).c_str());
        return;
    }
    PrintState(pass.state);
    for (size_t i = 0; i < pass.textureStages.size(); ++i) {
        const TextureStage& stage = pass.textureStages[i];
        std::printf("      SetTexture %zu %s: color %s, alpha %s", i, PropertyName(stage.texture).c_str(),
                    Combiner(stage.colorCombiner).c_str(), Combiner(stage.alphaCombiner).c_str());
        if (stage.hasConstantColor)
            std::printf(", constant %s", Vector(stage.constantColor).c_str());
        if (stage.usesLightmapMatrix)
            std::printf(", lightmap matrix");
        std::printf("\n");
    }
    static const char* const kSlots[] = {"", "vp", "fp", "gp", "hp", "dp"};
    // Slot 0 has no name to print, so the loop begins at 1. kSlots has six entries, so a
    // kShaderTypeCount above 6 would need more names here.
    for (int slot = 1; slot < kShaderTypeCount; ++slot) {
        Program* program = pass.state.programs[slot];
        if (program == nullptr)
            continue;
        std::printf("      Program \"%s\": %zu variants\n", kSlots[slot], program->VariantCount());
        for (size_t i = 0; i < program->VariantCount(); ++i) {
            SubProgram* variant = program->Variant(i);
            // The variant is told to make its GPU program before the program is read, so printing
            // needs the device and its context. A null program afterwards is reported as not
            // compiled.
            variant->EnsureGpuProgram();
            std::string keywords;
            ShaderKeywordSetToString(variant->GetKeywords(), keywords);
            const GpuProgram* gpu = variant->GetGpuProgram();
            std::printf("        {%s}: %s\n", keywords.c_str(),
                        gpu == nullptr ? "did not compile" : (gpu->IsSupported() ? "compiled" : "not supported"));
        }
    }
}

void PrintShader(ParsedShader& shader)
{
    // Selection runs before anything is read, because the subshader list, the render-path slots
    // and the active index are printed as it leaves them.
    shader.SelectSubShaders();
    std::printf("SubShaders: %zu\n", shader.subShaders.size());
    for (size_t s = 0; s < shader.subShaders.size(); ++s) {
        SubShader& subShader = *shader.subShaders[s];
        std::printf("  SubShader %zu: LOD %d, queue %d, render paths 0x%x, tags %s\n", s, subShader.lod,
                    shader.GetRenderQueue(int32_t(s)), unsigned(subShader.renderPathMask),
                    Tags(subShader.tags).c_str());
        for (size_t p = 0; p < subShader.passes.size(); ++p)
            PrintPass(p, *subShader.passes[p]);
    }
    std::printf("Render paths: vertex-lit %d, lightmapped %d, forward %d, pre-pass %d, deferred %d; active %d\n",
                shader.renderPathSubShaders[0], shader.renderPathSubShaders[1], shader.renderPathSubShaders[2],
                shader.renderPathSubShaders[3], shader.renderPathSubShaders[4], shader.activeSubShader);
}

void PrintMessages(const char* file, const ShaderErrors& errors)
{
    for (const ShaderError& error : errors.Errors())
        std::printf("%s:%d: %s: %s\n", file, error.line, error.warning ? "warning" : "error", error.message.c_str());
}

// The device on a context of its own, as the shell would make it.
bool StartDevice(int api, std::shared_ptr<iOS::GLESContext>& context)
{
    context = iOS::GLESContext::Create(api == 2 ? iOS::kGLESAPI2 : iOS::kGLESAPI3);
    // Creating the context is not enough: it has to be current on this thread before GL calls can
    // work, so both failures end here.
    if (context == nullptr || !iOS::GLESContext::SetCurrent(context.get())) {
        std::fprintf(stderr, "ShaderTool: no OpenGL ES %d context: %s\n", api,
                     iOS::GLESContext::LastCreateFailure().c_str());
        return false;
    }
    // Both globals are set before the hooks that read them go in, and the hooks go in before the
    // device is initialized, so that it can find its context through them.
    s_API = api;
    s_Context = context.get();
    SetPlatformDisplayHooks({.getMainDisplayContextGLES = [] { return s_Context; }});
    SetPlatformRenderingHooks({
        .getSelectedRenderingAPI = [] { return SInt32(s_API); },
        .getStartupEAGLContext = [] { return s_Context; },
    });
    RegisterGraphicsDeviceModule();
    // The device's start-up report (driver, extensions) is not what the tool prints.
    SetConsoleOutputHook([](int, const char*, va_list) { return 0; });
    // Success needs the call's own answer and an existing device. The console hook is taken off
    // before the result is looked at, so it is gone on both paths.
    const bool made = GetPlayerGfxDeviceHooks().initializeGfxDevice() && IsGfxDevice();
    SetConsoleOutputHook(nullptr);
    if (!made) {
        std::fprintf(stderr, "ShaderTool: the OpenGL ES device could not be made\n");
        return false;
    }
    return true;
}

}  // namespace

// Argument and file errors return before the temporary folder exists, so they have nothing to
// clean up. From there on a single path runs to the end and undoes the setup whether or not the
// device started.
int main(int argc, char** argv)
{
    int api = 3;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--renderer") {
            if (i + 1 >= argc)
                return Usage("--renderer needs gles2 or gles3");
            const std::string renderer = argv[++i];
            if (renderer == "gles2")
                api = 2;
            else if (renderer == "gles3")
                api = 3;
            else
                return Usage(("unknown renderer \"" + renderer + "\"").c_str());
        } else if (argument == "-h" || argument == "--help") {
            return Usage(nullptr);
        } else if (argument.size() > 1 && argument[0] == '-') {
            return Usage(("unknown option \"" + argument + "\"").c_str());
        } else {
            // A lone - lands here as a file name, because an option needs more than one character.
            // Order counts: the first file is the shader that gets printed.
            files.push_back(argument);
        }
    }
    if (files.empty())
        return Usage("no shader file");
    std::vector<std::string> sources(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (!ReadFile(files[i], sources[i])) {
            std::fprintf(stderr, "ShaderTool: cannot read \"%s\"\n", files[i].c_str());
            return 1;
        }
    }

    // The device keeps its caches under the application root: a folder of this run's own.
    char rootTemplate[] = "/tmp/ShaderTool.XXXXXX";
    // mkdtemp fills in the name inside rootTemplate and returns a pointer to it, so the array has
    // to last until the folder is removed.
    const char* root = mkdtemp(rootTemplate);
    if (root == nullptr) {
        std::fprintf(stderr, "ShaderTool: no temporary folder\n");
        return 1;
    }
    SetApplicationRootPath(root);
    CreateFileSystemRegistry();
    std::shared_ptr<iOS::GLESContext> context;
    // Failure is the default, and only a built first shader changes it. Trouble in the other files
    // prints messages but leaves the status alone.
    int status = 1;
    if (StartDevice(api, context)) {
        CreateGlobalProperties();
        SetTessaryShaderHooks({.findShaderForReference = &FindShader});
        const int32_t renderer = GetGfxDevice().GetRenderer();
        std::vector<std::unique_ptr<ParsedShader>> others;
        // A shader can be found only after its own build, so bases go ahead of what uses them.
        // With A, B and C after the main file, C finds A and B during its build, while A finds
        // neither.
        for (size_t i = 1; i < files.size(); ++i) {
            std::vector<int32_t> dependencies;
            std::unique_ptr<ParserShader> parser;
            ShaderErrors errors;
            others.push_back(ParseAndBuildShader(sources[i].data(), sources[i].size(), dependencies, false, parser,
                                                 errors, renderer, nullptr));
            // Without a parser result there is no declared name to store the shader under. If two
            // files declare one name the later wins, and others keeps the earlier shader alive.
            if (parser != nullptr)
                s_Shaders[parser->name] = others.back().get();
            PrintMessages(files[i].c_str(), errors);
        }
        std::vector<int32_t> dependencies;
        std::unique_ptr<ParserShader> parser;
        ShaderErrors errors;
        std::unique_ptr<ParsedShader> shader = ParseAndBuildShader(sources[0].data(), sources[0].size(), dependencies,
                                                                   false, parser, errors, renderer, nullptr);
        // Properties come out even when the build fails, provided that parsing left a result.
        if (parser != nullptr) {
            std::printf("Shader \"%s\" (%s)\n", parser->name.c_str(), api == 2 ? "gles2" : "gles3");
            PrintProperties(*parser);
        }
        if (shader != nullptr) {
            PrintShader(*shader);
            status = 0;
        } else {
            std::printf("Not built\n");
        }
        PrintMessages(files[0].c_str(), errors);
        // Shaders go before the device that made their GPU programs, and the main one before the
        // others it may refer to.
        shader.reset();
        others.clear();
        s_Shaders.clear();
        ResetSeamTable<TessaryShaderHooks>();
        DestroyGlobalProperties();
        GetPlayerGfxDeviceHooks().destroyGfxDevice();
    }
    // Also reached when StartDevice failed. The context is taken off the thread before main lets
    // go of it.
    iOS::GLESContext::SetCurrent(nullptr);
    context.reset();
    DestroyFileSystemRegistry();
    SetApplicationRootPath(nullptr);
    std::error_code ignored;
    // The error_code overload reports failure without throwing, so a folder that can't be removed
    // doesn't change the exit status.
    std::filesystem::remove_all(root, ignored);
    return status;
}
