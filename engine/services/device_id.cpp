#include "engine/services/device_id.h"

#include <sys/random.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <string_view>

#include "engine/core/log.h"
#include "engine/services/files.h"

namespace engine {

namespace {

constexpr std::size_t kIdBytes = 16;

bool is_device_id(std::string_view text)
{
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

    // The kernel's own source: OpenSSL's would load its configuration and providers inside the
    // first frame for sixteen bytes.
    std::array<unsigned char, kIdBytes> bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return make_error("no random source for the device id");
        got += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id += kHex[b >> 4];
        id += kHex[b & 0x0f];
    }
    Status stored = make_folders(data_folder);
    if (stored)
        stored = write_file_atomic(file, id + "\n");
    if (!stored)
        log_warning("Device id not stored (" + stored.error().message + "); it will change on the next run");
    return id;
}

} // namespace engine
