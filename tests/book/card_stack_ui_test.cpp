/*
 * Drives a card stack through its public MoveCard call and reads back where the cards stand after
 * frames of 0.1 s. The make helper builds a stack with known sizes, so the resting places on both
 * sides can be written down as plain numbers. Later tests use the same stack to probe the wait
 * between presses, and what hiding the stack does to that wait.
 */
#include "book/card_stack_ui.h"

#include "engine/core/object.h"
#include "fx/fx_fixture.h"

namespace {

class CardStackUITest : public FxTest {
protected:
    // A 600-unit-wide stack centred on its place (its edges at -300 and 300) with three cards
    // authored at x 0.
    CardStackUI& make(CardStackUI::Orientation orientation)
    {
        return place<CardStackUI>([&](CardStackUI& s, engine::Object& o) {
            o.transform().set_size_delta({600, 200});
            s.orientation = orientation;
            for (int i = 0; i < 3; ++i) {
                engine::Object& card = engine::create_object("card", &o);
                card.transform().set_size_delta({120, 160});
                card.transform().set_local_position({0, 10, 0});
                s.cards.emplace_back(&card);
            }
        });
    }
    static float x_of(const CardStackUI& s, std::size_t i) { return s.cards[i]->transform().local_position().x; }
};

TEST_F(CardStackUITest, CardsMoveAsideInTurnAndComeBackInReverse)
{
    struct Case {
        CardStackUI::Orientation orientation;
        float home[3];
        float out[3];
    };
    // Homes fan out from x 0 in steps of 100. Moved cards start at the edge, 600 / 2 = 300 from
    // the centre, and also step by 100, so card 1 goes from -100 to 200. The second row mirrors
    // every sign.
    const Case cases[] = {
        {CardStackUI::Orientation::LeftToRight, {0, -100, -200}, {300, 200, 100}},
        {CardStackUI::Orientation::RightToLeft, {0, 100, 200}, {-300, -200, -100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        CardStackUI& s = make(c.orientation);
        frames(1, 0.1);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(x_of(s, i), c.home[i]) << "fanned card " << i;

        // Each press moves one card over 0.5 s; the stack takes the next after 0.6 s.
        struct Press {
            std::size_t card;
            bool out;
        };
        const Press presses[] = {{0, true}, {1, true}, {2, true}, {2, false}, {1, false}, {0, false}, {0, true}};
        float expected[3] = {c.home[0], c.home[1], c.home[2]};
        for (const Press& p : presses) {
            s.MoveCard();
            // 0.7 s outlasts both the 0.5 s move and the 0.6 s wait, so the card is at rest and
            // the next press is accepted.
            frames(7, 0.1);
            expected[p.card] = p.out ? c.out[p.card] : c.home[p.card];
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_NEAR(x_of(s, i), expected[i], 1e-3f) << "card " << i << " after moving card " << p.card;
            EXPECT_FLOAT_EQ(s.cards[p.card]->transform().local_position().y, 10);
        }
        eng().destroy(s.object());
        frames(1);
    }
}

TEST_F(CardStackUITest, PressesWithinSixTenthsOfASecondAreIgnored)
{
    struct Case {
        int frames_between; // of 0.1 s
        int cards_out;
    };
    // The limit lies between 5 and 6 frames: a second press after 0.5 s is dropped, one after 0.6
    // s counts.
    const Case cases[] = {{3, 1}, {5, 1}, {6, 2}, {8, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames_between);
        CardStackUI& s = make(CardStackUI::Orientation::LeftToRight);
        frames(1, 0.1);
        s.MoveCard();
        frames(c.frames_between, 0.1);
        s.MoveCard();
        frames(10, 0.1);
        int out = 0;
        // Works for LeftToRight only, where homes are 0 or less and moved cards stand above 0.
        for (std::size_t i = 0; i < 3; ++i)
            out += x_of(s, i) > 0 ? 1 : 0;
        EXPECT_EQ(out, c.cards_out);
        eng().destroy(s.object());
        frames(1);
    }
}

TEST_F(CardStackUITest, AnEmptyStackIgnoresPressesAndAHiddenOneStaysReady)
{
    CardStackUI& empty = place<CardStackUI>();
    frames(1);
    empty.MoveCard(); // nothing to move
    frames(10, 0.1);

    CardStackUI& s = make(CardStackUI::Orientation::LeftToRight);
    frames(1, 0.1);
    s.MoveCard();
    frames(2, 0.1);
    s.object().set_active(false); // hidden while it waits to take the next press
    s.object().set_active(true);
    // Only 0.2 s have passed since the first press, so card 1 can reach 200 only if hiding the
    // stack ended the wait.
    s.MoveCard();
    frames(7, 0.1);
    EXPECT_NEAR(x_of(s, 1), 200, 1e-3f);
}

} // namespace
