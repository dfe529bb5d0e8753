#include "text/text_shaper_hooks.h"

#include <string>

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
    // The shapers keep working buffers for each thread. Making one registers its clean-up with
    // the C library, which waits while another thread loads a shared library (as the app does
    // from its start): this thread's are made now, before any such load.
    std::u16string scratch;
    ArabicShaper::ShapeText(u"\u0644\u0627", scratch);
    PersianShaper::Fix(u"\u0644\u0627", 0, scratch);
}
