#pragma once
// Number text in the invariant culture ("." decimal point, "," group separator, no locale read):
// ToString, the standard formats (C, D, E, F, G, N, P, R, X with a precision of 0-99) and the custom
// ones ("0", "#", ".", ",", "%", "E+0", quotes, "\", sections split by ";"), and parsing.
//
// Floating values are first taken to a fixed number of significant digits, 7 for a float and 15
// for a double (9 and 17 for "R" and for "G"/"E" asking for more), correctly rounded from the
// binary value; a format then rounds those digits half away from zero. So 2.675f prints "2.68" in
// "F2" and 0.1f prints "0.1000000000" in "F10", the same on every machine. A value that rounds to
// zero prints without a minus sign.
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Transil/Object.h"

namespace Transil {

// Appends the text of a value in `format` (empty: "G"); a bad format raises FormatException.
// `bytes` is the width of the integer type, for "X" of negative values.
void AppendInteger(std::u16string& out, int64_t value, int32_t bytes, std::u16string_view format);
void AppendUnsigned(std::u16string& out, uint64_t value, int32_t bytes, std::u16string_view format);
void AppendFloating(std::u16string& out, double value, bool single, std::u16string_view format);
// A boxed primitive (Boolean, Char and the numbers) or enum in the format; false for other objects.
bool AppendBoxedValue(std::u16string& out, Object* boxed, std::u16string_view format);

// The text of a number as a new string; a null format is "G".
String* FormatInteger(int64_t value, int32_t bytes, const String* format = nullptr);
String* FormatUnsigned(uint64_t value, int32_t bytes, const String* format = nullptr);
String* FormatFloating(double value, bool single, const String* format = nullptr);
template <class T>
String* NumberToString(T value, const String* format = nullptr)
{
    if constexpr (std::is_floating_point_v<T>)
        return FormatFloating(value, sizeof(T) == 4, format);
    else if constexpr (std::is_signed_v<T>)
        return FormatInteger(value, sizeof(T), format);
    else
        return FormatUnsigned(value, sizeof(T), format);
}

// Parsing. Integers: optional white space, an optional sign, decimal digits. Floating values also
// take "," groups in the integer part, a fraction, an exponent, and "Infinity", "-Infinity",
// "NaN" (any case).
enum class ParseStatus : uint8_t { Ok, Format, Overflow };
ParseStatus ParseInteger(std::u16string_view text, int64_t minimum, int64_t maximum, int64_t& value) noexcept;
ParseStatus ParseUnsigned(std::u16string_view text, uint64_t maximum, uint64_t& value) noexcept;
ParseStatus ParseFloating(std::u16string_view text, bool single, double& value) noexcept;

// Int32.Parse and Single.Parse: ArgumentNullException for null, FormatException and
// OverflowException with the class library's texts. TryParse gives false and 0 instead.
int32_t ParseInt32(const String* text);
bool TryParseInt32(const String* text, int32_t& value) noexcept;
float ParseSingle(const String* text);
bool TryParseSingle(const String* text, float& value) noexcept;
double ParseDouble(const String* text);
int64_t ParseInt64(const String* text);

}  // namespace Transil
