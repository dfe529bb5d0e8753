/*
 * Checks the layout of the social screens in the four languages. The language is picked before a
 * scene is opened, so the scene is built for it; the test then measures the captions or reads the
 * anchors of the screen's layout objects. Dialogs are answered before the next scene, as they are
 * reached through core() and not through the scene.
 */
#include "engine/ui/button.h"
#include "social/chat_scene.h"
#include "social/find_friends_scene.h"
#include "social/friends_scenes.h"
#include "social/partners_scene.h"
#include "social_fixture.h"

namespace {

class RightToLeftTest : public SocialScreenTest {
protected:
    template <class F>
    void each_in_scene(F&& visit)
    {
        engine::Scene& scene = eng().active_scene();
        for (std::size_t i = 0; i < scene.root_count(); ++i)
            each_object(*scene.root(i), visit);
    }
    // The horizontal anchor of a row's avatar: 0 at the row's left edge, 1 at its right.
    static float avatar_side(engine::Object* row)
    {
        engine::Object* avatar = row ? row->find_child("Avatar") : nullptr;
        // A missing row or avatar gives -1, which equals neither side, so the comparison fails
        // instead of passing as the left edge.
        return avatar ? avatar->transform().anchor_min().x : -1;
    }
};

TEST_F(RightToLeftTest, CaptionsAndTitlesStayOnOneLineInsideTheirButtonsInEveryLanguage)
{
    const std::vector<std::string> scenes = {"ZomiqFriends", "ZomiqFriendsRequests", "ZomiqNewFriend", "ZomiqChat",
                                             "ZomiqMessagesList", "ZomiqMessages", "ZomiqSendMessage"};
    for (const char* code : {"en", "fa", "ar", "tr"}) {
        use_language(code);
        for (const std::string& name : scenes) {
            SCOPED_TRACE(std::string(code) + " " + name);
            open(name);
            std::size_t buttons = 0;
            each_in_scene([&](engine::Object& o) {
                // Only a button with a child named Label that holds a text is measured; other
                // objects are passed over.
                engine::Object* label = o.find_child("Label");
                auto* caption = label ? label->get_component<engine::Text>() : nullptr;
                if (!o.get_component<engine::Button>() || !caption)
                    return;
                ++buttons;
                const engine::Vec2 size = o.transform().size_delta();
                SCOPED_TRACE(o.name());
                // Clear of the rounded ends, and one line high.
                EXPECT_LE(caption->fitted_size().x, size.x - 24);
                // With a fitted font size of 20, for example, the caption may be at most 40 high.
                EXPECT_LE(caption->fitted_size().y, static_cast<float>(caption->fitted_font_size()) * 2);
            });
            // Without this a scene in which no caption was found would pass unmeasured.
            EXPECT_GE(buttons, 1u);
            engine::Object* title = eng().find_object("Title");
            ASSERT_NE(title, nullptr);
            auto* text = title->get_component<engine::Text>();
            EXPECT_LE(text->fitted_size().x, title->transform().size_delta().x);
            close_dialogs();
        }
    }
}

TEST_F(RightToLeftTest, ListRowsAreMirroredForPersianAndArabic)
{
    struct Case {
        const char* code;
        float side;
    };
    const std::vector<Case> cases = {{"en", 0}, {"fa", 1}, {"ar", 1}, {"tr", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        use_language(c.code);
        open("ZomiqFriends");
        // Nobody is logged in here, so the test looks at the layout objects the screen itself
        // holds and needs no rows from the server.
        EXPECT_EQ(avatar_side(screen<FriendsUI>().FriendLayout.get()), c.side);
        EXPECT_EQ(screen<FriendsUI>().RequestLayout->child(0)->transform().anchor_min().x, c.side);
        close_dialogs();
        open("ZomiqNewFriend");
        EXPECT_EQ(avatar_side(screen<findFriendsUI>().FriendLayout.get()), c.side);
        open("ZomiqMessagesList");
        EXPECT_EQ(avatar_side(screen<MessagedPersonsList>().personLayout.get()), c.side);
        close_dialogs();
        open("ZomiqChat");
        // The partner's bubble starts at the reading side, the user's own at the other.
        EXPECT_EQ(avatar_side(screen<ZomiqChatUI>().SenderLayout.get()), c.side);
        // In English the partner's avatar is at 0 and the user's at 1; in Persian it is the other
        // way round.
        EXPECT_EQ(avatar_side(screen<ZomiqChatUI>().UserLayout.get()), 1 - c.side);
        close_dialogs();
    }
}

} // namespace
