/*
 * Creates placed objects with their images, labels and buttons, and hands back the part a scene
 * goes on to configure. Pictures are loaded from the content directory, and captions are looked up
 * by key through Zomiq::translate while the object is being built.
 */
#include "extras/reward_kit.h"

#include "core/core_services.h"
#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_kit.h"
#include "engine/ui/text.h"
#include "shell/overlay_kit.h"

engine::SpritePtr reward_picture(const std::string& name)
{
    const auto file = CoreServices::get().content_dir / "pictures" / "rewards" / (name + ".png");
    auto sprite = engine::Sprite::load_file(file, kContentPixelsPerUnit);
    // A missing file is logged and gives null, so the caller can go on building its scene.
    if (!sprite) {
        engine::log_error("reward picture missing: " + sprite.error().message);
        return nullptr;
    }
    return *sprite;
}

engine::Image& still_picture(engine::Object& o, engine::SpritePtr sprite)
{
    auto& image = o.add_component<engine::Image>();
    image.set_sprite(std::move(sprite));
    image.preserve_aspect = true;
    image.set_raycast_target(false);
    return image;
}

engine::Object& title_band(engine::Object& root, const std::string& key)
{
    engine::Object& band = screen_band(root, 140);
    // The title hangs from root, not from the returned band, so moving or hiding the band leaves
    // it in place.
    engine::Object& title = place("Title", root, {{0.5f, 1}, {0, -40}, {500, 70}});
    add_label(title, Zomiq::translate(key), type_size::title).set_color(engine::Color::white());
    return band;
}

engine::Button& picture_button(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 at,
                               engine::Vec2 size, engine::Color tint, const std::string& key, int text_size)
{
    engine::Object& o = place(std::move(name), parent, {anchor, at, size});
    add_picture_button(o, "button", tint, Zomiq::translate(key), text_size);
    // Relies on add_picture_button having put a Button on the object.
    return *o.get_component<engine::Button>();
}

engine::Vec2 screen_centre()
{
    const engine::Vec2 screen = engine::Engine::current().screen_size();
    // Integer division drops the half: a width of 1081 gives 540, not 540.5.
    return {static_cast<float>(static_cast<int>(screen.x) / 2), static_cast<float>(static_cast<int>(screen.y) / 2)};
}

engine::Image& card(engine::Object& o)
{
    auto& image = o.add_component<engine::Image>();
    image.set_sprite(engine::rounded_rect_sprite(corner_radius::badge));
    image.type = engine::ImageType::Sliced;
    return image;
}
