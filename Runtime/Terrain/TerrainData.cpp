/*
 * Carries a terrain asset from loading to teardown by passing each step to its splat, tree, detail
 * and heightmap parts in a fixed order. The loading thread prepares base-map pixels and the detail
 * atlas, and the main-thread awake then completes them and tells the users to rebuild. Users are
 * kept as a sorted list of instance IDs, which the insert, erase and lookup methods share and the
 * notification walks.
 */
#include "Runtime/Terrain/TerrainData.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/Tree.h"

#include <algorithm>

namespace Vexil {

namespace {

constexpr int kTerrainDataClassID = 156;

// Null maps to 0, so the three set methods below handle it like an ordinary key.
SInt32 TerrainUserID(GameObject* user) { return user != nullptr ? user->GetInstanceID() : 0; }

}  // namespace

// The detail part takes the tree part's address because it reads and writes the tree instances and
// prototypes within its own record.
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
    m_DetailDatabase.RefreshPrototypes();
    m_SplatDatabase.AwakeFromLoad();
    // The tree refresh tells every user once, the asset once more: every user rebuilds what it drew.
    m_TreeDatabase.RefreshPrototypes();
    NotifyUsers(kTerrainFlushEverythingImmediately);
    m_Heightmap.RebuildPhysics();
}

void TerrainData::MainThreadCleanup()
{
    NotifyUsers(kTerrainWillBeDestroyed);
    m_SplatDatabase.MainThreadCleanup();
    m_TreeDatabase.ReleaseRecords();
    m_DetailDatabase.ReleaseAtlas();
    Super::MainThreadCleanup();
}

void TerrainData::NotifyUsers(SInt32 flags)
{
    // Users may leave the set while they are told: the walk checks the set's end at every step.
    for (size_t i = 0; i < m_Users.size(); ++i) {
        // The list holds IDs rather than pointers, so a user that was destroyed without being
        // erased resolves to null and is skipped.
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

void TerrainData::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    // The base maps read the grid's size: a grid that does not validate is emptied before they do.
    m_Heightmap.Validate(GetName(), GetInstanceID());
    m_SplatDatabase.ThreadedAwakeFromLoad();
    m_DetailDatabase.ThreadedPrepare();
}

// Damaged data: trees of a prototype that does not exist and detail layers naming one are dropped.
void TerrainData::CheckConsistency()
{
    Super::CheckConsistency();
    // Trees refer to prototypes by index: with two prototypes, a tree of index 3 is erased.
    m_TreeDatabase.ValidateTrees();
    m_DetailDatabase.ValidateDetails();
}

// The call order is the stored field order. Trees travel inside the detail record, and the user
// list is not stored, so it starts empty after a load.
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
    // Keeps the order the binary searches rely on: adding 7 to 4, 9 stops at 9 and inserts before
    // it, while adding 9 again changes nothing.
    auto found = std::lower_bound(m_Users.begin(), m_Users.end(), id);
    if (found == m_Users.end() || *found != id)
        m_Users.insert(found, id);
}

void TerrainData::EraseUser(GameObject* user)
{
    const SInt32 id = TerrainUserID(user);
    auto found = std::lower_bound(m_Users.begin(), m_Users.end(), id);
    // The search returns the next larger ID when the wanted one is absent: erasing 7 from 4, 9
    // lands on 9, which must stay.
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
    SetClassLifecycleCallbacks(Vexil::Tree::GetClassIDStatic(), &Vexil::Tree::RegisterClass,
                               &Vexil::Tree::InitializeClass, nullptr, nullptr);
}
