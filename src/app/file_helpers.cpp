/*
 * Splits and joins UTF-16 paths at the platform separator, tests whether a path names an existing
 * file, and turns byte counts into short text. The functions do not depend on one another, except
 * that FileExists relies on IsDirectory and platform::PathExists, and FormatSize builds its
 * numbers with FixedDecimals so the decimal point is always ".".
 */
#include "app/file_helpers.h"

#include <array>
#include <charconv>

#include "platform/file_system.h"
#include "text/text_file_writer.h"

namespace tovrelo {

using platform::kPathSeparator;

namespace {

// The value with a fixed number of decimals and "." as the decimal point,
// whatever locale the user runs under (printf's "%.1f" would follow it).
std::string FixedDecimals(double value, int decimals) {
    // Room for the largest double written out in full.
    std::array<char, 400> buffer;
    // std::to_chars never consults the locale; a fixed precision of 1 turns 1.5 into "1.5".
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, decimals);
    // On failure, such as a buffer too small, the text is empty rather than partly written.
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

}  // namespace

bool FileExists(std::u16string_view path) {
    // The length test comes first, so paths of three units or fewer are rejected without asking
    // the file system.
    return path.size() > 3 && !IsDirectory(path) && platform::PathExists(path);
}

std::u16string GetFileName(std::u16string_view path, bool keepExtension) {
    const std::size_t slash = path.rfind(kPathSeparator);
    // With no separator the whole path is the name.
    std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    if (!keepExtension) {
        // rfind gives npos when there is no dot, and substr(0, npos) then keeps the whole name;
        // "a.tar.gz" becomes "a.tar".
        name = name.substr(0, name.rfind(u'.'));
    }
    return std::u16string(name);
}

std::u16string GetFileExtension(std::u16string_view path) {
    const std::size_t dot = path.rfind(u'.');
    return dot == std::u16string_view::npos ? std::u16string()
                                            : std::u16string(path.substr(dot + 1));
}

std::u16string GetParentDirectory(std::u16string_view path, bool withSeparator) {
    std::u16string directory(path);
    // Trailing separators are stripped first, so "C:\a\b\" gives "C:\a" and not "C:\a\b".
    while (!directory.empty() && directory.back() == kPathSeparator) {
        directory.pop_back();
    }
    const std::size_t slash = directory.rfind(kPathSeparator);
    // A path with no separator left is returned whole, not emptied.
    if (slash != std::u16string::npos) {
        directory.resize(slash);
    }
    if (withSeparator) {
        directory.push_back(kPathSeparator);
    }
    return directory;
}

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    // Either slash counts as an existing end, but the one added is always '/'.
    if (!path.empty() && path.back() != u'/' && path.back() != u'\\') {
        path += u'/';
    }
    path += name;
    return path;
}

std::pair<std::u16string, std::u16string> GetModulePaths() {
    std::u16string modulePath = platform::ExecutablePath();
    if (modulePath.empty()) {
        return {};
    }
    // When there is no separator, npos + 1 wraps to 0, so the directory comes back empty while the
    // path is kept.
    std::u16string directory = modulePath.substr(0, modulePath.rfind(kPathSeparator) + 1);
    return {std::move(modulePath), std::move(directory)};
}

bool EnsureFileExists(std::u16string_view path, bool truncate) {
    if (!truncate && FileExists(path)) {
        return true;
    }
    // A truncate request or a missing file leads here; an empty path fails without reaching the
    // platform call.
    return !path.empty() && platform::CreateOrTruncateFile(path, true);
}

std::u16string FormatSize(double size, bool exactCount) {
    double value = size;
    // The unit is chosen from the size before scaling: under 1024 it stays in bytes, and exactly 1
    // gets the singular.
    const char* unit = size == 1 ? "Byte" : "Bytes";
    if (size >= 1073741824.0) {
        value = size / 1073741824.0, unit = "GB";
    } else if (size >= 1048576.0) {
        value = size / 1048576.0, unit = "MB";
    } else if (size >= 1024.0) {
        value = size / 1024.0, unit = "KB";
    }
    std::string text = FixedDecimals(value, 1);
    // Dropping ".0" turns 2097152 bytes ("2.0" MB) into "2 MB" and 0 into "0 Bytes", while 1536
    // stays "1.5 KB".
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0) {
        text.resize(text.size() - 2);
    }
    text += ' ';
    text += unit;
    if (exactCount) {
        text += " [" + FixedDecimals(size, 0) + " bytes]";
    }
    // Every character is ASCII, so widening each byte to one UTF-16 unit is exact.
    return std::u16string(text.begin(), text.end());
}

}  // namespace tovrelo
