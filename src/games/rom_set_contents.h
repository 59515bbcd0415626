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

#include "platform/archive_members.h"

namespace tovrelo {

enum class SetKind : std::uint8_t { kFolder, kZip, kSevenZip };

struct SetPlace {
    std::u16string path;
    SetKind kind = SetKind::kZip;
    platform::ArchiveReading reading = platform::ArchiveReading::kRead;
    // A folder's files carry no CRC-32: they are matched by name and size.
    std::vector<platform::ArchiveMember> members;
};

class RomSetContents {
  public:
    explicit RomSetContents(std::vector<std::u16string> romFolders,
                            std::function<bool()> keepGoing = {});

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

  private:
    std::vector<SetPlace> Read(const std::u16string& name);

    std::vector<std::u16string> romFolders_;
    std::function<bool()> keepGoing_;
    std::unordered_map<std::u16string, std::vector<SetPlace>> read_;
    bool stopped_ = false;
    bool unsupported_ = false;
};

}  // namespace tovrelo
