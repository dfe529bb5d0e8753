#pragma once
// The counted usage events waiting for the next sync: one plain float preference per event name
// holding the amount counted since the last confirmed upload, and the plain text list
// "ZQSavedEventsKey" of the names, each preceded by "/" (a list made by counting starts "//").
// The sync uploads BuildEventsModel and clears the queue once the server reports it stored.

#include <string_view>

#include "core/data_models.h"
#include "engine/core/expected.h"

inline constexpr std::string_view kSavedEventsKey = "ZQSavedEventsKey";

struct EventCountQueue {
    // Adds `amount` to the event and lists its name once. Refused, with nothing stored: an empty
    // name, a name holding "/" (it would split into other names in the list), the list's own key,
    // a key that already holds a value of another kind (counting would overwrite it), and an
    // amount that is not finite.
    static engine::Status AddEventCount(std::string_view name, float amount);
    // Every listed event in list order with its amount; a listed name without an amount counts 1.
    static EventsModel BuildEventsModel();
    // Deletes every listed amount and the list.
    static void ClearEventCounts();
    // Takes what an upload carried off the counts: an event counted only then is deleted and
    // unlisted; one counted again since keeps the rest. Events not in `uploaded` stay as they are.
    static void SubtractEventCounts(const EventsModel& uploaded);
};
