// The platform's web request end to end, against the loopback HTTP server: the engine's header, progress, the
// response head text, error statuses, uploads, cancel, failures and the hand-over of an archive to its stream.
#include "Runtime/Platform/iOS/iPhoneWWW.h"

#include "Platform/iOS/TestSupport/LoopbackHTTPServer.h"
#include "Runtime/Objects/WebRequestHooks.h"
#include "Runtime/Objects/WebStreamHooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using iOS::Testing::LoopbackHTTPServer;
using iOS::Testing::Reply;
using iOS::Testing::RunMainLoopUntil;
using iOS::Testing::ServedRequest;

// CreateWWW reaches the platform's maker through process-wide hooks, so the fixture installs
// iPhoneWWW::Create before each test. TearDown resets the stream hooks too, because the archive
// test installs its own and they would otherwise stay for the next test.
class PlatformWebRequest : public ::testing::Test {
protected:
    void SetUp() override { SetWebRequestHooks({.createPlatformWWW = &iPhoneWWW::Create}); }
    void TearDown() override
    {
        ResetWebRequestHooks();
        ResetWebStreamHooks();
    }
    // A null body with length -1 makes this a GET. The caller owns the returned request and ends
    // it with Release.
    static WWW* Get(const std::string& url, const WWW::WWWHeaders& headers = {})
    {
        return CreateWWW(url.c_str(), nullptr, -1, headers, false, false, 0, 0, 0);
    }
    static std::string Bytes(WWW& request)
    {
        // GetData is null while there is no body, which reads as an empty string here. The size is
        // passed explicitly, so zero bytes inside a body are kept.
        return request.GetData() != nullptr
                   ? std::string(reinterpret_cast<const char*>(request.GetData()), size_t(request.GetSize()))
                   : std::string();
    }
};

TEST_F(PlatformWebRequest, AnUnsizedDownloadReportsNoProgressUntilDone)
{
    LoopbackHTTPServer server([](const ServedRequest&) {
        // The 0.2 second pause leaves a window in which the request holds data but has not ended.
        // The empty chunk closes the body.
        return Reply::Head(200, "OK", {{"Transfer-Encoding", "chunked"}})
            .Then(0, Reply::Chunk("first "))
            .Then(0.2, Reply::Chunk("second"))
            .Then(0, Reply::Chunk(""));
    });
    WWW* request = Get(server.Url("/data"), {{"X-Script", "yes"}});
    ASSERT_NE(request, nullptr);
    EXPECT_FALSE(request->IsDone());
    // The connection calls back on the main thread, so the request moves only while the main loop
    // runs.
    ASSERT_TRUE(RunMainLoopUntil([&] { return request->GetSize() > 0; }));
    EXPECT_FALSE(request->IsDone());
    // A chunked reply announces no length, so there is nothing to take a share of until the end
    // sets progress to 1.
    EXPECT_EQ(request->GetProgress(), 0.0f);
    EXPECT_EQ(request->GetUploadProgress(), 1.0f);  // the response head has come
    ASSERT_TRUE(RunMainLoopUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->GetProgress(), 1.0f);
    EXPECT_EQ(request->GetEstimatedRemainingSeconds(), 0.0);
    EXPECT_EQ(request->GetError(), nullptr);
    EXPECT_EQ(Bytes(*request), "first second");
    // rfind with position 0 can match only at the start, so a result of 0 means "starts with". The
    // status text is "no error" although the server sent "OK": the reason phrase of the reply is
    // not used.
    EXPECT_EQ(request->GetResponseHeaders().rfind("Status: HTTP/1.1 200 no error\n", 0), 0u);
    EXPECT_NE(request->GetResponseHeaders().find("Transfer-Encoding: chunked\n"), std::string::npos);
    EXPECT_STREQ(request->GetUrl(), server.Url("/data").c_str());
    ASSERT_EQ(server.Requests().size(), 1u);
    const ServedRequest served = server.Requests()[0];
    ASSERT_NE(served.Header("X-Vexil-Version"), nullptr);
    // The caller passed only X-Script; the engine adds this header itself.
    EXPECT_EQ(*served.Header("X-Vexil-Version"), "5.0.2p2");
    ASSERT_NE(served.Header("X-Script"), nullptr);
    request->Release();
}

TEST_F(PlatformWebRequest, ASizedDownloadReportsItsShare)
{
    LoopbackHTTPServer server([](const ServedRequest&) {
        return Reply::Head(200, "OK", {{"Content-Length", "1000"}})
            .Then(0, std::string(250, 'x'))
            .Then(0.3, std::string(750, 'y'));
    });
    WWW* request = Get(server.Url("/sized"));
    ASSERT_TRUE(RunMainLoopUntil([&] { return request->GetSize() > 0; }));
    // The remaining 750 bytes may already have come, so the values of a running transfer are
    // checked only while it runs. With just the first piece in, the expected share is 250 / 1000 =
    // 0.25.
    if (!request->IsDone()) {
        EXPECT_FLOAT_EQ(request->GetProgress(), float(request->GetSize()) / 1000.0f);
        EXPECT_GT(request->GetEstimatedRemainingSeconds(), 0.0);
    }
    ASSERT_TRUE(RunMainLoopUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->GetSize(), 1000);
    EXPECT_EQ(request->GetProgress(), 1.0f);
    request->Release();
}

TEST_F(PlatformWebRequest, LengthsAndUploadsAreCountedIn64Bits)
{
    LoopbackHTTPServer server([](const ServedRequest&) {
        // 5368709120 is 5 * 2^30. Cut to 32 bits it would read as 1073741824, which the check of
        // the expected length would catch. The body stays far short of that length, so the request
        // is still open while it is examined.
        return Reply::Head(200, "OK", {{"Content-Length", "5368709120"}}).Then(0, std::string(1024, 'x')).Then(5, "");
    });
    // The upload callback and GetExpectedLength are called on the concrete class. The cast holds
    // because the fixture's hook makes every request an iPhoneWWW.
    auto* request = static_cast<iPhoneWWW*>(Get(server.Url("/big")));
    // Nothing to send reads as nothing sent, before the response head.
    request->OnUploadProgress(0, 0);
    EXPECT_EQ(request->GetUploadProgress(), 0.0f);
    // Both counts are above 2147483647, the largest signed 32-bit value. They are reported before
    // the main loop runs, because upload progress reads 1 once the response head has come.
    request->OnUploadProgress(3000000000, 6000000000);
    EXPECT_FLOAT_EQ(request->GetUploadProgress(), 0.5f);
    ASSERT_TRUE(RunMainLoopUntil([&] { return request->GetSize() > 0; }));
    EXPECT_EQ(request->GetExpectedLength(), 5368709120u);
    EXPECT_LT(request->GetProgress(), 0.001f);
    EXPECT_GT(request->GetEstimatedRemainingSeconds(), 1.0);
    // Released with the transfer still open, so the clean-up of a live connection is exercised as
    // well.
    request->Release();
}

TEST_F(PlatformWebRequest, AnErrorStatusEndsTheRequestWithTheCodeAndText)
{
    LoopbackHTTPServer server([](const ServedRequest&) {
        return Reply::Full(404, "Not Found", {{"X-Missing", "yes"}}, "no such page");
    });
    WWW* request = Get(server.Url("/missing"));
    ASSERT_TRUE(RunMainLoopUntil([&] { return request->IsDone(); }));
    ASSERT_NE(request->GetError(), nullptr);
    // The text after the code is not the server's "Not Found"; like "no error" for 200, it comes
    // from the platform's wording for the status.
    EXPECT_STREQ(request->GetError(), "404: not found");
    EXPECT_EQ(request->GetResponseHeaders().rfind("Status: HTTP/1.1 404 not found\nX-Missing: yes\n", 0), 0u);
    // The reply had a 12-byte body, but a request ended by an error status offers none of it.
    EXPECT_EQ(request->GetSize(), 0);
    request->Release();
}

TEST_F(PlatformWebRequest, PostsSendTheirBodyAndAnEmptyBodyGoesOutAsAGet)
{
    // The server answers with the method it saw, so each body tells how its request went out.
    LoopbackHTTPServer server([](const ServedRequest& request) { return Reply::Full(200, "OK", {}, request.method); });
    const char body[] = "field=value";
    // sizeof counts the terminating zero, so one is taken off: 11 bytes are sent.
    WWW* post = CreateWWW(server.Url("/form").c_str(), body, SInt32(sizeof(body) - 1), {}, false, false, 0, 0, 0);
    // The body pointer is valid here; the length of 0 alone turns the request into a GET.
    WWW* empty = CreateWWW(server.Url("/form").c_str(), body, 0, {}, false, false, 0, 0, 0);
    ASSERT_TRUE(RunMainLoopUntil([&] { return post->IsDone() && empty->IsDone(); }));
    EXPECT_EQ(Bytes(*post), "POST");
    EXPECT_EQ(Bytes(*empty), "GET");
    EXPECT_EQ(post->GetUploadProgress(), 1.0f);
    bool sawBody = false;
    // The two requests may reach the server in either order, so the POST is searched for rather
    // than taken by index.
    for (const ServedRequest& served : server.Requests())
        sawBody = sawBody || (served.method == "POST" && served.body == "field=value");
    EXPECT_TRUE(sawBody);
    post->Release();
    empty->Release();
}

TEST_F(PlatformWebRequest, CancelEndsTheRequestAsAborted)
{
    LoopbackHTTPServer server([](const ServedRequest&) {
        // Twenty pieces of 100 bytes, 0.05 seconds apart, spread the 2000 bytes over about a
        // second, so the cancel falls in the middle of the transfer.
        Reply reply = Reply::Head(200, "OK", {{"Content-Length", "2000"}});
        for (int i = 0; i < 20; ++i)
            reply.Then(0.05, std::string(100, 'z'));
        return reply;
    });
    WWW* request = Get(server.Url("/slow"));
    ASSERT_TRUE(RunMainLoopUntil([&] { return request->GetSize() > 0; }));
    request->Cancel();
    // No main loop runs between Cancel and this check: the request has to end inside the call.
    EXPECT_TRUE(request->IsDone());
    ASSERT_NE(request->GetError(), nullptr);
    EXPECT_STREQ(request->GetError(), "aborted");
    EXPECT_EQ(request->GetProgress(), 1.0f);
    // What the connection still reports changes nothing.
    RunMainLoopUntil([] { return false; }, 0.2);
    EXPECT_STREQ(request->GetError(), "aborted");
    // Cancelling a request that is already done has no effect.
    request->Cancel();
    request->Release();
    // Nothing calls back into the released request.
    RunMainLoopUntil([] { return false; }, 0.2);
}

TEST_F(PlatformWebRequest, AConnectionFailureIsTheError)
{
    iOS::Testing::RefusingPort refusing;
    WWW* request = Get("http://127.0.0.1:" + std::to_string(refusing.Port()) + "/");
    ASSERT_TRUE(RunMainLoopUntil([&] { return request->IsDone(); }));
    ASSERT_NE(request->GetError(), nullptr);
    EXPECT_STREQ(request->GetError(), "Could not connect to the server.");
    // No byte arrived, so there is no buffer to point into.
    EXPECT_EQ(request->GetData(), nullptr);
    request->Release();
}

// A stand-in stream module that takes downloads starting with "ARCH" and records what it is fed.
struct RecordedStream {
    std::string fed;
    int feeds = 0;
    bool all = false;
    // Retains minus releases; 0 again once the request has let go of the stream.
    int references = 0;
} g_Stream;

TEST_F(PlatformWebRequest, AnArchiveIsFedToItsStreamAsItArrives)
{
    // The hook lambdas capture nothing and reach the record through this global, so it is cleared
    // before use.
    g_Stream = RecordedStream();
    // The record's address is passed off as a WebStream. That works only because it is handed back
    // to these hooks and not used as a real stream.
    SetWebStreamHooks({
        .parseWebArchiveHeader =
            [](const UInt8* begin, const UInt8* end) {
                // The length is tested first, so the string is not built from fewer than 4 bytes.
                return end - begin >= 4 && std::string(reinterpret_cast<const char*>(begin), 4) == "ARCH"
                           ? int(kWebArchiveHeaderParsed)
                           : int(kWebArchiveHeaderInvalid);
            },
        .createWebStream = [](const char*, UInt64, UInt64, UInt32) { return reinterpret_cast<WebStream*>(&g_Stream); },
        .retain = [](WebStream*) { ++g_Stream.references; },
        .release = [](WebStream*) { --g_Stream.references; },
        .feedData =
            [](WebStream*, const UInt8* data, size_t length, bool all) {
                // Pieces are appended as they come, so a gap or a repeat would show in the final
                // comparison.
                g_Stream.fed.append(reinterpret_cast<const char*>(data), length);
                ++g_Stream.feeds;
                g_Stream.all = all;
            },
        .isDone = [](WebStream*) { return g_Stream.all; },
        .completeFileSize = [](WebStream*) { return UInt32(4 + 3 * 64); },
    });
    LoopbackHTTPServer server([](const ServedRequest&) {
        return Reply::Head(200, "OK", {{"Transfer-Encoding", "chunked"}})
            .Then(0, Reply::Chunk("ARCH" + std::string(64, 'a')))
            .Then(0.1, Reply::Chunk(std::string(64, 'b')))
            .Then(0.1, Reply::Chunk(std::string(64, 'c')))
            .Then(0, Reply::Chunk(""));
    });
    WWW* request = Get(server.Url("/bundle"));
    ASSERT_TRUE(RunMainLoopUntil([&] { return request->GetWebStream() != nullptr; }));
    // Without an announced length the archive's own size gives the progress.
    if (!request->IsDownloadFinished()) {
        // completeFileSize reports 4 + 3 * 64 = 196 bytes. With the first chunk of 68 in, the
        // share is about 0.35.
        EXPECT_GT(request->GetProgress(), 0.0f);
    }
    ASSERT_TRUE(RunMainLoopUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(g_Stream.fed, "ARCH" + std::string(64, 'a') + std::string(64, 'b') + std::string(64, 'c'));
    // The network may join chunks, so the exact number of feeds is left open; two already prove
    // that the data was not held back to the end.
    EXPECT_GE(g_Stream.feeds, 2);
    EXPECT_TRUE(g_Stream.all);
    // The request keeps one reference of its own until it is released.
    EXPECT_EQ(g_Stream.references, 1);
    request->Release();
    EXPECT_EQ(g_Stream.references, 0);
}

}  // namespace
