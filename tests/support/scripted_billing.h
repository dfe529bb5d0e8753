#pragma once
// A billing service for tests: it records every request and answers each with the event queued
// for that kind of request, if any (an unanswered request stays pending, as with a slow store).
// Events can also be sent unasked, as late answers. Behind the same interface as the real one.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/services/billing.h"

namespace test_support {

class ScriptedBilling final : public engine::BillingService {
public:
    enum class Request { SetUp, ProductDetails, Inventory, Purchase, Consume };
    struct Made {
        Request request;
        std::vector<std::string> product_ids; // the one id of a purchase or consume
    };

    // The next request of that kind is answered with `event` (on the following poll).
    void answer(Request request, engine::BillingEvent event);
    // Queues `event` now, whatever was asked.
    void send(engine::BillingEvent event) { post(std::move(event)); }
    const std::vector<Made>& requests() const { return made_; }

    void set_up() override { made(Request::SetUp, {}); }
    void query_product_details(const std::vector<std::string>& ids) override { made(Request::ProductDetails, ids); }
    void query_inventory(const std::vector<std::string>& ids) override { made(Request::Inventory, ids); }
    void purchase(const std::string& id) override { made(Request::Purchase, {id}); }
    void consume(const std::string& id) override { made(Request::Consume, {id}); }

private:
    void made(Request request, std::vector<std::string> ids);

    std::vector<Made> made_;
    std::map<Request, std::deque<engine::BillingEvent>> answers_;
};

} // namespace test_support
