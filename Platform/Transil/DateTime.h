#pragma once
// System.DateTime, a value type counting ticks of 100 ns from
// 0001-01-01 00:00 (proleptic Gregorian calendar) to 9999-12-31 23:59:59.9999999 and carries its kind:
// UTC, local or unspecified (compared by ticks alone). Now and the local time zone come from
// DateTimeClockHooks. Text is culture-invariant.
#include <compare>
#include <string>

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/DateTimeClockHooks.h"
#include "Platform/Transil/TimeSpan.h"

namespace Transil {

enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek : int32_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct DateTime {
    TRANSIL_CLASS(DateTime);
    static constexpr int64_t MaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621355968000000000;
    static DateTime MinValue;
    static DateTime MaxValue;

    // Ticks in the low 62 bits, the kind in the top two. Kind 3 is a local time of the hour that
    // repeats when the clocks go back, in its first pass (the other offset): without it the first
    // pass would print, and convert to UTC, as the second.
    TRANSIL_DECLARE_FIELD(uint64_t, m_DateData, .Flags(kFieldPrivate));
    static constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
    static constexpr uint64_t kLocalFirstPass = 3ull << 62;

    // ArgumentOutOfRangeException for a moment outside the range or a date that does not exist.
    void Ctor(int64_t ticks) { *this = FromTicks(ticks); }
    void Ctor(int64_t ticks, DateTimeKind kind) { *this = FromTicks(ticks, kind); }
    void Ctor(int32_t year, int32_t month, int32_t day) { *this = Make(year, month, day); }
    void Ctor(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
    {
        *this = Make(year, month, day, hour, minute, second);
    }
    void Ctor(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, DateTimeKind kind)
    {
        *this = Make(year, month, day, hour, minute, second, 0, kind);
    }
    void Ctor(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
              int32_t millisecond)
    {
        *this = Make(year, month, day, hour, minute, second, millisecond);
    }
    void Ctor(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
              int32_t millisecond, DateTimeKind kind)
    {
        *this = Make(year, month, day, hour, minute, second, millisecond, kind);
    }
    static DateTime FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime Make(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
                         int32_t second = 0, int32_t millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime get_Now();     // local
    static DateTime get_UtcNow();  // UTC
    static DateTime get_Today();   // local, at midnight

    int64_t get_Ticks() const { return static_cast<int64_t>(m_DateData & kTicksMask); }
    DateTimeKind get_Kind() const
    {
        uint64_t kind = m_DateData >> 62;
        return static_cast<DateTimeKind>(kind == 3 ? 2 : kind);
    }
    int32_t get_Year() const;
    int32_t get_Month() const;
    int32_t get_Day() const;
    int32_t get_Hour() const { return static_cast<int32_t>(get_Ticks() / TimeSpan::kTicksPerHour % 24); }
    int32_t get_Minute() const { return static_cast<int32_t>(get_Ticks() / TimeSpan::kTicksPerMinute % 60); }
    int32_t get_Second() const { return static_cast<int32_t>(get_Ticks() / TimeSpan::kTicksPerSecond % 60); }
    int32_t get_Millisecond() const
    {
        return static_cast<int32_t>(get_Ticks() / TimeSpan::kTicksPerMillisecond % 1000);
    }
    DayOfWeek get_DayOfWeek() const;
    int32_t get_DayOfYear() const;
    DateTime get_Date() const;
    TimeSpan get_TimeOfDay() const { return TimeSpan{get_Ticks() % TimeSpan::kTicksPerDay}; }

    // The kind is kept; ArgumentOutOfRangeException past the range. Fractions count to the tick,
    // toward zero.
    DateTime Add(TimeSpan value) const { return AddTicks(value.m_Ticks); }
    DateTime AddTicks(int64_t value) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime AddMonths(int32_t months) const;  // the day is cut to the month's last when needed
    DateTime AddYears(int32_t value) const;
    TimeSpan Subtract(DateTime value) const { return TimeSpan{get_Ticks() - value.get_Ticks()}; }
    DateTime Subtract(TimeSpan value) const { return AddTicks(-value.m_Ticks); }
    static int32_t Compare(DateTime a, DateTime b);
    int32_t CompareTo(DateTime value) const { return Compare(*this, value); }
    bool Equals(DateTime value) const { return get_Ticks() == value.get_Ticks(); }
    static bool IsLeapYear(int32_t year);
    static int32_t DaysInMonth(int32_t year, int32_t month);

    // Unspecified counts as UTC for ToLocalTime and as local for ToUniversalTime.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind);
    // The local time's offset from UTC (zero for a UTC time).
    TimeSpan Offset() const;

    String* ToString() const;                // "MM/dd/yyyy HH:mm:ss"
    String* ToString(String* format) const;  // standard ("o", "s", "u", "G", ...) and custom formats
    std::string Format(std::u16string_view format) const;
    // Round trip text ("o" and other ISO 8601 forms, and the default form): a 'Z' gives a UTC time,
    // an offset a local one, neither an unspecified one. FormatException when it is no date and time.
    static DateTime Parse(String* s);
    static bool TryParse(String* s, DateTime& result);
    static bool TryParse(std::u16string_view text, DateTime& result);

    bool EqualsImpl(Object* other);
    int32_t GetHashCodeImpl() const;
    friend bool operator==(DateTime a, DateTime b) { return a.get_Ticks() == b.get_Ticks(); }
    friend auto operator<=>(DateTime a, DateTime b) { return a.get_Ticks() <=> b.get_Ticks(); }
    friend DateTime operator+(DateTime a, TimeSpan b) { return a.Add(b); }
    friend DateTime operator-(DateTime a, TimeSpan b) { return a.Subtract(b); }
    friend TimeSpan operator-(DateTime a, DateTime b) { return a.Subtract(b); }
};
static_assert(sizeof(DateTime) == 8, "one 64-bit field");

}  // namespace Transil

TRANSIL_DECLARE_ENUM(Transil::DateTimeKind);
TRANSIL_DECLARE_ENUM(Transil::DayOfWeek);
