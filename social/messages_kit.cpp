/*
 * Builds the shared pieces of the social screens in code: the titled frame, scrolling lists,
 * buttons, avatars, cards, overlays and dialogs. A screen starts with make_screen, puts lists into
 * its body with make_list, and fills them through show_rows, which finds the ScrollList again from
 * the content object by its place in the tree. place_row and clear_children handle content by hand
 * instead, setting positions and height themselves. The builders return references or pointers to
 * objects in the scene tree, so callers must not delete them.
 */
#include "social/messages_kit.h"

#include <algorithm>
#include <vector>

#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/utf.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/screen_kit.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/scroll_rect.h"
#include "core/server_paths.h"
#include "engine/services/links.h"
#include "core/zomiq_core.h"
#include "shell/screen_texts.h"
#include "shell/overlay_kit.h"
#include "shell/shell_upward.h"
#include "text/arabic_shaper.h"

namespace social {

using engine::Object;

// The returned Back button has no action beyond the click sound; the screen binds its own through
// the frame. The label is returned too, so the title can be changed later.
ScreenFrame make_screen(const std::string& titleKey)
{
    // Captions are translated while the screen is built, so the language tables load first.
    Zomiq::init();
    engine::Object& root = screen_root();
    engine::Object& band = screen_band(root, 150);
    // Between the Back button (16 to 146) and the band's right end.
    Object& title = place("Title", band, {{0.5f, 0.5f}, {73, 0}, {350, 80}});
    engine::Text& label = add_label(title, Zomiq::translate(titleKey), type_size::title);
    label.set_color(engine::Color::white());
    // One line, smaller for a long language.
    label.set_horizontal_overflow(engine::HorizontalOverflow::Overflow);
    label.set_best_fit(kSmallestCaption);
    engine::Button& back = make_text_button(band, "BackButton", {0, 0.5f}, {16, 0}, {130, 80}, "Back", palette::coral, {});
    // The body is 810 high and anchored at the bottom, which together with the 150 band makes a
    // height of 960.
    Object& body = place("Body", root, {{0.5f, 0}, {0, 0}, {540, 810}});
    return {&root, &body, &back, &label};
}

// top and bottom are margins inside the area: in an area 540 by 810 with top 100 and bottom 20,
// the view is 500 wide and 690 high. The content object is returned, not the view, and it is what
// list_of and show_rows expect.
Object& make_list(Object& area, const std::string& name, float top, float bottom)
{
    Object& view = engine::create_object(name, &area);
    view.transform().stretch_to_parent();
    view.transform().set_offset_min({20, bottom});
    view.transform().set_offset_max({-20, -top});
    auto& scroll = view.add_component<engine::ScrollRect>();
    Object& viewport = fill_parent("Viewport", view);
    viewport.add_component<engine::Image>().set_color(palette::veil);
    viewport.add_component<engine::RectMask>();
    Object& content = place("Content", viewport, {{0, 1}, {0, 0}, {0, 0}});
    // These settings replace the placement given just above. The content spans the viewport's
    // width and hangs from its top edge, so added height extends downwards.
    content.transform().set_anchors({0, 1}, {1, 1});
    content.transform().set_pivot({0.5f, 1});
    content.transform().set_anchored_position({0, 0});
    content.transform().set_size_delta({0, 0});
    scroll.content = &content;
    scroll.viewport = &viewport;
    // Must stay on the view, two levels above the content, since list_of climbs exactly that far.
    auto& list = view.add_component<engine::ScrollList>();
    list.scroll = &scroll;
    list.viewport = &viewport;
    list.content = &content;
    list.padding = {};
    list.row_span = engine::RowSpan::OwnSize;
    return content;
}

// Gives null when a parent or the component is missing, so content that was not built by make_list
// can be passed.
engine::ScrollList* list_of(Object& content)
{
    Object* viewport = content.parent();
    Object* view = viewport ? viewport->parent() : nullptr;
    return view ? view->get_component<engine::ScrollList>() : nullptr;
}

// The list keeps fill after this call returns, so whatever it captures must live as long as the
// list may fill rows. On content without a ScrollList nothing is shown and null is returned.
engine::ScrollList* show_rows(Object& content, Object& row, std::size_t count,
                              std::function<void(Object& row, std::size_t index)> fill, float spacing)
{
    engine::ScrollList* list = list_of(content);
    if (!list)
        return nullptr;
    list->row_originals = {&row};
    list->stride = spacing;
    list->fill_row = std::move(fill);
    // Comes last so that the template, spacing and filler are in place when the count changes.
    list->set_rows(count);
    return list;
}

engine::Button& make_text_button(Object& parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                                 engine::Vec2 size, const std::string& captionKey, engine::Color tint,
                                 std::function<void()> action, int captionSize)
{
    Object& o = place(name, parent, {anchor, position, size});
    // A size of zero or less means choose by height: a button 84 high gets the body size, one 56
    // high the detail size.
    if (captionSize <= 0)
        captionSize = size.y >= 80 ? type_size::body : type_size::detail;
    // The margin passed below is a quarter of the height but at least 14: a height of 80 gives 20,
    // and a height of 40 would give 10 and so uses 14.
    engine::Text& caption = add_picture_button(o, "button", tint, Zomiq::translate(captionKey), captionSize);
    // The caption keeps clear of the button's rounded ends.
    fit_caption_inside(caption, std::max(14.0f, size.y * 0.25f), kSmallestCaption);
    // Dereferenced without a check, so add_picture_button has to leave a Button on the object.
    auto& button = *o.get_component<engine::Button>();
    button.on_click.bind([] { Zomiq::PlayClick(); });
    // An empty function is not bound, because calling one throws. Such a button only plays the
    // click until the caller adds an action.
    if (action)
        button.on_click.bind(std::move(action));
    return button;
}

// Neither image takes pointer hits, so an avatar does not block a tap on the row under it. The
// picture is 80 percent of the frame, 40 in a frame of 50, and its image is returned so
// load_avatar can fill it.
engine::Image& make_avatar(Object& parent, engine::Vec2 anchor, engine::Vec2 position, float size)
{
    Object& frame = place("Avatar", parent, {anchor, position, {size, size}});
    auto& ring = frame.add_component<engine::Image>();
    ring.set_sprite(overlay_picture("icon_frame"));
    ring.set_raycast_target(false);
    Object& face = place("Picture", frame, {{0.5f, 0.5f}, {0, 0}, {size * 0.8f, size * 0.8f}});
    auto& image = face.add_component<engine::Image>();
    image.set_sprite(overlay_picture("avatar"));
    image.set_raycast_target(false);
    return image;
}

void load_avatar(engine::Image* image, const std::string& userId)
{
    // A row filled again for another person shows the default until that person's picture is in.
    if (image)
        image->set_sprite(overlay_picture("avatar"));
    Zomiq::LoadImgToMaterial(userId, 1, 512, 512, "png", image);
}

// The width of 500 is what remains of a 540 area after the 20 margins make_list leaves on both
// sides.
Object& make_person_row(Object& parent, const std::string& name)
{
    Object& row = place(name, parent, {{0, 1}, {0, 0}, {500, 56}});
    add_card(row, corner_radius::card, engine::Color::white());
    return row;
}

// Slicing keeps the rounded corners at their own size, so cards of different shapes can use the
// same sprite for a given radius.
engine::Image& add_card(Object& o, float radius, engine::Color color)
{
    auto& card = o.add_component<engine::Image>();
    card.set_sprite(engine::rounded_rect_sprite(radius));
    card.type = engine::ImageType::Sliced;
    card.set_color(color);
    return card;
}

// Starts hidden; the caller shows and hides it through the returned object.
Object& make_loading(Object& root)
{
    Object& cover = fill_parent("LoadingPanel", root);
    cover.add_component<engine::Image>().set_color(palette::shade);
    Object& text = place("Text", cover, {{0.5f, 0.5f}, {0, 0}, {440, 80}});
    add_label(text, Zomiq::translate("loading_contents"), type_size::heading).set_color(engine::Color::white());
    cover.set_active(false);
    return cover;
}

// The label is handed back through text, to be filled before the returned shade is activated. The
// button only runs onClose, so hiding the alert is up to that function.
Object& make_alert(Object& root, engine::Ref<engine::Text>& text, std::function<void()> onClose)
{
    Object& shade = fill_parent("Alert", root);
    shade.add_component<engine::Image>().set_color(palette::shade);
    Object& panel = place("Panel", shade, {{0.5f, 0.5f}, {0, 0}, {460, 360}});
    panel.add_component<engine::Image>().set_sprite(overlay_picture("dialog_panel"));
    Object& line = place("AlertText", panel, {{0.5f, 0.5f}, {0, 50}, {400, 180}});
    text = &add_label(line, "", type_size::body);
    make_text_button(panel, "CloseButton", {0.5f, 0}, {0, 36}, {220, 84}, "ok", palette::teal, std::move(onClose));
    shade.set_active(false);
    return shade;
}

// The children are collected first, so that destroying them cannot upset the index loop. The size
// is reset because place_row derives the height only from the row it adds.
void clear_children(Object& content)
{
    std::vector<Object*> children;
    for (std::size_t i = 0; i < content.child_count(); ++i)
        children.push_back(content.child(i));
    for (Object* child : children)
        if (child)
            engine::destroy(*child);
    content.transform().set_size_delta({0, 0});
}

// The size is read from the template and set again after the anchors change, so the copy keeps the
// template's measures.
Object& place_row(Object& row, Object& content, std::size_t index, float spacing)
{
    Object& copy = *engine::Engine::current().instantiate(row, &content);
    copy.set_active(true);
    engine::RectTransform& t = copy.transform();
    const engine::Vec2 size = row.transform().size_delta();
    t.set_anchors({0, 1}, {0, 1});
    t.set_pivot({0, 1});
    t.set_anchored_position({0, -spacing * static_cast<float>(index)});
    t.set_size_delta(size);
    // Row 2 at a spacing of 60 sits at -120 and makes the content 180 high. The last call decides
    // the height, so rows must be placed in rising order of index.
    content.transform().set_size_delta({0, spacing * static_cast<float>(index + 1)});
    return copy;
}

// A single character of Arabic script turns the whole label right to left and has the text shaped.
// The direction is set in both cases, since a reused label may still hold the other one.
void set_plain(engine::Text* label, const std::string& utf8)
{
    if (!label)
        return;
    std::u16string text = engine::to_utf16(utf8);
    const bool arabic = std::any_of(text.begin(), text.end(), ArabicShaper::IsArabicScript);
    label->set_direction(arabic ? engine::TextDirection::RightToLeft : engine::TextDirection::LeftToRight);
    label->set_text(arabic ? ArabicShaper::ShapeText(text) : std::move(text));
}

// The nickname is encoded as a path segment because it may hold characters with a meaning of their
// own in a URL. The result of opening the link is deliberately ignored.
void open_player_page(const std::string& nickname)
{
    (void)engine::open_link(ZomiqCore::get().URL + "/player" + EncodedPath({nickname}));
}

void show_info_dialog(const std::string& key, std::function<void()> onOk)
{
    Zomiq::ShowMessageDialog(Zomiq::translate(key, 20), Zomiq::translate("ok"), std::move(onOk));
}

void openLoginScene() { Zomiq::LoadScene("ZomiqLogin"); }

// Leaves the first two button slots empty and uses the last caption and action pair for Login,
// unlike show_info_dialog, which uses the first.
void show_login_required()
{
    Zomiq::ShowMessageDialog(Zomiq::translate("LoginRequired", 20), "", {}, "", {}, Zomiq::translate("Login"),
                             &openLoginScene);
}

} // namespace social
