// Web archives: the header and directory readers, the LZMA header, and the file streams fed in pieces as a
// download would, with the files compared byte for byte in the memory file system.
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "Runtime/Persistence/TestSupport/WebArchiveTestSupport.h"
#include "Runtime/Persistence/WebArchive.h"
#include "TestSupport/LogCapture.h"
#include "Tools/WebArchiveWriter/WebArchiveWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <random>

using namespace WebArchiveTest;

namespace {

std::vector<WebArchiveFileData> SampleFiles()
{
    return {
        {"CAB-sample/CAB-sample", PatternBytes(200000, 1)},
        {"CAB-sample/empty.resS", {}},
        {"CAB-sample/textures/big.resS", PatternBytes(700000, 2)},
        {"CAB-sample/tail.txt", {'e', 'n', 'd'}},
    };
}

// Writes the archive and parses its header; fails the test when either fails.
void WriteAndParse(const std::vector<WebArchiveFileData>& files, const WebArchiveWriteOptions& options,
                   std::vector<UInt8>& archive, WebArchiveHeader& header)
{
    ASSERT_TRUE(WriteWebArchive(files, options, archive));
    ASSERT_EQ(WebArchiveHeader::kParsed,
              WebArchiveHeader::Parse(header, archive.data(), archive.data() + archive.size()));
}

class WebArchiveTest : public FileSystemTest {
protected:
    // The stream for the archive's kind, as the downloading side makes it once the header is known.
    std::unique_ptr<FileStream> MakeStream(const std::vector<UInt8>& archive, WebArchiveHeader& header)
    {
        EXPECT_EQ(WebArchiveHeader::kParsed,
                  WebArchiveHeader::Parse(header, archive.data(), archive.data() + archive.size()));
        if (header.compressed)
            return std::make_unique<CompressedFileStreamMemory>();
        auto raw = std::make_unique<UncompressedFileStream>();
        if (header.completeFileSize != 0)
            raw->SetExpectedSize(header.completeFileSize - header.headerSize);
        return raw;
    }

    // Feeds the data after the header in pieces of the given sizes (the last size repeats), then finishes.
    void Feed(FileStream& stream, const std::vector<UInt8>& archive, const WebArchiveHeader& header,
              const std::vector<size_t>& pieces)
    {
        size_t at = header.headerSize;
        size_t index = 0;
        while (at < archive.size()) {
            const size_t piece = std::min(pieces[std::min(index++, pieces.size() - 1)], archive.size() - at);
            stream.Process(archive.data() + at, piece);
            at += piece;
        }
        stream.Finish();
    }

    void ExpectFiles(FileStream& stream, const std::vector<WebArchiveFileData>& files)
    {
        ASSERT_EQ("", stream.GetError());
        ASSERT_EQ(files.size(), stream.GetFiles().size());
        for (size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i].name);
            const WebFileEntry& entry = stream.GetFiles()[i];
            EXPECT_EQ(files[i].name, entry.name);
            ASSERT_FALSE(entry.cachePath.empty());
            EXPECT_EQ(0u, entry.cachePath.rfind("mem:/", 0));
            EXPECT_TRUE(IsFile(entry.cachePath.c_str()));
            EXPECT_TRUE(ReadWholeFile(entry.cachePath) == AsText(files[i].bytes));
        }
    }
};

TEST_F(WebArchiveTest, HeaderParsesEveryVersionAndRefusesWhatIsNotOne)
{
    const std::vector<WebArchiveFileData> files = SampleFiles();
    for (UInt32 version : {1u, 2u, 3u}) {
        SCOPED_TRACE(version);
        WebArchiveWriteOptions options;
        options.compressed = false;
        options.streamVersion = version;
        options.levelFileCounts = {1, 2};
        options.levelsBeforeStreaming = 2;
        std::vector<UInt8> archive;
        WebArchiveHeader header;
        ASSERT_NO_FATAL_FAILURE(WriteAndParse(files, options, archive, header));
        EXPECT_FALSE(header.compressed);
        EXPECT_EQ(version, header.streamVersion);
        EXPECT_EQ("vexil", header.playerVersion);
        EXPECT_EQ(2u, header.levelsBeforeStreaming);
        ASSERT_EQ(3u, header.levels.size());
        EXPECT_EQ(archive.size() - header.headerSize, header.levels.back().second);
        EXPECT_EQ(version == 1 ? 0u : UInt32(archive.size()), header.completeFileSize);
        // Cut anywhere inside the header: more bytes are needed.
        for (size_t cut = 0; cut < header.headerSize; ++cut) {
            WebArchiveHeader partial;
            ASSERT_EQ(WebArchiveHeader::kNeedMoreData,
                      WebArchiveHeader::Parse(partial, archive.data(), archive.data() + cut))
                << cut;
        }
    }

    // Built by hand: signature, version, two strings, size field, header size, levels before streaming, count.
    auto header = [](const char* signature, UInt32 before, UInt32 count, UInt32 headerSize, bool table) {
        std::vector<UInt8> bytes(signature, signature + strlen(signature) + 1);
        auto put = [&](UInt32 v) {
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(UInt8(v >> shift));
        };
        put(1);
        bytes.push_back(0);
        bytes.push_back(0);
        put(0);
        put(headerSize);
        put(before);
        put(count);
        if (table)
            for (UInt32 i = 0; i < 2 * count; ++i)
                put(i);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<UInt8> bytes;
        int result;
    };
    const Case cases[] = {
        {"other signature", header("VexilZip", 0, 0, 30, false), WebArchiveHeader::kInvalid},
        {"more levels before streaming than levels", header("VexilRaw", 2, 1, 38, true), WebArchiveHeader::kInvalid},
        {"a level count far beyond the bytes", header("VexilRaw", 0, 0xFFFFFFF0u, 30, false),
         WebArchiveHeader::kNeedMoreData},
        {"one level, version 1", header("VexilRaw", 1, 1, 38, true), WebArchiveHeader::kParsed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebArchiveHeader parsed;
        EXPECT_EQ(c.result, WebArchiveHeader::Parse(parsed, c.bytes.data(), c.bytes.data() + c.bytes.size()));
        EXPECT_LE(parsed.levels.size(), 1u);
    }
}

TEST_F(WebArchiveTest, CompleteSizeBelowTheHeaderSizeIsRefused)
{
    WebArchiveWriteOptions options;
    options.compressed = false;
    options.streamVersion = 2;
    std::vector<UInt8> archive;
    WebArchiveHeader header;
    ASSERT_NO_FATAL_FAILURE(WriteAndParse({{"a", {1}}}, options, archive, header));
    // The complete file size is the 4 bytes before the header's end.
    const size_t at = header.headerSize - 4;
    archive[at] = archive[at + 1] = archive[at + 2] = 0;
    archive[at + 3] = UInt8(header.headerSize - 1);
    EXPECT_EQ(WebArchiveHeader::kInvalid,
              WebArchiveHeader::Parse(header, archive.data(), archive.data() + archive.size()));
}

TEST_F(WebArchiveTest, StreamsGiveTheSameFilesWholeAndInRandomPieces)
{
    const std::vector<WebArchiveFileData> files = SampleFiles();
    std::mt19937 random(7);
    for (bool compressed : {true, false}) {
        for (UInt32 version : {1u, 2u, 3u}) {
            SCOPED_TRACE(::testing::Message() << (compressed ? "VexilWeb" : "VexilRaw") << " version " << version);
            WebArchiveWriteOptions options;
            options.compressed = compressed;
            options.streamVersion = version;
            options.lzmaPreset = 1;
            std::vector<UInt8> archive;
            ASSERT_TRUE(WriteWebArchive(files, options, archive));
            // Whole, then random pieces of 1 byte to 300 KiB (the first holds the LZMA header), with the CRC.
            std::vector<size_t> randomPieces = {13 + random() % 1000};
            for (int i = 0; i < 200; ++i)
                randomPieces.push_back(i % 3 == 0 ? 1 + random() % 16 : 1 + random() % (300 * 1024));
            for (const std::vector<size_t>& pieces : {std::vector<size_t>{archive.size()}, randomPieces}) {
                WebArchiveHeader header;
                std::unique_ptr<FileStream> stream = MakeStream(archive, header);
                stream->SetExpectedCRC(WebArchiveContentCRC(files));
                Feed(*stream, archive, header, pieces);
                ExpectFiles(*stream, files);
                EXPECT_EQ(stream->IsTotalSizeKnown() ? stream->GetTotalSize() : stream->GetProcessedSize(),
                          stream->GetProcessedSize());
                EXPECT_EQ(version != 1 || compressed, stream->IsTotalSizeKnown());
                const std::string firstPath = stream->GetFiles()[0].cachePath;
                stream.reset();
                // The memory files go with their stream.
                EXPECT_FALSE(IsFile(firstPath.c_str()));
            }
        }
    }
}

TEST_F(WebArchiveTest, CrcMismatchIsReportedAtFinishAndNoCrcSkipsTheCheck)
{
    const std::vector<WebArchiveFileData> files = SampleFiles();
    std::vector<UInt8> archive;
    WebArchiveWriteOptions options;
    options.lzmaPreset = 1;
    ASSERT_TRUE(WriteWebArchive(files, options, archive));
    const UInt32 crc = WebArchiveContentCRC(files);
    WebArchiveHeader header;
    std::unique_ptr<FileStream> stream = MakeStream(archive, header);
    stream->SetExpectedCRC(crc ^ 1);
    Feed(*stream, archive, header, {65536});
    EXPECT_EQ(FormatString("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                           crc ^ 1, crc),
              stream->GetError());

    // Expected CRC 0: nothing is computed and the check always passes.
    stream = MakeStream(archive, header);
    Feed(*stream, archive, header, {65536});
    EXPECT_EQ("", stream->GetError());
    EXPECT_EQ(0u, stream->GetRunningCRC());
}

TEST_F(WebArchiveTest, DirectorySplitAcrossPiecesWaitsWithoutAnError)
{
    const std::vector<WebArchiveFileData> files = {{"first", {1, 2, 3}}, {"second", {4}}};
    WebArchiveWriteOptions options;
    options.compressed = false;
    std::vector<UInt8> archive;
    ASSERT_TRUE(WriteWebArchive(files, options, archive));
    WebArchiveHeader header;
    std::unique_ptr<FileStream> stream = MakeStream(archive, header);
    stream->Process(archive.data() + header.headerSize, 7);  // the count and part of the first name
    EXPECT_EQ("", stream->GetError());
    stream->Process(archive.data() + header.headerSize + 7, archive.size() - header.headerSize - 7);
    stream->Finish();
    ExpectFiles(*stream, files);
}

// A raw data stream written by hand: the directory entries as given, then payload bytes.
std::vector<UInt8> RawArchive(const std::vector<std::tuple<std::string, UInt32, UInt32>>& entries, size_t payload)
{
    std::vector<UInt8> data;
    auto put = [&](UInt32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            data.push_back(UInt8(v >> shift));
    };
    put(UInt32(entries.size()));
    for (const auto& [name, offset, size] : entries) {
        data.insert(data.end(), name.begin(), name.end());
        data.push_back(0);
        put(offset);
        put(size);
    }
    data.resize(data.size() + payload, 0x5A);
    return data;
}

TEST_F(WebArchiveTest, UnsafeOrInconsistentDirectoriesAreRefused)
{
    struct Case {
        const char* what;
        std::vector<std::tuple<std::string, UInt32, UInt32>> entries;
    };
    // Directories of one or two entries are 4 + (name + 9) bytes; the payload starts at 64 in every case.
    const Case cases[] = {
        {"absolute name", {{"/etc/passwd", 64, 4}}},
        {"parent component", {{"../escape", 64, 4}}},
        {"parent inside", {{"a/../../b", 64, 4}}},
        {"backslash", {{"a\\b", 64, 4}}},
        {"empty name", {{"", 64, 4}}},
        {"empty component", {{"a//b", 64, 4}}},
        {"dot component", {{"./a", 64, 4}}},
        {"another file system", {{"mem:/other", 64, 4}}},
        {"duplicate names", {{"a", 64, 4}, {"A", 68, 4}}},
        {"overlapping files", {{"a", 64, 8}, {"b", 68, 4}}},
        {"out of data order", {{"a", 68, 4}, {"b", 64, 4}}},
        {"inside the directory", {{"a", 4, 4}}},
        {"past the data", {{"a", 64, 1000}}},
        {"offset and size past 32 bits", {{"a", 0xFFFFFFF0u, 0x20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<UInt8> data = RawArchive(c.entries, 0);
        data.resize(64 + 16, 0x5A);
        UncompressedFileStream stream;
        stream.SetExpectedSize(data.size());
        stream.Process(data.data(), data.size());
        EXPECT_EQ("Invalid Vexil Web File (Can't read Directory).", stream.GetError());
        stream.Finish();
        for (const WebFileEntry& entry : stream.GetFiles())
            EXPECT_TRUE(entry.cachePath.empty());
        EXPECT_FALSE(IsDirectory("mem:/VexilWebStream-1"));
    }
    // The same layout with safe names is accepted.
    std::vector<UInt8> data = RawArchive({{"a", 64, 4}, {"dir/b", 68, 4}}, 0);
    data.resize(64 + 8, 0x5A);
    UncompressedFileStream stream;
    stream.SetExpectedSize(data.size());
    stream.Process(data.data(), data.size());
    stream.Finish();
    EXPECT_EQ("", stream.GetError());
    EXPECT_EQ("ZZZZ", ReadWholeFile(stream.GetFiles()[1].cachePath));
}

// A stream of either kind that counts the entries its directory reader adds: a directory read once, when all
// of it is there, adds each of its entries once.
template <class Base>
class CountingStream : public Base {
public:
    void AddFile(const std::string& name, UInt64 start, UInt64 end) override
    {
        ++m_Added;
        Base::AddFile(name, start, end);
    }
    size_t m_Added = 0;
};

std::unique_ptr<FileStream> MakeCountingStream(bool compressed, UInt64 rawSize, size_t*& added)
{
    if (compressed) {
        auto stream = std::make_unique<CountingStream<CompressedFileStreamMemory>>();
        added = &stream->m_Added;
        return stream;
    }
    auto stream = std::make_unique<CountingStream<UncompressedFileStream>>();
    stream->SetExpectedSize(rawSize);
    added = &stream->m_Added;
    return stream;
}

TEST_F(WebArchiveTest, DirectoryArrivingInPiecesIsReadOnce)
{
    // 3,000 entries: a directory of some 70 KB, which arrives over hundreds of pieces of either kind.
    std::vector<WebArchiveFileData> files;
    for (int i = 0; i < 3000; ++i)
        files.push_back({FormatString("CAB-many/files/file-%04d.bin", i), PatternBytes(size_t(i % 5), UInt32(i))});
    for (bool compressed : {true, false}) {
        SCOPED_TRACE(compressed ? "VexilWeb" : "VexilRaw");
        WebArchiveWriteOptions options;
        options.compressed = compressed;
        options.lzmaPreset = 1;
        std::vector<UInt8> archive;
        WebArchiveHeader header;
        ASSERT_NO_FATAL_FAILURE(WriteAndParse(files, options, archive, header));
        size_t* added = nullptr;
        std::unique_ptr<FileStream> stream =
            MakeCountingStream(compressed, header.completeFileSize - header.headerSize, added);
        // The first piece holds the LZMA header; the rest come 64 bytes at a time.
        Feed(*stream, archive, header, {13 + 64, 64});
        ExpectFiles(*stream, files);
        EXPECT_EQ(files.size(), *added);
    }
}

TEST_F(WebArchiveTest, DirectoryListingMoreEntriesThanTheDataHoldsIsRefusedAtOnce)
{
    // A data stream of size bytes: the count, then listed entries, each a file of size 0 at the end of the
    // data, then zeros. Up to 26 entries are named "a" to "z" (one character, the shortest an entry can be: 10
    // bytes), more are "e0000000" on.
    auto data = [](UInt32 count, UInt32 listed, size_t size) {
        std::vector<UInt8> bytes;
        auto put = [&](UInt32 v) {
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(UInt8(v >> shift));
        };
        put(count);
        for (UInt32 i = 0; i < listed; ++i) {
            const std::string name = listed <= 26 ? std::string(1, char('a' + i)) : FormatString("e%07u", i);
            bytes.insert(bytes.end(), name.begin(), name.end());
            bytes.push_back(0);
            put(UInt32(size));
            put(0);
        }
        bytes.resize(size, 0);
        return bytes;
    };
    struct Case {
        const char* what;
        UInt32 count;
        UInt32 listed;
        size_t size;
        bool refused;
    };
    const Case cases[] = {
        // As many entries as the data can hold: each is there, and the directory is read.
        {"count filling the data exactly", 26, 26, 4 + 26 * 10, false},
        {"one entry more than the data holds", 27, 26, 4 + 26 * 10, true},
        // Counts no data of this size can hold, with well-formed entries far past the first piece: refused on
        // the first piece, not after the whole data stream has been gathered as a directory.
        {"count of 2^32 - 1", 0xFFFFFFFFu, 15000, 1 << 18, true},
        {"count one above what 256 KiB holds", ((1u << 18) - 4) / 10 + 1, 15000, 1 << 18, true},
    };
    for (bool compressed : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << (compressed ? "VexilWeb: " : "VexilRaw: ") << c.what);
            std::vector<UInt8> stored = data(c.count, c.listed, c.size);
            if (compressed) {
                ASSERT_TRUE(LzmaAloneCompress(data(c.count, c.listed, c.size), 1, stored));
            }
            size_t* added = nullptr;
            std::unique_ptr<FileStream> stream = MakeCountingStream(compressed, c.size, added);
            // The first piece: the LZMA header and the start of the data, or the directory's first 4 KiB.
            const size_t first = std::min<size_t>(stored.size(), compressed ? 64 : 4096);
            stream->Process(stored.data(), first);
            if (c.refused) {
                EXPECT_EQ("Invalid Vexil Web File (Can't read Directory).", stream->GetError());
                EXPECT_EQ(0u, *added);
                EXPECT_TRUE(stream->GetFiles().empty());
                continue;
            }
            stream->Process(stored.data() + first, stored.size() - first);
            stream->Finish();
            EXPECT_EQ("", stream->GetError());
            ASSERT_EQ(size_t(c.count), stream->GetFiles().size());
            for (const WebFileEntry& entry : stream->GetFiles())
                EXPECT_TRUE(IsFile(entry.cachePath.c_str())) << entry.name;
        }
    }
}

TEST_F(WebArchiveTest, LzmaHeaderErrors)
{
    const std::vector<WebArchiveFileData> files = {{"a", PatternBytes(5000, 3)}};
    std::vector<UInt8> archive;
    WebArchiveWriteOptions options;
    options.lzmaPreset = 1;
    WebArchiveHeader header;
    ASSERT_NO_FATAL_FAILURE(WriteAndParse(files, options, archive, header));
    const UInt8* lzma = archive.data() + header.headerSize;
    const size_t lzmaSize = archive.size() - header.headerSize;
    {
        CompressedFileStreamMemory stream;
        stream.Process(lzma, 12);
        EXPECT_EQ("Invalid Vexil Web File (LZMA header to short, got 12, needed 13).", stream.GetError());
    }
    {
        std::vector<UInt8> bad(lzma, lzma + lzmaSize);
        bad[0] = 225;  // lc/lp/pb beyond 9 * 5 * 5
        CompressedFileStreamMemory stream;
        stream.Process(bad.data(), bad.size());
        EXPECT_EQ(
            FormatString("Invalid Vexil Web File (Couldn't Decode LZMA Header, Error 4, props: e1%02x%02x%02x%02x)",
                         bad[1], bad[2], bad[3], bad[4]),
            stream.GetError());
    }
    {
        // Only the low 32 bits of the size count.
        std::vector<UInt8> high(lzma, lzma + lzmaSize);
        high[9] = high[10] = high[11] = high[12] = 0x7F;
        CompressedFileStreamMemory stream;
        stream.Process(high.data(), high.size());
        stream.Finish();
        ExpectFiles(stream, files);
    }
    {
        std::vector<UInt8> corrupt(lzma, lzma + lzmaSize);
        for (size_t i = 40; i < corrupt.size(); i += 7)
            corrupt[i] ^= 0xA5;
        CompressedFileStreamMemory stream;
        stream.Process(corrupt.data(), corrupt.size());
        stream.Finish();
        EXPECT_NE("", stream.GetError());
    }
    {
        // The data ends before the directory does.
        CompressedFileStreamMemory stream;
        std::vector<UInt8> cut;
        ASSERT_TRUE(LzmaAloneCompress({0, 0, 0, 5, 'a'}, 1, cut));
        stream.Process(cut.data(), cut.size());
        EXPECT_EQ("Invalid Vexil Web File (Can't read Directory).", stream.GetError());
    }
}

TEST_F(WebArchiveTest, AnAbortedStreamIgnoresFurtherPieces)
{
    const std::vector<WebArchiveFileData> files = SampleFiles();
    std::vector<UInt8> archive;
    WebArchiveWriteOptions options;
    options.compressed = false;
    ASSERT_TRUE(WriteWebArchive(files, options, archive));
    WebArchiveHeader header;
    std::unique_ptr<FileStream> stream = MakeStream(archive, header);
    stream->Process(archive.data() + header.headerSize, 1000);
    stream->Abort();
    stream->Process(archive.data() + header.headerSize + 1000, archive.size() - header.headerSize - 1000);
    EXPECT_EQ(1000u, stream->GetProcessedSize());
}

TEST_F(WebArchiveTest, KeptInputsEndInFilesOrAStoredError)
{
    // The fuzz target's seeds and what it found (raw-v1-huge-entry.vexil: a version 1 raw archive, whose length
    // is unknown, with an entry of nearly 4 GiB: its room was reserved up front, and the cut file passed).
    std::set<std::string> paths;
    ASSERT_TRUE(ListDirectory(VEXIL_WEB_ARCHIVE_SEEDS, paths));
    ASSERT_GE(paths.size(), 7u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const std::string text = ReadWholeFile(path);
        const std::vector<UInt8> archive(text.begin(), text.end());
        WebArchiveHeader header;
        ASSERT_EQ(WebArchiveHeader::kParsed,
                  WebArchiveHeader::Parse(header, archive.data(), archive.data() + archive.size()));
        std::unique_ptr<FileStream> stream = MakeStream(archive, header);
        Feed(*stream, archive, header, {1000});
        if (path.find("huge") != std::string::npos) {
            EXPECT_EQ("Bad file length.", stream->GetError());
            continue;
        }
        EXPECT_EQ("", stream->GetError());
        for (const WebFileEntry& entry : stream->GetFiles())
            EXPECT_FALSE(entry.cachePath.empty()) << entry.name;
    }
}

TEST(Sha1Hex, KnownDigests)
{
    EXPECT_EQ("da39a3ee5e6b4b0d3255bfef95601890afd80709", Sha1Hex("", 0));
    EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", Sha1Hex("abc", 3));
    const std::string million(1000000, 'a');
    EXPECT_EQ("34aa973cd4c4daa4f61eeb2bdbad27316534016f", Sha1Hex(million.data(), million.size()));
}

TEST(IsSafeArchiveEntryName, AcceptsBundlePaths)
{
    EXPECT_TRUE(IsSafeArchiveEntryName("CAB-1a2b"));
    EXPECT_TRUE(IsSafeArchiveEntryName("BuildPlayer-level1/BuildPlayer-level1.sharedAssets"));
    EXPECT_TRUE(IsSafeArchiveEntryName("a..b/c.d"));
    EXPECT_FALSE(IsSafeArchiveEntryName("a/"));
    EXPECT_FALSE(IsSafeArchiveEntryName(std::string("a\nb")));
}

}  // namespace
