#pragma once
// A vertex layout of up to eight channels in one stream, as immediate and batched geometry write it; yields
// the device declaration for the channels of a mask that the layout has.
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class GfxDevice;

class VertexLayout {
public:
    VertexLayout() = default;
    // Channels with dimension 0 are absent; every channel is put in the given stream.
    VertexLayout(const ChannelInfo* channels, int channelCount, UInt8 stream = 0);

    const ChannelInfoArray& GetChannels() const { return m_Channels; }
    // The channels that are both in the mask (bit c for channel c) and in the layout.
    ChannelInfoArray GetChannelsForMask(UInt32 channelMask) const;
    VertexDeclaration* GetVertexDeclaration(GfxDevice& device, UInt32 channelMask) const;

private:
    ChannelInfoArray m_Channels;
};
