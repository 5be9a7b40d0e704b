#pragma once
// BaseRenderer: what culling and the render loops know of anything that can be drawn (the renderer components
// and the one-frame intermediate renderers): its world transform and bounds, lightmap and probe settings,
// shadow flags, sort key and visibility byte, and the questions the loops ask it per material slot.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

class Material;
class MaterialPropertyBlock;
class Transform;
struct BatchGroup;
struct ShaderChannelAssignment;

// The renderer kinds (the renderer type byte).
enum RendererType : uint8_t {
    kRendererUnknown = 0,
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererLegacyParticle = 5,
    kRendererParticleSystem = 8,
    kRendererIntermediate = 10,
};

// Material's class ID (the materials library is above this one: materials are held by reference only).
constexpr int kMaterialClassID = 21;

// A renderer's two lightmap indices, static and dynamic, 16 bits each as saved. An index below
// kLightmapIndexLimit names a lightmap. 65535 (kNoLightmapIndex) is "not lightmapped", -1 to GetLightmapIndexInt.
// 65534 marks a renderer lightmapped without naming a lightmap: it reads as an index to GetLightmapIndexInt (culling
// that leaves lightmapped renderers out leaves it out too), and a static index of 65534 draws with no lightmap.
constexpr uint16_t kLightmapIndexLimit = 65534;
constexpr uint16_t kNoLightmapIndex = 65535;

// How a renderer casts shadows (its saved m_CastShadows byte); other values cast as kShadowCastingOn does.
enum ShadowCastingMode : uint8_t {
    kShadowCastingOff = 0,
    kShadowCastingOn = 1,
    kShadowCastingShadowsOnly = 3,  // casts, but no camera draws it
};

// Default sort key: sorting layer value 0 and order 0.
constexpr uint32_t kDefaultRendererSortKey = 0x80008000u;
// ((layer value + 32768) << 16) + (order + 32768), wrapping.
inline uint32_t MakeRendererSortKey(int32_t layerValue, int32_t order)
{
    return (uint32_t(layerValue + 32768) << 16) + uint32_t(order + 32768);
}

// What culling copies into each visible entry: the world matrix, the world and local boxes, and the transform
// type bits of the local-to-world computation (the loops read the odd-negative-scale bit).
struct TransformInfo {
    Matrix4x4f worldMatrix;
    AABB worldAABB;
    AABB localAABB;
    uint32_t transformType;
};

class BaseRenderer {
public:
    explicit BaseRenderer(RendererType type);
    virtual ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // Draws one material slot's sub-mesh with the pass already applied.
    virtual void Render(int subsetIndex, const ShaderChannelAssignment& channels) = 0;
    // Whether the loops may hand this renderer to RenderBatch together with others.
    virtual bool CanRenderBatch() const;
    virtual void RenderBatch(const BatchGroup& group, const ShaderChannelAssignment& channels);
    virtual void BecameVisible();
    virtual void BecameInvisible();
    virtual int GetLayer() const = 0;
    // Subtracted from the sorting distance.
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Material> GetMaterial(int slot) const = 0;
    // Which sub-mesh a slot draws: the slot itself unless statically batched.
    virtual int GetSubsetIndex(int slot) const { return slot; }
    // The combined mesh's instance ID of a statically batched renderer; 0 otherwise.
    virtual int GetStaticBatchIndex() const { return 0; }
    virtual uint32_t GetMeshBatchKey() const;
    virtual uint16_t GetSortingGroupKey() const { return 0; }
    // False while a terrain's tree component has marked the renderer as one of its trees.
    virtual bool IsNotTree() const { return true; }
    // Refreshes the transform information from the renderer's source; the caller clears the dirty bytes.
    virtual void UpdateTransformInfo() = 0;

    // Rebuilds the transform information when either dirty byte is set, then clears both.
    const AABB& GetWorldAABB();
    const TransformInfo& GetTransformInfo() const { return m_TransformInfo; }
    TransformInfo& GetWritableTransformInfo() { return m_TransformInfo; }
    bool IsTransformDirty() const { return m_TransformDirty != 0; }
    bool IsBoundsDirty() const { return m_BoundsDirty != 0; }
    void ClearDirtyBytes()
    {
        m_TransformDirty = 0;
        m_BoundsDirty = 0;
    }

    RendererType GetRendererType() const { return RendererType(m_RendererType); }
    bool IsVisibleInScene() const { return m_IsVisibleInScene != 0; }
    uint32_t GetSortKey() const { return m_SortKey; }
    // The canvas's one-frame renderers take their canvas's sorting layer and order.
    void SetSortKey(uint32_t key) { m_SortKey = key; }
    const MaterialPropertyBlock* GetCustomProperties() const { return m_CustomProperties; }

    // A ShadowCastingMode.
    uint8_t GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(uint8_t mode) { m_CastShadows = mode; }
    bool GetReceiveShadows() const { return m_ReceiveShadows != 0; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive ? 1 : 0; }
    int32_t GetReflectionProbeUsage() const { return m_ReflectionProbeUsage; }
    void SetReflectionProbeUsage(int32_t usage) { m_ReflectionProbeUsage = usage; }
    int32_t GetLightProbeUsage() const { return m_LightProbeUsage; }
    void SetLightProbeUsage(int32_t usage) { m_LightProbeUsage = usage; }
    PPtr<Transform> GetProbeAnchor() const { return m_ProbeAnchor; }
    void SetProbeAnchor(PPtr<Transform> anchor) { m_ProbeAnchor = anchor; }
    // Usage 1: the light-probe cell the renderer was last found in (-1 none), kept between frames; usage 2: the
    // probe's index.
    int32_t GetLightProbeSearchHint() const { return m_LightProbeSearchHint; }
    void SetLightProbeSearchHint(int32_t hint) { m_LightProbeSearchHint = hint; }

    // which: 0 static, 1 dynamic. -1 for "not lightmapped".
    int GetLightmapIndexInt(int which = 0) const
    {
        const uint16_t index = which == 0 ? m_LightmapIndex : m_LightmapIndexDynamic;
        return index == kNoLightmapIndex ? -1 : int(index);
    }
    // Either index names a lightmap.
    bool HasAnyLightmap() const
    {
        return m_LightmapIndex < kLightmapIndexLimit || m_LightmapIndexDynamic < kLightmapIndexLimit;
    }
    // -1 and out-of-range values store "not lightmapped"; out-of-range values other than -1 are logged.
    void SetLightmapIndexInt(int value, int which = 0);
    const Vector4f& GetLightmapST(int which = 0) const { return which == 0 ? m_LightmapST : m_LightmapSTDynamic; }
    void SetLightmapST(const Vector4f& scaleOffset, int which = 0);

protected:
    // What the render loops read of every renderer they draw comes first, in the 64 bytes the vtable pointer
    // starts: a loop visiting renderers in sorted order then waits for one cache line of this part, not three.
    // The transform information, which the cull copies once per frame, and the lightmap scale-offsets follow.
    uint16_t m_LightmapIndex;
    uint16_t m_LightmapIndexDynamic;
    uint8_t m_RendererType;
    uint8_t m_CastShadows;  // a ShadowCastingMode
    uint8_t m_ReceiveShadows;
    uint8_t m_IsVisibleInScene;
    uint8_t m_TransformDirty;
    uint8_t m_BoundsDirty;
    int32_t m_ReflectionProbeUsage;
    MaterialPropertyBlock* m_CustomProperties;  // owned: freed with the renderer
    uint32_t m_SortKey;
    int32_t m_LightProbeUsage;  // 0 off, 1 on, 2 the second probe mode
    int32_t m_LightProbeSearchHint;
    PPtr<Transform> m_ProbeAnchor;
    Vector4f m_LightmapST;         // scale x, y, offset x, y
    Vector4f m_LightmapSTDynamic;  // the same for the realtime lightmap
    TransformInfo m_TransformInfo;
};
