/*
 * Runs real HTTP or HTTPS exchanges inside the test process, with the server on threads of its
 * own. The accept thread starts one thread per connection, which parses a request, records it
 * under the mutex, calls the test's handler and writes the parts of its Reply. The handler
 * therefore runs off the test's thread, and two connections may call it at the same time.
 * Destruction sets the stop flag, wakes waiting replies and joins the threads before it releases
 * the socket and TLS context they use.
 */
#include "Platform/iOS/TestSupport/LoopbackHTTPServer.h"

#include "Platform/iOS/Internal/URLConnectionTesting.h"
#include "Platform/iOS/RunLoop.h"

#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace iOS::Testing {
namespace {

bool SameName(const std::string& a, const std::string& b)
{
    // Sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts matter too: tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Leaves out the blank line that ends a head, so callers must append one more CRLF before any
// body.
std::string HeadText(int status, const std::string& reason, const HTTPHeaderFields& headers)
{
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    for (const auto& field : headers)
        text += field.first + ": " + field.second + "\r\n";
    return text;
}

// Binds without listening: the server calls listen itself, and RefusingPort relies on its absence.
// On failure the result is -1 and *port keeps its old value.
int LoopbackSocket(int* port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

// The first matching field wins when a name is repeated. The pointer leads into headers, so it
// lasts only as long as the request and its unchanged header list.
const std::string* ServedRequest::Header(const std::string& name) const
{
    for (const auto& field : headers) {
        if (SameName(field.first, name))
            return &field.second;
    }
    return nullptr;
}

Reply Reply::Full(int status, const std::string& reason, const HTTPHeaderFields& headers, const std::string& body)
{
    HTTPHeaderFields fields = headers;
    bool hasLength = false;
    for (const auto& field : fields)
        hasLength = hasLength || SameName(field.first, "Content-Length");
    // A length given by the caller is kept even if it differs from the body, which lets a test
    // announce more or fewer bytes than it sends. Without one, the body "hello" gets
    // "Content-Length: 5".
    if (!hasLength)
        fields.emplace_back("Content-Length", std::to_string(body.size()));
    fields.emplace_back("Connection", "close");
    Reply reply;
    reply.parts.push_back({0, HeadText(status, reason, fields) + "\r\n" + body});
    return reply;
}

Reply Reply::Head(int status, const std::string& reason, const HTTPHeaderFields& headers)
{
    HTTPHeaderFields fields = headers;
    fields.emplace_back("Connection", "close");
    Reply reply;
    reply.parts.push_back({0, HeadText(status, reason, fields) + "\r\n"});
    return reply;
}

std::string Reply::Chunk(const std::string& bytes)
{
    char size[32];
    // The size is hexadecimal, as chunked coding demands: 26 bytes give "1a". Empty input gives
    // "0", CRLF, CRLF, which ends the body.
    std::snprintf(size, sizeof(size), "%zx\r\n", bytes.size());
    return size + bytes + "\r\n";
}

// Each delay counts from the end of the previous part, not from the start of the reply: two calls
// with 0.5 send at about 0.5 and 1.0 seconds.
Reply& Reply::Then(double delay, std::string bytes)
{
    parts.push_back({delay, std::move(bytes)});
    return *this;
}

TLSIdentity::TLSIdentity()
{
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* certificate = X509_new();
    // X.509 versions count from zero, so 2 means version 3, the one that allows the extensions
    // added below.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Validity starts an hour in the past, so a small clock difference does not make the new
    // certificate "not yet valid".
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(certificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is both issuer and subject here. Its public key must already be set, because
    // the "hash" key identifier is computed from it.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    // The address has to stand as an IP entry in subjectAltName: clients that connect to an
    // address match it there. CA:TRUE and keyCertSign let the same certificate act as its own
    // authority.
    const char* extensions[][2] = {{"subjectAltName", "IP:127.0.0.1"},
                                   {"basicConstraints", "critical,CA:TRUE"},
                                   {"keyUsage", "critical,digitalSignature,keyCertSign"},
                                   {"subjectKeyIdentifier", "hash"}};
    for (const auto& extension : extensions) {
        X509_EXTENSION* made = X509V3_EXT_conf(nullptr, &context, extension[0], extension[1]);
        // X509_add_ext stores a copy, so the extension made here is still ours to free.
        X509_add_ext(certificate, made, -1);
        X509_EXTENSION_free(made);
    }
    // Signing comes last, since the signature covers the names, key, dates and extensions set
    // above.
    X509_sign(certificate, key, EVP_sha256());
    m_Certificate = certificate;
    m_Key = key;

    std::string pem;
    BIO* memory = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(memory, certificate);
    char* bytes = nullptr;
    long length = BIO_get_mem_data(memory, &bytes);
    // The bytes belong to the BIO and must be copied before it is freed.
    pem.assign(bytes, size_t(length));
    BIO_free(memory);
    m_CertificateFile = std::make_unique<TemporaryFile>(pem, "vexil-test-ca");
}

TLSIdentity::~TLSIdentity()
{
    X509_free(static_cast<X509*>(m_Certificate));
    EVP_PKEY_free(static_cast<EVP_PKEY*>(m_Key));
}

TemporaryFile::TemporaryFile(const std::string& contents, const char* prefix)
{
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    // mkstemp replaces the six X characters in place, so it needs a writable, null-terminated
    // buffer. If it fails, m_Path stays empty and the destructor removes nothing.
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    int fd = mkstemp(path.data());
    if (fd < 0) {
        ADD_FAILURE() << "no temporary file";
        return;
    }
    m_Path = path.data();
    if (write(fd, contents.data(), contents.size()) != ssize_t(contents.size()))
        ADD_FAILURE() << "the temporary file was not written";
    close(fd);
}

ScopedTrustedIdentity::ScopedTrustedIdentity(const TLSIdentity& identity)
{
    // Passes on the path of a file that the identity deletes when it dies, so the identity must
    // outlive this scope.
    SetTrustedCertificateAuthorityFile(identity.CertificateFile());
}

ScopedTrustedIdentity::~ScopedTrustedIdentity() { SetTrustedCertificateAuthorityFile(""); }

const std::string& TLSIdentity::CertificateFile() const { return m_CertificateFile->Path(); }

TemporaryFile::~TemporaryFile()
{
    if (!m_Path.empty())
        unlink(m_Path.c_str());
}

struct LoopbackHTTPServer::Impl {
    Handler handler;
    SSL_CTX* tls = nullptr;
    int listener = -1;
    int port = 0;
    std::thread acceptThread;
    std::vector<std::thread> connections;  // accept thread only, joined at stop
    // Atomic because the accept loop reads it without the mutex.
    std::atomic<bool> stopping{false};
    std::mutex mutex;  // guards requests, and wakes delays on stop
    std::condition_variable stopped;
    std::vector<ServedRequest> requests;

    // One connection, plain or TLS.
    struct Stream {
        int fd;
        SSL* ssl = nullptr;
        ssize_t Read(char* buffer, size_t size)
        {
            if (ssl != nullptr) {
                int got = SSL_read(ssl, buffer, int(size));
                // Folds each TLS failure or close into -1; a plain recv may also answer 0 at the
                // end of the stream. Callers therefore test for <= 0.
                return got > 0 ? got : -1;
            }
            return recv(fd, buffer, size, 0);
        }
        bool Write(const std::string& bytes)
        {
            size_t done = 0;
            // One call may take only some of the bytes, so the rest is offered again until all are
            // sent or the connection fails.
            while (done < bytes.size()) {
                ssize_t sent = ssl != nullptr ? SSL_write(ssl, bytes.data() + done, int(bytes.size() - done))
                                              : send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
                if (sent <= 0)
                    return false;
                done += size_t(sent);
            }
            return true;
        }
    };

    // Waits, unless the server stops first; false when it stopped.
    bool Delay(double seconds)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate is checked before sleeping and after each wake-up, so a stop that came
        // earlier returns at once and a spurious wake-up does not shorten the delay.
        return !stopped.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping.load(); });
    }

    // Reads up to the blank line, splits the head into request line and fields, then completes the
    // body. False means that the client closed, stalled or sent something unusable; Serve then
    // closes without recording a request or calling the handler.
    bool ReadRequest(Stream& stream, ServedRequest& request)
    {
        std::string data;
        char buffer[4096];
        size_t headEnd;
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
            ssize_t got = stream.Read(buffer, sizeof(buffer));
            // The limit is tested before appending, so a client that never ends its head is
            // dropped soon after 1 MiB.
            if (got <= 0 || data.size() > 1024 * 1024)
                return false;
            data.append(buffer, size_t(got));
        }
        std::string head = data.substr(0, headEnd);
        size_t lineEnd = head.find("\r\n");
        std::string line = head.substr(0, lineEnd);
        size_t first = line.find(' ');
        size_t second = line.find(' ', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            return false;
        request.method = line.substr(0, first);
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from
        // position 4.
        request.target = line.substr(first + 1, second - first - 1);
        size_t position = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (position < head.size()) {
            size_t end = head.find("\r\n", position);
            if (end == std::string::npos)
                end = head.size();
            std::string field = head.substr(position, end - position);
            size_t colon = field.find(':');
            // A line without a colon is skipped, and a field with nothing but spaces after the
            // colon is kept with an empty value.
            if (colon != std::string::npos) {
                size_t begin = field.find_first_not_of(' ', colon + 1);
                request.headers.emplace_back(field.substr(0, colon),
                                             begin == std::string::npos ? std::string() : field.substr(begin));
            }
            position = end + 2;
        }
        // A read can run past the blank line, so the body starts with what already arrived.
        // Without a Content-Length nothing more is awaited, and a chunked body is not decoded.
        request.body = data.substr(headEnd + 4);
        const std::string* length = request.Header("Content-Length");
        size_t wanted = length != nullptr ? size_t(std::strtoull(length->c_str(), nullptr, 10)) : 0;
        while (request.body.size() < wanted) {
            ssize_t got = stream.Read(buffer, sizeof(buffer));
            if (got <= 0)
                return false;
            request.body.append(buffer, size_t(got));
        }
        return true;
    }

    void Serve(int fd)
    {
        Stream stream{fd};
        bool ok = true;
        if (tls != nullptr) {
            stream.ssl = SSL_new(tls);
            SSL_set_fd(stream.ssl, fd);
            ok = SSL_accept(stream.ssl) == 1;
        }
        ServedRequest request;
        if (ok && ReadRequest(stream, request)) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Recorded before the handler runs, so a test can see the request while its reply
                // is still delayed. The lock is released first, which lets a handler call
                // Requests() without deadlock.
                requests.push_back(request);
            }
            Reply reply = handler(request);
            for (const Reply::Part& part : reply.parts) {
                // A part without delay skips the wait. A stop during a wait, or a failed write,
                // drops this part and the ones after it.
                if ((part.delay > 0 && !Delay(part.delay)) || !stream.Write(part.bytes))
                    break;
            }
        }
        if (stream.ssl != nullptr) {
            SSL_shutdown(stream.ssl);
            // SSL_set_fd leaves the descriptor open when the SSL object is freed, so it is closed
            // separately below, after TLS has sent its closing message.
            SSL_free(stream.ssl);
        }
        shutdown(fd, SHUT_RDWR);
        close(fd);
    }

    void Accept()
    {
        // A TLS connection writes through the socket itself: a client gone before the reply would end the test
        // with SIGPIPE. Blocked here, in the thread that makes every connection's thread, the write fails instead.
        sigset_t brokenPipe;
        sigemptyset(&brokenPipe);
        sigaddset(&brokenPipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
        while (!stopping) {
            // The 50 ms limit bounds how long the loop takes to notice stopping when no client
            // connects.
            pollfd wait{listener, POLLIN, 0};
            if (poll(&wait, 1, 50) <= 0)
                continue;
            int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            // A stalled client must not hold the server: reads give up after a while.
            timeval timeout{5, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
            connections.emplace_back([this, fd] { Serve(fd); });
        }
    }
};

LoopbackHTTPServer::LoopbackHTTPServer(Handler handler, const TLSIdentity* tls) : m_Impl(std::make_unique<Impl>())
{
    m_Impl->handler = std::move(handler);
    if (tls != nullptr) {
        m_Impl->tls = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(m_Impl->tls, static_cast<X509*>(tls->Certificate()));
        SSL_CTX_use_PrivateKey(m_Impl->tls, static_cast<EVP_PKEY*>(tls->Key()));
    }
    m_Impl->listener = LoopbackSocket(&m_Impl->port);
    // The thread starts last because it reads the handler, TLS context and listener without a
    // lock. It keeps the Impl's address, which stays fixed while m_Impl owns it.
    if (m_Impl->listener >= 0 && listen(m_Impl->listener, 16) == 0)
        m_Impl->acceptThread = std::thread([impl = m_Impl.get()] { impl->Accept(); });
    else
        ADD_FAILURE() << "the loopback server could not listen";
}

LoopbackHTTPServer::~LoopbackHTTPServer()
{
    {
        // Without the lock, the flag could change between a delay's check and its sleep; the
        // notification would be missed and the full delay would run.
        std::lock_guard<std::mutex> lock(m_Impl->mutex);
        m_Impl->stopping = true;
    }
    m_Impl->stopped.notify_all();
    // The accept thread must end first: it alone adds to connections, and the loop below walks
    // that vector.
    if (m_Impl->acceptThread.joinable())
        m_Impl->acceptThread.join();
    for (std::thread& connection : m_Impl->connections)
        connection.join();
    if (m_Impl->listener >= 0)
        close(m_Impl->listener);
    SSL_CTX_free(m_Impl->tls);
}

int LoopbackHTTPServer::Port() const { return m_Impl->port; }

std::string LoopbackHTTPServer::Url(const std::string& path) const
{
    return std::string(m_Impl->tls != nullptr ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_Impl->port) +
           path;
}

std::vector<ServedRequest> LoopbackHTTPServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    return m_Impl->requests;
}

// The port stays bound but has no listener, so connecting to it is refused, and the kernel does
// not pick it for another socket.
RefusingPort::RefusingPort() { m_Socket = LoopbackSocket(&m_Port); }

RefusingPort::~RefusingPort()
{
    if (m_Socket >= 0)
        close(m_Socket);
}

bool RunMainLoopUntil(const std::function<bool()>& condition, double seconds)
{
    double deadline = MonotonicSeconds() + seconds;
    // The condition is tested before the deadline, so it is evaluated at least once, even with
    // zero seconds.
    while (!condition()) {
        if (MonotonicSeconds() > deadline)
            return false;
        RunLoop::Main().RunOnePass();
        // Gives the server's threads time to work and keeps this loop from spinning at full speed.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace iOS::Testing
