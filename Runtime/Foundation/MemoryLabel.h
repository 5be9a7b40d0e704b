#pragma once
// Memory labels and the labelled allocation API every engine allocation goes through.
#include "Runtime/Foundation/BaseAllocator.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

// A label names the owner of an allocation; the memory system maps it to the allocator serving it.
// Numbers 0..102 are built in; 103 and up are custom labels (reported as "Custom").
enum MemoryLabel : int32_t {
    kMemDefault = 0,
    kMemPermanent = 1,
    kMemNewDelete = 2,
    kMemMallocFree = 3,
    kMemThread = 4,
    kMemPVS = 5,
    kMemManager = 6,
    kMemDynamicGeometry = 7,
    kMemVertexData = 8,
    kMemImmediateGeometry = 9,
    kMemGeometry = 10,
    kMemBatchedGeometry = 11,
    kMemParticles = 12,
    kMemTexture = 13,
    kMemShader = 14,
    kMemTextureCache = 15,
    kMemGfxDevice = 16,
    kMemGfxThread = 17,
    kMemAnimation = 18,
    kMemAudio = 19,
    kMemAudioData = 20,
    kMemAudioProcessing = 21,
    kMemAudioTemp = 22,
    kMemAudioEngine = 23,
    kMemAudioEngineStream = 24,
    kMemAudioEngineSample = 25,
    kMemAudioEngineExtraDSP = 26,
    kMemFont = 27,
    kMemPhysics = 28,
    kMemPhysics2D = 29,
    kMemSerialization = 30,
    kMemInput = 31,
    kMemIO = 32,
    kMemIO2 = 33,
    kMemThreadStack = 34,
    kMemJobScheduler = 35,
    kMemTextAsset = 36,
    kMemGarbageCollector = 37,
    kMemGLib = 38,
    kMemGLibImage = 39,
    kMemTransil = 40,
    kMemTransilCode = 41,
    kMemScriptingNativeRuntime = 42,
    kMemBaseObject = 43,
    kMemResource = 44,
    kMemRenderer = 45,
    kMemTransform = 46,
    kMemFile = 47,
    kMemNetwork = 48,
    kMemWebCam = 49,
    kMemProfiler = 50,
    kMemMemoryProfiler = 51,
    kMemMemoryProfilerString = 52,
    kMemCulling = 53,
    kMemSkinning = 54,
    kMemTerrain = 55,
    kMemTerrainPhysics = 56,
    kMemShadow = 57,
    kMemSTL = 58,
    kMemString = 59,
    kMemStaticString = 60,
    kMemDynamicArray = 61,
    kMemUTF16String = 62,
    kMemUtility = 63,
    kMemCurl = 64,
    kMemPoolAlloc = 65,
    kMemAI = 66,
    kMemAssetServerCache = 67,
    kMemTypeTree = 68,
    kMemScriptManager = 69,
    kMemSubstance = 70,
    kMemSprites = 71,
    kMemGI = 72,
    kMemNetworkTransport = 73,
    kMemMultiDisplayRenderer = 74,
    kMemMultiDisplayInput = 75,
    kMemGPUMemory = 76,
    kMemEditorGui = 77,
    kMemEditorUtility = 78,
    kMemVersionControl = 79,
    kMemUndoBuffer = 80,
    kMemUndo = 81,
    kMemAssetDatabase = 82,
    kMemStreamingManager = 83,
    kMemPreviewImage = 84,
    kMemAssetImporter = 85,
    kMemFBXImporter = 86,
    kMemEditorGi = 87,
    kMemYaml = 88,
    kMemCADImporter = 89,
    kMemTempAlloc = 90,
    kMemTempJobAlloc = 91,
    kMemTempOverflow = 92,
    kMemPS3VideoMemory = 93,
    kMemPS3RingBuffers = 94,
    kMemPS3RSXBuffers = 95,
    kMemPS3DelayedRelease = 96,
    kMemPSP2GXMBuffers = 97,
    kMemPSP2GXMVertexData = 98,
    kMemWinRTTLS = 99,
    kMemXboxOneGpuMemory = 100,
    kMemGIS = 101,
    kMemInvalidAlloc = 102,
    kMemLabelCount = 103,
    kMemFirstCustomLabel = 103,
};

// Options of MallocWithLabel / ReallocWithLabel.
enum : int32_t {
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1,  // the caller accepts null; no out-of-memory report
};

// The label's name as reports show it; "Custom" above the built-in range.
const char* GetMemoryLabelName(MemoryLabel label);

// TempAlloc is a bump and a pop on the calling thread's stack, inlined at every call site so that the hit
// costs a few instructions and no call. Everything else (other labels, other alignments, a full stack, no
// stack) takes the routed path.
namespace TempAllocFastPath {
// The last 16 bytes before every user pointer of a thread stack.
struct Header {
    char* previousTop;
    uint32_t word;  // requested size << 1, bit 0 set once freed while blocks above it still live
    uint32_t unused;
};

// A thread stack's state as the inlined paths read it; StackAllocator owns it and keeps it current.
struct Stack {
    char* block;
    size_t blockSize;
    uintptr_t end;  // block + blockSize rounded down to 16: no 16-aligned block reaches past it
    char* top;      // user pointer of the newest live block; null when the stack is empty
    // Requested bytes of the live blocks << kCountBits | number of live blocks, so that one add keeps both
    // and one compare keeps the peak (the bytes dominate the comparison).
    uint64_t usage;
    uint64_t peakUsage;
};
constexpr int kCountBits = 30;
// Sizes are kept in 31 bits; a stack block of at most 16 GiB holds fewer than 2^29 blocks of 32 bytes and at
// most 2^34 requested bytes, so usage never carries out of either field.
constexpr size_t kLargestSize = (size_t(1) << 31) - 1;
constexpr size_t kLargestBlock = size_t(1) << 34;

// Through an integer, so that the compiler does not take the header for an access before some array.
inline Header* HeaderOf(const void* user) { return reinterpret_cast<Header*>(uintptr_t(user) - sizeof(Header)); }

inline uint64_t UsageOf(size_t size) { return (uint64_t(size) << kCountBits) + 1; }

// The calling thread's stack; null without one. Constant-initialised, so usable from the first allocation.
inline constinit thread_local Stack* t_Stack = nullptr;
// Whether the memory system is initialised: only then are thread stacks in service.
inline constinit bool g_Enabled = false;

// Where the next 16-aligned block would start.
__attribute__((always_inline)) inline uintptr_t NextUser(const Stack* stack)
{
    char* top = stack->top;
    const uintptr_t freePosition = top ? uintptr_t(top) + (HeaderOf(top)->word >> 1) : uintptr_t(stack->block);
    return ((freePosition + 15) & ~uintptr_t(15)) + sizeof(Header);
}

// Puts a block of size bytes (1 to kLargestSize) at user = NextUser(stack), which the caller has checked to fit.
__attribute__((always_inline)) inline void* PushAt(Stack* stack, uintptr_t user, size_t size)
{
    Header* header = HeaderOf(reinterpret_cast<void*>(user));
    header->previousTop = stack->top;
    header->word = uint32_t(size) << 1;
    stack->top = reinterpret_cast<char*>(user);
    const uint64_t usage = stack->usage + UsageOf(size);
    stack->usage = usage;
    if (usage > stack->peakUsage)
        stack->peakUsage = usage;
    return reinterpret_cast<void*>(user);
}

// A 16-aligned block of size bytes (1 to kLargestSize) on the stack, or null when it does not fit.
__attribute__((always_inline)) inline void* Push(Stack* stack, size_t size)
{
    const uintptr_t user = NextUser(stack);
    return user + size <= stack->end ? PushAt(stack, user, size) : nullptr;
}

// Frees a block inside the stack block: the top pops (with every freed block below it), any other is marked.
__attribute__((always_inline)) inline void Pop(Stack* stack, void* pointer)
{
    Header* header = HeaderOf(pointer);
    const uint32_t word = header->word;
    stack->usage -= UsageOf(word >> 1);
    if (__builtin_expect(pointer != stack->top, 0)) {
        header->word = word | 1;  // reclaimed once the blocks above it are gone
        return;
    }
    char* top = header->previousTop;
    while (top != nullptr && (HeaderOf(top)->word & 1) != 0)
        top = HeaderOf(top)->previousTop;
    stack->top = top;
}

inline bool InBlock(const Stack* stack, const void* pointer)
{
    return uintptr_t(pointer) - uintptr_t(stack->block) < stack->blockSize;
}
}  // namespace TempAllocFastPath

#if VEXIL_MALLOC_PASSTHROUGH
void* MallocWithLabel(size_t size, size_t alignment, MemoryLabel label, int32_t options = 0, const char* file = "", int line = 0);
void  FreeWithLabel(void* pointer, MemoryLabel label);
#else
void* MallocWithLabelRouted(size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file, int line);
void FreeWithLabelRouted(void* pointer, MemoryLabel label);

// Other labels' common requests (alignment up to 16) go from the call site straight to the label's
// allocator: one virtual call, nothing else to keep for the full routing, which a null result falls back to.
namespace LabelFastPath {
struct Entry {
    BaseAllocator* allocator;  // null: the full routing (not set up yet, or TempAlloc)
    bool directFree;           // frees skip the ownership test
};
// Written by the memory system on the main thread when it sets up and tears down its allocators, before
// any other thread allocates and after the last has.
inline constinit Entry g_Entries[kMemLabelCount] = {};
}  // namespace LabelFastPath

inline void* MallocWithLabel(size_t size, size_t alignment, MemoryLabel label, int32_t options = 0, const char* file = "", int line = 0)
{
    using namespace TempAllocFastPath;
    if (label == kMemTempAlloc && alignment <= 16 && size - 1 < kLargestSize) {
        Stack* stack = t_Stack;
        if (__builtin_expect(stack != nullptr && __atomic_load_n(&g_Enabled, __ATOMIC_RELAXED), 1)) {
            const uintptr_t user = NextUser(stack);
            if (__builtin_expect(user + size <= stack->end, 1))
                return PushAt(stack, user, size);
        }
    } else if (uint32_t(label) < uint32_t(kMemLabelCount) && alignment <= 16 && size != 0) {
        if (BaseAllocator* allocator = LabelFastPath::g_Entries[label].allocator) {
            if (void* pointer = allocator->Allocate(size, 16))
                return pointer;
        }
    }
    return MallocWithLabelRouted(size, alignment, label, options, file, line);
}

inline void FreeWithLabel(void* pointer, MemoryLabel label)
{
    using namespace TempAllocFastPath;
    // A block inside the caller's stack block goes back to that stack, initialised or not: only the stack
    // can take it.
    if (label == kMemTempAlloc) {
        Stack* stack = t_Stack;
        if (__builtin_expect(stack != nullptr && InBlock(stack, pointer), 1)) {
            Pop(stack, pointer);
            return;
        }
    } else if (uint32_t(label) < uint32_t(kMemLabelCount) && pointer != nullptr) {
        const LabelFastPath::Entry& entry = LabelFastPath::g_Entries[label];
        if (entry.allocator != nullptr) {
            if (entry.directFree) {
                entry.allocator->Deallocate(pointer);
                return;
            }
            // A block this label's allocator does not own was freed under a wrong label: the routing finds it.
            if (entry.allocator->DeallocateIfOwned(pointer))
                return;
        }
    }
    FreeWithLabelRouted(pointer, label);
}
#endif
void* ReallocWithLabel(void* pointer, size_t size, size_t alignment, MemoryLabel label, int32_t options = 0, const char* file = "", int line = 0);
void* CallocWithLabel(size_t count, size_t size, size_t alignment, MemoryLabel label, int32_t options = 0, const char* file = "", int line = 0);
void* NewWithLabel(size_t size, MemoryLabel label, int flag, size_t alignment, const char* file = "", int line = 0);
void  DeleteWithLabel(void* pointer, MemoryLabel label) noexcept;

// Labelled object creation: memory from NewWithLabel, constructed in place.
// Objects made this way are destroyed with VexilDelete under the same label.
template <class T, class... Args>
T* VexilNew(MemoryLabel label, Args&&... args)
{
    void* memory = NewWithLabel(sizeof(T), label, 0, alignof(T) < 16 ? 16 : alignof(T));
    if (memory == nullptr)
        return nullptr;
    return new (memory) T(std::forward<Args>(args)...);
}

template <class T>
void VexilDelete(T* object, MemoryLabel label)
{
    if (object == nullptr)
        return;
    object->~T();
    DeleteWithLabel(const_cast<void*>(static_cast<const void*>(object)), label);
}
