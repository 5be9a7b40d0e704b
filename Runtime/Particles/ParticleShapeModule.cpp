/*
 * Gives newly born particles a start position on a shape and turns their velocity along that
 * shape's direction, with sizes and angles taken from the module's settings. Mesh shapes work from
 * a cached copy of vertices and area-sorted triangles, which must be built by attaching the mesh
 * before particles are placed. Placement and mesh sampling draw from one shared random stream, so
 * adding, removing or reordering a draw changes every later particle for a given seed. A separate
 * bounds calculation mirrors the placement cases without drawing numbers, so a change to a shape's
 * extent or direction has to be made in both.
 */
#include "Runtime/Particles/ParticleShapeModule.h"

#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/TriangleStripper.h"
#include "Runtime/Rendering/EffectVertices.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include <algorithm>
#include <cmath>

namespace {

const float kShapeTwoPi = 6.2831855f;

// Divides by the full turn first: 90 degrees gives 0.25, then 0.5, then about 1.5708.
float ShapeRadians(float degrees) { return ((degrees / 360.0f) * 2.0f) * 3.1415927f; }

// Negative or NaN becomes 0.
float ShapeNonNegative(float value) { return value >= 0.0f ? value : 0.0f; }

// (cos t, sin t) divided by its length when that exceeds 1e-5, else zero.
void ShapeUnitCircle(float theta, float& c, float& s)
{
    c = std::cos(theta);
    s = std::sin(theta);
    const float n = std::sqrt(c * c + s * s);
    if (n > 1e-5f) {
        c /= n;
        s /= n;
    } else {
        c = s = 0.0f;
    }
}

// A uniform point of the unit sphere: its height z, its angle phi about the z axis and the radius s of its
// circle of latitude. Draws z, then phi.
struct ShapeSpherePoint {
    float z, phi, s;
};

ShapeSpherePoint DrawShapeSpherePoint(GlobalRandom& random)
{
    // Equal steps of height cut equal areas from a sphere, so a height drawn evenly gives an even
    // spread. A draw of 0.25 gives z = 0.5 and s = sqrt(0.75), about 0.866.
    const float z = 1.0f - 2.0f * random.NextFloat01();
    const float phi = kShapeTwoPi * (1.0f - random.NextFloat01());
    // Rounding can push z * z past 1, and the max keeps the square root from becoming NaN.
    return {z, phi, std::sqrt(std::max(1.0f - z * z, 0.0f))};
}

// A uniform point of the unit disc: its angle theta and its distance rho from the centre. Draws theta, then rho.
struct ShapeDiscPoint {
    float theta, rho;
};

ShapeDiscPoint DrawShapeDiscPoint(GlobalRandom& random)
{
    const float theta = kShapeTwoPi * (1.0f - random.NextFloat01());
    // The area inside a distance grows with its square, so the root keeps points from crowding at
    // the centre: a draw of 0.75 gives rho = 0.5, whose circle holds a quarter of the area.
    return {theta, std::sqrt(1.0f - random.NextFloat01())};
}

// The disc point scaled by `scale` in the xy plane, at height z.
Vector3f ShapeScaledDiscPoint(const ShapeDiscPoint& point, float scale, float z)
{
    return Vector3f(scale * point.rho * std::cos(point.theta), scale * point.rho * std::sin(point.theta), z);
}

// A point of a cone's volume: h along the direction from its base point (the base point where the direction has
// no length).
Vector3f ShapeConeVolumePoint(const Vector3f& base, const Vector3f& direction, float h)
{
    const float n = Magnitude(direction);
    return n > 1e-5f ? base + h * direction / n : base;
}

// Blends the packed colours one channel at a time, since weighting the whole integer would let one
// channel spill into the next. The weights are expected to sum to 1, which keeps each result
// within 0 to 1 after the division.
uint32_t ShapeWeightedColor(const MeshShapeVertex& a, const MeshShapeVertex& b, const MeshShapeVertex& c, float u,
                            float v, float w)
{
    ColorRGBA32 ca, cb, cc;
    ca.SetUInt32(a.color);
    cb.SetUInt32(b.color);
    cc.SetUInt32(c.color);
    const ColorRGBAf mixed((u * ca.r + v * cb.r + w * cc.r) / 255.0f, (u * ca.g + v * cb.g + w * cc.g) / 255.0f,
                           (u * ca.b + v * cb.b + w * cc.b) / 255.0f, (u * ca.a + v * cb.a + w * cc.a) / 255.0f);
    return EffectColorToRGBA32(mixed).GetUInt32();
}

}  // namespace

ShapeModule::ShapeModule() : ParticleSystemModule(true) {}

// The node may still be linked into a mesh's user list, which would otherwise keep pointing at
// freed memory.
ShapeModule::~ShapeModule() { m_MeshNode.RemoveFromList(); }

// Brings the settings into the ranges the other methods rely on. The comparisons are written so
// that NaN fails them and takes the lower limit; a NaN radius becomes 0.01, for example.
void ShapeModule::CheckConsistency()
{
    type = std::clamp(type, int32_t(kSphere), int32_t(kLine));
    radius = radius >= 0.01f ? radius : 0.01f;
    // Stopping at 90 degrees keeps cones from opening backwards: 120 becomes 90, where the cosine
    // is practically zero.
    angle = angle >= 0.0f ? std::min(angle, 90.0f) : 0.0f;
    length = ShapeNonNegative(length);
    boxX = ShapeNonNegative(boxX);
    boxY = ShapeNonNegative(boxY);
    boxZ = ShapeNonNegative(boxZ);
    arc = arc >= 0.0f ? std::min(arc, 360.0f) : 0.0f;
    placementMode = std::clamp(placementMode, int32_t(kVertex), int32_t(kTriangle));
}

// Links the module to the current mesh, rebuilds the cache and restarts the random stream. The
// cache is a snapshot, so later edits to the mesh have no effect on sampling until it is built
// again.
void ShapeModule::AttachMesh(Object& owner, const ParticleSystemSettings& settings)
{
    // Unlinking comes first because the node may still sit in the list of the mesh attached
    // before.
    m_MeshNode.RemoveFromList();
    m_MeshNode.owner = &owner;
    m_ResolvedMesh = mesh;
    if (m_ResolvedMesh != nullptr)
        m_MeshNode.InsertBefore(m_ResolvedMesh->GetUserList());
    BuildMeshCache();
    ResetSeed(settings);
}

void ShapeModule::BuildMeshCache()
{
    // Cleared before the null check, so that detaching a mesh leaves nothing of the old one to
    // sample.
    m_Vertices.clear();
    m_Triangles.clear();
    m_TotalArea = 0.0f;
    if (m_ResolvedMesh == nullptr)
        return;
    const Mesh& source = *m_ResolvedMesh;

    // Vertices first: a triangle naming a vertex the mesh does not have is left out.
    StrideIterator<Vector3f> positions =
        source.GetVertexChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    if (!positions.IsEmpty()) {
        StrideIterator<Vector3f> normals =
            source.GetVertexChannelIterator<Vector3f>(kShaderChannelNormal, kChannelFormatFloat, 3);
        StrideIterator<uint32_t> colors =
            source.GetVertexChannelIterator<uint32_t>(kShaderChannelColor, kChannelFormatColor, 4);
        const UInt32 count = source.GetVertexCount();
        // The new elements hold garbage until the loop below writes all three fields of each.
        m_Vertices.resize_uninitialized(count);
        for (UInt32 i = 0; i < count; ++i) {
            MeshShapeVertex& vertex = m_Vertices[i];
            vertex.position = *positions;
            ++positions;
            // A mesh without normals yields a zero direction, which later gives the particle zero
            // velocity unless random directions are on.
            vertex.normal = normals.IsEmpty() ? Vector3f(0.0f, 0.0f, 0.0f) : *normals;
            if (!normals.IsEmpty())
                ++normals;
            vertex.color = colors.IsEmpty() ? 0xFFFFFFFFu : *colors;
            if (!colors.IsEmpty())
                ++colors;
        }
    }

    if (source.GetSubMeshCount() == 0) {
        m_Vertices.clear();
        return;
    }
    // Triangles come from the first sub-mesh alone, while the vertices above cover the whole mesh.
    // Vertex placement can therefore pick points that no cached triangle uses.
    const SubMesh& sub = source.GetSubMesh(0);
    const UInt16* indices = source.GetSubMeshIndexData(0);
    // Never past the index buffer, whatever the sub-mesh claims.
    const size_t available = indices != nullptr ? (source.GetIndexBuffer().size() - sub.firstByte) / sizeof(UInt16) : 0;
    const UInt32 indexCount = UInt32(std::min<size_t>(sub.indexCount, available));
    // Declared out here because `triangles` may point into it until the loop at the end has
    // finished.
    dynamic_array<UInt16> list(kMemTempAlloc);
    const UInt16* triangles = indices;
    UInt32 triangleCount = 0;
    if (sub.topology == kPrimitiveTriangles) {
        // One or two leftover indices are dropped: 8 indices make 2 triangles.
        triangleCount = indexCount / 3;
    } else if (sub.topology == kPrimitiveTriangleStrip && indexCount >= 3) {
        triangleCount = CountTrianglesInStrip(indices, indexCount);
        list.resize_uninitialized(size_t(triangleCount) * 3 + 3);
        // The count is taken again from the number of indices actually written, replacing the
        // estimate that sized the buffer.
        triangleCount = StripToTriangleList(indices, indexCount, list.data()) / 3;
        triangles = list.data();
    } else if (sub.topology != kPrimitiveTriangleStrip) {
        // Lines and points: no surface to start on.
        m_ResolvedMesh = nullptr;
        // With the mesh pointer now null, sampling fails and the bounds start from an empty box at
        // the origin.
        m_Vertices.clear();
        return;
    }
    const size_t vertexCount = m_Vertices.size();
    m_Triangles.reserve(triangleCount);
    for (UInt32 t = 0; t < triangleCount; ++t) {
        const UInt16 i0 = triangles[3 * t], i1 = triangles[3 * t + 1], i2 = triangles[3 * t + 2];
        // This also rejects every triangle when the mesh has no positions, as the vertex count is
        // then 0.
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
            continue;
        const float area = TriangleArea(m_Vertices[i0].position, m_Vertices[i1].position, m_Vertices[i2].position);
        m_Triangles.push_back(MeshShapeTriangle{area, i0, i1, i2});
        m_TotalArea += area;
    }
    // Largest first, so that the running sum in SampleMesh tends to reach its target after few
    // steps.
    std::sort(m_Triangles.begin(), m_Triangles.end(),
              [](const MeshShapeTriangle& a, const MeshShapeTriangle& b) { return a.area > b.area; });
}

// A nonzero seed repeats the same sequence after each reset; zero asks for a new seed each time.
void ShapeModule::ResetSeed(const ParticleSystemSettings& settings)
{
    m_Random.Seed(settings.randomSeed != 0 ? settings.randomSeed : NextParticleSeed());
}

// Picks a point on the cached mesh by placement mode. On false, the outputs are left untouched and
// no random number has been drawn. The direction is not normalised here; PlaceNewParticles does
// that.
bool ShapeModule::SampleMesh(Vector3f& position, Vector3f& direction, uint32_t& color)
{
    if (m_ResolvedMesh == nullptr || m_Vertices.empty() || m_Triangles.empty())
        return false;
    if (placementMode == kVertex) {
        const MeshShapeVertex& vertex = m_Vertices[m_Random.Next() % uint32_t(m_Vertices.size())];
        position = vertex.position;
        direction = vertex.normal;
        color = vertex.color;
        return true;
    }
    // Chooses a triangle with a chance proportional to its area. With areas 3 and 1, a draw of
    // 0.125 gives a target of 3.5; the sums run 3, then 4, so the second is chosen.
    const float target = (1.0f - m_Random.NextFloat01()) * m_TotalArea;
    // The total was summed in another order than this walk, so rounding can leave the sum just
    // short of the target. The largest triangle then serves as the fallback.
    const MeshShapeTriangle* chosen = &m_Triangles[0];
    float sum = 0.0f;
    for (const MeshShapeTriangle& triangle : m_Triangles) {
        sum += triangle.area;
        if (sum >= target) {
            chosen = &triangle;
            break;
        }
    }
    float u = m_Random.NextFloat01();
    float v = m_Random.NextFloat01();
    // Two free draws cover a parallelogram; the half outside the triangle is folded back in. For
    // example, 0.7 and 0.6 become 0.3 and 0.4, leaving w = 0.3.
    if (u + v > 1.0f) {
        u = 1.0f - u;
        v = 1.0f - v;
    }
    float w = 1.0f - u - v;
    // Moves the point onto an edge by sharing the dropped weight equally between the other two, so
    // the sum stays 1: (0.2, 0.4, 0.4) becomes (0.4, 0, 0.6) in the first branch.
    if (placementMode == kEdge) {
        if ((m_Random.Next() & 1u) != 0) {  // the edge from the first to the third vertex
            u += v / 2.0f;
            w += v / 2.0f;
            v = 0.0f;
        } else {  // the edge from the second to the third vertex
            v += u / 2.0f;
            w += u / 2.0f;
            u = 0.0f;
        }
    }
    const MeshShapeVertex& a = m_Vertices[chosen->index0];
    const MeshShapeVertex& b = m_Vertices[chosen->index1];
    const MeshShapeVertex& c = m_Vertices[chosen->index2];
    position = u * a.position + v * b.position + w * c.position;
    direction = u * a.normal + v * b.normal + w * c.normal;
    color = ShapeWeightedColor(a, b, c, u, v, w);
    return true;
}

// Handles the particles from `first` to the end of the arrays. Their positions and velocities must
// already be set: the shape's offset is added to the position, and only the length of the old
// velocity is kept.
void ShapeModule::PlaceNewParticles(const Matrix4x4f& emitter, const Vector3f& emitterScale, ParticleArrays& particles,
                                    size_t first)
{
    const float R = radius;
    const float L = length;
    const float A = ShapeRadians(angle);
    const float sA = std::sin(A), cA = std::cos(A);
    const size_t end = particles.Count();
    for (size_t i = first; i < end; ++i) {
        Vector3f position(0.0f, 0.0f, 0.0f), direction(0.0f, 0.0f, 1.0f);
        uint32_t meshColor = 0xFFFFFFFFu;
        bool tint = false;
        switch (type) {
        case kSphere:
        case kHemisphere: {
            const ShapeSpherePoint p = DrawShapeSpherePoint(m_Random);
            // Volume grows with the cube of the distance, so the cube root spreads points evenly
            // through the ball: a draw of 0.125 gives half the radius.
            const float k = std::pow(m_Random.NextFloat01(), 0.33333334f);
            position = Vector3f(R * (p.s * std::cos(p.phi) * k), R * (p.s * std::sin(p.phi) * k), R * (k * p.z));
            // Mirrors the lower half upwards instead of drawing again, so both shapes use the same
            // number of draws.
            if (type == kHemisphere)
                position.z = std::fabs(position.z);
            direction = position;
            break;
        }
        case kSphereSurface:
        case kHemisphereSurface: {
            const ShapeSpherePoint p = DrawShapeSpherePoint(m_Random);
            position = Vector3f(R * p.s * std::cos(p.phi), R * p.s * std::sin(p.phi), R * p.z);
            if (type == kHemisphereSurface)
                position.z = std::fabs(R * p.z);
            direction = position;
            break;
        }
        case kCone: {
            const ShapeDiscPoint p = DrawShapeDiscPoint(m_Random);
            position = ShapeScaledDiscPoint(p, R, 0.0f);
            // Reusing the position's disc point makes the centre fire straight along z and the rim
            // lean by the full angle. A random direction draws a second disc point instead, which
            // still stays within the cone.
            direction = ShapeScaledDiscPoint(randomDirection ? DrawShapeDiscPoint(m_Random) : p, sA, cA);
            break;
        }
        case kBox: {
            const float hx = boxX / 2.0f, hy = boxY / 2.0f, hz = boxZ / 2.0f;
            const float r1 = m_Random.NextFloat01(), r2 = m_Random.NextFloat01(), r3 = m_Random.NextFloat01();
            // Maps each draw onto the full width about the centre: with boxX = 4, a draw of 0.25
            // gives 1.5 - 0.5 = 1.
            position = Vector3f(hx * (1.0f - r1) - hx * r1, hy * (1.0f - r2) - hy * r2, hz * (1.0f - r3) - hz * r3);
            direction = Vector3f(0.0f, 0.0f, 1.0f);
            break;
        }
        case kMeshShape:
            if (!SampleMesh(position, direction, meshColor))
                continue;  // the particle keeps the Initial module's values
            tint = true;
            break;
        case kConeRim: {
            float c, s;
            ShapeUnitCircle(kShapeTwoPi * (1.0f - m_Random.NextFloat01()), c, s);
            position = Vector3f(R * c, R * s, 0.0f);
            direction = randomDirection ? ShapeScaledDiscPoint(DrawShapeDiscPoint(m_Random), sA, cA)
                                        : Vector3f(sA * c, sA * s, cA);
            break;
        }
        case kConeVolume: {
            const ShapeDiscPoint p = DrawShapeDiscPoint(m_Random);
            const Vector3f base = ShapeScaledDiscPoint(p, R, 0.0f);
            direction = ShapeScaledDiscPoint(p, sA, cA);
            // The length is measured along the slanted direction, not along z, so a tilted
            // particle ends lower than one on the axis.
            position = ShapeConeVolumePoint(base, direction, L * m_Random.NextFloat01());
            break;
        }
        case kConeVolumeRim: {
            float c, s;
            ShapeUnitCircle(kShapeTwoPi * (1.0f - m_Random.NextFloat01()), c, s);
            const Vector3f base(R * c, R * s, 0.0f);
            direction = Vector3f(sA * c, sA * s, cA);
            position = ShapeConeVolumePoint(base, direction, L * m_Random.NextFloat01());
            break;
        }
        case kDisc:
        case kDiscRim: {
            const float phi = ShapeRadians(arc) * (1.0f - m_Random.NextFloat01());
            // The distance is linear in the draw, so points lie denser towards the centre. The rim
            // skips this draw and uses one number fewer per particle.
            const float rho = type == kDisc ? R * (1.0f - m_Random.NextFloat01()) : R;
            position = Vector3f(rho * std::cos(phi), rho * std::sin(phi), 0.0f);
            direction = position;
            break;
        }
        default: {  // kLine
            const float r1 = m_Random.NextFloat01();
            position = Vector3f(R * (1.0f - r1) - R * r1, 0.0f, 0.0f);
            direction = Vector3f(0.0f, 1.0f, 0.0f);
            break;
        }
        }
        // The two flat cone shapes have already drawn a random direction inside their angle. Cone
        // volumes do get a full-sphere direction here, after the original one has served to place
        // the point.
        if (randomDirection && type != kCone && type != kConeRim) {
            const ShapeSpherePoint p = DrawShapeSpherePoint(m_Random);
            direction = Vector3f(p.s * std::cos(p.phi), p.s * std::sin(p.phi), p.z);
        }

        const float n = Magnitude(direction);
        // A point at the very centre of a sphere or disc has no outward direction; it gets zero
        // velocity rather than a division by almost nothing.
        const Vector3f d = n > 1e-5f ? direction / n : Vector3f(0.0f, 0.0f, 0.0f);
        const Vector3f p = Scale(position, emitterScale);
        const Vector3f rotated = emitter.MultiplyVector3(p);
        particles.position[i] += rotated;
        particles.velocity[i] = emitter.MultiplyVector3(Magnitude(particles.velocity[i]) * d);
        if (particles.usesAxisOfRotation) {
            // This axis is at right angles to the direction and lies in the xy plane. It shrinks
            // as the direction nears z; below a length of 0.1, about 6 degrees from z, the offset
            // is tried instead, then the y axis, so the division never meets a zero length.
            Vector3f axis(-d.y, d.x, 0.0f);
            if (SqrMagnitude(axis) <= 0.01f)
                axis = Vector3f(-rotated.y, rotated.x, 0.0f);
            if (SqrMagnitude(axis) <= 0.01f)
                axis = Vector3f(0.0f, 1.0f, 0.0f);
            particles.axisOfRotation[i] = axis / Magnitude(axis);
        }
        if (tint)
            particles.color[i].SetUInt32(ModulatePackedColor(particles.color[i].GetUInt32(), meshColor));
    }
}

// Builds a box that holds the shape itself, then widens it by the range of possible directions
// scaled by `a` and `b`. The result is in the emitter's own axes, as no matrix is applied.
void ShapeModule::ComputeBounds(Vector3f& boundsMin, Vector3f& boundsMax, const Vector3f& scale, float a, float b) const
{
    const float R = radius;
    const float sA = std::sin(ShapeRadians(angle)), cA = std::cos(ShapeRadians(angle));
    Vector3f low(0.0f, 0.0f, 0.0f), high(0.0f, 0.0f, 0.0f);
    switch (type) {
    case kSphere:
    case kSphereSurface:
        low = Vector3f(-R, -R, -R);
        high = Vector3f(R, R, R);
        break;
    case kHemisphere:
    case kHemisphereSurface:
        low = Vector3f(-R, -R, 0.0f);
        high = Vector3f(R, R, R);
        break;
    case kCone:
    case kConeRim:
        low = Vector3f(-R, -R, 0.0f);
        high = Vector3f(R, R, 0.0f);
        break;
    case kBox:
        high = Vector3f(boxX / 2.0f, boxY / 2.0f, boxZ / 2.0f);
        low = -high;
        break;
    case kMeshShape:
        if (m_ResolvedMesh != nullptr) {
            const AABB& box = m_ResolvedMesh->GetBounds();
            low = box.GetMin();
            high = box.GetMax();
        }
        break;
    case kConeVolume:
    case kConeVolumeRim: {
        // The widest point is the rim moved along the slant: radius 1, length 2 and 30 degrees
        // give 1 + 2 * 0.5 = 2 sideways and about 1.73 in height.
        const float wide = R + length * sA;
        low = Vector3f(-wide, -wide, 0.0f);
        high = Vector3f(wide, wide, length * cA);
        break;
    }
    case kDisc:
    case kDiscRim:
        // The flat shape gets a little thickness, and the whole circle is used whatever the arc.
        low = Vector3f(-R, -R, -0.1f);
        high = Vector3f(R, R, 0.1f);
        break;
    default:
        low = Vector3f(-R, -0.1f, -0.1f);
        high = Vector3f(R, 0.1f, 0.1f);
        break;
    }
    low = Scale(low, scale);
    high = Scale(high, scale);

    // The full range of a unit vector, kept for shapes such as spheres, discs and meshes that may
    // point any way.
    Vector3f dmin(-1.0f, -1.0f, -1.0f), dmax(1.0f, 1.0f, 1.0f);
    const bool cone = type == kCone || type == kConeRim || type == kConeVolume || type == kConeVolumeRim;
    if (randomDirection) {
        if (type == kCone || type == kConeRim) {
            dmin = Vector3f(-sA, -sA, 0.0f);
            dmax = Vector3f(sA, sA, 1.0f);
        } else {
            // The direction range is symmetric here, so the sign makes no difference to the reach.
            a = std::fabs(a);
            b = std::fabs(b);
        }
    } else if (type == kHemisphere || type == kHemisphereSurface) {
        dmin.z = 0.0f;
    } else if (cone) {
        dmin = Vector3f(-sA, -sA, 0.0f);
        // The upper z is 1 rather than the cosine, because a particle on the axis goes straight up
        // once its direction is normalised.
        dmax = Vector3f(sA, sA, 1.0f);
    } else if (type == kBox) {
        dmin = Vector3f(0.0f, 0.0f, 0.0f);
        dmax = Vector3f(0.0f, 0.0f, 1.0f);
    } else if (type == kLine) {
        dmin = Vector3f(0.0f, 0.0f, 0.0f);
        dmax = Vector3f(0.0f, 1.0f, 0.0f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Including the plain shape edge keeps the box from shrinking below the shape. For a
        // sphere of radius 1 at scale 1, with a = 5 and b = 2, the candidates are -5, 5, -3 and
        // -1, giving -5.
        boundsMin[axis] = std::min({a * dmin[axis], a * dmax[axis], low[axis] + b * dmin[axis], low[axis]});
        boundsMax[axis] = std::max({a * dmin[axis], a * dmax[axis], high[axis] + b * dmax[axis], high[axis]});
    }
}
