/*
 * Checks how billing answers travel from a request to the listeners. Requests and send() only put
 * events in a queue, and poll() hands them to whoever is subscribed at that moment. DesktopBilling
 * answers each request tested here with "not supported", while ScriptedBilling gives the answers a
 * test has set up beforehand. The recording listener turns each answer into a line of text, so one
 * comparison of vectors checks content, order and count together.
 */
#include "engine/services/billing.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/scripted_billing.h"

namespace {

using engine::BillingEvent;
using engine::BillingEventKind;
using test_support::ScriptedBilling;

// A listener that writes every event it gets as one line.
engine::BillingListener recorder(std::vector<std::string>& lines)
{
    // The callbacks keep a reference to lines, so the vector has to outlive every poll that can
    // reach this listener.
    engine::BillingListener l;
    // Builds the callback for events that carry just a message. The inner lambda copies the
    // pointer what, which stays valid because string literals live as long as the program.
    auto text = [&lines](const char* what) {
        return [&lines, what](const std::string& message) { lines.push_back(std::string(what) + ": " + message); };
    };
    l.on_billing_supported = [&lines] { lines.push_back("supported"); };
    l.on_billing_not_supported = text("not supported");
    l.on_product_details_succeeded = [&lines](const std::vector<engine::BillingProductDetails>& details) {
        std::string line = "details:";
        // Two products give a line such as "details: gems5=$1 coins100=$2", in the order in which
        // they arrived.
        for (const auto& d : details)
            line += " " + d.productId + "=" + d.price;
        lines.push_back(line);
    };
    l.on_product_details_failed = text("details failed");
    l.on_inventory_succeeded = [&lines](const std::vector<engine::BillingPurchase>& owned,
                                   const std::vector<engine::BillingProductDetails>& details) {
        lines.push_back("inventory: " + std::to_string(owned.size()) + " owned, " + std::to_string(details.size()) + " details");
    };
    l.on_inventory_failed = text("inventory failed");
    l.on_purchase_succeeded = [&lines](const engine::BillingPurchase& p) {
        lines.push_back("purchased: " + p.productId + " " + engine::to_string(p.purchaseState));
    };
    l.on_purchase_failed = text("purchase failed");
    l.on_consume_succeeded = [&lines](const engine::BillingPurchase& p) { lines.push_back("consumed: " + p.productId); };
    l.on_consume_failed = text("consume failed");
    return l;
}

TEST(DesktopBilling, EveryRequestIsAnsweredNotSupportedOnTheNextPoll)
{
    engine::DesktopBilling billing;
    std::vector<std::string> lines;
    billing.subscribe(recorder(lines));
    billing.set_up();
    billing.query_product_details({"gems5", "coins100"});
    billing.query_inventory({"gems5"});
    billing.purchase("gems5");
    billing.consume("gems5");
    EXPECT_TRUE(lines.empty()); // never from inside a request
    billing.poll();
    const std::string m = engine::kBillingNotSupportedMessage;
    // One line per request, in the order the requests were made; set_up() is the one answered by
    // the plain "not supported".
    EXPECT_EQ(lines, (std::vector<std::string>{"not supported: " + m, "details failed: " + m, "inventory failed: " + m,
                         "purchase failed: " + m, "consume failed: " + m}));
    billing.poll();
    // The first poll emptied the queue, so a second one repeats nothing.
    EXPECT_EQ(lines.size(), 5u);
}

TEST(BillingDispatch, OnlySubscribedListenersHearAnswers)
{
    ScriptedBilling billing;
    std::vector<std::string> first, second;
    const int a = billing.subscribe(recorder(first));
    billing.subscribe(recorder(second));
    billing.send(BillingEvent::supported());
    billing.poll();
    EXPECT_EQ(first, std::vector<std::string>{"supported"});
    EXPECT_EQ(second, std::vector<std::string>{"supported"});

    // A scene that ended has unsubscribed: the late answer reaches only the other listener.
    billing.send(BillingEvent::failure(BillingEventKind::PurchaseFailed, "late"));
    // Unsubscribing after the event was queued but before the poll shows that the receivers are
    // chosen on delivery, not when the event is sent.
    billing.unsubscribe(a);
    billing.poll();
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.back(), "purchase failed: late");
}

TEST(BillingDispatch, ListenersMayChangeThingsWhileBeingCalled)
{
    ScriptedBilling billing;
    std::vector<std::string> lines;
    // Captured by reference because the first listener must be subscribed before the victim has an
    // id; the real value is filled in before the poll.
    int victim = 0;
    // Its other callbacks stay empty although it is still subscribed when the inventory failure
    // arrives in the second poll. That must not keep the third listener from hearing it.
    engine::BillingListener first;
    first.on_billing_supported = [&] {
        // Both calls change the billing object in the middle of its dispatch, and they come before
        // the throw, which ends the callback.
        billing.unsubscribe(victim);
        billing.send(BillingEvent::failure(BillingEventKind::InventoryFailed, "queued from a listener"));
        throw std::runtime_error("broken listener");
    };
    billing.subscribe(first);
    // The order of subscribing matters: the victim comes after the listener that removes it, and
    // the third after the one that throws.
    victim = billing.subscribe(recorder(lines));
    std::vector<std::string> third;
    billing.subscribe(recorder(third));

    // Keeps the log off stderr during the poll in which a listener throws; it is turned on again
    // straight afterwards.
    engine::set_log_to_stderr(false);
    billing.send(BillingEvent::supported());
    billing.poll();
    engine::set_log_to_stderr(true);
    EXPECT_TRUE(lines.empty());                           // removed before its turn
    EXPECT_EQ(third, std::vector<std::string>{"supported"}); // the exception did not stop dispatch
    // The event sent from the callback was not delivered in the same poll, so a listener that
    // answers every event with another cannot keep a single poll running forever.
    EXPECT_EQ(billing.queued_events(), 1u);               // waits for the next poll
    billing.poll();
    EXPECT_EQ(third.back(), "inventory failed: queued from a listener");
}

TEST(ScriptedBilling, RecordsRequestsAndAnswersAsScripted)
{
    ScriptedBilling billing;
    std::vector<std::string> lines;
    billing.subscribe(recorder(lines));
    billing.answer(ScriptedBilling::Request::SetUp, BillingEvent::supported());
    // The second value of each entry is the price and the last one the product id, as the expected
    // details line shows.
    billing.answer(ScriptedBilling::Request::ProductDetails,
        BillingEvent::product_details({{"5 gems", "$1", "inapp", "", "gems5"}, {"100 coins", "$2", "inapp", "", "coins100"}}));
    engine::BillingPurchase bought;
    bought.productId = "gems5";
    // Too large for 32 bits, so the field has to be wider than that.
    bought.purchaseTime = 1700000000123;
    // Scripted twice because purchase() is called twice below, and each call is expected to bring
    // one "purchased" line.
    billing.answer(ScriptedBilling::Request::Purchase, BillingEvent::purchased(bought));
    billing.answer(ScriptedBilling::Request::Purchase, BillingEvent::purchased(bought));

    billing.set_up();
    billing.query_product_details({"gems5", "coins100"});
    billing.purchase("gems5");
    billing.purchase("gems5");
    billing.query_inventory({"gems5"}); // nothing scripted: stays pending
    billing.poll();
    EXPECT_EQ(lines, (std::vector<std::string>{"supported", "details: gems5=$1 coins100=$2", "purchased: gems5 Purchased",
                         "purchased: gems5 Purchased"}));
    // The unanswered inventory request is recorded like the others, in call order: index 1 is the
    // product query and index 4 the inventory.
    ASSERT_EQ(billing.requests().size(), 5u);
    EXPECT_EQ(billing.requests()[1].product_ids, (std::vector<std::string>{"gems5", "coins100"}));
    EXPECT_EQ(billing.requests()[4].request, ScriptedBilling::Request::Inventory);
    // A request with no scripted answer leaves nothing in the queue, so later polls have nothing
    // to deliver for it.
    EXPECT_EQ(billing.queued_events(), 0u);
}

} // namespace
