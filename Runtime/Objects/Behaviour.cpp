#include "Runtime/Objects/Behaviour.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Internal/SceneTransferHelpers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"

namespace {
// "m_Enabled": a plain value (meta flag 1) that the editor shows as a toggle (0x100).
constexpr UInt32 kEnabledMetaFlags = 0x101;
}  // namespace

Behaviour::Behaviour(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode), m_Enabled(1), m_IsAdded(0) {}

// Only the Component part: a behaviour still in its lists is unlinked by the nodes its class embeds.
Behaviour::~Behaviour() = default;

void Behaviour::Update() {}
void Behaviour::FixedUpdate() {}
void Behaviour::LateUpdate() {}

bool Behaviour::IsGameObjectActive() const { return m_GameObject != nullptr && m_GameObject->IsActiveInHierarchy(); }

void Behaviour::SetEnabled(bool enabled)
{
    if (enabled == (m_Enabled != 0))
        return;
    m_Enabled = enabled ? 1 : 0;
    UpdateEnabledState(IsGameObjectActive());
}

void Behaviour::UpdateEnabledState(bool activeInHierarchy)
{
    if (activeInHierarchy) {
        if (m_IsAdded == m_Enabled)
            return;
        if (m_Enabled != 0) {
            m_IsAdded = 1;
            AddToManager();
            return;
        }
    } else if (m_IsAdded == 0) {
        return;
    }
    m_IsAdded = 0;
    RemoveFromManager();
}

void Behaviour::AwakeFromLoad(int awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    UpdateEnabledState(IsGameObjectActive());
}

void Behaviour::Deactivate(int)
{
    if (m_IsAdded == 0)
        return;
    m_IsAdded = 0;
    RemoveFromManager();
}

template <class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The flag holds no reference: the remap walk sees the Component part only.
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_Enabled, "m_Enabled", kEnabledMetaFlags);
        transfer.AlignTo4();
    }
}

void Behaviour::InitializeClass() { CreateBehaviourManagers(); }
void Behaviour::CleanupClass() { DestroyBehaviourManagers(); }

VEXIL_IMPLEMENT_OBJECT_CLASS(Behaviour, 8, true)
VEXIL_INSTANTIATE_TRANSFERS(Behaviour)

void RegisterBehaviourClassLifecycle()
{
    SetClassLifecycleCallbacks(Behaviour::GetClassIDStatic(), &Behaviour::RegisterClass, &Behaviour::InitializeClass,
                               nullptr, &Behaviour::CleanupClass);
}
