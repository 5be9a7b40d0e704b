/*
 * Computes MD5, SHA-1 and SHA-256 digests through libcrypto for the script-visible hash classes. A
 * derived class's Ctor stores its algorithm number, which MessageDigest turns into libcrypto's
 * description of the digest. Memory is hashed in one call and streams piece by piece, but both
 * ways store the result in m_HashValue and hand out a copy through get_Hash. After Dispose,
 * computing or fetching a digest raises.
 */
#include "Platform/Transil/Digest.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>

#include "Platform/Transil/Stream.h"

namespace Transil {

TRANSIL_DEFINE_CLASS(HashAlgorithm, "System.Security.Cryptography", "HashAlgorithm", "mscorlib", Object)
{
    b.Flags(kClassAbstract);
    b.Interface<IDisposable>();
    TRANSIL_FIELD(m_HashValue).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Algorithm).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Disposed).Flags(kFieldPrivate);
    // The member pointer type picks the overload, since the name ComputeHash alone is ambiguous.
    TRANSIL_OVERLOAD(ComputeHash, Array<uint8_t> * (HashAlgorithm::*)(Array<uint8_t>*));
    TRANSIL_OVERLOAD(ComputeHash, Array<uint8_t> * (HashAlgorithm::*)(Array<uint8_t>*, int32_t, int32_t));
    TRANSIL_OVERLOAD(ComputeHash, Array<uint8_t> * (HashAlgorithm::*)(Stream*));
    TRANSIL_METHOD(get_Hash);
    TRANSIL_METHOD(get_HashSize);
    TRANSIL_METHOD(Clear);
    TRANSIL_METHOD(Dispose);
}

// Gives a digest class its record and its HashData. HashData works on a new object, so it leaves
// the stored digest of other objects alone, and it checks for null itself so that the exception
// names "source" rather than ComputeHash's "buffer".
#define TRANSIL_DIGEST_RECORD(Name)                                                              \
    TRANSIL_DEFINE_CLASS(Name, "System.Security.Cryptography", #Name, "mscorlib", HashAlgorithm) \
    {                                                                                            \
        TRANSIL_CONSTRUCTOR(Ctor);                                                               \
        TRANSIL_METHOD(Create);                                                                  \
        TRANSIL_METHOD(HashData);                                                                \
    }                                                                                            \
    Array<uint8_t>* Name::HashData(Array<uint8_t>* source)                                       \
    {                                                                                            \
        if (source == nullptr)                                                                   \
            ThrowArgumentNull("source");                                                         \
        return New<Name>()->ComputeHash(source);                                                 \
    }
TRANSIL_DIGEST_RECORD(MD5)
TRANSIL_DIGEST_RECORD(SHA1)
TRANSIL_DIGEST_RECORD(SHA256)
#undef TRANSIL_DIGEST_RECORD

namespace {

// Returns null for a number outside the enum, such as a zero m_Algorithm, so callers check before
// use. The returned descriptions belong to libcrypto and are not freed.
const EVP_MD* MessageDigest(HashAlgorithm::Algorithm algorithm)
{
    switch (algorithm) {
    case HashAlgorithm::kMD5:
        return EVP_md5();
    case HashAlgorithm::kSHA1:
        return EVP_sha1();
    case HashAlgorithm::kSHA256:
        return EVP_sha256();
    }
    return nullptr;
}

struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// The string is only a byte container and may hold zero bytes, so its size is used rather than a
// terminator.
Array<uint8_t>* Copy(const std::string& bytes)
{
    Array<uint8_t>* array = Array<uint8_t>::New(static_cast<int32_t>(bytes.size()));
    std::memcpy(array->Data(), bytes.data(), bytes.size());
    return array;
}

}  // namespace

// An unknown algorithm has size 0 here, whereas Digest raises for it.
int32_t HashAlgorithm::DigestSize(Algorithm algorithm)
{
    const EVP_MD* digest = MessageDigest(algorithm);
    return digest ? EVP_MD_get_size(digest) : 0;
}

// Touches no object state. A length of zero is valid and gives the digest of the empty message.
std::string HashAlgorithm::Digest(Algorithm algorithm, const uint8_t* bytes, size_t length)
{
    const EVP_MD* digest = MessageDigest(algorithm);
    if (digest == nullptr)
        ThrowCryptographic("Unknown digest algorithm.");
    std::string out(static_cast<size_t>(EVP_MD_get_size(digest)), '\0');
    unsigned int size = 0;
    if (EVP_Digest(bytes, length, reinterpret_cast<unsigned char*>(out.data()), &size, digest, nullptr) != 1)
        ThrowCryptographic("The digest could not be computed.");
    return out;
}

Array<uint8_t>* HashAlgorithm::ComputeHash(Array<uint8_t>* buffer)
{
    // Must come before the call below, which reads the buffer's length.
    if (buffer == nullptr)
        ThrowArgumentNull("buffer");
    return ComputeHash(buffer, 0, buffer->Length());
}

Array<uint8_t>* HashAlgorithm::ComputeHash(Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    if (m_Disposed)
        Raise<ObjectDisposedException>("Cannot access a disposed object.");
    if (buffer == nullptr)
        ThrowArgumentNull("buffer");
    if (offset < 0)
        ThrowArgumentOutOfRange("offset", "Non-negative number required.");
    // Bounding count by the length first keeps the subtraction in the next check from going
    // negative.
    if (count < 0 || count > buffer->Length())
        ThrowArgument("Value was invalid.", "count");
    // Subtracting avoids the overflow that offset + count could cause. With length 10 and count 4,
    // offset 6 passes and 7 raises; an offset equal to the length passes when count is 0.
    if (buffer->Length() - count < offset)
        ThrowArgument(
            "Offset and length were out of bounds for the array or count is greater than the number of "
            "elements from index to the end of the source collection.");
    m_HashValue =
        Copy(Digest(static_cast<Algorithm>(m_Algorithm), buffer->Data() + offset, static_cast<size_t>(count)));
    return get_Hash();
}

// Starts at the stream's current position and neither rewinds nor closes it.
Array<uint8_t>* HashAlgorithm::ComputeHash(Stream* inputStream)
{
    if (m_Disposed)
        Raise<ObjectDisposedException>("Cannot access a disposed object.");
    if (inputStream == nullptr)
        ThrowArgumentNull("inputStream");
    const EVP_MD* digest = MessageDigest(static_cast<Algorithm>(m_Algorithm));
    // Freed also when the stream raises.
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> context(EVP_MD_CTX_new());
    // The null test on digest also protects the size lookup further down.
    if (digest == nullptr || !context || EVP_DigestInit_ex(context.get(), digest, nullptr) != 1)
        ThrowCryptographic("The digest could not be started.");
    // One buffer is reused for all reads, so memory use does not grow with the stream.
    Array<uint8_t>* piece = Array<uint8_t>::New(4096);
    // A read may fill only part of the buffer, so just the bytes it reports are hashed; zero ends
    // the loop.
    for (int32_t read; (read = inputStream->Read(piece, 0, piece->Length())) > 0;)
        EVP_DigestUpdate(context.get(), piece->Data(), static_cast<size_t>(read));
    std::string out(static_cast<size_t>(EVP_MD_get_size(digest)), '\0');
    if (EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char*>(out.data()), nullptr) != 1)
        ThrowCryptographic("The digest could not be computed.");
    // Stored only once the digest is complete: if the stream raises midway, the previous digest
    // stays available.
    m_HashValue = Copy(out);
    return get_Hash();
}

Array<uint8_t>* HashAlgorithm::get_Hash()
{
    // Tested before the null check because Dispose also clears m_HashValue, and a disposed object
    // should report that rather than a missing digest.
    if (m_Disposed)
        Raise<ObjectDisposedException>("Cannot access a disposed object.");
    if (m_HashValue == nullptr)
        ThrowCryptographic("Hash must be finalized before the hash value is retrieved.");
    // Callers may write to the returned array without changing the stored digest.
    Array<uint8_t>* copy = Array<uint8_t>::New(m_HashValue->Length());
    std::memcpy(copy->Data(), m_HashValue->Data(), static_cast<size_t>(m_HashValue->Length()));
    return copy;
}

// SHA-256 gives 32 * 8 = 256. It needs only m_Algorithm, which Dispose leaves set, so it still
// answers on a disposed object.
int32_t HashAlgorithm::get_HashSize() { return DigestSize(static_cast<Algorithm>(m_Algorithm)) * 8; }

// Calling it again changes nothing, and Clear ends up here too.
void HashAlgorithm::Dispose()
{
    m_Disposed = true;
    m_HashValue = nullptr;
}

}  // namespace Transil
