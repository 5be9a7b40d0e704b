#pragma once
// The lighting tests' fixture: the object model, the texture objects, the cameras and their screen effects and
// the lighting library up over a texture-recording device; a scene's RenderSettings in its slot and a halo
// manager in its own; lights made on game objects of their own. Tear-down deletes every object left (the built-in
// textures among them) before the engine stops.
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/TestSupport/LightingTestModule.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"
#include "TestSupport/EngineTestScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class HaloManager;

namespace LightingTest {

class LightingFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A reset light of the type on a new game object at the position, active unless asked otherwise.
    Light& MakeLight(LightType type, const Vector3f& position = Vector3f(0, 0, 0), bool active = true);
    // A new RenderSettings, reset, in its slot (the fixture makes one; a test may replace it).
    RenderSettings& InstallRenderSettings();

    std::unique_ptr<TextureRecordingDevice> m_DeviceHolder;
    TextureRecordingDevice& Device() { return *m_DeviceHolder; }
    EngineTestScope m_Engine;
    RenderSettings* m_Settings = nullptr;
    HaloManager* m_Halos = nullptr;
    std::vector<Vexil::GameObject*> m_Made;
};

}  // namespace LightingTest
