#pragma once
// UTF-8 <-> UTF-16 for the script bridge and the immediate-mode GUI, lenient where text is merely odd and
// strict where it is broken: surrogate code points met in UTF-8 become U+FFFD, an unpaired surrogate met in
// UTF-16 is written as the three-byte form of its own value, and a UTF-8 sequence that is not well formed
// (a bad lead or trail byte, an overlong or out-of-range form, or input ending inside a sequence) stops the
// conversion.
#include <cstddef>

// count: in, the room of characters (in UTF-16 units); out, the units written. False, with count 0, on
// ill-formed input or when the room runs out.
bool ConvertUTF8ToUTF16(const char* bytes, size_t length, char16_t* characters, size_t& count);
// length: in, the room of bytes; out, the bytes written (one to four a code point). False, with length 0,
// when the room runs out.
bool ConvertUTF16ToUTF8(const char16_t* characters, size_t count, char* bytes, size_t& length);
