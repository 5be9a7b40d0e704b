/*
 * Sets up and takes down the fixtures for shader and material tests. ObjectsTest registers the
 * class lifecycles, initializes the registry, installs the hooks and starts in gamma space;
 * DeviceTest puts a test device around that.
 */
#include "Runtime/Shaders/Assets/TestSupport/MaterialTestSupport.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/Assets/ShaderAssetsRegistration.h"

namespace MaterialTest {

namespace {
int s_ColorSpace = kGammaColorSpace;
}

void ObjectsTest::SetUp()
{
    ObjectSystemTest::SetUp();
    RegisterShaderAssetClassLifecycles();
    InitializeClassRegistry();
    InstallShaderAssetHooks();
    SetColorSpace(kGammaColorSpace);
}

void ObjectsTest::TearDown()
{
    SetActiveColorSpaceHook(nullptr);
    ObjectSystemTest::TearDown();
}

// The hook's lambda captures nothing, so the value is kept in a file-level variable.
void ObjectsTest::SetColorSpace(int colorSpace)
{
    s_ColorSpace = colorSpace;
    SetActiveColorSpaceHook([] { return s_ColorSpace; });
}

Shader* ObjectsTest::MakeShader(const std::string& source)
{
    Shader* shader =
        static_cast<Shader*>(CreateObjectFromClassID(Shader::GetClassIDStatic(), 0, kMemShader, kCreateObjectDefault));
    shader->Reset();
    shader->SetScriptTextAndProcess(source);
    return shader;
}

void DeviceTest::SetUp()
{
    // Saved before the changes below, so that TearDown can put the process-wide capabilities back.
    m_SavedCaps = GetGraphicsCaps();
    m_Scope = std::make_unique<ShaderPropertyTestScope>();
    m_Device = std::make_unique<TessaryTest::Device>();
    SetGfxDevice(m_Device.get());
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasFixedFunctionPasses = true;
    caps.hasRenderToTexture = true;
    caps.npotRenderTextures = 1;
    TessaryTest::Console().clear();
    SetConsoleOutputHook(&TessaryTest::CaptureConsole);
    ObjectsTest::SetUp();
}

void DeviceTest::TearDown()
{
    // Objects go first, while the device they may use is still set.
    ObjectsTest::TearDown();
    SetConsoleOutputHook(nullptr);
    SetTessaryShaderHooks({});
    // The global pointer is cleared before the device it points to is destroyed.
    SetGfxDevice(nullptr);
    m_Device.reset();
    m_Scope.reset();
    GetGraphicsCaps() = m_SavedCaps;
}

}  // namespace MaterialTest
