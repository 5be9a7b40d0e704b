/*
 * Holds the platform-independent part of a web request and reaches the platform and the archive
 * code through two replaceable hook tables. CreateWWW passes the request to the platform hook. As
 * bytes arrive, FeedWebStream judges their header and, for a web archive, creates a stream that
 * from then on decides completion and can supply the error. WaitForWWW polls a request through
 * delayed calls and keeps a reference to it until the wait is cleaned up.
 */
#include "Runtime/Objects/WWW.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/ProcessorTicks.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/WebRequestHooks.h"
#include "Runtime/Objects/WebStreamHooks.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

const char* const kWWWEngineVersion = "5.0.2p2";

namespace {
WebStreamHooks s_StreamHooks;
WebRequestHooks s_RequestHooks;
// Declared after both tables because statics in one file are initialised in order of declaration.
const SeamTableRegistration kWWWSeamTables(s_StreamHooks, s_RequestHooks);
}  // namespace

const WebStreamHooks& GetWebStreamHooks() { return s_StreamHooks; }
void SetWebStreamHooks(const WebStreamHooks& hooks, const char* owner)
{
    InstallSeamTable(s_StreamHooks, hooks, owner);
}
void ResetWebStreamHooks() { s_StreamHooks = {}; }

double WebRequestHooks::MonotonicSeconds() { return double(TicksToNanoseconds(GetProcessorTicks())) * 1e-9; }
const WebRequestHooks& GetWebRequestHooks() { return s_RequestHooks; }
void SetWebRequestHooks(const WebRequestHooks& hooks, const char* owner)
{
    InstallSeamTable(s_RequestHooks, hooks, owner);
}
void ResetWebRequestHooks() { s_RequestHooks = {}; }

WWW::WWW(bool cached, UInt64 hashHalf1, UInt64 hashHalf2, UInt32 expectedCRC)
    : m_Cached(cached), m_CacheHash{hashHalf1, hashHalf2}, m_ExpectedCRC(expectedCRC)
{
}

WWW::~WWW()
{
    // Gives back the reference FeedWebStream took when it created the stream.
    if (m_WebStream != nullptr)
        s_StreamHooks.release(m_WebStream);
}

// An error set on the request wins over a failure of its stream. The stream's text is copied into
// m_Error so that the returned pointer outlives this call; it holds until m_Error changes. Null
// means no error.
const char* WWW::GetError()
{
    if (!m_Error.empty())
        return m_Error.c_str();
    if (m_WebStream != nullptr) {
        std::string streamError;
        if (s_StreamHooks.failure(m_WebStream, streamError)) {
            const char* url = GetUrl();
            m_Error = streamError + " URL: " + (url != nullptr ? url : "");
            return m_Error.c_str();
        }
    }
    return nullptr;
}

void WWW::SetError(const std::string& error) { m_Error = error; }

std::string WWW::GetResponseHeaders() { return m_ResponseHeaders; }

bool WWW::HasValidCrossDomainPolicy() { return true; }

bool WWW::IsCachedRequest()
{
    if (m_WebStream != nullptr)
        return s_StreamHooks.hasCacheKey(m_WebStream);
    return m_Cached;
}

void WWW::SetThreadPriority(SInt32 priority)
{
    // Remembered even without a stream, because FeedWebStream applies it to one created later.
    m_ThreadPriority = priority;
    if (m_WebStream != nullptr)
        s_StreamHooks.setThreadPriority(m_WebStream, priority);
}

void WWW::Retain() { m_ReferenceCount.fetch_add(1, std::memory_order_relaxed); }

void WWW::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // The acquire-release order makes the other holders' writes visible before the delete.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

bool WWW::IsDone()
{
    // Once there is a stream, a finished transfer is not enough: the stream's own answer counts.
    if (m_WebStream != nullptr)
        return s_StreamHooks.isDone(m_WebStream);
    return IsTransferDone();
}

// Meant to be called repeatedly as data arrives. Until the header is judged, each call tries again
// from the first byte; after that only new bytes go to the stream.
void WWW::FeedWebStream(bool allDataReceived)
{
    if (!m_StreamChecked) {
        LockPartialData();
        const UInt8* begin = GetPartialData();
        SInt32 size = GetPartialSize();
        int result = begin != nullptr && size > 0 ? s_StreamHooks.parseWebArchiveHeader(begin, begin + size)
                                                  : int(kWebArchiveHeaderNeedsMoreBytes);
        UnlockPartialData();
        // A download that ends before its first bytes could be judged is plain data.
        if (result == kWebArchiveHeaderNeedsMoreBytes && allDataReceived)
            result = kWebArchiveHeaderInvalid;
        if (result == kWebArchiveHeaderInvalid) {
            m_StreamChecked = true;
        } else if (result == kWebArchiveHeaderParsed) {
            // Only a cached request passes its URL and hash. If creation fails, the check still
            // counts as done, so it is not tried again and later calls return early.
            m_WebStream = m_Cached
                              ? s_StreamHooks.createWebStream(GetUrl(), m_CacheHash[0], m_CacheHash[1], m_ExpectedCRC)
                              : s_StreamHooks.createWebStream(nullptr, 0, 0, m_ExpectedCRC);
            if (m_WebStream != nullptr) {
                s_StreamHooks.setThreadPriority(m_WebStream, m_ThreadPriority);
                s_StreamHooks.retain(m_WebStream);
            }
            m_StreamChecked = true;
        }
    }
    if (m_WebStream == nullptr)
        return;
    LockPartialData();
    const UInt8* data = GetPartialData();
    SInt32 size = GetPartialSize();
    if (size > m_BytesFedToStream || allDataReceived) {
        // With 4096 bytes fed and 10000 present, this sends the 5904 from offset 4096. The minimum
        // keeps the length from going negative if the buffer is now smaller. The last call goes
        // through even without new bytes, so the stream learns that the data has ended.
        SInt32 from = std::min(m_BytesFedToStream, size);
        s_StreamHooks.feedData(m_WebStream, data != nullptr ? data + from : nullptr, size_t(size - from),
                               allDataReceived);
        m_BytesFedToStream = size;
    }
    UnlockPartialData();
}

UInt32 WWW::GetStreamTotalSize() { return m_WebStream != nullptr ? s_StreamHooks.completeFileSize(m_WebStream) : 0; }

WWW* CreateWWW(const char* url, const void* postData, SInt32 postLength, const WWW::WWWHeaders& headers,
               bool ignoredFlag, bool cached, UInt64 hashHalf1, UInt64 hashHalf2, UInt32 expectedCRC)
{
    if (url == nullptr)
        url = "";
    WWW::WWWHeaders copy = headers;
    // The match is case-sensitive and covers "https" too. The header goes into the copy, leaving
    // the caller's map unchanged.
    if (std::strlen(url) > 3 && std::strncmp(url, "http", 4) == 0)
        copy["X-Vexil-Version"] = kWWWEngineVersion;
    return s_RequestHooks.createPlatformWWW(url, postData, postLength, copy, cached, hashHalf1, hashHalf2, expectedCRC);
}

double EstimateRemainingSeconds(SInt64 bytesDone, SInt64 bytesTotal, double startTime)
{
    SInt64 remaining = std::max<SInt64>(bytesTotal - bytesDone, 0);
    if (remaining == 0)
        return 0.0;
    // 250 of 1000 bytes after 5 seconds is 50 bytes per second, so the remaining 750 take 15
    // seconds. The floor of 0.1 avoids dividing by zero right after the start; with no bytes done
    // the answer is infinity.
    double elapsed = std::max(s_RequestHooks.timeSinceStartup() - startTime, 0.1);
    double speed = double(bytesDone) / elapsed;
    if (!(speed > 0))
        return std::numeric_limits<double>::infinity();
    return double(remaining) / speed;
}

namespace {

struct WWWWait {
    WWW* request;
    DelayedCall resume;
    SInt32 behaviour;  // instance ID, 0 for none
    void* userData;
    CleanupUserData cleanup;
};

// Compares the wait's address, so finishing one wait leaves the behaviour's other waits alone.
bool IsSameWait(void* callUserData, void* cancelUserData) { return callUserData == cancelUserData; }

void CheckWWWWait(Object* behaviour, void* userData)
{
    WWWWait* wait = static_cast<WWWWait*>(userData);
    if (!wait->request->IsDone())
        return;
    // Must come before the cancel, whose clean-up releases the request and may free the user data
    // that resume receives.
    wait->resume(behaviour, wait->userData);
    // The cancel runs the wait's clean-up, which frees it: nothing reads it afterwards.
    CancelCallDelayed(PPtr<Object>::FromInstanceID(wait->behaviour), &CheckWWWWait, &IsSameWait, wait);
}

void CleanupWWWWait(void* userData)
{
    WWWWait* wait = static_cast<WWWWait*>(userData);
    wait->request->Release();
    if (wait->cleanup != nullptr)
        wait->cleanup(wait->userData);
    // The wait was built with placement new, so it is destroyed by hand and its memory freed under
    // the label it was allocated with.
    wait->~WWWWait();
    FreeWithLabel(wait, kMemManager);
}

}  // namespace

void WaitForWWW(WWW* request, DelayedCall resume, Object* behaviour, void* userData, CleanupUserData cleanup)
{
    // This reference keeps the request alive while it is polled; CleanupWWWWait releases it.
    request->Retain();
    void* memory = MallocWithLabel(sizeof(WWWWait), alignof(WWWWait), kMemManager, 0, __FILE__, __LINE__);
    WWWWait* wait =
        new (memory) WWWWait{request, resume, behaviour != nullptr ? behaviour->GetInstanceID() : 0, userData, cleanup};
    CallDelayed(&CheckWWWWait, PPtr<Object>::FromInstanceID(wait->behaviour), 0.0f, wait, -1.0f, &CleanupWWWWait,
                kDelayedCallNextFrame | kDelayedCallDynamicFrame);
}

// Passes no comparison, so unlike the cancel in CheckWWWWait it is not limited to a single wait.
void CancelWWWWaits(Object* behaviour) { CancelCallDelayed(PPtr<Object>(behaviour), &CheckWWWWait, nullptr, nullptr); }
