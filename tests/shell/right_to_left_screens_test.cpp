// The account screens and the dashboard in Persian and Arabic: captions fit their buttons and
// list rows read from the right.

#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "shell/dash_board_fixture.h"

namespace {

class RightToLeftScreensTest : public DashBoardTest {
protected:
    // Chooses the platform language with that code; false when none has it.
    bool choose(const std::string& code)
    {
        const auto& languages = Zomiq::GetLanguages();
        for (std::size_t i = 0; i < languages.size(); ++i)
            if (languages[i].language.lang_code == code) {
                Zomiq::SetLang(static_cast<int>(i));
                return true;
            }
        return false;
    }
    // Every button caption of the screen, hidden panels too, fits its button on one line.
    void expect_captions_fit(const std::string& scene)
    {
        engine::Object* root = engine::find_object("Canvas");
        ASSERT_NE(root, nullptr);
        for (engine::Button* button : root->get_components_in_children<engine::Button>(engine::Inactive::Include)) {
            engine::Object* label = button->object().find_child("Label");
            auto* text = label ? label->get_component<engine::Text>() : nullptr;
            if (!text || text->text().empty())
                continue;
            const float room = label->transform().rect().size().x;
            EXPECT_LE(text->fitted_size().x, room)
                << scene << ": " << button->object().name() << " \"" << text->text_utf8() << "\" at size "
                << text->fitted_font_size();
        }
    }
};

TEST_F(RightToLeftScreensTest, CaptionsFitTheirButtonsInPersianAndArabic)
{
    logged_in_user();
    for (const char* code : {"fa", "ar", "en"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(choose(code));
        for (const char* scene : {"ZomiqLogin", kDashboardScene, "ZomiqProfileScene"}) {
            open(scene);
            expect_captions_fit(scene);
        }
    }
}

TEST_F(RightToLeftScreensTest, ListRowsAreMirroredForRightToLeftLanguages)
{
    logged_in_user();
    for (const auto& [code, mirrored] : {std::pair{"fa", true}, std::pair{"ar", true}, std::pair{"en", false}}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(choose(code));
        open(kDashboardScene);
        ui().showFriends();
        ASSERT_TRUE(settle());
        ASSERT_GT(rows_of(ui().FriendsListGroup).row_count(), 0u);
        engine::Object* nickname = rows_of(ui().FriendsListGroup).row(0)->child(1);
        EXPECT_FLOAT_EQ(nickname->transform().anchor_min().x, mirrored ? 1.0f : 0.0f);
        EXPECT_EQ(nickname->get_component<engine::Text>()->alignment(),
                  mirrored ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft);
        // The user-info lines read from the right too.
        engine::Object* caption = ui().UserInfoGroup->find_child("UserInfoContent/Name/Caption");
        ASSERT_NE(caption, nullptr);
        EXPECT_FLOAT_EQ(caption->transform().anchor_min().x, mirrored ? 1.0f : 0.0f);
        // A request row's answers stand at the row's reading end, Accept read first.
        ui().FriendsRequests();
        ASSERT_TRUE(settle());
        engine::Object* request = rows_of(ui().RequestsListContent).row(0);
        ASSERT_NE(request, nullptr);
        const engine::Rect name = engine::screen_bounds(request->find_child("NickName")->transform());
        const engine::Rect accept = engine::screen_bounds(request->find_child("Answers/Accept")->transform());
        const engine::Rect reject = engine::screen_bounds(request->find_child("Answers/Reject")->transform());
        EXPECT_EQ(accept.x < reject.x, !mirrored);
        EXPECT_EQ(name.x < accept.x, !mirrored);
    }
}

} // namespace
