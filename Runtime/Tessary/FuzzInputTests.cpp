// The build fuzz target's seeds and the inputs that once crashed it, replayed through the same steps on the
// recording device: each builds or is refused cleanly.
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Tessary/TestSupport/TessaryTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace Tessary;

class FuzzInputTest : public TessaryTest::Test {};

TEST_F(FuzzInputTest, EveryKeptInputBuildsOrIsRefused)
{
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VEXIL_BUILD_FUZZ_INPUTS_DIR)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        SCOPED_TRACE(entry.path().filename().string());
        ParsedShader* shader = Build(text.str());
        ++inputs;
        if (shader == nullptr)
            continue;
        shader->SelectSubShaders();
        PropertySheet* sheet = shader->CreatePropertySheet();
        const int32_t key = shader->ComputeStateKey(sheet, GetGlobalProperties());
        shader->UpdatePassStates(key, sheet, GetGlobalProperties());
        for (const auto& subShader : shader->subShaders) {
            for (Pass* pass : subShader->passes) {
                pass->Apply(key, ShaderKeywordSet(), sheet, GetGlobalProperties(), nullptr);
                pass->ComputeValuesHash(ShaderKeywordSet(), sheet, GetGlobalProperties());
            }
        }
        sheet->Release(kMemShader);
    }
    EXPECT_GE(inputs, 4u);
}

}  // namespace
