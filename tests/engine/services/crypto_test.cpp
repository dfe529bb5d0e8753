/*
 * Checks the digests, key derivation, AES, HMAC, Base64, random bytes and comparison against
 * published test vectors, round trips and input that must be refused. Calls that can fail return a
 * result that is tested before it is dereferenced; the digests and the HMAC give their bytes
 * directly. Hex text is the common form: from_hex turns vectors into bytes, and to_hex turns
 * results back for comparison.
 */
#include "engine/services/crypto.h"

#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

Bytes from_hex(std::string_view hex)
{
    Bytes out;
    // Two digits make one byte, so "603d" becomes 60 and 3d. An odd last digit is dropped without
    // notice, and std::stoi throws if a pair does not start with a number, so vectors have to be
    // typed with care.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

struct DigestCase {
    std::string input;
    const char* hex;
};

TEST(Crypto, Md5MatchesRfc1321Suite)
{
    // The last two inputs reach past one 64-byte block: 62 characters leave no room for the
    // padding byte and the 8-byte length, and 80 characters fill more than a block by themselves.
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
            "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(md5_hex(c.input), c.hex) << '"' << c.input << '"';
}

TEST(Crypto, ShaDigestsMatchPublishedValues)
{
    EXPECT_EQ(to_hex(sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(to_hex(sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(to_hex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(to_hex(sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Crypto, Pbkdf2HmacSha1MatchesRfc6070)
{
    // SHA-1 yields 20 bytes per block, so the 25-byte case needs a second block cut to 5. The case
    // with zero bytes inside gives its lengths, 9 and 5, since a string built from a bare literal
    // would end at the first zero.
    struct Case {
        std::string password;
        std::string salt;
        int iterations;
        std::size_t length;
        const char* hex;
    };
    // The 16777216-iteration vector is left out: it takes seconds and tests nothing the others miss.
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
            "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
            "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        auto key = pbkdf2_hmac_sha1(c.password, c.salt, c.iterations, c.length);
        ASSERT_TRUE(key) << key.error().message;
        EXPECT_EQ(to_hex(*key), c.hex) << c.iterations << " iterations";
    }
}

TEST(Crypto, Pbkdf2LongerOutputExtendsShorterOne)
{
    // Key and vector are taken as one 48-byte derivation; its first 20 bytes are the 20-byte one.
    auto short_key = pbkdf2_hmac_sha1("password", "salt", 2, 20);
    // 48 bytes are two full 20-byte blocks and 8 bytes of a third. Each block is derived
    // separately from its own number, so asking for more output must not change the earlier ones.
    auto long_key = pbkdf2_hmac_sha1("password", "salt", 2, 48);
    ASSERT_TRUE(short_key && long_key);
    EXPECT_EQ(Bytes(long_key->begin(), long_key->begin() + 20), *short_key);
}

TEST(Crypto, Pbkdf2RefusesZeroIterationsAndLength)
{
    // Refusal is a result that tests false, not an exception. The two calls each break one rule,
    // so neither check can hide behind the other.
    EXPECT_FALSE(pbkdf2_hmac_sha1("p", "s", 0, 20));
    EXPECT_FALSE(pbkdf2_hmac_sha1("p", "s", 1, 0));
}

// The key has 32 bytes, the vector 16, and the text is exactly four 16-byte blocks. The published
// ciphertext has no padding, which is why the encryption test compares only its length.
class Aes256Cbc : public testing::Test {
protected:
    // NIST SP 800-38A, F.2.5 and F.2.6.
    const Bytes key = from_hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes iv = from_hex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = from_hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                                 "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const Bytes cipher = from_hex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                                  "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
};

TEST_F(Aes256Cbc, EncryptsNistVectorThenAddsOnePaddingBlock)
{
    auto out = aes256_cbc_encrypt(key, iv, plain);
    ASSERT_TRUE(out) << out.error().message;
    // The 64 bytes of text already fill their blocks, so padding adds a whole one: 80 bytes in
    // all. In CBC a later block does not affect earlier ones, so the first 64 still match the
    // vector.
    ASSERT_EQ(out->size(), cipher.size() + kAesBlockSize);
    EXPECT_EQ(Bytes(out->begin(), out->begin() + static_cast<long>(cipher.size())), cipher);

    auto back = aes256_cbc_decrypt(key, iv, *out);
    ASSERT_TRUE(back) << back.error().message;
    // Decryption has to take the padding block off again, or 80 bytes would come back instead of
    // 64.
    EXPECT_EQ(*back, plain);
}

TEST_F(Aes256Cbc, RoundTripsShortAndEmptyTexts)
{
    // The lengths 0, 1, 16 and 8 encrypt to 16, 16, 32 and 16 bytes: there is always some padding,
    // even for an empty text.
    for (std::string text : {"", "a", "exactly sixteen!", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"}) {
        auto out = aes256_cbc_encrypt(key, iv, text);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->size() % kAesBlockSize, 0u);
        auto back = aes256_cbc_decrypt(key, iv, *out);
        ASSERT_TRUE(back);
        EXPECT_EQ(to_string(*back), text);
    }
}

TEST_F(Aes256Cbc, DecryptFailuresAreErrorValues)
{
    auto good = aes256_cbc_encrypt(key, iv, "a secret worth keeping");
    ASSERT_TRUE(good);
    Bytes other_key = key;
    other_key[0] ^= 0x5a;
    // The 22-byte text encrypts to 32 bytes; cut to 31, it is no longer a whole number of blocks.
    Bytes cut(good->begin(), good->end() - 1);

    // Under the wrong key the last block decrypts to bytes that do not end in valid padding, and
    // that is what reports the failure. Key, vector and text are fixed, so the outcome is the same
    // on every run.
    EXPECT_FALSE(aes256_cbc_decrypt(other_key, iv, *good));
    EXPECT_FALSE(aes256_cbc_decrypt(key, iv, cut));
    EXPECT_FALSE(aes256_cbc_decrypt(key, iv, Bytes{}));
    // A 16-byte key is refused and not taken as a smaller AES variant; the next line does the same
    // for a vector of 8 bytes in place of 16.
    EXPECT_FALSE(aes256_cbc_decrypt(Bytes(16), iv, *good));
    EXPECT_FALSE(aes256_cbc_encrypt(key, Bytes(8), "x"));
}

TEST(Crypto, HmacSha256MatchesRfc4231)
{
    // Longer than SHA-256's 64-byte block, so HMAC must hash the key first before using it.
    const std::string key6(131, '\xaa');
    struct Case {
        std::string key;
        std::string data;
        const char* hex;
    };
    const Case cases[] = {
        {std::string(20, '\x0b'), "Hi There",
            "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'),
            "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {key6, "Test Using Larger Than Block-Size Key - Hash Key First",
            "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_hex(hmac_sha256(c.key, c.data)), c.hex) << c.data;
}

TEST(Crypto, Base64MatchesRfc4648AndRoundTrips)
{
    // The inputs grow by one byte at a time, so the padding runs through two signs, one and none,
    // twice over.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(base64_encode(plain), encoded);
        auto decoded = base64_decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(to_string(*decoded), plain);
    }
    // Every byte value, at every offset in its group of three.
    std::string big(200000, '\0');
    // 7 shares no factor with 256, so the products run through all byte values, and i / 251 shifts
    // the pattern so that it does not simply repeat every 256 bytes. The length leaves two bytes
    // over after the last full group, so the end is padded too.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 251);
    auto back = base64_decode(base64_encode(big));
    ASSERT_TRUE(back);
    EXPECT_EQ(to_string(*back), big);
}

TEST(Crypto, Base64DecodeRefusesMalformedText)
{
    // The decoder is strict: it refuses missing or surplus padding, line breaks and blanks, text
    // after the padding, two padded texts joined together, and characters outside the alphabet.
    for (const char* bad : {"Zg", "Zg=", "Z===", "====", "Zm9v\n", "Zm 9", "Zg==Zg==", "Zm9*",
             "Zm9vYg=a", "\xc3\xa9\xc3\xa9"})
        EXPECT_FALSE(base64_decode(bad)) << '"' << bad << '"';
}

TEST(Crypto, RandomBytesComeInTheCountAskedForAndDiffer)
{
    auto a = random_bytes(32), b = random_bytes(32), none = random_bytes(0);
    // Asking for zero bytes is a success with an empty value, not an error.
    ASSERT_TRUE(a && b && none);
    EXPECT_EQ(a->size(), 32u);
    EXPECT_TRUE(none->empty());
    // Two honest draws of 32 bytes match with a chance of 1 in 2^256, so a failure here means the
    // source repeats itself.
    EXPECT_NE(*a, *b);
}

TEST(Crypto, ConstantTimeEqualComparesWholeValues)
{
    EXPECT_TRUE(constant_time_equal("abc", "abc"));
    EXPECT_TRUE(constant_time_equal("", ""));
    EXPECT_FALSE(constant_time_equal("abc", "abd"));
    // A shorter value that agrees as far as it goes is still unequal. Only the answers are checked
    // here, not the time taken.
    EXPECT_FALSE(constant_time_equal("abc", "ab"));
}

} // namespace
} // namespace engine
