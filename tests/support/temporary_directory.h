#pragma once
// A fresh directory for one test, removed with everything in it afterwards.

#include <filesystem>
#include <string>
#include <string_view>

namespace tovrelo::test {

class TemporaryDirectory {
  public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The directory as core text, ending in the path separator.
    std::u16string Text() const;
    // A path below the directory as core text.
    std::u16string Text(std::string_view name) const;

  private:
    std::filesystem::path path_;
};

// A path as core text: its bytes as a native name on POSIX, its UTF-16 form
// on Windows.
std::u16string PathText(const std::filesystem::path& path);
// The other way: the path that core text names.
std::filesystem::path PathFromText(const std::u16string& text);

// Whole-file helpers for checking bytes in tests.
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tovrelo::test
