#include "text/text_shaper_hooks.h"

#include "core/core_services.h"
#include "text/arabic_shaper.h"
#include "text/persian_shaper.h"

void install_text_shapers()
{
    CoreServices& services = CoreServices::get();
    services.shape_line = [](std::string_view text) { return ArabicShaper::ShapeText(text); };
    services.shape_wrapped = [](std::string_view text, int charsPerLine) {
        return PersianShaper::Fix(text, charsPerLine);
    };
}
