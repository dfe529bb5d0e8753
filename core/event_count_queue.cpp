#include "core/event_count_queue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/core_services.h"
#include "core/text_list.h"
#include "engine/core/log.h"
#include "engine/services/prefs.h"

namespace {

constexpr float kNoFloat = std::numeric_limits<float>::quiet_NaN();

// True when the key is absent or holds a float; false when it holds an integer or a text.
bool free_for_float(const engine::PrefsStore& prefs, std::string_view key)
{
    return !prefs.has_key(key) || !std::isnan(prefs.get_float(key, kNoFloat));
}

engine::Status refuse(std::string_view name, const char* why)
{
    engine::log_warning("Event \"" + std::string(name) + "\" not counted: " + why);
    return engine::make_error(why);
}

// The listed names without empty elements or repeats, in list order.
std::vector<std::string> listed_names(const engine::PrefsStore& prefs, std::string_view fallback)
{
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (auto& name : split_list(prefs.get_string(kSavedEventsKey, fallback)))
        if (!name.empty() && seen.insert(name).second)
            names.push_back(std::move(name));
    return names;
}

} // namespace

engine::Status EventCountQueue::AddEventCount(std::string_view name, float amount)
{
    if (name.empty())
        return refuse(name, "empty event name");
    if (name.find(kListSeparator) != std::string_view::npos)
        return refuse(name, "an event name must not hold \"/\"");
    if (name == kSavedEventsKey)
        return refuse(name, "the event list's own key is no event name");
    if (!std::isfinite(amount))
        return refuse(name, "the amount is not a finite number");
    auto& prefs = active_prefs();
    if (!free_for_float(prefs, name))
        return refuse(name, "the key already holds a value of another kind");

    // A sum beyond the float range would be written out as null and read back as nothing.
    const float sum = prefs.get_float(name, 0) + amount;
    if (!std::isfinite(sum))
        return refuse(name, "the count would grow beyond the range of a number");
    return prefs.batch([&] {
        prefs.set_float(name, sum);
        const std::string list = prefs.get_string(kSavedEventsKey, "/");
        const auto elements = split_list(list);
        if (std::find(elements.begin(), elements.end(), name) == elements.end())
            prefs.set_string(kSavedEventsKey, list + kListSeparator + std::string(name));
    });
}

EventsModel EventCountQueue::BuildEventsModel()
{
    const auto& prefs = active_prefs();
    EventsModel model;
    for (auto& name : listed_names(prefs, "")) {
        const float amount = prefs.get_float(name, 1);
        model.Events.push_back(Event{std::move(name), amount});
    }
    return model;
}

void EventCountQueue::ClearEventCounts()
{
    auto& prefs = active_prefs();
    prefs.batch([&] {
        for (const auto& name : listed_names(prefs, ""))
            // Only the amounts: a listed name that some other code has since stored another kind
            // of value under keeps that value.
            if (free_for_float(prefs, name))
                prefs.delete_key(name);
        prefs.delete_key(kSavedEventsKey);
    });
}

void EventCountQueue::SubtractEventCounts(const EventsModel& uploaded)
{
    auto& prefs = active_prefs();
    // By name: an answer confirms hundreds of events, in the frame that writes the whole answer.
    std::unordered_map<std::string_view, float> sentAmounts;
    for (const Event& e : uploaded.Events)
        sentAmounts.emplace(e.key, e.value);
    prefs.batch([&] {
        std::vector<std::string> kept;
        for (auto& name : listed_names(prefs, "")) {
            const auto sent = sentAmounts.find(name);
            if (sent == sentAmounts.end()) {
                kept.push_back(std::move(name));
                continue;
            }
            // One read tells a float from a missing key or another kind (both read as NaN here).
            const float stored = prefs.get_float(name, kNoFloat);
            const bool isFloat = !std::isnan(stored);
            const float rest = (isFloat ? stored : 1) - sent->second;
            if (rest == 0) {
                if (isFloat || !prefs.has_key(name))
                    prefs.delete_key(name);
                continue;
            }
            prefs.set_float(name, rest);
            kept.push_back(std::move(name));
        }
        if (kept.empty()) {
            prefs.delete_key(kSavedEventsKey);
            return;
        }
        std::string list = "/";
        for (const auto& name : kept)
            list += kListSeparator + name;
        prefs.set_string(kSavedEventsKey, list);
    });
}
