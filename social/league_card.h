#pragma once
// A league card of the leagues list: name, rewards by rank, how long until the start, how long it
// still runs or how long ago it ended, and the joined state. A tap tells the scene which league was
// chosen and whether it has started. Reward_item is the currency row shared with the overview;
// LeagueIntroducerCodeTextSet and LeagueListSizeSet keep two rects of the leagues screen in place.

#include <functional>
#include <string>
#include <vector>

#include "core/data_models.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/services/dates.h"

namespace engine {
class Object;
class Text;
class Image;
class Button;
} // namespace engine

class Reward_item : public engine::Component {
public:
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> des;
    engine::Ref<engine::Object> CoinGroup, GemGroup, UmoneyGroup, TicketGroup;
    engine::Ref<engine::Text> coinAmount, gemAmount, umoneyAmount, ticketAmount;

    // Shows each amount that is present and not "0"; hides the others.
    void show_amounts(const std::string& coin, const std::string& gem, const std::string& umoney,
                      const std::string& ticket);
};

// What the card says about a league's dates.
struct LeagueTiming {
    bool notStarted = false;
    bool finished = false;
    std::string status; // already translated and shaped
};

// Works the status line out from the league's dates and the device's clock at `now`. A start
// after today's midnight counts as not started; under a minute left counts as finished.
LeagueTiming league_timing(const LeagueModel& league, engine::LocalTime now);

using LeagueClickedHandler = std::function<void(const LeagueModel&, bool notStarted)>;

class latest_league_layout : public engine::Component {
public:
    engine::Ref<engine::Text> LeagueTitle, LeagueStatus, UserStatus;
    engine::Ref<engine::Object> rewardsList;
    engine::Ref<engine::Object> panel;
    std::string reward_item; // template of a reward row

    std::vector<LeagueClickedHandler> onLeagueClicked;

    void bindView(const LeagueModel& league, LeagueClickedHandler handler);
    void raise_clicked();

    const LeagueModel& league() const { return league_; }
    bool not_started() const { return notStarted_; }

private:
    LeagueModel league_;
    bool notStarted_ = false;
};

// Keeps its rect's lower edge on its anchors: every frame the vertical lower-left offset is 0.
class LeagueIntroducerCodeTextSet : public engine::Component {
public:
    engine::Ref<engine::Text> Msg; // the text it holds in place; not read

protected:
    void update() override;
};

// Makes its rect as tall as Parent's size delta less Target's, keeping its width: the list fills
// its parent beside the target, wherever the screen places the two.
class LeagueListSizeSet : public engine::Component {
public:
    engine::Ref<engine::Object> Target;
    engine::Ref<engine::Object> Parent;

protected:
    void update() override;
};
