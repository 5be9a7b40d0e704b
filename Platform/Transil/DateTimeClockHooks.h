#pragma once
// The clock and time zone DateTime reads. The defaults read the system clock and the system's time
// zone; tests and headless runs install their own (SetDateTimeClockHooks) so that Now and local times
// are deterministic. Set before script code runs; SetDateTimeClockHooks({}) restores the defaults.
#include <cstdint>

namespace Transil {

// Ticks (100 ns) since 0001-01-01 00:00 UTC, now.
int64_t SystemUtcNowTicks() noexcept;
// Local time minus UTC, in ticks, at the given UTC instant (daylight saving included).
int64_t SystemLocalOffsetTicks(int64_t utcTicks) noexcept;

struct DateTimeClockHooks {
    int64_t (*utcNowTicks)() noexcept = &SystemUtcNowTicks;
    int64_t (*localOffsetTicks)(int64_t utcTicks) noexcept = &SystemLocalOffsetTicks;
};

// Entries left out keep their defaults: SetDateTimeClockHooks({.utcNowTicks = &FixedNow}).
void SetDateTimeClockHooks(const DateTimeClockHooks& hooks) noexcept;
const DateTimeClockHooks& GetDateTimeClockHooks() noexcept;

}  // namespace Transil
