/*
 * Runs the pages as a cycle of flags. ShowCurrentPage loads a background and its sound and raises
 * canFadeIn; run_fade turns that into a tween, whose end goes through fade_done and after_fade to
 * SetupPage, which sends the slides in. A page request raises canFadeOut, and ChangePage moves
 * PageInd before any wait, so the end of the fade-out shows the new page. Past the last page
 * PageInd equals page_count, which blocks further requests while ChangePage waits for the slides
 * to leave.
 */
#include "book/game_manager.h"

#include <algorithm>
#include <cmath>

#include "book/audio_manager.h"
#include "book/bookpages.h"
#include "core/zomiq.h"
#include "book/slide_anim.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "fx/anim.h"
#include "fx/btn_effect.h"
#include "fx/punch_effect.h"
#include "fx/shake_effect.h"

namespace {

// Seconds that must pass after an accepted press: after one at 10.0, a press at 11.1 is ignored
// and one at 11.3 counts. Next and Prev keep separate times, so neither holds back the other.
constexpr float kRequestGap = 1.2f;

float now() { return static_cast<float>(engine::frame_clock().time()); }

void effect_sound(const char* name)
{
    if (AudioManager* sounds = AudioManager::instance.get())
        sounds->PlaySoundEffect(name, 1);
}

template <class T>
T* component_of(const engine::Ref<engine::Object>& o)
{
    return o ? o->get_component<T>() : nullptr;
}

} // namespace

void GameManager::awake()
{
    manager = this;
    const auto& source = bookpages::singleBook.value();
    engine::log_info("book pages: " + std::to_string(source ? source->size() : 0));
    // Slides is a shared pointer, so the copied page still shares its slide list with the source:
    // a change to the list here would show there too.
    if (source)
        for (const OnePage& p : *source)
            Pages.push_back(OnePage{p.Snd, p.Slides, p.background, p.backgroundSize});
    for (const OnePage& p : Pages)
        nums.push_back(p.Slides ? static_cast<int>(p.Slides->size()) : 0);
    // The fullest page sets the number of slide objects: pages of 2, 5 and 3 slides need 5, which
    // all pages then reuse.
    max = nums.empty() ? 0 : *std::max_element(nums.begin(), nums.end());
    for (int i = 0; i < max && imgPrefab; ++i) {
        engine::Object* slide = engine::Engine::current().instantiate(*imgPrefab);
        if (!slide)
            break;
        if (auto* image = slide->get_component<engine::Image>())
            image->set_native_size();
        slide->set_active(false);
        if (page)
            slide->set_parent(&page->object(), engine::Reparent::KeepLocal);
        Images.emplace_back(slide);
    }
}

void GameManager::start()
{
    // The first page must start transparent, or its fade-in would have nothing to do.
    col.a = 0;
    if (backGround)
        backGround->set_color(col);
    ShowCurrentPage();
    // The pages are the child's: the wallet bar would sit on the page-turn buttons.
    Zomiq::HideUserWallet();
    Zomiq::LoadAds(10, {}, {}, false);
    engine::log_info("game manager");
    shakingTime = now();
}

void GameManager::ShowCurrentPage()
{
    if (PageInd >= page_count())
        return;
    const OnePage& p = Pages[static_cast<std::size_t>(PageInd)];
    if (backGround)
        backGround->set_sprite(p.background.load());
    canFadeIn = true;
    if (audio) {
        engine::AudioClipPtr clip = p.Snd.load();
        audio->set_clip(clip);
        if (clip)
            audio->play();
    }
    canShake = true;
}

void GameManager::update()
{
    engine::Engine& e = engine::Engine::current();
    if (e.input().get_key_down(engine::Key::Escape))
        Pause();
    run_fade();
    after_fade();

    const bool narration_over = audio && !audio->is_playing();
    const bool no_narration = !audio || !audio->clip();
    // Without a clip there is no end to wait for, so the button may shake as soon as the time is
    // up. Either way shakes are at least 3 s apart.
    if (((canShake && narration_over) || no_narration) && now() > shakingTime) {
        if (auto* shake = component_of<ShakeEffect>(Nimg))
            shake->Shake();
        shakingTime = now() + 3;
    }
}

void GameManager::run_fade()
{
    // Fading out wins when both flags are up.
    const Fade wanted = canFadeOut ? Fade::Out : canFadeIn ? Fade::In : Fade::None;
    // The wanted tween is already running at the wanted speed; going on would replace it in every
    // frame.
    if (wanted == fading_ && fade_.is_active() && fading_speed_ == fadeSp)
        return;
    stop_fade();
    // A speed of 0 or less holds the background where it is.
    if (wanted == Fade::None || !(fadeSp > 0))
        return;
    // Must be set before show_alpha, which reads it to decide whether to scale the background.
    fading_ = wanted;
    fading_speed_ = fadeSp;
    const float to = wanted == Fade::In ? 1.0f : 0.0f;
    // A tween counts time from the frame after it is made; this frame's step is taken here.
    const float step = static_cast<float>(engine::Engine::current().clock().delta_time()) * fadeSp;
    // With fadeSp 0.5 and a frame of 0.02 s, a fade-in from alpha 0.24 shows 0.25 now and tweens
    // the remaining 0.75 in 1.5 s.
    const float from = std::clamp(wanted == Fade::In ? col.a + step : col.a - step, 0.0f, 1.0f);
    show_alpha(from);
    // Already at the goal, as when a page is turned before its fade-in has begun: the fade ends in
    // this frame without a tween.
    if (from == to) {
        fade_done(wanted);
        return;
    }
    fade_ = engine::tween_value(from, to, std::abs(to - from) / fadeSp, [this](float a) { show_alpha(a); })
                .set_ease(engine::Ease::Linear)
                .on_complete([this, wanted] { fade_done(wanted); });
    // The tween ends with the player, without completing.
    fade_.get()->set_target(this, &object());
}

// Leaves col.a and the canFade flags alone, so the next run_fade goes on from the alpha reached.
void GameManager::stop_fade()
{
    fade_.kill();
    fading_ = Fade::None;
}

void GameManager::show_alpha(float alpha)
{
    col.a = alpha;
    if (!backGround)
        return;
    // During a fade-out PageInd already names the next page; scaling then would give the old
    // background the new page's size.
    if (fading_ == Fade::In) {
        float size = 1;
        if (PageInd < page_count() && Pages[static_cast<std::size_t>(PageInd)].backgroundSize > 1)
            size = Pages[static_cast<std::size_t>(PageInd)].backgroundSize;
        backGround->transform().set_local_scale({size, size, size});
    }
    backGround->set_color(col);
}

void GameManager::fade_done(Fade which)
{
    fading_ = Fade::None;
    if (which == Fade::In) {
        canFadeIn = false;
        isFadedIn = true;
    } else {
        canFadeOut = false;
        isFadedOut = true;
    }
    // Brings in the slides or the next page right when the fade ends, without waiting for another
    // update.
    after_fade();
}

void GameManager::after_fade()
{
    if (isFadedIn) {
        SetupPage();
        isFadedIn = false;
    }
    // After the last page ShowCurrentPage returns early, so no new fade-in begins.
    if (isFadedOut) {
        ShowCurrentPage();
        isFadedOut = false;
    }
}

void GameManager::SetupPage()
{
    if (PageInd >= page_count())
        return;
    const OnePage& p = Pages[static_cast<std::size_t>(PageInd)];
    if (!p.Slides)
        return;
    // Images can be shorter than the slide list, when there is no prefab or a slide could not be
    // made.
    for (std::size_t i = 0; i < p.Slides->size() && i < Images.size(); ++i) {
        const OnSlide& s = (*p.Slides)[i];
        engine::Object* slide = Images[i].get();
        if (!slide)
            continue;
        if (auto* image = slide->get_component<engine::Image>()) {
            image->set_sprite(s.ThisPic.load());
            image->set_native_size();
        }
        if (auto* anim = slide->get_component<SlideAnim>()) {
            anim->delayTime = s.delay;
            // The offset is relative to the target: a target of (100, 0) with DelatBegin (0, -120)
            // starts the slide at (100, -120).
            anim->comeIn(s.TargetPos + s.DelatBegin, s.TargetPos);
        }
    }
}

void GameManager::GoNextPage()
{
    canShake = false;
    if (book_left())
        return;
    engine::log_debug(std::to_string(engine::frame_clock().unscaled_time() - lastNextClickedTime) + " ===== " +
                      std::to_string(lastNextClickedTime));
    if (now() - lastNextClickedTime <= kRequestGap)
        return;
    effect_sound("NavBtn");
    if (Nimg) {
        ripple_at(*Nimg);
        if (auto* punch = Nimg->get_component<PunchEffect>())
            punch->ClickEffect(1, 0.4f, 5);
        if (auto* pulse = Nimg->get_component<BtnEffect>())
            pulse->StartEffect();
    }
    canFadeIn = false;
    canFadeOut = true;
    // The background holds its present alpha until the next update starts the fade-out from there.
    stop_fade();
    lastNextClickedTime = now();
    start_routine(ChangePage(PageInd + 1));
}

void GameManager::PrevPage()
{
    canShake = false;
    if (book_left() || PageInd < 1)
        return;
    if (now() - lastPrevClickedTime <= kRequestGap)
        return;
    effect_sound("NavBtn");
    start_routine(BlockButtonBriefly(Pimg));
    if (Pimg) {
        ripple_at(*Pimg);
        if (auto* pulse = Pimg->get_component<BtnEffect>())
            pulse->StartEffect();
        if (auto* punch = Pimg->get_component<PunchEffect>())
            punch->ClickEffect(1, 0.4f, 5);
    }
    canFadeIn = false;
    canFadeOut = true;
    stop_fade();
    lastPrevClickedTime = now();
    start_routine(ChangePage(PageInd - 1));
    engine::log_debug("page " + std::to_string(PageInd));
}

void GameManager::ripple_at(engine::Object& button)
{
    if (!effect)
        return;
    engine::Object* ripple = engine::Engine::current().instantiate(*effect);
    if (!ripple)
        return;
    // Placed in world space first; KeepWorld then holds it over the button under its new parent.
    ripple->transform().set_position(button.transform().position());
    ripple->set_parent(&object(), engine::Reparent::KeepWorld);
}

engine::Routine GameManager::ChangePage(int target)
{
    // Read before PageInd moves, as it is the old page's slides that must go out. The index is in
    // range because both callers check book_left() first.
    const OnePage& leaving_page = Pages[static_cast<std::size_t>(PageInd)];
    if (leaving_page.Slides)
        for (std::size_t i = 0; i < leaving_page.Slides->size() && i < Images.size(); ++i) {
            const OnSlide& s = (*leaving_page.Slides)[i];
            if (auto* anim = component_of<SlideAnim>(Images[i]))
                anim->getOut(s.TargetPos + s.DeltaOut);
        }
    PageInd = target;
    // Inside the book nothing more is needed: the end of the fade-out shows the target page.
    if (target < page_count())
        co_return;
    // A slide that was never shown cannot finish leaving: wait only while one is still out there.
    co_await engine::WaitUntil([this] {
        if (SlideAnim::IsAtOut)
            return true;
        return std::none_of(Images.begin(), Images.end(), [](const engine::Ref<engine::Object>& o) {
            return o && o->active_self();
        });
    });
    effect_sound("Transition");
    Zomiq::LoadScene("End");
}

engine::Routine GameManager::BlockButtonBriefly(engine::Ref<engine::Object> button)
{
    // It is the parent's image that stops taking raycasts for a second, not the button's own.
    // Without such an image the routine just waits.
    engine::Image* frame = button && button->parent() ? button->parent()->get_component<engine::Image>() : nullptr;
    engine::Ref<engine::Image> held(frame);
    if (held)
        held->set_raycast_target(false);
    co_await engine::WaitSeconds{1};
    if (held)
        held->set_raycast_target(true);
}

void GameManager::PauseBtn()
{
    if (auto* punch = component_of<PunchEffect>(menuBtn))
        punch->ClickEffect(1, 0.4f, 5);
    Pause();
}

void GameManager::Pause()
{
    effect_sound("Click");
    engine::Clock& clock = engine::Engine::current().clock();
    if (!isPaused) {
        if (auto* slide = component_of<Anim>(menu))
            slide->ComeIn();
        clock.set_time_scale(0);
        if (audio && audio->is_playing())
            audio->pause();
        isPaused = true;
    } else {
        if (auto* slide = component_of<Anim>(menu))
            slide->GoOut();
        clock.set_time_scale(1);
        // Only a paused source resumes; narration that had already ended stays silent.
        if (audio && audio->state() == engine::SourceState::Paused)
            audio->unpause();
        isPaused = false;
    }
}
