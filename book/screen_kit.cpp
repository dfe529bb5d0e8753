/*
 * Assembles screen parts from engine objects and loads their files from the content folder. A
 * picture name passes through picture_file and load_picture to an Image; a text key passes through
 * book_text and then a shaper. A picture or sound that cannot be loaded is logged and becomes
 * null, so the rest of the screen is still built.
 */
#include "book/screen_kit.h"

#include <algorithm>

#include "book/audio_manager.h"
#include "book/book_texts.h"
#include "core/zomiq.h"
#include "book/scene_loader.h"
#include "core/core_services.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/utf.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "text/arabic_shaper.h"
#include "text/persian_shaper.h"

using namespace engine;

// An absolute path given here replaces the content folder, as the path operator does for absolute
// right-hand sides.
std::filesystem::path content_path(const std::string& relative) { return CoreServices::get().content_dir / relative; }

Object& make_canvas(const std::string& name, int sort_order)
{
    Object& root = create_object(name);
    Canvas& canvas = root.add_component<Canvas>();
    canvas.scale_mode = CanvasScaleMode::ScaleWithScreenSize;
    canvas.reference_resolution = {540, 960};
    canvas.match_width_or_height = 0.5f;
    canvas.sort_order = sort_order;
    return root;
}

std::filesystem::path picture_file(const std::string& content_file)
{
    // A bare "logo.png" is read from pictures/ui, while a name with a slash, such as
    // "pictures/logo.png", is taken from the content folder itself.
    return content_file.find('/') == std::string::npos ? content_path("pictures/ui/" + content_file) : content_path(content_file);
}

SpritePtr load_picture(const std::string& content_file)
{
    const std::filesystem::path file = picture_file(content_file);
    auto sprite = Sprite::load_file(file, kContentPixelsPerUnit);
    if (!sprite) {
        log_error("picture " + file.string() + ": " + sprite.error().message);
        return nullptr;
    }
    return *sprite;
}

Image& picture(Object& o, SpritePtr sprite)
{
    Image& image = o.add_component<Image>();
    image.set_sprite(std::move(sprite));
    return image;
}

Image& picture(Object& o, const std::string& content_file, Color tint)
{
    // An empty name skips the loading, so a plain rectangle logs no error.
    Image& image = picture(o, content_file.empty() ? nullptr : load_picture(content_file));
    image.set_color(tint);
    return image;
}

std::string shaped(const std::string& utf8)
{
    // One character from U+0600 to U+06FF is enough to have the whole string shaped; text without
    // any is returned unchanged.
    for (char16_t c : to_utf16(utf8))
        if (c >= 0x0600 && c <= 0x06FF)
            return ArabicShaper::ShapeText(std::string_view(utf8));
    return utf8;
}

std::string screen_text(const std::string& key, int width)
{
    const std::string text = book_text(key);
    const std::string one_line = shaped(text);
    // Text that shaping left unchanged is not wrapped, whatever the width.
    if (width <= 0 || one_line == text)
        return one_line;
    // The wrapping shaper gets the raw text, not one_line, which is already in visual order.
    return PersianShaper::Fix(std::string_view(text), width);
}

Button& picture_button(const std::string& name, Object& parent, Vec2 anchor, Vec2 position, float size,
                       std::function<void()> action)
{
    // The height is slightly less than the width: size 180 gives 180 by 174.
    Object& o = place(name, parent, {anchor, position, {size, size * 116.0f / 120.0f}});
    picture(o, name + ".png");
    Button& b = o.add_component<Button>();
    // Callers may pass {} and bind on_click afterwards, which they need when the action uses a
    // component they add to the returned button's object.
    if (action)
        b.on_click.bind(std::move(action));
    return b;
}

namespace {

AudioClipPtr sound(const std::string& file)
{
    auto clip = AudioClip::load_file(content_path("sounds/" + file));
    if (!clip) {
        log_error("sound " + file + ": " + clip.error().message);
        return nullptr;
    }
    return *clip;
}

} // namespace

void add_sound_player()
{
    // The one that survives from an earlier scene already has everything; a copy would only
    // load its clips to throw them away.
    if (AudioManager::instance) {
        Object& copy = create_object("AudioManager");
        copy.add_component<AudioManager>();
        return;
    }
    Object& o = create_object("AudioManager");
    AudioManager& player = o.add_component<AudioManager>();
    for (const char* name : {"Click", "Msg", "NavBtn", "Transition", "Blip"})
        player.clips.push_back({name, sound(std::string(name) + ".ogg")});
    // A sound that failed to load stays in the list with a null clip, so it has to be skipped
    // here.
    for (auto& entry : player.clips)
        if (entry.clip)
            entry.clip->set_name(entry.name);
    // Effects and music get a source each, so the looping flag and the clip of the music do not
    // touch the effects.
    AudioSource& effects = o.add_component<AudioSource>();
    AudioSource& music = o.add_component<AudioSource>();
    music.set_clip(sound("MenuMusic.ogg"));
    music.loop = true;
    player.audio = &effects;
    player.musicAudio = &music;
}

void add_fade_loader()
{
    Object& root = make_canvas("Fade", 100);
    Object& overlay = fill_parent("Overlay", root);
    Image& white = overlay.add_component<Image>();
    SceneLoader& loader = root.add_component<SceneLoader>();
    loader.image = &white;
    // The loader switches off only this child after the fade; it sits on the root itself, which
    // stays active for the next LoadScene.
    loader.canvas = &overlay;
    loader.Speed = 2.5f;
}
