// Parsing a large shader source: many subshaders and passes with state commands, texture stages and
// subprogram blocks. Reading the same bytes once is printed beside it.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Tessary/ParserShader.h"
#include "Runtime/Tessary/ShaderErrors.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Both benchmarks take their bytes from this one string. It is built on the first call and kept
// until the process ends, and each benchmark asks for it ahead of its loop, so generating it is
// not timed.
const std::string& GeneratedSource()
{
    static const std::string source = [] {
        std::string text = "Shader \"Bench/Large\" {\nProperties {\n";
        for (int i = 0; i < 64; ++i) {
            text += "  [HDR] _Color" + std::to_string(i) + " (\"Colour\", Color) = (1, 0.5, 0.25, 1)\n";
            text += "  _Tex" + std::to_string(i) + " (\"Texture\", 2D) = \"white\" {}\n";
            text += "  _Range" + std::to_string(i) + " (\"Range\", Range(0, 1)) = 0.5\n";
        }
        text += "}\n";
        int pass = 0;
        // The size is tested only between whole subshaders, so the text ends well formed and
        // somewhat past the limit of 4194304 + 4096 = 4198400 bytes.
        while (text.size() < 4u * 1024u * 1024u + 4096u) {
            text += "SubShader {\n  Tags { \"Queue\" = \"Transparent\" \"RenderType\" = \"Opaque\" }\n  LOD 300\n";
            // `pass` runs on across subshaders while `p` restarts, so pass names stay distinct: P0
            // to P3 in the first subshader, P4 to P7 in the second.
            for (int p = 0; p < 4; ++p, ++pass) {
                text += "  Pass {\n    Name \"P" + std::to_string(pass) + "\"\n";
                text += "    Tags { \"LightMode\" = \"ForwardBase\" }\n";
                text += "    ZWrite Off ZTest LEqual Cull Back\n    Blend SrcAlpha OneMinusSrcAlpha, One Zero\n";
                text += "    BlendOp Add ColorMask RGB Offset -1, -1 AlphaTest Greater [_Cutoff]\n";
                text += "    Stencil { Ref 1 Comp Always Pass Replace ReadMask 255 }\n";
                text += "    Fog { Mode Linear Color (0, 0, 0, 0) }\n";
                text += "    Material { Diffuse [_Color] Ambient (1, 1, 1, 1) Shininess 0.5 }\n";
                // The line break ends the trailing comment; without it the Program block that
                // follows would be commented out.
                text += "    Lighting On SeparateSpecular Off // lighting\n";
                // The \n escapes are real line breaks in the generated text, so the GLES program
                // is one quoted string spanning several lines, with braces and # signs inside it.
                text +=
                    "    Program \"vp\" {\n      SubProgram \"gles \" {\n        Keywords { \"DIRECTIONAL\" "
                    "\"SHADOWS_OFF\" }\n        Bind \"vertex\" Vertex\n        Matrix 0 [glstate_matrix_mvp]\n"
                    "        Vector 4 [_MainTex_ST]\n        \"!!GLES\n#ifdef VERTEX\nattribute vec4 "
                    "_glesVertex;\nuniform mat4 glstate_matrix_mvp;\nvoid main() { gl_Position = "
                    "glstate_matrix_mvp * _glesVertex; }\n#endif\"\n      }\n    }\n";
                text +=
                    "    Program \"fp\" {\n      SubProgram \"gles \" {\n        SetTexture 0 [_MainTex] 2D 0\n"
                    "        \"!!GLES\"\n      }\n    }\n";
                text +=
                    "    SetTexture [_MainTex] { constantColor [_Color] combine texture * primary Double, "
                    "texture * constant }\n";
                text += "    SetTexture [_Detail] { combine previous lerp(texture) constant }\n  }\n";
            }
            text += "}\n";
        }
        text += "Fallback \"Diffuse\"\n}\n";
        return text;
    }();
    return source;
}

void BM_ParseShaderSource(benchmark::State& state)
{
    const std::string& source = GeneratedSource();
    for (auto _ : state) {
        Tessary::ShaderErrors errors;
        // The shader and its errors are locals of the loop body, so destroying them is timed along
        // with the parse.
        std::unique_ptr<Tessary::ParserShader> shader =
            Tessary::ParseShaderSource(source.data(), source.size(), 8, errors);
        if (shader == nullptr)
            state.SkipWithError("the generated source does not parse");
        benchmark::DoNotOptimize(shader.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(source.size()));  // for the throughput goal
}
BENCHMARK(BM_ParseShaderSource)->Unit(benchmark::kMillisecond);
// An item is one byte here, so the goal reads as 20 million bytes a second: about 0.21 s for each
// pass over the source.
VEXIL_BENCHMARK_MIN_ITEMS_PER_SECOND("BM_ParseShaderSource", 20e6);

// The same bytes read once: a copy and a sum over it.
void BM_ReadShaderBytes(benchmark::State& state)
{
    const std::string& source = GeneratedSource();
    for (auto _ : state) {
        // A fresh copy each time puts an allocation and a write of the whole text into the
        // baseline.
        std::string copy(source);
        uint64_t sum = 0;
        // The cast keeps bytes above 127 from being added as negative numbers where char is
        // signed.
        for (char c : copy)
            sum += uint8_t(c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}
BENCHMARK(BM_ReadShaderBytes)->Unit(benchmark::kMillisecond);

}  // namespace
