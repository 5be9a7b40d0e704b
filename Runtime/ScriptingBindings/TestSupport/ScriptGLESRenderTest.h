#pragma once
// The script runtime over the OpenGL ES device: the device's fixture, then the bindings with the engine's runtime
// classes and hooks, and the global shader properties. The tests draw through script calls and read the pixels
// back.
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ScriptingBindings/Internal/ImmediatePass.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"
#include "Runtime/Shaders/PropertySheet.h"

class ScriptGLESRenderTest : public GLESRenderTest {
protected:
    explicit ScriptGLESRenderTest(int api = 3) : GLESRenderTest(api) {}
    // m_Ready once the device and the scripts stand; a test's own set-up follows only then.
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Scripts.SetUp();
        if (HasFatalFailure())
            return;
        Tessary::CreateGlobalProperties();
        m_Ready = true;
    }
    // After the objects the test made (DeleteMadeObjects), the global properties, the scripts and the default
    // resources go, then the device.
    void TearDown() override
    {
        if (m_Ready) {
            VexilEngine::Bindings::CurrentImmediatePass() = VexilEngine::Bindings::ImmediatePass{};
            DeleteMadeObjects();
            Tessary::DestroyGlobalProperties();
            m_Scripts.TearDown();
            CleanupDefaultResourceRegistry();
        }
        GLESRenderTest::TearDown();
    }
    // What the test made that the scripts' tear-down does not take: its game objects, assets and managers.
    virtual void DeleteMadeObjects() = 0;

    EmbeddedBindings<RuntimeBindingsTest> m_Scripts;
    bool m_Ready = false;
};
