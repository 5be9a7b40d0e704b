#pragma once
// A rig for the command buffer and blit tests: a fresh object system with the texture, mesh and shader asset
// classes, the shader language's recording device (programs that say how they compile), a script mapper, the
// global shader properties, the temporary render texture pool, and the console captured.
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Tessary/TestSupport/TessaryTestSupport.h"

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

class Fixture : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override;
    void TearDown() override;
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
    // How often the text appears in the console since the last take.
    size_t ConsoleCount(const std::string& text) const;
    RecordingGfxDevice& Device();
    Tessary::GlobalProperties& Globals();

    struct Rig : TessaryTest::Test {
        void TestBody() override {}
        TessaryTest::Device& GetDevice() { return m_Device; }
    };
    std::optional<Rig> m_Rig;
    ScriptMapper* m_Mapper = nullptr;
    std::vector<Object*> m_Made;
};

}  // namespace DrawCommandTest
