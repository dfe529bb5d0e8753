#pragma once
// What a purchase must pass before its pack is granted: the state "Purchased", a store signature
// over the purchase data that verifies against the app's public key, and an order id that was
// never granted before (kept in the preferences store, so it holds across runs).

#include <string>
#include <string_view>

namespace engine {
class PrefsStore;
}

// True when `signature_base64` is an RSA signature with SHA-1 of `data` by the key in
// `public_key_pem`. A malformed key or signature is a logged false.
bool VerifyStoreSignature(std::string_view data, std::string_view signature_base64, std::string_view public_key_pem);

// The order ids already granted.
class GrantedOrders {
public:
    explicit GrantedOrders(engine::PrefsStore& store) : store_(store) {}
    bool contains(const std::string& orderId) const;
    void add(const std::string& orderId);

private:
    engine::PrefsStore& store_;
};
