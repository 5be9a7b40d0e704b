#pragma once
// The file date record: two 16-bit fields below 32 bits of POSIX seconds, all zero when unknown.
#include <cstdint>
#include <ctime>

struct DateTime {
    uint16_t m_Low = 0;      // unused by this system's file systems, kept zero
    uint16_t m_Middle = 0;   // unused by this system's file systems, kept zero
    uint32_t m_Seconds = 0;  // POSIX seconds

    // The record read as one 64-bit word: a POSIX time t is t << 32.
    uint64_t ToUInt64() const;
    static DateTime FromPosixTime(time_t seconds);
    bool IsZero() const { return ToUInt64() == 0; }
    bool operator==(const DateTime& other) const { return ToUInt64() == other.ToUInt64(); }
};
static_assert(sizeof(DateTime) == 8, "DateTime is one 64-bit word");
