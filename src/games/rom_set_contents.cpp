#include "games/rom_set_contents.h"

#include <utility>

#include "platform/file_stamp.h"
#include "platform/file_system.h"

namespace tovrelo {
namespace {

std::u16string Joined(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    if (!path.empty() && path.back() != u'/' && path.back() != u'\\') {
        path += u'/';
    }
    path += name;
    return path;
}

bool ReadFolder(const std::u16string& path, SetPlace& place) {
    place.kind = SetKind::kFolder;
    place.path = path;
    return platform::ListDirectory(path, [&](const platform::DirectoryEntry& entry) {
        if (!entry.isDirectory) {
            place.members.push_back({entry.name, entry.size, std::nullopt});
        }
    });
}

}  // namespace

RomSetContents::RomSetContents(std::vector<std::u16string> romFolders,
                               std::function<bool()> keepGoing, KeptDirectories* kept)
    : romFolders_(std::move(romFolders)), keepGoing_(std::move(keepGoing)), kept_(kept) {}

const std::vector<SetPlace>& RomSetContents::PlacesOf(const std::u16string& name) {
    auto found = read_.find(name);
    if (found == read_.end()) {
        found = read_.emplace(name, Read(name)).first;
    }
    return found->second;
}

std::vector<SetPlace> RomSetContents::Read(const std::u16string& name) {
    std::vector<SetPlace> places;
    if (name.empty()) {
        return places;
    }
    for (const auto& folder : romFolders_) {
        SetPlace place;
        if (ReadFolder(Joined(folder, name), place)) {
            places.push_back(std::move(place));
        }
        const std::pair<const char16_t*, platform::ArchiveKind> archives[] = {
            {u".zip", platform::ArchiveKind::kZip}, {u".7z", platform::ArchiveKind::kSevenZip}};
        for (const auto& [suffix, kind] : archives) {
            SetPlace archive;
            archive.path = Joined(folder, name + suffix);
            archive.kind = kind == platform::ArchiveKind::kZip ? SetKind::kZip : SetKind::kSevenZip;
            if (ReadArchive(archive, kind)) {
                places.push_back(std::move(archive));
            }
        }
    }
    return places;
}

// False when there is no archive at the place's path.
bool RomSetContents::ReadArchive(SetPlace& place, platform::ArchiveKind kind) {
    const auto stamp = platform::StampOfFile(place.path);
    if (!stamp) {
        return false;
    }
    lookedAt_.push_back(place.path);
    if (kept_ != nullptr) {
        const auto found = kept_->find(place.path);
        if (found != kept_->end() && found->second.stamp == *stamp) {
            place.reading = found->second.damaged ? platform::ArchiveReading::kDamaged
                                                  : platform::ArchiveReading::kRead;
            place.members = found->second.members;
            return true;
        }
    }
    readAnyArchive_ = true;
    auto contents = platform::ReadArchiveMembers(place.path, kind, keepGoing_);
    if (contents.reading == platform::ArchiveReading::kUnopened) {
        return false;
    }
    stopped_ = stopped_ || contents.reading == platform::ArchiveReading::kStopped;
    unsupported_ = unsupported_ || contents.reading == platform::ArchiveReading::kUnsupported;
    place.reading = contents.reading;
    place.members = std::move(contents.members);
    const bool judged = place.reading == platform::ArchiveReading::kRead ||
                        place.reading == platform::ArchiveReading::kDamaged;
    if (kept_ != nullptr && judged) {
        (*kept_)[place.path] = {*stamp, place.reading == platform::ArchiveReading::kDamaged,
                                place.members};
    }
    return true;
}

KeptDirectories RomSetContents::LookedAt() const {
    KeptDirectories looked;
    if (kept_ == nullptr) {
        return looked;
    }
    for (const auto& path : lookedAt_) {
        const auto found = kept_->find(path);
        if (found != kept_->end()) {
            looked.insert(*found);
        }
    }
    return looked;
}

bool RomSetContents::FolderHoldsFile(const std::u16string& name, std::u16string_view file) {
    for (const auto& place : PlacesOf(name)) {
        if (place.kind != SetKind::kFolder) {
            continue;
        }
        for (const auto& member : place.members) {
            if (member.name == file) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace tovrelo
