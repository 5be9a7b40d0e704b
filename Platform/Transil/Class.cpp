/*
 * Keeps the runtime's records of classes and answers reflection, cast, dispatch and static
 * initialisation questions from them. Register files a bare record in its image and in the global
 * registry; Setup later runs the record's describe function, which adds members through
 * ClassBuilderBase, and then builds the virtual and interface tables. Accessors that need members
 * call EnsureSetup first. Setup and the making of array classes share one recursive lock, static
 * initialisers have another, and a plain mutex guards the registry and the images' class lists.
 * The registry mutex is the innermost: code holding it must not call back into functions that take
 * it.
 */
#include "Platform/Transil/Class.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/Log.h"
#include "Platform/Transil/String.h"

namespace Transil {
namespace {

// Records are made at static initialisation and set up on first use, from any thread.
std::recursive_mutex& SetupMutex()
{
    // Recursive because Setup, while holding it, sets up the parent and the interfaces on the same
    // thread. As a local static it exists from the first call on, even when that call comes from
    // another file's static initialiser.
    static std::recursive_mutex mutex;
    return mutex;
}
std::recursive_mutex& StaticInitMutex()
{
    // Recursive because a static constructor may use a second class and so start that class's
    // initialiser on the same thread.
    static std::recursive_mutex mutex;
    return mutex;
}

// The vector and the set hold the same records: the vector gives a stable order to walk, the set
// tells whether an address is a record. The mutex also guards m_Classes and m_ClassesByName of the
// images, and it is not recursive.
struct Registry {
    std::mutex mutex;
    std::vector<Image*> images;  // the core image first, then in the order named
    std::vector<Class*> classes;
    std::unordered_set<const void*> classSet;
};
Registry& GetRegistry()
{
    static Registry* registry = new Registry();  // never destroyed: records outlive static destruction
    return *registry;
}

// Reduces a path or file name to the name images are stored under: "lib/System.Core.dll" gives
// "System.Core". Case matters, null gives an empty key, and a name that is just ".dll" is left
// whole.
std::string ImageKey(const char* name)
{
    std::string key = name ? name : "";
    size_t slash = key.find_last_of("/\\");
    if (slash != std::string::npos)
        key = key.substr(slash + 1);
    if (key.size() > 4 && key.compare(key.size() - 4, 4, ".dll") == 0)
        key.resize(key.size() - 4);
    return key;
}

// The key of an image's name index: the namespace and the name, a zero byte between (neither holds one).
std::string ClassNameKey(const char* nameSpace, const char* name)
{
    std::string key = nameSpace;
    // Without the separator "System" + "IOStream" and "SystemIO" + "Stream" would share one key.
    key += '\0';
    key += name;
    return key;
}

struct PrimitiveKind {
    const char* name;
    TypeKind kind;
};
// Register consults this table just for classes of the core image in namespace System, and marks a
// match as free of references. String and Object are not listed because they are reference
// classes; Register gives them their kinds separately.
const PrimitiveKind kPrimitiveKinds[] = {
    {"Void", TypeKind::Void},     {"Boolean", TypeKind::Boolean}, {"Char", TypeKind::Char},
    {"SByte", TypeKind::SByte},   {"Byte", TypeKind::Byte},       {"Int16", TypeKind::Int16},
    {"UInt16", TypeKind::UInt16}, {"Int32", TypeKind::Int32},     {"UInt32", TypeKind::UInt32},
    {"Int64", TypeKind::Int64},   {"UInt64", TypeKind::UInt64},   {"Single", TypeKind::Single},
    {"Double", TypeKind::Double}, {"IntPtr", TypeKind::IntPtr},   {"UIntPtr", TypeKind::UIntPtr},
};

// Parameters match when they name the same class record and agree on being by reference. The
// return type is not compared, so a void Add and a bool Add with the same parameters count as
// equal here.
bool SameParameters(const Method* a, const Method* b)
{
    if (a->m_Parameters.size() != b->m_Parameters.size())
        return false;
    for (size_t i = 0; i < a->m_Parameters.size(); ++i)
        if (a->m_Parameters[i]->m_Class != b->m_Parameters[i]->m_Class ||
            a->m_Parameters[i]->m_ByRef != b->m_Parameters[i]->m_ByRef)
            return false;
    return true;
}

// Whether the method is an explicit implementation of the interface's member: named as the interface's full name,
// type arguments in angle brackets, a dot and the member ("System.Collections.Generic.ICollection<T>.Add").
bool IsExplicitImplementation(const Method* candidate, const Class* interfaceClass, const char* member)
{
    const char* name = candidate->m_Name;
    // The last dot parts the interface from the member; dots inside the type arguments come before
    // it.
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr || std::strcmp(dot + 1, member) != 0)
        return false;
    std::string prefix;
    int depth = 0;
    // Drops the type arguments: "System.Collections.Generic.ICollection<T>" becomes
    // "System.Collections.Generic.ICollection". The depth count copes with nested brackets.
    for (const char* c = name; c != dot; ++c) {
        if (*c == '<')
            ++depth;
        else if (*c == '>')
            --depth;
        else if (depth == 0)
            prefix += *c;
    }
    const Class* definition =
        interfaceClass->GenericDefinition() != nullptr ? interfaceClass->GenericDefinition() : interfaceClass;
    // The definition's name carries its arity, as in "ICollection`1", so it is cut at the backtick
    // to match the prefix. A name without a backtick stays whole, since find then returns npos.
    std::string full = definition->FullName();
    full = full.substr(0, full.find('`'));
    return prefix == full;
}

bool EqualsIgnoreCase(const char* a, const char* b)
{
    // The casts matter: std::tolower is undefined for a negative char.
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // Equal just when both strings ended together: "Red" against "Reds" compares a terminator with
    // 's' and fails.
    return *a == *b;
}

}  // namespace

struct ClassInternals {
    static Class* New() { return new Class(); }
    static std::vector<Class*>& AllInterfaces(Class* klass);
    // Reads the declared lists directly: `klass` may be the class being set up.
    static void CollectInterfaces(Class* klass, std::vector<Class*>& out)
    {
        // Adds an interface and then, depth first, those it extends, each one once. The interface
        // must be set up before the recursion, because its own list is filled by its describe
        // function.
        for (Class* i : klass->m_Interfaces) {
            i->EnsureSetup();
            if (std::find(out.begin(), out.end(), i) == out.end())
                out.push_back(i);
            CollectInterfaces(i, out);
        }
    }
};

static void CollectInterfaces(Class* klass, std::vector<Class*>& out) { ClassInternals::CollectInterfaces(klass, out); }

// ---- images ----

Image* Image::Get(const char* name)
{
    std::string key = ImageKey(name);
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (Image* image : registry.images)
        if (image->m_Name == key)
            return image;
    // An unknown name gets a new image, so records can register before anything else has named it.
    // The core image goes to the front, which makes FindClass search it first.
    Image* image = new Image(key);
    if (key == "mscorlib")
        registry.images.insert(registry.images.begin(), image);
    else
        registry.images.push_back(image);
    return image;
}

Image* Image::Find(const char* name) noexcept
{
    std::string key = ImageKey(name);
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Never creates an image, and passes over one without classes, which Get may have made just by
    // being asked for the name.
    for (Image* image : registry.images)
        if (image->m_Name == key && !image->m_Classes.empty())
            return image;
    return nullptr;
}

Image* Image::Core() noexcept
{
    static Image* core = Get("mscorlib");
    return core;
}

std::vector<Image*> Image::All()
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Returns a copy, so the caller walks it without the lock. FindClass depends on this: it calls
    // Image::FindClass for each image, which takes the same non-recursive mutex.
    return registry.images;
}

void Image::AddClass(Class* klass)
{
    // The index key is fixed here, so the name and namespace must be set before the class is
    // added.
    const std::string key = ClassNameKey(klass->m_Namespace.c_str(), klass->m_Name.c_str());
    std::lock_guard<std::mutex> lock(GetRegistry().mutex);
    m_Classes.push_back(klass);
    m_ClassesByName[key].push_back(klass);
}

Class* Image::FindClass(const char* nameSpace, const char* name) const noexcept
{
    if (name == nullptr)
        return nullptr;
    // A null namespace means the same as an empty one.
    const char* ns = nameSpace ? nameSpace : "";
    const std::string key = ClassNameKey(ns, name);
    std::lock_guard<std::mutex> lock(GetRegistry().mutex);
    const auto bucket = m_ClassesByName.find(key);
    if (bucket == m_ClassesByName.end())
        return nullptr;
    // A generic instance shares its definition's name (and becomes one after it is added): only the first class
    // that is neither an instance nor an array answers.
    for (Class* klass : bucket->second)
        if (klass->m_GenericDefinition == nullptr && klass->m_Rank == 0 && klass->m_Name == name &&
            klass->m_Namespace == ns)
            return klass;
    return nullptr;
}

Class* FindClass(const char* nameSpace, const char* name) noexcept
{
    for (Image* image : Image::All())
        if (Class* klass = image->FindClass(nameSpace, name))
            return klass;
    return nullptr;
}

// Splits text such as "System.IO.BinaryWriter, mscorlib, Culture=neutral" into image "mscorlib",
// namespace "System.IO" and name "BinaryWriter". When an assembly is named, just that image is
// searched; otherwise the images are tried in registry order.
Class* FindClassByFullName(const char* fullName) noexcept
{
    if (fullName == nullptr)
        return nullptr;
    std::string text = fullName;
    std::string assembly;
    size_t comma = text.find(',');
    if (comma != std::string::npos) {
        assembly = text.substr(comma + 1);
        text.resize(comma);
        size_t comma2 = assembly.find(',');  // version and culture parts are not consulted
        if (comma2 != std::string::npos)
            assembly.resize(comma2);
        // For a part made of blanks alone, find_first_not_of returns npos and the erase empties
        // it. The next line then gets npos + 1 = 0, which is harmless, and the search goes on as
        // if no assembly had been given.
        assembly.erase(0, assembly.find_first_not_of(' '));
        assembly.erase(assembly.find_last_not_of(' ') + 1);
    }
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    size_t dot = text.rfind('.');
    std::string ns = dot == std::string::npos ? "" : text.substr(0, dot);
    std::string name = dot == std::string::npos ? text : text.substr(dot + 1);
    if (!assembly.empty()) {
        Image* image = Image::Find(assembly.c_str());
        return image ? image->FindClass(ns.c_str(), name.c_str()) : nullptr;
    }
    return FindClass(ns.c_str(), name.c_str());
}

// ---- registration ----

Class* Class::Register(const ClassDesc& desc)
{
    // Takes over what the description states outright. Fields, methods and interfaces wait in
    // m_Describe until Setup, so registering does not need the member types to be registered yet.
    Class* klass = ClassInternals::New();
    klass->m_Name = desc.m_Name;
    klass->m_Namespace = desc.m_Namespace ? desc.m_Namespace : "";
    klass->m_Image = Image::Get(desc.m_Image);
    klass->m_Flags = desc.m_Flags;
    klass->m_Describe = desc.m_Describe;
    klass->m_Align = desc.m_Align;
    TypeKind kind = TypeKind::Class;
    switch (desc.m_Kind) {
    case ClassDesc::Kind::Reference:
        klass->m_Parent = desc.m_Parent ? desc.m_Parent() : nullptr;
        klass->m_InstanceSize = desc.m_Size;
        break;
    case ClassDesc::Kind::Interface:
        klass->m_InstanceSize = desc.m_Size;
        break;
    case ClassDesc::Kind::Value:
    case ClassDesc::Kind::Enum:
        klass->m_IsValueType = true;
        klass->m_IsEnum = desc.m_Kind == ClassDesc::Kind::Enum;
        klass->m_ValueSize = desc.m_Size;
        // The size of the boxed form: the object header followed by the value. With a 16-byte
        // header a 4-byte value has value size 4 and instance size 20.
        klass->m_InstanceSize = static_cast<int32_t>(sizeof(Object)) + desc.m_Size;
        klass->m_Parent =
            desc.m_Parent ? desc.m_Parent() : (klass->m_IsEnum ? Enum::StaticClass() : ValueType::StaticClass());
        if (klass->m_IsEnum && desc.m_Underlying)
            klass->m_ElementClass = desc.m_Underlying();
        kind = TypeKind::ValueType;
        break;
    }
    // The image and namespace are tested too, so a class named Int32 in another image keeps the
    // plain ValueType kind.
    if (klass->m_Image == Image::Core() && klass->m_Namespace == "System") {
        for (const PrimitiveKind& primitive : kPrimitiveKinds)
            if (klass->m_Name == primitive.name) {
                kind = primitive.kind;
                klass->m_HasReferences = 0;
            }
        if (klass->m_Name == "String")
            kind = TypeKind::String;
        if (klass->m_Name == "Object")
            kind = TypeKind::Object;
    }
    if (klass->m_Flags & kClassPointerFree)
        klass->m_HasReferences = 0;
    klass->m_IsGenericDefinition = (klass->m_Flags & kClassGenericDefinition) != 0;
    klass->m_Type = Type{kind, false, klass};
    klass->m_ByRefType = Type{kind, true, klass};
    // From here on other threads can find the record by name, so its sizes, parent and types must
    // already be filled in.
    klass->m_Image->AddClass(klass);
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.classes.push_back(klass);
    registry.classSet.insert(klass);
    return klass;
}

Class* Class::RegisterGenericInstance(Class* definition, const std::vector<Class*>& arguments, const ClassDesc& desc)
{
    Class* klass = Register(desc);
    klass->m_GenericDefinition = definition;
    klass->m_GenericArguments = arguments;
    // Register chose a kind from the description alone; both the plain and the by-reference type
    // have to be switched to stay in step.
    klass->m_Type.m_Kind = klass->m_ByRefType.m_Kind = TypeKind::GenericInstance;
    // Lookups by name find the definition; the instance is reached through its C++ type.
    return klass;
}

std::vector<Class*> Class::AllClasses()
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.classes;
}

bool Class::IsClassRecord(const void* pointer) noexcept
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // The address is just looked up, not read through, so a pointer to anything may be passed.
    return registry.classSet.count(pointer) != 0;
}

// ---- setup ----

const Type* ForwardDeclaredType(const Type* (*typeOf)() noexcept, const char* fieldName) noexcept
{
    // Stops the process instead of returning null, because the field walk in HasReferences reads
    // through a field's type without a check.
    if (typeOf == nullptr) {
        LogError(
            "The field %s points to a declared class whose type is not published in the program (its record "
            "or TRANSIL_PUBLISH_TYPE is not linked in, or runs after this class's setup)",
            fieldName);
        std::abort();
    }
    return typeOf();
}

Field* ClassBuilderBase::AddField(const char* name, const Type* type, int32_t offset, void* staticAddress,
                                  uint32_t flags)
{
    // The name is kept as a pointer, so its text must live as long as the record. The owner stored
    // here is what UnrecordedRanges compares to tell a class's own fields.
    Field* field = new Field{name, type, m_Class, offset, staticAddress, flags, 0, {}};
    m_Class->m_Fields.push_back(field);
    return field;
}

// Appends in the order of the record lines, which decides the overload FindMethod meets first. The
// method gets its place in the virtual table later, in BuildVirtualTables.
Method* ClassBuilderBase::AddMethod(const char* name, std::vector<const Type*> parameters, const Type* returnType,
                                    uint32_t flags, InvokeThunk thunk, void* direct)
{
    Method* method = new Method();
    method->m_Name = name;
    method->m_Class = m_Class;
    method->m_Parameters = std::move(parameters);
    method->m_ReturnType = returnType;
    method->m_Flags = flags;
    method->m_Thunk = thunk;
    method->m_Direct = direct;
    m_Class->m_Methods.push_back(method);
    return method;
}

void ClassBuilderBase::AddInterface(Class* interfaceClass)
{
    if (interfaceClass)
        m_Class->m_Interfaces.push_back(interfaceClass);
}
void ClassBuilderBase::AddAttribute(AttributeRecord record) { m_Class->m_Attributes.push_back(std::move(record)); }
void ClassBuilderBase::AddFlags(uint32_t flags)
{
    m_Class->m_Flags |= flags;
    // Stores the answer HasReferences would otherwise work out from the fields.
    if (flags & kClassPointerFree)
        m_Class->m_HasReferences = 0;
}
void ClassBuilderBase::SetFinalizer(void (*finalizer)(Object*)) { m_Class->m_Finalizer = finalizer; }
// Has to be called from the describe function: right after it Setup marks a class without a static
// constructor as initialised.
void ClassBuilderBase::SetStaticConstructor(void (*constructor)()) { m_Class->m_StaticConstructor = constructor; }
void ClassBuilderBase::AddNativeRange(int32_t offset, int32_t size, int32_t align)
{
    // Covers the bytes for the layout check without making a Field, so Fields() does not list them
    // and HasReferences does not look at them.
    m_Class->m_NativeRanges.push_back(Class::NativeRange{offset, size, align});
}
void ClassBuilderBase::AddEnumValue(const char* name, int64_t value)
{
    // A literal has no storage, hence offset -1 and no address; its value lives in m_Constant. The
    // literal flag is what lets EnumValue tell it from value__.
    Field* field = AddField(name, m_Class->GetType(), -1, nullptr, kFieldPublic | kFieldStatic | kFieldLiteral);
    field->m_Constant = value;
}

std::vector<Class*>& ClassInternals::AllInterfaces(Class* klass)
{
    // Interfaces of the class and its bases, collected once at setup into m_InterfaceTables' keys.
    static thread_local std::vector<Class*> scratch;
    // The result is a per-thread scratch list that the next call on this thread clears, so a
    // caller who keeps it must copy it.
    scratch.clear();
    for (Class* c = klass; c; c = c->m_Parent)
        CollectInterfaces(c, scratch);
    return scratch;
}

void Class::Setup() noexcept
{
    // A thread that waited here while another did the work finds the flag set and leaves. The
    // relaxed load is enough because the mutex already orders it.
    std::lock_guard<std::recursive_mutex> lock(SetupMutex());
    if (m_SetupDone.load(std::memory_order_relaxed))
        return;
    // The parent must be complete first: its ancestors, finalizer and virtual table are copied
    // below.
    if (m_Parent)
        m_Parent->EnsureSetup();
    m_Ancestors.clear();
    if (m_Parent)
        m_Ancestors = m_Parent->m_Ancestors;
    // The list runs from the root down to this class, so a class's index is its depth. For
    // BinaryWriter it is Object, BinaryWriter.
    m_Ancestors.push_back(this);
    if (m_Describe) {
        ClassBuilderBase builder(this);
        m_Describe(builder);
        m_Describe = nullptr;  // a describe function that re-enters setup must not run twice
    }
    // An enum registered without an underlying type counts as int32. This must be settled before
    // value__ takes its type from it.
    if (m_IsEnum && m_ElementClass == nullptr)
        m_ElementClass = ClassOf<int32_t>();
    if (m_IsEnum) {
        // value__ comes first, as reflection of an enum lists it.
        Field* value =
            new Field{"value__", m_ElementClass->GetType(),          this, static_cast<int32_t>(sizeof(Object)),
                      nullptr,   kFieldPublic | kFieldNotSerialized, 0,    {}};
        m_Fields.insert(m_Fields.begin(), value);
    }
    // The parent's entry is already resolved, so the nearest finalizer up the chain wins.
    m_InstanceFinalizer = m_Finalizer ? m_Finalizer : (m_Parent ? m_Parent->m_InstanceFinalizer : nullptr);
    BuildVirtualTables();
    for (const std::string& range : UnrecordedRanges())
        LogError(
            "The record of %s has no field for %s: a member without its record line (TRANSIL_FIELD, or "
            "b.Native<&T::member>() for one only C++ uses)?",
            FullName().c_str(), range.c_str());
    // With nothing to run, the class is marked done here, and RunStaticInitializer then returns
    // without taking its lock. The exchange changes the state just when it is still kStaticNotRun.
    if (m_StaticConstructor == nullptr) {
        uint8_t expected = kStaticNotRun;
        m_StaticState.compare_exchange_strong(expected, kStaticDone);
    }
    // Published last, with release order: a thread that reads true with acquire order also sees
    // the finished lists and tables.
    m_SetupDone.store(true, std::memory_order_release);
}

void Class::BuildVirtualTables()
{
    // Starting from a copy keeps inherited methods in their slots. With A and B of the parent in
    // slots 0 and 1, a class that overrides B and adds a virtual C replaces slot 1 and appends
    // slot 2.
    if (m_Parent)
        m_VTable = m_Parent->m_VTable;
    for (Method* method : m_Methods) {
        // Static methods, open generic ones and the members of an interface get no slot; interface
        // members are reached through the implementing class's interface table.
        if (method->IsStatic() || method->IsOpenGeneric() || IsInterface())
            continue;
        int32_t slot = -1;
        // Matches by name and parameters, so two methods that differ just in return type share a
        // slot.
        for (size_t i = 0; i < m_VTable.size(); ++i)
            if (std::strcmp(m_VTable[i]->m_Name, method->m_Name) == 0 && SameParameters(m_VTable[i], method)) {
                slot = static_cast<int32_t>(i);
                break;
            }
        if (slot >= 0) {  // an override, declared or not
            method->m_Flags |= kMethodVirtual;
            method->m_Slot = slot;
            m_VTable[slot] = method;
        } else if (method->IsVirtual()) {
            method->m_Slot = static_cast<int32_t>(m_VTable.size());
            m_VTable.push_back(method);
        }
    }
    if (IsInterface()) {
        for (Method* method : m_Methods)
            method->m_Flags |= kMethodVirtual | kMethodAbstract;
        return;
    }
    // Copied out of the shared scratch list. It also holds the interfaces of the bases, and their
    // tables are built anew for this class, so an override made here is reached through an
    // interface that a base alone declares.
    std::vector<Class*> interfaces = ClassInternals::AllInterfaces(this);
    for (Class* interfaceClass : interfaces) {
        interfaceClass->EnsureSetup();
        std::vector<const Method*> implementations;
        for (Method* declared : interfaceClass->m_Methods) {
            // The interface's own method doubles as the mark for "nothing found yet". If both
            // searches fail it stays in the table, and ResolveVirtual returns it unchanged.
            const Method* found = declared;
            // An explicit implementation first (a set's void ICollection`1.Add beside its bool Add), then the
            // public member of the name.
            for (Class* c = this; c && found == declared; c = c->m_Parent)
                for (Method* candidate : c->m_Methods)
                    if (!candidate->IsStatic() &&
                        IsExplicitImplementation(candidate, interfaceClass, declared->m_Name) &&
                        SameParameters(candidate, declared)) {
                        found = candidate;
                        break;
                    }
            for (Class* c = this; c && found == declared; c = c->m_Parent)
                for (Method* candidate : c->m_Methods)
                    if (!candidate->IsStatic() && std::strcmp(candidate->m_Name, declared->m_Name) == 0 &&
                        SameParameters(candidate, declared)) {
                        // Read through this class's table, so the entry is the method a virtual
                        // call on this class would reach. A method without a slot is taken as it
                        // is.
                        found = candidate->m_Slot >= 0 ? m_VTable[candidate->m_Slot] : candidate;
                        break;
                    }
            // Pushed once for each declared method, found or not: ResolveVirtual relies on index i
            // here matching index i of the interface's methods.
            implementations.push_back(found);
        }
        m_InterfaceTables.emplace_back(interfaceClass, std::move(implementations));
    }
}

const std::vector<Class*>& Class::Interfaces() const noexcept
{
    // Setup is done on demand, even behind a const accessor. The list has the interfaces the class
    // itself declares, not those of its bases.
    const_cast<Class*>(this)->EnsureSetup();
    return m_Interfaces;
}
const std::vector<Field*>& Class::Fields() noexcept
{
    EnsureSetup();
    return m_Fields;
}
const std::vector<Method*>& Class::Methods() noexcept
{
    EnsureSetup();
    return m_Methods;
}
const std::vector<AttributeRecord>& Class::Attributes() noexcept
{
    EnsureSetup();
    return m_Attributes;
}

bool Class::HasReferences() noexcept
{
    EnsureSetup();  // records may declare the class pointer-free
    // Negative means not worked out yet; 0 and 1 are final answers, either set by the record or
    // stored by an earlier call.
    int8_t known = m_HasReferences;
    if (known >= 0)
        return known != 0;
    // The default for a reference class that is not marked pointer-free. Arrays and value types
    // are worked out below: a struct of two Int32 fields gives false, one of an Int32 and a String
    // gives true.
    bool references = true;
    if (m_Rank > 0) {
        references = !m_ElementClass->IsValueType() || m_ElementClass->HasReferences();
    } else if (m_IsValueType) {
        EnsureSetup();
        references = false;
        for (Field* field : m_Fields) {
            if (field->IsStatic())
                continue;
            Class* fieldClass = field->m_Type->m_Class;
            // Following a field typed as the class itself would recurse without end.
            if (fieldClass == this)
                continue;
            if (!fieldClass->IsValueType() || fieldClass->HasReferences())
                references = true;
        }
    }
    m_HasReferences = references ? 1 : 0;
    return references;
}

Class::ObjectFinalizer Class::FinalizerFunction() noexcept
{
    EnsureSetup();
    return m_InstanceFinalizer;
}

bool Class::IsDelegate() const noexcept
{
    // Looked up once, and the first answer is kept, a null included. The walk starts at the
    // parent, so MulticastDelegate itself does not count as a delegate.
    static Class* multicast = FindClass("System", "MulticastDelegate");
    for (const Class* c = m_Parent; c; c = c->m_Parent)
        if (c == multicast)
            return true;
    return false;
}

bool Class::IsString() const noexcept { return m_Type.m_Kind == TypeKind::String; }

std::string Class::FullName() const
{
    // Arguments follow in brackets with their own full names, so a generic instance reads like
    // "System.Collections.Generic.Dictionary`2[System.String,System.Int32]". Nested instances are
    // spelled out by the recursion.
    std::string name = m_Namespace.empty() ? m_Name : m_Namespace + "." + m_Name;
    if (!m_GenericArguments.empty()) {
        name += "[";
        for (size_t i = 0; i < m_GenericArguments.size(); ++i) {
            if (i)
                name += ",";
            name += m_GenericArguments[i]->FullName();
        }
        name += "]";
    }
    return name;
}

// ---- the layout check ----

namespace {

int32_t FieldSize(const Type* type)
{
    Class* klass = type->m_Class;
    if (klass == nullptr)
        return 0;
    // A value type lies in its owner whole, so its bare value size counts, not the boxed one; a
    // reference takes one pointer.
    if (klass->IsValueType())
        return klass->ValueSize();
    return static_cast<int32_t>(sizeof(void*));
}

// Alignment of a field's type; unknown value types count as the largest, so their padding passes.
int32_t FieldAlign(const Type* type, int32_t align)
{
    Class* klass = type->m_Class;
    if (klass == nullptr || !klass->IsValueType())
        return static_cast<int32_t>(sizeof(void*));
    return align > 0 ? align : 8;
}

// Rounds up by division, so align must be above zero: 42 with 8 gives 49 / 8 * 8 = 48, and 48
// stays 48.
int32_t AlignUp(int32_t value, int32_t align) { return (value + align - 1) / align * align; }

}  // namespace

// Finds bytes of the class's own part of an object that neither a field nor a native range covers,
// leaving out gaps that alignment explains. Arrays, interfaces, enums, strings and generic
// definitions are not checked.
std::vector<std::string> Class::UnrecordedRanges() noexcept
{
    std::vector<std::string> ranges;
    if (m_Rank > 0 || IsInterface() || m_IsEnum || IsString() || m_IsGenericDefinition)
        return ranges;
    if (m_Image == Image::Core() && m_Namespace == "System" && m_Type.m_Kind != TypeKind::ValueType &&
        m_Type.m_Kind != TypeKind::Class && m_Type.m_Kind != TypeKind::GenericInstance)
        return ranges;  // primitives and Object
    int32_t start, end;
    if (m_IsValueType) {
        // Field offsets of a value type count from the start of its boxed form, so its first byte
        // comes after the header.
        start = static_cast<int32_t>(sizeof(Object));
        end = start + m_ValueSize;
    } else {
        // The parent's members are checked with the parent, so a reference class begins where the
        // parent's size ends.
        start = m_Parent ? m_Parent->m_InstanceSize : static_cast<int32_t>(sizeof(Object));
        end = m_InstanceSize;
    }
    struct Span {
        int32_t offset, size, align;
        const char* name;
    };
    std::vector<Span> spans;
    for (Field* field : m_Fields)
        if (!field->IsStatic() && field->m_Offset >= start && field->m_Parent == this)
            spans.push_back(
                Span{field->m_Offset, FieldSize(field->m_Type),
                     FieldAlign(field->m_Type, field->m_Type->m_Class ? field->m_Type->m_Class->m_Align : 0),
                     field->m_Name});
    for (const NativeRange& native : m_NativeRanges)
        spans.push_back(Span{native.m_Offset, native.m_Size, native.m_Align, "a native member"});
    // The sweep below needs the spans by offset; fields and native ranges were gathered
    // separately.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.offset < b.offset; });
    int32_t covered = start;
    const char* previous = nullptr;
    auto report = [&](int32_t from, int32_t to, const char* next) {
        std::string text = "bytes " + std::to_string(from) + ".." + std::to_string(to);
        if (previous && next)
            text += std::string(" between ") + previous + " and " + next;
        else if (previous)
            text += std::string(" after ") + previous;
        else if (next)
            text += std::string(" before ") + next;
        ranges.push_back(text);
    };
    for (const Span& span : spans) {
        // A gap is reported when the next span starts beyond its own aligned place. If covered is
        // 32 and a pointer starts at 40, eight bytes are reported; if covered is 41 and it starts
        // at 48, that is padding.
        if (span.offset > covered && span.offset > AlignUp(covered, span.align))
            report(covered, span.offset, span.name);
        // Spans may overlap, as in a union, so the covered end moves forward only.
        if (span.offset + span.size > covered) {
            covered = span.offset + span.size;
            previous = span.name;
        }
    }
    int32_t classAlign = m_Align > 0 ? m_Align : (m_IsValueType ? 8 : static_cast<int32_t>(sizeof(void*)));
    if (m_IsValueType && m_Align == 0)
        classAlign = 8;
    // Tail padding passes the same way: in BinaryWriter m_Disposed ends at 42, which rounds up to
    // the size of 48. A forgotten small member inside such padding therefore goes unnoticed.
    if (end > covered && end > AlignUp(covered, classAlign))
        report(covered, end, nullptr);
    return ranges;
}

// Counts records with a fault, not gaps: a class with two uncovered ranges counts once.
int32_t Class::CheckAllRecords() noexcept { return static_cast<int32_t>(RecordFaults().size()); }

std::vector<std::string> Class::RecordFaults() noexcept
{
    // Setting a class up runs the check and logs what it finds; this makes every class do so now.
    // Setting up may name classes not seen before (the generic instances of field types): they are
    // checked too, until no new ones come.
    std::vector<std::string> faults;
    for (size_t done = 0;;) {
        // A snapshot, because setting up a class may register more while the loop runs. Records
        // are appended and not removed, so the first `done` entries keep their places in the next
        // round.
        std::vector<Class*> classes = AllClasses();
        if (classes.size() == done)
            break;
        for (size_t i = done; i < classes.size(); ++i) {
            classes[i]->EnsureSetup();
            std::vector<std::string> ranges = classes[i]->UnrecordedRanges();
            if (ranges.empty())
                continue;
            std::string text = "The record of " + classes[i]->FullName() + " has no field for ";
            for (size_t r = 0; r < ranges.size(); ++r)
                text += (r > 0 ? ", " : "") + ranges[r];
            faults.push_back(std::move(text));
        }
        done = classes.size();
    }
    return faults;
}

// ---- type objects ----

Object* Class::TypeObject() noexcept
{
    Object* existing = m_TypeObject.load(std::memory_order_acquire);
    if (existing)
        return existing;
    // Uncollectable: class records live outside the collected heap and keep their type object.
    auto* type = static_cast<Transil::TypeObject*>(Heap::AllocateUncollectable(sizeof(Transil::TypeObject)));
    if (type == nullptr)
        return nullptr;
    type->m_Class = Transil::TypeObject::StaticClass();
    type->m_Monitor = nullptr;
    type->m_ClassRecord = this;
    // Two threads may both get this far. The object is filled in before the exchange publishes it;
    // the loser frees its own and returns the winner's, which the failed exchange has put in
    // `existing`, so callers share one object per class.
    if (!m_TypeObject.compare_exchange_strong(existing, type)) {
        Heap::FreeUncollectable(type);
        return existing;
    }
    return type;
}

Class* Class::FromTypeObject(const Object* typeObject) noexcept
{
    // Asks for exactly this class, which is what makes the cast below valid.
    if (typeObject == nullptr || typeObject->m_Class != Transil::TypeObject::StaticClass())
        return nullptr;
    return static_cast<const Transil::TypeObject*>(typeObject)->m_ClassRecord;
}

// ---- relations ----

bool Class::IsSubclassOf(const Class* base) const noexcept
{
    if (base == nullptr)
        return false;
    // Starts at the class itself, so a class counts as a subclass of itself.
    for (const Class* c = this; c; c = c->m_Parent)
        if (c == base)
            return true;
    if (base->IsInterface()) {
        const_cast<Class*>(this)->EnsureSetup();
        // BuildVirtualTables makes no interface tables for an interface, so its declared lists are
        // walked instead.
        if (IsInterface()) {
            std::vector<Class*> all;
            CollectInterfaces(const_cast<Class*>(this), all);
            return std::find(all.begin(), all.end(), base) != all.end();
        }
        for (const auto& table : m_InterfaceTables)
            if (table.first == base)
                return true;
        return false;
    }
    // Reference arrays are covariant: Derived[] is a Base[].
    if (m_Rank > 0 && base->m_Rank == m_Rank && !m_ElementClass->IsValueType() && !base->m_ElementClass->IsValueType())
        return m_ElementClass->IsSubclassOf(base->m_ElementClass);
    return false;
}

// ---- members ----

const Type* Method::ParameterType(int32_t index) const noexcept
{
    return index >= 0 && index < ParameterCount() ? m_Parameters[index] : nullptr;
}

static bool HasAttributeIn(const std::vector<AttributeRecord>& attributes, const Class* attributeClass)
{
    if (attributeClass == nullptr)
        return false;
    for (const AttributeRecord& record : attributes)
        if (record.m_Class && record.m_Class->IsSubclassOf(attributeClass))
            return true;
    return false;
}
bool Method::HasAttribute(const Class* attributeClass) const noexcept
{
    return HasAttributeIn(m_Attributes, attributeClass);
}
bool Field::HasAttribute(const Class* attributeClass) const noexcept
{
    return HasAttributeIn(m_Attributes, attributeClass);
}
// Goes through Attributes() so that the describe function has run; a Method or Field exists only
// once it has.
bool Class::HasAttribute(const Class* attributeClass) noexcept { return HasAttributeIn(Attributes(), attributeClass); }

Field* Class::FindField(const char* name) noexcept
{
    if (name == nullptr)
        return nullptr;
    // The class's own fields come before those of its bases, so a field hides one of the same name
    // further up.
    for (Class* c = this; c; c = c->m_Parent)
        for (Field* field : c->Fields())
            if (std::strcmp(field->m_Name, name) == 0)
                return field;
    return nullptr;
}

// Returns the first match in record order, the class itself before its bases; an argument count of
// -1 accepts any number. Overloads are not told apart by type: "Write" with one argument on
// BinaryWriter finds the bool overload, which is recorded first. FindMethodByParameters chooses by
// type.
Method* Class::FindMethod(const char* name, int32_t argumentCount, uint32_t flags) noexcept
{
    if (name == nullptr)
        return nullptr;
    bool filter = (flags & (kSearchInstanceOnly | kSearchStaticOnly | kSearchNoParameters)) != 0;
    for (Class* c = this; c; c = c->m_Parent) {
        for (Method* method : c->Methods()) {
            if (std::strcmp(method->m_Name, name) != 0)
                continue;
            if (argumentCount != -1 && method->ParameterCount() != argumentCount)
                continue;
            // An open generic method is passed over, so the search may go on to a base.
            if (method->IsOpenGeneric())
                continue;
            if (filter) {
                if ((flags & kSearchInstanceOnly) && method->IsStatic())
                    continue;
                if ((flags & kSearchStaticOnly) && method->IsInstance())
                    continue;
                if ((flags & kSearchNoParameters) && method->ParameterCount() > 0)
                    continue;
            }
            return method;
        }
        if (flags & kSearchThisClassOnly)
            break;
    }
    return nullptr;
}

Method* Class::FindMethodByParameters(const char* name, const std::vector<Class*>& parameters) noexcept
{
    if (name == nullptr)
        return nullptr;
    for (Class* c = this; c; c = c->m_Parent)
        for (Method* method : c->Methods()) {
            if (std::strcmp(method->m_Name, name) != 0 || method->m_Parameters.size() != parameters.size())
                continue;
            bool same = true;
            // Compares classes alone: a parameter taken by reference matches the same class taken
            // by value.
            for (size_t i = 0; i < parameters.size() && same; ++i)
                same = method->m_Parameters[i]->m_Class == parameters[i];
            if (same && !method->IsOpenGeneric())
                return method;
        }
    return nullptr;
}

const Method* Class::ResolveVirtual(const Method* method) noexcept
{
    if (method == nullptr)
        return nullptr;
    // The interface tables and the slots exist only after setup.
    EnsureSetup();
    Class* declaring = method->m_Class;
    if (declaring->IsInterface()) {
        for (const auto& table : m_InterfaceTables) {
            if (table.first != declaring)
                continue;
            const std::vector<Method*>& declared = declaring->m_Methods;
            // The position among the interface's methods is the position in the table. An
            // interface this class does not implement falls through, and the method comes back as
            // given.
            for (size_t i = 0; i < declared.size(); ++i)
                if (declared[i] == method)
                    return table.second[i];
        }
        return method;
    }
    const Method* const* slot = TableSlot(method);
    return slot != nullptr ? *slot : method;
}

int64_t Class::EnumValue(const char* name, bool ignoreCase, bool* found) noexcept
{
    // Zero is returned both for an unknown name and for a member whose value is 0; `found` tells
    // them apart.
    if (found)
        *found = false;
    if (name == nullptr)
        return 0;
    for (Field* field : Fields()) {
        // Skips value__, which is an instance field and not a named value.
        if (!(field->m_Flags & kFieldLiteral))
            continue;
        if (ignoreCase ? EqualsIgnoreCase(field->m_Name, name) : std::strcmp(field->m_Name, name) == 0) {
            if (found)
                *found = true;
            return field->m_Constant;
        }
    }
    return 0;
}

// ---- arrays ----

Class* Class::ArrayClassOf(Class* elementClass, int32_t rank) noexcept
{
    if (elementClass == nullptr || rank < 1 || rank > 32)
        return nullptr;
    // Held over both the search and the creation, so there is one record per element class and
    // rank. Casts and parameter matching compare record addresses and would fail with two.
    std::lock_guard<std::recursive_mutex> lock(SetupMutex());
    for (const auto& entry : elementClass->m_ArrayClasses)
        if (entry.first == rank)
            return entry.second;
    Class* klass = ClassInternals::New();
    // One comma less than the rank: Int32 gives "Int32[]" for rank 1 and "Int32[,,]" for rank 3.
    klass->m_Name = elementClass->m_Name + "[" + std::string(rank - 1, ',') + "]";
    klass->m_Namespace = elementClass->m_Namespace;
    klass->m_Image = elementClass->m_Image;
    klass->m_Parent = ArrayBase::StaticClass();
    klass->m_Flags = kClassPublic | kClassSealed | kClassSerializable;
    klass->m_Rank = rank;
    klass->m_ElementClass = elementClass;
    klass->m_ElementSize =
        elementClass->IsValueType() ? elementClass->m_ValueSize : static_cast<int32_t>(sizeof(void*));
    klass->m_InstanceSize = static_cast<int32_t>(sizeof(ArrayBase));
    TypeKind kind = rank == 1 ? TypeKind::SzArray : TypeKind::Array;
    klass->m_Type = Type{kind, false, klass};
    klass->m_ByRefType = Type{kind, true, klass};
    // An array class has no describe function, so what Setup would do is done here by hand, ending
    // with the same release store. The parent has to be set up before its tables are copied.
    klass->m_StaticState.store(kStaticDone);
    klass->m_Parent->EnsureSetup();
    klass->m_Ancestors = klass->m_Parent->m_Ancestors;
    klass->m_Ancestors.push_back(klass);
    klass->m_VTable = klass->m_Parent->m_VTable;
    klass->m_InterfaceTables = klass->m_Parent->m_InterfaceTables;  // arrays are IEnumerable
    klass->m_SetupDone.store(true, std::memory_order_release);
    elementClass->m_ArrayClasses.emplace_back(rank, klass);
    // Taken inside the setup lock; the reverse order could deadlock. The class goes into the
    // registry but not into its image, so AllClasses lists it while a search by name does not find
    // it.
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> registryLock(registry.mutex);
    registry.classes.push_back(klass);
    registry.classSet.insert(klass);
    return klass;
}

// ---- static initialisers ----

void Class::RunStaticInitializer()
{
    // Must come first: setup installs the static constructor, or marks the class done if it has
    // none.
    EnsureSetup();
    if (m_StaticState.load(std::memory_order_acquire) == kStaticDone)
        return;
    // One lock for every initialiser: a thread waits while another runs one; the running thread
    // may use its own class again (the initialiser sees what it has set so far).
    std::lock_guard<std::recursive_mutex> lock(StaticInitMutex());
    // Read again under the lock, since another thread may have finished while this one waited. A
    // running state seen here belongs to this same thread, because others would still be waiting.
    uint8_t state = m_StaticState.load(std::memory_order_acquire);
    if (state == kStaticDone || state == kStaticRunning)
        return;
    std::string message = "The type initializer for '" + FullName() + "' threw an exception.";
    // A failed initialiser is not run again: each later use throws a new exception around the one
    // first caught.
    if (state == kStaticFailed) {
        Exception* inner = static_cast<Exception*>(GCHandleTarget(m_StaticExceptionHandle));
        Throw(NewException(TypeInitializationException::StaticClass(), message.c_str(), inner));
    }
    m_StaticState.store(kStaticRunning, std::memory_order_release);
    try {
        if (m_StaticConstructor)
            m_StaticConstructor();
    } catch (ScriptException& exception) {
        // The handle keeps the exception alive for those later throws, and it is stored before the
        // state that leads to its use.
        m_StaticExceptionHandle = GCHandleNew(exception.Get());
        m_StaticState.store(kStaticFailed, std::memory_order_release);
        Throw(NewException(TypeInitializationException::StaticClass(), message.c_str(), exception.Get()));
    }
    m_StaticState.store(kStaticDone, std::memory_order_release);
}

// ---- attributes ----

AttributeArgument MakeAttributeArgument(int value) { return MakeAttributeArgument(static_cast<int64_t>(value)); }
AttributeArgument MakeAttributeArgument(int64_t value)
{
    AttributeArgument argument{AttributeArgument::Kind::Int};
    argument.m_Int = value;
    return argument;
}
AttributeArgument MakeAttributeArgument(double value)
{
    AttributeArgument argument{AttributeArgument::Kind::Double};
    argument.m_Double = value;
    return argument;
}
AttributeArgument MakeAttributeArgument(bool value)
{
    AttributeArgument argument{AttributeArgument::Kind::Bool};
    // Kept in m_Int, so CreateAttribute can pass it on the same path as an integer.
    argument.m_Int = value ? 1 : 0;
    return argument;
}
// A string literal needs this overload, or it would turn into a bool.
AttributeArgument MakeAttributeArgument(const char* value)
{
    AttributeArgument argument{AttributeArgument::Kind::String};
    argument.m_String = value;
    return argument;
}
AttributeArgument MakeAttributeArgument(Class* value)
{
    AttributeArgument argument{AttributeArgument::Kind::Class};
    argument.m_Class = value;
    return argument;
}

Object* Class::CreateAttribute(const AttributeRecord& record) noexcept
{
    if (record.m_Class == nullptr)
        return nullptr;
    try {
        Object* attribute = NewObject(record.m_Class);
        int32_t count = static_cast<int32_t>(record.m_Arguments.size());
        Method* constructor = record.m_Class->FindMethod(".ctor", count, kSearchThisClassOnly);
        // The object is then returned without a constructor having run. That is reported only if
        // the record gives arguments, which are lost in this case.
        if (constructor == nullptr) {
            if (count > 0)
                LogError("Attribute %s has no constructor taking %d arguments", record.m_Class->Name(), count);
            return attribute;
        }
        // References go into args directly, while numbers are passed as addresses into values;
        // both arrays must therefore live until Invoke returns.
        uint64_t values[kMaxInvokeArguments] = {};
        void* args[kMaxInvokeArguments] = {};
        for (int32_t i = 0; i < count && i < kMaxInvokeArguments; ++i) {
            const AttributeArgument& argument = record.m_Arguments[i];
            TypeKind kind = constructor->m_Parameters[i]->m_Kind;
            switch (argument.m_Kind) {
            case AttributeArgument::Kind::String:
                args[i] = String::New(argument.m_String);
                break;
            case AttributeArgument::Kind::Class:
                args[i] = argument.m_Class ? argument.m_Class->TypeObject() : nullptr;
                break;
            case AttributeArgument::Kind::Double:
                // The attribute holds a double, so it is converted before its bytes are copied.
                // The low four bytes of the double 1.5 are zero and would read as 0.0f.
                if (kind == TypeKind::Single) {
                    float f = static_cast<float>(argument.m_Double);
                    std::memcpy(&values[i], &f, sizeof(f));
                } else {
                    std::memcpy(&values[i], &argument.m_Double, sizeof(double));
                }
                args[i] = &values[i];
                break;
            default:  // integers and booleans: little-endian, so the low bytes hold narrower kinds
                values[i] = static_cast<uint64_t>(argument.m_Int);
                args[i] = &values[i];
                break;
            }
        }
        // An exception from the constructor comes back here instead of being thrown. It is logged,
        // and the attribute is still returned in whatever state the constructor left it.
        Object* exception = nullptr;
        Invoke(constructor, attribute, args, &exception);
        if (exception)
            LogError("Constructing attribute %s threw %s", record.m_Class->Name(), record.m_Class->Name());
        return attribute;
    } catch (...) {
        // The function is noexcept, so an exception that escaped from creating the object or its
        // arguments would end the process; the caller gets null instead.
        return nullptr;
    }
}

}  // namespace Transil
