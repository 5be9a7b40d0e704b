#include "Platform/iOS/WWWConnection.h"

#include "Platform/iOS/AssertionHandler.h"
#include "Platform/iOS/TestSupport/LoopbackHTTPServer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

namespace {

using iOS::Testing::LoopbackHTTPServer;
using iOS::Testing::Reply;
using iOS::Testing::RunMainLoopUntil;
using iOS::Testing::ServedRequest;

// Writes each callback as a line.
struct RecordingClient : VexilWWWConnectionClient {
    std::vector<std::string> calls;
    bool ended = false;
    void OnResponseError(int status, const char* text) override
    {
        calls.push_back("error " + std::to_string(status) + " " + text);
    }
    void OnResponse(int status, uint64_t expected, const char* headers) override
    {
        calls.push_back("response " + std::to_string(status) + " " + std::to_string(expected) + " " +
                        (headers != nullptr ? headers : "(no headers)"));
    }
    void OnData(size_t received, uint64_t expected) override
    {
        std::string line = "data " + std::to_string(expected);
        if (calls.empty() || calls.back() != line)
            calls.push_back(line);
    }
    void OnFail(const char* error) override
    {
        calls.push_back(std::string("fail ") + error);
        ended = true;
    }
    void OnFinish() override
    {
        calls.push_back("finish");
        ended = true;
    }
    void OnUploadProgress(int64_t written, int64_t expected) override {}
};

struct Destroy {
    void operator()(VexilWWWConnectionDelegate* delegate) const { VexilDestroyWWWConnection(delegate); }
};
using Connection = std::unique_ptr<VexilWWWConnectionDelegate, Destroy>;

TEST(VexilWWWConnection, CredentialsInTheURLAnswerTheFirstChallengeOnlyAndTheQueryStays)
{
    LoopbackHTTPServer server([](const ServedRequest& request) {
        const std::string* authorization = request.Header("Authorization");
        if (authorization != nullptr && *authorization == "Basic dXNlcjpzZWNyZXQ=")  // user:secret
            return Reply::Full(200, "OK", {}, "for " + request.target);
        return Reply::Full(401, "Unauthorized", {{"WWW-Authenticate", "Basic realm=\"r\""}}, "");
    });
    std::string authority = "127.0.0.1:" + std::to_string(server.Port());
    {
        RecordingClient client;
        Connection connection(
            VexilStartWWWConnectionGet(&client, {}, ("http://user:secret@" + authority + "/a?q=1#part").c_str()));
        EXPECT_STREQ(VexilGetWWWURL(connection.get()), ("http://" + authority + "/a?q=1#part").c_str());
        EXPECT_EQ(connection->User().value_or(""), "user");
        EXPECT_EQ(connection->Password().value_or(""), "secret");
        ASSERT_TRUE(RunMainLoopUntil([&] { return client.ended; }));
        EXPECT_EQ(client.calls.back(), "finish");
        EXPECT_EQ(std::string(static_cast<const char*>(VexilGetWWWData(connection.get())),
                              VexilGetWWWDataLength(connection.get())),
                  "for /a?q=1");
        std::vector<ServedRequest> served = server.Requests();
        ASSERT_EQ(served.size(), 2u);
        EXPECT_EQ(served[0].Header("Authorization"), nullptr);  // nothing sent before the server asked
    }
    {
        // A wrong password is offered once; the second challenge is cancelled and the load fails.
        RecordingClient client;
        Connection connection(
            VexilStartWWWConnectionGet(&client, {}, ("http://user:wrong@" + authority + "/b").c_str()));
        ASSERT_TRUE(RunMainLoopUntil([&] { return client.ended; }));
        EXPECT_EQ(client.calls.back(),
                  "fail The operation couldn\xE2\x80\x99t be completed. (NSURLErrorDomain error -1012.)");
        EXPECT_EQ(server.Requests().size(), 4u);
    }
}

TEST(VexilWWWConnection, TheResponseHeadBecomesTextAndAnErrorStatusStopsTheLoad)
{
    LoopbackHTTPServer server([](const ServedRequest& request) {
        if (request.target == "/fail")
            return Reply::Full(500, "Internal Server Error", {{"X-Why", "because"}}, "error page");
        return Reply::Full(200, "OK", {{"X-One", "1"}}, "body");
    });
    {
        RecordingClient client;
        Connection connection(VexilStartWWWConnectionGet(&client, {}, server.Url("/ok").c_str()));
        ASSERT_TRUE(RunMainLoopUntil([&] { return client.ended; }));
        ASSERT_EQ(client.calls.size(), 3u);
        EXPECT_EQ(client.calls[0],
                  "response 200 4 Status: HTTP/1.1 200 no error\nX-One: 1\nContent-Length: 4\nConnection: close\n");
        EXPECT_EQ(client.calls[1], "data 4");
        EXPECT_EQ(client.calls[2], "finish");
        EXPECT_EQ(connection->Connection(), nullptr);  // dropped once finished
    }
    {
        RecordingClient client;
        Connection connection(VexilStartWWWConnectionGet(&client, {}, server.Url("/fail").c_str()));
        ASSERT_TRUE(RunMainLoopUntil([&] { return !client.calls.empty(); }));
        // Long enough for the body and the end to have come, had the load not been stopped.
        RunMainLoopUntil([] { return false; }, 0.3);
        ASSERT_EQ(client.calls.size(), 2u);
        EXPECT_EQ(client.calls[0], "error 500 internal server error");
        EXPECT_EQ(
            client.calls[1].rfind("response 500 10 Status: HTTP/1.1 500 internal server error\nX-Why: because\n", 0),
            0u);
        EXPECT_EQ(VexilGetWWWData(connection.get()), nullptr);
    }
}

TEST(VexilWWWConnection, TheBodyBufferIsReservedFromTheAnnouncedLengthWithinItsCap)
{
    LoopbackHTTPServer server([](const ServedRequest& request) {
        if (request.target == "/unsized")
            return Reply::Head(200, "OK", {}).Then(0, "no length");
        // Claims a gigabyte, sends a little, stays open a moment.
        return Reply::Head(200, "OK", {{"Content-Length", "1073741824"}}).Then(0, "tiny").Then(0.3, "");
    });
    struct Case {
        const char* path;
        uint64_t expected;
        size_t capacity;
    };
    const Case kCases[] = {{"/unsized", 0, 1024},
                           {"/huge", 1073741824, VexilWWWConnectionDelegate::kMaxReservedBodyBytes}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        RecordingClient client;
        Connection connection(VexilStartWWWConnectionGet(&client, {}, server.Url(c.path).c_str()));
        ASSERT_TRUE(RunMainLoopUntil([&] { return connection->Data() != nullptr; }));
        EXPECT_EQ(connection->Data()->capacity(), c.capacity);
        EXPECT_NE(std::find(client.calls.begin(), client.calls.end(), "data " + std::to_string(c.expected)),
                  client.calls.end());
    }
}

TEST(VexilWWWConnection, AFileURLKeepsStatus200WithoutHeaders)
{
    iOS::Testing::TemporaryFile file("abc");
    RecordingClient client;
    Connection connection(VexilStartWWWConnectionGet(&client, {}, file.Url().c_str()));
    ASSERT_TRUE(RunMainLoopUntil([&] { return client.ended; }));
    EXPECT_EQ(client.calls, (std::vector<std::string>{"response 200 0 (no headers)", "data 0", "finish"}));
}

TEST(VexilWWWConnection, TheSelfSignedCertificateDelegateStillRefusesAnUntrustedServer)
{
    iOS::Testing::TLSIdentity identity;
    LoopbackHTTPServer server([](const ServedRequest&) { return Reply::Full(200, "OK", {}, "secret"); }, &identity);
    g_VexilWWWConnectionDelegateClassName = "VexilWWWConnectionSelfSignedCertDelegate";
    RecordingClient client;
    Connection connection(VexilStartWWWConnectionGet(&client, {}, server.Url("/").c_str()));
    g_VexilWWWConnectionDelegateClassName = "VexilWWWConnectionDelegate";
    EXPECT_NE(dynamic_cast<VexilWWWConnectionSelfSignedCertDelegate*>(connection.get()), nullptr);
    ASSERT_TRUE(RunMainLoopUntil([&] { return client.ended; }));
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(client.calls[0].rfind("fail The certificate for this server is invalid.", 0), 0u);
    EXPECT_EQ(VexilGetWWWData(connection.get()), nullptr);
}

std::vector<std::string> g_Assertions;
void RecordAssertion(const char* text) { g_Assertions.push_back(text); }

std::unique_ptr<iOS::URLRequest> QuickTimeoutProvider(const std::string& method, const iOS::URL& url,
                                                      const iOS::HTTPHeaderFields& headers)
{
    auto request = VexilWWWRequestDefaultProvider::AllocRequestForHTTPMethod(method, url, headers);
    request->SetTimeoutInterval(0.2);
    return request;
}

struct TaggedDelegate : VexilWWWConnectionDelegate {
    using VexilWWWConnectionDelegate::VexilWWWConnectionDelegate;
};

TEST(VexilWWWConnection, TheClassesAreChosenByName)
{
    LoopbackHTTPServer server([](const ServedRequest&) { return Reply::Head(200, "OK", {}).Then(5, "late"); });
    iOS::SetAssertionHandler(&RecordAssertion);
    g_Assertions.clear();
    VexilRegisterWWWConnectionDelegateClass(
        "TaggedDelegate", [](const iOS::URL& url, VexilWWWConnectionClient* udata) -> VexilWWWConnectionDelegate* {
            return new TaggedDelegate(url, udata);
        });
    VexilRegisterWWWRequestProviderClass("QuickTimeoutProvider", &QuickTimeoutProvider);
    g_VexilWWWConnectionDelegateClassName = "TaggedDelegate";
    g_VexilWWWRequestProviderClassName = "QuickTimeoutProvider";
    {
        RecordingClient client;
        Connection connection(VexilStartWWWConnectionGet(&client, {}, server.Url("/").c_str()));
        EXPECT_NE(dynamic_cast<TaggedDelegate*>(connection.get()), nullptr);
        ASSERT_TRUE(RunMainLoopUntil([&] { return client.ended; }));
        EXPECT_EQ(client.calls.back(), "fail The request timed out.");
    }
    g_VexilWWWConnectionDelegateClassName = "NoSuchDelegate";
    g_VexilWWWRequestProviderClassName = "NoSuchProvider";
    {
        RecordingClient client;
        Connection connection(VexilStartWWWConnectionGet(&client, {}, "file:///nonexistent-vexil-file"));
        const VexilWWWConnectionDelegate& made = *connection;
        EXPECT_EQ(typeid(made), typeid(VexilWWWConnectionDelegate));
        ASSERT_TRUE(RunMainLoopUntil([&] { return client.ended; }));
    }
    g_VexilWWWConnectionDelegateClassName = "VexilWWWConnectionDelegate";
    g_VexilWWWRequestProviderClassName = "VexilWWWRequestDefaultProvider";
    iOS::SetAssertionHandler(nullptr);
    EXPECT_EQ(g_Assertions, (std::vector<std::string>{"You MUST subclass VexilWWWConnectionDelegate",
                                                      "You MUST implement VexilWWWRequestProvider protocol"}));
}

}  // namespace
