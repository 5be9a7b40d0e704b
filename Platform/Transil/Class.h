#pragma once
// Class records: what reflection, invoke-by-name, message lookup and script-field serialization
// know of every script class. Records are declared next to each C++ class (ClassRecord.h); this
// header holds the records themselves and the lookups over them.
//
// Every query here is null-safe and never throws: a null class, method or field gives null,
// 0 or false.
#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Transil/Object.h"

namespace Transil {

// Element kinds of types, with the codes the engine's serializer switches on.
enum class TypeKind : uint8_t {
    Void = 1,
    Boolean = 2,
    Char = 3,
    SByte = 4,
    Byte = 5,
    Int16 = 6,
    UInt16 = 7,
    Int32 = 8,
    UInt32 = 9,
    Int64 = 10,
    UInt64 = 11,
    Single = 12,
    Double = 13,
    String = 14,
    ValueType = 17,
    Class = 18,
    Array = 20,
    GenericInstance = 21,
    IntPtr = 24,
    UIntPtr = 25,
    Object = 28,
    SzArray = 29,
};

// A type as fields, parameters and results carry it: a kind and the class behind it.
struct Type {
    TypeKind m_Kind;
    bool m_ByRef;  // ref/out parameter
    Class* m_Class;
};

// Field attribute bits.
enum : uint32_t {
    kFieldPrivate = 0x1,
    kFieldFamily = 0x4,
    kFieldPublic = 0x6,
    kFieldAccessMask = 0x7,
    kFieldStatic = 0x10,
    kFieldInitOnly = 0x20,
    kFieldLiteral = 0x40,
    kFieldNotSerialized = 0x80,
};
// Method attribute bits. kMethodOpenGeneric marks a generic method definition (never invoked).
enum : uint32_t {
    kMethodPrivate = 0x1,
    kMethodPublic = 0x6,
    kMethodStatic = 0x10,
    kMethodVirtual = 0x40,
    kMethodAbstract = 0x400,
    kMethodSpecialName = 0x800,
    kMethodOpenGeneric = 0x1000000,
};
// Class attribute bits.
enum : uint32_t {
    kClassPublic = 0x1,
    kClassInterface = 0x20,
    kClassAbstract = 0x80,
    kClassSealed = 0x100,
    kClassSerializable = 0x2000,
    kClassPointerFree = 0x40000000,        // instances hold no references: not scanned by the collector
    kClassGenericDefinition = 0x20000000,  // an open generic class (List`1 itself)
};
// Method search flags of FindMethod.
enum : uint32_t {
    kSearchInstanceOnly = 0x1,
    kSearchStaticOnly = 0x2,
    kSearchNoParameters = 0x4,
    kSearchThisClassOnly = 0x8,
};

// One constructor argument of an attribute as a record declares it.
struct AttributeArgument {
    enum class Kind : uint8_t { Int, Double, Bool, String, Class } m_Kind;
    int64_t m_Int = 0;
    double m_Double = 0;
    const char* m_String = nullptr;
    Class* m_Class = nullptr;
};

// An attribute on a class, field or method: its class and constructor arguments. The attribute
// object itself is made on request (Class::CreateAttribute).
struct AttributeRecord {
    Class* m_Class;
    std::vector<AttributeArgument> m_Arguments;
};

struct Field {
    const char* m_Name;
    const Type* m_Type;
    Class* m_Parent;        // declaring class
    int32_t m_Offset;       // from the object start, header included; -1 for statics
    void* m_StaticAddress;  // statics only
    uint32_t m_Flags;
    int64_t m_Constant;  // literal fields (enum values)
    std::vector<AttributeRecord> m_Attributes;

    bool IsStatic() const noexcept { return (m_Flags & kFieldStatic) != 0; }
    bool HasAttribute(const Class* attributeClass) const noexcept;
};

// Invocation modes.
enum : uint32_t {
    kInvokePointers = 0,  // args[i] points at the value; references are the object itself
    kInvokeBoxed = 1,     // args[i] is an object; values are unboxed and converted to the parameter
};

// Calls one method: `args` covers every parameter; a value result is written unboxed to `result`
// when it is not null, else returned boxed. Never throws: an exception is stored in *exception.
using InvokeThunk = Object* (*)(const Method* method, Object* self, void** args, uint32_t mode, void* result,
                                Object** exception) noexcept;

struct Method {
    const char* m_Name;
    Class* m_Class;  // declaring class
    std::vector<const Type*> m_Parameters;
    const Type* m_ReturnType;
    uint32_t m_Flags;
    int32_t m_Slot = -1;            // virtual-table slot of virtual methods
    InvokeThunk m_Thunk = nullptr;  // null for abstract and open generic methods
    void* m_Direct = nullptr;       // typed C++ entry: R(*)(Object* self, A...) or R(*)(A...)
    std::vector<AttributeRecord> m_Attributes;

    bool IsStatic() const noexcept { return (m_Flags & kMethodStatic) != 0; }
    bool IsInstance() const noexcept { return !IsStatic(); }
    bool IsVirtual() const noexcept { return (m_Flags & kMethodVirtual) != 0; }
    bool IsOpenGeneric() const noexcept { return (m_Flags & kMethodOpenGeneric) != 0; }
    int32_t ParameterCount() const noexcept { return static_cast<int32_t>(m_Parameters.size()); }
    const Type* ParameterType(int32_t index) const noexcept;  // null out of range
    bool HasAttribute(const Class* attributeClass) const noexcept;
};

// An assembly image: a named set of classes compiled into the program.
class Image {
public:
    explicit Image(std::string name) : m_Name(std::move(name)) {}
    const char* Name() const noexcept { return m_Name.c_str(); }
    Class* FindClass(const char* nameSpace, const char* name) const noexcept;
    const std::vector<Class*>& Classes() const noexcept { return m_Classes; }
    void AddClass(Class* klass);

    // The image of that name ("VexilEngine", "VexilEngine.dll" and "Managed/VexilEngine.dll" are
    // one name), created when first named.
    static Image* Get(const char* name);
    static Image* Find(const char* name) noexcept;  // null when no class was compiled into it
    static Image* Core() noexcept;                  // the core library, "mscorlib"
    static std::vector<Image*> All();

private:
    std::string m_Name;
    std::vector<Class*> m_Classes;
    // The classes of each "namespace\0name", in the order they were added: a look-up by name reads one bucket.
    std::unordered_map<std::string, std::vector<Class*>> m_ClassesByName;
};

class ClassBuilderBase;
using DescribeFunction = void (*)(ClassBuilderBase& builder);

// What a record line gives when a class is first named; the rest comes from its describe function
// when the class is first used.
struct ClassDesc {
    const char* m_Namespace;
    const char* m_Name;
    const char* m_Image;
    Class* (*m_Parent)() noexcept;  // null for System.Object and interfaces
    int32_t m_Size;                 // sizeof the C++ type
    uint32_t m_Flags;               // kClass* bits
    enum class Kind : uint8_t { Reference, Value, Enum, Interface } m_Kind;
    DescribeFunction m_Describe;
    Class* (*m_Underlying)() noexcept = nullptr;  // enums: the integer class
    int32_t m_Align = 0;                          // alignof the C++ type; 0: not known
};

class Class {
public:
    // Creates a class record (used by the record macros) and adds it to its image.
    static Class* Register(const ClassDesc& desc);
    // One class per instantiation of a generic definition.
    static Class* RegisterGenericInstance(Class* definition, const std::vector<Class*>& arguments,
                                          const ClassDesc& desc);

    // Names and relations.
    const char* Name() const noexcept { return m_Name.c_str(); }
    const char* Namespace() const noexcept { return m_Namespace.c_str(); }
    std::string FullName() const;  // "System.Collections.Generic.List`1[System.Int32]"
    Image* GetImage() const noexcept { return m_Image; }
    Class* Parent() const noexcept { return m_Parent; }
    const std::vector<Class*>& Interfaces() const noexcept;  // declared ones
    uint32_t Flags() const noexcept
    {  // records may add flags: complete the record first
        const_cast<Class*>(this)->EnsureSetup();
        return m_Flags;
    }
    bool IsValueType() const noexcept { return m_IsValueType; }
    bool IsEnum() const noexcept { return m_IsEnum; }
    bool IsInterface() const noexcept { return (m_Flags & kClassInterface) != 0; }
    bool IsAbstract() const noexcept { return (Flags() & kClassAbstract) != 0; }
    bool IsGeneric() const noexcept { return m_GenericDefinition != nullptr || m_IsGenericDefinition; }
    bool IsGenericDefinition() const noexcept { return m_IsGenericDefinition; }
    bool IsArray() const noexcept { return m_Rank > 0; }
    bool IsDelegate() const noexcept;
    bool IsString() const noexcept;
    Class* GenericDefinition() const noexcept { return m_GenericDefinition; }
    const std::vector<Class*>& GenericArguments() const noexcept { return m_GenericArguments; }
    // Arrays: the element class; enums: the underlying integer class.
    Class* ElementClass() const noexcept { return m_ElementClass; }
    int32_t Rank() const noexcept { return m_Rank; }
    int32_t ElementSize() const noexcept { return m_ElementSize; }

    // Sizes: instance size includes the 16-byte header; value size is a value type's payload.
    int32_t InstanceSize() const noexcept { return m_InstanceSize; }
    int32_t ValueSize() const noexcept { return m_ValueSize; }
    // Whether instances (or the values of a value type) may hold references.
    bool HasReferences() noexcept;

    const Type* GetType() const noexcept { return &m_Type; }
    const Type* GetByRefType() const noexcept { return &m_ByRefType; }
    // The System.Type object of the class, made once and never collected.
    Object* TypeObject() noexcept;
    static Class* FromTypeObject(const Object* typeObject) noexcept;

    // Equal, derived, or implementing (interfaces counted, also inherited ones).
    bool IsSubclassOf(const Class* base) const noexcept;
    bool IsAssignableFrom(const Class* other) const noexcept { return other && other->IsSubclassOf(this); }

    // Members declared by this class, in declaration order (statics included).
    const std::vector<Field*>& Fields() noexcept;
    const std::vector<Method*>& Methods() noexcept;
    const std::vector<AttributeRecord>& Attributes() noexcept;
    Field* FindField(const char* name) noexcept;  // this class, then its bases
    // First method of the name: argumentCount -1 takes any count; flags kSearch*. Open generic
    // methods never match. Without kSearchThisClassOnly the bases are searched after the class.
    Method* FindMethod(const char* name, int32_t argumentCount = -1, uint32_t flags = 0) noexcept;
    // By parameter types, the way bindings and delegates name a method.
    Method* FindMethodByParameters(const char* name, const std::vector<Class*>& parameters) noexcept;
    bool HasAttribute(const Class* attributeClass) noexcept;  // declared on this class only
    // A new attribute object built from the record (its constructor run); null when absent.
    static Object* CreateAttribute(const AttributeRecord& record) noexcept;

    // Virtual dispatch: the override of `method` for instances of this class (interface methods
    // included). Gives `method` itself when it is not virtual.
    const Method* ResolveVirtual(const Method* method) noexcept;
    // The same with the common case inline: an override of a class's method for a class that is set up and
    // derives from it (the method's slot in this class's table). Calls in a frame meet many classes in turn.
    const Method* ResolveVirtualInline(const Method* method) noexcept
    {
        if (m_SetupDone.load(std::memory_order_acquire)) {
            if (const Method* const* slot = TableSlot(method))
                return *slot;
        }
        return ResolveVirtual(method);
    }

    // The byte ranges of the instance (value types: of the value) that no recorded field of this
    // class covers and that alignment does not explain, as one line each ("bytes 20..24 between
    // m_A and m_C"); empty when the record covers the layout. Setup logs them as an error. A
    // forgotten member that fits in the padding the next field's alignment would leave (an int
    // before a pointer) is not seen: TRANSIL_DECLARE_FIELD cannot forget one.
    std::vector<std::string> UnrecordedRanges() noexcept;
    // Sets up every registered class, so each record missing a member of its layout logs its error
    // at start-up. Returns the number of such classes.
    static int32_t CheckAllRecords() noexcept;
    // The same check, as one text per class whose record misses a member of its layout ("The record of
    // Game.Player has no field for bytes 20..24 between m_A and m_C").
    static std::vector<std::string> RecordFaults() noexcept;

    // Enum values in declaration order (literal fields).
    int64_t EnumValue(const char* name, bool ignoreCase, bool* found) noexcept;

    // Array classes, one per element class and rank.
    static Class* ArrayClassOf(Class* elementClass, int32_t rank = 1) noexcept;

    // Runs the static initialiser once; later calls return at once. A throwing initialiser makes
    // every use raise TypeInitializationException. May throw (script exceptions).
    void EnsureStaticInitialized()
    {
        if (m_StaticState.load(std::memory_order_acquire) != kStaticDone)
            RunStaticInitializer();
    }
    bool StaticInitialized() const noexcept { return m_StaticState.load(std::memory_order_acquire) == kStaticDone; }

    // The entry of this set-up class's table for a virtual method of a class it derives from: the method's
    // class is set up too, and its place in the chain from the root says whether this class derives from it,
    // without walking the chain. Null for an interface's method or one outside the table.
    const Method* const* TableSlot(const Method* method) const noexcept
    {
        const Class* declaring = method->m_Class;
        const size_t depth = declaring->m_Ancestors.size();
        if (!declaring->IsInterface() && method->m_Slot >= 0 && size_t(method->m_Slot) < m_VTable.size() && depth > 0 &&
            depth <= m_Ancestors.size() && m_Ancestors[depth - 1] == declaring)
            return &m_VTable[size_t(method->m_Slot)];
        return nullptr;
    }
    // Completes the record from its describe function (fields, methods, vtable). Idempotent.
    void EnsureSetup() noexcept
    {
        if (!m_SetupDone.load(std::memory_order_acquire))
            Setup();
    }

    using ObjectFinalizer = void (*)(Object* object);
    // The finalizer instances run, the class's own or the nearest base's; null when none.
    ObjectFinalizer FinalizerFunction() noexcept;

    // What NewObject needs, known once the class is set up and initialised (kAllocation* bits).
    enum : uint8_t { kAllocationReady = 1, kAllocationAtomic = 2, kAllocationFinalizer = 4 };
    uint8_t AllocationInfo() const noexcept { return m_AllocationInfo.load(std::memory_order_acquire); }
    void SetAllocationInfo(uint8_t info) noexcept { m_AllocationInfo.store(info, std::memory_order_release); }

    // Every class record of the program (for scans over statics).
    static std::vector<Class*> AllClasses();
    // True when `pointer` is a class record (used to tell script objects from raw blocks).
    static bool IsClassRecord(const void* pointer) noexcept;

private:
    friend class ClassBuilderBase;
    friend class Image;
    friend struct ClassInternals;
    Class() = default;
    void Setup() noexcept;
    void RunStaticInitializer();
    void BuildVirtualTables();

    enum : uint8_t { kStaticNotRun, kStaticRunning, kStaticDone, kStaticFailed };

    std::string m_Name;
    std::string m_Namespace;
    Image* m_Image = nullptr;
    Class* m_Parent = nullptr;
    uint32_t m_Flags = 0;
    bool m_IsValueType = false;
    bool m_IsEnum = false;
    bool m_IsGenericDefinition = false;
    int8_t m_HasReferences = -1;  // -1 unknown
    int32_t m_Rank = 0;
    Class* m_ElementClass = nullptr;
    int32_t m_ElementSize = 0;
    int32_t m_InstanceSize = 0;
    int32_t m_ValueSize = 0;
    int32_t m_Align = 0;  // of the C++ type, 0 when not known
    struct NativeRange {
        int32_t m_Offset, m_Size, m_Align;
    };
    std::vector<NativeRange> m_NativeRanges;  // members declared native-only
    Type m_Type{};
    Type m_ByRefType{};
    Class* m_GenericDefinition = nullptr;
    std::vector<Class*> m_GenericArguments;
    std::vector<Class*> m_Interfaces;
    std::vector<Field*> m_Fields;
    std::vector<Method*> m_Methods;
    std::vector<AttributeRecord> m_Attributes;
    DescribeFunction m_Describe = nullptr;
    ObjectFinalizer m_Finalizer = nullptr;
    ObjectFinalizer m_InstanceFinalizer = nullptr;  // own or inherited, known after setup
    void (*m_StaticConstructor)() = nullptr;
    uint32_t m_StaticExceptionHandle = 0;
    std::vector<const Method*> m_VTable;
    std::vector<Class*> m_Ancestors;  // from the root class down to this one, known after setup
    std::vector<std::pair<const Class*, std::vector<const Method*>>> m_InterfaceTables;
    std::vector<std::pair<int32_t, Class*>> m_ArrayClasses;
    std::atomic<Object*> m_TypeObject{nullptr};
    std::atomic<bool> m_SetupDone{false};
    std::atomic<uint8_t> m_AllocationInfo{0};
    std::atomic<uint8_t> m_StaticState{kStaticNotRun};
};

// Class lookup across images: the core image first, then every other image in the order the
// images were first named.
Class* FindClass(const char* nameSpace, const char* name) noexcept;
// "Namespace.Name" or "Namespace.Name, Assembly" (assembly-qualified), as Type.GetType takes it.
Class* FindClassByFullName(const char* fullName) noexcept;

}  // namespace Transil
