/*
 * Writes a 7z archive through libarchive's writer, one regular file with mode 0644 per entry. Each
 * header is written before its data, and closing the writer finishes the archive before the writer
 * is freed.
 */
#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

#include "support/rom_set_files.h"

namespace tovrelo::test {

void WriteSevenZip(const std::filesystem::path& path, const std::vector<FileBytes>& files) {
    archive* writer = archive_write_new();
    archive_write_set_format_7zip(writer);
    // On a failed open, the writer is freed here before throwing, since nothing later frees it.
    if (archive_write_open_filename(writer, path.c_str()) != ARCHIVE_OK) {
        archive_write_free(writer);
        throw std::runtime_error("cannot write " + path.string());
    }
    for (const auto& file : files) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, file.name.c_str());
        archive_entry_set_size(entry, static_cast<la_int64_t>(file.bytes.size()));
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_write_header(writer, entry);
        archive_write_data(writer, file.bytes.data(), file.bytes.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
}

}  // namespace tovrelo::test
