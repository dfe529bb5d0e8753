/*
 * Turns billing requests into queued events and hands them to listeners later, from poll(). A
 * service builds an event with one of the BillingEvent factories and posts it; poll() takes the
 * queue, and deliver() calls the handler that fits the event's kind. The queue and the listener
 * map are plain members without a lock, so posting, subscribing and polling belong on one thread.
 * DesktopBilling answers its requests by posting failures.
 */
#include "engine/services/billing.h"

#include <exception>

#include "engine/core/log.h"

namespace engine {

const char* to_string(BillingPurchaseState state)
{
    switch (state) {
    case BillingPurchaseState::Purchased: return "Purchased";
    case BillingPurchaseState::Canceled: return "Canceled";
    case BillingPurchaseState::Refunded: return "Refunded";
    }
    // Reached only by a value outside the enumerators, such as 3 made by a cast. With no default
    // case, a compiler can warn when a new state is left out.
    return "?";
}

const char* to_string(BillingEventKind kind)
{
    switch (kind) {
    case BillingEventKind::BillingSupported: return "billing supported";
    case BillingEventKind::BillingNotSupported: return "billing not supported";
    case BillingEventKind::ProductDetailsSucceeded: return "product details succeeded";
    case BillingEventKind::ProductDetailsFailed: return "product details failed";
    case BillingEventKind::InventorySucceeded: return "inventory succeeded";
    case BillingEventKind::InventoryFailed: return "inventory failed";
    case BillingEventKind::PurchaseSucceeded: return "purchase succeeded";
    case BillingEventKind::PurchaseFailed: return "purchase failed";
    case BillingEventKind::ConsumeSucceeded: return "consume succeeded";
    case BillingEventKind::ConsumeFailed: return "consume failed";
    }
    return "?";
}

// Relies on BillingEvent's default kind being BillingSupported; if that default changes, the kind
// must be set here.
BillingEvent BillingEvent::supported() { return {}; }

// The kind is not checked. With PurchaseSucceeded, deliver() would hand out an empty purchase and
// drop the message, so pass a kind whose handler takes a message.
BillingEvent BillingEvent::failure(BillingEventKind kind, std::string message)
{
    BillingEvent event;
    event.kind = kind;
    event.message = std::move(message);
    return event;
}

BillingEvent BillingEvent::product_details(std::vector<BillingProductDetails> details)
{
    BillingEvent event;
    event.kind = BillingEventKind::ProductDetailsSucceeded;
    event.details = std::move(details);
    return event;
}

BillingEvent BillingEvent::inventory(std::vector<BillingPurchase> purchases, std::vector<BillingProductDetails> details)
{
    BillingEvent event;
    event.kind = BillingEventKind::InventorySucceeded;
    event.purchases = std::move(purchases);
    event.details = std::move(details);
    return event;
}

BillingEvent BillingEvent::purchased(BillingPurchase purchase)
{
    BillingEvent event;
    event.kind = BillingEventKind::PurchaseSucceeded;
    event.purchase = std::move(purchase);
    return event;
}

BillingEvent BillingEvent::consumed(BillingPurchase purchase)
{
    BillingEvent event;
    event.kind = BillingEventKind::ConsumeSucceeded;
    event.purchase = std::move(purchase);
    return event;
}

BillingService::~BillingService() = default;

// Ids count up from 1 and are not reused, so the map's key order is the subscription order. A
// listener added during poll() misses the event in progress but gets the later ones of that batch.
int BillingService::subscribe(BillingListener listener)
{
    const int id = next_id_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void BillingService::unsubscribe(int id) { listeners_.erase(id); }

void BillingService::post(BillingEvent event) { queue_.push_back(std::move(event)); }

void BillingService::poll()
{
    std::deque<BillingEvent> events;
    // Swapping leaves queue_ empty for whatever handlers post, so the loop ends: with 2 events
    // queued and a handler posting a third, this call delivers 2 and 1 waits.
    events.swap(queue_);
    for (const BillingEvent& event : events) {
        // Collected afresh for each event, since a handler may change listeners_ and so invalidate
        // an iterator into it.
        std::vector<int> ids;
        for (const auto& [id, listener] : listeners_)
            ids.push_back(id);
        for (int id : ids) {
            // A listener may have unsubscribed itself or another one in the meantime.
            auto it = listeners_.find(id);
            if (it == listeners_.end())
                continue;
            BillingListener listener = it->second; // survives an unsubscribe from inside
            // Caught per listener, so one that throws does not keep the event from the others or
            // lose the rest of the batch, which has already left queue_.
            try {
                deliver(listener, event);
            } catch (const std::exception& e) {
                log_error(std::string("Billing listener failed on ") + to_string(event.kind) + ": " + e.what());
            } catch (...) {
                log_error(std::string("Billing listener failed on ") + to_string(event.kind));
            }
        }
    }
}

void BillingService::deliver(const BillingListener& l, const BillingEvent& e)
{
    // Calling an unset std::function throws, so handlers are tested first; this does it for the
    // kinds that carry a message.
    auto with_message = [&](const std::function<void(const std::string&)>& handler) {
        if (handler)
            handler(e.message);
    };
    switch (e.kind) {
    case BillingEventKind::BillingSupported:
        if (l.on_billing_supported)
            l.on_billing_supported();
        break;
    case BillingEventKind::BillingNotSupported: with_message(l.on_billing_not_supported); break;
    case BillingEventKind::ProductDetailsSucceeded:
        if (l.on_product_details_succeeded)
            l.on_product_details_succeeded(e.details);
        break;
    case BillingEventKind::ProductDetailsFailed: with_message(l.on_product_details_failed); break;
    case BillingEventKind::InventorySucceeded:
        if (l.on_inventory_succeeded)
            l.on_inventory_succeeded(e.purchases, e.details);
        break;
    case BillingEventKind::InventoryFailed: with_message(l.on_inventory_failed); break;
    case BillingEventKind::PurchaseSucceeded:
        if (l.on_purchase_succeeded)
            l.on_purchase_succeeded(e.purchase);
        break;
    case BillingEventKind::PurchaseFailed: with_message(l.on_purchase_failed); break;
    case BillingEventKind::ConsumeSucceeded:
        if (l.on_consume_succeeded)
            l.on_consume_succeeded(e.purchase);
        break;
    case BillingEventKind::ConsumeFailed: with_message(l.on_consume_failed); break;
    }
}

void DesktopBilling::set_up()
{
    post(BillingEvent::failure(BillingEventKind::BillingNotSupported, kBillingNotSupportedMessage));
}

// One failure answers the whole list, however many ids it holds, even none.
void DesktopBilling::query_product_details(const std::vector<std::string>&)
{
    post(BillingEvent::failure(BillingEventKind::ProductDetailsFailed, kBillingNotSupportedMessage));
}

void DesktopBilling::query_inventory(const std::vector<std::string>&)
{
    post(BillingEvent::failure(BillingEventKind::InventoryFailed, kBillingNotSupportedMessage));
}

// The event holds no product id, so two purchases before a poll give two equal failures.
void DesktopBilling::purchase(const std::string&)
{
    post(BillingEvent::failure(BillingEventKind::PurchaseFailed, kBillingNotSupportedMessage));
}

void DesktopBilling::consume(const std::string&)
{
    post(BillingEvent::failure(BillingEventKind::ConsumeFailed, kBillingNotSupportedMessage));
}

} // namespace engine
