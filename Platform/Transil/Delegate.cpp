/*
 * Creates delegate objects and combines, removes, compares and dynamically invokes them. A single
 * delegate has a null m_InvocationList and describes one call; a combined one holds an array of
 * singles and repeats the last one's target, method, invoker and function in its own fields.
 * Combine and Remove flatten their inputs with Singles and build the answer with FromSingles, so
 * lists stay flat and existing delegates are not modified. The Action and Func definitions are
 * registered during static initialisation.
 */
#include "Platform/Transil/Delegate.h"

#include <mutex>
#include <vector>

#include "Platform/Transil/Heap.h"

namespace Transil {

TRANSIL_DEFINE_RECORD(DelegateBase, "System", "Delegate", "mscorlib", &ParentClassOf<Object>, Reference,
                      kClassPublic | kClassAbstract | kClassSerializable)
{
}

TRANSIL_DEFINE_RECORD(MulticastDelegate, "System", "MulticastDelegate", "mscorlib", &ParentClassOf<DelegateBase>,
                      Reference, kClassPublic | kClassAbstract | kClassSerializable)
{
    TRANSIL_FIELD(m_Target).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_FIELD(m_Method).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_FIELD(m_Invoker).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_FIELD(m_Function).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_FIELD(m_InvocationList).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_METHOD(get_Target);
    b.Method<&MulticastDelegate::EqualsImpl>("Equals");
    b.Method<&MulticastDelegate::GetHashCodeImpl>("GetHashCode");
    TRANSIL_METHOD(DynamicInvoke);
    TRANSIL_METHOD(Combine);
    TRANSIL_METHOD(Remove);
}

TRANSIL_DEFINE_RECORD(Closure, "Transil", "Closure", "mscorlib", &ParentClassOf<Object>, Reference,
                      kClassPublic | kClassSealed)
{
}

namespace {

// Finds or registers a delegate definition under its metadata name: Func with arity 2 is "Func`2",
// while arity 0 keeps the plain name and is not marked generic.
Class* Definition(const char* name, int arity)
{
    std::string full = arity == 0 ? name : std::string(name) + "`" + std::to_string(arity);
    if (Class* existing = Image::Core()->FindClass("System", full.c_str()))
        return existing;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    // Looked up again under the lock, because another thread may have registered the class between
    // the first lookup and the lock. Without this the same name could be registered twice.
    if (Class* existing = Image::Core()->FindClass("System", full.c_str()))
        return existing;
    return Class::Register(ClassDesc{"System", full.c_str(), "mscorlib", &ParentClassOf<MulticastDelegate>,
                                     static_cast<int32_t>(sizeof(MulticastDelegate)),
                                     kClassPublic | kClassSealed | (arity > 0 ? kClassGenericDefinition : 0u),
                                     ClassDesc::Kind::Reference, nullptr});
}

// Appends the single delegates of d to out in call order. Null adds nothing and a single adds
// itself, so callers can treat both shapes alike. One level is enough, since FromSingles stores
// singles, not combined delegates.
void Singles(MulticastDelegate* d, std::vector<MulticastDelegate*>& out)
{
    if (d == nullptr)
        return;
    if (d->m_InvocationList == nullptr) {
        out.push_back(d);
        return;
    }
    auto** items = static_cast<MulticastDelegate**>(d->m_InvocationList->Data());
    out.insert(out.end(), items, items + d->m_InvocationList->Length());
}

// The inverse of Singles. No entries give null, and one entry gives that very object, so a list
// built here has at least two items.
MulticastDelegate* FromSingles(Class* klass, const std::vector<MulticastDelegate*>& singles)
{
    if (singles.empty())
        return nullptr;
    if (singles.size() == 1)
        return singles[0];
    ArrayBase* list = ArrayBase::New(MulticastDelegate::StaticClass(), static_cast<int32_t>(singles.size()));
    auto** items = static_cast<MulticastDelegate**>(list->Data());
    for (size_t i = 0; i < singles.size(); ++i)
        items[i] = singles[i];
    const MulticastDelegate* last = singles.back();
    // The combined object takes the last entry's values, and GetHashCodeImpl depends on this. The
    // list is attached afterwards because NewDelegateObject does not set it.
    MulticastDelegate* combined =
        NewDelegateObject(klass, last->m_Target, last->m_Method, last->m_Invoker, last->m_Function);
    combined->m_InvocationList = list;
    return combined;
}

}  // namespace

Class* ActionDefinition(int arity) noexcept { return arity == 0 ? ClassOf<Action<>>() : Definition("Action", arity); }
Class* FuncDefinition(int arity) noexcept { return Definition("Func", arity); }

// Definitions are named at start-up so lookups by name find them.
static const bool s_Definitions = [] {
    for (int arity = 0; arity <= 4; ++arity)
        ActionDefinition(arity);  // 0: System.Action
    // Func counts its return type as a type parameter, so it starts at 1, and 5 here takes as many
    // arguments as Action with 4.
    for (int arity = 1; arity <= 5; ++arity)
        FuncDefinition(arity);
    return true;
}();

// Checks the delegate class but not whether the target suits the method; CheckDelegateTarget does
// that.
MulticastDelegate* NewDelegateObject(Class* delegateClass, Object* target, const Method* method, void* invoker,
                                     void* function)
{
    if (delegateClass == nullptr || !delegateClass->IsSubclassOf(MulticastDelegate::StaticClass()))
        ThrowArgument("Type must derive from Delegate.", "type");
    auto* d = static_cast<MulticastDelegate*>(NewObject(delegateClass));
    d->m_Target = target;
    d->m_Method = method;
    d->m_Invoker = invoker;
    d->m_Function = function;
    return d;
}

// size counts the bytes after the Object header, not the header itself. The block comes straight
// from the heap, so the class pointer has to be set here before the object is handed out.
Object* NewClosure(size_t size)
{
    Class* klass = Closure::StaticClass();
    void* block = Heap::Allocate(sizeof(Object) + size);
    if (block == nullptr)
        ThrowOutOfMemory();
    Object* closure = static_cast<Object*>(block);
    closure->m_Class = klass;
    return closure;
}

// Classes must be identical, with no allowance for base classes: a method taking Object does not
// match a String parameter. By-reference parameters must agree too. A null returnType leaves the
// return unchecked.
bool MethodMatches(const Method* method, const std::vector<const Type*>& parameters, const Type* returnType) noexcept
{
    if (method->m_Parameters.size() != parameters.size())
        return false;
    for (size_t i = 0; i < parameters.size(); ++i)
        if (method->m_Parameters[i]->m_Class != parameters[i]->m_Class ||
            method->m_Parameters[i]->m_ByRef != parameters[i]->m_ByRef)
            return false;
    return returnType == nullptr || method->m_ReturnType->m_Class == returnType->m_Class;
}

// Static methods pass with any target, null included. For an instance method the null test has to
// come first, as the next one reads the target's class.
void CheckDelegateTarget(const Method* method, Object* target)
{
    if (method->IsInstance()) {
        if (target == nullptr)
            ThrowArgument("Delegate to an instance method cannot have null 'this'.", "target");
        if (!target->m_Class->IsSubclassOf(method->m_Class))
            ThrowArgument("The target is not of the method's class.", "target");
    }
}

MulticastDelegate* MulticastDelegate::InvocationAt(int32_t index)
{
    // A single delegate acts as a list of one, so index 0 gives the delegate itself and any other
    // index throws.
    if (m_InvocationList == nullptr) {
        if (index != 0)
            ThrowIndexOutOfRange();
        return this;
    }
    return static_cast<MulticastDelegate*>(m_InvocationList->GetObject(index));
}

// Two delegates created separately are the same if their four parts are, compared by address. Two
// nulls match; a null and a non-null do not.
bool MulticastDelegate::SameSingle(const MulticastDelegate* a, const MulticastDelegate* b) noexcept
{
    return a == b || (a && b && a->m_Target == b->m_Target && a->m_Invoker == b->m_Invoker &&
                      a->m_Function == b->m_Function && a->m_Method == b->m_Method);
}

bool MulticastDelegate::EqualsImpl(Object* other)
{
    if (other == nullptr || other->m_Class != m_Class)
        return false;
    std::vector<MulticastDelegate*> mine, theirs;
    Singles(this, mine);
    Singles(static_cast<MulticastDelegate*>(other), theirs);
    if (mine.size() != theirs.size())
        return false;
    // Entries are compared position by position, so A+B does not equal B+A.
    for (size_t i = 0; i < mine.size(); ++i)
        if (!SameSingle(mine[i], theirs[i]))
            return false;
    return true;
}

int32_t MulticastDelegate::GetHashCodeImpl()
{
    // Uses this object's own fields, which in a combined delegate are the last entry's. Equal
    // delegates have equal last entries and so equal hashes, while A+B and B share a hash without
    // being equal.
    uintptr_t h = reinterpret_cast<uintptr_t>(m_Function) ^ (reinterpret_cast<uintptr_t>(m_Target) >> 4);
    return static_cast<int32_t>(h ^ (h >> 32));
}

Object* MulticastDelegate::DynamicInvoke(Array<Object*>* arguments)
{
    Method* invoke = m_Class->FindMethod("Invoke");
    if (invoke == nullptr)
        ThrowMissingMethod("The delegate class has no Invoke record.");
    int32_t count = ArrayBase::LengthOf(arguments);
    // The count is checked before the call because InvokeOrThrow receives a bare pointer without a
    // length.
    if (count != invoke->ParameterCount())
        Raise<ArgumentException>("Parameter count mismatch.");
    // With no arguments the array is not touched, so it may be null. The elements are passed as
    // object pointers, which kInvokeBoxed announces.
    return InvokeOrThrow(invoke, this, count ? reinterpret_cast<void**>(arguments->Data()) : nullptr, kInvokeBoxed);
}

// Null is the neutral element: the other delegate comes back as it is. Otherwise a's entries
// precede b's, so combining A+B with C gives the flat list A, B, C.
MulticastDelegate* MulticastDelegate::Combine(MulticastDelegate* a, MulticastDelegate* b)
{
    if (a == nullptr)
        return b;
    if (b == nullptr)
        return a;
    if (a->m_Class != b->m_Class)
        ThrowArgument("Delegates must be of the same type.");
    std::vector<MulticastDelegate*> singles;
    Singles(a, singles);
    Singles(b, singles);
    return FromSingles(a->m_Class, singles);
}

// Removes the last run of entries in source that matches value's entries in order. Taking A+B from
// A+B+A+B leaves A+B, but taking A+C from A+B+C finds no adjacent run and returns source itself.
MulticastDelegate* MulticastDelegate::Remove(MulticastDelegate* source, MulticastDelegate* value)
{
    if (source == nullptr)
        return nullptr;
    if (value == nullptr)
        return source;
    if (source->m_Class != value->m_Class)
        ThrowArgument("Delegates must be of the same type.");
    std::vector<MulticastDelegate*> singles, removed;
    Singles(source, singles);
    Singles(value, removed);
    // Also protects the subtraction below, which is unsigned and would wrap if value were the
    // longer list.
    if (removed.size() > singles.size())
        return source;
    // Tests the later positions first. With four entries and two to remove, start begins at 3 and
    // the body sees 2, 1, 0; decrementing inside the condition lets an unsigned counter reach 0
    // and stop.
    for (size_t start = singles.size() - removed.size() + 1; start-- > 0;) {
        bool match = true;
        for (size_t i = 0; i < removed.size() && match; ++i)
            match = SameSingle(singles[start + i], removed[i]);
        if (match) {
            singles.erase(singles.begin() + static_cast<ptrdiff_t>(start),
                          singles.begin() + static_cast<ptrdiff_t>(start + removed.size()));
            // If the run covered the whole list the result is null, and if one entry is left it is
            // that original single.
            return FromSingles(source->m_Class, singles);
        }
    }
    return source;
}

}  // namespace Transil
