/*
 * Holds the signature check for a store's purchase and the record of orders already granted.
 * VerifyStoreSignature turns each failure into a logged false, and GrantedOrders keeps the ids as
 * one joined string in the preferences. contains() must be asked before add(), which appends
 * without looking for the id.
 */
#include "extras/purchase_check.h"

#include <string>

#include "core/text_list.h"
#include "engine/core/log.h"
#include "engine/services/crypto.h"
#include "engine/services/prefs.h"

namespace {

// Renaming this key would make contains() forget the orders stored under the old one.
constexpr const char* kGrantedOrdersKey = "ZQShopGrantedOrders";

} // namespace

bool VerifyStoreSignature(std::string_view data, std::string_view signature_base64, std::string_view public_key_pem)
{
    if (public_key_pem.empty()) {
        engine::log_error("the shop has no public key; the purchase cannot be verified");
        return false;
    }
    // The store wraps its Base64 over lines.
    std::string clean;
    for (char c : signature_base64)
        if (c != '\n' && c != '\r' && c != ' ')
            clean.push_back(c);
    auto signature = clean.empty() ? engine::Expected<engine::Bytes>(engine::make_error("empty")) : engine::base64_decode(clean);
    if (!signature) {
        engine::log_error("the purchase's signature is missing or not base64");
        return false;
    }
    // Only Valid yields true; Invalid falls out of the switch to the log below.
    switch (engine::verify_rsa_sha1(public_key_pem, data, *signature)) {
    case engine::SignatureCheck::Valid: return true;
    case engine::SignatureCheck::BadKey: engine::log_error("the shop's public key does not read"); return false;
    case engine::SignatureCheck::CannotCheck: engine::log_error("the purchase's signature cannot be checked"); return false;
    case engine::SignatureCheck::Invalid: break;
    }
    engine::log_error("the purchase's signature does not verify");
    return false;
}

bool GrantedOrders::contains(const std::string& orderId) const
{
    // add() puts the separator in front of each id, so the text can start with an empty entry,
    // which is passed over.
    for (const std::string& id : split_list(store_.get_string(kGrantedOrdersKey)))
        if (!id.empty() && id == orderId)
            return true;
    return false;
}

void GrantedOrders::add(const std::string& orderId)
{
    store_.set_string(kGrantedOrdersKey, store_.get_string(kGrantedOrdersKey) + kListSeparator + orderId);
}
