/*
 * Holds the shared, non-template part of the script collections: it registers the generic
 * definitions, raises the common errors, allocates blocks and picks table sizes. It also
 * implements CollectionEnumerator, ArrayList and Hashtable. The enumerator knows nothing about a
 * collection's layout: the collection hands it a step function and its current version, and
 * MoveNext and Reset call that function. ArrayList and Hashtable mostly expose members of their
 * C++ bases under script names and add the object-typed operations.
 */
#include "Platform/Transil/Collections.h"

#include "Platform/Transil/Heap.h"

namespace Transil {
namespace {

// Builds the record of an open generic type such as List`1. It has no describe function, so it
// lists no members, and its size is just that of Object. Interfaces and value types get no parent,
// whatever the parent argument says; the others default to Object.
Class* RegisterDefinition(const char* nameSpace, const char* name, ClassDesc::Kind kind = ClassDesc::Kind::Reference,
                          Class* (*parent)() noexcept = &ParentClassOf<Object>)
{
    uint32_t flags = kClassPublic | kClassGenericDefinition;
    if (kind == ClassDesc::Kind::Interface)
        flags |= kClassInterface | kClassAbstract;
    else
        flags |= kClassSerializable;
    return Class::Register(ClassDesc{nameSpace, name, "mscorlib", kind == ClassDesc::Kind::Reference ? parent : nullptr,
                                     static_cast<int32_t>(sizeof(Object)), flags, kind, nullptr});
}

}  // namespace

// Each use defines a function whose local static registers the class on the first call and returns
// the same record afterwards. The registrar object receives the function's address during static
// initialisation. Its name is built from the line number, so two uses must not share a line.
#define TRANSIL_GENERIC_DEFINITION(Function, ...)                \
    Class* Function() noexcept                                   \
    {                                                            \
        static Class* s_Class = RegisterDefinition(__VA_ARGS__); \
        return s_Class;                                          \
    }                                                            \
    static const ClassRegistrar TRANSIL_CONCAT(s_Definition, __LINE__){&Function};
// The number after the backquote is the count of type parameters, as in .NET metadata names.
TRANSIL_GENERIC_DEFINITION(ListDefinition, "System.Collections.Generic", "List`1")
TRANSIL_GENERIC_DEFINITION(DictionaryDefinition, "System.Collections.Generic", "Dictionary`2")
TRANSIL_GENERIC_DEFINITION(HashSetDefinition, "System.Collections.Generic", "HashSet`1")
TRANSIL_GENERIC_DEFINITION(QueueDefinition, "System.Collections.Generic", "Queue`1")
TRANSIL_GENERIC_DEFINITION(StackDefinition, "System.Collections.Generic", "Stack`1")
TRANSIL_GENERIC_DEFINITION(KeyValuePairDefinition, "System.Collections.Generic", "KeyValuePair`2",
                           ClassDesc::Kind::Value)
TRANSIL_GENERIC_DEFINITION(ComparerDefinition, "System.Collections.Generic", "Comparer`1")
TRANSIL_GENERIC_DEFINITION(IComparerDefinition, "System.Collections.Generic", "IComparer`1", ClassDesc::Kind::Interface)
TRANSIL_GENERIC_DEFINITION(ComparisonDefinition, "System", "Comparison`1", ClassDesc::Kind::Reference,
                           &ParentClassOf<MulticastDelegate>)
TRANSIL_GENERIC_DEFINITION(PredicateDefinition, "System", "Predicate`1", ClassDesc::Kind::Reference,
                           &ParentClassOf<MulticastDelegate>)
#undef TRANSIL_GENERIC_DEFINITION

Class* RegisterGenericClass(Class* definition, std::vector<Class*> arguments, Class* (*parent)() noexcept, int32_t size,
                            ClassDesc::Kind kind, uint32_t flags, DescribeFunction describe)
{
    // An instance takes its namespace and name from the definition; the type arguments travel
    // separately and are what tells List`1 of one type from List`1 of another.
    return Class::RegisterGenericInstance(
        definition, arguments,
        ClassDesc{definition->Namespace(), definition->Name(), "mscorlib", parent, size, flags, kind, describe});
}

void ThrowCollectionModified()
{
    ThrowInvalidOperation("Collection was modified; enumeration operation may not execute.");
}
void ThrowListIndex()
{
    ThrowArgumentOutOfRange("index",
                            "Index was out of range. Must be non-negative and less than the size of the collection.");
}
void ThrowDuplicateKey() { ThrowArgument("An item with the same key has already been added."); }
void ThrowEmptyCollection(const char* what) { ThrowInvalidOperation(what); }
// The exception thrown by a comparison becomes the inner exception, so the script still sees the
// cause of the failed sort.
void ThrowCompareFailed(ScriptException& inner)
{
    Raise<InvalidOperationException>("Failed to compare two elements in the array.", inner.Get());
}

// Turns a failed allocation into a script out-of-memory exception, so callers need no null check.
void* AllocateScannedBlock(size_t bytes)
{
    void* block = Heap::Allocate(bytes);
    if (block == nullptr)
        ThrowOutOfMemory();
    return block;
}

// Returns the first table entry that is at least minimum, so the table must stay in ascending
// order. For example 8 gives 17, 17 gives 17, and 0 or a negative number gives 3.
int32_t NextCapacity(int32_t minimum) noexcept
{
    static const int32_t kPrimes[] = {
        3,       7,        17,       37,       79,       163,       331,       673,       1361,      2729,
        5471,    10949,    21911,    43853,    87719,    175447,    350899,    701819,    1403641,   2807303,
        5614657, 11229331, 22458671, 44917381, 89834777, 179669557, 359339171, 718678369, 1437356741};
    for (int32_t prime : kPrimes)
        if (prime >= minimum)
            return prime;
    // Past the last entry the result is merely odd, not necessarily prime. Setting the lowest bit
    // can't overflow, because the largest int32_t is odd already.
    return minimum | 1;
}

// ---- the enumerator ----

TRANSIL_DEFINE_CLASS(CollectionEnumerator, "System.Collections", "CollectionEnumerator", "mscorlib", Object)
{
    b.Interface<IEnumerator>();
    b.Interface<IDisposable>();
    b.Flags(kClassSealed);
    TRANSIL_FIELD(m_Collection).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Current).Flags(kFieldPrivate);
    // Holds the address of a function, which means nothing outside this process, so it is kept out
    // of serialisation.
    TRANSIL_FIELD(m_Step).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_FIELD(m_Index).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Version).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_State).Flags(kFieldPrivate);
    TRANSIL_METHOD(MoveNext);
    TRANSIL_METHOD(get_Current);
    TRANSIL_METHOD(Reset);
    TRANSIL_METHOD(Dispose);
}

CollectionEnumerator* CollectionEnumerator::New(Object* collection, Step step, int32_t version)
{
    auto* enumerator = static_cast<CollectionEnumerator*>(NewObject(StaticClass()));
    enumerator->m_Collection = collection;
    enumerator->m_Step = reinterpret_cast<void*>(step);
    // The position lies before the first element until MoveNext is called. m_State and m_Current
    // are not set here and keep the zeroes from NewObject.
    enumerator->m_Index = -1;
    enumerator->m_Version = version;
    return enumerator;
}

// The step function advances the position, stores the element in m_Current and returns false at
// the end. It also raises an exception when the collection has changed since the version was
// taken.
bool CollectionEnumerator::MoveNext()
{
    if (m_State == kFinished) {
        // A finished enumerator still notices a change made after its end.
        reinterpret_cast<Step>(m_Step)(this);
        return false;
    }
    m_State = kRunning;
    if (reinterpret_cast<Step>(m_Step)(this))
        return true;
    m_State = kFinished;
    // Drops the last element, so a finished enumerator no longer refers to it.
    m_Current = nullptr;
    return false;
}

// Returns what the last MoveNext stored and doesn't touch the collection, so a change to it goes
// unnoticed until the next MoveNext or Reset.
Object* CollectionEnumerator::get_Current()
{
    if (m_State == kNotStarted)
        ThrowInvalidOperation("Enumeration has not started. Call MoveNext.");
    if (m_State == kFinished)
        ThrowInvalidOperation("Enumeration already finished.");
    return m_Current;
}

void CollectionEnumerator::Reset()
{
    // The step raises when the collection changed; at index -2 nothing is left to step over.
    int32_t index = m_Index;
    // This is one below the largest int32_t: beyond any element, yet a single increment in the
    // step still doesn't overflow.
    m_Index = 0x7FFFFFFE;
    try {
        reinterpret_cast<Step>(m_Step)(this);
    } catch (...) {
        // Puts the old position back before passing the exception on, so a failed Reset leaves the
        // enumerator where it was.
        m_Index = index;
        throw;
    }
    // m_Version is left alone: a rewound enumerator is still tied to the collection as it was when
    // the enumerator was created.
    m_Index = -1;
    m_State = kNotStarted;
    m_Current = nullptr;
}

// ---- ArrayList ----

TRANSIL_DEFINE_CLASS(ArrayList, "System.Collections", "ArrayList", "mscorlib", Object)
{
    b.Interface<IEnumerable>();
    b.Flags(kClassSerializable);
    // The storage belongs to the C++ base class, but the fields are listed under ArrayList, which
    // is the class scripts see.
    b.Field<&Base::m_Items>("m_Items", kFieldPrivate);
    b.Field<&Base::m_Size>("m_Size", kFieldPrivate);
    b.Field<&Base::m_Version>("m_Version", kFieldPrivate);
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Method<&ArrayList::AddItem>("Add");
    b.Method<&Base::get_Count>("get_Count");
    b.Method<&Base::get_Item>("get_Item");
    b.Method<&Base::set_Item>("set_Item");
    b.Method<&Base::Clear>("Clear");
    b.Method<&Base::RemoveAt>("RemoveAt");
    b.Method<&Base::Insert>("Insert");
    b.Method<&Base::ToArray>("ToArray");
    b.Method<&Base::IndexOf>("IndexOf");
    b.Method<&Base::Contains>("Contains");
    b.Method<&Base::Remove>("Remove");
    b.Method<&Base::Reverse>("Reverse");
    b.Method<&Base::SortDefault>("Sort");
    // Second overload of "Sort": this one takes a comparer, the one above takes nothing, so a
    // search by name alone is ambiguous between them.
    b.Method<&ArrayList::SortByComparerOf>("Sort");
    b.Method<&Base::GetEnumerator>("GetEnumerator");
}

ArrayList* ArrayList::New(int32_t capacity)
{
    if (capacity < 0)
        ThrowArgumentOutOfRange("capacity");
    ArrayList* list = static_cast<ArrayList*>(NewObject(StaticClass()));
    // m_Items is set in both cases, so a list of capacity 0 starts with an empty array and not
    // with null.
    list->m_Items = capacity > 0 ? Array<Object*>::New(capacity) : EmptyArray();
    return list;
}

void ArrayList::SortByComparerOf(IComparer* comparer)
{
    // A null comparer means the default order, not an error.
    if (comparer == nullptr) {
        SortDefault();
        return;
    }
    SortWith([comparer](Object* a, Object* b) { return comparer->Compare(a, b); });
}

// ---- Hashtable ----

TRANSIL_DEFINE_STRUCT(DictionaryEntry, "System.Collections", "DictionaryEntry", "mscorlib")
{
    TRANSIL_METHOD(get_Key);
    TRANSIL_METHOD(get_Value);
}

TRANSIL_DEFINE_CLASS(Hashtable, "System.Collections", "Hashtable", "mscorlib", Object)
{
    b.Interface<IEnumerable>();
    b.Flags(kClassSerializable);
    b.Field<&Store::m_Buckets>("m_Buckets", kFieldPrivate);
    b.Field<&Store::m_Entries>("m_Entries", kFieldPrivate);
    b.Field<&Store::m_Count>("m_Count", kFieldPrivate);
    b.Field<&Store::m_FreeCount>("m_FreeCount", kFieldPrivate);
    b.Field<&Store::m_Version>("m_Version", kFieldPrivate);
    b.Field<&Store::m_Capacity>("m_Capacity", kFieldPrivate);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Add);
    TRANSIL_METHOD(get_Item);
    TRANSIL_METHOD(set_Item);
    TRANSIL_METHOD(ContainsKey);
    // A second script name for the same function; "Contains" tests keys, and values need
    // ContainsValue.
    TRANSIL_METHOD_AS(ContainsKey, "Contains");
    TRANSIL_METHOD(ContainsValue);
    TRANSIL_METHOD(Remove);
    TRANSIL_METHOD(Clear);
    b.Method<&Store::get_Count>("get_Count");
    TRANSIL_METHOD(GetEnumerator);
}

Hashtable* Hashtable::New(int32_t capacity)
{
    Hashtable* table = static_cast<Hashtable*>(NewObject(StaticClass()));
    table->Reserve(capacity);
    return table;
}

// FindOrAppend either finds the key or adds an entry for it, and reports which through existed.
// For a key already present this throws before writing, so the old value survives.
void Hashtable::Add(Object* key, Object* value)
{
    bool existed;
    int32_t index = FindOrAppend(key, existed);
    if (existed) {
        std::string message = "Item has already been added. Key in dictionary: '" +
                              String::ToUtf8(ObjectToString(key)) + "'  Key being added: '" +
                              String::ToUtf8(ObjectToString(key)) + "'";
        ThrowArgument(message.c_str());
    }
    m_Entries[index].m_Value = value;
}

Object* Hashtable::get_Item(Object* key)
{
    int32_t index = Find(key);
    // A missing key gives nullptr, just like a key stored with a null value; ContainsKey tells the
    // two apart.
    return index < 0 ? nullptr : m_Entries[index].m_Value;
}

void Hashtable::set_Item(Object* key, Object* value)
{
    bool existed;
    int32_t index = FindOrAppend(key, existed);
    m_Entries[index].m_Value = value;
    // Replacing a value counts as a change, so an enumerator already running will raise on its
    // next step.
    if (existed)
        ++m_Version;
}

bool Hashtable::ContainsValue(Object* value)
{
    // Looks at every slot in use, so the cost grows with the table. A negative hash marks a slot
    // that holds no live entry and must be skipped, or a removed value could still be found.
    for (int32_t i = 0; i < m_Count; ++i)
        if (m_Entries[i].m_Hash >= 0 && ObjectEquals(m_Entries[i].m_Value, value))
            return true;
    return false;
}

CollectionEnumerator* Hashtable::GetEnumerator()
{
    // The lambda captures nothing, which lets it convert to a plain function pointer; it reaches
    // the table through e->m_Collection instead.
    return CollectionEnumerator::New(
        this,
        [](CollectionEnumerator* e) {
            auto* entry = static_cast<Hashtable*>(e->m_Collection)->StepEntry(e);
            if (entry == nullptr)
                return false;
            // Key and value are copied into a new boxed pair at each step, so a pair the script
            // keeps doesn't change when the table does.
            DictionaryEntry pair{entry->m_Key, entry->m_Value};
            e->m_Current = BoxValue(pair);
            return true;
        },
        m_Version);
}

}  // namespace Transil
