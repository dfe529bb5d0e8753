// "About": who made the app, in a few words, with the logo; one back button home.

#include "book/book_scenes.h"
#include "book/load_scene.h"
#include "book/screen_kit.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "fx/begin_effect.h"

using namespace engine;

void build_about_scene(Scene&)
{
    Object& root = make_canvas("About", 0);
    picture(fill("Background", root), "about_background.png");
    Object& logo = place("Logo", root, {0.5f, 0.5f}, {0, 230}, {240, 240});
    picture(logo, "logo.png");
    logo.add_component<beginEffect>();
    Object& title = place("Title", root, {0.5f, 0.5f}, {0, 40}, {480, 70});
    label(title, screen_text("about-title"), 44);
    Object& body = place("Text", root, {0.5f, 0.5f}, {0, -80}, {440, 160});
    label(body, screen_text("about-text", 30), 28, palette::ink, TextAnchor::UpperCenter);

    Button& back = picture_button("back", root, {0, 1}, {24, -24}, 100, {});
    loadScene& home = back.object().add_component<loadScene>();
    home.name = "start";
    back.on_click.bind([&home] { home.Back(); });
    add_sound_player();
    add_fade_loader();
}
