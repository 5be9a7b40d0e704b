/*
 * Tests the engine-facing runtime interface together with internal-call resolution, thread
 * attachment, reachability scans and the allocator hooks. Small native functions and script
 * classes defined here stand in for engine code and game scripts, and a LogRecorder counts the
 * lines that a refused call writes. The tests share one running runtime and its internal-call
 * table, so names registered by one test stay registered for the next, and tests that change the
 * allocator or a static field put it back at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/InternalCall.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/Monitor.h"
#include "Platform/Transil/RuntimeApi.h"
#include "Platform/Transil/TestSupport/LogRecorder.h"
#include "Platform/Transil/TestSupport/TestClasses.h"

using namespace Transil;
using namespace TestScripts;

namespace {

// Doubling the field gives a result that cannot be mistaken for the -1 of NativeOther, so a test
// can tell which function a call site reached.
int32_t NativeHealth(Object* self) { return static_cast<Base*>(self)->m_Health * 2; }
int32_t NativeOther(Object*) { return -1; }

struct Bound : Object {
    TRANSIL_CLASS(Bound);
    int32_t m_Health;
    int32_t DoubleHealth()
    {
        return TRANSIL_INTERNAL_CALL(int32_t(Object*), "TestScripts.Bound::DoubleHealth()")(this);
    }
    // No native function is registered here under this name, so a call takes the failure path.
    int32_t Unbound() { return TRANSIL_INTERNAL_CALL(int32_t(Object*), "TestScripts.Bound::Unbound()")(this); }
    // The only reference to an object that the reachability test expects to find through static
    // fields.
    static Derived* s_Kept;
};
Derived* Bound::s_Kept = nullptr;
TRANSIL_DEFINE_CLASS(Bound, "TestScripts", "Bound", "TestScripts", Object)
{
    TRANSIL_FIELD(m_Health);
    TRANSIL_STATIC_FIELD(s_Kept);
    TRANSIL_METHOD(DoubleHealth);
    TRANSIL_METHOD(Unbound);
}

std::vector<Object*> g_Reported;
// Appends rather than assigns, because a scan may deliver its objects in several batches.
void Report(Object** objects, uint32_t count, void*) { g_Reported.insert(g_Reported.end(), objects, objects + count); }

// The parameter is used after the yield, so the suspended coroutine frame has to hold it; that
// makes the frame a place where a scan must look for references.
Enumerator Holding(Derived* held)
{
    co_yield nullptr;
    held->m_Health = 1;
}

}  // namespace

TEST(InternalCall, RegistrationAndResolution)
{
    RuntimeApi::AddInternalCall("TestScripts.Table::Call", reinterpret_cast<const void*>(&NativeOther));
    EXPECT_EQ(reinterpret_cast<const void*>(&NativeOther), ResolveInternalCall("TestScripts.Table::Call"));
    // A name registered without a parameter list also answers for a name that has one.
    EXPECT_EQ(reinterpret_cast<const void*>(&NativeOther),
              ResolveInternalCall("TestScripts.Table::Call(System.Int32)"));
    // An entry with the exact signature wins over the bare name. Int32 now resolves to
    // NativeHealth, while Single, which has no entry of its own, still falls back to NativeOther.
    RegisterInternalCall("TestScripts.Table::Call(System.Int32)", reinterpret_cast<const void*>(&NativeHealth));
    EXPECT_EQ(reinterpret_cast<const void*>(&NativeHealth),
              ResolveInternalCall("TestScripts.Table::Call(System.Int32)"));
    EXPECT_EQ(reinterpret_cast<const void*>(&NativeOther),
              ResolveInternalCall("TestScripts.Table::Call(System.Single)"));
    EXPECT_EQ(nullptr, ResolveInternalCall("TestScripts.Table::Other()"));
    // A mere prefix of a registered name does not match.
    EXPECT_EQ(nullptr, ResolveInternalCall("TestScripts.Table::Cal"));
    EXPECT_EQ(nullptr, ResolveInternalCall(nullptr));
    TestSupport::LogRecorder log;
    // Registering a null function logs one line and leaves the name unresolved.
    RegisterInternalCall("TestScripts.Table::Null", nullptr);
    EXPECT_EQ(1u, log.Stop().size());
    EXPECT_EQ(nullptr, ResolveInternalCall("TestScripts.Table::Null"));
}

TEST(InternalCall, CallSitesResolveOnceAndFailInOrder)
{
    // Registered without "()", yet found by the call site, whose name includes it. The first call
    // gives 21 * 2 = 42 and fixes the function for that site.
    RegisterInternalCall("TestScripts.Bound::DoubleHealth", reinterpret_cast<const void*>(&NativeHealth));
    Bound* bound = static_cast<Bound*>(NewObject(Bound::StaticClass()));
    bound->m_Health = 21;
    EXPECT_EQ(42, bound->DoubleHealth());
    RegisterInternalCall("TestScripts.Bound::DoubleHealth", reinterpret_cast<const void*>(&NativeOther));
    EXPECT_EQ(42, bound->DoubleHealth());  // the call site keeps what it resolved

    TestSupport::LogRecorder log;
    Object* exception = nullptr;
    // Invoke catches the script exception and hands it back through the last argument, so the test
    // can inspect it instead of unwinding.
    Invoke(Bound::StaticClass()->FindMethod("Unbound"), bound, nullptr, &exception);
    const std::vector<std::string> logged = log.Stop();
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ(MissingMethodException::StaticClass(), exception->m_Class);
    ASSERT_EQ(1u, logged.size());
    EXPECT_NE(std::string::npos, logged[0].find("TestScripts.Bound::Unbound()"));
}

TEST(RuntimeApi, DomainAssembliesAndCommandLine)
{
    // The runtime is already running under the name checked below, so this returns the existing
    // domain and drops the argument.
    RuntimeApi::Domain* root = RuntimeApi::Initialize("ignored second name");
    EXPECT_EQ(root, RuntimeApi::GetRootDomain());
    EXPECT_STREQ("Transil Root Domain", RuntimeApi::DomainGetName(root));
    EXPECT_EQ(Derived::StaticClass()->GetImage(), RuntimeApi::OpenAssembly(root, "TestScripts.dll"));
    // The directory and the extension play no part in the lookup.
    EXPECT_EQ(Image::Core(), RuntimeApi::OpenAssembly(root, "/data/Managed/mscorlib.dll"));
    TestSupport::LogRecorder log;
    EXPECT_EQ(nullptr, RuntimeApi::OpenAssembly(root, "Missing.dll"));
    EXPECT_EQ(nullptr, RuntimeApi::OpenAssembly(root, ""));
    // Two failed lookups but one line: the empty name returns before anything is logged.
    EXPECT_EQ(1u, log.Stop().size());
    const char* argv[] = {"player", "-batch"};
    RuntimeApi::SetCommandLine(2, argv);
    const char* const* stored = nullptr;
    ASSERT_EQ(2, RuntimeApi::GetCommandLine(&stored));
    EXPECT_STREQ("-batch", stored[1]);
    RuntimeApi::SetDirectoryPath1("/data/Managed");
    EXPECT_STREQ("/data/Managed", RuntimeApi::GetDirectoryPath1());
}

TEST(RuntimeApi, ThreadAttachAndDetach)
{
    EXPECT_NE(nullptr, RuntimeApi::GetCurrentThread());  // the main thread
    std::thread worker([] {
        // A new thread starts unattached, even though the runtime is running.
        EXPECT_EQ(nullptr, RuntimeApi::GetCurrentThread());
        RuntimeApi::Thread* first = RuntimeApi::AttachCurrentThread(RuntimeApi::GetRootDomain());
        RuntimeApi::Thread* second = RuntimeApi::AttachCurrentThread(RuntimeApi::GetRootDomain());
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(first, second);
        EXPECT_EQ(first, RuntimeApi::GetCurrentThread());
        Derived* made = static_cast<Derived*>(NewObject(Derived::StaticClass()));
        // Only a local of this worker refers to the new object, so the collection has to find it
        // through the attached thread for the write below to be valid.
        Heap::Collect();
        made->m_Health = 3;
        RuntimeApi::DetachThread(first);
        // Attaching is counted: after two attaches the first detach leaves the thread attached,
        // and the second one releases it.
        EXPECT_NE(nullptr, RuntimeApi::GetCurrentThread());
        RuntimeApi::DetachThread(first);
        EXPECT_EQ(nullptr, RuntimeApi::GetCurrentThread());
        EXPECT_EQ(nullptr, RuntimeApi::AttachCurrentThread(nullptr));
    });
    worker.join();
}

TEST(RuntimeApi, ReachabilityScansReportReachableObjectsOfTheClass)
{
    Derived* root = static_cast<Derived*>(NewObject(Derived::StaticClass()));
    Derived* direct = static_cast<Derived*>(NewObject(Derived::StaticClass()));
    Derived* inArray = static_cast<Derived*>(NewObject(Derived::StaticClass()));
    Derived* inFrame = static_cast<Derived*>(NewObject(Derived::StaticClass()));
    // Only this local refers to the object. The scan starts from the given root and the static
    // fields, not from the stack, so it must not report it.
    Derived* unreachable = static_cast<Derived*>(NewObject(Derived::StaticClass()));
    Derived* inStatic = static_cast<Derived*>(NewObject(Derived::StaticClass()));
    // The graph runs from root to direct, from there to the array, and from the array to inArray,
    // to the coroutine holding inFrame, and back to root.
    root->m_Target = direct;
    Array<Object*>* objects = Array<Object*>::New(3);
    objects->Set(0, inArray);
    objects->Set(1, Holding(inFrame));                    // only the coroutine frame refers to it
    objects->Set(2, root);                                // a cycle back to the root
    direct->m_Target = reinterpret_cast<Base*>(objects);  // odd but legal for the scan: any reference counts
    NewObject(Bound::StaticClass());                      // initialise Bound
    Bound::s_Kept = inStatic;

    Class* report[] = {Derived::StaticClass()};
    g_Reported.clear();
    RuntimeApi::ReachabilityScan* scan = RuntimeApi::ReachabilityScanBegin(report, 1, &Report, nullptr, 16);
    RuntimeApi::ReachabilityScanFromObject(root, scan);
    RuntimeApi::ReachabilityScanFromObject(root, scan);  // seen objects are not reported twice
    RuntimeApi::ReachabilityScanFromStatics(scan);
    // Ending the scan delivers the objects still waiting in a batch, so g_Reported is complete
    // only after this call.
    RuntimeApi::ReachabilityScanEnd(scan);
    auto reported = [&](Object* o) { return std::count(g_Reported.begin(), g_Reported.end(), o); };
    EXPECT_EQ(1, reported(root));
    EXPECT_EQ(1, reported(direct));
    EXPECT_EQ(1, reported(inArray));
    EXPECT_EQ(1, reported(inFrame));
    EXPECT_EQ(1, reported(inStatic));
    EXPECT_EQ(0, reported(unreachable));
    EXPECT_EQ(0, reported(objects));  // not of the reported class
    // Drops the static reference so that it does not keep the object alive for later tests.
    Bound::s_Kept = nullptr;
}

namespace {
// Atomic, so the count stays right whichever thread allocates through the hooks.
std::atomic<int> g_HookAllocations{0};
void* CountingCalloc(size_t count, size_t size)
{
    ++g_HookAllocations;
    return std::calloc(count, size);
}
void* CountingMalloc(size_t size)
{
    ++g_HookAllocations;
    return std::malloc(size);
}
}  // namespace

TEST(RuntimeApi, OwnBookkeepingGoesThroughTheMemoryHooks)
{
    // The hooks wrap the standard malloc family, so blocks obtained under one set of functions can
    // be freed or reallocated under the other. Only malloc and calloc calls are counted.
    RuntimeApi::MemoryFunctions hooks = {&CountingMalloc, &std::free, &CountingCalloc, &std::realloc};
    RuntimeApi::SetMemoryFunctions(&hooks);
    // Read after the hooks are installed, so the comparison below covers only what the handle loop
    // allocates.
    int before = g_HookAllocations;
    std::vector<uint32_t> handles;  // enough weak handles for a new chunk of the table
    for (int i = 0; i < 5000; ++i)
        handles.push_back(GCHandleNew(nullptr, HandleKind::Weak));
    EXPECT_GT(g_HookAllocations, before);
    for (uint32_t handle : handles)
        GCHandleFree(handle);
    RuntimeApi::MemoryFunctions defaults = {&std::malloc, &std::free, &std::calloc, &std::realloc};
    RuntimeApi::SetMemoryFunctions(&defaults);
}

namespace {
int32_t RaisingNative(Object*)
{
    // RaiseException never returns, which is why no return statement follows in a function that
    // yields an int32_t.
    RuntimeApi::RaiseException(RuntimeApi::ExceptionNew(ArgumentException::StaticClass(), "from the engine"));
}
struct Raiser : Object {
    TRANSIL_CLASS(Raiser);
    int32_t Call() { return TRANSIL_INTERNAL_CALL(int32_t(Object*), "TestScripts.Raiser::Call()")(this); }
};
TRANSIL_DEFINE_CLASS(Raiser, "TestScripts", "Raiser", "TestScripts", Object) { TRANSIL_METHOD(Call); }
}  // namespace

TEST(RuntimeApi, EngineFacingCallsNeverThrow)
{
    TestSupport::LogRecorder log;
    // Each of these four calls fails for its own reason and logs one line, which gives the count
    // of 4 checked below. The last two are a negative length and a null element class.
    EXPECT_EQ(nullptr, RuntimeApi::ObjectNew(IShape::StaticClass()));
    EXPECT_EQ(nullptr, RuntimeApi::ObjectNew(Broken::StaticClass()));
    EXPECT_EQ(nullptr, RuntimeApi::ArrayNew(ClassOf<int32_t>(), -1));
    EXPECT_EQ(nullptr, RuntimeApi::ArrayNew(nullptr, 1));
    EXPECT_EQ(4u, log.Stop().size());
    EXPECT_EQ(nullptr, RuntimeApi::StringNew(nullptr));
    // The length decides where the text ends, not the terminator: 2 bytes of "abc" give "ab".
    EXPECT_EQ("ab", String::ToUtf8(RuntimeApi::StringNewWithLength("abc", 2)));
    EXPECT_EQ(3, RuntimeApi::ArrayNew(ClassOf<float>(), 3)->Length());

    // A native function raises into the script that called it; the thunk hands it back.
    RegisterInternalCall("TestScripts.Raiser::Call", reinterpret_cast<const void*>(&RaisingNative));
    Object* exception = nullptr;
    // The exception passes from RaisingNative through the script method Call and arrives here as
    // an object. The stack trace checked below therefore lists the script method alone.
    Invoke(Raiser::StaticClass()->FindMethod("Call"), NewObject(Raiser::StaticClass()), nullptr, &exception);
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ("System.ArgumentException: from the engine", DescribeException(static_cast<Exception*>(exception)));
    EXPECT_EQ("TestScripts.Raiser:Call()\n", String::ToUtf8(static_cast<Exception*>(exception)->get_StackTrace()));
}
