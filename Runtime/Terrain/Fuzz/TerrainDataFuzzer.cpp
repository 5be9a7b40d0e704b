// libFuzzer entry: each input is opened as a serialized file from memory; every TerrainData it stores is read
// from it (through the checked read with type trees, else the native or, for the other byte order, the swapped
// read), then runs its after-load steps: the threaded detail preparation, the consistency check (trees and detail
// layers of missing prototypes dropped, damaged patch grids emptied), the wake-up, which refuses a heightmap that
// does not fit its levels and refreshes the detail and tree prototypes, and the base maps made from the texture
// layers. Nothing may crash, and afterwards every height, normal and patch query over the grid,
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
#include "Runtime/Terrain/DetailMeshBuilder.h"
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

// What the detail and tree steps leave must be safe to draw: a grid that matches its size, counts that cover
// every layer, trees inside the terrain naming a prototype, and patch geometry that indexes only its own
// vertices.
void CheckDetailsAndTrees(Vexil::TerrainData& data)
{
    Vexil::DetailDatabase& details = data.GetDetailDatabase();
    const size_t count = size_t(std::max(details.m_PatchCount, 0));
    if (details.m_Patches.size() != count * count || details.m_PatchSamples < 0)
        __builtin_trap();
    const size_t block = size_t(details.m_PatchSamples) * size_t(details.m_PatchSamples);
    for (const DetailPatch& patch : details.m_Patches) {
        if (!patch.numberOfObjects.empty() && patch.numberOfObjects.size() != patch.layerIndices.size() * block)
            __builtin_trap();
        for (UInt8 layer : patch.layerIndices)
            if (layer >= details.m_DetailPrototypes.size())
                __builtin_trap();
    }
    Vexil::DetailPatchGeometry geometry;
    const int side = int(std::min<size_t>(count, 4));
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x)
            for (int mode = 0; mode < 3; ++mode) {
                Vexil::BuildDetailPatchGeometry(details, data.GetHeightmap(), x, z, mode, data.GetHeightmap().GetSize(),
                                                1.0f, geometry);
                if (geometry.positions.size() > size_t(Vexil::kDetailPatchMaximumVertices))
                    __builtin_trap();
                for (UInt16 index : geometry.indices)
                    if (index >= geometry.positions.size())
                        __builtin_trap();
            }
    const Vexil::TreeDatabase& trees = data.GetTreeDatabase();
    for (const TreeInstance& tree : trees.m_Instances)
        if (tree.index < 0 || size_t(tree.index) >= trees.m_Prototypes.size() || !(tree.position.x >= 0.0f) ||
            !(tree.position.x <= 1.0f) || !(tree.position.y >= 0.0f) || !(tree.position.y <= 1.0f) ||
            !(tree.position.z >= 0.0f) || !(tree.position.z <= 1.0f))
            __builtin_trap();
    if (trees.GetRecords().size() != trees.m_Prototypes.size())
        __builtin_trap();
}

void CheckTerrainData(Vexil::TerrainData& data)
{
    data.AwakeFromLoadThreaded();
    data.CheckConsistency();
    data.AwakeFromLoad(kDidLoadFromDisk);
    CheckDetailsAndTrees(data);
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
