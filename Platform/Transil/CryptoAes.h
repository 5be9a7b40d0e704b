#pragma once
// System.Security.Cryptography.Aes: AES (FIPS 197) with 128, 192 or 256-bit keys in CBC mode, with
// PKCS #7 padding or none, backed by the system's libcrypto. Encrypt and decrypt whole arrays
// (EncryptCbc, DecryptCbc) or piece by piece through a transform (CreateEncryptor, CreateDecryptor).
#include "Platform/Transil/Crypto.h"

namespace Transil {

enum class CipherMode : int32_t { CBC = 1, ECB = 2, OFB = 3, CFB = 4, CTS = 5 };
enum class PaddingMode : int32_t { None = 1, PKCS7 = 2, Zeros = 3, ANSIX923 = 4, ISO10126 = 5 };

// System.Security.Cryptography.ICryptoTransform (interface); the members dispatch to the object's class.
struct ICryptoTransform : Object {
    TRANSIL_CLASS(ICryptoTransform);
    int32_t get_InputBlockSize();
    int32_t get_OutputBlockSize();
    // Whole blocks only; returns the bytes written (a decryptor holds back its last block for the padding).
    int32_t TransformBlock(Array<uint8_t>* inputBuffer, int32_t inputOffset, int32_t inputCount,
                           Array<uint8_t>* outputBuffer, int32_t outputOffset);
    // The rest, padding added or removed; the transform then starts over with its IV.
    Array<uint8_t>* TransformFinalBlock(Array<uint8_t>* inputBuffer, int32_t inputOffset, int32_t inputCount);
    void Dispose();
};

struct Aes : Object {
    TRANSIL_CLASS(Aes);
    Array<uint8_t>* m_Key;  // 16: made when first needed
    Array<uint8_t>* m_IV;   // 24
    int32_t m_KeySize;      // 32: bits
    CipherMode m_Mode;      // 36
    PaddingMode m_Padding;  // 40

    // A 256-bit key and an IV, both random, CBC with PKCS #7 padding.
    static Aes* Create();
    void Ctor();
    Array<uint8_t>* get_Key();  // copies in and out
    void set_Key(Array<uint8_t>* value);
    Array<uint8_t>* get_IV();
    void set_IV(Array<uint8_t>* value);
    int32_t get_KeySize() { return m_KeySize; }
    void set_KeySize(int32_t value);  // a new random key of that size
    int32_t get_BlockSize() { return 128; }
    CipherMode get_Mode() { return m_Mode; }
    void set_Mode(CipherMode value);  // CBC only
    PaddingMode get_Padding() { return m_Padding; }
    void set_Padding(PaddingMode value);  // PKCS7 or None
    void GenerateKey();
    void GenerateIV();
    ICryptoTransform* CreateEncryptor();
    ICryptoTransform* CreateEncryptor(Array<uint8_t>* rgbKey, Array<uint8_t>* rgbIV);
    ICryptoTransform* CreateDecryptor();
    ICryptoTransform* CreateDecryptor(Array<uint8_t>* rgbKey, Array<uint8_t>* rgbIV);
    // With the key of this object; bad padding or a part block raise CryptographicException.
    Array<uint8_t>* EncryptCbc(Array<uint8_t>* plaintext, Array<uint8_t>* iv, PaddingMode paddingMode);
    Array<uint8_t>* DecryptCbc(Array<uint8_t>* ciphertext, Array<uint8_t>* iv, PaddingMode paddingMode);
    void Clear() { Dispose(); }
    void Dispose();
};

// The transform Aes makes: a cipher context of libcrypto, freed by Dispose or the finalizer.
struct AesCryptoTransform : Object {
    TRANSIL_CLASS(AesCryptoTransform);
    void* m_Context;        // 16: EVP_CIPHER_CTX
    Array<uint8_t>* m_Key;  // 24: to start over after the final block
    Array<uint8_t>* m_IV;   // 32
    int64_t m_Fed;          // 40: bytes given since the start
    bool m_Encrypting;      // 48
    bool m_Padding;

    int32_t get_InputBlockSize() { return 16; }
    int32_t get_OutputBlockSize() { return 16; }
    int32_t TransformBlock(Array<uint8_t>* inputBuffer, int32_t inputOffset, int32_t inputCount,
                           Array<uint8_t>* outputBuffer, int32_t outputOffset);
    Array<uint8_t>* TransformFinalBlock(Array<uint8_t>* inputBuffer, int32_t inputOffset, int32_t inputCount);
    void Dispose();
    void Finalize() { Dispose(); }

    static AesCryptoTransform* Make(Array<uint8_t>* key, Array<uint8_t>* iv, bool encrypting, bool padding);
};

}  // namespace Transil

TRANSIL_DECLARE_ENUM(Transil::CipherMode);
TRANSIL_DECLARE_ENUM(Transil::PaddingMode);
