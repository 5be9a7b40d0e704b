// The shader tool as a child process: what it prints of a built shader, the other files standing for the
// shaders a source names, messages with their lines, and its exit statuses.
#include "TestSupport/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each test gets a temporary folder of its own and reaches the tool only through its arguments,
// output and exit status.
class ShaderToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        char folder[] = "/tmp/ShaderToolTests.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_Folder = folder;
    }
    void TearDown() override { std::system(("rm -rf '" + m_Folder + "'").c_str()); }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_Folder + "/" + name;
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the tool is started on it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static ChildProcessResult Run(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command = {VEXIL_SHADER_TOOL_PATH};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunChildProcess(command);
    }
    static bool Has(const ChildProcessResult& run, const std::string& text)
    {
        // The tool prints its usage to stderr and the shader to stdout, and the tests look for
        // both here, so output has to hold both streams.
        return run.output.find(text) != std::string::npos;
    }

    std::string m_Folder;
};

TEST_F(ShaderToolTest, BadCommandLinesPrintTheUsage)
{
    // In order: no file, an option without its value, an unknown renderer, an unknown option. Each
    // is refused before a file is read, so a.shader need not exist. The first element names its
    // type because the braced ones after it give none to deduce.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"--renderer"}, {"--renderer", "metal", "a.shader"}, {"--bogus", "a.shader"}}) {
        const ChildProcessResult run = Run(arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_TRUE(Has(run, "usage: ShaderTool [--renderer gles2|gles3] FILE.shader")) << run.output;
    }
    // A good command line with an unreadable file is status 1, not 2.
    const ChildProcessResult missing = Run({m_Folder + "/none.shader"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(Has(missing, "cannot read")) << missing.output;
}

TEST_F(ShaderToolTest, PrintsTheBuiltShader)
{
    const std::string base = Write("base.shader", R"(Shader "Test/Base" {
SubShader { Pass { Name "Caster" Tags { "LightMode" = "ShadowCaster" } } }
})");
    const std::string main = Write("main.shader", R"(Shader "Test/Main" {
Properties {
    _Color ("Tint", Color) = (1, 0.5, 0.25, 1)
    _MainTex ("Base", 2D) = "white" {}
    _Cull ("Cull", Float) = 2
}
SubShader {
    Tags { "Queue" = "Transparent+1" }
    LOD 150
    Pass {
        Name "Base"
        Cull [_Cull] Blend SrcAlpha OneMinusSrcAlpha
        SetTexture [_MainTex] { Combine texture * primary Double, texture }
    }
    UsePass "Test/Base/CASTER"
}
Fallback "Test/Base"
})");
    // The main source goes first because the first file is the one printed; base is there to
    // answer for UsePass and Fallback.
    const ChildProcessResult run = Run({"--renderer", "gles2", main, base});
    EXPECT_EQ(run.status, 0) << run.output;
    // Queue 3001 is Transparent's 3000 plus 1. The second subshader comes from the fallback, and
    // the one Blend pair appears twice because it sets colour and alpha alike. Pass names come out
    // in upper case.
    for (const char* expected : {
             "Shader \"Test/Main\" (gles2)",
             "_Color \"Tint\" Color = (1, 0.5, 0.25, 1)",
             "_MainTex \"Base\" Texture 2D = \"white\"",
             "Fallback: \"Test/Base\"",
             "SubShaders: 2",
             "SubShader 0: LOD 150, queue 3001",
             "Pass 0 \"BASE\": normal, light mode ALWAYS",
             "Cull [_Cull]",
             "Blend 5 10, 5 10",
             "SetTexture 0 [_MainTex]: color texture * primary Double, alpha texture.a",
             "Pass 1 \"CASTER\": normal, light mode SHADOWCASTER",
         })
        EXPECT_TRUE(Has(run, expected)) << expected << "\n" << run.output;
}

TEST_F(ShaderToolTest, BuiltinShadersBuildOnBothRenderers)
{
    for (const char* renderer : {"gles2", "gles3"}) {
        const ChildProcessResult run = Run({"--renderer", renderer, VEXIL_BUILTIN_DATA_DIR "/Internal-Clear.shader"});
        EXPECT_EQ(run.status, 0) << run.output;
        // Passes count from 0, so this asks for at least eight; {} is the variant with no
        // keywords.
        EXPECT_TRUE(Has(run, "Pass 7 \"COLOR_DEPTH_STENCIL\"")) << run.output;
        EXPECT_TRUE(Has(run, "{}: compiled")) << run.output;
    }
}

TEST_F(ShaderToolTest, ErrorsAndWarningsCarryTheirLines)
{
    // ZTest lacks its value on the fourth line, which is the line the error must carry.
    const std::string broken = Write("broken.shader",
                                     "Shader \"Test/Broken\" {\n"
                                     "Properties { _T (\"T\", 2D) = \"\" { TexGen SphereMap } }\n"
                                     "SubShader {\n"
                                     "  Pass { ZTest }\n"
                                     "}\n}\n");
    const ChildProcessResult run = Run({broken});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Has(run, "Not built")) << run.output;
    EXPECT_TRUE(Has(run, broken + ":4: error: Parse error: syntax error")) << run.output;

    // This source parses but has no SubShader and turns the fallback off, so nothing is built. The
    // properties are still printed, as they come from the parser and not from the built shader.
    const std::string warned = Write("warned.shader",
                                     "Shader \"Test/Warned\" {\n"
                                     "Properties { _T (\"T\", 2D) = \"\" { TexGen SphereMap } }\n"
                                     "Fallback Off\n}\n");
    const ChildProcessResult empty = Run({warned});
    EXPECT_EQ(empty.status, 1) << empty.output;
    EXPECT_TRUE(Has(empty, warned + ":2: warning: Fixed function TexGen used; it doesn't do anything now"))
        << empty.output;
    EXPECT_TRUE(Has(empty, "_T \"T\" Texture 2D = \"\"")) << empty.output;
}

}  // namespace
