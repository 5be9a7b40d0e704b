#pragma once
// The world's contact listener and contact filter. The filter lets two fixtures meet unless neither body is
// dynamic without a trigger between them, a collider is disabled, or their layers do not collide. The listener
// keeps one record per touching collider pair, counted over their fixtures, and after the step turns the
// changes into one message per pair. The library never pairs two bodies of which none is dynamic, so a trigger
// on a static or kinematic body meets the other static and kinematic fixtures through our own overlap pass,
// run after each step and fed to the listener as the library's callbacks would be.
#include "Runtime/Physics2D/Collision2D.h"
#include "Runtime/Physics2D/Internal/Box2D.h"

#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class ContactFilter2D final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

class CollisionListener2D final : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // Every live record of the collider's pairs gets the state; its pending records get 0.
    void SetColliderContactsState(Collider2D& collider, int state);
    void ForgetCollider(Collider2D& collider);
    void ForgetRigidbody(Rigidbody2D& body);
    void WorldDestroyed();
    // The static and kinematic trigger pairs the library does not make.
    void RunStaticTriggerPass();
    void DeliverMessages();

    // The record of a pair; null when none (tests).
    const Collision2DRecord* FindRecord(const Collider2D& a, const Collider2D& b) const;
    size_t GetRecordCount() const { return m_Pairs.size() - m_DoomedCount; }

private:
    using Key = std::pair<const Collider2D*, const Collider2D*>;
    struct KeyHash {
        size_t operator()(const Key& key) const
        {
            return std::hash<const void*>()(key.first) * 31u ^ std::hash<const void*>()(key.second);
        }
    };
    // A pair's record, and its place in the delivery: its lower then higher collider instance ID, each biased to
    // unsigned, as one key (read when the pair begins, so that the delivery need not visit the colliders for it).
    // During a delivery: the state the pass delivers the pair with, fixed before the first handler runs (a handler
    // that ends the pair makes it dead), and whether the pair goes once the pass is over (a pair that goes is
    // seen by nothing but its pending delivery).
    static constexpr SInt32 kNotDelivered = -1;
    struct PairEntry {
        Collision2DRecord record;
        UInt64 order = 0;
        SInt32 delivery = kNotDelivered;
        bool doomed = false;
    };
    using PairMap = std::unordered_map<Key, PairEntry, KeyHash>;
    static Key MakeKey(const Collider2D* a, const Collider2D* b);
    // The record of the fixtures' colliders (a and b, their owners); end when either has none or the pair has none.
    PairMap::iterator FindPair(b2Fixture* fixtureA, b2Fixture* fixtureB, Collider2D*& a, Collider2D*& b);
    void BeginPair(b2Fixture* fixtureA, b2Fixture* fixtureB, bool enabled);
    void EndPair(b2Fixture* fixtureA, b2Fixture* fixtureB);
    // Ends the overlap-pass pairs of a collider's fixtures, as the library ends its contacts when fixtures go.
    void EndOverlapPairsOf(const Collider2D& collider);
    // Makes the delivery order again from every pair.
    void RebuildOrder();
    // The pair goes: at once, or after the delivery running.
    PairMap::iterator ErasePair(PairMap::iterator it);
    void Doom(PairEntry& entry);
    // Sends one pair's messages.
    void DeliverPair(PairEntry& entry, bool changeStops);

    // A pair in the delivery order: its order key, and the pair.
    struct OrderSlot {
        UInt64 order;
        PairMap::value_type* pair;
    };

    PairMap m_Pairs;
    // The pairs by their order keys, kept from step to step while no pair begins or goes (the map's elements stay
    // where they are); made again at the next delivery after one does.
    std::vector<OrderSlot> m_Order, m_OrderScratch;
    bool m_OrderStale = false;
    // A delivery is running; a pair not in the delivery order went during it (the pass sweeps the map after).
    bool m_Delivering = false;
    bool m_DoomedOutsideOrder = false;
    size_t m_DoomedCount = 0;
    std::set<std::pair<b2Fixture*, b2Fixture*>> m_OverlapPairs;
};

CollisionListener2D& GetCollisionListener2D();
