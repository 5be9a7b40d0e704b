// Setting a material's pass up on the OpenGL ES device (llvmpipe, 256x256 offscreen back buffer), two
// materials of one shader whose program reads 8 vectors taking turns, against the same program given the same
// alternating values with bare GL calls.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GpuProgramGLES.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/Program.h"
#include "Runtime/Tessary/SubShader.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kSize = 256;
constexpr int kVectors = 8;

std::string VectorName(int i) { return "_V" + std::to_string(i); }

// A shader of one pass whose fragment stage adds the 8 vectors.
std::string EightVectorShader()
{
    std::string uniforms, sum = "vec4(0.0)";
    for (int i = 0; i < kVectors; ++i) {
        uniforms += "uniform lowp vec4 " + VectorName(i) + "; ";
        sum += " + " + VectorName(i);
    }
    return "Shader \"Bench/EightVectors\" { SubShader { Pass { ZTest Always ZWrite Off Cull Off Program \"vp\" { "
           "SubProgram \"gles \" { Bind \"vertex\" Vertex \"!!GLES3#version 300 es\n#ifdef VERTEX\n"
           "in highp vec4 _glesVertex; void main() { gl_Position = _glesVertex; }\n#endif\n#ifdef FRAGMENT\n" +
           uniforms + "out lowp vec4 fragColor; void main() { fragColor = " + sum + "; }\n#endif\n\" } } } } }";
}

// One device on a context of its own with the shell's 256x256 back buffer and a frame begun; the shader and
// the two materials.
struct MaterialRig {
    GLESBenchmarkBackBuffer backBuffer;
    Shader* shader = nullptr;
    Vexil::Material* materials[2] = {};
    bool ok = false;

    MaterialRig()
    {
        if (!StartGLESBenchmarkFrame(kSize, backBuffer))
            return;
        StartObjectSystemForBenchmarks(&RegisterShaderAssetClassLifecycles);
        InitializeDefaultResourceRegistry();  // empty: the materials find no error shader
        InstallShaderAssetHooks();

        shader = static_cast<Shader*>(
            CreateObjectFromClassID(Shader::GetClassIDStatic(), 0, kMemShader, kCreateObjectDefault));
        shader->Reset();
        shader->SetScriptTextAndProcess(EightVectorShader());
        if (!shader->IsSupported())
            return;
        for (int m = 0; m < 2; ++m) {
            materials[m] = Vexil::Material::CreateWithShader(shader, 0);
            for (int i = 0; i < kVectors; ++i)
                materials[m]->SetColor(FastPropertyName::FromString(VectorName(i).c_str()), Value(m, i));
        }
        ok = materials[0]->SetPass(0, *Tessary::GetGlobalProperties()) != nullptr;
    }

    static ColorRGBAf Value(int material, int i)
    {
        const float shade = float(i + 1) / 64.0f;
        return material == 0 ? ColorRGBAf(shade, 0, 0, 0.125f) : ColorRGBAf(0, shade, 0, 0.0625f);
    }

    // The GL program the pass's variant runs.
    GLuint Program() const
    {
        Tessary::Pass* pass = shader->GetParsedForm()->subShaders[0]->passes[0];
        Tessary::Program* program = pass->state.programs[kShaderVertex];
        return static_cast<GlslGpuProgramGLES*>(program->Variant(0)->GetGpuProgram())->GetGLProgram();
    }
};

MaterialRig& Rig()
{
    static MaterialRig* rig = new MaterialRig();  // lives to the end: the context outlasts every benchmark
    UseGLESBenchmarkBackBuffer(rig->backBuffer);
    return *rig;
}

bool RigReady(benchmark::State& state)
{
    if (!Rig().ok)
        state.SkipWithError("no OpenGL ES device or the shader did not build");
    return Rig().ok;
}

void BM_MaterialSetPass_8Props(benchmark::State& state)
{
    if (!RigReady(state))
        return;
    MaterialRig& rig = Rig();
    Tessary::GlobalProperties& globals = *Tessary::GetGlobalProperties();
    int turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rig.materials[turn]->SetPass(0, globals));
        turn ^= 1;
    }
    glFinish();
}
BENCHMARK(BM_MaterialSetPass_8Props);

void BM_GLUniforms_8Props(benchmark::State& state)
{
    if (!RigReady(state))
        return;
    MaterialRig& rig = Rig();
    const GLuint program = rig.Program();
    GLint locations[kVectors];
    float values[2][kVectors][4];
    for (int i = 0; i < kVectors; ++i) {
        locations[i] = glGetUniformLocation(program, VectorName(i).c_str());
        for (int m = 0; m < 2; ++m) {
            const ColorRGBAf value = MaterialRig::Value(m, i);
            values[m][i][0] = value.r;
            values[m][i][1] = value.g;
            values[m][i][2] = value.b;
            values[m][i][3] = value.a;
        }
    }
    int turn = 0;
    for (auto _ : state) {
        glUseProgram(program);
        for (int i = 0; i < kVectors; ++i)
            glUniform4fv(locations[i], 1, values[turn][i]);
        turn ^= 1;
    }
    glFinish();
    GetGfxDeviceGLES()->InvalidateState();  // GL state changed around the device
}
BENCHMARK(BM_GLUniforms_8Props);

VEXIL_BENCHMARK_RATIO("BM_MaterialSetPass_8Props", "BM_GLUniforms_8Props", 3.0);

}  // namespace
