/*
 * Renders one camera at a chosen size, encodes the picture and later writes it to a numbered file.
 * TakeScreenShot stores the camera and starts a routine that, after its waits, only raises
 * captureScreenshot; the capture itself happens in update. That step leaves the encoded bytes in
 * the buffer shared by the component's class, and the file's path and any header in the component.
 * ShareScreenShot then joins header and bytes on disk, so it has something to save only after a
 * capture has run.
 */
#include "extras/zq_screen_shot.h"

#include <algorithm>

#include "core/from_zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/services/files.h"
#include "engine/ui/camera.h"

namespace {

constexpr double kCaptureDelay = 1.8;
constexpr float kExtraDelay = 0.02f;
constexpr float kRandomDelay = 0.55f;
constexpr double kSaveHold = 3.0;

// For example, 1920, 1080, 4 and JPG give "screen_1920x1080_4.jpg".
std::string file_name(int width, int height, int number, ScreenShotFormat format)
{
    return "screen_" + std::to_string(width) + "x" + std::to_string(height) + "_" + std::to_string(number) + "." +
           ScreenShotExtension(format);
}

} // namespace

std::string ScreenShotExtension(ScreenShotFormat format)
{
    switch (format) {
    case ScreenShotFormat::RAW: return "raw";
    case ScreenShotFormat::JPG: return "jpg";
    case ScreenShotFormat::PNG: return "png";
    case ScreenShotFormat::PPM: return "ppm";
    }
    return "raw";
}

// Replaces the member defaults with the configured size, so a SetResolution made before this step
// is overwritten.
void ScreenCapture::start()
{
    const FromZomiq& settings = FromZomiq::get();
    shotWidth = settings.ScreenShotWidth;
    shotHeight = settings.ScreenShotHeight;
}

void ScreenCapture::update()
{
    // Holding the key is a developer's tool; players never capture by accident.
    captureKeyHeld = ZomiqCore::get().DeveloperMode && engine::input().get_key(engine::Key::V);
    auto camera = shotCamera.lock();
    if (!camera)
        return;
    // With no camera, update returns before this test and the request stays raised, so the capture
    // happens once a camera is there.
    if (!captureScreenshot && !captureKeyHeld)
        return;
    capture(*camera);
}

void ScreenCapture::capture(engine::Camera& camera)
{
    // Lowered before rendering, so one request makes one attempt even when the camera cannot draw.
    captureScreenshot = false;
    if (hideObject)
        hideObject->set_active(false);
    // The size is read from shotWidth and shotHeight only while no picture is kept. With
    // optimizeForManyScreenshots on, the first successful capture therefore fixes it for the later
    // ones. At least 1 pixel is used each way.
    if (!shotTexture)
        captureRect = {0, 0, static_cast<float>(std::max(1, shotWidth)), static_cast<float>(std::max(1, shotHeight))};
    // The camera draws at the kept size, whatever size its owner gave it.
    const engine::Vec2 ownSize = camera.size;
    camera.size = captureRect.size();
    engine::PicturePtr frame = camera.render();
    camera.size = ownSize;
    // Comes before the check of the frame, so a failed render does not leave the object hidden.
    if (hideObject)
        hideObject->set_active(true);
    if (!frame) {
        engine::log_error("the camera cannot draw; no screenshot is made");
        return;
    }
    shotTexture = optimizeForManyScreenshots ? std::move(frame) : nullptr;
    const engine::Picture& picture = shotTexture ? *shotTexture : *frame;

    const int width = static_cast<int>(captureRect.width);
    const int height = static_cast<int>(captureRect.height);
    // The name is chosen at capture time, not when saving, so saving the same capture again writes
    // to the same path.
    shotPath = NextScreenshotPath(width, height);
    fileHeader.reset();
    engine::Expected<std::vector<std::uint8_t>> bytes = std::vector<std::uint8_t>{};
    switch (format) {
    case ScreenShotFormat::PNG: bytes = picture.encode_png(); break;
    case ScreenShotFormat::JPG: bytes = picture.encode_jpeg(); break;
    case ScreenShotFormat::RAW: bytes = picture.rgb_bytes(); break;
    // PPM is plain RGB bytes behind a text header, for example "P6", "1920 1080" and "255" on
    // three lines. The header is kept apart from the pixels and put in front of them only when the
    // file is written.
    case ScreenShotFormat::PPM: {
        const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
        fileHeader = std::vector<std::uint8_t>(header.begin(), header.end());
        bytes = picture.rgb_bytes();
        break;
    }
    }
    if (bytes)
        class_file_data() = std::move(*bytes);
    else
        engine::log_error("the capture cannot be encoded: " + bytes.error().message);
}

// The first call counts the files already there with this size and format and starts numbering
// from that count; later calls go on from the counter, whatever their size. If the listing fails,
// numbering starts at 0 and the loop below still passes over names in use.
std::filesystem::path ScreenCapture::NextScreenshotPath(int width, int height)
{
    const std::string extension = ScreenShotExtension(format);
    if (shotFolder.empty()) {
        shotFolder = engine::Engine::current().config().data_dir / "ScreenShot";
        if (auto made = engine::make_folders(shotFolder); !made)
            engine::log_error("the screenshot folder cannot be made: " + made.error().message);
        const std::string pattern = "screen_" + std::to_string(width) + "x" + std::to_string(height) + "*." + extension;
        auto existing = engine::list_files(shotFolder, pattern);
        shotCounter = existing ? static_cast<int>(existing->size()) : 0;
    }
    // Files removed from the folder leave the count below the highest number in use; the
    // numbers whose files still exist are skipped, so no screenshot is written over.
    std::filesystem::path path = shotFolder / file_name(width, height, shotCounter, format);
    // With files 1 and 2 left after 0 was deleted, the count is 2; number 2 is taken, so the path
    // gets 3 and the counter moves on to 4.
    while (engine::file_exists(path))
        path = shotFolder / file_name(width, height, ++shotCounter, format);
    ++shotCounter;
    return path;
}

bool ScreenCapture::WriteScreenshotFile()
{
    if (!shotPath) {
        engine::log_error("no screenshot has been taken yet; nothing is saved");
        return false;
    }
    std::vector<std::uint8_t> content;
    if (fileHeader)
        content = *fileHeader;
    content.insert(content.end(), class_file_data().begin(), class_file_data().end());
    if (auto written = engine::write_file_atomic(*shotPath, content); !written) {
        engine::log_error("the screenshot cannot be saved: " + written.error().message);
        return false;
    }
    engine::log_info("screenshot saved to " + shotPath->string());
    return true;
}

void ScreenCapture::TakeScreenShot(ScreenShotCamera camera)
{
    shotCamera = std::move(camera);
    start_routine(DelayedCaptureRoutine());
}

void ScreenCapture::ShareScreenShot(const std::string& text) { start_routine(SaveScreenshotRoutine(text)); }

void ScreenCapture::SetResolution(int width, int height)
{
    shotWidth = width;
    shotHeight = height;
}

engine::Vec2 ScreenCapture::GetResolution() const
{
    return {static_cast<float>(shotWidth), static_cast<float>(shotHeight)};
}

engine::SpritePtr ScreenCapture::LoadSpriteFromPic() const
{
    if (auto sprite = engine::Sprite::load_bytes(class_file_data()))
        return *sprite;
    return engine::Sprite::create(engine::Picture::create(1, 1));
}

engine::Routine ScreenCapture::DelayedCaptureRoutine()
{
    engine::Engine& e = engine::Engine::current();
    const double startTime = e.clock().time();
    while (e.clock().time() < startTime + kCaptureDelay)
        co_await engine::EndOfFrame{};
    // Together with the 1.8 s above, the request comes about 1.82 to 2.37 s of game time after the
    // call, give or take a frame.
    const double wait = kExtraDelay + e.random().range(0.0f, kRandomDelay);
    co_await engine::WaitSeconds{wait};
    captureScreenshot = true;
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
}

engine::Routine ScreenCapture::SaveScreenshotRoutine(std::string)
{
    if (!WriteScreenshotFile())
        co_return;
    co_await engine::WaitRealSeconds{kSaveHold};
}
