/*
 * Checks the raycasters through EventSystem::RaycastAll against live physics worlds. A test builds
 * a camera and colliders, runs Frame(), casts at a pixel and compares the names of the hits in
 * list order. The cases cover distance order, layer masks, the clip range, sorting by renderer and
 * the values reported when there is no camera.
 */
#include "Packages/UI/EventSystems/Raycasters.h"
#include "Packages/UI/EventSystems/TestSupport/UITestSupport.h"

#include "Runtime/Rendering/Camera.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"

#include <gtest/gtest.h>

namespace UITest {
using namespace VexilEngine;
using namespace VexilEngine::EventSystems;
namespace {

class RaycastersTest : public UIEventsTest {
protected:
    void SetUp() override
    {
        UIEventsTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so this check stops the
        // setup from building on an engine that did not start.
        if (HasFatalFailure())
            return;
        m_System = MakeEventSystem();
        m_Results = RaycastResultList::New();
    }
    // Joins the hit names with spaces in list order, so one string comparison checks both which
    // objects were hit and their order. No hits give an empty string.
    std::string Names() const
    {
        std::string all;
        for (int32_t i = 0; i < m_Results->Count(); ++i)
            all += (i > 0 ? " " : "") + NameOf(m_Results->get_Item(i).m_GameObject);
        return all;
    }
    // The list is reused between casts: RaycastAll starts it afresh, which is why a cast that
    // misses after one that hit leaves no names.
    void CastAt(PointerEventData* data, float x, float y)
    {
        data->position = Vector2{x, y};
        m_System->RaycastAll(data, m_Results);
    }
    EventSystem* m_System = nullptr;
    RaycastResultList* m_Results = nullptr;
};

TEST_F(RaycastersTest, ThreeDimensionalHitsComeNearestFirstAndTheNearestSetsTheWorldPoint)
{
    VexilEngine::Camera* camera = MakeCamera("Camera");
    auto* caster = camera->get_gameObject()->AddComponent<PhysicsRaycaster>();
    // The far box is made first, so creation order alone cannot produce the expected result.
    MakeBox("Far", 0, 0, 5.0f);
    MakeBox("Near", 0, 0, 2.0f);
    Frame();
    PointerEventData* data = NewPointerData();
    CastAt(data, 500, 500);
    ASSERT_EQ(Names(), "Near Far");
    EXPECT_LT(m_Results->get_Item(0).distance, m_Results->get_Item(1).distance);
    EXPECT_EQ(m_Results->get_Item(0).index, 0.0f);
    EXPECT_EQ(m_Results->get_Item(1).index, 1.0f);
    EXPECT_EQ(m_Results->get_Item(0).module, caster);
    // The near box is centred at z = 2 and is 1 deep, so its front face lies at 2 - 0.5 = 1.5,
    // with a normal pointing back towards the camera.
    EXPECT_NEAR(data->worldPosition.z, 1.5f, 1e-4f);
    EXPECT_NEAR(data->worldNormal.z, -1.0f, 1e-4f);
    EXPECT_EQ(caster->get_depth(), 0);
    // The event mask still has its default of -1 here, so the final mask equals the camera's
    // culling mask.
    EXPECT_EQ(caster->get_finalEventMask(), camera->get_cullingMask());
    // An event mask without the objects' layer finds nothing.
    caster->set_eventMask(LayerMask{1 << 8});
    CastAt(data, 500, 500);
    EXPECT_EQ(Names(), "");
}

TEST_F(RaycastersTest, TheRayReachesFromTheNearToTheFarPlane)
{
    VexilEngine::Camera* camera = MakeCamera("Camera");
    auto* native = reinterpret_cast<::Camera*>(camera->GetCachedPtr());
    native->SetNear(0.3f);
    native->SetFar(1000.0f);
    camera->get_gameObject()->AddComponent<PhysicsRaycaster>();
    const VexilEngine::Ray ray = camera->ScreenPointToRay(Vector3{500, 500, 0});
    // The boxes are placed relative to the ray's own start, so the test does not depend on where
    // the camera and its near plane put it.
    const float origin = ray.m_Origin.z;
    // Unit boxes whose near faces lie 999.6 and 999.8 along the ray: 999.7 reaches the first only.
    MakeBox("Inside", 0, 0, origin + 999.6f + 0.5f);
    // At x = 3 this box is under pixel 500 + 3 * 100 = 800, away from the first one, so each cast
    // below can meet only one box.
    MakeBox("Beyond", 3, 0, origin + 999.8f + 0.5f);
    Frame();
    CastAt(NewPointerData(), 500, 500);
    EXPECT_EQ(Names(), "Inside");
    CastAt(NewPointerData(), 800, 500);
    EXPECT_EQ(Names(), "");
}

TEST_F(RaycastersTest, SpritesSortByTheirRenderersLayerAndOrder)
{
    VexilEngine::Camera* camera = MakeCamera("Camera");
    camera->get_gameObject()->AddComponent<Physics2DRaycaster>();
    // A negative order means no renderer at all. The objects share one position, leaving the
    // sorting keys to tell them apart.
    auto sprite = [&](const char* name, int order) {
        GameObject* go = MakeObject(name);
        go->AddComponent<BoxCollider2D>()->set_size(Vector2{1, 1});
        if (order >= 0)
            go->AddComponent<MeshRenderer>()->set_sortingOrder(order);
        return go;
    };
    sprite("Order1", 1);
    sprite("Order3", 3);
    sprite("Plain", -1);
    Frame();
    CastAt(NewPointerData(), 500, 500);
    // The higher order comes first; the object without a renderer counts as 0 and lands behind
    // order 1.
    EXPECT_EQ(Names(), "Order3 Order1 Plain");
    EXPECT_EQ(m_Results->get_Item(0).sortingOrder, 3);
    EXPECT_EQ(m_Results->get_Item(2).sortingOrder, 0);
}

TEST_F(RaycastersTest, WithoutAnEventCameraNothingIsHit)
{
    GameObject* go = MakeObject("NoCamera");
    auto* caster = go->AddComponent<PhysicsRaycaster>();
    // The raycaster brings its camera along; without it (and without a main camera) it has none.
    ASSERT_NE(go->GetComponent<VexilEngine::Camera>(), nullptr);
    VexilEngine::Object::DestroyImmediate(go->GetComponent<VexilEngine::Camera>());
    // This box is where pixel (500, 500) would point with MakeCamera's camera, so an empty result
    // comes from the missing camera and not from an empty scene.
    MakeBox("Box", 0, 0);
    Frame();
    CastAt(NewPointerData(), 500, 500);
    EXPECT_EQ(Names(), "");
    EXPECT_EQ(caster->get_eventCamera(), nullptr);
    EXPECT_EQ(caster->get_depth(), 16777215);
    EXPECT_EQ(caster->get_finalEventMask(), -1);
    EXPECT_EQ(caster->get_sortOrderPriority(), INT32_MIN);
    // Disabled raycasters leave the registry.
    EXPECT_EQ(RaycasterManager::GetRaycasters()->Count(), 1);
    caster->set_enabled(false);
    EXPECT_EQ(RaycasterManager::GetRaycasters()->Count(), 0);
}

}  // namespace
}  // namespace UITest
