// Script web requests end to end against the loopback server: what a GET and a form's POST send, the text,
// bytes, headers, progress and errors scripts read, a request disposed while it runs, and the byte formats of
// forms and the transcoder.
#include "Runtime/Objects/AudioModule.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/WWW.h"
#include "Runtime/Objects/WebRequestHooks.h"
#include "Runtime/Objects/WebStreamHooks.h"
#include "Runtime/Platform/iOS/iPhoneWWW.h"
#include "Runtime/ScriptingAPI/WebRequestAPI.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptingBindingsTestModule.h"

#include "Platform/Transil/Encoding.h"
#include "Platform/iOS/TestSupport/LoopbackHTTPServer.h"
#include "TestSupport/EngineTestScope.h"
#include "TestSupport/LogCapture.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VexilEngine {
namespace {

using iOS::Testing::LoopbackHTTPServer;
using iOS::Testing::RefusingPort;
using iOS::Testing::Reply;
using iOS::Testing::RunMainLoopUntil;
using iOS::Testing::ServedRequest;
using Transil::String;

// A null array reads as "(null)", which keeps it apart from an empty one in a failed comparison.
// The length is passed explicitly, so zero bytes inside the data survive.
std::string Text(Transil::Array<uint8_t>* bytes)
{
    return bytes == nullptr ? "(null)" : std::string(reinterpret_cast<const char*>(bytes->Data()), bytes->Length());
}

// Copies by size, not up to a terminator. A plain literal still ends at its first zero byte when
// it becomes a string, so a test that needs one in the data passes a std::string with an explicit
// length.
Transil::Array<uint8_t>* Bytes(const std::string& text)
{
    auto* bytes = Transil::Array<uint8_t>::New(int32_t(text.size()));
    for (size_t i = 0; i < text.size(); ++i)
        bytes->Data()[i] = uint8_t(text[i]);
    return bytes;
}

// Runs each test in an engine of its own, with script requests going through the real iPhoneWWW to
// a local server. The hooks are not part of the fixture object, so TearDown has to reset them or
// they would carry over into the next test.
class WWWBindingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Engine.Start({Module::Objects, Module::Scripting, Module::ScriptingBindings});
        SetWebRequestHooks({.createPlatformWWW = &iPhoneWWW::Create});
    }
    void TearDown() override
    {
        // Hooks are reset while the engine is still running, the reverse of the order in SetUp.
        ResetWebRequestHooks();
        ResetWebStreamHooks();
        m_Engine.Stop();
    }
    static WWW* Get(const std::string& url) { return Transil::New<WWW>(String::New(url)); }
    static bool WaitDone(WWW* www)
    {
        // Runs the main loop until the request reports that it is done. The result tells whether
        // that happened, so tests assert it before they read anything.
        return RunMainLoopUntil([&] { return www->get_isDone(); });
    }

    EngineTestScope m_Engine;
};

TEST_F(WWWBindingsTest, AGetReadsTextBytesAndHeadersOnlyOnceDone)
{
    // The head goes out at once and the body after a delay of 0.3, which leaves a window where the
    // request is surely unfinished. The accented letter takes two bytes in UTF-8, hence a
    // Content-Length of 6 for five characters.
    LoopbackHTTPServer server([](const ServedRequest&) {
        return Reply::Head(200, "OK", {{"Content-Type", "text/plain; charset=\"UTF-8\""}, {"Content-Length", "6"}})
            .Then(0.3, "h\xc3\xa9llo");
    });
    WWW* www = Get(server.Url("/hello"));
    ASSERT_NE(www->m_Ptr, nullptr);
    // These checks must stay ahead of WaitDone. Text and headers raise while the request runs,
    // whereas bytes gives an empty array.
    EXPECT_FALSE(www->get_isDone());
    EXPECT_EQ(RaisedText([&] { www->get_text(); }), "VexilEngine.VexilException: WWW is not ready downloading yet");
    EXPECT_EQ(RaisedText([&] { www->get_responseHeaders(); }),
              "VexilEngine.VexilException: WWW is not finished downloading yet");
    EXPECT_EQ(www->get_bytes()->Length(), 0);  // nothing while it runs without an error
    EXPECT_LT(www->get_progress(), 1.0f);

    ASSERT_TRUE(WaitDone(www));
    EXPECT_EQ(www->get_error(), nullptr);
    EXPECT_EQ(www->get_progress(), 1.0f);
    EXPECT_EQ(Text(www->get_bytes()), "h\xc3\xa9llo");
    EXPECT_EQ(Utf8(www->get_text()), "h\xc3\xa9llo");
    WWW::Headers* headers = www->get_responseHeaders();
    // Sent as Content-Type and looked up in capitals: names are stored in upper case, and the
    // status line sits under STATUS.
    EXPECT_EQ(Utf8(headers->get_Item(String::New("CONTENT-TYPE"))), "text/plain; charset=\"UTF-8\"");
    // Searching backwards from position 0 can match only at the start, so this is a "begins with"
    // test that leaves the reason text open.
    EXPECT_EQ(Utf8(headers->get_Item(String::New("STATUS"))).rfind("HTTP/1.1 200", 0), 0u);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
    ASSERT_NE(server.Requests()[0].Header("X-Vexil-Version"), nullptr);
    www->Dispose();
}

TEST_F(WWWBindingsTest, TheCharsetChoosesTheDecodingAndAnUnknownOneFallsBackToUTF8)
{
    struct Case {
        // An empty content type means the reply carries no such header, and a null logged means no
        // encoding warning may appear.
        const char* contentType;
        // A std::string and not a char pointer, because the UTF-16 body contains zero bytes that
        // would cut it short.
        std::string body;
        const char* text;
        const char* logged;
    };
    // In order: an upper-case key with spaces and a trailing parameter, an unknown name that warns
    // and decodes as UTF-8, a quoted name, a charset without a value, and no header. Under
    // US-ASCII both bytes of the accented letter become a question mark, so one letter gives two.
    const Case kCases[] = {
        {"text/plain; CHARSET = utf-16; x=1", std::string("h\0i\0", 4), "hi", nullptr},
        {"text/plain; charset=x-unknown", "h\xc3\xa9", "h\xc3\xa9", "Unsupported encoding: 'x-unknown'"},
        {"text/plain; charset=\"US-ASCII\"", "h\xc3\xa9", "h??", nullptr},
        {"text/plain; charset", "ok", "ok", nullptr},
        {"", "ok", "ok", nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.contentType);
        LoopbackHTTPServer server([&](const ServedRequest&) {
            iOS::HTTPHeaderFields fields;
            if (*c.contentType != '\0')
                fields.push_back({"Content-Type", c.contentType});
            return Reply::Full(200, "OK", fields, c.body);
        });
        WWW* www = Get(server.Url("/text"));
        ASSERT_TRUE(WaitDone(www));
        // Capture starts after the transfer is done, so it holds just what reading the text logs.
        // That ties the warning to the decoding and not to the download.
        LogCapture log;
        EXPECT_EQ(Utf8(www->get_text()), c.text);
        const std::string logged = log.Stop();
        if (c.logged != nullptr)
            EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
        else
            EXPECT_EQ(logged.find("Unsupported encoding"), std::string::npos) << logged;
        www->Dispose();
    }
}

TEST_F(WWWBindingsTest, FailuresAreErrorsOfADoneRequest)
{
    // Two kinds of failure are covered: a server that answers with 404, and a port that refuses
    // the connection so no reply exists at all.
    LoopbackHTTPServer server([](const ServedRequest&) { return Reply::Full(404, "Not Found", {}, "missing"); });
    RefusingPort refusing;
    const std::string urls[] = {server.Url("/missing"), "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/"};
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        WWW* www = Get(url);
        // A failed request still becomes done; otherwise a script waiting on isDone would hang.
        // Its bytes are not null either.
        ASSERT_TRUE(WaitDone(www));
        ASSERT_NE(www->get_error(), nullptr);
        EXPECT_FALSE(Utf8(www->get_error()).empty());
        EXPECT_NE(www->get_bytes(), nullptr);
        www->Dispose();
    }
    WWW* missing = Get(server.Url("/missing"));
    ASSERT_TRUE(WaitDone(missing));
    // For an HTTP failure the error text begins with the status code.
    EXPECT_EQ(Utf8(missing->get_error()).rfind("404", 0), 0u);
}

TEST_F(WWWBindingsTest, ADisposedRequestStopsAndEveryLaterCallRaises)
{
    LoopbackHTTPServer server([](const ServedRequest&) {
        // The promised 100 bytes are 4 now and 96 after a delay of 2.0, so the transfer is still
        // open when the test disposes of it.
        return Reply::Head(200, "OK", {{"Content-Length", "100"}}).Then(0, "part").Then(2.0, std::string(96, 'x'));
    });
    WWW* www = Get(server.Url("/slow"));
    // Waits until the server has seen the request, so the dispose hits a running transfer and not
    // one that has yet to start.
    ASSERT_TRUE(RunMainLoopUntil([&] { return !server.Requests().empty(); }));
    www->Dispose();
    EXPECT_EQ(www->m_Ptr, nullptr);
    www->Dispose();  // nothing the second time
    const char* kDisposed = "System.NullReferenceException: WWW class has already been disposed.";
    // Dispose cleared the pointer, and each of these calls goes through the same null test, so one
    // message fits them all.
    EXPECT_EQ(RaisedText([&] { www->get_isDone(); }), kDisposed);
    EXPECT_EQ(RaisedText([&] { www->get_bytes(); }), kDisposed);
    EXPECT_EQ(RaisedText([&] { www->get_error(); }), kDisposed);
    EXPECT_EQ(RaisedText([&] { www->get_responseHeadersString(); }), kDisposed);
    EXPECT_EQ(RaisedText([&] { www->get_progress(); }), kDisposed);
    // The cancelled transfer reports nothing more: the loop runs on without the request.
    RunMainLoopUntil([] { return false; }, 0.2);
}

TEST_F(WWWBindingsTest, HeadersPairUpAndALaterNameWins)
{
    LoopbackHTTPServer server([](const ServedRequest&) { return Reply::Full(200, "OK", {}, ""); });
    // The object is made bare and InitWWW is called directly, so the flat header array, odd length
    // included, reaches the binding as written here.
    auto* www = static_cast<WWW*>(Transil::NewObject(WWW::StaticClass()));
    auto* headers = Transil::Array<String*>::New(5);
    // Five texts make the pairs A=1 and A=2 plus a lone B. The second A replaces the first, and B
    // has no value and is not sent.
    const char* kTexts[] = {"A", "1", "A", "2", "B"};
    for (int32_t i = 0; i < 5; ++i)
        headers->Data()[i] = String::New(kTexts[i]);
    www->InitWWW(String::New(server.Url("/h")), nullptr, headers);
    ASSERT_TRUE(WaitDone(www));
    ASSERT_EQ(server.Requests().size(), 1u);
    const ServedRequest served = server.Requests()[0];
    ASSERT_NE(served.Header("A"), nullptr);
    EXPECT_EQ(*served.Header("A"), "2");
    EXPECT_EQ(served.Header("B"), nullptr);
    www->Dispose();
}

TEST_F(WWWBindingsTest, AFormPostsItsURLEncodedBodyWithItsType)
{
    LoopbackHTTPServer server([](const ServedRequest&) { return Reply::Full(200, "OK", {}, "thanks"); });
    auto* form = Transil::New<WWWForm>();
    form->AddField(String::New("a"), String::New("1 2"));
    form->AddField(String::New("b&"), String::New("x/y"));
    // A space becomes a plus, while the ampersand in the name and the slash in the value become
    // lower-case hex escapes. The bare ampersand is the separator between the two fields.
    EXPECT_EQ(Text(form->get_data()), "a=1+2&b%26=x%2fy");
    WWW* www = Transil::New<WWW>(String::New(server.Url("/post")), form);
    ASSERT_TRUE(WaitDone(www));
    EXPECT_EQ(Utf8(www->get_text()), "thanks");
    ASSERT_EQ(server.Requests().size(), 1u);
    const ServedRequest served = server.Requests()[0];
    EXPECT_EQ(served.method, "POST");
    EXPECT_EQ(served.body, "a=1+2&b%26=x%2fy");
    ASSERT_NE(served.Header("Content-Type"), nullptr);
    EXPECT_EQ(*served.Header("Content-Type"), "application/x-www-form-urlencoded");
    www->Dispose();

    // A null form: no request at all.
    EXPECT_EQ(RaisedText([&] { Transil::New<WWW>(String::New(server.Url("/post")), static_cast<WWWForm*>(nullptr)); }),
              "System.NullReferenceException: ");
    // Still the one request from the post above: the null form raised before anything was sent.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(WWWBindingsTest, AMultipartFormFramesEachFieldWithTheBoundary)
{
    auto* form = Transil::New<WWWForm>();
    // The boundary is read back from the form, not assumed, and the expected body below is built
    // around it.
    const std::string boundary = Text(form->boundary);
    ASSERT_EQ(boundary.size(), 40u);
    for (char c : boundary)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
    EXPECT_EQ(Text(Transil::New<WWWForm>()->get_data()), "");
    // Without any file the form is URL encoded. The same header is read again further down, after
    // binary data has switched it to multipart.
    EXPECT_EQ(Utf8(form->get_headers()->get_Item(String::New("Content-Type"))), "application/x-www-form-urlencoded");

    // Given neither file name nor type, so the field name plus .dat and the generic octet-stream
    // type are expected. Content that starts with the PNG signature gets .png and image/png
    // instead.
    form->AddBinaryData(String::New("f"), Bytes("\x01"));
    form->AddField(String::New("n"), String::New("v"));
    // A name that is not plain printable text, or holds a quote, goes as an encoded word.
    form->AddBinaryData(String::New("p\"q \xc3\xa4"), Bytes(std::string("\x89PNG\r\n\x1a\n\x00", 9)));
    // Starts with the PNG signature too, but the explicit file name and type win over the
    // detection.
    form->AddBinaryData(String::New("g"), Bytes("\x89PNG\r\n\x1a\n"), String::New("g.bin"), String::New("x/y"));
    EXPECT_EQ(Utf8(form->get_headers()->get_Item(String::New("Content-Type"))),
              "multipart/form-data; boundary=\"" + boundary + "\"");
    // Each part opens with a line break, two dashes and the boundary, then its headers, an empty
    // line and the raw content; two more dashes after the last boundary close the body. In the
    // encoded name the quote is =22, the space an underscore, and the accented letter =C3=A4. The
    // PNG content is built with a length of 9 to keep its trailing zero.
    const std::string expected =
        "\r\n--" + boundary +
        "\r\nContent-Type: application/octet-stream\r\nContent-disposition: form-data; name=\"f\"; "
        "filename=\"f.dat\"\r\n\r\n\x01"
        "\r\n--" +
        boundary +
        "\r\nContent-Type: text/plain; charset=\"utf-8\"\r\nContent-disposition: form-data; name=\"n\"\r\n\r\nv"
        "\r\n--" +
        boundary +
        "\r\nContent-Type: image/png\r\nContent-disposition: form-data; name=\"=?utf-8?Q?p=22q_=C3=A4?=\"; "
        "filename=\"=?utf-8?Q?p=22q_=C3=A4.png?=\"\r\n\r\n" +
        std::string("\x89PNG\r\n\x1a\n\x00", 9) + "\r\n--" + boundary +
        "\r\nContent-Type: x/y\r\nContent-disposition: form-data; name=\"g\"; filename=\"g.bin\"\r\n\r\n"
        "\x89PNG\r\n\x1a\n"
        "\r\n--" +
        boundary + "--\r\n";
    EXPECT_EQ(Text(form->get_data()), expected);

    // Null contents still mark the form as holding files.
    auto* other = Transil::New<WWWForm>();
    EXPECT_EQ(RaisedText([&] { other->AddBinaryData(String::New("x"), nullptr); }), "System.NullReferenceException: ");
    EXPECT_TRUE(other->containsFiles);
    // The failed call leaves no half-added field behind, although the flag above stays set.
    EXPECT_EQ(other->fieldNames->get_Count(), 0);
}

TEST_F(WWWBindingsTest, TranscoderAndHeaderParsing)
{
    // URL escapes use lower-case hex and leave the tilde alone. The quoted-printable form below
    // uses upper-case hex and must escape a real underscore as =5F, because a bare one stands for
    // a space.
    EXPECT_EQ(Text(WWWTranscoder::URLEncode(Bytes("a b&c\x01\xff~"))), "a+b%26c%01%ff~");
    EXPECT_EQ(Utf8(WWWTranscoder::QPEncode(String::New("\xc3\xa4_=x y"), Transil::Encoding::get_UTF8())),
              "=C3=A4=5F=3Dx_y");
    // Tests the edges of the clean range: space and tilde are the first and last characters that
    // pass, and 0x1f and 0x7f lie just outside.
    EXPECT_TRUE(WWWTranscoder::SevenBitClean(Bytes(" ~")));
    EXPECT_FALSE(WWWTranscoder::SevenBitClean(Bytes("\x1f")));
    EXPECT_FALSE(WWWTranscoder::SevenBitClean(Bytes("\x7f")));

    // The input mixes line ends on purpose: CR LF, CR alone and LF alone all separate lines. The
    // line without a colon is dropped, a value is split at the first colon only, and the blank
    // line does not end the parsing, so the later x-y replaces the value "1: 2". That leaves three
    // entries.
    WWW::Headers* parsed =
        WWW::ParseHTTPHeaderString(String::New("HTTP/1.1 200 OK\r\ncontent-type: a\rNoColon\nX-Y: 1: 2\n\nx-y: 3"));
    EXPECT_EQ(parsed->get_Count(), 3);
    EXPECT_EQ(Utf8(parsed->get_Item(String::New("STATUS"))), "HTTP/1.1 200 OK");
    EXPECT_EQ(Utf8(parsed->get_Item(String::New("CONTENT-TYPE"))), "a");
    EXPECT_EQ(Utf8(parsed->get_Item(String::New("X-Y"))), "3");
    EXPECT_EQ(RaisedText([] { WWW::ParseHTTPHeaderString(nullptr); }),
              "System.ArgumentException: input was null to ParseHTTPHeaderString");

    EXPECT_EQ(WWW::FlattenedHeadersFrom(nullptr), nullptr);
    WWW::Headers* headers = WWW::Headers::New();
    headers->set_Item(String::New("b"), String::New("2"));
    headers->set_Item(String::New("a"), String::New("1"));
    Transil::Array<String*>* flat = WWW::FlattenedHeadersFrom(headers);
    ASSERT_EQ(flat->Length(), 4);
    // Name and value alternate, in the order the entries were added and not sorted by name.
    EXPECT_EQ(Utf8(flat->Data()[0]) + Utf8(flat->Data()[1]) + Utf8(flat->Data()[2]) + Utf8(flat->Data()[3]), "b2a1");
    // A null value cannot be flattened: it raises and is not passed on as a gap between the pairs.
    headers->set_Item(String::New("c"), nullptr);
    EXPECT_EQ(RaisedText([&] { WWW::FlattenedHeadersFrom(headers); }), "System.NullReferenceException: ");
}

}  // namespace
}  // namespace VexilEngine

namespace VexilEngine {
namespace {

// The audio module as the request's clip calls reach it: what they pass, and what a missing module answers.
struct ClipProbe : ::AudioModule {
    // One text per clip request, in call order, for the test to compare as a whole.
    std::vector<std::string> calls;
    void SetPause(bool) override {}
    void SetPausedByPlayer(bool) override {}
    void FixedUpdate() override {}
    void Update() override {}
    void StopVideoTextures() override {}
    void UpdateVideoTextures() override {}
    void VideoTexturesLevelChange() override {}
    ::Object* CreateAudioClipFromWWW(::WWW& request, bool stream, bool compressed, int audioType) override
    {
        // Keeps only the last part of the address, since the server's host and port are of no
        // interest: "/hit.wav stream type 0". A flag that is off adds nothing.
        calls.push_back(std::string(request.GetUrl()).substr(std::string(request.GetUrl()).rfind('/')) +
                        (stream ? " stream" : "") + (compressed ? " compressed" : "") + " type " +
                        std::to_string(audioType));
        // No clip is built, as the test looks at the arguments and not at the result.
        return nullptr;
    }
    bool IsFormatSupported(const char*) override { return true; }
    void AwakeFromLoad(int) override {}
};

TEST_F(WWWBindingsTest, AudioClipsOfARequestGoThroughTheAudioModule)
{
    LoopbackHTTPServer server([](const ServedRequest&) { return Reply::Full(200, "OK", {}, "RIFF"); });
    WWW* www = Get(server.Url("/hit.wav"));
    ASSERT_TRUE(WaitDone(www));
    EXPECT_EQ(www->get_audioClip(), nullptr) << "no audio module: no clip";

    ClipProbe probe;
    // The probe is a local object registered by address, so it has to be taken out again before
    // the test ends.
    SetAudioModuleInterface(&probe);
    www->get_audioClip();
    www->GetAudioClip(false, true);
    www->GetAudioClip(true, false, AudioType::OGGVORBIS);
    SetAudioModuleInterface(nullptr);
    // The first argument of GetAudioClip leaves no trace here, because the binding ignores the 3D
    // flag. The second appears as "stream", and OGGVORBIS arrives as 14.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"/hit.wav type 0", "/hit.wav stream type 0", "/hit.wav type 14"}));

    www->Dispose();
    // No audio module is set at this point, which on a live request gives null. The raise shows
    // that the disposed check comes first.
    EXPECT_EQ(RaisedText([&] { www->get_audioClip(); }),
              "System.NullReferenceException: WWW class has already been disposed.");
}

}  // namespace
}  // namespace VexilEngine
