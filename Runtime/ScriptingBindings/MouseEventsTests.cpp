// Mouse events on scene objects, frame by frame: the press, drag and release messages to the pressed object,
// the hover messages, how cameras in turn find (and paint over) hits, and the cameras' ray casts through the
// physics seams, which the tests fill with ray casts of their own.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Physics2DRaycastHooks.h"
#include "Runtime/Objects/PhysicsRaycastHooks.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/GUILayer.h"
#include "Runtime/Rendering/GUITexture.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/MouseEvents.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VexilEngine {

namespace {

std::vector<std::string> g_Messages;

// Records every mouse message as "<game object>:<message>".
struct Clickable : TransilBehaviour {
    TRANSIL_CLASS(Clickable);
    void Record(const char* message) { g_Messages.push_back(ScriptingStringToUtf8(get_name()) + ":" + message); }
    void OnMouseDown() { Record("Down"); }
    void OnMouseDrag() { Record("Drag"); }
    void OnMouseUp() { Record("Up"); }
    void OnMouseUpAsButton() { Record("UpAsButton"); }
    void OnMouseEnter() { Record("Enter"); }
    void OnMouseOver() { Record("Over"); }
    void OnMouseExit() { Record("Exit"); }
};
TRANSIL_DEFINE_CLASS(Clickable, "Game", "Clickable", "TestScripts", TransilBehaviour)
{
    TRANSIL_METHOD(OnMouseDown);
    TRANSIL_METHOD(OnMouseDrag);
    TRANSIL_METHOD(OnMouseUp);
    TRANSIL_METHOD(OnMouseUpAsButton);
    TRANSIL_METHOD(OnMouseEnter);
    TRANSIL_METHOD(OnMouseOver);
    TRANSIL_METHOD(OnMouseExit);
}

// What the test's physics finds: per slot, the object under the mouse for rays from cameras left of x = 50
// (the first camera sits at the origin, a second one at x = 100); every cast recorded.
struct Cast {
    Vector3f origin, direction;
    float distance;
    UInt32 mask;
};
Vexil::GameObject* g_Under[2] = {nullptr, nullptr};
std::vector<Cast> g_Casts[2];

template <int Slot>
Vexil::GameObject* TestRaycast(const Vector3f& origin, const Vector3f& direction, float distance, UInt32 mask)
{
    g_Casts[Slot].push_back(Cast{origin, direction, distance, mask});
    return origin.x < 50 ? g_Under[Slot] : nullptr;
}

std::string Joined()
{
    std::string text;
    for (const std::string& message : g_Messages)
        text += (text.empty() ? "" : " ") + message;
    g_Messages.clear();
    return text;
}

constexpr UInt32 kSolidColor = 2;
constexpr UInt32 kDepthOnly = 3;

class MouseEventsTest : public RuntimeBindingsTest {
protected:
    void SetUp() override
    {
        RuntimeBindingsTest::SetUp();
        GetCameraManager().SetWindowRect(Rectf(0, 0, 64, 32));
        // Made by its own class: the manager fixture's stand-in answers the class ID.
        m_Input = static_cast<InputManager*>(InputManager::Produce(kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kInputManager, m_Input);
        SetPhysicsRaycastHooks({.raycastClosest = &TestRaycast<0>});
        SetPhysics2DRaycastHooks({.raycastClosest = &TestRaycast<1>});
        // The class keeps its slots for the whole run; each test starts from a fresh set.
        SendMouseEvents::StaticInit();
        SendMouseEvents::m_Cameras = nullptr;
        g_Under[0] = g_Under[1] = nullptr;
        g_Casts[0].clear();
        g_Casts[1].clear();
        g_Messages.clear();
    }
    void TearDown() override
    {
        SendMouseEvents::m_LastHit = SendMouseEvents::m_MouseDownHit = SendMouseEvents::m_CurrentHit = nullptr;
        SendMouseEvents::m_Cameras = nullptr;
        ResetPhysicsRaycastHooks();
        ResetPhysics2DRaycastHooks();
        GetManagerContext().SetManager(ManagerContext::kInputManager, nullptr);
        DeleteObject(m_Input);
        ScriptBehaviourTest::TearDown();
        CleanupDefaultResourceRegistry();
    }

    // A camera at x looking along +z over the whole 64 x 32 window.
    ::Camera& MakeCamera(const char* name, float x, UInt32 clearFlags, float depth)
    {
        Vexil::GameObject& gameObject = MakeObject(name);
        gameObject.GetTransformPtr()->SetPosition(Vector3f(x, 0, 0));
        std::string error;
        auto* camera = static_cast<::Camera*>(AddComponent(gameObject, ::Camera::GetClassIDStatic(), nullptr, &error));
        EXPECT_NE(camera, nullptr) << error;
        camera->SetClearFlags(clearFlags);
        camera->SetDepth(depth);
        GetCameraManager().AddCamera(*camera);
        return *camera;
    }
    Vexil::GameObject& MakeClickable(const char* name)
    {
        Vexil::GameObject& gameObject = MakeObject(name);
        AddScript(gameObject, Clickable::StaticClass());
        return gameObject;
    }
    // One frame of input: the mouse at (x, y), button 0 held or not, then the mouse events.
    void Frame(float x, float y, bool held, int32_t mouseUsed = 0)
    {
        m_Input->NewFrame();
        m_Input->SetMousePosition(Vector2f(x, y));
        m_Input->SetKeyState(323, held);
        SendMouseEvents::DoSendMouseEvents(mouseUsed, 1);
    }

    InputManager* m_Input = nullptr;
};

}  // namespace

TEST_F(MouseEventsTest, PressAndReleaseOnOneColliderClickIt)
{
    MakeCamera("Camera", 0, kSolidColor, 0);
    g_Under[0] = &MakeClickable("Button");

    Frame(32, 16, true);
    EXPECT_EQ(Joined(), "Button:Down Button:Enter Button:Over");
    Frame(32, 16, true);
    EXPECT_EQ(Joined(), "Button:Drag Button:Over");
    Frame(32, 16, false);
    EXPECT_EQ(Joined(), "Button:UpAsButton Button:Up Button:Over");
    Frame(32, 16, false);
    EXPECT_EQ(Joined(), "Button:Over");
}

// The GUI slot: a GUI texture 20 x 10 pixels from (10, 5), found through the GUI layer of the camera it is seen
// through. A camera without a layer leaves the slot as the earlier one set it; one with a layer that finds
// nothing empties it.
TEST_F(MouseEventsTest, AGUITextureUnderTheMouseGetsTheGUISlotsMessages)
{
    ::Camera& first = MakeCamera("First", 0, kSolidColor, 0);
    ::Camera& second = MakeCamera("Second", 100, kSolidColor, 1);
    std::string error;
    ASSERT_NE(AddComponent(first.GetGameObject(), ::GUILayer::GetClassIDStatic(), nullptr, &error), nullptr) << error;
    Vexil::GameObject& button = MakeClickable("Button");
    button.GetTransformPtr()->SetLocalScale(Vector3f(0, 0, 0));
    auto* element = static_cast<::GUITexture*>(AddComponent(button, ::GUITexture::GetClassIDStatic(), nullptr, &error));
    ASSERT_NE(element, nullptr) << error;
    element->SetPixelInset(Rectf(10, 5, 20, 10));
    GetGUIElementRegistry()->ApplyPendingChanges();  // as the layer's next draw does

    Frame(15, 8, true);
    EXPECT_EQ(Joined(), "Button:Down Button:Enter Button:Over");
    Frame(29, 14, false);
    EXPECT_EQ(Joined(), "Button:UpAsButton Button:Up Button:Over");
    Frame(30, 8, false);  // the rect is half-open
    EXPECT_EQ(Joined(), "Button:Exit");

    // The later camera takes the slot over once it has a layer of its own that misses the element.
    Frame(15, 8, false);
    EXPECT_EQ(Joined(), "Button:Enter Button:Over");
    ASSERT_NE(AddComponent(second.GetGameObject(), ::GUILayer::GetClassIDStatic(), nullptr, &error), nullptr) << error;
    second.SetCullingMask(0);
    Frame(15, 8, false);
    EXPECT_EQ(Joined(), "Button:Exit");
}

TEST_F(MouseEventsTest, ReleasedElsewhereThePressedObjectGetsOnlyUp)
{
    MakeCamera("Camera", 0, kSolidColor, 0);
    Vexil::GameObject& button = MakeClickable("Button");
    g_Under[0] = &button;
    Frame(32, 16, true);
    EXPECT_EQ(Joined(), "Button:Down Button:Enter Button:Over");

    g_Under[0] = nullptr;  // dragged off the button
    Frame(5, 5, true);
    EXPECT_EQ(Joined(), "Button:Drag Button:Exit");
    Frame(5, 5, false);
    EXPECT_EQ(Joined(), "Button:Up");

    // Released over another object: that one is only hovered.
    g_Under[0] = &button;
    Frame(32, 16, true);
    Joined();
    g_Under[0] = &MakeClickable("Other");
    Frame(32, 16, false);
    EXPECT_EQ(Joined(), "Button:Up Button:Exit Other:Enter Other:Over");
}

TEST_F(MouseEventsTest, WhenTheGUIUsedTheMouseNoCameraLooksButThePressedObjectIsStillReleased)
{
    MakeCamera("Camera", 0, kSolidColor, 0);
    g_Under[0] = &MakeClickable("Button");
    Frame(32, 16, true);
    Joined();

    Frame(32, 16, true, 1);
    EXPECT_EQ(Joined(), "Button:Drag Button:Exit");
    Frame(32, 16, false, 1);
    EXPECT_EQ(Joined(), "Button:Up");
    EXPECT_EQ(g_Casts[0].size(), 1u);  // only the first frame cast
}

TEST_F(MouseEventsTest, LaterCamerasPaintOverEarlierHitsUnlessTheyClearOnlyDepth)
{
    MakeCamera("First", 0, kSolidColor, 0);
    ::Camera& second = MakeCamera("Second", 100, kSolidColor, 1);  // after the first; its ray starts at x = 100
    g_Under[0] = &MakeClickable("Button");

    Frame(32, 16, false);  // the second camera paints over the button and hits nothing itself
    EXPECT_EQ(Joined(), "");
    EXPECT_EQ(g_Casts[0].size(), 2u);
    second.SetClearFlags(kDepthOnly);
    Frame(32, 16, false);
    EXPECT_EQ(Joined(), "Button:Enter Button:Over");
}

TEST_F(MouseEventsTest, CamerasOutsideTheMouseOrWithoutEventLayersCastNothing)
{
    ::Camera& camera = MakeCamera("Camera", 0, kSolidColor, 0);
    g_Under[0] = &MakeClickable("Button");

    Frame(70, 16, false);  // right of the 64-pixel viewport
    EXPECT_EQ(Joined(), "");
    camera.SetEventMask(0);
    Frame(32, 16, false);
    EXPECT_EQ(Joined(), "");
    EXPECT_TRUE(g_Casts[0].empty());
    EXPECT_TRUE(g_Casts[1].empty());
}

TEST_F(MouseEventsTest, EachPhysicsSlotSendsItsOwnMessages)
{
    MakeCamera("Camera", 0, kSolidColor, 0);
    Vexil::GameObject& both = MakeClickable("Both");
    g_Under[0] = g_Under[1] = &both;
    Frame(32, 16, true);
    EXPECT_EQ(Joined(), "Both:Down Both:Enter Both:Over Both:Down Both:Enter Both:Over");

    // Destroyed while pressed: it counts as missing, so nothing is sent to it any more.
    g_Under[0] = g_Under[1] = nullptr;
    DestroyObjectImmediate(&both);
    Frame(32, 16, false);
    EXPECT_EQ(Joined(), "");
}

TEST_F(MouseEventsTest, TheRayReachesTheFarPlaneOnTheCameraLayersAndTheCameraArrayFollowsTheCount)
{
    ::Camera& camera = MakeCamera("Camera", 0, kSolidColor, 0);
    camera.SetNear(1);
    camera.SetFar(21);
    camera.SetCullingMask(0x0F);
    camera.SetEventMask(0x0D);
    Frame(32, 16, false);
    ASSERT_EQ(g_Casts[0].size(), 1u);
    const Cast& cast = g_Casts[0][0];
    EXPECT_NEAR(cast.direction.z, 1, 1e-5);  // through the middle of the screen, straight ahead
    EXPECT_NEAR(cast.distance, 20, 1e-3);
    EXPECT_EQ(cast.mask, 0x09u);  // the culling and event layers, less the layer ray casts ignore
    EXPECT_EQ(g_Casts[1].size(), 1u);

    // Unchanged camera count: the same array; one more camera: a new one.
    Transil::Array<Camera*>* cameras = SendMouseEvents::m_Cameras;
    Frame(32, 16, false);
    EXPECT_EQ(SendMouseEvents::m_Cameras, cameras);
    MakeCamera("Second", 0, kDepthOnly, 1);
    Frame(32, 16, false);
    EXPECT_NE(SendMouseEvents::m_Cameras, cameras);
    EXPECT_EQ(SendMouseEvents::m_Cameras->Length(), 2);
}

TEST_F(MouseEventsTest, CameraRayCastsRefuseEmptyRaysWithoutAskingThePhysics)
{
    ::Camera& native = MakeCamera("Camera", 0, kSolidColor, 0);
    auto* camera = static_cast<Camera*>(GetOrCreateScriptingObject(&native));
    Vexil::GameObject& target = MakeClickable("Target");
    g_Under[0] = &target;
    struct Case {
        const char* name;
        Vector3 direction;
        float distance;
        bool hits;
    };
    const Case kCases[] = {
        {"a ray ahead", {0, 0, 2}, 10, true},
        {"no direction", {0, 0, 0}, 10, false},
        {"a direction too short", {0, 0, 1e-6f}, 10, false},
        {"no length", {0, 0, 1}, 1e-8f, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        g_Casts[0].clear();
        Ray ray{};
        ray.m_Direction = c.direction;
        GameObject* hit = camera->RaycastTry(ray, c.distance, -1);
        EXPECT_EQ(hit, c.hits ? GetOrCreateScriptingObject(&target) : nullptr);
        EXPECT_EQ(g_Casts[0].size(), c.hits ? 1u : 0u);
        if (c.hits) {
            EXPECT_NEAR(g_Casts[0][0].direction.z, 1, 1e-6);  // normalised
        }
    }
    // Without a physics module nothing is hit.
    ResetPhysicsRaycastHooks();
    Ray ahead{};
    ahead.m_Direction = Vector3{0, 0, 1};
    EXPECT_EQ(camera->RaycastTry(ahead, 10, -1), nullptr);
}

}  // namespace VexilEngine
