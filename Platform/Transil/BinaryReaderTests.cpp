/*
 * Holds BinaryReader and BinaryWriter to byte sequences spelled out by hand, so a mistake shared
 * by both cannot cancel itself out. Tables of cases cover the layout of each value and the
 * exception for each kind of malformed input; the remaining tests cover files larger than a
 * buffer, who closes the stream, and use from a second thread. Most readers sit on a MemoryStream
 * and so take the reader's direct path, while the file tests go through its buffers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

#include "Platform/Transil/BinaryReader.h"
#include "Platform/Transil/BinaryWriter.h"
#include "Platform/Transil/FileStream.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/MemoryStream.h"
#include "Platform/Transil/TestSupport/IoTestSupport.h"

namespace BinaryReaderTestsFile {

using namespace Transil;
using namespace TestSupport;

namespace {

std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    // Two hex digits, the space and the terminating zero fill this exactly.
    char digits[4];
    for (uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", byte);
        text += digits;
    }
    // Drops the last space; the test is needed because pop_back on an empty string is undefined.
    if (!text.empty())
        text.pop_back();
    return text;
}

// Accepts null so that a case which raises nothing shows up as a readable mismatch.
std::string ClassName(Class* klass) { return klass ? klass->Name() : "(none)"; }

BinaryReader* ReaderOver(const std::vector<uint8_t>& bytes, Encoding* encoding = Encoding::get_Default())
{
    return New<BinaryReader>(static_cast<Stream*>(New<MemoryStream>(Bytes(bytes))), encoding);
}

}  // namespace

TEST(BinaryWriter, WritesTheKnownLayoutAndTheReaderReadsItBack)
{
    // `bytes` is the expected output in hex, or null where only reading back is checked.
    // `readBack` must consume everything the case wrote.
    struct Case {
        const char* name;
        std::function<void(BinaryWriter*)> write;
        const char* bytes;
        std::function<bool(BinaryReader*)> readBack;
    };
    // 200 is above 127, the most a one-byte count can hold.
    String* longText = String::New(std::string(200, 'x'));
    const Case kCases[] = {
        {"bool", [](BinaryWriter* w) { w->Write(true); }, "01", [](BinaryReader* r) { return r->ReadBoolean(); }},
        {"sbyte", [](BinaryWriter* w) { w->Write(int8_t(-2)); }, "FE",
         [](BinaryReader* r) { return r->ReadSByte() == -2; }},
        {"int16", [](BinaryWriter* w) { w->Write(int16_t(-2)); }, "FE FF",
         [](BinaryReader* r) { return r->ReadInt16() == -2; }},
        {"uint16", [](BinaryWriter* w) { w->Write(uint16_t(0x1234)); }, "34 12",
         [](BinaryReader* r) { return r->ReadUInt16() == 0x1234; }},
        {"int32", [](BinaryWriter* w) { w->Write(int32_t(1)); }, "01 00 00 00",
         [](BinaryReader* r) { return r->ReadInt32() == 1; }},
        {"uint32", [](BinaryWriter* w) { w->Write(uint32_t(0xDEADBEEF)); }, "EF BE AD DE",
         [](BinaryReader* r) { return r->ReadUInt32() == 0xDEADBEEF; }},
        {"int64", [](BinaryWriter* w) { w->Write(int64_t(-1)); }, "FF FF FF FF FF FF FF FF",
         [](BinaryReader* r) { return r->ReadInt64() == -1; }},
        {"uint64", [](BinaryWriter* w) { w->Write(uint64_t(1) << 56); }, "00 00 00 00 00 00 00 01",
         [](BinaryReader* r) { return r->ReadUInt64() == uint64_t(1) << 56; }},
        {"float", [](BinaryWriter* w) { w->Write(-1.5f); }, "00 00 C0 BF",
         [](BinaryReader* r) { return r->ReadSingle() == -1.5f; }},
        {"double", [](BinaryWriter* w) { w->Write(1.0); }, "00 00 00 00 00 00 F0 3F",
         [](BinaryReader* r) { return r->ReadDouble() == 1.0; }},
        // The three words of the integer, low first, then scale (bits 16-23) and sign (bit 31).
        {"decimal -1.5",
         [](BinaryWriter* w) {
             // The flags are the sign in bit 31 and a scale of 1 in bits 16-23, so 15 is divided
             // by 10 and negated.
             w->Write(Decimal{15, 0, 0, 0x80010000u});
         },
         "0F 00 00 00 00 00 00 00 00 00 00 00 00 00 01 80",
         [](BinaryReader* r) {
             Decimal d = r->ReadDecimal();
             return d.m_Lo == 15 && d.m_Flags == 0x80010000u && d.ToUtf8() == "-1.5";
         }},
        {"decimal maximum at scale 28",
         [](BinaryWriter* w) {
             // All 96 bits set is 79228162514264337593543950335; a scale of 28, the 1C in the
             // expected bytes, leaves one digit before the point.
             w->Write(Decimal{~0u, ~0u, ~0u, 28u << 16});
         },
         "FF FF FF FF FF FF FF FF FF FF FF FF 00 00 1C 00",
         [](BinaryReader* r) { return r->ReadDecimal().ToUtf8() == "7.9228162514264337593543950335"; }},
        {"NaN keeps its bits", [](BinaryWriter* w) { w->Write(std::nanf("")); }, "00 00 C0 7F",
         [](BinaryReader* r) { return std::isnan(r->ReadSingle()); }},
        {"empty string", [](BinaryWriter* w) { w->Write(String::Empty()); }, "00",
         [](BinaryReader* r) { return r->ReadString()->Length() == 0; }},
        {"string", [](BinaryWriter* w) { w->Write(String::New("h\xC3\xA9")); }, "03 68 C3 A9",
         [](BinaryReader* r) { return r->ReadString()->ToUtf8() == "h\xC3\xA9"; }},
        {"a count of bytes, not characters, in two bytes",
         [&](BinaryWriter* w) {
             w->Write(longText);
             // The byte behind the text shows that the reader stopped after exactly 200 bytes.
             w->Write(uint8_t(7));
         },
         nullptr, [&](BinaryReader* r) { return r->ReadString()->Equals(longText) && r->ReadByte() == 7; }},
        {"char", [](BinaryWriter* w) { w->Write(u'\u00E9'); }, "C3 A9",
         [](BinaryReader* r) { return r->ReadChar() == u'\u00E9'; }},
        {"unpaired surrogate char", [](BinaryWriter* w) { w->Write(char16_t(0xD800)); }, "EF BF BD",
         [](BinaryReader* r) { return r->ReadChar() == 0xFFFD; }},
        {"7-bit 300", [](BinaryWriter* w) { w->Write7BitEncodedInt(300); }, "AC 02",
         [](BinaryReader* r) { return r->Read7BitEncodedInt() == 300; }},
        {"7-bit -1 takes five bytes", [](BinaryWriter* w) { w->Write7BitEncodedInt(-1); }, "FF FF FF FF 0F",
         [](BinaryReader* r) { return r->Read7BitEncodedInt() == -1; }},
        {"7-bit 64-bit", [](BinaryWriter* w) { w->Write7BitEncodedInt64(int64_t(1) << 35); }, "80 80 80 80 80 01",
         [](BinaryReader* r) { return r->Read7BitEncodedInt64() == int64_t(1) << 35; }},
        {"bytes and a range", [](BinaryWriter* w) { w->Write(Bytes(std::string("abcd")), 1, 2); }, "62 63",
         [](BinaryReader* r) {
             return Vector(r->ReadBytes(2)) == std::vector<uint8_t>{'b', 'c'};
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MemoryStream* stream = New<MemoryStream>();
        BinaryWriter* writer = New<BinaryWriter>(static_cast<Stream*>(stream));
        c.write(writer);
        std::vector<uint8_t> written = Vector(stream->ToArray());
        if (c.bytes) {
            EXPECT_EQ(c.bytes, Hex(written));
        }
        // Reads a copy in a fresh stream, so the writer's stream, now at its end, needs no
        // rewinding.
        BinaryReader* reader = ReaderOver(written);
        EXPECT_TRUE(c.readBack(reader));
        EXPECT_EQ(-1, reader->PeekChar());  // all consumed
    }
    // The long string's count is C8 01.
    MemoryStream* stream = New<MemoryStream>();
    New<BinaryWriter>(static_cast<Stream*>(stream))->Write(longText);
    // 200 is 0x48 plus 1 << 7: the low group with its continuation bit is C8, the high group is
    // 01, and 78 is the first 'x'.
    EXPECT_EQ("C8 01 78", Hex(Vector(stream->ToArray())).substr(0, 8));
    // UTF-16 strings count their bytes too.
    stream = New<MemoryStream>();
    New<BinaryWriter>(static_cast<Stream*>(stream), Encoding::get_Unicode())->Write(String::New("ab"));
    // Two characters take four bytes in UTF-16, hence the count of 4.
    EXPECT_EQ("04 61 00 62 00", Hex(Vector(stream->ToArray())));
    // The reader needs the same encoding as the writer, since the stream does not record which one
    // was used.
    EXPECT_EQ("ab", ReaderOver(Vector(stream->ToArray()), Encoding::get_Unicode())->ReadString()->ToUtf8());
}

TEST(BinaryReader, HostileAndTruncatedInput)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::function<void(BinaryReader*)> read;
        Class* raises;
    };
    // Several inputs sit right at a limit: FF FF FF FF 0F is a count of -1, 15 bytes are one short
    // of a decimal, E2 82 lacks the last byte of a three-byte character, and 29 is the first scale
    // too large.
    const Case kCases[] = {
        {"int32 cut short", {1, 2, 3}, [](BinaryReader* r) { r->ReadInt32(); }, EndOfStreamException::StaticClass()},
        {"empty stream", {}, [](BinaryReader* r) { r->ReadByte(); }, EndOfStreamException::StaticClass()},
        // A count of 2^31 - 1 bytes with three behind it: the reader must not reserve the count.
        {"string longer than the data",
         {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a', 'b', 'c'},
         [](BinaryReader* r) { r->ReadString(); },
         EndOfStreamException::StaticClass()},
        {"negative string count",
         {0xFF, 0xFF, 0xFF, 0xFF, 0x0F},
         [](BinaryReader* r) { r->ReadString(); },
         IOException::StaticClass()},
        {"7-bit number of six bytes",
         {0x80, 0x80, 0x80, 0x80, 0x80, 0x01},
         [](BinaryReader* r) { r->Read7BitEncodedInt(); },
         FormatException::StaticClass()},
        {"7-bit number cut short",
         {0x80, 0x80},
         [](BinaryReader* r) { r->Read7BitEncodedInt(); },
         EndOfStreamException::StaticClass()},
        {"char cut short", {0xE2, 0x82}, [](BinaryReader* r) { r->ReadChar(); }, EndOfStreamException::StaticClass()},
        {"decimal cut short", std::vector<uint8_t>(15, 0), [](BinaryReader* r) { r->ReadDecimal(); },
         EndOfStreamException::StaticClass()},
        // A scale above 28, and any bit besides the scale and the sign, is no decimal.
        {"decimal of scale 29",
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 29, 0},
         [](BinaryReader* r) { r->ReadDecimal(); },
         IOException::StaticClass()},
        {"decimal with a stray flag bit",
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
         [](BinaryReader* r) { r->ReadDecimal(); },
         IOException::StaticClass()},
        {"negative byte count",
         {1},
         [](BinaryReader* r) { r->ReadBytes(-1); },
         ArgumentOutOfRangeException::StaticClass()},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        BinaryReader* reader = ReaderOver(c.bytes);
        // The exact class is compared, so a subclass does not pass for its base. Names are used
        // instead of pointers to make a failure readable.
        EXPECT_EQ(ClassName(c.raises), ClassName(RaisedBy([&] { c.read(reader); }).klass));
    }
    // Invalid text decodes to U+FFFD, never raises.
    EXPECT_EQ(u"a\uFFFD", std::u16string(ReaderOver({3, 'a', 0xC0, 0xAF})->ReadString()->View()));
    // E2 announces two more bytes, but 'A' is no continuation byte. ReadChar gives up there; going
    // on to a third byte would raise at the end of the stream.
    EXPECT_EQ(0xFFFD, ReaderOver({0xE2, 'A'})->ReadChar());
    // An ASCII character is one byte, whatever its value.
    BinaryReader* ascii = ReaderOver({0xE2, 'A'}, Encoding::get_ASCII());
    // E2 lies outside ASCII and turns into '?', yet takes up just its own byte, so 'A' is still
    // next.
    EXPECT_EQ(u'?', ascii->ReadChar());
    EXPECT_EQ(u'A', ascii->ReadChar());
    // ReadBytes gives what there is.
    EXPECT_EQ(3, ReaderOver({1, 2, 3})->ReadBytes(1000000)->Length());
    BinaryReader* peek = ReaderOver({'q', 'r'});
    // Peeking puts the position back, so the read that follows gets the same character.
    EXPECT_EQ('q', peek->PeekChar());
    EXPECT_EQ('q', peek->ReadChar());
}

TEST(BinaryReader, OverAFileCrossingItsBuffer)
{
    TempFolder folder;
    String* path = folder.Script("data.bin");
    // Longer than the 65536 bytes ReadInto takes at a time, so the text has to be joined from
    // several pieces.
    std::string big(100000, 'z');
    // One odd character in a uniform run, so that a wrong offset ahead of it shows in the
    // comparison.
    big[50000] = '!';
    BinaryWriter* writer = New<BinaryWriter>(static_cast<Stream*>(New<FileStream>(path, FileMode::Create)));
    for (int32_t i = 0; i < 3000; ++i)
        writer->Write(i);  // 12000 bytes: three buffers
    writer->Write(String::New(big));
    writer->Write(2.5);
    // Has to come before the file is opened again: it closes the FileStream too, and bytes still
    // buffered reach the file.
    writer->Dispose();

    BinaryReader* reader =
        New<BinaryReader>(static_cast<Stream*>(New<FileStream>(path, FileMode::Open, FileAccess::Read)));
    // One flag stands for 3000 comparisons. After the first mismatch && skips the remaining reads,
    // and the test reports a single failure.
    bool inOrder = true;
    for (int32_t i = 0; i < 3000; ++i)
        inOrder = inOrder && reader->ReadInt32() == i;
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(big, reader->ReadString()->ToUtf8());
    // Comes out right only if the long string consumed exactly its own bytes.
    EXPECT_EQ(2.5, reader->ReadDouble());
    EXPECT_EQ(EndOfStreamException::StaticClass(), RaisedBy([&] { reader->ReadByte(); }).klass);
    reader->Dispose();
    // get_BaseStream makes no check for disposal, so the stream can still be asked after the
    // reader is closed.
    EXPECT_FALSE(reader->get_BaseStream()->get_CanRead());  // closed with the reader
}

TEST(BinaryReader, DisposeAndLeaveOpen)
{
    MemoryStream* stream = New<MemoryStream>();
    // The last argument is leaveOpen: disposing the writer must not close the stream.
    BinaryWriter* writer = New<BinaryWriter>(static_cast<Stream*>(stream), Encoding::get_Default(), true);
    writer->Write(int32_t(5));
    writer->Dispose();
    EXPECT_TRUE(stream->get_CanWrite());  // left open
    // The writer itself is finished even though its stream lives on.
    EXPECT_EQ(ObjectDisposedException::StaticClass(), RaisedBy([&] { writer->Write(int32_t(1)); }).klass);
    // Writing the int32 left the position at 4, so without this the reader would start at the end.
    stream->set_Position(0);
    // Made without leaveOpen, so Close takes the stream down with it.
    BinaryReader* reader = New<BinaryReader>(static_cast<Stream*>(stream));
    EXPECT_EQ(5, reader->ReadInt32());
    reader->Close();
    EXPECT_FALSE(stream->get_CanRead());
    EXPECT_EQ(ObjectDisposedException::StaticClass(), RaisedBy([&] { reader->ReadInt32(); }).klass);
    EXPECT_EQ(ArgumentNullException::StaticClass(),
              RaisedBy([] { New<BinaryReader>(static_cast<Stream*>(nullptr)); }).klass);
    EXPECT_EQ(ArgumentException::StaticClass(),
              RaisedBy([&] {
                  // The false makes the stream read-only, which the writer refuses when it is
                  // constructed.
                  New<BinaryWriter>(static_cast<Stream*>(New<MemoryStream>(Bytes(std::string("x")), false)));
              }).klass);
    EXPECT_EQ(ArgumentNullException::StaticClass(),
              RaisedBy([] {
                  // The cast selects the string overload of Write, which rejects null.
                  New<BinaryWriter>(static_cast<Stream*>(New<MemoryStream>()))->Write(static_cast<String*>(nullptr));
              }).klass);
}

TEST(BinaryReader, UsedFromASecondAttachedThreadUnderCollections)
{
    TempFolder folder;
    String* path = folder.Script("threaded.bin");
    BinaryWriter* writer = New<BinaryWriter>(static_cast<Stream*>(New<FileStream>(path, FileMode::Create)));
    MemoryStream* memory = New<MemoryStream>();
    BinaryWriter* memoryWriter = New<BinaryWriter>(static_cast<Stream*>(memory));
    // The writers and streams are held by locals of the main thread while the worker allocates, so
    // a collection has to find them across threads.
    std::thread worker([&] {
        // Attaches the thread to the runtime. It comes before any script allocation and lasts
        // until the worker is done.
        ThreadScope scope;
        // Makes collections frequent, so that an object wrongly taken for garbage would be lost
        // within the loop.
        Heap::SetStressInterval(5);
        for (int32_t i = 0; i < 400; ++i) {
            String* text = String::New("entry " + std::to_string(i));
            writer->Write(text);
            memoryWriter->Write(text);
            // The number goes to the file alone; the reading loop has to follow the same pattern
            // for each stream.
            writer->Write(i * 0.5f);
        }
        Heap::SetStressInterval(0);
        // memoryWriter is left undisposed, because disposing it would close the stream that is
        // read further down.
        writer->Dispose();
    });
    // All writing must be over before the file is reopened and the memory stream rewound.
    worker.join();
    BinaryReader* reader = New<BinaryReader>(static_cast<Stream*>(New<FileStream>(path, FileMode::Open)));
    memory->set_Position(0);
    BinaryReader* memoryReader = New<BinaryReader>(static_cast<Stream*>(memory));
    // Reading creates strings too, so the main thread goes through the same stress.
    Heap::SetStressInterval(5);
    int32_t good = 0;
    for (int32_t i = 0; i < 400; ++i) {
        std::string expected = "entry " + std::to_string(i);
        // Halves up to 199.5 are exact in a float, so == is a fair comparison. A mismatch skips
        // the reads behind it, which puts later rounds out of step and lowers the count further.
        good += reader->ReadString()->ToUtf8() == expected && reader->ReadSingle() == i * 0.5f &&
                memoryReader->ReadString()->ToUtf8() == expected;
    }
    // Switched off before the checks, so that what runs afterwards is not under stress.
    Heap::SetStressInterval(0);
    EXPECT_EQ(400, good);
    reader->Dispose();
}

}  // namespace BinaryReaderTestsFile
