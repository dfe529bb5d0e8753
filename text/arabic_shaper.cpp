#include "text/arabic_shaper.h"

#include <array>
#include <cstdint>

#include "engine/core/utf.h"

namespace {

enum class Joining { Right, Dual };
// What slot 0 holds under the base-letter key: most letters keep their own code point there so
// that an unjoined letter is drawn as typed.
enum class Form0 { BaseLetter, IsolatedForm };

struct Letter {
    char16_t base;
    char16_t isolated;
    Joining joining;
    Form0 form0;
};

// The presentation forms of each letter follow its isolated form in the order isolated, final,
// initial, medial; right-joining letters have only the first two.
constexpr std::array<Letter, 41> kLetters = {{
    {0x0622, 0xFE81, Joining::Right, Form0::BaseLetter},   // alef with madda above
    {0x0623, 0xFE83, Joining::Right, Form0::IsolatedForm}, // alef with hamza above
    {0x0624, 0xFE85, Joining::Right, Form0::IsolatedForm}, // waw with hamza above
    {0x0625, 0xFE87, Joining::Right, Form0::IsolatedForm}, // alef with hamza below
    {0x0626, 0xFE89, Joining::Dual, Form0::IsolatedForm},  // yeh with hamza above
    {0x0627, 0xFE8D, Joining::Right, Form0::BaseLetter},   // alef
    {0x0628, 0xFE8F, Joining::Dual, Form0::BaseLetter},    // beh
    {0x0629, 0xFE93, Joining::Right, Form0::IsolatedForm}, // teh marbuta
    {0x062A, 0xFE95, Joining::Dual, Form0::BaseLetter},    // teh
    {0x062B, 0xFE99, Joining::Dual, Form0::BaseLetter},    // theh
    {0x062C, 0xFE9D, Joining::Dual, Form0::BaseLetter},    // jeem
    {0x062D, 0xFEA1, Joining::Dual, Form0::BaseLetter},    // hah
    {0x062E, 0xFEA5, Joining::Dual, Form0::BaseLetter},    // khah
    {0x062F, 0xFEA9, Joining::Right, Form0::BaseLetter},   // dal
    {0x0630, 0xFEAB, Joining::Right, Form0::BaseLetter},   // thal
    {0x0631, 0xFEAD, Joining::Right, Form0::BaseLetter},   // reh
    {0x0632, 0xFEAF, Joining::Right, Form0::BaseLetter},   // zain
    {0x0633, 0xFEB1, Joining::Dual, Form0::BaseLetter},    // seen
    {0x0634, 0xFEB5, Joining::Dual, Form0::BaseLetter},    // sheen
    {0x0635, 0xFEB9, Joining::Dual, Form0::BaseLetter},    // sad
    {0x0636, 0xFEBD, Joining::Dual, Form0::BaseLetter},    // dad
    {0x0637, 0xFEC1, Joining::Dual, Form0::BaseLetter},    // tah
    {0x0638, 0xFEC5, Joining::Dual, Form0::BaseLetter},    // zah
    {0x0639, 0xFEC9, Joining::Dual, Form0::BaseLetter},    // ain
    {0x063A, 0xFECD, Joining::Dual, Form0::BaseLetter},    // ghain
    {0x0641, 0xFED1, Joining::Dual, Form0::BaseLetter},    // feh
    {0x0642, 0xFED5, Joining::Dual, Form0::BaseLetter},    // qaf
    {0x0643, 0xFED9, Joining::Dual, Form0::IsolatedForm},  // kaf
    {0x0644, 0xFEDD, Joining::Dual, Form0::BaseLetter},    // lam
    {0x0645, 0xFEE1, Joining::Dual, Form0::BaseLetter},    // meem
    {0x0646, 0xFEE5, Joining::Dual, Form0::BaseLetter},    // noon
    {0x0647, 0xFEE9, Joining::Dual, Form0::BaseLetter},    // heh
    {0x0648, 0xFEED, Joining::Right, Form0::BaseLetter},   // waw
    {0x0649, 0xFEEF, Joining::Right, Form0::IsolatedForm}, // alef maksura
    {0x064A, 0xFEF1, Joining::Dual, Form0::IsolatedForm},  // yeh
    {0x067E, 0xFB56, Joining::Dual, Form0::BaseLetter},    // peh
    {0x0686, 0xFB7A, Joining::Dual, Form0::BaseLetter},    // tcheh
    {0x0698, 0xFB8A, Joining::Right, Form0::BaseLetter},   // jeh
    {0x06A9, 0xFB8E, Joining::Dual, Form0::BaseLetter},    // keheh
    {0x06AF, 0xFB92, Joining::Dual, Form0::BaseLetter},    // gaf
    {0x06CC, 0xFBFC, Joining::Dual, Form0::BaseLetter},    // farsi yeh
}};

// One entry per key: its four forms (isolated, final, initial, medial) and its joining flags.
struct Entry {
    std::array<char16_t, 4> forms{};
    bool joins_following = false;
    bool joins_preceding = false;
};

// The keys lie in three small blocks, so a key is found by one array index instead of a map
// search: Arabic, Presentation Forms-A and Presentation Forms-B.
struct Block {
    char16_t first;
    char16_t last;
};
constexpr std::array<Block, 3> kBlocks = {{{0x0600, 0x06FF}, {0xFB50, 0xFBFF}, {0xFE70, 0xFEFF}}};

struct Tables {
    std::array<Entry, 2 * kLetters.size()> entries{};
    // Entry number plus one for each unit of each block; 0 for a unit that is no key.
    std::array<std::array<std::uint8_t, 256>, kBlocks.size()> slot{};

    constexpr void add(std::size_t index, char16_t key, const Entry& entry)
    {
        entries[index] = entry;
        for (std::size_t b = 0; b < kBlocks.size(); ++b) {
            if (key >= kBlocks[b].first && key <= kBlocks[b].last)
                slot[b][key - kBlocks[b].first] = static_cast<std::uint8_t>(index + 1);
        }
    }

    constexpr const Entry* find(int code) const
    {
        for (std::size_t b = 0; b < kBlocks.size(); ++b) {
            if (code >= kBlocks[b].first && code <= kBlocks[b].last) {
                const std::uint8_t s = slot[b][static_cast<std::size_t>(code - kBlocks[b].first)];
                return s == 0 ? nullptr : &entries[s - 1];
            }
        }
        return nullptr;
    }
};

constexpr Tables build_tables()
{
    Tables t;
    for (std::size_t i = 0; i < kLetters.size(); ++i) {
        const Letter& l = kLetters[i];
        const auto iso = l.isolated;
        Entry e;
        if (l.joining == Joining::Dual) {
            e.forms = {iso, static_cast<char16_t>(iso + 1), static_cast<char16_t>(iso + 2),
                       static_cast<char16_t>(iso + 3)};
            e.joins_following = true;
        } else {
            // No initial or medial form: slot 2 repeats the isolated form, slot 3 the final one.
            e.forms = {iso, static_cast<char16_t>(iso + 1), iso, static_cast<char16_t>(iso + 1)};
        }
        e.joins_preceding = true;
        t.add(2 * i + 1, iso, e);
        if (l.form0 == Form0::BaseLetter)
            e.forms[0] = l.base;
        t.add(2 * i, l.base, e);
    }
    return t;
}

constexpr Tables kTables = build_tables();

// Sanity checks against the published forms, so a slip in the table fails the build.
static_assert(kTables.find(0x0627)->forms == std::array<char16_t, 4>{0x0627, 0xFE8E, 0xFE8D, 0xFE8E});
static_assert(kTables.find(0xFE8D)->forms == std::array<char16_t, 4>{0xFE8D, 0xFE8E, 0xFE8D, 0xFE8E});
static_assert(kTables.find(0x0643)->forms == std::array<char16_t, 4>{0xFED9, 0xFEDA, 0xFEDB, 0xFEDC});
static_assert(kTables.find(0x06CC)->forms == std::array<char16_t, 4>{0x06CC, 0xFBFD, 0xFBFE, 0xFBFF});
static_assert(kTables.find(0x0649)->forms == std::array<char16_t, 4>{0xFEEF, 0xFEF0, 0xFEEF, 0xFEF0});
static_assert(kTables.find(0xFEE0) == nullptr && kTables.find(0x0621) == nullptr);

constexpr std::u16string_view kAsciiDigits = u"0123456789";
constexpr std::u16string_view kArabicIndicDigits = u"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669";

// Appends the line in visual order. Reading the line from its end and copying each run of
// non-Arabic characters forwards is the same as collecting reversed runs and reversing the whole
// output at the end, without the two extra buffers.
void append_shaped_line(std::u16string_view line, std::u16string& out)
{
    std::size_t end = line.size();
    while (end > 0) {
        const char16_t c = line[end - 1];
        if (ArabicShaper::IsArabicScript(c)) {
            const int previous = end >= 2 ? line[end - 2] : 0;
            const int next = end < line.size() ? line[end] : 0;
            out.push_back(ArabicShaper::PresentationForm(previous, c, next));
            --end;
            continue;
        }
        std::size_t start = end - 1;
        while (start > 0 && !ArabicShaper::IsArabicScript(line[start - 1]))
            --start;
        out.append(line.substr(start, end - start));
        end = start;
    }
}

} // namespace

bool ArabicShaper::IsArabicScript(char16_t c)
{
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0xFE70 && c <= 0xFEFF);
}

char16_t ArabicShaper::PresentationForm(int previous, int current, int next)
{
    const Entry* before = kTables.find(previous);
    const Entry* after = kTables.find(next);
    const int form = (before && before->joins_following ? 1 : 0) + (after && after->joins_preceding ? 2 : 0);
    if (const Entry* self = kTables.find(current))
        return self->forms[static_cast<std::size_t>(form)];
    return static_cast<char16_t>(current);
}

std::u16string ArabicShaper::ShapeLine(std::u16string_view line)
{
    std::u16string out;
    out.reserve(line.size());
    append_shaped_line(line, out);
    return out;
}

void ArabicShaper::ShapeText(std::u16string_view text, std::u16string& out)
{
    out.clear();
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t pos = 0;
    while (pos < n) {
        std::size_t end = pos;
        while (end < n && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if (pos > 0)
            out.push_back(u'\n');
        append_shaped_line(text.substr(pos, end - pos), out);
        if (end == n)
            break;
        pos = end + (text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n' ? 2 : 1);
    }
    for (char16_t& c : out) {
        if (c >= u'0' && c <= u'9')
            c = kArabicIndicDigits[kAsciiDigits.find(c)];
    }
}

std::u16string ArabicShaper::ShapeText(std::u16string_view text)
{
    std::u16string out;
    ShapeText(text, out);
    return out;
}

std::string ArabicShaper::ShapeText(std::string_view utf8)
{
    return engine::to_utf8(ShapeText(engine::to_utf16(utf8)));
}
