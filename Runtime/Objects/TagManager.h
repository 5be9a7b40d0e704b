#pragma once
// TagManager: the global manager that names what game objects and renderers refer to by number: tags (a
// game object's 16-bit tag), the 32 layers and the sorting layers (renderers store a sorting layer's unique
// ID). Built-in names always come from ResetToDefaults; stored data adds user tags, layers 8-31 and the
// sorting layers. Main thread.
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialization/LabelAllocator.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// One sorting layer: stored as "name" (string) then "uniqueID" (unsigned int), aligned after.
struct SortingLayerEntry {
    std::string name;
    UInt32 uniqueID = 0;

    static const char* GetTypeString() { return "SortingLayerEntry"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(uniqueID, "uniqueID");
        transfer.AlignTo4();
    }
    bool operator==(const SortingLayerEntry& other) const { return name == other.name && uniqueID == other.uniqueID; }
};

class TagManager : public GlobalGameManager {
    VEXIL_DECLARE_OBJECT_CLASS(TagManager, GlobalGameManager)
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kFirstUserLayer = 8;
    static constexpr UInt32 kFirstUserTag = 20000;
    static constexpr UInt32 kLastUserTag = 30000;

    TagManager(MemoryLabel label, ObjectCreationMode mode);
    ~TagManager() override;

    bool ClassFlagQuery() const override;
    // Appended after GameManager's two; does nothing.
    virtual void TagManagerHook();

    // -1 / the empty string / 0 when nothing is registered under the key.
    SInt32 StringToTag(const std::string& name) const;
    const std::string& TagToString(UInt32 tagNumber) const;
    SInt32 LayerNameToIndex(const std::string& name) const;
    // An index of 32 or more logs "Layer index out of bounds".
    const std::string& LayerIndexToName(UInt32 index) const;
    UInt32 SortingLayerNameToID(const std::string& name) const;
    // The layer's position relative to "Default": negative for layers drawn before it.
    SInt32 SortingLayerIDToIndex(UInt32 uniqueID) const;

    // Duplicates are logged and ignored: the first registration wins.
    void RegisterTag(UInt32 tagNumber, const std::string& name);
    // Callers pass 0 to 31; another index is asserted and changes nothing.
    void RegisterLayer(UInt32 index, const std::string& name);
    void ResetToDefaults();
    // Puts {"Default", 0} in front when no entry has ID 0, then finds the default entry again.
    void EnsureDefaultSortingLayer();

    const std::vector<SortingLayerEntry>& GetSortingLayers() const { return m_SortingLayers; }
    SInt32 GetDefaultSortingLayerIndex() const { return m_DefaultSortingLayerIndex; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    template <class Key, class Value>
    using ResourceMap = std::map<Key, Value, std::less<Key>, LabelAllocator<std::pair<const Key, Value>, kMemResource>>;

    // The user tags in ascending number (only those 20000 to 30000).
    std::vector<std::string> CollectUserTags() const;
    // Registers stored user tags and layers 8-31 after ResetToDefaults.
    void RegisterStoredTags(const std::vector<std::string>& tags);
    void RegisterStoredLayers(const std::vector<std::string>& layers);
    void ResetDefaultSortingLayerIndex();
    void TransferCheckedRead(CheckedReadTransfer& transfer);

    ResourceMap<std::string, UInt32>* m_StringToTag;
    ResourceMap<UInt32, std::string>* m_TagToString;
    ResourceMap<std::string, UInt32>* m_StringToLayer;
    std::string m_LayerNames[kLayerCount];
    std::vector<SortingLayerEntry> m_SortingLayers;
    SInt32 m_DefaultSortingLayerIndex;
};
