/*
 * Turns flat integer rows of the protected store into ordered lists: one row per list holds its
 * last index, and numbered score and league rows hold its entries. Add and Rewrite keep the scores
 * rising with the index, so Walk can read the best ones first from the end without sorting.
 * BuildScoresModel joins Types and Walk into rows of text. Nothing is cached between calls, so
 * each one reads the store afresh.
 */
#include "core/score_lists.h"

#include <algorithm>

#include "core/core_services.h"
#include "core/safe_var.h"
#include "core/text_list.h"
#include "core/zomiq_core.h"
#include "engine/core/log.h"
#include "engine/services/prefs.h"

namespace {

std::string types_key(std::string_view prefix) { return std::string(prefix) + "TYPES"; }

std::string last_key(std::string_view prefix, std::string_view type)
{
    return std::string(prefix) + std::string(type) + "lastkey";
}

std::string score_key(std::string_view prefix, std::string_view type, int index)
{
    return std::string(prefix) + std::string(type) + "-" + std::to_string(index);
}

std::string league_key(std::string_view prefix, std::string_view type, int index)
{
    return score_key(prefix, type, index) + "-league-id";
}

ScoreEntry read_entry(std::string_view prefix, std::string_view type, int index)
{
    // A row that was never written reads as 0, so a gap looks like a zero score, which Walk takes
    // for the end of the list.
    return {SafeVar::GetInt(score_key(prefix, type, index), 0), SafeVar::GetInt(league_key(prefix, type, index), 0)};
}

void write_entry(std::string_view prefix, std::string_view type, int index, const ScoreEntry& e)
{
    SafeVar::SetInt(score_key(prefix, type, index), e.score);
    SafeVar::SetInt(league_key(prefix, type, index), e.leagueId);
}

} // namespace

std::vector<std::string> ScoreLists::Types(std::string_view prefix)
{
    auto types = split_list(SafeVar::GetString(types_key(prefix), ""));
    types.pop_back(); // the empty text after the closing "/"
    return types;
}

void ScoreLists::ListType(std::string_view prefix, std::string_view type)
{
    const std::string listed = SafeVar::GetString(types_key(prefix), "");
    const std::string entry = std::string(type) + kListSeparator;
    if (listed.find(entry) == std::string::npos)
        SafeVar::SetString(types_key(prefix), listed + entry);
}

void ScoreLists::Add(std::string_view prefix, std::string_view type, int score, int leagueId, int firstIndexBase)
{
    active_prefs().batch([&] {
        ListType(prefix, type);
        // A stored last index wins over firstIndexBase: after a Rewrite with no entries it is 0,
        // so the next score goes to index 1 whatever the base.
        const int n = SafeVar::GetInt(last_key(prefix, type), firstIndexBase) + 1;
        write_entry(prefix, type, n, {score, leagueId});
        SafeVar::SetInt(last_key(prefix, type), n);
        // One pass from the top; it always runs down to index 2.
        for (int i = n; i >= 2; --i) {
            // One pass is enough because the entries below n are in order already. Adding 20 to
            // 10, 30, 50 puts it at index 4; it changes places with 50, then with 30, and stays
            // above 10, giving 10, 20, 30, 50.
            const ScoreEntry upper = read_entry(prefix, type, i);
            const ScoreEntry lower = read_entry(prefix, type, i - 1);
            if (upper.score < lower.score) {
                write_entry(prefix, type, i, lower);
                write_entry(prefix, type, i - 1, upper);
            }
        }
    });
}

std::vector<ScoreEntry> ScoreLists::Walk(std::string_view prefix, std::string_view type, int limit)
{
    std::vector<ScoreEntry> found;
    for (int i = SafeVar::GetInt(last_key(prefix, type), 0); static_cast<int>(found.size()) < limit && i > 0; --i) {
        const ScoreEntry e = read_entry(prefix, type, i);
        if (e.score == 0)
            break;
        engine::log_debug("Save Key = " + league_key(prefix, type, i));
        found.push_back(e);
    }
    return found;
}

std::vector<ScoreEntry> ScoreLists::All(std::string_view prefix, std::string_view type)
{
    std::vector<ScoreEntry> all;
    const int last = SafeVar::GetInt(last_key(prefix, type), 0);
    // Unlike Walk, this goes on past a zero score, so index gaps come back as entries of 0.
    for (int i = 1; i <= last; ++i)
        all.push_back(read_entry(prefix, type, i));
    return all;
}

void ScoreLists::Rewrite(std::string_view prefix, std::string_view type, std::vector<ScoreEntry> entries)
{
    // The sort is stable, so of two equal scores the one later in `entries` gets the higher index
    // and Walk returns it first.
    std::stable_sort(entries.begin(), entries.end(), [](const ScoreEntry& a, const ScoreEntry& b) { return a.score < b.score; });
    active_prefs().batch([&] {
        for (std::size_t i = 0; i < entries.size(); ++i)
            write_entry(prefix, type, static_cast<int>(i) + 1, entries[i]);
        // Rows above a shortened list are not deleted; lowering the last index puts them out of
        // reach of Walk and All, and Add overwrites them as the list grows again.
        SafeVar::SetInt(last_key(prefix, type), static_cast<int>(entries.size()));
    });
}

ScoresModel ScoreLists::BuildScoresModel(int limit, bool savedSet)
{
    const std::string_view prefix = savedSet ? kShownScores : kUnsentScores;
    const std::string& level = ZomiqCore::get().currentLevel;
    ScoresModel model;
    for (const auto& type : Types(prefix)) {
        if (savedSet && type != level)
            continue;
        ::Scores entry{type, {}};
        // The numbering restarts for each type, so "0" is that type's best score.
        int n = 0;
        for (const auto& e : Walk(prefix, type, limit))
            entry.data.push_back(score{std::to_string(n++), std::to_string(e.score), std::to_string(e.leagueId)});
        model.Scores.push_back(std::move(entry));
    }
    return model;
}
