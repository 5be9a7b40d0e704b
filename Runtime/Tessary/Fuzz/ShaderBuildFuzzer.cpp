// libFuzzer entry: each input is parsed and built as a shader source on the recording device (programs whose
// source starts "ok" compile, texture combiners are made), its subshaders chosen, and every pass applied and
// hashed. Any input must build or be refused without a crash, a hang, a leak or undefined behaviour.
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/ShaderErrors.h"
#include "Runtime/Tessary/SubShader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class FuzzGpuProgram : public GpuProgram {
public:
    void ApplyGpuProgram(const GpuProgramParameterSet&, const UInt8*) override {}
};

class FuzzDevice : public RecordingGfxDevice {
public:
    FuzzDevice() { m_Renderer = 8; }
    GpuProgram* CreateGpuProgram(const char* source, CreateGpuProgramOutput&) override
    {
        return std::string(source).rfind("ok", 0) == 0 ? new FuzzGpuProgram : nullptr;
    }
    TextureCombinersHandle CreateTextureCombiners(SInt32 count, const Tessary::TextureStage*,
                                                  const Tessary::PropertySheet*, bool, bool) override
    {
        return reinterpret_cast<TextureCombinersHandle>(intptr_t(1 + count));
    }
    // The recording device keeps a record of every call: not wanted across millions of inputs.
    void SetBlendState(const DeviceBlendState*, float) override {}
    void SetRasterState(const DeviceRasterState*) override {}
    void SetDepthState(const DeviceDepthState*) override {}
    void SetStencilState(const DeviceStencilState*, SInt32) override {}
};

FuzzDevice* s_Device = nullptr;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (s_Device == nullptr) {
        s_Device = new FuzzDevice;
        SetGfxDevice(s_Device);
        Tessary::CreateGlobalProperties();
        GetGraphicsCaps().hasRenderToTexture = true;
        GetGraphicsCaps().npotRenderTextures = 1;
    }
    std::vector<int32_t> dependencies;
    std::unique_ptr<Tessary::ParserShader> parser;
    Tessary::ShaderErrors errors;
    std::unique_ptr<Tessary::ParsedShader> shader = Tessary::ParseAndBuildShader(
        reinterpret_cast<const char*>(data), size, dependencies, false, parser, errors, 8, nullptr);
    if (shader != nullptr) {
        shader->SelectSubShaders();
        Tessary::PropertySheet* sheet = shader->CreatePropertySheet();
        const Tessary::GlobalProperties* global = Tessary::GetGlobalProperties();
        const int32_t key = shader->ComputeStateKey(sheet, global);
        shader->UpdatePassStates(key, sheet, global);
        for (const auto& subShader : shader->subShaders) {
            for (Tessary::Pass* pass : subShader->passes) {
                pass->Apply(key, ShaderKeywordSet(), sheet, global, nullptr);
                pass->ComputeValuesHash(ShaderKeywordSet(), sheet, global);
            }
        }
        sheet->Release(kMemShader);
    }
    s_Device->ClearRecord();
    return 0;
}
