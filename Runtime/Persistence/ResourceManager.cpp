#include "Runtime/Persistence/ResourceManager.h"

#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Persistence/Internal/StoredPathMap.h"
#include "Runtime/Persistence/PersistentManager.h"

#include <algorithm>
#include <set>
#include <type_traits>

namespace {

constexpr int kTransilScriptClassID = 115;

}  // namespace

template <class TransferFunction>
void ResourceManager_Dependency::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Object, "m_Object");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
}

ResourceManager::ResourceManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

ResourceManager::~ResourceManager() = default;

bool ResourceManager::ClassFlagQuery() const { return true; }

template <class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);

    TransferPathMap(transfer, m_Container, "m_Container");

    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    if constexpr (TransferFunction::kIsReading)
        SortDependentAssets();
}

void ResourceManager::SortDependentAssets()
{
    std::sort(m_DependentAssets.begin(), m_DependentAssets.end(),
              [](const ResourceManager_Dependency& a, const ResourceManager_Dependency& b) {
                  return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
              });
}

ResourceManager::Range ResourceManager::GetPathRange(const std::string& path) const
{
    const LabeledString lowered = ToLower(path);
    return m_Container.equal_range(std::string(lowered.data(), lowered.size()));
}

const ResourceManager_Dependency* ResourceManager::FindDependencies(SInt32 instanceID) const
{
    const auto found = std::lower_bound(
        m_DependentAssets.begin(), m_DependentAssets.end(), instanceID,
        [](const ResourceManager_Dependency& record, SInt32 key) { return record.m_Object.GetInstanceID() < key; });
    return found != m_DependentAssets.end() && found->m_Object.GetInstanceID() == instanceID ? &*found : nullptr;
}

void ResourceManager::PreloadDependencies(SInt32 instanceID, SerializedClassIDQuery serializedClassID)
{
    // Each pass walks depth first, loading each dependency before descending into it. The walk keeps its own
    // stack: the graph comes from data, and a long chain must not exhaust the thread's stack.
    struct Frame {
        SInt32 instanceID;
        size_t next;  // index of the next dependency to take
    };
    for (int pass = 0; pass < 2; ++pass) {
        const bool scriptsOnly = pass == 0;
        std::set<SInt32> visited;
        std::vector<Frame> stack;
        auto enter = [&](SInt32 id) {
            if (visited.count(id) != 0 || FindDependencies(id) == nullptr)
                return;
            visited.insert(id);
            stack.push_back({id, 0});
        };
        enter(instanceID);
        while (!stack.empty()) {
            // Looked up again each step: loading may run code, and the records are reached only by ID.
            const ResourceManager_Dependency* record = FindDependencies(stack.back().instanceID);
            if (record == nullptr || stack.back().next >= record->m_Dependencies.size()) {
                stack.pop_back();
                continue;
            }
            const SInt32 dependency = record->m_Dependencies[stack.back().next++].GetInstanceID();
            if (!scriptsOnly || serializedClassID(dependency) == kTransilScriptClassID)
                PPtrToObject(dependency);
            enter(dependency);
        }
    }
}

ResourceManager* GetResourceManagerPtr() { return GetManagerInSlot<ResourceManager>(ManagerContext::kResourceManager); }

ResourceManager& GetResourceManager() { return *GetResourceManagerPtr(); }

VEXIL_IMPLEMENT_OBJECT_CLASS(ResourceManager, 147, false)

namespace {
SInt32 StoredClassID(SInt32 instanceID)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr ? manager->GetSerializedClassID(instanceID) : -1;
}
}  // namespace

void ResourceManager::PreloadDependencies(SInt32 instanceID) { PreloadDependencies(instanceID, StoredClassID); }
