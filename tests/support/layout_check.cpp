/*
 * Audits the last drawn frame of an engine in two passes over its draw list and gathers the faults
 * found. The first pass takes the texts: it compares laid-out size with rect, then compares the
 * colours in a captured picture of the screen. The second walks from each drawn object up through
 * its parents and probes those that take taps for points where something else lies on top. Both
 * passes lean on draw order, where a higher index is drawn later and so lies above, and both cut
 * boxes by the item's clip and the screen before judging them.
 */
#include "support/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/font_library.h"
#include "engine/render/picture.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace test_support {

namespace {

using namespace engine;

constexpr double kLeastContrast = 4.5;
// Pixels a text may reach past its rect, or a target past the screen, before it counts: layouts
// round to whole pixels.
constexpr float kSlack = 1.5f;
// Points a target is tried at across and up its rect.
constexpr int kGrid = 5;

std::string px(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    return buf;
}

// Alpha is left out, so opaque and half-clear red both read "#ff0000".
std::string hex(Color32 c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

// Undoes the sRGB curve for one channel, giving 0 to 1, because luminance weights only add up
// correctly on linear light.
double channel(std::uint8_t v)
{
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Color32 c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }

// The colour of middling luminance among some pixels.
Color32 median(std::vector<Color32>& pixels)
{
    auto mid = pixels.begin() + static_cast<std::ptrdiff_t>(pixels.size() / 2);
    std::nth_element(pixels.begin(), mid, pixels.end(), [](Color32 a, Color32 b) { return luminance(a) < luminance(b); });
    return *mid;
}

bool inside(const Rect& outer, const Rect& inner, float slack = 0.5f)
{
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// Rects that don't meet give a width or height of 0, never a negative one: spans 0 to 10 and 20 to
// 30 give x0 = 20, x1 = 10 and width 0. Callers rely on this when they drop boxes under 1 pixel.
Rect intersect(Rect a, Rect b)
{
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool in_subtree(const Object& o, const Object& root) { return &o == &root || o.is_child_of(root); }

// Screen pixels per canvas unit, rounded to thousandths (1.33333 becomes 1.333). Without a canvas,
// or with a scale of 0, it is 1, as the text checks divide by it.
float canvas_scale(const Graphic& g)
{
    const Canvas* c = g.canvas();
    const float s = c ? std::fabs(c->transform().lossy_scale().y) : 1;
    return s > 0 ? std::round(s * 1000) / 1000 : 1;
}

// The screen box of a local rect of an object.
Rect screen_box(const Object& o, Rect local)
{
    const Mat4 m = o.transform().local_to_world();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 p : {local.min(), local.max(), Vec2{local.x, local.y + local.height}, Vec2{local.x + local.width, local.y}}) {
        const Vec3 w = m.transform_point({p.x, p.y, 0});
        x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

class Checker {
public:
    explicit Checker(Engine& e) : items_(e.module<UiSystem>().draw_list())
    {
        const Vec2 s = e.screen_size();
        screen_ = {0, 0, s.x, s.y};
        shot_ = e.module<Renderer>().capture();
    }

    // Meant to run once per Checker, since the fault list is moved out at the end.
    std::vector<LayoutFault> run()
    {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (auto* t = dynamic_cast<Text*>(items_[i].graphic))
                check_text(i, *t);
        std::set<const Object*> seen;
        for (const DrawItem& item : items_) {
            Object& o = item.graphic->object();
            for (Object* at = &o; at; at = at->parent()) {
                // Each walk goes on to the root, so an object already seen has had all its parents
                // checked too. Stopping here keeps a target with several graphics from being
                // reported more than once.
                if (seen.contains(at))
                    break;
                seen.insert(at);
                if (takes_taps(*at))
                    check_target(*at);
            }
        }
        return std::move(faults_);
    }

private:
    void fault(const Object& o, std::string what) { faults_.push_back({object_path(o), std::move(what)}); }

    static bool takes_taps(const Object& o)
    {
        if (auto* b = o.get_component<Button>(); b && b->is_active_and_enabled() && b->interactable())
            return true;
        auto* f = o.get_component<InputField>();
        return f && f->is_active_and_enabled() && f->interactable();
    }

    // Whether a graphic drawn after item `index` covers `box` whole: a dimmer or a panel over it.
    bool hidden_behind_later(std::size_t index, const Object& owner, Rect box) const
    {
        for (std::size_t j = index + 1; j < items_.size(); ++j) {
            const Graphic* g = items_[j].graphic;
            if (dynamic_cast<const Text*>(g) || g->color().a < 0.3f || in_subtree(g->object(), owner))
                continue;
            Rect r = screen_box(g->object(), g->transform().rect());
            if (items_[j].clip)
                r = intersect(r, *items_[j].clip);
            if (inside(r, box))
                return true;
        }
        return false;
    }

    void check_text(std::size_t index, const Text& t)
    {
        if (t.text().empty() || t.color().a < 0.05f)
            return;
        // The text is laid out in screen pixels but its rect is in canvas units, so layout sizes
        // are divided by the scale before comparing. At scale 2, a layout 300 pixels wide is 150
        // units: too wide for a rect of 148 (limit 149.5), fine in one of 149.
        const float scale = canvas_scale(t);
        const TextBlock b = t.block(scale);
        if (b.layout.lines.empty())
            return;
        const Rect r = t.transform().rect();
        Rect box = screen_box(t.object(), b.box);
        if (items_[index].clip)
            box = intersect(box, *items_[index].clip);
        box = intersect(box, screen_);
        if (box.width < 1 || box.height < 1)
            return; // clipped away or parked off the screen
        const float width = static_cast<float>(b.layout.width) / scale, height = static_cast<float>(b.layout.height()) / scale;
        if (width > r.width + kSlack)
            fault(t.object(), "text " + px(width) + " wide in a rect " + px(r.width) + " wide");
        // Lines made by splitting a word can each fit the rect's width, so the width test above
        // can't be relied on to catch this.
        if (t.breaks_words())
            fault(t.object(), "a word is broken between its letters across lines");
        if (height > r.height + kSlack)
            fault(t.object(), "text " + px(height) + " tall (" + std::to_string(b.layout.lines.size()) + " lines) in a rect " +
                                  px(r.height) + " tall");
        // Under a covering graphic the captured pixels show the cover, so measuring contrast there
        // would judge the wrong colours.
        if (!hidden_behind_later(index, t.object(), box))
            check_contrast(index, t, b, scale);
    }

    // Draws the glyphs again on their own as a mask, then reads the captured screen at the same
    // places. The mask tells which screen pixels are ink and which are ground, so the colours are
    // those actually shown, with whatever lies behind the text.
    void check_contrast(std::size_t index, const Text& t, const TextBlock& b, float scale)
    {
        if (!shot_)
            return;
        auto glyphs = Picture::from_surface(rasterise_text(*b.chain, b.layout, b.pixel_width, b.pixel_height, b.align_x, b.top, b.left));
        if (!glyphs)
            return;
        const Picture& g = **glyphs;
        const Mat4 m = t.transform().local_to_world();
        std::vector<Color32> ink, ground;
        const std::optional<Rect>& clip = items_[index].clip;
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x) {
                // Alpha 0 is ground and 200 or more is ink. Edge pixels in between blend both
                // colours and would blur the result, so they are dropped.
                const std::uint8_t a = g.pixel(x, y).a;
                if (a != 0 && a < 200)
                    continue;
                // The half puts the sample at the pixel's centre: at scale 2, mask column 3 lies
                // 3.5 / 2 = 1.75 units from the box's left edge.
                const Vec3 w = m.transform_point({b.box.x + (static_cast<float>(x) + 0.5f) / scale, b.box.y + (static_cast<float>(y) + 0.5f) / scale, 0});
                const Vec2 at{w.x, w.y};
                if (!screen_.contains(at) || (clip && !clip->contains(at)))
                    continue;
                const Color32 c = shot_->pixel(static_cast<int>(w.x), static_cast<int>(w.y));
                (a == 0 ? ground : ink).push_back(c);
            }
        // Too few samples give no verdict. This also guards the median and the index below, which
        // need non-empty lists.
        if (ink.size() < 3 || ground.size() < 3)
            return;
        // The ground is its middling pixel; the ink is taken from its pixels that stand out most
        // from it, as thin strokes have few pixels that no edge blends with the ground.
        const Color32 back = median(ground);
        const double lb = luminance(back);
        std::sort(ink.begin(), ink.end(), [lb](Color32 a, Color32 b) { return std::fabs(luminance(a) - lb) < std::fabs(luminance(b) - lb); });
        // Near the far end but not the very last, so a few stray pixels don't decide: of 50 sorted
        // pixels it takes index 45, with 4 more extreme ones above it.
        const Color32 fore = ink[ink.size() * 9 / 10];
        const double ratio = contrast_ratio(luminance(fore), luminance(back));
        if (ratio < kLeastContrast) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f", ratio);
            fault(t.object(), "text " + hex(fore) + " on " + hex(back) + ": contrast " + buf + ":1");
        }
    }

    // The topmost draw item that takes taps at a point, or none.
    std::optional<std::size_t> top_target(Vec2 p) const
    {
        // Counts down from the last drawn item, so the first hit is the topmost. The decrement
        // within the test lets the unsigned index stop after 0 and copes with an empty list.
        for (std::size_t j = items_.size(); j-- > 0;) {
            const DrawItem& it = items_[j];
            if (!it.graphic->raycast_target() || (it.clip && !it.clip->contains(p)))
                continue;
            if (it.graphic->contains_screen_point(p))
                return j;
        }
        return std::nullopt;
    }

    void check_target(const Object& o)
    {
        // Its own graphics: the first one drawn says where it lies in the order, and its clip.
        std::optional<std::size_t> first;
        for (std::size_t j = 0; j < items_.size() && !first; ++j)
            if (items_[j].graphic->raycast_target() && in_subtree(items_[j].graphic->object(), o))
                first = j;
        if (!first)
            return; // nothing of it takes taps
        Rect r = screen_box(o, o.transform().rect());
        if (items_[*first].clip)
            r = intersect(r, *items_[*first].clip);
        if (r.width < 1 || r.height < 1)
            return;
        const Rect on_screen = intersect(r, screen_);
        if (on_screen.width < 1 || on_screen.height < 1)
            return; // parked off the screen
        // Uses the uncut box, since the one cut to the screen could never stick out. With the
        // slack, a left edge at -1 passes and one at -2 is a fault.
        if (r.x < -kSlack || r.y < -kSlack || r.x + r.width > screen_.width + kSlack || r.y + r.height > screen_.height + kSlack)
            fault(o, "takes taps outside the screen: " + px(r.x) + "," + px(r.y) + " to " + px(r.x + r.width) + "," +
                         px(r.y + r.height));

        int covered = 0, tried = 0;
        std::set<std::size_t> coverers;
        for (int i = 0; i < kGrid; ++i)
            for (int k = 0; k < kGrid; ++k) {
                // Points are the centres of a 5 by 5 grid over the visible part: across 100 pixels
                // they fall at 10, 30, 50, 70 and 90, so touching neighbours at the very edge
                // don't count as covering.
                const Vec2 p{on_screen.x + on_screen.width * (static_cast<float>(i) + 0.5f) / kGrid,
                             on_screen.y + on_screen.height * (static_cast<float>(k) + 0.5f) / kGrid};
                ++tried;
                const auto top = top_target(p);
                // A point is free when nothing takes taps there, when the target or something
                // inside it is on top, or when the topmost item was drawn before the target's
                // first graphic.
                if (!top || in_subtree(items_[*top].graphic->object(), o) || *top < *first)
                    continue;
                ++covered;
                coverers.insert(*top);
            }
        if (covered == 0)
            return;
        if (covered == tried)
            return; // under a dimmer, a dialog or a panel at every point: not on show
        std::string names;
        for (std::size_t j : coverers)
            names += (names.empty() ? "" : ", ") + object_path(items_[j].graphic->object());
        fault(o, "covered at " + std::to_string(covered) + " of " + std::to_string(tried) + " points by " + names);
    }

    // Kept in draw order; the indices passed between the checks point into this list, so it must
    // not be reordered or changed during a run.
    std::vector<DrawItem> items_;
    Rect screen_;
    // Tested before use: without a picture the contrast check is skipped and the others still run.
    PicturePtr shot_;
    std::vector<LayoutFault> faults_;
};

} // namespace

// The order of the arguments doesn't matter. The 0.05 keeps the divisor above 0 for black: white
// on black gives 1.05 / 0.05 = 21, and equal luminances give 1.
double contrast_ratio(double a, double b)
{
    const double hi = std::max(a, b), lo = std::min(a, b);
    return (hi + 0.05) / (lo + 0.05);
}

std::string object_path(const engine::Object& o)
{
    std::string path = o.name();
    for (const engine::Object* p = o.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

std::vector<LayoutFault> check_layout(engine::Engine& e) { return Checker(e).run(); }

} // namespace test_support
