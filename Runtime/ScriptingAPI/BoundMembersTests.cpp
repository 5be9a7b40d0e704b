// Members generated from their internal-call line: the conversions of their bodies, their records, and the record
// check that stops a test program when a class forgets its bound members' record line.
#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/ScriptingAPI/TestSupport/ScriptClassesTest.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Class.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/InternalCall.h"
#include "Platform/Transil/Log.h"
#include "Platform/Transil/RuntimeApi.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VexilEngine {

// A class of each form: a method taking a bool, an enum, a value and a reference; a static returning an enum; a
// result through a trailing pointer; an array result cast from the call's; a private method; one recorded under
// another name.
struct BoundFixture : Transil::Object {
    TRANSIL_CLASS(BoundFixture);
    TRANSIL_DECLARE_FIELD(int32_t, m_Tag);
    bool Flip(bool on, LogType type, Vector3 position, Vector3& moved);
    static LogType Pick(int32_t index);
    Vector3 get_position();
    static Transil::Array<int32_t>* Numbers();
    void Hidden();
    int32_t CountImpl();
};

// The same calls, for a class whose record body forgets VEXIL_RECORD_BOUND_MEMBERS, and an X line naming a script
// member its class does not record.
struct ForgetsItsRecords : Transil::Object {
    TRANSIL_CLASS(ForgetsItsRecords);
    static LogType Pick(int32_t index);
    void Unrecorded();
};

}  // namespace VexilEngine

// clang-format off
#define VEXIL_CALLS_BoundFixture(B, X) \
    B(BoundFixture, Method, Flip, (bool, LogType, Vector3, Vector3&), BoundFixture_Flip, \
      int32_t(BoundFixture*, int32_t, int32_t, Vector3*, Vector3*), \
      "TestScripts.BoundFixture::Flip(System.Boolean,VexilEngine.LogType,VexilEngine.Vector3,VexilEngine.Vector3&)") \
    B(BoundFixture, Static, Pick, (int32_t), BoundFixture_Pick, int32_t(int32_t), \
      "TestScripts.BoundFixture::Pick(System.Int32)") \
    B(BoundFixture, Method, get_position, (), BoundFixture_get_position, void(BoundFixture*, Vector3*), \
      "TestScripts.BoundFixture::INTERNAL_get_position(VexilEngine.Vector3&)") \
    B(BoundFixture, Static, Numbers, (), BoundFixture_Numbers, Transil::ArrayBase*(), \
      "TestScripts.BoundFixture::Numbers()") \
    B(BoundFixture, PrivateMethod, Hidden, (), BoundFixture_Hidden, void(BoundFixture*), \
      "TestScripts.BoundFixture::Hidden()") \
    B(BoundFixture, Method, CountImpl, (), BoundFixture_Count, int32_t(BoundFixture*), \
      "TestScripts.BoundFixture::Count()", "Count")
#define VEXIL_CALLS_ForgetsItsRecords(B, X) \
    B(ForgetsItsRecords, Static, Pick, (int32_t), BoundFixture_Pick, int32_t(int32_t), \
      "TestScripts.BoundFixture::Pick(System.Int32)") \
    X(ForgetsItsRecords_Unrecorded, void(ForgetsItsRecords*), "TestScripts.ForgetsItsRecords::Unrecorded()", \
      "Unrecorded")
// clang-format on

namespace VexilEngine::InternalCalls {
#define VEXIL_FIXTURE_KEY(C, Kind, Member, Parameters, Id, Signature, Key, ...) \
    struct Id {                                                                 \
        using SignatureType = Signature;                                        \
        static constexpr char kKey[] = Key;                                     \
    };
VEXIL_CALLS_BoundFixture(VEXIL_FIXTURE_KEY, VEXIL_BOUND_IGNORE)
#undef VEXIL_FIXTURE_KEY
}  // namespace VexilEngine::InternalCalls

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(BoundFixture, "TestScripts", "BoundFixture", "TestScripts", Transil::Object)
{
    VEXIL_RECORD_BOUND_MEMBERS(BoundFixture);
}
VEXIL_DEFINE_BOUND_MEMBERS(BoundFixture)

TRANSIL_DEFINE_CLASS(ForgetsItsRecords, "TestScripts", "ForgetsItsRecords", "TestScripts", Transil::Object) {}
VEXIL_DEFINE_BOUND_MEMBERS(ForgetsItsRecords)

// The record check over each fixture list (expanded where the lists' names resolve, as the engine's is).
std::vector<std::string> FixtureRecordCheck()
{
    return BoundCalls::UnrecordedMembers(VEXIL_ENTRY_RECORDS(VEXIL_CALLS_BoundFixture));
}
std::vector<std::string> ForgetfulRecordCheck()
{
    return BoundCalls::UnrecordedMembers(VEXIL_ENTRY_RECORDS(VEXIL_CALLS_ForgetsItsRecords));
}

}  // namespace VexilEngine

namespace {

using VexilEngine::BoundFixture;
using VexilEngine::LogType;
using VexilEngine::Vector3;

// What the native functions saw.
struct Seen {
    BoundFixture* self = nullptr;
    int32_t on = -1;
    int32_t type = -1;
    Vector3* position = nullptr;
    Vector3 positionValue{};
    Vector3* moved = nullptr;
};
Seen g_Seen;
Transil::Array<int32_t>* g_Numbers = nullptr;

int32_t NativeFlip(BoundFixture* self, int32_t on, int32_t type, Vector3* position, Vector3* moved)
{
    g_Seen = Seen{self, on, type, position, *position, moved};
    position->x = 100.0f;    // the caller's copy: the caller's value does not change
    moved->y = 7.0f;         // the caller's own variable
    return on != 0 ? 2 : 0;  // any non-zero value is true
}
int32_t NativePick(int32_t index) { return index == 0 ? 0 : 3; }
void NativeGetPosition(BoundFixture* self, Vector3* result) { *result = Vector3{float(self->m_Tag), 2.0f, 3.0f}; }
Transil::ArrayBase* NativeNumbers() { return g_Numbers; }
void NativeHidden(BoundFixture* self) { self->m_Tag = -1; }
int32_t NativeCount(BoundFixture* self) { return self->m_Tag * 10; }

class BoundMembersTest : public TestSupport::ScriptClassesTest {
protected:
    static void SetUpTestSuite()
    {
        ScriptClassesTest::SetUpTestSuite();
        Transil::RegisterInternalCall("TestScripts.BoundFixture::Flip", reinterpret_cast<const void*>(&NativeFlip));
        Transil::RegisterInternalCall("TestScripts.BoundFixture::Pick", reinterpret_cast<const void*>(&NativePick));
        Transil::RegisterInternalCall("TestScripts.BoundFixture::INTERNAL_get_position",
                                      reinterpret_cast<const void*>(&NativeGetPosition));
        Transil::RegisterInternalCall("TestScripts.BoundFixture::Numbers",
                                      reinterpret_cast<const void*>(&NativeNumbers));
        Transil::RegisterInternalCall("TestScripts.BoundFixture::Hidden", reinterpret_cast<const void*>(&NativeHidden));
        Transil::RegisterInternalCall("TestScripts.BoundFixture::Count", reinterpret_cast<const void*>(&NativeCount));
    }
};

TEST_F(BoundMembersTest, BodiesConvertAsTheListSays)
{
    auto* fixture = Transil::New<BoundFixture>();
    fixture->m_Tag = 4;

    Vector3 position{1.0f, 2.0f, 3.0f};
    Vector3 moved{};
    EXPECT_TRUE(fixture->Flip(true, LogType::Warning, position, moved));
    EXPECT_EQ(fixture, g_Seen.self);
    EXPECT_EQ(1, g_Seen.on);                            // a bool crosses as 1 or 0
    EXPECT_EQ(int32_t(LogType::Warning), g_Seen.type);  // an enum as its integer
    EXPECT_EQ(1.0f, g_Seen.positionValue.x);            // a value by pointer to a copy...
    EXPECT_NE(&position, g_Seen.position);
    EXPECT_EQ(1.0f, position.x);      // ...which the native may change without the caller seeing it
    EXPECT_EQ(&moved, g_Seen.moved);  // a reference by pointer to the caller's own variable
    EXPECT_EQ(7.0f, moved.y);
    EXPECT_FALSE(fixture->Flip(false, LogType::Error, position, moved));
    EXPECT_EQ(0, g_Seen.on);

    EXPECT_EQ(LogType::Error, BoundFixture::Pick(0));  // an enum result from its integer
    EXPECT_EQ(LogType::Log, BoundFixture::Pick(1));

    Vector3 result = fixture->get_position();  // through the call's trailing pointer
    EXPECT_EQ(4.0f, result.x);
    EXPECT_EQ(3.0f, result.z);

    g_Numbers = Transil::Array<int32_t>::New(3);
    EXPECT_EQ(g_Numbers, BoundFixture::Numbers());  // the call's array, as the member's array type
    g_Numbers = nullptr;
    EXPECT_EQ(nullptr, BoundFixture::Numbers());

    EXPECT_EQ(40, fixture->CountImpl());
    fixture->Hidden();
    EXPECT_EQ(-1, fixture->m_Tag);
}

TEST_F(BoundMembersTest, RecordsFollowTheLine)
{
    Transil::Class* klass = BoundFixture::StaticClass();
    struct Case {
        const char* name;
        int32_t parameters;
        bool isStatic;
        uint32_t access;
    };
    const Case kCases[] = {
        {"Flip", 4, false, Transil::kMethodPublic},         {"Pick", 1, true, Transil::kMethodPublic},
        {"get_position", 0, false, Transil::kMethodPublic}, {"Numbers", 0, true, Transil::kMethodPublic},
        {"Hidden", 0, false, Transil::kMethodPrivate},      {"Count", 0, false, Transil::kMethodPublic},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Transil::Method* method = klass->FindMethod(c.name);
        ASSERT_NE(nullptr, method);
        EXPECT_EQ(c.parameters, method->ParameterCount());
        EXPECT_EQ(c.isStatic, method->IsStatic());
        EXPECT_EQ(c.access, method->m_Flags & 0x7u);  // the access bits
    }
    EXPECT_EQ(nullptr, klass->FindMethod("CountImpl"));  // recorded under its script name only
    EXPECT_TRUE(klass->FindMethod("Flip")->m_Parameters[3]->m_ByRef);
}

std::vector<std::string> g_Logged;
void RecordLog(Transil::LogLevel, const char* message) { g_Logged.emplace_back(message); }

TEST_F(BoundMembersTest, AForgottenRecordFailsStartUp)
{
    // The engine's own list: every member has its record.
    EXPECT_EQ(std::vector<std::string>{}, VexilEngine::UnrecordedInternalCallMembers());
    EXPECT_EQ(std::vector<std::string>{}, VexilEngine::FixtureRecordCheck());

    const std::vector<std::string> kExpected = {
        "The record of TestScripts.ForgetsItsRecords has no method Pick for the internal call "
        "TestScripts.BoundFixture::Pick(System.Int32) (its record body lacks VEXIL_RECORD_BOUND_MEMBERS?)",
        "The record of TestScripts.ForgetsItsRecords has no method Unrecorded, which calls "
        "TestScripts.ForgetsItsRecords::Unrecorded()"};
    EXPECT_EQ(kExpected, VexilEngine::ForgetfulRecordCheck());

    // As a start-up check (the engine adds its own list's the same way), it fails the test, not only the log.
    Transil::LogHook previous = Transil::GetLogHook();
    Transil::SetLogHook(&RecordLog);
    EXPECT_NONFATAL_FAILURE(
        RuntimeApi::AddStartupCheck(&VexilEngine::ForgetfulRecordCheck),
        "2 start-up check faults:\n  The record of TestScripts.ForgetsItsRecords has no method Pick");
    Transil::SetLogHook(previous);
    EXPECT_EQ(kExpected, g_Logged);
}

}  // namespace
