/*
 * Builds the engine that the UI tests run in and gives them cameras, boxes, an event system and a
 * recorder of events. SetUp clears state left in statics, then the base fixture starts the engine,
 * with the modules and managers supplied by the overrides here. Tests then create objects through
 * the helpers and read what happened from g_UIEvents, which Recorder components fill in the order
 * the events arrive.
 */
#include "Packages/UI/EventSystems/TestSupport/UITestSupport.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/TestSupport/PhysicsTestModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/TestSupport/Physics2DTestModule.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

namespace UITest {
using namespace VexilEngine;
using namespace VexilEngine::EventSystems;

// Global so that Recorder components can write to it without a pointer to the fixture. SetUp and
// TearDown both empty it.
std::vector<std::string> g_UIEvents;

namespace {
// These statics outlive a single test; left alone, they would hand the next test an event system
// and raycasters belonging to the previous one.
void ForgetEventSystemStatics()
{
    EventSystem::s_Current = nullptr;
    RaycasterManager::s_Raycasters = nullptr;
}
}  // namespace

void UIEventsTest::SetUp()
{
    // Cleared before the base SetUp, so that nothing registered while the engine starts gets
    // wiped.
    ForgetEventSystemStatics();
    g_UIEvents.clear();
    GesturesEngineTest::SetUp();
}

void UIEventsTest::TearDown()
{
    // The base teardown comes first: a raycaster disabled during it still goes through
    // RaycasterManager, and a Recorder may still log. The statics and the log are cleared once
    // that is over.
    GesturesEngineTest::TearDown();
    SetCameraRenderLoopForTests(nullptr);
    ForgetEventSystemStatics();
    g_UIEvents.clear();
}

void UIEventsTest::AddModules(EngineTestScope::Modules& modules) const
{
    modules.push_back(Module::Physics);
    modules.push_back(Module::Physics2D);
}

void UIEventsTest::AddManagers()
{
    // Kept in the fixture because PressKey and ReleaseKey write to it directly; they can be used
    // only after this has run.
    m_Input = MakeEngineObject<InputManager>();
    m_Input->AwakeFromLoad(kDefaultAwakeFromLoad);
    GetManagerContext().SetManager(ManagerContext::kInputManager, m_Input);
    auto* tags = MakeEngineObject<TagManager>();
    // Each manager is given its defaults or awakened before it is placed in the context, so
    // lookups through the context find it ready for use.
    tags->ResetToDefaults();
    GetManagerContext().SetManager(ManagerContext::kTagManager, tags);
    auto* physics = MakeEngineObject<PhysicsManager>();
    physics->AwakeFromLoad(kDefaultAwakeFromLoad);
    GetManagerContext().SetManager(ManagerContext::kPhysicsManager, physics);
    auto* settings2D = MakeEngineObject<Physics2DSettings>();
    settings2D->Reset();
    settings2D->AwakeFromLoad(kDefaultAwakeFromLoad);
    GetManagerContext().SetManager(ManagerContext::kPhysics2DSettings, settings2D);
    // Cameras cull and send their callbacks; nothing is drawn.
    SetCameraRenderLoopForTests([](::Camera&, CameraCullResults&) {});
    // A square of 1000 pixels, together with MakeCamera's view height of 10 units, gives 100
    // pixels per world unit on both axes.
    GetCameraManager().SetWindowRect(Rectf(0, 0, 1000, 1000));
}

void UIEventsTest::PressKey(int keyCode) { m_Input->SetKeyState(keyCode, true); }

void UIEventsTest::ReleaseKey(int keyCode) { m_Input->SetKeyState(keyCode, false); }

VexilEngine::Camera* UIEventsTest::MakeCamera(const char* name, float depth)
{
    GameObject* go = MakeObject(name);
    auto* camera = go->AddComponent<VexilEngine::Camera>();
    camera->set_orthographic(true);
    // The size is half the view's height, so the camera sees 10 units from bottom to top.
    camera->set_orthographicSize(5.0f);
    // The depth is set on the native camera behind the scripting object.
    reinterpret_cast<::Camera*>(camera->GetCachedPtr())->SetDepth(depth);
    // The camera looks along +z, so boxes at z = 0 and beyond are in front of it.
    go->get_transform()->set_position(Vector3{0, 0, -10});
    return camera;
}

GameObject* UIEventsTest::MakeBox(const char* name, float x, float y, float z, float w, float h, GameObject* parent)
{
    GameObject* go = MakeObject(name);
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    // Set after parenting and in world units, so the box is centred at (x, y, z) whatever the
    // parent's transform is.
    go->get_transform()->set_position(Vector3{x, y, z});
    auto* box = go->AddComponent<BoxCollider>();
    box->set_size(Vector3{w, h, 1.0f});
    return go;
}

EventSystem* UIEventsTest::MakeEventSystem(GameObject** holder)
{
    GameObject* go = MakeObject("EventSystem");
    // Kept inactive while it is assembled, so that the components' enable hooks wait until both
    // modules exist and the standalone module's flag is set. SetActive(true) then starts them
    // together.
    go->SetActive(false);
    auto* system = go->AddComponent<EventSystem>();
    go->AddComponent<TouchInputModule>();
    auto* standalone = go->AddComponent<StandaloneInputModule>();
    standalone->m_AllowActivationOnMobileDevice = true;
    go->SetActive(true);
    if (holder != nullptr)
        *holder = go;
    return system;
}

// Binds the data to whichever event system is current. SetUp resets that to null, so call
// MakeEventSystem first.
PointerEventData* UIEventsTest::NewPointerData() { return Transil::New<PointerEventData>(EventSystem::s_Current); }

std::string UIEventsTest::Joined() const
{
    std::string all;
    for (const std::string& entry : g_UIEvents)
        all += (all.empty() ? "" : ", ") + entry;
    return all;
}

std::string NameOf(Transil::Object* object)
{
    auto* engineObject = Transil::As<VexilEngine::Object>(object);
    // As gives null both for a null object and for one of another type; the two are told apart as
    // "null" and "?".
    if (engineObject == nullptr)
        return object == nullptr ? "null" : "?";
    Transil::String* name = engineObject->get_name();
    return name != nullptr ? name->ToUtf8() : "null";
}

// Each interface in the first list has its handler method in the second; keep the two in step when
// adding an event.
TRANSIL_DEFINE_CLASS(Recorder, "", "UITestRecorder", "TestScripts", UIBehaviour)
{
    b.Interface<IPointerEnterHandler>();
    b.Interface<IPointerExitHandler>();
    b.Interface<IPointerDownHandler>();
    b.Interface<IPointerUpHandler>();
    b.Interface<IPointerClickHandler>();
    b.Interface<IInitializePotentialDragHandler>();
    b.Interface<IBeginDragHandler>();
    b.Interface<IDragHandler>();
    b.Interface<IEndDragHandler>();
    b.Interface<IDropHandler>();
    b.Interface<IScrollHandler>();
    b.Interface<IUpdateSelectedHandler>();
    b.Interface<ISelectHandler>();
    b.Interface<IDeselectHandler>();
    b.Interface<IMoveHandler>();
    b.Interface<ISubmitHandler>();
    b.Interface<ICancelHandler>();
    TRANSIL_METHOD(OnPointerEnter);
    TRANSIL_METHOD(OnPointerExit);
    TRANSIL_METHOD(OnPointerDown);
    TRANSIL_METHOD(OnPointerUp);
    TRANSIL_METHOD(OnPointerClick);
    TRANSIL_METHOD(OnInitializePotentialDrag);
    TRANSIL_METHOD(OnBeginDrag);
    TRANSIL_METHOD(OnDrag);
    TRANSIL_METHOD(OnEndDrag);
    TRANSIL_METHOD(OnDrop);
    TRANSIL_METHOD(OnScroll);
    TRANSIL_METHOD(OnUpdateSelected);
    TRANSIL_METHOD(OnSelect);
    TRANSIL_METHOD(OnDeselect);
    TRANSIL_METHOD(OnMove);
    TRANSIL_METHOD(OnSubmit);
    TRANSIL_METHOD(OnCancel);
}

// Builds entries such as "Down Box id=0 n=1". Events whose data is not a PointerEventData, such as
// Select or Submit, stop after the object's name.
void Recorder::Log(const char* kind, BaseEventData* data)
{
    std::string entry = std::string(kind) + " " + NameOf(get_gameObject());
    if (auto* pointer = Transil::As<PointerEventData>(data))
        entry += " id=" + std::to_string(pointer->pointerId) + " n=" + std::to_string(pointer->clickCount);
    g_UIEvents.push_back(entry);
}

void Recorder::OnPointerEnter(PointerEventData* data) { Log("Enter", data); }
void Recorder::OnPointerExit(PointerEventData* data) { Log("Exit", data); }
void Recorder::OnPointerDown(PointerEventData* data) { Log("Down", data); }
void Recorder::OnPointerUp(PointerEventData* data) { Log("Up", data); }
void Recorder::OnPointerClick(PointerEventData* data) { Log("Click", data); }
void Recorder::OnInitializePotentialDrag(PointerEventData* data) { Log("InitDrag", data); }
void Recorder::OnBeginDrag(PointerEventData* data) { Log("BeginDrag", data); }
void Recorder::OnDrag(PointerEventData* data) { Log("Drag", data); }
void Recorder::OnEndDrag(PointerEventData* data) { Log("EndDrag", data); }
void Recorder::OnDrop(PointerEventData* data) { Log("Drop", data); }
void Recorder::OnScroll(PointerEventData* data) { Log("Scroll", data); }
void Recorder::OnUpdateSelected(BaseEventData* data) { Log("UpdateSelected", data); }
void Recorder::OnSelect(BaseEventData* data) { Log("Select", data); }
void Recorder::OnDeselect(BaseEventData* data) { Log("Deselect", data); }
void Recorder::OnMove(AxisEventData* data)
{
    // Writes its own format instead of using Log, adding the direction as a number and the x
    // component with six decimals, as in "Move Item 2 1.000000". The y component is not recorded.
    g_UIEvents.push_back("Move " + NameOf(get_gameObject()) + " " + std::to_string(int(data->m_MoveDir)) + " " +
                         std::to_string(data->m_MoveVector.x));
}
void Recorder::OnSubmit(BaseEventData* data) { Log("Submit", data); }
void Recorder::OnCancel(BaseEventData* data) { Log("Cancel", data); }

}  // namespace UITest
