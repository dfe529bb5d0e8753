// The dashboard scene's objects: a tab row, one card per panel and the row templates, laid out
// for the portrait window. Lists keep their rows in list units (300 wide), are drawn larger, and
// scroll within their card.

#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/owner_bound.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/screen_kit.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "shell/account_kit.h"
#include "shell/dash_board_ui.h"
#include "shell/overlay_kit.h"
#include "shell/screen_texts.h"

namespace {

using engine::Object;
using engine::Ref;

// Rows are authored 300 units wide and show 450 wide at this scale, which leaves 25 units on
// either side in a 500-wide card. A 56-unit row is therefore 84 units high on the card.
constexpr float kListScale = 1.5f;

// A panel card in the content area, with its heading when it has one.
Object& tab_card(Object& content, const std::string& name, Ref<Object>& slot, const std::string& headingKey = "")
{
    Object& card = account_card(name, content, -96, {500, 620});
    // The user details and the top scores pass no key. Their content can then start 58 and 50
    // units below the card's top, where the cards with a heading start their lists at 104.
    if (!headingKey.empty())
        key_label(card, "Heading", headingKey, 252, {420, 56}, type_size::body).set_color(palette::teal);
    // Every card starts hidden, because they all cover the same area and showPanel is meant to
    // show one at a time.
    card.set_active(false);
    // The slot is a field of DashBoardUI, so the component reaches its panel through this
    // reference and not by the object's name.
    slot = &card;
    return card;
}

// A list inside a card, drawn at the list scale: it hangs `top` units below the card's top and
// scrolls between there and `bottom` units above the card's foot. The rows object it returns is
// the scroll list's content (DashBoardUI::listOf finds the list).
Object& list_in(Object& card, const std::string& name, float top, float bottom = 130)
{
    // The height is worked out once, in card units, so the card must already have its final size
    // when this is called. With a top of 104 and the usual foot of 130, a 620-high card leaves 620
    // - 104 - 130 = 386.
    const float room = card.transform().rect().size().y - top - bottom;
    // Dividing by the scale cancels the enlargement set on the next line: 386 / 1.5 is about 257
    // list units, which show as 386 again. Without it the list would run over the buttons at the
    // card's foot.
    Object& holder = place(name + "Holder", card, {{0.5f, 1}, {0, -top}, {300, room / kListScale}});
    holder.transform().set_local_scale({kListScale, kListScale, 1});
    // With no spacing and no padding the 300-unit rows fill the list's full width and follow each
    // other directly, so any gap has to come from the row templates.
    engine::ScrollList& list = engine::make_scroll_list(holder, name + "Scroll", {.spacing = 0, .padding = 0});
    list.object().transform().stretch_to_parent();
    // The rows object takes the plain name and its two ancestors the suffixed ones, for example
    // MessageListGroupHolder, MessageListGroupScroll and then MessageListGroup.
    list.content->set_name(name);
    return *list.content;
}

// The line a list panel shows while its list is empty.
Object& empty_line(Object& card, const std::string& key, Ref<Object>& slot)
{
    Object& line = place("Empty", card, {{0.5f, 0.5f}, {0, 40}, {440, 120}});
    // The label is created empty and gets its words from the key, so no text in one fixed language
    // is written here.
    show_key(&add_label(line, "", type_size::line), key);
    line.get_component<engine::Text>()->set_color(palette::teal);
    // Hidden from the start, so the panel does not claim to be empty before an answer has been
    // drawn.
    line.set_active(false);
    slot = &line;
    return line;
}

// A button at the foot of a card.
void card_button(Object& card, const std::string& name, const std::string& key, float x, float width,
                 engine::Color tint, std::function<void()> action)
{
    // The x is measured from the card's centre line. The button stands in the strip that list_in
    // keeps free with its default of 130 units, so a card whose list uses a smaller bottom value
    // has no room for one.
    key_button(card, name, key, {0.5f, 0}, {x, 56}, {width, 76}, tint, std::move(action));
}

// Shared by both kinds of row: the image goes on whichever object is passed, either a separate
// background child or the row itself.
void paint_row_background(Object& o)
{
    auto& image = o.add_component<engine::Image>();
    image.set_sprite(engine::rounded_rect_sprite(corner_radius::row));
    // Slicing keeps the rounded corners at their own size while the middle stretches, so rows 56
    // and 86 units high have the same corners.
    image.type = engine::ImageType::Sliced;
    image.set_color(palette::teal_wash);
    image.set_raycast_target(false);
}

// A row 300 units wide with its background as its first child.
void row_base(Object& root, float height)
{
    root.transform().set_size_delta({300, height});
    // The background must be added before anything else. It takes child index 0, so the row's own
    // parts start at index 1, and the code that fills rows addresses them by index.
    paint_row_background(fill_parent("Background", root));
}

// A row whose first child is a text: the background sits on the row itself.
void row_base_on_itself(Object& root)
{
    // No child is added here, so the first text of such a row has index 0, not 1. Swapping one row
    // base for the other would shift every index in the template.
    root.transform().set_size_delta({300, 56});
    paint_row_background(root);
}

// The text is created empty and is filled when the row is shown. The order of these calls within a
// template sets the child indices, so a new text belongs at the end unless the filling code
// changes too.
Object& row_text(Object& root, const std::string& name, engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size, int font,
                 engine::TextAnchor align)
{
    Object& o = place(name, root, {anchor, at, size});
    add_label(o, "", font, align);
    return o;
}

// Child order: background 0, NickName 1, Date 2, Abstract 3, New 4. The upper texts take 4 to 26
// units from the top and the lower ones 26 to 50, so the two lines meet without overlapping.
void build_message_row(Object& root)
{
    row_base(root, 56);
    // The whole row is one button, so a tap on any message has a single target.
    root.add_component<engine::Button>();
    row_text(root, "NickName", {0, 1}, {14, -4}, {150, 22}, type_size::board::name, engine::TextAnchor::MiddleLeft);
    row_text(root, "Date", {1, 1}, {-14, -4}, {120, 22}, type_size::board::date, engine::TextAnchor::MiddleRight);
    row_text(root, "Abstract", {0, 0}, {14, 6}, {220, 24}, type_size::fine, engine::TextAnchor::MiddleLeft);
    row_text(root, "New", {1, 0}, {-14, 6}, {60, 24}, type_size::fine,
             engine::TextAnchor::MiddleRight).get_component<engine::Text>()->set_color(
        palette::coral);
}

// Child order: background 0, NickName 1, LastLogin 2, BirthDate 3. The name is centred on the
// left, and the two dates share the right side, one at the top and one at the bottom.
void build_friend_row(Object& root)
{
    row_base(root, 56);
    // Tapped only while a recipient is being picked.
    root.add_component<engine::Button>();
    row_text(root, "NickName", {0, 0.5f}, {14, 0}, {140, 40}, type_size::caption, engine::TextAnchor::MiddleLeft);
    row_text(root, "LastLogin", {1, 1}, {-14, -6}, {140, 20}, type_size::board::date, engine::TextAnchor::MiddleRight);
    row_text(root, "BirthDate", {1, 0}, {-14, 6}, {140, 20}, type_size::board::date, engine::TextAnchor::MiddleRight);
}

// Child order: Rank 0, NickName 1, Score 2, Request 3, as the background adds no child. The score
// ends 64 units from the right edge and the button takes 8 to 52, which leaves 12 between them.
void build_score_row(Object& root)
{
    row_base_on_itself(root);
    row_text(root, "Rank", {0, 0.5f}, {10, 0}, {36, 40}, type_size::board::rank, engine::TextAnchor::MiddleCenter);
    row_text(root, "NickName", {0, 0.5f}, {52, 0}, {120, 40}, type_size::caption, engine::TextAnchor::MiddleLeft);
    row_text(root, "Score", {1, 0.5f}, {-64, 0}, {70, 40}, type_size::caption, engine::TextAnchor::MiddleRight);
    Object& request = place("Request", root, {{1, 0.5f}, {-8, 0}, {44, 44}});
    add_picture_button(request, "button_round", palette::sun, "+", type_size::label);
}

// A small picture button on a row, its caption a translated key or a sign.
void row_button(Object& root, const std::string& name, engine::Vec2 at, engine::Vec2 size, engine::Color tint,
                const std::string& key)
{
    Object& o = place(name, root, {{1, 0.5f}, at, size});
    engine::Text& caption = add_picture_button(o, "button", tint, "", type_size::board::button);
    show_key(&caption, key);
    fit_caption(caption, 15, 10);
}

// Child order: background 0, Number 1, NickName 2, Note 3, Request 4.
void build_search_row(Object& root)
{
    row_base(root, 56);
    row_text(root, "Number", {0, 0.5f}, {10, 0}, {36, 40}, type_size::caption, engine::TextAnchor::MiddleCenter);
    row_text(root, "NickName", {0, 0.5f}, {52, 0}, {150, 40}, type_size::caption, engine::TextAnchor::MiddleLeft);
    // The note shares the nickname's box. The name is centred in its height and the note is
    // aligned to its lower edge, so the note reads as a second line without a box of its own.
    row_text(root, "Note", {0, 0.5f}, {52, 0}, {150, 40}, type_size::board::date, engine::TextAnchor::LowerLeft);
    row_button(root, "Request", {-8, 0}, {92, 44}, palette::sun, "sendFriendRequest");
}

// Child order: Number 0, NickName 1, Answers 2. The two buttons are children of Answers, so they
// are reached one level deeper: Accept is 0 and Reject is 1 there.
void build_request_row(Object& root)
{
    row_base_on_itself(root);
    row_text(root, "Number", {0, 0.5f}, {8, 0}, {30, 40}, type_size::board::name, engine::TextAnchor::MiddleCenter);
    row_text(root, "NickName", {0, 0.5f}, {40, 0}, {90, 40}, type_size::board::name, engine::TextAnchor::MiddleLeft);
    // The group is exactly as wide as its content: 76 + 8 + 76 = 160. A wider button or gap needs
    // a wider group and a narrower nickname, which ends only 2 units before it.
    Object& answers = place("Answers", root, {{1, 0.5f}, {-8, 0}, {160, 44}});
    auto& pair = answers.add_component<engine::HorizontalLayoutGroup>();
    pair.spacing = 8;
    // The zero positions are placeholders, since the layout group places both buttons.
    row_button(answers, "Accept", {0, 0}, {76, 44}, palette::teal, "AcceptRequest");
    row_button(answers, "Reject", {0, 0}, {76, 44}, palette::coral, "RejectRequest");
    // A copy starts where the group puts the buttons.
    pair.lay_out();
}

// Child order: background 0, Name 1, Description 2, Icon 3, Version 4, Get 5. The icon takes the
// first 52 units, the texts start at 60 and end at 208, and the button starts at 212.
void build_game_row(Object& root)
{
    row_base(root, 56);
    row_text(root, "Name", {0, 1}, {60, -2}, {148, 20}, type_size::board::button, engine::TextAnchor::MiddleLeft);
    row_text(root, "Description", {0, 0.5f}, {60, -1}, {148, 16}, type_size::board::fine, engine::TextAnchor::MiddleLeft);
    Object& icon = place("Icon", root, {{0, 0.5f}, {6, 0}, {46, 46}});
    icon.add_component<engine::Image>().set_raycast_target(false);
    row_text(root, "Version", {0, 0}, {60, 2}, {148, 14}, type_size::board::fine, engine::TextAnchor::MiddleLeft);
    row_button(root, "Get", {-8, 0}, {80, 44}, palette::sun, "GetGame");
}

// Child order: background 0, Name 1, Description 2, Gems 3, Umoney 4, Finish 5, Start 6. Finish is
// built before Start although Start stands on the left, so the indices do not follow the reading
// order of the last line.
void build_league_row(Object& root)
{
    row_base(root, 86);
    row_text(root, "Name", {0.5f, 1}, {0, -6}, {270, 20}, type_size::board::name, engine::TextAnchor::MiddleCenter);
    row_text(root, "Description", {0.5f, 1}, {0, -26}, {270, 28}, type_size::board::detail,
             engine::TextAnchor::MiddleCenter);
    row_text(root, "Gems", {0, 0}, {14, 20}, {130, 16}, type_size::board::detail, engine::TextAnchor::MiddleLeft);
    row_text(root, "Umoney", {1, 0}, {-14, 20}, {130, 16}, type_size::board::detail, engine::TextAnchor::MiddleRight);
    row_text(root, "Finish", {1, 0}, {-14, 4}, {130, 16}, type_size::board::detail, engine::TextAnchor::MiddleRight);
    row_text(root, "Start", {0, 0}, {14, 4}, {130, 16}, type_size::board::detail, engine::TextAnchor::MiddleLeft);
}

// The user-info lines hang in a column whose spacing the layout manager sets; each line is
// thin and its labels overflow it, so the wide spacing of the portrait layout fits the card.
Object& build_user_info(Object& content, DashBoardUI& ui)
{
    Object& card = tab_card(content, "UserInfoGroup", ui.UserInfoGroup);
    auto& info = card.add_component<DashboardUserInfo>();
    // Nine lines 60 apart, all inside the card's dashed frame.
    Object& column = place("UserInfoContent", card, {{0.5f, 1}, {0, -58}, {430, 0}});
    // The lines have no height, so the spacing alone is the distance between them. The first is 58
    // units below the card's top and the ninth 58 + 8 * 60 = 538, which still fits a card 620
    // high.
    column.add_component<engine::VerticalLayoutGroup>().spacing = 60;
    // Each key serves three purposes: it names the line object, selects the caption's words and is
    // paired with the DashboardUserInfo field that will hold the value's label.
    const std::pair<const char*, Ref<engine::Text>*> lines[] = {
        {"Name", &info.name},           {"LastName", &info.lastName}, {"NickName", &info.nickName},
        {"BirthDate", &info.birthDate}, {"Email", &info.email},       {"PhoneNumber", &info.phoneNumber},
        {"NewMessages", &info.newMsg},  {"Gem", &info.Gem},           {"Umoney", &info.uMoney},
    };
    for (const auto& [key, slot] : lines) {
        Object& line = place(key, column, {{0, 1}, {0, 0}, {430, 0}});
        // Caption and value share the width without overlapping: 200 + 230 = 430. Both are 40 high
        // and centred on a line of height 0, so they reach 20 units above and below it.
        Object& caption = place("Caption", line, {{0, 0.5f}, {0, 0}, {200, 40}});
        show_key(&add_label(caption, "", type_size::detail, engine::TextAnchor::MiddleLeft), key);
        caption.get_component<engine::Text>()->set_color(palette::teal);
        Object& value = place("Value", line, {{1, 0.5f}, {0, 0}, {230, 40}});
        *slot = &add_label(value, "", type_size::label, engine::TextAnchor::MiddleRight);
        // Mirroring comes after both labels have been placed, because it has to find them in the
        // line to change their sides.
        mirror_for_language(line);
    }
    // The column is returned and not the card, because the layout manager changes the spacing of
    // the group that sits on the column.
    return column;
}

// The tabs, each a button calling one operation of the dashboard.
struct Tab {
    // Used both as the button's object name and as the key of its caption.
    const char* key;
    // The operation takes no arguments and is called on the dashboard that the menu is built for,
    // so the table itself holds no object.
    void (DashBoardUI::*op)();
    engine::Color tint;
};

// Both menus are built from this one table, so a tab added here appears in the portrait and the
// landscape layout alike. Both have their size fixed for six entries and would need more room.
constexpr Tab kTabs[] = {
    {"UserInfo", &DashBoardUI::getUserInfo, palette::teal},   {"Messages", &DashBoardUI::getMessagesList, palette::sun},
    {"Friends", &DashBoardUI::showFriends, palette::lavender}, {"TopScores", &DashBoardUI::TopScores, palette::teal},
    {"MyLeagues", &DashBoardUI::MyLeagues, palette::coral},   {"Games", &DashBoardUI::Games, palette::sun},
};

// The portrait tabs across the top, in two rows of three so their captions stay large.
Object& portrait_menu(Object& root, DashBoardUI& ui)
{
    // Three cells and two gaps need 3 * 168 + 2 * 6 = 516 of the 528 units across, and two rows
    // need 2 * 58 + 4 = 120 of the 124 down. A seventh tab would start a third row that does not
    // fit.
    Object& tabs = place("PortraitMenu", root, {{0.5f, 1}, {0, -156}, {528, 124}});
    auto& grid = tabs.add_component<engine::GridLayoutGroup>();
    grid.cell_size = {168, 58};
    grid.spacing = {6, 4};
    grid.constraint = engine::GridConstraint::FixedColumnCount;
    grid.constraint_count = 3;
    grid.child_alignment = engine::TextAnchor::MiddleCenter;
    for (const Tab& tab : kTabs) {
        engine::Button& b = key_button(tabs, tab.key, tab.key, {0.5f, 0.5f}, {0, 0}, {168, 58}, tab.tint,
                                       engine::bound_to(ui, tab.op));
        // The caption is looked up by name, so this depends on key_button calling its caption
        // object Label. The score tabs below depend on the same name.
        fit_caption(*b.object().find_child("Label")->get_component<engine::Text>(), 24, 14);
    }
    // Right-to-left readers meet the first tab on the right.
    mirror_for_language(tabs);
    return tabs;
}

// The landscape column of tabs along the right edge, beside the panels.
Object& landscape_menu(Object& root, DashBoardUI& ui)
{
    // Six buttons and five gaps need 6 * 84 + 5 * 16 = 584 of the 600 units.
    Object& column = place("LandScapeMenu", root, {{1, 0.5f}, {-16, -40}, {235, 600}});
    auto& stack = column.add_component<engine::VerticalLayoutGroup>();
    stack.spacing = 16;
    stack.child_alignment = engine::TextAnchor::MiddleCenter;
    for (const Tab& tab : kTabs)
        key_button(column, tab.key, tab.key, {0.5f, 0.5f}, {0, 0}, {235, 84}, tab.tint, engine::bound_to(ui, tab.op));
    return column;
}

} // namespace

// These names must match the layout names that build_dashboard_scene gives to DashBoardUI, letter
// for letter. The lists find their rows by that string only, so a renamed template has to be
// changed in both places.
void register_dashboard_templates(engine::Engine& e)
{
    e.register_template("ZomiqPrefabs/DashMessageRow", build_message_row);
    e.register_template("ZomiqPrefabs/DashFriendRow", build_friend_row);
    e.register_template("ZomiqPrefabs/DashLeagueRow", build_league_row);
    e.register_template("ZomiqPrefabs/DashScoreRow", build_score_row);
    e.register_template("ZomiqPrefabs/DashSearchRow", build_search_row);
    e.register_template("ZomiqPrefabs/DashRequestRow", build_request_row);
    e.register_template("ZomiqPrefabs/DashGameRow", build_game_row);
}

// Builds the object tree and wires it up as it goes: the dashboard component is added first,
// because the cards, lists and buttons that follow store themselves in its fields or bind its
// methods. Siblings added later draw over earlier ones, so the order of the blocks under the root
// matters.
void build_dashboard_scene()
{
    Object& root = account_screen("DashBoard");
    DashBoardUI& ui = root.add_component<DashBoardUI>();
    ui.MessageLayout = "ZomiqPrefabs/DashMessageRow";
    ui.FriendLayout = "ZomiqPrefabs/DashFriendRow";
    ui.FriendsSearchLayout = "ZomiqPrefabs/DashSearchRow";
    ui.RequestsLayout = "ZomiqPrefabs/DashRequestRow";
    ui.LeagueLayout = "ZomiqPrefabs/DashLeagueRow";
    ui.TopScoresLayout = "ZomiqPrefabs/DashScoreRow";
    ui.GamesLayout = "ZomiqPrefabs/DashGameRow";
    // The manager's five object references are filled in below, as each object is built. Both
    // menus exist at the same time, and the manager switches between them.
    auto& layout = root.add_component<DashbordUIManager>();

    // The panel area: the whole screen less what the layout manager keeps for the menus.
    Object& content = engine::create_object("Content", &root);
    content.transform().stretch_to_parent();
    content.transform().set_offset_max({0, -60});
    layout.content = &content;
    layout.portraitMenu = &portrait_menu(root, ui);
    layout.landScapeMenu = &landscape_menu(root, ui);
    Object& header = place("Header", root, {{0, 1}, {24, -20}, {400, 60}});
    key_label(header, "Title", "DashBoard", 0, {400, 60}, type_size::body);
    // The header belongs to the landscape layout only, so it starts hidden.
    header.set_active(false);
    layout.header = &header;
    layout.userInfoContent = &build_user_info(content, ui);

    Object& messages = tab_card(content, "MessagesGroup", ui.MessagesGroup, "InboxTitle");
    ui.MessageListGroup = &list_in(messages, "MessageListGroup", 104);
    empty_line(messages, "noMessages", ui.EmptyMessages);
    card_button(messages, "Compose", "SendMessage", 0, 340, palette::sun,
                engine::bound_to(ui, &DashBoardUI::SendMessageToFriend));

    Object& detail = tab_card(content, "MessageDetailGroup", ui.MessageDetailGroup, "InboxTitle");
    Object& full = place("FullMessageDetail", detail, {{0.5f, 0.5f}, {0, 0}, {440, 560}});
    // Each entry gives a name, the height of its centre above the middle of the panel, its own
    // height and a font size. A font size of 0 marks a plain bar instead of a text.
    const std::tuple<const char*, float, float, int> detailTexts[] = {
        {"NickName", 200, 50, type_size::body},
        {"Name", 150, 40, type_size::small},
        {"Date", 108, 34, type_size::caption},
        {"Line", 85, 4, 0},
        {"Text", -70, 260, type_size::label},
    };
    for (const auto& [name, y, height, font] : detailTexts) {
        Object& o = place(name, full, {{0.5f, 0.5f}, {0, y}, {420, height}});
        // Only Line has no font, so it becomes a lavender bar 4 units high at 85, between the
        // date, which ends at 91, and the text, which starts at 60.
        if (font > 0)
            add_label(o, "", font);
        else if (height > 0)
            o.add_component<engine::Image>().set_color(palette::lavender);
    }
    // The message starts at the top of its 260-unit box, so a short one stays close under the bar
    // instead of floating lower down.
    full.find_child("Text")->get_component<engine::Text>()->set_alignment(engine::TextAnchor::UpperCenter);
    ui.FullMessageDetail = &full;
    card_button(detail, "Inbox", "Back", 0, 240, palette::lavender,
                engine::bound_to(ui, &DashBoardUI::getMessagesList));

    Object& compose = tab_card(content, "SendMessageGroup", ui.SendMessageGroup, "ComposeTitle");
    engine::InputField& text = key_field(compose, "MessageText", "WriteMessage", 60);
    // The single-line field is enlarged into a writing area, which is why line breaks are allowed
    // and the text starts in an upper corner.
    text.object().transform().set_size_delta({440, 300});
    text.line_type = engine::LineType::MultiLine;
    // The language is read once, while the scene is built, so the field keeps this side until the
    // scene is built again.
    text.text_component->set_alignment(right_to_left_language() ? engine::TextAnchor::UpperRight
                                                                : engine::TextAnchor::UpperLeft);
    // This reference holds the object, not the input field on it. FriendsNickName below holds the
    // component itself.
    ui.MessageText = &text.object();
    card_button(compose, "Send", "SendText", 0, 300, palette::teal, engine::bound_to(ui, &DashBoardUI::submitMessage));

    Object& friends = tab_card(content, "FriendsGroup", ui.FriendsGroup, "FriendsTitle");
    ui.FriendsListGroup = &list_in(friends, "FriendsListGroup", 104);
    empty_line(friends, "noFriends", ui.EmptyFriends);
    card_button(friends, "Search", "sendFriendRequest", -118, 224, palette::sun,
                engine::bound_to(ui, &DashBoardUI::showSearchMenu));
    // The two buttons mirror each other around the centre line: 224 wide at -118 and 118, they
    // leave a gap of 12 units between them.
    card_button(friends, "Requests", "FriendRequestsTitle", 118, 224, palette::lavender,
                engine::bound_to(ui, &DashBoardUI::FriendsRequests));

    Object& search = tab_card(content, "FriendSearchGroup", ui.FriendSearchGroup, "sendFriendRequest");
    Object& bar = place("SearchBar", search, {{0.5f, 0.5f}, {0, 190}, {440, 68}});
    engine::InputField& nickname = key_field(bar, "FriendsNickName", "NickName", 0);
    nickname.object().transform().set_size_delta({300, 68});
    // The field spans -220 to 80 around the bar's centre and the button starts at 95, which leaves
    // 15 units between them.
    nickname.object().transform().set_anchored_position({-70, 0});
    ui.FriendsNickName = &nickname;
    // The button is handed to the form as its submit action, so submitting the nickname and
    // tapping the button both lead to SearchFriends.
    engine::submit_form_with(bar, key_button(bar, "Find", "FindFriend", {0.5f, 0.5f}, {160, 0}, {130, 68},
                                             palette::teal, engine::bound_to(ui, &DashBoardUI::SearchFriends)));
    mirror_for_language(bar);
    // The search bar ends 154 units below the card's top, so this list starts at 190. There is no
    // button at the foot, so it may run down to 40 units above it.
    ui.FriendSearchContent = &list_in(search, "FriendSearchContent", 190, 40);
    empty_line(search, "noFriendsFound", ui.EmptySearch);

    Object& requests = tab_card(content, "RequestsListGroup", ui.RequestsListGroup, "FriendRequestsTitle");
    ui.RequestsListContent = &list_in(requests, "RequestsListContent", 104);
    empty_line(requests, "noFriendRequest", ui.EmptyRequests);
    card_button(requests, "Friends", "Back", 0, 240, palette::lavender,
                engine::bound_to(ui, &DashBoardUI::showFriends));

    Object& scores = tab_card(content, "TopScoresGroup", ui.TopScoresGroup);
    // The order here is the page number: Week is 0, Month 1 and Total 2. Both SelectTab's argument
    // and the position in TopScoresTabs follow it.
    const std::pair<const char*, Ref<Object>*> pages[] = {
        {"Week", &ui.TopScoresWeek}, {"Month", &ui.TopScoresMonth}, {"Total", &ui.TopScoresTotal}};
    // Three tabs of 140 and two gaps of 10 fill the 440 units exactly. The row covers 50 to 110
    // units below the card's top, and the lists start at 110, directly beneath it.
    Object& tabs = place("Tabs", scores, {{0.5f, 1}, {0, -50}, {440, 60}});
    tabs.add_component<engine::HorizontalLayoutGroup>().spacing = 10;
    for (int i = 0; i < 3; ++i) {
        const auto& [key, slot] = pages[i];
        // The page fills the card, so list_in measures the same 620 units and gets 620 - 110 - 50
        // = 460 for the list.
        Object& page = fill_parent(std::string(key) + "Page", scores);
        *slot = &list_in(page, std::string("TopScores") + key, 110, 50);
        page.set_active(false);
        // Despite the field's name, these are the pages and not the tab buttons.
        ui.TopScoresTabs.emplace_back(&page);
        // The index is captured by value, because the loop variable is gone by the time a tab is
        // tapped.
        engine::Button& tab = key_button(tabs, std::string(key) + "Tab", key, {0.5f, 1}, {0, 0}, {140, 60},
                                         palette::lavender, engine::bound_to(ui, [&ui, i] { ui.SelectTab(i); }));
        fit_caption(*tab.object().find_child("Label")->get_component<engine::Text>(), 22, 12);
    }
    // The tabs draw over the pages, as they did when each followed its page.
    tabs.set_as_last_sibling();
    // Mirrored last, when the pages and the tabs are all in place.
    mirror_for_language(scores);

    Object& leagues = tab_card(content, "MyLeaguesGroup", ui.MyLeaguesGroup, "leagues_title");
    ui.LeaguesContainer = &list_in(leagues, "LeaguesContainer", 104, 40);
    empty_line(leagues, "noLeague", ui.EmptyLeagues);

    Object& allLeagues = tab_card(content, "AllLeaguesGroup", ui.AllLeaguesGroup, "leagues_title");
    ui.AllLeaguesContainer = &list_in(allLeagues, "AllLeaguesContainer", 104);
    key_label(allLeagues, "JoinFailed", "JoinFailed", 60, {440, 160}, type_size::line);
    // This button leaves the dashboard for the league scene, so it needs no dashboard method and
    // captures nothing.
    card_button(allLeagues, "Leagues", "leagues_title", 0, 300, palette::coral, [] { Zomiq::ShowLeagueScene(); });

    Object& games = tab_card(content, "MyGamesGroup", ui.MyGamesGroup, "Games");
    ui.GamesContainer = &list_in(games, "GamesContainer", 104, 40);
    empty_line(games, "noGames", ui.EmptyGames);

    // The status line hangs on the root and not on a card, so it can be shown with any panel or
    // with none.
    Object& status = place("Message", root, {{0.5f, 0}, {0, 40}, {500, 60}});
    ui.message = &add_label(status, "", type_size::line);
    status.set_active(false);

    Object& back = place("Back", root, {{0, 1}, {16, -40}, {72, 72}});
    add_picture_button(back, "button_round", palette::coral, "‹", type_size::big);
    bind_click(*back.get_component<engine::Button>(), [] {
        // The previous scene is looked up at the tap, not while the scene is built. When none is
        // recorded the name is empty and the button leads to the start scene.
        const std::string previous = Zomiq::getDashBoardPreviouseScene();
        Zomiq::LoadScene(previous.empty() ? "start" : previous);
    });

    // Added last, so its shade covers everything else on the root, the back button included. An
    // object added to the root after it would show on top of the loading state.
    Object& loading = fill_parent("LoadingGroup", root);
    loading.add_component<engine::Image>().set_color(palette::shade);
    add_label(place("Dots", loading, {{0.5f, 0.5f}, {0, 0}, {200, 100}}), "…",
              type_size::dots).set_color(engine::Color::white());
    loading.set_active(false);
    ui.LoadingGroup = &loading;
}
