/*
 * Packs floats, integers, rotations and whole rotation curves into tight bit streams and unpacks
 * them again. Each packer settles the code width, zero-fills m_Data to the needed byte count and
 * moves a bit position along with AppendCode; the matching unpacker checks IsValid, then reads the
 * same widths in the same order with ReadCode. A curve is split into a time, a value and a slope
 * vector, and decompression rejoins the keys that all three hold. Transfer does not compare counts
 * with data, so a loaded vector is first tested when it is unpacked.
 */
#include "Runtime/Mesh/PackedBitVector.h"

#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Objects/TransferKinds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Shifting a 64-bit value by 64 is undefined in C++, hence the separate case. 6 bits give 63 and 0
// bits give 0.
UInt64 LargestCode(int bits) { return bits >= 64 ? ~UInt64(0) : (UInt64(1) << bits) - 1; }

// Codes of 0 bits take no bytes, so nothing in the data bounds their count: a stored count of billions would make
// every reader allocate gigabytes for nothing. 2^24 items is far above any real mesh or curve.
constexpr UInt32 kMaxItemsWithoutData = 1u << 24;

// The bit total is rounded up to whole bytes: 3 items of 7 bits make 21 bits and need 3 bytes. The
// product is taken in 64 bits because a large stored count times the width can exceed 32.
bool CodesFit(UInt32 items, UInt8 bits, size_t bytes)
{
    if (bits == 0)
        return items <= kMaxItemsWithoutData;
    return bits <= 32 && (UInt64(items) * bits + 7) / 8 <= bytes;
}

// Bits are ORed in, so data must already be zeroed and long enough. Position counts bits and is
// left just after the code. Writing the 3-bit code 5 at position 6 sets bit 6 of byte 0 and bit 0
// of byte 1. Bits of code above the given width are dropped.
void AppendCode(std::vector<UInt8>& data, UInt64& position, UInt64 code, int bits)
{
    for (int j = 0; j < bits; ++j, ++position)
        if ((code >> j) & 1)
            data[size_t(position >> 3)] |= UInt8(1u << (position & 7));
}

// Mirrors AppendCode bit for bit. The caller must have made sure that position + bits lies within
// data, which is what the IsValid checks are for.
UInt64 ReadCode(const std::vector<UInt8>& data, UInt64& position, int bits)
{
    UInt64 code = 0;
    for (int j = 0; j < bits; ++j, ++position)
        if ((data[size_t(position >> 3)] >> (position & 7)) & 1)
            code |= UInt64(1) << j;
    return code & LargestCode(bits);
}

}  // namespace

// Two passes: the first finds the range, which fixes the width and the size of m_Data, and the
// second writes the codes. With 6 bits over the range 0 to 2, the value 0.5 becomes 63 * 0.25 +
// 0.5, cut to code 16, and unpacks as 16 * 2 / 63, about 0.508.
void PackedBitVectorFloat::PackFloats(const float* data, int itemsPerChunk, int chunkStride, int chunkCount,
                                      int bitSize, bool adjustBitSize)
{
    float minimum = std::numeric_limits<float>::infinity();
    float maximum = -std::numeric_limits<float>::infinity();
    // The stride is in bytes, so the floats can sit inside interleaved records.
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
    // Adjusting keeps the step size roughly constant whatever the range. From a bitSize of 6, a
    // range of 8 gives 9 bits (steps of 8 / 511) and a range of 0.25 gives 4 bits (steps of 0.25 /
    // 15).
    int bits = bitSize;
    if (adjustBitSize && m_Range > 0.0f)
        bits += int(std::ceil(std::log2(m_Range)));
    // A positive range below 2^-N would take N below 0: the smallest width that still separates the ends.
    if (adjustBitSize && m_Range > 0.0f)
        bits = std::max(bits, 1);
    bits = std::clamp(bits, 0, 32);
    // Equal values need no codes: m_Start alone restores them, and m_Data stays empty.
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
            // Adding 0.5 rounds to the nearest code. The cap matters for wide codes: as a float,
            // the largest 32-bit code rounds up to 2^32, which would otherwise lose its top bit
            // and be stored as 0.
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
    // Items left over after the last whole chunk are not unpacked: 10 items in chunks of 3 give 3
    // chunks.
    if (chunkCount == -1)
        chunkCount = int(m_NumItems / UInt32(itemsPerChunk));
    // The negative test must come first, because a negative count converted to UInt64 would become
    // huge. The 64-bit sum cannot wrap past the comparison.
    if (chunkCount < 0 || UInt64(startItem) + UInt64(itemsPerChunk) * UInt64(chunkCount) > m_NumItems)
        return;
    const int bits = m_BitSize;
    // LargestCode(0) is 0, so a width of 0 needs its own case to avoid dividing by zero. Doubles
    // hold 32-bit codes exactly.
    const double scale = bits == 0 ? double(m_Range) : double(m_Range) / double(LargestCode(bits));
    // All codes have the same width, so an item is reached without reading those before it: item 5
    // of 6-bit codes starts at bit 30.
    UInt64 position = UInt64(startItem) * bits;
    for (int c = 0; c < chunkCount; ++c) {
        float* chunk = reinterpret_cast<float*>(reinterpret_cast<UInt8*>(out) + size_t(c) * chunkStride);
        for (int i = 0; i < itemsPerChunk; ++i) {
            const UInt64 code = bits == 0 ? 0 : ReadCode(m_Data, position, bits);
            chunk[i] = float(scale * double(code) + double(m_Start));
        }
    }
}

// The largest value sets the width for all: a maximum of 75 takes 7 bits, and all zeros take 0
// bits and no bytes. Values are stored as they are, with no offset, so one large value widens
// every code.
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

// Writes m_NumItems elements, so out must have room for the full stored count. A code too large
// for T keeps its low bits only.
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

// The template bodies live in this file, so other sources can link just the element types listed
// here. A new type needs its own lines.
template void PackedBitVectorInt::PackInts(const UInt32*, size_t);
template void PackedBitVectorInt::PackInts(const UInt16*, size_t);
template void PackedBitVectorInt::UnpackInts(UInt32*) const;
template void PackedBitVectorInt::UnpackInts(UInt16*) const;

// The order of the fields and the alignments form the stored layout, so both must stay as they are
// for existing data to load. m_Data can have any byte length and m_BitSize is a single byte, so
// each is followed by an alignment.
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

// The widths 3 + 9 + 10 + 10 fill exactly 4 bytes per rotation. The largest component's magnitude
// is not stored but rebuilt from unit length, so the input must be normalised.
void PackedBitVectorQuat::PackQuats(const Quaternionf* quaternions, size_t count)
{
    m_NumItems = UInt32(count);
    m_Data.assign(count * 4, 0);
    UInt64 position = 0;
    for (size_t q = 0; q < count; ++q) {
        const float components[4] = {quaternions[q].x, quaternions[q].y, quaternions[q].z, quaternions[q].w};
        int largest = 0;
        // The strict comparison keeps the lowest index on a tie.
        for (int k = 1; k < 4; ++k)
            if (std::fabs(components[k]) > std::fabs(components[largest]))
                largest = k;
        // A largest component w that is negative gives 3 + 4 = 7.
        AppendCode(m_Data, position, UInt64(largest + (components[largest] < 0.0f ? 4 : 0)), 3);
        for (int k = 0; k < 4; ++k) {
            if (k == largest)
                continue;
            // UnpackQuats repeats this rule to find the same widths; change both together. With w
            // largest, x gets the 9 bits.
            const int bits = k == (largest + 1) % 4 ? 9 : 10;
            const float t = std::clamp((components[k] + 1.0f) * 0.5f, 0.0f, 1.0f);
            // The product is truncated, so t = 1 gives exactly the largest code and needs no cap.
            // A component of 0 in 10 bits becomes 511 and unpacks as 511 / 511.5 - 1, about
            // -0.001.
            AppendCode(m_Data, position, UInt64(float(LargestCode(bits)) * t), bits);
        }
    }
}

void PackedBitVectorQuat::UnpackQuats(Quaternionf* out) const
{
    if (!IsValid())
        return;
    UInt64 position = 0;
    for (UInt32 q = 0; q < m_NumItems; ++q) {
        const int code = int(ReadCode(m_Data, position, 3));
        const int largest = code & 3;
        float components[4] = {};
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) {
            if (k == largest)
                continue;
            const int bits = k == (largest + 1) % 4 ? 9 : 10;
            const UInt64 value = ReadCode(m_Data, position, bits);
            components[k] = float(double(value) / (double(LargestCode(bits)) * 0.5) - 1.0);
            sum += components[k] * components[k];
        }
        // Rounding can take the sum just past 1: the largest component is then 0, not NaN.
        components[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
        if (code & 4)
            components[largest] = -components[largest];
        out[q] = Quaternionf(components[0], components[1], components[2], components[3]);
    }
}

void CompressedAnimationCurve::CompressQuatCurve(const AnimationCurveTpl<Quaternionf>& curve, const std::string& path)
{
    const int n = curve.GetKeyCount();
    // Times: deltas of hundredths of a second from min(0, the first time).
    float base = 0.0f;
    // Taking the minimum over all keys keeps every difference below non-negative, as the
    // conversion to UInt32 requires.
    for (int i = 0; i < n; ++i)
        base = std::min(base, curve.GetKey(i).time);
    std::vector<UInt32> deltas(static_cast<size_t>(n));
    UInt32 previous = 0;
    for (int i = 0; i < n; ++i) {
        const UInt32 code = UInt32((curve.GetKey(i).time - base) * 100.0f);
        // Times 0, 0.5 and 1.25 give codes 0, 50 and 125, so deltas 0, 50 and 75, which fit in 7
        // bits instead of growing with the clip length. A code lower than the one before wraps
        // modulo 2^32, and the running sum in DecompressQuatCurve undoes that.
        deltas[size_t(i)] = code - previous;
        previous = code;
    }
    m_Times.PackInts(deltas.data(), deltas.size());
    std::vector<Quaternionf> values(static_cast<size_t>(n));
    std::vector<float> slopes(size_t(n) * 8);
    bool equalSlopes = true;
    for (int i = 0; i < n; ++i) {
        const auto& key = curve.GetKey(i);
        values[size_t(i)] = key.value;
        const float in[4] = {key.inSlope.x, key.inSlope.y, key.inSlope.z, key.inSlope.w};
        const float outSlope[4] = {key.outSlope.x, key.outSlope.y, key.outSlope.z, key.outSlope.w};
        for (int c = 0; c < 4; ++c) {
            slopes[size_t(i) * 4 + c] = in[c];
            // All in-slopes come first and all out-slopes second, so the second half can be left
            // out by passing a smaller count.
            slopes[size_t(n) * 4 + size_t(i) * 4 + c] = outSlope[c];
            equalSlopes &= in[c] == outSlope[c];
        }
    }
    m_Values.PackQuats(values.data(), values.size());
    // Contiguous floats are passed as chunks of one, 4 bytes apart. All components share one
    // range. For 3 keys this stores 12 floats when the slopes match, otherwise 24.
    m_Slopes.PackFloats(slopes.data(), 1, 4, equalSlopes ? n * 4 : n * 8, 6, false);
    m_PreInfinity = curve.GetPreInfinity();
    m_PostInfinity = curve.GetPostInfinity();
    m_Path = path;
}

void CompressedAnimationCurve::DecompressQuatCurve(AnimationCurveTpl<Quaternionf>& curve, std::string& path) const
{
    // Counts that disagree decode the keys all three vectors hold: the smallest count, with the out-slopes
    // only when every key has its own. A vector whose bits do not fit its count holds none.
    const UInt32 timeCount = m_Times.IsValid() ? m_Times.m_NumItems : 0;
    const UInt32 valueCount = m_Values.IsValid() ? m_Values.m_NumItems : 0;
    const UInt32 slopeCount = m_Slopes.IsValid() ? m_Slopes.m_NumItems : 0;
    const UInt32 n = std::min({timeCount, valueCount, slopeCount / 4});
    std::vector<KeyframeTpl<Quaternionf>> keys;
    if (n != 0) {
        // Sized by each vector's own count, not by n, because the unpackers write every item they
        // hold.
        std::vector<UInt32> deltas(timeCount);
        m_Times.UnpackInts(deltas.data());
        std::vector<Quaternionf> values(valueCount);
        m_Values.UnpackQuats(values.data());
        std::vector<float> slopes(slopeCount);
        m_Slopes.UnpackFloats(slopes.data(), 1, 4, 0, -1);
        // With 3 times, 3 values and 24 slopes, the out-slopes start at float 12. With 12 slopes,
        // or with just 2 values, outBase is 0 and each key reuses its in-slope as its out-slope.
        const bool ownOutSlopes = slopeCount == 8 * UInt64(timeCount) && timeCount == n;
        const size_t outBase = ownOutSlopes ? size_t(n) * 4 : 0;
        UInt64 sum = 0;
        keys.resize(n);
        for (UInt32 i = 0; i < n; ++i) {
            sum += deltas[i];
            KeyframeTpl<Quaternionf>& key = keys[i];
            key.time = float(double(UInt32(sum)) * 0.01);
            key.value = values[i];
            const float* in = &slopes[size_t(i) * 4];
            const float* outSlope = &slopes[outBase + size_t(i) * 4];
            key.inSlope = Quaternionf(in[0], in[1], in[2], in[3]);
            key.outSlope = Quaternionf(outSlope[0], outSlope[1], outSlope[2], outSlope[3]);
        }
    }
    // With no common keys this assigns an empty range, so earlier keys do not survive, while the
    // wrap modes and path are still set.
    curve.Assign(keys.data(), keys.data() + keys.size());
    curve.SetPreInfinity(m_PreInfinity);
    curve.SetPostInfinity(m_PostInfinity);
    path = m_Path;
}

// No width is stored, since every rotation takes 32 bits.
template <class TransferFunction>
void PackedBitVectorQuat::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.AlignTo4();
}

template <class TransferFunction>
void CompressedAnimationCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Path, "m_Path");
    transfer.Transfer(m_Times, "m_Times");
    transfer.Transfer(m_Values, "m_Values");
    transfer.Transfer(m_Slopes, "m_Slopes");
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
}

VEXIL_INSTANTIATE_TRANSFERS(PackedBitVectorQuat)
VEXIL_INSTANTIATE_TRANSFERS(CompressedAnimationCurve)
VEXIL_INSTANTIATE_TRANSFERS(PackedBitVectorFloat)
VEXIL_INSTANTIATE_TRANSFERS(PackedBitVectorInt)
