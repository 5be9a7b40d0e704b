#pragma once
// The checked read kind: reads data written by another layout. Every field the walk asks for is looked up
// by name in the stored TypeTree, read at the byte position the stored tree gives it, and converted when
// its stored primitive type differs. Absent fields keep their values.
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/CacheStreamReader.h"
#include "Runtime/Serialization/SerializeTraits.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TypeConverter.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

class CheckedReadTransfer {
public:
    static constexpr bool kIsReading = true;
    static constexpr bool kIsWriting = false;

    // Results of EnterField.
    enum : int {
        kFieldTypeDiffers = -1,  // the converter slot holds the registered converter or null
        kFieldAbsent = 0,
        kFieldFound = 1,        // read through the value's own walk at the field's position
        kFieldFoundDirect = 2,  // fixed size with no alignment inside: its bytes may be read as one block
    };

    // A read of the object stored at [bytePosition, bytePosition + byteSize) whose layout is storedRoot.
    // The caller attaches GetCache() to the same range.
    CheckedReadTransfer(TypeTreeCursor storedRoot, SInt64 bytePosition, SInt64 byteSize, UInt32 flags,
                        MemoryLabel memoryLabel);
    ~CheckedReadTransfer();

    CacheStreamReader& GetCache() { return m_Cache; }
    UInt32 GetFlags() const { return m_Flags; }
    bool HasFlag(UInt32 flag) const { return (m_Flags & flag) != 0; }
    MemoryLabel GetMemoryLabel() const { return m_MemoryLabel; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }

    // Walk protocol shared by every kind. The root is the stored node "Base".
    template <class T>
    void TransferRoot(T& data, const char* typeName);
    template <class T>
    void Transfer(T& data, const char* name, UInt32 metaFlags = 0);
    void AlignTo4() {}  // positions come from the stored tree
    void DeclareVersion(SInt32 version);
    void VisitPPtr(SInt32& instanceID);
    void TransferBlobSize(SInt32& size, const char* name, UInt32 metaFlags = 0);
    void TransferBlobBytes(SInt32 size, void* data);

    // Field operations.
    int EnterField(const char* name, const char* typeName, TypeConverter* converter, bool acceptAnyStoredType);
    void LeaveField();
    // False (nothing entered) when there is no such child; else `size` holds the stored count.
    bool EnterArray(const char* name, const char* typeName, SInt32& size);
    void LeaveArray();
    bool DidReadLastField() const { return m_DidReadLastField; }
    bool StoredVersionIsDeclared() const;
    bool StoredVersionIs(SInt32 version) const;
    bool StoredVersionAtMost(SInt32 version) const;
    // The type name the walk passed for its root (messages).
    const char* GetCurrentClassName() const;

    // The current stored field: its node and the absolute position of its data (what converters read).
    const TypeTreeNode& GetCurrentStoredNode() const;
    SInt64 GetCurrentBytePosition() const { return m_PositionStack.back().bytePosition; }
    // The current field's stored bytes as a T, reversed under kSwapEndianess.
    template <class T>
    void ReadStoredValue(T& data);

    template <class T>
    void TransferBasic(T& data, const char* name);
    template <class String>
    void VisitString(String& text);
    // A std::vector or a dynamic_array.
    template <class Container>
    void TransferSTLArray(Container& container);
    // The inside of a "BitField" node: declares version 2 and reads "m_Bits"; a mask stored in version 1 kept
    // the upper 16 layers in bit 5 alone, which then sets bits 16 to 31.
    void TransferBitField(UInt32& bits);

private:
    // Below this many elements comparing the element layout costs more than it saves.
    static constexpr SInt32 kMatchingElementsMinimumCount = 16;

    struct FieldPosition {
        SInt32 node;
        const char* typeName;
        SInt64 bytePosition;
        SInt32 declaredVersion;
        SInt64 cachedChildPosition;
        SInt32 cachedChild;  // -1 none
    };
    struct ArrayPosition {
        SInt32 index;
        SInt64 cachedPosition;
        SInt32 cachedIndex;
        SInt32 arrayNode;  // the stored array node this record counts the elements of
    };

    template <class T>
    void ReadEnteredValue(T& data);
    template <class Element>
    void TransferArrayElement(Element& element, const char* typeName, bool acceptAnyStoredType);
    // True when the stored element node describes exactly the layout the element's walk has today.
    template <class Element>
    bool StoredElementMatches(SInt32 storedElement);
    // Reads count elements of a matching layout lying back to back at `first` with the binary read of the
    // data's byte order: the same bytes the per-field lookups would read, without the lookups.
    template <class Container>
    void ReadMatchingElements(Container& container, SInt64 first, SInt64 size);
    // After the probe answered "direct": positions each element in turn at first + i x element size.
    void BeginDirectElement(SInt32 index, SInt64 first, SInt64 elementSize, SInt32 firstChild);
    // The stored count, or 0 (corrupted, logged once) when the elements cannot fit in the bytes left.
    SInt32 ValidateArrayCount(SInt32 count);
    void ResetArrayIndex();
    SInt32 CurrentFirstChild() const;
    SInt64 StoredDataEnd(SInt32 node, SInt64 position);
    SInt32 FirstChild(SInt32 node) const;
    SInt32 NextSibling(SInt32 node) const;
    const char* NodeName(SInt32 node) const;
    const char* NodeTypeName(SInt32 node) const;

    UInt32 m_Flags;
    void* m_UserData;
    MemoryLabel m_MemoryLabel;
    CacheStreamReader m_Cache;
    SInt64 m_BaseBytePosition;
    SInt64 m_BaseByteSize;
    TypeTreeCursor m_OldBaseType;
    const TypeTreeNode* m_Nodes;
    SInt32 m_NodeCount;
    const char* m_Strings;
    std::vector<FieldPosition> m_PositionStack;
    std::vector<ArrayPosition> m_ArrayStack;
    bool m_DidReadLastField;
};

template <class T>
void CheckedReadTransfer::ReadStoredValue(T& data)
{
    const SInt64 position = m_PositionStack.back().bytePosition;
    if constexpr (std::is_same_v<T, bool>) {
        UInt8 byte;
        m_Cache.ReadAt(byte, position);
        data = byte != 0;
    } else {
        m_Cache.ReadAt(data, position);
        if (m_Flags & kSwapEndianess)
            SwapEndianBytes(data);
    }
}

template <class T>
void CheckedReadTransfer::TransferRoot(T& data, const char* typeName)
{
    if (EnterField(CommonString(kCommonStringBase), typeName, nullptr, true) == kFieldAbsent)
        return;
    data.Transfer(*this);
    LeaveField();
}

template <class T>
void CheckedReadTransfer::Transfer(T& data, const char* name, UInt32)
{
    if constexpr (kIsSerializeScalar<T>) {
        TransferBasic(data, name);
    } else {
        // Records, arrays and persistent pointers accept any stored type name; a string must be a string.
        const int result = EnterField(name, SerializeTypeString<T>(), nullptr, !kIsSerializeString<T>);
        if (result == kFieldAbsent)
            return;
        if (result > 0)
            ReadEnteredValue(data);
        LeaveField();
    }
}

template <class T>
void CheckedReadTransfer::TransferBasic(T& data, const char* name)
{
    TypeConverter converter = nullptr;
    const int result = EnterField(name, SerializeTypeString<T>(), &converter, false);
    if (result == kFieldAbsent)
        return;
    if (result > 0)
        ReadStoredValue(data);
    else if (converter != nullptr)
        converter(&data, *this);
    LeaveField();
}

template <class T>
void CheckedReadTransfer::ReadEnteredValue(T& data)
{
    if constexpr (kIsSerializeScalar<T>)
        ReadStoredValue(data);
    else if constexpr (kIsSerializeString<T>)
        VisitString(data);
    else if constexpr (kIsSerializeArray<T>)
        TransferSTLArray(data);
    else
        data.Transfer(*this);
}

template <class Element>
void CheckedReadTransfer::TransferArrayElement(Element& element, const char* typeName, bool acceptAnyStoredType)
{
    TypeConverter converter = nullptr;
    const int result = EnterField(CommonString(kCommonStringData), typeName, &converter, acceptAnyStoredType);
    if (result == kFieldAbsent)
        return;
    if (result > 0)
        ReadEnteredValue(element);
    else if constexpr (kIsSerializeScalar<Element>) {
        if (converter != nullptr)
            converter(&element, *this);
    }
    LeaveField();
}

template <class String>
void CheckedReadTransfer::VisitString(String& text)
{
    SInt32 count = static_cast<SInt32>(text.size());
    if (!EnterArray(CommonString(kCommonStringArray), CommonString(kCommonStringArray), count))
        return;
    count = ValidateArrayCount(count);
    text.resize(size_t(count));
    if (count != 0) {
        const char* charType = CommonString(kCommonStringChar);
        const int probe = EnterField(CommonString(kCommonStringData), charType, nullptr, false);
        ResetArrayIndex();
        if (probe == kFieldFoundDirect) {
            const SInt64 first = GetCurrentBytePosition();
            const SInt64 elementSize = GetCurrentStoredNode().m_ByteSize;
            if (elementSize == 1) {
                m_Cache.ReadBytesAt(text.data(), count, first);
            } else {
                for (SInt32 i = 0; i < count; ++i)
                    m_Cache.ReadAt(text[i], first + SInt64(i) * elementSize);
            }
            LeaveField();
        } else {
            if (probe != kFieldAbsent)
                LeaveField();
            for (SInt32 i = 0; i < count; ++i)
                TransferArrayElement(text[i], charType, false);
        }
    }
    LeaveArray();
}

template <class Container>
void CheckedReadTransfer::TransferSTLArray(Container& container)
{
    typedef typename Container::value_type Element;
    SInt32 count = static_cast<SInt32>(container.size());
    if (!EnterArray(CommonString(kCommonStringArray), CommonString(kCommonStringArray), count))
        return;
    count = ValidateArrayCount(count);
    ResizeExact(container, size_t(count));
    count = static_cast<SInt32>(container.size());  // 0 when memory ran out
    if (count != 0) {
        const char* elementType = SerializeTypeString<Element>();
        constexpr bool acceptAny = !kIsSerializeScalar<Element> && !kIsSerializeString<Element>;
        const int probe = EnterField(CommonString(kCommonStringData), elementType, nullptr, acceptAny);
        ResetArrayIndex();
        if (probe == kFieldFoundDirect && !kIsSerializeString<Element> && !kIsSerializeArray<Element>) {
            // Equal type of fixed size: every element's position is a multiplication, no name lookup.
            const SInt64 first = GetCurrentBytePosition();
            const SInt64 elementSize = GetCurrentStoredNode().m_ByteSize;
            if constexpr (kIsSerializeScalar<Element> && !std::is_same_v<Element, bool>) {
                if (elementSize == SInt64(sizeof(Element))) {
                    m_Cache.ReadBytesAt(container.data(), SInt64(count) * elementSize, first);
                    if (m_Flags & kSwapEndianess) {
                        for (Element& element : container)
                            SwapEndianBytes(element);
                    }
                } else {
                    for (SInt32 i = 0; i < count; ++i) {
                        BeginDirectElement(i, first, elementSize, -1);
                        ReadStoredValue(container[i]);
                    }
                }
            } else if (count >= kMatchingElementsMinimumCount && m_Cache.GetSource() != nullptr &&
                       !m_Cache.IsOutOfBounds() && StoredElementMatches<Element>(m_PositionStack.back().node)) {
                ReadMatchingElements(container, first, SInt64(count) * elementSize);
            } else {
                const SInt32 firstChild = CurrentFirstChild();
                for (SInt32 i = 0; i < count; ++i) {
                    BeginDirectElement(i, first, elementSize, firstChild);
                    ReadEnteredValue(container[i]);
                }
            }
            LeaveField();
        } else {
            if (probe != kFieldAbsent)
                LeaveField();
            for (Element& element : container)
                TransferArrayElement(element, elementType, acceptAny);
        }
    }
    LeaveArray();
}

template <class Element>
bool CheckedReadTransfer::StoredElementMatches(SInt32 storedElement)
{
    TypeTree wanted;
    Element element{};
    TypeTreeTransfer declare(wanted, m_Flags, nullptr, 0);
    declare.Transfer(element, "data");
    return TypeTreesEqual(wanted.Root(), TypeTreeCursor(m_OldBaseType.GetTree(), storedElement));
}

template <class Container>
void CheckedReadTransfer::ReadMatchingElements(Container& container, SInt64 first, SInt64 size)
{
    CacheReaderBase* source = m_Cache.GetSource();
    // One block locked at a time: this reader lets go of its block while the element reader runs.
    m_Cache.AbsolutePosition();
    if (m_Flags & kSwapEndianess) {
        SwappedBinaryReadTransfer elements(m_Flags, m_MemoryLabel);
        elements.SetUserData(m_UserData);
        elements.GetCache().Attach(*source, first, size);
        for (auto& element : container)
            elements.Transfer(element, "data");
    } else {
        BinaryReadTransfer elements(m_Flags, m_MemoryLabel);
        elements.SetUserData(m_UserData);
        elements.GetCache().Attach(*source, first, size);
        for (auto& element : container)
            elements.Transfer(element, "data");
    }
    // Continue where the per-field reads would have left the reader: after the last element.
    m_Cache.Seek(first + size);
}
