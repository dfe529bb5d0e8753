/*
 * Registers the storybook's templates and scenes with the engine. register_book_scenes loads the
 * shelf once and hands copies of it to the builders, which run later, when a scene is opened.
 * Redirect scenes hold a single GoOnTo component that loads the real scene. The menu's extra
 * content is kept in one shared slot, filled by set_menu_scene_extra and run by
 * add_menu_scene_extra.
 */
#include "book/book_scenes.h"

#include <algorithm>
#include <utility>

#include "book/screen_kit.h"
#include "book/slide_anim.h"
#include "core/process_wide.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "fx/click_effect.h"

using namespace engine;

namespace {

void register_templates(Engine& e)
{
    e.register_template(kSlideTemplate, [](Object& root) {
        RectTransform& t = root.transform();
        // Anchors and pivot all sit at the centre, so a slide's position is measured from its
        // parent's middle to its own.
        t.set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
        t.set_pivot({0.5f, 0.5f});
        root.add_component<Image>().set_raycast_target(false);
        root.add_component<SlideAnim>();
    });
    e.register_template(kRippleTemplate, [](Object& root) {
        root.transform().set_size_delta({120, 120});
        picture(root, "ripple.png").set_raycast_target(false);
        ClickEffect& ripple = root.add_component<ClickEffect>();
        ripple.decay = 0.5f;
        ripple.size = 2;
    });
    e.register_template(kPooledAudioTemplate, [](Object& root) { root.add_component<AudioSource>().play_on_awake = true; });
}

// A scene that only loads another as soon as it starts.
class GoOnTo : public Component {
public:
    std::string target;
    void start() override { Engine::current().load_scene(target); }
};

MenuSceneExtra& menu_scene_extra()
{
    static ProcessWide<MenuSceneExtra> extra;
    return extra.value();
}

} // namespace

void register_scene_redirect(Engine& e, const std::string& name, const std::string& target)
{
    // `target` is captured by value because the builder runs long after this call has returned. It
    // is set before the component's start reads it.
    e.register_scene(name, [target](Scene&) { Engine::current().create_object("GoOnTo").add_component<GoOnTo>().target = target; });
}

// Replaces any earlier extra, and affects only menus built afterwards.
void set_menu_scene_extra(MenuSceneExtra extra) { menu_scene_extra() = std::move(extra); }

void add_menu_scene_extra(Object& root)
{
    // Calling an empty std::function throws, so an unset extra is skipped.
    if (menu_scene_extra())
        menu_scene_extra()(root);
}

std::string scene_background(const std::string& scene)
{
    if (scene == kSplashScene)
        return "splash_background.png";
    if (scene == "start" || scene == kMainMenuScene || scene == "TempMenu" || scene == "Play")
        return "menu_background.png";
    if (scene == "About")
        return "about_background.png";
    if (scene == "End")
        return "end_background.png";
    return {};
}

std::vector<std::string> book_scene_names(const std::vector<BookManifest>& shelf)
{
    std::vector<std::string> names{kSplashScene, "start", kMainMenuScene, "Play", "About", "End"};
    // Must agree with register_book_scenes: a scene name already in the list is not added again,
    // just as a second book with that name is not registered.
    for (const BookManifest& book : shelf)
        if (std::find(names.begin(), names.end(), book.scene) == names.end())
            names.push_back(book.scene);
    return names;
}

std::vector<BookManifest> register_book_scenes(Engine& e)
{
    register_templates(e);
    std::vector<BookManifest> shelf = load_shelf(content_path("books"));
    e.register_scene(kSplashScene, build_splash_scene);
    // The lambda owns its copy of the shelf, so it stays valid after the local one is returned.
    e.register_scene("start", [shelf](Scene& s) { build_menu_scene(s, shelf); });
    // "main menu" is the name outward-link screens go back to and "TempMenu" the one the leagues
    // and the top scores go back to; both lead to the menu itself, so the menu keeps one name for
    // its music and its greeting.
    register_scene_redirect(e, kMainMenuScene, "start");
    register_scene_redirect(e, "TempMenu", "start");
    e.register_scene("Play", [shelf](Scene& s) { build_play_scene(s, shelf); });
    e.register_scene("About", build_about_scene);
    e.register_scene("End", build_end_scene);
    for (const BookManifest& book : shelf) {
        // Books are registered after the fixed scenes and in menu order, so a fixed scene or the
        // earlier book keeps a disputed name. The refused book is still in the returned shelf.
        if (e.has_scene(book.scene)) {
            log_error(book.folder.string() + ": scene \"" + book.scene + "\" is taken by another book");
            continue;
        }
        e.register_scene(book.scene, [book](Scene& s) { build_book_scene(s, book); });
    }
    return shelf;
}
