#pragma once
// Fixed-function texture stages and their combiners. A combiner is a packed 32-bit word (bits 0-1 argument 1
// source, 2-7 its modifier; 8-15 the operation, or with bit 15 set argument 2's source in 8-9, its modifier in
// 11-12 and the operation chosen by 13-14; 16-17 argument 0 source, 18-23 its modifier; 24-31 the scale). The
// fixed-function program generators read them through TextureCombiner::Decode.
#include "Runtime/Shaders/ShaderValues.h"

#include <cstdint>

namespace Tessary {

struct TextureCombiner {
    // Argument sources.
    enum : int32_t { kSourcePrevious = 0, kSourceTexture = 1, kSourceConstant = 2, kSourcePrimary = 3 };
    // Modifier bits: the alpha channel replicated, one minus the value (3: one minus alpha).
    enum : int32_t { kModifierAlpha = 1, kModifierOneMinus = 2 };
    // Operations: argument 0; 0 x 1; 0 + 1; 0 - 1; 0 x a + 1 x (1 - a) with a = argument 2's alpha;
    // 0 x (argument 2's alpha) + 1. Other values are invalid and reported by the generators.
    enum : int32_t {
        kOpReplace = 0,
        kOpModulate = 1,
        kOpAdd = 2,
        kOpSubtract = 4,
        kOpLerp = 5,
        kOpMultiplyAdd = 8,
    };
    // An argument as the combine expressions write it: the source, plus 4 for an alpha suffix, plus 8 for
    // one minus the source.
    enum : uint32_t { kArgumentAlpha = 4, kArgumentOneMinus = 8 };

    struct Decoded {
        int32_t operation;
        int32_t sources[3];
        int32_t modifiers[3];
        int32_t scale;  // 1, 2 or 4
    };

    static Decoded Decode(uint32_t word);
    // The word of an expression: operation kOpReplace (a), kOpModulate, kOpAdd, kOpSubtract (a op b), kOpLerp
    // (a lerp(c) b) or kOpMultiplyAdd (a * c + b); arguments as above; scale 1, 2 or 4.
    static uint32_t Encode(int32_t operation, uint32_t a, uint32_t b, uint32_t c, uint32_t scale);
    // The alpha word of a combine with a separate alpha expression: arguments 0 and 1 read alpha.
    static uint32_t AlphaCombiner(uint32_t word) { return word | 0x00040004u; }
};

// One stage of a fixed-function pass: 52 bytes, the same while parsing and at run time (a pass keeps a plain
// array of them).
struct TextureStage {
    int32_t texture = -1;                  // the texture property, -1 none
    uint32_t colorCombiner = 0x01010000u;  // the texture
    uint32_t alphaCombiner = 0x01050004u;  // the texture's alpha
    VectorVal constantColor;
    bool hasConstantColor = false;
    bool usesLightmapMatrix = false;
};
static_assert(sizeof(TextureStage) == 52, "passes keep stages as plain 52-byte records");

}  // namespace Tessary
