#pragma once
// The shader assets' test rig: the object model and the shader assets' module (the library's classes and
// seams) on the shader language's rig and its recording device (programs whose sources say how they compile), a
// script mapper in its manager slot, and the console captured.
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/Tessary/TestSupport/TessaryTestSupport.h"

#include <optional>
#include <string>
#include <vector>

namespace ShaderAssetsTest {

class Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Rig.emplace();
        // The rig's lookups give way to the shader assets' own.
        m_Engine.Start({Module::Objects, Module::ShaderAssets});
        if (HasFatalFailure())
            return;
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectFromClassID(ScriptMapper::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, m_Mapper);
    }
    void TearDown() override
    {
        GetManagerContext().SetManager(ManagerContext::kScriptMapper, nullptr);
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DeleteObject(*it);
        DeleteObject(m_Mapper);
        // The modules stop on the rig's device, before the rig puts the device and its fakes away.
        m_Engine.Stop();
        m_Rig.reset();
    }

    // A shader of that source, parsed and listed in the script mapper under its declared name.
    Shader* MakeShader(const std::string& source, bool listed = true)
    {
        Shader* shader = static_cast<Shader*>(
            CreateObjectFromClassID(Shader::GetClassIDStatic(), 0, kMemShader, kCreateObjectDefault));
        m_Made.push_back(shader);
        shader->SetScriptAndParse(source);
        if (listed)
            m_Mapper->AddShader(shader, shader->GetDeclaredName());
        return shader;
    }
    // A shader holding the source, not parsed yet, as the loading thread leaves it.
    Shader* MakeDeferredShader(const std::string& source)
    {
        Shader* shader = static_cast<Shader*>(
            CreateObjectFromClassID(Shader::GetClassIDStatic(), 0, kMemShader, kCreateObjectDefault));
        m_Made.push_back(shader);
        shader->AssignScript(source);
        shader->AwakeFromLoadThreaded();
        return shader;
    }
    std::string& Console() { return TessaryTest::Console(); }

    // The shader language's rig (recording device, capabilities, console) for the test's span.
    struct Rig : TessaryTest::Test {
        void TestBody() override {}
        TessaryTest::Device& GetDevice() { return m_Device; }
    };
    TessaryTest::Device& Device() { return m_Rig->GetDevice(); }
    std::optional<Rig> m_Rig;
    EngineTestScope m_Engine;
    ScriptMapper* m_Mapper = nullptr;
    std::vector<Object*> m_Made;
};

}  // namespace ShaderAssetsTest
