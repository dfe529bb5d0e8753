#include "extras/purchase_check.h"

#include <memory>
#include <vector>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "core/text_list.h"
#include "engine/core/log.h"
#include "engine/services/prefs.h"

namespace {

constexpr const char* kGrantedOrdersKey = "ZQShopGrantedOrders";

struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

bool decode_base64(std::string_view text, std::vector<unsigned char>& out)
{
    std::string clean;
    for (char c : text)
        if (c != '\n' && c != '\r' && c != ' ')
            clean.push_back(c);
    if (clean.empty() || clean.size() % 4 != 0)
        return false;
    out.assign(clean.size() / 4 * 3, 0);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                  static_cast<int>(clean.size()));
    if (n < 0)
        return false;
    std::size_t padding = 0;
    if (clean.back() == '=')
        padding = clean[clean.size() - 2] == '=' ? 2 : 1;
    out.resize(static_cast<std::size_t>(n) - padding);
    return true;
}

} // namespace

bool VerifyStoreSignature(std::string_view data, std::string_view signature_base64, std::string_view public_key_pem)
{
    if (public_key_pem.empty()) {
        engine::log_error("the shop has no public key; the purchase cannot be verified");
        return false;
    }
    std::vector<unsigned char> signature;
    if (!decode_base64(signature_base64, signature)) {
        engine::log_error("the purchase's signature is missing or not base64");
        return false;
    }
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(public_key_pem.data(), static_cast<int>(public_key_pem.size())));
    std::unique_ptr<EVP_PKEY, KeyFree> key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key) {
        engine::log_error("the shop's public key does not read");
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1) {
        engine::log_error("the purchase's signature cannot be checked");
        return false;
    }
    const int ok = EVP_DigestVerify(ctx.get(), signature.data(), signature.size(),
                                    reinterpret_cast<const unsigned char*>(data.data()), data.size());
    if (ok != 1) {
        engine::log_error("the purchase's signature does not verify");
        return false;
    }
    return true;
}

bool GrantedOrders::contains(const std::string& orderId) const
{
    for (const std::string& id : split_list(store_.get_string(kGrantedOrdersKey)))
        if (!id.empty() && id == orderId)
            return true;
    return false;
}

void GrantedOrders::add(const std::string& orderId)
{
    store_.set_string(kGrantedOrdersKey, store_.get_string(kGrantedOrdersKey) + kListSeparator + orderId);
}
