/*
 * Maps three font names onto two font files, then sets the engine's default font name.
 */
#include "app/app_fonts.h"

#include "engine/render/font_library.h"

void register_app_fonts(engine::FontLibrary& fonts)
{
    fonts.add_alias("Arial", "DejaVuSans.ttf");
    fonts.add_alias("LegacyRuntime", "DejaVuSans.ttf");
    fonts.add_alias("iransans", "NotoNaskhArabic-Regular.ttf");
    fonts.set_default_font("Arial.ttf");
}
