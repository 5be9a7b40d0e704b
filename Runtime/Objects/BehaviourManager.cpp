#include "Runtime/Objects/BehaviourManager.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/Behaviour.h"

#include <new>

namespace {
BehaviourListNode* NewListHead()
{
    void* memory =
        MallocWithLabel(sizeof(BehaviourListNode), alignof(BehaviourListNode), kMemManager, 0, __FILE__, __LINE__);
    BehaviourListNode* head = new (memory) BehaviourListNode();
    head->InitAsListHead();
    return head;
}

void DeleteListHead(BehaviourListNode* head)
{
    while (!head->IsListEmpty())
        head->next->RemoveFromList();
    head->~BehaviourListNode();
    FreeWithLabel(head, kMemManager);
}

// Moves all of `from`'s nodes, in order, to the end of `to`; `from` is left empty.
void SpliceToEnd(BehaviourListNode& from, BehaviourListNode& to)
{
    if (from.IsListEmpty())
        return;
    BehaviourListNode* first = from.next;
    BehaviourListNode* last = from.prev;
    first->prev = to.prev;
    to.prev->next = first;
    last->next = &to;
    to.prev = last;
    from.next = &from;
    from.prev = &from;
}

// The behaviours of a pass lie apart in memory and the pass is bound by reaching them, so while one is called the
// next ones are fetched, each a step further along its chain: the next behaviour's script object and game object
// (its own lines came a step ago), the behaviour after it and the node after that one.
void PrefetchAhead(const BehaviourListNode& node, const BehaviourListNode& end)
{
    const BehaviourListNode* next = node.next;
    if (next == &end)
        return;
    __builtin_prefetch(next->owner->GetCachedScriptingObject());
    __builtin_prefetch(next->owner->GetGameObjectPtr());
    const BehaviourListNode* second = next->next;
    if (second == &end)
        return;
    __builtin_prefetch(second->owner);
    __builtin_prefetch(second->next);
}

size_t CountNodes(const BehaviourListNode& head)
{
    size_t count = 0;
    for (const BehaviourListNode* node = head.next; node != &head; node = node->next)
        ++count;
    return count;
}
}  // namespace

BaseBehaviourManager::BaseBehaviourManager() = default;

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& entry : m_Lists) {
        DeleteListHead(entry.second.first);
        DeleteListHead(entry.second.second);
    }
    m_Lists.clear();
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    node.RemoveFromList();
    auto found = m_Lists.find(executionOrder);
    if (found == m_Lists.end())
        found = m_Lists.emplace(executionOrder, Lists(NewListHead(), NewListHead())).first;
    node.InsertBefore(*found->second.second);
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& entry : m_Lists)
        SpliceToEnd(*entry.second.second, *entry.second.first);
}

size_t BaseBehaviourManager::GetBehaviourCount() const
{
    size_t count = 0;
    for (const auto& entry : m_Lists)
        count += CountNodes(*entry.second.first) + CountNodes(*entry.second.second);
    return count;
}

void BaseBehaviourManager::CommonUpdate(BehaviourOperation operation)
{
    IntegrateLists();
    // Map iterators survive the insertion of new orders by the calls below; a new order is pending anyway.
    for (auto& entry : m_Lists) {
        BehaviourListNode& active = *entry.second.first;
        if (active.IsListEmpty())
            continue;
        // The order's behaviours wait in a local list and go back to the active list one by one, each just
        // before it is called: a behaviour removed meanwhile has left the local list and is not reached.
        BehaviourListNode local;
        local.InitAsListHead();
        SpliceToEnd(active, local);
        while (!local.IsListEmpty()) {
            BehaviourListNode& node = *local.next;
            PrefetchAhead(node, local);
            node.InsertBefore(active);
            // The call may destroy its own behaviour: nothing below reads the node again.
            (node.owner->*operation)();
        }
        local.prev = nullptr;
        local.next = nullptr;
    }
}

void BehaviourManager::Update() { CommonUpdate(&Behaviour::Update); }
void FixedBehaviourManager::Update() { CommonUpdate(&Behaviour::FixedUpdate); }
void LateBehaviourManager::Update() { CommonUpdate(&Behaviour::LateUpdate); }
void UpdateManager::Update() { CommonUpdate(&Behaviour::Update); }

namespace {
BehaviourManager* s_BehaviourManager = nullptr;
FixedBehaviourManager* s_FixedBehaviourManager = nullptr;
LateBehaviourManager* s_LateBehaviourManager = nullptr;
UpdateManager* s_UpdateManager = nullptr;

template <class T>
T* NewManager()
{
    void* memory = MallocWithLabel(sizeof(T), alignof(T), kMemManager, 0, __FILE__, __LINE__);
    return new (memory) T();
}

template <class T>
void DeleteManager(T*& manager)
{
    if (manager == nullptr)
        return;
    manager->~T();
    FreeWithLabel(manager, kMemManager);
    manager = nullptr;
}
}  // namespace

BehaviourManager& GetBehaviourManager() { return *s_BehaviourManager; }
FixedBehaviourManager& GetFixedBehaviourManager() { return *s_FixedBehaviourManager; }
LateBehaviourManager& GetLateBehaviourManager() { return *s_LateBehaviourManager; }
UpdateManager& GetUpdateManager() { return *s_UpdateManager; }

bool BehaviourManagersExist() { return s_BehaviourManager != nullptr; }

void CreateBehaviourManagers()
{
    if (s_BehaviourManager != nullptr)
        return;
    s_BehaviourManager = NewManager<BehaviourManager>();
    s_FixedBehaviourManager = NewManager<FixedBehaviourManager>();
    s_LateBehaviourManager = NewManager<LateBehaviourManager>();
    s_UpdateManager = NewManager<UpdateManager>();
}

void DestroyBehaviourManagers()
{
    DeleteManager(s_BehaviourManager);
    DeleteManager(s_FixedBehaviourManager);
    DeleteManager(s_LateBehaviourManager);
    DeleteManager(s_UpdateManager);
}
