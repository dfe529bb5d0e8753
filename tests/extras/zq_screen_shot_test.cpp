/*
 * Drives the screenshot component through a running engine and checks what it leaves behind: its
 * latest path, its counter, the files on disk and the log. A request comes either from the static
 * calls on Zomiq, which add a delay in game time, or straight from the component. It is served
 * during a later frame, so frames have to run between asking and checking. Capturing only names a
 * path and keeps the bytes; a separate write puts them on disk. Numbering depends on both the
 * component's counter and the files already in the folder.
 */
#include "extras/zq_screen_shot.h"

#include <gtest/gtest.h>

#include "core/zomiq.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "extras_fixture.h"

namespace {

class ScreenShotTest : public ExtrasTest {
protected:
    ScreenShotTest()
    {
        shot = &ZomiqCore::get().routineHost->object().add_component<ZQScreenShot>();
        // The cast is to a reference, so a routine host that is not a Zomiq throws std::bad_cast
        // here instead of letting tests run without the link.
        dynamic_cast<Zomiq&>(*ZomiqCore::get().routineHost).ScreenShotRefrence = shot.get();
        // Frames need not be drawn: a capture draws its own.
        engine_->module<engine::Renderer>().drawing_enabled = false;
        frames(1); // the component starts and takes the settings' size
    }

    // No fixture code here creates this folder, and one test relies on its absence until something
    // is written.
    std::filesystem::path folder() const { return dir / "data" / "ScreenShot"; }

    // Frames until a capture has been made; the game seconds it took, or -1.
    double time_to_capture(double dt = 1.0 / 60, int max_frames = 600)
    {
        // The wait is measured on the game clock, so paused frames add nothing to it. A shotPath
        // left from an earlier capture would end the wait after one step, so callers that capture
        // repeatedly must reset it first. The default limit is 600 steps of 1/60, or 10 s at
        // normal time scale.
        const double start = engine_->clock().time();
        for (int i = 0; i < max_frames; ++i) {
            engine_->step(dt);
            if (shot->shotPath)
                return engine_->clock().time() - start;
        }
        return -1;
    }

    void hold_v(int frame_count)
    {
        engine::InputEvent down;
        down.kind = engine::InputEvent::Kind::KeyDown;
        down.key = engine::Key::V;
        engine::InputEvent up = down;
        up.kind = engine::InputEvent::Kind::KeyUp;
        engine_->input().push(down);
        // The release is queued behind the press by frame_count, and one extra frame is run so
        // that it is handled too and the key is up again before the next call.
        engine_->input().push(up, frame_count);
        frames(frame_count + 1);
    }

    // A failed ASSERT leaves only this helper; the calling test carries on with the failure
    // recorded.
    void touch(const std::string& name) { ASSERT_TRUE(engine::write_file_atomic(folder() / name, "x")); }

    engine::Ref<ZQScreenShot> shot;
};

TEST_F(ScreenShotTest, StartedComponentsTakeTheSettingsSize)
{
    EXPECT_EQ(Zomiq::GetScreenShotResolution(), (engine::Vec2{500, 500}));
    Zomiq::SetScreenShotResolution(800, 600);
    // The component started at 500x500 in the fixture, so this shows that a later change of the
    // setting reaches one already running.
    EXPECT_EQ(shot->GetResolution(), (engine::Vec2{800, 600}));
}

TEST_F(ScreenShotTest, TheDelayedCaptureComesAfterOnePointEightToTwoPointFourGameSeconds)
{
    for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
        SCOPED_TRACE(seed);
        // Without the reset, the path from the previous seed would make the next wait return after
        // a single frame.
        shot->shotPath.reset();
        engine_->random().seed(seed);
        Zomiq::TakeScreenShot(camera);
        const double took = time_to_capture();
        EXPECT_GE(took, 1.82);
        // The slack is three frames of 1/60, 0.05 s, because a capture is only noticed at the end
        // of a step.
        EXPECT_LE(took, 2.37 + 3.0 / 60);
    }
}

TEST_F(ScreenShotTest, PausedGameTimeHoldsTheCaptureBack)
{
    Zomiq::TakeScreenShot(camera);
    engine_->clock().set_time_scale(0);
    frames(600);
    EXPECT_FALSE(shot->shotPath);
    engine_->clock().set_time_scale(1);
    // The wait is counted from here, after the 600 paused frames, so passing 1.8 s shows that none
    // of the delay was used up during the pause.
    EXPECT_GT(time_to_capture(), 1.8);
}

TEST_F(ScreenShotTest, ASavedPngCaptureDecodesBackToTheFrame)
{
    // PNG is lossless, so colours can be compared exactly below; the default format writes .jpg
    // files, whose compression may shift them.
    shot->format = ScreenShotFormat::PNG;
    Zomiq::TakeScreenShot(camera);
    ASSERT_GT(time_to_capture(), 0);
    // The text passed here does not show in the file name, which is made of the size and the
    // number.
    Zomiq::SaveAndShareScreenShot("ignored");
    frames(1);
    const auto file = folder() / "screen_500x500_0.png";
    ASSERT_TRUE(engine::file_exists(file));
    auto picture = engine::Picture::load_file(file);
    ASSERT_TRUE(picture) << picture.error().message;
    EXPECT_EQ((*picture)->width(), 500);
    EXPECT_EQ((*picture)->height(), 500);
    // y goes up: the red half is on top, the blue one below.
    const engine::Color32 top = (*picture)->pixel(250, 450);
    const engine::Color32 bottom = (*picture)->pixel(250, 50);
    // Alpha is replaced by 255 before comparing, so only the colour channels are tested.
    EXPECT_EQ((engine::Color32{top.r, top.g, top.b, 255}), kTop);
    EXPECT_EQ((engine::Color32{bottom.r, bottom.g, bottom.b, 255}), kBottom);
    EXPECT_TRUE(logged_containing("screenshot saved to " + file.string()));
}

TEST_F(ScreenShotTest, CapturesAreNumberedOnAndOnlySavesWriteFiles)
{
    shot->shotCamera = camera;
    for (int i = 0; i < 3; ++i) {
        shot->CaptureScreenshot();
        frames(1);
    }
    // Three captures use up numbers 0, 1 and 2 although none has been written yet; the path names
    // the latest.
    EXPECT_EQ(shot->shotPath, folder() / "screen_500x500_2.jpg");
    EXPECT_FALSE(engine::file_exists(folder() / "screen_500x500_0.jpg"));
    ASSERT_TRUE(shot->WriteScreenshotFile());
    // A second write of the same capture goes to the same path, which is why one file is listed
    // below rather than two.
    ASSERT_TRUE(shot->WriteScreenshotFile());
    EXPECT_TRUE(engine::Picture::load_file(folder() / "screen_500x500_2.jpg"));
    auto listed = engine::list_files(folder(), "*");
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->size(), 1u);
}

TEST_F(ScreenShotTest, TheCounterStartsAfterExistingShotsAndSkipsNumbersInUse)
{
    struct Case {
        std::vector<std::string> existing;
        std::string first;
    };
    // The expected names fit a counter that begins at the number of files with the same size and
    // extension and then steps past taken numbers. Files 0 and 2 make two, 2 is taken, so 3 comes
    // first; file 1 alone makes one, 1 is taken, so 2. Another extension or size does not count.
    const std::vector<Case> cases = {
        {{}, "screen_500x500_0.jpg"},
        {{"screen_500x500_0.jpg", "screen_500x500_1.jpg"}, "screen_500x500_2.jpg"},
        {{"screen_500x500_0.jpg", "screen_500x500_2.jpg"}, "screen_500x500_3.jpg"},
        {{"screen_500x500_1.jpg"}, "screen_500x500_2.jpg"},
        {{"screen_500x500_0.png", "screen_800x600_0.jpg"}, "screen_500x500_0.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        std::filesystem::remove_all(folder());
        ASSERT_TRUE(engine::make_folders(folder()));
        for (const auto& name : c.existing)
            touch(name);
        // Each case needs a new component, since one that has already handed out a path would go
        // on from its own counter instead of looking at the prepared folder.
        ZQScreenShot& fresh = ZomiqCore::get().routineHost->object().add_component<ZQScreenShot>();
        EXPECT_EQ(fresh.NextScreenshotPath(500, 500), folder() / c.first);
        engine_->destroy(fresh);
    }
}

TEST_F(ScreenShotTest, AFileThatAppearsLaterIsNotWrittenOver)
{
    // Asking for a path uses up number 0 without creating a file. The next would be 1, but that
    // file has appeared meanwhile, so the answer moves on to 2.
    EXPECT_EQ(shot->NextScreenshotPath(500, 500), folder() / "screen_500x500_0.jpg");
    touch("screen_500x500_1.jpg");
    EXPECT_EQ(shot->NextScreenshotPath(500, 500), folder() / "screen_500x500_2.jpg");
}

TEST_F(ScreenShotTest, RawAndPpmFilesHoldThePixelsAfterTheirHeader)
{
    struct Case {
        ScreenShotFormat format;
        const char* name;
        std::uintmax_t size;
    };
    // The pixels take 500 x 500 x 3 = 750000 bytes, and the PPM header of three short lines adds
    // 15. The numbers run on across formats: 0 for PPM, 1 for RAW and 2 for the PNG at the end.
    const Case cases[] = {
        {ScreenShotFormat::PPM, "screen_500x500_0.ppm", 750015},
        {ScreenShotFormat::RAW, "screen_500x500_1.raw", 750000},
    };
    shot->shotCamera = camera;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shot->format = c.format;
        shot->CaptureScreenshot();
        frames(1);
        ASSERT_TRUE(shot->WriteScreenshotFile());
        EXPECT_EQ(std::filesystem::file_size(folder() / c.name), c.size);
    }
    auto ppm = engine::read_text_file(folder() / "screen_500x500_0.ppm");
    EXPECT_TRUE(ppm->starts_with("P6\n500 500\n255\n"));
    shot->format = ScreenShotFormat::PNG;
    shot->CaptureScreenshot();
    frames(1);
    ASSERT_TRUE(shot->WriteScreenshotFile());
    EXPECT_TRUE(engine::Picture::load_file(folder() / "screen_500x500_2.png"));
}

TEST_F(ScreenShotTest, SavingBeforeAnyCaptureWritesNothing)
{
    Zomiq::TakeScreenShot(camera);
    // The request above is still waiting out its delay, so there are no bytes to save, and not
    // even the folder may be created.
    Zomiq::SaveAndShareScreenShot("");
    frames(1);
    EXPECT_FALSE(engine::file_exists(folder()));
    EXPECT_TRUE(logged_containing("no screenshot has been taken yet"));
}

TEST_F(ScreenShotTest, TheKeptBufferKeepsTheFirstSizeUntilItIsMadeAnew)
{
    shot->shotCamera = camera;
    shot->CaptureScreenshot();
    frames(1);
    shot->SetResolution(800, 600);
    shot->CaptureScreenshot();
    frames(1);
    EXPECT_EQ(shot->shotPath, folder() / "screen_500x500_1.jpg");
    // Giving up the kept buffer lets the new size through. Capture number 2 is not checked for its
    // size; number 3 is the one that must be 800x600.
    shot->optimizeForManyScreenshots = false;
    shot->CaptureScreenshot();
    frames(1);
    shot->CaptureScreenshot();
    frames(1);
    EXPECT_EQ(shot->shotPath, folder() / "screen_800x600_3.jpg");
}

TEST_F(ScreenShotTest, HoldingVCapturesEveryFrameOnlyInDeveloperMode)
{
    shot->shotCamera = camera;
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        ZomiqCore::get().DeveloperMode = developer;
        const int before = shot->shotCounter;
        hold_v(3);
        // The key is down for three frames, which gives one capture per frame in developer mode.
        // The difference is used because the counter carries over between the two passes.
        EXPECT_EQ(shot->shotCounter - before, developer ? 3 : 0);
    }
}

TEST_F(ScreenShotTest, ARequestWaitsForACameraAndTheHiddenObjectComesBack)
{
    engine::Object& badge = engine::create_object("Badge");
    badge.set_active(false);
    shot->hideObject = &badge;
    shot->CaptureScreenshot();
    frames(2);
    EXPECT_FALSE(shot->shotPath);
    // The request stays set while there is no camera, so assigning one is enough to have it served
    // on the next frame.
    EXPECT_TRUE(shot->captureScreenshot);
    shot->shotCamera = camera;
    frames(1);
    EXPECT_TRUE(shot->shotPath);
    // The badge was inactive before the capture, yet it is active afterwards: the component
    // switches its hidden object on rather than restoring the state it found.
    EXPECT_TRUE(badge.active_self());
}

TEST_F(ScreenShotTest, TheLatestCaptureBecomesASprite)
{
    shot->format = ScreenShotFormat::PNG;
    shot->shotCamera = camera;
    shot->CaptureScreenshot();
    frames(1);
    EXPECT_EQ(shot->LoadSpriteFromPic()->size(), (engine::Vec2{500, 500}));
    shot->format = ScreenShotFormat::RAW;
    shot->CaptureScreenshot();
    frames(1);
    // Raw pixels carry no header to decode a picture from, and the sprite expected in that case is
    // one by one, not null.
    EXPECT_EQ(shot->LoadSpriteFromPic()->size(), (engine::Vec2{1, 1}));
}

} // namespace

namespace {

TEST_F(ScreenShotTest, ACameraLetGoCountsAsNone)
{
    // The copy has no other owner in this test, so the reset below ends its life unless the
    // component holds on to it. The request must then wait just as it does when no camera was set.
    auto passing = std::make_shared<engine::Camera>(*camera);
    shot->shotCamera = passing;
    passing.reset();
    shot->CaptureScreenshot();
    frames(2);
    EXPECT_FALSE(shot->shotPath);
    EXPECT_TRUE(shot->captureScreenshot);
}

TEST_F(ScreenShotTest, TheCamerasOwnSizeIsLeftAsItsOwnerGaveIt)
{
    camera->size = {100, 50};
    shot->shotCamera = camera;
    shot->CaptureScreenshot();
    frames(1);
    EXPECT_EQ(shot->shotPath, folder() / "screen_500x500_0.jpg");
    // The capture is 500x500 although the camera says 100x50, so the capture size must not be left
    // behind in the camera.
    EXPECT_EQ(camera->size, (engine::Vec2{100, 50}));
}

} // namespace

namespace {

// The recorder is the screenshot component under another name, with a latest capture of its own.
TEST_F(ScreenShotTest, ARecorderCapturesOnItsOwnCameraIntoItsOwnClassBytes)
{
    engine::Object& stage = engine::create_object("Stage");
    ScreenRecorder& recorder = stage.add_component<ScreenRecorder>();
    recorder.format = ScreenShotFormat::RAW;
    frames(1);
    EXPECT_EQ(recorder.GetResolution(), (engine::Vec2{500, 500}));

    // The platform's camera reaches only the screenshot component.
    shot->format = ScreenShotFormat::PNG;
    Zomiq::TakeScreenShot(camera);
    // This request has no camera on the recorder and stays pending, even while the screenshot
    // component completes its own.
    recorder.CaptureScreenshot();
    ASSERT_GT(time_to_capture(), 0);
    EXPECT_FALSE(recorder.shotPath);
    // A copy is kept so that the check after the recorder's capture can show that these bytes did
    // not change.
    const std::vector<std::uint8_t> png = ZQScreenShot::fileData();
    EXPECT_TRUE(ScreenRecorder::fileData().empty());

    recorder.TakeScreenShot(camera);
    // One frame is far shorter than the delay of at least 1.82 s, so the capture seen here answers
    // the earlier request, which was lacking only a camera.
    frames(1); // the pending request is served first
    ASSERT_EQ(recorder.shotPath, folder() / "screen_500x500_0.raw");
    EXPECT_EQ(ScreenRecorder::fileData().size(), 750000u);
    EXPECT_EQ(ZQScreenShot::fileData(), png);
    ASSERT_TRUE(recorder.WriteScreenshotFile());
    EXPECT_EQ(std::filesystem::file_size(folder() / "screen_500x500_0.raw"), 750000u);
}

TEST_F(ExtrasTest, TheHostTemplateCarriesTheScreenshotComponent)
{
    // The host is registered with nothing but Zomiq on it, and this test uses the plain fixture,
    // so a screenshot component found on the instance must come from the extras registration.
    engine_->register_template("ZomiqPrefabs/ZomiqInit", [](engine::Object& root) { root.add_component<Zomiq>(); });
    register_extras_templates(*engine_);
    engine::Object* host = engine_->instantiate("ZomiqPrefabs/ZomiqInit");
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->get_component<ZQScreenShot>());
}

} // namespace
