// The writer's files read back through the reader in every accepted format version, both byte orders, with
// and without type trees; and the exact bytes of a tiny file in two versions, worked out by hand.
#include "Runtime/Persistence/TestSupport/SerializedFileTestSupport.h"

#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"

#include <cstring>

using namespace SerializedFileTest;
using SerializationTest::ValueAt;

namespace {
class SerializedFileWriter : public SerializedFileFixture {};

// Format 1 is left out because the writer refuses it, as it does 16;
// RefusesWhatTheFormatCannotHold covers both.
const SInt32 kVersions[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
}  // namespace

// Walks 15 versions by 2 byte orders by 2 tree choices, 60 passes. Two of them, version 3 with
// trees in either byte order, end at the writer's refusal; the other 58 write the scene, open the
// bytes and compare what comes back.
TEST_F(SerializedFileWriter, EveryVersionByteOrderAndTreeChoiceReadsBack)
{
    // Seven game objects, each with a transform, make the 14 objects expected below. The scene is
    // built once and serves every pass, both as what is written and as what the read objects are
    // compared with.
    MakeScene(7);
    for (SInt32 version : kVersions) {
        for (bool bigEndian : {false, true}) {
            for (bool trees : {true, false}) {
                SCOPED_TRACE(::testing::Message() << "version " << version << (bigEndian ? " big" : " little")
                                                  << (trees ? " trees" : " no trees"));
                SerializedFileWriteOptions options;
                options.formatVersion = version;
                options.bigEndian = bigEndian;
                options.typeTrees = trees;
                // Writing, opening and reading each get a capture of their own, so that each step
                // is checked against its own messages: a refusal must be logged, while reading
                // must log nothing.
                LogCapture writeLog;
                const std::vector<UInt8> bytes = WriteScene(options);
                const std::string writeLogged = writeLog.Stop();
                if (version == 3 && trees) {
                    // Its trees keep no align flags: the writer refuses rather than mislead the reader.
                    EXPECT_TRUE(bytes.empty());
                    EXPECT_NE(writeLogged.find("Format version 3 cannot describe the aligned fields of type 1"),
                              std::string::npos);
                    // Goes on to the pass without trees, so version 3 is still read back in both
                    // byte orders.
                    continue;
                }
                ASSERT_FALSE(bytes.empty()) << writeLogged;
                // Before format 7 there is no engine version to vouch for a file's own layouts: without trees
                // only the built-in resource files are read.
                const bool versionless = version < 7 && !trees;
                LogCapture log;
                SerializedObjectFile* file = OpenFromMemory(bytes);
                const std::string logged = log.Stop();
                // Versions 0 and 2 to 6 without trees come here. The plain open must fail, and its
                // message shows nothing after "Actual version: " because such a file stores no
                // engine version. The same bytes must then open once the caller declares them
                // built-in resources.
                if (versionless) {
                    EXPECT_EQ(file, nullptr);
                    EXPECT_NE(logged.find("Invalid serialized file version. File: \"MemoryStream\". Expected version: "
                                          "5.0.2p2. Actual version: ."),
                              std::string::npos);
                    file = OpenFromMemory(bytes, kSerializedFileBuiltinResources);
                }
                ASSERT_NE(file, nullptr) << logged;
                EXPECT_EQ(file->GetFormatVersion(), version);
                EXPECT_EQ(file->IsBigEndian(), bigEndian);
                EXPECT_EQ(file->HasTypeTrees(), trees);
                ASSERT_EQ(file->GetObjects().size(), 14u);
                EXPECT_EQ(file->GetHighestPathID(), 14);
                std::vector<bool> throughTree;
                LogCapture readLog;
                std::vector<Object*> read = ReadAll(*file, &throughTree);
                EXPECT_EQ(readLog.Stop(), "");
                ExpectSceneEquals(read);
                // The stored trees are the running build's: never the checked read.
                for (bool checked : throughTree)
                    EXPECT_FALSE(checked);
                // Versionless files are the ones opened as built-in resources, and their objects
                // come back with hide flags 63, the six lowest bits set. The scene itself has
                // none, so objects from the other files must show 0.
                for (Object* object : read)
                    EXPECT_EQ(object->GetHideFlags(), versionless ? 63u : 0u);
                // Both are given back in each pass; otherwise the objects and files of 58 passes
                // would pile up beside the scene.
                DeleteRead(read);
                file->Release();
            }
        }
    }
}

// ---- Exact bytes ----

TEST_F(SerializedFileWriter, GoldenFormat15LittleEndianWithoutTrees)
{
    // Format version and byte order stay at their defaults, so the bytes below also pin those:
    // format 15, little-endian.
    SerializedFileWriteOptions options;
    options.typeTrees = false;
    SerializedFileBuilder noTrees(options);
    noTrees.AddRawObject(1, 4, 4, {0xAA, 0xBB, 0xCC, 0xDD});
    std::vector<UInt8> bytes;
    ASSERT_TRUE(noTrees.WriteToMemory(bytes));
    // The header takes 20 bytes and its words are big-endian although the data is not. The
    // metadata runs to 41 after the object count, is padded to 44, and then takes 8 for the path
    // ID, 12 for start, size and type, 5 for class, script and flags, 4 and 4 for the two empty
    // lists and 1 for the string: 78. The data starts at 20 + 78 = 98 rounded up to a multiple of
    // 8, 104 (a multiple of 4 would give 100), and its 4 bytes end the file at 108.
    const std::vector<UInt8> expected = {
        0,    0,    0,    78,   0,   0,   0,   108, 0, 0, 0, 15, 0, 0, 0, 104,
        0,    0,    0,    0,                                                  // header: 78, 108, 15, 104, little
        '5',  '.',  '0',  '.',  '2', 'p', '2', 0,                             // engine version
        9,    0,    0,    0,                                                  // target platform
        0,                                                                    // no trees
        1,    0,    0,    0,    4,   0,   0,   0,                             // one type: ID 4
        0,    0,    0,    0,    0,   0,   0,   0,   0, 0, 0, 0,  0, 0, 0, 0,  // its hash
        1,    0,    0,    0,                                                  // one object (metadata offset 37)
        0,    0,    0,                                                        // path ID aligned to 44
        1,    0,    0,    0,    0,   0,   0,   0,                             // path ID 1
        0,    0,    0,    0,    4,   0,   0,   0,   4, 0, 0, 0,               // start 0, size 4, type 4
        4,    0,    0xFF, 0xFF, 0,                                            // class 4, no script, flags 0
        0,    0,    0,    0,                                                  // no script references
        0,    0,    0,    0,                                                  // no externals
        0,                                                                    // trailing string
        0,    0,    0,    0,    0,   0,                                       // pad 98 -> 104
        0xAA, 0xBB, 0xCC, 0xDD};
    EXPECT_EQ(bytes, expected);
}

// Without trees this format writes an empty type table, and a path ID takes four bytes where
// format 15 takes eight. Header and data share one byte order here, so a mix-up between the two
// would show only in the little-endian bytes above.
TEST_F(SerializedFileWriter, GoldenFormat9BigEndianWithAnExternal)
{
    SerializedFileWriteOptions options;
    options.formatVersion = 9;
    options.bigEndian = true;
    options.typeTrees = false;
    SerializedFileBuilder builder(options);
    builder.AddRawObject(3, 4, 4, {1, 2, 3, 4});
    // File ID 0 means the file itself, so the first external gets 1.
    EXPECT_EQ(builder.AddExternal("ext.assets"), 1);
    std::vector<UInt8> bytes;
    ASSERT_TRUE(builder.WriteToMemory(bytes));
    // Metadata: 12 for version and platform, 4 for the type count, 4 for the skipped word, 4 for
    // the object count, 20 for the object, 4 for the external count, then 1 + 20 + 11 for the
    // external and 1 for the trailing string, 81 in all. With the header that is 101, padded to
    // 104; four data bytes make 108.
    const std::vector<UInt8> expected = {
        0,   0,   0,   81,  0,   0,   0,   108, 0,   0,   0, 9,
        0,   0,   0,   104, 1,   0,   0,   0,                    // header, big-endian data
        '5', '.', '0', '.', '2', 'p', '2', 0,   0,   0,   0, 9,  // version, platform
        0,   0,   0,   0,                                        // no types: no trees
        0,   0,   0,   0,                                        // the skipped word
        0,   0,   0,   1,   0,   0,   0,   3,   0,   0,   0, 0,
        0,   0,   0,   4,   0,   0,   0,   4,  // one object: path 3, start 0, size 4, type 4
        0,   4,   0,   0,                      // class 4, skipped field
        0,   0,   0,   1,   0,                 // one external; its skipped string
        0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 0,
        0,   0,   0,   0,   0,   0,   0,   0,                 // GUID, type
        'e', 'x', 't', '.', 'a', 's', 's', 'e', 't', 's', 0,  // path
        0,                                                    // trailing string
        0,   0,   0,                                          // pad 101 -> 104
        1,   2,   3,   4};
    EXPECT_EQ(bytes, expected);

    SerializedObjectFile* file = OpenFromMemory(bytes);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->GetExternals().size(), 1u);
    EXPECT_EQ(file->GetExternals()[0].pathName, "ext.assets");
    EXPECT_EQ(file->GetObjects()[0].pathID, 3);
    // The object's entry stores start 0, counted from the data offset; the reader answers the
    // position in the file, 104 + 0.
    EXPECT_EQ(file->GetObjects()[0].byteStart, 104);
    file->Release();
}

TEST_F(SerializedFileWriter, DumpListsWhatTheFileHolds)
{
    MakeScene(2);
    SerializedFileWriteOptions options;
    options.formatVersion = 14;
    options.bigEndian = true;
    SerializedFileBuilder builder(options);
    AddScene(builder);
    const SInt32 external = builder.AddExternal("library/other.assets");
    // The script reference names its file by the ID that AddExternal answered, which is why the
    // dump must show file 1 with path 11.
    builder.AddScriptReference(external, 11);
    std::vector<UInt8> bytes;
    ASSERT_TRUE(builder.WriteToMemory(bytes));
    SerializedObjectFile* file = OpenFromMemory(bytes);
    ASSERT_NE(file, nullptr);
    const std::string text = DumpSerializedFile(*file);
    file->Release();
    // Each piece is searched for by itself, so neither their order nor other lines of the dump are
    // checked; the leading spaces do pin the nesting. A reference has size 12: a four-byte file ID
    // and the eight-byte path ID of format 14.
    const char* kExpected[] = {
        "Format version: 14\n",
        "Byte order: big-endian\n",
        "Engine version: 5.0.2p2\n",
        "Type trees: yes\n",
        "Types: 2\n",
        "  type 4 (Transform)\n",
        "    Transform Base size -1",
        "      PPtr<Transform> m_Father size 12",
        "Objects: 4\n",
        "  path 3 class 1 (GameObject) type 1",
        "Script references: 1\n  0: file 1 path 11\n",
        "Externals: 1\n  1: \"library/other.assets\" guid 00000000 00000000 00000000 00000000 type 0\n",
    };
    for (const char* line : kExpected)
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// Each case breaks a single rule and keeps its other values valid, so the message found belongs to
// that rule.
TEST_F(SerializedFileWriter, RefusesWhatTheFormatCannotHold)
{
    struct Case {
        const char* name;
        SInt32 version;
        SInt64 pathID;
        SInt64 secondPathID;
        const char* message;
    };
    // The cast comes before the shift because shifting a 32-bit 1 by 40 is undefined. The result,
    // 1099511627776, does not fit the 32-bit path IDs of format 13.
    const Case kCases[] = {
        {"format 1", 1, 1, 2, "cannot write format version 1"},
        {"format 16", 16, 1, 2, "cannot write format version 16"},
        {"path ID 0", 15, 0, 2, "cannot store path ID 0"},
        {"64-bit path ID before format 14", 13, SInt64(1) << 40, 2, "cannot store path ID 1099511627776"},
        {"the same path ID twice", 15, 5, 5, "the same path ID twice"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SerializedFileWriteOptions options;
        options.formatVersion = c.version;
        options.typeTrees = false;
        SerializedFileBuilder builder(options);
        builder.AddRawObject(c.pathID, 4, 4, {});
        builder.AddRawObject(c.secondPathID, 4, 4, {});
        std::vector<UInt8> bytes;
        // The capture starts after both objects were added, so the message must come from
        // WriteToMemory and not from AddRawObject.
        LogCapture log;
        EXPECT_FALSE(builder.WriteToMemory(bytes));
        EXPECT_NE(log.Stop().find(c.message), std::string::npos);
    }
}

// A reference is written as a file ID and a path ID. The transform covers both kinds: its game
// object lies in the same file (0, 8), its father in the external (1, 42).
TEST_F(SerializedFileWriter, ReferencesBecomeFileLocalPairs)
{
    MakeScene(2);
    // The second transform's father lies in another file; the first game object is not written at all.
    SerializedFileBuilder builder;
    const SInt32 other = builder.AddExternal("other.assets");
    // Gives the unwritten father a place by hand; written objects get theirs from AddObject.
    builder.MapInstanceID(m_Transforms[0]->GetInstanceID(), other, 42);
    // The transform goes in before the game object it refers to, yet must be stored with path ID
    // 8, so the order of adding must not matter to references.
    builder.AddObject(*m_Transforms[1], 7);
    builder.AddObject(*m_GameObjects[1], 8);
    std::vector<UInt8> bytes;
    ASSERT_TRUE(builder.WriteToMemory(bytes));
    SerializedObjectFile* file = OpenFromMemory(bytes);
    ASSERT_NE(file, nullptr);
    const SerializedObjectEntry& transform = file->GetObjects()[0];
    ASSERT_EQ(transform.pathID, 7);
    // m_GameObject at 0, rotation/position/scale, no children (count 0), then m_Father.
    const size_t gameObject = size_t(transform.byteStart);
    EXPECT_EQ(ValueAt<SInt32>(bytes, gameObject), 0);
    EXPECT_EQ(ValueAt<SInt64>(bytes, gameObject + 4), 8);
    // The game object reference takes 4 + 8 = 12 bytes, rotation, position and scale 16 + 12 + 12
    // = 40, and the child count 4, so the father starts 56 bytes into the transform.
    const size_t father = gameObject + 12 + 40 + 4;
    EXPECT_EQ(ValueAt<SInt32>(bytes, father), 1);
    EXPECT_EQ(ValueAt<SInt64>(bytes, father + 4), 42);
    file->Release();
    // The writer maps on its own transfers: the seam never answers its numbering.
    SInt32 afterFileID = -1;
    // Starting from -1 shows that the 0 expected below was written by the hook and not left over.
    // The transform was stored as path ID 7, which must not leak out of the builder.
    SInt64 afterPathID = -1;
    GetSerializationHooks().instanceIDToFileAndPathID(m_Transforms[1]->GetInstanceID(), afterFileID, afterPathID);
    EXPECT_EQ(afterPathID, 0);
}
