#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/RendererBounds.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Renderers/LODGroupManager.h"
#include "Runtime/Renderers/RendererMaterialHooks.h"
#include "Runtime/Renderers/RendererScene.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <cmath>

namespace {

// Bit 4 of a game object's supported messages: some component handles "OnWillRenderObject".
constexpr UInt32 kWillRenderObjectMessageBit = 1u << 4;

// The renderers whose registration is refreshed at the next UpdatePendingRenderers. A head pointing to itself
// when empty; made on first use so that renderers may exist before the class starts up (tests, tools).
RendererListNode& PendingRenderers()
{
    static RendererListNode* head = [] {
        RendererListNode* node = new RendererListNode();
        node->InitAsListHead();
        return node;
    }();
    return *head;
}

// Positions statically batched renderers whose root does not resolve: origin, no rotation, unit scale.
PPtr<Transform> s_IdentityTransform;

// A material slot as stored: the reference type of a material, which this library knows by name only.
struct StoredMaterialReference {
    SInt32 instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Material>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.VisitPPtr(instanceID);
    }
};

void HandleTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<Renderer*>(receiver)->SetTransformDirty();
}

void HandleLayersChanged(Object* receiver, int, MessageData&)
{
    Renderer& renderer = *static_cast<Renderer*>(receiver);
    if (renderer.IsInScene())
        GetRendererScene().GetNode(renderer.GetSceneHandle()).layer = renderer.GetLayer();
}

}  // namespace

Renderer::Renderer(RendererType type, MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      BaseRenderer(type),
      m_SceneHandle(kInvalidSceneHandle),
      m_LODGroup(nullptr),
      m_PendingNode(this),
      m_Enabled(1),
      m_HasContent(1),
      m_SortingLayerID(0),
      m_SortingOrder(0),
      m_SortingLayerValue(0)
{
    m_ReflectionProbeUsage = 1;
    m_LightProbeUsage = 1;
}

// The property block goes with the BaseRenderer part, the arrays with their members.
Renderer::~Renderer() = default;

void Renderer::MainThreadCleanup()
{
    m_PendingNode.RemoveFromList();
    // A renderer destroyed without leaving the scene first must not stay behind as a node.
    if (IsInScene() && IsRendererSceneCreated())
        GetRendererScene().RemoveRenderer(m_SceneHandle);
    m_SceneHandle = kInvalidSceneHandle;
    if (m_LODGroup != nullptr)
        m_LODGroup->RemoveCachedRenderer(this);
    m_LODGroup = nullptr;
    Component::MainThreadCleanup();
}

void Renderer::AwakeFromLoad(int awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    if ((awakeMode & 1) == 0)
        SetHasContent(m_HasContent != 0);
    if ((awakeMode & (1 | 4 | 8)) != 0)
        UpdateSortingLayerValue();
    SetInGlobalRendererList(m_GameObject != nullptr && m_GameObject->IsActiveInHierarchy());
    UpdateSortKey();
}

void Renderer::CheckConsistency()
{
    Component::CheckConsistency();
    ResizeSubsetIndices();
}

void Renderer::Reset()
{
    Component::Reset();
    SetMaterialCount(1);
}

void Renderer::MessageMaskChanged(UInt32 mask)
{
    Component::MessageMaskChanged(mask);
    if (IsInScene())
        GetRendererScene().GetNode(m_SceneHandle).needsCullCallback = (mask & kWillRenderObjectMessageBit) != 0 ? 1 : 0;
}

void Renderer::Deactivate(int operation)
{
    Component::Deactivate(operation);
    RemoveFromScene();
    m_PendingNode.RemoveFromList();
}

// ---- Visibility ----

void Renderer::BecameVisible()
{
    m_IsVisibleInScene = 1;
    NotifyEventCallbacks(kObjectBecameVisible);
    MessageData data;
    SendMessageToGameObject(kOnBecameVisible, data);
}

void Renderer::BecameInvisible()
{
    m_IsVisibleInScene = 0;
    MessageData data;
    SendMessageToGameObject(kOnBecameInvisible, data);
    NotifyEventCallbacks(kObjectBecameInvisible);
}

int Renderer::GetLayer() const { return m_GameObject != nullptr ? int(m_GameObject->GetLayer()) : 0; }

// ---- Registration ----

bool Renderer::ShouldBeInScene() const
{
    return m_Enabled != 0 && m_HasContent != 0 && m_GameObject != nullptr && m_GameObject->IsActiveInHierarchy();
}

void Renderer::AddToScene()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        m_SceneHandle = GetRendererScene().AddRenderer(*this);
}

void Renderer::RemoveFromScene()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    const bool wasVisible = m_IsVisibleInScene != 0;
    GetRendererScene().RemoveRenderer(m_SceneHandle);
    m_SceneHandle = kInvalidSceneHandle;
    if (wasVisible)
        BecameInvisible();
}

void Renderer::UpdateSceneNode()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    RendererScene& scene = GetRendererScene();
    scene.GetNodeBounds(m_SceneHandle) = GetWorldAABB();
    SceneNode& node = scene.GetNode(m_SceneHandle);
    node.dirty = 0;
    node.needsCullCallback = (m_GameObject->GetSupportedMessages() & kWillRenderObjectMessageBit) != 0 ? 1 : 0;
    node.layer = GetLayer();
    // A renderer listed by a group's levels is LOD-controlled by the group's record in data set 0.
    node.lodDataSet = 0;
    node.lodGroup = 0;
    node.lodMask = 0;
    if (m_LODGroup != nullptr && m_LODGroup->recordIndex > 0) {
        node.lodMask = m_LODGroup->GetRendererLODMask(GetInstanceID());
        node.lodGroup = node.lodMask != 0 ? uint16_t(m_LODGroup->recordIndex) : 0;
    }
}

void Renderer::SetLODGroup(LODGroup* group)
{
    if (group == m_LODGroup)
        return;
    if (m_LODGroup != nullptr)
        m_LODGroup->RemoveCachedRenderer(this);
    m_LODGroup = group;
    if (group != nullptr)
        group->cachedRenderers.push_back(this);
    UpdateSceneNode();
}

void Renderer::RefreshSceneRegistration()
{
    if (!ShouldBeInScene()) {
        RemoveFromScene();
        return;
    }
    AddToScene();
    UpdateSceneNode();
}

void Renderer::MarkSceneNodeDirty()
{
    m_BoundsDirty = 1;
    if (m_SceneHandle != kInvalidSceneHandle)
        GetRendererScene().MarkNodeDirty(m_SceneHandle);
}

void Renderer::SetTransformDirty()
{
    m_TransformDirty = 1;
    MarkSceneNodeDirty();
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled ? 1 : 0;
    SetHasContent(m_HasContent != 0);
}

void Renderer::SetHasContent(bool hasContent)
{
    m_HasContent = hasContent ? 1 : 0;
    const bool should = ShouldBeInScene();
    if (should == IsInScene())
        return;
    if (!should) {
        RemoveFromScene();
        m_PendingNode.RemoveFromList();
        NotifyEventCallbacks(kObjectBecameInvisible);
    } else if (!m_PendingNode.IsInList()) {
        m_PendingNode.InsertAfter(PendingRenderers());
    }
}

void Renderer::SetInGlobalRendererList(bool member)
{
    if (member)
        m_PendingNode.InsertAfter(PendingRenderers());
    else
        m_PendingNode.RemoveFromList();
}

void Renderer::UpdatePendingRenderers()
{
    // The members of this call are moved to a list of their own first and walked front to back, each unlinked
    // before its refresh. A refresh that links a renderer again (a skinned renderer following its bones joins
    // every frame) queues it for the next call instead of this one, and a refresh that unlinks another member
    // (a handler disabling it) never leaves the walk on a node that has gone.
    RendererListNode& head = PendingRenderers();
    if (head.IsListEmpty())
        return;
    RendererListNode batch;
    batch.InitAsListHead();
    batch.next = head.next;
    batch.prev = head.prev;
    head.next->prev = &batch;
    head.prev->next = &batch;
    head.InitAsListHead();
    while (!batch.IsListEmpty()) {
        RendererListNode* node = batch.next;
        node->RemoveFromList();
        node->owner->RefreshSceneRegistration();
    }
}

// ---- Transform and bounds ----

Transform& Renderer::GetRenderingTransform()
{
    if (!m_SubsetIndices.empty()) {
        if (Transform* root = m_StaticBatchRoot)
            return *root;
        if (Transform* identity = s_IdentityTransform)
            return *identity;
    }
    Transform* own = m_GameObject->GetTransformPtr();
    return own != nullptr ? *own : *m_GameObject->FindTransform();
}

void Renderer::UpdateLocalAABB() {}

void Renderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    if (m_TransformDirty != 0)
        info.transformType = GetRenderingTransform().ComputeLocalToWorld(info.worldMatrix);
    if (m_BoundsDirty != 0)
        UpdateLocalAABB();
    const Matrix4x4f& m = info.worldMatrix;
    info.worldAABB.m_Center = m.MultiplyPoint3(info.localAABB.m_Center);
    const Vector3f& e = info.localAABB.m_Extent;
    for (int i = 0; i < 3; ++i) {
        info.worldAABB.m_Extent[i] =
            std::fabs(m.Get(i, 0)) * e.x + std::fabs(m.Get(i, 1)) * e.y + std::fabs(m.Get(i, 2)) * e.z;
    }
}

// ---- Materials and subsets ----

PPtr<Material> Renderer::GetMaterial(int slot) const
{
    return slot >= 0 && size_t(slot) < m_Materials.size() ? m_Materials[size_t(slot)] : PPtr<Material>();
}

void Renderer::SetMaterialCount(int count)
{
    if (count < 0 || size_t(count) == m_Materials.size())
        return;
    m_Materials.resize_initialized(size_t(count), PPtr<Material>());
    ResizeSubsetIndices();
    MarkSceneNodeDirty();
}

void Renderer::ResizeSubsetIndices()
{
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t old = m_SubsetIndices.size();
    m_SubsetIndices.resize_uninitialized(m_Materials.size());
    for (size_t i = old; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = UInt32(i);
    MarkSceneNodeDirty();
}

void Renderer::SetMaterial(PPtr<Material> material, int slot) { m_Materials[size_t(slot)] = material; }

PPtr<Material> Renderer::GetInstantiatedMaterial(int slot)
{
    const PPtr<Material> material = GetMaterial(slot);
    const SInt32 instance = GetRendererMaterialHooks().instantiateMaterial(*this, material.GetInstanceID());
    if (instance != material.GetInstanceID()) {
        if (m_Materials.size() < size_t(slot) + 1)
            m_Materials.resize_initialized(size_t(slot) + 1, PPtr<Material>());
        m_Materials[size_t(slot)] = PPtr<Material>::FromInstanceID(instance);
    }
    return PPtr<Material>::FromInstanceID(instance);
}

int Renderer::GetSubsetIndex(int slot) const
{
    return m_SubsetIndices.empty() ? slot : int(m_SubsetIndices[size_t(slot)]);
}

void Renderer::SetSubsetIndex(int slot, int value)
{
    if (m_SubsetIndices.empty()) {
        m_SubsetIndices.resize_uninitialized(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = UInt32(i);
    }
    if (slot >= 0 && size_t(slot) < m_SubsetIndices.size())
        m_SubsetIndices[size_t(slot)] = UInt32(value);
    MarkSceneNodeDirty();
}

void Renderer::ClearSubsetIndices()
{
    m_SubsetIndices = dynamic_array<UInt32>();
    MarkSceneNodeDirty();
}

// ---- Property block ----

MaterialPropertyBlock& Renderer::GetOrCreatePropertyBlock()
{
    if (m_CustomProperties == nullptr)
        m_CustomProperties = new MaterialPropertyBlock();
    return *m_CustomProperties;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock* block)
{
    if (block == nullptr) {
        ClearPropertyBlock();
        return;
    }
    if (block == m_CustomProperties)
        return;
    MaterialPropertyBlock& own = GetOrCreatePropertyBlock();
    own = *block;
    own.ComputeHash();
}

void Renderer::ClearPropertyBlock()
{
    delete m_CustomProperties;
    m_CustomProperties = nullptr;
}

// ---- Sorting ----

void Renderer::UpdateSortingLayerValue()
{
    TagManager* tags = GetTagManagerPtr();
    m_SortingLayerValue = tags != nullptr ? SInt16(tags->SortingLayerIDToIndex(UInt32(m_SortingLayerID))) : SInt16(0);
}

void Renderer::SetSortingLayerID(SInt32 id)
{
    if (id == m_SortingLayerID)
        return;
    m_SortingLayerID = id;
    UpdateSortingLayerValue();
    UpdateSortKey();
}

void Renderer::SetSortingLayerName(const std::string& name)
{
    TagManager* tags = GetTagManagerPtr();
    SetSortingLayerID(tags != nullptr ? SInt32(tags->SortingLayerNameToID(name)) : 0);
}

void Renderer::SetSortingOrder(SInt16 order)
{
    if (order == m_SortingOrder)
        return;
    m_SortingOrder = order;
    UpdateSortKey();
}

// ---- Serialization ----

namespace {
template <class TransferFunction>
void TransferMaterialSlots(TransferFunction& transfer, dynamic_array<PPtr<Material>>& materials)
{
    std::vector<StoredMaterialReference> stored(materials.size());
    for (size_t i = 0; i < materials.size(); ++i)
        stored[i].instanceID = materials[i].GetInstanceID();
    transfer.Transfer(stored, "m_Materials");
    if constexpr (!TransferFunction::kIsWriting) {
        materials.resize_uninitialized(stored.size());
        for (size_t i = 0; i < stored.size(); ++i)
            materials[i] = PPtr<Material>::FromInstanceID(stored[i].instanceID);
    }
}

// A vector as stored: "Vector4f" {x, y, z, w}.
struct StoredVector4 {
    Vector4f& value;
    static const char* GetTypeString() { return "Vector4f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
        transfer.Transfer(value.z, "z");
        transfer.Transfer(value.w, "w");
    }
};

template <class TransferFunction>
void TransferVector4(TransferFunction& transfer, Vector4f& value, const char* name)
{
    StoredVector4 stored{value};
    transfer.Transfer(stored, name);
}

template <class TransferFunction>
void TransferFlag(TransferFunction& transfer, UInt8& flag, const char* name)
{
    bool value = flag != 0;
    transfer.Transfer(value, name);
    if constexpr (TransferFunction::kIsReading)
        flag = value ? 1 : 0;
}
}  // namespace

template <class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (kIsRemapKind<TransferFunction>) {
        TransferMaterialSlots(transfer, m_Materials);
        transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot");
        transfer.Transfer(m_ProbeAnchor, "m_ProbeAnchor");
        m_LightProbeUsage = m_LightProbeUsage == 1 ? 1 : 0;
        return;
    } else {
        TransferFlag(transfer, m_Enabled, "m_Enabled");
        transfer.AlignTo4();
        transfer.Transfer(m_CastShadows, "m_CastShadows");
        TransferFlag(transfer, m_ReceiveShadows, "m_ReceiveShadows");
        transfer.AlignTo4();
        transfer.Transfer(m_LightmapIndex, "m_LightmapIndex");
        transfer.Transfer(m_LightmapIndexDynamic, "m_LightmapIndexDynamic");
        TransferVector4(transfer, m_LightmapST, "m_LightmapTilingOffset");
        TransferVector4(transfer, m_LightmapSTDynamic, "m_LightmapTilingOffsetDynamic");
        TransferMaterialSlots(transfer, m_Materials);
        transfer.Transfer(m_SubsetIndices, "m_SubsetIndices");
        transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot");
        UInt8 useProbes = m_LightProbeUsage == 1 ? 1 : 0;
        TransferFlag(transfer, useProbes, "m_UseLightProbes");
        m_LightProbeUsage = useProbes;
        transfer.AlignTo4();
        transfer.Transfer(m_ReflectionProbeUsage, "m_ReflectionProbeUsage");
        transfer.Transfer(m_ProbeAnchor, "m_ProbeAnchor");
        transfer.AlignTo4();
        transfer.Transfer(m_SortingLayerID, "m_SortingLayerID");
        transfer.Transfer(m_SortingOrder, "m_SortingOrder");
        transfer.AlignTo4();
    }
}

// ---- Class ----

void Renderer::InitializeClass()
{
    RegisterMessageHandler(Renderer::GetClassIDStatic(), kOnTransformChanged, HandleTransformChanged,
                           kMessageParameterInt);
    RegisterMessageHandler(Renderer::GetClassIDStatic(), kOnLayersChanged, HandleLayersChanged, 0);
    CreateRendererScene();
    CreateIntermediateRendererPools();
    CreateLODGroupManager();
}

void Renderer::PostInitializeClass()
{
    Vexil::GameObject& holder = CreateGameObject("", false, Object::kHideAndDontSave, "Transform", nullptr);
    s_IdentityTransform = holder.GetTransformPtr();
}

void Renderer::CleanupClass()
{
    // Destroyed here unless shutdown already did (never loaded back: it has no file).
    Object* identity = InstanceIDToObject(s_IdentityTransform.GetInstanceID(), kInstanceIDToObjectNoLoad);
    if (identity != nullptr)
        DestroyObjectImmediate(static_cast<Transform*>(identity)->GetGameObjectPtr());
    s_IdentityTransform = PPtr<Transform>();
    DestroyRendererScene();
    DestroyIntermediateRendererPools();
    DestroyLODGroupManager();
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Renderer, 25, true)
VEXIL_INSTANTIATE_TRANSFERS(Renderer)

namespace {

Renderer* FirstRenderer(Vexil::GameObject& gameObject)
{
    return static_cast<Renderer*>(gameObject.FindComponentDerivedFrom(Renderer::GetClassIDStatic()));
}

}  // namespace

bool GetFirstRendererWorldAABB(Vexil::GameObject& gameObject, AABB& out)
{
    Renderer* renderer = FirstRenderer(gameObject);
    if (renderer == nullptr)
        return false;
    out = renderer->GetWorldAABB();
    return true;
}

bool GetFirstRendererLocalAABB(Vexil::GameObject& gameObject, AABB& local, Matrix4x4f& localToWorld)
{
    Renderer* renderer = FirstRenderer(gameObject);
    if (renderer == nullptr)
        return false;
    renderer->GetWorldAABB();
    local = renderer->GetTransformInfo().localAABB;
    localToWorld = renderer->GetTransformInfo().worldMatrix;
    return true;
}
