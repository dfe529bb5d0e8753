#pragma once
// BookPage is one page of pictures and sounds. StartPage makes its pictures from a template (at
// set places, transparent and at zero size: the scene that holds the page decides how they show)
// and plays its clips one after another, each on the frame after the last one ended. Pause
// pauses or resumes the sound; a pause ends the sequence, so after it only the paused clip plays
// out.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"

class BookPage : public engine::Component {
public:
    // The page's pictures in order, and the local place of each.
    std::vector<engine::SpritePtr> sprites;
    std::vector<engine::Vec2> pos;
    // One picture: an object with an Image.
    const engine::Template* img = nullptr;
    // The page's sounds, played in order through the AudioSource on the page's object.
    std::vector<engine::AudioClipPtr> clips;

    void StartPage();
    void Pause();

    // The pictures StartPage made, in order.
    const std::vector<engine::Ref<engine::Object>>& pictures() const { return images; }
    int clip_index() const { return clipIndex; }
    bool is_paused() const { return isPaused; }

protected:
    void start() override;

private:
    engine::Routine PlayClips();
    // Gives the source the clip at clipIndex and plays it; past the last clip the position
    // returns to 0 and the source stops instead. False when nothing was started.
    bool play_current();
    engine::AudioSource* find_source();

    std::vector<engine::Ref<engine::Object>> images;
    engine::Ref<engine::AudioSource> source;
    int clipIndex = 0;
    bool isPaused = false;
    engine::Color imageColor = engine::Color::white().with_alpha(0);
};
