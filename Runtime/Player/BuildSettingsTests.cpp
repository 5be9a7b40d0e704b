/*
 * Checks the build settings record against expectations built by hand: its bytes in both byte
 * orders, its type tree, reads of differing layouts, damaged counts and what AwakeFromLoad
 * derives. ExpectedNativeForm and ExpectedTypeTree spell the layout out independently of Transfer,
 * so a change to the stored fields has to be made in all three. FillDistinct supplies a record
 * whose values differ from the defaults. The layout structs further down write records under the
 * class's own name, and ReadObjectChecked matches them by the tree written with them.
 */
#include "Runtime/Player/BuildSettings.h"

#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Player/TestSupport/ManagerClassTestSupport.h"
#include "Runtime/Player/TestSupport/PlayerSettingsTestSupport.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using namespace SettingsTest;

class BuildSettingsTest : public SettingsTestBase {};

// The steps reach only 15 * 7 = 105, so the 16 bytes of a hash all differ and a misplaced byte
// shows. Seed 1 gives 1, 8, 15 and so on up to 106.
Hash128 MakeHash(UInt8 seed)
{
    Hash128 hash;
    for (int i = 0; i < 16; ++i)
        hash.bytes[i] = UInt8(seed + i * 7);
    return hash;
}

// Each value set here differs from the constructor's, so a field that a read leaves out keeps its
// default and is noticed. The third level has an empty path to cover a string of length 0.
void FillDistinct(BuildSettings& b)
{
    b.levels = {"Assets/Start.scene", "Assets/Maps/Harbour.scene", ""};
    b.preloadedPlugins = {"NativeAudio"};
    b.isDebugBuild = false;
    b.usesOnMouseEvents = false;
    b.hasClusterRendering = true;
    b.m_Version = "5.0.2p2";
    b.m_AuthToken = "token";
    // The class IDs are not in ascending order. A reader that sorted the map by key would fail the
    // comparison.
    b.runtimeClassHashes = {{129, {MakeHash(1)}}, {1, {MakeHash(50)}}};
    b.scriptHashes = {{{MakeHash(3)}, {MakeHash(9)}}};
}

// Builds the expected bytes without going through Transfer. The swapped flag picks the byte order
// of the numbers, while reserved is the value put into the bytes the class ignores.
std::vector<UInt8> ExpectedNativeForm(const BuildSettings& s, bool swapped, UInt8 reserved)
{
    ByteBuilder b(swapped);
    for (const std::vector<LabeledString>* list : {&s.levels, &s.preloadedPlugins}) {
        b.Int(SInt32(list->size()));
        for (const LabeledString& text : *list)
            b.String(text.c_str());
    }
    for (int i = 0; i < 12; ++i)
        b.Byte(reserved);
    // The third flag comes after one more reserved byte, so the four form one group: debug, mouse,
    // reserved, cluster.
    b.Bool(s.isDebugBuild).Bool(s.usesOnMouseEvents).Byte(reserved).Bool(s.hasClusterRendering).Align();
    // No Align follows the strings here, so String has to bring the padding that Transfer gets
    // from AlignTo4.
    b.String(s.m_Version.c_str()).String(s.m_AuthToken.c_str());
    b.Int(SInt32(s.runtimeClassHashes.size()));
    // Only the class ID depends on the byte order; the hash is a plain run of 16 bytes and is the
    // same in both.
    for (const RuntimeClassHashEntry& entry : s.runtimeClassHashes)
        b.Int(entry.first).Bytes(entry.second.value.bytes, 16);
    b.Int(SInt32(s.scriptHashes.size()));
    for (const ScriptHashEntry& entry : s.scriptHashes)
        b.Bytes(entry.first.value.bytes, 16).Bytes(entry.second.value.bytes, 16);
    return b.Get();
}

// A hash adds 17 nodes: its own and one per byte, each byte with its index in the name.
void AppendHashNodes(std::vector<std::string>& t, int depth, const char* name)
{
    t.push_back(std::to_string(depth) + " Hash128 " + name);
    for (int i = 0; i < 16; ++i)
        t.push_back(std::to_string(depth + 1) + " UInt8 bytes[" + std::to_string(i) + "]");
}

// Each line reads as depth, type and name. A version or "align" follows where the node has one.
std::vector<std::string> ExpectedTypeTree()
{
    std::vector<std::string> t;
    t.push_back("0 BuildSettings Base v2");
    for (const char* name : {"levels", "preloadedPlugins"}) {
        t.push_back(std::string("1 vector ") + name);
        t.push_back("2 Array Array");
        t.push_back("3 int size");
        AppendStringNodes(t, 3, "data");
    }
    // The reserved flag bytes are nodes too: a walk by the tree finds the later fields where the bytes put them.
    for (int i = 0; i < 12; ++i)
        t.push_back("1 UInt8 reserved");
    t.push_back("1 bool isDebugBuild");
    t.push_back("1 bool usesOnMouseEvents");
    t.push_back("1 UInt8 reserved");
    // The alignment is no node of its own: it marks the field transferred just before AlignTo4.
    t.push_back("1 bool hasClusterRendering align");
    AppendStringNodes(t, 1, "m_Version", true);
    AppendStringNodes(t, 1, "m_AuthToken", true);
    // The array stands directly under the map node, and each entry is a "pair" with "first" and
    // "second".
    t.push_back("1 map runtimeClassHashes");
    t.push_back("2 Array Array");
    t.push_back("3 int size");
    t.push_back("3 pair data");
    t.push_back("4 int first");
    AppendHashNodes(t, 4, "second");
    t.push_back("1 map scriptHashes");
    t.push_back("2 Array Array");
    t.push_back("3 int size");
    t.push_back("3 pair data");
    AppendHashNodes(t, 4, "first");
    AppendHashNodes(t, 4, "second");
    return t;
}

void ExpectHashesEqual(const BuildSettings& a, const BuildSettings& b)
{
    // The sizes are asserted first so the loop cannot index past the shorter list. A failed
    // assertion leaves only this helper, and the calling test goes on.
    ASSERT_EQ(a.runtimeClassHashes.size(), b.runtimeClassHashes.size());
    for (size_t i = 0; i < a.runtimeClassHashes.size(); ++i) {
        EXPECT_EQ(a.runtimeClassHashes[i].first, b.runtimeClassHashes[i].first);
        EXPECT_TRUE(a.runtimeClassHashes[i].second.value == b.runtimeClassHashes[i].second.value);
    }
    ASSERT_EQ(a.scriptHashes.size(), b.scriptHashes.size());
    for (size_t i = 0; i < a.scriptHashes.size(); ++i) {
        EXPECT_TRUE(a.scriptHashes[i].first.value == b.scriptHashes[i].first.value);
        EXPECT_TRUE(a.scriptHashes[i].second.value == b.scriptHashes[i].second.value);
    }
}

TEST_F(BuildSettingsTest, DefaultsOfAFreshObject)
{
    BuildSettings& b = *Make<BuildSettings>();
    // No awake has run, so even the list that always gets a level 0 is still empty.
    EXPECT_TRUE(b.levels.empty() && b.preloadedPlugins.empty() && b.levelFileNames.empty());
    EXPECT_TRUE(b.isDebugBuild);
    EXPECT_TRUE(b.usesOnMouseEvents);
    EXPECT_FALSE(b.hasClusterRendering);
    EXPECT_EQ(b.m_Version, "1.6.0");
    EXPECT_TRUE(b.m_AuthToken.empty());
    EXPECT_EQ(b.versionNumber, SInt32(VersionStringToNumber("1.6.0")));
}

TEST_F(BuildSettingsTest, TypeTreeDeclaresEveryFieldInStoredOrder)
{
    BuildSettings& b = *Make<BuildSettings>();
    TypeTree tree;
    GenerateObjectTypeTree(b, tree, sizeof(BuildSettings));
    // A fatal failure inside a helper returns only from that helper; this wrapper makes it stop
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(ExpectTypeTreeListing(tree, ExpectedTypeTree()));
    // The offset has to be that of the vector inside the object. This holds because TransferMap
    // enters the node by hand with the container's address instead of that of its temporary
    // wrapper.
    EXPECT_EQ(tree.Root().FindByPath("scriptHashes").FieldOffset(),
              SInt32(reinterpret_cast<char*>(&b.scriptHashes) - reinterpret_cast<char*>(&b)));
}

TEST_F(BuildSettingsTest, NativeFormIsTheStoredLayoutInBothByteOrders)
{
    BuildSettings& source = *Make<BuildSettings>();
    FillDistinct(source);
    const std::vector<UInt8> written = WriteObject(source);
    // An object has no place to keep the reserved bytes, so writing puts 0 there.
    EXPECT_EQ(written, ExpectedNativeForm(source, false, 0));

    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "native");
        // The reserved flag bytes are skipped whatever they hold and written as 0.
        const std::vector<UInt8> stored = ExpectedNativeForm(source, swapped, 0xFF);
        BuildSettings& target = *Make<BuildSettings>();
        const SInt64 consumed = swapped ? ReadObject<SwappedBinaryReadTransfer>(target, stored)
                                        : ReadObject<BinaryReadTransfer>(target, stored);
        // Equal fields alone would not reveal bytes left over at the end, so the whole input must
        // be used up.
        EXPECT_EQ(consumed, SInt64(stored.size()));
        // Writing uses the native order, so the object read from swapped bytes must give the same
        // output as the one read from native bytes.
        EXPECT_EQ(WriteObject(target), written);
        EXPECT_EQ(target.levels, source.levels);
        EXPECT_EQ(target.preloadedPlugins, source.preloadedPlugins);
        EXPECT_FALSE(target.isDebugBuild);
        EXPECT_FALSE(target.usesOnMouseEvents);
        EXPECT_TRUE(target.hasClusterRendering);
        EXPECT_EQ(target.m_Version, "5.0.2p2");
        EXPECT_EQ(target.m_AuthToken, "token");
        ExpectHashesEqual(target, source);
        // Read by the class's own type tree, as data of another layout is, the same bytes give the same object:
        // the tree places every field where the native form puts it (the reserved bytes are nodes of it).
        TypeTree tree;
        GenerateObjectTypeTree(target, tree, sizeof(BuildSettings));
        BuildSettings& byTree = *Make<BuildSettings>();
        // The tree describes the layout but not the byte order, which the flag has to tell the
        // reader.
        ReadObjectChecked(byTree, stored, tree, swapped ? UInt32(kSwapEndianess) : 0u);
        EXPECT_EQ(WriteObject(byTree), written);
    }
}

TEST_F(BuildSettingsTest, ReferenceWalkHasNothingToVisit)
{
    BuildSettings& b = *Make<BuildSettings>();
    FillDistinct(b);
    // Counts the references a walk over the object meets. The maps take part in it, but their
    // hashes and class IDs are plain values, so the count stays 0.
    EXPECT_EQ(ObjectTest::CountRemapVisits(b), 0);
    // The walk may not change the object, so it still writes the same bytes.
    EXPECT_EQ(WriteObject(b), ExpectedNativeForm(b, false, 0));
}

// A layout with fields of its own and without most of today's.
struct OtherBuildSettings {
    std::vector<LabeledString> levels{"Assets/A.scene", "Assets/B.unity"};
    SInt32 unknownField = 99;
    bool usesOnMouseEvents = false;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version differs from the class's 2, and a field unknown to the class comes first, so
        // the known ones are found by name and not by position.
        transfer.DeclareVersion(1);
        transfer.Transfer(unknownField, "unknownField");
        transfer.Transfer(levels, "levels");
        transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
        transfer.AlignTo4();
    }
};

TEST_F(BuildSettingsTest, CheckedReadSkipsUnknownFieldsAndKeepsDefaultsOfMissingOnes)
{
    OtherBuildSettings other;
    std::vector<UInt8> bytes;
    TypeTree tree;
    // The record is written under the class's name so that its tree's root matches the object it
    // is read into.
    WriteRecord(other, "BuildSettings", bytes, tree);
    BuildSettings& b = *Make<BuildSettings>();
    LogCapture log;
    ReadObjectChecked(b, bytes, tree);
    // Unknown and missing fields are normal in data of another layout, so nothing may be logged.
    EXPECT_EQ(log.Stop(), "");
    EXPECT_EQ(b.levels, other.levels);
    EXPECT_FALSE(b.usesOnMouseEvents);
    // Not stored: defaults stay, and the version number with them.
    EXPECT_TRUE(b.isDebugBuild);
    EXPECT_EQ(b.m_Version, "1.6.0");
    EXPECT_TRUE(b.preloadedPlugins.empty());
    b.AwakeFromLoad(3);
    EXPECT_EQ(b.versionNumber, SInt32(VersionStringToNumber("1.6.0")));
    // Two levels were read, so index 1 is the first that has a numbered file.
    EXPECT_EQ(b.GetLevelFileName(1), "level0");
}

// A stored "map" of a test layout: the array straight under the map node.
struct StoredClassHashMap {
    std::vector<RuntimeClassHashEntry> entries;
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // A type tree describes the shape of one element, so a default entry stands for all of
        // them and no stored data is walked. The other transfers go over the real entries.
        if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>) {
            transfer.EnterArray("Array", "Array", nullptr, 0);
            RuntimeClassHashEntry entry;
            transfer.Transfer(entry, "data");
            transfer.LeaveArray();
        } else {
            transfer.TransferSTLArray(entries);
        }
    }
};

// Today's fields without the reserved bytes, which the stored tree does not describe.
struct TodaysLayout {
    std::vector<LabeledString> levels{"Assets/One.scene"};
    std::vector<LabeledString> preloadedPlugins{"P"};
    bool isDebugBuild = false, usesOnMouseEvents = false, hasClusterRendering = true;
    LabeledString m_Version = "4.6.1f1";
    LabeledString m_AuthToken = "t";
    StoredClassHashMap runtimeClassHashes;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.DeclareVersion(2);
        transfer.Transfer(levels, "levels");
        transfer.Transfer(preloadedPlugins, "preloadedPlugins");
        transfer.Transfer(isDebugBuild, "isDebugBuild");
        transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
        transfer.Transfer(hasClusterRendering, "hasClusterRendering");
        // Without the reserved bytes the three flags take 3 bytes, so the alignment adds one here
        // before m_Version.
        transfer.AlignTo4();
        transfer.Transfer(m_Version, "m_Version");
        transfer.Transfer(m_AuthToken, "m_AuthToken");
        // scriptHashes is not written at all; after the read it must still be empty.
        transfer.Transfer(runtimeClassHashes, "runtimeClassHashes");
    }
};

TEST_F(BuildSettingsTest, CheckedReadOfTodaysLayoutFromAConsistentWriter)
{
    TodaysLayout stored;
    // Enough entries for the reader's path over equal element layouts as well.
    for (int i = 0; i < 20; ++i)
        stored.runtimeClassHashes.entries.push_back({i * 3, {MakeHash(UInt8(i))}});
    std::vector<UInt8> bytes;
    TypeTree tree;
    // Writes the bytes and the tree together, so the tree describes exactly what was stored.
    WriteRecord(stored, "BuildSettings", bytes, tree);
    BuildSettings& b = *Make<BuildSettings>();
    ReadObjectChecked(b, bytes, tree);
    EXPECT_EQ(b.levels, stored.levels);
    EXPECT_EQ(b.preloadedPlugins, stored.preloadedPlugins);
    EXPECT_FALSE(b.isDebugBuild);
    EXPECT_FALSE(b.usesOnMouseEvents);
    EXPECT_TRUE(b.hasClusterRendering);
    EXPECT_EQ(b.m_Version, "4.6.1f1");
    EXPECT_EQ(b.m_AuthToken, "t");
    ASSERT_EQ(b.runtimeClassHashes.size(), 20u);
    // The last entry has i = 19, which gives the class ID 19 * 3 = 57.
    EXPECT_EQ(b.runtimeClassHashes[19].first, 57);
    EXPECT_TRUE(b.runtimeClassHashes[19].second.value == MakeHash(19));
    EXPECT_TRUE(b.scriptHashes.empty());
}

TEST_F(BuildSettingsTest, CorruptCountsReadAsEmptyListsAndAreLogged)
{
    // A level count the remaining bytes cannot hold, then nothing.
    ByteBuilder stored(false);
    // The first count asks for over two thousand million entries with only four bytes behind it;
    // the second is negative. Neither may lead to an allocation.
    stored.Int(0x7FFFFFFF).Int(-5);
    BuildSettings& b = *Make<BuildSettings>();
    LogCapture log;
    ReadObject<BinaryReadTransfer>(b, stored.Get());
    // Only the fact that something is logged matters; the wording is left open.
    EXPECT_NE(log.Stop(), "");
    EXPECT_TRUE(b.levels.empty());
    EXPECT_TRUE(b.preloadedPlugins.empty());
    EXPECT_TRUE(b.runtimeClassHashes.empty());
    // Even after a failed read the awake leaves a usable build: levels is empty, so level 0 is
    // added.
    b.AwakeFromLoad(3);
    EXPECT_EQ(b.GetLevelFileName(0), "mainData");
    EXPECT_EQ(b.GetLevelFileName(1), "");
}

TEST_F(BuildSettingsTest, AwakeDerivesLevelFileNamesAndVersionNumber)
{
    BuildSettings& empty = *Make<BuildSettings>();
    empty.AwakeFromLoad(0);
    // The awake adds to levels too, so the object no longer equals what was stored: one level with
    // an empty path.
    EXPECT_EQ(empty.levels, (std::vector<LabeledString>{""}));
    EXPECT_EQ(empty.levelFileNames, (std::vector<LabeledString>{"mainData"}));
    EXPECT_EQ(empty.GetLevelName(0), "");
    EXPECT_EQ(empty.GetLevelFileName(0), "mainData");

    BuildSettings& three = *Make<BuildSettings>();
    three.levels = {"Assets/A.scene", "Assets/B.scene", "Assets/C.scene"};
    three.m_Version = "5.0.2p2";
    three.AwakeFromLoad(3);
    EXPECT_EQ(three.levelFileNames, (std::vector<LabeledString>{"mainData", "level0", "level1"}));
    // The list already had a level 0, so its length stays the same.
    EXPECT_EQ(three.levels.size(), 3u);
    EXPECT_EQ(three.versionNumber, SInt32(VersionStringToNumber("5.0.2p2")));
    // The packed numbers compare in version order, so a later version gives the larger number.
    EXPECT_GT(three.versionNumber, SInt32(VersionStringToNumber("2.6.1f3")));

    // A second awake derives the same names again rather than appending.
    three.AwakeFromLoad(3);
    EXPECT_EQ(three.levelFileNames.size(), 3u);
    EXPECT_EQ(three.GetLevelFileName(2), "level1");
}

TEST_F(BuildSettingsTest, LevelQueriesOutOfRangeAnswerEmptyAndMinusOne)
{
    BuildSettings& b = *Make<BuildSettings>();
    b.levels = {"Assets/A.scene", "Assets/B.scene"};
    b.AwakeFromLoad(3);
    // Index 2 is one past the last level. The smallest int is written as a subtraction because its
    // positive form does not fit an int.
    for (int index : {-1, 2, 1000, -2147483647 - 1}) {
        SCOPED_TRACE(index);
        LogCapture log;
        EXPECT_EQ(b.GetLevelFileName(index), "");
        EXPECT_EQ(b.GetLevelName(index), "");
        // Asking for a level that does not exist is an ordinary question, so it is answered
        // without a log message.
        EXPECT_EQ(log.Stop(), "");
    }
    // Both levels have a name, so the empty string matches neither; it would match a level with an
    // empty path.
    EXPECT_EQ(b.GetLevelIndex(""), -1);
    EXPECT_EQ(b.GetLevelIndex(nullptr), -1);
    EXPECT_EQ(b.GetLevelIndex("C"), -1);
}

TEST_F(BuildSettingsTest, LevelIndexByCaseFoldedSceneName)
{
    BuildSettings& b = *Make<BuildSettings>();
    // Levels 1, 2 and 4 share one scene name once case is ignored, so the lookups below also prove
    // that the first match wins.
    b.levels = {"Assets/Start.scene", "Assets/Maps/Harbour.scene", "Assets/Old.Maps/Harbour", "Dock",
                "Assets/Other/harbour.unity"};
    b.AwakeFromLoad(3);
    EXPECT_EQ(b.GetLevelName(1), "Harbour");
    EXPECT_EQ(b.GetLevelName(2), "Harbour");  // the only dot is in a folder name
    EXPECT_EQ(b.GetLevelName(3), "Dock");
    struct Case {
        const char* name;
        int index;
    };
    // The name has to match whole: an extension, a folder or a trailing space makes it miss, since
    // the argument is not trimmed or taken apart.
    const Case kCases[] = {{"harbour", 1},       {"HARBOUR", 1}, {"Harbour", 1}, {"Harbour.scene", -1},
                           {"Maps/Harbour", -1}, {"start", 0},   {"dock", 3},    {"Dock ", -1}};
    for (const Case& c : kCases)
        EXPECT_EQ(b.GetLevelIndex(c.name), c.index) << c.name;
    // Goes through the std::string overload, which passes its text on to the same search.
    EXPECT_EQ(b.GetLevelIndex(std::string("START")), 0);
}

TEST_F(BuildSettingsTest, ClassRegistrationAndAccessors)
{
    ASSERT_NO_FATAL_FAILURE(PlayerTest::ExpectGlobalManagerClass(141, "BuildSettings"));

    // While the slot is empty only the pointer accessor may be asked; GetBuildSettings relies on a
    // loaded manager.
    EXPECT_EQ(GetBuildSettingsPtr(), nullptr);
    BuildSettings* b = Make<BuildSettings>();
    EXPECT_EQ(b->GetClassID(), 141);
    // Making the object does not put it in the slot. Once it is set, both accessors must give this
    // same object.
    GetManagerContext().SetManager(ManagerContext::kBuildSettings, b);
    EXPECT_EQ(GetBuildSettingsPtr(), b);
    EXPECT_EQ(&GetBuildSettings(), b);
}

}  // namespace
