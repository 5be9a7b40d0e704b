/*
 * Draws one sprite definition in three ways: cut into a 4 x 4 vertex grid with borders, repeated
 * to fill a size, or clipped to a rectangle. Each class fills its own arrays through
 * sk2dSpriteGeomGen and copies them into a mesh that it creates in Awake, hands to the object's
 * MeshFilter and destroys in OnDestroy. The geometry step also sets boundsCenter and
 * boundsExtents, so it has to run before the collider is updated. Setters return early when
 * nothing changes and otherwise refresh the affected part. The records at the end register the
 * Slot methods as virtuals under the names that the code calls, such as Build.
 */
#include "Packages/SpriteToolkit/ShapedSprites.h"

#include "Packages/SpriteToolkit/SpriteGeomGen.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include <cmath>

using namespace VexilEngine;

namespace SpriteToolkit {

namespace {
constexpr int32_t kShapedDontSave = 52;

// The caller owns the returned mesh and has to destroy it. The object must already have a
// MeshFilter. The mesh is marked dynamic because its arrays are uploaded again whenever the sprite
// changes.
Mesh* ShapedNewMesh(sk2dBaseSprite* sprite)
{
    auto* mesh = Transil::New<Mesh>();
    mesh->MarkDynamic();
    mesh->set_hideFlags(kShapedDontSave);
    Transil::CheckNull(sprite->GetComponent<MeshFilter>())->set_mesh(mesh);
    return mesh;
}

// Needs a collection instance and a _spriteId inside its definitions. The Awake methods see to the
// second by resetting an id out of range to 0.
sk2dSpriteDefinition* ShapedDefinition(sk2dBaseSprite* sprite)
{
    return (*Transil::CheckNull(sprite->collectionInst)->spriteDefinitions)[sprite->_spriteId];
}

// The 3D box collider's centre z and half depth, or 0 and 0.5 without one.
void ShapedColliderZ(sk2dBaseSprite* sprite, float& centreZ, float& halfDepth)
{
    // These defaults describe a box one unit deep around z = 0.
    centreZ = 0.0f;
    halfDepth = 0.5f;
    if (Alive(sprite->boxCollider)) {
        centreZ = sprite->boxCollider->get_center().z;
        // Halved because the geometry code works with extents, which ShapedUpdateBox doubles
        // again. Reading the depth back from the collider lets a depth set by hand take part in
        // the next rebuild.
        halfDepth = sprite->boxCollider->get_size().z * 0.5f;
    }
}

// The mesh bounds recalculated, their centre z set by the render layer.
void ShapedFinishBounds(Mesh* mesh, int32_t layer)
{
    // Has to come first, since the adjustment starts from the bounds that this call computes.
    mesh->RecalculateBounds();
    mesh->set_bounds(sk2dBaseSprite::AdjustedMeshBounds(mesh->get_bounds(), layer));
}

// Resizes a box that already exists and never adds one. With create false an existing box keeps
// its last size. The definition chooses between the 3D and the 2D box, and the 2D one ignores z.
// Extents of (1, 0.5) become a size of 2 x 1.
void ShapedUpdateBox(sk2dBaseSprite* sprite, bool create, Vector3 centre, Vector3 extents)
{
    if (!create)
        return;
    sk2dSpriteDefinition* definition = ShapedDefinition(sprite);
    if (definition->physicsEngine == PhysicsEngine::Physics3D && Alive(sprite->boxCollider)) {
        sprite->boxCollider->set_size(extents * 2.0f);
        sprite->boxCollider->set_center(centre);
    } else if (definition->physicsEngine == PhysicsEngine::Physics2D && Alive(sprite->boxCollider2D)) {
        sprite->boxCollider2D->set_size(Vector2{2.0f * extents.x, 2.0f * extents.y});
        sprite->boxCollider2D->set_offset(Vector2{centre.x, centre.y});
    }
}

void ShapedUpdateMaterial(sk2dBaseSprite* sprite)
{
    Renderer* renderer = Transil::CheckNull(sprite->GetComponent<Renderer>());
    Material* wanted = ShapedDefinition(sprite)->materialInst;
    // Assigns a material just when it differs from the current one, so a repeated update costs a
    // comparison.
    if (!Object::CompareBaseObjects(renderer->get_sharedMaterial(), wanted))
        renderer->set_material(wanted);
}

// Fills in the two box fields from the object's components and keeps a reference that is still
// alive. A field stays without a box when the object has none.
void ShapedFindBoxes(sk2dBaseSprite* sprite)
{
    if (!Alive(sprite->boxCollider))
        sprite->boxCollider = sprite->GetComponent<BoxCollider>();
    if (!Alive(sprite->boxCollider2D))
        sprite->boxCollider2D = sprite->GetComponent<BoxCollider2D>();
}

// Normals and tangents arrays: empty, or of `count` when the definition has them.
void ShapedNormalArrays(sk2dSpriteDefinition* definition, int32_t count, Transil::Array<Vector3>*& normals,
                        Transil::Array<Vector4>*& tangents)
{
    // An empty array instead of null lets the callers read Length() and hand the result to the
    // mesh without a further check.
    normals = Transil::Array<Vector3>::New(Transil::ArrayBase::LengthOf(definition->normals) > 0 ? count : 0);
    tangents = Transil::Array<Vector4>::New(Transil::ArrayBase::LengthOf(definition->tangents) > 0 ? count : 0);
}

// A plain quad has four positions and no complex geometry. Anything else cannot be cut or clipped
// here, so the callers collapse it.
bool ShapedDrawsNothing(sk2dSpriteDefinition* definition)
{
    return Transil::ArrayBase::LengthOf(definition->positions) != 4 || definition->complexGeometry;
}

// Putting every vertex at the origin makes the triangles empty, while the array lengths still fit
// the colours and indices.
void ShapedZero(Transil::Array<Vector3>* vertices)
{
    for (Vector3& v : *vertices)
        v = Vector3{0, 0, 0};
}

// The anchor's fraction of the rectangle.
Vector2 ShapedAnchorFraction(Anchor anchor)
{
    // Anchors are numbered row by row from the lower left, three to a row. Value 5 gives 5 % 3 = 2
    // and 5 / 3 = 1, hence (1, 0.5), the middle of the right edge. The division must stay a
    // whole-number one, or the rows would blur into each other.
    int32_t value = static_cast<int32_t>(anchor);
    return Vector2{(value % 3) * 0.5f, (value / 3) * 0.5f};
}
}  // namespace

// ---- sliced ----

void sk2dSlicedSprite::Ctor()
{
    // The base constructor goes first so that the defaults below have the last word.
    sk2dBaseSprite::Ctor();
    _dimensions = Vector2{50, 50};
    _anchor = Anchor::LowerLeft;
    borderTop = borderBottom = borderLeft = borderRight = 0.2f;
}

void sk2dSlicedSprite::Awake()
{
    sk2dBaseSprite::Awake();
    mesh = ShapedNewMesh(this);
    // Looked up before Build, because the geometry step reads the 3D box's depth and the collider
    // step resizes whichever box was found.
    ShapedFindBoxes(this);
    if (Alive(collection)) {
        // An id left over from a larger collection falls back to the first sprite instead of
        // indexing past the definitions.
        if (_spriteId < 0 || _spriteId >= collection->get_Count())
            _spriteId = 0;
        Build();
    }
}

void sk2dSlicedSprite::OnDestroy()
{
    // The mesh belongs to this component, and dropping the reference alone would not destroy the
    // engine object behind it.
    if (Alive(mesh))
        Object::Destroy(mesh);
}

// Affects the triangle list alone: the same 16 vertices serve with and without the centre, so no
// geometry is computed again.
void sk2dSlicedSprite::set_BorderOnly(bool value)
{
    if (value == _borderOnly)
        return;
    _borderOnly = value;
    UpdateIndices();
}

void sk2dSlicedSprite::set_dimensions(Vector2 value)
{
    if (!Vector2::op_Inequality(value, _dimensions))
        return;
    // Dimensions are in texels; ReshapeBoundsSlot multiplies them by the definition's texelSize to
    // get local units. The vertices are updated before the collider because they supply its new
    // bounds.
    _dimensions = value;
    UpdateVertices();
    UpdateCollider();
}

void sk2dSlicedSprite::set_anchor(Anchor value)
{
    if (value == _anchor)
        return;
    _anchor = value;
    UpdateVertices();
    UpdateCollider();
}

// Note the order left, bottom, right, top. The values are compared exactly, so even a tiny change
// rebuilds the vertices.
void sk2dSlicedSprite::SetBorder(float left, float bottom, float right, float top)
{
    if (borderLeft == left && borderBottom == bottom && borderRight == right && borderTop == top)
        return;
    borderLeft = left;
    borderBottom = bottom;
    borderRight = right;
    borderTop = top;
    UpdateVertices();
}

void sk2dSlicedSprite::set_CreateBoxCollider(bool value)
{
    if (value == _createBoxCollider)
        return;
    // Turning the flag off leaves an existing box as it is, since ShapedUpdateBox then returns at
    // once. Turning it on fits the box to the current bounds.
    _createBoxCollider = value;
    UpdateCollider();
}

void sk2dSlicedSprite::UpdateIndices()
{
    // Without a mesh there is nothing to upload to, and nothing is lost: BuildSlot makes the
    // indices from _borderOnly itself.
    if (!Alive(mesh))
        return;
    SetIndices();
    mesh->set_triangles(meshIndices);
}

void sk2dSlicedSprite::SetIndices()
{
    // The 4 x 4 vertices enclose nine patches of two triangles, 9 * 6 = 54 indices. Leaving out
    // the centre patch makes 8 * 6 = 48.
    meshIndices = Transil::Array<int32_t>::New(_borderOnly ? 48 : 54);
    sk2dSpriteGeomGen::SetSlicedSpriteIndices(meshIndices, 0, 0, ShapedDefinition(this), _borderOnly);
}

void sk2dSlicedSprite::SetColorsSliced(Transil::Array<Color32>* dest)
{
    sk2dSpriteGeomGen::SetSpriteColors(dest, 0, 16, _color, collectionInst->premultipliedAlpha);
}

// The geometry goes into the members meshVertices and meshUvs, and the vertices argument serves
// just the collapsing step at the end. Both calls in this class pass the members themselves, so
// the two are the same array. boundsCenter and boundsExtents are set along the way.
void sk2dSlicedSprite::SetGeometry(Transil::Array<Vector3>* vertices, Transil::Array<Vector2>* uvs)
{
    sk2dSpriteDefinition* definition = ShapedDefinition(this);
    float centreZ = 0.0f;
    float halfDepth = 0.5f;
    ShapedColliderZ(this, centreZ, halfDepth);
    sk2dSpriteGeomGen::SetSlicedSpriteGeom(meshVertices, meshUvs, 0, boundsCenter, boundsExtents, definition, _scale,
                                           _dimensions, Vector2{borderLeft, borderBottom},
                                           Vector2{borderRight, borderTop}, _anchor, centreZ, halfDepth);
    // Vertices 0 and 15 are opposite corners of the grid and span the range for the normals. They
    // must already hold their final positions, so this follows the geometry call and precedes the
    // collapsing.
    if (meshNormals->Length() > 0 || meshTangents->Length() > 0)
        sk2dSpriteGeomGen::SetSpriteVertexNormals(meshVertices, (*meshVertices)[0], (*meshVertices)[15],
                                                  definition->normals, definition->tangents, meshNormals, meshTangents);
    (void)uvs;
    if (ShapedDrawsNothing(definition))
        ShapedZero(vertices);
}

// True when the two values differ by less than one percent of scale. With a scale of 2, a
// difference of 0.01 passes (0.005) and one of 0.03 does not (0.015). A scale of zero gives
// infinity or not-a-number, and both compare as false.
bool sk2dSlicedSprite::NearEnough(float value, float compValue, float scale)
{
    return std::fabs(std::fabs(value - compValue) / scale) < 0.01f;
}

// Turns a legacy sprite, whose size is held in _scale, into one with a size in texels and a scale
// of 1. The anchor is recovered from where the definition's centre lies relative to its origin.
void sk2dSlicedSprite::PermanentUpgradeLegacyMode()
{
    sk2dSpriteDefinition* definition = get_CurrentSprite();
    Vector3 c = (*definition->untrimmedBoundsData)[0];
    Vector3 s = (*definition->untrimmedBoundsData)[1];
    float w = s.x, h = s.y;
    struct Target {
        float x, y;
        Anchor anchor;
    };
    // A centre half a height below the origin means that the origin sits on the upper edge, and a
    // centre half a width to the left means that it sits on the right edge. The other entries
    // follow the same pattern.
    const Target targets[9] = {
        {0, -h / 2, Anchor::UpperCenter},     {0, 0, Anchor::MiddleCenter},     {0, h / 2, Anchor::LowerCenter},
        {-w / 2, -h / 2, Anchor::UpperRight}, {-w / 2, 0, Anchor::MiddleRight}, {-w / 2, h / 2, Anchor::LowerRight},
        {w / 2, -h / 2, Anchor::UpperLeft},   {w / 2, 0, Anchor::MiddleLeft},   {w / 2, h / 2, Anchor::LowerLeft}};
    bool found = false;
    for (const Target& target : targets) {
        if (NearEnough(c.x, target.x, w) && NearEnough(c.y, target.y, h)) {
            _anchor = target.anchor;
            found = true;
            break;
        }
    }
    // A centre that matches no anchor is reported, but the upgrade still goes through with the
    // middle as its anchor.
    if (!found) {
        Debug::LogError(Transil::String::Concat(
            Transil::String::Concat(Transil::String::New("sk2dSlicedSprite ("), get_gameObject()->get_name()),
            Transil::String::New(
                ") error - Unable to determine anchor upgrading from legacy mode. Please fix this manually.")));
        _anchor = Anchor::MiddleCenter;
    }
    // Reads the old _scale, so it must stay ahead of the reset. A definition 2 units wide at 0.01
    // units per texel with scale 3 becomes 2 / 0.01 * 3 = 600 texels.
    _dimensions = Vector2{w / definition->texelSize.x * _scale.x, h / definition->texelSize.y * _scale.y};
    _scale = Vector3{1, 1, 1};
    // Must be cleared: with _scale now 1, a second pass would overwrite the dimensions with the
    // definition's own size.
    legacyMode = false;
}

void sk2dSlicedSprite::BuildSlot()
{
    if (legacyMode)
        PermanentUpgradeLegacyMode();
    sk2dSpriteDefinition* definition = get_CurrentSprite();
    meshUvs = Transil::Array<Vector2>::New(16);
    meshVertices = Transil::Array<Vector3>::New(16);
    meshColors = Transil::Array<Color32>::New(16);
    ShapedNormalArrays(definition, 16, meshNormals, meshTangents);
    SetIndices();
    SetGeometry(meshVertices, meshUvs);
    SetColorsSliced(meshColors);
    // A mesh that was destroyed in the meantime is replaced. An existing one is emptied first, so
    // that old triangles never refer to vertices of the new set.
    if (!Alive(mesh))
        mesh = ShapedNewMesh(this);
    else
        mesh->Clear();
    // Vertices go in first because the arrays after them are matched to their number, and
    // triangles go in last because they index those vertices.
    mesh->set_vertices(meshVertices);
    mesh->set_colors32(meshColors);
    mesh->set_uv(meshUvs);
    mesh->set_normals(meshNormals);
    mesh->set_tangents(meshTangents);
    mesh->set_triangles(meshIndices);
    ShapedFinishBounds(mesh, renderLayer);
    Transil::CheckNull(GetComponent<MeshFilter>())->set_mesh(mesh);
    UpdateCollider();
    UpdateMaterial();
}

void sk2dSlicedSprite::UpdateVerticesSlot()
{
    // No arrays yet means that Build has not run, and Build then uploads everything, so nothing is
    // left to do here. Past this point the mesh can be expected to exist, since BuildSlot fills
    // the arrays and makes sure of the mesh.
    if (meshVertices == nullptr || meshVertices->Length() == 0) {
        Build();
        return;
    }
    // Reuses the arrays of the last build. Colours and triangles stay as they are, because neither
    // depends on positions.
    SetGeometry(meshVertices, meshUvs);
    mesh->set_vertices(meshVertices);
    mesh->set_uv(meshUvs);
    mesh->set_normals(meshNormals);
    mesh->set_tangents(meshTangents);
    ShapedFinishBounds(mesh, renderLayer);
    UpdateCollider();
}

void sk2dSlicedSprite::UpdateGeometrySlot() { UpdateVerticesSlot(); }

void sk2dSlicedSprite::UpdateColorsSlot()
{
    // Follows the same rule as UpdateVerticesSlot: without arrays a full build takes over.
    if (meshColors == nullptr || meshColors->Length() == 0) {
        Build();
        return;
    }
    SetColorsSliced(meshColors);
    mesh->set_colors32(meshColors);
}

void sk2dSlicedSprite::UpdateMaterialSlot() { ShapedUpdateMaterial(this); }

void sk2dSlicedSprite::UpdateColliderSlot() { ShapedUpdateBox(this, _createBoxCollider, boundsCenter, boundsExtents); }

// Resizes by changing the dimensions, not the scale. dMin and dMax say how far the low and high
// corners move in local space. For 100 x 50 texels of 0.01 with scale 1 and a lower-left anchor,
// dMax = (0.5, 0) gives a new width of 1.5, a ratio of 1.5 and dimensions of 150 x 50, with the
// position unchanged.
void sk2dSlicedSprite::ReshapeBoundsSlot(Vector3 dMin, Vector3 dMax)
{
    Vector2 texel = get_CurrentSprite()->texelSize;
    Vector2 U{_dimensions.x * texel.x, _dimensions.y * texel.y};
    Vector3 C{U.x * _scale.x, U.y * _scale.y, 0.0f};
    Vector2 F = ShapedAnchorFraction(_anchor);
    // The low corner relative to the sprite's origin: an anchor in the middle of a width of 1 puts
    // it at -0.5.
    Vector3 O{-F.x * C.x, -F.y * C.y, 0.0f};
    Vector3 N = C + dMax - dMin;
    float sx = N.x / U.x;
    float sy = N.y / U.y;
    // Shrinking an axis below a tenth of a texel is refused. Restoring the old scale makes the
    // ratio 1, and dropping the shift of the low corner keeps the sprite from sliding along.
    if (std::fabs(U.x * sx) < texel.x * 0.1f && std::fabs(sx) < std::fabs(_scale.x)) {
        sx = _scale.x;
        dMin.x = 0.0f;
    }
    if (std::fabs(U.y * sy) < texel.y * 0.1f && std::fabs(sy) < std::fabs(_scale.y)) {
        sy = _scale.y;
        dMin.y = 0.0f;
    }
    // The ratio of new to old size per axis. An axis with a scale near zero gets 0 rather than a
    // division by zero.
    Vector2 r{Mathf::Approximately(_scale.x, 0.0f) ? 0.0f : sx / _scale.x,
              Mathf::Approximately(_scale.y, 0.0f) ? 0.0f : sy / _scale.y};
    // Moves the origin so that the edge not being dragged stays put. With a middle anchor, width 1
    // and dMax.x = 0.5, the shift is -0.5 + 0.75 = 0.25, and the left edge remains at 0.25 - 0.75
    // = -0.5.
    Vector3 p = dMin + O - Vector3{O.x * r.x, O.y * r.y, 0.0f};
    Transform* transform = get_transform();
    transform->set_position(transform->TransformPoint(Vector3{p.x, p.y, 0.0f}));
    // Goes through the setter, which updates the vertices and the collider and does nothing when
    // the size is unchanged.
    set_dimensions(Vector2{r.x * _dimensions.x, r.y * _dimensions.y});
}

// ---- tiled ----

void sk2dTiledSprite::Ctor()
{
    sk2dBaseSprite::Ctor();
    _dimensions = Vector2{50, 50};
    _anchor = Anchor::LowerLeft;
}

void sk2dTiledSprite::Awake()
{
    sk2dBaseSprite::Awake();
    mesh = ShapedNewMesh(this);
    if (Alive(collection)) {
        if (_spriteId < 0 || _spriteId >= collection->get_Count())
            _spriteId = 0;
        Build();
        ShapedFindBoxes(this);
    }
}

void sk2dTiledSprite::OnDestroy()
{
    if (Alive(mesh))
        Object::Destroy(mesh);
}

void sk2dTiledSprite::set_dimensions(Vector2 value)
{
    if (!Vector2::op_Inequality(value, _dimensions))
        return;
    _dimensions = value;
    UpdateVertices();
    UpdateCollider();
}

void sk2dTiledSprite::set_anchor(Anchor value)
{
    if (value == _anchor)
        return;
    _anchor = value;
    UpdateVertices();
    UpdateCollider();
}

void sk2dTiledSprite::set_CreateBoxCollider(bool value)
{
    if (value == _createBoxCollider)
        return;
    _createBoxCollider = value;
    UpdateCollider();
}

// Works out the vertex count again from the current dimensions, so dest must have been allocated
// for those same dimensions.
void sk2dTiledSprite::SetColorsTiled(Transil::Array<Color32>* dest)
{
    int32_t vertices = 0;
    int32_t indices = 0;
    sk2dSpriteGeomGen::GetTiledSpriteGeomDesc(vertices, indices, get_CurrentSprite(), _dimensions);
    sk2dSpriteGeomGen::SetSpriteColors(dest, 0, vertices, _color, collectionInst->premultipliedAlpha);
}

void sk2dTiledSprite::BuildSlot()
{
    sk2dSpriteDefinition* definition = get_CurrentSprite();
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    sk2dSpriteGeomGen::GetTiledSpriteGeomDesc(vertexCount, indexCount, definition, _dimensions);
    // The length of meshUvs stands for all three arrays, because they are allocated together. Keep
    // it that way, or a stale array could slip through. An unchanged count reuses them.
    if (meshUvs == nullptr || meshUvs->Length() != vertexCount) {
        meshUvs = Transil::Array<Vector2>::New(vertexCount);
        meshVertices = Transil::Array<Vector3>::New(vertexCount);
        meshColors = Transil::Array<Color32>::New(vertexCount);
    }
    if (meshIndices == nullptr || meshIndices->Length() != indexCount)
        meshIndices = Transil::Array<int32_t>::New(indexCount);
    ShapedNormalArrays(definition, vertexCount, meshNormals, meshTangents);
    float centreZ = 0.0f;
    float halfDepth = 0.5f;
    ShapedColliderZ(this, centreZ, halfDepth);
    sk2dSpriteGeomGen::SetTiledSpriteGeom(meshVertices, meshUvs, 0, boundsCenter, boundsExtents, definition, _scale,
                                          _dimensions, _anchor, centreZ, halfDepth);
    sk2dSpriteGeomGen::SetTiledSpriteIndices(meshIndices, 0, 0, definition, _dimensions);
    // Runs just when the definition supplies normals or tangents. The two corners are computed
    // from the definition's own corners, where the sliced and clipped sprites take theirs from the
    // finished vertices.
    if (meshNormals->Length() > 0 || meshTangents->Length() > 0) {
        Vector3 p0 = (*definition->positions)[0];
        Vector3 p3 = (*definition->positions)[3];
        Vector2 texel = definition->texelSize;
        Vector3 low{p0.x * _dimensions.x * texel.x * _scale.x, p0.y * _dimensions.y * texel.y * _scale.y, 0.0f};
        Vector3 high{p3.x * _dimensions.x * texel.x * _scale.x, p3.y * _dimensions.y * texel.y * _scale.y, 0.0f};
        sk2dSpriteGeomGen::SetSpriteVertexNormals(meshVertices, low, high, definition->normals, definition->tangents,
                                                  meshNormals, meshTangents);
    }
    SetColorsTiled(meshColors);
    if (!Alive(mesh))
        mesh = ShapedNewMesh(this);
    else
        mesh->Clear();
    mesh->set_vertices(meshVertices);
    mesh->set_colors32(meshColors);
    mesh->set_uv(meshUvs);
    mesh->set_normals(meshNormals);
    mesh->set_tangents(meshTangents);
    mesh->set_triangles(meshIndices);
    ShapedFinishBounds(mesh, renderLayer);
    Transil::CheckNull(GetComponent<MeshFilter>())->set_mesh(mesh);
    UpdateCollider();
    UpdateMaterial();
}

void sk2dTiledSprite::UpdateColorsSlot()
{
    // Before the first build there are no colours to refresh, so a full build takes over.
    if (meshColors == nullptr || meshColors->Length() == 0) {
        Build();
        return;
    }
    SetColorsTiled(meshColors);
    mesh->set_colors32(meshColors);
}

void sk2dTiledSprite::UpdateMaterialSlot() { ShapedUpdateMaterial(this); }

void sk2dTiledSprite::UpdateColliderSlot() { ShapedUpdateBox(this, _createBoxCollider, boundsCenter, boundsExtents); }

// ---- clipped ----

void sk2dClippedSprite::Ctor()
{
    sk2dBaseSprite::Ctor();
    // These corners give a ClipRect of (0, 0, 1, 1).
    _clipBottomLeft = Vector2{0, 0};
    _clipTopRight = Vector2{1, 1};
}

void sk2dClippedSprite::Awake()
{
    sk2dBaseSprite::Awake();
    mesh = ShapedNewMesh(this);
    if (Alive(collection)) {
        if (_spriteId < 0 || _spriteId >= collection->get_Count())
            _spriteId = 0;
        Build();
    }
}

void sk2dClippedSprite::OnDestroy()
{
    if (Alive(mesh))
        Object::Destroy(mesh);
}

void sk2dClippedSprite::set_clipBottomLeft(Vector2 value)
{
    if (!Vector2::op_Inequality(value, _clipBottomLeft))
        return;
    _clipBottomLeft = value;
    // Build already updates the collider through the new bounds, and the call after it repeats
    // that with the same values.
    Build();
    UpdateCollider();
}

void sk2dClippedSprite::set_clipTopRight(Vector2 value)
{
    if (!Vector2::op_Inequality(value, _clipTopRight))
        return;
    _clipTopRight = value;
    Build();
    UpdateCollider();
}

// The two corners are the real state, and the rectangle is worked out from them on each call:
// corners (0.25, 0) and (0.75, 1) give x 0.25, y 0, width 0.5, height 1. The result is a copy, so
// changing it does not move the clip.
Rect sk2dClippedSprite::get_ClipRect()
{
    _clipRect.Set(_clipBottomLeft.x, _clipBottomLeft.y, _clipTopRight.x - _clipBottomLeft.x,
                  _clipTopRight.y - _clipBottomLeft.y);
    return _clipRect;
}

// Each corner that changes triggers its own build, so up to two take place. During the first one
// the new lower-left corner is still paired with the old upper-right one.
void sk2dClippedSprite::set_ClipRect(Rect value)
{
    set_clipBottomLeft(Vector2{value.get_x(), value.get_y()});
    set_clipTopRight(Vector2{value.get_x() + value.get_width(), value.get_y() + value.get_height()});
}

void sk2dClippedSprite::set_CreateBoxCollider(bool value)
{
    if (value == _createBoxCollider)
        return;
    _createBoxCollider = value;
    UpdateCollider();
}

void sk2dClippedSprite::SetColorsClipped(Transil::Array<Color32>* dest)
{
    // For a definition without four positions dest is left untouched; SetGeometry collapses its
    // vertices, so the colours would not show.
    if (Transil::ArrayBase::LengthOf(get_CurrentSprite()->positions) == 4)
        sk2dSpriteGeomGen::SetSpriteColors(dest, 0, 4, _color, collectionInst->premultipliedAlpha);
}

void sk2dClippedSprite::SetGeometry(Transil::Array<Vector3>* vertices, Transil::Array<Vector2>* uvs)
{
    sk2dSpriteDefinition* definition = ShapedDefinition(this);
    float centreZ = 0.0f;
    float halfDepth = 0.5f;
    ShapedColliderZ(this, centreZ, halfDepth);
    sk2dSpriteGeomGen::SetClippedSpriteGeom(meshVertices, meshUvs, 0, boundsCenter, boundsExtents, definition, _scale,
                                            _clipBottomLeft, _clipTopRight, centreZ, halfDepth);
    // In a quad of four vertices, 0 and 3 are the opposite corners, as 0 and 15 are in the sliced
    // grid.
    if (meshNormals->Length() > 0 || meshTangents->Length() > 0)
        sk2dSpriteGeomGen::SetSpriteVertexNormals(meshVertices, (*meshVertices)[0], (*meshVertices)[3],
                                                  definition->normals, definition->tangents, meshNormals, meshTangents);
    (void)uvs;
    if (ShapedDrawsNothing(definition))
        ShapedZero(vertices);
}

void sk2dClippedSprite::BuildSlot()
{
    sk2dSpriteDefinition* definition = get_CurrentSprite();
    meshUvs = Transil::Array<Vector2>::New(4);
    meshVertices = Transil::Array<Vector3>::New(4);
    meshColors = Transil::Array<Color32>::New(4);
    ShapedNormalArrays(definition, 4, meshNormals, meshTangents);
    SetGeometry(meshVertices, meshUvs);
    SetColorsClipped(meshColors);
    if (!Alive(mesh))
        mesh = ShapedNewMesh(this);
    else
        mesh->Clear();
    mesh->set_vertices(meshVertices);
    mesh->set_colors32(meshColors);
    mesh->set_uv(meshUvs);
    mesh->set_normals(meshNormals);
    mesh->set_tangents(meshTangents);
    // Two triangles. The array is local because no later update needs it: a change of clip goes
    // through Build, which makes it anew.
    auto* indices = Transil::Array<int32_t>::New(6);
    sk2dSpriteGeomGen::SetClippedSpriteIndices(indices, 0, 0, definition);
    mesh->set_triangles(indices);
    ShapedFinishBounds(mesh, renderLayer);
    Transil::CheckNull(GetComponent<MeshFilter>())->set_mesh(mesh);
    UpdateCollider();
    UpdateMaterial();
}

// Leaves the collider alone, unlike the sliced version, so a caller that changes the bounds this
// way has to call UpdateCollider itself.
void sk2dClippedSprite::UpdateVerticesSlot()
{
    if (meshVertices == nullptr || meshVertices->Length() == 0) {
        Build();
        return;
    }
    SetGeometry(meshVertices, meshUvs);
    mesh->set_vertices(meshVertices);
    mesh->set_uv(meshUvs);
    mesh->set_normals(meshNormals);
    mesh->set_tangents(meshTangents);
    ShapedFinishBounds(mesh, renderLayer);
}

void sk2dClippedSprite::UpdateColorsSlot()
{
    if (meshColors == nullptr || meshColors->Length() == 0) {
        Build();
        return;
    }
    SetColorsClipped(meshColors);
    mesh->set_colors32(meshColors);
}

void sk2dClippedSprite::UpdateMaterialSlot() { ShapedUpdateMaterial(this); }

void sk2dClippedSprite::UpdateColliderSlot() { ShapedUpdateBox(this, _createBoxCollider, boundsCenter, boundsExtents); }

// This class has no dimensions, so it resizes by changing the scale. For size 2 around centre 0
// with a mirrored scale of -1, dMax.x = 1 gives a new width of 3 and a ratio of 1.5; the position
// moves by -1 + 1.5 = 0.5, the scale becomes -1.5, and the left edge stays at -1.
void sk2dClippedSprite::ReshapeBoundsSlot(Vector3 dMin, Vector3 dMax)
{
    sk2dSpriteDefinition* definition = get_CurrentSprite();
    Vector3 c = (*definition->untrimmedBoundsData)[0];
    Vector3 s = (*definition->untrimmedBoundsData)[1];
    Vector2 texel = definition->texelSize;
    // Sizes are worked out with the absolute scale so that mirroring cannot make them negative.
    // The sign returns at the end, where the ratio multiplies _scale itself.
    Vector3 A{std::fabs(_scale.x), std::fabs(_scale.y), std::fabs(_scale.z)};
    Vector3 L = Vector3::Scale(c, _scale) - Vector3::Scale(s, A) * 0.5f;
    Vector3 C = Vector3::Scale(s, A);
    Vector3 N = C + dMax - dMin;
    float sx = N.x / s.x;
    float sy = N.y / s.y;
    // Refuses to shrink an axis below a tenth of a texel and leaves that axis wholly unchanged,
    // position included.
    if (sx * s.x < texel.x * 0.1f && sx < A.x) {
        sx = A.x;
        dMin.x = 0.0f;
    }
    if (sy * s.y < texel.y * 0.1f && sy < A.y) {
        sy = A.y;
        dMin.y = 0.0f;
    }
    Vector2 r{Mathf::Approximately(A.x, 0.0f) ? 0.0f : sx / A.x, Mathf::Approximately(A.y, 0.0f) ? 0.0f : sy / A.y};
    Vector3 p = dMin + L - Vector3{L.x * r.x, L.y * r.y, 0.0f};
    Transform* transform = get_transform();
    transform->set_position(transform->TransformPoint(Vector3{p.x, p.y, 0.0f}));
    // The ratio applies to x and y, while z keeps its scale.
    set_scale(Vector3{r.x * _scale.x, r.y * _scale.y, _scale.z});
}

// ---- records ----

#define SK2D_SHAPED_SLOTS()                                                          \
    TRANSIL_METHOD_AS(UpdateMaterialSlot, "UpdateMaterial").Virtual();               \
    TRANSIL_METHOD_AS(UpdateColorsSlot, "UpdateColors").Virtual();                   \
    TRANSIL_METHOD_AS(UpdateVerticesSlot, "UpdateVertices").Virtual();               \
    TRANSIL_METHOD_AS(UpdateGeometrySlot, "UpdateGeometry").Virtual();               \
    TRANSIL_METHOD_AS(GetCurrentVertexCountSlot, "GetCurrentVertexCount").Virtual(); \
    TRANSIL_METHOD_AS(BuildSlot, "Build").Virtual();                                 \
    TRANSIL_METHOD_AS(UpdateColliderSlot, "UpdateCollider").Virtual();               \
    TRANSIL_METHOD_AS(CreateColliderSlot, "CreateCollider").Virtual();               \
    TRANSIL_CONSTRUCTOR(Ctor);                                                       \
    TRANSIL_METHOD(Awake);                                                           \
    TRANSIL_METHOD(OnDestroy);                                                       \
    TRANSIL_METHOD(get_CreateBoxCollider);                                           \
    TRANSIL_METHOD(set_CreateBoxCollider)

TRANSIL_DEFINE_CLASS(sk2dSlicedSprite, "", "sk2dSlicedSprite", "Packages", sk2dBaseSprite)
{
    SK2D_SHAPED_SLOTS();
    TRANSIL_METHOD_AS(ReshapeBoundsSlot, "ReshapeBounds").Virtual();
    TRANSIL_METHOD(get_BorderOnly);
    TRANSIL_METHOD(set_BorderOnly);
    TRANSIL_METHOD(get_dimensions);
    TRANSIL_METHOD(set_dimensions);
    TRANSIL_METHOD(get_anchor);
    TRANSIL_METHOD(set_anchor);
    TRANSIL_METHOD(SetBorder);
    TRANSIL_METHOD(UpdateIndices);
    TRANSIL_METHOD(SetIndices);
    // The C++ name differs from the name in the record, and script code finds the method by the
    // latter.
    TRANSIL_METHOD_AS(SetColorsSliced, "SetColors");
    TRANSIL_METHOD(SetGeometry);
    TRANSIL_METHOD(NearEnough);
    TRANSIL_METHOD(PermanentUpgradeLegacyMode);
}

// Unlike the other two records, this one registers no ReshapeBounds and no SetGeometry; the tiled
// geometry is computed inside BuildSlot.
TRANSIL_DEFINE_CLASS(sk2dTiledSprite, "", "sk2dTiledSprite", "Packages", sk2dBaseSprite)
{
    SK2D_SHAPED_SLOTS();
    TRANSIL_METHOD(get_dimensions);
    TRANSIL_METHOD(set_dimensions);
    TRANSIL_METHOD(get_anchor);
    TRANSIL_METHOD(set_anchor);
    TRANSIL_METHOD_AS(SetColorsTiled, "SetColors");
}

TRANSIL_DEFINE_CLASS(sk2dClippedSprite, "", "sk2dClippedSprite", "Packages", sk2dBaseSprite)
{
    SK2D_SHAPED_SLOTS();
    TRANSIL_METHOD_AS(ReshapeBoundsSlot, "ReshapeBounds").Virtual();
    TRANSIL_METHOD(get_clipBottomLeft);
    TRANSIL_METHOD(set_clipBottomLeft);
    TRANSIL_METHOD(get_clipTopRight);
    TRANSIL_METHOD(set_clipTopRight);
    TRANSIL_METHOD(get_ClipRect);
    TRANSIL_METHOD(set_ClipRect);
    TRANSIL_METHOD_AS(SetColorsClipped, "SetColors");
    TRANSIL_METHOD(SetGeometry);
}

}  // namespace SpriteToolkit
