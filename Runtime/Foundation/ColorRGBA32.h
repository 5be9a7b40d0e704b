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
