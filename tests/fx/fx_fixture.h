#pragma once
// A running engine for the motion components, and helpers to place one as a screen builder
// would: its fields and the element's layout are set before the engine wakes it.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "support/engine_fixture.h"

class FxTest : public EngineTest {
protected:
    // Adds T to a new object; `setup(component, object)` runs before awake.
    template <class T, class Setup>
    T& place(Setup&& setup, engine::Object* parent = nullptr)
    {
        engine::Object& o = engine::create_object("element", parent);
        o.set_active(false);
        T& c = o.template add_component<T>();
        std::forward<Setup>(setup)(c, o);
        o.set_active(true);
        return c;
    }
    template <class T>
    T& place()
    {
        return place<T>([](T&, engine::Object&) {});
    }
    void pause() { eng().clock().set_time_scale(0); }
};

// Vectors and rotations compared with a tolerance, printing both sides on failure.
inline testing::AssertionResult near(engine::Vec3 a, engine::Vec3 b, float tol = 1e-3f)
{
    if ((a - b).length() <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}
// q and -q are the same rotation. A component gap of 1e-4 is about 0.01 degrees; the engine's
// angle_between cannot resolve that in floats.
inline testing::AssertionResult near(const engine::Quat& a, const engine::Quat& b, float tol = 1e-4f)
{
    auto gap = [&](float s) {
        return std::max({std::abs(a.x - s * b.x), std::abs(a.y - s * b.y), std::abs(a.z - s * b.z),
                         std::abs(a.w - s * b.w)});
    };
    if (std::min(gap(1), gap(-1)) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "rotations " << engine::angle_between(a, b) << " degrees apart";
}
