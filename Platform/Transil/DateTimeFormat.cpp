// DateTime text: the invariant culture's standard formats, custom format strings, and parsing of the
// round-trip (ISO 8601) and default forms.
#include <cstdio>
#include <string>

#include "Platform/Transil/DateTime.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

namespace Transil {

namespace {

// Indexed by month minus one. The three-letter forms are cut from the start of these names, so
// June yields both "June" and "Jun".
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
// The order follows DayOfWeek, Sunday first as 0, because Format uses the enum value as the index.
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

[[noreturn]] void ThrowBadFormat() { ThrowFormat("Input string was not in a correct format."); }

// The custom pattern of a standard format letter.
const char16_t* StandardPattern(char16_t letter)
{
    // Case matters for some letters ('d' is the short date, 'D' the long one) and not for others
    // ('m' and 'M'). A letter without a pattern yields nullptr, which Format turns into a
    // FormatException.
    switch (letter) {
    case u'd':
        return u"MM/dd/yyyy";
    case u'D':
        return u"dddd, dd MMMM yyyy";
    case u'f':
        return u"dddd, dd MMMM yyyy HH:mm";
    case u'F':
    // 'U' shares the pattern of 'F'; the difference lies in Format, which shifts the time to UTC
    // first.
    case u'U':
        return u"dddd, dd MMMM yyyy HH:mm:ss";
    case u'g':
        return u"MM/dd/yyyy HH:mm";
    case u'G':
        return u"MM/dd/yyyy HH:mm:ss";
    case u'm':
    case u'M':
        return u"MMMM dd";
    case u'o':
    case u'O':
        // Seven f digits keep every tick and K adds the zone by kind, so TryParse can rebuild the
        // same moment from this text.
        return u"yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case u'r':
    case u'R':
        // The quotes around GMT matter: a bare M would be replaced by the month number.
        return u"ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case u's':
        return u"yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case u't':
        return u"HH:mm";
    case u'T':
        return u"HH:mm:ss";
    case u'u':
        // The quoted Z is plain text and no conversion goes with it: an unspecified 13:45:30
        // prints as 13:45:30Z.
        return u"yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case u'y':
    case u'Y':
        return u"yyyy MMMM";
    }
    return nullptr;
}

// The digits argument is a minimum width filled with zeros: 9 at width 2 gives "09", while 2009 at
// width 3 stays "2009".
void AppendNumber(std::string& out, int64_t value, int32_t digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", digits, static_cast<long long>(value));
    out += text;
}

// Width 1 gives bare hours (+2), width 2 pads them (+02) and width 3 adds the minutes (+02:00).
void AppendOffset(std::string& out, TimeSpan offset, int32_t width)
{
    int64_t minutes = offset.m_Ticks / TimeSpan::kTicksPerMinute;
    out += minutes < 0 ? '-' : '+';
    // The sign is already written. Left negative, -330 minutes would split into -5 and -30 and
    // print a second and third minus.
    if (minutes < 0)
        minutes = -minutes;
    AppendNumber(out, minutes / 60, width == 1 ? 1 : 2);
    if (width >= 3) {
        out += ':';
        AppendNumber(out, minutes % 60, 2);
    }
}

// Expects an index inside the format. The character at that index matches itself, so the result is
// at least 1 and the loop in Format moves on.
size_t RunLength(std::u16string_view format, size_t at)
{
    size_t end = at;
    while (end < format.size() && format[end] == format[at])
        ++end;
    return end - at;
}

}  // namespace

std::string DateTime::Format(std::u16string_view format) const
{
    // Works on a copy, because 'U' replaces the time with its UTC form.
    DateTime time = *this;
    if (format.empty())
        format = u"G";
    // A single character is read as a standard format, never as a custom one: "d" prints the whole
    // date, and "%d" is the way to get just the day number.
    if (format.size() == 1) {
        const char16_t* pattern = StandardPattern(format[0]);
        if (pattern == nullptr)
            ThrowBadFormat();
        // Must come before the pattern replaces the format, after which the first character is no
        // longer 'U', and before the fields below are read.
        if (format[0] == u'U')
            time = time.ToUniversalTime();
        format = pattern;
    }
    int32_t year = time.get_Year(), month = time.get_Month(), day = time.get_Day();
    int64_t fraction = time.get_Ticks() % TimeSpan::kTicksPerSecond;
    std::string out;
    // On leaving the switch, run holds the number of format characters used up. Quotes, escapes,
    // '%' and K overwrite the counted run because repeated characters do not form one specifier
    // there.
    for (size_t i = 0; i < format.size();) {
        char16_t c = format[i];
        size_t run = RunLength(format, i);
        switch (c) {
        case u'y':
            // One or two letters print the year within its century, so 2009 gives "9" or "09".
            // Three or more print the full year, and "yyyyy" gives "02009".
            AppendNumber(out, run <= 2 ? year % 100 : year, run == 1 ? 1 : static_cast<int32_t>(run));
            break;
        case u'M':
            if (run >= 4)
                out += kMonths[month - 1];
            else if (run == 3)
                out.append(kMonths[month - 1], 3);
            else
                AppendNumber(out, month, static_cast<int32_t>(run));
            break;
        case u'd':
            if (run >= 4)
                out += kDays[static_cast<int32_t>(time.get_DayOfWeek())];
            else if (run == 3)
                out.append(kDays[static_cast<int32_t>(time.get_DayOfWeek())], 3);
            else
                AppendNumber(out, day, static_cast<int32_t>(run));
            break;
        case u'H':
            AppendNumber(out, time.get_Hour(), run >= 2 ? 2 : 1);
            break;
        case u'h': {
            // Hours 0 and 12 both read as 12 on a twelve-hour clock: 00:05 prints 12 and 13:45
            // prints 1.
            int32_t hour = time.get_Hour() % 12;
            AppendNumber(out, hour == 0 ? 12 : hour, run >= 2 ? 2 : 1);
            break;
        }
        case u'm':
            AppendNumber(out, time.get_Minute(), run >= 2 ? 2 : 1);
            break;
        case u's':
            AppendNumber(out, time.get_Second(), run >= 2 ? 2 : 1);
            break;
        case u'f':
        case u'F': {
            // A tick is the seventh decimal place, so there are no further digits to print.
            if (run > 7)
                ThrowBadFormat();
            int64_t digits = fraction;
            // Cuts rather than rounds. For 9 ms the fraction is 90000 ticks; "fff" divides by ten
            // four times, leaving 9, which is then padded to "009".
            for (size_t k = run; k < 7; ++k)
                digits /= 10;
            std::string text;
            AppendNumber(text, digits, static_cast<int32_t>(run));
            // F drops the trailing zeros that f keeps: 9 ms under "FFFF" starts as "0090" and ends
            // as "009".
            if (c == u'F') {
                while (!text.empty() && text.back() == '0')
                    text.pop_back();
                if (text.empty() && !out.empty() && out.back() == '.')
                    out.pop_back();  // no fraction: no point before it either
            }
            out += text;
            break;
        }
        case u't':
            if (run == 1)
                out += time.get_Hour() < 12 ? 'A' : 'P';
            else
                out += time.get_Hour() < 12 ? "AM" : "PM";
            break;
        case u'g':
            out += "A.D.";
            break;
        case u'K':
            // An unspecified time adds nothing here, which lets the parser read it back as
            // unspecified.
            if (time.get_Kind() == DateTimeKind::Utc)
                out += 'Z';
            else if (time.get_Kind() == DateTimeKind::Local)
                AppendOffset(out, time.Offset(), 3);
            // Each K stands on its own, so a repeated K writes the zone again.
            run = 1;
            break;
        case u'z':
            AppendOffset(out, time.Offset(), static_cast<int32_t>(std::min<size_t>(run, 3)));
            break;
        case u'\'':
        case u'"': {
            // Only the same quote character closes the text, so the other kind may stand inside
            // it. Everything between is copied as it is, specifier letters and backslashes
            // included.
            size_t end = format.find(c, i + 1);
            if (end == std::u16string_view::npos)
                ThrowFormat("Cannot find a matching quote character for the character '''.");
            out += Utf16ToUtf8(format.data() + i + 1, end - i - 1);
            // Covers both quotes: for 'at' at index 0 the closing quote is at 3, and 4 characters
            // are consumed.
            run = end - i + 1;
            break;
        }
        case u'\\':
            if (i + 1 >= format.size())
                ThrowBadFormat();
            out += Utf16ToUtf8(format.data() + i + 1, 1);
            run = 2;
            break;
        case u'%':
            if (i + 1 >= format.size() || format[i + 1] == u'%')
                ThrowBadFormat();
            // Only the '%' is consumed and nothing is written. In "%d" the next turn reads d as a
            // run of one, and the standard formats were already ruled out by the length of two.
            run = 1;  // the next letter stands alone as a custom specifier
            break;
        default:
            out += Utf16ToUtf8(format.data() + i, run);
            break;
        }
        i += run;
    }
    return out;
}

String* DateTime::ToString() const { return String::New(Format(u"G")); }

String* DateTime::ToString(String* format) const
{
    // A null format becomes an empty one, which Format treats as "G".
    return String::New(Format(format ? format->View() : std::u16string_view()));
}

// ---- parsing ----

namespace {

// A cursor over text it does not own, so the viewed characters must outlive it. Take and
// ShortNumber leave the position alone when they fail; Digits and Fraction may have moved it, and
// their callers then give up.
class Scanner {
public:
    explicit Scanner(std::u16string_view text) : m_Text(text) {}
    bool AtEnd() const { return m_At == m_Text.size(); }
    bool Take(char16_t c)
    {
        if (m_At < m_Text.size() && m_Text[m_At] == c) {
            ++m_At;
            return true;
        }
        return false;
    }
    // The zero character at the end equals none of the signs the parser looks for, so callers need
    // no separate end check.
    char16_t Peek() const { return m_At < m_Text.size() ? m_Text[m_At] : u'\0'; }
    // Exactly `count` digits.
    bool Digits(int32_t count, int32_t& value)
    {
        value = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (m_At >= m_Text.size() || m_Text[m_At] < u'0' || m_Text[m_At] > u'9')
                return false;
            value = value * 10 + (m_Text[m_At++] - u'0');
        }
        return true;
    }
    // One or two digits.
    bool ShortNumber(int32_t& value)
    {
        if (!Digits(1, value))
            return false;
        int32_t second;
        size_t at = m_At;
        if (Digits(1, second))
            value = value * 10 + second;
        else
            m_At = at;
        return true;
    }
    // A fraction after the point: up to seven digits count, more are cut off.
    bool Fraction(int64_t& ticks)
    {
        ticks = 0;
        int32_t count = 0;
        // Digits past the seventh are still consumed, so that the scanner stops at the zone sign
        // and not in the middle of the fraction.
        while (m_At < m_Text.size() && m_Text[m_At] >= u'0' && m_Text[m_At] <= u'9') {
            if (count < 7)
                ticks = ticks * 10 + (m_Text[m_At] - u'0');
            ++count;
            ++m_At;
        }
        // Scales short fractions to ticks: ".5" reads as 5 and six multiplications make it
        // 5000000.
        for (int32_t i = count; i < 7; ++i)
            ticks *= 10;
        return count > 0;
    }
    void SkipSpaces()
    {
        while (m_At < m_Text.size() && m_Text[m_At] == u' ')
            ++m_At;
    }

private:
    std::u16string_view m_Text;
    size_t m_At = 0;
};

// Make raises an exception for a date that does not exist, while TryParse has to return false, so
// the date is checked first. The month is checked before DaysInMonth is asked about it.
bool ValidDate(int32_t year, int32_t month, int32_t day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DateTime::DaysInMonth(year, month);
}

// The time of day after the date: HH:mm[:ss[.fffffff]].
bool ParseTime(Scanner& scan, int64_t& ticks)
{
    int32_t hour, minute, second = 0;
    int64_t fraction = 0;
    if (!scan.ShortNumber(hour) || !scan.Take(u':') || !scan.Digits(2, minute))
        return false;
    if (scan.Take(u':')) {
        if (!scan.Digits(2, second))
            return false;
        if (scan.Take(u'.') && !scan.Fraction(fraction))
            return false;
    }
    // Hour 24 and second 60 are refused. The result therefore stays below one day, and adding it
    // to a valid date cannot pass MaxTicks.
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    ticks = hour * TimeSpan::kTicksPerHour + minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
            fraction;
    return true;
}

}  // namespace

bool DateTime::TryParse(std::u16string_view text, DateTime& result)
{
    // Result is written again only just before a successful return, so each failure leaves
    // MinValue in it.
    result = MinValue;
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t'))
        text.remove_suffix(1);
    Scanner scan(text);
    int32_t year, month, day;
    int64_t time = 0;
    // A dash in fifth place marks the year-first form; in the slash form the year comes last.
    // Shorter texts go to the slash form and fail there.
    bool iso = text.size() >= 5 && text[4] == u'-';
    if (iso) {  // yyyy-MM-dd[Thh:mm[:ss[.f]]][Z|+hh:mm]
        if (!scan.Digits(4, year) || !scan.Take(u'-') || !scan.Digits(2, month) || !scan.Take(u'-') ||
            !scan.Digits(2, day))
            return false;
        // Once a T or space is taken, a time must follow. Without one the time stays at midnight
        // and a zone may follow the date directly.
        if ((scan.Take(u'T') || scan.Take(u' ')) && !ParseTime(scan, time))
            return false;
    } else {  // MM/dd/yyyy[ HH:mm[:ss[.f]]]
        if (!scan.ShortNumber(month) || !scan.Take(u'/') || !scan.ShortNumber(day) || !scan.Take(u'/') ||
            !scan.Digits(4, year))
            return false;
        scan.SkipSpaces();
        if (!scan.AtEnd() && scan.Peek() != u'Z' && scan.Peek() != u'+' && scan.Peek() != u'-' &&
            !ParseTime(scan, time))
            return false;
    }
    if (!ValidDate(year, month, day))
        return false;
    int64_t ticks = Make(year, month, day).get_Ticks() + time;
    if (scan.AtEnd()) {
        result = FromTicks(ticks, DateTimeKind::Unspecified);
        return true;
    }
    int64_t offset = 0;
    if (!scan.Take(u'Z')) {
        // Looked at before Take moves past the sign.
        bool negative = scan.Peek() == u'-';
        if (!scan.Take(u'+') && !scan.Take(u'-'))
            return false;
        int32_t hours, minutes = 0;
        if (!scan.Digits(2, hours))
            return false;
        // Accepts +02:00, +0200 and +02. Without a colon, whatever is left must begin with two
        // minute digits.
        if (scan.Take(u':')) {
            if (!scan.Digits(2, minutes))
                return false;
        } else if (!scan.AtEnd() && !scan.Digits(2, minutes)) {
            return false;
        }
        if (hours > 14 || minutes > 59 || (hours == 14 && minutes > 0))
            return false;
        offset = (hours * 60 + minutes) * TimeSpan::kTicksPerMinute * (negative ? -1 : 1);
    } else if (scan.AtEnd()) {
        int64_t utc = ticks;
        if (utc < 0 || utc > MaxTicks)
            return false;
        result = FromTicks(utc, DateTimeKind::Utc);
        return true;
    }
    // Catches leftovers after an offset and also after a Z, as in "Zx", which falls through to
    // here.
    if (!scan.AtEnd())
        return false;
    // Local time minus offset gives UTC: 06:45:30 at -05:00 becomes 11:45:30. Midnight of
    // 0001-01-01 at +01:00 would fall below tick 0, so the range is checked before FromTicks can
    // raise.
    int64_t utc = ticks - offset;
    if (utc < 0 || utc > MaxTicks)
        return false;
    result = FromTicks(utc, DateTimeKind::Utc).ToLocalTime();  // a moment with an offset reads as local time
    return true;
}

bool DateTime::TryParse(String* s, DateTime& result)
{
    if (s == nullptr) {
        result = MinValue;
        return false;
    }
    return TryParse(s->View(), result);
}

DateTime DateTime::Parse(String* s)
{
    // Null is an ArgumentNullException here, unlike unreadable text, which is a FormatException;
    // TryParse returns false for both.
    if (s == nullptr)
        ThrowArgumentNull("s");
    DateTime result;
    if (!TryParse(s->View(), result))
        ThrowFormat(("String '" + s->ToUtf8() + "' was not recognized as a valid DateTime.").c_str());
    return result;
}

}  // namespace Transil
