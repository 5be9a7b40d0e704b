#pragma once
// String comparison and conversion, hex and version-number text.
#include "Runtime/Foundation/LabeledString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

bool StartsWith(std::string_view text, std::string_view prefix);
// Byte-wise, with strcmp's results (0 when equal). A null pointer compares as the empty string.
int CompareStrings(const char* a, const char* b);
// As CompareStrings with only 'A' to 'Z' folded to lower case.
int CompareStringsIgnoreCase(const char* a, const char* b);
// A copy with 'A' to 'Z' lowered; every other byte is kept.
LabeledString ToLower(std::string_view text);
// The same, in place over [text, text + length).
void ToLowerInPlace(char* text, size_t length);

// a, then the separator only when both a and b are non-empty, then b.
LabeledString JoinWithSeparator(std::string_view a, std::string_view separator, std::string_view b);
LabeledString ConcatCStrings(const char* a, const char* b);
LabeledString ConcatStringAndCString(std::string_view text, const char* suffix);

// Decimal text to integer as atol reads it (leading blanks, a sign, digits); saturates instead of overflowing.
long StringToLong(const char* text);
// "%i".
LabeledString IntToString(int value);
// An optional sign, digits, optionally "." and more digits (no exponent), accumulated in double precision.
// The number of characters read is stored in consumed when it is not null.
float StringToFloat(const char* text, int* consumed = nullptr);

// count bytes from 2 x count hex digits of either case. Digits are not validated (other characters give
// arbitrary values), but the text is never read past its terminating NUL: when it ends early the missing
// bytes are 0 and the result is false.
bool HexStringToBytes(const char* text, size_t count, uint8_t* out);
// 2 x count lower-case hex digits.
LabeledString BytesToHexString(const void* bytes, size_t count);

// "major.minor.revision", a type letter and a build number, packed so that later versions compare greater
// as unsigned integers: "5.0.2p2" gives 0x0502A002.
uint32_t VersionStringToNumber(const char* text);
