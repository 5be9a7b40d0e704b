#pragma once
// The fixture of the render loops' pass tests: the object system with the shader assets, on the shader runtime's
// recording device with fixed-function passes on; a test's own classes register in RegisterClasses.
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/Shaders/TestSupport/ShaderTestSupport.h"
#include "Runtime/Tessary/TessaryShaderHooks.h"
#include "Runtime/Tessary/TestSupport/TessaryTestSupport.h"

#include <memory>

class RenderLoopTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override
    {
        m_SavedCaps = GetGraphicsCaps();
        m_Scope = std::make_unique<ShaderPropertyTestScope>();
        m_Device = std::make_unique<TessaryTest::Device>();
        SetGfxDevice(m_Device.get());
        GetGraphicsCaps().hasFixedFunctionPasses = true;
        ObjectSystemTest::SetUp();
        InitializeDefaultResourceRegistry();
        RegisterShaderAssetClassLifecycles();
        RegisterClasses();
        InitializeClassRegistry();
        InstallShaderAssetHooks();
    }
    // The test's own objects go first.
    void TearDown() override
    {
        MaterialTest::DeleteAllObjects();
        ObjectSystemTest::TearDown();
        CleanupDefaultResourceRegistry();
        ResetSeamTable<TessaryShaderHooks>();
        SetGfxDevice(nullptr);
        m_Device.reset();
        m_Scope.reset();
        GetGraphicsCaps() = m_SavedCaps;
    }
    // Before the class registry is built.
    virtual void RegisterClasses() {}

    GraphicsCaps m_SavedCaps;
    std::unique_ptr<ShaderPropertyTestScope> m_Scope;
    std::unique_ptr<TessaryTest::Device> m_Device;
};
