#pragma once
// System.Convert, its Base64 part: the standard alphabet of RFC 4648 with '=' padding and no line
// breaks. Decoding skips white space and takes several padded texts joined end to end (padding may
// close any group of four characters); anything else raises FormatException.
#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"

namespace Transil {

struct Convert : Object {
    TRANSIL_CLASS(Convert);
    static String* ToBase64String(Array<uint8_t>* inArray);
    static String* ToBase64String(Array<uint8_t>* inArray, int32_t offset, int32_t length);
    static Array<uint8_t>* FromBase64String(String* s);

    // The same over plain memory, for C++ callers.
    static std::u16string EncodeBase64(const uint8_t* bytes, size_t length);
    // False when the text is not Base64.
    static bool DecodeBase64(std::u16string_view text, std::string& bytes);
};

}  // namespace Transil
