/*
 * Gives the engine a plain function interface over the Transil runtime, with most functions
 * checking their arguments and forwarding to the heap, class, image or internal-call code.
 * Initialize sets g_RootDomain, and that pointer doubles as the started flag which
 * AddStartupCheck, AttachCurrentThread and IsInitialized read. Start-up checks gather in a
 * mutex-guarded list, run once the domain exists, and report to the log and to a test program's
 * hook. The allocation functions go through Contained, which turns an exception into a log line
 * and null.
 */
#include "Platform/Transil/RuntimeApi.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Class.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Internal/IoClasses.h"
#include "Platform/Transil/InternalCall.h"
#include "Platform/Transil/Log.h"

// Defined by test programs only (TestSupport/StartupChecks.cpp): where start-up check faults stop them.
extern "C" void VexilStartupChecksFailed(const char* faults) __attribute__((weak));

namespace RuntimeApi {

struct Domain {
    std::string name;
};

// One record per thread, valid while the thread is attached.
struct Thread {
    // The handle carries no state: only its address matters, and the heap keeps track of whether
    // the thread is attached.
    int unused;
};

namespace {
thread_local Thread t_Thread;
Domain* g_RootDomain = nullptr;
std::vector<std::string> g_Arguments;
// Points into the strings of g_Arguments, so it has to be rebuilt whenever that vector changes.
std::vector<const char*> g_ArgumentPointers;
std::mutex g_StartupChecksMutex;
std::vector<StartupCheck> g_StartupChecks;

// An added check's faults, logged (the layout faults are logged as each class is set up).
std::vector<std::string> RunCheck(StartupCheck check)
{
    std::vector<std::string> faults = check();
    for (const std::string& fault : faults)
        Transil::LogError("%s", fault.c_str());
    return faults;
}

void HandToTestProgram(const std::vector<std::string>& faults)
{
    // The hook is a weak symbol, so its address is null in a program that does not define it, and
    // the faults then stay in the log.
    if (faults.empty() || VexilStartupChecksFailed == nullptr)
        return;
    // Two faults "a" and "b" give "2 start-up check faults:", then each on its own line indented
    // by two spaces.
    std::string text = std::to_string(faults.size()) + " start-up check faults:";
    for (const std::string& fault : faults)
        text += "\n  " + fault;
    VexilStartupChecksFailed(text.c_str());
}
std::string g_Path1, g_Path2;
}  // namespace

void SetMemoryFunctions(const MemoryFunctions* functions) noexcept
{
    if (functions == nullptr)
        return;
    Transil::SetMemoryFunctions(Transil::MemoryFunctions{functions->allocate, functions->free,
                                                         functions->allocateZeroed, functions->reallocate});
}

Domain* Initialize(const char* rootDomainName) noexcept
{
    // A repeated call returns the existing domain and ignores the new name; the checks do not run
    // again.
    if (g_RootDomain)
        return g_RootDomain;
    Transil::Heap::Initialize();
    Transil::LinkIoClasses();
    g_RootDomain = new Domain{rootDomainName ? rootDomainName : ""};
    // Every call site has its function (logged only: a missing function raises at its call, and test
    // programs run without the engine's); then the start-up checks, which stop a test program.
    Transil::CheckInternalCalls();
    RunStartupChecks();
    return g_RootDomain;
}

void AddStartupCheck(StartupCheck check) noexcept
{
    if (check == nullptr)
        return;
    {
        // The lock covers only the search and the insertion. It is released before the check runs
        // below, and a duplicate returns without running again.
        std::lock_guard<std::mutex> lock(g_StartupChecksMutex);
        if (std::find(g_StartupChecks.begin(), g_StartupChecks.end(), check) != g_StartupChecks.end())
            return;
        g_StartupChecks.push_back(check);
    }
    if (g_RootDomain)
        HandToTestProgram(RunCheck(check));
}

std::vector<std::string> RunStartupChecks() noexcept
{
    // These layout faults are already in the log, so they are only added to the result here, while
    // RunCheck logs those of the added checks.
    std::vector<std::string> faults = Transil::Class::RecordFaults();
    std::vector<StartupCheck> checks;
    {
        std::lock_guard<std::mutex> lock(g_StartupChecksMutex);
        // The checks run from a copy, without the lock, because a check may itself call
        // AddStartupCheck, which takes the same non-recursive mutex. During Initialize the domain
        // is already set by then, so a check added that way runs at once although the copy lacks
        // it.
        checks = g_StartupChecks;
    }
    for (StartupCheck check : checks) {
        std::vector<std::string> found = RunCheck(check);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    HandToTestProgram(faults);
    return faults;
}

void Shutdown() noexcept
{
    if (!g_RootDomain)
        return;
    Transil::Heap::Collect();
}

bool IsInitialized() noexcept { return g_RootDomain != nullptr; }
void SetRuntimeOption(int) noexcept {}

void SetCommandLine(int argc, const char* const* argv) noexcept
{
    g_Arguments.clear();
    // A null entry becomes an empty string, which keeps the later arguments at their indexes; a
    // null argv gives an empty list.
    for (int i = 0; i < argc && argv; ++i)
        g_Arguments.emplace_back(argv[i] ? argv[i] : "");
    g_ArgumentPointers.clear();
    // The pointers are taken only after the last string is in place, since growth of g_Arguments
    // moves the strings and can invalidate earlier c_str() results.
    for (const std::string& argument : g_Arguments)
        g_ArgumentPointers.push_back(argument.c_str());
}

// The array handed out stays valid until the next SetCommandLine. A null argv asks for the count
// alone.
int GetCommandLine(const char* const** argv) noexcept
{
    if (argv)
        *argv = g_ArgumentPointers.data();
    return static_cast<int>(g_ArgumentPointers.size());
}

void SetDirectoryPath1(const char* path) noexcept { g_Path1 = path ? path : ""; }
void SetDirectoryPath2(const char* path) noexcept { g_Path2 = path ? path : ""; }
const char* GetDirectoryPath1() noexcept { return g_Path1.c_str(); }
const char* GetDirectoryPath2() noexcept { return g_Path2.c_str(); }

Domain* GetRootDomain() noexcept { return g_RootDomain; }
Domain* GetCurrentDomain() noexcept { return g_RootDomain; }
const char* DomainGetName(Domain* domain) noexcept { return domain ? domain->name.c_str() : ""; }

void AddInternalCall(const char* name, const void* function) noexcept { Transil::RegisterInternalCall(name, function); }

Transil::Image* OpenAssembly(Domain* domain, const char* name) noexcept
{
    // A null or empty name gives null without a log line, unlike an unknown name below.
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    (void)domain;
    Transil::Image* image = Transil::Image::Find(name);
    if (image == nullptr)
        Transil::LogError("Assembly %s is not compiled into this program", name);
    return image;
}

Thread* AttachCurrentThread(Domain* domain) noexcept
{
    if (g_RootDomain == nullptr || domain == nullptr) {
        Transil::LogError("AttachCurrentThread: the runtime is not started");
        return nullptr;
    }
    Transil::Heap::AttachThread();
    return &t_Thread;
}

void DetachThread(Thread* thread) noexcept
{
    // t_Thread has a different address in each live thread, so a handle from another running
    // thread, or null, fails this comparison.
    if (thread != &t_Thread) {
        Transil::LogError("DetachThread: a thread detaches only itself");
        return;
    }
    Transil::Heap::DetachThread();
}

Thread* GetCurrentThread() noexcept { return Transil::Heap::IsThreadAttached() ? &t_Thread : nullptr; }

int RunPendingFinalizers() noexcept { return Transil::Heap::RunPendingFinalizers(); }
void CollectGarbage() noexcept { Transil::Heap::Collect(); }

namespace {

// The return type is that of f, which must be a pointer type because a failure returns nullptr.
// The second handler takes every other C++ exception, which would otherwise reach the caller's
// noexcept and end the program.
template <class F>
auto Contained(const char* what, F&& f) noexcept -> decltype(f())
{
    try {
        return f();
    } catch (Transil::ScriptException& e) {
        Transil::LogError("%s: %s", what, Transil::DescribeException(e.Get()).c_str());
    } catch (...) {
        Transil::LogError("%s: a native exception", what);
    }
    return nullptr;
}

}  // namespace

Transil::Object* ObjectNew(Transil::Class* klass) noexcept
{
    return Contained("ObjectNew", [&] { return Transil::NewObject(klass); });
}
Transil::ArrayBase* ArrayNew(Transil::Class* elementClass, int32_t length) noexcept
{
    return Contained("ArrayNew", [&] { return Transil::ArrayBase::New(elementClass, length); });
}
Transil::String* StringNew(const char* utf8) noexcept
{
    return Contained("StringNew", [&] { return Transil::String::New(utf8); });
}
Transil::String* StringNewWithLength(const char* utf8, size_t length) noexcept
{
    return Contained("StringNewWithLength", [&] { return Transil::String::New(utf8, length); });
}
Transil::Exception* ExceptionNew(Transil::Class* exceptionClass, const char* message) noexcept
{
    return Contained("ExceptionNew", [&] { return Transil::NewException(exceptionClass, message); });
}
// Has neither noexcept nor Contained, because the exception must leave this function and unwind
// through the native caller to the invoke thunk.
void RaiseException(Transil::Exception* exception) { Transil::Throw(exception); }

}  // namespace RuntimeApi
