/*
 * Answers, for one set name, what the ROM folders hold under it, reading each thing once. Each
 * folder is listed on first need into an index of names to the kinds found there; PlacesOf reads a
 * name's places once and keeps them, so clones and devices asking again get the same vector. An
 * archive is taken from the kept directories when its stamp matches, else opened, and what is read
 * anew is kept beside them. LookedAt then merges both for the archives actually looked at.
 */
#include "games/rom_set_contents.h"

#include <tuple>
#include <utility>

#include "app/file_helpers.h"
#include "platform/directory_files.h"
#include "platform/file_stamp.h"
#include "platform/file_system.h"

namespace tovrelo {
namespace {

// Bits combined in one index entry: a name with both a folder and a zip holds 1 | 2 = 3.
constexpr std::uint8_t kHasFolder = 1;
constexpr std::uint8_t kHasZip = 2;
constexpr std::uint8_t kHasSevenZip = 4;

// Only files are taken, with their size and no CRC-32; subfolders are skipped. The listing's own
// result decides whether the folder counts as a place.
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
                               std::function<bool()> keepGoing, const KeptDirectories* kept)
    : romFolders_(std::move(romFolders)),
      keepGoing_(std::move(keepGoing)),
      kept_(kept),
      indexes_(romFolders_.size()),
      indexed_(romFolders_.size(), false) {}

// MAME opens "<folder>/<name>.zip" as it is spelt: another case of the
// extension is another file to it, and so to the index.
const RomSetContents::FolderIndex& RomSetContents::IndexOf(std::size_t folder) {
    // Marked before listing, so a folder that cannot be listed is not tried again and keeps an
    // empty index.
    if (!indexed_[folder]) {
        indexed_[folder] = true;
        std::vector<platform::ListedEntry> entries;
        platform::ListFilesAndFolders(romFolders_[folder], {".zip", ".7z"}, entries,
                                      platform::ListedSizes::kLater);
        for (const auto& entry : entries) {
            // With no separator, find_last_of gives npos and npos + 1 wraps to 0, so the whole
            // path is the name.
            std::u16string name = entry.path.substr(entry.path.find_last_of(u"/\\") + 1);
            std::uint8_t kind = kHasFolder;
            if (!entry.isFolder) {
                const bool zip = name.ends_with(u".zip");
                if (!zip && !name.ends_with(u".7z")) {
                    continue;
                }
                // "pacman.zip" becomes "pacman" with kHasZip; "pacman.7z" becomes "pacman" with
                // kHasSevenZip.
                name.resize(name.size() - (zip ? 4 : 3));
                kind = zip ? kHasZip : kHasSevenZip;
            }
            // Or-ed in, so a folder, a zip and a 7z of one name all show in one entry.
            indexes_[folder][name] |= kind;
        }
    }
    return indexes_[folder];
}

const std::vector<SetPlace>& RomSetContents::PlacesOf(const std::u16string& name) {
    auto found = read_.find(name);
    if (found == read_.end()) {
        // Kept even when empty, so an absent name is not searched again. The reference returned
        // stays valid as more names are added, since unordered_map elements do not move on rehash.
        found = read_.emplace(name, Read(name)).first;
    }
    return found->second;
}

std::vector<SetPlace> RomSetContents::Read(const std::u16string& name) {
    std::vector<SetPlace> places;
    // An empty name lists no folders and finds nothing.
    if (name.empty()) {
        return places;
    }
    for (std::size_t i = 0; i < romFolders_.size(); ++i) {
        const FolderIndex& index = IndexOf(i);
        const auto found = index.find(name);
        const std::uint8_t kinds = found == index.end() ? 0 : found->second;
        const std::u16string& folder = romFolders_[i];
        SetPlace place;
        // Within each folder, in folder order, a directory comes first, then a zip, then a 7z, so
        // places come out in MAME's search order.
        if ((kinds & kHasFolder) != 0 && ReadFolder(JoinPath(folder, name), place)) {
            places.push_back(std::move(place));
        }
        const std::tuple<std::uint8_t, const char16_t*, platform::ArchiveKind> archives[] = {
            {kHasZip, u".zip", platform::ArchiveKind::kZip},
            {kHasSevenZip, u".7z", platform::ArchiveKind::kSevenZip}};
        for (const auto& [bit, suffix, kind] : archives) {
            if ((kinds & bit) == 0) {
                continue;
            }
            SetPlace archive;
            archive.path = JoinPath(folder, name + suffix);
            archive.kind = kind == platform::ArchiveKind::kZip ? SetKind::kZip : SetKind::kSevenZip;
            if (ReadArchive(archive, kind)) {
                places.push_back(std::move(archive));
            }
        }
    }
    return places;
}

// False when there is no archive at the place's path. A kept directory is
// taken when the file's stamp is the one kept; otherwise the stamp comes
// from opening the file, which a set read anew needs anyway.
bool RomSetContents::ReadArchive(SetPlace& place, platform::ArchiveKind kind) {
    if (kept_ != nullptr) {
        const auto found = kept_->find(place.path);
        if (found != kept_->end()) {
            // Without a stamp the file is taken as not there, and no place is made.
            const auto stamp = platform::StampOfFile(place.path);
            if (!stamp) {
                return false;
            }
            if (found->second.stamp == *stamp) {
                // Recorded so LookedAt carries this kept directory on.
                lookedAt_.push_back(place.path);
                place.reading = found->second.damaged ? platform::ArchiveReading::kDamaged
                                                      : platform::ArchiveReading::kRead;
                place.keptMembers = &found->second.members;
                return true;
            }
        }
    }
    // Set before opening, so it is true even when the archive then fails to open.
    readAnyArchive_ = true;
    auto contents = platform::ReadArchiveMembers(place.path, kind, keepGoing_);
    if (contents.reading == platform::ArchiveReading::kUnopened) {
        return false;
    }
    lookedAt_.push_back(place.path);
    // Both flags stay set once any archive reports them.
    stopped_ = stopped_ || contents.reading == platform::ArchiveReading::kStopped;
    unsupported_ = unsupported_ || contents.reading == platform::ArchiveReading::kUnsupported;
    place.reading = contents.reading;
    const bool judged = place.reading == platform::ArchiveReading::kRead ||
                        place.reading == platform::ArchiveReading::kDamaged;
    // Only a read or damaged archive with a stamp is kept; the place then points into readAnew_,
    // whose elements do not move as more are added.
    if (kept_ != nullptr && judged && contents.stamp) {
        KeptDirectory& entry = readAnew_[place.path];
        entry = {*contents.stamp, place.reading == platform::ArchiveReading::kDamaged,
                 std::move(contents.members)};
        place.keptMembers = &entry.members;
    } else {
        place.members = std::move(contents.members);
    }
    return true;
}

KeptDirectories RomSetContents::LookedAt() const {
    KeptDirectories looked;
    if (kept_ == nullptr) {
        return looked;
    }
    for (const auto& path : lookedAt_) {
        // A directory read anew takes precedence over the kept one for the same path.
        if (const auto anew = readAnew_.find(path); anew != readAnew_.end()) {
            looked.insert(*anew);
        } else if (const auto found = kept_->find(path); found != kept_->end()) {
            looked.insert(*found);
        }
    }
    return looked;
}

// Only folder places count, and a file's name must match exactly; archives of the name are
// ignored.
bool RomSetContents::FolderHoldsFile(const std::u16string& name, std::u16string_view file) {
    for (const auto& place : PlacesOf(name)) {
        if (place.kind != SetKind::kFolder) {
            continue;
        }
        for (const auto& member : place.Members()) {
            if (member.name == file) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace tovrelo
