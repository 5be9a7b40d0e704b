#pragma once
// Component: the base of everything that lives on a game object (Transform, renderers, colliders,
// behaviours ...). It points back to its game object, which owns the ordered list of components.
#include "Runtime/Objects/EditorExtension.h"

class MessageIdentifier;
struct MessageData;

// Why Component::Deactivate runs.
enum DeactivateOperation : int {
    kNormalDeactivate = 0,                      // SetActive(false), or the parent changed
    kWillDestroySingleComponentDeactivate = 1,  // the component alone is being destroyed
    kWillDestroyGameObjectDeactivate = 2,       // its game object is being destroyed
};

namespace Vexil {

class GameObject;

class Component : public EditorExtension {
    VEXIL_DECLARE_OBJECT_CLASS(Component, EditorExtension)
public:
    Component(MemoryLabel label, ObjectCreationMode mode);
    ~Component() override;

    // The operations Component adds to Object's, in virtual-table order.
    // The component's share of its game object's message mask.
    virtual UInt32 GetMessageMask();
    // The game object's combined mask changed.
    virtual void MessageMaskChanged(UInt32 mask);
    // Its game object begins destruction.
    virtual void WillDestroyComponent();
    // It leaves the active hierarchy, or is destroyed (DeactivateOperation).
    virtual void Deactivate(int operation);

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    // The game object's name; the class name while detached.
    const char* GetName() const override;
    void SetName(const char* name) override;

    GameObject* GetGameObjectPtr() const { return m_GameObject; }
    GameObject& GetGameObject() const { return *m_GameObject; }
    bool IsAttached() const { return m_GameObject != nullptr; }
    // Only the game object's component list and its repair change the back reference.
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject = gameObject; }

    // To every component of its game object that handles the message; nothing while detached.
    void SendMessageToGameObject(const MessageIdentifier& message, MessageData& data);
    // To this component alone, when its class handles the message.
    void HandleMessage(const MessageIdentifier& message, MessageData& data);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    GameObject* m_GameObject;  // serialized as PPtr<GameObject>
};

}  // namespace Vexil
