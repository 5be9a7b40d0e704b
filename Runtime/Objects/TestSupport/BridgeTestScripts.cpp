/*
 * Registers a few script classes with the Transil runtime, binding C++ fields and methods to
 * script names so that the bridge can find and invoke them. Static flags switch single methods
 * from answering to raising, which lets a test reach the failure path of each call. The flags and
 * the call counter are shared by all tests in the process and keep their values until a test sets
 * them back.
 */
#include "Runtime/Objects/TestSupport/BridgeTestScripts.h"

#include "Platform/Transil/InternalCall.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/StackFrames.h"

namespace BridgeTest {

using namespace Transil;

int32_t StackTraceUtility::s_ProjectFolderCalls = 0;
bool StackTraceUtility::s_FailExtract = false;
bool StackTraceUtility::s_FailPostprocess = false;
bool StackTraceUtility::s_FailException = false;
bool Thrower::s_FailConstructor = false;

TRANSIL_DEFINE_CLASS(EngineObject, "VexilEngine", "Object", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(m_InstanceID);
    TRANSIL_FIELD(m_CachedPtr);
}

TRANSIL_DEFINE_CLASS(TestThingWrapper, "VexilEngine", "TestThing", "VexilEngine", EngineObject) {}

TRANSIL_DEFINE_CLASS(VexilException, "VexilEngine", "VexilException", "VexilEngine", Exception) {}

TRANSIL_DEFINE_CLASS(StackTraceUtility, "VexilEngine", "StackTraceUtility", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(ExtractStackTrace);
    TRANSIL_METHOD(ExtractStringFromExceptionInternal);
    TRANSIL_METHOD(PostprocessStacktrace);
    TRANSIL_METHOD(SetProjectFolder);
}

String* StackTraceUtility::ExtractStackTrace()
{
    if (s_FailExtract)
        Raise<InvalidOperationException>("no trace");
    return String::New(FormatStackFrames(CurrentStackFrames(1)).c_str());  // without this frame
}

void StackTraceUtility::ExtractStringFromExceptionInternal(Transil::Object* exception, String*& message, String*& trace)
{
    // Raises before either output is written, so on failure the caller's message and trace keep
    // their old values.
    if (s_FailException)
        Raise<NotSupportedException>("no exception text");
    Exception* e = static_cast<Exception*>(exception);
    message = String::New(DescribeException(e).c_str());
    trace = e->get_StackTrace();
}

String* StackTraceUtility::PostprocessStacktrace(String* trace, bool)
{
    if (s_FailPostprocess)
        Raise<InvalidOperationException>("no post-processing");
    // The prefix shows that a trace went through here: "at A" comes back as "stripped: at A". The
    // bool is ignored.
    return String::New(("stripped: " + String::ToUtf8(trace)).c_str());
}

void StackTraceUtility::SetProjectFolder(String*) { ++s_ProjectFolderCalls; }

TRANSIL_DEFINE_CLASS(Thrower, "Game", "Thrower", "TestScripts", Transil::Object)
{
    TRANSIL_FIELD(m_Constructed);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Deep);
    TRANSIL_METHOD(CallNative);
}

void Thrower::CallNative(int32_t which)
{
    TRANSIL_INTERNAL_CALL(void(int32_t), "Game.Thrower::NativeRaise(System.Int32)")(which);
}

void Thrower::Ctor()
{
    if (s_FailConstructor)
        Raise<ArgumentException>("constructor refused");
    // Not reached when the constructor raises, so a value of 1 means that it ran to its end.
    m_Constructed = 1;
}

bool Thrower::Deep(int32_t depth)
{
    // Deep(2) invokes Deep(1), which invokes Deep(0), which raises: three levels of Deep. The
    // depth must not be negative, since counting down from there moves away from zero.
    if (depth == 0)
        Raise<InvalidOperationException>("deep failure");
    // Through the record, so every level is a frame of the trace.
    void* arguments[] = {&(--depth)};
    // The argument array holds the address of the lowered depth, as kInvokePointers goes with
    // pointers to values. The exception from below passes through this call, so result is not
    // returned on that path.
    bool result = false;
    InvokeOrThrow(m_Class->FindMethod("Deep", 1), this, arguments, kInvokePointers, &result);
    return result;
}

TRANSIL_DEFINE_CLASS(MethodBase, "Game", "MethodBase", "TestScripts", Transil::Object)
{
    TRANSIL_METHOD(OnlyInBase);
    TRANSIL_METHOD(Pick);
    TRANSIL_METHOD(StaticOne);
}

TRANSIL_DEFINE_CLASS(MethodDerived, "Game", "MethodDerived", "TestScripts", MethodBase)
{
    // Pick has two overloads here, so a bare member pointer would be ambiguous; the signature
    // selects one. The base class registers a Pick(int32_t) too, which gives lookup by name an
    // inherited candidate.
    TRANSIL_OVERLOAD(Pick, void(MethodDerived::*)(int32_t));
    TRANSIL_OVERLOAD(Pick, void(MethodDerived::*)());
    TRANSIL_FIELD(m_Value);
    TRANSIL_FIELD(m_Wide);
}

}  // namespace BridgeTest

TRANSIL_DEFINE_ENUM(BridgeTest::WideEnum, "Game", "WideEnum", "TestScripts")
{
    // Huge is 1099511627776, which does not fit in 32 bits and so exposes an enum value cut to
    // int. The ll suffix is needed, because shifting a 32-bit int by 40 is undefined.
    b.Value("Small", 1).Value("Huge", 1ll << 40);
}
