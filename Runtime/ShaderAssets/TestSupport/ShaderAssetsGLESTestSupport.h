#pragma once
// The shader assets on an OpenGL ES device of the test parameter's API (2 or 3): the device rig, the object
// model and the shader assets' module (the library's classes and seams, an empty built-in resource registry, the
// shader language's global properties) and the console captured. Shaders made here are deleted at the end.
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/TestSupport/TessaryTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ShaderAssetsTest {

class GLESTest : public GLESRenderTest, public ::testing::WithParamInterface<int> {
protected:
    GLESTest() : GLESRenderTest(GetParam()) {}
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Engine.Start({Module::Objects, Module::ShaderAssets});
        if (HasFatalFailure())
            return;
        SetConsoleOutputHook(&TessaryTest::CaptureConsole);
    }
    void TearDown() override
    {
        SetConsoleOutputHook(nullptr);
        for (Shader* shader : m_Made)
            DeleteObject(shader);
        m_Made.clear();
        m_Engine.Stop();
        GLESRenderTest::TearDown();
    }
    // A shader of that source, parsed.
    Shader* MakeShader(const std::string& source)
    {
        Shader* shader = static_cast<Shader*>(
            CreateObjectFromClassID(Shader::GetClassIDStatic(), 0, kMemShader, kCreateObjectDefault));
        m_Made.push_back(shader);
        shader->SetScriptAndParse(source);
        return shader;
    }

    EngineTestScope m_Engine;
    std::vector<Shader*> m_Made;
};

}  // namespace ShaderAssetsTest
