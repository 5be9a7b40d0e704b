#pragma once
// The write kind: a field walk writes every value in walk order, in this machine's byte order.
#include "Runtime/Serialization/CacheStreamWriter.h"
#include "Runtime/Serialization/SerializeTraits.h"
#include "Runtime/Serialization/TransferFlags.h"

class BinaryWriteTransfer {
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = true;

    // The caller attaches GetCache() to a sink before the walk and completes it afterwards.
    BinaryWriteTransfer(UInt32 flags, SInt64 targetPlatform);

    CacheStreamWriter& GetCache() { return m_Cache; }
    UInt32 GetFlags() const { return m_Flags; }
    bool HasFlag(UInt32 flag) const { return (m_Flags & flag) != 0; }
    SInt64 GetTargetPlatform() const { return m_TargetPlatform; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    // Instance ID -> (m_FileID, m_PathID) of this walk's references when it writes a serialized file (a
    // writer of its own files numbers them itself); null, the default, asks the serialization seam
    // (SerializationHooks::instanceIDToFileAndPathID).
    typedef void (*PPtrToFileFunction)(SInt32 instanceID, SInt32& fileID, SInt64& pathID);
    void SetPPtrToFileFunction(PPtrToFileFunction function) { m_PPtrToFile = function; }

    // Walk protocol shared by every kind.
    template <class T>
    void TransferRoot(T& data, const char* typeName)
    {
        data.Transfer(*this);
    }
    template <class T>
    void Transfer(T& data, const char* name, UInt32 metaFlags = 0);
    void AlignTo4() { m_Cache.AlignTo4(); }
    void DeclareVersion(SInt32) {}
    // A persistent pointer: int32 m_FileID then SInt64 m_PathID, 12 bytes, unaligned.
    void VisitPPtr(SInt32& instanceID);
    // A typeless blob: the int32 count, then the bytes and an alignment.
    void TransferBlobSize(SInt32& size, const char* name, UInt32 metaFlags = 0) { m_Cache.Write(size); }
    void TransferBlobBytes(SInt32 size, const void* data);

    template <class String>
    void VisitString(String& text);
    // A std::vector or a dynamic_array.
    template <class Container>
    void TransferSTLArray(Container& container);

private:
    UInt32 m_Flags;
    void* m_UserData;
    PPtrToFileFunction m_PPtrToFile;
    SInt64 m_TargetPlatform;
    CacheStreamWriter m_Cache;
};

template <class T>
void BinaryWriteTransfer::Transfer(T& data, const char*, UInt32)
{
    if constexpr (kIsSerializeScalar<T>) {
        m_Cache.Write(data);
    } else if constexpr (kIsSerializeString<T>) {
        VisitString(data);
        AlignTo4();
    } else if constexpr (kIsSerializeArray<T>) {
        TransferSTLArray(data);
    } else {
        data.Transfer(*this);
    }
}

template <class String>
void BinaryWriteTransfer::VisitString(String& text)
{
    const SInt32 length = static_cast<SInt32>(text.size());
    m_Cache.Write(length);
    m_Cache.WriteBytes(text.data(), length);
}

template <class Container>
void BinaryWriteTransfer::TransferSTLArray(Container& container)
{
    typedef typename Container::value_type Element;
    const SInt32 count = static_cast<SInt32>(container.size());
    m_Cache.Write(count);
    if constexpr (kIsSerializeScalar<Element> && !std::is_same_v<Element, bool>) {
        // Scalars are stored as they lie in memory: one copy for the whole array.
        m_Cache.WriteBytes(container.data(), SInt64(count) * SInt64(sizeof(Element)));
    } else {
        for (Element& element : container)
            Transfer(element, "data");
    }
}
