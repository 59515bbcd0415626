#pragma once
// Reads of a file that is read from its end, as a zip's directory is (its
// end record, the zip64 records and the directory itself lie at the end):
// the file's last bytes are read at once, and a read further back fetches
// everything from there up to what is already held, so that a directory
// larger than the first read costs one read more rather than one for each
// of the many small reads a directory reader makes. POSIX builds only (the
// Windows program reads no archives).
//
// What it buys: minizip reads a directory a few bytes at a time. The audit
// of 45,294 zips (bench/audit_bench, two cores) took 0.70 s served from the
// held tail and 15.6 s with each of minizip's reads made as a pread of its
// own (4 runs each, in turns, medians).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tovrelo::platform {

class FileTail {
  public:
    // Nothing is read before the first Read. fileSize is the size the file
    // had when it was opened; reading bytes cut since fails.
    FileTail(int fd, std::uint64_t fileSize) : fd_(fd), size_(fileSize), start_(fileSize) {}

    // Copies count bytes from offset. False when they pass the file's end
    // or the system fails.
    bool Read(std::uint64_t offset, void* destination, std::size_t count);

    std::uint64_t Size() const { return size_; }

  private:
    // Makes the held bytes begin at offset or before it; false when that
    // would hold too much or the system fails.
    bool HoldFrom(std::uint64_t offset);
    bool ReadAt(std::uint64_t offset, unsigned char* destination, std::size_t count) const;

    int fd_;
    std::uint64_t size_;
    std::uint64_t start_;  // the file offset of held_'s first byte; held_ ends at size_
    std::vector<unsigned char> held_;
};

}  // namespace tovrelo::platform
