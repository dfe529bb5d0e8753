#include "engine/services/md5_state.h"

#include <openssl/evp.h>

#include <string>

#include <gtest/gtest.h>

#include "engine/services/crypto.h"

namespace engine {
namespace {

// OpenSSL's MD5 as the reference.
std::string reference_md5(std::string_view text)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), out, &size, EVP_md5(), nullptr);
    return to_hex(ByteView(std::span<const std::uint8_t>(out, size)));
}

std::string hex(const Md5State& state) { return to_hex(state.finish()); }

// Lengths around the 56-byte padding edge and the 64-byte block, each fed whole and split at
// every point: a fault in the buffering or the padding shows on one of them.
TEST(Md5State, AgreesWithOpenSslWhereverTheBytesAreSplit)
{
    for (std::size_t length : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 200}) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(static_cast<char>((i * 131 + 7) & 0xff));
        const std::string want = reference_md5(text);
        for (std::size_t split = 0; split <= length; ++split) {
            Md5State state;
            state.update(std::string_view(text).substr(0, split));
            state.update(std::string_view(text).substr(split));
            ASSERT_EQ(hex(state), want) << "length " << length << ", split at " << split;
        }
    }
}

// Finishing reads the state without ending it: the text goes on growing, and a copy digests
// its own ending apart from it.
TEST(Md5State, FinishingOrCopyingLeavesTheStateGoingOn)
{
    Md5State state;
    state.update("The little cloud ");
    EXPECT_EQ(hex(state), reference_md5("The little cloud "));
    Md5State fork = state;
    fork.update("sleeps");
    state.update("rains on the hill and the sea");
    EXPECT_EQ(hex(fork), reference_md5("The little cloud sleeps"));
    EXPECT_EQ(hex(state), reference_md5("The little cloud rains on the hill and the sea"));
}

} // namespace
} // namespace engine
