#pragma once
// ResourceManager: the global manager that maps the resource paths built into the player to their assets,
// and records for each such asset the assets it needs loaded first. Loaded with the project's global
// managers; read only at run time. Main thread.
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// One asset reachable by path and the assets it depends on.
struct ResourceManager_Dependency {
    PPtr<Object> m_Object;
    std::vector<PPtr<Object>> m_Dependencies;

    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class ResourceManager : public GlobalGameManager {
    VEXIL_DECLARE_OBJECT_CLASS(ResourceManager, GlobalGameManager)
public:
    // Keys compared byte-wise as stored; entries of one key keep their insertion order.
    typedef std::multimap<std::string, PPtr<Object>> Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;
    typedef std::vector<ResourceManager_Dependency> DependentAssets;
    // The class an object is stored with, read without loading it (the persistent manager's answer).
    typedef SInt32 (*SerializedClassIDQuery)(SInt32 instanceID);

    ResourceManager(MemoryLabel label, ObjectCreationMode mode);
    ~ResourceManager() override;

    bool ClassFlagQuery() const override;

    // The entries whose key equals the path lowered to ASCII lower case, in container order.
    Range GetPathRange(const std::string& path) const;

    // Loads every asset reachable through the recorded dependencies of the asset: scripts in a first pass,
    // everything in a second. An asset without a record of its own is loaded but not descended into.
    void PreloadDependencies(SInt32 instanceID);
    // The same walk with the stored class of each dependency asked through the query.
    void PreloadDependencies(SInt32 instanceID, SerializedClassIDQuery serializedClassID);

    Container& GetContainer() { return m_Container; }
    // Sorted by m_Object after every read; whoever fills it otherwise sorts it with SortDependentAssets.
    DependentAssets& GetDependentAssets() { return m_DependentAssets; }
    void SortDependentAssets();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // The record of the asset; null when it has none.
    const ResourceManager_Dependency* FindDependencies(SInt32 instanceID) const;

    DependentAssets m_DependentAssets;
    Container m_Container;
};

// The manager of manager-context slot 12; null while the slot is empty.
ResourceManager* GetResourceManagerPtr();
// The caller knows the manager is loaded.
ResourceManager& GetResourceManager();
