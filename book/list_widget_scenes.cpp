/*
 * Builds two scenes that show the list and page widgets with sample pictures and sounds.
 * register_list_widget_scenes ties each scene name to its builder, and the builders share the
 * helpers for the canvas, pictures and round buttons. Builders only place objects and fill in the
 * components' public fields; what needs a running scene is put off through StartSoon or left to a
 * button.
 */
#include "book/list_widget_scenes.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "book/book_page.h"
#include "book/card_stack_ui.h"
#include "book/pages_organizer.h"
#include "book/screen_kit.h"
#include "book/slide_anim.h"
#include "book/ui_test.h"
#include "book/ui_vertical_slider.h"
#include "core/core_services.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/tween/property_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "fx/punch_effect.h"

namespace {

using namespace engine;

// Shared by the registration and by build_book_page, which loads the template under this name.
const char* const kPictureTemplate = "Widgets/PagePicture";

// A file that cannot be loaded gives a warning and a null sprite, so the rest of the scene is
// still built.
SpritePtr picture(const std::string& name)
{
    auto sprite = Sprite::load_file(CoreServices::get().content_dir / "pictures" / "widgets" / (name + ".png"), kContentPixelsPerUnit);
    if (!sprite) {
        log_warning(sprite.error().message);
        return nullptr;
    }
    return *sprite;
}

// Fails like picture(): a warning and a null clip.
AudioClipPtr sound(const std::string& name)
{
    auto clip = AudioClip::load_file(CoreServices::get().content_dir / "sounds" / "widgets" / (name + ".ogg"));
    if (!clip) {
        log_warning(clip.error().message);
        return nullptr;
    }
    return *clip;
}

// Returns the image so that a caller can adjust it further, as the down arrow does with its alpha.
Image& picture_on(Object& o, const std::string& name)
{
    Image& image = o.add_component<Image>();
    image.set_sprite(picture(name));
    image.preserve_aspect = true;
    return image;
}

// Runs an action a moment after the scene has started (a builder's objects are not running yet).
class StartSoon : public Component {
public:
    // Set both fields while building the scene: start() reads them once and later changes have no
    // effect.
    std::function<void()> action;
    double delay = 0;

protected:
    void start() override { invoke(action, delay); }
};

Object& screen_canvas()
{
    Object& root = make_canvas("Canvas", 0);
    fill_parent("Background", root).add_component<Image>().set_color(palette::paper);
    return root;
}

// A round picture button that punches when pressed.
void round_button(Object& parent, std::string name, const std::string& icon, Vec2 anchor, Vec2 position,
                  std::function<void()> action)
{
    Object& o = place(std::move(name), parent, {anchor, position, {110, 110}});
    picture_on(o, icon);
    auto& punch = o.add_component<PunchEffect>();
    punch.elasticity = 0.8f;
    // The punch is captured by reference, which works because it sits on the same object as the
    // button. The action is moved in, so the closure owns it.
    o.add_component<Button>().on_click.bind([&punch, action = std::move(action)] {
        punch.ClickEffect(1, 0.4f, 5);
        action();
    });
}

void build_list_widgets(Scene&)
{
    Object& root = screen_canvas();

    // A fan of four cards; each tap on it moves them aside one by one, then back.
    Object& stack = place("CardStack", root, {{0.5f, 1}, {0, -40}, {460, 230}});
    stack.add_component<Image>().set_color(palette::sand);
    auto& cards = stack.add_component<CardStackUI>();
    stack.add_component<Button>().on_click.bind([&cards] { cards.MoveCard(); });
    for (const char* name : {"card_sun", "card_moon", "card_star", "card_cloud"}) {
        // All cards start at x 150 and CardStackUI moves card i left by 100 times i when it
        // starts, giving 150, 50, -50 and -150. With a card width of 150 the fan spans -225 to 225
        // and fits the stack's 460.
        Object& card = place(name, stack, {{0.5f, 0.5f}, {150, 0}, {150, 210}});
        picture_on(card, name);
        // The order of the names is the order in which the cards leave.
        cards.cards.emplace_back(&card);
    }
    // The card drawn last lies on top: card 0 should, since it leaves first.
    for (std::size_t i = 0; i < cards.cards.size(); ++i)
        cards.cards[i]->set_as_first_sibling();

    // The carousel: the slide in view on the centre marker, the others small at its sides.
    Object& carousel = place("Carousel", root, {{0.5f, 0.5f}, {0, 30}, {300, 300}});
    place("Center", carousel, {{0.5f, 0.5f}, {0, 0}, {240, 300}});
    Object& container = place("SlideContainer", carousel, {{0.5f, 0.5f}, {0, 0}, {300, 300}});
    for (const char* name : {"slide_tree", "slide_boat", "slide_house"})
        picture_on(place(name, container, {{0.5f, 0.5f}, {0, 0}, {240, 300}}), name);
    auto& slider = carousel.add_component<UIVerticalSlider>();
    round_button(carousel, "PrevClick", "button_prev", {0.5f, 0}, {-90, -130}, [&slider] { slider.PrevSlide(); });
    round_button(carousel, "NextClick", "button_next", {0.5f, 0}, {90, -130}, [&slider] { slider.NextSlide(); });

    // Two tiles that share a panel: one above the other upright, side by side when turned.
    Object& panel = place("TilePanel", root, {{0.5f, 0}, {0, 25}, {480, 190}});
    panel.add_component<Image>().set_color(palette::sand);
    Object& grid = fill_parent("Tiles", panel);
    auto& layout = grid.add_component<GridLayoutGroup>();
    layout.child_alignment = TextAnchor::MiddleCenter;
    auto& rows = grid.add_component<UITest>();
    rows.thisLayout = UITest::LayoutKind::TwoRow;
    rows.topPadding = 10;
    for (const char* name : {"tile_apples", "tile_balloons"})
        picture_on(create_object(name, &grid), name);
}

void build_picture_template(Object& root) { root.add_component<Image>().preserve_aspect = true; }

// The page's pictures come from the component transparent and at zero size; this scene shows
// them one after another.
void reveal(BookPage& page)
{
    // The pictures begin at 0.2, 0.7 and 1.2 s. Each takes 0.6 s, so the next one begins 0.1 s
    // before the last is done.
    float delay = 0.2f;
    for (const auto& picture : page.pictures()) {
        // An empty entry is skipped before the delay grows, so it leaves no gap in the sequence.
        if (!picture)
            continue;
        // The scale and the alpha share one delay and one length, so a picture grows and appears
        // together.
        tween_scale(picture->transform(), 1, 0.6f).set_ease(Ease::OutBack).set_delay(delay);
        if (auto* image = picture->get_component<Image>())
            tween_alpha(*image, 1, 0.6f).set_delay(delay);
        delay += 0.5f;
    }
}

void build_book_page(Object& root)
{
    Object& frame = place("PageFrame", root, {{0.5f, 1}, {0, -40}, {480, 380}});
    frame.add_component<Image>().set_color(palette::sky);
    Object& holder = place("Page", frame, {{0.5f, 0.5f}, {0, 0}, {480, 380}});
    holder.add_component<AudioSource>();
    auto& page = holder.add_component<BookPage>();
    page.img = Engine::current().load_template(kPictureTemplate);
    page.sprites = {picture("page_hill"), picture("page_sun"), picture("page_bird")};
    page.pos = {{0, -115}, {150, 110}, {-90, -10}};
    page.clips = {sound("page_line_1"), sound("page_line_2"), sound("page_line_3")};
    // The page is opened by a component on its own holder, since this builder runs before the
    // objects do.
    auto& opener = holder.add_component<StartSoon>();
    opener.delay = 0.3;
    // StartPage must come first: reveal goes through the pictures the page has at that moment.
    // With the opener's 0.3 s, the first picture begins to show about 0.5 s after the start.
    opener.action = [&page] {
        page.StartPage();
        reveal(page);
    };
    round_button(root, "Pause", "button_pause", {0.5f, 1}, {0, -435}, [&page] { page.Pause(); });
}

void build_pages_organizer(Object& root)
{
    Object& frame = place("Pages", root, {{0.5f, 0}, {0, 40}, {480, 360}});
    frame.add_component<Image>().set_color(palette::sand);
    auto& pages = frame.add_component<PagesOrganizer>();
    const std::vector<std::vector<const char*>> book = {
        {"card_sun", "card_moon"}, {"card_star", "card_cloud", "card_sun"}, {"card_moon", "card_star"}};
    for (const auto& names : book) {
        OnePage page;
        // Centres a row of cards 160 apart: two cards stand at -80 and 80, three at -160, 0 and
        // 160. Cards 150 wide leave gaps of 10, and three of them span 470 of the frame's 480; a
        // fourth would not fit.
        float x = -80.0f * static_cast<float>(names.size() - 1);
        for (const char* name : names) {
            // The frame's origin is its bottom middle.
            page.Slides.push_back({picture(name), {x, 195}, {0, -120}, {0, 120}});
            x += 160;
        }
        pages.Pages.push_back(std::move(page));
    }
    // Three objects are enough because the fullest page above has three slides; a longer page
    // needs this count raised too.
    for (int i = 0; i < 3; ++i) {
        Object& slide = place("Slide" + std::to_string(i), frame, {{0.5f, 0.5f}, {0, 0}, {150, 210}});
        slide.add_component<Image>().preserve_aspect = true;
        slide.add_component<SlideAnim>();
        // Hidden until a page uses it, as the object has no picture yet.
        slide.set_active(false);
        pages.Images.emplace_back(&slide);
    }
    // The player turns on the Down Arrow key; the arrow says so.
    Object& hint = place("DownKey", frame, {{0.5f, 0}, {0, 15}, {60, 60}});
    Image& arrow = picture_on(hint, "button_down");
    // The arrow is only a hint, so it must not catch taps meant for what lies beneath it.
    arrow.set_raycast_target(false);
    arrow.set_alpha(0.6f);
}

void build_earlier_pages(Scene&)
{
    Object& root = screen_canvas();
    build_book_page(root);
    build_pages_organizer(root);
}

} // namespace

// Call this before either scene is loaded by name. The template is needed by EarlierPages, whose
// builder loads it while the scene is being built.
void register_list_widget_scenes(Engine& e)
{
    e.register_template(kPictureTemplate, build_picture_template);
    e.register_scene("ListWidgets", build_list_widgets);
    e.register_scene("EarlierPages", build_earlier_pages);
}
