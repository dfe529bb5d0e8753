#pragma once
// GameManager: plays one book in the book's own scene. Each page is a background that fades in
// with its narration, then slide pictures that come in after their delays; pages turn only on
// request (GoNextPage, PrevPage), the Next button shakes once the narration is over, the book
// pauses and resumes, and after the last page the player leaves for the scene "End".
// It copies its pages from bookpages.singleBook when it is created.
// The background's fades are tweens at fadeSp alpha per second. canFadeIn and canFadeOut say which
// way it is going: the player's next update starts (or, after a change of fadeSp, restarts) the
// tween for them, so a fade moves from that frame on, and a page request stops the running one at
// once.

#include <memory>
#include <vector>

#include "book/assets.h"
#include "core/process_wide.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace engine {
class AudioSource;
class Image;
class Object;
class RectTransform;
class Template;
}

class GameManager : public engine::Component {
public:
    // One slide picture of a page; positions are local positions inside the page container.
    struct OnSlide {
        SpriteAsset ThisPic;
        engine::Vec2 TargetPos;
        engine::Vec2 DelatBegin; // start = TargetPos + DelatBegin
        engine::Vec2 DeltaOut;   // end = TargetPos + DeltaOut
        float delay = 0;         // seconds after the background has faded in
    };
    // One page of a book.
    struct OnePage {
        ClipAsset Snd;
        std::shared_ptr<std::vector<OnSlide>> Slides = std::make_shared<std::vector<OnSlide>>();
        SpriteAsset background;
        float backgroundSize = 1;
    };

    engine::Ref<engine::Image> page;
    float fadeSp = 1;
    bool canFadeOut = false;
    bool canFadeIn = false;
    bool isFadedOut = false;
    bool isFadedIn = false;
    engine::Color col = engine::Color::white();
    inline static ProcessWideRef<GameManager> manager;
    engine::Ref<engine::AudioSource> audio;
    engine::Template* imgPrefab = nullptr;
    std::vector<OnePage> Pages;
    std::vector<engine::Ref<engine::Object>> Images;
    std::vector<int> nums;
    int PageInd = 0;
    int max = 0;
    engine::Template* effect = nullptr;
    engine::Ref<engine::Object> menu;
    engine::Ref<engine::Object> menuBtn;
    engine::Ref<engine::Object> Pimg;
    engine::Ref<engine::Object> Nimg;
    bool isPaused = false;
    float lastNextClickedTime = 0;
    float lastPrevClickedTime = 0;
    engine::Ref<engine::AudioSource> bacgroundMusicPlayer;
    engine::Ref<engine::Image> backGround;
    float shakingTime = 0;
    bool canShake = false;

    void GoNextPage();
    void PrevPage();
    void PauseBtn();
    void Pause();
    void SetupPage();

    int page_count() const { return static_cast<int>(Pages.size()); }

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    enum class Fade { None, In, Out };
    void ShowCurrentPage();
    void run_fade();
    void stop_fade();
    void show_alpha(float alpha);
    void fade_done(Fade which);
    void after_fade();
    engine::Routine ChangePage(int target);
    engine::Routine BlockButtonBriefly(engine::Ref<engine::Object> button);
    void ripple_at(engine::Object& button);
    // The page requests come through here: they are ignored once the book has been left.
    bool book_left() const { return PageInd >= page_count(); }
    bool leaving = false;
    engine::TweenHandle fade_;
    Fade fading_ = Fade::None;
    float fading_speed_ = 0;
};
