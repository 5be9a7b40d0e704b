#include "Runtime/Platform/iOS/iPhoneWWW.h"

#include "Runtime/Objects/WebRequestHooks.h"
#include "Runtime/Objects/WebStreamHooks.h"

#include <algorithm>
#include <cstdio>

iPhoneWWW::iPhoneWWW(const char* url, const void* postData, SInt32 postLength, const WWWHeaders& headers, bool cached,
                     UInt64 hashHalf1, UInt64 hashHalf2, UInt32 expectedCRC, bool httpsOnly)
    : WWW(cached, hashHalf1, hashHalf2, expectedCRC), m_StartTime(GetWebRequestHooks().timeSinceStartup())
{
    iOS::HTTPHeaderFields fields(headers.begin(), headers.end());
    // A zero-length body goes out as a GET.
    if (postData != nullptr && postLength > 0)
        m_Connection = VexilStartWWWConnectionPost(this, fields, url, postData, postLength, httpsOnly);
    else
        m_Connection = VexilStartWWWConnectionGet(this, fields, url, httpsOnly);
}

iPhoneWWW::~iPhoneWWW() { VexilDestroyWWWConnection(m_Connection); }

WWW* iPhoneWWW::Create(const char* url, const void* postData, SInt32 postLength, const WWWHeaders& headers, bool cached,
                       UInt64 hashHalf1, UInt64 hashHalf2, UInt32 expectedCRC)
{
    return new iPhoneWWW(url, postData, postLength, headers, cached, hashHalf1, hashHalf2, expectedCRC);
}

const UInt8* iPhoneWWW::GetData() { return static_cast<const UInt8*>(VexilGetWWWData(m_Connection)); }
const UInt8* iPhoneWWW::GetPartialData() { return GetData(); }
// The connection fails a body beyond the 32-bit count, so the length always fits.
SInt32 iPhoneWWW::GetSize() { return SInt32(std::min<size_t>(VexilGetWWWDataLength(m_Connection), 0x7fffffff)); }
SInt32 iPhoneWWW::GetPartialSize() { return GetSize(); }

double iPhoneWWW::GetEstimatedRemainingSeconds() { return m_Done ? 0.0 : m_TimeRemaining; }

void iPhoneWWW::Cancel()
{
    if (m_Done)
        return;
    VexilAbortWWWConnection(m_Connection);
    // The connection would stop only at its next data, and a request that never ends leaves every waiter
    // waiting: the request ends here, and anything the connection still reports is ignored.
    OnFail("aborted");
}

float iPhoneWWW::GetProgress()
{
    if (m_Done)
        return 1.0f;
    UInt64 expected = GetExpectedLength();
    if (expected == 0)
        return 0.0f;
    // A body longer than announced (a compressed transfer, or a wrong length) still reads as at most 1.
    return std::min(float(double(GetSize()) / double(expected)), 1.0f);
}

float iPhoneWWW::GetUploadProgress() { return m_ResponseReceived ? 1.0f : float(m_UploadProgress); }

const char* iPhoneWWW::GetError()
{
    if (!m_Error.empty())
        return m_Error.c_str();
    // A failed archive stream makes the request done; without its error the failure would read as success.
    return WWW::GetError();
}

const char* iPhoneWWW::GetUrl() { return VexilGetWWWURL(m_Connection); }

std::string iPhoneWWW::GetResponseHeaders() { return m_ResponseHeaders; }

void iPhoneWWW::WaitForStreamDecompression()
{
    if (WebStream* stream = GetWebStream())
        GetWebStreamHooks().waitForDecompression(stream);
}

UInt64 iPhoneWWW::GetExpectedLength()
{
    if (m_ExpectedLength != 0)
        return m_ExpectedLength;
    return GetStreamTotalSize();
}

void iPhoneWWW::OnResponseError(int status, const char* statusText)
{
    if (m_Done)
        return;
    char code[9];
    std::snprintf(code, sizeof(code), "%d: ", status);
    m_Error = std::string(code) + (statusText != nullptr ? statusText : "");
    m_Done = true;
}

void iPhoneWWW::OnResponse(int status, uint64_t expectedLength, const char* headers)
{
    m_ResponseReceived = true;
    m_ExpectedLength = expectedLength;
    if (headers != nullptr)
        m_ResponseHeaders = headers;
}

void iPhoneWWW::OnData(size_t receivedBytes, uint64_t expectedLength)
{
    if (m_Done)
        return;
    m_TimeRemaining = expectedLength == 0
                          ? 0.0
                          : EstimateRemainingSeconds(SInt64(receivedBytes), SInt64(expectedLength), m_StartTime);
    FeedArchiveStream(false);
}

void iPhoneWWW::OnFail(const char* error)
{
    if (m_Done)
        return;
    m_Done = true;
    m_Error = error != nullptr ? error : "";
    FeedArchiveStream(true);
}

void iPhoneWWW::OnFinish()
{
    if (m_Done)
        return;
    m_Done = true;
    FeedArchiveStream(true);
}

void iPhoneWWW::OnUploadProgress(int64_t bytesWritten, int64_t bytesExpected)
{
    // Nothing to send reads as nothing sent yet rather than a division by zero.
    m_UploadProgress = bytesExpected > 0 ? std::clamp(double(bytesWritten) / double(bytesExpected), 0.0, 1.0) : 0.0;
}
