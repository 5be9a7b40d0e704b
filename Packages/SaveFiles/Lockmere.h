#pragma once
// The byte transforms of the save files: the obfuscation (exclusive-or with the password's UTF-16 bytes), the
// AES option and MD5 digests.
//
// The AES option encrypts for real: AES-128 in CBC mode with PKCS #7 padding, the key derived from the password
// by PBKDF2 (HMAC-SHA1, kIterations rounds) over a random 16-byte salt, and a random IV. The output is
// salt | check | IV | ciphertext, where check is 16 more derived bytes that tell a wrong password from a right
// one before anything is decrypted. Decrypting data that is too short, made with another password or damaged
// raises CofferInvalidDataException.
#include "Platform/Transil/Array.h"

#include <cstdint>
#include <string>

namespace Lockmere {

enum class AESBits : int32_t { BITS128 = 0, BITS192 = 1, BITS256 = 2 };

struct Obfuscator {
    // The data array itself, each byte combined with key byte i modulo the key's byte count; an empty key
    // leaves the data as it was. Null data raises.
    static Transil::Array<uint8_t>* Obfuscate(Transil::Array<uint8_t>* data, const std::string& key);
    // The key's UTF-16 code units, low byte first.
    static std::u16string GetBytes(const std::string& key);
};

class AESEncryptor {
public:
    static constexpr int32_t kIterations = 10000;
    static constexpr int32_t kSaltSize = 16;
    static constexpr int32_t kCheckSize = 16;
    static constexpr int32_t kIVSize = 16;

    AESEncryptor(const std::string& password, AESBits encryptionBits);

    Transil::Array<uint8_t>* Encrypt(Transil::Array<uint8_t>* data);
    Transil::Array<uint8_t>* Decrypt(Transil::Array<uint8_t>* data);

    const std::string& Password() const { return m_Password; }
    AESBits EncryptionBits() const { return m_Bits; }

private:
    int32_t KeySize() const;
    std::string m_Password;
    AESBits m_Bits;
};

struct MD5Core {
    // The 16 digest bytes of the bytes (or the text as UTF-8); null raises ArgumentNullException "input".
    static Transil::Array<uint8_t>* GetHash(Transil::Array<uint8_t>* input);
    // 32 upper-case hexadecimal digits.
    static std::string GetHashString(Transil::Array<uint8_t>* input);
    static std::string GetHashString(const std::string& input);
};

}  // namespace Lockmere
