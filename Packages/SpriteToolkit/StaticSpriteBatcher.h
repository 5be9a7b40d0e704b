#pragma once
// The static sprite batcher: a flat list of sprite records (simple, tiled, sliced or clipped sprites, or empty
// transform nodes) baked when the batcher wakes into one mesh on its own object, one sub-mesh per run of equal
// materials (opaque queue 2000 first), and optional collision geometry: a 3D collision mesh or 2D edge
// colliders. Text records bake their text's quads through the text geometry generator.
#include "Packages/SpriteToolkit/BaseSprite.h"
#include "Packages/SpriteToolkit/Text/TextGeomGen.h"

#include "Runtime/ScriptingAPI/GeometryMath.h"

namespace SpriteToolkit {

enum class BatchedSpriteType : int32_t {
    EmptyGameObject = 0,
    Sprite = 1,
    TiledSprite = 2,
    SlicedSprite = 3,
    ClippedSprite = 4,
    TextMesh = 5
};
enum class BatchedSpriteFlags : int32_t { None = 0, Sprite_CreateBoxCollider = 1, SlicedSprite_BorderOnly = 2 };
enum class BatcherFlags : int32_t { None = 0, GenerateCollider = 1, FlattenDepth = 2, SortToCamera = 4 };

struct sk2dBatchedSprite : Transil::Object {
    TRANSIL_CLASS(sk2dBatchedSprite);
    TRANSIL_DECLARE_FIELD(BatchedSpriteType, type);
    TRANSIL_DECLARE_FIELD(Transil::String*, name);
    TRANSIL_DECLARE_FIELD(int32_t, parentId);
    TRANSIL_DECLARE_FIELD(int32_t, spriteId);
    TRANSIL_DECLARE_FIELD(int32_t, xRefId);
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollectionData*, spriteCollection);
    TRANSIL_DECLARE_FIELD(VexilEngine::Quaternion, rotation);
    TRANSIL_DECLARE_FIELD(Vector3, position);
    TRANSIL_DECLARE_FIELD(Vector3, localScale);
    TRANSIL_DECLARE_FIELD(Color, color);
    TRANSIL_DECLARE_FIELD(Vector3, baseScale);
    TRANSIL_DECLARE_FIELD(int32_t, renderLayer);
    TRANSIL_DECLARE_FIELD(Vector2, internalData0,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Vector2, internalData1,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Vector2, internalData2,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Vector2, colliderData,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Transil::String*, formattedText,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(int32_t, flags, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Anchor, anchor);
    TRANSIL_DECLARE_FIELD(VexilEngine::Matrix4x4, relativeMatrix);
    TRANSIL_DECLARE_FIELD(Vector3, cachedBoundsCenter,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Vector3, cachedBoundsExtents,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());

    void Ctor();
    bool get_IsDrawn() { return type != BatchedSpriteType::EmptyGameObject; }
    bool CheckFlag(int32_t mask) { return (flags & mask) != 0; }
    void SetFlag(int32_t mask, bool value) { flags = value ? (flags | mask) : (flags & ~mask); }
    // Null without a collection or for sprite id -1; the id must lie inside the collection.
    sk2dSpriteDefinition* GetSpriteDefinition();
};

struct sk2dStaticSpriteBatcher : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dStaticSpriteBatcher);
    static constexpr int32_t CURRENT_VERSION = 3;
    TRANSIL_DECLARE_FIELD(int32_t, version);
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dBatchedSprite*>*, batchedSprites);
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dTextMeshData*>*, allTextMeshData);
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollectionData*, spriteCollection);
    TRANSIL_DECLARE_FIELD(int32_t, flags, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(VexilEngine::Mesh*, mesh, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(VexilEngine::Mesh*, colliderMesh,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector3, _scale, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());

    void Ctor();
    void Awake() { Build(); }
    void OnDestroy();
    void Build();
    void ForceBuild() { Build(); }
    bool UsesSpriteCollection(sk2dSpriteCollectionData* collection);
    bool CheckFlag(int32_t mask) { return (flags & mask) != 0; }
    void SetFlag(int32_t mask, bool value);
    bool UpgradeData();
    void UpdateMatrices();
    void SortBatchedSprites();
    VexilEngine::Material* GetMaterial(sk2dBatchedSprite* entry);
    void BuildRenderMesh();
    void BuildPhysicsMesh();

private:
    // The entry's definition for the build: null for none, and for a sprite id past its collection (logged
    // once a build; the entry bakes nothing and the rest bakes).
    sk2dSpriteDefinition* BakeDefinition(sk2dBatchedSprite* entry);
    void EntryCounts(sk2dBatchedSprite* entry, int32_t& vertices, int32_t& indices);
    // The text data of a text entry with a font, else null (such an entry bakes nothing).
    sk2dTextMeshData* TextEntryData(sk2dBatchedSprite* entry);
    VexilEngine::Matrix4x4 EntryMatrix(sk2dBatchedSprite* entry, bool flatten);
};

}  // namespace SpriteToolkit

TRANSIL_DECLARE_ENUM(SpriteToolkit::BatchedSpriteType);
