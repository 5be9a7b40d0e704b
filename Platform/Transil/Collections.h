/*
 * Implements a growable list, a circular queue and a stack over collected arrays, with the
 * comparison, sorting and enumeration code they share. Item tests go through ValueEquals, and
 * ordering goes through DefaultCompare or ComparerCall into StableSort. Each change of contents
 * raises the collection's m_Version; an enumerator or iterator keeps the version it started with
 * and compares the two as it steps. StaticClass registers a class record for an instantiation on
 * first use, and TransilDescribe fills in its members. The interface templates hold no data: they
 * look a method up in the object's own class record and call it through a function pointer.
 */
#pragma once
// The collections of the core library, one class per instantiation, on the collected heap:
// List`1, ArrayList, Queue`1, Stack`1 here; Dictionary`2, HashSet`1, Hashtable and KeyValuePair`2
// in HashCollections.h (included at the end). Every collection is IEnumerable: GetEnumerator gives a
// CollectionEnumerator, which `foreach` and the engine's enumerators walk with MoveNext/Current;
// C++ code uses range-for. Changing a collection while it is enumerated raises
// InvalidOperationException at the next step.
//
// List's declared fields are, in order: the static empty array, the item array, the size and the
// version (the engine reads the item array as the second field).
#include <cstring>
#include <type_traits>

#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"

namespace Transil {

// Generic definitions (the open classes lookups by name find).
Class* ListDefinition() noexcept;        // System.Collections.Generic.List`1
Class* DictionaryDefinition() noexcept;  // Dictionary`2
Class* HashSetDefinition() noexcept;     // HashSet`1
Class* QueueDefinition() noexcept;       // Queue`1
Class* StackDefinition() noexcept;       // Stack`1
Class* KeyValuePairDefinition() noexcept;
Class* KeyCollectionDefinition() noexcept;      // Dictionary`2+KeyCollection
Class* ValueCollectionDefinition() noexcept;    // Dictionary`2+ValueCollection
Class* ComparerDefinition() noexcept;           // Comparer`1
Class* IComparerDefinition() noexcept;          // IComparer`1
Class* ComparisonDefinition() noexcept;         // System.Comparison`1
Class* PredicateDefinition() noexcept;          // System.Predicate`1
Class* IEnumerableDefinition() noexcept;        // IEnumerable`1
Class* ICollectionDefinition() noexcept;        // ICollection`1
Class* IListDefinition() noexcept;              // IList`1
Class* IDictionaryDefinition() noexcept;        // IDictionary`2
Class* IEqualityComparerDefinition() noexcept;  // IEqualityComparer`1
Class* EqualityComparerDefinition() noexcept;   // EqualityComparer`1

// These do not return, so callers carry straight on after a failed test without an else: get_Item,
// for one, reads the array right after its ThrowListIndex check.
[[noreturn]] void ThrowCollectionModified();
[[noreturn]] void ThrowListIndex();
[[noreturn]] void ThrowDuplicateKey();
[[noreturn]] void ThrowEmptyCollection(const char* what);  // "Queue empty.", "Stack empty."
[[noreturn]] void ThrowCompareFailed(ScriptException& inner);
void* AllocateScannedBlock(size_t bytes);  // zeroed, collected, scanned
int32_t NextCapacity(int32_t minimum) noexcept;

// A class record for one instantiation of a generic definition (same namespace, name, image).
Class* RegisterGenericClass(Class* definition, std::vector<Class*> arguments, Class* (*parent)() noexcept, int32_t size,
                            ClassDesc::Kind kind, uint32_t flags, DescribeFunction describe);

// Equality and hashing as EqualityComparer<T>.Default: references through Equals/GetHashCode of
// their class (strings by text, directly: the class is sealed), values by value (their == and their own
// hash where they have them, else their bytes).
template <class T>
bool ValueEquals(const T& a, const T& b)
{
    // The branch is chosen at compile time, and the order matters: a String* is also an object
    // pointer, so it has to be tested first to reach the text comparison. Untaken branches are not
    // instantiated, so a T needs an == of its own only if it gets as far as that branch.
    if constexpr (std::is_same_v<T, String*> || std::is_same_v<T, const String*>)
        return String::Equals(a, b);
    else if constexpr (kIsObjectPointer<T>)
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
// Hashes by the kind of T, with the string test ahead of the object test as in ValueEquals. A null
// string, object pointer or reference wrapper hashes to 0 without calling into any class, so null
// is accepted here.
template <class T>
int32_t ValueHash(const T& value)
{
    if constexpr (std::is_same_v<T, String*> || std::is_same_v<T, const String*>) {
        return value ? value->GetHashCode() : 0;
    } else if constexpr (kIsObjectPointer<T>) {
        return value ? ObjectGetHashCode(const_cast<Object*>(static_cast<const Object*>(value))) : 0;
    } else if constexpr (IsRefType<T>::value) {
        return value.Get() ? ObjectGetHashCode(value.Get()) : 0;
    } else if constexpr (requires { value.GetHashCodeImpl(); }) {
        return value.GetHashCodeImpl();  // a value type whose equal values differ in their bytes (Decimal)
    } else {
        // 32-bit FNV-1a over the bytes of the value: each byte is XORed in first and the product
        // is then taken modulo 2^32, which is why the sum is kept unsigned until the final cast.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        uint32_t hash = 2166136261u;
        for (size_t i = 0; i < sizeof(T); ++i)
            hash = (hash ^ bytes[i]) * 16777619u;
        return static_cast<int32_t>(hash);
    }
}

// The default order of T, as Comparer<T>.Default: numbers by value, strings by ordinal, other
// objects through IComparable.
template <class T>
int32_t DefaultCompare(const T& a, const T& b)
{
    // The result follows the usual contract: negative when a comes first, zero for a tie, positive
    // when b comes first. Only the sign counts for the sort and the binary search.
    if constexpr (std::is_same_v<T, String*>) {
        return String::CompareOrdinal(a, b);
    } else if constexpr (kIsObjectPointer<T>) {
        return ObjectCompare(const_cast<Object*>(static_cast<const Object*>(a)),
                             const_cast<Object*>(static_cast<const Object*>(b)));
    } else if constexpr (IsRefType<T>::value) {
        return ObjectCompare(a.Get(), b.Get());
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        // NaN compares false with everything, so the plain test below would call it equal to every
        // number and break the ordering. Here NaN sorts before all numbers and ties with itself:
        // (NaN, 1) gives -1, (1, NaN) gives 1 and (NaN, NaN) gives 0.
        if constexpr (std::is_floating_point_v<T>)
            if (a != a || b != b)
                return (a != a) ? ((b != b) ? 0 : -1) : 1;
        return a < b ? -1 : (b < a ? 1 : 0);
    } else {
        // Other value types have no order known to C++ here, so both sides are boxed and compared
        // as objects. That costs two allocations per comparison; a sort that supplies its own
        // comparison avoids them.
        Object* x = BoxValue(a);
        Object* y = BoxValue(b);
        return ObjectCompare(x, y);
    }
}

// ---- delegates and comparers ----

// System.Comparison`1 and System.Predicate`1.
template <class T>
struct Comparison : Delegate<int32_t(T, T)> {
    // The function-local static registers the record once per T, on the first call, and C++ makes
    // concurrent first calls wait for that one initialisation. Later calls return the same
    // pointer, so records can be compared by address, as ComparerCall does. The parent and the
    // describe step are handed over as functions and not called here. The other StaticClass
    // methods follow the same pattern.
    static Class* StaticClass() noexcept
    {
        static Class* s_Class = RegisterGenericClass(
            ComparisonDefinition(), {ClassOf<T>()}, &ParentClassOf<MulticastDelegate>, sizeof(Comparison),
            ClassDesc::Kind::Reference, kClassPublic | kClassSealed, &DescribeThunk<Comparison>);
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<Comparison>& b) { b.template Method<&Comparison::Invoke>("Invoke"); }
};
template <class T>
struct Predicate : Delegate<bool(T)> {
    static Class* StaticClass() noexcept
    {
        static Class* s_Class = RegisterGenericClass(
            PredicateDefinition(), {ClassOf<T>()}, &ParentClassOf<MulticastDelegate>, sizeof(Predicate),
            ClassDesc::Kind::Reference, kClassPublic | kClassSealed, &DescribeThunk<Predicate>);
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<Predicate>& b) { b.template Method<&Predicate::Invoke>("Invoke"); }
};

// System.Collections.Generic.IComparer`1 (interface). Compare dispatches to the object's class.
template <class T>
struct IComparerOf : Object {
    // An interface record has no parent and the size of a bare Object. The struct must stay
    // without fields, because a pointer to it really points at an object of some other class that
    // implements the interface.
    static Class* StaticClass() noexcept
    {
        static Class* s_Class = RegisterGenericClass(
            IComparerDefinition(), {ClassOf<T>()}, nullptr, sizeof(Object), ClassDesc::Kind::Interface,
            kClassPublic | kClassInterface | kClassAbstract, &DescribeThunk<IComparerOf>);
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<IComparerOf>& b)
    {
        b.Declaration("Compare", {TypeOf<T>(), TypeOf<T>()}, TypeOf<int32_t>(), kMethodPublic);
    }
    int32_t Compare(T a, T b)
    {
        // The object's class decides which method runs; the C++ type of this is only a view of it.
        const Method* target = InterfaceTarget(this, StaticClass(), "Compare");
        // m_Direct is an untyped entry point that takes the object as its first argument. The cast
        // is unchecked, so the parameter and return types written here have to match the
        // implementing method exactly.
        return reinterpret_cast<int32_t (*)(Object*, T, T)>(target->m_Direct)(this, a, b);
    }
};

// System.Collections.Generic.IEqualityComparer`1 (interface): what a Dictionary or HashSet made with a
// comparer hashes and compares its keys by. The members dispatch to the object's class.
template <class T>
struct IEqualityComparerOf : Object {
    static Class* StaticClass() noexcept
    {
        static Class* s_Class = RegisterGenericClass(
            IEqualityComparerDefinition(), {ClassOf<T>()}, nullptr, sizeof(Object), ClassDesc::Kind::Interface,
            kClassPublic | kClassInterface | kClassAbstract, &DescribeThunk<IEqualityComparerOf>);
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<IEqualityComparerOf>& b)
    {
        // Resolve finds these declarations by name and parameter count, so a change to either list
        // must be repeated in the count passed by the matching member below.
        b.Declaration("Equals", {TypeOf<T>(), TypeOf<T>()}, TypeOf<bool>(), kMethodPublic);
        b.Declaration("GetHashCode", {TypeOf<T>()}, TypeOf<int32_t>(), kMethodPublic);
    }
    bool Equals(T a, T b) { return reinterpret_cast<bool (*)(Object*, T, T)>(Resolve("Equals", 2))(this, a, b); }
    int32_t GetHashCode(T value)
    {
        return reinterpret_cast<int32_t (*)(Object*, T)>(Resolve("GetHashCode", 1))(this, value);
    }

private:
    // By name and count: Equals(T, T) and GetHashCode(T), not System.Object's.
    void* Resolve(const char* name, int32_t parameters)
    {
        // Two steps: find the declaration in the interface's record, then ask the object's class
        // for its implementation. The parameter count picks the right Equals, since two parameters
        // means the comparer's form and one the form that compares an object with another.
        const Method* target = m_Class->ResolveVirtual(StaticClass()->FindMethod(name, parameters));
        // A class that lacks the method, or has it without a directly callable body, raises a
        // missing-method exception naming both the class and the interface, before any call
        // through a null pointer.
        if (target == nullptr || target->m_Direct == nullptr)
            ThrowMissingMethod((m_Class->FullName() + " does not implement " + StaticClass()->FullName()).c_str());
        return target->m_Direct;
    }
};

// System.Collections.Generic.EqualityComparer`1: Default compares and hashes as the collections do without
// a comparer (ValueEquals, ValueHash).
template <class T>
struct EqualityComparer : Object {
    static Class* StaticClass() noexcept
    {
        static Class* s_Class = RegisterGenericClass(
            EqualityComparerDefinition(), {ClassOf<T>()}, &ParentClassOf<Object>, sizeof(EqualityComparer),
            ClassDesc::Kind::Reference, kClassPublic, &DescribeThunk<EqualityComparer>);
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<EqualityComparer>& b)
    {
        // The two methods registered next carry the names and parameter counts that
        // IEqualityComparerOf declares, which is how a call through the interface reaches them.
        b.template Interface<IEqualityComparerOf<T>>();
        b.template Method<&EqualityComparer::Equals>("Equals");
        b.template Method<&EqualityComparer::GetHashCode>("GetHashCode");
        b.template Method<&EqualityComparer::get_Default>("get_Default");
    }
    static EqualityComparer* get_Default()
    {
        // One shared instance per T, made on the first call. The static keeps a collector handle,
        // and the object is looked up through it on each call.
        static uint32_t s_Handle = GCHandleNew(NewObject(StaticClass()));
        return static_cast<EqualityComparer*>(GCHandleTarget(s_Handle));
    }
    bool Equals(T a, T b) { return ValueEquals(a, b); }
    int32_t GetHashCode(T value) { return ValueHash(value); }
};

// System.StringComparer: Ordinal and OrdinalIgnoreCase (case folded by the invariant upper case, the same
// on every machine). Null equals only null and sorts first; the hash of null raises ArgumentNullException.
struct StringComparer : Object {
    TRANSIL_CLASS(StringComparer);
    TRANSIL_DECLARE_FIELD(bool, m_IgnoreCase, .Flags(kFieldPrivate));

    static StringComparer* get_Ordinal();
    static StringComparer* get_OrdinalIgnoreCase();
    int32_t Compare(String* a, String* b);
    int32_t CompareObjects(Object* a, Object* b);  // IComparer: strings only, else ArgumentException
    bool Equals(String* a, String* b);
    int32_t GetHashCode(String* value);
};

// System.Collections.Generic.Comparer`1: Default, and comparers made from a comparison.
template <class T>
struct Comparer : Object {
    // The only state of a comparer. Create sets it and get_Default leaves it alone, so the null
    // test in Compare tells the two kinds apart.
    Comparison<T>* m_Comparison;  // 16: null for the default order

    static Class* StaticClass() noexcept
    {
        static Class* s_Class =
            RegisterGenericClass(ComparerDefinition(), {ClassOf<T>()}, &ParentClassOf<Object>, sizeof(Comparer),
                                 ClassDesc::Kind::Reference, kClassPublic, &DescribeThunk<Comparer>);
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<Comparer>& b)
    {
        // Both the generic and the non-generic interface are declared, so one object serves typed
        // callers and callers that hold plain objects.
        b.template Interface<IComparerOf<T>>();
        b.template Interface<IComparer>();
        b.template Field<&Comparer::m_Comparison>("m_Comparison", kFieldPrivate);
        b.template Method<&Comparer::Compare>("Compare");
        // Registered under the same name as the typed method above; the parameter types (objects
        // instead of T) are what distinguish the two in the record.
        b.template Method<&Comparer::CompareObjects>("Compare");
        b.template Method<&Comparer::get_Default>("get_Default");
        b.template Method<&Comparer::Create>("Create");
    }
    static Comparer* get_Default()
    {
        // Nothing sets m_Comparison here: the default order depends on NewObject handing back the
        // field as null. The instance is shared by all users of this T, so its field must not be
        // changed.
        static uint32_t s_Handle = GCHandleNew(NewObject(StaticClass()));
        return static_cast<Comparer*>(GCHandleTarget(s_Handle));
    }
    static Comparer* Create(Comparison<T>* comparison)
    {
        // Without this check a null comparison would silently produce a comparer with the default
        // order.
        if (comparison == nullptr)
            ThrowArgumentNull("comparison");
        Comparer* comparer = static_cast<Comparer*>(NewObject(StaticClass()));
        comparer->m_Comparison = comparison;
        return comparer;
    }
    int32_t Compare(T a, T b) { return m_Comparison ? m_Comparison->Invoke(a, b) : DefaultCompare(a, b); }
    int32_t CompareObjects(Object* a, Object* b)
    {
        // Reference types are cast back to T and take the typed path. Value types arrive boxed:
        // with a comparison they are unboxed for it, and without one the boxes are compared
        // directly, which saves unboxing them only for DefaultCompare to work on the values.
        if constexpr (kIsObjectPointer<T>)
            return Compare(Cast<std::remove_pointer_t<T>>(a), Cast<std::remove_pointer_t<T>>(b));
        else
            return m_Comparison ? m_Comparison->Invoke(UnboxValue<T>(a), UnboxValue<T>(b)) : ObjectCompare(a, b);
    }
};

// The order an IComparer<T> object gives (null: the default order). Comparer<T> objects are
// called directly; any other class through its interface method.
template <class T>
struct ComparerCall {
    // Typed as a plain Object because it may hold a Comparer<T> or any other class that implements
    // IComparer<T>; the call operator sorts out which.
    Object* m_Comparer;
    int32_t operator()(const T& a, const T& b) const
    {
        if (m_Comparer == nullptr)
            return DefaultCompare(a, b);
        // The test is for the exact class. An object of a class derived from Comparer<T> does not
        // match and goes through the interface lookup below, which is slower because it searches
        // by name on each comparison.
        if (m_Comparer->m_Class == Comparer<T>::StaticClass())
            return static_cast<Comparer<T>*>(m_Comparer)->Compare(a, b);
        return static_cast<IComparerOf<T>*>(m_Comparer)->Compare(a, b);
    }
};

// Stable merge sort of data[0, count) by compare(a, b) < 0. The scratch array is on the collected
// heap, so references held only there during a merge stay alive; each merge reads the sorted
// halves and writes the scratch before copying back, so a throwing comparison leaves a
// permutation of the elements.
template <class T, class Compare>
void StableSort(T* data, int32_t count, Compare& compare)
{
    // Nothing to order, and returning here also avoids allocating a scratch array for empty and
    // one-item input.
    if (count < 2)
        return;
    Array<T>* scratch = Array<T>::New(count);
    T* buffer = scratch->Data();
    // The sort runs in two phases: short runs are sorted in place here, then merged in pairs of
    // growing width below. With 40 items the runs are [0,16), [16,32) and [32,40).
    for (int32_t start = 0; start < count; start += 16) {  // insertion sort of runs of 16
        int32_t end = start + 16 < count ? start + 16 : count;
        for (int32_t i = start + 1; i < end; ++i) {
            int32_t j = i;
            // The strict < 0 stops at an equal item, so equal items keep their original order. The
            // search only reads; nothing has moved yet if compare throws.
            while (j > start && compare(data[i], data[j - 1]) < 0)
                --j;
            if (j != i) {
                // The item is lifted out, the block [j, i) shifts up by one and the item drops
                // into slot j. For 1, 3, 2 with i = 2 the search ends at j = 1, the 3 moves to
                // slot 2 and the 2 lands in slot 1. No comparison runs between these copies, so an
                // exception cannot leave an item doubled or lost.
                alignas(T) unsigned char moving[sizeof(T)];
                std::memcpy(moving, &data[i], sizeof(T));
                std::memmove(static_cast<void*>(data + j + 1), data + j, sizeof(T) * static_cast<size_t>(i - j));
                std::memcpy(static_cast<void*>(&data[j]), moving, sizeof(T));
            }
        }
    }
    // Widths go 16, 32, 64 and so on. A last run without a partner is skipped and joins a later
    // pass: with 40 items, width 16 merges [0,16) with [16,32) and leaves [32,40), then width 32
    // merges [0,32) with [32,40).
    for (int32_t width = 16; width < count; width *= 2) {
        for (int32_t low = 0; low + width < count; low += 2 * width) {
            int32_t middle = low + width;
            int32_t high = middle + width < count ? middle + width : count;
            // Both halves are sorted, so if the first item of the right half is not below the last
            // item of the left half, the whole range is in order. Sorted input thus costs one
            // comparison per pair of runs and no copying.
            if (compare(data[middle], data[middle - 1]) >= 0)
                continue;  // already in order
            // The scratch array is indexed like the data, with k starting at low, so each merge
            // uses its own part of the buffer and needs no offset arithmetic.
            int32_t i = low, j = middle, k = low;
            // The right item is taken only when it is strictly smaller. On a tie the left one goes
            // first, which keeps the sort stable.
            while (i < middle && j < high)
                buffer[k++] = compare(data[j], data[i]) < 0 ? data[j++] : data[i++];
            while (i < middle)
                buffer[k++] = data[i++];
            while (j < high)
                buffer[k++] = data[j++];
            // The only write to data in a merge, made after its last comparison.
            std::memcpy(static_cast<void*>(data + low), buffer + low, sizeof(T) * static_cast<size_t>(high - low));
        }
    }
}

// ---- enumeration ----

// The IEnumerator of every collection: one class, stepping through a per-collection function.
// Current is the element boxed (KeyValuePair for dictionaries, DictionaryEntry for Hashtable).
struct CollectionEnumerator : IEnumerator {
    TRANSIL_CLASS(CollectionEnumerator);
    Object* m_Collection;  // 16
    Object* m_Current;     // 24
    // Kept as an untyped pointer so that one enumerator class serves all collections; New takes it
    // with its real type, Step. A step returns false at the end, and otherwise advances m_Index,
    // sets m_Current and returns true.
    void* m_Step;          // 32: bool (*)(CollectionEnumerator*), the collection's step
    int32_t m_Index;       // 40: -1 before the first MoveNext; the collection's position after
    // Compared only for equality with the collection's current version, by CheckVersion.
    int32_t m_Version;     // 44: the collection's version when enumeration began
    int32_t m_State;       // 48: kNotStarted, kRunning, kFinished

    enum : int32_t { kNotStarted = 0, kRunning = 1, kFinished = 2 };
    using Step = bool (*)(CollectionEnumerator* enumerator);

    static CollectionEnumerator* New(Object* collection, Step step, int32_t version);
    bool MoveNext();
    // InvalidOperationException before the first MoveNext and after the last.
    Object* get_Current();
    void Reset();
    void Dispose() {}
    // For steps: raises InvalidOperationException when the collection changed.
    void CheckVersion(int32_t version)
    {
        // A step has to call this before it reads any item, because after a change m_Index may no
        // longer name the item it stood for, or any item at all.
        if (version != m_Version)
            ThrowCollectionModified();
    }
};

// ---- generic collection interfaces ----
// IEnumerable`1, ICollection`1, IList`1 and IDictionary`2: the collections declare them, and C++ code holding
// one calls through it to whichever class implements it (a missing member raises MissingMethodException).
// Their enumerators give boxed items, as the non-generic IEnumerable's.

// Calls the implementation of an interface's method (the first of the name) on an object.
template <class R, class... A>
R CallInterface(Object* self, Class* interfaceClass, const char* name, A... arguments)
{
    // The lookup is by name alone, so overloads of one name cannot be told apart here. The
    // argument types A... become the signature of the call: they are deduced by value, and a
    // by-reference parameter must be spelled out by the caller, as IDictionaryOf's TryGetValue
    // does.
    return reinterpret_cast<R (*)(Object*, A...)>(InterfaceTarget(self, interfaceClass, name)->m_Direct)(self,
                                                                                                         arguments...);
}

// Adds no members to IEnumerable; T only gives the record its type argument, so that IEnumerable
// of one type and of another are different interfaces to a lookup.
template <class T>
struct IEnumerableOf : IEnumerable {
    static Class* StaticClass() noexcept
    {
        static Class* s_Class = RegisterGenericClass(
            IEnumerableDefinition(), {ClassOf<T>()}, nullptr, sizeof(Object), ClassDesc::Kind::Interface,
            kClassPublic | kClassInterface | kClassAbstract, &DescribeThunk<IEnumerableOf>);
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<IEnumerableOf>& b) { b.template Interface<IEnumerable>(); }
};

template <class T>
struct ICollectionOf : IEnumerableOf<T> {
    static Class* StaticClass() noexcept
    {
        static Class* s_Class = RegisterGenericClass(
            ICollectionDefinition(), {ClassOf<T>()}, nullptr, sizeof(Object), ClassDesc::Kind::Interface,
            kClassPublic | kClassInterface | kClassAbstract, &DescribeThunk<ICollectionOf>);
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<ICollectionOf>& b)
    {
        // Interfaces are chained through the records: the list interface declares this one, and
        // this one declares IEnumerableOf<T>. The C++ inheritance mirrors that chain but does not
        // create it, so a change to one needs the same change to the other.
        b.template Interface<IEnumerableOf<T>>();
        b.Declaration("get_Count", {}, TypeOf<int32_t>(), kMethodPublic);
        b.Declaration("Add", {TypeOf<T>()}, TypeOf<void>(), kMethodPublic);
        b.Declaration("Clear", {}, TypeOf<void>(), kMethodPublic);
        b.Declaration("Contains", {TypeOf<T>()}, TypeOf<bool>(), kMethodPublic);
        b.Declaration("Remove", {TypeOf<T>()}, TypeOf<bool>(), kMethodPublic);
        b.Declaration("CopyTo", {TypeOf<Array<T>*>(), TypeOf<int32_t>()}, TypeOf<void>(), kMethodPublic);
    }
    // Inside these members StaticClass means ICollectionOf's, even when they are called on an
    // IListOf. The lookup therefore always names the interface that declares the method.
    int32_t get_Count() { return CallInterface<int32_t>(this, StaticClass(), "get_Count"); }
    void Add(T item) { CallInterface<void>(this, StaticClass(), "Add", item); }
    void Clear() { CallInterface<void>(this, StaticClass(), "Clear"); }
    bool Contains(T item) { return CallInterface<bool>(this, StaticClass(), "Contains", item); }
    bool Remove(T item) { return CallInterface<bool>(this, StaticClass(), "Remove", item); }
    void CopyTo(Array<T>* array, int32_t index) { CallInterface<void>(this, StaticClass(), "CopyTo", array, index); }
};

template <class T>
struct IListOf : ICollectionOf<T> {
    static Class* StaticClass() noexcept
    {
        static Class* s_Class =
            RegisterGenericClass(IListDefinition(), {ClassOf<T>()}, nullptr, sizeof(Object), ClassDesc::Kind::Interface,
                                 kClassPublic | kClassInterface | kClassAbstract, &DescribeThunk<IListOf>);
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<IListOf>& b)
    {
        b.template Interface<ICollectionOf<T>>();
        // Names and types here must match what the members below ask for and what implementing
        // classes register; List registers its methods under these same names.
        b.Declaration("get_Item", {TypeOf<int32_t>()}, TypeOf<T>(), kMethodPublic);
        b.Declaration("set_Item", {TypeOf<int32_t>(), TypeOf<T>()}, TypeOf<void>(), kMethodPublic);
        b.Declaration("IndexOf", {TypeOf<T>()}, TypeOf<int32_t>(), kMethodPublic);
        b.Declaration("Insert", {TypeOf<int32_t>(), TypeOf<T>()}, TypeOf<void>(), kMethodPublic);
        b.Declaration("RemoveAt", {TypeOf<int32_t>()}, TypeOf<void>(), kMethodPublic);
    }
    T get_Item(int32_t index) { return CallInterface<T>(this, StaticClass(), "get_Item", index); }
    void set_Item(int32_t index, T item) { CallInterface<void>(this, StaticClass(), "set_Item", index, item); }
    int32_t IndexOf(T item) { return CallInterface<int32_t>(this, StaticClass(), "IndexOf", item); }
    void Insert(int32_t index, T item) { CallInterface<void>(this, StaticClass(), "Insert", index, item); }
    void RemoveAt(int32_t index) { CallInterface<void>(this, StaticClass(), "RemoveAt", index); }
};

// Keys and Values give the dictionary's live views (an ICollection`1 of the keys and one of the values).
template <class K, class V>
struct IDictionaryOf : IEnumerable {
    static Class* StaticClass() noexcept
    {
        static Class* s_Class = RegisterGenericClass(
            IDictionaryDefinition(), {ClassOf<K>(), ClassOf<V>()}, nullptr, sizeof(Object), ClassDesc::Kind::Interface,
            kClassPublic | kClassInterface | kClassAbstract, &DescribeThunk<IDictionaryOf>);
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<IDictionaryOf>& b)
    {
        b.template Interface<IEnumerable>();
        b.Declaration("get_Count", {}, TypeOf<int32_t>(), kMethodPublic);
        b.Declaration("get_Item", {TypeOf<K>()}, TypeOf<V>(), kMethodPublic);
        b.Declaration("set_Item", {TypeOf<K>(), TypeOf<V>()}, TypeOf<void>(), kMethodPublic);
        b.Declaration("Add", {TypeOf<K>(), TypeOf<V>()}, TypeOf<void>(), kMethodPublic);
        b.Declaration("ContainsKey", {TypeOf<K>()}, TypeOf<bool>(), kMethodPublic);
        b.Declaration("Remove", {TypeOf<K>()}, TypeOf<bool>(), kMethodPublic);
        // The value is declared as a reference parameter: the implementation writes the result
        // into the caller's variable.
        b.Declaration("TryGetValue", {TypeOf<K>(), TypeOf<V&>()}, TypeOf<bool>(), kMethodPublic);
        b.Declaration("Clear", {}, TypeOf<void>(), kMethodPublic);
        b.Declaration("get_Keys", {}, TypeOf<ICollectionOf<K>*>(), kMethodPublic);
        b.Declaration("get_Values", {}, TypeOf<ICollectionOf<V>*>(), kMethodPublic);
    }
    int32_t get_Count() { return CallInterface<int32_t>(this, StaticClass(), "get_Count"); }
    V get_Item(K key) { return CallInterface<V>(this, StaticClass(), "get_Item", key); }
    void set_Item(K key, V value) { CallInterface<void>(this, StaticClass(), "set_Item", key, value); }
    void Add(K key, V value) { CallInterface<void>(this, StaticClass(), "Add", key, value); }
    bool ContainsKey(K key) { return CallInterface<bool>(this, StaticClass(), "ContainsKey", key); }
    bool Remove(K key) { return CallInterface<bool>(this, StaticClass(), "Remove", key); }
    bool TryGetValue(K key, V& value)
    {
        // The argument types are given explicitly. Left to deduction, the last one would be V and
        // not V&, so the call would pass a copy where the implementation expects a reference, and
        // the result would not reach the caller.
        return CallInterface<bool, K, V&>(this, StaticClass(), "TryGetValue", key, value);
    }
    void Clear() { CallInterface<void>(this, StaticClass(), "Clear"); }
    ICollectionOf<K>* get_Keys() { return CallInterface<ICollectionOf<K>*>(this, StaticClass(), "get_Keys"); }
    ICollectionOf<V>* get_Values() { return CallInterface<ICollectionOf<V>*>(this, StaticClass(), "get_Values"); }
};

// ---- List`1 and ArrayList ----

// The storage and operations of List`1 and ArrayList (no record of its own).
template <class T>
struct ListStorage : Object {
    // Items fill slots 0 to m_Size - 1, and the array's length is the capacity. RemoveAt, Clear
    // and RemoveAll zero the slots they give up, so the array does not keep removed objects alive.
    // Until Ctor or New has run the pointer can be null, which Add, Insert and Capacity allow for.
    Array<T>* m_Items;  // 16
    int32_t m_Size;     // 24
    // Raised by changes to the items, including plain assignment through set_Item and sorting, but
    // not by growing the array as such.
    int32_t m_Version;  // 28

    void Ctor() { m_Items = EmptyArray(); }
    int32_t get_Count() const noexcept { return m_Size; }
    int32_t Count() const noexcept { return m_Size; }
    int32_t Capacity() const noexcept { return m_Items ? m_Items->Length() : 0; }
    T get_Item(int32_t index)
    {
        // One unsigned comparison covers both ends of the range: an index of -1 becomes
        // 4294967295, which is not below any size. An index between m_Size and the capacity is
        // refused too, although the slot exists.
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(m_Size))
            ThrowListIndex();
        return m_Items->Data()[index];
    }
    void set_Item(int32_t index, T value)
    {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(m_Size))
            ThrowListIndex();
        m_Items->Data()[index] = value;
        // Assigning an item counts as a change, so writing to the list inside a foreach over it
        // raises an exception at the next step.
        ++m_Version;
    }
    T operator[](int32_t index) { return get_Item(index); }

    void Add(T value)
    {
        // The shared empty array has length 0, so a new list counts as full and grows before its
        // first write. This is what keeps items from ever being stored in the array that other
        // lists share.
        if (m_Items == nullptr || m_Size == m_Items->Length())
            Grow(m_Size + 1);
        m_Items->Data()[m_Size++] = value;
        ++m_Version;
    }
    void Insert(int32_t index, T value)
    {
        // Unlike the other index checks this one allows index == m_Size, which appends.
        if (static_cast<uint32_t>(index) > static_cast<uint32_t>(m_Size))
            ThrowArgumentOutOfRange("index");
        if (m_Items == nullptr || m_Size == m_Items->Length())
            Grow(m_Size + 1);
        // The data pointer is taken after the possible Grow, since that replaces the array.
        T* data = m_Items->Data();
        // Source and target overlap, so this must be memmove. Inserting at 1 in a list of 4 moves
        // the three items in slots 1 to 3 up to 2 to 4; at index == m_Size it moves nothing.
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
        // Closes the gap, again over overlapping ranges. Removing index 1 of 5 items moves slots 2
        // to 4 down to 1 to 3, which leaves a second copy of the last item in slot 4 for the
        // memset below. Removing the last item moves zero bytes.
        std::memmove(static_cast<void*>(data + index), data + index + 1,
                     sizeof(T) * static_cast<size_t>(m_Size - index - 1));
        --m_Size;
        std::memset(static_cast<void*>(data + m_Size), 0, sizeof(T));  // drop the reference
        ++m_Version;
    }
    int32_t IndexOf(T value)
    {
        // Linear search from the front, so the first of several equal items is found. The array
        // and size are read anew on each turn, since ValueEquals may run a class's own Equals.
        for (int32_t i = 0; i < m_Size; ++i)
            if (ValueEquals(m_Items->Data()[i], value))
                return i;
        return -1;
    }
    bool Contains(T value) { return IndexOf(value) >= 0; }
    bool Remove(T value)
    {
        // Removes only the first match. The version changes only when something was found.
        int32_t index = IndexOf(value);
        if (index < 0)
            return false;
        RemoveAt(index);
        return true;
    }
    void Clear()
    {
        // Only the used slots need zeroing. The array itself is kept, so refilling the list does
        // not allocate until the old capacity is reached. With no items m_Items is not touched, so
        // it may be null.
        if (m_Size > 0)
            m_Items->Clear(0, m_Size);
        m_Size = 0;
        ++m_Version;
    }
    Array<T>* ToArray()
    {
        // The copy is exactly m_Size long, without spare capacity, and is a new array even for an
        // empty list, so the caller can change it freely.
        Array<T>* copy = Array<T>::New(m_Size);
        if (m_Size > 0)
            std::memcpy(static_cast<void*>(copy->Data()), m_Items->Data(), sizeof(T) * static_cast<size_t>(m_Size));
        return copy;
    }
    // Into array[index...]: ArgumentNullException, ArgumentOutOfRangeException for an index outside the array,
    // ArgumentException when the rest of it is too short.
    void CopyTo(Array<T>* array, int32_t index)
    {
        if (array == nullptr)
            ThrowArgumentNull("array");
        // An index equal to the length passes, which lets an empty list be copied to the very end
        // of an array.
        if (index < 0 || index > array->Length())
            ThrowArgumentOutOfRange("index");
        // Written as a subtraction because index + m_Size could overflow, whereas index is already
        // known to lie within 0 to Length. With a length of 10 and an index of 8, a list of 3 is
        // refused because only 2 slots are left.
        if (array->Length() - index < m_Size)
            ThrowArgument("Destination array is not long enough to copy all the items in the collection.");
        if (m_Size > 0)
            std::memmove(static_cast<void*>(array->Data() + index), m_Items->Data(),
                         sizeof(T) * static_cast<size_t>(m_Size));
    }
    void Reverse()
    {
        T* data = m_Items ? m_Items->Data() : nullptr;
        // Swaps from both ends towards the middle: with 5 items, slots 0 and 4, then 1 and 3,
        // while slot 2 stays. With 0 items j starts at -1, so the loop does not run and data may
        // be null.
        for (int32_t i = 0, j = m_Size - 1; i < j; ++i, --j) {
            T t = data[i];
            data[i] = data[j];
            data[j] = t;
        }
        ++m_Version;
    }
    // Stable sorts: by a comparison (negative, zero, positive), by an IComparer<T> (null: the
    // default order), by the default order. A throwing comparison raises InvalidOperationException
    // with the exception inside; the list then holds its elements in some order.
    template <class Compare>
    void SortWith(Compare compare)
    {
        try {
            // The item array and the size are read once, before the first comparison.
            StableSort(m_Items->Data(), m_Size, compare);
        } catch (ScriptException& e) {
            // Items may already have moved when the comparison threw, so this path has to mark the
            // list as changed as well.
            ++m_Version;
            ThrowCompareFailed(e);
        }
        ++m_Version;
    }
    void SortByComparison(Comparison<T>* comparison)
    {
        // Null is an error here, unlike in SortByComparer, where a null comparer selects the
        // default order.
        if (comparison == nullptr)
            ThrowArgumentNull("comparison");
        SortWith([comparison](const T& a, const T& b) { return comparison->Invoke(a, b); });
    }
    void SortByComparer(Object* comparer) { SortWith(ComparerCall<T>{comparer}); }
    void SortDefault()
    {
        SortWith([](const T& a, const T& b) { return DefaultCompare(a, b); });
    }
    // The index of the item in the sorted list, else the bitwise complement of where it would go.
    int32_t BinarySearchWith(T item, Object* comparer)
    {
        // The list must already be sorted by this same comparer, or the halving discards the wrong
        // side. An exception from the comparison passes through as it is and is not wrapped as in
        // SortWith.
        ComparerCall<T> compare{comparer};
        int32_t low = 0, high = m_Size - 1;
        while (low <= high) {
            // Half the distance is added to low because low + high could overflow.
            int32_t middle = low + ((high - low) >> 1);
            int32_t order = compare(m_Items->Data()[middle], item);
            // Stops at whichever equal item it meets, which need not be the first of several.
            if (order == 0)
                return middle;
            if (order < 0)
                low = middle + 1;
            else
                high = middle - 1;
        }
        // In 10, 20, 30 a search for 25 tests 20, then 30, and ends with low = 2, so it returns ~2
        // = -3, and the caller gets 2 back with ~. An empty list gives ~0 = -1. The complement of
        // a position is always negative, so it cannot be mistaken for an index.
        return ~low;
    }
    int32_t BinarySearch(T item) { return BinarySearchWith(item, nullptr); }
    // Removes every item the predicate accepts, keeping the others in order; returns the count.
    int32_t RemoveAll(Predicate<T>* match)
    {
        if (match == nullptr)
            ThrowArgumentNull("match");
        T* data = m_Items->Data();
        // Compacts in one pass: i reads every slot and kept is where the next surviving item goes,
        // never ahead of i. Removing the even numbers from 1, 2, 3, 4, 5 moves 3 to slot 1 and 5
        // to slot 2, and ends with kept = 3 and removed = 2.
        int32_t kept = 0;
        for (int32_t i = 0; i < m_Size; ++i) {
            if (match->Invoke(data[i]))
                continue;
            if (kept != i)
                data[kept] = data[i];
            ++kept;
        }
        int32_t removed = m_Size - kept;
        if (removed > 0) {
            // The slots past the survivors still hold old copies, slots 3 and 4 in the example
            // above, and would keep those objects alive.
            m_Items->Clear(kept, removed);
            m_Size = kept;
            ++m_Version;
        }
        return removed;
    }

    static bool EnumeratorStep(CollectionEnumerator* e)
    {
        auto* list = static_cast<ListStorage*>(e->m_Collection);
        // Checked before the end test, so a list changed during its last item still raises instead
        // of ending quietly.
        e->CheckVersion(list->m_Version);
        // m_Index starts at -1, so the first step looks at slot 0. At the end it is left on the
        // last item, and a further call returns false again.
        if (e->m_Index + 1 >= list->m_Size)
            return false;
        ++e->m_Index;
        e->m_Current = Box(ClassOf<T>(), &list->m_Items->Data()[e->m_Index]);
        return true;
    }
    CollectionEnumerator* GetEnumerator() { return CollectionEnumerator::New(this, &EnumeratorStep, m_Version); }

    // Range-for over the items; changing the list meanwhile raises InvalidOperationException.
    class Iterator {
    public:
        // Remembers the version at the start of the loop; a new iterator is needed after any
        // change.
        Iterator(ListStorage* list, int32_t index) : m_List(list), m_Index(index), m_Version(list->m_Version) {}
        // Returns a copy, so assigning to the loop variable does not alter the list.
        T operator*() const { return m_List->m_Items->Data()[m_Index]; }
        Iterator& operator++()
        {
            // A range-for runs this right after the loop body, so a change made there is caught
            // before another item is read.
            if (m_Version != m_List->m_Version)
                ThrowCollectionModified();
            ++m_Index;
            return *this;
        }
        bool operator!=(const Iterator& other) const
        {
            if (m_Version != m_List->m_Version)
                ThrowCollectionModified();
            // The size test is in addition to the comparison with end(), whose index was fixed
            // when the loop began.
            return m_Index < m_List->m_Size && m_Index != other.m_Index;
        }

    private:
        ListStorage* m_List;
        int32_t m_Index;
        int32_t m_Version;
    };
    Iterator begin() { return Iterator(this, 0); }
    Iterator end() { return Iterator(this, m_Size); }

    // One per T, shared by all lists of that item type that have not yet stored anything. Its
    // length of 0 is what makes the sharing possible.
    static inline Array<T>* s_EmptyArray = nullptr;  // static data: a collector root

protected:
    static Array<T>* EmptyArray()
    {
        // The acquire load pairs with the release store below: a thread that sees the pointer also
        // sees the array it points to fully set up. Two threads may both find null and each make
        // an array; either will do, because the code tests only the length.
        Array<T>* empty = __atomic_load_n(&s_EmptyArray, __ATOMIC_ACQUIRE);
        if (empty == nullptr) {
            empty = Array<T>::New(0);
            __atomic_store_n(&s_EmptyArray, empty, __ATOMIC_RELEASE);
        }
        return empty;
    }
    void Grow(int32_t minimum)
    {
        // Capacity goes 0, 4, 8, 16 and so on, so adding one at a time copies each item a constant
        // number of times on average. From a starting capacity of 3 it goes to 6.
        int32_t capacity = Capacity() == 0 ? 4 : Capacity() * 2;
        if (capacity < minimum)
            capacity = minimum;
        // The new array is allocated and filled before m_Items is replaced, so if the allocation
        // raises, the list still has its old array and items.
        Array<T>* items = Array<T>::New(capacity);
        if (m_Size > 0)
            std::memcpy(static_cast<void*>(items->Data()), m_Items->Data(), sizeof(T) * static_cast<size_t>(m_Size));
        m_Items = items;
    }
};

template <class T>
struct List : ListStorage<T> {
    using Base = ListStorage<T>;

    static Class* StaticClass() noexcept
    {
        static Class* s_Class =
            RegisterGenericClass(ListDefinition(), {ClassOf<T>()}, &ParentClassOf<Object>, sizeof(List),
                                 ClassDesc::Kind::Reference, kClassPublic | kClassSerializable, &DescribeThunk<List>);
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<List>& b)
    {
        // Calls through IListOf and the interfaces it extends find the methods below by name, so
        // renaming one here makes such calls fail at run time, not at compile time.
        b.template Interface<IListOf<T>>();
        b.template Field<&Base::s_EmptyArray>("s_EmptyArray", kFieldPrivate);
        b.template Field<&Base::m_Items>("m_Items", kFieldPrivate);
        b.template Field<&Base::m_Size>("m_Size", kFieldPrivate);
        b.template Field<&Base::m_Version>("m_Version", kFieldPrivate);
        b.template Constructor<&Base::Ctor>();
        b.template Method<&Base::Add>("Add");
        b.template Method<&Base::get_Count>("get_Count");
        b.template Method<&Base::get_Item>("get_Item");
        b.template Method<&Base::set_Item>("set_Item");
        b.template Method<&Base::Clear>("Clear");
        b.template Method<&Base::RemoveAt>("RemoveAt");
        b.template Method<&Base::Insert>("Insert");
        b.template Method<&Base::ToArray>("ToArray");
        b.template Method<&Base::CopyTo>("CopyTo");
        b.template Method<&Base::IndexOf>("IndexOf");
        b.template Method<&Base::Contains>("Contains");
        b.template Method<&Base::Remove>("Remove");
        b.template Method<&Base::Reverse>("Reverse");
        b.template Method<&Base::SortDefault>("Sort");
        b.template Method<&Base::SortByComparison>("Sort");
        // The typed wrappers have names of their own because the address of an overloaded Sort or
        // BinarySearch cannot be used as a template argument without saying which is meant. They
        // also give the record a parameter of type IComparerOf<T> where the base takes a plain
        // Object.
        b.template Method<&List::SortByComparerOf>("Sort");
        b.template Method<&Base::BinarySearch>("BinarySearch");
        b.template Method<&List::BinarySearchByComparerOf>("BinarySearch");
        b.template Method<&Base::RemoveAll>("RemoveAll");
        b.template Method<&Base::GetEnumerator>("GetEnumerator");
    }

    static List* New(int32_t capacity = 0)
    {
        if (capacity < 0)
            ThrowArgumentOutOfRange("capacity");
        List* list = static_cast<List*>(NewObject(StaticClass()));
        // Does the work of Ctor itself, so Ctor need not be called on a list made here. With no
        // capacity asked for, the list takes the shared empty array and allocates nothing more
        // until the first Add.
        list->m_Items = capacity > 0 ? Array<T>::New(capacity) : Base::EmptyArray();
        return list;
    }

    // For C++ callables that return a negative, zero or positive int32_t. A less-than returning
    // bool does not work: true becomes 1 and is never below 0, so nothing would move. A
    // Comparer<T>* also has to be cast to IComparerOf<T>* first, because its C++ type derives only
    // from Object and it would select this template.
    template <class Compare>
    void Sort(Compare compare)
    {
        Base::SortWith(compare);
    }
    void Sort() { Base::SortDefault(); }
    void Sort(Comparison<T>* comparison) { Base::SortByComparison(comparison); }
    void Sort(IComparerOf<T>* comparer) { Base::SortByComparer(comparer); }
    void SortByComparerOf(IComparerOf<T>* comparer) { Base::SortByComparer(comparer); }
    // Needed although it only forwards: the two-argument overload below hides the base's
    // BinarySearch for callers of List.
    int32_t BinarySearch(T item) { return Base::BinarySearch(item); }
    int32_t BinarySearch(T item, IComparerOf<T>* comparer) { return Base::BinarySearchWith(item, comparer); }
    int32_t BinarySearchByComparerOf(T item, IComparerOf<T>* comparer)
    {
        return Base::BinarySearchWith(item, comparer);
    }
};

// System.Collections.ArrayList: a list of objects (values boxed). Sort uses the default object
// order or an IComparer.
struct ArrayList : ListStorage<Object*> {
    TRANSIL_CLASS(ArrayList);
    using Base = ListStorage<Object*>;
    static ArrayList* New(int32_t capacity = 0);
    int32_t AddItem(Object* value)
    {
        Add(value);
        // The index the new item went to, which the inherited Add does not report.
        return m_Size - 1;
    }
    void SortByComparerOf(IComparer* comparer);
};

// ---- Queue`1 and Stack`1 ----

template <class T>
struct Queue : Object {
    // The items occupy m_Size slots from m_Head on, continuing at slot 0 after the last one. Null
    // until the first Enqueue.
    Array<T>* m_Array;  // 16: circular
    int32_t m_Head;     // 24: index of the first item
    int32_t m_Size;     // 28
    int32_t m_Version;  // 32

    static Class* StaticClass() noexcept
    {
        static Class* s_Class =
            RegisterGenericClass(QueueDefinition(), {ClassOf<T>()}, &ParentClassOf<Object>, sizeof(Queue),
                                 ClassDesc::Kind::Reference, kClassPublic | kClassSerializable, &DescribeThunk<Queue>);
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<Queue>& b)
    {
        b.template Interface<IEnumerableOf<T>>();
        b.template Field<&Queue::m_Array>("m_Array", kFieldPrivate);
        b.template Field<&Queue::m_Head>("m_Head", kFieldPrivate);
        b.template Field<&Queue::m_Size>("m_Size", kFieldPrivate);
        b.template Field<&Queue::m_Version>("m_Version", kFieldPrivate);
        b.template Method<&Queue::Enqueue>("Enqueue");
        b.template Method<&Queue::Dequeue>("Dequeue");
        b.template Method<&Queue::Peek>("Peek");
        b.template Method<&Queue::get_Count>("get_Count");
        b.template Method<&Queue::Clear>("Clear");
        b.template Method<&Queue::Contains>("Contains");
        b.template Method<&Queue::ToArray>("ToArray");
        b.template Method<&Queue::GetEnumerator>("GetEnumerator");
    }
    // No array is set up: the queue starts from the zeroed fields NewObject is relied on to give,
    // and an empty queue costs no second allocation.
    static Queue* New() { return static_cast<Queue*>(NewObject(StaticClass())); }

    int32_t get_Count() const noexcept { return m_Size; }
    int32_t Count() const noexcept { return m_Size; }
    void Enqueue(T value)
    {
        // Capacity goes 4, 8, 16. A null array counts as full, so this also makes the first one,
        // and the modulo below never sees a length of 0.
        if (m_Array == nullptr || m_Size == m_Array->Length())
            Regrow(m_Size < 2 ? 4 : m_Size * 2);
        // The first free slot lies m_Size places after the head, wrapping round: with length 4,
        // head 3 and 2 items in slots 3 and 0, the new item goes to (3 + 2) % 4 = 1.
        m_Array->Data()[(m_Head + m_Size) % m_Array->Length()] = value;
        ++m_Size;
        ++m_Version;
    }
    T Dequeue()
    {
        if (m_Size == 0)
            ThrowEmptyCollection("Queue empty.");
        T* slot = &m_Array->Data()[m_Head];
        // The value is copied out before the slot is zeroed; the zeroing lets the collector free
        // the object once the caller is done with it.
        T value = *slot;
        std::memset(static_cast<void*>(slot), 0, sizeof(T));
        // Only the head moves, the other items stay where they are. From the last slot it wraps:
        // with length 4, 3 becomes 0.
        m_Head = (m_Head + 1) % m_Array->Length();
        --m_Size;
        ++m_Version;
        return value;
    }
    T Peek()
    {
        if (m_Size == 0)
            ThrowEmptyCollection("Queue empty.");
        // Leaves the version alone, so peeking during an enumeration is allowed.
        return m_Array->Data()[m_Head];
    }
    // Maps a position in the queue to its slot. The caller must check i first: on a queue that has
    // never held an item there is no array to read.
    T At(int32_t i) { return m_Array->Data()[(m_Head + i) % m_Array->Length()]; }  // i < Count, from the front
    bool Contains(T value)
    {
        for (int32_t i = 0; i < m_Size; ++i)
            if (ValueEquals(At(i), value))
                return true;
        return false;
    }
    void Clear()
    {
        // The items may wrap round the end, so the whole array is zeroed and not just one range.
        // The array is kept for reuse.
        if (m_Array != nullptr)
            m_Array->Clear(0, m_Array->Length());
        m_Head = 0;
        m_Size = 0;
        ++m_Version;
    }
    Array<T>* ToArray()
    {
        Array<T>* copy = Array<T>::New(m_Size);
        // Straightens out the circular layout, so slot 0 of the result is the item Dequeue would
        // return next.
        for (int32_t i = 0; i < m_Size; ++i)
            copy->Data()[i] = At(i);
        return copy;
    }
    static bool EnumeratorStep(CollectionEnumerator* e)
    {
        auto* queue = static_cast<Queue*>(e->m_Collection);
        e->CheckVersion(queue->m_Version);
        // Here m_Index counts from the front of the queue, not from slot 0 of the array; At adds
        // the head.
        if (e->m_Index + 1 >= queue->m_Size)
            return false;
        ++e->m_Index;
        // At returns by value, and Box needs an address, hence the local copy.
        T value = queue->At(e->m_Index);
        e->m_Current = Box(ClassOf<T>(), &value);
        return true;
    }
    CollectionEnumerator* GetEnumerator() { return CollectionEnumerator::New(this, &EnumeratorStep, m_Version); }

    // Range-for from the front; changes meanwhile raise InvalidOperationException.
    class Iterator {
    public:
        Iterator(Queue* queue, int32_t index) : m_Queue(queue), m_Index(index), m_Version(queue->m_Version) {}
        T operator*() const { return m_Queue->At(m_Index); }
        Iterator& operator++()
        {
            ++m_Index;
            return *this;
        }
        bool operator!=(const Iterator& other) const
        {
            // Unlike List's iterator, only this comparison checks the version. A range-for
            // evaluates it after each ++ and before the next item is read, so a change is still
            // caught in time.
            if (m_Version != m_Queue->m_Version)
                ThrowCollectionModified();
            return m_Index < m_Queue->m_Size && m_Index != other.m_Index;
        }

    private:
        Queue* m_Queue;
        int32_t m_Index;
        int32_t m_Version;
    };
    Iterator begin() { return Iterator(this, 0); }
    Iterator end() { return Iterator(this, m_Size); }

private:
    // The capacity must be at least m_Size.
    void Regrow(int32_t capacity)
    {
        Array<T>* array = Array<T>::New(capacity);
        // At still reads through the old array and head, so both may be replaced only after the
        // loop. With slots c, d, a, b and head 2, the new array starts a, b, c, d and the head
        // becomes 0.
        for (int32_t i = 0; i < m_Size; ++i)
            array->Data()[i] = At(i);
        m_Array = array;
        m_Head = 0;
    }
};

template <class T>
struct Stack : Object {
    // The top is at slot m_Size - 1, so pushing and popping leave the other items in place. Null
    // until the first Push.
    Array<T>* m_Array;  // 16: bottom first
    int32_t m_Size;     // 24
    int32_t m_Version;  // 28

    static Class* StaticClass() noexcept
    {
        static Class* s_Class =
            RegisterGenericClass(StackDefinition(), {ClassOf<T>()}, &ParentClassOf<Object>, sizeof(Stack),
                                 ClassDesc::Kind::Reference, kClassPublic | kClassSerializable, &DescribeThunk<Stack>);
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<Stack>& b)
    {
        b.template Interface<IEnumerableOf<T>>();
        b.template Field<&Stack::m_Array>("m_Array", kFieldPrivate);
        b.template Field<&Stack::m_Size>("m_Size", kFieldPrivate);
        b.template Field<&Stack::m_Version>("m_Version", kFieldPrivate);
        b.template Method<&Stack::Push>("Push");
        b.template Method<&Stack::Pop>("Pop");
        b.template Method<&Stack::Peek>("Peek");
        b.template Method<&Stack::get_Count>("get_Count");
        b.template Method<&Stack::Clear>("Clear");
        b.template Method<&Stack::Contains>("Contains");
        b.template Method<&Stack::ToArray>("ToArray");
        b.template Method<&Stack::GetEnumerator>("GetEnumerator");
    }
    // Like a new Queue, it starts without an array and relies on zeroed fields.
    static Stack* New() { return static_cast<Stack*>(NewObject(StaticClass())); }

    int32_t get_Count() const noexcept { return m_Size; }
    int32_t Count() const noexcept { return m_Size; }
    void Push(T value)
    {
        // Full or not yet allocated. The items start at slot 0 and do not wrap, so one block copy
        // moves them, and the old array stays in place until the new one is filled.
        if (m_Array == nullptr || m_Size == m_Array->Length()) {
            Array<T>* array = Array<T>::New(m_Size < 2 ? 4 : m_Size * 2);
            if (m_Size > 0)
                std::memcpy(static_cast<void*>(array->Data()), m_Array->Data(),
                            sizeof(T) * static_cast<size_t>(m_Size));
            m_Array = array;
        }
        m_Array->Data()[m_Size++] = value;
        ++m_Version;
    }
    T Pop()
    {
        if (m_Size == 0)
            ThrowEmptyCollection("Stack empty.");
        // The decrement comes first, so the new size is also the index of the item being removed:
        // with 3 items, slot 2 is read and zeroed, and the size is 2.
        T* slot = &m_Array->Data()[--m_Size];
        T value = *slot;
        std::memset(static_cast<void*>(slot), 0, sizeof(T));
        ++m_Version;
        return value;
    }
    T Peek()
    {
        if (m_Size == 0)
            ThrowEmptyCollection("Stack empty.");
        return m_Array->Data()[m_Size - 1];
    }
    bool Contains(T value)
    {
        // Searches from the bottom up; since only presence is reported, the direction does not
        // affect the result.
        for (int32_t i = 0; i < m_Size; ++i)
            if (ValueEquals(m_Array->Data()[i], value))
                return true;
        return false;
    }
    void Clear()
    {
        // Zeroes the used slots only, as Pop has already zeroed those above them. The array is
        // kept for reuse.
        if (m_Size > 0)
            m_Array->Clear(0, m_Size);
        m_Size = 0;
        ++m_Version;
    }
    // Top first, the order Pop gives them.
    Array<T>* ToArray()
    {
        Array<T>* copy = Array<T>::New(m_Size);
        // With 3 items, result slots 0, 1, 2 are read from stack slots 2, 1, 0.
        for (int32_t i = 0; i < m_Size; ++i)
            copy->Data()[i] = m_Array->Data()[m_Size - 1 - i];
        return copy;
    }
    static bool EnumeratorStep(CollectionEnumerator* e)
    {
        auto* stack = static_cast<Stack*>(e->m_Collection);
        e->CheckVersion(stack->m_Version);
        if (e->m_Index + 1 >= stack->m_Size)
            return false;
        ++e->m_Index;
        // m_Index counts down from the top: with 3 items, index 0 is slot 2. The formula depends
        // on m_Size staying the same during the enumeration, which the version check above
        // ensures.
        e->m_Current = Box(ClassOf<T>(), &stack->m_Array->Data()[stack->m_Size - 1 - e->m_Index]);
        return true;
    }
    CollectionEnumerator* GetEnumerator() { return CollectionEnumerator::New(this, &EnumeratorStep, m_Version); }

    // Range-for from the top; changes meanwhile raise InvalidOperationException.
    class Iterator {
    public:
        Iterator(Stack* stack, int32_t index) : m_Stack(stack), m_Index(index), m_Version(stack->m_Version) {}
        // Counts from the top as the enumerator does, and gives a copy of the item.
        T operator*() const { return m_Stack->m_Array->Data()[m_Stack->m_Size - 1 - m_Index]; }
        Iterator& operator++()
        {
            ++m_Index;
            return *this;
        }
        bool operator!=(const Iterator& other) const
        {
            // As with Queue, the version is checked here and not in ++, which a range-for calls
            // just before this.
            if (m_Version != m_Stack->m_Version)
                ThrowCollectionModified();
            return m_Index < m_Stack->m_Size && m_Index != other.m_Index;
        }

    private:
        Stack* m_Stack;
        int32_t m_Index;
        int32_t m_Version;
    };
    Iterator begin() { return Iterator(this, 0); }
    Iterator end() { return Iterator(this, m_Size); }
};

}  // namespace Transil

#include "Platform/Transil/HashCollections.h"
