/*
 * Packs a date and time into one 64-bit word, with 100-nanosecond ticks since 0001-01-01 in the
 * low bits and the kind in the top two, and builds calendar parts, arithmetic and zone conversion
 * on it. Calendar work passes through a pair of inverse functions between dates and day counts.
 * Arithmetic that leaves the range raises, while clock readings and zone conversions are clamped
 * to it. Current time and zone offsets come from one shared set of hooks. A further pattern of the
 * top bits marks a local time in the first pass of a repeated hour, so that it converts back to
 * the right UTC instant.
 */
#include "Platform/Transil/DateTime.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

TRANSIL_DEFINE_ENUM(Transil::DateTimeKind, "System", "DateTimeKind", "mscorlib")
{
    // FromTicks shifts the kind's number into the top two bits of the word, so Utc sets bit 62 and
    // Local bit 63.
    b.Value("Unspecified", 0).Value("Utc", 1).Value("Local", 2);
}

TRANSIL_DEFINE_ENUM(Transil::DayOfWeek, "System", "DayOfWeek", "mscorlib")
{
    // The numbering from Sunday matters: get_DayOfWeek casts a remainder modulo 7 straight to this
    // enum.
    b.Value("Sunday", 0).Value("Monday", 1).Value("Tuesday", 2).Value("Wednesday", 3);
    b.Value("Thursday", 4).Value("Friday", 5).Value("Saturday", 6);
}

namespace Transil {

DateTime DateTime::MinValue{0};
// The top bits are zero here as in MinValue, so both limits have the kind Unspecified.
DateTime DateTime::MaxValue{static_cast<uint64_t>(DateTime::MaxTicks)};

TRANSIL_DEFINE_STRUCT(DateTime, "System", "DateTime", "mscorlib")
{
    TRANSIL_STATIC_FIELD(MinValue).Flags(kFieldPublic | kFieldInitOnly);
    TRANSIL_STATIC_FIELD(MaxValue).Flags(kFieldPublic | kFieldInitOnly);
    // Overloads are picked by their full member pointer type, since the name alone would be
    // ambiguous.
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
    // Registered by hand because the name to be looked up differs from that of the C++ function.
    b.Method<&DateTime::EqualsImpl>("Equals");
    b.Method<&DateTime::GetHashCodeImpl>("GetHashCode");
}

// ---- the clock ----

namespace {

// Shared by all threads without a lock, so set the hooks while no other thread is asking for the
// time.
DateTimeClockHooks s_ClockHooks;

}  // namespace

int64_t SystemUtcNowTicks() noexcept
{
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // The clock counts from 1970, hence the added epoch. A tick is 100 nanoseconds, so one second
    // adds 10,000,000.
    return DateTime::UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

int64_t SystemLocalOffsetTicks(int64_t utcTicks) noexcept
{
    time_t seconds = static_cast<time_t>((utcTicks - DateTime::UnixEpochTicks) / TimeSpan::kTicksPerSecond);
    struct tm local;
    // localtime_r fills the caller's struct, where localtime would use a shared buffer. If it
    // fails, the offset is 0 and local time equals UTC.
    if (localtime_r(&seconds, &local) == nullptr)
        return 0;
    // tm_gmtoff is in seconds, positive east of Greenwich and with daylight saving included: 3600
    // for UTC+1 becomes 36,000,000,000 ticks.
    return static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::kTicksPerSecond;
}

void SetDateTimeClockHooks(const DateTimeClockHooks& hooks) noexcept { s_ClockHooks = hooks; }
// A reference to the live hooks: a caller that means to restore them later must copy them before
// setting others.
const DateTimeClockHooks& GetDateTimeClockHooks() noexcept { return s_ClockHooks; }

// ---- calendar ----

namespace {

constexpr const char* kOutOfRange = "The added or subtracted value results in an un-representable DateTime.";

// Days from 0001-01-01 to the date (the proleptic Gregorian calendar, counted from March so that the
// leap day ends the year).
int64_t DaysFromDate(int64_t year, int64_t month, int64_t day)
{
    // January and February count with the year before: 2024-02-29 becomes year 2023, month 11
    // counted from March as 0.
    year -= month <= 2;
    // The calendar repeats every 400 years, or 146097 days. Years from 1 up leave at least 0 after
    // the step above, so plain division is enough.
    int64_t era = year / 400;
    int64_t yearOfEra = year - era * 400;
    // Gives the days before a month counted from March, as five months from March make 153 days.
    // April is month 1: (153 + 2) / 5 = 31; May is month 2: (306 + 2) / 5 = 61.
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 306 is the distance from 1 March of year 0 to 0001-01-01. That date has month 10 and day of
    // year (1530 + 2) / 5 = 306, so it comes out as day 0.
    return era * 146097 + dayOfEra - 306;
}

// The inverse of DaysFromDate, for day counts of 0 and up; the divisions round toward zero and
// would go wrong below that.
void DateFromDays(int64_t days, int32_t& year, int32_t& month, int32_t& day)
{
    int64_t z = days + 306;
    int64_t era = z / 146097;
    int64_t dayOfEra = z - era * 146097;
    // Takes the leap days out before dividing by 365: one off every four years, one back each
    // century, one off on the era's last day. Day 146096 gives (146096 - 100 + 4 - 1) / 365 = 399;
    // without the last term it would become year 400.
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Undoes the month formula: day 30 gives 152 / 153 = 0, still March, and day 31 gives 157 /
    // 153 = 1, April.
    int64_t shifted = (5 * dayOfYear + 2) / 153;
    day = static_cast<int32_t>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    // Values 0 to 9 are March to December; 10 and 11 are January and February, for which the next
    // line moves on to the following year.
    month = static_cast<int32_t>(shifted < 10 ? shifted + 3 : shifted - 9);
    year = static_cast<int32_t>(yearOfEra + era * 400 + (month <= 2));
}

// Applies the same range as FromTicks but first, so that a failed sum is reported against the
// value added and not against "ticks".
DateTime Checked(int64_t ticks, DateTimeKind kind, const char* paramName = "value")
{
    if (ticks < 0 || ticks > DateTime::MaxTicks)
        ThrowArgumentOutOfRange(paramName, kOutOfRange);
    return DateTime::FromTicks(ticks, kind);
}

// maxUnits is the whole calendar range in the unit at hand. It also bounds the multiplication to
// about 3.2e18 ticks, which fits in 64 bits.
DateTime AddUnits(const DateTime& time, double value, double maxUnits, int64_t ticksPerUnit)
{
    // NaN needs its own test: it compares false with any bound, and converting it to an integer is
    // undefined.
    if (std::isnan(value) || std::fabs(value) > maxUnits)
        ThrowArgumentOutOfRange("value", "Value to add was out of range.");
    // The whole part is multiplied as an integer, so a large one isn't rounded to a double's 53
    // bits. 1.5 days gives 864,000,000,000 plus 432,000,000,000 ticks; anything below a tick is
    // dropped.
    double whole = std::trunc(value);
    int64_t ticks = static_cast<int64_t>(whole) * ticksPerUnit;
    ticks += static_cast<int64_t>((value - whole) * static_cast<double>(ticksPerUnit));
    return time.AddTicks(ticks);
}

// The UTC instants a local time names: one, two in the hour that repeats when the clocks go back
// (earlier first), none in the hour skipped when they go forward. Offsets change at most a few times a
// day, so those on either side of the local time are among the offsets a day around it.
int32_t InstantsOf(int64_t local, int64_t instants[2])
{
    int32_t count = 0;
    for (int64_t around : {local - TimeSpan::kTicksPerDay, local, local + TimeSpan::kTicksPerDay}) {
        int64_t utc = local - s_ClockHooks.localOffsetTicks(around);
        // A candidate counts only if the offset in force at that instant leads back to the same
        // local time. When UTC+2 becomes UTC+1 at 01:00 UTC, local 02:30 passes for both 00:30 and
        // 01:30 UTC.
        if (s_ClockHooks.localOffsetTicks(utc) != local - utc)
            continue;
        // The three probes often yield the same instant, so repeats are skipped; the count test
        // also keeps a third from being written past the array.
        if (count == 0 || (count == 1 && instants[0] != utc))
            instants[count++] = utc;
    }
    // Callers take instants[0] for the first pass, so the order can't be left to the order of the
    // probes.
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
    // A local time near either end of the range can name an instant beyond it, which becomes the
    // limit and doesn't raise.
    return std::clamp<int64_t>(utc, 0, DateTime::MaxTicks);
}

// The local time of a UTC instant, kept inside the range, marked when it is the first pass of a
// repeated hour.
DateTime LocalFromUtc(int64_t utc)
{
    int64_t local = std::clamp<int64_t>(utc + s_ClockHooks.localOffsetTicks(utc), 0, DateTime::MaxTicks);
    int64_t instants[2];
    // Marked only if the time is ambiguous and utc is the earlier reading. In the example at
    // InstantsOf, 00:30 UTC gets the mark and 01:30 doesn't, though both show 02:30.
    bool firstPass = InstantsOf(local, instants) == 2 && instants[0] == utc;
    return DateTime{static_cast<uint64_t>(local) | (firstPass ? DateTime::kLocalFirstPass : uint64_t(2) << 62)};
}

}  // namespace

// ---- DateTime ----

DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind)
{
    if (ticks < 0 || ticks > MaxTicks)
        ThrowArgumentOutOfRange("ticks", "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    if (kind < DateTimeKind::Unspecified || kind > DateTimeKind::Local)
        ThrowArgument("Invalid DateTimeKind value.", "kind");
    // The checks above keep the two parts apart: MaxTicks is below 2 to the 62, so valid ticks
    // never reach the kind bits.
    return DateTime{static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind) << 62)};
}

DateTime DateTime::Make(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                        int32_t millisecond, DateTimeKind kind)
{
    // Year and month are tested first because DaysInMonth raises an error of its own for bad ones,
    // and a failure here should carry this message.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        ThrowArgumentOutOfRange(nullptr, "Year, Month, and Day parameters describe an un-representable DateTime.");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        ThrowArgumentOutOfRange(nullptr, "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    if (millisecond < 0 || millisecond > 999)
        ThrowArgumentOutOfRange("millisecond", "Valid values are between 0 and 999, inclusive.");
    int64_t ticks = DaysFromDate(year, month, day) * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                    minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
                    millisecond * TimeSpan::kTicksPerMillisecond;
    return FromTicks(ticks, kind);
}

DateTime DateTime::get_UtcNow()
{
    // Clamped so that a clock hook outside the range can't make reading the time raise.
    return FromTicks(std::clamp<int64_t>(s_ClockHooks.utcNowTicks(), 0, MaxTicks), DateTimeKind::Utc);
}
// Going through UTC, and not adding an offset by hand, is what gives Now its first-pass mark in a
// repeated hour.
DateTime DateTime::get_Now() { return get_UtcNow().ToLocalTime(); }
DateTime DateTime::get_Today() { return get_Now().get_Date(); }

int32_t DateTime::get_Year() const
{
    int32_t year, month, day;
    DateFromDays(get_Ticks() / TimeSpan::kTicksPerDay, year, month, day);
    return year;
}
int32_t DateTime::get_Month() const
{
    int32_t year, month, day;
    DateFromDays(get_Ticks() / TimeSpan::kTicksPerDay, year, month, day);
    return month;
}
int32_t DateTime::get_Day() const
{
    int32_t year, month, day;
    DateFromDays(get_Ticks() / TimeSpan::kTicksPerDay, year, month, day);
    return day;
}

DayOfWeek DateTime::get_DayOfWeek() const
{
    // Day 0 gives (0 + 1) % 7 = 1, Monday, and day 6 gives 0, Sunday.
    return static_cast<DayOfWeek>((get_Ticks() / TimeSpan::kTicksPerDay + 1) % 7);  // 0001-01-01 was a Monday
}

int32_t DateTime::get_DayOfYear() const
{
    int64_t days = get_Ticks() / TimeSpan::kTicksPerDay;
    // 1 January counts as day 1, so 1 February is 31 + 1 = 32.
    return static_cast<int32_t>(days - DaysFromDate(get_Year(), 1, 1) + 1);
}

DateTime DateTime::get_Date() const
{
    // Drops the part of the day but carries the top bits over unchanged, so Today stays Local.
    return DateTime{static_cast<uint64_t>(get_Ticks() - get_Ticks() % TimeSpan::kTicksPerDay) |
                    (m_DateData & ~kTicksMask)};
}

DateTime DateTime::AddTicks(int64_t value) const
{
    int64_t ticks;
    // The sum is tested for overflow before its range, since a signed sum that overflowed would be
    // undefined.
    if (__builtin_add_overflow(get_Ticks(), value, &ticks))
        ThrowArgumentOutOfRange("value", kOutOfRange);
    // Unspecified leaves the top bits zero, so the original ones can be ORed in, the first-pass
    // mark included, which a DateTimeKind can't express. At a local time that isn't repeated the
    // mark has no effect.
    return DateTime{Checked(ticks, DateTimeKind::Unspecified).m_DateData | (m_DateData & ~kTicksMask)};
}

DateTime DateTime::AddMilliseconds(double value) const
{
    return AddUnits(*this, value, 315537897600000.0, TimeSpan::kTicksPerMillisecond);
}
DateTime DateTime::AddSeconds(double value) const
{
    return AddUnits(*this, value, 315537897600.0, TimeSpan::kTicksPerSecond);
}
DateTime DateTime::AddMinutes(double value) const
{
    return AddUnits(*this, value, 5258964960.0, TimeSpan::kTicksPerMinute);
}
DateTime DateTime::AddHours(double value) const { return AddUnits(*this, value, 87649416.0, TimeSpan::kTicksPerHour); }
// 3652059 is the number of days in the years 1 to 9999; the limits of the methods above are the
// same span in smaller units, such as 3652059 * 24 = 87649416 hours.
DateTime DateTime::AddDays(double value) const { return AddUnits(*this, value, 3652059.0, TimeSpan::kTicksPerDay); }

DateTime DateTime::AddMonths(int32_t months) const
{
    if (months < -120000 || months > 120000)
        ThrowArgumentOutOfRange("months", "Months value must be between +/-120000.");
    int32_t year, month, day;
    DateFromDays(get_Ticks() / TimeSpan::kTicksPerDay, year, month, day);
    // Months counted from January of the current year; below zero the date falls in an earlier
    // year.
    int32_t index = month - 1 + months;
    if (index >= 0) {
        month = index % 12 + 1;
        year += index / 12;
    } else {
        // Division rounds toward zero, so negative counts need their own formula. Index -1 gives
        // month 12 and year -12 / 12 = -1; index -12 gives month 12 - 11 = 1 and year -23 / 12 =
        // -1.
        month = 12 + (index + 1) % 12;
        year += (index - 11) / 12;
    }
    if (year < 1 || year > 9999)
        ThrowArgumentOutOfRange("months", "The added or subtracted value results in an un-representable DateTime.");
    // A day the new month lacks becomes its last one: 31 January plus one month is 28 or 29
    // February. Subtracting the month again then doesn't restore the 31st.
    day = std::min(day, DaysInMonth(year, month));
    int64_t ticks = DaysFromDate(year, month, day) * TimeSpan::kTicksPerDay + get_Ticks() % TimeSpan::kTicksPerDay;
    return DateTime{static_cast<uint64_t>(ticks) | (m_DateData & ~kTicksMask)};
}

DateTime DateTime::AddYears(int32_t value) const
{
    if (value < -10000 || value > 10000)
        ThrowArgumentOutOfRange("years", "Years value must be between +/-10000.");
    // 10000 years are 120000 months, just the limit of AddMonths. 29 February plus one year
    // becomes 28 February there.
    return AddMonths(value * 12);
}

int32_t DateTime::Compare(DateTime a, DateTime b)
{
    // Compares ticks alone: neither the kind nor the zone counts, so convert both sides to one
    // kind first if they differ.
    return a.get_Ticks() < b.get_Ticks() ? -1 : a.get_Ticks() > b.get_Ticks();
}

bool DateTime::IsLeapYear(int32_t year)
{
    if (year < 1 || year > 9999)
        ThrowArgumentOutOfRange("year", "Year must be between 1 and 9999.");
    // 1900 is divisible by 100 but not by 400 and has no leap day; 2000 has one.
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
    // An Unspecified time is taken as UTC here, while ToUniversalTime takes it as local.
    return LocalFromUtc(get_Ticks());
}

DateTime DateTime::ToUniversalTime() const
{
    if (get_Kind() == DateTimeKind::Utc)
        return *this;
    // The first-pass mark is read from the raw bits because DateTimeKind has no value for it;
    // without it a repeated time reads as its second pass.
    return FromTicks(UtcFromLocal(get_Ticks(), (m_DateData & ~kTicksMask) == kLocalFirstPass), DateTimeKind::Utc);
}

// Changes the label and not the ticks. The first-pass mark is lost, so a repeated local time then
// reads as the later instant.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) { return FromTicks(value.get_Ticks(), kind); }

TimeSpan DateTime::Offset() const
{
    if (get_Kind() == DateTimeKind::Utc)
        return TimeSpan::s_Zero;
    // Local minus UTC, positive to the east: 02:30 local at 00:30 UTC gives two hours. Unspecified
    // counts as local.
    return TimeSpan{get_Ticks() - ToUniversalTime().get_Ticks()};
}

bool DateTime::EqualsImpl(Object* other)
{
    // The class is checked before the box is opened, so null or another boxed type is simply
    // unequal. Equal ticks are equal whatever the kind, as in Compare.
    return other != nullptr && other->m_Class == StaticClass() &&
           static_cast<DateTime*>(UnboxAddress(other))->get_Ticks() == get_Ticks();
}

int32_t DateTime::GetHashCodeImpl() const
{
    int64_t ticks = get_Ticks();
    // Folds the high half into the low one and uses ticks only, so values that EqualsImpl calls
    // equal share a hash.
    return static_cast<int32_t>(ticks ^ (ticks >> 32));
}

}  // namespace Transil
