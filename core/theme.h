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
// All but clear: a list's viewport or a dialog's blocker that takes taps and drags.
inline constexpr engine::Color veil{1, 1, 1, 0.01f};
inline constexpr engine::Color mint{0.86f, 0.94f, 0.92f, 1};       // the user's own chat bubbles
inline constexpr engine::Color teal_wash{0.357f, 0.659f, 0.627f, 0.16f}; // a dashboard row
inline constexpr engine::Color console{0.1f, 0.1f, 0.14f, 0.85f};   // the log panel
inline constexpr engine::Color backdrop{0.15f, 0.12f, 0.22f, 0.55f}; // behind an ad
// A league history row: a league lost, one still being played, the user's own scores.
inline constexpr engine::Color lost_tint{1, 0.5f, 0.5f, 1};
inline constexpr engine::Color playing_tint{0.5f, 1, 0.5f, 1};
inline constexpr engine::Color own_tint{0, 1, 0, 1};

// The book's own screens (menu, pages, about) write their texts in an ink of their own, a
// shade warmer than the platform's.
inline constexpr engine::Color page_ink{0.29f, 0.23f, 0.32f, 1};
inline constexpr engine::Color dim{0.18f, 0.15f, 0.25f, 0.55f};
inline constexpr engine::Color frame{1.0f, 1.0f, 1.0f, 0.92f};
inline constexpr engine::Color paper{0.98f, 0.96f, 0.92f, 1}; // the widget pages' and start screen's ground
inline constexpr engine::Color sand{0.93f, 0.90f, 0.84f, 1};  // a widget page's panel
inline constexpr engine::Color sky{0.86f, 0.92f, 0.97f, 1};   // a book page's frame
inline constexpr engine::Color denim{0.22f, 0.40f, 0.66f, 1}; // the menu's language buttons
inline constexpr engine::Color shine{1, 1, 1, 0.35f};         // the bar that runs over a locked book

// The start screen's own colours.
inline constexpr engine::Color title_ink{0.25f, 0.2f, 0.35f, 1};
inline constexpr engine::Color plain_ink{0.15f, 0.15f, 0.2f, 1};
inline constexpr engine::Color rose{0.6f, 0.2f, 0.25f, 1};
inline constexpr engine::Color tomato{0.9f, 0.4f, 0.3f, 1};
inline constexpr engine::Color amber{0.95f, 0.75f, 0.3f, 1};
inline constexpr engine::Color leaf{0.4f, 0.7f, 0.45f, 1};
inline constexpr engine::Color cornflower{0.35f, 0.55f, 0.85f, 1};
inline constexpr engine::Color royal{0.25f, 0.35f, 0.75f, 1};
} // namespace palette

// Font sizes in reference pixels (the 540x960 portrait layout).
namespace type_size {
inline constexpr int finale = 60;  // the last page's words
inline constexpr int dots = 72;    // the loading dots
inline constexpr int big = 44;     // the start screen's name, a round back sign's arrow
inline constexpr int display = 42; // the league screen's band title
inline constexpr int title = 40;   // a screen's title
inline constexpr int action = 38;  // the prize wheel's spin button
inline constexpr int banner = 36;  // a shop's title and amount, a league dialog's title
inline constexpr int heading = 34; // a dialog's or card's heading
inline constexpr int lead = 32;    // a card's title, a name on a panel, a loading line
inline constexpr int body = 30;    // messages and empty-list lines
inline constexpr int line = 28;    // a toast, a status line, an amount, a field's text
inline constexpr int label = 26;   // names and values on rows and forms
inline constexpr int detail = 24;  // a card's second line, a league's dates
inline constexpr int small = 22;   // a notice, a prize's lines, a name on a small row
inline constexpr int caption = 18; // the small lines of a row
inline constexpr int stamp = 17;   // a date on a message row
inline constexpr int fine = 14;    // the smallest lines of a dashboard row

// The dashboard's board is drawn at a smaller scale than the other screens.
namespace board {
inline constexpr int rank = 20;   // a rank's number
inline constexpr int name = 16;   // a name on a row, a card's name
inline constexpr int button = 15; // a card's button caption, a game's name
inline constexpr int date = 12;   // a date, a last log-in, a note
inline constexpr int detail = 11; // a league card's lines
inline constexpr int fine = 10;   // a game's description and version
} // namespace board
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
