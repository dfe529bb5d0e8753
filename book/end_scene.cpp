// "End": the book is over. A rainbow, stars and one big home button that grows in; no reading
// needed to go on.

#include "core/zomiq.h"
#include "book/book_scenes.h"
#include "book/scene_loader.h"
#include "book/screen_kit.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "fx/begin_effect.h"
#include "fx/punch_effect.h"
#include "fx/rotator.h"

using namespace engine;

void build_end_scene(Scene&)
{
    Object& root = make_canvas("End", 0);
    picture(fill_parent("Background", root), scene_background("End"));
    // Below the rainbow's feet, clear of its arcs.
    Object& title = place("Title", root, {{0.5f, 0.5f}, {0, -62}, {480, 80}});
    add_label(title, screen_text("end-title"), type_size::finale, palette::page_ink);
    title.add_component<beginEffect>();
    Object& star = place("Star", root, {{0.5f, 0.5f}, {0, 200}, {140, 140}});
    picture(star, "star_full.png");
    star.add_component<Rotator>().rotation = {0, 0, 0.6f};

    Button& home = picture_button("home", root, {0.5f, 0.5f}, {0, -220}, 190, {});
    auto& grow = home.object().add_component<beginEffect>();
    grow.speed = 1.5f;
    grow.go_to_menu = [] {
        if (SceneLoader* loader = SceneLoader::sceneLoader.get())
            loader->LoadScene("start");
    };
    home.on_click.bind([&grow] { grow.goToMenu(); });
    add_sound_player();
    add_fade_loader();
    // The end of a book is still the child's page: no wallet bar over the meadow.
    Zomiq::HideUserWallet();
}
