#pragma once
// A book as shipped: a folder under content/books/ with a manifest, book.json, naming its pages
// (background, slides with positions, offsets and delays), its narration per language, its
// music, its icon and, for a locked book, the lock's settings. The catalogue,
// content/books/catalogue.json, lists the book folders in menu order.
// A bad manifest is an error that names the file and the field; the shelf leaves that book out.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/expected.h"
#include "engine/core/math.h"

struct SlideEntry {
    std::filesystem::path picture;
    engine::Vec2 target;
    engine::Vec2 begin;
    engine::Vec2 out;
    float delay = 0;
};

struct PageEntry {
    std::filesystem::path background;
    float backgroundSize = 1;
    std::vector<SlideEntry> slides;
    // The page's text per language code, as the narration speaks it.
    std::map<std::string, std::string> text;
};

struct LockEntry {
    std::string key;     // the preference (and the icon's object name) that holds the unlock
    std::string msg;     // language key of the question before the link opens
    std::string url;     // the page to rate the app or to visit
    bool stars = false;  // a rating pane comes first
    std::string msgCode; // language key of the thanks after 1 to 4 stars
    bool open = false;   // go on to the link even without a connection
};

struct BookManifest {
    std::string id; // the folder's name
    std::filesystem::path folder;
    std::string name;  // used in the counted event names
    std::string scene; // the book's scene name
    std::map<std::string, std::string> title;
    std::filesystem::path icon;
    std::filesystem::path music; // empty: no music
    std::vector<std::pair<std::string, std::vector<std::filesystem::path>>> narration;
    std::vector<PageEntry> pages;
    std::optional<LockEntry> lock;

    // The title in the language with this code, else the English one, else the name.
    std::string title_in(const std::string& lang) const;
};

inline constexpr const char* kManifestFile = "book.json";
inline constexpr const char* kCatalogueFile = "catalogue.json";

engine::Expected<BookManifest> load_book_manifest(const std::filesystem::path& folder);
// The book folder names in menu order.
engine::Expected<std::vector<std::string>> load_catalogue(const std::filesystem::path& books_dir);
// Every catalogued book whose manifest loads, in menu order; the others are logged and left out.
std::vector<BookManifest> load_shelf(const std::filesystem::path& books_dir);
