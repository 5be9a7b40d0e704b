#pragma once
// Hashed collections: Dictionary`2, HashSet`1 and Hashtable, over one ordered hash store, and the
// KeyValuePair`2 and DictionaryEntry values their enumerators give. Included by Collections.h.
//
// Entries are appended in insertion order and never reused while others follow: a removal marks
// its entry free (hash -1), and the free entries are squeezed out, order kept, only when the entry
// block is full. So enumeration is always in insertion order, removals or not: after Add 1, 2, 3,
// Remove 1, Add 4 the order is 2, 3, 4.
#include "Platform/Transil/Collections.h"

namespace Transil {

// The store of a hashed collection; Entry has m_Hash, m_Next and m_Key (no record of its own).
template <class K, class Entry>
struct HashStore : Object {
    Array<int32_t>* m_Buckets;  // 16: 1 + index of the first entry of each bucket, 0 when empty
    Entry* m_Entries;           // 24: collected block of m_Capacity entries
    int32_t m_Count;            // 32: entries used so far, free ones included
    int32_t m_FreeCount;        // 36: free entries among them
    int32_t m_Version;          // 40
    int32_t m_Capacity;         // 44
    Object* m_Comparer;         // 48: an IEqualityComparer`1 of K; null: ValueEquals and ValueHash

    int32_t Count() const noexcept { return m_Count - m_FreeCount; }
    int32_t get_Count() const noexcept { return Count(); }

    static void CheckKey(const K& key)
    {
        if constexpr (kIsObjectPointer<K> || IsRefType<K>::value)
            if (key == nullptr)
                ThrowArgumentNull("key");
    }
    int32_t HashOf(const K& key)
    {
        if (m_Comparer == nullptr)
            return ValueHash(key) & 0x7FFFFFFF;
        if constexpr (std::is_same_v<K, String*>)
            if (m_Comparer->m_Class == StringComparer::StaticClass())
                return static_cast<StringComparer*>(m_Comparer)->GetHashCode(key) & 0x7FFFFFFF;
        return static_cast<IEqualityComparerOf<K>*>(m_Comparer)->GetHashCode(key) & 0x7FFFFFFF;
    }
    bool SameKey(const K& a, const K& b)
    {
        if (m_Comparer == nullptr)
            return ValueEquals(a, b);
        if constexpr (std::is_same_v<K, String*>)
            if (m_Comparer->m_Class == StringComparer::StaticClass())
                return static_cast<StringComparer*>(m_Comparer)->Equals(a, b);
        return static_cast<IEqualityComparerOf<K>*>(m_Comparer)->Equals(a, b);
    }
    // The comparer of a new store (before its first key): null keeps the default.
    void UseComparer(Object* comparer)
    {
        if (comparer != nullptr && comparer->m_Class != IEqualityComparerOf<K>::StaticClass() &&
            !comparer->m_Class->IsSubclassOf(IEqualityComparerOf<K>::StaticClass()))
            ThrowInvalidCast(comparer->m_Class, IEqualityComparerOf<K>::StaticClass());
        m_Comparer = comparer;
    }

    // The entry of the key, or -1.
    int32_t Find(const K& key)
    {
        CheckKey(key);
        if (m_Buckets == nullptr)
            return -1;
        int32_t hash = HashOf(key);
        for (int32_t i = m_Buckets->Data()[hash % m_Capacity] - 1; i >= 0; i = m_Entries[i].m_Next)
            if (m_Entries[i].m_Hash == hash && SameKey(m_Entries[i].m_Key, key))
                return i;
        return -1;
    }
    // The entry of the key; a new one at the end (key set, the rest zero) when it has none.
    int32_t FindOrAppend(const K& key, bool& existed)
    {
        CheckKey(key);
        if (m_Buckets == nullptr)
            Rebuild(NextCapacity(3));
        int32_t hash = HashOf(key);
        for (int32_t i = m_Buckets->Data()[hash % m_Capacity] - 1; i >= 0; i = m_Entries[i].m_Next)
            if (m_Entries[i].m_Hash == hash && SameKey(m_Entries[i].m_Key, key)) {
                existed = true;
                return i;
            }
        existed = false;
        if (m_Count == m_Capacity) {
            int32_t live = Count();
            Rebuild(live + 1 > m_Capacity / 2 ? NextCapacity(m_Capacity * 2) : m_Capacity);
        }
        int32_t index = m_Count++;
        int32_t* bucket = &m_Buckets->Data()[hash % m_Capacity];
        Entry& entry = m_Entries[index];
        entry.m_Hash = hash;
        entry.m_Next = *bucket - 1;
        entry.m_Key = key;
        *bucket = index + 1;
        ++m_Version;
        return index;
    }
    bool RemoveKey(const K& key)
    {
        CheckKey(key);
        if (m_Buckets == nullptr)
            return false;
        int32_t hash = HashOf(key);
        int32_t* bucket = &m_Buckets->Data()[hash % m_Capacity];
        int32_t previous = -1;
        for (int32_t i = *bucket - 1; i >= 0; previous = i, i = m_Entries[i].m_Next) {
            Entry& entry = m_Entries[i];
            if (entry.m_Hash != hash || !SameKey(entry.m_Key, key))
                continue;
            if (previous < 0)
                *bucket = entry.m_Next + 1;
            else
                m_Entries[previous].m_Next = entry.m_Next;
            std::memset(static_cast<void*>(&entry), 0, sizeof(Entry));  // drop the references
            entry.m_Hash = -1;
            entry.m_Next = -1;
            ++m_FreeCount;
            ++m_Version;
            return true;
        }
        return false;
    }
    void ClearStore()
    {
        if (m_Count > 0) {
            m_Buckets->Clear(0, m_Buckets->Length());
            std::memset(static_cast<void*>(m_Entries), 0, sizeof(Entry) * static_cast<size_t>(m_Count));
        }
        m_Count = 0;
        m_FreeCount = 0;
        ++m_Version;
    }
    void Reserve(int32_t capacity)
    {
        if (capacity < 0)
            ThrowArgumentOutOfRange("capacity");
        if (capacity > 0)
            Rebuild(NextCapacity(capacity));
    }
    // The index of the next live entry at or after `index`, or m_Count.
    int32_t NextLive(int32_t index) const noexcept
    {
        while (index < m_Count && m_Entries[index].m_Hash < 0)
            ++index;
        return index;
    }

    // Range-for over the live entries in insertion order; changes meanwhile raise InvalidOperationException at
    // the next step. The walk goes through runs of live entries: within a run a step is one pointer increment,
    // and only at a run's end are the free entries after it skipped and the next run found (the entry block and
    // its free entries stay as they are while the version holds).
    class Iterator {
    public:
        Iterator(HashStore* store, int32_t index)
            : m_Store(store), m_Entry(store->m_Entries + index), m_Stop(m_Entry), m_Version(store->m_Version)
        {
        }
        Entry& operator*() const { return *m_Entry; }
        Iterator& operator++()
        {
            if (m_Version != m_Store->m_Version)
                ThrowCollectionModified();
            ++m_Entry;
            return *this;
        }
        // Range-for compares with end() only, which is always the store's end.
        bool operator!=(const Iterator&) const
        {
            if (m_Entry != m_Stop) [[likely]]
                return true;
            return const_cast<Iterator*>(this)->NextRun();
        }

    private:
        bool NextRun()
        {
            Entry* end = m_Store->m_Entries + m_Store->m_Count;
            if (m_Store->m_FreeCount == 0) {
                m_Stop = end;
                return m_Entry != end;
            }
            while (m_Entry != end && m_Entry->m_Hash < 0)
                ++m_Entry;
            m_Stop = m_Entry;
            while (m_Stop != end && m_Stop->m_Hash >= 0)
                ++m_Stop;
            return m_Entry != end;
        }

        HashStore* m_Store;
        Entry* m_Entry;
        Entry* m_Stop;  // the end of the run m_Entry is in
        int32_t m_Version;
    };
    Iterator begin() { return Iterator(this, 0); }
    Iterator end() { return Iterator(this, m_Count); }

    // For enumerator steps: the next live entry after the enumerator's position, or null.
    Entry* StepEntry(CollectionEnumerator* e)
    {
        e->CheckVersion(m_Version);
        int32_t next = NextLive(e->m_Index + 1);
        if (next >= m_Count)
            return nullptr;
        e->m_Index = next;
        return &m_Entries[next];
    }

private:
    // Moves the live entries, order kept, into a block of `capacity` and rebuilds the buckets.
    void Rebuild(int32_t capacity)
    {
        Entry* entries = m_Entries;
        if (capacity != m_Capacity || entries == nullptr)
            entries = static_cast<Entry*>(AllocateScannedBlock(sizeof(Entry) * static_cast<size_t>(capacity)));
        int32_t live = 0;
        for (int32_t i = 0; i < m_Count; ++i) {
            if (m_Entries[i].m_Hash < 0)
                continue;
            if (entries != m_Entries || live != i)
                std::memcpy(static_cast<void*>(&entries[live]), &m_Entries[i], sizeof(Entry));
            ++live;
        }
        if (entries == m_Entries && live < m_Count)
            std::memset(static_cast<void*>(&entries[live]), 0, sizeof(Entry) * static_cast<size_t>(m_Count - live));
        Array<int32_t>* buckets = Array<int32_t>::New(capacity);
        for (int32_t i = 0; i < live; ++i) {
            int32_t* bucket = &buckets->Data()[entries[i].m_Hash % capacity];
            entries[i].m_Next = *bucket - 1;
            *bucket = i + 1;
        }
        m_Entries = entries;
        m_Buckets = buckets;
        m_Capacity = capacity;
        m_Count = live;
        m_FreeCount = 0;
    }
};

// System.Collections.Generic.KeyValuePair`2 (a value type).
template <class K, class V>
struct KeyValuePair {
    K m_Key;
    V m_Value;

    static Class* StaticClass() noexcept
    {
        static Class* s_Class = RegisterGenericClass(
            KeyValuePairDefinition(), {ClassOf<K>(), ClassOf<V>()}, nullptr, sizeof(KeyValuePair),
            ClassDesc::Kind::Value, kClassPublic | kClassSealed | kClassSerializable, &DescribeThunk<KeyValuePair>);
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<KeyValuePair>& b)
    {
        b.template Field<&KeyValuePair::m_Key>("key", kFieldPrivate);
        b.template Field<&KeyValuePair::m_Value>("value", kFieldPrivate);
        b.template Method<&KeyValuePair::get_Key>("get_Key");
        b.template Method<&KeyValuePair::get_Value>("get_Value");
        b.template Method<&KeyValuePair::ToStringImpl>("ToString");
    }
    K get_Key() const { return m_Key; }
    V get_Value() const { return m_Value; }
    String* ToStringImpl() const { return String::Format("[{0}, {1}]", m_Key, m_Value); }  // "[key, value]"
};

// What range-for over a dictionary gives: its entries, read as KeyValuePair's Key and Value.
template <class K, class V>
struct DictionaryEntryOf {
    int32_t m_Hash;  // -1: free
    int32_t m_Next;  // next entry of the bucket
    K m_Key;
    V m_Value;
    K get_Key() const { return m_Key; }
    V get_Value() const { return m_Value; }
};

template <class K, class V>
struct Dictionary;

// Dictionary`2+KeyCollection (IsKeys) and Dictionary`2+ValueCollection: live views of a dictionary's keys or
// values, in its order; they change with it. Range-for gives the items unboxed; GetEnumerator boxes them.
template <class K, class V, bool IsKeys>
struct DictionaryItems : Object {
    using Item = std::conditional_t<IsKeys, K, V>;
    using Entry = DictionaryEntryOf<K, V>;
    using Store = HashStore<K, Entry>;
    Dictionary<K, V>* m_Dictionary;  // 16

    static Class* StaticClass() noexcept
    {
        static Class* s_Class = RegisterGenericClass(
            IsKeys ? KeyCollectionDefinition() : ValueCollectionDefinition(), {ClassOf<K>(), ClassOf<V>()},
            &ParentClassOf<Object>, sizeof(DictionaryItems), ClassDesc::Kind::Reference,
            kClassPublic | kClassSealed | kClassSerializable, &DescribeThunk<DictionaryItems>);
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<DictionaryItems>& b)
    {
        b.template Interface<ICollectionOf<Item>>();
        b.template Field<&DictionaryItems::m_Dictionary>("dictionary", kFieldPrivate);
        b.template Method<&DictionaryItems::get_Count>("get_Count");
        b.template Method<&DictionaryItems::CopyTo>("CopyTo");
        b.template Method<&DictionaryItems::GetEnumerator>("GetEnumerator");
        b.template Method<&DictionaryItems::Contains>("Contains");
        b.template Method<&DictionaryItems::Add>("Add");
        b.template Method<&DictionaryItems::Remove>("Remove");
        b.template Method<&DictionaryItems::Clear>("Clear");
    }
    static DictionaryItems* New(Dictionary<K, V>* dictionary)
    {
        auto* items = static_cast<DictionaryItems*>(NewObject(StaticClass()));
        items->m_Dictionary = CheckNull(dictionary);
        return items;
    }

    static const Item& Of(const Entry& entry) noexcept
    {
        if constexpr (IsKeys)
            return entry.m_Key;
        else
            return entry.m_Value;
    }
    int32_t get_Count() const noexcept { return m_Dictionary->Count(); }
    int32_t Count() const noexcept { return m_Dictionary->Count(); }
    bool Contains(Item item)
    {
        if constexpr (IsKeys)
            return m_Dictionary->ContainsKey(item);
        else
            return m_Dictionary->ContainsValue(item);
    }
    // The views are read-only: NotSupportedException.
    void Add(Item) { ThrowReadOnlyView(); }
    bool Remove(Item) { ThrowReadOnlyView(); }
    void Clear() { ThrowReadOnlyView(); }
    [[noreturn]] static void ThrowReadOnlyView()
    {
        ThrowNotSupported(IsKeys ? "Mutating a key collection derived from a dictionary is not allowed."
                                 : "Mutating a value collection derived from a dictionary is not allowed.");
    }
    // Into array[index...]: ArgumentNullException for null, ArgumentOutOfRangeException for an index outside the
    // array, ArgumentException when the rest of the array is too short.
    void CopyTo(Array<Item>* array, int32_t index)
    {
        if (array == nullptr)
            ThrowArgumentNull("array");
        if (index < 0 || index > array->Length())
            ThrowArgumentOutOfRange("index");
        if (array->Length() - index < Count())
            ThrowArgument("Destination array is not long enough to copy all the items in the collection.");
        for (const Entry& entry : *m_Dictionary)
            array->Data()[index++] = Of(entry);
    }
    static bool EnumeratorStep(CollectionEnumerator* e)
    {
        Entry* entry = static_cast<DictionaryItems*>(e->m_Collection)->m_Dictionary->StepEntry(e);
        if (entry == nullptr)
            return false;
        e->m_Current = Box(ClassOf<Item>(), &Of(*entry));
        return true;
    }
    CollectionEnumerator* GetEnumerator()
    {
        return CollectionEnumerator::New(this, &EnumeratorStep, m_Dictionary->m_Version);
    }

    // Range-for, over the store's walk; changing the dictionary meanwhile raises InvalidOperationException.
    class Iterator {
    public:
        explicit Iterator(typename Store::Iterator entries) : m_Entries(entries) {}
        Item operator*() const { return Of(*m_Entries); }
        Iterator& operator++()
        {
            ++m_Entries;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_Entries != other.m_Entries; }

    private:
        typename Store::Iterator m_Entries;
    };
    Iterator begin() { return Iterator(m_Dictionary->begin()); }
    Iterator end() { return Iterator(m_Dictionary->end()); }
};

template <class K, class V>
struct Dictionary : HashStore<K, DictionaryEntryOf<K, V>> {
    using Entry = DictionaryEntryOf<K, V>;
    using Store = HashStore<K, Entry>;

    static Class* StaticClass() noexcept
    {
        static Class* s_Class = RegisterGenericClass(
            DictionaryDefinition(), {ClassOf<K>(), ClassOf<V>()}, &ParentClassOf<Object>, sizeof(Dictionary),
            ClassDesc::Kind::Reference, kClassPublic | kClassSerializable, &DescribeThunk<Dictionary>);
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<Dictionary>& b)
    {
        b.template Interface<IDictionaryOf<K, V>>();
        b.template Interface<IEnumerableOf<KeyValuePair<K, V>>>();
        b.template Field<&Store::m_Buckets>("m_Buckets", kFieldPrivate);
        b.template Field<&Store::m_Entries>("m_Entries", kFieldPrivate);
        b.template Field<&Store::m_Count>("m_Count", kFieldPrivate);
        b.template Field<&Store::m_FreeCount>("m_FreeCount", kFieldPrivate);
        b.template Field<&Store::m_Version>("m_Version", kFieldPrivate);
        b.template Field<&Store::m_Capacity>("m_Capacity", kFieldPrivate);
        b.template Field<&Store::m_Comparer>("m_Comparer", kFieldPrivate);
        b.template Method<&Dictionary::Add>("Add");
        b.template Method<&Dictionary::get_Item>("get_Item");
        b.template Method<&Dictionary::set_Item>("set_Item");
        b.template Method<&Dictionary::TryGetValue>("TryGetValue");
        b.template Method<&Dictionary::ContainsKey>("ContainsKey");
        b.template Method<&Dictionary::ContainsValue>("ContainsValue");
        b.template Method<&Dictionary::Remove>("Remove");
        b.template Method<&Store::get_Count>("get_Count");
        b.template Method<&Dictionary::Clear>("Clear");
        b.template Method<&Dictionary::GetEnumerator>("GetEnumerator");
        b.template Method<&Dictionary::get_Keys>("get_Keys");
        b.template Method<&Dictionary::get_Values>("get_Values");
        b.template Constructor<&Dictionary::CtorComparer>();
    }
    using KeyCollection = DictionaryItems<K, V, true>;
    using ValueCollection = DictionaryItems<K, V, false>;

    static Dictionary* New(int32_t capacity = 0)
    {
        Dictionary* dictionary = static_cast<Dictionary*>(NewObject(StaticClass()));
        dictionary->Reserve(capacity);
        return dictionary;
    }
    // Keys hashed and compared by the comparer (StringComparer.OrdinalIgnoreCase: a map ignoring case).
    // The comparer is any IEqualityComparer`1 of K (InvalidCastException for another object); null: the default.
    static Dictionary* New(Object* comparer, int32_t capacity = 0)
    {
        Dictionary* dictionary = New(capacity);
        dictionary->UseComparer(comparer);
        return dictionary;
    }
    void CtorComparer(IEqualityComparerOf<K>* comparer) { this->UseComparer(comparer); }

    void Add(K key, V value)
    {
        bool existed;
        int32_t index = this->FindOrAppend(key, existed);
        if (existed)
            ThrowDuplicateKey();
        this->m_Entries[index].m_Value = value;
    }
    V get_Item(K key)
    {
        int32_t index = this->Find(key);
        if (index < 0)
            ThrowKeyNotFound();
        return this->m_Entries[index].m_Value;
    }
    // Replacing a value keeps the key's place in the order.
    void set_Item(K key, V value)
    {
        bool existed;
        int32_t index = this->FindOrAppend(key, existed);
        this->m_Entries[index].m_Value = value;
        if (existed)
            ++this->m_Version;
    }
    bool TryGetValue(K key, V& value)
    {
        int32_t index = this->Find(key);
        if (index < 0) {
            value = V{};
            return false;
        }
        value = this->m_Entries[index].m_Value;
        return true;
    }
    bool ContainsKey(K key) { return this->Find(key) >= 0; }
    bool ContainsValue(V value)
    {
        for (int32_t i = 0; i < this->m_Count; ++i)
            if (this->m_Entries[i].m_Hash >= 0 && ValueEquals(this->m_Entries[i].m_Value, value))
                return true;
        return false;
    }
    bool Remove(K key) { return this->RemoveKey(key); }
    void Clear() { this->ClearStore(); }
    // The keys and the values, in the dictionary's order.
    KeyCollection* get_Keys() { return KeyCollection::New(this); }
    ValueCollection* get_Values() { return ValueCollection::New(this); }

    static bool EnumeratorStep(CollectionEnumerator* e)
    {
        Entry* entry = static_cast<Dictionary*>(e->m_Collection)->StepEntry(e);
        if (entry == nullptr)
            return false;
        KeyValuePair<K, V> pair{entry->m_Key, entry->m_Value};
        e->m_Current = Box(KeyValuePair<K, V>::StaticClass(), &pair);
        return true;
    }
    CollectionEnumerator* GetEnumerator() { return CollectionEnumerator::New(this, &EnumeratorStep, this->m_Version); }
};

template <class T>
struct HashSetEntry {
    int32_t m_Hash;
    int32_t m_Next;
    T m_Key;
};

// System.Collections.Generic.HashSet`1, in insertion order like Dictionary. Range-for gives the
// entries; their m_Key is the item.
template <class T>
struct HashSet : HashStore<T, HashSetEntry<T>> {
    using Store = HashStore<T, HashSetEntry<T>>;

    static Class* StaticClass() noexcept
    {
        static Class* s_Class = RegisterGenericClass(HashSetDefinition(), {ClassOf<T>()}, &ParentClassOf<Object>,
                                                     sizeof(HashSet), ClassDesc::Kind::Reference,
                                                     kClassPublic | kClassSerializable, &DescribeThunk<HashSet>);
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<HashSet>& b)
    {
        b.template Interface<IEnumerableOf<T>>();
        b.template Interface<ICollectionOf<T>>();
        b.template Field<&Store::m_Buckets>("m_Buckets", kFieldPrivate);
        b.template Field<&Store::m_Entries>("m_Entries", kFieldPrivate);
        b.template Field<&Store::m_Count>("m_Count", kFieldPrivate);
        b.template Field<&Store::m_FreeCount>("m_FreeCount", kFieldPrivate);
        b.template Field<&Store::m_Version>("m_Version", kFieldPrivate);
        b.template Field<&Store::m_Capacity>("m_Capacity", kFieldPrivate);
        b.template Field<&Store::m_Comparer>("m_Comparer", kFieldPrivate);
        b.template Method<&HashSet::Add>("Add");
        b.template Method<&HashSet::Remove>("Remove");
        b.template Method<&HashSet::Contains>("Contains");
        b.template Method<&Store::get_Count>("get_Count");
        b.template Method<&HashSet::Clear>("Clear");
        b.template Method<&HashSet::GetEnumerator>("GetEnumerator");
        b.template Method<&HashSet::CopyTo>("CopyTo");
        b.template Method<&HashSet::CollectionAdd>("System.Collections.Generic.ICollection<T>.Add", kMethodPrivate);
        b.template Constructor<&HashSet::CtorComparer>();
    }
    static HashSet* New(int32_t capacity = 0)
    {
        HashSet* set = static_cast<HashSet*>(NewObject(StaticClass()));
        set->Reserve(capacity);
        return set;
    }
    static HashSet* New(Object* comparer, int32_t capacity = 0)
    {
        HashSet* set = New(capacity);
        set->UseComparer(comparer);
        return set;
    }
    void CtorComparer(IEqualityComparerOf<T>* comparer) { this->UseComparer(comparer); }

    // False when the item was there already.
    bool Add(T item)
    {
        bool existed;
        this->FindOrAppend(item, existed);
        return !existed;
    }
    bool Remove(T item) { return this->RemoveKey(item); }
    bool Contains(T item) { return this->Find(item) >= 0; }
    void Clear() { this->ClearStore(); }
    // The items in enumeration order into array[index...]: ArgumentNullException, ArgumentOutOfRangeException for
    // an index outside the array, ArgumentException when the rest of it is too short.
    void CopyTo(Array<T>* array, int32_t index)
    {
        if (array == nullptr)
            ThrowArgumentNull("array");
        if (index < 0 || index > array->Length())
            ThrowArgumentOutOfRange("index");
        if (array->Length() - index < this->Count())
            ThrowArgument("Destination array is not long enough to copy all the items in the collection.");
        T* out = array->Data() + index;
        for (int32_t i = 0; i < this->m_Count; ++i)
            if (this->m_Entries[i].m_Hash >= 0)
                *out++ = this->m_Entries[i].m_Key;
    }
    // ICollection`1.Add: the item added, whether or not it was there.
    void CollectionAdd(T item) { Add(item); }

    static bool EnumeratorStep(CollectionEnumerator* e)
    {
        HashSetEntry<T>* entry = static_cast<HashSet*>(e->m_Collection)->StepEntry(e);
        if (entry == nullptr)
            return false;
        e->m_Current = Box(ClassOf<T>(), &entry->m_Key);
        return true;
    }
    CollectionEnumerator* GetEnumerator() { return CollectionEnumerator::New(this, &EnumeratorStep, this->m_Version); }
};

// System.Collections.DictionaryEntry: what Hashtable's enumerator gives.
struct DictionaryEntry {
    TRANSIL_CLASS(DictionaryEntry);
    TRANSIL_DECLARE_FIELD_AS(Object*, m_Key, "_key", .Flags(kFieldPrivate));
    TRANSIL_DECLARE_FIELD_AS(Object*, m_Value, "_value", .Flags(kFieldPrivate));
    Object* get_Key() const { return m_Key; }
    Object* get_Value() const { return m_Value; }
};

// System.Collections.Hashtable: boxed keys and values. A missing key reads null; Add of a key
// already there raises ArgumentException; keys are never null (ArgumentNullException).
struct Hashtable : HashStore<Object*, DictionaryEntryOf<Object*, Object*>> {
    TRANSIL_CLASS(Hashtable);
    using Store = HashStore<Object*, DictionaryEntryOf<Object*, Object*>>;

    static Hashtable* New(int32_t capacity = 0);
    void Ctor() {}
    void Add(Object* key, Object* value);
    Object* get_Item(Object* key);
    void set_Item(Object* key, Object* value);
    bool ContainsKey(Object* key) { return Find(key) >= 0; }
    bool ContainsValue(Object* value);
    void Remove(Object* key) { RemoveKey(key); }
    void Clear() { ClearStore(); }
    CollectionEnumerator* GetEnumerator();
};

}  // namespace Transil
