#pragma once
// Field walks shared by the scene classes, for their .cpp files only: names kept as ConstantStrings,
// direct object pointers stored as persistent references, arrays of such pointers, and the math values.
// Each helper serves every transfer kind; the kinds differ in what they do with a field, not in the walk.
//
// Direct pointers are stored as "PPtr<Class>" (m_FileID int, m_PathID SInt64). Reading resolves the ID at
// once; an ID that names an object of an unrelated class reads as null, so data can never make a pointer
// of one class point at an object of another.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/ConstantString.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/TransferKinds.h"

#include <string>
#include <vector>

class Object;

// Meta flags of the scene's reference fields and value fields.
constexpr UInt32 kSceneReferenceMetaFlags = 0x10041;  // m_GameObject, m_Component, m_Children
constexpr UInt32 kFatherMetaFlags = 0x10001;
constexpr UInt32 kTransformValueMetaFlags = 0x800 | 0x200000;

// The object a stored reference names, when its class is classID or derives from it; null otherwise.
Object* ResolveObjectPointerForRead(SInt32 instanceID, bool threaded, int classID);
SInt32 GetObjectPointerInstanceID(const Object* object);

// Whether references are resolved on the loading thread: only file-relative reads carry that meaning.
template <class TransferFunction>
bool ReadsReferencesThreaded(const TransferFunction& transfer)
{
    return transfer.HasFlag(kReadWriteFromSerializedFile) && transfer.HasFlag(kLoadingThreadRead);
}

// A ConstantString stored as "string". Read names belong to the String label.
template <class TransferFunction>
void TransferConstantString(TransferFunction& transfer, ConstantString& name, const char* fieldName, UInt32 metaFlags)
{
    if constexpr (kIsTypeTreeKind<TransferFunction>) {
        transfer.EnterField(fieldName, CommonString(kCommonStringString), &name, metaFlags);
        transfer.EnterArray(CommonString(kCommonStringArray), CommonString(kCommonStringArray), nullptr, 1);
        transfer.EnterField(CommonString(kCommonStringData), CommonString(kCommonStringChar), nullptr, 0);
        transfer.SetActiveByteSize(1);
        transfer.LeaveField();
        transfer.LeaveArray();
        transfer.AlignTo4();
        transfer.LeaveField();
    } else if constexpr (kIsRemapKind<TransferFunction>) {
        // A name holds no reference.
    } else if constexpr (TransferFunction::kIsWriting) {
        std::string text(name.c_str() != nullptr ? name.c_str() : "");
        transfer.Transfer(text, fieldName, metaFlags);
    } else if constexpr (kIsCheckedReadKind<TransferFunction>) {
        const std::string current(name.c_str() != nullptr ? name.c_str() : "");
        std::string text(current);
        transfer.Transfer(text, fieldName, metaFlags);
        if (text != current)  // absent or equal: the name stays
            name.Assign(text.c_str(), kMemString);
    } else {
        std::string text;
        transfer.Transfer(text, fieldName, metaFlags);
        name.Assign(text.c_str(), kMemString);
    }
}

// The persistent reference of one direct pointer.
template <class T, class TransferFunction>
void TransferObjectPointer(TransferFunction& transfer, T*& pointer, const char* fieldName, UInt32 metaFlags)
{
    SInt32 instanceID = GetObjectPointerInstanceID(pointer);
    if constexpr (kIsTypeTreeKind<TransferFunction>) {
        transfer.EnterField(fieldName, PPtr<T>::GetTypeString(), &pointer, metaFlags);
        transfer.VisitPPtr(instanceID);
        transfer.LeaveField();
    } else if constexpr (kIsRemapKind<TransferFunction>) {
        if (metaFlags != 0)
            transfer.EnterMetaFlags(metaFlags);
        const SInt32 before = instanceID;
        transfer.VisitPPtr(instanceID);
        if (instanceID != before)
            pointer = static_cast<T*>(ResolveObjectPointerForRead(instanceID, false, T::GetClassIDStatic()));
        if (metaFlags != 0)
            transfer.LeaveMetaFlags();
    } else if constexpr (TransferFunction::kIsWriting) {
        transfer.VisitPPtr(instanceID);
    } else if constexpr (kIsCheckedReadKind<TransferFunction>) {
        const int result = transfer.EnterField(fieldName, PPtr<T>::GetTypeString(), nullptr, true);
        if (result == CheckedReadTransfer::kFieldAbsent)
            return;
        if (result > 0) {
            transfer.VisitPPtr(instanceID);
            pointer = static_cast<T*>(
                ResolveObjectPointerForRead(instanceID, ReadsReferencesThreaded(transfer), T::GetClassIDStatic()));
        }
        transfer.LeaveField();
    } else {
        transfer.VisitPPtr(instanceID);
        pointer = static_cast<T*>(
            ResolveObjectPointerForRead(instanceID, ReadsReferencesThreaded(transfer), T::GetClassIDStatic()));
    }
}

// An array of direct pointers stored as a "vector" of "PPtr<Class>". The reading kinds go through the
// serialization layer's array walk, which refuses a stored count the remaining bytes cannot hold before
// anything grows.
template <class T, class TransferFunction>
void TransferObjectPointerArray(TransferFunction& transfer, dynamic_array<T*>& pointers, const char* fieldName,
                                UInt32 metaFlags)
{
    std::vector<PPtr<T>> references;
    if constexpr (!kIsTypeTreeKind<TransferFunction>) {
        if constexpr (TransferFunction::kIsWriting || kIsRemapKind<TransferFunction> ||
                      kIsCheckedReadKind<TransferFunction>) {
            references.reserve(pointers.size());
            for (T* pointer : pointers)
                references.push_back(PPtr<T>::FromInstanceID(GetObjectPointerInstanceID(pointer)));
        }
    }
    const std::vector<PPtr<T>> before = references;
    transfer.Transfer(references, fieldName, metaFlags);
    if constexpr (kIsTypeTreeKind<TransferFunction> || TransferFunction::kIsWriting) {
        return;
    } else {
        const bool threaded = !kIsRemapKind<TransferFunction> && ReadsReferencesThreaded(transfer);
        if (kIsRemapKind<TransferFunction> && references == before)
            return;
        if (kIsCheckedReadKind<TransferFunction> && references == before && references.size() == pointers.size())
            return;  // absent, or the same references: the pointers stay
        if (!pointers.resize_uninitialized(references.size())) {
            pointers.clear();
            return;
        }
        for (size_t i = 0; i < references.size(); ++i)
            pointers[i] = static_cast<T*>(
                ResolveObjectPointerForRead(references[i].GetInstanceID(), threaded, T::GetClassIDStatic()));
    }
}

// The stored layouts of the math values: "Vector3f" {x, y, z} and "Quaternionf" {x, y, z, w}, all "float".
void TransferVector3f(Vector3f& value, CheckedReadTransfer& transfer);
void TransferQuaternionf(Quaternionf& value, CheckedReadTransfer& transfer);

template <class TransferFunction, class Value>
void TransferMathValue(TransferFunction& transfer, Value& value, const char* fieldName, const char* typeName,
                       UInt32 metaFlags)
{
    constexpr int kCount = sizeof(Value) / sizeof(float);
    static const char* const kNames[4] = {"x", "y", "z", "w"};
    float* components = &value.x;
    if constexpr (kIsTypeTreeKind<TransferFunction>) {
        transfer.EnterField(fieldName, typeName, &value, metaFlags);
        for (int i = 0; i < kCount; ++i)
            transfer.Transfer(components[i], kNames[i]);
        transfer.LeaveField();
    } else if constexpr (kIsRemapKind<TransferFunction>) {
        // No references.
    } else if constexpr (kIsCheckedReadKind<TransferFunction>) {
        TypeConverter converter = nullptr;
        const int result = transfer.EnterField(fieldName, typeName, &converter, true);
        if (result == CheckedReadTransfer::kFieldAbsent)
            return;
        if (result > 0) {
            if constexpr (kCount == 3)
                TransferVector3f(value, transfer);
            else
                TransferQuaternionf(value, transfer);
        } else if (converter != nullptr) {
            converter(&value, transfer);
        }
        transfer.LeaveField();
    } else {
        for (int i = 0; i < kCount; ++i)
            transfer.Transfer(components[i], kNames[i]);
    }
}
