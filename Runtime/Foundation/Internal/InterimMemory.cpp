// Interim allocation front end: plain malloc until the memory system lands.
#include "Runtime/Foundation/MemoryLabel.h"

#include <cstdlib>
#include <cstring>

const char* GetMemoryLabelName(MemoryLabel label) { return label >= kMemLabelCount ? "Custom" : "Label"; }

void* MallocWithLabel(size_t size, size_t alignment, MemoryLabel, int32_t, const char*, int)
{
    void* p = nullptr;
    alignment = ((alignment - 1) | 15) + 1;
    return posix_memalign(&p, alignment, size ? size : 1) == 0 ? p : nullptr;
}
void FreeWithLabel(void* pointer, MemoryLabel) { free(pointer); }
void* ReallocWithLabel(void* pointer, size_t size, size_t, MemoryLabel, int32_t, const char*, int)
{
    return realloc(pointer, size);
}
void* CallocWithLabel(size_t count, size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file, int line)
{
    void* p = MallocWithLabel(count * size, alignment, label, options, file, line);
    if (p)
        memset(p, 0, count * size);
    return p;
}
void* NewWithLabel(size_t size, MemoryLabel label, int, size_t alignment, const char* file, int line)
{
    return MallocWithLabel(size, alignment, label, 0, file, line);
}
void DeleteWithLabel(void* pointer, MemoryLabel) noexcept { free(pointer); }

#include "Runtime/Foundation/MemorySystem.h"
MemorySystem& MemorySystem::Get() { static MemorySystem s; return s; }
void MemorySystem::InitializeThreadTempAllocator(size_t) {}
void MemorySystem::ReleaseThreadTempAllocator() {}
void MemorySystem::PrintOverview(std::string& text) { text += "Memory overview\n\n"; }
