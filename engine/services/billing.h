#pragma once
// The app store's in-app billing service as the shop sees it: five requests (set up, product
// details, inventory, purchase, consume), each answered later by one of ten events, delivered on
// the main loop from poll(). On the desktop there is no store: DesktopBilling answers every
// request with its failure event. Not a purchase verifier: granting is the shop's business.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// One product as the store describes it.
struct BillingProductDetails {
    std::string title;
    std::string price;
    std::string type;
    std::string description;
    std::string productId;
};

enum class BillingPurchaseState { Purchased = 0, Canceled = 1, Refunded = 2 };
// "Purchased", "Canceled" or "Refunded".
const char* to_string(BillingPurchaseState state);

// One purchase as the store reports it.
struct BillingPurchase {
    std::string packageName;
    std::string orderId;
    std::string productId;
    std::string developerPayload;
    std::string type;
    std::int64_t purchaseTime = 0;
    BillingPurchaseState purchaseState = BillingPurchaseState::Purchased;
    std::string purchaseToken;
    std::string signature;
    std::string originalJson;
};

enum class BillingEventKind {
    BillingSupported,
    BillingNotSupported,       // message
    ProductDetailsSucceeded,   // details
    ProductDetailsFailed,      // message
    InventorySucceeded,        // purchases, details
    InventoryFailed,           // message
    PurchaseSucceeded,         // purchase
    PurchaseFailed,            // message
    ConsumeSucceeded,          // purchase
    ConsumeFailed,             // message
};
const char* to_string(BillingEventKind kind);

// One answer of the service; only the fields its kind names are meaningful.
struct BillingEvent {
    BillingEventKind kind = BillingEventKind::BillingSupported;
    std::string message;
    std::vector<BillingProductDetails> details;
    std::vector<BillingPurchase> purchases;
    BillingPurchase purchase;

    static BillingEvent supported();
    static BillingEvent failure(BillingEventKind kind, std::string message);
    static BillingEvent product_details(std::vector<BillingProductDetails> details);
    static BillingEvent inventory(std::vector<BillingPurchase> purchases, std::vector<BillingProductDetails> details);
    static BillingEvent purchased(BillingPurchase purchase);
    static BillingEvent consumed(BillingPurchase purchase);
};

// The ten answer events. A listener sets the ones it wants; the others are ignored.
struct BillingListener {
    std::function<void()> on_billing_supported;
    std::function<void(const std::string& message)> on_billing_not_supported;
    std::function<void(const std::vector<BillingProductDetails>&)> on_product_details_succeeded;
    std::function<void(const std::string& message)> on_product_details_failed;
    std::function<void(const std::vector<BillingPurchase>&, const std::vector<BillingProductDetails>&)>
        on_inventory_succeeded;
    std::function<void(const std::string& message)> on_inventory_failed;
    std::function<void(const BillingPurchase&)> on_purchase_succeeded;
    std::function<void(const std::string& message)> on_purchase_failed;
    std::function<void(const BillingPurchase&)> on_consume_succeeded;
    std::function<void(const std::string& message)> on_consume_failed;
};

class BillingService {
public:
    virtual ~BillingService();

    // The requests. Each is answered by a later event, never from inside the call.
    virtual void set_up() = 0;
    virtual void query_product_details(const std::vector<std::string>& product_ids) = 0;
    virtual void query_inventory(const std::vector<std::string>& product_ids) = 0;
    virtual void purchase(const std::string& product_id) = 0;
    virtual void consume(const std::string& product_id) = 0;

    // Listeners get every event dispatched while they are subscribed, in subscription order.
    // The id is for unsubscribe; a listener removed during dispatch gets nothing further.
    int subscribe(BillingListener listener);
    void unsubscribe(int id);

    // Delivers the events queued before this call, in order. Call once per frame on the main
    // thread; events queued by a listener wait for the next call.
    void poll();
    std::size_t queued_events() const { return queue_.size(); }

protected:
    // Queues an answer for the next poll.
    void post(BillingEvent event);

private:
    void deliver(const BillingListener& listener, const BillingEvent& event);

    std::deque<BillingEvent> queue_;
    std::map<int, BillingListener> listeners_;
    int next_id_ = 1;
};

// The text of every answer on a platform without an app store.
inline constexpr const char* kBillingNotSupportedMessage = "In-app billing is not supported on this device.";

// The desktop's service: every request is answered by its failure event with
// kBillingNotSupportedMessage (set-up by "billing not supported").
class DesktopBilling final : public BillingService {
public:
    void set_up() override;
    void query_product_details(const std::vector<std::string>& product_ids) override;
    void query_inventory(const std::vector<std::string>& product_ids) override;
    void purchase(const std::string& product_id) override;
    void consume(const std::string& product_id) override;
};

} // namespace engine
