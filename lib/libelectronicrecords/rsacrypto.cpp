#include "libelectronicrecords/rsacrypto.h"

#include "libutils/textconversion.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/decoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Korvan::LibElectronicRecords {

namespace {

// A failure of these routines, with a reason fit for the user's eyes.
class CryptoFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The reason OpenSSL gives for its last failure, or the fallback.
[[noreturn]] void failWithOpenSsl(const char* what)
{
    std::string reason = what;
    if (const unsigned long code = ERR_peek_last_error(); code != 0) {
        char buffer[256] = {};
        ERR_error_string_n(code, buffer, sizeof buffer);
        reason += " (";
        reason += buffer;
        reason += ")";
    }
    ERR_clear_error();
    throw CryptoFailure(reason);
}

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

enum class KeyHalf { Public, Private };

// The label of the first PEM block ("-----BEGIN <label>-----") and whether the block says it is
// encrypted.
struct PemBlock
{
    std::string label;
    bool encrypted = false;
};

PemBlock firstPemBlock(std::string_view text)
{
    static constexpr std::string_view begin = "-----BEGIN ";
    const auto start = text.find(begin);
    if (start == std::string_view::npos)
        throw CryptoFailure("no PEM object in the key text");
    const auto labelStart = start + begin.size();
    const auto labelEnd = text.find("-----", labelStart);
    if (labelEnd == std::string_view::npos)
        throw CryptoFailure("no PEM object in the key text");
    PemBlock block;
    block.label = std::string(text.substr(labelStart, labelEnd - labelStart));
    const auto end = text.find("-----END ", labelEnd);
    const auto body = text.substr(labelEnd, end == std::string_view::npos ? std::string_view::npos : end - labelEnd);
    block.encrypted = block.label.find("ENCRYPTED") != std::string::npos || body.find("Proc-Type: 4,ENCRYPTED") != std::string_view::npos;
    return block;
}

// Never asks for a passphrase: an encrypted key fails instead of prompting on a terminal.
int refusePassphrase(char*, size_t, size_t*, const OSSL_PARAM[], void*)
{
    return 0;
}

PKey loadKey(const std::string& pem, KeyHalf half)
{
    const PemBlock block = firstPemBlock(pem);
    if (half == KeyHalf::Public) {
        if (block.label != "PUBLIC KEY" && block.label != "RSA PUBLIC KEY")
            throw CryptoFailure("the key text is not an RSA public key (found " + block.label + ")");
    } else {
        if (block.encrypted)
            throw CryptoFailure("the private key is encrypted");
        if (block.label != "RSA PRIVATE KEY" && block.label != "PRIVATE KEY")
            throw CryptoFailure("the key text is not an RSA private key (found " + block.label + ")");
    }

    EVP_PKEY* raw = nullptr;
    const int selection = half == KeyHalf::Public ? EVP_PKEY_PUBLIC_KEY : EVP_PKEY_KEYPAIR;
    std::unique_ptr<OSSL_DECODER_CTX, decltype(&OSSL_DECODER_CTX_free)> decoder(
        OSSL_DECODER_CTX_new_for_pkey(&raw, "PEM", nullptr, "RSA", selection, nullptr, nullptr), &OSSL_DECODER_CTX_free);
    if (!decoder)
        failWithOpenSsl("unable to prepare the key reader");
    OSSL_DECODER_CTX_set_passphrase_cb(decoder.get(), &refusePassphrase, nullptr);
    std::unique_ptr<BIO, decltype(&BIO_free)> source(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    if (!source)
        failWithOpenSsl("unable to read the key text");
    if (OSSL_DECODER_from_bio(decoder.get(), source.get()) != 1 || !raw)
        failWithOpenSsl(half == KeyHalf::Public ? "unable to read the RSA public key" : "unable to read the RSA private key");
    PKey key(raw, &EVP_PKEY_free);
    if (EVP_PKEY_is_a(key.get(), "RSA") != 1)
        throw CryptoFailure("the key is not an RSA key");
    return key;
}

// Base64 in lines of 72 characters, each ended by a line feed.
std::string toBase64(const std::vector<unsigned char>& bytes)
{
    std::string flat(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(flat.data()), bytes.data(), static_cast<int>(bytes.size()));
    flat.resize(static_cast<std::size_t>(written));
    std::string text;
    text.reserve(flat.size() + flat.size() / 72 + 1);
    for (std::size_t at = 0; at < flat.size(); at += 72) {
        text.append(flat, at, 72);
        text += '\n';
    }
    return text;
}

// Zeroes the bytes when they are released.
struct SecureBytes
{
    std::vector<unsigned char> bytes;
    ~SecureBytes()
    {
        if (!bytes.empty())
            OPENSSL_cleanse(bytes.data(), bytes.size());
    }
};

std::string encrypt(const std::string& publicKeyPem, const std::string& plaintext)
{
    const PKey key = loadKey(publicKeyPem, KeyHalf::Public);
    const auto modulusBytes = static_cast<std::size_t>(EVP_PKEY_get_size(key.get()));
    const std::size_t maximum = modulusBytes > 11 ? modulusBytes - 11 : 0;
    if (plaintext.size() > maximum)
        throw CryptoFailure("message length " + std::to_string(plaintext.size()) + " exceeds the maximum of " + std::to_string(maximum)
                            + " bytes for this public key");
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr),
                                                                         &EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_encrypt_init(context.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1)
        failWithOpenSsl("unable to prepare the encryption");
    SecureBytes cipher;
    std::size_t length = 0;
    const auto* input = reinterpret_cast<const unsigned char*>(plaintext.data());
    if (EVP_PKEY_encrypt(context.get(), nullptr, &length, input, plaintext.size()) != 1)
        failWithOpenSsl("unable to encrypt");
    cipher.bytes.resize(length);
    if (EVP_PKEY_encrypt(context.get(), cipher.bytes.data(), &length, input, plaintext.size()) != 1)
        failWithOpenSsl("unable to encrypt");
    cipher.bytes.resize(length);
    return toBase64(cipher.bytes);
}

std::string sign(const std::string& privateKeyPem, const std::string& payload)
{
    const PKey key = loadKey(privateKeyPem, KeyHalf::Private);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    EVP_PKEY_CTX* keyContext = nullptr;
    if (!context || EVP_DigestSignInit_ex(context.get(), &keyContext, "SHA256", nullptr, nullptr, key.get(), nullptr) != 1
        || EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) != 1)
        failWithOpenSsl("unable to prepare the signature");
    SecureBytes signature;
    std::size_t length = 0;
    const auto* input = reinterpret_cast<const unsigned char*>(payload.data());
    if (EVP_DigestSign(context.get(), nullptr, &length, input, payload.size()) != 1)
        failWithOpenSsl("unable to sign");
    signature.bytes.resize(length);
    if (EVP_DigestSign(context.get(), signature.bytes.data(), &length, input, payload.size()) != 1)
        failWithOpenSsl("unable to sign");
    signature.bytes.resize(length);
    return toBase64(signature.bytes);
}

template <typename F>
Result<std::string> guarded(const wchar_t* prefix, F f)
{
    ERR_clear_error();
    try {
        return f();
    } catch (const std::exception& e) {
        ERR_clear_error();
        return makeError(ErrorCodes::Unknown, prefix + LibUtils::fromUtf8Lossy(e.what()));
    }
}

} // namespace

Result<std::string> encryptWithPublicKey(const std::string& publicKeyPem, const std::string& plaintext)
{
    return guarded(L"Error during cypher: ", [&] { return encrypt(publicKeyPem, plaintext); });
}

Result<std::string> signPayload(const std::string& privateKeyPem, const std::string& payload)
{
    return guarded(L"Error during signing: ", [&] { return sign(privateKeyPem, payload); });
}

} // namespace Korvan::LibElectronicRecords
