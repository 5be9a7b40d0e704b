#include "Platform/Transil/String.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"

namespace Transil {

TRANSIL_DEFINE_CLASS(String, "System", "String", "mscorlib", Object)
{
    b.Flags(kClassSealed | kClassSerializable | kClassPointerFree);
    TRANSIL_FIELD(m_Length).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_FirstChar).Flags(kFieldPrivate);
    b.Method<&String::Length>("get_Length");
    b.Method<&String::At>("get_Chars");
    b.Method<&String::EqualsImpl>("Equals");
    b.Method<&String::GetHashCodeImpl>("GetHashCode");
    b.Method<&String::ToStringImpl>("ToString");
    b.Method<&String::Substring>("Substring");
    b.Method<static_cast<bool (*)(const String*) noexcept>(&String::IsNullOrEmpty)>("IsNullOrEmpty");
    b.Method<&String::Concat>("Concat");
}

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at p (p < end); returns the code point (kReplacement when invalid)
// and advances p past it.
uint32_t DecodeUtf8(const unsigned char*& p, const unsigned char* end)
{
    unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int extra;
    uint32_t code, minimum;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        code = c & 0x1F;
        minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        code = c & 0x0F;
        minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        code = c & 0x07;
        minimum = 0x10000;
    } else
        return kReplacement;
    for (int i = 0; i < extra; ++i) {
        if (p >= end || (*p & 0xC0) != 0x80)
            return kReplacement;
        code = (code << 6) | (*p++ & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return kReplacement;
    return code;
}

std::mutex g_InternMutex;

}  // namespace

size_t Utf16LengthOfUtf8(const char* utf8, size_t byteLength) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    const auto* end = p + byteLength;
    size_t units = 0;
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            ++units;
            continue;
        }
        units += DecodeUtf8(p, end) >= 0x10000 ? 2 : 1;
    }
    return units;
}

void Utf8ToUtf16(const char* utf8, size_t byteLength, char16_t* out) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    const auto* end = p + byteLength;
    while (p < end) {
        // ASCII runs, eight bytes at a time.
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull)
                break;
            for (int i = 0; i < 8; ++i)
                out[i] = p[i];
            out += 8;
            p += 8;
        }
        if (p >= end)
            break;
        if (*p < 0x80) {
            *out++ = *p++;
            continue;
        }
        uint32_t code = DecodeUtf8(p, end);
        if (code >= 0x10000) {
            code -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (code >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(code);
        }
    }
}

std::string Utf16ToUtf8(const char16_t* units, size_t length)
{
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        uint32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = kReplacement;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

String* String::Allocate(int32_t length)
{
    if (length < 0)
        ThrowArgumentOutOfRange("length");
    size_t bytes = sizeof(Object) + sizeof(int32_t) + (static_cast<size_t>(length) + 1) * sizeof(char16_t);
    void* block = Heap::AllocateAtomic(bytes);
    if (block == nullptr)
        ThrowOutOfMemory();
    String* string = static_cast<String*>(block);
    string->m_Class = StaticClass();
    string->m_Length = length;
    return string;
}

String* String::New(const char* utf8)
{
    if (utf8 == nullptr)
        return nullptr;
    return New(utf8, std::strlen(utf8));
}

String* String::New(const char* utf8, size_t byteLength)
{
    if (utf8 == nullptr)
        return nullptr;
    size_t units = Utf16LengthOfUtf8(utf8, byteLength);
    if (units > 0x7FFFFFF0u)
        ThrowOutOfMemory();
    String* string = Allocate(static_cast<int32_t>(units));
    Utf8ToUtf16(utf8, byteLength, string->MutableChars());
    return string;
}

String* String::NewUtf16(const char16_t* units, int32_t length)
{
    if (units == nullptr)
        return length == 0 ? Empty() : nullptr;
    String* string = Allocate(length);
    std::memcpy(string->MutableChars(), units, static_cast<size_t>(length) * sizeof(char16_t));
    return string;
}

String* String::Empty()
{
    static String* empty = Intern("");
    return empty;
}

String* String::Intern(const char* utf8)
{
    if (utf8 == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_InternMutex);
    static auto* table = new std::unordered_map<std::string, uint32_t>();
    auto found = table->find(utf8);
    if (found != table->end())
        return static_cast<String*>(GCHandleTarget(found->second));
    String* string = New(utf8);
    (*table)[utf8] = GCHandleNew(string);
    return string;
}

char16_t String::At(int32_t index) const
{
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(m_Length))
        ThrowIndexOutOfRange();
    return Chars()[index];
}

std::string String::ToUtf8(const String* string)
{
    if (string == nullptr)
        return std::string();
    return Utf16ToUtf8(string->Chars(), static_cast<size_t>(string->m_Length));
}

bool String::Equals(const String* a, const String* b) noexcept
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->m_Length != b->m_Length)
        return false;
    return std::memcmp(a->Chars(), b->Chars(), static_cast<size_t>(a->m_Length) * sizeof(char16_t)) == 0;
}

int32_t String::GetHashCode() const noexcept
{
    uint32_t hash = 2166136261u;  // FNV-1a over the units
    for (int32_t i = 0; i < m_Length; ++i) {
        hash ^= Chars()[i];
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

int32_t String::CompareOrdinal(const String* a, const String* b) noexcept
{
    if (a == b)
        return 0;
    if (a == nullptr)
        return -1;
    if (b == nullptr)
        return 1;
    int32_t common = a->m_Length < b->m_Length ? a->m_Length : b->m_Length;
    for (int32_t i = 0; i < common; ++i)
        if (a->Chars()[i] != b->Chars()[i])
            return a->Chars()[i] < b->Chars()[i] ? -1 : 1;
    return a->m_Length == b->m_Length ? 0 : (a->m_Length < b->m_Length ? -1 : 1);
}

String* String::Concat(const String* a, const String* b)
{
    int32_t la = a ? a->m_Length : 0, lb = b ? b->m_Length : 0;
    if (static_cast<int64_t>(la) + lb > 0x7FFFFFF0)
        ThrowOutOfMemory();
    String* string = Allocate(la + lb);
    if (la)
        std::memcpy(string->MutableChars(), a->Chars(), static_cast<size_t>(la) * 2);
    if (lb)
        std::memcpy(string->MutableChars() + la, b->Chars(), static_cast<size_t>(lb) * 2);
    return string;
}

String* String::Substring(int32_t start, int32_t length) const
{
    if (start < 0 || start > m_Length)
        ThrowArgumentOutOfRange("startIndex");
    if (length < 0 || length > m_Length - start)
        ThrowArgumentOutOfRange("length");
    return NewUtf16(Chars() + start, length);
}

int32_t String::IndexOf(char16_t unit, int32_t start) const noexcept
{
    for (int32_t i = start < 0 ? 0 : start; i < m_Length; ++i)
        if (Chars()[i] == unit)
            return i;
    return -1;
}

bool String::StartsWith(const String* prefix) const noexcept
{
    if (prefix == nullptr || prefix->m_Length > m_Length)
        return false;
    return std::memcmp(Chars(), prefix->Chars(), static_cast<size_t>(prefix->m_Length) * 2) == 0;
}

}  // namespace Transil
