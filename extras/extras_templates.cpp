/*
 * Builds the ad overlay in code and adds the screenshot component to the platform's host.
 * register_extras_templates hands build_ad_canvas to the engine under the overlay's template name
 * and applies equip_host to the host template, which must be registered by then. The order in
 * which the overlay's parts are created fixes the child indexes that AdCanvasController switches
 * by.
 */
#include "extras/extras_templates.h"

#include <string>

#include "core/core_services.h"
#include "core/theme.h"
#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/placement.h"
#include "extras/ad_canvas_controller.h"
#include "extras/zq_screen_shot.h"

namespace {

using engine::Object;
using engine::Vec2;

constexpr const char* kAdCanvasTemplate = "ZomiqPrefabs/AdCanvas";
constexpr const char* kHostTemplate = "ZomiqPrefabs/ZomiqInit";

engine::SpritePtr extras_picture(const std::string& name)
{
    auto sprite = engine::Sprite::load_file(CoreServices::get().content_dir / "pictures" / "extras" / (name + ".png"), kContentPixelsPerUnit);
    if (!sprite) {
        // A missing picture is logged and gives null, so the caller goes on building the object.
        engine::log_error("extras picture missing: " + sprite.error().message);
        return nullptr;
    }
    return *sprite;
}

engine::Button& picture_button(Object& o, const char* picture)
{
    o.add_component<engine::Image>().set_sprite(extras_picture(picture));
    return o.add_component<engine::Button>();
}

// Root: the controller. Child 0 dims the screen while ads have been shown; child 1 is the ad
// itself (frame, revealed picture, play and close controls), shown once its picture is ready.
void build_ad_canvas(Object& root)
{
    auto& canvas = root.add_component<engine::Canvas>();
    canvas.sort_order = 90;
    canvas.scale_mode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas.reference_resolution = {540, 960};
    canvas.match_width_or_height = 0.5f;
    auto& controller = root.add_component<AdCanvasController>();
    // These sizes go into the cached file's name, so they must equal the size at which the
    // platform stored the picture.
    controller.Width = kAdPictureSize;
    controller.Height = kAdPictureSize;
    // The click handlers keep this Ref and test it on each press, so a press does nothing once the
    // controller is gone.
    engine::Ref<AdCanvasController> owner(&controller);

    // The backdrop has to be created before the ad, since the controller addresses them as
    // children 0 and 1.
    Object& dim = fill_parent("Backdrop", root);
    dim.add_component<engine::Image>().set_color(palette::backdrop);
    dim.set_active(false);

    Object& ad = place("Ad", root, {{0.5f, 0.5f}, {0, 20}, {480, 600}});
    ad.add_component<engine::Image>().set_sprite(extras_picture("ad_frame"));
    Object& picture = place("AdImg", ad, {{0.5f, 1}, {0, -24}, {420, 420}});
    auto& image = picture.add_component<engine::Image>();
    image.type = engine::ImageType::Filled;
    image.fill_method = engine::FillMethod::Radial360;
    image.preserve_aspect = true;
    image.set_fill_amount(0); // the reveal starts from nothing, even in the frame before it runs
    picture.add_component<ShowAdAnim>();
    controller.AdImg = &image;
    Object& play = place("Play", ad, {{0.5f, 0}, {0, 14}, {128, 128}});
    picture_button(play, "play").on_click.bind([owner] {
        if (owner)
            owner->DownloadAd();
    });
    Object& close = place("Close", ad, {{1, 1}, {24, 24}, {88, 88}});
    picture_button(close, "close").on_click.bind([owner] {
        if (owner)
            owner->CloseAd();
    });
    // The ad stays inactive until ShowLoadedAd, so the reveal does not run while the picture is
    // still being loaded.
    ad.set_active(false);

    // Created last, so it takes neither of the two indexes the controller uses.
    engine::create_object("EventSystem", &root);
}

void equip_host(Object& host)
{
    auto& shot = host.add_component<ZQScreenShot>();
    if (auto* facade = host.get_component<Zomiq>())
        facade->ScreenShotRefrence = &shot;
}

} // namespace

void register_extras_templates(engine::Engine& e)
{
    e.register_template(kAdCanvasTemplate, build_ad_canvas);
    // If the host template is not registered yet, the screenshot component is left out and nothing
    // is logged here.
    if (engine::Template* host = e.load_template(kHostTemplate))
        host->change(equip_host);
}
