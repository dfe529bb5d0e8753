#pragma once
// Small pieces the leagues scene and the top-score board share: showing and hiding optional
// parts, texts on labels in the current language's direction, and list rows copied from a
// template, placed by insets from the content's top-left corner and mirrored for right-to-left
// languages.

#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/ref.h"

namespace engine {
class Object;
class Text;
} // namespace engine

namespace league_ui {

bool active(const engine::Ref<engine::Object>& o);
// A translated or server text on the label, as it came (never read as markup).
void set_text(const engine::Ref<engine::Text>& label, const std::string& utf8);

// Destroys every row of the content; its size stays.
void clear_rows(engine::Object& content);

// A copy of the template as the last child of `content`: left edge at inset 0, top at
// index x spacing, its own size kept; mirrored when the language reads right to left. Null
// (logged by the engine) when the template is unknown.
engine::Object* add_row(const std::string& rowTemplate, engine::Object& content, std::size_t index, float spacing);

// Shows `count` copies of the template in the list of `content` (a scroll view of
// social::make_list), placed as add_row places them and filled by `fill` when they come into
// view; only the rows in view exist. A row filled again first gets its white card back (child 0),
// so a tint given for one index does not stay for another.
void show_rows(const std::string& rowTemplate, engine::Object& content, std::size_t count, float spacing,
               std::function<void(engine::Object& row, std::size_t index)> fill);

// Sets the content's height, keeping its width.
void set_height(engine::Object& content, float height);

// Opens the player's page on the platform's web site in the browser.
void open_player_page(const std::string& nickname);

} // namespace league_ui
