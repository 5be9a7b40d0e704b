#pragma once
// One detail patch turned into the geometry of one render mode: every instance of the patch's layers in that
// mode is a copy of its prototype's mesh, scattered over the sample's cell of the terrain, sized and coloured by
// a noise field and (meshes) turned about the vertical. Each sample reseeds the generator from its position, so
// a patch always gives the same geometry. A patch never exceeds 50000 vertices. Main thread.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <vector>

class Mesh;

namespace Vexil {

class DetailDatabase;
class Heightmap;

enum DetailRenderMode : int { kDetailBillboard = 0, kDetailMeshLit = 1, kDetailMeshGrass = 2 };

constexpr int kDetailPatchMaximumVertices = 50000;

// The 128-bit xorshift generator the scattering draws from; its state lives in the database.
struct DetailRandom {
    UInt32* state;
    void Seed(UInt32 seed);
    UInt32 Next();
    float NextFloat();
};

// The 8 x 8 ordered dither term (B - 0.5) / 64 of sample (x, y).
float DetailDither(int x, int y);

struct DetailPatchGeometry {
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector2f> uv0;
    std::vector<Vector2f> uv1;
    std::vector<Vector4f> tangents;  // billboards only: the corner offset in x and y
    std::vector<UInt16> indices;
    float maxHalfWidth = 0.0f;
    float maxHeight = 0.0f;

    void Clear();
};

// The patch's geometry in the mode (terrain-local positions); false when the patch has nothing in it. A patch
// outside the grid, or whose counts do not cover its layers, has nothing.
bool BuildDetailPatchGeometry(DetailDatabase& database, const Heightmap& heightmap, int patchX, int patchZ, int mode,
                              const Vector3f& terrainSize, float density, DetailPatchGeometry& out);

// The geometry into a new hidden mesh (bounds grown for billboards to hold the expanded quads); null when the
// patch has nothing in the mode. The caller owns the mesh.
Mesh* BuildDetailPatchMesh(DetailDatabase& database, const Heightmap& heightmap, int patchX, int patchZ, int mode,
                           const Vector3f& terrainSize, float density);

}  // namespace Vexil
