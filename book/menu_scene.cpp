// The menu "start": the book icons bounce in on a meadow, each opening its book; a locked book is
// dimmed with a lock, and a tap asks for a rating or a visit. About and Quit sit in the top
// corners, the big play button opens story time. Beside them: the busy sign, the message box,
// the rating pane and, on the first visit, the language panel.

#include "book/audio_pooler.h"
#include "book/book_scenes.h"
#include "book/dialouge_box.h"
#include "book/give_star_pane.h"
#include "book/language_choice.h"
#include "book/load_book.h"
#include "book/lock_button.h"
#include "book/main_menu_ui.h"
#include "core/zomiq.h"
#include "book/progress_script.h"
#include "book/rate_star.h"
#include "book/screen_kit.h"
#include "book/shine_effect.h"
#include "book/start_game.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "fx/anim.h"
#include "fx/punch_effect.h"
#include "fx/start_effect.h"

using namespace engine;

namespace {

// Side of a book icon; the picture, the title and the shine bar are sized from it, so changing it
// rescales them together, but not the cell positions in build_menu_scene.
constexpr float kIcon = 210;

// A panel that rests off screen below and slides in on ComeIn.
Anim& sliding_panel(Object& o, float out_y)
{
    Anim& slide = o.add_component<Anim>();
    // Callers pass a negative out_y for a panel that waits below: -1100 for the two full-size
    // panes, -300 for the low language strip.
    slide.DeltaOutPos = {0, out_y, 0};
    slide.BeginAtOut = true;
    slide.EndAtOut = true;
    slide.Speed = 8;
    return slide;
}

// What the menu's manager looks after; it is made last, so it wakes after all of them.
struct MenuParts {
    // Plain pointers are enough because the struct lives only while the scene is being built. root
    // and overlay are set when it is made, the other two by the functions that build those panels.
    Object* root = nullptr;
    Object* overlay = nullptr;
    Object* dialougeBox = nullptr;
    Object* langPanel = nullptr;
};

// Builds the pane and returns its component so that add_book_icon can tie it to a lock. The star
// and button handlers keep references to that component, which sits on an ancestor of their own
// objects.
GiveStarPane& add_star_pane(Object& overlay, const SpritePtr& panel)
{
    Object& pane = fill_parent("StarPane", overlay);
    pane.add_component<Image>().set_color(palette::dim);
    sliding_panel(pane, -1100);
    GiveStarPane& stars = pane.add_component<GiveStarPane>();
    Object& card = place("Card", pane, {{0.5f, 0.5f}, {0, 0}, {480, 380}});
    picture(card, panel);
    const SpritePtr empty = load_picture("star_empty.png");
    const SpritePtr filled = load_picture("star_full.png");
    for (int i = 0; i < 5; ++i) {
        // Star centres run from x = -176 to 176 in steps of 88, so the 84-wide stars stand 4 apart
        // and Star3 is in the middle of the card.
        Object& star = place("Star" + std::to_string(i + 1), card, {{0.5f, 0.5f}, {-176.0f + 88.0f * i, 60}, {84, 84}});
        picture(star, empty);
        Button& b = star.add_component<Button>();
        RateStar& rate = star.add_component<RateStar>();
        rate.panel = &stars;
        // The filled star lies over the empty one and starts hidden. It takes no raycasts, so a
        // tap on it still reaches the button of the star beneath.
        Object& full = fill_parent("Image", star);
        picture(full, filled).set_raycast_target(false);
        full.set_active(false);
        b.on_click.bind([&rate] { rate.OnStarCLick(); });
        // The order of these calls fixes the index: StarsButtons[0] is Star1 and StarsButtons[4]
        // is Star5.
        stars.StarsButtons.emplace_back(&b);
    }
    Button& ok = picture_button("ok", card, {0.5f, 0.5f}, {70, -90}, 120, [&stars] { stars.SetStarAndClose(); });
    // No star has been picked when the pane is built, so there is no rating to confirm yet.
    ok.set_interactable(false);
    stars.setStar = &ok;
    picture_button("no", card, {0.5f, 0.5f}, {-70, -90}, 120, [&stars] { stars.Hide(); });
    return stars;
}

// Builds one box for both alerts and questions. The ok button sits at x = 0, between yes at 80 and
// no at -80; at a size of 120 it would overlap them, so it is not meant to be shown together with
// the pair.
void add_message_box(MenuParts& parts, const SpritePtr& panel)
{
    Object& box = fill_parent("MessageBox", *parts.overlay);
    box.add_component<Image>().set_color(palette::dim);
    sliding_panel(box, -1100);
    DialougeBox& dialog = box.add_component<DialougeBox>();
    Object& card = place("Card", box, {{0.5f, 0.5f}, {0, 0}, {460, 360}});
    picture(card, panel);
    Object& text = place("Message", card, {{0.5f, 0.5f}, {0, 60}, {420, 170}});
    dialog.msgTxt = &add_label(text, "", type_size::label, palette::page_ink);
    // The handlers copy this pointer rather than refer to the local variable, which is gone when a
    // button is tapped.
    DialougeBox* d = &dialog;
    dialog.okBtn = &picture_button("ok", card, {0.5f, 0.5f}, {0, -100}, 120, [d] { d->HideBox(); }).object();
    dialog.yesBtn = &picture_button("yes", card, {0.5f, 0.5f}, {80, -100}, 120, [d] { d->DoAction(); }).object();
    dialog.noBtn = &picture_button("no", card, {0.5f, 0.5f}, {-80, -100}, 120, [d] { d->HideBox(); }).object();
    parts.dialougeBox = &box;
}

// The language panel is a strip over the bottom of the menu, so the books stay in sight.
void add_language_panel(MenuParts& parts)
{
    Object& panel = place("LanguagePanel", *parts.overlay, {{0.5f, 0}, {0, 40}, {524, 124}});
    picture(panel, "", palette::cream);
    sliding_panel(panel, -300);
    // The position in this array is the language index given to choose_language, and it must agree
    // with the other tables: OneBook's narration_for also takes 0 as English, 1 as Persian, 2 as
    // Turkish and 3 as Arabic.
    const char* names[] = {"English", "فارسی", "Türkçe", "العربية"};
    for (int i = 0; i < 4; ++i) {
        // Row centres are -195, -65, 65 and 195. With 124-wide rows that leaves gaps of 6, and the
        // outer edges at 257 stay inside the strip's half width of 262. A fifth language needs a
        // wider strip or narrower rows.
        Object& row = place("Language" + std::to_string(i), panel, {{0.5f, 0.5f}, {-195.0f + 130.0f * i, 0}, {124, 104}});
        picture(row, "", palette::denim);
        row.add_component<Button>().on_click.bind([i] { choose_language(i); });
        add_label(fill_parent("Label", row), shaped(names[i]), type_size::line, Color::white());
    }
    parts.langPanel = &panel;
}

// Builds one icon, whose set-up depends on book.lock: without a lock its button works at once,
// with one a lockButton guards it. `stars` may be null, and then no lock is given a rating pane.
Object& add_book_icon(MenuParts& parts, const BookManifest& book, Vec2 position, GiveStarPane* stars)
{
    // lockButton stores its flag under the object's name, so a locked book has to be named by its
    // lock key. Changing a key makes a book that users have already opened lock again.
    const std::string name = book.lock ? book.lock->key : book.id;
    Object& icon = place(name, *parts.root, {{0.5f, 0.5f}, position, {kIcon, kIcon}});
    picture(icon, "", palette::frame);
    // The name "Image" matters: lockButton::picture finds this child by it to dim the icon and
    // reach the shine.
    Object& image = place("Image", icon, {{0.5f, 0.5f}, {0, 0}, {kIcon - 20, kIcon - 20}});
    picture(image, book.icon.string()).set_raycast_target(false);
    Object& title = place("Title", icon, {{0.5f, 0}, {0, -52}, {kIcon + 40, 44}});
    add_label(title, shaped(book.title_in(Zomiq::GetLangCode())), type_size::label, palette::page_ink);

    if (book.lock) {
        // The mask clips the shine bar to the 190-wide picture. The bar waits centred at x = -210;
        // even tilted by 20 degrees it reaches only to about -144, short of the picture's left
        // edge at -95.
        image.add_component<RectMask>();
        Object& bar = place("Shine", image, {{0.5f, 0.5f}, {-kIcon, 0}, {40, kIcon * 1.3f}});
        bar.add_component<Image>().set_color(palette::shine);
        bar.get_component<Image>()->set_raycast_target(false);
        bar.transform().set_local_euler_angles({0, 0, -20});
        bar.set_active(false);
        ShineEffect& shine = image.add_component<ShineEffect>();
        shine.bar = &bar;
        // Off while the book is locked; lockButton::start turns it on when it finds the book
        // already unlocked.
        shine.set_enabled(false);

        lockButton& lock = icon.add_component<lockButton>();
        lock.msg = book.lock->msg;
        lock.bookName = book.name;
        lock.url = book.lock->url;
        lock.open = book.lock->open;
        Object& padlock = place("Lock", icon, {{1, 1}, {18, 18}, {80, 92}});
        picture(padlock, "lock.png").set_raycast_target(false);
        lock.lockIcon = &padlock;
        // The pane has a single targetBook and msgCode, so only one book on the shelf should ask
        // for stars; a later one would take the pane over.
        if (book.lock->stars && stars) {
            lock.starPanel = stars;
            stars->targetBook = &lock;
            stars->msgCode = book.lock->msgCode;
        }
    }
    Button& button = icon.add_component<Button>();
    // A locked icon's button stays off so that a tap cannot open the book. lockButton switches it
    // on, in start for a stored unlock or in UnlockThisBook for a new one.
    button.set_interactable(!book.lock);
    loadBook& open = icon.add_component<loadBook>();
    open.scene = book.scene;
    button.on_click.bind([&open] { open.Load(); });
    PunchEffect& punch = icon.add_component<PunchEffect>();
    punch.duration = 0.5f;
    punch.shakePower = 0.2f;
    punch.vibratePower = 6;
    punch.elasticity = 0.8f;
    punch.set_enabled(false);
    icon.add_component<StartEffect>();
    // Hidden at first; MainMenuUI::BounceBooks brings the icons in through their StartEffect.
    icon.set_active(false);
    return icon;
}

} // namespace

// The order of building matters: the star pane comes before the icons that may be tied to it, and
// the manager after the objects its fields point at.
void build_menu_scene(Scene&, const std::vector<BookManifest>& shelf)
{
    Object& root = make_canvas("Menu", 0);
    Object& overlay = make_canvas("MenuOverlay", 10);
    MenuParts parts{&root, &overlay};
    picture(fill_parent("Background", root), scene_background("start"));
    Object& logo = place("Logo", root, {{0.5f, 1}, {0, -40}, {170, 170}});
    picture(logo, "logo.png");

    // About and quit get no action yet, because the MainMenuUI they call is made further down;
    // their handlers are bound there.
    Button& about = picture_button("about", root, {0, 1}, {24, -24}, 100, {});
    about.object().add_component<PunchEffect>().elasticity = 0.8f;
    Button& quit = picture_button("quit", root, {1, 1}, {-24, -24}, 100, {});
    Button& play = picture_button("play", root, {0.5f, 0}, {0, 50}, 150, {});
    StartGame& start = play.object().add_component<StartGame>();
    play.on_click.bind([&start] { start.StartBook(); });

    const SpritePtr panel = load_picture("panel.png");
    GiveStarPane& stars = add_star_pane(overlay, panel);
    // Two icons a row, a last one alone in the middle.
    const Vec2 cells[] = {{-128, 170}, {128, 170}, {-128, -130}, {128, -130}};
    std::vector<Object*> icons;
    // There is one cell for each of four icons, so books after the fourth on the shelf are not
    // shown.
    for (std::size_t i = 0; i < shelf.size() && i < 4; ++i) {
        Vec2 at = cells[i];
        // With three books, i = 2 is last and even, so its x goes from -128 to 0. With four, i = 3
        // is odd and keeps its cell.
        if (i == shelf.size() - 1 && i % 2 == 0)
            at.x = 0;
        icons.push_back(&add_book_icon(parts, shelf[i], at, &stars));
    }

    Object& busy = place("Loading", overlay, {{0.5f, 0.5f}, {0, 0}, {96, 96}});
    picture(busy, "spinner.png");
    busy.add_component<ProgressScript>();
    // Hidden until lockButton shows it, through MainMenuUI::loading, for the length of an internet
    // check.
    busy.set_active(false);
    add_message_box(parts, panel);
    add_language_panel(parts);

    Object& pooler = create_object("TickPool");
    AudioPooler& pool = pooler.add_component<AudioPooler>();
    // If the sound cannot be loaded the pool keeps its default clip and the menu is still built.
    if (auto tick = AudioClip::load_file(content_path("sounds/Tick.ogg")))
        pool.clip = *tick;
    pool.audioObj = Engine::current().load_template(kPooledAudioTemplate);

    add_sound_player();
    add_fade_loader();

    MainMenuUI& menu = create_object("MainMenu").add_component<MainMenuUI>();
    menu.loading = &busy;
    menu.dialougeBox = parts.dialougeBox;
    menu.aboutBtn = &about.object();
    // Shelf order becomes bounce order, since BounceBooks walks allBooks from the front.
    for (Object* icon : icons)
        menu.allBooks.emplace_back(icon);
    menu.langPanel = parts.langPanel;
    menu.playBtn = &play.object();
    about.on_click.bind([&menu] { menu.OpenAbout(); });
    quit.on_click.bind([&menu] { menu.Quit(); });
    add_menu_scene_extra(root);
}
