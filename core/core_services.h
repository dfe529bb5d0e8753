#pragma once
// What the platform core uses of the app around it but does not own: the process's one
// preferences store, the folder its text resources are read from, and the app's quit request.
// The app sets them at start-up and tests set them per test; this is the only place core/ reaches
// them from, so nothing else keeps its own pointer to the store.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class PrefsStore;
}

// The pictures under content/ are drawn at twice the density of the 540 x 960 layout (two pixels
// a unit), so they stay sharp on a window twice as large; their sprites are loaded at this.
inline constexpr float kContentPixelsPerUnit = 2;

struct CoreServices {
    // Not owned; must outlive its use here. Null until the app or a test sets it.
    engine::PrefsStore* prefs = nullptr;
    // Text resources ("ZomiqLangs/lang_en") are files here with ".json" appended.
    std::filesystem::path content_dir = "content";
    // Asks the app to quit. Empty: the running engine is asked, if there is one.
    std::function<void()> quit;
    // The right-to-left shapers live above the core (text/); the app installs them at start-up
    // (install_text_shapers). Single-line shaping, and shaping with wrapping at a line width.
    // Empty: texts are shown unshaped.
    std::function<std::string(std::string_view)> shape_line;
    std::function<std::string(std::string_view, int)> shape_wrapped;
    // The key the saved password hash and login token are enciphered under (secret_prefs.h);
    // empty until first needed. Never logged.
    std::string installation_key;

    static CoreServices& get();
    static void reset();
};

// The active store. Using the platform's preferences before a store is set is a programming
// error and throws std::logic_error.
engine::PrefsStore& active_prefs();
bool has_active_prefs();

// Asks the app to quit at the end of the frame. Deletes nothing.
void request_app_quit();

// The text of a resource by its path, or nothing when it is missing or unreadable (logged).
std::optional<std::string> load_text_resource(std::string_view resource_path);
