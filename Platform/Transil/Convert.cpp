#include "Platform/Transil/Convert.h"

#include <cstring>
#include <string>

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

namespace Transil {

TRANSIL_DEFINE_CLASS(Convert, "System", "Convert", "mscorlib", Object)
{
    b.Flags(kClassAbstract | kClassSealed);
    TRANSIL_OVERLOAD(ToBase64String, String * (*)(Array<uint8_t>*));
    TRANSIL_OVERLOAD(ToBase64String, String * (*)(Array<uint8_t>*, int32_t, int32_t));
    TRANSIL_METHOD(FromBase64String);
}

TRANSIL_DEFINE_CLASS(BitConverter, "System", "BitConverter", "mscorlib", Object)
{
    b.Flags(kClassAbstract | kClassSealed);
    TRANSIL_METHOD(get_IsLittleEndian);
    b.Method<&BitConverter::GetBytes<bool>>("GetBytes");
    b.Method<&BitConverter::GetBytes<int16_t>>("GetBytes");
    b.Method<&BitConverter::GetBytes<uint16_t>>("GetBytes");
    b.Method<&BitConverter::GetBytes<int32_t>>("GetBytes");
    b.Method<&BitConverter::GetBytes<uint32_t>>("GetBytes");
    b.Method<&BitConverter::GetBytes<int64_t>>("GetBytes");
    b.Method<&BitConverter::GetBytes<uint64_t>>("GetBytes");
    b.Method<&BitConverter::GetBytes<float>>("GetBytes");
    b.Method<&BitConverter::GetBytes<double>>("GetBytes");
    TRANSIL_METHOD(ToBoolean);
    TRANSIL_METHOD(ToInt16);
    TRANSIL_METHOD(ToUInt16);
    TRANSIL_METHOD(ToInt32);
    TRANSIL_METHOD(ToUInt32);
    TRANSIL_METHOD(ToInt64);
    TRANSIL_METHOD(ToUInt64);
    TRANSIL_METHOD(ToSingle);
    TRANSIL_METHOD(ToDouble);
    TRANSIL_OVERLOAD(ToString, String * (*)(Array<uint8_t>*));
    TRANSIL_OVERLOAD(ToString, String * (*)(Array<uint8_t>*, int32_t, int32_t));
}

void BitConverter::CheckRange(Array<uint8_t>* value, int32_t startIndex, int32_t size)
{
    if (value == nullptr)
        ThrowArgumentNull("value");
    if (startIndex < 0 || startIndex >= value->Length())
        ThrowArgumentOutOfRange("startIndex");
    if (value->Length() - startIndex < size)
        ThrowArgument(
            "Destination array is not long enough to copy all the items in the collection. Check array "
            "index and length.");
}

String* BitConverter::ToString(Array<uint8_t>* value)
{
    if (value == nullptr)
        ThrowArgumentNull("value");
    return ToString(value, 0, value->Length());
}

String* BitConverter::ToString(Array<uint8_t>* value, int32_t startIndex, int32_t length)
{
    if (value == nullptr)
        ThrowArgumentNull("value");
    if (startIndex < 0 || length < 0 || startIndex > value->Length() - length)
        ThrowArgumentOutOfRange(startIndex < 0 || startIndex > value->Length() ? "startIndex" : "length");
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int32_t i = 0; i < length; ++i) {
        if (i > 0)
            text += '-';
        uint8_t byte = value->Data()[startIndex + i];
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return String::New(std::string_view(text));
}

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kPad = -2;
constexpr int8_t kSpace = -3;

// Base64 value of each character below 128: -1 not Base64, kPad '=', kSpace white space.
struct DecodeTable {
    int8_t values[128];
    constexpr DecodeTable() : values()
    {
        for (int8_t& value : values)
            value = -1;
        for (int8_t i = 0; i < 64; ++i)
            values[static_cast<unsigned char>(kAlphabet[i])] = i;
        values[static_cast<unsigned char>('=')] = kPad;
        for (char c : {' ', '\t', '\r', '\n'})
            values[static_cast<unsigned char>(c)] = kSpace;
    }
};
constexpr DecodeTable kDecode;

}  // namespace

std::u16string Convert::EncodeBase64(const uint8_t* bytes, size_t length)
{
    std::u16string text;
    text.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        uint32_t group = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        text += kAlphabet[group >> 18];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kAlphabet[group & 63];
    }
    if (i < length) {
        uint32_t group = uint32_t(bytes[i]) << 16 | (i + 1 < length ? uint32_t(bytes[i + 1]) << 8 : 0);
        text += kAlphabet[group >> 18];
        text += kAlphabet[(group >> 12) & 63];
        text += i + 1 < length ? kAlphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

bool Convert::DecodeBase64(std::u16string_view text, std::string& bytes)
{
    bytes.clear();
    bytes.reserve(text.size() / 4 * 3);
    int8_t group[4];
    int32_t count = 0;
    for (char16_t c : text) {
        int8_t value = c < 128 ? kDecode.values[c] : -1;
        if (value == kSpace)
            continue;
        if (value == -1)
            return false;
        group[count++] = value;
        if (count < 4)
            continue;
        count = 0;
        // Padding may stand in the last two places only, and a padded third place needs a padded fourth.
        if (group[0] == kPad || group[1] == kPad || (group[2] == kPad && group[3] != kPad))
            return false;
        uint32_t bits = uint32_t(group[0]) << 18 | uint32_t(group[1]) << 12;
        bytes += static_cast<char>(bits >> 16);
        if (group[2] == kPad)
            continue;
        bits |= uint32_t(group[2]) << 6;
        bytes += static_cast<char>((bits >> 8) & 0xFF);
        if (group[3] == kPad)
            continue;
        bits |= uint32_t(group[3]);
        bytes += static_cast<char>(bits & 0xFF);
    }
    return count == 0;
}

String* Convert::ToBase64String(Array<uint8_t>* inArray)
{
    if (inArray == nullptr)
        ThrowArgumentNull("inArray");
    return ToBase64String(inArray, 0, inArray->Length());
}

String* Convert::ToBase64String(Array<uint8_t>* inArray, int32_t offset, int32_t length)
{
    if (inArray == nullptr)
        ThrowArgumentNull("inArray");
    if (offset < 0)
        ThrowArgumentOutOfRange("offset", "Value must be positive.");
    if (length < 0)
        ThrowArgumentOutOfRange("length",
                                "Index was out of range. Must be non-negative and less than the size of "
                                "the collection.");
    if (offset > inArray->Length() - length)
        ThrowArgumentOutOfRange("offset", "Offset and length must refer to a position in the string.");
    std::u16string text = EncodeBase64(inArray->Data() + offset, static_cast<size_t>(length));
    return String::NewUtf16(text.data(), static_cast<int32_t>(text.size()));
}

Array<uint8_t>* Convert::FromBase64String(String* s)
{
    if (s == nullptr)
        ThrowArgumentNull("s");
    std::string bytes;
    if (!DecodeBase64(s->View(), bytes))
        ThrowFormat(
            "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two "
            "padding characters, or an illegal character among the padding characters.");
    Array<uint8_t>* array = Array<uint8_t>::New(static_cast<int32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(array->Data(), bytes.data(), bytes.size());
    return array;
}

}  // namespace Transil
