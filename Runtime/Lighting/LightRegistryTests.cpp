#include "Runtime/Lighting/LightRegistry.h"

#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"
#include "Runtime/Renderers/ActiveLights.h"

#include <vector>

using namespace LightingTest;

namespace {

class LightRegistryTest : public LightingFixture {
protected:
    static std::vector<Light*> Listed()
    {
        std::vector<Light*> lights;
        LightRegistry& registry = GetLightRegistry();
        for (Light* light = registry.First(); light != nullptr; light = registry.Next(*light))
            lights.push_back(light);
        return lights;
    }
};

}  // namespace

TEST_F(LightRegistryTest, LightsAreListedInJoinOrderAndARejoinedLightGoesLast)
{
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(FindMainLight(false), nullptr);
    EXPECT_TRUE(GetLightRegistry().GetLightsOfType(kLightTypePoint, 0).empty());

    Light& a = MakeLight(kLightTypePoint);
    Light& b = MakeLight(kLightTypeSpot);
    Light& c = MakeLight(kLightTypePoint);
    Light& inactive = MakeLight(kLightTypePoint, Vector3f(0, 0, 0), false);
    EXPECT_EQ(Listed(), (std::vector<Light*>{&a, &b, &c}));
    EXPECT_EQ(inactive.m_RegistryNext, nullptr);

    a.SetEnabled(false);
    EXPECT_EQ(Listed(), (std::vector<Light*>{&b, &c}));
    EXPECT_EQ(a.m_RegistryPrevious, nullptr);
    EXPECT_EQ(a.m_RegistryNext, nullptr);
    a.SetEnabled(true);
    EXPECT_EQ(Listed(), (std::vector<Light*>{&b, &c, &a}));

    c.GetGameObjectPtr()->Deactivate(kNormalDeactivate);
    inactive.GetGameObjectPtr()->Activate();
    EXPECT_EQ(Listed(), (std::vector<Light*>{&b, &a, &inactive}));

    // By type and layer bit, in list order.
    b.SetCullingMask(1u << 3);
    inactive.SetCullingMask(~(1u << 3));
    EXPECT_EQ(GetLightRegistry().GetLightsOfType(kLightTypePoint, 3), (std::vector<Light*>{&a}));
    EXPECT_EQ(GetLightRegistry().GetLightsOfType(kLightTypeSpot, 3), (std::vector<Light*>{&b}));
    EXPECT_EQ(GetLightRegistry().GetLightsOfType(kLightTypePoint, 4), (std::vector<Light*>{&a, &inactive}));
    EXPECT_TRUE(GetLightRegistry().GetLightsOfType(kLightTypeSpot, 32).empty());
}

// A light freed while it is listed (deleted without leaving its manager first) takes itself out: the list, its
// count and the registry's own clean-up never reach the freed light.
TEST_F(LightRegistryTest, ALightDeletedWhileListedLeavesTheList)
{
    Light& a = MakeLight(kLightTypePoint);
    Light& b = MakeLight(kLightTypeSpot);
    Light& c = MakeLight(kLightTypePoint);
    EXPECT_EQ(GetLightRegistry().Count(), 3u);
    Vexil::GameObject& owner = b.GetGameObject();
    owner.RemoveComponentAtIndex(owner.GetComponentIndex(&b));
    DeleteObject(&b);
    EXPECT_EQ(Listed(), (std::vector<Light*>{&a, &c}));
    EXPECT_EQ(GetLightRegistry().Count(), 2u);
    EXPECT_EQ(a.m_RegistryNext, &c);
    EXPECT_EQ(c.m_RegistryPrevious, &a);
}

TEST_F(LightRegistryTest, TheMainLightIsTheMostImportantDirectionalLightThatMayBeDrawnPerPixel)
{
    Light& first = MakeLight(kLightTypeDirectional);
    Light& second = MakeLight(kLightTypeDirectional);
    MakeLight(kLightTypePoint).SetIntensity(8);  // not directional
    EXPECT_EQ(FindMainLight(false), &first);     // ties keep the earlier light

    second.SetIntensity(1.5f);
    EXPECT_EQ(FindMainLight(false), &second);
    // Shadows count sixteen times: half the intensity still wins.
    first.SetIntensity(0.75f);
    first.GetWritableShadows().m_Type = 1;
    EXPECT_EQ(FindMainLight(false), &first);
    // Forced per vertex: never the main light, even alone.
    first.SetRenderMode(kLightRenderModeNotImportant);
    EXPECT_EQ(FindMainLight(false), &second);
    second.SetRenderMode(kLightRenderModeNotImportant);
    EXPECT_EQ(FindMainLight(false), nullptr);

    // Importance is the stored colour's luminance times the intensity, before any colour-space conversion.
    Light& green = MakeLight(kLightTypeDirectional);
    green.SetColor(ColorRGBAf(0, 1, 0, 1));
    green.SetIntensity(2);
    EXPECT_FLOAT_EQ(LightImportance(green), 1.18f);
    // Only relevant lights, when asked: an intensity below 0.001 is not.
    green.SetIntensity(0.0005f);
    EXPECT_EQ(FindMainLight(false), &green);
    EXPECT_EQ(FindMainLight(true), nullptr);
}

TEST_F(LightRegistryTest, LightsThatCannotLightTheCameraAreNotRelevant)
{
    struct Case {
        const char* what;
        LightType type;
        void (*set)(Light&);
        UInt32 cameraMask;
        bool relevant;
    };
    const Case kCases[] = {
        {"a plain spot light", kLightTypeSpot, [](Light&) {}, ~0u, true},
        {"spot angle 0.0005", kLightTypeSpot, [](Light& l) { l.SetSpotAngle(0.0005f); }, ~0u, false},
        {"an area light", kLightTypeArea, [](Light&) {}, ~0u, false},
        {"fully baked", kLightTypePoint,
         [](Light& l) {
             l.SetActuallyLightmapped(true);
             l.SetLightmapping(kLightmappingBakedOnly);
         },
         ~0u, false},
        {"baked, realtime too", kLightTypePoint,
         [](Light& l) {
             l.SetActuallyLightmapped(true);
             l.SetLightmapping(kLightmappingRealtimeOnly);
         },
         ~0u, true},
        {"intensity 0.0009", kLightTypeDirectional, [](Light& l) { l.SetIntensity(0.0009f); }, ~0u, false},
        {"intensity 0.001", kLightTypeDirectional, [](Light& l) { l.SetIntensity(0.001f); }, ~0u, true},
        {"outside the camera's layers", kLightTypePoint, [](Light& l) { l.SetCullingMask(0x0Fu); }, 0xF0u, false},
        {"one shared layer", kLightTypePoint, [](Light& l) { l.SetCullingMask(0x1Fu); }, 0xF0u, true},
        {"a point light of range 0", kLightTypePoint, [](Light& l) { l.SetRange(0); }, ~0u, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Light& light = MakeLight(c.type);
        c.set(light);
        EXPECT_EQ(IsLightRelevant(light, c.cameraMask), c.relevant);
    }
}

TEST_F(LightRegistryTest, AnEngineStopLeavesNoLightLinked)
{
    Light& light = MakeLight(kLightTypePoint);
    ASSERT_EQ(GetLightRegistry().First(), &light);
    CleanupLightRegistry();
    EXPECT_EQ(GetLightRegistryPtr(), nullptr);
    EXPECT_EQ(light.m_RegistryNext, nullptr);
    EXPECT_EQ(light.m_RegistryPrevious, nullptr);
    // Leaving without a registry is harmless.
    light.SetEnabled(false);
    InitializeLightRegistry();
    light.SetEnabled(true);
    EXPECT_EQ(GetLightRegistry().First(), &light);
}
