/*
 * Provides AES in CBC mode for scripts on top of OpenSSL's EVP interface. Aes holds the key, IV
 * and padding choice, making a random key or IV when one is first needed. It either processes a
 * whole message in one call or creates an AesCryptoTransform, which owns a native cipher context
 * and takes the message in pieces. Both routes set up the context with Start and end in Finish,
 * where block length and padding are checked. Calls made on an ICryptoTransform are dispatched by
 * looking up the method in the object's class.
 */
#include "Platform/Transil/CryptoAes.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <string>

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Random.h"

TRANSIL_DEFINE_ENUM(Transil::CipherMode, "System.Security.Cryptography", "CipherMode", "mscorlib")
{
    // More modes are registered than Aes accepts: set_Mode refuses everything but CBC.
    b.Value("CBC", 1).Value("ECB", 2).Value("OFB", 3).Value("CFB", 4).Value("CTS", 5);
}

TRANSIL_DEFINE_ENUM(Transil::PaddingMode, "System.Security.Cryptography", "PaddingMode", "mscorlib")
{
    b.Value("None", 1).Value("PKCS7", 2).Value("Zeros", 3).Value("ANSIX923", 4).Value("ISO10126", 5);
}

namespace Transil {

TRANSIL_DEFINE_INTERFACE(ICryptoTransform, "System.Security.Cryptography", "ICryptoTransform", "mscorlib")
{
    b.Interface<IDisposable>();
    // InterfaceEntry looks these up by name and argument count, so a change here must be repeated
    // in the ICryptoTransform methods below.
    b.Declaration("get_InputBlockSize", {}, TypeOf<int32_t>(), kMethodPublic);
    b.Declaration("get_OutputBlockSize", {}, TypeOf<int32_t>(), kMethodPublic);
    b.Declaration(
        "TransformBlock",
        {TypeOf<Array<uint8_t>*>(), TypeOf<int32_t>(), TypeOf<int32_t>(), TypeOf<Array<uint8_t>*>(), TypeOf<int32_t>()},
        TypeOf<int32_t>(), kMethodPublic);
    b.Declaration("TransformFinalBlock", {TypeOf<Array<uint8_t>*>(), TypeOf<int32_t>(), TypeOf<int32_t>()},
                  TypeOf<Array<uint8_t>*>(), kMethodPublic);
}

TRANSIL_DEFINE_CLASS(Aes, "System.Security.Cryptography", "Aes", "mscorlib", Object)
{
    b.Interface<IDisposable>();
    TRANSIL_FIELD(m_Key).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_IV).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_KeySize).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Mode).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Padding).Flags(kFieldPrivate);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Create);
    TRANSIL_METHOD(get_Key);
    TRANSIL_METHOD(set_Key);
    TRANSIL_METHOD(get_IV);
    TRANSIL_METHOD(set_IV);
    TRANSIL_METHOD(get_KeySize);
    TRANSIL_METHOD(set_KeySize);
    TRANSIL_METHOD(get_BlockSize);
    TRANSIL_METHOD(get_Mode);
    TRANSIL_METHOD(set_Mode);
    TRANSIL_METHOD(get_Padding);
    TRANSIL_METHOD(set_Padding);
    TRANSIL_METHOD(GenerateKey);
    TRANSIL_METHOD(GenerateIV);
    TRANSIL_OVERLOAD(CreateEncryptor, ICryptoTransform * (Aes::*)());
    TRANSIL_OVERLOAD(CreateEncryptor, ICryptoTransform * (Aes::*)(Array<uint8_t>*, Array<uint8_t>*));
    TRANSIL_OVERLOAD(CreateDecryptor, ICryptoTransform * (Aes::*)());
    TRANSIL_OVERLOAD(CreateDecryptor, ICryptoTransform * (Aes::*)(Array<uint8_t>*, Array<uint8_t>*));
    TRANSIL_METHOD(EncryptCbc);
    TRANSIL_METHOD(DecryptCbc);
    TRANSIL_METHOD(Clear);
    TRANSIL_METHOD(Dispose);
}

TRANSIL_DEFINE_CLASS(AesCryptoTransform, "System.Security.Cryptography", "AesCryptoTransform", "mscorlib", Object)
{
    b.Flags(kClassSealed);
    b.Interface<ICryptoTransform>();
    // A native pointer, which would mean nothing if it were saved and loaded again.
    TRANSIL_FIELD(m_Context).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_FIELD(m_Key).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_IV).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Fed).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Encrypting).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Padding).Flags(kFieldPrivate);
    TRANSIL_METHOD(get_InputBlockSize);
    TRANSIL_METHOD(get_OutputBlockSize);
    TRANSIL_METHOD(TransformBlock);
    TRANSIL_METHOD(TransformFinalBlock);
    TRANSIL_METHOD(Dispose);
    b.Finalizer<&AesCryptoTransform::Finalize>();
}

namespace {

// The AES block size in bytes for all three key sizes, and therefore also the length of a CBC IV.
constexpr int32_t kBlock = 16;
constexpr const char* kBadKey = "Specified key is not a valid size for this algorithm.";
constexpr const char* kBadIV = "Specified initialization vector (IV) does not match the block size for this algorithm.";
constexpr const char* kPartBlock = "The input data is not a complete block.";
constexpr const char* kBadPadding = "Padding is invalid and cannot be removed.";

// Picks the cipher by key length in bytes. The null for other lengths doubles as the key size
// check in CheckKey and set_Key.
const EVP_CIPHER* CipherFor(int32_t keyBytes)
{
    switch (keyBytes) {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    case 32:
        return EVP_aes_256_cbc();
    }
    return nullptr;
}

Array<uint8_t>* CopyBytes(const uint8_t* bytes, size_t length)
{
    Array<uint8_t>* array = Array<uint8_t>::New(static_cast<int32_t>(length));
    if (length > 0)
        std::memcpy(array->Data(), bytes, length);
    return array;
}
Array<uint8_t>* CopyBytes(Array<uint8_t>* array)
{
    return CopyBytes(array->Data(), static_cast<size_t>(array->Length()));
}

Array<uint8_t>* RandomBytes(int32_t length)
{
    Array<uint8_t>* bytes = Array<uint8_t>::New(length);
    FillSecureRandom(bytes->Data(), static_cast<size_t>(length));
    return bytes;
}

void CheckKey(Array<uint8_t>* key, const char* name)
{
    if (key == nullptr)
        ThrowArgumentNull(name);
    if (CipherFor(key->Length()) == nullptr)
        ThrowArgument(kBadKey, name);
}

// A missing IV raises CryptographicException, while one of the wrong length raises an argument
// exception that carries the caller's parameter name.
void CheckIV(Array<uint8_t>* iv, const char* name)
{
    if (iv == nullptr)
        ThrowCryptographic("The cipher mode specified requires that an initialization vector (IV) be used.");
    if (iv->Length() != kBlock)
        ThrowArgument(kBadIV, name);
}

void CheckRange(Array<uint8_t>* buffer, int32_t offset, int32_t count, const char* bufferName)
{
    if (buffer == nullptr)
        ThrowArgumentNull(bufferName);
    if (offset < 0)
        ThrowArgumentOutOfRange("inputOffset", "Non-negative number required.");
    // Compares by subtraction so that offset + count cannot overflow. For a buffer of 20 and an
    // offset of 8, a count of 12 passes (20 - 12 = 8) and 13 fails (7 < 8).
    if (count < 0 || count > buffer->Length() || buffer->Length() - count < offset)
        ThrowArgument("Value was invalid.", "inputCount");
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// Needs a key and IV that were already checked: CipherFor returns null for a bad key length, and
// OpenSSL reads a full 16-byte IV without knowing the array's length.
void Start(EVP_CIPHER_CTX* context, Array<uint8_t>* key, Array<uint8_t>* iv, bool encrypting, bool padding)
{
    if (EVP_CipherInit_ex(context, CipherFor(key->Length()), nullptr, key->Data(), iv->Data(), encrypting ? 1 : 0) !=
            1 ||
        EVP_CIPHER_CTX_set_padding(context, padding ? 1 : 0) != 1)
        ThrowCryptographic("The cipher could not be started.");
}

// Update and final over one run of bytes; `fedBefore` counts what the context took earlier.
std::string Finish(EVP_CIPHER_CTX* context, const uint8_t* bytes, int32_t length, int64_t fedBefore, bool encrypting,
                   bool padding)
{
    // Only padded encryption may end in a partial block. Decrypting 5 final bytes after 16 earlier
    // ones makes 21, which leaves a remainder of 5 and is refused before OpenSSL sees it.
    if ((!encrypting || !padding) && (fedBefore + length) % kBlock != 0)
        ThrowCryptographic(kPartBlock);
    // Leaves room for a block held back from earlier calls and for a block of padding. Encrypting
    // 16 bytes with PKCS7 gives 32, because a full block of padding is added.
    std::string out(static_cast<size_t>(length) + 2 * kBlock, '\0');
    auto* to = reinterpret_cast<unsigned char*>(out.data());
    int written = 0, last = 0;
    if (length > 0 && EVP_CipherUpdate(context, to, &written, bytes, length) != 1)
        ThrowCryptographic("The cipher failed.");
    // When decrypting with padding, this is where the last block is checked and its padding
    // removed. Wrong padding, often the result of a wrong key, therefore surfaces here.
    if (EVP_CipherFinal_ex(context, to + written, &last) != 1)
        ThrowCryptographic(kBadPadding);
    // Cuts the buffer to what was written: encrypting 20 bytes with padding gives 16 from the
    // update and 16 from the final step, so 32 of the 52 bytes remain.
    out.resize(static_cast<size_t>(written + last));
    return out;
}

// Returns its argument so that callers can check and use it in one expression. Start can express
// just these two modes, as padding on or off.
PaddingMode CheckedPadding(PaddingMode padding)
{
    if (padding != PaddingMode::PKCS7 && padding != PaddingMode::None)
        ThrowCryptographic("Specified padding mode is not valid for this algorithm.");
    return padding;
}

}  // namespace

// ---- ICryptoTransform: dispatch to the implementing class ----

namespace {

// Finds the function that implements an interface method for this object's class. The cast is
// unchecked, so F must match the method's real signature, with the object as the first parameter.
template <class F>
F InterfaceEntry(Object* self, const char* name, int32_t arguments)
{
    if (self == nullptr)
        ThrowNullReference();
    // Looked up once for each F and then reused; the target itself is resolved on every call
    // because it depends on the object's class.
    static Class* klass = ICryptoTransform::StaticClass();
    const Method* target = self->m_Class->ResolveVirtual(klass->FindMethod(name, arguments));
    if (target == nullptr || target->m_Direct == nullptr)
        ThrowMissingMethod((self->m_Class->FullName() + " does not implement ICryptoTransform." + name).c_str());
    return reinterpret_cast<F>(target->m_Direct);
}

}  // namespace

int32_t ICryptoTransform::get_InputBlockSize()
{
    return InterfaceEntry<int32_t (*)(Object*)>(this, "get_InputBlockSize", 0)(this);
}
int32_t ICryptoTransform::get_OutputBlockSize()
{
    return InterfaceEntry<int32_t (*)(Object*)>(this, "get_OutputBlockSize", 0)(this);
}
int32_t ICryptoTransform::TransformBlock(Array<uint8_t>* inputBuffer, int32_t inputOffset, int32_t inputCount,
                                         Array<uint8_t>* outputBuffer, int32_t outputOffset)
{
    using Entry = int32_t (*)(Object*, Array<uint8_t>*, int32_t, int32_t, Array<uint8_t>*, int32_t);
    return InterfaceEntry<Entry>(this, "TransformBlock", 5)(this, inputBuffer, inputOffset, inputCount, outputBuffer,
                                                            outputOffset);
}
Array<uint8_t>* ICryptoTransform::TransformFinalBlock(Array<uint8_t>* inputBuffer, int32_t inputOffset,
                                                      int32_t inputCount)
{
    using Entry = Array<uint8_t>* (*)(Object*, Array<uint8_t>*, int32_t, int32_t);
    return InterfaceEntry<Entry>(this, "TransformFinalBlock", 3)(this, inputBuffer, inputOffset, inputCount);
}
// Dispose is not declared by this interface's own record but comes from IDisposable, so the call
// is dispatched through that type.
void ICryptoTransform::Dispose() { reinterpret_cast<IDisposable*>(static_cast<Object*>(this))->Dispose(); }

// ---- Aes ----

Aes* Aes::Create() { return New<Aes>(); }

// Key and IV are not made here: get_Key and get_IV generate them on first use, so setting your own
// costs no random bytes.
void Aes::Ctor()
{
    m_KeySize = 256;
    m_Mode = CipherMode::CBC;
    m_Padding = PaddingMode::PKCS7;
}

Array<uint8_t>* Aes::get_Key()
{
    if (m_Key == nullptr)
        GenerateKey();
    // Hands out a copy, so changing the returned array does not change the key in use.
    return CopyBytes(m_Key);
}

void Aes::set_Key(Array<uint8_t>* value)
{
    if (value == nullptr)
        ThrowArgumentNull("value");
    if (CipherFor(value->Length()) == nullptr)
        ThrowCryptographic(kBadKey);
    m_Key = CopyBytes(value);
    // Keeps the size in bits in step with the key: a 24-byte key gives 192, and a later
    // GenerateKey makes another of that length.
    m_KeySize = value->Length() * 8;
}

Array<uint8_t>* Aes::get_IV()
{
    if (m_IV == nullptr)
        GenerateIV();
    return CopyBytes(m_IV);
}

void Aes::set_IV(Array<uint8_t>* value)
{
    if (value == nullptr)
        ThrowArgumentNull("value");
    if (value->Length() != kBlock)
        ThrowCryptographic(kBadIV);
    m_IV = CopyBytes(value);
}

// Drops the current key even if the size stays the same, so set the size before the key and not
// after it.
void Aes::set_KeySize(int32_t value)
{
    if (value != 128 && value != 192 && value != 256)
        ThrowCryptographic(kBadKey);
    m_KeySize = value;
    m_Key = nullptr;  // a new one is made when needed
}

void Aes::set_Mode(CipherMode value)
{
    if (value != CipherMode::CBC)
        ThrowCryptographic("Specified cipher mode is not valid for this algorithm.");
    m_Mode = value;
}

void Aes::set_Padding(PaddingMode value) { m_Padding = CheckedPadding(value); }

// m_KeySize is in bits, so the default of 256 gives 32 bytes.
void Aes::GenerateKey() { m_Key = RandomBytes(m_KeySize / 8); }
void Aes::GenerateIV() { m_IV = RandomBytes(kBlock); }

ICryptoTransform* Aes::CreateEncryptor()
{
    // Called for their side effect of filling m_Key and m_IV; the returned copies are not used.
    get_Key();
    get_IV();
    return CreateEncryptor(m_Key, m_IV);
}

ICryptoTransform* Aes::CreateDecryptor()
{
    get_Key();
    get_IV();
    return CreateDecryptor(m_Key, m_IV);
}

ICryptoTransform* Aes::CreateEncryptor(Array<uint8_t>* rgbKey, Array<uint8_t>* rgbIV)
{
    CheckKey(rgbKey, "rgbKey");
    CheckIV(rgbIV, "rgbIV");
    // The padding setting is read now, so changing it on this Aes later does not affect a
    // transform that already exists.
    Object* transform = AesCryptoTransform::Make(rgbKey, rgbIV, true, m_Padding == PaddingMode::PKCS7);
    return static_cast<ICryptoTransform*>(transform);
}

ICryptoTransform* Aes::CreateDecryptor(Array<uint8_t>* rgbKey, Array<uint8_t>* rgbIV)
{
    CheckKey(rgbKey, "rgbKey");
    CheckIV(rgbIV, "rgbIV");
    Object* transform = AesCryptoTransform::Make(rgbKey, rgbIV, false, m_Padding == PaddingMode::PKCS7);
    return static_cast<ICryptoTransform*>(transform);
}

Array<uint8_t>* Aes::EncryptCbc(Array<uint8_t>* plaintext, Array<uint8_t>* iv, PaddingMode paddingMode)
{
    if (plaintext == nullptr)
        ThrowArgumentNull("plaintext");
    CheckIV(iv, "iv");
    // The padding comes from the argument and not from m_Padding, just as the IV is the one passed
    // in and not m_IV.
    bool padding = CheckedPadding(paddingMode) == PaddingMode::PKCS7;
    // Generates a key if none is set, so read it back with get_Key to be able to decrypt the
    // result later.
    Array<uint8_t>* key = get_Key();
    Context context(EVP_CIPHER_CTX_new());
    if (!context)
        ThrowOutOfMemory();
    Start(context.get(), key, iv, true, padding);
    std::string out = Finish(context.get(), plaintext->Data(), plaintext->Length(), 0, true, padding);
    return CopyBytes(reinterpret_cast<const uint8_t*>(out.data()), out.size());
}

Array<uint8_t>* Aes::DecryptCbc(Array<uint8_t>* ciphertext, Array<uint8_t>* iv, PaddingMode paddingMode)
{
    if (ciphertext == nullptr)
        ThrowArgumentNull("ciphertext");
    CheckIV(iv, "iv");
    bool padding = CheckedPadding(paddingMode) == PaddingMode::PKCS7;
    // The key has to be the one used for encryption; if none was set, a new random one is made
    // here.
    Array<uint8_t>* key = get_Key();
    Context context(EVP_CIPHER_CTX_new());
    if (!context)
        ThrowOutOfMemory();
    Start(context.get(), key, iv, false, padding);
    std::string out = Finish(context.get(), ciphertext->Data(), ciphertext->Length(), 0, false, padding);
    return CopyBytes(reinterpret_cast<const uint8_t*>(out.data()), out.size());
}

// Overwrites the key bytes before letting go of the array. Transforms made earlier hold their own
// copies and keep working.
void Aes::Dispose()
{
    if (m_Key != nullptr)
        std::memset(m_Key->Data(), 0, static_cast<size_t>(m_Key->Length()));
    m_Key = nullptr;
    m_IV = nullptr;
}

// ---- the transform ----

AesCryptoTransform* AesCryptoTransform::Make(Array<uint8_t>* key, Array<uint8_t>* iv, bool encrypting, bool padding)
{
    AesCryptoTransform* transform = New<AesCryptoTransform>();
    // Own copies are needed beyond this call, because TransformFinalBlock starts the cipher again
    // from them for the next message.
    transform->m_Key = CopyBytes(key);
    transform->m_IV = CopyBytes(iv);
    transform->m_Encrypting = encrypting;
    transform->m_Padding = padding;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (context == nullptr)
        ThrowOutOfMemory();
    transform->m_Context = context;  // the finalizer frees it from here on
    Start(context, transform->m_Key, transform->m_IV, encrypting, padding);
    return transform;
}

int32_t AesCryptoTransform::TransformBlock(Array<uint8_t>* inputBuffer, int32_t inputOffset, int32_t inputCount,
                                           Array<uint8_t>* outputBuffer, int32_t outputOffset)
{
    CheckRange(inputBuffer, inputOffset, inputCount, "inputBuffer");
    // Accepting whole blocks alone keeps m_Fed a multiple of 16; a partial block has to go to
    // TransformFinalBlock.
    if (inputCount % kBlock != 0)
        ThrowArgument("Value was invalid.", "inputCount");
    if (outputBuffer == nullptr)
        ThrowArgumentNull("outputBuffer");
    // The offset is compared with the length first, so the subtraction cannot go negative. With a
    // buffer of 48 and an offset of 32, 16 bytes fit and 32 do not.
    if (outputOffset < 0 || outputOffset > outputBuffer->Length() || outputBuffer->Length() - outputOffset < inputCount)
        ThrowArgumentOutOfRange("outputOffset", "The output buffer is too small.");
    if (m_Context == nullptr)
        Raise<ObjectDisposedException>("Cannot access a disposed object.");
    int written = 0;
    if (inputCount > 0 && EVP_CipherUpdate(static_cast<EVP_CIPHER_CTX*>(m_Context), outputBuffer->Data() + outputOffset,
                                           &written, inputBuffer->Data() + inputOffset, inputCount) != 1)
        ThrowCryptographic("The cipher failed.");
    m_Fed += inputCount;
    // Can be less than inputCount. When decrypting with padding, OpenSSL holds back the last block
    // because it may contain padding, so a first call with 32 bytes writes 16. Callers must
    // advance their output by this value.
    return written;
}

Array<uint8_t>* AesCryptoTransform::TransformFinalBlock(Array<uint8_t>* inputBuffer, int32_t inputOffset,
                                                        int32_t inputCount)
{
    CheckRange(inputBuffer, inputOffset, inputCount, "inputBuffer");
    if (m_Context == nullptr)
        Raise<ObjectDisposedException>("Cannot access a disposed object.");
    auto* context = static_cast<EVP_CIPHER_CTX*>(m_Context);
    // Saved before the reset because Finish needs the total for its block check, while the next
    // message must count from zero even if this one fails.
    int64_t fed = m_Fed;
    m_Fed = 0;
    // Its destructor runs on return and on a throw alike. It is declared after the disposed check,
    // so m_Context is not null when it is built.
    struct Restart {  // ready for the next message, also after a failure
        AesCryptoTransform* transform;
        ~Restart()
        {
            auto* context = static_cast<EVP_CIPHER_CTX*>(transform->m_Context);
            // The null cipher keeps the one chosen in Start, while passing key and IV again
            // restarts the CBC chain from the original IV.
            EVP_CipherInit_ex(context, nullptr, nullptr, transform->m_Key->Data(), transform->m_IV->Data(),
                              transform->m_Encrypting ? 1 : 0);
            EVP_CIPHER_CTX_set_padding(context, transform->m_Padding ? 1 : 0);
        }
    } restart{this};
    std::string out = Finish(context, inputBuffer->Data() + inputOffset, inputCount, fed, m_Encrypting, m_Padding);
    // The result is copied into its array before the restart runs, since locals are destroyed
    // after the return value is made.
    return CopyBytes(reinterpret_cast<const uint8_t*>(out.data()), out.size());
}

// Clearing m_Context prevents a second free when called again, and makes later transform calls
// raise ObjectDisposedException.
void AesCryptoTransform::Dispose()
{
    if (m_Context == nullptr)
        return;
    EVP_CIPHER_CTX_free(static_cast<EVP_CIPHER_CTX*>(m_Context));
    m_Context = nullptr;
}

}  // namespace Transil
