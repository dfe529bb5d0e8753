// The application of an "OK" sync answer, against what the request in flight uploaded.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <functional>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "core/core_services.h"
#include "core/built_in_keys.h"
#include "core/event_count_queue.h"
#include "core/frame_budget.h"
#include "core/md5.h"
#include "core/pending_sync_keys.h"
#include "core/platform_state.h"
#include "core/request_names.h"
#include "core/safe_var.h"
#include "core/score_lists.h"
#include "core/session.h"
#include "core/sync_upload.h"
#include "core/text_list.h"
#include "core/wallet_keys.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/services/crypto.h"
#include "engine/services/json_binding.h"
#include "engine/services/numbers.h"
#include "engine/services/prefs.h"
#include "net/server_answer_handler.h"
#include "net/sync_request.h"
#include "net/zomiq_requests.h"

namespace {

namespace names = RequestNames;

constexpr std::size_t kTagLength = 10;

constexpr std::array<std::string_view, 4> kProtectedSuffixes = {"--FC", "--FCM5", "--FCM5B", "isSynced"};
constexpr std::array<std::string_view, 3> kPlatformPrefixes = {"ZQUScore", "SAVEDZQ", "ZQDataMax"};
constexpr std::array<std::string_view, 28> kPlatformKeys = {"ZQData", "ZQDefaultLang", "ZQDevToken", "ZQGNtoken",
    "ZQGameId", "ZQLastTakenDailyGift", "ZQRootURL", "ZQSAVED_GAME_INFO", "ZQSavedAdverstent", "ZQSavedEventsKey",
    "ZQScoresLimit", "ZQUAllLeaguesSaved", "ZQUGeoActivesSaved", "ZQUGeoRichestSaved", "ZQUGeoRivalsSaved",
    "ZQUMyFriendsSaved", "ZQUMyFriendsShipRequestsSaved", "ZQUMyFriendsTopScoreSaved", "ZQUMyGamesSaved",
    "ZQUMyLeaguesSaved", "ZQUMyMessagesSaved", "ZQUTOPScoreSaved", "ZQUserInfoSaved", "ZQUserPassword",
    "ZQUserUsername", "ZQCoin!", "ZQTicket!", "Language"};

bool ends_with(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::optional<double> number(std::string_view text, std::string_view what)
{
    auto value = engine::parse_double(text);
    if (!value)
        engine::log_error("the sync answer's " + std::string(what) + " is not a number: \"" + std::string(text)
            + "\"; that step is skipped");
    return value;
}

std::optional<int> whole_number(std::string_view text, std::string_view what)
{
    auto value = engine::parse_int32(text);
    if (!value)
        engine::log_error("the sync answer's " + std::string(what) + " is not a whole number: \"" + std::string(text)
            + "\"; it is skipped");
    return value;
}

// What one entry of the answer's saved values does to the store: the rows it writes (fresh
// factors and tags included) and whether its key is listed. Worked out ahead of the write, so
// the write itself is only rows.
struct MergeEntry {
    bool listed = false;
    SafeVarWrites rows;
};

using Value = std::variant<int, float, std::string>;

// What the entries decided so far hold for a key, so that a key the answer holds twice is
// decided against its first entry's result, as writing them one by one would.
struct Decided {
    std::optional<Value> value;
    bool marked = false;
    // Its mark was read as not set when the request was built: a plain sync sends only such
    // values. Only this answer sets marks, so it is not set now either.
    bool unmarked = false;
};
using DecidedKeys = std::unordered_map<std::string, Decided>;

// Texts of one answer (views of its own texts, which outlive the working out), each once, found
// through an open table of their places: tens of thousands of nodes would cost as much to free
// as to make, and freed on the store's thread they are all sorted back into the allocator's
// lists by the main thread's next allocation, in one frame.
class ViewIndex {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    void reserve(std::size_t keys)
    {
        keys_.reserve(keys);
        std::size_t size = 64;
        while (size < keys * 2)
            size *= 2;
        if (size > slots_.size())
            rehash(size);
    }
    // The place of `key` (in the order the keys came), added when new (`added`).
    std::size_t insert(std::string_view key, bool& added)
    {
        if ((keys_.size() + 1) * 4 > slots_.size() * 3)
            rehash(std::max<std::size_t>(64, slots_.size() * 2));
        std::uint32_t& slot = slots_[slot_of(key)];
        added = slot == 0;
        if (added) {
            keys_.push_back(key);
            slot = static_cast<std::uint32_t>(keys_.size());
        }
        return slot - 1;
    }
    std::size_t find(std::string_view key) const
    {
        if (slots_.empty())
            return kNone;
        const std::uint32_t slot = slots_[slot_of(key)];
        return slot == 0 ? kNone : slot - 1;
    }
    void clear()
    {
        keys_.clear();
        std::fill(slots_.begin(), slots_.end(), 0);
    }

private:
    std::size_t slot_of(std::string_view key) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = std::hash<std::string_view>{}(key) & mask;; i = (i + 1) & mask)
            if (slots_[i] == 0 || keys_[slots_[i] - 1] == key)
                return i;
    }
    void rehash(std::size_t size)
    {
        slots_.assign(size, 0);
        const std::size_t mask = size - 1;
        for (std::size_t n = 0; n < keys_.size(); ++n) {
            std::size_t i = std::hash<std::string_view>{}(keys_[n]) & mask;
            while (slots_[i] != 0)
                i = (i + 1) & mask;
            slots_[i] = static_cast<std::uint32_t>(n + 1);
        }
    }
    std::vector<std::string_view> keys_;
    // 0 for an empty slot, else the place of the key plus one.
    std::vector<std::uint32_t> slots_;
};

// The same for the entries of one answer worked out ahead: the states lie in one vector, in
// the order of their keys' places.
class DecidedTable {
public:
    void reserve(std::size_t keys)
    {
        index_.reserve(keys);
        states_.reserve(keys);
    }
    // The state of `key`, empty when the key is new (`first`). Valid until the next call.
    Decided& at(std::string_view key, bool& first)
    {
        const std::size_t place = index_.insert(key, first);
        if (first)
            states_.emplace_back();
        return states_[place];
    }

private:
    ViewIndex index_;
    std::vector<Decided> states_;
};

// What the request sent for `key` as the value it was read as, when the text tells it exactly and
// the key has not been written since: decide needs no second read of it then.
std::optional<Value> sent_value(const SyncUpload& upload, const std::string& key)
{
    if (key.empty() || PlatformState::get().valuesChangedDuringSync.contains(key))
        return std::nullopt;
    const auto sent = upload.values.find(key);
    if (sent == upload.values.end())
        return std::nullopt;
    const std::string& text = sent->second;
    switch (key.back()) {
    case 'i':
        if (const auto v = engine::parse_int32(text, engine::IntegerText::Exact))
            return Value(*v);
        return std::nullopt;
    case 'f': {
        // The text is the shortest that reads back as the value; only an infinity or NaN,
        // sent as "0.0", is not told apart from 0.
        float v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc{} || end != text.data() + text.size() || v == 0 || ZomiqRequests::FloatText(v) != text)
            return std::nullopt;
        return Value(v);
    }
    case 's':
        return Value(text);
    default:
        return std::nullopt;
    }
}

// After a full sync the server's value is stored and marked; after a plain one only an equal
// value is marked. An unchanged value is not written again, and a mark already set not either
// (most are set already, and a read costs less than a write). `log` is false when an entry is
// decided a second time.
// `known` is what the entries decided before this one hold for its key.
MergeEntry decide(const GameDataModel& e, bool isFull, Decided& known, bool log)
{
    MergeEntry out;
    if (e.key.empty())
        return out;
    if (!ServerAnswerHandler::IsMergeableKey(e.key)) {
        if (log)
            engine::log_warning("the sync answer's saved value \"" + e.key + "\" is not one the server may write");
        return out;
    }
    const std::string& k = e.key;
    std::optional<Value> value;
    switch (k.back()) {
    // Parsed before the message is made: nearly every value parses.
    case 'i':
        if (const auto v = engine::parse_int32(e.value))
            value = *v;
        else if (log)
            (void)whole_number(e.value, "value of " + k);
        break;
    case 'f':
        if (const auto v = engine::parse_double(e.value))
            value = static_cast<float>(*v);
        else if (log)
            (void)number(e.value, "value of " + k);
        break;
    case 's':
        value = e.value;
        break;
    default:
        // The confirmed wallet parts: the server's value, always.
        out.listed = true;
        out.rows.SetString(k, e.value);
        known.value = e.value;
        return out;
    }
    if (!value)
        return out;
    out.listed = true;
    if (!known.value) {
        switch (k.back()) {
        case 'i': known.value = SafeVar::GetInt(k, 0); break;
        case 'f': known.value = SafeVar::GetFloat(k, 0); break;
        default: known.value = SafeVar::GetString(k, ""); break;
        }
    }
    const bool same = *known.value == *value;
    if (isFull && !same) {
        std::visit([&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>)
                out.rows.SetInt(k, v);
            else if constexpr (std::is_same_v<T, float>)
                (void)out.rows.SetFloat(k, v);
            else
                out.rows.SetString(k, v);
        }, *value);
        known.value = value;
    }
    if (isFull || same) {
        const std::string mark = k + "isSynced";
        if (!known.marked && (known.unmarked || SafeVar::GetString(mark, "false") != "true")) {
            // A stored mark keeps its factor: the answer that marks a thousand values writes
            // two rows for each, not three.
            const int factor = active_prefs().get_int(mark + std::string(kFactorSuffix), 0);
            if (factor > 0)
                out.rows.SetStringUnderFactor(mark, "true", factor);
            else
                out.rows.SetString(mark, "true");
        }
        known.marked = true;
    }
    return out;
}

MergeEntry decide(const GameDataModel& e, bool isFull, DecidedKeys& decided, bool log)
{
    // An entry the server may not write is refused before anything is looked at.
    if (e.key.empty() || !ServerAnswerHandler::IsMergeableKey(e.key)) {
        Decided none;
        return decide(e, isFull, none, log);
    }
    return decide(e, isFull, decided[e.key], log);
}

// The stored delta after the answer: what was added since the request was built.
void confirm_wallet(const SyncUpload& upload)
{
    for (const WalletCurrency* c : kWalletCurrencies) {
        const std::string key(c->deltaKey);
        const auto sent = upload.values.find(key);
        if (sent == upload.values.end())
            continue;
        const std::int64_t uploaded = engine::parse_int32(sent->second).value_or(0);
        const std::int64_t now = engine::parse_int32(SafeVar::GetString(key, "0")).value_or(0);
        const std::int64_t rest = now - uploaded;
        SafeVar::SetString(key, std::to_string(rest));
        if (rest != 0)
            ZomiqCore::ListPendingSyncKey(key);
    }
    ZomiqCore& core = ZomiqCore::get();
    for (const WalletCurrency* c : kWalletCurrencies)
        core.*c->addedDuringSync = 0;
}

void store_confirmed_wallet(const MainModel& d)
{
    if (!d.user_data) {
        engine::log_error("the sync answer has no user record; the confirmed wallet stays");
        return;
    }
    if (number(d.user_data->c1, "gem balance"))
        SafeVar::SetString(kGemCurrency.confirmedKey, d.user_data->c1);
    if (number(d.user_data->c2, "umoney balance"))
        SafeVar::SetString(kUMoneyCurrency.confirmedKey, d.user_data->c2);
}

void store_caps(const MainModel& d)
{
    if (!d.game_info || d.game_info->id.empty())
        return;
    const GameInfoModel& g = *d.game_info;
    if (!number(g.max_c0, "umoney cap") || !number(g.max_c1, "gem cap") || !number(g.max_c2, "coin cap"))
        return;
    // The server's c2 is the coin cap and its c0 the umoney cap.
    ServerAnswerHandler::maxCoin = g.max_c2;
    ServerAnswerHandler::maxGem = g.max_c1;
    ServerAnswerHandler::maxUMoney = g.max_c0;
    SafeVar::SetString("ZQDataMaxCoin", g.max_c2);
    SafeVar::SetString("ZQDataMaxGEM", g.max_c1);
    SafeVar::SetString("ZQDataMaxUMoney", g.max_c0);
}

// After a full sync the list holds what the server returned plus what changed since the
// request was built (set again, or listed only after it), so nothing set in flight is lost. A
// wallet's delta is listed again by the wallet's own confirmation, when something is left of it.
bool stays_listed_after_full_sync(const std::string& key, const SyncUpload& upload)
{
    const bool wallet = std::any_of(kWalletCurrencies.begin(), kWalletCurrencies.end(),
        [&](const WalletCurrency* c) { return c->deltaKey == key; });
    return !key.empty() && !wallet
        && (!upload.values.contains(key) || PlatformState::get().valuesChangedDuringSync.contains(key));
}

void relist_after_full_sync(const SyncUpload& upload)
{
    std::vector<std::string> kept;
    for (const auto& key : ZomiqCore::GetPendingSyncKeys())
        if (stays_listed_after_full_sync(key, upload))
            kept.push_back(key);
    (void)PlatformState::get().pendingSyncKeys.assign("");
    // Through its copy in memory: inside the answer's transaction the list is written once.
    PendingSyncKeys& listed = PlatformState::get().pendingSyncKeys;
    for (const auto& key : kept)
        (void)listed.add(key);
}

// The unsent lists lose exactly the entries the request carried; scores set meanwhile stay.
void confirm_unsent_scores(const SyncUpload& upload)
{
    for (const auto& [type, sent] : upload.scores) {
        auto rest = ScoreLists::All(kUnsentScores, type);
        for (const auto& e : sent)
            if (auto at = std::find(rest.begin(), rest.end(), e); at != rest.end())
                rest.erase(at);
        ScoreLists::Rewrite(kUnsentScores, type, rest);
    }
    std::string types;
    for (const auto& type : ScoreLists::Types(kUnsentScores))
        if (SafeVar::GetInt(std::string(kUnsentScores) + type + "lastkey", 0) > 0)
            types += type + "/";
    SafeVar::SetString(std::string(kUnsentScores) + "TYPES", types);
}

void store_server_scores(const std::vector<ScoresTypesModel>& groups)
{
    for (const auto& group : groups) {
        std::vector<std::pair<std::string, std::vector<ScoreEntry>>> byType;
        for (const auto& e : group.type) {
            const auto value = whole_number(e.score, "score");
            if (!value)
                continue;
            auto at = std::find_if(byType.begin(), byType.end(), [&](const auto& t) { return t.first == e.type; });
            if (at == byType.end())
                at = byType.insert(byType.end(), {e.type, {}});
            at->second.push_back({*value, 0});
        }
        for (auto& [type, entries] : byType) {
            ScoreLists::ListType(kShownScores, type);
            ScoreLists::Rewrite(kShownScores, type, std::move(entries));
        }
    }
}

} // namespace

// An "OK" answer worked out ahead of its write, a slice per frame: the texts of the two caches
// with their tags, and what each saved value does. Only reads and computation: nothing of it is
// stored until the answer is applied, in one transaction.
struct PreparedSyncAnswer {
    const Result* answer = nullptr;
    // The request the answer is for: what it sent is known without reading it again.
    const SyncUpload* upload = nullptr;
    bool isFull = false;
    // The answer passed its integrity test when the working out began: a digest of the whole
    // answer is not made twice.
    bool tagPassed = false;
    bool texts = false;
    SafeVarWrites gameInfo;
    SafeVarWrites userInfo;
    std::vector<MergeEntry> entries;
    DecidedTable decided;

    bool done(const MainModel& d) const { return texts && !userInfo.empty() && entries_done(d); }
    bool entries_done(const MainModel& d) const { return !d.game_data || entries.size() == d.game_data->size(); }

    // One slice: the texts first, then saved values until the slice is over (all of them with
    // no slice); true when all is prepared. The user record's text is made apart from its saved
    // values, which are written out with their slices: a thousand of them take as long to write
    // as the rest of a slice.
    bool step(const MainModel& d, Slice* slice)
    {
        if (!texts) {
            if (d.game_info)
                gameInfo.SetString(names::SavedGameInfo, "{\"game_info\":" + engine::write_json(*d.game_info) + "}");
            start_user_text(d);
            texts = true;
        } else if (d.game_data) {
            const auto& all = *d.game_data;
            if (entries.empty()) {
                entries.reserve(all.size());
                decided.reserve(all.size());
            }
            const std::size_t written = userText_.size();
            active_prefs().batch([&] {
                while (entries.size() < all.size() && !(slice && slice->over())) {
                    const GameDataModel& e = all[entries.size()];
                    bool first = false;
                    Decided& known = decided.at(e.key, first);
                    if (first && upload)
                        if (auto sent = sent_value(*upload, e.key)) {
                            known.value = std::move(sent);
                            known.unmarked = !upload->isFull;
                        }
                    if (valuesAt_ != std::string::npos) {
                        userText_ += entries.empty() ? '[' : ',';
                        append_entry_json(userText_, e);
                    }
                    entries.push_back(decide(e, isFull, known, true));
                }
            });
            userTag_->append(std::string_view(userText_).substr(written));
        }
        if (entries_done(d) && userInfo.empty()) {
            if (valuesAt_ != std::string::npos) {
                const std::size_t written = userText_.size();
                if (entries.empty())
                    userText_ += '[';
                userText_ += ']';
                userText_ += userTail_;
                userTag_->append(std::string_view(userText_).substr(written));
            }
            userInfo.SetStringTagged(names::UserInfoSaved, std::move(userText_), *userTag_);
            userText_ = std::string();
            userTail_ = std::string();
            userTag_.reset();
        }
        return done(d);
    }

private:
    // The saved values' place in the user record's text while they are written out apart. Within
    // a text value a quote is always escaped, so only the member itself reads so.
    static constexpr std::string_view kNoValues = "\"game_data\":[]";

    // The user record's text up to its saved values, which the slices then write out after it
    // into room reserved for them all (a text of megabytes copied as it grows would overrun a
    // slice), its tag made as it grows.
    void start_user_text(const MainModel& d)
    {
        std::string text = cached_user_text(d);
        userTag_.emplace();
        valuesAt_ = d.game_data ? text.find(kNoValues) : std::string::npos;
        if (valuesAt_ == std::string::npos) {
            userText_ = std::move(text);
        } else {
            // The member's name is kept; its empty list is left out until the values are in.
            const std::size_t open = valuesAt_ + kNoValues.size() - 2;
            userText_.reserve(text.size() + values_size(*d.game_data));
            userText_.assign(text, 0, open);
            userTail_.assign(text, valuesAt_ + kNoValues.size());
        }
        userTag_->append(userText_);
    }

    // The length of the values as append_entry_json writes them, with their separators: more
    // only for texts it has to escape.
    static std::size_t values_size(const std::vector<GameDataModel>& all)
    {
        constexpr std::size_t kPerEntry = std::string_view("{\"id\":\"\",\"key\":\"\",\"value\":\"\",\"date\":\"\"},").size();
        std::size_t size = 2;
        for (const auto& e : all)
            size += kPerEntry + e.id.size() + e.key.size() + e.value.size() + e.date.size();
        return size;
    }

    // The cached user record keeps no secret: the token lives under its own key.
    static std::string cached_user_text(const MainModel& d)
    {
        // Every field the text holds but the saved values, which are written out apart: copying
        // tens of thousands of them only to drop them would cost a frame.
        MainModel cached;
        std::apply(
            [&](const auto&... field) {
                ((std::string_view(field.name) != "game_data" ? void(cached.*field.member = d.*field.member) : void()),
                    ...);
            },
            MainModel::fields());
        cached.token.clear();
        if (cached.user_data) {
            cached.user_data->password.clear();
            cached.user_data->token.clear();
        }
        if (d.game_data)
            cached.game_data.emplace();
        return engine::write_json(cached);
    }

    std::string userText_;
    std::size_t valuesAt_ = std::string::npos;
    // What follows the saved values in the record's text.
    std::string userTail_;
    std::optional<SafeVarTextTag> userTag_;
};

namespace {

// The merge of the answer's saved values: prepared entries as they were decided, except those
// of keys changed since the sync was sent, which are decided again now.
void merge_game_data(const std::vector<GameDataModel>& all, bool isFull, PreparedSyncAnswer* prepared)
{
    const auto& changed = PlatformState::get().valuesChangedDuringSync;
    // Through its copy in memory: inside the answer's transaction the list is written once.
    PendingSyncKeys& listed = PlatformState::get().pendingSyncKeys;
    SafeVarWrites rows;
    DecidedKeys decidedNow;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const bool fresh = !prepared || changed.contains(all[i].key);
        MergeEntry again;
        MergeEntry& e = fresh ? (again = decide(all[i], isFull, decidedNow, !prepared)) : prepared->entries[i];
        if (e.listed)
            (void)listed.add(all[i].key);
        // Each entry is written once: its rows are taken, not copied.
        rows.append(std::move(e.rows));
    }
    if (auto stored = std::move(rows).store(); !stored)
        throw std::runtime_error("the saved values could not be stored: " + stored.error().message);
}

// The answer's saved values made ready for the store's thread a slice per frame ahead of the
// write, out of sight until the write: their rows, and what they do to the list of values
// waiting. The write then does only what changed since (values set in flight), so its frame
// costs the same however many values the answer holds.
struct StagedAnswer {
    static constexpr std::size_t kNotStaged = static_cast<std::size_t>(-1);
    // Entries (or listed keys) per step of a slice: staging one costs a tenth of deciding it.
    static constexpr int kPerStep = 16;

    engine::PrefsStore::StagedRows rows;
    // Per entry, its group of rows, or kNotStaged for an entry whose key changed in flight
    // before its turn (decided again at the write, as those changed later are).
    std::vector<std::size_t> groups;
    // The entries of each key, for the keys changed in flight: per key's place its latest entry,
    // and per entry the one of its key before it, each plus one (0 for none).
    ViewIndex keysOfEntries;
    std::vector<std::uint32_t> latestEntryOf;
    std::vector<std::uint32_t> earlierEntryOf;
    // A plain sync: the listed keys the list did not hold yet, in the answer's order.
    std::vector<std::string_view> toList;

    // The list after the answer: after a full sync as relist_after_full_sync and the merge
    // leave it, for the values changed in flight when it was made (a set that only grows while
    // the sync flies, so its size tells whether it still holds); after a plain one the list as
    // it was and toList.
    std::string listed;
    std::size_t listedFor = 0;
    std::string before;
    std::size_t beforeAt = 0;
    // Views of `before` and of the answer's keys.
    ViewIndex inList;
    std::size_t listedEntries = 0;
    bool listStarted = false;
    bool listDone = false;
    // The entries decided again at the write, their staged rows left out.
    std::vector<std::size_t> again;

    bool entries_done(const MainModel& d) const { return !d.game_data || groups.size() == d.game_data->size(); }
    bool done(const MainModel& d) const { return entries_done(d) && listDone; }

    bool add_to_list(std::string_view key)
    {
        bool added = false;
        inList.insert(key, added);
        if (!added)
            return false;
        listed += kListSeparator;
        listed += key;
        return true;
    }

    // One slice of the list: the keys of the list the answer keeps (all of them after a plain
    // sync), then the answer's.
    void step_list(const MainModel& d, const SyncUpload& upload, Slice& slice)
    {
        const auto& changed = PlatformState::get().valuesChangedDuringSync;
        if (!listStarted) {
            listStarted = true;
            before = PlatformState::get().pendingSyncKeys.text();
            listedFor = changed.size();
            const auto first = before.find(kListSeparator);
            beforeAt = first == std::string::npos ? before.size() : first + 1;
        }
        while (beforeAt < before.size() && !slice.over()) {
            for (int n = 0; n < kPerStep && beforeAt < before.size(); ++n) {
                const auto end = std::min(before.find(kListSeparator, beforeAt), before.size());
                const std::string_view key = std::string_view(before).substr(beforeAt, end - beforeAt);
                beforeAt = end + 1;
                if (key.empty())
                    continue;
                if (!upload.isFull || stays_listed_after_full_sync(std::string(key), upload))
                    add_to_list(key);
            }
        }
        if (beforeAt < before.size())
            return;
        const std::size_t all = d.game_data ? d.game_data->size() : 0;
        while (listedEntries < groups.size() && !slice.over()) {
            for (int n = 0; n < kPerStep && listedEntries < groups.size(); ++n) {
                const std::size_t i = listedEntries++;
                if (listedAnswer[i] && add_to_list((*d.game_data)[i].key) && !upload.isFull)
                    toList.push_back((*d.game_data)[i].key);
            }
        }
        listDone = listedEntries == all && groups.size() == all;
    }
    // Per entry, whether it lists its key (for the full sync's list).
    std::vector<bool> listedAnswer;
};

// One slice of the staging: each entry's rows as the working out decided them.
void stage_entries(const MainModel& d, PreparedSyncAnswer& prepared, StagedAnswer& staged, Slice& slice)
{
    if (!d.game_data)
        return;
    const auto& all = *d.game_data;
    const auto& changed = PlatformState::get().valuesChangedDuringSync;
    engine::PrefsStore& prefs = active_prefs();
    if (staged.groups.empty()) {
        // A value's rows and its mark's: three or four rows an entry.
        staged.rows.reserve(all.size() * 4);
        staged.groups.reserve(all.size());
        staged.keysOfEntries.reserve(all.size());
        staged.latestEntryOf.reserve(all.size());
        staged.earlierEntryOf.reserve(all.size());
        staged.listedAnswer.reserve(all.size());
        staged.inList.reserve(2 * all.size());
    }
    // No batch around it: a batch would wait for another connection's lock, and staging
    // writes nothing. Nor a read of the list per entry: the list is read once, by step_list.
    while (staged.groups.size() < all.size() && !slice.over()) {
        for (int n = 0; n < StagedAnswer::kPerStep && staged.groups.size() < all.size(); ++n) {
            const std::size_t i = staged.groups.size();
            const std::string& key = all[i].key;
            MergeEntry& e = prepared.entries[i];
            bool added = false;
            const std::size_t place = staged.keysOfEntries.insert(key, added);
            if (added)
                staged.latestEntryOf.push_back(0);
            staged.earlierEntryOf.push_back(std::exchange(staged.latestEntryOf[place], static_cast<std::uint32_t>(i + 1)));
            staged.listedAnswer.push_back(e.listed);
            if (changed.contains(key)) {
                staged.groups.push_back(StagedAnswer::kNotStaged);
                continue;
            }
            staged.groups.push_back(prefs.stage(staged.rows, [&] { (void)std::move(e.rows).store(); }));
            // Its emptied rows go now, among the allocations of the slice, not with the rest.
            e.rows = SafeVarWrites();
        }
    }
}

// The full sync's list, as staged; made again now when values changed in flight since, or the
// list did (a key listed without a saved value, as a daily gift's total is).
void relist_staged(const MainModel& d, const SyncUpload& upload, StagedAnswer& staged)
{
    PendingSyncKeys& list = PlatformState::get().pendingSyncKeys;
    if (staged.listedFor != PlatformState::get().valuesChangedDuringSync.size() || list.text() != staged.before) {
        staged.listed.clear();
        staged.inList.clear();
        staged.before.clear();
        staged.beforeAt = 0;
        staged.listedEntries = 0;
        staged.listStarted = staged.listDone = false;
        // No slice: all of it now.
        SliceBudget unbounded;
        unbounded.per_frame = std::chrono::nanoseconds::max();
        unbounded.stride = std::numeric_limits<int>::max();
        Slice all(unbounded);
        while (!staged.listDone)
            staged.step_list(d, upload, all);
    }
    if (staged.listed != list.text())
        (void)list.assign(std::move(staged.listed));
}

// The staged rows of keys changed in flight are left out, to be decided again by merge_staged.
void leave_out_changed(StagedAnswer& staged)
{
    for (const auto& key : PlatformState::get().valuesChangedDuringSync) {
        const std::size_t place = staged.keysOfEntries.find(key);
        if (place == ViewIndex::kNone)
            continue;
        for (std::uint32_t e = staged.latestEntryOf[place]; e != 0; e = staged.earlierEntryOf[e - 1])
            staged.again.push_back(e - 1);
    }
    std::sort(staged.again.begin(), staged.again.end());
    for (const std::size_t i : staged.again)
        if (staged.groups[i] != StagedAnswer::kNotStaged)
            staged.rows.drop(staged.groups[i]);
}

// The merge of a staged answer: the staged rows stand, and the entries left out are decided
// again now, in the answer's order.
void merge_staged(const std::vector<GameDataModel>& all, bool isFull, StagedAnswer& staged)
{
    PendingSyncKeys& listed = PlatformState::get().pendingSyncKeys;
    SafeVarWrites rows;
    DecidedKeys decidedNow;
    for (const std::size_t i : staged.again) {
        MergeEntry e = decide(all[i], isFull, decidedNow, false);
        if (e.listed)
            (void)listed.add(all[i].key);
        rows.append(std::move(e.rows));
    }
    for (const auto& key : staged.toList)
        (void)listed.add(key);
    if (auto stored = std::move(rows).store(); !stored)
        throw std::runtime_error("the saved values could not be stored: " + stored.error().message);
}

// IsVersionAccepted of an answer's data, without copying it into an answer (it holds every
// saved value); `log` false tests it again quietly.
bool version_accepted(const MainModel* d, bool log)
{
    if (!d || !d->game_info) {
        if (log)
            engine::log_warning("the sync answer has no game record; the version is not tested");
        return true;
    }
    const GameInfoModel& g = *d->game_info;
    ZomiqCore& core = ZomiqCore::get();
    core.downloadUrl = g.download_url;
    const auto least = log ? number(g.min_version, "min_version") : engine::parse_double(g.min_version);
    return !least || *least <= core.Version;
}

void apply_answer(const MainModel& d, SyncUpload& upload, PreparedSyncAnswer& prepared,
    ServerLink::SyncApplied& applied, StagedAnswer* staged = nullptr)
{
    ZomiqCore& core = ZomiqCore::get();
    const bool credentials = upload.carriedCredentials && Zomiq::IsLoggedIn();

    // A logged-in user's answer is tested before anything of it is applied.
    // Staged rows are given only to an answer that gets as far as its merge (see WriteSyncAnswer).
    if (staged && !(credentials && prepared.tagPassed && d.game_data))
        throw std::logic_error("staged rows for an answer that stores no saved values");
    if (credentials && !prepared.tagPassed && !ServerAnswerHandler::IsSyncTagValid()) {
        engine::log_error("the sync answer failed its integrity test; the stored data is erased");
        upload.stopped = true;
        applied = {false, false};
        ZomiqCore::DeleteAllPrefs();
        request_app_quit();
        return;
    }

    if (!version_accepted(&d, true)) {
        if (staged)
            throw std::logic_error("staged rows for an answer that stores no saved values");
        upload.stopped = true;
        applied = {false, false};
        Zomiq::ShowMessageDialog(Zomiq::translate("124", 20), "", {}, Zomiq::translate("ok", 0), Zomiq::UpdateVersion);
        return;
    }

    (void)std::move(prepared.gameInfo).store();
    if (d.Events_Saved)
        EventCountQueue::SubtractEventCounts(upload.events);
    (void)std::move(prepared.userInfo).store();

    if (!credentials) {
        for (const WalletCurrency* c : kWalletCurrencies)
            core.*c->addedDuringSync = 0;
        return;
    }

    core.loadedGifts = d.gifts;
    if (!core.pendingUsername.empty())
        SafeVar::SetString(names::UserUsername, core.pendingUsername);
    if (!core.pendingPassword.empty())
        StorePasswordHash(core.pendingPassword);
    if (upload.isFull) {
        if (staged)
            relist_staged(d, upload, *staged);
        else
            relist_after_full_sync(upload);
    }
    if (d.game_data) {
        PlatformState::get().pendingSyncKeys.marks_rewritten();
        if (staged)
            merge_staged(*d.game_data, upload.isFull, *staged);
        else
            merge_game_data(*d.game_data, upload.isFull, &prepared);
        store_caps(d);
    }
    StoreLoginToken(d.token);
    confirm_wallet(upload);
    store_confirmed_wallet(d);
    if (d.Scores && !d.Scores->empty()) {
        confirm_unsent_scores(upload);
        store_server_scores(*d.Scores);
    }
    core.isFullSync = false;
}

} // namespace


bool ServerAnswerHandler::IsVersionAccepted(const Result& answer)
{
    return version_accepted(answer.data ? &*answer.data : nullptr, true);
}

bool ServerAnswerHandler::IsSyncTagValid()
{
    const ZomiqCore& core = ZomiqCore::get();
    if (core.syncAnswerTag.size() != kTagLength)
        return false;
    const std::string expected
        = ZomiqCore::Md5Hex(core.syncAnswerBody + BuiltInKeys::get().SecretKey).substr(0, kTagLength);
    return engine::constant_time_equal(core.syncAnswerTag, expected);
}

bool ServerAnswerHandler::IsMergeableKey(std::string_view key)
{
    if (key.empty() || key.find('/') != std::string_view::npos)
        return false;
    for (auto suffix : kProtectedSuffixes)
        if (ends_with(key, suffix))
            return false;
    for (auto prefix : kPlatformPrefixes)
        if (key.starts_with(prefix))
            return false;
    if (std::find(kPlatformKeys.begin(), kPlatformKeys.end(), key) != kPlatformKeys.end())
        return false;
    if (key == kCoinCurrency.confirmedKey || key == kTicketCurrency.confirmedKey)
        return true;
    const char last = key.back();
    return last == 'i' || last == 's' || last == 'f';
}

void ServerAnswerHandler::MergeGameData(const std::vector<GameDataModel>& entries, bool isFull)
{
    active_prefs().batch([&] { merge_game_data(entries, isFull, nullptr); });
}

ServerLink::SyncApplied ServerAnswerHandler::ApplySyncAnswer(const Result& answer)
{
    ZomiqCore& core = ZomiqCore::get();
    // An answer to a request this code did not build carried nothing to confirm.
    auto upload = PlatformState::get().syncUpload;
    if (!upload) {
        upload = std::make_shared<SyncUpload>();
        upload->isFull = core.isFullSync;
        upload->carriedCredentials = Zomiq::IsLoggedIn();
    }
    if (!answer.data) {
        engine::log_error("the sync answer holds no data; nothing is applied");
        return {false, true};
    }
    if (upload->written && upload->writtenFor == &answer) {
        const ServerLink::SyncApplied written = *upload->written;
        upload->written.reset();
        upload->writtenFor = nullptr;
        return written;
    }
    const MainModel& d = *answer.data;
    std::shared_ptr<PreparedSyncAnswer> prepared = std::move(upload->prepared);
    upload->prepared.reset();
    if (!prepared || prepared->answer != &answer || prepared->isFull != upload->isFull || !prepared->done(d)) {
        // Not prepared ahead: all of it now.
        prepared = std::make_shared<PreparedSyncAnswer>();
        prepared->answer = &answer;
        prepared->upload = upload.get();
        prepared->isFull = upload->isFull;
        while (!prepared->step(d, nullptr)) {
        }
    }
    ServerLink::SyncApplied applied{true, true};
    try {
        // One transaction: an answer is applied whole or not at all.
        const engine::Status stored = active_prefs().batch([&] { apply_answer(d, *upload, *prepared, applied); });
        if (!stored && applied.ok) {
            engine::log_error("the sync answer could not be stored: " + stored.error().message);
            return {false, true};
        }
    } catch (const std::exception& e) {
        engine::log_error(std::string("the sync answer could not be applied: ") + e.what());
        return {false, true};
    }
    return applied;
}

namespace {

// The answer's integrity test (IsSyncTagValid) made a piece at a time: each piece ends before a
// character's first byte, so that the pieces convert for the digest as the whole text does.
class TagDigest {
public:
    static constexpr std::size_t kPiece = 16 * 1024;

    // `body` is the sync answer's, which stays as it is while its sync is the one in flight.
    explicit TagDigest(const std::string& body) : body_(body) {}
    bool done() const { return at_ >= body_.size(); }
    void feed(Slice& slice)
    {
        while (!done() && !slice.over()) {
            std::size_t end = std::min(body_.size(), at_ + kPiece);
            while (end < body_.size() && (static_cast<unsigned char>(body_[end]) & 0xC0) == 0x80)
                ++end;
            const std::string_view piece = std::string_view(body_).substr(at_, end - at_);
            // ASCII converts to itself: most of an answer is.
            if (std::all_of(piece.begin(), piece.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                digest_.append(piece);
            else
                digest_.append(ZomiqCore::Md5HexBytes(piece));
            at_ = end;
        }
    }
    bool valid() const
    {
        const std::string& tag = ZomiqCore::get().syncAnswerTag;
        if (tag.size() != kTagLength)
            return false;
        const std::string expected
            = digest_.digest_with(ZomiqCore::Md5HexBytes(BuiltInKeys::get().SecretKey)).substr(0, kTagLength);
        return engine::constant_time_equal(tag, expected);
    }

private:
    const std::string& body_;
    std::size_t at_ = 0;
    Md5Prefix digest_;
};

} // namespace

engine::Routine ServerAnswerHandler::PrepareSyncAnswer(std::shared_ptr<const Result> answer)
{
    const auto upload = PlatformState::get().syncUpload;
    if (!upload || !answer || !answer->data || answer->result != "OK")
        co_return;
    // Nothing is worked out for an answer that will be refused whole. A long answer's digest
    // starts in the next frame (this one parsed it) and takes a slice a frame.
    const bool tested = upload->carriedCredentials && Zomiq::IsLoggedIn();
    if (tested) {
        TagDigest tag(ZomiqCore::get().syncAnswerBody);
        for (bool first = true;; first = false) {
            if (!first || ZomiqCore::get().syncAnswerBody.size() > TagDigest::kPiece) {
                co_await engine::NextFrame{};
                if (PlatformState::get().syncUpload != upload)
                    co_return;
            }
            Slice slice(ZomiqRequests::syncBudget);
            tag.feed(slice);
            if (tag.done())
                break;
        }
        if (!tag.valid())
            co_return;
    }
    auto prepared = std::make_shared<PreparedSyncAnswer>();
    prepared->answer = answer.get();
    prepared->upload = upload.get();
    prepared->tagPassed = tested;
    prepared->isFull = upload->isFull;
    bool done = false;
    while (!done && PlatformState::get().syncUpload == upload) {
        co_await engine::NextFrame{};
        Slice slice(ZomiqRequests::syncBudget);
        done = prepared->step(*answer->data, &slice);
    }
    if (!done || PlatformState::get().syncUpload != upload)
        co_return;
    upload->prepared = std::move(prepared);
    // The write gets a frame of its own.
    co_await engine::NextFrame{};
}

// Staged rows the store's rows in memory take in per step: a row costs a fraction of a
// microsecond.
constexpr std::size_t kTakenInPerStep = 64;

engine::Routine ServerAnswerHandler::WriteSyncAnswer(std::shared_ptr<const Result> answer)
{
    PlatformState& state = PlatformState::get();
    const auto upload = state.syncUpload;
    if (!upload || !answer || !answer->data || !upload->prepared || upload->prepared->answer != answer.get()
        || upload->prepared->isFull != upload->isFull || !upload->prepared->done(*answer->data)
        || upload->generation != state.sessionGeneration
        || upload->prepared->entries.size() < ZomiqRequests::backgroundWriteValues)
        co_return;
    std::shared_ptr<PreparedSyncAnswer> prepared = std::move(upload->prepared);
    upload->prepared.reset();
    engine::PrefsStore* prefs = &active_prefs();
    const MainModel& d = *answer->data;
    ServerLink::SyncApplied applied{true, true};
    auto written = [&](ServerLink::SyncApplied outcome) {
        upload->written = outcome;
        upload->writtenFor = answer.get();
    };
    // What the answer leaves behind takes milliseconds to free: the store's thread frees it
    // (the current store's: the one the answer began with may be gone).
    auto staged = std::make_shared<StagedAnswer>();
    auto release = [&] {
        active_prefs().free_later(std::move(staged));
        active_prefs().free_later(std::move(prepared));
    };
    // The saved values' rows are staged a slice a frame, out of sight; an answer refused
    // before its merge stages nothing.
    const bool merges = upload->carriedCredentials && Zomiq::IsLoggedIn() && prepared->tagPassed && d.game_data
        && version_accepted(&d, false);
    while (merges) {
        Slice slice(ZomiqRequests::syncBudget);
        stage_entries(d, *prepared, *staged, slice);
        if (staged->entries_done(d))
            staged->step_list(d, *upload, slice);
        // The write gets a frame of its own.
        co_await engine::NextFrame{};
        if (state.syncUpload != upload || upload->generation != state.sessionGeneration || prefs != &active_prefs()) {
            // Nothing of it was stored: the answer is handled as one not worked out ahead.
            release();
            co_return;
        }
        if (staged->done(d))
            break;
    }
    engine::PrefsStore::BackgroundWrite write;
    try {
        // One transaction, as in the frame it arrives in: applied whole or not at all.
        if (merges) {
            leave_out_changed(*staged);
            write = prefs->batch_in_background(std::move(staged->rows),
                [&] { apply_answer(d, *upload, *prepared, applied, staged.get()); });
        } else {
            write = prefs->batch_in_background([&] { apply_answer(d, *upload, *prepared, applied); });
        }
    } catch (const std::exception& e) {
        engine::log_error(std::string("the sync answer could not be applied: ") + e.what());
        written({false, true});
        release();
        co_return;
    }
    release();
    std::optional<engine::Status> stored;
    while (!(stored = prefs->background_outcome(write))) {
        co_await engine::NextFrame{};
        if (prefs != &active_prefs()) {
            engine::log_error("the preferences store changed while the sync answer was being stored");
            written({false, true});
            co_return;
        }
        // While the thread commits, the store's rows in memory learn the staged ones, so that
        // the next reads of the values (the next sync's) are not each a read of the file.
        Slice slice(ZomiqRequests::syncBudget);
        while (!prefs->take_in_staged_rows(kTakenInPerStep) && !slice.over()) {
        }
    }
    if (!*stored && applied.ok) {
        engine::log_error("the sync answer could not be stored: " + stored->error().message);
        applied = {false, true};
    }
    written(applied);
}
