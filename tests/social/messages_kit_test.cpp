/*
 * Checks that `social::set_plain` shows user text literally and takes the reading direction from
 * the text: Persian letters, even beside Latin ones, bring the shaped form and right-to-left
 * order.
 */
#include "social/messages_kit.h"

#include "engine/core/utf.h"
#include "engine/ui/button.h"
#include "shell/overlay_kit.h"
#include "social_fixture.h"
#include "text/arabic_shaper.h"

namespace {

using engine::TextDirection;

class MessagesKitTest : public SocialScreenTest {};

TEST_F(MessagesKitTest, UserTextsShowAsWrittenAndPersianReadsRightToLeftInAnyLanguage)
{
    struct Case {
        const char* name;
        std::string text;
        bool shaped;
    };
    const std::vector<Case> cases = {
        {"markup", "<b>Omid</b> &amp; <color=red>x</color>", false},
        {"emoji", "\xF0\x9F\xA6\x8A fox", false},
        {"Persian", "\u0633\u0644\u0627\u0645", true},
        {"mixed", "\u0633\u0644\u0627\u0645 Sara", true},
    };
    engine::Object& o = engine::create_object("Label");
    engine::Text& label = add_label(o, "", 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        social::set_plain(&label, c.text);
        // Unshaped texts are compared with their exact input, so tags must survive and "&amp;"
        // must remain five characters.
        EXPECT_EQ(engine::to_utf8(label.text()), c.shaped ? ArabicShaper::ShapeText(std::string_view(c.text)) : c.text);
        EXPECT_EQ(label.direction(), c.shaped ? TextDirection::RightToLeft : TextDirection::LeftToRight);
    }
}

} // namespace
