#include "shell/dash_board_ui.h"

#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/account_kit.h"
#include "shell/overlay_kit.h"
#include "shell/screen_texts.h"
#include "text/arabic_shaper.h"

namespace {

void set_shown(engine::Object* o, bool on)
{
    if (o && o->active_self() != on)
        o->set_active(on);
}

engine::Text* row_text(engine::Object& row, std::size_t index)
{
    engine::Object* child = row.child(index);
    return child ? child->get_component<engine::Text>() : nullptr;
}

void put(engine::Object& row, std::size_t index, const std::string& text)
{
    show_text(row_text(row, index), Zomiq::FixFarsi(text));
}

const MainModel* latest_data()
{
    static std::shared_ptr<const Result> kept;
    kept = Zomiq::LatestResponse();
    return kept && kept->data ? &*kept->data : nullptr;
}

bool latest_ok()
{
    const auto latest = Zomiq::LatestResponse();
    return latest && latest->result == "OK";
}

} // namespace

void stack_rows(engine::Object* container, const std::string& rowTemplate, std::size_t count, float spacing,
                float width, const std::function<void(engine::Object& row, std::size_t index)>& fill)
{
    if (!container)
        return;
    for (std::size_t k = 0; k < count; ++k) {
        engine::Object* row = engine::instantiate(rowTemplate, container);
        if (!row)
            return;
        row->transform().set_local_rotation(container->transform().local_rotation());
        fill(*row, k);
        engine::RectTransform& t = row->transform();
        const engine::Vec2 size = t.rect().size();
        t.set_inset_and_size_from_parent_edge(engine::Edge::Left, 0, size.x);
        t.set_inset_and_size_from_parent_edge(engine::Edge::Top, static_cast<float>(k) * spacing, size.y);
    }
    container->transform().set_size_delta({width, static_cast<float>(count) * spacing});
}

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
    if (message)
        message->object().set_active(false);
    for (const char* n : {"UserInfoGroup", "MessagesGroup", "FriendsGroup", "TopScoresGroup", "MyLeaguesGroup",
                          "MyGamesGroup", "MessageDetailGroup", "SendMessageGroup", "AllLeaguesGroup",
                          "FriendSearchGroup", "RequestsListGroup"})
        set_shown(panel(n), false);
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
    for (std::size_t i = container->child_count(); i-- > 0;)
        engine::Engine::current().destroy(*container->child(i));
}

void DashBoardUI::showFailure(const std::string& key)
{
    if (!message)
        return;
    message->object().set_active(true);
    show_key(message.get(), key);
}

void DashBoardUI::start()
{
    if (Zomiq::IsLoggedIn()) {
        getUserInfo();
    } else {
        Zomiq::ShowMessageDialog(Zomiq::translate("LoginRequired"), "", {}, "", {}, Zomiq::translate("Login"),
                                 [] { Zomiq::LoadScene("ZomiqLogin"); });
    }
    Zomiq::HideUserWallet();
}

void DashBoardUI::update() { set_shown(LoadingGroup.get(), isLoading); }

// ---- User info ----

void DashBoardUI::getUserInfo()
{
    if (isLoading)
        return;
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
    const MainModel* data = latest_data();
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
    if (drawCache) {
        (this->*handler)();
        showPanel(panelName);
    } else {
        showPanel(std::nullopt);
    }
}

bool DashBoardUI::listAnswerUsable(const std::string& panelName, bool cacheHasList, bool answerHasList)
{
    answeredInCall_ = true;
    if (currentPanel != panelName) {
        // The user moved on; the answer is not drawn, but it ends the wait it belonged to.
        isLoading = false;
        return false;
    }
    (void)answerHasList;
    isLoading = false;
    if (!latest_ok() && !cacheHasList) {
        showFailure("ConnectionFailed");
        return false;
    }
    return true;
}

void DashBoardUI::getMessagesList()
{
    if (isLoading)
        return;
    currentPanel = "MessagesGroup";
    answeredInCall_ = false;
    const auto cached = Zomiq::MyMessages(engine::bound_to(*this, [this] { MessagesCallBack(); }));
    cachedMessages = cached ? *cached : SavedMessages{};
    settle(!cachedMessages->My_messages.empty() && !firstMessages, "MessagesGroup", &DashBoardUI::MessagesCallBack);
}

void DashBoardUI::MessagesCallBack()
{
    const MainModel* data = latest_data();
    const bool cacheHas = cachedMessages && !cachedMessages->My_messages.empty();
    const bool answerHas = data && data->My_messages;
    if (!listAnswerUsable("MessagesGroup", cacheHas, answerHas))
        return;
    const std::vector<MessagesModel> list =
        answerHas || !cacheHas ? (answerHas ? *data->My_messages : std::vector<MessagesModel>{}) : cachedMessages->My_messages;
    clearChildren(MessageListGroup.get());
    stack_rows(MessageListGroup.get(), MessageLayout, list.size(), 60, 300, [&](engine::Object& row, std::size_t k) {
        const MessagesModel& m = list[k];
        put(row, 1, m.NickName);
        put(row, 2, m.created_at);
        put(row, 3, m.abstracted);
        if (m.readed == "0")
            show_key(row_text(row, 4), "New");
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
    const auto cached = Zomiq::MyFriends(engine::bound_to(*this, [this] { FriendsCallBack(); }));
    cachedFriends = cached ? *cached : Friends{};
    settle(!firstFriends, "FriendsGroup", &DashBoardUI::FriendsCallBack);
}

void DashBoardUI::FriendsCallBack()
{
    const MainModel* data = latest_data();
    // The friends tab counts its cache as a list even when empty, so it never shows a failure.
    if (!listAnswerUsable("FriendsGroup", true, data && data->friends))
        return;
    const std::vector<FriendModel> list = data && data->friends ? *data->friends : cachedFriends->friends;
    clearChildren(FriendsListGroup.get());
    stack_rows(FriendsListGroup.get(), FriendLayout, list.size(), 60, 300, [&](engine::Object& row, std::size_t k) {
        put(row, 1, list[k].NickName);
        put(row, 2, list[k].last_login);
        put(row, 3, list[k].birth_date);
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
    const auto cached = Zomiq::MyLeagues(engine::bound_to(*this, [this] { LeaguesCallBack(); }));
    cachedMyLeagues = cached ? *cached : MyLeaguesSaved{};
    settle(!firstMyLeagues, "MyLeaguesGroup", &DashBoardUI::LeaguesCallBack);
}

void DashBoardUI::LeaguesCallBack()
{
    const MainModel* data = latest_data();
    const bool cacheHas = cachedMyLeagues && !cachedMyLeagues->my_leagues.empty();
    const bool answerHas = data && data->my_leagues;
    if (!listAnswerUsable("MyLeaguesGroup", cacheHas, answerHas))
        return;
    const std::vector<LeagueModel> list =
        answerHas ? *data->my_leagues : (cacheHas ? cachedMyLeagues->my_leagues : std::vector<LeagueModel>{});
    clearChildren(LeaguesContainer.get());
    const auto T = [](const char* key) { return Zomiq::GetFromLangFile(key, true); };
    stack_rows(LeaguesContainer.get(), LeagueLayout, list.size(), 90, 300, [&](engine::Object& row, std::size_t k) {
        const LeagueModel& l = list[k];
        put(row, 1, l.name + T("LeagueName") + " : ");
        put(row, 2, T("LeagueDescription") + " : \n" + l.des);
        put(row, 3, l.price_c1 + T("Gem") + " : ");
        put(row, 4, l.price_c2 + T("Umoney") + " : ");
        put(row, 5, l.finish + T("FinishDate") + " : ");
        put(row, 6, l.start + T("StartDate") + " : ");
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
    const auto cached = Zomiq::GetTopScores(Zomiq::GetLevel(), 10, engine::bound_to(*this, [this] { TopScoresCallBack(); }));
    cachedTopScores = cached ? *cached : TopScoreSaved{};
    settle(!cachedTopScores->TopScores.total.empty() && !firstTopScores, "TopScoresGroup", &DashBoardUI::TopScoresCallBack);
}

void DashBoardUI::TopScoresCallBack()
{
    const MainModel* data = latest_data();
    const bool cacheHas = cachedTopScores && !cachedTopScores->TopScores.total.empty();
    const bool answerHas = data && data->TopScores;
    if (!listAnswerUsable("TopScoresGroup", cacheHas, answerHas))
        return;
    const ::TopScore scores = answerHas || !cacheHas ? (answerHas ? *data->TopScores : ::TopScore{}) : cachedTopScores->TopScores;
    const std::pair<const engine::Ref<engine::Object>*, const std::vector<TopScoreModel>*> pages[] = {
        {&TopScoresWeek, &scores.week}, {&TopScoresMonth, &scores.month}, {&TopScoresTotal, &scores.total}};
    for (const auto& [container, list] : pages) {
        clearChildren(container->get());
        stack_rows(container->get(), TopScoresLayout, list->size(), 60, 300, [&](engine::Object& row, std::size_t k) {
            const TopScoreModel& entry = (*list)[k];
            put(row, 0, std::to_string(k + 1));
            put(row, 1, entry.NickName);
            put(row, 2, entry.score);
            if (engine::Object* request = row.child(4))
                if (auto* button = request->get_component<engine::Button>())
                    button->on_click.add(*this, [this, id = entry.id] { SendFriendRequest(id); });
        });
    }
    if (!TopScoresTabs.empty() && TopScoresTabs.front())
        TopScoresTabs.front()->set_active(true);
    showPanel("TopScoresGroup");
    firstTopScores = false;
}

void DashBoardUI::SelectTab(int index)
{
    for (std::size_t j = 0; j < TopScoresTabs.size(); ++j)
        set_shown(TopScoresTabs[j].get(), index >= 0 && static_cast<std::size_t>(index) == j);
}

void DashBoardUI::SendFriendRequest(const std::string& userId)
{
    currentPanel = "sendRequest";
    answeredInCall_ = false;
    Zomiq::SendFriendRequest(userId, engine::bound_to(*this, [this] {
        answeredInCall_ = true;
        isLoading = false;
        const auto latest = Zomiq::LatestResponse();
        if (latest && latest->result == "OK") {
            if (message) {
                message->object().set_active(true);
                show_text(message.get(), ArabicShaper::ShapeText(std::string_view(latest->msg)));
            }
        } else {
            showFailure("ConnectionFailed");
        }
    }));
    if (!answeredInCall_)
        showPanel(std::nullopt);
}
