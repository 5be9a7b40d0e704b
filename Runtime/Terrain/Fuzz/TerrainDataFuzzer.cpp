// libFuzzer entry: each input is opened as a serialized file from memory; every TerrainData it stores is read
// from it (through the checked read with type trees, else the native or, for the other byte order, the swapped
// read), then runs its after-load steps: the consistency check and the wake-up, which refuses a heightmap that
// does not fit its levels, and the base maps made from the texture layers. Nothing may crash, and afterwards every height, normal and patch query over the grid,
// and just outside it, must stay inside the arrays.
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/TestSupport/FuzzProcess.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/TypeConverter.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"
#include "Runtime/Textures/TextureTexEnvHooks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr size_t kTerrainFuzzMaximumObjects = 16;

void TerrainFuzzInitializeOnce()
{
    if (!StartFuzzProcessOnce())
        return;
    RunRegisteredInitFunctions();
    RegisterObjectModelClassLifecycles();
    RegisterTerrainClassLifecycles();
    // The base maps are made as textures.
    RegisterTextureObjectClassLifecycles();
    InitializeClassRegistry();
    InitializeMessageHandlers();
    RunClassInitializeCallbacks();
    RunClassPostInitializeCallbacks();
    BuildMessageHandlerTable();
    RegisterBasicTypeConverters();
    RegisterTextureTexEnvHooks();
    InstallTextureObjectHooks();
}

void CheckTerrainData(Vexil::TerrainData& data)
{
    data.CheckConsistency();
    data.AwakeFromLoad(kDidLoadFromDisk);
    const Vexil::Heightmap& heightmap = data.GetHeightmap();
    if (heightmap.IsEmpty()) {
        if (heightmap.GetWidth() != 0 || !heightmap.GetPrecomputedError().empty())
            __builtin_trap();  // a refused heightmap keeps nothing
        return;
    }
    const int width = heightmap.GetWidth();
    if (size_t(width) * size_t(heightmap.GetHeight()) != heightmap.GetHeights().size() ||
        heightmap.GetPrecomputedError().size() != size_t(heightmap.GetPatchCount()) ||
        heightmap.GetMinMaxPatchHeights().size() != 2 * size_t(heightmap.GetPatchCount()))
        __builtin_trap();
    for (int i = -1; i <= width; i += std::max(1, width / 8)) {
        (void)heightmap.GetHeight(i, width - i);
        (void)heightmap.GetNormal(i, i);
        (void)heightmap.GetInterpolatedHeight(float(i) / float(width), 1.0f);
        (void)heightmap.GetInterpolatedNormal(1.0f, float(i) / float(width));
    }
    for (int level = 0; level <= heightmap.GetLevels(); ++level) {
        const int side = 1 << (heightmap.GetLevels() - level);
        (void)heightmap.GetPatchError(side - 1, side - 1, level);
        (void)heightmap.GetPatchBounds(side - 1, 0, level);
    }
    (void)heightmap.GetBounds();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TerrainFuzzInitializeOnce();
    const std::vector<UInt8> bytes(data, data + size);
    SerializedObjectFile* file = new SerializedObjectFile();
    if (!file->InitializeRead(std::unique_ptr<CacheReaderBase>(new MemoryCacheReader(bytes)), ResourceImageGroup(), 0,
                              0, -1)) {
        if (file->GetRefusalReason().empty())
            __builtin_trap();  // every refusal says why
        file->Release();
        return 0;
    }
    std::vector<Object*> made;
    for (const SerializedObjectEntry& entry : file->GetObjects()) {
        if (made.size() >= kTerrainFuzzMaximumObjects)
            break;
        if (entry.classID != Vexil::TerrainData::GetClassIDStatic())
            continue;
        Object* object = CreateObjectFromClassID(entry.classID, 0, kMemBaseObject, kCreateObjectDefault);
        if (object == nullptr)
            continue;
        object->Reset();
        file->LoadObjectData(entry.pathID, kSerializedLoadOnMainThread, true, *object);
        CheckTerrainData(*static_cast<Vexil::TerrainData*>(object));
        made.push_back(object);
    }
    for (Object* object : made) {
        // The blend maps the wake-up made for the asset (no texture is loaded here: any that resolves is one).
        for (PPtr<Texture2D>& alpha : static_cast<Vexil::TerrainData*>(object)->GetSplatDatabase().m_AlphaTextures)
            if (Texture2D* texture = alpha)
                DeleteObject(texture);
        DeleteObject(object);
    }
    file->Release();
    return 0;
}
