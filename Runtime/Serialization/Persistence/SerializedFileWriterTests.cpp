// The writer's files read back through the reader in every accepted format version, both byte orders, with
// and without type trees; and the exact bytes of a tiny file in two versions, worked out by hand.
#include "Runtime/Serialization/Persistence/TestSupport/SerializedFileTestSupport.h"

#include "Runtime/Serialization/TypeTree.h"

#include <cstring>

using namespace SerializedFileTest;

namespace {
class SerializedFileWriter : public SerializedFileFixture {};

const SInt32 kVersions[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
}  // namespace

TEST_F(SerializedFileWriter, EveryVersionByteOrderAndTreeChoiceReadsBack)
{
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
                LogCapture writeLog;
                const std::vector<UInt8> bytes = WriteScene(options);
                const std::string writeLogged = writeLog.Stop();
                if (version == 3 && trees) {
                    // Its trees keep no align flags: the writer refuses rather than mislead the reader.
                    EXPECT_TRUE(bytes.empty());
                    EXPECT_NE(writeLogged.find("Format version 3 cannot describe the aligned fields of type 1"),
                              std::string::npos);
                    continue;
                }
                ASSERT_FALSE(bytes.empty()) << writeLogged;
                // Before format 7 there is no engine version to vouch for a file's own layouts: without trees
                // only the built-in resource files are read.
                const bool versionless = version < 7 && !trees;
                LogCapture log;
                SerializedObjectFile* file = OpenFromMemory(bytes);
                const std::string logged = log.Stop();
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
                for (Object* object : read)
                    EXPECT_EQ(object->GetHideFlags(), versionless ? 63u : 0u);
                DeleteRead(read);
                file->Release();
            }
        }
    }
}

// ---- Exact bytes ----

TEST_F(SerializedFileWriter, GoldenFormat15LittleEndianWithoutTrees)
{
    SerializedFileWriteOptions options;
    options.typeTrees = false;
    SerializedFileBuilder noTrees(options);
    noTrees.AddRawObject(1, 4, 4, {0xAA, 0xBB, 0xCC, 0xDD});
    std::vector<UInt8> bytes;
    ASSERT_TRUE(noTrees.WriteToMemory(bytes));
    const std::vector<UInt8> expected = {
        0, 0, 0, 78, 0, 0, 0, 108, 0, 0, 0, 15, 0, 0, 0, 104, 0, 0, 0, 0,  // header: 78, 108, 15, 104, little
        '5', '.', '0', '.', '2', 'p', '2', 0,                              // engine version
        9, 0, 0, 0,                                                        // target platform
        0,                                                                 // no trees
        1, 0, 0, 0, 4, 0, 0, 0,                                            // one type: ID 4
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                    // its hash
        1, 0, 0, 0,                                                        // one object (metadata offset 37)
        0, 0, 0,                                                           // path ID aligned to 44
        1, 0, 0, 0, 0, 0, 0, 0,                                            // path ID 1
        0, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0,                                // start 0, size 4, type 4
        4, 0, 0xFF, 0xFF, 0,                                               // class 4, no script, flags 0
        0, 0, 0, 0,                                                        // no script references
        0, 0, 0, 0,                                                        // no externals
        0,                                                                 // trailing string
        0, 0, 0, 0, 0, 0,                                                  // pad 98 -> 104
        0xAA, 0xBB, 0xCC, 0xDD};
    EXPECT_EQ(bytes, expected);
}

TEST_F(SerializedFileWriter, GoldenFormat9BigEndianWithAnExternal)
{
    SerializedFileWriteOptions options;
    options.formatVersion = 9;
    options.bigEndian = true;
    options.typeTrees = false;
    SerializedFileBuilder builder(options);
    builder.AddRawObject(3, 4, 4, {1, 2, 3, 4});
    EXPECT_EQ(builder.AddExternal("ext.assets"), 1);
    std::vector<UInt8> bytes;
    ASSERT_TRUE(builder.WriteToMemory(bytes));
    std::vector<UInt8> expected = {
        0, 0, 0, 81, 0, 0, 0, 108, 0, 0, 0, 9, 0, 0, 0, 104, 1, 0, 0, 0,  // header, big-endian data
        '5', '.', '0', '.', '2', 'p', '2', 0, 0, 0, 0, 9,                 // version, platform
        0, 0, 0, 0,                                                       // no types: no trees
        0, 0, 0, 0,                                                       // the skipped word
        0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 4,       // one object: path 3, start 0, size 4, type 4
        0, 4, 0, 0,                                                       // class 4, skipped field
        0, 0, 0, 1, 0,                                                    // one external; its skipped string
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};      // GUID, type
    const char* path = "ext.assets";
    expected.insert(expected.end(), path, path + strlen(path) + 1);
    expected.push_back(0);                                                // trailing string
    expected.insert(expected.end(), {0, 0, 0});                           // pad 101 -> 104
    expected.insert(expected.end(), {1, 2, 3, 4});
    EXPECT_EQ(bytes, expected);

    SerializedObjectFile* file = OpenFromMemory(bytes);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->GetExternals().size(), 1u);
    EXPECT_EQ(file->GetExternals()[0].pathName, "ext.assets");
    EXPECT_EQ(file->GetObjects()[0].pathID, 3);
    EXPECT_EQ(file->GetObjects()[0].byteStart, 104);
    file->Release();
}
