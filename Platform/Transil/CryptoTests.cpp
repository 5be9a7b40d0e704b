/*
 * Checks Base64 conversion, message digests, AES in CBC mode and password-based key derivation
 * against published vectors, and pins the class of exception that bad input raises. Vectors are
 * written as hex text; small helpers turn them into managed byte arrays and turn results back, so
 * a mismatch prints readably. Failure cases run a lambda through RaisedBy and compare the class it
 * reports, where null means that nothing was raised. The last test shares one AES object between
 * two threads that run one after the other with the heap's stress interval set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "Platform/Transil/Convert.h"
#include "Platform/Transil/CryptoAes.h"
#include "Platform/Transil/Digest.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/MemoryStream.h"
#include "Platform/Transil/TestSupport/IoTestSupport.h"

namespace CryptoTestsFile {

using namespace Transil;
using namespace TestSupport;

namespace {

// Two digits a byte, high nibble first and in lower case, because results are compared with the
// expected text character by character. The byte 0x2b gives "2b".
std::string Hex(Array<uint8_t>* bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : *bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// Takes the digits in pairs. The bound i + 1 < size ignores an odd last digit and lets an empty
// string through as an empty array without the size wrapping below zero.
Array<uint8_t>* FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return Bytes(bytes);
}

// The length is passed explicitly, so a NUL byte in the data doesn't end the text early.
std::string Text(Array<uint8_t>* bytes) { return std::string(reinterpret_cast<char*>(bytes->Data()), bytes->Length()); }
// Gives null a name of its own, so a case in which nothing was raised fails as a readable
// mismatch.
std::string ClassName(Class* klass) { return klass ? klass->Name() : "(none)"; }

// NIST SP 800-38A, F.2: the same four plaintext blocks and IV under three keys.
const char* const kPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
// Sixteen bytes, one AES block, which is the length CBC needs whatever the key size.
const char* const kIV = "000102030405060708090a0b0c0d0e0f";
// The key and cipher text are hex, so the key size in bits is four times the number of characters.
struct CbcVector {
    const char* name;
    const char* key;
    const char* cipher;
};
// One row for each key size. The padding and thread tests use row 0 as well, and the padding test
// also encrypts that row's 16-byte key as a plaintext of exactly one block, so the first row has
// to stay a 128-bit one.
const CbcVector kCbcVectors[] = {
    {"CBC-AES128 (F.2.1)", "2b7e151628aed2a6abf7158809cf4f3c",
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"CBC-AES192 (F.2.3)", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
     "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
    {"CBC-AES256 (F.2.5)", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
};

// Replaces the random key and IV from Create with fixed ones, so that output can be compared.
// Padding stays PKCS #7, so a test that wants none has to say so itself.
Aes* AesWith(const char* key)
{
    Aes* aes = Aes::Create();
    aes->set_Key(FromHex(key));
    aes->set_IV(FromHex(kIV));
    return aes;
}

}  // namespace

TEST(Convert, Base64Vectors)
{
    // RFC 4648, section 10.
    const std::pair<const char*, const char*> kVectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    // Lengths 0 to 6 cover each remainder modulo 3: a whole group needs no padding, one byte left
    // over needs two signs and two bytes need one.
    for (const auto& [plain, encoded] : kVectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(encoded, Convert::ToBase64String(Bytes(std::string(plain)))->ToUtf8());
        EXPECT_EQ(plain, Text(Convert::FromBase64String(String::New(encoded))));
    }
    // Offset 1 and count 2 select "oo", which shows that the range is honoured and the leading "f"
    // left out.
    EXPECT_EQ("b28=", Convert::ToBase64String(Bytes(std::string("foo")), 1, 2)->ToUtf8());
    // The bits 111110 111111 1111(00) are 62, 63 and 60. The first two reach the end of the
    // alphabet, + and /, and 60 is the digit 8.
    EXPECT_EQ("+/8=", Convert::ToBase64String(Bytes(std::vector<uint8_t>{0xFB, 0xFF}))->ToUtf8());
}

TEST(Convert, Base64DecodingRules)
{
    struct Case {
        const char* name;
        const char* text;
        const char* bytes;  // null: FormatException
    };
    const Case kCases[] = {
        {"white space is skipped", " Zm9v\r\n\tYmFy ", "foobar"},
        {"padded texts joined end to end", "Zg==Zm8=Zm9v", "ffofoo"},
        {"the top alphabet", "+/8=", "\xFB\xFF"},
        {"a group cut short", "Zm9", nullptr},
        {"a single padding where two are needed", "Zg=", nullptr},
        {"data after padding in a group", "Zg=a", nullptr},
        {"padding first", "=Zg=", nullptr},
        {"three paddings", "Z===", nullptr},
        {"a character outside the alphabet", "Zm9v!A==", nullptr},
        {"a URL-safe character", "Zm-v", nullptr},
        {"a character beyond ASCII", "Zm9\xC3\xA9", nullptr},
        {"a NUL", "Zm\0v", nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Raised raised;
        Array<uint8_t>* decoded = nullptr;
        // The result goes out through a captured variable because RaisedBy returns only what was
        // raised; decoded stays null if the call raises.
        raised = RaisedBy([&] { decoded = Convert::FromBase64String(String::New(c.text)); });
        if (c.bytes) {
            // This has to be an ASSERT: had decoding raised, decoded would still be null and the
            // next check would read through it.
            ASSERT_EQ(nullptr, raised.klass) << raised.message;
            EXPECT_EQ(c.bytes, Text(decoded));
        } else {
            EXPECT_EQ(ClassName(FormatException::StaticClass()), ClassName(raised.klass));
        }
    }
    // A const char* ends at its first NUL, so the UTF-16 text with its length of 4 is what carries
    // the NUL and the v after it to the decoder.
    EXPECT_EQ(FormatException::StaticClass(),
              RaisedBy([] { Convert::FromBase64String(String::NewUtf16(u"Zm\0v", 4)); }).klass);
    EXPECT_EQ(ArgumentNullException::StaticClass(), RaisedBy([] { Convert::FromBase64String(nullptr); }).klass);
    EXPECT_EQ(ArgumentNullException::StaticClass(), RaisedBy([] { Convert::ToBase64String(nullptr); }).klass);
    // Offset 1 plus count 2 ends at 3, one past the two bytes there are.
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(),
              RaisedBy([] { Convert::ToBase64String(Bytes(std::string("ab")), 1, 2); }).klass);
}

TEST(Digest, StandardVectors)
{
    struct Case {
        HashAlgorithm::Algorithm algorithm;
        std::string message;
        const char* digest;
    };
    const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // 56 bytes. With the padding byte 0x80 and the 8-byte length that makes 65, one more than a
    // 64-byte block, so the padding runs into a second block.
    const std::string kTwoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    // Exactly 15625 blocks of 64 bytes, so the padding takes a block of its own.
    const std::string kMillion(1000000, 'a');
    const Case kCases[] = {
        // RFC 1321, A.5.
        {HashAlgorithm::kMD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {HashAlgorithm::kMD5, "a", "0cc175b9c0f1b6a831c399e269772661"},
        {HashAlgorithm::kMD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {HashAlgorithm::kMD5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {HashAlgorithm::kMD5, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {HashAlgorithm::kMD5, kAlphabet, "d174ab98d277d9f5a5611c2c9f419d9f"},
        {HashAlgorithm::kMD5, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // FIPS 180 examples.
        {HashAlgorithm::kSHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {HashAlgorithm::kSHA1, kTwoBlocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {HashAlgorithm::kSHA1, kMillion, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {HashAlgorithm::kSHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {HashAlgorithm::kSHA256, kTwoBlocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {HashAlgorithm::kSHA256, kMillion, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {HashAlgorithm::kSHA256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    };
    for (const Case& c : kCases) {
        // Cut to 20 characters, or a failure would print the million-byte message.
        SCOPED_TRACE(c.message.substr(0, 20));
        // The casts give the conditional operator one common type. One object then serves both
        // ComputeHash calls of the row, so the second also shows that a finished hash starts
        // afresh.
        HashAlgorithm* hash = c.algorithm == HashAlgorithm::kMD5    ? static_cast<HashAlgorithm*>(MD5::Create())
                              : c.algorithm == HashAlgorithm::kSHA1 ? static_cast<HashAlgorithm*>(SHA1::Create())
                                                                    : static_cast<HashAlgorithm*>(SHA256::Create());
        Array<uint8_t>* message = Bytes(c.message);
        EXPECT_EQ(c.digest, Hex(hash->ComputeHash(message)));
        EXPECT_EQ(c.digest, Hex(hash->get_Hash()));
        // Through a stream read in pieces: the same digest.
        EXPECT_EQ(c.digest, Hex(hash->ComputeHash(static_cast<Stream*>(New<MemoryStream>(message)))));
        // A hex digit is 4 bits: 32 digits for MD5 make 128, 40 for SHA-1 make 160 and 64 for
        // SHA-256 make 256.
        EXPECT_EQ(static_cast<int32_t>(std::strlen(c.digest)) * 4, hash->get_HashSize());
    }
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", Hex(MD5::HashData(Bytes(std::string("abc")))));
    EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", Hex(SHA1::HashData(Bytes(std::string("abc")))));
    // Offset 1 and count 3 pick "abc" out of "xabcx", so the digest must equal that of "abc"
    // alone.
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", Hex(MD5::Create()->ComputeHash(Bytes(std::string("xabcx")), 1, 3)));

    MD5* md5 = MD5::Create();
    // A new object has no digest to return until ComputeHash has run.
    EXPECT_EQ(CryptographicException::StaticClass(), RaisedBy([&] { md5->get_Hash(); }).klass);
    // The cast chooses the array overload; a bare nullptr would suit the Stream one too.
    EXPECT_EQ(ArgumentNullException::StaticClass(),
              RaisedBy([&] { md5->ComputeHash(static_cast<Array<uint8_t>*>(nullptr)); }).klass);
    // Classes are compared for identity, so the ArgumentOutOfRangeException that ToBase64String
    // raises for such a range wouldn't pass here.
    EXPECT_EQ(ArgumentException::StaticClass(),
              RaisedBy([&] { md5->ComputeHash(Bytes(std::string("abc")), 2, 2); }).klass);
    md5->Dispose();
    EXPECT_EQ(ObjectDisposedException::StaticClass(),
              RaisedBy([&] { md5->ComputeHash(Bytes(std::string("abc"))); }).klass);
    EXPECT_TRUE(SHA256::StaticClass()->IsSubclassOf(HashAlgorithm::StaticClass()));
}

TEST(Aes, CbcVectorsOfSp800_38A)
{
    for (const CbcVector& v : kCbcVectors) {
        SCOPED_TRACE(v.name);
        Aes* aes = AesWith(v.key);
        // AesWith never sets the size itself: set_Key must have moved it from the 256 bits of a
        // new object to that of the key, such as 48 digits * 4 = 192.
        EXPECT_EQ(static_cast<int32_t>(std::strlen(v.key)) * 4, aes->get_KeySize());
        // The vectors hold four whole blocks, so padding is off; PKCS #7 would add a fifth block
        // and the texts would differ.
        EXPECT_EQ(v.cipher, Hex(aes->EncryptCbc(FromHex(kPlain), FromHex(kIV), PaddingMode::None)));
        EXPECT_EQ(kPlain, Hex(aes->DecryptCbc(FromHex(v.cipher), FromHex(kIV), PaddingMode::None)));
        // The transforms, fed a block and then the rest, agree; and start over after the final block.
        aes->set_Padding(PaddingMode::None);
        for (bool encrypting : {true, false}) {
            SCOPED_TRACE(encrypting ? "encryptor" : "decryptor");
            ICryptoTransform* transform = encrypting ? aes->CreateEncryptor() : aes->CreateDecryptor();
            Array<uint8_t>* input = FromHex(encrypting ? kPlain : v.cipher);
            const char* expected = encrypting ? v.cipher : kPlain;
            // The second round uses the same transform. If the final block hadn't put the IV back,
            // the first block of this round would come out differently.
            for (int round = 0; round < 2; ++round) {
                Array<uint8_t>* head = Array<uint8_t>::New(16);
                // Without padding even the decryptor returns its block at once; with PKCS #7 it
                // would hold this only block back and return 0.
                EXPECT_EQ(16, transform->TransformBlock(input, 0, 16, head, 0));
                // The remaining three of the four blocks: 48 bytes from offset 16.
                Array<uint8_t>* tail = transform->TransformFinalBlock(input, 16, 48);
                EXPECT_EQ(expected, Hex(head) + Hex(tail));
            }
            EXPECT_EQ(16, transform->get_InputBlockSize());
            transform->Dispose();
            EXPECT_EQ(ObjectDisposedException::StaticClass(),
                      RaisedBy([&] { transform->TransformFinalBlock(input, 0, 16); }).klass);
        }
    }
}

TEST(Aes, Pkcs7PaddingAndItsFailures)
{
    Aes* aes = AesWith(kCbcVectors[0].key);
    Array<uint8_t>* iv = FromHex(kIV);
    // 0 to 33 takes in the empty input and both sides of the block boundaries at 16 and 32.
    for (int32_t length = 0; length <= 33; ++length) {
        SCOPED_TRACE(length);
        Array<uint8_t>* plain = Bytes(std::string(static_cast<size_t>(length), static_cast<char>('a' + length)));
        Array<uint8_t>* cipher = aes->EncryptCbc(plain, iv, PaddingMode::PKCS7);
        // Length 15 gives 16, length 16 gives 32 and length 33 gives 48.
        EXPECT_EQ((length / 16 + 1) * 16, cipher->Length());  // always at least one byte of padding
        EXPECT_EQ(Vector(plain), Vector(aes->DecryptCbc(cipher, iv, PaddingMode::PKCS7)));
        // A decryptor fed whole blocks holds the last one back for the padding.
        ICryptoTransform* decryptor = aes->CreateDecryptor();
        Array<uint8_t>* out = Array<uint8_t>::New(cipher->Length());
        int32_t written = decryptor->TransformBlock(cipher, 0, cipher->Length(), out, 0);
        EXPECT_EQ(cipher->Length() - 16, written);
        // A count of 0 adds no input, so this only releases the held block with its padding
        // removed. For length 20 the cipher text is 32 bytes, written is 16 and rest holds 4.
        Array<uint8_t>* rest = decryptor->TransformFinalBlock(cipher, 0, 0);
        EXPECT_EQ(length, written + rest->Length());
    }
    // The 16-byte plaintext ends in a whole block of padding (16 times 0x10); changing the byte of the
    // block before it changes that padding to 0x11, which is no padding.
    Array<uint8_t>* cipher = aes->EncryptCbc(FromHex(kCbcVectors[0].key), iv, PaddingMode::PKCS7);
    // A copy, because rows of the table below still need the intact cipher text.
    Array<uint8_t>* broken = Bytes(Vector(cipher));
    // CBC decryption xors each block with the cipher block before it, so this flips the same bit
    // in byte 31 of the padded plaintext and leaves the rest of that block alone.
    broken->Data()[15] ^= 0x01;
    struct Case {
        const char* name;
        std::function<void()> call;
        Class* raises;
    };
    // The rows run in order on one aes. A setter that raised but still stored its value would
    // therefore upset the rows after it, which count on the 128-bit key, CBC and PKCS #7.
    const Case kCases[] = {
        {"bad padding", [&] { aes->DecryptCbc(broken, iv, PaddingMode::PKCS7); },
         CryptographicException::StaticClass()},
        {"a part block", [&] { aes->DecryptCbc(Array<uint8_t>::New(15), iv, PaddingMode::PKCS7); },
         CryptographicException::StaticClass()},
        {"a part block without padding", [&] { aes->EncryptCbc(Array<uint8_t>::New(17), iv, PaddingMode::None); },
         CryptographicException::StaticClass()},
        {"a short key", [&] { aes->set_Key(Array<uint8_t>::New(15)); }, CryptographicException::StaticClass()},
        {"a short IV", [&] { aes->EncryptCbc(Array<uint8_t>::New(16), Array<uint8_t>::New(8), PaddingMode::None); },
         ArgumentException::StaticClass()},
        {"no IV", [&] { aes->CreateEncryptor(aes->get_Key(), nullptr); }, CryptographicException::StaticClass()},
        {"ECB", [&] { aes->set_Mode(CipherMode::ECB); }, CryptographicException::StaticClass()},
        {"zero padding", [&] { aes->set_Padding(PaddingMode::Zeros); }, CryptographicException::StaticClass()},
        {"a key size", [&] { aes->set_KeySize(64); }, CryptographicException::StaticClass()},
        {"a part block to TransformBlock",
         [&] { aes->CreateEncryptor()->TransformBlock(cipher, 0, 8, Array<uint8_t>::New(16), 0); },
         ArgumentException::StaticClass()},
        {"no room for the output",
         [&] { aes->CreateEncryptor()->TransformBlock(cipher, 0, 16, Array<uint8_t>::New(8), 0); },
         ArgumentOutOfRangeException::StaticClass()},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClassName(c.raises), ClassName(RaisedBy(c.call).klass));
    }
    // Made fresh: a random 256-bit key and IV, CBC, PKCS #7.
    Aes* fresh = Aes::Create();
    EXPECT_EQ(32, fresh->get_Key()->Length());
    EXPECT_EQ(16, fresh->get_IV()->Length());
    // Two random 256-bit keys match by chance once in 2 to the 256, so this doesn't fail at
    // random.
    EXPECT_NE(Hex(fresh->get_Key()), Hex(Aes::Create()->get_Key()));
    EXPECT_EQ(CipherMode::CBC, fresh->get_Mode());
    EXPECT_EQ(PaddingMode::PKCS7, fresh->get_Padding());
    // Setting the size replaces the key with one of 128 / 8 = 16 bytes.
    fresh->set_KeySize(128);
    EXPECT_EQ(16, fresh->get_Key()->Length());
}

TEST(Rfc2898DeriveBytes, KnownKeys)
{
    // RFC 6070 (PBKDF2 with HMAC-SHA1) and RFC 3962, appendix B: salts of eight bytes or more.
    struct Case {
        const char* password;
        const char* salt;
        int32_t iterations;
        const char* key;
    };
    const Case kCases[] = {
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {"password", "ATHENA.MIT.EDUraeburn", 1, "cdadf09e88ce3525104f745aac459fb1"},
        {"password", "ATHENA.MIT.EDUraeburn", 1200, "5c1cc4d7ff9d9f4cdba73206188a390b"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key);
        // Two digits a byte. The first row asks for 25 bytes, more than the 20 that one HMAC-SHA1
        // block yields, so it needs a second block.
        int32_t length = static_cast<int32_t>(std::strlen(c.key) / 2);
        auto* derive = New<Rfc2898DeriveBytes>(String::New(c.password), Bytes(std::string(c.salt)), c.iterations);
        EXPECT_EQ(c.key, Hex(derive->GetBytes(length)));
        // Back to the first byte; without this the next GetBytes would carry on after the bytes
        // already taken.
        derive->Reset();
        // Two calls continue one output.
        std::string split = Hex(derive->GetBytes(length / 2));
        // The subtraction covers odd lengths: 25 splits into 12 and 13, and the second piece
        // starts inside the first 20-byte block and crosses into the next.
        split += Hex(derive->GetBytes(length - length / 2));
        EXPECT_EQ(c.key, split);
    }
    // The salt has five bytes, fewer than the eight required.
    EXPECT_EQ(ArgumentException::StaticClass(),
              RaisedBy([] { New<Rfc2898DeriveBytes>(String::New("p"), Bytes(std::string("short")), 1); }).klass);
    // The salt has just the eight bytes it needs, so the iteration count of 0 is what is refused.
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(),
              RaisedBy([] { New<Rfc2898DeriveBytes>(String::New("p"), Bytes(std::string("12345678")), 0); }).klass);
}

TEST(Aes, UsedFromASecondAttachedThreadUnderCollections)
{
    Aes* aes = AesWith(kCbcVectors[0].key);
    std::string results[2];
    // Both threads run this same loop. Each appends to a string of its own, and the aes object is
    // the shared part.
    auto run = [&](std::string& out) {
        Heap::SetStressInterval(3);
        for (int32_t i = 0; i < 50; ++i) {
            Array<uint8_t>* plain = Bytes("message " + std::to_string(i));
            Array<uint8_t>* cipher = aes->EncryptCbc(plain, FromHex(kIV), PaddingMode::PKCS7);
            out += Text(aes->DecryptCbc(cipher, FromHex(kIV), PaddingMode::PKCS7));
            // Four characters of the digest and of the Base64 text are enough to expose a
            // differing cipher text.
            out += Hex(SHA256::HashData(cipher)).substr(0, 4);
            out += Convert::ToBase64String(cipher)->ToUtf8().substr(0, 4);
        }
        // Put back to 0 so that the interval doesn't stay set for whatever runs next.
        Heap::SetStressInterval(0);
    };
    std::thread worker([&] {
        // Declared first, so the thread is attached for as long as run uses managed objects.
        ThreadScope scope;
        run(results[1]);
    });
    // Joining before the main thread's run means that the two never use aes at the same time and
    // that results[1] is complete when compared.
    worker.join();
    run(results[0]);
    EXPECT_EQ(results[0], results[1]);
    // Two equal results could both be empty or wrong; finding the last plaintext shows that the
    // loop reached its end and that decryption gave the message back.
    EXPECT_NE(std::string::npos, results[0].find("message 49"));
}

}  // namespace CryptoTestsFile
