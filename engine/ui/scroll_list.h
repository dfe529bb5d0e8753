#pragma once
// A scroll list that holds any number of rows: the data is the screen's (a count and a fill
// function); only the rows in view, and a few either side, exist as objects. Scrolling hands a
// row that leaves the view to an index that comes into it and fills it again, so a list of
// 100,000 rows costs what a screenful does. Not a layout group: rows are placed by the list, and
// their own children may use groups as usual.
//
//     ScrollList& list = make_scroll_list(panel, "Friends");       // or add it to a scroll view
//     list.row_originals = {friend_row};                           // a hidden row to copy
//     list.fill_row = [this](Object& row, std::size_t i) { show(row, friends_[i]); };
//     list.set_rows(friends_.size());
//
// | what                        | cost                                        | rows after it           |
// |-----------------------------|---------------------------------------------|-------------------------|
// | set_rows(n)                 | the rows in view, filled; heights are lazy  | index 0 at the top      |
// | add_row()                   | one height; fills only if the row is in view| the view stays, or with |
// |                             |                                             | `stick_to_end` follows  |
// | refresh_rows()              | the rows in view, filled again              | the view stays          |
// | scroll_to(i) / scroll_to_end| the rows then in view                       | row i at the top / end  |
//
// Rows: a row is made once (from `row_originals[kind]`, else the registered `row_template`, else
// `make_row`), handed to `prepare_row` once (mirror it there), and filled by `fill_row` each time
// it shows another index. Before a row is filled again the run-time listeners (`on_click.add`) of
// its buttons are dropped, so fill_row wires taps for the index it shows; a tap thus always
// reaches the data index the row shows. Builder-bound actions stay.
//
// Heights: every row is the height of its original (`row_kind` 0) unless `row_height` measures
// an index without building it (a chat bubble with its text); measured heights are cached, rows
// not measured yet count `estimated_row_height` and are measured as they come near the view, and
// `measures_per_frame` more each frame, so the scroll range settles without a long frame.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/layout_group.h"

namespace engine {

class ScrollRect;

enum class ListAxis { Vertical, Horizontal };
// Across the list: rows span the content between the paddings, or keep their own size from
// the paddings' start edge.
enum class RowSpan { Stretch, OwnSize };

class ScrollList : public Component {
public:
    Ref<ScrollRect> scroll;
    Ref<Object> viewport;
    // The object the rows are children of; the list sets its length and its scroll offset.
    Ref<Object> content;
    ListAxis axis = ListAxis::Vertical;

    std::vector<Ref<Object>> row_originals;
    std::string row_template;
    Callback<void(Object& row)> make_row;
    // Which original an index uses (0 when unset).
    Callback<std::size_t(std::size_t index)> row_kind;
    Callback<void(Object& row)> prepare_row;
    Callback<void(Object& row, std::size_t index)> fill_row;
    Callback<float(std::size_t index)> row_height;
    float estimated_row_height = 0; // 0: the height of row_kind 0's original
    std::size_t measures_per_frame = 64;

    // Between rows along the list.
    float spacing = 12;
    // Rows of one height only: from one row's start to the next, whatever their own height
    // (0: their height and `spacing`). The gap after the last row counts in the content.
    float stride = 0;
    Padding padding{12, 12, 12, 12};
    RowSpan row_span = RowSpan::Stretch;
    // False for rows whose fill cannot be repeated on the same object: a row leaving the view is
    // then destroyed, and the next index gets a fresh copy.
    bool reuse_rows = true;
    // Rows kept built beyond each end of the view.
    std::size_t margin_rows = 2;
    // A list scrolled to its end stays there when rows are added (the newest stays in view).
    bool stick_to_end = false;

    void set_rows(std::size_t count);
    // Appends one row and returns its index.
    std::size_t add_row();
    // Fills every built row again (the data changed in place).
    void refresh_rows();
    std::size_t row_count() const { return count_; }

    // The row showing `index`, or null when that index is not built now.
    Object* row(std::size_t index) const;
    // The index a built row shows.
    std::optional<std::size_t> index_of(const Object& row) const;
    // How many row objects exist now (shown or kept for reuse).
    std::size_t built_row_count() const;

    // Scrolls so that row `index` starts at the view's start (as far as the content allows).
    void scroll_to(std::size_t index);
    void scroll_to_end();
    bool at_end() const;
    // Distance from the content's start edge to row `index`'s start, and its length.
    float row_start(std::size_t index) const;
    float row_length(std::size_t index) const;
    float content_length() const;

    void on_copied(const ObjectCopy& copy) override;

protected:
    void late_update() override { sync(); }

private:
    struct LiveRow {
        std::size_t index = 0;
        std::size_t kind = 0;
        Ref<Object> object;
    };
    struct FreeRow {
        std::size_t kind = 0;
        Ref<Object> object;
    };

    // Sums of row lengths (with their spacing) in a Fenwick tree, so a start is a log-time sum
    // and a measured row updates in log time.
    class Lengths {
    public:
        void reset(std::size_t n, float each);
        void push(float v);
        void add(std::size_t i, float delta);
        // Sum of the first i values.
        float prefix(std::size_t i) const;
        // The last i with prefix(i) <= y (0..size).
        std::size_t count_within(float y) const;
        std::size_t size() const { return tree_.size(); }

    private:
        std::vector<float> tree_;
    };

    void sync();
    void measure(std::size_t index);
    // Measures rows near the view and a few more, keeping the view on the rows it shows.
    void measure_around(float& offset, float view);
    std::size_t index_at(float along) const;
    float uniform_length();
    float uniform_slot() const;
    float view_length() const;
    float offset() const;
    void set_offset(float offset);
    Object* acquire(std::size_t kind);
    Object* build(std::size_t kind);
    void release(LiveRow& live, bool filled = true);
    void place(Object& row, std::size_t index, std::size_t kind);
    void fill(Object& row, std::size_t index);
    std::size_t kind_of(std::size_t index) const;
    // Rows made from another template or original than the current ones are dropped.
    std::string source_key() const;
    void drop_rows_of_another_source();

    std::size_t count_ = 0;
    bool dirty_ = false;  // every built row must be filled again
    bool pinned_ = false; // the view is at the end
    bool to_end_ = false; // scroll_to_end asked
    // What the last pass saw, so a frame in which nothing moved does nothing.
    float last_offset_ = 0;
    float last_view_ = -1;
    float last_length_ = 0;
    std::size_t last_count_ = 0;
    std::vector<LiveRow> live_;
    std::vector<FreeRow> free_;
    std::string built_key_;
    // Per kind: the original's size along and across the list (-1 until a row is made).
    std::vector<float> own_size_;
    std::vector<float> own_across_;
    // Measured lengths, or a negative value while an index is only estimated.
    std::vector<float> measured_;
    Lengths lengths_;
    std::size_t measure_cursor_ = 0;
    float estimate_ = 0;
};

} // namespace engine
