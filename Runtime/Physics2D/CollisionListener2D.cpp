/*
 * Keeps one record for each touching pair of colliders and turns the records into enter, stay and
 * exit messages. Box2D's contact callbacks and RunStaticTriggerPass feed BeginPair and EndPair,
 * which count the touching fixture pairs; PreSolve refreshes the contact geometry, and
 * DeliverMessages moves the states on and sends. The records live in m_Pairs, and m_Order is a
 * sorted list of pointers to its entries. While a delivery runs, entries are therefore marked
 * doomed in place of being erased, and the marked ones are removed when the pass is over.
 */
#include "Runtime/Physics2D/Internal/CollisionListener2D.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Effectors2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <algorithm>
#include <functional>

namespace {

bool EnabledAndActive(const Collider2D& collider)
{
    return collider.GetEnabled() && collider.IsAttached() && collider.GetGameObject().IsActiveInHierarchy();
}

// Null for a missing or detached component, so DeliverPair can use it both to compare owners and
// to pick out receivers.
Vexil::GameObject* OwnerObject(Vexil::Component* component)
{
    return component != nullptr && component->IsAttached() ? &component->GetGameObject() : nullptr;
}

// The body's linear velocity plus the turning part, w cross r: at w = 2 a point 1 to the right of
// the centre of mass gains (0, 2), a point 1 above it (-2, 0).
b2Vec2 PointVelocity(const b2Body& body, const b2Vec2& point)
{
    const b2Vec2 r = point - body.GetWorldCenter();
    const float w = body.GetAngularVelocity();
    return body.GetLinearVelocity() + b2Vec2(-w * r.y, w * r.x);
}

// The fixtures whose boxes the query box touches.
class FixtureCollector final : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* fixture) override
    {
        found.push_back(fixture);
        // True asks for the next fixture; false would end the query at the first.
        return true;
    }
    std::vector<b2Fixture*> found;
};

}  // namespace

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    // Two bodies of which neither is dynamic pass only if a sensor is involved: a kinematic box on
    // static ground is refused here, a static trigger and a kinematic box go on to the tests
    // below. RunStaticTriggerPass relies on this.
    if (fixtureA->GetBody()->GetType() != b2_dynamicBody && fixtureB->GetBody()->GetType() != b2_dynamicBody &&
        !fixtureA->IsSensor() && !fixtureB->IsSensor())
        return false;
    Collider2D* a = FixtureOwner(fixtureA);
    Collider2D* b = FixtureOwner(fixtureB);
    if (a == nullptr || b == nullptr || !a->GetEnabled() || !b->GetEnabled() || !a->IsAttached() || !b->IsAttached())
        return false;
    // An effector's collider mask decides in place of the layer matrix.
    if (Effector2D::UsesColliderMask(*a) || Effector2D::UsesColliderMask(*b))
        return Effector2D::ShouldCollide(a, b);
    const Physics2DSettings* settings = GetPhysics2DSettings();
    return settings == nullptr ||
           !settings->GetIgnoreLayerCollision(int(a->GetGameObject().GetLayer()), int(b->GetGameObject().GetLayer()));
}

CollisionListener2D::Key CollisionListener2D::MakeKey(const Collider2D* a, const Collider2D* b)
{
    // By address: the contact callbacks find their pairs without reading the colliders.
    return std::less<const Collider2D*>()(a, b) ? Key{a, b} : Key{b, a};
}

// Fills a and b even when no pair is found. A doomed entry counts as absent, though it is still in
// the map.
CollisionListener2D::PairMap::iterator CollisionListener2D::FindPair(b2Fixture* fixtureA, b2Fixture* fixtureB,
                                                                     Collider2D*& a, Collider2D*& b)
{
    a = FixtureOwner(fixtureA);
    b = FixtureOwner(fixtureB);
    if (a == nullptr || b == nullptr)
        return m_Pairs.end();
    const auto it = m_Pairs.find(MakeKey(a, b));
    return it != m_Pairs.end() && it->second.doomed ? m_Pairs.end() : it;
}

// Returns the following iterator either way, so that a loop over m_Pairs can go on from it.
CollisionListener2D::PairMap::iterator CollisionListener2D::ErasePair(PairMap::iterator it)
{
    if (!m_Delivering) {
        // The slots of m_Order point at map entries, so the one for this entry would dangle; the
        // list must be rebuilt before its next use.
        m_OrderStale = true;
        return m_Pairs.erase(it);
    }
    // The running pass still holds pointers to this entry. The flag set below makes the pass end
    // with a sweep of the whole map.
    Doom(it->second);
    m_DoomedOutsideOrder = true;
    return std::next(it);
}

void CollisionListener2D::Doom(PairEntry& entry)
{
    // A pending delivery turns dead even when the pair went already (an exit the pass is about to send).
    if (entry.delivery != kNotDelivered)
        entry.delivery = kCollision2DDead;
    if (entry.doomed)
        return;
    entry.doomed = true;
    entry.record.state = kCollision2DDead;
    ++m_DoomedCount;
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    Effector2D::HandleContactBegin(contact);
    // Passed on after the effector has handled the contact, so the enabled flag includes whatever
    // it did.
    BeginPair(contact->GetFixtureA(), contact->GetFixtureB(), contact->IsEnabled());
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    Effector2D::HandleContactEnd(contact);
    // Box2D keeps a contact while the fixtures' boxes overlap, so the same object can begin to
    // touch again. A mark left over from this touch would make PreSolve disable the next one.
    ClearContactOneWayMark(contact);
    contact->SetEnabled(true);
    EndPair(contact->GetFixtureA(), contact->GetFixtureB());
}

void CollisionListener2D::BeginPair(b2Fixture* fixtureA, b2Fixture* fixtureB, bool enabled)
{
    Collider2D* a = FixtureOwner(fixtureA);
    Collider2D* b = FixtureOwner(fixtureB);
    if (a == nullptr || b == nullptr)
        return;
    auto [it, inserted] = m_Pairs.try_emplace(MakeKey(a, b));
    Collision2DRecord& record = it->second.record;
    if (it->second.doomed) {
        // Gone in the delivery running, begun again: a new pair (its old one's pending delivery stays).
        it->second.doomed = false;
        --m_DoomedCount;
        inserted = true;
    }
    if (inserted) {
        m_OrderStale = true;
        // Flipping the top bit makes signed IDs sort correctly as unsigned numbers: -5 becomes
        // 0x7FFFFFFB and 3 becomes 0x80000003. The lower ID fills the high half of the key, so the
        // pair (3, 9) comes before (4, 5).
        const UInt32 idA = UInt32(a->GetInstanceID()) ^ 0x80000000u, idB = UInt32(b->GetInstanceID()) ^ 0x80000000u;
        it->second.order = UInt64(std::min(idA, idB)) << 32 | std::max(idA, idB);
    }
    SInt32 state = kCollision2DEntered;
    UInt8 reported = 0;
    if (!inserted) {
        record.enabled = enabled;
        if (record.state == kCollision2DEntered || record.state == kCollision2DStaying) {
            // Another fixture pair of the same two colliders: it is counted, and the record goes
            // on as it is.
            ++record.fixtureContacts;
            return;
        }
        // The shapes were rebuilt and touch again, so the pair carries on as staying, with neither
        // an exit nor a second enter.
        if (record.state == kCollision2DRecreating) {
            state = kCollision2DStaying;
            reported = record.reported;
        }
    }
    // Also reached by a pair that had exited and touches again before the next delivery: it starts
    // over as entered, and the pending exit is dropped.
    record = Collision2DRecord();
    record.rigidbodyA = a->GetAttachedRigidbody();
    record.rigidbodyB = b->GetAttachedRigidbody();
    record.colliderA = a;
    record.colliderB = b;
    record.enabled = enabled;
    record.fixtureContacts = 1;
    record.state = state;
    record.reported = reported;
    // Decided by the fixture pair that opens the record; further ones only raise the count.
    record.isTrigger = fixtureA->IsSensor() || fixtureB->IsSensor();
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    // A contact a platform let through stays disabled until it ends (the library enables it each step).
    if (IsContactMarkedOneWay(contact))
        contact->SetEnabled(false);
    else
        Effector2D::HandleContactPreSolve(contact);
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    const auto it = FindPair(fixtureA, fixtureB, a, b);
    if (it == m_Pairs.end())
        return;
    Collision2DRecord& record = it->second.record;
    // Box2D calls PreSolve for touching contacts without a sensor, so a trigger's record keeps its
    // zero geometry. With several fixture pairs the last one handled leaves its values.
    record.enabled = contact->IsEnabled();
    if (record.state != kCollision2DEntered && record.state != kCollision2DStaying &&
        record.state != kCollision2DRecreating)
        return;
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    record.pointCount = std::clamp(contact->GetManifold()->pointCount, 0, 2);
    // The record's A is the library's A of the contact that made it; a later fixture pair may come reversed.
    const bool reversed = record.colliderA != a;
    // With the fixtures reversed, a library normal of (0, 1) is stored as (0, -1) and still points
    // from the record's A to its B. The bodies below are swapped for the same reason.
    record.normal = reversed ? Vector2f(-world.normal.x, -world.normal.y) : FromB2(world.normal);
    for (int i = 0; i < 2; ++i) {
        record.points[i] = FromB2(world.points[i]);
        record.separations[i] = world.separations[i];
    }
    const b2Body& bodyA = *(reversed ? fixtureB : fixtureA)->GetBody();
    const b2Body& bodyB = *(reversed ? fixtureA : fixtureB)->GetBody();
    const b2Vec2 p = world.points[0];
    // Taken before the solver works on this contact, so it is the velocity of approach: with A at
    // rest and B falling at 3 it is (0, -3).
    record.relativeVelocity = FromB2(PointVelocity(bodyB, p) - PointVelocity(bodyA, p));
}

void CollisionListener2D::EndPair(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    const auto it = FindPair(fixtureA, fixtureB, a, b);
    if (it == m_Pairs.end())
        return;
    Collision2DRecord& record = it->second.record;
    // Two colliders touching through two fixture pairs have a count of 2; losing one leaves 1, and
    // the pair goes on.
    if (--record.fixtureContacts > 0)
        return;
    if (EnabledAndActive(*a) && EnabledAndActive(*b)) {
        // A recreating pair keeps its state, so that BeginPair can resume it as staying; if it
        // does not touch again, DeliverMessages sends the exit.
        if (record.state == kCollision2DDead || record.state == kCollision2DRecreating)
            return;
        if (record.reported)
            record.state = kCollision2DExited;
        else
            ErasePair(it);  // entered and left before any delivery: no message at all
    } else {
        // One side is disabled, detached or inactive: the pair goes without an exit message.
        record.state = kCollision2DDead;
    }
}

void CollisionListener2D::SetColliderContactsState(Collider2D& collider, int state)
{
    for (auto& [key, entry] : m_Pairs) {
        if (key.first != &collider && key.second != &collider)
            continue;
        // A dead pair stays dead, whatever state is asked for.
        if (entry.record.state != kCollision2DDead)
            entry.record.state = state;
        if (entry.delivery != kNotDelivered)
            entry.delivery = kCollision2DDead;
    }
    // Comes after the states are set, because EndPair acts on them: a pair marked recreating is
    // left for BeginPair to resume, where a staying one would become exited.
    EndOverlapPairsOf(collider);
}

void CollisionListener2D::ForgetCollider(Collider2D& collider)
{
    // Looks up the owners of the stored fixtures, so it has to run while the collider's fixtures
    // still exist.
    EndOverlapPairsOf(collider);
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();) {
        const bool ofCollider = it->first.first == &collider || it->first.second == &collider;
        it = ofCollider ? ErasePair(it) : std::next(it);
    }
}

void CollisionListener2D::ForgetRigidbody(Rigidbody2D& body)
{
    for (auto it = m_OverlapPairs.begin(); it != m_OverlapPairs.end();) {
        const bool ofBody = BodyOwner(it->first->GetBody()) == &body || BodyOwner(it->second->GetBody()) == &body;
        // Erased without EndPair, since the second loop removes the records that name this body.
        it = ofBody ? m_OverlapPairs.erase(it) : std::next(it);
    }
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();) {
        const Collision2DRecord& record = it->second.record;
        const bool ofBody = record.rigidbodyA == &body || record.rigidbodyB == &body;
        it = ofBody ? ErasePair(it) : std::next(it);
    }
}

void CollisionListener2D::WorldDestroyed()
{
    // The fixtures went with the world, so the stored pointers are dropped without being read. The
    // records in m_Pairs are left alone.
    m_OverlapPairs.clear();
    ClearAllContactOneWayMarks();
}

void CollisionListener2D::EndOverlapPairsOf(const Collider2D& collider)
{
    for (auto it = m_OverlapPairs.begin(); it != m_OverlapPairs.end();) {
        if (FixtureOwner(it->first) != &collider && FixtureOwner(it->second) != &collider) {
            ++it;
            continue;
        }
        // Copied because the erase destroys the element that EndPair's arguments come from.
        const auto pair = *it;
        it = m_OverlapPairs.erase(it);
        EndPair(pair.first, pair.second);
    }
}

// Box2D makes no contact between two bodies when neither is dynamic, so triggers among static and
// kinematic bodies are found here. The overlaps of this pass are compared with those of the last
// one, kept in m_OverlapPairs: vanished ones end, new ones begin.
void CollisionListener2D::RunStaticTriggerPass()
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    static ContactFilter2D filter;
    std::set<std::pair<b2Fixture*, b2Fixture*>> current;
    FixtureCollector collector;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body->GetType() == b2_dynamicBody || !body->IsEnabled())
            continue;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
            if (!fixture->IsSensor())
                continue;
            collector.found.clear();
            // The query compares boxes and yields candidates; b2TestOverlap then tests the actual
            // shapes.
            world->QueryAABB(&collector, fixture->GetAABB(0));
            for (b2Fixture* other : collector.found) {
                b2Body* otherBody = other->GetBody();
                if (otherBody == body || otherBody->GetType() == b2_dynamicBody || !otherBody->IsEnabled())
                    continue;
                if (!b2TestOverlap(fixture->GetShape(), 0, other->GetShape(), 0, body->GetTransform(),
                                   otherBody->GetTransform()))
                    continue;
                if (!filter.ShouldCollide(fixture, other))
                    continue;
                // Two sensors find each other from both sides. Ordering the pair makes the two
                // finds equal, and the set keeps one.
                current.insert(fixture < other ? std::pair{fixture, other} : std::pair{other, fixture});
            }
        }
    }
    for (auto it = m_OverlapPairs.begin(); it != m_OverlapPairs.end();) {
        if (current.count(*it) != 0) {
            ++it;
            continue;
        }
        const auto pair = *it;
        it = m_OverlapPairs.erase(it);
        EndPair(pair.first, pair.second);
    }
    // The insert succeeds for new overlaps alone, so a lasting one adds to fixtureContacts once
    // and not in each pass.
    for (const auto& pair : current)
        if (m_OverlapPairs.insert(pair).second)
            BeginPair(pair.first, pair.second, true);
}

// The arguments may come in either order. The pointer leads into m_Pairs and is good until that
// pair is erased.
const Collision2DRecord* CollisionListener2D::FindRecord(const Collider2D& a, const Collider2D& b) const
{
    auto it = m_Pairs.find(MakeKey(&a, &b));
    return it != m_Pairs.end() && !it->second.doomed ? &it->second.record : nullptr;
}

void CollisionListener2D::RebuildOrder()
{
    m_Order.clear();
    m_Order.reserve(m_Pairs.size());
    for (PairMap::value_type& pair : m_Pairs)
        m_Order.push_back({pair.second.order, &pair});
    m_OrderStale = false;
    if (m_Order.size() < 32) {
        std::sort(m_Order.begin(), m_Order.end(),
                  [](const OrderSlot& x, const OrderSlot& y) { return x.order < y.order; });
        return;
    }
    // A stable counting pass per byte, least significant first, over the bytes that differ between keys (a scene's
    // instance IDs share their high bytes, and often a pair's lower ID is one collider's, the ground's).
    UInt64 allSet = ~UInt64(0), anySet = 0;
    for (const OrderSlot& slot : m_Order) {
        allSet &= slot.order;
        anySet |= slot.order;
    }
    // Leaves the bits in which the keys differ: 0x0103 and 0x0105 give 0x0101 and 0x0107, hence
    // 0x06, and one pass over the lowest byte is enough.
    const UInt64 varying = allSet ^ anySet;
    m_OrderScratch.resize(m_Order.size());
    for (int shift = 0; shift < 64; shift += 8) {
        if (((varying >> shift) & 0xFF) == 0)
            continue;
        size_t starts[256] = {};
        for (const OrderSlot& slot : m_Order)
            ++starts[(slot.order >> shift) & 0xFF];
        // Turns the counts into the first index of each byte value: counts of 2, 0 and 3 become
        // starts of 0, 2 and 2.
        size_t sum = 0;
        for (size_t& start : starts) {
            const size_t n = start;
            start = sum;
            sum += n;
        }
        // Slots with the same byte are copied in their present order, which keeps the work of the
        // passes before.
        for (const OrderSlot& slot : m_Order)
            m_OrderScratch[starts[(slot.order >> shift) & 0xFF]++] = slot;
        m_Order.swap(m_OrderScratch);
    }
}

void CollisionListener2D::DeliverMessages()
{
    if (m_Delivering)
        return;  // a delivery is running (a message handler stepped the world)
    // The pairs are kept by their colliders' addresses: delivered in the order of their instance IDs, so that a
    // run's messages come in the same order every time.
    if (m_OrderStale)
        RebuildOrder();
    // From here on ErasePair dooms entries and does not erase them. Pairs begun by a handler enter
    // the map but not m_Order, and wait for the next delivery.
    m_Delivering = true;
    // First every pair's message is fixed and its state moved on, then the messages go out, from the records
    // where they are: pairs that go stay in place until the pass is over, so that nothing a handler does moves a
    // record another pair still delivers.
    // The pairs lie scattered over the map's nodes, in no order the hardware follows: the records a few slots on
    // are fetched ahead.
    constexpr size_t kFetchAhead = 16;
    const auto fetchAhead = [this](size_t i) {
        if (i + kFetchAhead < m_Order.size()) {
            const char* ahead = reinterpret_cast<const char*>(m_Order[i + kFetchAhead].pair);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
            __builtin_prefetch(ahead + sizeof(PairMap::value_type) - 1);
        }
    };
    bool anyGoes = false;
    for (size_t i = 0; i < m_Order.size(); ++i) {
        fetchAhead(i);
        PairEntry& entry = m_Order[i].pair->second;
        Collision2DRecord& record = entry.record;
        switch (record.state) {
        case kCollision2DDead:
            entry.delivery = kNotDelivered;
            Doom(entry);
            anyGoes = true;
            break;
        case kCollision2DExited:
        case kCollision2DRecreating:
            // Doom comes first, as it would turn an exit already stored in delivery into a dead
            // one.
            Doom(entry);
            entry.delivery = kCollision2DExited;
            anyGoes = true;
            break;
        case kCollision2DEntered:
            // Set before any message goes out: if a handler ends the pair, EndPair then marks an
            // exit for the next delivery and does not drop the pair silently.
            record.reported = 1;
            entry.delivery = kCollision2DEntered;
            record.state = kCollision2DStaying;
            break;
        default: {
            record.reported = 1;
            // Stay messages pause while both bodies sleep. A collider without a rigid body has
            // null here, so a sleeping body resting on it still gets them.
            const bool bothAsleep = record.rigidbodyA != nullptr && record.rigidbodyB != nullptr &&
                                    record.rigidbodyA->IsSleeping() && record.rigidbodyB->IsSleeping();
            entry.delivery = bothAsleep ? kNotDelivered : kCollision2DStaying;
            break;
        }
        }
    }
    const Physics2DSettings* settings = GetPhysics2DSettings();
    const bool changeStops = settings != nullptr && settings->m_ChangeStopsCallbacks;
    for (size_t i = 0; i < m_Order.size(); ++i) {
        fetchAhead(i);
        // The receivers are found through the components, scattered as well: those of a record half as far on
        // (fetched by now) are fetched ahead.
        if (i + kFetchAhead / 2 < m_Order.size()) {
            const Collision2DRecord& ahead = m_Order[i + kFetchAhead / 2].pair->second.record;
            __builtin_prefetch(ahead.rigidbodyA);
            __builtin_prefetch(ahead.colliderA);
            __builtin_prefetch(ahead.rigidbodyB);
            __builtin_prefetch(ahead.colliderB);
        }
        PairEntry& entry = m_Order[i].pair->second;
        if (entry.delivery == kNotDelivered)
            continue;
        DeliverPair(entry, changeStops);
        entry.delivery = kNotDelivered;
    }
    m_Delivering = false;
    if (m_DoomedOutsideOrder) {
        // A handler ended pairs (maybe pairs begun during the pass, which the order does not hold): the whole map.
        for (auto it = m_Pairs.begin(); it != m_Pairs.end();)
            it = it->second.doomed ? m_Pairs.erase(it) : std::next(it);
        // The sweep may have erased entries the slots point at, so the whole list goes.
        m_Order.clear();
        m_OrderStale = true;
        m_DoomedOutsideOrder = false;
    } else if (anyGoes) {
        // Closes the gaps in place, which keeps the sorted order without a rebuild. A pair begun
        // again during the pass has lost its doomed mark and stays.
        size_t kept = 0;
        for (const OrderSlot& slot : m_Order) {
            if (slot.pair->second.doomed) {
                // A copy, because erasing by a reference into the entry would use a key that is
                // being destroyed.
                const Key key = slot.pair->first;
                m_Pairs.erase(key);
            } else {
                m_Order[kept++] = slot;
            }
        }
        m_Order.resize(kept);
    }
    m_DoomedCount = 0;
}

void CollisionListener2D::DeliverPair(PairEntry& entry, bool changeStops)
{
    Collision2DRecord& record = entry.record;
    // Read once, so that the receivers all get the same message even if a handler changes
    // entry.delivery meanwhile.
    const SInt32 state = entry.delivery;
    Vexil::Component* receivers[4] = {record.rigidbodyA, record.colliderA, record.rigidbodyB, record.colliderB};
    // A collider on its rigid body's own object receives through the body.
    if (record.rigidbodyA != nullptr && OwnerObject(record.rigidbodyA) == OwnerObject(record.colliderA))
        receivers[1] = nullptr;
    if (record.rigidbodyB != nullptr && OwnerObject(record.rigidbodyB) == OwnerObject(record.colliderB))
        receivers[3] = nullptr;
    const MessageIdentifier* message;
    if (record.isTrigger)
        message = state == kCollision2DEntered  ? &kOnTriggerEnter2D
                  : state == kCollision2DExited ? &kOnTriggerExit2D
                                                : &kOnTriggerStay2D;
    else
        message = state == kCollision2DEntered  ? &kOnCollisionEnter2D
                  : state == kCollision2DExited ? &kOnCollisionExit2D
                                                : &kOnCollisionStay2D;
    bool first = true;
    for (int r = 0; r < 4; ++r) {
        Vexil::GameObject* to = OwnerObject(receivers[r]);
        if (to == nullptr)
            continue;
        // A handler may end the pair (its delivery turns dead) or change which records exist, never this one's
        // place.
        if (!first && changeStops && entry.delivery == kCollision2DDead)
            break;
        // The stop test above applies from the second receiver on; the first one found gets its
        // message regardless.
        first = false;
        const bool sideA = r < 2;
        MessageData data;
        if (record.isTrigger) {
            // A trigger message carries the other side's collider, a collision message the record
            // itself.
            data.SetPointer(Collider2D::GetClassIDStatic(), sideA ? record.colliderB : record.colliderA);
        } else {
            // All receivers share the one record, so the side must be set anew before each send.
            record.swapped = sideA ? 1 : 0;
            data.SetPointer(kMessageParameterCollision2D, &record);
        }
        to->SendMessageToComponents(*message, data);
    }
}
