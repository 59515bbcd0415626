#pragma once
// One markup file while it is read or written: open, one read or one write of
// the whole content, close. Every step leaves a result record in the file's
// own result text, which the document copies into its result text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tovrelo {

// fileFlags bits. The mark bits travel in a document's encodingFlags from a
// load to the following save.
inline constexpr unsigned kFileUtf16LeMark = 0x01;
inline constexpr unsigned kFileUtf8Mark = 0x04;
inline constexpr unsigned kFileReading = 0x10;
inline constexpr unsigned kFileWriting = 0x20;
inline constexpr unsigned kFileUtf16BeMark = 0x80;
inline constexpr unsigned kFileMarkFlags = kFileUtf16LeMark | kFileUtf8Mark | kFileUtf16BeMark;
inline constexpr unsigned kFileModeFlags = kFileReading | kFileWriting;

// Encoding detection looks at no more than this many bytes before the real read.
inline constexpr std::size_t kProbeSize = 1024;

struct MarkupFile {
    MarkupFile() = default;
    MarkupFile(const MarkupFile&) = delete;
    MarkupFile& operator=(const MarkupFile&) = delete;
    // Closes a file still open, without a record: only paths that already
    // failed leave one open.
    ~MarkupFile();

    std::FILE* handle = nullptr;
    unsigned fileFlags = 0;
    std::int64_t bytesToRead = 0;
    std::int64_t fileSize = 0;
    std::int64_t filePosition = 0;  // the byte-order mark included
    int unitSize = 1;               // 2 for a file with a UTF-16 byte-order mark
    std::size_t unitCount = 0;      // units of the last buffer read or to be written
    std::u16string encodingName;    // "" = not known
    std::u16string resultText;
};

// Opens for reading or writing as fileFlags says. Reading finds the size, the
// byte-order mark and the declared encoding; writing writes the mark that
// fileFlags asks for.
bool OpenMarkupFile(MarkupFile& file, std::u16string_view path);

// Closes the file; a failure adds "file_error".
bool CloseMarkupFile(MarkupFile& file);

// Reads the remaining bytesToRead bytes and decodes them into text.
bool ReadText(MarkupFile& file, std::u16string& text);

// Reads bytesToRead bytes into buffer, which has room for them, and leaves
// unitCount units there with zero units removed and UTF-16BE units swapped.
bool ReadUnits(MarkupFile& file, void* buffer);

// Encodes the text and writes it.
bool WriteText(MarkupFile& file, std::u16string_view text);

// Writes unitCount units of unitSize bytes from buffer.
bool WriteUnits(MarkupFile& file, const void* buffer);

// Adds "file_error" with the system's message and number for the last error.
void ReportFileError(MarkupFile& file);

}  // namespace tovrelo
