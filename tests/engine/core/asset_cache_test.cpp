#include "engine/core/asset_cache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/render/picture.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

// A book-like scene: pictures and a clip decoded before the builder runs, which then takes them
// from the cache.
class SceneAssetsTest : public testing::Test {
protected:
    void SetUp() override
    {
        set_log_to_stderr(false);
        listener_ = add_log_listener([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Error)
                errors_.emplace_back(line);
        });
        for (int i = 0; i < 6; ++i) {
            auto p = Picture::create(64, 64, {static_cast<std::uint8_t>(40 * i), 10, 10, 255});
            std::filesystem::path file = dir_ / ("slide" + std::to_string(i) + ".png");
            ASSERT_TRUE(p->save_png(file));
            pictures_.push_back(file);
        }
        EngineConfig config;
        // Two pictures a frame.
        config.load_bytes_per_frame = 2 * 64 * 64 * 4;
        engine_ = std::make_unique<Engine>(config);
        engine_->register_scene(
            "book",
            [this](Scene&) {
                Object& page = create_object("Page");
                for (auto& file : pictures_) {
                    auto p = asset_cache().get<Picture>(file);
                    if (p)
                        shown_.push_back(*p);
                    create_object(file.stem().string(), &page);
                }
                built_at_decodes_ = asset_cache().decodes();
            },
            [this] {
                std::vector<AssetRequest> list;
                for (auto& file : pictures_)
                    list.push_back(AssetCache::request<Picture>(file));
                list.push_back(AssetCache::request<AudioClip>(clip_));
                return list;
            });
        engine_->register_scene("menu", [](Scene&) { create_object("Menu"); });
    }
    void TearDown() override
    {
        shown_.clear();
        engine_.reset();
        remove_log_listener(listener_);
        set_log_to_stderr(true);
    }
    // Steps until the load is done; the progress seen after each frame.
    std::vector<float> run(const std::shared_ptr<SceneLoad>& load)
    {
        std::vector<float> seen;
        for (int i = 0; i < 50 && !load->is_done(); ++i) {
            engine_->step(1.0 / 60);
            seen.push_back(load->progress());
        }
        return seen;
    }

    test_support::TempDir dir_;
    std::vector<std::filesystem::path> pictures_;
    std::filesystem::path clip_ = std::filesystem::path(STORYBOOK_CONTENT_DIR) / "sounds" / "click.wav";
    std::unique_ptr<Engine> engine_;
    std::vector<std::shared_ptr<Picture>> shown_;
    std::size_t built_at_decodes_ = 0;
    std::vector<std::string> errors_;
    int listener_ = 0;
};

TEST_F(SceneAssetsTest, LoadProgressMovesAsFilesDecodeAFewPerFrame)
{
    auto load = engine_->load_scene("book");
    std::vector<float> seen = run(load);
    ASSERT_TRUE(load->is_done());
    EXPECT_EQ(engine_->active_scene_name(), "book");
    // Three frames of two pictures, one for the clip, then one to build.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NEAR(seen[0], 0.9f * 2 / 7, 1e-5);
    EXPECT_NEAR(seen[1], 0.9f * 4 / 7, 1e-5);
    EXPECT_NEAR(seen[2], 0.9f * 6 / 7, 1e-5);
    EXPECT_NEAR(seen[3], 0.9f, 1e-5);
    EXPECT_EQ(seen[4], 1.0f);
    // Everything was decoded before the builder ran, and the builder decoded nothing itself.
    EXPECT_EQ(built_at_decodes_, 7u);
    EXPECT_EQ(shown_.size(), 6u);
    for (const auto& p : shown_)
        EXPECT_TRUE(p->decoded()); // the pixels too, not left to the built scene's first frame
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SceneAssetsTest, FilesAreDecodedOnceAndShared)
{
    run(engine_->load_scene("book"));
    std::vector<std::shared_ptr<Picture>> first = shown_;
    shown_.clear();
    run(engine_->load_scene("menu"));
    auto again = engine_->load_scene("book");
    std::vector<float> seen = run(again);
    // Nothing left to decode: the second visit builds in its first frame.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(asset_cache().decodes(), 7u);
    ASSERT_EQ(shown_.size(), first.size());
    EXPECT_EQ(shown_[3], first[3]); // the very same decoded picture

    // Dropping the scene's holders lets the cache forget its pictures; the clip is held by nothing.
    run(engine_->load_scene("menu"));
    shown_.clear();
    first.clear();
    asset_cache().release_unused();
    EXPECT_EQ(asset_cache().size(), 0u);
}

TEST_F(SceneAssetsTest, ABadFileIsReportedOnceAndTheLoadGoesOn)
{
    std::filesystem::path broken = dir_ / "slide2.png";
    { std::ofstream(broken) << "not a picture"; }
    auto load = engine_->load_scene("book");
    run(load);
    EXPECT_TRUE(load->is_done());
    EXPECT_EQ(engine_->active_scene_name(), "book");
    EXPECT_EQ(shown_.size(), 5u);
    ASSERT_EQ(errors_.size(), 1u); // decoding failed once; the builder's ask got the kept error
    EXPECT_NE(errors_[0].find("slide2.png"), std::string::npos);
}

TEST_F(SceneAssetsTest, DecodingGoesOnWhileActivationIsHeld)
{
    auto load = engine_->load_scene("book");
    load->set_allow_scene_activation(false);
    for (int i = 0; i < 6; ++i)
        engine_->step(1.0 / 60);
    EXPECT_NEAR(load->progress(), 0.9f, 1e-5);
    EXPECT_FALSE(load->is_done());
    EXPECT_EQ(asset_cache().decodes(), 7u);
    load->set_allow_scene_activation(true);
    engine_->step(1.0 / 60);
    EXPECT_TRUE(load->is_done());
}

} // namespace
