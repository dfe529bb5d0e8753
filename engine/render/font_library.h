#pragma once
// Fonts by name. A name ("DejaVuSans", "Fonts/NotoNaskhArabic.ttf") stands for an installed font
// file; the app adds its own names as aliases at start-up. Each name gives a chain of faces, its
// own first and then the fallbacks, and every character is drawn with the first face of the chain
// that has it, so Latin and Arabic presentation forms mix on a line. An unknown name or a missing
// file falls back (logged once) and never fails. Not a text layout: that is text_layout.h.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

struct _TTF_Font;
using TTF_Font = _TTF_Font;

namespace engine {

// The faces of one font name at one pixel size, the named font first. Owned by the library.
struct FontChain {
    std::vector<TTF_Font*> faces;
    bool empty() const { return faces.empty(); }
};

class FontLibrary : public Module {
public:
    explicit FontLibrary(Engine& engine);
    ~FontLibrary() override;

    // Folders searched for font files named by aliases and names (the Debian font folders by
    // default). A later folder is searched after the earlier ones.
    void add_search_dir(std::filesystem::path dir);
    // Makes a name stand for a font file (a file name found in the search folders, or a path).
    // Names compare without case, folder ("Fonts/") or extension.
    void add_alias(std::string_view name, std::string file);
    // The files tried after a name's own font, in order.
    void set_fallbacks(std::vector<std::string> files);

    // Whether the name stands for a font file that exists (the empty name for the default font).
    bool has_font(std::string_view name) const;
    // The chain for a name at a size in pixels (at least 1); the empty name is the default font.
    // Empty only when no font file at all can be opened.
    const FontChain& chain(std::string_view name, int pixel_size);

    // The font of texts that name none.
    const std::string& default_font() const { return default_font_; }
    void set_default_font(std::string name);

private:
    static std::string normalise(std::string_view name);
    // The font file for a name, or empty.
    std::filesystem::path resolve(std::string_view name) const;
    std::filesystem::path find_file(const std::string& file) const;
    TTF_Font* open(const std::filesystem::path& file, int pixel_size);

    struct FontCloser {
        void operator()(TTF_Font* f) const;
    };
    // A font file mapped into memory, read by every face of it: FreeType then reads its tables
    // and glyphs from memory rather than through a read call each.
    struct MappedFile {
        MappedFile(const MappedFile&) = delete;
        MappedFile& operator=(const MappedFile&) = delete;
        MappedFile(void* d, std::size_t n) : data(d), size(n) {}
        ~MappedFile();
        void* data;
        std::size_t size;
    };
    const MappedFile* mapped(const std::filesystem::path& file);

    bool ttf_ready_ = false;
    std::vector<std::filesystem::path> search_dirs_;
    std::map<std::string, std::string> aliases_;
    std::vector<std::string> fallbacks_;
    std::string default_font_ = "DejaVuSans";
    // Before the faces, which read them, so that they go after them.
    std::map<std::string, std::unique_ptr<MappedFile>> files_;
    std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontCloser>> faces_;
    std::map<std::pair<std::string, int>, FontChain> chains_;
    std::set<std::string> warned_;
};

} // namespace engine
