/*
 * Turns touches or the mouse into presses, drags, releases and hovers on UI items. Enabled UI
 * cameras register in a shared static list; each frame the manager updates its clock, sorts the
 * live cameras by depth and casts the pointer positions through them to find the items hit.
 * Single-touch mode follows one pressed item, while multi-touch mode keeps a list of pressed items
 * and matches them to touches by finger id. Turning input off runs one more check with no
 * pointers, which is how held items get released. The first manager to wake owns the singleton,
 * and later ones hand over their camera and destroy themselves.
 */
#include "Packages/SpriteToolkit/UI/UIManager.h"

#include "Packages/SpriteToolkit/UI/UIItem.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"

#include "Platform/Transil/CoreClasses.h"

using namespace VexilEngine;

TRANSIL_DEFINE_ENUM(SpriteToolkit::sk2dRaycastType, "", "sk2dRaycastType", "Packages")
{
    b.Value("Physics3D", 0);
    b.Value("Physics2D", 1);
}

namespace SpriteToolkit {

namespace {
// A value outside the named phases falls through the switch and also reads as "Began".
const char* UIManagerPhaseName(TouchPhase phase)
{
    switch (phase) {
    case TouchPhase::Began:
        return "Began";
    case TouchPhase::Moved:
        return "Moved";
    case TouchPhase::Stationary:
        return "Stationary";
    case TouchPhase::Ended:
        return "Ended";
    case TouchPhase::Canceled:
        return "Canceled";
    }
    return "Began";
}

// Built on the first call and then reused, so polling the wheel each frame allocates no new
// string.
Transil::String* UIManagerWheelAxis()
{
    static Transil::String* s_Name = Transil::String::New("Mouse ScrollWheel");  // in the program's data: a root
    return s_Name;
}

// Takes the base object type and casts without a check, so pass only engine objects. The null test
// comes first, and Alive then tells whether the engine object still exists.
bool UIManagerAlive(Transil::Object* object)
{
    return object != nullptr && Alive(static_cast<VexilEngine::Object*>(object));
}
}  // namespace

// sk2dUITouch

Transil::String* sk2dUITouch::ToStringImpl()
{
    return Transil::String::Format("{0},{1},{2},{3},{4}", UIManagerPhaseName(_phase), _fingerId, _position,
                                   _deltaPosition, _deltaTime);
}

TRANSIL_DEFINE_STRUCT(sk2dUITouch, "", "sk2dUITouch", "Packages")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_phase);
    TRANSIL_METHOD(set_phase);
    TRANSIL_METHOD(get_fingerId);
    TRANSIL_METHOD(set_fingerId);
    TRANSIL_METHOD(get_position);
    TRANSIL_METHOD(set_position);
    TRANSIL_METHOD(get_deltaPosition);
    TRANSIL_METHOD(set_deltaPosition);
    TRANSIL_METHOD(get_deltaTime);
    TRANSIL_METHOD(set_deltaTime);
    // Registered under the name ToString and as virtual, so formatting a touch through its base
    // type reaches this method.
    TRANSIL_METHOD_AS(ToStringImpl, "ToString").Virtual();
}

// sk2dUICamera

Camera* sk2dUICamera::get_HostCamera() { return GetComponent<Camera>(); }

// A layer must be in both masks to be hit, so a control the camera does not draw cannot be pressed
// through it. For example, 0b0110 and 0b0011 leave 0b0010. The host camera must exist.
int32_t sk2dUICamera::get_FilteredMask() { return raycastLayerMask.m_Mask & get_HostCamera()->get_cullingMask(); }

// Registers only after both checks pass, so the code that reads the list can rely on a host camera
// at the time of registration. A failed check disables the component and returns before it enters
// the list.
void sk2dUICamera::OnEnable()
{
    Camera* camera = get_HostCamera();
    if (!Alive(camera)) {
        Debug::LogError(Transil::String::New("sk2dUICamera should only be attached to a camera."));
        set_enabled(false);
        return;
    }
    // The 2D path turns the screen point into one world point and tests for overlap there. With a
    // perspective camera, x and y would depend on the distance, so one point could not stand for
    // the whole line of sight.
    if (raycastType == sk2dRaycastType::Physics2D && !camera->get_orthographic()) {
        Debug::LogError(Transil::String::New("sk2dUICamera - Physics2D raycast only works with orthographic cameras."));
        set_enabled(false);
        return;
    }
    sk2dUIManager::RegisterCamera(this);
}

void sk2dUICamera::OnDisable() { sk2dUIManager::UnregisterCamera(this); }

TRANSIL_DEFINE_CLASS(sk2dUICamera, "", "sk2dUICamera", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_RaycastType);
    TRANSIL_METHOD(get_FilteredMask);
    TRANSIL_METHOD(get_HostCamera);
    TRANSIL_METHOD(AssignRaycastLayerMask);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
}

// sk2dUITime

double sk2dUITime::lastRealTime = 0.0;
float sk2dUITime::_deltaTime = 1.0f / 60.0f;

// Sets the reference time for the first Update; without it, a paused first frame would measure
// from 0. Until that Update, the step is the engine's maximum delta.
void sk2dUITime::Init()
{
    lastRealTime = Time::get_realtimeSinceStartup();
    _deltaTime = Time::get_maximumDeltaTime();
}

// Gives a step that ignores the time scale, so the UI keeps its speed in slow motion: a scaled
// delta of 0.01 at scale 0.5 gives 0.02. Near scale 0 the division would fail or blow up, so real
// time is used instead, capped at about 0.067 seconds so that a long stall does not make one huge
// step.
void sk2dUITime::Update()
{
    double now = Time::get_realtimeSinceStartup();
    if (Time::get_timeScale() < 0.001f)
        _deltaTime = float(std::min(0.06666667, now - lastRealTime));
    else
        _deltaTime = Time::get_deltaTime() / Time::get_timeScale();
    // Stored in both branches, so the first paused frame measures from the frame before it and not
    // from the last pause.
    lastRealTime = now;
}

TRANSIL_DEFINE_CLASS(sk2dUITime, "", "sk2dUITime", "Packages", Transil::Object)
{
    TRANSIL_METHOD(get_deltaTime);
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(Update);
}

// sk2dUIManager

sk2dUIManager* sk2dUIManager::instance = nullptr;
UICameraList* sk2dUIManager::allCameras = nullptr;

// Puts the statics back to their starting values. Cameras registered before this are forgotten,
// and AllCameras makes a new list when next asked.
void sk2dUIManager::ResetStatics()
{
    instance = nullptr;
    allCameras = nullptr;
    sk2dUITime::lastRealTime = 0.0;
    sk2dUITime::_deltaTime = 1.0f / 60.0f;
}

void sk2dUIManager::Ctor()
{
    sortedCameras = UICameraList::New();
    // All bits set, so by default the mask excludes no layer.
    raycastLayerMask.m_Mask = -1;
    inputEnabled = true;
    areHoverEventsTracked = true;
    checkForHovers = true;
    allTouches = Transil::Array<sk2dUITouch>::New(MAX_MULTI_TOUCH_COUNT);
    prevPressedUIItemList = UIItemList::New();
    // Runs parallel to allTouches: slot p holds the item hit by touch p, and only slots below
    // touchCounter are filled in a frame.
    pressedUIItems = Transil::Array<sk2dUIItem*>::New(MAX_MULTI_TOUCH_COUNT);
}

// Creates the list on first use, since a camera may register before any manager exists.
UICameraList* sk2dUIManager::AllCameras()
{
    if (allCameras == nullptr)
        allCameras = UICameraList::New();
    return allCameras;
}

// Looks for an existing manager before making one. The result of AddComponent is not stored
// because Awake sets the static field during that call, and the return relies on it.
sk2dUIManager* sk2dUIManager::get_Instance()
{
    if (!Alive(instance)) {
        instance = Object::FindObjectOfType<sk2dUIManager>();
        if (!Alive(instance)) {
            auto* go = Transil::New<GameObject>(Transil::String::New("sk2dUIManager"));
            go->AddComponent<sk2dUIManager>();  // its Awake claims the singleton
        }
    }
    return instance;
}

// Switching off clears the flag first and then runs the check of the current mode once. With the
// flag off the check reads no pointers, so items still held get their release now; Update returns
// early from then on and would never send it.
void sk2dUIManager::set_InputEnabled(bool value)
{
    if (inputEnabled && !value) {
        SortCameras();
        inputEnabled = false;
        if (useMultiTouch)
            CheckMultiTouchInputs();
        else
            CheckInputs();
        return;
    }
    inputEnabled = value;
}

void sk2dUIManager::set_UseMultiTouch(bool value)
{
    if (useMultiTouch != value && inputEnabled) {
        // Input goes off while the old mode is still set, so the check that runs is the one that
        // knows the held items. Changing the flag first would run the other mode's check and leave
        // them pressed.
        set_InputEnabled(false);
        useMultiTouch = value;
        inputEnabled = true;
        return;
    }
    useMultiTouch = value;
}

sk2dUIItem* sk2dUIManager::get_PressedUIItem()
{
    // Multi-touch mode answers the item under this frame's last touch that began, never an older slot.
    return useMultiTouch ? lastBeganUIItem : pressedUIItem;
}

void sk2dUIManager::RegisterCamera(sk2dUICamera* cam) { AllCameras()->Add(cam); }

void sk2dUIManager::UnregisterCamera(sk2dUICamera* cam) { AllCameras()->Remove(cam); }

// Searches in order of registration, not depth, and returns the first live camera whose filtered
// mask has the object's layer: layer 5 gives bit 32. With no match it logs an error and returns
// null, so callers must check.
Camera* sk2dUIManager::GetUICameraForControl(GameObject* go)
{
    int32_t layerBit = 1 << go->get_layer();
    UICameraList* cameras = AllCameras();
    for (int32_t i = 0; i < cameras->get_Count(); ++i) {
        sk2dUICamera* camera = cameras->get_Item(i);
        if (Alive(camera) && (camera->get_FilteredMask() & layerBit) != 0)
            return camera->get_HostCamera();
    }
    Debug::LogError(Transil::String::Concat(Transil::String::New("Unable to find UI camera for "), go->get_name()));
    return nullptr;
}

// Tells each pressed item below the given one that the pointer is now over that parent. A parent
// can thus take over a press that began on its child, in either touch mode.
void sk2dUIManager::OverrideClearAllChildrenPresses(sk2dUIItem* item)
{
    if (useMultiTouch) {
        for (int32_t i = 0; i < pressedUIItems->Length(); ++i) {
            sk2dUIItem* pressed = (*pressedUIItems)[i];
            if (pressed != nullptr && item->CheckIsUIItemChildOfMe(pressed))
                pressed->CurrentOverUIItem(item);
        }
    } else if (pressedUIItem != nullptr && item->CheckIsUIItemChildOfMe(pressedUIItem)) {
        pressedUIItem->CurrentOverUIItem(item);
    }
}

// Only ever switches hover checks off; it does not turn them on again.
void sk2dUIManager::Setup()
{
    if (!areHoverEventsTracked)
        checkForHovers = false;
}

// The first live manager claims the singleton and, in play mode, survives scene loads. A later one
// passes its camera to the owner before it goes, so that the scene's camera still works, and
// returns before it can restart the shared clock.
void sk2dUIManager::Awake()
{
    if (!Alive(instance)) {
        instance = this;
        if (Application::get_isPlaying())
            Object::DontDestroyOnLoad(get_gameObject());
    } else if (instance != this) {
        if (Alive(uiCamera)) {
            instance->HookUpLegacyCamera(uiCamera);
            uiCamera = nullptr;
        }
        Object::Destroy(this);
        return;
    }
    sk2dUITime::Init();
    Setup();
}

// The linked camera is hooked up before the count is taken, because adding the component to an
// active camera registers it and would otherwise come too late to avoid the error.
void sk2dUIManager::Start()
{
    if (Alive(uiCamera)) {
        HookUpLegacyCamera(uiCamera);
        uiCamera = nullptr;
    }
    if (AllCameras()->get_Count() == 0)
        Debug::LogError(
            Transil::String::New("Unable to find any sk2dUICameras, and no cameras are connected to the "
                                 "sk2dUIManager. You will not be able to interact with the UI."));
}

// Does nothing if the camera already has the component, so calling it twice adds no second one and
// keeps a mask set by hand.
void sk2dUIManager::HookUpLegacyCamera(Camera* cam)
{
    if (Alive(cam->GetComponent<sk2dUICamera>()))
        return;
    auto* added = cam->get_gameObject()->AddComponent<sk2dUICamera>();
    added->AssignRaycastLayerMask(raycastLayerMask);
}

void sk2dUIManager::Update()
{
    // The clock runs even while input is off; otherwise the first step after a paused spell would
    // cover the whole gap.
    sk2dUITime::Update();
    if (!inputEnabled)
        return;
    // Sorted each frame, so a changed depth or a destroyed camera takes effect without a new
    // registration. The raycasts below use only this list.
    SortCameras();
    if (useMultiTouch)
        CheckMultiTouchInputs();
    else
        CheckInputs();
    OnInputUpdate.Raise();
    // The axis is read only when someone listens.
    if (OnScrollWheelChange) {
        float wheel = Input::GetAxis(UIManagerWheelAxis());
        if (wheel != 0.0f)
            OnScrollWheelChange.Raise(wheel);
    }
}

void sk2dUIManager::SortCameras()
{
    sortedCameras->Clear();
    UICameraList* cameras = AllCameras();
    for (int32_t i = 0; i < cameras->get_Count(); ++i) {
        sk2dUICamera* camera = cameras->get_Item(i);
        if (UIManagerAlive(camera))
            sortedCameras->Add(camera);
    }
    // Insertion sort by depth, highest first: a handful of cameras, no comparer object.
    int32_t count = sortedCameras->get_Count();
    for (int32_t i = 1; i < count; ++i) {
        sk2dUICamera* moving = sortedCameras->get_Item(i);
        float depth = moving->get_HostCamera()->get_depth();
        int32_t j = i - 1;
        // The strict comparison keeps cameras of equal depth in order of registration. Depths 0,
        // 5, 5 become 5, 5, 0, with the two fives not swapped.
        while (j >= 0 && sortedCameras->get_Item(j)->get_HostCamera()->get_depth() < depth) {
            sortedCameras->set_Item(j + 1, sortedCameras->get_Item(j));
            --j;
        }
        sortedCameras->set_Item(j + 1, moving);
    }
}

// Cameras are tried from the highest depth down, and the first collider found ends the search even
// if it has no UI item. A plain collider in front therefore blocks the controls of lower cameras,
// and the result is null. Needs SortCameras to have run.
sk2dUIItem* sk2dUIManager::RaycastForUIItem(Vector2 screenPos)
{
    int32_t count = sortedCameras->get_Count();
    for (int32_t i = 0; i < count; ++i) {
        sk2dUICamera* uiCam = sortedCameras->get_Item(i);
        Camera* host = uiCam->get_HostCamera();
        if (uiCam->get_RaycastType() == sk2dRaycastType::Physics3D) {
            ray = host->ScreenPointToRay(Vector3{screenPos.x, screenPos.y, 0.0f});
            if (Physics::Raycast(ray, hit, host->get_farClipPlane() - host->get_nearClipPlane(),
                                 uiCam->get_FilteredMask()))
                return hit.get_collider()->GetComponent<sk2dUIItem>();
        } else if (uiCam->get_RaycastType() == sk2dRaycastType::Physics2D) {
            Vector3 world = host->ScreenToWorldPoint(Vector3{screenPos.x, screenPos.y, 0.0f});
            Collider2D* found = Physics2D::OverlapPoint(Vector2{world.x, world.y}, uiCam->get_FilteredMask());
            if (found != nullptr)
                return found->GetComponent<sk2dUIItem>();
        }
    }
    return nullptr;
}

// Picks one pointer for the frame, a new press before a held one, then sends its events and
// updates the hover. With input off or no pointer left, it releases the held item.
void sk2dUIManager::CheckInputs()
{
    bool newPress = false;
    bool heldTouch = false;
    primaryTouch = sk2dUITouch{};
    secondaryTouch = sk2dUITouch{};
    resultTouch = sk2dUITouch{};
    hitUIItem = nullptr;
    // Counts as 0 while input is off, and the mouse branch tests the flag itself, so neither
    // source is read then.
    const int32_t touchCount = inputEnabled ? Input::get_touchCount() : 0;
    if (inputEnabled && touchCount > 0) {
        for (int32_t i = 0; i < touchCount; ++i) {
            Touch t = Input::GetTouch(i);
            // If several touches begin in one frame, the last one wins.
            if (t.get_phase() == TouchPhase::Began) {
                primaryTouch = sk2dUITouch::FromTouch(t);
                newPress = true;
            } else if (pressedUIItem != nullptr && t.get_fingerId() == firstPressedUIItemTouch.get_fingerId()) {
                secondaryTouch = sk2dUITouch::FromTouch(t);
                heldTouch = true;
            }
        }
        // A real touch ends hover checks, as a finger has no position when it is lifted. Nothing
        // in this method turns them back on.
        checkForHovers = false;
    }
    if (inputEnabled && touchCount == 0) {
        Vector3 mouse = Input::get_mousePosition();
        Vector2 mousePos{mouse.x, mouse.y};
        if (Input::GetMouseButtonDown(0)) {
            primaryTouch = sk2dUITouch::Make(TouchPhase::Began, sk2dUITouch::MOUSE_POINTER_FINGER_ID, mousePos,
                                             Vector2{0, 0}, 0.0f);
            newPress = true;
        } else if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) {
            Vector2 delta =
                pressedUIItem != nullptr ? firstPressedUIItemTouch.get_position() - mousePos : Vector2{0, 0};
            TouchPhase phase = Input::GetMouseButtonUp(0) ? TouchPhase::Ended
                               : delta == Vector2{0, 0}   ? TouchPhase::Stationary
                                                          : TouchPhase::Moved;
            secondaryTouch = sk2dUITouch::Make(phase, sk2dUITouch::MOUSE_POINTER_FINGER_ID, mousePos, delta,
                                               sk2dUITime::get_deltaTime());
            heldTouch = true;
        }
    }
    if (newPress) {
        resultTouch = primaryTouch;
    } else if (heldTouch) {
        resultTouch = secondaryTouch;
    } else {
        if (pressedUIItem != nullptr) {
            // The local keeps the item for both calls even if a handler changes pressedUIItem in
            // between. It learns that nothing is under the pointer before the release, so it can
            // tell this from a release over itself.
            sk2dUIItem* ending = pressedUIItem;
            ending->CurrentOverUIItem(nullptr);
            ending->Release();
            pressedUIItem = nullptr;
        }
    }
    if (newPress || heldTouch) {
        hitUIItem = RaycastForUIItem(resultTouch.get_position());
        if (resultTouch.get_phase() == TouchPhase::Began) {
            // An item is still held when another press begins, for instance from a second finger.
            // It is told what the new pointer is over and, if that is another item, released
            // before the new one is pressed.
            if (pressedUIItem != nullptr) {
                pressedUIItem->CurrentOverUIItem(hitUIItem);
                if (pressedUIItem != hitUIItem) {
                    pressedUIItem->Release();
                    pressedUIItem = nullptr;
                } else {
                    firstPressedUIItemTouch = resultTouch;
                }
            }
            if (hitUIItem != nullptr)
                hitUIItem->Press(resultTouch);
            pressedUIItem = hitUIItem;
            firstPressedUIItemTouch = resultTouch;
        } else if (pressedUIItem != nullptr) {
            sk2dUIItem* held = pressedUIItem;
            // The order matters: the item first learns what is under the pointer, then gets the
            // touch, and only then the release, so its release sees the final state.
            held->CurrentOverUIItem(hitUIItem);
            held->UpdateTouch(resultTouch);
            if (resultTouch.get_phase() == TouchPhase::Ended) {
                held->Release();
                pressedUIItem = nullptr;
            }
        }
    }
    // Runs after the press events and reuses their raycast result. With input off, hitUIItem is
    // still null, so an item under hover is told that the pointer has left.
    if (checkForHovers) {
        if (inputEnabled) {
            if (!newPress && !heldTouch && hitUIItem == nullptr && !Input::GetMouseButton(0)) {
                Vector3 mouse = Input::get_mousePosition();
                hitUIItem = RaycastForUIItem(Vector2{mouse.x, mouse.y});
            } else if (Input::GetMouseButton(0)) {
                // While the left button is down nothing counts as hovered, not even the item being
                // pressed.
                hitUIItem = nullptr;
            }
        }
        if (hitUIItem != nullptr && hitUIItem->isHoverEnabled) {
            bool found = hitUIItem->HoverOver(overUIItem);
            // HoverOver gets the previous item and reports whether it dealt with it; if not, that
            // item is told here that the pointer went to the new one.
            if (!found && overUIItem != nullptr)
                overUIItem->HoverOut(hitUIItem);
            overUIItem = hitUIItem;
        } else if (overUIItem != nullptr) {
            overUIItem->HoverOut(nullptr);
        }
    }
    if (newPress)
        OnAnyPress.Raise();
}

// Works in three steps: collect the touches and the items under them, update or release the items
// pressed earlier, then press the new ones. New presses come last so that an item is not handled
// as both old and new in one frame.
void sk2dUIManager::CheckMultiTouchInputs()
{
    bool newPress = false;
    touchCounter = 0;
    lastBeganUIItem = nullptr;
    if (inputEnabled) {
        const int32_t touchCount = Input::get_touchCount();
        if (touchCount > 0) {
            // Touches beyond the size of the array are dropped for the frame, as there is no slot
            // for them.
            for (int32_t i = 0; i < touchCount && touchCounter < MAX_MULTI_TOUCH_COUNT; ++i)
                (*allTouches)[touchCounter++] = sk2dUITouch::FromTouch(Input::GetTouch(i));
        } else {
            // With no touches, the mouse stands in as a single touch with its own finger id, so
            // the code below need not tell them apart.
            Vector3 mouse = Input::get_mousePosition();
            Vector2 mousePos{mouse.x, mouse.y};
            if (Input::GetMouseButtonDown(0)) {
                (*allTouches)[touchCounter++] = sk2dUITouch::Make(
                    TouchPhase::Began, sk2dUITouch::MOUSE_POINTER_FINGER_ID, mousePos, Vector2{0, 0}, 0.0f);
                mouseDownFirstPos = mousePos;
            } else if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) {
                Vector2 delta = mouseDownFirstPos - mousePos;
                TouchPhase phase = Input::GetMouseButtonUp(0) ? TouchPhase::Ended
                                   : delta == Vector2{0, 0}   ? TouchPhase::Stationary
                                                              : TouchPhase::Moved;
                (*allTouches)[touchCounter++] = sk2dUITouch::Make(phase, sk2dUITouch::MOUSE_POINTER_FINGER_ID, mousePos,
                                                                  delta, sk2dUITime::get_deltaTime());
            }
        }
        for (int32_t p = 0; p < touchCounter; ++p)
            (*pressedUIItems)[p] = RaycastForUIItem((*allTouches)[p].get_position());
    }
    // RemoveAt(i--) steps the index back as the later items move down one place; without it the
    // next item would be skipped.
    for (int32_t i = 0; i < prevPressedUIItemList->get_Count(); ++i) {
        prevPressedItem = prevPressedUIItemList->get_Item(i);
        if (!UIManagerAlive(prevPressedItem))
            continue;
        int32_t found = -1;
        for (int32_t t = 0; t < touchCounter; ++t) {
            if ((*allTouches)[t].get_fingerId() == prevPressedItem->get_Touch().get_fingerId()) {
                found = t;
                break;
            }
        }
        // The finger is gone without an Ended phase, or input was switched off and touchCounter is
        // 0, which releases every live item in the list.
        if (found < 0) {
            prevPressedItem->CurrentOverUIItem(nullptr);
            prevPressedItem->Release();
            prevPressedUIItemList->RemoveAt(i--);
            continue;
        }
        currTouch = (*allTouches)[found];
        currPressedItem = (*pressedUIItems)[found];
        switch (currTouch.get_phase()) {
        // The finger id has started a new press while an item from its earlier one is still
        // listed. That item is let go unless the new press landed on it again.
        case TouchPhase::Began:
            prevPressedItem->CurrentOverUIItem(currPressedItem);
            if (prevPressedItem != currPressedItem) {
                prevPressedItem->Release();
                prevPressedUIItemList->RemoveAt(i--);
            }
            break;
        case TouchPhase::Ended:
            prevPressedItem->CurrentOverUIItem(currPressedItem);
            prevPressedItem->UpdateTouch(currTouch);
            prevPressedItem->Release();
            prevPressedUIItemList->RemoveAt(i--);
            break;
        default:
            prevPressedItem->CurrentOverUIItem(currPressedItem);
            prevPressedItem->UpdateTouch(currTouch);
            break;
        }
    }
    for (int32_t p = 0; p < touchCounter; ++p) {
        if ((*allTouches)[p].get_phase() != TouchPhase::Began)
            continue;
        sk2dUIItem* item = (*pressedUIItems)[p];
        // An item joins the list only if it accepts the press, so one that refuses gets no later
        // updates or release from here.
        if (item != nullptr && item->Press((*allTouches)[p]))
            prevPressedUIItemList->Add(item);
        // Set even when the touch hit nothing or the press was refused, so a last touch on empty
        // space makes get_PressedUIItem return null.
        lastBeganUIItem = item;
        newPress = true;
    }
    // Raised once per frame however many touches began, and also when none of them hit an item.
    if (newPress)
        OnAnyPress.Raise();
}

TRANSIL_DEFINE_CLASS(sk2dUIManager, "", "sk2dUIManager", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Instance);
    TRANSIL_METHOD(get_Instance__NoCreate);
    TRANSIL_METHOD(get_UICamera);
    TRANSIL_METHOD(set_UICamera);
    TRANSIL_METHOD(get_InputEnabled);
    TRANSIL_METHOD(set_InputEnabled);
    TRANSIL_METHOD(get_UseMultiTouch);
    TRANSIL_METHOD(set_UseMultiTouch);
    TRANSIL_METHOD(get_PressedUIItem);
    TRANSIL_METHOD(get_PressedUIItems);
    TRANSIL_METHOD(RegisterCamera);
    TRANSIL_METHOD(UnregisterCamera);
    TRANSIL_METHOD(GetUICameraForControl);
    TRANSIL_METHOD(OverrideClearAllChildrenPresses);
    TRANSIL_METHOD(Setup);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

}  // namespace SpriteToolkit
