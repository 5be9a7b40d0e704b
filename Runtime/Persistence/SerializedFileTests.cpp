// The reader: exact layouts of tiny files, refusal of damaged files (silently or with the format's message,
// never a crash or an allocation beyond the input), and the choices it makes per object.
#include "Runtime/Persistence/TestSupport/SerializedFileTestSupport.h"
#include "Runtime/Persistence/TestSupport/LoadRepairs.h"

#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/SwapBytesByTypeTree.h"
#include "Runtime/Serialization/TypeTree.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <functional>

using namespace SerializedFileTest;

namespace {
// An empty derived fixture, so the test suite is called SerializedFile while its helpers come from
// SerializedFileFixture. The class under test is SerializedObjectFile, so the two names do not
// clash.
class SerializedFile : public SerializedFileFixture {};

// Runs body with the log captured and returns the text it logged. Comparing the result with "" is
// how the tests prove that a refusal was silent, so only the calls under test belong inside body.
std::string Logged(const std::function<void()>& body)
{
    LogCapture log;
    body();
    return log.Stop();
}

bool Contains(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

// Overwrites sizeof(T) bytes at offset in the byte order of the machine running the test, which
// suits the metadata of a little-endian file. The range is not checked: offset + sizeof(T) must
// lie inside bytes. T is often spelled out by the caller because it decides how many bytes change.
template <class T>
void Put(std::vector<UInt8>& bytes, size_t offset, T value)
{
    memcpy(bytes.data() + offset, &value, sizeof(T));
}

// For the header, whose integers are stored big-endian even when the metadata is little-endian.
// The shifts run 24, 16, 8, 0, so the value 16 becomes the bytes 00 00 00 10.
void PutBigEndian32(std::vector<UInt8>& bytes, size_t offset, UInt32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = UInt8(value >> (24 - 8 * i));
}

// One raw object of 4 bytes and a hand-made two-node tree "MyType Base" { "int m_Value" }.
TypeTree MakeSmallTree()
{
    TypeTree tree;
    tree.SetTypeName(tree.Root(), "MyType");
    tree.SetFieldName(tree.Root(), "Base");
    TypeTreeCursor child = tree.AddChild(tree.Root());
    tree.SetTypeName(child, "int");
    tree.SetFieldName(child, "m_Value");
    // Both sizes are set by hand: the child is a 4-byte int, and the root, which has no other
    // child, is the same 4 bytes. They match the four data bytes WriteSmallFile stores.
    tree.GetNode(child).m_ByteSize = 4;
    tree.GetNode(tree.Root()).m_ByteSize = 4;
    return tree;
}

// Builds the base file that the damage cases alter. With trees false the type table carries no
// nodes or strings, so the offsets in SmallFile hold only for the file written with trees true.
std::vector<UInt8> WriteSmallFile(bool trees)
{
    SerializedFileWriteOptions options;
    options.typeTrees = trees;
    SerializedFileBuilder builder(options);
    const TypeTree tree = MakeSmallTree();
    // The arguments are path ID 1, type ID 4 and class ID 4, then the data. The tree is a local
    // that lives until the file has been written, so passing its address is fine here.
    builder.AddRawObject(1, 4, 4, {0xAA, 0xBB, 0xCC, 0xDD}, trees ? &tree : nullptr);
    std::vector<UInt8> bytes;
    EXPECT_TRUE(builder.WriteToMemory(bytes));
    return bytes;
}

// Offsets in the small format-15 file with trees: the metadata starts at 20 and runs 146 bytes.
namespace SmallFile {
// The metadata follows the 20-byte header directly, so each offset below is a position inside the
// metadata plus 20.
constexpr size_t kMetadata = 20;
// The engine version "5.0.2p2" takes 8 bytes with its terminator, the platform 4 and the trees
// flag 1, which makes 13.
constexpr size_t kTypeCount = kMetadata + 13;
// After the 4-byte type count at 13 come the type ID at 17 and the 16-byte hash at 21, so the node
// count is at 37. A negative type ID would add 16 bytes of script ID and move everything after it.
constexpr size_t kNodeCount = kMetadata + 37;
constexpr size_t kStringSize = kMetadata + 41;
constexpr size_t kNode0 = kMetadata + 45;
// A node takes 24 bytes. The cases below use three of its fields: the depth byte at +2 and the two
// string offsets at +4 and +8.
constexpr size_t kNode1 = kNode0 + 24;
// Two nodes end at 45 + 48 = 93. The strings fill the next 15 bytes, which is "MyType" and
// "m_Value" with their terminators (7 + 8). "int" and "Base" take no room here, so changing a type
// or field name in MakeSmallTree can move every offset from here on.
constexpr size_t kObjectCount = kMetadata + 108;
// The one object entry starts here: path ID (8 bytes), byte start (4), byte size (4), type ID (4),
// class ID (2), script index (2) and flags (1). That is 25 bytes, from 112 to 137, where the
// script reference count begins.
constexpr size_t kPathID = kMetadata + 112;
constexpr size_t kByteStart = kMetadata + 120;
constexpr size_t kByteSize = kMetadata + 124;
constexpr size_t kScriptIndex = kMetadata + 134;
constexpr size_t kScriptCount = kMetadata + 137;
constexpr size_t kExternalCount = kMetadata + 141;
// The external count ends at 145 and one more byte follows it, which gives 146.
constexpr size_t kMetadataSize = 146;
}  // namespace SmallFile
}  // namespace

// ---- Damaged files ----

TEST_F(SerializedFile, TruncatedAnywhereIsRefusedSilently)
{
    // Three game object and transform pairs give the file several types and objects, so the cuts
    // fall inside many different parts of it.
    MakeScene(3);
    // The versions are picked from both sides of layout changes, since older formats store the
    // tree, the object entries and the script references differently.
    for (SInt32 version : {5, 9, 11, 15}) {
        SerializedFileWriteOptions options;
        options.formatVersion = version;
        const std::vector<UInt8> good = WriteScene(options);
        ASSERT_FALSE(good.empty());
        // Length 0 is included and the full length is not, because the uncut file is valid.
        // Lengths 0 to 19 cannot hold the header. From 20 on the header can be read and the reader
        // has to notice the missing rest.
        for (size_t length = 0; length < good.size(); ++length) {
            SCOPED_TRACE(::testing::Message() << "version " << version << " length " << length);
            const std::vector<UInt8> cut(good.begin(), good.begin() + long(length));
            SerializedObjectFile* file = nullptr;
            std::string refusal;
            EXPECT_EQ(Logged([&] { file = OpenFromMemory(cut, 0, &refusal); }), "");
            EXPECT_EQ(file, nullptr);
            // Silent, but the opener can still say why.
            EXPECT_TRUE(Contains(refusal, "shorter than the 20-byte header") || Contains(refusal, "cut short"))
                << refusal;
        }
    }
}

// Each case damages one thing in a copy of a valid file and checks three results: no file is
// returned, the reason names the right section, and the log is either empty or holds the format's
// message. The reason matters because a refusal by some other check would otherwise pass
// unnoticed.
TEST_F(SerializedFile, CorruptedHeaderAndMetadataAreRefused)
{
    const std::vector<UInt8> good = WriteSmallFile(true);
    // The header and metadata end at 20 + 146 = 166, two padding bytes bring the data to 168, and
    // the 4-byte object ends at 172. If this fails, the layout has changed and the SmallFile
    // offsets must be worked out again.
    ASSERT_EQ(good.size(), 20u + SmallFile::kMetadataSize + 2 + 4);  // metadata padded to 168, then the object
    // These three probes confirm that the offsets hit the intended fields before anything is
    // damaged. Reading the low byte first works because the metadata is little-endian.
    ASSERT_EQ(good[SmallFile::kPathID], 1);
    ASSERT_EQ(good[SmallFile::kNodeCount], 2);
    ASSERT_EQ(good[SmallFile::kByteSize], 4);
    {
        // The undamaged file has to open, otherwise the refusals below would prove nothing about
        // the damage.
        SerializedObjectFile* file = OpenFromMemory(good);
        ASSERT_NE(file, nullptr);
        file->Release();
    }

    // The cases that expect this message are those with a damaged type tree. The other refusals
    // are silent, so moving a check from one group to the other changes what the user sees.
    const char* kInvalidHeader = "Fatal error while reading file. Header is invalid!";
    struct Case {
        const char* name;
        std::function<void(std::vector<UInt8>&)> damage;
        const char* message;  // null: refused silently
        const char* reason;   // part of the reason the reader gives its opener
    };
    // Several values are chosen so that 32-bit arithmetic would hide the damage. 0x40000000 nodes
    // of 24 bytes come to 0 modulo 2^32, and 48 bytes of nodes plus a string size of 0xFFFFFFF8
    // come to 40, which would seem to fit. The sizes must be checked in a wider type or by
    // subtracting from what is left.
    const Case kCases[] = {
        {"metadata size all ones", [](auto& b) { PutBigEndian32(b, 0, 0xFFFFFFFFu); }, nullptr,
         "metadata size 0xFFFFFFFF"},
        {"empty metadata", [](auto& b) { PutBigEndian32(b, 0, 0); }, nullptr,
         "metadata is damaged or cut short in the engine version"},
        {"metadata past the file", [](auto& b) { PutBigEndian32(b, 0, 0x7FFFFFF0u); }, nullptr,
         "bytes of metadata in a file of"},
        {"file size past the source", [](auto& b) { PutBigEndian32(b, 4, UInt32(b.size() + 1)); }, nullptr,
         "it is cut short: its header claims"},
        {"file size wraps with the start", [](auto& b) { PutBigEndian32(b, 4, 0xFFFFFFF0u); }, nullptr,
         "it is cut short: its header claims 4294967280 bytes"},
        {"format version 1", [](auto& b) { PutBigEndian32(b, 8, 1); }, nullptr,
         "its format version 1 is not one this player reads"},
        {"format version 16", [](auto& b) { PutBigEndian32(b, 8, 16); }, nullptr,
         "its format version 16 is not one this player reads"},
        {"data offset past the file", [](auto& b) { PutBigEndian32(b, 12, UInt32(b.size() + 1)); }, nullptr,
         "its header is damaged: data offset"},
        {"endianness byte 2", [](auto& b) { b[16] = 2; }, nullptr, "byte order flag 2"},
        {"type count huge", [](auto& b) { Put<SInt32>(b, SmallFile::kTypeCount, 0x7FFFFFFF); }, nullptr,
         "cut short in the type table"},
        {"type count negative", [](auto& b) { Put<SInt32>(b, SmallFile::kTypeCount, -1); }, nullptr,
         "cut short in the type table"},
        {"node count huge", [](auto& b) { Put<UInt32>(b, SmallFile::kNodeCount, 0x40000000u); }, kInvalidHeader,
         "cut short in the type table"},
        {"node count zero", [](auto& b) { Put<UInt32>(b, SmallFile::kNodeCount, 0); }, kInvalidHeader,
         "cut short in the type table"},
        {"string size wraps the sum", [](auto& b) { Put<UInt32>(b, SmallFile::kStringSize, 0xFFFFFFF8u); },
         kInvalidHeader, "cut short in the type table"},
        {"name offset past the strings", [](auto& b) { Put<UInt32>(b, SmallFile::kNode1 + 8, 200); }, kInvalidHeader,
         "cut short in the type table"},
        {"common name offset past the table", [](auto& b) { Put<UInt32>(b, SmallFile::kNode1 + 4, 0x80010000u); },
         kInvalidHeader, "cut short in the type table"},
        {"root below depth 0", [](auto& b) { b[SmallFile::kNode0 + 2] = 1; }, kInvalidHeader,
         "cut short in the type table"},
        {"child two levels down", [](auto& b) { b[SmallFile::kNode1 + 2] = 2; }, kInvalidHeader,
         "cut short in the type table"},
        {"object count huge", [](auto& b) { Put<SInt32>(b, SmallFile::kObjectCount, 0x7FFFFFFF); }, nullptr,
         "cut short in the object table"},
        {"object count negative", [](auto& b) { Put<SInt32>(b, SmallFile::kObjectCount, -5); }, nullptr,
         "cut short in the object table"},
        {"byte start negative", [](auto& b) { Put<SInt32>(b, SmallFile::kByteStart, -4); }, nullptr,
         "object 1 claims bytes"},
        {"byte size negative", [](auto& b) { Put<SInt32>(b, SmallFile::kByteSize, -1); }, nullptr,
         "object 1 claims bytes"},
        {"object one byte past the file", [](auto& b) { Put<SInt32>(b, SmallFile::kByteSize, 5); }, nullptr,
         "object 1 claims bytes"},
        {"start and size overflow",
         [](auto& b) {
             // Each value alone is positive, but their sum is 0xFFFFFFE0, which is -32 as a signed
             // 32-bit number and would pass a plain "end is within the file" test. The bound has
             // to be checked in 64 bits.
             Put<SInt32>(b, SmallFile::kByteStart, 0x7FFFFFF0);
             Put<SInt32>(b, SmallFile::kByteSize, 0x7FFFFFF0);
         },
         nullptr, "object 1 claims bytes"},
        {"script type index past the references", [](auto& b) { Put<SInt16>(b, SmallFile::kScriptIndex, 0); }, nullptr,
         "object 1 names script reference 0 of 0"},
        {"script type index below -1", [](auto& b) { Put<SInt16>(b, SmallFile::kScriptIndex, -7); }, nullptr,
         "object 1 names script reference -7 of 0"},
        {"script reference count huge", [](auto& b) { Put<SInt32>(b, SmallFile::kScriptCount, 0x10000000); }, nullptr,
         "cut short in the script references"},
        {"external count huge", [](auto& b) { Put<SInt32>(b, SmallFile::kExternalCount, 0x7FFFFFFF); }, nullptr,
         "cut short in the external files"},
        {"external without its strings", [](auto& b) { Put<SInt32>(b, SmallFile::kExternalCount, 1); }, nullptr,
         "cut short in the external files"},
        {"engine version unterminated",
         [](auto& b) {
             // Replaces every zero byte after the header, so the search for the terminator of the
             // engine version runs to the end of the input and must stop there. The header is left
             // alone, since damage to it would be refused earlier for another reason.
             for (size_t i = 20; i < b.size(); ++i)
                 if (b[i] == 0)
                     b[i] = 'x';
         },
         nullptr, "cut short in the engine version"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy, so damage never adds up from one case to the next.
        std::vector<UInt8> bytes = good;
        c.damage(bytes);
        SerializedObjectFile* file = nullptr;
        std::string refusal;
        const std::string logged = Logged([&] { file = OpenFromMemory(bytes, 0, &refusal); });
        EXPECT_EQ(file, nullptr);
        EXPECT_TRUE(Contains(refusal, c.reason)) << refusal;
        // A null message demands an empty log and not merely the absence of the header message, so
        // a new log line in a silent path fails the test.
        if (c.message == nullptr)
            EXPECT_EQ(logged, "");
        else
            EXPECT_TRUE(Contains(logged, c.message)) << logged;
        if (file != nullptr)
            file->Release();
    }
}

// The counterpart of the "object one byte past the file" case: an object may end at the file size,
// so the bound is inclusive.
TEST_F(SerializedFile, ObjectEndingExactlyAtTheFileSizeIsAccepted)
{
    const std::vector<UInt8> good = WriteSmallFile(false);
    SerializedObjectFile* file = OpenFromMemory(good);
    ASSERT_NE(file, nullptr);
    const SerializedObjectEntry& entry = file->GetObjects()[0];
    // byteStart already contains the data offset, so start plus size is a position in the file and
    // can be compared with its length directly.
    EXPECT_EQ(size_t(entry.byteStart + entry.byteSize), good.size());
    file->Release();
}

// Pins the depth limit for trees in a format 9 file. Both sides of the limit are tested, so
// loosening or tightening it by one level shows up.
TEST_F(SerializedFile, RecursiveTreeLimitsRefuseTheFile)
{
    // A chain of 50 nested nodes (deepest at depth 49) is read; 51 are refused.
    for (int levels : {50, 51}) {
        SCOPED_TRACE(levels);
        TypeTree tree;
        tree.SetTypeName(tree.Root(), "Chain");
        tree.SetFieldName(tree.Root(), "Base");
        TypeTreeCursor node = tree.Root();
        // The root counts as the first level and the loop starts at 1, so it adds levels - 1
        // nodes, each below the one before. For 50 levels that is 49 additions, with the last node
        // at depth 49.
        for (int i = 1; i < levels; ++i) {
            node = tree.AddChild(node);
            tree.SetTypeName(node, "Chain");
            tree.SetFieldName(node, "next");
        }
        SerializedFileWriteOptions options;
        options.formatVersion = 9;
        SerializedFileBuilder builder(options);
        builder.AddRawObject(1, 4, 4, {0}, &tree);
        std::vector<UInt8> bytes;
        ASSERT_TRUE(builder.WriteToMemory(bytes));
        SerializedObjectFile* file = nullptr;
        const std::string logged = Logged([&] { file = OpenFromMemory(bytes); });
        if (levels == 50) {
            ASSERT_NE(file, nullptr) << logged;
            // Counting the nodes shows that the chain was read completely and not cut at the
            // limit. The key 4 is the type ID given to AddRawObject.
            EXPECT_EQ(file->GetTypes().at(4).tree->Nodes().size(), 50u);
            file->Release();
        } else {
            EXPECT_EQ(file, nullptr);
            EXPECT_TRUE(Contains(logged, "Fatal error while reading file. Header is invalid!"));
        }
    }
}

// Without trees the stored bytes can only be read by the layout of the running build, so the
// engine version must be equal to its own or end in "\n2". The platform is checked as well.
TEST_F(SerializedFile, TargetPlatformAndEngineVersionChecks)
{
    MakeScene(1);
    struct Case {
        const char* engineVersion;
        SInt32 platform;
        bool trees;
        bool accepted;
        const char* message;
    };
    // The comparison is exact: a single trailing space is refused, and so is "\n3" after the right
    // version, while "\n2" is accepted after any text. The messages are compared as text,
    // including the unusual line breaks.
    const Case kCases[] = {
        {"5.0.2p2", 9, false, true, nullptr},
        {"anything\n2", 9, false, true, nullptr},
        {"5.0.2p2\n2", 9, false, true, nullptr},
        {"5.0.2p2 ", 9, false, false,
         "Invalid serialized file version. File: \"MemoryStream\". Expected version: 5.0.2p2. Actual version: 5.0.2p2 "
         "."},
        {"5.0.2p2\n3", 9, false, false, "Expected version: 5.0.2p2. Actual version: 5.0.2p2\n3."},
        {"4.6.0", 9, true, true, nullptr},  // with trees no version is required
        {"5.0.2p2", 5, false, false,
         "The file can not be loaded because it was created for another build target that is not compatible with this "
         "platform.\nPlease make sure to build AssetBundles using the build target platform that it is used "
         "by.\nFile's "
         "Build target is: 5\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.engineVersion);
        SerializedFileWriteOptions options;
        options.engineVersion = c.engineVersion;
        options.targetPlatform = c.platform;
        options.typeTrees = c.trees;
        const std::vector<UInt8> bytes = WriteScene(options);
        SerializedObjectFile* file = nullptr;
        const std::string logged = Logged([&] { file = OpenFromMemory(bytes); });
        EXPECT_EQ(file != nullptr, c.accepted);
        if (c.message != nullptr)
            EXPECT_TRUE(Contains(logged, c.message)) << logged;
        else
            EXPECT_EQ(logged, "");
        if (file != nullptr)
            file->Release();
    }

    // No objects and no trees: whatever the version says.
    SerializedFileWriteOptions options;
    // This version would be refused if the file held an object without a tree. With nothing to
    // read it does no harm, and the highest path ID of such a file is 0.
    options.engineVersion = "0.0";
    options.typeTrees = false;
    SerializedFileBuilder empty(options);
    std::vector<UInt8> bytes;
    ASSERT_TRUE(empty.WriteToMemory(bytes));
    SerializedObjectFile* file = OpenFromMemory(bytes);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetHighestPathID(), 0);
    file->Release();
}

// ---- Per-object choices ----

TEST_F(SerializedFile, TransferFollowsTheTreeComparison)
{
    // Two pairs give four objects with path IDs 1 to 4: game object, transform, game object,
    // transform. The first half needs both transforms, because it is about two objects that share
    // one type record.
    MakeScene(2);
    // The transform's stored tree says version 2 at its root: the checked read, and the data still arrives.
    TypeTree changed;
    GenerateTypeTreeForObject(*m_Transforms[1], changed, 0);
    // Raising the root's version is enough to make the tree differ from the build's while the data
    // layout stays the same. The stored bytes are therefore still valid and the values can be
    // compared after the checked read.
    changed.GetNode(changed.Root()).m_Version = 2;
    SerializedFileWriteOptions options;
    SerializedFileBuilder plain(options);
    AddScene(plain);
    std::vector<UInt8> reference;
    ASSERT_TRUE(plain.WriteToMemory(reference));
    std::vector<UInt8> transformBytes;
    SerializedObjectEntry stored;
    // Index 3 is a position in the object table, not a path ID, which is why the path ID is
    // checked right after. The macro is needed because a fatal failure inside a helper only leaves
    // the helper, and the test would go on with empty bytes.
    ASSERT_NO_FATAL_FAILURE(CopyStoredObjectBytes(reference, 3, transformBytes, &stored));
    ASSERT_EQ(stored.pathID, 4);  // the second transform

    SerializedFileBuilder builder(options);
    builder.AddObject(*m_GameObjects[0], 1);
    builder.AddObject(*m_Transforms[0], 2);
    builder.AddObject(*m_GameObjects[1], 3);
    // AddRawObject receives bytes and a path ID but no engine object, so the builder is told here
    // that the second transform is path ID 4 in file 0, this file. Without the mapping the
    // references other objects hold to it could not be written as that path ID.
    builder.MapInstanceID(m_Transforms[1]->GetInstanceID(), 0, 4);
    builder.AddRawObject(4, 4, 4, transformBytes, &changed);
    std::vector<UInt8> bytes;
    ASSERT_TRUE(builder.WriteToMemory(bytes));
    SerializedObjectFile* file = OpenFromMemory(bytes);
    ASSERT_NE(file, nullptr);
    std::vector<bool> throughTree;
    std::vector<Object*> read = ReadAll(*file, &throughTree);
    // Both transforms share type 4, whose stored tree is the first one added: the build's own.
    EXPECT_EQ(throughTree, (std::vector<bool>{false, false, false, false}));
    // The comparison is made once per type record, not per object. The first transform supplied
    // the build's own tree, so the state is 0 and the changed tree passed with the second
    // transform has no effect.
    EXPECT_EQ(file->GetTypes().at(4).comparisonState, 0);
    ExpectSceneEquals(read);
    DeleteRead(read);
    file->Release();

    // A file holding only the changed tree for type 4, in either byte order: the checked read, told to
    // reverse every value in the big-endian file.
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        SerializedFileWriteOptions orderOptions;
        orderOptions.bigEndian = bigEndian;
        SerializedFileBuilder source(orderOptions);
        // The transform is written once more in the wanted byte order, so the raw bytes copied
        // from this file match the order of the file they go into. Bytes from the little-endian
        // reference would be reversed wrongly in the big-endian round.
        source.AddObject(*m_Transforms[1], 4);
        std::vector<UInt8> sourceBytes;
        ASSERT_TRUE(source.WriteToMemory(sourceBytes));
        std::vector<UInt8> ordered;
        ASSERT_NO_FATAL_FAILURE(CopyStoredObjectBytes(sourceBytes, 0, ordered));
        SerializedFileBuilder changedOnly(orderOptions);
        changedOnly.AddObject(*m_GameObjects[0], 1);
        changedOnly.AddRawObject(2, 4, 4, ordered, &changed);
        ASSERT_TRUE(changedOnly.WriteToMemory(bytes));
        file = OpenFromMemory(bytes);
        ASSERT_NE(file, nullptr);
        throughTree.clear();
        read = ReadAll(*file, &throughTree);
        // The first entry is false in both rounds: the flag reports only the checked read, and in
        // the big-endian file the game object goes through the byte-swapped read, which leaves it
        // false.
        EXPECT_EQ(throughTree, (std::vector<bool>{false, true}));
        EXPECT_EQ(file->GetTypes().at(4).comparisonState, 1);
        const Transform& t = *static_cast<Transform*>(read[1]);
        // Only plain values are compared. The file holds one game object and one transform, not
        // the whole scene, so ExpectSceneEquals would not fit.
        EXPECT_EQ(t.GetLocalPosition().x, m_Transforms[1]->GetLocalPosition().x);
        EXPECT_EQ(t.GetLocalPosition().y, m_Transforms[1]->GetLocalPosition().y);
        EXPECT_EQ(t.GetLocalScale().x, m_Transforms[1]->GetLocalScale().x);
        DeleteRead(read);
        file->Release();
    }
}

// The script ID and the hash are arrays of four 32-bit words. In a big-endian file the bytes of
// each word are reversed, but the words keep their order.
TEST_F(SerializedFile, BigEndianScriptIdentifiersAndHashesAreSwappedWordByWord)
{
    SerializedFileWriteOptions options;
    options.bigEndian = true;
    options.typeTrees = false;
    SerializedFileBuilder builder(options);
    // Type -1 makes this a script type, which is the kind that stores a script ID in front of the
    // hash. The object needs no data, because only the type table is looked at.
    builder.AddRawObject(1, -1, 114, {});
    std::vector<UInt8> bytes;
    ASSERT_TRUE(builder.WriteToMemory(bytes));
    // Metadata: version (8), platform (4), trees flag (1), count (4), then type -1 at 17.
    const size_t type = 20 + 17;
    // The file has no trees, so nothing variable comes before the type. These probes of -1 confirm
    // the offset, and as all its bytes are 0xFF they work in either byte order.
    ASSERT_EQ(bytes[type], 0xFF);
    ASSERT_EQ(bytes[type + 3], 0xFF);
    // Eight words follow the type ID: words 0 to 3 are the script ID and 4 to 7 the hash. The
    // numbers count upwards, so reversing all 16 bytes at once would put 0x01020303 into
    // scriptID[0] where 0x01020300 is expected, and a missing swap would give 0x00030201.
    for (size_t word = 0; word < 8; ++word)
        PutBigEndian32(bytes, type + 4 + 4 * word, 0x01020300u + UInt32(word));
    SerializedObjectFile* file = OpenFromMemory(bytes);
    ASSERT_NE(file, nullptr);
    const SerializedTypeRecord& record = file->GetTypes().at(-1);
    for (UInt32 word = 0; word < 4; ++word) {
        EXPECT_EQ(record.scriptID[word], 0x01020300u + word);
        EXPECT_EQ(record.typeHash[word], 0x01020304u + word);
    }
    file->Release();
}

// The stored tree here equals the build's own, so the result depends only on the negative type ID:
// no comparison is made, and the checked read runs even though the native read would have worked.
TEST_F(SerializedFile, ScriptTypesAreAlwaysReadThroughTheirTree)
{
    MakeScene(1);
    TypeTree tree;
    GenerateTypeTreeForObject(*m_Transforms[0], tree, 0);
    std::vector<UInt8> reference = WriteScene(SerializedFileWriteOptions());
    std::vector<UInt8> transformBytes;
    ASSERT_NO_FATAL_FAILURE(CopyStoredObjectBytes(reference, 1, transformBytes));
    // A negative type ID never equals a class ID: its state stays "not compared" and the read is checked.
    SerializedFileBuilder builder;
    // Type ID -3 and class ID 4 differ on purpose. The type record is found by the type ID, while
    // the object that gets created is a transform by its class ID.
    builder.AddRawObject(2, -3, 4, transformBytes, &tree);
    std::vector<UInt8> bytes;
    ASSERT_TRUE(builder.WriteToMemory(bytes));
    SerializedObjectFile* file = OpenFromMemory(bytes);
    ASSERT_NE(file, nullptr);
    Object* transform =
        CreateObjectFromClassID(Transform::GetClassIDStatic(), ReadInstanceID(2), kMemBaseObject, kCreateObjectDefault);
    m_Read.push_back(transform);
    bool checked = false;
    // The returned pointer is the tree owned by the file's type record, so it must not be used
    // after the file has been released.
    EXPECT_EQ(file->LoadObjectData(2, kSerializedLoadOnMainThread, true, *transform, &checked),
              file->GetTypes().at(-3).tree.get());
    EXPECT_TRUE(checked);
    EXPECT_TRUE(transform->IsPersistent());
    EXPECT_EQ(file->GetTypes().at(-3).comparisonState, -1);
    EXPECT_EQ(static_cast<Transform*>(transform)->GetLocalScale().x, m_Transforms[0]->GetLocalScale().x);
    file->Release();
}

// Covers conversion in the checked read when a field was stored in a wider type than the engine's.
// The whole stored value decides: 256 has a low byte of 0 but must read as true, so cutting it
// down to one byte before the test would be wrong.
TEST_F(SerializedFile, StoredUInt16ReadsIntoABool)
{
    MakeScene(1);
    // The original flag is false, so the true expected at the end can only come from the changed
    // bytes.
    m_GameObjects[0]->SetActiveFlagInternal(false);
    SerializedFileBuilder plain;
    plain.AddObject(*m_GameObjects[0], 1);
    std::vector<UInt8> reference;
    ASSERT_TRUE(plain.WriteToMemory(reference));
    std::vector<UInt8> data;
    ASSERT_NO_FATAL_FAILURE(CopyStoredObjectBytes(reference, 0, data));
    // m_IsActive is the last byte: store it as a UInt16 of 256 (low byte 0).
    data.pop_back();
    // The bytes 00 01 are 256 in little-endian order.
    data.push_back(0x00);
    data.push_back(0x01);
    TypeTree tree;
    GenerateTypeTreeForObject(*m_GameObjects[0], tree, 0);
    TypeTreeCursor active = tree.Root().FindByPath("m_IsActive");
    ASSERT_FALSE(active.IsNull());
    // The tree must describe the new data, so both the type name and the size change. This also
    // makes it differ from the build's tree, which is what selects the checked read.
    tree.SetTypeName(active, "UInt16");
    tree.GetNode(active).m_ByteSize = 2;
    SerializedFileBuilder builder;
    builder.AddRawObject(1, 1, 1, data, &tree);
    std::vector<UInt8> bytes;
    ASSERT_TRUE(builder.WriteToMemory(bytes));
    SerializedObjectFile* file = OpenFromMemory(bytes);
    ASSERT_NE(file, nullptr);
    Object* g = CreateObjectFromClassID(Vexil::GameObject::GetClassIDStatic(), ReadInstanceID(1), kMemBaseObject,
                                        kCreateObjectDefault);
    m_Read.push_back(g);
    bool checked = false;
    EXPECT_EQ(Logged([&] { file->LoadObjectData(1, kSerializedLoadOnMainThread, true, *g, &checked); }), "");
    EXPECT_TRUE(checked);
    EXPECT_TRUE(static_cast<Vexil::GameObject*>(g)->IsActive());
    // The name is stored before the flag, so reading it correctly shows that the wider field did
    // not disturb the rest of the object.
    EXPECT_STREQ(g->GetName(), "Node0");
    file->Release();
}

// When the transfer consumes fewer bytes than the entry claims, the difference is logged as an
// error but the object keeps its values. Both rounds store no trees, so the native read and the
// byte-swapped read are covered and the checked read is not.
TEST_F(SerializedFile, SizeMismatchIsLoggedAndTheObjectKeepsWhatWasRead)
{
    MakeScene(1);
    std::vector<UInt8> reference = WriteScene(SerializedFileWriteOptions());
    std::vector<UInt8> data;
    ASSERT_NO_FATAL_FAILURE(CopyStoredObjectBytes(reference, 1, data));
    // Four bytes the transform does not read. If its data is n bytes long, the entry claims n + 4,
    // so the message says n were read and n + 4 expected.
    data.insert(data.end(), {0, 0, 0, 0});
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        SerializedFileWriteOptions options;
        options.typeTrees = false;
        options.bigEndian = bigEndian;
        SerializedFileBuilder builder(options);
        std::vector<UInt8> stored = data;
        if (bigEndian) {
            TypeTree tree;
            GenerateTypeTreeForObject(*m_Transforms[0], tree, 0);
            // The tree describes only the transform's own data, so the four extra bytes are left
            // off before the swap and added again afterwards. As zeros they are the same in either
            // order.
            std::vector<UInt8> body(data.begin(), data.end() - 4);
            ASSERT_TRUE(SwapBytesByTypeTree(tree, body));
            stored = body;
            stored.insert(stored.end(), {0, 0, 0, 0});
        }
        builder.AddRawObject(2, 4, 4, stored);
        std::vector<UInt8> bytes;
        ASSERT_TRUE(builder.WriteToMemory(bytes));
        SerializedObjectFile* file = OpenFromMemory(bytes);
        ASSERT_NE(file, nullptr);
        Object* t = CreateObjectFromClassID(Transform::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        m_Read.push_back(t);
        const std::string logged = Logged([&] { file->LoadObjectData(2, kSerializedLoadOnMainThread, false, *t); });
        EXPECT_TRUE(Contains(logged, FormatString("Mismatched serialization in the builtin class 'Transform'. (Read %d "
                                                  "bytes but expected %d bytes)",
                                                  int(data.size() - 4), int(data.size()))
                                         .c_str()))
            << logged;
        EXPECT_EQ(static_cast<Transform*>(t)->GetLocalScale().x, m_Transforms[0]->GetLocalScale().x);
        file->Release();
    }
}

// Stores path IDs 5, 9 and 7 in that order, so the highest is not the last entry, and mixes
// classes that are registered with classes that are not.
TEST_F(SerializedFile, MissingPathIDsAndUnregisteredClasses)
{
    SerializedFileWriteOptions options;
    options.typeTrees = false;
    SerializedFileBuilder builder(options);
    builder.AddRawObject(5, 999, 999, {1, 2, 3, 4});
    builder.AddRawObject(9, 4, 4, {});
    builder.AddRawObject(7, 241, 241, {});
    std::vector<UInt8> bytes;
    ASSERT_TRUE(builder.WriteToMemory(bytes));
    SerializedObjectFile* file = OpenFromMemory(bytes);
    ASSERT_NE(file, nullptr);
    std::vector<SInt64> ids;
    file->GetAllObjectIDs(ids);
    // Unregistered classes are left out of this list only. Their entries stay in the file, as the
    // lookups of 5 and 7 below show, so the length of the list is not the object count.
    EXPECT_EQ(ids, (std::vector<SInt64>{9}));  // 999 and AudioMixer are not registered here
    EXPECT_EQ(file->GetClassID(7), 240);       // the old ID of the class is replaced
    EXPECT_EQ(file->GetHighestPathID(), 9);
    EXPECT_FALSE(file->HasObject(6));
    SInt32 classID = 0;
    // Script and label start with values the call must replace, so an output left untouched for an
    // object without a script reference would be noticed.
    LocalSerializedObjectIdentifier script = {5, 5};
    MemoryLabel label = kMemDefault;
    EXPECT_FALSE(file->GetObjectCreationInfo(6, classID, script, label));
    ASSERT_TRUE(file->GetObjectCreationInfo(5, classID, script, label));
    EXPECT_EQ(classID, 999);
    EXPECT_EQ(script.m_FileID, -1);
    EXPECT_EQ(script.m_PathID, 0);
    EXPECT_EQ(label, kMemBaseObject);

    Object* t = CreateObjectFromClassID(Transform::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
    m_Read.push_back(t);
    // Starts as true, because LoadObjectData has to write false even when it finds nothing to
    // read.
    bool checked = true;
    // The IDs lie below the smallest stored ID, in a gap between stored ones and above the
    // largest, which covers the ways a search can miss. The object must also stay untouched: the
    // persistent argument is true, yet it does not become persistent.
    for (SInt64 pathID : {SInt64(0), SInt64(-1), SInt64(6), std::numeric_limits<SInt64>::max()})
        EXPECT_EQ(file->LoadObjectData(pathID, kSerializedLoadOnMainThread, true, *t, &checked), nullptr);
    EXPECT_FALSE(checked);
    EXPECT_FALSE(t->IsPersistent());

    // Reference counting: the file lives until its last release.
    file->Retain();
    EXPECT_EQ(file->GetReferenceCount(), 2);
    // The constructor counts as the first reference, so one Retain needs two releases in all.
    // After the last one the file has deleted itself and the pointer must not be used.
    file->Release();
    EXPECT_EQ(file->GetReferenceCount(), 1);
    file->Release();
}

// Some stored class IDs are replaced by others on load, in old and current formats alike. 242 lies
// between two replaced IDs and 4 is an ordinary class; both must come through unchanged, which
// rules out a replacement by range.
TEST_F(SerializedFile, ClassIDReplacements)
{
    struct Case {
        SInt16 stored, read;
    };
    const Case kCases[] = {{241, 240}, {243, 273}, {245, 272}, {1012, 1011}, {242, 242}, {4, 4}};
    for (SInt32 version : {9, 15}) {
        SerializedFileWriteOptions options;
        options.formatVersion = version;
        options.typeTrees = false;
        SerializedFileBuilder builder(options);
        for (size_t i = 0; i < sizeof(kCases) / sizeof(kCases[0]); ++i)
            builder.AddRawObject(SInt64(i + 1), kCases[i].stored, kCases[i].stored, {});
        std::vector<UInt8> bytes;
        ASSERT_TRUE(builder.WriteToMemory(bytes));
        SerializedObjectFile* file = OpenFromMemory(bytes);
        ASSERT_NE(file, nullptr);
        for (size_t i = 0; i < sizeof(kCases) / sizeof(kCases[0]); ++i)
            EXPECT_EQ(file->GetClassID(SInt64(i + 1)), kCases[i].read);
        file->Release();
    }
}

// ---- Script references ----

namespace {
// A legacy behaviour layout: m_GameObject (8), m_Enabled (1, aligned), then m_Script.
TypeTree MakeLegacyBehaviourTree(bool scriptPresent, SInt32 gameObjectSize = 8)
{
    TypeTree tree;
    tree.SetTypeName(tree.Root(), "TransilBehaviour");
    tree.SetFieldName(tree.Root(), "Base");
    const struct {
        const char* type;
        const char* name;
        SInt32 size;
        UInt32 flags;
    } kFields[] = {{"PPtr<GameObject>", "m_GameObject", gameObjectSize, 0},
                   {"UInt8", "m_Enabled", 1, 0x4000},
                   {"PPtr<TransilScript>", scriptPresent ? "m_Script" : "m_Other", 8, 0},
                   {"string", "m_Name", -1, 0}};
    for (const auto& field : kFields) {
        TypeTreeCursor child = tree.AddChild(tree.Root());
        tree.SetTypeName(child, field.type);
        tree.SetFieldName(child, field.name);
        tree.GetNode(child).m_ByteSize = field.size;
        // The alignment flag on m_Enabled moves the next field: 8 + 1 = 9 is rounded up to 12,
        // which is where LegacyBehaviourData puts the reference. m_Name has no fixed size, but it
        // comes after m_Script and so does not affect the offset.
        tree.GetNode(child).m_MetaFlag = field.flags;
    }
    return tree;
}

// 24 bytes with the file ID at 12 and the path ID at 16, each 32 bits wide, in the byte order of
// the file they will go into.
std::vector<UInt8> LegacyBehaviourData(SInt32 fileID, SInt32 pathID, bool bigEndian)
{
    // The filler is not zero, so a reference taken from a wrong offset gives values no test
    // expects and cannot pass for file 0 or path ID 0.
    std::vector<UInt8> data(24, 0xEE);
    SInt32 words[2] = {fileID, pathID};
    for (SInt32& word : words) {
        if (bigEndian)
            word = SInt32(__builtin_bswap32(UInt32(word)));
    }
    memcpy(data.data() + 12, words, 8);
    return data;
}
}  // namespace

// In format 10 the file has no table of script references, so the reader builds one from the
// behaviours' own data while opening. Equal references share one entry, and each object gets the
// index of its entry.
TEST_F(SerializedFile, LegacyScriptReferenceIsTakenFromByte12)
{
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        SerializedFileWriteOptions options;
        options.formatVersion = 10;
        options.bigEndian = bigEndian;
        SerializedFileBuilder builder(options);
        const TypeTree tree = MakeLegacyBehaviourTree(true);
        builder.AddRawObject(1, 114, 114, LegacyBehaviourData(1, 77, bigEndian), &tree);
        builder.AddRawObject(2, 114, 114, LegacyBehaviourData(1, 77, bigEndian), &tree);
        builder.AddRawObject(3, 114, 114, LegacyBehaviourData(0, 5, bigEndian), &tree);
        // File ID 1 means the first external. Without this line the references to file 1 would be
        // out of range and the file would be refused.
        builder.AddExternal("scripts.assets");
        std::vector<UInt8> bytes;
        ASSERT_TRUE(builder.WriteToMemory(bytes));
        SerializedObjectFile* file = OpenFromMemory(bytes);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file->GetScriptReferences().size(), 2u);
        EXPECT_EQ(file->GetScriptReferences()[0].m_FileID, 1);
        EXPECT_EQ(file->GetScriptReferences()[0].m_PathID, 77);
        EXPECT_EQ(file->GetScriptReferences()[1].m_FileID, 0);
        EXPECT_EQ(file->GetScriptReferences()[1].m_PathID, 5);
        // Objects 1 and 2 hold the same pair (1, 77) and share index 0. Object 3 holds (0, 5) and
        // gets the next index, 1.
        EXPECT_EQ(file->GetObjects()[0].scriptTypeIndex, 0);
        EXPECT_EQ(file->GetObjects()[1].scriptTypeIndex, 0);
        EXPECT_EQ(file->GetObjects()[2].scriptTypeIndex, 1);
        SInt32 classID;
        LocalSerializedObjectIdentifier script;
        MemoryLabel label;
        ASSERT_TRUE(file->GetObjectCreationInfo(3, classID, script, label));
        EXPECT_EQ(classID, 114);
        EXPECT_EQ(script.m_FileID, 0);
        EXPECT_EQ(script.m_PathID, 5);
        file->Release();
    }
}

// When a legacy behaviour's script reference cannot be recovered, the whole file is refused and
// the failure is logged. The offset of m_Script is the sum of the fields before it, so it needs a
// tree, the field itself, fixed sizes in front of it and enough data behind it.
TEST_F(SerializedFile, LegacyScriptExtractionFailures)
{
    struct Case {
        const char* name;
        bool trees;
        bool scriptPresent;
        SInt32 gameObjectSize;
        size_t dataSize;
    };
    // The reference occupies bytes 12 to 19, so 19 bytes of data are one too few. With a first
    // field of 0x7FFFFFF0 bytes the reference would end at 0x7FFFFFFC, just below the signed
    // 32-bit limit, and must be compared with the 24 bytes present without overflowing.
    const Case kCases[] = {
        {"no tree", false, true, 8, 24},
        {"no m_Script", true, false, 8, 24},
        {"variable size before m_Script", true, true, -1, 24},
        {"m_Script past the object's bytes", true, true, 8, 19},
        {"sizes far past the object", true, true, 0x7FFFFFF0, 24},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SerializedFileWriteOptions options;
        options.formatVersion = 10;
        options.typeTrees = c.trees;
        // The case without trees has to pass the engine version check first; otherwise the file
        // would be refused for its version and the extraction would not be reached.
        options.engineVersion = "5.0.2p2";
        SerializedFileBuilder builder(options);
        const TypeTree tree = MakeLegacyBehaviourTree(c.scriptPresent, c.gameObjectSize);
        std::vector<UInt8> data = LegacyBehaviourData(0, 5, false);
        data.resize(c.dataSize);
        builder.AddRawObject(1, 114, 114, data, c.trees ? &tree : nullptr);
        std::vector<UInt8> bytes;
        ASSERT_TRUE(builder.WriteToMemory(bytes));
        SerializedObjectFile* file = nullptr;
        const std::string logged = Logged([&] { file = OpenFromMemory(bytes); });
        EXPECT_EQ(file, nullptr);
        EXPECT_TRUE(Contains(logged, "Script extraction failure")) << logged;
    }
}

// A behaviour whose script is path ID 12000 in the default resources file is turned into class 218
// when the file is opened. Both the external's path and the path ID must match, and file ID 0,
// meaning this file, does not count even when the external is listed.
TEST_F(SerializedFile, DefaultResourcesTerrainBehaviourBecomesTerrain)
{
    struct Case {
        const char* name;
        SInt32 version;
        const char* external;
        SInt32 fileID;
        SInt32 pathID;
        SInt16 classID;
    };
    const Case kCases[] = {
        {"legacy, by path", 10, "library/vexil default resources", 1, 12000, 218},
        {"current, by path", 15, "library/vexil default resources", 1, 12000, 218},
        {"another path ID", 15, "library/vexil default resources", 1, 12001, 114},
        {"another file", 15, "library/other", 1, 12000, 114},
        {"this file", 15, "library/vexil default resources", 0, 12000, 114},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SerializedFileWriteOptions options;
        options.formatVersion = c.version;
        SerializedFileBuilder builder(options);
        const TypeTree tree = MakeLegacyBehaviourTree(true);
        builder.AddExternal(c.external);
        const SInt16 index = builder.AddScriptReference(c.fileID, c.pathID);
        // The reference is supplied twice: in the table, where current formats look for it, and in
        // the data, where format 10 looks. From format 13 on a script behaviour also has a
        // negative type ID, while older files use the class ID 114.
        builder.AddRawObject(1, c.version >= 13 ? -1 : 114, 114, LegacyBehaviourData(c.fileID, c.pathID, false), &tree,
                             index);
        std::vector<UInt8> bytes;
        ASSERT_TRUE(builder.WriteToMemory(bytes));
        SerializedObjectFile* file = OpenFromMemory(bytes);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->GetClassID(1), c.classID);
        // A converted object is no longer a script behaviour, so its script index goes back to -1.
        // The others keep index 0, the only reference in the file.
        EXPECT_EQ(file->GetObjects()[0].scriptTypeIndex, c.classID == 218 ? -1 : 0);
        file->Release();
    }
}

// File index n of a script reference is external n - 1 and 0 is this file; any other index is refused, silently
// as the other bad indexes are, whether stored (format 11 on) or recovered from a behaviour's data.
TEST_F(SerializedFile, AScriptReferencePastTheExternalsIsRefused)
{
    struct Case {
        const char* name;
        SInt32 version;
        SInt32 fileID;
        const char* reason;  // null: read
    };
    const Case kCases[] = {
        {"this file", 15, 0, nullptr},
        {"the one external", 15, 1, nullptr},
        {"past the externals", 15, 2, "script reference 0 names file 2 of 1"},
        {"far past them", 15, 0x7FFFFFFF, "script reference 0 names file 2147483647 of 1"},
        {"negative", 15, -1, "script reference 0 names file -1 of 1"},
        {"legacy, the one external", 10, 1, nullptr},
        {"legacy, past the externals", 10, 4, "script reference 0 names file 4 of 1"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SerializedFileWriteOptions options;
        options.formatVersion = c.version;
        SerializedFileBuilder builder(options);
        const TypeTree tree = MakeLegacyBehaviourTree(true);
        builder.AddExternal("library/other");
        const SInt16 index = builder.AddScriptReference(c.fileID, 7);
        builder.AddRawObject(1, c.version >= 13 ? -1 : 114, 114, LegacyBehaviourData(c.fileID, 7, false), &tree, index);
        std::vector<UInt8> bytes;
        ASSERT_TRUE(builder.WriteToMemory(bytes));
        SerializedObjectFile* file = nullptr;
        std::string refusal;
        // The log must be empty for the accepted files too, so the same check runs before the
        // cases divide.
        EXPECT_EQ(Logged([&] { file = OpenFromMemory(bytes, 0, &refusal); }), "");
        if (c.reason == nullptr) {
            ASSERT_NE(file, nullptr) << refusal;
            // The reference is there whether it was stored in the table or recovered from the
            // data, and it appears once.
            EXPECT_EQ(file->GetScriptReferences().size(), 1u);
            file->Release();
            continue;
        }
        EXPECT_EQ(file, nullptr);
        EXPECT_TRUE(Contains(refusal, c.reason)) << refusal;
        if (file != nullptr)
            file->Release();
    }
}

// ---- Files inside other files ----

TEST_F(SerializedFile, ReadsAFileLyingInsideALargerSource)
{
    // Positions stored in a serialized file count from its own start, so a file at 100 in a larger
    // source only reads correctly if that start is added on each access. The filler before and
    // after it differs from real data, so a forgotten offset reads garbage.
    MakeScene(3);
    const std::vector<UInt8> inner = WriteScene(SerializedFileWriteOptions());
    std::vector<UInt8> outer(100 + inner.size() + 50, 0xA5);
    std::fill(outer.begin(), outer.begin() + 100, UInt8(0x5A));
    std::copy(inner.begin(), inner.end(), outer.begin() + 100);
    SerializedObjectFile* file = new SerializedObjectFile();
    // The end offset is a position in the source and not a length: the start 100 plus the size of
    // the inner file. The 50 bytes behind it are outside the file.
    ASSERT_TRUE(file->InitializeRead(std::unique_ptr<CacheReaderBase>(new MemoryCacheReader(outer)),
                                     ResourceImageGroup(), 0, 100, SInt64(100 + inner.size())));
    EXPECT_EQ(file->GetByteStart(), 100u);
    std::vector<Object*> read = ReadAll(*file);
    ExpectSceneEquals(read);
    DeleteRead(read);
    file->Release();

    // An end offset that cuts the file refuses it.
    file = new SerializedObjectFile();
    // One byte less than the size the header claims, so the file counts as cut short even though
    // the source itself goes on. A fresh object is used, and it must be released after a failed
    // open as well.
    EXPECT_FALSE(file->InitializeRead(std::unique_ptr<CacheReaderBase>(new MemoryCacheReader(outer)),
                                      ResourceImageGroup(), 0, 100, SInt64(100 + inner.size() - 1)));
    file->Release();
}

// ---- Files on disk ----

TEST_F(SerializedFile, OpensAFileThroughTheBlockCache)
{
    // Opening by path needs the file system registry and the read manager, which the in-memory
    // tests do without. They are set up here and taken down in reverse order once the files have
    // been released.
    CreateFileSystemRegistry();
    ASSERT_TRUE(AsyncReadManager::Create());
    MakeScene(40);
    SerializedFileBuilder builder;
    AddScene(builder);
    const std::string path = ::testing::TempDir() + "SerializedFileTests_scene.assets";
    ASSERT_TRUE(builder.WriteToFile(path));
    SerializedObjectFile* file = new SerializedObjectFile();
    // An end offset of -1 takes the whole file on disk, so its size need not be known beforehand.
    ASSERT_TRUE(file->InitializeRead(path.c_str(), ResourceImageGroup(), FileCacherRead::kPersistentManagerBlockSize, 0,
                                     0, -1));
    EXPECT_EQ(file->GetPath(), path);
    std::vector<Object*> read = ReadAll(*file);
    ExpectSceneEquals(read);
    DeleteRead(read);
    file->Release();
    std::remove(path.c_str());

    // A path that cannot be opened makes InitializeRead answer false. The object still exists with
    // a reference count of 1, so the caller has to release it.
    SerializedObjectFile* missing = new SerializedObjectFile();
    EXPECT_FALSE(missing->InitializeRead("/nonexistent/file.assets", ResourceImageGroup(),
                                         FileCacherRead::kPersistentManagerBlockSize, 0, 0, -1));
    missing->Release();
    AsyncReadManager::Destroy();
    DestroyFileSystemRegistry();
}

// ---- Inputs that once broke the reader ----

// Inputs the fuzz target found (TestData/README.md says what each one broke), opened from memory and through
// the block cache of the file itself at the persistent manager's block size and at a small one: each is
// refused with a reason, or every object it lists can be looked up and read.
TEST_F(SerializedFile, KeptInputsAreRefusedOrReadWithoutACrash)
{
    namespace fs = std::filesystem;
    // The folder is set by the build. If it does not exist the test is skipped and not failed.
    const fs::path folder = VEXIL_PERSISTENCE_TEST_DATA;
    if (!fs::exists(folder))
        GTEST_SKIP() << "no kept inputs";
    for (const fs::directory_entry& item : fs::directory_iterator(folder)) {
        if (!item.is_regular_file() || item.path().extension() == ".md")
            continue;
        SCOPED_TRACE(item.path().filename().string());
        std::ifstream in(item.path(), std::ios::binary);
        // The extra parentheses around the first iterator are needed: without them the line would
        // declare a function instead of a vector.
        const std::vector<UInt8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        CreateFileSystemRegistry();
        ASSERT_TRUE(AsyncReadManager::Create());
        // Damaged inputs may log, and that is allowed here, so the text is captured and not
        // compared with anything.
        LogCapture log;
        // A block size of 0 stands for opening from memory; the other two go through the file's
        // block cache. Blocks of 60 bytes are so small that reads often cross from one block to
        // the next.
        for (SInt32 blockSize : {0, FileCacherRead::kPersistentManagerBlockSize, 60}) {
            for (UInt32 flags : {0u, UInt32(kSerializedFileBuiltinResources)}) {
                SCOPED_TRACE(::testing::Message() << "block size " << blockSize << " flags " << flags);
                SerializedObjectFile* file = nullptr;
                std::string refusal;
                if (blockSize == 0) {
                    file = OpenFromMemory(bytes, flags, &refusal);
                } else {
                    file = new SerializedObjectFile();
                    if (!file->InitializeRead(item.path().c_str(), ResourceImageGroup(), blockSize, flags, 0, -1)) {
                        // The reason is copied before the release, because the string belongs to
                        // the file object and goes away with it.
                        refusal = file->GetRefusalReason();
                        file->Release();
                        file = nullptr;
                    }
                }
                if (file == nullptr) {
                    EXPECT_NE(refusal, "");
                    continue;
                }
                for (const SerializedObjectEntry& entry : file->GetObjects()) {
                    SInt32 classID = 0;
                    LocalSerializedObjectIdentifier script;
                    MemoryLabel label = kMemBaseObject;
                    // Each listed object must be found again by its path ID and with the same
                    // class, so two entries that share a path ID but differ in class would fail
                    // here.
                    EXPECT_TRUE(file->GetObjectCreationInfo(entry.pathID, classID, script, label)) << entry.pathID;
                    EXPECT_EQ(classID, entry.classID);
                }
                std::vector<Object*> read = ReadAll(*file);
                // The consistency check can create further objects, which it returns. They are not
                // part of read, so they are deleted separately after it.
                const std::vector<Object*> made = CheckConsistencyOfReadObjects(read);
                DeleteRead(read);
                for (Object* object : made)
                    DeleteObject(object);
                file->Release();
            }
        }
        log.Stop();
        AsyncReadManager::Destroy();
        DestroyFileSystemRegistry();
    }
}
