#pragma once
// The composites every screen repeats, built from the engine's parts in one call each: a button
// with a label, a scroll list fed from a row template, an input field with its placeholder, text
// and caret, and a panel with a nine-slice background that grows with its content. Each returns
// its parts so a screen can restyle or wire them; the caller places the root object. A label of
// its own is placement.h's `add_label` on a placed part. Not a theme system: looks are plain
// fields with the app's calm defaults.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"

namespace engine {

class Button;
class Image;
class InputField;

struct LabelLook {
    std::string font; // empty: the library's default font
    int font_size = 30;
    Color color{0.15f, 0.15f, 0.2f, 1};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    TextDirection direction = TextDirection::LeftToRight;
    // Best fit down to this size (0: none). Button captions fit from 60% of their size unless set.
    int min_size = 0;
};

struct ButtonLook {
    Color background{0.25f, 0.35f, 0.75f, 1}; // white captions on it at 5:1 and more
    // A nine-slice sprite; without one, a rounded rectangle of `corner_radius` (0: square).
    SpritePtr sprite;
    float corner_radius = 24;
    LabelLook label{.font_size = 32, .color = Color::white()};
};

struct LabelButton {
    Object* object = nullptr;
    Button* button = nullptr;
    Image* background = nullptr;
    Text* label = nullptr;
};

// A button whose label fills it, less a margin at each side, and shrinks to fit it (taps pass
// through the label to the button).
LabelButton make_button(Object& parent, std::string name, std::u16string caption, const ButtonLook& look = {});

struct ScrollListLook {
    ListAxis axis = ListAxis::Vertical;
    float spacing = 12;
    float padding = 12;
    Color background = Color::clear(); // the viewport's; it also takes the wheel and drags
};

// A scroll view with a masked viewport whose content holds a ScrollList's rows (scroll_list.h);
// the list's object is the scroll view.
ScrollList& make_scroll_list(Object& parent, std::string name, const ScrollListLook& look = {});

struct InputFieldLook {
    Color background{1, 1, 1, 1};
    // As for buttons.
    SpritePtr sprite;
    float corner_radius = 16;
    LabelLook text{.font_size = 28, .alignment = TextAnchor::MiddleLeft};
    Color placeholder_color{0.36f, 0.36f, 0.41f, 1}; // 6:1 on white
    Color caret_color{0.15f, 0.15f, 0.2f, 1};
    float inset = 16; // between the box's edges and its text
};

// An input field: a box with the text, the placeholder (shown while empty) and the caret.
InputField& make_input_field(Object& parent, std::string name, std::u16string placeholder, const InputFieldLook& look = {});

// A panel whose nine-slice background grows with it; without a sprite it is a rounded
// rectangle of `corner_radius`.
struct PanelLook {
    Color color{1, 1, 1, 1};
    SpritePtr sprite;
    float corner_radius = 24;
};

Image& make_panel(Object& parent, std::string name, const PanelLook& look = {});

// A white rounded rectangle with nine-slice borders of its radius (edges smoothed), tinted by
// the image that shows it.
SpritePtr rounded_rect_sprite(float radius);

} // namespace engine
