#pragma once

#include <string>

namespace Korvan::TestSupport {

// An RSA key pair made for a test run: the private half as PKCS#1 PEM ("RSA PRIVATE KEY"), the
// public half as X.509 PEM ("PUBLIC KEY"). No key is ever kept in the source tree.
struct TestKeyPair
{
    std::string privatePem;
    std::string publicPem;
};

TestKeyPair generateKeyPair(int bits = 2048);
// One 2048-bit pair per process (and a second, different one), made on first use.
const TestKeyPair& sharedKeyPair();
const TestKeyPair& otherSharedKeyPair();

// The private key in PKCS#1 PEM encrypted with a passphrase ("Proc-Type: 4,ENCRYPTED").
std::string encryptedPrivatePem(const TestKeyPair& pair, const std::string& passphrase);

// RSAES-PKCS1-v1_5 decryption of Base64 text (line feeds allowed); empty on failure.
std::string decryptBase64(const std::string& privatePem, const std::string& base64, bool* ok = nullptr);

// Whether base64 (line feeds allowed) is a RSASSA-PKCS1-v1_5/SHA-256 signature of data.
bool verifySignature(const std::string& publicPem, const std::string& data, const std::string& base64);

} // namespace Korvan::TestSupport
