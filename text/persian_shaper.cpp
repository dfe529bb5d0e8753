#include "text/persian_shaper.h"

#include <array>
#include <cstdint>

#include "engine/core/utf.h"

namespace {

using Shaper = PersianFix::PersianShaper;

// The character of each letter row; the form strings are indexed by the same rows.
constexpr std::u16string_view kRowLetters =
    u"\u0627\u0628\u062A\u062B\u062C\u062D\u062E\u062F\u0630\u0631\u0632\u0633\u0634\u0635\u0636"
    u"\u0637\u0638\u0639\u063A\u0641\u0642\u06A9\u0644\u0645\u0646\u0647\u0648\u064A\u06CC\u0622"
    u"\u0623\u0625\u0624\u0621\u0629\u0626\uFEFB\uFEF5\uFEF7\uFEF9\u06AF\u067E\u0698\u0686";
constexpr std::array<int, 17> kRightJoinOnlyRows = {0, 7, 8, 9, 10, 26, 29, 30, 31, 32, 33, 34, 36, 37, 38, 39, 42};

constexpr char16_t kLam = u'\u0644';
constexpr char16_t kHamza = u'\u0621';

static_assert(kRowLetters.size() == 44);
static_assert(Shaper::InitialForms.size() == 44 && Shaper::MedialForms.size() == 44 &&
              Shaper::FinalForms.size() == 44);
static_assert(Shaper::Separators.size() == 13);

// Every row character lies in the Arabic block except the four ligatures, so one 256-entry table
// and a short range test find any row without a search.
constexpr char16_t kArabicBlock = 0x0600;
constexpr char16_t kFirstLigature = 0xFEF5;
constexpr char16_t kLastLigature = 0xFEFB;

struct RowTables {
    std::array<std::int8_t, 256> arabic{};
    std::array<std::int8_t, kLastLigature - kFirstLigature + 1> ligature{};
    std::array<bool, 44> right_join_only{};
};

constexpr RowTables build_rows()
{
    RowTables t;
    t.arabic.fill(-1);
    t.ligature.fill(-1);
    for (std::size_t row = 0; row < kRowLetters.size(); ++row) {
        const char16_t c = kRowLetters[row];
        if (c >= kFirstLigature && c <= kLastLigature)
            t.ligature[c - kFirstLigature] = static_cast<std::int8_t>(row);
        else
            t.arabic[c - kArabicBlock] = static_cast<std::int8_t>(row);
    }
    for (int row : kRightJoinOnlyRows)
        t.right_join_only[static_cast<std::size_t>(row)] = true;
    return t;
}

constexpr RowTables kRows = build_rows();

constexpr int row_of(char16_t c)
{
    if (c >= kArabicBlock && c < kArabicBlock + 256)
        return kRows.arabic[c - kArabicBlock];
    if (c >= kFirstLigature && c <= kLastLigature)
        return kRows.ligature[c - kFirstLigature];
    return -1;
}

static_assert(row_of(u'\u0627') == 0 && row_of(u'\u0686') == 43 && row_of(u'\uFEF7') == 38);
static_assert(row_of(u'\u0643') == -1 && row_of(u'\u0649') == -1 && row_of(u'\uFEF6') == -1);

constexpr bool right_join_only(char16_t c)
{
    const int row = row_of(c);
    return row >= 0 && kRows.right_join_only[static_cast<std::size_t>(row)];
}

constexpr bool is_separator(char16_t c)
{
    return Shaper::Separators.find(c) != std::u16string_view::npos;
}

// The ligature a lam makes with `alef`, or 0 when `alef` is none of the alef letters.
constexpr char16_t lam_alef(char16_t alef)
{
    const std::size_t a = Shaper::AlefLetters.find(alef);
    return a == std::u16string_view::npos ? 0 : Shaper::LamAlefLigatures[a];
}

// A word in reading order with every lam-alef pair read as its ligature, walked from its last
// letter to its first: the order in which the shaped word is written out. Pairs never overlap
// (a lam is no alef), so finding them from either end gives the same pieces.
class BackwardLetters {
public:
    explicit BackwardLetters(std::u16string_view word) : word_(word), pos_(word.size()) {}

    // The next letter, 0 once the word is used up (no letter of a shapable word is 0).
    char16_t next()
    {
        if (pos_ == 0)
            return 0;
        const char16_t c = word_[--pos_];
        if (pos_ > 0 && word_[pos_ - 1] == kLam) {
            if (const char16_t ligature = lam_alef(c)) {
                --pos_;
                return ligature;
            }
        }
        return c;
    }

private:
    std::u16string_view word_;
    std::size_t pos_;
};

std::size_t count_letters(std::u16string_view word)
{
    std::size_t n = 0;
    for (BackwardLetters letters(word); letters.next() != 0;)
        ++n;
    return n;
}

// Appends one word, given in reading order, as it is drawn. A word of two or more letters that
// all have rows gets its contextual forms, written last letter first; any other word keeps its
// reading order and only gets its lam-alef ligatures.
void append_word(std::u16string_view word, std::u16string& out)
{
    if (!Shaper::IsShapable(word) || count_letters(word) < 2) {
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char16_t ligature = word[i] == kLam && i + 1 < word.size() ? lam_alef(word[i + 1]) : 0;
            out.push_back(ligature ? ligature : word[i]);
            i += ligature ? 1 : 0;
        }
        return;
    }
    BackwardLetters letters(word);
    char16_t following = 0; // the letter after `current` in reading order, 0 at the word's end
    char16_t current = letters.next();
    char16_t preceding = letters.next(); // the letter before it, 0 at the word's start
    while (current != 0) {
        const auto row = static_cast<std::size_t>(row_of(current));
        const bool joins_preceding = preceding != 0 && !right_join_only(preceding);
        // Hamza joins on neither side: a letter before it is shaped as at the end of the word,
        // where the rows would otherwise join it to the hamza.
        const bool joins_following = following != 0 && following != kHamza;
        if (joins_following)
            out.push_back(joins_preceding ? Shaper::MedialForms[row] : Shaper::InitialForms[row]);
        else
            out.push_back(joins_preceding ? Shaper::FinalForms[row] : current);
        following = current;
        current = preceding;
        preceding = letters.next();
    }
}

// Appends `text` as one line of words in right-to-left order, each word followed by the separator
// that stood before it (a blank for the first word), which is where the word-by-word reversal of
// the whole text leaves them. A line break becomes the forced-break piece "\n" between blanks.
void append_words(std::u16string_view text, std::u16string& out)
{
    char16_t before = u' ';
    std::size_t start = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        const bool line_break = c == u'\n' || c == u'\r';
        if (!line_break && !is_separator(c))
            continue;
        append_word(text.substr(start, i - start), out);
        out.push_back(before);
        before = c;
        if (line_break) {
            // The break reads as blank, backslash, n, blank: the piece "\n" between two blanks.
            out.append(u"\\n ");
            before = u' ';
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
        }
        start = i + 1;
    }
    append_word(text.substr(start), out);
    out.push_back(before);
}

// Appends the pieces of text[begin, end) (pieces joined by single blanks) in reverse order.
void append_reversed_pieces(std::u16string_view text, std::size_t begin, std::size_t end, std::u16string& out)
{
    while (true) {
        std::size_t piece = end;
        while (piece > begin && text[piece - 1] != u' ')
            --piece;
        out.append(text.substr(piece, end - piece));
        if (piece == begin)
            return;
        out.push_back(u' ');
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
        if (row_of(c) < 0)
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
    out.clear();
    out.reserve(text.size() + 16);
    // The current line holds consecutive pieces of `text`, kept as the range they span there; it
    // is written out reversed, since each new piece goes to its left. A line started without a
    // break also keeps the blank after its first piece.
    std::size_t line_begin = 0;
    std::size_t line_end = 0;
    bool line_empty = true;
    bool trailing_blank = false;
    const auto append_line = [&] {
        if (line_empty)
            return;
        append_reversed_pieces(text, line_begin, line_end, out);
        if (trailing_blank)
            out.push_back(u' ');
    };
    const auto break_line = [&] {
        append_line();
        out.push_back(u'\n');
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
            const long long line_length =
                line_empty ? 0 : static_cast<long long>(line_end - line_begin) + (trailing_blank ? 1 : 0);
            if (static_cast<long long>(piece.size()) + 1 + line_length > width) {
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
    append_line();
}

std::u16string PersianFix::PersianShaper::WrapLines(std::u16string_view text, int charsPerLine)
{
    std::u16string out;
    WrapLines(text, charsPerLine, out);
    return out;
}

void PersianFix::PersianShaper::Fix(std::u16string_view text, int charsPerLine, std::u16string& out)
{
    std::u16string words;
    words.reserve(text.size() + 2);
    append_words(text, words);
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
