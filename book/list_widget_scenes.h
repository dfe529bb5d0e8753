#pragma once
// Two scenes that hold the free-standing page players and list widgets, so that each runs in the
// app: "ListWidgets" (the card stack, the carousel and the orientation grid) and "EarlierPages"
// (a narrated page and the keyboard page player).

namespace engine {
class Engine;
}

void register_list_widget_scenes(engine::Engine& e);
