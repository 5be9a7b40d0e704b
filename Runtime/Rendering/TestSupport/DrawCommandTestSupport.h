#pragma once
// A rig for the command buffer and blit tests: the object model with the textures, the shader assets (with
// the global shader properties) and the meshes, the temporary render texture pool among them, on the shader
// language's recording device (programs that say how they compile), a script mapper, and the console captured.
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/Tessary/TestSupport/TessaryTestSupport.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"

#include <optional>
#include <string>
#include <vector>

class Mesh;
class RenderTexture;
class ScriptMapper;
class Shader;
namespace Vexil {
class Material;
}

namespace DrawCommandTest {

class Fixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The engine the commands run on; a test's own further modules go at the end.
    virtual EngineTestScope::Modules EngineModules() const
    {
        return {Module::Objects, Module::Textures, Module::TextureObjects, Module::ShaderAssets, Module::Meshes};
    }
    // Further classes a test needs, registered before the registry is built.
    virtual void RegisterClasses() {}

    // A material over a shader of that source, listed in the script mapper under its name.
    Vexil::Material& MakeMaterial(const std::string& shaderSource);
    // A material over a shader of that many empty passes.
    Vexil::Material& MakePassesMaterial(int passes);
    RenderTexture& MakeRenderTexture(int width, int height);
    // One triangle.
    Mesh& MakeMesh();
    // The console text since the last call.
    std::string TakeConsole();
    // Takes the console text and expects it to hold the error, or to be empty when error is null.
    void ExpectConsoleError(const char* error);
    // How often the text appears in the console since the last take.
    size_t ConsoleCount(const std::string& text) const;
    RecordingGfxDevice& Device();
    Tessary::GlobalProperties& Globals();

    struct Rig : TessaryTest::Test {
        void TestBody() override {}
        TessaryTest::Device& GetDevice() { return m_Device; }
    };
    std::optional<Rig> m_Rig;
    EngineTestScope m_Engine;
    ScriptMapper* m_Mapper = nullptr;
    std::vector<Object*> m_Made;
};

}  // namespace DrawCommandTest
