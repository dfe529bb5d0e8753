/*
 * Builds the daily gift screen and registers the three reward scenes with the engine. The builder
 * puts the wheel, the tick sounds and the controller in place, then makes the panels, hands their
 * addresses to the controller's fields and hides those that must wait. The controller gets no
 * pointer to the wheel here, because it reaches it through LutRot's static functions. Registration
 * only stores the builders; a scene's objects are made when its lambda runs.
 */
#include "extras/reward_scenes.h"

#include <string>

#include "book/audio_pooler.h"
#include "book/book_scenes.h"
#include "core/core_services.h"
#include "core/zomiq.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/owner_bound.h"
#include "engine/render/sprite.h"
#include "engine/tween/property_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "extras/daily_gift_scene.h"
#include "extras/more_games_scene.h"
#include "extras/prize_wheel.h"
#include "extras/reward_kit.h"
#include "extras/social_media_scene.h"
#include "shell/overlay_kit.h"

namespace {

using engine::Object;

// The disc with its ten segments; segment i sits at 36 i degrees, counter-clockwise from the top.
LutRot& build_wheel(Object& root)
{
    // Everything that turns hangs from the disc; the rim and the pointer hang from the holder and
    // stay still.
    Object& holder = place("Wheel", root, {{0.5f, 0.5f}, {0, 60}, {480, 480}});
    auto& wheel = holder.add_component<LutRot>();
    Object& rim = fill_parent("Rim", holder);
    wheel.WheelObj = &still_picture(rim, reward_picture("wheel_rim"));
    Object& disc = place("Disc", holder, {{0.5f, 0.5f}, {0, 0}, {440, 440}});
    still_picture(disc, reward_picture("wheel_disc"));
    wheel.Charxande = &disc;
    // As a child of the disc it turns with it, and LutRot adds 36 degrees per segment. The glow
    // sits 196 above the marker's centre, so turning the marker carries it along the edge.
    Object& marker = place("IndexMarker", disc, {{0.5f, 0.5f}, {0, 0}, {440, 440}});
    Object& glow = place("Glow", marker, {{0.5f, 0.5f}, {0, 196}, {26, 26}});
    glow.add_component<engine::Image>().set_color(palette::sun);
    wheel.IndexMarker = &marker;
    const engine::SpritePtr coin = overlay_picture("coin");
    const engine::SpritePtr gem = overlay_picture("gem");
    const engine::SpritePtr ticket = overlay_picture("ticket");
    for (int i = 0; i < LutRot::kSegments; ++i) {
        Object& segment = place("Segment" + std::to_string(i), disc, {{0.5f, 0.5f}, {0, 0}, {440, 440}});
        // Each segment covers the whole disc and is turned about its centre, so the amount at 160
        // and the pictures at 112 land in the right slice: segment 3 is turned by 108 degrees.
        segment.transform().set_local_euler_angles({0, 0, static_cast<float>(i) * LutRot::kSegmentDegrees});
        auto& item = segment.add_component<LutItem>();
        Object& amount = place("Amount", segment, {{0.5f, 0.5f}, {0, 160}, {90, 44}});
        item.AmountTxt = &add_label(amount, "0", type_size::heading);
        item.AmountTxt->set_color(engine::Color::white());
        Object* pics[3] = {};
        const engine::SpritePtr* sprites[3] = {&coin, &gem, &ticket};
        for (int k = 0; k < 3; ++k) {
            pics[k] = &place("Currency" + std::to_string(k), segment, {{0.5f, 0.5f}, {0, 112}, {46, 46}});
            still_picture(*pics[k], *sprites[k]);
            // Hidden until SetupThisItem shows the one for the prize's code; index 0, 1 and 2
            // stand for "c0", "c1" and "c2".
            pics[k]->set_active(false);
        }
        item.C0_Pic = pics[0];
        item.C1_Pic = pics[1];
        item.T_Pic = pics[2];
        // The order of PrizeItems must be the order on the disc, because Fill pairs them with the
        // prizes by index and a finished roll reports a segment by that same index.
        wheel.PrizeItems.emplace_back(&item);
    }
    Object& pointer = place("Pointer", holder, {{0.5f, 1}, {0, 26}, {56, 70}});
    still_picture(pointer, reward_picture("wheel_pointer"));
    return wheel;
}

void add_tick_pool()
{
    Object& pooler = engine::create_object("TickPool");
    AudioPooler& pool = pooler.add_component<AudioPooler>();
    // If the sound does not load, the pool is still made, no clip is set here, and the scene goes
    // on with a warning.
    if (auto tick = engine::AudioClip::load_file(CoreServices::get().content_dir / "sounds" / "Tick.ogg"))
        pool.clip = *tick;
    else
        engine::log_warning(tick.error().message);
    pool.audioObj = engine::Engine::current().load_template(kPooledAudioTemplate);
}

Object& currency_picture(Object& panel, std::string name, const std::string& file, float x)
{
    Object& o = place(std::move(name), panel, {{0.5f, 0.5f}, {x, -50}, {56, 56}});
    still_picture(o, overlay_picture(file));
    o.set_active(false);
    return o;
}

} // namespace

void build_daily_gift_scene()
{
    Zomiq::init();
    Object& root = screen_root();
    title_band(root, "DailyGiftTitle");
    build_wheel(root);
    add_tick_pool();
    // Added before the panels, because the bindings and field assignments below need it.
    auto& controller = root.add_component<DailyGiftSceneController>();

    Object& spin = place("SpinButtonPanel", root, {{0.5f, 0}, {0, 172}, {320, 104}});
    engine::Button& spin_button = picture_button(spin, "SpinButton", {0.5f, 0.5f}, {0, 0}, {320, 104}, palette::coral,
                                                 "SpinWheel", type_size::action);
    spin_button.on_click.bind(engine::bound_to(controller, &DailyGiftSceneController::SpinWheel));
    controller.SpinButtonPanel = &spin;

    // Takes the same place as the spin button, so the two are meant to be shown in turn.
    Object& loading = place("LoadingPanel", root, {{0.5f, 0}, {0, 172}, {320, 104}});
    add_label(loading, Zomiq::translate("Loading"), type_size::lead);
    // Yoyo with -1 loops fades the label down to 0.35 and back without end.
    engine::tween_alpha(*loading.get_component<engine::Text>(), 0.35f, 0.8f).set_loops(-1, engine::LoopType::Yoyo);
    loading.set_active(false);
    controller.LoadingPanel = &loading;

    Object& status = place("StatusPanel", root, {{0.5f, 0}, {0, 150}, {480, 190}});
    status.add_component<engine::Image>().set_sprite(overlay_picture("dialog_panel"));
    Object& celebration = place("Celebration", status, {{0.5f, 1}, {0, 40}, {520, 80}});
    for (int i = 0; i < 7; ++i) {
        // Seven sparks 70 apart, from x -210 to 210, alternately 10 below and 16 above the middle.
        Object& star = place("Spark" + std::to_string(i), celebration, {{0.5f, 0.5f}, {-210.0f + 70.0f * static_cast<float>(i), (i % 2) ? 16.0f : -10.0f}, {18, 18}});
        star.add_component<engine::Image>().set_color(i % 2 ? palette::sun : palette::coral);
        star.transform().set_local_euler_angles({0, 0, 45});
    }
    celebration.set_active(false);
    Object& title = place("Title", status, {{0.5f, 0.5f}, {0, 40}, {440, 56}});
    controller.Title = &add_label(title, "", type_size::heading);
    Object& description = place("Description", status, {{0.5f, 0.5f}, {0, -10}, {440, 60}});
    controller.Description = &add_label(description, "", type_size::line);
    controller.Coin = &currency_picture(status, "Coin", "coin", -80);
    controller.Gem = &currency_picture(status, "Gem", "gem", 0);
    controller.Ticket = &currency_picture(status, "Ticket", "ticket", 80);
    controller.Celebration = &celebration;
    controller.StatusPanel = &status;
    status.set_active(false);

    engine::Button& back = picture_button(root, "BackButton", {0.5f, 0}, {0, 72}, {220, 84}, palette::teal, "Back",
                                          type_size::lead);
    back.on_click.bind(engine::bound_to(controller, &DailyGiftSceneController::GoBack));
}

void register_reward_scenes(engine::Engine& e)
{
    e.register_scene("ZomiqDailyGiftScene", [](engine::Scene&) { build_daily_gift_scene(); });
    register_social_media_templates(e);
    e.register_scene("ZomiqSocialMedia", [](engine::Scene&) { build_social_media_scene(); });
    register_more_games_templates(e);
    e.register_scene("ZomiqMoreGames", [](engine::Scene&) { build_more_games_scene(); });
}
