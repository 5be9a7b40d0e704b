// Billboard batches over hand-made billboard assets: which assets share a batch, what the batch material
// carries, how instances become vertices, the camera vectors, and how the batches follow asset changes.
#include "Runtime/Rendering/BillboardBatchManager.h"

#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Rendering/BillboardAssetHooks.h"
#include "Runtime/Rendering/TestSupport/DrawCommandTestSupport.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/ShaderAssets/Material.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Shared by the fixture and the resolve hook. Tests edit entries in place to act as asset changes,
// and erasing an id makes it resolve to null. Map elements keep their addresses when others are
// added, so a reference returned by AddAsset stays valid while further assets follow.
std::map<int32_t, BillboardAssetData> s_Assets;

// An id with no entry gives null, which is how the tests stand in for an asset that never existed
// (99) or has gone (1, after the erase).
const BillboardAssetData* ResolveTestAsset(int32_t id)
{
    auto found = s_Assets.find(id);
    return found != s_Assets.end() ? &found->second : nullptr;
}

class BillboardBatchTest : public DrawCommandTest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The hook has to be in place before a test adds its first reference, and the default
        // material must exist before AddAsset falls back on it.
        SetBillboardAssetHooks({.resolveAsset = &ResolveTestAsset});
        m_Material = &MakePassesMaterial(1);
        m_Manager.emplace();
    }
    EngineTestScope::Modules EngineModules() const override
    {
        EngineTestScope::Modules modules = Fixture::EngineModules();
        modules.push_back(Module::Rendering);
        return modules;
    }
    void RegisterClasses() override { RegisterQualitySettingsClassLifecycle(); }
    void TearDown() override
    {
        // The manager goes first, while the assets and the hook are still there for its
        // destructor. The camera objects are deleted before the base fixture takes its own part
        // down.
        m_Manager.reset();
        s_Assets.clear();
        ResetSeamTable<BillboardAssetHooks>();
        // The fixture deletes what it made one object at a time; a camera's game object goes with its components.
        for (Vexil::GameObject* gameObject : m_CameraObjects)
            ObjectTest::DeleteGameObjectWithComponents(*gameObject);
        Fixture::TearDown();
    }

    // An asset of that many images (image i at (i, 0, 1, 1), every third rotated) over a quad outline.
    BillboardAssetData& AddAsset(int32_t id, int images, Vexil::Material* material = nullptr)
    {
        // Use each id once per test: the images are appended, so a second call with the same id
        // would lengthen the old list instead of replacing it.
        BillboardAssetData& asset = s_Assets[id];
        asset.name = "Tree" + std::to_string(id);
        asset.size0 = 1.0f;
        asset.size1 = 2.0f;
        asset.size2 = 3.0f;
        for (int i = 0; i < images; ++i) {
            asset.imageTexCoords.push_back(Vector4f(float(i), 0.0f, 1.0f, 1.0f));
            asset.rotated.push_back(i % 3 == 2 ? 1 : 0);
        }
        asset.vertices = {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), Vector2f(1.0f, 1.0f), Vector2f(0.0f, 1.0f)};
        asset.indices = {0, 1, 2, 0, 2, 3};
        asset.material = (material != nullptr ? material : m_Material)->GetInstanceID();
        // Returning the stored asset lets a test alter it before AddReference reads it, as the
        // case without a material does.
        return asset;
    }
    // Null has two meanings here: no entry at all, or an entry that belongs to no batch. A test
    // that needs to tell them apart also has to ask FindEntry.
    BillboardBatch* BatchOf(int32_t id) const
    {
        const BillboardEntry* entry = m_Manager->FindEntry(id);
        return entry != nullptr ? entry->batch : nullptr;
    }
    // Builds a bare game object with a transform and a camera, straight from class IDs. The object
    // is recorded in m_CameraObjects so that TearDown deletes it along with both components.
    Camera& MakeCamera()
    {
        Vexil::GameObject* gameObject = static_cast<Vexil::GameObject*>(
            CreateObjectFromClassID(Vexil::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        Transform* transform = static_cast<Transform*>(
            CreateObjectFromClassID(Transform::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        Camera* camera = static_cast<Camera*>(
            CreateObjectFromClassID(Camera::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->AddComponentInternal(camera);  // left inactive: no camera manager here
        m_CameraObjects.push_back(gameObject);
        return *camera;
    }
    // Reads a property out of the material's own saved values, so the four floats of a tree or
    // image vector come back as r, g, b and a.
    ColorRGBAf Saved(Vexil::Material& material, const char* name)
    {
        return material.GetSavedProperties().m_Colors[FastPropertyName::FromString(name)];
    }

    // The material of each asset added without one of its own. Such assets have the same material
    // key, so only the asset and image limits can part them.
    Vexil::Material* m_Material = nullptr;
    // Optional so that the manager can be built after the base fixture is up and destroyed before
    // it goes down.
    std::optional<BillboardBatchManager> m_Manager;
    std::vector<Vexil::GameObject*> m_CameraObjects;
};

TEST_F(BillboardBatchTest, AssetsShareBatchesUpToFourAssetsAndThirtyTwoImages)
{
    // 20 + 12 images fill a batch to exactly 32, which is still allowed. Asset 3 is small, but it
    // is the one that passes the limit.
    AddAsset(1, 20);
    AddAsset(2, 12);
    AddAsset(3, 1);
    for (int32_t id : {1, 2, 3})
        m_Manager->AddReference(id);
    EXPECT_NE(BatchOf(1), nullptr);
    EXPECT_EQ(BatchOf(1), BatchOf(2));
    EXPECT_NE(BatchOf(3), BatchOf(1));  // 33 images would not fit
    EXPECT_EQ(m_Manager->GetBatches().size(), 2u);

    // Four one-image assets join the third's batch up to four assets; the fifth starts a new one.
    for (int32_t id : {4, 5, 6, 7}) {
        AddAsset(id, 1);
        m_Manager->AddReference(id);
    }
    EXPECT_EQ(BatchOf(4), BatchOf(3));
    EXPECT_EQ(BatchOf(6), BatchOf(3));
    EXPECT_NE(BatchOf(7), BatchOf(3));
    // The batch holds assets 3, 4, 5 and 6 with four images in all, so asset 7 is turned away by
    // the asset limit and not by the image limit.
    EXPECT_EQ(BatchOf(3)->GetOccupiedCount(), 4);
    // The batches are now {1, 2}, {3, 4, 5, 6} and {7}.
    EXPECT_EQ(m_Manager->GetBatches().size(), 3u);

    // Another material key never shares.
    Vexil::Material& other = MakePassesMaterial(2);
    AddAsset(8, 1, &other);
    m_Manager->AddReference(8);
    // Asset 7's batch has one asset and one image, so there is room in it for asset 8. Only the
    // different material key keeps the two apart.
    EXPECT_NE(BatchOf(8), BatchOf(7));
    EXPECT_NE(BillboardBatchManager::ComputeMaterialKey(&other), BillboardBatchManager::ComputeMaterialKey(m_Material));
    EXPECT_EQ(BillboardBatchManager::ComputeMaterialKey(nullptr), 0);
}

TEST_F(BillboardBatchTest, TooManyImagesOrNoneAreNeverBatched)
{
    // 32 images fit in an empty batch and 33 fit in none, so the two assets stand on either side
    // of the limit.
    AddAsset(1, 32);
    AddAsset(2, 33);
    AddAsset(3, 0);
    AddAsset(4, 2).material = 0;  // no material
    // Id 99 was never added, so the hook returns null for it. Adding a reference to it must be
    // harmless and leave it without a batch, a material or a mesh.
    for (int32_t id : {1, 2, 3, 4, 99})
        m_Manager->AddReference(id);
    EXPECT_NE(BatchOf(1), nullptr);
    EXPECT_EQ(BatchOf(1)->GetOccupiedCount(), 1);
    for (int32_t id : {2, 3, 4, 99}) {
        EXPECT_EQ(BatchOf(id), nullptr) << id;
        EXPECT_EQ(m_Manager->GetBatchMaterial(id), nullptr) << id;
        EXPECT_EQ(m_Manager->GetMesh(id), nullptr) << id;
    }
    EXPECT_EQ(ConsoleCount("Tree 'Tree2' have too many billboard images (max 32)."), 1u);
    // Each further attempt logs again.
    m_Manager->AddReference(2);
    m_Manager->Refresh();
    // One message comes from the first loop, one from the repeated AddReference and one from
    // Refresh, which tries again for an entry that has no batch.
    EXPECT_EQ(ConsoleCount("Tree 'Tree2' have too many billboard images (max 32)."), 3u);
    m_Manager->AddReference(0);  // ignored
    EXPECT_EQ(m_Manager->FindEntry(0), nullptr);
}

TEST_F(BillboardBatchTest, BatchMaterialCarriesEachSlotsTreeDataAndImages)
{
    // The order of the references decides the slots: asset 1 takes slot 0 with images 0 to 19, and
    // asset 2 takes slot 1 with images 20 to 31.
    AddAsset(1, 20);
    BillboardAssetData& second = AddAsset(2, 12);
    second.size0 = 4.0f;
    second.size1 = 5.0f;
    second.size2 = 6.0f;
    m_Manager->AddReference(1);
    m_Manager->AddReference(2);
    Vexil::Material* material = m_Manager->GetBatchMaterial(1);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(m_Manager->GetBatchMaterial(2), material);
    // Asking for the material is what brings it up to date, and doing so clears the flag.
    EXPECT_FALSE(BatchOf(1)->materialDirty);
    EXPECT_EQ(std::string(material->GetName()), "BillboardBatchManager Material");
    EXPECT_EQ(material->GetHideFlags(), 61u);
    EXPECT_EQ(material->GetShader(), m_Material->GetShader());

    const ColorRGBAf info0 = Saved(*material, "_TreeInfo0"), info1 = Saved(*material, "_TreeInfo1");
    EXPECT_EQ(info0.r, 20.0f);
    // Images per radian: 20 / 6.2831855 is about 3.18. Multiplying a view angle in radians by it
    // gives a position in the ring of images.
    EXPECT_FLOAT_EQ(info0.g, 20.0f / 6.2831855f);
    EXPECT_EQ(info0.b, 0.0f);
    EXPECT_EQ(info1.r, 12.0f);
    EXPECT_EQ(info1.b, 20.0f);  // where the first slot's images end
    const ColorRGBAf size1 = Saved(*material, "_TreeSize1");
    EXPECT_EQ(size1.r, 4.0f);
    // The sizes are not stored in order: size2 comes second and size1 third, so 4, 5, 6 is written
    // as 4, 6, 5.
    EXPECT_EQ(size1.g, 6.0f);
    EXPECT_EQ(size1.b, 5.0f);
    // Image 22 is the second asset's image 2, stored rotated: its extent negated.
    const ColorRGBAf plain = Saved(*material, "_ImageTexCoords21"), rotated = Saved(*material, "_ImageTexCoords22");
    // Image 21 is 20 + 1, the second asset's image 1. Its x is therefore 1, and its extent stays
    // positive because 1 % 3 is not 2.
    EXPECT_EQ(plain.r, 1.0f);
    EXPECT_EQ(plain.b, 1.0f);
    EXPECT_EQ(rotated.r, 2.0f);
    EXPECT_EQ(rotated.b, -1.0f);
    EXPECT_EQ(rotated.a, -1.0f);

    // Releasing the first asset frees slot 0; the batch lives on and its material is rebuilt on next use.
    m_Manager->RemoveReference(1);
    EXPECT_EQ(m_Manager->FindEntry(1), nullptr);
    ASSERT_NE(BatchOf(2), nullptr);
    // Asset 2 is not moved down into the gap. Its slot index is part of its vertex data, so it has
    // to stay 1 for as long as the asset is in this batch.
    EXPECT_EQ(BatchOf(2)->slots[0], nullptr);
    EXPECT_TRUE(BatchOf(2)->materialDirty);
    EXPECT_EQ(m_Manager->GetBatchMaterial(2), material);
    // The same material object is refilled. With slot 0 empty no images come before slot 1, so its
    // first image moves from 20 to 0.
    EXPECT_EQ(Saved(*material, "_TreeInfo1").b, 0.0f);
    // A new asset takes the free slot.
    AddAsset(3, 2);
    m_Manager->AddReference(3);
    EXPECT_EQ(BatchOf(3), BatchOf(2));
    EXPECT_EQ(BatchOf(2)->FindSlot(3), 0);

    // The last release removes the batch.
    const SInt32 materialID = material->GetInstanceID();
    // The ID is taken before the releases because the material pointer must not be used after
    // them. Looking the ID up afterwards gives null, which shows that the batch destroyed its
    // material.
    m_Manager->RemoveReference(2);
    m_Manager->RemoveReference(3);
    EXPECT_TRUE(m_Manager->GetBatches().empty());
    PPtr<Vexil::Material> destroyed;
    destroyed.SetInstanceID(materialID);
    EXPECT_EQ(static_cast<Vexil::Material*>(destroyed), nullptr);
}

TEST_F(BillboardBatchTest, SingleInstanceMeshCarriesTheSlotIndex)
{
    AddAsset(1, 1);
    AddAsset(2, 1);
    m_Manager->AddReference(1);
    m_Manager->AddReference(2);
    Mesh* mesh = m_Manager->GetMesh(2);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetHideFlags(), 61u);
    EXPECT_EQ(mesh->GetVertexCount(), 4u);
    std::vector<ColorRGBA32> colors(4);
    // Asset 2 sits in slot 1, and each vertex of its mesh carries that number in the colour's
    // alpha. This is how a vertex finds its tree's values in the shared batch material.
    mesh->GetColors32(colors.data());
    for (const ColorRGBA32& color : colors)
        EXPECT_EQ(color.a, 1);
    // The buffer starts at -1 so that the zeros checked below must have come from the mesh. Four
    // vertices need 4 * 2 floats for the outline and 4 * 4 for the instance values.
    std::vector<float> outline(8), instance(16, -1.0f);
    mesh->GetUvs(0, outline.data(), 2);
    mesh->GetUvs(1, instance.data(), 4);
    // Elements 4 and 5 are the x and y of vertex 2, the quad's corner at (1, 1).
    EXPECT_EQ(outline[4], 1.0f);
    EXPECT_EQ(outline[5], 1.0f);
    for (float value : instance)
        EXPECT_EQ(value, 0.0f);
    std::vector<SInt32> triangles;
    mesh->GetTriangles(triangles);
    EXPECT_EQ(triangles, (std::vector<SInt32>{0, 1, 2, 0, 2, 3}));
}

TEST_F(BillboardBatchTest, InstancesBecomeOneBatchOfOutlineVertices)
{
    // The two outlines differ in size so that a mixed-up slot would show in the counts: the quad
    // in slot 0 has 4 vertices and 6 indices, the triangle in slot 1 has 3 and 3.
    AddAsset(1, 1);
    BillboardAssetData& triangle = AddAsset(2, 1);
    triangle.vertices = {Vector2f(-1.0f, 0.0f), Vector2f(1.0f, 0.0f), Vector2f(0.0f, 2.0f)};
    triangle.indices = {0, 1, 2};
    m_Manager->AddReference(1);
    m_Manager->AddReference(2);
    Vexil::Material* material = m_Manager->GetBatchMaterial(1);
    // A batch opens only for a material the manager made. The assets' own material is refused,
    // even though the batch material was built from it.
    EXPECT_FALSE(m_Manager->BeginBatch(m_Material, nullptr));
    ASSERT_TRUE(m_Manager->BeginBatch(material, nullptr));
    m_Manager->AddInstance(2, Vector3f(1.0f, 2.0f, 3.0f), 1.5f, 2.5f, 0.25f, 7.0f);
    m_Manager->AddInstance(1, Vector3f(4.0f, 5.0f, 6.0f), 0.0f, 1.0f, 0.0f, 0.0f);   // no width: dropped
    m_Manager->AddInstance(1, Vector3f(4.0f, 5.0f, 6.0f), 1.0f, -1.0f, 0.0f, 0.0f);  // no height: dropped
    m_Manager->AddInstance(9, Vector3f(4.0f, 5.0f, 6.0f), 1.0f, 1.0f, 0.0f, 0.0f);   // not in the batch
    m_Manager->AddInstance(1, Vector3f(4.0f, 5.0f, 6.0f), 1.0f, 1.0f, 0.5f, 8.0f);
    const std::vector<float>& data = m_Manager->GetInstanceData();
    // Two of the five instances are kept, at eight floats each. Elements 3 and 11 are thus the
    // fourth float of each record.
    ASSERT_EQ(data.size(), 16u);
    uint32_t word;
    // The fourth float holds the bits of a packed colour and not a number, so it is copied out as
    // an integer. Slot 1 in the top byte gives 1 << 24, which is color[3] on a little-endian
    // machine.
    std::memcpy(&word, &data[3], 4);
    EXPECT_EQ(word, 1u << 24);
    std::memcpy(&word, &data[11], 4);
    EXPECT_EQ(word, 0u);
    // One triangle and one quad: 3 + 4 vertices and 3 + 6 indices. The dropped instances add
    // nothing to the totals.
    EXPECT_EQ(m_Manager->GetTotalVertices(), 7);
    EXPECT_EQ(m_Manager->GetTotalIndices(), 9);

    BillboardBatchGeometry geometry;
    // Each view must sit at the index its entry has in the batch, because the writer picks the
    // outline by the slot number packed into each instance.
    geometry.slots[0] = m_Manager->FindEntry(1)->GetGeometryView();
    geometry.slots[1] = m_Manager->FindEntry(2)->GetGeometryView();
    geometry.instanceData = data.data();
    geometry.floatCount = uint32_t(data.size());
    std::vector<uint8_t> vertices(7 * kBillboardVertexStride);
    std::vector<uint16_t> indices(9);
    // The last argument is the number of the first vertex, as if ten vertices were already in the
    // buffer.
    const GfxBillboardBatchResult result =
        BillboardBatchManager::WriteBillboardInstances(geometry, vertices.data(), indices.data(), 10);
    EXPECT_EQ(result.vertices, 7u);
    EXPECT_EQ(result.indices, 9u);
    EXPECT_EQ(result.objects, 2u);
    // The triangle was added first and takes vertices 10 to 12. The quad then starts at 13, so its
    // 0, 1, 2, 0, 2, 3 becomes 13, 14, 15, 13, 15, 16.
    EXPECT_EQ(indices, (std::vector<uint16_t>{10, 11, 12, 13, 14, 15, 13, 15, 16}));
    // Mirrors the layout the writer produces: 12 + 4 + 8 + 16 = 40 bytes. The assertion below
    // breaks the build if the stride and this struct drift apart.
    struct Vertex {
        float position[3];
        uint8_t color[4];
        float outline[2];
        float instance[4];
    };
    static_assert(sizeof(Vertex) == kBillboardVertexStride);
    Vertex v[7];
    std::memcpy(v, vertices.data(), sizeof(v));
    // v[2] is the triangle's last vertex, with outline (0, 2). v[5] is vertex 5 - 3 = 2 of the
    // quad, with outline (1, 1). Each position is the instance's own, not yet moved by the
    // outline.
    EXPECT_EQ(v[2].position[2], 3.0f);
    EXPECT_EQ(v[2].color[3], 1);
    EXPECT_EQ(v[2].outline[1], 2.0f);
    EXPECT_EQ(v[2].instance[0], 1.5f);
    EXPECT_EQ(v[2].instance[3], 7.0f);
    EXPECT_EQ(v[5].position[0], 4.0f);
    EXPECT_EQ(v[5].color[3], 0);
    EXPECT_EQ(v[5].outline[0], 1.0f);
    EXPECT_EQ(v[5].instance[2], 0.5f);

    // Drawing hands the same instances to the device's batch, which draws them, and ends the assembly.
    const GfxRenderingHooks before = GetGfxRenderingHooks();
    InstallBillboardBatchHooks();
    Device().ClearRecord();
    m_Manager->DrawBatch();
    ResetSeamTable<GfxRenderingHooks>();
    SetGfxRenderingHooks(before);
    ASSERT_EQ(Device().draws.size(), 1u);
    const RecordedDraw& draw = Device().draws.back();
    // The recorded buffer may be larger than the batch, but it must hold at least seven vertices
    // for the copy below to stay in bounds.
    ASSERT_GE(draw.vertices.size(), sizeof(v));
    Vertex drawn[7];
    std::memcpy(drawn, draw.vertices.data(), sizeof(drawn));
    EXPECT_EQ(drawn[2].position[2], 3.0f);
    EXPECT_EQ(drawn[5].instance[3], 8.0f);
    EXPECT_EQ(draw.indices.size(), 9u);
    EXPECT_EQ(m_Manager->FindEntry(1)->fence, 0u);  // this device never waits
    EXPECT_TRUE(m_Manager->GetInstanceData().empty());
    EXPECT_EQ(m_Manager->GetTotalVertices(), 0);
    // DrawBatch closed the batch, so an instance that would otherwise be valid is ignored until
    // the next BeginBatch.
    m_Manager->AddInstance(1, Vector3f(0.0f, 0.0f, 0.0f), 1.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(m_Manager->GetInstanceData().empty());
}

TEST_F(BillboardBatchTest, CameraVectorsFaceTheCameraAroundTheVerticalAxis)
{
    struct Case {
        const char* name;
        float right[3], up[3], back[3];
        Vector4f tangent, normal;
        float angle;
    };
    const float h = std::sqrt(0.5f);
    // The expected angle is that of the normal in the xz plane, from +x towards +z, kept within 0
    // to 2 pi: (0, 0, 1) gives pi / 2, and (0, 0, -1) gives 3 pi / 2, not -pi / 2. The tangent is
    // (-normal.z, 0, normal.x). Looking straight down leaves back with no horizontal part, so that
    // case needs a fallback.
    const Case cases[] = {
        {"looking along -z", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, Vector4f(-1, 0, 0, 0), Vector4f(0, 0, 1, 0), 1.57079637f},
        {"turned 45 degrees",
         {h, 0, -h},
         {0, 1, 0},
         {h, 0, h},
         Vector4f(-h, 0, h, 0),
         Vector4f(h, 0, h, 0),
         0.785398185f},
        {"looking straight down: the right axis",
         {0, 0, 1},
         {1, 0, 0},
         {0, 1, 0},
         Vector4f(0, 0, 1, 0),
         Vector4f(1, 0, 0, 0),
         0.0f},
        {"looking along +z",
         {-1, 0, 0},
         {0, 1, 0},
         {0, 0, -1},
         Vector4f(1, 0, 0, 0),
         Vector4f(0, 0, -1, 0),
         4.71238899f},
    };
    const FastPropertyName tangent = FastPropertyName::FromString("_BillboardTangent");
    const FastPropertyName normal = FastPropertyName::FromString("_BillboardNormal");
    const FastPropertyName angle = FastPropertyName::FromString("_CameraXZAngle");
    for (const Case& c : cases) {
        Matrix4x4f m;
        for (float& value : m.m_Data)
            value = 0.0f;
        for (int i = 0; i < 3; ++i) {
            // The axes are the matrix's first three columns, four floats apart. The remaining
            // elements stay 0 except the last, which leaves the camera at the origin.
            m.m_Data[i] = c.right[i];
            m.m_Data[4 + i] = c.up[i];
            m.m_Data[8 + i] = c.back[i];
        }
        m.m_Data[15] = 1.0f;
        m_Manager->UpdateCameraProperties(m);
        const MaterialPropertyBlock& block = m_Manager->GetCameraProperties();
        // The same manager serves all the cases, so a count that stays at three shows that an
        // update replaces the earlier values and does not add to them.
        ASSERT_EQ(block.GetProperties().size(), 3u) << c.name;
        const float* t = block.GetVector(tangent);
        const float* n = block.GetVector(normal);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(t[i], (&c.tangent.x)[i], 1e-6f) << c.name << " tangent " << i;
            EXPECT_NEAR(n[i], (&c.normal.x)[i], 1e-6f) << c.name << " normal " << i;
        }
        EXPECT_NEAR(*block.GetFloat(angle), c.angle, 1e-6f) << c.name;
        EXPECT_NE(block.GetHash(), MaterialPropertyBlock::GetEmptyHash()) << c.name;
    }
}

TEST_F(BillboardBatchTest, RefreshFollowsAssetChanges)
{
    AddAsset(1, 4);
    AddAsset(2, 4);
    m_Manager->AddReference(1);
    m_Manager->AddReference(2);
    BillboardBatch* shared = BatchOf(1);
    ASSERT_EQ(BatchOf(2), shared);
    // Building the material clears its dirty flag. Without this the check after the first Refresh
    // would see the flag left over from adding the assets.
    m_Manager->GetBatchMaterial(1);

    // An unchanged asset costs nothing: the material stays clean and the mesh stays.
    Mesh* mesh = m_Manager->GetMesh(1);
    m_Manager->Refresh();
    EXPECT_FALSE(shared->materialDirty);
    EXPECT_EQ(m_Manager->GetMesh(1), mesh);

    // New images mark the material; a new outline rebuilds the mesh.
    s_Assets[1].imageTexCoords[0].x = 0.5f;
    // These edits touch only the test's assets. The entries hold copies of their own, so nothing
    // changes for the manager until Refresh compares the two.
    s_Assets[2].vertices[2] = Vector2f(2.0f, 2.0f);
    m_Manager->Refresh();
    EXPECT_TRUE(shared->materialDirty);
    EXPECT_EQ(m_Manager->FindEntry(1)->imageTexCoords[0].x, 0.5f);
    EXPECT_EQ(m_Manager->FindEntry(2)->vertices[2].x, 2.0f);
    std::vector<float> outline(8);
    m_Manager->GetMesh(2)->GetUvs(0, outline.data(), 2);
    EXPECT_EQ(outline[4], 2.0f);

    // Growing past the batch's 32 images moves the asset to a batch of its own.
    s_Assets[2].imageTexCoords.resize(30, Vector4f(0.0f, 0.0f, 1.0f, 1.0f));
    m_Manager->Refresh();
    EXPECT_NE(BatchOf(2), nullptr);
    EXPECT_NE(BatchOf(2), BatchOf(1));

    // Another material: the asset leaves a shared batch; alone in its batch, the batch takes the new key.
    Vexil::Material& other = MakePassesMaterial(2);
    AddAsset(3, 1);
    m_Manager->AddReference(3);
    // Asset 3 would fit in either batch, as 4 + 1 or as 30 + 1 images. The steps below need it
    // beside asset 1, so the test stops here if it landed elsewhere.
    ASSERT_EQ(BatchOf(3), BatchOf(1));
    s_Assets[3].material = other.GetInstanceID();
    BillboardBatch* alone = BatchOf(2);
    s_Assets[2].material = other.GetInstanceID();
    m_Manager->Refresh();
    // Asset 1 still has the old material, so the shared batch cannot change its key and asset 3
    // has to leave. Where it goes is left open.
    EXPECT_NE(BatchOf(3), BatchOf(1));
    EXPECT_EQ(BatchOf(2), alone);
    EXPECT_EQ(alone->materialKey, BillboardBatchManager::ComputeMaterialKey(&other));

    // An asset gone is unbatched; an entry whose count fell to 0 is kept until a camera render's garbage pass.
    s_Assets.erase(1);
    m_Manager->Refresh();
    EXPECT_EQ(BatchOf(1), nullptr);
    // The reference to asset 1 was never released, so its entry outlives the asset. BatchOf alone
    // could not show this, since it gives null in both cases.
    ASSERT_NE(m_Manager->FindEntry(1), nullptr);
}

TEST_F(BillboardBatchTest, CameraRenderRefreshesUnlessTheCameraSeesLayerThirtyOneAlone)
{
    Camera& camera = MakeCamera();
    AddAsset(1, 4);
    m_Manager->AddReference(1);
    // This change marks whether a refresh took place: the entry's copy keeps 0 until one runs and
    // reads 0.5 afterwards.
    s_Assets[1].imageTexCoords[0].x = 0.5f;
    camera.SetCullingMask(0x80000000u);
    m_Manager->OnCameraRender(camera);
    EXPECT_EQ(m_Manager->FindEntry(1)->imageTexCoords[0].x, 0.0f);
    EXPECT_EQ(m_Manager->GetCameraProperties().GetProperties().size(), 3u);  // the vectors are filled all the same
    // With bit 0 set beside bit 31 the camera sees another layer too, so the refresh runs.
    camera.SetCullingMask(0x80000001u);
    m_Manager->OnCameraRender(camera);
    EXPECT_EQ(m_Manager->FindEntry(1)->imageTexCoords[0].x, 0.5f);

    // The global manager listens to every camera's start of rendering while it lives.
    CreateBillboardBatchManager();
    ASSERT_NE(GetBillboardBatchManager(), nullptr);
    GetGlobalCallbacks().beforeCameraRender.Invoke(camera);
    EXPECT_EQ(GetBillboardBatchManager()->GetCameraProperties().GetProperties().size(), 3u);
    DestroyBillboardBatchManager();
    EXPECT_EQ(GetBillboardBatchManager(), nullptr);
    // Nothing is checked after this call. It passes if the callback list no longer reaches the
    // destroyed manager.
    GetGlobalCallbacks().beforeCameraRender.Invoke(camera);
}

TEST_F(BillboardBatchTest, FacingTheCameraPositionIsAKeywordTakenAtTheNextRefresh)
{
    QualitySettings* quality = static_cast<QualitySettings*>(
        CreateObjectFromClassID(QualitySettings::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    // One quality level is enough, and the test changes the setting directly in it.
    quality->GetQualitySettings().resize(1);
    GetManagerContext().SetManager(ManagerContext::kQualitySettings, quality);
    m_Made.push_back(quality);
    AddAsset(1, 2);
    m_Manager->AddReference(1);
    EXPECT_EQ(m_Manager->GetBatchMaterial(1)->GetShaderKeywords(), "");
    quality->GetQualitySettings()[0].billboardsFaceCameraPosition = 1;
    // Asking for the material again is not enough: the setting is read in Refresh, so the keyword
    // is still missing here.
    EXPECT_EQ(m_Manager->GetBatchMaterial(1)->GetShaderKeywords(), "");
    m_Manager->Refresh();
    EXPECT_EQ(m_Manager->GetBatchMaterial(1)->GetShaderKeywords(), "BILLBOARD_FACE_CAMERA_POS");
    quality->GetQualitySettings()[0].billboardsFaceCameraPosition = 0;
    m_Manager->Refresh();
    EXPECT_EQ(m_Manager->GetBatchMaterial(1)->GetShaderKeywords(), "");
    // The manager slot is emptied before TearDown, where the fixture deletes the object recorded
    // in m_Made, so the context does not keep a dangling pointer.
    GetManagerContext().SetManager(ManagerContext::kQualitySettings, nullptr);
}

}  // namespace
