#pragma once
// iPhoneWWW: the engine's web request on this platform. The web connection (Platform/iOS/WWWConnection.h)
// carries it and calls back on the main thread as the response head, the data, upload progress, an error or the
// end arrive; the body stays in the connection's buffer, which the data operations point into. Data that turns
// out to be a web archive is fed to the base's stream as it arrives. A request ends once (finished, failed,
// an HTTP error status or cancelled) and stays done. Main thread.
#include "Runtime/Objects/WWW.h"

#include "Platform/iOS/WWWConnection.h"

class iPhoneWWW : public WWW, public VexilWWWConnectionClient {
public:
    // Starts a POST when postData is given with a postLength above 0, else a GET.
    iPhoneWWW(const char* url, const void* postData, SInt32 postLength, const WWWHeaders& headers, bool cached,
              UInt64 hashHalf1, UInt64 hashHalf2, UInt32 expectedCRC, bool httpsOnly = false);
    // The connection is cleaned up first: nothing calls back afterwards.
    ~iPhoneWWW() override;

    // The platform's request maker, as CreateWWW reaches it.
    static WWW* Create(const char* url, const void* postData, SInt32 postLength, const WWWHeaders& headers, bool cached,
                       UInt64 hashHalf1, UInt64 hashHalf2, UInt32 expectedCRC);

    const UInt8* GetData() override;
    const UInt8* GetPartialData() override;
    SInt32 GetSize() override;
    SInt32 GetPartialSize() override;
    double GetEstimatedRemainingSeconds() override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    // Unless done: the connection is asked to abort and the request ends with the error "aborted".
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override;
    // The connection's error; else the base's (a failed stream's error with the URL); null when none.
    const char* GetError() override;
    const char* GetUrl() override;
    std::string GetResponseHeaders() override;
    bool IsDownloadFinished() override { return m_Done; }
    void WaitForStreamDecompression() override;
    SInt32 GetRequestKind() override { return 1; }
    bool IsTransferDone() override { return m_Done; }

    void FeedArchiveStream(bool finished) { FeedWebStream(finished); }
    // The announced length; else the length the archive stream announced; else 0.
    UInt64 GetExpectedLength();

    // What the web connection reports (main thread). After the end only the response head is still taken.
    void OnResponseError(int status, const char* statusText) override;
    void OnResponse(int status, uint64_t expectedLength, const char* headers) override;
    void OnData(size_t receivedBytes, uint64_t expectedLength) override;
    void OnFail(const char* error) override;
    void OnFinish() override;
    void OnUploadProgress(int64_t bytesWritten, int64_t bytesExpected) override;

private:
    VexilWWWConnectionDelegate* m_Connection = nullptr;
    std::string m_ResponseHeaders;
    std::string m_Error;
    double m_StartTime;
    double m_TimeRemaining = 0;
    double m_UploadProgress = 0;
    UInt64 m_ExpectedLength = 0;
    bool m_Done = false;
    bool m_ResponseReceived = false;
};
