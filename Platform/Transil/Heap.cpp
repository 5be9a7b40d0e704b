#include "Platform/Transil/Heap.h"

#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "Platform/Transil/Internal/Gc.h"
#include "Platform/Transil/Log.h"
#include <gc/gc_mark.h>
#include <gc/javaxfc.h>

// The sections of the compiler's coverage instrumentation (a fuzz or coverage build): the per-edge counters and
// the table of their code addresses. The linker defines these bounds only where the sections exist.
extern "C" {
extern char __start___sancov_cntrs[] __attribute__((weak));
extern char __stop___sancov_cntrs[] __attribute__((weak));
extern char __start___sancov_pcs[] __attribute__((weak));
extern char __stop___sancov_pcs[] __attribute__((weak));
}

namespace Transil {
namespace {

MemoryFunctions g_Memory = {&std::malloc, &std::free, &std::calloc, &std::realloc};

std::atomic<bool> g_Initialized{false};
std::atomic<uint32_t> g_StressInterval{0};
std::atomic<uint32_t> g_StressCounter{0};
pthread_t g_MainThread;

struct ThreadState {
    uint32_t attachCount = 0;
    bool registeredByUs = false;
    bool isMain = false;
    // A thread that ends attached would stay in the collector's thread list, and the next
    // collection would try to stop a thread that no longer exists.
    ~ThreadState()
    {
        if (registeredByUs && attachCount > 0) {
            LogWarning("A thread ended while attached to the script runtime; it is detached now");
            GC_unregister_my_thread();
        }
    }
};
thread_local ThreadState t_Thread;

// The process's end: what the program's statics still reach is never collected (the scripts' singletons keep the
// last scene's objects), and its finalizers free engine memory (a coroutine's record, a curve's keys). Run after
// main returns, before the statics made before the collector are destroyed; only where finalizers run.
void FinalizeAllAtExit()
{
    if (pthread_equal(pthread_self(), g_MainThread))
        Heap::FinalizeAll();
}

// The coverage sections lie among the program's data, which the collector scans as roots at every collection, yet
// hold only counters and code addresses: some twenty megabytes in a fuzz build of the engine, scanned for nothing
// (most of a collection's time there). Left out of the roots.
void ExcludeCoverageSectionsFromRoots()
{
    const std::pair<char*, char*> sections[] = {{__start___sancov_cntrs, __stop___sancov_cntrs},
                                                {__start___sancov_pcs, __stop___sancov_pcs}};
    for (const auto& [start, stop] : sections)
        if (start != nullptr && stop > start)
            GC_exclude_static_roots(start, stop);
}

// Script objects are reached from the runtime's and the engine's own data (the program), from thread stacks and
// thread-locals and from the collector's memory (handles, statics' roots): never from a system library, which is
// handed none to keep (at the play-through's counts no word of any library's data points into the heap). The collector would scan every loaded library's writable data at every collection (a speech codec's
// tables alone are fifteen megabytes); it scans the program's and its own. The collector's path is found before it
// starts: the filter runs with the world stopped, where nothing may allocate.
const char* g_CollectorLibrary = nullptr;

void FindCollectorLibrary()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GC_malloc), &info) != 0)
        g_CollectorLibrary = info.dli_fname;
}

int GC_CALLBACK ScansLibraryData(const char* library, void*, size_t)
{
    if (library == nullptr || library[0] == '\0')
        return 1;  // the program itself
    return g_CollectorLibrary == nullptr || std::strcmp(g_CollectorLibrary, library) == 0;
}

// The program's thread-locals: another thread's lie at the top of its stack's mapping, scanned with its stack, but
// the first thread's lie in memory the loader mapped for them, which no root area covers. Added to the roots from
// the first thread (its block lasts as long as the process); the program comes first among the loaded objects.
int AddFirstThreadLocalsToRoots(dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
        return 1;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type == PT_TLS && segment.p_memsz > 0 && info->dlpi_tls_data != nullptr) {
            char* start = static_cast<char*>(info->dlpi_tls_data);
            GC_add_roots(start, start + segment.p_memsz);
        }
    }
    return 1;
}

void StressTick()
{
    uint32_t interval = g_StressInterval.load(std::memory_order_relaxed);
    if (interval != 0 && g_StressCounter.fetch_add(1, std::memory_order_relaxed) % interval == interval - 1)
        GC_gcollect();
}

// ---- GC handles ----
// Chunks never move once made, so a target is read without the table lock. Strong chunks are
// uncollectable scanned memory (they are roots); weak chunks are native memory the collector does
// not scan, their slots registered as disappearing links.
constexpr uint32_t kChunkBits = 12;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kMaxChunks = 1u << 14;  // 64M handles of each kind

struct HandleTable {
    std::atomic<Object**> chunks[kMaxChunks];
    uint8_t* inUse[kMaxChunks];
    uint32_t next = 0;
    std::vector<uint32_t> freeList;
    uint32_t live = 0;
};

std::mutex g_HandleMutex;
HandleTable g_Tables[2];  // 0 weak, 1 strong

HandleTable& TableFor(HandleKind kind) { return g_Tables[kind == HandleKind::Weak ? 0 : 1]; }

Object** SlotOf(HandleTable& table, uint32_t index)
{
    Object** chunk = table.chunks[index >> kChunkBits].load(std::memory_order_acquire);
    return chunk ? chunk + (index & (kChunkSize - 1)) : nullptr;
}

bool DecodeHandle(uint32_t handle, HandleKind& kind, uint32_t& index)
{
    uint32_t k = handle & 3u;
    if (k != 1 && k != 2)
        return false;
    kind = static_cast<HandleKind>(k);
    index = handle >> 2;
    HandleTable& table = TableFor(kind);
    // Read without the table lock by GCHandleTarget while another thread makes a handle.
    if (index >= __atomic_load_n(&table.next, __ATOMIC_ACQUIRE))
        return false;
    return true;
}

struct WeakRead {
    Object** slot;
    Object* result;
};

}  // namespace

void SetMemoryFunctions(const MemoryFunctions& functions) noexcept
{
    if (functions.allocate && functions.free && functions.allocateZeroed && functions.reallocate)
        g_Memory = functions;
    else
        LogError("SetMemoryFunctions: every function must be given; the defaults stay");
}
void* NativeAllocate(size_t size) noexcept { return g_Memory.allocate(size); }
void* NativeAllocateZeroed(size_t size) noexcept { return g_Memory.allocateZeroed(1, size); }
void NativeFree(void* pointer) noexcept
{
    if (pointer)
        g_Memory.free(pointer);
}

namespace Heap {

void Initialize() noexcept
{
    if (g_Initialized.load(std::memory_order_acquire))
        return;
    // As many markers as the processors the process may run on (the collector counts the machine's: pinned to 2
    // of 15 cores, 14 helper threads took turns on 2 cores in every collection); GC_MARKERS still decides.
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (std::getenv("GC_MARKERS") == nullptr && sched_getaffinity(0, sizeof(usable), &usable) == 0 &&
        CPU_COUNT(&usable) > 0)
        GC_set_markers_count(static_cast<unsigned>(CPU_COUNT(&usable)));
    FindCollectorLibrary();
    GC_register_has_static_roots_callback(&ScansLibraryData);
    GC_INIT();
    ExcludeCoverageSectionsFromRoots();
    if (getpid() == gettid())
        dl_iterate_phdr(&AddFirstThreadLocalsToRoots, nullptr);
    GC_allow_register_threads();
    // Finalizers run only when the main thread asks, so they never interrupt engine code.
    GC_set_finalize_on_demand(1);
    g_MainThread = pthread_self();
    t_Thread.isMain = true;
    t_Thread.attachCount = 1;
    g_Initialized.store(true, std::memory_order_release);
    std::atexit(&FinalizeAllAtExit);
}

bool IsInitialized() noexcept { return g_Initialized.load(std::memory_order_acquire); }
bool IsMainThread() noexcept { return t_Thread.isMain; }

void* Allocate(size_t size) noexcept
{
    StressTick();
    return GC_MALLOC(size);
}

void* AllocateAtomic(size_t size) noexcept
{
    StressTick();
    void* block = GC_MALLOC_ATOMIC(size);
    if (block)
        std::memset(block, 0, size);
    return block;
}

void* AllocateUncollectable(size_t size) noexcept { return GC_MALLOC_UNCOLLECTABLE(size); }
void FreeUncollectable(void* pointer) noexcept { GC_FREE(pointer); }
void FreeEarly(void* pointer) noexcept { GC_FREE(pointer); }

void Collect() noexcept
{
    GC_gcollect();
    if (IsMainThread())
        RunPendingFinalizers();
}

int RunPendingFinalizers() noexcept
{
    if (!IsMainThread())
        return 0;
    int total = 0;
    // A finalizer can make more garbage finalizable only after another collection; one pass.
    while (GC_should_invoke_finalizers()) {
        int ran = GC_invoke_finalizers();
        if (ran == 0)
            break;
        total += ran;
    }
    return total;
}

void FinalizeAll() noexcept
{
    if (!g_Initialized.load(std::memory_order_acquire) || !pthread_equal(pthread_self(), g_MainThread))
        return;
    GC_finalize_all();
}

size_t HeapSize() noexcept { return GC_get_heap_size(); }
size_t LiveBytes() noexcept
{
    // Both leave out the blocks given back to the system.
    const size_t size = GC_get_heap_size();
    const size_t free = GC_get_free_bytes();
    return size > free ? size - free : 0;
}
size_t ReachableBytes() noexcept
{
    size_t bytes = 0;
    GC_gcollect();
    // The collection's marks stand until the next one, which the allocation lock holds off; objects made since
    // are unmarked and not counted.
    GC_call_with_alloc_lock(
        [](void* total) -> void* {
            GC_enumerate_reachable_objects_inner(
                [](void*, size_t objectBytes, void* sum) { *static_cast<size_t*>(sum) += objectBytes; }, total);
            return nullptr;
        },
        &bytes);
    return bytes;
}
uint64_t CollectionCount() noexcept { return GC_get_gc_no(); }
uint64_t TotalBytesAllocated() noexcept { return GC_get_total_bytes(); }
void SetStressInterval(uint32_t allocations) noexcept
{
    g_StressInterval.store(allocations, std::memory_order_relaxed);
}

void RegisterFinalizer(Object* object, Finalizer finalizer, void* data, bool unordered) noexcept
{
    if (object == nullptr)
        return;
    if (unordered)
        GC_REGISTER_FINALIZER_NO_ORDER(object, finalizer, data, nullptr, nullptr);
    else
        GC_REGISTER_FINALIZER_IGNORE_SELF(object, finalizer, data, nullptr, nullptr);
}

void AttachThread() noexcept
{
    ThreadState& state = t_Thread;
    if (state.attachCount++ > 0)
        return;
    if (!GC_thread_is_registered()) {
        GC_stack_base base;
        if (GC_get_stack_base(&base) != GC_SUCCESS) {
            LogError("AttachThread: the stack of this thread cannot be found; it is not registered");
            return;
        }
        state.registeredByUs = GC_register_my_thread(&base) == GC_SUCCESS;
    }
}

bool DetachThread() noexcept
{
    ThreadState& state = t_Thread;
    if (state.attachCount == 0)
        return false;
    if (--state.attachCount > 0 || state.isMain) {
        if (state.isMain && state.attachCount == 0)
            state.attachCount = 1;  // the main thread stays registered
        return true;
    }
    if (state.registeredByUs)
        GC_unregister_my_thread();
    state.registeredByUs = false;
    return true;
}

bool IsThreadAttached() noexcept { return t_Thread.attachCount > 0; }
uint32_t ThreadAttachCount() noexcept { return t_Thread.attachCount; }

void WithCollectorLock(void (*function)(void* data), void* data) noexcept
{
    struct Call {
        void (*function)(void*);
        void* data;
    } call{function, data};
    GC_call_with_alloc_lock(
        [](void* p) -> void* {
            Call* c = static_cast<Call*>(p);
            c->function(c->data);
            return nullptr;
        },
        &call);
}

void* BlockStart(const void* pointer) noexcept { return GC_base(const_cast<void*>(pointer)); }
bool IsPointerFree(const void* blockStart) noexcept
{
    return GC_get_kind_and_size(blockStart, nullptr) == 0 /* pointer-free kind */;
}
size_t BlockSize(const void* blockStart) noexcept { return GC_size(blockStart); }

}  // namespace Heap

uint32_t GCHandleNew(Object* object, HandleKind kind) noexcept
{
    if (kind != HandleKind::Weak && kind != HandleKind::Strong)
        return 0;
    std::lock_guard<std::mutex> lock(g_HandleMutex);
    HandleTable& table = TableFor(kind);
    uint32_t index;
    if (!table.freeList.empty()) {
        index = table.freeList.back();
        table.freeList.pop_back();
    } else {
        index = table.next;
        uint32_t chunk = index >> kChunkBits;
        if (chunk >= kMaxChunks) {
            LogError("GCHandleNew: the handle table is full");
            return 0;
        }
        if (table.chunks[chunk].load(std::memory_order_relaxed) == nullptr) {
            size_t bytes = kChunkSize * sizeof(Object*);
            Object** slots = static_cast<Object**>(kind == HandleKind::Strong ? Heap::AllocateUncollectable(bytes)
                                                                              : NativeAllocateZeroed(bytes));
            uint8_t* used = static_cast<uint8_t*>(NativeAllocateZeroed(kChunkSize));
            if (slots == nullptr || used == nullptr) {
                LogError("GCHandleNew: out of memory");
                return 0;
            }
            table.inUse[chunk] = used;
            table.chunks[chunk].store(slots, std::memory_order_release);
        }
        __atomic_store_n(&table.next, table.next + 1, __ATOMIC_RELEASE);
    }
    Object** slot = SlotOf(table, index);
    __atomic_store_n(slot, object, __ATOMIC_RELEASE);  // targets are read without the lock
    if (kind == HandleKind::Weak && object != nullptr)
        GC_GENERAL_REGISTER_DISAPPEARING_LINK(reinterpret_cast<void**>(slot), object);
    table.inUse[index >> kChunkBits][index & (kChunkSize - 1)] = 1;
    ++table.live;
    return (index << 2) | static_cast<uint32_t>(kind);
}

void GCHandleFree(uint32_t handle) noexcept
{
    HandleKind kind;
    uint32_t index;
    std::lock_guard<std::mutex> lock(g_HandleMutex);
    if (!DecodeHandle(handle, kind, index)) {
        if (handle != 0)
            LogError("GCHandleFree: %u is not a handle", handle);
        return;
    }
    HandleTable& table = TableFor(kind);
    uint8_t& used = table.inUse[index >> kChunkBits][index & (kChunkSize - 1)];
    if (!used) {
        LogError("GCHandleFree: handle %u was already freed", handle);
        return;
    }
    Object** slot = SlotOf(table, index);
    if (kind == HandleKind::Weak)
        GC_unregister_disappearing_link(reinterpret_cast<void**>(slot));
    __atomic_store_n(slot, static_cast<Object*>(nullptr), __ATOMIC_RELEASE);
    used = 0;
    --table.live;
    table.freeList.push_back(index);
}

Object* GCHandleTarget(uint32_t handle) noexcept
{
    HandleKind kind;
    uint32_t index;
    if (!DecodeHandle(handle, kind, index))
        return nullptr;
    Object** slot = SlotOf(TableFor(kind), index);
    if (slot == nullptr)
        return nullptr;
    if (kind == HandleKind::Strong)
        return __atomic_load_n(slot, __ATOMIC_ACQUIRE);
    // The collector clears dead links after marking with the world running again; reading under
    // its lock keeps us from picking up an object it is about to free.
    WeakRead read{slot, nullptr};
    GC_call_with_alloc_lock(
        [](void* p) -> void* {
            WeakRead* r = static_cast<WeakRead*>(p);
            r->result = __atomic_load_n(r->slot, __ATOMIC_ACQUIRE);
            return nullptr;
        },
        &read);
    return read.result;
}

bool GCHandleIsValid(uint32_t handle) noexcept
{
    HandleKind kind;
    uint32_t index;
    std::lock_guard<std::mutex> lock(g_HandleMutex);
    if (!DecodeHandle(handle, kind, index))
        return false;
    return TableFor(kind).inUse[index >> kChunkBits][index & (kChunkSize - 1)] != 0;
}

uint32_t GCHandleCount() noexcept
{
    std::lock_guard<std::mutex> lock(g_HandleMutex);
    return g_Tables[0].live + g_Tables[1].live;
}

}  // namespace Transil
