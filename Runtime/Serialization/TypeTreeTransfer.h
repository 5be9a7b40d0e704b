#pragma once
// The type-tree kind: reads and writes nothing; a field walk declares its layout as TypeTree nodes, with
// each field's byte offset inside the described object.
#include "Runtime/Serialization/SerializeTraits.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TypeTree.h"

class TypeTreeTransfer {
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;

    // The tree should hold its root only (TypeTree::Reset); the first field entered becomes the root.
    TypeTreeTransfer(TypeTree& tree, UInt32 flags, const void* objectData, SInt32 objectSize);
    // Script behaviours keep their serialized fields in their script object: offsets there get bit 31.
    void SetSecondaryData(const void* data, SInt32 size);

    UInt32 GetFlags() const { return m_Flags; }
    bool HasFlag(UInt32 flag) const { return (m_Flags & flag) != 0; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }

    template <class T>
    void TransferRoot(T& data, const char* typeName);
    template <class T>
    void Transfer(T& data, const char* name, UInt32 metaFlags = 0);
    void AlignTo4();
    void DeclareVersion(SInt32 version);
    void VisitPPtr(SInt32& instanceID);
    void TransferBlobSize(SInt32& size, const char* name, UInt32 metaFlags = 0);
    void TransferBlobBytes(SInt32, const void*) {}

    void EnterField(const char* name, const char* typeName, const void* data, UInt32 metaFlags);
    void LeaveField();
    void EnterArray(const char* name, const char* typeName, const void* sizeData, UInt32 metaFlags);
    void LeaveArray();
    // The node being declared.
    TypeTreeNode& GetActiveNode() { return m_Tree.GetNode(TypeTreeCursor(&m_Tree, m_OpenNodes.back())); }
    void SetActiveByteSize(SInt32 size) { GetActiveNode().m_ByteSize = size; }

private:
    template <class T>
    void DeclareValue(T& data);

    UInt32 m_Flags;
    void* m_UserData;
    TypeTree& m_Tree;
    std::vector<SInt32> m_OpenNodes;  // the node being filled is the last; empty until the root is entered
    const char* m_ObjectData;
    SInt32 m_ObjectSize;
    const char* m_SecondaryData;
    SInt32 m_SecondarySize;
    SInt32 m_NextIndex;
};

template <class T>
void TypeTreeTransfer::TransferRoot(T& data, const char* typeName)
{
    EnterField(CommonString(kCommonStringBase), typeName, &data, 0);
    data.Transfer(*this);
    LeaveField();
}

template <class T>
void TypeTreeTransfer::Transfer(T& data, const char* name, UInt32 metaFlags)
{
    EnterField(name, SerializeTypeString<T>(), &data, metaFlags);
    DeclareValue(data);
    LeaveField();
}

template <class T>
void TypeTreeTransfer::DeclareValue(T& data)
{
    if constexpr (kIsSerializeScalar<T>) {
        SetActiveByteSize(sizeof(T));
    } else if constexpr (kIsSerializeString<T>) {
        // "Array" of "char" with meta flag 1, aligned after the characters.
        EnterArray(CommonString(kCommonStringArray), CommonString(kCommonStringArray), nullptr, 1);
        EnterField(CommonString(kCommonStringData), CommonString(kCommonStringChar), nullptr, 0);
        SetActiveByteSize(1);
        LeaveField();
        LeaveArray();
        AlignTo4();
    } else if constexpr (kIsSerializeArray<T>) {
        EnterArray(CommonString(kCommonStringArray), CommonString(kCommonStringArray), nullptr, 0);
        // The element's layout does not depend on its value: a default one describes every element.
        typename T::value_type element{};
        EnterField(CommonString(kCommonStringData), SerializeTypeString<typename T::value_type>(), nullptr, 0);
        DeclareValue(element);
        LeaveField();
        LeaveArray();
    } else {
        data.Transfer(*this);
    }
}
