/*
 * Moves a document's text between a file and memory, recording each step in the file's resultText.
 * Reading opens the file, measures it, and reads a probe to find a byte-order mark or declared
 * encoding. It then reads all remaining bytes at once, strips zero units, and either keeps them as
 * UTF-16 (swapping big-endian units) or converts a byte encoding to UTF-16. Writing puts out the
 * mark named by the kept flags, then the converted text. Calls run open, read or write, then
 * close. ReadText and WriteText clear the file's records, so LoadFile and SaveFile copy them out
 * right after opening; mark flags carry from a load to the next save through encodingFlags.
 */
#include "markup/markup_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "markup/code_pages.h"
#include "markup/declared_encoding.h"
#include "markup/markup_document.h"
#include "markup/result_records.h"
#include "markup/text_converter.h"
#include "markup/utf8_codec.h"
#include "platform/file_system.h"
#include "platform/regular_files.h"

namespace tovrelo {
namespace {

// UTF-16 files are read into and written from the text's own units.
static_assert(std::endian::native == std::endian::little,
              "UTF-16LE files are read straight into the text");

struct ByteOrderMark {
    std::string_view bytes;
    std::u16string_view name;
    unsigned flag;
};

// Searched in this order, on reading and on writing.
constexpr ByteOrderMark kByteOrderMarks[] = {
    {"\xEF\xBB\xBF", u"UTF-8", kFileUtf8Mark},
    {"\xFF\xFE", u"UTF-16LE", kFileUtf16LeMark},
    {"\xFE\xFF", u"UTF-16BE", kFileUtf16BeMark},
};

// A system message this long is left out, as on Windows, where it would not
// fit the 100-unit buffer it is fetched into.
constexpr std::size_t kErrorMessageLimit = 100;

constexpr unsigned kRecordEncodingAndLength = kRecordValueAsEncoding | kRecordNumberAsLength;

bool IsUtf16File(const MarkupFile& file) {
    return (file.fileFlags & (kFileUtf16LeMark | kFileUtf16BeMark)) != 0;
}

// A declaration naming UTF-16 in a file without a UTF-16 byte-order mark was
// itself readable byte by byte, so the bytes are taken as UTF-8; the
// declared name still shows in the records.
std::u16string_view ByteEncoding(std::u16string_view encodingName) {
    const int codePage = CodePageFromName(encodingName);
    return codePage == kUtf16CodePage || codePage == kUtf16BigEndianCodePage ? u"UTF-8"
                                                                             : encodingName;
}

// A record with only a name: no value and no number.
void AddRecord(MarkupFile& file, std::u16string_view name) {
    AddResultRecord(file.resultText, name, std::nullopt, 0);
}

void AddEncodingRecord(MarkupFile& file, std::u16string_view name, std::u16string_view encoding,
                       std::size_t length) {
    AddResultRecord(file.resultText, name, encoding, kRecordEncodingAndLength,
                    static_cast<long long>(length));
}

// Decodes the probe as UTF-8 so a declaration can be searched for. The first Convert, given no
// output, returns the size needed and the second fills it; both conversions below use the same two
// passes.
std::u16string DecodeProbe(std::string_view probe) {
    TextConverter converter(u"UTF-8", u"UTF-16");
    std::u16string text(converter.Convert(probe.data(), probe.size(), nullptr, 0), u'\0');
    converter.Convert(probe.data(), probe.size(), text.data(), text.size());
    return text;
}

// Takes the first byte-order mark the probe starts with; returns its length.
std::size_t TakeByteOrderMark(MarkupFile& file, std::string_view probe) {
    // Mark flags from an earlier file are cleared, so only a mark found now counts.
    file.fileFlags &= ~kFileMarkFlags;
    for (const ByteOrderMark& mark : kByteOrderMarks) {
        if (probe.starts_with(mark.bytes)) {
            file.fileFlags |= mark.flag;
            file.encodingName = mark.name;
            // The UTF-16 marks are two bytes and mean two-byte units; the UTF-8 mark keeps
            // one-byte units.
            file.unitSize = mark.bytes.size() == 2 ? 2 : 1;
            return mark.bytes.size();
        }
    }
    return 0;
}

bool FindFileSize(MarkupFile& file) {
    // errno is zeroed before each system call, so ReportFileError shows the code of this failure
    // alone.
    errno = 0;
    if (fseeko(file.handle, 0, SEEK_END) != 0) {
        return false;
    }
    const off_t size = ftello(file.handle);
    if (size < 0 || fseeko(file.handle, 0, SEEK_SET) != 0) {
        return false;
    }
    file.fileSize = size;
    return true;
}

bool OpenForReading(MarkupFile& file, std::u16string_view path) {
    errno = 0;
    file.handle = platform::OpenRegularFileStream(path);
    // A handle that opened but could not be measured stays set, and the destructor closes it.
    if (file.handle == nullptr || !FindFileSize(file)) {
        ReportFileError(file);
        return false;
    }
    file.unitSize = 1;
    // An empty file gets no probe and no encoding; reading then records zero units.
    if (file.fileSize == 0) {
        file.filePosition = 0;
        return true;
    }
    char probeBytes[kProbeSize];
    const std::size_t probeSize = std::min<std::int64_t>(file.fileSize, kProbeSize);
    errno = 0;
    if (std::fread(probeBytes, probeSize, 1, file.handle) != 1) {
        ReportFileError(file);
        return false;
    }
    const std::string_view probe(probeBytes, probeSize);
    const std::size_t markLength = TakeByteOrderMark(file, probe);
    errno = 0;
    // After the probe the stream is at probeSize and is moved back to just after the mark; no seek
    // is needed when the mark fills the whole probe.
    if (markLength < probeSize &&
        fseeko(file.handle, static_cast<off_t>(markLength), SEEK_SET) != 0) {
        ReportFileError(file);
        return false;
    }
    // Without a mark, a declaration in the probe names the encoding. Failing that, text opening
    // with '<' is taken as UTF-8; otherwise the name stays empty for detection during reading.
    if (markLength == 0) {
        file.encodingName = FindDeclaredEncoding(DecodeProbe(probe));
    }
    if (file.encodingName.empty() && probe.front() == '<') {
        file.encodingName = u"UTF-8";
    }
    file.filePosition = static_cast<std::int64_t>(markLength);
    if (markLength != 0) {
        AddRecord(file, u"bom");
    }
    return true;
}

bool OpenForWriting(MarkupFile& file, std::u16string_view path) {
    errno = 0;
    file.handle = platform::OpenRegularFileStreamForWriting(path);
    if (file.handle == nullptr) {
        ReportFileError(file);
        return false;
    }
    file.unitSize = 1;
    // The first mark whose flag was kept from the last load decides the output; with none, no mark
    // is written and SaveFile picks the encoding.
    const auto mark = std::ranges::find_if(kByteOrderMarks, [&file](const ByteOrderMark& m) {
        return (file.fileFlags & m.flag) != 0;
    });
    if (mark == std::end(kByteOrderMarks)) {
        return true;
    }
    file.unitSize = mark->bytes.size() == 2 ? 2 : 1;
    file.encodingName = mark->name;
    errno = 0;
    if (std::fwrite(mark->bytes.data(), mark->bytes.size(), 1, file.handle) != 1) {
        ReportFileError(file);
        return false;
    }
    file.filePosition = static_cast<std::int64_t>(mark->bytes.size());
    AddRecord(file, u"bom");
    return true;
}

// Closes up the buffer over its zero units in one pass; returns how many went.
template <typename Unit>
std::size_t RemoveZeroUnits(void* buffer, std::size_t count) {
    Unit* units = static_cast<Unit*>(buffer);
    Unit* end = std::remove(units, units + count, Unit{0});
    return count - static_cast<std::size_t>(end - units);
}

// Files rarely hold a zero byte, and memchr finds that out fastest.
std::size_t RemoveZeroBytes(void* buffer, std::size_t count) {
    const void* first = std::memchr(buffer, 0, count);
    if (first == nullptr) {
        return 0;
    }
    const auto skipped = static_cast<std::size_t>(static_cast<const char*>(first) -
                                                  static_cast<const char*>(buffer));
    // Only the tail from the first zero byte is compacted.
    return RemoveZeroUnits<char>(static_cast<char*>(buffer) + skipped, count - skipped);
}

bool ReadBytesAsUtf16(MarkupFile& file, std::u16string& text) {
    const auto bytes = static_cast<std::size_t>(file.bytesToRead);
    // Rounded up so an odd byte count fits. For example, 5 bytes need 3 units of buffer, yet
    // unitCount is 5 / 2 = 2, so the trailing byte is dropped.
    text.resize(bytes / 2 + bytes % 2);
    if (!ReadUnits(file, text.data())) {
        text.clear();
        return false;
    }
    text.resize(file.unitCount);
    return true;
}

// Byte encodings go through one scratch buffer, released before the caller
// goes on to parse.
bool ReadAndConvertBytes(MarkupFile& file, std::u16string& text) {
    // Left uninitialized, since ReadUnits fills all bytesToRead bytes or fails.
    const auto scratch = std::make_unique_for_overwrite<char[]>(file.bytesToRead);
    if (!ReadUnits(file, scratch.get())) {
        return false;
    }
    const std::string_view bytes(scratch.get(), file.unitCount);
    // With no encoding known, plausible UTF-8 is named UTF-8 and the "read" record already written
    // is updated with that name; the detection record is added either way.
    if (file.encodingName.empty()) {
        if (IsPlausibleUtf8(bytes)) {
            file.encodingName = u"UTF-8";
            AddResultRecord(file.resultText, u"read", file.encodingName,
                            kRecordUpdateExisting | kRecordValueAsEncoding);
        }
        AddRecord(file, u"utf8_detection");
    }
    TextConverter converter(ByteEncoding(file.encodingName), u"UTF-16");
    text.resize(converter.Convert(bytes.data(), bytes.size(), nullptr, 0));
    converter.Convert(bytes.data(), bytes.size(), text.data(), text.size());
    AddEncodingRecord(file, u"converted_to", u"UTF-16", text.size());
    return true;
}

bool ConvertAndWriteBytes(MarkupFile& file, std::u16string_view text) {
    TextConverter converter(u"UTF-16", ByteEncoding(file.encodingName));
    // Size first, then the bytes. unitCount becomes the byte count, and unitSize is 1 here, so
    // WriteUnits writes them all.
    const std::size_t size = converter.Convert(text.data(), text.size(), nullptr, 0);
    const auto bytes = std::make_unique_for_overwrite<char[]>(size);
    converter.Convert(text.data(), text.size(), bytes.get(), size);
    file.unitCount = size;
    AddEncodingRecord(file, u"converted_from", u"UTF-16", text.size());
    // A loss record follows when the converter reports characters it could not carry over.
    if (converter.CharactersLost()) {
        AddRecord(file, u"conversion_loss");
    }
    return WriteUnits(file, bytes.get());
}

void ReportOutOfMemory(MarkupFile& file) {
    // Sets errno so the record carries the system's out-of-memory code and message.
    errno = ENOMEM;
    ReportFileError(file);
}

}  // namespace

MarkupFile::~MarkupFile() {
    // Closes a stream left open by an early return; CloseMarkupFile nulls the handle, so no stream
    // is closed twice.
    if (handle != nullptr) {
        std::fclose(handle);
    }
}

bool OpenMarkupFile(MarkupFile& file, std::u16string_view path) {
    if ((file.fileFlags & kFileReading) != 0) {
        return OpenForReading(file, path);
    }
    return OpenForWriting(file, path);
}

bool CloseMarkupFile(MarkupFile& file) {
    // With no open stream, closing returns true.
    if (file.handle == nullptr) {
        return true;
    }
    errno = 0;
    const int result = std::fclose(file.handle);
    // The handle is dropped even when fclose fails, since the stream is no longer usable after
    // fclose either way.
    file.handle = nullptr;
    if (result != 0) {
        ReportFileError(file);
        return false;
    }
    return true;
}

bool ReadText(MarkupFile& file, std::u16string& text) {
    file.resultText.clear();
    text.clear();
    // An empty file, or nothing after the mark, gives one "read" record of length 0 and an empty
    // text.
    if (file.bytesToRead <= 0) {
        AddEncodingRecord(file, u"read", file.encodingName, 0);
        return true;
    }
    try {
        // Files with a UTF-16 mark are read straight into the text's units; all others go through
        // a byte buffer and a converter.
        return IsUtf16File(file) ? ReadBytesAsUtf16(file, text) : ReadAndConvertBytes(file, text);
    } catch (const std::bad_alloc&) {
        // A fresh empty string replaces any partial result.
        text = std::u16string();
        ReportOutOfMemory(file);
        return false;
    }
}

bool ReadUnits(MarkupFile& file, void* buffer) {
    const auto bytes = static_cast<std::size_t>(file.bytesToRead);
    errno = 0;
    // One fread covers the whole remainder, and a short read fails the call.
    if (std::fread(buffer, bytes, 1, file.handle) != 1) {
        ReportFileError(file);
        return false;
    }
    file.filePosition += file.bytesToRead;
    file.unitCount = bytes / file.unitSize;
    // The "read" record holds the count before zero units are removed; a separate record gives how
    // many went.
    AddEncodingRecord(file, u"read", file.encodingName, file.unitCount);
    const std::size_t removed = file.unitSize == 2
                                    ? RemoveZeroUnits<char16_t>(buffer, file.unitCount)
                                    : RemoveZeroBytes(buffer, file.unitCount);
    if (removed != 0) {
        AddResultRecord(file.resultText, u"nulls_removed", std::nullopt, kRecordNumberAsCount,
                        static_cast<long long>(removed));
        file.unitCount -= removed;
    }
    // Swapping comes after zero removal, which does not depend on byte order, since a zero unit is
    // zero both ways.
    if (file.unitSize == 2 && (file.fileFlags & kFileUtf16BeMark) != 0) {
        SwapUnitBytes(std::span(static_cast<char16_t*>(buffer), file.unitCount));
        AddRecord(file, u"endian_swap");
    }
    return true;
}

bool WriteText(MarkupFile& file, std::u16string_view text) {
    file.resultText.clear();
    if (text.empty()) {
        AddEncodingRecord(file, u"write", file.encodingName, 0);
        return true;
    }
    // UTF-16 text is written from its own units, with unitSize 2.
    if (IsUtf16File(file)) {
        file.unitCount = text.size();
        return WriteUnits(file, text.data());
    }
    try {
        return ConvertAndWriteBytes(file, text);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory(file);
        return false;
    }
}

bool WriteUnits(MarkupFile& file, const void* buffer) {
    const std::size_t bytes = file.unitCount * file.unitSize;
    std::u16string swapped;
    // Big-endian output swaps a copy, so the document's text stays as it is.
    if (file.unitSize == 2 && (file.fileFlags & kFileUtf16BeMark) != 0) {
        swapped.assign(static_cast<const char16_t*>(buffer), file.unitCount);
        SwapUnitBytes(swapped);
        buffer = swapped.data();
        AddRecord(file, u"endian_swap");
    }
    // The flush belongs to the write: a full disk shows here, not at close.
    errno = 0;
    // A zero byte count skips fwrite, whose return of 0 for an empty write would otherwise read as
    // a failure.
    if (bytes != 0 &&
        (std::fwrite(buffer, bytes, 1, file.handle) != 1 || std::fflush(file.handle) != 0)) {
        ReportFileError(file);
        return false;
    }
    file.filePosition += static_cast<std::int64_t>(bytes);
    AddEncodingRecord(file, u"write", file.encodingName, file.unitCount);
    return true;
}

void ReportFileError(MarkupFile& file) {
    // errno is read first, before any call can change it.
    const int error = errno;
    std::u16string message = error != 0 ? platform::ErrorMessage(error) : std::u16string();
    // Keeps the message up to its first line break; with none, find_first_of gives npos and the
    // whole message stays.
    message.resize(std::min(message.size(), message.find_first_of(u"\r\n")));
    if (message.size() >= kErrorMessageLimit) {
        message.clear();
    }
    AddResultRecord(file.resultText, u"file_error", message, kRecordValueAsMsg | kRecordNumberAsN,
                    error);
}

bool MarkupDocument::LoadFile(std::u16string_view path) {
    MarkupFile file;
    // The kept mark flags plus the reading mode.
    file.fileFlags = encodingFlags | kFileReading;
    const bool opened = OpenMarkupFile(file, path);
    // Copied now, because ReadText clears the file's records before reading.
    resultText = file.resultText;
    text = std::u16string();
    if (!opened) {
        ResetToEmptyDocument();
        return false;
    }
    // Everything after the mark is read.
    file.bytesToRead = file.fileSize - file.filePosition;
    const bool read = ReadText(file, text);
    // A failed close after reading is recorded, through the copy below, but does not fail the
    // load.
    CloseMarkupFile(file);
    resultText += file.resultText;
    // The mode bits are dropped and the mark flags kept, so the next SaveFile writes the same
    // mark; this also happens when reading failed.
    encodingFlags = file.fileFlags & ~kFileModeFlags;
    if (!read) {
        ResetToEmptyDocument();
        return false;
    }
    // ParseDocument appends its own records after these.
    return ParseDocument();
}

bool MarkupDocument::SaveFile(std::u16string_view path) {
    MarkupFile file;
    file.fileFlags = encodingFlags | kFileWriting;
    const bool opened = OpenMarkupFile(file, path);
    // Copied before WriteText clears the file's records. On failure to open, the text and
    // encodingFlags stay as they were.
    resultText = file.resultText;
    if (!opened) {
        return false;
    }
    // Without a mark, the encoding comes from a declaration in the text; with neither, UTF-8 is
    // used.
    if (file.encodingName.empty() && !text.empty()) {
        file.encodingName = FindDeclaredEncoding(text);
    }
    if (file.encodingName.empty()) {
        file.encodingName = u"UTF-8";
    }
    const bool written = WriteText(file, text);
    const bool closed = CloseMarkupFile(file);
    resultText += file.resultText;
    encodingFlags = file.fileFlags & ~kFileModeFlags;
    // A failed close fails the save as well.
    return written && closed;
}

}  // namespace tovrelo
