#pragma once
// MD5 (RFC 1321) computed here rather than through OpenSSL. The protected preferences digest a
// short text on every read and write, and OpenSSL's first digest loads its configuration and
// providers, which costs more at start-up than everything else the first write does. A state
// is a plain value: copying it forks the digest, so a text that grows at its end is digested
// once and finished with any number of endings.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class Md5State {
public:
    using Digest = std::array<std::uint8_t, 16>;

    void update(const std::uint8_t* data, std::size_t size);
    void update(std::string_view text) { update(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()); }
    // The digest of everything given so far; the state itself stays as it is.
    Digest finish() const;

private:
    void block(const std::uint8_t* in);

    std::array<std::uint32_t, 4> h_{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    std::uint64_t length_ = 0; // bytes given so far
    std::array<std::uint8_t, 64> buffer_{};
};

} // namespace engine
