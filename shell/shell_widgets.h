#pragma once
// Two small widgets the platform's screens place: CounterSwitcher shows one of two objects and
// swaps them every few seconds while it stays active; ZQ_Score_switcher is a row of tabs over
// score types where the chosen tab's button is deaf and only its page shows.

#include <vector>

#include "core/shared_records.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class CounterSwitcher : public engine::Component {
public:
    engine::Ref<engine::Object> First;
    engine::Ref<engine::Object> Second;
    int delay = 0; // whole seconds of game time between two swaps
    bool showFirst = true;

protected:
    void start() override;

private:
    engine::Routine swap();
};

class ZQ_Score_switcher : public engine::Component {
public:
    std::vector<ScoreType> scoreTypes;

    void setScoreType(int index);

protected:
    void start() override { setScoreType(0); }
};
