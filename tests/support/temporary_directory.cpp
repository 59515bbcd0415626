#include "support/temporary_directory.h"

#include <stdlib.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/file_system.h"
#include "platform/unicode.h"

namespace tovrelo::test {

#ifdef _WIN32

TemporaryDirectory::TemporaryDirectory() {
    // No mkdtemp here: a new name is tried until one is made by this call.
    static std::random_device seed;
    std::mt19937_64 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = base / ("tovrelo-test-" + std::to_string(random() % 1000000000));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary directory");
}

// Names below a folder may be given with '/'; the system's own form has '\\'.
std::u16string PathText(const std::filesystem::path& path) {
    return std::filesystem::path(path).make_preferred().u16string();
}

std::filesystem::path PathFromText(const std::u16string& text) {
    return std::filesystem::path(text);
}

#else

TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovrelo-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    path_ = pattern;
}

std::u16string PathText(const std::filesystem::path& path) {
    return platform::FromNativeBytes(path.string());
}

std::filesystem::path PathFromText(const std::u16string& text) {
    return std::filesystem::path(platform::ToNativeBytes(text));
}

#endif

namespace {

// Tests may leave read-only folders behind, and on Windows a file whose
// removal waits for a program still holding it cannot even be looked at.
// std::filesystem's recursive walks (remove_all among them) step on such an
// entry for ever in this compiler's library, so each entry is tried once
// here and what cannot go is left.
void RemoveTree(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::vector<std::filesystem::path> children;
        std::filesystem::directory_iterator it(path, error);
        for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            children.push_back(it->path());
        }
        for (const auto& child : children) {
            RemoveTree(child);
        }
    }
    std::filesystem::remove(path, error);
}

}  // namespace

TemporaryDirectory::~TemporaryDirectory() {
    RemoveTree(path_);
}

std::u16string TemporaryDirectory::Text() const {
    return PathText(path_) + platform::kPathSeparator;
}

std::u16string TemporaryDirectory::Text(std::string_view name) const {
    return PathText(path_ / name);
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tovrelo::test
