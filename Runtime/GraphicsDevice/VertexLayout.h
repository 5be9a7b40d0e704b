#pragma once
// Vertex layouts: the eight channel records of a vertex format. Every distinct layout is interned once in the
// VertexLayoutRegistry, gets a small id and caches the device declarations made for it, keyed by the channels
// a draw asks for and an optional second layout whose streams follow its own. Also the channel formats and
// the records built from a channel mask.
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include <map>
#include <memory>
#include <vector>

class GfxDevice;

// Bytes of one component of a vertex format: float 4, half 2, colour byte 1, signed byte 1, 32-bit 4; 0 for
// values outside the five formats.
UInt32 GetVertexFormatSize(UInt32 format);

// (format, dimension) per channel; dimension 0 means absent.
struct ChannelFormat {
    UInt8 format = 0;
    UInt8 dimension = 0;
};
struct VertexChannelsFormats {
    ChannelFormat channels[kShaderChannelCount];
};
// Float x3 positions and normals, colour bytes x4, float x2 texture coordinates, float x4 tangents.
const VertexChannelsFormats& GetDefaultVertexChannelFormats();

// Offsets and stride of one interleaved stream holding the masked channels in channel order.
UInt32 CalculateVertexStride(UInt32 mask, const VertexChannelsFormats& formats, UInt8* offsets = nullptr);
// {stream 0, running offset, format, dimension} per masked channel; answers the stride.
UInt32 BuildChannelInfosFromMask(UInt32 mask, const VertexChannelsFormats& formats, ChannelInfo* out);
// The same over both masks, a channel's format taken from A when it is in mask A, else from B.
UInt32 BuildChannelInfosFromTwoSources(UInt32 maskA, const VertexChannelsFormats& formatsA, UInt32 maskB,
                                       const VertexChannelsFormats& formatsB, ChannelInfo* out);

// The channel records of a draw's declaration: the layout's requested channels (a second layout's streams
// follow the first's), a missing texture coordinate borrowing the last present one, and other missing
// channels the device can default fed from the default streams (normal and tangent in one, the others in
// the other, each stream numbered at its first use).
ChannelInfoArray BuildDrawChannels(const ChannelInfoArray& layout, UInt32 requested, const ChannelInfoArray* second,
                                   UInt32 defaultable);

class VertexLayout {
public:
    VertexLayout() = default;
    // Channels with dimension 0 are absent; every channel is put in the given stream.
    VertexLayout(const ChannelInfo* channels, int channelCount, UInt8 stream = 0);
    explicit VertexLayout(const ChannelInfoArray& channels);

    const ChannelInfoArray& GetChannels() const { return m_Channels; }
    // The channels whose record has a non-zero dimension.
    UInt32 GetAvailableChannels() const { return m_Available; }
    // 1 for the first layout interned, then counting up; 0 for a layout not interned.
    SInt32 GetID() const { return m_ID; }
    // The channels that are both in the mask (bit c for channel c) and in the layout.
    ChannelInfoArray GetChannelsForMask(UInt32 channelMask) const;
    VertexDeclaration* GetVertexDeclaration(GfxDevice& device, UInt32 channelMask) const;
    // The device's declaration for a draw of the requested channels (reduced to those the layout has, the
    // device can default, and the texture coordinates), made once per request and second layout.
    VertexDeclaration* GetVertexDeclaration(UInt32 requestedChannels, const VertexLayout* second = nullptr);
    size_t GetCachedDeclarationCount() const { return m_Declarations.size(); }

private:
    friend class VertexLayoutRegistry;
    struct CachedDeclaration {
        UInt64 key;
        VertexDeclaration* declaration;
    };

    ChannelInfoArray m_Channels;
    UInt32 m_Available = 0;
    SInt32 m_ID = 0;
    std::vector<CachedDeclaration> m_Declarations;  // by key, ascending
};

// One per process, from engine start to shutdown; main thread, no lock. Layouts are never freed while it lives.
class VertexLayoutRegistry {
public:
    VertexLayout& Intern(const ChannelInfoArray& channels);
    // The default formats of the mask's channels in one stream.
    VertexLayout& InternDefault(UInt32 channelMask);
    size_t GetLayoutCount() const { return m_Layouts.size(); }
    // The declarations are the device's and go with it: a device made later makes its own.
    void ForgetDeclarations();
    static VertexDeclaration* CreateDeclaration(const VertexLayout& layout, UInt32 reducedChannels,
                                                const VertexLayout* second);

private:
    struct ByBytes {
        bool operator()(const ChannelInfoArray& a, const ChannelInfoArray& b) const;
    };
    std::map<ChannelInfoArray, std::unique_ptr<VertexLayout>, ByBytes> m_Layouts;
    SInt32 m_Count = 0;
};

// Made by an initialisation hook at start-up (or at the first call before it) and destroyed by its clean-up.
VertexLayoutRegistry& GetVertexLayoutRegistry();
// ForgetDeclarations on the registry, if there is one: called whenever the installed device changes.
void ForgetVertexLayoutDeclarations();
