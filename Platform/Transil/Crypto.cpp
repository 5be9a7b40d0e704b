/*
 * Implements password-based key derivation over libcrypto's PBKDF2, together with the exception
 * type raised by the cryptography code. The constructors check their input and store private
 * copies of password and salt. GetBytes then serves consecutive slices of one output stream, with
 * m_Produced as the read position that Reset takes back to the start.
 */
#include "Platform/Transil/Crypto.h"

#include <openssl/evp.h>

#include <cstring>
#include <string>

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/String.h"

namespace Transil {

TRANSIL_DEFINE_CLASS(CryptographicException, "System.Security.Cryptography", "CryptographicException", "mscorlib",
                     SystemException)
{
}

TRANSIL_DEFINE_CLASS(Rfc2898DeriveBytes, "System.Security.Cryptography", "Rfc2898DeriveBytes", "mscorlib", Object)
{
    b.Interface<IDisposable>();
    TRANSIL_FIELD(m_Password).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Salt).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Iterations).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Produced).Flags(kFieldPrivate);
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(Rfc2898DeriveBytes::*)(String*, Array<uint8_t>*, int32_t));
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(Rfc2898DeriveBytes::*)(Array<uint8_t>*, Array<uint8_t>*, int32_t));
    TRANSIL_METHOD(GetBytes);
    TRANSIL_METHOD(get_Salt);
    TRANSIL_METHOD(get_IterationCount);
    TRANSIL_METHOD(Reset);
    TRANSIL_METHOD(Dispose);
}

namespace {

Array<uint8_t>* Copy(const uint8_t* bytes, size_t length)
{
    Array<uint8_t>* array = Array<uint8_t>::New(static_cast<int32_t>(length));
    if (length > 0)
        std::memcpy(array->Data(), bytes, length);
    return array;
}

}  // namespace

void ThrowCryptographic(const char* message) { Raise<CryptographicException>(message); }

// ---- key derivation ----

void Rfc2898DeriveBytes::Ctor(String* password, Array<uint8_t>* salt, int32_t iterations)
{
    // Checked here because ToUtf8 is called on the password before the other overload can test it.
    if (password == nullptr)
        ThrowArgumentNull("password");
    std::string bytes = password->ToUtf8();
    Ctor(Copy(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), salt, iterations);
}

void Rfc2898DeriveBytes::Ctor(Array<uint8_t>* password, Array<uint8_t>* salt, int32_t iterations)
{
    if (password == nullptr)
        ThrowArgumentNull("password");
    if (salt == nullptr)
        ThrowArgumentNull("salt");
    if (salt->Length() < 8)
        ThrowArgument("Salt is not at least eight bytes.", "salt");
    if (iterations <= 0)
        ThrowArgumentOutOfRange("iterations", "Positive number required.");
    // Copies keep the derived stream stable if the caller later changes or clears its arrays.
    m_Password = Copy(password->Data(), static_cast<size_t>(password->Length()));
    m_Salt = Copy(salt->Data(), static_cast<size_t>(salt->Length()));
    m_Iterations = iterations;
}

Array<uint8_t>* Rfc2898DeriveBytes::get_Salt() { return Copy(m_Salt->Data(), static_cast<size_t>(m_Salt->Length())); }

Array<uint8_t>* Rfc2898DeriveBytes::GetBytes(int32_t cb)
{
    if (cb <= 0)
        ThrowArgumentOutOfRange("cb", "Positive number required.");
    // The sum is made in 64 bits because m_Produced + cb could overflow int32_t; past this check
    // the 32-bit additions below fit.
    if (int64_t(m_Produced) + cb > INT32_MAX)
        ThrowCryptographic("Too many bytes requested from the key derivation.");
    // PBKDF2 makes its output block by block from the start: derive all so far and hand out the tail.
    std::string output(static_cast<size_t>(m_Produced + cb), '\0');
    // With 16 bytes already handed out and cb = 16, this derives 32 bytes and returns bytes 16 to
    // 31. Earlier output is derived again on each call, so many small requests cost more than one
    // large one.
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(m_Password->Data()), m_Password->Length(), m_Salt->Data(),
                          m_Salt->Length(), m_Iterations, EVP_sha1(), static_cast<int>(output.size()),
                          reinterpret_cast<unsigned char*>(output.data())) != 1)
        ThrowCryptographic("The key derivation failed.");
    Array<uint8_t>* result =
        Copy(reinterpret_cast<const uint8_t*>(output.data()) + m_Produced, static_cast<size_t>(cb));
    // Advanced last, so a call that throws leaves the position unchanged and can be repeated.
    m_Produced += cb;
    return result;
}

}  // namespace Transil
