// The Persian and Arabic texts of the social screens, as each screen's own label draws them (its
// width, font and size), against the reference of support/text_reference.h.

#include <SDL_ttf.h>

#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "engine/core/utf.h"
#include "engine/render/font_library.h"
#include "engine/ui/text.h"
#include "social_fixture.h"
#include "support/text_reference.h"
#include "text/arabic_shaper.h"

namespace {

class ShippedTextsDrawnTest : public SocialScreenTest {
protected:
};

// Opens each scene in both languages and looks up the text of its visible labels among the shaped
// shipped texts. A match gives back the logical text, which the reference draws at the label's own
// size and font for comparison.
TEST_F(ShippedTextsDrawnTest, EveryLabelShowingAShippedTextDrawsItAsTheReference)
{
    // The shipped texts by the shaped form a label shows.
    std::map<std::u16string, std::u16string> logical;
    for (const auto& [where, utf8] : test_support::shipped_texts()) {
        const std::u16string text = engine::to_utf16(utf8);
        // If two texts have the same shaped form, emplace keeps the first one.
        logical.emplace(ArabicShaper::ShapeText(text), text);
    }
    // Keyed by size and font index, so labels alike in both share one reference and it is built
    // only once.
    std::map<std::pair<int, int>, std::unique_ptr<test_support::TextReference>> references;
    const std::vector<std::string> scenes = {"ZomiqFriends",      "ZomiqFriendsRequests", "ZomiqNewFriend",
                                             "ZomiqChat",         "ZomiqMessagesList",    "ZomiqMessages",
                                             "ZomiqSendMessage",  "ZomiqDashBoard",       "ZomiqLeagues",
                                             "ZomiqLeaderBoard",  "ZomiqLogin",           "ZomiqShop",
                                             "ZomiqMoreGames",    "ZomiqDailyGiftScene",  "ZomiqProfileScene"};
    int compared = 0;
    int agree = 0;
    std::set<std::string> built;
    for (const char* code : {"fa", "ar"}) {
        use_language(code);
        for (const std::string& name : scenes) {
            open(name);
            engine::Scene& scene = eng().active_scene();
            if (scene.name() != name)
                continue; // not built by this fixture
            built.insert(name);
            for (std::size_t i = 0; i < scene.root_count(); ++i) {
                each_object(*scene.root(i), [&](engine::Object& o) {
                    const auto* label = o.get_component<engine::Text>();
                    if (!label || !o.active_in_hierarchy())
                        return;
                    // Labels showing something else, such as a name or a number, have no entry and
                    // are not counted.
                    const auto found = logical.find(label->text());
                    if (found == logical.end())
                        return;
                    const engine::TextBlock b = label->block(1);
                    // With no face in the chain, the call to front() below would be undefined.
                    if (b.chain->empty())
                        return;
                    const std::string family = TTF_FontFaceFamilyName(b.chain->faces.front());
                    // Index 0 stands for a family with Naskh in its name and 1 for every other;
                    // the reference is made with the same index.
                    const int font = family.find("Naskh") != std::string::npos ? 0 : 1;
                    const int size = label->fitted_font_size();
                    auto& reference = references[{size, font}];
                    if (!reference)
                        reference = std::make_unique<test_support::TextReference>(size, font);
                    ++compared;
                    // An empty result means agreement. A difference is added as a non-fatal
                    // failure, so one run reports every label that differs.
                    const std::string difference = reference->compare(found->second, *label);
                    if (difference.empty())
                        ++agree;
                    else
                        ADD_FAILURE() << code << " " << name << " " << o.name() << ": " << difference;
                });
            }
            close_dialogs();
        }
    }
    // Names the scenes that were really opened, since those this fixture does not build are
    // skipped silently.
    std::cout << agree << " of " << compared << " labels agree with the reference, on";
    for (const std::string& name : built)
        std::cout << " " << name;
    std::cout << "\n";
    // Zero labels compared would also satisfy the equality below, so that case has to fail here.
    EXPECT_GT(compared, 0);
    EXPECT_EQ(agree, compared);
}

} // namespace
