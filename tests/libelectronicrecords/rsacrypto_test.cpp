/*
 * Tests RSA encryption with a public key and signing with a private key. Both take PEM text and
 * return base64 text in a Result. The shared key pairs and the decrypt and verify helpers come
 * from test support. The tests check the line layout, random encryption output, repeatable
 * signatures, and the message prefixes given for oversize input and for bad keys.
 */
#include "libelectronicrecords/rsacrypto.h"

#include "support/testrsakeys.h"

#include <gtest/gtest.h>

namespace {

using namespace Korvan::LibElectronicRecords;
using Korvan::TestSupport::decryptBase64;
using Korvan::TestSupport::sharedKeyPair;
using Korvan::TestSupport::verifySignature;

// Five lines of 72, 72, 72, 72 and 56 characters, each ended by a line feed.
void expectBase64Lines(const std::string& text)
{
    // 349 = 4 × 72 + 56 + 5 line feeds = 288 + 56 + 5.
    ASSERT_EQ(text.size(), 349u);
    std::vector<std::size_t> lengths;
    std::size_t start = 0;
    // Each line feed found closes one line and moves start past it. After the loop start must
    // equal the size, which means the text ends with a line feed.
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lengths.push_back(end - start);
        start = end + 1;
    }
    EXPECT_EQ(start, text.size());
    EXPECT_EQ(lengths, (std::vector<std::size_t>{72, 72, 72, 72, 56}));
}

TEST(RsaCrypto, EncryptsUpToTheMaximumLengthWithRandomPadding)
{
    const auto& keys = sharedKeyPair();
    // 245 bytes is the most that gets through; the next test shows that 246 fails with a message
    // naming 245.
    const std::string longest(245, 'k');
    const auto first = encryptWithPublicKey(keys.publicPem, longest);
    const auto second = encryptWithPublicKey(keys.publicPem, longest);
    ASSERT_TRUE(first.has_value()) << std::string(first.error().message.begin(), first.error().message.end());
    ASSERT_TRUE(second.has_value());
    expectBase64Lines(*first);
    // Encrypting the same plaintext twice must give different text, so the padding holds random
    // bytes.
    EXPECT_NE(*first, *second);
    bool ok = false;
    EXPECT_EQ(decryptBase64(keys.privatePem, *first, &ok), longest);
    EXPECT_TRUE(ok);
    EXPECT_EQ(decryptBase64(keys.privatePem, *second), longest);

    const auto credentials = encryptWithPublicKey(keys.publicPem, "user:pass");
    ASSERT_TRUE(credentials.has_value());
    EXPECT_EQ(decryptBase64(keys.privatePem, *credentials), "user:pass");
}

TEST(RsaCrypto, OneByteTooManyFailsWithTheCypherPrefix)
{
    const auto result = encryptWithPublicKey(sharedKeyPair().publicPem, std::string(246, 'k'));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().code, ErrorCodes::Unknown);
    EXPECT_TRUE(result.error().message.starts_with(L"Error during cypher: ")) << result.error().message.size();
    EXPECT_NE(result.error().message.find(L"245"), std::wstring::npos);
}

TEST(RsaCrypto, SignaturesAreDeterministicAndVerify)
{
    const auto& keys = sharedKeyPair();
    for (const std::string& payload : {std::string(R"({"checksum": "c1"})"), std::string(), std::string("line\nfeeds\n")}) {
        const auto first = signPayload(keys.privatePem, payload);
        const auto second = signPayload(keys.privatePem, payload);
        ASSERT_TRUE(first.has_value());
        ASSERT_TRUE(second.has_value());
        // The same payload must give identical signatures, so signing draws on nothing random.
        EXPECT_EQ(*first, *second);
        expectBase64Lines(*first);
        EXPECT_TRUE(verifySignature(keys.publicPem, payload, *first));
        EXPECT_FALSE(verifySignature(keys.publicPem, payload + "x", *first));
        EXPECT_FALSE(verifySignature(Korvan::TestSupport::otherSharedKeyPair().publicPem, payload, *first));
    }
}

TEST(RsaCrypto, BadKeysFailWithTheRoutinesPrefix)
{
    const auto& keys = sharedKeyPair();
    const std::string encrypted = Korvan::TestSupport::encryptedPrivatePem(keys, "secret");
    std::string garbled = keys.publicPem;
    // Replaces one character in the middle of the text with one outside the base64 alphabet.
    garbled[garbled.size() / 2] = '*';
    struct Case
    {
        const char* what;
        std::string key;
        bool forSigning;
    };
    const Case cases[] = {
        {"empty public", "", false},
        {"empty private", "", true},
        {"no PEM", "just some text", false},
        {"private for encryption", keys.privatePem, false},
        {"public for signing", keys.publicPem, true},
        {"encrypted private", encrypted, true},
        {"garbled public", garbled, false},
        {"truncated private", keys.privatePem.substr(0, 200), true},
    };
    for (const auto& c : cases) {
        const auto result = c.forSigning ? signPayload(c.key, "payload") : encryptWithPublicKey(c.key, "payload");
        ASSERT_FALSE(result.has_value()) << c.what;
        EXPECT_EQ(result.error().code, ErrorCodes::Unknown) << c.what;
        EXPECT_TRUE(result.error().message.starts_with(c.forSigning ? L"Error during signing: " : L"Error during cypher: ")) << c.what;
        // Longer than 22 characters, the length of the signing prefix, so text must follow either
        // prefix.
        EXPECT_GT(result.error().message.size(), 22u) << c.what;
    }
}

} // namespace
