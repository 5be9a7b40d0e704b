#pragma once
// The standard CRC-32 (reflected, polynomial 0x04C11DB7), computed incrementally:
// Crc32End(Crc32Update(Crc32Begin(), data, length)).
#include <cstddef>
#include <cstdint>

uint32_t Crc32Begin();
uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t length);
uint32_t Crc32End(uint32_t crc);
