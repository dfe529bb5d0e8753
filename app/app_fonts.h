#pragma once
// The font names the app's screens and the platform use, registered with the engine at start-up:
// the engine itself knows only the installed fonts by their own names.

namespace engine {
class FontLibrary;
}

// "Arial.ttf" (also the default for labels that name no font), "LegacyRuntime" and the Persian
// font "Fonts/iransans", mapped onto the fonts the install script brings.
void register_app_fonts(engine::FontLibrary& fonts);
