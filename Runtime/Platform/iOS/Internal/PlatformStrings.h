#pragma once
// Conversions between engine strings and the platform's strings. The platform stand-in keeps its text as
// std::string holding UTF-8, so a platform string here is a std::string that is valid UTF-8 (it has no nil).
#include <cstddef>
#include <string>

// True when the `length` bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUTF8Text(const char* bytes, size_t length);

// A copy of the platform string; text that is not valid UTF-8 has no UTF-8 form and gives "".
std::string StdStringFromNSString(const std::string& platformString);
// The platform string of the zero-terminated text; null, or text that is not valid UTF-8, gives "".
std::string NSStringFromUTF8(const char* utf8);
// NSStringFromUTF8 of the string's characters (up to its first NUL).
std::string NSStringFromStdString(const std::string& string);
