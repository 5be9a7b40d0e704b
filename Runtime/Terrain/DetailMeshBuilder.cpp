/*
 * Turns the instance counts of one patch into vertices and indices for one render mode, and on
 * request into a mesh. BuildDetailPatchGeometry makes two passes over the usable layers: the first
 * sets a vertex and index budget, the second reseeds the generator at each filled sample and
 * scatters copies of the prototype within it. BuildDetailPatchMesh runs that and copies the arrays
 * into a new Mesh. The generator state belongs to the database and is overwritten by each build,
 * so two builds on one database must not overlap.
 */
#include "Runtime/Terrain/DetailMeshBuilder.h"

#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/PerlinNoise.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Terrain/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace Vexil {

namespace {

// Holds each value from 1 to 64 once, so for a fraction f of an instance about f of the 64 samples
// round up, spread evenly instead of in clumps.
constexpr UInt8 kDetailDitherMatrix[8][8] = {
    {1, 49, 13, 61, 4, 52, 16, 64},   {33, 17, 45, 29, 36, 20, 48, 32}, {9, 57, 5, 53, 12, 60, 8, 56},
    {41, 25, 37, 21, 44, 28, 40, 24}, {3, 51, 15, 63, 2, 50, 14, 62},   {35, 19, 47, 31, 34, 18, 46, 30},
    {11, 59, 7, 55, 10, 58, 6, 54},   {43, 27, 39, 23, 42, 26, 38, 22},
};

// The masks set the vertex layout in BuildDetailPatchMesh, so they have to agree with the channels
// that it fills.
constexpr UInt32 kDetailMeshChannels = 0x1F;       // position, normal, colour, uv 0 and 1
constexpr UInt32 kDetailBillboardChannels = 0x9F;  // and the corner offsets in the tangent

// The layers of a patch the builder may read: its counts cover every layer and the prototype exists.
bool DetailLayerUsable(const DetailDatabase& database, const DetailPatch& patch, size_t k, int mode)
{
    // Layer k owns the counts from k * block up to (k + 1) * block. At 8 samples a side, layer 1
    // needs at least 128 counts.
    const size_t block = size_t(database.m_PatchSamples) * size_t(database.m_PatchSamples);
    const size_t prototype = patch.layerIndices[k];
    if (prototype >= database.m_DetailPrototypes.size() || (k + 1) * block > patch.numberOfObjects.size())
        return false;
    const DetailPrototype& p = database.m_DetailPrototypes[prototype];
    // Requiring vertices also protects the divisions by the vertex count in both passes, which use
    // this same test and so agree on the layers.
    return p.renderMode == mode && !p.vertices.empty();
}

// Multiplies two channels as fractions of 255 without a division. Adding 1 to the instance makes
// 255 leave the prototype unchanged, while 200 with 127 gives 200 x 128 >> 8 = 100.
ColorRGBA32 ModulateDetailColor(ColorRGBA32 prototype, ColorRGBA32 instance)
{
    return ColorRGBA32(UInt8((UInt32(prototype.r) * (UInt32(instance.r) + 1)) >> 8),
                       UInt8((UInt32(prototype.g) * (UInt32(instance.g) + 1)) >> 8),
                       UInt8((UInt32(prototype.b) * (UInt32(instance.b) + 1)) >> 8),
                       UInt8((UInt32(prototype.a) * (UInt32(instance.a) + 1)) >> 8));
}

}  // namespace

// Spreads one number over the four state words. The added 1 matters for seed 0: the second word
// becomes 1, so the state is never all zero, from which the generator could not get away.
void DetailRandom::Seed(UInt32 seed)
{
    state[0] = seed;
    state[1] = state[0] * 1812433253u + 1u;
    state[2] = state[1] * 1812433253u + 1u;
    state[3] = state[2] * 1812433253u + 1u;
}

UInt32 DetailRandom::Next()
{
    // The oldest word has to be mixed in before the shift below overwrites it.
    const UInt32 t = state[0] ^ (state[0] << 11);
    state[0] = state[1];
    state[1] = state[2];
    state[2] = state[3];
    state[3] = state[3] ^ (state[3] >> 19) ^ t ^ (t >> 8);
    return state[3];
}

// Keeps the low 23 bits and scales them by 2 to the power -23, giving values from 0 up to but not
// including 1. An instance therefore stays inside its cell.
float DetailRandom::NextFloat() { return float(Next() & 0x7FFFFFu) * 1.1920930e-7f; }

// The term lies between 0.5 / 64 and 63.5 / 64, so adding it to a whole number and truncating
// changes nothing. Masking with 7 repeats the pattern for patches with more than 8 samples a side.
float DetailDither(int x, int y) { return (float(kDetailDitherMatrix[x & 7][y & 7]) - 0.5f) / 64.0f; }

void DetailPatchGeometry::Clear()
{
    positions.clear();
    normals.clear();
    colors.clear();
    uv0.clear();
    uv1.clear();
    tangents.clear();
    indices.clear();
    maxHalfWidth = 0.0f;
    maxHeight = 0.0f;
}

// The output is cleared before any check, so a false result doesn't leave geometry of an earlier
// patch behind. Positions, normals, colours and both uv arrays stay equally long, and tangents are
// filled only for billboards.
bool BuildDetailPatchGeometry(DetailDatabase& database, const Heightmap& heightmap, int patchX, int patchZ, int mode,
                              const Vector3f& terrainSize, float density, DetailPatchGeometry& out)
{
    out.Clear();
    const DetailPatch* patch = database.GetPatch(patchX, patchZ);
    const int res = database.m_PatchSamples;
    if (patch == nullptr || res <= 0)
        return false;
    const int count = database.m_PatchCount;
    const size_t block = size_t(res) * size_t(res);

    // The estimate: each layer capped by the vertices still free.
    size_t vertexBudget = 0;
    size_t indexBudget = 0;
    for (size_t k = 0; k < patch->layerIndices.size(); ++k) {
        if (!DetailLayerUsable(database, *patch, k, mode))
            continue;
        const DetailPrototype& prototype = database.m_DetailPrototypes[patch->layerIndices[k]];
        // Counts are stored row by row, x fastest, one block per layer.
        const UInt8* counts = patch->numberOfObjects.data() + k * block;
        size_t sum = 0;
        for (int y = 0; y < res; ++y)
            for (int x = 0; x < res; ++x)
                if (const UInt8 c = counts[size_t(y) * size_t(res) + size_t(x)]; c != 0)
                    sum += size_t(float(c) * density + DetailDither(x, y));
        const size_t perInstance = prototype.vertices.size();
        // Only whole instances count. A prototype of 6 vertices fits 8333 times into 50000, using
        // 49998. The budget never passes the maximum, so the unsigned subtraction can't wrap.
        const size_t n = std::min(sum, (kDetailPatchMaximumVertices - vertexBudget) / perInstance);
        vertexBudget += n * perInstance;
        indexBudget += n * prototype.triangles.size();
    }
    if (vertexBudget == 0 || indexBudget == 0)
        return false;

    out.positions.reserve(vertexBudget);
    out.normals.reserve(vertexBudget);
    out.colors.reserve(vertexBudget);
    out.uv0.reserve(vertexBudget);
    out.uv1.reserve(vertexBudget);
    if (mode == kDetailBillboard)
        out.tangents.reserve(vertexBudget);
    out.indices.reserve(indexBudget);
    // Works directly on the state array in the database; its old content doesn't matter, because
    // each filled sample seeds before drawing.
    DetailRandom random{database.GetRandomState()};
    // The side of one sample's cell when the whole terrain is 1 wide: 2 patches of 4 samples give
    // 0.125.
    const float cellSize = 1.0f / (float(count) * float(res));
    for (size_t k = 0; k < patch->layerIndices.size(); ++k) {
        if (!DetailLayerUsable(database, *patch, k, mode))
            continue;
        const DetailPrototype& prototype = database.m_DetailPrototypes[patch->layerIndices[k]];
        const size_t nv = prototype.vertices.size();
        const UInt8* counts = patch->numberOfObjects.data() + k * block;
        for (int y = 0; y < res; ++y) {
            for (int x = 0; x < res; ++x) {
                const UInt8 c = counts[size_t(y) * size_t(res) + size_t(x)];
                if (c == 0)
                    continue;
                // The seed depends only on patch, layer position and sample, so skipped samples or
                // earlier builds can't shift the others. For patch (1, 1) of a 2 x 2 grid, the
                // first sample of the first layer has seed (2 x 1 + 1) x 1013 = 3039. Overflow
                // wraps, which is defined for UInt32.
                random.Seed(UInt32((UInt32(count) * UInt32(patchX) + UInt32(patchZ)) * 1013u + UInt32(k * block) +
                                   UInt32(y) * UInt32(res) + UInt32(x)));
                const size_t room = (kDetailPatchMaximumVertices - out.positions.size()) / nv;
                // A count of 3 at density 0.5 gives 1.5 plus the dither term, so 1 or 2 instances
                // depending on the sample.
                const int instances = int(DetailDither(x, y) + float(std::min(size_t(c), room)) * density);
                for (int i = 0; i < instances; ++i) {
                    // Keeps the arrays within what was reserved, even if rounding here and in the
                    // estimate differ, and so within the range of 16-bit indices.
                    if (out.positions.size() + nv > vertexBudget ||
                        out.indices.size() + prototype.triangles.size() > indexBudget)
                        break;
                    // The order of draws is part of the result: first u, then v, then the angle
                    // for meshes. Another draw in between would move or turn the instances.
                    const float u = float(patchX) / float(count) + float(x) * cellSize + random.NextFloat() * cellSize;
                    const float v = float(patchZ) / float(count) + float(y) * cellSize + random.NextFloat() * cellSize;
                    const Vector3f p(u * terrainSize.x, heightmap.GetInterpolatedHeight(u, v), v * terrainSize.z);
                    // Sampled at the position on the terrain, not in the patch, so colour and size
                    // run on across patch borders. At t = 0 an instance has the dry colour and
                    // minimum size, at t = 1 the healthy colour and maximum size.
                    const float t =
                        (PerlinNoise2D(p.x * prototype.noiseSpread, p.z * prototype.noiseSpread) + 0.69f) / 1.483f;
                    const ColorRGBAf healthy = prototype.healthyColor;
                    const ColorRGBAf dry = prototype.dryColor;
                    const ColorRGBA32 instanceColor =
                        ColorRGBAf(healthy.r * t + dry.r * (1 - t), healthy.g * t + dry.g * (1 - t),
                                   healthy.b * t + dry.b * (1 - t), healthy.a * t + dry.a * (1 - t))
                            .ToColorRGBA32();
                    const float width = prototype.minWidth * (1 - t) + prototype.maxWidth * t;
                    const float height = prototype.minHeight * (1 - t) + prototype.maxHeight * t;
                    // Taken before any vertex of this instance is added, as the offset for its
                    // indices below.
                    const size_t first = out.positions.size();
                    if (mode == kDetailBillboard) {
                        const float hw =
                            0.5f * prototype.minWidth + 0.5f * (prototype.maxWidth - prototype.minWidth) * t;
                        // Collected for BuildDetailPatchMesh, which can't get the quad size from
                        // the positions.
                        out.maxHalfWidth = std::max(out.maxHalfWidth, hw);
                        out.maxHeight = std::max(out.maxHeight, height);
                        const Vector3f normal = heightmap.GetInterpolatedNormal(u, v);
                        const Vector4f corners[4] = {Vector4f(-hw, 0, 0, 0), Vector4f(-hw, height, 0, 0),
                                                     Vector4f(hw, height, 0, 0), Vector4f(hw, 0, 0, 0)};
                        // All vertices of a billboard sit on the same ground point, and the
                        // tangent says where each corner belongs. The corner order must match the
                        // prototype's quad, with 0 and 3 at the bottom.
                        for (size_t j = 0; j < nv; ++j) {
                            out.positions.push_back(p);
                            out.normals.push_back(normal);
                            out.tangents.push_back(corners[j & 3]);
                        }
                    } else {
                        const float angle = random.NextFloat() * 6.2831855f;
                        // A rotation about the vertical axis; a quaternion takes half the angle.
                        const Quaternionf rotation(0, std::sin(angle / 2), 0, std::cos(angle / 2));
                        Matrix4x4f matrix;
                        matrix.SetTRS(p, rotation, Vector3f(width, height, width));
                        const Vector3f terrainNormal = heightmap.GetInterpolatedNormal(u, v);
                        Matrix4x4f turn;
                        // Rotation alone, without the size and position in the other matrix, so
                        // that normals keep their length.
                        turn.SetTRS(Vector3f(0, 0, 0), rotation, Vector3f(1, 1, 1));
                        for (size_t j = 0; j < nv; ++j) {
                            out.positions.push_back(matrix.MultiplyPoint3(prototype.vertices[j]));
                            // Grass takes the normal of the ground under it and is lit like the
                            // terrain. Other meshes turn their own normals along, with straight up
                            // where the prototype has none.
                            if (mode == kDetailMeshGrass)
                                out.normals.push_back(terrainNormal);
                            else
                                out.normals.push_back(turn.MultiplyVector3(
                                    j < prototype.normals.size() ? prototype.normals[j] : Vector3f(0, 1, 0)));
                        }
                    }
                    for (size_t j = 0; j < nv; ++j) {
                        out.uv1.push_back(Vector2f(u, v));
                        // Short uv or colour lists are filled up with defaults, so that each
                        // vertex has a value in each array.
                        out.uv0.push_back(j < prototype.uvs.size() ? prototype.uvs[j] : Vector2f(0, 0));
                        const ColorRGBA32 source =
                            j < prototype.colors.size() ? prototype.colors[j] : ColorRGBA32(255, 255, 255, 255);
                        out.colors.push_back(ModulateDetailColor(source, instanceColor));
                    }
                    // Prototype indices start at 0, so they are moved to this instance's vertices.
                    // The sum fits into 16 bits because a patch stays at or below 50000 vertices.
                    for (UInt16 index : prototype.triangles)
                        out.indices.push_back(UInt16(size_t(index) + first));
                }
            }
        }
    }
    return !out.positions.empty();
}

Mesh* BuildDetailPatchMesh(DetailDatabase& database, const Heightmap& heightmap, int patchX, int patchZ, int mode,
                           const Vector3f& terrainSize, float density)
{
    DetailPatchGeometry geometry;
    // Checked before the mesh is created, so an empty patch costs no object and leaves nothing to
    // delete.
    if (!BuildDetailPatchGeometry(database, heightmap, patchX, patchZ, mode, terrainSize, density, geometry))
        return nullptr;
    Mesh* mesh =
        static_cast<Mesh*>(CreateObjectFromClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->AwakeFromLoad(4);
    mesh->SetHideFlags(61);
    const UInt32 vertices = UInt32(geometry.positions.size());
    // Sets the vertex count and channels that the calls below then fill, so it has to come first.
    mesh->ResizeVertices(vertices, mode == kDetailBillboard ? kDetailBillboardChannels : kDetailMeshChannels);
    mesh->SetVertices(geometry.positions.data(), vertices);
    mesh->SetNormals(geometry.normals.data(), vertices);
    mesh->SetColors32(geometry.colors.data(), vertices);
    mesh->SetUv(0, geometry.uv0.data(), vertices);
    mesh->SetUv(1, geometry.uv1.data(), vertices);
    // The corner offsets are handed over as plain floats, four for each vertex.
    if (mode == kDetailBillboard)
        mesh->SetTangents(reinterpret_cast<const float*>(geometry.tangents.data()), vertices);
    mesh->SetSubMeshCount(1, false);
    mesh->SetIndexData(geometry.indices.data(), UInt32(geometry.indices.size()), 0, kPrimitiveTriangles,
                       Mesh::kIndexData16Bit);
    // Uses the stored positions, which for billboards are just the ground points; the block below
    // makes up for the quads.
    mesh->RecalculateBounds();
    if (mode == kDetailBillboard) {
        AABB bounds = mesh->GetBounds();
        // The larger of half width and height is used sideways, so there is room for a quad that
        // leans over as well as one that stands.
        const float grow = std::max(geometry.maxHalfWidth, geometry.maxHeight);
        Vector3f extent = bounds.m_Extent;
        Vector3f center = bounds.m_Center;
        extent.x += grow;
        extent.z += grow;
        // Moving centre and extent by the same half height lifts only the top. Ground from 10 to
        // 12 with quads 2 high goes from centre 11, extent 1 to centre 12, extent 2, which spans
        // 10 to 14.
        center.y += geometry.maxHeight / 2;
        extent.y += geometry.maxHeight / 2;
        mesh->SetBounds(AABB(center, extent));
    }
    return mesh;
}

}  // namespace Vexil
