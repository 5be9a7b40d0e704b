/*
 * Keeps the name tables for tags, layers and sorting layers, and moves their user-defined part
 * through the transfer system. Both reading paths start with ResetToDefaults and only then
 * register stored names; since a first registration wins, stored data cannot displace a built-in
 * name. Tags live in two maps, one per look-up direction, while layers pair a map with a fixed
 * array indexed by number. The sorting layers are a plain vector with a cached position of the
 * entry whose ID is 0, so that position has to be found again whenever the vector changes.
 */
#include "Runtime/Objects/TagManager.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/Internal/SceneTransferHelpers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"

#include <cstdio>

namespace {

// The look-ups return references, so a miss needs a string that outlives the call.
const std::string kEmptyString;

// The stored layout marks both name lists with meta flag 0x800.
constexpr UInt32 kTagListMetaFlags = 0x800;

struct BuiltinName {
    UInt32 number;
    const char* name;
};
// In registration order.
const BuiltinName kBuiltinTags[] = {{0, "Untagged"},   {1, "Respawn"},        {2, "Finish"}, {3, "EditorOnly"},
                                    {5, "MainCamera"}, {7, "GameController"}, {6, "Player"}};
// Numbers 3, 6 and 7 get no name here, and stored data cannot fill them either, because it starts
// at layer 8.
const BuiltinName kBuiltinLayers[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};

// The field names of the 32 layers in version-1 data.
void FormatVersion1LayerName(int index, char (&buffer)[64])
{
    // The number is the layer's absolute index in both forms: 7 gives "Builtin Layer 7" and 8
    // gives "User Layer 8", not "User Layer 0".
    snprintf(buffer, sizeof(buffer), index < TagManager::kFirstUserLayer ? "Builtin Layer %d" : "User Layer %d", index);
}

}  // namespace

// Nothing is registered here: even the built-in names are absent until ResetToDefaults or a read
// runs.
TagManager::TagManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_StringToTag(VexilNew<ResourceMap<std::string, UInt32>>(kMemResource)),
      m_TagToString(VexilNew<ResourceMap<UInt32, std::string>>(kMemResource)),
      m_StringToLayer(VexilNew<ResourceMap<std::string, UInt32>>(kMemResource)),
      m_DefaultSortingLayerIndex(0)
{
}

TagManager::~TagManager()
{
    VexilDelete(m_StringToTag, kMemResource);
    VexilDelete(m_TagToString, kMemResource);
    VexilDelete(m_StringToLayer, kMemResource);
    for (std::string& name : m_LayerNames)
        name.clear();
}

bool TagManager::ClassFlagQuery() const { return true; }
void TagManager::TagManagerHook() {}

// A miss is -1 because 0 is a real tag, "Untagged".
SInt32 TagManager::StringToTag(const std::string& name) const
{
    const auto found = m_StringToTag->find(name);
    return found != m_StringToTag->end() ? SInt32(found->second) : -1;
}

const std::string& TagManager::TagToString(UInt32 tagNumber) const
{
    const auto found = m_TagToString->find(tagNumber);
    return found != m_TagToString->end() ? found->second : kEmptyString;
}

SInt32 TagManager::LayerNameToIndex(const std::string& name) const
{
    // The empty string can be a key: stored layers are registered even when unnamed, so "" then
    // finds the first unnamed user layer.
    const auto found = m_StringToLayer->find(name);
    return found != m_StringToLayer->end() ? SInt32(found->second) : -1;
}

const std::string& TagManager::LayerIndexToName(UInt32 index) const
{
    VEXIL_FAIL_IF_OBJECT_V(index >= UInt32(kLayerCount), GetInstanceID(), kEmptyString, "Layer index out of bounds");
    return m_LayerNames[index];
}

UInt32 TagManager::SortingLayerNameToID(const std::string& name) const
{
    // The result 0 is also the ID of the default layer, so callers cannot tell an unknown name
    // from "Default".
    if (name.empty())
        return 0;
    for (const SortingLayerEntry& entry : m_SortingLayers) {
        if (entry.name == name)
            return entry.uniqueID;
    }
    return 0;
}

SInt32 TagManager::SortingLayerIDToIndex(UInt32 uniqueID) const
{
    if (uniqueID == 0)
        return 0;
    // Positions count from the default entry. With stored IDs 7, 0, 9 the default index is 1, so
    // ID 7 gives 0 - 1 = -1 and ID 9 gives 2 - 1 = 1. An unknown ID falls through to 0, the
    // default layer's own position.
    for (size_t i = 0; i < m_SortingLayers.size(); ++i) {
        if (m_SortingLayers[i].uniqueID == uniqueID)
            return SInt32(i) - m_DefaultSortingLayerIndex;
    }
    return 0;
}

void TagManager::RegisterTag(UInt32 tagNumber, const std::string& name)
{
    // The two directions are inserted independently, so one can succeed while the other is
    // refused. Registering 20000 as "Player" leaves the name at 6, yet 20000 still translates to
    // "Player".
    if (!m_StringToTag->insert({name, tagNumber}).second && !name.empty())
        LogMessage(("Default GameObject Tag: " + name + " already registered").c_str(), 0, "", __LINE__, kLogModeLog,
                   GetInstanceID());
    if (!m_TagToString->insert({tagNumber, name}).second)
        LogMessage(("Default GameObject Tag for name: " + name + " already registered").c_str(), 0, "", __LINE__,
                   kLogModeLog, GetInstanceID());
}

void TagManager::RegisterLayer(UInt32 index, const std::string& name)
{
    // Callers pass 0-31; anything else would name a layer that does not exist and write past the names.
    VEXIL_ASSERT(index < UInt32(kLayerCount));
    // This test protects the array access below even when execution continues past the assertion.
    if (index >= UInt32(kLayerCount))
        return;
    if (!m_StringToLayer->insert({name, index}).second && !name.empty())
        LogMessage(("Default GameObject BitMask: " + name + " already registered").c_str(), 0, "", __LINE__,
                   kLogModeLog, GetInstanceID());
    // An empty slot counts as free, so a layer registered without a name can still be named later.
    if (!m_LayerNames[index].empty())
        LogMessage(("Default GameObject BitMask for name: " + name + " already registered").c_str(), 0, "", __LINE__,
                   kLogModeLog, GetInstanceID());
    else
        m_LayerNames[index] = name;
}

void TagManager::ResetToDefaults()
{
    // Registration does not overwrite, so everything is emptied first; a leftover entry would
    // otherwise win over a built-in one.
    m_StringToTag->clear();
    m_TagToString->clear();
    m_StringToLayer->clear();
    for (std::string& name : m_LayerNames)
        name.clear();
    m_SortingLayers.assign(1, SortingLayerEntry{"Default", 0});
    m_DefaultSortingLayerIndex = 0;
    for (const BuiltinName& tag : kBuiltinTags)
        RegisterTag(tag.number, tag.name);
    for (const BuiltinName& layer : kBuiltinLayers)
        RegisterLayer(layer.number, layer.name);
}

void TagManager::EnsureDefaultSortingLayer()
{
    bool hasDefault = false;
    for (const SortingLayerEntry& entry : m_SortingLayers)
        hasDefault = hasDefault || entry.uniqueID == 0;
    // Inserting in front moves every other entry up by one, which is why the cached index is
    // recomputed afterwards. An empty list gains the entry as well.
    if (!hasDefault)
        m_SortingLayers.insert(m_SortingLayers.begin(), SortingLayerEntry{"Default", 0});
    ResetDefaultSortingLayerIndex();
}

void TagManager::ResetDefaultSortingLayerIndex()
{
    m_DefaultSortingLayerIndex = 0;
    // If several entries have ID 0, the first one counts.
    for (size_t i = 0; i < m_SortingLayers.size(); ++i) {
        if (m_SortingLayers[i].uniqueID == 0) {
            m_DefaultSortingLayerIndex = SInt32(i);
            return;
        }
    }
}

std::vector<std::string> TagManager::CollectUserTags() const
{
    std::vector<std::string> tags;
    // The map is ordered by number, so the walk starts at the first tag from 20000 on and stops
    // after 30000. Only names are collected, not numbers: tags 20000 and 20002 are stored as two
    // names and read back as 20000 and 20001.
    for (auto it = m_TagToString->lower_bound(kFirstUserTag); it != m_TagToString->end() && it->first <= kLastUserTag;
         ++it)
        tags.push_back(it->second);
    return tags;
}

void TagManager::RegisterStoredTags(const std::vector<std::string>& tags)
{
    // Numbers count only the named tags: an empty entry takes no number.
    UInt32 next = kFirstUserTag;
    // A name that is already taken still uses up a number: with {"Enemy", "", "Player"}, "Player"
    // is registered under 20001 although the name keeps pointing at 6.
    for (const std::string& tag : tags) {
        if (!tag.empty())
            RegisterTag(next++, tag);
    }
}

// The position in the list is the layer index. A shorter list leaves the remaining layers unnamed,
// and entries past 31 are ignored.
void TagManager::RegisterStoredLayers(const std::vector<std::string>& layers)
{
    // Built-in layers cannot be renamed by data.
    for (size_t i = kFirstUserLayer; i < size_t(kLayerCount) && i < layers.size(); ++i)
        RegisterLayer(UInt32(i), layers[i]);
}

template <class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (kIsRemapKind<TransferFunction>) {
        return;  // no references
    } else if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // This kind has its own path because stored fields may be absent or in the version-1
        // layout.
        TransferCheckedRead(transfer);
    } else if constexpr (TransferFunction::kIsReading) {
        transfer.DeclareVersion(2);
        ResetToDefaults();
        std::vector<std::string> tags;
        transfer.Transfer(tags, "tags", kTagListMetaFlags);
        RegisterStoredTags(tags);
        std::vector<std::string> layers(m_LayerNames, m_LayerNames + kLayerCount);
        transfer.Transfer(layers, "layers", kTagListMetaFlags);
        RegisterStoredLayers(layers);
        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
        // Has to follow the transfer, which can bring a list without ID 0 or with that entry at
        // another position.
        EnsureDefaultSortingLayer();
    } else {
        // Write and type tree.
        transfer.DeclareVersion(2);
        std::vector<std::string> tags = CollectUserTags();
        transfer.Transfer(tags, "tags", kTagListMetaFlags);
        // All 32 names are written, built-in and empty ones included, because the reader
        // identifies a layer by its position.
        std::vector<std::string> layers(m_LayerNames, m_LayerNames + kLayerCount);
        transfer.Transfer(layers, "layers", kTagListMetaFlags);
        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    }
}

void TagManager::TransferCheckedRead(CheckedReadTransfer& transfer)
{
    transfer.DeclareVersion(2);
    ResetToDefaults();
    std::vector<std::string> tags;
    transfer.Transfer(tags, "tags", kTagListMetaFlags);
    // The answer concerns the latest Transfer call, so it has to be asked before the next field is
    // transferred.
    if (transfer.DidReadLastField())
        RegisterStoredTags(tags);

    if (transfer.StoredVersionIs(1)) {
        for (int i = 0; i < kLayerCount; ++i) {
            char fieldName[64];
            FormatVersion1LayerName(i, fieldName);
            std::string name = m_LayerNames[i];
            transfer.Transfer(name, fieldName);
            // Built-in fields are read too, but their values are dropped.
            if (transfer.DidReadLastField() && i >= kFirstUserLayer)
                RegisterLayer(UInt32(i), name);
        }
    } else {
        std::vector<std::string> layers(m_LayerNames, m_LayerNames + kLayerCount);
        transfer.Transfer(layers, "layers", kTagListMetaFlags);
        // Without the field, the vector still holds the current names; registering those would
        // enter the empty string as layer 8.
        if (transfer.DidReadLastField())
            RegisterStoredLayers(layers);
    }
    // When the data has no such field, the single default entry from ResetToDefaults remains.
    transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    EnsureDefaultSortingLayer();
}

VEXIL_IMPLEMENT_OBJECT_CLASS(TagManager, 78, false)
