/*
 * Builds the score board screen and the row template its lists are made from. build_row fixes the
 * order of a row's parts, and build_board creates the tabs, lists, message box and loading panel,
 * then stores them in a LeaderBoardUI that does the work at run time. The two sides are joined by
 * position: row parts, tab buttons and tab panels must keep the order that LeaderBoardUI expects.
 */
#include "social/leader_board_scene.h"

#include <array>

#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/screen_kit.h"
#include "engine/ui/text.h"
#include "shell/overlay_kit.h"
#include "shell/screen_texts.h"
#include "social/leader_board_ui.h"
#include "social/messages_kit.h"

using engine::Object;
using engine::Vec2;

namespace {

// Used both to register the template and as the layout name given to the board, so the two can't
// drift apart.
constexpr const char* kRowTemplate = "ZomiqLeaderBoard/ScoreRow";

engine::Text& label_at(Object& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size, int font,
                       engine::TextAnchor align = engine::TextAnchor::MiddleCenter)
{
    return add_label(place(std::move(name), parent, {anchor, position, size}), "", font, align);
}

// Place, nickname, score, a badge the board leaves alone and a mark it hides, in that order.
void build_row(Object& root)
{
    root.set_name("ScoreRow");
    root.transform().set_size_delta({500, 54});
    auto& card = root.add_component<engine::Image>();
    card.set_sprite(engine::rounded_rect_sprite(corner_radius::tile));
    card.type = engine::ImageType::Sliced;
    card.set_color(engine::Color::white());
    root.add_component<engine::Button>();
    // Parts are looked up by index when rows are filled: 0 place, 1 nickname, 2 score, 3 badge, 4
    // mark. A part inserted between them would shift the ones that follow.
    label_at(root, "Place", {0, 0.5f}, {10, 0}, {64, 48}, type_size::label).set_color(palette::coral);
    label_at(root, "NickName", {0, 0.5f}, {80, 0}, {250, 48}, type_size::label, engine::TextAnchor::MiddleLeft);
    label_at(root, "Score", {1, 0.5f}, {-44, 0}, {110, 48}, type_size::label, engine::TextAnchor::MiddleRight);
    Object& badge = place("Badge", root, {{1, 0.5f}, {-16, 0}, {16, 16}});
    auto& dot = badge.add_component<engine::Image>();
    dot.set_sprite(engine::rounded_rect_sprite(corner_radius::dot));
    dot.set_color(palette::sun);
    // The badge lies on top of a row that is itself a button, so it must not catch presses meant
    // for the row.
    dot.set_raycast_target(false);
    Object& mark = place("Mark", root, {{0, 0.5f}, {340, 0}, {40, 40}});
    add_label(mark, "+", type_size::line).set_color(palette::teal);
}

void build_board(engine::Scene&)
{
    social::ScreenFrame frame = social::make_screen("board_title");
    Object& root = *frame.root;
    Object& body = *frame.body;
    auto& ui = root.add_component<LeaderBoardUI>();
    ui.TopScoresLayout = kRowTemplate;
    ui.myScoreSpacing = 60; // the rows are as tall as the tables' rows
    frame.back->on_click.add(ui, [&ui] { ui.getBack(); });

    ui.UserNickNameText = &label_at(body, "UserNickName", {0.5f, 1}, {0, -14}, {480, 40}, type_size::line);

    // Tabs: the three tables, then the own scores, in reading order.
    const std::array<const char*, 4> captions = {"board_week", "board_month", "board_total", "board_mine"};
    // The width is exactly what the four tabs need: 4 buttons of 118 plus 3 gaps of 6 make 490.
    // Another caption or a wider button means changing this too.
    Object& tabs = place("Tabs", body, {{0.5f, 1}, {0, -64}, {490, 72}});
    tabs.add_component<engine::HorizontalLayoutGroup>().spacing = 6;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        engine::Button& tab = social::make_text_button(tabs, captions[i], {0.5f, 1}, {0, 0}, {118, 72}, captions[i],
                                                       palette::lavender, {}, 20);
        // Positions 0 to 2 select a table and pass their own index, captured by value because i
        // changes as the loop runs. Position 3 has no table and opens the player's own scores.
        if (i < 3)
            tab.on_click.add(ui, [&ui, i] { ui.SelectTab(static_cast<int>(i)); });
        else
            tab.on_click.add(ui, [&ui] { ui.GetMyScores(); });
        // Stored in the order shown, so that highlightTab can colour a button by its tab index,
        // with the own scores last at 3.
        ui.TabButtons.push_back(tab.object().get_component<engine::Image>());
        // A tab is tall enough for a caption of two short lines ("Tüm zamanlar").
        tab.object().find_child("Label")->get_component<engine::Text>()->set_horizontal_overflow(engine::HorizontalOverflow::Wrap);
    }
    mirror_for_language(tabs);

    // This group and MyScoreGroup below have the same place and size, so they overlap. SelectTab
    // and GetMyScores show the contents of one and hide the other's.
    Object& tables = place("TopScoresGroup", body, {{0.5f, 1}, {0, -150}, {540, 520}});
    ui.TopScoresGroup = &tables;
    const std::array<const char*, 3> names = {"Week", "Month", "Total"};
    std::array<Object*, 3> contents{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        Object& tab = fill_parent(names[i], tables);
        contents[i] = &social::make_list(tab, "List", 0, 0);
        // Panels go in as week, month, total, the order of the first three buttons. Their count,
        // 3, is also the index at which GetMyScores highlights its button.
        ui.TopScoresTabs.push_back(&tab);
    }
    ui.TopScoresWeek = contents[0];
    ui.TopScoresMonth = contents[1];
    ui.TopScoresTotal = contents[2];
    Object& mine = place("MyScoreGroup", body, {{0.5f, 1}, {0, -150}, {540, 520}});
    ui.MyScores = &social::make_list(mine, "List", 0, 0);
    ui.MyScoreGroup = &mine;

    Object& message = place("MessageGroup", body, {{0.5f, 1}, {0, -240}, {460, 200}});
    auto& panel = message.add_component<engine::Image>();
    panel.set_sprite(overlay_picture("dialog_panel"));
    panel.type = engine::ImageType::Sliced;
    ui.Message = &label_at(message, "Message", {0.5f, 0.5f}, {0, 0}, {400, 150}, type_size::body);
    // Hidden until LeaderBoardUI::showMessage has a text to put in it.
    message.set_active(false);
    ui.MessageGroup = &message;

    ui.LoadingText = &label_at(body, "LoadingText", {0.5f, 0}, {0, 118}, {480, 40}, type_size::detail);
    ui.LoadingText->set_color(palette::teal);
    social::make_text_button(body, "NextButton", {0.5f, 0}, {0, 18}, {240, 88}, "board_next", palette::teal,
                             [&ui] { ui.GoNext(); });
    ui.LoadingPanel = &social::make_loading(root);
}

} // namespace

void register_leader_board_scene(engine::Engine& e)
{
    // Registered under the name that the board passes to show_rows when it fills its lists.
    e.register_template(kRowTemplate, build_row);
    e.register_scene("ZomiqLeaderBoard", build_board);
}
