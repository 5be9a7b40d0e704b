#include "Runtime/GraphicsDevice/GpuProgram.h"

#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/TextureStageSupport.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/TextureCombiner.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const SInt32 kES2 = kGfxRendererOpenGLES20;
const SInt32 kES3 = kGfxRendererOpenGLES30;
const SInt32 kMetal = kGfxRendererMetal;
const SInt32 kNone = kGfxRendererNone;

class RendererDevice : public RecordingGfxDevice {
public:
    explicit RendererDevice(SInt32 renderer) { m_Renderer = renderer; }
};

TEST(GpuProgramSource, PrefixesChooseTheProgramClassForTheRenderer)
{
    using Kind = GpuProgramSourceKind;
    struct Case {
        const char* source;
        SInt32 renderer;
        Kind kind;
        const char* body;  // for the program classes
    };
    const Case kCases[] = {
        {"!!GLES3#version 300 es", kES3, Kind::kGLSL, "#version 300 es"},
        {"!!GLES3#version 300 es", kES2, Kind::kOtherRenderer, nullptr},
        {"!!GLES#ifdef VERTEX", kES2, Kind::kGLSL, "#ifdef VERTEX"},
        {"!!GLES#ifdef VERTEX", kES3, Kind::kOtherRenderer, nullptr},
        {"!!GLES", kES2, Kind::kGLSL, ""},
        {"!!GLSL#ifdef VERTEX", kES2, Kind::kOtherRenderer, nullptr},
        {"metal_vs #include <metal_stdlib>", kMetal, Kind::kMetal, "metal_vs #include <metal_stdlib>"},
        {"metal_fs", kES3, Kind::kOtherRenderer, nullptr},
        {"!!GLES3", kMetal, Kind::kOtherRenderer, nullptr},
        {"vs_2_0 dcl_position v0", kES2, Kind::kOtherRenderer, nullptr},
        {"3.0-!!ARBfp1.0", kES3, Kind::kOtherRenderer, nullptr},
        {"agal_ps", kES3, Kind::kOtherRenderer, nullptr},
        {"!!error", kES2, Kind::kErrorVariant, nullptr},
        {"!!errors", kES2, Kind::kUnknown, nullptr},
        {"", kES2, Kind::kEmpty, nullptr},
        {"void main() {}", kES3, Kind::kUnknown, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.source) + " on " + std::to_string(c.renderer));
        const GpuProgramSource classified = ClassifyGpuProgramSource(c.source, c.renderer);
        EXPECT_EQ(classified.kind, c.kind);
        if (c.body != nullptr) {
            ASSERT_NE(classified.body, nullptr);
            EXPECT_STREQ(classified.body, c.body);
        }
    }
}

TEST(GpuProgramSource, TheLoaderSkipsProgramsOfOtherRenderers)
{
    struct Case {
        const char* source;
        SInt32 renderer;
        bool skipped;
    };
    const Case kCases[] = {
        {"!!GLES3 x", kES3, false},  {"!!GLES3 x", kES2, true}, {"!!GLES x", kES2, false},
        {"!!GLES x", kES3, true},    {"!!GLSL x", kES3, true},  {"metal_vs", kMetal, false},
        {"metal_fs", kES2, true},    {"ps_5_0", kES3, true},    {"sce_gs", kES2, true},
        {"agal_vs", kES2, false},    {"agal_ps", kES3, false},  {"unknown start", kES3, false},
        {"!!GLES3 x", kNone, false}, {"ps_5_0", kNone, false},  {"!!error", kES2, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.source) + " on " + std::to_string(c.renderer));
        EXPECT_EQ(IsProgramForOtherRenderer(c.source, c.renderer), c.skipped);
    }
}

TEST(GpuProgramSource, CreationReportsEmptyErrorAndUnknownSources)
{
    struct Case {
        const char* source;
        const char* message;  // null: nothing printed
    };
    const Case kCases[] = {
        {"!!error", "Shader had programs with errors, disabling subshader\n"},
        {"", "GpuProgram creation error: empty shader string"},
        {"abc",
         "Failed to create a shader variant (starts with 'abc'). You probably have precompiled shader asset "
         "from an old Vexil version."},
        {"0123456789abcdef", "Failed to create a shader variant (starts with '0123456789')."},
        {"!!GLES3#version 300 es", nullptr},
        {"ps_3_0", nullptr},
    };
    RendererDevice device(kES2);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.source);
        CreateGpuProgramOutput output;
        LogCapture capture;
        EXPECT_EQ(device.CreateGpuProgram(c.source, output), nullptr);
        const std::string log = capture.Stop();
        if (c.message != nullptr)
            EXPECT_EQ(LogCapture::CountOccurrences(log, c.message), 1) << log;
        else
            EXPECT_EQ(log, "");
    }
}

TEST(GpuProgramSource, TheCreationRecordOwnsWhatItMakes)
{
    CreateGpuProgramOutput output;
    EXPECT_EQ(output.GetParameterSet(), nullptr);
    GpuProgramParameterSet& set = output.CreateParameterSet();
    EXPECT_EQ(&output.CreateParameterSet(), &set);
    ShaderChannelAssignment& channels = output.CreateChannelAssignment();
    EXPECT_EQ(channels.targetMap, 0u);
    EXPECT_EQ(output.GetChannelAssignment(), &channels);
    GpuProgramParameterSet* handed = output.ReleaseParameterSet();
    EXPECT_EQ(output.GetParameterSet(), nullptr);
    RecordingGfxDevice device;
    device.DestroyGpuProgramParameters(handed);
}

TEST(GpuProgramSource, IfdefSectionsAreExtractedWithTheirNestedBlocks)
{
    struct Case {
        const char* what;
        const char* name;
        const char* source;
        const char* sections;
        const char* remainder;
    };
    const Case kCases[] = {
        {"two stages and shared text", "VERTEX",
         "shared;\n#ifdef VERTEX\nvs;\n#endif\nmid;\n#ifdef FRAGMENT\nfs;\n#endif\ntail;\n", "\nvs;\n",
         "shared;\nmid;\n#ifdef FRAGMENT\nfs;\n#endif\ntail;\n"},
        {"the other stage", "FRAGMENT", "#ifdef VERTEX\nvs;\n#endif\n#ifdef FRAGMENT\nfs;\n#endif\n", "\nfs;\n",
         "#ifdef VERTEX\nvs;\n#endif\n"},
        {"two sections of one name", "VERTEX", "#ifdef VERTEX\na;\n#endif\n#ifdef VERTEX\tb;\n#endif\n", "\na;\n\tb;\n",
         ""},
        {"a longer name is not the section", "VERTEX", "#ifdef VERTEXLIGHT\nx;\n#endif\n#ifdef VERTEX\nv;\n#endif\n",
         "\nv;\n", "#ifdef VERTEXLIGHT\nx;\n#endif\n"},
        {"nested blocks stay inside", "VERTEX",
         "#ifdef VERTEX\n#ifdef FOG\nf;\n#endif\n#if 1\ng;\n#endif\nv;\n#endif\nafter",
         "\n#ifdef FOG\nf;\n#endif\n#if "
         "1\ng;\n#endif\nv;\n",
         "after"},
        {"no section", "VERTEX", "void main() {}", "", "void main() {}"},
        {"a section without its end is dropped", "VERTEX", "a;\n#ifdef VERTEX\nv;\n", "", "a;\n#ifdef VERTEX\nv;\n"},
        {"the marker at the very end", "VERTEX", "x #ifdef VERTEX", "", "x #ifdef VERTEX"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::string remainder = "stale";
        EXPECT_EQ(ExtractIfdefSections(c.name, c.source, &remainder), c.sections);
        EXPECT_EQ(remainder, c.remainder);
    }
}

TEST(GpuProgramSource, ArrayParameterNames)
{
    bool indexZero = true;
    EXPECT_TRUE(IsArrayParameterName("_Lights[0]", 10, 1, &indexZero));
    EXPECT_TRUE(indexZero);
    EXPECT_TRUE(IsArrayParameterName("_Lights", 7, 4, &indexZero));
    EXPECT_FALSE(indexZero);
    EXPECT_FALSE(IsArrayParameterName("[0]", 3, 1, &indexZero));
    EXPECT_FALSE(IsArrayParameterName("_Lights[1]", 10, 1));
    EXPECT_TRUE(IsArrayParameterName("a[0]", 4, 0));
}

TEST(TextureStageSupport, ThreeDimensionalTexturesNeedTheCapability)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool had3D = caps.has3DTextures;
    const Tessary::TextureStage stage;
    caps.has3DTextures = false;
    EXPECT_FALSE(IsStageTextureDimensionSupported(stage, Tessary::kTexEnvDim3D));
    EXPECT_TRUE(IsStageTextureDimensionSupported(stage, Tessary::kTexEnvDimCube));
    caps.has3DTextures = true;
    EXPECT_TRUE(IsStageTextureDimensionSupported(stage, Tessary::kTexEnvDim3D));
    caps.has3DTextures = had3D;
}

}  // namespace
