#pragma once
// The memory front end: maps labels to allocators, owns the engine's allocators and the per-thread stacks.
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/Mutex.h"

#include <string>

class BaseAllocator;
class TLSAllocator;

class MemorySystem {
public:
    // The one instance, built in a static area on first use (the first allocation of static initialisation).
    static MemorySystem& Get()
    {
        MemorySystem* instance = __atomic_load_n(&s_Instance, __ATOMIC_ACQUIRE);
        return __builtin_expect(instance != nullptr, 1) ? *instance : *CreateInstance();
    }

    void* Allocate(size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file, int line);
    void Deallocate(void* pointer, MemoryLabel label);
    void* Reallocate(void* pointer, size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file,
                     int line);
    // Frees a block whose label is unknown or wrong; a pointer that no allocator owns is left alone.
    void DeallocateFromOwner(void* pointer);
    BaseAllocator* FindOwningAllocator(const void* pointer);
    BaseAllocator* GetAllocatorForLabel(MemoryLabel label);

    void CreateAllocators();
    void InitializeThreadTempAllocator(size_t size);  // 0: 1 MiB on the main thread, 64 KiB elsewhere
    void ReleaseThreadTempAllocator();
    void SetThreadTempAllocatorSize(size_t size);
    void EndOfFrame(int flag);
    void ThreadEndOfFrame();

    // Appends "Memory overview" and one line per created allocator.
    void PrintOverview(std::string& text);
    // Prints and logs the out-of-memory report for a request that could not be met.
    void ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file);

    // Readable from every thread without a lock: written only on the main thread at set-up and shutdown.
    bool IsInitialized() const { return __atomic_load_n(&TempAllocFastPath::g_Enabled, __ATOMIC_RELAXED); }
    bool AllocatorsCreated() const { return m_AllocatorsCreated; }
    int GetAllocatorCount() const { return m_NumAllocators; }
    BaseAllocator* GetAllocator(int index) const { return m_Allocators[index]; }
    BaseAllocator* GetFallbackAllocator() const { return m_FallbackAllocator; }

    static constexpr int kMaxAllocators = 16;
    static constexpr int kCustomAllocatorSlots = 512;

private:
    // The TempAlloc bump and pop, defined in Internal/MemorySystemInline.h and inlined into the labelled
    // API and the front end: null / false when the request needs the general routing.
    friend void* MallocWithLabelRouted(size_t, size_t, MemoryLabel, int32_t, const char*, int);
    friend void FreeWithLabelRouted(void*, MemoryLabel);
    inline void* TryAllocateTemp(size_t size, size_t alignment, MemoryLabel label);
    inline bool TryDeallocateTemp(void* pointer, MemoryLabel label);
    // The rest of the labelled API's work, reached by a plain jump from the hot path.
    static void* AllocateSlow(size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file,
                              int line);
    static void DeallocateSlow(void* pointer, MemoryLabel label);
    void PublishDirectLabels(bool enabled);

    MemorySystem();
    ~MemorySystem() = delete;  // lives in the static area for the whole process
    MemorySystem(const MemorySystem&) = delete;
    MemorySystem& operator=(const MemorySystem&) = delete;
    static MemorySystem* CreateInstance();
    static MemorySystem* s_Instance;

    void AddAllocator(BaseAllocator* allocator);
    void* AllocateRouted(size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file, int line);
    void DeallocateRouted(void* pointer, MemoryLabel label);
    void* Failed(size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file, int line);

    // Label flag: every block of the label belongs to its allocator, so frees skip the ownership test.
    static constexpr uint32_t kLabelDirectFree = 2;
    struct LabelEntry {
        BaseAllocator* allocator;
        uint32_t flags;
    };

    int32_t m_NumAllocators = 0;
    BaseAllocator* m_Allocators[kMaxAllocators] = {};
    bool m_AllocatorsCreated = false;
    // The initialised flag is TempAllocFastPath::g_Enabled (MemoryLabel.h).
    TLSAllocator* m_ThreadTempAllocator = nullptr;
    BaseAllocator* m_FallbackAllocator = nullptr;
    // A slot value of kCustomAllocatorSlots or less is the 1-based number of the next free slot.
    uintptr_t m_CustomAllocators[kCustomAllocatorSlots];
    Mutex m_CustomAllocatorMutex;
    LabelEntry m_Labels[kMemLabelCount];
};
