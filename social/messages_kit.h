#pragma once
// Pieces the friends and messages screens share: the screen's canvas with its title band and
// Back button, a scroll list whose rows the screen places itself, row copies, a loading cover,
// an alert panel, and the small dialogs these screens show.

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace engine {
class Button;
class Image;
class InputField;
class ScrollList;
} // namespace engine

namespace social {

// Rows of the lists stand 60 units apart.
inline constexpr float kRowSpacing = 60;

struct ScreenFrame {
    engine::Object* root = nullptr;
    engine::Object* body = nullptr; // the area below the title band
    engine::Button* back = nullptr;
    engine::Text* title = nullptr;
};

// A platform screen: canvas, cream background, a teal band with the translated title and a Back
// button for the screen to bind.
ScreenFrame make_screen(const std::string& titleKey);

// A scroll view filling `area` from `top` down to `bottom` (insets), with a ScrollList on it;
// returns its content.
engine::Object& make_list(engine::Object& area, const std::string& name, float top, float bottom);

// The list of a scroll view made by make_list, from its content.
engine::ScrollList* list_of(engine::Object& content);

// Shows `count` copies of the hidden `row` in the list of `content`, their tops `spacing` apart,
// their left edges at the content's, each with its own size and filled by `fill` when it comes
// into view (only the rows in view exist); the content is `count` x `spacing` tall. The list
// keeps its scroll position (clamped) when the rows are replaced.
engine::ScrollList* show_rows(engine::Object& content, engine::Object& row, std::size_t count,
                              std::function<void(engine::Object& row, std::size_t index)> fill,
                              float spacing = kRowSpacing);

// A button with a translated caption.
engine::Button& make_text_button(engine::Object& parent, const std::string& name, engine::Vec2 anchor,
                                 engine::Vec2 position, engine::Vec2 size, const std::string& captionKey,
                                 engine::Color tint, std::function<void()> action, int captionSize = 0);

// A round picture of a person, the default avatar until its own picture arrives.
engine::Image& make_avatar(engine::Object& parent, engine::Vec2 anchor, engine::Vec2 position, float size);

// Asks the picture cache for a user's picture (kind 1, 512 x 512, png) into `image`.
void load_avatar(engine::Image* image, const std::string& userId);

// A rounded card of `color` behind `o`'s content, its corners kept as the card grows.
engine::Image& add_card(engine::Object& o, float radius, engine::Color color);

// A white card for one person, 500 x 56, hidden by the caller once its parts are on.
engine::Object& make_person_row(engine::Object& parent, const std::string& name);

// Captions and titles shrink to fit their width on one line, never below this size.
inline constexpr int kSmallestCaption = 16;

// A cover over the whole screen with a "please wait" line, hidden at first.
engine::Object& make_loading(engine::Object& root);

// An alert panel with its text and a close button running `onClose`, hidden at first.
engine::Object& make_alert(engine::Object& root, engine::Ref<engine::Text>& text, std::function<void()> onClose);

// Destroys every child of `content` and sets its height to 0.
void clear_children(engine::Object& content);

// A copy of the hidden `row` template as the last child of `content`, shown, its left edge at
// inset 0 and its top at `index` x `spacing`; the content grows to fit.
engine::Object& place_row(engine::Object& row, engine::Object& content, std::size_t index,
                          float spacing = kRowSpacing);

// Plain text as it came, never interpreted: users and the server write these. A text in
// Persian or Arabic letters is shaped and reads right to left whatever the screen's language;
// any other reads left to right.
void set_plain(engine::Text* label, const std::string& utf8);

// The player's page on the platform's web site in the device's browser.
void open_player_page(const std::string& nickname);

// The dialog with the translated text and one translated "ok" button running `onOk`.
void show_info_dialog(const std::string& key, std::function<void()> onOk = {});

// The log-in dialog: the translated "LoginRequired" with one "Login" button that opens the log-in.
void show_login_required();
// Loads the log-in scene: that button's action.
void openLoginScene();

} // namespace social
