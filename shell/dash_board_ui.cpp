/*
 * Runs the dashboard's tabs, forms and friend actions, and switches its layout between portrait
 * and landscape. A list tab sets currentPanel, asks Zomiq for data, then draws the saved copy or
 * waits; the answer reaches the tab's CallBack method, which copies the records into a member,
 * passes them to redraw and raises the panel. isLoading marks a wait, answeredInCall_ tells that
 * an answer came while the request was still being sent, and unreached_ tells a handler that its
 * request failed. answeredInCall_ has to be cleared before a request goes out and read after the
 * call returns.
 */
#include "shell/dash_board_ui.h"

#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/utf.h"
#include "engine/services/numbers.h"
#include "engine/ui/button.h"
#include "engine/services/links.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "shell/account_kit.h"
#include "shell/overlay_kit.h"
#include "shell/screen_texts.h"
#include "text/arabic_shaper.h"

namespace {

// Gives null when the row has no child of that name or the child carries no Text.
engine::Text* row_text(engine::Object& row, std::string_view name)
{
    engine::Object* child = row.find_child(name);
    return child ? child->get_component<engine::Text>() : nullptr;
}

// For text that comes as data: it passes through Zomiq::FixFarsi, whereas fixed words are shown by
// key with show_key.
void put(engine::Object& row, std::string_view name, const std::string& text)
{
    show_text(row_text(row, name), Zomiq::FixFarsi(text));
}

// The data of the latest answer, which `kept` holds while the panel reads it: the next answer
// may replace the latest one meanwhile.
const MainModel* latest_data(std::shared_ptr<const Result>& kept)
{
    // The returned pointer reaches into `kept`, so it holds only until `kept` is assigned again.
    // Handlers pass readAnswer_, which means the next read ends the life of the former pointer;
    // records needed later are copied into members.
    kept = Zomiq::LatestResponse();
    return kept && kept->data ? &*kept->data : nullptr;
}

engine::Button* row_button(engine::Object* o)
{
    return o ? o->get_component<engine::Button>() : nullptr;
}

// Wires a row's button to one action; the row keeps it for its life.
void on_tap(engine::Button* button, engine::Component& owner, std::function<void()> action)
{
    // A null button is passed over, so callers can hand in the result of a lookup that found
    // nothing.
    if (button)
        button->on_click.add(owner, std::move(action));
}

// Counts from one for the reader: index 0 gives "1-".
std::string numbered(std::size_t k) { return std::to_string(k + 1) + "-"; }

// Cuts blanks at both ends, including the wide space 0x3000, and leaves those inside. The end goes
// first, so a string of blanks is already empty when the front is scanned. For two blanks, "ali"
// and one blank, the length drops from 6 to 5, `first` stops at 2 and "ali" is returned.
std::u16string trimmed(std::u16string s)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x3000; };
    while (!s.empty() && blank(s.back()))
        s.pop_back();
    std::size_t first = 0;
    while (first < s.size() && blank(s[first]))
        ++first;
    return s.substr(first);
}

} // namespace

// Climbs from the object itself through its parents to the nearest ScrollList, since the rows'
// container may lie below the object that scrolls. Null in, or no list on the way up, gives null.
engine::ScrollList* DashBoardUI::listOf(engine::Object* rows)
{
    for (engine::Object* o = rows; o; o = o->parent())
        if (auto* list = o->get_component<engine::ScrollList>())
            return list;
    return nullptr;
}

// Draws a list again from the top: only the rows in view are built, each filled by `fill` as it
// comes into view, and the empty marker shows while there are none. `fill` reads data the
// dashboard keeps, since it runs again as the list scrolls.
static void redraw(engine::Object* rows, engine::Object* emptyMarker, const std::string& rowTemplate,
                   std::size_t count, float spacing, std::function<void(engine::Object& row, std::size_t index)> fill)
{
    if (engine::ScrollList* list = DashBoardUI::listOf(rows)) {
        // Template, spacing and fill are in place before set_rows gives the count, so no row is
        // built with the settings of an earlier draw.
        list->row_template = rowTemplate;
        list->stride = spacing;
        list->prepare_row = mirror_for_language;
        list->fill_row = std::move(fill);
        list->set_rows(count);
        list->scroll_to(0);
    }
    // The marker is touched only when its state has to change. Callers that must not show one pass
    // null.
    if (emptyMarker && emptyMarker->active_self() != (count == 0))
        emptyMarker->set_active(count == 0);
}

// Finds a panel by its member name; an unknown name gives null. The names must match the list in
// showPanel: one missing there would never be hidden, and one missing here could never be shown.
engine::Object* DashBoardUI::panel(const std::string& name) const
{
    const std::pair<const char*, const engine::Ref<engine::Object>*> panels[] = {
        {"UserInfoGroup", &UserInfoGroup},         {"MessagesGroup", &MessagesGroup},
        {"FriendsGroup", &FriendsGroup},           {"TopScoresGroup", &TopScoresGroup},
        {"MyLeaguesGroup", &MyLeaguesGroup},       {"MyGamesGroup", &MyGamesGroup},
        {"MessageDetailGroup", &MessageDetailGroup}, {"SendMessageGroup", &SendMessageGroup},
        {"AllLeaguesGroup", &AllLeaguesGroup},     {"FriendSearchGroup", &FriendSearchGroup},
        {"RequestsListGroup", &RequestsListGroup},
    };
    for (const auto& [n, ref] : panels)
        if (name == n)
            return ref->get();
    return nullptr;
}

void DashBoardUI::showPanel(const std::optional<std::string>& name)
{
    // The message line goes first, so a text meant to stay visible has to be set after showPanel,
    // not before it.
    if (message)
        message->object().set_active(false);
    for (const char* n : {"UserInfoGroup", "MessagesGroup", "FriendsGroup", "TopScoresGroup", "MyLeaguesGroup",
                          "MyGamesGroup", "MessageDetailGroup", "SendMessageGroup", "AllLeaguesGroup",
                          "FriendSearchGroup", "RequestsListGroup"})
        set_shown(panel(n), false);
    // No name means a wait: all panels stay hidden, and update() raises the loading overlay from
    // the flag.
    if (!name) {
        isLoading = true;
        return;
    }
    // Showing a panel ends any wait, so the loading overlay can never outlive what it covers.
    isLoading = false;
    set_shown(panel(*name), true);
}

void DashBoardUI::clearChildren(engine::Object* container)
{
    if (!container)
        return;
    // Runs from the last child to the first, so the indexes still to come stay right even if a
    // destroyed child leaves the container at once.
    for (std::size_t i = container->child_count(); i-- > 0;)
        engine::Engine::current().destroy(*container->child(i));
}

// Puts a key's text in the message line and leaves the panels and isLoading alone; handlers clear
// the flag themselves before they call it.
void DashBoardUI::showFailure(const std::string& key)
{
    if (!message)
        return;
    message->object().set_active(true);
    show_key(message.get(), key);
}

void DashBoardUI::start()
{
    // Without a login no panel is opened; the dialog's Login action leads to the login scene
    // instead.
    if (Zomiq::IsLoggedIn()) {
        getUserInfo();
    } else {
        Zomiq::ShowMessageDialog(Zomiq::translate("LoginRequired"), "", {}, "", {}, Zomiq::translate("Login"),
                                 [] { Zomiq::LoadScene("ZomiqLogin"); });
    }
    Zomiq::HideUserWallet();
}

// The overlay follows the flag once per frame, so the other methods only set isLoading. A wait
// that begins and ends between two updates never shows.
void DashBoardUI::update() { set_shown(LoadingGroup.get(), isLoading); }

// ---- User info ----

void DashBoardUI::getUserInfo()
{
    // While an answer is awaited, a tap on the tab is ignored.
    if (isLoading)
        return;
    // The panel name and the saved profile must be set before the handler is called: it returns at
    // once for another panel and falls back on cachedUserInfo.
    currentPanel = "UserInfoGroup";
    const auto info = Zomiq::MyInfo();
    cachedUserInfo = info ? *info : UserInfoSaveModel{};
    UserInfoCallBack();
    showPanel("UserInfoGroup");
}

void DashBoardUI::UserInfoCallBack()
{
    if (currentPanel != "UserInfoGroup")
        return;
    const MainModel* data = latest_data(readAnswer_);
    // An answer counts as a profile only if its nickname is not empty; otherwise the saved one is
    // shown. As one branch comes from a temporary, the expression yields a copy, which the const
    // reference keeps alive to the end of the method.
    const UserDataModel& user = data && data->user_data && !data->user_data->nickname.empty()
                                    ? *data->user_data
                                    : cachedUserInfo.value_or(UserInfoSaveModel{}).user_data;
    isLoading = false;
    DashboardUserInfo* holder = UserInfoGroup ? UserInfoGroup->get_component<DashboardUserInfo>() : nullptr;
    if (holder) {
        const std::pair<engine::Ref<engine::Text>*, std::string> lines[] = {
            {&holder->name, user.name},          {&holder->lastName, user.last_name},
            {&holder->nickName, user.nickname},  {&holder->birthDate, user.birth_date},
            {&holder->email, user.email},        {&holder->phoneNumber, user.phone_number},
            {&holder->newMsg, " -"},             {&holder->Gem, user.c1},
            {&holder->uMoney, user.c2},
        };
        for (const auto& [label, text] : lines)
            show_text(label->get(), Zomiq::FixFarsi(text));
    }
    showPanel("UserInfoGroup");
}

// ---- List tabs ----

void DashBoardUI::settle(bool drawCache, const std::string& panelName, void (DashBoardUI::*handler)())
{
    // A request that could not be sent is answered inside the call; its handler has shown the
    // outcome, and waiting now would never end.
    if (answeredInCall_)
        return;
    // Drawing the saved copy does not cancel the request: the same handler runs again when the
    // answer arrives and replaces the rows. With nothing to draw yet, the wait begins.
    if (drawCache) {
        (this->*handler)();
        showPanel(panelName);
    } else {
        showPanel(std::nullopt);
    }
}

// The common first step of the list handlers; true means the caller may draw. It must run even for
// an answer nobody will see, because it records the answer and ends the wait.
bool DashBoardUI::listAnswerUsable(const std::string& panelName, bool cacheHasList)
{
    answeredInCall_ = true;
    // An answer for a tab the user left is not drawn, but it ends the wait it belonged to.
    isLoading = false;
    if (currentPanel != panelName)
        return false;
    // A failed answer is reported only when there is no saved list to fall back on. The check for
    // a left tab comes before this, so an old tab's failure does not cover the current one.
    if (!answerOk() && !cacheHasList) {
        showFailure("ConnectionFailed");
        return false;
    }
    return true;
}

// Wraps a handler as a callback. Each request takes two of them with the same handler, and
// `unreached` tells the handler which one fired.
SuccessCallback DashBoardUI::answerTo(void (DashBoardUI::*handler)(), bool unreached)
{
    return engine::bound_to(*this, [this, handler, unreached] {
        answeredInCall_ = true;
        // Set only while the handler runs, so answerOk() and answerData() give the right verdict
        // inside a handler and must not be asked later on.
        unreached_ = unreached;
        (this->*handler)();
        unreached_ = false;
    });
}

// A failed send leaves an earlier answer as the latest one, so unreached_ is tested before that
// answer is judged.
bool DashBoardUI::answerOk() const { return !unreached_ && answered_ok(Zomiq::LatestResponse()); }

// Null after a failed send, so records of an earlier request are not taken for this one's.
const MainModel* DashBoardUI::answerData() const { return unreached_ ? nullptr : latest_data(readAnswer_); }

// Sends a request that has no saved copy to draw. `send` runs before this method returns, which is
// why callers may capture their locals by reference in it; only the two callbacks outlive the
// call.
void DashBoardUI::sendAndWait(const std::function<void(SuccessCallback, FailCallback)>& send,
                              void (DashBoardUI::*handler)())
{
    // Cleared before sending, as a callback that runs inside `send` sets it.
    answeredInCall_ = false;
    send(answerTo(handler, false), answerTo(handler, true));
    // A request that could not be sent is answered inside the call; waiting then would never end.
    if (!answeredInCall_)
        showPanel(std::nullopt);
}

void DashBoardUI::showServerMessage()
{
    // The local pointer keeps the answer alive while the text is shaped from a view into it.
    const auto latest = Zomiq::LatestResponse();
    if (!message || !latest)
        return;
    message->object().set_active(true);
    show_text(message.get(), ArabicShaper::ShapeText(std::string_view(latest->msg)));
}

void DashBoardUI::getMessagesList()
{
    if (isLoading)
        return;
    currentPanel = "MessagesGroup";
    answeredInCall_ = false;
    // The call returns the saved messages at once and delivers the server's answer through one of
    // the two callbacks.
    const auto cached = Zomiq::MyMessages(answerTo(&DashBoardUI::MessagesCallBack, false),
                                      answerTo(&DashBoardUI::MessagesCallBack, true));
    cachedMessages = cached ? *cached : SavedMessages{};
    // The saved list is drawn at once only if it holds messages and the tab has been drawn before;
    // firstMessages stays true until then, so the first visit waits for the answer.
    settle(!cachedMessages->My_messages.empty() && !firstMessages, "MessagesGroup", &DashBoardUI::MessagesCallBack);
}

void DashBoardUI::MessagesCallBack()
{
    const MainModel* data = answerData();
    const bool cacheHas = cachedMessages && !cachedMessages->My_messages.empty();
    const bool answerHas = data && data->My_messages;
    if (!listAnswerUsable("MessagesGroup", cacheHas))
        return;
    // The answer's list wins even when it is empty: with 0 messages in the answer and 5 saved, no
    // row is drawn and the empty marker shows. The saved list serves only when the answer carries
    // none.
    shownMessages_ =
        answerHas || !cacheHas ? (answerHas ? *data->My_messages : std::vector<MessagesModel>{}) : cachedMessages->My_messages;
    redraw(MessageListGroup.get(), EmptyMessages.get(), MessageLayout, shownMessages_.size(), 60,
           [this](engine::Object& row, std::size_t k) {
               // Rows are filled again while scrolling, so they read from the member rather than
               // from the answer, which may be replaced by then.
               const MessagesModel& m = shownMessages_[k];
               // The action keeps its own copy of the id, so it still opens the right message
               // after the list has been replaced.
               on_tap(row_button(&row), *this, [this, id = m.message_id] { ShowMessage(id); });
               put(row, "NickName", m.NickName);
               put(row, "Date", m.created_at);
               put(row, "Abstract", m.abstracted);
               // A `readed` of 0 means not read yet. The other case writes an empty text, because
               // a reused row may still show the word from its former message.
               if (engine::parse_int32(m.readed, engine::IntegerText::Exact) == 0)
                   show_key(row_text(row, "New"), "New");
               else
                   put(row, "New", "");
           });
    showPanel("MessagesGroup");
    firstMessages = false;
}

void DashBoardUI::showFriends()
{
    if (isLoading)
        return;
    currentPanel = "FriendsGroup";
    answeredInCall_ = false;
    const auto cached = Zomiq::MyFriends(answerTo(&DashBoardUI::FriendsCallBack, false),
                                      answerTo(&DashBoardUI::FriendsCallBack, true));
    cachedFriends = cached ? *cached : Friends{};
    // Unlike messages, an empty saved list is drawn too once the tab has been shown, so later
    // visits do not wait.
    settle(!firstFriends, "FriendsGroup", &DashBoardUI::FriendsCallBack);
}

void DashBoardUI::FriendsCallBack()
{
    const MainModel* data = answerData();
    // The friends tab counts its cache as a list even when empty, so it never shows a failure.
    if (!listAnswerUsable("FriendsGroup", true))
        return;
    shownFriends_ = data && data->friends ? *data->friends : cachedFriends->friends;
    redraw(FriendsListGroup.get(), EmptyFriends.get(), FriendLayout, shownFriends_.size(), 60,
           [this, &list = shownFriends_](engine::Object& row, std::size_t k) {
               // Only in pick mode does a tap on a friend do something. The mode has to be set
               // before the list is drawn, since it is read as each row is filled.
               if (pickFriendMode)
                   on_tap(row_button(&row), *this, [this, id = list[k].id] { SelectFriend(id); });
               put(row, "NickName", list[k].NickName);
               put(row, "LastLogin", list[k].last_login);
               put(row, "BirthDate", list[k].birth_date);
           });
    showPanel("FriendsGroup");
    firstFriends = false;
}

void DashBoardUI::MyLeagues()
{
    if (isLoading)
        return;
    currentPanel = "MyLeaguesGroup";
    answeredInCall_ = false;
    const auto cached = Zomiq::MyLeagues(answerTo(&DashBoardUI::LeaguesCallBack, false),
                                      answerTo(&DashBoardUI::LeaguesCallBack, true));
    cachedMyLeagues = cached ? *cached : MyLeaguesSaved{};
    // As with friends, later visits draw the saved leagues at once, even when there are none.
    settle(!firstMyLeagues, "MyLeaguesGroup", &DashBoardUI::LeaguesCallBack);
}

void DashBoardUI::LeaguesCallBack()
{
    const MainModel* data = answerData();
    const bool cacheHas = cachedMyLeagues && !cachedMyLeagues->my_leagues.empty();
    const bool answerHas = data && data->my_leagues;
    if (!listAnswerUsable("MyLeaguesGroup", cacheHas))
        return;
    // The same preference as for messages: the answer's list, then the saved one, then an empty
    // list.
    shownLeagues_ =
        answerHas ? *data->my_leagues : (cacheHas ? cachedMyLeagues->my_leagues : std::vector<LeagueModel>{});
    redraw(LeaguesContainer.get(), EmptyLeagues.get(), LeagueLayout, shownLeagues_.size(), 90, [this](engine::Object& row, std::size_t k) {
        const auto T = [](const char* key) { return Zomiq::GetFromLangFile(key, true); };
        const LeagueModel& l = shownLeagues_[k];
        // The label word comes after the value: a name "Cup" gives "Cup", the word and " : ". The
        // description turns this round and puts its text on a new line.
        put(row, "Name", l.name + T("LeagueName") + " : ");
        put(row, "Description", T("LeagueDescription") + " : \n" + l.des);
        put(row, "Gems", l.price_c1 + T("Gem") + " : ");
        put(row, "Umoney", l.price_c2 + T("Umoney") + " : ");
        put(row, "Finish", l.finish + T("FinishDate") + " : ");
        put(row, "Start", l.start + T("StartDate") + " : ");
    });
    showPanel("MyLeaguesGroup");
    firstMyLeagues = false;
}

// ---- Top scores ----

void DashBoardUI::TopScores()
{
    if (isLoading)
        return;
    currentPanel = "TopScoresGroup";
    answeredInCall_ = false;
    const auto cached = Zomiq::GetTopScores(Zomiq::GetLevel(), 10, answerTo(&DashBoardUI::TopScoresCallBack, false),
                                            answerTo(&DashBoardUI::TopScoresCallBack, true));
    cachedTopScores = cached ? *cached : TopScoreSaved{};
    // Only the overall scores decide whether the saved copy is worth drawing; saved scores for the
    // week or month alone lead to a wait.
    settle(!cachedTopScores->TopScores.total.empty() && !firstTopScores, "TopScoresGroup", &DashBoardUI::TopScoresCallBack);
}

void DashBoardUI::TopScoresCallBack()
{
    const MainModel* data = answerData();
    const bool cacheHas = cachedTopScores && !cachedTopScores->TopScores.total.empty();
    const bool answerHas = data && data->TopScores;
    if (!listAnswerUsable("TopScoresGroup", cacheHas))
        return;
    shownScores_ = answerHas || !cacheHas ? (answerHas ? *data->TopScores : ::TopScore{}) : cachedTopScores->TopScores;
    // The row fillers keep pointers to these three lists. They stay valid because shownScores_ is
    // a member that is assigned in place.
    const std::pair<const engine::Ref<engine::Object>*, const std::vector<TopScoreModel>*> pages[] = {
        {&TopScoresWeek, &shownScores_.week}, {&TopScoresMonth, &shownScores_.month}, {&TopScoresTotal, &shownScores_.total}};
    for (const auto& [container, page] : pages) {
        // clang 14 cannot capture a structured binding in a lambda: the list gets a name of its own.
        const std::vector<TopScoreModel>* list = page;
        // All three pages are drawn here, not just the visible one, so SelectTab has nothing to
        // load. An empty page simply has no rows, as no marker is passed.
        redraw(container->get(), nullptr, TopScoresLayout, list->size(), 60, [this, list](engine::Object& row, std::size_t k) {
            const TopScoreModel& entry = (*list)[k];
            // The rank is the position in the list, so the answer's order is shown as it came:
            // index 0 is rank 1.
            put(row, "Rank", std::to_string(k + 1));
            put(row, "NickName", entry.NickName);
            put(row, "Score", entry.score);
            on_tap(row_button(row.find_child("Request")), *this, [this, id = entry.id] { SendFriendRequest(id); });
        });
    }
    if (!TopScoresTabs.empty() && TopScoresTabs.front())
        TopScoresTabs.front()->set_active(true);
    showPanel("TopScoresGroup");
    firstTopScores = false;
}

// Shows the tab at `index` and hides the others: with three tabs, 1 leaves the middle one. An
// index outside the list hides them all; the sign is tested before the cast, which would turn -1
// into a huge number.
void DashBoardUI::SelectTab(int index)
{
    for (std::size_t j = 0; j < TopScoresTabs.size(); ++j)
        set_shown(TopScoresTabs[j].get(), index >= 0 && static_cast<std::size_t>(index) == j);
}

// ---- One message and the compose form ----

void DashBoardUI::ShowMessage(const std::string& messageId)
{
    // Opening a message ends the choice of a friend, even when a running wait makes the rest of
    // the call stop.
    pickFriendMode = false;
    if (isLoading)
        return;
    currentPanel = "MessageDetailGroup";
    sendAndWait(
        [&](SuccessCallback done, FailCallback fail) {
            Zomiq::MessageText(messageId, std::move(done), std::move(fail));
        },
        &DashBoardUI::FullMessageCallBack);
}

void DashBoardUI::FullMessageCallBack()
{
    // The wait ends before the outcome is known, since showFailure does not clear the flag.
    isLoading = false;
    if (!answerOk()) {
        showFailure("ConnectionFailed");
        return;
    }
    const MainModel* data = answerData();
    // Some servers name the record full_message; either is the message in full.
    const MessagesModel m = data && data->My_message     ? *data->My_message
                            : data && data->full_message ? *data->full_message
                                                         : MessagesModel{};
    showPanel("MessageDetailGroup");
    if (engine::Object* detail = FullMessageDetail.get()) {
        put(*detail, "NickName", m.NickName);
        put(*detail, "Name", m.name + " " + m.last_name);
        put(*detail, "Date", m.created_at);
        put(*detail, "Text", m.text);
    }
}

// Starts a new message: the friends list opens with tappable rows, a tap leads to SelectFriend,
// which opens the form, and submitMessage sends it. pickFriendMode comes before showFriends
// because a saved list may be drawn inside that call.
void DashBoardUI::SendMessageToFriend()
{
    pickFriendMode = true;
    showFriends();
}

void DashBoardUI::SelectFriend(const std::string& friendId)
{
    currentPanel = "SendMessageGroup";
    showPanel("SendMessageGroup");
    // Kept until a message has gone through, so a failed send can be repeated to the same friend.
    selectedFriendId = friendId;
}

void DashBoardUI::submitMessage()
{
    engine::InputField* field = MessageText ? MessageText->get_component<engine::InputField>() : nullptr;
    // The text is taken before sendAndWait, which may hide the form; the field itself is cleared
    // only after success.
    const std::string text = field ? field->text_utf8() : std::string();
    sendAndWait(
        [&](SuccessCallback done, FailCallback fail) {
            Zomiq::SendMessage(text, selectedFriendId, std::move(done), std::move(fail));
        },
        &DashBoardUI::SentMessageCallBack);
}

void DashBoardUI::SentMessageCallBack()
{
    isLoading = false;
    // The chosen friend and pick mode are left as they are here, so the form can be submitted
    // again without another choice.
    if (!answerOk()) {
        // The form again, with what was typed.
        showPanel("SendMessageGroup");
        return;
    }
    selectedFriendId.clear();
    pickFriendMode = false;
    // A sent message leaves the form empty for the next one.
    if (engine::InputField* field = MessageText ? MessageText->get_component<engine::InputField>() : nullptr)
        field->set_text(u"");
    // showFailure shows the text of any key; here it reports success.
    showFailure("MessageSent");
}

// ---- Search and friend requests ----

void DashBoardUI::showSearchMenu()
{
    currentPanel = "FriendSearchGroup";
    shownSearch_.clear();
    // Clears the rows of an earlier search. No marker is passed, because a count of 0 would show
    // the "nothing found" state before anything was searched; the next line hides it instead.
    redraw(FriendSearchContent.get(), nullptr, FriendsSearchLayout, 0, 60, [](engine::Object&, std::size_t) {});
    set_shown(EmptySearch.get(), false);
    showPanel("FriendSearchGroup");
}

void DashBoardUI::SearchFriends()
{
    currentPanel = "FriendSearchGroup";
    // Nicknames hold no blanks, so blanks around what was typed are not part of the search.
    const std::u16string typed = trimmed(FriendsNickName ? FriendsNickName->text() : std::u16string());
    // At least three UTF-16 units are needed after trimming: "ab" with blanks around it is
    // refused, "abc" is sent. Counting before the conversion to UTF-8 matters, as a Persian letter
    // takes two bytes there and two letters would count as four.
    if (typed.size() <= 2) {
        showFailure("ShortFriendNickName");
        return;
    }
    const std::string nickname = engine::to_utf8(typed);
    sendAndWait(
        [&](SuccessCallback done, FailCallback fail) {
            Zomiq::SearchFriends(nickname, std::move(done), std::move(fail));
        },
        &DashBoardUI::SearchCallBack);
}

void DashBoardUI::SearchCallBack()
{
    isLoading = false;
    // A failed search brings the form back with the rows of the previous one untouched.
    if (!answerOk()) {
        showPanel("FriendSearchGroup");
        return;
    }
    if (currentPanel != "FriendSearchGroup")
        return;
    const MainModel* data = answerData();
    // An answer without a list counts as no match, so the empty marker appears.
    shownSearch_ = data && data->SearchFriends ? *data->SearchFriends : std::vector<::SearchFriends>{};
    redraw(FriendSearchContent.get(), EmptySearch.get(), FriendsSearchLayout, shownSearch_.size(), 60,
           [this, &list = shownSearch_](engine::Object& row, std::size_t k) {
               put(row, "Number", numbered(k));
               put(row, "NickName", list[k].NickName);
               put(row, "Note", "");
               // The tap belongs to the row's Request button, not to the row as a whole.
               on_tap(row_button(row.find_child("Request")), *this, [this, id = list[k].id] { SendFriendRequest(id); });
           });
    showPanel("FriendSearchGroup");
}

void DashBoardUI::SendFriendRequest(const std::string& userId)
{
    // A name of no panel: list answers still pending are then not drawn.
    currentPanel = "sendRequest";
    sendAndWait(
        [&](SuccessCallback done, FailCallback fail) {
            Zomiq::SendFriendRequest(userId, std::move(done), std::move(fail));
        },
        &DashBoardUI::RequestOutcomeCallBack);
}

// Shared by sending, accepting and rejecting a request. On success the server's own wording is
// shown, so one handler fits all three.
void DashBoardUI::RequestOutcomeCallBack()
{
    isLoading = false;
    if (answerOk())
        showServerMessage();
    else
        showFailure("ConnectionFailed");
}

void DashBoardUI::FriendsRequests()
{
    currentPanel = "RequestsListGroup";
    // The saved copy that the call returns is dropped on purpose: this list is drawn from the
    // answer alone.
    sendAndWait(
        [](SuccessCallback done, FailCallback fail) {
            (void)Zomiq::FriendShipRequests(std::move(done), std::move(fail));
        },
        &DashBoardUI::RequestsCallBack);
}

void DashBoardUI::RequestsCallBack()
{
    isLoading = false;
    if (!answerOk()) {
        showFailure("ConnectionFailed");
        return;
    }
    // The user may have moved to another tab during the wait; the answer then ends the wait but is
    // not drawn.
    if (currentPanel != "RequestsListGroup")
        return;
    const MainModel* data = answerData();
    shownRequests_ = data && data->friend_request ? *data->friend_request : std::vector<FriendModel>{};
    redraw(RequestsListContent.get(), EmptyRequests.get(), RequestsLayout, shownRequests_.size(), 60,
           [this, &list = shownRequests_](engine::Object& row, std::size_t k) {
               put(row, "Number", numbered(k));
               put(row, "NickName", list[k].NickName);
               // The path reaches a button nested under the row's Answers child.
               on_tap(row_button(row.find_child("Answers/Accept")), *this, [this, id = list[k].id] { AcceptRequest(id); });
               on_tap(row_button(row.find_child("Answers/Reject")), *this, [this, id = list[k].id] { RejectRequest(id); });
           });
    showPanel("RequestsListGroup");
}

void DashBoardUI::AcceptRequest(const std::string& userId)
{
    // With this name set, a pending list answer for another tab is not drawn, while one for the
    // requests list still is.
    currentPanel = "RequestsListGroup";
    sendAndWait(
        [&](SuccessCallback done, FailCallback fail) {
            Zomiq::AcceptFriendRequest(userId, std::move(done), std::move(fail));
        },
        &DashBoardUI::RequestOutcomeCallBack);
}

void DashBoardUI::RejectRequest(const std::string& userId)
{
    currentPanel = "RequestsListGroup";
    sendAndWait(
        [&](SuccessCallback done, FailCallback fail) {
            Zomiq::RejectFriendRequest(userId, std::move(done), std::move(fail));
        },
        &DashBoardUI::RequestOutcomeCallBack);
}

// ---- Leagues ----

void DashBoardUI::Joinleague(const std::string& leagueId)
{
    // JoinLeague reports a single bool, so the inner lambda turns it into the two callbacks
    // sendAndWait works with. They are moved into that lambda because the report may come after
    // `send` has returned.
    sendAndWait(
        [&](SuccessCallback done, FailCallback fail) {
            // A sync that did not go through is a failed join, whatever answer came before it.
            Zomiq::JoinLeague(Zomiq::GetGameId(), leagueId,
                              [done = std::move(done), fail = std::move(fail)](bool ok) { ok ? done() : fail(); });
        },
        &DashBoardUI::JoinCallBack);
}

void DashBoardUI::JoinCallBack()
{
    isLoading = false;
    // A failed join leads back to the list of leagues, where another try can start; a successful
    // one shows the server's words.
    if (!answerOk())
        showPanel("AllLeaguesGroup");
    else
        showServerMessage();
}

// ---- Other games ----

void DashBoardUI::Games()
{
    if (isLoading)
        return;
    currentPanel = "MyGamesGroup";
    answeredInCall_ = false;
    // There is just one callback and none for failure, so waiting is reasonable only while stored
    // ads exist.
    cachedAds = Zomiq::LoadAds(10, engine::bound_to(*this, [this] { GamesCallBack(); }));
    // The facade calls back only once the first ad's picture is in, which never comes while no
    // ad is stored: then the empty tab is drawn at once, and redrawn if ads arrive.
    settle(!firstGames || cachedAds->Ads.empty(), "MyGamesGroup", &DashBoardUI::GamesCallBack);
}

void DashBoardUI::GamesCallBack()
{
    // This handler is not wrapped by answerTo, so it has to record the answer itself for settle to
    // see it.
    answeredInCall_ = true;
    isLoading = false;
    if (currentPanel != "MyGamesGroup")
        return;
    const AdsModel stored = Zomiq::GetAds();
    // Ads stored by now are preferred to those returned when the tab was opened. value_or covers a
    // callback that runs inside LoadAds, before cachedAds has been assigned for the first time.
    shownGames_ = !stored.Ads.empty() ? stored.Ads : cachedAds.value_or(AdsModel{}).Ads;
    set_shown(MyGamesGroup.get(), true);
    redraw(GamesContainer.get(), EmptyGames.get(), GamesLayout, shownGames_.size(), 60,
           [this](engine::Object& row, std::size_t k) {
               const Ad& ad = shownGames_[k];
               const std::string versionWord = Zomiq::GetFromLangFile("Version", true);
               put(row, "Name", ad.name);
               put(row, "Description", ad.des);
               engine::Object* icon = row.find_child("Icon");
               if (auto* image = icon ? icon->get_component<engine::Image>() : nullptr) {
                   // A reused row shows no other game's picture while this one's loads.
                   image->set_sprite(nullptr);
                   Zomiq::LoadImgToMaterial(ad.id, 2, 512, 512, "png", image);
               }
               put(row, "Version", ad.version + " " + versionWord);
               // The link is copied into the action, so it does not depend on shownGames_ staying
               // the same.
               on_tap(row_button(row.find_child("Get")), *this, [url = ad.download_url] { (void)engine::open_link(url); });
           });
    firstGames = false;
}

// ---- Portrait and landscape ----

namespace {

// A screen as wide as it is high counts as portrait.
bool screen_is_landscape()
{
    const engine::Vec2 size = engine::Engine::current().screen_size();
    return size.y < size.x;
}

} // namespace

// Switches all orientation-dependent parts together and records the result in two opposite flags,
// which update() compares with the screen. A negative x in `upperRight` moves the content's right
// edge inwards and a negative y lowers its top, so {-267, 0} frees a strip at the side and {0,
// -60} one at the top.
void DashbordUIManager::apply(bool landscape, engine::Vec2 upperRight, float spacing)
{
    set_shown(header.get(), landscape);
    set_shown(portraitMenu.get(), !landscape);
    set_shown(landScapeMenu.get(), landscape);
    if (content)
        content->transform().set_offset_max(upperRight);
    if (auto* lines = userInfoContent ? userInfoContent->get_component<engine::VerticalLayoutGroup>() : nullptr)
        lines->spacing = spacing;
    isLandscape = landscape;
    isPortrait = !landscape;
}

void DashbordUIManager::start()
{
    // Laying out from the real screen size sets the flags to match, so the first update finds
    // nothing to switch.
    if (screen_is_landscape())
        apply(true, {-267, 0}, 15);
    else
        apply(false, {0, -60}, 60);
}

void DashbordUIManager::update()
{
    // The requests are handled before the screen is measured, so a turn takes two updates: the
    // first notes it below, the next applies the layout here.
    if (changeToLandscape)
        apply(true, {-267, 0}, 15);
    if (changeToPortrait)
        apply(false, {-10, -60}, 60);
    const bool landscape = screen_is_landscape();
    // A request is made only when the screen differs from the layout in use, and it withdraws the
    // opposite one so the two are never set together by this method.
    if (landscape && !isLandscape) {
        changeToLandscape = true;
        changeToPortrait = false;
    } else if (!landscape && !isPortrait) {
        changeToPortrait = true;
        changeToLandscape = false;
    }
}
