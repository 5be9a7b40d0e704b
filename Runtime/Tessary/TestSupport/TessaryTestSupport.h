/*
 * Puts the shader runtime on a fake device for one test and undoes it afterwards. The Test
 * constructor saves the capabilities, then installs the device, the lookup hook and the console
 * hook; the destructor frees the built shaders before it takes these away. Build keeps each result
 * in m_Built, and Register also enters it in Registry, where FindRegistered finds it for fallbacks
 * and use-passes. Registry and Console are shared by the whole test program, so the fixture has to
 * clear them.
 */
#pragma once
// The shader runtime's test rig on the recording device: programs whose sources say how they compile, texture
// combiners made for up to four stages, a registry of built shaders behind the shader lookups, the console
// captured, and the capabilities restored after the test.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/ShaderErrors.h"
#include "Runtime/Tessary/TessaryShaderHooks.h"
#include "Runtime/Shaders/TestSupport/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TessaryTest {

// Sources starting "ok" (or an OpenGL ES prefix the renderer takes) compile, "unsupported" compile into an
// unsupported program, anything else fails.
class Device : public RecordingGfxDevice {
public:
    explicit Device(SInt32 renderer = 8) { m_Renderer = renderer; }
    GpuProgram* CreateGpuProgram(const char* source, CreateGpuProgramOutput&) override
    {
        // Counts attempts, so programs that fail to compile are included.
        ++programsCreated;
        const std::string text(source);
        // rfind from position 0 is a prefix test: "ok" later in the text does not match.
        if (text.rfind("ok", 0) == 0 || text.rfind("!!GLES", 0) == 0)
            return new RecordingGpuProgram(true);
        if (text.rfind("unsupported", 0) == 0)
            return new RecordingGpuProgram(false);
        return nullptr;
    }
    TextureCombinersHandle CreateTextureCombiners(SInt32 count, const Tessary::TextureStage*,
                                                  const Tessary::PropertySheet*, bool, bool) override
    {
        ++combinersCreated;
        // The handle is just a non-null number and must not be dereferenced: 3 stages give 4, 0
        // stages give 1, 5 stages give null.
        return count <= 4 && !failCombiners ? reinterpret_cast<TextureCombinersHandle>(intptr_t(1 + count)) : nullptr;
    }
    void CreateConstantBuffer(SInt32 name, SInt32 size) override { constantBuffers.emplace_back(name, size); }
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override
    {
        // Keeps the pointer, not a copy, so the state has to outlive the test's look at it.
        lastBlend = state;
        lastAlphaRef = alphaRef;
        RecordingGfxDevice::SetBlendState(state, alphaRef);
    }
    void SetDepthState(const DeviceDepthState* state) override
    {
        lastDepth = state;
        RecordingGfxDevice::SetDepthState(state);
    }
    void SetStencilState(const DeviceStencilState* state, SInt32 reference) override
    {
        lastStencil = state;
        lastStencilRef = reference;
        RecordingGfxDevice::SetStencilState(state, reference);
    }
    void SetColor(const float color[4]) override
    {
        // Copied, unlike the state pointers, so the values last after the caller's array is gone.
        for (int i = 0; i < 4; ++i)
            lastColor[i] = color[i];
        calls.push_back("SetColor");
    }
    void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount], const GpuProgramParameters* const*,
                              const UInt8* const*) override
    {
        // Records the programs alone; the parameters and buffers are ignored.
        for (int i = 0; i < kShaderTypeCount; ++i)
            lastPrograms[i] = programs[i];
        calls.push_back("SetShadersThreadable");
    }

    int programsCreated = 0;
    int combinersCreated = 0;
    bool failCombiners = false;
    std::vector<std::pair<SInt32, SInt32>> constantBuffers;
    const DeviceBlendState* lastBlend = nullptr;
    const DeviceDepthState* lastDepth = nullptr;
    const DeviceStencilState* lastStencil = nullptr;
    // Starts at -1 so that a test can tell a device that was given no value from one given 0.
    float lastAlphaRef = -1.0f;
    SInt32 lastStencilRef = -1;
    float lastColor[4] = {};
    GpuProgram* lastPrograms[kShaderTypeCount] = {};
};

// What the shader lookups find: shaders registered by name, each with its parsed form (null: failed to build).
inline std::map<std::string, Tessary::ParsedShader*>& Registry()
{
    // A static inside an inline function is one object for the whole program, so a test and the
    // hook see the same map.
    static std::map<std::string, Tessary::ParsedShader*> registry;
    return registry;
}

inline ShaderReference FindRegistered(const char* name, std::vector<int32_t>& dependencyIDs, bool)
{
    const auto found = Registry().find(name);
    if (found == Registry().end())
        return ShaderReference();
    // Made-up IDs follow the list's length: on an empty list the first find adds 100 and the
    // second 101. A failed lookup adds none.
    dependencyIDs.push_back(int32_t(dependencyIDs.size()) + 100);
    return ShaderReference{true, found->second};
}

inline std::string& Console()
{
    static std::string text;
    return text;
}

inline int CaptureConsole(int, const char* format, va_list arguments)
{
    char line[8192];
    // Output beyond 8191 characters in one call is cut off.
    std::vsnprintf(line, sizeof(line), format, arguments);
    Console() += line;
    return 0;
}

inline std::string Messages(const Tessary::ShaderErrors& errors)
{
    std::string text;
    for (const Tessary::ShaderError& error : errors.Errors())
        text += (error.warning ? "W" : "E") + std::to_string(error.line) + ":" + error.message + "\n";
    return text;
}

class Test : public ::testing::Test {
protected:
    // m_SavedCaps is copied before the body changes the capabilities, so the destructor can
    // restore them.
    explicit Test(SInt32 renderer = 8) : m_Device(renderer), m_SavedCaps(GetGraphicsCaps())
    {
        SetGfxDevice(&m_Device);
        ResetSeamTable<TessaryShaderHooks>();  // the fixture's lookups, whoever filled the table before
        SetTessaryShaderHooks({.findShaderForReference = &FindRegistered});
        Console().clear();
        SetConsoleOutputHook(&CaptureConsole);
        GraphicsCaps& caps = GetGraphicsCaps();
        // A fixed baseline whatever ran before; a test that needs other capabilities changes them
        // after this.
        caps.hasFixedFunctionPasses = true;
        caps.hasBlendSquare = caps.hasSeparateAlphaBlend = caps.hasBlendSubtract = caps.hasBlendMinMax = true;
        caps.hasRenderToTexture = true;
        caps.npotRenderTextures = 1;
        caps.hasNativeShadowMap = true;
        // CreatePass returns null for deferred passes until a test sets this.
        caps.renderPath3Usable = false;
    }
    ~Test() override
    {
        // Shaders go while the device and hooks are still in place; left to member destruction,
        // they would go after the device is unset. The registry holds bare pointers to them and is
        // emptied next.
        m_Built.clear();
        Registry().clear();
        SetConsoleOutputHook(nullptr);
        ResetSeamTable<TessaryShaderHooks>();
        GetGraphicsCaps() = m_SavedCaps;
        // The limit is global, so one set by a test would reach the next.
        Tessary::SetGlobalMaximumLOD(INT32_MAX);
        SetGfxDevice(nullptr);
    }

    // Builds a source (kept alive for the test); null when it does not build.
    Tessary::ParsedShader* Build(const std::string& source, int32_t renderer = 8)
    {
        std::vector<int32_t> dependencies;
        std::unique_ptr<Tessary::ParserShader> parser;
        // Cleared so that m_Errors covers the latest build alone.
        m_Errors.Clear();
        std::unique_ptr<Tessary::ParsedShader> shader = Tessary::ParseAndBuildShader(
            source.data(), source.size(), dependencies, false, parser, m_Errors, renderer, nullptr);
        // A failed build is stored as null, which the next line then returns.
        m_Built.push_back(std::move(shader));
        return m_Built.back().get();
    }
    // Builds and registers under the shader's own name.
    Tessary::ParsedShader* Register(const std::string& source)
    {
        Tessary::ParsedShader* shader = Build(source);
        // A second shader of the same name replaces the entry, while the first stays alive in
        // m_Built. A failed build is not registered.
        if (shader != nullptr)
            Registry()[shader->name] = shader;
        return shader;
    }

    // Members are destroyed in reverse order, so this scope outlives the device and the shaders.
    ShaderPropertyTestScope m_Scope;
    Device m_Device;
    GraphicsCaps m_SavedCaps;
    Tessary::ShaderErrors m_Errors;
    std::vector<std::unique_ptr<Tessary::ParsedShader>> m_Built;
};

}  // namespace TessaryTest
