// The baseline of the web archive benchmarks: an LZMA-alone stream decoded by the SDK's decoder in one call into
// one buffer (kept apart: the SDK's headers define integer names the engine defines too).
#include <lzma/LzmaDec.h>

#include <cstdint>
#include <cstdlib>

namespace {
void* Allocate(void*, size_t size) { return std::malloc(size); }
void Free(void*, void* address) { std::free(address); }
ISzAlloc s_Allocator = {Allocate, Free};
}  // namespace

// The bytes produced, or 0 on a decoder error.
size_t DecodeLzmaAloneInOneCall(const uint8_t* input, size_t inputSize, uint8_t* output, size_t outputSize)
{
    if (inputSize < 13)
        return 0;
    SizeT produced = outputSize;
    SizeT consumed = inputSize - 13;
    ELzmaStatus status;
    const SRes result =
        LzmaDecode(output, &produced, input + 13, &consumed, input, 5, LZMA_FINISH_END, &status, &s_Allocator);
    return result == SZ_OK ? size_t(produced) : 0;
}
