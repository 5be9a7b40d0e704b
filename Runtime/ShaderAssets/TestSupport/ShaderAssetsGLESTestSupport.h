#pragma once
// The shader assets on an OpenGL ES device of the test parameter's API (2 or 3): the device rig, a fresh object
// system with the library's classes and seams, an empty built-in resource registry, the shader language's
// global properties and the console captured. Shaders made here are deleted at the end.
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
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
        m_Objects.SetUp();
        RegisterShaderAssetClassLifecycles();
        InitializeClassRegistry();
        ResetSeamTable<TessaryShaderHooks>();  // the rig's lookups give way to the shader assets' own
        InstallShaderAssetHooks();
        InitializeDefaultResourceRegistry();
        Tessary::CreateGlobalProperties();
        SetConsoleOutputHook(&TessaryTest::CaptureConsole);
    }
    void TearDown() override
    {
        SetConsoleOutputHook(nullptr);
        for (Shader* shader : m_Made)
            DeleteObject(shader);
        DestroyShaderPlaceholder();
        Tessary::DestroyGlobalProperties();
        CleanupDefaultResourceRegistry();
        ResetSeamTable<TessaryShaderHooks>();
        m_Objects.TearDown();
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

    struct ObjectSystem : ObjectTest::ObjectSystemTest {
        void TestBody() override {}
        using ObjectSystemTest::SetUp;
        using ObjectSystemTest::TearDown;
    };
    ObjectSystem m_Objects;
    std::vector<Shader*> m_Made;
};

}  // namespace ShaderAssetsTest
