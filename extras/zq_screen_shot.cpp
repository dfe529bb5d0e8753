#include "extras/zq_screen_shot.h"

#include <algorithm>
#include <array>

#include "core/from_zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/services/files.h"

namespace {

constexpr double kCaptureDelay = 1.8;
constexpr float kExtraDelay = 0.02f;
constexpr float kRandomDelay = 0.55f;
constexpr double kSaveHold = 3.0;

std::string file_name(int width, int height, int number, ScreenShotFormat format)
{
    return "screen_" + std::to_string(width) + "x" + std::to_string(height) + "_" + std::to_string(number) + "." +
           ScreenShotExtension(format);
}

// The screen rectangle a camera object covers.
engine::Rect camera_region(const engine::Object& camera)
{
    const std::array<engine::Vec3, 4> corners = camera.transform().world_corners();
    float min_x = corners[0].x, max_x = corners[0].x, min_y = corners[0].y, max_y = corners[0].y;
    for (const engine::Vec3& c : corners) {
        min_x = std::min(min_x, c.x);
        max_x = std::max(max_x, c.x);
        min_y = std::min(min_y, c.y);
        max_y = std::max(max_y, c.y);
    }
    return {min_x, min_y, max_x - min_x, max_y - min_y};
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

std::vector<std::uint8_t>& ZQScreenShot::fileData()
{
    static std::vector<std::uint8_t> data;
    return data;
}

void ZQScreenShot::start()
{
    const FromZomiq& settings = FromZomiq::get();
    shotWidth = settings.ScreenShotWidth;
    shotHeight = settings.ScreenShotHeight;
}

void ZQScreenShot::update()
{
    // Holding the key is a developer's tool; players never capture by accident.
    captureKeyHeld = ZomiqCore::get().DeveloperMode && engine::input().get_key(engine::Key::V);
    if (!shotCamera)
        return;
    if (!captureScreenshot && !captureKeyHeld)
        return;
    capture();
}

void ZQScreenShot::capture()
{
    captureScreenshot = false;
    if (hideObject)
        hideObject->set_active(false);
    if (!shotTexture) {
        captureRect = {0, 0, static_cast<float>(shotWidth), static_cast<float>(shotHeight)};
        shotTexture = engine::Picture::create(std::max(1, shotWidth), std::max(1, shotHeight));
    }
    engine::PicturePtr frame = engine::Engine::current().module<engine::Renderer>().capture(camera_region(*shotCamera));
    SDL_SetSurfaceBlendMode(frame->surface(), SDL_BLENDMODE_NONE);
    if (SDL_BlitScaled(frame->surface(), nullptr, shotTexture->surface(), nullptr) != 0)
        engine::log_error(std::string("the capture cannot be scaled: ") + SDL_GetError());
    shotTexture->mark_changed();

    const int width = static_cast<int>(captureRect.width);
    const int height = static_cast<int>(captureRect.height);
    shotPath = NextScreenshotPath(width, height);
    fileHeader.reset();
    engine::Expected<std::vector<std::uint8_t>> bytes = std::vector<std::uint8_t>{};
    switch (format) {
    case ScreenShotFormat::PNG: bytes = shotTexture->encode_png(); break;
    case ScreenShotFormat::JPG: bytes = shotTexture->encode_jpeg(); break;
    case ScreenShotFormat::RAW: bytes = shotTexture->rgb_bytes(); break;
    case ScreenShotFormat::PPM: {
        const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
        fileHeader = std::vector<std::uint8_t>(header.begin(), header.end());
        bytes = shotTexture->rgb_bytes();
        break;
    }
    }
    if (bytes)
        fileData() = std::move(*bytes);
    else
        engine::log_error("the capture cannot be encoded: " + bytes.error().message);

    if (hideObject)
        hideObject->set_active(true);
    if (!optimizeForManyScreenshots)
        shotTexture.reset();
}

std::filesystem::path ZQScreenShot::NextScreenshotPath(int width, int height)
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
    while (engine::file_exists(path))
        path = shotFolder / file_name(width, height, ++shotCounter, format);
    ++shotCounter;
    return path;
}

bool ZQScreenShot::WriteScreenshotFile()
{
    if (!shotPath) {
        engine::log_error("no screenshot has been taken yet; nothing is saved");
        return false;
    }
    std::vector<std::uint8_t> content;
    if (fileHeader)
        content = *fileHeader;
    content.insert(content.end(), fileData().begin(), fileData().end());
    if (auto written = engine::write_file_atomic(*shotPath, content); !written) {
        engine::log_error("the screenshot cannot be saved: " + written.error().message);
        return false;
    }
    engine::log_info("screenshot saved to " + shotPath->string());
    return true;
}

void ZQScreenShot::TakeScreenShot(ScreenShotCamera camera)
{
    shotCamera = std::move(camera);
    start_routine(DelayedCaptureRoutine());
}

void ZQScreenShot::ShareScreenShot(const std::string& text) { start_routine(SaveScreenshotRoutine(text)); }

void ZQScreenShot::SetResolution(int width, int height)
{
    shotWidth = width;
    shotHeight = height;
}

engine::Vec2 ZQScreenShot::GetResolution() const
{
    return {static_cast<float>(shotWidth), static_cast<float>(shotHeight)};
}

engine::SpritePtr ZQScreenShot::LoadSpriteFromPic() const
{
    if (auto sprite = engine::Sprite::load_bytes(fileData()))
        return *sprite;
    return engine::Sprite::create(engine::Picture::create(1, 1));
}

engine::Routine ZQScreenShot::DelayedCaptureRoutine()
{
    engine::Engine& e = engine::Engine::current();
    const double startTime = e.clock().time();
    while (e.clock().time() < startTime + kCaptureDelay)
        co_await engine::EndOfFrame{};
    const double wait = kExtraDelay + e.random().range(0.0f, kRandomDelay);
    co_await engine::WaitSeconds{wait};
    captureScreenshot = true;
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
}

engine::Routine ZQScreenShot::SaveScreenshotRoutine(std::string)
{
    if (!WriteScreenshotFile())
        co_return;
    co_await engine::WaitRealSeconds{kSaveHold};
}
