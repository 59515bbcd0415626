#include "app/list_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_set>

#include "app/file_helpers.h"
#include "platform/directory_files.h"
#include "platform/file_system.h"
#include "platform/regular_files.h"
#include "platform/unicode.h"
#include "text/text_file_writer.h"
#include "text/text_functions.h"

namespace tovrelo {
namespace {

// The line buffer of the C runtime reader this format was made with.
constexpr std::size_t kLineBufferSize = 1024;

bool IsLineEndWhitespace(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == '\v' ||
           byte == '\f';
}

bool IsReadableFilePath(std::u16string_view path) {
    return path.size() > 3 && !IsDirectory(path) && FileExists(path);
}

std::u16string Decode(std::string_view bytes, LineText lineText) {
    return lineText == LineText::kPaths ? platform::FromNativeBytes(bytes)
                                        : platform::FromUtf8(bytes);
}

std::string Encode(std::u16string_view text, LineText lineText) {
    return lineText == LineText::kPaths ? platform::ToNativeBytes(text) : platform::ToUtf8(text);
}

// Gives the pieces of a file as the C runtime's line reader would with that
// buffer: up to and including a line feed, or 1023 bytes, whichever comes
// first, each cut at its first NUL (the reader's text ends there), then with
// its trailing white space removed; empty pieces are skipped. White space and
// NUL are single bytes that no UTF-8 sequence contains, so cutting the bytes
// cuts the decoded text the same way. The file is read in large blocks, as a
// whole Drivers.lst is read at every start.
template <typename Visit>
bool ForEachPiece(std::u16string_view path, Visit visit) {
    std::unique_ptr<FILE, decltype(&std::fclose)> file(platform::OpenRegularFileStream(path),
                                                       std::fclose);
    if (!file) {
        return false;
    }
    constexpr std::size_t kBlockSize = 1 << 16;
    std::string buffer(kBlockSize + kLineBufferSize, '\0');
    std::size_t begin = 0, end = 0;
    bool atEnd = false;
    while (true) {
        if (!atEnd && end - begin < kLineBufferSize) {
            std::memmove(buffer.data(), buffer.data() + begin, end - begin);
            end -= begin;
            begin = 0;
            const std::size_t read = std::fread(buffer.data() + end, 1, kBlockSize, file.get());
            end += read;
            atEnd = read == 0;
            continue;
        }
        if (begin == end) {
            return true;
        }
        const char* start = buffer.data() + begin;
        const std::size_t limit = std::min(end - begin, kLineBufferSize - 1);
        const void* lineFeed = std::memchr(start, '\n', limit);
        const std::size_t length =
            lineFeed != nullptr ? static_cast<const char*>(lineFeed) - start + 1 : limit;
        begin += length;
        std::string_view piece(start, length);
        piece = piece.substr(0, piece.find('\0'));
        while (!piece.empty() && IsLineEndWhitespace(piece.back())) {
            piece.remove_suffix(1);
        }
        if (!piece.empty() && !visit(piece)) {
            return true;
        }
    }
}

}  // namespace

bool ForEachLine(std::u16string_view path, bool lowerCase,
                 const std::function<bool(std::u16string&&)>& visit, LineText lineText) {
    return ForEachPiece(path, [&](std::string_view piece) {
        std::u16string line = Decode(piece, lineText);
        if (lowerCase) {
            line = LowerAsciiCase(line);
        }
        return visit(std::move(line));
    });
}

void ReadLines(std::u16string_view path, TextList& list, bool dropDuplicates, bool lowerCase,
               int maximumCount, LineText lineText) {
    if (!IsReadableFilePath(path)) {
        return;
    }
    list.clear();
    std::unordered_set<std::u16string> seen;
    ForEachLine(
        path, lowerCase,
        [&](std::u16string&& line) {
            if (dropDuplicates && !seen.insert(line).second) {
                return true;
            }
            list.push_back(std::move(line));
            return maximumCount < 0 || list.size() < static_cast<std::size_t>(maximumCount);
        },
        lineText);
}

bool WriteLines(const TextList& list, std::u16string_view path, LineText lineText) {
    std::string bytes;
    for (const auto& item : list) {
        if (!item.empty()) {
            bytes += Encode(item, lineText);
            bytes += "\r\n";
        }
    }
    return platform::ReplaceFileContents(path, bytes);
}

std::size_t LinesInFileAtMost(std::u16string_view path, std::uint64_t bytesPerLine) {
    constexpr std::uint64_t kMostLines = 1 << 20;
    return static_cast<std::size_t>(std::min(platform::SizeOfSet(path) / bytesPerLine, kMostLines));
}

void ReadKeyValues(std::u16string_view path, TextMap& map, std::u16string_view separator,
                   bool lowerCase) {
    if (separator.size() != 1 || !FileExists(path)) {
        return;
    }
    const auto decode = [lowerCase](std::string_view bytes) {
        std::u16string text = platform::FromUtf8(bytes);
        if (lowerCase) {
            return LowerAsciiCase(text);
        }
        return text;
    };
    const bool foldsSeparator = lowerCase && separator[0] >= u'A' && separator[0] <= u'Z';
    if (separator[0] >= 0x80 || foldsSeparator) {
        // Not a byte of its own, or one the folding changes: split the
        // decoded line.
        ForEachLine(path, lowerCase, [&](std::u16string&& line) {
            std::size_t split = line.find(u'\t');
            if (split == std::u16string::npos) {
                split = line.find(separator[0]);
            }
            if (split != std::u16string::npos) {
                map.insert_or_assign(line.substr(0, split), line.substr(split + 1));
            }
            return true;
        });
        return;
    }
    // Both split bytes stand alone in UTF-8, so key and value decode apart as
    // they would together, without a line of text in between.
    const char separatorByte = static_cast<char>(separator[0]);
    ForEachPiece(path, [&](std::string_view piece) {
        std::size_t split = piece.find('\t');
        if (split == std::string_view::npos) {
            split = piece.find(separatorByte);
        }
        if (split != std::string_view::npos) {
            map.insert_or_assign(decode(piece.substr(0, split)), decode(piece.substr(split + 1)));
        }
        return true;
    });
}

bool WriteKeyValues(const TextMap& map, std::u16string_view path) {
    // Straight to UTF-8: a whole listing is never held as UTF-16 as well.
    std::string bytes;
    for (const auto& [key, value] : map) {
        bytes += platform::ToUtf8(key);
        bytes += '=';
        bytes += platform::ToUtf8(value);
        bytes += "\r\n";
    }
    return !path.empty() && platform::ReplaceFileContents(path, bytes);
}

}  // namespace tovrelo
