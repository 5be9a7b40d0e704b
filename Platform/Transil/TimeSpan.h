#pragma once
// System.TimeSpan: a signed count of 100-nanosecond ticks. Text: "[-][d.]hh:mm:ss[.fffffff]",
// the "c", "g" and "G" forms and the custom ones (d, h, hh, m, mm, s, ss, f..fffffff, F..FFFFFFF,
// quoted and "\"-escaped literals).
#include "Platform/Transil/String.h"

namespace Transil {

struct TimeSpan {
    TRANSIL_CLASS(TimeSpan);
    TRANSIL_DECLARE_FIELD_AS(int64_t, m_Ticks, "_ticks", .Flags(kFieldPrivate));

    static constexpr int64_t kTicksPerMillisecond = 10000;
    static constexpr int64_t kTicksPerSecond = kTicksPerMillisecond * 1000;
    static constexpr int64_t kTicksPerMinute = kTicksPerSecond * 60;
    static constexpr int64_t kTicksPerHour = kTicksPerMinute * 60;
    static constexpr int64_t kTicksPerDay = kTicksPerHour * 24;

    static TimeSpan s_Zero;
    static TimeSpan s_MaxValue;
    static TimeSpan s_MinValue;

    // From a count of units, rounded to the nearest millisecond (as the class library does);
    // OverflowException past the range, ArgumentException for NaN.
    static TimeSpan FromTicks(int64_t ticks) { return TimeSpan{ticks}; }
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);
    void CtorHms(int32_t hours, int32_t minutes, int32_t seconds);
    void CtorDhms(int32_t days, int32_t hours, int32_t minutes, int32_t seconds);
    void CtorDhmsMs(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds);
    void CtorTicks(int64_t ticks) { m_Ticks = ticks; }

    int64_t get_Ticks() const noexcept { return m_Ticks; }
    int32_t get_Days() const noexcept { return static_cast<int32_t>(m_Ticks / kTicksPerDay); }
    int32_t get_Hours() const noexcept { return static_cast<int32_t>(m_Ticks / kTicksPerHour % 24); }
    int32_t get_Minutes() const noexcept { return static_cast<int32_t>(m_Ticks / kTicksPerMinute % 60); }
    int32_t get_Seconds() const noexcept { return static_cast<int32_t>(m_Ticks / kTicksPerSecond % 60); }
    int32_t get_Milliseconds() const noexcept { return static_cast<int32_t>(m_Ticks / kTicksPerMillisecond % 1000); }
    double get_TotalDays() const noexcept { return static_cast<double>(m_Ticks) / kTicksPerDay; }
    double get_TotalHours() const noexcept { return static_cast<double>(m_Ticks) / kTicksPerHour; }
    double get_TotalMinutes() const noexcept { return static_cast<double>(m_Ticks) / kTicksPerMinute; }
    double get_TotalSeconds() const noexcept { return static_cast<double>(m_Ticks) / kTicksPerSecond; }
    double get_TotalMilliseconds() const noexcept;

    TimeSpan Add(TimeSpan other) const;       // OverflowException past the range
    TimeSpan Subtract(TimeSpan other) const;  // OverflowException past the range
    TimeSpan Negate() const;
    TimeSpan Duration() const;
    static int32_t Compare(TimeSpan a, TimeSpan b) noexcept
    {
        return a.m_Ticks < b.m_Ticks ? -1 : (a.m_Ticks > b.m_Ticks ? 1 : 0);
    }

    String* ToStringImpl() const;
    String* ToStringFormat(String* format) const;  // FormatException for a bad format
    // "[ws][-]{ d | [d.]hh:mm[:ss[.fffffff]] }[ws]"; FormatException, or OverflowException for
    // out-of-range parts.
    static TimeSpan Parse(String* text);
    static bool TryParse(String* text, TimeSpan& value);

    bool operator==(const TimeSpan& other) const noexcept { return m_Ticks == other.m_Ticks; }
    bool operator<(const TimeSpan& other) const noexcept { return m_Ticks < other.m_Ticks; }
};
static_assert(sizeof(TimeSpan) == 8, "TimeSpan is its ticks");

}  // namespace Transil
