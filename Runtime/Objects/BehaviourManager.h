#pragma once
// The behaviour managers: per-frame update lists of behaviours grouped by execution order, and the passes
// that call them. Each order has an active list, which the pass walks, and a pending list, which takes
// behaviours added since the last pass; a pass first moves the pending behaviours behind the active ones.
//
// A pass stays sound while the behaviours it calls add, remove or destroy behaviours: one removed before it
// was reached is skipped, one added waits for the next pass, and one disabled and enabled again moves to the
// end of its order.
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Serialization/LabelAllocator.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <map>
#include <utility>

class Behaviour;

// The node a behaviour embeds for each manager it joins.
typedef ListNode<Behaviour> BehaviourListNode;

class BaseBehaviourManager {
public:
    BaseBehaviourManager();
    // Frees the lists of every order. Behaviours still linked are unlinked first, so none keeps a pointer
    // into a freed head.
    virtual ~BaseBehaviourManager();
    // One pass: calls the manager's operation on every behaviour of its lists, lower orders first.
    virtual void Update() = 0;

    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    // Links the node at the end of the order's pending list (the order's lists are made on first use); a
    // node linked anywhere moves.
    void AddBehaviour(BehaviourListNode& node, int executionOrder);
    // Unlinks the node when linked; an unlinked node is left alone.
    static void RemoveBehaviour(BehaviourListNode& node) { node.RemoveFromList(); }
    // Moves every pending list's nodes, in their order, to the end of the active list of the same order.
    void IntegrateLists();

    // The number of orders in use, and of behaviours linked in either list (walks every list).
    size_t GetExecutionOrderCount() const { return m_Lists.size(); }
    size_t GetBehaviourCount() const;

protected:
    typedef void (Behaviour::*BehaviourOperation)();
    // The pass shared by the four managers.
    void CommonUpdate(BehaviourOperation operation);

private:
    // {active, pending}, allocated when the order is first used.
    typedef std::pair<BehaviourListNode*, BehaviourListNode*> Lists;
    typedef std::map<int, Lists, std::less<int>, LabelAllocator<std::pair<const int, Lists>, kMemManager>> ListMap;

    ListMap m_Lists;
};

// Calls Update.
class BehaviourManager : public BaseBehaviourManager {
public:
    void Update() override;
};
// Calls FixedUpdate, once per fixed step.
class FixedBehaviourManager : public BaseBehaviourManager {
public:
    void Update() override;
};
// Calls LateUpdate.
class LateBehaviourManager : public BaseBehaviourManager {
public:
    void Update() override;
};
// Calls Update, later in the frame than BehaviourManager.
class UpdateManager : public BaseBehaviourManager {
public:
    void Update() override;
};

// The four managers, made by Behaviour's class start-up and deleted by its clean-up. The accessors are only
// called between the two.
BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();
// Whether the managers exist.
bool BehaviourManagersExist();
// Made in the order above; a second call does nothing.
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
