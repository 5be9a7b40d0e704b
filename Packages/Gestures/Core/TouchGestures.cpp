#include "Packages/Gestures/Core/TouchGestures.h"

#include "Packages/Gestures/Core/GestureRecognizer.h"
#include "Packages/Gestures/Core/FingerEventDetectors.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace VexilEngine;

TRANSIL_DEFINE_ENUM(Packages::FingerPhase, "Packages", "FingerPhase", "Packages")
{
    b.Value("None", 0);
    b.Value("Begin", 1);
    b.Value("Moving", 2);
    b.Value("Stationary", 3);
}
TRANSIL_DEFINE_ENUM(Packages::DistanceUnit, "Packages", "DistanceUnit", "Packages")
{
    b.Value("Pixels", 0);
    b.Value("Inches", 1);
    b.Value("Centimeters", 2);
}
TRANSIL_DEFINE_ENUM(Packages::SwipeDirection, "Packages", "SwipeDirection", "Packages")
{
    b.Attribute<Transil::FlagsAttribute>();
    b.Value("None", 0);
    b.Value("Right", 1);
    b.Value("Left", 2);
    b.Value("Up", 4);
    b.Value("Down", 8);
    b.Value("UpperLeftDiagonal", 16);
    b.Value("UpperRightDiagonal", 32);
    b.Value("LowerRightDiagonal", 64);
    b.Value("LowerLeftDiagonal", 128);
    b.Value("Horizontal", 3);
    b.Value("Vertical", 12);
    b.Value("Cross", 15);
    b.Value("UpperDiagonals", 48);
    b.Value("LowerDiagonals", 192);
    b.Value("Diagonals", 240);
    b.Value("All", 255);
}

namespace Packages {

namespace {
Transil::String* GesturesText(const char* text) { return Transil::String::New(text); }

Transil::String* GesturesConcat(const char* a, Transil::String* b, const char* c = "")
{
    return Transil::String::Concat(Transil::String::Concat(GesturesText(a), b), GesturesText(c));
}

Transil::String* GesturesNameOf(VexilEngine::Object* object)
{
    return object != nullptr ? object->get_name() : GesturesText("null");
}
}  // namespace

// ---- Finger ----

TRANSIL_DEFINE_CLASS(Finger, "Packages", "Finger", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Index);
    TRANSIL_METHOD(get_Phase);
    TRANSIL_METHOD(get_PreviousPhase);
    TRANSIL_METHOD(get_IsDown);
    TRANSIL_METHOD(get_WasDown);
    TRANSIL_METHOD(get_IsMoving);
    TRANSIL_METHOD(get_WasMoving);
    TRANSIL_METHOD(get_IsStationary);
    TRANSIL_METHOD(get_WasStationary);
    TRANSIL_METHOD(get_Moved);
    TRANSIL_METHOD(get_StarTime);
    TRANSIL_METHOD(get_Position);
    TRANSIL_METHOD(get_StartPosition);
    TRANSIL_METHOD(get_PreviousPosition);
    TRANSIL_METHOD(get_DeltaPosition);
    TRANSIL_METHOD(get_DistanceFromStart);
    TRANSIL_METHOD(get_IsFiltered);
    TRANSIL_METHOD(get_TimeStationary);
    TRANSIL_METHOD(get_GestureRecognizers);
    TRANSIL_METHOD(get_ExtendedProperties);
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD(op_Implicit);
    TRANSIL_METHOD(Update);
}

void Finger::Ctor(int32_t fingerIndex)
{
    index = fingerIndex;
    filteredOut = true;
    gestureRecognizers = Transil::New<Transil::List<VexilEngine::Component*>>();
    extendedProperties = Transil::New<Transil::Dictionary<Transil::String*, Transil::Object*>>();
}

Transil::String* Finger::ToStringImpl() { return Transil::String::New("Finger" + std::to_string(index)); }

void Finger::Update(bool newDownState, Vector2 newPos)
{
    if (filteredOut && !newDownState)
        filteredOut = false;
    if (phase == FingerPhase::None && newDownState) {
        TouchGestures* manager = TouchGestures::instance;
        GlobalTouchFilterDelegate* filter = manager != nullptr ? manager->globalTouchFilterFunc : nullptr;
        if (filter != nullptr && !filter->Invoke(index, newPos)) {
            filteredOut = true;
            prevPhase = phase;
            return;
        }
    }
    prevPhase = phase;
    if (!newDownState) {
        phase = FingerPhase::None;
        return;
    }
    const float now = Time::get_time();
    if (prevPhase == FingerPhase::None) {
        phase = FingerPhase::Begin;
        pos = startPos = prevPos = newPos;
        deltaPos = Vector2{0, 0};
        moved = false;
        lastMoveTime = 0;
        startTime = now;
        elapsedTimeStationary = 0;
        distFromStart = 0;
        return;
    }
    prevPos = pos;
    pos = newPos;
    distFromStart = Vector2::Distance(startPos, pos);
    deltaPos = pos - prevPos;
    if (deltaPos.get_sqrMagnitude() > 0) {
        lastMoveTime = now;
        phase = FingerPhase::Moving;
        moved = true;
        return;
    }
    if (phase == FingerPhase::Moving && now - lastMoveTime <= 0.05f)
        return;
    phase = FingerPhase::Stationary;
    if (prevPhase == FingerPhase::Stationary)
        elapsedTimeStationary += Time::get_deltaTime();
    else
        elapsedTimeStationary = 0;
}

// ---- FingerList ----

TRANSIL_DEFINE_INTERFACE(IFingerList, "Packages", "IFingerList", "Packages")
{
    using Transil::TypeOf;
    b.Interface<Transil::IEnumerableOf<Finger*>>();
    b.Declaration("get_Item", {TypeOf<int32_t>()}, TypeOf<Finger*>(), Transil::kMethodPublic);
    b.Declaration("get_Count", {}, TypeOf<int32_t>(), Transil::kMethodPublic);
    b.Declaration("GetAverageStartPosition", {}, TypeOf<Vector2>(), Transil::kMethodPublic);
    b.Declaration("GetAveragePosition", {}, TypeOf<Vector2>(), Transil::kMethodPublic);
    b.Declaration("GetAveragePreviousPosition", {}, TypeOf<Vector2>(), Transil::kMethodPublic);
    b.Declaration("GetAverageDistanceFromStart", {}, TypeOf<float>(), Transil::kMethodPublic);
    b.Declaration("GetOldest", {}, TypeOf<Finger*>(), Transil::kMethodPublic);
    b.Declaration("AllMoving", {}, TypeOf<bool>(), Transil::kMethodPublic);
    b.Declaration("MovingInSameDirection", {TypeOf<float>()}, TypeOf<bool>(), Transil::kMethodPublic);
}

Transil::Class* FingerPropertyGetterDelegateDefinition() noexcept
{
    static Transil::Class* s_Class = Transil::Class::Register(Transil::ClassDesc{
        "Packages", "FingerPropertyGetterDelegate`1", "Packages", &Transil::ParentClassOf<Transil::MulticastDelegate>,
        static_cast<int32_t>(sizeof(Transil::MulticastDelegate)),
        Transil::kClassPublic | Transil::kClassSealed | Transil::kClassGenericDefinition,
        Transil::ClassDesc::Kind::Reference, nullptr});
    return s_Class;
}

FingerList::Vector2Getter* FingerList::delGetFingerStartPosition = nullptr;
FingerList::Vector2Getter* FingerList::delGetFingerPosition = nullptr;
FingerList::Vector2Getter* FingerList::delGetFingerPreviousPosition = nullptr;
FingerList::FloatGetter* FingerList::delGetFingerDistanceFromStart = nullptr;

TRANSIL_DEFINE_CLASS(FingerList, "Packages", "FingerList", "Packages", Transil::Object)
{
    b.Interface<IFingerList>();
    b.StaticConstructor(&FingerList::StaticInit);
    TRANSIL_STATIC_FIELD(delGetFingerStartPosition).Flags(Transil::kFieldPrivate);
    TRANSIL_STATIC_FIELD(delGetFingerPosition).Flags(Transil::kFieldPrivate);
    TRANSIL_STATIC_FIELD(delGetFingerPreviousPosition).Flags(Transil::kFieldPrivate);
    TRANSIL_STATIC_FIELD(delGetFingerDistanceFromStart).Flags(Transil::kFieldPrivate);
    TRANSIL_METHOD(GetFingerStartPosition);
    TRANSIL_METHOD(GetFingerPosition);
    TRANSIL_METHOD(GetFingerPreviousPosition);
    TRANSIL_METHOD(GetFingerDistanceFromStart);
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(FingerList::*)());
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(FingerList::*)(Transil::List<Finger*>*));
    TRANSIL_METHOD(get_Item);
    TRANSIL_METHOD(get_Count);
    TRANSIL_METHOD(Add);
    TRANSIL_METHOD(Remove);
    TRANSIL_METHOD(Contains);
    TRANSIL_METHOD(AddRange);
    TRANSIL_METHOD(Clear);
    TRANSIL_METHOD(GetAverageStartPosition);
    TRANSIL_METHOD(GetAveragePosition);
    TRANSIL_METHOD(GetAveragePreviousPosition);
    TRANSIL_METHOD(GetAverageDistanceFromStart);
    TRANSIL_METHOD(GetOldest);
    TRANSIL_METHOD(AllMoving);
    TRANSIL_METHOD(MovingInSameDirection);
    TRANSIL_METHOD(GetEnumerator);
}

void FingerList::StaticInit()
{
    delGetFingerStartPosition = Transil::NewDelegate<Vector2Getter, &FingerList::GetFingerStartPosition>();
    delGetFingerPosition = Transil::NewDelegate<Vector2Getter, &FingerList::GetFingerPosition>();
    delGetFingerPreviousPosition = Transil::NewDelegate<Vector2Getter, &FingerList::GetFingerPreviousPosition>();
    delGetFingerDistanceFromStart = Transil::NewDelegate<FloatGetter, &FingerList::GetFingerDistanceFromStart>();
}

void FingerList::Ctor() { list = Transil::New<Transil::List<Finger*>>(); }

void FingerList::AddRange(FingerList* fingers)
{
    for (int32_t i = 0; i < fingers->get_Count(); ++i)
        list->Add(fingers->get_Item(i));
}

namespace {
template <class Get>
Vector2 AverageOfFingers(FingerList* fingers, Get get)
{
    const int32_t count = fingers->get_Count();
    Vector2 sum{0, 0};
    if (count == 0)
        return sum;
    for (int32_t i = 0; i < count; ++i)
        sum = sum + get(fingers->get_Item(i));
    return sum / float(count);
}
}  // namespace

Vector2 FingerList::GetAverageStartPosition()
{
    return AverageOfFingers(this, [](Finger* f) { return f->startPos; });
}
Vector2 FingerList::GetAveragePosition()
{
    return AverageOfFingers(this, [](Finger* f) { return f->pos; });
}
Vector2 FingerList::GetAveragePreviousPosition()
{
    return AverageOfFingers(this, [](Finger* f) { return f->prevPos; });
}
float FingerList::GetAverageDistanceFromStart()
{
    const int32_t count = get_Count();
    if (count == 0)
        return 0;
    float sum = 0;
    for (int32_t i = 0; i < count; ++i)
        sum += get_Item(i)->distFromStart;
    return sum / float(count);
}

Finger* FingerList::GetOldest()
{
    Finger* oldest = nullptr;
    for (int32_t i = 0; i < get_Count(); ++i) {
        Finger* finger = get_Item(i);
        if (oldest == nullptr || finger->startTime < oldest->startTime)
            oldest = finger;
    }
    return oldest;
}

bool FingerList::AllMoving()
{
    const int32_t count = get_Count();
    if (count == 0)
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (get_Item(i)->phase != FingerPhase::Moving)
            return false;
    return true;
}

bool FingerList::MovingInSameDirection(float tolerance)
{
    if (get_Count() < 2)
        return true;
    const float minDOT = std::max(0.1f, 1.0f - tolerance);
    Finger* first = get_Item(0);
    const Vector2 reference = (first->pos - first->startPos).get_normalized();
    for (int32_t i = 1; i < get_Count(); ++i) {
        Finger* finger = get_Item(i);
        const Vector2 dir = (finger->pos - finger->startPos).get_normalized();
        if (Vector2::Dot(dir, reference) < minDOT)
            return false;
    }
    return true;
}

// ---- Providers ----

TRANSIL_DEFINE_RECORD(FGInputProvider, "Packages", "FGInputProvider", "Packages",
                      &Transil::ParentClassOf<VexilEngine::TransilBehaviour>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    TRANSIL_METHOD(get_MaxSimultaneousFingers);
    TRANSIL_METHOD(GetInputState);
    TRANSIL_METHOD_AS(MaxFingersSlot, "MaxFingersSlot").Virtual().Flags(Transil::kMethodAbstract);
    TRANSIL_METHOD_AS(GetInputStateSlot, "GetInputStateSlot").Virtual().Flags(Transil::kMethodAbstract);
    TRANSIL_METHOD_AS(RefreshSlot, "RefreshSlot").Virtual();
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(FGTouchInputProvider, "Packages", "FGTouchInputProvider", "Packages", FGInputProvider)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(MaxFingersSlot);
    TRANSIL_METHOD(GetInputStateSlot);
    TRANSIL_METHOD(RefreshSlot);
    TRANSIL_METHOD(UpdateFingerTouchMap);
    TRANSIL_METHOD(HasValidTouch);
    TRANSIL_METHOD(GetTouch);
}

void FGTouchInputProvider::Ctor()
{
    maxTouches = 5;
    fixAndroidTouchIdBug = true;
    lastRefreshFrame = -1;
    fingerTouchesFrame = -1;
}

void FGTouchInputProvider::Start()
{
    if (finger2touchMap == nullptr)
        finger2touchMap = Transil::Array<int32_t>::New(std::max(maxTouches, 0));
    if (fingerTouches == nullptr || fingerTouches->Length() != finger2touchMap->Length())
        fingerTouches = Transil::Array<VexilEngine::Touch>::New(finger2touchMap->Length());
}

void FGTouchInputProvider::RefreshSlot(int32_t frame)
{
    if (frame == lastRefreshFrame && finger2touchMap != nullptr)
        return;
    lastRefreshFrame = frame;
    UpdateFingerTouchMap();
}

void FGTouchInputProvider::UpdateFingerTouchMap()
{
    Start();
    const int32_t length = finger2touchMap->Length();
    for (int32_t i = 0; i < length; ++i)
        (*finger2touchMap)[i] = -1;
    const int32_t count = Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i) {
        VexilEngine::Touch touch = Input::GetTouch(i);
        const int32_t fingerIndex = touch.get_fingerId() - touchIdOffset;
        // Only ids that land inside the map are tracked: below the offset or past maxTouches is ignored.
        if (fingerIndex >= 0 && fingerIndex < length) {
            (*finger2touchMap)[fingerIndex] = i;
            (*fingerTouches)[fingerIndex] = touch;
        }
    }
    fingerTouchesFrame = Time::get_frameCount();
}

bool FGTouchInputProvider::HasValidTouch(int32_t fingerIndex)
{
    if (finger2touchMap == nullptr || fingerIndex < 0 || fingerIndex >= finger2touchMap->Length())
        return false;
    const int32_t touch = (*finger2touchMap)[fingerIndex];
    return touch >= 0 && touch < Input::get_touchCount();
}

VexilEngine::Touch FGTouchInputProvider::GetTouch(int32_t fingerIndex)
{
    if (!HasValidTouch(fingerIndex))
        return nullTouch;
    return Input::GetTouch((*finger2touchMap)[fingerIndex]);
}

void FGTouchInputProvider::GetInputStateSlot(int32_t fingerIndex, bool* down, Vector2* position)
{
    *down = false;
    *position = Vector2{0, 0};
    VexilEngine::Touch touch;
    if (fingerTouchesFrame == Time::get_frameCount() && fingerIndex >= 0 && fingerIndex < fingerTouches->Length()) {
        if ((*finger2touchMap)[fingerIndex] < 0)
            return;
        touch = (*fingerTouches)[fingerIndex];  // read this frame by the map's update
    } else {
        if (!HasValidTouch(fingerIndex))
            return;
        touch = Input::GetTouch((*finger2touchMap)[fingerIndex]);  // GetTouch, tested once
    }
    if (touch.get_phase() == TouchPhase::Ended || touch.get_phase() == TouchPhase::Canceled)
        return;
    *down = true;
    *position = touch.get_position();
}

TRANSIL_DEFINE_CLASS(FGMouseInputProvider, "Packages", "FGMouseInputProvider", "Packages", FGInputProvider)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(MaxFingersSlot);
    TRANSIL_METHOD(GetInputStateSlot);
    TRANSIL_METHOD(RefreshSlot);
    TRANSIL_METHOD(UpdatePinchEmulation);
    TRANSIL_METHOD(UpdateTwistEmulation);
    TRANSIL_METHOD(UpdatePivotEmulation);
    TRANSIL_METHOD(get_Pinching);
    TRANSIL_METHOD(get_Twisting);
    TRANSIL_METHOD(get_Pivoting);
}

namespace {
// The emulated finger pair never closes further than this.
constexpr float kMouseMinPinchDistance = 5.0f;
// The pivot holds once the mouse has left it by more than this.
constexpr float kMousePivotStartDistance = 50.0f;
// Degrees to radians.
constexpr float kMouseDegreesToRadians = 0.017453292f;

Vector2 MouseProviderMousePosition()
{
    const Vector3 mouse = Input::get_mousePosition();
    return Vector2{mouse.x, mouse.y};
}
}  // namespace

void FGMouseInputProvider::Ctor()
{
    maxButtons = 3;
    pinchAxis = Transil::String::New("Mouse ScrollWheel");
    pinchAxisScale = 100.0f;
    pinchResetTimeDelay = 0.15f;
    initialPinchDistance = 150.0f;
    twistAxis = Transil::String::New("Mouse ScrollWheel");
    twistAxisScale = 100.0f;
    twistKey = KeyCode::LeftControl;
    twistResetTimeDelay = 0.15f;
    pivotKey = KeyCode::LeftAlt;
    twistAndPinchKey = KeyCode::LeftShift;
    pos = Transil::Array<Vector2>::New(2);
    lastRefreshFrame = -1;
}

void FGMouseInputProvider::Start() { pinchDistance = initialPinchDistance; }

void FGMouseInputProvider::RefreshSlot(int32_t frame)
{
    if (frame == lastRefreshFrame)
        return;
    lastRefreshFrame = frame;

    const bool wasEmulating = pinching || twisting;
    UpdatePinchEmulation();
    UpdateTwistEmulation();
    if (pinching || twisting) {
        if (!wasEmulating)
            pivot = MouseProviderMousePosition();
        float angle = 0;
        float gap = pinchDistance;
        if (pinching && twisting && Input::GetKey(twistAndPinchKey)) {
            angle = twistAngle;
        } else if (twisting) {
            angle = twistAngle;
            gap = initialPinchDistance;
        }
        const float radians = angle * kMouseDegreesToRadians;
        const float half = 0.5f * gap;
        const Vector2 offset{half * std::cos(radians), half * std::sin(radians)};
        (*pos)[0] = pivot - offset;
        (*pos)[1] = pivot + offset;
    }
    UpdatePivotEmulation();
}

void FGMouseInputProvider::UpdatePinchEmulation()
{
    const float change = pinchAxisScale * Input::GetAxis(pinchAxis);
    if (std::fabs(change) > 0.0001f) {
        if (!pinching) {
            pinching = true;
            pinchDistance = initialPinchDistance;
        }
        pinchResetTime = Time::get_time() + pinchResetTimeDelay;
        pinchDistance = std::max(kMouseMinPinchDistance, pinchDistance + change);
    } else if (Time::get_time() >= pinchResetTime) {
        pinching = false;
        pinchDistance = initialPinchDistance;
    }
}

void FGMouseInputProvider::UpdateTwistEmulation()
{
    if (twistKey != KeyCode::None && Input::GetKey(twistKey)) {
        const float change = twistAxisScale * Input::GetAxis(twistAxis);
        if (std::fabs(change) > 0.0001f) {
            if (!twisting) {
                twisting = true;
                twistAngle = 0;
            }
            twistResetTime = Time::get_time() + twistResetTimeDelay;
            twistAngle += change;
            return;
        }
    }
    if (Time::get_time() >= twistResetTime) {
        twisting = false;
        twistAngle = 0;
    }
}

void FGMouseInputProvider::UpdatePivotEmulation()
{
    if (!Input::GetKey(pivotKey)) {
        pivoting = false;
        return;
    }
    const Vector2 mouse = MouseProviderMousePosition();
    if (Input::GetKeyDown(pivotKey))
        pivot = mouse;
    if (!pivoting) {
        if ((mouse - pivot).get_magnitude() <= kMousePivotStartDistance)
            return;
        pivoting = true;
    }
    (*pos)[0] = pivot;
    (*pos)[1] = mouse;
}

void FGMouseInputProvider::GetInputStateSlot(int32_t fingerIndex, bool* down, Vector2* position)
{
    *down = fingerIndex >= 0 && fingerIndex < 7 && Input::GetMouseButton(fingerIndex);
    *position = MouseProviderMousePosition();
    if ((pivoting || pinching || twisting) && (fingerIndex == 0 || fingerIndex == 1)) {
        *down = true;
        *position = (*pos)[fingerIndex];
    }
}

// ---- Clusters ----

TRANSIL_DEFINE_CLASS(Cluster, "Packages", "Cluster", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Reset);
}

void Cluster::Ctor() { Fingers = Transil::New<FingerList>(); }

TRANSIL_DEFINE_CLASS(FingerClusterManager, "Packages", "FingerClusterManager", "Packages",
                     VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(get_Clusters);
    TRANSIL_METHOD(GetClustersPool);
    TRANSIL_METHOD(get_FingersAdded);
    TRANSIL_METHOD(get_FingersRemoved);
    TRANSIL_METHOD(FindClusterById);
    TRANSIL_METHOD(FindExistingCluster);
    TRANSIL_METHOD(NewCluster);
}

void FingerClusterManager::Ctor()
{
    distanceUnit = DistanceUnit::Pixels;
    ClusterRadius = 250;
    TimeTolerance = 0.5f;
    lastUpdateFrame = -1;
    nextClusterId = 1;
}

void FingerClusterManager::Awake()
{
    if (clusters != nullptr)
        return;
    clusters = Transil::New<Transil::List<Cluster*>>();
    clusterPool = Transil::New<Transil::List<Cluster*>>();
    fingersAdded = Transil::New<FingerList>();
    fingersRemoved = Transil::New<FingerList>();
}

void FingerClusterManager::Update()
{
    TouchGestures* manager = TouchGestures::instance;
    if (manager == nullptr)
        return;
    Awake();
    const int32_t frame = manager->UpdateFrame();
    if (frame == lastUpdateFrame)
        return;
    lastUpdateFrame = frame;
    fingersAdded->Clear();
    fingersRemoved->Clear();
    const int32_t count = manager->get_MaxFingers();
    for (int32_t i = 0; i < count; ++i) {
        Finger* finger = manager->FingerAt(i);
        if (finger->get_IsDown() && !finger->get_WasDown())
            fingersAdded->Add(finger);
        else if (!finger->get_IsDown() && finger->get_WasDown())
            fingersRemoved->Add(finger);
    }
    for (int32_t r = 0; r < fingersRemoved->get_Count(); ++r) {
        Finger* finger = fingersRemoved->get_Item(r);
        for (int32_t i = clusters->get_Count() - 1; i >= 0; --i) {
            Cluster* cluster = clusters->get_Item(i);
            if (cluster->Fingers->Remove(finger) && cluster->Fingers->get_Count() == 0) {
                clusters->RemoveAt(i);
                clusterPool->Add(cluster);
            }
        }
    }
    for (int32_t a = 0; a < fingersAdded->get_Count(); ++a) {
        Finger* finger = fingersAdded->get_Item(a);
        Cluster* cluster = FindExistingCluster(finger);
        if (cluster == nullptr) {
            cluster = NewCluster();
            cluster->StartTime = finger->startTime;
        }
        cluster->Fingers->Add(finger);
    }
}

Cluster* FingerClusterManager::FindClusterById(int32_t id)
{
    Awake();
    for (int32_t i = 0; i < clusters->get_Count(); ++i)
        if (clusters->get_Item(i)->Id == id)
            return clusters->get_Item(i);
    return nullptr;
}

Cluster* FingerClusterManager::FindExistingCluster(Finger* finger)
{
    Awake();
    const float radius = TouchGestures::Convert(ClusterRadius, distanceUnit, DistanceUnit::Pixels);
    const float sqrRadius = radius * radius;
    Cluster* best = nullptr;
    float bestSqrDist = std::numeric_limits<float>::infinity();
    for (int32_t i = 0; i < clusters->get_Count(); ++i) {
        Cluster* cluster = clusters->get_Item(i);
        if (finger->startTime - cluster->StartTime > TimeTolerance)
            continue;
        const float sqrDist = (finger->pos - cluster->Fingers->GetAveragePosition()).get_sqrMagnitude();
        if (sqrDist < sqrRadius && sqrDist < bestSqrDist) {
            best = cluster;
            bestSqrDist = sqrDist;
        }
    }
    return best;
}

Cluster* FingerClusterManager::NewCluster()
{
    Awake();
    Cluster* cluster = nullptr;
    if (clusterPool->get_Count() > 0) {
        cluster = clusterPool->get_Item(clusterPool->get_Count() - 1);
        clusterPool->RemoveAt(clusterPool->get_Count() - 1);
        cluster->Reset();
    } else {
        cluster = Transil::New<Cluster>();
    }
    cluster->Id = nextClusterId++;
    clusters->Add(cluster);
    return cluster;
}

// ---- Screen raycaster ----

TRANSIL_DEFINE_STRUCT(ScreenRaycastData, "Packages", "ScreenRaycastData", "Packages")
{
    TRANSIL_METHOD(get_GameObject);
}

VexilEngine::GameObject* ScreenRaycastData::get_GameObject()
{
    if (Is2D) {
        Collider2D* collider = Hit2D.get_collider();
        return Object::op_Implicit(collider) ? collider->get_gameObject() : nullptr;
    }
    Collider* collider = Hit3D.get_collider();
    return Object::op_Implicit(collider) ? collider->get_gameObject() : nullptr;
}

TRANSIL_DEFINE_CLASS(ScreenRaycaster, "Packages", "ScreenRaycaster", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Raycast);
    TRANSIL_METHOD(RaycastThrough);
}

void ScreenRaycaster::Ctor()
{
    VisualizeRaycasts = true;
    UsePhysics2D = true;
}

void ScreenRaycaster::Start()
{
    if (Cameras == nullptr || Cameras->Length() == 0) {
        Cameras = Transil::Array<Camera*>::New(1);
        (*Cameras)[0] = Camera::get_main();
    }
    if (IgnoreMasks == nullptr || IgnoreMasks->Length() == 0)
        IgnoreMasks = Transil::Array<int32_t>::New(1);
}

bool ScreenRaycaster::Raycast(Vector2 screenPos, ScreenRaycastData& hitData)
{
    if (Cameras == nullptr || IgnoreMasks == nullptr)
        Start();
    for (int32_t i = 0; i < Cameras->Length(); ++i) {
        Camera* cam = (*Cameras)[i];
        if (!Object::op_Implicit(cam) || !cam->get_enabled() || !cam->get_gameObject()->get_activeInHierarchy())
            continue;
        // A camera past the mask list ignores no layer.
        const int32_t mask = i < IgnoreMasks->Length() ? (*IgnoreMasks)[i] : 0;
        if (RaycastThrough(cam, hitData, mask, screenPos))
            return true;
    }
    hitData = ScreenRaycastData{};
    return false;
}

bool ScreenRaycaster::RaycastThrough(Camera* cam, ScreenRaycastData& hitData, int32_t ignoreMask, Vector2 screenPos)
{
    const Ray ray = cam->ScreenPointToRay(Vector3{screenPos.x, screenPos.y, 0});
    hitData = ScreenRaycastData{};
    const float infinity = std::numeric_limits<float>::infinity();
    if (UsePhysics2D && cam->get_orthographic()) {
        hitData.Hit2D =
            Physics2D::Raycast(Vector2{ray.m_Origin.x, ray.m_Origin.y}, Vector2{0, 0}, infinity, ~ignoreMask);
        if (Object::op_Implicit(hitData.Hit2D.get_collider())) {
            hitData.Is2D = true;
            return true;
        }
    }
    hitData.Is2D = false;
    if (RayThickness > 0)
        return Physics::SphereCast(ray, 0.5f * RayThickness, hitData.Hit3D, infinity, ~ignoreMask);
    return Physics::Raycast(ray, hitData.Hit3D, infinity, ~ignoreMask);
}

// ---- Manager ----

TRANSIL_DEFINE_CLASS(InputProviderEvent, "Packages", "InputProviderEvent", "Packages", Transil::Object) {}
TRANSIL_DEFINE_CLASS(GlobalTouchFilterDelegate, "Packages", "GlobalTouchFilterDelegate", "Packages",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}
TRANSIL_DEFINE_CLASS(TouchGesturesEventHandler, "Packages", "TouchGestures/EventHandler", "Packages",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}
TRANSIL_DEFINE_CLASS(GestureEventHandler, "Packages", "Gesture/EventHandler", "Packages", Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}
TRANSIL_DEFINE_CLASS(FingerEventHandler, "Packages", "FingerEventHandler`1", "Packages", Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

TouchGestures* TouchGestures::instance = nullptr;
Transil::List<VexilEngine::Component*>* TouchGestures::gestureRecognizers = nullptr;
float TouchGestures::screenDPI = 0;
Transil::Event<GestureEventHandler> TouchGestures::OnGestureEvent{};
Transil::Event<FingerEventHandler> TouchGestures::OnFingerEvent{};
Transil::Event<TouchGesturesEventHandler> TouchGestures::OnInputProviderChanged{};

TRANSIL_DEFINE_CLASS(TouchGestures, "Packages", "TouchGestures", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(InstallInputProvider);
    TRANSIL_METHOD(InitNodes);
    TRANSIL_METHOD(ShouldProcessTouch);
    TRANSIL_METHOD(get_MaxFingers);
    TRANSIL_METHOD(get_InputProvider);
    TRANSIL_METHOD(get_Instance);
    TRANSIL_METHOD(GetFinger);
    TRANSIL_METHOD(get_Touches);
    TRANSIL_METHOD(get_DefaultClusterManager);
    TRANSIL_METHOD(get_RegisteredGestureRecognizers);
    TRANSIL_METHOD(Register);
    TRANSIL_METHOD(Unregister);
    TRANSIL_METHOD_AS(FireFingerEvent, "FireEvent");
    TRANSIL_METHOD_AS(FireGestureEvent, "FireEvent");
    TRANSIL_METHOD(get_GlobalTouchFilter);
    TRANSIL_METHOD(set_GlobalTouchFilter);
    TRANSIL_METHOD(get_ScreenDPI);
    TRANSIL_METHOD(set_ScreenDPI);
    TRANSIL_METHOD(Convert);
    TRANSIL_METHOD_AS(ConvertVector, "Convert");
    TRANSIL_OVERLOAD(GetSwipeDirection, SwipeDirection(*)(Vector2, float));
    TRANSIL_OVERLOAD(GetSwipeDirection, SwipeDirection(*)(Vector2));
    TRANSIL_METHOD(NormalizeAngle360);
    TRANSIL_METHOD(SignedAngle);
    TRANSIL_METHOD(AllFingersMoving);
    TRANSIL_METHOD(FingersMovedInOppositeDirections);
    TRANSIL_METHOD(UsingVexilRemote);
}

void TouchGestures::Ctor()
{
    makePersistent = true;
    detectVexilRemote = true;
    lastUpdateFrame = -1;
}

void TouchGestures::Awake() { CheckInit(); }
void TouchGestures::OnEnable() { CheckInit(); }

void TouchGestures::CheckInit()
{
    if (!Object::op_Implicit(instance)) {
        instance = this;
        Init();
    } else if (instance != this) {
        Debug::LogWarning(GesturesConcat("There is already an instance of TouchGestures created (",
                                         GesturesNameOf(instance->get_gameObject()), "). Destroying new one."));
        Object::Destroy(get_gameObject());
    }
}

void TouchGestures::Init()
{
    InitInputProvider();
    fingerClusterManager = GetComponent<FingerClusterManager>();
    if (!Object::op_Implicit(fingerClusterManager))
        fingerClusterManager = get_gameObject()->AddComponent<FingerClusterManager>();
}

void TouchGestures::InitInputProvider()
{
    InputProviderEvent* e = Transil::New<InputProviderEvent>();
    // This platform is a touch screen.
    e->inputProviderPrefab = touchInputProviderPrefab;
    get_gameObject()->SendMessage(GesturesText("OnSelectInputProvider"), e, SendMessageOptions::DontRequireReceiver);
    InstallInputProvider(e->inputProviderPrefab);
}

void TouchGestures::InstallInputProvider(FGInputProvider* inputProviderPrefab)
{
    if (!Object::op_Implicit(inputProviderPrefab)) {
        Debug::LogError(GesturesText("Invalid InputProvider (null)"));
        return;
    }
    if (Object::op_Implicit(inputProvider))
        Object::Destroy(inputProvider->get_gameObject());
    inputProvider = Object::Instantiate(inputProviderPrefab);
    inputProvider->set_name(inputProviderPrefab->get_name());
    inputProvider->get_transform()->set_parent(get_transform());
    InitFingers(inputProvider->get_MaxSimultaneousFingers());
    OnInputProviderChanged.Raise();
}

void TouchGestures::InitFingers(int32_t count)
{
    fingers = Transil::Array<Finger*>::New(std::max(count, 0));
    for (int32_t i = 0; i < fingers->Length(); ++i)
        (*fingers)[i] = Transil::New<Finger>(i);
    touches = Transil::New<FingerList>();
}

void TouchGestures::Start()
{
    if (makePersistent)
        Object::DontDestroyOnLoad(get_gameObject());
}

void TouchGestures::Update() { UpdateFrame(); }

int32_t TouchGestures::UpdateFrame()
{
    const int32_t frame = Time::get_frameCount();
    if (frame == lastUpdateFrame || !Object::op_Implicit(inputProvider))
        return frame;
    lastUpdateFrame = frame;
    inputProvider->RefreshFrame(frame);
    touches->Clear();
    for (int32_t i = 0; i < fingers->Length(); ++i) {
        Finger* finger = (*fingers)[i];
        bool down = false;
        Vector2 position{0, 0};
        inputProvider->GetInputState(finger->index, down, position);
        finger->Update(down, position);
        if (finger->get_IsDown())
            touches->Add(finger);
    }
    return frame;
}

void TouchGestures::InitNodes()
{
    if (fingerNodes != nullptr)
        for (int32_t i = 0; i < fingerNodes->Length(); ++i)
            if (Object::op_Implicit((*fingerNodes)[i]))
                Object::Destroy((*fingerNodes)[i]->get_gameObject());
    const int32_t count = get_MaxFingers();
    fingerNodes = Transil::Array<Transform*>::New(count);
    for (int32_t i = 0; i < count; ++i) {
        GameObject* node = Transil::New<GameObject>(Transil::String::New("Finger" + std::to_string(i)));
        node->get_transform()->set_parent(get_transform());
        (*fingerNodes)[i] = node->get_transform();
    }
}

bool TouchGestures::ShouldProcessTouch(int32_t fingerIndex, Vector2 position)
{
    return globalTouchFilterFunc == nullptr || globalTouchFilterFunc->Invoke(fingerIndex, position);
}

int32_t TouchGestures::get_MaxFingers()
{
    return Object::op_Implicit(inputProvider) ? inputProvider->get_MaxSimultaneousFingers() : 0;
}

TouchGestures* TouchGestures::get_Instance() { return Object::op_Implicit(instance) ? instance : nullptr; }

Finger* TouchGestures::GetFinger(int32_t index)
{
    TouchGestures* manager = get_Instance();
    return manager != nullptr ? manager->FingerAt(index) : nullptr;
}

Finger* TouchGestures::FingerAt(int32_t index)
{
    if (fingers == nullptr || index < 0 || index >= fingers->Length())
        Transil::ThrowIndexOutOfRange();
    return (*fingers)[index];
}

IFingerList* TouchGestures::get_Touches()
{
    TouchGestures* manager = get_Instance();
    return manager != nullptr ? manager->touches : nullptr;
}

FingerClusterManager* TouchGestures::get_DefaultClusterManager()
{
    TouchGestures* manager = get_Instance();
    return manager != nullptr ? manager->fingerClusterManager : nullptr;
}

Transil::List<VexilEngine::Component*>* TouchGestures::get_RegisteredGestureRecognizers()
{
    if (gestureRecognizers == nullptr)
        gestureRecognizers = Transil::New<Transil::List<VexilEngine::Component*>>();
    return gestureRecognizers;
}

void TouchGestures::Register(GestureRecognizer* recognizer)
{
    Transil::List<VexilEngine::Component*>* list = get_RegisteredGestureRecognizers();
    if (!list->Contains(recognizer))
        list->Add(recognizer);
}

void TouchGestures::Unregister(GestureRecognizer* recognizer)
{
    get_RegisteredGestureRecognizers()->Remove(recognizer);
}

void TouchGestures::FireFingerEvent(FingerEvent* eventData) { OnFingerEvent.Raise(eventData); }
void TouchGestures::FireGestureEvent(Gesture* gesture) { OnGestureEvent.Raise(gesture); }

GlobalTouchFilterDelegate* TouchGestures::get_GlobalTouchFilter()
{
    TouchGestures* manager = get_Instance();
    return manager != nullptr ? manager->globalTouchFilterFunc : nullptr;
}

void TouchGestures::set_GlobalTouchFilter(GlobalTouchFilterDelegate* value)
{
    if (TouchGestures* manager = get_Instance())
        manager->globalTouchFilterFunc = value;
}

float TouchGestures::get_ScreenDPI()
{
    if (screenDPI > 0)
        return screenDPI;
    float dpi = Screen::get_dpi();
    if (dpi <= 0)
        dpi = DESKTOP_SCREEN_STANDARD_DPI;
    // One tablet class reports 260 where it has 326 (the device generation is not reported here: unknown).
    if (Screen::get_width() == 2048 && Screen::get_height() == 1536 && dpi == 260)
        dpi = 326;
    screenDPI = dpi;
    return screenDPI;
}

float TouchGestures::Convert(float distance, DistanceUnit fromUnit, DistanceUnit toUnit)
{
    if (fromUnit == toUnit)
        return distance;
    const float dpi = get_ScreenDPI();
    float pixels = distance;
    if (fromUnit == DistanceUnit::Inches)
        pixels = distance * dpi;
    else if (fromUnit == DistanceUnit::Centimeters)
        pixels = distance * CENTIMETERS_TO_INCHES * dpi;
    if (toUnit == DistanceUnit::Centimeters)
        return pixels / dpi * INCHES_TO_CENTIMETERS;
    if (toUnit == DistanceUnit::Inches)
        return pixels / dpi;
    return pixels;
}

Vector2 TouchGestures::ConvertVector(Vector2 v, DistanceUnit fromUnit, DistanceUnit toUnit)
{
    return Vector2{Convert(v.x, fromUnit, toUnit), Convert(v.y, fromUnit, toUnit)};
}

SwipeDirection TouchGestures::GetSwipeDirection(Vector2 dir, float tolerance)
{
    static constexpr SwipeDirection kAngleToDirection[8] = {SwipeDirection::Right, SwipeDirection::UpperRightDiagonal,
                                                            SwipeDirection::Up,    SwipeDirection::UpperLeftDiagonal,
                                                            SwipeDirection::Left,  SwipeDirection::LowerLeftDiagonal,
                                                            SwipeDirection::Down,  SwipeDirection::LowerRightDiagonal};
    const float deviation = std::max(std::clamp(tolerance, 0.0f, 1.0f) * 22.5f, 0.0001f);
    float angle = NormalizeAngle360(std::atan2(dir.y, dir.x) * 57.29578f);
    if (angle >= 337.5f)
        angle -= 360.0f;
    for (int i = 0; i < 8; ++i) {
        if (angle <= float(i) * 45.0f + 22.5f) {
            const float centre = float(i) * 45.0f;
            if (angle >= centre - deviation && angle <= centre + deviation)
                return kAngleToDirection[i];
            return SwipeDirection::None;
        }
    }
    return SwipeDirection::None;
}

float TouchGestures::NormalizeAngle360(float angleInDegrees)
{
    float angle = std::fmod(angleInDegrees, 360.0f);
    if (angle < 0)
        angle += 360.0f;
    if (angle >= 360.0f)
        angle -= 360.0f;
    return angle;
}

float TouchGestures::SignedAngle(Vector2 from, Vector2 to)
{
    return std::atan2(from.x * to.y - from.y * to.x, Vector2::Dot(from, to));
}

bool TouchGestures::AllFingersMoving(Finger* finger0, Finger* finger1)
{
    return finger0->get_IsMoving() && finger1->get_IsMoving();
}

bool TouchGestures::FingersMovedInOppositeDirections(Finger* finger0, Finger* finger1, float minDOT)
{
    return Vector2::Dot(finger0->deltaPos.get_normalized(), finger1->deltaPos.get_normalized()) < minDOT;
}

// ---- Extensions ----

TRANSIL_DEFINE_CLASS(TouchGesturesExtensions, "Packages", "TouchGesturesExtensions", "Packages", Transil::Object)
{
    TRANSIL_METHOD(Centimeters);
    TRANSIL_METHOD(Inches);
    TRANSIL_OVERLOAD(In, float (*)(float, DistanceUnit));
    TRANSIL_OVERLOAD(In, Vector2(*)(Vector2, DistanceUnit));
    TRANSIL_METHOD(Abreviation);
}

float TouchGesturesExtensions::Centimeters(float valueInPixels)
{
    return TouchGestures::Convert(valueInPixels, DistanceUnit::Pixels, DistanceUnit::Centimeters);
}
float TouchGesturesExtensions::Inches(float valueInPixels)
{
    return TouchGestures::Convert(valueInPixels, DistanceUnit::Pixels, DistanceUnit::Inches);
}
float TouchGesturesExtensions::In(float valueInPixels, DistanceUnit unit)
{
    return TouchGestures::Convert(valueInPixels, DistanceUnit::Pixels, unit);
}
Vector2 TouchGesturesExtensions::In(Vector2 valueInPixels, DistanceUnit unit)
{
    return TouchGestures::ConvertVector(valueInPixels, DistanceUnit::Pixels, unit);
}
Transil::String* TouchGesturesExtensions::Abreviation(DistanceUnit unit)
{
    switch (unit) {
    case DistanceUnit::Pixels:
        return GesturesText("px");
    case DistanceUnit::Inches:
        return GesturesText("in");
    case DistanceUnit::Centimeters:
        return GesturesText("cm");
    }
    return Transil::String::New(std::to_string(int32_t(unit)));
}

}  // namespace Packages
