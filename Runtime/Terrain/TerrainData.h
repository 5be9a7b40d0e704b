#pragma once
// The terrain asset (class "TerrainData"): the height field, the texture layers and their blend maps, the detail
// layers and the tree prototypes and instances, as loaded from serialized files, and the set of game objects that
// draw it. Nothing edits it after loading. Main thread, apart from the read transfers on the loading thread.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <type_traits>
#include <vector>

class Mesh;

// Vectors and float colours carry this type-tree flag.
constexpr UInt32 kTerrainVectorMetaFlag = 0x200000;

// One texture layer (60 stream bytes).
struct SplatPrototype {
    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    Vector2f tileSize = Vector2f(15, 15);
    Vector2f tileOffset = Vector2f(0, 0);
    Vector4f specularMetallic = Vector4f(0, 0, 0, 0);
    float smoothness = 0.0f;

    static const char* GetTypeString() { return "SplatPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(texture, "texture");
        transfer.Transfer(normalMap, "normalMap");
        transfer.Transfer(tileSize, "tileSize", kTerrainVectorMetaFlag);
        transfer.Transfer(tileOffset, "tileOffset", kTerrainVectorMetaFlag);
        transfer.Transfer(specularMetallic, "specularMetallic", kTerrainVectorMetaFlag);
        transfer.Transfer(smoothness, "smoothness");
    }
};

// The detail layers present in one detail patch and their object counts per sample.
struct DetailPatch {
    AABB bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    std::vector<UInt8> layerIndices;
    std::vector<UInt8> numberOfObjects;
    // Not stored: the counts changed since the patch's meshes were built.
    bool dirty = false;

    static const char* GetTypeString() { return "DetailPatch"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(bounds, "bounds");
        transfer.Transfer(layerIndices, "layerIndices");
        transfer.AlignTo4();
        transfer.Transfer(numberOfObjects, "numberOfObjects");
        transfer.AlignTo4();
    }
};

// One detail layer (version 2, 92 stream bytes).
struct DetailPrototype {
    PPtr<Vexil::GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1.0f;
    float maxWidth = 2.0f;
    float minHeight = 1.0f;
    float maxHeight = 2.0f;
    float noiseSpread = 10.0f;
    float bendFactor = 1.0f;
    ColorRGBAf healthyColor = ColorRGBAf(67.0f / 255.0f, 249.0f / 255.0f, 42.0f / 255.0f, 1.0f);
    ColorRGBAf dryColor = ColorRGBAf(205.0f / 255.0f, 188.0f / 255.0f, 26.0f / 255.0f, 1.0f);
    float lightmapFactor = 1.0f;
    SInt32 renderMode = 2;
    SInt32 usePrototypeMesh = 0;

    // Not stored: the mesh every instance copies (prototype space, atlas uvs), made by the prototype refresh.
    std::vector<Vector3f> vertices;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBA32> colors;
    std::vector<UInt16> triangles;

    static const char* GetTypeString() { return "DetailPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.DeclareVersion(2);
        transfer.Transfer(prototype, "prototype");
        transfer.Transfer(prototypeTexture, "prototypeTexture");
        transfer.Transfer(minWidth, "minWidth");
        transfer.Transfer(maxWidth, "maxWidth");
        transfer.Transfer(minHeight, "minHeight");
        transfer.Transfer(maxHeight, "maxHeight");
        transfer.Transfer(noiseSpread, "noiseSpread");
        transfer.Transfer(bendFactor, "bendFactor");
        transfer.Transfer(healthyColor, "healthyColor", kTerrainVectorMetaFlag);
        transfer.Transfer(dryColor, "dryColor", kTerrainVectorMetaFlag);
        transfer.Transfer(lightmapFactor, "lightmapFactor");
        transfer.Transfer(renderMode, "renderMode");
        transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
        if constexpr (std::is_same_v<TransferFunction, CheckedReadTransfer>) {
            // The first stored form had no mesh flag: a live prototype object meant a mesh.
            if (transfer.StoredVersionIs(1))
                usePrototypeMesh = static_cast<Vexil::GameObject*>(prototype) != nullptr ? 1 : 0;
        }
    }
};

// One tree kind (16 stream bytes).
struct TreePrototype {
    PPtr<Vexil::GameObject> prefab;
    float bendFactor = 1.0f;

    static const char* GetTypeString() { return "TreePrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(prefab, "prefab");
        transfer.Transfer(bendFactor, "bendFactor");
    }
};

// One placed tree (36 stream bytes; a new one is all zero).
struct TreeInstance {
    Vector3f position = Vector3f(0, 0, 0);
    float widthScale = 0.0f;
    float heightScale = 0.0f;
    float rotation = 0.0f;
    ColorRGBA32 color = ColorRGBA32(0, 0, 0, 0);
    ColorRGBA32 lightmapColor = ColorRGBA32(0, 0, 0, 0);
    SInt32 index = 0;
    // Not stored: the squared horizontal distance to the camera, written by each frame's culling.
    float temporaryDistance = 0.0f;

    static const char* GetTypeString() { return "TreeInstance"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(position, "position", kTerrainVectorMetaFlag);
        transfer.Transfer(widthScale, "widthScale");
        transfer.Transfer(heightScale, "heightScale");
        transfer.Transfer(rotation, "rotation");
        transfer.Transfer(color, "color");
        transfer.Transfer(lightmapColor, "lightmapColor");
        transfer.Transfer(index, "index");
    }
};

namespace Vexil {

class Material;
class TerrainData;

// The texture layers, their blend maps and the base-map settings.
// The generated maps' pixels before they become textures: what the loading thread makes for the main thread.
struct SplatBaseMapPixels {
    int resolution = 0;
    int specularSide = 0;
    Vector2f terrainSize = Vector2f(1, 1);
    bool sRGB = false;
    SInt32 colorSpace = -1;  // the active colour space they were blended for
    std::vector<ColorRGBA32> base;
    std::vector<ColorRGBA32> specular;
};

class SplatDatabase {
public:
    explicit SplatDatabase(TerrainData* owner) : m_Owner(owner) {}
    static const char* GetTypeString() { return "SplatDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Splats, "m_Splats");
        transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
        transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
        transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
        transfer.Transfer(m_ColorSpace, "m_ColorSpace");
        transfer.Transfer(m_MaterialRequiresMetallic, "m_MaterialRequiresMetallic");
        transfer.Transfer(m_MaterialRequiresSmoothness, "m_MaterialRequiresSmoothness");
        transfer.AlignTo4();
    }

    // Loading thread: the base maps' pixels blended when every layer and blend map is loaded already (looked up
    // without loading) and in order; the main-thread awake makes the textures of them.
    void ThreadedAwakeFromLoad();
    // Main thread: the missing alpha maps made, then the base maps made of what the loading thread blended, or
    // generated.
    void AwakeFromLoad();
    // Destroys both generated base maps and the blend maps the awake made for missing ones.
    void MainThreadCleanup();
    // A changed requirement marks the base maps for regeneration.
    void SetMaterialRequiresMetallic(bool required);
    void SetMaterialRequiresSmoothness(bool required);
    void UpdateBaseMapIfDirty();
    // Regenerated first when built for another colour space than the active one.
    Texture2D* GetBaseMap();
    Texture2D* GetSpecularMetallicBaseMap() const;
    Texture2D* GetAlphaTexture(int index) const;
    bool IsBaseMapDirty() const { return m_BaseMapDirty; }
    // Whether the current base maps were blended on the loading thread.
    bool IsBaseMapFromLoadingThread() const { return m_BaseMapFromLoadingThread; }
    // The base map (m_BaseMapResolution square) and the specular/metallic map (the alpha-map resolution, at most
    // a quarter of the base map's) from the splats; false (logged, still dirty) when a texture cannot be made.
    bool RegenerateBaseMap();

    TerrainData* m_Owner;
    std::vector<SplatPrototype> m_Splats;
    std::vector<PPtr<Texture2D>> m_AlphaTextures;
    SInt32 m_AlphamapResolution = 512;
    SInt32 m_BaseMapResolution = 512;
    SInt32 m_ColorSpace = -1;
    bool m_MaterialRequiresMetallic = true;
    bool m_MaterialRequiresSmoothness = true;

private:
    void CreateMissingAlphaMaps();
    // The blend of the layers for the current settings. On the loading thread (threaded) it stops, false, at a
    // layer or blend map that is not loaded or not in order, leaving the main thread to report it.
    bool BlendBaseMaps(bool threaded, SplatBaseMapPixels& out);
    // The two textures made or resized and filled; false (logged, still dirty) when one cannot be made.
    bool FinishBaseMaps(const SplatBaseMapPixels& pixels);

    SInt32 m_BaseMapID = 0;
    SInt32 m_SpecularMetallicMapID = 0;
    // The blend maps made for missing ones: the asset's own, which nothing else deletes (a loaded one goes with
    // its file).
    std::vector<SInt32> m_GeneratedAlphaMapIDs;
    bool m_BaseMapDirty = true;
    bool m_BaseMapFromLoadingThread = false;
    bool m_HasThreadedPixels = false;
    SplatBaseMapPixels m_ThreadedPixels;
};

// What the tree renderer draws a tree prototype with, resolved from its prefab (an empty record draws nothing).
struct TreePrototypeRecord {
    PPtr<GameObject> prefab;
    SInt32 kind = 0;  // 0 unusable, 1 mesh tree
    PPtr<Mesh> mesh;
    std::vector<float> halfOverCutoff;
    std::vector<Material*> materials;  // owned copies of the prefab renderer's materials
    std::vector<ColorRGBAf> colors;
    std::vector<Material*> imposterMaterials;  // owned copies on the billboard shader
    float treeHeight = 1.0f;
    float treeVisibleHeight = 1.0f;
    float treeWidth = 1.0f;
    float treeAspectRatio = 1.0f;
    AABB bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    float bendFactor = 0.0f;
};

// The tree prototypes and instances (stored inside the detail database's record) and one record per prototype.
class TreeDatabase {
public:
    explicit TreeDatabase(TerrainData* owner) : m_Owner(owner) {}
    ~TreeDatabase();
    TreeDatabase(const TreeDatabase&) = delete;
    TreeDatabase& operator=(const TreeDatabase&) = delete;

    // Every record rebuilt from its prototype's prefab (the old material copies deleted first), then the owner's
    // users told to rebuild (flag 8).
    void RefreshPrototypes();
    // Positions clamped into the terrain; trees of a prototype that does not exist erased, one error per index.
    void ValidateTrees();
    // Deletes every record's material copies.
    void ReleaseRecords();
    // Translation to the world position, no rotation, scale (width, height, width).
    static Matrix4x4f GetInstanceMatrix(const Vector3f& worldPosition, const TreeInstance& instance);
    bool HasValidPrototype() const;

    TerrainData* GetOwner() const { return m_Owner; }
    const std::vector<TreePrototypeRecord>& GetRecords() const { return m_Records; }
    // Fixtures and benchmarks set records directly.
    std::vector<TreePrototypeRecord>& GetRecordsForFixtures() { return m_Records; }

    TerrainData* m_Owner;
    std::vector<TreeInstance> m_Instances;
    std::vector<TreePrototype> m_Prototypes;

private:
    bool SetUpRecord(TreePrototypeRecord& record, const TreePrototype& prototype);
    std::vector<TreePrototypeRecord> m_Records;
};

// The detail patches and layers and the waving-grass settings.
class DetailDatabase {
public:
    DetailDatabase(TerrainData* owner, TreeDatabase* trees) : m_Owner(owner), m_TreeDatabase(trees) {}
    ~DetailDatabase();
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;
    static const char* GetTypeString() { return "DetailDatabase"; }

    // On the loading thread: marks the prototypes dirty and, when every listed atlas texture resolves, packs them
    // into an atlas that has no instance ID yet.
    void ThreadedPrepare();
    // The prototype meshes rebuilt and the atlas packed (or the threaded one completed).
    void RefreshPrototypes();
    void RefreshPrototypesIfDirty()
    {
        if (m_PrototypesDirty)
            RefreshPrototypes();
    }
    // A patch grid of the wrong size, or a negative patch count or resolution, leaves no details (logged once);
    // layers naming a missing prototype are erased with their counts (one error per index); a patch whose
    // counts do not match its layers is emptied.
    void ValidateDetails();
    // Deletes the atlas.
    void ReleaseAtlas();

    bool IsPrototypesDirty() const { return m_PrototypesDirty; }
    void SetPrototypesDirty() { m_PrototypesDirty = true; }
    Texture2D* GetAtlas() const { return m_Atlas; }
    // Of patch (x, z); a patch outside the grid is empty and clean.
    bool IsPatchEmpty(int x, int z) const;
    bool IsPatchDirty(int x, int z) const;
    const DetailPatch* GetPatch(int x, int z) const;
    // The generator state the patch builder reseeds per sample.
    UInt32* GetRandomState() { return m_Random; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Patches, "m_Patches");
        transfer.Transfer(m_DetailPrototypes, "m_DetailPrototypes");
        transfer.Transfer(m_PatchCount, "m_PatchCount");
        transfer.Transfer(m_PatchSamples, "m_PatchSamples");
        transfer.Transfer(m_RandomRotations, "m_RandomRotations");
        transfer.Transfer(m_WavingGrassTint, "WavingGrassTint", kTerrainVectorMetaFlag);
        transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
        transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
        transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
        transfer.Transfer(m_TreeDatabase->m_Instances, "m_TreeInstances");
        transfer.Transfer(m_TreeDatabase->m_Prototypes, "m_TreePrototypes");
        transfer.Transfer(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
    }

    TerrainData* m_Owner;
    TreeDatabase* m_TreeDatabase;
    std::vector<DetailPatch> m_Patches;
    std::vector<DetailPrototype> m_DetailPrototypes;
    SInt32 m_PatchCount = 0;
    SInt32 m_PatchSamples = 8;
    std::vector<Vector3f> m_RandomRotations;
    ColorRGBAf m_WavingGrassTint = ColorRGBAf(0.7f, 0.6f, 0.5f, 0.0f);
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;
    std::vector<PPtr<Texture2D>> m_PreloadTextureAtlasData;

private:
    bool m_PrototypesDirty = true;
    Texture2D* m_Atlas = nullptr;
    UInt32 m_Random[4] = {0, 1, 0x6C078966u, 0x714ACB3Fu};
    std::vector<Rectf> m_PreloadedRects;
};

class TerrainData : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(TerrainData, NamedObject)
public:
    TerrainData(MemoryLabel label, ObjectCreationMode mode);
    ~TerrainData() override;

    // The heightmap checked, the detail and tree prototypes refreshed, then every user told to rebuild (flag 8,
    // twice).
    void AwakeFromLoad(int awakeMode) override;
    // On the loading thread: the detail atlas packed when its textures are there.
    void AwakeFromLoadThreaded() override;
    // Every user told the asset goes (flag 256) before anything is released.
    void MainThreadCleanup() override;
    void CheckConsistency() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

    // The game objects drawing this asset, by instance ID, ascending and without duplicates (null is ID 0).
    bool ContainsUser(GameObject* user) const;
    void InsertUser(GameObject* user);
    void EraseUser(GameObject* user);
    const std::vector<SInt32>& GetUsers() const { return m_Users; }
    // In ascending ID order, skipping IDs that no longer resolve: the user's Terrain hears the flags first, then
    // the user's components get "OnTerrainChanged" with them.
    void NotifyUsers(SInt32 flags);

private:
    SplatDatabase m_SplatDatabase;
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    std::vector<SInt32> m_Users;
};

}  // namespace Vexil

void RegisterTerrainClassLifecycles();
