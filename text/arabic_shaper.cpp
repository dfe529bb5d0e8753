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

using Forms = std::array<char16_t, 4>; // isolated, final, initial, medial

// What the shaper needs to know of one 16-bit unit, packed so that a single table read answers
// it: the joining flags, whether the unit is Arabic script or a haraka, and the number of its
// entry in the forms table (0 for a unit that is no key).
constexpr std::uint16_t kJoinsFollowing = 1;
constexpr std::uint16_t kJoinsPreceding = 2;
constexpr std::uint16_t kArabicScript = 4;
constexpr std::uint16_t kHaraka = 8;
constexpr std::uint16_t kLam = 16;
constexpr std::uint16_t kLigatureAlef = 32; // an alef that makes a ligature after a lam
constexpr int kEntryShift = 6;

constexpr bool arabic_script(char16_t c)
{
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// The vowel and other marks drawn on a letter: joining looks through them, and each is written
// after its letter so that the renderer draws it there.
constexpr bool haraka(char16_t c)
{
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670;
}

// The isolated lam-alef ligature a lam makes with `alef` (base letter or isolated form), or 0;
// the final form is the next code.
constexpr char16_t lam_alef(char16_t alef)
{
    switch (alef) {
    case 0x0622: case 0xFE81: return 0xFEF5; // alef with madda above
    case 0x0623: case 0xFE83: return 0xFEF7; // alef with hamza above
    case 0x0625: case 0xFE87: return 0xFEF9; // alef with hamza below
    case 0x0627: case 0xFE8D: return 0xFEFB; // alef
    default: return 0;
    }
}

constexpr bool lam(char16_t c)
{
    return c == 0x0644 || c == 0xFEDD;
}

// A flat table over all 65536 units: only the few cache lines of the Arabic blocks are ever read,
// and a lookup needs no range tests or searches.
struct Tables {
    std::array<Forms, 2 * kLetters.size() + 1> forms{};
    std::array<std::uint16_t, 0x10000> units{};

    constexpr std::uint16_t info(int code) const
    {
        return code >= 0 && code <= 0xFFFF ? units[static_cast<std::size_t>(code)] : 0;
    }
    constexpr const Forms* find(int code) const
    {
        const int entry = info(code) >> kEntryShift;
        return entry == 0 ? nullptr : &forms[static_cast<std::size_t>(entry)];
    }
};

constexpr Tables build_tables()
{
    Tables t;
    // Every unit with a flag lies in the two Arabic-script blocks, so only they are walked: a
    // walk over all 65536 units is past the step limit of clang's constant evaluation.
    const auto flag_block = [&t](std::size_t first, std::size_t last) {
        for (std::size_t c = first; c <= last; ++c) {
            const auto u = static_cast<char16_t>(c);
            t.units[c] = static_cast<std::uint16_t>((arabic_script(u) ? kArabicScript : 0) | (haraka(u) ? kHaraka : 0) |
                                                    (lam(u) ? kLam : 0) | (lam_alef(u) ? kLigatureAlef : 0));
        }
    };
    flag_block(0x0600, 0x06FF);
    flag_block(0xFE70, 0xFEFF);
    std::size_t entry = 1;
    const auto add = [&](char16_t key, const Forms& forms, Joining joining) {
        t.forms[entry] = forms;
        t.units[key] = static_cast<std::uint16_t>(t.units[key] | (entry << kEntryShift) | kJoinsPreceding |
                                                  (joining == Joining::Dual ? kJoinsFollowing : 0));
        ++entry;
    };
    for (const Letter& l : kLetters) {
        const auto iso = l.isolated;
        Forms forms = {iso, static_cast<char16_t>(iso + 1), static_cast<char16_t>(iso + 2),
                       static_cast<char16_t>(iso + 3)};
        // No initial or medial form: slot 2 repeats the isolated form, slot 3 the final one.
        if (l.joining == Joining::Right)
            forms = {iso, static_cast<char16_t>(iso + 1), iso, static_cast<char16_t>(iso + 1)};
        add(iso, forms, l.joining);
        if (l.form0 == Form0::BaseLetter)
            forms[0] = l.base;
        add(l.base, forms, l.joining);
    }
    return t;
}

constexpr Tables kTables = build_tables();

// Sanity checks against the published forms, so a slip in the table fails the build.
static_assert(*kTables.find(0x0627) == Forms{0x0627, 0xFE8E, 0xFE8D, 0xFE8E});
static_assert(*kTables.find(0xFE8D) == Forms{0xFE8D, 0xFE8E, 0xFE8D, 0xFE8E});
static_assert(*kTables.find(0x0643) == Forms{0xFED9, 0xFEDA, 0xFEDB, 0xFEDC});
static_assert(*kTables.find(0x06CC) == Forms{0x06CC, 0xFBFD, 0xFBFE, 0xFBFF});
static_assert(*kTables.find(0x0649) == Forms{0xFEEF, 0xFEF0, 0xFEEF, 0xFEF0});
static_assert(kTables.find(0xFEE0) == nullptr && kTables.find(0x0621) == nullptr);
static_assert(kTables.find(-1) == nullptr && kTables.find(0x10000) == nullptr);
static_assert((kTables.info(0x064E) & (kHaraka | kArabicScript)) == (kHaraka | kArabicScript));
static_assert((kTables.info(0x0670) & kHaraka) && !(kTables.info(0x0660) & kHaraka));

// The form number of a letter between two neighbours: 1 when the previous one joins its
// follower, plus 2 when the next one joins its predecessor.
constexpr std::size_t form_number(std::uint16_t previous, std::uint16_t next)
{
    return (previous & kJoinsFollowing) | (next & kJoinsPreceding);
}

// The ASCII digits 0 to 9 and, by position, the Arabic-Indic digits that replace them.
constexpr std::u16string_view kAsciiDigits = u"0123456789";
constexpr std::u16string_view kArabicIndicDigits = u"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669";

enum class Digits { Keep, ArabicIndic };

// Harakat run from `pos` back to the returned position: the start of the harakat before `pos`.
std::size_t skip_harakat_back(std::u16string_view line, std::size_t pos)
{
    while (pos > 0 && (kTables.units[line[pos - 1]] & kHaraka))
        --pos;
    return pos;
}

char16_t* copy_harakat(std::u16string_view line, std::size_t begin, std::size_t end, char16_t* out)
{
    for (std::size_t i = begin; i < end; ++i)
        *out++ = line[i];
    return out;
}

// Writes the line in visual order from `out` on and returns the end of what it wrote, which is
// never longer than the line. Reading the line from its end and copying each run of non-Arabic
// characters forwards is the same as collecting reversed runs and reversing the whole output at
// the end, without the two extra buffers. Arabic-script characters are placed one by one, each
// letter followed by the harakat typed after it. Digits can only come from the runs, so the digit
// pass happens while they are copied.
char16_t* write_shaped_line(std::u16string_view line, char16_t* out, Digits digits)
{
    const auto& units = kTables.units;
    std::size_t end = line.size();
    while (end > 0) {
        const char16_t c = line[end - 1];
        const std::uint16_t info = units[c];
        if (info & kArabicScript) {
            // One letter and its harakat, [base, end).
            std::size_t base = end - 1;
            std::uint16_t letter = info;
            if (info & kHaraka) {
                const std::size_t marks = skip_harakat_back(line, end);
                // Harakat with no Arabic letter before them stand as they were typed.
                if (marks == 0 || !(units[line[marks - 1]] & kArabicScript)) {
                    out = copy_harakat(line, marks, end, out);
                    end = marks;
                    continue;
                }
                base = marks - 1;
                letter = units[line[base]];
            }
            // The neighbours that count for joining are the nearest letters, harakat skipped.
            std::size_t before = base;
            std::uint16_t previous = before > 0 ? units[line[before - 1]] : 0;
            if (previous & kHaraka) {
                before = skip_harakat_back(line, before);
                previous = before > 0 ? units[line[before - 1]] : 0;
            }
            // One test for the rare pair: the lam flag shifted onto the alef flag.
            static_assert(kLigatureAlef == kLam << 1);
            if (letter & (previous << 1) & kLigatureAlef) {
                const std::size_t lam_at = before - 1;
                const std::size_t lam_before = skip_harakat_back(line, lam_at);
                const std::uint16_t lam_previous = lam_before > 0 ? units[line[lam_before - 1]] : 0;
                *out++ = static_cast<char16_t>(lam_alef(line[base]) + (lam_previous & kJoinsFollowing));
                out = copy_harakat(line, lam_at + 1, base, out);
                out = copy_harakat(line, base + 1, end, out);
                end = lam_at;
                continue;
            }
            const std::uint16_t next = end < line.size() ? units[line[end]] : 0;
            const int entry = letter >> kEntryShift;
            *out++ = entry == 0 ? line[base]
                                : kTables.forms[static_cast<std::size_t>(entry)][form_number(previous, next)];
            out = copy_harakat(line, base + 1, end, out);
            end = base;
            continue;
        }
        std::size_t start = end - 1;
        while (start > 0 && !(units[line[start - 1]] & kArabicScript))
            --start;
        for (std::size_t i = start; i < end; ++i) {
            const char16_t r = line[i];
            const unsigned digit = static_cast<unsigned>(r) - u'0';
            *out++ = digits == Digits::ArabicIndic && digit < kAsciiDigits.size() ? kArabicIndicDigits[digit] : r;
        }
        end = start;
    }
    return out;
}

} // namespace

bool ArabicShaper::IsArabicScript(char16_t c)
{
    return arabic_script(c);
}

char16_t ArabicShaper::PresentationForm(int previous, int current, int next)
{
    if (const Forms* forms = kTables.find(current))
        return (*forms)[form_number(kTables.info(previous), kTables.info(next))];
    return static_cast<char16_t>(current);
}

std::u16string ArabicShaper::ShapeLine(std::u16string_view line)
{
    std::u16string out(line.size(), u'\0');
    out.resize(static_cast<std::size_t>(write_shaped_line(line, out.data(), Digits::Keep) - out.data()));
    return out;
}

void ArabicShaper::ShapeText(std::u16string_view text, std::u16string& out)
{
    // Shaping never lengthens a line (a ligature shortens it) and line ends never grow, so the
    // text's length is room enough; the unused rest is cut off at the end.
    out.resize(text.size());
    char16_t* const begin = out.data();
    char16_t* write = begin;
    const std::size_t n = text.size();
    std::size_t pos = 0;
    while (pos < n) {
        std::size_t end = pos;
        while (end < n && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if (pos > 0)
            *write++ = u'\n';
        write = write_shaped_line(text.substr(pos, end - pos), write, Digits::ArabicIndic);
        if (end == n)
            break;
        pos = end + (text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n' ? 2 : 1);
    }
    out.resize(static_cast<std::size_t>(write - begin));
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
