#pragma once
// The behaviour managers: per-frame update lists of behaviours grouped by execution order, and the passes
// that call them. Each order has an active list, which the pass walks, and a pending list, which takes
// behaviours added since the last pass; a pass first moves the pending behaviours behind the active ones.
// The lists are arrays the pass walks in order (a behaviour's node knows its slot): a behaviour that leaves
// empties its slot, and the next pass that finds empty slots closes them up before it walks.
//
// A pass stays sound while the behaviours it calls add, remove or destroy behaviours: one removed before it
// was reached is skipped, one added waits for the next pass, and one disabled and enabled again moves to the
// end of its order.
#include "Runtime/Serialization/LabelAllocator.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class Behaviour;
class BehaviourListNode;

// One list of an order: its slots in calling order, an emptied one holding nulls.
struct BehaviourSlot {
    BehaviourListNode* node;
    Behaviour* owner;  // the node's, read by the pass without reaching the node
};
struct BehaviourSlotList {
    std::vector<BehaviourSlot, LabelAllocator<BehaviourSlot, kMemManager>> slots;
    size_t emptied = 0;  // slots emptied since the list was last closed up
};

// The node a behaviour embeds for each manager it joins: where in which list it sits. It leaves its list when
// it is destroyed, so no list keeps a pointer to a freed behaviour.
class BehaviourListNode {
public:
    explicit BehaviourListNode(Behaviour* nodeOwner = nullptr) : owner(nodeOwner) {}
    ~BehaviourListNode() { RemoveFromList(); }
    BehaviourListNode(const BehaviourListNode&) = delete;
    BehaviourListNode& operator=(const BehaviourListNode&) = delete;

    bool IsInList() const { return m_List != nullptr; }
    // Empties its slot; an unlinked node is left alone.
    void RemoveFromList()
    {
        if (m_List == nullptr)
            return;
        m_List->slots[m_Index] = BehaviourSlot{nullptr, nullptr};
        ++m_List->emptied;
        m_List = nullptr;
    }

    Behaviour* owner;

private:
    friend class BaseBehaviourManager;
    BehaviourSlotList* m_List = nullptr;
    size_t m_Index = 0;
};

class BaseBehaviourManager {
public:
    BaseBehaviourManager();
    // Frees the lists of every order. Behaviours still linked are unlinked first, so none keeps a pointer
    // into a freed list.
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
    // An order's lists; the map's nodes never move, so the behaviours' nodes may point into them.
    struct Lists {
        BehaviourSlotList active;
        BehaviourSlotList pending;
    };
    typedef std::map<int, Lists, std::less<int>, LabelAllocator<std::pair<const int, Lists>, kMemManager>> ListMap;

    static void Append(BehaviourListNode& node, BehaviourSlotList& list);
    // Closes up the list's emptied slots, keeping the order; the nodes learn their new slots.
    static void CloseUp(BehaviourSlotList& list);

    ListMap m_Lists;
    // Passes under way: a pass started from inside another leaves the lists' slots where they are.
    int m_PassDepth = 0;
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
