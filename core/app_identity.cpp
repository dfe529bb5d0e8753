#include "core/app_identity.h"

#include "engine/services/service_modules.h"

void RegisterAppIdentity(engine::Engine& engine)
{
    engine::HttpClient& client = engine.module<engine::HttpModule>().client();
    engine::HttpSettings settings = client.settings();
    settings.user_agent = kAppUserAgent;
    client.set_settings(std::move(settings));
}
