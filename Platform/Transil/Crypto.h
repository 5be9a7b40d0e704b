#pragma once
// The cryptography of the core library that is no cipher or digest: its exception and password-based
// key derivation (PBKDF2, RFC 8018), backed by the system's libcrypto. Secure random bytes: Random.h.
#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"

namespace Transil {

// System.Security.Cryptography.CryptographicException.
struct CryptographicException : SystemException {
    TRANSIL_CLASS(CryptographicException);
};
[[noreturn]] void ThrowCryptographic(const char* message);

// System.Security.Cryptography.Rfc2898DeriveBytes: PBKDF2 with HMAC-SHA1. Successive GetBytes calls
// continue one output: two calls of 16 give the 32 bytes one call of 32 gives.
struct Rfc2898DeriveBytes : Object {
    TRANSIL_CLASS(Rfc2898DeriveBytes);
    Array<uint8_t>* m_Password;  // 16: a text password as UTF-8
    Array<uint8_t>* m_Salt;      // 24
    int32_t m_Iterations;        // 32
    int32_t m_Produced;          // 36: bytes handed out so far

    // The salt must be at least 8 bytes; iterations at least 1.
    void Ctor(String* password, Array<uint8_t>* salt, int32_t iterations);
    void Ctor(Array<uint8_t>* password, Array<uint8_t>* salt, int32_t iterations);
    Array<uint8_t>* GetBytes(int32_t cb);
    Array<uint8_t>* get_Salt();
    int32_t get_IterationCount() { return m_Iterations; }
    void Reset() { m_Produced = 0; }
    void Dispose() {}
};

}  // namespace Transil
