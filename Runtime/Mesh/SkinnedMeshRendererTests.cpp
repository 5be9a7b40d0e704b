#include "Runtime/Mesh/SkinnedMeshRenderer.h"

#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/TestSupport/MathTestSupport.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Mesh/BlendshapePropertyBinding.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Mesh/TestSupport/MeshTestSupport.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Foundation/ProcessorCount.h"
#include "Runtime/Renderers/RenderersRegistration.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "TestSupport/LogCapture.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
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

class SkinnedMeshRendererTest : public MeshTesting::MeshSceneTest {
protected:
    void SetUp() override
    {
        SetKinetraAnimationInterface(&m_Animation);
        MeshSceneTest::SetUp();
    }
    void TearDown() override
    {
        // The renderers' game objects go with the scene graph's tear-down; the meshes are the fixture's.
        MeshSceneTest::TearDown();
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
};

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
    ExpectVector3Near(positions[0], Vector3f(0, 0, 0));
    ExpectVector3Near(positions[1], Vector3f(1, 0, 0));
    ExpectVector3Near(positions[2], Vector3f(1, 1, 0));
    ExpectVector3Near(normals[2], Vector3f(-1, 0, 0));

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
        ExpectVector3Near(positions[1], Vector3f(1, c.bones == 1 ? 0.0f : 1.0f, 0));
        ExpectVector3Near(positions[2], Vector3f(2, 2, 0));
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
    ExpectVector3Near(local.GetMin(), Vector3f(0, 0, 0));
    ExpectVector3Near(local.GetMax(), Vector3f(2, 0, 0));
    const TransformInfo& info = renderer.GetTransformInfo();
    EXPECT_EQ(info.worldMatrix.Get(0, 0), 1.0f) << "no scale in the world matrix";
    ExpectVector3Near(info.worldAABB.GetMin(), Vector3f(10, 0, 0));
    ExpectVector3Near(info.worldAABB.GetMax(), Vector3f(14, 0, 0));
    ExpectVector3Near(info.localAABB.GetMax(), Vector3f(4, 0, 0));

    // Updating off screen: the box follows the bones every refresh; the stored one stays.
    rig.bones[1]->SetLocalRotation(Quaternionf(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)));
    renderer.SetUpdateWhenOffscreen(true);
    const AABB live = renderer.GetLocalAABB();
    ExpectVector3Near(live.GetMax(), Vector3f(2, 2, 0));
    renderer.SetUpdateWhenOffscreen(false);
    ExpectVector3Near(renderer.GetLocalAABB().GetMax(), Vector3f(2, 0, 0));
}

// A renderer that follows its bones off screen joins the pending list again from its own refresh: one update
// refreshes it once and leaves it queued for the next frame, rather than walking it for ever (a level load
// hung on the first such renderer).
TEST_F(SkinnedMeshRendererTest, ARendererFollowingItsBonesIsRefreshedOncePerUpdate)
{
    Mesh* mesh = MakeArm();
    Rig rig = MakeRig(mesh);
    rig.renderer->SetUpdateWhenOffscreen(true);
    rig.renderer->SetInGlobalRendererList(true);
    for (int frame = 0; frame < 3; ++frame) {
        Renderer::UpdatePendingRenderers();
        EXPECT_TRUE(rig.renderer->IsInGlobalRendererList()) << "frame " << frame;
    }
    rig.renderer->SetUpdateWhenOffscreen(false);
    Renderer::UpdatePendingRenderers();
    Renderer::UpdatePendingRenderers();
    EXPECT_FALSE(rig.renderer->IsInGlobalRendererList());
}

// ---- Stored vertex layouts of skinned meshes ----

// Where and how a mesh may store position, normal and tangent (dimension 0: no tangents).
struct StoredLayout {
    const char* name;
    ChannelFormat position, normal, tangent;
    VertexStreamsLayout streams;
};

constexpr ChannelFormat kFloat3{kChannelFormatFloat, 3}, kFloat4{kChannelFormatFloat, 4};
constexpr ChannelFormat kHalf3{kChannelFormatFloat16, 3}, kHalf4{kChannelFormatFloat16, 4};
constexpr ChannelFormat kByte4{kChannelFormatByte, 4}, kNoTangents{kChannelFormatFloat, 0};
constexpr VertexStreamsLayout kSkinnedInStream1 = {{0x7C, 0x83, 0, 0}};

// Half bits of the test's values (normal numbers and zeros, exact in 11 bits).
UInt16 HalfBits(float value)
{
    UInt32 bits;
    std::memcpy(&bits, &value, 4);
    const UInt32 sign = (bits >> 16) & 0x8000u;
    if ((bits & 0x7FFFFFFFu) == 0)
        return UInt16(sign);
    return UInt16(sign | (((bits >> 23) & 0xFF) - 127 + 15) << 10 | (bits & 0x7FFFFFu) >> 13);
}

// The layout tests' arm: values exact in halves (and the normals in bytes).
const Vector3f kPositions[3] = {Vector3f(0, 0.5f, -0.25f), Vector3f(1, 0.5f, -0.25f), Vector3f(2, 0.5f, -0.25f)};
const Vector3f kNormals[3] = {Vector3f(0, 1, 0), Vector3f(0, 0, -1), Vector3f(-1, 0, 0)};
const float kTangents[12] = {1, 0, 0, -1, 1, 0, 0, -1, 0.5f, 0.5f, 0, 1};
const Vector2f kUvs[3] = {Vector2f(0, 0), Vector2f(0.5f, 0.25f), Vector2f(1, 0.5f)};

class SkinnedVertexLayoutTest : public SkinnedMeshRendererTest {
protected:
    void SetUp() override
    {
        SkinnedMeshRendererTest::SetUp();
        // A device that reads halves and bytes: the device fix-up leaves them alone.
        GetGraphicsCaps().hasHalfFloatVertices = true;
        GetGraphicsCaps().hasByteVertices = true;
    }

    // The arm of MakeArm, off its axis, with tangents (+x, handedness -1) unless told otherwise and texture
    // coordinates; all values exact in halves. With shapesFirst the lift channel comes before the vertices, so
    // the editing code lays them out for skinning from the start.
    Mesh* MakeLayoutArm(bool tangents, bool shapesFirst)
    {
        Mesh* mesh = Make<Mesh>();
        m_Meshes.push_back(mesh);
        mesh->SetName("arm");
        if (shapesFirst)
            AddLift(*mesh);
        mesh->SetVertices(kPositions, 3);
        mesh->SetNormals(kNormals, 3);
        if (tangents)
            mesh->SetTangents(kTangents, 3);
        mesh->SetUv(0, kUvs, 3);
        const SInt32 triangle[3] = {0, 1, 2};
        mesh->SetIndexData(triangle, 3, 0, kPrimitiveTriangles, 0);
        return mesh;
    }
    static std::vector<BoneInfluence> ArmWeights()
    {
        std::vector<BoneInfluence> weights(3);
        for (int v = 0; v < 3; ++v) {
            weights[size_t(v)].boneIndex[0] = v == 2 ? 1 : 0;
            weights[size_t(v)].boneIndex[1] = 1;
            weights[size_t(v)].weight[0] = v == 1 ? 0.5f : 1.0f;
            weights[size_t(v)].weight[1] = v == 1 ? 0.5f : 0.0f;
        }
        return weights;
    }
    static void SetArmBindposes(Mesh& mesh)
    {
        Matrix4x4f poses[2];
        poses[0].SetIdentity();
        poses[1].SetTRInverse(Vector3f(1, 0, 0), Quaternionf::identity());
        mesh.SetBindposes(poses, 2);
    }
    // One channel, one frame at full weight 100: the hand up by 1, its normal and tangent bent.
    static void AddLift(Mesh& mesh)
    {
        BlendShapeVertex delta;
        delta.vertex = Vector3f(0, 1, 0);
        delta.normal = Vector3f(0.5f, 0, 0);
        delta.tangent = Vector3f(0, 0.5f, 0);
        delta.index = 2;
        MeshTesting::AddOneDeltaChannel(mesh.GetBlendShapeData(), delta, true, true);
    }

    // Re-lays position, normal and tangent as the layout says and writes the arm's values in its formats; a
    // component past the value's own (a fourth of a position or normal) holds 0.75, which converting drops.
    static void Relayout(Mesh& mesh, const StoredLayout& layout)
    {
        VertexData& data = mesh.GetSharedMeshData().vertexData;
        VertexChannelsFormats formats = data.GetChannelFormats();
        formats.channels[kShaderChannelVertex] = layout.position;
        formats.channels[kShaderChannelNormal] = layout.normal;
        formats.channels[kShaderChannelTangent] = layout.tangent;
        LogCapture log;  // float to half or to integers has no conversion: the values are written below
        data.Resize(data.GetVertexCount(), data.GetChannelMask() & 0x83, 0, layout.streams, formats);
        log.Stop();
        for (int channel : {kShaderChannelVertex, kShaderChannelNormal, kShaderChannelTangent}) {
            UInt8* at = data.GetChannelDataPtr(channel);
            if (at == nullptr)
                continue;
            const ChannelInfo& info = data.GetChannel(channel);
            const float* values = channel == kShaderChannelVertex   ? &kPositions[0].x
                                  : channel == kShaderChannelNormal ? &kNormals[0].x
                                                                    : kTangents;
            const int own = channel == kShaderChannelTangent ? 4 : 3;
            for (int v = 0; v < 3; ++v, at += data.GetChannelStride(channel)) {
                for (int i = 0; i < info.dimension; ++i) {
                    const float value = i < own ? values[v * own + i] : 0.75f;
                    if (info.format == kChannelFormatFloat)
                        std::memcpy(at + 4 * i, &value, 4);
                    else if (info.format == kChannelFormatFloat16) {
                        const UInt16 half = HalfBits(value);
                        std::memcpy(at + 2 * i, &half, 2);
                    } else if (info.format == kChannelFormatByte)
                        at[i] = UInt8(SInt8(std::lround(value * 127)));
                    else
                        std::memset(at + GetVertexFormatSize(info.format) * i, 0, GetVertexFormatSize(info.format));
                }
            }
        }
    }

    // Written to a serialized file (in either byte order), read into a new mesh and awoken as a load does.
    Mesh* LoadThroughFile(Mesh& source, bool bigEndian)
    {
        SerializedFileWriteOptions options;
        options.bigEndian = bigEndian;
        SerializedFileBuilder builder(options);
        builder.AddObject(source, 1);
        // The writer swaps scalars only: the vertex and index bytes go in the file's order as they lie.
        if (bigEndian) {
            source.SwapIndexBytes();
            source.GetSharedMeshData().vertexData.SwapEndianness();
        }
        std::vector<UInt8> bytes;
        EXPECT_TRUE(builder.WriteToMemory(bytes));
        if (bigEndian) {
            source.SwapIndexBytes();
            source.GetSharedMeshData().vertexData.SwapEndianness();
        }
        SerializedObjectFile* file = new SerializedObjectFile();
        EXPECT_TRUE(file->InitializeRead(std::unique_ptr<CacheReaderBase>(new MemoryCacheReader(bytes)),
                                         ResourceImageGroup(), 0, 0, -1));
        Mesh* read = Make<Mesh>();
        m_Meshes.push_back(read);
        file->LoadObjectData(1, kSerializedLoadOnMainThread, true, *read);
        file->Release();
        read->AwakeFromLoad(kDidLoadFromDisk);
        return read;
    }

    // Stream 0 as the renderer skins it: bone 1 bent 90 degrees about z, four bones, the lift at half weight.
    std::vector<float> SkinnedStream(Mesh* mesh)
    {
        Rig rig = MakeRig(mesh);
        rig.bones[1]->SetLocalRotation(Quaternionf(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)));
        rig.renderer->SetQuality(4);
        if (mesh->GetBlendShapeData().GetChannelCount() != 0)
            rig.renderer->SetBlendShapeWeight(0, 50.0f);
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, nullptr);
        rig.renderer->WaitForSkinFence();
        std::vector<float> out;
        if (VertexBuffer* buffer = rig.renderer->GetSkinnedVertexBuffer()) {
            const std::vector<UInt8>& bytes = static_cast<RecordingVertexBuffer*>(buffer)->data;
            out.resize(bytes.size() / 4);
            std::memcpy(out.data(), bytes.data(), out.size() * 4);
        }
        rig.renderer->BecameInvisible();  // later passes leave it alone
        return out;
    }
};

void ExpectSameStream(const std::vector<float>& got, const std::vector<float>& expected)
{
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-5f) << "float " << i;
}

// A mesh with bone weights or blend shapes stored, or edited into, another layout of position, normal and
// tangent (more components, halves, bytes, other streams) is skinned exactly as the same mesh laid out for
// skinning: it is brought to that layout, its other channels kept.
TEST_F(SkinnedVertexLayoutTest, OtherLayoutsSkinAsTheSkinnedLayout)
{
    const StoredLayout kLayouts[] = {
        {"four-component normals", kFloat3, kFloat4, kFloat4, kVertexStreamsSkinnedSplit},
        {"four-component normals, no tangents", kFloat3, kFloat4, kNoTangents, kVertexStreamsSkinnedSplit},
        {"half normals", kFloat3, kHalf4, kFloat4, kVertexStreamsSkinnedSplit},
        {"half normals, no tangents", kFloat3, kHalf3, kNoTangents, kVertexStreamsSkinnedSplit},
        {"half positions and tangents", kHalf3, kFloat3, kHalf4, kVertexStreamsSkinnedSplit},
        {"byte normals", kFloat3, kByte4, kFloat4, kVertexStreamsSkinnedSplit},
        {"one stream", kFloat3, kFloat3, kFloat4, kVertexStreamsSingle},
        {"one stream, no tangents", kFloat3, kFloat3, kNoTangents, kVertexStreamsSingle},
        {"skinned channels in stream 1", kHalf4, kHalf4, kHalf4, kSkinnedInStream1},
    };
    for (const StoredLayout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const bool tangents = layout.tangent.dimension != 0;
        const UInt32 stride = tangents ? 40 : 24;
        // The same arm laid out for skinning by the editing code alone.
        auto reference = [&](bool bones, bool shapes) {
            Mesh* mesh = MakeLayoutArm(tangents, shapes);
            if (bones) {
                const std::vector<BoneInfluence> weights = ArmWeights();
                EXPECT_TRUE(mesh->SetBoneWeights(weights.data(), 3));
                SetArmBindposes(*mesh);
            }
            EXPECT_EQ(mesh->GetVertexData().GetStream(0).stride, stride);
            return SkinnedStream(mesh);
        };
        auto expectSkinnedLayout = [&](const Mesh& mesh) {
            EXPECT_TRUE(mesh.HasSkinnedVertexLayout());
            EXPECT_EQ(mesh.GetVertexData().GetStream(0).stride, stride);
            EXPECT_EQ(mesh.GetVertexData().GetStream(1).channelMask, 1u << kShaderChannelTexCoord0);
            float uvs[6];
            mesh.GetUvs(0, uvs, 2);
            EXPECT_EQ(std::memcmp(uvs, kUvs, sizeof uvs), 0);
        };

        // Stored with weights and shapes, or shapes alone, in either byte order.
        for (bool bones : {true, false}) {
            const std::vector<float> expected = reference(bones, true);
            for (bool bigEndian : {false, true}) {
                SCOPED_TRACE(testing::Message() << (bones ? "weights and shapes" : "shapes") << ", "
                                                << (bigEndian ? "big-endian" : "native") << " file");
                Mesh* stored = MakeLayoutArm(tangents, false);
                Relayout(*stored, layout);
                AddLift(*stored);
                if (bones) {
                    const std::vector<BoneInfluence> weights = ArmWeights();
                    stored->GetSharedMeshData().skin.assign(weights.data(), weights.data() + weights.size());
                    SetArmBindposes(*stored);
                }
                ASSERT_FALSE(stored->HasSkinnedVertexLayout());
                LogCapture log;
                Mesh* read = LoadThroughFile(*stored, bigEndian);
                EXPECT_EQ(log.Stop(), "");
                EXPECT_EQ(read->GetSkin().size(), bones ? 3u : 0u);
                expectSkinnedLayout(*read);
                ExpectSameStream(SkinnedStream(read), expected);
            }
        }

        // Edited: bone weights set on the other layout, then that layout asked for again; or blend shapes
        // added and the mesh uploaded.
        {
            SCOPED_TRACE("bone weights set");
            const std::vector<float> expected = reference(true, false);
            Mesh* edited = MakeLayoutArm(tangents, false);
            Relayout(*edited, layout);
            const std::vector<BoneInfluence> weights = ArmWeights();
            LogCapture log;
            ASSERT_TRUE(edited->SetBoneWeights(weights.data(), 3));
            SetArmBindposes(*edited);
            expectSkinnedLayout(*edited);
            edited->SetChannelFormat(kShaderChannelNormal, layout.normal.format, layout.normal.dimension);
            VertexChannelsFormats formats = edited->GetVertexData().GetChannelFormats();
            formats.channels[kShaderChannelVertex] = layout.position;
            formats.channels[kShaderChannelTangent] = layout.tangent;
            const UInt32 reformat = (1u << kShaderChannelVertex) | (tangents ? 1u << kShaderChannelTangent : 0);
            edited->ResizeVerticesWithFormats(3, edited->GetAvailableChannels(), reformat, formats);
            EXPECT_EQ(log.Stop(), "");
            expectSkinnedLayout(*edited);
            ExpectSameStream(SkinnedStream(edited), expected);
        }
        {
            SCOPED_TRACE("blend shapes added");
            const std::vector<float> expected = reference(false, true);
            Mesh* edited = MakeLayoutArm(tangents, false);
            Relayout(*edited, layout);
            AddLift(*edited);
            edited->UploadMeshData(false);
            expectSkinnedLayout(*edited);
            ExpectSameStream(SkinnedStream(edited), expected);
        }
    }
}

// Normals stored as 32-bit integers have no conversion to floats: a loaded mesh loses its bone weights and
// blend shapes (and is drawn as stored), and bone weights set on such a mesh are refused.
TEST_F(SkinnedVertexLayoutTest, LayoutsWithoutAConversionAreRefused)
{
    const StoredLayout integerNormals = {
        "integer normals", kFloat3, {kChannelFormatUInt32, 3}, kFloat4, kVertexStreamsSkinnedSplit};
    Mesh* stored = MakeLayoutArm(true, false);
    Relayout(*stored, integerNormals);
    AddLift(*stored);
    const std::vector<BoneInfluence> weights = ArmWeights();
    stored->GetSharedMeshData().skin.assign(weights.data(), weights.data() + weights.size());
    SetArmBindposes(*stored);
    LogCapture log;
    Mesh* read = LoadThroughFile(*stored, false);
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(),
                                           "Mesh 'arm' stores its normals in a format skinning cannot "
                                           "convert: its bone weights and blend shapes are dropped"),
              1);
    EXPECT_TRUE(read->GetSkin().empty());
    EXPECT_EQ(read->GetBlendShapeData().GetChannelCount(), 0);
    EXPECT_EQ(read->GetVertexData().GetChannel(kShaderChannelNormal).format, kChannelFormatUInt32);
    const std::vector<float> drawn = SkinnedStream(read);
    ASSERT_EQ(drawn.size(), 30u);  // 40 bytes a vertex, copied as stored
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(std::memcmp(&drawn[size_t(v) * 10], &kPositions[v], 12), 0) << v;

    Mesh* edited = MakeLayoutArm(true, false);
    Relayout(*edited, integerNormals);
    const UInt32 stride = edited->GetVertexData().GetStream(0).stride;
    LogCapture refusal;
    EXPECT_FALSE(edited->SetBoneWeights(weights.data(), 3));
    EXPECT_EQ(LogCapture::CountOccurrences(
                  refusal.Stop(),
                  "Mesh.boneWeights cannot be set: the mesh stores its normals in a format skinning cannot convert."),
              1);
    EXPECT_TRUE(edited->GetSkin().empty());
    EXPECT_EQ(edited->GetVertexData().GetChannel(kShaderChannelNormal).format, kChannelFormatUInt32);
    EXPECT_EQ(edited->GetVertexData().GetStream(0).stride, stride);
}

// Normals and tangents stored without positions would lie where skinning reads positions: the loaded mesh gets
// zero positions in front of them.
TEST_F(SkinnedVertexLayoutTest, NormalsWithoutPositionsGetZeroPositions)
{
    Mesh* stored = MakeLayoutArm(true, false);
    stored->RemoveChannel(kShaderChannelVertex);
    const std::vector<BoneInfluence> weights = ArmWeights();
    stored->GetSharedMeshData().skin.assign(weights.data(), weights.data() + weights.size());
    SetArmBindposes(*stored);
    ASSERT_FALSE(stored->GetVertexData().HasChannel(kShaderChannelVertex));
    LogCapture log;
    Mesh* read = LoadThroughFile(*stored, false);
    EXPECT_EQ(log.Stop(), "");
    EXPECT_TRUE(read->HasSkinnedVertexLayout());
    EXPECT_EQ(read->GetVertexData().GetStream(0).stride, 40u);
    Vector3f positions[3], normals[3];
    read->GetVertices(positions);
    read->GetNormals(normals);
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(positions[v], Vector3f(0, 0, 0)) << v;
        EXPECT_EQ(normals[v], kNormals[v]) << v;
    }
}

class SkinnedMeshRendererJobsTest : public MeshTesting::WithFourJobWorkers<SkinnedMeshRendererTest> {};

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
            ExpectVector3Near(positions[0], Vector3f(0, float(r), float(frame)));
            ExpectVector3Near(positions[count - 1], Vector3f(2, float(r), float(frame)));
        }
    }
}

}  // namespace
