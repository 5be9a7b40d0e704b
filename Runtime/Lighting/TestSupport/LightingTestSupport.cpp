/*
 * Brings the engine up for a lighting test and takes it down in the reverse order. Set-up puts the
 * recording device in place, then the global shader properties, then the modules, and last the two
 * managers that live in the manager context. Game objects made by MakeLight are collected in
 * m_Made, which tear-down walks, so a test deletes none of its lights itself.
 */
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/HaloManager.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"

namespace LightingTest {

void LightingFixture::SetUp()
{
    m_DeviceHolder = std::make_unique<TextureRecordingDevice>();
    SetGfxDevice(m_DeviceHolder.get());
    Tessary::CreateGlobalProperties();
    m_Engine.Start({Module::Objects, Module::Textures, Module::TextureObjects, Module::Rendering, Module::ScreenEffects,
                    Module::Lighting});
    // Objects can be made only once the modules are started, so both managers come after Start.
    InstallRenderSettings();
    m_Halos = ObjectTest::MakeObject<HaloManager>();
    GetManagerContext().SetManager(ManagerContext::kHaloManager, m_Halos);
}

void LightingFixture::TearDown()
{
    // Deactivated first: an active light leaves the registry only then, which would otherwise keep it deleted.
    for (Vexil::GameObject* gameObject : m_Made) {
        if (gameObject->IsActive())
            gameObject->Deactivate(kWillDestroyGameObjectDeactivate);
        ObjectTest::DeleteGameObjectWithComponents(*gameObject);
    }
    m_Made.clear();
    // The slot is emptied before the delete, here and for the settings below, so it never points
    // at a deleted manager.
    GetManagerContext().SetManager(ManagerContext::kHaloManager, nullptr);
    DeleteObject(m_Halos);
    GetManagerContext().SetManager(ManagerContext::kRenderSettings, nullptr);
    DeleteObject(m_Settings);
    // What the engine made on its own goes too, as the player's clean-up deletes every object before the classes'
    // clean-up: the built-in textures of the render settings' start-up and whatever a test's steps made.
    MaterialTest::DeleteAllObjects();
    m_Engine.Stop();
    Tessary::DestroyGlobalProperties();
    SetGfxDevice(nullptr);
    m_DeviceHolder.reset();
}

// A second call deletes the settings of the first, so a reference kept from an earlier call
// dangles afterwards.
RenderSettings& LightingFixture::InstallRenderSettings()
{
    if (m_Settings != nullptr) {
        GetManagerContext().SetManager(ManagerContext::kRenderSettings, nullptr);
        DeleteObject(m_Settings);
    }
    m_Settings = ObjectTest::MakeObject<RenderSettings>();
    m_Settings->Reset();
    GetManagerContext().SetManager(ManagerContext::kRenderSettings, m_Settings);
    return *m_Settings;
}

// The transform goes on first and is placed before the light joins it, and activation waits until
// both components are there.
Light& LightingFixture::MakeLight(LightType type, const Vector3f& position, bool active)
{
    auto* gameObject = ObjectTest::MakeObject<Vexil::GameObject>();
    auto* transform = ObjectTest::MakeObject<Transform>();
    transform->Reset();
    gameObject->AddComponentInternal(transform);
    transform->SetPosition(position);
    auto* light = ObjectTest::MakeObject<Light>();
    light->Reset();
    light->SetType(type);
    gameObject->AddComponentInternal(light);
    m_Made.push_back(gameObject);
    if (active)
        gameObject->Activate();
    // Runs for an inactive light as well, after any activation.
    light->AwakeFromLoad(kDefaultAwakeFromLoad);
    return *light;
}

}  // namespace LightingTest
