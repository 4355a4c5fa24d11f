#pragma once

#include "libelectronicrecords/error.h"

#include <string>

namespace Korvan::LibElectronicRecords {

// RSA routines of the data-service client. Keys are PEM texts, parsed at every call:
// public keys as "PUBLIC KEY" (X.509) or "RSA PUBLIC KEY" (PKCS#1), private keys as
// "RSA PRIVATE KEY" (PKCS#1) or "PRIVATE KEY" (PKCS#8). An encrypted private key is refused.
// A success is Base64 (RFC 4648, "=" padded) cut into lines of 72 characters, each line, the last
// included, ended by "\n". Every failure has code Unknown and no context; nothing is thrown.

// RSAES-PKCS1-v1_5 encryption of at most (modulus bytes - 11) bytes.
// Failures read "Error during cypher: " and the reason.
Result<std::string> encryptWithPublicKey(const std::string& publicKeyPem, const std::string& plaintext);

// RSASSA-PKCS1-v1_5 signature with SHA-256 of exactly the payload's bytes.
// Failures read "Error during signing: " and the reason.
Result<std::string> signPayload(const std::string& privateKeyPem, const std::string& payload);

} // namespace Korvan::LibElectronicRecords
