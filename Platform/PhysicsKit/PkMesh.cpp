// Convex and triangle meshes: cooking into the kit's own format, creation from cooked data (every count and
// index checked), the Bullet shapes over them and the barycentric coordinates of ray hits.
#include "Platform/PhysicsKit/Internal/PkHeightFieldInternal.h"
#include "Platform/PhysicsKit/Internal/PkMeshInternal.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace physicskit {

// Holds a copy of the caller's parameters. Of these, the cooking functions read the target
// platform for the header.
struct PkCooking::Data {
    explicit Data(const PkCookingParams& initial) : params(initial) {}
    PkCookingParams params;
};

namespace {

// Zero is refused because TriangleBarycentric divides by the scale. Negative values pass, so a
// mesh may be mirrored.
bool FiniteNonZero(float v) { return std::isfinite(v) && v != 0.0f; }

bool ValidScale(const PkMeshScale& scale)
{
    return FiniteNonZero(scale.scale.x) && FiniteNonZero(scale.scale.y) && FiniteNonZero(scale.scale.z);
}

// Copied byte by byte because the caller's stride is free and a point may lie at an unaligned
// address. Widening the index to size_t keeps the product from wrapping at 32 bits.
PkVec3 PointAt(const PkBoundedData& points, uint32_t index)
{
    PkVec3 p;
    memcpy(&p, static_cast<const uint8_t*>(points.data) + size_t(index) * points.stride, sizeof(PkVec3));
    return p;
}

// Corner runs from 0 to 2. Sixteen-bit indices are widened, so callers can check both kinds in the
// same way.
uint32_t IndexAt(const PkBoundedData& triangles, bool sixteenBit, uint32_t triangle, int corner)
{
    const uint8_t* base = static_cast<const uint8_t*>(triangles.data) + size_t(triangle) * triangles.stride;
    if (sixteenBit) {
        uint16_t value;
        memcpy(&value, base + corner * 2, 2);
        return value;
    }
    uint32_t value;
    memcpy(&value, base + corner * 4, 4);
    return value;
}

bool WriteAll(PkOutputStream& stream, const void* data, size_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (count > 0) {
        // A stream call takes a 32-bit count, so large data goes out in pieces of at most 1 GiB;
        // 2.5 GiB takes three calls.
        const uint32_t chunk = uint32_t(std::min<size_t>(count, 1u << 30));
        // A short write ends the cooking with false; what was written before it stays in the
        // stream.
        if (stream.write(bytes, chunk) != chunk)
            return false;
        bytes += chunk;
        count -= chunk;
    }
    return true;
}

bool ReadAll(PkInputStream& stream, void* data, size_t count)
{
    auto* bytes = static_cast<uint8_t*>(data);
    while (count > 0) {
        const uint32_t chunk = uint32_t(std::min<size_t>(count, 1u << 30));
        const uint32_t got = stream.read(bytes, chunk);
        // Fewer bytes than asked for count as the end of the data; the read is not tried again.
        if (got != chunk)
            return false;
        bytes += chunk;
        count -= chunk;
    }
    return true;
}

PkBounds3 BoundsOf(const btAlignedObjectArray<PkVec3>& vertices)
{
    PkBounds3 bounds;
    // Without vertices the default bounds are returned, as there is no first point to start from.
    if (vertices.size() == 0)
        return bounds;
    bounds.minimum = bounds.maximum = vertices[0];
    for (int i = 1; i < vertices.size(); ++i) {
        const PkVec3& v = vertices[i];
        bounds.minimum =
            PkVec3{std::min(bounds.minimum.x, v.x), std::min(bounds.minimum.y, v.y), std::min(bounds.minimum.z, v.z)};
        bounds.maximum =
            PkVec3{std::max(bounds.maximum.x, v.x), std::max(bounds.maximum.y, v.y), std::max(bounds.maximum.z, v.z)};
    }
    return bounds;
}

// Reads the vertices a header announces, in blocks, so that a count the data does not hold costs no more
// memory than the data that is there. False on a short read or a value that is not finite.
bool ReadVertices(PkInputStream& stream, uint32_t count, btAlignedObjectArray<PkVec3>& out)
{
    PkVec3 block[256];
    uint32_t done = 0;
    while (done < count) {
        // For 600 vertices the blocks hold 256, 256 and 88.
        const uint32_t n = std::min<uint32_t>(256, count - done);
        if (!ReadAll(stream, block, sizeof(PkVec3) * n))
            return false;
        for (uint32_t i = 0; i < n; ++i) {
            if (!IsFinite(block[i]))
                return false;
            out.push_back(block[i]);
        }
        done += n;
    }
    return true;
}

bool ReadHeader(PkInputStream& stream, uint32_t kind, PkCookedHeader& header, const char*& problem)
{
    // The header is read as it lies in memory, just as cooking wrote it. On failure problem points
    // to a string literal, which the caller need not free.
    if (!ReadAll(stream, &header, sizeof(header))) {
        problem = "the data ends inside the header";
        return false;
    }
    // Checked before the kind, since the other fields mean nothing in foreign data or another
    // format version.
    if (header.magic != kCookedMagic || header.version != kCookedVersion) {
        problem = "the data is not cooked mesh data of this kit";
        return false;
    }
    if (header.kind != kind) {
        problem = "the data holds the other kind of mesh";
        return false;
    }
    return true;
}

void ReportRefusal(const char* call, const char* problem)
{
    char message[256];
    // Longer texts are cut to the buffer and still end in a terminator.
    snprintf(message, sizeof(message), "%s: cooked data refused (%s)", call, problem);
    PK_REPORT(eINVALID_PARAMETER, message);
}

// The hull's points, cut to the limit: while there are too many, the point nearest to its nearest neighbour
// among the kept ones goes (the farthest-apart points stay), and the hull of the rest is taken again.
void CutToLimit(btAlignedObjectArray<PkVec3>& points, uint32_t limit)
{
    // The hull of limit points has at most that many corners, so one pass is normally enough; the
    // loop tests the result all the same.
    while (uint32_t(points.size()) > limit) {
        // Greedy farthest-point selection from the first point.
        const int n = points.size();
        // Squared distance from each point to the closest one kept so far. Infinity means nothing
        // has been kept yet.
        std::vector<float> nearest(size_t(n), SIMD_INFINITY);
        std::vector<int> kept;
        kept.reserve(limit);
        int next = 0;
        for (uint32_t k = 0; k < limit; ++k) {
            kept.push_back(next);
            const btVector3 chosen = ToBt(points[next]);
            int farthest = -1;
            float farthestDistance = -1.0f;
            for (int i = 0; i < n; ++i) {
                // Only the newest kept point can lower a distance, so one comparison per round
                // suffices. For points at 0, 1, 6 and 10 on a line, 0 is kept first, then 10, then
                // 6, whose squared distance of 16 beats the 1 of its rival.
                nearest[size_t(i)] = std::min(nearest[size_t(i)], (ToBt(points[i]) - chosen).length2());
                // Points already kept have distance zero and lose to those lying elsewhere. The
                // start value of -1 makes sure that some index is chosen.
                if (nearest[size_t(i)] > farthestDistance) {
                    farthestDistance = nearest[size_t(i)];
                    farthest = i;
                }
            }
            next = farthest;
        }
        btAlignedObjectArray<PkVec3> subset;
        for (int index : kept)
            subset.push_back(points[index]);
        btConvexHullComputer hull;
        // Dropping points can leave others inside the new hull, so it is computed again; the two
        // zeros ask for no shrinking.
        hull.compute(&subset[0].x, int(sizeof(PkVec3)), subset.size(), 0.0f, 0.0f);
        points.clear();
        for (int i = 0; i < hull.vertices.size(); ++i)
            points.push_back(FromBt(hull.vertices[i]));
    }
}

}  // namespace

// ---- Descriptions ----

bool PkTriangleMeshDesc::isValid() const
{
    const bool sixteenBit = (flags & e16_BIT_INDICES) != 0;
    if (points.count == 0 || points.data == nullptr || points.stride < sizeof(PkVec3))
        return false;
    // A triangle needs three indices: 6 bytes with 16-bit ones, 12 with 32-bit ones. A larger
    // stride is allowed.
    if (triangles.count == 0 || triangles.data == nullptr || triangles.stride < (sixteenBit ? 6u : 12u))
        return false;
    // Applies to 16-bit input here; cookTriangleMesh tests the same vertex limit for both index
    // sizes.
    return !sixteenBit || points.count <= kMaxCookedVertices;
}

bool PkConvexMeshDesc::isValid() const
{
    // Four points are the fewest that can enclose a volume, so a smaller vertex limit is refused
    // too. The compute flag is required because cooking builds the hull itself and takes no
    // ready-made faces.
    return points.count >= 4 && points.data != nullptr && points.stride >= sizeof(PkVec3) && vertexLimit >= 4 &&
           (flags & eCOMPUTE_CONVEX) != 0;
}

// ---- Cooking ----

PkCooking* PkCreateCooking(uint32_t version, PkFoundation&, const PkCookingParams& params)
{
    if (version != PK_PHYSICS_VERSION || CreationFails())
        return nullptr;
    auto* cooking = PkNew<PkCooking>();
    if (cooking == nullptr)
        return nullptr;
    cooking->m_Data = PkNew<PkCooking::Data>(params);
    // Undoes the first allocation, so the caller gets either a complete object or null.
    if (cooking->m_Data == nullptr) {
        PkDelete(cooking);
        return nullptr;
    }
    return cooking;
}

void PkCooking::release()
{
    PkDelete(m_Data);
    PkDelete(this);
}

void PkCooking::setParams(const PkCookingParams& params) { m_Data->params = params; }
const PkCookingParams& PkCooking::getParams() const { return m_Data->params; }

bool PkCooking::cookTriangleMesh(const PkTriangleMeshDesc& desc, PkOutputStream& stream) const
{
    // The whole description is checked before the first write, so refused input leaves the stream
    // untouched.
    if (!desc.isValid()) {
        PK_REPORT(eINVALID_PARAMETER, "PkCooking::cookTriangleMesh: the description is not valid");
        return false;
    }
    if (desc.triangles.count > kMaxCookedTriangles || desc.points.count > kMaxCookedVertices) {
        PK_REPORT(eINVALID_PARAMETER, "PkCooking::cookTriangleMesh: too many vertices or triangles");
        return false;
    }
    const bool sixteenBit = (desc.flags & e16_BIT_INDICES) != 0;
    const bool flip = (desc.flags & eFLIPNORMALS) != 0;
    std::vector<PkVec3> vertices(desc.points.count);
    for (uint32_t i = 0; i < desc.points.count; ++i) {
        // Packed without the caller's stride, so that the array can be written and later read in
        // one run.
        vertices[i] = PointAt(desc.points, i);
        if (!IsFinite(vertices[i])) {
            PK_REPORT(eINVALID_PARAMETER, "PkCooking::cookTriangleMesh: a vertex is not finite");
            return false;
        }
    }
    std::vector<uint16_t> triangles(size_t(desc.triangles.count) * 3);
    for (uint32_t t = 0; t < desc.triangles.count; ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            const uint32_t index = IndexAt(desc.triangles, sixteenBit, t, corner);
            // Checked while the index is still 32 bits wide. Narrowed first, 65536 would become 0
            // and pass as a valid vertex.
            if (index >= desc.points.count) {
                PK_REPORT(eINVALID_PARAMETER, "PkCooking::cookTriangleMesh: a triangle names a missing vertex");
                return false;
            }
            // Flipped normals: the winding turned by exchanging the last two corners.
            const int place = flip && corner > 0 ? 3 - corner : corner;
            // With flipping, corners 0, 1 and 2 go to places 0, 2 and 1.
            triangles[size_t(t) * 3 + size_t(place)] = uint16_t(index);
        }
    }
    PkCookedHeader header;
    header.platform = uint32_t(m_Data->params.targetPlatform);
    header.kind = kCookedTriangleMesh;
    header.vertexCount = desc.points.count;
    header.triangleCount = desc.triangles.count;
    // Header, vertices, triangles: createTriangleMesh reads them in this order, with lengths taken
    // from the header's counts.
    return WriteAll(stream, &header, sizeof(header)) &&
           WriteAll(stream, vertices.data(), vertices.size() * sizeof(PkVec3)) &&
           WriteAll(stream, triangles.data(), triangles.size() * sizeof(uint16_t));
}

bool PkCooking::cookConvexMesh(const PkConvexMeshDesc& desc, PkOutputStream& stream) const
{
    if (!desc.isValid()) {
        PK_REPORT(eINVALID_PARAMETER, "PkCooking::cookConvexMesh: the description is not valid");
        return false;
    }
    std::vector<PkVec3> points(desc.points.count);
    for (uint32_t i = 0; i < desc.points.count; ++i) {
        points[i] = PointAt(desc.points, i);
        if (!IsFinite(points[i])) {
            PK_REPORT(eINVALID_PARAMETER, "PkCooking::cookConvexMesh: a vertex is not finite");
            return false;
        }
    }
    btConvexHullComputer computer;
    computer.compute(&points[0].x, int(sizeof(PkVec3)), int(points.size()), 0.0f, 0.0f);
    // A tetrahedron, the simplest solid, has four corners and four faces. Flat or collinear points
    // give fewer and are refused.
    if (computer.vertices.size() < 4 || computer.faces.size() < 4) {
        PK_REPORT(eINVALID_OPERATION, "PkCooking::cookConvexMesh: the points span no volume");
        return false;
    }
    btAlignedObjectArray<PkVec3> hull;
    for (int i = 0; i < computer.vertices.size(); ++i)
        hull.push_back(FromBt(computer.vertices[i]));
    // The same upper limit that createConvexMesh accepts, so a larger request by the caller cannot
    // produce data that is later refused for its count.
    CutToLimit(hull, std::min<uint32_t>(desc.vertexLimit, kMaxConvexVertices));
    PkCookedHeader header;
    header.platform = uint32_t(m_Data->params.targetPlatform);
    header.kind = kCookedConvexMesh;
    // Only the corner points are stored, since Bullet's hull shape works from points alone.
    header.vertexCount = uint32_t(hull.size());
    return WriteAll(stream, &header, sizeof(header)) && WriteAll(stream, &hull[0], sizeof(PkVec3) * hull.size());
}

// ---- Creation ----

PkTriangleMesh* PkPhysics::createTriangleMesh(PkInputStream& stream)
{
    PkCookedHeader header;
    const char* problem = nullptr;
    if (!ReadHeader(stream, kCookedTriangleMesh, header, problem)) {
        ReportRefusal("PkPhysics::createTriangleMesh", problem);
        return nullptr;
    }
    // Checked before memory is taken or more is read, as the counts come from the stream.
    if (header.vertexCount == 0 || header.vertexCount > kMaxCookedVertices || header.triangleCount == 0 ||
        header.triangleCount > kMaxCookedTriangles) {
        ReportRefusal("PkPhysics::createTriangleMesh", "a count is out of range");
        return nullptr;
    }
    auto* data = PkNew<PkTriangleMeshData>();
    if (data == nullptr)
        return nullptr;
    // Shared way out for bad data once the record exists. The tree and the mesh object are made
    // only after the last of these checks.
    auto fail = [&](const char* why) -> PkTriangleMesh* {
        ReportRefusal("PkPhysics::createTriangleMesh", why);
        PkDelete(data);
        return nullptr;
    };
    if (!ReadVertices(stream, header.vertexCount, data->vertices))
        return fail("the vertices are short or not finite");
    // Room for 256 triangles at a time; like the vertices, the indices are taken in blocks, so
    // memory grows only with data that is really there.
    uint16_t block[768];
    uint64_t left = uint64_t(header.triangleCount) * 3;
    while (left > 0) {
        const uint32_t n = uint32_t(std::min<uint64_t>(left, 768));
        if (!ReadAll(stream, block, n * sizeof(uint16_t)))
            return fail("the triangles are short");
        for (uint32_t i = 0; i < n; ++i) {
            // Bullet later reads vertices through these indices without checking them, so a bad
            // one has to be stopped here.
            if (block[i] >= header.vertexCount)
                return fail("a triangle names a missing vertex");
            data->triangles.push_back(block[i]);
        }
        left -= n;
    }
    data->bounds = BoundsOf(data->vertices);
    data->meshInterface = PkNew<btTriangleIndexVertexArray>();
    btIndexedMesh part;
    part.m_numTriangles = int(header.triangleCount);
    // Bullet keeps pointers into these two arrays and does not copy them. They must not grow or be
    // changed in size as long as the tree exists, which is why this comes after all reading.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(&data->triangles[0]);
    part.m_triangleIndexStride = 3 * sizeof(uint16_t);
    part.m_numVertices = int(header.vertexCount);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(&data->vertices[0]);
    part.m_vertexStride = sizeof(PkVec3);
    part.m_indexType = PHY_SHORT;
    part.m_vertexType = PHY_FLOAT;
    data->meshInterface->addIndexedMesh(part, PHY_SHORT);
    // The costly search tree is built once per mesh, with compressed bounds; each shape then wraps
    // it with its own scale.
    data->tree = PkNew<btBvhTriangleMeshShape>(data->meshInterface, true, true);
    auto* mesh = PkNew<PkTriangleMesh>();
    mesh->m_Data = data;
    data->owner = mesh;
    return mesh;
}

PkConvexMesh* PkPhysics::createConvexMesh(PkInputStream& stream)
{
    PkCookedHeader header;
    const char* problem = nullptr;
    if (!ReadHeader(stream, kCookedConvexMesh, header, problem)) {
        ReportRefusal("PkPhysics::createConvexMesh", problem);
        return nullptr;
    }
    // A convex mesh carries no triangles, so a count other than zero means the data is not what
    // cookConvexMesh writes.
    if (header.vertexCount < 4 || header.vertexCount > kMaxConvexVertices || header.triangleCount != 0) {
        ReportRefusal("PkPhysics::createConvexMesh", "a count is out of range");
        return nullptr;
    }
    auto* data = PkNew<PkConvexMeshData>();
    if (data == nullptr)
        return nullptr;
    if (!ReadVertices(stream, header.vertexCount, data->vertices)) {
        ReportRefusal("PkPhysics::createConvexMesh", "the vertices are short or not finite");
        PkDelete(data);
        return nullptr;
    }
    data->bounds = BoundsOf(data->vertices);
    auto* mesh = PkNew<PkConvexMesh>();
    mesh->m_Data = data;
    data->owner = mesh;
    return mesh;
}

// ---- The meshes ----

void PkTriangleMesh::acquireReference() { ++m_Data->references; }
uint32_t PkTriangleMesh::getReferenceCount() const { return m_Data->references; }
uint32_t PkTriangleMesh::getNbVertices() const { return uint32_t(m_Data->vertices.size()); }
// Points into the mesh's own storage, so it is valid only while the mesh is; the same holds for
// getTriangles.
const PkVec3* PkTriangleMesh::getVertices() const { return &m_Data->vertices[0]; }
// Three indices make one triangle.
uint32_t PkTriangleMesh::getNbTriangles() const { return uint32_t(m_Data->triangles.size() / 3); }
const uint16_t* PkTriangleMesh::getTriangles() const { return &m_Data->triangles[0]; }
PkBounds3 PkTriangleMesh::getLocalBounds() const { return m_Data->bounds; }

void PkTriangleMesh::release()
{
    // Other holders remain, so nothing is freed yet.
    if (--m_Data->references > 0)
        return;
    // The tree uses the mesh interface, and that points into the record's arrays, so they are
    // deleted in this order.
    PkDelete(m_Data->tree);
    PkDelete(m_Data->meshInterface);
    PkDelete(m_Data);
    PkDelete(this);
}

void PkConvexMesh::acquireReference() { ++m_Data->references; }
uint32_t PkConvexMesh::getReferenceCount() const { return m_Data->references; }
uint32_t PkConvexMesh::getNbVertices() const { return uint32_t(m_Data->vertices.size()); }
const PkVec3* PkConvexMesh::getVertices() const { return &m_Data->vertices[0]; }
PkBounds3 PkConvexMesh::getLocalBounds() const { return m_Data->bounds; }

void PkConvexMesh::release()
{
    if (--m_Data->references > 0)
        return;
    // No Bullet object has to go first: the hull shapes hold copies of the points.
    PkDelete(m_Data);
    PkDelete(this);
}

// ---- Geometries and shapes ----

PkGeometry PkConvexMeshGeometry(PkConvexMesh* mesh, const PkMeshScale& scale)
{
    // Fills in a description only and takes no reference to the mesh; AcquireGeometryMesh does
    // that for whoever keeps the geometry.
    PkGeometry geometry;
    geometry.type = PkGeometryType::eCONVEXMESH;
    geometry.convexMesh = mesh;
    geometry.meshScale = scale;
    return geometry;
}

PkGeometry PkTriangleMeshGeometry(PkTriangleMesh* mesh, const PkMeshScale& scale, uint8_t flags)
{
    PkGeometry geometry;
    geometry.type = PkGeometryType::eTRIANGLEMESH;
    geometry.triangleMesh = mesh;
    geometry.meshScale = scale;
    geometry.meshFlags = flags;
    return geometry;
}

bool IsValidMeshGeometry(const PkGeometry& geometry)
{
    // Other geometry types answer false, so this must be asked only about meshes.
    if (geometry.type == PkGeometryType::eCONVEXMESH)
        return geometry.convexMesh != nullptr && ValidScale(geometry.meshScale);
    if (geometry.type == PkGeometryType::eTRIANGLEMESH)
        return geometry.triangleMesh != nullptr && ValidScale(geometry.meshScale);
    return false;
}

btCollisionShape* CreateTriangleMeshShape(const PkGeometry& geometry)
{
    // Wraps the mesh's shared tree without copying it, so the mesh has to outlive the shape.
    return PkNew<btScaledBvhTriangleMeshShape>(D(*geometry.triangleMesh).tree, ToBt(geometry.meshScale.scale));
}

btCollisionShape* CreateConvexMeshShape(const PkGeometry& geometry)
{
    auto* hull = PkNew<btConvexHullShape>();
    const PkConvexMeshData& data = D(*geometry.convexMesh);
    // The false puts off the bounds, which would otherwise be worked out again for each added
    // point; the scaling call below does it once.
    for (int i = 0; i < data.vertices.size(); ++i)
        hull->addPoint(ToBt(data.vertices[i]), false);
    hull->setLocalScaling(ToBt(geometry.meshScale.scale));  // recomputes the bounds
    return hull;
}

// Takes one reference on the mesh or height field a geometry names and does nothing for other
// types. Each call needs a matching ReleaseGeometryMesh with the same geometry.
void AcquireGeometryMesh(const PkGeometry& geometry)
{
    if (geometry.type == PkGeometryType::eCONVEXMESH && geometry.convexMesh != nullptr)
        geometry.convexMesh->acquireReference();
    else if (geometry.type == PkGeometryType::eTRIANGLEMESH && geometry.triangleMesh != nullptr)
        geometry.triangleMesh->acquireReference();
    else if (geometry.type == PkGeometryType::eHEIGHTFIELD && geometry.heightField != nullptr)
        geometry.heightField->acquireReference();
}

void ReleaseGeometryMesh(const PkGeometry& geometry)
{
    // May destroy the mesh if this was its last reference, so shapes built on it have to be gone
    // by then.
    if (geometry.type == PkGeometryType::eCONVEXMESH && geometry.convexMesh != nullptr)
        geometry.convexMesh->release();
    else if (geometry.type == PkGeometryType::eTRIANGLEMESH && geometry.triangleMesh != nullptr)
        geometry.triangleMesh->release();
    else if (geometry.type == PkGeometryType::eHEIGHTFIELD && geometry.heightField != nullptr)
        geometry.heightField->release();
}

bool TriangleBarycentric(const PkGeometry& geometry, const PkTransform& pose, uint32_t triangle, const PkVec3& point,
                         float& u, float& v)
{
    // Converts the pose and leaves the work to the overload below, which callers that already hold
    // a Bullet transform can use directly.
    return TriangleBarycentric(geometry, ToBt(pose), triangle, point, u, v);
}

bool TriangleBarycentric(const PkGeometry& geometry, const btTransform& pose, uint32_t triangle, const PkVec3& point,
                         float& u, float& v)
{
    if (geometry.type != PkGeometryType::eTRIANGLEMESH || geometry.triangleMesh == nullptr)
        return false;
    const PkTriangleMeshData& data = D(*geometry.triangleMesh);
    // An index beyond the mesh is refused before it is used to read the arrays.
    if (triangle >= uint32_t(data.triangles.size() / 3))
        return false;
    const btVector3 scale = ToBt(geometry.meshScale.scale);
    // The point is brought back into the mesh's own space, first out of the pose and then out of
    // the scale, because the vertices are stored unscaled.
    btVector3 local = pose.invXform(ToBt(point));
    // An unscaled mesh (most are) skips the three divisions: x / 1 is x.
    if (scale != btVector3(1.0f, 1.0f, 1.0f))
        local = local / scale;
    const btVector3 a = ToBt(data.vertices[data.triangles[int(triangle * 3)]]);
    const btVector3 b = ToBt(data.vertices[data.triangles[int(triangle * 3 + 1)]]);
    const btVector3 c = ToBt(data.vertices[data.triangles[int(triangle * 3 + 2)]]);
    // Seeks u and v with p = u x e1 + v x e2. Taking the dot product with each edge gives two
    // equations in two unknowns, solved below; a point slightly off the plane is treated as its
    // projection.
    const btVector3 e1 = b - a, e2 = c - a, p = local - a;
    const float d11 = e1.dot(e1), d12 = e1.dot(e2), d22 = e2.dot(e2), p1 = p.dot(e1), p2 = p.dot(e2);
    const float denominator = d11 * d22 - d12 * d12;
    // A triangle without area has no unique answer, so both values become zero and the call still
    // succeeds. The negated test catches NaN as well.
    if (!(std::fabs(denominator) > 0.0f)) {
        u = v = 0.0f;
        return true;
    }
    // For corners (0,0,0), (2,0,0), (0,4,0) and the point (1,1,0): d11 = 4, d12 = 0, d22 = 16, p1
    // = 2, p2 = 4 and the denominator is 64, so u = 32 / 64 = 0.5 and v = 16 / 64 = 0.25. The
    // first corner's weight is the remaining 0.25. Points outside the triangle are not clamped.
    u = (d22 * p1 - d12 * p2) / denominator;
    v = (d11 * p2 - d12 * p1) / denominator;
    return true;
}

}  // namespace physicskit
