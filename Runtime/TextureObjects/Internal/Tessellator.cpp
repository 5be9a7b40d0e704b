#include "Runtime/TextureObjects/Internal/Tessellator.h"

#include <GL/glu.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

// Input points are kept in a deque: GLU holds on to their addresses until the polygon ends, and combined
// vertices are appended while it runs.
struct TESStesselator {
    std::vector<std::vector<float>> contours;
    std::deque<std::array<GLdouble, 3>> coordinates;  // per vertex, input and combined
    std::vector<float> vertices;
    std::vector<int> elements;
    std::vector<int> pending;  // corners of the triangle being emitted
    bool failed = false;
};

namespace {

// Vertices travel through GLU as their index plus one: a null vertex pointer means "none" to it.
int VertexIndex(void* data) { return int(reinterpret_cast<intptr_t>(data)) - 1; }
void* VertexData(int index) { return reinterpret_cast<void*>(intptr_t(index) + 1); }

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

void GLAPIENTRY OnVertex(void* vertex, void* user)
{
    TESStesselator& tess = *static_cast<TESStesselator*>(user);
    tess.pending.push_back(VertexIndex(vertex));
    if (tess.pending.size() == 3) {
        tess.elements.insert(tess.elements.end(), tess.pending.begin(), tess.pending.end());
        tess.pending.clear();
    }
}

void GLAPIENTRY OnCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* user)
{
    TESStesselator& tess = *static_cast<TESStesselator*>(user);
    const int index = int(tess.vertices.size() / 2);
    AddVertex(tess, coords[0], coords[1]);
    *out = VertexData(index);
}

void GLAPIENTRY OnError(GLenum, void* user) { static_cast<TESStesselator*>(user)->failed = true; }

}  // namespace

TESStesselator* tessNewTess(TESSalloc*) { return new TESStesselator; }

void tessDeleteTess(TESStesselator* tess) { delete tess; }

void tessAddContour(TESStesselator* tess, int size, const void* pointer, int stride, int count)
{
    std::vector<float> points;
    points.reserve(size_t(count) * 2);
    const uint8_t* cursor = static_cast<const uint8_t*>(pointer);
    for (int i = 0; i < count; ++i, cursor += stride) {
        float point[2] = {0.0f, 0.0f};
        std::memcpy(point, cursor, sizeof(float) * size_t(size < 2 ? size : 2));
        points.push_back(point[0]);
        points.push_back(point[1]);
    }
    tess->contours.push_back(std::move(points));
}

int tessTesselate(TESStesselator* tess, int windingRule, int elementType, int polySize, int vertexSize, const float*)
{
    if (elementType != TESS_POLYGONS || polySize != 3 || vertexSize != 2)
        return 0;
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
    gluDeleteTess(glu);
    if (tess->failed) {
        tess->elements.clear();
        return 0;
    }
    return 1;
}

const float* tessGetVertices(TESStesselator* tess) { return tess->vertices.data(); }

const int* tessGetElements(TESStesselator* tess) { return tess->elements.data(); }

int tessGetElementCount(TESStesselator* tess) { return int(tess->elements.size() / 3); }
