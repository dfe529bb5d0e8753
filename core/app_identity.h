#pragma once
// The app's own names, which the engine does not know: its data folder and its User-Agent. The
// server root is FromZomiq::URL. The app registers them with the engine at start-up.

namespace engine {
class Engine;
}

// The data folder's name under the user's data home.
inline constexpr const char* kAppFolderName = "storybook";
// The release, as the log's first line and the User-Agent give it.
inline constexpr const char* kAppRelease = "1.0";
inline constexpr const char* kAppUserAgent = "storybook/1.0";

// Gives the engine's HTTP client the app's User-Agent.
void RegisterAppIdentity(engine::Engine& engine);
