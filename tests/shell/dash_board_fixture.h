#pragma once
// The dashboard scene on the running shell, with the fixture user's answers on the fake server.

#include <string>
#include <string_view>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_list.h"
#include "text/arabic_shaper.h"
#include "engine/ui/text.h"
#include "shell/account_fixture.h"
#include "shell/dash_board_ui.h"

class DashBoardTest : public AccountTest {
protected:
    DashBoardUI& ui() { return screen<DashBoardUI>(); }
    bool shown(const engine::Ref<engine::Object>& o) { return o && o->active_self(); }
    static std::string fixture_answer(std::string_view path)
    {
        for (const auto& answer : test_support::fixture_answers(BuiltInKeys::get().SecretKey))
            if (answer.path == path)
                return answer.body;
        return "";
    }
    // A list's scroll list, from the rows object the dashboard keeps.
    static engine::ScrollList& rows_of(const engine::Ref<engine::Object>& rows)
    {
        engine::ScrollList* list = DashBoardUI::listOf(rows.get());
        EXPECT_NE(list, nullptr);
        return *list;
    }
    std::string text_of(engine::Object* row, std::size_t child)
    {
        return row->child(child)->get_component<engine::Text>()->text_utf8();
    }
    std::string text_of(engine::Object* row, std::string_view child)
    {
        return row->find_child(child)->get_component<engine::Text>()->text_utf8();
    }
    static void tap(engine::Object* o)
    {
        ASSERT_NE(o, nullptr);
        auto* button = o->get_component<engine::Button>();
        ASSERT_NE(button, nullptr);
        button->on_click.invoke("test");
    }
    // The status line, or empty while it is hidden.
    std::string status() { return ui().message->object().active_self() ? ui().message->text_utf8() : ""; }
    std::size_t shown_panels()
    {
        std::size_t n = 0;
        for (const char* name : {"UserInfoGroup", "MessagesGroup", "MessageDetailGroup", "SendMessageGroup", "FriendsGroup",
                                 "FriendSearchGroup", "RequestsListGroup", "TopScoresGroup", "MyLeaguesGroup",
                                 "AllLeaguesGroup", "MyGamesGroup"})
            if (engine::Object* p = ui().panel(name); p && p->active_self())
                ++n;
        return n;
    }
    // Logs the fixture user in through a sync, as the login scene does, so the caches fill.
    void logged_in_user()
    {
        save_fixture_account();
        Zomiq::Sync();
        ASSERT_TRUE(settle());
    }
};

