#include "Runtime/Objects/BehaviourManager.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/Behaviour.h"

#include <new>
#include <tuple>

namespace {
// The behaviours of a pass lie apart in memory and the pass is bound by reaching them, so while one is called the
// next ones are fetched: the behaviour four slots ahead (its first two lines, where the per-frame fields sit), and
// the script object of the one two slots ahead, whose own lines came two steps ago. The game object is not
// fetched: a behaviour in the lists is on an active object, which a script behaviour's call does not ask again.
constexpr size_t kBehaviourFetchDistance = 4;
constexpr size_t kReachFetchDistance = 2;

void PrefetchBehavioursAhead(const BehaviourSlot* slots, size_t index, size_t end)
{
    if (index + kBehaviourFetchDistance < end) {
        const char* far = reinterpret_cast<const char*>(slots[index + kBehaviourFetchDistance].owner);
        if (far != nullptr) {
            __builtin_prefetch(far);
            __builtin_prefetch(far + 64);
        }
    }
    if (index + kReachFetchDistance < end) {
        if (const Behaviour* near = slots[index + kReachFetchDistance].owner)
            __builtin_prefetch(near->GetCachedScriptingObject());
    }
}

// One list's calls. The passes name their operation as a constant, so that each call is the behaviour's own
// virtual call rather than a dispatch through a member pointer.
template <class Operation>
void CallEach(BehaviourSlotList& active, Operation operation)
{
    // Behaviours added during the pass go to the pending list: the active one grows only by an integration
    // inside the pass, whose behaviours wait for the next pass as they would in the pending list. A behaviour
    // that leaves before it is reached has emptied its slot; the call may destroy its own behaviour, and
    // nothing reads the slot again after it.
    const size_t end = active.slots.size();
    for (size_t i = 0; i < end; ++i) {
        Behaviour* behaviour = active.slots[i].owner;
        if (behaviour == nullptr)
            continue;
        PrefetchBehavioursAhead(active.slots.data(), i, end);
        operation(*behaviour);
    }
}

template <void (Behaviour::*Operation)()>
void CallEach(BehaviourSlotList& active)
{
    CallEach(active, [](Behaviour& behaviour) { (behaviour.*Operation)(); });
}

void UnlinkAll(BehaviourSlotList& list)
{
    for (BehaviourSlot& slot : list.slots)
        if (slot.node != nullptr)
            slot.node->RemoveFromList();
    list.slots.clear();
    list.emptied = 0;
}
}  // namespace

BaseBehaviourManager::BaseBehaviourManager() = default;

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& entry : m_Lists) {
        UnlinkAll(entry.second.active);
        UnlinkAll(entry.second.pending);
    }
    m_Lists.clear();
}

void BaseBehaviourManager::Append(BehaviourListNode& node, BehaviourSlotList& list)
{
    node.m_List = &list;
    node.m_Index = list.slots.size();
    list.slots.push_back(BehaviourSlot{&node, node.owner});
}

void BaseBehaviourManager::CloseUp(BehaviourSlotList& list)
{
    if (list.emptied == 0)
        return;
    size_t kept = 0;
    for (const BehaviourSlot& slot : list.slots) {
        if (slot.node == nullptr)
            continue;
        slot.node->m_Index = kept;
        list.slots[kept++] = slot;
    }
    list.slots.resize(kept);
    list.emptied = 0;
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    node.RemoveFromList();
    auto found = m_Lists.find(executionOrder);
    if (found == m_Lists.end())
        found = m_Lists.emplace(std::piecewise_construct, std::forward_as_tuple(executionOrder), std::tuple<>()).first;
    Append(node, found->second.pending);
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& entry : m_Lists) {
        Lists& lists = entry.second;
        // Slots of a list a pass is walking stay where they are until it ends.
        if (m_PassDepth == 0)
            CloseUp(lists.active);
        for (const BehaviourSlot& slot : lists.pending.slots)
            if (slot.node != nullptr)
                Append(*slot.node, lists.active);
        lists.pending.slots.clear();
        lists.pending.emptied = 0;
    }
}

size_t BaseBehaviourManager::GetBehaviourCount() const
{
    size_t count = 0;
    for (const auto& entry : m_Lists)
        count += entry.second.active.slots.size() - entry.second.active.emptied + entry.second.pending.slots.size() -
                 entry.second.pending.emptied;
    return count;
}

void BaseBehaviourManager::CommonUpdate(BehaviourOperation operation)
{
    IntegrateLists();
    struct PassScope {
        int& depth;
        explicit PassScope(int& passDepth) : depth(passDepth) { ++depth; }
        ~PassScope() { --depth; }
    } scope(m_PassDepth);
    // Map iterators survive the insertion of new orders by the calls below; a new order is pending anyway.
    for (auto& entry : m_Lists) {
        BehaviourSlotList& active = entry.second.active;
        if (operation == &Behaviour::Update)
            CallEach<&Behaviour::Update>(active);
        else if (operation == &Behaviour::FixedUpdate)
            CallEach<&Behaviour::FixedUpdate>(active);
        else if (operation == &Behaviour::LateUpdate)
            CallEach<&Behaviour::LateUpdate>(active);
        else
            CallEach(active, [operation](Behaviour& behaviour) { (behaviour.*operation)(); });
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
