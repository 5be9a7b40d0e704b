/*
 * Turns numbers into text by .NET-style format strings, and text into numbers. Apart from
 * hexadecimal, formatting goes through one form, Digits: a value becomes decimal digits plus an
 * exponent, and the Put functions round and print those, so the formats share one rounding rule.
 * The Append functions choose between a standard format and a custom one, and the Format functions
 * wrap them to return script strings. Parsing reports a ParseStatus, which the throwing Parse
 * functions turn into exceptions and the TryParse ones into false.
 */
#include "Platform/Transil/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Platform/Transil/Class.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

namespace Transil {
namespace {

// A number as decimal digits: value = 0.d1 d2 ... dn x 10^exponent. No leading zeros; zero has
// no digits.
struct Digits {
    // Room enough: a uint64_t has at most 20 digits, and the floating paths ask for at most 17.
    char m_Digits[48];
    int32_t m_Count = 0;
    // 123.45 is "12345" with exponent 3; 0.00123 is "123" with exponent -2.
    int32_t m_Exponent = 0;
    bool m_Negative = false;

    bool IsZero() const noexcept { return m_Count == 0; }
    // Positions outside the stored digits read as '0', so callers can pad on either side without
    // bounds checks of their own.
    char At(int32_t i) const noexcept { return i >= 0 && i < m_Count ? m_Digits[i] : '0'; }
    // Leaves the exponent alone, since the digits follow the point: 1200 becomes "12" with
    // exponent 4, still 0.12 x 10^4. Only zero has its exponent reset.
    void StripTrailingZeros() noexcept
    {
        while (m_Count > 0 && m_Digits[m_Count - 1] == '0')
            --m_Count;
        if (m_Count == 0)
            m_Exponent = 0;
    }
    // Keeps `keep` digits, rounding half away from zero.
    void RoundTo(int32_t keep) noexcept
    {
        if (keep >= m_Count)
            return;
        // The cut lies more than one place before the first digit, so even a 9 there rounds to
        // nothing: 0.0009 at two decimals is zero.
        if (keep < 0) {
            m_Count = 0;
            m_Exponent = 0;
            return;
        }
        // keep may be 0: rounding 0.7 to no decimals looks at the 7, finds no digit to raise and
        // ends as "1" with exponent 1.
        bool up = m_Digits[keep] >= '5';
        m_Count = keep;
        if (up) {
            // Trailing nines turn into zeros and are dropped: 1295 to three digits raises the 2
            // and gives "13", that is 1300. If all kept digits are nines, as in 999 to two digits,
            // the result is "1" with the exponent one higher, 1000.
            int32_t i = keep - 1;
            while (i >= 0 && m_Digits[i] == '9')
                --i;
            if (i < 0) {
                m_Digits[0] = '1';
                m_Count = 1;
                ++m_Exponent;
            } else {
                ++m_Digits[i];
                m_Count = i + 1;
            }
        }
        StripTrailingZeros();
    }
};

// Collects the digits from the lowest up, then reverses them. The exponent is the digit count
// before zeros are stripped, and 0 yields no digits at all.
Digits DigitsOfUnsigned(uint64_t value, bool negative)
{
    Digits d;
    d.m_Negative = negative;
    char buffer[24];
    int32_t n = 0;
    while (value > 0) {
        buffer[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    for (int32_t i = 0; i < n; ++i)
        d.m_Digits[i] = buffer[n - 1 - i];
    d.m_Count = n;
    d.m_Exponent = n;
    d.StripTrailingZeros();
    d.m_Exponent = n;
    if (d.m_Count == 0)
        d.m_Exponent = 0;
    return d;
}

// `precision` significant digits of a finite value, correctly rounded (0: the shortest digits
// that read back as the same value).
Digits DigitsOfFloating(double value, bool single, int32_t precision)
{
    Digits d;
    // signbit also sees -0.0, but PutMinus prints no sign for zero.
    d.m_Negative = std::signbit(value);
    if (value == 0)
        return d;
    char buffer[64];
    std::to_chars_result result;
    // The float overload matters for the shortest form: 0.1f needs just "1" as a float, but many
    // more digits once widened to double.
    if (precision == 0)
        result = single ? std::to_chars(buffer, buffer + sizeof(buffer), static_cast<float>(value),
                                        std::chars_format::scientific)
                        : std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    else
        result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific, precision - 1);
    const char* p = buffer;
    if (*p == '-')
        ++p;
    for (; p < result.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.m_Digits[d.m_Count++] = *p;
    int32_t exponent = 0;
    // from_chars rejects a leading '+', so that is stepped over, while a '-' is left for it to
    // read.
    if (p < result.ptr)
        std::from_chars(p + (p[1] == '+' ? 2 : 1), result.ptr, exponent);
    // Scientific form has one digit before the point and Digits has none, hence the extra one:
    // 1.2345e+03 gets exponent 4.
    d.m_Exponent = exponent + 1;
    d.StripTrailingZeros();
    return d;
}

// Appends to the caller's string through a reference, so text already in it is kept.
struct Output {
    std::u16string& m_Text;
    void Put(char16_t c) { m_Text.push_back(c); }
    void Put(const char* s)
    {
        while (*s)
            m_Text.push_back(static_cast<char16_t>(static_cast<unsigned char>(*s++)));
    }
    // A zero or negative count adds nothing, which lets callers pass a width minus a length
    // without testing it.
    void PutRepeated(char16_t c, int32_t n)
    {
        if (n > 0)
            m_Text.append(static_cast<size_t>(n), c);
    }
};

// Integer part of d (grouped with "," every three digits when asked), "0" when it has none.
void PutIntegerPart(Output& out, const Digits& d, int32_t minimumDigits, bool grouped)
{
    int32_t digits = d.m_Exponent > 0 ? d.m_Exponent : 0;
    // For 42 with a minimum of 5, total is 5 and index runs from -3 to 1, giving 00042.
    int32_t total = digits > minimumDigits ? digits : minimumDigits;
    if (total == 0)
        total = 1;
    for (int32_t i = 0; i < total; ++i) {
        int32_t index = i - (total - digits);  // negative: a leading zero
        out.Put(static_cast<char16_t>(index < 0 ? '0' : d.At(index)));
        // Counting what is left groups from the right: 12345 gets its comma after the 2, when
        // three digits remain.
        int32_t left = total - 1 - i;
        if (grouped && left > 0 && left % 3 == 0)
            out.Put(u',');
    }
}

void PutFraction(Output& out, const Digits& d, int32_t decimals)
{
    if (decimals <= 0)
        return;
    out.Put(u'.');
    // For 0.00123 the exponent is -2, so the first two positions are negative and read as zeros
    // before 1, 2 and 3.
    for (int32_t i = 0; i < decimals; ++i)
        out.Put(static_cast<char16_t>(d.At(d.m_Exponent + i)));
}

// Exponent 5 with letter E, three digits and a plus sign gives E+005; a longer exponent is printed
// whole.
void PutExponent(Output& out, int32_t exponent, char16_t letter, int32_t minimumDigits, bool plusSign)
{
    out.Put(letter);
    if (exponent < 0)
        out.Put(u'-');
    else if (plusSign)
        out.Put(u'+');
    char buffer[12];
    int32_t magnitude = exponent < 0 ? -exponent : exponent;
    int32_t n = 0;
    do {
        buffer[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    out.PutRepeated(u'0', minimumDigits - n);
    while (n > 0)
        out.Put(static_cast<char16_t>(buffer[--n]));
}

// Call it after rounding: -0.001 at two decimals has become zero by then and prints as 0.00.
void PutMinus(Output& out, const Digits& d)
{
    if (d.m_Negative && !d.IsZero())
        out.Put(u'-');
}

// Scientific: d.ddd (precision digits after the point) and the exponent.
void PutScientific(Output& out, Digits d, int32_t precision, char16_t letter, int32_t exponentDigits,
                   bool keepTrailingZeros)
{
    // precision counts the digits after the point, hence one more. With 2, 12345 gives 1.23E+004
    // in the three-digit form, and 9.996 carries to "1" with exponent 2 and gives 1.00E+001.
    d.RoundTo(precision + 1);
    PutMinus(out, d);
    out.Put(static_cast<char16_t>(d.At(0)));
    // Without the trailing zeros, just the stored digits are shown, so a one-digit number has no
    // point.
    int32_t decimals = keepTrailingZeros ? precision : (d.m_Count > 1 ? d.m_Count - 1 : 0);
    if (decimals > 0) {
        out.Put(u'.');
        for (int32_t i = 1; i <= decimals; ++i)
            out.Put(static_cast<char16_t>(d.At(i)));
    }
    PutExponent(out, d.IsZero() ? 0 : d.m_Exponent - 1, letter, exponentDigits, true);
}

void PutGeneral(Output& out, Digits d, int32_t precision, char16_t letter)
{
    d.RoundTo(precision);
    int32_t exponent = d.m_Exponent - 1;
    // Plain notation covers exponents from -4 to precision - 1, judged after rounding: 0.0001
    // stays plain, 0.00001 becomes 1E-05, and 1234567 at precision 5 becomes 1.2346E+06.
    if (d.IsZero() || (exponent > -5 && exponent < precision)) {
        PutMinus(out, d);
        PutIntegerPart(out, d, 0, false);
        // Negative for whole numbers with stripped zeros, 2 - 4 for 1200, and then no point is
        // written.
        PutFraction(out, d, d.m_Count - d.m_Exponent);
        return;
    }
    PutScientific(out, d, precision, letter, 2, false);
}

void PutFixed(Output& out, Digits d, int32_t decimals, bool grouped)
{
    // The exponent is the number of digits before the point, so adding decimals gives the digits
    // to keep: "2675" with exponent 1 keeps three at two decimals and prints 2.68.
    d.RoundTo(d.m_Exponent + decimals);
    PutMinus(out, d);
    PutIntegerPart(out, d, 0, grouped);
    PutFraction(out, d, decimals);
}

[[noreturn]] void ThrowBadFormatSpecifier() { ThrowFormat("Format specifier was invalid."); }

// A standard format: a letter and an optional precision of up to two digits.
bool ParseStandard(std::u16string_view format, char16_t& letter, int32_t& precision)
{
    // An empty format means G. A precision of -1 stands for none given, which callers treat
    // differently from 0 for most letters.
    if (format.empty()) {
        letter = u'G';
        precision = -1;
        return true;
    }
    char16_t first = format[0];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) || format.size() > 3)
        return false;
    precision = -1;
    if (format.size() > 1) {
        precision = 0;
        for (size_t i = 1; i < format.size(); ++i) {
            if (format[i] < '0' || format[i] > '9')
                return false;
            precision = precision * 10 + (format[i] - '0');
        }
    }
    letter = first;
    return true;
}

// ---- custom formats ----

// The section of a custom format for the value's sign; `useSign` is false when a negative value
// has a section of its own (it then prints without a minus).
std::u16string_view PickSection(std::u16string_view format, bool negative, bool zero, bool& useSign)
{
    std::u16string_view sections[3];
    int32_t count = 0;
    size_t start = 0;
    char16_t quote = 0;
    // Stops after two separators, so the third section takes the rest, further semicolons
    // included. Semicolons in quotes or after a backslash don't split.
    for (size_t i = 0; i < format.size() && count < 2; ++i) {
        char16_t c = format[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            sections[count++] = format.substr(start, i - start);
            start = i + 1;
        }
    }
    sections[count++] = format.substr(start);
    useSign = true;
    // Zero uses the third section if that has text, otherwise the first.
    if (zero && count >= 3 && !sections[2].empty())
        return sections[2];
    if (negative && count >= 2) {
        // With "0.0;(0.0)" the value -1.5 prints as (1.5): the section supplies its own mark for
        // negatives.
        useSign = false;
        return sections[1].empty() ? sections[0] : sections[1];
    }
    return sections[0];
}

// What a section asks for, gathered before anything is printed. "#,##0.00" has four integer
// places, its first zero at index 3, a minimum and maximum of two decimals, and grouping.
struct CustomLayout {
    int32_t m_IntegerPlaces = 0;  // '0' and '#' before the point
    int32_t m_FirstZero = -1;     // index among them of the first '0' (minimum integer digits)
    int32_t m_MinDecimals = 0;    // up to the last '0' after the point
    int32_t m_MaxDecimals = 0;    // '0' and '#' after the point
    bool m_Point = false;
    bool m_Grouped = false;
    int32_t m_Scale = 0;  // powers of ten: +2 per '%', +3 per per-mille, -3 per scaling ','
    bool m_Scientific = false;
    int32_t m_ExponentDigits = 0;
};

// First of two passes: scale and decimals must be known before the number can be rounded and its
// first digit written. PutCustom makes the second pass and has to step over quotes, escapes and
// exponents in the same way.
CustomLayout ScanSection(std::u16string_view section)
{
    CustomLayout layout;
    char16_t quote = 0;
    // What a comma means depends on what follows: a digit place makes it grouping, while the point
    // or the end of the section makes it divide by 1000. So "0,," scales by -6 and "0,.0" by -3.
    int32_t commasPending = 0;
    bool sawDigit = false;
    for (size_t i = 0; i < section.size(); ++i) {
        char16_t c = section[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        switch (c) {
        case '\'':
        case '"':
            quote = c;
            break;
        case '\\':
            ++i;
            break;
        case '0':
        case '#':
            if (layout.m_Scientific)
                break;
            if (commasPending > 0 && sawDigit && !layout.m_Point)
                layout.m_Grouped = true;
            commasPending = 0;
            sawDigit = true;
            if (layout.m_Point) {
                ++layout.m_MaxDecimals;
                // "0.0#" ends with a maximum of 2 and a minimum of 1.
                if (c == '0')
                    layout.m_MinDecimals = layout.m_MaxDecimals;
            } else {
                // Integer places from the first '0' on are mandatory, whether '0' or '#', so its
                // index is enough.
                if (c == '0' && layout.m_FirstZero < 0)
                    layout.m_FirstZero = layout.m_IntegerPlaces;
                ++layout.m_IntegerPlaces;
            }
            break;
        case '.':
            if (!layout.m_Point && !layout.m_Scientific) {
                layout.m_Scale -= 3 * commasPending;  // commas right before the point scale
                commasPending = 0;
                layout.m_Point = true;
            }
            break;
        case ',':
            if (!layout.m_Point && sawDigit)
                ++commasPending;
            break;
        case '%':
            layout.m_Scale += 2;
            break;
        case 0x2030:
            layout.m_Scale += 3;
            break;
        case 'E':
        case 'e':
            // An E starts an exponent only if at least one zero follows, after an optional sign;
            // otherwise it is plain text.
            if (!layout.m_Scientific && i + 1 < section.size()) {
                size_t j = i + 1;
                if (section[j] == '+' || section[j] == '-')
                    ++j;
                size_t zeros = j;
                while (zeros < section.size() && section[zeros] == '0')
                    ++zeros;
                if (zeros > j) {
                    layout.m_Scientific = true;
                    layout.m_ExponentDigits = static_cast<int32_t>(zeros - j);
                    // Leaves i on the last zero, as the loop itself steps past it.
                    i = zeros - 1;
                }
            }
            break;
        default:
            break;
        }
    }
    if (!layout.m_Point)
        layout.m_Scale -= 3 * commasPending;  // trailing commas scale
    return layout;
}

void PutCustom(Output& out, Digits d, std::u16string_view format)
{
    bool useSign;
    // The section is picked from the value as it was before scaling and rounding.
    std::u16string_view section = PickSection(format, d.m_Negative && !d.IsZero(), d.IsZero(), useSign);
    CustomLayout layout = ScanSection(section);
    // Scaling just moves the exponent, so no digits are lost: 0.256 with "0.0%" goes from exponent
    // 0 to 2 and prints 25.6%. Zero must keep exponent 0.
    if (!d.IsZero())
        d.m_Exponent += layout.m_Scale;
    int32_t exponent = 0;
    if (layout.m_Scientific) {
        // The mantissa shows as many integer digits as the section has places, and at least one.
        // 12345 with "0.00E+00" gets exponent 5 - 1 = 4 and prints 1.23E+04.
        int32_t places = layout.m_IntegerPlaces > 0 ? layout.m_IntegerPlaces : 1;
        if (!d.IsZero()) {
            exponent = d.m_Exponent - places;
            d.m_Exponent = places;
        }
        d.RoundTo(places + layout.m_MaxDecimals);
        // 9.999 with "0.0E+0" rounds to "1" with exponent 2; going back to one place makes it
        // 1.0E+1.
        if (!d.IsZero() && d.m_Exponent > places) {  // rounding carried into a new digit
            ++exponent;
            d.m_Exponent = places;
        }
    } else {
        d.RoundTo(d.m_Exponent + layout.m_MaxDecimals);
    }
    // A negative value that rounds to zero takes the zero section's form but keeps no minus.
    if (useSign)
        PutMinus(out, d);
    // Taken after rounding, which can add an integer digit: 9.99 with "0.0" becomes 10.0.
    int32_t integerDigits = d.m_Exponent > 0 ? d.m_Exponent : 0;
    int32_t minimumInteger = layout.m_FirstZero >= 0 ? layout.m_IntegerPlaces - layout.m_FirstZero : 0;
    int32_t shownInteger = integerDigits > minimumInteger ? integerDigits : minimumInteger;
    int32_t decimals = layout.m_MaxDecimals;
    // Drops zeros only where the format has '#': 1.5 with "0.0##" falls from three decimals to
    // one.
    while (decimals > layout.m_MinDecimals && d.At(d.m_Exponent + decimals - 1) == '0')
        --decimals;

    int32_t placeIndex = 0;  // integer places seen so far
    bool afterPoint = false;
    int32_t decimalIndex = 0;
    char16_t quote = 0;
    auto putIntegerDigit = [&](int32_t position) {  // position: digits left of the point, 0-based from the right
        // Positions at or above integerDigits are the leading zeros that '0' places ask for.
        int32_t index = integerDigits - 1 - position;
        out.Put(static_cast<char16_t>(position >= integerDigits ? '0' : d.At(index)));
        if (layout.m_Grouped && position > 0 && position % 3 == 0)
            out.Put(u',');
    };
    for (size_t i = 0; i < section.size(); ++i) {
        char16_t c = section[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                out.Put(c);
            continue;
        }
        switch (c) {
        case '\'':
        case '"':
            quote = c;
            break;
        case '\\':
            if (i + 1 < section.size())
                out.Put(section[++i]);
            break;
        case '0':
        case '#':
            if (layout.m_Scientific && afterPoint && decimalIndex >= layout.m_MaxDecimals)
                break;
            if (!afterPoint) {
                // 1234567 with "#,##0" has 7 digits for 4 places: the first place writes positions
                // 6, 5 and 4 and then its own, 3, and the others write one each, giving 1,234,567.
                int32_t remaining = layout.m_IntegerPlaces - placeIndex;  // places left, this one included
                if (placeIndex == 0)
                    for (int32_t position = shownInteger - 1; position >= remaining; --position)
                        putIntegerDigit(position);  // digits beyond the places go with the first one
                // A place above the shown digits writes nothing, so 5 with "#,##0" prints just 5.
                if (remaining - 1 < shownInteger)
                    putIntegerDigit(remaining - 1);
                ++placeIndex;
            } else {
                if (decimalIndex < decimals)
                    out.Put(static_cast<char16_t>(d.At(d.m_Exponent + decimalIndex)));
                ++decimalIndex;
            }
            break;
        case '.':
            if (!afterPoint && layout.m_Point) {
                // A section such as ".00" has no place to carry the integer digits, so they go out
                // here: 12.5 prints 12.50.
                if (layout.m_IntegerPlaces == 0)
                    for (int32_t position = shownInteger - 1; position >= 0; --position)
                        putIntegerDigit(position);
                afterPoint = true;
                // 3 with "0.#" has no decimals left and prints without a point.
                if (decimals > 0)
                    out.Put(u'.');
            }
            break;
        // Commas have had their effect through the layout and print nothing themselves.
        case ',':
            break;
        case 'E':
        case 'e':
            // Reads the exponent again by the rule ScanSection used. "E+00" shows a sign on any
            // exponent, "E-00" only on a negative one.
            if (layout.m_Scientific) {
                size_t j = i + 1;
                bool plus = false;
                if (j < section.size() && (section[j] == '+' || section[j] == '-')) {
                    plus = section[j] == '+';
                    ++j;
                }
                size_t zeros = j;
                while (zeros < section.size() && section[zeros] == '0')
                    ++zeros;
                if (zeros > j) {
                    PutExponent(out, exponent, c, layout.m_ExponentDigits, plus);
                    i = zeros - 1;
                    break;
                }
            }
            out.Put(c);
            break;
        // Other characters, percent and per-mille signs among them, are copied as they are.
        default:
            out.Put(c);
            break;
        }
    }
}

// Has to run before any digit work, which needs a finite value. The format isn't looked at, so
// even an invalid one yields these words.
bool PutSpecial(Output& out, double value)
{
    if (std::isnan(value)) {
        out.Put("NaN");
        return true;
    }
    if (std::isinf(value)) {
        out.Put(value < 0 ? "-Infinity" : "Infinity");
        return true;
    }
    return false;
}

// A precision of -1 gives each letter its own default. P changes d in place, so pass digits that
// aren't needed afterwards.
void PutStandardFromDigits(Output& out, Digits& d, char16_t letter, int32_t precision, int32_t generalPrecision)
{
    switch (letter) {
    case 'F':
    case 'f':
        PutFixed(out, d, precision < 0 ? 2 : precision, false);
        break;
    case 'N':
    case 'n':
        PutFixed(out, d, precision < 0 ? 2 : precision, true);
        break;
    case 'E':
    case 'e':
        PutScientific(out, d, precision < 0 ? 6 : precision, letter, 3, true);
        break;
    case 'G':
    case 'g':
        // For G, a precision of 0 counts as not given.
        PutGeneral(out, d, precision <= 0 ? generalPrecision : precision, letter == 'G' ? u'E' : u'e');
        break;
    case 'P':
    case 'p':
        // Multiplies by 100 by moving the point: 0.1234 prints as 12.34 %.
        if (!d.IsZero())
            d.m_Exponent += 2;
        PutFixed(out, d, precision < 0 ? 2 : precision, true);
        out.Put(" %");
        break;
    case 'C':
    case 'c': {
        // Rounded first, because the brackets depend on the rounded value: -1234.5 gets them
        // around 1,234.50, while -0.001 rounds to zero and gets none. The sign is then cleared so
        // that PutFixed adds no minus.
        Digits rounded = d;
        rounded.RoundTo(rounded.m_Exponent + (precision < 0 ? 2 : precision));
        bool negative = rounded.m_Negative && !rounded.IsZero();
        rounded.m_Negative = false;
        if (negative)
            out.Put(u'(');
        out.Put(u'\u00A4');
        PutFixed(out, rounded, precision < 0 ? 2 : precision, true);
        if (negative)
            out.Put(u')');
        break;
    }
    default:
        ThrowBadFormatSpecifier();
    }
}

// bytes is the width of the source type and matters only for hexadecimal.
void PutInteger(Output& out, uint64_t magnitude, bool negative, int32_t bytes, std::u16string_view format)
{
    char16_t letter;
    int32_t precision;
    if (!ParseStandard(format, letter, precision)) {
        PutCustom(out, DigitsOfUnsigned(magnitude, negative), format);
        return;
    }
    switch (letter) {
    case 'D':
    case 'd':
    case 'G':
    case 'g':
        // D, and G without a precision, print all digits. D's precision is a minimum, so -5 with
        // D3 is -005. G with a precision goes on to the rounding path.
        if (letter == 'D' || letter == 'd' || precision <= 0) {
            Digits d = DigitsOfUnsigned(magnitude, negative);
            PutMinus(out, d);
            PutIntegerPart(out, d, (letter == 'D' || letter == 'd') ? precision : 0, false);
            return;
        }
        break;
    case 'X':
    case 'x': {
        // Rebuilds the two's complement pattern and cuts it to the type's width: -1 in 2 bytes is
        // FFFF. Eight bytes skip the mask because shifting a 64-bit value by 64 is undefined.
        uint64_t bits = negative ? (~magnitude + 1) : magnitude;
        if (bytes < 8)
            bits &= (uint64_t(1) << (bytes * 8)) - 1;
        const char* hex = letter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        char buffer[16];
        int32_t n = 0;
        do {
            buffer[n++] = hex[bits & 15];
            bits >>= 4;
        } while (bits != 0);
        out.PutRepeated(u'0', precision - n);
        while (n > 0)
            out.Put(static_cast<char16_t>(buffer[--n]));
        return;
    }
    case 'R':
    case 'r':
        ThrowBadFormatSpecifier();
    default:
        break;
    }
    Digits d = DigitsOfUnsigned(magnitude, negative);
    PutStandardFromDigits(out, d, letter, precision, 20);
}

}  // namespace

// ---- formatting ----

void AppendInteger(std::u16string& out, int64_t value, int32_t bytes, std::u16string_view format)
{
    // Negated as unsigned, so INT64_MIN gives 2^63 instead of overflowing.
    uint64_t magnitude = value < 0 ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
    Output o{out};
    PutInteger(o, magnitude, value < 0, bytes, format);
}

void AppendUnsigned(std::u16string& out, uint64_t value, int32_t bytes, std::u16string_view format)
{
    Output o{out};
    PutInteger(o, value, false, bytes, format);
}

void AppendFloating(std::u16string& out, double value, bool single, std::u16string_view format)
{
    Output o{out};
    if (PutSpecial(o, value))
        return;
    // Most formats see the value already rounded to this many digits, which hides binary noise:
    // the double 2.675 lies slightly below that, yet enters as "2675" and rounds up to 2.68.
    int32_t standardDigits = single ? 7 : 15;
    char16_t letter;
    int32_t precision;
    if (!ParseStandard(format, letter, precision)) {
        PutCustom(o, DigitsOfFloating(value, single, standardDigits), format);
        return;
    }
    int32_t digits = standardDigits;
    switch (letter) {
    case 'R':
    case 'r': {
        // 0.1 + 0.2 as a double needs 17 digits to read back, more than 15, so the precision
        // becomes 17 and PutGeneral drops none of them. A plain 0.1 has one digit and stays at 15.
        Digits d = DigitsOfFloating(value, single, 0);
        PutGeneral(o, d, d.m_Count > standardDigits ? standardDigits + 2 : standardDigits, letter == 'R' ? u'E' : u'e');
        return;
    }
    case 'D':
    case 'd':
    case 'X':
    case 'x':
        ThrowBadFormatSpecifier();
    case 'G':
    case 'g':
        // Asking for more than the usual digits brings in two more: 17 for a double, 9 for a
        // float.
        if (precision > standardDigits)
            digits = standardDigits + 2;
        break;
    case 'E':
    case 'e':
        // E prints one digit more than its precision, so the limit is reached one sooner than for
        // G.
        if (precision >= standardDigits)
            digits = standardDigits + 2;
        break;
    default:
        break;
    }
    Digits d = DigitsOfFloating(value, single, digits);
    PutStandardFromDigits(o, d, letter, precision, standardDigits);
}

// Returns false and leaves out untouched for null, reference types and value types not listed
// below, so the caller has to supply text for those.
bool AppendBoxedValue(std::u16string& out, Object* boxed, std::u16string_view format)
{
    if (boxed == nullptr || !boxed->m_Class->IsValueType())
        return false;
    Class* klass = boxed->m_Class;
    if (klass->IsEnum()) {
        String* text = EnumToString(klass, EnumValueOf(boxed), format.data(), format.size());
        out.append(text->View());
        return true;
    }
    const void* p = UnboxAddress(boxed);
    // The kind tells how wide the boxed value is, and the same width goes on as bytes for
    // hexadecimal. Booleans and characters ignore the format.
    switch (klass->GetType()->m_Kind) {
    case TypeKind::Boolean:
        out.append(*static_cast<const bool*>(p) ? u"True" : u"False");
        return true;
    case TypeKind::Char:
        out.push_back(*static_cast<const char16_t*>(p));
        return true;
    case TypeKind::SByte:
        AppendInteger(out, *static_cast<const int8_t*>(p), 1, format);
        return true;
    case TypeKind::Byte:
        AppendUnsigned(out, *static_cast<const uint8_t*>(p), 1, format);
        return true;
    case TypeKind::Int16:
        AppendInteger(out, *static_cast<const int16_t*>(p), 2, format);
        return true;
    case TypeKind::UInt16:
        AppendUnsigned(out, *static_cast<const uint16_t*>(p), 2, format);
        return true;
    case TypeKind::Int32:
        AppendInteger(out, *static_cast<const int32_t*>(p), 4, format);
        return true;
    case TypeKind::UInt32:
        AppendUnsigned(out, *static_cast<const uint32_t*>(p), 4, format);
        return true;
    case TypeKind::Int64:
    case TypeKind::IntPtr:
        AppendInteger(out, *static_cast<const int64_t*>(p), 8, format);
        return true;
    case TypeKind::UInt64:
    case TypeKind::UIntPtr:
        AppendUnsigned(out, *static_cast<const uint64_t*>(p), 8, format);
        return true;
    case TypeKind::Single:
        AppendFloating(out, *static_cast<const float*>(p), true, format);
        return true;
    case TypeKind::Double:
        AppendFloating(out, *static_cast<const double*>(p), false, format);
        return true;
    default:
        return false;
    }
}

namespace {

// A null format becomes an empty one, which ParseStandard reads as G.
std::u16string_view FormatView(const String* format) { return format ? format->View() : std::u16string_view(); }
String* ToScriptString(const std::u16string& text)
{
    return String::NewUtf16(text.data(), static_cast<int32_t>(text.size()));
}

}  // namespace

String* FormatInteger(int64_t value, int32_t bytes, const String* format)
{
    std::u16string text;
    AppendInteger(text, value, bytes, FormatView(format));
    return ToScriptString(text);
}
String* FormatUnsigned(uint64_t value, int32_t bytes, const String* format)
{
    std::u16string text;
    AppendUnsigned(text, value, bytes, FormatView(format));
    return ToScriptString(text);
}
String* FormatFloating(double value, bool single, const String* format)
{
    std::u16string text;
    AppendFloating(text, value, single, FormatView(format));
    return ToScriptString(text);
}

// ---- parsing ----

namespace {

bool IsParseSpace(char16_t c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Only narrows the view; the text isn't copied.
std::u16string_view TrimSpaces(std::u16string_view text)
{
    while (!text.empty() && IsParseSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsParseSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Digits only, after the sign; magnitude saturates past 2^64.
ParseStatus ParseMagnitude(std::u16string_view text, bool& negative, uint64_t& magnitude, bool& overflow)
{
    text = TrimSpaces(text);
    negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Covers blank text and a lone sign. magnitude and overflow are still unset here, so callers
    // must look at the status first.
    if (text.empty())
        return ParseStatus::Format;
    magnitude = 0;
    overflow = false;
    // The scan goes on after an overflow, so a bad character further along still makes the result
    // Format rather than Overflow.
    for (char16_t c : text) {
        if (c < '0' || c > '9')
            return ParseStatus::Format;
        if (magnitude > (UINT64_MAX - 9) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
    }
    return ParseStatus::Ok;
}

// word must be in lower case, since only text is folded.
bool EqualsIgnoreCaseAscii(std::u16string_view text, const char* word)
{
    size_t n = std::strlen(word);
    if (text.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char16_t c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char16_t>(c + 32);
        if (c != static_cast<unsigned char>(word[i]))
            return false;
    }
    return true;
}

}  // namespace

ParseStatus ParseInteger(std::u16string_view text, int64_t minimum, int64_t maximum, int64_t& value) noexcept
{
    value = 0;
    bool negative, overflow;
    uint64_t magnitude;
    ParseStatus status = ParseMagnitude(text, negative, magnitude, overflow);
    if (status != ParseStatus::Ok)
        return status;
    if (overflow)
        return ParseStatus::Overflow;
    if (negative) {
        // The negative side reaches one further: for Int32 the limit is 2147483648, so -2147483648
        // passes and -2147483649 overflows.
        uint64_t limit = minimum < 0 ? ~static_cast<uint64_t>(minimum) + 1 : 0;
        if (magnitude > limit)
            return ParseStatus::Overflow;
        // Negating as unsigned also covers INT64_MIN, whose magnitude doesn't fit an int64_t.
        value = static_cast<int64_t>(~magnitude + 1);
    } else {
        if (magnitude > static_cast<uint64_t>(maximum))
            return ParseStatus::Overflow;
        value = static_cast<int64_t>(magnitude);
    }
    return ParseStatus::Ok;
}

ParseStatus ParseUnsigned(std::u16string_view text, uint64_t maximum, uint64_t& value) noexcept
{
    value = 0;
    bool negative, overflow;
    uint64_t magnitude;
    ParseStatus status = ParseMagnitude(text, negative, magnitude, overflow);
    if (status != ParseStatus::Ok)
        return status;
    // "-0" is accepted as 0; "-1" is an overflow, not a format error.
    if (overflow || magnitude > maximum || (negative && magnitude != 0))
        return ParseStatus::Overflow;
    value = magnitude;
    return ParseStatus::Ok;
}

ParseStatus ParseFloating(std::u16string_view text, bool single, double& value) noexcept
{
    value = 0;
    text = TrimSpaces(text);
    std::u16string_view unsignedText = text;
    bool negative = false;
    if (!unsignedText.empty() && (unsignedText[0] == '-' || unsignedText[0] == '+')) {
        negative = unsignedText[0] == '-';
        unsignedText.remove_prefix(1);
    }
    // Compared with the sign still on, so "-nan" isn't matched here, while "infinity" may carry
    // either sign.
    if (EqualsIgnoreCaseAscii(text, "nan")) {
        value = std::nan("");
        return ParseStatus::Ok;
    }
    if (EqualsIgnoreCaseAscii(unsignedText, "infinity")) {
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return ParseStatus::Ok;
    }
    // Copied to plain ASCII without the group separators, then read by from_chars (exact, and
    // locale-free).
    char buffer[400];
    size_t n = 0;
    // Only a minus is copied, as from_chars doesn't accept a plus.
    if (negative)
        buffer[n++] = '-';
    size_t i = 0;
    int32_t integerDigits = 0, fractionDigits = 0;
    int32_t significantLead = 0;  // integer digits after leading zeros
    bool nonZeroSeen = false;
    for (; i < unsignedText.size(); ++i) {
        char16_t c = unsignedText[i];
        // Commas after the first digit are skipped wherever they stand: "1,234" and "12,34" both
        // read as 1234.
        if (c == ',' && integerDigits > 0)
            continue;
        if (c < '0' || c > '9')
            break;
        // Keeps 40 bytes free for the point and the exponent text added later; a number too long
        // for the rest is reported as Format.
        if (n >= sizeof(buffer) - 40)
            return ParseStatus::Format;
        buffer[n++] = static_cast<char>(c);
        ++integerDigits;
        nonZeroSeen |= c != '0';
        if (nonZeroSeen)
            ++significantLead;
    }
    if (i < unsignedText.size() && unsignedText[i] == '.') {
        buffer[n++] = '.';
        for (++i; i < unsignedText.size() && unsignedText[i] >= '0' && unsignedText[i] <= '9'; ++i) {
            if (n >= sizeof(buffer) - 40)
                return ParseStatus::Format;
            buffer[n++] = static_cast<char>(unsignedText[i]);
            ++fractionDigits;
        }
    }
    if (integerDigits + fractionDigits == 0)
        return ParseStatus::Format;
    int32_t exponent = 0;
    if (i < unsignedText.size() && (unsignedText[i] == 'e' || unsignedText[i] == 'E')) {
        size_t j = i + 1;
        bool exponentNegative = false;
        if (j < unsignedText.size() && (unsignedText[j] == '+' || unsignedText[j] == '-'))
            exponentNegative = unsignedText[j++] == '-';
        size_t digitsStart = j;
        // Once exponent reaches 100000, further digits are read but not added, so it stays below
        // 1000000 and can't overflow.
        for (; j < unsignedText.size() && unsignedText[j] >= '0' && unsignedText[j] <= '9'; ++j)
            if (exponent < 100000)
                exponent = exponent * 10 + (unsignedText[j] - '0');
        if (j == digitsStart)
            return ParseStatus::Format;
        if (exponentNegative)
            exponent = -exponent;
        i = j;
        n += static_cast<size_t>(std::snprintf(buffer + n, sizeof(buffer) - n, "e%d", exponent));
    }
    // Characters left over after the number make the whole text invalid.
    if (i != unsignedText.size())
        return ParseStatus::Format;
    std::from_chars_result result;
    // Read straight into a float, so the value is rounded once and the float's own range decides:
    // 1e39 overflows as a single but not as a double.
    if (single) {
        float f = 0;
        result = std::from_chars(buffer, buffer + n, f);
        value = f;
    } else {
        result = std::from_chars(buffer, buffer + n, value);
    }
    // from_chars gives the same error for both ends of the range, so the size is estimated: 1e400
    // gives 1 + 400, above zero, and overflows; 1e-400 gives -399 and becomes a zero that keeps
    // its sign.
    if (result.ec == std::errc::result_out_of_range) {
        // Too small reads as zero; too large is an overflow.
        if (significantLead + exponent > 0)
            return ParseStatus::Overflow;
        value = negative ? -0.0 : 0.0;
        return ParseStatus::Ok;
    }
    if (result.ec != std::errc() || result.ptr != buffer + n)
        return ParseStatus::Format;
    return ParseStatus::Ok;
}

namespace {

[[noreturn]] void ThrowParseFailure(ParseStatus status, const char* typeName)
{
    if (status == ParseStatus::Overflow) {
        // The article follows the first letter: "an Int32", "a Single".
        std::string message = std::string("Value was either too large or too small for ") +
                              (typeName[0] == 'I' ? "an " : "a ") + typeName + ".";
        ThrowOverflow(message.c_str());
    }
    ThrowFormat("Input string was not in a correct format.");
}

}  // namespace

int32_t ParseInt32(const String* text)
{
    if (text == nullptr)
        ThrowArgumentNull("s");
    int64_t value;
    ParseStatus status = ParseInteger(text->View(), INT32_MIN, INT32_MAX, value);
    if (status != ParseStatus::Ok)
        ThrowParseFailure(status, "Int32");
    // ParseInteger has already checked the range, so the cast loses nothing.
    return static_cast<int32_t>(value);
}

// Null and bad text both give false and 0, without an exception; whether it was a format error or
// an overflow is not passed on.
bool TryParseInt32(const String* text, int32_t& value) noexcept
{
    int64_t parsed = 0;
    bool ok = text != nullptr && ParseInteger(text->View(), INT32_MIN, INT32_MAX, parsed) == ParseStatus::Ok;
    value = ok ? static_cast<int32_t>(parsed) : 0;
    return ok;
}

int64_t ParseInt64(const String* text)
{
    if (text == nullptr)
        ThrowArgumentNull("s");
    int64_t value;
    ParseStatus status = ParseInteger(text->View(), INT64_MIN, INT64_MAX, value);
    if (status != ParseStatus::Ok)
        ThrowParseFailure(status, "Int64");
    return value;
}

float ParseSingle(const String* text)
{
    if (text == nullptr)
        ThrowArgumentNull("s");
    double value;
    ParseStatus status = ParseFloating(text->View(), true, value);
    if (status != ParseStatus::Ok)
        ThrowParseFailure(status, "Single");
    // ParseFloating produced the value from a float, so narrowing it back is exact.
    return static_cast<float>(value);
}

bool TryParseSingle(const String* text, float& value) noexcept
{
    double parsed = 0;
    bool ok = text != nullptr && ParseFloating(text->View(), true, parsed) == ParseStatus::Ok;
    value = ok ? static_cast<float>(parsed) : 0.0f;
    return ok;
}

double ParseDouble(const String* text)
{
    if (text == nullptr)
        ThrowArgumentNull("s");
    double value;
    ParseStatus status = ParseFloating(text->View(), false, value);
    if (status != ParseStatus::Ok)
        ThrowParseFailure(status, "Double");
    return value;
}

}  // namespace Transil
