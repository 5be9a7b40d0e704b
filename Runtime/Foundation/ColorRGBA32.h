#pragma once
// Colour of four 8-bit channels, packed r, g, b, a in memory order. As a 32-bit word (little-endian hosts
// only) r is the low byte, which is how colours are stored and how fixed-point code blends them.
#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "packed colours are read as little-endian words");

struct ColorRGBA32 {
    uint8_t r, g, b, a;

    ColorRGBA32() = default;  // uninitialised
    constexpr ColorRGBA32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}

    uint32_t GetUInt32() const
    {
        uint32_t word;
        std::memcpy(&word, this, sizeof(word));
        return word;
    }
    void SetUInt32(uint32_t word) { std::memcpy(this, &word, sizeof(word)); }

    // Stored as "ColorRGBA" version 2 with the single field "rgba" ("unsigned int"): the byte-swapped and
    // checked reads reverse the word as a whole, which keeps r in the low byte.
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.DeclareVersion(2);
        uint32_t rgba = GetUInt32();  // a checked read that finds no "rgba" keeps the colour
        transfer.Transfer(rgba, "rgba", 1);
        if constexpr (TransferFunction::kIsReading)
            SetUInt32(rgba);
    }
};

inline bool operator==(const ColorRGBA32& x, const ColorRGBA32& y) { return x.GetUInt32() == y.GetUInt32(); }

// Packed colours as words: a towards b by q / 256 (q in 0..256), two channels per operation, wrapping as unsigned
// 32-bit arithmetic does; q 0 gives a exactly.
inline uint32_t LerpPackedColor(uint32_t a, uint32_t b, uint32_t q)
{
    const uint32_t low = ((a & 0x00FF00FFu) + ((((b & 0x00FF00FFu) - (a & 0x00FF00FFu)) * q) >> 8)) & 0x00FF00FFu;
    const uint32_t high = ((a & 0xFF00FF00u) + q * (((b >> 8) & 0x00FF00FFu) - ((a >> 8) & 0x00FF00FFu))) & 0xFF00FF00u;
    return low | high;
}

// Each byte of c scaled by (the byte of g + 1) / 256: a byte of 255 in g keeps c's byte.
inline uint32_t ModulatePackedColor(uint32_t c, uint32_t g)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= ((((c >> shift) & 0xFFu) * (((g >> shift) & 0xFFu) + 1u)) >> 8) << shift;
    return result;
}
