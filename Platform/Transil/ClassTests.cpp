/*
 * Checks the class records that describe script types at run time: lookup by name, kinds and
 * sizes, fields, attributes, subclass tests, method search, dispatch, object creation and type
 * objects, and then the null rules of Ref. The tests get records from StaticClass or ClassOf and
 * compare them by address, which works because a type has a single record. Static counters such as
 * Base::s_Instances and Broken::s_Attempts outlive a test, so what one test creates is still
 * counted in the next. Wrapper and GenericHolder are registered here, next to the tests that need
 * their special layout or method list.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/TestSupport/ExceptionTestSupport.h"
#include "Platform/Transil/TestSupport/TestClasses.h"

using namespace Transil;
using namespace TestScripts;
using TestSupport::ThrownClass;

namespace {

// Searches just the list the class itself declares, unlike FindField, which also reaches the
// parents. Returns the first match or nullptr, and several callers dereference the result
// directly, so the name they pass must exist.
Field* FieldNamed(Class* klass, const char* name)
{
    for (Field* field : klass->Fields())
        if (std::strcmp(field->m_Name, name) == 0)
            return field;
    return nullptr;
}

}  // namespace

TEST(ClassRecord, NamesImagesAndParents)
{
    Class* derived = Derived::StaticClass();
    EXPECT_STREQ("Derived", derived->Name());
    EXPECT_STREQ("TestScripts", derived->Namespace());
    EXPECT_STREQ("TestScripts", derived->GetImage()->Name());
    // The parent chain runs Derived, Base, Object and ends in nullptr, which is what stops a walk
    // up the hierarchy.
    EXPECT_EQ(Base::StaticClass(), derived->Parent());
    EXPECT_EQ(Object::StaticClass(), Base::StaticClass()->Parent());
    EXPECT_EQ(nullptr, Object::StaticClass()->Parent());
    EXPECT_STREQ("mscorlib", Object::StaticClass()->GetImage()->Name());
    EXPECT_EQ(Image::Core(), Object::StaticClass()->GetImage());

    // Lookup by name: core image first, then the others; a class name alone is not enough.
    EXPECT_EQ(derived, FindClass("TestScripts", "Derived"));
    EXPECT_EQ(String::StaticClass(), FindClass("System", "String"));
    EXPECT_EQ(ClassOf<int32_t>(), FindClass("System", "Int32"));
    EXPECT_EQ(nullptr, FindClass("", "Derived"));
    // A null class name is answered with nullptr instead of being compared.
    EXPECT_EQ(nullptr, FindClass("TestScripts", nullptr));
    // An image is found from a path with folder and extension, although its Name() is plain
    // "TestScripts".
    EXPECT_EQ(derived, Image::Find("Managed/TestScripts.dll")->FindClass("TestScripts", "Derived"));
    EXPECT_EQ(derived, FindClassByFullName("TestScripts.Derived, TestScripts"));
    // The part after the comma limits the search to that image, so the right class name with the
    // wrong image fails. Without a comma, as in the next check, the class is found by its full
    // name alone.
    EXPECT_EQ(nullptr, FindClassByFullName("TestScripts.Derived, mscorlib"));
    EXPECT_EQ(derived, FindClassByFullName("TestScripts.Derived"));
    EXPECT_EQ("TestScripts.Derived", derived->FullName());
}

TEST(ClassRecord, KindsFlagsAndSizes)
{
    struct Case {
        Class* klass;
        TypeKind kind;
        bool valueType;
    };
    // Pointer types stand for reference classes and plain types for value types. Color is an enum
    // but its kind is still ValueType, so enums have to be recognised through IsEnum.
    // One-dimensional arrays are SzArray, while Array2D has the separate kind Array.
    const Case kCases[] = {
        {ClassOf<bool>(), TypeKind::Boolean, true},
        {ClassOf<char16_t>(), TypeKind::Char, true},
        {ClassOf<int8_t>(), TypeKind::SByte, true},
        {ClassOf<uint8_t>(), TypeKind::Byte, true},
        {ClassOf<int16_t>(), TypeKind::Int16, true},
        {ClassOf<uint16_t>(), TypeKind::UInt16, true},
        {ClassOf<int32_t>(), TypeKind::Int32, true},
        {ClassOf<uint32_t>(), TypeKind::UInt32, true},
        {ClassOf<int64_t>(), TypeKind::Int64, true},
        {ClassOf<uint64_t>(), TypeKind::UInt64, true},
        {ClassOf<float>(), TypeKind::Single, true},
        {ClassOf<double>(), TypeKind::Double, true},
        {ClassOf<void*>(), TypeKind::IntPtr, true},
        {ClassOf<String*>(), TypeKind::String, false},
        {ClassOf<Object*>(), TypeKind::Object, false},
        {ClassOf<Base*>(), TypeKind::Class, false},
        {ClassOf<Vector3>(), TypeKind::ValueType, true},
        {ClassOf<Color>(), TypeKind::ValueType, true},
        {ClassOf<Array<int32_t>*>(), TypeKind::SzArray, false},
        {ClassOf<Array2D<float>*>(), TypeKind::Array, false},
    };
    for (const Case& c : kCases) {
        // Adds the class name to a failure message, since the rows share the same two checks.
        SCOPED_TRACE(c.klass->FullName());
        EXPECT_EQ(c.kind, c.klass->GetType()->m_Kind);
        EXPECT_EQ(c.valueType, c.klass->IsValueType());
    }
    EXPECT_EQ(12, ClassOf<Vector3>()->ValueSize());
    // A boxed value carries the 16-byte object header in front of its data: 16 + 12 = 28.
    EXPECT_EQ(28, ClassOf<Vector3>()->InstanceSize());
    // For a reference class the instance size is the whole C++ object, header and inherited fields
    // included.
    EXPECT_EQ(static_cast<int32_t>(sizeof(Derived)), Derived::StaticClass()->InstanceSize());
    EXPECT_TRUE(Derived::StaticClass()->Flags() & kClassSerializable);
    EXPECT_FALSE(Base::StaticClass()->Flags() & kClassSerializable);
    EXPECT_TRUE(IShape::StaticClass()->IsInterface());
    EXPECT_TRUE(IShape::StaticClass()->IsAbstract());
    EXPECT_TRUE(ArrayBase::StaticClass()->IsAbstract());
    EXPECT_TRUE(ClassOf<Color>()->IsEnum());
    // For an enum, ElementClass is the integer type that stores it, here int16_t.
    EXPECT_EQ(ClassOf<int16_t>(), ClassOf<Color>()->ElementClass());
    EXPECT_FALSE(Derived::StaticClass()->IsEnum());
}

TEST(ClassRecord, FieldsInDeclarationOrderWithRealOffsets)
{
    // A live object is needed because the expected offsets are measured from real member
    // addresses.
    Derived* object = static_cast<Derived*>(NewObject(Derived::StaticClass()));
    // Distance in bytes from the start of the object, so the header and the fields of Base are
    // counted in it, as they are in m_Offset.
    auto offsetOf = [&](const void* member) {
        return static_cast<int32_t>(static_cast<const char*>(member) - reinterpret_cast<const char*>(object));
    };
    struct Case {
        const char* name;
        int32_t offset;
        TypeKind kind;
        Class* type;
    };
    const Case kCases[] = {
        {"m_Position", offsetOf(&object->m_Position), TypeKind::ValueType, ClassOf<Vector3>()},
        {"m_Target", offsetOf(&object->m_Target), TypeKind::Class, Base::StaticClass()},
        {"m_Values", offsetOf(&object->m_Values), TypeKind::SzArray, ClassOf<Array<int32_t>*>()},
        {"m_Color", offsetOf(&object->m_Color), TypeKind::ValueType, ClassOf<Color>()},
        {"m_Flag", offsetOf(&object->m_Flag), TypeKind::Boolean, ClassOf<bool>()},
        {"m_Weight", offsetOf(&object->m_Weight), TypeKind::Double, ClassOf<double>()},
    };
    const std::vector<Field*>& fields = Derived::StaticClass()->Fields();
    // Must be an ASSERT: the loop runs to fields.size() while indexing kCases, so a longer field
    // list would read past the table.
    ASSERT_EQ(std::size(kCases), fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(kCases[i].name);
        EXPECT_STREQ(kCases[i].name, fields[i]->m_Name);
        EXPECT_EQ(kCases[i].offset, fields[i]->m_Offset);
        EXPECT_EQ(kCases[i].kind, fields[i]->m_Type->m_Kind);
        EXPECT_EQ(kCases[i].type, fields[i]->m_Type->m_Class);
        // m_Parent is the class that declares the field, not a class that inherits it.
        EXPECT_EQ(Derived::StaticClass(), fields[i]->m_Parent);
    }
    EXPECT_EQ(kFieldPublic | kFieldNotSerialized, FieldNamed(Derived::StaticClass(), "m_Values")->m_Flags);
    // The mask keeps the access bits alone, so other flags on the field don't matter. The check
    // before it compares the complete flag word.
    EXPECT_EQ(kFieldPrivate, FieldNamed(Derived::StaticClass(), "m_Weight")->m_Flags & kFieldAccessMask);

    // Inherited fields start right after the header; statics are listed with their flag.
    Field* health = Derived::StaticClass()->FindField("m_Health");
    ASSERT_NE(nullptr, health);
    // 16 is the size of the object header, so m_Health is the first field of Base and keeps that
    // offset in Derived.
    EXPECT_EQ(16, health->m_Offset);
    EXPECT_EQ(Base::StaticClass(), health->m_Parent);
    Field* instances = FieldNamed(Base::StaticClass(), "s_Instances");
    ASSERT_NE(nullptr, instances);
    EXPECT_TRUE(instances->IsStatic());
    // A static has no place inside an instance; its record points straight at the C++ variable.
    EXPECT_EQ(&Base::s_Instances, instances->m_StaticAddress);
    EXPECT_EQ(nullptr, Derived::StaticClass()->FindField("missing"));

    // Value types report offsets with the header counted, as if boxed.
    EXPECT_EQ(16, FieldNamed(ClassOf<Vector3>(), "x")->m_Offset);
    // x, y and z take 4 bytes each, so z lies at 16 + 2 * 4 = 24.
    EXPECT_EQ(24, FieldNamed(ClassOf<Vector3>(), "z")->m_Offset);
}

TEST(ClassRecord, EnumValues)
{
    Class* color = ClassOf<Color>();
    // Stops the test before element 0 is read from an empty list.
    ASSERT_FALSE(color->Fields().empty());
    // The first field of an enum holds its number and has the underlying type. FindField-style
    // code that walks enum members has to expect it.
    EXPECT_STREQ("value__", color->Fields()[0]->m_Name);
    EXPECT_EQ(ClassOf<int16_t>(), color->Fields()[0]->m_Type->m_Class);
    bool found = false;
    // The second argument turns on matching without regard to case, and "blue" is found just that
    // way.
    EXPECT_EQ(4, color->EnumValue("blue", true, &found));
    EXPECT_TRUE(found);
    // A failed lookup returns 0, which could also be a real enum value, so callers must read
    // found. It is still true from the call above, which shows that a miss writes false.
    EXPECT_EQ(0, color->EnumValue("blue", false, &found));
    EXPECT_FALSE(found);
}

TEST(ClassRecord, AttributesOnClassesFieldsAndMethods)
{
    Class* marker = MarkerAttribute::StaticClass();
    EXPECT_TRUE(Derived::StaticClass()->HasAttribute(marker));
    EXPECT_FALSE(Base::StaticClass()->HasAttribute(marker));  // declared, not inherited
    EXPECT_TRUE(Base::StaticClass()->FindField("m_Health")->HasAttribute(marker));
    EXPECT_FALSE(Base::StaticClass()->FindField("m_Name")->HasAttribute(marker));
    EXPECT_TRUE(Base::StaticClass()->FindField("m_Name")->HasAttribute(Attribute::StaticClass()));  // subclasses count
    EXPECT_TRUE(Base::StaticClass()->FindMethod("Add")->HasAttribute(marker));
    // A null attribute class matches nothing, even on a method that does carry an attribute.
    EXPECT_FALSE(Base::StaticClass()->FindMethod("Add")->HasAttribute(nullptr));

    // The record describes the attribute; CreateAttribute turns it into an object with its values
    // filled in, here "name" and 3.
    const AttributeRecord& record = Base::StaticClass()->FindField("m_Name")->m_Attributes[0];
    auto* renamed = static_cast<RenamedAttribute*>(Class::CreateAttribute(record));
    ASSERT_NE(nullptr, renamed);
    // The static_cast above checks nothing, so the class is confirmed before the attribute's own
    // members are read.
    EXPECT_EQ(RenamedAttribute::StaticClass(), renamed->m_Class);
    EXPECT_EQ("name", String::ToUtf8(renamed->m_OldName));
    EXPECT_EQ(3, renamed->m_Version);
}

TEST(ClassRecord, SubclassTestsCountInterfaces)
{
    Class* derived = Derived::StaticClass();
    // A class counts as a subclass of itself here. TypeObject::IsSubclassOf differs: it is false
    // for the same type.
    EXPECT_TRUE(derived->IsSubclassOf(derived));
    EXPECT_TRUE(derived->IsSubclassOf(Base::StaticClass()));
    EXPECT_TRUE(derived->IsSubclassOf(Object::StaticClass()));
    EXPECT_TRUE(derived->IsSubclassOf(IColored::StaticClass()));
    EXPECT_TRUE(derived->IsSubclassOf(IShape::StaticClass()));  // through IColored
    EXPECT_FALSE(Base::StaticClass()->IsSubclassOf(IShape::StaticClass()));
    EXPECT_FALSE(Base::StaticClass()->IsSubclassOf(derived));
    EXPECT_FALSE(derived->IsSubclassOf(nullptr));
    EXPECT_TRUE(IColored::StaticClass()->IsSubclassOf(IShape::StaticClass()));
    // Arrays of references convert along with their elements, from derived to base and not back.
    EXPECT_TRUE(ClassOf<Array<Derived*>*>()->IsSubclassOf(ClassOf<Array<Base*>*>()));
    EXPECT_FALSE(ClassOf<Array<Base*>*>()->IsSubclassOf(ClassOf<Array<Derived*>*>()));
    // Arrays of value types need the same element type; equal element size is not enough.
    EXPECT_FALSE(ClassOf<Array<int32_t>*>()->IsSubclassOf(ClassOf<Array<uint32_t>*>()));
    EXPECT_TRUE(ClassOf<Array<int32_t>*>()->IsSubclassOf(ArrayBase::StaticClass()));
    EXPECT_TRUE(ClassOf<Color>()->IsSubclassOf(Enum::StaticClass()));
    EXPECT_TRUE(ClassOf<Vector3>()->IsSubclassOf(ValueType::StaticClass()));
}

TEST(ClassRecord, FindMethodSearchFlags)
{
    Class* derived = Derived::StaticClass();
    // A method only the base declares is found through the base walk, not with flag 8.
    EXPECT_EQ(Base::StaticClass(), derived->FindMethod("OnlyInBase", -1, 0)->m_Class);
    // A count of -1 accepts any number of parameters, while 0 or more must match exactly.
    EXPECT_EQ(Base::StaticClass(), derived->FindMethod("OnlyInBase", 0, 0)->m_Class);
    EXPECT_EQ(nullptr, derived->FindMethod("OnlyInBase", -1, kSearchThisClassOnly));
    // Flag 4 skips the overload taking an int.
    Method* noParameters = derived->FindMethod("Overloaded", -1, kSearchNoParameters);
    ASSERT_NE(nullptr, noParameters);
    EXPECT_EQ(0, noParameters->ParameterCount());
    EXPECT_EQ(1, derived->FindMethod("Overloaded", -1, 0)->ParameterCount());  // first declared wins
    // The name exists, but no overload takes two parameters, so the search fails instead of
    // falling back to another overload.
    EXPECT_EQ(nullptr, derived->FindMethod("Overloaded", 2, 0));
    // Twice is static and Add is an instance method, so each is hidden by the flag that asks for
    // the opposite.
    EXPECT_EQ(nullptr, derived->FindMethod("Twice", -1, kSearchInstanceOnly));
    EXPECT_NE(nullptr, derived->FindMethod("Twice", -1, kSearchStaticOnly));
    EXPECT_EQ(nullptr, derived->FindMethod("Add", -1, kSearchStaticOnly));
    EXPECT_EQ(nullptr, derived->FindMethod(nullptr));

    Method* describe = derived->FindMethod("Describe");
    ASSERT_NE(nullptr, describe);
    EXPECT_EQ(4, describe->ParameterCount());
    EXPECT_EQ(ClassOf<Vector3>(), describe->ParameterType(2)->m_Class);
    // Parameters are numbered from 0, so with four of them index 4 is already out of range. Both
    // ends give nullptr.
    EXPECT_EQ(nullptr, describe->ParameterType(4));
    EXPECT_EQ(nullptr, describe->ParameterType(-1));
    EXPECT_EQ(TypeKind::String, describe->m_ReturnType->m_Kind);
    EXPECT_TRUE(describe->IsInstance());
    EXPECT_TRUE(derived->FindMethod("Swap")->ParameterType(0)->m_ByRef);
    // Looking up by the exact list of parameter classes reaches the same record as looking up by
    // name.
    EXPECT_EQ(derived->FindMethod("Describe"),
              derived->FindMethodByParameters(
                  "Describe", {String::StaticClass(), ClassOf<int32_t>(), ClassOf<Vector3>(), ClassOf<Color>()}));
}

TEST(ClassRecord, VirtualAndInterfaceDispatch)
{
    Base* base = static_cast<Base*>(NewObject(Base::StaticClass()));
    Derived* derived = static_cast<Derived*>(NewObject(Derived::StaticClass()));
    EXPECT_EQ(1, base->Area());
    EXPECT_EQ(2, derived->Area());
    Method* baseArea = Base::StaticClass()->FindMethod("Area");
    // The flag makes sure the expected record is the override in Derived, since a normal search
    // could fall back to the one in Base.
    EXPECT_EQ(Derived::StaticClass()->FindMethod("Area", -1, kSearchThisClassOnly),
              GetVirtualMethod(derived, baseArea));
    // With no override below it, the method resolves to itself.
    EXPECT_EQ(baseArea, GetVirtualMethod(base, baseArea));
    // The interface method is implemented by the class's override.
    Method* shapeArea = IShape::StaticClass()->FindMethod("Area");
    const Method* implementation = GetVirtualMethod(derived, shapeArea);
    EXPECT_EQ(Derived::StaticClass(), implementation->m_Class);
    // An object whose class lacks the interface gets the method back unchanged, not nullptr, so
    // the result alone doesn't prove that an implementation exists.
    EXPECT_EQ(shapeArea, GetVirtualMethod(base, shapeArea));  // Base does not implement IShape
}

TEST(ClassRecord, NewObjectIsZeroedAndRunsTheStaticInitialiserOnce)
{
    int32_t runs = Base::s_StaticInitRuns;
    Derived* a = static_cast<Derived*>(NewObject(Derived::StaticClass()));
    Base* b = static_cast<Base*>(NewObject(Base::StaticClass()));
    EXPECT_LE(Base::s_StaticInitRuns, 1);
    // The count covers the whole process: it is 1 after two creations here, and also when earlier
    // tests have already used these classes.
    EXPECT_EQ(1, Base::s_StaticInitRuns);
    (void)runs;
    EXPECT_EQ(Derived::StaticClass(), a->m_Class);
    EXPECT_EQ(nullptr, a->m_Monitor);
    // NewObject only allocates and clears. Health becomes 100 further down, once the constructor
    // has been run as a separate step.
    EXPECT_EQ(0, a->m_Health);  // no constructor
    EXPECT_EQ(nullptr, a->m_Target);
    EXPECT_EQ(Base::StaticClass(), GetClass(b));
    EXPECT_EQ(nullptr, GetClass(nullptr));

    Object* exception = nullptr;
    // Other tests may have constructed objects too, so the check is on the difference and not on
    // an absolute count.
    int32_t before = Base::s_Instances;
    RunDefaultConstructor(a, &exception);  // Derived has none: Base's runs
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ(100, a->m_Health);
    EXPECT_EQ(before + 1, Base::s_Instances);

    // An interface can't be instantiated, and a null class raises a script exception as well.
    EXPECT_THROW(NewObject(IShape::StaticClass()), ScriptException);
    EXPECT_THROW(NewObject(nullptr), ScriptException);
}

TEST(ClassRecord, ThrowingStaticInitialiserFailsEveryUse)
{
    Method* value = Broken::StaticClass()->FindMethod("Value");
    // The second round shows that the failure is remembered: it reports the same error although
    // the initialiser is not run again, which is why s_Attempts is still 1 afterwards.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Object* exception = nullptr;
        int32_t result = 0;
        // Invoke reports a script exception through the out pointer and returns nullptr.
        EXPECT_EQ(nullptr, Invoke(value, nullptr, nullptr, &exception, kInvokePointers, &result));
        ASSERT_NE(nullptr, exception);
        EXPECT_EQ(TypeInitializationException::StaticClass(), exception->m_Class);
        // The original error is kept as the inner exception of the TypeInitializationException.
        Exception* inner = static_cast<Exception*>(exception)->m_InnerException;
        ASSERT_NE(nullptr, inner);
        EXPECT_EQ("broken static state", String::ToUtf8(inner->m_Message));
    }
    EXPECT_EQ(1, Broken::s_Attempts);
    // NewObject has no out pointer, so the same failure arrives as a C++ throw, whose script class
    // ThrownClass reports.
    EXPECT_EQ(TypeInitializationException::StaticClass(), ThrownClass([&] { NewObject(Broken::StaticClass()); }));
}

TEST(ClassRecord, TypeObjects)
{
    Object* type = Derived::StaticClass()->TypeObject();
    ASSERT_NE(nullptr, type);
    EXPECT_EQ(type, Derived::StaticClass()->TypeObject());  // one per class
    EXPECT_EQ(Derived::StaticClass(), Class::FromTypeObject(type));
    EXPECT_EQ(nullptr, Class::FromTypeObject(nullptr));
    // An object of another class is refused with nullptr rather than read as a type object.
    EXPECT_EQ(nullptr, Class::FromTypeObject(String::New("x")));
    TypeObject* typed = TypeObjectOf<Derived>();
    EXPECT_EQ("TestScripts.Derived", String::ToUtf8(typed->get_FullName()));
    EXPECT_EQ("TestScripts.Derived, TestScripts", String::ToUtf8(typed->get_AssemblyQualifiedName()));
    // The receiver is the target type: a Base variable can take a Derived.
    EXPECT_TRUE(TypeObjectOf<Base>()->IsAssignableFrom(typed));
    EXPECT_TRUE(typed->IsSubclassOf(TypeObjectOf<Base>()));
    EXPECT_FALSE(typed->IsSubclassOf(typed));
    EXPECT_EQ(typed, TypeObject::GetType(String::New("TestScripts.Derived, TestScripts")));
    // An unknown type name gives nullptr and doesn't throw.
    EXPECT_EQ(nullptr, TypeObject::GetType(String::New("TestScripts.Nothing")));
    EXPECT_EQ(typed, NewObject(Derived::StaticClass())->GetType());
}

namespace {
// Has the layout of an engine object, followed by one field of its own. The offsets checked below
// are 16 for m_InstanceID, 24 for m_CachedPtr and 32 for m_Extra.
struct Wrapper : EngineObjectLayout {
    TRANSIL_CLASS(Wrapper);
    int32_t m_Extra;
};
TRANSIL_DEFINE_CLASS(Wrapper, "TestScripts", "Wrapper", "TestScripts", Object)
{
    // The registered parent is Object, although the C++ base is EngineObjectLayout, so the members
    // of that base have to be listed here.
    b.Native<&Wrapper::m_InstanceID>().Native<&Wrapper::m_HashCode>().Native<&Wrapper::m_CachedPtr>();
    TRANSIL_FIELD(m_Extra);
}
}  // namespace

TEST(Ref, NullChecksAndDestroyedWrappers)
{
    Ref<Base> none;
    EXPECT_TRUE(none == nullptr);
    EXPECT_FALSE(static_cast<bool>(none));
    // The arrow operator raises the script exception, so Add is not entered with a null object.
    EXPECT_EQ(NullReferenceException::StaticClass(), ThrownClass([&] { none->Add(1, 2); }));
    Ref<Base> some = static_cast<Base*>(NewObject(Base::StaticClass()));
    EXPECT_EQ(3, some->Add(1, 2));

    // Wrappers of engine objects: alive while m_CachedPtr is set; a destroyed one is null.
    Wrapper* wrapper = static_cast<Wrapper*>(NewObject(Wrapper::StaticClass()));
    EXPECT_EQ(16, reinterpret_cast<char*>(&wrapper->m_InstanceID) - reinterpret_cast<char*>(wrapper));
    EXPECT_EQ(24, reinterpret_cast<char*>(&wrapper->m_CachedPtr) - reinterpret_cast<char*>(wrapper));
    EXPECT_EQ(32, Wrapper::StaticClass()->FindField("m_Extra")->m_Offset);
    Ref<Wrapper> ref = wrapper;
    // The reference holds a real object but already compares as null, because NewObject left
    // m_CachedPtr zeroed.
    EXPECT_TRUE(ref == nullptr);
    // Any non-null address makes the wrapper count as alive, so a local variable will do.
    int native = 0;
    wrapper->m_CachedPtr = &native;
    EXPECT_TRUE(static_cast<bool>(ref));
    wrapper->m_CachedPtr = nullptr;  // the engine destroyed it
    EXPECT_TRUE(ref == nullptr);
    // Get returns the stored pointer without looking at m_CachedPtr, so it can be non-null while
    // the reference compares equal to nullptr.
    EXPECT_EQ(wrapper, ref.Get());  // the object itself lives on
    // ClassOf looks through Ref and gives the class of the target.
    EXPECT_EQ(Base::StaticClass(), ClassOf<Ref<Base>>());
}

namespace {
struct GenericHolder : Object {
    TRANSIL_CLASS(GenericHolder);
    int32_t GetInt() { return 1; }
};
TRANSIL_DEFINE_CLASS(GenericHolder, "TestScripts", "GenericHolder", "TestScripts", Object)
{
    // GetComponent<T>() as an open definition, then one inflated instance.
    b.Declaration("Get", {}, TypeOf<Object*>(), kMethodPublic | kMethodOpenGeneric);
    // Registered under the name "Get" as well, so the class has two methods of that name and the
    // open one comes first.
    TRANSIL_METHOD_AS(GetInt, "Get");
}
}  // namespace

TEST(ClassRecord, OpenGenericMethodsAreNeverFound)
{
    Class* klass = GenericHolder::StaticClass();
    // Guards the index below and confirms that the open definition is listed, even though a search
    // skips it.
    ASSERT_EQ(2u, klass->Methods().size());
    EXPECT_TRUE(klass->Methods()[0]->IsOpenGeneric());
    // Both methods are called "Get" and take no parameters. The first declared would normally win,
    // so this passes only if open definitions are skipped.
    Method* found = klass->FindMethod("Get", 0);
    ASSERT_NE(nullptr, found);
    EXPECT_FALSE(found->IsOpenGeneric());
    EXPECT_EQ(TypeKind::Int32, found->m_ReturnType->m_Kind);
}
