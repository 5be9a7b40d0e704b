/*
 * Gives every component its link to the game object: names and outgoing messages are passed on
 * through the back pointer, and the virtual hooks have empty defaults for derived classes to
 * override. While detached, the name falls back to the class name, and renaming or sending does
 * nothing.
 */
#include "Runtime/Objects/Component.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Internal/SceneTransferHelpers.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectClassImplementation.h"

namespace Vexil {

Component::Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode), m_GameObject(nullptr)
{
}
Component::~Component() = default;

UInt32 Component::GetMessageMask() { return 0; }
void Component::MessageMaskChanged(UInt32) {}
void Component::WillDestroyComponent() {}
void Component::Deactivate(int) {}
void Component::AwakeFromLoad(int) {}

// Repairs one direction only: when the back pointer is set but the game object's list lacks this
// component (index -1), it logs an error and adds the component to the list. A detached component
// is left alone.
void Component::CheckConsistency()
{
    if (m_GameObject == nullptr || m_GameObject->GetComponentIndex(this) != -1)
        return;
    const std::string message =
        FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.", GetClassName());
    VEXIL_ERROR_OBJECT(message.c_str(), m_GameObject->GetInstanceID());
    m_GameObject->AddComponentInternal(this);
}

const char* Component::GetName() const { return m_GameObject != nullptr ? m_GameObject->GetName() : GetClassName(); }

void Component::SetName(const char* name)
{
    if (m_GameObject != nullptr)
        m_GameObject->SetName(name);
}

void Component::SendMessageToGameObject(const MessageIdentifier& message, MessageData& data)
{
    if (m_GameObject != nullptr)
        m_GameObject->SendMessageToComponents(message, data);
}

void Component::HandleMessage(const MessageIdentifier& message, MessageData& data)
{
    // A class without a handler table, or a negative message ID, drops the message silently.
    const MessageHandlerTable* table = GetMessageHandlerTable();
    if (table != nullptr && message.messageID >= 0)
        table->HandleMessage(this, GetClassID(), message.messageID, data);
}

template <class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The flag leaves the back pointer out of the transfer, so m_GameObject then keeps its present
    // value.
    if (!transfer.HasFlag(kSkipGameObjectReference))
        TransferObjectPointer(transfer, m_GameObject, "m_GameObject", kSceneReferenceMetaFlags);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Component, 2, false)
VEXIL_INSTANTIATE_TRANSFERS(Component)

}  // namespace Vexil
