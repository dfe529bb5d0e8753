/*
 * Looks for a stored id first and falls through to making one whenever the file is missing,
 * unreadable or malformed. A new id goes from random bytes to hex text, then to disk through
 * make_folders and write_file_atomic, in that order because the write needs its folder.
 */
#include "engine/services/device_id.h"

#include <cctype>
#include <string_view>

#include "engine/core/log.h"
#include "engine/services/crypto.h"
#include "engine/services/files.h"

namespace engine {

namespace {

constexpr std::size_t kIdBytes = 16;

bool is_device_id(std::string_view text)
{
    // Each byte gives two digits, so 16 bytes make exactly 32 characters; an empty text fails
    // here.
    if (text.size() != kIdBytes * 2)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

Expected<std::string> load_or_create_device_id(const std::filesystem::path& data_folder)
{
    const auto file = data_folder / kDeviceIdFile;
    if (file_exists(file)) {
        auto text = read_text_file(file);
        if (text) {
            std::string_view id = *text;
            // The stored text ends in a newline, which would make 33 characters and fail the
            // length check. Only the end is trimmed, so leading blanks still make the id invalid.
            while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back())))
                id.remove_suffix(1);
            // An id written in capitals is the same id: it is kept, and handed out in lowercase.
            if (is_device_id(id)) {
                std::string kept(id);
                for (char& c : kept)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                return kept;
            }
            log_warning("Device id file " + file.string() + " holds no valid id; making a new one");
        } else {
            log_warning("Device id file unreadable (" + text.error().message + "); making a new one");
        }
    }

    const auto bytes = random_bytes(kIdBytes);
    if (!bytes)
        return make_error("no random source for the device id");
    const std::string id = to_hex(*bytes);
    Status stored = make_folders(data_folder);
    if (stored)
        stored = write_file_atomic(file, id + "\n");
    if (!stored)
        log_warning("Device id not stored (" + stored.error().message + "); it will change on the next run");
    return id;
}

} // namespace engine
