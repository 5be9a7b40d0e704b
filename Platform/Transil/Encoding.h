#pragma once
// System.Text.Encoding with the encodings of the core library: UTF-8, UTF-16 in either byte order and
// 7-bit ASCII. Text from outside is never trusted: bytes that are not a valid character decode to U+FFFD,
// and unpaired surrogates encode as U+FFFD; ASCII has '?' for every character and byte outside it.
#include <string>

#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"

namespace Transil {

struct Encoding : Object {
    TRANSIL_CLASS(Encoding);
    static constexpr int32_t kUtf8 = 65001;
    static constexpr int32_t kUtf16LittleEndian = 1200;
    static constexpr int32_t kUtf16BigEndian = 1201;
    static constexpr int32_t kAscii = 20127;

    int32_t m_CodePage;   // 16: one of the four above
    bool m_EmitPreamble;  // 20: GetPreamble gives the byte order mark

    static Encoding* get_UTF8();              // its preamble is the byte order mark
    static Encoding* get_Unicode();           // UTF-16 little-endian, with a byte order mark
    static Encoding* get_BigEndianUnicode();  // UTF-16 big-endian, with a byte order mark
    static Encoding* get_ASCII();             // 7 bits, no byte order mark
    static Encoding* get_Default();           // UTF-8 without a byte order mark
    int32_t get_CodePage() { return m_CodePage; }
    String* get_WebName();  // "utf-8", "utf-16", "utf-16BE", "us-ascii"

    Array<uint8_t>* GetBytes(String* text);
    Array<uint8_t>* GetBytes(Array<char16_t>* chars);
    Array<uint8_t>* GetBytes(Array<char16_t>* chars, int32_t index, int32_t count);
    // Encodes text[charIndex, charIndex + charCount) into bytes from byteIndex; returns the byte count.
    int32_t GetBytes(String* text, int32_t charIndex, int32_t charCount, Array<uint8_t>* bytes, int32_t byteIndex);
    int32_t GetByteCount(String* text);
    String* GetString(Array<uint8_t>* bytes);
    String* GetString(Array<uint8_t>* bytes, int32_t index, int32_t count);
    Array<char16_t>* GetChars(Array<uint8_t>* bytes);
    int32_t GetCharCount(Array<uint8_t>* bytes);
    Array<uint8_t>* GetPreamble();
    int32_t GetMaxByteCount(int32_t charCount);
    int32_t GetMaxCharCount(int32_t byteCount);

    // For the readers and writers in C++.
    std::string Encode(const char16_t* units, size_t length) const;
    String* Decode(const uint8_t* bytes, size_t length) const;
    void AppendDecoded(const uint8_t* bytes, size_t length, std::u16string& out) const;
    // Decodes into `out`, which has room for `length` units; returns the units written.
    size_t DecodeInto(const uint8_t* bytes, size_t length, char16_t* out) const;
    // The longest prefix of `bytes` that does not end inside a character; a stream decoding piece by
    // piece keeps the rest for the next piece.
    size_t CompletePrefix(const uint8_t* bytes, size_t length) const;
    std::string_view Preamble() const;
    // The encoding a byte order mark at the start of `bytes` names (null when there is none) and its length.
    static Encoding* FromByteOrderMark(const uint8_t* bytes, size_t length, int32_t* markLength);

    bool EqualsImpl(Object* other);
    int32_t GetHashCodeImpl() { return m_CodePage * 2 + m_EmitPreamble; }
};

// System.Text.UTF8Encoding.
struct UTF8Encoding : Encoding {
    TRANSIL_CLASS(UTF8Encoding);
    void Ctor() { Ctor(false); }
    void Ctor(bool encoderShouldEmitUTF8Identifier);
};

// System.Text.ASCIIEncoding.
struct ASCIIEncoding : Encoding {
    TRANSIL_CLASS(ASCIIEncoding);
    void Ctor();
};

// System.Text.UnicodeEncoding: UTF-16.
struct UnicodeEncoding : Encoding {
    TRANSIL_CLASS(UnicodeEncoding);
    void Ctor() { Ctor(false, true); }
    void Ctor(bool bigEndian, bool byteOrderMark);
};

}  // namespace Transil
