// "Play": story time. The first book waits on a big card; one tap on the play button opens it,
// the back button goes home.

#include "book/book_scenes.h"
#include "book/load_book.h"
#include "book/load_scene.h"
#include "core/zomiq.h"
#include "book/screen_kit.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "fx/punch_effect.h"
#include "fx/start_effect.h"

using namespace engine;

// Builds the page in one pass: background and home button, then the card, title and play button of
// the first unlocked book, and last the sound player and the fade. The click handlers hold no
// logic of their own; each calls a loadScene or loadBook component that sits on the same object as
// its button.
void build_play_scene(Scene&, const std::vector<BookManifest>& shelf)
{
    Object& root = make_canvas("Play", 0);
    picture(fill_parent("Background", root), scene_background("Play"));
    Button& back = picture_button("back", root, {0, 1}, {24, -24}, 100, {});
    loadScene& home = back.object().add_component<loadScene>();
    home.name = "start";
    back.on_click.bind([&home] { home.Back(); });

    // The first book that needs no unlocking.
    const BookManifest* book = nullptr;
    for (const BookManifest& b : shelf)
        if (!b.lock) {
            // The pointer into the shelf serves only while the page is built; the click handler
            // captures the loadBook component instead.
            book = &b;
            break;
        }
    // With an empty shelf, or one where every book is locked, the page keeps just its background
    // and home button.
    if (book) {
        Object& card = place("Card", root, {{0.5f, 0.5f}, {0, 120}, {360, 360}});
        picture(card, "", palette::frame);
        picture(place("Image", card, {{0.5f, 0.5f}, {0, 0}, {320, 320}}), book->icon.string());
        Object& title = place("Title", root, {{0.5f, 0.5f}, {0, -110}, {480, 60}});
        add_label(title, shaped(book->title_in(Zomiq::GetLangCode())), type_size::title, palette::page_ink);
        Button& play = picture_button("play", root, {0.5f, 0.5f}, {0, -260}, 180, {});
        loadBook& open = play.object().add_component<loadBook>();
        open.scene = book->scene;
        play.object().add_component<PunchEffect>().elasticity = 0.8f;
        play.on_click.bind([&open] { open.Load(); });
    }
    add_sound_player();
    add_fade_loader();
}
