#include "text/persian_shaper.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/core/utf.h"
#include "text/bidi_order.h"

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

// Units a run of letters may hold: letters with rows, non-joiners and harakat.
bool shapable(char16_t c)
{
    const std::int8_t kind = kTables.kind[c];
    return kind >= 0 || kind == kNonJoiner || kind == kHaraka;
}

// Writes one run of shapable units in reading order with each letter in its contextual form and
// each lam-alef pair as its ligature, and returns the end of what it wrote (never longer than
// the run). Hamza joins on neither side: a letter before it is shaped as at the end of the word,
// where the rows alone would join it to the hamza. A non-joiner has no joining flags at all, so
// the letters on each side of it take their end and start forms.
char16_t* write_letters(std::u16string_view run, char16_t* out)
{
    // The clusters are found from the end, where a lam-alef pair is told apart from a lone
    // alef, and written from the start. The list is kept from call to call (it holds nothing
    // between calls) so that a word costs no allocation.
    thread_local std::vector<Cluster> found;
    found.clear();
    BackwardClusters clusters(run);
    for (Cluster c = clusters.next(); !c.empty(); c = clusters.next())
        found.push_back(c);
    const std::size_t total = found.size();
    const auto at = [&](std::size_t k) -> const Cluster& { return found[k]; };
    // Cluster k counts from the run's end, so the one before it in reading order is k + 1.
    for (std::size_t k = total; k-- > 0;) {
        const Cluster& current = at(k);
        const char16_t preceding = k + 1 < total ? at(k + 1).base : 0;
        const char16_t following = k > 0 ? at(k - 1).base : 0;
        if (current.base != 0) {
            const std::int8_t kind = kTables.kind[current.base];
            if (kind >= 0) {
                const auto form = static_cast<std::size_t>((kTables.joining[preceding] & kJoinsFollowing) |
                                                           (kTables.joining[following] & kJoinsPreceding));
                *out++ = kTables.forms[static_cast<std::size_t>(kind)][form];
            } else {
                *out++ = current.base;
            }
        }
        for (std::size_t i = current.begin; i < current.end; ++i) {
            if (is_haraka(run[i]))
                *out++ = run[i];
        }
    }
    return out;
}

// Writes `text` with every run of letters shaped, in reading order, and returns the end of what
// it wrote. Blanks, digits, Latin letters, punctuation and any other unit stay as they are and
// end the run of letters they stand after, so "…" or a full stop inside a word joins nothing
// but leaves the letters around it shaped.
char16_t* write_shaped(std::u16string_view text, char16_t* out)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (!shapable(text[i])) {
            *out++ = text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < n && shapable(text[end]))
            ++end;
        // A non-joiner keeps its place among the letters, as typed.
        std::size_t b = i;
        for (std::size_t k = i; k <= end; ++k) {
            if (k == end || kTables.kind[text[k]] == kNonJoiner) {
                out = write_letters(text.substr(b, k - b), out);
                if (k < end)
                    *out++ = text[k];
                b = k + 1;
            }
        }
        i = end;
    }
    return out;
}

// The text as blank-separated pieces in reading order: a line break becomes the forced-break
// piece "\n" between blanks, and one blank more ends the text (the empty piece that gives a
// line its blank at the reading end). Returns the end of what it wrote.
char16_t* write_pieces(std::u16string_view text, char16_t* out)
{
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c != u'\n' && c != u'\r') {
            *out++ = c;
            continue;
        }
        *out++ = u' ';
        *out++ = u'\\';
        *out++ = u'n';
        *out++ = u' ';
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
    }
    *out++ = u' ';
    return out;
}

// How long write_pieces may write: each unit gives at most one, and each line break four.
std::size_t pieces_bound(std::u16string_view text)
{
    std::size_t breaks = 0;
    for (char16_t c : text)
        breaks += (c == u'\n') | (c == u'\r');
    return text.size() + 3 * breaks + 1;
}

// A piece made only of punctuation marks belongs to the word before it: it never starts a line
// of its own when the width runs out.
bool only_marks(std::u16string_view piece)
{
    if (piece.empty())
        return false;
    for (char16_t c : piece)
        if (kTables.kind[c] != kSeparator && c != u'\u2026')
            return false;
    return true;
}

// Cuts the blank-separated pieces of `text` into lines, first piece first, and hands each line
// to `emit` as the range of `text` it spans and whether it keeps a blank at its reading start,
// then `line_end` between lines. A line holds consecutive pieces; the length test counts the
// blank after each piece, including the last one of a line. A line started without a break keeps
// the blank after its first piece; a piece moved to a new line by a break stands without it.
template <class Emit, class LineEnd>
void cut_lines(std::u16string_view text, int charsPerLine, Emit&& emit, LineEnd&& line_end)
{
    std::size_t line_begin = 0;
    std::size_t line_end_at = 0;
    bool line_empty = true;
    bool leading_blank = false;
    const auto write_line = [&] {
        if (!line_empty)
            emit(line_begin, line_end_at, leading_blank);
    };
    const auto break_line = [&] {
        write_line();
        line_end();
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
                line_empty ? 0 : static_cast<long long>(line_end_at - line_begin) + (leading_blank ? 1 : 0);
            if (line_empty && length > 0 && length <= width && length + 1 > width) {
                // A word as long as the line: it fills the line without its blank.
                leading_blank = false;
            } else if (length + 1 + line_length > width && !(only_marks(piece) && !line_empty)) {
                break_line();
                leading_blank = false;
            } else if (line_empty) {
                leading_blank = true;
            }
            if (line_empty)
                line_begin = start;
            line_end_at = end;
            line_empty = false;
        }
        if (last)
            break;
        start = end + 1;
    }
    write_line();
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
    // Each piece gives its own units plus at most one blank and one line end, and pieces are at
    // most one more than the blanks, so twice the text's length plus two is room enough.
    out.resize(2 * text.size() + 2);
    char16_t* const begin = out.data();
    char16_t* write = begin;
    cut_lines(
        text, charsPerLine,
        [&](std::size_t b, std::size_t e, bool blank) {
            write = write_reversed_pieces(text, b, e, write);
            if (blank)
                *write++ = u' ';
        },
        [&] { *write++ = u'\n'; });
    out.resize(static_cast<std::size_t>(write - begin));
}

std::u16string PersianFix::PersianShaper::WrapLines(std::u16string_view text, int charsPerLine)
{
    std::u16string out;
    WrapLines(text, charsPerLine, out);
    return out;
}

void PersianFix::PersianShaper::Fix(std::u16string_view text, int charsPerLine, std::u16string& out)
{
    // Letters are shaped and lines cut in reading order; only then is each line put in visual
    // order, by the bidirectional algorithm, so punctuation stays with the word it follows,
    // brackets are mirrored and left-to-right runs keep their own order.
    // Working buffers kept from call to call, so that shaping a label costs no allocation once
    // they are large enough; they hold nothing from one call to the next.
    thread_local std::u16string pieces;
    thread_local std::u16string shaped;
    thread_local std::u16string line;
    thread_local VisualLine ordered;
    pieces.resize(pieces_bound(text));
    pieces.resize(static_cast<std::size_t>(write_pieces(text, pieces.data()) - pieces.data()));
    shaped.resize(pieces.size());
    shaped.resize(static_cast<std::size_t>(write_shaped(pieces, shaped.data()) - shaped.data()));
    out.clear();
    cut_lines(
        shaped, charsPerLine,
        [&](std::size_t b, std::size_t e, bool blank) {
            line.clear();
            if (blank)
                line.push_back(u' ');
            line.append(std::u16string_view(shaped).substr(b, e - b));
            order_line(line, ParagraphDirection::RightToLeft, ordered);
            out += ordered.text;
        },
        [&] { out.push_back(u'\n'); });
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
