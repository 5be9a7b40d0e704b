/*
 * Implements the script-visible web request classes: parsing of response headers, decoding of the
 * response text, and encoding of form bodies. A request built from a form takes the headers and
 * the body from the same form, and the form's containsFiles flag decides the format of both, so
 * the Content-Type matches the bytes sent. On the way back, the raw header string becomes a
 * dictionary with upper-case keys, from which the text decoder picks its charset. URL-encoded
 * bodies and non-plain multipart names go through one byte encoder, which takes its escape
 * characters and tables as arguments. Those tables are filled by a static constructor that has to
 * run before they are read.
 */
#include "Runtime/ScriptingAPI/WebRequestAPI.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Log.h"
#include "Platform/Transil/MemoryStream.h"

#include <string>
#include <string_view>

namespace VexilEngine {

namespace {

using Transil::Array;
using Transil::String;
using Bytes = Array<uint8_t>*;

// Casts one char to one byte without checking that it is ASCII, so the result is exactly as long
// as the text and needs no terminator.
Bytes AsciiBytes(std::string_view text)
{
    Bytes bytes = Array<uint8_t>::New(int32_t(text.size()));
    for (size_t i = 0; i < text.size(); ++i)
        bytes->Data()[i] = uint8_t(text[i]);
    return bytes;
}

Bytes Utf8Bytes(String* text) { return Transil::Encoding::get_UTF8()->GetBytes(text); }

void Write(Transil::MemoryStream* stream, Bytes bytes) { stream->Write(bytes, 0, bytes->Length()); }
void Write(Transil::MemoryStream* stream, std::string_view ascii) { Write(stream, AsciiBytes(ascii)); }

bool StartsAsPNG(Bytes contents)
{
    static constexpr uint8_t kSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
    // Asks for 9 bytes although 8 are compared: a bare signature with nothing after it counts as
    // plain data, not as a PNG.
    if (contents->Length() < 9)
        return false;
    for (int32_t i = 0; i < 8; ++i)
        if (contents->Data()[i] != kSignature[i])
            return false;
    return true;
}

// A field or file name in a multipart header: plain when it is printable ASCII without "=?", else a MIME
// encoded word (Q encoding). A double quote is printable but would end the quoted header value early, so it
// takes the encoded form as well.
void WriteHeaderWord(Transil::MemoryStream* stream, String* text)
{
    // The UTF-8 bytes serve twice: as the input of the printable test and, for a plain name, as
    // the output. A carriage return or line feed fails that test, so a name holding one is written
    // in encoded form and can't start a new header line.
    Bytes bytes = Utf8Bytes(text);
    const std::u16string_view view = text->View();
    const bool plain = WWWTranscoder::SevenBitClean(bytes) && view.find(u"=?") == std::u16string_view::npos &&
                       view.find(u'"') == std::u16string_view::npos;
    if (plain) {
        Write(stream, bytes);
        return;
    }
    // For example, the name a"b is written as =?utf-8?Q?a=22b?= because 0x22 is in qpForbidden.
    String* encoded = WWWTranscoder::QPEncode(text, Transil::Encoding::get_UTF8());
    Write(stream, "=?utf-8?Q?");
    Write(stream, Utf8Bytes(encoded));
    Write(stream, "?=");
}

// The runtime's encodings by their web names; null for a name it does not have.
Transil::Encoding* EncodingNamed(const std::string& name)
{
    // Lower-cases A-Z by hand, so the comparison doesn't depend on the C locale. The names
    // compared below must therefore be written in lower case.
    std::string lower;
    for (char c : name)
        lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "utf-8" || lower == "utf8")
        return Transil::Encoding::get_UTF8();
    if (lower == "utf-16" || lower == "utf-16le" || lower == "unicode")
        return Transil::Encoding::get_Unicode();
    if (lower == "utf-16be" || lower == "unicodefffe")
        return Transil::Encoding::get_BigEndianUnicode();
    if (lower == "us-ascii" || lower == "ascii")
        return Transil::Encoding::get_ASCII();
    return nullptr;
}

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x85 || c == 0xA0; }

std::u16string_view TrimSpace(std::u16string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Strips any run of single or double quotes from each end on its own; the quotes need not match or
// balance. The result is a view into the caller's text, so that text has to outlive it.
std::u16string_view TrimQuotes(std::u16string_view text)
{
    while (!text.empty() && (text.front() == u'"' || text.front() == u'\''))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == u'"' || text.back() == u'\''))
        text.remove_suffix(1);
    return text;
}

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

// Only the text is lower-cased, so the word must already be in lower case or it can't match. The
// result is an index into the original text, or npos.
size_t FindIgnoringCase(std::u16string_view text, std::u16string_view word)
{
    // Adding to i, rather than subtracting the word's size from the text's, keeps the unsigned
    // arithmetic from wrapping when the text is shorter than the word.
    for (size_t i = 0; i + word.size() <= text.size(); ++i) {
        size_t j = 0;
        while (j < word.size() && LowerAscii(text[i + j]) == word[j])
            ++j;
        if (j == word.size())
            return i;
    }
    return std::u16string_view::npos;
}

}  // namespace

// ---- WWW ----

TRANSIL_DEFINE_CLASS(WWW, "VexilEngine", "WWW", "VexilEngine", Transil::Object)
{
    // A native pointer means nothing outside the running process, hence kFieldNotSerialized.
    TRANSIL_FIELD(m_Ptr).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(WWW::*)(String*));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(WWW::*)(String*, WWWForm*));
    b.Finalizer<&WWW::Finalize>();
    TRANSIL_METHOD(Dispose);
    // InitWWW, DestroyWWW, isDone, bytes, error, progress, responseHeadersString, GetAudioClipInternal
    VEXIL_RECORD_BOUND_MEMBERS(WWW);
    TRANSIL_METHOD(get_responseHeaders);
    TRANSIL_METHOD(get_text);
    TRANSIL_METHOD(GetTextEncoder).Flags(Transil::kMethodPrivate);
    TRANSIL_METHOD(get_DefaultEncoding);
    TRANSIL_METHOD(get_audioClip);
    // Overloads are registered with their full signature, since the bare name would be ambiguous.
    TRANSIL_OVERLOAD(GetAudioClip, AudioClip * (WWW::*)(bool));
    TRANSIL_OVERLOAD(GetAudioClip, AudioClip * (WWW::*)(bool, bool));
    TRANSIL_OVERLOAD(GetAudioClip, AudioClip * (WWW::*)(bool, bool, AudioType));
    TRANSIL_METHOD(ParseHTTPHeaderString);
    TRANSIL_METHOD(FlattenedHeadersFrom);
}

VEXIL_DEFINE_BOUND_MEMBERS(WWW)

void WWW::Ctor(String* url) { InitWWW(url, nullptr, nullptr); }

void WWW::Ctor(String* url, WWWForm* form)
{
    // The form is checked here, and its headers are flattened before InitWWW runs. The flat array
    // holds one pair, Content-Type and its value.
    Transil::Array<String*>* headers = FlattenedHeadersFrom(Transil::CheckNull(form)->get_headers());
    InitWWW(url, form->get_data(), headers);
}

void WWW::Dispose() { DestroyWWW(true); }

void WWW::Finalize()
{
    // Without a request there is nothing to give up (and possibly no engine to ask).
    if (m_Ptr == nullptr)
        return;
    try {
        // Passing false is what sets this path apart from Dispose: the transfer isn't cancelled.
        DestroyWWW(false);
    } catch (const Transil::ScriptException& exception) {
        // The exception may carry no message, so an empty string is logged in its place. A
        // ScriptException stops here and doesn't leave the finalizer.
        Transil::Exception* raised = exception.Get();
        Transil::LogError("DestroyWWW failed in the finalizer: %s",
                          raised->m_Message != nullptr ? String::ToUtf8(raised->m_Message).c_str() : "");
    }
    // Reached after success and after a logged failure alike, so a second call returns at the null
    // test above.
    m_Ptr = nullptr;
}

WWW::Headers* WWW::get_responseHeaders()
{
    if (!get_isDone())
        Transil::Raise<VexilException>("WWW is not finished downloading yet");
    return ParseHTTPHeaderString(get_responseHeadersString());
}

String* WWW::get_text()
{
    if (!get_isDone())
        Transil::Raise<VexilException>("WWW is not ready downloading yet");
    // A finished request may still yield a null array; that raises here, before the length is
    // read.
    Bytes bytes = Transil::CheckNull(get_bytes());
    return GetTextEncoder()->GetString(bytes, 0, bytes->Length());
}

// Looks for charset in the Content-Type header and falls back to UTF-8 at each step that finds
// nothing. It goes through get_responseHeaders, so it raises while the transfer is still running.
Transil::Encoding* WWW::GetTextEncoder()
{
    String* contentType = nullptr;
    // The key is in upper case because ParseHTTPHeaderString upper-cases header names before
    // storing them.
    if (!get_responseHeaders()->TryGetValue(String::New("CONTENT-TYPE"), contentType) || contentType == nullptr)
        return Transil::Encoding::get_UTF8();
    const std::u16string_view type = contentType->View();
    const size_t charset = FindIgnoringCase(type, u"charset");
    if (charset == std::u16string_view::npos)
        return Transil::Encoding::get_UTF8();
    const size_t equals = type.find(u'=', charset);
    if (equals == std::u16string_view::npos)
        return Transil::Encoding::get_UTF8();
    // Spaces are trimmed before the quotes, so that the quotes are at the ends, and again after
    // them, for spaces inside the quotes. From text/html; charset="UTF-8" this leaves UTF-8, which
    // EncodingNamed matches in any case.
    std::u16string_view name = TrimSpace(TrimQuotes(TrimSpace(type.substr(equals + 1))));
    // Drops a following parameter: utf-16; x=1 becomes utf-16. Without a semicolon find gives
    // npos, and substr keeps the whole name.
    name = name.substr(0, name.find(u';'));
    const std::string utf8 = String::ToUtf8(String::NewUtf16(name.data(), int32_t(name.size())));
    if (Transil::Encoding* encoding = EncodingNamed(utf8))
        return encoding;
    Debug::Log(String::New("Unsupported encoding: '" + utf8 + "'"));
    return Transil::Encoding::get_UTF8();
}

// Splits the text into lines and stores each "Name: value" under the upper-cased name. From
// "HTTP/1.1 200 OK", then "Content-Type: text/html", come STATUS with the whole first line and
// CONTENT-TYPE with text/html.
WWW::Headers* WWW::ParseHTTPHeaderString(String* input)
{
    if (input == nullptr)
        Transil::ThrowArgument("input was null to ParseHTTPHeaderString");
    Headers* result = Headers::New();
    const std::u16string_view text = input->View();
    size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const std::u16string_view line = text.substr(start, end - start);
        // A line ends at a line feed, a carriage return, or the two together.
        start = end;
        // The carriage return is tested before the line feed, so CR LF is consumed as one line
        // end. Each pass consumes a line end or reaches the end of the text, so the loop
        // terminates.
        if (start < text.size() && text[start] == u'\r')
            ++start;
        if (start < text.size() && text[start] == u'\n')
            ++start;
        // Only the very first line can be the status line. A later line starting with HTTP is
        // parsed like any other header.
        if (first && line.substr(0, 4) == u"HTTP") {
            first = false;
            result->set_Item(String::New("STATUS"), String::NewUtf16(line.data(), int32_t(line.size())));
            continue;
        }
        first = false;
        // The separator is a colon and a space together. A line without it, such as the blank one
        // closing the headers, is skipped. The first match splits the line, so a value may contain
        // ": " itself.
        const size_t colon = line.find(u": ");
        if (colon == std::u16string_view::npos)
            continue;
        String* key = String::NewUtf16(line.data(), int32_t(colon))->ToUpper();
        const std::u16string_view value = line.substr(colon + 2);
        result->set_Item(key, String::NewUtf16(value.data(), int32_t(value.size())));
    }
    return result;
}

Array<String*>* WWW::FlattenedHeadersFrom(Headers* headers)
{
    if (headers == nullptr)
        return nullptr;
    // Two slots per live entry: the key at an even index, its value right after it.
    Array<String*>* flat = Array<String*>::New(headers->get_Count() * 2);
    int32_t i = 0;
    // Walks the raw entry slots up to m_Count, where a negative hash marks a slot without a live
    // entry. Skipping those keeps the pairs contiguous and within the array sized from get_Count.
    for (int32_t entry = 0; entry < headers->m_Count; ++entry) {
        const auto& item = headers->m_Entries[entry];
        if (item.m_Hash < 0)
            continue;
        flat->Data()[i++] = item.m_Key;
        flat->Data()[i++] = Transil::CheckNull(item.m_Value);
    }
    return flat;
}

// ---- WWWForm ----

TRANSIL_DEFINE_CLASS(WWWForm, "VexilEngine", "WWWForm", "VexilEngine", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_OVERLOAD(AddField, void(WWWForm::*)(String*, String*));
    TRANSIL_OVERLOAD(AddField, void(WWWForm::*)(String*, String*, Transil::Encoding*));
    TRANSIL_OVERLOAD(AddBinaryData, void(WWWForm::*)(String*, Bytes));
    TRANSIL_OVERLOAD(AddBinaryData, void(WWWForm::*)(String*, Bytes, String*, String*));
    TRANSIL_METHOD(get_headers);
    TRANSIL_METHOD(get_data);
}

void WWWForm::Ctor()
{
    formData = Transil::List<Bytes>::New();
    fieldNames = Transil::List<String*>::New();
    fileNames = Transil::List<String*>::New();
    types = Transil::List<String*>::New();
    boundary = Array<uint8_t>::New(40);
    for (int32_t i = 0; i < 40; ++i) {
        // Maps 62 consecutive values, 48 to 109, onto the digits, upper-case and lower-case
        // letters. The second test sees the value already shifted by the first: 57 stays '9', 58
        // becomes 65 'A', 84 becomes 91 and then 97 'a', 109 becomes 116 and then 122 'z'.
        int32_t n = Random::RandomRangeInt(48, 110);
        if (n >= 58)
            n += 7;
        if (n >= 91)
            n += 6;
        boundary->Data()[i] = uint8_t(n);
    }
}

void WWWForm::AddField(String* fieldName, String* value) { AddField(fieldName, value, Transil::Encoding::get_UTF8()); }

// Appends one item to each of the four lists, because get_data reads them by a common index. The
// encoding applies to the value; the field name is written as UTF-8 later. The type recorded here
// reaches the body only if the form also holds a file.
void WWWForm::AddField(String* fieldName, String* value, Transil::Encoding* encoding)
{
    fieldNames->Add(fieldName);
    fileNames->Add(nullptr);
    formData->Add(Transil::CheckNull(encoding)->GetBytes(value));
    types->Add(String::New("text/plain; charset=\"" + String::ToUtf8(encoding->get_WebName()) + "\""));
}

void WWWForm::AddBinaryData(String* fieldName, Bytes contents) { AddBinaryData(fieldName, contents, nullptr, nullptr); }

// The two defaults are independent: a given file name with a null type still gets the type from
// the contents. For PNG contents added as "photo" with neither, the result is photo.png and
// image/png. The list keeps the array pointer itself, so changes made to the array before get_data
// show up in the body.
void WWWForm::AddBinaryData(String* fieldName, Bytes contents, String* fileName, String* mimeType)
{
    containsFiles = true;
    const bool png = StartsAsPNG(Transil::CheckNull(contents));
    if (fileName == nullptr)
        fileName = String::Concat(fieldName, String::New(png ? ".png" : ".dat"));
    fieldNames->Add(fieldName);
    fileNames->Add(fileName);
    formData->Add(contents);
    types->Add(mimeType != nullptr ? mimeType : String::New(png ? "image/png" : "application/octet-stream"));
}

// Builds a new dictionary on each call. The answer depends on containsFiles at that moment, so
// adding a file later makes an earlier result disagree with get_data.
WWW::Headers* WWWForm::get_headers()
{
    WWW::Headers* headers = WWW::Headers::New();
    if (containsFiles)
        headers->set_Item(String::New("Content-Type"),
                          String::New("multipart/form-data; boundary=\"" +
                                      String::ToUtf8(Transil::Encoding::get_UTF8()->GetString(boundary)) + "\""));
    else
        headers->set_Item(String::New("Content-Type"), String::New("application/x-www-form-urlencoded"));
    return headers;
}

Bytes WWWForm::get_data()
{
    auto* stream = Transil::New<Transil::MemoryStream>(int32_t(1024));
    const int32_t count = formData->get_Count();
    // Names and values are encoded separately, so the "&" and "=" written here are the only
    // unescaped ones. The field name with the value J D&co gives name=J+D%26co.
    if (!containsFiles) {
        for (int32_t i = 0; i < count; ++i) {
            if (i > 0)
                Write(stream, "&");
            Write(stream, WWWTranscoder::URLEncode(Utf8Bytes(fieldNames->get_Item(i))));
            Write(stream, "=");
            Write(stream, WWWTranscoder::URLEncode(formData->get_Item(i)));
        }
        return stream->ToArray();
    }
    for (int32_t i = 0; i < count; ++i) {
        // The line break before the dashes belongs to the delimiter, not to the preceding
        // contents, which lets file bytes go out unchanged and end exactly where they should.
        Write(stream, "\r\n--");
        Write(stream, boundary);
        Write(stream, "\r\nContent-Type: ");
        Write(stream, Utf8Bytes(types->get_Item(i)));
        Write(stream, "\r\nContent-disposition: form-data; name=\"");
        WriteHeaderWord(stream, fieldNames->get_Item(i));
        Write(stream, "\"");
        // A null file name marks a text field, whose part carries no filename parameter.
        if (String* fileName = fileNames->get_Item(i)) {
            Write(stream, "; filename=\"");
            WriteHeaderWord(stream, fileName);
            Write(stream, "\"");
        }
        // The blank line ends the part's headers; what follows is content, written raw with no
        // escaping.
        Write(stream, "\r\n\r\n");
        Write(stream, formData->get_Item(i));
    }
    // The closing delimiter is the boundary with two more dashes after it, which tells the
    // receiver that no part follows.
    Write(stream, "\r\n--");
    Write(stream, boundary);
    Write(stream, "--\r\n");
    return stream->ToArray();
}

// ---- WWWTranscoder ----

Bytes WWWTranscoder::ucHexChars;
// Like the other tables here, null until StaticInit has run.
Bytes WWWTranscoder::lcHexChars;
uint8_t WWWTranscoder::urlEscapeChar;
uint8_t WWWTranscoder::urlSpace;
Bytes WWWTranscoder::urlForbidden;
uint8_t WWWTranscoder::qpEscapeChar;
uint8_t WWWTranscoder::qpSpace;
Bytes WWWTranscoder::qpForbidden;

TRANSIL_DEFINE_CLASS(WWWTranscoder, "VexilEngine", "WWWTranscoder", "VexilEngine", Transil::Object)
{
    constexpr uint32_t kPrivateStatic = Transil::kFieldPrivate | Transil::kFieldStatic;
    TRANSIL_STATIC_FIELD(ucHexChars).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(lcHexChars).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(urlEscapeChar).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(urlSpace).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(urlForbidden).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(qpEscapeChar).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(qpSpace).Flags(kPrivateStatic);
    TRANSIL_STATIC_FIELD(qpForbidden).Flags(kPrivateStatic);
    // Registers StaticInit as the class's static constructor, which is what EnsureTranscoder sets
    // off.
    b.StaticConstructor(&WWWTranscoder::StaticInit);
    TRANSIL_METHOD(Byte2Hex);
    TRANSIL_METHOD(URLEncode);
    TRANSIL_METHOD(QPEncode);
    TRANSIL_METHOD(Encode);
    TRANSIL_METHOD(ByteArrayContains);
    TRANSIL_OVERLOAD(SevenBitClean, bool (*)(Bytes));
    TRANSIL_OVERLOAD(SevenBitClean, bool (*)(String*, Transil::Encoding*));
}

void WWWTranscoder::StaticInit()
{
    ucHexChars = AsciiBytes("0123456789ABCDEF");
    lcHexChars = AsciiBytes("0123456789abcdef");
    urlEscapeChar = '%';
    urlSpace = '+';
    // The escape character and the space substitute have to be in their own list: a literal + or %
    // left as it is would decode as a space or as the start of an escape. The same holds for = and
    // _ in qpForbidden, where ? is listed too because it delimits the parts of an encoded word.
    urlForbidden = AsciiBytes("@&;:<>=?\"'/\\!#%+$,{}|^[]`");
    qpEscapeChar = '=';
    qpSpace = '_';
    qpForbidden = AsciiBytes("&;=?\"'%+_");
}

namespace {
// Native callers reach the static tables directly, so the functions that read them call this
// first.
void EnsureTranscoder() { Transil::ClassOf<WWWTranscoder>()->EnsureStaticInitialized(); }
}  // namespace

// Writes the high half of the byte first: 0x2F with the upper-case digits gives '2', 'F'. The
// table needs 16 entries.
Bytes WWWTranscoder::Byte2Hex(uint8_t b, Bytes hexChars)
{
    Bytes pair = Array<uint8_t>::New(2);
    pair->Data()[0] = Transil::CheckNull(hexChars)->Get(b >> 4);
    pair->Data()[1] = hexChars->Get(b & 15);
    return pair;
}

Bytes WWWTranscoder::URLEncode(Bytes toEncode)
{
    // Has to come before the call to Encode: the table is read as an argument, so the same step
    // inside Encode would be too late for it.
    EnsureTranscoder();
    return Encode(toEncode, urlEscapeChar, urlSpace, urlForbidden, false);
}

String* WWWTranscoder::QPEncode(String* toEncode, Transil::Encoding* e)
{
    EnsureTranscoder();
    Bytes encoded = Encode(Transil::CheckNull(e)->GetBytes(toEncode), qpEscapeChar, qpSpace, qpForbidden, true);
    // Encode with these arguments emits printable ASCII only, so each byte becomes one character
    // of the string.
    std::string text(encoded->Length(), '\0');
    for (int32_t i = 0; i < encoded->Length(); ++i)
        text[size_t(i)] = char(encoded->Data()[i]);
    return String::New(text);
}

// Works on bytes, not characters, so a character of several bytes becomes several escapes. The
// UTF-8 bytes C3 A9 come out as %c3%a9 from URLEncode and as =C3=A9 from QPEncode.
Bytes WWWTranscoder::Encode(Bytes input, uint8_t escapeChar, uint8_t space, Bytes forbidden, bool uppercase)
{
    EnsureTranscoder();
    Transil::CheckNull(input);
    Bytes digits = uppercase ? ucHexChars : lcHexChars;
    std::string out;
    // Just a starting size: input made up of escapes grows to three times its length, and the
    // string reallocates as needed.
    out.reserve(size_t(input->Length()) * 2);
    for (int32_t i = 0; i < input->Length(); ++i) {
        const uint8_t b = input->Data()[i];
        // Tested first, so a space becomes the substitute whatever the forbidden list holds.
        if (b == 32) {
            out += char(space);
        } else if (b < 32 || b > 126 || ByteArrayContains(forbidden, b)) {
            out += char(escapeChar);
            out += char(digits->Data()[b >> 4]);
            out += char(digits->Data()[b & 15]);
        } else {
            out += char(b);
        }
    }
    return AsciiBytes(out);
}

bool WWWTranscoder::ByteArrayContains(Bytes array, uint8_t b)
{
    Transil::CheckNull(array);
    for (int32_t i = 0; i < array->Length(); ++i)
        if (array->Data()[i] == b)
            return true;
    return false;
}

// Accepts 32 to 126, so tabs, line breaks and DEL fail although they fit in seven bits. Empty
// input passes.
bool WWWTranscoder::SevenBitClean(Bytes input)
{
    Transil::CheckNull(input);
    for (int32_t i = 0; i < input->Length(); ++i)
        if (input->Data()[i] < 32 || input->Data()[i] > 126)
            return false;
    return true;
}

// The answer depends on the encoding as well as the text: in UTF-16 the letter A has a zero byte
// and fails.
bool WWWTranscoder::SevenBitClean(String* s, Transil::Encoding* e)
{
    return SevenBitClean(Transil::CheckNull(e)->GetBytes(s));
}

}  // namespace VexilEngine
