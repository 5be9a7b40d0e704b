/*
 * Checks that StreamReader gives the same text however its bytes arrive, and that StreamWriter
 * gathers, encodes and flushes what it is given. Trickle wraps a memory stream so that reads come
 * back short; Lines and Written turn the results into plain C++ values to compare. Files are
 * written and read back through both classes, once with the writing done on a second thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Platform/Transil/FileStream.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/MemoryStream.h"
#include "Platform/Transil/StreamReader.h"
#include "Platform/Transil/StreamWriter.h"
#include "Platform/Transil/TestSupport/IoTestSupport.h"

using namespace Transil;
using namespace TestSupport;

namespace {

// A script stream that hands out at most m_Step bytes per read, so that characters, line ends and
// byte order marks arrive cut apart.
struct TrickleStream : Stream {
    TRANSIL_CLASS(TrickleStream);
    MemoryStream* m_Inner;
    int32_t m_Step;
    // Needed because the base class answers false, and the StreamReader constructor refuses such a
    // stream.
    bool CanReadImpl() { return true; }
    int32_t ReadImpl(Array<uint8_t>* buffer, int32_t offset, int32_t count)
    {
        return m_Inner->Read(buffer, offset, std::min(count, m_Step));
    }
};
TRANSIL_DEFINE_CLASS(TrickleStream, "TestScripts", "TrickleStream", "TestScripts", Stream)
{
    TRANSIL_FIELD(m_Inner);
    TRANSIL_FIELD(m_Step);
    // Recording these under the names Stream uses is what makes them overrides; the C++ functions
    // are not virtual.
    TRANSIL_METHOD_AS(CanReadImpl, "get_CanRead");
    TRANSIL_METHOD_AS(ReadImpl, "Read");
}

Stream* Trickle(const std::string& bytes, int32_t step)
{
    TrickleStream* stream = New<TrickleStream>();
    stream->m_Inner = New<MemoryStream>(Bytes(bytes));
    stream->m_Step = step;
    return stream;
}

std::vector<std::string> Lines(StreamReader* reader)
{
    std::vector<std::string> lines;
    // An empty line is a String of length 0, not null, so it does not end the loop.
    while (String* line = reader->ReadLine())
        lines.push_back(line->ToUtf8());
    return lines;
}

std::string Written(MemoryStream* stream)
{
    Array<uint8_t>* bytes = stream->ToArray();
    // The length is passed because UTF-16 output holds zero bytes.
    return std::string(reinterpret_cast<char*>(bytes->Data()), static_cast<size_t>(bytes->Length()));
}

}  // namespace

TEST(StreamReader, LinesEncodingsAndMarksWhateverTheReadSizes)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;  // as UTF-8
    };
    // Longer than kBufferSize (4096), so ReadLine must join pieces from more than one Fill.
    const std::string kLong(5000, 'w');
    // Literals with zero bytes need the explicit length. The split literals keep a following hex
    // digit such as b out of the \x escape. In the little-endian case D83D DE00 is the surrogate
    // pair of U+1F600.
    const Case kCases[] = {
        {"empty", "", {}},
        {"all three line ends", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
        {"a final line end adds no line", "a\n", {"a"}},
        {"empty lines", "\n\r\n\r\n", {"", "", ""}},
        {"UTF-8 mark is dropped", "\xEF\xBB\xBFh\xC3\xA9\n\xE2\x82\xAC", {"h\xC3\xA9", "\xE2\x82\xAC"}},
        {"UTF-16 little-endian mark", std::string("\xFF\xFEx\0\n\0\x3D\xD8\x00\xDE", 10), {"x", "\xF0\x9F\x98\x80"}},
        {"UTF-16 big-endian mark", std::string("\xFE\xFF\0y", 4), {"y"}},
        {"invalid bytes",
         "a\xFF"
         "b\xC3",
         {"a\xEF\xBF\xBD"
          "b\xEF\xBF\xBD"}},
        {"a line longer than the buffer", kLong + "\r\nz", {kLong, "z"}},
    };
    for (const Case& c : kCases) {
        // At 1 each byte comes alone. At 2 the case with all three line ends decodes a\nb\r first
        // and \nc next, so its \r\n falls across two Fills. At 4096 one read can fill the whole
        // buffer.
        for (int32_t step : {1, 2, 3, 7, 4096}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(step) + " bytes a read");
            EXPECT_EQ(c.lines, Lines(New<StreamReader>(Trickle(c.bytes, step))));
        }
    }
    // Without detection a mark is a character, and the given encoding is used.
    StreamReader* plain = New<StreamReader>(Trickle("\xEF\xBB\xBFq", 1), false);
    // Two reads give no character yet; the third completes EF BB BF, which decodes to a single
    // U+FEFF.
    EXPECT_EQ(0xFEFF, plain->Read());
    EXPECT_EQ('q', plain->Read());
    EXPECT_EQ(-1, plain->Read());
    // The first read ends inside the second character: h is decoded, and i waits for its zero
    // byte.
    StreamReader* unicode = New<StreamReader>(Trickle(std::string("h\0i\0", 4), 3), Encoding::get_Unicode());
    EXPECT_EQ("hi", unicode->ReadToEnd()->ToUtf8());
    StreamReader* detected = New<StreamReader>(Trickle(std::string("\xFF\xFEz\0", 4), 1));
    // Peek comes first because the encoding changes in the first Fill, not in the constructor.
    EXPECT_EQ('z', detected->Peek());
    EXPECT_EQ(Encoding::get_Unicode(), detected->get_CurrentEncoding());
}

TEST(StreamReader, ReadPeekAndEnd)
{
    StreamReader* reader = New<StreamReader>(Trickle("ab\ncd", 2));
    // This fills the buffer but takes no character, so the a is still there for Peek and Read.
    EXPECT_FALSE(reader->get_EndOfStream());
    EXPECT_EQ('a', reader->Peek());
    EXPECT_EQ('a', reader->Read());
    Array<char16_t>* chars = Array<char16_t>::New(10);
    // Nine are asked for and four are left: b, \n, c and d land at index 1 to 4, gathered over two
    // Fills.
    EXPECT_EQ(4, reader->Read(chars, 1, 9));
    EXPECT_EQ(u'b', chars->Data()[1]);
    EXPECT_EQ(u'd', chars->Data()[4]);
    EXPECT_TRUE(reader->get_EndOfStream());
    EXPECT_EQ(nullptr, reader->ReadLine());
    EXPECT_EQ(0, reader->ReadToEnd()->Length());
    // From index 5 a ten-element array has room for five, not six.
    EXPECT_EQ(ArgumentException::StaticClass(), RaisedBy([&] { reader->Read(chars, 5, 6); }).klass);
    reader->Dispose();
    EXPECT_EQ(ObjectDisposedException::StaticClass(), RaisedBy([&] { reader->Read(); }).klass);
    MemoryStream* closed = New<MemoryStream>();
    closed->Dispose();
    // A closed stream answers false to CanRead, which the constructor reports as a bad argument.
    EXPECT_EQ(ArgumentException::StaticClass(),
              RaisedBy([&] { New<StreamReader>(static_cast<Stream*>(closed)); }).klass);
    EXPECT_EQ(FileNotFoundException::StaticClass(),
              RaisedBy([] { New<StreamReader>(String::New("/nonexistent-transil-file")); }).klass);
}

TEST(StreamWriter, EncodesWhatIsGathered)
{
    MemoryStream* stream = New<MemoryStream>();
    StreamWriter* writer = New<StreamWriter>(static_cast<Stream*>(stream));
    writer->Write(String::New("h\xC3\xA9"));
    writer->WriteLine();
    EXPECT_EQ("", Written(stream));  // gathered until flushed
    writer->Flush();
    EXPECT_EQ("h\xC3\xA9\n", Written(stream));
    // A pair split between two writes, and across the end of the buffer, is encoded whole.
    writer->Write(String::New(std::string(StreamWriter::kBufferSize - 1, '.')));
    // The dots leave one slot in the buffer, which this high half takes. The flush that follows
    // must hold it back rather than encode it as U+FFFD, since its low half comes in the next
    // write.
    writer->Write(char16_t(0xD83D));
    writer->Flush();
    writer->Write(char16_t(0xDE00));
    writer->set_NewLine(String::New("\r\n"));
    writer->WriteLine(String::New("!"));
    writer->Write(char16_t(0xD800));  // left alone at the end
    writer->Dispose();
    std::string text = Written(stream);
    // Ten bytes: four for U+1F600, one for the !, two for \r\n and three for the U+FFFD that
    // replaces the lone high half.
    EXPECT_EQ("\xF0\x9F\x98\x80!\r\n\xEF\xBF\xBD", text.substr(text.size() - 10));
    // The first 4 bytes are the h, the two-byte letter and the \n; then come 1023 dots and the 10
    // bytes just checked.
    EXPECT_EQ(4 + 1024 - 1 + 10, static_cast<int32_t>(text.size()));
    EXPECT_FALSE(stream->get_CanWrite());  // closed with the writer
    EXPECT_EQ(ObjectDisposedException::StaticClass(), RaisedBy([&] { writer->Write(u'x'); }).klass);
    writer->Dispose();
}

TEST(StreamWriter, MarksAutoFlushAndFiles)
{
    // The encoding's mark goes at the start of a stream only.
    MemoryStream* stream = New<MemoryStream>();
    StreamWriter* marked = New<StreamWriter>(static_cast<Stream*>(stream), Encoding::get_UTF8(), -1, true);
    marked->set_AutoFlush(true);
    marked->Write(u'a');
    EXPECT_EQ(
        "\xEF\xBB\xBF"
        "a",
        Written(stream));  // flushed at once
    marked->Dispose();
    EXPECT_TRUE(stream->get_CanWrite());  // left open
    // The stream already holds four bytes, so this writer must add no mark although its encoding
    // has one.
    StreamWriter* later = New<StreamWriter>(static_cast<Stream*>(stream), Encoding::get_UTF8());
    later->Write(u'b');
    later->Dispose();
    EXPECT_EQ(
        "\xEF\xBB\xBF"
        "ab",
        Written(stream));
    MemoryStream* utf16 = New<MemoryStream>();
    StreamWriter* unicode = New<StreamWriter>(static_cast<Stream*>(utf16), Encoding::get_Unicode());
    unicode->Write(String::New("hi"));
    unicode->Dispose();
    EXPECT_EQ(std::string("\xFF\xFEh\0i\0", 6), Written(utf16));

    TempFolder folder;
    String* path = folder.Script("text.txt");
    StreamWriter* file = New<StreamWriter>(path);
    file->WriteLine(String::New("one"));
    file->Dispose();
    StreamWriter* append = New<StreamWriter>(path, true);
    append->Write(String::New("two"));
    append->Dispose();
    EXPECT_EQ("one\ntwo", ReadWholeFile(folder / "text.txt"));
    StreamReader* reader = New<StreamReader>(path);
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), Lines(reader));
    reader->Dispose();
    EXPECT_EQ(DirectoryNotFoundException::StaticClass(),
              RaisedBy([&] { New<StreamWriter>(folder.Script("no/such/folder")); }).klass);
}

TEST(StreamReader, UsedFromASecondAttachedThreadUnderCollections)
{
    TempFolder folder;
    String* path = folder.Script("threaded.txt");
    StreamWriter* writer = New<StreamWriter>(path);
    // The writer made on this thread is used on the worker, and the join comes before the file is
    // read: one thread at a time.
    std::thread worker([&] {
        // Attaches the worker before it makes strings or uses the writer.
        ThreadScope scope;
        Heap::SetStressInterval(5);
        for (int32_t i = 0; i < 500; ++i)
            writer->WriteLine(String::New("line \xE2\x82\xAC " + std::to_string(i)));
        Heap::SetStressInterval(0);
        writer->Dispose();
    });
    worker.join();
    StreamReader* reader = New<StreamReader>(path);
    Heap::SetStressInterval(5);
    int32_t good = 0;
    // A lost line shifts the numbers of all later ones, so they no longer match and the count
    // falls below 500.
    for (int32_t i = 0; String* line = reader->ReadLine(); ++i)
        good += line->ToUtf8() == "line \xE2\x82\xAC " + std::to_string(i);
    Heap::SetStressInterval(0);
    EXPECT_EQ(500, good);
    reader->Dispose();
}
