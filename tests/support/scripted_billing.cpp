/*
 * Records each request, then posts the oldest event queued for its kind.
 */
#include "support/scripted_billing.h"

namespace test_support {

void ScriptedBilling::answer(Request request, engine::BillingEvent event)
{
    answers_[request].push_back(std::move(event));
}

void ScriptedBilling::made(Request request, std::vector<std::string> ids)
{
    made_.push_back({request, std::move(ids)});
    // A kind never scripted gets a new empty queue here and stays unanswered.
    auto& queue = answers_[request];
    if (queue.empty())
        return;
    post(std::move(queue.front()));
    queue.pop_front();
}

} // namespace test_support
