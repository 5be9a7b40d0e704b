#include "Platform/Transil/DateTime.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Internal/RecordLines.h"
#include "Platform/Transil/String.h"

TRANSIL_DEFINE_ENUM(Transil::DateTimeKind, "System", "DateTimeKind", "mscorlib")
{
    b.Value("Unspecified", 0).Value("Utc", 1).Value("Local", 2);
}

TRANSIL_DEFINE_ENUM(Transil::DayOfWeek, "System", "DayOfWeek", "mscorlib")
{
    b.Value("Sunday", 0).Value("Monday", 1).Value("Tuesday", 2).Value("Wednesday", 3);
    b.Value("Thursday", 4).Value("Friday", 5).Value("Saturday", 6);
}

namespace Transil {

TimeSpan TimeSpan::Zero{0};
TimeSpan TimeSpan::MaxValue{INT64_MAX};
TimeSpan TimeSpan::MinValue{INT64_MIN};
DateTime DateTime::MinValue{0};
DateTime DateTime::MaxValue{static_cast<uint64_t>(DateTime::MaxTicks)};

TRANSIL_DEFINE_STRUCT(TimeSpan, "System", "TimeSpan", "mscorlib")
{
    TRANSIL_FIELD(m_Ticks).Flags(kFieldPrivate);
    TRANSIL_STATIC_FIELD(Zero).Flags(kFieldPublic | kFieldInitOnly);
    TRANSIL_STATIC_FIELD(MaxValue).Flags(kFieldPublic | kFieldInitOnly);
    TRANSIL_STATIC_FIELD(MinValue).Flags(kFieldPublic | kFieldInitOnly);
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(TimeSpan::*)(int64_t));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(TimeSpan::*)(int32_t, int32_t, int32_t));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(TimeSpan::*)(int32_t, int32_t, int32_t, int32_t));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(TimeSpan::*)(int32_t, int32_t, int32_t, int32_t, int32_t));
    TRANSIL_METHOD(FromTicks);
    TRANSIL_METHOD(FromMilliseconds);
    TRANSIL_METHOD(FromSeconds);
    TRANSIL_METHOD(FromMinutes);
    TRANSIL_METHOD(FromHours);
    TRANSIL_METHOD(FromDays);
    TRANSIL_METHOD(get_Ticks);
    TRANSIL_METHOD(get_Days);
    TRANSIL_METHOD(get_Hours);
    TRANSIL_METHOD(get_Minutes);
    TRANSIL_METHOD(get_Seconds);
    TRANSIL_METHOD(get_Milliseconds);
    TRANSIL_METHOD(get_TotalDays);
    TRANSIL_METHOD(get_TotalHours);
    TRANSIL_METHOD(get_TotalMinutes);
    TRANSIL_METHOD(get_TotalSeconds);
    TRANSIL_METHOD(get_TotalMilliseconds);
    TRANSIL_METHOD(Add);
    TRANSIL_METHOD(Subtract);
    TRANSIL_METHOD(Negate);
    TRANSIL_METHOD(Duration);
    TRANSIL_METHOD(Compare);
    TRANSIL_OVERLOAD(ToString, String * (TimeSpan::*)() const);
    TRANSIL_OVERLOAD(ToString, String * (TimeSpan::*)(String*) const);
    b.Method<&TimeSpan::EqualsImpl>("Equals");
    b.Method<&TimeSpan::GetHashCodeImpl>("GetHashCode");
}

TRANSIL_DEFINE_STRUCT(DateTime, "System", "DateTime", "mscorlib")
{
    TRANSIL_FIELD(m_DateData).Flags(kFieldPrivate);
    TRANSIL_STATIC_FIELD(MinValue).Flags(kFieldPublic | kFieldInitOnly);
    TRANSIL_STATIC_FIELD(MaxValue).Flags(kFieldPublic | kFieldInitOnly);
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(DateTime::*)(int64_t));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(DateTime::*)(int64_t, DateTimeKind));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(DateTime::*)(int32_t, int32_t, int32_t));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(DateTime::*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(DateTime::*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, DateTimeKind));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(DateTime::*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t));
    TRANSIL_CONSTRUCTOR_OVERLOAD(
        void(DateTime::*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, DateTimeKind));
    TRANSIL_METHOD(get_Now);
    TRANSIL_METHOD(get_UtcNow);
    TRANSIL_METHOD(get_Today);
    TRANSIL_METHOD(get_Ticks);
    TRANSIL_METHOD(get_Kind);
    TRANSIL_METHOD(get_Year);
    TRANSIL_METHOD(get_Month);
    TRANSIL_METHOD(get_Day);
    TRANSIL_METHOD(get_Hour);
    TRANSIL_METHOD(get_Minute);
    TRANSIL_METHOD(get_Second);
    TRANSIL_METHOD(get_Millisecond);
    TRANSIL_METHOD(get_DayOfWeek);
    TRANSIL_METHOD(get_DayOfYear);
    TRANSIL_METHOD(get_Date);
    TRANSIL_METHOD(get_TimeOfDay);
    TRANSIL_METHOD(Add);
    TRANSIL_METHOD(AddTicks);
    TRANSIL_METHOD(AddMilliseconds);
    TRANSIL_METHOD(AddSeconds);
    TRANSIL_METHOD(AddMinutes);
    TRANSIL_METHOD(AddHours);
    TRANSIL_METHOD(AddDays);
    TRANSIL_METHOD(AddMonths);
    TRANSIL_METHOD(AddYears);
    TRANSIL_OVERLOAD(Subtract, TimeSpan(DateTime::*)(DateTime) const);
    TRANSIL_OVERLOAD(Subtract, DateTime(DateTime::*)(TimeSpan) const);
    TRANSIL_METHOD(Compare);
    TRANSIL_METHOD(CompareTo);
    TRANSIL_METHOD(IsLeapYear);
    TRANSIL_METHOD(DaysInMonth);
    TRANSIL_METHOD(ToLocalTime);
    TRANSIL_METHOD(ToUniversalTime);
    TRANSIL_METHOD(SpecifyKind);
    TRANSIL_OVERLOAD(ToString, String * (DateTime::*)() const);
    TRANSIL_OVERLOAD(ToString, String * (DateTime::*)(String*) const);
    TRANSIL_METHOD(Parse);
    TRANSIL_OVERLOAD(TryParse, bool (*)(String*, DateTime&));
    b.Method<&DateTime::EqualsImpl>("Equals");
    b.Method<&DateTime::GetHashCodeImpl>("GetHashCode");
}

// ---- the clock ----

namespace {

DateTimeClockHooks s_ClockHooks;

}  // namespace

int64_t SystemUtcNowTicks() noexcept
{
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

int64_t SystemLocalOffsetTicks(int64_t utcTicks) noexcept
{
    time_t seconds = static_cast<time_t>((utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond);
    struct tm local;
    if (localtime_r(&seconds, &local) == nullptr)
        return 0;
    return static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

void SetDateTimeClockHooks(const DateTimeClockHooks& hooks) noexcept { s_ClockHooks = hooks; }
const DateTimeClockHooks& GetDateTimeClockHooks() noexcept { return s_ClockHooks; }

// ---- calendar ----

namespace {

constexpr const char* kOutOfRange = "The added or subtracted value results in an un-representable DateTime.";

// Days from 0001-01-01 to the date (the proleptic Gregorian calendar, counted from March so that the
// leap day ends the year).
int64_t DaysFromDate(int64_t year, int64_t month, int64_t day)
{
    year -= month <= 2;
    int64_t era = year / 400;
    int64_t yearOfEra = year - era * 400;
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 306;
}

void DateFromDays(int64_t days, int32_t& year, int32_t& month, int32_t& day)
{
    int64_t z = days + 306;
    int64_t era = z / 146097;
    int64_t dayOfEra = z - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t shifted = (5 * dayOfYear + 2) / 153;
    day = static_cast<int32_t>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    month = static_cast<int32_t>(shifted < 10 ? shifted + 3 : shifted - 9);
    year = static_cast<int32_t>(yearOfEra + era * 400 + (month <= 2));
}

DateTime Checked(int64_t ticks, DateTimeKind kind, const char* paramName = "value")
{
    if (ticks < 0 || ticks > DateTime::MaxTicks)
        ThrowArgumentOutOfRange(paramName, kOutOfRange);
    return DateTime::FromTicks(ticks, kind);
}

DateTime AddUnits(const DateTime& time, double value, double maxUnits, int64_t ticksPerUnit)
{
    if (std::isnan(value) || std::fabs(value) > maxUnits)
        ThrowArgumentOutOfRange("value", "Value to add was out of range.");
    double whole = std::trunc(value);
    int64_t ticks = static_cast<int64_t>(whole) * ticksPerUnit;
    ticks += static_cast<int64_t>((value - whole) * static_cast<double>(ticksPerUnit));
    return time.AddTicks(ticks);
}

TimeSpan SpanOf(double value, int64_t ticksPerUnit)
{
    if (std::isnan(value))
        ThrowArgument("TimeSpan does not accept floating point Not-a-Number values.");
    double ticks = value * static_cast<double>(ticksPerUnit);
    if (ticks > 9.2233720368547758e18 || ticks < -9.2233720368547758e18)
        ThrowOverflow("TimeSpan overflowed because the duration is too long.");
    return TimeSpan{static_cast<int64_t>(ticks)};
}

// The UTC instants a local time names: one, two in the hour that repeats when the clocks go back
// (earlier first), none in the hour skipped when they go forward. Offsets change at most a few times a
// day, so those on either side of the local time are among the offsets a day around it.
int32_t InstantsOf(int64_t local, int64_t instants[2])
{
    int32_t count = 0;
    for (int64_t around : {local - TimeSpan::TicksPerDay, local, local + TimeSpan::TicksPerDay}) {
        int64_t utc = local - s_ClockHooks.localOffsetTicks(around);
        if (s_ClockHooks.localOffsetTicks(utc) != local - utc)
            continue;
        if (count == 0 || (count == 1 && instants[0] != utc))
            instants[count++] = utc;
    }
    if (count == 2 && instants[0] > instants[1])
        std::swap(instants[0], instants[1]);
    return count;
}

// UTC from a local time (its ticks and kind bits).
int64_t UtcFromLocal(int64_t local, bool firstPass)
{
    int64_t instants[2];
    int32_t count = InstantsOf(local, instants);
    int64_t utc;
    if (count == 0)  // a skipped local time reads with the offset before the change
        utc = local - s_ClockHooks.localOffsetTicks(local - s_ClockHooks.localOffsetTicks(local));
    else
        utc = count == 2 && !firstPass ? instants[1] : instants[0];
    return std::clamp<int64_t>(utc, 0, DateTime::MaxTicks);
}

// The local time of a UTC instant, kept inside the range, marked when it is the first pass of a
// repeated hour.
DateTime LocalFromUtc(int64_t utc)
{
    int64_t local = std::clamp<int64_t>(utc + s_ClockHooks.localOffsetTicks(utc), 0, DateTime::MaxTicks);
    int64_t instants[2];
    bool firstPass = InstantsOf(local, instants) == 2 && instants[0] == utc;
    return DateTime{static_cast<uint64_t>(local) | (firstPass ? DateTime::kLocalFirstPass : uint64_t(2) << 62)};
}

}  // namespace

// ---- TimeSpan ----

void TimeSpan::Ctor(int32_t hours, int32_t minutes, int32_t seconds) { Ctor(0, hours, minutes, seconds, 0); }
void TimeSpan::Ctor(int32_t days, int32_t hours, int32_t minutes, int32_t seconds)
{
    Ctor(days, hours, minutes, seconds, 0);
}
void TimeSpan::Ctor(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds)
{
    // Every product fits in 64 bits; only the sum can leave the range.
    __int128 ticks =
        (__int128(days) * 86400 + int64_t(hours) * 3600 + int64_t(minutes) * 60 + seconds) * TicksPerSecond +
        __int128(milliseconds) * TicksPerMillisecond;
    if (ticks > INT64_MAX || ticks < INT64_MIN)
        ThrowArgumentOutOfRange(nullptr,
                                "The TimeSpan could not be parsed because at least one of the numeric "
                                "components is out of range or contains too many digits.");
    m_Ticks = static_cast<int64_t>(ticks);
}

TimeSpan TimeSpan::FromMilliseconds(double value) { return SpanOf(value, TicksPerMillisecond); }
TimeSpan TimeSpan::FromSeconds(double value) { return SpanOf(value, TicksPerSecond); }
TimeSpan TimeSpan::FromMinutes(double value) { return SpanOf(value, TicksPerMinute); }
TimeSpan TimeSpan::FromHours(double value) { return SpanOf(value, TicksPerHour); }
TimeSpan TimeSpan::FromDays(double value) { return SpanOf(value, TicksPerDay); }

TimeSpan TimeSpan::Add(TimeSpan other) const
{
    int64_t sum;
    if (__builtin_add_overflow(m_Ticks, other.m_Ticks, &sum))
        ThrowOverflow("TimeSpan overflowed because the duration is too long.");
    return TimeSpan{sum};
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const
{
    int64_t difference;
    if (__builtin_sub_overflow(m_Ticks, other.m_Ticks, &difference))
        ThrowOverflow("TimeSpan overflowed because the duration is too long.");
    return TimeSpan{difference};
}

TimeSpan TimeSpan::Negate() const
{
    if (m_Ticks == INT64_MIN)
        ThrowOverflow("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan{-m_Ticks};
}

TimeSpan TimeSpan::Duration() const
{
    if (m_Ticks == INT64_MIN)
        ThrowOverflow(
            "The duration cannot be returned for TimeSpan.MinValue because the absolute value of "
            "TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    return TimeSpan{m_Ticks < 0 ? -m_Ticks : m_Ticks};
}

std::string TimeSpan::Text() const
{
    uint64_t ticks = m_Ticks < 0 ? 0 - static_cast<uint64_t>(m_Ticks) : static_cast<uint64_t>(m_Ticks);
    uint64_t days = ticks / TicksPerDay;
    uint64_t rest = ticks % TicksPerDay;
    char text[64];
    int length = std::snprintf(text, sizeof text, "%s", m_Ticks < 0 ? "-" : "");
    if (days > 0)
        length += std::snprintf(text + length, sizeof text - length, "%llu.", static_cast<unsigned long long>(days));
    length +=
        std::snprintf(text + length, sizeof text - length, "%02d:%02d:%02d", static_cast<int>(rest / TicksPerHour),
                      static_cast<int>(rest / TicksPerMinute % 60), static_cast<int>(rest / TicksPerSecond % 60));
    if (rest % TicksPerSecond != 0)
        std::snprintf(text + length, sizeof text - length, ".%07d", static_cast<int>(rest % TicksPerSecond));
    return text;
}

String* TimeSpan::ToString() const { return String::New(Text()); }

String* TimeSpan::ToString(String* format) const
{
    if (format != nullptr && format->Length() > 0) {
        std::u16string_view view = format->View();
        if (view != u"c" && view != u"t" && view != u"T")
            ThrowFormat("Input string was not in a correct format.");
    }
    return ToString();
}

bool TimeSpan::EqualsImpl(Object* other)
{
    return other != nullptr && other->m_Class == StaticClass() &&
           static_cast<TimeSpan*>(UnboxAddress(other))->m_Ticks == m_Ticks;
}

// ---- DateTime ----

DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind)
{
    if (ticks < 0 || ticks > MaxTicks)
        ThrowArgumentOutOfRange("ticks", "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    if (kind < DateTimeKind::Unspecified || kind > DateTimeKind::Local)
        ThrowArgument("Invalid DateTimeKind value.", "kind");
    return DateTime{static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind) << 62)};
}

DateTime DateTime::Make(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                        int32_t millisecond, DateTimeKind kind)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        ThrowArgumentOutOfRange(nullptr, "Year, Month, and Day parameters describe an un-representable DateTime.");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        ThrowArgumentOutOfRange(nullptr, "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    if (millisecond < 0 || millisecond > 999)
        ThrowArgumentOutOfRange("millisecond", "Valid values are between 0 and 999, inclusive.");
    int64_t ticks = DaysFromDate(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                    minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
                    millisecond * TimeSpan::TicksPerMillisecond;
    return FromTicks(ticks, kind);
}

DateTime DateTime::get_UtcNow()
{
    return FromTicks(std::clamp<int64_t>(s_ClockHooks.utcNowTicks(), 0, MaxTicks), DateTimeKind::Utc);
}
DateTime DateTime::get_Now() { return get_UtcNow().ToLocalTime(); }
DateTime DateTime::get_Today() { return get_Now().get_Date(); }

int32_t DateTime::get_Year() const
{
    int32_t year, month, day;
    DateFromDays(get_Ticks() / TimeSpan::TicksPerDay, year, month, day);
    return year;
}
int32_t DateTime::get_Month() const
{
    int32_t year, month, day;
    DateFromDays(get_Ticks() / TimeSpan::TicksPerDay, year, month, day);
    return month;
}
int32_t DateTime::get_Day() const
{
    int32_t year, month, day;
    DateFromDays(get_Ticks() / TimeSpan::TicksPerDay, year, month, day);
    return day;
}

DayOfWeek DateTime::get_DayOfWeek() const
{
    return static_cast<DayOfWeek>((get_Ticks() / TimeSpan::TicksPerDay + 1) % 7);  // 0001-01-01 was a Monday
}

int32_t DateTime::get_DayOfYear() const
{
    int64_t days = get_Ticks() / TimeSpan::TicksPerDay;
    return static_cast<int32_t>(days - DaysFromDate(get_Year(), 1, 1) + 1);
}

DateTime DateTime::get_Date() const
{
    return DateTime{static_cast<uint64_t>(get_Ticks() - get_Ticks() % TimeSpan::TicksPerDay) |
                    (m_DateData & ~kTicksMask)};
}

DateTime DateTime::AddTicks(int64_t value) const
{
    int64_t ticks;
    if (__builtin_add_overflow(get_Ticks(), value, &ticks))
        ThrowArgumentOutOfRange("value", kOutOfRange);
    return DateTime{Checked(ticks, DateTimeKind::Unspecified).m_DateData | (m_DateData & ~kTicksMask)};
}

DateTime DateTime::AddMilliseconds(double value) const
{
    return AddUnits(*this, value, 315537897600000.0, TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddSeconds(double value) const
{
    return AddUnits(*this, value, 315537897600.0, TimeSpan::TicksPerSecond);
}
DateTime DateTime::AddMinutes(double value) const
{
    return AddUnits(*this, value, 5258964960.0, TimeSpan::TicksPerMinute);
}
DateTime DateTime::AddHours(double value) const { return AddUnits(*this, value, 87649416.0, TimeSpan::TicksPerHour); }
DateTime DateTime::AddDays(double value) const { return AddUnits(*this, value, 3652059.0, TimeSpan::TicksPerDay); }

DateTime DateTime::AddMonths(int32_t months) const
{
    if (months < -120000 || months > 120000)
        ThrowArgumentOutOfRange("months", "Months value must be between +/-120000.");
    int32_t year, month, day;
    DateFromDays(get_Ticks() / TimeSpan::TicksPerDay, year, month, day);
    int32_t index = month - 1 + months;
    if (index >= 0) {
        month = index % 12 + 1;
        year += index / 12;
    } else {
        month = 12 + (index + 1) % 12;
        year += (index - 11) / 12;
    }
    if (year < 1 || year > 9999)
        ThrowArgumentOutOfRange("months", "The added or subtracted value results in an un-representable DateTime.");
    day = std::min(day, DaysInMonth(year, month));
    int64_t ticks = DaysFromDate(year, month, day) * TimeSpan::TicksPerDay + get_Ticks() % TimeSpan::TicksPerDay;
    return DateTime{static_cast<uint64_t>(ticks) | (m_DateData & ~kTicksMask)};
}

DateTime DateTime::AddYears(int32_t value) const
{
    if (value < -10000 || value > 10000)
        ThrowArgumentOutOfRange("years", "Years value must be between +/-10000.");
    return AddMonths(value * 12);
}

int32_t DateTime::Compare(DateTime a, DateTime b)
{
    return a.get_Ticks() < b.get_Ticks() ? -1 : a.get_Ticks() > b.get_Ticks();
}

bool DateTime::IsLeapYear(int32_t year)
{
    if (year < 1 || year > 9999)
        ThrowArgumentOutOfRange("year", "Year must be between 1 and 9999.");
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t DateTime::DaysInMonth(int32_t year, int32_t month)
{
    if (month < 1 || month > 12)
        ThrowArgumentOutOfRange("month", "Month must be between one and twelve.");
    static const int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::ToLocalTime() const
{
    if (get_Kind() == DateTimeKind::Local)
        return *this;
    return LocalFromUtc(get_Ticks());
}

DateTime DateTime::ToUniversalTime() const
{
    if (get_Kind() == DateTimeKind::Utc)
        return *this;
    return FromTicks(UtcFromLocal(get_Ticks(), (m_DateData & ~kTicksMask) == kLocalFirstPass), DateTimeKind::Utc);
}

DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) { return FromTicks(value.get_Ticks(), kind); }

TimeSpan DateTime::Offset() const
{
    if (get_Kind() == DateTimeKind::Utc)
        return TimeSpan::Zero;
    return TimeSpan{get_Ticks() - ToUniversalTime().get_Ticks()};
}

bool DateTime::EqualsImpl(Object* other)
{
    return other != nullptr && other->m_Class == StaticClass() &&
           static_cast<DateTime*>(UnboxAddress(other))->get_Ticks() == get_Ticks();
}

int32_t DateTime::GetHashCodeImpl() const
{
    int64_t ticks = get_Ticks();
    return static_cast<int32_t>(ticks ^ (ticks >> 32));
}

}  // namespace Transil
