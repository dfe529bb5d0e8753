/*
 * Fills a league card from a LeagueModel and keeps two rects of the leagues screen in shape.
 * bindView copies the league, builds its reward rows, then asks league_timing for the status text
 * and the two flags that choose the panel's tint and the joined label. The panel's button leads to
 * raise_clicked, which hands the stored league and notStarted_ to the handlers, so the listener is
 * added after both are set. The two update methods work apart from the card and write a rect only
 * when it differs from the wanted value.
 */
#include "social/league_card.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/services/json_binding.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

// Amounts are compared as text: "" and "0" count as none, while "00" would show.
bool shows_amount(const std::string& value) { return !value.empty() && value != "0"; }

void show_group(const engine::Ref<engine::Object>& group, const engine::Ref<engine::Text>& amount,
                const std::string& value)
{
    if (!group)
        return;
    group->set_active(shows_amount(value));
    if (amount && shows_amount(value))
        amount->set_text_utf8(value);
}

std::string general_number(double value)
{
    // Fifteen significant digits without trailing zeros: 2.0 gives "2" and 1.5 gives "1.5". Even
    // with sign and exponent the text stays far below 64 characters.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

void tint(const engine::Ref<engine::Object>& panel, int r, int g, int b)
{
    if (!panel)
        return;
    // Colour parts come in as 0 to 255 and are scaled to 0 to 1, so 208 becomes about 0.816.
    if (auto* image = panel->get_component<engine::Image>())
        image->set_color({r / 255.0f, g / 255.0f, b / 255.0f, 1});
}

} // namespace

void Reward_item::show_amounts(const std::string& coin, const std::string& gem, const std::string& umoney,
                               const std::string& ticket)
{
    show_group(CoinGroup, coinAmount, coin);
    show_group(GemGroup, gemAmount, gem);
    show_group(UmoneyGroup, umoneyAmount, umoney);
    show_group(TicketGroup, ticketAmount, ticket);
}

LeagueTiming league_timing(const LeagueModel& league, engine::LocalTime now)
{
    LeagueTiming timing;
    auto start = engine::parse_server_date_time(league.start);
    auto finish = engine::parse_server_date_time(league.finish);
    // With either date unreadable both flags stay false and the status stays empty, so the card
    // treats the league as neither waiting nor over.
    if (!start || !finish) {
        engine::log_error("league " + league.id + " has dates that cannot be read: \"" + league.start + "\", \"" +
                          league.finish + "\"");
        return timing;
    }
    const auto today = std::chrono::floor<std::chrono::days>(now);
    timing.notStarted = *start > today;
    if (timing.notStarted) {
        // Counted from today's midnight, not from `now`: a start at noon tomorrow gives 1.5 at
        // whatever hour the card is shown.
        const double days = engine::total_days(*start - today);
        timing.status = Zomiq::FixFarsi(general_number(days) + Zomiq::GetFromLangFileZomiq("days_to_start"));
        return timing;
    }
    const auto left = *finish - now;
    // The casts drop the fraction, and the largest unit that reaches 1 is shown: 30 hours left
    // give d = 1 with "d_left", 50 minutes give m = 50 with "m_left".
    const auto d = static_cast<long long>(engine::total_days(left));
    const auto h = static_cast<long long>(engine::total_hours(left));
    const auto m = static_cast<long long>(engine::total_minutes(left));
    long long n = 0;
    std::string unit;
    if (d >= 1) {
        n = d;
        unit = "d_left";
    } else if (h >= 1) {
        n = h;
        unit = "h_left";
    } else if (m >= 1) {
        n = m;
        unit = "m_left";
    } else {
        timing.finished = true;
        // d is zero or negative here; three and a half days past the finish make it -3, shown as
        // 3.
        n = std::llabs(d);
        unit = "d_ago";
    }
    const std::string head = Zomiq::translate(timing.finished ? "league_finished" : "league_active");
    timing.status = head + " ( " + std::to_string(n) + " " + Zomiq::translate(unit) + ")";
    return timing;
}

void latest_league_layout::bindView(const LeagueModel& league, LeagueClickedHandler handler)
{
    league_ = league;
    // Handlers, reward rows and the button's listener are added, not replaced, so a second call on
    // the same card would double them.
    onLeagueClicked.push_back(std::move(handler));
    if (LeagueTitle)
        LeagueTitle->set_text_utf8(Zomiq::FixFarsi(league.name));

    // An empty array, "[]", is two characters long, so only a longer text can hold a reward.
    if (league.rewards.size() > 2 && rewardsList) {
        // The text is wrapped in an object because LeagueRewardsModel takes its list from a
        // "rewards" member.
        auto rewards = engine::parse_json<LeagueRewardsModel>("{\"rewards\" : " + league.rewards + "}");
        if (!rewards)
            engine::log_error("league " + league.id + " has rewards that cannot be read: " + rewards.error().message);
        else
            for (const LeagueRewardModel& reward : rewards->rewards) {
                engine::Object* row = engine::instantiate(reward_item, rewardsList.get());
                auto* item = row ? row->get_component<Reward_item>() : nullptr;
                if (!item)
                    continue;
                item->show_amounts(reward.coin, reward.gem, reward.umoney, reward.ticket);
                if (item->des) {
                    item->des->object().set_active(shows_amount(reward.text));
                    if (shows_amount(reward.text))
                        item->des->set_text_utf8(Zomiq::FixFarsi(reward.text));
                }
                if (item->Title)
                    item->Title->set_text_utf8(Zomiq::FixFarsi(reward.user_count));
            }
    }

    const LeagueTiming timing = league_timing(league, engine::local_now());
    notStarted_ = timing.notStarted;
    if (LeagueStatus)
        LeagueStatus->set_text_utf8(timing.status);
    // This tint and the grey one below exclude each other: league_timing returns for a league not
    // yet started before it can set finished.
    if (timing.finished)
        tint(panel, 255, 208, 208);

    if (notStarted_) {
        if (UserStatus)
            UserStatus->object().set_active(false);
        tint(panel, 191, 191, 191);
    } else if (UserStatus) {
        // 0 and 3 both offer joining, 2 blanks the label, and a value not listed leaves the
        // label's text as it was.
        switch (league.user_joined) {
        case 1: UserStatus->set_text_utf8(Zomiq::translate("Joined")); break;
        case 0:
        case 3: UserStatus->set_text_utf8(Zomiq::translate("Join")); break;
        case 2: UserStatus->set_text_utf8(""); break;
        default: break;
        }
    }

    if (panel)
        if (auto* button = panel->get_component<engine::Button>())
            button->on_click.add(*this, [this] { raise_clicked(); });
}

void latest_league_layout::raise_clicked()
{
    // A handler must not add to onLeagueClicked while it runs, since growing the vector would
    // invalidate this loop.
    for (const auto& handler : onLeagueClicked)
        handler(league_, notStarted_);
}

void LeagueIntroducerCodeTextSet::update()
{
    engine::RectTransform& rect = transform();
    const engine::Vec2 offset = rect.offset_min();
    if (offset.y != 0)
        rect.set_offset_min({offset.x, 0});
}

void LeagueListSizeSet::update()
{
    if (!Target || !Parent)
        return;
    engine::RectTransform& rect = transform();
    // A parent 960 high and a target 300 high give 660.
    const float height = Parent->transform().size_delta().y - Target->transform().size_delta().y;
    if (rect.size_delta().y != height)
        rect.set_size_delta({rect.size_delta().x, height});
}
