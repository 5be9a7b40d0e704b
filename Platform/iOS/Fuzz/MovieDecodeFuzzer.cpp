// Movie files come from outside: the demuxer and the decoder must refuse or end on any bytes, never crash.
#include "Platform/iOS/Internal/MovieDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string why;
    std::unique_ptr<iOS::MovieDecoder> decoder = iOS::MovieDecoder::OpenMemory(data, size, why);
    if (decoder == nullptr)
        return 0;
    iOS::DecodedFrame frame;
    // A few frames reach every decoder path; a long movie would only repeat them.
    for (int i = 0; i < 8 && decoder->NextFrame(frame, why) == iOS::MovieDecoder::Result::Frame; ++i) {}
    return 0;
}
