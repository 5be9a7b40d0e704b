// The writer's files read back through the reader in every accepted format version, both byte orders, with
// and without type trees; and the exact bytes of a tiny file in two versions, worked out by hand.
#include "Runtime/Serialization/Persistence/TestSupport/SerializedFileTestSupport.h"

#include "Runtime/Serialization/TypeTree.h"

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
