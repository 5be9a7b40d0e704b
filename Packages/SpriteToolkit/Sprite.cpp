/*
 * Draws a sprite exactly as its definition describes it, by filling per-sprite arrays from the
 * definition and uploading them to a mesh the sprite owns. Awake makes the mesh and runs the first
 * build; later changes go through the update slots, each of which rewrites only what its kind of
 * change needs. BuildSlot alone also refreshes material and collider. Texture coordinates and
 * indices are passed straight from the shared definition, so only positions, normals, tangents and
 * colours have per-sprite copies. The class registration at the end connects the slots to the base
 * class's virtual calls.
 */
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "Platform/Transil/CoreClasses.h"

#include <cmath>

using namespace VexilEngine;

namespace SpriteToolkit {

namespace {
constexpr int32_t kSpriteDontSave = 52;

// Reads collectionInst, which must be set by then, and does not correct the id; Awake does that
// for the first build.
sk2dSpriteDefinition* SimpleSpriteDefinition(sk2dBaseSprite* sprite)
{
    return (*Transil::CheckNull(sprite->collectionInst)->spriteDefinitions)[sprite->_spriteId];
}

// Returns the current array when its length already fits, which spares an allocation on each
// update. A reused array still holds its old values, so the caller has to fill it completely.
template <class T>
Transil::Array<T>* SimpleSpriteArrayFor(Transil::Array<T>* current, int32_t length)
{
    if (current != nullptr && current->Length() == length)
        return current;
    return Transil::Array<T>::New(length);
}
}  // namespace

void sk2dSprite::CreateMesh()
{
    mesh = Transil::New<Mesh>();
    mesh->MarkDynamic();
    mesh->set_hideFlags(kSpriteDontSave);
    Transil::CheckNull(GetComponent<MeshFilter>())->set_mesh(mesh);
}

// Must be set again after each upload of positions, because it depends on both the sprite's bounds
// and its render layer.
Bounds sk2dSprite::MeshBounds() { return AdjustedMeshBounds(GetBounds(), renderLayer); }

void sk2dSprite::Awake()
{
    sk2dBaseSprite::Awake();
    CreateMesh();
    if (Alive(collection)) {
        // A saved id can lie outside the collection, for example 7 when only 5 sprites are left;
        // it falls back to sprite 0. Without a collection the mesh stays empty until one is
        // assigned and built.
        if (_spriteId < 0 || _spriteId >= collection->get_Count())
            _spriteId = 0;
        Build();
    }
}

void sk2dSprite::OnDestroy()
{
    // The engine does not free a mesh created from code along with its game object, so the sprite
    // destroys its own. Either may be missing, hence the tests.
    if (Alive(mesh))
        Object::Destroy(mesh);
    if (Alive(meshColliderMesh))
        Object::Destroy(meshColliderMesh);
}

void sk2dSprite::BuildSlot()
{
    sk2dSpriteDefinition* definition = SimpleSpriteDefinition(this);
    int32_t count = Transil::ArrayBase::LengthOf(definition->positions);
    meshVertices = Transil::Array<Vector3>::New(count);
    meshColors = Transil::Array<Color32>::New(count);
    meshNormals = Transil::Array<Vector3>::New(Transil::ArrayBase::LengthOf(definition->normals));
    meshTangents = Transil::Array<Vector4>::New(Transil::ArrayBase::LengthOf(definition->tangents));
    SetPositions(meshVertices, meshNormals, meshTangents);
    SetColors(meshColors);
    // Build can be called before Awake has made the mesh, or after the mesh was destroyed.
    if (!Alive(mesh))
        CreateMesh();
    // Clearing first drops the old indices. Going from 6 vertices to 4, they could still point at
    // vertices 4 and 5 when the shorter array arrives.
    mesh->Clear();
    mesh->set_vertices(meshVertices);
    mesh->set_normals(meshNormals);
    mesh->set_tangents(meshTangents);
    mesh->set_colors32(meshColors);
    mesh->set_uv(definition->uvs);
    mesh->set_triangles(definition->indices);
    mesh->set_bounds(MeshBounds());
    UpdateMaterial();
    CreateCollider();
}

// Serves a change to a sprite with a different number of vertices. Material and collider are left
// to their own updates, and without a mesh there is nothing to refresh.
void sk2dSprite::UpdateGeometrySlot()
{
    if (!Alive(mesh))
        return;
    sk2dSpriteDefinition* definition = SimpleSpriteDefinition(this);
    int32_t count = Transil::ArrayBase::LengthOf(definition->positions);
    // Colours run parallel to positions and are replaced together with them, so testing the vertex
    // array's length covers both.
    if (meshVertices == nullptr || meshVertices->Length() != count) {
        meshVertices = Transil::Array<Vector3>::New(count);
        meshColors = Transil::Array<Color32>::New(count);
    }
    meshNormals = SimpleSpriteArrayFor(meshNormals, Transil::ArrayBase::LengthOf(definition->normals));
    meshTangents = SimpleSpriteArrayFor(meshTangents, Transil::ArrayBase::LengthOf(definition->tangents));
    SetPositions(meshVertices, meshNormals, meshTangents);
    SetColors(meshColors);
    mesh->Clear();
    mesh->set_vertices(meshVertices);
    mesh->set_normals(meshNormals);
    mesh->set_tangents(meshTangents);
    mesh->set_colors32(meshColors);
    mesh->set_uv(definition->uvs);
    mesh->set_triangles(definition->indices);
    mesh->set_bounds(MeshBounds());
}

// Keeps the vertex array's length and leaves indices and colours alone, so it suits a change in
// which the definition has as many positions as before. Other changes need UpdateGeometrySlot.
void sk2dSprite::UpdateVerticesSlot()
{
    if (!Alive(mesh) || meshVertices == nullptr || meshVertices->Length() == 0)
        return;
    sk2dSpriteDefinition* definition = SimpleSpriteDefinition(this);
    meshNormals = SimpleSpriteArrayFor(meshNormals, Transil::ArrayBase::LengthOf(definition->normals));
    meshTangents = SimpleSpriteArrayFor(meshTangents, Transil::ArrayBase::LengthOf(definition->tangents));
    SetPositions(meshVertices, meshNormals, meshTangents);
    mesh->set_vertices(meshVertices);
    mesh->set_normals(meshNormals);
    mesh->set_tangents(meshTangents);
    mesh->set_uv(definition->uvs);
    mesh->set_bounds(MeshBounds());
}

void sk2dSprite::UpdateColorsSlot()
{
    if (!Alive(mesh) || meshColors == nullptr || meshColors->Length() == 0)
        return;
    SetColors(meshColors);
    mesh->set_colors32(meshColors);
}

void sk2dSprite::UpdateMaterialSlot()
{
    Renderer* renderer = Transil::CheckNull(get_CachedRenderer());
    Material* wanted = SimpleSpriteDefinition(this)->materialInst;
    // Assigned only when it differs, so repeated builds leave the renderer untouched.
    if (!Object::CompareBaseObjects(renderer->get_sharedMaterial(), wanted))
        renderer->set_material(wanted);
}

// Counts the sprite's own array, not the definition's, so after a change of id it still gives the
// old number until the arrays are rebuilt.
int32_t sk2dSprite::GetCurrentVertexCountSlot() { return Transil::ArrayBase::LengthOf(meshVertices); }

void sk2dSprite::ForceBuildSlot()
{
    sk2dBaseSprite::ForceBuildSlot();
    // BuildSlot links the filter only when it has to create a mesh. This restores the link when
    // the mesh survived but the filter was pointed elsewhere.
    Transil::CheckNull(GetComponent<MeshFilter>())->set_mesh(mesh);
}

// Moves the lower corner by dMin and the upper by dMax, by changing scale and position together.
// For a centred 10 by 10 sprite at scale 1, dMax.x = 10 gives width 20 and factor 2; the left edge
// would go from -5 to -10, so the object moves by 5 and the sprite spans -5 to 15.
void sk2dSprite::ReshapeBoundsSlot(Vector3 dMin, Vector3 dMax)
{
    sk2dSpriteDefinition* definition = get_CurrentSprite();
    Vector3 u0 = (*definition->untrimmedBoundsData)[0];
    Vector3 u1 = (*definition->untrimmedBoundsData)[1];
    Vector2 texel = definition->texelSize;
    Vector3 absScale{std::fabs(_scale.x), std::fabs(_scale.y), std::fabs(_scale.z)};
    // The centre takes the signed scale and the size its magnitude, so this stays the lower corner
    // for a flipped sprite: centre 5, width 10 and scale -1 give -5 - 5 = -10.
    Vector3 oldMin = Vector3::Scale(u0, _scale) - Vector3::Scale(u1, absScale) * 0.5f;
    Vector3 oldSize = Vector3::Scale(u1, absScale);
    Vector3 newSize = oldSize + dMax - dMin;
    Vector3 newScale{newSize.x / u1.x, newSize.y / u1.y, 0.0f};
    // Shrinking below a tenth of a texel, or past the opposite edge, is refused for this axis: the
    // scale stays and dMin is zeroed so that the object does not drift.
    if (newScale.x * u1.x < texel.x * 0.1f && newScale.x < absScale.x) {
        dMin.x = 0.0f;
        newScale.x = absScale.x;
    }
    if (newScale.y * u1.y < texel.y * 0.1f && newScale.y < absScale.y) {
        dMin.y = 0.0f;
        newScale.y = absScale.y;
    }
    // An axis with scale 0 gets factor 0 instead of a division by zero, and so stays at 0.
    Vector2 factor{Mathf::Approximately(absScale.x, 0.0f) ? 0.0f : newScale.x / absScale.x,
                   Mathf::Approximately(absScale.y, 0.0f) ? 0.0f : newScale.y / absScale.y};
    Vector3 scaledMin{oldMin.x * factor.x, oldMin.y * factor.y, 0.0f};
    Vector3 offset = dMin + oldMin - scaledMin;
    offset.z = 0.0f;
    Transform* transform = get_transform();
    // The offset is in local space; TransformPoint applies the object's rotation and its parents'
    // transforms.
    transform->set_position(transform->TransformPoint(offset));
    // Multiplying the signed scale by a ratio of magnitudes keeps a flip: -2 with factor 1.5
    // becomes -3.
    set_scale(Vector3{_scale.x * factor.x, _scale.y * factor.y, _scale.z});
}

TRANSIL_DEFINE_CLASS(sk2dSprite, "", "sk2dSprite", "Packages", sk2dBaseSprite)
{
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnDestroy);
    // Registered under the plain name, which is what callers of the base class use; the Slot name
    // is not seen by the script runtime.
    TRANSIL_METHOD_AS(BuildSlot, "Build").Virtual();
    TRANSIL_METHOD_AS(UpdateGeometrySlot, "UpdateGeometry").Virtual();
    TRANSIL_METHOD_AS(UpdateVerticesSlot, "UpdateVertices").Virtual();
    TRANSIL_METHOD_AS(UpdateColorsSlot, "UpdateColors").Virtual();
    TRANSIL_METHOD_AS(UpdateMaterialSlot, "UpdateMaterial").Virtual();
    TRANSIL_METHOD_AS(GetCurrentVertexCountSlot, "GetCurrentVertexCount").Virtual();
    TRANSIL_METHOD_AS(ForceBuildSlot, "ForceBuild").Virtual();
    TRANSIL_METHOD_AS(ReshapeBoundsSlot, "ReshapeBounds").Virtual();
    TRANSIL_METHOD_AS(AddComponentById, "AddComponent");
    TRANSIL_METHOD_AS(AddComponentByName, "AddComponent");
}

}  // namespace SpriteToolkit
