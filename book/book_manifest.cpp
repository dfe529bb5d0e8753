/*
 * Reads a book's manifest and the catalogue of books, and turns them into checked structs. parse
 * walks the JSON through small helpers that each fetch one field and check its form; the first
 * that fails throws a FieldError holding the field's path. load_book_manifest catches it and
 * returns an error that also names the file, so these exceptions do not reach its callers.
 * load_shelf takes the folder names from load_catalogue, loads each book in that order, and logs a
 * failed book instead of giving up.
 */
#include "book/book_manifest.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/services/files.h"

namespace {

using nlohmann::json;

// Field errors carry their path inside the manifest ("pages[2].slides[0].target").
struct FieldError {
    std::string field;
    // Worded to read on after the field: "pages[0].slides" and "is missing" join into one message.
    std::string problem;
};

// `where` is the path prefix, either empty or ending in a dot, so that adding the name gives the
// full field path. The result refers into `o`, so the document must outlive it. The object test
// comes first so that a wrong type is reported with its path too.
const json& member(const json& o, const std::string& name, const std::string& where)
{
    if (!o.is_object() || !o.contains(name))
        throw FieldError{where + name, "is missing"};
    return o.at(name);
}

std::string text(const json& o, const std::string& name, const std::string& where)
{
    const json& v = member(o, name, where);
    if (!v.is_string() || v.get<std::string>().empty())
        throw FieldError{where + name, "must be a text that is not empty"};
    return v.get<std::string>();
}

// Takes the value and its full path rather than an object and a name, so vec2 can use it on array
// elements that have no name.
float number(const json& v, const std::string& field)
{
    if (!v.is_number())
        throw FieldError{field, "must be a number"};
    return v.get<float>();
}

engine::Vec2 vec2(const json& o, const std::string& name, const std::string& where)
{
    const json& v = member(o, name, where);
    if (!v.is_array() || v.size() != 2)
        throw FieldError{where + name, "must be two numbers"};
    return {number(v[0], where + name), number(v[1], where + name)};
}

// A file inside the book's folder; every part of the name must stay inside it.
std::filesystem::path file(const std::filesystem::path& folder, const std::string& relative, const std::string& field)
{
    // The name is joined one part at a time, each checked by safe_join against the folder reached
    // so far. "img/a.png" joins "img" first, then "a.png" to that result; a refused part rejects
    // the whole name. Whether the file exists is not checked here.
    std::filesystem::path out = folder;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t slash = relative.find('/', start);
        std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        auto joined = engine::safe_join(out, part);
        if (!joined)
            throw FieldError{field, "\"" + relative + "\" is not a file name inside the book"};
        out = *joined;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return out;
}

// An absent field gives an empty map and no error. Unlike text(), this accepts empty strings as
// values.
std::map<std::string, std::string> texts(const json& o, const std::string& name, const std::string& where)
{
    std::map<std::string, std::string> out;
    if (!o.contains(name))
        return out;
    const json& v = o.at(name);
    if (!v.is_object())
        throw FieldError{where + name, "must map language codes to texts"};
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (!it.value().is_string())
            throw FieldError{where + name + "." + it.key(), "must be a text"};
        out[it.key()] = it.value().get<std::string>();
    }
    return out;
}

// Throws FieldError or a json exception on bad content, so it must be called inside
// load_book_manifest's try block.
BookManifest parse(const json& doc, const std::filesystem::path& folder)
{
    BookManifest m;
    // filename() is empty for a path that ends in a slash, so the folder must be passed without
    // one.
    m.id = folder.filename().string();
    m.folder = folder;
    m.name = text(doc, "name", "");
    m.scene = text(doc, "scene", "");
    m.title = texts(doc, "title", "");
    m.icon = file(folder, text(doc, "icon", ""), "icon");
    if (doc.contains("music"))
        m.music = file(folder, text(doc, "music", ""), "music");

    const json& pages = member(doc, "pages", "");
    if (!pages.is_array() || pages.empty())
        throw FieldError{"pages", "must list at least one page"};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // For the third page this is "pages[2].", and its first slide extends it to
        // "pages[2].slides[0].".
        const std::string where = "pages[" + std::to_string(i) + "].";
        const json& p = pages[i];
        PageEntry page;
        page.background = file(folder, text(p, "background", where), where + "background");
        // Without this field the page keeps PageEntry's default of 1.
        if (p.contains("backgroundSize"))
            page.backgroundSize = number(p.at("backgroundSize"), where + "backgroundSize");
        page.text = texts(p, "text", where);
        const json& slides = member(p, "slides", where);
        if (!slides.is_array())
            throw FieldError{where + "slides", "must be a list (it may be empty)"};
        for (std::size_t j = 0; j < slides.size(); ++j) {
            const std::string at = where + "slides[" + std::to_string(j) + "].";
            const json& s = slides[j];
            SlideEntry slide;
            slide.picture = file(folder, text(s, "picture", at), at + "picture");
            slide.target = vec2(s, "target", at);
            slide.begin = vec2(s, "begin", at);
            slide.out = vec2(s, "out", at);
            slide.delay = number(member(s, "delay", at), at + "delay");
            page.slides.push_back(std::move(slide));
        }
        m.pages.push_back(std::move(page));
    }

    const json& narration = member(doc, "narration", "");
    if (!narration.is_object() || narration.empty())
        throw FieldError{"narration", "must map language codes to clip lists"};
    // The JSON object iterates in key order, so languages are stored sorted by code, not in the
    // order the manifest lists them.
    for (auto it = narration.begin(); it != narration.end(); ++it) {
        const std::string where = "narration." + it.key();
        if (!it.value().is_array())
            throw FieldError{where, "must be a list of clips"};
        std::vector<std::filesystem::path> clips;
        for (std::size_t i = 0; i < it.value().size(); ++i) {
            const json& c = it.value()[i];
            const std::string field = where + "[" + std::to_string(i) + "]";
            if (!c.is_string())
                throw FieldError{field, "must be a clip's file name"};
            clips.push_back(file(folder, c.get<std::string>(), field));
        }
        m.narration.emplace_back(it.key(), std::move(clips));
    }

    if (doc.contains("lock")) {
        const json& l = doc.at("lock");
        LockEntry lock;
        lock.key = text(l, "key", "lock.");
        lock.msg = text(l, "msg", "lock.");
        lock.url = text(l, "url", "lock.");
        // value() falls back to false only when the key is absent. A value of another type, such
        // as the text "yes", throws a json exception, which load_book_manifest turns into an
        // error. The text() calls above have already proved that `l` is an object, which value()
        // needs.
        lock.stars = l.value("stars", false);
        lock.open = l.value("open", false);
        // The thanks text is demanded only of a lock with a rating pane; otherwise msgCode stays
        // empty even if the manifest gives one.
        if (lock.stars)
            lock.msgCode = text(l, "msgCode", "lock.");
        m.lock = std::move(lock);
    }
    return m;
}

} // namespace

std::string BookManifest::title_in(const std::string& lang) const
{
    // An entry that is present but empty counts as found and is returned as it is.
    if (auto it = title.find(lang); it != title.end())
        return it->second;
    if (auto it = title.find("en"); it != title.end())
        return it->second;
    return name;
}

engine::Expected<BookManifest> load_book_manifest(const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / kManifestFile;
    auto content = engine::read_text_file(path);
    if (!content)
        return engine::make_error(path.string() + ": " + content.error().message);
    // With exceptions switched off, malformed JSON comes back as a discarded value, which the next
    // test catches.
    json doc = json::parse(*content, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return engine::make_error(path.string() + ": not a JSON object");
    try {
        return parse(doc, folder);
    } catch (const FieldError& e) {
        return engine::make_error(path.string() + ": " + e.field + " " + e.problem);
    } catch (const json::exception& e) {
        return engine::make_error(path.string() + ": " + e.what());
    }
}

engine::Expected<std::vector<std::string>> load_catalogue(const std::filesystem::path& books_dir)
{
    const std::filesystem::path path = books_dir / kCatalogueFile;
    auto content = engine::read_text_file(path);
    if (!content)
        return engine::make_error(path.string() + ": " + content.error().message);
    json doc = json::parse(*content, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("books") || !doc.at("books").is_array())
        return engine::make_error(path.string() + ": books must be a list of book folders");
    std::vector<std::string> ids;
    for (const json& id : doc.at("books")) {
        // One bad entry fails the whole catalogue, whereas load_shelf skips just the book when a
        // manifest is bad.
        if (!id.is_string() || !engine::safe_join(books_dir, id.get<std::string>()))
            return engine::make_error(path.string() + ": books holds an entry that is not a folder name");
        ids.push_back(id.get<std::string>());
    }
    return ids;
}

std::vector<BookManifest> load_shelf(const std::filesystem::path& books_dir)
{
    std::vector<BookManifest> shelf;
    auto ids = load_catalogue(books_dir);
    // Without a catalogue the shelf is empty; callers get no other sign than the log.
    if (!ids) {
        engine::log_error(ids.error().message);
        return shelf;
    }
    for (const std::string& id : *ids) {
        auto book = load_book_manifest(books_dir / id);
        if (!book) {
            engine::log_error(book.error().message);
            continue;
        }
        shelf.push_back(std::move(*book));
    }
    return shelf;
}
