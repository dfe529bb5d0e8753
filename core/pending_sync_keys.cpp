#include "core/pending_sync_keys.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "core/core_services.h"
#include "core/safe_var.h"
#include "core/text_list.h"
#include "engine/services/crypto.h"
#include "engine/services/prefs.h"

namespace {

std::string with(std::string_view key, std::string_view suffix)
{
    std::string out(key);
    out += suffix;
    return out;
}

} // namespace

void PendingSyncKeys::Elements::clear()
{
    slots_.clear();
    count_ = 0;
}

std::size_t PendingSyncKeys::Elements::slot_of(const std::string& text, std::string_view element) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = std::hash<std::string_view>{}(element) & mask;; i = (i + 1) & mask) {
        const Place& place = slots_[i];
        if (place.at == kNone || std::string_view(text).substr(place.at, place.size) == element)
            return i;
    }
}

bool PendingSyncKeys::Elements::contains(const std::string& text, std::string_view element) const
{
    return !slots_.empty() && slots_[slot_of(text, element)].at != kNone;
}

void PendingSyncKeys::Elements::add(const std::string& text, std::size_t at, std::size_t size)
{
    // A stored text is far below 4 GB (SQLite keeps at most 1 GB in a value).
    if (at + size >= kNone)
        throw std::length_error("the list of values waiting for the sync is too long to index");
    if ((count_ + 1) * 2 > slots_.size())
        grow(text);
    Place& place = slots_[slot_of(text, std::string_view(text).substr(at, size))];
    if (place.at != kNone)
        return;
    place = {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(size)};
    ++count_;
}

void PendingSyncKeys::Elements::grow(const std::string& text)
{
    std::vector<Place> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(16, old.size() * 2), Place{});
    for (const Place& place : old)
        if (place.at != kNone)
            slots_[slot_of(text, std::string_view(text).substr(place.at, place.size))] = place;
}

void PendingSyncKeys::ensure_current()
{
    engine::PrefsStore& prefs = active_prefs();
    // A store that did not watch the list yet (another one, maybe at the same address) has counts
    // of its own.
    bool unwatched = prefs.watch(kKey);
    unwatched = prefs.watch(with(kKey, kFactorSuffix)) || unwatched;
    unwatched = prefs.watch(with(kKey, kTagSuffix)) || unwatched;
    // The store's copy is behind on purpose until the batch commits.
    if (flush_pending_ && store_ == &prefs && !unwatched)
        return;
    if (loaded_ && store_ == &prefs && !unwatched && prefs.watched_version() == version_)
        return;
    reload(prefs, prefs.get_string(with(kKey, kTagSuffix), ""));
}

// The listed keys and the running digest, from the text and factor as they now stand.
void PendingSyncKeys::index_text()
{
    listed_.clear();
    for (std::size_t start = 0;;) {
        const auto at = text_.find(kListSeparator, start);
        const std::size_t end = at == std::string::npos ? text_.size() : at;
        listed_.add(text_, start, end - start);
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
    digest_.reset();
    if (factor_ > 0) {
        digest_.emplace(factor_);
        digest_->append(text_);
    }
}

void PendingSyncKeys::reload(engine::PrefsStore& prefs, std::string stored_tag)
{
    // The checked read: a list changed behind the app's back fails here as it always did.
    factor_ = prefs.get_int(with(kKey, kFactorSuffix), 0);
    if (factor_ > 0) {
        // The tag's text begins with the factor and the list, which the running digest holds
        // anyway: the list of a long history is digested once, not twice.
        text_ = prefs.get_string(kKey, "");
        index_text();
        const std::string expected = digest_->finish(kKey);
        if (!engine::constant_time_equal(prefs.get_string(with(kKey, kTagSuffix), expected), expected))
            SafeVar::OnFail(kKey);
    } else {
        text_ = SafeVar::GetString(kKey, "");
        index_text();
    }
    tag_ = std::move(stored_tag);
    store_ = &prefs;
    loaded_ = true;
    flush_pending_ = false;
    version_ = prefs.watched_version();
}

std::vector<std::string> PendingSyncKeys::keys()
{
    ensure_current();
    auto keys = split_list(text_);
    keys.erase(keys.begin());
    return keys;
}

const std::string& PendingSyncKeys::text()
{
    ensure_current();
    return text_;
}

bool PendingSyncKeys::contains(std::string_view key)
{
    ensure_current();
    return listed_.contains(text_, key);
}

engine::Status PendingSyncKeys::add(std::string_view key)
{
    ensure_current();
    if (listed_.contains(text_, key))
        return engine::Ok{};
    std::string added;
    added += kListSeparator;
    added += key;
    text_ += added;
    listed_.add(text_, text_.size() - key.size(), key.size());
    if (digest_)
        digest_->append(added);
    return store_list();
}

namespace {

constexpr std::string_view kMarkSuffix = "isSynced";
// A mark is a protected text: its factor, its value and its tag, each moving the count once.
constexpr std::uint64_t kRowsOfAMark = 3;

} // namespace

engine::PrefsStore& PendingSyncKeys::marks_store()
{
    engine::PrefsStore& prefs = active_prefs();
    // Any write of a mark's value, factor or tag moves the count, whoever makes it. A store that
    // did not watch them yet (another one, maybe at the same address) has counts of its own.
    bool unwatched = prefs.watch_ending(kMarkSuffix);
    unwatched = prefs.watch_ending(with(kMarkSuffix, kFactorSuffix)) || unwatched;
    unwatched = prefs.watch_ending(with(kMarkSuffix, kTagSuffix)) || unwatched;
    if (marks_store_ != &prefs || unwatched) {
        false_marks_.clear();
        current_marks_ = 0;
        marks_store_ = &prefs;
        own_marks_at_ = 0;
    }
    return prefs;
}

bool PendingSyncKeys::marked_unsynced(std::string_view key)
{
    engine::PrefsStore& prefs = marks_store();
    const auto known = false_marks_.find(std::string(key));
    if (known == false_marks_.end() || known->second.era != era_)
        return false;
    const std::uint64_t now = prefs.watched_ending_version();
    if (now == own_marks_at_ || now == known->second.seen_at)
        return true;
    if (prefs.get_string(with(with(key, kMarkSuffix), kTagSuffix), "") != known->second.tag) {
        false_marks_.erase(known);
        --current_marks_;
        return false;
    }
    known->second.seen_at = now;
    return true;
}

void PendingSyncKeys::marks_rewritten()
{
    ++era_;
    current_marks_ = 0;
    own_marks_at_ = 0;
}

engine::Status PendingSyncKeys::mark_unsynced(std::string_view key)
{
    if (marked_unsynced(key))
        return engine::Ok{};
    engine::PrefsStore& prefs = marks_store();
    const std::string mark = with(key, kMarkSuffix);
    const std::uint64_t before = prefs.watched_ending_version();
    if (current_marks_ == 0)
        own_marks_at_ = before; // none known, none to doubt
    engine::Status stored = SafeVar::SetString(mark, "false");
    if (!stored)
        return stored;
    const std::uint64_t after = prefs.watched_ending_version();
    // The count moved by this write alone: the other marks known here still stand.
    if (before == own_marks_at_ && after == before + kRowsOfAMark)
        own_marks_at_ = after;
    auto [known, added] = false_marks_.try_emplace(std::string(key));
    if (added || known->second.era != era_)
        ++current_marks_;
    known->second = FalseMark{SafeVar::string_tag(mark, "false", SafeVar::last_factor()), after, era_};
    return stored;
}

engine::Status PendingSyncKeys::assign(std::string text)
{
    ensure_current();
    text_ = std::move(text);
    index_text();
    return store_list();
}

engine::Status PendingSyncKeys::store_list()
{
    if (flush_pending_)
        return engine::Ok{};
    engine::PrefsStore& prefs = *store_;
    const bool deferred = prefs.at_commit(
        [this, generation = generation_] {
            if (generation != generation_)
                return;
            flush_pending_ = false;
            (void)write(*store_);
        },
        [this, generation = generation_] {
            // What the batch listed is gone with it.
            if (generation == generation_)
                loaded_ = flush_pending_ = false;
        });
    if (deferred) {
        flush_pending_ = true;
        return engine::Ok{};
    }
    engine::Status stored = write(prefs);
    if (!stored)
        loaded_ = false;
    return stored;
}

engine::Status PendingSyncKeys::write(engine::PrefsStore& prefs)
{
    if (factor_ == 0) {
        // The first list of this store: a fresh factor, and the digest started under it.
        engine::Status stored = SafeVar::SetString(kKey, text_);
        if (stored)
            reload(prefs, prefs.get_string(with(kKey, kTagSuffix), ""));
        return stored;
    }
    // Rewritten under the factor it is stored with, so the tag extends the running digest.
    std::string tag = digest_ ? digest_->finish(kKey) : SafeVar::string_tag(kKey, text_, factor_);
    engine::Status stored = prefs.batch([&] {
        prefs.set_string(kKey, text_);
        prefs.set_string(with(kKey, kTagSuffix), tag);
    });
    if (stored) {
        tag_ = std::move(tag);
        version_ = prefs.watched_version();
    }
    return stored;
}
