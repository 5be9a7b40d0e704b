// ASTC blocks, LDR profile, square 2D footprints. A 128-bit block (bit 0 the lowest bit of byte 0) holds its
// block mode (weight grid, weight range, dual plane), the partition count and seed, the colour endpoint modes,
// the endpoint values and, from bit 127 downwards, the weights; values and weights are integer-sequence coded
// (bits, trits or quints). Endpoints widen to 16 bits by byte replication, texels interpolate them with the
// infilled weight grid and keep the top byte. Anything the LDR profile cannot decode is the error colour.
#include "Runtime/Textures/Internal/TextureBlockDecoders.h"

#include <cstring>

namespace TextureDecoders {
namespace {

constexpr uint32_t kErrorColour = 0xFFFF00FFu;  // magenta, opaque

// A block as one 128-bit number: bit 0 is the lowest bit of low, bit 64 the lowest bit of high.
struct Bits128 {
    uint64_t low = 0, high = 0;

    uint32_t Read(int32_t position, int32_t count) const
    {
        // Positions past the block read as zero, so a sequence running off the end needs no check
        // of its own in the caller.
        if (count <= 0 || position >= 128)
            return 0;
        // A field may straddle the two words, so the middle case joins both. Position 0 has its
        // own branch because there high would be shifted left by 64, which is undefined for a
        // 64-bit value.
        uint64_t value;
        if (position >= 64)
            value = high >> (position - 64);
        else if (position == 0)
            value = low;
        else
            value = (low >> position) | (high << (64 - position));
        return uint32_t(value & ((uint64_t(1) << count) - 1));
    }
};

Bits128 Load(const uint8_t* block)
{
    Bits128 bits;
    // Going from byte 7 down leaves byte 0 in the lowest eight bits, whatever the host's byte
    // order.
    for (int i = 7; i >= 0; --i) {
        bits.low = (bits.low << 8) | block[i];
        bits.high = (bits.high << 8) | block[8 + i];
    }
    return bits;
}

// The weights are stored from bit 127 down: reading the block mirrored gives them in order.
Bits128 Mirror(const Bits128& bits)
{
    auto reverse = [](uint64_t v) {
        uint64_t r = 0;
        for (int i = 0; i < 64; ++i, v >>= 1)
            r = (r << 1) | (v & 1);
        return r;
    };
    Bits128 mirrored;
    // The halves swap as well as reverse, so bit i ends at 127 - i: bit 127, the first weight bit,
    // becomes bit 0.
    mirrored.low = reverse(bits.high);
    mirrored.high = reverse(bits.low);
    return mirrored;
}

// ---- Integer sequences ----

struct Encoding {
    // One value range: trits and quints are flags (at most one is set) and bits counts the plain
    // low bits. The number of levels is 2^bits, times 3 for a trit or 5 for a quint, so {1, 0, 2}
    // has 12.
    int32_t trits, quints, bits;
};

// The ranges in order of size (levels 2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128, 160,
// 192, 256).
const Encoding kEncodings[21] = {{0, 0, 1}, {1, 0, 0}, {0, 0, 2}, {0, 1, 0}, {1, 0, 1}, {0, 0, 3}, {0, 1, 1},
                                 {1, 0, 2}, {0, 0, 4}, {0, 1, 2}, {1, 0, 3}, {0, 0, 5}, {0, 1, 3}, {1, 0, 4},
                                 {0, 0, 6}, {0, 1, 4}, {1, 0, 5}, {0, 0, 7}, {0, 1, 5}, {1, 0, 6}, {0, 0, 8}};

int32_t SequenceBits(const Encoding& e, int32_t count)
{
    // Five trits share 8 bits and three quints share 7, and a partly filled last group is rounded
    // up to whole bits. Seven values of {1, 0, 2} take 14 + (56 + 4) / 5 = 26 bits.
    return e.bits * count + (e.trits ? (8 * count + 4) / 5 : 0) + (e.quints ? (7 * count + 2) / 3 : 0);
}

// Decodes count values starting at bit start; bits past end read as zero.
void DecodeSequence(const Bits128& source, int32_t start, int32_t end, const Encoding& e, int32_t count,
                    int32_t* values)
{
    int32_t position = start;
    // Reads the next n bits and advances by n even when end cuts the read short, so the later
    // fields of a truncated group keep their places and come out as zero.
    auto read = [&](int32_t n) {
        uint32_t v = 0;
        if (n > 0 && position < end) {
            const int32_t available = end - position < n ? end - position : n;
            v = source.Read(position, available);
        }
        position += n;
        return v;
    };
    const int32_t b = e.bits;
    if (e.trits) {
        // A group is five values whose plain bits alternate with pieces of one shared byte t, in
        // pieces of 2, 2, 1, 2 and 1 bits. The whole group is read even when fewer than five
        // values remain.
        for (int32_t first = 0; first < count; first += 5) {
            uint32_t m[5];
            m[0] = read(b);
            uint32_t t = read(2);
            m[1] = read(b);
            t |= read(2) << 2;
            m[2] = read(b);
            t |= read(1) << 4;
            m[3] = read(b);
            t |= read(2) << 5;
            m[4] = read(b);
            t |= read(1) << 7;
            uint32_t c, trits[5];
            // Unpacks t into five digits of 0..2. The two top digits come first, and c keeps the
            // five bits that hold the other three. For t = 31 bits 2..4 are all set, so digits 4
            // and 3 are 2 and c is 3; that makes digit 2 a 2 and digits 1 and 0 zero.
            if (((t >> 2) & 7) == 7) {
                c = ((t >> 5) << 2) | (t & 3);
                trits[4] = 2;
                trits[3] = 2;
            } else {
                c = t & 31;
                if (((t >> 5) & 3) == 3) {
                    trits[4] = 2;
                    trits[3] = (t >> 7) & 1;
                } else {
                    trits[4] = (t >> 7) & 1;
                    trits[3] = (t >> 5) & 3;
                }
            }
            if ((c & 3) == 3) {
                trits[2] = 2;
                trits[1] = (c >> 4) & 1;
                trits[0] = (((c >> 3) & 1) << 1) | (((c >> 2) & 1) & ~((c >> 3) & 1));
            } else if (((c >> 2) & 3) == 3) {
                trits[2] = 2;
                trits[1] = 2;
                trits[0] = c & 3;
            } else {
                trits[2] = (c >> 4) & 1;
                trits[1] = (c >> 2) & 3;
                trits[0] = (((c >> 1) & 1) << 1) | ((c & 1) & ~((c >> 1) & 1));
            }
            // The digit goes above the plain bits, which is the layout UnquantizeDigit takes apart
            // again. Digits beyond count are dropped, so values needs no padding to a multiple of
            // five.
            for (int i = 0; i < 5 && first + i < count; ++i)
                values[first + i] = int32_t((trits[i] << b) | m[i]);
        }
    } else if (e.quints) {
        // The same scheme with three values to a group, their seven shared bits split 3, 2 and 2.
        for (int32_t first = 0; first < count; first += 3) {
            uint32_t m[3];
            m[0] = read(b);
            uint32_t q = read(3);
            m[1] = read(b);
            q |= read(2) << 3;
            m[2] = read(b);
            q |= read(2) << 5;
            uint32_t quints[3];
            // This pattern marks the groups whose first two digits are both 4; what is left of q
            // gives the third. q = 6 yields 4, 4, 0 and q = 7 yields 4, 4, 4.
            if (((q >> 1) & 3) == 3 && ((q >> 5) & 3) == 0) {
                const uint32_t q0 = q & 1, q3 = (q >> 3) & 1, q4 = (q >> 4) & 1;
                quints[2] = (q0 << 2) | ((q4 & ~q0 & 1) << 1) | (q3 & ~q0 & 1);
                quints[1] = 4;
                quints[0] = 4;
            } else {
                uint32_t c;
                if (((q >> 1) & 3) == 3) {
                    quints[2] = 4;
                    c = (((q >> 3) & 3) << 3) | ((~(q >> 5) & 3) << 1) | (q & 1);
                } else {
                    quints[2] = (q >> 5) & 3;
                    c = q & 31;
                }
                if ((c & 7) == 5) {
                    quints[1] = 4;
                    quints[0] = (c >> 3) & 3;
                } else {
                    quints[1] = (c >> 3) & 3;
                    quints[0] = c & 7;
                }
            }
            for (int i = 0; i < 3 && first + i < count; ++i)
                values[first + i] = int32_t((quints[i] << b) | m[i]);
        }
    } else {
        for (int32_t i = 0; i < count; ++i)
            values[i] = int32_t(read(b));
    }
}

// ---- Unquantization ----

// Replicates a value of `from` bits to `to` bits.
int32_t Replicate(int32_t value, int32_t from, int32_t to)
{
    // A zero-bit value would never advance filled, and the loop below would not end.
    if (from == 0)
        return 0;
    int32_t result = 0, filled = 0;
    while (filled < to) {
        // Copies of the value are appended until at least `to` bits are filled, then the surplus
        // low bits are cut. 5 (binary 101) from 3 to 8 bits becomes 101101101, then 10110110,
        // which is 182.
        result = (result << from) | value;
        filled += from;
    }
    return result >> (filled - to);
}

// A trit or quint value's unquantisation: its low `bits` bits m and its digit d above them; the caller's table
// gives the digit's scale c and the pattern bb the bits of m spread into; the lowest bit of m mirrors the result
// through lowMask, whose topBit is kept above the rest shifted down by two.
template <class Table>
int32_t UnquantizeDigit(int32_t value, int32_t bits, int32_t lowMask, int32_t topBit, const Table& table)
{
    // The lowest bit selects the mirrored half, so stored values do not rise in step with their
    // results. With one trit and one bit (c = 204, bb = 0), the colour values 0..5 give 0, 255,
    // 51, 204, 102 and 153.
    const int32_t m = value & ((1 << bits) - 1), d = value >> bits;
    auto bit = [m](int i) { return (m >> i) & 1; };
    const int32_t a = bit(0) ? lowMask : 0;
    int32_t bb = 0, c = 0;
    table(bit, bb, c);
    int32_t t = d * c + bb;
    t ^= a;
    return (a & topBit) | (t >> 2);
}

// Turns a stored endpoint value into 0..255. Plain-bit ranges are replicated; the others take the
// scale and bit pattern for their number of plain bits. DecodeBlock picks ranges of six levels or
// more, so a trit or quint here comes with at least one plain bit.
int32_t UnquantizeColour(int32_t value, const Encoding& e)
{
    if (!e.trits && !e.quints)
        return Replicate(value, e.bits, 8);
    return UnquantizeDigit(value, e.bits, 0x1FF, 0x80, [&e](auto bit, int32_t& bb, int32_t& c) {
        if (e.trits) {
            switch (e.bits) {
            case 1:
                c = 204;
                break;
            case 2:
                // The factor spreads bit 1 to bits 8, 4, 2 and 1, the same job the shifts do in
                // the cases with more bits.
                bb = bit(1) * 0x116, c = 93;
                break;
            case 3:
                bb = (bit(2) << 8) | (bit(1) << 7) | (bit(2) << 3) | (bit(1) << 2) | (bit(2) << 1) | bit(1), c = 44;
                break;
            case 4:
                bb = (bit(3) << 8) | (bit(2) << 7) | (bit(1) << 6) | (bit(3) << 2) | (bit(2) << 1) | bit(1), c = 22;
                break;
            case 5:
                bb = (bit(4) << 8) | (bit(3) << 7) | (bit(2) << 6) | (bit(1) << 5) | (bit(4) << 1) | bit(3), c = 11;
                break;
            case 6:
                bb = (bit(5) << 8) | (bit(4) << 7) | (bit(3) << 6) | (bit(2) << 5) | (bit(1) << 4) | bit(5), c = 5;
                break;
            default:
                break;
            }
        } else {
            switch (e.bits) {
            case 1:
                c = 113;
                break;
            case 2:
                bb = bit(1) * 0x10C, c = 54;
                break;
            case 3:
                bb = (bit(2) << 8) | (bit(1) << 7) | (bit(2) << 2) | (bit(1) << 1) | bit(2), c = 26;
                break;
            case 4:
                bb = (bit(3) << 8) | (bit(2) << 7) | (bit(1) << 6) | (bit(3) << 1) | bit(2), c = 13;
                break;
            case 5:
                bb = (bit(4) << 8) | (bit(3) << 7) | (bit(2) << 6) | (bit(1) << 5) | bit(4), c = 6;
                break;
            default:
                break;
            }
        }
    });
}

// Turns a stored weight into 0..64. DecodeBlockMode selects from the first twelve ranges, so the
// cases stop at three plain bits for trits and two for quints.
int32_t UnquantizeWeight(int32_t value, const Encoding& e)
{
    int32_t result;
    if (!e.trits && !e.quints) {
        result = Replicate(value, e.bits, 6);
    } else if (e.bits == 0) {
        static const int32_t kTrits[3] = {0, 32, 63}, kQuints[5] = {0, 16, 32, 47, 63};
        result = e.trits ? kTrits[value > 2 ? 2 : value] : kQuints[value > 4 ? 4 : value];
    } else {
        result = UnquantizeDigit(value, e.bits, 0x7F, 0x20, [&e](auto bit, int32_t& bb, int32_t& c) {
            if (e.trits) {
                switch (e.bits) {
                case 1:
                    c = 50;
                    break;
                case 2:
                    bb = (bit(1) << 6) | (bit(1) << 2) | bit(1), c = 23;
                    break;
                case 3:
                    bb = (bit(2) << 6) | (bit(1) << 5) | (bit(2) << 1) | bit(1), c = 11;
                    break;
                default:
                    break;
                }
            } else {
                switch (e.bits) {
                case 1:
                    c = 28;
                    break;
                case 2:
                    bb = (bit(1) << 6) | (bit(1) << 1), c = 13;
                    break;
                default:
                    break;
                }
            }
        });
    }
    // The steps above give 0..63; lifting everything over 32 by one makes the maximum 64, at which
    // the interpolation returns the second endpoint exactly. A one-bit weight of 1 replicates to
    // 63 and becomes 64.
    return result > 32 ? result + 1 : result;
}

// ---- Endpoints ----

struct Endpoints {
    int32_t e0[4], e1[4];
};

int32_t ClampByte(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// A base and a signed 6-bit offset share the bits of two values.
void TransferBits(int32_t& offset, int32_t& base)
{
    // The base must be computed first, as it takes bit 7 of the offset that the next line
    // overwrites. The offset's remaining bits are sign-extended to -32..31: offset 192 with base
    // 100 gives base 178 and offset -32.
    base = (base >> 1) | (offset & 0x80);
    offset = (offset >> 1) & 0x3F;
    if (offset & 0x20)
        offset -= 0x40;
}

void Set(int32_t* e, int32_t r, int32_t g, int32_t b, int32_t a)
{
    // Base plus offset can leave 0..255, so the clamp belongs here, where every endpoint is
    // stored.
    e[0] = ClampByte(r), e[1] = ClampByte(g), e[2] = ClampByte(b), e[3] = ClampByte(a);
}

// Blue contraction: the other channels are stored relative to blue.
void SetContracted(int32_t* e, int32_t r, int32_t g, int32_t b, int32_t a) { Set(e, (r + b) >> 1, (g + b) >> 1, b, a); }

// False for the HDR modes, which the LDR profile cannot decode.
bool DecodeEndpoints(int32_t mode, int32_t* v, Endpoints& out)
{
    // The values arrive unquantized to 0..255, and the mode decides how many of them are read:
    // ((mode >> 2) + 1) * 2. Some cases rewrite v in place, so it cannot be reused after the call.
    switch (mode) {
    case 0:
        Set(out.e0, v[0], v[0], v[0], 255);
        Set(out.e1, v[1], v[1], v[1], 255);
        return true;
    case 1: {
        // The first value gives the low six bits of the base and the second its top two; the
        // second's low six bits are the distance to the other endpoint. Values 128 and 69 give 32
        // | 64 = 96, then 96 + 5 = 101.
        const int32_t l0 = (v[0] >> 2) | (v[1] & 0xC0);
        const int32_t l1 = l0 + (v[1] & 0x3F);
        Set(out.e0, l0, l0, l0, 255);
        Set(out.e1, l1, l1, l1, 255);
        return true;
    }
    case 4:
        Set(out.e0, v[0], v[0], v[0], v[2]);
        Set(out.e1, v[1], v[1], v[1], v[3]);
        return true;
    case 5:
        TransferBits(v[1], v[0]);
        TransferBits(v[3], v[2]);
        Set(out.e0, v[0], v[0], v[0], v[2]);
        Set(out.e1, v[0] + v[1], v[0] + v[1], v[0] + v[1], v[2] + v[3]);
        return true;
    case 6:
        // The second endpoint is stored whole and the first is a scaled copy of it: a channel of
        // 200 with a scale of 128 gives 100.
        Set(out.e0, (v[0] * v[3]) >> 8, (v[1] * v[3]) >> 8, (v[2] * v[3]) >> 8, 255);
        Set(out.e1, v[0], v[1], v[2], 255);
        return true;
    case 8:
    case 12: {
        const int32_t a0 = mode == 12 ? v[6] : 255, a1 = mode == 12 ? v[7] : 255;
        // The order of the two colours carries one more bit of information. When the second sum is
        // smaller, the endpoints swap, alpha included, and blue contraction applies. Keeping the
        // swap matters because the weights count from e0 towards e1.
        if (v[1] + v[3] + v[5] >= v[0] + v[2] + v[4]) {
            Set(out.e0, v[0], v[2], v[4], a0);
            Set(out.e1, v[1], v[3], v[5], a1);
        } else {
            SetContracted(out.e0, v[1], v[3], v[5], a1);
            SetContracted(out.e1, v[0], v[2], v[4], a0);
        }
        return true;
    }
    case 9:
    case 13: {
        TransferBits(v[1], v[0]);
        TransferBits(v[3], v[2]);
        TransferBits(v[5], v[4]);
        int32_t a0 = 255, a1 = 255;
        if (mode == 13) {
            TransferBits(v[7], v[6]);
            a0 = v[6];
            a1 = v[6] + v[7];
        }
        // The offsets are signed by now, so a negative sum plays the part of the reversed order in
        // the direct modes.
        if (v[1] + v[3] + v[5] >= 0) {
            Set(out.e0, v[0], v[2], v[4], a0);
            Set(out.e1, v[0] + v[1], v[2] + v[3], v[4] + v[5], a1);
        } else {
            SetContracted(out.e0, v[0] + v[1], v[2] + v[3], v[4] + v[5], a1);
            SetContracted(out.e1, v[0], v[2], v[4], a0);
        }
        return true;
    }
    case 10:
        Set(out.e0, (v[0] * v[3]) >> 8, (v[1] * v[3]) >> 8, (v[2] * v[3]) >> 8, v[4]);
        Set(out.e1, v[0], v[1], v[2], v[5]);
        return true;
    default:
        return false;
    }
}

// ---- Partitions ----

uint32_t Hash(uint32_t p)
{
    // The mixing relies on unsigned wrap-around and has to reproduce the format's hash bit for
    // bit; any change would move texels into other partitions.
    p ^= p >> 15;
    p -= p << 17;
    p += p << 7;
    p += p << 4;
    p ^= p >> 5;
    p += p << 16;
    p ^= p >> 7;
    p ^= p >> 3;
    p ^= p << 6;
    p ^= p >> 17;
    return p;
}

// Computes a texel's partition from the seed instead of looking it up. Each candidate gets a
// linear function of x and y modulo 64, and the largest wins, with ties going to the lower index.
int32_t SelectPartition(int32_t seed, int32_t x, int32_t y, int32_t count, bool smallBlock)
{
    if (smallBlock) {
        x <<= 1;
        y <<= 1;
    }
    // The seed has ten bits, so steps of 1024 give each partition count its own set of patterns.
    // The low bits tested below are unaffected.
    seed += (count - 1) * 1024;
    const uint32_t r = Hash(uint32_t(seed));
    uint32_t s[8];
    for (int i = 0; i < 8; ++i) {
        // Each four-bit piece of the hash is squared to make a slope of 0..225. Even entries
        // multiply x and odd ones y, and the shifts below scale the two axes separately.
        const uint32_t v = (r >> (4 * i)) & 0xF;
        s[i] = v * v;
    }
    int32_t sh1, sh2;
    if (seed & 1) {
        sh1 = (seed & 2) ? 4 : 5;
        sh2 = count == 3 ? 6 : 5;
    } else {
        sh1 = count == 3 ? 6 : 5;
        sh2 = (seed & 2) ? 4 : 5;
    }
    for (int i = 0; i < 8; ++i)
        s[i] >>= (i & 1) ? sh2 : sh1;
    // The z terms of 3D footprints are zero here.
    int32_t a = int32_t((s[0] * uint32_t(x) + s[1] * uint32_t(y) + (r >> 14)) & 0x3F);
    int32_t b = int32_t((s[2] * uint32_t(x) + s[3] * uint32_t(y) + (r >> 10)) & 0x3F);
    int32_t c = int32_t((s[4] * uint32_t(x) + s[5] * uint32_t(y) + (r >> 6)) & 0x3F);
    int32_t d = int32_t((s[6] * uint32_t(x) + s[7] * uint32_t(y) + (r >> 2)) & 0x3F);
    // Zeroing the unused candidates keeps the answer below count: with two partitions, a texel
    // that fails the first test has b above a, so b also beats the two zeros.
    if (count < 4)
        d = 0;
    if (count < 3)
        c = 0;
    if (a >= b && a >= c && a >= d)
        return 0;
    if (b >= c && b >= d)
        return 1;
    if (c >= d)
        return 2;
    return 3;
}

// ---- Block mode ----

struct BlockMode {
    int32_t gridWidth = 0, gridHeight = 0;
    bool dualPlane = false;
    Encoding weights = {};
};

// Splits the 11-bit mode into grid size, weight range and the dual-plane flag; false means a
// reserved pattern. Mode 0x52 has range 5 and a = 2, b = 0: a 4 x 4 grid with kEncodings[3], five
// levels. With bit 9 set as well it would be kEncodings[9], twenty levels.
bool DecodeBlockMode(uint32_t mode, BlockMode& out)
{
    const uint32_t a = (mode >> 5) & 3, b = (mode >> 7) & 3;
    uint32_t range;
    if ((mode & 3) != 0) {
        // mode & 3 is not zero here, so range lies in 2..7 and the table index range - 2 cannot
        // wrap.
        range = ((mode >> 4) & 1) | ((mode & 3) << 1);
        switch ((mode >> 2) & 3) {
        case 0:
            out.gridWidth = int32_t(b + 4), out.gridHeight = int32_t(a + 2);
            break;
        case 1:
            out.gridWidth = int32_t(b + 8), out.gridHeight = int32_t(a + 2);
            break;
        case 2:
            out.gridWidth = int32_t(a + 2), out.gridHeight = int32_t(b + 8);
            break;
        default:
            // This layout gives bit 8 to the choice between two shapes, which leaves just bit 7
            // for the size that other layouts take from b.
            if ((mode >> 8) & 1)
                out.gridWidth = int32_t(((mode >> 7) & 1) + 2), out.gridHeight = int32_t(a + 2);
            else
                out.gridWidth = int32_t(a + 2), out.gridHeight = int32_t(((mode >> 7) & 1) + 6);
            break;
        }
    } else {
        range = ((mode >> 4) & 1) | (((mode >> 2) & 3) << 1);
        // Besides being reserved, this pattern would leave range at 0 or 1 and make the unsigned
        // range - 2 wrap.
        if (((mode >> 2) & 3) == 0)
            return false;
        switch ((mode >> 7) & 3) {
        case 0:
            out.gridWidth = 12, out.gridHeight = int32_t(a + 2);
            break;
        case 1:
            out.gridWidth = int32_t(a + 2), out.gridHeight = 12;
            break;
        case 2:
            out.gridWidth = int32_t(a + 6), out.gridHeight = int32_t(((mode >> 9) & 3) + 6);
            out.weights = kEncodings[range - 2];
            return true;  // no dual plane, low precision: bits 9 and 10 are the height
        default:
            if (a == 0)
                out.gridWidth = 6, out.gridHeight = 10;
            else if (a == 1)
                out.gridWidth = 10, out.gridHeight = 6;
            else
                return false;
            break;
        }
    }
    out.dualPlane = ((mode >> 10) & 1) != 0;
    const bool highPrecision = ((mode >> 9) & 1) != 0;
    // High precision moves six places up the range table, so the last index reached is 11, the
    // 32-level range.
    out.weights = kEncodings[range - 2 + (highPrecision ? 6 : 0)];
    return true;
}

void Fill(uint32_t* pixels, int32_t count, uint32_t colour)
{
    for (int32_t i = 0; i < count; ++i)
        pixels[i] = colour;
}

// A block of one constant colour. The four 13-bit extents are checked for validity but do not
// affect the pixels; all ones means that no extent is given.
bool DecodeVoidExtent(const Bits128& bits, int32_t texels, uint32_t* pixels)
{
    if (bits.Read(9, 1) != 0 || bits.Read(10, 2) != 3)
        return false;  // HDR, or reserved bits not set
    const uint32_t sMin = bits.Read(12, 13), sMax = bits.Read(25, 13), tMin = bits.Read(38, 13),
                   tMax = bits.Read(51, 13);
    const bool everywhere = sMin == 0x1FFF && sMax == 0x1FFF && tMin == 0x1FFF && tMax == 0x1FFF;
    if (!everywhere && (sMin >= sMax || tMin >= tMax))
        return false;
    // Channels are stored with 16 bits and keep the top byte, as interpolated texels do.
    const uint32_t colour =
        PackRGBA(bits.Read(64, 16) >> 8, bits.Read(80, 16) >> 8, bits.Read(96, 16) >> 8, bits.Read(112, 16) >> 8);
    Fill(pixels, texels, colour);
    return true;
}

// Decodes one block, or answers false for anything it refuses. All refusals come before the first
// pixel is written, so the caller can fill the block with the error colour.
bool DecodeBlock(const Bits128& bits, int32_t side, uint32_t* pixels)
{
    const int32_t texels = side * side;
    const uint32_t mode = bits.Read(0, 11);
    // This test must precede DecodeBlockMode, which would reject the same bit pattern as reserved.
    if ((mode & 0x1FF) == 0x1FC)
        return DecodeVoidExtent(bits, texels, pixels);

    BlockMode blockMode;
    if (!DecodeBlockMode(mode, blockMode))
        return false;
    const int32_t planes = blockMode.dualPlane ? 2 : 1;
    const int32_t weightCount = blockMode.gridWidth * blockMode.gridHeight * planes;
    const int32_t weightBits = SequenceBits(blockMode.weights, weightCount);
    // These are the format's limits, and the first also bounds the weights array below. A grid may
    // be smaller than the footprint, but not larger.
    if (weightCount > 64 || weightBits < 24 || weightBits > 96 || blockMode.gridWidth > side ||
        blockMode.gridHeight > side)
        return false;

    const int32_t partitions = int32_t(bits.Read(11, 2)) + 1;
    if (blockMode.dualPlane && partitions == 4)
        return false;

    int32_t modes[4];
    // belowWeights is the lowest bit taken at the top end of the block. It starts under the
    // weights and moves down past the extra mode bits and then the plane selector, so those steps
    // must keep their order. Colour data grows upwards from colourStart to meet it.
    int32_t colourStart, belowWeights = 128 - weightBits;
    int32_t seed = 0;
    if (partitions == 1) {
        modes[0] = int32_t(bits.Read(13, 4));
        colourStart = 17;
    } else {
        seed = int32_t(bits.Read(13, 10));
        const uint32_t field = bits.Read(23, 6);
        colourStart = 29;
        // Zero low bits mean that all partitions share one mode, held in the four bits above.
        if ((field & 3) == 0) {
            for (int32_t p = 0; p < partitions; ++p)
                modes[p] = int32_t(field >> 2);
        } else {
            // Per-partition modes: a class offset bit each, then two mode bits each; what does not fit the
            // field lies just below the weights.
            const int32_t extraBits = 3 * partitions - 4;
            belowWeights -= extraBits;
            // Two partitions need six selector bits: four from the field and two from below the
            // weights. The offsets come first, then the pairs. With field & 3 = 2 the base class
            // is 1, so offset 0 with low bits 2 gives mode 6, and offset 1 with low bits 0 gives
            // mode 8.
            const uint32_t selectors = (field >> 2) | (bits.Read(belowWeights, extraBits) << 4);
            const int32_t baseClass = int32_t(field & 3) - 1;
            for (int32_t p = 0; p < partitions; ++p) {
                const int32_t offset = int32_t((selectors >> p) & 1);
                const int32_t low = int32_t((selectors >> (partitions + 2 * p)) & 3);
                modes[p] = ((baseClass + offset) << 2) | low;
            }
        }
    }
    // -1 matches no channel, so without a second plane all four channels use the first weight.
    int32_t planeChannel = -1;
    if (blockMode.dualPlane) {
        belowWeights -= 2;
        planeChannel = int32_t(bits.Read(belowWeights, 2));
    }

    int32_t valueCount = 0;
    for (int32_t p = 0; p < partitions; ++p)
        valueCount += ((modes[p] >> 2) + 1) * 2;
    const int32_t colourBits = belowWeights - colourStart;
    // The first limit bounds the values array. The second is exactly the size of a six-level
    // sequence, so the search below ends on a range that fits; it also refuses a negative
    // colourBits.
    if (valueCount > 18 || colourBits < (13 * valueCount + 4) / 5)
        return false;
    // The largest range whose sequence fits the bits left (the ranges below 6 levels hold no endpoints).
    int32_t rangeIndex = 20;
    // One partition in mode 8 with 70 weight bits leaves 128 - 70 - 17 = 41 bits for six values.
    // 128 levels need 42 and 96 levels need 40, so the search stops at index 16.
    while (rangeIndex > 4 && SequenceBits(kEncodings[rangeIndex], valueCount) > colourBits)
        --rangeIndex;
    const Encoding& colourEncoding = kEncodings[rangeIndex];
    int32_t values[18];
    // The sequence ends at its own length: a partly filled last group reads its missing bits as zero, not as
    // whatever lies between it and the weights.
    DecodeSequence(bits, colourStart, colourStart + SequenceBits(colourEncoding, valueCount), colourEncoding,
                   valueCount, values);
    Endpoints endpoints[4];
    for (int32_t p = 0, next = 0; p < partitions; ++p) {
        // Modes go up to 15, so a partition has at most eight values. They are copied because
        // DecodeEndpoints changes them.
        int32_t v[8];
        const int32_t n = ((modes[p] >> 2) + 1) * 2;
        for (int32_t i = 0; i < n; ++i)
            v[i] = UnquantizeColour(values[next + i], colourEncoding);
        next += n;
        if (!DecodeEndpoints(modes[p], v, endpoints[p]))
            return false;
    }

    // Weights: decoded from the mirrored block, unquantized, then infilled from the grid to the footprint.
    int32_t weights[64];
    // With two planes, the weights of a grid point lie next to each other, first plane first.
    DecodeSequence(Mirror(bits), 0, weightBits, blockMode.weights, weightCount, weights);
    for (int32_t i = 0; i < weightCount; ++i)
        weights[i] = UnquantizeWeight(weights[i], blockMode.weights);

    const int32_t gw = blockMode.gridWidth, gh = blockMode.gridHeight;
    // Scales texel positions to about 0..1024 across the footprint, rounded to nearest. The
    // divisor means side must be at least 2.
    const int32_t ds = (1024 + side / 2) / (side - 1), dt = ds;
    const bool smallBlock = texels < 31;
    for (int32_t t = 0; t < side; ++t) {
        for (int32_t s = 0; s < side; ++s) {
            // Grid positions in sixteenths: the high part picks the grid point and the low four
            // bits the fraction. For side 6 and a grid width of 4, ds is 205, so s = 1 gives 647
            // >> 6 = 10: column 0 and 10/16 of the way to column 1.
            const int32_t gs = (ds * s * (gw - 1) + 32) >> 6, gt = (dt * t * (gh - 1) + 32) >> 6;
            const int32_t js = gs >> 4, fs = gs & 15, jt = gt >> 4, ft = gt & 15;
            // The four corner weights sum to 16 whatever the rounding of w11, so a uniform grid
            // comes out unchanged.
            const int32_t w11 = (fs * ft + 8) >> 4, w10 = ft - w11, w01 = fs - w11, w00 = 16 - fs - ft + w11;
            // At the last column or row the neighbour is the point itself; without this the lookup
            // would read the next row or run past the weights.
            const int32_t js1 = js + 1 < gw ? js + 1 : js, jt1 = jt + 1 < gh ? jt + 1 : jt;
            int32_t texelWeights[2];
            for (int32_t plane = 0; plane < planes; ++plane) {
                auto at = [&](int32_t x, int32_t y) { return weights[(y * gw + x) * planes + plane]; };
                texelWeights[plane] =
                    (at(js, jt) * w00 + at(js1, jt) * w01 + at(js, jt1) * w10 + at(js1, jt1) * w11 + 8) >> 4;
            }
            const int32_t partition = partitions > 1 ? SelectPartition(seed, s, t, partitions, smallBlock) : 0;
            const Endpoints& e = endpoints[partition];
            uint32_t channels[4];
            for (int32_t c = 0; c < 4; ++c) {
                const int32_t w = texelWeights[c == planeChannel ? 1 : 0];
                // Multiplying by 257 repeats the byte, turning 0xAB into 0xABAB. Halfway from 0 to
                // 255, w = 32 gives (65535 * 32 + 32) >> 6 = 32768, whose top byte is 128.
                const int32_t c0 = e.e0[c] * 257, c1 = e.e1[c] * 257;
                channels[c] = uint32_t((c0 * (64 - w) + c1 * w + 32) >> 6) >> 8;
            }
            pixels[t * side + s] = PackRGBA(channels[0], channels[1], channels[2], channels[3]);
        }
    }
    return true;
}

}  // namespace

// pixels must have room for side * side entries, written row by row with no gaps. A refused block
// still fills all of them, so the caller has no failure to handle.
void DecodeASTCBlock(const uint8_t* block, int32_t side, uint32_t* pixels)
{
    if (!DecodeBlock(Load(block), side, pixels))
        Fill(pixels, side * side, kErrorColour);
}

}  // namespace TextureDecoders
