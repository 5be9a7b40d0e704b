#pragma once
// The garbage-collected heap: raw allocation, collection, GC handles, thread registration and
// finalizers.
//
// Roots are the stacks and registers of registered threads, the program's static data and the
// handle table. Memory from malloc (the engine's heap) is NOT scanned: engine memory must hold
// script objects through GC handles. Objects never move.
#include <cstddef>
#include <cstdint>

namespace Transil {

struct Object;

// Allocator hooks for Transil's own bookkeeping (handle tables, monitors of pointer-free objects,
// conversion buffers). Script objects always live on the collected heap. Install before Initialize.
struct MemoryFunctions {
    void* (*allocate)(size_t size);
    void (*free)(void* pointer);
    void* (*allocateZeroed)(size_t count, size_t size);
    void* (*reallocate)(void* pointer, size_t size);
};
void SetMemoryFunctions(const MemoryFunctions& functions) noexcept;
void* NativeAllocate(size_t size) noexcept;
void* NativeAllocateZeroed(size_t size) noexcept;
void NativeFree(void* pointer) noexcept;

namespace Heap {

// Starts the collector on the calling thread, which becomes the main thread (the thread
// finalizers run on). Idempotent. When the process exits from that thread, FinalizeAll runs.
void Initialize() noexcept;
bool IsInitialized() noexcept;
bool IsMainThread() noexcept;

// Raw collected memory, zero-filled. Scanned memory may hold references; atomic memory holds none
// and is not scanned. Both return null when the heap is exhausted.
void* Allocate(size_t size) noexcept;
void* AllocateAtomic(size_t size) noexcept;
// Scanned, never collected: freed only by FreeUncollectable.
void* AllocateUncollectable(size_t size) noexcept;
void FreeUncollectable(void* pointer) noexcept;
// Frees collected memory early; only when nothing refers to it any more.
void FreeEarly(void* pointer) noexcept;

// A full collection. On the main thread, pending finalizers run afterwards.
void Collect() noexcept;
// Runs the finalizers of collected objects; only on the main thread (elsewhere: nothing).
// The engine calls it once a frame. Returns the number run.
int RunPendingFinalizers() noexcept;
// Runs the finalizer of every object that still has one, reachable or not, once each (main thread
// only: elsewhere nothing). For the process's end, when no script code runs again: the objects
// stay readable, but what their finalizers released is gone.
void FinalizeAll() noexcept;
size_t HeapSize() noexcept;
// The heap's bytes in use: its size less its free blocks. A block holding one live object counts whole (its free
// room included), so right after a collection this is above what the live objects take, by as much as they are
// spread over the blocks.
size_t LiveBytes() noexcept;
// A full collection, then the bytes of the objects it found reachable (uncollectable blocks included), counted
// object by object: what a leak check across scene loads compares. No finalizer runs.
size_t ReachableBytes() noexcept;
uint64_t CollectionCount() noexcept;
// Bytes handed out by the collected heap since start-up (freed ones included): the difference across a piece of
// code is what it allocated.
uint64_t TotalBytesAllocated() noexcept;

// Collect every `allocations` object allocations (0 turns it off): for stress tests.
void SetStressInterval(uint32_t allocations) noexcept;

// Finalizer of one object, run on the main thread after the object became unreachable. Objects
// reachable from it stay alive until it has run. `unordered` allows cycles through the object.
using Finalizer = void (*)(void* object, void* data);
void RegisterFinalizer(Object* object, Finalizer finalizer, void* data, bool unordered = false) noexcept;

// Registers the calling thread with the collector (counted: nested attaches need as many
// detaches). A thread must be attached before it touches script objects.
void AttachThread() noexcept;
// Returns false when the thread was not attached.
bool DetachThread() noexcept;
bool IsThreadAttached() noexcept;
uint32_t ThreadAttachCount() noexcept;

// Calls `function` with the collector's allocation lock held (no collection can run meanwhile).
void WithCollectorLock(void (*function)(void* data), void* data) noexcept;

// True when `pointer` is the start of a block of the collected heap.
void* BlockStart(const void* pointer) noexcept;
bool IsPointerFree(const void* blockStart) noexcept;
size_t BlockSize(const void* blockStart) noexcept;

}  // namespace Heap

// GC handles keep objects alive (strong) or observe them (weak) from memory the collector does
// not scan. 0 is never a valid handle.
enum class HandleKind : uint32_t { Weak = 1, Strong = 2 };
uint32_t GCHandleNew(Object* object, HandleKind kind = HandleKind::Strong) noexcept;
void GCHandleFree(uint32_t handle) noexcept;
// The object; null for a weak handle whose object was collected, and for an invalid handle.
Object* GCHandleTarget(uint32_t handle) noexcept;
bool GCHandleIsValid(uint32_t handle) noexcept;
uint32_t GCHandleCount() noexcept;  // live handles, both kinds

// Scoped thread registration for threads the runtime did not start.
class ThreadScope {
public:
    ThreadScope() noexcept { Heap::AttachThread(); }
    ~ThreadScope() { Heap::DetachThread(); }
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;
};

}  // namespace Transil
