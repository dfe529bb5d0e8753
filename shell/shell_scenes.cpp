/*
 * Registers the platform shell's templates and scene builders with the engine, and holds the
 * functions that build them object by object. The host gets the icon pools and audio sources. For
 * the overlay canvas, build_main_canvas creates one MainCanvasController and hands it to the
 * helpers, which fill its references and bind the buttons to it. The currency table ties the parts
 * together: its rows name the icon templates, the pools that load them and the wallet bar's items.
 * Registration order matters, because a scene name registered again takes the later builder.
 */
#include "shell/shell_scenes.h"

#include "book/log_handler.h"
#include "core/core_services.h"
#include "core/zomiq.h"
#include "core/zomiq_pool_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/owner_bound.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "fx/arc_move.h"
#include "shell/main_canvas_controller.h"
#include "shell/dash_board_ui.h"
#include "shell/log_out_scene_ui.h"
#include "shell/login_ui.h"
#include "shell/message_canvas_controller.h"
#include "shell/overlay_kit.h"
#include "shell/shell_upward.h"
#include "shell/status_controller.h"
#include "shell/zomiq_audio_controller.h"
#include "shell/zomiq_scene_loader.h"

namespace {

using engine::Object;
using engine::Vec2;

// The four currencies: pool name, picture, and the wallet bar's item name.
struct Currency {
    // Also the stem of the icon template's name, through pool_template.
    const char* pool;
    const char* picture;
    const char* item;
};
// The order of the rows is fixed by build_wallet, which pairs row i with entry i of its group and
// amount lists.
constexpr Currency kCurrencies[] = {
    {"coin", "coin", "Coins"},
    {"gem", "gem", "Gems"},
    {"umoney", "umoney", "Umoney"},
    {"ticket", "ticket", "Tickets"},
};

// Registration and build_host both go through this function, so the two names cannot drift apart:
// "coin" gives "ZomiqPrefabs/coinIcon".
std::string pool_template(const Currency& c) { return std::string("ZomiqPrefabs/") + c.pool + "Icon"; }

// Returns a usable source even when the sound file cannot be loaded. The failure is logged and the
// source merely has no clip, so the caller's reference is set either way.
engine::AudioSource& audio_child(Object& parent, const char* name, const char* file, float volume)
{
    auto& source = engine::create_object(name, &parent).add_component<engine::AudioSource>();
    source.set_volume(volume);
    if (auto clip = engine::AudioClip::load_file(CoreServices::get().content_dir / "sounds" / file))
        source.set_clip(*clip);
    else
        engine::log_error("platform sound missing: " + clip.error().message);
    return source;
}

// Loads the icon templates by name while it runs, so they must be registered before the host is
// built.
void build_host(Object& root)
{
    root.add_component<Zomiq>();
    auto& pools = root.add_component<ZomiqPoolManager>();
    engine::Engine& e = engine::Engine::current();
    for (const Currency& c : kCurrencies) {
        PoolDataModel pool;
        pool.ObjName = c.pool;
        pool.Object = e.load_template(pool_template(c));
        pool.size = 20;
        pools.PoolData.push_back(std::move(pool));
    }
    // These references must be filled before the controller starts, since its start copies them
    // into ZomiqCore once.
    auto& audio = root.add_component<ZomiqAudioController>();
    audio.Background = &audio_child(root, "Background", "music.ogg", 0.5f);
    // The music is the one source set to loop here; the other three are left at the engine's
    // default.
    audio.Background->loop = true;
    audio.Click = &audio_child(root, "Click", "click.wav", 0.8f);
    audio.SceneLoader = &audio_child(root, "SceneLoader", "doors.ogg", 0.7f);
    audio.dialog = &audio_child(root, "dialog", "dialog.ogg", 0.7f);
}

// Every copy of one pool shares its picture, read once.
void build_pool_icon(Object& root, const Currency& c, engine::SpritePtr& picture)
{
    // The caller owns this slot and passes the same one for each copy of a currency's icon. The
    // first copy fills it and later ones reuse it; if it stayed null, the next copy would try the
    // load again.
    if (!picture)
        picture = overlay_picture(c.picture);
    root.transform().set_size_delta({48, 48});
    auto& image = root.add_component<engine::Image>();
    image.set_sprite(picture);
    image.preserve_aspect = true;
    // A flying icon passes over other controls and must not catch the taps meant for them.
    image.set_raycast_target(false);
    // The icon flight looks this component up on the icon; without it the icon would be hidden
    // instead of flown.
    root.add_component<ArcMove>();
}

// The wallet bar: one item per currency (a pill with the icon and the amount) and the shop button.
engine::Ref<Object> build_wallet(Object& canvas, MainCanvasController& controller)
{
    // This placement is provisional. When StatusController starts, it sets the row's spacing and
    // padding from the settings and, for a valid alignment, moves the bar's anchors and pivot.
    Object& bar = place("UserWallet", canvas, {{0, 0}, {0, 0}, {520, 76}});
    auto& row = bar.add_component<engine::HorizontalLayoutGroup>();
    row.child_alignment = engine::TextAnchor::MiddleLeft;
    auto& status = bar.add_component<StatusController>();
    status.StatusContainer = &bar;
    // Both lists follow the order of kCurrencies: row 2, "umoney", lands in UmoneyGroup and
    // UmoneyAmount. The loop below runs over the currency table's size, so a new currency needs an
    // entry in each list, or the index runs past their end.
    engine::Ref<Object>* groups[] = {&status.CoinsGroup, &status.GemsGroup, &status.UmoneyGroup, &status.TicketGroup};
    engine::Ref<engine::Text>* amounts[] = {&status.CoinsAmount, &status.GemsAmount, &status.UmoneyAmount,
                                            &status.TicketAmount};
    for (std::size_t i = 0; i < std::size(kCurrencies); ++i) {
        const Currency& c = kCurrencies[i];
        Object& item = engine::create_object(std::string(c.item) + "Group", &bar);
        item.transform().set_size_delta({118, 60});
        auto& pill = item.add_component<engine::Image>();
        pill.set_sprite(overlay_picture("wallet_item"));
        pill.set_raycast_target(false);
        Object& icon = place("Image", item, {{0, 0.5f}, {6, 0}, {48, 48}});
        auto& icon_image = icon.add_component<engine::Image>();
        icon_image.set_sprite(overlay_picture(c.picture));
        icon_image.preserve_aspect = true;
        icon_image.set_raycast_target(false);
        Object& amount = place("Text", item, {{1, 0.5f}, {-10, 0}, {58, 44}});
        engine::Text& label = add_label(amount, "0", type_size::label, engine::TextAnchor::MiddleRight);
        // StatusController scales an item through this holder, so just the icon and the label
        // follow the scale setting; the pill itself is not touched. The coin item's holder also
        // supplies the icon size recorded for the flying icons.
        auto& holder = item.add_component<UserWalletDataHolder>();
        holder.Image = &icon;
        holder.text = &label;
        *groups[i] = &item;
        *amounts[i] = &label;
    }
    Object& shop = engine::create_object("ShopButton", &bar);
    shop.transform().set_size_delta({60, 60});
    add_picture_button(shop, "button_round", palette::sun, "+", type_size::title);
    // The button component is fetched and dereferenced without a check, so add_picture_button has
    // to come first.
    bind_click(*shop.get_component<engine::Button>(), engine::bound_to(controller, &MainCanvasController::openShop));
    return &bar;
}

// Stores the label in the controller itself but returns the group, which the caller stores as
// ToastTextGroup. The group starts inactive, so the empty toast does not show before there is a
// message.
engine::Ref<Object> build_toast(Object& canvas, MainCanvasController& controller)
{
    Object& group = place("Toast", canvas, {{0.5f, 0}, {0, 100}, {470, 110}});
    auto& background = group.add_component<engine::Image>();
    background.set_sprite(overlay_picture("toast"));
    background.set_raycast_target(false);
    Object& text = place("ToastText", group, {{0.5f, 0.5f}, {0, -14}, {430, 90}});
    controller.ToastText = &add_label(text, "", type_size::line);
    group.set_active(false);
    return &group;
}

// Builds the message dialog as a full-size shade with the panel inside it. The
// MessageCanvasController sits on the shade object, which is what gets returned, and its
// references to the panel, icon, text and buttons are all filled before the object is made
// inactive.
engine::Ref<Object> build_dialog(Object& canvas)
{
    Object& alert = fill_parent("MessageAlert", canvas);
    alert.add_component<engine::Image>().set_color(palette::shade);
    auto& controller = alert.add_component<MessageCanvasController>();

    Object& panel = place("Panel", alert, {{0.5f, 0.5f}, {0, 20}, {480, 470}});
    panel.add_component<engine::Image>().set_sprite(overlay_picture("dialog_panel"));
    // At zero scale the panel cannot be seen, so activating the alert alone shows just the shade.
    // The panel appears once its scale is raised, which the controller can do through its dialog
    // reference.
    panel.transform().set_local_scale({0, 0, 0});
    controller.dialog = &panel;

    Object& frame = place("IconFrame", panel, {{0.5f, 1}, {0, -24}, {110, 110}});
    frame.add_component<engine::Image>().set_sprite(overlay_picture("icon_frame"));
    Object& icon = place("Icon", frame, {{0.5f, 0.5f}, {0, 0}, {80, 80}});
    auto& icon_image = icon.add_component<engine::Image>();
    icon_image.preserve_aspect = true;
    controller.Icon = &icon_image;

    Object& message = place("MessageText", panel, {{0.5f, 0.5f}, {0, 10}, {420, 190}});
    controller.MessageText = &add_label(message, "", type_size::body);

    Object& buttons = place("Buttons", panel, {{0.5f, 0}, {0, 34}, {440, 80}});
    auto& row = buttons.add_component<engine::HorizontalLayoutGroup>();
    row.spacing = 14;
    row.child_alignment = engine::TextAnchor::MiddleCenter;
    // One row per button. The two pointers lead to the controller's own fields, so the loop below
    // fills them directly, and the handler is called on that same controller.
    struct Choice {
        const char* name;
        engine::Color tint;
        engine::Ref<engine::Button>* button;
        engine::Ref<engine::Text>* caption;
        void (MessageCanvasController::*handler)();
    };
    // The row order is the order in which the buttons are created under the layout row: yes, no,
    // cancel.
    const Choice choices[] = {
        {"YesButton", palette::teal, &controller.YesButton, &controller.YesText, &MessageCanvasController::OnYesClicked},
        {"NoButton", palette::coral, &controller.NoButton, &controller.NoText, &MessageCanvasController::OnNoClicked},
        {"CancelButton", palette::lavender, &controller.CancelButton, &controller.CancelText,
         &MessageCanvasController::OnCancelClicked},
    };
    for (const Choice& choice : choices) {
        Object& b = engine::create_object(choice.name, &buttons);
        b.transform().set_size_delta({136, 76});
        engine::Text& caption = add_picture_button(b, "button", choice.tint, "", type_size::line);
        // Two short lines fit the pill ("Yeniden dene") better than one tiny one; the rect keeps
        // clear of the pill's rim above and its lip below.
        caption.set_horizontal_overflow(engine::HorizontalOverflow::Wrap);
        caption.transform().set_offset_min({16, 12});
        caption.transform().set_offset_max({-16, -8});
        caption.set_best_fit(16);
        *choice.caption = &caption;
        // add_picture_button returns the caption, not the button, so the button is looked up on
        // the object afterwards.
        auto& button = *b.get_component<engine::Button>();
        *choice.button = &button;
        bind_click(button, engine::bound_to(controller, choice.handler));
    }
    alert.set_active(false);
    return &alert;
}

// Builds the log panel and the round button that opens it. Both start inactive, and the controller
// receives references to both.
void build_log_view(Object& canvas, MainCanvasController& controller)
{
    Object& panel = fill_parent("LogPanel", canvas);
    panel.add_component<engine::Image>().set_color(palette::console);
    Object& text = place("LogText", panel, {{0.5f, 0.5f}, {0, 0}, {500, 900}});
    engine::Text& label = add_label(text, "", type_size::caption, engine::TextAnchor::UpperLeft);
    label.set_color(engine::Color::white());
    auto& handler = panel.add_component<LogHandler>();
    handler.LogText = &label;
    // A tap anywhere on the panel closes it; the button opens it again.
    engine::Ref<LogHandler> view(&handler);
    // The closure keeps a Ref and tests it on each click, so a click after the handler is gone
    // does nothing.
    bind_click(panel.add_component<engine::Button>(), [view] {
        if (view)
            view->HideLogs();
    });
    panel.set_active(false);
    controller.LogPanel = &panel;
    Object& button = place("LogButton", canvas, {{1, 1}, {-12, -12}, {64, 64}});
    add_picture_button(button, "button_round", palette::lavender, "i", type_size::lead);
    bind_click(*button.get_component<engine::Button>(), [view] {
        if (view)
            view->ShowLogs();
    });
    button.set_active(false);
    controller.LogButton = &button;
}

// Builds the doors with their loader. The order of the two rows is a contract with
// ZomiqSceneLoader, which moves sliders[0] as the right door and sliders[1] as the left one.
void build_doors(Object& canvas, MainCanvasController& controller)
{
    Object& holder = fill_parent("SceneLoader", canvas);
    auto& loader = holder.add_component<ZomiqSceneLoader>();
    // Loaded once here and shared by both doors.
    const auto door_picture = overlay_picture("door");
    // Door 0 rests right of the screen and closes leftwards; door 1, the left door turned round
    // by the canvas, rests left of it.
    struct Door {
        const char* name;
        int dir;
        engine::Ref<engine::Image>* slot;
    };
    for (const Door& d : {Door{"RightPanel", 1, &controller.RightPanel}, Door{"LeftPanel", -1, &controller.LeftPanel}}) {
        Object& door = engine::create_object(d.name, &holder);
        // With the pivot on the door's left edge, its position is that edge. On a screen 540 wide
        // centred at 270, door 0 rests at 270 + 270 = 540, just outside, and closes to 270 - 270 =
        // 0, covering the screen.
        door.transform().set_pivot({0, 0.5f});
        auto& image = door.add_component<engine::Image>();
        image.set_sprite(door_picture);
        image.set_raycast_target(false);
        auto& slider = door.add_component<ZQSceneLoaderSlider>();
        // Set after the component is added, this still counts whenever the slider first placed
        // itself, because close_doors places each door again before moving it.
        slider.dir = d.dir;
        loader.sliders.emplace_back(&slider);
        *d.slot = &image;
    }
}

void build_main_canvas(Object& root)
{
    screen_canvas(root, 100);
    // The controller has to exist before the helpers run, since they write into it and bind clicks
    // to it.
    auto& controller = root.add_component<MainCanvasController>();
    // Later children draw on top: a toast shows over a dialog, the doors over everything.
    controller.UserWallet = build_wallet(root, controller);
    build_log_view(root, controller);
    controller.MessageAlert = build_dialog(root);
    controller.ToastTextGroup = build_toast(root, controller);
    build_doors(root, controller);
}

// Starts the platform when a platform screen is made, as every platform screen does.
class PlatformScreen : public engine::Component {
protected:
    // build_plain_screen has already called init by the time this component is added, so init has
    // to tolerate being called again.
    void awake() override { Zomiq::init(); }
};

// A plain screen with the scene's name and a Back button, until the screen's own builder exists.
void build_plain_screen(const std::string& name)
{
    // The labels below are translated now, so the language tables must be loaded first.
    Zomiq::init();
    Object& root = engine::create_object("Canvas");
    screen_canvas(root, 0);
    root.add_component<PlatformScreen>();
    fill_parent("Background", root).add_component<engine::Image>().set_color(palette::cream);
    Object& band = place("Band", root, {{0.5f, 1}, {0, 0}, {540, 200}});
    band.add_component<engine::Image>().set_color(palette::teal);
    Object& title = place("Title", root, {{0.5f, 1}, {0, -60}, {500, 80}});
    // The title is the raw scene name, not a translated text; the Back caption below is the one
    // that goes through the language tables.
    add_label(title, name, type_size::title).set_color(engine::Color::white());
    Object& back = place("BackButton", root, {{0.5f, 0.5f}, {0, 0}, {260, 96}});
    add_picture_button(back, "button", palette::coral, Zomiq::translate("Back"), type_size::heading);
    // Leaves through the platform's own navigation, not by a direct engine load, so the usual
    // scene change applies.
    bind_click(*back.get_component<engine::Button>(), [] { Zomiq::LoadScene("start"); });
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& platform_scene_names()
{
    static const std::vector<std::string> names = {
        "ZomiqLogin",        "ZomiqProfileScene",   "ZomiqLeagues",      "ZomiqFriends",
        "ZomiqFriendsRequests", "ZomiqNewFriend",   "ZomiqChat",         "ZomiqMessages",
        "ZomiqMessagesList", "ZomiqSendMessage",    "ZomiqLeaderBoard",  "ZomiqShop",
        "ZomiqDailyGiftScene", "ZomiqSocialMedia",  "ZomiqMoreGames",    "TempMenu",
        "Market",            "ZomiqDashBoard",
    };
    return names;
}

void register_shell_scenes(engine::Engine& e)
{
    register_shell_upward_calls();
    // Capturing c by reference is sound because the table has static storage and outlives the
    // closure. Each closure owns its own picture slot, and it is mutable so that the first icon
    // built can fill it.
    for (const Currency& c : kCurrencies)
        e.register_template(pool_template(c), [&c, picture = engine::SpritePtr()](Object& root) mutable {
            build_pool_icon(root, c, picture);
        });
    e.register_template("ZomiqPrefabs/ZomiqInit", build_host);
    e.register_template("ZomiqPrefabs/MainCanvas", build_main_canvas);
    // The name is captured by value, so the builder carries its own copy for whenever the scene is
    // loaded.
    for (const std::string& name : platform_scene_names())
        e.register_scene(name, [name](engine::Scene&) { build_plain_screen(name); });
    // The finished screens replace their plain ones.
    register_login_templates(e);
    // These registrations must stay below the loop; placed above it, the plain screens would
    // replace the finished ones.
    e.register_scene("ZomiqLogin", [](engine::Scene&) { build_login_scene(); });
    e.register_scene("ZomiqProfileScene", [](engine::Scene&) { build_profile_scene(); });
    register_dashboard_templates(e);
    e.register_scene(kDashboardScene, [](engine::Scene&) { build_dashboard_scene(); });
}
