/*
 * Builds file date records from POSIX seconds and packs them into one 64-bit word.
 */
#include "Runtime/Foundation/DateTime.h"

uint64_t DateTime::ToUInt64() const { return (uint64_t(m_Seconds) << 32) | (uint64_t(m_Middle) << 16) | m_Low; }

DateTime DateTime::FromPosixTime(time_t seconds)
{
    DateTime time;
    time.m_Seconds = uint32_t(seconds);
    return time;
}
