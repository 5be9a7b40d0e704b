#pragma once
// The finger tracking of the gesture package: an input provider answers per finger index whether it is down and
// where; TouchGestures (one per game) turns those answers into Finger records with phases, positions and times
// once per frame, and holds the registry of recognizers, the global event hooks and the unit conversions. The
// cluster manager groups fingers that touched down together; the screen raycaster finds the object under a
// screen point. Script-layer code: it reaches the engine through the scripting API only.
#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/HashCollections.h"
#include "Platform/Transil/String.h"

#include <cstdint>

namespace Packages {

using VexilEngine::Vector2;

enum class FingerPhase : int32_t { None = 0, Begin = 1, Moving = 2, Stationary = 3 };
enum class DistanceUnit : int32_t { Pixels = 0, Inches = 1, Centimeters = 2 };
enum class SwipeDirection : int32_t {
    None = 0,
    Right = 1,
    Left = 2,
    Up = 4,
    Down = 8,
    UpperLeftDiagonal = 16,
    UpperRightDiagonal = 32,
    LowerRightDiagonal = 64,
    LowerLeftDiagonal = 128,
    Horizontal = 3,
    Vertical = 12,
    Cross = 15,
    UpperDiagonals = 48,
    LowerDiagonals = 192,
    Diagonals = 240,
    All = 255
};

}  // namespace Packages

TRANSIL_DECLARE_ENUM(Packages::FingerPhase);
TRANSIL_DECLARE_ENUM(Packages::DistanceUnit);
TRANSIL_DECLARE_ENUM(Packages::SwipeDirection);

namespace Packages {

struct GestureRecognizer;
struct Gesture;
struct FingerEvent;
struct FingerClusterManager;

// The per-finger record. Made by the manager when a provider is installed; one per finger index.
struct Finger : Transil::Object {
    TRANSIL_CLASS(Finger);
    // The recognizers (GestureRecognizer components) that hold the finger.
    using Recognizers = Transil::List<VexilEngine::Component*>*;
    using Properties = Transil::Dictionary<Transil::String*, Transil::Object*>*;
    TRANSIL_DECLARE_FIELD(int32_t, index, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(FingerPhase, phase, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(FingerPhase, prevPhase, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, pos, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, startPos, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, prevPos, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, deltaPos, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, startTime, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, lastMoveTime, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, distFromStart, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, moved, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, filteredOut, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Collider*, collider, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Collider*, prevCollider, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, elapsedTimeStationary, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Recognizers, gestureRecognizers, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Properties, extendedProperties, .Flags(Transil::kFieldPrivate));

    void Ctor(int32_t fingerIndex);
    int32_t get_Index() { return index; }
    FingerPhase get_Phase() { return phase; }
    FingerPhase get_PreviousPhase() { return prevPhase; }
    bool get_IsDown() { return phase != FingerPhase::None; }
    bool get_WasDown() { return prevPhase != FingerPhase::None; }
    bool get_IsMoving() { return phase == FingerPhase::Moving; }
    bool get_WasMoving() { return prevPhase == FingerPhase::Moving; }
    bool get_IsStationary() { return phase == FingerPhase::Stationary; }
    bool get_WasStationary() { return prevPhase == FingerPhase::Stationary; }
    bool get_Moved() { return moved; }
    float get_StarTime() { return startTime; }
    Vector2 get_Position() { return pos; }
    Vector2 get_StartPosition() { return startPos; }
    Vector2 get_PreviousPosition() { return prevPos; }
    Vector2 get_DeltaPosition() { return deltaPos; }
    float get_DistanceFromStart() { return distFromStart; }
    bool get_IsFiltered() { return filteredOut; }
    float get_TimeStationary() { return elapsedTimeStationary; }
    Recognizers get_GestureRecognizers() { return gestureRecognizers; }
    Properties get_ExtendedProperties() { return extendedProperties; }
    Transil::String* ToStringImpl();
    static bool op_Implicit(Finger* finger) { return finger != nullptr; }
    // Called by the manager only: this frame's down state and position.
    void Update(bool newDownState, Vector2 newPos);
};

// A collection of fingers as the package's users see it: the manager's touches and the fingers handed to the
// recognizers' hooks. An enumerable of fingers; each member calls the implementing class's own.
struct IFingerList : Transil::IEnumerableOf<Finger*> {
    TRANSIL_CLASS(IFingerList);
    Finger* get_Item(int32_t index);
    int32_t get_Count();
    Vector2 GetAverageStartPosition();
    Vector2 GetAveragePosition();
    Vector2 GetAveragePreviousPosition();
    float GetAverageDistanceFromStart();
    Finger* GetOldest();
    bool AllMoving();
    bool MovingInSameDirection(float tolerance);
};

// A getter of one property of the finger it is given.
Transil::Class* FingerPropertyGetterDelegateDefinition() noexcept;
template <class T>
struct FingerPropertyGetterDelegate : Transil::Delegate<T(Finger*)> {
    static Transil::Class* StaticClass() noexcept
    {
        static Transil::Class* s_Class = Transil::RegisterGenericClass(
            FingerPropertyGetterDelegateDefinition(), {Transil::ClassOf<T>()},
            &Transil::ParentClassOf<Transil::MulticastDelegate>,
            static_cast<int32_t>(sizeof(FingerPropertyGetterDelegate)), Transil::ClassDesc::Kind::Reference,
            Transil::kClassPublic | Transil::kClassSealed, &Transil::DescribeThunk<FingerPropertyGetterDelegate>);
        return s_Class;
    }
    static void TransilDescribe(Transil::ClassBuilder<FingerPropertyGetterDelegate>& b)
    {
        b.template Method<&FingerPropertyGetterDelegate::Invoke>("Invoke");
    }
};

// The finger collection the package passes around: a list of fingers, its own or one it wraps.
struct FingerList : IFingerList {
    TRANSIL_CLASS(FingerList);
    using Fingers = Transil::List<Finger*>*;
    using Vector2Getter = FingerPropertyGetterDelegate<Vector2>;
    using FloatGetter = FingerPropertyGetterDelegate<float>;
    TRANSIL_DECLARE_FIELD(Fingers, list, .Flags(Transil::kFieldPrivate));
    // Bound when the class is first used (StaticInit) to the readers below.
    static Vector2Getter* delGetFingerStartPosition;
    static Vector2Getter* delGetFingerPosition;
    static Vector2Getter* delGetFingerPreviousPosition;
    static FloatGetter* delGetFingerDistanceFromStart;
    static Vector2 GetFingerStartPosition(Finger* finger) { return finger->startPos; }
    static Vector2 GetFingerPosition(Finger* finger) { return finger->pos; }
    static Vector2 GetFingerPreviousPosition(Finger* finger) { return finger->prevPos; }
    static float GetFingerDistanceFromStart(Finger* finger) { return finger->distFromStart; }
    static void StaticInit();

    void Ctor();
    // Wraps the given list: no copy, the list's later changes show.
    void Ctor(Fingers fingers) { list = fingers; }
    Finger* get_Item(int32_t i) { return list->get_Item(i); }
    int32_t get_Count() { return list->get_Count(); }
    Transil::CollectionEnumerator* GetEnumerator() { return list->GetEnumerator(); }
    void Add(Finger* finger) { list->Add(finger); }
    bool Remove(Finger* finger) { return list->Remove(finger); }
    bool Contains(Finger* finger) { return list->Contains(finger); }
    void AddRange(FingerList* fingers);
    void Clear() { list->Clear(); }
    Vector2 GetAverageStartPosition();
    Vector2 GetAveragePosition();
    Vector2 GetAveragePreviousPosition();
    float GetAverageDistanceFromStart();
    Finger* GetOldest();
    bool AllMoving();
    bool MovingInSameDirection(float tolerance);
};

// A FingerList answers directly; any other implementation (a derived class included) through its class's record.
// The recognizers ask their touches a few hundred times a frame: the look-up by name cost BM_GestureRigFrame/5
// about 8% (7.15x against 6.6x of BM_EmptyBehaviourFrame/17).
namespace FingerListInternal {
template <auto Member, class R, class... A>
R Call(IFingerList* self, const char* name, A... arguments)
{
    if (self->m_Class == FingerList::StaticClass())
        return (static_cast<FingerList*>(self)->*Member)(arguments...);
    return Transil::CallInterface<R>(self, IFingerList::StaticClass(), name, arguments...);
}
}  // namespace FingerListInternal
inline Finger* IFingerList::get_Item(int32_t index)
{
    return FingerListInternal::Call<&FingerList::get_Item, Finger*>(this, "get_Item", index);
}
inline int32_t IFingerList::get_Count()
{
    return FingerListInternal::Call<&FingerList::get_Count, int32_t>(this, "get_Count");
}
inline Vector2 IFingerList::GetAverageStartPosition()
{
    return FingerListInternal::Call<&FingerList::GetAverageStartPosition, Vector2>(this, "GetAverageStartPosition");
}
inline Vector2 IFingerList::GetAveragePosition()
{
    return FingerListInternal::Call<&FingerList::GetAveragePosition, Vector2>(this, "GetAveragePosition");
}
inline Vector2 IFingerList::GetAveragePreviousPosition()
{
    return FingerListInternal::Call<&FingerList::GetAveragePreviousPosition, Vector2>(this,
                                                                                      "GetAveragePreviousPosition");
}
inline float IFingerList::GetAverageDistanceFromStart()
{
    return FingerListInternal::Call<&FingerList::GetAverageDistanceFromStart, float>(this,
                                                                                     "GetAverageDistanceFromStart");
}
inline Finger* IFingerList::GetOldest()
{
    return FingerListInternal::Call<&FingerList::GetOldest, Finger*>(this, "GetOldest");
}
inline bool IFingerList::AllMoving()
{
    return FingerListInternal::Call<&FingerList::AllMoving, bool>(this, "AllMoving");
}
inline bool IFingerList::MovingInSameDirection(float tolerance)
{
    return FingerListInternal::Call<&FingerList::MovingInSameDirection, bool>(this, "MovingInSameDirection", tolerance);
}

// The source of the fingers' states: one answer per finger index per frame.
struct FGInputProvider : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(FGInputProvider);
    int32_t get_MaxSimultaneousFingers() { return Transil::CallVirtual<&FGInputProvider::MaxFingersSlot>(this); }
    void GetInputState(int32_t fingerIndex, bool& down, Vector2& position)
    {
        Transil::CallVirtual<&FGInputProvider::GetInputStateSlot>(this, fingerIndex, &down, &position);
    }
    // Brings the provider up to this frame once, whichever comes first: its own Update or the manager's (which
    // knows the frame already).
    void Refresh() { RefreshFrame(VexilEngine::Time::get_frameCount()); }
    void RefreshFrame(int32_t frame) { Transil::CallVirtual<&FGInputProvider::RefreshSlot>(this, frame); }
    int32_t MaxFingersSlot() { return 0; }
    void GetInputStateSlot(int32_t, bool* down, Vector2* position)
    {
        *down = false;
        *position = Vector2{0, 0};
    }
    void RefreshSlot(int32_t) {}
    void Update() { Refresh(); }
};

// The touch provider: touches by index (Input.GetTouch), finger index = finger id - touchIdOffset.
struct FGTouchInputProvider : FGInputProvider {
    TRANSIL_CLASS(FGTouchInputProvider);
    TRANSIL_DECLARE_FIELD(int32_t, maxTouches, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, fixAndroidTouchIdBug, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, touchIdOffset, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Touch, nullTouch, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::Array<int32_t>*, finger2touchMap, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, lastRefreshFrame, .Flags(Transil::kFieldPrivate));
    // The touch of each mapped finger as the map's update read it, and the frame it read them in: within that
    // frame the input does not change, and the fingers' states come from these instead of a second read.
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Touch>*, fingerTouches, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, fingerTouchesFrame, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void Start();
    int32_t MaxFingersSlot() { return maxTouches; }
    void GetInputStateSlot(int32_t fingerIndex, bool* down, Vector2* position);
    void RefreshSlot(int32_t frame);
    void UpdateFingerTouchMap();
    bool HasValidTouch(int32_t fingerIndex);
    VexilEngine::Touch GetTouch(int32_t fingerIndex);
};

// The mouse provider: finger i is mouse button i; the scroll wheel with modifier keys emulates a two-finger pinch,
// twist or pivot on fingers 0 and 1.
struct FGMouseInputProvider : FGInputProvider {
    TRANSIL_CLASS(FGMouseInputProvider);
    TRANSIL_DECLARE_FIELD(int32_t, maxButtons, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, pinchAxis, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, pinchAxisScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, pinchResetTimeDelay, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, initialPinchDistance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, twistAxis, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, twistAxisScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::KeyCode, twistKey, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, twistResetTimeDelay, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::KeyCode, pivotKey, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, pivoting, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::KeyCode, twistAndPinchKey, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Vector2, pivot, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector2>*, pos, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, pinching, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, pinchResetTime, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, pinchDistance, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, twisting, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, twistAngle, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, twistResetTime, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, lastRefreshFrame, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void Start();
    int32_t MaxFingersSlot() { return maxButtons; }
    void GetInputStateSlot(int32_t fingerIndex, bool* down, Vector2* position);
    void RefreshSlot(int32_t frame);
    void UpdatePinchEmulation();
    void UpdateTwistEmulation();
    void UpdatePivotEmulation();
    bool get_Pinching() { return pinching; }
    bool get_Twisting() { return twisting; }
    bool get_Pivoting() { return pivoting; }
};

// One group of fingers that touched down near each other at nearly the same time.
struct Cluster : Transil::Object {
    TRANSIL_CLASS(Cluster);
    TRANSIL_DECLARE_FIELD(int32_t, Id, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, StartTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerList*, Fingers, .Flags(Transil::kFieldPublic));
    void Ctor();
    void Reset() { Fingers->Clear(); }
};

struct FingerClusterManager : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(FingerClusterManager);
    using Clusters = Transil::List<Cluster*>*;
    TRANSIL_DECLARE_FIELD(DistanceUnit, distanceUnit, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, ClusterRadius, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, TimeTolerance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, lastUpdateFrame, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, nextClusterId, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Clusters, clusters, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Clusters, clusterPool, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(FingerList*, fingersAdded, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(FingerList*, fingersRemoved, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void Awake();
    void Update();
    Clusters get_Clusters() { return clusters; }
    Clusters GetClustersPool() { return clusterPool; }
    FingerList* get_FingersAdded() { return fingersAdded; }
    FingerList* get_FingersRemoved() { return fingersRemoved; }
    Cluster* FindClusterById(int32_t id);
    Cluster* FindExistingCluster(Finger* finger);
    Cluster* NewCluster();
};

// The pick result: a 3D or a 2D hit.
struct ScreenRaycastData {
    TRANSIL_CLASS(ScreenRaycastData);
    TRANSIL_DECLARE_FIELD(bool, Is2D, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::RaycastHit, Hit3D, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::RaycastHit2D, Hit2D, .Flags(Transil::kFieldPublic));
    VexilEngine::GameObject* get_GameObject();
};

struct ScreenRaycaster : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ScreenRaycaster);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Camera*>*, Cameras, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<int32_t>*, IgnoreMasks, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, RayThickness, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, VisualizeRaycasts, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, UsePhysics2D, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Start();
    bool Raycast(Vector2 screenPos, ScreenRaycastData& hitData);
    bool RaycastThrough(VexilEngine::Camera* cam, ScreenRaycastData& hitData, int32_t ignoreMask, Vector2 screenPos);
};

// The record of the manager's input provider choice, which "OnSelectInputProvider" receivers may change.
struct InputProviderEvent : Transil::Object {
    TRANSIL_CLASS(InputProviderEvent);
    TRANSIL_DECLARE_FIELD(FGInputProvider*, inputProviderPrefab, .Flags(Transil::kFieldPublic));
};

struct GlobalTouchFilterDelegate : Transil::Delegate<bool(int32_t, Vector2)> {
    TRANSIL_CLASS(GlobalTouchFilterDelegate);
};
struct TouchGesturesEventHandler : Transil::Delegate<void()> {
    TRANSIL_CLASS(TouchGesturesEventHandler);
};
struct GestureEventHandler : Transil::Delegate<void(Gesture*)> {
    TRANSIL_CLASS(GestureEventHandler);
};
struct FingerEventHandler : Transil::Delegate<void(FingerEvent*)> {
    TRANSIL_CLASS(FingerEventHandler);
};

struct TouchGestures : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TouchGestures);
    TRANSIL_DECLARE_FIELD(bool, makePersistent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, detectVexilRemote, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FGInputProvider*, mouseInputProviderPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FGInputProvider*, touchInputProviderPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerClusterManager*, fingerClusterManager, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(FGInputProvider*, inputProvider, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::Array<Finger*>*, fingers, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(FingerList*, touches, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(GlobalTouchFilterDelegate*, globalTouchFilterFunc, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Transform*>*, fingerNodes, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, lastUpdateFrame, .Flags(Transil::kFieldPrivate));

    static constexpr float DESKTOP_SCREEN_STANDARD_DPI = 96.0f;
    static constexpr float INCHES_TO_CENTIMETERS = 2.54f;
    static constexpr float CENTIMETERS_TO_INCHES = 0.3937008f;

    static TouchGestures* instance;
    static Transil::List<VexilEngine::Component*>* gestureRecognizers;
    static float screenDPI;
    static Transil::Event<GestureEventHandler> OnGestureEvent;
    static Transil::Event<FingerEventHandler> OnFingerEvent;
    static Transil::Event<TouchGesturesEventHandler> OnInputProviderChanged;

    void Ctor();
    void Awake();
    void OnEnable();
    void Start();
    void Update();
    // Brings the fingers up to this frame once: the manager's Update, or a reader that runs first. Gives the
    // frame count, so that a reader keyed on the frame reads it once.
    int32_t UpdateFrame();
    void CheckInit();
    void Init();
    void InitInputProvider();
    void InstallInputProvider(FGInputProvider* inputProviderPrefab);
    void InitFingers(int32_t count);
    void InitNodes();
    bool ShouldProcessTouch(int32_t fingerIndex, Vector2 position);
    int32_t get_MaxFingers();
    FGInputProvider* get_InputProvider() { return inputProvider; }
    // GetFinger of this manager, for a reader that holds it already: no look-up of the live manager per finger.
    Finger* FingerAt(int32_t index);

    static TouchGestures* get_Instance();
    // Null without a live manager; an index outside the fingers raises IndexOutOfRangeException.
    static Finger* GetFinger(int32_t index);
    static IFingerList* get_Touches();
    static FingerClusterManager* get_DefaultClusterManager();
    static Transil::List<VexilEngine::Component*>* get_RegisteredGestureRecognizers();
    static void Register(GestureRecognizer* recognizer);
    static void Unregister(GestureRecognizer* recognizer);
    static void FireFingerEvent(FingerEvent* eventData);
    static void FireGestureEvent(Gesture* gesture);
    static GlobalTouchFilterDelegate* get_GlobalTouchFilter();
    static void set_GlobalTouchFilter(GlobalTouchFilterDelegate* value);
    static float get_ScreenDPI();
    static void set_ScreenDPI(float value) { screenDPI = value; }
    static float Convert(float distance, DistanceUnit fromUnit, DistanceUnit toUnit);
    static Vector2 ConvertVector(Vector2 v, DistanceUnit fromUnit, DistanceUnit toUnit);
    static SwipeDirection GetSwipeDirection(Vector2 dir, float tolerance);
    static SwipeDirection GetSwipeDirection(Vector2 dir) { return GetSwipeDirection(dir, 1.0f); }
    static float NormalizeAngle360(float angleInDegrees);
    static float SignedAngle(Vector2 from, Vector2 to);
    static bool AllFingersMoving(Finger* finger0, Finger* finger1);
    static bool FingersMovedInOppositeDirections(Finger* finger0, Finger* finger1, float minDOT);
    static bool UsingVexilRemote() { return false; }
};

// Unit conversions on plain numbers and vectors.
struct TouchGesturesExtensions : Transil::Object {
    TRANSIL_CLASS(TouchGesturesExtensions);
    static float Centimeters(float valueInPixels);
    static float Inches(float valueInPixels);
    static float In(float valueInPixels, DistanceUnit unit);
    static Vector2 In(Vector2 valueInPixels, DistanceUnit unit);
    static Transil::String* Abreviation(DistanceUnit unit);
};

}  // namespace Packages
