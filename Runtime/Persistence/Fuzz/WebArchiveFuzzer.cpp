// Fuzz target of web archives: the input as a whole archive (header, then the stream its kind asks for, fed in
// pieces whose sizes come from the input), and the input as the data stream of each file stream kind directly
// (the LZMA header and decoder, the directory). Whatever it is given must end in files or a stored error.
#include "Runtime/Foundation/TestSupport/FuzzProcess.h"
#include "Runtime/Persistence/WebArchive.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Feeds data in pieces of 1 to 64 KiB chosen by the data's own bytes, then finishes.
void Feed(FileStream& stream, const UInt8* data, size_t size)
{
    size_t at = 0;
    while (at < size) {
        const size_t piece = std::min<size_t>(size - at, size_t(1) + (size_t(data[at]) << (data[at] & 7)));
        stream.Process(data + at, piece);
        at += piece;
        if (stream.HasError())
            stream.Abort();
    }
    stream.Finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzProcessOnce();
    WebArchiveHeader header;
    if (WebArchiveHeader::Parse(header, data, data + size) == WebArchiveHeader::kParsed) {
        std::unique_ptr<FileStream> stream;
        if (header.compressed) {
            stream = std::make_unique<CompressedFileStreamMemory>();
        } else {
            auto raw = std::make_unique<UncompressedFileStream>();
            if (header.completeFileSize != 0)
                raw->SetExpectedSize(header.completeFileSize - header.headerSize);
            stream = std::move(raw);
        }
        stream->SetExpectedCRC(0x12345678);
        Feed(*stream, data + header.headerSize, size - header.headerSize);
    }
    {
        CompressedFileStreamMemory compressed;
        compressed.Process(data, size);
        compressed.Finish();
    }
    {
        UncompressedFileStream raw;
        raw.SetExpectedSize(size);
        Feed(raw, data, size);
    }
    return 0;
}
