#pragma once
// Files in the app's data folder: exists, whole-file reads, atomic writes, folder listing and a
// safe join for names that come from outside (server data, user input). Not a general file API:
// no streaming, no partial writes, no permission settings.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/expected.h"

namespace engine {

using Bytes = std::vector<std::uint8_t>;

// True for anything that exists at the path (file or folder). Never fails: an unreadable
// location counts as absent.
bool file_exists(const std::filesystem::path& path);

Expected<std::string> read_text_file(const std::filesystem::path& path);
Expected<Bytes> read_bytes_file(const std::filesystem::path& path);

// Writes the whole file through a temporary file in the same folder, flushed and then renamed
// over the target, so a reader or a crash sees either the old content or the new, never a part.
// The folder must exist. The file is private to the user (0600).
Status write_file_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> content);
Status write_file_atomic(const std::filesystem::path& path, std::string_view content);

// Creates the folder and any missing parents, each one it makes private (0700); an existing
// folder is no failure.
Status make_folders(const std::filesystem::path& folder);

// Regular files directly inside `folder` whose names match `pattern`, sorted by name. The
// pattern's '*' stands for any run of characters and '?' for one character (one byte); every
// other character matches itself.
Expected<std::vector<std::filesystem::path>> list_files(const std::filesystem::path& folder, std::string_view pattern);
bool glob_match(std::string_view pattern, std::string_view name);

// `base` / `name` for a single name from outside input. Refuses an empty name, a separator
// ('/' or '\\'), two dots anywhere (parent references and look-alikes), a NUL byte, the name "."
// and anything absolute, so the result always lies directly inside `base`.
Expected<std::filesystem::path> safe_join(const std::filesystem::path& base, std::string_view name);

} // namespace engine
