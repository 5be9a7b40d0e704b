#pragma once
// The materials' test rig: a fresh object system with the shader asset classes, the shader runtime on the
// recording device (programs whose sources say how they compile), the console captured, and shaders made from
// source text.
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Shaders/Tessary/TestSupport/TessaryTestSupport.h"

#include <memory>
#include <string>

class Shader;
namespace Vexil {
class Material;
}

namespace MaterialTest {

// A shader object holding the source, parsed (a shader that does not parse is still made).
Shader* MakeShader(const std::string& source);
// The built-in error shader made from the engine's source and found through the built-in resources, as the
// player's start-up finds it.
Shader* LoadErrorShader();
// Deletes every live object, materials first (the object system's clean-up leaves them), and the placeholder
// form of failed shaders: no process-wide pointer of the shaders outlives its test.
void DeleteAllObjects();

// An object system with the shader asset classes registered and their hooks installed.
class ObjectsTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void SetColorSpace(int colorSpace);
};

// The same on the recording device, with the shader runtime's test capabilities.
class DeviceTest : public ObjectsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ShaderPropertyTestScope> m_Scope;
    std::unique_ptr<TessaryTest::Device> m_Device;
    GraphicsCaps m_SavedCaps;
};

}  // namespace MaterialTest
