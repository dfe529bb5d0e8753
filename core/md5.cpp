#include "core/md5.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

#include "engine/services/crypto.h"

std::string MD5::Md5Sum(std::string_view text) { return engine::md5_hex(text); }

struct Md5Prefix::Context {
    struct Free {
        void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> running{EVP_MD_CTX_new()};
    std::unique_ptr<EVP_MD_CTX, Free> scratch{EVP_MD_CTX_new()};
};

namespace {

// As with the whole-text digests, OpenSSL failing here means a broken installation.
void check(int ok, const char* what)
{
    if (ok != 1)
        throw std::runtime_error(std::string("MD5 ") + what + " failed");
}

} // namespace

Md5Prefix::Md5Prefix() : context_(std::make_unique<Context>())
{
    if (!context_->running || !context_->scratch)
        throw std::runtime_error("MD5 context could not be made");
    reset();
}

Md5Prefix::~Md5Prefix() = default;

void Md5Prefix::reset() { check(EVP_DigestInit_ex(context_->running.get(), EVP_md5(), nullptr), "start"); }

void Md5Prefix::append(std::string_view bytes)
{
    check(EVP_DigestUpdate(context_->running.get(), bytes.data(), bytes.size()), "update");
}

std::string Md5Prefix::digest_with(std::string_view ending) const
{
    EVP_MD_CTX* copy = context_->scratch.get();
    check(EVP_MD_CTX_copy_ex(copy, context_->running.get()), "copy");
    check(EVP_DigestUpdate(copy, ending.data(), ending.size()), "update");
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> out{};
    unsigned int size = 0;
    check(EVP_DigestFinal_ex(copy, out.data(), &size), "finish");
    return engine::to_hex(std::span<const std::uint8_t>(out.data(), size));
}
