/*
 * Builds ready-made widgets: each public maker creates an object under the given parent, adds its
 * components and children, and returns the part a screen goes on to use. Buttons, panels and input
 * fields share set_background, which can fall back to a generated rounded sprite; buttons and
 * input fields also share apply for their texts. Pointers between the parts, such as
 * scroll.content or field.caret, are set here once, so replacing one of those children means
 * setting its pointer again.
 */
#include "engine/ui/screen_kit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/placement.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

Object& stretched_child(Object& parent, std::string name, float inset = 0)
{
    Object& o = create_object(std::move(name), &parent);
    RectTransform& t = o.transform();
    t.stretch_to_parent();
    t.set_offset_min({inset, inset});
    t.set_offset_max({-inset, -inset});
    return o;
}

// An empty font name leaves the text's current font in place, while the other fields overwrite
// whatever was set before.
void apply(Text& t, const LabelLook& look)
{
    if (!look.font.empty())
        t.set_font(look.font);
    t.set_font_size(look.font_size);
    t.set_color(look.color);
    t.set_alignment(look.alignment);
    t.set_direction(look.direction);
    t.set_best_fit(look.min_size);
}

void set_background(Image& image, Color color, const SpritePtr& sprite, float corner_radius)
{
    image.set_color(color);
    // A given sprite wins over the radius; with neither, the image keeps its type and gets only
    // the colour.
    SpritePtr s = sprite ? sprite : corner_radius > 0 ? rounded_rect_sprite(corner_radius) : nullptr;
    if (s) {
        image.set_sprite(std::move(s));
        image.type = ImageType::Sliced;
    }
}

} // namespace

constexpr float kCaptionMargin = 10;

LabelButton make_button(Object& parent, std::string name, std::u16string caption, const ButtonLook& look)
{
    LabelButton b;
    b.object = &create_object(std::move(name), &parent);
    b.background = &b.object->add_component<Image>();
    set_background(*b.background, look.background, look.sprite, look.corner_radius);
    b.button = &b.object->add_component<Button>();
    LabelLook label = look.label;
    // Zero stands for an unset minimum and becomes 60% of the font size, so 30 gives 18. label is
    // a copy, so the caller's look is not changed.
    if (label.min_size == 0)
        label.min_size = label.font_size * 3 / 5;
    // The screens' label, over the button, in the look's font, direction and fit.
    b.label = &add_label(fill_parent("Label", *b.object), "", label.font_size, label.color, label.alignment);
    // Has to follow add_label, whose own best-fit minimum it replaces with the look's.
    apply(*b.label, label);
    b.label->set_text(std::move(caption));
    // Captions keep clear of the rounded ends.
    b.label->transform().set_offset_min({kCaptionMargin, 0});
    b.label->transform().set_offset_max({-kCaptionMargin, 0});
    return b;
}

ScrollList& make_scroll_list(Object& parent, std::string name, const ScrollListLook& look)
{
    Object& root = create_object(std::move(name), &parent);
    ScrollRect& scroll = root.add_component<ScrollRect>();
    bool vertical = look.axis == ListAxis::Vertical;
    scroll.vertical = vertical;
    scroll.horizontal = !vertical;

    Object& viewport = stretched_child(root, "Viewport");
    viewport.add_component<Image>().set_color(look.background);
    viewport.add_component<RectMask>();

    Object& content = create_object("Content", &viewport);
    RectTransform& ct = content.transform();
    // The content hangs from the viewport's top (or left) edge and spans its other axis.
    if (vertical) {
        // Both vertical anchors sit at the top, so with the zero size delta below the content
        // starts at the viewport's full width and no height.
        ct.set_anchors({0, 1}, {1, 1});
        ct.set_pivot({0.5f, 1});
    } else {
        ct.set_anchors({0, 0}, {0, 1});
        ct.set_pivot({0, 0.5f});
    }
    ct.set_size_delta({0, 0});
    ct.set_anchored_position({0, 0});
    scroll.content = &content;
    scroll.viewport = &viewport;
    ScrollList& list = root.add_component<ScrollList>();
    list.scroll = &scroll;
    list.viewport = &viewport;
    list.content = &content;
    list.axis = look.axis;
    list.spacing = look.spacing;
    list.padding = {look.padding, look.padding, look.padding, look.padding};
    return list;
}

InputField& make_input_field(Object& parent, std::string name, std::u16string placeholder, const InputFieldLook& look)
{
    Object& root = create_object(std::move(name), &parent);
    set_background(root.add_component<Image>(), look.background, look.sprite, look.corner_radius);
    InputField& field = root.add_component<InputField>();

    Text& hint = stretched_child(root, "Placeholder", look.inset).add_component<Text>();
    apply(hint, look.text);
    // Replaces the colour apply just set, which is the one for typed text.
    hint.set_color(look.placeholder_color);
    hint.set_text(std::move(placeholder));
    hint.set_raycast_target(false);

    Text& text = stretched_child(root, "Text", look.inset).add_component<Text>();
    apply(text, look.text);
    text.set_raycast_target(false);

    Object& caret = create_object("Caret", &text.object());
    Image& bar = caret.add_component<Image>();
    bar.set_color(look.caret_color);
    bar.set_raycast_target(false);
    // The caret starts disabled; the field receives its pointer below.
    bar.set_enabled(false);

    field.text_component = &text;
    field.placeholder = &hint;
    field.caret = &bar;
    return field;
}

// Draws a white square just large enough for four corners of radius r and a two-pixel middle: r =
// 8 gives 18 pixels, with corner centres at 8 and 10. The border of r on each side keeps the
// corners out of the stretched part when the image is sliced.
SpritePtr rounded_rect_sprite(float radius)
{
    int r = std::clamp(static_cast<int>(std::ceil(radius)), 1, 256);
    int size = 2 * r + 2;
    auto p = Picture::create(size, size, {255, 255, 255, 0});
    float centre_lo = static_cast<float>(r), centre_hi = static_cast<float>(size - r);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance past the corner circle, measured at the pixel's centre; a one-pixel ramp
            // smooths the edge.
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Between the two centres the distance is zero, so straight edges come from the same
            // formula as the corners.
            float dx = px < centre_lo ? centre_lo - px : px > centre_hi ? px - centre_hi : 0;
            float dy = py < centre_lo ? centre_lo - py : py > centre_hi ? py - centre_hi : 0;
            // For r = 8 the corner pixel is 7.5 off on both axes: 10.6 - 8 + 0.5 = 3.1, so its
            // alpha is 0. A pixel in the middle of an edge gives 7.5 - 8 + 0.5 = 0 and is fully
            // opaque.
            float out = std::sqrt(dx * dx + dy * dy) - static_cast<float>(r) + 0.5f;
            float a = std::clamp(1 - out, 0.0f, 1.0f);
            p->set_pixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))});
        }
    float b = static_cast<float>(r);
    return Sprite::create(p)->with_border({b, b, b, b});
}

Image& make_panel(Object& parent, std::string name, const PanelLook& look)
{
    Object& o = create_object(std::move(name), &parent);
    Image& image = o.add_component<Image>();
    set_background(image, look.color, look.sprite, look.corner_radius);
    return image;
}

} // namespace engine
