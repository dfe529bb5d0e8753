/*
 * Presses the social and web page buttons on bare objects and checks which links open, when, and
 * what happens to the button's animation. The fixture records links instead of opening them, and
 * game time moves only when a test steps frames, so delays can be checked to within a frame or
 * two. Each helper builds its button in the scene that is active at the time, so a button has to
 * be made again after a scene change.
 */
#include "extras/link_buttons.h"

#include <gtest/gtest.h>

#include "engine/tween/animator.h"
#include "engine/tween/property_tweens.h"
#include "fx/click_scale.h"
#include "reward_screens_fixture.h"

namespace {

class LinkButtonsTest : public RewardScreensTest {
protected:
    LinkButtonsTest()
    {
        // A bare scene under the name the back button loads; it also gives the tests somewhere to
        // go when they leave a button's scene.
        engine_->register_scene("main menu", [](engine::Scene&) { engine::create_object("MainMenu"); });
        open("start");
    }
    SocialClick& social_click()
    {
        engine::Object& o = engine::create_object("FollowButton");
        // Starts disabled so that a test can see OpenUrl() switch the spring on.
        o.add_component<ClickScale>().set_enabled(false);
        auto& click = o.add_component<SocialClick>();
        frames(1);
        return click;
    }
    OpenWebPage& web_page()
    {
        engine::Object& o = engine::create_object("SiteButton");
        auto& animator = o.add_component<engine::Animator>();
        // The page button plays its clip by the name "Scale", so the clip must be registered under
        // exactly that name.
        animator.add_clip("Scale", [](engine::Object& target) {
            return std::vector<engine::TweenHandle>{engine::tween_scale(target.transform(), 1.2f, 0.3f)};
        });
        auto& page = o.add_component<OpenWebPage>();
        frames(1);
        return page;
    }
    bool refused(const std::string& url) const { return logged_containing("Link refused: \"" + url + "\""); }
};

TEST_F(LinkButtonsTest, EachSocialClickPressOpensItsLinkEightTenthsOfASecondLater)
{
    SocialClick& click = social_click();
    ClickScale& spring = *click.get_component<ClickScale>();
    click.OpenUrl("https://social.example/first");
    EXPECT_TRUE(spring.enabled());
    frames(40, 0.01);
    const float swung = click.transform().local_scale().x;
    click.OpenUrl("https://social.example/second");
    frames(1, 0.01);
    // The running spring goes on from where it was instead of collapsing again.
    EXPECT_GT(click.transform().local_scale().x, swung * 0.5f);
    // Each press keeps its own 0.8 second wait. The first was at 0 and the second at 0.40, so
    // nothing is open at 0.79, the first link opens by 0.81, there is still one at 1.19, and the
    // second follows by 1.21.
    frames(38, 0.01);
    EXPECT_TRUE(links.empty());
    frames(2, 0.01);
    EXPECT_EQ(links, (std::vector<std::string>{"https://social.example/first"}));
    frames(38, 0.01);
    EXPECT_EQ(links.size(), 1u);
    frames(2, 0.01);
    EXPECT_EQ(links, (std::vector<std::string>{"https://social.example/first", "https://social.example/second"}));
    run_for(3);
    // Once it has settled, the spring switches itself off and leaves the button at its normal
    // size.
    EXPECT_FALSE(spring.enabled());
    EXPECT_FLOAT_EQ(click.transform().local_scale().x, 1);
}

TEST_F(LinkButtonsTest, LeavingTheSceneBeforeTheWaitEndsOpensNothing)
{
    social_click().OpenUrl("https://social.example/page");
    // Leaves at 0.3 seconds, well inside the 0.8 second wait; the two seconds run afterwards would
    // show a link that outlived its scene.
    frames(30, 0.01);
    open("main menu");
    run_for(2);
    EXPECT_TRUE(links.empty());
}

TEST_F(LinkButtonsTest, AWebPageButtonOpensInTheFrameItsScaleAnimationStarts)
{
    OpenWebPage& page = web_page();
    page.OpenUrl("https://www.example.com/about");
    // No frame is stepped after the press, so the link must open within the call itself, unlike
    // the social button's.
    EXPECT_EQ(links, (std::vector<std::string>{"https://www.example.com/about"}));
    EXPECT_EQ(page.get_component<engine::Animator>()->playing(), "Scale");
}

TEST_F(LinkButtonsTest, OnlyWebAndStoreLinksOpenAndARefusalIsLogged)
{
    // The scheme is matched without regard to case, and the two store schemes pass beside the web
    // ones. A permitted scheme is not enough: an address with a space is refused, as is an empty
    // one.
    struct Case {
        std::string url;
        bool opens;
    } cases[] = {
        {"https://www.example.com/", true},
        {"HTTP://EXAMPLE.COM/A", true},
        {"market://details?id=com.example.book", true},
        {"bazaar://details?id=com.example.book", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"tel:+15550100", false},
        {"mailto:hello@example.com", false},
        {"https://www.example.com/a page", false},
        {"", false},
    };
    OpenWebPage& page = web_page();
    for (const Case& c : cases) {
        // Links are cleared for each case but the log is not, so refused() matches the whole
        // quoted address to avoid picking up an earlier refusal.
        links.clear();
        page.OpenUrl(c.url);
        EXPECT_EQ(links.size(), c.opens ? 1u : 0u) << c.url;
        EXPECT_EQ(refused(c.url), !c.opens) << c.url;
    }
}

TEST_F(LinkButtonsTest, BackAlwaysLoadsTheMainMenu)
{
    for (const char* from : {"start", "ZomiqSocialMedia"}) {
        open(from);
        web_page().BacToMain();
        run_for(2);
        EXPECT_EQ(engine_->active_scene().name(), "main menu") << from;
    }
}

} // namespace
