// Any bytes as a zip set and as a 7z set: reading their directories never
// crashes or hangs, a reading that fails gives no members, and reading the
// same bytes again gives the same members. The zip is also read behind a run
// of zeros longer than the first reads of a file's end, so that a directory
// that lies (or says it lies) further back is read from there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/archive_members.h"
#include "platform/unicode.h"
#include "scratch_file.h"

namespace {

using tovrelo::platform::ArchiveKind;
using tovrelo::platform::ArchiveReading;

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void Check(const std::u16string& path, ArchiveKind kind) {
    const auto first = tovrelo::platform::ReadArchiveMembers(path, kind);
    Require(first.reading == ArchiveReading::kRead || first.reading == ArchiveReading::kDamaged);
    Require(first.reading == ArchiveReading::kRead || first.members.empty());
    const auto second = tovrelo::platform::ReadArchiveMembers(path, kind);
    Require(second.reading == first.reading && second.members == first.members);
}

// Longer than the file's end that a zip reader takes at once and the step
// back it takes after that.
constexpr std::size_t kLeadingZeros = 96 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::ScratchFilePath("Set.archive");
    fuzz::WriteWhole(path, std::string_view(reinterpret_cast<const char*>(data), size));
    const std::u16string pathText = tovrelo::platform::FromUtf8(path);
    Check(pathText, ArchiveKind::kZip);
    Check(pathText, ArchiveKind::kSevenZip);
    std::string behindZeros(kLeadingZeros, '\0');
    behindZeros.append(reinterpret_cast<const char*>(data), size);
    fuzz::WriteWhole(path, behindZeros);
    Check(pathText, ArchiveKind::kZip);
    return 0;
}
