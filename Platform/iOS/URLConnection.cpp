/*
 * Loads http, https and file URLs with libcurl in the background and reports each load to its
 * delegate on the main thread. WithRequest filters the header fields, refuses hopeless URLs and
 * sends a Start command; a Transfer then turns curl's callbacks into events, which Push queues and
 * Drain hands to Deliver. The connection, its transfer and any posted drain task share one State,
 * so the connection can go away while the others still run. A 401 that asks for credentials is
 * held back until the delegate answers: UseCredential loads again, CancelAuthenticationChallenge
 * fails the load, and PerformDefaultHandling delivers the 401 as it came. Connection methods
 * belong on the main thread, because they touch State fields that no lock guards.
 */
#include "Platform/iOS/URLConnection.h"

#include "Platform/iOS/Internal/ResponseHead.h"
#include "Platform/iOS/Internal/URLConnectionTesting.h"
#include "Platform/iOS/Log.h"
#include "Platform/iOS/RunLoop.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <strings.h>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

// How a load travels. The main thread hands commands (start, stop) to the one transfer thread, which runs every
// transfer in a curl multi handle. The transfer thread turns what curl reports into events, queued per
// connection under the connection's mutex; the first event of a batch posts one drain task to the main run
// loop, which delivers the queued events in order to the delegate. A cancelled connection's queue is dropped
// and its later events are never queued, so nothing reaches a delegate after Cancel.
//
// The response head is queued when the first body byte arrives or the transfer ends, never at the end of a
// header block: curl reports the heads of redirects it follows and of authentication rounds it answers, and only
// the head that carries the body (or the last one) is the response.

namespace iOS {

// UseCredential compares a challenge's method with the Basic and Digest names to pick the scheme
// curl may use; any other name leaves the choice to curl.
const char* const kURLAuthenticationMethodServerTrust = "NSURLAuthenticationMethodServerTrust";
const char* const kURLAuthenticationMethodHTTPBasic = "NSURLAuthenticationMethodHTTPBasic";
const char* const kURLAuthenticationMethodHTTPDigest = "NSURLAuthenticationMethodHTTPDigest";
const char* const kURLAuthenticationMethodDefault = "NSURLAuthenticationMethodDefault";

namespace {

// One step of a load on its way to the delegate. Only the fields that belong to the kind are
// filled; the rest keep their defaults.
struct Event {
    enum class Kind { UploadProgress, Response, Data, Finish, Fail, Challenge };
    Kind kind = Kind::Finish;
    URLResponse response;
    std::vector<uint8_t> data;
    int64_t bytesWritten = 0, totalWritten = 0, totalExpected = 0;
    URLError error;
    AuthenticationChallenge challenge;
};

// Pairs a code with its message. A code that is not in the table comes back as Unknown, not as
// itself, so a new URLErrorCode needs a row here before it can reach a delegate.
URLError MakeError(URLErrorCode code)
{
    struct Text {
        URLErrorCode code;
        const char* text;
    };
    static const Text kTexts[] = {
        {URLErrorCode::Cancelled, "cancelled"},
        {URLErrorCode::BadURL, "bad URL"},
        {URLErrorCode::TimedOut, "The request timed out."},
        {URLErrorCode::UnsupportedURL, "unsupported URL"},
        {URLErrorCode::CannotFindHost, "A server with the specified hostname could not be found."},
        {URLErrorCode::CannotConnectToHost, "Could not connect to the server."},
        {URLErrorCode::NetworkConnectionLost, "The network connection was lost."},
        {URLErrorCode::HTTPTooManyRedirects, "too many HTTP redirects"},
        {URLErrorCode::UserCancelledAuthentication,
         "The operation couldn\xE2\x80\x99t be completed. (NSURLErrorDomain error -1012.)"},
        {URLErrorCode::FileDoesNotExist, "The requested URL was not found on this server."},
        {URLErrorCode::SecureConnectionFailed,
         "An SSL error has occurred and a secure connection to the server cannot be made."},
        {URLErrorCode::ServerCertificateUntrusted,
         "The certificate for this server is invalid. You might be connecting to a server that is pretending to be "
         "this server, which could put your confidential information at risk."},
    };
    for (const Text& text : kTexts) {
        if (text.code == code)
            return URLError{code, text.text};
    }
    return URLError{URLErrorCode::Unknown, "An unknown error occurred."};
}

// Folds curl's many results into the few codes the platform reports. Results without a case, such
// as the write error curl gives when a callback stops a transfer, become Unknown.
URLError ErrorForCurl(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return MakeError(URLErrorCode::CannotFindHost);
    case CURLE_COULDNT_CONNECT:
        return MakeError(URLErrorCode::CannotConnectToHost);
    case CURLE_OPERATION_TIMEDOUT:
        return MakeError(URLErrorCode::TimedOut);
    case CURLE_UNSUPPORTED_PROTOCOL:
        return MakeError(URLErrorCode::UnsupportedURL);
    case CURLE_URL_MALFORMAT:
        return MakeError(URLErrorCode::BadURL);
    case CURLE_TOO_MANY_REDIRECTS:
        return MakeError(URLErrorCode::HTTPTooManyRedirects);
    case CURLE_FILE_COULDNT_READ_FILE:
        return MakeError(URLErrorCode::FileDoesNotExist);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return MakeError(URLErrorCode::ServerCertificateUntrusted);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
        return MakeError(URLErrorCode::SecureConnectionFailed);
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return MakeError(URLErrorCode::NetworkConnectionLost);
    default:
        return MakeError(URLErrorCode::Unknown);
    }
}

// Names under "invalid" never exist (RFC 6761): they fail at once, without asking the name servers.
bool IsReservedInvalidHost(std::string host)
{
    // The cast keeps tolower defined for bytes above 127, which are negative where char is signed.
    for (char& c : host)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // A trailing dot marks a fully qualified name, so "Foo.INVALID." is matched as "foo.invalid".
    if (!host.empty() && host.back() == '.')
        host.pop_back();
    const std::string suffix = ".invalid";
    // The suffix includes its dot and something must stand before it: "a.invalid" matches,
    // "notinvalid" does not.
    return host == "invalid" ||
           (host.size() > suffix.size() && host.compare(host.size() - suffix.size(), suffix.size(), suffix) == 0);
}

// Written by Testing::SetTrustedCertificateAuthorityFile on the caller's thread and read by Start
// on the transfer thread, hence the lock.
std::mutex g_TrustMutex;
std::string g_TrustedAuthorityFile;  // empty: the system's store

}  // namespace

// What the two threads share about one connection. It is held by shared_ptr from the connection,
// the queued commands, the Transfer and the posted drain task, so it lives until the last of them
// is done.
struct URLConnection::State {
    explicit State(const URLRequest& request) : request(request) {}

    // Const, so the transfer thread can read it without the mutex. curl also reads the POST body
    // straight from here.
    const URLRequest request;

    std::mutex mutex;          // guards events, drainPosted, held
    std::deque<Event> events;  // for the main thread, in order
    bool drainPosted = false;  // a drain task is on the main queue
    std::vector<Event> held;   // a challenged response's events, until the challenge is answered
    std::atomic<bool> cancelled{false};

    // Main thread only.
    URLConnectionDelegate* delegate = nullptr;
    // Not owned. The destructor clears it, since a drain task may still run after the connection
    // is gone.
    URLConnection* connection = nullptr;
    // Counts answers of every kind; Deliver reports it as the previous failure count of the next
    // challenge.
    int challengesAnswered = 0;
    // Set once Finish or Fail is delivered; after that no event is delivered and challenge answers
    // are ignored.
    bool ended = false;
};

namespace {

using StatePtr = std::shared_ptr<URLConnection::State>;

void Drain(const StatePtr& state);

// Queues an event for the main thread (any thread).
void Push(const StatePtr& state, Event event)
{
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        // Checked under the mutex because Cancel sets the flag first and clears the queue under
        // the same mutex afterwards. An event pushed before that clearing is dropped by it, and a
        // Push that locks later sees the flag, so none is left behind.
        if (state->cancelled.load(std::memory_order_relaxed))
            return;
        // Only the newest event is merged with, so the order of kinds is kept. A busy main thread
        // then gets one large Data call instead of many small ones.
        Event* last = state->events.empty() ? nullptr : &state->events.back();
        if (last != nullptr && last->kind == Event::Kind::Data && event.kind == Event::Kind::Data) {
            last->data.insert(last->data.end(), event.data.begin(), event.data.end());
        } else if (last != nullptr && last->kind == Event::Kind::UploadProgress &&
                   event.kind == Event::Kind::UploadProgress) {
            // The step is summed and the totals replaced: steps of 100 and 50 bytes become one
            // report of 150 written, 150 in total.
            last->bytesWritten += event.bytesWritten;
            last->totalWritten = event.totalWritten;
            last->totalExpected = event.totalExpected;
        } else {
            state->events.push_back(std::move(event));
        }
        // One drain task is enough for any number of events. The flag stays true until Drain finds
        // the queue empty under this mutex, so an event is either seen by the running Drain or
        // posts a new one.
        if (!state->drainPosted) {
            state->drainPosted = true;
            post = true;
        }
    }
    // Posted after the lock is released. The task keeps its own reference to the state.
    if (post)
        RunLoop::Main().Post([state] { Drain(state); });
}

// Makes the delegate call for one event, on the main thread. The delegate may destroy the
// connection during the call, so nothing here uses the connection afterwards.
void Deliver(const StatePtr& state, Event& event)
{
    URLConnectionDelegate* delegate = state->delegate;
    URLConnection* connection = state->connection;
    if (delegate == nullptr || connection == nullptr || state->ended)
        return;
    switch (event.kind) {
    case Event::Kind::UploadProgress:
        delegate->DidSendBodyData(*connection, event.bytesWritten, event.totalWritten, event.totalExpected);
        break;
    case Event::Kind::Response:
        delegate->DidReceiveResponse(*connection, event.response);
        break;
    case Event::Kind::Data:
        // The bytes belong to the event, a local of Drain, so the pointer is good only during the
        // call.
        delegate->DidReceiveData(*connection, event.data.data(), event.data.size());
        break;
    case Event::Kind::Finish:
        // Set before the call, so that a delegate that cancels or destroys the connection from
        // inside it sends no needless Stop command.
        state->ended = true;
        delegate->DidFinishLoading(*connection);
        break;
    case Event::Kind::Fail:
        state->ended = true;
        delegate->DidFailWithError(*connection, event.error);
        break;
    case Event::Kind::Challenge:
        // Filled in at delivery because the count belongs to the main thread: 0 for the first
        // challenge, 1 when the first credentials were turned down. The delegate gets a reference
        // to Drain's local event and must copy the challenge to answer it later.
        event.challenge.previousFailureCount = state->challengesAnswered;
        delegate->WillSendRequestForAuthenticationChallenge(*connection, event.challenge);
        break;
    }
}

void Drain(const StatePtr& state)
{
    for (;;) {
        Event event;
        {
            // The lock covers only the removal of one event. Delegate calls run without it, since
            // Cancel and the challenge answers lock this mutex themselves and would deadlock.
            std::lock_guard<std::mutex> lock(state->mutex);
            if (state->events.empty()) {
                state->drainPosted = false;
                return;
            }
            event = std::move(state->events.front());
            state->events.pop_front();
        }
        // The delegate may cancel or destroy the connection from inside a call: the state outlives it.
        if (!state->cancelled.load(std::memory_order_relaxed))
            Deliver(state, event);
    }
}

// The login for one attempt. A first load carries none; UseCredential fills it for the next.
struct Credentials {
    std::string user, password;
    unsigned long authMethods = 0;  // 0: send none
};

// One load attempt, owned by the transfer thread.
struct Transfer {
    StatePtr state;
    CURL* easy = nullptr;
    // curl keeps only a pointer to this list, so it must live as long as the easy handle; the
    // destructor frees it after the handle.
    curl_slist* headerList = nullptr;
    Credentials credentials;
    std::string url;
    char errorText[CURL_ERROR_SIZE] = {};

    ResponseHeadReader head;  // the head being read (HTTP)
    bool responseQueued = false;
    bool challenged = false;       // a 401 asking for credentials: its events are held for the challenge
    bool redirectRefused = false;  // an HTTPS-only load was redirected away from HTTPS or (a POST) its host
    curl_off_t uploadedSoFar = 0;
    curl_off_t downloadedSoFar = 0;
    // Monotonic seconds of the last sign of progress, renewed by the header, body and progress
    // callbacks and compared with the timeout in Run.
    double lastActivity = 0;
    double timeout = 60;

    ~Transfer()
    {
        if (easy != nullptr)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    bool IsHTTP() const
    {
        const std::string& scheme = state->request.GetURL().Scheme();
        return scheme == "http" || scheme == "https";
    }

    // Sends an event on its way: to the delegate's queue as a rule, or to the held list once the
    // attempt is known to be a challenge.
    void Emit(Event event)
    {
        if (challenged) {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->held.push_back(std::move(event));
            return;
        }
        Push(state, std::move(event));
    }

    // Builds the response from the last head read. Every body chunk and Complete call it, and the
    // flag lets only the first call through.
    void QueueResponse()
    {
        if (responseQueued)
            return;
        responseQueued = true;
        Event event;
        event.kind = Event::Kind::Response;
        URLResponse& response = event.response;
        char* effective = nullptr;
        // After redirects this is the URL that finally answered. If it does not parse, the
        // requested URL stands in.
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
        response.url = URL::WithString(effective != nullptr ? effective : url);
        if (!response.url.IsValid())
            response.url = state->request.GetURL();
        // A file load has no status, so it is reported as a plain response without header fields.
        response.isHTTP = IsHTTP() && head.Status() != 0;
        if (response.isHTTP) {
            response.statusCode = head.Status();
            response.allHeaderFields = head.Fields();
        }
        // Stays -1 when the length is not known, as with a chunked reply.
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        response.expectedContentLength = length >= 0 ? int64_t(length) : -1;
        // A server that asks for credentials gets its challenge once its response is complete.
        if (response.isHTTP && head.Status() == 401 && FindHeaderField(head.Fields(), "WWW-Authenticate") != nullptr)
            challenged = true;
        Emit(std::move(event));
    }

    static size_t OnHeader(char* text, size_t size, size_t count, void* user)
    {
        Transfer& transfer = *static_cast<Transfer*>(user);
        transfer.lastActivity = MonotonicSeconds();
        transfer.head.ReadLine(text, size * count);
        // Checked at the end of each redirect's head, before curl follows it: an HTTPS-only body must never
        // reach a plain-text or (for a POST) another server.
        if (transfer.head.Complete() && !transfer.RedirectAllowed()) {
            // curl reports this stop as a write error, which ErrorForCurl would turn into Unknown.
            // Run looks at the flag and gives SecureConnectionFailed instead; the delegate still
            // gets the redirect's own response first, as its head is complete.
            transfer.redirectRefused = true;
            return 0;  // curl stops the transfer
        }
        return size * count;
    }

    // Judges the head just read. Loads that are not HTTPS-only, and statuses outside 300 to 399,
    // pass; otherwise the target must be https, and a load with a body or a POST must also stay on
    // its host.
    bool RedirectAllowed() const
    {
        const URLRequest& request = state->request;
        const int status = head.Status();
        if (!request.HTTPSOnly() || status < 300 || status >= 400)
            return true;
        const std::string* location = nullptr;
        for (const auto& field : head.Fields()) {
            if (strcasecmp(field.first.c_str(), "Location") == 0)
                location = &field.second;
        }
        if (location == nullptr || location->empty())
            return true;  // not followed
        if (location->find("://") == std::string::npos && location->rfind("//", 0) != 0)
            return true;  // relative: the same scheme and host
        const URL target = URL::WithString(location->rfind("//", 0) == 0 ? "https:" + *location : *location);
        if (!target.IsValid() || target.Scheme() != "https")
            return false;
        const bool post = request.HTTPMethod() == "POST" || !request.HTTPBody().empty();
        // The host is compared with that of the original request, on later hops too, and without
        // regard to case.
        return !post || strcasecmp(target.Host().c_str(), request.GetURL().Host().c_str()) == 0;
    }

    static size_t OnBody(char* bytes, size_t size, size_t count, void* user)
    {
        Transfer& transfer = *static_cast<Transfer*>(user);
        size_t length = size * count;
        transfer.lastActivity = MonotonicSeconds();
        // The Stop command may still be waiting in the queue; this ends the transfer early instead
        // of copying data that Push would drop.
        if (transfer.state->cancelled.load(std::memory_order_relaxed))
            return CURL_WRITEFUNC_ERROR;
        // Puts the response ahead of the first data event. For a challenged 401 it also sets the
        // flag that makes Emit hold this chunk.
        transfer.QueueResponse();
        Event event;
        event.kind = Event::Kind::Data;
        // Copied, because curl's buffer is valid only until the callback returns.
        event.data.assign(reinterpret_cast<uint8_t*>(bytes), reinterpret_cast<uint8_t*>(bytes) + length);
        transfer.Emit(std::move(event));
        return length;
    }

    static int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                          curl_off_t uploaded)
    {
        Transfer& transfer = *static_cast<Transfer*>(user);
        if (downloaded != transfer.downloadedSoFar) {
            transfer.downloadedSoFar = downloaded;
            transfer.lastActivity = MonotonicSeconds();
        }
        // Only growth counts, and each report carries the step since the last one: with 4096 bytes
        // reported, a count of 10000 gives 5904 written, 10000 in total. A count that falls back
        // reports nothing until it passes the earlier maximum.
        if (uploaded > transfer.uploadedSoFar) {
            transfer.lastActivity = MonotonicSeconds();
            Event event;
            event.kind = Event::Kind::UploadProgress;
            event.bytesWritten = uploaded - transfer.uploadedSoFar;
            event.totalWritten = uploaded;
            event.totalExpected = int64_t(transfer.state->request.HTTPBody().size());
            transfer.uploadedSoFar = uploaded;
            // Upload progress belongs before the response; a server answering early stops the reports.
            if (!transfer.responseQueued)
                transfer.Emit(std::move(event));
        }
        return 0;
    }

    // Ends the attempt: the response (when one came), then the end or the challenge.
    void Complete(bool succeeded, const URLError& error)
    {
        // Covers replies without a body, such as a 204, and failures after a head arrived. A
        // failed connection has no head, so the delegate hears only the error.
        if (succeeded || head.Complete())
            QueueResponse();
        Event end;
        if (succeeded) {
            end.kind = Event::Kind::Finish;
        } else {
            end.kind = Event::Kind::Fail;
            end.error = error;
        }
        if (!challenged) {
            Push(state, std::move(end));
            return;
        }
        // The end joins the held events before the challenge is pushed, because the main thread
        // may answer at once and must find the list complete.
        Emit(std::move(end));
        Event challenge;
        challenge.kind = Event::Kind::Challenge;
        challenge.challenge.authenticationMethod = AuthenticationMethodForChallenge(head.Fields());
        challenge.challenge.host = state->request.GetURL().Host();
        // Goes through Push and not Emit, which would hold the challenge along with the events it
        // is meant to release.
        Push(state, std::move(challenge));
    }
};

enum class CommandKind { Start, Stop };
struct Command {
    CommandKind kind;
    StatePtr state;
    Credentials credentials;
};

// The one thread that runs every transfer.
class TransferThread {
public:
    static TransferThread& Get()
    {
        static TransferThread thread;
        return thread;
    }

    // Callable from any thread. Commands run in the order sent, so a Stop always follows the Start
    // of its connection. The wakeup also counts if it comes just before curl_multi_poll, so no
    // command waits for the poll to time out.
    void Send(Command command)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Commands.push_back(std::move(command));
        }
        curl_multi_wakeup(m_Multi);
    }

private:
    TransferThread()
    {
        // The thread posts to the main run loop until it is joined, so the loop must be made first and
        // destroyed last.
        RunLoop::Main();
        curl_global_init(CURL_GLOBAL_DEFAULT);
        m_Multi = curl_multi_init();
        m_Thread = std::thread([this] { Run(); });
    }

    ~TransferThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stop = true;
        }
        curl_multi_wakeup(m_Multi);
        // Once the thread is joined nothing else touches the transfers. The handles must leave the
        // multi handle and be freed before it is cleaned up.
        m_Thread.join();
        for (auto& entry : m_Transfers)
            curl_multi_remove_handle(m_Multi, entry.second->easy);
        m_Transfers.clear();
        curl_multi_cleanup(m_Multi);
        curl_global_cleanup();
    }

    // Sets up one attempt and adds it to the multi handle; Run then drives it. An answered
    // challenge comes here as well, with a fresh Transfer, so its head, counters and flags start
    // over and the request is sent again in full.
    void Start(const Command& command)
    {
        auto transfer = std::make_unique<Transfer>();
        transfer->state = command.state;
        transfer->credentials = command.credentials;
        const URLRequest& request = command.state->request;
        transfer->url = request.GetURL().AbsoluteString();
        transfer->timeout = request.TimeoutInterval() > 0 ? request.TimeoutInterval() : 60.0;
        transfer->lastActivity = MonotonicSeconds();
        CURL* easy = curl_easy_init();
        transfer->easy = easy;
        if (easy == nullptr) {
            // The transfer never entered the map, so it is completed directly and freed on return.
            transfer->Complete(false, MakeError(URLErrorCode::Unknown));
            return;
        }
        curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
        // Run gets from a finished curl handle back to its Transfer through this pointer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        // Keeps curl from using signals for its timeouts, which does not work for a thread in a
        // larger program.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // A server must not send the load on to a local file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, request.HTTPSOnly() ? "https" : "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        // One redirect more ends the load with HTTPTooManyRedirects.
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 16L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        {
            // curl copies the path, so the lock is needed only for this call.
            std::lock_guard<std::mutex> lock(g_TrustMutex);
            if (!g_TrustedAuthorityFile.empty())
                curl_easy_setopt(easy, CURLOPT_CAINFO, g_TrustedAuthorityFile.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        // Without this curl never calls the progress function, and uploads would neither be
        // reported nor count as activity.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());

        const std::string& method = request.HTTPMethod();
        const std::vector<uint8_t>& body = request.HTTPBody();
        if (method == "POST" || !body.empty()) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
            // Unlike other string options, the body is not copied by curl. It stays valid because
            // the Transfer holds the state and the state holds the request.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.empty() ? "" : reinterpret_cast<const char*>(body.data()));
        }
        // Replaces only the verb: a PUT with a body is set up as a POST above, so that curl sends
        // the body, and then goes out as PUT.
        if (method != "GET" && method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        // curl adds "Expect: 100-continue" to larger bodies, which the platform never sends.
        transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
        for (const auto& field : request.AllHTTPHeaderFields()) {
            // In curl's header syntax "Name:" removes a header and "Name;" sends it with an empty
            // value, so an empty field becomes "X-Flag;" and not "X-Flag: ".
            std::string line = field.first + (field.second.empty() ? ";" : ": " + field.second);
            transfer->headerList = curl_slist_append(transfer->headerList, line.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
        if (transfer->credentials.authMethods != 0) {
            curl_easy_setopt(easy, CURLOPT_HTTPAUTH, transfer->credentials.authMethods);
            curl_easy_setopt(easy, CURLOPT_USERNAME, transfer->credentials.user.c_str());
            curl_easy_setopt(easy, CURLOPT_PASSWORD, transfer->credentials.password.c_str());
        }
        curl_multi_add_handle(m_Multi, easy);
        // The state's address is a sound key: the Transfer keeps the state alive for as long as
        // the entry exists. A connection has one entry at a time, since Finish erases the old one
        // before a Start sent in answer to its challenge can run.
        URLConnection::State* key = command.state.get();
        m_Transfers[key] = std::move(transfer);
    }

    void Stop(const Command& command)
    {
        auto it = m_Transfers.find(command.state.get());
        // Normal when the load was over before the command arrived, or waits for an answer to its
        // challenge.
        if (it == m_Transfers.end())
            return;
        // The handle must leave the multi handle before the Transfer's destructor frees it.
        // Complete is not called, as a cancelled load reports nothing.
        curl_multi_remove_handle(m_Multi, it->second->easy);
        m_Transfers.erase(it);
    }

    // Reports the end and frees the attempt. Complete comes first because it still queries the
    // curl handle; after the erase the transfer pointer is dead.
    void Finish(Transfer* transfer, bool succeeded, const URLError& error)
    {
        transfer->Complete(succeeded, error);
        curl_multi_remove_handle(m_Multi, transfer->easy);
        m_Transfers.erase(transfer->state.get());
    }

    void Run()
    {
        for (;;) {
            std::vector<Command> commands;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                if (m_Stop)
                    return;
                // Taken out in one go, so that senders on the main thread never wait while curl
                // works.
                commands.swap(m_Commands);
            }
            for (const Command& command : commands) {
                if (command.kind == CommandKind::Start)
                    Start(command);
                else
                    Stop(command);
            }
            int running = 0;
            curl_multi_perform(m_Multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(m_Multi, &queued)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                Transfer* transfer = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
                // Copied before Finish, because removing the handle also invalidates the message.
                CURLcode result = message->data.result;
                Finish(
                    transfer, result == CURLE_OK,
                    transfer->redirectRefused ? MakeError(URLErrorCode::SecureConnectionFailed) : ErrorForCurl(result));
            }
            // The platform's timeout counts from the last sign of progress, which curl has no option for.
            double now = MonotonicSeconds();
            // Collected first, since Finish erases from the map and would break the loop over it.
            std::vector<Transfer*> expired;
            for (auto& entry : m_Transfers) {
                // With a timeout of 60, a download that gets some bytes every 30 seconds may run
                // for an hour, while one that falls silent ends after about a minute.
                if (now - entry.second->lastActivity > entry.second->timeout)
                    expired.push_back(entry.second.get());
            }
            for (Transfer* transfer : expired)
                Finish(transfer, false, MakeError(URLErrorCode::TimedOut));
            // The short wait keeps the timeout check frequent while transfers run; when idle, a
            // command's wakeup ends the long wait.
            curl_multi_poll(m_Multi, nullptr, 0, m_Transfers.empty() ? 1000 : 20, nullptr);
        }
    }

    std::mutex m_Mutex;  // guards m_Commands and m_Stop
    std::vector<Command> m_Commands;
    bool m_Stop = false;
    CURLM* m_Multi = nullptr;
    std::map<URLConnection::State*, std::unique_ptr<Transfer>> m_Transfers;  // transfer thread only
    std::thread m_Thread;
};

}  // namespace

void Testing::SetTrustedCertificateAuthorityFile(const std::string& pemPath)
{
    // Start reads the path for each new attempt, so a change does not touch transfers already
    // running.
    std::lock_guard<std::mutex> lock(g_TrustMutex);
    g_TrustedAuthorityFile = pemPath;
}

void URLRequest::SetValueForHTTPHeaderField(const std::string& value, const std::string& name)
{
    // The first field with an equal name gets the new value and keeps its place and its spelling;
    // otherwise the field is added at the end.
    for (auto& field : m_Fields) {
        if (HeaderNamesEqual(field.first, name)) {
            field.second = value;
            return;
        }
    }
    m_Fields.emplace_back(name, value);
}

// Looks for the exact code first and falls back to its hundred: 404 gives "not found", 418 "client
// error", 600 "unknown". The texts are literals, so the caller must not free them.
const char* LocalizedStringForStatusCode(int statusCode)
{
    struct Text {
        int code;
        const char* text;
    };
    static const Text kTexts[] = {
        {100, "continue"},
        {101, "switching protocols"},
        {200, "no error"},
        {201, "created"},
        {202, "accepted"},
        {203, "non-authoritative information"},
        {204, "no content"},
        {205, "reset content"},
        {206, "partial content"},
        {300, "multiple choices"},
        {301, "moved permanently"},
        {302, "found"},
        {303, "see other"},
        {304, "not modified"},
        {305, "needs proxy"},
        {307, "temporarily redirected"},
        {308, "permanent redirect"},
        {400, "bad request"},
        {401, "unauthorized"},
        {402, "payment required"},
        {403, "forbidden"},
        {404, "not found"},
        {405, "method not allowed"},
        {406, "unacceptable"},
        {407, "proxy authentication required"},
        {408, "request timed out"},
        {409, "conflict"},
        {410, "no longer exists"},
        {411, "length required"},
        {412, "precondition failed"},
        {413, "request too large"},
        {414, "requested URL too long"},
        {415, "unsupported media type"},
        {416, "requested range not satisfiable"},
        {417, "expectation failed"},
        {429, "too many requests"},
        {500, "internal server error"},
        {501, "unimplemented"},
        {502, "bad gateway"},
        {503, "service unavailable"},
        {504, "gateway timed out"},
        {505, "unsupported version"},
    };
    for (const Text& text : kTexts) {
        if (text.code == statusCode)
            return text.text;
    }
    if (statusCode >= 100 && statusCode < 200)
        return "informational";
    if (statusCode >= 200 && statusCode < 300)
        return "success";
    if (statusCode >= 300 && statusCode < 400)
        return "redirected";
    if (statusCode >= 400 && statusCode < 500)
        return "client error";
    if (statusCode >= 500 && statusCode < 600)
        return "server error";
    return "unknown";
}

// The answer for a delegate that does not override this: the 401 is delivered like any other
// response.
void URLConnectionDelegate::WillSendRequestForAuthenticationChallenge(URLConnection& connection,
                                                                      const AuthenticationChallenge& challenge)
{
    connection.PerformDefaultHandling(challenge);
}

URLConnection::URLConnection(const URLRequest& request, URLConnectionDelegate* delegate)
    : m_Request(request), m_State(std::make_shared<State>(request))
{
    m_State->delegate = delegate;
    m_State->connection = this;
}

// Makes the connection and starts its load at once. Refused requests also get a connection, and
// their failure travels through the event queue, so the delegate hears of it in the same way as of
// a network failure.
std::shared_ptr<URLConnection> URLConnection::WithRequest(const URLRequest& asked, URLConnectionDelegate* delegate)
{
    // A field that would read as a line break or a second field is dropped, not sent: the names and values
    // may come from scripts.
    URLRequest request = asked;
    HTTPHeaderFields fields;
    for (const auto& field : asked.AllHTTPHeaderFields()) {
        if (field.first.empty() || field.first.find_first_of("\r\n: \t") != std::string::npos ||
            field.first.find('\0') != std::string::npos || field.second.find_first_of("\r\n") != std::string::npos ||
            field.second.find('\0') != std::string::npos) {
            LogWarning("URL connection: the header field \"%s\" is not valid and is not sent", field.first.c_str());
            continue;
        }
        fields.push_back(field);
    }
    request.SetAllHTTPHeaderFields(std::move(fields));
    std::shared_ptr<URLConnection> connection(new URLConnection(request, delegate));
    // Unknown stands for "not refused" here; neither check below sets it.
    URLErrorCode refused = URLErrorCode::Unknown;
    if (!request.GetURL().IsValid())
        refused = URLErrorCode::BadURL;
    else if (IsReservedInvalidHost(request.GetURL().Host()))
        refused = URLErrorCode::CannotFindHost;
    if (refused != URLErrorCode::Unknown) {
        Event fail;
        fail.kind = Event::Kind::Fail;
        fail.error = MakeError(refused);
        // No Start is sent, so no transfer exists for this connection.
        Push(connection->m_State, std::move(fail));
        return connection;
    }
    TransferThread::Get().Send(Command{CommandKind::Start, connection->m_State, {}});
    return connection;
}

URLConnection::~URLConnection()
{
    // Safe to run after an explicit Cancel, which makes this call return at once; the pointer
    // below is cleared either way.
    Cancel();
    m_State->connection = nullptr;
}

void URLConnection::Cancel()
{
    // The exchange makes a second call do nothing. The flag has to be set before the queue is
    // cleared, or an event pushed in between would stay.
    if (m_State->cancelled.exchange(true))
        return;
    m_State->delegate = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        m_State->events.clear();
        m_State->held.clear();
    }
    // A load whose end was delivered has no transfer left to stop.
    if (!m_State->ended)
        TransferThread::Get().Send(Command{CommandKind::Stop, m_State, {}});
}

// Answers a challenge by loading again with a login. If the server turns it down with another 401,
// a new challenge follows with a higher failure count.
void URLConnection::UseCredential(const std::string& user, const std::string& password,
                                  const AuthenticationChallenge& challenge)
{
    if (m_State->cancelled || m_State->ended)
        return;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        // The refused response is discarded; the delegate will see only the response of the new
        // attempt.
        m_State->held.clear();
    }
    ++m_State->challengesAnswered;
    // ANY lets curl choose among the schemes the server offers; a Basic or Digest challenge
    // narrows it to that one.
    Credentials credentials{user, password, CURLAUTH_ANY};
    if (challenge.authenticationMethod == kURLAuthenticationMethodHTTPBasic)
        credentials.authMethods = CURLAUTH_BASIC;
    else if (challenge.authenticationMethod == kURLAuthenticationMethodHTTPDigest)
        credentials.authMethods = CURLAUTH_DIGEST;
    TransferThread::Get().Send(Command{CommandKind::Start, m_State, std::move(credentials)});
}

void URLConnection::CancelAuthenticationChallenge(const AuthenticationChallenge&)
{
    if (m_State->cancelled || m_State->ended)
        return;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        // The delegate gets only the error below, without the 401 response or its body.
        m_State->held.clear();
    }
    ++m_State->challengesAnswered;
    Event fail;
    fail.kind = Event::Kind::Fail;
    fail.error = MakeError(URLErrorCode::UserCancelledAuthentication);
    Push(m_State, std::move(fail));
}

// Declines to answer the challenge and releases the held events in order: the 401 response, its
// data, then the end of the load.
void URLConnection::PerformDefaultHandling(const AuthenticationChallenge&)
{
    if (m_State->cancelled || m_State->ended)
        return;
    std::vector<Event> held;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        // Swapped out under the lock and pushed after it, since Push locks the same mutex.
        held.swap(m_State->held);
    }
    ++m_State->challengesAnswered;
    for (Event& event : held)
        Push(m_State, std::move(event));
}

}  // namespace iOS
