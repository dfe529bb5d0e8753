/*
 * Supplies the list and label helpers of the league screens. Rows come about in two ways: add_row
 * makes one placed copy at once, while show_rows hands a template, a stride and a fill callback to
 * the content's ScrollList, which calls back for rows as they are needed. Both mirror the row for
 * the language, and clear_rows removes rows held directly by a content object.
 */
#include "social/league_rows.h"

#include <vector>

#include "core/server_paths.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/services/links.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "shell/screen_texts.h"
#include "social/messages_kit.h"

namespace league_ui {

// False also for a part that is switched on under a hidden parent.
bool active(const engine::Ref<engine::Object>& o) { return o && o->active_in_hierarchy(); }

void set_text(const engine::Ref<engine::Text>& label, const std::string& utf8)
{
    if (label)
        label->set_text_utf8(utf8);
}

void clear_rows(engine::Object& content)
{
    // The children are gathered first so that destroying one cannot shift the indices still to be
    // visited; rows already due for destruction are passed over.
    std::vector<engine::Object*> rows;
    for (std::size_t i = 0; i < content.child_count(); ++i)
        rows.push_back(content.child(i));
    for (engine::Object* row : rows)
        if (row && !row->destroy_pending())
            engine::Engine::current().destroy(*row);
}

engine::Object* add_row(const std::string& rowTemplate, engine::Object& content, std::size_t index, float spacing)
{
    engine::Object* row = engine::instantiate(rowTemplate, &content);
    if (!row)
        return nullptr;
    engine::RectTransform& t = row->transform();
    // Read before the anchors change and written back after, so the row keeps the template's size.
    // Downward is negative: index 3 at spacing 96 lands at y = -288.
    const engine::Vec2 size = t.size_delta();
    t.set_anchors({0, 1}, {0, 1});
    t.set_pivot({0, 1});
    t.set_anchored_position({0, -spacing * static_cast<float>(index)});
    t.set_size_delta(size);
    mirror_for_language(*row);
    return row;
}

void show_rows(const std::string& rowTemplate, engine::Object& content, std::size_t count, float spacing,
               std::function<void(engine::Object& row, std::size_t index)> fill)
{
    engine::ScrollList* list = social::list_of(content);
    if (!list)
        return;
    // The settings go in before set_rows, which shows rows by them.
    list->row_template = rowTemplate;
    list->row_originals.clear();
    list->stride = spacing;
    list->prepare_row = mirror_for_language;
    list->fill_row = [fill = std::move(fill)](engine::Object& row, std::size_t index) {
        // The white comes before `fill`, so a tint set by `fill` survives.
        engine::Object* first = row.child(0);
        if (auto* card = first ? first->get_component<engine::Image>() : nullptr)
            card->set_color(engine::Color::white());
        if (fill)
            fill(row, index);
    };
    list->set_rows(count);
}

void set_height(engine::Object& content, float height)
{
    const engine::Vec2 size = content.transform().size_delta();
    content.transform().set_size_delta({size.x, height});
}

// The result of opening the link is dropped, so the caller gets no sign of failure.
void open_player_page(const std::string& nickname)
{
    (void)engine::open_link(ZomiqCore::get().URL + "/player" + EncodedPath({nickname}));
}

} // namespace league_ui
