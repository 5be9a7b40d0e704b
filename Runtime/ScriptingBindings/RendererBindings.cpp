// Renderers (enabled state, material slots, bounds, sorting, property blocks), mesh filters, and the native
// blocks behind script property blocks.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptingExceptions.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include "Platform/Transil/Array.h"

#include <algorithm>
#include <atomic>

namespace VexilEngine::Bindings {

namespace {

// The block a script property block owns. Scripts hold one reference through m_Ptr; a renderer takes a copy of
// the entries, never a reference. The last release frees it: the decrement is atomic so it may run anywhere,
// and the binding gate keeps the free itself on the main thread, where the runtime runs finalizers.
struct ScriptPropertyBlock {
    // Starts at one, which is the reference that the script wrapper holds from
    // MaterialPropertyBlock_InitBlock on.
    std::atomic<int32_t> references{1};
    ::MaterialPropertyBlock block;
};
// Allocation and release must name the same label, so both take it from here.
constexpr MemoryLabel kPropertyBlockLabel = kMemShader;

void Release(ScriptPropertyBlock* shared)
{
    // fetch_sub returns the count before the decrement, so 1 means this call dropped the last
    // reference. The acquire-release order makes writes by earlier releasers visible before the
    // block is deleted.
    if (shared->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        VexilDelete(shared, kPropertyBlockLabel);
}

// Gives null both for a null wrapper and for one whose block is already destroyed. Callers decide
// what that means: BlockRef raises, Renderer_SetPropertyBlock clears, and DestroyBlock does
// nothing.
ScriptPropertyBlock* BlockOf(MaterialPropertyBlock* self)
{
    return self != nullptr ? reinterpret_cast<ScriptPropertyBlock*>(self->m_Ptr) : nullptr;
}

::MaterialPropertyBlock& BlockRef(MaterialPropertyBlock* self)
{
    ScriptPropertyBlock* shared = BlockOf(self);
    if (shared == nullptr)
        RaiseNullReferenceException("GetRef");
    return shared->block;
}

::Renderer& Self(Renderer* self) { return GetNative<::Renderer>(self); }

// A material reference as the renderer stores it: the instance ID when it resolves to a material, else 0.
SInt32 ResolvedMaterialID(Object* wrapper)
{
    if (wrapper == nullptr || wrapper->m_InstanceID == 0)
        return 0;
    // The lookup goes by ID rather than through the wrapper's native pointer, so an ID that finds
    // no material ends up as 0, an empty slot.
    Vexil::Material* material = PPtr<Vexil::Material>::FromInstanceID(wrapper->m_InstanceID);
    return material != nullptr ? material->GetInstanceID() : 0;
}

Material* MaterialWrapper(SInt32 instanceID)
{
    return WrapperOf<Material>(static_cast<Vexil::Material*>(PPtr<Vexil::Material>::FromInstanceID(instanceID)));
}

// The wrappers of the renderer's materials, slot by slot as material(renderer, slot) gives each.
template <class SlotMaterial>
Transil::ArrayBase* MaterialWrappers(Renderer* self, SlotMaterial material)
{
    ::Renderer& renderer = Self(self);
    // The array is sized once from the material count and the loop runs to that length, so element
    // i is always the material of slot i.
    auto* array = Transil::Array<Material*>::New(renderer.GetMaterialCount());
    for (int32_t i = 0; i < array->Length(); ++i)
        array->Set(i, MaterialWrapper(material(renderer, i).GetInstanceID()));
    return array;
}

// Shared by both single-material setters. A renderer without slots gets one; a renderer with three
// keeps all three, and only slot 0 changes. A null material stores ID 0 in the slot instead of
// removing it.
void SetSlotZero(Renderer* self, Material* value)
{
    ::Renderer& renderer = Self(self);
    renderer.SetMaterialCount(std::max(renderer.GetMaterialCount(), 1));
    renderer.SetMaterial(PPtr<::Material>::FromInstanceID(value != nullptr ? value->m_InstanceID : 0), 0);
}

void SetSlots(Renderer* self, Transil::ArrayBase* value)
{
    ::Renderer& renderer = Self(self);
    // Checked before the renderer is touched, so a null array raises and leaves the old materials
    // in place.
    if (value == nullptr)
        RaiseNullReferenceException("material array is null");
    auto* materials = reinterpret_cast<Transil::Array<Object*>*>(value);
    // The array replaces the whole list. Given a material and a null, a renderer with three slots
    // ends with two, the second holding ID 0; an empty array leaves no slots.
    renderer.SetMaterialCount(materials->Length());
    for (int32_t i = 0; i < materials->Length(); ++i)
        renderer.SetMaterial(PPtr<::Material>::FromInstanceID(ResolvedMaterialID(materials->Get(i))), i);
}

}  // namespace

// ---- Renderer ----

int32_t Renderer_get_enabled(Renderer* self) { return Self(self).GetEnabled() ? 1 : 0; }
void Renderer_set_enabled(Renderer* self, int32_t value) { Self(self).SetEnabled(value != 0); }
void Renderer_set_castShadows(Renderer* self, int32_t value)
{
    // Scripts pass a plain flag here, so only the on and off modes can be chosen through this
    // binding.
    Self(self).SetCastShadows(value != 0 ? kShadowCastingOn : kShadowCastingOff);
}
void Renderer_set_receiveShadows(Renderer* self, int32_t value) { Self(self).SetReceiveShadows(value != 0); }

Material* Renderer_get_material(Renderer* self)
{
    // Goes through GetInstantiatedMaterial, whereas the sharedMaterial getter reads the slot with
    // GetMaterial.
    return MaterialWrapper(Self(self).GetInstantiatedMaterial(0).GetInstanceID());
}

// Setting material and setting sharedMaterial do the same thing; the two properties differ only in
// their getters.
void Renderer_set_material(Renderer* self, Material* value) { SetSlotZero(self, value); }
void Renderer_set_sharedMaterial(Renderer* self, Material* value) { SetSlotZero(self, value); }

Material* Renderer_get_sharedMaterial(Renderer* self)
{
    ::Renderer& renderer = Self(self);
    // With no slots there is nothing to read at index 0, so the script gets null.
    return renderer.GetMaterialCount() > 0 ? MaterialWrapper(renderer.GetMaterial(0).GetInstanceID()) : nullptr;
}

Transil::ArrayBase* Renderer_get_materials(Renderer* self)
{
    return MaterialWrappers(self,
                            [](::Renderer& renderer, int32_t slot) { return renderer.GetInstantiatedMaterial(slot); });
}

Transil::ArrayBase* Renderer_get_sharedMaterials(Renderer* self)
{
    return MaterialWrappers(self, [](::Renderer& renderer, int32_t slot) { return renderer.GetMaterial(slot); });
}

void Renderer_set_materials(Renderer* self, Transil::ArrayBase* value) { SetSlots(self, value); }
void Renderer_set_sharedMaterials(Renderer* self, Transil::ArrayBase* value) { SetSlots(self, value); }

Bounds Renderer_get_bounds(Renderer* self)
{
    const AABB& box = Self(self).GetWorldAABB();
    // Centre and extents are copied into a new value, so the script's bounds do not follow later
    // changes to the renderer's box.
    return Bounds{Vector3{box.m_Center.x, box.m_Center.y, box.m_Center.z},
                  Vector3{box.m_Extent.x, box.m_Extent.y, box.m_Extent.z}};
}

int32_t Renderer_get_isVisible(Renderer* self) { return Self(self).IsVisibleInScene() ? 1 : 0; }

void Renderer_SetPropertyBlock(Renderer* self, MaterialPropertyBlock* properties)
{
    ::Renderer& renderer = Self(self);
    // A null or already destroyed block removes the renderer's overrides. Otherwise the entries
    // are copied, so values added to the block later reach the renderer only after another call.
    ScriptPropertyBlock* shared = BlockOf(properties);
    if (shared == nullptr)
        renderer.ClearPropertyBlock();
    else
        renderer.SetPropertyBlock(&shared->block);
}

void Renderer_set_sortingLayerName(Renderer* self, Transil::String* value)
{
    Self(self).SetSortingLayerName(ToUtf8(value));
}
int32_t Renderer_get_sortingLayerID(Renderer* self) { return Self(self).GetSortingLayerID(); }
void Renderer_set_sortingLayerID(Renderer* self, int32_t value) { Self(self).SetSortingLayerID(value); }
int32_t Renderer_get_sortingOrder(Renderer* self) { return Self(self).GetSortingOrder(); }
// The low 16 bits, as a signed value: 40000 is stored as -25536.
void Renderer_set_sortingOrder(Renderer* self, int32_t value)
{
    Self(self).SetSortingOrder(static_cast<SInt16>(static_cast<UInt16>(value)));
}

// ---- SkinnedMeshRenderer ----

namespace {
::SkinnedMeshRenderer& Skin(SkinnedMeshRenderer* self) { return GetNative<::SkinnedMeshRenderer>(self); }
}  // namespace

Transil::ArrayBase* SkinnedMeshRenderer_get_bones(SkinnedMeshRenderer* self)
{
    const dynamic_array<PPtr<::Transform>>& bones = Skin(self).GetBones();
    // The array has the length and order of the renderer's bone list, so index i names the same
    // bone on both sides.
    auto* array = Transil::Array<Transform*>::New(int32_t(bones.size()));
    for (size_t i = 0; i < bones.size(); ++i)
        array->Set(int32_t(i), WrapperOf<Transform>(static_cast<::Transform*>(bones[i])));
    return array;
}

// Replaces the whole bone list; a null array counts as an empty one.
void SkinnedMeshRenderer_set_bones(SkinnedMeshRenderer* self, Transil::ArrayBase* value)
{
    ::SkinnedMeshRenderer& renderer = Skin(self);
    dynamic_array<PPtr<::Transform>> bones(kMemTempAlloc);
    if (value != nullptr) {
        auto* elements = reinterpret_cast<Transil::Array<Object*>*>(value);
        bones.resize_initialized(size_t(elements->Length()), PPtr<::Transform>());
        for (int32_t i = 0; i < elements->Length(); ++i) {
            // A null element keeps its place as ID 0. Dropping it would shift the bones after it:
            // with hip, null, knee, the knee must stay at index 2.
            Object* bone = elements->Get(i);
            bones[size_t(i)] = PPtr<::Transform>::FromInstanceID(bone != nullptr ? bone->m_InstanceID : 0);
        }
    }
    renderer.SetBones(bones);
}

int32_t SkinnedMeshRenderer_get_quality(SkinnedMeshRenderer* self) { return Skin(self).GetQuality(); }
void SkinnedMeshRenderer_set_quality(SkinnedMeshRenderer* self, int32_t value) { Skin(self).SetQuality(value); }

Mesh* SkinnedMeshRenderer_get_sharedMesh(SkinnedMeshRenderer* self) { return WrapperOf<Mesh>(Skin(self).GetMesh()); }
void SkinnedMeshRenderer_set_sharedMesh(SkinnedMeshRenderer* self, Mesh* value)
{
    ::SkinnedMeshRenderer& renderer = Skin(self);
    ::Object* mesh = GetNativeOrNull(value);
    // The ID is taken from the native mesh, so a wrapper without one clears the mesh just as null
    // does.
    renderer.SetMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
}

void SkinnedMeshRenderer_INTERNAL_get_localBounds(SkinnedMeshRenderer* self, Bounds* value)
{
    const AABB box = Skin(self).GetLocalAABB();
    *value = Bounds{Vector3{box.m_Center.x, box.m_Center.y, box.m_Center.z},
                    Vector3{box.m_Extent.x, box.m_Extent.y, box.m_Extent.z}};
}

void SkinnedMeshRenderer_INTERNAL_set_localBounds(SkinnedMeshRenderer* self, Bounds* value)
{
    // The script's extents go straight into the box's extent with no halving or doubling, which
    // matches the getter above.
    Skin(self).SetLocalAABB(AABB(Vector3f(value->m_Center.x, value->m_Center.y, value->m_Center.z),
                                 Vector3f(value->m_Extents.x, value->m_Extents.y, value->m_Extents.z)));
}

float SkinnedMeshRenderer_GetBlendShapeWeight(SkinnedMeshRenderer* self, int32_t index)
{
    // The cast makes a negative index a very large one: -1 arrives as 4294967295. The setter below
    // converts its index the same way.
    return Skin(self).GetBlendShapeWeight(UInt32(index));
}
void SkinnedMeshRenderer_SetBlendShapeWeight(SkinnedMeshRenderer* self, int32_t index, float value)
{
    Skin(self).SetBlendShapeWeight(UInt32(index), value);
}

// ---- MeshFilter ----

Mesh* MeshFilter_get_mesh(MeshFilter* self)
{
    return WrapperOf<Mesh>(GetNative<::MeshFilter>(self).GetInstantiatedMesh());
}

void MeshFilter_set_mesh(MeshFilter* self, Mesh* value)
{
    ::MeshFilter& filter = GetNative<::MeshFilter>(self);
    ::Object* mesh = GetNativeOrNull(value);
    filter.SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
}

Mesh* MeshFilter_get_sharedMesh(MeshFilter* self)
{
    return WrapperOf<Mesh>(static_cast<::Mesh*>(GetNative<::MeshFilter>(self).GetMeshPPtr()));
}

void MeshFilter_set_sharedMesh(MeshFilter* self, Mesh* value)
{
    // Passes the ID recorded in the wrapper without looking up the native mesh, unlike
    // MeshFilter_set_mesh.
    GetNative<::MeshFilter>(self).SetSharedMesh(value != nullptr ? value->m_InstanceID : 0);
}

// ---- MaterialPropertyBlock ----

void MaterialPropertyBlock_InitBlock(MaterialPropertyBlock* self)
{
    if (self == nullptr)
        RaiseNullReferenceException("(null)");
    // The new block's single reference belongs to this wrapper until
    // MaterialPropertyBlock_DestroyBlock gives it up. The wrapper must not hold a block yet,
    // because m_Ptr is simply overwritten.
    self->m_Ptr = reinterpret_cast<intptr_t>(VexilNew<ScriptPropertyBlock>(kPropertyBlockLabel));
}

void MaterialPropertyBlock_DestroyBlock(MaterialPropertyBlock* self)
{
    ScriptPropertyBlock* shared = BlockOf(self);
    if (shared == nullptr)
        return;
    // Cleared before the release so that the wrapper never points at a freed block. A second
    // destroy then finds null and returns, and a later Add call raises through BlockRef.
    self->m_Ptr = 0;
    Release(shared);
}

void MaterialPropertyBlock_AddFloat(MaterialPropertyBlock* self, int32_t nameID, float value)
{
    // BlockRef raises for a null wrapper or a destroyed block, so nothing is added in either case.
    BlockRef(self).AddFloat(FastPropertyName(nameID), value);
}

void MaterialPropertyBlock_INTERNAL_CALL_AddVector(MaterialPropertyBlock* self, int32_t nameID, Vector4* value)
{
    BlockRef(self).AddVector(FastPropertyName(nameID), Vector4f(value->x, value->y, value->z, value->w));
}

}  // namespace VexilEngine::Bindings
