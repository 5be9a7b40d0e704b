/*
 * Tests MemoryStream and FileStream through the members of Stream. RunAgainstModel drives a stream
 * with random operations beside a byte vector and compares results, position and length as it
 * goes; its two callers then compare the full contents. Other tests pin down errors, closed
 * streams, dispatch through class records, file modes and finalizing, and the last two use streams
 * from a second thread and under heap stress. A FileStream holds bytes back in a buffer, so the
 * tests flush or close it before they compare the file with what was written.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <thread>

#include "Platform/Transil/FileStream.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/MemoryStream.h"
#include "Platform/Transil/TestSupport/IoTestSupport.h"
#include "Platform/Transil/TestSupport/Unreachable.h"

namespace StreamTestsFile {

using namespace Transil;
using namespace TestSupport;

namespace {

// Reads until `count` bytes or the end: a buffered stream may hand out fewer bytes than asked for.
int32_t ReadFully(Stream* stream, Array<uint8_t>* buffer, int32_t count)
{
    int32_t total = 0;
    // The total is tested before Read, so a full buffer causes no further call. A 0 from Read
    // means the end and leaves the total short of count.
    for (int32_t read; total < count && (read = stream->Read(buffer, total, count - total)) > 0;)
        total += read;
    return total;
}

// The stream and a byte vector take the same random operations; after each they must agree. Sizes
// cross the file stream's buffer in both directions.
void RunAgainstModel(Stream* stream, uint32_t seed, std::vector<uint8_t>& model)
{
    // position and model mirror the stream, so it must be passed in empty and at 0. A position
    // past the end is allowed.
    size_t position = 0;
    // The same seed gives the same numbers on each run, so a failing step can be repeated.
    std::mt19937 random(seed);
    // Must hold the largest size drawn below, 9000.
    Array<uint8_t>* buffer = Array<uint8_t>::New(10000);
    // About a third of the sizes are 1..8 and a third 1..300; the rest are 1..6000 on odd steps
    // and 1..9000 on even ones.
    auto size = [&](uint32_t step) -> int32_t {
        switch (random() % 3) {
        case 0:
            return 1 + static_cast<int32_t>(random() % 8);
        case 1:
            return 1 + static_cast<int32_t>(random() % 300);
        default:
            return 1 + static_cast<int32_t>(random() % (step % 2 ? 6000 : 9000));
        }
    };
    for (uint32_t step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        switch (random() % 6) {
        case 0: {  // write
            int32_t n = size(step);
            for (int32_t i = 0; i < n; ++i)
                buffer->Data()[i] = static_cast<uint8_t>(random());
            stream->Write(buffer, 0, n);
            // After a seek past the end the write starts beyond the last byte, and resize fills
            // the gap with zeros, so the stream must show zeros there too. Size 10, position 15
            // and n 4 give 19 bytes, with 10..14 zero.
            if (model.size() < position + n)
                model.resize(position + n);
            std::memcpy(model.data() + position, buffer->Data(), static_cast<size_t>(n));
            position += n;
            break;
        }
        case 1: {  // read
            int32_t n = size(step);
            int32_t read = ReadFully(stream, buffer, n);
            // Past the end nothing is expected; the comparison also keeps the unsigned subtraction
            // from wrapping around.
            size_t expected = position < model.size() ? std::min<size_t>(n, model.size() - position) : 0;
            ASSERT_EQ(expected, static_cast<size_t>(read));
            // With nothing read, model.data() + position may lie outside the vector, so it must
            // not be formed.
            if (expected > 0) {
                ASSERT_EQ(0, std::memcmp(buffer->Data(), model.data() + position, expected));
            }
            position += expected;
            break;
        }
        case 2: {  // seek from any origin
            // Targets run from 0 to 199 past the end, so that gaps and reads beyond the end come
            // up.
            int64_t target = static_cast<int64_t>(random() % (model.size() + 200));
            switch (random() % 3) {
            case 0:
                EXPECT_EQ(target, stream->Seek(target, SeekOrigin::Begin));
                break;
            case 1:
                // The three origins reach the same target by different offsets, and Seek must
                // return the absolute position for each. From position 50 to target 20 the offset
                // here is -30.
                EXPECT_EQ(target, stream->Seek(target - static_cast<int64_t>(position), SeekOrigin::Current));
                break;
            default:
                EXPECT_EQ(target, stream->Seek(target - static_cast<int64_t>(model.size()), SeekOrigin::End));
            }
            position = static_cast<size_t>(target);
            break;
        }
        case 3: {  // shorten or lengthen
            // The new length may be up to 199 above the old one; added bytes must read as zero, as
            // resize makes them.
            size_t length = random() % (model.size() + 200);
            stream->SetLength(static_cast<int64_t>(length));
            model.resize(length);
            // A position beyond the new length is pulled back to it. From position 80, a length of
            // 30 gives 30, while a length of 100 leaves 80.
            position = std::min(position, length);
            break;
        }
        case 4: {  // single bytes
            uint8_t value = static_cast<uint8_t>(random());
            stream->WriteByte(value);
            if (model.size() < position + 1)
                model.resize(position + 1);
            model[position++] = value;
            break;
        }
        default: {
            int32_t value = stream->ReadByte();
            // The byte widens to int, so a byte of 255 and the -1 for the end stay apart.
            ASSERT_EQ(position < model.size() ? model[position] : -1, value);
            // At the end ReadByte must not move the position.
            if (position < model.size())
                ++position;
        }
        }
        // Compared after each operation, so that the traced step is the one that went wrong. A
        // failed ASSERT leaves just this function; the calling test goes on.
        ASSERT_EQ(static_cast<int64_t>(position), stream->get_Position());
        ASSERT_EQ(static_cast<int64_t>(model.size()), stream->get_Length());
    }
}

// Makes a failure show class names instead of addresses. A null class means that nothing was
// raised.
std::string ClassName(Class* klass) { return klass ? klass->Name() : "(none)"; }

}  // namespace

TEST(MemoryStream, AgreesWithAByteVector)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        MemoryStream* stream = New<MemoryStream>();
        std::vector<uint8_t> model;
        RunAgainstModel(stream, seed, model);
        // Also covers bytes that were written but that no random read happened to reach.
        EXPECT_EQ(model, Vector(stream->ToArray()));
    }
}

TEST(FileStream, AgreesWithAByteVector)
{
    TempFolder folder;
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::string path = folder / ("model" + std::to_string(seed));
        // Create without an access must allow reading as well, since the model run does both.
        FileStream* stream = New<FileStream>(String::New(path), FileMode::Create);
        std::vector<uint8_t> model;
        RunAgainstModel(stream, seed, model);
        // Closing writes out the buffered rest, so the file read next is complete.
        stream->Dispose();
        std::string bytes = ReadWholeFile(path);
        EXPECT_EQ(model, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
}

TEST(MemoryStream, OverAGivenArray)
{
    Array<uint8_t>* bytes = Bytes(std::string("0123456789"));
    // Position 0 of the stream is bytes[2], and its fixed length of 5 ends after bytes[6].
    MemoryStream* window = New<MemoryStream>(bytes, 2, 5, true);  // "23456"
    EXPECT_EQ(5, window->get_Length());
    EXPECT_EQ(0, window->get_Position());
    EXPECT_EQ('2', window->ReadByte());
    // One before the end is position 4 of the window, which is bytes[6].
    window->Seek(-1, SeekOrigin::End);
    window->WriteByte('x');
    EXPECT_EQ(std::string("2345x"), std::string(reinterpret_cast<char*>(window->ToArray()->Data()), 5));
    EXPECT_EQ('x', bytes->Data()[6]);  // writes go into the caller's array
    // It cannot grow, and its array is not handed out.
    EXPECT_EQ(NotSupportedException::StaticClass(), RaisedBy([&] { window->WriteByte('y'); }).klass);
    EXPECT_EQ(UnauthorizedAccessException::StaticClass(), RaisedBy([&] { window->GetBuffer(); }).klass);
    EXPECT_EQ(IOException::StaticClass(), RaisedBy([&] { window->Seek(-1, SeekOrigin::Begin); }).klass);
    EXPECT_EQ(NotSupportedException::StaticClass(), RaisedBy([&] { window->set_Capacity(20); }).klass);

    // The same array opened without the right to write: changes to bytes or length must raise.
    MemoryStream* readOnly = New<MemoryStream>(bytes, false);
    EXPECT_FALSE(readOnly->get_CanWrite());
    EXPECT_EQ(NotSupportedException::StaticClass(), RaisedBy([&] { readOnly->WriteByte(1); }).klass);
    EXPECT_EQ(NotSupportedException::StaticClass(), RaisedBy([&] { readOnly->SetLength(1); }).klass);
}

TEST(MemoryStream, GrowingKeepsNoStaleBytes)
{
    // Bytes cut off by SetLength must not come back when the stream is written past its end again.
    MemoryStream* stream = New<MemoryStream>();
    stream->Write(Bytes(std::string("abcdefgh")), 0, 8);
    stream->SetLength(2);
    // Positions 2 to 5 become a gap once the z is written at 6. They held c to f before the cut
    // and must now read as zeros.
    stream->Seek(6, SeekOrigin::Begin);
    stream->WriteByte('z');
    EXPECT_EQ(std::vector<uint8_t>({'a', 'b', 0, 0, 0, 0, 'z'}), Vector(stream->ToArray()));
    // Lengthening from 7 to 9 must add zeros as well.
    stream->SetLength(9);
    EXPECT_EQ(0, stream->ToArray()->Data()[8]);
    // The content is just 9 bytes long, so this shows that growing takes room ahead of need.
    EXPECT_GE(stream->get_Capacity(), 256);
    EXPECT_EQ(stream->GetBuffer()->Data()[0], 'a');
}

TEST(Stream, ArgumentsAndClosedStreams)
{
    TempFolder folder;
    MemoryStream* memory = New<MemoryStream>();
    memory->Write(Bytes(std::string("abc")), 0, 3);
    FileStream* file = New<FileStream>(folder.Script("f"), FileMode::Create);
    // The same checks run on both streams, so the two classes must agree on exception classes and
    // parameter names.
    Stream* streams[] = {memory, file};
    for (Stream* stream : streams) {
        SCOPED_TRACE(stream->m_Class->Name());
        Array<uint8_t>* four = Array<uint8_t>::New(4);
        struct Case {
            const char* name;
            std::function<void()> call;
            Class* raises;
            // An empty text means that the exception names no parameter; null leaves the name
            // unchecked.
            const char* paramName;
        };
        // The array has four elements, so offset 2 with count 3 runs one past its end. The origin
        // 7 is not a SeekOrigin value.
        const Case kCases[] = {
            {"null buffer", [&] { stream->Read(nullptr, 0, 1); }, ArgumentNullException::StaticClass(), "buffer"},
            {"negative offset", [&] { stream->Write(four, -1, 1); }, ArgumentOutOfRangeException::StaticClass(),
             "offset"},
            {"negative count", [&] { stream->Read(four, 0, -1); }, ArgumentOutOfRangeException::StaticClass(), "count"},
            {"past the array", [&] { stream->Write(four, 2, 3); }, ArgumentException::StaticClass(), ""},
            {"negative position", [&] { stream->set_Position(-1); }, ArgumentOutOfRangeException::StaticClass(),
             "value"},
            {"negative length", [&] { stream->SetLength(-1); }, ArgumentOutOfRangeException::StaticClass(), "value"},
            {"bad origin", [&] { stream->Seek(0, static_cast<SeekOrigin>(7)); }, ArgumentException::StaticClass(),
             nullptr},
            {"null destination", [&] { stream->CopyTo(nullptr); }, ArgumentNullException::StaticClass(), "destination"},
        };
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.name);
            Raised raised = RaisedBy(c.call);
            EXPECT_EQ(ClassName(c.raises), ClassName(raised.klass));
            if (c.paramName) {
                EXPECT_EQ(c.paramName, raised.paramName);
            }
        }
        stream->Dispose();
        stream->Dispose();  // a second close does nothing
        // Asking a closed stream what it can do answers false, while the calls listed below, which
        // use it, must raise.
        EXPECT_FALSE(stream->get_CanRead());
        EXPECT_FALSE(stream->get_CanWrite());
        EXPECT_FALSE(stream->get_CanSeek());
        const std::function<void()> kClosed[] = {
            [&] { stream->ReadByte(); },       [&] { stream->WriteByte(1); },
            [&] { stream->get_Length(); },     [&] { stream->get_Position(); },
            [&] { stream->Read(four, 0, 1); }, [&] { stream->Seek(0, SeekOrigin::Begin); },
        };
        for (const auto& call : kClosed)
            EXPECT_EQ(ClassName(ObjectDisposedException::StaticClass()), ClassName(RaisedBy(call).klass));
    }
    EXPECT_EQ(3, memory->ToArray()->Length());  // still there after closing
}

TEST(Stream, DispatchesThroughTheRecords)
{
    // Script code reaches the memory stream's members through the base class's records.
    MemoryStream* stream = New<MemoryStream>();
    Class* streamClass = Stream::StaticClass();
    // Looked up on the abstract base, as for code that knows just a Stream. The number is the
    // count of parameters.
    Method* write = streamClass->FindMethod("WriteByte", 1);
    Method* length = streamClass->FindMethod("get_Length", 0);
    ASSERT_NE(nullptr, write);
    ASSERT_NE(nullptr, length);
    uint8_t value = 7;
    // Each argument is passed as the address of its value.
    void* args[] = {&value};
    Object* exception = nullptr;
    Invoke(GetVirtualMethod(stream, write), stream, args, &exception);
    EXPECT_EQ(nullptr, exception);
    int64_t result = 0;
    // The base LengthImpl would raise, so a result of 1 shows that GetVirtualMethod led to the
    // override. The 1 is the byte written by the call before.
    Invoke(GetVirtualMethod(stream, length), stream, nullptr, &exception, kInvokePointers, &result);
    EXPECT_EQ(1, result);
    EXPECT_TRUE(Stream::StaticClass()->IsAbstract());
    EXPECT_TRUE(MemoryStream::StaticClass()->IsSubclassOf(IDisposable::StaticClass()));
    // In C++ Stream derives from Object alone and names IDisposable in its class record, so the
    // cast has to go through Object.
    static_cast<IDisposable*>(static_cast<Object*>(stream))->Dispose();
    EXPECT_FALSE(stream->get_CanRead());

    MemoryStream* copy = New<MemoryStream>();
    // No multiple of 4096: 24 full buffers carry 98304 bytes, and a last piece of 1696 must
    // follow.
    MemoryStream* source = New<MemoryStream>(Bytes(std::string(100000, 'q')));
    source->CopyTo(copy, 4096);
    EXPECT_EQ(100000, copy->get_Length());
}

TEST(FileStream, ModesAndErrorsNameThePath)
{
    TempFolder folder;
    std::string existing = folder / "existing.txt";
    WriteWholeFile(existing, "old contents");
    std::string missing = folder / "missing.txt";
    std::string inMissingFolder = folder / "nowhere/file.txt";
    struct Case {
        const char* name;
        std::string path;
        FileMode mode;
        FileAccess access;
        Class* raises;
        const char* message;  // the exception's text, when it matters
    };
    // A path that leads through a regular file counts as a missing folder. A folder is refused
    // even for reading, which POSIX open would allow. Create with Read and Append with ReadWrite
    // are refused as pairs, although each part is valid by itself.
    const Case kCases[] = {
        {"open a missing file", missing, FileMode::Open, FileAccess::Read, FileNotFoundException::StaticClass(),
         "Could not find file '"},
        {"truncate a missing file", missing, FileMode::Truncate, FileAccess::Write,
         FileNotFoundException::StaticClass(), nullptr},
        {"a missing folder", inMissingFolder, FileMode::Create, FileAccess::Write,
         DirectoryNotFoundException::StaticClass(), "Could not find a part of the path '"},
        {"a file as a folder", existing + "/x", FileMode::OpenOrCreate, FileAccess::ReadWrite,
         DirectoryNotFoundException::StaticClass(), nullptr},
        {"create an existing file anew", existing, FileMode::CreateNew, FileAccess::Write, IOException::StaticClass(),
         "already exists"},
        {"a folder", folder.Path(), FileMode::Open, FileAccess::Read, UnauthorizedAccessException::StaticClass(),
         "Access to the path '"},
        {"create for reading", missing, FileMode::Create, FileAccess::Read, ArgumentException::StaticClass(),
         "Combining FileMode: Create with FileAccess: Read is invalid."},
        {"append for reading and writing", missing, FileMode::Append, FileAccess::ReadWrite,
         ArgumentException::StaticClass(), nullptr},
        {"an empty path", "", FileMode::Open, FileAccess::Read, ArgumentException::StaticClass(), nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Raised raised = RaisedBy([&] { New<FileStream>(String::New(c.path), c.mode, c.access); });
        EXPECT_EQ(ClassName(c.raises), ClassName(raised.klass)) << raised.message;
        if (c.message) {
            EXPECT_NE(std::string::npos, raised.message.find(c.message)) << raised.message;
        }
        // File errors must name the path. Argument errors are left out, as they concern how the
        // call was made.
        if (c.raises->IsSubclassOf(IOException::StaticClass()) ||
            c.raises == UnauthorizedAccessException::StaticClass()) {
            EXPECT_NE(std::string::npos, raised.message.find(c.path)) << raised.message;
        }
    }
    EXPECT_EQ(ArgumentNullException::StaticClass(),
              RaisedBy([] { New<FileStream>(static_cast<String*>(nullptr), FileMode::Open); }).klass);
    try {
        New<FileStream>(String::New(missing), FileMode::Open);
    } catch (const ScriptException& e) {
        // The cast relies on the class of the exception, which the first case above checks for the
        // same path and mode.
        EXPECT_EQ(missing, String::ToUtf8(static_cast<FileNotFoundException*>(e.Get())->get_FileName()));
    }
    EXPECT_EQ("old contents", ReadWholeFile(existing));  // nothing above touched it
    // The refused Create and Append pairs must be turned down before anything is created, or an
    // empty file would be left here.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(FileStream, TruncateAppendAndAccess)
{
    TempFolder folder;
    std::string path = folder / "log";
    WriteWholeFile(path, "first");
    FileStream* append = New<FileStream>(String::New(path), FileMode::Append);
    // Append starts behind the five bytes of "first", not at 0.
    EXPECT_EQ(5, append->get_Position());
    EXPECT_FALSE(append->get_CanRead());
    append->Write(Bytes(std::string("+second")), 0, 7);
    // Position 2 lies inside the five bytes that were there at opening; append mode must neither
    // go back to them nor, in the next check, cut them off.
    EXPECT_EQ(IOException::StaticClass(), RaisedBy([&] { append->Seek(2, SeekOrigin::Begin); }).klass);
    EXPECT_EQ(IOException::StaticClass(), RaisedBy([&] { append->SetLength(1); }).klass);
    EXPECT_EQ(NotSupportedException::StaticClass(), RaisedBy([&] { append->ReadByte(); }).klass);
    append->Flush(true);
    EXPECT_EQ("first+second", ReadWholeFile(path));  // flushed before closing
    append->Dispose();

    FileStream* reader = New<FileStream>(String::New(path), FileMode::Open, FileAccess::Read);
    EXPECT_EQ(NotSupportedException::StaticClass(), RaisedBy([&] { reader->WriteByte(1); }).klass);
    EXPECT_EQ('f', reader->ReadByte());
    EXPECT_EQ(path, reader->get_Name()->ToUtf8());
    reader->Dispose();

    // Opening alone empties the file; nothing is written before the close.
    New<FileStream>(String::New(path), FileMode::Truncate, FileAccess::Write)->Dispose();
    EXPECT_EQ("", ReadWholeFile(path));
}

TEST(FileStream, FinalizerFlushesAndClosesAForgottenStream)
{
    TempFolder folder;
    std::string path = folder / "forgotten";
    // The stream is made on another thread so that this thread's stack holds no pointer that could
    // keep it alive.
    OnFreshThread([&] {
        FileStream* stream = New<FileStream>(String::New(path), FileMode::Create);
        stream->Write(Bytes(std::string("kept in the buffer")), 0, 18);
    });
    EXPECT_EQ("", ReadWholeFile(path));  // still buffered
    // One round may not be enough, so up to five are tried, stopping once the file has bytes. The
    // collection must find the stream unreachable before its finalizer can run, flush the 18 bytes
    // and close the file.
    for (int i = 0; i < 5 && ReadWholeFile(path).empty(); ++i) {
        CollectFully();
        Heap::RunPendingFinalizers();
    }
    EXPECT_EQ("kept in the buffer", ReadWholeFile(path));
}

TEST(Stream, UsedFromASecondAttachedThread)
{
    TempFolder folder;
    std::string path = folder / "threaded";
    MemoryStream* memory = New<MemoryStream>();
    FileStream* file = New<FileStream>(String::New(path), FileMode::Create);
    // The streams are made on this thread and written on the worker. Their pointers live in this
    // function's frame, so the collection the worker starts must not lose them.
    std::thread worker([&] {
        ThreadScope scope;
        for (Stream* stream : {static_cast<Stream*>(memory), static_cast<Stream*>(file)}) {
            for (int32_t i = 0; i < 20000; ++i)
                stream->WriteByte(static_cast<uint8_t>(i));
            Heap::Collect();
            // Rewinds for the reading below, which starts at the current position.
            stream->Seek(0, SeekOrigin::Begin);
        }
    });
    // Streams are not thread-safe, so this thread must wait before it touches them again.
    worker.join();
    Heap::Collect();
    for (Stream* stream : {static_cast<Stream*>(memory), static_cast<Stream*>(file)}) {
        SCOPED_TRACE(stream->m_Class->Name());
        EXPECT_EQ(20000, stream->get_Length());
        Array<uint8_t>* buffer = Array<uint8_t>::New(20000);
        // ReadFully, because a single Read may stop at the edge of the file stream's buffer.
        ASSERT_EQ(20000, ReadFully(stream, buffer, 20000));
        // One flag gives a single failure instead of up to 20000. The expected values start again
        // at 0 after 255, as i is cut to eight bits.
        bool same = true;
        for (int32_t i = 0; i < 20000; ++i)
            same = same && buffer->Data()[i] == static_cast<uint8_t>(i);
        EXPECT_TRUE(same);
    }
    file->Dispose();
}

TEST(Stream, SurvivesCollectionsWhileGrowing)
{
    TempFolder folder;
    // On during the writes, so that collections come while chunks and the streams' own storage are
    // in use.
    Heap::SetStressInterval(7);
    MemoryStream* memory = New<MemoryStream>();
    FileStream* file = New<FileStream>(folder.Script("stress"), FileMode::Create);
    for (int32_t i = 0; i < 300; ++i) {
        // Chunks of 1 to 50 bytes, each of a single letter, make 6 * 1275 = 7650 bytes in all. The
        // changing letters let a lost or misplaced chunk show up in the comparison.
        Array<uint8_t>* chunk = Bytes(std::string(static_cast<size_t>(i % 50 + 1), static_cast<char>('a' + i % 26)));
        memory->Write(chunk, 0, chunk->Length());
        file->Write(chunk, 0, chunk->Length());
    }
    Heap::SetStressInterval(0);
    // Closing writes out the buffered rest, so that the file and the memory stream can be compared
    // byte by byte.
    file->Dispose();
    std::string written = ReadWholeFile(folder / "stress");
    Array<uint8_t>* all = memory->ToArray();
    EXPECT_EQ(written, std::string(reinterpret_cast<char*>(all->Data()), static_cast<size_t>(all->Length())));
    EXPECT_EQ('a', written.front());
}

}  // namespace StreamTestsFile
