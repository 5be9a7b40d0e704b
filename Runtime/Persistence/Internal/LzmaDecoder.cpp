// The only file that sees the LZMA SDK: its headers define integer names the engine defines too.
#include "Runtime/Persistence/Internal/WebArchiveInternal.h"

#include <lzma/LzmaDec.h>

#include <new>

namespace {

void* DecoderAllocate(void*, size_t size) { return LzmaAllocate(size); }
void DecoderFree(void*, void* address) { LzmaFree(address); }
ISzAlloc s_DecoderAllocator = {DecoderAllocate, DecoderFree};

}  // namespace

struct LzmaDecoderHandle {
    CLzmaDec state;
};

LzmaDecoderHandle* LzmaDecoderCreate(const uint8_t properties[5], int& error)
{
    void* memory = LzmaAllocate(sizeof(LzmaDecoderHandle));
    if (memory == nullptr) {
        error = SZ_ERROR_MEM;
        return nullptr;
    }
    LzmaDecoderHandle* decoder = new (memory) LzmaDecoderHandle;
    LzmaDec_Construct(&decoder->state);
    error = LzmaDec_Allocate(&decoder->state, properties, LZMA_PROPS_SIZE, &s_DecoderAllocator);
    if (error != SZ_OK) {
        LzmaFree(decoder);
        return nullptr;
    }
    LzmaDec_Init(&decoder->state);
    return decoder;
}

void LzmaDecoderDestroy(LzmaDecoderHandle* decoder)
{
    if (decoder == nullptr)
        return;
    LzmaDec_Free(&decoder->state, &s_DecoderAllocator);
    LzmaFree(decoder);
}

bool LzmaDecoderDecode(LzmaDecoderHandle* decoder, uint8_t* output, size_t& outputSize, const uint8_t* input,
                       size_t& inputSize, bool endOfStream)
{
    SizeT produced = outputSize;
    SizeT consumed = inputSize;
    ELzmaStatus status;
    const SRes result = LzmaDec_DecodeToBuf(&decoder->state, output, &produced, input, &consumed,
                                            endOfStream ? LZMA_FINISH_END : LZMA_FINISH_ANY, &status);
    outputSize = produced;
    inputSize = consumed;
    return result == SZ_OK;
}
