#include "platform/archive_members.h"

namespace tovrelo::platform {

// The Windows kit has neither minizip nor libarchive: sets there stay
// unjudged rather than judged wrongly.
ArchiveContents ReadArchiveMembers(std::u16string_view, ArchiveKind, const std::function<bool()>&) {
    ArchiveContents contents;
    contents.reading = ArchiveReading::kUnsupported;
    return contents;
}

}  // namespace tovrelo::platform
