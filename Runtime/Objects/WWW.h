#pragma once
// WWW: the engine's web request, an HTTP (or file) download with optional upload data and request headers,
// which scripts create and poll and coroutines wait for. The platform subclass does the transfer; this base
// holds what every platform shares: the reference count, the version header added at creation, the hand-over
// of received bytes to a web archive stream when the download is one (WebStreamHooks.h), the error text and
// the coroutine wait. Created and polled on the main thread; the platform fills in the data.
//
// A consumer of the downloaded bytes reads them between LockPartialData and UnlockPartialData through
// GetPartialData and GetPartialSize while the transfer runs, and through GetData and GetSize once
// IsDownloadFinished holds. The platform calls FeedWebStream each time bytes arrive and once at the end.
#include "Runtime/Serialization/SerializationTypes.h"

#include <atomic>
#include <map>
#include <string>

class Object;
class WebStream;

// The engine version every request to an "http" URL announces in "X-Vexil-Version".
extern const char* const kWWWEngineVersion;  // "5.0.2p2"

class WWW {
public:
    typedef std::map<std::string, std::string> WWWHeaders;

    // Bytes received: GetData and GetSize for readers of the finished download, GetPartialData and
    // GetPartialSize (between the lock and unlock) while it runs.
    virtual const UInt8* GetData() = 0;
    virtual const UInt8* GetPartialData() = 0;
    virtual SInt32 GetSize() = 0;
    virtual SInt32 GetPartialSize() = 0;
    // 0 once done, else the last estimate (EstimateRemainingSeconds).
    virtual double GetEstimatedRemainingSeconds() = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    // Aborts the transfer; nothing once it is done.
    virtual void Cancel() = 0;
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // The request's error text, else a failed stream's error with " URL: " and the URL; null when none.
    virtual const char* GetError();
    virtual void SetError(const std::string& error);
    virtual const char* GetUrl() = 0;
    virtual std::string GetResponseHeaders();
    // The transfer has ended, completed or failed.
    virtual bool IsDownloadFinished() = 0;
    // Completes the web stream synchronously when there is one.
    virtual void WaitForStreamDecompression() = 0;
    virtual bool HasValidCrossDomainPolicy();
    // 1 a network request; 2 a cached request, whose raw bytes may not be read.
    virtual SInt32 GetRequestKind() = 0;
    WebStream* GetWebStream() const { return m_WebStream; }
    virtual bool IsCachedRequest();
    virtual void SetThreadPriority(SInt32 priority);
    virtual ~WWW();
    virtual bool IsTransferDone() = 0;

    void Retain();
    // The last release deletes the request.
    void Release();
    SInt32 GetReferenceCount() const { return m_ReferenceCount.load(); }
    // With a stream, the stream's done state; otherwise the transfer's.
    bool IsDone();
    // Detects a web archive at the start of the data and feeds the stream the bytes received since the last call.
    void FeedWebStream(bool allDataReceived);
    // The archive header's complete file size once the stream read it, else 0.
    UInt32 GetStreamTotalSize();
    SInt32 GetThreadPriority() const { return m_ThreadPriority; }
    bool IsStreamChecked() const { return m_StreamChecked; }

protected:
    WWW(bool cached, UInt64 hashHalf1, UInt64 hashHalf2, UInt32 expectedCRC);
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

private:
    WebStream* m_WebStream = nullptr;
    bool m_StreamChecked = false;
    SInt32 m_BytesFedToStream = 0;
    std::string m_Error;
    bool m_Cached;
    UInt64 m_CacheHash[2];
    UInt32 m_ExpectedCRC;
    SInt32 m_ThreadPriority = 2;
    std::string m_ResponseHeaders;
    std::atomic<SInt32> m_ReferenceCount{1};
};

// A new request for the URL, loading at once, with reference count 1 for the caller. postLength -1: no body.
// Requests to URLs of more than 3 characters that start with "http" carry "X-Vexil-Version" (replacing a value
// given). ignoredFlag has no effect. Null when the platform makes no requests.
WWW* CreateWWW(const char* url, const void* postData, SInt32 postLength, const WWW::WWWHeaders& headers,
               bool ignoredFlag, bool cached, UInt64 hashHalf1, UInt64 hashHalf2, UInt32 expectedCRC);

// Seconds until the rest arrives at the speed so far; 0 when nothing remains, infinite when nothing came yet.
double EstimateRemainingSeconds(SInt64 bytesDone, SInt64 bytesTotal, double startTime);

// Calls resume(behaviour, userData) in the first frame pass after the request is done, checking once per frame
// after the behaviours' Update from the next frame on. The wait holds a reference to the request; cleanup
// (may be null) runs with userData when the wait ends in any way.
// (The types of DelayedCallManager.h's DelayedCall and CleanupUserData.)
void WaitForWWW(WWW* request, void (*resume)(Object* behaviour, void* userData), Object* behaviour, void* userData,
                void (*cleanup)(void* userData));
// Ends every wait of the behaviour without resuming it, running each one's clean-up (all its coroutines stop).
void CancelWWWWaits(Object* behaviour);
