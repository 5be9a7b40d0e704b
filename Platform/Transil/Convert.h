#pragma once
// System.Convert, its Base64 part: the standard alphabet of RFC 4648 with '=' padding and no line
// breaks. Decoding skips white space and takes several padded texts joined end to end (padding may
// close any group of four characters); anything else raises FormatException.
// System.BitConverter: numbers to and from their little-endian bytes (the byte order of every machine
// this runs on), and bytes as "0A-FF" text.
#include <cstring>
#include <type_traits>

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

struct BitConverter : Object {
    TRANSIL_CLASS(BitConverter);
    static constexpr bool IsLittleEndian = true;
    static bool get_IsLittleEndian() { return IsLittleEndian; }

    // The value's bytes, lowest first.
    template <class T>
    static Array<uint8_t>* GetBytes(T value)
    {
        static_assert(std::is_arithmetic_v<T>, "numbers and booleans");
        auto* bytes = Array<uint8_t>::New(static_cast<int32_t>(sizeof(T)));
        std::memcpy(bytes->Data(), &value, sizeof(T));
        return bytes;
    }
    // The value in value[startIndex...]. ArgumentNullException for null, ArgumentOutOfRangeException for a
    // start outside the array, ArgumentException when fewer bytes than the value's follow it.
    template <class T>
    static T To(Array<uint8_t>* value, int32_t startIndex)
    {
        CheckRange(value, startIndex, static_cast<int32_t>(sizeof(T)));
        T result;
        std::memcpy(&result, value->Data() + startIndex, sizeof(T));
        return result;
    }
    static int16_t ToInt16(Array<uint8_t>* value, int32_t startIndex) { return To<int16_t>(value, startIndex); }
    static uint16_t ToUInt16(Array<uint8_t>* value, int32_t startIndex) { return To<uint16_t>(value, startIndex); }
    static int32_t ToInt32(Array<uint8_t>* value, int32_t startIndex) { return To<int32_t>(value, startIndex); }
    static uint32_t ToUInt32(Array<uint8_t>* value, int32_t startIndex) { return To<uint32_t>(value, startIndex); }
    static int64_t ToInt64(Array<uint8_t>* value, int32_t startIndex) { return To<int64_t>(value, startIndex); }
    static uint64_t ToUInt64(Array<uint8_t>* value, int32_t startIndex) { return To<uint64_t>(value, startIndex); }
    static float ToSingle(Array<uint8_t>* value, int32_t startIndex) { return To<float>(value, startIndex); }
    static double ToDouble(Array<uint8_t>* value, int32_t startIndex) { return To<double>(value, startIndex); }
    static bool ToBoolean(Array<uint8_t>* value, int32_t startIndex)
    {
        CheckRange(value, startIndex, 1);
        return value->Data()[startIndex] != 0;
    }
    // "0A-FF-10": each byte as two upper-case hexadecimal digits, joined by '-'; "" for no bytes.
    static String* ToString(Array<uint8_t>* value);
    static String* ToString(Array<uint8_t>* value, int32_t startIndex, int32_t length);

private:
    static void CheckRange(Array<uint8_t>* value, int32_t startIndex, int32_t size);
};

}  // namespace Transil
