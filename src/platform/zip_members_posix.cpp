#include "platform/zip_members.h"

#include <unzip.h>

#include <limits>
#include <string>

#include "platform/file_system.h"
#include "platform/file_tail.h"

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
    if (offset > std::numeric_limits<std::uint64_t>::max() - base) {
        return -1;
    }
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

// The current member's name as its bytes stand in the directory: not
// UTF-8 ones map to text without loss, as every native name does.
bool ReadCurrentMember(unzFile zip, std::vector<ArchiveMember>& members) {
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
    if (!IsFolderName(name)) {
        members.push_back(
            {FromNativePath(name), info.uncompressed_size, static_cast<std::uint32_t>(info.crc)});
    }
    return true;
}

// Every member the end record counts; a count larger than the directory
// fails on the first header that is not there, so a damaged count costs
// no more than the file's size.
bool ReadMembers(unzFile zip, std::vector<ArchiveMember>& members) {
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        return false;
    }
    for (ZPOS64_T index = 0; index < global.number_entry; ++index) {
        if (index > 0 && unzGoToNextFile(zip) != UNZ_OK) {
            return false;
        }
        if (!ReadCurrentMember(zip, members)) {
            return false;
        }
    }
    return true;
}

}  // namespace

ArchiveContents ReadZipMembers(int fd, std::uint64_t fileSize) {
    ZipStream stream{FileTail(fd, fileSize)};
    zlib_filefunc64_def functions{OpenStream, ReadStream,  WriteStream,   TellStream,
                                  SeekStream, CloseStream, ErrorOfStream, nullptr};
    ArchiveContents contents;
    contents.reading = ArchiveReading::kDamaged;
    unzFile zip = unzOpen2_64(&stream, &functions);
    if (zip == nullptr) {
        return contents;
    }
    if (ReadMembers(zip, contents.members)) {
        contents.reading = ArchiveReading::kRead;
    } else {
        contents.members.clear();
    }
    unzClose(zip);
    return contents;
}

}  // namespace tovrelo::platform
