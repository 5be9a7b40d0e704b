/*
 * Runs web requests for a client object on top of the platform's URL connection. StartConnection
 * gets a delegate and a request through two tables that map names to functions, then attaches the
 * connection. The connection's callbacks fill the delegate's status, header and body and tell the
 * client about progress, failure and completion. DidReceiveData relies on the length that
 * DidReceiveResponse stored. The caller holds the delegate from a start function until
 * VexilDestroyWWWConnection.
 */
#include "Platform/iOS/WWWConnection.h"

#include "Platform/iOS/AssertionHandler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

const char* g_VexilWWWConnectionDelegateClassName = "VexilWWWConnectionDelegate";
const char* g_VexilWWWRequestProviderClassName = "VexilWWWRequestDefaultProvider";

namespace {

// Gives each delegate class a plain function of the same signature, since a constructor's address
// cannot be stored in the table.
template <class T>
VexilWWWConnectionDelegate* MakeDelegate(const iOS::URL& url, VexilWWWConnectionClient* udata)
{
    return new T(url, udata);
}

// The table is built on the first call, so a registration made during static initialization in
// another source file still finds it ready.
std::map<std::string, VexilWWWConnectionDelegateFactory>& DelegateClasses()
{
    static std::map<std::string, VexilWWWConnectionDelegateFactory> classes = {
        {"VexilWWWConnectionDelegate", &MakeDelegate<VexilWWWConnectionDelegate>},
        {"VexilWWWConnectionSelfSignedCertDelegate", &MakeDelegate<VexilWWWConnectionSelfSignedCertDelegate>},
    };
    return classes;
}

std::map<std::string, VexilWWWRequestProvider>& ProviderClasses()
{
    static std::map<std::string, VexilWWWRequestProvider> classes = {
        {"VexilWWWRequestDefaultProvider", &VexilWWWRequestDefaultProvider::AllocRequestForHTTPMethod},
    };
    return classes;
}

VexilWWWConnectionDelegate* StartConnection(VexilWWWConnectionClient* udata, const iOS::HTTPHeaderFields& headers,
                                            const char* url, const char* method, const void* body, int length,
                                            bool httpsOnly)
{
    // The delegate comes first because the request is built from its Url(), which no longer
    // carries a user and password.
    VexilWWWConnectionDelegate* delegate = VexilWWWConnectionDelegate::NewDelegateWithCStringURL(url, udata);
    std::unique_ptr<iOS::URLRequest> request =
        VexilWWWConnectionDelegate::NewRequestForHTTPMethod(method, delegate->Url(), headers);
    // A null body means no body and no Content-Length. A non-null pointer with length 0 gives an
    // empty body and a Content-Length of 0.
    if (body != nullptr) {
        const uint8_t* bytes = static_cast<const uint8_t*>(body);
        request->SetHTTPBody(std::vector<uint8_t>(bytes, bytes + std::max(length, 0)));
        // A 32-bit int needs at most 11 characters and a terminator, so 16 are enough.
        char text[16];
        std::snprintf(text, sizeof(text), "%d", length);
        request->SetValueForHTTPHeaderField(text, "Content-Length");
    }
    request->SetHTTPSOnly(httpsOnly);
    delegate->SetConnection(iOS::URLConnection::WithRequest(*request, delegate));
    return delegate;
}

}  // namespace

void VexilRegisterWWWConnectionDelegateClass(const char* name, VexilWWWConnectionDelegateFactory factory)
{
    // A null name cannot become a std::string key, and a null factory would be called later by
    // NewDelegateWithURL, so neither is stored.
    if (name != nullptr && factory != nullptr)
        DelegateClasses()[name] = factory;
}

void VexilRegisterWWWRequestProviderClass(const char* name, VexilWWWRequestProvider provider)
{
    if (name != nullptr && provider != nullptr)
        ProviderClasses()[name] = provider;
}

VexilWWWConnectionDelegate* VexilWWWConnectionDelegate::NewDelegateWithURL(const iOS::URL& url,
                                                                           VexilWWWConnectionClient* udata)
{
    // A null setting is looked up as an empty name, because building the map's std::string key
    // from null is undefined.
    const char* name = g_VexilWWWConnectionDelegateClassName != nullptr ? g_VexilWWWConnectionDelegateClassName : "";
    auto it = DelegateClasses().find(name);
    if (it == DelegateClasses().end()) {
        iOS::RaiseAssertion("You MUST subclass VexilWWWConnectionDelegate");
        return new VexilWWWConnectionDelegate(url, udata);
    }
    return it->second(url, udata);
}

VexilWWWConnectionDelegate* VexilWWWConnectionDelegate::NewDelegateWithCStringURL(const char* url,
                                                                                  VexilWWWConnectionClient* udata)
{
    return NewDelegateWithURL(iOS::URL::WithString(url != nullptr ? url : ""), udata);
}

std::unique_ptr<iOS::URLRequest> VexilWWWConnectionDelegate::NewRequestForHTTPMethod(
    const std::string& method, const iOS::URL& url, const iOS::HTTPHeaderFields& headers)
{
    const char* name = g_VexilWWWRequestProviderClassName != nullptr ? g_VexilWWWRequestProviderClassName : "";
    auto it = ProviderClasses().find(name);
    std::unique_ptr<iOS::URLRequest> request;
    if (it == ProviderClasses().end())
        iOS::RaiseAssertion("You MUST implement VexilWWWRequestProvider protocol");
    else
        request = it->second(method, url, headers);
    // Catches both an unknown name and a provider that returned null, so StartConnection can use
    // the request without a check.
    if (request == nullptr)
        request = VexilWWWRequestDefaultProvider::AllocRequestForHTTPMethod(method, url, headers);
    return request;
}

std::unique_ptr<iOS::URLRequest> VexilWWWRequestDefaultProvider::AllocRequestForHTTPMethod(
    const std::string& method, const iOS::URL& url, const iOS::HTTPHeaderFields& headers)
{
    auto request = std::make_unique<iOS::URLRequest>();
    request->SetURL(url);
    request->SetHTTPMethod(method);
    request->SetAllHTTPHeaderFields(headers);
    return request;
}

VexilWWWConnectionDelegate::VexilWWWConnectionDelegate(const iOS::URL& url, VexilWWWConnectionClient* udata)
    : m_Udata(udata)
{
    // Assigned in the body, not in the initializer list: m_URL is declared before m_User and
    // m_Password, so those two would not be constructed yet when ExtractUserPassFromUrl writes to
    // them.
    m_URL = url.User().has_value() ? ExtractUserPassFromUrl(url) : url;
}

VexilWWWConnectionDelegate::~VexilWWWConnectionDelegate() { Cleanup(); }

iOS::URL VexilWWWConnectionDelegate::ExtractUserPassFromUrl(const iOS::URL& url)
{
    m_User = url.User();
    m_Password = url.Password();
    // The query stays: dropping it would load another resource than the one asked for.
    std::string text = url.Scheme() + "://" + url.Host();
    // Each optional part is added together with its separator and only when present. Port 8080,
    // path /a and query x=1 give :8080/a?x=1 after the host.
    if (url.Port().has_value())
        text += ":" + std::to_string(*url.Port());
    text += url.Path();
    if (url.Query().has_value())
        text += "?" + *url.Query();
    if (url.Fragment().has_value())
        text += "#" + *url.Fragment();
    return iOS::URL::WithString(text);
}

void VexilWWWConnectionDelegate::Cleanup()
{
    // Cancelled before the pointer is dropped, because reset gives up only this reference and
    // another holder could keep the connection going. A repeated Cleanup finds null and skips
    // this.
    if (m_Connection != nullptr)
        m_Connection->Cancel();
    m_Connection.reset();
    // Assigning a new vector gives the memory back, whereas clear would keep the capacity.
    m_Data = std::vector<uint8_t>();
    m_HasData = false;
}

void VexilWWWConnectionDelegate::DidReceiveResponse(iOS::URLConnection& connection, const iOS::URLResponse& response)
{
    // A response that is not HTTP has no status code and is reported as 200.
    m_Status = 200;
    if (response.isHTTP) {
        m_Status = response.statusCode;
        std::string text;
        text.reserve(1024);
        char status[64];
        std::snprintf(status, sizeof(status), "Status: HTTP/1.1 %d ", m_Status);
        text += status;
        text += iOS::LocalizedStringForStatusCode(m_Status);
        text += "\n";
        for (const auto& field : response.allHeaderFields)
            text += field.first + ": " + field.second + "\n";
        m_ResponseHeader = std::move(text);
        // The platform gives an unknown length as -1, which the cast would turn into a huge
        // number. Zero stands for unknown from here on.
        m_EstimatedLength = response.expectedContentLength > 0 ? uint64_t(response.expectedContentLength) : 0;
        if (m_Status < 200 || m_Status >= 300) {
            // A 404 reaches the client twice, first here and then through OnResponse below, so the
            // delegate has to stay alive across both calls.
            m_Udata->OnResponseError(m_Status, iOS::LocalizedStringForStatusCode(m_Status));
            connection.Cancel();
        }
    }
    m_Udata->OnResponse(m_Status, m_EstimatedLength, m_ResponseHeader ? m_ResponseHeader->c_str() : nullptr);
}

void VexilWWWConnectionDelegate::DidReceiveData(iOS::URLConnection& connection, const uint8_t* bytes, size_t length)
{
    if (!m_HasData) {
        // A separate flag, so that Data() is non-null after a first chunk of zero bytes too. An
        // announced 3000 bytes reserves 3000, 5000000 reserves 1048576, and an unknown length
        // reserves 1024.
        m_HasData = true;
        m_Data.reserve(m_EstimatedLength != 0 ? size_t(std::min<uint64_t>(m_EstimatedLength, kMaxReservedBodyBytes))
                                              : 1024);
    }
    // Written as a subtraction because adding length to the size could overflow. The difference
    // cannot wrap, as this test keeps the size within the limit. With 10 bytes of room left, a
    // chunk of 10 fits and one of 11 fails the request.
    if (length > kMaxBodyBytes - m_Data.size()) {
        connection.Cancel();
        m_Udata->OnFail("The response is too large.");
        return;
    }
    m_Data.insert(m_Data.end(), bytes, bytes + length);
    m_Udata->OnData(m_Data.size(), m_EstimatedLength);
    // Tested after OnData, so an abort that the client asks for inside that call takes effect on
    // the same chunk.
    if (m_ShouldAbort)
        connection.Cancel();
}

void VexilWWWConnectionDelegate::DidFailWithError(iOS::URLConnection&, const iOS::URLError& error)
{
    // The text belongs to the error object, so a client that wants to keep it has to copy it.
    m_Udata->OnFail(error.localizedDescription.c_str());
}

void VexilWWWConnectionDelegate::DidFinishLoading(iOS::URLConnection&)
{
    // Only the connection is released. The body stays for the client to read from OnFinish
    // onwards, until Cleanup.
    m_Connection.reset();
    m_Udata->OnFinish();
}

void VexilWWWConnectionDelegate::DidSendBodyData(iOS::URLConnection&, int64_t, int64_t totalBytesWritten,
                                                 int64_t totalBytesExpectedToWrite)
{
    // Passes on the running totals and drops the size of the single chunk.
    m_Udata->OnUploadProgress(totalBytesWritten, totalBytesExpectedToWrite);
}

void VexilWWWConnectionDelegate::WillSendRequestForAuthenticationChallenge(
    iOS::URLConnection& connection, const iOS::AuthenticationChallenge& challenge)
{
    // Handled before the counter below, so a server-trust challenge does not use up the one
    // attempt with the stored credentials.
    if (challenge.authenticationMethod == iOS::kURLAuthenticationMethodServerTrust) {
        connection.PerformDefaultHandling(challenge);
        return;
    }
    // The subclass hook comes before the stored credentials, and true means that the challenge has
    // been answered.
    if (HandleAuthenticationChallenge(connection, challenge))
        return;
    // Credentials are offered once: a wrong password is not tried again.
    if (m_RetryCount++ == 0 && m_User && m_Password && !m_User->empty() && !m_Password->empty()) {
        // The counter goes up even when no credentials are stored. An empty user or password
        // counts as none.
        connection.UseCredential(*m_User, *m_Password, challenge);
        return;
    }
    // Reached on a second challenge, when the counter is already 1, or on the first when there is
    // nothing to offer.
    connection.CancelAuthenticationChallenge(challenge);
}

bool VexilWWWConnectionDelegate::HandleAuthenticationChallenge(iOS::URLConnection&, const iOS::AuthenticationChallenge&)
{
    return false;
}

bool VexilWWWConnectionSelfSignedCertDelegate::HandleAuthenticationChallenge(
    iOS::URLConnection& connection, const iOS::AuthenticationChallenge& challenge)
{
    if (challenge.authenticationMethod == "NSURLAuthenticationMethodServerTrust") {
        // The platform's evaluation is the one every connection makes; what it refuses stays refused.
        connection.PerformDefaultHandling(challenge);
        return true;
    }
    // For other challenges the base hook answers false, which sends them on to the stored user and
    // password.
    return VexilWWWConnectionDelegate::HandleAuthenticationChallenge(connection, challenge);
}

VexilWWWConnectionDelegate* VexilStartWWWConnectionGet(VexilWWWConnectionClient* udata,
                                                       const iOS::HTTPHeaderFields& headers, const char* url,
                                                       bool httpsOnly)
{
    return StartConnection(udata, headers, url, "GET", nullptr, 0, httpsOnly);
}

VexilWWWConnectionDelegate* VexilStartWWWConnectionPost(VexilWWWConnectionClient* udata,
                                                        const iOS::HTTPHeaderFields& headers, const char* url,
                                                        const void* body, int length, bool httpsOnly)
{
    // StartConnection takes null as no body at all. The address of this byte lets a POST with a
    // null body and length 0 still carry an empty body and its Content-Length.
    static const uint8_t kEmpty = 0;
    return StartConnection(udata, headers, url, "POST", body != nullptr ? body : &kEmpty, length, httpsOnly);
}

void VexilDestroyWWWConnection(VexilWWWConnectionDelegate* delegate)
{
    if (delegate == nullptr)
        return;
    // The destructor calls Cleanup again, which then finds no connection to cancel.
    delegate->Cleanup();
    delete delegate;
}

const void* VexilGetWWWData(VexilWWWConnectionDelegate* delegate)
{
    // The pointer handed out lasts only until more data arrives or Cleanup runs, since the vector
    // may move its storage as it grows.
    const std::vector<uint8_t>* data = delegate->Data();
    return data != nullptr ? data->data() : nullptr;
}

size_t VexilGetWWWDataLength(VexilWWWConnectionDelegate* delegate)
{
    // Zero can mean that no data has come yet or that the chunks so far were empty; the delegate
    // itself must not be null.
    const std::vector<uint8_t>* data = delegate->Data();
    return data != nullptr ? data->size() : 0;
}

const char* VexilGetWWWURL(VexilWWWConnectionDelegate* delegate) { return delegate->Url().AbsoluteString().c_str(); }

// Sets a flag that DidReceiveData reads after storing its next chunk. VexilDestroyWWWConnection
// cancels at once instead.
void VexilAbortWWWConnection(VexilWWWConnectionDelegate* delegate) { delegate->SetShouldAbort(true); }
