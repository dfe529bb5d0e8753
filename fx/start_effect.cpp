/*
 * Chains the shrink to the punch through the tween's completion callback.
 */
#include "fx/start_effect.h"

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/tween/property_tweens.h"
#include "fx/punch_effect.h"

namespace {

constexpr float kShrinkTo = 0.9f;
constexpr float kShrinkSeconds = 0.2f;

} // namespace

void StartEffect::Bounce()
{
    engine::Ref<StartEffect> self(this);
    engine::tween_scale(transform(), kShrinkTo, kShrinkSeconds).on_complete([self] {
        // The element may be gone when the 0.2 s tween ends, so the reference is tested first.
        if (self)
            self->EnablePunch();
    });
    object().set_active(true);
}

void StartEffect::EnablePunch()
{
    if (auto* p = get_component<PunchEffect>())
        p->set_enabled(true);
}
