#pragma once
// The app's look, shared by the book's screens and the platform's: the palette, the type sizes
// and the corner radii. Screens take their colours, sizes and radii from here rather than
// writing their own numbers, so a change of look is made once.

#include "engine/core/math.h"

namespace palette {
// The platform's screens and the overlay. Teal, coral and lavender are deep enough for white
// captions on them and for captions in them on cream (5:1 and more); sun is light and takes ink.
inline constexpr engine::Color cream{0.984f, 0.965f, 0.925f, 1};
inline constexpr engine::Color ink{0.24f, 0.21f, 0.32f, 1};
inline constexpr engine::Color teal{0.16f, 0.42f, 0.40f, 1};
inline constexpr engine::Color coral{0.72f, 0.28f, 0.20f, 1};
inline constexpr engine::Color sun{0.965f, 0.784f, 0.373f, 1};
inline constexpr engine::Color lavender{0.40f, 0.32f, 0.64f, 1};
inline constexpr engine::Color shade{0.16f, 0.13f, 0.22f, 0.45f};

// The book's own screens (menu, pages, about) write their texts in an ink of their own, a
// shade warmer than the platform's.
inline constexpr engine::Color page_ink{0.29f, 0.23f, 0.32f, 1};
inline constexpr engine::Color dim{0.18f, 0.15f, 0.25f, 0.55f};
inline constexpr engine::Color frame{1.0f, 1.0f, 1.0f, 0.92f};
} // namespace palette

// Font sizes in reference pixels (the 540x960 portrait layout).
namespace type_size {
inline constexpr int title = 40;   // a screen's title
inline constexpr int heading = 34; // a dialog's or card's heading
inline constexpr int body = 30;    // messages and empty-list lines
inline constexpr int label = 26;   // names and values on rows and forms
inline constexpr int caption = 18; // the small lines of a row
} // namespace type_size

// Corner radii of rounded cards, rows and badges, in reference pixels.
namespace corner_radius {
inline constexpr float strip = 4;   // a thin band inside a card
inline constexpr float dot = 8;     // a rank's dot
inline constexpr float row = 10;    // a dashboard row
inline constexpr float line = 14;   // a league line
inline constexpr float tile = 16;   // a score tile, a cost chip, a league score line
inline constexpr float card = 18;   // a person's or a message's row card
inline constexpr float prize = 20;  // a prize box
inline constexpr float bubble = 22; // a chat bubble, a league history card
inline constexpr float panel = 24;  // a panel
inline constexpr float badge = 28;  // a reward badge
inline constexpr float sign = 36;   // a round sign
} // namespace corner_radius
