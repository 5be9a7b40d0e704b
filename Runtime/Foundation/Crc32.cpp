#include "Runtime/Foundation/Crc32.h"

#include <array>

namespace {
// Built by the compiler: a table filled lazily on first use would race between threads.
constexpr std::array<uint32_t, 256> MakeCrc32Table()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;  // 0xEDB88320 = 0x04C11DB7 reflected
        table[i] = value;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrc32Table = MakeCrc32Table();
}  // namespace

uint32_t Crc32Begin() { return 0xFFFFFFFFu; }

uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t length)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i)
        crc = kCrc32Table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t Crc32End(uint32_t crc) { return ~crc; }
