// libFuzzer entry: the first byte chooses a convex (odd) or triangle mesh (even), the rest is handed to the kit
// as cooked data. Data that fails a check must be refused without a crash, a read past the input or undefined
// behaviour; a mesh that is made is raycast and its bounds taken before it is released.
#include "Platform/PhysicsKit/PhysicsKit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class FuzzAllocator : public physicskit::PkAllocatorCallback {
public:
    void* allocate(size_t size, const char*, const char*, int) override
    {
        return std::aligned_alloc(16, (size + 15) & ~size_t(15));
    }
    void deallocate(void* pointer) override { std::free(pointer); }
};

class SilentErrors : public physicskit::PkErrorCallback {
public:
    void reportError(physicskit::PkErrorCode, const char*, const char*, int) override {}
};

class BytesStream : public physicskit::PkInputStream {
public:
    BytesStream(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint32_t read(void* destination, uint32_t count) override
    {
        const size_t n = std::min<size_t>(count, m_Size - m_Position);
        memcpy(destination, m_Data + m_Position, n);
        m_Position += n;
        return uint32_t(n);
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace physicskit;
    if (size == 0)
        return 0;
    static FuzzAllocator allocator;
    static SilentErrors errors;
    static PkFoundation* foundation = PkCreateFoundation(PK_PHYSICS_VERSION, allocator, errors);
    static PkPhysics* physics = PkCreatePhysics(PK_PHYSICS_VERSION, *foundation, PkTolerancesScale());
    BytesStream stream(data + 1, size - 1);
    PkRaycastHit hit;
    if ((data[0] & 1) != 0) {
        if (PkConvexMesh* mesh = physics->createConvexMesh(stream)) {
            const PkGeometry geometry = PkConvexMeshGeometry(mesh);
            PkGeometryQuery::raycast(PkVec3{0, 100, 0}, PkVec3{0, -1, 0}, geometry, PkTransform(), 200.0f, eDEFAULT_HIT,
                                     1, &hit);
            PkGeometryQuery::getWorldBounds(geometry, PkTransform());
            mesh->release();
        }
    } else if (PkTriangleMesh* mesh = physics->createTriangleMesh(stream)) {
        const PkGeometry geometry = PkTriangleMeshGeometry(mesh);
        PkGeometryQuery::raycast(PkVec3{0, 100, 0}, PkVec3{0, -1, 0}, geometry, PkTransform(), 200.0f,
                                 eDEFAULT_HIT | eUV, 1, &hit);
        PkGeometryQuery::getWorldBounds(geometry, PkTransform());
        mesh->release();
    }
    return 0;
}
