/*
 * Lays out, allocates, converts and serializes a block of vertex data, in which up to
 * kMaxVertexStreams interleaved streams lie one after another. UpdateLayout is the one place that
 * derives offsets, strides and the total size; Resize, CopyFrom and a reading Transfer call it
 * first and then bring m_Data in line with the result. Old contents move through CopyChannels,
 * which copies or converts channel by channel between two layouts. m_OwnsData tells whether m_Data
 * is freed here or belongs to someone else, and it has to change together with the pointer. Newly
 * allocated bytes are not filled, so vertices or channels that had no earlier contents need
 * InitChannels or a write by the caller.
 */
#include "Runtime/Mesh/VertexData.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/TransferKinds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Streams start at multiples of 16 from the block's start, so with this base alignment each stream
// of an allocated block is at least 16-byte aligned. A view's memory has whatever alignment its
// owner gave it.
constexpr size_t kBlockAlignment = 32;
// Extra bytes allocated behind the data. They are not part of m_DataSize, so they are neither
// copied nor serialized.
constexpr UInt32 kBlockSlack = 16;

// Takes 64 bits so that adding 15 cannot wrap for a 32-bit size: 36 becomes 48, and 48 stays 48.
UInt32 RoundUp16(UInt64 value) { return UInt32((value + 15) & ~UInt64(15)); }

// Exact IEEE 754 binary16 to binary32: denormals, infinities and NaNs included.
float HalfToFloat(UInt16 half)
{
    // The sign moves from bit 15 to bit 31. The mantissa grows from 10 to 23 bits, hence the
    // shifts by 13 below.
    const UInt32 sign = UInt32(half & 0x8000) << 16;
    const UInt32 exponent = (half >> 10) & 0x1F;
    UInt32 mantissa = half & 0x3FF;
    UInt32 bits;
    if (exponent == 0) {
        if (mantissa == 0) {
            bits = sign;
        } else {
            // Denormal: normalise into the float's wider exponent range.
            int shift = 0;
            // Each shift halves the value of the exponent until the implicit leading one reaches
            // bit 10. For 0x0001 that takes 10 shifts, giving exponent 127 - 15 + 1 - 10 = 103,
            // which is 2^-24. A zero mantissa would loop forever and is handled above.
            while ((mantissa & 0x400) == 0) {
                mantissa <<= 1;
                ++shift;
            }
            mantissa &= 0x3FF;
            bits = sign | UInt32(127 - 15 + 1 - shift) << 23 | mantissa << 13;
        }
    } else if (exponent == 31) {
        // A zero mantissa gives infinity; a nonzero one stays nonzero after the shift, so a NaN
        // remains a NaN.
        bits = sign | 0x7F800000u | mantissa << 13;
    } else {
        // Rebiases the exponent from 15 to 127: 0x3C00 has exponent 15, becomes 127 and yields
        // 1.0.
        bits = sign | (exponent + 127 - 15) << 23 | mantissa << 13;
    }
    float result;
    memcpy(&result, &bits, 4);
    return result;
}

UInt8 FloatToColorByte(float value)
{
    // Written as a negation so that a NaN, for which every comparison is false, also ends up as 0
    // instead of reaching the cast.
    if (!(value >= 0.0f))
        return 0;
    if (value > 1.0f)
        return 255;
    // Adding a half rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
    return UInt8(value * 255.0f + 0.5f);
}

SInt8 FloatToSignedByte(float value)
{
    // A NaN fails the comparison too and is treated as -1.
    if (!(value >= -1.0f))
        value = -1.0f;
    if (value > 1.0f)
        return 127;
    // The floor is needed because a cast truncates towards zero: -1 gives -126.5, which floors to
    // -127 but would truncate to -126. The result therefore lies in -127 to 127, and -128 is not
    // produced.
    return SInt8(std::floor(value * 127.0f + 0.5f));
}

// Converts the first components of one vertex; false for a pair without a conversion.
bool ConvertComponents(const UInt8* source, UInt8 sourceFormat, UInt8* dest, UInt8 destFormat, int count)
{
    // One side of a conversion has to be float; there is no path between two packed formats, nor
    // from float to half. Equal formats are not handled here either, as CopyChannels copies those
    // before it gets this far. With a count of 0 nothing is read or written and only the answer
    // matters.
    if (destFormat == kChannelFormatFloat) {
        float* out = reinterpret_cast<float*>(dest);
        switch (sourceFormat) {
        case kChannelFormatFloat16:
            for (int i = 0; i < count; ++i) {
                UInt16 half;
                memcpy(&half, source + 2 * i, 2);
                out[i] = HalfToFloat(half);
            }
            return true;
        case kChannelFormatColor:
            for (int i = 0; i < count; ++i)
                out[i] = float(source[i]) / 255.0f;
            return true;
        // The factor is 1/127, so 127 maps to 1 and -127 to -1, the inverse of FloatToSignedByte.
        // A stored -128 comes out slightly below -1, as nothing clamps it.
        case kChannelFormatByte:
            for (int i = 0; i < count; ++i)
                out[i] = float(SInt8(source[i])) * 0.007874016f;
            return true;
        default:
            return false;
        }
    }
    if (sourceFormat != kChannelFormatFloat)
        return false;
    if (destFormat == kChannelFormatColor) {
        for (int i = 0; i < count; ++i) {
            float value;
            memcpy(&value, source + 4 * i, 4);
            dest[i] = FloatToColorByte(value);
        }
        return true;
    }
    if (destFormat == kChannelFormatByte) {
        for (int i = 0; i < count; ++i) {
            float value;
            memcpy(&value, source + 4 * i, 4);
            dest[i] = UInt8(FloatToSignedByte(value));
        }
        return true;
    }
    return false;
}

bool SameLayout(const ChannelInfo* a, const StreamInfo* as, const ChannelInfo* b, const StreamInfo* bs)
{
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (!(a[c] == b[c]))
            return false;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (!(as[s] == bs[s]))
            return false;
    return true;
}

}  // namespace

VertexData::~VertexData() { ReleaseData(); }

// Trading contents with the new object hands over the block together with its ownership flag, so
// two objects never free the same block.
VertexData::VertexData(VertexData&& other) noexcept { Swap(other); }

// Wraps the caller's memory as one tightly packed channel in stream 0, without copying. The memory
// must outlive the view, which does not free it. Three float components over 10 vertices give a
// stride of 12 and a data size of 120. A later Resize to a nonempty layout copies the contents
// into a block of the object's own.
VertexData VertexData::MakeChannelView(void* data, UInt32 vertexCount, int channel, UInt8 format, UInt8 dimension)
{
    VertexData view;
    view.m_OwnsData = false;
    view.m_Data = static_cast<UInt8*>(data);
    view.m_VertexCount = vertexCount;
    view.m_CurrentChannels = 1u << channel;
    view.m_Channels[channel] = {0, 0, format, dimension};
    view.m_Streams[0].channelMask = view.m_CurrentChannels;
    view.m_Streams[0].stride = UInt8(GetVertexFormatSize(format) * dimension);
    view.m_TotalStride = view.m_Streams[0].stride;
    view.m_DataSize = vertexCount * view.m_Streams[0].stride;
    return view;
}

// Points at the channel's value for vertex 0; the next vertex is one stride of its stream further,
// not one element. Null when there is no block or the channel is absent. Resize and CopyFrom can
// replace the block, so the pointer must be fetched again after them.
UInt8* VertexData::GetChannelDataPtr(int channel) const
{
    if (m_Data == nullptr || !HasChannel(channel))
        return nullptr;
    const ChannelInfo& info = m_Channels[channel];
    return m_Data + m_Streams[info.stream].offset + info.offset;
}

// Changes only the description, never m_Data: until the caller has allocated or moved the
// contents, the offsets here do not describe the old block. Callers that still need the old layout
// must save it beforehand.
void VertexData::UpdateLayout(UInt32 vertexCount, UInt32 channelsToAdd, UInt32 channelsToRemove,
                              const VertexStreamsLayout& streams, const VertexChannelsFormats& formats)
{
    const UInt32 oldChannels = m_CurrentChannels;
    m_CurrentChannels = 0;
    m_TotalStride = 0;
    m_VertexCount = vertexCount;
    // Removal applies to the old channels only, so a channel in both masks stays and takes the new
    // format. With old channels 0b0011, adding 0b0100 and removing 0b0001 leaves 0b0110.
    const UInt32 wanted = (channelsToAdd | (oldChannels & ~channelsToRemove)) & kVertexChannelMaskAll;
    UInt64 end = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s) {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo();
        // Channels already placed are masked out, so one listed for several streams goes to the
        // first. A wanted channel that no stream lists is dropped.
        const UInt32 mask = wanted & streams.masks[s] & ~m_CurrentChannels;
        if (mask == 0)
            continue;
        m_CurrentChannels |= mask;
        stream.channelMask = mask;
        UInt32 stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c) {
            if ((mask & (1u << c)) == 0)
                continue;
            ChannelInfo& info = m_Channels[c];
            // Channels that are merely kept retain their format and dimension; only added ones
            // take them from the formats argument.
            if (channelsToAdd & (1u << c)) {
                info.format = formats.channels[c].format;
                info.dimension = formats.channels[c].dimension;
            }
            info.stream = UInt8(s);
            info.offset = UInt8(stride);
            stride += GetVertexFormatSize(info.format) * info.dimension;
        }
        stream.stride = UInt8(stride);
        // Padding goes in front of a stream, not behind the last one. With 3 vertices of stride 12
        // the first stream ends at 36 and the second starts at 48. The offsets of later streams
        // thus depend on the vertex count.
        end = RoundUp16(end);
        stream.offset = UInt32(end);
        m_TotalStride += stride;
        end += UInt64(vertexCount) * stride;
    }
    // Done last because kept channels still needed their old format above; a channel that is gone
    // must not leave a stale record behind.
    for (int c = 0; c < kShaderChannelCount; ++c)
        if ((m_CurrentChannels & (1u << c)) == 0)
            m_Channels[c] = ChannelInfo();
    m_DataSize = UInt32(end);
}

// Overwrites m_Data without freeing it, so the caller must have released or saved the previous
// pointer. The bytes are left uninitialised.
bool VertexData::AllocateBlock(UInt32 size)
{
    m_Data = static_cast<UInt8*>(MallocWithLabel(size_t(size) + kBlockSlack, kBlockAlignment, kMemVertexData,
                                                 kAllocateOptionNone, __FILE__, __LINE__));
    m_OwnsData = true;
    return m_Data != nullptr;
}

// Keeps the contents of surviving channels for the vertices common to both counts, converting
// those whose format changes. Vertices beyond the old count and newly added channels hold
// undefined bytes until they are written, for instance by InitChannels.
void VertexData::Resize(UInt32 vertexCount, UInt32 channelsToAdd, UInt32 channelsToRemove,
                        const VertexStreamsLayout& streams, const VertexChannelsFormats& formats)
{
    ChannelInfo oldChannels[kShaderChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    // UpdateLayout overwrites these arrays in place, and CopyChannels needs the old ones to find
    // its way through the old block.
    memcpy(oldChannels, m_Channels, sizeof(oldChannels));
    memcpy(oldStreams, m_Streams, sizeof(oldStreams));
    UInt8* oldData = m_Data;
    const bool ownedOld = m_OwnsData;
    const UInt32 oldMask = m_CurrentChannels;
    const UInt32 oldCount = m_VertexCount;

    UpdateLayout(vertexCount, channelsToAdd, channelsToRemove, streams, formats);

    // The new layout remains in force without a block, so a later Resize from zero vertices still
    // knows the channels and their formats.
    if (vertexCount == 0 || m_CurrentChannels == 0) {
        if (oldData != nullptr && ownedOld)
            FreeWithLabel(oldData, kMemVertexData);
        m_Data = nullptr;
        m_OwnsData = true;
        return;
    }
    // Reallocation keeps bytes at their positions, which is right only if no channel or stream
    // moved. With a single stream the offset is 0 for every vertex count, so growing it can go
    // this way. A view's memory must not be reallocated.
    if (oldData != nullptr && ownedOld && SameLayout(oldChannels, oldStreams, m_Channels, m_Streams)) {
        m_Data = static_cast<UInt8*>(ReallocWithLabel(oldData, size_t(m_DataSize) + kBlockSlack, kBlockAlignment,
                                                      kMemVertexData, kAllocateOptionNone, __FILE__, __LINE__));
        return;
    }
    // The old block has to survive until its channels have been copied, so both blocks exist for a
    // while.
    AllocateBlock(m_DataSize);
    if (oldData != nullptr) {
        CopyChannels(std::min(oldCount, vertexCount), oldMask & m_CurrentChannels, oldStreams, oldChannels, oldData,
                     m_Streams, m_Channels, m_Data);
        if (ownedOld)
            FreeWithLabel(oldData, kMemVertexData);
    }
}

// Replaces everything held here with the requested channels that the source has, in the source's
// formats and streams. The source must be a different object, since this one is cleared first. The
// result owns its block even when the source is a view.
void VertexData::CopyFrom(const VertexData& source, UInt32 channels)
{
    ClearLayout();
    UpdateLayout(source.m_VertexCount, channels & source.m_CurrentChannels, 0, source.GetStreamMasks(),
                 source.GetChannelFormats());
    if (m_VertexCount == 0 || m_CurrentChannels == 0)
        return;
    AllocateBlock(m_DataSize);
    // A source with a layout but no block leaves the new block allocated and unfilled.
    if (source.m_Data == nullptr)
        return;
    if (m_DataSize == source.m_DataSize)
        memcpy(m_Data, source.m_Data, m_DataSize);
    else
        CopyChannels(m_VertexCount, m_CurrentChannels, source.m_Streams, source.m_Channels, source.m_Data, m_Streams,
                     m_Channels, m_Data);
}

namespace {

template <UInt32 Bytes>
void CopyStridedFixed(const UInt8* src, UInt32 srcStride, UInt8* dst, UInt32 dstStride, UInt32 count)
{
    for (UInt32 v = 0; v < count; ++v, src += srcStride, dst += dstStride)
        memcpy(dst, src, Bytes);  // a fixed size: a few moves, no call
}

// Count elements of `bytes` each from one interleaved layout to another; the channel sizes vertices have most
// often are copied without a call per element.
void CopyStridedElements(const UInt8* src, UInt32 srcStride, UInt8* dst, UInt32 dstStride, UInt32 bytes, UInt32 count)
{
    switch (bytes) {
    case 4:
        return CopyStridedFixed<4>(src, srcStride, dst, dstStride, count);
    case 8:
        return CopyStridedFixed<8>(src, srcStride, dst, dstStride, count);
    case 12:
        return CopyStridedFixed<12>(src, srcStride, dst, dstStride, count);
    case 16:
        return CopyStridedFixed<16>(src, srcStride, dst, dstStride, count);
    default:
        for (UInt32 v = 0; v < count; ++v, src += srcStride, dst += dstStride)
            memcpy(dst, src, bytes);
    }
}

}  // namespace

// Works purely on its arguments, so the two layouts can differ in streams, strides, formats and
// dimensions. Source and destination blocks must not overlap. Channels missing on either side are
// skipped and their destination bytes are left alone.
void VertexData::CopyChannels(UInt32 vertexCount, UInt32 channelMask, const StreamInfo* sourceStreams,
                              const ChannelInfo* sourceChannels, const UInt8* sourceData, const StreamInfo* destStreams,
                              const ChannelInfo* destChannels, UInt8* destData)
{
    for (int c = 0; c < kShaderChannelCount; ++c) {
        if ((channelMask & (1u << c)) == 0)
            continue;
        const ChannelInfo& from = sourceChannels[c];
        const ChannelInfo& to = destChannels[c];
        if (!from.IsValid() || !to.IsValid())
            continue;
        const StreamInfo& fromStream = sourceStreams[from.stream];
        const StreamInfo& toStream = destStreams[to.stream];
        const UInt8* src = sourceData + fromStream.offset + from.offset;
        UInt8* dst = destData + toStream.offset + to.offset;
        const UInt32 fromBytes = GetVertexFormatSize(from.format) * from.dimension;
        const UInt32 toBytes = GetVertexFormatSize(to.format) * to.dimension;
        if (from.format == to.format) {
            const UInt32 copied = std::min(fromBytes, toBytes);
            // When both streams hold nothing but this channel there are no gaps between vertices,
            // and one copy covers them all.
            if (copied == toBytes && fromStream.stride == copied && toStream.stride == copied) {
                memcpy(dst, src, size_t(copied) * vertexCount);
                continue;
            }
            // Also serves narrowing: from four floats to two, the first 8 bytes of each vertex are
            // taken and the rest are passed over.
            if (copied == toBytes) {
                CopyStridedElements(src, fromStream.stride, dst, toStream.stride, copied, vertexCount);
                continue;
            }
            // The destination has more components than the source. From two floats to three, 8
            // bytes are copied and the last 4 cleared, so the added component reads as zero.
            for (UInt32 v = 0; v < vertexCount; ++v) {
                memcpy(dst, src, copied);
                memset(dst + copied, 0, toBytes - copied);
                src += fromStream.stride;
                dst += toStream.stride;
            }
            continue;
        }
        const int common = std::min(from.dimension, to.dimension);
        const UInt32 toSize = GetVertexFormatSize(to.format);
        UInt8 probe[16];
        // Asks with a count of 0 whether the pair is supported, so that the error is logged once
        // for the channel and not once for each vertex. An unsupported channel keeps whatever the
        // destination held.
        if (!ConvertComponents(src, from.format, probe, to.format, 0)) {
            VEXIL_ERROR("Unsupported conversion of vertex formats");
            continue;
        }
        for (UInt32 v = 0; v < vertexCount; ++v) {
            ConvertComponents(src, from.format, dst, to.format, common);
            if (to.dimension > common)
                memset(dst + toSize * common, 0, toSize * (to.dimension - common));
            src += fromStream.stride;
            dst += toStream.stride;
        }
    }
}

// Gives a range of vertices default contents, for the requested channels that are present; the
// range is cut off at the vertex count.
void VertexData::InitChannels(UInt32 firstVertex, UInt32 count, UInt32 channelMask)
{
    if (m_Data == nullptr)
        return;
    const UInt32 end = std::min(firstVertex + count, m_VertexCount);
    for (int c = 0; c < kShaderChannelCount; ++c) {
        if ((channelMask & m_CurrentChannels & (1u << c)) == 0)
            continue;
        const ChannelInfo& info = m_Channels[c];
        const UInt32 stride = m_Streams[info.stream].stride;
        const UInt32 bytes = GetVertexFormatSize(info.format) * info.dimension;
        // In the byte colour format this sets every component to 255, which converts to 1.0. The
        // other channels become zero.
        const int fill = c == kShaderChannelColor ? 0xFF : 0;
        UInt8* at = m_Data + m_Streams[info.stream].offset + info.offset;
        for (UInt32 v = firstVertex; v < end; ++v)
            memset(at + size_t(v) * stride, fill, bytes);
    }
}

// Reverses the bytes of each component in place, in a view's memory as well. Doing it twice
// restores the data. The layout fields are not touched.
void VertexData::SwapEndianness()
{
    if (m_Data == nullptr)
        return;
    for (int s = 0; s < kMaxVertexStreams; ++s) {
        const StreamInfo& stream = m_Streams[s];
        if (stream.stride == 0)
            continue;
        UInt8* vertex = m_Data + stream.offset;
        for (UInt32 v = 0; v < m_VertexCount; ++v, vertex += stream.stride) {
            // Counts up the channel's place within the vertex. This agrees with the offsets from
            // UpdateLayout because both walk the channels in ascending order and pack them without
            // gaps.
            UInt32 position = 0;
            for (int c = 0; c < kShaderChannelCount; ++c) {
                if ((stream.channelMask & (1u << c)) == 0)
                    continue;
                const ChannelInfo& info = m_Channels[c];
                const UInt32 size = GetVertexFormatSize(info.format);
                UInt8* component = vertex + position;
                for (int i = 0; i < info.dimension; ++i, component += size) {
                    // Formats with one byte per component fall through both tests, as they have no
                    // byte order.
                    if (info.format == kChannelFormatFloat) {
                        std::swap(component[0], component[3]);
                        std::swap(component[1], component[2]);
                    } else if (info.format == kChannelFormatFloat16) {
                        std::swap(component[0], component[1]);
                    }
                }
                position += size * info.dimension;
            }
        }
    }
}

// Together with GetStreamMasks this yields what UpdateLayout needs to build the same arrangement
// again, which is how CopyFrom uses the pair.
VertexChannelsFormats VertexData::GetChannelFormats() const
{
    VertexChannelsFormats formats;
    for (int c = 0; c < kShaderChannelCount; ++c)
        formats.channels[c] = {m_Channels[c].format, m_Channels[c].dimension};
    return formats;
}

VertexStreamsLayout VertexData::GetStreamMasks() const
{
    VertexStreamsLayout layout;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        layout.masks[s] = m_Streams[s].channelMask;
    return layout;
}

// Drops the block but leaves the layout fields as they are, so a caller that keeps the object must
// replace or clear them. The flag returns to true so that the state after a view is the normal
// one.
void VertexData::ReleaseData()
{
    if (m_Data != nullptr && m_OwnsData)
        FreeWithLabel(m_Data, kMemVertexData);
    m_Data = nullptr;
    m_OwnsData = true;
}

// Exchanges each field without touching the blocks. The pointer and m_OwnsData must travel
// together, or a view's memory would be freed and an owned block leaked.
void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_TotalStride, other.m_TotalStride);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_OwnsData, other.m_OwnsData);
}

void VertexData::ClearLayout()
{
    ReleaseData();
    for (ChannelInfo& c : m_Channels)
        c = ChannelInfo();
    for (StreamInfo& s : m_Streams)
        s = StreamInfo();
    m_TotalStride = 0;
    m_CurrentChannels = 0;
    m_VertexCount = 0;
    m_DataSize = 0;
}

// Both directions go through the same sequence: channel mask, vertex count, channel records, byte
// count, bytes. Reading does not trust the stored layout but rebuilds it with UpdateLayout and
// compares sizes.
template <class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_CurrentChannels, "m_CurrentChannels");
    transfer.Transfer(m_VertexCount, "m_VertexCount");
    if constexpr (!TransferFunction::kIsReading) {
        // Writes a record for every channel slot, absent ones included, so that a record's index
        // is its channel number when read back.
        std::vector<ChannelInfo> records(m_Channels, m_Channels + kShaderChannelCount);
        transfer.Transfer(records, "m_Channels");
        SInt32 size = SInt32(m_DataSize);
        transfer.TransferBlobSize(size, "m_DataSize");
        transfer.TransferBlobBytes(size, m_Data);
    } else {
        std::vector<ChannelInfo> records;
        transfer.Transfer(records, "m_Channels");
        const UInt32 storedChannels = m_CurrentChannels;
        ChannelInfo channels[kShaderChannelCount];
        bool known = true;  // a record count this system reads
        UInt32 mask = storedChannels;
        // Without records, bits 0 to 4 keep their places and bit 5 moves to bit 7: 0x21 becomes
        // 0x01 | 0x80 = 0x81. Formats then come from the defaults, in a single stream.
        if (records.empty()) {
            // The oldest files: the tangent was bit 5.
            mask = (storedChannels & 0x1F) | ((storedChannels << 2) & 0x80);
        } else if (records.size() == 6) {
            // In the six-record form the first five indices match the present channels and the
            // sixth record belongs to the tangent.
            for (int c = 0; c < 5; ++c)
                channels[c] = records[size_t(c)];
            channels[kShaderChannelTangent] = records[5];
            // A byte colour in this form counts as four components whatever nonzero dimension was
            // stored. A dimension of 1 becomes 4, which enters the stride and hence the size check
            // below.
            if (channels[kShaderChannelColor].format == kChannelFormatColor &&
                channels[kShaderChannelColor].dimension != 0)
                channels[kShaderChannelColor].dimension = 4;
        } else if (records.size() == 8) {
            for (int c = 0; c < kShaderChannelCount; ++c)
                channels[c] = records[size_t(c)];
        } else {
            VEXIL_ERROR("Unknown shader channel count");
            known = false;
            mask = 0;
        }
        // ClearLayout zeroes the vertex count that was just read, so it is saved first. Clearing
        // also releases any block the object held before.
        const UInt32 vertexCount = m_VertexCount;
        ClearLayout();
        SInt32 size = 0;
        transfer.TransferBlobSize(size, "m_DataSize");

        // The layout is recomputed from the records, so a record outside the format tables, or stored bytes
        // that do not match the recomputed size, would send draws, skinning and uploads past the block.
        const char* fault = nullptr;
        VertexStreamsLayout streams;
        VertexChannelsFormats formats = GetDefaultVertexChannelFormats();
        UInt32 present = 0;
        for (int c = 0; c < kShaderChannelCount && fault == nullptr; ++c) {
            const ChannelInfo& r = channels[c];
            if (!r.IsValid())
                continue;
            if (r.stream >= kMaxVertexStreams)
                fault = "a channel's stream is above 3";
            else if (r.format >= kVertexFormatCount)
                fault = "a channel's format is above 4";
            else if (r.dimension > kMaxVertexDimension)
                fault = "a channel's dimension is above 4";
            // These lines run even for a record just found faulty; masking the stream keeps the
            // index inside the array. Stream 9 would land in slot 1, but the loop then ends and
            // the masks go unused.
            present |= 1u << c;
            streams.masks[r.stream & 3] |= 1u << c;
            formats.channels[c] = {r.format, r.dimension};
        }
        if (fault == nullptr && known) {
            // Valid records decide which channels exist, and the stored mask counts only when
            // there are none. Everything is passed as added, so formats come from the arguments.
            if (present != 0)
                UpdateLayout(vertexCount, present, kVertexChannelMaskAll, streams, formats);
            else
                UpdateLayout(vertexCount, mask, kVertexChannelMaskAll, kVertexStreamsSingle,
                             GetDefaultVertexChannelFormats());
            // Tested in 64 bits because m_DataSize has already been cut to 32. With 0x10000001
            // vertices of stride 16 the product is 0x100000010, which would be cut to 16 and could
            // match a small stored size.
            if (UInt64(vertexCount) * m_TotalStride > 0xFFFFFFFFull)
                fault = "it is too large";
            else if (m_DataSize != UInt32(size))
                fault = "its size does not match its channels and vertex count";
        } else if (!known) {
            // An unknown record count leaves an object with its vertex count but no channels and
            // no block.
            m_VertexCount = vertexCount;
        }
        if (fault != nullptr) {
            VEXIL_ERROR(FormatString("Corrupt vertex data (%s: %u vertices, %d bytes stored): it is cleared", fault,
                                     vertexCount, size)
                            .c_str());
            ClearLayout();
        } else if (known && m_DataSize != 0 && !AllocateBlock(m_DataSize)) {
            ClearLayout();
        }
        // Reached on every path, also after the layout was cleared and m_Data is null. The size is
        // still the stored one; where a block was allocated, it has been checked to equal
        // m_DataSize.
        transfer.TransferBlobBytes(size, m_Data);
    }
}

// Transfer is a template defined in a source file, so the versions other files link against have
// to be instantiated here.
VEXIL_INSTANTIATE_TRANSFERS(VertexData)
