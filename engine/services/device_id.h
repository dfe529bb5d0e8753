#pragma once
// The installation's own id: 32 lowercase hexadecimal digits made once from a secure random
// source and kept in a file in the data folder, so it stays the same across runs. Not a
// hardware id and not a secret.

#include <filesystem>
#include <string>

#include "engine/core/expected.h"

namespace engine {

inline constexpr const char* kDeviceIdFile = "device-id";

// Reads the id kept in `data_folder`, or makes, stores and returns a new one when there is none
// or the file holds something else. When the file cannot be written the new id still serves
// this run (logged). Fails only when no random bytes can be had.
Expected<std::string> load_or_create_device_id(const std::filesystem::path& data_folder);

} // namespace engine
