// The build fuzz target's kept inputs (its seeds and the inputs that once crashed it), replayed through the
// fuzz target's own rig: each builds or is refused cleanly, and the seeds that should build do.
#include "Runtime/Shaders/TestSupport/ShaderTestSupport.h"
#include "Runtime/Tessary/Fuzz/ShaderBuildRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using namespace Tessary;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool RunInput(ShaderBuildRig& rig, const std::string& input)
{
    return rig.Run(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

TEST(FuzzInput, EveryKeptInputBuildsOrIsRefused)
{
    ShaderPropertyTestScope scope;
    ShaderBuildRig rig;
    std::set<std::string> built;
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VEXIL_BUILD_FUZZ_INPUTS_DIR)) {
        SCOPED_TRACE(entry.path().filename().string());
        if (RunInput(rig, ReadFile(entry.path())))
            built.insert(entry.path().filename().string());
        ++inputs;
    }
    EXPECT_GE(inputs, 4u);
    // Built: the seeds, the absurd constant buffers (refused before they reach the device, which would stop
    // the run), and a shader whose every compile fails, drawn with the error pass.
    for (const char* name :
         {"Internal-ErrorShader.shader", "passes.shader", "constant-buffers.shader", "all-compiles-fail.shader"})
        EXPECT_TRUE(built.count(name) != 0) << name;
}

}  // namespace
