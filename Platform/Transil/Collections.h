#pragma once
// System.Collections.Generic.List`1 and Dictionary`2: one class per instantiation, on the
// collected heap. List's declared fields are, in order: the static empty array, the item array,
// the size and the version (the engine reads the item array as the second field). A dictionary
// enumerates in insertion order as long as nothing was removed; a removal frees a slot that the
// next addition reuses.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

namespace Transil {

Class* ListDefinition() noexcept;        // List`1
Class* DictionaryDefinition() noexcept;  // Dictionary`2

[[noreturn]] void ThrowCollectionModified();
[[noreturn]] void ThrowListIndex();
[[noreturn]] void ThrowDuplicateKey();
void* AllocateScannedBlock(size_t bytes);  // zeroed, collected, scanned
int32_t NextCapacity(int32_t minimum) noexcept;

// Equality and hashing as EqualityComparer<T>.Default: references through Equals/GetHashCode of
// their class (strings by text), values by value.
template <class T>
bool ValueEquals(const T& a, const T& b)
{
    if constexpr (kIsObjectPointer<T>)
        return ObjectEquals(const_cast<Object*>(static_cast<const Object*>(a)),
                            const_cast<Object*>(static_cast<const Object*>(b)));
    else if constexpr (IsRefType<T>::value)
        return ObjectEquals(a.Get(), b.Get());
    else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>)
        return a == b;
    else if constexpr (requires { a == b; })
        return a == b;
    else
        return std::memcmp(&a, &b, sizeof(T)) == 0;
}
template <class T>
int32_t ValueHash(const T& value)
{
    if constexpr (kIsObjectPointer<T>) {
        return value ? ObjectGetHashCode(const_cast<Object*>(static_cast<const Object*>(value))) : 0;
    } else if constexpr (IsRefType<T>::value) {
        return value.Get() ? ObjectGetHashCode(value.Get()) : 0;
    } else {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        uint32_t hash = 2166136261u;
        for (size_t i = 0; i < sizeof(T); ++i)
            hash = (hash ^ bytes[i]) * 16777619u;
        return static_cast<int32_t>(hash);
    }
}

template <class T>
struct List : Object {
    static inline Array<T>* s_EmptyArray = nullptr;  // static data: a collector root
    Array<T>* m_Items;                               // 16
    int32_t m_Size;                                  // 24
    int32_t m_Version;                               // 28

    static Class* StaticClass() noexcept
    {
        static Class* s_Class = Class::RegisterGenericInstance(
            ListDefinition(), {ClassOf<T>()},
            ClassDesc{"System.Collections.Generic", "List`1", "mscorlib", &ParentClassOf<Object>,
                      static_cast<int32_t>(sizeof(List)), kClassPublic | kClassSerializable, ClassDesc::Kind::Reference,
                      &DescribeThunk<List>});
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<List>& b)
    {
        b.template Field<&List::s_EmptyArray>("s_EmptyArray", kFieldPrivate);
        b.template Field<&List::m_Items>("m_Items", kFieldPrivate);
        b.template Field<&List::m_Size>("m_Size", kFieldPrivate);
        b.template Field<&List::m_Version>("m_Version", kFieldPrivate);
        b.template Constructor<&List::Ctor>();
        b.template Method<&List::Add>("Add");
        b.template Method<&List::get_Count>("get_Count");
        b.template Method<&List::get_Item>("get_Item");
        b.template Method<&List::set_Item>("set_Item");
        b.template Method<&List::Clear>("Clear");
        b.template Method<&List::RemoveAt>("RemoveAt");
        b.template Method<&List::Insert>("Insert");
        b.template Method<&List::ToArray>("ToArray");
    }

    static List* New(int32_t capacity = 0)
    {
        List* list = static_cast<List*>(NewObject(StaticClass()));
        if (capacity < 0)
            ThrowArgumentOutOfRange("capacity");
        list->m_Items = capacity > 0 ? Array<T>::New(capacity) : EmptyArray();
        return list;
    }
    void Ctor() { m_Items = EmptyArray(); }

    int32_t get_Count() const noexcept { return m_Size; }
    int32_t Count() const noexcept { return m_Size; }
    int32_t Capacity() const noexcept { return m_Items ? m_Items->Length() : 0; }
    T get_Item(int32_t index)
    {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(m_Size))
            ThrowListIndex();
        return m_Items->Data()[index];
    }
    void set_Item(int32_t index, T value)
    {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(m_Size))
            ThrowListIndex();
        m_Items->Data()[index] = value;
        ++m_Version;
    }
    T operator[](int32_t index) { return get_Item(index); }

    void Add(T value)
    {
        if (m_Items == nullptr || m_Size == m_Items->Length())
            Grow(m_Size + 1);
        m_Items->Data()[m_Size++] = value;
        ++m_Version;
    }
    void Insert(int32_t index, T value)
    {
        if (static_cast<uint32_t>(index) > static_cast<uint32_t>(m_Size))
            ThrowArgumentOutOfRange("index");
        if (m_Items == nullptr || m_Size == m_Items->Length())
            Grow(m_Size + 1);
        T* data = m_Items->Data();
        std::memmove(static_cast<void*>(data + index + 1), data + index,
                     sizeof(T) * static_cast<size_t>(m_Size - index));
        data[index] = value;
        ++m_Size;
        ++m_Version;
    }
    void RemoveAt(int32_t index)
    {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(m_Size))
            ThrowListIndex();
        T* data = m_Items->Data();
        std::memmove(static_cast<void*>(data + index), data + index + 1,
                     sizeof(T) * static_cast<size_t>(m_Size - index - 1));
        --m_Size;
        std::memset(static_cast<void*>(data + m_Size), 0, sizeof(T));  // drop the reference
        ++m_Version;
    }
    int32_t IndexOf(const T& value)
    {
        for (int32_t i = 0; i < m_Size; ++i)
            if (ValueEquals(m_Items->Data()[i], value))
                return i;
        return -1;
    }
    bool Contains(const T& value) { return IndexOf(value) >= 0; }
    bool Remove(const T& value)
    {
        int32_t index = IndexOf(value);
        if (index < 0)
            return false;
        RemoveAt(index);
        return true;
    }
    void Clear()
    {
        if (m_Size > 0)
            m_Items->Clear(0, m_Size);
        m_Size = 0;
        ++m_Version;
    }
    Array<T>* ToArray()
    {
        Array<T>* copy = Array<T>::New(m_Size);
        if (m_Size > 0)
            std::memcpy(static_cast<void*>(copy->Data()), m_Items->Data(), sizeof(T) * static_cast<size_t>(m_Size));
        return copy;
    }
    void Reverse()
    {
        if (m_Size > 0)
            std::reverse(m_Items->Data(), m_Items->Data() + m_Size);
        ++m_Version;
    }
    // Sort with a comparison (negative, zero, positive); stable.
    template <class Compare>
    void Sort(Compare compare)
    {
        if (m_Size > 1)
            std::stable_sort(m_Items->Data(), m_Items->Data() + m_Size,
                             [&](const T& a, const T& b) { return compare(a, b) < 0; });
        ++m_Version;
    }

    // Range-for over the items; changing the list meanwhile raises InvalidOperationException.
    class Iterator {
    public:
        Iterator(List* list, int32_t index) : m_List(list), m_Index(index), m_Version(list->m_Version) {}
        T operator*() const { return m_List->m_Items->Data()[m_Index]; }
        Iterator& operator++()
        {
            if (m_Version != m_List->m_Version)
                ThrowCollectionModified();
            ++m_Index;
            return *this;
        }
        bool operator!=(const Iterator& other) const
        {
            if (m_Version != m_List->m_Version)
                ThrowCollectionModified();
            return m_Index < m_List->m_Size && m_Index != other.m_Index;
        }

    private:
        List* m_List;
        int32_t m_Index;
        int32_t m_Version;
    };
    Iterator begin() { return Iterator(this, 0); }
    Iterator end() { return Iterator(this, m_Size); }

private:
    static Array<T>* EmptyArray()
    {
        Array<T>* empty = __atomic_load_n(&s_EmptyArray, __ATOMIC_ACQUIRE);
        if (empty == nullptr) {
            empty = Array<T>::New(0);
            __atomic_store_n(&s_EmptyArray, empty, __ATOMIC_RELEASE);
        }
        return empty;
    }
    void Grow(int32_t minimum)
    {
        int32_t capacity = Capacity() == 0 ? 4 : Capacity() * 2;
        if (capacity < minimum)
            capacity = minimum;
        Array<T>* items = Array<T>::New(capacity);
        if (m_Size > 0)
            std::memcpy(static_cast<void*>(items->Data()), m_Items->Data(), sizeof(T) * static_cast<size_t>(m_Size));
        m_Items = items;
    }
};

template <class K, class V>
struct Dictionary : Object {
    struct Entry {
        int32_t m_Hash;  // -1: free slot
        int32_t m_Next;  // next entry of the bucket, or of the free list
        K m_Key;
        V m_Value;
    };

    Array<int32_t>* m_Buckets;  // 16: 1 + index of the first entry of each bucket, 0 when empty
    Entry* m_Entries;           // 24: collected block of m_Capacity entries
    int32_t m_Count;            // 32: entries used so far, freed ones included
    int32_t m_FreeList;         // 36: first free entry, -1 when none
    int32_t m_FreeCount;        // 40
    int32_t m_Version;          // 44
    int32_t m_Capacity;         // 48

    static Class* StaticClass() noexcept
    {
        static Class* s_Class = Class::RegisterGenericInstance(
            DictionaryDefinition(), {ClassOf<K>(), ClassOf<V>()},
            ClassDesc{"System.Collections.Generic", "Dictionary`2", "mscorlib", &ParentClassOf<Object>,
                      static_cast<int32_t>(sizeof(Dictionary)), kClassPublic | kClassSerializable,
                      ClassDesc::Kind::Reference, &DescribeThunk<Dictionary>});
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<Dictionary>& b)
    {
        b.template Field<&Dictionary::m_Buckets>("m_Buckets", kFieldPrivate);
        b.template Field<&Dictionary::m_Entries>("m_Entries", kFieldPrivate);
        b.template Field<&Dictionary::m_Count>("m_Count", kFieldPrivate);
        b.template Field<&Dictionary::m_FreeList>("m_FreeList", kFieldPrivate);
        b.template Field<&Dictionary::m_FreeCount>("m_FreeCount", kFieldPrivate);
        b.template Field<&Dictionary::m_Version>("m_Version", kFieldPrivate);
        b.template Field<&Dictionary::m_Capacity>("m_Capacity", kFieldPrivate);
        b.template Constructor<&Dictionary::Ctor>();
        b.template Method<&Dictionary::Add>("Add");
        b.template Method<&Dictionary::get_Item>("get_Item");
        b.template Method<&Dictionary::set_Item>("set_Item");
        b.template Method<&Dictionary::ContainsKey>("ContainsKey");
        b.template Method<&Dictionary::Remove>("Remove");
        b.template Method<&Dictionary::get_Count>("get_Count");
        b.template Method<&Dictionary::Clear>("Clear");
    }

    static Dictionary* New(int32_t capacity = 0)
    {
        Dictionary* dictionary = static_cast<Dictionary*>(NewObject(StaticClass()));
        dictionary->Ctor();
        if (capacity < 0)
            ThrowArgumentOutOfRange("capacity");
        if (capacity > 0)
            dictionary->Resize(NextCapacity(capacity));
        return dictionary;
    }
    void Ctor() { m_FreeList = -1; }

    int32_t get_Count() const noexcept { return m_Count - m_FreeCount; }
    int32_t Count() const noexcept { return get_Count(); }

    void Add(K key, V value) { Insert(key, value, true); }
    V get_Item(K key)
    {
        int32_t index = Find(key);
        if (index < 0)
            ThrowKeyNotFound();
        return m_Entries[index].m_Value;
    }
    void set_Item(K key, V value) { Insert(key, value, false); }
    bool TryGetValue(K key, V& value)
    {
        int32_t index = Find(key);
        if (index < 0) {
            value = V{};
            return false;
        }
        value = m_Entries[index].m_Value;
        return true;
    }
    bool ContainsKey(K key) { return Find(key) >= 0; }
    bool ContainsValue(const V& value)
    {
        for (int32_t i = 0; i < m_Count; ++i)
            if (m_Entries[i].m_Hash >= 0 && ValueEquals(m_Entries[i].m_Value, value))
                return true;
        return false;
    }
    bool Remove(K key)
    {
        CheckKey(key);
        if (m_Buckets == nullptr)
            return false;
        int32_t hash = ValueHash(key) & 0x7FFFFFFF;
        int32_t* bucket = &m_Buckets->Data()[hash % m_Capacity];
        int32_t previous = -1;
        for (int32_t i = *bucket - 1; i >= 0; previous = i, i = m_Entries[i].m_Next) {
            Entry& entry = m_Entries[i];
            if (entry.m_Hash != hash || !ValueEquals(entry.m_Key, key))
                continue;
            if (previous < 0)
                *bucket = entry.m_Next + 1;
            else
                m_Entries[previous].m_Next = entry.m_Next;
            std::memset(static_cast<void*>(&entry), 0, sizeof(Entry));  // drop the references
            entry.m_Hash = -1;
            entry.m_Next = m_FreeList;
            m_FreeList = i;
            ++m_FreeCount;
            ++m_Version;
            return true;
        }
        return false;
    }
    void Clear()
    {
        if (m_Count > 0) {
            m_Buckets->Clear(0, m_Buckets->Length());
            std::memset(static_cast<void*>(m_Entries), 0, sizeof(Entry) * static_cast<size_t>(m_Count));
        }
        m_Count = 0;
        m_FreeList = -1;
        m_FreeCount = 0;
        ++m_Version;
    }

    // Range-for over the live entries (m_Key, m_Value) in entry order.
    class Iterator {
    public:
        Iterator(Dictionary* d, int32_t index) : m_Dictionary(d), m_Index(index), m_Version(d->m_Version) { Skip(); }
        Entry& operator*() const { return m_Dictionary->m_Entries[m_Index]; }
        Iterator& operator++()
        {
            if (m_Version != m_Dictionary->m_Version)
                ThrowCollectionModified();
            ++m_Index;
            Skip();
            return *this;
        }
        bool operator!=(const Iterator& other) const
        {
            if (m_Version != m_Dictionary->m_Version)
                ThrowCollectionModified();
            return m_Index != other.m_Index;
        }

    private:
        void Skip()
        {
            while (m_Index < m_Dictionary->m_Count && m_Dictionary->m_Entries[m_Index].m_Hash < 0)
                ++m_Index;
        }
        Dictionary* m_Dictionary;
        int32_t m_Index;
        int32_t m_Version;
    };
    Iterator begin() { return Iterator(this, 0); }
    Iterator end() { return Iterator(this, m_Count); }

private:
    static void CheckKey(const K& key)
    {
        if constexpr (kIsObjectPointer<K> || IsRefType<K>::value)
            if (key == nullptr)
                ThrowArgumentNull("key");
    }
    int32_t Find(const K& key)
    {
        CheckKey(key);
        if (m_Buckets == nullptr)
            return -1;
        int32_t hash = ValueHash(key) & 0x7FFFFFFF;
        for (int32_t i = m_Buckets->Data()[hash % m_Capacity] - 1; i >= 0; i = m_Entries[i].m_Next)
            if (m_Entries[i].m_Hash == hash && ValueEquals(m_Entries[i].m_Key, key))
                return i;
        return -1;
    }
    void Insert(const K& key, const V& value, bool adding)
    {
        CheckKey(key);
        if (m_Buckets == nullptr)
            Resize(NextCapacity(3));
        int32_t hash = ValueHash(key) & 0x7FFFFFFF;
        for (int32_t i = m_Buckets->Data()[hash % m_Capacity] - 1; i >= 0; i = m_Entries[i].m_Next)
            if (m_Entries[i].m_Hash == hash && ValueEquals(m_Entries[i].m_Key, key)) {
                if (adding)
                    ThrowDuplicateKey();
                m_Entries[i].m_Value = value;
                ++m_Version;
                return;
            }
        int32_t index;
        if (m_FreeCount > 0) {
            index = m_FreeList;
            m_FreeList = m_Entries[index].m_Next;
            --m_FreeCount;
        } else {
            if (m_Count == m_Capacity)
                Resize(NextCapacity(m_Capacity * 2));
            index = m_Count++;
        }
        int32_t* bucket = &m_Buckets->Data()[hash % m_Capacity];
        Entry& entry = m_Entries[index];
        entry.m_Hash = hash;
        entry.m_Next = *bucket - 1;
        entry.m_Key = key;
        entry.m_Value = value;
        *bucket = index + 1;
        ++m_Version;
    }
    void Resize(int32_t capacity)
    {
        auto* entries = static_cast<Entry*>(AllocateScannedBlock(sizeof(Entry) * static_cast<size_t>(capacity)));
        if (m_Count > 0)
            std::memcpy(static_cast<void*>(entries), m_Entries, sizeof(Entry) * static_cast<size_t>(m_Count));
        Array<int32_t>* buckets = Array<int32_t>::New(capacity);
        for (int32_t i = 0; i < m_Count; ++i) {
            if (entries[i].m_Hash < 0)
                continue;
            int32_t* bucket = &buckets->Data()[entries[i].m_Hash % capacity];
            entries[i].m_Next = *bucket - 1;
            *bucket = i + 1;
        }
        m_Entries = entries;
        m_Buckets = buckets;
        m_Capacity = capacity;
    }
};

}  // namespace Transil
