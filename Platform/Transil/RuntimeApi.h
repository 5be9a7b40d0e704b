#pragma once
// The runtime interface the engine's scripting bridge calls. Every function is noexcept: failures
// give null, 0 or false and are logged through the log hook.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Transil {
class Class;
class Image;
struct Object;
struct String;
struct ArrayBase;
struct Exception;
}  // namespace Transil

namespace RuntimeApi {

// Opaque runtime handles.
struct Domain;
struct Thread;
struct ReachabilityScan;

struct MemoryFunctions {
    void* (*allocate)(size_t size);
    void (*free)(void* pointer);
    void* (*allocateZeroed)(size_t count, size_t size);
    void* (*reallocate)(void* pointer, size_t size);
};

// Before Initialize: the allocator Transil uses for its own bookkeeping.
void SetMemoryFunctions(const MemoryFunctions* functions) noexcept;
// Starts the runtime on the calling thread (the main thread) and creates the root domain, then runs the
// start-up checks. Internal calls registered before this are resolvable at once. Idempotent.
Domain* Initialize(const char* rootDomainName) noexcept;

// The start-up checks: every record covers its class's layout, and every check added here holds (a check
// returns the faults it finds, one text each). Initialize runs them; a check added after it runs at once (adding
// one twice adds it once). Faults are logged. A test program stops on them too: one that defines
// `extern "C" void VexilStartupChecksFailed(const char* faults)` (every test executable does, failing the test
// that started the runtime) gets them all in one text.
using StartupCheck = std::vector<std::string> (*)();
void AddStartupCheck(StartupCheck check) noexcept;
// Runs every start-up check now and reports as Initialize does; the faults found.
std::vector<std::string> RunStartupChecks() noexcept;
void Shutdown() noexcept;
bool IsInitialized() noexcept;
void SetRuntimeOption(int option) noexcept;
void SetCommandLine(int argc, const char* const* argv) noexcept;
int GetCommandLine(const char* const** argv) noexcept;
void SetDirectoryPath1(const char* path) noexcept;
void SetDirectoryPath2(const char* path) noexcept;
const char* GetDirectoryPath1() noexcept;
const char* GetDirectoryPath2() noexcept;

Domain* GetRootDomain() noexcept;
Domain* GetCurrentDomain() noexcept;
const char* DomainGetName(Domain* domain) noexcept;

// "namespace.Class::method" (no parameter list).
void AddInternalCall(const char* name, const void* function) noexcept;

// Opens an assembly by file name ("Game.dll", a path or a bare name): there are no
// assembly files, the image compiled into the program of that name is returned; null when the
// program has none.
Transil::Image* OpenAssembly(Domain* domain, const char* name) noexcept;

// Threads: the calling thread attaches itself (counted); null when the runtime is not started.
Thread* AttachCurrentThread(Domain* domain) noexcept;
void DetachThread(Thread* thread) noexcept;
Thread* GetCurrentThread() noexcept;  // null when the calling thread is not attached

// Allocation for engine code: a script exception (out of memory, an abstract class, a throwing
// static initialiser) is logged and gives null instead of unwinding into the engine.
Transil::Object* ObjectNew(Transil::Class* klass) noexcept;
Transil::ArrayBase* ArrayNew(Transil::Class* elementClass, int32_t length) noexcept;
Transil::String* StringNew(const char* utf8) noexcept;
Transil::String* StringNewWithLength(const char* utf8, size_t length) noexcept;
// The exception object of the class with the message, for RaiseException; null when it cannot be
// made.
Transil::Exception* ExceptionNew(Transil::Class* exceptionClass, const char* message) noexcept;
// Throws the script exception into the calling script code (native functions of internal calls
// only: the invoke thunk around them catches it). Never returns.
[[noreturn]] void RaiseException(Transil::Exception* exception);

// Runs collected objects' finalizers (main thread only; the engine calls it once a frame).
int RunPendingFinalizers() noexcept;
void CollectGarbage() noexcept;

// Reachability scans for the unused-asset sweep: objects reachable from the given script objects
// and from static fields of initialised classes are visited once each; those that are instances of
// one of the `reportClasses` are handed to the callback in batches (and at the end).
using ReachabilityCallback = void (*)(Transil::Object** objects, uint32_t count, void* userData);
ReachabilityScan* ReachabilityScanBegin(Transil::Class* const* reportClasses, uint32_t classCount,
                                        ReachabilityCallback callback, void* userData, uint32_t sizeHint = 0) noexcept;
void ReachabilityScanFromObject(Transil::Object* object, ReachabilityScan* scan) noexcept;
void ReachabilityScanFromStatics(ReachabilityScan* scan) noexcept;
void ReachabilityScanEnd(ReachabilityScan* scan) noexcept;

}  // namespace RuntimeApi
