#include "games/snapshot_pictures.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "games/game_details.h"
#include "platform/directory_files.h"
#include "platform/file_system.h"
#include "platform/random_access_file.h"

namespace tovrelo {
namespace {

constexpr std::u16string_view kPngExtension = u".png";
constexpr std::array<char, 8> kPngSignature = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};

// Opened as a regular file only, so that a pipe or a device standing there
// can neither keep the window waiting nor feed it without end.
bool IsPngFile(std::u16string_view path) {
    platform::RandomAccessFile file;
    std::array<char, kPngSignature.size()> head{};
    return file.Open(path) && file.Size() > head.size() &&
           file.ReadAt(0, head.data(), head.size()) && head == kPngSignature;
}

// A short name that would lead out of the snapshot directory names no picture.
bool IsPlainName(std::u16string_view name) {
    return !name.empty() && name != u"." && name != u".." &&
           name.find(platform::kPathSeparator) == std::u16string_view::npos;
}

struct NumberedPicture {
    std::u16string number;  // the digits without leading zeros
    std::u16string path;
};

// "0012.png" gives "12"; a name that is not digits and ".png" gives nothing.
bool ReadPictureNumber(std::u16string_view path, std::u16string& number) {
    std::u16string_view name = path.substr(path.rfind(platform::kPathSeparator) + 1);
    if (name.size() <= kPngExtension.size() ||
        !EqualsIgnoringAsciiCase(name.substr(name.size() - kPngExtension.size()), kPngExtension)) {
        return false;
    }
    name.remove_suffix(kPngExtension.size());
    if (!std::all_of(name.begin(), name.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
        return false;
    }
    const std::size_t first = std::min(name.find_first_not_of(u'0'), name.size());
    number = name.substr(first);
    return true;
}

// Numbers compare by value however long they are; equal ones by name, so
// that the choice never depends on the order the system lists them in.
bool IsNewer(const NumberedPicture& a, const NumberedPicture& b) {
    if (a.number.size() != b.number.size()) {
        return a.number.size() > b.number.size();
    }
    if (a.number != b.number) {
        return a.number > b.number;
    }
    return a.path > b.path;
}

std::u16string NewestNumberedPicture(const std::u16string& folder) {
    std::vector<platform::FileRecord> files;
    platform::ListFilesByExtension(folder, ".png", files);
    std::vector<NumberedPicture> pictures;
    for (auto& file : files) {
        std::u16string number;
        if (ReadPictureNumber(file.path, number)) {
            pictures.push_back({std::move(number), std::move(file.path)});
        }
    }
    std::sort(pictures.begin(), pictures.end(), IsNewer);
    for (const auto& picture : pictures) {
        if (IsPngFile(picture.path)) {
            return picture.path;
        }
    }
    return {};
}

}  // namespace

TextList FindSnapshotFiles(const GameEntry& entry, const TextList& mameIniFallbacks) {
    TextList found;
    if (!IsPlainName(entry.shortName)) {
        return found;
    }
    const MameDirectories directories =
        ReadMameDirectories(entry.workingDirectory, mameIniFallbacks);
    for (const auto& directory : directories.snapshotDirectories) {
        const std::u16string pack = directory + entry.shortName + std::u16string(kPngExtension);
        if (IsPngFile(pack)) {
            found.push_back(pack);
        }
        std::u16string newest = NewestNumberedPicture(directory + entry.shortName);
        if (!newest.empty()) {
            found.push_back(std::move(newest));
        }
    }
    return found;
}

TextList FindGamePictures(const GameEntry& entry, const TextList& mameIniFallbacks) {
    TextList pictures;
    if (std::u16string artwork = FindArtworkFile(entry, mameIniFallbacks); !artwork.empty()) {
        pictures.push_back(std::move(artwork));
    }
    for (auto& snapshot : FindSnapshotFiles(entry, mameIniFallbacks)) {
        pictures.push_back(std::move(snapshot));
    }
    return pictures;
}

}  // namespace tovrelo
