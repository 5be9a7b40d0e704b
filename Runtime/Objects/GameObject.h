#pragma once
// GameObject: the scene entity. A named object with a layer, a tag, its own active flag and an ordered list
// of components (the Transform first); activation and deactivation walk its transform hierarchy.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ConstantString.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/ListNode.h"

class Transform;
class LoadedObjectQueue;

namespace Vexil {

class GameObject;

// One entry of a game object's component list: the component's class ID (a copy of its header's) and the
// component. 16 bytes.
struct ComponentPair {
    SInt32 classID;
    Component* component;
};

// A node of the two active game-object lists (sentinel heads, owner null there).
typedef ListNode<GameObject> GameObjectListNode;

class GameObject : public EditorExtension {
    VEXIL_DECLARE_OBJECT_CLASS(GameObject, EditorExtension)
public:
    typedef dynamic_array<ComponentPair> Container;

    GameObject(MemoryLabel label, ObjectCreationMode mode);
    ~GameObject() override;

    // Object operations.
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    void SetHideFlags(UInt32 flags) override;

    // Activation.
    bool IsActive() const { return m_IsActive; }
    // The own flag alone, without the activation walk (SetActiveRecursively sets a subtree, then walks once).
    void SetActiveFlagInternal(bool active) { m_IsActive = active; }
    // Answered from the cache in line once the activation walk has computed it.
    bool IsActiveInHierarchy()
    {
        return m_IsActiveCached != kActiveUnknown ? m_IsActiveCached != 0 : ComputeActiveInHierarchy();
    }
    void SetActive(bool active);
    void Activate();
    void Deactivate(int operation);
    void SetActiveRecursively(bool active);
    // The transform's parent changed: the activation walk runs again when the cache has been computed.
    void TransformParentHasChanged();
    bool IsActivating() const { return m_IsActivating != 0; }
    bool IsDestroying() const { return m_IsDestroying != 0; }
    // Destruction begins: the flag is set and every component hears of it.
    void WillDestroyGameObject();

    // Layer 0-31, tag index (0 untagged).
    UInt32 GetLayer() const { return m_Layer; }
    void SetLayer(UInt32 layer);
    UInt16 GetTag() const { return m_Tag; }
    void SetTag(UInt16 tag);

    // Components.
    int GetComponentCount() const { return int(m_Component.size()); }
    Component& GetComponentAtIndex(int index) const { return *m_Component[size_t(index)].component; }
    int GetComponentClassIDAtIndex(int index) const { return m_Component[size_t(index)].classID; }
    const Container& GetComponentContainer() const { return m_Component; }
    // Appends, hands on the hide flags, sets the back reference, awakes it and tells the other components.
    void AddComponentInternal(Component* component);
    // Appends and sets the back reference only.
    void AddComponentWithoutNotification(Component* component);
    // Detaches the component (it is not destroyed) and tells the remaining components.
    void RemoveComponentAtIndex(int index);
    int GetComponentIndex(const Component* component) const;
    Component* FindComponentByClassID(int classID) const;
    Component* FindComponentDerivedFrom(int classID) const;
    int CountDerivedComponents(int classID) const;
    // The first component whose class derives from a class the given class conflicts with, or null.
    Component* FindConflictingComponent(int classID) const;
    // The first component of class Transform (4) or RectTransform (224).
    Transform* FindTransform() const;
    // The Transform after load repair: pair 0 when it is one.
    Transform* GetTransformPtr() const;

    // Messages.
    void SendMessageToComponents(const MessageIdentifier& message, MessageData& data);
    bool HasMessageReceiver(const MessageIdentifier& message) const;
    UInt32 GetSupportedMessages() const { return m_SupportedMessages; }
    // The OR of every component's message mask; components hear of a change.
    void UpdateMessageMask();

    // Instantiation: layer, tag, own active flag and name of the source; the hierarchy cache starts unknown.
    void CopyStateForClone(const GameObject& source);
    void ReserveComponents(size_t count) { m_Component.reserve(count); }

    // Load repair: exactly one Transform, at index 0; true when exactly one was found.
    bool EnsureUniqueTransform(bool preferLater, bool allowPersistent);

    // Relinks the object into the list its tag selects, or out of both when inactive.
    void UpdateActiveGONode();
    const GameObjectListNode& GetActiveGONode() const { return m_ActiveGONode; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The serialized layout version (older data is checked at read).
    static constexpr SInt32 kSerializedVersion = 4;
    // Start-up and clean-up of the class: the active lists, and the message handler table at the end.
    static void InitializeClass();
    static void CleanupClass();

private:
    bool ComputeActiveInHierarchy();
    void ActivateAwakeRecursively(int operation);
    void ActivateAwakeRecursivelyInternal(int operation, ::LoadedObjectQueue& queue);
    bool EnsureUniqueTransformCounting(bool preferLater, bool allowPersistent, int& count);
    template <class TransferFunction>
    void TransferComponents(TransferFunction& transfer);

    static constexpr UInt8 kActiveUnknown = 255;

    Container m_Component;
    UInt32 m_Layer;
    UInt16 m_Tag;
    bool m_IsActive;         // one byte, 0 or 1
    UInt8 m_IsActiveCached;  // 0, 1, or kActiveUnknown
    UInt8 m_IsDestroying;
    UInt8 m_IsActivating;
    UInt32 m_SupportedMessages;
    ConstantString m_Name;
    GameObjectListNode m_ActiveGONode;
};

// The heads of the two active lists: [0] active objects with a tag, [1] those without. Walking a list from
// its head through `prev` meets the objects in the order they were linked, the earliest first. Null before
// the class's start-up.
GameObjectListNode* GetActiveGameObjectLists();

// Moves `from`'s hierarchy links (and, with copyValues, its local values) to `into`; used by the repair.
void MergeTransform(Transform& from, Transform& into, bool copyValues);

}  // namespace Vexil

// The lifecycle entries of the scene-graph classes (EditorExtension 18, NamedObject 130, GameObject 1,
// Component 2, Transform 4) for the class registration list; GameObject's start-up creates the active lists
// and its clean-up frees them and the message handler table.
void RegisterSceneGraphClassLifecycles();

// The RectTransform's class ID: a transform like Transform (class 4) for every hierarchy rule.
constexpr int kRectTransformClassID = 224;
inline bool IsTransformClassID(int classID) { return classID == 4 || classID == kRectTransformClassID; }
