/*
 * Implements an immutable-style UTF-16 string object together with its UTF-8 conversions, intern
 * table, searching, editing, splitting and composite formatting. Text from UTF-8 is measured
 * first, then allocated at its exact size and filled, so the measuring and converting functions
 * must agree on every input. Lengths and indexes count UTF-16 units, so a character outside the
 * basic plane counts as two. Operations leave their receiver unchanged and several return that
 * same object when nothing would differ, so callers must not write into a result. Formatting
 * builds a std::u16string and copies it into a string object at the end.
 */
#include "Platform/Transil/String.h"

#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/NumberFormat.h"
#include "Platform/Transil/Unicode.h"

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
    b.Method<&String::SubstringFrom>("Substring");
    // The casts choose one function where the C++ name has several overloads.
    b.Method<static_cast<bool (*)(const String*) noexcept>(&String::IsNullOrEmpty)>("IsNullOrEmpty");
    b.Method<&String::Concat>("Concat");
    b.Method<&String::ConcatArray>("Concat");
    b.Method<static_cast<bool (*)(const String*, const String*) noexcept>(&String::Equals)>("Equals");
    b.Method<&String::CompareOrdinal>("CompareOrdinal");
    b.Method<static_cast<int32_t (String::*)(char16_t, int32_t) const noexcept>(&String::IndexOf)>("IndexOf");
    b.Method<&String::IndexOfString>("IndexOf");
    b.Method<&String::IndexOfStringFrom>("IndexOf");
    b.Method<&String::IndexOfAny>("IndexOfAny");
    b.Method<&String::LastIndexOf>("LastIndexOf");
    b.Method<&String::LastIndexOfString>("LastIndexOf");
    b.Method<&String::Contains>("Contains");
    // Registered callers get the checked forms, which throw on null; StartsWith and EndsWith
    // themselves are noexcept and answer false.
    b.Method<&String::StartsWithChecked>("StartsWith");
    b.Method<&String::EndsWithChecked>("EndsWith");
    b.Method<&String::ToLower>("ToLower");
    b.Method<&String::ToUpper>("ToUpper");
    // The invariant names share the functions of the plain ones, so casing does not depend on a
    // culture under either name.
    b.Method<&String::ToLower>("ToLowerInvariant");
    b.Method<&String::ToUpper>("ToUpperInvariant");
    b.Method<&String::Trim>("Trim");
    b.Method<&String::TrimChars>("Trim");
    b.Method<&String::TrimStart>("TrimStart");
    b.Method<&String::TrimEnd>("TrimEnd");
    b.Method<&String::Replace>("Replace");
    b.Method<&String::ReplaceChar>("Replace");
    b.Method<&String::Insert>("Insert");
    b.Method<&String::Remove>("Remove");
    b.Method<&String::RemoveFrom>("Remove");
    b.Method<&String::PadLeft>("PadLeft");
    b.Method<&String::PadRight>("PadRight");
    b.Method<&String::SplitChars>("Split");
    b.Method<static_cast<Array<String*>* (String::*)(Array<char16_t>*, StringSplitOptions) const>(&String::Split)>(
        "Split");
    b.Method<&String::SplitStrings>("Split");
    b.Method<&String::Join>("Join");
    b.Method<&String::JoinObjects>("Join");
    b.Method<static_cast<String* (*)(const String*, Array<Object*>*)>(&String::Format)>("Format");
    b.Method<&String::Format1>("Format");
    b.Method<&String::Format2>("Format");
    b.Method<&String::Format3>("Format");
}

TRANSIL_DEFINE_ENUM(StringSplitOptions, "System", "StringSplitOptions", "mscorlib")
{
    b.Value("None", 0);
    b.Value("RemoveEmptyEntries", 1);
}

namespace {

// Takes the place of malformed UTF-8 on the way in and of unpaired surrogates on the way out.
constexpr char16_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at p (p < end); returns the code point (kReplacement when invalid)
// and advances p past it.
uint32_t DecodeUtf8(const unsigned char*& p, const unsigned char* end)
{
    // The lead byte is consumed whatever follows, so a caller's loop always advances. C3 A9 gives
    // (0x03 << 6) | 0x29 = 0xE9.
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
        // The offending byte is not consumed and starts the next sequence: E2 82 41 yields one
        // replacement for the first two bytes, then 'A'.
        if (p >= end || (*p & 0xC0) != 0x80)
            return kReplacement;
        code = (code << 6) | (*p++ & 0x3F);
    }
    // The minimum rejects overlong forms, such as C0 80 for 0. Surrogate values are refused as
    // well: ED A0 80 decodes to 0xD800 and becomes a replacement.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return kReplacement;
    return code;
}

// Guards the table inside Intern, both the lookup and the insertion.
std::mutex g_InternMutex;

}  // namespace

// Counts the units that Utf8ToUtf16 will write for the same bytes. Both use DecodeUtf8 for what is
// not ASCII, so malformed input is counted as it is written; a change to one must be made in the
// other, or the conversion overruns its block.
size_t Utf16LengthOfUtf8(const char* utf8, size_t byteLength) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    const auto* end = p + byteLength;
    size_t units = 0;
    while (p < end) {
        // ASCII runs, a unit a byte, sixteen bytes a step.
        while (end - p >= 16) {
            uint64_t words[2];
            std::memcpy(words, p, 16);
            // A byte of 0x80 or more sets its top bit, so one mask over both words shows whether
            // all sixteen are ASCII. The memcpy allows p to be unaligned.
            if ((words[0] | words[1]) & 0x8080808080808080ull)
                break;
            units += 16;
            p += 16;
        }
        // The fast loop can stop exactly at the end, where *p must not be read.
        if (p >= end)
            break;
        if (*p < 0x80) {
            ++p;
            ++units;
            continue;
        }
        // Code points from 0x10000 up need a surrogate pair; the others, the replacement included,
        // take one unit.
        units += DecodeUtf8(p, end) >= 0x10000 ? 2 : 1;
    }
    return units;
}

namespace {

// Four ASCII bytes (the low half of a little-endian word) as four UTF-16 units, in one word.
inline uint64_t WidenFourBytes(uint64_t bytes)
{
    // Spreads the bytes in two steps, first into pairs, then singly: 0x44434241 becomes
    // 0x0000444300004241, then 0x0044004300420041, which lies in little-endian memory as the units
    // 'A', 'B', 'C', 'D'.
    uint64_t x = bytes & 0xFFFFFFFFull;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    return (x | (x << 8)) & 0x00FF00FF00FF00FFull;
}

}  // namespace

// Writes no terminator and checks no bound: out must have room for as many units as
// Utf16LengthOfUtf8 returns for these bytes.
void Utf8ToUtf16(const char* utf8, size_t byteLength, char16_t* out) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    const auto* end = p + byteLength;
    while (p < end) {
        // ASCII runs, eight bytes at a time, widened in two words where the word order allows it.
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull)
                break;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            // The low half of the word holds the first four bytes on a little-endian machine, so
            // it is widened first to keep the order of the text.
            const uint64_t units[2] = {WidenFourBytes(word), WidenFourBytes(word >> 32)};
            std::memcpy(out, units, 16);
#else
            for (int i = 0; i < 8; ++i)
                out[i] = p[i];
#endif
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
            // Splits the 20 bits above 0x10000 over two units. For 0x1F600 the rest is 0xF600,
            // which gives 0xD83D and 0xDE00.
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
    // Most text is ASCII, often all of it (names, keys, JSON): its leading run is copied unit for unit in one
    // resize, without a call per character (BM_CofferSaveProfile/1000 writes 1,000 keys).
    size_t ascii = 0;
    while (ascii < length && units[ascii] < 0x80)
        ++ascii;
    std::string out(ascii, '\0');
    char* run = out.data();
    for (size_t i = 0; i < ascii; ++i)
        run[i] = static_cast<char>(units[i]);
    if (ascii == length)
        return out;
    // Room for the worst case: one byte for a leading ASCII unit and three for any later one. With
    // 5 units of which 3 are leading ASCII, 5 + 2 * 2 = 9 = 3 + 2 * 3. A surrogate pair needs four
    // bytes for its two units and so fits.
    out.reserve(length + (length - ascii) * 2);
    for (size_t i = ascii; i < length; ++i) {
        uint32_t code = units[i];
        // A high half counts as part of a pair only when a low half follows directly; the bound on
        // i + 1 comes first, so the last unit does not read past the end.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Joins the halves: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step of i skips the low half.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // A half without its partner has no valid UTF-8 form and comes out as U+FFFD.
            code = kReplacement;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            // Two bytes carry 5 and 6 bits: 0xE9 becomes C3 A9. The longer forms below add a
            // further 6 bits per byte.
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

// Sets only the class and the length; the caller must fill the units before handing the string
// out.
String* String::Allocate(int32_t length)
{
    if (length < 0)
        ThrowArgumentOutOfRange("length");
    // The block has room for one unit more than the length, which m_Length does not count. The sum
    // is made in size_t, so a large length does not overflow int32_t.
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
    // Keeps the cast to int32_t below from turning a huge count negative.
    if (units > 0x7FFFFFF0u)
        ThrowOutOfMemory();
    String* string = Allocate(static_cast<int32_t>(units));
    Utf8ToUtf16(utf8, byteLength, string->MutableChars());
    return string;
}

String* String::NewUtf16(const char16_t* units, int32_t length)
{
    // Null units are accepted only with length 0, which gives the shared empty string; any other
    // length gives null. Non-null units with length 0 make a new empty string.
    if (units == nullptr)
        return length == 0 ? Empty() : nullptr;
    String* string = Allocate(length);
    std::memcpy(string->MutableChars(), units, static_cast<size_t>(length) * sizeof(char16_t));
    return string;
}

String* String::Empty()
{
    // Interned once on first use and then returned without taking the intern lock. Intern builds
    // its string through New, which does not come back here.
    static String* empty = Intern("");
    return empty;
}

// Returns the same object for equal text. The key is the UTF-8 text up to its first zero byte, and
// entries are never removed, so this suits a bounded set of literals better than text made at run
// time.
String* String::Intern(const char* utf8)
{
    if (utf8 == nullptr)
        return nullptr;
    // Found by the text itself: a literal asked for again makes no key.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
    };
    // Held until the return, so two threads asking for new text cannot each create a string.
    // std::mutex is not recursive: nothing called below may enter Intern again.
    std::lock_guard<std::mutex> lock(g_InternMutex);
    // The table is never deleted, so it stays usable while other static objects are being
    // destroyed. It holds handles, not string pointers.
    static auto* table = new std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>>();
    auto found = table->find(std::string_view(utf8));
    if (found != table->end())
        return static_cast<String*>(GCHandleTarget(found->second));
    String* string = New(utf8);
    table->emplace(utf8, GCHandleNew(string));
    return string;
}

char16_t String::At(int32_t index) const
{
    // As unsigned, a negative index becomes a very large one, so one comparison covers both ends.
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
    // Lengths are compared before the units, which also keeps memcmp within both strings.
    if (a == nullptr || b == nullptr || a->m_Length != b->m_Length)
        return false;
    return std::memcmp(a->Chars(), b->Chars(), static_cast<size_t>(a->m_Length) * sizeof(char16_t)) == 0;
}

int32_t String::GetHashCode() const noexcept
{
    // Mixes in a whole 16-bit unit per step, so the result differs from the same hash run over the
    // bytes. Multiplication wraps, as unsigned arithmetic allows.
    uint32_t hash = 2166136261u;  // FNV-1a over the units
    for (int32_t i = 0; i < m_Length; ++i) {
        hash ^= Chars()[i];
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

// Null sorts before any string, and a string before a longer one it begins: "ab" against "abc"
// gives -1. Units are compared, not code points, so the pair for 0x1F600, starting with 0xD83D,
// sorts before U+FFFD.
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
    // Added as 64-bit, since two valid lengths can pass the int32_t limit before the test sees
    // them.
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
    // Written as a subtraction because start + length could overflow. A start equal to m_Length is
    // allowed and leaves only length 0.
    if (length < 0 || length > m_Length - start)
        ThrowArgumentOutOfRange("length");
    return NewUtf16(Chars() + start, length);
}

// A negative start searches from the beginning, and one past the end finds nothing; neither
// throws.
int32_t String::IndexOf(char16_t unit, int32_t start) const noexcept
{
    for (int32_t i = start < 0 ? 0 : start; i < m_Length; ++i)
        if (Chars()[i] == unit)
            return i;
    return -1;
}

bool String::StartsWith(const String* prefix) const noexcept
{
    // Null is no prefix, while an empty string is a prefix of every string, since memcmp over 0
    // bytes reports equality.
    if (prefix == nullptr || prefix->m_Length > m_Length)
        return false;
    return std::memcmp(Chars(), prefix->Chars(), static_cast<size_t>(prefix->m_Length) * 2) == 0;
}

// ---- searching ----

namespace {

String* FromUnits(const std::u16string& text)
{
    return String::NewUtf16(text.data(), static_cast<int32_t>(text.size()));
}

// Moves the two ends inward over units that isTrimmed accepts. "  ab " trimmed on both sides gives
// first = 2 and last = 4, so two units are copied. When all units are trimmed the first loop
// reaches last, the second does nothing, and the result is empty.
template <class Keep>
String* Trimmed(const String* s, bool start, bool end, Keep isTrimmed)
{
    int32_t first = 0, last = s->Length();
    if (start)
        while (first < last && isTrimmed(s->Chars()[first]))
            ++first;
    if (end)
        while (last > first && isTrimmed(s->Chars()[last - 1]))
            --last;
    // Nothing was cut, so the receiver itself is returned instead of a copy.
    if (first == 0 && last == s->Length())
        return const_cast<String*>(s);
    return String::NewUtf16(s->Chars() + first, last - first);
}

String* TrimUnits(const String* s, Array<char16_t>* units, bool start, bool end)
{
    // A null or empty set means white space; Trim() relies on this by passing null.
    if (units == nullptr || units->Length() == 0)
        return Trimmed(s, start, end, [](char16_t c) { return IsWhiteSpace(c); });
    return Trimmed(s, start, end, [units](char16_t c) {
        for (char16_t u : *units)
            if (u == c)
                return true;
        return false;
    });
}

}  // namespace

String* String::SubstringFrom(int32_t start) const
{
    if (start < 0 || start > m_Length)
        ThrowArgumentOutOfRange("startIndex");
    return start == 0 ? const_cast<String*>(this) : NewUtf16(Chars() + start, m_Length - start);
}

int32_t String::IndexOfStringFrom(const String* value, int32_t start) const
{
    if (value == nullptr)
        ThrowArgumentNull("value");
    if (start < 0 || start > m_Length)
        ThrowArgumentOutOfRange("startIndex");
    // An empty value is found at start itself, even when start equals the length.
    size_t found = View().find(value->View(), static_cast<size_t>(start));
    return found == std::u16string_view::npos ? -1 : static_cast<int32_t>(found);
}

int32_t String::LastIndexOf(char16_t unit) const noexcept
{
    for (int32_t i = m_Length - 1; i >= 0; --i)
        if (Chars()[i] == unit)
            return i;
    return -1;
}

int32_t String::LastIndexOfString(const String* value) const
{
    if (value == nullptr)
        ThrowArgumentNull("value");
    size_t found = View().rfind(value->View());
    return found == std::u16string_view::npos ? -1 : static_cast<int32_t>(found);
}

int32_t String::IndexOfAny(Array<char16_t>* units) const
{
    if (units == nullptr)
        ThrowArgumentNull("anyOf");
    // The string is walked in the outer loop, so the earliest position wins whatever the order of
    // the set: "cab" searched for {b, c} gives 0.
    for (int32_t i = 0; i < m_Length; ++i)
        for (char16_t u : *units)
            if (Chars()[i] == u)
                return i;
    return -1;
}

bool String::Contains(const String* value) const { return IndexOfString(value) >= 0; }

bool String::EndsWith(const String* suffix) const noexcept
{
    if (suffix == nullptr || suffix->m_Length > m_Length)
        return false;
    return std::memcmp(Chars() + m_Length - suffix->m_Length, suffix->Chars(),
                       static_cast<size_t>(suffix->m_Length) * 2) == 0;
}

bool String::StartsWithChecked(const String* prefix) const
{
    if (prefix == nullptr)
        ThrowArgumentNull("value");
    return StartsWith(prefix);
}

bool String::EndsWithChecked(const String* suffix) const
{
    if (suffix == nullptr)
        ThrowArgumentNull("value");
    return EndsWith(suffix);
}

// ---- new strings ----

String* String::ToLower() const
{
    // Casing goes unit by unit, so the result has exactly the receiver's length. A new string is
    // made even when no unit changes.
    String* result = Allocate(m_Length);
    for (int32_t i = 0; i < m_Length; ++i)
        result->MutableChars()[i] = ToLowerInvariant(Chars()[i]);
    return result;
}

String* String::ToUpper() const
{
    String* result = Allocate(m_Length);
    for (int32_t i = 0; i < m_Length; ++i)
        result->MutableChars()[i] = ToUpperInvariant(Chars()[i]);
    return result;
}

String* String::Trim() const { return TrimUnits(this, nullptr, true, true); }
String* String::TrimChars(Array<char16_t>* units) const { return TrimUnits(this, units, true, true); }
String* String::TrimStart(Array<char16_t>* units) const { return TrimUnits(this, units, true, false); }
String* String::TrimEnd(Array<char16_t>* units) const { return TrimUnits(this, units, false, true); }

String* String::Replace(const String* oldValue, const String* newValue) const
{
    if (oldValue == nullptr)
        ThrowArgumentNull("oldValue");
    // An empty search text would match at every position without moving start on, and the loop
    // below would not end.
    if (oldValue->m_Length == 0)
        ThrowArgument("String cannot be of zero length.", "oldValue");
    std::u16string_view view = View(), from = oldValue->View();
    size_t found = view.find(from);
    if (found == std::u16string_view::npos)
        return const_cast<String*>(this);
    std::u16string text;
    size_t start = 0;
    while (found != std::u16string_view::npos) {
        text.append(view.substr(start, found - start));
        // A null newValue deletes the matches.
        if (newValue)
            text.append(newValue->View());
        // The search goes on in the source, after the match, so inserted text is not searched and
        // matches do not overlap: "aaa" with "aa" replaced by "b" gives "ba".
        start = found + from.size();
        found = view.find(from, start);
    }
    text.append(view.substr(start));
    return FromUnits(text);
}

String* String::ReplaceChar(char16_t oldUnit, char16_t newUnit) const
{
    if (IndexOf(oldUnit) < 0)
        return const_cast<String*>(this);
    // The edit is made on a fresh copy, so the units of the receiver stay as they are.
    String* result = NewUtf16(Chars(), m_Length);
    for (int32_t i = 0; i < m_Length; ++i)
        if (result->Chars()[i] == oldUnit)
            result->MutableChars()[i] = newUnit;
    return result;
}

String* String::Insert(int32_t start, const String* value) const
{
    if (value == nullptr)
        ThrowArgumentNull("value");
    // A start equal to the length is allowed and appends.
    if (start < 0 || start > m_Length)
        ThrowArgumentOutOfRange("startIndex");
    std::u16string text(View().substr(0, static_cast<size_t>(start)));
    text.append(value->View());
    text.append(View().substr(static_cast<size_t>(start)));
    return FromUnits(text);
}

String* String::Remove(int32_t start, int32_t count) const
{
    if (start < 0)
        ThrowArgumentOutOfRange("startIndex");
    // Also catches a start past the end: with length 3 and start 5, even count 0 exceeds -2. Once
    // this passes, start + count is at most m_Length and cannot overflow.
    if (count < 0 || count > m_Length - start)
        ThrowArgumentOutOfRange("count");
    std::u16string text(View().substr(0, static_cast<size_t>(start)));
    text.append(View().substr(static_cast<size_t>(start + count)));
    return FromUnits(text);
}

String* String::RemoveFrom(int32_t start) const
{
    if (start < 0 || start > m_Length)
        ThrowArgumentOutOfRange("startIndex");
    // Keeps the first start units and drops the rest.
    return NewUtf16(Chars(), start);
}

String* String::PadLeft(int32_t width, char16_t pad) const
{
    if (width < 0)
        ThrowArgumentOutOfRange("totalWidth");
    // The width is a total and a minimum, so longer text is returned whole. Padding "7" to 3 with
    // '0' adds two units and gives "007".
    if (width <= m_Length)
        return const_cast<String*>(this);
    std::u16string text(static_cast<size_t>(width - m_Length), pad);
    text.append(View());
    return FromUnits(text);
}

String* String::PadRight(int32_t width, char16_t pad) const
{
    if (width < 0)
        ThrowArgumentOutOfRange("totalWidth");
    if (width <= m_Length)
        return const_cast<String*>(this);
    std::u16string text(View());
    text.append(static_cast<size_t>(width - m_Length), pad);
    return FromUnits(text);
}

namespace {

// Turns (start, length) pairs into strings. The first pass counts the parts to keep so the array
// has its exact size, so its condition must stay the same as the one in the second pass.
Array<String*>* PartsToArray(const String* s, const std::vector<std::pair<int32_t, int32_t>>& parts,
                             StringSplitOptions options)
{
    int32_t count = 0;
    for (const auto& part : parts)
        if (part.second > 0 || options != StringSplitOptions::RemoveEmptyEntries)
            ++count;
    Array<String*>* result = Array<String*>::New(count);
    int32_t index = 0;
    // A part that covers the whole string is the string itself, not a copy. An empty source
    // therefore gives one element, or none when empty entries are removed.
    for (const auto& part : parts)
        if (part.second > 0 || options != StringSplitOptions::RemoveEmptyEntries)
            result->Data()[index++] = part.first == 0 && part.second == s->Length()
                                          ? const_cast<String*>(s)
                                          : String::NewUtf16(s->Chars() + part.first, part.second);
    return result;
}

}  // namespace

Array<String*>* String::Split(Array<char16_t>* separators, StringSplitOptions options) const
{
    // Without separators the text is split at white space.
    bool whiteSpace = separators == nullptr || separators->Length() == 0;
    std::vector<std::pair<int32_t, int32_t>> parts;
    int32_t start = 0;
    for (int32_t i = 0; i < m_Length; ++i) {
        char16_t c = Chars()[i];
        bool separator = false;
        if (whiteSpace) {
            separator = IsWhiteSpace(c);
        } else {
            for (char16_t u : *separators)
                separator |= u == c;
        }
        if (separator) {
            // Adjacent separators record a part of length 0: "a,,b" gives (0, 1), (2, 0) and (3,
            // 1). PartsToArray decides whether to keep it.
            parts.emplace_back(start, i - start);
            start = i + 1;
        }
    }
    // The text after the last separator is always a part, so "a," ends with an empty one.
    parts.emplace_back(start, m_Length - start);
    return PartsToArray(this, parts, options);
}

Array<String*>* String::Split(char16_t separator) const
{
    Array<char16_t>* separators = Array<char16_t>::New(1);
    separators->Data()[0] = separator;
    return Split(separators);
}

Array<String*>* String::SplitStrings(Array<String*>* separators, StringSplitOptions options) const
{
    // Null and empty separators do not count; if no others are given, the split falls back to
    // white space.
    bool any = false;
    if (separators != nullptr)
        for (String* separator : *separators)
            any |= separator != nullptr && separator->m_Length > 0;
    if (!any)
        return Split(nullptr, options);
    std::vector<std::pair<int32_t, int32_t>> parts;
    int32_t start = 0;
    for (int32_t i = 0; i < m_Length;) {
        int32_t matched = 0;
        // The first separator in array order that matches wins, not the longest: "xaby" with {"a",
        // "ab"} gives "x" and "by". The length test keeps memcmp inside the string.
        for (String* separator : *separators)
            if (separator != nullptr && separator->m_Length > 0 && separator->m_Length <= m_Length - i &&
                std::memcmp(Chars() + i, separator->Chars(), static_cast<size_t>(separator->m_Length) * 2) == 0) {
                matched = separator->m_Length;
                break;
            }
        if (matched > 0) {
            parts.emplace_back(start, i - start);
            // Jumps over the whole separator, so its units cannot start another match.
            i += matched;
            start = i;
        } else {
            ++i;
        }
    }
    parts.emplace_back(start, m_Length - start);
    return PartsToArray(this, parts, options);
}

String* String::Join(const String* separator, Array<String*>* values)
{
    if (values == nullptr)
        ThrowArgumentNull("value");
    std::u16string text;
    for (int32_t i = 0; i < values->Length(); ++i) {
        // The separator depends on position alone, so a null value still leaves its place: "a",
        // null, "b" joined with "," gives "a,,b".
        if (i > 0 && separator)
            text.append(separator->View());
        if (String* value = values->Data()[i])
            text.append(value->View());
    }
    return FromUnits(text);
}

String* String::JoinObjects(const String* separator, Array<Object*>* values)
{
    if (values == nullptr)
        ThrowArgumentNull("values");
    std::u16string text;
    for (int32_t i = 0; i < values->Length(); ++i) {
        if (i > 0 && separator)
            text.append(separator->View());
        // Elements are turned into text by ObjectToString; a null result adds nothing, but its
        // separators remain.
        if (String* value = ObjectToString(values->Data()[i]))
            text.append(value->View());
    }
    return FromUnits(text);
}

// ---- composite formatting ----

void AppendFormatted(std::u16string& out, Object* argument, std::u16string_view format)
{
    if (argument == nullptr)
        return;
    Class* klass = argument->m_Class;
    if (klass->IsString()) {
        out.append(static_cast<String*>(argument)->View());
        return;
    }
    if (AppendBoxedValue(out, argument, format))
        return;
    if (!format.empty()) {
        // Anything recording ToString(string) takes the format (vectors, Guid, TimeSpan).
        static Class* stringClass = String::StaticClass();
        if (Method* method = klass->FindMethodByParameters("ToString", {stringClass})) {
            String* formatText = String::NewUtf16(format.data(), static_cast<int32_t>(format.size()));
            void* args[] = {formatText};
            if (auto* text = static_cast<String*>(InvokeOrThrow(method, argument, args)))
                out.append(text->View());
            // Returns even when the method gave null, so the plain text is not added in its place.
            return;
        }
    }
    if (String* text = ObjectToString(argument))
        out.append(text->View());
}

// Copies literal text and replaces items of the form {index,alignment:format}, where alignment and
// format are optional. Doubled braces stand for single ones. Output is appended as it goes, so out
// keeps the text before a bad item when this throws.
void AppendComposite(std::u16string& out, std::u16string_view format, Object* const* arguments, int32_t count)
{
    auto fail = [] { ThrowFormat("Input string was not in a correct format."); };
    size_t i = 0, n = format.size();
    while (i < n) {
        char16_t c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back(u'}');
                i += 2;
                continue;
            }
            fail();
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back(u'{');
            i += 2;
            continue;
        }
        ++i;
        int64_t index = 0;
        size_t digitsStart = i;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + (format[i] - '0');
            // Tested after every digit, so a long run of digits is refused before the number can
            // overflow; the alignment below is an int32_t and relies on the same limit.
            if (index > 1000000)
                fail();
            ++i;
        }
        // An index is required directly after the brace: "{}" and "{ 0}" both fail, while spaces
        // after the digits are skipped.
        if (i == digitsStart)
            fail();
        while (i < n && format[i] == ' ')
            ++i;
        int32_t alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ')
                ++i;
            bool left = false;
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            size_t widthStart = i;
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                alignment = alignment * 10 + (format[i] - '0');
                if (alignment > 1000000)
                    fail();
                ++i;
            }
            if (i == widthStart)
                fail();
            // The sign carries the side: "{0,5}" gives 5 and aligns right, "{0,-5}" gives -5 and
            // aligns left.
            if (left)
                alignment = -alignment;
            while (i < n && format[i] == ' ')
                ++i;
        }
        std::u16string itemFormat;
        if (i < n && format[i] == ':') {
            ++i;
            while (i < n) {
                // Doubled braces are tested before the closing one, so the first two of three form
                // the escape: "{0:x}}}" has the item format "x}".
                if (format[i] == '}' && i + 1 < n && format[i + 1] == '}') {
                    itemFormat.push_back(u'}');
                    i += 2;
                } else if (format[i] == '{' && i + 1 < n && format[i + 1] == '{') {
                    itemFormat.push_back(u'{');
                    i += 2;
                } else if (format[i] == '}') {
                    break;
                } else if (format[i] == '{') {
                    fail();
                } else {
                    itemFormat.push_back(format[i++]);
                }
            }
        }
        // Catches text that ends inside an item as well as stray characters after the index or
        // alignment.
        if (i >= n || format[i] != '}')
            fail();
        ++i;
        // Tested only after the whole item has been read, so a malformed item is reported as such
        // even when its index is also too large.
        if (index >= count)
            ThrowFormat(
                "Index (zero based) must be greater than or equal to zero and less than the size of the "
                "argument list.");
        // Marks where this argument starts, so only its own text is measured. For "x{0,5}" with
        // 42, before is 1 and 2 units are written, so 3 spaces go in at position 1: "x   42". Text
        // wider than the alignment is not cut.
        size_t before = out.size();
        AppendFormatted(out, arguments[index], itemFormat);
        int32_t width = alignment < 0 ? -alignment : alignment;
        int32_t written = static_cast<int32_t>(out.size() - before);
        if (written < width) {
            if (alignment > 0)
                out.insert(before, static_cast<size_t>(width - written), u' ');
            else
                out.append(static_cast<size_t>(width - written), u' ');
        }
    }
}

String* String::Format(const String* format, Array<Object*>* arguments)
{
    if (format == nullptr)
        ThrowArgumentNull("format");
    if (arguments == nullptr)
        ThrowArgumentNull("args");
    std::u16string text;
    AppendComposite(text, format->View(), arguments->Data(), arguments->Length());
    return FromUnits(text);
}

// The same formatting for arguments listed in C++ code, which need no managed array; the list only
// has to live until this call returns.
String* String::FormatObjects(const String* format, std::initializer_list<Object*> arguments)
{
    if (format == nullptr)
        ThrowArgumentNull("format");
    std::u16string text;
    AppendComposite(text, format->View(), arguments.begin(), static_cast<int32_t>(arguments.size()));
    return FromUnits(text);
}

}  // namespace Transil
