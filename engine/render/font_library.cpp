/*
 * Finds font files by name and opens them with SDL_ttf, giving callers a chain of faces to look
 * for glyphs in: the named font first, then the fallbacks. chain() resolves names through the
 * aliases and search folders, and open() gets each face, reading from a memory-mapped file where
 * it can. Mappings, faces and chains are each cached, failures included. Chains only borrow their
 * faces, and faces read from the mappings, so they must be released in the order chains, faces,
 * mappings.
 */
#include "engine/render/font_library.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>

#include "engine/core/log.h"

namespace engine {

void FontLibrary::FontCloser::operator()(TTF_Font* f) const { TTF_CloseFont(f); }

FontLibrary::MappedFile::~MappedFile() { ::munmap(data, size); }

const FontLibrary::MappedFile* FontLibrary::mapped(const std::filesystem::path& file)
{
    // The entry is created empty before the file is opened, so a failed file stays null and later
    // calls return at once without trying again.
    auto [it, added] = files_.try_emplace(file.string());
    if (!added)
        return it->second.get();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    void* data = MAP_FAILED;
    // An empty file cannot be mapped, and the upper limit keeps the size within the int that
    // SDL_RWFromConstMem takes. The mapping stays valid after the descriptor is closed.
    if (::fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size < INT_MAX)
        data = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (data != MAP_FAILED)
        it->second = std::make_unique<MappedFile>(data, static_cast<std::size_t>(info.st_size));
    return it->second.get();
}

FontLibrary::FontLibrary(Engine&)
{
    if (TTF_WasInit() > 0 || TTF_Init() == 0) {
        ttf_ready_ = true;
    } else {
        log_error(std::string("fonts unavailable: ") + TTF_GetError());
    }
    search_dirs_ = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/noto", "/usr/share/fonts/truetype",
                    "/usr/share/fonts/opentype/noto"};
    // The fonts the install script brings, by their family names; the app's own names are its
    // aliases.
    add_alias("DejaVuSans", "DejaVuSans.ttf");
    add_alias("NotoNaskhArabic", "NotoNaskhArabic-Regular.ttf");
    add_alias("NotoSansArabic", "NotoSansArabic-Regular.ttf");
    // Chinese and Japanese come from WenQuanYi Micro Hei, last, so it never replaces a Latin or
    // Arabic glyph.
    fallbacks_ = {"DejaVuSans.ttf", "NotoNaskhArabic-Regular.ttf", "NotoSansArabic-Regular.ttf", "wqy/wqy-microhei.ttc"};
}

FontLibrary::~FontLibrary()
{
    // Faces must be closed while SDL_ttf is still initialised and their files are still mapped;
    // files_ is destroyed only after this body.
    chains_.clear();
    faces_.clear();
    if (ttf_ready_)
        TTF_Quit();
}

void FontLibrary::add_search_dir(std::filesystem::path dir) { search_dirs_.push_back(std::move(dir)); }

void FontLibrary::add_alias(std::string_view name, std::string file)
{
    aliases_[normalise(name)] = std::move(file);
    // Cached chains may rest on the old alias, so they are rebuilt on demand. References returned
    // earlier by chain() are invalid from here on; the opened faces stay cached.
    chains_.clear();
}

void FontLibrary::set_fallbacks(std::vector<std::string> files)
{
    fallbacks_ = std::move(files);
    chains_.clear();
}

// Makes the key for aliases and chains: "Fonts/DejaVuSans.ttf" and "dejavusans" both become
// "dejavusans".
std::string FontLibrary::normalise(std::string_view name)
{
    std::string n(name);
    if (auto slash = n.find_last_of("/\\"); slash != std::string::npos)
        n = n.substr(slash + 1);
    for (const char* ext : {".ttf", ".otf", ".TTF", ".OTF"})
        if (n.size() > 4 && n.ends_with(ext))
            n.resize(n.size() - 4);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return n;
}

std::filesystem::path FontLibrary::find_file(const std::string& file) const
{
    // With an error code, a folder that is missing or cannot be read counts as not found instead
    // of throwing.
    std::error_code ec;
    std::filesystem::path p(file);
    if (p.is_absolute())
        return std::filesystem::is_regular_file(p, ec) ? p : std::filesystem::path{};
    // The first folder holding the file wins, so the order of search_dirs_ matters. The name may
    // contain a subfolder, as "wqy/wqy-microhei.ttc" does.
    for (auto& dir : search_dirs_)
        if (std::filesystem::is_regular_file(dir / p, ec))
            return dir / p;
    return {};
}

std::filesystem::path FontLibrary::resolve(std::string_view name) const
{
    auto it = aliases_.find(normalise(name));
    // An alias is final: when its file is missing the result is empty, and the name is not tried
    // as a file.
    if (it != aliases_.end())
        return find_file(it->second);
    // A name that is itself a font file in the search folders ("DejaVuSerif.ttf").
    std::string file(name);
    if (auto slash = file.find_last_of("/\\"); slash != std::string::npos)
        file = file.substr(slash + 1);
    // A name containing any dot is taken to carry its extension already. Unlike an alias, the file
    // name keeps its case.
    if (file.find('.') == std::string::npos)
        file += ".ttf";
    return find_file(file);
}

void FontLibrary::set_default_font(std::string name)
{
    default_font_ = std::move(name);
    chains_.clear();
}

bool FontLibrary::has_font(std::string_view name) const { return !resolve(name.empty() ? default_font_ : name).empty(); }

TTF_Font* FontLibrary::open(const std::filesystem::path& file, int pixel_size)
{
    // A face is opened at one pixel size, so each size of a file has its own entry, while all of
    // them share one mapping.
    auto key = std::make_pair(file.string(), pixel_size);
    auto it = faces_.find(key);
    if (it != faces_.end())
        return it->second.get();
    TTF_Font* f = nullptr;
    if (ttf_ready_) {
        // Read from the mapped file when it maps; through SDL's file reading when not.
        const MappedFile* map = mapped(file);
        // The argument 1 makes SDL_ttf close the stream along with the font; the mapped memory
        // remains owned by files_.
        f = map ? TTF_OpenFontRW(SDL_RWFromConstMem(map->data, static_cast<int>(map->size)), 1, pixel_size)
                : TTF_OpenFont(file.string().c_str(), pixel_size);
    }
    if (f) {
        // Texts arrive in display order (the shapers reverse right-to-left runs); never reorder.
        TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
    } else if (warned_.insert(file.string()).second) {
        log_warning("cannot open font " + file.string() + ": " + TTF_GetError());
    }
    // A null face is stored as well, so a font that failed to open is not tried again at this
    // size.
    faces_[key].reset(f);
    return f;
}

const FontChain& FontLibrary::chain(std::string_view name, int pixel_size)
{
    pixel_size = std::max(1, pixel_size);
    if (name.empty())
        name = default_font_;
    auto key = std::make_pair(normalise(name), pixel_size);
    auto it = chains_.find(key);
    if (it != chains_.end())
        return it->second;

    std::vector<std::filesystem::path> files;
    if (auto own = resolve(name); !own.empty()) {
        files.push_back(own);
    } else if (warned_.insert("name:" + key.first).second) {
        log_warning("no font named '" + std::string(name) + "'; using the default font");
    }
    for (auto& f : fallbacks_)
        if (auto p = find_file(f); !p.empty() && std::find(files.begin(), files.end(), p) == files.end())
            files.push_back(p);

    FontChain c;
    for (auto& f : files)
        if (TTF_Font* face = open(f, pixel_size))
            c.faces.push_back(face);
    if (c.empty() && warned_.insert("no fonts").second)
        log_error("no font file can be opened; texts will not show");
    // An empty chain is cached and returned too, so callers must cope with having no faces.
    return chains_[key] = std::move(c);
}

} // namespace engine
