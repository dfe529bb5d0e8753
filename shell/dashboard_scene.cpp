// The dashboard scene's objects: a tab row, one card per panel and the row templates, laid out
// for the portrait window. Lists keep their rows in list units (300 wide) and are drawn larger.

#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_kit.h"
#include "engine/ui/text.h"
#include "shell/account_kit.h"
#include "shell/dash_board_ui.h"
#include "shell/overlay_kit.h"
#include "shell/screen_texts.h"

namespace {

using engine::Object;
using engine::Ref;

constexpr float kListScale = 1.5f;
constexpr engine::Color kRowTint{0.357f, 0.659f, 0.627f, 0.16f};

Object& tab_card(Object& root, const std::string& name, Ref<Object>& slot)
{
    Object& card = account_card(name, root, -90, {500, 660});
    card.set_active(false);
    slot = &card;
    return card;
}

// A list container inside a card: rows hang from its top edge.
Object& list_in(Object& card, const std::string& name)
{
    Object& holder = place(name + "Holder", card, {0.5f, 1}, {0, -36}, {300, 0});
    holder.transform().set_local_scale({kListScale, kListScale, 1});
    Object& list = place(name, holder, {0.5f, 1}, {0, 0}, {300, 0});
    return list;
}

void row_base(Object& root, float height, engine::Color tint)
{
    root.transform().set_size_delta({300, height});
    Object& background = fill_parent("Background", root);
    auto& image = background.add_component<engine::Image>();
    image.set_sprite(engine::rounded_rect_sprite(10));
    image.type = engine::ImageType::Sliced;
    image.set_color(tint);
    image.set_raycast_target(false);
}

Object& row_text(Object& root, const std::string& name, engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size, int font,
                 engine::TextAnchor align)
{
    Object& o = place(name, root, anchor, at, size);
    add_label(o, "", font, align);
    return o;
}

void build_message_row(Object& root)
{
    row_base(root, 56, kRowTint);
    root.add_component<engine::Button>();
    row_text(root, "NickName", {0, 1}, {14, -4}, {150, 22}, 16, engine::TextAnchor::MiddleLeft);
    row_text(root, "Date", {1, 1}, {-14, -4}, {120, 22}, 12, engine::TextAnchor::MiddleRight);
    row_text(root, "Abstract", {0, 0}, {14, 6}, {220, 24}, 14, engine::TextAnchor::MiddleLeft);
    row_text(root, "New", {1, 0}, {-14, 6}, {60, 24}, 14, engine::TextAnchor::MiddleRight).get_component<engine::Text>()->set_color(
        palette::coral);
}

void build_friend_row(Object& root)
{
    row_base(root, 56, kRowTint);
    row_text(root, "NickName", {0, 0.5f}, {14, 0}, {140, 40}, 18, engine::TextAnchor::MiddleLeft);
    row_text(root, "LastLogin", {1, 1}, {-14, -6}, {140, 20}, 12, engine::TextAnchor::MiddleRight);
    row_text(root, "BirthDate", {1, 0}, {-14, 6}, {140, 20}, 12, engine::TextAnchor::MiddleRight);
}

void build_score_row(Object& root)
{
    // The rank is the row's first child, so the background sits on the row itself.
    root.transform().set_size_delta({300, 56});
    auto& background = root.add_component<engine::Image>();
    background.set_sprite(engine::rounded_rect_sprite(10));
    background.type = engine::ImageType::Sliced;
    background.set_color(kRowTint);
    background.set_raycast_target(false);
    row_text(root, "Rank", {0, 0.5f}, {10, 0}, {36, 40}, 20, engine::TextAnchor::MiddleCenter);
    row_text(root, "NickName", {0, 0.5f}, {52, 0}, {120, 40}, 18, engine::TextAnchor::MiddleLeft);
    row_text(root, "Score", {1, 0.5f}, {-64, 0}, {70, 40}, 18, engine::TextAnchor::MiddleRight);
    engine::create_object("Spacer", &root);
    Object& request = place("Request", root, {1, 0.5f}, {-8, 0}, {44, 44});
    add_picture_button(request, "button_round", palette::sun, "+", 26);
}

void build_league_row(Object& root)
{
    row_base(root, 86, kRowTint);
    row_text(root, "Name", {0.5f, 1}, {0, -6}, {270, 20}, 16, engine::TextAnchor::MiddleCenter);
    row_text(root, "Description", {0.5f, 1}, {0, -26}, {270, 28}, 11, engine::TextAnchor::MiddleCenter);
    row_text(root, "Gems", {0, 0}, {14, 20}, {130, 16}, 11, engine::TextAnchor::MiddleLeft);
    row_text(root, "Umoney", {1, 0}, {-14, 20}, {130, 16}, 11, engine::TextAnchor::MiddleRight);
    row_text(root, "Finish", {1, 0}, {-14, 4}, {130, 16}, 11, engine::TextAnchor::MiddleRight);
    row_text(root, "Start", {0, 0}, {14, 4}, {130, 16}, 11, engine::TextAnchor::MiddleLeft);
}

std::function<void()> act(DashBoardUI& ui, void (DashBoardUI::*op)())
{
    return [r = Ref<DashBoardUI>(&ui), op] {
        if (r)
            ((*r).*op)();
    };
}

void build_user_info(Object& root, DashBoardUI& ui)
{
    Object& card = tab_card(root, "UserInfoGroup", ui.UserInfoGroup);
    auto& info = card.add_component<DashboardUserInfo>();
    const std::pair<const char*, Ref<engine::Text>*> lines[] = {
        {"Name", &info.name},           {"LastName", &info.lastName}, {"NickName", &info.nickName},
        {"BirthDate", &info.birthDate}, {"Email", &info.email},       {"PhoneNumber", &info.phoneNumber},
        {"NewMessages", &info.newMsg},  {"Gem", &info.Gem},           {"Umoney", &info.uMoney},
    };
    const bool rtl = right_to_left_language();
    float y = 250;
    for (const auto& [key, slot] : lines) {
        Object& line = place(key, card, {0.5f, 0.5f}, {0, y}, {430, 56});
        Object& caption = place("Caption", line, {rtl ? 1.0f : 0.0f, 0.5f}, {0, 0}, {200, 50});
        show_key(&add_label(caption, "", 24, rtl ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft), key);
        caption.get_component<engine::Text>()->set_color(palette::teal);
        Object& value = place("Value", line, {rtl ? 0.0f : 1.0f, 0.5f}, {0, 0}, {230, 50});
        *slot = &add_label(value, "", 26, rtl ? engine::TextAnchor::MiddleLeft : engine::TextAnchor::MiddleRight);
        y -= 62;
    }
}

} // namespace

void register_dashboard_templates(engine::Engine& e)
{
    e.register_template("ZomiqPrefabs/DashMessageRow", build_message_row);
    e.register_template("ZomiqPrefabs/DashFriendRow", build_friend_row);
    e.register_template("ZomiqPrefabs/DashLeagueRow", build_league_row);
    e.register_template("ZomiqPrefabs/DashScoreRow", build_score_row);
}

void build_dashboard_scene()
{
    Object& root = account_screen("DashBoard");
    DashBoardUI& ui = root.add_component<DashBoardUI>();
    ui.MessageLayout = "ZomiqPrefabs/DashMessageRow";
    ui.FriendLayout = "ZomiqPrefabs/DashFriendRow";
    ui.LeagueLayout = "ZomiqPrefabs/DashLeagueRow";
    ui.TopScoresLayout = "ZomiqPrefabs/DashScoreRow";

    Object& tabs = place("PortraitMenu", root, {0.5f, 1}, {0, -160}, {520, 80});
    const std::tuple<const char*, void (DashBoardUI::*)(), engine::Color> tabList[] = {
        {"UserInfo", &DashBoardUI::getUserInfo, palette::teal},
        {"Messages", &DashBoardUI::getMessagesList, palette::sun},
        {"Friends", &DashBoardUI::showFriends, palette::lavender},
        {"TopScores", &DashBoardUI::TopScores, palette::teal},
        {"MyLeagues", &DashBoardUI::MyLeagues, palette::coral},
    };
    float x = -208;
    for (const auto& [key, op, tint] : tabList) {
        key_button(tabs, key, key, {0.5f, 0.5f}, {x, 0}, {100, 72}, tint, act(ui, op));
        x += 104;
    }
    for (engine::Text* caption : tabs.get_components_in_children<engine::Text>())
        caption->set_font_size(19);

    build_user_info(root, ui);
    Object& messages = tab_card(root, "MessagesGroup", ui.MessagesGroup);
    ui.MessageListGroup = &list_in(messages, "MessageListGroup");
    Object& friends = tab_card(root, "FriendsGroup", ui.FriendsGroup);
    ui.FriendsListGroup = &list_in(friends, "FriendsListGroup");
    Object& scores = tab_card(root, "TopScoresGroup", ui.TopScoresGroup);
    const std::pair<const char*, Ref<Object>*> pages[] = {
        {"Week", &ui.TopScoresWeek}, {"Month", &ui.TopScoresMonth}, {"Total", &ui.TopScoresTotal}};
    float px = -150;
    for (int i = 0; i < 3; ++i) {
        const auto& [key, slot] = pages[i];
        Object& page = fill_parent(std::string(key) + "Page", scores);
        Object& list = list_in(page, std::string("TopScores") + key);
        list.transform().parent()->set_anchored_position({0, -110});
        *slot = &list;
        page.set_active(false);
        ui.TopScoresTabs.emplace_back(&page);
        engine::Button& tab = key_button(scores, std::string(key) + "Tab", key, {0.5f, 1}, {px, -50}, {140, 60},
                                         palette::lavender, [r = Ref<DashBoardUI>(&ui), i] {
                                             if (r)
                                                 r->SelectTab(i);
                                         });
        tab.object().find_child("Label")->get_component<engine::Text>()->set_font_size(22);
        px += 150;
    }
    Object& leagues = tab_card(root, "MyLeaguesGroup", ui.MyLeaguesGroup);
    ui.LeaguesContainer = &list_in(leagues, "LeaguesContainer");

    Object& status = place("Message", root, {0.5f, 0}, {0, 40}, {500, 60});
    ui.message = &add_label(status, "", 28);
    status.set_active(false);

    const Ref<DashBoardUI> self(&ui);
    Object& back = place("Back", root, {0, 1}, {16, -40}, {72, 72});
    add_picture_button(back, "button_round", palette::coral, "‹", 44);
    bind_click(*back.get_component<engine::Button>(), [] {
        const std::string previous = Zomiq::getDashBoardPreviouseScene();
        Zomiq::LoadScene(previous.empty() ? "start" : previous);
    });

    Object& loading = fill_parent("LoadingGroup", root);
    loading.add_component<engine::Image>().set_color(palette::shade);
    add_label(place("Dots", loading, {0.5f, 0.5f}, {0, 0}, {200, 100}), "…", 72).set_color(engine::Color::white());
    loading.set_active(false);
    ui.LoadingGroup = &loading;
}
