/*
 * Builds, combines, formats and parses time spans held as one 64-bit tick count. Floating-point
 * factories go through Interval and the part-wise constructors through TicksOf; both work in whole
 * milliseconds and check the range before scaling to ticks. Formatting splits the magnitude into
 * days, hours, minutes, seconds and a 7-digit fraction, then writes a standard or custom layout.
 * Parsing runs one shared reader that returns a result code, which Parse turns into exceptions and
 * TryParse into a bool.
 */
#include "Platform/Transil/TimeSpan.h"

#include <cmath>

#include "Platform/Transil/Exception.h"

namespace Transil {

TimeSpan TimeSpan::s_Zero = {0};
TimeSpan TimeSpan::s_MaxValue = {INT64_MAX};
// Its magnitude is one tick larger than that of s_MaxValue, so Negate, Duration and the formatter
// each treat it specially.
TimeSpan TimeSpan::s_MinValue = {INT64_MIN};

TRANSIL_DEFINE_STRUCT(TimeSpan, "System", "TimeSpan", "mscorlib")
{
    b.Field<&TimeSpan::s_Zero>("Zero", kFieldPublic | kFieldInitOnly);
    b.Field<&TimeSpan::s_MaxValue>("MaxValue", kFieldPublic | kFieldInitOnly);
    b.Field<&TimeSpan::s_MinValue>("MinValue", kFieldPublic | kFieldInitOnly);
    // The constructors are Ctor methods that fill m_Ticks in an existing object; the C++ code here
    // builds its values with TimeSpan{ticks} instead.
    TRANSIL_CONSTRUCTOR(CtorTicks);
    TRANSIL_CONSTRUCTOR(CtorHms);
    TRANSIL_CONSTRUCTOR(CtorDhms);
    TRANSIL_CONSTRUCTOR(CtorDhmsMs);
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
    // Two C++ methods are registered under the one name "ToString"; they differ in taking a format
    // or not.
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD_AS(ToStringFormat, "ToString");
    TRANSIL_METHOD(Parse);
    TRANSIL_METHOD(TryParse);
}

namespace {

// Used by Interval, Add and Subtract. The part-wise constructors report the same text through
// TicksOf as an argument out of range.
[[noreturn]] void ThrowTooLong() { ThrowOverflow("TimeSpan overflowed because the duration is too long."); }

TimeSpan Interval(double value, int64_t scaleMilliseconds)
{
    // Must come before the range test: comparisons with NaN are false, so it would pass that test
    // and reach an undefined cast.
    if (std::isnan(value))
        ThrowArgument("TimeSpan does not accept floating point Not-a-Number values.");
    double milliseconds = value * static_cast<double>(scaleMilliseconds);
    // The cast below drops the fraction, so half a unit away from zero makes it round to nearest:
    // 2.5 becomes 3 and -2.5 becomes -3.
    milliseconds += milliseconds >= 0 ? 0.5 : -0.5;
    constexpr double kLimit = static_cast<double>(INT64_MAX / TimeSpan::kTicksPerMillisecond);
    // Tested while still a double, since casting a value outside int64_t is undefined. Infinities
    // are caught here too.
    if (milliseconds > kLimit || milliseconds < -kLimit)
        ThrowTooLong();
    return TimeSpan{static_cast<int64_t>(milliseconds) * TimeSpan::kTicksPerMillisecond};
}

// Parts may be negative or exceed their usual range; they are simply summed. CtorHms(1, 90, 0)
// gives 9000 seconds, or 2 hours 30 minutes.
int64_t TicksOf(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t milliseconds)
{
    // Whole milliseconds fit easily in 64 bits for any int32 parts; the ticks may not.
    int64_t total = (days * 3600 * 24 + hours * 3600 + minutes * 60 + seconds) * 1000 + milliseconds;
    // Compares with the limits divided by the scale, because multiplying first could overflow
    // before the test.
    if (total > INT64_MAX / TimeSpan::kTicksPerMillisecond || total < INT64_MIN / TimeSpan::kTicksPerMillisecond)
        ThrowArgumentOutOfRange(nullptr, "TimeSpan overflowed because the duration is too long.");
    return total * TimeSpan::kTicksPerMillisecond;
}

// `digits` is a minimum width, not a limit: 7 with width 2 gives "07", 123 gives "123". The value
// must not be negative, as its remainders would not map to digit characters.
void PutNumber(std::u16string& out, int64_t value, int32_t digits)
{
    char buffer[24];
    int32_t n = 0;
    // Runs at least once so that 0 still yields a digit.
    do {
        buffer[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int32_t i = n; i < digits; ++i)
        out.push_back(u'0');
    // The digits were stored lowest first, so they are written backwards.
    while (n > 0)
        out.push_back(static_cast<char16_t>(buffer[--n]));
}

// The 7-digit fraction, cut to `digits`; `trim` drops trailing zeros (F: all of them may go).
void PutFraction(std::u16string& out, int64_t fraction, int32_t digits, bool trim)
{
    // `digits` must be at most 7, the number of characters filled in. For 1230000, four digits
    // give "1230", or "123" when trimmed.
    char buffer[8];
    // Fills all seven places so leading zeros survive: 5 ticks become "0000005".
    for (int32_t i = 6; i >= 0; --i) {
        buffer[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    int32_t end = digits;
    if (trim)
        while (end > 0 && buffer[end - 1] == '0')
            --end;
    for (int32_t i = 0; i < end; ++i)
        out.push_back(static_cast<char16_t>(buffer[i]));
}

[[noreturn]] void ThrowBadTimeSpan() { ThrowFormat("Input string was not in a correct format."); }

}  // namespace

// The second argument is the unit's length in milliseconds: FromMinutes(0.5) is 0.5 * 60000 =
// 30000 ms.
TimeSpan TimeSpan::FromMilliseconds(double value) { return Interval(value, 1); }
TimeSpan TimeSpan::FromSeconds(double value) { return Interval(value, 1000); }
TimeSpan TimeSpan::FromMinutes(double value) { return Interval(value, 60 * 1000); }
TimeSpan TimeSpan::FromHours(double value) { return Interval(value, 3600 * 1000); }
TimeSpan TimeSpan::FromDays(double value) { return Interval(value, 24 * 3600 * 1000); }

void TimeSpan::CtorHms(int32_t hours, int32_t minutes, int32_t seconds)
{
    m_Ticks = TicksOf(0, hours, minutes, seconds, 0);
}
void TimeSpan::CtorDhms(int32_t days, int32_t hours, int32_t minutes, int32_t seconds)
{
    m_Ticks = TicksOf(days, hours, minutes, seconds, 0);
}
void TimeSpan::CtorDhmsMs(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds)
{
    m_Ticks = TicksOf(days, hours, minutes, seconds, milliseconds);
}

// Limits the result to the whole milliseconds that fit in the tick range. For MaxValue the
// quotient is about 922337203685477.58, and 922337203685477 is returned.
double TimeSpan::get_TotalMilliseconds() const noexcept
{
    double value = static_cast<double>(m_Ticks) / kTicksPerMillisecond;
    constexpr double kMax = static_cast<double>(INT64_MAX / kTicksPerMillisecond);
    return value > kMax ? kMax : (value < -kMax ? -kMax : value);
}

TimeSpan TimeSpan::Add(TimeSpan other) const
{
    int64_t result;
    if (__builtin_add_overflow(m_Ticks, other.m_Ticks, &result))
        ThrowTooLong();
    return TimeSpan{result};
}
TimeSpan TimeSpan::Subtract(TimeSpan other) const
{
    // Subtracts directly instead of adding Negate(), which would throw for MinValue even where the
    // difference fits: -1 tick minus MinValue is exactly MaxValue.
    int64_t result;
    if (__builtin_sub_overflow(m_Ticks, other.m_Ticks, &result))
        ThrowTooLong();
    return TimeSpan{result};
}
TimeSpan TimeSpan::Negate() const
{
    // The positive counterpart does not fit in 64 bits, and negating it would be signed overflow.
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

String* TimeSpan::ToStringImpl() const { return ToStringFormat(nullptr); }

// For 1 day, 2:03:04.5, "c" gives "1.02:03:04.5000000", "g" gives "1:2:03:04.5" and "G" gives
// "1:02:03:04.5000000".
String* TimeSpan::ToStringFormat(String* format) const
{
    // A null format becomes an empty view and so selects the constant "c" form; ToStringImpl
    // relies on this.
    std::u16string_view formatText = format ? format->View() : std::u16string_view();
    // Magnitudes as unsigned: MinValue has no positive counterpart.
    bool negative = m_Ticks < 0;
    // Two's complement negation done in unsigned arithmetic, so MinValue yields 2^63 without
    // signed overflow.
    uint64_t magnitude = negative ? ~static_cast<uint64_t>(m_Ticks) + 1 : static_cast<uint64_t>(m_Ticks);
    int64_t days = static_cast<int64_t>(magnitude / kTicksPerDay);
    int64_t hours = static_cast<int64_t>(magnitude / kTicksPerHour % 24);
    int64_t minutes = static_cast<int64_t>(magnitude / kTicksPerMinute % 60);
    int64_t seconds = static_cast<int64_t>(magnitude / kTicksPerSecond % 60);
    int64_t fraction = static_cast<int64_t>(magnitude % kTicksPerSecond);
    std::u16string out;
    if (formatText.empty() || formatText == u"c" || formatText == u"t" || formatText == u"T") {
        if (negative)
            out.push_back(u'-');
        if (days != 0) {
            PutNumber(out, days, 1);
            out.push_back(u'.');
        }
        PutNumber(out, hours, 2);
        out.push_back(u':');
        PutNumber(out, minutes, 2);
        out.push_back(u':');
        PutNumber(out, seconds, 2);
        // A zero fraction is left out together with its point; otherwise all seven digits are
        // written.
        if (fraction != 0) {
            out.push_back(u'.');
            PutFraction(out, fraction, 7, false);
        }
    } else if (formatText == u"g" || formatText == u"G") {
        // "G" always writes days, two-digit hours and the full fraction. "g" drops zero days and a
        // zero fraction, and trims trailing zeros.
        bool full = formatText == u"G";
        if (negative)
            out.push_back(u'-');
        if (full || days != 0) {
            PutNumber(out, days, 1);
            out.push_back(u':');
        }
        PutNumber(out, hours, full ? 2 : 1);
        out.push_back(u':');
        PutNumber(out, minutes, 2);
        out.push_back(u':');
        PutNumber(out, seconds, 2);
        if (full || fraction != 0) {
            out.push_back(u'.');
            PutFraction(out, fraction, 7, !full);
        }
    } else {
        // Custom: no sign is printed (the class library leaves it to a literal).
        for (size_t i = 0; i < formatText.size();) {
            char16_t c = formatText[i];
            size_t run = 1;
            // Counts repeats of the same character; the run length becomes the field width or the
            // number of fraction digits. The quote and backslash cases overwrite it with the
            // length they consume.
            while (i + run < formatText.size() && formatText[i + run] == c)
                ++run;
            switch (c) {
            case 'd':
                if (run > 8)
                    ThrowBadTimeSpan();
                // Days are never cut: 5 days under "ddd" give "005", while 123 days under "d"
                // still give "123".
                PutNumber(out, days, static_cast<int32_t>(run));
                break;
            case 'h':
            case 'm':
            case 's':
                if (run > 2)
                    ThrowBadTimeSpan();
                PutNumber(out, c == 'h' ? hours : (c == 'm' ? minutes : seconds), static_cast<int32_t>(run));
                break;
            case 'f':
            case 'F':
                if (run > 7)
                    ThrowBadTimeSpan();
                PutFraction(out, fraction, static_cast<int32_t>(run), c == 'F');
                break;
            case '\'':
            case '"': {
                // The closing quote must be the same character as the opening one, so the other
                // kind can appear inside. For 'at' at index 0, end is 3, two characters are copied
                // and run becomes 4.
                size_t end = formatText.find(c, i + 1);
                if (end == std::u16string_view::npos)
                    ThrowBadTimeSpan();
                out.append(formatText.substr(i + 1, end - i - 1));
                run = end - i + 1;
                break;
            }
            case '\\':
                if (i + 1 >= formatText.size())
                    ThrowBadTimeSpan();
                out.push_back(formatText[i + 1]);
                // Fixed at the backslash and the character it escapes, so two backslashes print
                // one even though the counter saw a longer run.
                run = 2;
                break;
            default:
                ThrowBadTimeSpan();  // other characters must be quoted or escaped
            }
            i += run;
        }
    }
    return String::NewUtf16(out.data(), static_cast<int32_t>(out.size()));
}

namespace {

// Advances i past the digits it accepts. It fails when there are none, or when another digit
// follows the maximum: "123" with a maximum of 2 stops at the 3 and returns false. The callers'
// small maximums also keep value from overflowing.
bool ReadNumber(std::u16string_view text, size_t& i, int64_t& value, size_t maxDigits, size_t* count = nullptr)
{
    size_t start = i;
    value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < maxDigits)
        value = value * 10 + (text[i++] - '0');
    if (count)
        *count = i - start;
    return i > start && !(i < text.size() && text[i] >= '0' && text[i] <= '9');
}

// 0: parsed, 1: format error, 2: overflow.
int ParseText(std::u16string_view text, TimeSpan& value)
{
    auto space = [](char16_t c) { return c == ' ' || (c >= 9 && c <= 13); };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    // The meaning of the first number depends on what follows: "5" is 5 days, "5.02:03" starts
    // with 5 days and "5:02" with 5 hours.
    int64_t first;
    if (!ReadNumber(text, i, first, 8))
        return 1;
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (i == text.size()) {
        days = first;  // a single number counts days
    } else {
        if (text[i] == '.') {
            days = first;
            ++i;
            if (!ReadNumber(text, i, hours, 2))
                return 1;
        } else {
            hours = first;
        }
        if (i >= text.size() || text[i] != ':')
            return 1;
        ++i;
        if (!ReadNumber(text, i, minutes, 2))
            return 1;
        if (i < text.size()) {
            if (text[i] != ':')
                return 1;
            ++i;
            if (!ReadNumber(text, i, seconds, 2))
                return 1;
            if (i < text.size()) {
                if (text[i] != '.')
                    return 1;
                ++i;
                size_t digits;
                if (!ReadNumber(text, i, fraction, 7, &digits))
                    return 1;
                // Scales by the digits read, leading zeros included, to get ticks: ".5" becomes
                // 5000000 and ".05" becomes 500000.
                for (size_t d = digits; d < 7; ++d)
                    fraction *= 10;
            }
        }
        if (i != text.size())
            return 1;
    }
    // Checked after the syntax, so malformed text reports a format error first. "24:00" returns 2
    // here, while a bare "24" means 24 days.
    if (days > 10675199 || hours > 23 || minutes > 59 || seconds > 59)
        return 2;
    int64_t ticks = days * TimeSpan::kTicksPerDay + hours * TimeSpan::kTicksPerHour +
                    minutes * TimeSpan::kTicksPerMinute + seconds * TimeSpan::kTicksPerSecond + fraction;
    // The sign covers the whole sum: "-1.02:00" is minus 26 hours.
    value = TimeSpan{negative ? -ticks : ticks};
    return 0;
}

}  // namespace

TimeSpan TimeSpan::Parse(String* text)
{
    if (text == nullptr)
        ThrowArgumentNull("input");
    TimeSpan value{};
    int result = ParseText(text->View(), value);
    if (result == 1)
        ThrowFormat("String was not recognized as a valid TimeSpan.");
    if (result == 2)
        ThrowOverflow(
            "The TimeSpan could not be parsed because at least one of the numeric components is out of "
            "range or contains too many digits.");
    return value;
}

bool TimeSpan::TryParse(String* text, TimeSpan& value)
{
    // Cleared first; ParseText assigns value just before returning success, so null or bad text
    // leaves zero.
    value = TimeSpan{};
    return text != nullptr && ParseText(text->View(), value) == 0;
}

}  // namespace Transil
