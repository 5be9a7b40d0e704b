#pragma once
// The two binary read kinds share one walk: they differ only in whether multi-byte scalars are reversed after
// reading. Derived is the kind itself, so a class's field walk is instantiated with the kind's own type.
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Serialization/CacheStreamReader.h"
#include "Runtime/Serialization/SerializeTraits.h"
#include "Runtime/Serialization/TransferFlags.h"

template <class Derived, bool kSwapped>
class BinaryReadTransferBase {
public:
    static constexpr bool kIsReading = true;
    static constexpr bool kIsWriting = false;

    // The caller attaches GetCache() to the object's byte range before the walk.
    explicit BinaryReadTransferBase(UInt32 flags = 0, MemoryLabel memoryLabel = kMemDefault)
        : m_Flags(flags), m_UserData(nullptr), m_MemoryLabel(memoryLabel)
    {
    }

    CacheStreamReader& GetCache() { return m_Cache; }
    UInt32 GetFlags() const { return m_Flags; }
    bool HasFlag(UInt32 flag) const { return (m_Flags & flag) != 0; }
    MemoryLabel GetMemoryLabel() const { return m_MemoryLabel; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }

    // Read<T>: the next scalar of the stream (reversed by the swapped kind; single bytes as they are).
    template <class T>
    void Read(T& data)
    {
        ReadScalar(data);
    }

    template <class T>
    void TransferRoot(T& data, const char* typeName)
    {
        data.Transfer(Self());
    }
    template <class T>
    void Transfer(T& data, const char* name, UInt32 metaFlags = 0);
    void AlignTo4() { m_Cache.AlignTo4(); }
    void DeclareVersion(SInt32) {}
    void VisitPPtr(SInt32& instanceID);
    void TransferBlobSize(SInt32& size, const char* name, UInt32 metaFlags = 0);
    // Reads the bytes (skips them without a destination), then aligns.
    void TransferBlobBytes(SInt32 size, void* data);
    // n raw bytes at the current position, across blocks; out-of-range bytes are zero-filled.
    void ReadDirect(void* destination, SInt64 size) { m_Cache.ReadBytes(destination, size); }

    template <class String>
    void VisitString(String& text);
    // A std::vector or a dynamic_array.
    template <class Container>
    void TransferSTLArray(Container& container);

    // With an active resource image, an array's count and byte offset come from the stream and its data
    // from the image; the container is left as it is. False without an active image.
    bool ConsumeResourceImage(SInt64 elementSize);

protected:
    template <class T>
    void ReadScalar(T& data)
    {
        if constexpr (std::is_same_v<T, bool>) {
            UInt8 byte;
            m_Cache.Read(byte);
            data = byte != 0;  // any stored byte gives a valid bool
        } else {
            m_Cache.Read(data);
            if constexpr (kSwapped)
                SwapEndianBytes(data);
        }
    }

    Derived& Self() { return static_cast<Derived&>(*this); }

    UInt32 m_Flags;
    void* m_UserData;
    MemoryLabel m_MemoryLabel;
    CacheStreamReader m_Cache;
};

template <class Derived, bool kSwapped>
template <class T>
void BinaryReadTransferBase<Derived, kSwapped>::Transfer(T& data, const char*, UInt32)
{
    if constexpr (kIsSerializeScalar<T>) {
        ReadScalar(data);
    } else if constexpr (kIsSerializeString<T>) {
        VisitString(data);
        AlignTo4();
    } else if constexpr (kIsSerializeArray<T>) {
        TransferSTLArray(data);
    } else {
        data.Transfer(Self());
    }
}

template <class Derived, bool kSwapped>
template <class String>
void BinaryReadTransferBase<Derived, kSwapped>::VisitString(String& text)
{
    if (ConsumeResourceImage(1))
        return;
    SInt32 length;
    ReadScalar(length);
    length = m_Cache.ValidateCount(length, 1);
    text.resize(size_t(length));
    if (length != 0)
        m_Cache.ReadBytes(text.data(), length);
}

template <class Derived, bool kSwapped>
template <class Container>
void BinaryReadTransferBase<Derived, kSwapped>::TransferSTLArray(Container& container)
{
    typedef typename Container::value_type Element;
    if (ConsumeResourceImage(sizeof(Element)))
        return;
    SInt32 count;
    ReadScalar(count);
    count = m_Cache.ValidateCount(count, SerializeMinimumStreamSize<Element>());
    ResizeExact(container, size_t(count));
    // Scalars lie in the stream as in memory (single bytes in either byte order): one bulk copy.
    if constexpr (kIsSerializeScalar<Element> && !std::is_same_v<Element, bool> &&
                  (!kSwapped || sizeof(Element) == 1)) {
        m_Cache.ReadBytes(container.data(), SInt64(container.size()) * SInt64(sizeof(Element)));
    } else {
        for (Element& element : container)
            Transfer(element, "data");
    }
}
