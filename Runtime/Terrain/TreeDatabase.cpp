// The tree database's run time: each prototype's prefab resolved into the mesh, material copies and billboard
// material copies the tree renderer draws with, and the after-load check of the instances.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Vexil {

namespace {

constexpr UInt32 kTreeMaterialHideFlags = 61;

// The slots are nulled after destruction, so releasing the same record twice does no harm.
void DestroyTreeMaterials(std::vector<Material*>& materials)
{
    for (Material*& material : materials) {
        if (material != nullptr)
            DestroyObjectByInstanceID(material->GetInstanceID());
        material = nullptr;
    }
}

// Only the material copies belong to the record; the mesh and the prefab are assets it merely
// refers to, and they stay alive.
void ReleaseTreeRecord(TreePrototypeRecord& record)
{
    DestroyTreeMaterials(record.materials);
    DestroyTreeMaterials(record.imposterMaterials);
}

// Copies of the source for drawing and for the imposter; false when the shader has no billboard variant.
bool SetUpTreeMaterialPair(TreePrototypeRecord& record, size_t j, Material& source)
{
    if (j >= record.materials.size())
        return true;
    static const FastPropertyName color = FastPropertyName::FromString("_Color");
    static const FastPropertyName cutoff = FastPropertyName::FromString("_Cutoff");
    // Missing properties fall back to white and to 1, the factor a cutoff of 0.5 would give; a
    // cutoff of 0.25 gives 2.
    record.colors[j] = source.HasProperty(color) ? source.GetColor(color) : ColorRGBAf(1, 1, 1, 1);
    record.halfOverCutoff[j] = source.HasProperty(cutoff) ? 0.5f / source.GetFloat(cutoff) : 1.0f;
    // The slots hold bare pointers, so earlier copies must be destroyed before they are
    // overwritten.
    if (record.materials[j] != nullptr)
        DestroyObjectByInstanceID(record.materials[j]->GetInstanceID());
    if (record.imposterMaterials[j] != nullptr)
        DestroyObjectByInstanceID(record.imposterMaterials[j]->GetInstanceID());
    // Both are copies, so the shader, colour and matrix changes below do not reach the prefab's
    // own material.
    record.materials[j] = Material::CreateWithMaterial(source, kTreeMaterialHideFlags);
    Material* imposter = Material::CreateWithMaterial(source, kTreeMaterialHideFlags);
    record.imposterMaterials[j] = imposter;
    Shader* shader = imposter->GetShader();
    Shader* billboard = shader != nullptr ? shader->FindDependencyShader("BillboardShader") : nullptr;
    // Both copies stay in the record in this case, the imposter with the source's shader;
    // SetUpRecord merely warns and still accepts the tree.
    if (billboard == nullptr)
        return false;
    imposter->AssignShader(billboard);
    imposter->SetColor(color, record.colors[j]);
    imposter->SetFloat(FastPropertyName::FromString("_HalfOverCutoff"), record.halfOverCutoff[j]);
    Matrix4x4f identity;
    identity.SetIdentity();
    imposter->SetMatrix(FastPropertyName::FromString("_TerrainEngineBendTree"), identity);
    return true;
}

}  // namespace

TreeDatabase::~TreeDatabase() = default;

// Checks everything before making copies, and sets kind to 1, which marks the record as usable,
// only once the checks have passed. A false return can leave record.prefab set, so the caller must
// discard the record, as RefreshPrototypes does.
bool TreeDatabase::SetUpRecord(TreePrototypeRecord& record, const TreePrototype& prototype)
{
    // Without an owner the messages carry ID 0.
    const SInt32 terrainID = m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
    GameObject* prefab = prototype.prefab;
    if (prefab == nullptr) {
        VEXIL_ERROR_OBJECT("A tree couldn't be loaded because the prefab is missing.", terrainID);
        return false;
    }
    if (!prefab->IsPersistent()) {
        VEXIL_ERROR_OBJECT(
            FormatString("Tree '%s' couldn't be selected because it is not an asset.", prefab->GetName()).c_str(),
            terrainID);
        return false;
    }
    record.prefab = prototype.prefab;
    MeshFilter* filter = static_cast<MeshFilter*>(prefab->FindComponentDerivedFrom(MeshFilter::GetClassIDStatic()));
    ::Renderer* renderer = static_cast<::Renderer*>(prefab->FindComponentDerivedFrom(::Renderer::GetClassIDStatic()));
    Mesh* mesh = filter != nullptr ? static_cast<Mesh*>(filter->GetMeshPPtr()) : nullptr;
    const SInt32 prefabID = prefab->GetInstanceID();
    if (mesh == nullptr || renderer == nullptr) {
        VEXIL_WARNING_OBJECT(FormatString("The tree %s couldn't be instanced because the prefab contains no valid mesh "
                                          "renderer.",
                                          prefab->GetName())
                                 .c_str(),
                             prefabID);
        return false;
    }
    const int materialCount = renderer->GetMaterialCount();
    if (materialCount == 0) {
        VEXIL_WARNING_OBJECT(
            FormatString("The tree %s couldn't be instanced because it has no material.", prefab->GetName()).c_str(),
            prefabID);
        return false;
    }
    // All slots are tested up front, because the copying loop below dereferences each source
    // without a test.
    for (int j = 0; j < materialCount; ++j) {
        if (static_cast<Material*>(PPtr<Material>::FromInstanceID(renderer->GetMaterial(j).GetInstanceID())) ==
            nullptr) {
            VEXIL_WARNING_OBJECT(FormatString("The tree %s couldn't be instanced because one of the materials is "
                                              "missing.",
                                              prefab->GetName())
                                     .c_str(),
                                 prefabID);
            return false;
        }
    }
    record.kind = 1;
    record.mesh = filter->GetMeshPPtr();
    // The four lists run in parallel, one entry per material slot; SetUpTreeMaterialPair indexes
    // them all with the same j.
    record.halfOverCutoff.assign(size_t(materialCount), 1.0f);
    record.materials.assign(size_t(materialCount), nullptr);
    record.colors.assign(size_t(materialCount), ColorRGBAf(1, 1, 1, 1));
    record.imposterMaterials.assign(size_t(materialCount), nullptr);
    for (int j = 0; j < materialCount; ++j) {
        Material* source = PPtr<Material>::FromInstanceID(renderer->GetMaterial(j).GetInstanceID());
        if (!SetUpTreeMaterialPair(record, size_t(j), *source))
            VEXIL_WARNING_OBJECT(FormatString("The tree %s must use the Nature/Soft Occlusion shader. Otherwise "
                                              "billboarding/lighting will not work correctly.",
                                              prefab->GetName())
                                     .c_str(),
                                 prefabID);
    }
    // Visible height and width are measured from the mesh's origin. Centre (1, 4, 0) and extent
    // (2, 5, 1) give a visible height of 9 and a full height of 10, so 1 lies below the foot. The
    // width is 1.9 * 3 = 5.7, since x reaches from -1 to 3, and the aspect ratio 0.57.
    record.bounds = mesh->GetBounds();
    const Vector3f c = record.bounds.m_Center;
    const Vector3f e = record.bounds.m_Extent;
    record.treeVisibleHeight = c.y + e.y;
    record.treeHeight = 2 * e.y;
    record.treeWidth = 1.9f * std::max(std::max(std::fabs(c.x - e.x), std::fabs(c.x + e.x)),
                                       std::max(std::fabs(c.z - e.z), std::fabs(c.z + e.z)));
    // A flat tree has no aspect of its own: the imposter's layout must stay finite.
    record.treeAspectRatio = record.treeHeight > 0 ? record.treeWidth / record.treeHeight : 1.0f;
    record.bendFactor = prototype.bendFactor;
    return true;
}

// Release comes before clear, since dropping the vectors would lose the pointers without
// destroying the materials. A prototype that fails gets a fresh record and keeps its place, so
// that the prototype numbers in the instances still match the records.
void TreeDatabase::RefreshPrototypes()
{
    ReleaseRecords();
    m_Records.clear();
    m_Records.resize(m_Prototypes.size());
    for (size_t i = 0; i < m_Prototypes.size(); ++i) {
        if (!SetUpRecord(m_Records[i], m_Prototypes[i])) {
            ReleaseTreeRecord(m_Records[i]);
            m_Records[i] = TreePrototypeRecord();
        }
    }
    // Sent last, so that users who rebuild in response find the new records.
    if (m_Owner != nullptr)
        m_Owner->NotifyUsers(kTerrainFlushEverythingImmediately);
}

// Changes positions and may shorten m_Instances, keeping the order of the rest; indices taken
// before, such as those in a TreeCullNode, may then no longer fit.
void TreeDatabase::ValidateTrees()
{
    const SInt32 kinds = SInt32(m_Prototypes.size());
    std::set<SInt32> removed;
    std::vector<TreeInstance> kept;
    kept.reserve(m_Instances.size());
    // A coordinate that is not a number passes std::clamp unchanged: it reads as 0 instead.
    const auto inside = [](float coordinate) {
        // Infinity also fails isfinite and becomes 0, not 1, while 1.2 becomes 1.
        return std::isfinite(coordinate) ? std::clamp(coordinate, 0.0f, 1.0f) : 0.0f;
    };
    for (TreeInstance& tree : m_Instances) {
        tree.position.x = inside(tree.position.x);
        tree.position.y = inside(tree.position.y);
        tree.position.z = inside(tree.position.z);
        // The set makes each bad index reported once: with 5 prototypes, three trees of index 7
        // are all dropped with a single message.
        if (tree.index < 0 || tree.index >= kinds)
            removed.insert(tree.index);
        else
            kept.push_back(tree);
    }
    m_Instances.swap(kept);
    const SInt32 terrainID = m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
    for (SInt32 index : removed)
        VEXIL_ERROR_OBJECT(FormatString("Tree removed: invalid prototype %d", index).c_str(), terrainID);
}

// The records themselves stay, kind included, so HasValidPrototype still counts them until
// RefreshPrototypes rebuilds the list.
void TreeDatabase::ReleaseRecords()
{
    for (TreePrototypeRecord& record : m_Records)
        ReleaseTreeRecord(record);
}

bool TreeDatabase::HasValidPrototype() const
{
    return std::any_of(m_Records.begin(), m_Records.end(),
                       [](const TreePrototypeRecord& record) { return record.kind != 0; });
}

// The width scale serves both x and z, and no rotation is applied: with scales 2 and 3 at (10, 0,
// 10), the mesh point (1, 1, 1) lands on (12, 3, 12).
Matrix4x4f TreeDatabase::GetInstanceMatrix(const Vector3f& worldPosition, const TreeInstance& instance)
{
    Matrix4x4f matrix;
    matrix.SetTRS(worldPosition, Quaternionf(0, 0, 0, 1),
                  Vector3f(instance.widthScale, instance.heightScale, instance.widthScale));
    return matrix;
}

}  // namespace Vexil
