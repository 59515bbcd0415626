// Reads of a file from its end give the file's bytes wherever they are asked
// for, in any order, however far back, and fail past the end or where the
// file has been cut.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_tail.h"
#include "support/temporary_directory.h"

namespace tovrelo::platform {
namespace {

namespace fs = std::filesystem;

// Bytes that tell every offset from its neighbours.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    }
    return bytes;
}

class OpenFile {
  public:
    explicit OpenFile(const fs::path& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() { close(fd_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int Fd() const { return fd_; }

  private:
    int fd_;
};

std::string ReadFrom(FileTail& tail, std::uint64_t offset, std::size_t count) {
    std::string got(count, '\0');
    return tail.Read(offset, got.data(), count) ? got : "failed";
}

TEST(FileTail, GivesTheBytesAskedForInAnyOrder) {
    constexpr std::size_t kSize = 300 * 1024;
    const std::string whole = Pattern(kSize);
    test::TemporaryDirectory dir;
    const fs::path path = dir.Path() / "file";
    test::WriteBytes(path, whole);
    // From the end backwards in small steps, as a directory's end record is
    // looked for; then far back, then forwards, as the directory is read.
    const std::vector<std::pair<std::uint64_t, std::size_t>> reads = {
        {kSize - 22, 22},     {kSize - 1046, 1024},
        {kSize - 9000, 1024}, {kSize - 100'000, 4},
        {1000, 46},           {1046, 3000},
        {0, kSize},           {kSize, 0},
        {kSize - 1, 1},       {5, 0}};
    const OpenFile file(path);
    FileTail tail(file.Fd(), kSize);
    for (const auto& [offset, count] : reads) {
        EXPECT_EQ(ReadFrom(tail, offset, count), whole.substr(offset, count)) << offset;
    }
}

TEST(FileTail, RefusesReadsPastTheEnd) {
    test::TemporaryDirectory dir;
    const fs::path path = dir.Path() / "file";
    test::WriteBytes(path, Pattern(100));
    const OpenFile file(path);
    FileTail tail(file.Fd(), 100);
    char byte = 0;
    EXPECT_FALSE(tail.Read(100, &byte, 1));
    EXPECT_FALSE(tail.Read(99, &byte, 2));
    EXPECT_FALSE(tail.Read(UINT64_MAX, &byte, 1));
    EXPECT_TRUE(tail.Read(99, &byte, 1));
}

// Bytes further back than is ever held at once are read where they are.
TEST(FileTail, ReadsFarBackWithoutHoldingEverythingAfter) {
    constexpr std::uint64_t kSize = 40ull * 1024 * 1024;
    test::TemporaryDirectory dir;
    const fs::path path = dir.Path() / "file";
    test::WriteBytes(path, "start");
    fs::resize_file(path, kSize);
    const OpenFile file(path);
    FileTail tail(file.Fd(), kSize);
    EXPECT_EQ(ReadFrom(tail, kSize - 4, 4), std::string(4, '\0'));
    EXPECT_EQ(ReadFrom(tail, 0, 5), "start");
    EXPECT_EQ(ReadFrom(tail, 1, 3), "tar");
}

TEST(FileTail, BytesCutSinceTheFileWasOpenedFail) {
    test::TemporaryDirectory dir;
    const fs::path path = dir.Path() / "file";
    const std::string whole = Pattern(50'000);
    test::WriteBytes(path, whole);
    const OpenFile file(path);
    FileTail tail(file.Fd(), 100'000);
    EXPECT_EQ(ReadFrom(tail, 99'000, 10), "failed");
    EXPECT_EQ(ReadFrom(tail, 49'995, 10), "failed");
    EXPECT_EQ(ReadFrom(tail, 0, 10), whole.substr(0, 10));
}

}  // namespace
}  // namespace tovrelo::platform
