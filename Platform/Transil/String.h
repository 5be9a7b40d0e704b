#pragma once
// System.String: UTF-16 code units with an int32 length, immutable.
#include <initializer_list>
#include <string>
#include <string_view>

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/CoreClasses.h"

namespace Transil {

// System.StringSplitOptions.
enum class StringSplitOptions : int32_t { None = 0, RemoveEmptyEntries = 1 };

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
    String* SubstringFrom(int32_t start) const;

    // Ordinal searches and tests (unit by unit, no culture). A null argument raises
    // ArgumentNullException where the class library raises it.
    int32_t IndexOf(char16_t unit, int32_t start = 0) const noexcept;
    int32_t IndexOfString(const String* value) const { return IndexOfStringFrom(value, 0); }
    int32_t IndexOfStringFrom(const String* value, int32_t start) const;
    int32_t LastIndexOf(char16_t unit) const noexcept;
    int32_t LastIndexOfString(const String* value) const;
    int32_t IndexOfAny(Array<char16_t>* units) const;
    bool Contains(const String* value) const;
    bool StartsWith(const String* prefix) const noexcept;
    bool EndsWith(const String* suffix) const noexcept;
    bool StartsWithChecked(const String* prefix) const;  // script StartsWith: null raises
    bool EndsWithChecked(const String* suffix) const;

    // New strings. Case changes are invariant (Unicode.h); Trim takes White_Space units, or the
    // given ones.
    String* ToLower() const;
    String* ToUpper() const;
    String* Trim() const;
    String* TrimChars(Array<char16_t>* units) const;
    String* TrimStart(Array<char16_t>* units) const;
    String* TrimEnd(Array<char16_t>* units) const;
    // Replace(old, new): every ordinal occurrence; a null or empty `old` raises, a null `new`
    // removes.
    String* Replace(const String* oldValue, const String* newValue) const;
    String* ReplaceChar(char16_t oldUnit, char16_t newUnit) const;
    String* Insert(int32_t start, const String* value) const;
    String* Remove(int32_t start, int32_t count) const;
    String* RemoveFrom(int32_t start) const;
    String* PadLeft(int32_t width, char16_t pad) const;
    String* PadRight(int32_t width, char16_t pad) const;
    // Split at any of the units (null or empty: at white space) or strings (in the order given, the
    // first matching at each place).
    Array<String*>* Split(Array<char16_t>* separators, StringSplitOptions options = StringSplitOptions::None) const;
    Array<String*>* SplitStrings(Array<String*>* separators, StringSplitOptions options) const;
    Array<String*>* SplitChars(Array<char16_t>* separators) const { return Split(separators); }
    Array<String*>* Split(char16_t separator) const;
    // Join: null items join as empty text; a null separator as empty.
    static String* Join(const String* separator, Array<String*>* values);
    static String* JoinObjects(const String* separator, Array<Object*>* values);
    static String* ConcatArray(Array<String*>* values) { return Join(nullptr, values); }

    // Composite formatting: "{index[,alignment][:format]}", "{{" and "}}" for braces. Arguments
    // format through their formats (numbers, enums, anything with a ToString(string) record),
    // else ToString; null is empty. A bad item raises FormatException.
    static String* Format(const String* format, Array<Object*>* arguments);
    static String* Format1(const String* format, Object* a) { return FormatObjects(format, {a}); }
    static String* Format2(const String* format, Object* a, Object* b) { return FormatObjects(format, {a, b}); }
    static String* Format3(const String* format, Object* a, Object* b, Object* c)
    {
        return FormatObjects(format, {a, b, c});
    }
    static String* FormatObjects(const String* format, std::initializer_list<Object*> arguments);
    // From C++: values are boxed, C strings become strings.
    template <class... A>
    static String* Format(const char* format, const A&... arguments)
    {
        return FormatObjects(New(format), {FormatArgument(arguments)...});
    }
    template <class A>
    static Object* FormatArgument(const A& value)
    {
        if constexpr (std::is_same_v<A, std::nullptr_t>)
            return nullptr;
        else if constexpr (kIsObjectPointer<A>)
            return const_cast<Object*>(static_cast<const Object*>(value));
        else if constexpr (std::is_convertible_v<const A&, const char*>)
            return New(static_cast<const char*>(value));
        else
            return BoxValue(value);
    }
    // One string object per distinct text, kept for the life of the process (literals).
    static String* Intern(const char* utf8);
};

// Units a UTF-8 text converts to, and the conversion into a buffer of at least that size.
size_t Utf16LengthOfUtf8(const char* utf8, size_t byteLength) noexcept;

// Composite formatting into a buffer (String.Format, StringBuilder.AppendFormat).
void AppendComposite(std::u16string& out, std::u16string_view format, Object* const* arguments, int32_t count);
// One argument in a format, as composite formatting does.
void AppendFormatted(std::u16string& out, Object* argument, std::u16string_view format);
void Utf8ToUtf16(const char* utf8, size_t byteLength, char16_t* out) noexcept;
std::string Utf16ToUtf8(const char16_t* units, size_t length);

}  // namespace Transil

TRANSIL_DECLARE_ENUM(Transil::StringSplitOptions);
