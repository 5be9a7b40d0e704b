#include "Platform/iOS/URLConnection.h"

#include "Platform/iOS/Internal/URLConnectionTesting.h"
#include "Platform/iOS/TestSupport/LoopbackHTTPServer.h"
#include "Platform/iOS/TestSupport/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace iOS {
namespace URLConnectionTestsFile {
namespace {

using Testing::LoopbackHTTPServer;
using Testing::Reply;
using Testing::RunMainLoopUntil;
using Testing::ServedRequest;

// Records what a connection tells its delegate, as one letter per call (repeats of one kind folded), and checks
// that every call comes on the main thread.
struct Recorder : URLConnectionDelegate {
    std::string order;  // u upload, r response, d data, f finished, e failed, c challenge
    URLResponse response;
    std::string body;
    URLError error;
    int dataCalls = 0;
    int64_t uploaded = 0, uploadExpected = 0;
    bool ended = false;
    bool offMainThread = false;
    std::thread::id mainThread = std::this_thread::get_id();

    void Note(char kind)
    {
        offMainThread = offMainThread || std::this_thread::get_id() != mainThread;
        if (order.empty() || order.back() != kind)
            order.push_back(kind);
    }
    void DidReceiveResponse(URLConnection&, const URLResponse& r) override
    {
        Note('r');
        response = r;
    }
    void DidReceiveData(URLConnection&, const uint8_t* bytes, size_t length) override
    {
        Note('d');
        ++dataCalls;
        body.append(reinterpret_cast<const char*>(bytes), length);
    }
    void DidFailWithError(URLConnection&, const URLError& e) override
    {
        Note('e');
        error = e;
        ended = true;
    }
    void DidFinishLoading(URLConnection&) override
    {
        Note('f');
        ended = true;
    }
    void DidSendBodyData(URLConnection&, int64_t, int64_t total, int64_t expected) override
    {
        Note('u');
        uploaded = total;
        uploadExpected = expected;
    }
};

std::shared_ptr<URLConnection> Load(const std::string& url, Recorder& recorder, double timeout = 10.0)
{
    URLRequest request(URL::WithString(url));
    request.SetTimeoutInterval(timeout);
    return URLConnection::WithRequest(request, &recorder);
}

const std::string* Field(const URLResponse& response, const char* name)
{
    for (const auto& field : response.allHeaderFields) {
        if (field.first == name)
            return &field.second;
    }
    return nullptr;
}

TEST(URLConnection, GetDeliversTheResponseHeadThenTheBodyThenTheEndOnTheMainThread)
{
    LoopbackHTTPServer server([](const ServedRequest& request) {
        if (request.target == "/moved")
            return Reply::Full(302, "Found", {{"Location", "/chunked?x=1"}}, "elsewhere");
        return Reply::Head(200, "OK", {{"Transfer-Encoding", "chunked"}, {"X-Tag", "a"}, {"x-tag", "b"}})
            .Then(0, Reply::Chunk("Hello, "))
            .Then(0.05, Reply::Chunk("world"))
            .Then(0, Reply::Chunk(""));
    });
    Recorder recorder;
    URLRequest request(URL::WithString(server.Url("/moved")));
    request.SetAllHTTPHeaderFields(
        {{"X-Custom", "one"}, {"Accept", "text/plain"}, {"X-Evil", "a\r\nX-Injected: 1"}, {"Bad Name", "b"}});
    Testing::LogRecorder log;
    auto connection = URLConnection::WithRequest(request, &recorder);
    ASSERT_TRUE(RunMainLoopUntil([&] { return recorder.ended; }));

    EXPECT_EQ(recorder.order, "rdf");
    EXPECT_FALSE(recorder.offMainThread);
    EXPECT_EQ(recorder.body, "Hello, world");
    EXPECT_TRUE(recorder.response.isHTTP);
    EXPECT_EQ(recorder.response.statusCode, 200);
    EXPECT_EQ(recorder.response.expectedContentLength, -1);
    EXPECT_EQ(recorder.response.url.AbsoluteString(), server.Url("/chunked?x=1"));
    ASSERT_NE(Field(recorder.response, "X-Tag"), nullptr);
    EXPECT_EQ(*Field(recorder.response, "X-Tag"), "a, b");  // repeated fields joined, as the platform does

    std::vector<ServedRequest> served = server.Requests();
    ASSERT_EQ(served.size(), 2u);
    EXPECT_EQ(served[0].method, "GET");
    ASSERT_NE(served[0].Header("X-Custom"), nullptr);
    EXPECT_EQ(*served[0].Header("X-Custom"), "one");
    // Fields that would split the head are dropped, and said so.
    EXPECT_EQ(served[0].Header("X-Evil"), nullptr);
    EXPECT_EQ(served[0].Header("X-Injected"), nullptr);
    EXPECT_EQ(served[0].Header("Bad Name"), nullptr);
    EXPECT_TRUE(log.Contains("\"X-Evil\" is not valid"));
    EXPECT_EQ(served[1].target, "/chunked?x=1");
}

TEST(URLConnection, PostSendsItsBodyAndReportsUploadBeforeTheResponse)
{
    LoopbackHTTPServer server([](const ServedRequest& request) {
        return Reply::Full(201, "Created", {}, "got " + std::to_string(request.body.size()));
    });
    std::string payload(300 * 1024, 'p');
    payload[0] = '\0';  // binary bodies go out whole
    Recorder recorder;
    URLRequest request(URL::WithString(server.Url("/upload")));
    request.SetHTTPMethod("POST");
    request.SetHTTPBody(std::vector<uint8_t>(payload.begin(), payload.end()));
    auto connection = URLConnection::WithRequest(request, &recorder);
    ASSERT_TRUE(RunMainLoopUntil([&] { return recorder.ended; }));

    EXPECT_EQ(recorder.order, "urdf");
    EXPECT_EQ(recorder.uploaded, int64_t(payload.size()));
    EXPECT_EQ(recorder.uploadExpected, int64_t(payload.size()));
    EXPECT_EQ(recorder.response.statusCode, 201);
    EXPECT_EQ(recorder.body, "got " + std::to_string(payload.size()));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "POST");
    EXPECT_TRUE(server.Requests()[0].body == payload);
    EXPECT_EQ(server.Requests()[0].Header("Expect"), nullptr);
}

TEST(URLConnection, SlowBodyArrivesInSeveralPiecesAndCancelStopsEveryCall)
{
    LoopbackHTTPServer server([](const ServedRequest&) {
        Reply reply = Reply::Head(200, "OK", {{"Content-Length", "4000"}});
        for (int i = 0; i < 40; ++i)
            reply.Then(0.03, std::string(100, char('a' + i % 26)));
        return reply;
    });
    Recorder recorder;
    auto connection = Load(server.Url("/slow"), recorder);
    ASSERT_TRUE(RunMainLoopUntil([&] { return recorder.dataCalls >= 3; }));
    EXPECT_EQ(recorder.response.expectedContentLength, 4000);
    connection->Cancel();
    std::string seen = recorder.order;
    size_t bytes = recorder.body.size();
    // Long enough for the rest of the body to have arrived, had the load gone on.
    RunMainLoopUntil([] { return false; }, 0.5);
    EXPECT_EQ(recorder.order, seen);
    EXPECT_EQ(recorder.body.size(), bytes);
    EXPECT_LT(bytes, 4000u);
    EXPECT_FALSE(recorder.ended);
}

TEST(URLConnection, ABodyLongerThanItsContentLengthIsCutAtTheLength)
{
    LoopbackHTTPServer server([](const ServedRequest&) {
        return Reply::Full(200, "OK", {{"Content-Length", "5"}}, "01234-and-what-the-length-did-not-announce");
    });
    Recorder recorder;
    auto connection = Load(server.Url("/"), recorder);
    ASSERT_TRUE(RunMainLoopUntil([&] { return recorder.ended; }));
    EXPECT_EQ(recorder.order, "rdf");
    EXPECT_EQ(recorder.body, "01234");
}

TEST(URLConnection, FailuresEndWithThePlatformsErrors)
{
    LoopbackHTTPServer server([](const ServedRequest& request) {
        if (request.target == "/closed")
            return Reply();  // closes without a word
        if (request.target == "/short")
            return Reply::Full(200, "OK", {{"Content-Length", "100"}}, "only ten b");
        if (request.target == "/to-file")
            return Reply::Full(302, "Found", {{"Location", "file:///etc/hostname"}}, "");
        Reply silent;  // a server that never answers
        silent.Then(30, "");
        return silent;
    });
    Testing::RefusingPort refusing;
    struct Case {
        std::string url;
        URLErrorCode code;
        const char* text;
        double timeout;
    };
    const Case kCases[] = {
        {"http://no-such-host.invalid/", URLErrorCode::CannotFindHost,
         "A server with the specified hostname could not be found.", 10},
        {"https://Other.INVALID./x", URLErrorCode::CannotFindHost,
         "A server with the specified hostname could not be found.", 10},
        {"http://127.0.0.1:" + std::to_string(refusing.Port()) + "/", URLErrorCode::CannotConnectToHost,
         "Could not connect to the server.", 10},
        {server.Url("/silent"), URLErrorCode::TimedOut, "The request timed out.", 0.3},
        {server.Url("/closed"), URLErrorCode::NetworkConnectionLost, "The network connection was lost.", 10},
        {server.Url("/short"), URLErrorCode::NetworkConnectionLost, "The network connection was lost.", 10},
        {server.Url("/to-file"), URLErrorCode::UnsupportedURL, "unsupported URL", 10},
        {"gopher://127.0.0.1/", URLErrorCode::UnsupportedURL, "unsupported URL", 10},
        {"not a url", URLErrorCode::BadURL, "bad URL", 10},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.url);
        Recorder recorder;
        auto connection = Load(c.url, recorder, c.timeout);
        ASSERT_TRUE(RunMainLoopUntil([&] { return recorder.ended; }));
        EXPECT_EQ(recorder.order.back(), 'e');
        EXPECT_EQ(recorder.error.code, c.code);
        EXPECT_EQ(recorder.error.localizedDescription, c.text);
    }
}

TEST(URLConnection, FileURLsGiveANonHTTPResponse)
{
    Testing::TemporaryFile file("local bytes");
    Recorder recorder;
    auto connection = Load(file.Url(), recorder);
    ASSERT_TRUE(RunMainLoopUntil([&] { return recorder.ended; }));
    EXPECT_EQ(recorder.order, "rdf");
    EXPECT_FALSE(recorder.response.isHTTP);
    EXPECT_TRUE(recorder.response.allHeaderFields.empty());
    EXPECT_EQ(recorder.body, "local bytes");
}

TEST(URLConnection, HTTPSVerifiesTheServerAgainstTheTrustedAuthorities)
{
    Testing::TLSIdentity identity;
    LoopbackHTTPServer server([](const ServedRequest&) { return Reply::Full(200, "OK", {}, "secret"); }, &identity);
    {
        // The system's store does not know the throwaway authority: refused.
        Recorder recorder;
        auto connection = Load(server.Url("/"), recorder);
        ASSERT_TRUE(RunMainLoopUntil([&] { return recorder.ended; }));
        EXPECT_EQ(recorder.order, "e");
        EXPECT_EQ(recorder.error.code, URLErrorCode::ServerCertificateUntrusted);
        EXPECT_TRUE(recorder.body.empty());
    }
    Testing::SetTrustedCertificateAuthorityFile(identity.CertificateFile());
    Recorder recorder;
    auto connection = Load(server.Url("/"), recorder);
    bool ended = RunMainLoopUntil([&] { return recorder.ended; });
    Testing::SetTrustedCertificateAuthorityFile("");
    ASSERT_TRUE(ended);
    EXPECT_EQ(recorder.order, "rdf");
    EXPECT_EQ(recorder.body, "secret");
}

// The server goes on writing a TLS body the client has hung up on: its writes fail, and nothing stops the process
// with a broken pipe.
TEST(URLConnection, ACancelledHTTPSLoadLeavesTheServerWritingIntoAClosedConnection)
{
    Testing::TLSIdentity identity;
    LoopbackHTTPServer server(
        [](const ServedRequest&) {
            Reply reply = Reply::Head(200, "OK", {{"Content-Length", "40000"}});
            for (int i = 0; i < 40; ++i)
                reply.Then(0.01, std::string(1000, char('a' + i % 26)));
            return reply;
        },
        &identity);
    Testing::SetTrustedCertificateAuthorityFile(identity.CertificateFile());
    Recorder recorder;
    auto connection = Load(server.Url("/slow"), recorder);
    const bool reading = RunMainLoopUntil([&] { return recorder.dataCalls >= 2; });
    Testing::SetTrustedCertificateAuthorityFile("");
    ASSERT_TRUE(reading);
    connection->Cancel();
    // Long enough for the server to write the rest into the closed connection.
    RunMainLoopUntil([] { return false; }, 0.5);
    EXPECT_LT(recorder.body.size(), 40000u);
    EXPECT_FALSE(recorder.ended);
}

// An HTTPS-only load follows redirects that stay on HTTPS (and, for a POST, on its host) and fails on any
// other before the new address hears anything; a load that did not ask follows them all.
TEST(URLConnection, HTTPSOnlyLoadsRefuseRedirectsThatLeaveHTTPSOrMoveAPost)
{
    Testing::TLSIdentity identity;
    LoopbackHTTPServer plain([](const ServedRequest&) { return Reply::Full(200, "OK", {}, "plain"); });
    std::string elsewhere;  // the secure server under another name of the same address
    LoopbackHTTPServer secure(
        [&](const ServedRequest& request) {
            if (request.target == "/to-plain")
                return Reply::Full(307, "Temporary Redirect", {{"Location", plain.Url("/got")}}, "");
            if (request.target == "/to-other-host")
                return Reply::Full(307, "Temporary Redirect", {{"Location", elsewhere}}, "");
            if (request.target == "/relative")
                return Reply::Full(307, "Temporary Redirect", {{"Location", "/done"}}, "");
            return Reply::Full(200, "OK", {}, "secure " + request.method + " " + request.body);
        },
        &identity);
    elsewhere = "https://localhost:" + std::to_string(secure.Port()) + "/done";
    Testing::SetTrustedCertificateAuthorityFile(identity.CertificateFile());
    struct Case {
        const char* path;
        const char* method;
        bool httpsOnly;
        bool refused;
        size_t plainRequests;
    };
    const Case cases[] = {
        {"/to-plain", "POST", true, true, 0},      {"/to-plain", "GET", true, true, 0},
        {"/to-other-host", "POST", true, true, 0}, {"/relative", "POST", true, false, 0},
        {"/to-plain", "POST", false, false, 1},
    };
    size_t secureRequests = 0;
    size_t plainRequests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path + (c.httpsOnly ? " HTTPS only" : ""));
        Recorder recorder;
        URLRequest request(URL::WithString(secure.Url(c.path)));
        request.SetTimeoutInterval(10.0);
        request.SetHTTPSOnly(c.httpsOnly);
        if (std::string(c.method) == "POST") {
            request.SetHTTPMethod("POST");
            const std::string secret = "secret=1";
            request.SetHTTPBody(std::vector<uint8_t>(secret.begin(), secret.end()));
        }
        auto connection = URLConnection::WithRequest(request, &recorder);
        ASSERT_TRUE(RunMainLoopUntil([&] { return recorder.ended; }));
        if (c.refused) {
            EXPECT_EQ(recorder.order.back(), 'e');
            EXPECT_EQ(recorder.error.code, URLErrorCode::SecureConnectionFailed);
            EXPECT_EQ(secure.Requests().size(), secureRequests + 1);  // the first request only
        } else {
            EXPECT_EQ(recorder.order.back(), 'f');
        }
        secureRequests = secure.Requests().size();
        plainRequests += c.plainRequests;
        EXPECT_EQ(plain.Requests().size(), plainRequests);
    }
    Testing::SetTrustedCertificateAuthorityFile("");
    // The redirect that stayed on the host kept the body; the one that was not asked to stay sent it in the
    // clear, which is what an HTTPS-only load prevents.
    ASSERT_EQ(plain.Requests().size(), 1u);
    EXPECT_EQ(plain.Requests()[0].body, "secret=1");
}

TEST(URLConnection, ChallengesComeAfterA401AndCredentialsLoadAgain)
{
    LoopbackHTTPServer server([](const ServedRequest& request) {
        const std::string* authorization = request.Header("Authorization");
        // "user:pass" in Base64.
        if (authorization != nullptr && *authorization == "Basic dXNlcjpwYXNz")
            return Reply::Full(200, "OK", {}, "welcome");
        return Reply::Full(401, "Unauthorized", {{"WWW-Authenticate", "Basic realm=\"test\""}}, "go away");
    });
    struct Answering : Recorder {
        enum class Answer { Credential, Cancel, Default } answer = Answer::Credential;
        std::vector<AuthenticationChallenge> challenges;
        void WillSendRequestForAuthenticationChallenge(URLConnection& connection,
                                                       const AuthenticationChallenge& challenge) override
        {
            Note('c');
            challenges.push_back(challenge);
            if (answer == Answer::Cancel)
                connection.CancelAuthenticationChallenge(challenge);
            else if (answer == Answer::Default)
                connection.PerformDefaultHandling(challenge);
            else
                connection.UseCredential("user", "pass", challenge);
        }
    };
    {
        Answering recorder;
        auto connection = Load(server.Url("/private"), recorder);
        ASSERT_TRUE(RunMainLoopUntil([&] { return recorder.ended; }));
        EXPECT_EQ(recorder.order, "crdf");
        ASSERT_EQ(recorder.challenges.size(), 1u);
        EXPECT_EQ(recorder.challenges[0].authenticationMethod, kURLAuthenticationMethodHTTPBasic);
        EXPECT_EQ(recorder.challenges[0].previousFailureCount, 0);
        EXPECT_EQ(recorder.body, "welcome");
        // No credentials before the server asked for them.
        EXPECT_EQ(server.Requests()[0].Header("Authorization"), nullptr);
    }
    {
        Answering recorder;
        recorder.answer = Answering::Answer::Cancel;
        auto connection = Load(server.Url("/private"), recorder);
        ASSERT_TRUE(RunMainLoopUntil([&] { return recorder.ended; }));
        EXPECT_EQ(recorder.order, "ce");
        EXPECT_EQ(recorder.error.code, URLErrorCode::UserCancelledAuthentication);
    }
    {
        Answering recorder;
        recorder.answer = Answering::Answer::Default;
        auto connection = Load(server.Url("/private"), recorder);
        ASSERT_TRUE(RunMainLoopUntil([&] { return recorder.ended; }));
        EXPECT_EQ(recorder.order, "crdf");
        EXPECT_EQ(recorder.response.statusCode, 401);
        EXPECT_EQ(recorder.body, "go away");
    }
}

}  // namespace
}  // namespace URLConnectionTestsFile
}  // namespace iOS
