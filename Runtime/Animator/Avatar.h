#pragma once
// The Avatar asset (90): one character rig for the animation runtime, its avatar constant a blob in a chained
// allocator of its own, and a name table. Every read validates the constant: a bad skeleton makes an empty avatar,
// a bad human map a non-human one, each with an error naming the asset and the field. Its users (animators) are
// told "OnDidModifyAvatar" after each load and before it goes.
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Player/UserList.h"

#include <map>
#include <string>

class Avatar : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(Avatar, NamedObject)
public:
    Avatar(MemoryLabel label, ObjectCreationMode mode);
    ~Avatar() override;

    void AwakeFromLoad(int awakeMode) override;
    void MainThreadCleanup() override;
    // Rebuilds the human-to-avatar node map when it does not have one entry per human node.
    void CheckConsistency() override;

    const kinetra::AvatarConstant* GetAsset() const { return m_Avatar; }
    bool IsHuman() const { return m_Avatar != nullptr && kinetra::IsHumanAvatar(*m_Avatar); }
    UserList& GetUserList() { return m_Users; }
    kinetra::memory::ChainedAllocator& GetBlobAllocator() { return m_Allocator; }
    UInt32 GetAvatarSize() const { return m_AvatarSize; }
    // Takes a constant built in the blob allocator (a builder's output); validated like a read one.
    void SetConstant(kinetra::AvatarConstant* constant);

    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::map<UInt32, std::string> m_TOS;

private:
    void ValidateConstant();
    void NotifyUsers();

    kinetra::memory::ChainedAllocator m_Allocator{4096};
    kinetra::AvatarConstant* m_Avatar = nullptr;
    UInt32 m_AvatarSize = 0;
    UserList m_Users;
};
