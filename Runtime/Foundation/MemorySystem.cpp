#include "Runtime/Foundation/MemorySystem.h"

#include "Runtime/Foundation/DynamicHeapAllocator.h"
#include "Runtime/Foundation/Internal/IphoneNewLabelAllocator.h"
#include "Runtime/Foundation/Internal/MemorySystemInline.h"
#include "Runtime/Foundation/Internal/StackAllocator.h"
#include "Runtime/Foundation/Internal/TLSAllocator.h"
#include "Runtime/Foundation/Internal/ThreadsafeLinearAllocator.h"
#include "Runtime/Foundation/Internal/VexilDefaultAllocator.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Thread.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <pthread.h>

// Defined beside the global operator new and delete; referencing it keeps their object file in every link
// that uses the memory system, so no allocation of the process bypasses the front end.
extern const int g_GlobalNewDeleteRoutedThroughLabels;
const int* volatile g_KeepGlobalNewDelete = &g_GlobalNewDeleteRoutedThroughLabels;

namespace {
// The memory system and the allocators it creates at start-up live in one static area, handed out front to
// back in creation order and never freed: the heap is reached through them, so they cannot come from it.
constexpr size_t StaticSlot(size_t size) { return (size + 15) & ~size_t(15); }
constexpr size_t kStaticAreaSize = StaticSlot(sizeof(MemorySystem)) + StaticSlot(sizeof(DynamicHeapAllocator)) +
                                   4 * StaticSlot(sizeof(VexilDefaultAllocator)) + StaticSlot(sizeof(TLSAllocator)) +
                                   StaticSlot(sizeof(ThreadsafeLinearAllocator)) +
                                   StaticSlot(sizeof(IphoneNewLabelAllocator));
alignas(64) unsigned char s_StaticArea[kStaticAreaSize];
size_t s_StaticAreaUsed = 0;

void* ReserveStaticArea(size_t size)
{
    void* memory = s_StaticArea + s_StaticAreaUsed;
    s_StaticAreaUsed += StaticSlot(size);
    VEXIL_ASSERT(s_StaticAreaUsed <= kStaticAreaSize);
    return memory;
}

template <class T, class... Args>
T* PlaceInStaticArea(Args... args)
{
    return new (ReserveStaticArea(sizeof(T))) T(args...);
}

pthread_once_t s_InstanceOnce = PTHREAD_ONCE_INIT;

constexpr size_t kMainThreadStackSize = 1024 * 1024;
constexpr size_t kWorkerThreadStackSize = 64 * 1024;
constexpr uint32_t kLastCustomFreeListLink = MemorySystem::kCustomAllocatorSlots;

// Up to a multiple of 16 and at least 16; 0 counts as "no preference".
size_t RoundAllocatorAlignment(size_t alignment) { return alignment == 0 ? 16 : ((alignment - 1) | 15) + 1; }
}  // namespace

MemorySystem* MemorySystem::s_Instance = nullptr;

MemorySystem* MemorySystem::CreateInstance()
{
    pthread_once(&s_InstanceOnce, [] {
        __atomic_store_n(&s_Instance, new (ReserveStaticArea(sizeof(MemorySystem))) MemorySystem(), __ATOMIC_RELEASE);
    });
    return __atomic_load_n(&s_Instance, __ATOMIC_ACQUIRE);
}

MemorySystem::MemorySystem()
{
    m_FallbackAllocator = PlaceInStaticArea<DynamicHeapAllocator>(size_t(1024 * 1024), size_t(0), true,
                                                                  static_cast<void*>(nullptr), "ALLOC_FALLBACK");
    for (int i = 0; i < kCustomAllocatorSlots; ++i)
        m_CustomAllocators[i] = uintptr_t(i + 1);
    for (LabelEntry& entry : m_Labels)
        entry = {m_FallbackAllocator, 0};
}

void MemorySystem::AddAllocator(BaseAllocator* allocator)
{
    if (m_NumAllocators < kMaxAllocators)
        m_Allocators[m_NumAllocators++] = allocator;
}

BaseAllocator* MemorySystem::GetAllocatorForLabel(MemoryLabel label)
{
    if (uint32_t(label) < uint32_t(kMemLabelCount))
        return m_Labels[label].allocator;
    // No operation claims custom slots yet; a custom label without an allocator is served like Default.
    const uint32_t slot = uint32_t(label) - uint32_t(kMemFirstCustomLabel);
    if (slot < uint32_t(kCustomAllocatorSlots)) {
        AutoLock lock(m_CustomAllocatorMutex);
        if (m_CustomAllocators[slot] > kLastCustomFreeListLink)
            return reinterpret_cast<BaseAllocator*>(m_CustomAllocators[slot]);
    }
    return m_Labels[kMemDefault].allocator;
}

void* MemorySystem::Failed(size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file,
                           int line)
{
    if ((options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        ReportOutOfMemory(size, alignment, label, line, file);
    return nullptr;
}

// The TempAlloc hot path is kept apart from the general routing so that it runs without a stack frame: one
// load of the thread's stack, a bump or a pop.
void* MemorySystem::Allocate(size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file,
                             int line)
{
    if (void* pointer = TryAllocateTemp(size, alignment, label))
        return pointer;
    return AllocateRouted(size, alignment, label, options, file, line);
}

void* MemorySystem::AllocateSlow(size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file,
                                 int line)
{
    return Get().AllocateRouted(size, alignment, label, options, file, line);
}

void MemorySystem::DeallocateSlow(void* pointer, MemoryLabel label) { Get().DeallocateRouted(pointer, label); }

// The labels' direct paths (MemoryLabel.h) serve the engine's one instance: an instance made for a test
// keeps to its own calls.
void MemorySystem::PublishDirectLabels(bool enabled)
{
#if !VEXIL_MALLOC_PASSTHROUGH
    if (this != __atomic_load_n(&s_Instance, __ATOMIC_ACQUIRE))
        return;
    for (int label = 0; label < kMemLabelCount; ++label) {
        const bool direct = enabled && label != kMemTempAlloc;
        LabelFastPath::g_Entries[label] = {direct ? m_Labels[label].allocator : nullptr,
                                           (m_Labels[label].flags & kLabelDirectFree) != 0};
    }
#else
    (void)enabled;  // every request goes to malloc
#endif
}

void* MemorySystem::AllocateRouted(size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file,
                                   int line)
{
    if (size == 0)
        size = 1;
    alignment = RoundAllocatorAlignment(alignment);
    if (!IsInitialized()) {
        void* pointer = m_FallbackAllocator->Allocate(size, alignment);
        return pointer ? pointer : Failed(size, alignment, label, options, file, line);
    }
    if (label == kMemTempAlloc) {
        if (StackAllocator* stack = t_ThreadTempStack) {
            if (void* pointer = stack->Allocate(size, alignment))  // on the stack, else its overflow
                return pointer;
        }
        // A thread without a stack, or a stack whose overflow failed, is served from Default.
        label = kMemDefault;
    }
    void* pointer = GetAllocatorForLabel(label)->Allocate(size, alignment);
    return pointer ? pointer : Failed(size, alignment, label, options, file, line);
}

void MemorySystem::Deallocate(void* pointer, MemoryLabel label)
{
    if (!TryDeallocateTemp(pointer, label))
        DeallocateRouted(pointer, label);
}

void MemorySystem::DeallocateRouted(void* pointer, MemoryLabel label)
{
    if (pointer == nullptr)
        return;
    if (!IsInitialized()) {
        DeallocateFromOwner(pointer);
        return;
    }
    if (label == kMemTempAlloc) {
        StackAllocator* stack = t_ThreadTempStack;
        if (stack != nullptr && stack->DeallocateIfOwned(pointer))
            return;
        label = kMemDefault;
    }
    if (uint32_t(label) < uint32_t(kMemLabelCount) && (m_Labels[label].flags & kLabelDirectFree)) {
        m_Labels[label].allocator->Deallocate(pointer);
        return;
    }
    if (!GetAllocatorForLabel(label)->DeallocateIfOwned(pointer))
        DeallocateFromOwner(pointer);
}

void* MemorySystem::Reallocate(void* pointer, size_t size, size_t alignment, MemoryLabel label, int32_t options,
                               const char* file, int line)
{
    for (;;) {
        if (pointer == nullptr)
            return Allocate(size, alignment, label, options, file, line);
        if (size == 0) {
            Deallocate(pointer, label);
            return nullptr;
        }
        alignment = RoundAllocatorAlignment(alignment);
        if (!IsInitialized()) {
            void* moved = m_FallbackAllocator->Reallocate(pointer, size, alignment);
            return moved ? moved : Failed(size, alignment, label, options, file, line);
        }
        const bool builtIn = uint32_t(label) < uint32_t(kMemLabelCount);
        if (builtIn && (m_Labels[label].flags & kLabelDirectFree)) {
            BaseAllocator* allocator = label == kMemTempAlloc ? m_ThreadTempAllocator : m_Labels[label].allocator;
            if (void* moved = allocator->Reallocate(pointer, size, alignment))
                return moved;
            label = kMemDefault;
            continue;
        }
        BaseAllocator* allocator = GetAllocatorForLabel(label);
        if (allocator->Contains(pointer)) {
            void* moved = allocator->Reallocate(pointer, size, alignment);
            return moved ? moved : Failed(size, alignment, label, options, file, line);
        }
        // Freed under the wrong label: move it out of its real owner. A pointer nobody owns has no known size
        // and is left as it is.
        BaseAllocator* owner = FindOwningAllocator(pointer);
        if (owner == nullptr)
            return nullptr;
        void* moved = Allocate(size, alignment, label, options, file, line);
        if (moved == nullptr)
            return nullptr;
        const size_t oldSize = owner->GetPtrSize(pointer);
        memcpy(moved, pointer, oldSize < size ? oldSize : size);
        owner->Deallocate(pointer);
        return moved;
    }
}

void MemorySystem::DeallocateFromOwner(void* pointer)
{
    if (pointer == nullptr)
        return;
    // A pointer that no allocator owns never came from the engine's allocators; handing it to the system
    // heap could free a block at a wrong address, so it is left alone.
    if (BaseAllocator* owner = FindOwningAllocator(pointer))
        owner->Deallocate(pointer);
}

BaseAllocator* MemorySystem::FindOwningAllocator(const void* pointer)
{
    for (int i = 0; i < m_NumAllocators; ++i) {
        BaseAllocator* allocator = m_Allocators[i];
        if (allocator->IsAvailable() && allocator->Contains(pointer))
            return allocator;
    }
    if (m_FallbackAllocator->Contains(pointer))
        return m_FallbackAllocator;
    {
        AutoLock lock(m_CustomAllocatorMutex);
        for (uintptr_t slot : m_CustomAllocators) {
            if (slot > kLastCustomFreeListLink && reinterpret_cast<BaseAllocator*>(slot)->Contains(pointer))
                return reinterpret_cast<BaseAllocator*>(slot);
        }
    }
    if (m_ThreadTempAllocator != nullptr && m_ThreadTempAllocator->Contains(pointer))
        return m_ThreadTempAllocator;
    return nullptr;
}

void MemorySystem::CreateAllocators()
{
    if (m_AllocatorsCreated)
        return;
    BaseAllocator* defaultAllocator = PlaceInStaticArea<VexilDefaultAllocator>("ALLOC_DEFAULT");
    AddAllocator(defaultAllocator);
    for (LabelEntry& entry : m_Labels)
        entry = {defaultAllocator, 0};

    m_ThreadTempAllocator = PlaceInStaticArea<TLSAllocator>("ALLOC_TEMP_THREAD");
    m_Labels[kMemTempAlloc] = {m_ThreadTempAllocator, kLabelDirectFree};

    BaseAllocator* tempJob = PlaceInStaticArea<ThreadsafeLinearAllocator>(256 * 1024, 64, "ALLOC_TEMP_JOB");
    AddAllocator(tempJob);
    m_Labels[kMemTempJobAlloc] = {tempJob, kLabelDirectFree};
    m_Labels[kMemTempOverflow].flags |= kLabelDirectFree;

    BaseAllocator* newDelete = PlaceInStaticArea<IphoneNewLabelAllocator>("IOS new_delete");
    AddAllocator(newDelete);
    m_Labels[kMemNewDelete].allocator = newDelete;

    BaseAllocator* gameObject = PlaceInStaticArea<VexilDefaultAllocator>("ALLOC_GAMEOBJECT");
    BaseAllocator* gfx = PlaceInStaticArea<VexilDefaultAllocator>("ALLOC_GFX");
    BaseAllocator* profiler = PlaceInStaticArea<VexilDefaultAllocator>("ALLOC_PROFILER");
    AddAllocator(gameObject);
    AddAllocator(gfx);
    AddAllocator(profiler);
    for (MemoryLabel label :
         {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry, kMemBatchedGeometry, kMemTexture})
        m_Labels[label].allocator = gfx;
    m_Labels[kMemBaseObject].allocator = gameObject;
    for (MemoryLabel label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        m_Labels[label].allocator = profiler;

    m_AllocatorsCreated = true;
    PublishDirectLabels(true);
    __atomic_store_n(&TempAllocFastPath::g_Enabled, true, __ATOMIC_RELAXED);
}

void MemorySystem::InitializeThreadTempAllocator(size_t size)
{
    const bool mainThread = CurrentThreadIsMainThread();
    if (!m_AllocatorsCreated) {
        // Only the main thread creates the allocators; a thread started before that has no stack.
        if (!mainThread)
            return;
        CreateAllocators();
    }
    if (m_ThreadTempAllocator == nullptr || m_ThreadTempAllocator->IsAvailable())
        return;
    if (size == 0)
        size = mainThread ? kMainThreadStackSize : kWorkerThreadStackSize;
    void* memory = MallocWithLabel(sizeof(StackAllocator), 16, kMemManager);
    if (memory == nullptr)
        return;
    m_ThreadTempAllocator->ThreadInitialize(new (memory) StackAllocator(size, "ALLOC_TEMP_THREAD"));
}

void MemorySystem::ReleaseThreadTempAllocator()
{
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->ThreadCleanup();
    m_FallbackAllocator->ThreadCleanup();
    if (m_ThreadTempAllocator == nullptr)
        return;
    m_ThreadTempAllocator->ThreadCleanup();
    if (!CurrentThreadIsMainThread())
        return;

    // Shutdown: back to the fallback allocator. Blocks of the destroyed allocators are left to the system;
    // frees that find no owner from now on are ignored.
    TLSAllocator* threadTemp = m_ThreadTempAllocator;
    m_ThreadTempAllocator = nullptr;
    // The inlined TempAlloc paths read no flag: the stacks of threads still alive stop taking pushes.
    threadTemp->CloseThreadStacks();
    __atomic_store_n(&TempAllocFastPath::g_Enabled, false, __ATOMIC_RELAXED);
    PublishDirectLabels(false);
    threadTemp->~TLSAllocator();
    for (int i = m_NumAllocators - 1; i >= 0; --i) {
        m_Allocators[i]->~BaseAllocator();
        m_Allocators[i] = nullptr;
    }
    m_NumAllocators = 0;
    for (LabelEntry& entry : m_Labels)
        entry = {m_FallbackAllocator, 0};
}

void MemorySystem::SetThreadTempAllocatorSize(size_t size)
{
    if (StackAllocator* stack = TLSAllocator::GetCurrentThreadStack())
        stack->SetBlockSize(size);
}

void MemorySystem::EndOfFrame(int flag)
{
    if (m_ThreadTempAllocator != nullptr)
        m_ThreadTempAllocator->FrameMaintenance(flag != 0);
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->FrameMaintenance(flag != 0);
}

void MemorySystem::ThreadEndOfFrame()
{
    if (m_ThreadTempAllocator != nullptr)
        m_ThreadTempAllocator->FrameMaintenance(false);
}

void MemorySystem::PrintOverview(std::string& text)
{
    text += "Memory overview\n\n";
    char line[10240];
    for (int i = 0; i < m_NumAllocators; ++i) {
        BaseAllocator* allocator = m_Allocators[i];
        snprintf(line, sizeof line, "[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                 allocator->GetAllocatedMemorySize(), allocator->GetPeakAllocatedMemorySize(),
                 allocator->GetReservedMemorySize());
        text += line;
    }
}

void MemorySystem::ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file)
{
    if (file == nullptr)
        file = "";
    char buffer[512];
    // The report itself needs memory; when even that is gone, the first lines are printed from the stack.
    try {
        std::string text;
        text.reserve(30720);
        text += "Could not allocate memory: System out of memory!\n";
        snprintf(buffer, sizeof buffer, "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size,
                 int(alignment), GetMemoryLabelName(label));
        text += buffer;
        snprintf(buffer, sizeof buffer, "Allocation happend at: Line:%d in %s\n", line, file);
        text += buffer;
        PrintOverview(text);
        ConsolePrintf("%s", text.c_str());
        LogMessage(text.c_str(), 0, file, line, kLogModeOutOfMemory);
    } catch (const std::bad_alloc&) {
        snprintf(buffer, sizeof buffer,
                 "Could not allocate memory: System out of memory!\nTrying to allocate: %zuB with %d alignment. "
                 "MemoryLabel: %s\n",
                 size, int(alignment), GetMemoryLabelName(label));
        ConsolePrintf("%s", buffer);
    }
}
