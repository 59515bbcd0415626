/*
 * Lists the members of a ZIP or 7z archive file, with each member's size and CRC-32, together with
 * the file's stamp. ReadArchiveMembers opens the file once and hands its descriptor to the ZIP
 * reader or to ReadSevenZip. ReadSevenZip first checks the 7z start header and the header it
 * points to by their CRC-32s, using pread, and then streams every non-directory entry through
 * libarchive to compute that entry's CRC-32. Any 7z result short of a full read leaves the member
 * list empty, and keepGoing is polled before each 64 KiB read so a long scan can be stopped.
 */
#include "platform/archive_members.h"

#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/file_system.h"
#include "platform/little_endian.h"
#include "platform/regular_files.h"
#include "platform/zip_members.h"

namespace tovrelo::platform {
namespace {

// The CRC-32 of the entry's data; false when the data is damaged or
// keepGoing says to stop.
bool CrcOfEntryData(archive* reader, std::uint32_t& crc, const std::function<bool()>& keepGoing,
                    bool& stopped) {
    std::array<char, 64 * 1024> buffer;
    // zlib's starting value; an entry with no data keeps it, so its CRC is 0.
    uLong sum = crc32(0, nullptr, 0);
    for (;;) {
        // Checked before every read, so a stop takes effect within one piece; stopped tells the
        // caller that this false is not damage.
        if (keepGoing && !keepGoing()) {
            stopped = true;
            return false;
        }
        const la_ssize_t got = archive_read_data(reader, buffer.data(), buffer.size());
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        sum = crc32(sum, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(got));
    }
    crc = static_cast<std::uint32_t>(sum);
    return true;
}

// Loops because pread may return fewer bytes than asked; a 0 return, meaning the file ended early,
// and any error both give false.
bool ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t count) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        const ssize_t got = pread(fd, bytes, count, static_cast<off_t>(offset));
        if (got <= 0) {
            return false;
        }
        bytes += got;
        offset += static_cast<std::uint64_t>(got);
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

// The signature header's CRC-32 and the CRC-32 of the header it points to,
// as 7-Zip checks them before trusting a count in them: libarchive reads
// the header before it checks its CRC-32, and a few changed bytes there ask
// it for gigabytes.
bool SevenZipHeadersCheckOut(int fd, std::uint64_t fileSize) {
    unsigned char start[32];
    // The CRC stored at byte 8 covers the 20 bytes from byte 12, which hold the next header's
    // offset, size and CRC.
    if (fileSize < sizeof start || !ReadAt(fd, 0, start, sizeof start) ||
        std::memcmp(start, "7z\xBC\xAF\x27\x1C", 6) != 0 ||
        crc32(0, start + 12, 20) != LittleEndian(start + 8, 4)) {
        return false;
    }
    const std::uint64_t offset = LittleEndian(start + 12, 8);
    const std::uint64_t size = LittleEndian(start + 20, 8);
    if (size == 0) {
        return offset == 0;  // an empty archive has no header
    }
    // after is the room behind the 32-byte start, and fileSize is at least 32 here; comparing size
    // with after - offset cannot wrap as offset + size could. Example: a 1000-byte file gives
    // after 968, so offset 900 with size 100 fails because 100 > 68.
    const std::uint64_t after = fileSize - sizeof start;
    if (offset > after || size > after - offset) {
        return false;
    }
    std::vector<unsigned char> header(static_cast<std::size_t>(size));
    return ReadAt(fd, sizeof start + offset, header.data(), header.size()) &&
           crc32_z(0, header.data(), header.size()) == LittleEndian(start + 28, 4);
}

ArchiveContents ReadSevenZip(int fd, std::uint64_t fileSize,
                             const std::function<bool()>& keepGoing) {
    ArchiveContents contents;
    if (!SevenZipHeadersCheckOut(fd, fileSize)) {
        contents.reading = ArchiveReading::kDamaged;
        return contents;
    }
    archive* reader = archive_read_new();
    archive_read_support_format_7zip(reader);
    // Damaged until the loop reaches the end cleanly; a failed open keeps it that way.
    contents.reading = ArchiveReading::kDamaged;
    if (archive_read_open_fd(reader, fd, 64 * 1024) == ARCHIVE_OK) {
        archive_entry* entry = nullptr;
        bool stopped = false;
        int status = ARCHIVE_OK;
        while ((status = archive_read_next_header(reader, &entry)) == ARCHIVE_OK) {
            const char* name = archive_entry_pathname(entry);
            if (name == nullptr || archive_entry_filetype(entry) == AE_IFDIR) {
                continue;
            }
            std::uint32_t crc = 0;
            // A break here leaves status at ARCHIVE_OK, so the reading stays damaged unless
            // keepGoing stopped it.
            if (!CrcOfEntryData(reader, crc, keepGoing, stopped)) {
                break;
            }
            // A negative size, libarchive's sign that it is unknown, is recorded as 0.
            const la_int64_t size = archive_entry_size(entry);
            contents.members.push_back(
                {FromNativePath(name), static_cast<std::uint64_t>(size < 0 ? 0 : size), crc});
        }
        if (stopped) {
            contents.reading = ArchiveReading::kStopped;
        } else if (status == ARCHIVE_EOF) {
            contents.reading = ArchiveReading::kRead;
        }
    }
    archive_read_free(reader);
    if (contents.reading != ArchiveReading::kRead) {
        contents.members.clear();
    }
    return contents;
}

}  // namespace

ArchiveContents ReadArchiveMembers(std::u16string_view path, ArchiveKind kind,
                                   const std::function<bool()>& keepGoing) {
    FileStamp stamp;
    const int fd = OpenRegularFileForReading(path, stamp);
    // On an open failure the default contents come back, with no stamp.
    if (fd < 0) {
        return {};
    }
    // Only the 7z reader is given keepGoing.
    ArchiveContents contents = kind == ArchiveKind::kZip ? ReadZipMembers(fd, stamp.size)
                                                         : ReadSevenZip(fd, stamp.size, keepGoing);
    CloseFile(fd);
    contents.stamp = stamp;
    return contents;
}

}  // namespace tovrelo::platform
