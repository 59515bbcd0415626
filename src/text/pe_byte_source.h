#pragma once
// Where the bytes of a Windows executable come from: a file read piece by
// piece, or bytes already in memory. The reader of version resources asks for
// small ranges only and never trusts an offset before the source has checked it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/random_access_file.h"

namespace tovrelo {

class PeByteSource {
  public:
    virtual ~PeByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Fills destination with count bytes from offset; false when any of them
    // lies outside the source.
    virtual bool Read(std::uint64_t offset, char* destination, std::size_t count) const = 0;
};

class PeMemorySource final : public PeByteSource {
  public:
    explicit PeMemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool Read(std::uint64_t offset, char* destination, std::size_t count) const override;

  private:
    std::string_view bytes_;
};

class PeFileSource final : public PeByteSource {
  public:
    bool Open(std::u16string_view path) { return file_.Open(path); }
    std::uint64_t Size() const override { return file_.Size(); }
    bool Read(std::uint64_t offset, char* destination, std::size_t count) const override;

  private:
    platform::RandomAccessFile file_;
};

// The bytes of a range, or nothing when it does not lie wholly inside the
// source. The range is checked before anything is allocated, so a hostile
// size cannot ask for more memory than the source holds.
std::optional<std::string> ReadPeBytes(const PeByteSource& source, std::uint64_t offset,
                                       std::size_t count);

}  // namespace tovrelo
