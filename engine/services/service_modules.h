#pragma once
// The services that move forward once per frame, as engine modules: the HTTP client and the
// billing bridge are polled at the start of each frame, on the main thread, so callbacks and
// routines waiting on them resume there. Reach them with Engine::current().module<...>().

#include <memory>

#include "engine/core/engine.h"
#include "engine/services/billing.h"
#include "engine/services/http.h"

namespace engine {

class HttpModule : public Module {
public:
    explicit HttpModule(Engine&) {}
    HttpClient& client() { return client_; }
    void on_phase(Phase phase) override
    {
        if (phase == Phase::FrameStart)
            client_.poll();
    }

private:
    HttpClient client_;
};

// The desktop bridge until something else is installed (tests put a scripted double here).
class BillingModule : public Module {
public:
    explicit BillingModule(Engine&) : service_(std::make_unique<DesktopBilling>()) {}
    BillingService& service() { return *service_; }
    void set_service(std::unique_ptr<BillingService> service) { service_ = std::move(service); }
    void on_phase(Phase phase) override
    {
        if (phase == Phase::FrameStart)
            service_->poll();
    }

private:
    std::unique_ptr<BillingService> service_;
};

} // namespace engine
