/*
 * Declares the state that the touch UI keeps between frames and the calls that act on it. A touch
 * is a plain value record, so each stored touch is a snapshot that must be copied afresh when the
 * finger moves. The manager holds single-touch and multi-touch state side by side, and other
 * behaviours reach it through a static instance and hook into its frame through three events. The
 * instance and the camera list are static, so they can outlive the manager that filled them and
 * need ResetStatics between runs.
 */
#pragma once
// The toolkit's touch UI driver: the record of one touch (sk2dUITouch), the UI camera behaviour (sk2dUICamera),
// the pause-proof frame time (sk2dUITime) and the manager (sk2dUIManager) that once per frame casts the touches
// (or mouse button 0) through the UI cameras, highest depth first, and drives the items' press, exit, release
// and hover calls, in single-touch mode (one press, hovering) or multi-touch mode (up to five presses).
#include "Packages/SpriteToolkit/SpriteCollectionData.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Delegate.h"

namespace SpriteToolkit {

// The numbers are spelled out because sk2dUICamera stores this type in a serialized field;
// renumbering would change what saved cameras mean. Physics2D needs an orthographic camera.
enum class sk2dRaycastType : int32_t { Physics3D = 0, Physics2D = 1 };

}  // namespace SpriteToolkit

TRANSIL_DECLARE_ENUM(SpriteToolkit::sk2dRaycastType);

namespace SpriteToolkit {

// Forward declarations are enough while this header handles items by pointer alone; code that
// reaches into an item needs its full definition.
struct sk2dUIItem;
struct sk2dUIManager;

using UIAction = Transil::Action<>;
using UIActionEvent = Transil::Event<UIAction>;
using UIFloatEvent = Transil::Event<Transil::Action<float>>;

struct sk2dUITouch {
    TRANSIL_CLASS(sk2dUITouch);
    TRANSIL_DECLARE_FIELD(VexilEngine::TouchPhase, _phase, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, _fingerId, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, _position, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, _deltaPosition, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, _deltaTime, .Flags(Transil::kFieldPrivate));

    // Lies far above the small ids that fingers carry (0, 1, 2 and so on), so a record made for
    // the mouse does not match a finger's.
    static constexpr int32_t MOUSE_POINTER_FINGER_ID = 9999;

    static sk2dUITouch Make(VexilEngine::TouchPhase phase, int32_t fingerId, Vector2 position, Vector2 deltaPosition,
                            float deltaTime)
    {
        // Brace initialization fills the fields in declaration order. Swapping _position and
        // _deltaPosition above would still compile and silently exchange their values.
        return sk2dUITouch{phase, fingerId, position, deltaPosition, deltaTime};
    }
    // Movement and frame time are left at zero, not taken from the platform touch: a finger that
    // moved 10 pixels still yields a delta of (0, 0). Code that needs movement must compare
    // positions.
    static sk2dUITouch FromTouch(VexilEngine::Touch touch)
    {
        return Make(touch.get_phase(), touch.get_fingerId(), touch.get_position(), Vector2{0, 0}, 0.0f);
    }
    void Ctor(VexilEngine::TouchPhase phase, int32_t fingerId, Vector2 position, Vector2 deltaPosition, float deltaTime)
    {
        *this = Make(phase, fingerId, position, deltaPosition, deltaTime);
    }
    VexilEngine::TouchPhase get_phase() { return _phase; }
    void set_phase(VexilEngine::TouchPhase value) { _phase = value; }
    int32_t get_fingerId() { return _fingerId; }
    void set_fingerId(int32_t value) { _fingerId = value; }
    Vector2 get_position() { return _position; }
    void set_position(Vector2 value) { _position = value; }
    Vector2 get_deltaPosition() { return _deltaPosition; }
    void set_deltaPosition(Vector2 value) { _deltaPosition = value; }
    float get_deltaTime() { return _deltaTime; }
    void set_deltaTime(float value) { _deltaTime = value; }
    // Yields phase, finger id, position, delta and time joined by commas, for example
    // Moved,9999,(1.0, 2.0),(0.5, 0.0),0.25.
    Transil::String* ToStringImpl();
};

// Says which layers a camera may hit and which physics world its rays go into. If it is enabled
// with Physics2D on a perspective camera, it logs an error and switches itself off.
struct sk2dUICamera : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dUICamera);
    TRANSIL_DECLARE_FIELD(VexilEngine::LayerMask, raycastLayerMask,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(sk2dRaycastType, raycastType,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());

    // A mask of -1 has all 32 bits set and so takes in every layer; a mask of 1 << 8 would see
    // layer 8 alone.
    void Ctor() { raycastLayerMask.m_Mask = -1; }
    sk2dRaycastType get_RaycastType() { return raycastType; }
    int32_t get_FilteredMask();
    VexilEngine::Camera* get_HostCamera();
    void AssignRaycastLayerMask(VexilEngine::LayerMask mask) { raycastLayerMask = mask; }
    void OnEnable();
    void OnDisable();
};

// Static frame time shared by the UI behaviours. The scrollable area uses it for gliding and
// snapping back, so those keep moving while game time stands still.
struct sk2dUITime : Transil::Object {
    TRANSIL_CLASS(sk2dUITime);
    // A float counting seconds moves in steps of 1/128 s once past 65536 s (about 18 hours), too
    // coarse for a frame's difference; a double has room to spare.
    static double lastRealTime;
    static float _deltaTime;
    static float get_deltaTime() { return _deltaTime; }
    static void Init();
    static void Update();
};

using UICameraList = Transil::List<sk2dUICamera*>;
using UIItemList = Transil::List<sk2dUIItem*>;

// Behaviours add handlers to its events while they need them and must take them off again when
// disabled, or the manager would go on calling them.
struct sk2dUIManager : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dUIManager);
    TRANSIL_DECLARE_FIELD(VexilEngine::Camera*, uiCamera,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(UICameraList*, sortedCameras, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(VexilEngine::LayerMask, raycastLayerMask);
    TRANSIL_DECLARE_FIELD(bool, inputEnabled, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, areHoverEventsTracked);
    TRANSIL_DECLARE_FIELD(sk2dUIItem*, pressedUIItem, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(sk2dUIItem*, overUIItem, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(sk2dUITouch, firstPressedUIItemTouch,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, checkForHovers, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, useMultiTouch, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dUITouch>*, allTouches,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(UIItemList*, prevPressedUIItemList,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dUIItem*>*, pressedUIItems,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, touchCounter, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector2, mouseDownFirstPos, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(sk2dUITouch, primaryTouch, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(sk2dUITouch, secondaryTouch, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(sk2dUITouch, resultTouch, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(sk2dUIItem*, hitUIItem, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(VexilEngine::RaycastHit, hit, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(VexilEngine::Ray, ray, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(sk2dUITouch, currTouch, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(sk2dUIItem*, currPressedItem, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(sk2dUIItem*, prevPressedItem, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Multi-touch mode: the item under this frame's last touch that began (null when none began this frame).
    TRANSIL_DECLARE_FIELD(sk2dUIItem*, lastBeganUIItem, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Raised for a new press whether or not it hit an item. PressedUIItem is already up to date
    // when handlers run, and is null after a miss.
    TRANSIL_DECLARE_FIELD(UIActionEvent, OnAnyPress);
    // Raised every frame, after the presses and OnAnyPress have been dealt with. Drags and button
    // repeats hang on it, so they read touches already updated for this frame.
    TRANSIL_DECLARE_FIELD(UIActionEvent, OnInputUpdate);
    TRANSIL_DECLARE_FIELD(UIFloatEvent, OnScrollWheelChange);

    static constexpr double version = 1.0;
    static constexpr int32_t releaseId = 0;
    // A sixth finger that goes down while five are followed presses nothing.
    static constexpr int32_t MAX_MULTI_TOUCH_COUNT = 5;
    static sk2dUIManager* instance;
    static UICameraList* allCameras;

    void Ctor();
    static sk2dUIManager* get_Instance();
    // Gives null when there is no manager. Code run on disable uses this one, since get_Instance
    // could make a new manager during shutdown.
    static sk2dUIManager* get_Instance__NoCreate() { return instance; }
    static UICameraList* AllCameras();
    VexilEngine::Camera* get_UICamera() { return uiCamera; }
    void set_UICamera(VexilEngine::Camera* value) { uiCamera = value; }
    bool get_InputEnabled() { return inputEnabled; }
    // Switching off in the middle of a press raises OnUp and OnRelease on the item within this
    // call, without OnClick.
    void set_InputEnabled(bool value);
    bool get_UseMultiTouch() { return useMultiTouch; }
    void set_UseMultiTouch(bool value);
    // In single-touch mode the item stays here for as long as it is pressed. In multi-touch mode
    // it is there just for the frame in which the touch began, and null on the next frame even
    // while the finger is held.
    sk2dUIItem* get_PressedUIItem();
    // Hands out the manager's own array rather than a copy, so its entries can change under a
    // caller that keeps it.
    Transil::Array<sk2dUIItem*>* get_PressedUIItems() { return pressedUIItems; }
    static void RegisterCamera(sk2dUICamera* cam);
    static void UnregisterCamera(sk2dUICamera* cam);
    static VexilEngine::Camera* GetUICameraForControl(VexilEngine::GameObject* go);
    // Called when a drag turns into a swipe, so that a button under the finger does not click when
    // the finger lifts.
    void OverrideClearAllChildrenPresses(sk2dUIItem* item);
    void Setup();
    void Awake();
    void Start();
    void Update();
    void HookUpLegacyCamera(VexilEngine::Camera* cam);
    void SortCameras();
    sk2dUIItem* RaycastForUIItem(Vector2 screenPos);
    void CheckInputs();
    void CheckMultiTouchInputs();

    // Forgets the singleton and the registered cameras (tests; a new run).
    static void ResetStatics();
};

}  // namespace SpriteToolkit
