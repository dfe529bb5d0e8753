#include "fx/motion_math.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"

engine::Quat blend_rotation(const engine::Quat& a, const engine::Quat& b, float t)
{
    // At the end it is `b` itself, whatever `a` holds (even NaN from a NaN spin).
    if (t >= 1)
        return b;
    // q and -q are the same rotation; blending towards the nearer one avoids the long way round.
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float s = d < 0 ? -1.0f : 1.0f;
    engine::Quat q{
        a.x + (s * b.x - a.x) * t,
        a.y + (s * b.y - a.y) * t,
        a.z + (s * b.z - a.z) * t,
        a.w + (s * b.w - a.w) * t,
    };
    return q.normalized();
}

engine::RectTransform* enclosing_rect(engine::Component& particle)
{
    engine::RectTransform* parent = particle.transform().parent();
    if (!parent) {
        engine::log_warning(particle.type_name() + " on '" + particle.name() + "' has no parent rectangle; it stays put");
        particle.set_enabled(false);
    }
    return parent;
}

namespace {

void report_non_finite(const engine::Component& c, const char* setting)
{
    engine::log_error(std::string("a motion of '") + c.object().name() + "' was given a " + setting +
                      " that is not a finite number; it is refused and the element stays where it is");
}

} // namespace

bool refuse_non_finite(const engine::Component& c, const char* setting, float& value, float fallback)
{
    if (std::isfinite(value))
        return true;
    report_non_finite(c, setting);
    value = fallback;
    return false;
}

bool refuse_non_finite(const engine::Component& c, const char* setting, engine::Vec3& value, engine::Vec3 fallback)
{
    if (finite_vec(value))
        return true;
    report_non_finite(c, setting);
    value = fallback;
    return false;
}
