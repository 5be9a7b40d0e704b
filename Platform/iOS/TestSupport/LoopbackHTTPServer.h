#pragma once
// A small HTTP server for the web tests, on 127.0.0.1 and a port the system picks, so no test reaches any other
// address. Each connection reads one request and sends the reply the test's handler gives, in timed parts (slow
// bodies), then closes. With a TLS identity it serves HTTPS (OpenSSL). Stopping it (destructor) ends every
// reply in progress at once.
#include "Platform/iOS/URLConnection.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace iOS::Testing {

struct ServedRequest {
    std::string method;
    std::string target;  // the path and query as sent
    HTTPHeaderFields headers;
    std::string body;
    const std::string* Header(const std::string& name) const;  // case-insensitive; null when absent
};

// What the server sends: parts of raw bytes, each after its delay in seconds. No part closes the connection at
// once.
struct Reply {
    struct Part {
        double delay;
        std::string bytes;
    };
    std::vector<Part> parts;

    // A complete response with Content-Length (unless the headers carry one already) and "Connection: close".
    static Reply Full(int status, const std::string& reason, const HTTPHeaderFields& headers, const std::string& body);
    // A head of its own; the body follows with Then.
    static Reply Head(int status, const std::string& reason, const HTTPHeaderFields& headers);
    static std::string Chunk(const std::string& bytes);  // one chunk of a chunked body; "" is the last chunk
    Reply& Then(double delay, std::string bytes);
};

// A throwaway TLS identity for 127.0.0.1: a self-signed certificate (its own authority) and its key, made with
// libcrypto; CertificateFile is its PEM, to name as a trusted authority.
class TemporaryFile;
class TLSIdentity {
public:
    TLSIdentity();
    ~TLSIdentity();
    const std::string& CertificateFile() const;
    void* Certificate() const { return m_Certificate; }  // X509*
    void* Key() const { return m_Key; }                  // EVP_PKEY*

private:
    std::unique_ptr<TemporaryFile> m_CertificateFile;
    void* m_Certificate = nullptr;
    void* m_Key = nullptr;
};

// While it lives, HTTPS connections trust the identity's authority alone (tests of HTTPS clients outside this
// library); the system's store again afterwards.
class ScopedTrustedIdentity {
public:
    explicit ScopedTrustedIdentity(const TLSIdentity& identity);
    ~ScopedTrustedIdentity();
    ScopedTrustedIdentity(const ScopedTrustedIdentity&) = delete;
    ScopedTrustedIdentity& operator=(const ScopedTrustedIdentity&) = delete;
};

class LoopbackHTTPServer {
public:
    using Handler = std::function<Reply(const ServedRequest&)>;
    explicit LoopbackHTTPServer(Handler handler, const TLSIdentity* tls = nullptr);
    ~LoopbackHTTPServer();
    LoopbackHTTPServer(const LoopbackHTTPServer&) = delete;
    LoopbackHTTPServer& operator=(const LoopbackHTTPServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port><path>" (https with a TLS identity).
    std::string Url(const std::string& path) const;
    // Every request read so far, in order.
    std::vector<ServedRequest> Requests() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_Impl;
};

// A port on 127.0.0.1 that refuses connections (bound, never listened on, while the object lives).
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    int Port() const { return m_Port; }

private:
    int m_Socket = -1;
    int m_Port = 0;
};

// A file under /tmp holding the given bytes, removed with the object; Url() is its "file://" URL.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& contents, const char* prefix = "vexil-test-file");
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& Path() const { return m_Path; }
    std::string Url() const { return "file://" + m_Path; }

private:
    std::string m_Path;
};

// Runs passes of the main run loop until the condition holds or the seconds (of the monotonic clock) pass;
// answers the condition.
bool RunMainLoopUntil(const std::function<bool()>& condition, double seconds = 10.0);

}  // namespace iOS::Testing
