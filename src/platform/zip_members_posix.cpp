#include "platform/zip_members.h"

#include <unzip.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/file_tail.h"
#include "platform/little_endian.h"
#include "platform/zip_directory_place.h"

namespace tovrelo::platform {
namespace {

// What minizip reads through: a position in the file's tail.
struct ZipStream {
    FileTail tail;
    std::uint64_t position = 0;
    bool failed = false;
};

ZipStream& StreamOf(voidpf stream) {
    return *static_cast<ZipStream*>(stream);
}

// minizip is handed the stream itself in place of a file name.
voidpf ZCALLBACK OpenStream(voidpf, const void* stream, int) {
    return const_cast<void*>(stream);
}

uLong ZCALLBACK ReadStream(voidpf, voidpf stream, void* buffer, uLong size) {
    ZipStream& zip = StreamOf(stream);
    if (!zip.tail.Read(zip.position, buffer, size)) {
        zip.failed = true;
        return 0;
    }
    zip.position += size;
    return size;
}

uLong ZCALLBACK WriteStream(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK TellStream(voidpf, voidpf stream) {
    return StreamOf(stream).position;
}

long ZCALLBACK SeekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    ZipStream& zip = StreamOf(stream);
    std::uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
        base = zip.position;
    } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
        base = zip.tail.Size();
    } else if (origin != ZLIB_FILEFUNC_SEEK_SET) {
        return -1;
    }
    // minizip seeks backwards from the current place with an offset that
    // has wrapped around: the sum wraps back. A place past the end fails
    // when it is read.
    zip.position = base + offset;
    return 0;
}

int ZCALLBACK CloseStream(voidpf, voidpf) {
    return 0;
}

int ZCALLBACK ErrorOfStream(voidpf, voidpf stream) {
    return StreamOf(stream).failed ? 1 : 0;
}

bool IsFolderName(std::string_view name) {
    return !name.empty() && name.back() == '/';
}

// A directory header's bytes before the name.
constexpr std::uint64_t kHeaderSize = 46;
// A size of this in a directory header stands for one in the zip64 extra
// field.
constexpr std::uint64_t kInZip64Field = 0xFFFFFFFF;
constexpr unsigned kZip64FieldId = 0x0001;
constexpr std::uint64_t kMostReserved = 4096;

// The size that the current member's zip64 extra field gives. Debian's
// minizip reads the field but does not take the sizes from it.
std::optional<std::uint64_t> Zip64Size(unzFile zip, std::uint64_t extraSize) {
    std::vector<unsigned char> extra(static_cast<std::size_t>(extraSize));
    if (unzGetCurrentFileInfo64(zip, nullptr, nullptr, 0, extra.data(), extra.size(), nullptr, 0) !=
        UNZ_OK) {
        return std::nullopt;
    }
    const unsigned char* bytes = extra.data();
    for (std::size_t at = 0; extra.size() - at >= 4;) {
        const std::uint64_t id = LittleEndian(bytes + at, 2);
        const std::uint64_t length = LittleEndian(bytes + at + 2, 2);
        at += 4;
        if (length > extra.size() - at) {
            break;
        }
        if (id == kZip64FieldId && length >= 8) {
            return LittleEndian(bytes + at, 8);
        }
        at += length;
    }
    return std::nullopt;
}

// The current member's name as its bytes stand in the directory: not
// UTF-8 ones map to text without loss, as every native name does. next is
// where the header after this one begins.
bool ReadCurrentMember(unzFile zip, std::vector<ArchiveMember>& members, std::uint64_t& next) {
    unz_file_info64 info{};
    char shortName[256];
    if (unzGetCurrentFileInfo64(zip, &info, shortName, sizeof shortName, nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
        return false;
    }
    std::string longName;
    std::string_view name(shortName, std::min<std::size_t>(info.size_filename, sizeof shortName));
    if (info.size_filename > sizeof shortName) {
        longName.resize(info.size_filename);
        if (unzGetCurrentFileInfo64(zip, nullptr, longName.data(), longName.size(), nullptr, 0,
                                    nullptr, 0) != UNZ_OK) {
            return false;
        }
        name = longName;
    }
    std::uint64_t size = info.uncompressed_size;
    if (size == kInZip64Field) {
        const auto zip64Size = Zip64Size(zip, info.size_file_extra);
        if (!zip64Size) {
            return false;
        }
        size = *zip64Size;
    }
    if (!IsFolderName(name)) {
        members.push_back({FromNativePath(name), size, static_cast<std::uint32_t>(info.crc)});
    }
    next = unzGetOffset64(zip) + kHeaderSize + info.size_filename + info.size_file_extra +
           info.size_file_comment;
    return true;
}

// Every member the end record counts, their headers filling the directory
// from its start to its end: a count larger than the directory fails on the
// first header that is not there (so a damaged count costs no more than the
// file's size), a smaller one leaves bytes over.
bool ReadMembers(unzFile zip, const ZipDirectoryPlace& place, std::vector<ArchiveMember>& members) {
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        return false;
    }
    // As many as the directory can hold, however many the record says, and
    // never more than a large set has before any is read.
    members.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>({global.number_entry, place.size / kHeaderSize, kMostReserved})));
    std::uint64_t next = place.offset;
    for (ZPOS64_T index = 0; index < global.number_entry; ++index) {
        if (index > 0 && unzGoToNextFile(zip) != UNZ_OK) {
            return false;
        }
        if (unzGetOffset64(zip) != next || !ReadCurrentMember(zip, members, next)) {
            return false;
        }
    }
    return next == place.offset + place.size;
}

}  // namespace

ArchiveContents ReadZipMembers(int fd, std::uint64_t fileSize) {
    ZipStream stream{FileTail(fd, fileSize)};
    zlib_filefunc64_def functions{OpenStream, ReadStream,  WriteStream,   TellStream,
                                  SeekStream, CloseStream, ErrorOfStream, nullptr};
    ArchiveContents contents;
    contents.reading = ArchiveReading::kDamaged;
    const auto place = FindZipDirectory(stream.tail);
    if (!place) {
        return contents;
    }
    // minizip takes an end record at the file's start for none at all, so
    // an empty zip (the end record alone) is judged here.
    if (place->size == 0) {
        contents.reading = place->count == 0 ? ArchiveReading::kRead : ArchiveReading::kDamaged;
        return contents;
    }
    unzFile zip = unzOpen2_64(&stream, &functions);
    if (zip == nullptr) {
        return contents;
    }
    if (ReadMembers(zip, *place, contents.members)) {
        contents.reading = ArchiveReading::kRead;
    } else {
        contents.members.clear();
    }
    unzClose(zip);
    return contents;
}

}  // namespace tovrelo::platform
