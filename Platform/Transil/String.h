#pragma once
// System.String: UTF-16 code units with an int32 length, immutable.
#include <string>
#include <string_view>

#include "Platform/Transil/ClassRecord.h"

namespace Transil {

struct String : Object {
    TRANSIL_CLASS(String);
    int32_t m_Length;      // 16
    char16_t m_FirstChar;  // 20: the units follow, then a 0 unit

    // From UTF-8: a NUL-terminated text, or `byteLength` bytes (NULs kept); null gives null.
    // Invalid sequences become U+FFFD.
    static String* New(const char* utf8);
    static String* New(const char* utf8, size_t byteLength);
    static String* New(std::string_view utf8) { return New(utf8.data(), utf8.size()); }
    static String* NewUtf16(const char16_t* units, int32_t length);
    static String* Empty();
    // A new string of `length` units, all 0, to be filled before it is shared.
    static String* Allocate(int32_t length);

    int32_t Length() const noexcept { return m_Length; }
    const char16_t* Chars() const noexcept { return &m_FirstChar; }
    char16_t* MutableChars() noexcept { return &m_FirstChar; }
    char16_t At(int32_t index) const;  // IndexOutOfRangeException outside [0, Length)
    std::u16string_view View() const noexcept { return {Chars(), static_cast<size_t>(m_Length)}; }

    // UTF-8 text of a string; null gives "". Unpaired surrogates become U+FFFD.
    static std::string ToUtf8(const String* string);
    std::string ToUtf8() const { return ToUtf8(this); }

    static bool Equals(const String* a, const String* b) noexcept;  // ordinal; two nulls are equal
    bool Equals(const String* other) const noexcept { return Equals(this, other); }
    int32_t GetHashCode() const noexcept;
    bool EqualsImpl(Object* other) { return other && other->m_Class == m_Class && Equals(static_cast<String*>(other)); }
    int32_t GetHashCodeImpl() { return GetHashCode(); }
    String* ToStringImpl() { return this; }
    static int32_t CompareOrdinal(const String* a, const String* b) noexcept;
    static bool IsNullOrEmpty(const String* string) noexcept { return string == nullptr || string->m_Length == 0; }
    static String* Concat(const String* a, const String* b);
    String* Substring(int32_t start, int32_t length) const;
    int32_t IndexOf(char16_t unit, int32_t start = 0) const noexcept;
    bool StartsWith(const String* prefix) const noexcept;
    // One string object per distinct text, kept for the life of the process (literals).
    static String* Intern(const char* utf8);
};

// Units a UTF-8 text converts to, and the conversion into a buffer of at least that size.
size_t Utf16LengthOfUtf8(const char* utf8, size_t byteLength) noexcept;
void Utf8ToUtf16(const char* utf8, size_t byteLength, char16_t* out) noexcept;
std::string Utf16ToUtf8(const char16_t* units, size_t length);

}  // namespace Transil
