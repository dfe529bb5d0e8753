#pragma once
// The rows a scroll list shows, in the order of their indices. A list holds only the rows in
// view, and the row objects it reuses stand among its content's children in no set order.

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/scroll_list.h"

inline std::vector<engine::Object*> shown_rows(engine::Object& content)
{
    engine::ScrollList* list = nullptr;
    for (engine::Object* o = &content; o && !list; o = o->parent())
        list = o->get_component<engine::ScrollList>();
    std::vector<engine::Object*> out;
    if (list && list->content.get() == &content) {
        for (std::size_t i = 0; i < list->row_count(); ++i)
            if (engine::Object* row = list->row(i); row && !row->destroy_pending())
                out.push_back(row);
        return out;
    }
    for (std::size_t i = 0; i < content.child_count(); ++i)
        if (engine::Object* row = content.child(i); row && !row->destroy_pending())
            out.push_back(row);
    return out;
}

// Scrolls the list of `content` to each of its rows in turn and hands it over (null if it was
// not built) with its index, then back to the top: every row, though only a screenful exists at
// a time.
template <class F>
void visit_rows(engine::Object& content, F&& fn)
{
    engine::ScrollList* list = nullptr;
    for (engine::Object* o = &content; o && !list; o = o->parent())
        list = o->get_component<engine::ScrollList>();
    if (!list)
        return;
    for (std::size_t i = 0; i < list->row_count(); ++i) {
        list->scroll_to(i);
        fn(list->row(i), i);
    }
    list->scroll_to(0);
}
