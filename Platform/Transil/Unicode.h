#pragma once
// Character classes and case mappings of UTF-16 units, the same on every machine (no locale): the
// simple (one unit to one unit) mappings of the Latin, Greek, Cyrillic, Armenian, Roman numeral,
// circled and fullwidth letters; other units map to themselves. Letters of caseless scripts
// (CJK, kana, Hangul, Hebrew, Arabic, Thai, Devanagari) count as letters.
#include <cstdint>

namespace Transil {

char16_t ToUpperInvariant(char16_t c) noexcept;
char16_t ToLowerInvariant(char16_t c) noexcept;
bool IsWhiteSpace(char16_t c) noexcept;  // the White_Space property
bool IsDigit(char16_t c) noexcept;       // decimal digits of the common scripts
bool IsLetter(char16_t c) noexcept;
bool IsUpper(char16_t c) noexcept;
bool IsLower(char16_t c) noexcept;
bool IsLetterOrDigit(char16_t c) noexcept;
bool IsPunctuation(char16_t c) noexcept;

}  // namespace Transil
