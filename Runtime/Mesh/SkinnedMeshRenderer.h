#pragma once
// SkinnedMeshRenderer: draws a mesh deformed by bones and blend shapes. The renderers seen by the last culling
// are kept in one skin list; once a frame UpdateAllSkinnedMeshes builds each one's bone matrices and hands the
// deformation to the device (GPU skinning) or to worker jobs that write straight into the renderer's mapped
// vertex buffer. The draw takes stream 0 from that buffer and the other streams from the mesh. Bounds come from
// a stored local box computed once from per-bone boxes, or from the bones every frame when asked to update off
// screen. Main thread; the jobs hold their own reference on the mesh data.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Renderers/Renderer.h"

#include <vector>

class GPUSkinPoseBuffer;
class GfxDevice;
class Mesh;
class Transform;
class VertexBuffer;
struct GfxAsyncVertexWrite;
struct JobGroupRef;
struct SkinMeshInfo;

class SkinnedMeshRenderer : public Renderer {
    VEXIL_DECLARE_OBJECT_CLASS(SkinnedMeshRenderer, Renderer)
public:
    // Preparation flags.
    enum : UInt32 {
        kPrepareNoDeviceBuffer = 1,  // do not create or size the skinned vertex buffer
        kPrepareCPUCopy = 2,         // deform into the CPU copy
        kPrepareAllowGPU = 8,
    };

    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void Deactivate(int operation) override;
    void UpdateTransformInfo() override;
    void RefreshSceneRegistration() override;
    void BecameVisible() override;
    void BecameInvisible() override;
    void Render(int subsetIndex, const ShaderChannelAssignment& channels) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The mesh, loaded when needed; setting it refreshes the cache.
    Mesh* GetMesh() const;
    void SetMesh(SInt32 meshInstanceID);
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    void UpdateCachedMesh();

    const dynamic_array<PPtr<Transform>>& GetBones() const { return m_Bones; }
    // Instance IDs (0 for none). A non-empty list drops the skeleton binding.
    void SetBones(const dynamic_array<PPtr<Transform>>& bones);
    PPtr<Transform> GetRootBone() const { return m_RootBone; }
    void SetRootBone(PPtr<Transform> root);
    // m_RootBone when it resolves, else the renderer's rendering transform.
    Transform& GetActualRootBone();

    // Stored as given. Skinning uses 1, 2 or 4 bones: 0 follows the quality level, 3 and values above 4 skin
    // with 4, negative values with 1.
    SInt32 GetQuality() const { return m_Quality; }
    void SetQuality(SInt32 quality) { m_Quality = quality; }
    int GetBonesPerVertex() const;

    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);

    // 0 outside the stored weights or the mesh's channels.
    float GetBlendShapeWeight(UInt32 index) const;
    // Within the mesh's channels grows the weights to the channel count; else logs and changes nothing.
    void SetBlendShapeWeight(UInt32 index, float weight);
    const dynamic_array<float>& GetBlendShapeWeights() const { return m_BlendShapeWeights; }

    // The freshly computed local box when updating off screen, else the stored one.
    AABB GetLocalAABB();
    void SetLocalAABB(const AABB& bounds);
    bool IsAABBDirty() const { return m_DirtyAABB; }

    // Bone matrices: the bones' world matrices (a missing bone gives the identity); fails for a count outside
    // 1..bones or when no bone resolves. Skin matrices are m x boneWorld[i] x bindPose[i]; root-relative ones
    // m x boneWorld[i].
    bool CalculateBoneWorldMatrices(Matrix4x4f* out, int count);
    bool CalculateSkinMatrices(const Matrix4x4f& m, Matrix4x4f* out, int count);
    bool CalculateRootRelativeBoneMatrices(const Matrix4x4f& m, Matrix4x4f* out, int count);
    // The union of the mesh's per-bone boxes under the matrices; empty boxes are skipped.
    bool CalculateBoneBasedBounds(const Matrix4x4f* matrices, int count, MinMaxAABB& out);
    // The same under the bones brought into the root's local space (scale included).
    bool CalculateRootLocalSkinnedBounds(MinMaxAABB& out);

    // The skeleton of the nearest animator above without a transform hierarchy: each bone's node in it, found
    // by the mesh's bone name hashes through the animation module (none without the module, an animator, or when
    // a bone is missing); the matrices then come from the animator's pose through the pose job, on a worker when
    // there are workers and a fence to hold it (poseFence, also joined to the animator's), else here.
    bool BindToAnimatorSkeleton();
    void ClearSkeletonBinding();
    bool CalculateSkeletonSkinMatrices(Matrix4x4f* out, int count, JobGroupRef* poseFence = nullptr);
    const dynamic_array<UInt16>& GetSkeletonIndices() const { return m_SkeletonIndices; }

    // The frame pass: skins every renderer of the skin list whose having no cloth equals nonClothPass; the
    // recorded renderers go to outList when given.
    static void UpdateAllSkinnedMeshes(bool nonClothPass, dynamic_array<SkinnedMeshRenderer*>* outList);
    // The player setting for GPU skinning, read by the frame pass.
    static void SetGPUSkinningSetting(bool enabled);
    static size_t GetSkinListSize();

    bool IsInSkinList() const { return m_SkinNode.IsInList(); }
    VertexBuffer* GetSkinnedVertexBuffer() const { return m_SkinnedVertexBuffer; }
    const dynamic_array<UInt8>& GetCPUVertexCopy() const { return m_CPUVertexCopy; }
    // Waits for the pending CPU skin job and unmaps its buffer.
    void WaitForSkinFence();

    static void InitializeClass();
    static void CleanupClass();
    void OnMeshDeleted();

    // The cloth this renderer drives (set by a cloth component of its game object while it exists and is
    // enabled). Such a renderer skins on the CPU into its CPU copy in the cloth pass of UpdateAllSkinnedMeshes
    // and hands the result to the cloth through IPhysics slot 10; a new mesh is skinned and handed over at once.
    Object* GetCloth() const { return m_Cloth; }
    void SetCloth(Object* cloth) { m_Cloth = cloth; }
    // The cloth's simulated bounds in the world, set by the cloth after it read its particles back.
    void SetClothWorldBounds(const AABB& bounds) { m_ClothWorldBounds = bounds; }
    // After the cloth step: each renderer's CPU copy (by then the simulated vertices) goes to its device buffer,
    // and its local box becomes the cloth's bounds in the root's frame.
    static void FinishClothSkinning(const dynamic_array<SkinnedMeshRenderer*>& renderers);
    void SkinForCloth();

private:
    SkinMeshInfo* PrepareSkin(UInt32 flags);
    SkinMeshInfo* PrepareSkinForDraw(UInt32 flags);
    bool CanUseGPUSkinning() const;
    void DispatchSkin(SkinMeshInfo* info, bool isLast, GfxDevice& device, GfxAsyncVertexWrite* entries, int& count);
    bool SkinOnDemand();
    void UploadToCloth(SkinMeshInfo& info, bool first);
    void UpdateSkinListMembership(bool active);
    bool IsActiveInHierarchy() const;

    UInt32 m_CPUFence = 0;
    SInt32 m_MeshID = 0;
    Mesh* m_CachedMesh = nullptr;
    dynamic_array<PPtr<Transform>> m_Bones;
    PPtr<Transform> m_RootBone;
    dynamic_array<UInt16> m_SkeletonIndices;
    SInt32 m_SkeletonRootIndex = 0;
    SInt32 m_SkeletonAnimator = 0;  // instance ID
    UInt32 m_BlendShapeChannelCount = 0;
    dynamic_array<float> m_BlendShapeWeights;
    AABB m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    SInt32 m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    bool m_DirtyAABB = true;
    bool m_Visible = false;
    bool m_SkinDirty = false;
    VertexBuffer* m_SkinnedVertexBuffer = nullptr;
    dynamic_array<UInt8> m_CPUVertexCopy;
    Object* m_Cloth = nullptr;
    AABB m_ClothWorldBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    GPUSkinPoseBuffer* m_PoseBuffer = nullptr;
    ListNode<Object> m_MeshNode;
    ListNode<SkinnedMeshRenderer> m_SkinNode;
};
