/*
 * Turns a mesh, its bones or an animator's skeleton, and its blend-shape weights into deformed
 * vertices, and draws them in place of the mesh's stream 0. PrepareSkin gathers the input of one
 * deformation in a SkinMeshInfo; DispatchSkin then skins on the GPU at once or adds an entry for
 * DeformSkinnedMeshJob. UpdateAllSkinnedMeshes does this for the renderers in the shared skin
 * list, and Render does it on demand when the result is stale. In the update pass a renderer with
 * cloth deforms into a CPU copy that is handed to the cloth. UpdateTransformInfo derives the
 * bounds from the same bones.
 */
#include "Runtime/Mesh/SkinnedMeshRenderer.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceStats.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Mesh/BlendshapePropertyBinding.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/SkinMeshInfo.h"
#include "Runtime/Mesh/SkinPoseJob.h"
#include "Runtime/Objects/AnimationBinding.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/PhysicsModule.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kAnimatorClassIDForSkinning = 95;
// The cloth pass's job: the deformation only; the renderer hands the result over and frees the record.
void DeformSkinnedMeshForCloth(void* info) { DeformSkinnedMesh(*static_cast<SkinMeshInfo*>(info)); }
// The pose job on a worker (the animator's clean-up waits for it before it empties the slot).
void RunAnimatorPoseJob(void* data)
{
    // The slot is read when the job runs, not when it was scheduled. If it is empty by then, the
    // record is freed here and the matrices stay the bind poses CalculateSkeletonSkinMatrices put
    // there.
    if (const AnimatorPoseJobFunction job = GetAnimatorPoseJob())
        job(static_cast<SkinPoseJobData*>(data));
    else
        FreeSkinPoseJobData(static_cast<SkinPoseJobData*>(data));
}

ListNode<SkinnedMeshRenderer>& SkinList()
{
    static ListNode<SkinnedMeshRenderer> head;
    // The loops over this list end on coming back to the head, so the head has to be linked before
    // anyone walks it.
    if (head.next == nullptr)
        head.InitAsListHead();
    return head;
}

bool s_GPUSkinningSetting = true;

constexpr int kBoneMatricesOnStack = 31;
constexpr int kSkinEntriesOnStack = 62;

void HandleMeshDeleted(Object* receiver, int, MessageData&)
{
    // The cast holds because InitializeClass registers this handler for this class.
    static_cast<SkinnedMeshRenderer*>(receiver)->OnMeshDeleted();
}

// Bone matrices of a bounds computation: on the stack for small skeletons.
class BoneMatrixScratch {
public:
    explicit BoneMatrixScratch(int count)
    {
        // 31 bones still fit the stack array, 32 go to the heap. m_Data may point into the object
        // itself, so a scratch has to stay where it was made.
        if (count > kBoneMatricesOnStack) {
            m_Heap.reset(new Matrix4x4f[size_t(count)]);
            m_Data = m_Heap.get();
        } else {
            m_Data = m_Stack;
        }
    }
    Matrix4x4f* Get() { return m_Data; }

private:
    Matrix4x4f m_Stack[kBoneMatricesOnStack];
    std::unique_ptr<Matrix4x4f[]> m_Heap;
    Matrix4x4f* m_Data;
};

// Centre and half size: corners (0,0,0) and (2,4,6) give centre (1,2,3) and extent (1,2,3).
AABB ToAABB(const MinMaxAABB& box) { return AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f); }

void Encapsulate(MinMaxAABB& box, const AABB& b)
{
    box.Encapsulate(b.GetMin());
    box.Encapsulate(b.GetMax());
}
}  // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererSkinnedMesh, label, mode), m_MeshNode(this), m_SkinNode(this)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    // Both nodes are members of this object, so one left linked would leave its list pointing at
    // freed memory.
    m_MeshNode.RemoveFromList();
    m_SkinNode.RemoveFromList();
}

template <class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the serialized fields, and AlignTo4 is part of that
    // layout; moving either changes how stored data is read.
    Super::Transfer(transfer);
    transfer.Transfer(m_Quality, "m_Quality");
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen");
    transfer.AlignTo4();
    // The mesh is kept as a plain instance ID, so it passes through a temporary pointer: filled
    // when reading, unchanged when writing. m_CachedMesh is not touched until AwakeFromLoad.
    PPtr<Mesh> mesh = PPtr<Mesh>::FromInstanceID(m_MeshID);
    transfer.Transfer(mesh, "m_Mesh");
    m_MeshID = mesh.GetInstanceID();
    transfer.Transfer(m_Bones, "m_Bones");
    transfer.AlignTo4();
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB");
    transfer.AlignTo4();
}

// ---- Lifecycle ----

void SkinnedMeshRenderer::Reset()
{
    Super::Reset();
    m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
}

// Loading writes the fields directly, so what is derived from them is rebuilt here: cached mesh,
// channel count, list membership and bounds. Without a device no pose buffer is made, and
// CanUseGPUSkinning then answers false.
void SkinnedMeshRenderer::AwakeFromLoad(int awakeMode)
{
    if (m_PoseBuffer == nullptr && IsGfxDevice())
        m_PoseBuffer = GetGfxDevice().CreateGPUSkinPoseBuffer();
    Super::AwakeFromLoad(awakeMode);
    UpdateCachedMesh();
    UpdateSkinListMembership(IsActiveInHierarchy());
    SetTransformDirty();
}

void SkinnedMeshRenderer::MainThreadCleanup()
{
    m_MeshNode.RemoveFromList();
    m_SkinNode.RemoveFromList();
    if (IsGfxDevice()) {
        GfxDevice& device = GetGfxDevice();
        // A deformation job may still be writing to the vertex buffer, so it has to finish before
        // the buffer is deleted.
        WaitForSkinFence();
        if (m_PoseBuffer != nullptr)
            device.DeleteGPUSkinPoseBuffer(m_PoseBuffer);
        if (m_SkinnedVertexBuffer != nullptr)
            device.DeleteVertexBuffer(m_SkinnedVertexBuffer);
    }
    m_PoseBuffer = nullptr;
    m_SkinnedVertexBuffer = nullptr;
    Super::MainThreadCleanup();
}

void SkinnedMeshRenderer::Deactivate(int operation)
{
    Super::Deactivate(operation);
    m_SkinNode.RemoveFromList();
    // The animator was found by walking up the hierarchy, which may differ at the next activation.
    // With m_SkeletonIndices empty, PrepareSkin binds again if there are no bones of its own.
    ClearSkeletonBinding();
}

bool SkinnedMeshRenderer::IsActiveInHierarchy() const
{
    return m_GameObject != nullptr && m_GameObject->IsActiveInHierarchy();
}

// A renderer is listed only while it is visible, enabled and active together. One already listed
// keeps its place, so the update order does not change with repeated calls.
void SkinnedMeshRenderer::UpdateSkinListMembership(bool active)
{
    if (m_Visible && GetEnabled() && active) {
        if (!m_SkinNode.IsInList())
            m_SkinNode.InsertAfter(SkinList());
    } else {
        m_SkinNode.RemoveFromList();
    }
}

void SkinnedMeshRenderer::BecameVisible()
{
    Super::BecameVisible();
    m_Visible = true;
    // These bounds follow bones or a root other than the renderer's own transform, so they are
    // computed afresh on becoming visible.
    if (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)
        m_TransformDirty = 1;
    UpdateSkinListMembership(IsActiveInHierarchy());
    // The vertex buffer may hold an old pose. If no update pass prepares this renderer first,
    // Render skins it on demand.
    m_SkinDirty = true;
}

void SkinnedMeshRenderer::BecameInvisible()
{
    Super::BecameInvisible();
    m_Visible = false;
    UpdateSkinListMembership(IsActiveInHierarchy());
}

void SkinnedMeshRenderer::RefreshSceneRegistration()
{
    const bool active = IsActiveInHierarchy();
    // The same bounds condition as in BecameVisible, here also requiring an enabled and active
    // renderer.
    if (GetEnabled() && active && (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)) {
        SetInGlobalRendererList(true);
        m_TransformDirty = 1;
    }
    UpdateSkinListMembership(active);
    Super::RefreshSceneRegistration();
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    // The flag decides which box UpdateTransformInfo computes and GetLocalAABB returns, so the
    // bounds become stale with it.
    m_UpdateWhenOffscreen = update;
    SetTransformDirty();
}

// ---- Mesh, bones and weights ----

Mesh* SkinnedMeshRenderer::GetMesh() const { return PPtr<Mesh>::FromInstanceID(m_MeshID); }

void SkinnedMeshRenderer::SetMesh(SInt32 meshInstanceID)
{
    m_MeshID = meshInstanceID;
    UpdateCachedMesh();
}

// Brings m_CachedMesh, which skinning, drawing and bounds use, into line with m_MeshID, and moves
// the renderer to the new mesh's user list. A null mesh leaves it in no user list and with zero
// channels.
void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = GetMesh();
    if (mesh != m_CachedMesh) {
        m_CachedMesh = mesh;
        MarkSceneNodeDirty();
        m_TransformDirty = 1;
        m_MeshNode.RemoveFromList();
        if (mesh != nullptr)
            m_MeshNode.InsertAfter(mesh->GetUserList());
        m_BlendShapeChannelCount = mesh != nullptr ? mesh->GetBlendShapeData().GetChannelCount() : 0;
        // This comes before SkinForCloth, which prepares a skin at once: indices bound for the old
        // mesh's bones would be applied to the new one.
        ClearSkeletonBinding();
        if (m_Cloth != nullptr && mesh != nullptr)
            SkinForCloth();
        return;
    }
    // The pointer is the same but the mesh's contents may have changed, so the channel count and
    // the bone binding are renewed all the same.
    m_BlendShapeChannelCount = mesh != nullptr ? mesh->GetBlendShapeData().GetChannelCount() : 0;
    ClearSkeletonBinding();
}

// m_MeshID keeps its value; skinning and drawing stop on the null cached pointer. With zero
// channels GetBlendShapeWeight returns 0 for every index.
void SkinnedMeshRenderer::OnMeshDeleted()
{
    m_CachedMesh = nullptr;
    m_BlendShapeChannelCount = 0;
}

void SkinnedMeshRenderer::SetBones(const dynamic_array<PPtr<Transform>>& bones)
{
    m_Bones = bones;
    // PrepareSkin uses the skeleton binding only while m_Bones is empty, so explicit bones replace
    // it. An empty array leaves an existing binding in force.
    if (!bones.empty())
        ClearSkeletonBinding();
}

void SkinnedMeshRenderer::SetRootBone(PPtr<Transform> root)
{
    m_RootBone = root;
    SetTransformDirty();
}

// Skin matrices, cloth placement and bounds are all taken relative to this transform, so they have
// to get it from here to stay in one space.
Transform& SkinnedMeshRenderer::GetActualRootBone()
{
    if (Transform* root = m_RootBone)
        return *root;
    return GetRenderingTransform();
}

// The result is 1, 2 or 4, the counts SkinMeshInfo accepts. m_Quality 0 defers to the quality
// level: a level of 2 gives 2, a level of 3 gives 4, and anything below 1 gives 1.
int SkinnedMeshRenderer::GetBonesPerVertex() const
{
    SInt32 quality = m_Quality;
    if (quality == 0) {
        // The current quality level's bone count; without quality settings, a level's default.
        const QualitySettings* settings = GetQualitySettingsPtr();
        quality = settings != nullptr && !settings->GetQualitySettings().empty() ? settings->GetCurrent().blendWeights
                                                                                 : QualitySetting().blendWeights;
    }
    if (quality < 1)
        return 1;
    if (quality == 1 || quality == 2)
        return quality;
    return 4;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(UInt32 index) const
{
    // The array may be shorter than the channel count, as it grows only on writing, or longer
    // after a change to a mesh with fewer channels. Both cases read as 0.
    return index < m_BlendShapeWeights.size() && index < m_BlendShapeChannelCount ? m_BlendShapeWeights[index] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(UInt32 index, float weight)
{
    if (index >= m_BlendShapeChannelCount) {
        char message[96];
        std::snprintf(message, sizeof(message), "Array index (%d) is out of bounds (size=%d)", int(index),
                      int(m_BlendShapeWeights.size()));
        VEXIL_ERROR(message);
        return;
    }
    // The array grows straight to the full channel count. With 5 channels and no weights yet,
    // setting index 3 makes five entries, all 0 but the fourth.
    if (index >= m_BlendShapeWeights.size())
        m_BlendShapeWeights.resize_initialized(m_BlendShapeChannelCount, 0.0f);
    m_BlendShapeWeights[index] = weight;
}

// ---- Skinning ----

bool SkinnedMeshRenderer::CanUseGPUSkinning() const
{
    // Cloth needs the deformed vertices in CPU memory, so having one rules the GPU out whatever
    // the settings say.
    return m_Cloth == nullptr && m_PoseBuffer != nullptr && s_GPUSkinningSetting && GetGraphicsCaps().hasGPUSkinning;
}

// Builds the record for one deformation. The caller owns it and must free it or pass it to a job
// that does; null means there is nothing to deform or the bones could not be resolved.
// kPrepareAllowGPU permits GPU skinning, kPrepareCPUCopy aims the output at m_CPUVertexCopy, and
// kPrepareNoDeviceBuffer leaves the vertex buffer alone.
SkinMeshInfo* SkinnedMeshRenderer::PrepareSkin(UInt32 flags)
{
    // Cleared before any test, so after a failed preparation Render does not try again as long as
    // a vertex buffer exists.
    m_SkinDirty = false;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return nullptr;

    SInt32 bones = SInt32(mesh->GetBindPose().size());
    SInt32 activeShapes = 0;
    const UInt32 weighted = std::min<UInt32>(m_BlendShapeChannelCount, UInt32(m_BlendShapeWeights.size()));
    // Blend shapes are applied as a leading run of channels, so the count is one past the highest
    // channel above the threshold: weights 0, 50, 0, 20, 0 give 4. Negative weights do not extend
    // the run.
    for (UInt32 i = weighted; i-- > 0;) {
        if (m_BlendShapeWeights[i] > 0.0001f) {
            activeShapes = SInt32(i) + 1;
            break;
        }
    }

    bool copyShapes = false;
    bool gpu = false;
    if (bones == 0) {
        copyShapes = m_BlendShapeChannelCount != 0;
    } else {
        VEXIL_FAIL_IF_OBJECT_V(!mesh->ValidateBoneIndices(UInt32(bones)), GetInstanceID(), nullptr,
                               "Bone influences do not match bones.");
        // Without bone weights, or with neither transforms nor an animator skeleton to follow, the
        // bone count drops to 0. copyShapes is still false then, so no blend shape is applied
        // either.
        if (mesh->GetSkin().empty())
            bones = 0;
        else if (m_Bones.empty() && m_SkeletonIndices.empty() && !BindToAnimatorSkeleton())
            bones = 0;
        if (bones != 0) {
            copyShapes = activeShapes > 0;
            // The GPU path takes bones only; a single active blend shape sends the whole mesh to
            // the CPU.
            gpu = activeShapes == 0 && (flags & kPrepareAllowGPU) != 0 && CanUseGPUSkinning();
        }
    }
    if (!copyShapes)
        activeShapes = 0;

    // Both counts have to be final here, because the matrices and weights lie behind the header in
    // the same block and are sized by them.
    SkinMeshInfo* info = AllocateSkinMeshInfo(bones, activeShapes);
    info->boneCount = bones;
    info->blendShapeCount = activeShapes;
    info->vertexCount = SInt32(mesh->GetVertexCount());
    info->skinOnGPU = gpu ? 1 : 0;

    if (bones != 0) {
        info->bonesPerVertex = GetBonesPerVertex();
        info->boneInfluences = mesh->GetBoneWeights(info->bonesPerVertex);
        // Taken without the root's scale, so the scale ends up in the deformed vertices.
        // UpdateTransformInfo matches this by giving skinned meshes a world matrix of position and
        // rotation alone.
        const Matrix4x4f rootInverse = GetActualRootBone().GetWorldToLocalMatrixNoScale();
        const bool fromSkeleton = m_Bones.empty() && !m_SkeletonIndices.empty();
        // The skeleton path may return while a worker is still filling the matrices; poseJobFence
        // then has to be waited for before they are read. The transform path finishes them here.
        if (fromSkeleton ? !CalculateSkeletonSkinMatrices(info->boneMatrices, bones, &info->poseJobFence)
                         : !CalculateSkinMatrices(rootInverse, info->boneMatrices, bones)) {
            FreeSkinMeshInfo(info);
            return nullptr;
        }
    } else if (m_Cloth != nullptr) {
        // An unskinned mesh is turned into the root's world orientation and scale for its cloth.
        info->boneMatrices[0].FromMatrix3x3(GetActualRootBone().GetWorldRotationAndScale());
        info->hasClothPlacement = 1;
    }
    if (activeShapes > 0) {
        std::copy(m_BlendShapeWeights.begin(), m_BlendShapeWeights.begin() + activeShapes, info->blendShapeWeights);
        info->blendShapes = &mesh->GetBlendShapeData();
    }

    const VertexData& vertices = mesh->GetVertexData();
    const StreamInfo& stream = vertices.GetStream(0);
    info->source = vertices.GetDataPtr() != nullptr ? vertices.GetDataPtr() + stream.offset : nullptr;
    info->inStride = stream.stride;
    // The same stride as the source lets Render swap the deformed buffer in for stream 0 without
    // changing the vertex layout.
    info->outStride = stream.stride;

    const size_t size = size_t(stream.stride) * size_t(info->vertexCount);
    if ((flags & kPrepareNoDeviceBuffer) == 0 && IsGfxDevice()) {
        GfxDevice& device = GetGfxDevice();
        if (m_SkinnedVertexBuffer == nullptr)
            m_SkinnedVertexBuffer = device.CreateVertexBuffer();
        // GPU and CPU skinning need different usages, so a switch between them reallocates the
        // buffer below even when its size stays the same.
        const SInt32 usage = gpu ? 3 : (device.GetRenderer() == 0 ? 2 : 1);
        if (m_SkinnedVertexBuffer != nullptr &&
            (m_SkinnedVertexBuffer->GetUsage() != usage || m_SkinnedVertexBuffer->GetBufferSize() != size)) {
            // An earlier job may still be writing into the storage that is about to be replaced.
            WaitForSkinFence();
            device.UpdateVertexBuffer(m_SkinnedVertexBuffer, usage, 0, size, nullptr, 0);
        }
    }
    // The channel offsets and the destination below serve the CPU deformation only.
    if (gpu)
        return info;

    const ChannelInfo& normal = vertices.GetChannel(kShaderChannelNormal);
    const ChannelInfo& tangent = vertices.GetChannel(kShaderChannelTangent);
    info->hasNormals = normal.dimension != 0 ? 1 : 0;
    info->hasTangents = tangent.dimension != 0 ? 1 : 0;
    info->normalOffset = normal.offset;
    info->tangentOffset = tangent.offset;
    // Without this flag destination stays null, and the job writes through the mapped pointer that
    // the device fills in.
    if ((flags & kPrepareCPUCopy) != 0) {
        m_CPUVertexCopy.resize_uninitialized(size);
        info->destination = m_CPUVertexCopy.data();
    }
    return info;
}

// Adds the weight buffer for GPU skinning, chosen by the record's bones per vertex. SkinForCloth
// calls PrepareSkin directly, since it does not use the GPU.
SkinMeshInfo* SkinnedMeshRenderer::PrepareSkinForDraw(UInt32 flags)
{
    SkinMeshInfo* info = PrepareSkin(flags);
    if (info != nullptr && info->skinOnGPU != 0)
        info->gpuBoneWeights = m_CachedMesh->GetSkinWeightsBuffer(info->bonesPerVertex);
    return info;
}

// Has to come before the vertex buffer is resized, rewritten, drawn or deleted. A fence of 0 means
// no write is pending, so repeated calls cost nothing.
void SkinnedMeshRenderer::WaitForSkinFence()
{
    if (m_CPUFence == 0)
        return;
    GetGfxDevice().FinishAsyncJob(m_CPUFence);
    m_CPUFence = 0;
}

// Takes over the record: the GPU branch frees it here, the CPU branch leaves that to
// DeformSkinnedMeshJob. Only the CPU branch uses a slot of entries and raises count, so the array
// needs room for one per call at worst.
void SkinnedMeshRenderer::DispatchSkin(SkinMeshInfo* info, bool isLast, GfxDevice& device, GfxAsyncVertexWrite* entries,
                                       int& count)
{
    WaitForSkinFence();
    if (info->skinOnGPU != 0) {
        // The matrices are read on this thread in the next step, so the pose job must have
        // finished writing them.
        if (!info->poseJobFence.IsEmpty())
            WaitForJobGroup(info->poseJobFence);
        device.UpdateSkinPoseBuffer(m_PoseBuffer, info->boneMatrices, info->boneCount);
        MeshBuffers buffers;
        const UInt32 channels = m_CachedMesh->GetAvailableChannels();
        m_CachedMesh->PrepareDrawBuffers(buffers, channels);
        if (buffers.streamCount != 0 && m_SkinnedVertexBuffer != nullptr)
            device.SkinOnGPU(m_SkinnedVertexBuffer, buffers.streams[0], m_PoseBuffer, info->gpuBoneWeights,
                             info->vertexCount, info->bonesPerVertex, channels, isLast);
        // A GPU skin is counted in the frame statistics as one draw call and one object, with each
        // vertex counted once.
        GfxDeviceStats& stats = device.GetFrameStats();
        ++stats.drawCalls;
        ++stats.drawObjects;
        stats.drawVertices += info->vertexCount;
        FreeSkinMeshInfo(info);
        return;
    }
    // The job reads the mesh's vertices after this method has returned, so the record holds on to
    // the shared data until it is freed.
    info->acquiredMeshData = m_CachedMesh->AcquireSharedMeshData();
    m_CPUFence = device.GetAsyncJobHandles().Allocate();
    GfxAsyncVertexWrite& entry = entries[count++];
    entry.handle = m_CPUFence;
    entry.userData = info;
    entry.buffer = m_SkinnedVertexBuffer;
    entry.offset = 0;
    // The write covers the whole buffer, or 0 bytes if the device made none.
    entry.size = m_SkinnedVertexBuffer != nullptr ? UInt32(m_SkinnedVertexBuffer->GetBufferSize()) : 0;
}

// Skins one renderer outside the update pass. Flags of 0 leave out kPrepareAllowGPU, so this takes
// the CPU branch and one entry is enough. Render waits on the fence before it draws.
bool SkinnedMeshRenderer::SkinOnDemand()
{
    SkinMeshInfo* info = PrepareSkinForDraw(0);
    if (info == nullptr)
        return false;
    GfxDevice& device = GetGfxDevice();
    GfxAsyncVertexWrite entry{};
    int count = 0;
    DispatchSkin(info, true, device, &entry, count);
    device.ExecuteAsync(&DeformSkinnedMeshJob, &entry, count);
    return true;
}

// Skins the listed renderers of one kind: those without cloth when nonClothPass is true, those
// with cloth when it is false. All are prepared first and run afterwards. If none could be
// prepared, outList is left as it was.
void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(bool nonClothPass, dynamic_array<SkinnedMeshRenderer*>* outList)
{
    ListNode<SkinnedMeshRenderer>& head = SkinList();
    size_t nodes = 0;
    for (ListNode<SkinnedMeshRenderer>* node = head.next; node != &head; node = node->next)
        ++nodes;
    dynamic_array<SkinnedMeshRenderer*> renderers(kMemTempAlloc);
    dynamic_array<SkinMeshInfo*> infos(kMemTempAlloc);
    renderers.reserve(nodes);
    infos.reserve(nodes);

    // Bone matrices come from the bone transforms here, so preparation schedules no pose jobs.
    const SkinMeshInfo* lastGPU = nullptr;
    // Earliest joined first: renderers link at the head, so walk from the tail.
    for (ListNode<SkinnedMeshRenderer>* node = head.prev; node != &head; node = node->prev) {
        SkinnedMeshRenderer* renderer = node->owner;
        if ((renderer->m_Cloth == nullptr) != nonClothPass)
            continue;
        SkinMeshInfo* info = renderer->PrepareSkinForDraw(nonClothPass ? kPrepareAllowGPU : kPrepareCPUCopy);
        if (info == nullptr)
            continue;
        // The two arrays grow together, so an index names a renderer and its own record in the
        // loops below.
        renderers.push_back(renderer);
        infos.push_back(info);
        // Only the final GPU dispatch may be flagged as last, and CPU ones can follow it: for GPU,
        // CPU, GPU, CPU the third gets the flag.
        if (info->skinOnGPU != 0)
            lastGPU = info;
    }
    if (renderers.empty())
        return;
    if (!nonClothPass) {
        // The cloth pass: each deformation a job of its own into the CPU copy; in order, each is waited for and
        // its result handed to the cloth, then its record freed.
        dynamic_array<JobGroupRef> jobs(kMemTempAlloc);
        jobs.resize_initialized(renderers.size(), JobGroupRef());
        // With no scheduler CalculateSkeletonSkinMatrices runs the pose job at once too, so the
        // matrices are complete by now.
        if (GetJobScheduler() == nullptr) {
            for (SkinMeshInfo* info : infos)
                DeformSkinnedMesh(*info);  // no workers: on this thread
        } else {
            JobBatchDispatcher dispatcher;
            // Each deformation depends on its own pose fence, so it does not start on half-written
            // bone matrices.
            for (size_t i = 0; i < renderers.size(); ++i)
                dispatcher.Add(jobs[i], &DeformSkinnedMeshForCloth, infos[i], infos[i]->poseJobFence);
            dispatcher.Kick();
        }
        for (size_t i = 0; i < renderers.size(); ++i) {
            WaitForJobGroup(jobs[i]);
            renderers[i]->UploadToCloth(*infos[i], false);
            // Freed only now, because UploadToCloth reads the channel offsets and the stride from
            // the record.
            FreeSkinMeshInfo(infos[i]);
        }
        if (outList != nullptr)
            *outList = renderers;
        return;
    }

    GfxDevice& device = GetGfxDevice();
    const size_t n = renderers.size();
    GfxAsyncVertexWrite stackEntries[kSkinEntriesOnStack];
    std::unique_ptr<GfxAsyncVertexWrite[]> heapEntries;
    GfxAsyncVertexWrite* entries = stackEntries;
    // Up to 62 renderers use the stack array; from 63 on the entries come from the heap.
    if (n > size_t(kSkinEntriesOnStack)) {
        heapEntries.reset(new GfxAsyncVertexWrite[n]);
        entries = heapEntries.get();
    }
    int count = 0;
    for (size_t i = 0; i < n; ++i)
        renderers[i]->DispatchSkin(infos[i], infos[i] == lastGPU, device, entries, count);
    // GPU skins have been issued by now, while CPU work has only been collected and starts here.
    // count may be smaller than n, or 0 if all went to the GPU.
    device.ExecuteAsync(&DeformSkinnedMeshJob, entries, count);

    if (outList != nullptr)
        *outList = renderers;
}

// Passes pointers into the interleaved CPU copy, with one stride for all channels. With
// normalOffset 12 and a stride of 40, the normal of vertex 2 lies at byte 92. A channel the mesh
// lacks is passed as null.
void SkinnedMeshRenderer::UploadToCloth(SkinMeshInfo& info, bool first)
{
    PhysicsModule* physics = GetPhysicsModuleInterface();
    if (physics == nullptr || m_Cloth == nullptr || m_CPUVertexCopy.empty())
        return;
    UInt8* vertices = m_CPUVertexCopy.data();
    const void* normals = info.hasNormals ? vertices + info.normalOffset : nullptr;
    const void* tangents = info.hasTangents ? vertices + info.tangentOffset : nullptr;
    physics->UpdateClothFromSkinning(*m_Cloth, vertices, normals, tangents, info.outStride, first);
}

// Runs the whole deformation on the calling thread, for a change of mesh while a cloth is
// attached. Nothing is drawn from it, so no vertex buffer is created or resized.
void SkinnedMeshRenderer::SkinForCloth()
{
    SkinMeshInfo* info = PrepareSkin(kPrepareNoDeviceBuffer | kPrepareCPUCopy);
    if (info == nullptr)
        return;
    DeformSkinnedMesh(*info);
    UploadToCloth(*info, true);
    FreeSkinMeshInfo(info);
}

// Copies each renderer's CPU vertices to its vertex buffer for drawing, and takes its bounds from
// the cloth's world box. A renderer with an empty copy is skipped altogether.
void SkinnedMeshRenderer::FinishClothSkinning(const dynamic_array<SkinnedMeshRenderer*>& renderers)
{
    for (SkinnedMeshRenderer* renderer : renderers) {
        if (renderer->m_CPUVertexCopy.empty())
            continue;
        const size_t size = renderer->m_CPUVertexCopy.size();
        // A buffer smaller than the copy would be overrun, so the upload is left out then; the
        // bounds are still updated.
        if (renderer->m_SkinnedVertexBuffer != nullptr && IsGfxDevice() &&
            renderer->m_SkinnedVertexBuffer->GetBufferSize() >= size) {
            GfxDevice& device = GetGfxDevice();
            renderer->WaitForSkinFence();
            void* mapped = device.BeginVertexBufferWrite(renderer->m_SkinnedVertexBuffer, 0, size);
            if (mapped != nullptr) {
                std::memcpy(mapped, renderer->m_CPUVertexCopy.data(), size);
                device.EndVertexBufferWrite(renderer->m_SkinnedVertexBuffer, size);
            }
        }
        // m_AABB is kept in the root's local space, scale included, so the world box goes through
        // the full inverse matrix.
        AABB::TransformByMatrix(renderer->m_ClothWorldBounds, renderer->GetActualRootBone().GetWorldToLocalMatrix(),
                                renderer->m_AABB);
        // Left set, the flag would let UpdateTransformInfo replace the cloth's box with one made
        // from the bones.
        renderer->m_DirtyAABB = false;
        renderer->MarkSceneNodeDirty();
    }
}

// Shared by all skinned renderers. It takes effect at the next PrepareSkin, and records already
// made keep their path.
void SkinnedMeshRenderer::SetGPUSkinningSetting(bool enabled) { s_GPUSkinningSetting = enabled; }

size_t SkinnedMeshRenderer::GetSkinListSize()
{
    ListNode<SkinnedMeshRenderer>& head = SkinList();
    size_t nodes = 0;
    for (ListNode<SkinnedMeshRenderer>* node = head.next; node != &head; node = node->next)
        ++nodes;
    return nodes;
}

// Draws one subset with the mesh's own buffers, except for stream 0. If the skin is stale or has
// no buffer yet, it is deformed here first, and a failure there draws nothing.
void SkinnedMeshRenderer::Render(int subsetIndex, const ShaderChannelAssignment& channels)
{
    if (m_CachedMesh == nullptr)
        return;
    if ((m_SkinDirty || m_SkinnedVertexBuffer == nullptr) && !SkinOnDemand())
        return;
    if (m_SkinnedVertexBuffer == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    if (m_CustomProperties != nullptr)
        device.SetMaterialProperties(*m_CustomProperties);
    // The deformation may still be running on a worker, and its vertices must be complete before
    // the draw uses them.
    WaitForSkinFence();
    MeshBuffers buffers;
    m_CachedMesh->PrepareDrawBuffers(buffers, channels.sourceMap);
    if (buffers.indexBuffer == nullptr || buffers.streamCount == 0)
        return;
    // Only stream 0 is deformed; the index buffer and any further streams stay the mesh's.
    buffers.streams[0].buffer = m_SkinnedVertexBuffer;
    DrawSubMeshBuffers(buffers, *m_CachedMesh, channels, subsetIndex);
}

// ---- Bones and bounds ----

bool SkinnedMeshRenderer::BindToAnimatorSkeleton()
{
    // Starting from an unbound state means each early failure below leaves the renderer unbound,
    // so PrepareSkin tries again next time.
    ClearSkeletonBinding();
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return false;
    // PrepareSkin counts bones by bind poses while the binding has one index per name hash, so the
    // two must agree.
    VEXIL_FAIL_IF_OBJECT_V(mesh->GetBoneNameHashes().size() != mesh->GetBindPose().size(), mesh->GetInstanceID(), false,
                           "Bones do not match bindpose.");
    // The skeleton of the nearest animator above that has no transform hierarchy of its own.
    IAnimation* animation = GetKinetraAnimationInterface();
    Object* animator = nullptr;
    for (Transform* t = GetGameObject().GetTransformPtr(); t != nullptr && animator == nullptr; t = t->GetParent()) {
        if (Vexil::GameObject* owner = t->GetGameObjectPtr())
            animator = owner->FindComponentDerivedFrom(kAnimatorClassIDForSkinning);
    }
    const dynamic_array<UInt32>& hashes = mesh->GetBoneNameHashes();
    if (animation == nullptr || animator == nullptr || hashes.empty())
        return false;
    m_SkeletonIndices.resize_uninitialized(hashes.size());
    // The array already has its full size here. It must be emptied on failure, because a non-empty
    // array is what marks the renderer as bound.
    if (!animation->GetSkeletonIndices(*animator, hashes.data(), hashes.size(), m_SkeletonIndices.data())) {
        ClearSkeletonBinding();
        return false;
    }
    UInt16 root = 0;
    const UInt32 rootHash = mesh->GetRootBoneNameHash();
    // A mesh without a root bone name, or with one the skeleton does not know, falls back to node
    // 0.
    m_SkeletonRootIndex = rootHash != 0 && animation->GetSkeletonIndices(*animator, &rootHash, 1, &root) ? root : 0;
    m_SkeletonAnimator = animator->GetInstanceID();
    return true;
}

// Fills out with count skin matrices from the animator's pose. True does not mean they are ready:
// if poseFence was set, a worker still has to write them, and out must stay alive until then.
bool SkinnedMeshRenderer::CalculateSkeletonSkinMatrices(Matrix4x4f* out, int count, JobGroupRef* poseFence)
{
    if (count < 1 || size_t(count) > m_SkeletonIndices.size())
        return false;
    Object* animator = PPtr<Object>::FromInstanceID(m_SkeletonAnimator);
    const AnimatorPoseJobFunction job = GetAnimatorPoseJob();
    // The bind poses first: the job's input (it multiplies them in place) and the answer without an animator.
    const Matrix4x4f* bindPoses = m_CachedMesh != nullptr ? m_CachedMesh->GetBindPose().data() : nullptr;
    for (int i = 0; i < count; ++i) {
        if (bindPoses != nullptr)
            out[i] = bindPoses[i];
        else
            out[i].SetIdentity();
    }
    if (animator == nullptr || job == nullptr)
        return true;
    SkinPoseJobData* data = AllocateSkinPoseJobData(m_SkeletonIndices.data(), count);
    data->animator = animator;
    data->rootIndex = m_SkeletonRootIndex;
    data->bindPoses = bindPoses != nullptr ? out : nullptr;
    data->matrices = out;
    IAnimation* animation = GetKinetraAnimationInterface();
    JobGroupRef* fence = animation != nullptr ? animation->GetJobFence(*animator) : nullptr;
    const JobScheduler* scheduler = GetJobScheduler();
    // A worker needs the animator's fence to follow and the caller's fence to be waited on. If
    // either is missing, or there are no workers, the job runs before this returns and poseFence
    // is not set.
    if (fence == nullptr || poseFence == nullptr || scheduler == nullptr || scheduler->GetWorkerCount() == 0) {
        // Here, once the animator's pending pose work is done.
        if (fence != nullptr && !fence->IsEmpty())
            WaitForJobGroup(*fence);
        // The job frees data, so it must not be used after this call.
        job(data);
        return true;
    }
    // On a worker, after the animator's earlier pose jobs: its fence then stands for all of them, and the
    // animator waits for it before it writes its pose again or lets go of it.
    ScheduleJobDepends(*poseFence, &RunAnimatorPoseJob, data, *fence, kJobFlagKick);
    *fence = *poseFence;
    return true;
}

void SkinnedMeshRenderer::ClearSkeletonBinding()
{
    m_SkeletonIndices.clear();
    m_SkeletonRootIndex = 0;
    m_SkeletonAnimator = 0;
}

// Writes one local-to-world matrix per bone. A missing bone gets the identity, so the others still
// work; the result is false only if no bone exists or count is outside 1 to the size of m_Bones.
bool SkinnedMeshRenderer::CalculateBoneWorldMatrices(Matrix4x4f* out, int count)
{
    if (count < 1 || size_t(count) > m_Bones.size())
        return false;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        if (Transform* bone = m_Bones[size_t(i)]) {
            out[i] = bone->GetLocalToWorldMatrix();
            any = true;
        } else {
            out[i].SetIdentity();
        }
    }
    return any;
}

bool SkinnedMeshRenderer::CalculateSkinMatrices(const Matrix4x4f& m, Matrix4x4f* out, int count)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || size_t(count) > mesh->GetBindPose().size() || !CalculateBoneWorldMatrices(out, count))
        return false;
    // Each result is m times bone world times bind pose: a vertex goes into the bone's space, out
    // to the world and then into the space of m. The bone matrices in out are overwritten in
    // place.
    MultiplyMatrixArrays4x4(m, out, mesh->GetBindPose().data(), out, size_t(count));
    return true;
}

// Leaves out the bind poses, unlike CalculateSkinMatrices, because the boxes these matrices are
// applied to are already in each bone's own space.
bool SkinnedMeshRenderer::CalculateRootRelativeBoneMatrices(const Matrix4x4f& m, Matrix4x4f* out, int count)
{
    if (!CalculateBoneWorldMatrices(out, count))
        return false;
    for (int i = 0; i < count; ++i)
        MultiplyMatrices4x4(m.m_Data, out[i].m_Data, out[i].m_Data);
    return true;
}

// Joins the bones' boxes after moving each by its matrix, so the result is in the space the
// matrices lead to: world for UpdateTransformInfo, root for CalculateRootLocalSkinnedBounds. It
// can return true with an empty box, so callers test for that.
bool SkinnedMeshRenderer::CalculateBoneBasedBounds(const Matrix4x4f* matrices, int count, MinMaxAABB& out)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || !mesh->ValidateBoneIndices(UInt32(count)))
        return false;
    const dynamic_array<MinMaxAABB>& boxes = mesh->GetCachedBoneBounds();
    if (boxes.size() < size_t(count))
        return false;
    out = MinMaxAABB();
    for (int i = 0; i < count; ++i) {
        const MinMaxAABB& box = boxes[size_t(i)];
        // An empty box has no usable corners, and joining it would spoil the result.
        if (box.IsEmpty())
            continue;
        AABB transformed;
        AABB::TransformByMatrix(ToAABB(box), matrices[i], transformed);
        Encapsulate(out, transformed);
    }
    return true;
}

bool SkinnedMeshRenderer::CalculateRootLocalSkinnedBounds(MinMaxAABB& out)
{
    Mesh* mesh = m_CachedMesh;
    const int count = mesh != nullptr ? int(mesh->GetBindPose().size()) : 0;
    if (count == 0 || size_t(count) > m_Bones.size())
        return false;
    BoneMatrixScratch matrices(count);
    // Includes the root's scale, unlike the inverse in PrepareSkin, since m_AABB is later moved to
    // the world by the full matrix.
    const Matrix4x4f rootInverse = GetActualRootBone().GetWorldToLocalMatrix();
    if (!CalculateRootRelativeBoneMatrices(rootInverse, matrices.Get(), count))
        return false;
    return CalculateBoneBasedBounds(matrices.Get(), count, out);
}

// Fills m_TransformInfo with the root's matrix, its type and the bounds in two spaces. Bounds come
// from the live bones when m_UpdateWhenOffscreen is set and that succeeds, otherwise from m_AABB,
// which is recomputed first if it is dirty.
void SkinnedMeshRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    Transform& root = GetActualRootBone();
    Vector3f position;
    Quaternionf rotation;
    const UInt8 rootType = root.GetPositionRotationAndType(position, rotation);
    Mesh* mesh = m_CachedMesh;
    // A missing mesh counts as skinned, which keeps the null pointer away from the GetBounds call
    // in the unskinned branch below.
    const bool skinned = mesh == nullptr || !mesh->GetSkin().empty();

    int kind;
    if (skinned || rootType == 0) {
        info.worldMatrix.SetTR(position, rotation);
        // The matrix carries no scale here, so of the type only the mirroring flag is kept; kind
        // still holds the root's real scale for the bounds.
        info.transformType = rootType & kOddNegativeScaleTransformType;
        kind = rootType;
    } else {
        info.worldMatrix = root.GetLocalToWorldMatrix();
        kind = ComputeTransformScaleKind(info.worldMatrix, 1e-5f);
        info.transformType = UInt32(kind);
    }
    // A blend of several bone matrices is in general no pure rotation even if each bone is one, so
    // the type reports non-uniform scale whatever the root has.
    if (GetBonesPerVertex() != 1)
        info.transformType |= kNonUniformScaleTransformType;

    if (skinned && m_UpdateWhenOffscreen && mesh != nullptr) {
        const int count = int(mesh->GetBindPose().size());
        if (count > 0) {
            BoneMatrixScratch matrices(count);
            MinMaxAABB box;
            if (CalculateBoneWorldMatrices(matrices.Get(), count) &&
                CalculateBoneBasedBounds(matrices.Get(), count, box) && !box.IsEmpty()) {
                // This box is already in world space, so the local one is derived from it, the
                // reverse of the order used below. m_AABB is not touched.
                info.worldAABB = ToAABB(box);
                AABB::InverseTransformByPositionRotation(info.worldAABB, position, rotation, info.localAABB);
                return;
            }
        }
    }

    if (m_DirtyAABB) {
        if (skinned) {
            MinMaxAABB box;
            if (CalculateRootLocalSkinnedBounds(box) && !box.IsEmpty()) {
                m_AABB = ToAABB(box);
                m_DirtyAABB = false;
            } else {
                // The dirty flag stays set, so the next update tries again; until then the bounds
                // are a point at the root.
                m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
            }
        } else {
            m_AABB = mesh->GetBounds();
            m_DirtyAABB = false;
        }
    }

    if (kind != 0) {
        const Matrix4x4f localToWorld = root.GetLocalToWorldMatrix();
        AABB::TransformByMatrix(m_AABB, localToWorld, info.worldAABB);
        // Removing position and rotation from the full matrix leaves the scale. For a root at
        // (5,0,0) with scale 2, a box of extent 1 about the origin gets a local extent of 2 and a
        // world box of extent 2 about (5,0,0).
        Matrix4x4f inverseTR;
        inverseTR.SetTRInverse(position, rotation);
        Matrix4x4f scaleOnly;
        MultiplyMatrices4x4(inverseTR.m_Data, localToWorld.m_Data, scaleOnly.m_Data);
        AABB::TransformByMatrix(m_AABB, scaleOnly, info.localAABB);
    } else {
        // Without scale the root's space and its position-rotation space are the same, so the box
        // is used as it is.
        info.localAABB = m_AABB;
        AABB::TransformByPositionRotation(m_AABB, position, rotation, info.worldAABB);
    }
}

AABB SkinnedMeshRenderer::GetLocalAABB()
{
    // The refresh comes before the choice below, because it can rewrite m_AABB as well as the
    // local box.
    if (m_TransformDirty != 0 || m_BoundsDirty != 0) {
        UpdateTransformInfo();
        ClearDirtyBytes();
    }
    return m_UpdateWhenOffscreen ? m_TransformInfo.localAABB : m_AABB;
}

void SkinnedMeshRenderer::SetLocalAABB(const AABB& bounds)
{
    m_AABB = bounds;
    // An explicit box replaces the computed one, so the update must not derive it from the bones
    // again.
    m_DirtyAABB = false;
    SetTransformDirty();
}

// ---- Class ----

void SkinnedMeshRenderer::InitializeClass()
{
    SkinList();
    RegisterMessageHandler(GetClassIDStatic(), kOnDidModifyMeshDelete, HandleMeshDeleted, 43);
    RegisterFieldRename("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    RegisterFieldRename("SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen");
    RegisterBlendshapePropertyBinding();
}

void SkinnedMeshRenderer::CleanupClass()
{
    UnregisterBlendshapePropertyBinding();
    ListNode<SkinnedMeshRenderer>& head = SkinList();
    // Takes the first node each time, because removal changes the links a normal walk would
    // follow. Unlinked renderers no longer point at the head.
    while (!head.IsListEmpty())
        head.next->RemoveFromList();
}

VEXIL_IMPLEMENT_OBJECT_CLASS(SkinnedMeshRenderer, 137, false)
VEXIL_INSTANTIATE_TRANSFERS(SkinnedMeshRenderer)
