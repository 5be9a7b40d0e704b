#pragma once
// The scene rig of the lighting and terrain pixel tests: the rendering rig (GLESRenderTest) with the object system
// and the render modules started, the test's own modules after them; the managers the test installs, and the game
// objects it makes, gone again at its end.
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/Renderers/TestSupport/RenderersTestModule.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"
#include "Runtime/Textures/TestSupport/TexturesTestModule.h"
#include "TestSupport/EngineTestScope.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

class GLESSceneTest : public GLESRenderTest {
protected:
    explicit GLESSceneTest(int api = 3) : GLESRenderTest(api) {}

    struct SceneOptions {
        // Class lifecycles beside the modules' own, registered once the rig is up and before the modules start.
        void (*registerClasses)() = nullptr;
        // Where the render settings' class start-up makes the built-in textures, which are uploaded at once, the
        // texture objects' hooks go in before the classes start.
        bool textureHooksFirst = false;
        // The camera manager's window, square; 0 leaves it as it is.
        int windowSize = kSize;
    };

    // Starts the rendering rig, then the render modules and `own` after them. False when either failed (the
    // failure is the test's): the test's SetUp returns at once.
    bool StartScene(const EngineTestScope::Modules& own, SceneOptions options)
    {
        GLESRenderTest::SetUp();
        if (HasFatalFailure())
            return false;
        if (options.registerClasses != nullptr)
            options.registerClasses();
        if (options.textureHooksFirst)
            InstallTextureObjectHooks();
        EngineTestScope::Modules modules{Module::Objects,        Module::Player,        Module::Textures,
                                         Module::TextureObjects, Module::ShaderAssets,  Module::Renderers,
                                         Module::Meshes,         Module::MeshRenderers, Module::Rendering};
        modules.insert(modules.end(), own.begin(), own.end());
        m_Engine.Start(modules);
        if (HasFatalFailure())
            return false;
        if (options.windowSize > 0)
            GetCameraManager().SetWindowRect(Rectf(0, 0, float(options.windowSize), float(options.windowSize)));
        return true;
    }
    bool StartScene(const EngineTestScope::Modules& own) { return StartScene(own, SceneOptions{}); }

    // A manager of class T made, set up by `configure` before the engine can reach it, and set in its slot until
    // the test ends.
    template <class T, class Configure>
    T* InstallManager(int slot, Configure&& configure)
    {
        T* manager = ObjectTest::MakeObject<T>();
        configure(*manager);
        GetManagerContext().SetManager(slot, manager);
        m_Managers.emplace_back(slot, manager);
        return manager;
    }
    template <class T>
    T* InstallManager(int slot)
    {
        return InstallManager<T>(slot, [](T&) {});
    }

    // The test's own tear-down runs first, then this: its game objects, its managers (the last installed first),
    // every object left, the modules, the rig.
    void TearDown() override
    {
        for (Vexil::GameObject* gameObject : m_Made)
            ObjectTest::DeleteGameObjectWithComponents(*gameObject);
        m_Made.clear();
        for (auto it = m_Managers.rbegin(); it != m_Managers.rend(); ++it) {
            GetManagerContext().SetManager(it->first, nullptr);
            DeleteObject(it->second);
        }
        m_Managers.clear();
        MaterialTest::DeleteAllObjects();
        m_Engine.Stop();
        GLESRenderTest::TearDown();
    }

    std::vector<Vexil::GameObject*> m_Made;
    EngineTestScope m_Engine;

private:
    std::vector<std::pair<int, Object*>> m_Managers;
};
