#include "core/core_services.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/files.h"

CoreServices& CoreServices::get()
{
    static CoreServices services;
    return services;
}

void CoreServices::reset() { get() = CoreServices{}; }

engine::PrefsStore& active_prefs()
{
    auto* store = CoreServices::get().prefs;
    if (!store)
        throw std::logic_error("the platform's preferences store is used before it was set");
    return *store;
}

bool has_active_prefs() { return CoreServices::get().prefs != nullptr; }

void request_app_quit()
{
    engine::log_warning("The platform asks the app to quit");
    if (const auto& quit = CoreServices::get().quit) {
        quit();
    } else if (auto* engine = engine::Engine::current_or_null()) {
        engine->request_quit();
    }
}

std::optional<std::string> load_text_resource(std::string_view resource_path)
{
    const std::filesystem::path relative(std::string(resource_path) + ".json");
    // Resource paths are the platform's own constants; refusing anything that could climb out
    // keeps it that way should one ever be built from data.
    for (const auto& part : relative)
        if (part == "..")
            return std::nullopt;
    if (relative.is_absolute())
        return std::nullopt;
    const auto file = CoreServices::get().content_dir / relative;
    if (!engine::file_exists(file))
        return std::nullopt;
    auto text = engine::read_text_file(file);
    if (!text) {
        engine::log_warning("Resource " + std::string(resource_path) + " is unreadable: " + text.error().message);
        return std::nullopt;
    }
    return std::move(*text);
}
