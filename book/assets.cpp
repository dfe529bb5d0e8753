/*
 * Resolves a picture or clip reference to a loaded object: a ready-made one wins over the file,
 * and a failed load is logged.
 */
#include "book/assets.h"

#include "core/core_services.h"
#include "engine/core/log.h"

engine::SpritePtr SpriteAsset::load() const
{
    // An unset asset returns null here without a log line.
    if (sprite || file.empty())
        return sprite;
    auto loaded = engine::Sprite::load_file(file, kContentPixelsPerUnit);
    if (!loaded) {
        engine::log_error("picture " + file.string() + ": " + loaded.error().message);
        return nullptr;
    }
    return *loaded;
}

engine::AudioClipPtr ClipAsset::load() const
{
    if (clip || file.empty())
        return clip;
    auto loaded = engine::AudioClip::load_file(file);
    if (!loaded) {
        engine::log_error("clip " + file.string() + ": " + loaded.error().message);
        return nullptr;
    }
    return *loaded;
}
