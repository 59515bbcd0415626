/*
 * Implements reads from a memory view or an open file behind PeByteSource, and the range-checked
 * ReadPeBytes that the version-resource reader uses for its reads.
 */
#include "text/pe_byte_source.h"

#include <algorithm>

namespace tovrelo {

bool PeMemorySource::Read(std::uint64_t offset, char* destination, std::size_t count) const {
    // offset is compared first so size - offset cannot wrap; a zero-byte read at the very end
    // succeeds.
    if (offset > bytes_.size() || count > bytes_.size() - offset) {
        return false;
    }
    std::copy_n(bytes_.data() + offset, count, destination);
    return true;
}

bool PeFileSource::Read(std::uint64_t offset, char* destination, std::size_t count) const {
    return file_.ReadAt(offset, destination, count);
}

std::optional<std::string> ReadPeBytes(const PeByteSource& source, std::uint64_t offset,
                                       std::size_t count) {
    const std::uint64_t size = source.Size();
    // The range is checked against Size before the buffer is made; Read can still fail afterwards
    // when the underlying file read fails.
    if (offset > size || count > size - offset) {
        return std::nullopt;
    }
    std::string bytes(count, '\0');
    if (!source.Read(offset, bytes.data(), count)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace tovrelo
