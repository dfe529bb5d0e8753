// Our two right-to-left shapers against HarfBuzz shaping the same Persian text with an Arabic
// font, in one run. The text is a generated corpus of Persian words, some with a non-joiner
// before a suffix or after a prefix and some vowelled with harakat, shaped a line at a time (as
// the app shapes labels and messages) and a word at a time. At the end the program prints the
// time per word of each shaper and how many times faster than HarfBuzz it is next to the goal,
// and how many heap allocations each shaper makes per word.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/core/random.h"
#include "text/arabic_shaper.h"
#include "text/persian_shaper.h"

#if __has_include(<hb.h>)
#include <hb.h>
#define SHAPER_BENCH_HAS_HARFBUZZ 1
#endif

namespace {

// Counts operator new calls, to show that shaping allocates per call at most, never per letter.
std::size_t g_allocations = 0;

} // namespace

// GCC takes the replaced operators' own malloc and free for a mismatched pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kWordCount = 12000;
constexpr double kGoalRatio = 10; // at least this many times faster than HarfBuzz
constexpr int kWidth = 40;
constexpr const char* kFontPath = "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf";

struct Corpus {
    std::vector<std::u16string> lines;
    std::vector<std::u16string> words;
};

// Words of one to four syllables, lines of six to fourteen words with the odd comma and a full
// stop at the end, from a fixed seed so every run shapes the same text. One word in ten takes a
// prefix or suffix behind a non-joiner, and one in ten carries a haraka on every letter.
Corpus make_corpus()
{
    const std::vector<std::u16string> syllables = {
        u"با", u"بر", u"به", u"پا", u"پر", u"تا", u"تو", u"جا", u"چه", u"خا", u"خو", u"دا",
        u"در", u"دو", u"را", u"رو", u"زا", u"زی", u"سا", u"سر", u"سی", u"شا", u"شی", u"صد",
        u"طو", u"عا", u"غم", u"فا", u"قد", u"کا", u"که", u"گل", u"گو", u"لا", u"لب", u"ما",
        u"می", u"نا", u"نو", u"ها", u"هم", u"وا", u"یا", u"یک", u"ژا", u"آب", u"اس", u"ان",
        u"ست", u"ده", u"ری", u"نی", u"مه", u"گا", u"ثر", u"ضا", u"ظر", u"ذو", u"حا", u"ئی"};
    const std::u16string harakat = u"\u064E\u064F\u0650\u0651\u0652";
    engine::Random random(2024);
    Corpus corpus;
    corpus.words.reserve(kWordCount);
    std::u16string line;
    int words_left_in_line = random.range(6, 15);
    for (int i = 0; i < kWordCount; ++i) {
        std::u16string word;
        const int n = random.range(1, 5);
        for (int s = 0; s < n; ++s)
            word += syllables[static_cast<std::size_t>(random.range(0, static_cast<int>(syllables.size())))];
        const int kind = random.range(0, 20);
        if (kind == 0) {
            word = u"می\u200C" + word;
        } else if (kind == 1) {
            word += u"\u200Cها";
        } else if (kind == 2 || kind == 3) {
            std::u16string vowelled;
            for (char16_t c : word) {
                vowelled += c;
                vowelled += harakat[static_cast<std::size_t>(random.range(0, static_cast<int>(harakat.size())))];
            }
            word = vowelled;
        }
        corpus.words.push_back(word);
        if (!line.empty())
            line += u' ';
        line += word;
        if (--words_left_in_line == 0 || i + 1 == kWordCount) {
            line += u'.';
            corpus.lines.push_back(line);
            line.clear();
            words_left_in_line = random.range(6, 15);
        } else if (random.range(0, 10) == 0) {
            line += u'\u060C';
        }
    }
    return corpus;
}

const Corpus& corpus()
{
    static const Corpus c = make_corpus();
    return c;
}

enum class Unit { Lines, Words };

const std::vector<std::u16string>& texts(Unit unit)
{
    return unit == Unit::Lines ? corpus().lines : corpus().words;
}

// Time per word and allocations per word, as counters the reporter below reads back.
template <class Shape>
void run(benchmark::State& state, Unit unit, Shape&& shape)
{
    const auto& items = texts(unit);
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = g_allocations;
        for (const auto& text : items)
            shape(text);
        allocations += g_allocations - before;
    }
    const double words = static_cast<double>(corpus().words.size());
    state.counters["per_word"] =
        benchmark::Counter(words, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_word"] =
        static_cast<double>(allocations) / (words * static_cast<double>(state.iterations()));
}

void persian_fix(benchmark::State& state, Unit unit)
{
    std::u16string out;
    run(state, unit, [&](const std::u16string& text) {
        PersianShaper::Fix(text, kWidth, out);
        benchmark::DoNotOptimize(out.data());
    });
}

void arabic_shape_text(benchmark::State& state, Unit unit)
{
    std::u16string out;
    run(state, unit, [&](const std::u16string& text) {
        ArabicShaper::ShapeText(text, out);
        benchmark::DoNotOptimize(out.data());
    });
}

#ifdef SHAPER_BENCH_HAS_HARFBUZZ
// The font is loaded once; each text is shaped into one reused buffer, right to left, as Persian.
void harfbuzz(benchmark::State& state, Unit unit)
{
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(kFontPath);
    if (!blob) {
        state.SkipWithError("Arabic font missing: install fonts-noto-core");
        return;
    }
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    hb_buffer_t* buffer = hb_buffer_create();
    const hb_language_t persian = hb_language_from_string("fa", -1);
    run(state, unit, [&](const std::u16string& text) {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text.data()),
                            static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
        hb_buffer_set_direction(buffer, HB_DIRECTION_RTL);
        hb_buffer_set_script(buffer, HB_SCRIPT_ARABIC);
        hb_buffer_set_language(buffer, persian);
        hb_shape(font, buffer, nullptr, 0);
        benchmark::DoNotOptimize(hb_buffer_get_length(buffer));
    });
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
}
#endif

} // namespace

BENCHMARK_CAPTURE(persian_fix, lines, Unit::Lines)->Name("PersianFix/lines");
BENCHMARK_CAPTURE(persian_fix, words, Unit::Words)->Name("PersianFix/words");
BENCHMARK_CAPTURE(arabic_shape_text, lines, Unit::Lines)->Name("ShapeText/lines");
BENCHMARK_CAPTURE(arabic_shape_text, words, Unit::Words)->Name("ShapeText/words");
#ifdef SHAPER_BENCH_HAS_HARFBUZZ
BENCHMARK_CAPTURE(harfbuzz, lines, Unit::Lines)->Name("HarfBuzz/lines");
BENCHMARK_CAPTURE(harfbuzz, words, Unit::Words)->Name("HarfBuzz/words");
#endif

int main(int argc, char** argv)
{
    // Per word, against HarfBuzz shaping the same corpus the same way.
    auto faster = [](std::string shaper, std::string unit) {
        return bench::Goal{shaper + " per word, shaped a " + (unit == "lines" ? "line" : "word") + " at a time, against HarfBuzz",
            [shaper, unit](const bench::Results& r) -> std::optional<double> {
                auto ours = r.counter(shaper + "/" + unit, "per_word");
                auto theirs = r.counter("HarfBuzz/" + unit, "per_word");
                if (!ours || !theirs || *ours <= 0)
                    return std::nullopt;
                return *theirs / *ours;
            },
            kGoalRatio, false, "x faster"};
    };
    return bench::run_benchmarks(argc, argv,
        {faster("PersianFix", "words"), faster("ShapeText", "words"), faster("PersianFix", "lines"), faster("ShapeText", "lines")});
}
