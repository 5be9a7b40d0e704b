#pragma once
// A small engine assembly ("VexilEngine") and game assembly ("TestScripts") for the scripting bridge
// tests: the wrapper base, wrappers of the object tests' classes, a stack-trace utility and classes that
// throw.
#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

namespace BridgeTest {

enum class WideEnum : int64_t { Small = 1, Huge = 1ll << 40 };

// VexilEngine.Object: the layout the engine reads (m_InstanceID at 16, m_CachedPtr at 24).
struct EngineObject : Transil::Object {
    TRANSIL_CLASS(EngineObject);
    int32_t m_InstanceID;
    void* m_CachedPtr;
};

// VexilEngine.TestThing, the wrapper of ObjectTest::TestThing (TestDerivedThing has none of its own).
struct TestThingWrapper : EngineObject {
    TRANSIL_CLASS(TestThingWrapper);
};

struct VexilException : Transil::Exception {
    TRANSIL_CLASS(VexilException);
};

// VexilEngine.StackTraceUtility as the bridge calls it.
struct StackTraceUtility : Transil::Object {
    TRANSIL_CLASS(StackTraceUtility);
    static Transil::String* ExtractStackTrace();
    static void ExtractStringFromExceptionInternal(Transil::Object* exception, Transil::String*& message,
                                                   Transil::String*& trace);
    static Transil::String* PostprocessStacktrace(Transil::String* trace, bool stripEngineInternalInformation);
    static void SetProjectFolder(Transil::String* folder);

    static int32_t s_ProjectFolderCalls;
    static bool s_FailExtract;      // ExtractStackTrace throws
    static bool s_FailPostprocess;  // PostprocessStacktrace throws
    static bool s_FailException;    // ExtractStringFromExceptionInternal throws
};

// Game.Thrower: throws from the bottom of a chain of script calls.
struct Thrower : Transil::Object {
    TRANSIL_CLASS(Thrower);
    int32_t m_Constructed;
    void Ctor();
    bool Deep(int32_t depth);
    // Calls the internal call "Game.Thrower::NativeRaise", which raises exception kind `which`.
    static void CallNative(int32_t which);
    static bool s_FailConstructor;
};

struct MethodBase : Transil::Object {
    TRANSIL_CLASS(MethodBase);
    void OnlyInBase() {}
    void Pick(int32_t) {}
    static void StaticOne() {}
};

struct MethodDerived : MethodBase {
    TRANSIL_CLASS(MethodDerived);
    void Pick(int32_t) {}
    void Pick() {}
    int32_t m_Value;
    WideEnum m_Wide;
};

}  // namespace BridgeTest

TRANSIL_DECLARE_ENUM(BridgeTest::WideEnum);
