/*
 * Matches channel names against a fixed table and keeps the record of which channel feeds which
 * vertex attribute. Bind and Unbind keep targetMap and channels in step, so an attribute whose bit
 * is clear holds 0xFF and GetSourceForTarget answers kShaderChannelNone for it. sourceMap only
 * gains bits until Init clears it.
 */
#include "Runtime/Shaders/ShaderChannels.h"

#include <cstring>

namespace {

const char* const kChannelNames[kShaderChannelCount] = {"VERTEX",    "NORMAL",    "COLOR",     "TEXCOORD",
                                                        "TEXCOORD1", "TEXCOORD2", "TEXCOORD3", "TANGENT"};

}  // namespace

ShaderChannel ShaderChannelFromName(const char* name)
{
    if (name == nullptr)
        return kShaderChannelNone;
    char upper[16];
    size_t length = 0;
    for (; name[length] != '\0'; ++length) {
        // Keeps one byte for the terminator: a 15-character name still fits, a 16th character ends
        // the search.
        if (length + 1 >= sizeof(upper))
            return kShaderChannelNone;  // longer than every channel name
        const char c = name[length];
        upper[length] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    upper[length] = '\0';
    for (int32_t i = 0; i < kShaderChannelCount; ++i)
        if (std::strcmp(upper, kChannelNames[i]) == 0)
            return ShaderChannel(i);
    return kShaderChannelNone;
}

void ShaderChannelAssignment::Init()
{
    targetMap = 0;
    sourceMap = 0;
    std::memset(channels, 0xFF, sizeof(channels));
}

void ShaderChannelAssignment::Bind(ShaderChannel channel, int32_t attribute)
{
    if (attribute >= 0 && attribute < kVertexAttributeCount) {
        channels[attribute] = uint8_t(channel);
        targetMap |= 1u << attribute;
    }
    if (channel >= 0 && channel < kShaderChannelCount)
        sourceMap |= 1u << channel;
}

void ShaderChannelAssignment::Unbind(int32_t attribute)
{
    if (attribute < 0 || attribute >= kVertexAttributeCount)
        return;
    targetMap &= ~(1u << attribute);
    // Back to the value Init gives, since operator== also compares the bytes of attributes that
    // are not fed.
    channels[attribute] = 0xFF;
}

ShaderChannel ShaderChannelAssignment::GetSourceForTarget(int32_t attribute) const
{
    if (attribute < 0 || attribute >= kVertexAttributeCount || channels[attribute] == 0xFF)
        return kShaderChannelNone;
    return ShaderChannel(channels[attribute]);
}

bool ShaderChannelAssignment::operator==(const ShaderChannelAssignment& other) const
{
    // The fields fill all 36 bytes (4 + 4 + 28), so no padding can make equal records differ.
    return std::memcmp(this, &other, sizeof(*this)) == 0;
}
