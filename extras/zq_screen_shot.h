#pragma once
// ZQScreenShot: pictures what one camera shows at a fixed size that does not depend on the
// screen, keeps the encoded bytes in memory and writes them, on request, as a numbered file in
// the data folder's "ScreenShot" folder. Taking and saving are separate: TakeScreenShot waits
// about two seconds of game time and asks for a capture, which the next frame step makes and
// names; ShareScreenShot writes the kept capture to that name. A desktop has no share sheet, so
// sharing ends at the written file, whose path is logged.
//
// ScreenRecorder is the same component under another name, with the latest capture of its own
// class. Nothing calls it; it captures once a scene carries one and its TakeScreenShot has given
// it a camera.
//
// In developer mode, holding "v" once a camera has been given also captures in every frame.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/process_wide.h"
#include "core/screen_shot_hooks.h"
#include "engine/core/rect_transform.h"
#include "engine/core/routine.h"
#include "engine/render/picture.h"
#include "engine/render/sprite.h"

enum class ScreenShotFormat : std::int32_t { RAW = 0, JPG = 1, PNG = 2, PPM = 3 };

// The extension of a format: its name in lower case.
std::string ScreenShotExtension(ScreenShotFormat format);

// What both classes are and do. The encoded bytes of the latest capture belong to the class, not
// to the component: ScreenCaptureOf gives each class its own.
class ScreenCapture : public ScreenShotComponent {
public:
    int shotWidth = 1920;
    int shotHeight = 1080;
    ScreenShotCamera shotCamera;
    engine::Ref<engine::Object> hideObject; // inactive while a capture renders
    bool optimizeForManyScreenshots = true; // keep the picture buffer from one capture to the next
    ScreenShotFormat format = ScreenShotFormat::JPG;
    bool captureScreenshot = false;
    bool captureKeyHeld = false;
    engine::Rect captureRect;
    engine::PicturePtr shotTexture; // shotWidth by shotHeight, made at the first capture
    std::filesystem::path shotFolder;
    int shotCounter = 0;
    std::optional<std::filesystem::path> shotPath;
    std::optional<std::vector<std::uint8_t>> fileHeader;

    void CaptureScreenshot() { captureScreenshot = true; }
    void TakeScreenShot(ScreenShotCamera camera) override;
    void ShareScreenShot(const std::string& text) override;
    void SetResolution(int width, int height) override;
    engine::Vec2 GetResolution() const override;
    // A sprite of the latest capture; an empty picture when the bytes do not decode.
    engine::SpritePtr LoadSpriteFromPic() const;

    // The next file's path for a capture of that size; makes the folder the first time.
    std::filesystem::path NextScreenshotPath(int width, int height);
    // Writes the latest capture to its path; false (logged) when there is none or it cannot.
    bool WriteScreenshotFile();

    engine::Routine DelayedCaptureRoutine();
    engine::Routine SaveScreenshotRoutine(std::string text);

protected:
    void start() override;
    void update() override;
    // The latest capture of this component's class.
    virtual std::vector<std::uint8_t>& class_file_data() const = 0;

private:
    void capture(engine::Camera& camera);
};

template <class Class>
class ScreenCaptureOf : public ScreenCapture {
public:
    // The encoded bytes of the latest capture of any component of the class.
    static std::vector<std::uint8_t>& fileData()
    {
        static ProcessWide<std::vector<std::uint8_t>> data;
        return data.value();
    }

protected:
    std::vector<std::uint8_t>& class_file_data() const override { return fileData(); }
};

class ZQScreenShot final : public ScreenCaptureOf<ZQScreenShot> {};

class ScreenRecorder final : public ScreenCaptureOf<ScreenRecorder> {};
