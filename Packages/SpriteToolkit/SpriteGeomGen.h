#pragma once
// sk2dSpriteGeomGen: pure functions that turn one sprite definition into mesh data written at an offset of the
// caller's arrays (sized first from the matching description function): the plain sprite, the clipped, sliced
// (nine-slice) and tiled forms, colours, normals, and the collider meshes the batcher bakes. Sizes given as
// "dimensions" are in texels; positions are in the sprite's local units, scaled component-wise.
#include "Packages/SpriteToolkit/BaseSprite.h"

#include "Runtime/ScriptingAPI/VectorMath.h"

namespace SpriteToolkit {

struct sk2dSpriteGeomGen : Transil::Object {
    TRANSIL_CLASS(sk2dSpriteGeomGen);

    // The vertex limit of one mesh: a tiled description past it (or of a size that converts out of range) is
    // empty.
    static constexpr int32_t kMaxVertices = 65535;

    static void SetSpriteColors(Transil::Array<Color32>* dest, int32_t offset, int32_t numVertices, Color c,
                                bool premulAlpha);
    static Vector2 GetAnchorOffset(Anchor anchor, float width, float height);

    static void GetSpriteGeomDesc(int32_t& numVertices, int32_t& numIndices, sk2dSpriteDefinition* spriteDef);
    static void SetSpriteGeom(Transil::Array<Vector3>* pos, Transil::Array<Vector2>* uv, Transil::Array<Vector3>* norm,
                              Transil::Array<Vector4>* tang, int32_t offset, sk2dSpriteDefinition* spriteDef,
                              Vector3 scale);
    static void SetSpriteIndices(Transil::Array<int32_t>* indices, int32_t offset, int32_t vStart,
                                 sk2dSpriteDefinition* spriteDef);

    static void GetClippedSpriteGeomDesc(int32_t& numVertices, int32_t& numIndices, sk2dSpriteDefinition* spriteDef);
    static void SetClippedSpriteGeom(Transil::Array<Vector3>* pos, Transil::Array<Vector2>* uv, int32_t offset,
                                     Vector3& boundsCenter, Vector3& boundsExtents, sk2dSpriteDefinition* spriteDef,
                                     Vector3 scale, Vector2 clipBottomLeft, Vector2 clipTopRight, float colliderOffsetZ,
                                     float colliderExtentZ);
    static void SetClippedSpriteIndices(Transil::Array<int32_t>* indices, int32_t offset, int32_t vStart,
                                        sk2dSpriteDefinition* spriteDef);

    static void GetSlicedSpriteGeomDesc(int32_t& numVertices, int32_t& numIndices, sk2dSpriteDefinition* spriteDef,
                                        bool borderOnly);
    static void SetSlicedSpriteGeom(Transil::Array<Vector3>* pos, Transil::Array<Vector2>* uv, int32_t offset,
                                    Vector3& boundsCenter, Vector3& boundsExtents, sk2dSpriteDefinition* spriteDef,
                                    Vector3 scale, Vector2 dimensions, Vector2 borderBottomLeft, Vector2 borderTopRight,
                                    Anchor anchor, float colliderOffsetZ, float colliderExtentZ);
    static void SetSlicedSpriteIndices(Transil::Array<int32_t>* indices, int32_t offset, int32_t vStart,
                                       sk2dSpriteDefinition* spriteDef, bool borderOnly);

    static void GetTiledSpriteGeomDesc(int32_t& numVertices, int32_t& numIndices, sk2dSpriteDefinition* spriteDef,
                                       Vector2 dimensions);
    static void SetTiledSpriteGeom(Transil::Array<Vector3>* pos, Transil::Array<Vector2>* uv, int32_t offset,
                                   Vector3& boundsCenter, Vector3& boundsExtents, sk2dSpriteDefinition* spriteDef,
                                   Vector3 scale, Vector2 dimensions, Anchor anchor, float colliderOffsetZ,
                                   float colliderExtentZ);
    static void SetTiledSpriteIndices(Transil::Array<int32_t>* indices, int32_t offset, int32_t vStart,
                                      sk2dSpriteDefinition* spriteDef, Vector2 dimensions);

    static void SetSpriteVertexNormals(Transil::Array<Vector3>* pos, Vector3 pMin, Vector3 pMax,
                                       Transil::Array<Vector3>* spriteDefNormals,
                                       Transil::Array<Vector4>* spriteDefTangents, Transil::Array<Vector3>* normals,
                                       Transil::Array<Vector4>* tangents);

    static void SetBoxMeshData(Transil::Array<Vector3>* pos, Transil::Array<int32_t>* indices, int32_t posOffset,
                               int32_t indicesOffset, int32_t vStart, Vector3 origin, Vector3 extents,
                               VexilEngine::Matrix4x4 mat, Vector3 baseScale);
    static void SetSpriteDefinitionMeshData(Transil::Array<Vector3>* pos, Transil::Array<int32_t>* indices,
                                            int32_t posOffset, int32_t indicesOffset, int32_t vStart,
                                            sk2dSpriteDefinition* spriteDef, VexilEngine::Matrix4x4 mat,
                                            Vector3 baseScale);

    // The tiles across and up of a tiled sprite (0 and 0 for a size that converts out of range or a mesh past
    // the vertex limit, logged once).
    static void TileCounts(sk2dSpriteDefinition* spriteDef, Vector2 dimensions, int32_t& nx, int32_t& ny);
};

}  // namespace SpriteToolkit
