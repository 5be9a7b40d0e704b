#pragma once
// The web connection behind the engine's web requests. Seven plain functions start a GET or a POST, hand out
// the received bytes and the URL, ask for an abort and destroy the connection; behind them one delegate per
// request loads the URL through a URL connection, collects the response head and the body, answers
// authentication challenges and reports every event to the engine request (VexilWWWConnectionClient), all
// on the main thread. The delegate class and the class that builds the request are chosen by name
// (g_VexilWWWConnectionDelegateClassName, g_VexilWWWRequestProviderClassName), so a project can register
// classes of its own in their place.
#include "Platform/iOS/URLConnection.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a connection reports to the engine request that started it (main thread).
class VexilWWWConnectionClient {
public:
    // An HTTP status outside 200-299, with the platform's text for it; the connection is then cancelled.
    virtual void OnResponseError(int status, const char* statusText) = 0;
    // The response head; headers is null when the response was not an HTTP one.
    virtual void OnResponse(int status, uint64_t expectedLength, const char* headers) = 0;
    // receivedBytes: everything received so far.
    virtual void OnData(size_t receivedBytes, uint64_t expectedLength) = 0;
    virtual void OnFail(const char* error) = 0;
    virtual void OnFinish() = 0;
    virtual void OnUploadProgress(int64_t bytesWritten, int64_t bytesExpected) = 0;

protected:
    ~VexilWWWConnectionClient() = default;
};

class VexilWWWConnectionDelegate : public iOS::URLConnectionDelegate {
public:
    // The body buffer is reserved from the announced length up to this much; it grows as bytes arrive beyond
    // it, so a server cannot make the client reserve memory by announcing a huge length.
    static constexpr size_t kMaxReservedBodyBytes = 1024 * 1024;
    // The received bytes are counted in 32 bits by the engine: a larger body fails the request.
    static constexpr size_t kMaxBodyBytes = 0x7fffffff;

    // A new delegate of the class the class-name setting names; a name that names no registered delegate class
    // raises "You MUST subclass VexilWWWConnectionDelegate" and gives the base class.
    static VexilWWWConnectionDelegate* NewDelegateWithURL(const iOS::URL& url, VexilWWWConnectionClient* udata);
    static VexilWWWConnectionDelegate* NewDelegateWithCStringURL(const char* url, VexilWWWConnectionClient* udata);
    // A new request from the provider the class-name setting names; an unknown name raises "You MUST implement
    // VexilWWWRequestProvider protocol" and uses the default provider.
    static std::unique_ptr<iOS::URLRequest> NewRequestForHTTPMethod(const std::string& method, const iOS::URL& url,
                                                                    const iOS::HTTPHeaderFields& headers);

    // A URL with a user keeps the user and password here and loads without them.
    VexilWWWConnectionDelegate(const iOS::URL& url, VexilWWWConnectionClient* udata);
    ~VexilWWWConnectionDelegate() override;

    // Takes the user and password out of the URL (stored in User and Password); scheme, host, port, path, query
    // and fragment stay.
    iOS::URL ExtractUserPassFromUrl(const iOS::URL& url);
    // Cancels the connection and frees the body.
    void Cleanup();

    const iOS::URL& Url() const { return m_URL; }
    const std::optional<std::string>& User() const { return m_User; }
    const std::optional<std::string>& Password() const { return m_Password; }
    const std::shared_ptr<iOS::URLConnection>& Connection() const { return m_Connection; }
    void SetConnection(std::shared_ptr<iOS::URLConnection> connection) { m_Connection = std::move(connection); }
    // Null until the first data.
    const std::vector<uint8_t>* Data() const { return m_HasData ? &m_Data : nullptr; }
    VexilWWWConnectionClient* Udata() const { return m_Udata; }
    bool ShouldAbort() const { return m_ShouldAbort; }
    void SetShouldAbort(bool abort) { m_ShouldAbort = abort; }

    void DidReceiveResponse(iOS::URLConnection& connection, const iOS::URLResponse& response) override;
    void DidReceiveData(iOS::URLConnection& connection, const uint8_t* bytes, size_t length) override;
    void DidFailWithError(iOS::URLConnection& connection, const iOS::URLError& error) override;
    void DidFinishLoading(iOS::URLConnection& connection) override;
    void DidSendBodyData(iOS::URLConnection& connection, int64_t bytesWritten, int64_t totalBytesWritten,
                         int64_t totalBytesExpectedToWrite) override;
    void WillSendRequestForAuthenticationChallenge(iOS::URLConnection& connection,
                                                   const iOS::AuthenticationChallenge& challenge) override;
    // The hook for subclasses: true when the subclass has answered the challenge. The base answers false.
    virtual bool HandleAuthenticationChallenge(iOS::URLConnection& connection,
                                               const iOS::AuthenticationChallenge& challenge);

private:
    VexilWWWConnectionClient* m_Udata;  // not owned
    std::shared_ptr<iOS::URLConnection> m_Connection;
    iOS::URL m_URL;
    std::optional<std::string> m_User;
    std::optional<std::string> m_Password;
    std::optional<std::string> m_ResponseHeader;
    int32_t m_Status = 200;
    uint64_t m_EstimatedLength = 0;
    int32_t m_RetryCount = 0;
    std::vector<uint8_t> m_Data;
    bool m_HasData = false;
    bool m_ShouldAbort = false;
};

// Answers a server-trust challenge by the platform's own evaluation (which every connection applies).
class VexilWWWConnectionSelfSignedCertDelegate : public VexilWWWConnectionDelegate {
public:
    using VexilWWWConnectionDelegate::VexilWWWConnectionDelegate;
    bool HandleAuthenticationChallenge(iOS::URLConnection& connection,
                                       const iOS::AuthenticationChallenge& challenge) override;
};

// The request provider protocol: a new request for the method, URL and header fields, owned by the caller.
using VexilWWWRequestProvider = std::unique_ptr<iOS::URLRequest> (*)(const std::string& method, const iOS::URL& url,
                                                                     const iOS::HTTPHeaderFields& headers);
// The default provider: the URL, the method and the header fields; every other setting the platform's default.
struct VexilWWWRequestDefaultProvider {
    static std::unique_ptr<iOS::URLRequest> AllocRequestForHTTPMethod(const std::string& method, const iOS::URL& url,
                                                                      const iOS::HTTPHeaderFields& headers);
};

// The class-name settings: "VexilWWWConnectionDelegate" and "VexilWWWRequestDefaultProvider" unless the
// application sets others before its first request.
extern const char* g_VexilWWWConnectionDelegateClassName;
extern const char* g_VexilWWWRequestProviderClassName;

// Classes the settings can name. "VexilWWWConnectionDelegate", "VexilWWWConnectionSelfSignedCertDelegate"
// and "VexilWWWRequestDefaultProvider" are there from the start; registering a name again replaces it.
using VexilWWWConnectionDelegateFactory = VexilWWWConnectionDelegate* (*)(const iOS::URL& url,
                                                                          VexilWWWConnectionClient* udata);
void VexilRegisterWWWConnectionDelegateClass(const char* name, VexilWWWConnectionDelegateFactory factory);
void VexilRegisterWWWRequestProviderClass(const char* name, VexilWWWRequestProvider provider);

// The plain functions for the engine request (main thread). The start functions return a new delegate, owned
// by the caller and loading at once.
// An HTTPS-only connection fails on a redirect that leaves HTTPS or moves a POST to another host
// (URLRequest::SetHTTPSOnly).
VexilWWWConnectionDelegate* VexilStartWWWConnectionGet(VexilWWWConnectionClient* udata,
                                                       const iOS::HTTPHeaderFields& headers, const char* url,
                                                       bool httpsOnly = false);
VexilWWWConnectionDelegate* VexilStartWWWConnectionPost(VexilWWWConnectionClient* udata,
                                                        const iOS::HTTPHeaderFields& headers, const char* url,
                                                        const void* body, int length, bool httpsOnly = false);
// Cleans up (nothing is called back after it) and deletes the delegate.
void VexilDestroyWWWConnection(VexilWWWConnectionDelegate* delegate);
// The received bytes, null while there are none.
const void* VexilGetWWWData(VexilWWWConnectionDelegate* delegate);
size_t VexilGetWWWDataLength(VexilWWWConnectionDelegate* delegate);
// The URL that is loaded (without user and password), UTF-8; valid while the delegate lives.
const char* VexilGetWWWURL(VexilWWWConnectionDelegate* delegate);
// The connection stops at its next data.
void VexilAbortWWWConnection(VexilWWWConnectionDelegate* delegate);
