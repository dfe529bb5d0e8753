// A book's own scene, built from its manifest: the page, its background and slide pictures,
// Previous and Next at the bottom corners, the pause button and its menu, the narration and the
// music, the touch halves, the sound player and the white fade.

#include "book/all_lang_sounds.h"
#include "book/book_scenes.h"
#include "book/game_manager.h"
#include "book/load_scene.h"
#include "book/one_book.h"
#include "book/prev_page_btn.h"
#include "book/screen_kit.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "fx/anim.h"
#include "fx/btn_effect.h"
#include "fx/punch_effect.h"
#include "fx/shake_effect.h"

using namespace engine;

namespace {

// The book's data object: its pages and narration as authored, with pictures and clips named by
// file so that only the page on screen is held in memory.
void add_book_data(const BookManifest& book)
{
    Object& data = create_object("BookData");
    OneBook& pages = data.add_component<OneBook>();
    AllLangSounds& sounds = data.add_component<AllLangSounds>();
    pages.bookName = book.name;
    pages.bookIcon.file = book.icon;
    for (const PageEntry& entry : book.pages) {
        GameManager::OnePage page;
        page.background.file = entry.background;
        page.backgroundSize = entry.backgroundSize;
        for (const SlideEntry& s : entry.slides)
            page.Slides->push_back({SpriteAsset{s.picture, nullptr}, s.target, s.begin, s.out, s.delay});
        pages.singleBook->push_back(std::move(page));
    }
    // Until a language is chosen the pages speak English.
    for (const auto& [lang, clips] : book.narration) {
        AllLangSounds::LangSound entry{lang, {}};
        for (const auto& clip : clips)
            entry.clips.push_back(ClipAsset{clip, nullptr});
        if (lang == "en")
            for (std::size_t i = 0; i < entry.clips.size() && i < pages.singleBook->size(); ++i)
                (*pages.singleBook)[i].Snd = entry.clips[i];
        sounds.allSounds.push_back(std::move(entry));
    }
    if (!book.music.empty())
        sounds.backgroundMusic.file = book.music;
}

// A corner button: a frame that takes the taps and a picture inside it that moves.
Object& nav_button(const std::string& name, Object& parent, Vec2 anchor, Vec2 position, std::function<void()> action)
{
    Object& frame = place(name, parent, {anchor, position, {124, 124}});
    frame.add_component<Image>().set_color(Color::clear());
    frame.add_component<Button>().on_click.bind(std::move(action));
    Object& pic = fill_parent("Picture", frame);
    picture(pic, name == "Prev" ? "prev.png" : "next.png").set_raycast_target(false);
    pic.add_component<PunchEffect>().elasticity = 0.8f;
    pic.add_component<BtnEffect>();
    return pic;
}

} // namespace

void build_book_scene(Scene&, const BookManifest& book)
{
    add_book_data(book);

    Object& root = make_canvas("Book", 0);
    GameManager& player = root.add_component<GameManager>();
    root.add_component<PrevPageBtn>();
    AudioSource& narration = root.add_component<AudioSource>();
    AudioSource& music = root.add_component<AudioSource>();
    music.loop = true;
    music.set_volume(0.3f);
    player.audio = &narration;
    player.bacgroundMusicPlayer = &music;
    player.imgPrefab = Engine::current().load_template(kSlideTemplate);
    player.effect = Engine::current().load_template(kRippleTemplate);

    Object& back = fill_parent("Background", root);
    Image& background = back.add_component<Image>();
    background.set_raycast_target(false);
    player.backGround = &background;
    Object& page = fill_parent("Page", root);
    Image& container = page.add_component<Image>();
    container.set_color(Color::clear());
    container.set_raycast_target(false);
    player.page = &container;

    GameManager* manager = &player;
    Object& prev = nav_button("Prev", root, {0, 0}, {24, 28}, [manager] { manager->PrevPage(); });
    Object& next = nav_button("Next", root, {1, 0}, {-24, 28}, [manager] { manager->GoNextPage(); });
    auto& shake = next.add_component<ShakeEffect>();
    shake.canSHakeForever = false;
    shake.duration = 0.6f;
    shake.shakePower = 10;
    shake.vibratePower = 12;
    shake.randomness = 90;
    player.Pimg = &prev;
    player.Nimg = &next;

    Button& pause = picture_button("pause", root, {1, 1}, {-24, -24}, 100, [manager] { manager->PauseBtn(); });
    pause.object().add_component<PunchEffect>().elasticity = 0.8f;
    player.menuBtn = &pause.object();

    // The pause menu drops in from above over a dimmed page: go on reading, or go home.
    Object& menu = fill_parent("PauseMenu", root);
    menu.add_component<Image>().set_color(palette::dim);
    Anim& drop = menu.add_component<Anim>();
    drop.DeltaOutPos = {0, 1100, 0};
    drop.BeginAtOut = true;
    drop.EndAtOut = true;
    drop.Speed = 8;
    Object& card = place("Card", menu, {{0.5f, 0.5f}, {0, 0}, {460, 360}});
    picture(card, "panel.png");
    picture_button("resume", card, {0.5f, 0.5f}, {-90, 0}, 150, [manager] { manager->Pause(); });
    Button& home = picture_button("home", card, {0.5f, 0.5f}, {90, 0}, 150, {});
    loadScene& back_home = home.object().add_component<loadScene>();
    back_home.name = "start";
    home.on_click.bind([&back_home] { back_home.Back(); });
    player.menu = &menu;

    add_sound_player();
    add_fade_loader();
}
