#pragma once
// Web requests from scripts: WWW starts the engine's request when it is made (a GET for a bare URL, a POST of a
// form's body) and reads its state and results; a coroutine that yields one resumes once it is done. WWWForm
// collects fields and files and gives the body and its Content-Type; WWWTranscoder holds the byte encodings
// both use. The bodies and headers go to web servers byte for byte.
#include "Runtime/ScriptingAPI/AudioAPI.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Encoding.h"
#include "Platform/Transil/String.h"

#include <cstdint>

namespace VexilEngine {

struct WWWForm;

// The request behind m_Ptr is reference-counted; the script object holds one reference until it is disposed or
// finalized, after which every member raises NullReferenceException "WWW class has already been disposed.".
struct WWW : Transil::Object {
    TRANSIL_CLASS(WWW);
    void* m_Ptr;

    using Headers = Transil::Dictionary<Transil::String*, Transil::String*>;

    void Ctor(Transil::String* url);
    // A null form raises NullReferenceException before any request exists.
    void Ctor(Transil::String* url, WWWForm* form);
    void InitWWW(Transil::String* url, Transil::Array<uint8_t>* postData, Transil::Array<Transil::String*>* headers);
    // Cancels the transfer, then gives the request up.
    void Dispose();
    void DestroyWWW(bool cancel);
    // Gives the request up without cancelling; whatever that raises is logged.
    void Finalize();

    bool get_isDone();
    Transil::Array<uint8_t>* get_bytes();
    Transil::String* get_error();  // null when there is none
    float get_progress();
    Transil::String* get_responseHeadersString();
    // VexilException "WWW is not finished downloading yet" while the transfer runs.
    Headers* get_responseHeaders();
    // VexilException "WWW is not ready downloading yet" while the transfer runs; decoded with GetTextEncoder.
    Transil::String* get_text();
    // The response's charset when the runtime knows it, else UTF-8 (an unknown name is logged).
    Transil::Encoding* GetTextEncoder();
    // ASCII: the encoding of the fixed texts of requests and forms.
    static Transil::Encoding* get_DefaultEncoding() { return Transil::Encoding::get_ASCII(); }
    // A clip of the downloaded sound; null without an audio module or for a type that can not be used.
    AudioClip* get_audioClip() { return GetAudioClipInternal(true, false, false, AudioType::UNKNOWN); }
    AudioClip* GetAudioClip(bool threeD) { return GetAudioClipInternal(threeD, false, false, AudioType::UNKNOWN); }
    AudioClip* GetAudioClip(bool threeD, bool stream)
    {
        return GetAudioClipInternal(threeD, stream, false, AudioType::UNKNOWN);
    }
    AudioClip* GetAudioClip(bool threeD, bool stream, AudioType type)
    {
        return GetAudioClipInternal(threeD, stream, false, type);
    }
    AudioClip* GetAudioClipInternal(bool threeD, bool stream, bool compressed, AudioType type);

    static Headers* ParseHTTPHeaderString(Transil::String* input);
    // Key, value, key, value... in the dictionary's order; null for null.
    static Transil::Array<Transil::String*>* FlattenedHeadersFrom(Headers* headers);
};

// A form's fields, in the order added: four parallel lists and the multipart boundary fixed at construction.
struct WWWForm : Transil::Object {
    TRANSIL_CLASS(WWWForm);
    using Bytes = Transil::Array<uint8_t>*;
    using ByteLists = Transil::List<Bytes>*;
    using StringLists = Transil::List<Transil::String*>*;
    TRANSIL_DECLARE_FIELD(ByteLists, formData, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(StringLists, fieldNames, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(StringLists, fileNames, .Flags(Transil::kFieldPrivate));  // null for a text field
    TRANSIL_DECLARE_FIELD(StringLists, types, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Bytes, boundary, .Flags(Transil::kFieldPrivate));  // 40 of 0-9, A-Z, a-z
    TRANSIL_DECLARE_FIELD(bool, containsFiles, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void AddField(Transil::String* fieldName, Transil::String* value);
    void AddField(Transil::String* fieldName, Transil::String* value, Transil::Encoding* encoding);
    void AddBinaryData(Transil::String* fieldName, Bytes contents);
    // A null file name becomes the field name with ".png" (contents starting as a PNG file) or ".dat"; a null
    // type "image/png" or "application/octet-stream" the same way. containsFiles is set first, even when
    // the contents are null (NullReferenceException).
    void AddBinaryData(Transil::String* fieldName, Bytes contents, Transil::String* fileName,
                       Transil::String* mimeType);
    WWW::Headers* get_headers();
    // Multipart once a file was added, else URL-encoded.
    Bytes get_data();
};

struct WWWTranscoder : Transil::Object {
    TRANSIL_CLASS(WWWTranscoder);
    using Bytes = Transil::Array<uint8_t>*;
    static Bytes ucHexChars;
    static Bytes lcHexChars;
    static uint8_t urlEscapeChar;
    static uint8_t urlSpace;
    static Bytes urlForbidden;
    static uint8_t qpEscapeChar;
    static uint8_t qpSpace;
    static Bytes qpForbidden;

    static void StaticInit();
    static Bytes Byte2Hex(uint8_t b, Bytes hexChars);
    static Bytes URLEncode(Bytes toEncode);
    static Transil::String* QPEncode(Transil::String* toEncode, Transil::Encoding* e);
    static Bytes Encode(Bytes input, uint8_t escapeChar, uint8_t space, Bytes forbidden, bool uppercase);
    static bool ByteArrayContains(Bytes array, uint8_t b);
    static bool SevenBitClean(Bytes input);
    static bool SevenBitClean(Transil::String* s, Transil::Encoding* e);
};

}  // namespace VexilEngine
