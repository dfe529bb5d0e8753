#include "text/persian_shaper.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/core/utf.h"

namespace {

using Shaper = PersianFix::PersianShaper;

// The character of each letter row; the form strings are indexed by the same rows.
constexpr std::u16string_view kRowLetters =
    u"\u0627\u0628\u062A\u062B\u062C\u062D\u062E\u062F\u0630\u0631\u0632\u0633\u0634\u0635\u0636"
    u"\u0637\u0638\u0639\u063A\u0641\u0642\u06A9\u0644\u0645\u0646\u0647\u0648\u064A\u06CC\u0622"
    u"\u0623\u0625\u0624\u0621\u0629\u0626\uFEFB\uFEF5\uFEF7\uFEF9\u06AF\u067E\u0698\u0686\u0643\u0649";
constexpr std::size_t kRows = 46;
constexpr std::array<int, 18> kRightJoinOnlyRows = {0,  7,  8,  9,  10, 26, 29, 30, 31,
                                                    32, 33, 34, 36, 37, 38, 39, 42, 45};

constexpr char16_t kLam = u'\u0644';
constexpr char16_t kHamza = u'\u0621';
constexpr char16_t kNonJoinerChar = u'\u200C';

static_assert(kRowLetters.size() == kRows);
static_assert(Shaper::InitialForms.size() == kRows && Shaper::MedialForms.size() == kRows &&
              Shaper::FinalForms.size() == kRows);
static_assert(Shaper::Separators.size() == 13);

// What each 16-bit unit is to the shaper, in one flat table over all units: only the few cache
// lines of the Arabic block are ever read, and a lookup needs no range tests or searches.
constexpr std::int8_t kNoRow = -1;
constexpr std::int8_t kSeparator = -2;
constexpr std::int8_t kLineBreak = -3;
// Units a shaped word may hold besides its letters: the zero-width non-joiner, which joins on
// neither side and is written where it stands, and the harakat, which joining looks through and
// which are written after their letter.
constexpr std::int8_t kNonJoiner = -4;
constexpr std::int8_t kHaraka = -5;

// Joining flags of a unit: a letter that joins the letter after it in reading order (no
// right-join-only row), and a letter that joins the one before it (every row but hamza). Any
// other unit, and 0 for "no letter", has neither.
constexpr std::uint8_t kJoinsFollowing = 1;
constexpr std::uint8_t kJoinsPreceding = 2;

struct Tables {
    // The row of a unit, or one of the kinds above.
    std::array<std::int8_t, 0x10000> kind{};
    std::array<std::uint8_t, 0x10000> joining{};
    std::array<bool, kRows> right_join_only{};
    // Per row, by form number (1 when it joins the letter before it, plus 2 when it joins the one
    // after it): the letter itself, its final, its initial and its medial form.
    std::array<std::array<char16_t, 4>, kRows> forms{};
};

constexpr Tables build_tables()
{
    Tables t;
    t.kind.fill(kNoRow);
    for (int row : kRightJoinOnlyRows)
        t.right_join_only[static_cast<std::size_t>(row)] = true;
    for (std::size_t row = 0; row < kRowLetters.size(); ++row) {
        const char16_t c = kRowLetters[row];
        t.kind[c] = static_cast<std::int8_t>(row);
        t.joining[c] = static_cast<std::uint8_t>((t.right_join_only[row] ? 0 : kJoinsFollowing) |
                                                 (c == kHamza ? 0 : kJoinsPreceding));
        t.forms[row] = {c, Shaper::FinalForms[row], Shaper::InitialForms[row], Shaper::MedialForms[row]};
    }
    for (char16_t c : Shaper::Separators)
        t.kind[c] = kSeparator;
    t.kind[u'\n'] = kLineBreak;
    t.kind[u'\r'] = kLineBreak;
    t.kind[kNonJoinerChar] = kNonJoiner;
    for (char16_t c = 0x064B; c <= 0x065F; ++c)
        t.kind[c] = kHaraka;
    t.kind[0x0670] = kHaraka;
    return t;
}

constexpr Tables kTables = build_tables();

constexpr int row_of(char16_t c)
{
    const int kind = kTables.kind[c];
    return kind >= 0 ? kind : -1;
}

static_assert(row_of(u'\u0627') == 0 && row_of(u'\u0686') == 43 && row_of(u'\uFEF7') == 38);
static_assert(row_of(u'\u0643') == 44 && row_of(u'\u0649') == 45 && row_of(u'\uFEF6') == -1);
static_assert(kTables.forms[44] == std::array<char16_t, 4>{0x0643, 0xFEDA, 0xFEDB, 0xFEDC});
static_assert(kTables.forms[45] == std::array<char16_t, 4>{0x0649, 0xFEF0, 0xFEEF, 0xFEF0});
static_assert(kTables.forms[34] == std::array<char16_t, 4>{0x0629, 0xFE94, 0xFE93, 0xFE94});
static_assert(kTables.kind[0x064E] == kHaraka && kTables.kind[0x0670] == kHaraka && kTables.kind[0x0660] == kNoRow);
static_assert(kTables.kind[u'"'] == kSeparator && kTables.kind[u'\u060C'] == kSeparator && row_of(u' ') == -1);

constexpr bool right_join_only(char16_t c)
{
    const int row = row_of(c);
    return row >= 0 && kTables.right_join_only[static_cast<std::size_t>(row)];
}

// The ligature a lam makes with `alef`, or 0 when `alef` is none of the alef letters.
constexpr char16_t lam_alef(char16_t alef)
{
    switch (alef) {
    case Shaper::AlefLetters[0]: return Shaper::LamAlefLigatures[0];
    case Shaper::AlefLetters[1]: return Shaper::LamAlefLigatures[1];
    case Shaper::AlefLetters[2]: return Shaper::LamAlefLigatures[2];
    case Shaper::AlefLetters[3]: return Shaper::LamAlefLigatures[3];
    default: return 0;
    }
}

constexpr bool is_haraka(char16_t c)
{
    return kTables.kind[c] == kHaraka;
}

// One letter of a word with the harakat typed after it: units [begin, end) of the word. A lam and
// the alef after it (harakat between them allowed) are one letter, their ligature. Harakat at the
// very start of a word have no letter (base 0).
struct Cluster {
    char16_t base = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool empty() const { return begin == end; }
};

// A word in reading order, walked from its last letter to its first: the order in which the
// shaped word is written out. Lam-alef pairs never overlap (a lam is no alef), so finding them
// from either end gives the same pieces.
class BackwardClusters {
public:
    explicit BackwardClusters(std::u16string_view word) : word_(word), pos_(word.size()) {}

    // The next cluster; an empty one once the word is used up.
    Cluster next()
    {
        Cluster c;
        c.end = pos_;
        const std::size_t marks = harakat_start(pos_);
        if (marks > 0) {
            c.begin = marks - 1;
            c.base = word_[c.begin];
            const std::size_t before = harakat_start(c.begin);
            if (before > 0 && word_[before - 1] == kLam) {
                if (const char16_t ligature = lam_alef(c.base)) {
                    c.base = ligature;
                    c.begin = before - 1;
                }
            }
        }
        pos_ = c.begin;
        return c;
    }

private:
    std::size_t harakat_start(std::size_t pos) const
    {
        while (pos > 0 && is_haraka(word_[pos - 1]))
            --pos;
        return pos;
    }

    std::u16string_view word_;
    std::size_t pos_;
};

// The writers below write through a pointer into buffers sized beforehand, since appending unit
// by unit to a string costs more than the shaping itself.

// Writes one word, given in reading order, as it is drawn, and returns the end of what it wrote
// (never longer than the word). A word of two or more units that are all letters with rows,
// non-joiners or harakat gets its contextual forms, written last letter first, each letter
// followed by its harakat; any other word keeps its reading order and only gets its lam-alef
// ligatures.
char16_t* write_word(std::u16string_view word, char16_t* out)
{
    // A two-unit word of lam and alef is one letter: its ligature.
    const bool one_letter = word.size() < 2 || (word.size() == 2 && word[0] == kLam && lam_alef(word[1]));
    if (one_letter || !Shaper::IsShapable(word)) {
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char16_t ligature = word[i] == kLam && i + 1 < word.size() ? lam_alef(word[i + 1]) : 0;
            *out++ = ligature ? ligature : word[i];
            i += ligature ? 1 : 0;
        }
        return out;
    }
    // Hamza joins on neither side: a letter before it is shaped as at the end of the word, where
    // the rows alone would join it to the hamza. A non-joiner has no joining flags at all, so the
    // letters on each side of it take their end and start forms.
    BackwardClusters clusters(word);
    char16_t following = 0; // the letter after `current` in reading order, 0 at the word's end
    Cluster current = clusters.next();
    Cluster preceding = clusters.next(); // the letter before it; base 0 at the word's start
    while (!current.empty()) {
        if (current.base != 0) {
            const std::int8_t kind = kTables.kind[current.base];
            if (kind >= 0) {
                const auto form = static_cast<std::size_t>((kTables.joining[preceding.base] & kJoinsFollowing) |
                                                           (kTables.joining[following] & kJoinsPreceding));
                *out++ = kTables.forms[static_cast<std::size_t>(kind)][form];
            } else {
                *out++ = current.base;
            }
        }
        for (std::size_t i = current.begin; i < current.end; ++i) {
            if (is_haraka(word[i]))
                *out++ = word[i];
        }
        following = current.base;
        current = preceding;
        preceding = clusters.next();
    }
    return out;
}

// How long write_words may write: each unit gives at most one, and each line break at most four.
std::size_t words_bound(std::u16string_view text)
{
    std::size_t breaks = 0;
    for (char16_t c : text)
        breaks += (c == u'\n') | (c == u'\r');
    return text.size() + 3 * breaks + 1;
}

// Writes `text` as one line of words in right-to-left order, each word followed by the separator
// that stood before it (a blank for the first word), which is where the word-by-word reversal of
// the whole text leaves them. A line break becomes the forced-break piece "\n" between blanks.
char16_t* write_words(std::u16string_view text, char16_t* out)
{
    char16_t before = u' ';
    std::size_t start = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        const std::int8_t kind = kTables.kind[c];
        if (kind != kSeparator && kind != kLineBreak)
            continue;
        out = write_word(text.substr(start, i - start), out);
        *out++ = before;
        before = c;
        if (kind == kLineBreak) {
            // The break reads as blank, backslash, n, blank: the piece "\n" between two blanks.
            *out++ = u'\\';
            *out++ = u'n';
            *out++ = u' ';
            before = u' ';
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
        }
        start = i + 1;
    }
    out = write_word(text.substr(start), out);
    *out++ = before;
    return out;
}

// Writes the pieces of text[begin, end) (pieces joined by single blanks) in reverse order.
char16_t* write_reversed_pieces(std::u16string_view text, std::size_t begin, std::size_t end, char16_t* out)
{
    while (true) {
        std::size_t piece = end;
        while (piece > begin && text[piece - 1] != u' ')
            --piece;
        out = std::copy(text.begin() + static_cast<std::ptrdiff_t>(piece),
                        text.begin() + static_cast<std::ptrdiff_t>(end), out);
        if (piece == begin)
            return out;
        *out++ = u' ';
        end = piece - 1;
    }
}

// Wraps into `out` from its start on and returns the end of what it wrote. Each piece gives its
// own units plus at most one blank and one line end, and pieces are at most one more than the
// blanks, so twice the text's length plus two is room enough.
char16_t* write_lines(std::u16string_view text, int charsPerLine, char16_t* out)
{
    // The current line holds consecutive pieces of `text`, kept as the range they span there; it
    // is written out reversed, since each new piece goes to its left. A line started without a
    // break also keeps the blank after its first piece.
    std::size_t line_begin = 0;
    std::size_t line_end = 0;
    bool line_empty = true;
    bool trailing_blank = false;
    const auto write_line = [&] {
        if (line_empty)
            return;
        out = write_reversed_pieces(text, line_begin, line_end, out);
        if (trailing_blank)
            *out++ = u' ';
    };
    const auto break_line = [&] {
        write_line();
        *out++ = u'\n';
        line_empty = true;
    };
    const long long width = charsPerLine;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(u' ', start);
        const bool last = end == std::u16string_view::npos;
        if (last)
            end = text.size();
        const std::u16string_view piece = text.substr(start, end - start);
        if (piece == u"\\n") {
            break_line();
        } else {
            const auto length = static_cast<long long>(piece.size());
            const long long line_length =
                line_empty ? 0 : static_cast<long long>(line_end - line_begin) + (trailing_blank ? 1 : 0);
            if (line_empty && length > 0 && length <= width && length + 1 > width) {
                // A word as long as the line: it fills the line without its blank.
                trailing_blank = false;
            } else if (length + 1 + line_length > width) {
                break_line();
                trailing_blank = false;
            } else if (line_empty) {
                trailing_blank = true;
            }
            if (line_empty)
                line_begin = start;
            line_end = end;
            line_empty = false;
        }
        if (last)
            break;
        start = end + 1;
    }
    write_line();
    return out;
}

} // namespace

int PersianFix::PersianShaper::LetterIndex(char16_t c)
{
    return row_of(c);
}

bool PersianFix::PersianShaper::IsShapable(std::u16string_view word)
{
    for (char16_t c : word) {
        const std::int8_t kind = kTables.kind[c];
        if (kind < 0 && kind != kNonJoiner && kind != kHaraka)
            return false;
    }
    return true;
}

bool PersianFix::PersianShaper::IsRightJoinOnly(char16_t c)
{
    return right_join_only(c);
}

void PersianFix::PersianShaper::WrapLines(std::u16string_view text, int charsPerLine, std::u16string& out)
{
    out.resize(2 * text.size() + 2);
    char16_t* const begin = out.data();
    out.resize(static_cast<std::size_t>(write_lines(text, charsPerLine, begin) - begin));
}

std::u16string PersianFix::PersianShaper::WrapLines(std::u16string_view text, int charsPerLine)
{
    std::u16string out;
    WrapLines(text, charsPerLine, out);
    return out;
}

void PersianFix::PersianShaper::Fix(std::u16string_view text, int charsPerLine, std::u16string& out)
{
    std::u16string words(words_bound(text), u'\0');
    words.resize(static_cast<std::size_t>(write_words(text, words.data()) - words.data()));
    WrapLines(words, charsPerLine, out);
}

std::u16string PersianFix::PersianShaper::Fix(std::u16string_view text, int charsPerLine)
{
    std::u16string out;
    Fix(text, charsPerLine, out);
    return out;
}

std::string PersianFix::PersianShaper::Fix(std::string_view utf8, int charsPerLine)
{
    return engine::to_utf8(Fix(engine::to_utf16(utf8), charsPerLine));
}
