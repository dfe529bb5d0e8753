#include "core/md5.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>

#include "engine/services/crypto.h"

namespace {

struct MdContextFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

} // namespace

// The protected preferences digest a short text for every value they read or write: one context
// per thread is kept for them rather than made and freed for each.
std::string MD5::Md5Sum(std::string_view text)
{
    static const EVP_MD* const md = [] {
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "MD5", nullptr);
        return fetched ? fetched : EVP_md5();
    }();
    thread_local const std::unique_ptr<EVP_MD_CTX, MdContextFree> context(EVP_MD_CTX_new());
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> out{};
    unsigned int size = 0;
    static constexpr std::uint8_t kEmpty = 0;
    if (!context || EVP_DigestInit_ex2(context.get(), md, nullptr) != 1
        || EVP_DigestUpdate(context.get(), text.empty() ? &kEmpty : static_cast<const void*>(text.data()), text.size()) != 1
        || EVP_DigestFinal_ex(context.get(), out.data(), &size) != 1)
        throw std::runtime_error("MD5 digest failed");
    return engine::to_hex(std::span<const std::uint8_t>(out.data(), size));
}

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
