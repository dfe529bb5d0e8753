/*
 * Supplies the BookTest base class and the file writers that the storybook tests share. SetUp
 * resets the platform state, starts the engine and then points the core services at members of the
 * fixture, so quits, opened links and saved preferences can all be read back by a test. A test
 * enters a scene with start_in and moves time with frames or run_until. For a book of its own it
 * calls write_book, then register_test_book with the returned folder, and only then loads
 * "TestBook".
 */
#pragma once
// A running engine with the storybook's scenes registered against the shipped content, a fresh
// platform state with a real preferences store, links recorded instead of opened, and helpers to
// write small books of test pictures and clips.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "book/audio_manager.h"
#include "book/book_scenes.h"
#include "book/bookpages.h"
#include "core/zomiq.h"
#include "text/text_shaper_hooks.h"
#include "book/slide_anim.h"
#include "core/core_services.h"
#include "core/event_count_queue.h"
#include "core/platform_reset.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/picture.h"
#include "engine/services/links.h"
#include "engine/services/prefs.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

// Runs before the engine starts and again after it has shut down, so one test's platform state
// does not leak into the next.
inline void reset_storybook_state()
{
    ResetPlatformState();
}

// A mono 16-bit WAV of `seconds` of a soft tone.
inline void write_wav(const std::filesystem::path& file, double seconds, int rate = 8000)
{
    std::filesystem::create_directories(file.parent_path());
    // The fraction is cut off: 0.5 s at 8000 Hz gives 4000 samples, hence 8000 data bytes and a
    // RIFF size of 8036.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The 36 bytes are what remains of the header after this field: 4 for "WAVE", 24 for the fmt
    // chunk and 8 for the data chunk's own header.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The fmt chunk is 16 bytes long: PCM, one channel, the rate, bytes per second, 2 bytes per
    // sample frame and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // A square wave with a period of 40 samples, which is 200 Hz at the default rate.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>((i % 40 < 20) ? 800 : -800));
}

inline void write_png(const std::filesystem::path& file, int w = 8, int h = 8)
{
    std::filesystem::create_directories(file.parent_path());
    (void)engine::Picture::create(w, h, {200, 120, 80, 255})->save_png(file);
}

class BookTest : public EngineTest {
protected:
    void SetUp() override
    {
        reset_storybook_state();
        EngineTest::SetUp();
        // These come after the base SetUp and must be in place before a test loads its first
        // scene.
        CoreServices::get().prefs = &store;
        CoreServices::get().content_dir = STORYBOOK_CONTENT_DIR;
        CoreServices::get().quit = [this] { ++quits; };
        install_text_shapers();
        // Answering Ok makes the caller see a link that opened, while the test finds the address
        // in `links`.
        engine::set_link_opener([this](const std::string& url) {
            links.push_back(url);
            return engine::Status(engine::Ok{});
        });
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        reset_storybook_state();
    }

    // Registers the shipped scenes (and any test books) and starts in `scene`.
    void start_in(const std::string& scene)
    {
        // Registration happens once per test. A test that calls register_book_scenes itself sets
        // the flag so that this does not do it again.
        if (!registered) {
            register_book_scenes(eng());
            registered = true;
        }
        eng().load_scene(scene);
        frames(1);
    }
    // Steps frames until `done` holds; false when it never did within `max_frames`.
    bool run_until(const std::function<bool()>& done, int max_frames = 2000, double dt = 1.0 / 60.0)
    {
        // The condition is checked before each step and once more after the last, so with
        // max_frames at 0 it is still tested once. The default limit is about 33 s of simulated
        // time.
        for (int i = 0; i < max_frames; ++i) {
            if (done())
                return true;
            eng().step(dt);
        }
        return done();
    }
    std::string scene() const { return engine_->active_scene_name(); }
    // The name of the effect the sound player played last ("" when none).
    std::string last_effect() const
    {
        AudioManager* sounds = AudioManager::instance.get();
        if (!sounds || !sounds->audio || !sounds->audio->clip())
            return "";
        return sounds->audio->clip()->name();
    }
    float counted(std::string_view name) const
    {
        for (const auto& e : EventCountQueue::BuildEventsModel().Events)
            if (e.key == name)
                return e.value;
        // -1 marks a name with no entry, which keeps it apart from an event whose value is 0.
        return -1;
    }

    // A book folder with `pages` pages of `slides[i]` slides each, narration of `seconds` in the
    // listed languages, registered as scene "TestBook".
    std::filesystem::path write_book(std::vector<int> slides, double seconds = 0.5,
                                     std::vector<std::string> langs = {"en", "fa", "tr", "ar"})
    {
        const std::filesystem::path folder = dir / "books" / "test-book";
        nlohmann::json pages = nlohmann::json::array();
        for (std::size_t i = 0; i < slides.size(); ++i) {
            const std::string p = "page" + std::to_string(i + 1);
            write_png(folder / p / "background.png", 54, 96);
            nlohmann::json list = nlohmann::json::array();
            // Slides differ in place and delay: the third (s = 2) has its target at x = 20 and a
            // delay of 1 s. A count of 0 gives a page with an empty slide list.
            for (int s = 0; s < slides[i]; ++s) {
                const std::string pic = p + "/s" + std::to_string(s) + ".png";
                write_png(folder / pic, 20, 10);
                list.push_back({{"picture", pic}, {"target", {10.0 * s, 50}}, {"begin", {100, 0}},
                                {"out", {-100, 0}}, {"delay", 0.5 * s}});
            }
            pages.push_back({{"background", p + "/background.png"}, {"slides", list}});
        }
        nlohmann::json narration = nlohmann::json::object();
        for (const std::string& lang : langs) {
            nlohmann::json clips = nlohmann::json::array();
            // One clip per page in page order, all of the same length, with paths relative to the
            // book folder.
            for (std::size_t i = 0; i < slides.size(); ++i) {
                const std::string clip = "voice/" + lang + "/page" + std::to_string(i + 1) + ".wav";
                write_wav(folder / clip, seconds);
                clips.push_back(clip);
            }
            narration[lang] = clips;
        }
        write_png(folder / "icon.png");
        nlohmann::json manifest = {{"name", "Test"}, {"scene", "TestBook"}, {"icon", "icon.png"},
                                   {"pages", pages}, {"narration", narration}};
        // The temporary stream closes at the end of this statement, so the manifest is complete on
        // disk before the folder is returned.
        std::ofstream(folder / "book.json") << manifest.dump(2);
        return folder;
    }
    void register_test_book(const std::filesystem::path& folder)
    {
        auto book = load_book_manifest(folder);
        // A failed ASSERT leaves only this helper. The calling test runs on, with "TestBook" not
        // registered.
        ASSERT_TRUE(book) << book.error().message;
        BookManifest m = *book;
        // The manifest is captured by value because the builder runs when the scene is loaded,
        // after this function has returned.
        eng().register_scene("TestBook", [m](engine::Scene& s) { build_book_scene(s, m); });
    }

    // Must stay declared before `store`, whose initializer opens a file inside this folder.
    // Destruction in reverse order then closes the store before the folder goes.
    test_support::TempDir dir;
    engine::PrefsStore store{dir / "prefs.db"};
    std::vector<std::string> links;
    int quits = 0;
    bool registered = false;
};
