/*
 * Merges a list of sprite and text records into one mesh, with a sub-mesh for each run of
 * neighbouring records that share a material, and builds colliders for them. Build drives it: old
 * data is upgraded, the records are sorted, the render mesh is filled and the colliders follow.
 * That order matters, because both mesh passes stop at the first record that is not drawn, and the
 * render pass stores on the records the box bounds that the collider pass reads. Both passes count
 * first and fill afterwards, so counting and filling must accept the same records.
 */
#include "Packages/SpriteToolkit/StaticSpriteBatcher.h"

#include "Packages/SpriteToolkit/SpriteGeomGen.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/HashCollections.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace VexilEngine;

TRANSIL_DEFINE_ENUM(SpriteToolkit::BatchedSpriteType, "", "sk2dBatchedSpriteType", "Packages")
{
    b.Value("EmptyGameObject", 0);
    b.Value("Sprite", 1);
    b.Value("TiledSprite", 2);
    b.Value("SlicedSprite", 3);
    b.Value("ClippedSprite", 4);
    b.Value("TextMesh", 5);
}

namespace SpriteToolkit {

namespace {
// Hide flags put on both generated meshes, the drawn one and the collision one.
constexpr int32_t kBatchDontSave = 52;
// Shared by all batchers and cleared when a build starts. One build looks up the same record many
// times, so without it a single bad id would fill the log; only the first bad record of a build is
// reported.
bool g_BatchBadIdLogged = false;

// Builds a matrix with the scale on its diagonal: (2, 3, 1) takes the point (1, 1, 0) to (2, 3,
// 0).
Matrix4x4 BatchScaleMatrix(Vector3 scale)
{
    Matrix4x4 m = Matrix4x4::get_identity();
    m.m00 = scale.x;
    m.m11 = scale.y;
    m.m22 = scale.z;
    return m;
}

// Decides whether a record gets a box collider. A plain sprite follows its definition, text gets
// none, and other kinds follow a flag on the record itself. The counting and filling loops both
// ask here, which keeps their totals equal.
bool BatchIsBoxEntry(sk2dBatchedSprite* entry, sk2dSpriteDefinition* definition)
{
    if (definition == nullptr)
        return false;
    if (entry->type == BatchedSpriteType::Sprite)
        return definition->colliderType == ColliderType::Box;
    return entry->type != BatchedSpriteType::TextMesh &&
           entry->CheckFlag(int32_t(BatchedSpriteFlags::Sprite_CreateBoxCollider));
}

template <class T>
void BatchCopy(Transil::Array<T>* from, Transil::Array<T>* to, int32_t at)
{
    int32_t count = Transil::ArrayBase::LengthOf(from);
    for (int32_t i = 0; i < count; ++i)
        (*to)[at + i] = (*from)[i];
}
}  // namespace

// ---- the record ----

void sk2dBatchedSprite::Ctor()
{
    type = BatchedSpriteType::Sprite;
    name = Transil::String::New("");
    // -1 marks a record without a parent; 0 would make it a child of the first record.
    parentId = -1;
    // -1 means no text data, and TextEntryData turns negative values away.
    xRefId = -1;
    rotation = Quaternion::get_identity();
    localScale = Vector3{1, 1, 1};
    color = Color{1, 1, 1, 1};
    baseScale = Vector3{1, 1, 1};
    // For tiled, sliced and clipped records x is the z offset of the box and y its extent in z.
    colliderData = Vector2{0, 1};
    formattedText = Transil::String::New("");
    relativeMatrix = Matrix4x4::get_identity();
}

// Gives null for a missing collection or the id -1, but does not check other ids against the
// array. The batcher goes through BakeDefinition, which does.
sk2dSpriteDefinition* sk2dBatchedSprite::GetSpriteDefinition()
{
    if (!Alive(spriteCollection) || spriteId == -1)
        return nullptr;
    return (*spriteCollection->get_inst()->spriteDefinitions)[spriteId];
}

// ---- the batcher ----

void sk2dStaticSpriteBatcher::Ctor()
{
    // A new batcher makes colliders until the flag is cleared.
    flags = int32_t(BatcherFlags::GenerateCollider);
    _scale = Vector3{1, 1, 1};
}

void sk2dStaticSpriteBatcher::OnDestroy()
{
    // Build creates both meshes itself, so they have to be destroyed with the component. Either
    // may not exist, for example when nothing was built.
    if (Alive(mesh))
        Object::Destroy(mesh);
    if (Alive(colliderMesh))
        Object::Destroy(colliderMesh);
}

bool sk2dStaticSpriteBatcher::UsesSpriteCollection(sk2dSpriteCollectionData* collection)
{
    return spriteCollection != nullptr && Object::CompareBaseObjects(spriteCollection, collection);
}

// Rebuilds the whole batch, but only when the flag really changes, so setting the same value again
// costs nothing.
void sk2dStaticSpriteBatcher::SetFlag(int32_t mask, bool value)
{
    if (CheckFlag(mask) == value)
        return;
    flags = value ? (flags | mask) : (flags & ~mask);
    Build();
}

// Brings stored data up to the current version and returns whether it had to. The steps run from
// oldest to newest: data at version 0 goes through both, data at version 2 only through the
// second.
bool sk2dStaticSpriteBatcher::UpgradeData()
{
    if (version == CURRENT_VERSION)
        return false;
    // A zero scale would collapse every vertex into the origin, so it is taken as not set.
    if (!Vector3::op_Inequality(_scale, Vector3{0, 0, 0}))
        _scale = Vector3{1, 1, 1};
    // Parent ids from before version 2 are discarded, since a stored 0 would read as a child of
    // record 0.
    if (version < 2 && batchedSprites != nullptr)
        for (sk2dBatchedSprite* entry : *batchedSprites)
            entry->parentId = -1;
    if (version < 3) {
        if (batchedSprites != nullptr) {
            for (sk2dBatchedSprite* entry : *batchedSprites) {
                // Before version 3 the kind is worked out from the id: -1 becomes an empty object
                // and anything else a sprite. A sprite without a collection takes the batcher's.
                if (entry->spriteId == -1) {
                    entry->type = BatchedSpriteType::EmptyGameObject;
                } else {
                    entry->type = BatchedSpriteType::Sprite;
                    if (entry->spriteCollection == nullptr)
                        entry->spriteCollection = spriteCollection;
                }
            }
            // Has to follow the parent reset above, because the parent ids decide how the matrices
            // are chained.
            UpdateMatrices();
        }
        // Cleared only after the loop has handed the collection to the records that lacked one.
        spriteCollection = nullptr;
    }
    version = CURRENT_VERSION;
    return true;
}

// Fills each record's matrix from its position, rotation and local scale, on top of its parent's
// matrix. The batcher's own scale is left out and is added later by EntryMatrix. The array must
// exist, which UpgradeData tests before it calls.
void sk2dStaticSpriteBatcher::UpdateMatrices()
{
    int32_t count = Transil::ArrayBase::LengthOf(batchedSprites);
    bool parented = false;
    for (sk2dBatchedSprite* entry : *batchedSprites)
        parented = parented || entry->parentId != -1;
    // Without parents no matrix depends on another, so the array order will do.
    if (!parented) {
        for (sk2dBatchedSprite* entry : *batchedSprites)
            entry->relativeMatrix = Matrix4x4::TRS(entry->position, entry->rotation, entry->localScale);
        return;
    }
    // Only this copy is sorted. The parent ids are positions in the array itself, so reordering
    // that would make them point at other records.
    std::vector<sk2dBatchedSprite*> order(batchedSprites->begin(), batchedSprites->begin() + count);
    // A parent's matrix must be ready before its children read it. In a chain 0, 1, 2 the parent
    // ids are -1, 0 and 1, so sorting by them visits the chain from the root down. This holds
    // while a parent's own parent id is smaller than its index.
    std::stable_sort(order.begin(), order.end(),
                     [](sk2dBatchedSprite* a, sk2dBatchedSprite* b) { return a->parentId < b->parentId; });
    for (sk2dBatchedSprite* entry : order) {
        Matrix4x4 parent =
            entry->parentId == -1 ? Matrix4x4::get_identity() : (*batchedSprites)[entry->parentId]->relativeMatrix;
        entry->relativeMatrix =
            Matrix4x4::op_Multiply(parent, Matrix4x4::TRS(entry->position, entry->rotation, entry->localScale));
    }
}

// Gives null for empty objects and for records whose text data or sprite can't be found, so
// callers must be ready for a record without a material.
Material* sk2dStaticSpriteBatcher::GetMaterial(sk2dBatchedSprite* entry)
{
    if (entry->type == BatchedSpriteType::EmptyGameObject)
        return nullptr;
    if (entry->type == BatchedSpriteType::TextMesh) {
        sk2dTextMeshData* text = TextEntryData(entry);
        return text == nullptr ? nullptr : text->font->materialInst;
    }
    sk2dSpriteDefinition* definition = BakeDefinition(entry);
    return definition == nullptr ? nullptr : definition->materialInst;
}

// Splits the records into three groups and joins them: queue 2000 or no live material, then other
// materials, then what is not drawn. The order inside a group is kept. For example A (other), B
// (2000), C (not drawn), D (2000) becomes B, D, A, C.
void sk2dStaticSpriteBatcher::SortBatchedSprites()
{
    std::vector<sk2dBatchedSprite*> opaque, other, undrawn;
    for (sk2dBatchedSprite* entry : *batchedSprites) {
        // Putting these last lets the mesh passes stop at the first one they meet.
        if (!entry->get_IsDrawn()) {
            undrawn.push_back(entry);
            continue;
        }
        Material* material = GetMaterial(entry);
        if (!Alive(material) || material->get_renderQueue() == 2000)
            opaque.push_back(entry);
        else
            other.push_back(entry);
    }
    std::vector<sk2dBatchedSprite*> sorted = opaque;
    sorted.insert(sorted.end(), other.begin(), other.end());
    sorted.insert(sorted.end(), undrawn.begin(), undrawn.end());
    // Parent ids still refer to the old order, so it is kept until they have been translated.
    std::vector<sk2dBatchedSprite*> before(batchedSprites->begin(), batchedSprites->end());
    auto* reordered = Transil::Array<sk2dBatchedSprite*>::New(int32_t(sorted.size()));
    for (size_t i = 0; i < sorted.size(); ++i)
        (*reordered)[int32_t(i)] = sorted[i];
    for (sk2dBatchedSprite* entry : sorted) {
        if (entry->parentId == -1)
            continue;
        sk2dBatchedSprite* parent = before[size_t(entry->parentId)];
        // Looks up the parent's new place. If B above is a child of A, its parent id goes from 0
        // to 2. The search is linear, so the cost grows with the square of the record count when
        // most records have parents.
        entry->parentId = int32_t(std::find(sorted.begin(), sorted.end(), parent) - sorted.begin());
    }
    batchedSprites = reordered;
}

// The lookup used by counting, drawing and colliders alike, so a record with a bad id is left out
// of all of them. The id -1 gives null silently, while other ids out of range are logged.
sk2dSpriteDefinition* sk2dStaticSpriteBatcher::BakeDefinition(sk2dBatchedSprite* entry)
{
    if (!Alive(entry->spriteCollection) || entry->spriteId == -1)
        return nullptr;
    int32_t count = Transil::ArrayBase::LengthOf(entry->spriteCollection->get_inst()->spriteDefinitions);
    if (entry->spriteId < 0 || entry->spriteId >= count) {
        if (!g_BatchBadIdLogged) {
            g_BatchBadIdLogged = true;
            Debug::LogError(Transil::String::New(
                ("sk2dStaticSpriteBatcher '" + Transil::String::ToUtf8(get_gameObject()->get_name()) +
                 "': an entry names sprite " + std::to_string(entry->spriteId) + " of a collection of " +
                 std::to_string(count) + "; it is left out of the batch.")
                    .c_str()));
        }
        return nullptr;
    }
    return entry->GetSpriteDefinition();
}

// Returns the text data of a text record with a valid index and a live font, and null otherwise.
// Callers also use it to ask whether a record can be handled as text.
sk2dTextMeshData* sk2dStaticSpriteBatcher::TextEntryData(sk2dBatchedSprite* entry)
{
    if (entry->type != BatchedSpriteType::TextMesh || entry->xRefId < 0 ||
        entry->xRefId >= Transil::ArrayBase::LengthOf(allTextMeshData))
        return nullptr;
    sk2dTextMeshData* text = (*allTextMeshData)[entry->xRefId];
    return text != nullptr && Alive(text->font) ? text : nullptr;
}

// Gives the array space a record will need. Both counts start at zero, so a record that can't be
// resolved takes no space in the mesh.
void sk2dStaticSpriteBatcher::EntryCounts(sk2dBatchedSprite* entry, int32_t& vertices, int32_t& indices)
{
    vertices = 0;
    indices = 0;
    if (sk2dTextMeshData* text = TextEntryData(entry)) {
        if (sk2dFontData* font = text->font->get_inst())
            sk2dTextGeomGen::GetTextMeshGeomDesc(vertices, indices,
                                                 sk2dTextGeomGen::Data(text, font, entry->formattedText));
        return;
    }
    sk2dSpriteDefinition* definition = BakeDefinition(entry);
    if (definition == nullptr)
        return;
    // The cases must match the switch in BuildRenderMesh: the arrays are allocated from these
    // counts and filled there.
    switch (entry->type) {
    case BatchedSpriteType::Sprite:
        sk2dSpriteGeomGen::GetSpriteGeomDesc(vertices, indices, definition);
        break;
    case BatchedSpriteType::TiledSprite:
        sk2dSpriteGeomGen::GetTiledSpriteGeomDesc(vertices, indices, definition, entry->internalData2);
        break;
    case BatchedSpriteType::SlicedSprite:
        // The border-only flag goes into the count here and into the index writer later, and both
        // must see the same value.
        sk2dSpriteGeomGen::GetSlicedSpriteGeomDesc(
            vertices, indices, definition, entry->CheckFlag(int32_t(BatchedSpriteFlags::SlicedSprite_BorderOnly)));
        break;
    case BatchedSpriteType::ClippedSprite:
        sk2dSpriteGeomGen::GetClippedSpriteGeomDesc(vertices, indices, definition);
        break;
    default:
        break;
    }
}

// Applies the record's matrix first and the batcher's scale after it. With a scale of 2 and a
// record moved to x = 3, the point x = 1 ends at (1 + 3) * 2 = 8.
Matrix4x4 sk2dStaticSpriteBatcher::EntryMatrix(sk2dBatchedSprite* entry, bool flatten)
{
    Matrix4x4 m = Matrix4x4::op_Multiply(BatchScaleMatrix(_scale), entry->relativeMatrix);
    // Removes the shift in z and nothing else, so a box keeps its thickness while its centre loses
    // the record's depth.
    if (flatten)
        m.m23 = 0.0f;
    return m;
}

void sk2dStaticSpriteBatcher::Build()
{
    g_BatchBadIdLogged = false;  // once per build
    // Comes before the sort, which reads the kinds and parent ids that an upgrade may rewrite.
    UpgradeData();
    if (!Alive(mesh)) {
        mesh = Transil::New<Mesh>();
        mesh->set_hideFlags(kBatchDontSave);
        // Needed only for a new mesh; on later builds the filter already holds this one and it is
        // just cleared.
        Transil::CheckNull(GetComponent<MeshFilter>())->set_mesh(mesh);
    } else {
        mesh->Clear();
    }
    // Done before the test for an empty batch, so that a batch without records keeps no old
    // collision mesh.
    if (Alive(colliderMesh)) {
        Object::Destroy(colliderMesh);
        colliderMesh = nullptr;
    }
    if (Transil::ArrayBase::LengthOf(batchedSprites) == 0)
        return;
    SortBatchedSprites();
    BuildRenderMesh();
    BuildPhysicsMesh();
}

// Works in two passes over the drawn records: the first finds which vertex arrays are needed and
// how long they are, the second generates each record and copies it into place.
void sk2dStaticSpriteBatcher::BuildRenderMesh()
{
    // Optional arrays cover the whole mesh or are absent, so a single record with normals makes
    // room for normals in all of them.
    bool needNormals = false;
    bool needTangents = false;
    bool needUv2 = false;
    for (sk2dBatchedSprite* entry : *batchedSprites) {
        if (sk2dTextMeshData* text = TextEntryData(entry)) {
            sk2dFontData* font = text->font->get_inst();
            needUv2 = needUv2 || (font != nullptr && font->textureGradients);
            continue;
        }
        sk2dSpriteDefinition* definition = entry->get_IsDrawn() ? BakeDefinition(entry) : nullptr;
        if (definition == nullptr)
            continue;
        needNormals = needNormals || Transil::ArrayBase::LengthOf(definition->normals) > 0;
        needTangents = needTangents || Transil::ArrayBase::LengthOf(definition->tangents) > 0;
    }
    bool flatten = CheckFlag(int32_t(BatcherFlags::FlattenDepth));
    int32_t drawn = 0;
    int32_t total = 0;
    std::vector<std::pair<int32_t, int32_t>> counts;
    for (sk2dBatchedSprite* entry : *batchedSprites) {
        // Ending the loop is enough, since SortBatchedSprites put the records that are not drawn
        // at the end.
        if (!entry->get_IsDrawn())
            break;
        int32_t v = 0, i = 0;
        EntryCounts(entry, v, i);
        // Stored even when both counts are zero, so that the position in this list stays the
        // position in the record array.
        counts.emplace_back(v, i);
        total += v;
        ++drawn;
    }
    auto* positions = Transil::Array<Vector3>::New(total);
    auto* uvs = Transil::Array<Vector2>::New(total);
    auto* colors = Transil::Array<Color32>::New(total);
    auto* normals = needNormals ? Transil::Array<Vector3>::New(total) : nullptr;
    auto* tangents = needTangents ? Transil::Array<Vector4>::New(total) : nullptr;
    auto* uv2s = needUv2 ? Transil::Array<Vector2>::New(total) : nullptr;

    // A run is a stretch of neighbouring records with one material. Materials A, A, B, A give
    // three runs and not two, because joining the last A to the first would change the drawing
    // order.
    std::vector<Material*> runMaterials;
    std::vector<std::vector<int32_t>> runIndices;
    Material* current = nullptr;
    bool open = false;
    int32_t cursor = 0;
    for (int32_t e = 0; e < drawn; ++e) {
        sk2dBatchedSprite* entry = (*batchedSprites)[e];
        Material* material = GetMaterial(entry);
        // The open flag tells "no run yet" from "a run without a material". Without it a first
        // record with a null material would match the null in current, and there would be no index
        // list to append to.
        if (!open || !Object::CompareBaseObjects(material, current)) {
            if (open && current != nullptr) {
                runMaterials.push_back(current);
            } else if (open) {
                // A finished run without a material is dropped from the index lists, which keeps
                // them in step with the materials. Its vertices stay in the mesh but no triangle
                // uses them.
                runIndices.pop_back();
            }
            current = material;
            runIndices.emplace_back();
            open = true;
        }
        auto [vertexCount, indexCount] = counts[size_t(e)];
        // Each record is generated into small arrays of its own from position 0, then moved to its
        // place in the batch. The indices get the cursor as their base instead: four vertices at
        // cursor 8 are numbered 8 to 11.
        auto* pos = Transil::Array<Vector3>::New(vertexCount);
        auto* uv = Transil::Array<Vector2>::New(vertexCount);
        auto* col = Transil::Array<Color32>::New(vertexCount);
        auto* norm = needNormals ? Transil::Array<Vector3>::New(vertexCount) : nullptr;
        auto* tang = needTangents ? Transil::Array<Vector4>::New(vertexCount) : nullptr;
        auto* idx = Transil::Array<int32_t>::New(indexCount);
        Vector3 centre{0, 0, 0}, extents{0, 0, 0};
        sk2dSpriteDefinition* definition = BakeDefinition(entry);
        // The generators get a scale of one because the record's base scale and matrix are applied
        // in the copy loop below; passing a scale here would apply it twice.
        Vector3 one{1, 1, 1};
        float offsetZ = entry->colliderData.x, extentZ = entry->colliderData.y;
        auto* uv2 = needUv2 ? Transil::Array<Vector2>::New(vertexCount) : nullptr;
        sk2dTextMeshData* text = TextEntryData(entry);
        sk2dFontData* font = text == nullptr ? nullptr : text->font->get_inst();
        if (font != nullptr && vertexCount > 0) {
            sk2dTextGeomGen::GeomData* geom = sk2dTextGeomGen::Data(text, font, entry->formattedText);
            // The number of glyphs written is handed to the index writer, so both cover the same
            // glyphs.
            int32_t drawnGlyphs = sk2dTextGeomGen::SetTextMeshGeom(pos, uv, uv2, col, 0, geom);
            if (!font->isPacked) {
                Color32 top = Color32::op_ImplicitFromColor(text->color);
                Color32 bottom = Color32::op_ImplicitFromColor(text->useGradient ? text->color2 : text->color);
                for (int32_t k = 0; k < vertexCount; ++k) {
                    // Each glyph has four vertices, the first two coloured with the top colour and
                    // the last two with the bottom one: vertex 5 (5 % 4 = 1) is top and vertex 6
                    // is bottom.
                    Color32 tint = k % 4 < 2 ? top : bottom;
                    Color32& c = (*col)[k];
                    // Multiplies two bytes as fractions of 255 and drops the remainder: 128 * 128
                    // / 255 gives 64.
                    c.Ctor(uint8_t(c.r * tint.r / 255), uint8_t(c.g * tint.g / 255), uint8_t(c.b * tint.b / 255),
                           uint8_t(c.a * tint.a / 255));
                    // Must follow the tint, because the colour has to be multiplied by the alpha
                    // that will be drawn.
                    if (font->premultipliedAlpha)
                        c.Ctor(uint8_t(c.r * c.a / 255), uint8_t(c.g * c.a / 255), uint8_t(c.b * c.a / 255), c.a);
                }
            }
            sk2dTextGeomGen::SetTextMeshIndices(idx, 0, cursor, geom, drawnGlyphs);
        }
        if (definition != nullptr) {
            switch (entry->type) {
            case BatchedSpriteType::Sprite:
                sk2dSpriteGeomGen::SetSpriteGeom(pos, uv, norm, tang, 0, definition, one);
                sk2dSpriteGeomGen::SetSpriteIndices(idx, 0, cursor, definition);
                break;
            case BatchedSpriteType::TiledSprite:
                sk2dSpriteGeomGen::SetTiledSpriteGeom(pos, uv, 0, centre, extents, definition, one,
                                                      entry->internalData2, entry->anchor, offsetZ, extentZ);
                sk2dSpriteGeomGen::SetTiledSpriteIndices(idx, 0, cursor, definition, entry->internalData2);
                break;
            case BatchedSpriteType::SlicedSprite: {
                bool borderOnly = entry->CheckFlag(int32_t(BatchedSpriteFlags::SlicedSprite_BorderOnly));
                sk2dSpriteGeomGen::SetSlicedSpriteGeom(pos, uv, 0, centre, extents, definition, one,
                                                       entry->internalData2, entry->internalData0, entry->internalData1,
                                                       entry->anchor, offsetZ, extentZ);
                sk2dSpriteGeomGen::SetSlicedSpriteIndices(idx, 0, cursor, definition, borderOnly);
                break;
            }
            case BatchedSpriteType::ClippedSprite:
                sk2dSpriteGeomGen::SetClippedSpriteGeom(pos, uv, 0, centre, extents, definition, one,
                                                        entry->internalData0, entry->internalData1, offsetZ, extentZ);
                sk2dSpriteGeomGen::SetClippedSpriteIndices(idx, 0, cursor, definition);
                break;
            default:
                break;
            }
        }
        // Left for BuildPhysicsMesh, which reads these bounds for boxes on tiled, sliced and
        // clipped records. For a plain sprite they stay zero, and its box comes from the
        // definition.
        entry->cachedBoundsCenter = centre;
        entry->cachedBoundsExtents = extents;
        // Text is skipped because its colours were written above and would be overwritten here.
        if (vertexCount > 0 && entry->type != BatchedSpriteType::TextMesh)
            sk2dSpriteGeomGen::SetSpriteColors(
                col, 0, vertexCount, entry->color,
                Alive(entry->spriteCollection) && entry->spriteCollection->premultipliedAlpha);
        // Depth is not flattened in the matrix but at each vertex below, so that a rotated record
        // ends up flat too.
        Matrix4x4 m = EntryMatrix(entry, false);
        for (int32_t k = 0; k < vertexCount; ++k) {
            Vector3 p = m.MultiplyPoint(Vector3::Scale((*pos)[k], entry->baseScale));
            if (flatten)
                p.z = 0.0f;
            (*positions)[cursor + k] = p;
            (*uvs)[cursor + k] = (*uv)[k];
            (*colors)[cursor + k] = (*col)[k];
            if (needUv2 && uv2 != nullptr)
                (*uv2s)[cursor + k] = (*uv2)[k];
            if (needNormals)
                (*normals)[cursor + k] = Quaternion::op_MultiplyPoint(entry->rotation, (*norm)[k]);
            if (needTangents) {
                Vector4 t = (*tang)[k];
                // Only x, y and z are a direction and get rotated; w holds the handedness and is
                // copied unchanged.
                Vector3 turned = Quaternion::op_MultiplyPoint(entry->rotation, Vector3{t.x, t.y, t.z});
                (*tangents)[cursor + k] = Vector4{turned.x, turned.y, turned.z, t.w};
            }
        }
        runIndices.back().insert(runIndices.back().end(), idx->begin(), idx->end());
        cursor += vertexCount;
    }
    // The loop closes a run only when the next one starts, so the last is closed here.
    if (open)
        runMaterials.push_back(current);
    if (Alive(mesh)) {
        // Vertices go first, since the other arrays are checked against their number.
        mesh->set_vertices(positions);
        mesh->set_uv(uvs);
        mesh->set_colors32(colors);
        if (needNormals)
            mesh->set_normals(normals);
        if (needTangents)
            mesh->set_tangents(tangents);
        if (needUv2)
            mesh->set_uv2(uv2s);
        // The sub-meshes have to exist before SetTriangles can fill them by index.
        mesh->set_subMeshCount(int32_t(runMaterials.size()));
        for (size_t r = 0; r < runMaterials.size(); ++r) {
            auto* indices = Transil::Array<int32_t>::New(int32_t(runIndices[r].size()));
            for (size_t k = 0; k < runIndices[r].size(); ++k)
                (*indices)[int32_t(k)] = runIndices[r][k];
            mesh->SetTriangles(indices, int32_t(r));
        }
        mesh->RecalculateBounds();
    }
    auto* materials = Transil::Array<Material*>::New(int32_t(runMaterials.size()));
    for (size_t r = 0; r < runMaterials.size(); ++r)
        (*materials)[int32_t(r)] = runMaterials[r];
    // Sub-mesh r is drawn with material r, so this array must keep the order of the runs.
    Transil::CheckNull(GetComponent<Renderer>())->set_sharedMaterials(materials);
}

// Counts what the colliders need, then fills either one collision mesh for 3D or a set of edge
// colliders for 2D. It relies on the sorted records and the bounds left by BuildRenderMesh.
void sk2dStaticSpriteBatcher::BuildPhysicsMesh()
{
    auto* edges = get_gameObject()->GetComponents<EdgeCollider2D>();
    // Removes the edge colliders from a given position on: 0 clears them all, and the number
    // needed clears just the surplus.
    auto destroyEdges = [&](int32_t from) {
        for (int32_t i = from; i < Transil::ArrayBase::LengthOf(edges); ++i)
            Object::DestroyImmediate((*edges)[i]);
    };
    if (!CheckFlag(int32_t(BatcherFlags::GenerateCollider))) {
        destroyEdges(0);
        return;
    }
    int32_t indexCount = 0, vertexCount = 0, edgeCount = 0;
    bool twoD = false;
    for (sk2dBatchedSprite* entry : *batchedSprites) {
        if (!entry->get_IsDrawn())
            break;
        sk2dSpriteDefinition* definition = BakeDefinition(entry);
        if (definition == nullptr || entry->type == BatchedSpriteType::TextMesh)
            continue;
        bool counted = false;
        if (entry->type == BatchedSpriteType::Sprite && definition->colliderType == ColliderType::Mesh) {
            // The sizes for 3D and 2D are both added up, because which one applies is known only
            // when the loop has ended.
            indexCount += Transil::ArrayBase::LengthOf(definition->colliderIndicesFwd);
            vertexCount += Transil::ArrayBase::LengthOf(definition->colliderVertices);
            edgeCount += Transil::ArrayBase::LengthOf(definition->edgeCollider2D) +
                         Transil::ArrayBase::LengthOf(definition->polygonCollider2D);
            counted = true;
        } else if (BatchIsBoxEntry(entry, definition)) {
            // A box has 8 corners and 12 triangles, so 36 indices; in 2D it is one closed outline.
            indexCount += 36;
            vertexCount += 8;
            edgeCount += 1;
            counted = true;
        }
        // One 2D record that yields a collider turns the whole batch to 2D. A record without a
        // collider has no say.
        if (counted && definition->physicsEngine == PhysicsEngine::Physics2D)
            twoD = true;
    }
    if ((!twoD && indexCount == 0) || (twoD && edgeCount == 0)) {
        if (Alive(colliderMesh))
            Object::Destroy(colliderMesh);
        colliderMesh = nullptr;
        destroyEdges(0);
        return;
    }
    bool flatten = CheckFlag(int32_t(BatcherFlags::FlattenDepth));
    if (!twoD) {
        // The collision mesh; the engine has no 3D mesh collider yet to give it to.
        destroyEdges(0);
        colliderMesh = Transil::New<Mesh>();
        colliderMesh->set_hideFlags(kBatchDontSave);
        auto* positions = Transil::Array<Vector3>::New(vertexCount);
        auto* indices = Transil::Array<int32_t>::New(indexCount);
        int32_t v = 0, i = 0;
        // Skips and accepts the same records as the counting loop; a difference would run past the
        // arrays or leave part of them unfilled.
        for (sk2dBatchedSprite* entry : *batchedSprites) {
            if (!entry->get_IsDrawn())
                break;
            sk2dSpriteDefinition* definition = BakeDefinition(entry);
            if (definition == nullptr || entry->type == BatchedSpriteType::TextMesh)
                continue;
            Matrix4x4 m = EntryMatrix(entry, flatten);
            if (entry->type == BatchedSpriteType::Sprite && definition->colliderType == ColliderType::Mesh) {
                sk2dSpriteGeomGen::SetSpriteDefinitionMeshData(positions, indices, v, i, v, definition, m,
                                                               entry->baseScale);
                v += Transil::ArrayBase::LengthOf(definition->colliderVertices);
                i += Transil::ArrayBase::LengthOf(definition->colliderIndicesFwd);
            } else if (BatchIsBoxEntry(entry, definition)) {
                bool sprite = entry->type == BatchedSpriteType::Sprite;
                // For a plain sprite's box the first two collider vertices are not corners but the
                // centre and the half size.
                Vector3 centre = sprite ? (*definition->colliderVertices)[0] : entry->cachedBoundsCenter;
                Vector3 extents = sprite ? (*definition->colliderVertices)[1] : entry->cachedBoundsExtents;
                sk2dSpriteGeomGen::SetBoxMeshData(positions, indices, v, i, v, centre, extents, m, entry->baseScale);
                v += 8;
                i += 36;
            }
        }
        colliderMesh->set_vertices(positions);
        colliderMesh->set_triangles(indices);
        return;
    }
    if (Alive(colliderMesh))
        Object::Destroy(colliderMesh);
    colliderMesh = nullptr;
    int32_t existing = Transil::ArrayBase::LengthOf(edges);
    // Existing colliders are reused: with five present and three needed the last two go, and with
    // three present and five needed two are added below.
    destroyEdges(edgeCount);
    std::vector<EdgeCollider2D*> colliders;
    for (int32_t k = 0; k < edgeCount; ++k)
        colliders.push_back(k < existing ? (*edges)[k] : get_gameObject()->AddComponent<EdgeCollider2D>());
    int32_t cursor = 0;
    // Transforms a flat point with z = 0 and drops the resulting z, which is why the matrix here
    // need not be flattened.
    auto transformed = [](Matrix4x4 m, Vector2 p) {
        Vector3 q = m.MultiplyPoint(Vector3{p.x, p.y, 0.0f});
        return Vector2{q.x, q.y};
    };
    for (sk2dBatchedSprite* entry : *batchedSprites) {
        if (!entry->get_IsDrawn())
            break;
        sk2dSpriteDefinition* definition = BakeDefinition(entry);
        if (definition == nullptr || entry->type == BatchedSpriteType::TextMesh)
            continue;
        Matrix4x4 m = EntryMatrix(entry, false);
        if (entry->type == BatchedSpriteType::Sprite && definition->colliderType == ColliderType::Mesh) {
            // The first pass takes open edges, the second polygons, in the same total number as
            // was counted.
            for (int32_t pass = 0; pass < 2; ++pass) {
                Transil::Array<sk2dCollider2DData*>* shapes =
                    pass == 0 ? definition->edgeCollider2D : definition->polygonCollider2D;
                for (int32_t s = 0; s < Transil::ArrayBase::LengthOf(shapes); ++s) {
                    Transil::Array<Vector2>* source = (*shapes)[s]->points;
                    int32_t n = Transil::ArrayBase::LengthOf(source);
                    // An edge collider is an open line, so a polygon needs its first point again
                    // at the end: a triangle takes four points. An empty polygon stays empty.
                    auto* points = Transil::Array<Vector2>::New(pass == 0 || n == 0 ? n : n + 1);
                    for (int32_t k = 0; k < n; ++k)
                        (*points)[k] = transformed(m, (*source)[k]);
                    if (pass == 1 && n > 0)
                        (*points)[n] = (*points)[0];
                    // Each shape uses up one collider, even one without points, just as the count
                    // assumed.
                    colliders[size_t(cursor++)]->set_points(points);
                }
            }
        } else if (BatchIsBoxEntry(entry, definition)) {
            bool sprite = entry->type == BatchedSpriteType::Sprite;
            Vector3 centre = sprite ? (*definition->colliderVertices)[0] : entry->cachedBoundsCenter;
            Vector3 extents = sprite ? (*definition->colliderVertices)[1] : entry->cachedBoundsExtents;
            // A centre of (2, 1) with extents (2, 1) gives the corners (0, 0) and (4, 2). The
            // outline runs around them, and the fifth point closes it.
            Vector3 lo = centre - extents, hi = centre + extents;
            auto* points = Transil::Array<Vector2>::New(5);
            (*points)[0] = transformed(m, Vector2{lo.x, lo.y});
            (*points)[1] = transformed(m, Vector2{hi.x, lo.y});
            (*points)[2] = transformed(m, Vector2{hi.x, hi.y});
            (*points)[3] = transformed(m, Vector2{lo.x, hi.y});
            (*points)[4] = (*points)[0];
            colliders[size_t(cursor++)]->set_points(points);
        }
    }
}

// ---- records ----

TRANSIL_DEFINE_RECORD(sk2dBatchedSprite, "", "sk2dBatchedSprite", "Packages", &Transil::ParentClassOf<Transil::Object>,
                      Reference, Transil::kClassPublic | Transil::kClassSerializable)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_IsDrawn);
    TRANSIL_METHOD(CheckFlag);
    TRANSIL_METHOD(SetFlag);
    TRANSIL_METHOD(GetSpriteDefinition);
}

// Registers the methods that can be reached by name through the runtime. BakeDefinition,
// TextEntryData, EntryCounts and EntryMatrix are not listed and serve as helpers on the C++ side.
TRANSIL_DEFINE_CLASS(sk2dStaticSpriteBatcher, "", "sk2dStaticSpriteBatcher", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnDestroy);
    TRANSIL_METHOD(Build);
    TRANSIL_METHOD(ForceBuild);
    TRANSIL_METHOD(UsesSpriteCollection);
    TRANSIL_METHOD(CheckFlag);
    TRANSIL_METHOD(SetFlag);
    TRANSIL_METHOD(UpgradeData);
    TRANSIL_METHOD(UpdateMatrices);
    TRANSIL_METHOD(SortBatchedSprites);
    TRANSIL_METHOD(GetMaterial);
    TRANSIL_METHOD(BuildRenderMesh);
    TRANSIL_METHOD(BuildPhysicsMesh);
}

}  // namespace SpriteToolkit
