/*
 * Turns a few serialized shape settings into vertex arrays held by the sprite, and those into a
 * mesh that no other sprite shares. A setter stores its value and refreshes the part of the mesh
 * that depends on it, while BuildSlot makes the whole. Calls made through the base class, such as
 * Build or GetCurrentVertexCount, arrive in the methods ending in Slot. Mesh, arrays and bounds
 * are not serialized, so after a load they have to be generated again from the settings, which
 * are.
 */
#pragma once
// The sprites the geometry generator shapes, each with one dynamic mesh of its own: sk2dSlicedSprite (nine
// slices stretched to a size in texels, corners kept), sk2dTiledSprite (the picture repeated over a size in
// texels, the last row and column cut) and sk2dClippedSprite (the part of the picture inside a clip rectangle
// given as fractions of the untrimmed sprite). Each sizes an optional box collider to what it draws.
#include "Packages/SpriteToolkit/BaseSprite.h"

#include "Runtime/ScriptingAPI/GeometryMath.h"

namespace SpriteToolkit {

// The mesh is a fixed grid of four by four vertices, joined into nine quads of 6 indices each, 54
// in all. A new size moves the vertices without changing their number, so vertices and indices can
// be uploaded independently of each other.
struct sk2dSlicedSprite : sk2dBaseSprite {
    TRANSIL_CLASS(sk2dSlicedSprite);
    TRANSIL_DECLARE_FIELD(VexilEngine::Mesh*, mesh, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector2>*, meshUvs,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector3>*, meshVertices,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Color32>*, meshColors,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector3>*, meshNormals,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector4>*, meshTangents,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<int32_t>*, meshIndices,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // The full generated size, 50 by 50 on a new sprite, not a factor on the picture's size. With
    // the anchor at the lower left, 30 by 20 puts the last vertex at (30, 20).
    TRANSIL_DECLARE_FIELD(Vector2, _dimensions,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Anchor, _anchor, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, _borderOnly, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // Marks data whose size is still held in the scale. Build converts it once: a 10 by 10 picture
    // at scale (3, 2) becomes dimensions 30 by 20 with the scale back at 1, and the flag is
    // cleared so that a later build does not convert again.
    TRANSIL_DECLARE_FIELD(bool, legacyMode);
    TRANSIL_DECLARE_FIELD(float, borderTop);
    TRANSIL_DECLARE_FIELD(float, borderBottom);
    TRANSIL_DECLARE_FIELD(float, borderLeft);
    TRANSIL_DECLARE_FIELD(float, borderRight);
    TRANSIL_DECLARE_FIELD(bool, _createBoxCollider,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // Centre and half sizes of the generated area. With no box collider to give a depth, the half
    // depth is 0.5 and the centre's z is 0.
    TRANSIL_DECLARE_FIELD(Vector3, boundsCenter, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector3, boundsExtents, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    void Awake();
    void OnDestroy();
    bool get_BorderOnly() { return _borderOnly; }
    // Touches the index array alone. Leaving out the centre quad takes the indices from 54 to 48,
    // while all sixteen vertices stay in the mesh, so vertex positions and the vertex count remain
    // valid in both forms.
    void set_BorderOnly(bool value);
    Vector2 get_dimensions() { return _dimensions; }
    // An unchanged value makes no mesh call at all. A new one uploads the vertices once and leaves
    // the triangles alone, since the grid's topology does not depend on the size.
    void set_dimensions(Vector2 value);
    Anchor get_anchor() { return _anchor; }
    void set_anchor(Anchor value);
    // The arguments run left, bottom, right, top, whereas the fields are declared top, bottom,
    // left, right. All four are floats, so a mixed-up order compiles without complaint.
    void SetBorder(float left, float bottom, float right, float top);
    bool get_CreateBoxCollider() { return _createBoxCollider; }
    void set_CreateBoxCollider(bool value);
    void UpdateIndices();
    void SetIndices();
    void SetColorsSliced(Transil::Array<Color32>* dest);
    void SetGeometry(Transil::Array<Vector3>* vertices, Transil::Array<Vector2>* uvs);
    static bool NearEnough(float value, float compValue, float scale);
    void PermanentUpgradeLegacyMode();

    void UpdateMaterialSlot();
    void UpdateColorsSlot();
    void UpdateVerticesSlot();
    void UpdateGeometrySlot();
    // Four by four grid points, for the border-only form too.
    int32_t GetCurrentVertexCountSlot() { return 16; }
    void BuildSlot();
    void ReshapeBoundsSlot(Vector3 dMin, Vector3 dMax);
    void UpdateColliderSlot();
    void CreateColliderSlot() { UpdateColliderSlot(); }
};

// Unlike the other two shapes, the vertex count follows the size: four vertices for each tile,
// with a cut tile counting as a whole one. A 4 by 4 picture over 10 by 4 gives columns 4, 4 and 2
// wide, so three tiles and 12 vertices.
struct sk2dTiledSprite : sk2dBaseSprite {
    TRANSIL_CLASS(sk2dTiledSprite);
    TRANSIL_DECLARE_FIELD(VexilEngine::Mesh*, mesh, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector2>*, meshUvs,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Reallocated only when the number of tiles changes; otherwise the same array is refilled, so
    // a reference held from outside sees its contents change.
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector3>*, meshVertices,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Color32>*, meshColors,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector3>*, meshNormals,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector4>*, meshTangents,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<int32_t>*, meshIndices,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector2, _dimensions,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Anchor, _anchor, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, _createBoxCollider,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Vector3, boundsCenter, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector3, boundsExtents, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    void Awake();
    void OnDestroy();
    Vector2 get_dimensions() { return _dimensions; }
    // May change the tile count and with it every array's length. A width of 0 gives no tiles and
    // leaves an empty mesh.
    void set_dimensions(Vector2 value);
    Anchor get_anchor() { return _anchor; }
    void set_anchor(Anchor value);
    bool get_CreateBoxCollider() { return _createBoxCollider; }
    void set_CreateBoxCollider(bool value);
    void SetColorsTiled(Transil::Array<Color32>* dest);

    void UpdateMaterialSlot();
    void UpdateColorsSlot();
    // A change of size can add or remove tiles, so vertices cannot be refreshed without the
    // indices and colours that match them. Both updates therefore run the full build.
    void UpdateVerticesSlot() { BuildSlot(); }
    void UpdateGeometrySlot() { BuildSlot(); }
    // A constant, not the mesh's present count: with 12 vertices generated this still returns 16.
    // Read the length from the mesh or its arrays where the real number matters.
    int32_t GetCurrentVertexCountSlot() { return 16; }
    void BuildSlot();
    void UpdateColliderSlot();
    void CreateColliderSlot() { UpdateColliderSlot(); }
};

// Always a single quad: the clip moves its four corners and their texture coordinates together, so
// the picture is cut rather than squeezed.
struct sk2dClippedSprite : sk2dBaseSprite {
    TRANSIL_CLASS(sk2dClippedSprite);
    TRANSIL_DECLARE_FIELD(VexilEngine::Mesh*, mesh, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector2>*, meshUvs,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector3>*, meshVertices,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Color32>*, meshColors,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector3>*, meshNormals,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector4>*, meshTangents,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<int32_t>*, meshIndices,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // A fraction of the untrimmed size, not texels: 0.25 on a picture 8 texels wide starts the
    // quad at x = 2.
    TRANSIL_DECLARE_FIELD(Vector2, _clipBottomLeft,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Vector2, _clipTopRight,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // Not serialized, unlike the two corners, so the corners are what survives a load.
    TRANSIL_DECLARE_FIELD(VexilEngine::Rect, _clipRect, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, _createBoxCollider,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Vector3, boundsCenter, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Vector3, boundsExtents, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    void Awake();
    void OnDestroy();
    Vector2 get_clipBottomLeft() { return _clipBottomLeft; }
    void set_clipBottomLeft(Vector2 value);
    Vector2 get_clipTopRight() { return _clipTopRight; }
    void set_clipTopRight(Vector2 value);
    VexilEngine::Rect get_ClipRect();
    // Takes position and size, while the stored settings are corners: a rectangle at (0, 0) of
    // width 0.5 and height 1 gives a top right corner of (0.5, 1).
    void set_ClipRect(VexilEngine::Rect value);
    bool get_CreateBoxCollider() { return _createBoxCollider; }
    void set_CreateBoxCollider(bool value);
    void SetColorsClipped(Transil::Array<Color32>* dest);
    void SetGeometry(Transil::Array<Vector3>* vertices, Transil::Array<Vector2>* uvs);

    void UpdateMaterialSlot();
    void UpdateColorsSlot();
    void UpdateVerticesSlot();
    // The vertex count never varies with the clip, so new geometry needs no more than new
    // vertices.
    void UpdateGeometrySlot() { UpdateVerticesSlot(); }
    int32_t GetCurrentVertexCountSlot() { return 4; }
    void BuildSlot();
    void ReshapeBoundsSlot(Vector3 dMin, Vector3 dMax);
    void UpdateColliderSlot();
    void CreateColliderSlot() { UpdateColliderSlot(); }
};

}  // namespace SpriteToolkit
