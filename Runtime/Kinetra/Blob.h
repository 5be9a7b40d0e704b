#pragma once
// The building blocks of the runtime's constant blobs: self-relative links (OffsetPtr), counted arrays whose
// storage comes from the blob's allocator (BlobArray), inline fixed-capacity arrays (StaticVector), float4 and
// xform, and their walks in every transfer kind. A blob's owner puts its allocator in the transfer's user data
// before the walk; every link and array a read or a write creates comes from it. Because every link is
// relative to the field holding it, a blob laid out in one block may be copied bytewise to another address.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

template <class TransferFunction>
inline constexpr bool kIsBinaryReadKind =
    std::is_same_v<TransferFunction, BinaryReadTransfer> || std::is_same_v<TransferFunction, SwappedBinaryReadTransfer>;

namespace kinetra {

struct alignas(16) float4 {
    float x = 0, y = 0, z = 0, w = 0;

    static const char* GetTypeString() { return "float4"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

// A rigid transform; constructed at the identity.
struct xform {
    float4 t{0, 0, 0, 0};
    float4 q{0, 0, 0, 1};
    float4 s{1, 1, 1, 1};

    static const char* GetTypeString() { return "xform"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(t, "t");
        transfer.Transfer(q, "q");
        transfer.Transfer(s, "s");
    }
};

// The allocator a walk creates blob storage from: the transfer's user data. A walk whose owner set none
// takes labelled "Animation" memory that is never given back.
memory::Allocator& GetFallbackBlobAllocator();
template <class TransferFunction>
memory::Allocator& GetBlobAllocator(TransferFunction& transfer)
{
    void* userData = transfer.GetUserData();
    return userData != nullptr ? *static_cast<memory::Allocator*>(userData) : GetFallbackBlobAllocator();
}

// A link to one T: the distance in bytes from this field to the target (0: null). The second word keeps the
// address the link was last set to; it is never used to find the target, and reading a link writes nothing (the
// evaluation jobs of many animators read one constant at once). Copying a link to another field points the copy
// at the same target.
template <class T>
class OffsetPtr {
public:
    OffsetPtr() = default;
    OffsetPtr(const OffsetPtr& other) { Set(other.Get()); }
    OffsetPtr& operator=(const OffsetPtr& other)
    {
        Set(other.Get());
        return *this;
    }
    OffsetPtr& operator=(T* target)
    {
        Set(target);
        return *this;
    }

    static const char* GetTypeString() { return "OffsetPtr"; }
    T* Get() const
    {
        return m_Offset != 0 ? reinterpret_cast<T*>(reinterpret_cast<intptr_t>(this) + m_Offset) : nullptr;
    }
    void Set(T* target)
    {
        m_Offset =
            target != nullptr ? SInt64(reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(this)) : 0;
        m_Resolved = target;
    }
    bool IsNull() const { return m_Offset == 0; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // For a link to the first of several items (arrays sharing one count).
    T& operator[](size_t i) const { return Get()[i]; }
    SInt64 GetOffset() const { return m_Offset; }

    // Inline in the stream as "OffsetPtr" with one child "data"; a write or binary read links a default
    // target first when the link is null (the stream cannot say that a target is absent). A checked read of
    // data lacking the field leaves the link as it is.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (kIsRemapKind<TransferFunction>) {
            (void)transfer;
        } else if constexpr (kIsTypeTreeKind<TransferFunction>) {
            T declared{};
            transfer.Transfer(declared, "data");
        } else {
            if (IsNull())
                Set(GetBlobAllocator(transfer).template Construct<T>());
            if (T* target = Get())
                transfer.Transfer(*target, "data");
        }
    }

private:
    SInt64 m_Offset = 0;
    T* m_Resolved = nullptr;
};

// A counted array inside a blob: the count, then a link to count contiguous items (null when empty).
template <class T>
struct BlobArray {
    UInt32 m_Count = 0;
    OffsetPtr<T> m_Data;

    using value_type = T;
    size_t size() const { return m_Count; }
    bool empty() const { return m_Count == 0; }
    T* data() const { return m_Data.Get(); }
    T* begin() const { return data(); }
    T* end() const { return data() + m_Count; }
    T& operator[](size_t i) const { return data()[i]; }

    // Fresh default items from the allocator (the old storage stays in it); 0 gives null without allocating.
    // When the allocator is out of room the array is left empty and the result is false.
    bool Resize(size_t count, memory::Allocator& allocator)
    {
        T* items = count != 0 ? allocator.ConstructArray<T>(count) : nullptr;
        if (count != 0 && items == nullptr)
            count = 0;
        m_Count = UInt32(count);
        m_Data.Set(items);
        return items != nullptr || count == 0;
    }
};

// The counted container a blob array of T goes through where a kind's own array walk is wanted.
template <class T>
using BlobArrayStage = std::conditional_t<std::is_same_v<T, bool>, dynamic_array<bool>, std::vector<T>>;

// A blob array's walk: stored as a "vector" of its items. Binary reads refuse a count the bytes left cannot
// hold (the stream's corrupted-file report) and read an empty array; 32-bit items are read as one block.
template <class TransferFunction, class T>
void TransferBlobArray(TransferFunction& transfer, BlobArray<T>& array, const char* name, UInt32 metaFlags = 0)
{
    if constexpr (kIsRemapKind<TransferFunction>) {
        (void)transfer;
        (void)array;
        (void)name;
        (void)metaFlags;
    } else if constexpr (kIsTypeTreeKind<TransferFunction>) {
        BlobArrayStage<T> declared;
        transfer.Transfer(declared, name, metaFlags);
    } else if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // Through a counted vector, so the checked read's lookups and conversions apply; links of the staged
        // items are copied to the blob's storage pointing at the same targets.
        BlobArrayStage<T> staged;
        staged.assign(array.begin(), array.end());
        transfer.Transfer(staged, name, metaFlags);
        if (array.Resize(staged.size(), GetBlobAllocator(transfer))) {
            for (size_t i = 0; i < staged.size(); ++i)
                array[i] = staged[i];
        }
    } else if constexpr (TransferFunction::kIsReading) {
        static_assert(kIsBinaryReadKind<TransferFunction>);
        if (transfer.ConsumeResourceImage(SInt64(sizeof(T))))
            return;
        SInt32 count = 0;
        transfer.Transfer(count, "size");
        count = transfer.GetCache().ValidateCount(count, SerializeMinimumStreamSize<T>());
        array.Resize(size_t(count), GetBlobAllocator(transfer));
        if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer> && kIsSerializeScalar<T> && sizeof(T) == 4) {
            transfer.ReadDirect(array.data(), SInt64(array.size()) * 4);
        } else {
            for (T& item : array)
                transfer.Transfer(item, "data");
        }
    } else {
        SInt32 count = SInt32(array.size());
        transfer.Transfer(count, "size");
        for (T& item : array)
            transfer.Transfer(item, "data");
    }
}

// A fixed-capacity array held inline, stored as a counted "staticvector". Readers keep at most N items (the
// count compared unsigned), skip the surplus in the stream and leave the items past a smaller count as they
// were; writers store all N.
template <class T, size_t N>
struct StaticVector {
    T items[N]{};

    static const char* GetTypeString() { return "staticvector"; }
    static constexpr size_t kCapacity = N;
    T& operator[](size_t i) { return items[i]; }
    const T& operator[](size_t i) const { return items[i]; }
};

template <class TransferFunction, class T, size_t N>
void TransferStaticVector(TransferFunction& transfer, StaticVector<T, N>& array, const char* name)
{
    if constexpr (kIsTypeTreeKind<TransferFunction>) {
        transfer.EnterField(name, "staticvector", &array, 0);
        transfer.EnterArray("Array", "Array", nullptr, 0);
        T element{};
        transfer.Transfer(element, "data");
        transfer.LeaveArray();
        transfer.LeaveField();
    } else if constexpr (kIsRemapKind<TransferFunction>) {
        (void)array;
        (void)name;
    } else if constexpr (kIsBinaryReadKind<TransferFunction>) {
        SInt32 count = 0;
        transfer.Transfer(count, "size");
        count = transfer.GetCache().ValidateCount(count, SerializeMinimumStreamSize<T>());
        for (size_t i = 0; i < size_t(count); ++i) {
            if (i < N) {
                transfer.Transfer(array.items[i], "data");
            } else {
                T surplus{};
                transfer.Transfer(surplus, "data");
            }
        }
    } else if constexpr (TransferFunction::kIsReading) {
        // Through a counted vector, so the checked read's count checks and conversions apply.
        std::vector<T> staged(array.items, array.items + N);
        transfer.Transfer(staged, name);
        const size_t kept = staged.size() < N ? staged.size() : N;
        for (size_t i = 0; i < kept; ++i)
            array.items[i] = staged[i];
    } else {
        SInt32 count = SInt32(N);
        transfer.Transfer(count, "size");
        for (T& item : array.items)
            transfer.Transfer(item, "data");
    }
}

}  // namespace kinetra
