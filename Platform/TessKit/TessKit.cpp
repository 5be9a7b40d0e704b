/*
 * Turns closed 2D outlines into triangles or small convex polygons by driving GLU's callback-based
 * tessellator. Contours are copied into the tessellator object first; tessTesselate then feeds
 * them to GLU, whose callbacks append vertices and triangle corners to that same object, passed
 * along as user data. Larger polygon sizes take a second step that joins triangles across shared
 * edges and pads each polygon to a fixed width. The getters expose the object's own arrays, so
 * they are read after a successful run and before the next one.
 */
#include "Platform/TessKit/TessKit.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <utility>
#include <vector>

// Input points are kept in a deque: GLU holds on to their addresses until the polygon ends, and combined
// vertices are appended while it runs.
struct TESStesselator {
    // Flat x, y pairs, one vector per contour. A run doesn't empty this, so a second run
    // tessellates the earlier contours again together with those added since.
    std::vector<std::vector<float>> contours;
    std::deque<std::array<GLdouble, 3>> coordinates;  // per vertex, input and combined
    // Output positions, two floats per vertex; entry i matches coordinates[i], since AddVertex
    // grows both together.
    std::vector<float> vertices;
    std::vector<int> elements;
    std::vector<int> pending;  // corners of the triangle being emitted
    // Size of the last accepted run. The default keeps the division in tessGetElementCount valid
    // before any run.
    int polySize = 3;
    // Set by OnError and read once the polygon has ended.
    bool failed = false;
};

namespace {

// Vertices travel through GLU as their index plus one: a null vertex pointer means "none" to it.
int VertexIndex(void* data) { return int(reinterpret_cast<intptr_t>(data)) - 1; }
// Index 0 becomes pointer value 1, and VertexIndex takes the one off again. The pointer is only a
// number in disguise and must not be dereferenced.
void* VertexData(int index) { return reinterpret_cast<void*>(intptr_t(index) + 1); }

// Stores the point twice, as doubles for GLU to read and as floats for the caller. The new
// vertex's index is the vertex count before the call, so callers work it out first.
GLdouble* AddVertex(TESStesselator& tess, double x, double y)
{
    // One array per vertex: a deque's elements are contiguous only within one of its blocks.
    tess.coordinates.push_back({x, y, 0.0});
    tess.vertices.push_back(float(x));
    tess.vertices.push_back(float(y));
    return tess.coordinates.back().data();
}

void GLAPIENTRY OnBegin(GLenum, void*) {}
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}  // its presence alone makes GLU emit separate triangles
void GLAPIENTRY OnEnd(void*) {}

// Corners arrive one at a time; every third one completes a triangle, which moves to elements as a
// whole.
void GLAPIENTRY OnVertex(void* vertex, void* user)
{
    TESStesselator& tess = *static_cast<TESStesselator*>(user);
    tess.pending.push_back(VertexIndex(vertex));
    if (tess.pending.size() == 3) {
        tess.elements.insert(tess.elements.end(), tess.pending.begin(), tess.pending.end());
        tess.pending.clear();
    }
}

// GLU calls this where edges cross or vertices coincide and a new vertex is needed. The source
// vertices and weights go unused because a vertex carries nothing but its position.
void GLAPIENTRY OnCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* user)
{
    TESStesselator& tess = *static_cast<TESStesselator*>(user);
    // Taken before AddVertex grows the array: with 8 floats stored, the new vertex gets index 4.
    const int index = int(tess.vertices.size() / 2);
    AddVertex(tess, coords[0], coords[1]);
    *out = VertexData(index);
}

// Only records the error; tessTesselate turns it into a 0 result after GLU has finished.
void GLAPIENTRY OnError(GLenum, void* user) { static_cast<TESStesselator*>(user)->failed = true; }

// Twice the signed area of triangle o, a, b: positive for a left turn, zero when the three are in
// line.
float Cross(const std::vector<float>& v, int o, int a, int b)
{
    const float ox = v[size_t(o) * 2], oy = v[size_t(o) * 2 + 1];
    return (v[size_t(a) * 2] - ox) * (v[size_t(b) * 2 + 1] - oy) -
           (v[size_t(a) * 2 + 1] - oy) * (v[size_t(b) * 2] - ox);
}

// Whether the counter-clockwise polygon turns left (or goes straight) at every corner.
bool IsConvex(const std::vector<float>& vertices, const std::vector<int>& polygon)
{
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(vertices, polygon[i], polygon[(i + 1) % n], polygon[(i + 2) % n]) < 0.0f)
            return false;
    return true;
}

// The polygon turned so that it starts at the given position.
std::vector<int> RotatedFrom(const std::vector<int>& polygon, size_t start)
{
    // {5, 6, 7} from position 1 gives {6, 7, 5}; the cyclic order, and so the winding, is
    // unchanged.
    std::vector<int> out(polygon.begin() + long(start), polygon.end());
    out.insert(out.end(), polygon.begin(), polygon.begin() + long(start));
    return out;
}

// Merges the triangles across shared edges while the result stays convex and within maxSize vertices.
std::vector<std::vector<int>> MergeConvex(const std::vector<float>& vertices, const std::vector<int>& triangles,
                                          int maxSize)
{
    std::vector<std::vector<int>> polygons;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        polygons.push_back({triangles[i], triangles[i + 1], triangles[i + 2]});
    std::vector<bool> alive(polygons.size(), true);
    // Each pass makes at most one merge and then rebuilds the edge map, because a merge changes
    // which polygon holds an edge. Every merge retires one polygon, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        // Directed edge -> polygon holding it.
        std::map<std::pair<int, int>, size_t> edges;
        for (size_t p = 0; p < polygons.size(); ++p) {
            if (!alive[p])
                continue;
            const std::vector<int>& polygon = polygons[p];
            for (size_t e = 0; e < polygon.size(); ++e)
                edges[{polygon[e], polygon[(e + 1) % polygon.size()]}] = p;
        }
        for (size_t p = 0; p < polygons.size() && !merged; ++p) {
            if (!alive[p])
                continue;
            const std::vector<int>& polygon = polygons[p];
            for (size_t e = 0; e < polygon.size() && !merged; ++e) {
                const int a = polygon[e], b = polygon[(e + 1) % polygon.size()];
                // Neighbours with the same winding run along their shared edge in opposite
                // directions, so the neighbour is found under the reversed edge.
                auto twin = edges.find({b, a});
                if (twin == edges.end() || twin->second == p || !alive[twin->second])
                    continue;
                const std::vector<int>& other = polygons[twin->second];
                // The two shared corners are counted in both polygons: two triangles give 3 + 3 -
                // 2 = 4, while 6 + 5 - 2 = 9 is over a limit of 8.
                if (int(polygon.size() + other.size()) - 2 > maxSize)
                    continue;
                // This one from b round to a, the other from a round to b without its ends.
                std::vector<int> joined = RotatedFrom(polygon, (e + 1) % polygon.size());
                const size_t at = size_t(std::find(other.begin(), other.end(), a) - other.begin());
                const std::vector<int> rest = RotatedFrom(other, at);
                // Both ends of rest, a and b, are already in joined. For {0, 1, 2} and {0, 2, 3}
                // sharing edge 2-0, joined starts as {0, 1, 2}, rest is {2, 3, 0}, and the result
                // is {0, 1, 2, 3}.
                joined.insert(joined.end(), rest.begin() + 1, rest.end() - 1);
                if (!IsConvex(vertices, joined))
                    continue;
                // This overwrites the vector that polygon refers to, so setting merged must end
                // both loops before a and b are taken from it again.
                polygons[p] = std::move(joined);
                alive[twin->second] = false;
                merged = true;
            }
        }
    }
    std::vector<std::vector<int>> out;
    for (size_t p = 0; p < polygons.size(); ++p)
        if (alive[p])
            out.push_back(std::move(polygons[p]));
    return out;
}

}  // namespace

// The allocator argument is ignored. The caller owns the object and frees it with tessDeleteTess.
TESStesselator* tessNewTess(TESSalloc*) { return new TESStesselator; }

void tessDeleteTess(TESStesselator* tess) { delete tess; }

void tessAddContour(TESStesselator* tess, int size, const void* pointer, int stride, int count)
{
    std::vector<float> points;
    points.reserve(size_t(count) * 2);
    const uint8_t* cursor = static_cast<const uint8_t*>(pointer);
    for (int i = 0; i < count; ++i, cursor += stride) {
        float point[2] = {0.0f, 0.0f};
        // Copying bytes puts no alignment demand on the pointer or stride. With size 1 the y stays
        // 0; coordinates past the second are skipped.
        std::memcpy(point, cursor, sizeof(float) * size_t(size < 2 ? size : 2));
        points.push_back(point[0]);
        points.push_back(point[1]);
    }
    tess->contours.push_back(std::move(points));
}

int tessTesselate(TESStesselator* tess, int windingRule, int elementType, int polySize, int vertexSize, const float*)
{
    // Checked before anything is touched, so a refused call leaves the previous result readable.
    if (elementType != TESS_POLYGONS || polySize < 3 || polySize > kTessMaxPolySize || vertexSize != 2)
        return 0;
    tess->polySize = polySize;
    tess->vertices.clear();
    tess->elements.clear();
    tess->coordinates.clear();
    tess->pending.clear();
    tess->failed = false;

    GLUtesselator* glu = gluNewTess();
    if (glu == nullptr)
        return 0;
    gluTessProperty(glu, GLU_TESS_WINDING_RULE,
                    windingRule == TESS_WINDING_NONZERO ? GLU_TESS_WINDING_NONZERO : GLU_TESS_WINDING_ODD);
    // Seen from +z, so that triangles come out counter-clockwise with y upward.
    gluTessNormal(glu, 0.0, 0.0, 1.0);
    gluTessCallback(glu, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnBegin));
    gluTessCallback(glu, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnEdgeFlag));
    gluTessCallback(glu, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
    gluTessCallback(glu, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&OnEnd));
    gluTessCallback(glu, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
    gluTessCallback(glu, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&OnError));

    // The object given here comes back as the user argument of each _DATA callback.
    gluTessBeginPolygon(glu, tess);
    for (const std::vector<float>& contour : tess->contours) {
        gluTessBeginContour(glu);
        for (size_t i = 0; i + 1 < contour.size(); i += 2) {
            const int index = int(tess->vertices.size() / 2);
            GLdouble* coords = AddVertex(*tess, contour[i], contour[i + 1]);
            gluTessVertex(glu, coords, VertexData(index));
        }
        gluTessEndContour(glu);
    }
    gluTessEndPolygon(glu);
    // Deleted before the failure check so that both outcomes release it.
    gluDeleteTess(glu);
    if (tess->failed) {
        tess->elements.clear();
        return 0;
    }
    // At size 3 the elements are already one triangle per group, with no padding needed.
    if (polySize > 3) {
        const std::vector<std::vector<int>> polygons = MergeConvex(tess->vertices, tess->elements, polySize);
        tess->elements.clear();
        for (const std::vector<int>& polygon : polygons) {
            tess->elements.insert(tess->elements.end(), polygon.begin(), polygon.end());
            // Fixed-width groups let a reader find polygon p at p * polySize; a triangle at size 8
            // is followed by five TESS_UNDEF.
            tess->elements.insert(tess->elements.end(), size_t(polySize) - polygon.size(), TESS_UNDEF);
        }
    }
    return 1;
}

// The array belongs to the tessellator; the pointer holds until the next tessTesselate or
// tessDeleteTess.
const float* tessGetVertices(TESStesselator* tess) { return tess->vertices.data(); }

const int* tessGetElements(TESStesselator* tess) { return tess->elements.data(); }

int tessGetElementCount(TESStesselator* tess) { return int(tess->elements.size() / size_t(tess->polySize)); }
