/*
 * Builds the leagues scene in code and registers it with the templates of its rows and cards.
 * build_leagues adds the LeaguesUI controller to the root early, and the build functions then
 * create the hidden panels, store references to their parts in the controller's fields and attach
 * its close actions. Rows and cards are built separately, from template names that the controller
 * and cards hold as text. Object names, child order and build order matter: other code finds parts
 * by path, tints child 0, and later siblings lie over earlier ones.
 */
#include "social/league_scenes.h"

#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/screen_kit.h"
#include "engine/ui/text.h"
#include "shell/message_canvas_controller.h"
#include "shell/overlay_kit.h"
#include "shell/screen_texts.h"
#include "social/league_card.h"
#include "social/leader_board_scene.h"
#include "social/leagues_ui.h"
#include "social/messages_kit.h"

using engine::Object;
using engine::Ref;
using engine::Text;
using engine::Vec2;

namespace {

// These names serve twice: to register the build functions and as the text from which rows are
// later instantiated. The two uses must agree, or no row is made.
constexpr const char* kCardTemplate = "ZomiqLeagues/LeagueCard";
constexpr const char* kRewardTemplate = "ZomiqLeagues/RewardItem";
constexpr const char* kHistoryTemplate = "ZomiqLeagues/HistoryRow";
constexpr const char* kScoreTemplate = "ZomiqLeagues/TopScoreRow";
// Sets the header's height as well as the top and the first height of the list below it.
constexpr float kHeaderHeight = 300;
// Height kept free below the scroll list.
constexpr float kWalletStrip = 120;

// Sliced drawing keeps the corners' shape when the image is stretched. The image is returned so
// that purely decorative ones can be taken out of tap handling by the caller.
engine::Image& rounded(Object& o, engine::Color color, float radius = corner_radius::panel)
{
    auto& image = o.add_component<engine::Image>();
    image.set_sprite(engine::rounded_rect_sprite(radius));
    image.type = engine::ImageType::Sliced;
    image.set_color(color);
    return image;
}

// The label starts empty; text is set by the caller or later through the stored reference.
Text& label_at(Object& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size, int font,
               engine::TextAnchor align = engine::TextAnchor::MiddleCenter)
{
    return add_label(place(std::move(name), parent, {anchor, position, size}), "", font, align);
}

// A currency icon with its amount; hidden until an amount shows it.
Object& currency_group(Object& parent, std::string name, const char* picture, Ref<Text>& amount, int font)
{
    Object& group = engine::create_object(std::move(name), &parent);
    // All measures follow the font size. At 20 the group is 64 by 28, the icon 26 wide and the
    // amount 38 wide, which together fill the 64 exactly.
    group.transform().set_size_delta({static_cast<float>(font) * 3.2f, static_cast<float>(font) * 1.4f});
    Object& icon = place("Icon", group, {{0, 0.5f}, {0, 0}, {font * 1.3f, font * 1.3f}});
    auto& image = icon.add_component<engine::Image>();
    image.set_sprite(overlay_picture(picture));
    // Keeps the icon from catching a tap meant for a button behind it.
    image.set_raycast_target(false);
    // `amount` is the caller's field, so this one call binds both the group and its text.
    amount = &label_at(group, "Amount", {1, 0.5f}, {0, 0}, {font * 1.9f, font * 1.4f}, font,
                       engine::TextAnchor::MiddleLeft);
    group.set_active(false);
    return group;
}

engine::HorizontalLayoutGroup& row_layout(Object& o, float spacing)
{
    auto& row = o.add_component<engine::HorizontalLayoutGroup>();
    row.spacing = spacing;
    row.child_alignment = engine::TextAnchor::MiddleCenter;
    return row;
}

// The amounts of a Reward_item in one row under its title.
void fill_reward_item(Object& root, int font)
{
    // The root must have its size before this runs, because widths are taken from it: the amounts
    // get the root's width less 80, which is 380 in the 460 wide reward row and 360 in the 440
    // wide cost line.
    auto& item = root.add_component<Reward_item>();
    item.Title = &label_at(root, "Title", {0, 0.5f}, {6, 0}, {70, 40}, font);
    Object& amounts = place("Amounts", root, {{1, 0.5f}, {-4, 0}, {root.transform().size_delta().x - 80, 60}});
    row_layout(amounts, 4);
    item.CoinGroup = &currency_group(amounts, "Coin", "coin", item.coinAmount, font);
    item.GemGroup = &currency_group(amounts, "Gem", "gem", item.gemAmount, font);
    item.UmoneyGroup = &currency_group(amounts, "Umoney", "umoney", item.umoneyAmount, font);
    item.TicketGroup = &currency_group(amounts, "Ticket", "ticket", item.ticketAmount, font);
    item.des = &label_at(root, "Des", {0.5f, 0}, {0, -18}, {root.transform().size_delta().x, 28}, font - 6);
    // bindView switches it on for a reward that has a text.
    item.des->object().set_active(false);
}

void build_reward_row(Object& root)
{
    root.set_name("RewardItem");
    // The size comes before fill_reward_item, which measures the root.
    root.transform().set_size_delta({460, 44});
    rounded(root, palette::cream, corner_radius::line).set_raycast_target(false);
    fill_reward_item(root, type_size::small);
}

void build_card(Object& root)
{
    root.set_name("LeagueCard");
    root.transform().set_size_delta({500, 230});
    // The component sits on the root, but image and button go on the panel: bindView looks for
    // both there, one to tint and one to listen to. Without the image a finished or waiting league
    // would keep its plain look; without the button a tap would do nothing.
    auto& card = root.add_component<latest_league_layout>();
    Object& panel = fill_parent("Panel", root);
    // White is the neutral base that bindView replaces for finished and waiting leagues.
    rounded(panel, engine::Color::white());
    panel.add_component<engine::Button>();
    card.panel = &panel;
    Object& band = place("Band", panel, {{0.5f, 1}, {0, 0}, {500, 8}});
    // Decoration only; taps on it must reach the panel's button.
    rounded(band, palette::sun, corner_radius::strip).set_raycast_target(false);
    card.LeagueTitle = &label_at(panel, "LeagueTitle", {0, 1}, {20, -14}, {330, 46}, type_size::lead,
                                 engine::TextAnchor::MiddleLeft);
    card.UserStatus = &label_at(panel, "UserStatus", {1, 1}, {-20, -14}, {130, 46}, type_size::label,
                                engine::TextAnchor::MiddleRight);
    card.UserStatus->set_color(palette::teal);
    card.LeagueStatus = &label_at(panel, "LeagueStatus", {0, 1}, {20, -60}, {460, 36}, type_size::detail,
                                  engine::TextAnchor::MiddleLeft);
    Object& rewards = place("Rewards", panel, {{0.5f, 0}, {0, 12}, {470, 120}});
    auto& column = rewards.add_component<engine::VerticalLayoutGroup>();
    column.spacing = 4;
    column.child_alignment = engine::TextAnchor::UpperCenter;
    // bindView adds the reward rows as children of this object, and the column group stacks them.
    card.rewardsList = &rewards;
    // Only the name is stored; the row itself is instantiated when a league is bound.
    card.reward_item = kRewardTemplate;
}

// A picture button with a caption; returns the button.
engine::Button& button_at(Object& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                          engine::Color tint, const std::string& caption, Ref<Text>* label = nullptr)
{
    // The returned reference relies on add_picture_button giving the object a Button. `label` is
    // optional and receives the caption's text for buttons whose wording changes later.
    Object& o = place(std::move(name), parent, {anchor, position, size});
    Text& text = add_picture_button(o, "button", tint, caption, type_size::body);
    if (label)
        *label = &text;
    return *o.get_component<engine::Button>();
}

// A dialog's two buttons of `size` side by side, centred `y` above the bottom of `parent`; the
// buttons go in with button_at and the row's group places them.
Object& button_pair(Object& parent, float y, Vec2 size)
{
    constexpr float kGap = 20;
    // Wide enough for both buttons and the gap: 210 wide buttons give 440, 190 wide ones give 400.
    Object& row = place("Buttons", parent, {{0.5f, 0}, {0, y}, {size.x * 2 + kGap, size.y}});
    row.add_component<engine::HorizontalLayoutGroup>().spacing = kGap;
    return row;
}

// The panel starts hidden, so whoever wants it on screen has to activate it; over_panel does so at
// once for its inner card.
Object& modal_panel(Object& root, std::string name, Vec2 size)
{
    Object& panel = place(std::move(name), root, {{0.5f, 0.5f}, {0, 20}, size});
    auto& image = panel.add_component<engine::Image>();
    image.set_sprite(overlay_picture("dialog_panel"));
    image.type = engine::ImageType::Sliced;
    panel.set_active(false);
    return panel;
}

void build_overview(Object& root, LeaguesUI& ui)
{
    Object& panel = modal_panel(root, "LeagueOverview", {500, 720});
    auto& view = panel.add_component<LeagueOverview>();
    view.Title = &label_at(panel, "Title", {0.5f, 1}, {0, -30}, {440, 56}, type_size::banner);
    view.start = &label_at(panel, "Start", {0.5f, 1}, {0, -96}, {440, 34}, type_size::detail);
    view.finish = &label_at(panel, "Finish", {0.5f, 1}, {0, -132}, {440, 34}, type_size::detail);
    Object& cost = place("Cost", panel, {{0.5f, 1}, {0, -176}, {440, 60}});
    rounded(cost, palette::cream, corner_radius::tile).set_raycast_target(false);
    // The league's cost reuses the reward row's parts, so show_amounts serves both. The object
    // already has its size of 440 by 60 from place.
    fill_reward_item(cost, type_size::detail);
    // Widens the title from the 70 of a reward row. The lookup depends on the name "Title" given
    // in fill_reward_item.
    cost.find_child("Title")->transform().set_size_delta({160, 60});
    view.cost = cost.get_component<Reward_item>();
    // The two arrays run in parallel: entry i names the object and points at the field that
    // receives it. Both need four entries, as the loop below counts to 4.
    const char* names[] = {"Status1", "Status2", "Status3", "Status4"};
    Ref<Text>* fields[] = {&view.status1, &view.status2, &view.status3, &view.status4};
    // Lines are 40 apart and 36 high, starting at y = -252, so the last one is at -372.
    for (int i = 0; i < 4; ++i)
        *fields[i] = &label_at(panel, names[i], {0.5f, 1}, {0, -252.0f - 40.0f * static_cast<float>(i)}, {440, 36},
                               type_size::label, engine::TextAnchor::MiddleLeft);
    view.des = &label_at(panel, "Des", {0.5f, 1}, {0, -420}, {440, 130}, type_size::detail,
                         engine::TextAnchor::UpperLeft);
    // The group sets the buttons' places, which is why button_at gets zero anchors and positions
    // here.
    Object& buttons = button_pair(panel, 40, {210, 90});
    // No caption and no listener yet; the button and its text are handed over through the view's
    // fields.
    view.btn = &button_at(buttons, "Btn", {0, 0}, {0, 0}, {210, 90}, palette::teal, "", &view.btnText);
    button_at(buttons, "Close", {0, 0}, {0, 0}, {210, 90}, palette::coral, Zomiq::translate("Back"))
        .on_click.add(ui, [&ui] { ui.CloseLeagueOverview(); });
    ui.LeagueOverview = &panel;
}

// Builds the dialog whose parts are reached through DialogBox. Confirm, Back and the round close
// button get no listener here, only a reference in the component.
void build_join_dialog(Object& root, LeaguesUI& ui)
{
    Object& panel = modal_panel(root, "DialogGroup", {460, 440});
    auto& d = panel.add_component<DialogBox>();
    d.MainText = &label_at(panel, "MainText", {0.5f, 1}, {0, -40}, {400, 60}, type_size::body);
    Object& buy = place("Buy", panel, {{0.5f, 1}, {0, -50}, {400, 200}});
    auto& column = buy.add_component<engine::VerticalLayoutGroup>();
    column.spacing = 6;
    column.child_alignment = engine::TextAnchor::MiddleCenter;
    // The four currency groups begin hidden, whereas the "free" label below begins visible; all
    // five share one column.
    d.coin_group = &currency_group(buy, "Coin", "coin", d.coin_txt, type_size::heading);
    d.gem_group = &currency_group(buy, "Gem", "gem", d.gem_txt, type_size::heading);
    d.ticket_group = &currency_group(buy, "Ticket", "ticket", d.ticket_txt, type_size::heading);
    d.umoney_group = &currency_group(buy, "Umoney", "umoney", d.umoney_txt, type_size::heading);
    d.free_txt = &label_at(buy, "Free", {0.5f, 0.5f}, {0, 0}, {400, 50}, type_size::heading);
    d.free_txt->set_text_utf8(Zomiq::translate("league_free"));
    d.Buy = &buy;
    Object& buttons = button_pair(panel, 50, {190, 90});
    d.dialogButton = &button_at(buttons, "Confirm", {0, 0}, {0, 0}, {190, 90}, palette::teal, "", &d.next_btn_text);
    d.backButton = &button_at(buttons, "Back", {0, 0}, {0, 0}, {190, 90}, palette::coral, Zomiq::translate("Back"),
                              &d.back_btn_text);
    Object& close = place("Close", panel, {{1, 1}, {-14, -14}, {64, 64}});
    add_picture_button(close, "button_round", palette::coral, "x", type_size::body);
    d.closeBtn = close.get_component<engine::Button>();
    ui.DialogGroup = &panel;
}

// The box starts hidden and closes itself through the controller's HideMessageBox; its text is
// empty until set through MessageBoxText.
void build_message_box(Object& root, LeaguesUI& ui)
{
    Object& box = modal_panel(root, "MessageBox", {460, 320});
    ui.MessageBoxText = &label_at(box, "Text", {0.5f, 1}, {0, -40}, {400, 150}, type_size::body);
    button_at(box, "Ok", {0.5f, 0}, {0, 40}, {220, 90}, palette::teal, Zomiq::translate("ok"))
        .on_click.add(ui, [&ui] { ui.HideMessageBox(); });
    ui.MessageBox = &box;
}

void build_prize_panel(Object& root, LeaguesUI& ui)
{
    Object& prize = place("PrizePanel", root, {{0.5f, 1}, {0, -170}, {500, 84}});
    rounded(prize, palette::sun, corner_radius::prize).set_raycast_target(false);
    ui.PrizeTitle = &label_at(prize, "PrizeTitle", {0, 1}, {16, -4}, {300, 36}, type_size::detail,
                              engine::TextAnchor::MiddleLeft);
    // The introducer's line sits on the panel's lower edge, however tall the panel is made.
    Object& code = place("PrizeText", prize, {{0, 0}, {16, 0}, {300, 42}});
    // The label is added to `code` itself rather than to a child, since the component on the next
    // line moves the rect of its own object.
    ui.PrizeText = &add_label(code, "", type_size::small, engine::TextAnchor::MiddleLeft);
    code.add_component<LeagueIntroducerCodeTextSet>().Msg = ui.PrizeText;
    Object& amounts = place("Amounts", prize, {{1, 0.5f}, {-10, 0}, {180, 60}});
    row_layout(amounts, 4);
    // The numbers in these names are not consecutive: 0, 1 and 3 stand beside the coin, gem and
    // ticket pictures.
    ui.Prize_c0_group = &currency_group(amounts, "C0", "coin", ui.Prize_c0_text, type_size::small);
    ui.Prize_c1_group = &currency_group(amounts, "C1", "gem", ui.Prize_c1_text, type_size::small);
    ui.Prize_c3_group = &currency_group(amounts, "C3", "ticket", ui.Prize_c3_text, type_size::small);
    // Hidden until the controller has a prize to show.
    prize.set_active(false);
    ui.PrizePanel = &prize;
}

// A hidden, shaded layer over the whole root, used for the dimming behind dialogs and for the
// loading notice.
Object& shade_layer(Object& root, std::string name)
{
    Object& layer = fill_parent(std::move(name), root);
    layer.add_component<engine::Image>().set_color(palette::shade);
    layer.set_active(false);
    return layer;
}

// A row's tappable root: a nearly clear image takes the taps, its first child is the card that
// gets tinted.
Object& row_card(Object& root, Vec2 size, float radius)
{
    // Call this before adding anything else to the row: the card has to be child 0, which
    // show_rows resets to white and tint_first_child colours. The button is on the root, so the
    // card gives up its own taps.
    root.transform().set_size_delta(size);
    root.add_component<engine::Image>().set_color(palette::veil);
    root.add_component<engine::Button>();
    Object& card = fill_parent("Card", root);
    rounded(card, engine::Color::white(), radius).set_raycast_target(false);
    return card;
}

void build_history_row(Object& root)
{
    root.set_name("HistoryRow");
    // Comes first so that the card is child 0 and the sign, labels and arrow are drawn over it.
    row_card(root, {460, 108}, corner_radius::bubble);
    auto& item = root.add_component<LeagueHistoryItem>();
    Object& sign = place("LevelSign", root, {{0, 0.5f}, {18, 0}, {72, 72}});
    rounded(sign, palette::sun, corner_radius::sign).set_raycast_target(false);
    item.levelSign = &sign;
    item.historyLvl = &label_at(root, "HistoryLvl", {0, 1}, {106, -12}, {260, 44}, type_size::body,
                                engine::TextAnchor::MiddleLeft);
    item.historyUsers = &label_at(root, "HistoryUsers", {0, 0}, {106, 12}, {260, 40}, type_size::detail,
                                  engine::TextAnchor::MiddleLeft);
    item.historyUsers->set_color(palette::teal);
    Text& arrow = label_at(root, "LevelIndicator", {1, 0.5f}, {-18, 0}, {60, 60}, type_size::title);
    // The arrow points in the reading direction, so the sign itself is swapped for right-to-left
    // languages.
    arrow.set_text_utf8(right_to_left_language() ? "<" : ">");
    arrow.set_color(palette::coral);
    item.LevelIndicator = &arrow.object();
}

void build_score_row(Object& root)
{
    root.set_name("TopScoreRow");
    // Same layout as the history row: the card first, then the texts over it.
    row_card(root, {460, 52}, corner_radius::tile);
    auto& view = root.add_component<LeagueTopScoreLayOut>();
    view.topScoreNumber = &label_at(root, "Number", {0, 0.5f}, {8, 0}, {56, 46}, type_size::label);
    view.topScoreNumber->set_color(palette::coral);
    view.topScoreNickName = &label_at(root, "NickName", {0, 0.5f}, {70, 0}, {250, 46}, type_size::label,
                                      engine::TextAnchor::MiddleLeft);
    view.topScoreScoreTxt = &label_at(root, "Score", {1, 0.5f}, {-60, 0}, {110, 46}, type_size::label,
                                      engine::TextAnchor::MiddleRight);
    // Only a plus sign without a button; fillScoreList hides it in each row it fills.
    Object& add = place("AddFriend", root, {{1, 0.5f}, {-10, 0}, {40, 40}});
    add_label(add, "+", type_size::body).set_color(palette::teal);
    view.addFriend = &add;
}

// A panel over the list whose inner card is its child 1; child 0 keeps taps off the list.
Object& over_panel(Object& root, std::string name, Vec2 size)
{
    // The group fills the root and is what gets shown or hidden. The blocker has to be created
    // before the card, or it would lie over the card and take its taps.
    Object& group = fill_parent(std::move(name), root);
    fill_parent("Blocker", group).add_component<engine::Image>().set_color(palette::veil);
    Object& card = modal_panel(group, "Panel", size);
    // modal_panel leaves the card hidden. It is switched on here so that the group alone decides
    // what is seen.
    card.set_active(true);
    group.set_active(false);
    return card;
}

// The history: title, the list of levels and the play button beside Close.
void build_history(Object& root, LeaguesUI& ui)
{
    // "Panel" from over_panel, "Levels", "Buttons" and "PlayButton" form the paths that
    // bindHistoryPanel searches, so renaming one of them here means changing it there too.
    Object& card = over_panel(root, "LeagueHistory", {500, 740});
    label_at(card, "Title", {0.5f, 1}, {0, -28}, {440, 56},
             type_size::banner).set_text_utf8(Zomiq::translate("league_history"));
    (void)social::make_list(card, "Levels", 96, 140);
    Object& buttons = button_pair(card, 36, {210, 90});
    // Gets no listener here; bindHistoryPanel connects it to playLeague.
    button_at(buttons, "PlayButton", {0, 0}, {0, 0}, {210, 90}, palette::teal, Zomiq::translate("league_play"));
    button_at(buttons, "Close", {0, 0}, {0, 0}, {210, 90}, palette::coral, Zomiq::translate("Back"))
        .on_click.add(ui, [&ui] { ui.getBack(); });
    // The field takes the whole group, blocker included, not the card that over_panel returned.
    // Storing the card would leave the group hidden when the history is shown.
    ui.LeagueHistory = card.parent();
    ui.Historylayout = kHistoryTemplate;
}

// Builds one card with two score lists, both filled from the same row template by fillScoreList.
void build_top_scores(Object& root, LeaguesUI& ui)
{
    Object& card = over_panel(root, "LeagueTopScoresGroup", {500, 800});
    label_at(card, "Title", {0.5f, 1}, {0, -24}, {440, 52},
             type_size::heading).set_text_utf8(Zomiq::translate("league_top"));
    // Measured from the card's top, this list covers 82 to 442, the caption below it 446 to 490
    // and the second list 494 to 674. The Close button starts at 688, so a change to one height
    // has to be carried through the rest.
    Object& first = place("FirstPlaces", card, {{0.5f, 1}, {0, -82}, {500, 360}});
    ui.LeagueTopScoresContent = &social::make_list(first, "List", 0, 0);
    label_at(card, "AroundMe", {0.5f, 1}, {0, -446}, {440, 44},
             type_size::line).set_text_utf8(Zomiq::translate("league_around_me"));
    Object& around = place("AroundMe", card, {{0.5f, 1}, {0, -494}, {500, 180}});
    ui.dependsOnMyScoreContent = &social::make_list(around, "List", 0, 0);
    button_at(card, "Close", {0.5f, 0}, {0, 26}, {220, 86}, palette::coral, Zomiq::translate("Back"))
        .on_click.add(ui, [&ui] { ui.getBack(); });
    // As with the history, the group is stored rather than the card.
    ui.LeagueTopScoresGroup = card.parent();
    ui.LeagueTopScoresLayout = kScoreTemplate;
}

void build_leagues(engine::Scene&)
{
    // Runs before anything else, since the build below asks Zomiq for translated texts.
    Zomiq::init();
    engine::Object& root = screen_root();
    // The header holds the band, the introducer's prize and the list's message; the list fills
    // the rest of the screen below it.
    Object& header = place("Header", root, {{0.5f, 1}, {0, 0}, {540, kHeaderHeight}});
    engine::Object& band = screen_band(header, 160);

    // The controller's fields point at the parts below; its start runs after the build.
    auto& ui = root.add_component<LeaguesUI>();
    // Names the template for the league cards, which are not built here.
    ui.layout = kCardTemplate;
    Text& title = label_at(band, "Title", {0.5f, 1}, {30, -22}, {360, 64}, type_size::display);
    title.set_text_utf8(Zomiq::translate("leagues_title"));
    title.set_color(engine::Color::white());
    ui.UserNickNameText = &label_at(band, "UserNickName", {0.5f, 1}, {30, -92}, {360, 44}, type_size::label);
    ui.UserNickNameText->set_color(engine::Color::white());
    Object& back = place("BackButton", band, {{0, 1}, {16, -30}, {96, 96}});
    add_picture_button(back, "button_round", palette::coral, "<", type_size::big);
    // Back in the band and Close in the history and score panels all call getBack, so the
    // controller decides what a step back means from what is open.
    back.get_component<engine::Button>()->on_click.add(ui, [&ui] { ui.getBack(); });
    Object& hints = place("HintButton", band, {{1, 1}, {-16, -30}, {96, 96}});
    add_picture_button(hints, "button_round", palette::sun, "?", type_size::big);
    hints.get_component<engine::Button>()->on_click.add(ui, [&ui] { ui.ShowHintBtn(); });

    build_prize_panel(header, ui);
    ui.LeaguesGroupText = &label_at(header, "LeaguesGroupText", {0.5f, 1}, {0, -262}, {500, 34}, type_size::detail);
    // Starts at 960 - 300 = 660 high; the component added next corrects this when the root's or
    // header's height is different.
    Object& list_area = place("List", root, {{0.5f, 1}, {0, -kHeaderHeight}, {540, 960 - kHeaderHeight}});
    auto& fill = list_area.add_component<LeagueListSizeSet>();
    // The list's height is the root's less the header's. Swapping the two would make it negative.
    fill.Parent = &root;
    fill.Target = &header;
    auto& list = engine::make_scroll_list(list_area, "Leagues", {.spacing = 16, .padding = 12});
    // Stretching comes first because the next call then raises only the lower edge, by 120; in the
    // starting 660 high area that leaves 540 for the list.
    list.object().transform().stretch_to_parent();
    // The wallet bar keeps the strip along the screen's foot.
    list.object().transform().set_offset_min({0, kWalletStrip});
    ui.Container = list.content.get();
    // A card's height of 230 from build_card plus the list's spacing of 16; change it together
    // with either.
    ui.cardSpacing = 246;

    // Created before the dialogs so that it dims the list behind them and not the dialogs
    // themselves.
    ui.AlphaPanel = &shade_layer(root, "AlphaPanel");
    build_overview(root, ui);
    build_join_dialog(root, ui);
    build_history(root, ui);
    // After the history, because the scores open from one of its rows and must cover it.
    build_top_scores(root, ui);
    // Comes after the panels above so that a message raised while one of them is open is not
    // hidden by it.
    build_message_box(root, ui);
    ui.MessagePanel = &modal_panel(root, "MessagePanel", {400, 200});
    // Built last, so the loading notice covers every other part of the scene.
    Object& loading = shade_layer(root, "LoadingPanel");
    label_at(loading, "Text", {0.5f, 0.5f}, {0, 0}, {400, 60},
             type_size::banner).set_text_utf8(Zomiq::translate("loading_contents"));
    ui.LoadingPanel = &loading;
}

} // namespace

// Run this before the scene is opened or one of these templates is instantiated, because an
// unknown template name yields no row. Registering only stores the build functions; the objects
// are made when a scene or row is asked for.
void register_social_league_scenes(engine::Engine& e)
{
    e.register_template(kCardTemplate, build_card);
    e.register_template(kRewardTemplate, build_reward_row);
    e.register_template(kHistoryTemplate, build_history_row);
    e.register_template(kScoreTemplate, build_score_row);
    e.register_scene("ZomiqLeagues", build_leagues);
    register_leader_board_scene(e);
}
