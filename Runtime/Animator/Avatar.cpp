/*
 * Loads, checks and releases one avatar constant whose memory belongs to the object's own
 * allocator. Transfer builds the constant if there is none, fills it, and on reads hands it to
 * ValidateConstant, which replaces whatever part is damaged. SetConstant sends a ready-made
 * constant through the same check. AwakeFromLoad and MainThreadCleanup then tell the registered
 * users that the data changed or is going away.
 */
#include "Runtime/Animator/Avatar.h"

#include "Runtime/Animator/Internal/NameTable.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"

Avatar::Avatar(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_Users(this) {}

Avatar::~Avatar()
{
    m_Users.Clear();
    // The constant lives inside m_Allocator, so the pointer is dropped before its memory is
    // released.
    m_Avatar = nullptr;
    m_Allocator.Release();
}

void Avatar::InitializeClass()
{
    RegisterFieldRename("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterFieldRename("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
}

void Avatar::NotifyUsers()
{
    MessageData data;
    m_Users.SendMessage(kOnDidModifyAvatar, data);
}

void Avatar::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    NotifyUsers();
}

void Avatar::MainThreadCleanup()
{
    // Users hear about it before the base class cleanup starts.
    NotifyUsers();
    Super::MainThreadCleanup();
}

void Avatar::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_Avatar != nullptr)
        kinetra::AvatarCheckConsistency(*m_Avatar, m_Allocator);
}

void Avatar::ValidateConstant()
{
    if (m_Avatar == nullptr)
        return;
    std::string field;
    const kinetra::AvatarCheck check = kinetra::ValidateAvatarConstant(*m_Avatar, &field);
    if (check == kinetra::kAvatarValid)
        return;
    // Valid data has already returned, so any result other than kAvatarEmpty takes the milder
    // path, which keeps the constant and replaces only its human part.
    const bool empty = check == kinetra::kAvatarEmpty;
    const std::string message = std::string("The Avatar '") + GetName() + "' is damaged (" + field +
                                " points outside its data); it loads as " +
                                (empty ? "an empty avatar." : "a non-human avatar.");
    VEXIL_ERROR_OBJECT(message.c_str(), GetInstanceID());
    if (empty) {
        m_Avatar = nullptr;
        m_Allocator.Release();
        m_Avatar = m_Allocator.Construct<kinetra::AvatarConstant>();
    } else {
        // A fresh Human has no skeleton; the maps that pointed into it go with it.
        m_Avatar->m_Human = m_Allocator.Construct<kinetra::Human>();
        m_Avatar->m_HumanSkeletonIndexArray.Resize(0, m_Allocator);
        m_Avatar->m_HumanSkeletonReverseIndexArray.Resize(0, m_Allocator);
    }
}

void Avatar::SetConstant(kinetra::AvatarConstant* constant)
{
    // Null is accepted, since validation returns early on it.
    m_Avatar = constant;
    ValidateConstant();
}

template <class TransferFunction>
void Avatar::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    void* const previousUserData = transfer.GetUserData();
    // Lets code reached through the transfer find the blob allocator while the constant is
    // processed; the earlier pointer is restored before the name table.
    transfer.SetUserData(static_cast<kinetra::memory::Allocator*>(&m_Allocator));
    // Must precede the constant, because on a read this value sizes the reservation below.
    transfer.Transfer(m_AvatarSize, "m_AvatarSize");
    if constexpr (!kIsTypeTreeKind<TransferFunction> && !kIsRemapKind<TransferFunction>) {
        if (m_Avatar == nullptr) {
            m_Allocator.ReserveRecorded(m_AvatarSize);
            m_Avatar = m_Allocator.Construct<kinetra::AvatarConstant>();
        }
    }
    if constexpr (!kIsRemapKind<TransferFunction>) {
        if (m_Avatar != nullptr) {
            transfer.Transfer(*m_Avatar, "m_Avatar");
        } else {
            // Only type tree passes get here with no constant; a temporary describes the layout
            // without touching the allocator.
            kinetra::AvatarConstant declared;
            transfer.Transfer(declared, "m_Avatar");
        }
    }
    transfer.SetUserData(previousUserData);
    animator_internal::TransferNameTable(transfer, m_TOS, "m_TOS");
    if constexpr (TransferFunction::kIsReading)
        ValidateConstant();
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Avatar, 90, false)
VEXIL_INSTANTIATE_TRANSFERS(Avatar)
