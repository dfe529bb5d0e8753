#pragma once
// Pictures and clips named by their file and loaded when they are used, so a book holds in
// memory only what its current page shows. A test may hand one in ready-made instead.

#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/render/sprite.h"

struct SpriteAsset {
    std::filesystem::path file;
    engine::SpritePtr sprite; // used as is when set

    bool is_set() const { return sprite || !file.empty(); }
    // A fresh load each time (not kept here); nullptr, logged, when the file does not decode.
    engine::SpritePtr load() const;
};

struct ClipAsset {
    std::filesystem::path file;
    engine::AudioClipPtr clip; // used as is when set

    bool is_set() const { return clip || !file.empty(); }
    engine::AudioClipPtr load() const;
};
