/*
 * Converts between UTF-16 text and bytes in UTF-8, UTF-16 of either byte order and ASCII. The
 * subclasses only supply constructors that set m_CodePage and m_EmitPreamble; the base class does
 * the work and branches on the code page. The script members check their arguments and then call
 * Encode, Decode or AppendDecoded, while C++ readers call those directly, with CompletePrefix to
 * cut a stream between characters. The counting methods repeat the rules of the conversions
 * without keeping their output, so a change to one has to be made in the other.
 */
#include "Platform/Transil/Encoding.h"

#include <cstring>

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

namespace Transil {

// The fields are public in C++ but registered as private. EqualsImpl and GetHashCodeImpl are
// registered under the names scripts know, Equals and GetHashCode.
TRANSIL_DEFINE_CLASS(Encoding, "System.Text", "Encoding", "mscorlib", Object)
{
    b.Flags(kClassAbstract);
    TRANSIL_FIELD(m_CodePage).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_EmitPreamble).Flags(kFieldPrivate);
    TRANSIL_METHOD(get_UTF8);
    TRANSIL_METHOD(get_Unicode);
    TRANSIL_METHOD(get_BigEndianUnicode);
    TRANSIL_METHOD(get_ASCII);
    TRANSIL_METHOD(get_Default);
    TRANSIL_METHOD(get_CodePage);
    TRANSIL_METHOD(get_WebName);
    TRANSIL_OVERLOAD(GetBytes, Array<uint8_t> * (Encoding::*)(String*));
    TRANSIL_OVERLOAD(GetBytes, Array<uint8_t> * (Encoding::*)(Array<char16_t>*));
    TRANSIL_OVERLOAD(GetBytes, Array<uint8_t> * (Encoding::*)(Array<char16_t>*, int32_t, int32_t));
    TRANSIL_OVERLOAD(GetBytes, int32_t(Encoding::*)(String*, int32_t, int32_t, Array<uint8_t>*, int32_t));
    TRANSIL_METHOD(GetByteCount);
    TRANSIL_OVERLOAD(GetString, String * (Encoding::*)(Array<uint8_t>*));
    TRANSIL_OVERLOAD(GetString, String * (Encoding::*)(Array<uint8_t>*, int32_t, int32_t));
    TRANSIL_METHOD(GetChars);
    TRANSIL_METHOD(GetCharCount);
    TRANSIL_METHOD(GetPreamble);
    TRANSIL_METHOD(GetMaxByteCount);
    TRANSIL_METHOD(GetMaxCharCount);
    b.Method<&Encoding::EqualsImpl>("Equals");
    b.Method<&Encoding::GetHashCodeImpl>("GetHashCode");
}

// Only constructors are registered here; the conversions are registered once, on Encoding, the
// base named in the macro.
TRANSIL_DEFINE_CLASS(UTF8Encoding, "System.Text", "UTF8Encoding", "mscorlib", Encoding)
{
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(UTF8Encoding::*)());
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(UTF8Encoding::*)(bool));
}

TRANSIL_DEFINE_CLASS(ASCIIEncoding, "System.Text", "ASCIIEncoding", "mscorlib", Encoding) { TRANSIL_CONSTRUCTOR(Ctor); }

TRANSIL_DEFINE_CLASS(UnicodeEncoding, "System.Text", "UnicodeEncoding", "mscorlib", Encoding)
{
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(UnicodeEncoding::*)());
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(UnicodeEncoding::*)(bool, bool));
}

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char kAsciiReplacement = '?';

// A character past U+FFFF is a high unit followed by a low one. Either half without the other is
// not a character, which is why the conversions look at two units at a time.
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Shared instances live in static data, which the collector scans.
template <class E, class... A>
Encoding* Shared(A... arguments)
{
    // The object is made from its class record alone, so Ctor has to run before the encoding is
    // used: it sets the code page that the other methods branch on.
    E* encoding = static_cast<E*>(NewObject(E::StaticClass()));
    encoding->Ctor(arguments...);
    return encoding;
}

void CheckRange(int32_t length, int32_t index, int32_t count, const char* indexName, const char* countName)
{
    if (index < 0)
        ThrowArgumentOutOfRange(indexName, "Non-negative number required.");
    if (count < 0)
        ThrowArgumentOutOfRange(countName, "Non-negative number required.");
    // Subtracting avoids the overflow that index + count could have. For length 5, index 3 and
    // count 3, 2 < 3 throws; index 5 with count 0 passes as an empty range; index 6 gives -1 and
    // throws for any count.
    if (length - index < count)
        ThrowArgumentOutOfRange(countName, "Index and count must refer to a location within the buffer.");
}

Array<uint8_t>* ToArray(const std::string& bytes)
{
    Array<uint8_t>* array = Array<uint8_t>::New(static_cast<int32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(array->Data(), bytes.data(), bytes.size());
    return array;
}

}  // namespace

// The constructor without arguments passes false, so a new UTF8Encoding has no mark while the
// shared one from get_UTF8 has.
void UTF8Encoding::Ctor(bool encoderShouldEmitUTF8Identifier)
{
    m_CodePage = kUtf8;
    m_EmitPreamble = encoderShouldEmitUTF8Identifier;
}

void ASCIIEncoding::Ctor()
{
    m_CodePage = kAscii;
    m_EmitPreamble = false;
}

void UnicodeEncoding::Ctor(bool bigEndian, bool byteOrderMark)
{
    m_CodePage = bigEndian ? kUtf16BigEndian : kUtf16LittleEndian;
    m_EmitPreamble = byteOrderMark;
}

Encoding* Encoding::get_UTF8()
{
    // Built on the first call and kept, so later calls return the same object and callers may
    // compare pointers. The other getters work alike.
    static Encoding* s_Encoding = Shared<UTF8Encoding>(true);
    return s_Encoding;
}
Encoding* Encoding::get_Unicode()
{
    static Encoding* s_Encoding = Shared<UnicodeEncoding>(false, true);
    return s_Encoding;
}
Encoding* Encoding::get_BigEndianUnicode()
{
    static Encoding* s_Encoding = Shared<UnicodeEncoding>(true, true);
    return s_Encoding;
}
Encoding* Encoding::get_ASCII()
{
    static Encoding* s_Encoding = Shared<ASCIIEncoding>();
    return s_Encoding;
}
Encoding* Encoding::get_Default()
{
    static Encoding* s_Encoding = Shared<UTF8Encoding>(false);
    return s_Encoding;
}

String* Encoding::get_WebName()
{
    switch (m_CodePage) {
    case kUtf8:
        return String::Intern("utf-8");
    case kUtf16LittleEndian:
        return String::Intern("utf-16");
    case kAscii:
        return String::Intern("us-ascii");
    // Big-endian UTF-16 is the remaining case, so a new code page needs its own label here.
    default:
        return String::Intern("utf-16BE");
    }
}

bool Encoding::EqualsImpl(Object* other)
{
    auto* encoding =
        other && other->m_Class->IsSubclassOf(Encoding::StaticClass()) ? static_cast<Encoding*>(other) : nullptr;
    // Equality rests on the two fields and not on the class or the object. GetHashCodeImpl uses
    // the same two, so equal encodings hash alike: UTF-8 gives 130003 with the mark and 130002
    // without.
    return encoding && encoding->m_CodePage == m_CodePage && encoding->m_EmitPreamble == m_EmitPreamble;
}

// ---- the conversions ----

std::string Encoding::Encode(const char16_t* units, size_t length) const
{
    if (m_CodePage == kUtf8)
        return Utf16ToUtf8(units, length);
    std::string out;
    if (m_CodePage == kAscii) {
        // One '?' for each character outside 7 bits; a surrogate pair is one character.
        out.reserve(length);
        for (size_t i = 0; i < length; ++i) {
            const char16_t unit = units[i];
            if (unit < 0x80) {
                out += static_cast<char>(unit);
                continue;
            }
            // Skipping the low half makes the pair one '?'. The test of i + 1 keeps a high
            // surrogate at the end from reading past the input; it gets a '?' of its own.
            if (IsHighSurrogate(unit) && i + 1 < length && IsLowSurrogate(units[i + 1]))
                ++i;
            out += kAsciiReplacement;
        }
        return out;
    }
    // Exact, since each unit becomes two bytes, replaced or not.
    out.reserve(length * 2);
    bool big = m_CodePage == kUtf16BigEndian;
    // Shifting instead of copying memory makes the result independent of the machine's byte order:
    // 0x20AC is written AC 20 in little-endian and 20 AC in big-endian.
    auto put = [&](char16_t unit) {
        char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        out += big ? high : low;
        out += big ? low : high;
    };
    for (size_t i = 0; i < length; ++i) {
        char16_t unit = units[i];
        // A pair is written whole and both units are consumed; otherwise the low half would be
        // judged alone on the next round and replaced.
        if (IsHighSurrogate(unit) && i + 1 < length && IsLowSurrogate(units[i + 1])) {
            put(unit);
            put(units[++i]);
        } else {
            put(IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacement : unit);
        }
    }
    return out;
}

size_t Encoding::DecodeInto(const uint8_t* bytes, size_t length, char16_t* out) const
{
    if (m_CodePage == kUtf8) {
        const char* text = reinterpret_cast<const char*>(bytes);
        // Counting and converting are separate calls, so both helpers have to treat invalid bytes
        // alike for the returned count to fit what was written.
        size_t units = Utf16LengthOfUtf8(text, length);
        Utf8ToUtf16(text, length, out);
        return units;
    }
    if (m_CodePage == kAscii) {
        for (size_t i = 0; i < length; ++i)
            out[i] = bytes[i] < 0x80 ? char16_t(bytes[i]) : char16_t(kAsciiReplacement);
        return length;
    }
    bool big = m_CodePage == kUtf16BigEndian;
    size_t count = length / 2;
    for (size_t i = 0; i < count; ++i) {
        // Units are put together byte by byte, so the input needs no alignment and the machine's
        // byte order does not matter.
        uint8_t first = bytes[2 * i], second = bytes[2 * i + 1];
        out[i] = static_cast<char16_t>(big ? (first << 8) | second : (second << 8) | first);
    }
    // A second pass, because a surrogate can be judged only once the unit after it is in place. A
    // valid pair is stepped over whole; DE00 D83D, the halves swapped, becomes two U+FFFD.
    for (size_t i = 0; i < count; ++i) {
        if (IsHighSurrogate(out[i]) && i + 1 < count && IsLowSurrogate(out[i + 1]))
            ++i;
        else if (IsHighSurrogate(out[i]) || IsLowSurrogate(out[i]))
            out[i] = kReplacement;
    }
    // The extra unit still fits the room of `length` units: 3 bytes give one whole unit and this
    // one, and a single byte gives just this one.
    if (length & 1)
        out[count++] = kReplacement;  // half a unit
    return count;
}

void Encoding::AppendDecoded(const uint8_t* bytes, size_t length, std::u16string& out) const
{
    size_t start = out.size();
    // No encoding here gives more units than bytes, so this makes room for the worst case and the
    // second resize cuts it to what was written. Text already in `out` stays in front.
    out.resize(start + length);
    out.resize(start + DecodeInto(bytes, length, out.data() + start));
}

String* Encoding::Decode(const uint8_t* bytes, size_t length) const
{
    if (m_CodePage == kUtf8)
        return String::New(reinterpret_cast<const char*>(bytes), length);
    std::u16string units;
    AppendDecoded(bytes, length, units);
    return String::NewUtf16(units.data(), static_cast<int32_t>(units.size()));
}

size_t Encoding::CompletePrefix(const uint8_t* bytes, size_t length) const
{
    if (m_CodePage == kAscii)
        return length;  // every byte is a character
    if (m_CodePage != kUtf8) {
        // An odd last byte is half a unit and is held back.
        size_t even = length & ~size_t(1);
        if (even >= 2) {
            // Looks at the last whole unit. For 61 00 3D D8 in little-endian it is D83D, a high
            // surrogate, so the result is 2 and the pair can be decoded with the next piece. With
            // an odd byte after it, three bytes are held back.
            size_t at = even - 2;
            char16_t last = static_cast<char16_t>(m_CodePage == kUtf16BigEndian ? (bytes[at] << 8) | bytes[at + 1]
                                                                                : (bytes[at + 1] << 8) | bytes[at]);
            if (IsHighSurrogate(last))
                return at;  // its low half may follow
        }
        return even;
    }
    // Three bytes back are enough: an unfinished character has at most a lead and two continuation
    // bytes. In E2 82 the lead is found at back 2 and needs 3, so both bytes are held back; in E2
    // 82 AC it is found at back 3 and nothing is.
    for (size_t back = 1; back <= 3 && back <= length; ++back) {
        uint8_t byte = bytes[length - back];
        if ((byte & 0xC0) == 0x80)
            continue;  // a continuation byte: look further back for the lead
        size_t needed = byte >= 0xF0 && byte < 0xF8 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return needed > back ? length - back : length;
    }
    // Reached for empty input or when only continuation bytes were seen. After three of them a
    // four-byte character is already complete, and stray ones gain nothing from waiting.
    return length;
}

// The view points at string literals, so it stays valid without an owner. The marks hold no zero
// byte, which would cut the view short.
std::string_view Encoding::Preamble() const
{
    if (!m_EmitPreamble)
        return {};
    if (m_CodePage == kUtf8)
        return "\xEF\xBB\xBF";
    return m_CodePage == kUtf16LittleEndian ? "\xFF\xFE" : "\xFE\xFF";
}

// Returns the shared encodings, and the caller skips markLength bytes. Each length test comes
// before the bytes are read, so short or empty input gives null and a length of 0.
Encoding* Encoding::FromByteOrderMark(const uint8_t* bytes, size_t length, int32_t* markLength)
{
    *markLength = 0;
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        *markLength = 3;
        return get_UTF8();
    }
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        *markLength = 2;
        return get_Unicode();
    }
    if (length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        *markLength = 2;
        return get_BigEndianUnicode();
    }
    return nullptr;
}

// ---- the script members ----

Array<uint8_t>* Encoding::GetBytes(String* text)
{
    if (text == nullptr)
        ThrowArgumentNull("s");
    return ToArray(Encode(text->Chars(), static_cast<size_t>(text->Length())));
}

Array<uint8_t>* Encoding::GetBytes(Array<char16_t>* chars)
{
    if (chars == nullptr)
        ThrowArgumentNull("chars");
    return ToArray(Encode(chars->Data(), static_cast<size_t>(chars->Length())));
}

Array<uint8_t>* Encoding::GetBytes(Array<char16_t>* chars, int32_t index, int32_t count)
{
    if (chars == nullptr)
        ThrowArgumentNull("chars");
    // Has to come before the pointer is moved by index.
    CheckRange(chars->Length(), index, count, "index", "count");
    return ToArray(Encode(chars->Data() + index, static_cast<size_t>(count)));
}

int32_t Encoding::GetBytes(String* text, int32_t charIndex, int32_t charCount, Array<uint8_t>* bytes, int32_t byteIndex)
{
    if (text == nullptr)
        ThrowArgumentNull("s");
    if (bytes == nullptr)
        ThrowArgumentNull("bytes");
    CheckRange(text->Length(), charIndex, charCount, "charIndex", "charCount");
    // An index equal to the length passes, since an empty text still fits there.
    if (byteIndex < 0 || byteIndex > bytes->Length())
        ThrowArgumentOutOfRange("byteIndex",
                                "Index was out of range. Must be non-negative and less than the size "
                                "of the collection.");
    // Encoded into a temporary first, so a buffer that is too small throws before any byte of it
    // changes. A range that cuts a surrogate pair encodes the lone half as a replacement.
    std::string encoded = Encode(text->Chars() + charIndex, static_cast<size_t>(charCount));
    if (static_cast<size_t>(bytes->Length() - byteIndex) < encoded.size())
        ThrowArgument("The output byte buffer is too small to contain the encoded data.", "bytes");
    if (!encoded.empty())
        std::memcpy(bytes->Data() + byteIndex, encoded.data(), encoded.size());
    return static_cast<int32_t>(encoded.size());
}

int32_t Encoding::GetByteCount(String* text)
{
    if (text == nullptr)
        ThrowArgumentNull("chars");
    // Surrogate pairs shrink to one '?', so the length is not the answer: "x", a pair and "y" are
    // 4 units but 3 bytes.
    if (m_CodePage == kAscii)
        return static_cast<int32_t>(Encode(text->Chars(), static_cast<size_t>(text->Length())).size());
    // A replaced surrogate is still one unit, so two bytes for each unit holds for broken text
    // too.
    if (m_CodePage != kUtf8)
        return text->Length() * 2;
    int64_t count = 0;
    const char16_t* units = text->Chars();
    for (int32_t i = 0; i < text->Length(); ++i) {
        // Must agree with Utf16ToUtf8. U+00E9 adds 2, U+20AC adds 3, and the pair for U+1F600 adds
        // 4 and uses up two units, 9 bytes in all.
        char16_t unit = units[i];
        if (unit < 0x80)
            count += 1;
        else if (unit < 0x800)
            count += 2;
        else if (IsHighSurrogate(unit) && i + 1 < text->Length() && IsLowSurrogate(units[i + 1]))
            count += 4, ++i;
        else
            count += 3;  // unpaired surrogates become U+FFFD, three bytes as well
    }
    return static_cast<int32_t>(count);
}

String* Encoding::GetString(Array<uint8_t>* bytes)
{
    if (bytes == nullptr)
        ThrowArgumentNull("bytes");
    return Decode(bytes->Data(), static_cast<size_t>(bytes->Length()));
}

String* Encoding::GetString(Array<uint8_t>* bytes, int32_t index, int32_t count)
{
    if (bytes == nullptr)
        ThrowArgumentNull("bytes");
    CheckRange(bytes->Length(), index, count, "index", "count");
    return Decode(bytes->Data() + index, static_cast<size_t>(count));
}

Array<char16_t>* Encoding::GetChars(Array<uint8_t>* bytes)
{
    if (bytes == nullptr)
        ThrowArgumentNull("bytes");
    std::u16string units;
    // The number of units is known only after decoding, so the text is built here first and the
    // array then made to its exact size.
    AppendDecoded(bytes->Data(), static_cast<size_t>(bytes->Length()), units);
    Array<char16_t>* chars = Array<char16_t>::New(static_cast<int32_t>(units.size()));
    if (!units.empty())
        std::memcpy(chars->Data(), units.data(), units.size() * sizeof(char16_t));
    return chars;
}

int32_t Encoding::GetCharCount(Array<uint8_t>* bytes)
{
    if (bytes == nullptr)
        ThrowArgumentNull("bytes");
    if (m_CodePage == kUtf8)
        return static_cast<int32_t>(
            Utf16LengthOfUtf8(reinterpret_cast<const char*>(bytes->Data()), static_cast<size_t>(bytes->Length())));
    if (m_CodePage == kAscii)
        return bytes->Length();
    // An odd byte counts as one U+FFFD: 5 bytes give 3. Lone surrogates are replaced one for one
    // and change nothing.
    return bytes->Length() / 2 + (bytes->Length() & 1);
}

Array<uint8_t>* Encoding::GetPreamble() { return ToArray(std::string(Preamble())); }

int32_t Encoding::GetMaxByteCount(int32_t charCount)
{
    if (charCount < 0)
        ThrowArgumentOutOfRange("charCount", "Non-negative number required.");
    // Allows for one unit more than asked: 2 units in UTF-8 give 3 * 3 = 9. Three bytes a unit is
    // enough, as a pair takes four for two. The product is 64 bits wide so that the test below
    // sees the overflow: 1073741823 units of UTF-16 give 2147483648 and throw.
    int64_t count = (int64_t(charCount) + 1) * (m_CodePage == kUtf8 ? 3 : m_CodePage == kAscii ? 1 : 2);
    if (count > INT32_MAX)
        ThrowArgumentOutOfRange("charCount",
                                "Too many characters. The resulting number of bytes is larger than "
                                "what can be returned as an int.");
    return static_cast<int32_t>(count);
}

int32_t Encoding::GetMaxCharCount(int32_t byteCount)
{
    if (byteCount < 0)
        ThrowArgumentOutOfRange("byteCount", "Non-negative number required.");
    // UTF-8 gives at most one unit for each byte, and one is added. For UTF-16, 5 bytes give 2 + 1
    // + 1 = 4, the middle 1 being the odd byte. ASCII is exact.
    int64_t count = m_CodePage == kUtf8    ? int64_t(byteCount) + 1
                    : m_CodePage == kAscii ? int64_t(byteCount)
                                           : byteCount / 2 + (byteCount & 1) + 1;
    if (count > INT32_MAX)
        ThrowArgumentOutOfRange("byteCount",
                                "Too many bytes. The resulting number of chars is larger than what "
                                "can be returned as an int.");
    return static_cast<int32_t>(count);
}

}  // namespace Transil
