// Return in a screen's text field presses the screen's main button, as a click would.

#include <functional>

#include "engine/ui/input_field.h"
#include "social/chat_scene.h"
#include "social/find_friends_scene.h"
#include "social/inbox_scenes.h"
#include "social_fixture.h"

namespace {

using test_support::ok_envelope;

class FormKeysScreenTest : public SocialScreenTest {
protected:
    // Reads the field through a member pointer of the screen's type. T has to be the screen that
    // is open, and the returned pointer does not own the field.
    template <class T>
    engine::InputField* field(engine::Ref<engine::InputField> T::*member)
    {
        return (screen<T>().*member).get();
    }
    // Compares only the start of the path, so a search matches whatever text follows
    // "/general/searchFriend/".
    bool asked(const std::string& path_start) const
    {
        for (const auto& r : server.requests())
            if (r.path.rfind(path_start, 0) == 0)
                return true;
        return false;
    }
};

TEST_F(FormKeysScreenTest, TypingThenReturnPressesTheScreensMainButton)
{
    struct Case {
        const char* scene;
        std::function<void()> prepare;
        // A function rather than a pointer, because the field does not exist until the scene is
        // open.
        std::function<engine::InputField*()> field;
        std::string request;  // the path the main button asks, from its start
    };
    // Captured by reference in the table below, so it has to live as long as the cases do.
    FriendModel sara;
    sara.id = "7";
    sara.NickName = "Sara";
    const std::vector<Case> cases = {
        {"ZomiqChat",
         [&] {
             core().chatPartnerId = "7";
             core().chatPartnerName = "Sara";
         },
         [&] { return field(&ZomiqChatUI::message); }, "/users/sendMessage"},
        {"ZomiqNewFriend", [] {}, [&] { return field(&findFriendsUI::search_name); }, "/general/searchFriend/"},
        {"ZomiqSendMessage", [&] { core().messageRecipient = sara; },
         [&] { return field(&SendMessageUI::Message); }, "/users/sendMessage"},
    };
    server.on("/users/sendMessage", {200, ok_envelope()});
    server.on("/general/searchFriend/*", {200, ok_envelope({{"SearchFriends", nlohmann::ordered_json::array()}})});
    log_in();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        c.prepare();
        open(c.scene);
        // Lets the opening finish before the log is cleared, so that a request made while loading
        // is not taken for the button's.
        ASSERT_TRUE(settle(0));
        server.clear_requests();
        engine::InputField* f = c.field();
        ASSERT_NE(f, nullptr);
        // The field needs the focus before text is typed, and the frame after the typing lets the
        // text arrive before it is compared.
        f->activate();
        frames(1);
        eng().input().type_text("Hello Sara");
        frames(1);
        EXPECT_EQ(f->text(), u"Hello Sara");
        EXPECT_FALSE(asked(c.request)) << "typing alone asks nothing";
        eng().input().press_key(engine::Key::Return);
        EXPECT_TRUE(run_until([&] { return asked(c.request); }));
        // Return also takes the focus away from the field, besides pressing the button.
        EXPECT_FALSE(f->is_focused());
        settle(1);
        close_dialogs();
    }
}

} // namespace
