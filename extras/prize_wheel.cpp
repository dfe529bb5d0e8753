/*
 * Runs the wheel as a small state machine over one angle and one speed. Roll fills the segments
 * and sets "rotating", in which a held pointer drives both values. Once a release is fast enough
 * the state becomes "rotated", the pointer no longer steers, and friction takes the speed to zero;
 * that moves the state to "finished" and calls the handler with segmentIndex. The static functions
 * go through lutRot, which start() sets, and do nothing while it is null.
 */
#include "extras/prize_wheel.h"

#include <algorithm>
#include <cmath>

#include "book/audio_pooler.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

constexpr engine::Color kWaiting{1, 1, 1, 1};
constexpr engine::Color kCoasting{1, 0, 0, 1};
constexpr engine::Color kStopped{1, 0.92156863f, 0.015686275f, 1};

} // namespace

// A known code ends with one of the three pictures shown. Any other code, and "c2" while
// ShowTicket is off, still changes the amount and currency but leaves the pictures as they were.
void LutItem::SetupThisItem(int amount, const std::string& currencyCode)
{
    if (engine::Text* t = AmountTxt.get())
        t->set_text_utf8(std::to_string(amount));
    currency = currencyCode;
    const bool tickets = ZomiqCore::get().ShowTicket;
    if (currencyCode == "c0" || currencyCode == "c1" || (currencyCode == "c2" && tickets)) {
        set_shown(C0_Pic, currencyCode == "c0");
        set_shown(C1_Pic, currencyCode == "c1");
        set_shown(T_Pic, currencyCode == "c2");
    }
}

int LutRot::SegmentAt(float a)
{
    const long r = std::lrint(static_cast<double>(a) / -kSegmentDegrees); // the default rounding halves to even
    // At 100 degrees the quotient is -2.78, which rounds to -3; C++ keeps the sign in %, so m is
    // -3 and adding 10 gives segment 7.
    const long m = r % kSegments;
    return static_cast<int>(m < 0 ? m + kSegments : m);
}

void LutRot::start()
{
    lutRot = this;
    engine::Random& random = engine::shared_random();
    const int kinds = ZomiqCore::get().ShowTicket ? 3 : 2;
    placeholderPrizes.clear();
    for (int i = 0; i < kSegments; ++i)
        placeholderPrizes.push_back({random.range(0, 40), std::string("c").append(std::to_string(random.range(0, kinds)))});
    Fill(placeholderPrizes);
}

void LutRot::StartRoll(const std::vector<WheelPrize>& prizes, RollFinishedHandler handler)
{
    if (LutRot* wheel = lutRot.get())
        wheel->Roll(prizes, std::move(handler));
}

void LutRot::StopSpin()
{
    if (LutRot* wheel = lutRot.get())
        wheel->spinEnabled = false;
}

void LutRot::fillRol(const std::vector<WheelPrize>& prizes)
{
    if (LutRot* wheel = lutRot.get())
        wheel->Fill(prizes);
}

void LutRot::Fill(const std::vector<WheelPrize>& prizes)
{
    // The shorter list sets the end: with four prizes the first four segments change and the
    // others keep what they show.
    for (std::size_t i = 0; i < PrizeItems.size() && i < prizes.size(); ++i)
        if (LutItem* item = PrizeItems[i].get())
            item->SetupThisItem(prizes[i].amount, prizes[i].type);
}

void LutRot::Roll(const std::vector<WheelPrize>& prizes, RollFinishedHandler handler)
{
    if (engine::Image* wheel = WheelObj.get())
        wheel->set_color(kWaiting);
    Fill(prizes);
    state = "rotating";
    angle = 0;
    speed = 0;
    lastTickIndex = 0;
    rollFinished = std::move(handler);
}

void LutRot::update()
{
    // The test roll replaces the running roll and its handler, so only a developer may start it.
    if (ZomiqCore::get().DeveloperMode && engine::input().get_key_down(engine::Key::Return))
        Roll(placeholderPrizes, IgnoreRollResult);
    if (state == "rotating" || state == "rotated")
        SpinStep();
}

void LutRot::SpinStep()
{
    if (!spinEnabled)
        return;
    engine::Engine& e = engine::Engine::current();
    const engine::Input& in = e.input();
    const float height = std::max(1.0f, e.screen_size().y);
    // Scaled so that the screen's height is 200 units, which makes a drag turn the disc alike at
    // any resolution.
    pointerX = in.pointer_position().x / height * 200;
    if (in.get_pointer_down())
        previousPointerX = pointerX;
    const float dt = static_cast<float>(e.clock().delta_time());
    if (in.get_pointer() && state == "rotating") {
        // A drag of 5 units turns the disc 15 degrees at once and pulls speed halfway towards 15,
        // plus a random amount.
        const float step = previousPointerX - pointerX;
        dragDirection = step > 0 ? 1 : -1;
        angle += step * 3;
        speed = speed + (step * 3 - speed) * 0.5f + engine::shared_random().value();
        speed = std::clamp(speed, -45.0f, 45.0f);
    } else {
        // A slower release stays in "rotating": it runs down to rest without a result, and the
        // user can drag again.
        if (std::fabs(speed) > 10)
            SwitchToRotated();
        angle += speed * dt * 50;
        const float dir = static_cast<float>(dragDirection);
        // At speed 20 and a frame of 0.02 s the disc turns 20 degrees and the speed drops by 0.06
        // + 0.24 to 19.7. Once friction carries the speed past zero its sign no longer matches
        // dir, and the else branch stops it.
        if (speed != 0 && speed * dir > 0) {
            if (std::fabs(speed) > 3)
                speed -= dt * 3 * dir + speed * dt * 0.6f;
            else
                speed -= dt * 0.8f * dir + speed * dt * 0.2f;
        } else {
            speed = 0;
            if (state == "rotated")
                SwitchToFinished();
        }
    }
    if (lastTickIndex != segmentIndex) {
        if (AudioPooler* pool = AudioPooler::instance.get())
            pool->PlayOneAudio();
        lastTickIndex = segmentIndex;
    }
    // The disc turns in the screen's plane; segment i sits at 36 i degrees on it, so it is under
    // the pointer at the top when the disc's angle is -36 i.
    if (engine::Object* disc = Charxande.get())
        disc->transform().set_local_euler_angles({0, 0, angle});
    previousPointerX = pointerX;
    UpdateSegmentIndex();
}

void LutRot::UpdateSegmentIndex()
{
    segmentIndex = SegmentAt(angle);
    // The marker lights the segment on the disc that the pointer counts.
    if (engine::Object* marker = IndexMarker.get())
        marker->transform().set_local_euler_angles({0, 0, static_cast<float>(segmentIndex) * kSegmentDegrees});
}

void LutRot::SwitchToRotated()
{
    state = "rotated";
    if (engine::Image* wheel = WheelObj.get())
        wheel->set_color(kCoasting);
}

void LutRot::SwitchToFinished()
{
    speed = 0;
    state = "finished";
    if (engine::Image* wheel = WheelObj.get())
        wheel->set_color(kStopped);
    RollFinished();
}

void LutRot::RollFinished()
{
    if (rollFinished)
        rollFinished(segmentIndex);
}
