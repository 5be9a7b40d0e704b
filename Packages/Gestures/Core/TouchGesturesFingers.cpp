// The fingers the manager tracks and the lists of them that gestures read (averages, the oldest, a common
// direction), and the clusters that group nearby fingers touching down together into one gesture's fingers.
#include "Packages/Gestures/Core/TouchGestures.h"

#include "Runtime/ScriptingAPI/InputClasses.h"

#include <algorithm>
#include <limits>

using namespace VexilEngine;

namespace Packages {

// Turns raw down states and positions into finger phases, then gathers the fingers into lists and
// clusters. A finger goes from None through Begin to Moving or Stationary and back to None on
// release, keeping its previous phase beside the current one. The cluster manager looks for
// fingers whose down state has just changed, so the fingers must hold this frame's state before
// the clusters are updated. Lists store pointers to shared fingers, so averages and direction
// tests read their current values. Emptied clusters wait in a pool and come back under a new id.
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

// filteredOut starts true and is cleared by the first update that reports the finger up.
void Finger::Ctor(int32_t fingerIndex)
{
    index = fingerIndex;
    filteredOut = true;
    gestureRecognizers = Transil::New<Transil::List<VexilEngine::Component*>>();
    extendedProperties = Transil::New<Transil::Dictionary<Transil::String*, Transil::Object*>>();
}

Transil::String* Finger::ToStringImpl() { return Transil::String::New("Finger" + std::to_string(index)); }

// Advances the finger by one step and is meant to run once per frame. A second call in the same
// frame would overwrite prevPhase, and the change from None that marks a landing would be lost.
void Finger::Update(bool newDownState, Vector2 newPos)
{
    if (filteredOut && !newDownState)
        filteredOut = false;
    // The filter is consulted only while the phase is None, so a touch that has begun can't be
    // refused halfway. A refused finger stays in None, and the filter is asked again on the next
    // update if it is still held. Without a manager or a filter the touch is accepted.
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
    // A lifted finger keeps its last position, start and distance, so code handling the release
    // can read them until the next touch begins.
    if (!newDownState) {
        phase = FingerPhase::None;
        return;
    }
    const float now = Time::get_time();
    // On the first update of a touch prevPos is set to the same point as startPos, so the first
    // delta is zero rather than a jump from where the last touch ended.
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
    // pos must be saved before it is replaced, as the delta is the difference of the two. The
    // distance is a straight line from the start: a finger that circles back has distance 0 while
    // moved stays true.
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
    // phase still holds the last update's value here. A pausing finger stays Moving for 0.05
    // seconds after its last movement: last moved at 2.00, it is Moving at 2.04 and Stationary at
    // 2.06. Otherwise a single update without a change of position would interrupt a drag.
    if (phase == FingerPhase::Moving && now - lastMoveTime <= 0.05f)
        return;
    phase = FingerPhase::Stationary;
    // The first Stationary update zeroes the timer and later ones add their frame time, so with
    // frames of 0.02 seconds the third in a row reads 0.04.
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
    // The function-local static registers the class on the first call and hands back the same
    // pointer afterwards.
    static Transil::Class* s_Class = Transil::Class::Register(Transil::ClassDesc{
        "Packages", "FingerPropertyGetterDelegate`1", "Packages", &Transil::ParentClassOf<Transil::MulticastDelegate>,
        static_cast<int32_t>(sizeof(Transil::MulticastDelegate)),
        Transil::kClassPublic | Transil::kClassSealed | Transil::kClassGenericDefinition,
        Transil::ClassDesc::Kind::Reference, nullptr});
    return s_Class;
}

// The getters are null until StaticInit fills them.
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

// Appends the same finger pointers in order, without testing for ones already present. The
// argument must not be null.
void FingerList::AddRange(FingerList* fingers)
{
    for (int32_t i = 0; i < fingers->get_Count(); ++i)
        list->Add(fingers->get_Item(i));
}

namespace {
// Averages one vector per finger, chosen by the getter. An empty list gives (0, 0), which avoids a
// division by zero but can't be told from a real average at the origin, so callers that care must
// test the count. Fingers at (100, 200) and (300, 400) give (200, 300).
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
// Averages each finger's own distance, which differs from the distance between the average
// positions: two fingers that each move 50 in opposite directions give 50, although their average
// position hasn't moved.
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

// The strict comparison means that of fingers with equal start times the one earlier in the list
// wins. An empty list gives null.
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

// An empty list counts as not moving. A finger in its short pause after a movement still has the
// Moving phase and passes.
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

// Compares the whole path from start to current position, not the last frame's step. The other
// fingers are measured against finger 0 and not against each other, so two of them may differ from
// one another by more than the tolerance. Fewer than two fingers agree trivially.
bool FingerList::MovingInSameDirection(float tolerance)
{
    if (get_Count() < 2)
        return true;
    // The dot product of two unit vectors is the cosine of the angle between them. A tolerance of
    // 0.2 demands at least 0.8, about 37 degrees; a tolerance of 0.95 would give 0.05 but is held
    // at 0.1, about 84 degrees, so perpendicular or opposite paths fail however large the
    // tolerance.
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

// A group of fingers that landed close together in place and time; its StartTime is that of the
// finger that founded it.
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

// lastUpdateFrame starts at -1 so that a first frame numbered 0 or higher is processed. Ids start
// at 1, so no cluster gets id 0.
void FingerClusterManager::Ctor()
{
    distanceUnit = DistanceUnit::Pixels;
    ClusterRadius = 250;
    TimeTolerance = 0.5f;
    lastUpdateFrame = -1;
    nextClusterId = 1;
}

// Can be called repeatedly: a non-null clusters list means that all four lists exist. The other
// methods call it first, so they work whether or not the engine has already run it.
void FingerClusterManager::Awake()
{
    if (clusters != nullptr)
        return;
    clusters = Transil::New<Transil::List<Cluster*>>();
    clusterPool = Transil::New<Transil::List<Cluster*>>();
    fingersAdded = Transil::New<FingerList>();
    fingersRemoved = Transil::New<FingerList>();
}

// Does its work once per frame number, so a repeated call in the same frame leaves the added and
// removed lists intact for their readers.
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
        // A finger whose down state didn't change goes into neither list.
        if (finger->get_IsDown() && !finger->get_WasDown())
            fingersAdded->Add(finger);
        else if (!finger->get_IsDown() && finger->get_WasDown())
            fingersRemoved->Add(finger);
    }
    // Removals come before additions. A cluster emptied in this frame is then already out of the
    // active list, and a finger landing in the same frame can't be matched against its empty
    // average of (0, 0).
    for (int32_t r = 0; r < fingersRemoved->get_Count(); ++r) {
        Finger* finger = fingersRemoved->get_Item(r);
        // Walks backwards because RemoveAt shifts the later entries down. Only a cluster that has
        // just lost its last finger is retired to the pool.
        for (int32_t i = clusters->get_Count() - 1; i >= 0; --i) {
            Cluster* cluster = clusters->get_Item(i);
            if (cluster->Fingers->Remove(finger) && cluster->Fingers->get_Count() == 0) {
                clusters->RemoveAt(i);
                clusterPool->Add(cluster);
            }
        }
    }
    // Each finger joins its cluster before the next one is placed, so two fingers landing close
    // together in the same frame share a cluster.
    for (int32_t a = 0; a < fingersAdded->get_Count(); ++a) {
        Finger* finger = fingersAdded->get_Item(a);
        Cluster* cluster = FindExistingCluster(finger);
        if (cluster == nullptr) {
            cluster = NewCluster();
            // Later fingers don't extend the time window. With a tolerance of 0.5 and a founder at
            // 10.0, a finger at 10.4 may join but one at 10.6 may not.
            cluster->StartTime = finger->startTime;
        }
        cluster->Fingers->Add(finger);
    }
}

// Searches active clusters only, so the id of a retired cluster gives null.
Cluster* FingerClusterManager::FindClusterById(int32_t id)
{
    Awake();
    for (int32_t i = 0; i < clusters->get_Count(); ++i)
        if (clusters->get_Item(i)->Id == id)
            return clusters->get_Item(i);
    return nullptr;
}

// Picks the nearest cluster that is young enough and in range, or null. On equal distances the
// earlier cluster stays chosen.
Cluster* FingerClusterManager::FindExistingCluster(Finger* finger)
{
    Awake();
    const float radius = TouchGestures::Convert(ClusterRadius, distanceUnit, DistanceUnit::Pixels);
    // Squared distances are compared to avoid square roots. The limit is exclusive: with a radius
    // of 250 pixels, a finger 150 across and 200 up gives 62500, which equals the squared radius
    // and is refused.
    const float sqrRadius = radius * radius;
    Cluster* best = nullptr;
    float bestSqrDist = std::numeric_limits<float>::infinity();
    for (int32_t i = 0; i < clusters->get_Count(); ++i) {
        Cluster* cluster = clusters->get_Item(i);
        if (finger->startTime - cluster->StartTime > TimeTolerance)
            continue;
        // The centre is taken from current positions, so it follows fingers that have moved since
        // landing.
        const float sqrDist = (finger->pos - cluster->Fingers->GetAveragePosition()).get_sqrMagnitude();
        if (sqrDist < sqrRadius && sqrDist < bestSqrDist) {
            best = cluster;
            bestSqrDist = sqrDist;
        }
    }
    return best;
}

// Leaves StartTime to the caller, which must set it before the next search. Recycled clusters are
// taken from the end of the pool, where removal shifts nothing, and get a fresh id so that an old
// id can't find them.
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

}  // namespace Packages
