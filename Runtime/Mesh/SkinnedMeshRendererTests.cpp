#include "Runtime/Mesh/SkinnedMeshRenderer.h"

#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Mesh/BlendshapePropertyBinding.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Foundation/ProcessorCount.h"
#include "Runtime/Rendering/Renderers/RenderersRegistration.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Records what the renderer registers with the animation module.
class FakeAnimation : public IAnimation {
public:
    void RegisterCustomBinding(int classID, int customBindingType, IAnimationBinding* binding) override
    {
        registeredClass = classID;
        registeredType = customBindingType;
        registered = binding;
    }
    int registeredClass = 0;
    int registeredType = 0;
    IAnimationBinding* registered = nullptr;
};

UInt32 NameHash(const char* name) { return Crc32End(Crc32Update(Crc32Begin(), name, std::strlen(name))); }

class SkinnedMeshRendererTest : public SceneTest::SceneGraphTest {
protected:
    void SetUp() override
    {
        SetKinetraAnimationInterface(&m_Animation);
        RegisterRendererClassLifecycles();
        RegisterMeshClassLifecycles();
        RegisterMeshRendererClassLifecycles();
        SceneGraphTest::SetUp();
        m_SavedCaps = GetGraphicsCaps();
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // The renderers' game objects go with the scene graph's tear-down; the meshes are the fixture's.
        for (Mesh* mesh : m_Meshes)
            DeleteObject(mesh);
        m_Meshes.clear();
        SceneGraphTest::TearDown();
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
        SetKinetraAnimationInterface(nullptr);
    }

    // An arm along x: vertices at x = 0, 1, 2 (normal +y); the first follows bone 0, the last bone 1, the middle
    // both by halves. Bone 0 sits at the origin, bone 1 at x = 1 when bound.
    Mesh* MakeArm(UInt32 extraVertices = 0)
    {
        Mesh* mesh = Make<Mesh>();
        m_Meshes.push_back(mesh);
        const UInt32 count = 3 + extraVertices;
        std::vector<Vector3f> positions(count), normals(count, Vector3f(0, 1, 0));
        std::vector<BoneInfluence> weights(count);
        for (UInt32 v = 0; v < count; ++v) {
            const UInt32 k = v < 3 ? v : 2;
            positions[v] = Vector3f(float(k), 0, 0);
            weights[v].boneIndex[0] = k == 2 ? 1 : 0;
            weights[v].boneIndex[1] = 1;
            weights[v].weight[0] = k == 1 ? 0.5f : 1.0f;
            weights[v].weight[1] = k == 1 ? 0.5f : 0.0f;
        }
        mesh->SetVertices(positions.data(), count);
        mesh->SetNormals(normals.data(), count);
        std::vector<SInt32> triangle{0, 1, 2};
        mesh->SetIndexData(triangle.data(), 3, 0, kPrimitiveTriangles, 0);
        EXPECT_TRUE(mesh->SetBoneWeights(weights.data(), count));
        Matrix4x4f poses[2];
        poses[0].SetIdentity();
        poses[1].SetTRInverse(Vector3f(1, 0, 0), Quaternionf::identity());
        mesh->SetBindposes(poses, 2);
        return mesh;
    }

    struct Rig {
        SkinnedMeshRenderer* renderer;
        Transform* bones[2];
    };
    // A renderer at the origin with two bone objects (the second a child of the first, at x = 1), visible.
    Rig MakeRig(Mesh* mesh)
    {
        Vexil::GameObject& owner = MakeGameObject("Body", nullptr, true, false);
        Vexil::GameObject& upper = MakeGameObject("Upper", &owner, true, false);
        Vexil::GameObject& lower = MakeGameObject("Lower", &upper, true, false);
        TransformOf(lower).SetLocalPosition(Vector3f(1, 0, 0));
        auto* renderer = Make<SkinnedMeshRenderer>();
        owner.AddComponentInternal(renderer);
        dynamic_array<PPtr<Transform>> bones;
        bones.push_back(PPtr<Transform>::FromInstanceID(TransformOf(upper).GetInstanceID()));
        bones.push_back(PPtr<Transform>::FromInstanceID(TransformOf(lower).GetInstanceID()));
        renderer->SetBones(bones);
        renderer->SetMesh(mesh->GetInstanceID());
        renderer->SetEnabled(true);
        renderer->BecameVisible();
        return {renderer, {&TransformOf(upper), &TransformOf(lower)}};
    }

    // Positions of the skinned buffer (stride 24: position, normal).
    std::vector<Vector3f> SkinnedPositions(SkinnedMeshRenderer& renderer, std::vector<Vector3f>* normals = nullptr)
    {
        renderer.WaitForSkinFence();
        std::vector<Vector3f> out;
        VertexBuffer* buffer = renderer.GetSkinnedVertexBuffer();
        if (buffer == nullptr)
            return out;
        const std::vector<UInt8>& bytes = static_cast<RecordingVertexBuffer*>(buffer)->data;
        for (size_t at = 0; at + 24 <= bytes.size(); at += 24) {
            Vector3f p, n;
            std::memcpy(&p, bytes.data() + at, 12);
            std::memcpy(&n, bytes.data() + at + 12, 12);
            out.push_back(p);
            if (normals != nullptr)
                normals->push_back(n);
        }
        return out;
    }

    FakeAnimation m_Animation;
    RecordingGfxDevice m_Device;
    GraphicsCaps m_SavedCaps;
    std::vector<Mesh*> m_Meshes;
};

void ExpectNear(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// The elbow bent 90 degrees about z: the hand end swings from (2, 0, 0) to (1, 1, 0), its normal from +y to -x;
// the elbow vertex, weighted half and half, lands between; the shoulder stays.
TEST_F(SkinnedMeshRendererTest, FramePassSkinsTheVisibleRenderersIntoTheirBuffers)
{
    Mesh* mesh = MakeArm();
    Rig rig = MakeRig(mesh);
    rig.bones[1]->SetLocalRotation(Quaternionf(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)));
    rig.renderer->SetQuality(4);

    dynamic_array<SkinnedMeshRenderer*> skinned;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, &skinned);
    ASSERT_EQ(skinned.size(), 1u);
    std::vector<Vector3f> normals;
    const std::vector<Vector3f> positions = SkinnedPositions(*rig.renderer, &normals);
    ASSERT_EQ(positions.size(), 3u);
    ExpectNear(positions[0], Vector3f(0, 0, 0));
    ExpectNear(positions[1], Vector3f(1, 0, 0));
    ExpectNear(positions[2], Vector3f(1, 1, 0));
    ExpectNear(normals[2], Vector3f(-1, 0, 0));

    // An invisible renderer is not skinned and leaves the list; visible again, it is skinned before its draw.
    rig.renderer->BecameInvisible();
    EXPECT_FALSE(rig.renderer->IsInSkinList());
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, &skinned);
    EXPECT_EQ(SkinnedMeshRenderer::GetSkinListSize(), 0u);
    rig.renderer->BecameVisible();
    EXPECT_TRUE(rig.renderer->IsInSkinList());
    rig.renderer->SetEnabled(false);
    rig.renderer->RefreshSceneRegistration();
    EXPECT_FALSE(rig.renderer->IsInSkinList());
}

// The stored quality stays as set; skinning uses 1, 2 or 4 bones (0 follows the quality level, one bone without
// quality settings). One bone puts the elbow vertex wholly on bone
// 0 (it stays at x = 1 whatever bone 1 does); with two or four it follows bone 1 halfway.
TEST_F(SkinnedMeshRendererTest, QualityPicksOneTwoOrFourBones)
{
    Mesh* mesh = MakeArm();
    Rig rig = MakeRig(mesh);
    rig.bones[1]->SetLocalPosition(Vector3f(1, 2, 0));  // lift bone 1 by 2
    struct Case {
        SInt32 quality;
        int bones;
    };
    const Case kCases[] = {{-5, 1}, {-1, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 4}, {100, 4}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.quality);
        rig.renderer->SetQuality(c.quality);
        EXPECT_EQ(rig.renderer->GetQuality(), c.quality);
        EXPECT_EQ(rig.renderer->GetBonesPerVertex(), c.bones);
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, nullptr);
        const std::vector<Vector3f> positions = SkinnedPositions(*rig.renderer);
        ASSERT_EQ(positions.size(), 3u);
        ExpectNear(positions[1], Vector3f(1, c.bones == 1 ? 0.0f : 1.0f, 0));
        ExpectNear(positions[2], Vector3f(2, 2, 0));
    }
}

// Bone indices past the bind poses are caught before anything reads matrices or weights by them: no skinning,
// no bone bounds, one error per attempt.
TEST_F(SkinnedMeshRendererTest, BoneIndicesPastTheBindPosesAreRefusedBeforeSkinning)
{
    Mesh* mesh = MakeArm();
    Rig rig = MakeRig(mesh);
    Matrix4x4f pose;
    pose.SetIdentity();
    mesh->SetBindposes(&pose, 1);  // bone 1 is now out of range
    rig.renderer->SetMesh(mesh->GetInstanceID());

    LogCapture log;
    dynamic_array<SkinnedMeshRenderer*> skinned;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, &skinned);
    EXPECT_TRUE(skinned.empty());
    EXPECT_EQ(rig.renderer->GetSkinnedVertexBuffer(), nullptr);
    Matrix4x4f matrices[1];
    matrices[0].SetIdentity();
    MinMaxAABB box;
    EXPECT_FALSE(rig.renderer->CalculateBoneBasedBounds(matrices, 1, box));
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Bone influences do not match bones."), 1);
}

TEST_F(SkinnedMeshRendererTest, BlendShapeWeightsStayWithinTheMeshChannels)
{
    Mesh* mesh = MakeArm();
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    for (int c = 0; c < 3; ++c) {
        MeshBlendShapeChannel channel;
        channel.frameCount = 0;
        shapes.channels.push_back(channel);
    }
    Rig rig = MakeRig(mesh);
    SkinnedMeshRenderer& renderer = *rig.renderer;
    EXPECT_EQ(renderer.GetBlendShapeWeight(1), 0.0f);
    renderer.SetBlendShapeWeight(1, 40.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeights().size(), 3u) << "grows to the channel count";
    EXPECT_EQ(renderer.GetBlendShapeWeight(1), 40.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(2), 0.0f);

    struct Case {
        UInt32 index;
        const char* message;
    };
    const Case kCases[] = {{3, "Array index (3) is out of bounds (size=3)"},
                           {UInt32(-1), "Array index (-1) is out of bounds (size=3)"}};
    for (const Case& c : kCases) {
        LogCapture log;
        renderer.SetBlendShapeWeight(c.index, 7.0f);
        EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), c.message), 1) << c.message;
        EXPECT_EQ(renderer.GetBlendShapeWeight(c.index), 0.0f);
    }
    EXPECT_EQ(renderer.GetBlendShapeWeights().size(), 3u);
}

// The binding registered for the renderer's class: names by hash, the first channel of a name, the weight path.
TEST_F(SkinnedMeshRendererTest, BlendShapeCurvesBindByChannelNameHash)
{
    ASSERT_EQ(m_Animation.registeredClass, 137);
    EXPECT_EQ(m_Animation.registeredType, 20);
    ASSERT_NE(m_Animation.registered, nullptr);
    const IAnimationBinding& binding = *m_Animation.registered;

    Mesh* mesh = MakeArm();
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    for (const char* name : {"Smile", "", "Smile"}) {
        MeshBlendShapeChannel channel;
        channel.name.Assign(name, kMemBaseObject);
        channel.nameHash = NameHash(name);
        shapes.channels.push_back(channel);
    }
    Rig rig = MakeRig(mesh);

    struct Case {
        const char* attribute;
        bool pptr;
        bool generated;
        SInt32 channel;  // -1: not bound
    };
    const Case kCases[] = {{"blendShape.Smile", false, true, 0},  {"blendShape.", false, true, 1},
                           {"blendShape.smile", false, true, -1}, {"blendshape.Smile", false, false, -1},
                           {"blendShape.Smile", true, false, -1}, {"Smile", false, false, -1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.attribute);
        GenericBinding generic;
        ASSERT_EQ(binding.GenerateBinding(c.attribute, c.pptr, generic), c.generated);
        if (!c.generated)
            continue;
        BoundCurve bound{rig.renderer};
        const SInt32 type = binding.BindValue(*rig.renderer, generic, bound);
        EXPECT_EQ(type, c.channel < 0 ? -1 : 100002);
        if (c.channel >= 0) {
            EXPECT_EQ(bound.valueIndex, c.channel);
        }
    }

    // Values go through the renderer.
    BoundCurve bound{rig.renderer, 2};
    binding.SetFloatValue(bound, 55.0f);
    EXPECT_EQ(rig.renderer->GetBlendShapeWeight(2), 55.0f);
    EXPECT_EQ(binding.GetFloatValue(bound), 55.0f);
    EXPECT_EQ(binding.CurveAttributeToSerializedPath(bound), "m_BlendShapeWeights.Array.data[2]");

    const std::pair<const char*, const char*> kPaths[] = {{"m_BlendShapeWeights.Array.data[0]", "blendShape.Smile"},
                                                          {"m_BlendShapeWeights.Array.data[1]", "blendShape."},
                                                          {"m_BlendShapeWeights.Array.data[3]", ""},
                                                          {"m_Quality", ""}};
    for (const auto& [path, attribute] : kPaths)
        EXPECT_EQ(binding.SerializedPropertyPathToCurveAttribute(rig.renderer, path), attribute) << path;

    // Without a mesh nothing binds.
    rig.renderer->SetMesh(0);
    GenericBinding generic;
    ASSERT_TRUE(binding.GenerateBinding("blendShape.Smile", false, generic));
    BoundCurve unbound{rig.renderer};
    EXPECT_EQ(binding.BindValue(*rig.renderer, generic, unbound), -1);
    EXPECT_EQ(binding.SerializedPropertyPathToCurveAttribute(rig.renderer, "m_BlendShapeWeights.Array.data[0]"), "");
}

// Bounds from the per-bone boxes: the stored box is computed once in the root's space (scale included); the
// world box follows the root's full matrix while the world matrix carries no scale.
TEST_F(SkinnedMeshRendererTest, BoundsComeFromTheBonesUnderTheRoot)
{
    Mesh* mesh = MakeArm();
    Rig rig = MakeRig(mesh);
    SkinnedMeshRenderer& renderer = *rig.renderer;
    Transform& root = renderer.GetActualRootBone();
    root.SetLocalScale(Vector3f(2, 2, 2));
    root.SetLocalPosition(Vector3f(10, 0, 0));

    const AABB local = renderer.GetLocalAABB();
    EXPECT_FALSE(renderer.IsAABBDirty());
    // The arm spans x 0..2 at bind; under the scaled root the bones place it at 0..2 of the root's own space.
    ExpectNear(local.GetMin(), Vector3f(0, 0, 0));
    ExpectNear(local.GetMax(), Vector3f(2, 0, 0));
    const TransformInfo& info = renderer.GetTransformInfo();
    EXPECT_EQ(info.worldMatrix.Get(0, 0), 1.0f) << "no scale in the world matrix";
    ExpectNear(info.worldAABB.GetMin(), Vector3f(10, 0, 0));
    ExpectNear(info.worldAABB.GetMax(), Vector3f(14, 0, 0));
    ExpectNear(info.localAABB.GetMax(), Vector3f(4, 0, 0));

    // Updating off screen: the box follows the bones every refresh; the stored one stays.
    rig.bones[1]->SetLocalRotation(Quaternionf(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)));
    renderer.SetUpdateWhenOffscreen(true);
    const AABB live = renderer.GetLocalAABB();
    ExpectNear(live.GetMax(), Vector3f(2, 2, 0));
    renderer.SetUpdateWhenOffscreen(false);
    ExpectNear(renderer.GetLocalAABB().GetMax(), Vector3f(2, 0, 0));
}

class SkinnedMeshRendererJobsTest : public SkinnedMeshRendererTest {
protected:
    void SetUp() override
    {
        SkinnedMeshRendererTest::SetUp();
        SetProcessorCountOverride(4);
        CreateJobScheduler();
    }
    void TearDown() override
    {
        DestroyJobScheduler();
        SetProcessorCountOverride(0);
        SkinnedMeshRendererTest::TearDown();
    }
};

// A hundred renderers skinned on the workers while the main thread edits their meshes: every frame's result is
// the pose of the vertices the mesh had when the frame pass ran.
TEST_F(SkinnedMeshRendererJobsTest, FramePassRunsWhileTheMeshesAreEdited)
{
    constexpr int kRenderers = 100;
    constexpr UInt32 kExtra = 200;
    std::vector<Mesh*> meshes;
    std::vector<Rig> rigs;
    for (int r = 0; r < kRenderers; ++r) {
        meshes.push_back(MakeArm(kExtra));
        rigs.push_back(MakeRig(meshes.back()));
        rigs.back().renderer->SetQuality(4);
        rigs.back().bones[0]->SetLocalPosition(Vector3f(0, float(r), 0));
    }
    ASSERT_EQ(SkinnedMeshRenderer::GetSkinListSize(), size_t(kRenderers));
    const UInt32 count = 3 + kExtra;
    for (int frame = 0; frame < 3; ++frame) {
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, nullptr);
        // Edits while the jobs run: each mesh moves its vertices along z by the frame.
        for (Mesh* mesh : meshes) {
            std::vector<Vector3f> positions(count);
            mesh->GetVertices(positions.data());
            for (Vector3f& p : positions)
                p.z = float(frame + 1);
            mesh->SetVertices(positions.data(), count);
        }
        for (int r = 0; r < kRenderers; ++r) {
            const std::vector<Vector3f> positions = SkinnedPositions(*rigs[size_t(r)].renderer);
            ASSERT_EQ(positions.size(), size_t(count));
            ExpectNear(positions[0], Vector3f(0, float(r), float(frame)));
            ExpectNear(positions[count - 1], Vector3f(2, float(r), float(frame)));
        }
    }
}

}  // namespace
