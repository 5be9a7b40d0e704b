#pragma once
// Memory labels and the labelled allocation API every engine allocation goes through.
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

void* MallocWithLabel(size_t size, size_t alignment, MemoryLabel label, int32_t options = 0, const char* file = "", int line = 0);
void  FreeWithLabel(void* pointer, MemoryLabel label);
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
