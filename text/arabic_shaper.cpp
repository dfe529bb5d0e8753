#include "text/arabic_shaper.h"

#include <array>
#include <cstdint>

#include "engine/core/utf.h"
#include "text/bidi_order.h"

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

// Harakat run from `pos` back to the returned position: the start of the harakat before `pos`.
std::size_t skip_harakat_back(std::u16string_view line, std::size_t pos)
{
    while (pos > 0 && (kTables.units[line[pos - 1]] & kHaraka))
        --pos;
    return pos;
}

std::size_t skip_harakat(std::u16string_view line, std::size_t pos)
{
    while (pos < line.size() && (kTables.units[line[pos]] & kHaraka))
        ++pos;
    return pos;
}

// Writes the line with its letters in their contextual forms, still in reading order, and
// returns the end of what it wrote, which is never longer than the line (a lam and its alef
// become one ligature). Harakat stay where they were typed, after their letter; the neighbours
// that count for joining are the nearest units that are not harakat.
char16_t* write_forms(std::u16string_view line, char16_t* out, std::uint32_t* shaped_at = nullptr)
{
    char16_t* const begin = out;
    const auto mark = [&](std::size_t i) {
        if (shaped_at)
            shaped_at[i] = static_cast<std::uint32_t>(out - begin);
    };
    const auto& units = kTables.units;
    const std::size_t n = line.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = line[i];
        const std::uint16_t info = units[c];
        mark(i);
        if (!(info & kArabicScript) || (info & kHaraka)) {
            *out++ = c;
            continue;
        }
        const std::size_t before = skip_harakat_back(line, i);
        const std::uint16_t previous = before > 0 ? units[line[before - 1]] : 0;
        const std::size_t after = skip_harakat(line, i + 1);
        if ((info & kLam) && after < n && (units[line[after]] & kLigatureAlef)) {
            // Lam and alef make one right-joining letter; the harakat of both follow it.
            *out++ = static_cast<char16_t>(lam_alef(line[after]) + (previous & kJoinsFollowing));
            for (std::size_t m = i + 1; m < after; ++m) {
                mark(m);
                *out++ = line[m];
            }
            // A caret between the two stands before the ligature.
            if (shaped_at)
                shaped_at[after] = shaped_at[i];
            i = after;
            continue;
        }
        const std::uint16_t next = after < n ? units[line[after]] : 0;
        const int entry = info >> kEntryShift;
        *out++ = entry == 0 ? c : kTables.forms[static_cast<std::size_t>(entry)][form_number(previous, next)];
    }
    return out;
}

// The line shaped, then put in visual order; `shaped` and `ordered` are the caller's buffers.
void shape_and_order(std::u16string_view line, std::u16string& shaped, VisualLine& ordered)
{
    shaped.resize(line.size());
    shaped.resize(static_cast<std::size_t>(write_forms(line, shaped.data()) - shaped.data()));
    order_line(shaped, ParagraphDirection::FirstStrong, ordered);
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
    std::u16string shaped;
    VisualLine ordered;
    shape_and_order(line, shaped, ordered);
    return std::move(ordered.text);
}

void ArabicShaper::ShapeText(std::u16string_view text, std::u16string& out)
{
    out.clear();
    // Working buffers kept from call to call, so that shaping a label costs no allocation once
    // they are large enough; they hold nothing from one call to the next.
    thread_local std::u16string shaped;
    thread_local VisualLine ordered;
    const std::size_t n = text.size();
    std::size_t pos = 0;
    while (pos < n) {
        std::size_t end = pos;
        while (end < n && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if (pos > 0)
            out.push_back(u'\n');
        shape_and_order(text.substr(pos, end - pos), shaped, ordered);
        for (char16_t c : ordered.text) {
            const unsigned digit = static_cast<unsigned>(c) - u'0';
            out.push_back(digit < kAsciiDigits.size() ? kArabicIndicDigits[digit] : c);
        }
        if (end == n)
            break;
        pos = end + (text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n' ? 2 : 1);
    }
}

ShapedLine ArabicShaper::ShapeTyped(std::u16string_view text)
{
    ShapedLine result;
    result.caret_slots.assign(text.size() + 1, 0);
    std::u16string shaped;
    std::vector<std::uint32_t> shaped_at;
    VisualLine ordered;
    const std::size_t n = text.size();
    std::size_t pos = 0;
    while (true) {
        std::size_t end = pos;
        while (end < n && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const std::u16string_view line = text.substr(pos, end - pos);
        shaped.resize(line.size());
        shaped_at.resize(line.size());
        shaped.resize(static_cast<std::size_t>(write_forms(line, shaped.data(), shaped_at.data()) - shaped.data()));
        order_line(shaped, ParagraphDirection::FirstStrong, ordered);
        const std::size_t offset = result.text.size();
        for (std::size_t i = 0; i <= line.size(); ++i)
            result.caret_slots[pos + i] = offset + caret_slot(ordered, i < line.size() ? shaped_at[i] : shaped.size());
        for (char16_t c : ordered.text) {
            const unsigned digit = static_cast<unsigned>(c) - u'0';
            result.text.push_back(digit < kAsciiDigits.size() ? kArabicIndicDigits[digit] : c);
        }
        if (end == n)
            break;
        // A line end shows as one LF; a caret inside CR LF stands at the start of the next line.
        result.text.push_back(u'\n');
        pos = end + (text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n' ? 2 : 1);
        if (pos == end + 2)
            result.caret_slots[end + 1] = result.text.size();
    }
    return result;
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
