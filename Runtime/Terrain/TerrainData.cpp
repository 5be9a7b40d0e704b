#include "Runtime/Terrain/TerrainData.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Terrain/Terrain.h"

#include <algorithm>

namespace Vexil {

namespace {

constexpr int kTerrainDataClassID = 156;

SInt32 TerrainUserID(GameObject* user) { return user != nullptr ? user->GetInstanceID() : 0; }

}  // namespace

TerrainData::TerrainData(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode),
      m_SplatDatabase(this),
      m_TreeDatabase(this),
      m_DetailDatabase(this, &m_TreeDatabase),
      m_Heightmap(this)
{
}

TerrainData::~TerrainData() = default;

void TerrainData::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    m_Heightmap.Validate(GetName(), GetInstanceID());
    m_SplatDatabase.AwakeFromLoad();
    // Once for the tree prototypes' refresh, once for the asset: every user rebuilds what it drew.
    NotifyUsers(kTerrainFlushEverythingImmediately);
    NotifyUsers(kTerrainFlushEverythingImmediately);
    m_Heightmap.RebuildPhysics();
}

void TerrainData::MainThreadCleanup()
{
    NotifyUsers(kTerrainWillBeDestroyed);
    m_SplatDatabase.MainThreadCleanup();
    Super::MainThreadCleanup();
}

void TerrainData::NotifyUsers(SInt32 flags)
{
    // Users may leave the set while they are told: the walk checks the set's end at every step.
    for (size_t i = 0; i < m_Users.size(); ++i) {
        GameObject* user = PPtr<GameObject>::FromInstanceID(m_Users[i]);
        if (user == nullptr)
            continue;
        if (Component* terrain = user->FindComponentDerivedFrom(Terrain::GetClassIDStatic()))
            static_cast<Terrain*>(terrain)->OnTerrainChanged(flags);
        MessageData data;
        data.SetInt(flags);
        user->SendMessageToComponents(kOnTerrainChanged, data);
    }
}

// Damaged data: a tree of a prototype that does not exist, or a detail layer naming one, is dropped.
void TerrainData::CheckConsistency()
{
    Super::CheckConsistency();
    const SInt32 treeKinds = SInt32(m_TreeDatabase.m_Prototypes.size());
    std::vector<TreeInstance>& trees = m_TreeDatabase.m_Instances;
    const size_t treesBefore = trees.size();
    trees.erase(
        std::remove_if(trees.begin(), trees.end(),
                       [treeKinds](const TreeInstance& tree) { return tree.index < 0 || tree.index >= treeKinds; }),
        trees.end());
    if (trees.size() != treesBefore)
        VEXIL_ERROR_OBJECT(
            FormatString("Terrain data '%s': %zu trees name a tree prototype that does not exist and are "
                         "removed",
                         GetName(), treesBefore - trees.size())
                .c_str(),
            GetInstanceID());
    const size_t detailKinds = m_DetailDatabase.m_DetailPrototypes.size();
    const size_t samples = size_t(std::max(m_DetailDatabase.m_PatchSamples, SInt32(0)));
    for (DetailPatch& patch : m_DetailDatabase.m_Patches) {
        const bool damaged = std::any_of(patch.layerIndices.begin(), patch.layerIndices.end(),
                                         [detailKinds](UInt8 layer) { return size_t(layer) >= detailKinds; }) ||
                             patch.numberOfObjects.size() != patch.layerIndices.size() * samples * samples;
        if (!damaged)
            continue;
        VEXIL_ERROR_OBJECT(
            FormatString("Terrain data '%s': a detail patch names a missing detail prototype or holds the wrong number "
                         "of counts; it is emptied",
                         GetName())
                .c_str(),
            GetInstanceID());
        patch.layerIndices.clear();
        patch.numberOfObjects.clear();
    }
}

template <class TransferFunction>
void TerrainData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase", 1);
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase", 1);
    transfer.Transfer(m_Heightmap, "m_Heightmap", 1);
}

bool TerrainData::ContainsUser(GameObject* user) const
{
    return std::binary_search(m_Users.begin(), m_Users.end(), TerrainUserID(user));
}

void TerrainData::InsertUser(GameObject* user)
{
    const SInt32 id = TerrainUserID(user);
    auto found = std::lower_bound(m_Users.begin(), m_Users.end(), id);
    if (found == m_Users.end() || *found != id)
        m_Users.insert(found, id);
}

void TerrainData::EraseUser(GameObject* user)
{
    const SInt32 id = TerrainUserID(user);
    auto found = std::lower_bound(m_Users.begin(), m_Users.end(), id);
    if (found != m_Users.end() && *found == id)
        m_Users.erase(found);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(TerrainData, kTerrainDataClassID, false)
VEXIL_INSTANTIATE_TRANSFERS(TerrainData)

}  // namespace Vexil

void RegisterTerrainClassLifecycles()
{
    SetClassLifecycleCallbacks(Vexil::TerrainData::GetClassIDStatic(), &Vexil::TerrainData::RegisterClass, nullptr,
                               nullptr, nullptr);
}
