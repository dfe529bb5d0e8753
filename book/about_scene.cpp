// "About": who made the app, in a few words, with the logo; one back button home, and a grid of
// picture buttons to the platform's screens (the layers above add the link buttons to it).

#include "book/book_scenes.h"
#include "book/btn_load_scene.h"
#include "book/load_scene.h"
#include "book/screen_kit.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "fx/begin_effect.h"

using namespace engine;

engine::Vec2 about_grid_cell(std::size_t index)
{
    // Four a row, 120 apart, from the top left of the grid.
    const auto column = static_cast<float>(index % 4), row = static_cast<float>(index / 4);
    return {-180.0f + 120.0f * column, 120.0f - 120.0f * row};
}

void build_about_scene(Scene&)
{
    Object& root = make_canvas("About", 0);
    picture(fill_parent("Background", root), scene_background("About"));
    Object& logo = place("Logo", root, {{0.5f, 0.5f}, {0, 340}, {170, 170}});
    picture(logo, "logo.png");
    logo.add_component<beginEffect>();
    Object& title = place("Title", root, {{0.5f, 0.5f}, {0, 210}, {440, 64}});
    add_label(title, screen_text("about-title"), type_size::title, palette::page_ink);
    Object& body = place("Text", root, {{0.5f, 0.5f}, {0, 105}, {440, 130}});
    add_label(body, screen_text("about-text", 30), type_size::label, palette::page_ink, TextAnchor::UpperCenter);

    // Every platform screen, a picture each; the doors lead there and the screens' Back home.
    struct Road {
        const char* picture;
        const char* scene;
    };
    const Road roads[] = {
        {"go_account", "ZomiqProfileScene"}, {"go_dashboard", "ZomiqDashBoard"}, {"go_gift", "ZomiqDailyGiftScene"},
        {"go_leagues", "ZomiqLeagues"},      {"go_scores", "ZomiqLeaderBoard"},  {"go_friends", "ZomiqFriends"},
        {"go_messages", "ZomiqMessages"},    {"go_shop", "ZomiqShop"},           {"go_social", "ZomiqSocialMedia"},
        {"go_games", "ZomiqMoreGames"},
    };
    Object& grid = place("Platform", root, {{0.5f, 0.5f}, {0, -215}, {480, 360}});
    for (std::size_t i = 0; i < std::size(roads); ++i) {
        const Vec2 at = about_grid_cell(i);
        Button& go = picture_button(roads[i].picture, grid, {0.5f, 0.5f}, at, kAboutButton, {});
        BtnLoadScene& loader = go.object().add_component<BtnLoadScene>();
        go.on_click.bind([&loader, scene = std::string(roads[i].scene)] { loader.LoadScene(scene); });
    }

    Button& back = picture_button("back", root, {0, 1}, {24, -24}, 100, {});
    loadScene& home = back.object().add_component<loadScene>();
    home.name = "start";
    back.on_click.bind([&home] { home.Back(); });
    add_sound_player();
    add_fade_loader();
    add_menu_scene_extra(root);
}
