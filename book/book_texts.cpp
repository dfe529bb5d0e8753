/*
 * Finds a screen text by trying the language files first, then the storybook's own JSON in the
 * current language, then in English. The JSON is read afresh on each call that gets that far.
 */
#include "book/book_texts.h"

#include <nlohmann/json.hpp>

#include "core/zomiq.h"
#include "book/screen_kit.h"
#include "engine/core/log.h"
#include "engine/services/files.h"

namespace {

// The result points into `doc`, so callers copy the text while the document is alive.
const nlohmann::json* find(const nlohmann::json& doc, const std::string& lang, const std::string& key)
{
    if (!doc.contains(lang) || !doc.at(lang).is_object())
        return nullptr;
    const nlohmann::json& table = doc.at(lang);
    return table.contains(key) && table.at(key).is_string() ? &table.at(key) : nullptr;
}

} // namespace

std::string book_text(const std::string& key)
{
    std::string text = Zomiq::GetFromLangFile(key, false);
    // Getting the key back is taken to mean not found, so a text identical to its key also falls
    // through to the storybook's file.
    if (text != key)
        return text;
    const auto file = content_path("books/texts.json");
    auto content = engine::read_text_file(file);
    if (!content) {
        engine::log_error(file.string() + ": " + content.error().message);
        return key;
    }
    nlohmann::json doc = nlohmann::json::parse(*content, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::log_error(file.string() + ": not a JSON object");
        return key;
    }
    if (const nlohmann::json* found = find(doc, Zomiq::GetLangCode(), key))
        return found->get<std::string>();
    if (const nlohmann::json* found = find(doc, "en", key))
        return found->get<std::string>();
    return key;
}
