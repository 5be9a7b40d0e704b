// The labelled allocation API and the global operator new and delete, which route through it.
#include "Runtime/Foundation/MemoryLabel.h"

#include "Runtime/Foundation/MemorySystem.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

// A const at namespace scope is local to its source file by default; extern gives it external
// linkage so that other files can refer to it.
extern const int g_GlobalNewDeleteRoutedThroughLabels = 1;

namespace {
// The label's value is the index, so the names must stand in the order of the label enumeration.
// Two swapped entries would still compile and only give wrong names.
const char* const kMemoryLabelNames[kMemLabelCount] = {
    "Default",
    "Permanent",
    "NewDelete",
    "MallocFree",
    "Thread",
    "PVS",
    "Manager",
    "DynamicGeometry",
    "VertexData",
    "ImmediateGeometry",
    "Geometry",
    "BatchedGeometry",
    "Particles",
    "Texture",
    "Shader",
    "TextureCache",
    "GfxDevice",
    "GfxThread",
    "Animation",
    "Audio",
    "AudioData",
    "AudioProcessing",
    "AudioTemp",
    "AudioEngine",
    "AudioEngineStream",
    "AudioEngineSample",
    "AudioEngineExtraDSP",
    "Font",
    "Physics",
    "Physics2D",
    "Serialization",
    "Input",
    "IO",
    "IO2",
    "ThreadStack",
    "JobScheduler",
    "TextAsset",
    "GarbageCollector",
    "GLib",
    "GLibImage",
    "Transil",
    "TransilCode",
    "ScriptingNativeRuntime",
    "BaseObject",
    "Resource",
    "Renderer",
    "Transform",
    "File",
    "Network",
    "WebCam",
    "Profiler",
    "MemoryProfiler",
    "MemoryProfilerString",
    "Culling",
    "Skinning",
    "Terrain",
    "TerrainPhysics",
    "Shadow",
    "STL",
    "String",
    "StaticString",
    "DynamicArray",
    "UTF16String",
    "Utility",
    "Curl",
    "PoolAlloc",
    "AI",
    "AssetServerCache",
    "TypeTree",
    "ScriptManager",
    "TextureKit",
    "Sprites",
    "GI",
    "NetworkTransport",
    "MultiDisplayRenderer",
    "MultiDisplayInput",
    "GPUMemory",
    "EditorGui",
    "EditorUtility",
    "VersionControl",
    "UndoBuffer",
    "Undo",
    "AssetDatabase",
    "StreamingManager",
    "PreviewImage",
    "AssetImporter",
    "FBXImporter",
    "EditorGi",
    "Yaml",
    "CADImporter",
    "TempAlloc",
    "TempJobAlloc",
    "TempOverflow",
    "PS3VideoMemory",
    "PS3RingBuffers",
    "PS3RSXBuffers",
    "PS3DelayedRelease",
    "PSP2GXMBuffers",
    "PSP2GXMVertexData",
    "WinRTTLS",
    "XboxOneGpuMemory",
    "GIS",
    "InvalidAlloc",
};
static_assert(sizeof(kMemoryLabelNames) / sizeof(kMemoryLabelNames[0]) == kMemLabelCount, "one name per label");

#if VEXIL_MALLOC_PASSTHROUGH
// Every block is a real system block, so that the sanitizers see each allocation on its own.
size_t RoundAlignment(size_t alignment) { return alignment == 0 ? 16 : ((alignment - 1) | 15) + 1; }

// Uses malloc for alignments up to 16 and posix_memalign above that, which needs a power of two
// and fails otherwise. Blocks from both can be passed to free, so the release does not need to
// know which one was used.
void* SystemAllocate(size_t size, size_t alignment)
{
    if (alignment <= 16)
        return malloc(size);
    void* pointer = nullptr;
    return posix_memalign(&pointer, alignment, size) == 0 ? pointer : nullptr;
}

void* PassthroughAllocate(size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file, int line)
{
    // malloc(0) may return null, so an empty request becomes one byte and null is left to mean
    // failure alone.
    if (size == 0)
        size = 1;
    // Raises small alignments to 16: 0, 1 and 8 all become 16, while 64 stays 64, since (63 | 15)
    // + 1 = 64.
    alignment = RoundAlignment(alignment);
    void* pointer = SystemAllocate(size, alignment);
    // Running out of memory is reported unless the caller asked for a plain null. The size and
    // alignment in the report are the adjusted ones, not those of the request.
    if (pointer == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        MemorySystem::Get().ReportOutOfMemory(size, alignment, label, line, file);
    return pointer;
}
#else
// The alignment for the operator forms that get none from the compiler; stricter types come in
// through the std::align_val_t forms.
constexpr size_t kNewDeleteAlignment = 16;

// Shared by all forms of operator new, so that they use one label, the one every operator delete
// below passes back. The file argument carries the operator's name, as the real call site is not
// known here, and the line is 0.
void* NewDeleteAllocate(size_t size, size_t alignment, const char* file)
{
    return MallocWithLabel(size, alignment, kMemNewDelete, kAllocateOptionNone, file, 0);
}
#endif
}  // namespace

const char* GetMemoryLabelName(MemoryLabel label)
{
    // The cast to unsigned lets one comparison check both ends: a label of -1 becomes 4294967295
    // and gets the name Custom instead of reading before the table.
    return uint32_t(label) < uint32_t(kMemLabelCount) ? kMemoryLabelNames[label] : "Custom";
}

#if VEXIL_MALLOC_PASSTHROUGH

void* MallocWithLabel(size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file, int line)
{
    return PassthroughAllocate(size, alignment, label, options, file, line);
}

// The label is not needed, because each block came straight from the system allocator.
void FreeWithLabel(void* pointer, MemoryLabel) { free(pointer); }

void* ReallocWithLabel(void* pointer, size_t size, size_t alignment, MemoryLabel label, int32_t options,
                       const char* file, int line)
{
    // As with realloc, a null pointer makes this a plain allocation, including its handling of
    // size 0 and of failure.
    if (pointer == nullptr)
        return PassthroughAllocate(size, alignment, label, options, file, line);
    // Handled here because the result of realloc with size 0 differs between systems. The block is
    // freed and the null returned is not a failure, so nothing is reported.
    if (size == 0) {
        free(pointer);
        return nullptr;
    }
    alignment = RoundAlignment(alignment);
    void* moved;
    if (alignment <= 16) {
        moved = realloc(pointer, size);
    } else {
        // realloc promises only the alignment of malloc, so a stricter block is moved by hand:
        // allocate, copy, then free the old one.
        moved = SystemAllocate(size, alignment);
        if (moved != nullptr) {
            // The size once requested is not stored, so the usable size stands in for it. It may
            // be somewhat larger, and the copy is limited to the smaller of it and the new size:
            // shrinking from 256 to 64 bytes copies 64.
            const size_t oldSize = malloc_usable_size(pointer);
            memcpy(moved, pointer, oldSize < size ? oldSize : size);
            free(pointer);
        }
    }
    // On failure the old block has not been freed on either path, so the caller still owns it and
    // its contents.
    if (moved == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        MemorySystem::Get().ReportOutOfMemory(size, alignment, label, line, file);
    return moved;
}

#else

// The inlined TempAlloc paths of MemoryLabel.h missed: the general routing, with the arguments untouched
// (the very first call of the process builds the memory system here).
void* MallocWithLabelRouted(size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file,
                            int line)
{
    return MemorySystem::AllocateSlow(size, alignment, label, options, file, line);
}

void FreeWithLabelRouted(void* pointer, MemoryLabel label) { MemorySystem::DeallocateSlow(pointer, label); }

void* ReallocWithLabel(void* pointer, size_t size, size_t alignment, MemoryLabel label, int32_t options,
                       const char* file, int line)
{
    // Takes all cases, null pointer and size 0 included, to the memory system unchanged.
    return MemorySystem::Get().Reallocate(pointer, size, alignment, label, options, file, line);
}

#endif

void* CallocWithLabel(size_t count, size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file,
                      int line)
{
    size_t total;
    // An overflowing product asks for the impossible, so the request fails instead of allocating the remainder.
    if (__builtin_mul_overflow(count, size, &total))
        total = SIZE_MAX;
    // The sum goes through the ordinary allocation, so routing, reporting and the options are the
    // same as for MallocWithLabel.
    void* pointer = MallocWithLabel(total, alignment, label, options, file, line);
    // With kAllocateOptionReturnNullIfOutOfMemory a failed request comes back as null and must not
    // be cleared. After an overflow, total is SIZE_MAX, which no block could hold.
    if (pointer != nullptr)
        memset(pointer, 0, total);
    return pointer;
}

// Returns raw memory only; constructing the object is left to the caller. The unnamed int is
// accepted but not used.
void* NewWithLabel(size_t size, MemoryLabel label, int, size_t alignment, const char* file, int line)
{
    return MallocWithLabel(size, alignment, label, kAllocateOptionNone, file, line);
}

// Frees the memory without running a destructor, which therefore has to have run before.
void DeleteWithLabel(void* pointer, MemoryLabel label) noexcept { FreeWithLabel(pointer, label); }

// Global operator new and delete. The throwing forms report and then throw: returning null from them breaks
// every caller, which the compiler assumes never sees null.
// With the pass-through option they are left to the C++ runtime, whose operator new already takes its blocks
// from malloc; a sanitizer runtime replaces them itself (and checks new/delete pairing) and would clash with
// a second definition.
#if !VEXIL_MALLOC_PASSTHROUGH

void* operator new(size_t size)
{
    // C++ requires a non-null pointer even for a size of 0, so such a request is raised to 4
    // bytes.
    void* pointer = NewDeleteAllocate(size ? size : 4, kNewDeleteAlignment, "Overloaded New");
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}

void* operator new[](size_t size)
{
    void* pointer = NewDeleteAllocate(size ? size : 4, kNewDeleteAlignment, "Overloaded New[]");
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow form passes a failure on as null, which the caller has to check; throwing from a
    // noexcept function would end the program.
    return NewDeleteAllocate(size, kNewDeleteAlignment, "Overloaded New");
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return NewDeleteAllocate(size, kNewDeleteAlignment, "Overloaded New[]");
}

// The compiler picks the std::align_val_t forms for types aligned more strictly than the default
// for new, and the requested alignment is passed on as it is.
void* operator new(size_t size, std::align_val_t alignment)
{
    void* pointer = NewDeleteAllocate(size ? size : 4, size_t(alignment), "Overloaded New");
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}

void* operator new[](size_t size, std::align_val_t alignment)
{
    void* pointer = NewDeleteAllocate(size ? size : 4, size_t(alignment), "Overloaded New[]");
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}

void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewDeleteAllocate(size, size_t(alignment), "Overloaded New");
}

void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewDeleteAllocate(size, size_t(alignment), "Overloaded New[]");
}

// Every form of delete is replaced along with new, since a block from these operators must not
// reach the C++ runtime's own delete. All use the label that NewDeleteAllocate allocates with.
void operator delete(void* pointer) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete[](void* pointer) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
// The size the compiler supplies is ignored, as is the alignment in the forms below: the pointer
// and the label are all that FreeWithLabel takes.
void operator delete(void* pointer, size_t) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete[](void* pointer, size_t) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete(void* pointer, std::align_val_t) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete[](void* pointer, std::align_val_t) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete(void* pointer, size_t, std::align_val_t) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete[](void* pointer, size_t, std::align_val_t) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
// The compiler calls the nothrow forms of delete itself when a constructor throws inside a nothrow
// new expression.
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    FreeWithLabel(pointer, kMemNewDelete);
}
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    FreeWithLabel(pointer, kMemNewDelete);
}

#endif  // !VEXIL_MALLOC_PASSTHROUGH
