/*
 * Turns byte arrays into stored form and back, and digests them. The exclusive-or path edits the
 * caller's array in place and undoes itself when run again with the same key. The AES path builds
 * new arrays: Encrypt lays out a header and the ciphertext, and Decrypt reads the same offsets
 * back, so both must agree on the size constants, the key size and the order of the derived bytes.
 * Decrypt reports failed checks and decryption errors as one exception, while the MD5 helpers
 * share a single digest routine.
 */
#include "Packages/SaveFiles/Lockmere.h"

#include "Packages/SaveFiles/CofferTypes.h"

#include "Platform/Transil/Crypto.h"
#include "Platform/Transil/CryptoAes.h"
#include "Platform/Transil/Digest.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Random.h"
#include "Platform/Transil/String.h"

#include <cstring>

namespace Lockmere {

using Transil::Array;

std::u16string Obfuscator::GetBytes(const std::string& key)
{
    // The length counts UTF-16 units, so a character outside the basic plane gives two units and
    // therefore four key bytes.
    Transil::String* text = Transil::String::New(key);
    return std::u16string(text->Chars(), static_cast<size_t>(text->Length()));
}

Array<uint8_t>* Obfuscator::Obfuscate(Array<uint8_t>* data, const std::string& key)
{
    if (data == nullptr)
        Transil::ThrowNullReference();
    std::u16string units = GetBytes(key);
    if (units.empty())
        return data;
    const size_t keyBytes = units.size() * 2;
    uint8_t* bytes = data->Data();
    // With key "ab" the key bytes are 61 00 62 00. Data byte 6 uses k = 2, the low byte of 'b',
    // and is combined with 62; byte 5 uses k = 1, a zero high byte, and stays as it was.
    for (int32_t i = 0; i < data->Length(); ++i) {
        size_t k = static_cast<size_t>(i) % keyBytes;
        char16_t unit = units[k / 2];
        bytes[i] ^= static_cast<uint8_t>(k % 2 == 0 ? unit & 0xFF : unit >> 8);
    }
    return data;
}

AESEncryptor::AESEncryptor(const std::string& password, AESBits encryptionBits)
    : m_Password(password), m_Bits(encryptionBits)
{
}

// Key length in bytes. A value outside the enum also ends at 16, the same as BITS128.
int32_t AESEncryptor::KeySize() const
{
    switch (m_Bits) {
    case AESBits::BITS192:
        return 24;
    case AESBits::BITS256:
        return 32;
    case AESBits::BITS128:
        break;
    }
    return 16;
}

namespace {

// Copies a range into a new array. The caller must keep offset + count within the source, as
// nothing here checks it.
Array<uint8_t>* Slice(Array<uint8_t>* from, int32_t offset, int32_t count)
{
    auto* part = Array<uint8_t>::New(count);
    if (count > 0)
        std::memcpy(part->Data(), from->Data() + offset, static_cast<size_t>(count));
    return part;
}

// The key and the check bytes of the password over the salt.
Array<uint8_t>* Derive(const std::string& password, Array<uint8_t>* salt, int32_t count)
{
    // One call yields both parts: the key comes first and the check bytes follow. Changing the
    // count or splitting the request must keep that order, or stored data no longer opens.
    auto* derive =
        Transil::New<Transil::Rfc2898DeriveBytes>(Transil::String::New(password), salt, AESEncryptor::kIterations);
    return derive->GetBytes(count);
}

}  // namespace

Array<uint8_t>* AESEncryptor::Encrypt(Array<uint8_t>* data)
{
    if (data == nullptr)
        Transil::ThrowArgumentNull("data");
    if (m_Password.empty())
        Transil::ThrowArgument("Coffer Error: AES encryption needs a password.", "password");
    const int32_t keySize = KeySize();
    auto* salt = Array<uint8_t>::New(kSaltSize);
    auto* iv = Array<uint8_t>::New(kIVSize);
    // The salt and IV are drawn anew on each call, so encrypting the same data twice gives
    // different output.
    Transil::FillSecureRandom(salt->Data(), kSaltSize);
    Transil::FillSecureRandom(iv->Data(), kIVSize);
    Array<uint8_t>* derived = Derive(m_Password, salt, keySize + kCheckSize);
    auto* aes = Transil::Aes::Create();
    aes->set_KeySize(keySize * 8);
    aes->set_Key(Slice(derived, 0, keySize));
    Array<uint8_t>* cipher = aes->EncryptCbc(data, iv, Transil::PaddingMode::PKCS7);
    aes->Dispose();
    // The header is 48 bytes. PKCS #7 always adds 1 to 16 bytes, so 20 bytes of data become 32 of
    // ciphertext and 80 in all, and empty data still gives 64.
    const int32_t head = kSaltSize + kCheckSize + kIVSize;
    auto* result = Array<uint8_t>::New(head + cipher->Length());
    std::memcpy(result->Data(), salt->Data(), kSaltSize);
    std::memcpy(result->Data() + kSaltSize, derived->Data() + keySize, kCheckSize);
    std::memcpy(result->Data() + kSaltSize + kCheckSize, iv->Data(), kIVSize);
    std::memcpy(result->Data() + head, cipher->Data(), static_cast<size_t>(cipher->Length()));
    return result;
}

Array<uint8_t>* AESEncryptor::Decrypt(Array<uint8_t>* data)
{
    if (data == nullptr)
        Transil::ThrowArgumentNull("data");
    const int32_t keySize = KeySize();
    const int32_t head = kSaltSize + kCheckSize + kIVSize;
    // The shortest valid input is 64 bytes, the header and one padded block, and the ciphertext
    // must be whole blocks. An empty password ends here as invalid data, not as the argument error
    // Encrypt raises.
    if (data->Length() < head + 16 || (data->Length() - head) % 16 != 0 || m_Password.empty())
        Packages::ThrowCofferInvalidData();
    Array<uint8_t>* derived = Derive(m_Password, Slice(data, 0, kSaltSize), keySize + kCheckSize);
    // Differences are gathered over all the check bytes before the one test, so the loop does the
    // same work wherever the first mismatch lies.
    uint8_t difference = 0;
    for (int32_t i = 0; i < kCheckSize; ++i)
        difference |= derived->Data()[keySize + i] ^ data->Data()[kSaltSize + i];
    if (difference != 0)
        Packages::ThrowCofferInvalidData();
    auto* aes = Transil::Aes::Create();
    aes->set_KeySize(keySize * 8);
    aes->set_Key(Slice(derived, 0, keySize));
    Array<uint8_t>* plain = nullptr;
    // The check bytes cover only the password and salt, so damaged ciphertext can get this far and
    // fail on its padding. That failure is turned into the same exception as the earlier checks,
    // after the cipher object is disposed.
    try {
        plain = aes->DecryptCbc(Slice(data, head, data->Length() - head), Slice(data, kSaltSize + kCheckSize, kIVSize),
                                Transil::PaddingMode::PKCS7);
    } catch (const Transil::ScriptException&) {
        aes->Dispose();
        Packages::ThrowCofferInvalidData();
    }
    aes->Dispose();
    return plain;
}

Array<uint8_t>* MD5Core::GetHash(Array<uint8_t>* input)
{
    if (input == nullptr)
        Transil::ThrowArgumentNull("input", "Unable to calculate hash over null input data");
    return Transil::MD5::HashData(input);
}

std::string MD5Core::GetHashString(Array<uint8_t>* input)
{
    Array<uint8_t>* digest = GetHash(input);
    static const char* const kDigits = "0123456789ABCDEF";
    std::string text;
    // The high half of each byte comes first, so 0x0F gives "0F" and the text keeps its fixed
    // length.
    for (uint8_t byte : *digest) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0xF]);
    }
    return text;
}

std::string MD5Core::GetHashString(const std::string& input)
{
    auto* bytes = Array<uint8_t>::New(static_cast<int32_t>(input.size()));
    if (!input.empty())
        std::memcpy(bytes->Data(), input.data(), input.size());
    return GetHashString(bytes);
}

}  // namespace Lockmere
