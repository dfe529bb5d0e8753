/*
 * Assembles the parts of an account screen: a builder places a named object under its parent, puts
 * the component on it and returns a reference, so the caller can adjust the result. account_screen
 * comes first, because it initialises Zomiq and makes the root that the other builders can take as
 * parent. Labels and captions start out empty and get their words from a language key through
 * show_key, so a caption is fitted only after that call.
 */
#include "shell/account_kit.h"

#include "core/zomiq.h"
#include "engine/core/object.h"
#include "engine/core/utf.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/screen_kit.h"
#include "engine/ui/text.h"
#include "shell/overlay_kit.h"
#include "shell/screen_texts.h"
#include "text/typed_text.h"

engine::Object& account_screen(const std::string& titleKey)
{
    Zomiq::init();
    engine::Object& root = screen_root();
    engine::Object& band = screen_band(root, 150);
    // The -10 sets the title 10 units below the middle of the band.
    engine::Text& title = key_label(band, "Title", titleKey, -10, {420, 70}, type_size::title);
    title.set_color(engine::Color::white());
    return root;
}

engine::Object& account_card(const std::string& name, engine::Object& parent, float y, engine::Vec2 size)
{
    engine::Object& card = place(name, parent, {{0.5f, 0.5f}, {0, y}, size});
    card.add_component<engine::Image>().set_sprite(overlay_picture("dialog_panel"));
    return card;
}

engine::Text& key_label(engine::Object& parent, const std::string& name, const std::string& key, float y,
                        engine::Vec2 size, int fontSize)
{
    engine::Object& o = place(name, parent, {{0.5f, 0.5f}, {0, y}, size});
    engine::Text& label = add_label(o, "", fontSize);
    show_key(&label, key);
    return label;
}

engine::InputField& key_field(engine::Object& parent, const std::string& name, const std::string& placeholderKey,
                              float y, FieldKind kind)
{
    engine::InputFieldLook look;
    look.background = engine::Color::white();
    look.text.font_size = type_size::line;
    look.text.color = palette::ink;
    // A long hint or name shrinks on its one line rather than leaving the box.
    look.text.min_size = 14;
    look.inset = 12;
    const bool rtl = right_to_left_language();
    // Alignment and direction go into the look before make_input_field receives it; a
    // left-to-right language keeps the look's defaults.
    if (rtl) {
        look.text.alignment = engine::TextAnchor::MiddleRight;
        look.text.direction = engine::TextDirection::RightToLeft;
    }
    engine::InputField& field = engine::make_input_field(parent, name, u"", look);
    place(field.object(), {{0.5f, 0.5f}, {0, y}, {400, 68}});
    show_key(field.placeholder.get(), placeholderKey);
    field.placeholder->set_color(look.placeholder_color);
    // The hint may run past its box in principle, but best fit shrinks it first, down to 14, the
    // same floor as the typed text.
    field.placeholder->set_horizontal_overflow(engine::HorizontalOverflow::Overflow);
    field.placeholder->set_best_fit(14);
    // A password field gets its content type and skips the display by script that plain text
    // fields need for Persian and Arabic.
    if (kind == FieldKind::Password)
        field.content_type = engine::ContentType::Password;
    else
        show_typed_by_script(field);
    return field;
}

engine::Button& key_button(engine::Object& parent, const std::string& name, const std::string& key,
                           engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, engine::Color tint,
                           std::function<void()> action)
{
    engine::Object& o = place(name, parent, {anchor, position, size});
    engine::Text& caption = add_picture_button(o, "button", tint, "", type_size::body);
    show_key(&caption, key);
    // Fitting needs the translated words, so it follows show_key. It replaces the body size given
    // above with at most 30 and goes down to 16.
    fit_caption(caption, 30, 16);
    engine::Button& button = *o.get_component<engine::Button>();
    bind_click(button, std::move(action));
    return button;
}

void fit_caption(engine::Text& label, int largest, int smallest)
{
    // The largest size is set first because the fitting starts from it and only has to shrink.
    label.set_font_size(largest);
    // A little air at each end, so a caption never touches its button's rim.
    fit_caption_inside(label, 8, smallest);
}
