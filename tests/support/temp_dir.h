#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// owner goes. Tests that touch files use one each, so they never see each other's files.

#include <filesystem>

namespace test_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace test_support
