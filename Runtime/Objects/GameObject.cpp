/*
 * Implements the scene entity: its component list, its active state in the hierarchy, message
 * dispatch, load repair and the field walk. Loaded data arrives through Transfer as class IDs and
 * references, CheckConsistency turns it into a usable list with one transform in front, and
 * AwakeFromLoad derives the message mask and list membership from that. Activation changes go
 * through one recursive walk that compares each cached state with a fresh one and awakes the
 * collected components at the end. Active objects are linked into one of two lists shared by the
 * whole class, which must be created before linking and are emptied at clean-up.
 */
#include "Runtime/Objects/GameObject.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/Internal/SceneTransferHelpers.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/Transform.h"

#include <cstring>
#include <new>

namespace Vexil {

namespace {
// [0] tagged, [1] untagged; sentinel heads, circular.
GameObjectListNode* s_ActiveLists = nullptr;

// Newest first after the head, so a walk through `prev` meets the objects in the order they were linked.
void LinkAfterHead(GameObjectListNode& node, GameObjectListNode& head) { node.InsertAfter(head); }

void Unlink(GameObjectListNode& node) { node.RemoveFromList(); }

// The stored form of one component pair: {"first": "int", "second": "PPtr<Component>"}, 16 bytes.
struct ComponentPairRecord {
    SInt32 first = 0;
    // The component is held as a reference with an instance ID, not as a raw pointer, so records
    // can be compared and remapped before anything is resolved. TransferComponents relies on that
    // comparison to see whether a pass changed the list.
    PPtr<Component> second;

    static const char* GetTypeString() { return CommonString(kCommonStringPair); }
    bool operator==(const ComponentPairRecord& other) const { return first == other.first && second == other.second; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, CommonString(kCommonStringFirst));
        transfer.Transfer(second, CommonString(kCommonStringSecond));
    }
};

const char* ClassNameOf(int classID) { return ClassIDToName(classID); }
}  // namespace

GameObjectListNode* GetActiveGameObjectLists() { return s_ActiveLists; }

void GameObject::InitializeClass()
{
    // A repeated call keeps the existing heads and the objects already linked to them.
    if (s_ActiveLists != nullptr)
        return;
    // This is raw memory, so both heads are constructed in place below, and CleanupClass has to
    // call their destructors itself before freeing the block.
    s_ActiveLists = static_cast<GameObjectListNode*>(MallocWithLabel(
        2 * sizeof(GameObjectListNode), alignof(GameObjectListNode), kMemBaseObject, 0, __FILE__, __LINE__));
    for (int i = 0; i < 2; ++i)
        (new (&s_ActiveLists[i]) GameObjectListNode())->InitAsListHead();
}

void GameObject::CleanupClass()
{
    if (s_ActiveLists != nullptr) {
        // Objects still linked keep no pointer into freed heads.
        for (int i = 0; i < 2; ++i) {
            // Each removal changes the head's next pointer, so the loop takes the first node again
            // and again until the list is empty instead of stepping along it.
            while (!s_ActiveLists[i].IsListEmpty())
                Unlink(*s_ActiveLists[i].next);
            s_ActiveLists[i].~GameObjectListNode();
        }
        FreeWithLabel(s_ActiveLists, kMemBaseObject);
        s_ActiveLists = nullptr;
    }
    // Runs even when the lists were never created, because the handler table does not depend on
    // them.
    CleanupMessageHandlerTable();
}

GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode)
    : EditorExtension(label, mode),
      m_Component(label),
      m_Layer(0),
      m_Tag(0),
      m_IsActive(false),
      m_IsActiveCached(kActiveUnknown),
      m_IsDestroying(0),
      m_IsActivating(0),
      m_SupportedMessages(0)
{
    // List walks meet nodes, not objects; the owner pointer leads back from a node to its game
    // object.
    m_ActiveGONode.owner = this;
}

GameObject::~GameObject()
{
    // Deleted while still active (no destruction walk ran): leave no dangling node in the active lists.
    Unlink(m_ActiveGONode);
    m_Name.Release();
}

void GameObject::Reset()
{
    Super::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

const char* GameObject::GetName() const { return m_Name.c_str() != nullptr ? m_Name.c_str() : ""; }

// A null name is stored as the empty string. GetName likewise turns a null pointer into an empty
// string, so callers can use its result without a check.
void GameObject::SetName(const char* name) { m_Name.Assign(name != nullptr ? name : "", GetMemoryLabel()); }

void GameObject::SetHideFlags(UInt32 flags)
{
    Object::SetHideFlags(flags);
    // Every entry must hold a component here. After a load, CheckConsistency establishes that by
    // dropping the null ones.
    for (size_t i = 0; i < m_Component.size(); ++i)
        m_Component[i].component->SetHideFlags(flags);
}

// The awake mode is ignored: whatever caused the awake, the mask and the list membership are
// worked out afresh from the current components and active state.
void GameObject::AwakeFromLoad(int)
{
    UpdateMessageMask();
    UpdateActiveGONode();
}

// ---- Activation ----

bool GameObject::ComputeActiveInHierarchy()
{
    // Assets and prefabs are never active in a hierarchy.
    const bool own = m_IsActive && !IsPersistent();
    // The own answer is cached first, so the early returns below leave a valid cache behind. With
    // a parent, it is provisional: an object whose own flag is set under an inactive parent caches
    // 1 here and 0 at the end.
    m_IsActiveCached = own ? 1 : 0;
    Transform* transform = FindTransform();
    if (transform == nullptr || transform->GetParent() == nullptr)
        return own;
    if (!own)
        return false;
    // Asking the parent climbs towards the root until a cached answer or an inactive object is
    // met, filling the caches on the way. A parent transform without a game object leaves the own
    // flag to decide.
    GameObject* parent = transform->GetParent()->GetGameObjectPtr();
    const bool active = parent != nullptr ? parent->IsActiveInHierarchy() : own;
    m_IsActiveCached = active ? 1 : 0;
    return active;
}

void GameObject::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(kNormalDeactivate);
}

// Under an inactive parent this sets the own flag, but the walk then finds 0 before and 0 after,
// so no component awakes. They awake later, when the parent's activation walk comes down and finds
// the state changed.
void GameObject::Activate()
{
    if (IsActiveInHierarchy())
        return;
    m_IsActive = true;
    ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::Deactivate(int operation)
{
    if (IsActiveInHierarchy()) {
        m_IsActive = false;
        ActivateAwakeRecursively(operation);
    } else {
        // Nothing was running, so there is nothing to deactivate; clearing the flag merely keeps
        // the object off when its parent becomes active.
        m_IsActive = false;
    }
}

namespace {
void SetActiveFlagRecursively(GameObject& gameObject, bool active)
{
    // Through the public setter's storage: only the own flag changes here, the walk follows.
    gameObject.SetActiveFlagInternal(active);
    Transform* transform = gameObject.FindTransform();
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i) {
        if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
            SetActiveFlagRecursively(*child, active);
    }
}
}  // namespace

void GameObject::SetActiveRecursively(bool active)
{
    // All flags in the subtree are set before the single walk, while the caches still hold the old
    // answers. The walk thus compares each object's old state with its final one, not with a
    // half-changed hierarchy.
    SetActiveFlagRecursively(*this, active);
    ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::TransformParentHasChanged()
{
    // The walk treats an unknown cache as a change, so running it here would awake or deactivate
    // components merely because of a new parent. Left unknown, the state is computed at the next
    // query.
    if (m_IsActiveCached != kActiveUnknown)
        ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::ActivateAwakeRecursively(int operation)
{
    // Components are collected during the walk and awakened after it, so an awakening component
    // sees the final active state of the whole subtree, not only of the objects visited so far.
    LoadedObjectQueue queue(kMemTempAlloc);
    ActivateAwakeRecursivelyInternal(operation, queue);
    queue.AwakeObjects(kActivateAwakeFromLoad, false);
}

void GameObject::ActivateAwakeRecursivelyInternal(int operation, LoadedObjectQueue& queue)
{
    // The flag stays set while this object and its children are walked, so a component that calls
    // back into activation from its Deactivate is caught here.
    VEXIL_FAIL_IF_OBJECT(m_IsActivating, GetInstanceID(), "GameObject is already being activated or deactivated.");
    m_IsActivating = 1;
    bool changed;
    bool now;
    if (m_IsActiveCached == kActiveUnknown) {
        now = IsActiveInHierarchy();
        // With no earlier answer to compare, the first walk counts as a change: components are
        // queued when the object is active and get a Deactivate call when it is not.
        changed = true;
    } else {
        const UInt8 old = m_IsActiveCached;
        // The cache must be dropped first, or IsActiveInHierarchy would hand back the old value
        // and no change would ever show. Example: old is 1 and the parent has just gone inactive,
        // so the fresh answer is 0 and changed becomes true.
        m_IsActiveCached = kActiveUnknown;
        now = IsActiveInHierarchy();
        changed = old != UInt8(now ? 1 : 0);
    }
    // Children first: the parent's cache is already current, so they see the new state.
    if (Transform* transform = FindTransform()) {
        // Children are visited even when this object's own state is unchanged, because
        // SetActiveRecursively may have altered flags further down.
        for (int i = 0; i < transform->GetChildrenCount(); ++i) {
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                child->ActivateAwakeRecursivelyInternal(operation, queue);
        }
    }
    if (changed) {
        for (size_t i = 0; i < m_Component.size(); ++i) {
            Component* component = m_Component[i].component;
            if (now) {
                // The back reference is set before queueing, so the component can reach its game
                // object when it awakes. Deactivation is not queued; it happens at once, during
                // the walk.
                component->SetGameObjectInternal(this);
                queue.Add(component);
            } else {
                component->Deactivate(operation);
            }
        }
        if (now)
            UpdateActiveGONode();
        else
            Unlink(m_ActiveGONode);
    }
    // Cleared before the queue is awakened, so a component may change activation again from its
    // awake.
    m_IsActivating = 0;
}

void GameObject::WillDestroyGameObject()
{
    // The flag goes up before the components are told, so any UpdateMessageMask call they cause
    // leaves the mask at 0 and notifies nobody.
    m_IsDestroying = 1;
    for (size_t i = 0; i < m_Component.size(); ++i)
        m_Component[i].component->WillDestroyComponent();
}

void GameObject::UpdateActiveGONode()
{
    // Unlinking first keeps the node in at most one list and also covers the inactive case. A
    // relinked object counts as the newest of its list, even if the list is the same as before.
    Unlink(m_ActiveGONode);
    if (s_ActiveLists == nullptr || !IsActiveInHierarchy())
        return;
    LinkAfterHead(m_ActiveGONode, s_ActiveLists[m_Tag != 0 ? 0 : 1]);
}

// ---- Layer and tag ----

void GameObject::SetLayer(UInt32 layer)
{
    VEXIL_FAIL_IF(layer > 31, "A game object can only be in one layer. The layer needs to be in the range [0...31]");
    m_Layer = layer;
    MessageData none;
    SendMessageToComponents(kOnLayersChanged, none);
}

void GameObject::SetTag(UInt16 tag)
{
    m_Tag = tag;
    // The tag selects the list, so the object moves before components hear of the change. Going
    // from tag 0 to tag 5 moves an active object from list 1 to list 0. Tag changes are announced
    // with the same message as layer changes.
    UpdateActiveGONode();
    MessageData none;
    SendMessageToComponents(kOnLayersChanged, none);
}

// ---- Components ----

void GameObject::AddComponentWithoutNotification(Component* component)
{
    if (component == nullptr)
        return;
    // The message mask is not refreshed here; the caller has to see to it, for instance through
    // AwakeFromLoad or UpdateMessageMask.
    m_Component.push_back(ComponentPair{component->GetClassID(), component});
    component->SetGameObjectInternal(this);
}

void GameObject::AddComponentInternal(Component* component)
{
    if (component == nullptr)
        return;
    // The component enters the list and gets its hide flags and back reference before it awakes,
    // so it can already find its game object and siblings from AwakeFromLoad.
    m_Component.push_back(ComponentPair{component->GetClassID(), component});
    component->SetHideFlags(GetHideFlags());
    component->SetGameObjectInternal(this);
    component->AwakeFromLoad(IsActiveInHierarchy() ? kActivateAwakeFromLoad : kDefaultAwakeFromLoad);
    MessageData data;
    data.SetPointer(Component::GetClassIDStatic(), component);
    // The new component is in the list by now, so it is offered the message as well. Dispatch does
    // not consult the mask, which is why the mask can be refreshed afterwards.
    SendMessageToComponents(kOnDidAddComponent, data);
    UpdateMessageMask();
}

void GameObject::RemoveComponentAtIndex(int index)
{
    if (index < 0 || size_t(index) >= m_Component.size())
        return;
    Component* component = m_Component[size_t(index)].component;
    ComponentPair* pairs = m_Component.data();
    // Closes the gap while keeping the order of the rest. With 5 entries and index 1, 5 - 1 - 1 =
    // 3 pairs move down one place and the last slot is popped. The ranges overlap, hence memmove.
    memmove(pairs + index, pairs + index + 1, (m_Component.size() - size_t(index) - 1) * sizeof(ComponentPair));
    m_Component.pop_back();
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    MessageData data;
    // The message carries the detached component, which no longer receives it, being out of the
    // list.
    data.SetPointer(Component::GetClassIDStatic(), component);
    SendMessageToComponents(kOnDidRemoveComponent, data);
    UpdateMessageMask();
}

int GameObject::GetComponentIndex(const Component* component) const
{
    for (size_t i = 0; i < m_Component.size(); ++i) {
        if (m_Component[i].component == component)
            return int(i);
    }
    return -1;
}

Component* GameObject::FindComponentByClassID(int classID) const
{
    // Matches the exact class only. Asked for Component (2), it passes over a Transform entry (4),
    // which FindComponentDerivedFrom would accept.
    for (const ComponentPair& pair : m_Component) {
        if (pair.classID == classID)
            return pair.component;
    }
    return nullptr;
}

Component* GameObject::FindComponentDerivedFrom(int classID) const
{
    for (const ComponentPair& pair : m_Component) {
        if (IsDerivedFromClassID(pair.classID, classID))
            return pair.component;
    }
    return nullptr;
}

int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    for (const ComponentPair& pair : m_Component)
        count += IsDerivedFromClassID(pair.classID, classID) ? 1 : 0;
    return count;
}

Component* GameObject::FindConflictingComponent(int classID) const
{
    const ComponentClassSet& conflicts = GetConflictingComponents(classID);
    if (conflicts.empty())
        return nullptr;
    // The component list is the outer loop, so the result is the earliest conflicting component on
    // the object, whatever the order of the conflict set.
    for (const ComponentPair& pair : m_Component) {
        for (SInt32 conflicting : conflicts) {
            if (IsDerivedFromClassID(pair.classID, conflicting))
                return pair.component;
        }
    }
    return nullptr;
}

void GameObject::CopyStateForClone(const GameObject& source)
{
    m_Layer = source.m_Layer;
    m_Tag = source.m_Tag;
    m_IsActive = source.m_IsActive;
    // The source's cached answer belongs to its own place in the hierarchy. Starting unknown makes
    // the clone's first activation walk count as a change and reach its components.
    m_IsActiveCached = kActiveUnknown;
    SetName(source.GetName());
}

Transform* GameObject::FindTransform() const
{
    for (const ComponentPair& pair : m_Component) {
        if (IsTransformClassID(pair.classID))
            return static_cast<Transform*>(pair.component);
    }
    return nullptr;
}

Transform* GameObject::GetTransformPtr() const
{
    // Load repair puts the transform at index 0, which makes this the quick path; the search
    // covers objects whose list has not been put in that order.
    if (!m_Component.empty() && IsTransformClassID(m_Component[0].classID))
        return static_cast<Transform*>(m_Component[0].component);
    return FindTransform();
}

// ---- Messages ----

void GameObject::SendMessageToComponents(const MessageIdentifier& message, MessageData& data)
{
    const MessageHandlerTable* table = GetMessageHandlerTable();
    if (table == nullptr || message.messageID < 0)
        return;
    // The length is read again after every call: components added during the dispatch are reached.
    for (size_t i = 0; i < m_Component.size(); ++i) {
        // The pair is copied because a handler may add components, and growing the array can move
        // its storage while the call is still running.
        const ComponentPair pair = m_Component[i];
        table->HandleMessage(pair.component, pair.classID, message.messageID, data);
    }
}

bool GameObject::HasMessageReceiver(const MessageIdentifier& message) const
{
    const MessageHandlerTable* table = GetMessageHandlerTable();
    if (table == nullptr || message.messageID < 0)
        return false;
    for (const ComponentPair& pair : m_Component) {
        // Both must hold: the class has a callback for the message, and this particular component
        // is willing to take it now.
        if (table->HasMessageCallback(pair.classID, message.messageID) &&
            table->WillHandleMessage(pair.component, pair.classID, message.messageID))
            return true;
    }
    return false;
}

void GameObject::UpdateMessageMask()
{
    const UInt32 old = m_SupportedMessages;
    m_SupportedMessages = 0;
    if (m_IsDestroying)
        return;
    UInt32 mask = 0;
    for (size_t i = 0; i < m_Component.size(); ++i) {
        if (m_Component[i].component != nullptr)
            mask |= m_Component[i].component->GetMessageMask();
    }
    m_SupportedMessages = mask;
    // Components are told only of a real change. Masks 1 and 4 combine to 5; dropping the second
    // component gives 1, which differs from 5, so the remaining one hears of it.
    if (mask != old) {
        for (size_t i = 0; i < m_Component.size(); ++i) {
            if (m_Component[i].component != nullptr)
                m_Component[i].component->MessageMaskChanged(mask);
        }
    }
}

// ---- Load repair ----

namespace {
// Removes one pair and keeps the order of the others. Afterwards the index names the following
// entry, so a loop that erases must not advance.
void ErasePair(GameObject::Container& pairs, size_t index)
{
    ComponentPair* data = pairs.data();
    memmove(data + index, data + index + 1, (pairs.size() - index - 1) * sizeof(ComponentPair));
    pairs.pop_back();
}

}  // namespace

// The passes build on each other: unavailable components go before any component is called, and
// class IDs are corrected before the transform pass, which recognises transforms by the ID in the
// pair.
void GameObject::CheckConsistency()
{
    Super::CheckConsistency();
    const SInt32 id = GetInstanceID();
    // 1. Duplicate entries.
    for (size_t i = 0; i < m_Component.size(); ++i) {
        const SInt32 componentID = GetObjectPointerInstanceID(m_Component[i].component);
        for (size_t j = i + 1; j < m_Component.size();) {
            // The first entry wins: in A, B, A the one at index 2 goes, leaving A, B.
            if (GetObjectPointerInstanceID(m_Component[j].component) == componentID) {
                ErasePair(m_Component, j);
                const std::string message =
                    FormatString("Object %s (named '%s') has multiple entries of the same %s component. Removing it!",
                                 GetClassName(), GetName(), ClassNameOf(m_Component[i].classID));
                VEXIL_ERROR_OBJECT(message.c_str(), id);
            } else {
                ++j;
            }
        }
    }
    // 2. Components that cannot be had.
    for (size_t i = 0; i < m_Component.size();) {
        const ComponentPair pair = m_Component[i];
        const SInt32 componentID = GetObjectPointerInstanceID(pair.component);
        if (IsObjectAvailable(componentID)) {
            ++i;
            continue;
        }
        if (pair.classID == 17) {
            // A class this system does not have: the stale object goes without a message.
            DestroyObjectByInstanceID(componentID);
        } else {
            const std::string message = FormatString(
                "Component %s could not be loaded when loading game object. Cleaning up!", ClassNameOf(pair.classID));
            VEXIL_ERROR_OBJECT(message.c_str(), id);
        }
        ErasePair(m_Component, i);
    }
    // 3. Class IDs from the components themselves.
    for (ComponentPair& pair : m_Component) {
        // The component's own answer replaces the stored ID, because the lookups by class trust
        // the pair and cast on the strength of it.
        if (pair.component != nullptr)
            pair.classID = pair.component->ClassIDQuery();
    }
    // 4. Back references.
    for (size_t i = 0; i < m_Component.size();) {
        const ComponentPair pair = m_Component[i];
        if (pair.component == nullptr) {
            const std::string message =
                std::string("Failed to load component (") + ClassNameOf(pair.classID) + ")! Removing it!";
            VEXIL_ERROR_OBJECT(message.c_str(), id);
            ErasePair(m_Component, i);
            continue;
        }
        // An ownerless component is adopted and stays. One that names another game object is only
        // dropped from this list; its back reference is left as it is.
        GameObject* owner = pair.component->GetGameObjectPtr();
        if (owner == nullptr) {
            pair.component->SetGameObjectInternal(this);
            const std::string message = std::string("Component (") + pair.component->GetClassName() +
                                        ") has a broken GameObject reference. Fixing!";
            VEXIL_ERROR_OBJECT(message.c_str(), id);
        } else if (owner != this) {
            const std::string message =
                std::string("Failed to load component (") + pair.component->GetClassName() + ")! Removing it!";
            VEXIL_ERROR_OBJECT(message.c_str(), id);
            pair.component->SetHideFlags(Object::kHideAndDontSave);
            ErasePair(m_Component, i);
            continue;
        }
        ++i;
    }
    // 5. Exactly one transform.
    int transformCount = 0;
    // A count of 0 is not reported here, since the helper has already logged that it added a
    // transform. A count above 1 means either a merge or, for a persistent object, an early stop
    // with the list untouched.
    if (!EnsureUniqueTransformCounting(false, false, transformCount) && transformCount > 1) {
        if (IsPersistent())
            VEXIL_ERROR_OBJECT(
                "Prefab has multiple Transform components! Removing them automatically would not be safe.", id);
        else
            VEXIL_ERROR_OBJECT("GameObject has multiple Transform components! Merged into single one.", id);
    }
}

bool GameObject::EnsureUniqueTransform(bool preferLater, bool allowPersistent)
{
    int count = 0;
    return EnsureUniqueTransformCounting(preferLater, allowPersistent, count);
}

// Keeps one transform, merges every further one into it and moves the survivor to the front. The
// count includes the merged ones, so the result is false after a repair too: true means that
// exactly one was found, not that one exists now.
bool GameObject::EnsureUniqueTransformCounting(bool preferLater, bool allowPersistent, int& count)
{
    count = 0;
    Transform* kept = nullptr;
    size_t keptIndex = 0;
    bool mixedMerged = false;
    for (size_t i = 0; i < m_Component.size();) {
        const ComponentPair pair = m_Component[i];
        if (pair.component == nullptr || !IsTransformClassID(pair.classID)) {
            ++i;
            continue;
        }
        ++count;
        Transform* found = static_cast<Transform*>(pair.component);
        if (kept == nullptr) {
            kept = found;
            keptIndex = i++;
            continue;
        }
        // This is reached at the second transform, before anything has been merged or moved, so a
        // refused persistent object stays exactly as it was.
        if (!allowPersistent && IsPersistent())
            return false;
        const bool sameClass = found->GetClassID() == kept->GetClassID();
        // The kept transform's values stand here; only hierarchy links are taken over. Values are
        // copied just once, at the first meeting of the two transform classes.
        if (sameClass || mixedMerged) {
            MergeTransform(*found, *kept, false);
            ErasePair(m_Component, i);
            DeleteObject(found);
            continue;
        }
        mixedMerged = true;
        // Of two different classes the RectTransform survives when it comes first, taking the
        // other's values. Otherwise the later one survives, which is always the case with
        // preferLater.
        if (kept->GetClassID() == kRectTransformClassID && !preferLater) {
            MergeTransform(*found, *kept, true);
            ErasePair(m_Component, i);
            DeleteObject(found);
            continue;
        }
        MergeTransform(*kept, *found, true);
        // The index stays put because erasing an earlier pair shifts the next unread one into it.
        // With kept at 1 and found at 3, found ends up at 2 and index 3 is the next to examine.
        ErasePair(m_Component, keptIndex);
        DeleteObject(kept);
        kept = found;
        keptIndex = i - 1;  // the removal before it moved it down one place
    }
    if (kept == nullptr) {
        VEXIL_ERROR_OBJECT("Transform component could not be found on game object. Adding one!", GetInstanceID());
        kept = static_cast<Transform*>(AddComponentUnchecked(*this, Transform::GetClassIDStatic(), nullptr, nullptr));
        // The added transform must be attached to this object, or the index lookup below would
        // give -1.
        if (kept == nullptr || kept->GetGameObjectPtr() != this)
            return false;
        keptIndex = size_t(GetComponentIndex(kept));
    }
    // Swaps instead of shifting, so only two entries change place: A, B, T becomes T, B, A.
    if (keptIndex != 0) {
        const ComponentPair first = m_Component[0];
        m_Component[0] = m_Component[keptIndex];
        m_Component[keptIndex] = first;
    }
    return count == 1;
}

void MergeTransform(Transform& from, Transform& into, bool copyValues)
{
    into.m_SendChanged = from.m_SendChanged;
    if (Transform* parent = from.m_Father) {
        from.m_Father = nullptr;
        const int index = parent->FindChild(&from);
        // FindChild returns the child count when nothing matches, so a smaller index is a real
        // slot. Taking over that slot keeps the sibling order: P, from, Q becomes P, into, Q. If
        // into already has a parent, it stays there and from is just removed.
        if (into.m_Father == nullptr && index < parent->GetChildrenCount()) {
            parent->m_Children[size_t(index)] = &into;
            into.m_Father = parent;  // the child list names it now: keep the link both ways
        } else {
            parent->RemoveChild(&from);
        }
    }
    for (size_t i = 0; i < from.m_Children.size(); ++i) {
        Transform* child = from.m_Children[i];
        if (child == nullptr || child == &into)
            continue;
        // Every child leaves `from`, which is about to be deleted, even one `into` already lists.
        child->m_Father = &into;
        if (into.FindChild(child) == into.GetChildrenCount())
            into.m_Children.push_back(child);
    }
    from.m_Children.clear();
    if (copyValues) {
        into.m_LocalPosition = from.m_LocalPosition;
        into.AfterMergedLocalPosition(from.m_LocalPosition);
        into.m_LocalRotation = from.m_LocalRotation;
        into.m_LocalScale = from.m_LocalScale;
        // The local values were written directly to the fields, so the change flags have to be
        // raised by hand.
        into.m_PendingChanges |= kPositionChanged | kRotationChanged | kScaleChanged;
        into.UpdateTransformType();
    }
}

// ---- Field walk ----

template <class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(kSerializedVersion);
    bool storedBeforeVersion4 = false;
    // Only checked reads can ask for the stored version; for every other kind the flag stays false
    // and m_IsActive is taken as transferred.
    if constexpr (kIsCheckedReadKind<TransferFunction>)
        storedBeforeVersion4 = transfer.StoredVersionAtMost(3);

    if (!transfer.HasFlag(kSkipGameObjectReference))
        TransferComponents(transfer);
    transfer.Transfer(m_Layer, "m_Layer");
    TransferConstantString(transfer, m_Name, "m_Name", 0);
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");

    // Older data of prefabs and assets did not store the flag meaningfully: they read as active.
    if (storedBeforeVersion4 && IsPersistent())
        m_IsActive = true;
}

template <class TransferFunction>
void GameObject::TransferComponents(TransferFunction& transfer)
{
    std::vector<ComponentPairRecord> records;
    if constexpr (!kIsTypeTreeKind<TransferFunction>) {
        if constexpr (TransferFunction::kIsWriting || kIsRemapKind<TransferFunction> ||
                      kIsCheckedReadKind<TransferFunction>) {
            // A checked read also starts from the current list, so that a field absent from the
            // data leaves the records equal to their copy and the list can be kept.
            records.resize(m_Component.size());
            for (size_t i = 0; i < m_Component.size(); ++i) {
                records[i].first = m_Component[i].classID;
                records[i].second.SetInstanceID(GetObjectPointerInstanceID(m_Component[i].component));
            }
        }
    }
    const std::vector<ComponentPairRecord> before = records;
    transfer.Transfer(records, "m_Component", kSceneReferenceMetaFlags);
    if constexpr (kIsTypeTreeKind<TransferFunction> || TransferFunction::kIsWriting) {
        return;
    } else {
        // A plain read starts with empty records, so equality there means that an empty list was
        // stored. It must not return early, or old components would remain.
        if (records == before && (kIsRemapKind<TransferFunction> || kIsCheckedReadKind<TransferFunction>))
            return;  // nothing remapped, or the field absent: the list stays
        const bool threaded = !kIsRemapKind<TransferFunction> && ReadsReferencesThreaded(transfer);
        // The new entries are uninitialised, so the loop below has to write both fields of each.
        // If the resize fails, the list is emptied instead of keeping entries that match no
        // record.
        if (!m_Component.resize_uninitialized(records.size())) {
            m_Component.clear();
            return;
        }
        // An entry that does not resolve to a component reads as null; the consistency check drops it.
        for (size_t i = 0; i < records.size(); ++i) {
            m_Component[i].classID = records[i].first;
            m_Component[i].component = static_cast<Component*>(ResolveObjectPointerForRead(
                records[i].second.GetInstanceID(), threaded, Component::GetClassIDStatic()));
        }
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(GameObject, 1, false)
VEXIL_INSTANTIATE_TRANSFERS(GameObject)

}  // namespace Vexil

void RegisterSceneGraphClassLifecycles()
{
    SetClassLifecycleCallbacks(EditorExtension::GetClassIDStatic(), &EditorExtension::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(NamedObject::GetClassIDStatic(), &NamedObject::RegisterClass, nullptr, nullptr, nullptr);
    // Of the classes registered here, only this one has shared state to create and free, so only
    // it passes start-up and clean-up callbacks.
    SetClassLifecycleCallbacks(Vexil::GameObject::GetClassIDStatic(), &Vexil::GameObject::RegisterClass,
                               &Vexil::GameObject::InitializeClass, nullptr, &Vexil::GameObject::CleanupClass);
    SetClassLifecycleCallbacks(Vexil::Component::GetClassIDStatic(), &Vexil::Component::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(Transform::GetClassIDStatic(), &Transform::RegisterClass, nullptr, nullptr, nullptr);
}
