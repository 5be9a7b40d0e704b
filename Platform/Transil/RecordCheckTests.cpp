// One-line field declarations, the layout check of records, the start-up checks and the start-up check of
// internal calls.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Transil/InternalCall.h"
#include "Platform/Transil/RuntimeApi.h"
#include "Platform/Transil/String.h"
#include "Platform/Transil/TestSupport/LogRecorder.h"
#include "Platform/Transil/TestSupport/TestClasses.h"

using namespace Transil;
using namespace TestScripts;

namespace {

using Scores = Array<int32_t>*;  // a type with a comma would need an alias like this

struct Declared : Object {
    TRANSIL_CLASS(Declared);
    TRANSIL_DECLARE_FIELD(int32_t, m_Score);
    TRANSIL_DECLARE_FIELD(String*, m_Name, .Attribute<RenamedAttribute>("playerName", 2));
    TRANSIL_DECLARE_FIELD(Scores, m_History, .Flags(kFieldPrivate | kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(double, m_Weight);
    int32_t m_Body;  // recorded by a line in the body, after the declared ones
};
TRANSIL_DEFINE_CLASS(Declared, "TestScripts", "Declared", "TestScripts", Object) { TRANSIL_FIELD(m_Body); }

struct DeclaredChild : Declared {  // declares its own; the parent's are not recorded again
    TRANSIL_CLASS(DeclaredChild);
    TRANSIL_DECLARE_FIELD(float, m_Extra);
};
TRANSIL_DEFINE_CLASS(DeclaredChild, "TestScripts", "DeclaredChild", "TestScripts", Declared) {}

struct PlainChild : Declared {  // declares none
    TRANSIL_CLASS(PlainChild);
};
TRANSIL_DEFINE_CLASS(PlainChild, "TestScripts", "PlainChild", "TestScripts", Declared) {}

// Records that forget members, and ones whose gaps are only padding. Registered by hand below so
// that the start-up check of the test program does not report them.
struct Forgetful : Object {
    TRANSIL_CLASS(Forgetful);
    int32_t m_A;
    int32_t m_B;  // no record line
    int32_t m_C;
    void* m_D;
    String* m_E;  // no record line
    String* m_F;
};
void DescribeForgetful(ClassBuilderBase& base)
{
    ClassBuilder<Forgetful> b(base);
    b.Field<&Forgetful::m_A>("m_A");
    b.Field<&Forgetful::m_C>("m_C");
    b.Field<&Forgetful::m_D>("m_D");
    b.Field<&Forgetful::m_F>("m_F");
}
// The check's blind spot: a forgotten member no larger than the padding alignment would leave.
struct ForgetsIntoPadding : Object {
    TRANSIL_CLASS(ForgetsIntoPadding);
    int32_t m_A;
    int32_t m_B;  // no record line, but an 8-aligned pointer follows: it reads as padding
    void* m_C;
};
void DescribeForgetsIntoPadding(ClassBuilderBase& base)
{
    ClassBuilder<ForgetsIntoPadding> b(base);
    b.Field<&ForgetsIntoPadding::m_A>("m_A");
    b.Field<&ForgetsIntoPadding::m_C>("m_C");
}
struct ForgetsLast : Object {
    TRANSIL_CLASS(ForgetsLast);
    String* m_A;
    String* m_B;  // no record line
};
void DescribeForgetsLast(ClassBuilderBase& base)
{
    ClassBuilder<ForgetsLast> b(base);
    b.Field<&ForgetsLast::m_A>("m_A");
}
struct Padded : Object {
    TRANSIL_CLASS(Padded);
    uint8_t m_Flag;
    double m_Value;   // 7 bytes of padding before it
    int16_t m_Small;  // 6 bytes of padding after it
};
void DescribePadded(ClassBuilderBase& base)
{
    ClassBuilder<Padded> b(base);
    b.Field<&Padded::m_Flag>("m_Flag");
    b.Field<&Padded::m_Value>("m_Value");
    b.Field<&Padded::m_Small>("m_Small");
}
struct WithNative : Object {
    TRANSIL_CLASS(WithNative);
    void* m_Handle;  // C++ only
    int32_t m_Count;
};
void DescribeWithNative(ClassBuilderBase& base)
{
    ClassBuilder<WithNative> b(base);
    b.Native<&WithNative::m_Handle>();
    b.Field<&WithNative::m_Count>("m_Count");
}
struct ValueForgets {
    TRANSIL_CLASS(ValueForgets);
    float x, y, z;  // y has no record line
};
void DescribeValueForgets(ClassBuilderBase& base)
{
    ClassBuilder<ValueForgets> b(base);
    b.Field<&ValueForgets::x>("x");
    b.Field<&ValueForgets::z>("z");
}

template <class T>
Class* RegisterByHand(const char* name, DescribeFunction describe, ClassDesc::Kind kind = ClassDesc::Kind::Reference)
{
    return Class::Register(ClassDesc{
        "TestScripts", name, "RecordCheckTests", kind == ClassDesc::Kind::Reference ? &ParentClassOf<Object> : nullptr,
        static_cast<int32_t>(sizeof(T)), kClassPublic, kind, describe, nullptr, static_cast<int32_t>(alignof(T))});
}

}  // namespace

TEST(DeclaredFields, OneDeclarationRecordsTheFieldInOrder)
{
    Class* klass = Declared::StaticClass();
    const std::vector<Field*>& fields = klass->Fields();
    ASSERT_EQ(5u, fields.size());
    const char* kNames[] = {"m_Score", "m_Name", "m_History", "m_Weight", "m_Body"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_STREQ(kNames[i], fields[i]->m_Name);
    EXPECT_EQ(24, fields[1]->m_Offset);
    EXPECT_EQ(TypeKind::String, fields[1]->m_Type->m_Kind);
    EXPECT_TRUE(fields[1]->HasAttribute(RenamedAttribute::StaticClass()));
    EXPECT_EQ(kFieldPrivate | kFieldNotSerialized, fields[2]->m_Flags);
    EXPECT_EQ(TypeKind::Double, fields[3]->m_Type->m_Kind);
    EXPECT_TRUE(klass->UnrecordedRanges().empty());

    ASSERT_EQ(1u, DeclaredChild::StaticClass()->Fields().size());
    EXPECT_STREQ("m_Extra", DeclaredChild::StaticClass()->Fields()[0]->m_Name);
    EXPECT_EQ(DeclaredChild::StaticClass()->FindField("m_Score")->m_Parent, klass);  // found in the base
    EXPECT_TRUE(PlainChild::StaticClass()->Fields().empty());
}

TEST(RecordCheck, NamesTheBytesNoFieldCovers)
{
    struct Case {
        const char* name;
        Class* klass;
        std::vector<std::string> ranges;
    };
    const Case kCases[] = {
        {"forgotten in the middle",
         RegisterByHand<Forgetful>("Forgetful", &DescribeForgetful),
         {"bytes 20..24 between m_A and m_C", "bytes 40..48 between m_D and m_F"}},
        {"forgotten into padding (not seen)",
         RegisterByHand<ForgetsIntoPadding>("ForgetsIntoPadding", &DescribeForgetsIntoPadding),
         {}},
        {"forgotten last",
         RegisterByHand<ForgetsLast>("ForgetsLast", &DescribeForgetsLast),
         {"bytes 24..32 after m_A"}},
        {"padding only", RegisterByHand<Padded>("Padded", &DescribePadded), {}},
        {"native member", RegisterByHand<WithNative>("WithNative", &DescribeWithNative), {}},
        {"value type",
         RegisterByHand<ValueForgets>("ValueForgets", &DescribeValueForgets, ClassDesc::Kind::Value),
         {"bytes 20..24 between x and z"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TestSupport::LogRecorder recorder;
        c.klass->EnsureSetup();  // setting up logs what the check finds
        std::vector<std::string> logged = recorder.Stop();
        EXPECT_EQ(c.ranges, c.klass->UnrecordedRanges());
        ASSERT_EQ(c.ranges.size(), logged.size());
        for (size_t i = 0; i < logged.size(); ++i)
            EXPECT_NE(std::string::npos, logged[i].find("TestScripts." + std::string(c.klass->Name()) +
                                                        " has no field for " + c.ranges[i]))
                << logged[i];
    }
    // Every record of the program itself covers its layout. A class first named after start-up (a generic
    // instance that an earlier test only compared against) has no fields until it is set up, so each is set up
    // first, as the start-up check does.
    for (Class* klass : Class::AllClasses())
        if (klass->GetImage() != Image::Find("RecordCheckTests")) {
            SCOPED_TRACE(klass->FullName());
            klass->EnsureSetup();
            EXPECT_TRUE(klass->UnrecordedRanges().empty());
        }
}

namespace {

// Registered by the test below, after start-up: a record missing a pointer between two others.
struct StartupForgetful : Object {
    TRANSIL_CLASS(StartupForgetful);
    String* m_A;
    String* m_B;  // no record line
    String* m_C;
};
void DescribeStartupForgetful(ClassBuilderBase& base)
{
    ClassBuilder<StartupForgetful> b(base);
    b.Field<&StartupForgetful::m_A>("m_A");
    b.Field<&StartupForgetful::m_C>("m_C");
}

bool g_FixtureCheckFinds = false;
std::vector<std::string> FixtureCheck()
{
    if (!g_FixtureCheckFinds)
        return {};
    return {"the fixture check's fault"};
}

}  // namespace

// In a test program a start-up fault fails the test that started the runtime (the program's own start-up passed,
// or no test would run): the runtime already runs here, so the checks are run again, with a broken record and a
// failing check of the test's own.
TEST(StartupChecks, AFaultFailsTheTestProgram)
{
    g_FixtureCheckFinds = true;
    TestSupport::LogRecorder recorder;
    // Added after start-up: it runs at once, and its fault is logged and fails the test.
    EXPECT_NONFATAL_FAILURE(RuntimeApi::AddStartupCheck(&FixtureCheck), "the fixture check's fault");
    RuntimeApi::AddStartupCheck(&FixtureCheck);  // added once: it does not run again (it would fail the test)

    RegisterByHand<StartupForgetful>("StartupForgetful", &DescribeStartupForgetful);
    static std::vector<std::string> s_Faults;
    EXPECT_NONFATAL_FAILURE(s_Faults = RuntimeApi::RunStartupChecks(),
                            "\n  The record of TestScripts.StartupForgetful has no field for bytes 24..32 between "
                            "m_A and m_C");
    std::vector<std::string> logged = recorder.Stop();
    g_FixtureCheckFinds = false;
    auto has = [](const std::vector<std::string>& texts, const std::string& part) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& text) { return text.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has(s_Faults, "the fixture check's fault"));
    EXPECT_TRUE(has(s_Faults, "TestScripts.StartupForgetful has no field for bytes 24..32"));
    EXPECT_TRUE(has(logged, "the fixture check's fault"));
    EXPECT_TRUE(has(logged, "TestScripts.StartupForgetful has no field for bytes 24..32"));
}

namespace {

struct Caller : Object {
    TRANSIL_CLASS(Caller);
    static int32_t Registered() { return TRANSIL_INTERNAL_CALL(int32_t(), "TestScripts.Caller::Registered()")(); }
    static int32_t Missing() { return TRANSIL_INTERNAL_CALL(int32_t(), "TestScripts.Caller::Missing(System.Int32)")(); }
};
TRANSIL_DEFINE_CLASS(Caller, "TestScripts", "Caller", "TestScripts", Object) {}

int32_t NativeRegistered() { return 11; }

}  // namespace

TEST(InternalCallCheck, ListsEveryUnresolvedCallSiteInOneError)
{
    RegisterInternalCall("TestScripts.Caller::Registered", reinterpret_cast<const void*>(&NativeRegistered));
    std::vector<std::string> unresolved = UnresolvedInternalCalls();
    auto has = [&](const char* name) {
        return std::find(unresolved.begin(), unresolved.end(), name) != unresolved.end();
    };
    EXPECT_TRUE(has("TestScripts.Caller::Missing(System.Int32)"));
    EXPECT_FALSE(has("TestScripts.Caller::Registered()"));  // resolved by its short form
    EXPECT_TRUE(std::is_sorted(unresolved.begin(), unresolved.end()));

    TestSupport::LogRecorder recorder;
    EXPECT_FALSE(CheckInternalCalls());
    std::vector<std::string> logged = recorder.Stop();
    ASSERT_EQ(1u, logged.size());
    EXPECT_EQ(0u, logged[0].find(std::to_string(unresolved.size()) + " internal calls have no registered function:"));
    for (const std::string& name : unresolved)
        EXPECT_NE(std::string::npos, logged[0].find("\n  " + name)) << name;

    EXPECT_EQ(11, Caller::Registered());
    RegisterInternalCall("TestScripts.Caller::Missing", reinterpret_cast<const void*>(&NativeRegistered));
    unresolved = UnresolvedInternalCalls();
    EXPECT_FALSE(has("TestScripts.Caller::Missing(System.Int32)"));
    EXPECT_EQ(11, Caller::Missing());
}
