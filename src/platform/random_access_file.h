#pragma once
// Reading parts of a file at given offsets without loading the whole of it:
// executables can be hundreds of megabytes, and only a few of their bytes are
// wanted.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tovrelo::platform {

class RandomAccessFile {
  public:
    RandomAccessFile() = default;
    ~RandomAccessFile();
    RandomAccessFile(const RandomAccessFile&) = delete;
    RandomAccessFile& operator=(const RandomAccessFile&) = delete;

    // Opens a regular file for reading; anything else (a directory, a pipe, a
    // device) is refused so that a read can never block or run without end.
    bool Open(std::u16string_view path);
    void Close();
    bool IsOpen() const { return descriptor_ >= 0; }

    // The size the file had when it was opened.
    std::uint64_t Size() const { return size_; }

    // Fills destination with count bytes starting at offset. False when the
    // file is not open, the range passes its end or the system fails.
    bool ReadAt(std::uint64_t offset, char* destination, std::size_t count) const;

  private:
    int descriptor_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace tovrelo::platform
