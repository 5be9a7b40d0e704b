#pragma once
// System.Security.Cryptography's digests: MD5 (RFC 1321), SHA-1 and SHA-256 (FIPS 180-4), backed by
// the system's libcrypto. Each object keeps the last digest it made (get_Hash).
#include "Platform/Transil/Crypto.h"

namespace Transil {

struct Stream;

struct HashAlgorithm : Object {
    TRANSIL_CLASS(HashAlgorithm);
    enum Algorithm : int32_t { kMD5 = 1, kSHA1 = 2, kSHA256 = 3 };

    Array<uint8_t>* m_HashValue;  // 16: the last digest, null before the first
    int32_t m_Algorithm;          // 24
    bool m_Disposed;              // 28

    Array<uint8_t>* ComputeHash(Array<uint8_t>* buffer);
    Array<uint8_t>* ComputeHash(Array<uint8_t>* buffer, int32_t offset, int32_t count);
    // Reads the stream to its end.
    Array<uint8_t>* ComputeHash(Stream* inputStream);
    Array<uint8_t>* get_Hash();  // a copy of the last digest
    int32_t get_HashSize();      // in bits
    void Clear() { Dispose(); }
    void Dispose();

    // The digest of plain memory, for C++ callers.
    static std::string Digest(Algorithm algorithm, const uint8_t* bytes, size_t length);
    static int32_t DigestSize(Algorithm algorithm);  // in bytes
};

struct MD5 : HashAlgorithm {
    TRANSIL_CLASS(MD5);
    void Ctor() { m_Algorithm = kMD5; }
    static MD5* Create() { return New<MD5>(); }
    static Array<uint8_t>* HashData(Array<uint8_t>* source);
};

struct SHA1 : HashAlgorithm {
    TRANSIL_CLASS(SHA1);
    void Ctor() { m_Algorithm = kSHA1; }
    static SHA1* Create() { return New<SHA1>(); }
    static Array<uint8_t>* HashData(Array<uint8_t>* source);
};

struct SHA256 : HashAlgorithm {
    TRANSIL_CLASS(SHA256);
    void Ctor() { m_Algorithm = kSHA256; }
    static SHA256* Create() { return New<SHA256>(); }
    static Array<uint8_t>* HashData(Array<uint8_t>* source);
};

}  // namespace Transil
