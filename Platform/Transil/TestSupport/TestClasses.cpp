/*
 * Fills in the records through which reflection sees the test classes, and defines the two longer
 * methods of Derived. A record lists its members by hand, so a plain member added to a struct also
 * needs a line here to be found by name. Fields made with TRANSIL_DECLARE_FIELD, as in Vector3,
 * have no line here.
 */
#include "Platform/Transil/TestSupport/TestClasses.h"

#include "Platform/Transil/Invoke.h"

namespace TestScripts {

int32_t Base::s_Instances = 0;
int32_t Base::s_StaticInitRuns = 0;
int32_t Broken::s_Attempts = 0;

TRANSIL_DEFINE_CLASS(MarkerAttribute, "TestScripts", "MarkerAttribute", "TestScripts", Attribute) {}

TRANSIL_DEFINE_CLASS(RenamedAttribute, "TestScripts", "RenamedAttribute", "TestScripts", Attribute)
{
    TRANSIL_FIELD(m_OldName);
    TRANSIL_FIELD(m_Version);
    TRANSIL_CONSTRUCTOR(Ctor);
}

TRANSIL_DEFINE_INTERFACE(IShape, "TestScripts", "IShape", "TestScripts")
{
    b.Declaration("Area", {}, TypeOf<int32_t>(), kMethodPublic);
}
TRANSIL_DEFINE_INTERFACE(IColored, "TestScripts", "IColored", "TestScripts") { b.Interface<IShape>(); }

TRANSIL_DEFINE_STRUCT(Vector3, "TestScripts", "Vector3", "TestScripts") { TRANSIL_METHOD(SquaredLength); }

TRANSIL_DEFINE_CLASS(Base, "TestScripts", "Base", "TestScripts", Object)
{
    b.StaticConstructor(&Base::StaticInit);
    TRANSIL_FIELD(m_Health).Attribute<MarkerAttribute>();
    TRANSIL_FIELD(m_Name).Attribute<RenamedAttribute>("name", 3);
    TRANSIL_STATIC_FIELD(s_Instances);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Add).Attribute<MarkerAttribute>();
    // Recorded as Area, the name that IShape declares and that Derived uses for its own AreaImpl,
    // so that the three belong to one virtual method.
    TRANSIL_METHOD_AS(AreaImpl, "Area").Virtual();
    TRANSIL_METHOD(OnlyInBase);
    TRANSIL_METHOD(Overloaded);
    TRANSIL_METHOD(Twice);
}

TRANSIL_DEFINE_CLASS(Derived, "TestScripts", "Derived", "TestScripts", Base)
{
    b.Interface<IColored>().Attribute<MarkerAttribute>().Flags(kClassSerializable);
    TRANSIL_FIELD(m_Position);
    TRANSIL_FIELD(m_Target);
    TRANSIL_FIELD(m_Values).Flags(kFieldPublic | kFieldNotSerialized);
    TRANSIL_FIELD(m_Color);
    TRANSIL_FIELD(m_Flag);
    TRANSIL_FIELD(m_Weight).Flags(kFieldPrivate);
    TRANSIL_METHOD_AS(AreaImpl, "Area");
    // The member pointer type selects one of the two functions; the bare name would be ambiguous.
    TRANSIL_OVERLOAD(Overloaded, void(Derived::*)(int32_t));
    TRANSIL_OVERLOAD(Overloaded, void(Derived::*)());
    TRANSIL_METHOD(Describe);
    TRANSIL_METHOD(Swap);
    TRANSIL_METHOD(SetName);
    TRANSIL_METHOD(Fail);
    TRANSIL_METHOD(FailDeep);
    TRANSIL_METHOD(FailNative);
    TRANSIL_METHOD(MakeBoxed);
}

String* Derived::Describe(String* prefix, int32_t count, Vector3 position, Color color)
{
    // The sum of the coordinates is truncated and the color is written as its number: prefix p,
    // count 3, position (1, 2, 3.5) and Green give p:3:6:2.
    std::string text = String::ToUtf8(prefix) + ":" + std::to_string(count) + ":" +
                       std::to_string(static_cast<int>(position.x + position.y + position.z)) + ":" +
                       std::to_string(static_cast<int>(color));
    return String::New(text.c_str());
}

int32_t Derived::FailDeep(int32_t depth)
{
    // The recursion ends here by raising: a start at 2 runs with 2, 1 and 0, and the last call
    // fails.
    if (depth == 0)
        Fail(String::New("deep"));
    // Through the record, as reflection would: every level pushes a frame.
    void* args[] = {&(--depth)};
    // With kInvokePointers the int argument is passed by address and the int result is written
    // into this variable.
    int32_t result = 0;
    InvokeOrThrow(m_Class->FindMethod("FailDeep", 1), this, args, kInvokePointers, &result);
    return result;
}

TRANSIL_DEFINE_CLASS(Broken, "TestScripts", "Broken", "TestScripts", Object)
{
    b.StaticConstructor(&Broken::StaticInit);
    TRANSIL_METHOD(Value);
}

}  // namespace TestScripts

TRANSIL_DEFINE_ENUM(TestScripts::Color, "TestScripts", "Color", "TestScripts")
{
    b.Value("Red", 1).Value("Green", 2).Value("Blue", 4);
}
