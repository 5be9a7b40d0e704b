#pragma once
// VertexData: the vertices of a mesh, up to eight shader channels interleaved into up to four streams inside one
// 32-byte aligned block (with 16 spare bytes after the data so vector loads of the last vertex stay inside). It
// lays the block out, re-lays it when channels or the vertex count change, converts between storage formats,
// swaps byte order and walks its serialized form "VertexData".
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/VertexLayout.h"
#include "Runtime/Serialization/SerializationTypes.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include <cstdint>

enum : UInt32 {
    kVertexChannelMaskAll = 0xFF,
    kVertexFormatCount = 5,
    kMaxVertexDimension = 4,
};

// 12 bytes of interest: the channels stored in the stream, the byte offset of its first vertex in the block,
// and its bytes per vertex (0 when it holds no channel).
struct StreamInfo {
    UInt32 channelMask = 0;
    UInt32 offset = 0;
    UInt8 stride = 0;
    UInt8 padding[3] = {};

    bool operator==(const StreamInfo& other) const
    {
        return channelMask == other.channelMask && offset == other.offset && stride == other.stride;
    }
};

// One channel mask per stream.
struct VertexStreamsLayout {
    UInt32 masks[kMaxVertexStreams] = {};
};
// Everything in stream 0.
inline constexpr VertexStreamsLayout kVertexStreamsSingle = {{kVertexChannelMaskAll, 0, 0, 0}};
// Skinned meshes: position, normal and tangent in stream 0 (what skinning rewrites), colour and texture
// coordinates in stream 1.
inline constexpr VertexStreamsLayout kVertexStreamsSkinnedSplit = {{0x83, 0x7C, 0, 0}};

class VertexData {
public:
    VertexData() = default;
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // A non-owning view of one channel over a caller's array of count vertices: stream 0, offset 0, stride =
    // format size x dimension.
    static VertexData MakeChannelView(void* data, UInt32 vertexCount, int channel, UInt8 format, UInt8 dimension);
    VertexData(VertexData&& other) noexcept;

    // Recomputes channels, streams and the data size; the block is not touched. A wanted channel that no stream
    // mask contains is dropped.
    void UpdateLayout(UInt32 vertexCount, UInt32 channelsToAdd, UInt32 channelsToRemove,
                      const VertexStreamsLayout& streams, const VertexChannelsFormats& formats);
    // Re-lays the block, keeping the data of the channels that survive (for the smaller vertex count).
    void Resize(UInt32 vertexCount, UInt32 channelsToAdd, UInt32 channelsToRemove, const VertexStreamsLayout& streams,
                const VertexChannelsFormats& formats);
    // This becomes a copy of source (another block) laid out for the channel set with the source's stream masks and
    // formats.
    void CopyFrom(const VertexData& source, UInt32 channels);
    // Per-channel copy with format conversion over vertexCount vertices. An unsupported pair of formats logs
    // "Unsupported conversion of vertex formats" and leaves that channel unwritten.
    static void CopyChannels(UInt32 vertexCount, UInt32 channelMask, const StreamInfo* sourceStreams,
                             const ChannelInfo* sourceChannels, const UInt8* sourceData, const StreamInfo* destStreams,
                             const ChannelInfo* destChannels, UInt8* destData);
    // New vertices: colour bytes 0xFF, every other channel 0.
    void InitChannels(UInt32 firstVertex, UInt32 count, UInt32 channelMask);
    // Reverses every component of format float (4 bytes) and half (2 bytes).
    void SwapEndianness();

    VertexChannelsFormats GetChannelFormats() const;
    VertexStreamsLayout GetStreamMasks() const;
    void ReleaseData();
    void Swap(VertexData& other);

    const ChannelInfo* GetChannels() const { return m_Channels; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    UInt32 GetChannelMask() const { return m_CurrentChannels; }
    bool HasChannel(int channel) const { return (m_CurrentChannels & (1u << channel)) != 0; }
    UInt32 GetVertexCount() const { return m_VertexCount; }
    UInt32 GetDataSize() const { return m_DataSize; }
    UInt64 GetTotalStride() const { return m_TotalStride; }
    UInt8* GetDataPtr() const { return m_Data; }
    // Stride of the stream holding the channel.
    UInt32 GetChannelStride(int channel) const { return m_Streams[m_Channels[channel].stream].stride; }
    // The channel in vertex 0, or null when it is absent or there is no block.
    UInt8* GetChannelDataPtr(int channel) const;

    static const char* GetTypeString() { return "VertexData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    bool AllocateBlock(UInt32 size);
    // No channels, no vertices, no block.
    void ClearLayout();

    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_Streams[kMaxVertexStreams];
    UInt64 m_TotalStride = 0;
    UInt8* m_Data = nullptr;  // data size + 16 bytes, 32-byte aligned, under kMemVertexData
    UInt32 m_CurrentChannels = 0;
    UInt32 m_VertexCount = 0;
    UInt32 m_DataSize = 0;
    bool m_OwnsData = true;
};
