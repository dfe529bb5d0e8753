/*
 * Wraps POSIX and std::filesystem calls so that failed reads, writes and listings come back as
 * Expected or Status values with a readable message. Both readers share one template, and both
 * writers end in the byte version, which goes through a hidden temporary file. Descriptors are
 * owned by a small class, so early returns close them. The name helpers, glob_match and safe_join,
 * work on text alone and touch no disk.
 */
#include "engine/services/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>

namespace engine {

namespace {

// Owns one POSIX file descriptor.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close itself went well (the last chance for a write
    // error to show on some file systems).
    bool close_checked()
    {
        // The member is cleared before closing, so the destructor cannot close the same number
        // again after it has been reused elsewhere. An Fd that owns nothing counts as success.
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The default argument reads errno at the call, before the body builds any string that could
// change it. Callers that do other work first pass a saved code.
Error errno_error(std::string_view what, const std::filesystem::path& path, int code = errno)
{
    return make_error(std::string(what) + " " + path.string() + ": " + std::strerror(code));
}

template <class Buffer>
Expected<Buffer> read_whole(const std::filesystem::path& path)
{
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return errno_error("cannot open", path);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return errno_error("cannot read", path);
    if (S_ISDIR(info.st_mode))
        return errno_error("cannot read", path, EISDIR);
    Buffer buffer;
    // The size is only a hint for the allocation: the loop below reads until read() returns 0, so
    // a file that grows, or reports size 0 while holding data, still comes back whole.
    if (info.st_size > 0)
        buffer.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno_error("cannot read", path);
        }
        if (got == 0)
            break;
        buffer.insert(buffer.end(), chunk, chunk + got);
    }
    return buffer;
}

bool write_all(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        ssize_t put = ::write(fd, data, size);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write() may take fewer bytes than offered: with 10 bytes and a first call that takes 6,
        // the next starts at offset 6 with 4 left.
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

} // namespace

bool file_exists(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

Expected<std::string> read_text_file(const std::filesystem::path& path) { return read_whole<std::string>(path); }

Expected<Bytes> read_bytes_file(const std::filesystem::path& path) { return read_whole<Bytes>(path); }

Status write_file_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> content)
{
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    // For a target named device-id the template is .device-id.tmp-XXXXXX. mkostemp replaces the
    // six X's in place, so `temp` has to be a modifiable string and holds the real name
    // afterwards.
    std::string hidden(".");
    hidden += path.filename().string();
    hidden += ".tmp-XXXXXX";
    std::string temp = (folder / hidden).string();
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.valid())
        return errno_error("cannot write", path);
    auto fail = [&](int code) {
        fd.reset();
        ::unlink(temp.c_str());
        return errno_error("cannot write", path, code);
    };
    // mkstemp makes the file private (0600), and so it stays: the data folder holds the
    // family's own data.
    if (!write_all(fd.get(), content.data(), content.size()) || ::fsync(fd.get()) != 0)
        return fail(errno);
    // Closed before the rename, so that an error reported only at close still leaves the old file
    // in place.
    if (!fd.close_checked())
        return fail(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail(errno);
    // The rename itself lasts only once the folder's entry is on disk.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
    return Ok{};
}

Status write_file_atomic(const std::filesystem::path& path, std::string_view content)
{
    return write_file_atomic(path, std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
}

Status make_folders(const std::filesystem::path& folder)
{
    // Folder by folder, so that each one made here is private (0700) whatever the umask allows.
    std::filesystem::path made;
    for (const auto& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) == 0 || errno == EEXIST)
            continue;
        // mkdir can fail for a reason other than EEXIST on a folder that is already there, for
        // instance on a read-only file system; such a part is accepted. The code is saved because
        // the check may change errno.
        const int code = errno;
        std::error_code ec;
        if (!std::filesystem::is_directory(made, ec))
            return errno_error("cannot create folder", made, code);
    }
    std::error_code ec;
    // EEXIST is also what mkdir gives for a plain file, so the loop alone does not prove that the
    // last part is a folder.
    if (!std::filesystem::is_directory(folder, ec))
        return make_error("cannot create folder " + folder.string() + ": a file of that name is in the way");
    return Ok{};
}

// With pattern "a*bc" and name "abbc", the star first stands for nothing and "b" matches, then "c"
// meets "b". The search returns to just after the star, lets it cover one character, and matches
// "bc" to the end. Earlier stars need no second try, since the latest one can absorb whatever they
// would have.
bool glob_match(std::string_view pattern, std::string_view name)
{
    // Greedy matching with one back-track point: the last '*' seen.
    std::size_t p = 0, n = 0;
    std::size_t star = std::string_view::npos, star_n = 0;
    while (n < name.size()) {
        // A '*' in the pattern is always a wildcard, even where the name holds a '*' too.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_n = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++star_n;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

Expected<std::vector<std::filesystem::path>> list_files(const std::filesystem::path& folder, std::string_view pattern)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec)
        return make_error("cannot list " + folder.string() + ": " + ec.message());
    std::vector<std::filesystem::path> found;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec)
            return make_error("cannot list " + folder.string() + ": " + ec.message());
        std::error_code type_ec;
        if (it->is_regular_file(type_ec) && glob_match(pattern, it->path().filename().string()))
            found.push_back(it->path());
    }
    // A failed increment turns the iterator into the end iterator, which leaves the loop before
    // the check inside it runs; this one catches it.
    if (ec)
        return make_error("cannot list " + folder.string() + ": " + ec.message());
    std::sort(found.begin(), found.end());
    return found;
}

Expected<std::filesystem::path> safe_join(const std::filesystem::path& base, std::string_view name)
{
    auto refuse = [&](const char* why) { return make_error("refused file name \"" + std::string(name) + "\": " + why); };
    if (name.empty())
        return refuse("empty");
    if (name.find('\0') != std::string_view::npos)
        return refuse("holds a NUL byte");
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return refuse("holds a path separator");
    if (name.find("..") != std::string_view::npos)
        return refuse("holds two dots");
    if (name == ".")
        return refuse("names the folder itself");
    std::filesystem::path part(name);
    if (part.is_absolute() || part.has_root_path())
        return refuse("absolute");
    return base / part;
}

} // namespace engine
