#pragma once
// The bodies behind VEXIL_DECLARE_OBJECT_CLASS, for the .cpp of each class: registration, the factory and
// the six virtual transfers, which all follow one pattern:
// - type tree: the walk is entered as field "Base" of the class's name, so the root node of every object's
//   tree is "Base" and inherited fields have no node of their own;
// - checked read: the stored "Base" is entered; absent: nothing is read; found: the class's walk; of another
//   type: the converter handed back, when there is one;
// - the binary kinds and the reference remap: the class's walk with nothing around it.
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Internal/ObjectStoragePool.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

#include <new>

// A class that declares kPooledStorage true (and the classes derived from it) keeps its objects in an
// ObjectStoragePool of their size. Not in the sanitizer builds, where every object is a heap block of its own.
template <class ClassName>
constexpr bool UsesPooledStorage()
{
#if VEXIL_MALLOC_PASSTHROUGH
    return false;
#else
    if constexpr (requires { ClassName::kPooledStorage; })
        return ClassName::kPooledStorage;
    else
        return false;
#endif
}

// Concrete classes allocate with NewWithLabel under the caller's label (alignment 16), or from their
// pool; abstract ones produce nothing.
template <class ClassName, bool kAbstract>
Object* ProduceObjectOfClass(MemoryLabel label, ObjectCreationMode mode)
{
    if constexpr (kAbstract) {
        return nullptr;
    } else {
        void* memory = UsesPooledStorage<ClassName>()
                           ? AllocatePooledObjectMemory(sizeof(ClassName))
                           : NewWithLabel(sizeof(ClassName), label, 0, 16, __FILE__, __LINE__);
        if (memory == nullptr)
            return nullptr;
        return new (memory) ClassName(label, mode);
    }
}

template <class ClassName>
void TransferObjectTypeTree(ClassName& object, TypeTreeTransfer& transfer)
{
    transfer.EnterField(CommonString(kCommonStringBase), ClassName::GetClassStringStatic(), &object, 0);
    object.Transfer(transfer);
    transfer.LeaveField();
}

template <class ClassName>
void TransferObjectCheckedRead(ClassName& object, CheckedReadTransfer& transfer)
{
    TypeConverter converter = nullptr;
    const int result =
        transfer.EnterField(CommonString(kCommonStringBase), ClassName::GetClassStringStatic(), &converter, true);
    if (result == CheckedReadTransfer::kFieldAbsent)
        return;
    if (result > 0)
        object.Transfer(transfer);
    else if (converter != nullptr)
        converter(&object, transfer);
    transfer.LeaveField();
}

#define VEXIL_IMPLEMENT_OBJECT_CLASS_WITH_FLAG(ClassName, classID, isAbstract, flag)                                 \
    int ClassName::GetClassIDStatic() { return (classID); }                                                          \
    const char* ClassName::GetClassStringStatic() { return #ClassName; }                                             \
    [[maybe_unused]] bool ClassName::IsAbstractStatic() { return (isAbstract); }                                     \
    int ClassName::ClassIDQuery() const { return (classID); }                                                        \
    Object* ClassName::Produce(MemoryLabel label, ObjectCreationMode mode)                                           \
    {                                                                                                                \
        return ProduceObjectOfClass<ClassName, (isAbstract)>(label, mode);                                           \
    }                                                                                                                \
    void ClassName::RegisterClass()                                                                                  \
    {                                                                                                                \
        if (GetClassRecord(Super::GetClassIDStatic()) == nullptr)                                                    \
            Super::RegisterClass();                                                                                  \
        AddClassToRegistry((classID), Super::GetClassIDStatic(), #ClassName, sizeof(ClassName), &ClassName::Produce, \
                           (isAbstract), (flag));                                                                    \
    }                                                                                                                \
    void ClassName::VirtualRedirectTransfer(BinaryWriteTransfer& transfer) { Transfer(transfer); }                   \
    void ClassName::VirtualRedirectTransfer(BinaryReadTransfer& transfer) { Transfer(transfer); }                    \
    void ClassName::VirtualRedirectTransfer(PPtrRemapTransfer& transfer) { Transfer(transfer); }                     \
    void ClassName::VirtualRedirectTransfer(SwappedBinaryReadTransfer& transfer) { Transfer(transfer); }             \
    void ClassName::VirtualRedirectTransfer(TypeTreeTransfer& transfer) { TransferObjectTypeTree(*this, transfer); } \
    void ClassName::VirtualRedirectTransfer(CheckedReadTransfer& transfer)                                           \
    {                                                                                                                \
        TransferObjectCheckedRead(*this, transfer);                                                                  \
    }

// The registration of almost every class passes flag 0.
#define VEXIL_IMPLEMENT_OBJECT_CLASS(ClassName, classID, isAbstract) \
    VEXIL_IMPLEMENT_OBJECT_CLASS_WITH_FLAG(ClassName, classID, isAbstract, 0)
