#pragma once
// The storybook's scenes and templates: the splash (the app's first scene), the menu "start",
// "Play", "About", "End" and one scene per shipped book, each book's built from its manifest.

#include <functional>
#include <string>
#include <vector>

#include "book/book_manifest.h"
#include "engine/core/math.h"

namespace engine {
class Engine;
class Object;
class Scene;
}

inline constexpr const char* kSplashScene = "Splash";
// Leads to the menu ("start").
inline constexpr const char* kMainMenuScene = "main menu";
inline constexpr const char* kSlideTemplate = "StorybookPrefabs/Slide";
inline constexpr const char* kRippleTemplate = "StorybookPrefabs/Ripple";
inline constexpr const char* kPooledAudioTemplate = "StorybookPrefabs/PooledAudio";

// Registers `name` as a scene that loads `target` as soon as it starts: another name for a
// scene.
void register_scene_redirect(engine::Engine& e, const std::string& name, const std::string& target);

// The picture that fills the screen behind one of these scenes, as load_picture names it
// (empty for a book's scene and any other): start-up begins decoding the first scene's at once.
std::string scene_background(const std::string& scene);

// Reads the catalogue and registers every scene and template; returns the books on the shelf.
std::vector<BookManifest> register_book_scenes(engine::Engine& e);
// The names register_book_scenes registers for this shelf, the splash first.
std::vector<std::string> book_scene_names(const std::vector<BookManifest>& shelf);

// What the layers above add to the menu "start" and to "About": called with the scene's root
// object at the end of their build. Empty adds nothing.
using MenuSceneExtra = std::function<void(engine::Object& root)>;
void set_menu_scene_extra(MenuSceneExtra extra);
void add_menu_scene_extra(engine::Object& root);

void build_splash_scene(engine::Scene& scene);
void build_menu_scene(engine::Scene& scene, const std::vector<BookManifest>& shelf);
void build_book_scene(engine::Scene& scene, const BookManifest& book);
void build_play_scene(engine::Scene& scene, const std::vector<BookManifest>& shelf);
void build_about_scene(engine::Scene& scene);
// About's grid of platform buttons ("Platform"): the size of a button and where the one at
// `index` stands from the grid's middle. The link buttons take the places after the screens'.
inline constexpr float kAboutButton = 104;
engine::Vec2 about_grid_cell(std::size_t index);
inline constexpr std::size_t kAboutScreenButtons = 10;
void build_end_scene(engine::Scene& scene);
