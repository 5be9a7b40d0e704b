#include "Runtime/GraphicsDevice/VertexLayout.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"

VertexLayout::VertexLayout(const ChannelInfo* channels, int channelCount, UInt8 stream)
{
    for (int i = 0; i < channelCount && i < kMaxVertexChannels; ++i) {
        m_Channels[i] = channels[i];
        m_Channels[i].stream = stream;
    }
}

ChannelInfoArray VertexLayout::GetChannelsForMask(UInt32 channelMask) const
{
    ChannelInfoArray result;
    for (int i = 0; i < kMaxVertexChannels; ++i)
        if ((channelMask & (1u << i)) != 0 && m_Channels[i].IsValid())
            result[i] = m_Channels[i];
    return result;
}

VertexDeclaration* VertexLayout::GetVertexDeclaration(GfxDevice& device, UInt32 channelMask) const
{
    return device.GetVertexDeclaration(GetChannelsForMask(channelMask));
}
