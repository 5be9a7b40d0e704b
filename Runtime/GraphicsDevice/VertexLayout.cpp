/*
 * Turns vertex layouts into the declarations a draw needs. The registry interns each distinct
 * channel array as one VertexLayout, whose caching GetVertexDeclaration searches its own sorted
 * list and on a miss has BuildDrawChannels merge the layout, an optional second one and default
 * streams before asking the device. Stored pointers last until ForgetVertexLayoutDeclarations
 * empties the lists, which leaves the layouts themselves in place. The channel-info helpers pack
 * interleaved data and supply InternDefault with its records.
 */
#include "Runtime/GraphicsDevice/VertexLayout.h"

#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr UInt32 kFormatSizes[] = {4, 2, 1, 1, 4};
// The four texture coordinates: always let through, a missing one borrows another's data.
constexpr UInt32 kTexCoordChannels = 0x78;

const VertexChannelsFormats kDefaultFormats = {{{kChannelFormatFloat, 3},
                                                {kChannelFormatFloat, 3},
                                                {kChannelFormatColor, 4},
                                                {kChannelFormatFloat, 2},
                                                {kChannelFormatFloat, 2},
                                                {kChannelFormatFloat, 2},
                                                {kChannelFormatFloat, 2},
                                                {kChannelFormatFloat, 4}}};

int HighestStream(const ChannelInfoArray& channels)
{
    int highest = -1;
    for (int c = 0; c < kMaxVertexChannels; ++c)
        if (channels[c].IsValid())
            highest = std::max(highest, int(channels[c].stream));
    return highest;
}

bool IsDefaultGroupOne(int channel) { return channel == kShaderChannelNormal || channel == kShaderChannelTangent; }

UInt32 AvailableChannels(const ChannelInfoArray& channels)
{
    UInt32 mask = 0;
    for (int c = 0; c < kMaxVertexChannels; ++c)
        if (channels[c].IsValid())
            mask |= 1u << c;
    return mask;
}

VertexLayoutRegistry* s_Registry = nullptr;

// An existing registry is kept, because GetVertexLayoutRegistry may have made it before this hook
// runs and callers may already hold references into it.
void CreateRegistry(void*)
{
    if (s_Registry == nullptr)
        s_Registry = new VertexLayoutRegistry();
}

void DestroyRegistry(void*)
{
    delete s_Registry;
    s_Registry = nullptr;
}

const bool s_RegistryHookRegistered = RegisterInitCleanupHook(nullptr, &CreateRegistry, &DestroyRegistry, 0);
}  // namespace

UInt32 GetVertexFormatSize(UInt32 format) { return format < std::size(kFormatSizes) ? kFormatSizes[format] : 0; }

const VertexChannelsFormats& GetDefaultVertexChannelFormats() { return kDefaultFormats; }

// Each offset is the stride summed before its channel and is written for absent channels too, so a
// non-null offsets needs kShaderChannelCount entries. Two present channels of 4-byte components
// with dimensions 3 and 2 get offsets 0 and 12 and a stride of 20.
UInt32 CalculateVertexStride(UInt32 mask, const VertexChannelsFormats& formats, UInt8* offsets)
{
    UInt32 stride = 0;
    for (int c = 0; c < kShaderChannelCount; ++c) {
        if (offsets != nullptr)
            offsets[c] = UInt8(stride);
        if (mask & (1u << c))
            stride += GetVertexFormatSize(formats.channels[c].format) * formats.channels[c].dimension;
    }
    return stride;
}

UInt32 BuildChannelInfosFromMask(UInt32 mask, const VertexChannelsFormats& formats, ChannelInfo* out)
{
    return BuildChannelInfosFromTwoSources(mask, formats, 0, formats, out);
}

// Both sources are packed into one interleaved vertex on stream 0 in channel order, and a channel
// in both masks takes its format from A. out must hold kShaderChannelCount entries; those in
// neither mask are reset.
UInt32 BuildChannelInfosFromTwoSources(UInt32 maskA, const VertexChannelsFormats& formatsA, UInt32 maskB,
                                       const VertexChannelsFormats& formatsB, ChannelInfo* out)
{
    UInt32 stride = 0;
    for (int c = 0; c < kShaderChannelCount; ++c) {
        out[c] = ChannelInfo();
        const UInt32 bit = 1u << c;
        if (((maskA | maskB) & bit) == 0)
            continue;
        const ChannelFormat& f = (maskA & bit) ? formatsA.channels[c] : formatsB.channels[c];
        out[c].stream = 0;
        out[c].offset = UInt8(stride);
        out[c].format = f.format;
        out[c].dimension = f.dimension;
        stride += GetVertexFormatSize(f.format) * f.dimension;
    }
    return stride;
}

// A requested channel takes the first source that has it: the second layout, the first layout, a
// borrowed texture coordinate, then a default. With none of these it stays unset.
ChannelInfoArray BuildDrawChannels(const ChannelInfoArray& layout, UInt32 requested, const ChannelInfoArray* second,
                                   UInt32 defaultable)
{
    // Streams after the layout's own (one at least, also for a layout without channels).
    int base = std::max(HighestStream(layout), 0) + 1;
    ChannelInfoArray raised;
    if (second != nullptr) {
        raised = *second;
        // Both layouts may number their streams from 0, so the second's move behind the first's.
        // If each uses only stream 0, the second lands on stream 1 and defaults start at 2.
        for (int c = 0; c < kMaxVertexChannels; ++c)
            if (raised[c].IsValid())
                raised[c].stream = UInt8(raised[c].stream + base);
        base += std::max(HighestStream(*second), 0) + 1;
    }
    ChannelInfoArray out;
    const ChannelInfo* lastTexCoord = nullptr;
    int groupStream[2] = {-1, -1};
    for (int c = 0; c < kMaxVertexChannels; ++c) {
        const ChannelInfo& record = (second != nullptr && raised[c].IsValid()) ? raised[c] : layout[c];
        const bool texCoord = c >= kShaderChannelTexCoord0 && c <= kShaderChannelTexCoord3;
        // Noted before the requested test, so a coordinate the draw did not ask for can still lend
        // its record. Lending goes upwards only: with 0 and 2 present, 1 borrows from 0 and 3 from
        // 2.
        if (texCoord && record.IsValid())
            lastTexCoord = &record;
        if ((requested & (1u << c)) == 0)
            continue;
        if (record.IsValid()) {
            out[c] = record;
        } else if (texCoord && lastTexCoord != nullptr) {
            out[c] = *lastTexCoord;
        } else if ((defaultable & (1u << c)) != 0) {
            // A group claims a stream only when its first default is needed, so no number is
            // skipped. With base at 1 and normal and tangent both defaulted, they share stream 1
            // at offsets 4 and 0.
            const int group = IsDefaultGroupOne(c) ? 1 : 0;
            if (groupStream[group] < 0)
                groupStream[group] = base++;
            const bool second4 = c == kShaderChannelNormal || c == kShaderChannelColor;
            out[c] = {UInt8(groupStream[group]), UInt8(second4 ? 4 : 0), kChannelFormatColor, 4};
        }
    }
    return out;
}

VertexLayout::VertexLayout(const ChannelInfo* channels, int channelCount, UInt8 stream)
{
    for (int i = 0; i < channelCount && i < kMaxVertexChannels; ++i) {
        m_Channels[i] = channels[i];
        m_Channels[i].stream = stream;
    }
    m_Available = AvailableChannels(m_Channels);
}

VertexLayout::VertexLayout(const ChannelInfoArray& channels) : m_Channels(channels)
{
    m_Available = AvailableChannels(m_Channels);
}

// Missing channels stay unset here, with no borrowing or defaults, unlike in BuildDrawChannels.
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

VertexDeclaration* VertexLayout::GetVertexDeclaration(UInt32 requestedChannels, const VertexLayout* second)
{
    const UInt32 reduced = requestedChannels & (m_Available | GetGraphicsCaps().defaultChannelMask | kTexCoordChannels);
    // The second layout's number fills the upper half: reduced 0x9 with number 2 gives
    // 0x200000009. Without a second layout that half is 0.
    const UInt64 key = UInt64(reduced) | (second != nullptr ? UInt64(UInt32(second->m_ID)) << 32 : 0);
    auto at = std::lower_bound(m_Declarations.begin(), m_Declarations.end(), key,
                               [](const CachedDeclaration& entry, UInt64 k) { return entry.key < k; });
    if (at != m_Declarations.end() && at->key == key)
        return at->declaration;
    VertexDeclaration* declaration = VertexLayoutRegistry::CreateDeclaration(*this, reduced, second);
    // Inserting at the lower bound keeps the list sorted for the next search. The iterator
    // predates the creation, so nothing called there may change m_Declarations.
    m_Declarations.insert(at, CachedDeclaration{key, declaration});
    return declaration;
}

bool VertexLayoutRegistry::ByBytes::operator()(const ChannelInfoArray& a, const ChannelInfoArray& b) const
{
    return std::memcmp(&a, &b, sizeof(ChannelInfoArray)) < 0;
}

// Each layout is its own heap object, so returned references stay valid as the map grows, until
// the registry is destroyed.
VertexLayout& VertexLayoutRegistry::Intern(const ChannelInfoArray& channels)
{
    auto found = m_Layouts.find(channels);
    if (found != m_Layouts.end())
        return *found->second;
    auto layout = std::make_unique<VertexLayout>(channels);
    layout->m_ID = ++m_Count;
    VertexLayout& result = *layout;
    m_Layouts.emplace(channels, std::move(layout));
    return result;
}

// Drops the pointers without deleting the declarations; the next request asks the device again.
void VertexLayoutRegistry::ForgetDeclarations()
{
    for (auto& entry : m_Layouts)
        entry.second->m_Declarations.clear();
}

void ForgetVertexLayoutDeclarations()
{
    if (s_Registry != nullptr)
        s_Registry->ForgetDeclarations();
}

VertexLayout& VertexLayoutRegistry::InternDefault(UInt32 channelMask)
{
    ChannelInfoArray channels;
    BuildChannelInfosFromMask(channelMask, GetDefaultVertexChannelFormats(), channels.channels);
    return Intern(channels);
}

VertexDeclaration* VertexLayoutRegistry::CreateDeclaration(const VertexLayout& layout, UInt32 reducedChannels,
                                                           const VertexLayout* second)
{
    const ChannelInfoArray records =
        BuildDrawChannels(layout.m_Channels, reducedChannels, second != nullptr ? &second->m_Channels : nullptr,
                          GetGraphicsCaps().defaultChannelMask);
    return GetGfxDevice().GetVertexDeclaration(records);
}

VertexLayoutRegistry& GetVertexLayoutRegistry()
{
    if (s_Registry == nullptr)
        CreateRegistry(nullptr);
    return *s_Registry;
}
