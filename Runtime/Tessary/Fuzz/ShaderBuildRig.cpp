/*
 * Sets up a process-wide graphics environment around a recording device, then turns raw input
 * bytes into shader builds on it. The constructor builds a library of shaders into a registry,
 * which the lookup hooks read through one file-level pointer, so one rig at a time may be alive. A
 * run puts its first byte into the device, which consults it when a build asks for a program or
 * texture combiners. The run then takes a built shader through selection, state and apply calls,
 * and clears what it left in the device.
 */
#include "Runtime/Tessary/Fuzz/ShaderBuildRig.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/ShaderErrors.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Tessary/TessaryShaderHooks.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Tessary {

namespace {

// The engine's bound on a constant buffer: the device's reported limit, else 64 KiB (Program.cpp).
int32_t ConstantBufferLimit()
{
    const int32_t reported = GetGraphicsCaps().gles.maxUniformBlockSize;
    return reported > 0 ? reported : 65536;
}

class RigDevice : public RecordingGfxDevice {
public:
    // The same renderer number that BuildSource and Run hand to ParseAndBuildShader, so the parser
    // and the device agree.
    RigDevice() { m_Renderer = 8; }
    GpuProgram* CreateGpuProgram(const char*, CreateGpuProgramOutput&) override
    {
        // Compiles count from zero and share bit 5 from the sixth on. With control 0x24 (bits 2
        // and 5) the third compile fails, the fourth and fifth succeed, and the sixth and later
        // ones fail.
        const int k = compiles < 5 ? compiles : 5;
        ++compiles;
        if ((control >> k) & 1)
            return nullptr;
        return new RecordingGpuProgram((control & 0x40) == 0);
    }
    TextureCombinersHandle CreateTextureCombiners(SInt32 count, const Tessary::TextureStage*,
                                                  const Tessary::PropertySheet*, bool, bool) override
    {
        if ((control & 0x80) != 0)
            return nullptr;
        // Null means failure, so the count is raised by one: zero stages give handle 1. The value
        // is no real pointer and must not be dereferenced.
        return reinterpret_cast<TextureCombinersHandle>(intptr_t(1 + count));
    }
    // Allocated and written as a device would: a size the engine should have refused stops the run.
    void CreateConstantBuffer(SInt32 name, SInt32 size) override
    {
        // Both ends are inclusive: zero passes, and with no reported limit 65536 passes while
        // 65537 aborts.
        if (size < 0 || size > ConstantBufferLimit()) {
            std::fprintf(stderr, "constant buffer of %d bytes reached the device\n", int(size));
            std::abort();
        }
        // A name seen before reuses its entry, resized and refilled, so the map holds the latest
        // size for each name.
        std::vector<uint8_t>& buffer = constantBuffers[name];
        buffer.assign(size_t(size), 0xCD);
    }
    // The recording device keeps a record of every call: not wanted across millions of inputs.
    void SetBlendState(const DeviceBlendState*, float) override {}
    void SetRasterState(const DeviceRasterState*) override {}
    void SetDepthState(const DeviceDepthState*) override {}
    void SetStencilState(const DeviceStencilState*, SInt32) override {}

    uint8_t control = 0;
    int compiles = 0;
    std::map<SInt32, std::vector<uint8_t>> constantBuffers;
};

// Shaders of the rig's own that inputs may name: a use-pass and fallback target with named passes, and one
// that is found but failed to build.
const char kVertexLit[] = R"(Shader "Legacy Shaders/VertexLit" {
Properties { _Color ("Main", Color) = (1, 1, 1, 1) _MainTex ("Base", 2D) = "white" {} }
SubShader {
    Tags { "RenderType" = "Opaque" }
    Pass { Name "BASE" Tags { "LightMode" = "Vertex" } Material { Diffuse [_Color] }
        SetTexture [_MainTex] { combine texture * primary Double } }
    Pass { Name "SHADOWCASTER" Tags { "LightMode" = "ShadowCaster" } Cull Off
        Program "vp" { SubProgram "gles " { Keywords { "SHADOWS_DEPTH" } Bind "vertex" Vertex "ok-caster"
            Vector 0 [_ShadowOffset] Matrix 1 [_Object2World] } }
        Program "fp" { SubProgram "gles " { "ok-caster" SetTexture 0 [_ShadowMap] 2D } } }
}
Fallback "Hidden/Vexil/ErrorShader"
})";
const char kBase[] = R"(Shader "B" {
SubShader { Pass { Name "FORWARD" Tags { "LightMode" = "ForwardBase" }
    Program "vp" { SubProgram "gles " { "ok-b" } } Program "fp" { SubProgram "gles " { "ok-b" } } } }
Fallback "Legacy Shaders/VertexLit"
})";
const char kBrokenName[] = "C";

int QuietConsole(int, const char* format, va_list arguments)
{
    char line[1024];
    // Text past 1023 characters is cut, but vsnprintf still walks the whole format to work out the
    // full length, so later arguments are read too.
    std::vsnprintf(line, sizeof(line), format, arguments);  // formatted all the same, for its arguments
    return 0;
}

}  // namespace

// The device is declared first and so destroyed last, after the registry's shaders. errorShader is
// borrowed from the registry, which owns it.
struct ShaderBuildRig::State {
    RigDevice device;
    GraphicsCaps savedCaps;
    std::map<std::string, std::unique_ptr<ParsedShader>> registry;
    std::map<std::string, bool> failed;
    ParsedShader* errorShader = nullptr;
};

namespace {

// The hooks are plain functions with no context argument, so they reach the rig's state through
// this pointer. Both check it for null.
ShaderBuildRig::State* s_Current = nullptr;

// Gives the three answers ResolveFallback tells apart: not found, found without a parsed shader (a
// name in failed), and found with one. The registry keeps ownership of the shader returned.
ShaderReference FindShader(const char* name, std::vector<int32_t>& dependencyIDs, bool)
{
    if (s_Current == nullptr || name == nullptr)
        return ShaderReference();
    if (s_Current->failed.count(name) != 0)
        return ShaderReference{true, nullptr};
    const auto found = s_Current->registry.find(name);
    if (found == s_Current->registry.end())
        return ShaderReference();
    // Made-up IDs that grow with the list: an empty list gets 100, the next entry 101.
    dependencyIDs.push_back(int32_t(dependencyIDs.size()) + 100);
    return ShaderReference{true, found->second.get()};
}

// Null until the constructor has registered the error shader, so callers must cope with having no
// error pass.
Pass* ErrorPass()
{
    if (s_Current == nullptr || s_Current->errorShader == nullptr || s_Current->errorShader->subShaders.empty() ||
        s_Current->errorShader->subShaders[0]->passes.empty())
        return nullptr;
    return s_Current->errorShader->subShaders[0]->passes[0];
}

std::unique_ptr<ParsedShader> BuildSource(const std::string& source)
{
    std::vector<int32_t> dependencies;
    std::unique_ptr<ParserShader> parser;
    ShaderErrors errors;
    return ParseAndBuildShader(source.data(), source.size(), dependencies, false, parser, errors, 8, nullptr);
}

}  // namespace

ShaderBuildRig::ShaderBuildRig() : m_State(std::make_unique<State>())
{
    m_State->savedCaps = GetGraphicsCaps();
    SetGfxDevice(&m_State->device);
    CreateGlobalProperties();
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasRenderToTexture = true;
    caps.npotRenderTextures = 1;
    caps.hasFixedFunctionPasses = true;
    caps.hasNativeShadowMap = true;
    SetConsoleOutputHook(&QuietConsole);
    // Set before the first build, since the builds below already resolve fallbacks through the
    // hooks. The control byte is still zero here, so the device fails no compile or combiner of
    // the library.
    s_Current = m_State.get();
    ResetSeamTable<TessaryShaderHooks>();
    SetTessaryShaderHooks({.findShaderForReference = &FindShader, .errorShaderPass = &ErrorPass});

    // The built-in shaders first (the rig's own name them), each registered under its name.
    std::vector<std::string> sources;
#ifdef VEXIL_BUILTIN_DATA_DIR
    // Directory order is unspecified, so a shader here finds another one by name if that one
    // happened to be built earlier.
    for (const auto& entry : std::filesystem::directory_iterator(VEXIL_BUILTIN_DATA_DIR)) {
        if (entry.path().extension() != ".shader")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        sources.push_back(text.str());
    }
#endif
    sources.emplace_back(kVertexLit);
    // Built after kVertexLit because it falls back to it: FindShader sees what earlier turns of
    // the loop registered.
    sources.emplace_back(kBase);
    for (const std::string& source : sources) {
        std::unique_ptr<ParsedShader> shader = BuildSource(source);
        if (shader == nullptr)
            continue;
        // The raw pointer survives the move below, which hands over ownership without relocating
        // the shader. A second source of this name would replace and free the first, but would
        // also pass this test and update errorShader.
        if (shader->name == "Hidden/Vexil/ErrorShader")
            m_State->errorShader = shader.get();
        std::string name = shader->name;
        m_State->registry[name] = std::move(shader);
    }
    m_State->failed[kBrokenName] = true;
}

ShaderBuildRig::~ShaderBuildRig()
{
    // The shaders go first, while the device and hooks they were built with are still installed.
    m_State->registry.clear();
    s_Current = nullptr;
    ResetSeamTable<TessaryShaderHooks>();
    SetConsoleOutputHook(nullptr);
    GetGraphicsCaps() = m_State->savedCaps;
    // The device lives inside m_State, which is freed once this body ends, so the global pointer
    // has to be dropped here.
    SetGfxDevice(nullptr);
}

bool ShaderBuildRig::Run(const uint8_t* data, size_t size)
{
    // Must precede the read of data[0]. A single byte is still an input: it sets the control byte
    // and leaves an empty source.
    if (size == 0)
        return false;
    RigDevice& device = m_State->device;
    device.control = data[0];
    device.compiles = 0;
    std::vector<int32_t> dependencies;
    std::unique_ptr<ParserShader> parser;
    ShaderErrors errors;
    std::unique_ptr<ParsedShader> shader = ParseAndBuildShader(reinterpret_cast<const char*>(data + 1), size - 1,
                                                               dependencies, false, parser, errors, 8, nullptr);
    const bool built = shader != nullptr;
    if (shader != nullptr) {
        shader->SelectSubShaders();
        PropertySheet* sheet = shader->CreatePropertySheet();
        const GlobalProperties* global = GetGlobalProperties();
        // UpdatePassStates and the Apply calls share this key, so it has to come from the same
        // sheet and globals they receive.
        const int32_t key = shader->ComputeStateKey(sheet, global);
        shader->UpdatePassStates(key, sheet, global);
        // Covers all subshaders, not just the selected ones, so passes that selection leaves out
        // are applied too.
        for (const auto& subShader : shader->subShaders) {
            for (Pass* pass : subShader->passes) {
                pass->Apply(key, ShaderKeywordSet(), sheet, global, nullptr);
                pass->ComputeValuesHash(ShaderKeywordSet(), sheet, global);
            }
        }
        // The sheet from CreatePropertySheet belongs to this run; without the release each built
        // input would leak one.
        sheet->Release(kMemShader);
    }
    // Destroyed before the buffers and record are emptied, so traces of its teardown do not carry
    // over to the next input.
    shader.reset();
    device.constantBuffers.clear();
    device.ClearRecord();
    return built;
}

}  // namespace Tessary
