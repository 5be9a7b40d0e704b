/*
 * Checks when a mesh cooks, reuses and releases its two collision meshes. The fixture installs a
 * fake physics module as the global one, and the meshes under test reach it through the module
 * interface. The fake writes a line to its log for each cook and release, so the tests compare the
 * log with the expected order and count. Clearing the log between steps separates the calls of one
 * step from those before it.
 */
#include "Runtime/Mesh/Mesh.h"

#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Mesh/TestSupport/MeshTestSupport.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/PhysicsModule.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hands out numbered handles and records every call.
class FakePhysics final : public PhysicsModule {
public:
    void* CookCollisionMesh(Mesh&, bool convex, const Matrix4x4f& transform, UInt32 flags) override
    {
        EXPECT_TRUE(transform.IsIdentity(0.0f));
        EXPECT_EQ(flags, 0u);
        log.push_back(convex ? "cook convex" : "cook triangles");
        // The counter is raised before use, so the first handle is 1. A handle of 0 would be null,
        // which the cache takes for not cooked.
        return reinterpret_cast<void*>(++cooked);
    }
    void ReleaseTriangleMesh(void*) override { log.push_back("release triangles"); }
    void ReleaseConvexMesh(void*) override { log.push_back("release convex"); }

    std::vector<std::string> log;
    uintptr_t cooked = 0;
};

class MeshCollisionCacheTest : public MeshTesting::MeshObjectTest {
protected:
    void SetUp() override
    {
        MeshObjectTest::SetUp();
        SetPhysicsModuleInterface(&physics);
    }
    void TearDown() override
    {
        // The module is a member of the fixture, so the global pointer must be cleared before the
        // fixture is destroyed.
        SetPhysicsModuleInterface(nullptr);
        MeshObjectTest::TearDown();
    }
    Mesh* MakeTriangle(SInt32 usage)
    {
        Mesh* mesh = MeshTesting::MakeEmptyMesh();
        const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        const SInt32 triangle[3] = {0, 1, 2};
        mesh->SetVertices(positions, 3);
        mesh->SetIndexData(triangle, 3, 0, kPrimitiveTriangles, Mesh::kIndexDataDirtyCollision);
        // Setting the flags cooks nothing by itself; the tests call AwakeFromLoadThreaded for
        // that.
        mesh->SetMeshUsageFlags(usage);
        return mesh;
    }
    FakePhysics physics;
};

TEST_F(MeshCollisionCacheTest, UsageFlagsCookAtLoadAndCollidersCookOnce)
{
    Mesh* both = MakeTriangle(Mesh::kMeshUsageConvexCollider | Mesh::kMeshUsageTriangleCollider);
    both->AwakeFromLoadThreaded();
    // Loading cooks triangles before convex whatever the order of the flags, which gives the
    // triangle mesh handle 1 and the convex mesh handle 2.
    EXPECT_EQ(physics.log, (std::vector<std::string>{"cook triangles", "cook convex"}));
    void* triangles = both->GetSharedTriangleCollisionMesh();
    EXPECT_EQ(both->GetSharedConvexCollisionMesh(), reinterpret_cast<void*>(2));
    EXPECT_EQ(triangles, reinterpret_cast<void*>(1));
    EXPECT_EQ(physics.log.size(), 2u);

    Mesh* none = MakeTriangle(0);
    none->AwakeFromLoadThreaded();
    EXPECT_EQ(physics.log.size(), 2u);
    // A mesh without usage flags skips cooking at load but still cooks on the first request.
    EXPECT_NE(none->GetSharedConvexCollisionMesh(), nullptr);
    EXPECT_EQ(physics.log.back(), "cook convex");

    physics.log.clear();
    DeleteObject(both);
    EXPECT_EQ(physics.log, (std::vector<std::string>{"release triangles", "release convex"}));
    physics.log.clear();
    DeleteObject(none);
    EXPECT_EQ(physics.log, (std::vector<std::string>{"release convex"}));
}

TEST_F(MeshCollisionCacheTest, EditsMarkTheCacheDirtyOnlyOnceCooked)
{
    Mesh* mesh = MakeTriangle(0);
    const Vector3f moved[3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    // This edit comes before any cooking, so it must leave the flag clear.
    mesh->SetVertices(moved, 3);
    EXPECT_FALSE(mesh->IsCollisionMeshDirty());
    mesh->GetSharedTriangleCollisionMesh();
    const Vector2f uvs[3] = {{0, 0}, {1, 0}, {0, 1}};
    mesh->SetUv(0, uvs, 3);
    EXPECT_FALSE(mesh->IsCollisionMeshDirty()) << "texture coordinates are not collision geometry";
    mesh->SetVertices(moved, 3);
    EXPECT_TRUE(mesh->IsCollisionMeshDirty());
    // The release drops the handle but not the flag. It also leaves this mesh with nothing to
    // release when it is deleted below.
    mesh->ReleaseCollisionMeshes();
    EXPECT_TRUE(mesh->IsCollisionMeshDirty()) << "dirty for good";

    // Without the module nothing is cooked and nothing is released.
    SetPhysicsModuleInterface(nullptr);
    Mesh* absent = MakeTriangle(Mesh::kMeshUsageTriangleCollider);
    absent->AwakeFromLoadThreaded();
    EXPECT_EQ(absent->GetSharedTriangleCollisionMesh(), nullptr);
    physics.log.clear();
    DeleteObject(absent);
    DeleteObject(mesh);
    EXPECT_TRUE(physics.log.empty());
}

}  // namespace
