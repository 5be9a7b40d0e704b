// The web request base: the version header, the hand-over of a downloading web archive to its stream, errors,
// the remaining-time estimate and the coroutine wait.
#include "Runtime/Objects/WWW.h"

#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/TestSupport/BehaviourTestSupport.h"
#include "Runtime/Objects/WebRequestHooks.h"
#include "Runtime/Objects/WebStreamHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A platform request whose bytes and end the test sets.
class FakeWWW : public WWW {
public:
    // The base starts the reference count at 1, so a fake made with new is deleted by one Release.
    // Fakes on the stack rely on that first reference never being released.
    FakeWWW(std::string url, bool cached = false, UInt64 h1 = 0, UInt64 h2 = 0, UInt32 crc = 0)
        : WWW(cached, h1, h2, crc), m_Url(std::move(url))
    {
        ++s_Alive;
    }
    ~FakeWWW() override { --s_Alive; }
    // Constructions minus destructions, kept outside the object so a test can still see that the
    // last Release deleted it.
    static int s_Alive;

    // Everything received so far. Tests only append to it, because FeedWebStream passes on just
    // the bytes beyond those it has already fed.
    std::string bytes;
    bool done = false;
    // Current lock depth; 0 after a feed means each lock was paired with an unlock.
    int locks = 0;

    // Points into the string's own buffer, so appending to bytes can invalidate an earlier result.
    const UInt8* GetData() override { return reinterpret_cast<const UInt8*>(bytes.data()); }
    const UInt8* GetPartialData() override
    {
        EXPECT_GT(locks, 0);  // read only between the lock and the unlock
        return GetData();
    }
    SInt32 GetSize() override { return SInt32(bytes.size()); }
    SInt32 GetPartialSize() override { return GetSize(); }
    double GetEstimatedRemainingSeconds() override { return 0; }
    void LockPartialData() override { ++locks; }
    void UnlockPartialData() override { --locks; }
    void Cancel() override {}
    float GetProgress() override { return 0; }
    float GetUploadProgress() override { return 0; }
    const char* GetUrl() override { return m_Url.c_str(); }
    bool IsDownloadFinished() override { return done; }
    void WaitForStreamDecompression() override {}
    SInt32 GetRequestKind() override { return 1; }
    bool IsTransferDone() override { return done; }

private:
    std::string m_Url;
};
int FakeWWW::s_Alive = 0;

// A stand-in stream module: archives start with "ARCH" and a header of 8 bytes.
struct FakeStream {
    // "(none)" records a null cache key, which keeps it distinct from any URL the tests use.
    std::string key;
    UInt64 h1 = 0, h2 = 0;
    UInt32 crc = 0;
    // -1 lies outside the valid range 0 to 4, so it means no priority was set.
    SInt32 priority = -1;
    // Starts at 0 as createWebStream promises; the request's retain brings it to 1.
    int references = 0;
    // All fed bytes joined in order, so a byte sent twice or skipped shows in a plain comparison.
    std::string fed;
    bool allReceived = false;
    const char* error = nullptr;
};
// Owns the streams. The release hook only counts, so a test can still read a stream after its
// request has gone, and TearDown does the deleting.
std::vector<FakeStream*> g_Streams;
std::string g_Log;

// WebStream is only declared here. The pointer is an opaque handle that must go back through Fake
// before anything is read from it.
WebStream* AsStream(FakeStream* stream) { return reinterpret_cast<WebStream*>(stream); }
FakeStream* Fake(WebStream* stream) { return reinterpret_cast<FakeStream*>(stream); }

// The hooks are plain function pointers, so the lambdas capture nothing and keep their state in
// g_Streams and g_Log.
void InstallFakeStreams()
{
    SetWebStreamHooks({
        .parseWebArchiveHeader =
            [](const UInt8* begin, const UInt8* end) {
                std::string bytes(reinterpret_cast<const char*>(begin), size_t(end - begin));
                // Compares only as many characters as have arrived, up to 4. "ARC" matches the
                // first 3 and is not rejected, while "plain text" differs at once and is invalid.
                if (std::string("ARCH").compare(0, std::min<size_t>(bytes.size(), 4), bytes, 0, 4) != 0)
                    return int(kWebArchiveHeaderInvalid);
                // With a matching start, 7 bytes still ask for more and 8 are enough.
                return bytes.size() < 8 ? int(kWebArchiveHeaderNeedsMoreBytes) : int(kWebArchiveHeaderParsed);
            },
        .createWebStream =
            [](const char* key, UInt64 h1, UInt64 h2, UInt32 crc) {
                FakeStream* stream = new FakeStream{key != nullptr ? key : "(none)", h1, h2, crc};
                g_Streams.push_back(stream);
                g_Log += "create;";
                return AsStream(stream);
            },
        .retain =
            [](WebStream* stream) {
                ++Fake(stream)->references;
                g_Log += "retain;";
            },
        .release =
            [](WebStream* stream) {
                --Fake(stream)->references;
                g_Log += "release;";
            },
        .setThreadPriority =
            [](WebStream* stream, SInt32 priority) {
                Fake(stream)->priority = priority;
                g_Log += "priority " + std::to_string(priority) + ";";
            },
        .feedData =
            [](WebStream* stream, const UInt8* data, size_t length, bool all) {
                Fake(stream)->fed.append(reinterpret_cast<const char*>(data), length);
                // Overwritten by each call, so the stream counts as done only if the latest feed
                // carried the end flag.
                Fake(stream)->allReceived = all;
            },
        .isDone = [](WebStream* stream) { return Fake(stream)->allReceived; },
        .failure =
            [](WebStream* stream, std::string& error) {
                // Without a failure the caller's string stays untouched.
                if (Fake(stream)->error == nullptr)
                    return false;
                error = Fake(stream)->error;
                return true;
            },
        .hasCacheKey = [](WebStream* stream) { return Fake(stream)->key != "(none)"; },
        .completeFileSize = [](WebStream* stream) { return UInt32(1234); },
    });
}

class WebRequestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallFakeStreams();
        // The log is global and would otherwise carry entries over from the previous test.
        g_Log.clear();
    }
    void TearDown() override
    {
        ResetWebStreamHooks();
        ResetWebRequestHooks();
        // Requests local to the test body are destroyed before this point, so their release calls
        // still reached live streams.
        for (FakeStream* stream : g_Streams)
            delete stream;
        g_Streams.clear();
    }
};

// Globals, because the captureless hook below has no other place to leave what it received.
WWW::WWWHeaders g_SentHeaders;
std::string g_SentUrl;

TEST_F(WebRequestBase, RequestsToHttpURLsAnnounceTheEngineVersion)
{
    SetWebRequestHooks({.createPlatformWWW = [](const char* url, const void*, SInt32,
                                                const std::map<std::string, std::string>& headers, bool, UInt64, UInt64,
                                                UInt32) -> WWW* {
        g_SentHeaders = headers;
        g_SentUrl = url;
        return new FakeWWW(url);
    }});
    struct Case {
        const char* url;
        bool announced;
    };
    // The match is on the exact lower-case prefix. "http" has 4 characters and just passes the
    // length rule, "htt" has 3 and fails it, and "HTTP" differs in case.
    const Case kCases[] = {{"http://h.test/a", true}, {"https://h.test/", true}, {"http", true}, {"htt", false},
                           {"file:///tmp/x", false},  {"HTTP://h.test/", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.url);
        // The caller supplies a version of its own, so the check can tell replacing it (5.0.2p2)
        // from leaving it alone (1.0).
        WWW* request =
            CreateWWW(c.url, nullptr, -1, {{"X-Vexil-Version", "1.0"}, {"Accept", "*/*"}}, false, false, 0, 0, 0);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->GetReferenceCount(), 1);
        EXPECT_EQ(g_SentUrl, c.url);
        EXPECT_EQ(g_SentHeaders["X-Vexil-Version"], c.announced ? "5.0.2p2" : "1.0");
        EXPECT_EQ(g_SentHeaders["Accept"], "*/*");
        request->Release();
    }
    // Each Release above dropped the only reference, so none of the six requests may be left.
    EXPECT_EQ(FakeWWW::s_Alive, 0);
    // Without a platform there are no requests.
    ResetWebRequestHooks();
    EXPECT_EQ(CreateWWW("http://h.test/", nullptr, -1, {}, false, false, 0, 0, 0), nullptr);
}

// The verdict on the start of the data is final: once it is found to be no archive, "ARCH"
// arriving later is not examined.
TEST_F(WebRequestBase, PlainDataKeepsNoStream)
{
    FakeWWW request("http://h.test/data");
    request.bytes = "plain text";
    request.FeedWebStream(false);
    EXPECT_TRUE(request.IsStreamChecked());
    EXPECT_EQ(request.GetWebStream(), nullptr);
    request.bytes += "ARCH and more";
    request.FeedWebStream(true);
    EXPECT_EQ(request.GetWebStream(), nullptr);
    EXPECT_TRUE(g_Streams.empty());
    EXPECT_EQ(request.GetError(), nullptr);
    EXPECT_EQ(request.GetStreamTotalSize(), 0u);
    // Being told that all data was received does not end the request; without a stream, only the
    // transfer's own state counts.
    EXPECT_FALSE(request.IsDone());
    request.done = true;
    EXPECT_TRUE(request.IsDone());
}

TEST_F(WebRequestBase, AnArchiveHeaderSplitOverTwoArrivalsMakesTheStreamOnTheSecond)
{
    FakeWWW request("http://h.test/bundle", true, 11, 22, 0xABCD);
    // Set before any stream exists, so the request has to remember it and apply it when the stream
    // is made.
    request.SetThreadPriority(4);
    // Three matching bytes leave the question open, so the request stays unchecked and must look
    // again at the next arrival.
    request.bytes = "ARC";
    request.FeedWebStream(false);
    EXPECT_FALSE(request.IsStreamChecked());
    EXPECT_TRUE(g_Streams.empty());

    // Now 14 bytes, enough for the 8-byte header. The stream must receive all 14, including the
    // three that came before it existed.
    request.bytes += "H1234-first";
    request.FeedWebStream(false);
    // Stops the test here on failure, since the next line indexes the first stream.
    ASSERT_EQ(g_Streams.size(), 1u);
    FakeStream& stream = *g_Streams[0];
    // The cached request names its URL and version hash; priority before the request's reference.
    EXPECT_EQ(g_Log, "create;priority 4;retain;");
    EXPECT_EQ(stream.key, "http://h.test/bundle");
    EXPECT_EQ(stream.h1, 11u);
    EXPECT_EQ(stream.h2, 22u);
    EXPECT_EQ(stream.crc, 0xABCDu);
    EXPECT_EQ(stream.fed, "ARCH1234-first");
    EXPECT_TRUE(request.IsCachedRequest());
    EXPECT_EQ(request.GetStreamTotalSize(), 1234u);

    // Only the new bytes go on; the last call says the download ended.
    request.bytes += "-second";
    // Passes on just the 7 new bytes; the call after it has no new bytes and delivers only the end
    // flag.
    request.FeedWebStream(false);
    request.FeedWebStream(true);
    EXPECT_EQ(stream.fed, "ARCH1234-first-second");
    EXPECT_TRUE(stream.allReceived);
    EXPECT_EQ(request.locks, 0);
    // Done follows the stream, not the transfer.
    EXPECT_TRUE(request.IsDone());

    // With a stream in place, a new priority reaches it at once.
    request.SetThreadPriority(1);
    EXPECT_EQ(stream.priority, 1);
}

// The request is on the heap because the test ends by releasing it, which deletes it.
TEST_F(WebRequestBase, AStreamsFailureIsTheRequestsErrorWithItsURL)
{
    auto* request = new FakeWWW("http://h.test/broken");
    // Exactly 8 bytes, the shortest input that the fake parser accepts.
    request->bytes = "ARCH5678";
    request->FeedWebStream(false);
    ASSERT_EQ(g_Streams.size(), 1u);
    EXPECT_FALSE(request->IsCachedRequest());
    EXPECT_EQ(g_Streams[0]->key, "(none)");
    EXPECT_EQ(request->GetError(), nullptr);
    g_Streams[0]->error = "Bad file length.";
    ASSERT_NE(request->GetError(), nullptr);
    EXPECT_STREQ(request->GetError(), "Bad file length. URL: http://h.test/broken");
    // A request's own error wins.
    request->SetError("404: not found");
    EXPECT_STREQ(request->GetError(), "404: not found");
    // The request's reference to its stream goes with it.
    request->Release();
    EXPECT_EQ(g_Streams[0]->references, 0);
}

TEST_F(WebRequestBase, RemainingTimeFollowsTheSpeedSoFar)
{
    // Static, so the captureless clock hook can read it.
    static double s_Now = 0;
    SetWebRequestHooks({.timeSinceStartup = [] { return s_Now; }});
    struct Case {
        SInt64 done, total;
        double now, expected;
    };
    // The start time is 10.0 throughout. In the last row no time has passed, so 0.1 s is used: 100
    // bytes in 0.1 s is 1000 per second, and the 900 left take 0.9 s.
    const Case kCases[] = {
        {500, 1000, 10.5, 0.5},   // half in half a second
        {1200, 1000, 10.5, 0.0},  // more than announced: nothing remains
        {1000, 1000, 10.0, 0.0},
        {100, 1000, 10.0, 0.9},  // elapsed counts as at least 0.1 s
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.done);
        s_Now = c.now;
        EXPECT_NEAR(EstimateRemainingSeconds(c.done, c.total, 10.0), c.expected, 1e-9);
    }
    s_Now = 11.0;
    // One second without a byte is a speed of 0, so no finite estimate exists.
    EXPECT_TRUE(std::isinf(EstimateRemainingSeconds(0, 1000, 10.0)));
}

// The coroutine wait runs on the delayed calls of a live object system.
class WWWWaits : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override
    {
        // The object system must be up before the manager and the object are created, and TearDown
        // deletes both before shutting it down.
        ObjectSystemTest::SetUp();
        m_Manager = ObjectTest::CreateTestDelayedCallManager();
        m_Thing = CreateObjectFromClassID(ObjectTest::kTestThingClassID, 0, kMemBaseObject, kCreateObjectDefault);
    }
    void TearDown() override
    {
        DeleteObject(m_Manager);
        DeleteObject(m_Thing);
        ObjectSystemTest::TearDown();
    }
    void Frame()
    {
        // The frame number advances before the pass, since a wait is first checked in the frame
        // after it was made.
        ++m_Clock.frameCount;
        m_Manager->Update(kDelayedCallPassDynamicFrame);
    }

    BehaviourTest::TestClock m_Clock;
    DelayedCallManager* m_Manager = nullptr;
    Object* m_Thing = nullptr;
};

// Resumes and clean-ups share one list, so their relative order can be checked.
std::vector<std::string> g_Resumed;
void Resume(Object*, void* userData) { g_Resumed.push_back(static_cast<const char*>(userData)); }
void Cleaned(void* userData) { g_Resumed.push_back(std::string("cleanup ") + static_cast<const char*>(userData)); }

TEST_F(WWWWaits, EachWaitHoldsTheRequestUntilItResumes)
{
    g_Resumed.clear();
    auto* request = new FakeWWW("http://h.test/");
    WaitForWWW(request, &Resume, m_Thing, const_cast<char*>("first"), &Cleaned);
    WaitForWWW(request, &Resume, m_Thing, const_cast<char*>("second"), nullptr);
    // One reference from creation and one for each of the two waits.
    EXPECT_EQ(request->GetReferenceCount(), 3);
    // The script lets go of it; the waits keep it.
    request->Release();
    Frame();
    Frame();
    EXPECT_TRUE(g_Resumed.empty());
    EXPECT_EQ(FakeWWW::s_Alive, 1);

    request->done = true;
    Frame();
    // The first wait is cleaned up before the second resumes; the second has no clean-up and adds
    // no entry.
    EXPECT_EQ(g_Resumed, (std::vector<std::string>{"first", "cleanup first", "second"}));
    // Both waits have dropped their references, so the request pointer is dangling from here on.
    EXPECT_EQ(FakeWWW::s_Alive, 0);
    EXPECT_EQ(m_Manager->GetCallCount(), 0u);
}

}  // namespace
