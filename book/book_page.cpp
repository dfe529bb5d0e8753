/*
 * Builds a page's pictures and runs its sounds. StartPage creates the pictures and then starts the
 * PlayClips routine, which steps clipIndex and has play_current hand each clip to the audio
 * source. Pause shares isPaused with that routine, which checks it after every wait and ends when
 * it is set.
 */
#include "book/book_page.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

void BookPage::start()
{
    imageColor = engine::Color::white().with_alpha(0);
    find_source();
}

engine::AudioSource* BookPage::find_source()
{
    // StartPage may come before the page's first frame.
    if (!source)
        source = get_component<engine::AudioSource>();
    return source.get();
}

void BookPage::StartPage()
{
    if (!img) {
        engine::log_error("BookPage on '" + name() + "' has no picture template; it shows no pictures");
    } else {
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            engine::Object* picture = engine::Engine::current().instantiate(*img);
            auto* image = picture ? picture->get_component<engine::Image>() : nullptr;
            if (!image) {
                engine::log_error("BookPage on '" + name() + "': its picture template holds no Image");
                if (picture)
                    engine::Engine::current().destroy(*picture);
                // Each picture comes from the same template, so the rest would fail alike. The
                // clips still start below.
                break;
            }
            image->set_color(imageColor);
            picture->set_parent(&object(), engine::Reparent::KeepLocal);
            engine::Vec2 at = i < pos.size() ? pos[i] : engine::Vec2{};
            picture->transform().set_local_position({at.x, at.y, 0});
            image->set_sprite(sprites[i]);
            image->set_native_size();
            images.emplace_back(picture);
            // Zero scale hides the picture along with its zero alpha; whoever shows the page must
            // raise both.
            picture->transform().set_local_scale({});
        }
        if (pos.size() < sprites.size())
            engine::log_warning("BookPage on '" + name() + "' has fewer places than pictures; the rest sit at 0, 0");
    }
    start_routine(PlayClips());
}

bool BookPage::play_current()
{
    engine::AudioSource* s = find_source();
    if (!s) {
        engine::log_error("BookPage on '" + name() + "' has no AudioSource; its clips stay silent");
        return false;
    }
    // A second StartPage carries on from where the first stopped and can count past the end.
    if (clipIndex >= static_cast<int>(clips.size())) {
        clipIndex = 0;
        s->stop();
        return false;
    }
    s->set_clip(clips[static_cast<std::size_t>(clipIndex)]);
    s->play();
    return true;
}

// Plays the current clip, then moves on at most clips.size() - 1 times. With three clips a first
// run plays 0, 1 and 2 and leaves clipIndex at 2. A second run replays clip 2, steps to 3, and
// play_current resets the index to 0 and ends it.
engine::Routine BookPage::PlayClips()
{
    if (!play_current() || clips.size() < 2)
        co_return;
    for (std::size_t n = 1; n < clips.size(); ++n) {
        // Waits only while the source still holds this routine's clip; if something else has set
        // another, it goes on at once.
        if (source && source->clip() == clips[static_cast<std::size_t>(clipIndex)])
            co_await engine::WaitWhile{[this] { return source && source->is_playing(); }};
        // A pause can also end the wait, so this test keeps the next clip from starting over a
        // paused one.
        if (isPaused)
            co_return;
        ++clipIndex;
        if (!play_current())
            co_return;
    }
}

void BookPage::Pause()
{
    engine::AudioSource* s = find_source();
    if (!s)
        return;
    if (isPaused) {
        s->unpause();
        isPaused = false;
    } else {
        s->pause();
        isPaused = true;
    }
}
