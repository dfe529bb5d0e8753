// The splash: the app's logo grows and fades on a cream page, the platform's badge below it.

#include "book/book_scenes.h"
#include "book/logo_handler.h"
#include "book/screen_kit.h"
#include "book/splash_scene_manager.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

using namespace engine;

// Lays out the logo and badge over the background, then gives the logo to a SplashSceneManager on
// the root, which animates it and asks for the next scene.
void build_splash_scene(Scene&)
{
    Object& root = make_canvas("Splash", 0);
    picture(fill_parent("Background", root), scene_background(kSplashScene));
    Object& logo = place("Logo", root, {{0.5f, 0.5f}, {0, 40}, {300, 300}});
    Image& logo_image = picture(logo, "logo.png");
    logo.transform().set_local_scale({0.8f, 0.8f, 0.8f});
    Object& badge = place("PlatformBadge", root, {{0.5f, 0}, {0, 60}, {160, 48}});
    picture(badge, "platform_badge.png");
    badge.add_component<LogoHandler>();

    SplashSceneManager& manager = root.add_component<SplashSceneManager>();
    manager.logo = &logo_image;
    // From 0.8 to the manager's end scale of 1.2 takes 1.6 seconds at this rate; the alpha loses
    // 0.4 in that time, so the logo is still visible at the end.
    manager.scaleSpeed = 0.25f;
    manager.fadeSpeed = 0.25f;
    add_sound_player();
}
