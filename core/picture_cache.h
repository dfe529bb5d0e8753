#pragma once
// The picture cache: profile pictures, ad pictures and game icons from the server's picture
// service, kept in the app's data folder so that a picture seen once shows at once next time.
// One routine per picture: it fills the widget from the cached copy at once, always downloads
// the current picture, rewrites the cached file with it, fills the widget with the download when
// there was no cached copy, publishes the result as `adSprite` and runs `onDone`.
//
// A cached file's name is the data folder's path immediately followed by
// id + "-" + width + "x" + height + "." + extension (no separator: existing installs keep their
// pictures where that join puts them). Only ids of 1 to 64 letters, digits, "_" or "-" and the
// extensions png, jpg and jpeg make a name; any other picture is still downloaded and shown, but
// nothing is read or written on the device for it.
//
// A failed download (no answer, an HTTP error status, bytes that do not decode) writes nothing
// and replaces no picture; `onDone` still runs.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/callbacks.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
}

// One picture asked for.
struct CachedImageRequest {
    std::string id;        // the owner: a user id or an ad id
    int kind = 0;          // the picture family on the server
    std::string extension; // "png" or "jpg" as the caller asks
    int width = 0;
    int height = 0;
    engine::Ref<engine::Image> image; // the widget to fill; may be empty or die meanwhile
    SuccessCallback onDone;
};

// Whether a server value may become part of a file name.
bool IsCacheablePictureId(std::string_view id);
bool IsCacheablePictureExtension(std::string_view extension);

// The cached file of a picture under `dataFolder`, or none when the id or the extension may not
// name a file or the joined name would leave the folder it belongs in.
std::optional<std::filesystem::path> CachedPicturePath(const std::filesystem::path& dataFolder, std::string_view id,
                                                       int width, int height, std::string_view extension);

// The routine for one picture; it has not run yet. Start it on `routineHost`.
engine::Routine StartCachedImageLoad(CachedImageRequest request);
