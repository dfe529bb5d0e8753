#pragma once
// The player's score lists, kept in the protected preferences: for each score type one unsent
// list (prefix "ZQUScoreUnSaved", scores the server has not stored yet) and one displayed list
// (prefix "ZQUScoreSaved"). Under a prefix P and a type T: P + "TYPES" lists the types, each
// followed by "/"; P + T + "lastkey" is the highest index in use; P + T + "-" + n is the score at
// index n and P + T + "-" + n + "-league-id" its league. Scores rise with the index.

#include <string>
#include <string_view>
#include <vector>

#include "core/data_models.h"

inline constexpr std::string_view kUnsentScores = "ZQUScoreUnSaved";
inline constexpr std::string_view kShownScores = "ZQUScoreSaved";

// One stored score with the league it was made in.
struct ScoreEntry {
    int score = 0;
    int leagueId = 0;
    bool operator==(const ScoreEntry&) const = default;
};

struct ScoreLists {
    // The types listed under the prefix, in list order.
    static std::vector<std::string> Types(std::string_view prefix);
    // Adds the type to the prefix's type list unless it is there already.
    static void ListType(std::string_view prefix, std::string_view type);
    // Stores one more score at the top and moves it down to its place; equal scores stay above
    // the older ones. `firstIndexBase` is the last index assumed when none is stored.
    static void Add(std::string_view prefix, std::string_view type, int score, int leagueId, int firstIndexBase);
    // The entries from the last index down to the first missing or zero score, best first.
    static std::vector<ScoreEntry> Walk(std::string_view prefix, std::string_view type, int limit);
    // The entries of indexes 1 to the last index, as stored.
    static std::vector<ScoreEntry> All(std::string_view prefix, std::string_view type);
    // Rewrites the list as `entries` (sorted ascending first) at indexes 1 to n.
    static void Rewrite(std::string_view prefix, std::string_view type, std::vector<ScoreEntry> entries);
    // The upload and the leaderboard form: up to `limit` best scores of each type, numbered from
    // 0; `onlyType` keeps one type (the displayed list's current level).
    static ScoresModel BuildScoresModel(int limit, bool savedSet);
};
