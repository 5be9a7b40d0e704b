#pragma once
// URL loading as the platform offers it: a request (URL, method, header fields, body, timeout), a connection
// that loads it at once and tells its delegate what happens, the response head, errors with the platform's
// localized descriptions and authentication challenges. Here over libcurl: one transfer thread runs every
// connection (curl's multi interface) and hands each event to the main run loop (RunLoop::Main), so every
// delegate call comes on the main thread, in the order the events happened: the response head, then the
// data in pieces, then one end (finished or failed); upload progress comes before the response head.
// Supported schemes: http, https and file; redirects are followed within http and https (at most 16).
// HTTPS certificates and host names are always verified against the system's certificate store. Host names
// under the reserved "invalid" domain fail at once, without a lookup.
#include "Platform/iOS/URL.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace iOS {

// Header fields in their order; names compare without case.
using HTTPHeaderFields = std::vector<std::pair<std::string, std::string>>;

class URLRequest {
public:
    URLRequest() = default;
    explicit URLRequest(URL url) : m_URL(std::move(url)) {}

    void SetURL(URL url) { m_URL = std::move(url); }
    const URL& GetURL() const { return m_URL; }
    void SetHTTPMethod(std::string method) { m_Method = std::move(method); }
    const std::string& HTTPMethod() const { return m_Method; }
    // Replaces every header field.
    void SetAllHTTPHeaderFields(HTTPHeaderFields fields) { m_Fields = std::move(fields); }
    // Sets one field, replacing a field of the same name.
    void SetValueForHTTPHeaderField(const std::string& value, const std::string& name);
    const HTTPHeaderFields& AllHTTPHeaderFields() const { return m_Fields; }
    void SetHTTPBody(std::vector<uint8_t> body) { m_Body = std::move(body); }
    const std::vector<uint8_t>& HTTPBody() const { return m_Body; }
    // Seconds without any progress (connecting, sending or receiving) after which the load fails.
    void SetTimeoutInterval(double seconds) { m_Timeout = seconds; }
    double TimeoutInterval() const { return m_Timeout; }
    // A load that must stay on HTTPS: a redirect to any other scheme, or a redirect of a POST to another host,
    // fails the load (SecureConnectionFailed) before anything is sent to the new address.
    void SetHTTPSOnly(bool httpsOnly) { m_HTTPSOnly = httpsOnly; }
    bool HTTPSOnly() const { return m_HTTPSOnly; }

private:
    URL m_URL;
    std::string m_Method = "GET";
    HTTPHeaderFields m_Fields;
    std::vector<uint8_t> m_Body;
    double m_Timeout = 60.0;
    bool m_HTTPSOnly = false;
};

// The response head. HTTP responses carry a status and header fields (repeated fields joined with ", ").
struct URLResponse {
    URL url;                             // after redirects
    bool isHTTP = false;                 // an HTTP(S) response, the platform's HTTP response class
    int statusCode = 0;                  // HTTP only
    HTTPHeaderFields allHeaderFields;    // HTTP only, in the order received
    int64_t expectedContentLength = -1;  // -1 when unknown
};

// The platform's short text for an HTTP status ("not found" for 404, "server error" for 5xx without one of
// its own).
const char* LocalizedStringForStatusCode(int statusCode);

// Error codes of the platform's URL loading, with their localized descriptions.
enum class URLErrorCode : int {
    Unknown = -1,
    Cancelled = -999,
    BadURL = -1000,
    TimedOut = -1001,
    UnsupportedURL = -1002,
    CannotFindHost = -1003,
    CannotConnectToHost = -1004,
    NetworkConnectionLost = -1005,
    HTTPTooManyRedirects = -1007,
    UserCancelledAuthentication = -1012,
    FileDoesNotExist = -1100,
    SecureConnectionFailed = -1200,
    ServerCertificateUntrusted = -1202,
};

struct URLError {
    URLErrorCode code = URLErrorCode::Unknown;
    std::string localizedDescription;
};

// The authentication methods a challenge names, as the platform spells them.
extern const char* const kURLAuthenticationMethodServerTrust;  // "NSURLAuthenticationMethodServerTrust"
extern const char* const kURLAuthenticationMethodHTTPBasic;    // "NSURLAuthenticationMethodHTTPBasic"
extern const char* const kURLAuthenticationMethodHTTPDigest;   // "NSURLAuthenticationMethodHTTPDigest"
extern const char* const kURLAuthenticationMethodDefault;      // "NSURLAuthenticationMethodDefault"

// A server asked for credentials (status 401 with a WWW-Authenticate field). The connection is the sender:
// the delegate answers with UseCredential, CancelAuthenticationChallenge or PerformDefaultHandling. The
// server's trust is not challenged here: every HTTPS connection verifies it as the default handling would.
struct AuthenticationChallenge {
    std::string authenticationMethod;
    std::string host;
    int previousFailureCount = 0;  // challenges of this connection answered before
};

class URLConnection;

class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() = default;
    virtual void DidReceiveResponse(URLConnection&, const URLResponse&) {}
    virtual void DidReceiveData(URLConnection&, const uint8_t* bytes, size_t length) {}
    virtual void DidFailWithError(URLConnection&, const URLError&) {}
    virtual void DidFinishLoading(URLConnection&) {}
    virtual void DidSendBodyData(URLConnection&, int64_t bytesWritten, int64_t totalBytesWritten,
                                 int64_t totalBytesExpectedToWrite)
    {
    }
    // The default answers with the default handling: the challenge's response is delivered as it came.
    virtual void WillSendRequestForAuthenticationChallenge(URLConnection& connection,
                                                           const AuthenticationChallenge& challenge);
};

class URLConnection {
public:
    // Starts loading at once. The delegate is not owned; it must outlive the connection or Cancel it first.
    // Nothing is ever called on it after Cancel or after its last callback (finished or failed).
    static std::shared_ptr<URLConnection> WithRequest(const URLRequest& request, URLConnectionDelegate* delegate);
    ~URLConnection();
    URLConnection(const URLConnection&) = delete;
    URLConnection& operator=(const URLConnection&) = delete;

    // Stops the load; the delegate hears nothing more. Main thread.
    void Cancel();
    const URLRequest& Request() const { return m_Request; }

    // The sender of an authentication challenge (main thread). Credentials start the load again with them;
    // cancelling fails the connection with UserCancelledAuthentication; the default handling delivers the
    // challenge's response as it came.
    void UseCredential(const std::string& user, const std::string& password, const AuthenticationChallenge& challenge);
    void CancelAuthenticationChallenge(const AuthenticationChallenge& challenge);
    void PerformDefaultHandling(const AuthenticationChallenge& challenge);

    struct State;  // shared with the transfer thread

private:
    URLConnection(const URLRequest& request, URLConnectionDelegate* delegate);
    URLRequest m_Request;
    std::shared_ptr<State> m_State;
};

}  // namespace iOS
