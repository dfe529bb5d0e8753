/*
 * Matches a small set of row objects to the part of a long list that is in view. The content's
 * anchored position is the scroll state: scroll_to() or a drag moves it, and sync() reads it back,
 * measures nearby heights, sizes and clamps the content, then releases, acquires, places and fills
 * rows. Released rows wait in a pool, by kind, for another index. Row starts come from one shared
 * slot length or, with `row_height`, from a tree of sums that measure() corrects. Setting
 * `row_height` on a list that has rows must be followed by set_rows(), which sizes that tree and
 * the cache.
 */
#include "engine/ui/scroll_list.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

// ---- lengths ----

void ScrollList::Lengths::reset(std::size_t n, float each)
{
    // Node k holds the sum of the last `k & (~k + 1)` values up to the k-th, which is k's lowest
    // set bit. Equal values need no summing: n = 6 and each = 10 give 10, 20, 10, 40, 10, 20.
    tree_.resize(n);
    for (std::size_t k = 1; k <= n; ++k)
        tree_[k - 1] = each * static_cast<float>(k & (~k + 1));
}

void ScrollList::Lengths::push(float v)
{
    // The new node also covers the low - 1 values before it, whose sum is a difference of two
    // prefixes. For k = 4 it gets v + prefix(3) - prefix(0); for k = 5, low is 1 and it gets v
    // alone.
    std::size_t k = tree_.size() + 1;
    std::size_t low = k & (~k + 1);
    tree_.push_back(v + prefix(k - 1) - prefix(k - low));
}

void ScrollList::Lengths::add(std::size_t i, float delta)
{
    // Adding the lowest set bit leads to each node that covers value i: with 8 values, i = 2
    // updates nodes 3, 4 and 8.
    for (std::size_t k = i + 1; k <= tree_.size(); k += k & (~k + 1))
        tree_[k - 1] += delta;
}

float ScrollList::Lengths::prefix(std::size_t i) const
{
    // Summed as double, so that a start far down a long list loses less to rounding. An i beyond
    // the end gives the whole sum.
    double sum = 0;
    for (std::size_t k = std::min(i, tree_.size()); k > 0; k -= k & (~k + 1))
        sum += tree_[k - 1];
    return static_cast<float>(sum);
}

// Walks down the tree by halving steps instead of searching over prefix(). Six values of 10 and y
// = 25: step 4 fails (40), step 2 passes (20, rest 5), step 1 fails (10), so the answer is 2. This
// needs values that are not negative; an empty tree gives 0.
std::size_t ScrollList::Lengths::count_within(float y) const
{
    std::size_t pos = 0;
    double rest = y;
    for (std::size_t step = std::bit_floor(tree_.size()); step > 0; step >>= 1)
        if (pos + step <= tree_.size() && tree_[pos + step - 1] <= rest) {
            pos += step;
            rest -= tree_[pos - 1];
        }
    return pos;
}

// ---- the list ----

namespace {

float start_pad(const Padding& p, ListAxis a) { return a == ListAxis::Vertical ? p.top : p.left; }
float end_pad(const Padding& p, ListAxis a) { return a == ListAxis::Vertical ? p.bottom : p.right; }

} // namespace

// Shown and pooled rows are mapped as well as the public references; otherwise the copied list
// would go on placing and filling the rows of the list it came from.
void ScrollList::on_copied(const ObjectCopy& copy)
{
    scroll = copy.copy_of(scroll), viewport = copy.copy_of(viewport), content = copy.copy_of(content);
    for (Ref<Object>& r : row_originals)
        r = copy.copy_of(r);
    for (LiveRow& r : live_)
        r.object = copy.copy_of(r.object);
    for (FreeRow& r : free_)
        r.object = copy.copy_of(r.object);
    make_row.drop_if_captured();
    row_kind.drop_if_captured();
    prepare_row.drop_if_captured();
    fill_row.drop_if_captured();
    row_height.drop_if_captured();
}

std::size_t ScrollList::kind_of(std::size_t index) const { return row_kind ? row_kind(index) : 0; }

Object* ScrollList::build(std::size_t kind)
{
    Object* parent = content.get();
    if (!parent)
        return nullptr;
    Object* row = nullptr;
    // An original for the kind wins over the template, and the template over `make_row`. The last
    // two ignore the kind.
    if (kind < row_originals.size() && row_originals[kind]) {
        row = Engine::current().instantiate(*row_originals[kind], parent);
    } else if (!row_template.empty()) {
        row = Engine::current().instantiate(row_template, parent);
    } else if (make_row) {
        row = &create_object("Row", parent);
        make_row(*row);
    } else {
        log_error("scroll list '" + name() + "' has no row to copy for kind " + std::to_string(kind));
    }
    if (!row)
        return nullptr;
    if (own_size_.size() <= kind) {
        own_size_.resize(kind + 1, -1);
        own_across_.resize(kind + 1, -1);
    }
    // The size is read from the first row of a kind, before place() sets the row's length and
    // possibly stretches it. Later rows of the kind don't change it.
    if (own_size_[kind] < 0) {
        Vec2 size = row->transform().size();
        bool vertical = axis == ListAxis::Vertical;
        own_size_[kind] = vertical ? size.y : size.x;
        own_across_[kind] = vertical ? size.x : size.y;
    }
    // The original may be hidden, and its copy must be active to be shown: sync() also takes an
    // inactive row for a released one.
    row->set_active(true);
    if (prepare_row)
        run_guarded("row preparer of scroll list '" + name() + "'", [&] { prepare_row(*row); });
    return row;
}

Object* ScrollList::acquire(std::size_t kind)
{
    // Going from the back takes the row released last. Erasing entry i only shifts entries already
    // passed over, so the countdown stays valid. An entry whose object is gone is dropped and the
    // search goes on.
    for (std::size_t i = free_.size(); i-- > 0;) {
        if (free_[i].kind != kind)
            continue;
        Ref<Object> r = free_[i].object;
        free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(i));
        if (Object* o = r.get(); o && !o->destroy_pending()) {
            o->set_active(true);
            return o;
        }
    }
    return build(kind);
}

// Hides the row but leaves its entry in `live_`; sync() erases it afterwards. With `filled` false
// the row goes to the pool even when `reuse_rows` is off, since nothing has been filled into it
// yet.
void ScrollList::release(LiveRow& live, bool filled)
{
    if (Object* o = live.object.get()) {
        o->set_active(false);
        if (filled && !reuse_rows) {
            if (!o->destroy_pending())
                destroy(*o);
        }
        else
            free_.push_back({live.kind, live.object});
    }
}

float ScrollList::uniform_length()
{
    if (own_size_.empty() || own_size_[0] < 0) {
        // The first row tells its own height; it waits in the pool for its first index.
        LiveRow probe{0, 0, build(0)};
        release(probe, false);
    }
    return own_size_.empty() || own_size_[0] < 0 ? 0 : own_size_[0];
}

float ScrollList::row_length(std::size_t index) const
{
    // Without `row_height`, kind 0 sets the length for rows of every kind.
    if (row_height)
        return index < measured_.size() && measured_[index] >= 0 ? measured_[index] : estimate_;
    return own_size_.empty() ? 0 : std::max(0.0f, own_size_[0]);
}

float ScrollList::uniform_slot() const { return stride > 0 ? stride : row_length(0) + spacing; }

float ScrollList::row_start(std::size_t index) const
{
    float pad = start_pad(padding, axis);
    // Each value in the tree includes its row's spacing, so an index equal to the count gives the
    // end of the last row plus one gap.
    if (row_height)
        return pad + lengths_.prefix(index);
    return pad + static_cast<float>(index) * uniform_slot();
}

float ScrollList::content_length() const
{
    float pads = start_pad(padding, axis) + end_pad(padding, axis);
    if (count_ == 0)
        return pads;
    // A fixed stride keeps its gap after the last row too.
    const float last_gap = !row_height && stride > 0 ? 0 : spacing;
    // Three rows of 50 with spacing and paddings of 12: row_start(3) is 198, less the start
    // padding and last gap is 174, plus both paddings is 198.
    return row_start(count_) - start_pad(padding, axis) - last_gap + pads;
}

// A point in the gap after a row belongs to that row, and one beyond the end to the last row. The
// result is a valid index unless the list is empty.
std::size_t ScrollList::index_at(float along) const
{
    if (count_ == 0)
        return 0;
    float y = along - start_pad(padding, axis);
    if (y <= 0)
        return 0;
    std::size_t i = 0;
    if (row_height) {
        i = lengths_.count_within(y);
    } else {
        float slot = uniform_slot();
        i = slot > 0 ? static_cast<std::size_t>(std::floor(y / slot)) : 0;
    }
    return std::min(i, count_ - 1);
}

float ScrollList::view_length() const
{
    const Object* v = viewport ? viewport.get() : content ? content->parent() : nullptr;
    if (!v)
        return 0;
    Vec2 s = v->transform().size();
    return axis == ListAxis::Vertical ? s.y : s.x;
}

// Grows towards the end of the list on both axes: vertical content moves up (positive y),
// horizontal content moves left (negative x).
float ScrollList::offset() const
{
    if (!content)
        return 0;
    Vec2 p = content->transform().anchored_position();
    return axis == ListAxis::Vertical ? p.y : -p.x;
}

void ScrollList::set_offset(float off)
{
    if (!content)
        return;
    RectTransform& t = content->transform();
    Vec2 p = t.anchored_position();
    if (axis == ListAxis::Vertical)
        p.y = off;
    else
        p.x = -off;
    t.set_anchored_position(p);
}

// Originals are told apart by address, so replacing one object by another changes the key even if
// they look alike. `make_row` is not part of it.
std::string ScrollList::source_key() const
{
    std::string key = row_template;
    for (const Ref<Object>& r : row_originals)
        key += "|" + std::to_string(reinterpret_cast<std::uintptr_t>(r.get()));
    return key;
}

void ScrollList::drop_rows_of_another_source()
{
    std::string key = source_key();
    if (key == built_key_)
        return;
    built_key_ = std::move(key);
    for (LiveRow& r : live_)
        if (Object* o = r.object.get(); o && !o->destroy_pending())
            destroy(*o);
    for (FreeRow& r : free_)
        if (Object* o = r.object.get(); o && !o->destroy_pending())
            destroy(*o);
    live_.clear();
    free_.clear();
    // The sizes belonged to the old source; cleared, they are read again from the next row built.
    own_size_.clear();
    own_across_.clear();
}

void ScrollList::set_rows(std::size_t count)
{
    // Must come before uniform_length(), which would otherwise answer with the old source's
    // height.
    drop_rows_of_another_source();
    count_ = count;
    // No row is made to learn the rows' height while there are none.
    float uniform = count > 0 || !own_size_.empty() ? uniform_length() : 0;
    estimate_ = estimated_row_height > 0 ? estimated_row_height : uniform;
    if (row_height) {
        // Forgets all measured heights. The tree starts with the estimate for each row, which
        // measure() later corrects by the difference.
        measured_.assign(count, -1);
        lengths_.reset(count, estimate_ + spacing);
        measure_cursor_ = 0;
    }
    dirty_ = true;
    sync();
}

// Leaves `dirty_` alone, so rows already shown are not filled again; the changed count is what
// makes sync() run its pass. The estimate is only renewed on an empty list, because the tree's
// unmeasured values must all be based on the same one.
std::size_t ScrollList::add_row()
{
    std::size_t index = count_;
    drop_rows_of_another_source();
    if (count_ == 0) {
        float uniform = uniform_length();
        estimate_ = estimated_row_height > 0 ? estimated_row_height : uniform;
    }
    ++count_;
    if (row_height) {
        measured_.push_back(-1);
        lengths_.push(estimate_ + spacing);
    }
    sync();
    return index;
}

// Measured heights are kept; a change that alters them needs set_rows().
void ScrollList::refresh_rows()
{
    dirty_ = true;
    sync();
}

void ScrollList::scroll_to(std::size_t index)
{
    // Otherwise `stick_to_end` could pull the view straight back to the end.
    pinned_ = false;
    // An index past the last row asks for the whole content length, which sync() clamps to the
    // end.
    set_offset(index == 0 || index >= count_ ? (index == 0 ? 0 : content_length()) : row_start(index));
    sync();
}

void ScrollList::scroll_to_end()
{
    // Only a request, because the end is not known until the pass has measured the last rows.
    // Without a content object it stays pending.
    to_end_ = true;
    sync();
}

// Half a unit of slack absorbs rounding. Content shorter than the view counts as at its end.
bool ScrollList::at_end() const { return offset() >= std::max(0.0f, content_length() - view_length()) - 0.5f; }

Object* ScrollList::row(std::size_t index) const
{
    for (const LiveRow& r : live_)
        if (r.index == index)
            return r.object.get();
    return nullptr;
}

std::optional<std::size_t> ScrollList::index_of(const Object& row) const
{
    for (const LiveRow& r : live_)
        if (r.object.get() == &row)
            return r.index;
    return std::nullopt;
}

std::size_t ScrollList::built_row_count() const
{
    std::size_t n = 0;
    for (const LiveRow& r : live_)
        n += r.object ? 1 : 0;
    for (const FreeRow& r : free_)
        n += r.object ? 1 : 0;
    return n;
}

// Works once per index until set_rows() clears the cache. If the callback yields no value, the
// estimate stands.
void ScrollList::measure(std::size_t index)
{
    if (index >= measured_.size() || measured_[index] >= 0)
        return;
    float h = estimate_;
    run_guarded("row measure of scroll list '" + name() + "'", [&] { h = row_height(index); });
    // Written as a negation to catch NaN too. A negative height would read as not measured yet.
    if (!(h >= 0) || !std::isfinite(h))
        h = 0;
    measured_[index] = h;
    // The tree already holds the estimate and spacing, so only the difference goes in: 40
    // estimated and 65 measured adds 25.
    lengths_.add(index, h - estimate_);
}

void ScrollList::measure_around(float& off, float view)
{
    if (!row_height || count_ == 0)
        return;
    const float reach = estimate_ * static_cast<float>(margin_rows);
    // `off` is not corrected here, since sync() replaces it with the end offset after measuring.
    if (to_end_ || (stick_to_end && pinned_)) {
        // From the last row back until the view and its margin are covered.
        float covered = 0;
        for (std::size_t i = count_; i-- > 0 && covered < view + reach;) {
            measure(i);
            covered += row_length(i) + spacing;
        }
    } else {
        // Rows above the first one shown move it when measured: the view follows them.
        std::size_t first = index_at(off);
        std::size_t above = first > margin_rows ? first - margin_rows : 0;
        for (std::size_t i = above; i < first; ++i) {
            float before = row_length(i);
            measure(i);
            // A row above the view that grows from 40 to 65 pushes what is shown down by 25, so
            // the offset grows by 25 as well.
            off += row_length(i) - before;
        }
        for (std::size_t i = index_at(off); i < count_ && row_start(i) < off + view + reach; ++i)
            measure(i);
    }
    // A few more each frame, so the scroll range settles.
    std::size_t first = index_at(off);
    // Rows measured already are skipped without counting towards the frame's limit.
    for (std::size_t done = 0; measure_cursor_ < count_ && done < measures_per_frame; ++measure_cursor_) {
        if (measured_[measure_cursor_] >= 0)
            continue;
        float before = row_length(measure_cursor_);
        measure(measure_cursor_);
        if (measure_cursor_ < first)
            off += row_length(measure_cursor_) - before;
        ++done;
    }
}

// Anchored to the content's top or left edge with y pointing up, hence the negative start. When
// stretched, the size delta is the content's width less the paddings: left 12 and right 20 give
// -32, and the centre moves by (12 - 20) / 2 = -4.
void ScrollList::place(Object& row, std::size_t index, std::size_t kind)
{
    RectTransform& t = row.transform();
    const float start = row_start(index), length = row_length(index);
    const float across = kind < own_across_.size() ? own_across_[kind] : 0;
    const Padding& p = padding;
    if (axis == ListAxis::Vertical) {
        if (row_span == RowSpan::Stretch) {
            t.set_anchors({0, 1}, {1, 1});
            t.set_pivot({0.5f, 1});
            t.set_size_delta({-(p.left + p.right), length});
            t.set_anchored_position({(p.left - p.right) / 2, -start});
        } else {
            t.set_anchors({0, 1}, {0, 1});
            t.set_pivot({0, 1});
            t.set_size_delta({across, length});
            t.set_anchored_position({p.left, -start});
        }
    } else {
        if (row_span == RowSpan::Stretch) {
            t.set_anchors({0, 0}, {0, 1});
            t.set_pivot({0, 0.5f});
            t.set_size_delta({length, -(p.top + p.bottom)});
            t.set_anchored_position({start, (p.bottom - p.top) / 2});
        } else {
            t.set_anchors({0, 1}, {0, 1});
            t.set_pivot({0, 1});
            t.set_size_delta({length, across});
            t.set_anchored_position({start, -p.top});
        }
    }
}

void ScrollList::fill(Object& row, std::size_t index)
{
    // Taps wired for the index the row showed before must not reach that index's data.
    for (Button* b : row.get_components_in_children<Button>(Inactive::Include))
        b->on_click.remove_all();
    if (fill_row)
        run_guarded("row filler of scroll list '" + name() + "'", [&] { fill_row(row, index); });
}

void ScrollList::sync()
{
    Object* c = content.get();
    if (!c)
        return;
    const float view = view_length();
    float off = offset();
    if (off != last_offset_) {
        // Moved by a drag or the wheel since the last pass: still at the end or not.
        float old_max = std::max(0.0f, last_length_ - view);
        // Compared with the length of the last pass: rows added since then would make a view
        // dragged to the old end look short of it.
        pinned_ = off >= old_max - 0.5f;
    }
    const bool follow_end = to_end_ || (stick_to_end && pinned_);
    // Unmeasured heights keep the passes going until the cursor reaches the last row. A list
    // following its end doesn't stop here either.
    if (!dirty_ && !follow_end && off == last_offset_ && view == last_view_ && count_ == last_count_ &&
        (!row_height || measure_cursor_ >= count_))
        return;

    // Has to precede content_length(), as it changes both the lengths and `off`.
    measure_around(off, view);
    const float total = content_length();
    RectTransform& ct = c->transform();
    Vec2 size = ct.size_delta();
    if (axis == ListAxis::Vertical)
        size.y = total;
    else
        size.x = total;
    ct.set_size_delta(size);
    const float max_off = std::max(0.0f, total - view);
    if (follow_end)
        off = max_off;
    off = std::clamp(off, 0.0f, max_off);
    if (off != offset())
        set_offset(off);
    to_end_ = false;
    pinned_ = off >= max_off - 0.5f;

    // The indices to show: those in view and a margin either side.
    std::size_t first = 0, last = 0; // last is one past the end
    if (count_ > 0) {
        // With slots of 62, padding 12, a view of 400 and an offset of 700, rows 11 to 17 are in
        // view; a margin of 2 builds 9 to 19.
        first = index_at(off);
        last = index_at(off + view) + 1;
        first = first > margin_rows ? first - margin_rows : 0;
        last = std::min(count_, last + margin_rows);
    }
    // Every release comes before the first acquire, so a row that leaves the view can serve an
    // index entering it in the same pass.
    for (LiveRow& r : live_)
        if (!r.object || r.object->destroy_pending() || dirty_ || r.index < first || r.index >= last || kind_of(r.index) != r.kind)
            release(r);
    std::erase_if(live_, [&](const LiveRow& r) {
        return !r.object || r.object->destroy_pending() || !r.object->active_self() || r.index < first || r.index >= last;
    });
    for (std::size_t i = first; i < last; ++i) {
        auto it = std::find_if(live_.begin(), live_.end(), [i](const LiveRow& r) { return r.index == i; });
        if (it != live_.end()) {
            // Placed again without filling, because measured rows before it may have moved its
            // start.
            place(*it->object, i, it->kind);
            continue;
        }
        std::size_t kind = kind_of(i);
        Object* row = acquire(kind);
        if (!row)
            break;
        // Listed before it is filled, so row() and index_of() already know it inside `fill_row`.
        live_.push_back({i, kind, row});
        place(*row, i, kind);
        fill(*row, i);
    }
    dirty_ = false;
    last_offset_ = off;
    last_view_ = view;
    last_count_ = count_;
    last_length_ = total;
}

} // namespace engine
