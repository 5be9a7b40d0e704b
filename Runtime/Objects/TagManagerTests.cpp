// Tags, layers and sorting layers: built-in names, look-ups, duplicates, and the stored layout through every
// transfer kind, version-1 data and corrupted counts.
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/TestSupport/ManagerTestSupport.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

#include <cstdio>
#include <cstring>

namespace TagManagerTestsFile {

using namespace ManagerTest;
using ObjectTest::LogCapture;

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Builds a complete list of 32 names, as version-2 data stores it. Slots that are neither built in
// nor given stay empty.
std::vector<std::string> LayerList(std::initializer_list<std::pair<int, const char*>> named)
{
    std::vector<std::string> layers(32);
    const char* builtins[8] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", ""};
    for (int i = 0; i < 8; ++i)
        layers[size_t(i)] = builtins[i];
    // Applied after the built-in names, so a test can also store a changed name below 8, such as
    // {1, "Renamed"}.
    for (const auto& [index, name] : named)
        layers[size_t(index)] = name;
    return layers;
}

struct StoredSortingLayer {
    const char* name;
    UInt32 id;
};

// The stored layout, built by hand: tags, layers, sorting layers.
std::vector<UInt8> TagData(bool swapped, const std::vector<std::string>& tags, const std::vector<std::string>& layers,
                           std::initializer_list<StoredSortingLayer> sorting)
{
    // With `swapped` the same values are laid out in the opposite byte order, so one set of
    // expectations serves both.
    StreamBuilder builder(swapped);
    builder.Strings(tags).Strings(layers).Int(UInt32(sorting.size()));
    for (const StoredSortingLayer& layer : sorting)
        builder.String(layer.name).Int(layer.id);
    return builder.Bytes();
}

class TagManagerTest : public ManagerSystemTest {
protected:
    void SetUp() override
    {
        ManagerSystemTest::SetUp();
        m_Tags = Make<TagManager>();
        // The constructor registers no names, so the tests would otherwise start with empty
        // tables.
        m_Tags->ResetToDefaults();
    }
    TagManager* m_Tags = nullptr;
};
}  // namespace

TEST_F(TagManagerTest, DefaultsNameTheBuiltInTagsLayersAndSortingLayer)
{
    struct Case {
        const char* name;
        SInt32 tag;
        SInt32 layer;
    };
    // A -1 marks a name that does not exist in that table: "Default" is a layer but no tag,
    // "Player" the reverse. The empty name misses in both, as the defaults register no unnamed
    // layer.
    const Case kCases[] = {{"Untagged", 0, -1},       {"Respawn", 1, -1},    {"Finish", 2, -1},
                           {"EditorOnly", 3, -1},     {"MainCamera", 5, -1}, {"Player", 6, -1},
                           {"GameController", 7, -1}, {"Default", -1, 0},    {"TransparentFX", -1, 1},
                           {"Ignore Raycast", -1, 2}, {"Water", -1, 4},      {"UI", -1, 5},
                           {"Nope", -1, -1},          {"", -1, -1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_Tags->StringToTag(c.name), c.tag);
        EXPECT_EQ(m_Tags->LayerNameToIndex(c.name), c.layer);
        // The reverse look-up runs only for real numbers; -1 cast to unsigned would ask for
        // 0xFFFFFFFF.
        if (c.tag >= 0) {
            EXPECT_EQ(m_Tags->TagToString(UInt32(c.tag)), c.name);
        }
        if (c.layer >= 0) {
            EXPECT_EQ(m_Tags->LayerIndexToName(UInt32(c.layer)), c.name);
        }
    }
    // Tag 4 and layer 3 are gaps between built-in numbers, and 31 is a user layer nobody has
    // named.
    EXPECT_EQ(m_Tags->TagToString(4), "");
    EXPECT_EQ(m_Tags->LayerIndexToName(3), "");
    EXPECT_EQ(m_Tags->LayerIndexToName(31), "");
    ASSERT_EQ(m_Tags->GetSortingLayers().size(), 1u);
    EXPECT_EQ(m_Tags->GetSortingLayers()[0], (SortingLayerEntry{"Default", 0}));
    EXPECT_EQ(m_Tags->SortingLayerNameToID("Default"), 0u);
    EXPECT_TRUE(m_Tags->ClassFlagQuery());

    LogCapture log;
    // 32 is the first index past the names, and 0xFFFFFFFF is what a caller's -1 turns into. Both
    // must give the empty string instead of reading the array.
    EXPECT_EQ(m_Tags->LayerIndexToName(32), "");
    EXPECT_EQ(m_Tags->LayerIndexToName(0xFFFFFFFFu), "");
    EXPECT_TRUE(Contains(log.Stop(), "Layer index out of bounds"));
}

TEST_F(TagManagerTest, DuplicateRegistrationsAreLoggedAndTheFirstWins)
{
    LogCapture log;
    // The name is taken and the number is new, so only the look-up by name refuses it.
    m_Tags->RegisterTag(20000, "Player");
    // The reverse case: the number is taken and the name is new, so tag 5 stays "MainCamera".
    m_Tags->RegisterTag(5, "Hero");
    m_Tags->RegisterLayer(9, "Ground");
    // The name "Ground" already leads to 9, but slot 10 is free and takes it. Two layers then
    // share a name, and the look-up by name answers with the first.
    m_Tags->RegisterLayer(10, "Ground");
    // Slot 9 is occupied, so its name stays "Ground".
    m_Tags->RegisterLayer(9, "Sky");
    const std::string text = log.Stop();
    EXPECT_TRUE(Contains(text, "Default GameObject Tag: Player already registered")) << text;
    EXPECT_TRUE(Contains(text, "Default GameObject Tag for name: Hero already registered")) << text;
    EXPECT_TRUE(Contains(text, "Default GameObject BitMask: Ground already registered")) << text;
    EXPECT_TRUE(Contains(text, "Default GameObject BitMask for name: Sky already registered")) << text;
    EXPECT_EQ(m_Tags->StringToTag("Player"), 6);
    EXPECT_EQ(m_Tags->TagToString(20000), "Player");  // the number was new
    EXPECT_EQ(m_Tags->TagToString(5), "MainCamera");
    EXPECT_EQ(m_Tags->LayerNameToIndex("Ground"), 9);
    EXPECT_EQ(m_Tags->LayerIndexToName(10), "Ground");
    EXPECT_EQ(m_Tags->LayerIndexToName(9), "Ground");

    // An index beyond the 32 layers is a caller's bug: it is reported, and no memory past the names is written.
    LogCapture outside;
    m_Tags->RegisterLayer(40, "Outside");
    EXPECT_TRUE(Contains(outside.Stop(), "Assertion failed"));
    EXPECT_EQ(m_Tags->LayerNameToIndex("Outside"), -1);
    // Goes through all 32 slots to show that the refused name did not land in another layer.
    for (UInt32 i = 0; i < 32; ++i)
        EXPECT_NE(m_Tags->LayerIndexToName(i), "Outside");
}

TEST_F(TagManagerTest, TypeTreeNamesTheStoredFields)
{
    TypeTree tree;
    // Nothing is read or written here; the tree comes from the same Transfer method that handles
    // the data, so this test pins the field names, their order and the version that stored files
    // depend on.
    GenerateTypeTreeForObject(*m_Tags, tree, 0);
    EXPECT_STREQ(tree.Root().GetName(), "Base");
    EXPECT_STREQ(tree.Root().GetTypeName(), "TagManager");
    EXPECT_EQ(tree.Root().GetNode().m_Version, 2);
    EXPECT_EQ(ChildNames(tree, ""), (std::vector<std::string>{"tags", "layers", "m_SortingLayers"}));
    EXPECT_EQ(ChildNames(tree, "m_SortingLayers.Array.data"), (std::vector<std::string>{"name", "uniqueID"}));
    // Each row gives a path, its type, its size (-1 where the size varies) and its flags. The flag
    // 0x800 passed for the two name lists is expected on their inner nodes too, while the sorting
    // layers go without it.
    const SerializationTest::TypeTreeFieldCase kCases[] = {
        {"tags", "vector", -1, 0x800},
        {"tags.Array", "Array", -1, 0x800},
        {"tags.Array.data", "string", -1, 0x800},
        {"layers", "vector", -1, 0x800},
        {"layers.Array.data", "string", -1, 0x800},
        {"m_SortingLayers", "vector", -1, 0},
        {"m_SortingLayers.Array.data", "SortingLayerEntry", -1, 0},
        {"m_SortingLayers.Array.data.name", "string", -1, 0},
        {"m_SortingLayers.Array.data.uniqueID", "unsigned int", 4, 0x4000},
    };
    ASSERT_NO_FATAL_FAILURE(SerializationTest::ExpectTypeTreeFields(tree, kCases));
    // Masks out the one bit, so this holds whatever other flags the node carries.
    EXPECT_EQ(tree.Root().FindByPath("m_SortingLayers").GetNode().m_MetaFlag & 0x800, 0u);
}

TEST_F(TagManagerTest, StoredUserNamesRegisterAndBuiltInsCannotChange)
{
    // Both rounds read into the same object. The second still gives "Enemy" the number 20000,
    // because each read resets the tables first.
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        // Every odd entry tests one rule: an empty tag, a tag named like a built-in one, new names
        // for layers 3 and 1, and a user layer that repeats the built-in name "Water".
        const std::vector<UInt8> bytes =
            TagData(swapped, {"Enemy", "", "Pickup", "Player"},
                    LayerList({{3, "Hidden"}, {1, "Renamed"}, {8, "Ground"}, {12, "Water"}}),
                    {{"Back", 7}, {"Default", 0}, {"Front", 9}});
        LogCapture log;
        // The returned count equals the size of the data, so the read consumed the stream exactly.
        EXPECT_EQ(ReadObject(*m_Tags, bytes, swapped), SInt64(bytes.size()));
        const std::string text = log.Stop();
        EXPECT_TRUE(Contains(text, "Default GameObject Tag: Player already registered")) << text;

        EXPECT_EQ(m_Tags->StringToTag("Enemy"), 20000);
        EXPECT_EQ(m_Tags->StringToTag("Pickup"), 20001);  // the empty name took no number
        EXPECT_EQ(m_Tags->StringToTag("Player"), 6);
        EXPECT_EQ(m_Tags->LayerNameToIndex("Ground"), 8);
        EXPECT_EQ(m_Tags->LayerNameToIndex("Hidden"), -1);  // layers below 8 are not read
        EXPECT_EQ(m_Tags->LayerIndexToName(1), "TransparentFX");
        // Layer 12 keeps its stored name, yet the name itself still leads to layer 4, which was
        // registered first.
        EXPECT_EQ(m_Tags->LayerIndexToName(12), "Water");
        EXPECT_EQ(m_Tags->LayerNameToIndex("Water"), 4);
        EXPECT_EQ(m_Tags->LayerNameToIndex(""), 9);  // the first unnamed user layer
        // The stored IDs are 7, 0, 9, so the default entry sits at index 1 and the positions
        // around it are -1 and 1. The unknown ID 42 gets the default's position, 0.
        EXPECT_EQ(m_Tags->GetDefaultSortingLayerIndex(), 1);
        EXPECT_EQ(m_Tags->SortingLayerIDToIndex(7), -1);
        EXPECT_EQ(m_Tags->SortingLayerIDToIndex(9), 1);
        EXPECT_EQ(m_Tags->SortingLayerIDToIndex(0), 0);
        EXPECT_EQ(m_Tags->SortingLayerIDToIndex(42), 0);
        EXPECT_EQ(m_Tags->SortingLayerNameToID("Front"), 9u);
        EXPECT_EQ(m_Tags->SortingLayerNameToID(""), 0u);
    }
}

TEST_F(TagManagerTest, WriteStoresUserTagsAllLayersAndSortingLayersAndReadsBackIdentically)
{
    // The two tags are already in number order and the built-in layer names are unchanged, so
    // writing the object back can reproduce these bytes exactly.
    const std::vector<UInt8> stored =
        TagData(false, {"Enemy", "Pickup"}, LayerList({{8, "Ground"}, {31, "Last"}}), {{"Back", 7}, {"Default", 0}});
    ReadObject(*m_Tags, stored, false);
    m_Tags->RegisterTag(30001, "OutOfRange");  // beyond the user range: not written
    // Together with 30001 this brackets the stored range from both sides: 19999 is one below its
    // first number.
    m_Tags->RegisterTag(19999, "Below");
    EXPECT_EQ(WriteObject(*m_Tags), stored);

    // Checked read with the layout of today's data.
    TypeTree tree;
    // Describes the data's layout to the checked read, which finds fields by name instead of
    // relying on their order alone.
    GenerateTypeTreeForObject(*m_Tags, tree, kTypeTreeForComparison);
    // This object gets no ResetToDefaults call from the test; the checked read has to make it.
    TagManager* checked = Make<TagManager>();
    ReadObjectChecked(*checked, stored, tree);
    EXPECT_EQ(checked->StringToTag("Pickup"), 20001);
    EXPECT_EQ(checked->LayerIndexToName(31), "Last");
    EXPECT_EQ(checked->GetDefaultSortingLayerIndex(), 1);
    EXPECT_EQ(WriteObject(*checked), stored);
}

TEST_F(TagManagerTest, SortingLayersWithoutTheDefaultGainItInFront)
{
    const std::vector<UInt8> bytes = TagData(false, {}, LayerList({}), {{"Back", 7}, {"Front", 9}});
    ReadObject(*m_Tags, bytes, false);
    // The added entry takes index 0 and pushes "Back" to 1 and "Front" to 2, so ID 9 ends up at
    // position 2 - 0 = 2.
    const std::vector<SortingLayerEntry> expected = {{"Default", 0}, {"Back", 7}, {"Front", 9}};
    EXPECT_EQ(m_Tags->GetSortingLayers(), expected);
    EXPECT_EQ(m_Tags->GetDefaultSortingLayerIndex(), 0);
    EXPECT_EQ(m_Tags->SortingLayerIDToIndex(9), 2);
}

TEST_F(TagManagerTest, CorruptedCountsAreRefusedBeforeAnythingGrows)
{
    std::vector<UInt8> bytes = TagData(false, {"Enemy"}, LayerList({{8, "Ground"}}), {{"Default", 0}});
    const UInt32 huge = 0x7FFFFFF0u;
    // The stream starts with the number of tags, so this makes the very first list claim far more
    // elements than the data holds.
    memcpy(&bytes[0], &huge, 4);
    LogCapture log;
    ReadObject(*m_Tags, bytes, false);
    EXPECT_TRUE(Contains(log.Stop(), "is corrupted"));
    EXPECT_EQ(m_Tags->TagToString(20000), "");
    // The defaults were registered before the damaged list was read, and the refusal does not undo
    // them.
    EXPECT_EQ(m_Tags->StringToTag("Player"), 6);  // the defaults stand
    EXPECT_EQ(m_Tags->LayerIndexToName(0), "Default");
    // Stops the test here if the list is empty, since the next line indexes into it.
    ASSERT_FALSE(m_Tags->GetSortingLayers().empty());
    EXPECT_EQ(m_Tags->GetSortingLayers()[size_t(m_Tags->GetDefaultSortingLayerIndex())].uniqueID, 0u);

    // A truncated stream: every field past the end reads as zero-filled.
    std::vector<UInt8> cut = TagData(false, {"Enemy"}, LayerList({{8, "Ground"}}), {{"Default", 0}});
    // Twelve bytes end long before the 32 layer names, so neither the layers nor the sorting
    // layers can come from the data.
    cut.resize(12);
    LogCapture cutLog;
    ReadObject(*m_Tags, cut, false);
    EXPECT_TRUE(Contains(cutLog.Stop(), "is corrupted"));
    EXPECT_EQ(m_Tags->StringToTag("MainCamera"), 5);
    EXPECT_EQ(m_Tags->LayerIndexToName(8), "");
    // Reading no sorting layers must still leave one entry, the default that
    // EnsureDefaultSortingLayer guarantees.
    EXPECT_EQ(m_Tags->GetSortingLayers().size(), 1u);
}

TEST_F(TagManagerTest, RemapVisitsNothing)
{
    EXPECT_EQ(ObjectTest::CountRemapVisits(*m_Tags), 0);
    // The remap kind returns before any reset or registration, so the tables must be as they were.
    EXPECT_EQ(m_Tags->StringToTag("Player"), 6);
}

namespace {
// Version-1 data: the layers as 32 separate string fields.
struct Version1TagData {
    std::vector<std::string> tags;
    std::string layers[32];
    // Reports the manager's own type name, so the declared tree looks like that of a stored
    // TagManager.
    static const char* GetTypeString() { return "TagManager"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // No version is declared before this field, which is what makes the data count as version
        // 1; the test asserts it.
        transfer.Transfer(tags, "tags");
        for (int i = 0; i < 32; ++i) {
            char name[64];
            // These names have to match the ones TagManager asks for, because the checked read
            // looks fields up by name. As there, the index is absolute: the first user field is
            // "User Layer 8".
            snprintf(name, sizeof(name), i < 8 ? "Builtin Layer %d" : "User Layer %d", i);
            transfer.Transfer(layers[i], name);
        }
    }
};

// Version-2 data that stores none of the fields.
struct Version2NoData {
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Declaring version 2 sends the checked read to the branch with a single "layers" list,
        // where it then finds no such field.
        transfer.DeclareVersion(2);
    }
};
}  // namespace

TEST_F(TagManagerTest, CheckedReadOfVersionOneDataReadsTheSeparateLayerFields)
{
    Version1TagData old;
    old.tags = {"Enemy"};
    // A changed name for a built-in layer. The field is read, but layer 2 must keep "Ignore
    // Raycast".
    old.layers[2] = "Renamed";
    old.layers[12] = "Twelve";
    TypeTree tree;
    SerializationTest::DeclareStoredTypeTree(old, "TagManager", tree);
    // Guards the premise: with any other version the separate layer fields would not be read at
    // all, and the checks below would test the wrong branch.
    ASSERT_EQ(tree.Root().GetNode().m_Version, 1);
    const std::vector<UInt8> bytes = SerializationTest::WriteToBytes(old, "TagManager");
    ReadObjectChecked(*m_Tags, bytes, tree);
    EXPECT_EQ(m_Tags->StringToTag("Enemy"), 20000);
    EXPECT_EQ(m_Tags->LayerNameToIndex("Twelve"), 12);
    EXPECT_EQ(m_Tags->LayerIndexToName(2), "Ignore Raycast");
    // The stored data has no sorting layers: the default one stays.
    ASSERT_EQ(m_Tags->GetSortingLayers().size(), 1u);
    EXPECT_EQ(m_Tags->GetDefaultSortingLayerIndex(), 0);

    // Stored data without "tags": the user tags keep to what ResetToDefaults leaves.
    TypeTree layersOnly;
    Version2NoData none;
    SerializationTest::DeclareStoredTypeTree(none, "TagManager", layersOnly);
    // Registered by hand so that there is something to lose: the read has to drop it even though
    // the data has no tags of its own.
    m_Tags->RegisterTag(20005, "Old");
    // An empty stream is enough, since the tree declares no fields to take bytes from.
    ReadObjectChecked(*m_Tags, {}, layersOnly);
    EXPECT_EQ(m_Tags->StringToTag("Old"), -1);
    EXPECT_EQ(m_Tags->StringToTag("Player"), 6);
    // The name "Twelve" from the first read must be gone as well, which shows that layers are also
    // reset when their list is absent.
    EXPECT_EQ(m_Tags->LayerIndexToName(12), "");
}

}  // namespace TagManagerTestsFile
