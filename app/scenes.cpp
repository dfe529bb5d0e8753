/*
 * Gathers the scenes of the app's parts under one registration call and answers questions about
 * them by name. register_scenes has to run before the engine is asked for a start scene. The name
 * and background lookups take no engine, so they do not read what was registered: a new scene has
 * to be added to the name lists as well. The one scene built here is a showcase, assembled object
 * by object under a canvas.
 */
#include "app/scenes.h"

#include "book/book_scenes.h"
#include "book/list_widget_scenes.h"
#include "book/screen_kit.h"
#include "core/core_services.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/tween/motion_tweens.h"
#include "engine/tween/property_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/placement.h"
#include "engine/ui/text.h"
#include "extras/extras_templates.h"
#include "extras/shop_scene.h"
#include "extras/socila_follow.h"
#include "fx/begin_effect.h"
#include "fx/punch_effect.h"
#include "fx/rect_border_particle.h"
#include "fx/rotator.h"
#include "fx/shake_effect.h"
#include "fx/ui_anim.h"
#include "extras/reward_scenes.h"
#include "shell/shell_scenes.h"
#include "social/social_message_scenes.h"
#include "social/league_scenes.h"

namespace {

using namespace engine;


// Shows the engine's pieces at work: a picture, a line of
// English and one of Arabic (shaped as every text is), a row laid out by a group, and a button that
// punches (and clicks) when pressed. Motion effects from fx/ bring it to life: the title grows
// in, the English line enters from below, a dot runs round the picture, a swatch spins and the
// button shakes every few seconds.
void build_placeholder(Scene&)
{
    Object& root = make_canvas("Canvas", 0);
    fill_parent("Background", root).add_component<Image>().set_color(palette::paper);

    // The placement gives an anchor, an offset and a size. Anchor y 1 is the top edge, so -70 goes
    // down from it; the button below uses anchor y 0, so its 170 goes up from the bottom.
    Object& title = place("Title", root, {{0.5f, 1}, {0, -70}, {480, 60}});
    add_label(title, "Storybook", type_size::big, palette::title_ink);
    title.add_component<beginEffect>();

    Object& picture = place("Picture", root, {{0.5f, 0.5f}, {0, 170}, {240, 240}});
    Image& pic = picture.add_component<Image>();
    // A picture that fails to load costs only a warning; the rest of the scene is still built. The
    // click sound below is treated the same way.
    if (auto sprite = Sprite::load_file(CoreServices::get().content_dir / "pictures" / "placeholder.png", kContentPixelsPerUnit))
        pic.set_sprite(*sprite);
    else
        log_warning(sprite.error().message);
    pic.preserve_aspect = true;
    tween_local_rotation(picture.transform(), {0, 0, 6}, 2.5f).set_ease(Ease::InOutSine).set_loops(-1, LoopType::Yoyo);
    Object& dot = place("Dot", picture, {{0.5f, 0.5f}, {0, 0}, {14, 14}});
    dot.add_component<Image>().set_color(palette::tomato);
    auto& runner = dot.add_component<RectBorderParticle>();
    runner.speed = 150;

    Object& english = place("English", root, {{0.5f, 0.5f}, {0, -10}, {500, 44}});
    add_label(english, "Pictures, words and sounds", type_size::body, palette::plain_ink);
    auto& entrance = english.add_component<UIAnim>();
    // Despite its name this holds a full position, 420 units below the label's own, so it must be
    // computed after place() has put the label there.
    entrance.positionOffset = english.transform().local_position() + Vec3{0, -420, 0};
    entrance.rotationOffset = {0, 0, 40};
    entrance.animSpeed = 1;
    Object& arabic = place("Arabic", root, {{0.5f, 0.5f}, {0, -70}, {500, 72}});
    add_label(arabic, shaped("\u0645\u0631\u062D\u0628\u0627  Hello"), type_size::title, palette::rose)
        .set_font("Fonts/iransans");

    Object& row = place("Swatches", root, {{0.5f, 0.5f}, {0, -150}, {360, 50}});
    auto& group = row.add_component<HorizontalLayoutGroup>();
    group.spacing = 12;
    group.child_alignment = TextAnchor::MiddleCenter;
    for (Color c : {palette::tomato, palette::amber, palette::leaf, palette::cornflower}) {
        // Swatches get a size but no position, which the group works out. Four of 50 and three
        // gaps of 12 take 236 of the row's 360 units.
        Object& swatch = create_object("Swatch", &row);
        swatch.transform().set_size_delta({50, 50});
        swatch.add_component<Image>().set_color(c);
    }
    if (Object* first = row.child(0))
        first->add_component<Rotator>().rotation = {0, 0, 2};

    Object& button = place("Button", root, {{0.5f, 0}, {0, 170}, {280, 90}});
    button.add_component<Image>().set_color(palette::royal);
    Object& caption = create_object("Label", &button);
    caption.transform().stretch_to_parent();
    add_label(caption, "Press me", type_size::heading, Color::white());
    AudioSource& click = button.add_component<AudioSource>();
    if (auto clip = AudioClip::load_file(CoreServices::get().content_dir / "sounds" / "click.wav"))
        click.set_clip(*clip);
    else
        log_warning(clip.error().message);
    auto& shake = button.add_component<ShakeEffect>();
    shake.duration = 0.6f;
    shake.shakePower = 6;
    shake.vibratePower = 12;
    shake.randomness = 90;
    shake.repeatRate = 3;
    auto& punch = button.add_component<PunchEffect>();
    punch.elasticity = 0.8f;
    Button& b = button.add_component<Button>();
    // The handler holds references, so both components must live as long as the binding; they sit
    // on the same object as the Button that keeps it.
    b.on_click.bind([&punch, &click] {
        punch.ClickEffect(1, 0.4f, 5);
        click.play();
    });
}

} // namespace

void register_scenes(engine::Engine& e)
{
    register_shell_scenes(e);
    register_social_message_scenes(e);
    register_shop_scenes(e);
    register_book_scenes(e);
    register_social_league_scenes(e);
    // The engine's showcase, kept for the window test and benchmark.
    e.register_scene("placeholder", build_placeholder);
    register_list_widget_scenes(e);
    // After the shell's templates: the extras add to the host template.
    register_extras_templates(e);
    register_reward_scenes(e);
    attach_menu_greeting();
}

// The start scene when the command line names none; main also compares against it to decide
// whether it must set the first language itself.
std::string first_scene_name() { return kSplashScene; }

// Gives an empty path for a scene with no background, which main takes as nothing to prefetch. It
// is called before the engine exists, so it can work only from the name and the content folder.
std::filesystem::path background_file(const std::string& scene)
{
    const std::string name = scene_background(scene);
    return name.empty() ? std::filesystem::path() : picture_file(name);
}

std::vector<std::string> scene_names()
{
    // The shelf is loaded on each call to get the book scenes' names, so the content folder must
    // be set first. Names are joined in order, with no sorting or removal of duplicates.
    std::vector<std::string> names = book_scene_names(load_shelf(content_path("books")));
    names.emplace_back("placeholder");
    for (const std::string& name : platform_scene_names())
        names.push_back(name);
    return names;
}
