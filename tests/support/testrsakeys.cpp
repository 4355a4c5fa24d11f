/*
 * Generates RSA key pairs with OpenSSL and writes them as PEM text. It also gives tests the
 * receiving side: decrypting Base64 ciphertext with the private key and checking Base64 SHA-256
 * signatures with the public key. Keys pass between helpers only as PEM strings that are parsed
 * again each time. Every OpenSSL object is held in a unique_ptr with its matching free function.
 */
#include "support/testrsakeys.h"

#include <openssl/bio.h>
#include <openssl/encoder.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace Korvan::TestSupport {

namespace {

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

std::string bioText(BIO* bio)
{
    char* data = nullptr;
    // The pointer refers into the BIO's own buffer, so the text is copied before the BIO is freed.
    const long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(length));
}

std::string encode(EVP_PKEY* key, int selection, const char* structure, const std::string& passphrase = {})
{
    std::unique_ptr<OSSL_ENCODER_CTX, decltype(&OSSL_ENCODER_CTX_free)> encoder(
        OSSL_ENCODER_CTX_new_for_pkey(key, selection, "PEM", structure, nullptr), &OSSL_ENCODER_CTX_free);
    if (!encoder)
        throw std::runtime_error("no PEM encoder");
    // An empty passphrase writes the key unencrypted; any other encrypts it with AES-256-CBC.
    if (!passphrase.empty()) {
        OSSL_ENCODER_CTX_set_cipher(encoder.get(), "AES-256-CBC", nullptr);
        OSSL_ENCODER_CTX_set_passphrase(encoder.get(), reinterpret_cast<const unsigned char*>(passphrase.data()), passphrase.size());
    }
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), &BIO_free);
    if (OSSL_ENCODER_to_bio(encoder.get(), out.get()) != 1)
        throw std::runtime_error("PEM encoding failed");
    return bioText(out.get());
}

PKey readPrivate(const std::string& pem)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> in(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    // An empty passphrase is passed in place of a prompt. Text that does not parse gives an empty
    // PKey, which callers test.
    return PKey(PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, const_cast<char*>("")), &EVP_PKEY_free);
}

PKey readPublic(const std::string& pem)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> in(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    return PKey(PEM_read_bio_PUBKEY(in.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
}

std::vector<unsigned char> fromBase64(std::string text)
{
    std::erase(text, '\n');
    // Room for three bytes per four characters, plus slack. EVP_DecodeBlock returns a negative
    // count when the text length, after removing line feeds, is not a multiple of four.
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0)
        return {};
    std::size_t length = static_cast<std::size_t>(n);
    // EVP_DecodeBlock counts the zero bytes that padding stands for, so one "=" drops one byte and
    // "==" drops two: "AAA=" decodes to 3 bytes, of which 2 are kept.
    if (text.ends_with("=="))
        length -= 2;
    else if (text.ends_with("="))
        length -= 1;
    bytes.resize(length);
    return bytes;
}

PKey keyOf(const TestKeyPair& pair)
{
    return readPrivate(pair.privatePem);
}

} // namespace

TestKeyPair generateKeyPair(int bits)
{
    PKey key(EVP_RSA_gen(static_cast<unsigned>(bits)), &EVP_PKEY_free);
    if (!key)
        throw std::runtime_error("RSA key generation failed");
    return TestKeyPair{encode(key.get(), EVP_PKEY_KEYPAIR, "type-specific"), encode(key.get(), EVP_PKEY_PUBLIC_KEY, "SubjectPublicKeyInfo")};
}

const TestKeyPair& sharedKeyPair()
{
    // Built once, on the first call and thread-safely, so the slow generation runs once per
    // process; the next function's own static gives a different pair.
    static const TestKeyPair pair = generateKeyPair();
    return pair;
}

const TestKeyPair& otherSharedKeyPair()
{
    static const TestKeyPair pair = generateKeyPair();
    return pair;
}

std::string encryptedPrivatePem(const TestKeyPair& pair, const std::string& passphrase)
{
    const PKey key = keyOf(pair);
    return encode(key.get(), EVP_PKEY_KEYPAIR, "type-specific", passphrase);
}

std::string decryptBase64(const std::string& privatePem, const std::string& base64, bool* ok)
{
    if (ok)
        *ok = false;
    const PKey key = readPrivate(privatePem);
    const auto cipher = fromBase64(base64);
    if (!key || cipher.empty())
        return {};
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(key.get(), nullptr), &EVP_PKEY_CTX_free);
    if (EVP_PKEY_decrypt_init(context.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1)
        return {};
    std::size_t length = 0;
    // A first call with no output buffer reports the size to allocate. The second call gives the
    // real plaintext length, which the resize keeps.
    if (EVP_PKEY_decrypt(context.get(), nullptr, &length, cipher.data(), cipher.size()) != 1)
        return {};
    std::string plain(length, '\0');
    if (EVP_PKEY_decrypt(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length, cipher.data(), cipher.size()) != 1)
        return {};
    plain.resize(length);
    if (ok)
        *ok = true;
    return plain;
}

bool verifySignature(const std::string& publicPem, const std::string& data, const std::string& base64)
{
    const PKey key = readPublic(publicPem);
    const auto signature = fromBase64(base64);
    if (!key || signature.empty())
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest is SHA-256; an RSA key verifies with PKCS#1 v1.5 padding by default.
    if (EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size())
        == 1;
}

} // namespace Korvan::TestSupport
