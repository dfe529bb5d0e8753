#include "core/picture_cache.h"

#include <memory>
#include <utility>

#include "core/server_paths.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/picture.h"
#include "engine/render/sprite.h"
#include "engine/services/files.h"
#include "engine/services/service_modules.h"
#include "engine/ui/image.h"

namespace {

constexpr std::size_t kMaxIdLength = 64;

bool is_id_char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The picture as asked: the rectangle from the origin at the asked size, cut to what the
// picture really holds, pivot at its centre.
engine::SpritePtr sprite_of(const engine::PicturePtr& picture, int width, int height)
{
    return engine::Sprite::create(picture, engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)},
                                  {0.5f, 0.5f});
}

// The decoded picture of a good download; none (logged) for a failed one.
engine::PicturePtr downloaded_picture(const engine::HttpRequest& download)
{
    if (download.failed()) {
        engine::log_warning("picture download failed (" + std::string(engine::to_string(download.failure())) +
                            "): " + download.url());
        return nullptr;
    }
    if (download.status() < 200 || download.status() > 299) {
        engine::log_warning("picture download answered " + std::to_string(download.status()) + ": " + download.url());
        return nullptr;
    }
    auto picture = engine::Picture::load_bytes(download.bytes());
    if (!picture) {
        engine::log_warning("downloaded picture does not decode: " + download.url() + ": " + picture.error().message);
        return nullptr;
    }
    return *picture;
}

// The cached copy, decoded; none when there is no file or it does not decode.
engine::PicturePtr cached_picture(const std::filesystem::path& file)
{
    if (!engine::file_exists(file))
        return nullptr;
    auto bytes = engine::read_bytes_file(file);
    if (!bytes) {
        engine::log_warning("cached picture cannot be read: " + bytes.error().message);
        return nullptr;
    }
    auto picture = engine::Picture::load_bytes(*bytes);
    if (!picture) {
        engine::log_warning("cached picture does not decode: " + file.string());
        return nullptr;
    }
    return *picture;
}

engine::Routine CachedImageRoutine(CachedImageRequest r)
{
    engine::Engine& e = engine::Engine::current();
    PictureShelf& shelf = PlatformState::get().pictures;
    const std::string address = PictureAddress(ZomiqCore::get().URL, r.id, r.kind, r.width, r.height, r.extension);
    shelf.want(r.image.get(), address);
    // A widget that has asked for another picture since (a list row filled again) is left to it.
    auto show = [&](const engine::PicturePtr& picture) {
        if (r.image && shelf.wants(r.image.get(), address))
            r.image->set_sprite(sprite_of(picture, r.width, r.height));
    };

    std::optional<std::filesystem::path> file;
    if (!e.config().data_dir.empty())
        file = CachedPicturePath(e.config().data_dir, r.id, r.width, r.height, r.extension);
    if (!file)
        engine::log_debug("picture " + r.id + "." + r.extension + " is not cached on the device");

    bool loadedFromCache = false;
    engine::PicturePtr kept = shelf.find(address);
    if (!kept && file && engine::file_exists(*file)) {
        // A picture waiting for its decode counts in flight, as its download would.
        std::shared_ptr<void> decoding;
        while (!shelf.take_decode(engine::frame_clock().frame_count())) {
            if (!decoding)
                decoding = e.module<engine::HttpModule>().client().begin_answer_work();
            co_await engine::NextFrame{};
        }
        // Another ask may have brought the picture in meanwhile.
        kept = shelf.find(address);
        if (!kept) {
            kept = cached_picture(*file);
            shelf.keep(address, kept);
        }
    }
    if (kept) {
        show(kept);
        loadedFromCache = true;
    }

    // Downloaded already in this run: what is kept is that download (or its file).
    if (loadedFromCache && shelf.downloaded(address)) {
        ZomiqCore::get().adSprite = sprite_of(shelf.find(address), r.width, r.height);
        shelf.forget(r.image.get(), address);
        ZomiqCore::InvokeSuccessCallback(r.onDone);
        co_return;
    }

    // One download per address: later asks wait for the one in flight.
    std::shared_ptr<engine::HttpRequest> download = shelf.download(address);
    if (!download) {
        download = e.module<engine::HttpModule>().client().get(address);
        shelf.set_download(address, download);
    }

    co_await download;

    // The first of the waiting asks to get a decode settles the download, once.
    std::shared_ptr<void> decoding;
    while (shelf.download(address) == download) {
        if (!download->failed() && !shelf.take_decode(engine::frame_clock().frame_count())) {
            if (!decoding)
                decoding = e.module<engine::HttpModule>().client().begin_answer_work();
            co_await engine::NextFrame{};
            continue;
        }
        shelf.set_download(address, nullptr);
        // A failed download leaves the cached file, the kept picture and the widgets as they were.
        if (engine::PicturePtr picture = downloaded_picture(*download)) {
            if (file) {
                if (auto written = engine::write_file_atomic(*file, download->bytes()); !written)
                    engine::log_warning("picture cannot be cached: " + written.error().message);
            }
            shelf.keep(address, picture);
            shelf.set_downloaded(address);
        }
    }
    if (shelf.downloaded(address)) {
        if (engine::PicturePtr picture = shelf.find(address)) {
            if (!loadedFromCache)
                show(picture);
            ZomiqCore::get().adSprite = sprite_of(picture, r.width, r.height);
        }
    }
    shelf.forget(r.image.get(), address);
    ZomiqCore::InvokeSuccessCallback(r.onDone);
}

} // namespace

bool IsCacheablePictureId(std::string_view id)
{
    if (id.empty() || id.size() > kMaxIdLength)
        return false;
    for (char c : id)
        if (!is_id_char(c))
            return false;
    return true;
}

bool IsCacheablePictureExtension(std::string_view extension)
{
    return extension == "png" || extension == "jpg" || extension == "jpeg";
}

std::optional<std::filesystem::path> CachedPicturePath(const std::filesystem::path& dataFolder, std::string_view id,
                                                       int width, int height, std::string_view extension)
{
    if (!IsCacheablePictureId(id) || !IsCacheablePictureExtension(extension) || width < 0 || height < 0)
        return std::nullopt;
    const std::string name =
        std::string(id) + "-" + std::to_string(width) + "x" + std::to_string(height) + "." + std::string(extension);
    // The folder the joined names land in: the data folder's parent, or the folder itself when
    // its path ends in a separator.
    const std::filesystem::path folder = std::filesystem::path(dataFolder.native() + "x").parent_path().lexically_normal();
    std::filesystem::path file = std::filesystem::path(dataFolder.native() + name).lexically_normal();
    if (file.parent_path() != folder || !file.filename().native().ends_with(name))
        return std::nullopt;
    return file;
}

engine::Routine StartCachedImageLoad(CachedImageRequest request) { return CachedImageRoutine(std::move(request)); }
