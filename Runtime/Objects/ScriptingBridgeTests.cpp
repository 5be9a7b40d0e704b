/*
 * Exercises the script runtime through the engine's own calls: invocation and exceptions, wrapper
 * handles, class and method lookup, log traces, strings, arrays and reachability scans. The
 * fixture starts a runtime for each test and stops it afterwards. Tests that look up script
 * classes by assembly first call MakeManager, while others take their classes straight from
 * StaticClass. Results are observed through captured log text and the runtime's GC handle count,
 * and failures are provoked through static flags on the test script classes.
 */
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/ScriptingExceptions.h"
#include "Runtime/Objects/ScriptingStackTrace.h"
#include "Runtime/Objects/TestSupport/BridgeTestScripts.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TransilManager.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/StackFrames.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <thread>

namespace ScriptingBridgeTestsFile {

using namespace ObjectTest;
using BridgeTest::EngineObject;
using BridgeTest::StackTraceUtility;
using BridgeTest::Thrower;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test begins with the runtime running and no TransilManager. m_Manager remembers the one
// MakeManager creates, so TearDown can delete it even when a fatal assertion ends the test early.
class ScriptingBridgeTest : public ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        RegisterManagerClassLifecycles();
        RegisterTestClasses();
        // Makes the test's thread the main one; the log preprocessor test depends on a second
        // thread being told apart from it.
        SetMainThreadID(CurrentThreadID());
        // A fatal failure here makes gtest skip the test body, so no test runs against a runtime
        // that did not start.
        ASSERT_TRUE(ScriptingRuntimeInitialize());
        // These flags are statics and outlive a test, so one that stopped before clearing its flag
        // would otherwise make the next test fail.
        StackTraceUtility::s_FailExtract = false;
        StackTraceUtility::s_FailPostprocess = false;
        StackTraceUtility::s_FailException = false;
        Thrower::s_FailConstructor = false;
    }

    void TearDown() override
    {
        // The reverse of SetUp: the manager is destroyed while the runtime still runs, then the
        // runtime stops, and the object system goes last.
        DropManager();
        ScriptingRuntimeShutdown();
        ObjectSystemTest::TearDown();
    }

    // Replaces any earlier manager, so a test may call it more than once. The position of a name
    // in the list becomes the assembly's index.
    TransilManager& MakeManager(std::initializer_list<const char*> assemblies = {"VexilEngine.dll", "TestScripts.dll"})
    {
        DropManager();
        // The engine's way: made by class ID and found through its manager-context slot.
        m_Manager = static_cast<TransilManager*>(
            CreateObjectFromClassID(TransilManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kTransilManager, m_Manager);
        // The names have to be in the list before AwakeFromLoad, which opens the assemblies from
        // it.
        for (const char* name : assemblies)
            m_Manager->GetAssemblyNames().push_back(name);
        m_Manager->AwakeFromLoad(kDidLoadFromDisk);
        return *m_Manager;
    }

    // Deleting it empties its slot.
    void DropManager()
    {
        // Also reached with null, by the first MakeManager and by TearDown in tests without a
        // manager. Clearing the pointer keeps a later call from deleting the same manager twice.
        DeleteObject(m_Manager);
        m_Manager = nullptr;
    }

    TransilManager* m_Manager = nullptr;
};

// Searches by name, so it gives null until MakeManager has opened TestScripts.dll.
ScriptingClassPtr ThrowerClass() { return FindScriptingClass("TestScripts.dll", "Game", "Thrower"); }

}  // namespace

// A script method that throws three calls down comes back as a null result and an exception; logging it
// prints the message and every frame of the script stack, and nothing unwinds into the caller.
TEST_F(ScriptingBridgeTest, DeepScriptExceptionIsLoggedWithItsTraceAndNeverEscapes)
{
    MakeManager();
    ScriptingObjectPtr thrower = ScriptingObjectNew(ThrowerClass());
    ASSERT_NE(nullptr, thrower);
    ScriptingMethodPtr deep = FindScriptingMethod(ThrowerClass(), "Deep", 1);
    ASSERT_NE(nullptr, deep);

    // This invoke overload takes unboxed arguments: the slot holds the address of the int, which
    // must stay alive during the call.
    int depth = 3;
    void* arguments[] = {&depth};
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_EQ(nullptr, ScriptingMethodInvoke(deep, thrower, arguments, &exception));
    ASSERT_NE(nullptr, exception);

    LogCapture capture;
    LogScriptingException(exception, 1234, "");
    const std::string log = capture.Stop();
    EXPECT_TRUE(Contains(log, "InvalidOperationException: deep failure")) << log;
    size_t frames = 0;
    // Each search resumes one character past the last hit; starting at the hit itself would find
    // the same frame for ever.
    for (size_t at = log.find("Game.Thrower:Deep"); at != std::string::npos; at = log.find("Game.Thrower:Deep", at + 1))
        ++frames;
    EXPECT_EQ(4u, frames) << log;  // depths 3, 2, 1 and 0
    EXPECT_TRUE(Contains(log, "(Filename: currently not available on transil Line: -1)")) << log;

    // A constructor that throws: the exception is logged, the object stays usable.
    Thrower::s_FailConstructor = true;
    // Creating the object does not run its constructor, so the raised flag takes effect only in
    // ScriptingObjectConstruct.
    ScriptingObjectPtr refused = ScriptingObjectNew(ThrowerClass());
    LogCapture constructorCapture;
    ScriptingObjectConstruct(refused);
    const std::string constructorLog = constructorCapture.Stop();
    EXPECT_TRUE(Contains(constructorLog, "ArgumentException: constructor refused")) << constructorLog;
    // The field still has its zero fill because the constructor threw. The same object is then
    // constructed again with the flag off and reaches 1.
    EXPECT_EQ(0, static_cast<Thrower*>(refused)->m_Constructed);

    Thrower::s_FailConstructor = false;
    ScriptingObjectConstruct(refused);
    EXPECT_EQ(1, static_cast<Thrower*>(refused)->m_Constructed);
}

// Replacing an engine object's wrapper frees the handle that pinned the old one; destroying the object
// frees the last one and unbinds the wrapper.
TEST_F(ScriptingBridgeTest, ReplacingTheWrapperFreesTheOldGCHandle)
{
    Object* object = CreateObjectFromClassID(kTestThingClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, object);
    ScriptingClassPtr wrapperClass = EngineObject::StaticClass();
    ScriptingObjectPtr first = ScriptingObjectNew(wrapperClass);
    ScriptingObjectPtr second = ScriptingObjectNew(wrapperClass);
    // A baseline rather than an assumed zero, so handles that already exist do not disturb the
    // checks below.
    const UInt32 handlesBefore = Transil::GCHandleCount();

    // The link has two halves, set separately: this call points the wrapper at the native object,
    // and SetCachedScriptingObject makes the object hold the wrapper and take the handle.
    ScriptingObjectSetCachedPtr(first, object);
    object->SetCachedScriptingObject(first);
    const UInt32 firstHandle = object->GetCachedScriptingGCHandle();
    ASSERT_NE(0u, firstHandle);
    EXPECT_EQ(first, ScriptingGCHandleGetTarget(firstHandle));
    EXPECT_EQ(handlesBefore + 1, Transil::GCHandleCount());

    ScriptingObjectSetCachedPtr(second, object);
    object->SetCachedScriptingObject(second);
    // Still one above the baseline: the second wrapper's handle was added and the first one's
    // freed, 1 + 1 - 1. A leak would show as 2.
    EXPECT_EQ(handlesBefore + 1, Transil::GCHandleCount());
    EXPECT_EQ(second, ScriptingGCHandleGetTarget(object->GetCachedScriptingGCHandle()));

    const SInt32 instanceID = object->GetInstanceID();
    // Gives the wrapper a real ID first, so that the 0 read after the destruction proves it was
    // reset and not merely never set.
    ScriptingObjectSetInstanceID(second, instanceID);
    DestroyObjectByInstanceID(instanceID);
    EXPECT_EQ(handlesBefore, Transil::GCHandleCount());
    EXPECT_EQ(nullptr, ScriptingObjectGetCachedPtr(second));
    EXPECT_EQ(0, ScriptingObjectGetInstanceID(second));
}

// Every pinned handle an engine object takes is freed again, whatever way its wrapper goes.
TEST_F(ScriptingBridgeTest, WrapperHandlesAreNeverLeaked)
{
    ScriptingObjectPtr wrapper = ScriptingObjectNew(EngineObject::StaticClass());
    const UInt32 handlesBefore = Transil::GCHandleCount();

    // An object that never had a wrapper takes no handle.
    DeleteObject(CreateObjectFromClassID(kTestThingClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(handlesBefore, Transil::GCHandleCount());

    Object* object = CreateObjectFromClassID(kTestThingClassID, 0, kMemBaseObject, kCreateObjectDefault);
    object->SetCachedScriptingObject(nullptr);  // nothing held: nothing to release
    EXPECT_EQ(handlesBefore, Transil::GCHandleCount());
    ScriptingObjectSetCachedPtr(wrapper, object);
    object->SetCachedScriptingObject(wrapper);
    const UInt32 handle = object->GetCachedScriptingGCHandle();
    // Setting the same wrapper twice must leave both the handle value and the count as they were;
    // comparing only the count would miss a handle that was freed and taken anew.
    object->SetCachedScriptingObject(wrapper);  // already held: no second handle
    EXPECT_EQ(handle, object->GetCachedScriptingGCHandle());
    EXPECT_EQ(handlesBefore + 1, Transil::GCHandleCount());

    // Clearing a held wrapper releases it: the wrapper forgets the object and the handle goes.
    object->SetCachedScriptingObject(nullptr);
    EXPECT_EQ(handlesBefore, Transil::GCHandleCount());
    EXPECT_EQ(nullptr, ScriptingObjectGetCachedPtr(wrapper));
    EXPECT_EQ(nullptr, object->GetCachedScriptingObject());
    EXPECT_EQ(0u, object->GetCachedScriptingGCHandle());
    // The handle went when the wrapper was cleared, so destroying the object has nothing left to
    // free; a second free could push the count below the baseline.
    DeleteObject(object);
    EXPECT_EQ(handlesBefore, Transil::GCHandleCount());
}

TEST_F(ScriptingBridgeTest, WrapperFieldsSitAtTheirFixedOffsets)
{
    ScriptingObjectPtr wrapper = ScriptingObjectNew(EngineObject::StaticClass());
    // Only the address of this variable matters: it is stored and compared, and nothing reads
    // through it.
    int marker = 0;
    ScriptingObjectSetInstanceID(wrapper, -42);
    ScriptingObjectSetCachedPtr(wrapper, &marker);
    const char* bytes = static_cast<const char*>(wrapper);
    // Reads the raw bytes instead of using the accessors, which would agree with each other even
    // at wrong offsets. The header takes bytes 0 to 15, the ID 16 to 19, and the pointer starts at
    // 24 to keep its 8-byte alignment.
    EXPECT_EQ(-42, *reinterpret_cast<const SInt32*>(bytes + 16));
    EXPECT_EQ(&marker, *reinterpret_cast<void* const*>(bytes + 24));
    EXPECT_EQ(-42, ScriptingObjectGetInstanceID(wrapper));
    EXPECT_EQ(&marker, ScriptingObjectGetCachedPtr(wrapper));
    EXPECT_EQ(0, ScriptingObjectGetInstanceID(nullptr));
    EXPECT_EQ(nullptr, ScriptingObjectGetCachedPtr(nullptr));

    // The script instance data answers the wrapper and its class's instance size.
    Object* object = CreateObjectFromClassID(kTestThingClassID, 0, kMemBaseObject, kCreateObjectDefault);
    const void* data = nullptr;
    SInt32 size = 0;
    // The runtime is running, so this false comes from the object having no wrapper yet. The
    // shutdown test covers the other reason.
    EXPECT_FALSE(ScriptingBridgeScriptInstanceData(object, data, size));
    object->SetCachedScriptingObject(wrapper);
    EXPECT_TRUE(ScriptingBridgeScriptInstanceData(object, data, size));
    EXPECT_EQ(wrapper, data);
    // The pointer at byte 24 plus its 8 bytes ends at 32, counted from the start of the object.
    EXPECT_EQ(32, size);
    DestroyObjectByInstanceID(object->GetInstanceID());
}

TEST_F(ScriptingBridgeTest, AfterShutdownTheObjectModelNoLongerReachesTheRuntime)
{
    ScriptingObjectPtr wrapper = ScriptingObjectNew(EngineObject::StaticClass());
    const UInt32 handle = ScriptingBridgeGCHandleNew(wrapper);
    EXPECT_NE(0u, handle);
    // Freed before the shutdown, because afterwards this call does nothing.
    ScriptingBridgeGCHandleFree(handle);
    ScriptingRuntimeShutdown();
    // The running flag is tested before the wrapper is looked at, so the answer is 0 whatever
    // object is passed.
    EXPECT_EQ(0u, ScriptingBridgeGCHandleNew(wrapper));
    Object* object = CreateObjectFromClassID(kTestThingClassID, 0, kMemBaseObject, kCreateObjectDefault);
    object->SetCachedScriptingObject(wrapper);
    const void* data = nullptr;
    SInt32 size = 0;
    // The object was given a wrapper just above, so here it is the stopped runtime that makes the
    // answer false.
    EXPECT_FALSE(ScriptingBridgeScriptInstanceData(object, data, size));
    DestroyObjectByInstanceID(object->GetInstanceID());
    // Shows that the bridge works again after a restart, and leaves TearDown a running runtime to
    // stop.
    ASSERT_TRUE(ScriptingRuntimeInitialize());
    const UInt32 again = ScriptingBridgeGCHandleNew(wrapper);
    EXPECT_NE(0u, again);
    ScriptingBridgeGCHandleFree(again);
}

TEST_F(ScriptingBridgeTest, FindScriptingMethodFiltersAndWalksTheBases)
{
    ScriptingClassPtr base = BridgeTest::MethodBase::StaticClass();
    ScriptingClassPtr derived = BridgeTest::MethodDerived::StaticClass();
    struct Case {
        const char* name;
        int argumentCount;
        int flags;
        ScriptingClassPtr declaredBy;  // null: no match
        int parameterCount;
    };
    // Every search starts at the derived class. It declares Pick twice, first with one int and
    // then with no parameters, so an unfiltered search gives the first, while an argument count of
    // 0 or the no-parameters flag moves on to the second. StaticOne is declared in the base and
    // tests the instance and static filters from there.
    const Case kCases[] = {
        {"OnlyInBase", -1, 0, base, 0},
        {"OnlyInBase", -1, kScriptingMethodThisClassOnly, nullptr, 0},
        {"Pick", -1, 0, derived, 1},                             // the first declared
        {"Pick", -1, kScriptingMethodNoParameters, derived, 0},  // the one taking an int is skipped
        {"Pick", 0, 0, derived, 0},
        {"Pick", 2, 0, nullptr, 0},
        {"Pick", -1, kScriptingMethodStaticOnly, nullptr, 0},
        {"StaticOne", -1, kScriptingMethodInstanceOnly, nullptr, 0},
        {"StaticOne", -1, kScriptingMethodStaticOnly, base, 0},
        {"Missing", -1, 0, nullptr, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + " flags " + std::to_string(c.flags));
        ScriptingMethodPtr method = FindScriptingMethod(derived, c.name, c.argumentCount, c.flags);
        if (c.declaredBy == nullptr) {
            EXPECT_EQ(nullptr, method);
            // An expected miss leaves no method whose name and parameters could be checked.
            continue;
        }
        ASSERT_NE(nullptr, method);
        EXPECT_STREQ(c.name, ScriptingMethodGetName(method));
        EXPECT_EQ(c.parameterCount, ScriptingMethodGetParamCount(method));
        // Parameter indices run from 0 to the count less one, so the count itself is the first
        // index out of range: for the Pick that takes an int, index 1 must give null.
        EXPECT_EQ(nullptr, ScriptingMethodGetParamType(method, c.parameterCount));
    }
    // A null class gives null like any other miss, so lookups can be chained without a test in
    // between.
    EXPECT_EQ(nullptr, FindScriptingMethod(nullptr, "Pick"));
}

TEST_F(ScriptingBridgeTest, CreateScriptingObjectForClassIDTakesTheNearestBaseWithAScriptClass)
{
    EXPECT_EQ(nullptr, CreateScriptingObjectForClassID(kTestThingClassID));  // no manager yet
    MakeManager();
    struct Case {
        int classID;
        ScriptingClassPtr expected;
    };
    const Case kCases[] = {
        {kTestThingClassID, BridgeTest::TestThingWrapper::StaticClass()},
        {kTestDerivedThingClassID, BridgeTest::TestThingWrapper::StaticClass()},  // through its base
        {kTestAbstractThingClassID, BridgeTest::EngineObject::StaticClass()},     // ultimately VexilEngine.Object
        {0, nullptr},
        {299, nullptr},  // not registered
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.classID);
        ScriptingObjectPtr object = CreateScriptingObjectForClassID(c.classID);
        // For the rows that expect no object this still works, as the class of a null object is
        // null.
        EXPECT_EQ(c.expected, ScriptingObjectGetClass(object));
        if (object != nullptr) {
            // Checked only for real objects: a null object also answers 0, which would prove
            // nothing about the zero fill.
            EXPECT_EQ(0, ScriptingObjectGetInstanceID(object));  // zero-filled, not bound
        }
    }
}

TEST_F(ScriptingBridgeTest, ManagerOpensItsAssembliesAndFindsClassesInOrder)
{
    EXPECT_NE(nullptr, FindScriptingClass("mscorlib.dll", "System", "String"));  // core library, no manager
    // ThrowerClass makes the same lookup further down and succeeds, once the manager has opened
    // the assembly.
    EXPECT_EQ(nullptr, FindScriptingClass("TestScripts.dll", "Game", "Thrower"));

    LogCapture capture;
    // The blank name and the missing file keep their places in the list with a null image. That is
    // why TestScripts.dll is found at index 3 and not at 1.
    TransilManager& manager = MakeManager({"VexilEngine.dll", "", "Missing.dll", "TestScripts.dll"});
    const std::string log = capture.Stop();
    EXPECT_TRUE(Contains(log, "Missing.dll")) << log;

    ASSERT_EQ(4, manager.GetAssemblyCount());
    ScriptingImagePtr engine = ScriptingClassGetImage(EngineObject::StaticClass());
    EXPECT_EQ(engine, manager.GetAssemblyImage(0));
    EXPECT_EQ(nullptr, manager.GetAssemblyImage(1));
    EXPECT_EQ(nullptr, manager.GetAssemblyImage(2));
    EXPECT_EQ(ScriptingClassGetImage(ThrowerClass()), manager.GetAssemblyImage(3));
    // Four assemblies use indices 0 to 3, so 4 is the first beyond the end; it and -1 give null
    // instead of reading outside the list.
    EXPECT_EQ(nullptr, manager.GetAssemblyImage(4));
    EXPECT_EQ(nullptr, manager.GetAssemblyImage(-1));
    EXPECT_EQ(0, manager.GetAssemblyIndex(engine));
    EXPECT_EQ(-1, manager.GetAssemblyIndex(nullptr));
    // FindScriptingClass searches the core library, but the manager did not open it as one of its
    // assemblies, so it has no index there.
    EXPECT_EQ(-1, manager.GetAssemblyIndex(Transil::Image::Core()));

    EXPECT_NE(nullptr, ThrowerClass());
    EXPECT_EQ(nullptr, FindScriptingClass("", "Game", "Nothing"));
    // The assembly name is deliberately meaningless: only the namespace and the class name decide
    // the result.
    EXPECT_EQ(engine, ScriptingClassGetImage(manager.FindClass("anything", "VexilEngine", "Object")));
    EXPECT_STREQ("VexilEngine", ScriptingImageGetName(engine));
}

TEST_F(ScriptingBridgeTest, BuiltinClassesAreLoggedWhenMissingUnlessOptional)
{
    // No manager has been made in this test, so engine classes are found without one.
    EXPECT_EQ(EngineObject::StaticClass(), GetBuiltinScriptingClass("Object"));
    {
        LogCapture capture;
        EXPECT_EQ(nullptr, GetBuiltinScriptingClass("Nope"));
        EXPECT_TRUE(Contains(capture.Stop(),
                             "Transil Class Nope couldn't be found! This might lead to random crashes later on!"));
    }
    LogCapture capture;
    EXPECT_EQ(nullptr, GetBuiltinScriptingClass("Nope", true));
    // Compares the whole captured text, so any message at all from the optional lookup fails the
    // test.
    EXPECT_EQ("", capture.Stop());
}

TEST_F(ScriptingBridgeTest, LogPreprocessorAddsTheScriptTraceAsTheModeSays)
{
    MakeManager();
    // Puts a frame for Deep on this thread's script stack until the test ends, without running the
    // method. Traces taken below therefore have a known line to look for.
    Transil::FrameScope frame(FindScriptingMethod(ThrowerClass(), "Deep", 1));
    struct Case {
        int32_t mode;
        bool trace;
        bool fileAndLine;
    };
    // The second row adds the no-trace bit to the first and loses both the trace and the file
    // line; the third keeps the trace and loses only the file line.
    const Case kCases[] = {
        {kLogModeError, true, true},
        {kLogModeError | kLogModeNoStackTrace, false, false},
        {kLogModeScriptLog, true, false},  // has kLogModeDontAddFileAndLine
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode);
        // Declared inside the loop, so no text from one mode can be mistaken for output of the
        // next.
        std::string stripped, full, file = "Foo.cpp";
        int line = 12;
        ScriptingLogPreprocessor("message", stripped, full, 0, file, line, c.mode, 0);
        EXPECT_EQ(c.trace, Contains(full, "Game.Thrower:Deep")) << full;
        EXPECT_EQ(c.fileAndLine, Contains(full, "\n[Foo.cpp line 12]")) << full;
        // The test's trace utility marks post-processed text with a "stripped: " prefix, which
        // ties the stripped trace to the full one. Without a trace it stays empty.
        EXPECT_EQ(c.trace ? "stripped: " + full : std::string(), stripped);
    }

    // Through the log call: the trace is printed after the message.
    {
        LogCapture capture;
        // This goes through the engine's ordinary log call, so it also shows that the manager
        // installed the preprocessor.
        LogMessage("from a script", 0, "Foo.cpp", 7, kLogModeError);
        const std::string log = capture.Stop();
        EXPECT_TRUE(Contains(log, "from a script\nGame.Thrower:Deep")) << log;
        EXPECT_TRUE(Contains(log, "[Foo.cpp line 7]")) << log;
    }

    // Another thread, even attached, logs without a trace.
    std::string otherFull = "unchanged";
    // The second thread attaches and has a Deep frame of its own, so its empty trace cannot be put
    // down to an empty script stack.
    std::thread other([&] {
        ScriptingThreadPtr thread = ScriptingThreadAttach();
        Transil::FrameScope otherFrame(FindScriptingMethod(ThrowerClass(), "Deep", 1));
        std::string stripped, full, file;
        int line = 0;
        ScriptingLogPreprocessor("message", stripped, full, 0, file, line, kLogModeError, 0);
        // The variable started as "unchanged", so finding it empty afterwards also proves that
        // this thread got as far as the preprocessor call.
        otherFull = full;
        ScriptingThreadDetach(thread);
    });
    // Joining comes before the read of otherFull, which the other thread writes without a lock.
    other.join();
    EXPECT_EQ("", otherFull);

    // The manager's destruction removes the preprocessor.
    DropManager();
    // The Deep frame is still on this thread's stack, so a trace would appear here if the
    // preprocessor were still installed.
    LogCapture capture;
    LogMessage("plain", 0, "Foo.cpp", 7, kLogModeError);
    EXPECT_FALSE(Contains(capture.Stop(), "Game.Thrower:Deep"));
}

TEST_F(ScriptingBridgeTest, FailuresWhileBuildingTracesPrintALineAndLeaveTheTraceEmpty)
{
    MakeManager();
    Transil::FrameScope frame(FindScriptingMethod(ThrowerClass(), "Deep", 1));
    std::string stripped, full, file;
    int line = 0;
    {
        StackTraceUtility::s_FailExtract = true;
        LogCapture capture;
        ScriptingLogPreprocessor("message", stripped, full, 0, file, line, kLogModeError, 0);
        // An exact match: the failure is reported as one plain line, and the message being logged
        // is not printed by the preprocessor itself.
        EXPECT_EQ("Failed to extract transil stacktrace from Log message\n", capture.Stop());
        EXPECT_EQ("", full);
        // Cleared before the next block, which needs extraction to succeed in order to reach the
        // post-processing step.
        StackTraceUtility::s_FailExtract = false;
    }
    {
        StackTraceUtility::s_FailPostprocess = true;
        LogCapture capture;
        ScriptingLogPreprocessor("message", stripped, full, 0, file, line, kLogModeError, 0);
        EXPECT_EQ("Failed to postprocess stacktrace\n", capture.Stop());
        // Extraction had finished before post-processing failed, so the full trace is kept and
        // only the stripped one is empty.
        EXPECT_TRUE(Contains(full, "Game.Thrower:Deep"));
        EXPECT_EQ("", stripped);
        StackTraceUtility::s_FailPostprocess = false;
    }

    // "SetProjectFolder" ran once, however often traces were post-processed.
    std::string out;
    PostprocessStackTrace("a", out);
    PostprocessStackTrace("b", out);
    // The output string is replaced and not appended to, so nothing of the trace for "a" remains.
    EXPECT_EQ("stripped: b", out);
    EXPECT_EQ(1, StackTraceUtility::s_ProjectFolderCalls);
}

TEST_F(ScriptingBridgeTest, ExtractExceptionInfoFillsTheRecordOrLogsWhyNot)
{
    MakeManager();
    ScriptingObjectPtr thrower = ScriptingObjectNew(ThrowerClass());
    // Depth 0 throws in the first call, which is enough here: the test needs an exception with a
    // trace, not a deep one.
    int depth = 0;
    void* arguments[] = {&depth};
    ScriptingExceptionPtr exception = nullptr;
    ScriptingMethodInvoke(FindScriptingMethod(ThrowerClass(), "Deep", 1), thrower, arguments, &exception);
    ASSERT_NE(nullptr, exception);

    ScriptingExceptionInfo info;
    ExtractExceptionInfo(exception, info);
    // The message begins with the full class name, namespace included, followed by the exception's
    // own text.
    EXPECT_EQ("System.InvalidOperationException: deep failure", info.message);
    EXPECT_TRUE(Contains(info.fullTrace, "Game.Thrower:Deep")) << info.fullTrace;
    EXPECT_EQ("stripped: " + info.fullTrace, info.strippedTrace);
    EXPECT_EQ(0, info.errorNumber);
    EXPECT_EQ("currently not available on transil", info.file);
    EXPECT_EQ(-1, info.line);

    StackTraceUtility::s_FailException = true;
    ScriptingExceptionInfo untouched;
    // A marker value: it must survive, since a failed extraction leaves the caller's record as it
    // was.
    untouched.message = "before";
    LogCapture capture;
    ExtractExceptionInfo(exception, untouched);
    const std::string log = capture.Stop();
    // The class named in the text is that of the second exception, thrown by the trace utility,
    // and not that of the exception passed in.
    EXPECT_TRUE(Contains(log,
                         "Couldn't extract exception string from exception (another exception of class "
                         "'NotSupportedException' was thrown while processing the stack trace)"))
        << log;
    EXPECT_EQ("before", untouched.message);
}

namespace {

// Raises one kind of exception for each number. The Raise functions do not come back, so their
// cases need no break; ScriptingCheckNotNull returns when its pointer is not null, so its case has
// one.
void NativeRaise(int32_t which)
{
    switch (which) {
    case 0:
        RaiseNullReferenceException("null %d", 1);
    case 1:
        RaiseArgumentException("argument %s", "x");
    case 2:
        RaiseIndexOutOfRangeException("index");
    case 3:
        RaiseSecurityException("security");
    case 4:
        RaiseManagedException("System", "InvalidOperationException", "managed %d", 4);
    case 5:
        RaiseVexilException("engine");
    case 6:
        ScriptingCheckNotNull<void>(nullptr);
        break;
    case 7:
        RaiseNullExceptionObject(nullptr);
    case 8:
        RaiseManagedException("System", "NoSuchException", "fallback");
    default:
        RaiseArgumentException("%s", std::string(6000, 'a').c_str());
    }
}

}  // namespace

// Exceptions raised by a native function reach the script that called it, of the class and with the text
// asked for.
TEST_F(ScriptingBridgeTest, RaisedExceptionsReachTheCallingScript)
{
    // The script method CallNative passes its argument on to this function, so each exception
    // starts in native code and has to cross a script frame before the invoke returns it.
    RegisterInternalCall("Game.Thrower::NativeRaise", reinterpret_cast<const void*>(&NativeRaise));
    ScriptingMethodPtr callNative = FindScriptingMethod(Thrower::StaticClass(), "CallNative", 1);
    ASSERT_NE(nullptr, callNative);
    struct Case {
        int32_t which;
        const char* nameSpace;
        const char* className;
        const char* message;
    };
    // Row 6 gets its text from the null check and row 7 has an empty one. Row 8 asks for a class
    // that does not exist and gets a plain System.Exception that still carries the requested
    // message.
    const Case kCases[] = {
        {0, "System", "NullReferenceException", "null 1"},
        {1, "System", "ArgumentException", "argument x"},
        {2, "System", "IndexOutOfRangeException", "index"},
        {3, "System.Security", "SecurityException", "security"},
        {4, "System", "InvalidOperationException", "managed 4"},
        {5, "VexilEngine", "VexilException", "engine"},
        {6, "System", "NullReferenceException", "(null)"},
        {7, "System", "NullReferenceException", ""},
        {8, "System", "Exception", "fallback"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.which);
        // A local copy, because the argument slot needs the address of a writable int and the
        // table is const.
        int32_t which = c.which;
        void* arguments[] = {&which};
        ScriptingExceptionPtr exception = nullptr;
        ScriptingMethodInvoke(callNative, nullptr, arguments, &exception);
        ASSERT_NE(nullptr, exception);
        ScriptingClassPtr klass = ScriptingObjectGetClass(exception);
        EXPECT_STREQ(c.nameSpace, ScriptingClassGetNamespace(klass));
        EXPECT_STREQ(c.className, ScriptingClassGetName(klass));
        EXPECT_EQ(c.message, ScriptingStringToUtf8(exception->m_Message));
    }

    // Matches no numbered case, so NativeRaise takes its default branch with the long text.
    int32_t which = 99;
    void* arguments[] = {&which};
    ScriptingExceptionPtr exception = nullptr;
    ScriptingMethodInvoke(callNative, nullptr, arguments, &exception);
    ASSERT_NE(nullptr, exception);
    // The formatted text is cut at 5119 characters, so the last 881 of the 6000 letters are lost,
    // but the exception still arrives.
    EXPECT_EQ(std::string(5119, 'a'), ScriptingStringToUtf8(exception->m_Message));
}

TEST_F(ScriptingBridgeTest, StringsConvertToUtf8)
{
    // A surrogate pair: 0xD83D gives 0x3D shifted left by 10, or 0xF400, and 0xDE00 gives 0x200.
    // With 0x10000 added that is U+1F600, whose UTF-8 form is the four bytes F0 9F 98 80.
    const char16_t smiley[] = {u'a', 0xD83D, 0xDE00};
    // A high surrogate with no partner has no UTF-8 form, so it becomes U+FFFD, the bytes EF BF
    // BD, and the text before it is kept.
    const char16_t loneHigh[] = {u'a', 0xD83D};
    struct Case {
        const char* name;
        ScriptingStringPtr string;
        std::string expected;
    };
    // In the last row both sides are given an explicit length of 3, since text built from a plain
    // C string would end at the NUL after "a".
    const Case kCases[] = {
        {"null", nullptr, ""},
        {"ascii", ScriptingStringNew("abc"), "abc"},
        {"two and three bytes", ScriptingStringNew("\xC3\xA9\xE2\x82\xAC"), "\xC3\xA9\xE2\x82\xAC"},
        {"outside the BMP", Transil::String::NewUtf16(smiley, 3), "a\xF0\x9F\x98\x80"},
        {"unpaired surrogate", Transil::String::NewUtf16(loneHigh, 2), "a\xEF\xBF\xBD"},
        {"NUL kept", ScriptingStringNewWithLength("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, ScriptingStringToUtf8(c.string));
    }
    EXPECT_TRUE(ScriptingStringIsNull(nullptr));
}

TEST_F(ScriptingBridgeTest, ArraysFieldsAndTypes)
{
    ScriptingClassPtr stringClass = Transil::String::StaticClass();
    ScriptingArrayPtr array = ScriptingArrayNew(stringClass, 3);
    ASSERT_NE(nullptr, array);
    EXPECT_EQ(3, ScriptingArrayLength(array));
    EXPECT_EQ(0, ScriptingArrayLength(nullptr));
    ScriptingStringPtr text = ScriptingStringNew("x");
    ScriptingArraySetObject(array, 2, text);
    EXPECT_EQ(text, ScriptingArrayGetObject(array, 2));
    // Only element 2 was written; the others still hold the null they were created with.
    EXPECT_EQ(nullptr, ScriptingArrayGetElement(array, 0));
    // Elements begin at byte 32 and references take 8 bytes, so element 2 lies at byte 48.
    EXPECT_EQ(reinterpret_cast<char*>(array) + 32 + 2 * 8, ScriptingArrayElementAddress(array, 2, 8));
    EXPECT_EQ(ScriptingArrayClassOf(stringClass, 1), ScriptingObjectGetClass(array));
    // Value types are stored in the array itself, so an int element takes its own 4 bytes and not
    // the 8 of a reference.
    EXPECT_EQ(4, ScriptingArrayGetElementSize(ScriptingArrayClassOf(Transil::ClassOf<int32_t>(), 1)));
    EXPECT_EQ(stringClass, ScriptingTypeGetElementClass(ScriptingClassGetType(ScriptingArrayClassOf(stringClass, 1))));

    ScriptingClassPtr derived = BridgeTest::MethodDerived::StaticClass();
    ScriptingFieldPtr value = ScriptingClassGetField(derived, "m_Value");
    ASSERT_NE(nullptr, value);
    // Offsets count from the start of the object, so the first byte after the header is 16 and not
    // 0.
    EXPECT_EQ(16, ScriptingFieldGetOffset(value));
    EXPECT_EQ(derived, ScriptingFieldGetParent(value));
    EXPECT_EQ(8, ScriptingTypeGetKind(ScriptingFieldGetType(value)));  // Int32
    // The message names the enum's underlying integer type, not the enum, and gives the class
    // without its namespace.
    EXPECT_EQ("Unsupported enum type 'System.Int64' used for field 'm_Wide' in class 'MethodDerived'",
              FormatUnsupportedEnumMessage(ScriptingClassGetField(derived, "m_Wide")));
    char* name = ScriptingTypeGetName(ScriptingFieldGetType(value));
    EXPECT_STREQ("System.Int32", name);
    // The name is a new C string owned by the caller and has to be freed under the label it was
    // allocated with.
    FreeWithLabel(name, kMemScriptingNativeRuntime);
    EXPECT_TRUE(ScriptingFieldIsPublic(6));
    // The low four bits hold the access level: 0x16 & 0xF is 6, public, although the static bit
    // 0x10 is also set. The value 1 is private.
    EXPECT_TRUE(ScriptingFieldIsPublic(0x16));
    EXPECT_FALSE(ScriptingFieldIsPublic(1));

    ScriptingClassPtr list = Transil::List<int32_t>::StaticClass();
    EXPECT_TRUE(IsGenericListClass(list));
    EXPECT_FALSE(IsGenericListClass(derived));
    // The field is found by its position, second among those declared, so this check fails if the
    // list's fields are reordered.
    EXPECT_STREQ("m_Items", ScriptingFieldGetName(GetGenericListItemsField(list)));
    EXPECT_EQ(nullptr, GetGenericListItemsField(derived));
}

namespace {
// Adds up the batch sizes, because the scan may call back several times; counting the calls would
// give the wrong total.
void CountReported(Transil::Object**, UInt32 count, void* userData) { *static_cast<UInt32*>(userData) += count; }
}  // namespace

// The unused-asset sweep learns which wrappers a script object reaches, each once.
TEST_F(ScriptingBridgeTest, ReachabilityScanReportsReachableWrappersOnce)
{
    ScriptingClassPtr wrapperClass = EngineObject::StaticClass();
    // The array is the single root. Two of its four slots hold the same wrapper, and the last
    // holds a string, which is reachable but of no requested class.
    ScriptingArrayPtr roots = ScriptingArrayNew(Transil::Object::StaticClass(), 4);
    ScriptingObjectPtr wrapper = ScriptingObjectNew(BridgeTest::TestThingWrapper::StaticClass());
    ScriptingArraySetObject(roots, 0, wrapper);
    ScriptingArraySetObject(roots, 1, wrapper);
    ScriptingArraySetObject(roots, 2, ScriptingObjectNew(wrapperClass));
    ScriptingArraySetObject(roots, 3, ScriptingStringNew("not reported"));

    UInt32 reported = 0;
    // The filter names the base wrapper class, yet the derived TestThingWrapper is reported too,
    // as instances of subclasses count.
    ScriptingReachabilityScanPtr scan = ScriptingReachabilityScanBegin(&wrapperClass, 1, CountReported, &reported, 4);
    ASSERT_NE(nullptr, scan);
    ScriptingReachabilityScanFromObject(roots, scan);
    // The wrapper was already visited through the array, so scanning from it directly adds
    // nothing.
    ScriptingReachabilityScanFromObject(wrapper, scan);
    ScriptingReachabilityScanEnd(scan);
    // Five references lead to two distinct wrappers. The total is read only after the scan has
    // ended, as results are delivered in batches.
    EXPECT_EQ(2u, reported);
}

}  // namespace ScriptingBridgeTestsFile
