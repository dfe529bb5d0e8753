#pragma once
// An engine with a screen-sized canvas, and shorthands for placing UI objects on it by their
// screen rectangle (pixels, y up, from the bottom-left corner).

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"

class UiTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        eng().set_screen_size({200, 100});
        canvas_ = &make_canvas("Canvas", 0);
    }

    engine::Canvas& make_canvas(std::string name, int sort_order)
    {
        engine::Object& o = eng().create_object(std::move(name));
        auto& c = o.add_component<engine::Canvas>();
        c.sort_order = sort_order;
        return c;
    }

    engine::Object& canvas_object() { return canvas_->object(); }

    // An object whose rect covers `screen` when its parent is the canvas (or a child covering
    // the canvas). Anchors and pivot at the bottom-left corner.
    engine::Object& make_at(std::string name, engine::Rect screen, engine::Object* parent = nullptr)
    {
        engine::Object& o = eng().create_object(std::move(name), parent ? parent : &canvas_object());
        auto& t = o.transform();
        t.set_anchors({0, 0}, {0, 0});
        t.set_pivot({0, 0});
        t.set_anchored_position({screen.x, screen.y});
        t.set_size_delta({screen.width, screen.height});
        return o;
    }

    engine::Image& image_at(std::string name, engine::Rect screen, engine::Color color = engine::Color::white(),
                            engine::Object* parent = nullptr)
    {
        auto& img = make_at(std::move(name), screen, parent).add_component<engine::Image>();
        img.set_color(color);
        return img;
    }

    engine::Canvas* canvas_ = nullptr;
};

// The screen box covered by an object's rect.
inline engine::Rect screen_rect(const engine::Object& o) { return engine::screen_bounds(o.transform()); }

inline void expect_rect_near(engine::Rect a, engine::Rect b, float tol = 0.01f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.width, b.width, tol);
    EXPECT_NEAR(a.height, b.height, tol);
}
