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
    kMemTextureKit = 70,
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
    // block + blockSize rounded down to 16: no 16-aligned block reaches past it. 0 while the stack takes no
    // pushes (the memory system shut down), so the fit test alone refuses them.
    uintptr_t end;
    char* top;  // user pointer of the newest live block; null when the stack is empty
    // The live blocks' usage, requested bytes << kCountBits | number of blocks, is peakUsage - headroom. A push
    // takes its usage out of the headroom and only a push that finds too little raises the peak: one
    // subtraction keeps the usage and the peak together (the bytes dominate the comparison).
    uint64_t peakUsage;
    uint64_t headroom;
};
constexpr int kCountBits = 30;
// Sizes are kept in 31 bits; a stack block of at most 16 GiB holds fewer than 2^29 blocks of 32 bytes and at
// most 2^34 requested bytes, so the usage never carries out of either field.
constexpr size_t kLargestSize = (size_t(1) << 31) - 1;
constexpr size_t kLargestBlock = size_t(1) << 34;

// Through an integer, so that the compiler does not take the header for an access before some array.
inline Header* HeaderOf(const void* user) { return reinterpret_cast<Header*>(uintptr_t(user) - sizeof(Header)); }

inline uint64_t UsageOf(size_t size) { return (uint64_t(size) << kCountBits) + 1; }

// The calling thread's stack state, kept in the thread's own storage so that the inlined paths reach it
// without loading a pointer first. A thread without a stack keeps it all zero: no block and no room, so the
// inlined paths miss on their own tests (nothing fits, nothing is the top or inside the block) and never
// write to it. Constant-initialised, so usable from the first allocation.
inline constinit thread_local Stack t_Stack = {};
// Whether the memory system is initialised. The inlined paths do not read it: a stack serves them only once
// it is set, and the shutdown that clears it closes every stack.
inline constinit bool g_Enabled = false;

// Where the next 16-aligned block would start: 16 bytes of header past the end of the top, rounded up to 16.
__attribute__((always_inline)) inline uintptr_t NextUser(const Stack* stack)
{
    char* top = stack->top;
    const uintptr_t freePosition = top ? uintptr_t(top) + (HeaderOf(top)->word >> 1) : uintptr_t(stack->block);
    return (freePosition + sizeof(Header) + 15) & ~uintptr_t(15);
}

__attribute__((always_inline)) inline void AddUsage(Stack* stack, uint64_t usage)
{
    uint64_t headroom;
    if (__builtin_expect(__builtin_sub_overflow(stack->headroom, usage, &headroom), 0)) {
        stack->peakUsage -= headroom;  // headroom wrapped to minus the excess over the old peak
        headroom = 0;
    }
    stack->headroom = headroom;
}

inline void RemoveUsage(Stack* stack, uint64_t usage) { stack->headroom += usage; }

// Puts a block of size bytes (1 to kLargestSize) at user, its header right below, which the caller has checked
// to fit (16-aligned blocks go at NextUser(stack)).
__attribute__((always_inline)) inline void* PushAt(Stack* stack, uintptr_t user, size_t size)
{
    Header* header = HeaderOf(reinterpret_cast<void*>(user));
    const uint64_t usage = UsageOf(size);
    header->previousTop = stack->top;
    header->word = uint32_t(usage >> (kCountBits - 1));  // size << 1: one value to keep per size, not two
    stack->top = reinterpret_cast<char*>(user);
    AddUsage(stack, usage);
    return reinterpret_cast<void*>(user);
}

// A 16-aligned block of size bytes (1 to kLargestSize) on the stack, or null when it does not fit.
__attribute__((always_inline)) inline void* Push(Stack* stack, size_t size)
{
    const uintptr_t user = NextUser(stack);
    return user + size <= stack->end ? PushAt(stack, user, size) : nullptr;
}

// Makes top, the block under a popped one, the stack's top once every freed block from it down is popped too.
// Out of line and the last step of a pop, so that the inlined pop keeps nothing across the call.
void PopFreedBlocks(Stack* stack, char* top);

// Frees the top block (pointer == stack->top, not null) and with it every freed block right below.
__attribute__((always_inline)) inline void PopTop(Stack* stack, void* pointer)
{
    Header* header = HeaderOf(pointer);
    // A live block's bit 0 is clear, so the word is the size << 1 as it stands.
    RemoveUsage(stack, (uint64_t(header->word) << (kCountBits - 1)) + 1);
    char* top = header->previousTop;
    if (__builtin_expect(top != nullptr && (HeaderOf(top)->word & 1) != 0, 0))
        PopFreedBlocks(stack, top);
    else
        stack->top = top;
}

// Frees a live block below the top: it stays in the chain, marked, until the blocks above it go.
inline void MarkFreed(Stack* stack, void* pointer)
{
    Header* header = HeaderOf(pointer);
    RemoveUsage(stack, UsageOf(header->word >> 1));
    header->word |= 1;
}

inline bool InBlock(const Stack* stack, const void* pointer)
{
    return uintptr_t(pointer) - uintptr_t(stack->block) < stack->blockSize;
}

// Frees a live block inside the stack block: the top pops, any other is marked.
inline void Pop(Stack* stack, void* pointer)
{
    if (pointer == stack->top)
        PopTop(stack, pointer);
    else
        MarkFreed(stack, pointer);
}
}  // namespace TempAllocFastPath

#if VEXIL_MALLOC_PASSTHROUGH
void* MallocWithLabel(size_t size, size_t alignment, MemoryLabel label, int32_t options = 0, const char* file = "",
                      int line = 0);
void FreeWithLabel(void* pointer, MemoryLabel label);
#else
void* MallocWithLabelRouted(size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file,
                            int line);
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

inline void* MallocWithLabel(size_t size, size_t alignment, MemoryLabel label, int32_t options = 0,
                             const char* file = "", int line = 0)
{
    using namespace TempAllocFastPath;
    if (label == kMemTempAlloc && alignment <= 16 && size - 1 < kLargestSize) {
        Stack* stack = &t_Stack;
        const uintptr_t user = NextUser(stack);
        if (__builtin_expect(user + size <= stack->end, 1))
            return PushAt(stack, user, size);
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
    // can take it. The top first: it is the common free and needs no range test.
    if (label == kMemTempAlloc) {
        Stack* stack = &t_Stack;
        if (__builtin_expect(pointer == stack->top && pointer != nullptr, 1)) {
            PopTop(stack, pointer);
            return;
        }
        if (InBlock(stack, pointer)) {
            MarkFreed(stack, pointer);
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
void* ReallocWithLabel(void* pointer, size_t size, size_t alignment, MemoryLabel label, int32_t options = 0,
                       const char* file = "", int line = 0);
void* CallocWithLabel(size_t count, size_t size, size_t alignment, MemoryLabel label, int32_t options = 0,
                      const char* file = "", int line = 0);
void* NewWithLabel(size_t size, MemoryLabel label, int flag, size_t alignment, const char* file = "", int line = 0);
void DeleteWithLabel(void* pointer, MemoryLabel label) noexcept;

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
