/*
 * Reads the authored font size once at start and derives every later size from it, so scaling
 * never compounds.
 */
#include "fx/theme_scaler_script.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace {

constexpr float kNarrowest = 0.9f;

} // namespace

void ThemeScalerScript::start()
{
    if (!isText)
        return;
    text_ = get_component<engine::Text>();
    if (text_)
        baseFontSize = static_cast<float>(text_->font_size());
    else
        engine::log_warning("ThemeScalerScript on '" + name() + "' has no text to scale");
}

void ThemeScalerScript::update()
{
    if (!isText || !text_)
        return;
    engine::Vec2 screen = engine::Engine::current().screen_size();
    float aspect = screen.x / screen.y;
    float factor = aspect < kNarrowest ? kNarrowest : aspect;
    // The cast drops the fraction: size 20 at 1920x1080 gives 35.56, set as 35.
    text_->set_font_size(static_cast<int>(baseFontSize * factor));
}
