/*
 * Tests reflection against small script classes: method and property lookup, type names and
 * assignability, attributes, creation, and field access. Most tests look a member up through a
 * Type object, use it on a live object and compare the result with the C++ field or an expected
 * exception class. Vehicle and Truck add what the shared test classes are not used for here,
 * namely properties and a chain in which the last class registers nothing. Script exceptions are
 * mostly checked through ThrownClass, which turns a call into the class it raised.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/Reflection.h"
#include "Platform/Transil/String.h"
#include "Platform/Transil/TestSupport/TestClasses.h"
#include "Platform/Transil/TestSupport/ExceptionTestSupport.h"

using namespace Transil;
using TestSupport::ThrownClass;
using namespace TestScripts;

namespace {

// A class with properties (one read-only, one inherited below), a private method and a throwing one.
struct Vehicle : Base {
    TRANSIL_CLASS(Vehicle);
    float m_Speed;
    float get_Speed() { return m_Speed; }
    void set_Speed(float value)
    {
        // Gives the property test a setter that throws, so that the wrapping of its exception can
        // be seen.
        if (value < 0)
            ThrowArgumentOutOfRange("value");
        m_Speed = value;
    }
    int32_t get_Wheels() { return 4; }
    // Static, so the property can be read without a target.
    static int32_t get_Made() { return 7; }
    int32_t Hidden() { return 1; }
    String* Describe(String* prefix, int32_t count) { return String::Format("{0}{1}", prefix, count); }
};
TRANSIL_DEFINE_CLASS(Vehicle, "TestScripts", "Vehicle", "TestScripts", Base)
{
    TRANSIL_FIELD(m_Speed);
    TRANSIL_METHOD(get_Speed);
    TRANSIL_METHOD(set_Speed);
    TRANSIL_METHOD(get_Wheels);
    TRANSIL_METHOD(get_Made);
    // Private in the record only; the C++ method is public. Lookups go by the record's flags, so
    // this is what hides it.
    TRANSIL_METHOD(Hidden).Flags(kMethodPrivate);
    TRANSIL_METHOD(Describe);
}

struct Truck : Vehicle {  // declares no attribute of its own
    TRANSIL_CLASS(Truck);
};
// The empty body registers no members, so whatever is found on Truck comes from the walk to its
// bases.
TRANSIL_DEFINE_CLASS(Truck, "TestScripts", "Truck", "TestScripts", Vehicle) {}

String* S(const char* text) { return String::New(text); }

// Builds the argument array for Invoke; null entries are allowed and stand for null arguments.
Array<Object*>* Args(std::initializer_list<Object*> values)
{
    Array<Object*>* array = Array<Object*>::New(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (Object* v : values)
        (*array)[i++] = v;
    return array;
}

}  // namespace

TEST(Reflection, MethodsByNameAndParameterTypesWithTheBaseWalk)
{
    TypeObject* derived = TypeObjectOf<Derived>();
    // The lookup begins at Derived, but the declaring type must be the class whose record was
    // found.
    MethodInfo* inBase = derived->GetMethod(S("OnlyInBase"));
    ASSERT_NE(nullptr, inBase);
    EXPECT_EQ(TypeObjectOf<Base>(), inBase->get_DeclaringType());
    EXPECT_EQ(nullptr, derived->GetMethod(S("Missing")));

    Array<TypeObject*>* intOnly = Array<TypeObject*>::New(1);
    (*intOnly)[0] = TypeObjectOf<int32_t>();
    MethodInfo* overload = derived->GetMethodWithTypes(S("Overloaded"), intOnly);
    ASSERT_NE(nullptr, overload);
    EXPECT_EQ(TypeObjectOf<Derived>(), overload->get_DeclaringType());
    EXPECT_EQ(1, overload->ParameterCount());
    // An empty array asks for the overload without parameters; it does not mean that any overload
    // will do.
    MethodInfo* none = derived->GetMethodWithTypes(S("Overloaded"), Array<TypeObject*>::New(0));
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0, none->ParameterCount());
    Array<TypeObject*>* twoStrings = Array<TypeObject*>::New(2);
    (*twoStrings)[0] = (*twoStrings)[1] = TypeObjectOf<String>();
    // Add exists and takes two parameters, but they are integers: a matching name and count are
    // not enough.
    EXPECT_EQ(nullptr, derived->GetMethodWithTypes(S("Add"), twoStrings));

    // Binding flags: private members only when asked, static and instance apart, declared only.
    TypeObject* vehicle = TypeObjectOf<Vehicle>();
    EXPECT_EQ(nullptr, vehicle->GetMethod(S("Hidden")));
    int32_t nonPublicInstance =
        static_cast<int32_t>(BindingFlags::NonPublic) | static_cast<int32_t>(BindingFlags::Instance);
    // Both bits are needed: NonPublic admits the access and Instance the kind.
    EXPECT_NE(nullptr, vehicle->GetMethodWithFlags(S("Hidden"), nonPublicInstance));
    int32_t publicStatic = static_cast<int32_t>(BindingFlags::Public) | static_cast<int32_t>(BindingFlags::Static);
    EXPECT_NE(nullptr, vehicle->GetMethodWithFlags(S("Twice"), publicStatic));
    EXPECT_EQ(nullptr, vehicle->GetMethodWithFlags(S("Add"), publicStatic));
    // Twice is inherited, so the search that found it above fails once it has to stop at Vehicle.
    EXPECT_EQ(nullptr,
              vehicle->GetMethodWithFlags(S("Twice"), publicStatic | static_cast<int32_t>(BindingFlags::DeclaredOnly)));
    // IgnoreCase only loosens the name comparison. Public and Instance must be given with it,
    // because any flags other than Default have to name what they accept.
    EXPECT_NE(nullptr, vehicle->GetMethodWithFlags(S("describe"), static_cast<int32_t>(BindingFlags::Public) |
                                                                      static_cast<int32_t>(BindingFlags::Instance) |
                                                                      static_cast<int32_t>(BindingFlags::IgnoreCase)));

    // Invoke with boxed arguments; virtual methods dispatch to the target's override.
    Vehicle* v = New<Vehicle>();
    MethodInfo* describe = vehicle->GetMethod(S("Describe"));
    EXPECT_EQ("x3", String::ToUtf8(static_cast<String*>(describe->Invoke(v, Args({S("x"), BoxValue(int32_t(3))})))));
    // Both arguments and parameters are value types, so the argument check lets the Int16 pass and
    // the call itself turns it into an Int32: 2 + 3 = 5.
    EXPECT_EQ(5, UnboxValue<int32_t>(TypeObjectOf<Base>()->GetMethod(S("Add"))->Invoke(
                     v, Args({BoxValue(int16_t(2)), BoxValue(int32_t(3))}))));  // Int16 widens
    // The record is Base's, the target a Derived, and the expected 2 is the override's answer.
    EXPECT_EQ(2, UnboxValue<int32_t>(TypeObjectOf<Base>()->GetMethod(S("Area"))->Invoke(New<Derived>(), nullptr)));
    // A static method takes a null target.
    EXPECT_EQ(8, UnboxValue<int32_t>(vehicle->GetMethod(S("Twice"))->Invoke(nullptr, Args({BoxValue(int32_t(4))}))));
    // Null arguments count as none, against the two that Describe takes.
    EXPECT_EQ(TargetParameterCountException::StaticClass(), ThrownClass([&] { describe->Invoke(v, nullptr); }));
    // The count is right this time, so the missing target is what gets reported.
    EXPECT_EQ(TargetException::StaticClass(), ThrownClass([&] { describe->Invoke(nullptr, Args({S("x"), nullptr})); }));
    // A Base is not a Vehicle, although Vehicle derives from it.
    EXPECT_EQ(TargetException::StaticClass(), ThrownClass([&] {
                  describe->Invoke(New<Base>(), Args({S("x"), nullptr}));
              }));
    // A boxed integer cannot become the String parameter. The exception arrives unwrapped because
    // the method was never entered.
    EXPECT_EQ(ArgumentException::StaticClass(), ThrownClass([&] {
                  describe->Invoke(v, Args({BoxValue(1), nullptr}));
              }));
    try {
        derived->GetMethod(S("Fail"))->Invoke(New<Derived>(), Args({S("inside")}));
        // Reached only if the call returns normally, which would otherwise let the test pass
        // without checking anything.
        ADD_FAILURE() << "no exception";
    } catch (ScriptException& e) {
        EXPECT_EQ(TargetInvocationException::StaticClass(), e.Get()->m_Class);
        // The wrapper must carry the method's own exception, message included, as its inner
        // exception.
        ASSERT_NE(nullptr, e.Get()->get_InnerException());
        EXPECT_EQ("inside", String::ToUtf8(e.Get()->get_InnerException()->m_Message));
    }
    // Through the records, as script code reaches them.
    Method* getMethod = TypeObject::StaticClass()->FindMethodByParameters("GetMethod", {String::StaticClass()});
    ASSERT_NE(nullptr, getMethod);
    void* args[] = {S("OnlyInBase")};
    Object* exception = nullptr;
    // This second lookup makes another MethodInfo, so the two are compared with ObjectEquals and
    // not by address.
    EXPECT_TRUE(ObjectEquals(inBase, Invoke(getMethod, derived, args, &exception)));
}

TEST(Reflection, PublicPropertiesThroughTheirAccessors)
{
    Truck* truck = New<Truck>();
    PropertyInfo* speed = TypeObjectOf<Truck>()->GetProperty(S("Speed"));  // declared by the base
    ASSERT_NE(nullptr, speed);
    EXPECT_EQ("Speed", String::ToUtf8(speed->get_Name()));
    EXPECT_EQ(TypeObjectOf<float>(), speed->get_PropertyType());
    EXPECT_EQ(TypeObjectOf<Vehicle>(), speed->get_DeclaringType());
    EXPECT_TRUE(speed->get_CanRead() && speed->get_CanWrite());
    speed->SetValue(truck, BoxValue(12.5f), nullptr);
    // Read from the C++ member, so that the setter is checked independently of the getter.
    EXPECT_EQ(12.5f, truck->m_Speed);
    EXPECT_EQ(12.5f, UnboxValue<float>(speed->GetValue(truck, nullptr)));
    // The property is a Single, but its setter is a method call and so widens an Int32; a plain
    // field write would refuse it.
    speed->SetValue(truck, BoxValue(int32_t(3)), nullptr);  // widened to Single
    EXPECT_EQ(3.0f, truck->m_Speed);
    // set_Speed rejects negative values with its own exception, which the caller sees inside a
    // TargetInvocationException.
    EXPECT_EQ(TargetInvocationException::StaticClass(),
              ThrownClass([&] { speed->SetValue(truck, BoxValue(-1.0f), nullptr); }));

    PropertyInfo* wheels = TypeObjectOf<Truck>()->GetProperty(S("Wheels"));
    ASSERT_NE(nullptr, wheels);
    EXPECT_FALSE(wheels->get_CanWrite());
    // A missing accessor gives null, not a MethodInfo around nothing.
    EXPECT_EQ(nullptr, wheels->GetSetMethod());
    EXPECT_EQ(ArgumentException::StaticClass(), ThrownClass([&] { wheels->SetValue(truck, BoxValue(1), nullptr); }));
    // The property is readable; it is the index argument that is refused, before the getter is
    // called.
    EXPECT_EQ(TargetParameterCountException::StaticClass(),
              ThrownClass([&] { wheels->GetValue(truck, Args({BoxValue(0)})); }));
    EXPECT_EQ(7, UnboxValue<int32_t>(TypeObjectOf<Vehicle>()->GetProperty(S("Made"))->GetValue(nullptr, nullptr)));
    EXPECT_EQ(nullptr, TypeObjectOf<Truck>()->GetProperty(S("Nothing")));
}

TEST(Reflection, TypesByNameAssignabilityAttributesAndCreation)
{
    struct NameCase {
        const char* name;
        // A function pointer, so the class is fetched when the case runs; null marks a name that
        // must not be found.
        Class* (*klass)() noexcept;
    };
    // The assembly part is optional and may end in ".dll", and the version details after it do not
    // prevent a match. A wrong assembly, though, makes an existing class not found.
    const NameCase kNames[] = {
        {"TestScripts.Derived", &Derived::StaticClass},
        {"TestScripts.Derived, TestScripts", &Derived::StaticClass},
        {"TestScripts.Derived, TestScripts.dll", &Derived::StaticClass},
        {"TestScripts.Derived, TestScripts, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
         &Derived::StaticClass},
        {"System.Collections.Hashtable, mscorlib", &Hashtable::StaticClass},
        {"TestScripts.Derived, mscorlib", nullptr},
        {"Nowhere.Nothing", nullptr},
    };
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.name);
        TypeObject* found = TypeObject::GetType(S(c.name));
        EXPECT_EQ(c.klass ? static_cast<TypeObject*>(c.klass()->TypeObject()) : nullptr, found);
    }
    TypeObject* derived = TypeObjectOf<Derived>();
    // The name a type reports for itself must lead back to the very same type object.
    EXPECT_EQ(derived, TypeObject::GetType(derived->get_AssemblyQualifiedName()));

    // Interfaces count, through the base and through interfaces of interfaces.
    EXPECT_TRUE(TypeObjectOf<IShape>()->IsAssignableFrom(derived));
    EXPECT_TRUE(TypeObjectOf<IColored>()->IsAssignableFrom(derived));
    // The relation runs one way: IColored extends IShape, so an IColored can stand for an IShape
    // and not the reverse.
    EXPECT_TRUE(TypeObjectOf<IShape>()->IsAssignableFrom(TypeObjectOf<IColored>()));
    EXPECT_FALSE(TypeObjectOf<IColored>()->IsAssignableFrom(TypeObjectOf<IShape>()));
    // Base does not have the interface, so Derived's comes from its own declarations.
    EXPECT_FALSE(TypeObjectOf<IShape>()->IsAssignableFrom(TypeObjectOf<Base>()));
    EXPECT_TRUE(TypeObjectOf<Base>()->IsAssignableFrom(derived));
    EXPECT_FALSE(derived->IsAssignableFrom(TypeObjectOf<Base>()));
    EXPECT_TRUE(TypeObjectOf<IEnumerable>()->IsAssignableFrom(TypeObjectOf<List<int32_t>>()));
    EXPECT_TRUE(TypeObjectOf<IShape>()->IsInstanceOfType(New<Derived>()));
    auto* interfaces = static_cast<Array<TypeObject*>*>(derived->GetInterfaces());
    // IShape is also reached through IColored, yet the list holds each interface once.
    ASSERT_EQ(2, interfaces->Length());
    EXPECT_EQ(TypeObjectOf<IColored>(), (*interfaces)[0]);
    EXPECT_EQ(TypeObjectOf<IShape>(), (*interfaces)[1]);

    // Declared attributes only, unless inherited ones are asked for.
    EXPECT_EQ(1, derived->GetCustomAttributes(false)->Length());
    EXPECT_EQ(MarkerAttribute::StaticClass(),
              static_cast<Array<Object*>*>(derived->GetCustomAttributes(false))->Get(0)->m_Class);
    TypeObject* marker = TypeObjectOf<MarkerAttribute>();
    EXPECT_TRUE(derived->IsDefined(marker, false));
    // With inherit set the walk covers the whole chain, and still nothing is found because the
    // marker sits on Derived, not on a base.
    EXPECT_FALSE(TypeObjectOf<Base>()->IsDefined(marker, true));
    EXPECT_FALSE(TypeObjectOf<Truck>()->IsDefined(marker, true));
    // No match gives an empty array that can be asked for its length, not null.
    EXPECT_EQ(0, TypeObjectOf<Truck>()->GetCustomAttributesOfType(marker, false)->Length());
    EXPECT_EQ(1, TypeObjectOf<Base>()->GetMethod(S("Add"))->GetCustomAttributes(false)->Length());

    // Activator.CreateInstance runs the parameterless constructor; value types come boxed zero.
    Object* made = Activator::CreateInstance(derived);
    EXPECT_EQ(Derived::StaticClass(), made->m_Class);
    // Health starts at 100 through the constructor; an object that was merely allocated would not
    // show it.
    EXPECT_EQ(100, static_cast<Derived*>(made)->m_Health);
    Object* vector = Activator::CreateInstance(TypeObjectOf<Vector3>());
    EXPECT_EQ(0.0f, UnboxValue<Vector3>(vector).SquaredLength());
    // An interface has nothing to construct, and this refusal reaches the caller as it is, not
    // wrapped in TargetInvocationException.
    EXPECT_EQ(MissingMethodException::StaticClass(),
              ThrownClass([] { Activator::CreateInstance(TypeObjectOf<IShape>()); }));
    EXPECT_EQ(ArgumentNullException::StaticClass(), ThrownClass([] { Activator::CreateInstance(nullptr); }));
}

TEST(Reflection, FieldsReadAndWrittenByNameWithTheirAttributes)
{
    Derived* derived = New<Derived>();
    TypeObject* type = TypeObjectOf<Derived>();
    FieldInfo* health = type->GetField(S("m_Health"));  // declared by the base
    ASSERT_NE(nullptr, health);
    EXPECT_EQ(TypeObjectOf<Base>(), health->get_DeclaringType());
    EXPECT_EQ(TypeObjectOf<int32_t>(), health->get_FieldType());
    EXPECT_EQ(100, UnboxValue<int32_t>(health->GetValue(derived)));
    health->SetValue(derived, BoxValue(int32_t(7)));
    EXPECT_EQ(7, derived->m_Health);
    EXPECT_EQ(1, health->GetCustomAttributes(true)->Length());
    EXPECT_TRUE(health->IsDefined(TypeObjectOf<MarkerAttribute>(), false));
    // m_Name does not carry the marker, so the filter leaves an empty array.
    EXPECT_EQ(0,
              type->GetField(S("m_Name"))->GetCustomAttributesOfType(TypeObjectOf<MarkerAttribute>(), false)->Length());

    // Values and references, null into a value field, enums and their integers.
    FieldInfo* position = type->GetField(S("m_Position"));
    Vector3 moved{1, 2, 3};
    position->SetValue(derived, BoxValue(moved));
    // Squared length of (1, 2, 3): 1 + 4 + 9 = 14.
    EXPECT_EQ(14.0f, UnboxValue<Vector3>(position->GetValue(derived)).SquaredLength());
    // Null written to a value field means its zero value.
    position->SetValue(derived, nullptr);
    EXPECT_EQ(0.0f, derived->m_Position.SquaredLength());
    FieldInfo* target = type->GetField(S("m_Target"));
    Base* other = New<Base>();
    target->SetValue(derived, other);
    // A reference field gives back the same object, so comparing pointers is right here.
    EXPECT_EQ(other, target->GetValue(derived));
    FieldInfo* color = type->GetField(S("m_Color"));
    // Color is stored as an Int16, so a boxed Int16 is accepted for it; 4 is Blue.
    color->SetValue(derived, BoxValue(int16_t(4)));
    EXPECT_EQ(Color::Blue, derived->m_Color);
    // The value comes back boxed as the enum and not as its integer, which is why it prints as a
    // name.
    EXPECT_EQ("Blue", String::ToUtf8(ObjectToString(color->GetValue(derived))));
    FieldInfo* green = TypeObjectOf<Color>()->GetField(S("Green"));  // an enum's constant
    ASSERT_NE(nullptr, green);
    EXPECT_TRUE(green->get_IsLiteral());
    // The constant comes from the field record, so no target is needed.
    EXPECT_EQ("Green", String::ToUtf8(ObjectToString(green->GetValue(nullptr))));
    FieldInfo* instances = type->GetField(S("s_Instances"));  // a static of the base
    ASSERT_NE(nullptr, instances);
    EXPECT_TRUE(instances->get_IsStatic());
    // Compared with the C++ static itself, since the count depends on the objects made so far.
    EXPECT_EQ(Base::s_Instances, UnboxValue<int32_t>(instances->GetValue(nullptr)));

    // Private fields only with NonPublic; GetFields lists the class's before its bases'.
    EXPECT_EQ(nullptr, type->GetField(S("m_Weight")));
    // Static is left out, so these flags would not find a private static field.
    constexpr int32_t kPrivateInstance = int32_t(BindingFlags::NonPublic) | int32_t(BindingFlags::Instance);
    EXPECT_NE(nullptr, type->GetFieldWithFlags(S("m_Weight"), kPrivateInstance));
    auto* fields = static_cast<Array<FieldInfo*>*>(type->GetFields());
    std::vector<std::string> names;
    for (int32_t i = 0; i < fields->Length(); ++i)
        names.push_back(String::ToUtf8(fields->Get(i)->get_Name()));
    // The order matters: Derived's fields first, then those of Base from m_Health on. The static
    // is listed too, and the private m_Weight is absent.
    EXPECT_EQ((std::vector<std::string>{"m_Position", "m_Target", "m_Values", "m_Color", "m_Flag", "m_Health", "m_Name",
                                        "s_Instances"}),
              names);

    struct Case {
        const char* name;
        // The calls capture the locals by reference and run in the loop below, while those are
        // still alive.
        std::function<void()> call;
        Class* raised;
    };
    // Only a missing target gives TargetException; a target of the wrong class gives
    // ArgumentException, unlike in a method call. The constant is refused before its target is
    // looked at, so null does no harm there.
    const Case kCases[] = {
        {"no target", [&] { health->GetValue(nullptr); }, TargetException::StaticClass()},
        {"a target of another class", [&] { position->GetValue(other); }, ArgumentException::StaticClass()},
        {"a value of another class", [&] { health->SetValue(derived, S("seven")); }, ArgumentException::StaticClass()},
        {"a reference of another class", [&] { target->SetValue(derived, S("x")); }, ArgumentException::StaticClass()},
        {"a constant", [&] { green->SetValue(nullptr, BoxValue(int16_t(1))); }, ArgumentException::StaticClass()},
        {"a null name", [&] { type->GetField(nullptr); }, ArgumentNullException::StaticClass()},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.raised, ThrownClass(c.call)) << c.name;
    // The 7 was written near the start of the test. SetValue checks the value before it touches
    // memory, so the refused string must leave it alone.
    EXPECT_EQ(7, derived->m_Health);  // refused writes changed nothing
}
