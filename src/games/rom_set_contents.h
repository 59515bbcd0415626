#pragma once
// What the ROM folders hold under one set name, looked at as MAME looks:
// in each folder in turn a folder of that name, then a zip, then a 7z. Each
// is read once (a directory, never the members' data of a zip) and kept for
// the sets that look there again (clones, BIOS users, devices).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/set_directories_file.h"
#include "platform/archive_members.h"

namespace tovrelo {

enum class SetKind : std::uint8_t { kFolder, kZip, kSevenZip };

struct SetPlace {
    std::u16string path;
    SetKind kind = SetKind::kZip;
    platform::ArchiveReading reading = platform::ArchiveReading::kRead;
    // A folder's files carry no CRC-32: they are matched by name and size.
    std::vector<platform::ArchiveMember> members;
    // Those of an archive whose directory is kept, in place of members.
    const std::vector<platform::ArchiveMember>* keptMembers = nullptr;

    const std::vector<platform::ArchiveMember>& Members() const {
        return keptMembers != nullptr ? *keptMembers : members;
    }
};

class RomSetContents {
  public:
    // With kept directories, an archive whose size and modification time
    // are those kept is not opened, and what is read anew is kept beside
    // them (LookedAt gives both). The kept ones are only read, so that
    // several of these can share them on several threads.
    explicit RomSetContents(std::vector<std::u16string> romFolders,
                            std::function<bool()> keepGoing = {},
                            const KeptDirectories* kept = nullptr);

    // The places that hold something under the name, in MAME's order.
    const std::vector<SetPlace>& PlacesOf(const std::u16string& name);
    // Whether any place of the name exists, read or damaged.
    bool IsPresent(const std::u16string& name) { return !PlacesOf(name).empty(); }
    // A folder (".../name") holding the file, for disks, which are looked
    // for by presence.
    bool FolderHoldsFile(const std::u16string& name, std::u16string_view file);
    // True when a read was stopped by keepGoing: what was read is partial.
    bool Stopped() const { return stopped_; }
    // True when this build cannot read archives (see ReadArchiveMembers).
    bool Unsupported() const { return unsupported_; }

    // The kept directories of the archives looked at, for keeping: those of
    // sets gone or not looked at are left out.
    KeptDirectories LookedAt() const;
    // Whether any archive was opened and read, rather than taken as kept.
    bool ReadAnyArchive() const { return readAnyArchive_; }

  private:
    // What one ROM folder holds, listed once: by set name, the kinds there.
    using FolderIndex = std::unordered_map<std::u16string, std::uint8_t>;

    std::vector<SetPlace> Read(const std::u16string& name);
    const FolderIndex& IndexOf(std::size_t folder);
    bool ReadArchive(SetPlace& place, platform::ArchiveKind kind);

    std::vector<std::u16string> romFolders_;
    std::function<bool()> keepGoing_;
    const KeptDirectories* kept_;
    KeptDirectories readAnew_;
    std::vector<FolderIndex> indexes_;
    std::vector<bool> indexed_;
    std::unordered_map<std::u16string, std::vector<SetPlace>> read_;
    std::vector<std::u16string> lookedAt_;
    bool stopped_ = false;
    bool unsupported_ = false;
    bool readAnyArchive_ = false;
};

}  // namespace tovrelo
