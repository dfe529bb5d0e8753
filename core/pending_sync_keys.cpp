#include "core/pending_sync_keys.h"

#include "core/built_in_keys.h"
#include "core/core_services.h"
#include "core/safe_var.h"
#include "core/text_list.h"
#include "engine/services/prefs.h"

namespace {

std::string with(std::string_view key, std::string_view suffix)
{
    std::string out(key);
    out += suffix;
    return out;
}

} // namespace

void PendingSyncKeys::ensure_current()
{
    engine::PrefsStore& prefs = active_prefs();
    std::string stored_tag = prefs.get_string(with(kKey, kTagSuffix), "");
    // A list stored without a tag is read every time: nothing else tells when it changes. It is
    // only so before the first key is listed, when there is nothing to read.
    if (loaded_ && store_ == &prefs && !stored_tag.empty() && stored_tag == tag_)
        return;
    reload(prefs, std::move(stored_tag));
}

void PendingSyncKeys::reload(engine::PrefsStore& prefs, std::string stored_tag)
{
    // The checked read: a list changed behind the app's back fails here as it always did.
    text_ = SafeVar::GetString(kKey, "");
    factor_ = prefs.get_int(with(kKey, kFactorSuffix), 0);
    tag_ = std::move(stored_tag);
    listed_.clear();
    for (auto& key : split_list(text_))
        listed_.insert(std::move(key));
    digest_.reset();
    if (factor_ > 0) {
        digest_.append(std::to_string(factor_));
        digest_.append(text_);
    }
    store_ = &prefs;
    loaded_ = true;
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
    return listed_.contains(std::string(key));
}

engine::Status PendingSyncKeys::add(std::string_view key)
{
    ensure_current();
    std::string k(key);
    if (listed_.contains(k))
        return engine::Ok{};
    engine::PrefsStore& prefs = active_prefs();
    const std::size_t before = text_.size();
    std::string added;
    added += kListSeparator;
    added += key;
    text_ += added;
    engine::Status stored = engine::Ok{};
    std::string tag;
    if (factor_ > 0) {
        // Rewritten under the factor it is stored with, so the tag extends the running digest.
        tag = digest_.digest_with(added + BuiltInKeys::get().SF + std::string(kKey));
        stored = prefs.batch([&] {
            prefs.set_string(kKey, text_);
            prefs.set_string(with(kKey, kTagSuffix), tag);
        });
    } else {
        stored = SafeVar::SetString(kKey, text_);
    }
    if (!stored) {
        text_.resize(before);
        return stored;
    }
    listed_.insert(std::move(k));
    if (factor_ > 0) {
        digest_.append(added);
        tag_ = std::move(tag);
    } else {
        reload(prefs, prefs.get_string(with(kKey, kTagSuffix), ""));
    }
    return engine::Ok{};
}
