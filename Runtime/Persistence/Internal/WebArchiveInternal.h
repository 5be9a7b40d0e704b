#pragma once
// What the web archive code shares between its files: sizes of the format and the LZMA decoder's allocator.
#include <cstddef>
#include <cstdint>

constexpr uint64_t kLzmaHeaderSize = 13;  // 5 property bytes, then the 64-bit little-endian size
// The dictionary of the usual settings, kept between archives.
constexpr size_t kLzmaSharedDictionarySize = 0x800000;
// A dictionary beyond this is refused: no archive this player loads needs it, and a damaged header must not
// make the decoder ask for gigabytes.
constexpr uint32_t kLzmaMaximumDictionarySize = 0x10000000;
// The most room a raw stream reserves for a memory file before its bytes arrive.
constexpr uint64_t kMaximumReservedFileSize = 16 << 20;
// Decoded output and raw input are handled in pieces of this size.
constexpr size_t kFileStreamBufferSize = 0x40000;

void* LzmaAllocate(size_t size);
void LzmaFree(void* address);

// The LZMA SDK's decoder behind a small interface, so that the SDK's own integer names stay in one file.
struct LzmaDecoderHandle;
// Null, with the decoder's error code, when the properties are refused or memory runs out.
LzmaDecoderHandle* LzmaDecoderCreate(const uint8_t properties[5], int& error);
void LzmaDecoderDestroy(LzmaDecoderHandle* decoder);
// Decodes from input into output; both sizes are in/out (room and bytes produced, length and bytes consumed).
// endOfStream: the output room is the rest of the stream. False on a decoder error.
bool LzmaDecoderDecode(LzmaDecoderHandle* decoder, uint8_t* output, size_t& outputSize, const uint8_t* input,
                       size_t& inputSize, bool endOfStream);
// The decoder's code for properties it does not support (also used for a refused dictionary size).
constexpr int kLzmaErrorUnsupported = 4;
