#pragma once
// sk2dSprite: the ordinary sprite. It draws its definition as stored, scaled by the sprite's scale, with one tint
// on every vertex, into one dynamic mesh of its own given to the object's mesh filter. It keeps the arrays it
// last wrote: a colour change rewrites only the colours, a change between sprites of equal vertex count and
// geometry kind only the positions, texture coordinates and bounds.
#include "Packages/SpriteToolkit/BaseSprite.h"

namespace VexilEngine {
struct Texture;
struct Rect;
}  // namespace VexilEngine

namespace SpriteToolkit {

struct sk2dSprite : sk2dBaseSprite {
    TRANSIL_CLASS(sk2dSprite);
    TRANSIL_DECLARE_FIELD(VexilEngine::Mesh*, mesh, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector3>*, meshVertices,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector3>*, meshNormals,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector4>*, meshTangents,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Color32>*, meshColors,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Awake();
    void OnDestroy();

    void BuildSlot();
    void UpdateGeometrySlot();
    void UpdateVerticesSlot();
    void UpdateColorsSlot();
    void UpdateMaterialSlot();
    int32_t GetCurrentVertexCountSlot();
    void ForceBuildSlot();
    void ReshapeBoundsSlot(Vector3 dMin, Vector3 dMax);

    static sk2dSprite* AddComponentById(VexilEngine::GameObject* go, sk2dSpriteCollectionData* spriteCollection,
                                        int32_t spriteId)
    {
        return sk2dBaseSprite::AddComponent<sk2dSprite>(go, spriteCollection, spriteId);
    }
    static sk2dSprite* AddComponentByName(VexilEngine::GameObject* go, sk2dSpriteCollectionData* spriteCollection,
                                          Transil::String* spriteName)
    {
        return sk2dBaseSprite::AddComponent<sk2dSprite>(go, spriteCollection, spriteName);
    }

private:
    void CreateMesh();
    VexilEngine::Bounds MeshBounds();
};

}  // namespace SpriteToolkit
