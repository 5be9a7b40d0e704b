#pragma once
// Vertex channels as shaders name them, and the record that says which channel feeds which vertex attribute.
#include <cstdint>

enum ShaderChannel : int32_t {
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal,
    kShaderChannelColor,
    kShaderChannelTexCoord0,
    kShaderChannelTexCoord1,
    kShaderChannelTexCoord2,
    kShaderChannelTexCoord3,
    kShaderChannelTangent,
    kShaderChannelCount,
};

enum : int32_t { kVertexAttributeCount = 28 };

// "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1" .. "TEXCOORD3", "TANGENT" after upper-casing ASCII a-z;
// kShaderChannelNone for anything else.
ShaderChannel ShaderChannelFromName(const char* name);

// 36 bytes: the attributes fed (bit i for attribute i), the channels used (bit c for channel c), then the
// channel feeding each attribute (255 = none).
struct ShaderChannelAssignment {
    uint32_t targetMap;
    uint32_t sourceMap;
    uint8_t channels[kVertexAttributeCount];

    ShaderChannelAssignment() { Init(); }
    void Init();
    // attribute -1 only marks the channel as used.
    void Bind(ShaderChannel channel, int32_t attribute);
    // The channel stays marked as used.
    void Unbind(int32_t attribute);
    ShaderChannel GetSourceForTarget(int32_t attribute) const;

    bool operator==(const ShaderChannelAssignment& other) const;
};
static_assert(sizeof(ShaderChannelAssignment) == 36, "the assignment is copied and compared as 36 bytes");
