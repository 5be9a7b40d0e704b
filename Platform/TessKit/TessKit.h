#pragma once
// The polygon tessellator, as seven calls: make one, add contours of 2-coordinate points, tessellate with a
// winding rule into triangles or convex polygons of up to 8 vertices, read the vertices and the polygons
// (polySize vertex indices each, the unused ones TESS_UNDEF), delete it. Behind it sits the system's GLU
// tessellator: triangles only (its edge-flag callback keeps it from emitting fans and strips), new vertices at
// intersections through its combine callback; larger convex polygons are merged from its triangles across
// shared edges. The sprite meshes (TextureObjects) and the 2D polygon colliders (Physics2D) use it.

struct TESStesselator;
struct TESSalloc;  // allocator hooks; only the default (null) is taken

enum TessWindingRule { TESS_WINDING_ODD = 0, TESS_WINDING_NONZERO = 1 };
enum TessElementType { TESS_POLYGONS = 0 };
inline constexpr int TESS_UNDEF = -1;
inline constexpr int kTessMaxPolySize = 8;

TESStesselator* tessNewTess(TESSalloc* alloc);
void tessDeleteTess(TESStesselator* tess);
// count points of size coordinates (2), stride bytes apart.
void tessAddContour(TESStesselator* tess, int size, const void* pointer, int stride, int count);
// polySize 3 to 8 and vertexSize 2; the normal is ignored (the plane is z = 0). 1 on success.
int tessTesselate(TESStesselator* tess, int windingRule, int elementType, int polySize, int vertexSize,
                  const float* normal);
// Output vertices, two floats each; polygons of polySize indices into them, counter-clockwise with y upward.
const float* tessGetVertices(TESStesselator* tess);
const int* tessGetElements(TESStesselator* tess);
int tessGetElementCount(TESStesselator* tess);
