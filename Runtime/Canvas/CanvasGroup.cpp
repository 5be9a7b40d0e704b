/*
 * Holds a group's alpha and flags, and turns each change into one broadcast down the transform
 * tree. The setters, loading, a new parent and joining or leaving the manager all end in
 * NotifyGroupChanged. The message carries no values, so a receiver has to work out its alpha again
 * for itself; CanvasRenderer does this by marking its alpha dirty.
 */
#include "Runtime/Canvas/CanvasGroup.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>

namespace UI {

namespace {

constexpr UInt32 kCanvasGroupShownInInspector = 0x800;

// The cast relies on InitializeClass registering this handler under CanvasGroup's own class ID.
void CanvasGroupParentChanged(Object* receiver, int, MessageData&)
{
    static_cast<CanvasGroup*>(receiver)->NotifyGroupChanged();
}

}  // namespace

CanvasGroup::CanvasGroup(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

CanvasGroup::~CanvasGroup() = default;

template <class TransferFunction>
void CanvasGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Alpha, "m_Alpha", kCanvasGroupShownInInspector);
    transfer.Transfer(m_Interactable, "m_Interactable");
    transfer.Transfer(m_BlocksRaycasts, "m_BlocksRaycasts");
    transfer.Transfer(m_IgnoreParentGroups, "m_IgnoreParentGroups");
    transfer.AlignTo4();
}

VEXIL_IMPLEMENT_OBJECT_CLASS(CanvasGroup, 225, false)
VEXIL_INSTANTIATE_TRANSFERS(CanvasGroup)

void CanvasGroup::InitializeClass()
{
    RegisterMessageHandler(GetClassIDStatic(), kOnTransformParentChanged, CanvasGroupParentChanged, 0);
}

void CanvasGroup::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // The announcement is skipped only when both bits of 0x5 are set; a mode of 0x1 or 0x4 alone
    // still sends it.
    if ((awakeMode & 0x5) != 0x5)
        NotifyGroupChanged();
}

void CanvasGroup::CheckConsistency()
{
    Super::CheckConsistency();
    // NaN becomes 0 as well: no alpha outside 0..1 reaches the batches.
    m_Alpha = m_Alpha >= 0.0f ? std::min(m_Alpha, 1.0f) : 0.0f;
}

void CanvasGroup::AddToManager() { NotifyGroupChanged(); }

void CanvasGroup::RemoveFromManager() { NotifyGroupChanged(); }

void CanvasGroup::SetAlpha(float alpha)
{
    // The comparison is false for NaN, so NaN ends as 0 like a negative value: -0.5 gives 0 and
    // 1.5 gives 1.
    m_Alpha = alpha >= 0.0f ? std::min(alpha, 1.0f) : 0.0f;
    NotifyGroupChanged();
}

void CanvasGroup::SetIgnoreParentGroups(bool value)
{
    m_IgnoreParentGroups = value;
    NotifyGroupChanged();
}

void CanvasGroup::SetInteractable(bool value)
{
    m_Interactable = value;
    NotifyGroupChanged();
}

void CanvasGroup::SetBlocksRaycasts(bool value)
{
    m_BlocksRaycasts = value;
    NotifyGroupChanged();
}

void CanvasGroup::NotifyGroupChanged()
{
    // While the object is inactive a setter still stores its value, but nobody below hears of it
    // from here.
    if (!IsAttached() || !GetGameObject().IsActiveInHierarchy())
        return;
    if (Transform* transform = GetGameObject().GetTransformPtr()) {
        MessageData none;
        transform->BroadcastMessage(kOnCanvasGroupChanged, none);
    }
}

}  // namespace UI
