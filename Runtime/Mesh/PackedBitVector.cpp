#include "Runtime/Mesh/PackedBitVector.h"

#include "Runtime/Objects/TransferKinds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

UInt64 LargestCode(int bits) { return bits >= 64 ? ~UInt64(0) : (UInt64(1) << bits) - 1; }

bool CodesFit(UInt32 items, UInt8 bits, size_t bytes) { return bits <= 32 && (UInt64(items) * bits + 7) / 8 <= bytes; }

void AppendCode(std::vector<UInt8>& data, UInt64& position, UInt64 code, int bits)
{
    for (int j = 0; j < bits; ++j, ++position)
        if ((code >> j) & 1)
            data[size_t(position >> 3)] |= UInt8(1u << (position & 7));
}

UInt64 ReadCode(const std::vector<UInt8>& data, UInt64& position, int bits)
{
    UInt64 code = 0;
    for (int j = 0; j < bits; ++j, ++position)
        if ((data[size_t(position >> 3)] >> (position & 7)) & 1)
            code |= UInt64(1) << j;
    return code & LargestCode(bits);
}

}  // namespace

void PackedBitVectorFloat::PackFloats(const float* data, int itemsPerChunk, int chunkStride, int chunkCount,
                                      int bitSize, bool adjustBitSize)
{
    float minimum = std::numeric_limits<float>::infinity();
    float maximum = -std::numeric_limits<float>::infinity();
    auto item = [&](int chunk, int i) {
        return reinterpret_cast<const float*>(reinterpret_cast<const UInt8*>(data) + size_t(chunk) * chunkStride)[i];
    };
    for (int c = 0; c < chunkCount; ++c)
        for (int i = 0; i < itemsPerChunk; ++i) {
            minimum = std::min(minimum, item(c, i));
            maximum = std::max(maximum, item(c, i));
        }
    m_Range = maximum - minimum;
    m_Start = minimum;
    int bits = bitSize;
    if (adjustBitSize && m_Range > 0.0f)
        bits += int(std::ceil(std::log2(m_Range)));
    // A positive range below 2^-N would take N below 0: the smallest width that still separates the ends.
    if (adjustBitSize && m_Range > 0.0f)
        bits = std::max(bits, 1);
    bits = std::clamp(bits, 0, 32);
    if (minimum == maximum)
        bits = 0;
    m_NumItems = UInt32(itemsPerChunk * chunkCount);
    m_BitSize = UInt8(bits);
    m_Data.assign((UInt64(bits) * m_NumItems + 7) / 8, 0);
    if (bits == 0)
        return;
    const float scale = m_Range > 0.0f ? 1.0f / m_Range : 0.0f;
    const UInt64 largest = LargestCode(bits);
    const float levels = float(largest);
    UInt64 position = 0;
    for (int c = 0; c < chunkCount; ++c)
        for (int i = 0; i < itemsPerChunk; ++i) {
            const float v = std::clamp((item(c, i) - m_Start) * scale, 0.0f, 1.0f);
            const UInt64 code = std::min<UInt64>(UInt64(levels * v + 0.5f), largest);
            AppendCode(m_Data, position, code, bits);
        }
}

bool PackedBitVectorFloat::IsValid() const { return CodesFit(m_NumItems, m_BitSize, m_Data.size()); }

void PackedBitVectorFloat::UnpackFloats(float* out, int itemsPerChunk, int chunkStride, int startItem,
                                        int chunkCount) const
{
    if (!IsValid() || itemsPerChunk <= 0 || startItem < 0)
        return;
    if (chunkCount == -1)
        chunkCount = int(m_NumItems / UInt32(itemsPerChunk));
    if (chunkCount < 0 || UInt64(startItem) + UInt64(itemsPerChunk) * UInt64(chunkCount) > m_NumItems)
        return;
    const int bits = m_BitSize;
    const double scale = bits == 0 ? double(m_Range) : double(m_Range) / double(LargestCode(bits));
    UInt64 position = UInt64(startItem) * bits;
    for (int c = 0; c < chunkCount; ++c) {
        float* chunk = reinterpret_cast<float*>(reinterpret_cast<UInt8*>(out) + size_t(c) * chunkStride);
        for (int i = 0; i < itemsPerChunk; ++i) {
            const UInt64 code = bits == 0 ? 0 : ReadCode(m_Data, position, bits);
            chunk[i] = float(scale * double(code) + double(m_Start));
        }
    }
}

template <class T>
void PackedBitVectorInt::PackInts(const T* values, size_t count)
{
    UInt32 largest = 0;
    for (size_t i = 0; i < count; ++i)
        largest = std::max<UInt32>(largest, UInt32(values[i]));
    int bits = 0;
    while (bits < 32 && (UInt64(largest) >> bits) != 0)
        ++bits;
    m_NumItems = UInt32(count);
    m_BitSize = UInt8(bits);
    m_Data.assign((UInt64(bits) * count + 7) / 8, 0);
    UInt64 position = 0;
    for (size_t i = 0; i < count; ++i)
        AppendCode(m_Data, position, UInt32(values[i]), bits);
}

template <class T>
void PackedBitVectorInt::UnpackInts(T* out) const
{
    if (!IsValid())
        return;
    UInt64 position = 0;
    for (UInt32 i = 0; i < m_NumItems; ++i)
        out[i] = T(m_BitSize == 0 ? 0 : ReadCode(m_Data, position, m_BitSize));
}

bool PackedBitVectorInt::IsValid() const { return CodesFit(m_NumItems, m_BitSize, m_Data.size()); }

template void PackedBitVectorInt::PackInts(const UInt32*, size_t);
template void PackedBitVectorInt::PackInts(const UInt16*, size_t);
template void PackedBitVectorInt::UnpackInts(UInt32*) const;
template void PackedBitVectorInt::UnpackInts(UInt16*) const;

template <class TransferFunction>
void PackedBitVectorFloat::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Range, "m_Range");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_Data, "m_Data");
    transfer.AlignTo4();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.AlignTo4();
}

template <class TransferFunction>
void PackedBitVectorInt::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.AlignTo4();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.AlignTo4();
}

VEXIL_INSTANTIATE_TRANSFERS(PackedBitVectorFloat)
VEXIL_INSTANTIATE_TRANSFERS(PackedBitVectorInt)
