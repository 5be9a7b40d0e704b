/*
 * Packs combine expressions into 32-bit words and unpacks them again without keeping state, where
 * bit 15 decides whether bits 8-15 hold a plain operation number or the third argument.
 */
#include "Runtime/Shaders/TextureCombiner.h"

namespace Tessary {

TextureCombiner::Decoded TextureCombiner::Decode(uint32_t word)
{
    Decoded decoded;
    decoded.scale = int32_t(word >> 24);
    decoded.sources[0] = int32_t((word >> 16) & 3);
    decoded.modifiers[0] = int32_t((word >> 18) & 63);
    decoded.sources[1] = int32_t(word & 3);
    decoded.modifiers[1] = int32_t((word >> 2) & 63);
    if ((word & 0x8000u) != 0) {
        // The third argument always reads alpha; bits 11-12 carry its other modifier bits.
        decoded.sources[2] = int32_t((word >> 8) & 3);
        decoded.modifiers[2] = int32_t(((word >> 10) & 6) | kModifierAlpha);
        // Encode's 0xA000 sets bits 15 and 13, so 0x0101A200 is a multiply-add, while 0x01018200
        // has bits 13-14 clear and is a lerp.
        decoded.operation = (word & 0x6000u) != 0 ? kOpMultiplyAdd : kOpLerp;
    } else {
        decoded.sources[2] = 0;
        decoded.modifiers[2] = 0;
        decoded.operation = int32_t((word >> 8) & 255);
    }
    return decoded;
}

uint32_t TextureCombiner::Encode(int32_t operation, uint32_t a, uint32_t b, uint32_t c, uint32_t scale)
{
    const uint32_t head = (a << 16) | (scale << 24);
    switch (operation) {
    case kOpReplace:
        // Replace reads argument 0 alone, so b and c are dropped.
        return head;
    case kOpLerp:
        return head | ((c | 0x80u) << 8) | b;
    case kOpMultiplyAdd:
        return head | (c << 8) | b | 0xA000u;
    default:
        return head | (uint32_t(operation) << 8) | b;
    }
}

}  // namespace Tessary
